/* The shared main routine: options, the start-up sequence and the command
   loop.  */

#include "debugger/top/main.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "debugger/cli/cli-out.h"
#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/event-top.h"
#include "debugger/cli/history.h"
#include "debugger/top/init-files.h"
#include "debugger/top/interps.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/output/pager.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/standins.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/event-loop.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/signals-state-save-restore.h"
#include "libtorv/getopt.h"
#include "libtorv/safe-ctype.h"

std::string interpreter_p;
int batch_flag;
int batch_silent;
int return_child_result;
int return_child_result_value = -1;
int inhibit_kivinit;
bool write_files;
int readnow_symbol_files;
int readnever_symbol_files;
std::string current_directory;
const char *kiv_program_name = "kiv";
int baud_rate = -1;

/* The result of the last caught start-up step: 1 success, 0 failure.  */

/* Load the symbols of the program named on the command line.  */

static void
symbol_file_add_main_adapter (const char *arg, int from_tty)
{
  symfile_add_flags add_flags = 0;
  if (from_tty)
    add_flags |= SYMFILE_VERBOSE;
  symbol_file_add_main (arg, add_flags);
}
static int last_step_result = 1;

enum cmdline_item_kind
{
  startup_file,
  startup_command,
  init_file,
  init_command,
  early_init_file,
  early_init_command,
};

struct cmdline_item
{
  cmdline_item_kind kind;
  std::string string;
};

static std::vector<cmdline_item> cmdline_items;

/* Runs FUNC (ARG, FROM_TTY), printing an error it throws instead of
   letting it end the start-up.  Returns 1 on success, 0 on failure, and
   remembers which in LAST_STEP_RESULT.  */
static int
run_startup_step (void (*func) (const char *, int), const char *arg,
		  int from_tty)
{
  try
    {
      int was_sync = current_ui->prompt_state == prompt_blocked;
      func (arg, from_tty);
      maybe_wait_sync_command_done (was_sync);
      last_step_result = 1;
      return 1;
    }
  catch (const kiv_exception_forced_quit &ex)
    {
      quit_force (nullptr, 0);
    }
  catch (const kiv_exception &ex)
    {
      exception_print (kiv_stderr, ex);
      /* A step that disabled input and then failed must not leave the
	 prompt dead.  */
      async_enable_stdin ();
    }
  last_step_result = 0;
  return 0;
}

/* The executed command of a -ex item.  */
static void
execute_cmdargs_command (const char *cmd, int from_tty)
{
  execute_command (cmd, from_tty);
}

static void
source_script_step (const char *file, int from_tty)
{
  source_script (file, from_tty);
}

/* Runs the collected items of kinds FILE_KIND and CMD_KIND, in order.  */
static void
run_cmdline_items (cmdline_item_kind file_kind, cmdline_item_kind cmd_kind)
{
  for (const cmdline_item &item : cmdline_items)
    {
      if (item.kind == file_kind)
	run_startup_step (source_script_step, item.string.c_str (),
			  !batch_flag);
      else if (item.kind == cmd_kind)
	run_startup_step (execute_cmdargs_command, item.string.c_str (),
			  !batch_flag);
    }
}

void
print_usage_help (ui_file *stream)
{
  stream->puts ("\
This is the ZERU debugger.  Usage:\n\n\
    kiv [options] [executable-file [core-file or process-id]]\n\
    kiv [options] --args executable-file [inferior-arguments ...]\n\n\
");
  stream->puts ("\
Selection of debuggee and its files:\n\n\
  --args             Arguments after executable-file are passed to inferior.\n\
  --core=COREFILE    Analyze the core dump COREFILE.\n\
  --exec=EXECFILE    Use EXECFILE as the executable.\n\
  --pid=PID          Attach to running process PID.\n\
  --directory=DIR    Search for source files in DIR.\n\
  --se=FILE          Use FILE as symbol file and executable file.\n\
  --symbols=SYMFILE  Read symbols from SYMFILE.\n\
  --readnow          Fully read symbol files on first access.\n\
  --readnever        Do not read symbol files.\n\
  --write            Set writing into executable and core files.\n\n\
");
  stream->puts ("\
Initial commands and command files:\n\n\
  --command=FILE, -x Execute KIV commands from FILE.\n\
  --init-command=FILE, -ix\n\
\t\t     Like -x but execute commands before loading inferior.\n\
  --eval-command=COMMAND, -ex\n\
\t\t     Execute a single KIV command.\n\
\t\t     May be used multiple times and in conjunction\n\
\t\t     with --command.\n\
  --init-eval-command=COMMAND, -iex\n\
\t\t     Like -ex but before loading inferior.\n\
  --nh               Do not read ~/.kivinit.\n\
  --nx               Do not read any .kivinit files in any directory.\n\n\
");
  stream->puts ("\
Output and user interface control:\n\n\
  --fullname         Output information used by vorpel-KIV interface.\n\
  --interpreter=INTERP\n\
\t\t     Select a specific interpreter / user interface.\n\
  --tty=TTY          Use TTY for input/output by the program being debugged.\n\
  -w                 Use the GUI interface.\n\
  --nw               Do not use the GUI interface.\n\
");
  stream->puts ("\
  --tui              Use a terminal user interface.\n\
");
  stream->puts ("\
  -q, --quiet, --silent\n\
\t\t     Do not print version number on startup.\n\n\
");
  stream->puts ("\
Operating modes:\n\n\
  --batch            Exit after processing options.\n\
  --batch-silent     Like --batch, but suppress all kiv stdout output.\n\
  --return-child-result\n\
\t\t     KIV exit code will be the child's exit code.\n\
  --configuration    Print details about KIV configuration and then exit.\n\
  --help             Print this message and then exit.\n\
  --version          Print version information and then exit.\n\n\
Remote debugging options:\n\n\
  -b BAUDRATE        Set serial port baud rate used for remote debugging.\n\
  -l TIMEOUT         Set timeout in seconds for remote debugging.\n\n\
Other options:\n\n\
  --cd=DIR           Change current directory to DIR.\n\
  --data-directory=DIR, -D\n\
\t\t     Set KIV's data-directory to DIR.\n\
");

  stream->puts ("\n\
At startup, KIV reads the following early init files and executes their\n\
commands:\n\
");
  const std::string &early = find_early_init_file ();
  if (!early.empty ())
    stream->printf ("   * user-specific early init file: %s\n",
		    early.c_str ());
  else
    stream->puts ("   None found.\n");

  std::vector<std::string> system_files;
  std::string home_file, local_file;
  find_init_files (&system_files, &home_file, &local_file);
  stream->puts ("\n\
At startup, KIV reads the following init files and executes their commands:\n\
");
  if (!system_files.empty ())
    {
      std::string joined;
      for (const std::string &f : system_files)
	{
	  if (!joined.empty ())
	    joined += ", ";
	  joined += f;
	}
      stream->printf ("   * system-wide init files: %s\n", joined.c_str ());
    }
  if (!home_file.empty ())
    stream->printf ("   * user-specific init file: %s\n",
		    home_file.c_str ());
  if (!local_file.empty ())
    stream->printf ("   * local init file (see also 'set auto-load "
		    "local-kivinit'): ./%s\n", local_file.c_str ());
  if (system_files.empty () && home_file.empty () && local_file.empty ())
    stream->puts ("   None found.\n");

  stream->puts ("\n\
For more information, type \"help\" from within KIV, or consult the\n\
KIV manual (available as on-line info or a printed manual).\n\
");
  if (stream == kiv_stdout)
    {
      stream->printf ("\nReport bugs to %ps.\n",
		      styled_string (file_name_style.style (),
				     KIV_BUG_REPORT_ADDRESS));
      stream->puts ("You can ask KIV-related questions on the project's "
		    "issue tracker.\n");
    }
}

/* Reads an integer whose base follows its prefix, as strtol does; WHAT
   names the value in the warning when no digit was read.  */
static bool
parse_numeric_option (const char *text, int *result, const char *warning_fmt)
{
  char *end;
  long v = strtol (text, &end, 0);
  if (v == 0 && end == text)
    {
      warning (warning_fmt, text);
      return false;
    }
  *result = (int) v;
  return true;
}

/* Temporarily installs an alternate signal stack for the start-up, so
   that a stack overflow while starting is still reported.  */
class scoped_startup_sigaltstack
{
public:
  scoped_startup_sigaltstack ()
  {
    m_stack.reset (new char[stack_size]);
    stack_t stack;
    stack.ss_sp = m_stack.get ();
    stack.ss_size = stack_size;
    stack.ss_flags = 0;
    if (sigaltstack (&stack, &m_old) != 0)
      m_stack.reset ();
  }

  ~scoped_startup_sigaltstack ()
  {
    if (m_stack != nullptr)
      sigaltstack (&m_old, nullptr);
  }

  scoped_startup_sigaltstack (const scoped_startup_sigaltstack &) = delete;
  scoped_startup_sigaltstack &operator= (const scoped_startup_sigaltstack &)
    = delete;

private:
  static constexpr size_t stack_size = 0x8800;
  std::unique_ptr<char[]> m_stack;
  stack_t m_old;
};

/* What the command line asked for, as the start-up sequence uses it.
   The flags are static: the option table stores into them.  */
static int quiet = 0;
static int set_args = 0;
static int inhibit_home_kivinit = 0;
static int print_help = 0;
static int print_version = 0;
static int print_configuration = 0;

struct startup_options
{
  std::string execarg, symarg, corearg, pidarg, ttyarg, cdarg;
  bool have_execarg = false, have_symarg = false, have_corearg = false;
  bool have_pidarg = false, have_ttyarg = false, have_cdarg = false;
  std::vector<std::string> dirargs;
  /* The second positional argument: a core file or a process id.  */
  std::string core_or_pid;
  bool write_files = false;
};

/* The option table.  */

enum
{
  OPT_SE = 10,
  OPT_CD,
  OPT_ANNOTATE,
  OPT_STATISTICS,
  OPT_TUI,
  OPT_NOWINDOWS,
  OPT_WINDOWS,
  OPT_IX,
  OPT_IEX,
  OPT_EIX,
  OPT_EIEX,
  OPT_READNOW,
  OPT_READNEVER
};

static const torv::option startup_long_options[] =
{
  {"tui", torv::arg_none, nullptr, OPT_TUI},
  {"readnow", torv::arg_none, nullptr, OPT_READNOW},
  {"readnever", torv::arg_none, nullptr, OPT_READNEVER},
  {"r", torv::arg_none, nullptr, OPT_READNOW},
  {"quiet", torv::arg_none, &quiet, 1},
  {"q", torv::arg_none, &quiet, 1},
  {"silent", torv::arg_none, &quiet, 1},
  {"nh", torv::arg_none, &inhibit_home_kivinit, 1},
  {"nx", torv::arg_none, &inhibit_kivinit, 1},
  {"n", torv::arg_none, &inhibit_kivinit, 1},
  {"batch-silent", torv::arg_none, nullptr, 'B'},
  {"batch", torv::arg_none, &batch_flag, 1},
  {"fullname", torv::arg_none, nullptr, 'f'},
  {"f", torv::arg_none, nullptr, 'f'},
  {"annotate", torv::arg_required, nullptr, OPT_ANNOTATE},
  {"help", torv::arg_none, &print_help, 1},
  {"se", torv::arg_required, nullptr, OPT_SE},
  {"symbols", torv::arg_required, nullptr, 's'},
  {"s", torv::arg_required, nullptr, 's'},
  {"exec", torv::arg_required, nullptr, 'e'},
  {"e", torv::arg_required, nullptr, 'e'},
  {"core", torv::arg_required, nullptr, 'c'},
  {"c", torv::arg_required, nullptr, 'c'},
  {"pid", torv::arg_required, nullptr, 'p'},
  {"p", torv::arg_required, nullptr, 'p'},
  {"command", torv::arg_required, nullptr, 'x'},
  {"eval-command", torv::arg_required, nullptr, 'X'},
  {"version", torv::arg_none, &print_version, 1},
  {"configuration", torv::arg_none, &print_configuration, 1},
  {"x", torv::arg_required, nullptr, 'x'},
  {"ex", torv::arg_required, nullptr, 'X'},
  {"init-command", torv::arg_required, nullptr, OPT_IX},
  {"init-eval-command", torv::arg_required, nullptr, OPT_IEX},
  {"ix", torv::arg_required, nullptr, OPT_IX},
  {"iex", torv::arg_required, nullptr, OPT_IEX},
  {"early-init-command", torv::arg_required, nullptr, OPT_EIX},
  {"early-init-eval-command", torv::arg_required, nullptr, OPT_EIEX},
  {"eix", torv::arg_required, nullptr, OPT_EIX},
  {"eiex", torv::arg_required, nullptr, OPT_EIEX},
  {"ui", torv::arg_required, nullptr, 'i'},
  {"interpreter", torv::arg_required, nullptr, 'i'},
  {"i", torv::arg_required, nullptr, 'i'},
  {"directory", torv::arg_required, nullptr, 'd'},
  {"d", torv::arg_required, nullptr, 'd'},
  {"data-directory", torv::arg_required, nullptr, 'D'},
  {"D", torv::arg_required, nullptr, 'D'},
  {"cd", torv::arg_required, nullptr, OPT_CD},
  {"tty", torv::arg_required, nullptr, 't'},
  {"baud", torv::arg_required, nullptr, 'b'},
  {"b", torv::arg_required, nullptr, 'b'},
  {"nw", torv::arg_none, nullptr, OPT_NOWINDOWS},
  {"nowindows", torv::arg_none, nullptr, OPT_NOWINDOWS},
  {"w", torv::arg_none, nullptr, OPT_WINDOWS},
  {"windows", torv::arg_none, nullptr, OPT_WINDOWS},
  {"statistics", torv::arg_none, nullptr, OPT_STATISTICS},
  {"write", torv::arg_none, nullptr, 'W'},
  {"args", torv::arg_none, &set_args, 1},
  {"l", torv::arg_required, nullptr, 'l'},
  {"return-child-result", torv::arg_none, &return_child_result, 1},
  {nullptr, 0, nullptr, 0}
};

/* Applies option C (a value of the table above) to O.  */
static void
apply_startup_option (int c, startup_options *o)
{
  switch (c)
    {
    case 0:
      /* A flag option: the parser stored its value.  */
      break;
    case OPT_SE:
      o->symarg = o->execarg = torv::optarg;
      o->have_symarg = o->have_execarg = true;
      break;
    case OPT_CD:
      o->cdarg = torv::optarg;
      o->have_cdarg = true;
      break;
    case OPT_ANNOTATE:
      annotation_level = atoi (torv::optarg);
      break;
    case OPT_STATISTICS:
      /* Per-command statistics come with the maintenance
	 commands.  */
      break;
    case OPT_TUI:
      interpreter_p = "tui";
      break;
    case OPT_NOWINDOWS:
      interpreter_p = INTERP_CONSOLE;
      break;
    case OPT_WINDOWS:
      break;
    case OPT_IX:
      cmdline_items.push_back ({init_file, torv::optarg});
      break;
    case OPT_IEX:
      cmdline_items.push_back ({init_command, torv::optarg});
      break;
    case OPT_EIX:
      cmdline_items.push_back ({early_init_file, torv::optarg});
      break;
    case OPT_EIEX:
      cmdline_items.push_back ({early_init_command, torv::optarg});
      break;
    case OPT_READNOW:
    case OPT_READNEVER:
      if ((c == OPT_READNOW && readnever_symbol_files)
	  || (c == OPT_READNEVER && readnow_symbol_files))
	error ("%s: '--readnow' and '--readnever' cannot be "
	       "specified simultaneously", kiv_program_name);
      if (c == OPT_READNOW)
	readnow_symbol_files = 1;
      else
	readnever_symbol_files = 1;
      break;
    case 'B':
      {
	/* The UI keeps ownership of its own stream.  */
	static null_file silent_stdout;
	batch_flag = batch_silent = 1;
	main_ui->m_kiv_stdout = &silent_stdout;
      }
      break;
    case 'f':
      annotation_level = 1;
      break;
    case 's':
      o->symarg = torv::optarg;
      o->have_symarg = true;
      break;
    case 'e':
      o->execarg = torv::optarg;
      o->have_execarg = true;
      break;
    case 'c':
      o->corearg = torv::optarg;
      o->have_corearg = true;
      break;
    case 'p':
      o->pidarg = torv::optarg;
      o->have_pidarg = true;
      break;
    case 'x':
      cmdline_items.push_back ({startup_file, torv::optarg});
      break;
    case 'X':
      cmdline_items.push_back ({startup_command, torv::optarg});
      break;
    case 'D':
      if (*torv::optarg == '\0')
	error ("%s: empty path for `--data-directory'",
	       kiv_program_name);
      set_kiv_data_directory (torv::optarg);
      kiv_datadir_provided = true;
      break;
    case 'i':
      interpreter_p = torv::optarg;
      break;
    case 'd':
      o->dirargs.push_back (torv::optarg);
      break;
    case 't':
      o->ttyarg = torv::optarg;
      o->have_ttyarg = true;
      break;
    case 'W':
      o->write_files = true;
      break;
    case 'b':
      parse_numeric_option (torv::optarg, &baud_rate,
			    "could not set baud rate to `%s'.");
      break;
    case 'l':
      parse_numeric_option (torv::optarg, &remote_timeout,
			    "could not set timeout limit to `%s'.");
      break;
    case '?':
    default:
      error ("Use `%s --help' for a complete list of options.",
	     kiv_program_name);
    }
}

/* Reads the options of ARGV into O, up to the first positional argument
   (or up to --args).  */
static void
parse_startup_options (int argc, char **argv, startup_options *o)
{
  while (true)
    {
      int option_index;
      int c = torv::getopt_long_only (argc, argv, "", startup_long_options,
				      &option_index);
      if (c == EOF || set_args)
	break;
      apply_startup_option (c, o);
    }

  write_files = o->write_files;
  if (batch_flag)
    {
      quiet = 1;
      cli_styling = false;
    }
}

/* The positional arguments: the executable, then a core file or a
   process id (or, with --args, the program's arguments).  */
static void
take_positional_arguments (int argc, char **argv, startup_options *o)
{
  if (set_args)
    {
      if (torv::optind >= argc)
	error ("%s: `--args' specified but no program specified",
	       kiv_program_name);
      o->symarg = o->execarg = argv[torv::optind];
      o->have_symarg = o->have_execarg = true;
      torv::optind++;
      std::string args;
      for (int i = torv::optind; i < argc; i++)
	{
	  if (!args.empty ())
	    args += " ";
	  args += argv[i];
	}
      set_inferior_args (args);
    }
  else
    {
      if (torv::optind < argc)
	{
	  o->symarg = o->execarg = argv[torv::optind];
	  o->have_symarg = o->have_execarg = true;
	  torv::optind++;
	}
      if (torv::optind < argc && !o->have_corearg && !o->have_pidarg)
	{
	  o->core_or_pid = argv[torv::optind];
	  torv::optind++;
	}
      if (torv::optind < argc)
	kiv_printf (kiv_stderr,
		    "Excess command line arguments ignored. (%s%s)\n",
		    argv[torv::optind],
		    torv::optind == argc - 1 ? "" : " ...");
    }
}

/* After the banner: the init files and -ix/-iex items, the directory
   switches, the program and its core file or process, and the -x/-ex
   items.  */
static void
run_startup_sequence (const startup_options &o,
		      const std::vector<std::string> &system_files,
		      const std::string &home_file)
{
  warning_pre_print = "\nwarning: ";

  if (!inhibit_kivinit)
    for (const std::string &f : system_files)
      run_startup_step (source_script_step, f.c_str (), 0);

  if (!home_file.empty () && !inhibit_kivinit && !inhibit_home_kivinit)
    run_startup_step (source_script_step, home_file.c_str (), 0);

  run_cmdline_items (init_file, init_command);

  if (o.have_cdarg)
    run_startup_step (cd_command, o.cdarg.c_str (), 0);

  for (const std::string &dir : o.dirargs)
    run_startup_step (directory_switch, dir.c_str (), 0);

  int from_tty = !batch_flag;
  if (o.have_execarg && o.have_symarg && o.execarg == o.symarg)
    {
      if (run_startup_step (exec_file_attach, o.execarg.c_str (), from_tty))
	run_startup_step (symbol_file_add_main_adapter, o.symarg.c_str (), from_tty);
    }
  else
    {
      if (o.have_execarg)
	run_startup_step (exec_file_attach, o.execarg.c_str (), from_tty);
      if (o.have_symarg)
	run_startup_step (symbol_file_add_main_adapter, o.symarg.c_str (), from_tty);
    }

  if (o.have_corearg && o.have_pidarg)
    error ("Can't attach to process and specify a core file "
	   "at the same time.");
  if (o.have_corearg)
    run_startup_step (core_file_command, o.corearg.c_str (), from_tty);
  else if (o.have_pidarg)
    run_startup_step (attach_command, o.pidarg.c_str (), from_tty);
  else if (!o.core_or_pid.empty ())
    {
      if (ISDIGIT (o.core_or_pid[0]))
	{
	  if (!run_startup_step (attach_command, o.core_or_pid.c_str (),
				 from_tty))
	    run_startup_step (core_file_command, o.core_or_pid.c_str (),
			      from_tty);
	}
      else
	run_startup_step (core_file_command, o.core_or_pid.c_str (),
			  from_tty);
    }

  if (o.have_ttyarg)
    set_inferior_tty (o.ttyarg.c_str ());

  warning_pre_print = "warning: ";

  /* The local init file would run here, once the auto-load safe path
     exists to allow it; until then it is not read.  */

  run_cmdline_items (startup_file, startup_command);
}

/* The start-up sequence.  */
static void
captured_main_1 (captured_main_args *context)
{
  int argc = context->argc;
  char **argv = context->argv;
  startup_options options;

  const char *no_color = getenv ("NO_COLOR");
  if (no_color != nullptr && *no_color != '\0')
    cli_styling = false;

  setlocale (LC_MESSAGES, "");
  setlocale (LC_CTYPE, "");

  notice_open_fds ();

  main_ui = new ui (stdin, stdout, stderr);
  current_ui = main_ui;
  kiv_stdtarg = kiv_stderr;

  /* A builder for what is printed before the interpreter exists.  */
  std::unique_ptr<ui_out> temp_uiout (new cli_ui_out (kiv_stdout));
  current_uiout = temp_uiout.get ();

  kiv_mirt_init ();
  kiv_program_name = xstrdup (argv[0]);
  static std::string first_warning_prefix;
  first_warning_prefix = string_printf ("%s: warning: ", kiv_program_name);
  warning_pre_print = first_warning_prefix.c_str ();

  {
    char *cwd = getcwd (nullptr, 0);
    if (cwd == nullptr)
      perror_warning_with_name ("error finding working directory");
    else
      {
	current_directory = cwd;
	free (cwd);
      }
  }

  init_kiv_directories ();

  interpreter_p = context->interpreter_p;

  parse_startup_options (argc, argv, &options);

  save_original_signals_state (quiet != 0);

  scoped_startup_sigaltstack altstack;

  kiv_init ();

  if (!inhibit_kivinit)
    {
      const std::string &early = find_early_init_file ();
      if (!early.empty () && !inhibit_home_kivinit)
	run_startup_step (source_script_step, early.c_str (), 0);
    }

  run_cmdline_items (early_init_file, early_init_command);

  if (!quiet)
    quiet = check_quiet_mode ();

  take_positional_arguments (argc, argv, &options);

  std::vector<std::string> system_files;
  std::string home_file, local_file;
  find_init_files (&system_files, &home_file, &local_file);

  if (print_version)
    {
      print_kiv_version (kiv_stdout, false);
      kiv_printf ("\n");
      exit (0);
    }
  if (print_help)
    {
      print_usage_help (kiv_stdout);
      exit (0);
    }
  if (print_configuration)
    {
      print_kiv_configuration (kiv_stdout);
      kiv_printf ("\n");
      exit (0);
    }

  set_top_level_interpreter (interpreter_p.c_str (), false);
  kiv_assert (current_uiout != temp_uiout.get ());
  temp_uiout.reset ();

  if (!quiet)
    {
      print_kiv_version (kiv_stdout, true);
      if (options.have_symarg)
	kiv_printf ("..");
      kiv_printf ("\n");
      kiv_flush (kiv_stdout);
    }

  run_startup_sequence (options, system_files, home_file);

  if (batch_flag)
    {
      int error_status = EXIT_FAILURE;
      int *exit_arg = last_step_result == 0 ? &error_status : nullptr;
      quit_force (exit_arg, 0);
    }

  init_history ();
}

/* One life of the command loop: serve events until a forced quit or
   until there is nothing left to wait for.  */
static void
drive_command_loop ()
{
  current_ui->async = true;
  if (current_ui->prompt_state != prompt_blocked)
    top_level_interpreter ()->pre_command_loop ();

  while (true)
    {
      int result;
      try
	{
	  result = kiv_do_one_event ();
	}
      catch (const kiv_exception_forced_quit &)
	{
	  throw;
	}
      catch (const kiv_exception &ex)
	{
	  exception_print (kiv_stderr, ex);
	  {
	    scoped_restore_current_ui restore;
	    for (ui *u : all_uis ())
	      {
		current_ui = u;
		async_enable_stdin ();
	      }
	  }
	  current_ui->prompt_state = prompt_needed;
	  top_level_interpreter ()->on_command_error ();
	  if (after_char_processing_hook != nullptr)
	    after_char_processing_hook ();
	  continue;
	}
      if (result < 0)
	break;
    }

  quit_command (nullptr, current_ui->instream == current_ui->stdin_stream);
}

int
kiv_main (captured_main_args *args)
{
  try
    {
      captured_main_1 (args);
    }
  catch (const kiv_exception &ex)
    {
      exception_print (kiv_stderr, ex);
      return 1;
    }

  while (true)
    {
      try
	{
	  drive_command_loop ();
	}
      catch (const kiv_exception_forced_quit &)
	{
	  quit_force (nullptr, 0);
	}
      catch (const kiv_exception &ex)
	{
	  exception_print (kiv_stderr, ex);
	}
    }
}
