/* What the unit tests of the debugger's top level, output streams and
   command interpreter share: a user interface whose streams go to
   temporary files, capture of what a piece of code prints or throws, and
   small scoped changes of the environment.  */

#ifndef TESTS_SUPPORT_SESSION_TEST_H
#define TESTS_SUPPORT_SESSION_TEST_H

#include <functional>
#include <string>

#include "kivsupport/common-exceptions.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

/* Makes the test binary's user interface current, creating it the first
   time; the capture helpers below call it.  By default it is
   ensure_test_ui; a test binary that needs more (every command
   registered, say) defines its own.  */
extern void ensure_session_ui ();

/* What FN printed to the current interface's streams.  */
extern std::string output_of (const std::function<void ()> &fn);

/* The message of the error FN throws, or "" when it throws none.  */
extern std::string error_of (const std::function<void ()> &fn);

/* Runs the command LINE as typed (not from a terminal) and returns what
   it printed, followed by "ERROR: message" when it failed.  */
extern std::string run (const char *line);

/* Makes the plain test interface current, creating it the first time:
   standard streams on temporary files and a console-like top-level
   interpreter that records the setting changes it is told of.  */
extern void ensure_test_ui ();

/* The setting changes the test interface's interpreter was told of, as
   "NAME=VALUE" lines; cleared by reading.  */
extern std::string take_param_changes ();

/* Set the screen size up once, as start-up does (wrap points need it);
   the sizes themselves are left to each test.  */
extern void ensure_screen_initialized ();

/* Set an environment variable for the life of the object.  */
class scoped_env
{
public:
  scoped_env (const char *name, const char *value);
  ~scoped_env ();

private:
  std::string m_name;
  bool m_had;
  std::string m_old;
};

/* Replace one of the current interface's stream slots by a string stream
   for the life of the object.  */
class capture_stream
{
public:
  explicit capture_stream (ui_file **slot, bool term_out = false)
    : m_slot (slot), m_saved (*slot), m_file (term_out)
  {
    *slot = &m_file;
  }
  ~capture_stream () { *m_slot = m_saved; }

  std::string text () const { return m_file.string (); }
  string_file &file () { return m_file; }

private:
  ui_file **m_slot;
  ui_file *m_saved;
  string_file m_file;
};

/* Feed TEXT to the test interface as what the user types, for the life
   of the object; lines are read without line editing.  */
class scoped_test_input
{
public:
  explicit scoped_test_input (const char *text);
  ~scoped_test_input ();

private:
  void (*m_saved_reader) ();
};

/* Internal problems report and go on (no questions, no core file, no
   backtrace) while the object lives; what they print is captured.  */
class scoped_going_on_internal_problems
{
public:
  scoped_going_on_internal_problems ();
  ~scoped_going_on_internal_problems ();

  std::string text () const { return m_stderr.text (); }

private:
  problem_policy m_saved[3];
  capture_stream m_stderr;
};

/* Run F, which must raise an internal error; return the message given to
   it (the part after "internal-error: ").  */
template<typename F>
std::string
internal_error_message (F f)
{
  scoped_going_on_internal_problems going_on;
  try
    {
      f ();
    }
  catch (const kiv_exception_quit &e)
    {
      std::string text = going_on.text ();
      std::string marker = "internal-error: ";
      size_t start = text.find (marker);
      if (start == std::string::npos)
	return "<no report>";
      start += marker.size ();
      return text.substr (start, text.find ('\n', start) - start);
    }
  return "<no internal error>";
}

#endif /* TESTS_SUPPORT_SESSION_TEST_H */
