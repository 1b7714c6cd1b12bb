// Option parsing of arbitrary argument vectors: the first line is the
// option string, every further line one argument.  Parsing ends, keeps
// optind in range and only rearranges the vector.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "libtorv/getopt.h"

namespace
{

int flag;

const torv::option long_options[] = {
  { "batch", torv::arg_none, nullptr, 'B' },
  { "batch-silent", torv::arg_none, nullptr, 'S' },
  { "eval-command", torv::arg_required, nullptr, 'X' },
  { "ex", torv::arg_required, nullptr, 'X' },
  { "level", torv::arg_optional, nullptr, 'l' },
  { "flag", torv::arg_none, &flag, 1 },
  { "q", torv::arg_none, nullptr, 'q' },
  { nullptr, 0, nullptr, 0 },
};

}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::vector<std::string> lines (1);
  for (size_t i = 0; i < size; i++)
    if (data[i] == '\n')
      lines.emplace_back ();
    else if (data[i] != 0)
      lines.back () += (char) data[i];
  if (lines.size () < 2)
    return 0;

  std::string optstring = lines[0];
  std::vector<std::string> args (lines.begin () + 1, lines.end ());
  std::vector<char *> argv;
  for (auto &a : args)
    argv.push_back (&a[0]);
  argv.push_back (nullptr);
  std::vector<char *> original (argv);
  int argc = (int) args.size ();
  /* Every call consumes an element or a character of one.  */
  size_t max_calls = args.size () + 2;
  for (auto &a : args)
    max_calls += a.size ();

  int mode = optstring.empty () ? 0 : (unsigned char) optstring.back () % 3;
  torv::opterr = 0;
  torv::optind = 0;
  for (int calls = 0;; calls++)
    {
      if ((size_t) calls > max_calls)
	abort ();		/* no progress */
      int index = -1, c;
      if (mode == 0)
	c = torv::getopt (argc, argv.data (), optstring.c_str ());
      else if (mode == 1)
	c = torv::getopt_long (argc, argv.data (), optstring.c_str (),
			       long_options, &index);
      else
	c = torv::getopt_long_only (argc, argv.data (), optstring.c_str (),
				    long_options, &index);
      if (torv::optind < 0 || torv::optind > argc)
	abort ();
      if (c == -1)
	break;
    }

  std::vector<char *> sorted_before (original.begin (), original.end () - 1);
  std::vector<char *> sorted_after (argv.begin (), argv.end () - 1);
  std::sort (sorted_before.begin (), sorted_before.end ());
  std::sort (sorted_after.begin (), sorted_after.end ());
  if (sorted_before != sorted_after || argv.back () != nullptr
      || argv[0] != original[0])
    abort ();
  return 0;
}
