#include "tests/support/session-test.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "libtorv/libtorv.h"

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/top/interps.h"
#include "debugger/top/main.h"
#include "debugger/top/top.h"
#include "debugger/output/pager.h"
#include "tests/support/test-console.h"

std::string
output_of (const std::function<void ()> &fn)
{
  ensure_session_ui ();
  std::string result;
  execute_fn_to_string (result, fn, false);
  return result;
}

std::string
error_of (const std::function<void ()> &fn)
{
  ensure_session_ui ();
  try
    {
      std::string ignored;
      execute_fn_to_string (ignored, fn, false);
    }
  catch (const kiv_exception &e)
    {
      return e.what ();
    }
  return "";
}

std::string
run (const char *line)
{
  ensure_session_ui ();
  std::string result;
  try
    {
      execute_fn_to_string (result, [&] () { execute_command (line, 0); },
			    false);
    }
  catch (const kiv_exception &e)
    {
      result += std::string ("ERROR: ") + e.what ();
    }
  return result;
}

namespace {

std::string param_changes;

/* The test console, recording the setting changes it is told of.  */
class recording_interp : public test_console_interp
{
public:
  using test_console_interp::test_console_interp;

  void on_param_changed (const char *param, const char *value) override
  {
    param_changes += std::string (param) + "=" + value + "\n";
  }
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
  install_test_console ("test-console", make_recording_interp);

  /* Commands may look at the program space and inferior (completers
     do), which every session has from its start.  */
  if (current_program_space == nullptr)
    {
      initialize_progspace ();
      initialize_inferiors ();
    }
}

__attribute__ ((weak)) void
ensure_session_ui ()
{
  ensure_test_ui ();
}

std::string
take_param_changes ()
{
  std::string result = std::move (param_changes);
  param_changes.clear ();
  return result;
}

scoped_env::scoped_env (const char *name, const char *value)
  : m_name (name)
{
  const char *old = getenv (name);
  m_had = old != nullptr;
  if (m_had)
    m_old = old;
  if (value != nullptr)
    setenv (name, value, 1);
  else
    unsetenv (name);
}

scoped_env::~scoped_env ()
{
  if (m_had)
    setenv (m_name.c_str (), m_old.c_str (), 1);
  else
    unsetenv (m_name.c_str ());
}

static problem_policy *const all_policies[] = {
  &internal_error_policy, &internal_warning_policy, &demangler_warning_policy
};

scoped_going_on_internal_problems::scoped_going_on_internal_problems ()
  : m_stderr ((ensure_test_ui (), current_ui_kiv_stderr_ptr ()))
{
  for (int i = 0; i < 3; ++i)
    {
      m_saved[i] = *all_policies[i];
      all_policies[i]->quit_mode = problem_mode_no;
      all_policies[i]->core_mode = problem_mode_no;
      all_policies[i]->backtrace_on = false;
    }
}

scoped_going_on_internal_problems::~scoped_going_on_internal_problems ()
{
  for (int i = 0; i < 3; ++i)
    *all_policies[i] = m_saved[i];
}

/* Reads one line of the interface's input and hands it to its input
   handler, as the plain reader does.  */
static void
test_input_reader ()
{
  ui *u = current_ui;
  char buf[256];
  if (fgets (buf, sizeof buf, u->instream) == nullptr)
    {
      u->input_handler (nullptr);
      return;
    }
  size_t n = strlen (buf);
  if (n > 0 && buf[n - 1] == '\n')
    buf[n - 1] = '\0';
  u->input_handler (xstrdup (buf));
}

scoped_test_input::scoped_test_input (const char *text)
{
  ensure_test_ui ();
  FILE *in = current_ui->instream;
  rewind (in);
  if (ftruncate (fileno (in), 0) != 0)
    abort ();
  fputs (text, in);
  fflush (in);
  rewind (in);
  m_saved_reader = current_ui->input_ready_callback;
  current_ui->input_ready_callback = test_input_reader;
}

scoped_test_input::~scoped_test_input ()
{
  current_ui->input_ready_callback = m_saved_reader;
  current_ui->unregister_file_handler ();
}

void
ensure_screen_initialized ()
{
  if (filtered_printing_initialized ())
    return;
  unsigned int height = page_height, width = chars_per_line;
  int batch = batch_flag;
  batch_flag = 1;
  init_page_info ();
  batch_flag = batch;
  page_height = height;
  chars_per_line = width;
}
