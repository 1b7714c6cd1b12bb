/* User interfaces: the main one on the process's standard streams and the
   secondary ones made by "new-ui", each with its own input, streams,
   interpreters and prompt state.  */

#ifndef DEBUGGER_TOP_UI_H
#define DEBUGGER_TOP_UI_H

#include <cstdio>
#include <string>
#include <vector>

class interp;
class ui_file;
class ui_out;

enum prompt_state
{
  /* Input is not accepted: a synchronous command runs.  */
  prompt_blocked,
  /* A prompt must be shown before reading.  */
  prompt_needed,
  /* The prompt is shown; waiting for input.  */
  prompted,
};

struct ui
{
  /* Build a user interface on the given stdio streams and append it to
     ui_list.  It is neither made current nor registered with the event
     loop.  */
  ui (FILE *instream, FILE *outstream, FILE *errstream);
  ~ui ();

  ui (const ui &) = delete;
  ui &operator= (const ui &) = delete;

  ui *next = nullptr;

  /* Unique for the whole run; the first interface is 1.  */
  int num;

  /* The command line being accumulated (continuation lines).  */
  std::string line_buffer;

  /* Reads what is available on the input (with or without line
     editing).  */
  void (*input_ready_callback) () = nullptr;

  /* Called with each complete line of input: a heap string (xmalloc)
     that the handler owns, or null at end of input.  */
  void (*input_handler) (char *line) = nullptr;

  bool command_editing = false;

  /* The interpreters made for this interface, in creation order; not
     owned by this list.  */
  std::vector<interp *> interp_list;
  interp *current_interpreter = nullptr;
  interp *top_level_interpreter = nullptr;
  /* The interpreter running a command through interp_exec, else null.  */
  interp *command_interpreter = nullptr;

  /* Whether execution commands return at once.  */
  bool async = false;

  int secondary_prompt_depth = 0;

  /* The interface's own input stream, and where commands are read from
     now (a script being sourced; null while a user-defined command
     runs).  */
  FILE *stdin_stream;
  FILE *instream;
  FILE *outstream;
  FILE *errstream;

  /* Descriptor registered with the event loop; -1 means never.  */
  int input_fd;

  /* Whether input_fd was a terminal when the interface was made.  */
  bool input_interactive;

  enum prompt_state prompt_state = prompt_needed;

  /* When set, re-enabling input leaves the prompt blocked.  */
  bool prompt_held_blocked = false;

  ui_file *m_kiv_stdout;
  ui_file *m_kiv_stdin;
  ui_file *m_kiv_stderr;
  ui_file *m_kiv_stdlog;

  /* The structured-output builder in use, normally the current
     interpreter's.  */
  ui_out *m_current_uiout = nullptr;

  /* Whether input is interactive: never in batch mode, else as the
     interactive-mode setting says ("auto" asks input_interactive).  */
  bool input_interactive_p () const;

  void register_file_handler ();
  void unregister_file_handler ();

private:
  /* The stream objects made here; those above may be replaced by
     redirections, these are what the destructor frees.  */
  ui_file *m_own_stdout;
  ui_file *m_own_stdin;
  ui_file *m_own_stderr;
  ui_file *m_own_stdlog;
};

extern ui *ui_list;
extern ui *main_ui;
extern ui *current_ui;

/* Set by an input reader to be called again without waiting.  */
extern int call_stdin_event_handler_again_p;

/* The user interfaces in creation order.  The list may not change while
   it is walked, except that the interface being visited may go.  */
class all_uis_range
{
public:
  class iterator
  {
  public:
    explicit iterator (ui *u) : m_ui (u) {}
    ui *operator* () const { return m_ui; }
    iterator &operator++ () { m_ui = m_ui->next; return *this; }
    bool operator!= (const iterator &o) const { return m_ui != o.m_ui; }
  private:
    ui *m_ui;
  };
  iterator begin () const { return iterator (ui_list); }
  iterator end () const { return iterator (nullptr); }
};

static inline all_uis_range
all_uis ()
{
  return {};
}

/* Make another interface current for the life of the object.  */
class scoped_restore_current_ui
{
public:
  scoped_restore_current_ui ()
    : m_saved (current_ui)
  {
  }
  ~scoped_restore_current_ui () { current_ui = m_saved; }

  scoped_restore_current_ui (const scoped_restore_current_ui &) = delete;
  scoped_restore_current_ui &operator= (const scoped_restore_current_ui &)
    = delete;

private:
  ui *m_saved;
};

/* The event-loop handler of every interface's input descriptor.  */
extern void stdin_event_handler (int error, void *client_data);

/* The current interface's stream and builder slots.  Code both reads and
   replaces them through the names below; replacing one redirects only
   the current interface.  */
extern ui_file **current_ui_kiv_stdout_ptr ();
extern ui_file **current_ui_kiv_stdin_ptr ();
extern ui_file **current_ui_kiv_stderr_ptr ();
extern ui_file **current_ui_kiv_stdlog_ptr ();
extern ui_out **current_ui_current_uiout_ptr ();

/* The stream of the debugged program's output: the main interface's
   error stream, set by the main routine.  */
extern ui_file *kiv_stdtarg;

#define kiv_stdout (*current_ui_kiv_stdout_ptr ())
#define kiv_stdin (*current_ui_kiv_stdin_ptr ())
#define kiv_stderr (*current_ui_kiv_stderr_ptr ())
#define kiv_stdlog (*current_ui_kiv_stdlog_ptr ())
#define current_uiout (*current_ui_current_uiout_ptr ())

#endif /* DEBUGGER_TOP_UI_H */
