/* The kernel-dump front end: finding the kernel and the crash dump, and
   the command line of the debugger that then runs.  */

#include "debugger/top/zorkiv-args.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "debugger/top/main.h"
#include "debugger/top/top.h"
#include "libtorv/getopt.h"

int zorkiv_quiet;

/* The program name for messages, as the platform's getprogname.  */
static const char *
progname ()
{
  extern char *program_invocation_short_name;
  return program_invocation_short_name;
}

/* "NAME: MESSAGE\n" on standard error; with ERRNUM also the system's
   text.  */
static void __attribute__ ((format (printf, 2, 3)))
front_end_message (int errnum, const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  fprintf (stderr, "%s: ", progname ());
  vfprintf (stderr, fmt, args);
  if (errnum != 0)
    fprintf (stderr, ": %s", strerror (errnum));
  fputc ('\n', stderr);
  va_end (args);
}

static void
usage ()
{
  fprintf (stderr,
	   "usage: %s [-afqvw] [-b rate] [-d crashdir] "
	   "[-c core | -n dumpnr | -r device]\n\t[kernel [core]]\n",
	   progname ());
}

static bool
is_regular_file (const std::string &path)
{
  struct stat st;
  return stat (path.c_str (), &st) == 0 && S_ISREG (st.st_mode);
}

/* The kernel of dump DUMPNR in CRASHDIR, or "" when none is found.  */
static std::string
find_kernel_of_dump (const std::string &crashdir, const char *dumpnr)
{
  std::string path = crashdir + "/kernel." + dumpnr;
  struct stat st;
  if (stat (path.c_str (), &st) == 0)
    {
      if (S_ISREG (st.st_mode))
	return path;
      if (S_ISDIR (st.st_mode))
	{
	  std::string inner = path + "/kernel";
	  if (is_regular_file (inner))
	    return inner;
	}
    }

  /* The dump's info file names the directory the kernel was built in, on
     the first line indented by four spaces.  */
  std::string info = crashdir + "/info." + dumpnr;
  FILE *f = fopen (info.c_str (), "r");
  if (f == nullptr)
    {
      front_end_message (errno, "%s", info.c_str ());
      return "";
    }

  std::string found;
  char line[1024];
  while (fgets (line, sizeof line, f) != nullptr)
    {
      size_t len = strlen (line);
      if (len > 0 && line[len - 1] == '\n')
	line[--len] = '\0';
      if (strncmp (line, "    ", 4) != 0)
	continue;
      const char *colon = strchr (line, ':');
      std::string dir = colon != nullptr ? colon + 1 : line + 4;
      for (const char *name : { "/kernel.full", "/kernel.debug", "/kernel" })
	if (is_regular_file (dir + name))
	  {
	    found = dir + name;
	    break;
	  }
      break;
    }
  fclose (f);
  return found;
}

zorkiv_request
zorkiv_build_request (int argc, char **argv, const zorkiv_host &host)
{
  zorkiv_request result;
  auto fail = [&result] () -> zorkiv_request &
    {
      result.exit_status = 1;
      return result;
    };

  std::string crashdir = "/var/crash";
  if (host.crash_dir_env != nullptr)
    crashdir = std::string (host.crash_dir_env).substr (0, 1023);

  /* The long spellings of -q and -f that the debugger itself accepts.  */
  std::vector<char *> args (argv, argv + argc);
  static char dash_q[] = "-q";
  static char dash_f[] = "-f";
  for (int i = 1; i < argc; i++)
    if (args[i][0] == '-')
      {
	const char *p = args[i] + 1;
	if (*p == '-')
	  p++;
	if (strcmp (p, "quiet") == 0)
	  args[i] = dash_q;
	else if (strcmp (p, "fullname") == 0)
	  args[i] = dash_f;
      }
  args.push_back (nullptr);

  result.argv.push_back (argv[0]);
  zorkiv_quiet = 0;

  std::string core, remote, kernel;
  const char *dumpnr = nullptr;
  bool have_core = false, have_remote = false;
  int verbose = 0;
  bool writable = false;

  torv::optind = 0;
  int ch;
  while ((ch = torv::getopt (argc, args.data (), "ab:c:d:fn:qr:vw")) != -1)
    switch (ch)
      {
      case 'a':
	annotation_level++;
	break;
      case 'b':
	{
	  char *end;
	  long rate = strtol (torv::optarg, &end, 0);
	  if (end == torv::optarg || *end != '\0')
	    front_end_message (0, "warning: could not set baud rate to "
			       "`%s'.\n", torv::optarg);
	  else
	    baud_rate = (int) rate;
	}
	break;
      case 'c':
	if (have_core)
	  {
	    front_end_message (0, "option %c: can only be specified once",
			       'c');
	    usage ();
	    return fail ();
	  }
	core = torv::optarg;
	have_core = true;
	break;
      case 'd':
	crashdir = std::string (torv::optarg).substr (0, 1023);
	break;
      case 'f':
	annotation_level = 1;
	break;
      case 'n':
	dumpnr = torv::optarg;
	break;
      case 'q':
	zorkiv_quiet = 1;
	result.argv.push_back ("-q");
	break;
      case 'r':
	if (have_remote)
	  {
	    front_end_message (0, "option %c: can only be specified once",
			       'r');
	    usage ();
	    return fail ();
	  }
	remote = torv::optarg;
	have_remote = true;
	break;
      case 'v':
	verbose++;
	break;
      case 'w':
	writable = true;
	break;
      default:
	usage ();
	return fail ();
      }

  if ((have_core ? 1 : 0) + (dumpnr != nullptr ? 1 : 0)
      + (have_remote ? 1 : 0) > 1)
    {
      front_end_message (0, "options -c, -n and -r are mutually exclusive");
      usage ();
      return fail ();
    }

  if (verbose >= 2)
    front_end_message (0, "using %s as the crash directory",
		       crashdir.c_str ());

  int optind = torv::optind;
  bool have_kernel = false;
  if (optind < argc)
    {
      kernel = argv[optind++];
      have_kernel = true;
    }

  if (optind < argc && (have_remote || dumpnr != nullptr))
    {
      front_end_message (0, "options -n and -r do not take a core file. "
			 "Ignored");
      optind = argc;
    }

  if (dumpnr != nullptr)
    {
      std::string path = crashdir + "/vmcore." + dumpnr;
      if (path.size () > 1023)
	path.resize (1023);
      struct stat st;
      if (stat (path.c_str (), &st) != 0)
	{
	  front_end_message (errno, "%s", path.c_str ());
	  return fail ();
	}
      if (!S_ISREG (st.st_mode))
	{
	  front_end_message (0, "%s: not a regular file", path.c_str ());
	  return fail ();
	}
      core = path;
      have_core = true;
    }
  else if (have_remote)
    {
      struct stat st;
      bool exists = stat (remote.c_str (), &st) == 0;
      if (!exists)
	{
	  std::string dev = "/dev/" + remote;
	  if (stat (dev.c_str (), &st) == 0)
	    {
	      remote = dev;
	      exists = true;
	    }
	}
      if (exists && !S_ISCHR (st.st_mode) && !S_ISFIFO (st.st_mode))
	{
	  front_end_message (0, "%s: not a special file, FIFO or socket",
			     remote.c_str ());
	  return fail ();
	}
    }
  else
    {
      if (optind < argc)
	{
	  if (!have_core)
	    {
	      core = argv[optind];
	      have_core = true;
	    }
	  optind++;
	  if (optind < argc)
	    front_end_message (0, "multiple core files specified. Ignored");
	}
      else if (!have_core && !have_kernel)
	{
	  /* Nothing named: the live kernel.  */
	  core = "/dev/mem";
	  have_core = true;
	  kernel = host.boot_file;
	  have_kernel = true;
	}
    }

  if (verbose >= 1)
    {
      if (have_core)
	front_end_message (0, "core file: %s", core.c_str ());
      if (have_remote)
	front_end_message (0, "device file: %s", remote.c_str ());
      if (have_kernel)
	front_end_message (0, "kernel image: %s", kernel.c_str ());
    }

  if (have_remote && !have_kernel)
    {
      front_end_message (0, "remote debugging requires a kernel");
      usage ();
      return fail ();
    }
  if (!have_kernel && dumpnr == nullptr)
    {
      front_end_message (0, "couldn't find a suitable kernel image");
      return fail ();
    }
  if (!have_kernel)
    {
      kernel = find_kernel_of_dump (crashdir, dumpnr);
      if (kernel.empty ())
	{
	  front_end_message (0, "couldn't find a suitable kernel image");
	  return fail ();
	}
      if (verbose >= 1)
	front_end_message (0, "kernel image: %s", kernel.c_str ());
    }

  result.argv.push_back ("-iex");
  result.argv.push_back ("set prompt (zorkiv) ");
  result.argv.push_back ("-iex");
  result.argv.push_back ("set osabi FreeBSD/kernel");
  if (have_core)
    {
      result.argv.push_back ("-ex");
      result.argv.push_back (std::string ("target vmcore ")
			     + (writable ? "-w " : "") + core);
    }
  if (have_remote)
    {
      result.argv.push_back ("-ex");
      result.argv.push_back ("target remote " + remote);
    }
  result.argv.push_back (kernel);

  /* The main routine parses its own options from the start.  */
  torv::optind = 0;
  return result;
}
