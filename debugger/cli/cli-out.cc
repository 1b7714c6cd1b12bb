/* The console's structured-output builder: aligned plain text.  */

#include "debugger/cli/cli-out.h"

#include <cmath>
#include <cstring>

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"
#include "debugger/output/pager.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

cli_ui_out::cli_ui_out (ui_file *stream, ui_out_flags flags)
  : ui_out (flags)
{
  kiv_assert (stream != NULL);
  m_streams.push_back (stream);
}

cli_ui_out::~cli_ui_out () = default;

ui_file *
cli_ui_out::set_stream (ui_file *stream)
{
  ui_file *old = m_streams.back ();
  m_streams.back () = stream;
  return old;
}

bool
cli_ui_out::can_emit_style_escape () const
{
  return m_streams.back ()->can_emit_style_escape ();
}

void
cli_ui_out::do_table_begin (int, int nr_rows, const char *)
{
  if (nr_rows == 0)
    m_suppress_output = true;
  else
    /* A table with rows inside one without them cannot be shown.  */
    kiv_assert (!m_suppress_output);
}

void
cli_ui_out::do_table_body ()
{
  if (m_suppress_output)
    return;
  do_text ("\n");
}

void
cli_ui_out::do_table_end ()
{
  m_suppress_output = false;
}

void
cli_ui_out::do_table_header (int width, ui_align align,
			     const std::string &,
			     const std::string &col_hdr)
{
  if (m_suppress_output)
    return;
  do_field_string (0, width, align, 0, col_hdr.c_str (), ui_file_style ());
}

void
cli_ui_out::do_field_signed (int fldno, int width, ui_align align,
			     const char *fldname, int64_t value)
{
  if (m_suppress_output)
    return;
  do_field_string (fldno, width, align, fldname, plongest (value),
		   ui_file_style ());
}

void
cli_ui_out::do_field_unsigned (int fldno, int width, ui_align align,
			       const char *fldname, uint64_t value)
{
  if (m_suppress_output)
    return;
  do_field_string (fldno, width, align, fldname, pulongest (value),
		   ui_file_style ());
}

void
cli_ui_out::do_field_skip (int fldno, int width, ui_align align,
			   const char *fldname)
{
  if (m_suppress_output)
    return;
  do_field_string (fldno, width, align, fldname, "", ui_file_style ());
}

void
cli_ui_out::do_field_string (int, int width, ui_align align,
			     const char *, const char *string,
			     const ui_file_style &style)
{
  if (m_suppress_output)
    return;

  int before = 0, after = 0;
  if (align != ui_noalign && string != nullptr)
    {
      int pad = width - (int) strlen (string);
      if (pad > 0)
	switch (align)
	  {
	  case ui_right:
	    before = pad;
	    break;
	  case ui_left:
	    after = pad;
	    break;
	  case ui_center:
	    after = pad / 2;
	    before = pad - after;
	    break;
	  default:
	    break;
	  }
    }

  if (before != 0)
    do_spaces (before);

  if (string != nullptr)
    {
      ui_file *stream = m_streams.back ();
      stream->emit_style_escape (style);
      stream->puts (string);
      stream->emit_style_escape (ui_file_style ());
    }

  if (after != 0)
    do_spaces (after);

  if (align != ui_noalign)
    do_text (" ");
}

void
cli_ui_out::do_field_fmt (int fldno, int width, ui_align align,
			  const char *fldname, const ui_file_style &style,
			  const char *format, va_list args)
{
  if (m_suppress_output)
    return;
  std::string str = string_vprintf (format, args);
  do_field_string (fldno, width, align, fldname, str.c_str (), style);
}

void
cli_ui_out::do_spaces (int numspaces)
{
  if (m_suppress_output)
    return;
  print_spaces (numspaces, m_streams.back ());
}

void
cli_ui_out::do_text (const char *string)
{
  if (m_suppress_output)
    return;
  kiv_puts (string, m_streams.back ());
}

void
cli_ui_out::do_message (const ui_file_style &style, const char *format,
			va_list args)
{
  if (m_suppress_output)
    return;

  std::string str = string_vprintf (format, args);
  if (!str.empty ())
    {
      ui_file *stream = m_streams.back ();
      stream->emit_style_escape (style);
      stream->puts (str.c_str ());
      stream->emit_style_escape (ui_file_style ());
    }
}

void
cli_ui_out::do_wrap_hint (int indent)
{
  if (m_suppress_output)
    return;
  m_streams.back ()->wrap_here (indent);
}

void
cli_ui_out::do_flush ()
{
  m_streams.back ()->flush ();
}

void
cli_ui_out::do_redirect (ui_file *outstream)
{
  if (outstream != nullptr)
    m_streams.push_back (outstream);
  else
    m_streams.pop_back ();
}

void
cli_ui_out::do_progress_start ()
{
  m_progress_info.emplace_back ();
}

/* The usable width of a progress line, and whether it is too narrow for
   a bar.  */
static int
progress_width (bool *too_narrow)
{
  unsigned int chars = get_chars_per_line ();
  *too_narrow = chars < (unsigned int) MIN_CHARS_PER_LINE;
  if (chars > (unsigned int) MAX_CHARS_PER_LINE)
    chars = MAX_CHARS_PER_LINE;
  return (int) chars;
}

void
cli_ui_out::do_progress_notify (const std::string &msg, const char *unit,
				double howmuch, double total)
{
  bool too_narrow;
  int chars_per_line = progress_width (&too_narrow);
  ui_file *stream = get_unbuffered (m_streams.back ());
  progress_info &info = m_progress_info.back ();

  if (info.state == PROGRESS_START)
    {
      if (!too_narrow && stream->isatty ()
	  && current_ui->input_interactive_p ())
	{
	  kiv_printf (stream, "%s\n", msg.c_str ());
	  info.state = PROGRESS_BAR;
	}
      else
	{
	  kiv_printf (stream, "%s...\n", msg.c_str ());
	  info.state = PROGRESS_WORKING;
	}
    }

  if (info.state != PROGRESS_BAR || too_narrow)
    return;

  if (total > 0 && howmuch >= 0 && howmuch <= 1.0)
    {
      std::string progress = string_printf (" %3.f%% (%.2f %s)",
					    howmuch * 100, total, unit);
      int width = chars_per_line - (int) progress.size () - 4;
      if (width < 0)
	width = 0;
      int max = (int) (width * howmuch);

      std::string display = "\r[";
      for (int i = 0; i < width; ++i)
	display += i < max ? '#' : ' ';
      display += "]" + progress;
      kiv_puts (display.c_str (), stream);
      kiv_flush (stream);
    }
  else
    {
      using namespace std::chrono;
      auto now = steady_clock::now ();
      if (now - info.last_update < milliseconds (500))
	return;

      int width = chars_per_line - 4;
      if (width <= 0)
	return;
      std::string display = "\r[";
      for (int i = 0; i < width; ++i)
	{
	  if (i == info.pos % width || i == (info.pos + 1) % width
	      || i == (info.pos + 2) % width)
	    display += '#';
	  else
	    display += ' ';
	}
      display += ']';
      kiv_puts (display.c_str (), stream);
      kiv_flush (stream);
      info.last_update = now;
      info.pos++;
    }
}

void
cli_ui_out::clear_progress_notify ()
{
  ui_file *stream = get_unbuffered (m_streams.back ());
  bool too_narrow;
  int chars_per_line = progress_width (&too_narrow);

  bool saved_pagination = pagination_enabled;
  pagination_enabled = false;
  try
    {
      if (stream->isatty () && current_ui->input_interactive_p ()
	  && !too_narrow)
	{
	  std::string blank = "\r" + std::string (chars_per_line, ' ') + "\r";
	  kiv_puts (blank.c_str (), stream);
	  kiv_flush (stream);
	}
    }
  catch (...)
    {
      pagination_enabled = saved_pagination;
      throw;
    }
  pagination_enabled = saved_pagination;
}

void
cli_ui_out::do_progress_end ()
{
  if (m_streams.back ()->isatty ()
      && m_progress_info.back ().state != PROGRESS_START)
    clear_progress_notify ();
  m_progress_info.pop_back ();
}
