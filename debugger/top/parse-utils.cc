/* Parsers of the small texts users type: escape sequences, addresses
   and process ids.  */

#include <cstdlib>
#include <string>

#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"
#include "debugger/top/utils.h"

int
parse_escape (kivarch *, const char **string_ptr)
{
  int c = *(*string_ptr)++;

  switch (c)
    {
    case '\0':
      (*string_ptr)--;
      return 0;
    case '\n':
      return -2;
    case '0': case '1': case '2': case '3':
    case '4': case '5': case '6': case '7':
      {
	int value = c - '0';
	for (int count = 1; count < 3; ++count)
	  {
	    c = **string_ptr;
	    if (c < '0' || c > '7')
	      break;
	    value = value * 8 + (c - '0');
	    (*string_ptr)++;
	  }
	return value;
      }
    case 'a': c = 7; break;
    case 'b': c = 8; break;
    case 'f': c = 12; break;
    case 'n': c = 10; break;
    case 'r': c = 13; break;
    case 't': c = 9; break;
    case 'v': c = 11; break;
    default: break;
    }

  /* The character stands in the target's character set; until the
     character-set layer is part of the build, host and target sets are
     the same and every character has its one-byte equivalent.  */
  return (signed char) c;
}

uint64_t
string_to_core_addr (const char *my_string)
{
  uint64_t addr = 0;

  if (my_string[0] == '0' && TOLOWER (my_string[1]) == 'x')
    {
      for (const char *p = my_string + 2; *p != '\0'; ++p)
	{
	  if (hex_p (*p))
	    addr = addr * 16 + hex_value (*p);
	  else
	    error ("invalid hex \"%s\"", my_string);
	}
    }
  else
    {
      for (const char *p = my_string; *p != '\0'; ++p)
	{
	  if (ISDIGIT (*p))
	    addr = addr * 10 + (*p - '0');
	  else
	    error ("invalid decimal \"%s\"", my_string);
	}
    }
  return addr;
}

int
parse_pid_to_attach (const char *args)
{
  if (args == nullptr)
    error ("Argument required (%s).", "process-id to attach");

  char *end;
  unsigned long pid = strtoul (args, &end, 0);
  if (end == args || *end != '\0')
    error ("Illegal process-id: %s.", args);
  return (int) pid;
}
