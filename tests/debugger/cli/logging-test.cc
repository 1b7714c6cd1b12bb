/* set logging: starting and stopping, the messages of typed commands,
   appending and overwriting.  */

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/top/top.h"

namespace {

/* Runs "set logging WHAT VALUE" as typed at the terminal.  */
void
typed_set (const char *what, const char *value)
{
  std::string line = std::string ("set logging ") + what;
  const char *p = line.c_str ();
  cmd_list_element *c = lookup_cmd (&p, cmdlist, "", nullptr, 0, 1);
  do_set_command (value, 1, c);
}

std::string
file_contents (const std::string &name)
{
  std::ifstream in (name);
  std::stringstream ss;
  ss << in.rdbuf ();
  return ss.str ();
}

void
write_file (const std::string &name, const char *text)
{
  std::ofstream out (name);
  out << text;
}

TEST (LoggingTest, CopyAppendAndMessages)
{
  std::string log = scratch_dir () + "/copy.log";
  write_file (log, "old\n");
  std::string file_cmd = "set logging file " + log;
  ASSERT_EQ (run (file_cmd.c_str ()), "");

  std::string out = output_of ([] ()
    {
      typed_set ("enabled", "on");
      execute_command ("echo copied\\n", 0);
      /* The set function runs even when the value does not change.  */
      typed_set ("enabled", "on");
      typed_set ("enabled", "off");
      execute_command ("echo after\\n", 0);
      /* Stopping while not logging does nothing.  */
      typed_set ("enabled", "off");
    });
  EXPECT_EQ (out, "Copying output to " + log + ".\n"
		  "Copying debug output to " + log + ".\n"
		  "copied\n"
		  "Already logging to " + log + ".\n"
		  "Done logging to " + log + ".\n"
		  "after\n");
  EXPECT_EQ (file_contents (log), "old\ncopied\nAlready logging to " + log
				  + ".\n");
}

TEST (LoggingTest, RedirectOverwriteAndDeferredModes)
{
  std::string log = scratch_dir () + "/redirect.log";
  write_file (log, "old\n");
  std::string file_cmd = "set logging file " + log;
  ASSERT_EQ (run (file_cmd.c_str ()), "");
  ASSERT_EQ (run ("set logging overwrite on"), "");
  ASSERT_EQ (run ("set logging redirect on"), "");
  ASSERT_EQ (run ("set logging debugredirect on"), "");

  std::string out = output_of ([] ()
    {
      typed_set ("enabled", "on");
      execute_command ("echo only in file\\n", 0);
      /* A mode change while logging waits for the next start.  */
      execute_command ("set logging redirect off", 0);
      execute_command ("echo still only in file\\n", 0);
      typed_set ("enabled", "off");
    });
  EXPECT_EQ (out, "Redirecting output to " + log + ".\n"
		  "Redirecting debug output to " + log + ".\n"
		  "Done logging to " + log + ".\n");
  EXPECT_EQ (file_contents (log),
	     "only in file\n"
	     "\nwarning: Currently logging to " + log + ".  Turn the logging "
	     "off and on to make the new setting effective.\n"
	     "still only in file\n");

  run ("set logging overwrite off");
  run ("set logging debugredirect off");
}

TEST (LoggingTest, UnopenableFile)
{
  ASSERT_EQ (run ("set logging file /nonexistent-dir/x.log"), "");
  std::string err = error_of ([] () { typed_set ("enabled", "on"); });
  EXPECT_EQ (err, "set logging: No such file or directory.");
  /* Nothing is being logged: turning it off says nothing.  */
  EXPECT_EQ (output_of ([] () { typed_set ("enabled", "off"); }), "");
  EXPECT_EQ (run ("show logging enabled"), "off: Logging is disabled.\n");
  run ("set logging file kiv.txt");
}

TEST (LoggingTest, DeprecatedOnAndOff)
{
  std::string log = scratch_dir () + "/old-style.log";
  std::string file_cmd = "set logging file " + log;
  ASSERT_EQ (run (file_cmd.c_str ()), "");
  std::string out = output_of ([] ()
    {
      execute_command ("set logging on", 0);
      execute_command ("set logging off", 0);
    });
  EXPECT_NE (out.find ("Warning: 'set logging on', an alias for the command "
		       "'set logging enabled', is deprecated.\n"
		       "Use 'set logging enabled on'.\n"), std::string::npos)
    << out;
  EXPECT_EQ (run ("show logging enabled"), "off: Logging is disabled.\n");
}

} /* anonymous namespace */
