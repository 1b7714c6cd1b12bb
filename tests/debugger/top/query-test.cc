/* Questions answered without a terminal.  */

#include <gtest/gtest.h>

#include "debugger/cli/command.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

class QueryTest : public testing::Test
{
protected:
  void SetUp () override
  {
    ensure_test_ui ();
    m_saved_confirm = confirm;
    m_saved_server = server_command;
    confirm = true;
    server_command = false;
  }

  void TearDown () override
  {
    confirm = m_saved_confirm;
    server_command = m_saved_server;
  }

private:
  bool m_saved_confirm, m_saved_server;
};

TEST_F (QueryTest, ConfirmOffOrServerCommandTakesDefaultSilently)
{
  capture_stream out (current_ui_kiv_stdout_ptr ());
  confirm = false;
  EXPECT_EQ (query ("Kill? "), 1);
  EXPECT_EQ (yquery ("Kill? "), 1);
  EXPECT_EQ (nquery ("Kill? "), 0);
  confirm = true;
  server_command = true;
  EXPECT_EQ (query ("Kill? "), 1);
  EXPECT_EQ (nquery ("Kill? "), 0);
  EXPECT_EQ (out.text (), "");
}

TEST_F (QueryTest, InputNotFromTerminalAnswersItself)
{
  /* The test interface's input is a temporary file, not a terminal.  */
  ASSERT_FALSE (current_ui->input_interactive_p ());
  struct
  {
    int (*ask) (const char *, ...);
    int expected;
    const char *text;
  } cases[] = {
    { query, 1, "Delete all? (y or n) [answered Y; input not from terminal]\n" },
    { yquery, 1,
      "Delete all? ([y] or n) [answered Y; input not from terminal]\n" },
    { nquery, 0,
      "Delete all? (y or [n]) [answered N; input not from terminal]\n" },
  };
  for (const auto &c : cases)
    {
      capture_stream out (current_ui_kiv_stdout_ptr ());
      EXPECT_EQ (c.ask ("Delete %s? ", "all"), c.expected);
      EXPECT_EQ (out.text (), c.text);
    }
}

TEST_F (QueryTest, ScriptInputAnswersItself)
{
  /* Commands read from a file: even an interactive interface answers
     by itself.  */
  FILE *script = tmpfile ();
  FILE *saved = current_ui->instream;
  current_ui->instream = script;
  capture_stream out (current_ui_kiv_stdout_ptr ());
  EXPECT_EQ (nquery ("Go? "), 0);
  current_ui->instream = saved;
  fclose (script);
  EXPECT_EQ (out.text (), "Go? (y or [n]) [answered N; input not from terminal]\n");
}

} /* anonymous namespace */

namespace {

/* A terminal user: the interface's input counts as interactive.  */
class InteractiveQueryTest : public QueryTest
{
protected:
  void SetUp () override
  {
    QueryTest::SetUp ();
    m_saved_mode = interactive_mode;
    interactive_mode = AUTO_BOOLEAN_TRUE;
  }
  void TearDown () override
  {
    interactive_mode = m_saved_mode;
    QueryTest::TearDown ();
  }

private:
  enum auto_boolean m_saved_mode;
};

TEST_F (InteractiveQueryTest, RepeatsUntilAnswered)
{
  scoped_test_input input ("maybe\n\nYes please\n");
  capture_stream out (current_ui_kiv_stdout_ptr ());
  EXPECT_EQ (query ("Kill the program being debugged? "), 1);
  EXPECT_EQ (out.text (),
	     "Kill the program being debugged? (y or n) "
	     "Please answer y or n.\n"
	     "Kill the program being debugged? (y or n) "
	     "Please answer y or n.\n"
	     "Kill the program being debugged? (y or n) ");
}

TEST_F (InteractiveQueryTest, EmptyAnswerTakesDefault)
{
  {
    scoped_test_input input ("\n");
    capture_stream out (current_ui_kiv_stdout_ptr ());
    EXPECT_EQ (nquery ("Go? "), 0);
  }
  {
    scoped_test_input input ("\n");
    capture_stream out (current_ui_kiv_stdout_ptr ());
    EXPECT_EQ (yquery ("Go? "), 1);
  }
  {
    scoped_test_input input ("no\n");
    capture_stream out (current_ui_kiv_stdout_ptr ());
    EXPECT_EQ (yquery ("Go? "), 0);
    EXPECT_EQ (out.text (), "Go? ([y] or n) ");
  }
}

TEST_F (InteractiveQueryTest, SecondaryInterfaceNeverPrompts)
{
  ui secondary (tmpfile (), tmpfile (), tmpfile ());
  scoped_restore_current_ui restore;
  current_ui = &secondary;
  capture_stream out (current_ui_kiv_stdout_ptr ());
  EXPECT_EQ (query ("Go? "), 1);
  EXPECT_EQ (out.text (),
	     "Go? (y or n) [answered Y; input not from terminal]\n");
}

TEST_F (InteractiveQueryTest, EndOfInputAssumesDefault)
{
  scoped_test_input input ("");
  capture_stream out (current_ui_kiv_stdout_ptr ());
  EXPECT_EQ (query ("Go? "), 1);
  EXPECT_EQ (out.text (), "Go? (y or n) EOF [assumed Y]\n");
}

TEST_F (InteractiveQueryTest, AnnotationsFrameTheQuestion)
{
  int saved = annotation_level;
  annotation_level = 2;
  scoped_test_input input ("y\n");
  capture_stream out (current_ui_kiv_stdout_ptr ());
  EXPECT_EQ (query ("Go? "), 1);
  annotation_level = saved;
  EXPECT_EQ (out.text (),
	     "\n\032\032pre-query\nGo? (y or n) \n\032\032query\n"
	     "\n\032\032post-query\n");
}

} /* anonymous namespace */
