// C expressions from arbitrary text, parsed and evaluated with no
// program: in normal mode, then without side effects, and dumped.
// Every input must end in a value or an error message, never a crash,
// an internal error or a hang.

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/values/valprint.h"
#include "debugger/values/value.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/run-on-main-thread.h"
#include "tests/support/debugger-startup.h"

static struct kivarch *
fuzz_arch ()
{
  return get_current_arch ();
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  if (!initialised)
    {
      start_debugger_core ();
      execute_command ("set architecture i386:x86-64", 0);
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

  /* Keep convenience variables and history from growing without
     bound across inputs.  */
  scoped_value_mark mark;
  try
    {
      expression_up exp = parse_expression (text.c_str ());
      string_file out;
      dump_expression (exp.get (), &out);
      try
	{
	  evaluate_type (exp.get ());
	}
      catch (const kiv_exception_error &)
	{
	}
      struct value *val = evaluate_expression (exp.get ());
      struct value_print_options opts;
      get_user_print_options (&opts);
      value_print (val, &out, &opts);
    }
  catch (const kiv_exception_error &)
    {
    }

  /* Inputs must not build on each other's convenience variables (a
     value doubled by every input would grow without bound).  */
  iterate_over_internalvars ([] (struct internalvar *var)
    {
      enum internalvar_kind kind = internalvar_kind (var);
      if (kind == INTERNALVAR_VALUE || kind == INTERNALVAR_INTEGER
	  || kind == INTERNALVAR_STRING)
	clear_internalvar (var);
    });
  return 0;
}
