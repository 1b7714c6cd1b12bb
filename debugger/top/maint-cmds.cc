/* Maintenance commands that look at the debugger's own state.  */

#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

/* "maintenance print architecture [FILE]": dump every field of the
   current architecture vector.  */

static void
maintenance_print_architecture (const char *args, int from_tty)
{
  struct kivarch *kivarch = get_current_arch ();
  if (kivarch == nullptr)
    error ("No architecture is selected.");

  if (args == nullptr)
    kivarch_dump (kivarch, kiv_stdout);
  else
    {
      stdio_file file;
      if (!file.open (args, "w"))
	perror_with_name ("maintenance print architecture");
      kivarch_dump (kivarch, &file);
    }
}

void _initialize_maint_cmds ();
void
_initialize_maint_cmds ()
{
  add_cmd ("architecture", class_maintenance, maintenance_print_architecture,
	   "Print the internal architecture configuration.\n"
	   "Takes an optional file parameter.",
	   &maintenanceprintlist);
}
