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

int
compiled_regex::exec (const char *string, size_t nmatch,
		      xre::regmatch_t pmatch[], int eflags) const
{
  return xregexec (&m_pattern, string, nmatch, pmatch, eflags);
}

int
compiled_regex::search (const char *string, int length, int start, int range,
			xre::re_registers *regs)
{
  return xre_search (&m_pattern, string, length, start, range, regs);
}
