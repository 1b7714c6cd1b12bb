// Decoding arbitrary bytes as x86 code in every mode and syntax: every
// step consumes between 1 and 15 bytes that lie inside the input, the
// printer's state is released, and no style marker leaks into the text.
//
// The first input byte chooses the decoding: bits 0-1 the mode (64-,
// 32- or 16-bit), bit 2 Intel syntax, bit 3 the "suffix" option, bit 4
// the Intel64 ISA.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zandle/dis-asm.h"

namespace {

int
collect (void *stream, const char *fmt, ...)
{
  char buf[512];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  static_cast<std::string *> (stream)->append (buf);
  return n;
}

int
collect_styled (void *stream, disassembler_style style, const char *fmt, ...)
{
  if ((int) style < 0 || (int) style > (int) dis_style_comment_start)
    abort ();
  char buf[512];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  static_cast<std::string *> (stream)->append (buf);
  return n;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  const unsigned long machs[4] = { mirt_mach_x86_64, mirt_mach_i386_i386,
				   mirt_mach_i386_i8086, mirt_mach_x64_32 };
  std::string options;
  options += (data[0] & 4) ? "intel" : "att";
  if (data[0] & 8)
    options += ",suffix";
  if (data[0] & 16)
    options += ",intel64";

  // An exact-size copy, so that a read past the end is caught.
  std::vector<uint8_t> code (data + 1, data + size);
  std::string text;
  disassemble_info info;
  init_disassemble_info (&info, &text, collect, collect_styled);
  info.arch = mirt_arch_i386;
  info.mach = machs[data[0] & 3];
  info.buffer = code.data ();
  info.buffer_length = code.size ();
  info.buffer_vma = 0x400000;
  info.disassembler_options = options.c_str ();

  mirt_vma end = info.buffer_vma + code.size ();
  for (mirt_vma pc = info.buffer_vma; pc < end;)
    {
      text.clear ();
      int len = print_insn_i386 (pc, &info);
      if (len < 1 || len > 15 || pc + len > end)
	abort ();
      if (info.private_data != nullptr)
	abort ();
      if (text.empty () || text.find ('\002') != std::string::npos)
	abort ();
      pc += len;
    }
  return 0;
}
