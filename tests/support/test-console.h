/* The user interface that tests of the debugger's top level run under:
   standard streams on temporary files and a console-like top-level
   interpreter.  Header-only, so that each test binary that includes it
   gets it without another library.  */

#ifndef TESTS_SUPPORT_TEST_CONSOLE_H
#define TESTS_SUPPORT_TEST_CONSOLE_H

#include <cstdio>

#include "debugger/cli/cli-out.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"

/* A top-level interpreter rendering as the console does, through a
   console builder on its interface's standard output.  Tests that watch
   what an interpreter is told derive from it.  */
class test_console_interp : public interp
{
public:
  explicit test_console_interp (const char *name)
    : interp (name), m_uiout (kiv_stdout)
  {
  }

  void resume () override {}
  void suspend () override {}
  void exec (const char *) override {}
  ui_out *interp_ui_out () override { return &m_uiout; }
  void set_logging (ui_file *, bool, bool) override {}

private:
  cli_ui_out m_uiout;
};

/* Make the test interface current, creating it the first time with the
   interpreter FACTORY makes registered as INTERP_NAME on top.  */
inline void
install_test_console (const char *interp_name, interp_factory_func factory)
{
  static ui *test_ui;
  if (test_ui == nullptr)
    {
      test_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      main_ui = test_ui;
      current_ui = test_ui;
      kiv_stdtarg = kiv_stderr;
      interp_factory_register (interp_name, factory);
      set_top_level_interpreter (interp_name, false);
    }
  current_ui = test_ui;
}

#endif /* TESTS_SUPPORT_TEST_CONSOLE_H */
