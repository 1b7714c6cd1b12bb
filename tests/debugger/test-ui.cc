#include "test-ui.h"

#include <cstdio>

#include "debugger/cli-out.h"
#include "debugger/interps.h"
#include "debugger/top.h"
#include "debugger/ui-out.h"
#include "debugger/ui.h"
#include "kivsupport/common-exceptions.h"

namespace {

std::string param_changes;

/* A top-level interpreter that renders as the console does and records
   the setting changes it is told of.  */
class recording_interp : public interp
{
public:
  explicit recording_interp (const char *name)
    : interp (name), m_uiout (kiv_stdout)
  {
  }

  void resume () override {}
  void suspend () override {}
  void exec (const char *) override {}
  ui_out *interp_ui_out () override { return &m_uiout; }
  void set_logging (ui_file *, bool, bool) override {}

  void on_param_changed (const char *param, const char *value) override
  {
    param_changes += std::string (param) + "=" + value + "\n";
  }

private:
  cli_ui_out m_uiout;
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
  static ui *test_ui;
  if (test_ui == nullptr)
    {
      test_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      main_ui = test_ui;
      current_ui = test_ui;
      kiv_stdtarg = kiv_stderr;
      interp_factory_register ("test-recorder", make_recording_interp);
      set_top_level_interpreter ("test-recorder", false);
    }
  current_ui = test_ui;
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
