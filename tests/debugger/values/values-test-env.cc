#include "values-test-env.h"

#include <cstdio>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valprint.h"
#include "kivsupport/run-on-main-thread.h"
#include "tests/debugger/values/arch/values-test-arch.h"
#include "tests/support/session-test.h"

static struct kivarch *
test_value_arch ()
{
  return test_arch ();
}

void
ensure_values_test_env ()
{
  static ui *test_ui;
  if (test_ui == nullptr)
    {
      test_ui = new ui (tmpfile (), tmpfile (), stderr);
      main_ui = test_ui;
      current_ui = test_ui;
      is_main_thread ();
      kiv_mirt_init ();
      initialize_all_files ();
      initialize_progspace ();
      initialize_inferiors ();
      initialize_current_architecture ();
      set_top_level_interpreter ("console", false);
      current_value_arch_hook = test_value_arch;
      /* As start-up does.  */
      set_language (language_c);
      /* Make the vector now, so that its one-time warnings are not part
	 of what a test captures.  */
      test_arch ();
    }
  current_ui = test_ui;
}

void
ensure_session_ui ()
{
  ensure_values_test_env ();
}

struct kivarch *
test_arch ()
{
  return values_test_arch ();
}

const struct builtin_type *
bt ()
{
  return builtin_type (test_arch ());
}

std::string
print_to_string (struct value *val, char format)
{
  string_file stb;
  struct value_print_options opts;
  get_formatted_print_options (&opts, format);
  value_print (val, &stb, &opts);
  return stb.string ();
}

std::string
type_string (struct type *type, int show, const char *varstring)
{
  string_file stb;
  c_print_type (type, varstring, &stb, show, 0, &default_type_print_options);
  return stb.string ();
}
