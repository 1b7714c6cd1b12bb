// Location text from arbitrary bytes: parsed into a location
// specification (with and without the completer's record), printed back
// and copied; the linespec lexed to its end and parsed both for
// completion and for real with no program loaded.  Every input must end
// in a specification or an error message, never a crash, an internal
// error or a hang.

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/breakpoint/location.h"
#include "debugger/cli/completer.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/values/value.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/run-on-main-thread.h"
#include "tests/support/debugger-startup.h"

static struct kivarch *
fuzz_arch ()
{
  return get_current_arch ();
}

static void
parse_spec (const char *text)
{
  try
    {
      const char *p = text;
      location_spec_up spec = string_to_location_spec (&p, current_language);
      location_spec_up copy = spec->clone ();
      (void) copy->to_string ();
      (void) spec->empty_p ();
      if (spec->type () == EXPLICIT_LOCATION_SPEC)
	(void) as_explicit_location_spec (spec.get ())->to_linespec ();
    }
  catch (const kiv_exception_error &)
    {
    }

  try
    {
      const char *p = text;
      explicit_completion_info info;
      string_to_explicit_location_spec (&p, current_language, &info);
    }
  catch (const kiv_exception_error &)
    {
    }

  try
    {
      const char *p = text;
      linespec_lex_to_end (&p);
    }
  catch (const kiv_exception_error &)
    {
    }
}

static void
parse_linespec_both_ways (const char *text)
{
  try
    {
      completion_tracker tracker;
      linespec_parser parser (0, current_language, nullptr, nullptr, 0,
			      nullptr);
      parser.tracker = &tracker;
      parse_linespec (&parser, text, symbol_name_match_type::WILD);
    }
  catch (const kiv_exception_error &)
    {
    }

  try
    {
      linespec_parser parser (DECODE_LINE_SKIP_PROLOGUE, current_language,
			      nullptr, nullptr, 0, nullptr);
      parse_linespec (&parser, text, symbol_name_match_type::WILD);
    }
  catch (const kiv_exception_error &)
    {
    }
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  if (!initialised)
    {
      /* Errors go to the real standard error, so that an internal
	 problem is shown with the input that caused it.  */
      start_debugger_core ();
      execute_command ("set architecture i386:x86-64", 0);
      /* An internal problem ends the process without a core dump, so
	 that the fuzzer keeps the input.  */
      execute_command ("maint set internal-error quit yes", 0);
      execute_command ("maint set internal-error corefile no", 0);
      current_value_arch_hook = fuzz_arch;
      set_kivarch_iterate_over_objfiles_in_search_order
	(get_current_arch (), default_iterate_over_objfiles_in_search_order);
      initialised = true;
    }

  /* The first byte chooses the language: C or C++.  */
  if (size == 0)
    return 0;
  set_language ((data[0] & 1) ? language_cplus : language_c);
  std::string text ((const char *) data + 1, size - 1);

  scoped_value_mark mark;
  parse_spec (text.c_str ());
  parse_linespec_both_ways (text.c_str ());
  return 0;
}
