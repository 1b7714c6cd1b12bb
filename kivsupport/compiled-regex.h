/* An owning wrapper of a pattern compiled by the utility library's
   regular-expression engine, for the commands that take a regular
   expression: compile errors become debugger errors.  */

#ifndef KIVSUPPORT_COMPILED_REGEX_H
#define KIVSUPPORT_COMPILED_REGEX_H

#include "libtorv/xregex.h"

#include <cstddef>

class compiled_regex
{
public:
  /* Compile REGEX with the xregcomp flags CFLAGS.  On failure throws the
     error "MESSAGE: <the engine's text>".  Neither may be null.  */
  compiled_regex (const char *regex, int cflags, const char *message);
  ~compiled_regex ();

  compiled_regex (const compiled_regex &) = delete;
  compiled_regex &operator= (const compiled_regex &) = delete;

  /* xregexec over STRING: 0 on a match, REG_NOMATCH otherwise.  When the
     engine cannot tell, throws "Error in regular expression: Memory
     exhausted".  */
  int exec (const char *string, size_t nmatch, xre::regmatch_t pmatch[],
	    int eflags) const;

  /* xre_search over the LENGTH bytes of STRING; throws as exec does
     instead of returning -2.  Not const: matching rewrites counters
     inside the compiled program.  */
  int search (const char *string, int length, int start, int range,
	      xre::re_registers *regs);

private:
  xre::regex_t m_pattern;
};

#endif /* KIVSUPPORT_COMPILED_REGEX_H */
