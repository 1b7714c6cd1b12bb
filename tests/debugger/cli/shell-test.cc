/* The shell, make and pipe commands and the exit status they record.  */

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-shell.h"

namespace {

/* "code N", "signal N" or "none" for the last recorded shell command.  */
std::string
last_exit ()
{
  const shell_exit_record &r = last_shell_exit ();
  EXPECT_FALSE (r.have_exitcode && r.have_exitsignal);
  if (r.have_exitcode)
    return "code " + std::to_string (r.exitcode);
  if (r.have_exitsignal)
    return "signal " + std::to_string (r.exitsignal);
  return "none";
}

TEST (ShellTest, ExitCodesAndSignals)
{
  struct
  {
    const char *line;
    const char *recorded;
  } cases[] = {
    { "shell exit 3", "code 3" },
    { "shell true", "code 0" },
    { "!exit 4", "code 4" },
    { "shell kill -9 $$", "signal 9" },
    { "make -s -f /dev/null nosuchtarget 2>/dev/null", "code 2" },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (run (c.line), "") << c.line;
      EXPECT_EQ (last_exit (), c.recorded) << c.line;
    }
}

TEST (ShellTest, MissingShellExitsWith127)
{
  const char *old = getenv ("SHELL");
  std::string saved = old != nullptr ? old : "";
  setenv ("SHELL", "/nonexistent/kiv-shell", 1);
  int status = run_shell_command ("true");
  if (old != nullptr)
    setenv ("SHELL", saved.c_str (), 1);
  else
    unsetenv ("SHELL");

  record_shell_exit_status (status);
  EXPECT_EQ (last_exit (), "code 127");
}

TEST (ShellTest, PipeSendsOutputToTheShellCommand)
{
  std::string out = scratch_dir () + "/pipe-out.txt";
  std::string line = "pipe echo one\\n | cat > " + out;
  EXPECT_EQ (run (line.c_str ()), "");
  EXPECT_EQ (last_exit (), "code 0");

  /* The delimiter option lets "|" belong to the debugger command.  */
  line = "| -d XX echo a|b\\n XX cat >> " + out;
  EXPECT_EQ (run (line.c_str ()), "");

  /* The exit status of the shell side is recorded.  */
  EXPECT_EQ (run ("pipe echo x | exit 7"), "");
  EXPECT_EQ (last_exit (), "code 7");

  FILE *f = fopen (out.c_str (), "r");
  ASSERT_NE (f, nullptr);
  char buf[64] = {};
  size_t n = fread (buf, 1, sizeof buf - 1, f);
  fclose (f);
  EXPECT_EQ (std::string (buf, n), "one\na|b\n");
}

TEST (ShellTest, ShellCommandThatStopsReading)
{
  /* Much more output than a pipe holds, to a command that reads none of
     it: the debugger survives and the exit status is the shell's.  */
  EXPECT_EQ (run ("pipe apropos -v . | exit 3"), "");
  EXPECT_EQ (last_exit (), "code 3");
  EXPECT_EQ (run ("pipe help all | true"), "");
  EXPECT_EQ (last_exit (), "code 0");
}

TEST (ShellTest, PipeErrors)
{
  struct
  {
    const char *line;
    const char *error;
  } cases[] = {
    { "pipe", "Missing COMMAND" },
    { "pipe echo 1", "Missing delimiter before SHELL_COMMAND" },
    { "pipe echo 1 |", "Missing SHELL_COMMAND" },
    { "pipe -d XX echo 1 | cat", "Missing delimiter before SHELL_COMMAND" },
    { "pipe -d -- echo", "-d requires an argument" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.line), std::string ("ERROR: ") + c.error) << c.line;

  /* A failing debugger command leaves the recorded status alone.  */
  run ("shell exit 5");
  EXPECT_EQ (run ("pipe nosuchcommand | cat"),
	     "ERROR: Undefined command: \"nosuchcommand\".  Try \"help\".");
  EXPECT_EQ (last_exit (), "code 5");
}

} /* anonymous namespace */
