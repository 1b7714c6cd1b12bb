// Fuzz target for the regular-expression engine.  Input: three bytes of
// syntax bits, one byte of POSIX flags, then the pattern, a NUL byte and
// the subject.  The pattern is compiled with the raw syntax bits and
// searched with registers, and compiled again through xregcomp.  Every
// input must end in a result or an error, never a crash or a hang; the
// matcher runs with its default limits.
//
// The POSIX interface is also checked against the C library's
// regcomp/regexec: where both accept the pattern, both must agree on
// whether it matches and where the whole match lies.  Groups are not
// compared (the two engines follow different rules for what a repeated
// group reports), nor are patterns with back-references, which the C
// library does not always match correctly, or word boundaries (below).

#include "libtorv/xregex.h"

#include <regex.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Back-references; the word-boundary operators, which this engine lets
// match at either end of the text and the C library only next to a word
// character; the buffer anchors, which the two dialects repeat
// differently; and escaped letters other than the word classes, which the
// C library reads as classes of its own ("\\s") and this engine as the
// letters.
bool
outside_common_ground (const std::string &pattern)
{
  for (size_t i = 0; i + 1 < pattern.size (); i++)
    if (pattern[i] == '\\')
      {
	char c = pattern[i + 1];
	if (strchr ("123456789<>`'", c)
	    || (isalpha ((unsigned char) c) && c != 'w' && c != 'W'))
	  return true;
	i++;
      }
  return false;
}

// The C library compiles an interval or a one-or-more by copying what it
// repeats, so a few nested ones make it use gigabytes, and a long run of
// stacked operators ("c*****") takes it seconds.
bool
too_big_for_c_library (const std::string &pattern)
{
  int copies = 0, stacked = 0;
  for (size_t i = 0; i < pattern.size (); i++)
    if (strchr ("*+?", pattern[i]) && ++stacked > 2)
      return true;
    else if (!strchr ("*+?", pattern[i]))
      stacked = 0;
  for (size_t i = 0; i < pattern.size (); i++)
    if (pattern[i] == '+')
      copies++;
    else if (pattern[i] == '{')
      {
	copies++;
	long bound = 0;
	for (size_t j = i + 1; j < pattern.size (); j++)
	  if (pattern[j] >= '0' && pattern[j] <= '9')
	    bound = bound * 10 + (pattern[j] - '0');
	  else if (pattern[j] != ',' || bound > 1000)
	    break;
	if (bound > 16)
	  return true;
      }
  return copies > 4;
}

void
compare_with_c_library (const std::string &pattern, const std::string &subject,
			int cflags, int eflags)
{
  if (outside_common_ground (pattern) || too_big_for_c_library (pattern))
    return;
  // The C library lets '$' match before a newline of the subject when the
  // pattern goes on with one ("$\n"), even without REG_NEWLINE.
  if (pattern.find ('\n') != std::string::npos)
    return;
  // Ignoring case, the C library gets an escaped letter ("\\m") and
  // bracket ranges ("[^&-z]" against "]") wrong.
  if (cflags & REG_ICASE)
    {
      if (pattern.find ('[') != std::string::npos)
	return;
      for (size_t i = 0; i + 1 < pattern.size (); i++)
	if (pattern[i] == '\\' && isalpha ((unsigned char) pattern[i + 1]))
	  return;
    }
  xre::regex_t ours;
  if (xregcomp (&ours, pattern.c_str (), cflags) != 0)
    return;
  ::regex_t theirs;
  if (regcomp (&theirs, pattern.c_str (), cflags) != 0)
    {
      xregfree (&ours);
      return;
    }
  xre::regmatch_t m1[1] = { { -1, -1 } };
  ::regmatch_t m2[1] = { { -1, -1 } };
  int r1 = xregexec (&ours, subject.c_str (), 1, m1, eflags);
  int r2 = regexec (&theirs, subject.c_str (), 1, m2, eflags);
  bool differ = (r1 == 0) != (r2 == 0);
  if (!differ && r1 == 0 && !(cflags & REG_NOSUB))
    differ = m1[0].rm_so != m2[0].rm_so || m1[0].rm_eo != m2[0].rm_eo;
  if (r1 != 0 && r1 != REG_NOMATCH)
    {
      fprintf (stderr, "xregexec failed with %d\n", r1);
      abort ();
    }
  if (differ)
    {
      fprintf (stderr,
	       "pattern \"%s\" (cflags %d) on \"%s\" (eflags %d): "
	       "xregexec %d %d-%d, regexec %d %d-%d\n",
	       pattern.c_str (), cflags, subject.c_str (), eflags, r1,
	       int (m1[0].rm_so), int (m1[0].rm_eo), r2, int (m2[0].rm_so),
	       int (m2[0].rm_eo));
      abort ();
    }
  regfree (&theirs);
  xregfree (&ours);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 4)
    return 0;

  xre::reg_syntax_t syntax = data[0] | (data[1] << 8) | (data[2] << 16);
  int cflags = data[3] & (REG_EXTENDED | REG_ICASE | REG_NEWLINE | REG_NOSUB);
  int eflags = (data[3] >> 4) & (REG_NOTBOL | REG_NOTEOL);
  std::string rest (reinterpret_cast<const char *> (data) + 4, size - 4);
  size_t nul = rest.find ('\0');
  std::string pattern = rest.substr (0, nul);
  std::string subject = nul == std::string::npos ? "" : rest.substr (nul + 1);
  if (subject.size () > 512)
    subject.resize (512);

  {
    char map[256];
    xre::xre_pattern rec {};
    rec.fastmap = map;
    rec.anchors_at_newlines = (data[3] & 0x40) != 0;
    if (xre_compile_program (pattern.data (), pattern.size (), syntax, &rec)
	== 0)
      {
	xre::re_registers regs = { 0, nullptr, nullptr };
	int len = int (subject.size ());
	xre_search (&rec, subject.data (), len, 0, len, &regs);
	xre_search (&rec, subject.data (), len, len, -len, &regs);
	int half = len / 2;
	xre_search_2 (&rec, subject.data (), half, subject.data () + half,
		      len - half, 0, len, &regs, len);
	free (regs.starts);
	free (regs.ends);
      }
    free (rec.program);
  }

  xre::regex_t re;
  if (xregcomp (&re, pattern.c_str (), cflags) == 0)
    {
      xre::regmatch_t m[4];
      xregexec (&re, subject.c_str (), 4, m, eflags);
      xregfree (&re);
    }
  compare_with_c_library (pattern, subject.substr (0, subject.find ('\0')),
			  cflags, eflags);
  return 0;
}
