/* Printing exceptions for the user.  */

#include <cstring>

#include "debugger/cli/annotate.h"
#include "debugger/cli/event-top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"

/* Makes sure what was printed before comes out before the error, then
   announces the error to annotations.  */
static void
flush_before_printing ()
{
  kiv_flush (kiv_stdout);
  kiv_flush (kiv_stderr);
  annotate_error_begin ();
}

/* Writes the message of E a line at a time, then a newline.  */
static void
print_exception (ui_file *file, const kiv_exception &e)
{
  const char *start = e.what ();
  const char *end;
  for (; (end = strchr (start, '\n')) != nullptr; start = end + 1)
    file->write (start, end - start + 1);
  kiv_puts (start, file);
  file->puts ("\n");

  switch (e.reason)
    {
    case RETURN_FORCED_QUIT:
    case RETURN_QUIT:
      annotate_quit ();
      break;
    case RETURN_ERROR:
      annotate_error ();
      break;
    default:
      internal_error ("Bad switch.");
    }
}

void
exception_print (ui_file *file, const kiv_exception &e)
{
  if (e.reason < 0 && e.message != nullptr)
    {
      flush_before_printing ();
      print_exception (file, e);
    }
}

void
exception_fprintf (ui_file *file, const kiv_exception &e, const char *fmt,
		   ...)
{
  if (e.reason < 0 && e.message != nullptr)
    {
      flush_before_printing ();
      va_list args;
      va_start (args, fmt);
      kiv_vprintf (file, fmt, args);
      va_end (args);
      print_exception (file, e);
    }
}
