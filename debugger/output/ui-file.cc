/* Output streams.  */

#include "debugger/output/ui-file.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>
#include <unistd.h>

#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "debugger/cli/cli-out.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

void
ui_file::write_async_safe (const char *, int64_t)
{
  internal_error ("%s: write_async_safe", "write_async_safe");
}

void
ui_file::puts (const char *str)
{
  write (str, strlen (str));
}

int64_t
ui_file::read (char *, int64_t)
{
  internal_error ("%s: can't read from this file type", "read");
}

void
ui_file::emit_style_escape (const ui_file_style &style)
{
  if (!can_emit_style_escape () || style == m_applied_style)
    return;
  m_applied_style = style;
  this->puts (style.to_ansi ().c_str ());
}

void
ui_file::reset_style ()
{
  if (!can_emit_style_escape ())
    return;
  m_applied_style = ui_file_style ();
  this->puts (m_applied_style.to_ansi ().c_str ());
}

void
ui_file::printf (const char *format, ...)
{
  va_list args;
  va_start (args, format);
  vprintf (format, args);
  va_end (args);
}

void
ui_file::vprintf (const char *format, va_list args)
{
  cli_ui_out (this, disallow_ui_out_field).vmessage (m_applied_style,
						     format, args);
}

void
ui_file::putc (int c)
{
  char ch = (char) c;
  write (&ch, 1);
}

void
ui_file::printchar (int c, int quoter, bool async_safe)
{
  char buf[4];
  int out = 0;

  c &= 0xFF;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (sevenbit_strings && c >= 0x80))
    {
      buf[out++] = '\\';
      switch (c)
	{
	case '\n': buf[out++] = 'n'; break;
	case '\b': buf[out++] = 'b'; break;
	case '\t': buf[out++] = 't'; break;
	case '\f': buf[out++] = 'f'; break;
	case '\r': buf[out++] = 'r'; break;
	case '\033': buf[out++] = 'e'; break;
	case '\007': buf[out++] = 'a'; break;
	default:
	  buf[out++] = '0' + ((c >> 6) & 0x7);
	  buf[out++] = '0' + ((c >> 3) & 0x7);
	  buf[out++] = '0' + (c & 0x7);
	  break;
	}
    }
  else
    {
      if (quoter != 0 && (c == '\\' || c == quoter))
	buf[out++] = '\\';
      buf[out++] = (char) c;
    }

  if (async_safe)
    write_async_safe (buf, out);
  else
    write (buf, out);
}

void
ui_file::putstr (const char *str, int quoter)
{
  while (*str)
    printchar (*str++, quoter, false);
}

void
ui_file::putstrn (const char *str, int n, int quoter, bool async_safe)
{
  for (int i = 0; i < n; i++)
    printchar (str[i], quoter, async_safe);
}

bool
term_cli_styling ()
{
  if (!cli_styling)
    return false;
  const char *term = getenv ("TERM");
  return term != nullptr && strcmp (term, "dumb") != 0;
}

/* string_file.  */

void
string_file::write (const char *buf, int64_t length_buf)
{
  m_string.append (buf, length_buf);
}

int64_t
string_file::read (char *, int64_t)
{
  internal_error ("%s: a string_file is not readable", "read");
}

bool
string_file::can_emit_style_escape ()
{
  return m_term_out && term_cli_styling ();
}

/* stdio_file.  */

stdio_file::stdio_file (FILE *file, bool close_p)
{
  set_stream (file);
  m_close_p = close_p;
}

stdio_file::~stdio_file ()
{
  if (m_close_p && m_file != nullptr)
    fclose (m_file);
}

void
stdio_file::set_stream (FILE *file)
{
  m_file = file;
  m_fd = file != nullptr ? fileno (file) : -1;
}

bool
stdio_file::open (const char *name, const char *mode)
{
  if (m_close_p && m_file != nullptr)
    fclose (m_file);
  m_file = nullptr;
  m_fd = -1;
  m_close_p = false;

  kiv_file_up f = kiv_fopen_cloexec (name, mode);
  if (f == nullptr)
    return false;

  set_stream (f.release ());
  m_close_p = true;
  return true;
}

void
stdio_file::write (const char *buf, int64_t length_buf)
{
  if (m_file != nullptr)
    (void) fwrite (buf, length_buf, 1, m_file);
}

void
stdio_file::write_async_safe (const char *buf, int64_t length_buf)
{
  if (m_fd >= 0)
    (void) ::write (m_fd, buf, length_buf);
}

void
stdio_file::puts (const char *str)
{
  /* The host's console hook always declines here, so this is fputs.  */
  if (m_file != nullptr)
    (void) fputs (str, m_file);
}

int64_t
stdio_file::read (char *buf, int64_t length_buf)
{
  fd_set readfds;
  FD_ZERO (&readfds);
  FD_SET (m_fd, &readfds);
  if (interruptible_select (m_fd + 1, &readfds, nullptr, nullptr, nullptr)
      == -1)
    return -1;
  return ::read (m_fd, buf, length_buf);
}

bool
stdio_file::isatty ()
{
  return m_fd >= 0 && ::isatty (m_fd);
}

bool
stdio_file::can_emit_style_escape ()
{
  return isatty () && term_cli_styling ();
}

void
stdio_file::flush ()
{
  if (m_file != nullptr)
    (void) fflush (m_file);
}

/* stderr_file.  */

/* Standard output may be buffered (or held by the pager); empty it first
   so that errors appear after the text they follow.  */
static void
flush_current_stdout ()
{
  if (current_ui != nullptr && kiv_stdout != nullptr)
    kiv_stdout->flush ();
}

void
stderr_file::write (const char *buf, int64_t length_buf)
{
  flush_current_stdout ();
  stdio_file::write (buf, length_buf);
}

void
stderr_file::puts (const char *str)
{
  flush_current_stdout ();
  stdio_file::puts (str);
}

/* no_terminal_escape_file.  */

void
no_terminal_escape_file::write (const char *buf, int64_t length_buf)
{
  std::string copy (buf, length_buf);
  this->puts (copy.c_str ());
}

void
no_terminal_escape_file::puts (const char *buf)
{
  while (*buf != '\0')
    {
      const char *esc = strchr (buf, '\033');
      if (esc == nullptr)
	break;

      int n_read = 0;
      if (skip_ansi_escape (esc, &n_read))
	{
	  stdio_file::write (buf, esc - buf);
	  buf = esc + n_read;
	}
      else
	{
	  stdio_file::write (buf, esc + 1 - buf);
	  buf = esc + 1;
	}
    }
  if (*buf != '\0')
    stdio_file::write (buf, strlen (buf));
}

/* tee_file.  */

void
tee_file::write (const char *buf, int64_t length_buf)
{
  m_one->write (buf, length_buf);
  m_two->write (buf, length_buf);
}

void
tee_file::write_async_safe (const char *buf, int64_t length_buf)
{
  m_one->write_async_safe (buf, length_buf);
  m_two->write_async_safe (buf, length_buf);
}

void
tee_file::puts (const char *str)
{
  m_one->puts (str);
  m_two->puts (str);
}

bool
tee_file::can_emit_style_escape ()
{
  return m_one->term_out () && term_cli_styling ();
}

void
tee_file::flush ()
{
  m_one->flush ();
  m_two->flush ();
}

void
tee_file::emit_style_escape (const ui_file_style &style)
{
  m_one->emit_style_escape (style);
  m_two->emit_style_escape (style);
}

void
tee_file::reset_style ()
{
  m_one->reset_style ();
  m_two->reset_style ();
}

void
tee_file::puts_unfiltered (const char *str)
{
  m_one->puts_unfiltered (str);
  m_two->puts_unfiltered (str);
}

/* timestamped_file.  */

void
timestamped_file::write (const char *buf, int64_t length_buf)
{
  if (!debug_timestamp)
    {
      m_stream->write (buf, length_buf);
      return;
    }

  if (m_needs_timestamp)
    {
      using namespace std::chrono;
      auto now = steady_clock::now ().time_since_epoch ();
      auto sec = duration_cast<seconds> (now);
      auto usec = duration_cast<microseconds> (now - sec);
      char stamp[64];
      snprintf (stamp, sizeof stamp, "%ld.%06ld ", (long) sec.count (),
		(long) usec.count ());
      m_stream->puts (stamp);
    }

  m_stream->write (buf, length_buf);
  m_needs_timestamp = length_buf > 0 && buf[length_buf - 1] == '\n';
}
