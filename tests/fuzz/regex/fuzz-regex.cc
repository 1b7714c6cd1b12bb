// Fuzz target for the regular-expression engine.  Input: three bytes of
// syntax bits, one byte of POSIX flags, then the pattern, a NUL byte and
// the subject.  The pattern is compiled with the raw syntax bits and
// searched with registers, and compiled again through xregcomp.  Every
// input must end in a result or an error, never a crash or a hang.

#include "libtorv/xregex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 4)
    return 0;
  // Keep each run short: backtracking work is bounded by this factor.
  xre_max_failures = 100;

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
  return 0;
}
