// A disassembly record over a byte buffer that collects the printed
// pieces with their styles, shared by the zandle tests.

#ifndef TESTS_ZANDLE_DIS_FIXTURE_H
#define TESTS_ZANDLE_DIS_FIXTURE_H

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "zandle/dis-asm.h"

struct captured_output
{
  std::string text;
  std::vector<std::pair<disassembler_style, std::string>> pieces;
  std::vector<mirt_vma> addresses;
};

inline int
capture_printf (void *stream, const char *fmt, ...)
{
  auto *out = static_cast<captured_output *> (stream);
  char buf[512];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  out->text += buf;
  return n;
}

inline int
capture_styled_printf (void *stream, disassembler_style style, const char *fmt, ...)
{
  auto *out = static_cast<captured_output *> (stream);
  char buf[512];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  out->text += buf;
  out->pieces.emplace_back (style, buf);
  return n;
}

inline void
capture_address (mirt_vma addr, disassemble_info *info)
{
  auto *out = static_cast<captured_output *> (info->stream);
  out->addresses.push_back (addr);
  capture_printf (info->stream, "0x%lx", (unsigned long) addr);
}

/* One x86 instruction decoded from BYTES placed at VMA.  */
struct x86_decoded
{
  int length;
  std::string text;
  captured_output out;
  disassemble_info info;
};

inline x86_decoded
decode_x86 (const std::vector<uint8_t> &bytes, unsigned long mach,
	    const char *options = nullptr, mirt_vma vma = 0x1000,
	    disassembler_ftype printer = print_insn_i386)
{
  x86_decoded d;
  init_disassemble_info (&d.info, &d.out, capture_printf, capture_styled_printf);
  d.info.arch = mirt_arch_i386;
  d.info.mach = mach;
  d.info.buffer = bytes.data ();
  d.info.buffer_length = bytes.size ();
  d.info.buffer_vma = vma;
  d.info.disassembler_options = options;
  d.info.print_address_func = capture_address;
  d.length = printer (vma, &d.info);
  d.text = d.out.text;
  d.info.stream = nullptr;
  return d;
}

#endif // TESTS_ZANDLE_DIS_FIXTURE_H
