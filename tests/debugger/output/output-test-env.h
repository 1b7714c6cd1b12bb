/* A user interface for tests of the output side: standard streams on
   temporary files, a console-like top-level interpreter, and helpers to
   capture what goes to the current interface's streams.  */

#ifndef TESTS_DEBUGGER_OUTPUT_OUTPUT_TEST_ENV_H
#define TESTS_DEBUGGER_OUTPUT_OUTPUT_TEST_ENV_H

#include <string>

#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

/* Make the test user interface current, creating it the first time.  */
extern void ensure_test_ui ();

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

#endif /* TESTS_DEBUGGER_OUTPUT_OUTPUT_TEST_ENV_H */
