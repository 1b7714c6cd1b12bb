/* The printing entry points: writing to the current user interface's
   streams, styled text, blanks and columns.  */

#include <climits>
#include <cstdio>
#include <cstring>

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/host-services.h"
#include "debugger/output/pager.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

void
kiv_puts (const char *linebuffer, ui_file *stream)
{
  stream->puts (linebuffer);
}

void
kiv_puts (const char *linebuffer)
{
  kiv_stdout->puts (linebuffer);
}

void
kiv_vprintf (ui_file *stream, const char *format, va_list args)
{
  stream->vprintf (format, args);
}

void
kiv_vprintf (const char *format, va_list args)
{
  kiv_stdout->vprintf (format, args);
}

void
kiv_printf (ui_file *stream, const char *format, ...)
{
  va_list args;
  va_start (args, format);
  stream->vprintf (format, args);
  va_end (args);
}

void
kiv_printf (const char *format, ...)
{
  va_list args;
  va_start (args, format);
  kiv_stdout->vprintf (format, args);
  va_end (args);
}

void
kiv_putc (int c, ui_file *stream)
{
  stream->putc (c);
}

void
kiv_putc (int c)
{
  kiv_stdout->putc (c);
}

void
kiv_flush (ui_file *stream)
{
  stream->flush ();
}

void
flush_streams ()
{
  if (current_ui == nullptr)
    return;
  kiv_stdout->flush ();
  kiv_stderr->flush ();
}

void
debug_vprintf (const char *fmt, va_list args)
{
  if (current_ui == nullptr)
    {
      vfprintf (stderr, fmt, args);
      return;
    }
  kiv_stdlog->vprintf (fmt, args);
}

void
printf_unfiltered (const char *format, ...)
{
  string_file file (kiv_stdout->can_emit_style_escape ());
  va_list args;
  va_start (args, format);
  file.vprintf (format, args);
  va_end (args);
  kiv_stdout->puts_unfiltered (file.c_str ());
}

void
fputs_styled (const char *linebuffer, const ui_file_style &style,
	      ui_file *stream)
{
  stream->emit_style_escape (style);
  kiv_puts (linebuffer, stream);
  stream->emit_style_escape (ui_file_style ());
}

void
vfprintf_styled (ui_file *stream, const ui_file_style &style,
		 const char *format, va_list args)
{
  stream->emit_style_escape (style);
  stream->vprintf (format, args);
  stream->emit_style_escape (ui_file_style ());
}

void
fprintf_styled (ui_file *stream, const ui_file_style &style,
		const char *format, ...)
{
  va_list args;
  va_start (args, format);
  vfprintf_styled (stream, style, format, args);
  va_end (args);
}

/* The shared buffer of blanks; it only grows.  */
static char *spaces_buffer;
static int spaces_max;

const char *
n_spaces (int n)
{
  kiv_assert (n >= 0);
  if (n > spaces_max)
    {
      rpl_free (spaces_buffer);
      spaces_buffer = (char *) xmalloc (n + 1);
      memset (spaces_buffer, ' ', n);
      spaces_buffer[n] = '\0';
      spaces_max = n;
    }
  if (spaces_buffer == nullptr)
    return "";
  return spaces_buffer + spaces_max - n;
}

void
print_spaces (int n, ui_file *stream)
{
  kiv_puts (n_spaces (n), stream);
}

void
puts_tabular (char *string, int width, int right)
{
  if (chars_per_line == UINT_MAX)
    {
      kiv_puts (string);
      kiv_puts ("\n");
      return;
    }

  kiv_assert (chars_per_line > 0);
  unsigned int column = pager_output_column ();

  if (((column - 1) / width + 2) * width >= chars_per_line)
    kiv_puts ("\n");

  if ((unsigned int) width >= chars_per_line)
    width = chars_per_line - 1;

  int spaces = 0;
  column = pager_output_column ();
  if (column != 0)
    spaces = width - (column - 1) % width - 1;
  if (right)
    spaces += width - (int) strlen (string);

  /* A right-justified text longer than its column gets no padding.  */
  if (spaces > 0)
    kiv_puts (n_spaces (spaces));
  kiv_puts (string);
}
