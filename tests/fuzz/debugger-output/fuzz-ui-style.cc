// Terminal escape sequences read back from text: every escape byte of
// the input is parsed as a style and skipped as the pager does, and the
// whole text goes through the stream that strips escapes.

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/output/ui-file.h"
#include "debugger/output/ui-style.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::string text (reinterpret_cast<const char *> (data), size);

  ui_file_style style;
  for (size_t i = 0; i < text.size (); ++i)
    {
      if (text[i] != '\033')
	continue;
      size_t n_read = 0;
      style.parse (text.c_str () + i, &n_read);
      if (i + n_read > text.size ())
	__builtin_trap ();
      int skip = -1;
      if (skip_ansi_escape (text.c_str () + i, &skip)
	  && (skip <= 0 || i + skip > text.size ()))
	__builtin_trap ();
      /* What was parsed must write back as a well-formed sequence.  */
      std::string again = style.to_ansi ();
      if (!skip_ansi_escape (again.c_str (), &skip)
	  || (size_t) skip != again.size ())
	__builtin_trap ();
    }

  static FILE *sink = fopen ("/dev/null", "w");
  no_terminal_escape_file stripper (sink);
  stripper.write (text.data (), text.size ());
  return 0;
}
