/* Terminal ownership bookkeeping.  */

#include <gtest/gtest.h>

#include "debugger/top/ui.h"
#include "target-test-env.h"

namespace {

struct terminal_target : public fake_process_target
{
  void terminal_inferior () override { calls += "inferior "; }
  void terminal_save_inferior () override { calls += "save "; }
  void terminal_ours_for_output () override { calls += "ours_for_output "; }
  void terminal_ours () override { calls += "ours "; }

  std::string calls;
};

TEST (TerminalTest, OwnershipMoves)
{
  ensure_target_test_env ();
  terminal_target t;
  start_fake_process (&t);
  inferior *inf = current_inferior ();
  /* Ownership moves only for the main user interface.  */
  ui *saved_main_ui = main_ui;
  main_ui = current_ui;

  /* A background command leaves the terminal alone.  */
  current_ui->prompt_state = prompt_needed;
  target_terminal::inferior ();
  EXPECT_EQ (t.calls, "");
  EXPECT_TRUE (target_terminal::is_ours ());

  current_ui->prompt_state = prompt_blocked;
  target_terminal::inferior ();
  EXPECT_EQ (t.calls, "inferior ");
  EXPECT_EQ (inf->terminal_state, owner_inferior);

  target_terminal::ours_for_output ();
  EXPECT_EQ (t.calls, "inferior save ours_for_output ");
  EXPECT_EQ (inf->terminal_state, owner_debugger_output);
  EXPECT_TRUE (target_terminal::is_ours_for_output ());

  /* Already for output: nothing.  */
  target_terminal::ours_for_output ();
  EXPECT_EQ (t.calls, "inferior save ours_for_output ");

  target_terminal::ours ();
  EXPECT_EQ (t.calls, "inferior save ours_for_output ours ");
  EXPECT_EQ (inf->terminal_state, owner_debugger);
  EXPECT_TRUE (target_terminal::is_ours ());

  current_ui->prompt_state = prompt_needed;
  main_ui = saved_main_ui;
  stop_fake_process (&t);
}

} /* namespace */
