/* Stand-ins for subsystems this build does not have yet.  */

#include "debugger/top/standins.h"

#include <cerrno>
#include <sys/stat.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/top.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "mirt/error.h"
#include "mirt/format.h"

static std::string inferior_args;
static std::string inferior_tty;

/* Fails like the loader will for a missing file; otherwise says that the
   file cannot be read yet.  */
static void
cannot_load_yet (const char *filename, const char *what)
{
  struct stat st;
  if (stat (filename, &st) != 0)
    perror_with_name (filename);
  error ("Cannot read %s \"%s\": loading programs is not supported yet.",
	 what, filename);
}

/* Only the symbols of a program are read for now: the file must be an
   object file, but it does not become a target.  */
void
exec_file_attach (const char *filename, int from_tty)
{
  if (filename == nullptr)
    return;
  kiv_mirt_ref_ptr abfd = symfile_mirt_open (filename);
  if (!mirt_check_format (abfd.get (), mirt_object))
    error ("\"%s\": not in executable format: %s", filename,
	   mirt_errmsg (mirt_get_error ()));

  /* The program's architecture and OS ABI become the current ones.  */
  set_kivarch_from_file (abfd.get ());
}

void
core_file_command (const char *filename, int from_tty)
{
  if (filename == nullptr)
    error ("No core file now.");
  cannot_load_yet (filename, "the core file");
}

void
attach_command (const char *args, int from_tty)
{
  error ("Cannot attach to process %s: attaching is not supported yet.",
	 args != nullptr ? args : "");
}

void
set_inferior_args (const std::string &args)
{
  inferior_args = args;
}

void
set_inferior_tty (const char *tty)
{
  inferior_tty = tty != nullptr ? tty : "";
}

bool
have_live_inferiors ()
{
  return false;
}

/* Commands of the subsystems above, so that a user who types them learns
   why nothing happens.  */

static void
exec_file_command (const char *arg, int from_tty)
{
  if (arg == nullptr)
    error ("No executable file now.");
  cannot_load_yet (arg, "the executable");
}

/* "file": the symbols of the program; it cannot be run yet.  */
static void
file_command (const char *arg, int from_tty)
{
  if (arg == nullptr)
    error ("No executable file now.");
  exec_file_attach (arg, from_tty);
  execute_command (string_printf ("symbol-file %s", arg).c_str (),
		   from_tty);
}

static void
run_command (const char *arg, int from_tty)
{
  if (current_program_space->symfile_object_file != nullptr)
    error ("Cannot run \"%s\": running programs is not supported yet.",
	   objfile_name (current_program_space->symfile_object_file));
  error ("No executable file specified.\n"
	 "Use the \"file\" or \"exec-file\" command.");
}

static void
no_program_command (const char *arg, int from_tty)
{
  error ("No symbol table is loaded.  Use the \"file\" command.");
}

void _initialize_standins ();
void
_initialize_standins ()
{
  add_com ("file", class_files, file_command,
	   "Use FILE as program to be debugged.");
  add_com ("exec-file", class_files, exec_file_command,
	   "Use FILE as program for getting contents of pure memory.");
  add_com ("core-file", class_files, core_file_command,
	   "Use FILE as core dump for examining memory and registers.");
  add_com ("attach", class_run, attach_command,
	   "Attach to a process or file outside of KIV.");
  cmd_list_element *run = add_com ("run", class_run, run_command,
				   "Start debugged program.");
  add_com_alias ("r", run, class_run, 1);
  cmd_list_element *brk = add_com ("break", class_breakpoints,
				   no_program_command,
				   "Set breakpoint at specified location.");
  add_com_alias ("b", brk, class_run, 1);
}
