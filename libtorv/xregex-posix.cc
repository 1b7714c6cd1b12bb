/* The POSIX-style interface (xregcomp, xregexec, xregerror, xregfree)
   and the BSD-style pair (xre_comp, xre_exec) over the engine.  */

#include "libtorv/xregex.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>

using namespace xre;

const char *const xre_error_messages[17] = {
  "Success",
  "No match",
  "Invalid regular expression",
  "Invalid collation character",
  "Invalid character class name",
  "Trailing backslash",
  "Invalid back reference",
  "Unmatched [ or [^",
  "Unmatched ( or \\(",
  "Unmatched \\{",
  "Invalid content of \\{\\}",
  "Invalid range end",
  "Memory exhausted",
  "Invalid preceding regular expression",
  "Premature end of regular expression",
  "Regular expression too big",
  "Unmatched ) or \\)",
};

int
xregcomp (regex_t *preg, const char *pattern, int cflags)
{
  preg->program = nullptr;
  preg->capacity = 0;
  preg->length = 0;
  preg->fastmap = static_cast<char *> (malloc (256));
  preg->byte_map = nullptr;
  if (cflags & REG_ICASE)
    {
      preg->byte_map = static_cast<unsigned char *> (malloc (256));
      if (!preg->byte_map)
	{
	  free (preg->fastmap);
	  preg->fastmap = nullptr;
	  return REG_ESPACE;
	}
      int limit = MB_CUR_MAX == 1 ? 256 : 128;
      for (int c = 0; c < 256; c++)
	preg->byte_map[c] = c < limit && isupper (c) ? tolower (c) : c;
    }

  reg_syntax_t syntax = (cflags & REG_EXTENDED) ? XRE_POSIX_EXTENDED_SYNTAX
						: XRE_POSIX_BASIC_SYNTAX;
  if (cflags & REG_NEWLINE)
    {
      syntax &= ~reg_syntax_t (XRE_DOT_MATCHES_NEWLINE);
      syntax |= XRE_NEGATED_EXCLUDES_NEWLINE;
      preg->anchors_at_newlines = 1;
    }
  else
    preg->anchors_at_newlines = 0;
  preg->no_subexpr_report = (cflags & REG_NOSUB) != 0;
  preg->register_policy = XRE_REGS_UNSET;
  preg->may_match_empty = 0;

  int err = xre_compile_program (pattern, strlen (pattern), syntax, preg);
  if (err == REG_ELONERPAREN)
    err = REG_EPAREN;
  if (err)
    {
      /* POSIX callers do not free a pattern that failed to compile.  */
      xregfree (preg);
      return err;
    }
  if (preg->fastmap && xre_compile_fastmap (preg) == -2)
    {
      free (preg->fastmap);
      preg->fastmap = nullptr;
      preg->fastmap_valid = 0;
    }
  return 0;
}

int
xregexec (const regex_t *preg, const char *string, size_t nmatch,
	  regmatch_t pmatch[], int eflags)
{
  regex_t copy = *preg;
  copy.not_at_line_start = (eflags & REG_NOTBOL) != 0;
  copy.not_at_line_end = (eflags & REG_NOTEOL) != 0;
  copy.register_policy = XRE_REGS_CALLER;

  bool want_regs = nmatch > 0 && !preg->no_subexpr_report;
  re_registers regs = { 0, nullptr, nullptr };
  if (want_regs)
    {
      if (nmatch > UINT32_MAX / 2)
	return REG_ESPACE;
      regs.starts = static_cast<regoff_t *> (malloc (2 * nmatch
						     * sizeof (regoff_t)));
      if (!regs.starts)
	return REG_ESPACE;
      regs.ends = regs.starts + nmatch;
      regs.count = uint32_t (nmatch);
    }
  int len = int (strlen (string));
  int r = xre_search (&copy, string, len, 0, len, want_regs ? &regs : nullptr);
  if (r >= 0 && want_regs)
    for (size_t i = 0; i < nmatch; i++)
      {
	pmatch[i].rm_so = regs.starts[i];
	pmatch[i].rm_eo = regs.ends[i];
      }
  free (regs.starts);
  /* -2 means the matcher could not finish (memory, or the limits on
     back-reference backtracking): an error, not an answer.  */
  if (r == -2)
    return REG_ESPACE;
  return r >= 0 ? 0 : REG_NOMATCH;
}

size_t
xregerror (int errcode, const regex_t *preg, char *errbuf, size_t errbuf_size)
{
  (void) preg;
  const char *msg = errcode >= 0 && errcode <= 16
		    ? xre_error_messages[errcode] : "Unknown error";
  size_t n = strlen (msg) + 1;
  if (errbuf_size != 0)
    {
      if (errbuf_size < n)
	{
	  memcpy (errbuf, msg, errbuf_size - 1);
	  errbuf[errbuf_size - 1] = '\0';
	}
      else
	memcpy (errbuf, msg, n);
    }
  return n;
}

void
xregfree (regex_t *preg)
{
  free (preg->program);
  preg->program = nullptr;
  preg->capacity = 0;
  preg->length = 0;
  free (preg->fastmap);
  preg->fastmap = nullptr;
  preg->fastmap_valid = 0;
  free (preg->byte_map);
  preg->byte_map = nullptr;
}

namespace
{
xre_pattern xre_comp_buffer;
}

const char *
xre_comp (const char *pattern)
{
  if (!pattern)
    return xre_comp_buffer.program ? nullptr
				   : "No previous regular expression";
  if (!xre_comp_buffer.program)
    {
      xre_comp_buffer.program = static_cast<unsigned char *> (malloc (200));
      if (!xre_comp_buffer.program)
	return xre_error_messages[REG_ESPACE];
      xre_comp_buffer.capacity = 200;
      xre_comp_buffer.fastmap = static_cast<char *> (malloc (256));
      if (!xre_comp_buffer.fastmap)
	return xre_error_messages[REG_ESPACE];
    }
  xre_comp_buffer.anchors_at_newlines = 1;
  int err = xre_compile_program (pattern, strlen (pattern),
				 xre_syntax_options, &xre_comp_buffer);
  return err ? xre_error_messages[err] : nullptr;
}

int
xre_exec (const char *string)
{
  int len = int (strlen (string));
  int r = xre_search (&xre_comp_buffer, string, len, 0, len, nullptr);
  return r == -2 ? -2 : r >= 0;
}
