/* Warnings and the reports of internal problems.  */

#include <gtest/gtest.h>

#include <cerrno>

#include "kivsupport/host-services.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

TEST (Warnings, PrefixAndHook)
{
  ensure_test_ui ();
  {
    capture_stream err (current_ui_kiv_stderr_ptr ());
    warning ("value %d is odd", 3);
    EXPECT_EQ (err.text (), "\nwarning: value 3 is odd\n");
  }
  {
    capture_stream err (current_ui_kiv_stderr_ptr ());
    const char *saved = warning_pre_print;
    warning_pre_print = nullptr;
    warning ("bare");
    warning_pre_print = saved;
    EXPECT_EQ (err.text (), "bare\n");
  }

  /* A hook receives the warning; nothing is printed.  */
  struct collector : warning_hook_handler_type
  {
    std::string text;
    void warn (const char *fmt, va_list args) override
    {
      char buf[64];
      vsnprintf (buf, sizeof buf, fmt, args);
      text += buf;
    }
  } hook;
  {
    capture_stream err (current_ui_kiv_stderr_ptr ());
    {
      scoped_restore_warning_hook restore (&hook);
      EXPECT_EQ (get_warning_hook_handler (), &hook);
      warning ("deferred %s", "one");
    }
    EXPECT_EQ (get_warning_hook_handler (), nullptr);
    EXPECT_EQ (err.text (), "");
  }
  EXPECT_EQ (hook.text, "deferred one");
}

TEST (Warnings, BeforeAnyUserInterface)
{
  ensure_test_ui ();
  ui *saved = current_ui;
  current_ui = nullptr;
  testing::internal::CaptureStderr ();
  warning ("early %d", 1);
  std::string text = testing::internal::GetCapturedStderr ();
  current_ui = saved;
  EXPECT_EQ (text, "\nwarning: early 1\n");
}

TEST (Warnings, FileNameAndErrno)
{
  ensure_test_ui ();
  capture_stream err (current_ui_kiv_stderr_ptr ());
  const char *saved = warning_pre_print;
  warning_pre_print = nullptr;
  warning_filename_and_errno ("/x/y", ENOENT);
  errno = EACCES;
  perror_warning_with_name ("opening");
  warning_pre_print = saved;
  EXPECT_EQ (err.text (), std::string ("/x/y: ") + strerror (ENOENT) + "\n"
	     + "opening: " + strerror (EACCES) + "\n");
}

TEST (InternalProblems, ReportWithoutQuestions)
{
  scoped_going_on_internal_problems going_on;
  internal_warning_loc ("here.cc", 12, "odd %s", "state");
  EXPECT_EQ (going_on.text (),
	     "here.cc:12: internal-warning: odd state\n"
	     "A problem internal to KIV has been detected,\n"
	     "further debugging may prove unreliable.\n"
	     "\nThis is a bug, please report it."
	     "  For instructions, see:\n"
	     "https://kiv-debugger.org/bugs/.\n\n");
}

TEST (InternalProblems, ErrorEndsInQuit)
{
  scoped_going_on_internal_problems going_on;
  try
    {
      internal_error_loc ("f.cc", 3, "broken");
      FAIL () << "internal_error returned";
    }
  catch (const kiv_exception_quit &e)
    {
      EXPECT_STREQ (e.what (), "Command aborted.");
    }
  EXPECT_NE (going_on.text ().find ("f.cc:3: internal-error: broken\n"),
	     std::string::npos);

  EXPECT_EQ (internal_error_message ([] { malloc_failure (0); }),
	     "virtual memory exhausted.");
  EXPECT_EQ (internal_error_message ([] { malloc_failure (123); }),
	     "virtual memory exhausted: can't allocate 123 bytes.");
}

TEST (InternalProblems, DemanglerWarningPolicy)
{
  EXPECT_STREQ (demangler_warning_policy.name, "demangler-warning");
  EXPECT_TRUE (demangler_warning_policy.quit_settable);
  EXPECT_FALSE (demangler_warning_policy.core_settable);
  EXPECT_FALSE (demangler_warning_policy.backtrace_settable);
  EXPECT_EQ (demangler_warning_policy.core_mode, problem_mode_no);
  EXPECT_TRUE (internal_error_policy.backtrace_on);
  EXPECT_FALSE (internal_warning_policy.backtrace_on);

  scoped_going_on_internal_problems going_on;
  demangler_warning ("cp-demangle.cc", 9, "crash in %s", "_Z1fv");
  EXPECT_EQ (going_on.text ().rfind ("cp-demangle.cc:9: demangler-warning: "
				     "crash in _Z1fv\n", 0), 0u);
}

TEST (InternalProblems, CannotDumpCoreMessage)
{
  ensure_test_ui ();
  capture_stream err (current_ui_kiv_stderr_ptr ());
  warn_cant_dump_core ("reason");
  EXPECT_EQ (err.text (),
	     "reason\nUnable to dump core, use `ulimit -c unlimited' before "
	     "executing KIV next time.\n");
}

} /* anonymous namespace */

#include <sys/resource.h>

#include "debugger/cli/command.h"
#include "debugger/top/main.h"
#include "debugger/output/pager.h"

namespace {

/* A person at a terminal answers the questions of the report.  */
TEST (InternalProblems, AsksAndGoesOn)
{
  ensure_test_ui ();
  problem_policy saved = internal_warning_policy;
  enum auto_boolean saved_mode = interactive_mode;
  bool saved_confirm = confirm;
  interactive_mode = AUTO_BOOLEAN_TRUE;
  confirm = true;
  ensure_screen_initialized ();

  /* At the start of a line: no new-line fix-up before the report.  */
  reinitialize_more_filter ();
  std::string questions, errors;
  {
    scoped_test_input input ("n\nn\n");
    capture_stream out (current_ui_kiv_stdout_ptr ());
    capture_stream err (current_ui_kiv_stderr_ptr ());
    internal_warning_loc ("w.cc", 7, "strange");
    questions = out.text ();
    errors = err.text ();
  }
  internal_warning_policy = saved;
  interactive_mode = saved_mode;
  confirm = saved_confirm;

  std::string reason = "w.cc:7: internal-warning: strange\n"
		       "A problem internal to KIV has been detected,\n"
		       "further debugging may prove unreliable.";
  /* The reason is shown once, by the question.  */
  EXPECT_EQ (errors.find (reason), std::string::npos);
  EXPECT_EQ (questions.rfind (reason + "\nQuit this debugging session? "
			      "(y or n) ", 0), 0u) << questions;
  if (can_dump_core (LIMIT_MAX))
    {
      EXPECT_NE (questions.find (reason + "\nCreate a core file of KIV? "),
		 std::string::npos);
    }
  EXPECT_NE (errors.find ("This is a bug, please report it."),
	     std::string::npos);
}

/* Reports of the death tests go to the process's standard error.  */
void
report_to_stderr ()
{
  ensure_test_ui ();
  static stderr_file err (stderr);
  kiv_stderr = &err;
}

void
batch_internal_error_without_core ()
{
  report_to_stderr ();
  struct rlimit none = { 0, 0 };
  setrlimit (RLIMIT_CORE, &none);
  batch_flag = 1;
  internal_error_loc ("e.cc", 1, "fatal");
}

/* A stream whose writing raises another internal problem.  */
struct failing_file : ui_file
{
  void write (const char *, int64_t) override
  {
    internal_warning_loc ("inner.cc", 2, "again");
  }
};

void
recursive_internal_problem ()
{
  report_to_stderr ();
  internal_warning_policy.quit_mode = problem_mode_no;
  internal_warning_policy.core_mode = problem_mode_no;
  static failing_file failing;
  kiv_stderr = &failing;
  internal_warning_loc ("outer.cc", 1, "first");
}

/* Without a person to ask, an internal error ends the session; with no
   core files allowed it says so.  */
TEST (InternalProblemsDeathTest, BatchErrorQuits)
{
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT (batch_internal_error_without_core (),
	       testing::ExitedWithCode (1),
	       "e.cc:1: internal-error: fatal\n"
	       "A problem internal to KIV has been detected,\n"
	       "further debugging may prove unreliable.\n"
	       "Unable to dump core, use `ulimit -c unlimited' before "
	       "executing KIV next time.");
}

TEST (InternalProblemsDeathTest, RecursiveReportAborts)
{
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH (recursive_internal_problem (), "Recursive internal problem.");
}

} /* anonymous namespace */
