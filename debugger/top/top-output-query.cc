/* Yes-or-no questions to the user.  */

#include <chrono>

#include "kivsupport/common-utils.h"
#include "debugger/cli/event-top.h"
#include "debugger/output/pager.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"

int (*deprecated_query_hook) (const char *, va_list);

scoped_input_handler::scoped_input_handler ()
  : m_quit_handler (quit_handler), m_ui (nullptr)
{
  quit_handler = default_quit_handler;
  current_ui->register_file_handler ();

  /* A synchronous command runs: its input handler was not registered
     before, so remove it again at the end.  */
  if (current_ui->prompt_state == prompt_blocked)
    m_ui = current_ui;
}

scoped_input_handler::~scoped_input_handler ()
{
  if (m_ui != nullptr)
    m_ui->unregister_file_handler ();
  quit_handler = m_quit_handler;
}

/* Ask the formatted question; DEFCHAR is '\0' (no default), 'y' or 'n'.
   Returns 1 for yes, 0 for no.  */
static int
ask_yes_no (const char *ctlstr, char defchar, va_list args)
{
  const char *y_string, *n_string;
  char def_answer, not_def_answer;
  int def_value;

  if (defchar == '\0')
    {
      def_value = 1;
      def_answer = 'Y';
      not_def_answer = 'N';
      y_string = "y";
      n_string = "n";
    }
  else if (defchar == 'y')
    {
      def_value = 1;
      def_answer = 'Y';
      not_def_answer = 'N';
      y_string = "[y]";
      n_string = "n";
    }
  else
    {
      def_value = 0;
      def_answer = 'N';
      not_def_answer = 'Y';
      y_string = "y";
      n_string = "[n]";
    }

  if (!confirm || server_command)
    return def_value;

  /* Formatted through a stream, so that the debugger's styled-argument
     extensions work in questions too.  */
  std::string question;
  {
    va_list copy;
    va_copy (copy, args);
    string_file sf;
    sf.vprintf (ctlstr, copy);
    va_end (copy);
    question = sf.release ();
  }

  if (current_ui->instream != current_ui->stdin_stream
      || !current_ui->input_interactive_p ()
      || current_ui != main_ui)
    {
      kiv_stdout->wrap_here (0);
      kiv_puts (question.c_str (), kiv_stdout);
      kiv_printf (kiv_stdout,
		  "(%s or %s) [answered %c; input not from terminal]\n",
		  y_string, n_string, def_answer);
      return def_value;
    }

  if (deprecated_query_hook != nullptr)
    {
      va_list copy;
      va_copy (copy, args);
      int result = deprecated_query_hook (ctlstr, copy);
      va_end (copy);
      return result;
    }

  std::string prompt
    = string_printf ("%s%s(%s or %s) %s",
		     annotation_level > 1 ? "\n\032\032pre-query\n" : "",
		     question.c_str (), y_string, n_string,
		     annotation_level > 1 ? "\n\032\032query\n" : "");

  auto start = std::chrono::steady_clock::now ();
  int retval;
  {
    scoped_input_handler prepare_input;

    while (true)
      {
	kiv_flush (kiv_stdout);
	char *response = kiv_readline_wrapper (prompt.c_str ());

	if (response == nullptr)
	  {
	    kiv_printf (kiv_stdout, "EOF [assumed %c]\n", def_answer);
	    retval = def_value;
	    break;
	  }

	signed char answer = response[0];
	rpl_free (response);

	if (answer >= 'a')
	  answer -= 040;
	if (answer == not_def_answer)
	  {
	    retval = !def_value;
	    break;
	  }
	if (answer == def_answer || (defchar != '\0' && answer == '\0'))
	  {
	    retval = def_value;
	    break;
	  }
	kiv_printf (kiv_stdout, "Please answer %s or %s.\n",
		    y_string, n_string);
      }

    /* The time the user took is not the command's.  */
    add_prompt_for_continue_wait_time (std::chrono::steady_clock::now ()
				       - start);

    if (annotation_level > 1)
      kiv_printf (kiv_stdout, "\n\032\032post-query\n");
  }
  return retval;
}

int
nquery (const char *ctlstr, ...)
{
  va_list args;
  va_start (args, ctlstr);
  int ret = ask_yes_no (ctlstr, 'n', args);
  va_end (args);
  return ret;
}

int
yquery (const char *ctlstr, ...)
{
  va_list args;
  va_start (args, ctlstr);
  int ret = ask_yes_no (ctlstr, 'y', args);
  va_end (args);
  return ret;
}

int
query (const char *ctlstr, ...)
{
  va_list args;
  va_start (args, ctlstr);
  int ret = ask_yes_no (ctlstr, '\0', args);
  va_end (args);
  return ret;
}
