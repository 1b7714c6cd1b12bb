/* The owning wrapper of a compiled regular expression.  */

#include "kivsupport/compiled-regex.h"

#include "kivsupport/errors.h"

#include <memory>

compiled_regex::compiled_regex (const char *regex, int cflags,
				const char *message)
{
  kiv_assert (regex != NULL);
  kiv_assert (message != NULL);

  int code = xregcomp (&m_pattern, regex, cflags);
  if (code != 0)
    {
      size_t length = xregerror (code, &m_pattern, nullptr, 0);
      std::unique_ptr<char[]> text (new char[length]);
      xregerror (code, &m_pattern, text.get (), length);
      error ("%s: %s", message, text.get ());
    }
}

compiled_regex::~compiled_regex ()
{
  xregfree (&m_pattern);
}

/* The engine could not tell whether the pattern matches (out of memory,
   or a pattern with back-references that needs more backtracking than
   it allows): that is an error, never "no match".  */
static void
matching_failed ()
{
  error ("Error in regular expression: %s",
	 xre_error_messages[xre::REG_ESPACE]);
}

int
compiled_regex::exec (const char *string, size_t nmatch,
		      xre::regmatch_t pmatch[], int eflags) const
{
  int result = xregexec (&m_pattern, string, nmatch, pmatch, eflags);
  if (result != 0 && result != xre::REG_NOMATCH)
    matching_failed ();
  return result;
}

int
compiled_regex::search (const char *string, int length, int start, int range,
			xre::re_registers *regs)
{
  int result = xre_search (&m_pattern, string, length, start, range, regs);
  if (result == -2)
    matching_failed ();
  return result;
}
