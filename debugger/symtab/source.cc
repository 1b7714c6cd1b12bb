/* Source files: the search path and its commands, the rules that rewrite
   source directories, opening files along a path, and the names shown
   for files.  */

#include "debugger/symtab/source.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/completer.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/top.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/source-cache.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/interps.h"
#include "debugger/top/utils.h"
#include "kivsupport/delim-string.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/host-services.h"
#include "kivsupport/pathstuff.h"
#include "kivsupport/tilde-expand.h"
#include "kivsupport/kiv-argv.h"
#include "libtorv/concat.h"
#include "libtorv/libtorv.h"
#include "zerulib/filenames.h"

std::string source_path;

/* The element that stands for the compilation directory of a file and
   the one for the current directory.  */
static const char cdir_element[] = "$cdir";
static const char cwd_element[] = "$cwd";

/* One rule of "set substitute-path".  */

struct substitute_path_rule
{
  substitute_path_rule (const char *from_, const char *to_)
    : from (from_), to (to_)
  {
  }

  std::string from;
  std::string to;
};

static std::vector<substitute_path_rule> substitute_path_rules;

/* "set filename-display".  */
static const char filename_display_basename[] = "basename";
static const char filename_display_relative[] = "relative";
static const char filename_display_absolute[] = "absolute";

static const char *const filename_display_kind_names[] = {
  filename_display_basename,
  filename_display_relative,
  filename_display_absolute,
  nullptr
};

static const char *filename_display_string = filename_display_relative;

/* "set source open".  */
static bool source_open = true;

bool
source_open_p ()
{
  return source_open;
}

void
forget_cached_source_info ()
{
  for (struct program_space *pspace : program_spaces)
    for (objfile *objfile : pspace->objfiles ())
      objfile->forget_cached_source_info ();

  g_source_cache.clear ();
  forget_last_listed_source ();
}

void
init_source_path ()
{
  source_path = string_printf ("%s%c%s", cdir_element, ':', cwd_element);
  forget_cached_source_info ();
}

/* Remove every copy of NAME from PATH; false when a copy lies within
   the first PREFIX characters (added by the current call).  */

static bool
remove_existing_copies (std::string &path, const std::string &name,
			size_t prefix)
{
  size_t pos = 0;

  while (pos <= path.size ())
    {
      size_t end = path.find (':', pos);
      if (end == std::string::npos)
	end = path.size ();

      if (end - pos == name.size ()
	  && path.compare (pos, name.size (), name) == 0)
	{
	  /* A copy inside what this call added: the name was given twice
	     in one call.  */
	  size_t where = pos > 0 ? pos - 1 : pos;
	  if (where < prefix)
	    return false;

	  if (pos == 0 && end == path.size ())
	    {
	      path.clear ();
	      break;
	    }
	  else if (pos == 0)
	    /* The first element: drop the separator after it.  */
	    path.erase (0, end + 1);
	  else
	    {
	      /* Drop the separator before it.  */
	      path.erase (pos - 1, end - pos + 1);
	      pos -= 1;
	    }
	  continue;
	}

      pos = end + 1;
    }

  return true;
}

void
add_path (const char *dirname, std::string &which_path, int parse_separators)
{
  if (dirname == nullptr)
    return;

  std::vector<kiv::unique_xmalloc_ptr<char>> dir_vec;
  if (parse_separators)
    {
      kiv_argv argv (dirname);

      for (char *arg : argv)
	dirnames_to_char_ptr_vec_append (&dir_vec, arg);
    }
  else
    dir_vec.emplace_back (xstrdup (dirname));

  size_t prefix = 0;
  for (const kiv::unique_xmalloc_ptr<char> &name_up : dir_vec)
    {
      std::string name (name_up.get ());
      bool check_dir = true;

      /* Trailing separators go, but "/" stays "/".  */
      while (name.size () > 1 && name.back () == '/')
	name.pop_back ();

      /* "dir/." is "dir"; "." is the current directory.  */
      while (!name.empty () && name.back () == '.')
	{
	  if (name.size () == 1)
	    {
	      name = current_directory;
	      check_dir = false;
	      break;
	    }
	  else if (name.size () >= 2 && name[name.size () - 2] == '/')
	    {
	      if (name.size () == 2)
		{
		  name = "/";
		  check_dir = false;
		  break;
		}
	      name.resize (name.size () - 2);
	    }
	  else
	    break;
	}

      if (name.empty ())
	continue;

      if (check_dir)
	{
	  if (name[0] == '~')
	    name = kiv_tilde_expand (name.c_str ());
	  else if (name[0] != '/' && name[0] != '$')
	    name = kiv_abspath (name.c_str ());

	  if (name[0] != '$')
	    {
	      struct stat st;
	      int save_errno;

	      if (stat (name.c_str (), &st) < 0)
		{
		  save_errno = errno;
		  warning_filename_and_errno (name.c_str (), save_errno);
		}
	      else if ((st.st_mode & S_IFMT) != S_IFDIR)
		warning ("%ps is not a directory.",
			 styled_string (file_name_style.style (),
					name.c_str ()));
	    }
	}

      if (!remove_existing_copies (which_path, name, prefix))
	continue;

      /* Insert after what this call added so far.  */
      if (prefix == 0)
	{
	  if (which_path.empty ())
	    which_path = name;
	  else
	    which_path = name + ":" + which_path;
	  prefix = name.size ();
	}
      else
	{
	  which_path.insert (prefix, ":" + name);
	  prefix += 1 + name.size ();
	}
    }
}

void
add_path (const char *dirname, char **which_path, int parse_separators)
{
  std::string path (*which_path != nullptr ? *which_path : "");
  add_path (dirname, path, parse_separators);
  rpl_free (*which_path);
  *which_path = xstrdup (path.c_str ());
}

void
mod_path (const char *dirname, std::string &which_path)
{
  add_path (dirname, which_path, 1);
}

void
directory_switch (const char *dirname, int from_tty)
{
  add_path (dirname, source_path, 0);
}

int
openp (const char *path, openp_flags opts, const char *string,
       int mode, kiv::unique_xmalloc_ptr<char> *filename_opened)
{
  int fd;
  int last_errno;

  /* The open syscall MODE parameter is not specified.  */
  kiv_assert ((mode & O_CREAT) == 0);
  kiv_assert (string != NULL);

  if (string[0] == '\0')
    {
      errno = ENOENT;
      return -1;
    }

  if (path == nullptr)
    path = ".";

  std::string filename;

  if ((opts & OPENP_CWD_FIRST) != 0 || string[0] == '/')
    {
      int i, reg_file_errno;

      if (is_regular_file (string, &reg_file_errno))
	{
	  filename = string;
	  fd = kiv_open_cloexec (filename.c_str (), mode, 0).release ();
	  if (fd >= 0)
	    goto done;
	  last_errno = errno;
	}
      else
	{
	  filename.clear ();
	  fd = -1;
	  last_errno = reg_file_errno;
	}

      if ((opts & OPENP_PATH_FOR_ABSOLUTE) == 0)
	for (i = 0; string[i]; i++)
	  if (string[i] == '/')
	    goto done;
    }

  /* Drop leading separators and "./" pairs.  */
  while (string[0] == '/' || (string[0] == '.' && string[1] == '/'))
    string += string[0] == '/' ? 1 : 2;

  last_errno = ENOENT;
  fd = -1;
  for (const kiv::unique_xmalloc_ptr<char> &dir_up
	 : dirnames_to_char_ptr_vec (path))
    {
      std::string dir (dir_up.get ());
      int reg_file_errno;

      if (dir == cwd_element)
	dir = current_directory;
      else if (dir.find ('~') != std::string::npos)
	dir = kiv_tilde_expand (dir.c_str ());
      else if (dir == cdir_element)
	/* The compilation directory means nothing here.  */
	continue;

      while (!dir.empty () && dir.back () == '/')
	dir.pop_back ();

      filename = dir + "/" + string;

      if (is_regular_file (filename.c_str (), &reg_file_errno))
	{
	  fd = kiv_open_cloexec (filename.c_str (), mode, 0).release ();
	  if (fd >= 0)
	    break;
	  last_errno = errno;
	}
      else
	last_errno = reg_file_errno;
    }

 done:
  if (filename_opened != nullptr)
    {
      if (fd < 0)
	filename_opened->reset (nullptr);
      else if ((opts & OPENP_REALPATH) != 0)
	*filename_opened = kiv_realpath (filename.c_str ());
      else
	*filename_opened = kiv::make_unique_xstrdup
	  (kiv_abspath (filename.c_str ()).c_str ());
    }

  errno = fd >= 0 ? 0 : last_errno;
  return fd;
}

bool
source_full_path_of (const char *filename,
		     kiv::unique_xmalloc_ptr<char> *full_pathname)
{
  int fd;

  fd = openp (source_path.c_str (),
	      OPENP_PATH_FOR_ABSOLUTE | OPENP_CWD_FIRST | OPENP_REALPATH,
	      filename, O_RDONLY, full_pathname);
  if (fd < 0)
    {
      full_pathname->reset (nullptr);
      return false;
    }

  close (fd);
  return true;
}

/* Whether RULE's FROM is a leading part of PATH that ends at a directory
   boundary.  */

static bool
substitute_path_rule_matches (const struct substitute_path_rule *rule,
			      const char *path)
{
  const size_t from_len = rule->from.length ();
  const size_t path_len = strlen (path);

  if (path_len < from_len)
    return false;

  if (filename_ncmp (path, rule->from.c_str (), from_len) != 0)
    return false;

  return path[from_len] == '\0' || path[from_len] == '/';
}

/* The first rule that matches PATH, or null.  */

static struct substitute_path_rule *
get_substitute_path_rule (const char *path)
{
  for (substitute_path_rule &rule : substitute_path_rules)
    if (substitute_path_rule_matches (&rule, path))
      return &rule;

  return nullptr;
}

kiv::unique_xmalloc_ptr<char>
rewrite_source_path (const char *path)
{
  const struct substitute_path_rule *rule = get_substitute_path_rule (path);

  if (rule == nullptr)
    return nullptr;

  /* Computing the rewritten path and return it.  */
  std::string new_path = rule->to + (path + rule->from.length ());
  return kiv::make_unique_xstrdup (new_path.c_str ());
}

scoped_fd
find_and_open_source (const char *filename, const char *dirname,
		      kiv::unique_xmalloc_ptr<char> *fullname)
{
  std::string path = source_path;
  kiv::unique_xmalloc_ptr<char> rewritten_dirname;
  kiv::unique_xmalloc_ptr<char> rewritten_filename;
  int result;

  if (!source_open)
    return scoped_fd (-ECANCELED);

  /* A full name known from before is tried first.  */
  if (*fullname != nullptr)
    {
      kiv::unique_xmalloc_ptr<char> rewritten_fullname
	= rewrite_source_path (fullname->get ());

      if (rewritten_fullname != nullptr)
	*fullname = std::move (rewritten_fullname);

      scoped_fd fd = kiv_open_cloexec (fullname->get (), O_RDONLY, 0);
      if (fd.get () >= 0)
	{
	  *fullname = kiv_realpath (fullname->get ());
	  return fd;
	}

      fullname->reset (nullptr);
    }

  if (dirname != nullptr)
    {
      rewritten_dirname = rewrite_source_path (dirname);
      if (rewritten_dirname != nullptr)
	dirname = rewritten_dirname.get ();

      /* "$cdir" in the path stands for DIRNAME, when it is a whole
	 element.  */
      size_t cdir_pos = path.find (cdir_element);
      size_t cdir_len = strlen (cdir_element);
      if (cdir_pos != std::string::npos
	  && (cdir_pos == 0 || path[cdir_pos - 1] == ':')
	  && (cdir_pos + cdir_len == path.size ()
	      || path[cdir_pos + cdir_len] == ':'))
	path.replace (cdir_pos, cdir_len, dirname);
    }

  rewritten_filename = rewrite_source_path (filename);
  if (rewritten_filename != nullptr)
    filename = rewritten_filename.get ();

  openp_flags flags = OPENP_PATH_FOR_ABSOLUTE | OPENP_REALPATH;
  result = openp (path.c_str (), flags, filename, O_RDONLY, fullname);

  if (result < 0 && dirname != nullptr)
    {
      /* The file name may be relative to the compilation directory.  */
      const char *filename_start = filename;
      while (filename_start[0] == '/'
	     || (filename_start[0] == '.' && filename_start[1] == '/'))
	filename_start += filename_start[0] == '/' ? 1 : 2;

      std::string cdir_filename = path_join (dirname, filename_start);

      result = openp (path.c_str (), flags, cdir_filename.c_str (),
		      O_RDONLY, fullname);
    }

  if (result < 0)
    {
      /* Last, the base name alone along the path.  */
      const char *p = lbasename (filename);
      if (p != filename)
	result = openp (path.c_str (), flags, p, O_RDONLY, fullname);
    }

  /* Keep the errno of the last attempt for the caller.  */
  if (result < 0)
    result = -errno;

  return scoped_fd (result);
}

scoped_fd
open_source_file (struct symtab *s)
{
  if (s == nullptr)
    return scoped_fd (-EINVAL);

  kiv::unique_xmalloc_ptr<char> fullname (s->fullname);
  s->fullname = nullptr;
  scoped_fd fd = find_and_open_source (s->filename, s->dirname (),
				       &fullname);

  /* A debug-information server could be asked for the source here; this
     build has no client, so the query would only fail.  */
  s->fullname = fullname.release ();
  return fd;
}

kiv::unique_xmalloc_ptr<char>
find_source_or_rewrite (const char *filename, const char *dirname)
{
  kiv::unique_xmalloc_ptr<char> fullname;

  scoped_fd fd = find_and_open_source (filename, dirname, &fullname);
  if (fd.get () < 0)
    {
      /* Not found: make the name up from what the debug information
	 says.  */
      if (dirname == nullptr || filename[0] == '/')
	fullname.reset (xstrdup (filename));
      else
	fullname.reset (concat (dirname, "/", filename, (char *) nullptr));

      kiv::unique_xmalloc_ptr<char> rewritten
	= rewrite_source_path (fullname.get ());
      if (rewritten != nullptr)
	fullname = std::move (rewritten);
    }

  return fullname;
}

const char *
symtab_to_fullname (struct symtab *s)
{
  /* Use cached copy if we have it.  */
  if (s->fullname == nullptr)
    {
      scoped_fd fd = open_source_file (s);

      if (fd.get () < 0)
	{
	  /* Not found: the name from the debug information, rewritten
	     where a rule applies.  */
	  kiv::unique_xmalloc_ptr<char> fullname;

	  if (s->dirname () == nullptr || s->filename[0] == '/')
	    fullname.reset (xstrdup (s->filename));
	  else
	    fullname.reset (concat (s->dirname (), "/", s->filename,
				    (char *) nullptr));

	  s->fullname = rewrite_source_path (fullname.get ()).release ();
	  if (s->fullname == nullptr)
	    s->fullname = fullname.release ();
	}
    }

  return s->fullname;
}

const char *
symtab_to_filename_for_display (struct symtab *symtab)
{
  if (filename_display_string == filename_display_basename)
    return lbasename (symtab->filename);
  else if (filename_display_string == filename_display_absolute)
    return symtab_to_fullname (symtab);
  else if (filename_display_string == filename_display_relative)
    return symtab->filename;
  else
    internal_error ("invalid filename_display_string");
}

void
add_substitute_path_rule (const char *from, const char *to)
{
  substitute_path_rules.emplace_back (from, to);
}

/* Commands.  */

static void
show_directories_1 (ui_file *file, const char *ignore, int from_tty)
{
  kiv_printf (file, "Source directories searched: %s\n",
	      source_path.c_str ());
}

/* Tell the interpreters that the path changed, and show it when asked
   from a terminal.  */

static void
directories_changed (int from_tty)
{
  interps_notify_param_changed ("directories", source_path.c_str ());

  if (from_tty)
    show_directories_1 (kiv_stdout, nullptr, from_tty);
}

static void
directory_command (const char *dirname, int from_tty)
{
  bool value_changed = false;
  dont_repeat ();
  if (dirname == nullptr)
    {
      if (!from_tty || query ("Reinitialize source path to empty? "))
	{
	  init_source_path ();
	  value_changed = true;
	}
    }
  else
    {
      mod_path (dirname, source_path);
      forget_cached_source_info ();
      value_changed = true;
    }
  if (value_changed)
    directories_changed (from_tty);
}

/* The value of "set directories" as typed; the path itself is
   source_path.  */
static std::string source_path_setting;

static void
set_directories_command (const char *args, int from_tty,
			 struct cmd_list_element *c)
{
  /* The path always ends with the defaults; what was given goes in
     front of them.  */
  std::string set_path = source_path_setting;
  init_source_path ();
  if (!set_path.empty ())
    mod_path (set_path.c_str (), source_path);
  source_path_setting = source_path;
}

static void
show_directories_command (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  show_directories_1 (file, nullptr, from_tty);
}

static void
strip_trailing_directory_separator (char *path)
{
  const int last = strlen (path) - 1;

  if (last < 0)
    return;

  if (path[last] == '/')
    path[last] = '\0';
}

/* Remove every rule whose FROM is FROM; whether one was removed.  */

static bool
delete_substitute_path_rule (const char *from)
{
  bool changed = false;

  auto iter = substitute_path_rules.begin ();
  while (iter != substitute_path_rules.end ())
    {
      if (filename_cmp (iter->from.c_str (), from) == 0)
	{
	  iter = substitute_path_rules.erase (iter);
	  changed = true;
	}
      else
	++iter;
    }

  return changed;
}

static void
show_substitute_path_command (const char *args, int from_tty)
{
  char *from = nullptr;

  kiv_argv argv (args);

  /* We expect zero or one argument.  */

  if (argv != nullptr && argv[0] != nullptr && argv[1] != nullptr)
    error ("Too many arguments in command");

  if (argv != nullptr && argv[0] != nullptr)
    from = argv[0];

  if (from != nullptr)
    kiv_printf ("Source path substitution rule matching `%s':\n", from);
  else
    kiv_printf ("List of all source path substitution rules:\n");

  for (substitute_path_rule &rule : substitute_path_rules)
    {
      if (from == nullptr || substitute_path_rule_matches (&rule, from))
	kiv_printf ("  `%s' -> `%s'.\n", rule.from.c_str (),
		    rule.to.c_str ());
    }
}

static void
unset_substitute_path_command (const char *args, int from_tty)
{
  kiv_argv argv (args);
  char *from = nullptr;

  if (argv != nullptr && argv[0] != nullptr && argv[1] != nullptr)
    error ("Incorrect usage, too many arguments in command");

  if (argv != nullptr && argv[0] != nullptr)
    from = argv[0];

  /* Deleting every rule is asked first.  */
  if (from == nullptr
      && !query ("Delete all source path substitution rules? "))
    error ("Canceled");

  if (from == nullptr)
    {
      substitute_path_rules.clear ();
      forget_cached_source_info ();
      return;
    }

  if (!delete_substitute_path_rule (from))
    error ("No substitution rule defined for `%s'", from);

  forget_cached_source_info ();
}

static void
set_substitute_path_command (const char *args, int from_tty)
{
  kiv_argv argv (args);

  if (argv == nullptr || argv[0] == nullptr || argv[1] == nullptr)
    error ("Incorrect usage, too few arguments in command");

  if (argv[2] != nullptr)
    error ("Incorrect usage, too many arguments in command");

  if (*(argv[0]) == '\0')
    error ("First argument must be at least one character long");

  /* One trailing separator of each is dropped.  */
  strip_trailing_directory_separator (argv[0]);
  strip_trailing_directory_separator (argv[1]);

  /* A new rule for FROM replaces the old ones.  */
  delete_substitute_path_rule (argv[0]);

  add_substitute_path_rule (argv[0], argv[1]);
  forget_cached_source_info ();
}

static void
show_filename_display_string (struct ui_file *file, int from_tty,
			      struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Filenames are displayed as \"%s\".\n", value);
}

static void
show_source_open (struct ui_file *file, int from_tty,
		  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Source opening is \"%s\".\n", value);
}


void _initialize_source ();
void
_initialize_source ()
{
  init_source_path ();
  source_path_setting = source_path;

  struct cmd_list_element *c
    = add_cmd ("directory", class_files, directory_command,
	       "Add directory DIR to beginning of search path for source "
	       "files.\n"
	       "Forget cached info on source file locations and line "
	       "positions.\n"
	       "DIR can also be $cwd for the current working directory, or "
	       "$cdir for the\n"
	       "directory in which the source file was compiled into object "
	       "code.\n"
	       "With no argument, reset the search path to $cdir:$cwd, the "
	       "default.",
	       &cmdlist);
  set_cmd_completer (c, filename_completer);

  add_setshow_optional_filename_cmd ("directories",
				     class_files,
				     &source_path_setting,
				     "Set the search path for finding source "
				     "files.",
				     "Show the search path for finding source "
				     "files.",
				     "$cwd in the path means the current "
				     "working directory.\n"
				     "$cdir in the path means the compilation "
				     "directory of the source file.\n"
				     "KIV ensures the search path always ends "
				     "with $cdir:$cwd by\n"
				     "appending these directories if "
				     "necessary.\n"
				     "Setting the value to an empty string sets "
				     "it to $cdir:$cwd, the default.",
				     set_directories_command,
				     show_directories_command,
				     &setlist, &showlist);

  add_cmd ("substitute-path", class_files, set_substitute_path_command,
	   "Add a substitution rule to rewrite the source directories.\n"
	   "Usage: set substitute-path FROM TO\n"
	   "The rule is applied only if the directory name starts with "
	   "FROM\n"
	   "directly followed by a directory separator.\n"
	   "If a substitution rule was previously set for FROM, the old "
	   "rule\n"
	   "is replaced by the new one.",
	   &setlist);

  add_cmd ("substitute-path", class_files, unset_substitute_path_command,
	   "Delete one or all substitution rules rewriting the source "
	   "directories.\n"
	   "Usage: unset substitute-path [FROM]\n"
	   "Delete the rule for substituting FROM in source directories.  "
	   "If FROM\n"
	   "is not specified, all substituting rules are deleted.\n"
	   "If the debugger cannot find a rule for FROM, it will display a "
	   "warning.",
	   &unsetlist);

  add_cmd ("substitute-path", class_files, show_substitute_path_command,
	   "Show one or all substitution rules rewriting the source "
	   "directories.\n"
	   "Usage: show substitute-path [FROM]\n"
	   "Print the rule for substituting FROM in source directories. If "
	   "FROM\n"
	   "is not specified, print all substitution rules.",
	   &showlist);

  add_setshow_enum_cmd ("filename-display", class_files,
			filename_display_kind_names,
			&filename_display_string,
			"Set how to display filenames.",
			"Show how to display filenames.",
			"filename-display can be:\n"
			"  basename - display only basename of a filename\n"
			"  relative - display a filename relative to the "
			"compilation directory\n"
			"  absolute - display an absolute filename\n"
			"By default, relative filenames are displayed.",
			nullptr,
			show_filename_display_string,
			&setlist, &showlist);

  add_setshow_prefix_cmd ("source", no_class,
			  "Generic command for setting how sources are "
			  "handled.",
			  "Generic command for showing source settings.",
			  &setsourcelist, &showsourcelist,
			  &setlist, &showlist);

  add_setshow_boolean_cmd ("open", class_files, &source_open,
			   "Set whether KIV should open source files.",
			   "Show whether KIV should open source files.",
			   "When this option is on KIV will open source files "
			   "and display the\n"
			   "contents when appropriate, for example, when KIV "
			   "stops, or the list\n"
			   "command is used.\n"
			   "When this option is off KIV will not try to open "
			   "source files, instead\n"
			   "KIV will print the file and line number that "
			   "would have been displayed.\n"
			   "This can be useful if access to source code files "
			   "is slow, for example\n"
			   "due to the source being located over a slow "
			   "network connection.",
			   nullptr,
			   show_source_open,
			   &setsourcelist, &showsourcelist);
}
