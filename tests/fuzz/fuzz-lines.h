/* Fuzz inputs that stand for what a user types: one line at a time, as
   the command loop hands them on, never with a NUL inside a line.  */

#ifndef TESTS_FUZZ_FUZZ_LINES_H
#define TESTS_FUZZ_FUZZ_LINES_H

#include <cstddef>
#include <cstdint>
#include <string>

/* Call FN with each line of DATA (split at newlines, each cut at its
   first NUL).  */
template<typename Fn>
void
for_each_input_line (const uint8_t *data, size_t size, Fn fn)
{
  std::string input (reinterpret_cast<const char *> (data), size);
  size_t start = 0;
  while (start <= input.size ())
    {
      size_t end = input.find ('\n', start);
      if (end == std::string::npos)
	end = input.size ();
      std::string line = input.substr (start, end - start);
      fn (line.substr (0, line.find ('\0')));
      start = end + 1;
    }
}

#endif /* TESTS_FUZZ_FUZZ_LINES_H */
