// Command scripts: arbitrary text read as a command list with nested
// control structures (parsed, or kept verbatim when the first byte is
// odd), printed back, and each line's $argN references substituted with
// the line's own words as arguments.  Malformed scripts end in an empty
// list or an error, never a crash or a hang.

#include <cstdint>
#include <string>

#include "debugger/cli/cli-script.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "fuzz-setup.h"
#include "kivsupport/common-exceptions.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  fuzz_setup_commands ();

  std::string input (reinterpret_cast<const char *> (data), size);
  bool parse = size == 0 || (data[0] & 1) == 0;
  size_t pos = 0;
  auto reader = [&] (std::string &buffer) -> const char *
    {
      if (pos >= input.size ())
	return nullptr;
      size_t end = input.find ('\n', pos);
      if (end == std::string::npos)
	end = input.size ();
      buffer = input.substr (pos, end - pos);
      /* Lines never carry a NUL.  */
      buffer = buffer.substr (0, buffer.find ('\0'));
      pos = end + 1;
      return buffer.c_str ();
    };

  try
    {
      std::string ignored;
      execute_fn_to_string (ignored, [&] ()
	{
	  counted_command_line list = read_command_lines_1 (reader, parse);
	  print_command_lines (current_uiout, list.get (), 0);
	  for (command_line *c = list.get (); c != nullptr; c = c->next)
	    {
	      user_args args (c->line);
	      try
		{
		  args.insert_args (c->line);
		}
	      catch (const kiv_exception &)
		{
		}
	    }
	}, false);
    }
  catch (const kiv_exception &)
    {
    }
  return 0;
}
