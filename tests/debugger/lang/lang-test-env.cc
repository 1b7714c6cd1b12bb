#include "lang-test-env.h"

#include <cstdlib>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valprint.h"
#include "debugger/values/value.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

static struct kivarch *
test_value_arch ()
{
  return test_arch ();
}

void
ensure_lang_test_env ()
{
  static bool started;
  ensure_debugger_env ();
  if (!started)
    {
      started = true;
      /* The 64-bit layout of the x86 back end: long and pointers of 8
	 bytes.  */
      run ("set architecture i386:x86-64");
      current_value_arch_hook = test_value_arch;
      /* Symbol lookups walk the objfiles through the architecture; the
	 test family may not set the walker yet.  */
      struct kivarch *arch = get_current_arch ();
      set_kivarch_iterate_over_objfiles_in_search_order
	(arch, default_iterate_over_objfiles_in_search_order);
    }
}

void
ensure_session_ui ()
{
  ensure_lang_test_env ();
}

struct kivarch *
test_arch ()
{
  return get_current_arch ();
}

std::string
eval_to_string (const char *exp)
{
  std::string result;
  if (getenv ("LANG_TEST_TRACE"))
    fprintf (stderr, "eval: %s\n", exp);
  std::string err = error_of ([&] ()
    {
      struct value *val = parse_and_eval (exp);
      string_file stb;
      struct value_print_options opts;
      get_user_print_options (&opts);
      value_print (val, &stb, &opts);
      result = stb.string ();
    });
  if (!err.empty ())
    return "ERROR: " + err;
  return result;
}

std::string
whatis_of (const char *exp)
{
  std::string out = run ((std::string ("whatis ") + exp).c_str ());
  if (out.compare (0, 7, "type = ") == 0)
    out = out.substr (7);
  if (!out.empty () && out.back () == '\n')
    out.pop_back ();
  return out;
}
