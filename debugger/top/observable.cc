/* The debugger's notifications and the "set debug observer" setting.  */

#include "debugger/top/observable.h"

#include "kivsupport/common-debug.h"
#include "kivsupport/common-utils.h"
#include "debugger/cli/command.h"
#include "debugger/top/utils.h"

namespace kiv {
namespace observers {

bool observer_debug;

namespace detail {

void
observer_debug_attach (const char *observer, const char *name)
{
  debug_prefixed_printf ("observer", "attach",
			 "Attaching observable %s to observer %s",
			 observer, name);
}

void
observer_debug_detach (const char *observer, const char *name)
{
  debug_prefixed_printf ("observer", "detach",
			 "Detaching observable %s from observer %s",
			 observer, name);
}

/* The start and end lines of a debug block, and its indentation.  */

static void
debug_block_start (const char *text)
{
  debug_prefixed_printf ("observer", "notify", "start: %s", text);
  debug_print_depth++;
}

static void
debug_block_end (const char *text)
{
  kiv_assert (debug_print_depth > 0);
  debug_print_depth--;
  debug_prefixed_printf ("observer", "notify", "end: %s", text);
}

void
observer_debug_notify_start (const char *name)
{
  debug_block_start (string_printf ("observable %s notify() called",
				    name).c_str ());
}

void
observer_debug_notify_end (const char *name)
{
  debug_block_end (string_printf ("observable %s notify() called",
				  name).c_str ());
}

void
observer_debug_call_start (const char *observer, const char *name)
{
  debug_block_start (string_printf ("calling observer %s of observable %s",
				    observer, name).c_str ());
}

void
observer_debug_call_end (const char *observer, const char *name)
{
  debug_block_end (string_printf ("calling observer %s of observable %s",
				  observer, name).c_str ());
}

} /* namespace detail */

#define DEFINE_OBSERVABLE(name) decltype (name) name (# name)

DEFINE_OBSERVABLE (normal_stop);
DEFINE_OBSERVABLE (signal_received);
DEFINE_OBSERVABLE (target_changed);
DEFINE_OBSERVABLE (executable_changed);
DEFINE_OBSERVABLE (inferior_created);
DEFINE_OBSERVABLE (inferior_execd);
DEFINE_OBSERVABLE (inferior_forked);
DEFINE_OBSERVABLE (solib_loaded);
DEFINE_OBSERVABLE (solib_unloaded);
DEFINE_OBSERVABLE (new_objfile);
DEFINE_OBSERVABLE (all_objfiles_removed);
DEFINE_OBSERVABLE (free_objfile);
DEFINE_OBSERVABLE (new_thread);
DEFINE_OBSERVABLE (thread_exit);
DEFINE_OBSERVABLE (thread_deleted);
DEFINE_OBSERVABLE (thread_stop_requested);
DEFINE_OBSERVABLE (target_resumed);
DEFINE_OBSERVABLE (about_to_proceed);
DEFINE_OBSERVABLE (breakpoint_created);
DEFINE_OBSERVABLE (breakpoint_deleted);
DEFINE_OBSERVABLE (breakpoint_modified);
DEFINE_OBSERVABLE (new_architecture);
DEFINE_OBSERVABLE (thread_ptid_changed);
DEFINE_OBSERVABLE (inferior_added);
DEFINE_OBSERVABLE (inferior_appeared);
DEFINE_OBSERVABLE (inferior_pre_detach);
DEFINE_OBSERVABLE (inferior_exit);
DEFINE_OBSERVABLE (inferior_removed);
DEFINE_OBSERVABLE (inferior_cloned);
DEFINE_OBSERVABLE (memory_changed);
DEFINE_OBSERVABLE (before_prompt);
DEFINE_OBSERVABLE (kiv_datadir_changed);
DEFINE_OBSERVABLE (inferior_call_pre);
DEFINE_OBSERVABLE (inferior_call_post);
DEFINE_OBSERVABLE (register_changed);
DEFINE_OBSERVABLE (user_selected_context_changed);
DEFINE_OBSERVABLE (styling_changed);
DEFINE_OBSERVABLE (current_source_symtab_and_line_changed);
DEFINE_OBSERVABLE (kiv_exiting);
DEFINE_OBSERVABLE (connection_removed);
DEFINE_OBSERVABLE (target_pre_wait);
DEFINE_OBSERVABLE (target_post_wait);
DEFINE_OBSERVABLE (new_program_space);
DEFINE_OBSERVABLE (free_program_space);

} /* namespace observers */
} /* namespace kiv */

static void
show_observer_debug (ui_file *file, int, cmd_list_element *,
		     const char *value)
{
  kiv_printf (file, "Observer debugging is %s.\n", value);
}

void _initialize_observer ();
void
_initialize_observer ()
{
  add_setshow_boolean_cmd ("observer", class_internals,
			   &kiv::observers::observer_debug,
			   "Set observer debugging.",
			   "Show observer debugging.",
			   "When non-zero, observer debugging is enabled.",
			   nullptr, show_observer_debug,
			   &setdebuglist, &showdebuglist);
}
