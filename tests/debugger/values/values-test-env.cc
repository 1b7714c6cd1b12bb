#include "values-test-env.h"


#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valprint.h"
#include "tests/debugger/values/arch/values-test-arch.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

static struct kivarch *
test_value_arch ()
{
  return test_arch ();
}

void
ensure_values_test_env ()
{
  static bool started;
  ensure_debugger_env ();
  if (!started)
    {
      started = true;
      current_value_arch_hook = test_value_arch;
      /* Make the vector now, so that its one-time warnings are not part
	 of what a test captures.  */
      test_arch ();
    }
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
