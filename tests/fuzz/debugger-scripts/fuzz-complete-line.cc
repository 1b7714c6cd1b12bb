// Completion of arbitrary command lines, as the complete command and
// front ends ask for it: the word finder, the dispatch to prefixes,
// settings and completers, and the building of the match list.

#include <cstdint>
#include <string>

#include "debugger/cli/completer.h"
#include "fuzz-setup.h"
#include "kivsupport/common-exceptions.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  fuzz_setup_commands ();

  std::string line (reinterpret_cast<const char *> (data), size);
  line = line.substr (0, line.find ('\0'));
  try
    {
      const char *word;
      int quote_char;
      completion_result result = complete (line.c_str (), &word,
					   &quote_char);
      result.sort_match_list ();
    }
  catch (const kiv_exception &)
    {
    }
  return 0;
}
