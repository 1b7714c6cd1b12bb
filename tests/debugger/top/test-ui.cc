#include "test-ui.h"

#include "debugger/top/top.h"
#include "kivsupport/common-exceptions.h"
#include "tests/support/test-console.h"

namespace {

std::string param_changes;

/* The test console, recording the setting changes it is told of.  */
class recording_interp : public test_console_interp
{
public:
  using test_console_interp::test_console_interp;

  void on_param_changed (const char *param, const char *value) override
  {
    param_changes += std::string (param) + "=" + value + "\n";
  }
};

interp *
make_recording_interp (const char *name)
{
  return new recording_interp (name);
}

} /* anonymous namespace */

void
ensure_test_ui ()
{
  install_test_console ("test-recorder", make_recording_interp);
}

std::string
take_param_changes ()
{
  std::string result = std::move (param_changes);
  param_changes.clear ();
  return result;
}

std::string
output_of (const std::function<void ()> &fn)
{
  ensure_test_ui ();
  std::string result;
  execute_fn_to_string (result, fn, false);
  return result;
}

std::string
error_of (const std::function<void ()> &fn)
{
  ensure_test_ui ();
  try
    {
      std::string ignored;
      execute_fn_to_string (ignored, fn, false);
    }
  catch (const kiv_exception &e)
    {
      return e.what ();
    }
  return "<no error>";
}
