/* The target layer's commands and settings: "info target", "monitor",
   "maintenance print target-stack", target debugging, read-only
   sections, the permissions and the asynchronous and non-stop
   switches.  */

#include "debugger/target/target.h"

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/top/main.h"
#include "debugger/top/standins.h"
#include "debugger/top/utils.h"

unsigned int target_debug_level = 0;
bool trust_readonly = false;
bool target_async_permitted = true;
enum auto_boolean target_non_stop_enabled = AUTO_BOOLEAN_AUTO;
bool auto_connect_native_target = true;

/* The permissions in force.  */
bool may_write_registers = true;
bool may_write_memory = true;
bool may_insert_breakpoints = true;
bool may_insert_tracepoints = true;
bool may_insert_fast_tracepoints = true;
bool may_stop = true;

/* The values the "may-" settings write.  */
static bool may_write_registers_1 = true;
static bool may_write_memory_1 = true;
static bool may_insert_breakpoints_1 = true;
static bool may_insert_tracepoints_1 = true;
static bool may_insert_fast_tracepoints_1 = true;
static bool may_stop_1 = true;

/* Observer mode is recomputed by run control when the permissions
   change; it installs this hook.  */
void (*update_observer_mode_hook) ();

static void
update_observer_mode ()
{
  if (update_observer_mode_hook != nullptr)
    update_observer_mode_hook ();
}

void
update_target_permissions ()
{
  may_write_registers_1 = may_write_registers;
  may_write_memory_1 = may_write_memory;
  may_insert_breakpoints_1 = may_insert_breakpoints;
  may_insert_tracepoints_1 = may_insert_tracepoints;
  may_insert_fast_tracepoints_1 = may_insert_fast_tracepoints;
  may_stop_1 = may_stop;
}

static void
set_target_permissions (const char *args, int from_tty, cmd_list_element *c)
{
  if (target_has_execution ())
    {
      update_target_permissions ();
      error ("Cannot change this setting while the inferior is running.");
    }

  may_insert_breakpoints = may_insert_breakpoints_1;
  may_insert_tracepoints = may_insert_tracepoints_1;
  may_insert_fast_tracepoints = may_insert_fast_tracepoints_1;
  may_stop = may_stop_1;
  update_observer_mode ();
}

static void
set_write_permissions (const char *args, int from_tty, cmd_list_element *c)
{
  /* These two may change while the program runs.  */
  may_write_registers = may_write_registers_1;
  may_write_memory = may_write_memory_1;
  update_observer_mode ();
}

static void
set_target_debug (const char *args, int from_tty, cmd_list_element *c)
{
  if (target_debug_level != 0)
    current_inferior ()->push_target (get_debug_target ());
  else
    current_inferior ()->unpush_target (get_debug_target ());
}

static void
show_target_debug (ui_file *file, int from_tty, cmd_list_element *c,
		   const char *value)
{
  kiv_printf (file, "Target debugging is %s.\n", value);
}

static void
show_trust_readonly (ui_file *file, int from_tty, cmd_list_element *c,
		     const char *value)
{
  kiv_printf (file, "Mode for reading from readonly sections is %s.\n",
	      value);
}


static void
set_maint_target_async (bool permitted)
{
  if (have_live_inferiors ())
    error ("Cannot change this setting while the inferior is running.");
  target_async_permitted = permitted;
}

static bool
get_maint_target_async ()
{
  return target_async_permitted;
}

static void
show_maint_target_async (ui_file *file, int from_tty, cmd_list_element *c,
			 const char *value)
{
  kiv_printf (file, "Controlling the inferior in asynchronous mode is %s.\n",
	      value);
}

static void
set_maint_target_non_stop (auto_boolean enabled)
{
  if (have_live_inferiors ())
    error ("Cannot change this setting while the inferior is running.");
  target_non_stop_enabled = enabled;
}

static auto_boolean
get_maint_target_non_stop ()
{
  return target_non_stop_enabled;
}

static void
show_maint_target_non_stop (ui_file *file, int from_tty,
			    cmd_list_element *c, const char *value)
{
  if (target_non_stop_enabled == AUTO_BOOLEAN_AUTO)
    kiv_printf (file,
		"Whether the target is always in non-stop mode is %s"
		" (currently %s).\n",
		value,
		current_inferior ()->top_target ()->always_non_stop_p ()
		? "on" : "off");
  else
    kiv_printf (file, "Whether the target is always in non-stop mode is %s.\n",
		value);
}

static void
show_auto_connect_native_target (ui_file *file, int from_tty,
				 cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "Whether KIV may automatically connect to the "
	      "native target is %s.\n",
	      value);
}

static void
info_target_command (const char *args, int from_tty)
{
  bool has_all_mem = false;

  if (current_program_space != nullptr
      && current_program_space->symfile_object_file != nullptr)
    kiv_printf ("Symbols from \"%s\".\n",
		objfile_name (current_program_space->symfile_object_file));

  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    {
      if (!t->has_memory ())
	continue;

      if (t->stratum () <= dummy_stratum)
	continue;

      if (has_all_mem)
	kiv_printf ("\tWhile running this, "
		    "KIV does not access memory from...\n");
      kiv_printf ("%s:\n", t->longname ());
      t->files_info ();
      has_all_mem = t->has_all_memory ();
    }
}

static void
monitor_command (const char *cmd, int from_tty)
{
  target_rcmd (cmd, kiv_stdtarg);
}

static void
maintenance_print_target_stack (const char *cmd, int from_tty)
{
  kiv_printf ("The current target stack is:\n");

  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    {
      if (t->stratum () == debug_stratum)
	continue;
      kiv_printf ("  - %s (%s)\n", t->shortname (), t->longname ());
    }
}

void _initialize_target_cmds ();
void
_initialize_target_cmds ()
{
  /* The logging target lives for the whole run.  */
  get_debug_target ();

  add_info ("target", info_target_command, "\
Names of targets and files being debugged.\n\
Shows the entire stack of targets currently in use (including the exec-file,\n\
core-file, and process, if any), as well as the symbol file name.");
  add_info ("files", info_target_command, "\
Names of targets and files being debugged.\n\
Shows the entire stack of targets currently in use (including the exec-file,\n\
core-file, and process, if any), as well as the symbol file name.");

  add_setshow_zuinteger_cmd ("target", class_maintenance, &target_debug_level,
			     "Set target debugging.",
			     "Show target debugging.", "\
When non-zero, target debugging is enabled.  Higher numbers are more\n\
verbose.",
			     set_target_debug,
			     show_target_debug,
			     &setdebuglist, &showdebuglist);

  add_setshow_boolean_cmd ("trust-readonly-sections", class_support,
			   &trust_readonly, "\
Set mode for reading from readonly sections.", "\
Show mode for reading from readonly sections.", "\
When this mode is on, memory reads from readonly sections (such as .text)\n\
will be read from the object file instead of from the target.  This will\n\
result in significant performance improvement for remote targets.",
			   nullptr,
			   show_trust_readonly,
			   &setlist, &showlist);

  add_com ("monitor", class_obscure, monitor_command,
	   "Send a command to the remote monitor (remote targets only).");

  add_cmd ("target-stack", class_maintenance, maintenance_print_target_stack,
	   "Print the name of each layer of the internal target stack.",
	   &maintenanceprintlist);

  add_setshow_boolean_cmd ("target-async", no_class, "\
Set whether kiv controls the inferior in asynchronous mode.", "\
Show whether kiv controls the inferior in asynchronous mode.", "\
Tells kiv whether to control the inferior in asynchronous mode.",
			   set_maint_target_async,
			   get_maint_target_async,
			   show_maint_target_async,
			   &maintenance_set_cmdlist,
			   &maintenance_show_cmdlist);

  add_setshow_auto_boolean_cmd ("target-non-stop", no_class, "\
Set whether kiv always controls the inferior in non-stop mode.", "\
Show whether kiv always controls the inferior in non-stop mode.", "\
Tells kiv whether to control the inferior in non-stop mode.",
				set_maint_target_non_stop,
				get_maint_target_non_stop,
				show_maint_target_non_stop,
				&maintenance_set_cmdlist,
				&maintenance_show_cmdlist);

  add_setshow_boolean_cmd ("may-write-registers", class_support,
			   &may_write_registers_1, "\
Set permission to write into registers.", "\
Show permission to write into registers.", "\
When this permission is on, KIV may write into the target's registers.\n\
Otherwise, any sort of write attempt will result in an error.",
			   set_write_permissions, nullptr,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("may-write-memory", class_support,
			   &may_write_memory_1, "\
Set permission to write into target memory.", "\
Show permission to write into target memory.", "\
When this permission is on, KIV may write into the target's memory.\n\
Otherwise, any sort of write attempt will result in an error.",
			   set_write_permissions, nullptr,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("may-insert-breakpoints", class_support,
			   &may_insert_breakpoints_1, "\
Set permission to insert breakpoints in the target.", "\
Show permission to insert breakpoints in the target.", "\
When this permission is on, KIV may insert breakpoints in the program.\n\
Otherwise, any sort of insertion attempt will result in an error.",
			   set_target_permissions, nullptr,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("may-insert-tracepoints", class_support,
			   &may_insert_tracepoints_1, "\
Set permission to insert tracepoints in the target.", "\
Show permission to insert tracepoints in the target.", "\
When this permission is on, KIV may insert tracepoints in the program.\n\
Otherwise, any sort of insertion attempt will result in an error.",
			   set_target_permissions, nullptr,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("may-insert-fast-tracepoints", class_support,
			   &may_insert_fast_tracepoints_1, "\
Set permission to insert fast tracepoints in the target.", "\
Show permission to insert fast tracepoints in the target.", "\
When this permission is on, KIV may insert fast tracepoints.\n\
Otherwise, any sort of insertion attempt will result in an error.",
			   set_target_permissions, nullptr,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("may-interrupt", class_support,
			   &may_stop_1, "\
Set permission to interrupt or signal the target.", "\
Show permission to interrupt or signal the target.", "\
When this permission is on, KIV may interrupt/stop the target's execution.\n\
Otherwise, any attempt to interrupt or stop will be ignored.",
			   set_target_permissions, nullptr,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("auto-connect-native-target", class_support,
			   &auto_connect_native_target, "\
Set whether KIV may automatically connect to the native target.", "\
Show whether KIV may automatically connect to the native target.", "\
When on, and KIV is not connected to a target yet, KIV\n\
attempts \"run\" and other commands with the native target.",
			   nullptr, show_auto_connect_native_target,
			   &setlist, &showlist);
}
