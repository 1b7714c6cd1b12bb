/* Warnings, errors and internal problems: the debugger's back end of the
   support library's reporters.  */

#include "debugger/top/utils.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/host-services.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/output/pager.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"

const char *warning_pre_print = "\nwarning: ";

/* Where the bug-reporting instructions live.  */
static const char bug_report_url[] = "https://kiv-debugger.org/bugs/";

static thread_local warning_hook_handler warning_hook;

warning_hook_handler
get_warning_hook_handler ()
{
  return warning_hook;
}

scoped_restore_warning_hook::scoped_restore_warning_hook
  (warning_hook_handler new_handler)
  : m_save (warning_hook)
{
  warning_hook = new_handler;
}

scoped_restore_warning_hook::~scoped_restore_warning_hook ()
{
  warning_hook = m_save;
}

void
vwarning (const char *string, va_list args)
{
  if (warning_hook != nullptr)
    {
      warning_hook->warn (string, args);
      return;
    }

  /* Before the first user interface exists (early start-up), the C
     library's error stream is all there is.  */
  if (current_ui == nullptr)
    {
      if (warning_pre_print != nullptr)
	fputs (warning_pre_print, stderr);
      vfprintf (stderr, string, args);
      fputs ("\n", stderr);
      return;
    }

  /* Warnings are not paged: the error stream is written directly.
     Formatting through the stream gives the styled-argument extensions
     ("%ps" for file names) to warnings too.  */
  if (warning_pre_print != nullptr)
    kiv_stderr->puts (warning_pre_print);
  kiv_stderr->vprintf (string, args);
  kiv_stderr->puts ("\n");
}

void
verror (const char *string, va_list args)
{
  throw_verror (ERROR_GENERIC, string, args);
}

void
perror_warning_with_name (const char *string)
{
  std::string combined = perror_string (string, 0);
  warning ("%s", combined.c_str ());
}

void
warning_filename_and_errno (const char *filename, int saved_errno)
{
  warning ("%ps: %s", styled_string (file_name_style.style (), filename),
	   safe_strerror (saved_errno));
}

/* Internal problems.  */

const char problem_mode_ask[] = "ask";
const char problem_mode_yes[] = "yes";
const char problem_mode_no[] = "no";

static const char *const problem_modes[] = {
  problem_mode_ask,
  problem_mode_yes,
  problem_mode_no,
  nullptr
};

problem_policy internal_error_policy = {
  "internal-error", true, problem_mode_ask, true, problem_mode_ask,
  true, true
};

problem_policy internal_warning_policy = {
  "internal-warning", true, problem_mode_ask, true, problem_mode_ask,
  true, false
};

problem_policy demangler_warning_policy = {
  "demangler-warning", true, problem_mode_ask, false, problem_mode_no,
  false, false
};

bool
can_dump_core (resource_limit_kind limit_kind)
{
  struct rlimit rlim;
  if (getrlimit (RLIMIT_CORE, &rlim) != 0)
    return true;

  switch (limit_kind)
    {
    case LIMIT_CUR:
      if (rlim.rlim_cur == 0 || rlim.rlim_max == 0)
	return false;
      break;
    case LIMIT_MAX:
      if (rlim.rlim_max == 0)
	return false;
      break;
    }
  return true;
}

void
warn_cant_dump_core (const char *reason)
{
  kiv_printf (kiv_stderr,
	      "%s\nUnable to dump core, use `ulimit -c unlimited' before "
	      "executing KIV next time.\n", reason);
}

void
dump_core ()
{
  struct rlimit rlim;
  rlim.rlim_cur = rlim.rlim_max = RLIM_INFINITY;
  setrlimit (RLIMIT_CORE, &rlim);

  signal (SIGABRT, SIG_DFL);
  abort ();
}

void
abort_with_text (const char *msg)
{
  if (current_ui == nullptr)
    fputs (msg, stderr);
  else
    kiv_puts (msg, kiv_stderr);
  abort ();
}

/* Whether the current user interface can be asked a question now.  */
static bool
can_ask_user ()
{
  return (filtered_printing_initialized () && current_ui != nullptr
	  && current_ui->input_ready_callback != nullptr);
}

/* The debugger's own backtrace.  The self-backtrace library is not part
   of the build yet; until it is, say so rather than print nothing.  */
static void
print_own_backtrace ()
{
  kiv_puts ("Backtrace unavailable\n", kiv_stderr);
}

/* Nesting of internal-problem reports: 0 when none runs.  */
static int report_depth;

/* Report an internal problem under POLICY; returns when the user chose
   to go on.  */
static void
report_internal_problem (problem_policy *policy, const char *file, int line,
			 const char *fmt, va_list ap)
{
  switch (report_depth++)
    {
    case 0:
      break;
    case 1:
      abort_with_text ("Recursive internal problem.\n");
    default:
      {
	/* No stream object can be trusted any more.  */
	static const char msg[] = "Recursive internal problem.\n";
	if (::write (STDERR_FILENO, msg, sizeof msg - 1)
	    != (ssize_t) (sizeof msg - 1))
	  abort ();
	exit (1);
      }
    }

  std::string msg = string_vprintf (fmt, ap);
  std::string reason = string_printf ("%s:%d: %s: %s\n"
				      "A problem internal to KIV has been "
				      "detected,\nfurther debugging may "
				      "prove unreliable.",
				      file, line, policy->name, msg.c_str ());

  if (current_ui == nullptr)
    {
      fputs (reason.c_str (), stderr);
      abort_with_text ("\n");
    }

  if (filtered_printing_initialized () && pager_output_column () != 0)
    kiv_puts ("\n", kiv_stdout);

  if (policy->quit_mode != problem_mode_ask || !confirm
      || !can_ask_user () || policy->backtrace_on)
    {
      kiv_puts (reason.c_str (), kiv_stderr);
      kiv_puts ("\n", kiv_stderr);
    }

  if (policy->backtrace_on)
    print_own_backtrace ();

  bool quit_p;
  if (policy->quit_mode == problem_mode_ask)
    {
      if (confirm && can_ask_user ())
	quit_p = query ("%s\nQuit this debugging session? ", reason.c_str ());
      else
	quit_p = true;
    }
  else
    quit_p = policy->quit_mode == problem_mode_yes;

  kiv_puts ("\nThis is a bug, please report it.", kiv_stderr);
  kiv_printf (kiv_stderr, "  For instructions, see:\n%ps.",
	      styled_string (file_name_style.style (), bug_report_url));
  kiv_puts ("\n\n", kiv_stderr);

  bool dump_core_p;
  if (policy->core_mode == problem_mode_ask)
    {
      if (!can_dump_core (LIMIT_MAX))
	{
	  warn_cant_dump_core (reason.c_str ());
	  dump_core_p = false;
	}
      else if (can_ask_user ())
	dump_core_p = query ("%s\nCreate a core file of KIV? ",
			     reason.c_str ());
      else
	dump_core_p = true;
    }
  else if (policy->core_mode == problem_mode_yes)
    {
      dump_core_p = can_dump_core (LIMIT_MAX);
      if (!dump_core_p)
	warn_cant_dump_core (reason.c_str ());
    }
  else
    dump_core_p = false;

  if (quit_p)
    {
      if (dump_core_p)
	dump_core ();
      else
	exit (1);
    }
  else if (dump_core_p)
    {
      if (fork () == 0)
	dump_core ();
    }

  report_depth = 0;
}

void
internal_verror (const char *file, int line, const char *fmt, va_list ap)
{
  report_internal_problem (&internal_error_policy, file, line, fmt, ap);
  throw_quit ("Command aborted.");
}

void
internal_vwarning (const char *file, int line, const char *fmt, va_list ap)
{
  report_internal_problem (&internal_warning_policy, file, line, fmt, ap);
}

void
demangler_vwarning (const char *file, int line, const char *fmt, va_list ap)
{
  report_internal_problem (&demangler_warning_policy, file, line, fmt, ap);
}

void
demangler_warning (const char *file, int line, const char *string, ...)
{
  va_list ap;
  va_start (ap, string);
  demangler_vwarning (file, line, string, ap);
  va_end (ap);
}

void
malloc_failure (long size)
{
  if (size > 0)
    internal_error_loc (__FILE__, __LINE__,
			"virtual memory exhausted: can't allocate %ld bytes.",
			size);
  else
    internal_error_loc (__FILE__, __LINE__, "virtual memory exhausted.");
}

/* The maintenance settings of one kind of problem.  */

static void
add_problem_setting_prefixes (problem_policy *policy,
			      cmd_list_element **set_list,
			      cmd_list_element **show_list)
{
  std::string set_doc
    = string_printf ("Configure what KIV does when %s is detected.",
		     policy->name);
  std::string show_doc
    = string_printf ("Show what KIV does when %s is detected.",
		     policy->name);
  cmd_list_element *set_prefix
    = add_basic_prefix_cmd (policy->name, class_maintenance,
			    xstrdup (set_doc.c_str ()), set_list, 0,
			    &maintenance_set_cmdlist);
  set_prefix->doc_owned = 1;
  cmd_list_element *show_prefix
    = add_show_prefix_cmd (policy->name, class_maintenance,
			   xstrdup (show_doc.c_str ()), show_list, 0,
			   &maintenance_show_cmdlist);
  show_prefix->doc_owned = 1;
}

static void
register_problem_settings (problem_policy *policy)
{
  cmd_list_element **set_list = &policy->set_list;
  cmd_list_element **show_list = &policy->show_list;
  add_problem_setting_prefixes (policy, set_list, show_list);

  /* The setting makes its own copies of the documentation.  */
  std::string docs[2];
  auto doc = [&] (int which, const char *fmt)
    {
      docs[which] = string_printf (fmt, policy->name);
      return docs[which].c_str ();
    };

  if (policy->quit_settable)
    add_setshow_enum_cmd ("quit", class_maintenance, problem_modes,
			  &policy->quit_mode,
			  doc (0, "Set whether KIV should quit when an %s is "
			          "detected."),
			  doc (1, "Show whether KIV will quit when an %s is "
			          "detected."),
			  nullptr, nullptr, nullptr, set_list, show_list);

  if (policy->core_settable)
    add_setshow_enum_cmd ("corefile", class_maintenance, problem_modes,
			  &policy->core_mode,
			  doc (0, "Set whether KIV should create a core file "
			          "of KIV when %s is detected."),
			  doc (1, "Show whether KIV will create a core file "
			          "of KIV when %s is detected."),
			  nullptr, nullptr, nullptr, set_list, show_list);

  if (policy->backtrace_settable)
    add_setshow_boolean_cmd ("backtrace", class_maintenance,
			     &policy->backtrace_on,
			     doc (0, "Set whether KIV should print a "
				     "backtrace of KIV when %s is detected."),
			     doc (1, "Show whether KIV will print a "
				     "backtrace of KIV when %s is detected."),
			     nullptr, nullptr,
			     nullptr, set_list, show_list);
}

/* "set print sevenbit-strings" and "set debug timestamp".  */

bool sevenbit_strings = false;
bool debug_timestamp = false;

static void
show_sevenbit_strings (ui_file *file, int, cmd_list_element *,
		       const char *value)
{
  kiv_printf (file, "Printing of 8-bit characters in strings as \\nnn "
	      "is %s.\n", value);
}

static void
show_debug_timestamp (ui_file *file, int, cmd_list_element *,
		      const char *value)
{
  kiv_printf (file, "Timestamping debugging messages is %s.\n", value);
}

void _initialize_utils ();
void
_initialize_utils ()
{
  register_problem_settings (&internal_error_policy);
  register_problem_settings (&internal_warning_policy);
  register_problem_settings (&demangler_warning_policy);

  add_setshow_boolean_cmd ("sevenbit-strings", class_support,
			   &sevenbit_strings,
			   "Set printing of 8-bit characters in strings as "
			   "\\nnn.",
			   "Show printing of 8-bit characters in strings as "
			   "\\nnn.",
			   nullptr, nullptr, show_sevenbit_strings,
			   &setprintlist, &showprintlist);

  add_setshow_boolean_cmd ("timestamp", class_maintenance, &debug_timestamp,
			   "Set timestamping of debugging messages.",
			   "Show timestamping of debugging messages.",
			   "When set, debugging messages will be marked with "
			   "seconds and microseconds.",
			   nullptr, show_debug_timestamp,
			   &setdebuglist, &showdebuglist);
}
