/* The pager: paging and wrapping of each user interface's standard
   output, and the screen size.  */

#include "debugger/output/pager.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <readline/readline.h>
#include <term.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"
#include "debugger/cli/command.h"
#include "debugger/top/interps.h"
#include "debugger/top/main.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

unsigned int page_height = UINT_MAX;
unsigned int chars_per_line = UINT_MAX;
bool pagination_enabled = true;

/* 1 when line editing reports one column less than the terminal has.  */
static int readline_hidden_cols;

/* The screen size has been set up at least once.  */
static bool filter_initialized;

/* Lines and characters written since the last prompt or reset.  */
static unsigned int lines_printed;
static unsigned int chars_printed;

/* The user answered "c": no prompts until the filter is reset.  */
static bool paging_suspended;

static std::chrono::steady_clock::duration prompt_for_continue_wait_time;

/* Write STYLE's escape straight to STREAM.  The pager keeps its own idea
   of the applied style (its escapes travel inside the held text), so the
   wrapped stream's bookkeeping is bypassed.  */
static void
emit_on (ui_file *stream, const ui_file_style &style)
{
  if (stream->can_emit_style_escape ())
    stream->puts (style.to_ansi ().c_str ());
}

pager_file::~pager_file ()
{
  delete m_stream;
}

void
pager_file::flush_wrap_buffer ()
{
  if (!m_paging_prompt && !m_wrap_buffer.empty ())
    {
      m_stream->puts (m_wrap_buffer.c_str ());
      m_wrap_buffer.clear ();
    }
}

void
pager_file::flush ()
{
  flush_wrap_buffer ();
  m_stream->flush ();
}

void
pager_file::puts_unfiltered (const char *str)
{
  flush_wrap_buffer ();
  m_stream->puts_unfiltered (str);
}

void
pager_file::emit_style_escape (const ui_file_style &style)
{
  if (!can_emit_style_escape () || style == m_applied_style)
    return;
  m_applied_style = style;
  if (m_paging_prompt)
    emit_on (m_stream, style);
  else
    m_wrap_buffer.append (style.to_ansi ());
}

void
pager_file::reset_style ()
{
  if (!can_emit_style_escape ())
    return;
  m_applied_style = ui_file_style ();
  m_wrap_buffer.append (m_applied_style.to_ansi ());
}

void
pager_file::wrap_here (int indent)
{
  kiv_assert (filter_initialized);

  flush_wrap_buffer ();
  if (chars_per_line == UINT_MAX)
    m_wrap_column = 0;
  else if (chars_printed >= chars_per_line)
    {
      this->puts ("\n");
      if (indent != 0)
	this->puts (n_spaces (indent));
      m_wrap_column = 0;
    }
  else
    {
      m_wrap_column = chars_printed;
      m_wrap_indent = indent;
      m_wrap_style = m_applied_style;
    }
}

void
pager_file::write (const char *buf, int64_t length_buf)
{
  /* Text after an embedded NUL is not written, as with puts.  */
  std::string copy (buf, length_buf);
  this->puts (copy.c_str ());
}

void
pager_file::prompt_for_continue ()
{
  auto start = std::chrono::steady_clock::now ();
  bool saved_prompting = m_paging_prompt;
  m_paging_prompt = true;

  struct restore_prompting
  {
    bool &flag;
    bool saved;
    ~restore_prompting () { flag = saved; }
  } restore { m_paging_prompt, saved_prompting };

  emit_on (m_stream, ui_file_style ());

  if (annotation_level > 1)
    m_stream->puts ("\n\032\032pre-prompt-for-continue\n");

  std::string prompt
    = "--Type <RET> for more, q to quit, c to continue without paging--";
  if (annotation_level > 1)
    prompt += "\n\032\032prompt-for-continue\n";

  reinitialize_more_filter ();

  char *ignore;
  {
    scoped_input_handler prepare_input;
    ignore = kiv_readline_wrapper (prompt.c_str ());
  }

  prompt_for_continue_wait_time += std::chrono::steady_clock::now () - start;

  if (annotation_level > 1)
    m_stream->puts ("\n\032\032post-prompt-for-continue\n");

  if (ignore != nullptr)
    {
      char *p = ignore;
      while (*p == ' ' || *p == '\t')
	++p;
      char answer = *p;
      rpl_free (ignore);
      if (answer == 'q')
	throw_quit ("Quit");
      if (answer == 'c')
	paging_suspended = true;
    }

  lines_printed = 0;
  chars_printed = 0;
  dont_repeat ();
}

void
pager_file::puts (const char *linebuffer)
{
  if (linebuffer == nullptr)
    return;

  interp *top = top_level_interpreter ();
  if (batch_flag
      || (page_height == UINT_MAX && chars_per_line == UINT_MAX)
      || top == nullptr
      || top->interp_ui_out ()->is_mi_like_p ())
    {
      flush_wrap_buffer ();
      m_stream->puts (linebuffer);
      return;
    }

  unsigned int lines_allowed = page_height <= 1 ? 1 : page_height - 1;
  auto paging_due = [&] ()
    {
      return (pagination_enabled && !paging_suspended
	      && lines_printed >= lines_allowed);
    };

  if (*linebuffer == '\0')
    return;

  try
    {
      const char *lineptr = linebuffer;
      while (*lineptr != '\0')
	{
	  if (paging_due ())
	    prompt_for_continue ();

	  while (*lineptr != '\0' && *lineptr != '\n')
	    {
	      int skip_bytes;
	      if (*lineptr == '\t')
		{
		  m_wrap_buffer.push_back ('\t');
		  chars_printed = ((chars_printed >> 3) + 1) << 3;
		  lineptr++;
		}
	      else if (*lineptr == '\033'
		       && skip_ansi_escape (lineptr, &skip_bytes))
		{
		  m_wrap_buffer.append (lineptr, skip_bytes);
		  lineptr += skip_bytes;
		}
	      else if (*lineptr == '\r')
		{
		  m_wrap_buffer.push_back (*lineptr);
		  chars_printed = 0;
		  lineptr++;
		}
	      else
		{
		  m_wrap_buffer.push_back (*lineptr);
		  chars_printed++;
		  lineptr++;
		}

	      if (chars_printed >= chars_per_line)
		{
		  unsigned int save_chars = chars_printed;
		  ui_file_style save_style = m_applied_style;
		  bool did_paginate = false;

		  chars_printed = 0;
		  lines_printed++;
		  if (m_wrap_column != 0)
		    {
		      /* The held text began at the wrap point; the newline
			 moves it to the next line.  */
		      m_applied_style = m_wrap_style;
		      emit_on (m_stream, ui_file_style ());
		      m_stream->puts ("\n");
		    }
		  else
		    flush_wrap_buffer ();

		  if (paging_due ())
		    {
		      prompt_for_continue ();
		      did_paginate = true;
		    }

		  if (m_wrap_column != 0)
		    {
		      m_stream->puts (n_spaces (m_wrap_indent));
		      emit_on (m_stream, m_wrap_style);
		      m_applied_style = save_style;
		      chars_printed = m_wrap_indent + (save_chars - m_wrap_column);
		      m_wrap_column = 0;
		    }
		  else if (did_paginate)
		    emit_on (m_stream, save_style);
		}
	    }

	  if (*lineptr == '\n')
	    {
	      chars_printed = 0;
	      wrap_here (0);
	      lines_printed++;
	      m_stream->puts ("\n");
	      lineptr++;
	    }
	}
    }
  catch (...)
    {
      m_wrap_buffer.clear ();
      m_wrap_column = 0;
      m_wrap_indent = 0;
      throw;
    }
}

/* Screen size.  */

/* Store the sizes as the rest of the debugger reads them and tell line
   editing.  */
static void
apply_screen_size ()
{
  int rows = page_height;
  int cols = chars_per_line;

  const int sqrt_int_max = 0x7FFF;
  if (rows <= 0 || rows > sqrt_int_max)
    {
      rows = sqrt_int_max;
      page_height = UINT_MAX;
    }
  if (cols <= 0 || cols > sqrt_int_max)
    {
      cols = sqrt_int_max;
      chars_per_line = UINT_MAX;
    }

  rl_set_screen_size (rows, cols);
}

void
init_page_info ()
{
  if (batch_flag)
    {
      page_height = UINT_MAX;
      chars_per_line = UINT_MAX;
    }
  else
    {
      int rows, cols;

      rl_reset_terminal (nullptr);
      rl_get_screen_size (&rows, &cols);

      const char *columns_env_str = getenv ("COLUMNS");
      kiv_assert (columns_env_str != nullptr);
      int columns_env_val = atoi (columns_env_str);
      kiv_assert (columns_env_val != 0);
      readline_hidden_cols = columns_env_val - cols;
      kiv_assert (readline_hidden_cols >= 0);
      kiv_assert (readline_hidden_cols <= 1);

      page_height = rows;
      chars_per_line = columns_env_val;

      if ((rows <= 0 && tgetnum ((char *) "li") < 0)
	  || getenv ("VORPEL") != nullptr
	  || getenv ("INSIDE_VORPEL") != nullptr
	  || !kiv_stdout->isatty ())
	page_height = UINT_MAX;

      rl_catch_sigwinch = 0;
    }

  apply_screen_size ();
  filter_initialized = true;
}

void
set_screen_width_and_height (int width, int height)
{
  page_height = height;
  chars_per_line = width;
  apply_screen_size ();
}

set_batch_flag_and_restore_page_info::set_batch_flag_and_restore_page_info ()
  : m_save_lines_per_page (page_height),
    m_save_chars_per_line (chars_per_line),
    m_save_batch_flag (batch_flag)
{
  batch_flag = 1;
  init_page_info ();
}

set_batch_flag_and_restore_page_info::~set_batch_flag_and_restore_page_info ()
{
  batch_flag = m_save_batch_flag;
  chars_per_line = m_save_chars_per_line;
  page_height = m_save_lines_per_page;
  apply_screen_size ();
}

void
reinitialize_more_filter ()
{
  lines_printed = 0;
  chars_printed = 0;
  paging_suspended = false;
}

std::chrono::steady_clock::duration
get_prompt_for_continue_wait_time ()
{
  return prompt_for_continue_wait_time;
}

void
reset_prompt_for_continue_wait_time ()
{
  prompt_for_continue_wait_time = {};
}

void
add_prompt_for_continue_wait_time (std::chrono::steady_clock::duration d)
{
  prompt_for_continue_wait_time += d;
}

unsigned int
get_chars_per_line ()
{
  return chars_per_line;
}

bool
filtered_printing_initialized ()
{
  return filter_initialized;
}

unsigned int
pager_output_column ()
{
  return chars_printed;
}

void
begin_line ()
{
  if (chars_printed != 0)
    kiv_puts ("\n");
}

/* Settings.  */

static void
set_width_command (const char *, int, cmd_list_element *)
{
  apply_screen_size ();
  filter_initialized = true;
}

static void
set_height_command (const char *, int, cmd_list_element *)
{
  apply_screen_size ();
}

static void
show_chars_per_line (ui_file *file, int, cmd_list_element *,
		     const char *value)
{
  kiv_printf (file, "Number of characters kiv thinks are in a line is %s.\n",
	      value);
}

static void
show_lines_per_page (ui_file *file, int, cmd_list_element *,
		     const char *value)
{
  kiv_printf (file, "Number of lines kiv thinks are in a page is %s.\n",
	      value);
}

static void
show_pagination_enabled (ui_file *file, int, cmd_list_element *,
			 const char *value)
{
  kiv_printf (file, "State of pagination is %s.\n", value);
}

static void
maintenance_info_screen (const char *, int)
{
  int rows, cols;
  rl_get_screen_size (&rows, &cols);

  kiv_printf (kiv_stdout,
	      "Number of characters kiv thinks are in a line is %u%s.\n",
	      chars_per_line,
	      chars_per_line == UINT_MAX ? " (unlimited)" : "");
  kiv_printf (kiv_stdout,
	      "Number of characters readline reports are in a line is %d%s.\n",
	      cols,
	      cols == 0x7FFF - 1 ? " (unlimited - 1)"
	      : cols == 0x7FFF ? " (unlimited)" : "");
  kiv_printf (kiv_stdout,
	      "Number of characters curses thinks are in a line is %d.\n",
	      tgetnum ((char *) "co"));
  const char *columns_env = getenv ("COLUMNS");
  kiv_printf (kiv_stdout,
	      "Number of characters environment thinks are in a line is "
	      "%s (COLUMNS).\n", columns_env != nullptr ? columns_env : "unset");
  kiv_printf (kiv_stdout,
	      "Number of lines kiv thinks are in a page is %u%s.\n",
	      page_height, page_height == UINT_MAX ? " (unlimited)" : "");
  kiv_printf (kiv_stdout,
	      "Number of lines readline reports are in a page is %d%s.\n",
	      rows, rows == 0x7FFF ? " (unlimited)" : "");
  kiv_printf (kiv_stdout,
	      "Number of lines curses thinks are in a page is %d.\n",
	      tgetnum ((char *) "li"));
  const char *lines_env = getenv ("LINES");
  kiv_printf (kiv_stdout,
	      "Number of lines environment thinks are in a page is "
	      "%s (LINES).\n", lines_env != nullptr ? lines_env : "unset");
}

void _initialize_pager ();
void
_initialize_pager ()
{
  add_setshow_uinteger_cmd ("width", class_support, &chars_per_line,
			    uinteger_unlimited_literals,
			    "Set number of characters where KIV should wrap "
			    "lines of its output.",
			    "Show number of characters where KIV should wrap "
			    "lines of its output.",
			    "This affects where KIV wraps its output to fit "
			    "the screen width.\nSetting this to \"unlimited\" "
			    "or zero prevents KIV from wrapping its output.",
			    set_width_command, show_chars_per_line,
			    &setlist, &showlist);

  add_setshow_uinteger_cmd ("height", class_support, &page_height,
			    uinteger_unlimited_literals,
			    "Set number of lines in a page for KIV output "
			    "pagination.",
			    "Show number of lines in a page for KIV output "
			    "pagination.",
			    "This affects the number of lines after which KIV "
			    "will pause\nits output and ask you whether to "
			    "continue.\nSetting this to \"unlimited\" or zero "
			    "causes KIV never pause during output.",
			    set_height_command, show_lines_per_page,
			    &setlist, &showlist);

  add_setshow_boolean_cmd ("pagination", class_support,
			   &pagination_enabled,
			   "Set state of KIV output pagination.",
			   "Show state of KIV output pagination.",
			   "When pagination is ON, KIV pauses at end of each "
			   "screenful of\nits output and asks you whether to "
			   "continue.\nTurning pagination off is an "
			   "alternative to \"set height unlimited\".",
			   nullptr, show_pagination_enabled,
			   &setlist, &showlist);

  add_cmd ("screen", class_maintenance, maintenance_info_screen,
	   "Show screen characteristics.", &maintenanceinfolist);
}
