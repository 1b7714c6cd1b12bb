#include "tests/support/debugger-startup.h"

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"
#include "kivsupport/run-on-main-thread.h"

void
start_debugger_core (void (*before_architecture) (), FILE *errors)
{
  static ui *core_ui;
  if (core_ui == nullptr)
    {
      core_ui = new ui (tmpfile (), tmpfile (),
			errors != nullptr ? errors : stderr);
      main_ui = core_ui;
      current_ui = core_ui;
      /* As at start-up: this thread is the main thread.  */
      is_main_thread ();
      kiv_mirt_init ();
      initialize_all_files ();
      initialize_progspace ();
      initialize_inferiors ();
      if (before_architecture != nullptr)
	before_architecture ();
      initialize_current_architecture ();
      set_top_level_interpreter ("console", false);
      set_language (language_c);
      expected_language = current_language;
    }
  current_ui = core_ui;
}
