/* The inferior's argument line.  */

#include "kivsupport/inferior-args.h"

#include <cstring>

#include "kivsupport/errors.h"

bool startup_with_shell = true;

std::string
construct_inferior_arguments (kiv::array_view<char *const> argv)
{
  std::string result;

  if (startup_with_shell)
    {
      static const char special[] = "\"!#$&*()\\|[]{}<>?'`~^; \t\n";

      for (size_t i = 0; i < argv.size (); ++i)
	{
	  if (i > 0)
	    result += ' ';
	  const char *arg = argv[i];
	  if (*arg == '\0')
	    {
	      result += "''";
	      continue;
	    }
	  for (const char *p = arg; *p != '\0'; ++p)
	    {
	      if (*p == '\n')
		result += "'\n'";
	      else
		{
		  if (strchr (special, *p) != nullptr)
		    result += '\\';
		  result += *p;
		}
	    }
	}
    }
  else
    {
      for (size_t i = 0; i < argv.size (); ++i)
	if (strpbrk (argv[i], " \t\n") != nullptr)
	  error ("can't handle command-line argument containing whitespace");

      for (size_t i = 0; i < argv.size (); ++i)
	{
	  if (i > 0)
	    result += ' ';
	  result += argv[i];
	}
    }

  return result;
}
