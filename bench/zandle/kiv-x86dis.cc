// A small driver of the x86 printer for cross-checking and timing:
// disassembles a raw file of machine code loaded at a given address.
//
//   kiv-x86dis [-M options] [--vma ADDR] [--bench N] FILE
//
// Without --bench, one line per instruction: "address<TAB>length<TAB>text".
// With --bench N, the whole file is decoded N times without printing and
// the rate is reported on standard error.

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zandle/dis-asm.h"

namespace {

struct line_buffer
{
  std::string text;
};

int
plain_printf (void *stream, const char *fmt, ...)
{
  auto *buf = static_cast<line_buffer *> (stream);
  char tmp[256];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (tmp, sizeof tmp, fmt, ap);
  va_end (ap);
  if (buf != nullptr)
    buf->text += tmp;
  return n;
}

int
styled_printf (void *stream, disassembler_style, const char *fmt, ...)
{
  auto *buf = static_cast<line_buffer *> (stream);
  char tmp[256];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (tmp, sizeof tmp, fmt, ap);
  va_end (ap);
  if (buf != nullptr)
    buf->text += tmp;
  return n;
}

int
null_printf (void *, const char *, ...)
{
  return 0;
}

int
null_styled_printf (void *, disassembler_style, const char *, ...)
{
  return 0;
}

void
print_address (mirt_vma addr, disassemble_info *info)
{
  info->fprintf_func (info->stream, "0x%lx", (unsigned long) addr);
}

} // namespace

int
main (int argc, char **argv)
{
  const char *options = nullptr;
  const char *file = nullptr;
  unsigned long vma = 0;
  long bench_rounds = 0;
  for (int i = 1; i < argc; i++)
    {
      if (strcmp (argv[i], "-M") == 0 && i + 1 < argc)
	options = argv[++i];
      else if (strcmp (argv[i], "--vma") == 0 && i + 1 < argc)
	vma = strtoul (argv[++i], nullptr, 0);
      else if (strcmp (argv[i], "--bench") == 0 && i + 1 < argc)
	bench_rounds = strtol (argv[++i], nullptr, 0);
      else
	file = argv[i];
    }
  if (file == nullptr)
    {
      fprintf (stderr, "usage: kiv-x86dis [-M options] [--vma ADDR] [--bench N] FILE\n");
      return 2;
    }
  FILE *f = fopen (file, "rb");
  if (f == nullptr)
    {
      perror (file);
      return 1;
    }
  std::vector<uint8_t> code;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread (chunk, 1, sizeof chunk, f)) > 0)
    code.insert (code.end (), chunk, chunk + n);
  fclose (f);

  line_buffer line;
  disassemble_info info;
  init_disassemble_info (&info, &line, plain_printf, styled_printf);
  info.arch = mirt_arch_i386;
  info.mach = mirt_mach_x86_64;
  info.buffer = code.data ();
  info.buffer_length = code.size ();
  info.buffer_vma = vma;
  info.disassembler_options = options;
  info.print_address_func = print_address;
  disassemble_init_for_target (&info);
  disassembler_ftype printer = disassembler (info.arch, false, info.mach, nullptr);

  if (bench_rounds > 0)
    {
      disassemble_set_printf (&info, nullptr, null_printf, null_styled_printf);
      unsigned long insns = 0;
      auto start = std::chrono::steady_clock::now ();
      for (long r = 0; r < bench_rounds; r++)
	for (mirt_vma pc = vma; pc < vma + code.size ();)
	  {
	    int len = printer (pc, &info);
	    pc += len > 0 ? len : 1;
	    insns++;
	  }
      double secs = std::chrono::duration<double> (std::chrono::steady_clock::now ()
						   - start).count ();
      fprintf (stderr, "%lu instructions in %.3f s: %.0f instructions/s\n", insns,
	       secs, insns / secs);
      return 0;
    }

  for (mirt_vma pc = vma; pc < vma + code.size ();)
    {
      line.text.clear ();
      int len = printer (pc, &info);
      printf ("%lx\t%d\t%s\n", (unsigned long) pc, len, line.text.c_str ());
      pc += len > 0 ? len : 1;
    }
  return 0;
}
