/* Complaints about malformed symbol information.  */

#include "debugger/objfiles/complaints.h"

#include <mutex>
#include <unordered_map>

#include "debugger/cli/command.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/run-on-main-thread.h"

int stop_whining = 0;

/* Guards the counters and every interceptor's collection.  */
static std::mutex complaint_mutex;

/* Uses of each format, keyed by the format string's address: every
   distinct format has a counter of its own.  */
static std::unordered_map<const char *, int> counters (0);

thread_local complaint_interceptor
  *complaint_interceptor::g_complaint_interceptor = nullptr;

void
complaint_internal (const char *fmt, ...)
{
  int previous;
  {
    std::lock_guard<std::mutex> guard (complaint_mutex);
    if (counters.empty ())
      counters.max_load_factor (1.0f);
    previous = counters[fmt]++;
  }

  if (previous >= stop_whining)
    return;

  va_list args;
  va_start (args, fmt);
  warning_hook_handler handler = get_warning_hook_handler ();
  if (handler != nullptr)
    handler->warn (fmt, args);
  else
    {
      kiv_puts ("During symbol reading: ", kiv_stderr);
      kiv_vprintf (kiv_stderr, fmt, args);
      kiv_puts ("\n", kiv_stderr);
    }
  va_end (args);
}

void
clear_complaints ()
{
  std::lock_guard<std::mutex> guard (complaint_mutex);
  counters.clear ();
}

complaint_interceptor::complaint_interceptor ()
  : m_previous_interceptor (&g_complaint_interceptor, this),
    m_previous_hook (this)
{
}

complaint_interceptor::~complaint_interceptor () = default;

void
complaint_interceptor::warn (const char *fmt, va_list args)
{
  std::lock_guard<std::mutex> guard (complaint_mutex);
  g_complaint_interceptor->m_collected.insert (string_vprintf (fmt, args));
}

/* Hands TEXT to HANDLER as "%s" would be formatted.  */
static void
warn_through_hook (warning_hook_handler handler, const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  handler->warn (fmt, args);
  va_end (args);
}

void
re_emit_complaints (const complaint_collection &complaints)
{
  kiv_assert (is_main_thread ());

  for (const std::string &text : complaints)
    {
      warning_hook_handler handler = get_warning_hook_handler ();
      if (handler != nullptr)
	warn_through_hook (handler, "%s", text.c_str ());
      else
	kiv_printf (kiv_stderr, "During symbol reading: %s\n", text.c_str ());
    }
}

static void
complaints_show_value (ui_file *file, int from_tty, cmd_list_element *cmd,
		       const char *value)
{
  kiv_printf (file, "Max number of complaints about incorrect symbols "
	      "is %s.\n", value);
}

void _initialize_complaints ();
void
_initialize_complaints ()
{
  add_setshow_zinteger_cmd ("complaints", class_support, &stop_whining,
			    "Set max number of complaints about incorrect "
			    "symbols.",
			    "Show max number of complaints about incorrect "
			    "symbols.",
			    nullptr, nullptr, complaints_show_value,
			    &setlist, &showlist);
}
