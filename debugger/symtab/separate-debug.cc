/* Finding the separate debugging information of an objfile, by build
   identifier or by debug link.  */

#include "debugger/symtab/separate-debug.h"

#include <cstdarg>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/extension.h"
#include "debugger/objfiles/debuginfod.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/init-files.h"
#include "debugger/top/ui.h"
#include "debugger/output/ui-out.h"
#include "kivsupport/delim-string.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"
#include "libtorv/libtorv.h"
#include "mirt/debuglink.h"
#include "mirt/error.h"
#include "mirt/file-io.h"
#include "mirt/format.h"
#include "zerulib/filenames.h"

/* The prefix of names on the target's file system.  */
static const char target_prefix_text[] = "target:";

/* "set debug separate-debug-file".  */
static bool separate_debug_file_debug = false;

/* Write to the log when the search is being debugged.  */

static void ATTRIBUTE_PRINTF (1, 2)
search_log (const char *format, ...)
{
  if (!separate_debug_file_debug)
    return;
  va_list args;
  va_start (args, format);
  kiv_vprintf (kiv_stdlog, format, args);
  va_end (args);
  kiv_flush (kiv_stdlog);
}

deferred_warnings::deferred_warnings ()
  : m_can_style (kiv_stderr->can_emit_style_escape ())
{
}

void
deferred_warnings::warn (const char *format, va_list args)
{
  m_warnings.emplace_back (new string_file (m_can_style));
  kiv_vprintf (m_warnings.back ().get (), format, args);
}

void
deferred_warnings::warn (const char *format, ...)
{
  va_list args;
  va_start (args, format);
  warn (format, args);
  va_end (args);
}

void
deferred_warnings::emit () const
{
  for (const std::unique_ptr<string_file> &w : m_warnings)
    warning ("%s", w->c_str ());
}

const mirt_build_id *
build_id_mirt_get (mirt *abfd)
{
  if (abfd == nullptr)
    return nullptr;
  if (!mirt_check_format (abfd, mirt_object)
      && !mirt_check_format (abfd, mirt_core))
    return nullptr;
  if (abfd->build_id != nullptr && abfd->build_id->size != 0)
    return abfd->build_id;
  return _mirt_get_build_id (abfd);
}

bool
build_id_verify (mirt *abfd, size_t check_len, const uint8_t *check)
{
  kiv_assert (check != nullptr);

  const mirt_build_id *found = build_id_mirt_get (abfd);
  if (found == nullptr)
    warning ("File \"%ps\" has no build-id, file skipped",
	     styled_string (file_name_style.style (), abfd->filename));
  else if (found->size != check_len
	   || memcmp (found->data, check, found->size) != 0)
    warning ("File \"%ps\" has a different build-id, file skipped",
	     styled_string (file_name_style.style (), abfd->filename));
  else
    return true;
  return false;
}

/* Open LINK, a candidate for the build identifier of LEN bytes at
   BUILD_ID, when it is that file.  */

static kiv_mirt_ref_ptr
build_id_to_mirt_filename (const char *link, size_t len,
			   const uint8_t *build_id)
{
  search_log ("  Trying %s...", link);

  std::string filename;
  if (is_target_filename (link))
    filename = link;
  else
    {
      /* The link must exist, and the file is opened by its real
	 name.  */
      if (access (link, F_OK) != 0)
	{
	  search_log (" no, unable to compute real path\n");
	  return {};
	}
      kiv::unique_xmalloc_ptr<char> real (lrealpath (link));
      if (real == nullptr)
	{
	  search_log (" no, unable to compute real path\n");
	  return {};
	}
      filename = real.get ();
    }

  kiv_mirt_ref_ptr debug_mirt = kiv_mirt_open (filename.c_str (),
					       nullptr, -1, true);
  if (debug_mirt == nullptr)
    {
      search_log (" no, unable to open.\n");
      return {};
    }

  if (!build_id_verify (debug_mirt.get (), len, build_id))
    {
      search_log (" no, build-id does not match.\n");
      return {};
    }

  search_log (" yes!\n");
  return debug_mirt;
}

/* The file of the build identifier of LEN bytes at BUILD_ID under the
   debug-file directories, named with SUFFIX.  */

static kiv_mirt_ref_ptr
build_id_to_mirt_suffix (size_t len, const uint8_t *build_id,
			 const char *suffix)
{
  std::vector<kiv::unique_xmalloc_ptr<char>> debugdir_vec
    = dirnames_to_char_ptr_vec (debug_file_directory.c_str ());

  for (const kiv::unique_xmalloc_ptr<char> &debugdir : debugdir_vec)
    {
      std::string link = debugdir.get ();
      link += "/.build-id/";

      for (size_t i = 0; i < len; ++i)
	{
	  link += string_printf ("%02x", (unsigned) build_id[i]);
	  if (i == 0 && len > 1)
	    link += '/';
	}
      link += suffix;

      kiv_mirt_ref_ptr debug_mirt
	= build_id_to_mirt_filename (link.c_str (), len, build_id);
      if (debug_mirt != nullptr)
	return debug_mirt;

      /* The same below the system root.  */
      if (!kiv_sysroot.empty ())
	{
	  link = kiv_sysroot + link;
	  debug_mirt = build_id_to_mirt_filename (link.c_str (), len,
						  build_id);
	  if (debug_mirt != nullptr)
	    return debug_mirt;
	}
    }

  return {};
}

kiv_mirt_ref_ptr
build_id_to_debug_mirt (size_t len, const uint8_t *build_id)
{
  return build_id_to_mirt_suffix (len, build_id, ".debug");
}

kiv_mirt_ref_ptr
build_id_to_exec_mirt (size_t len, const uint8_t *build_id)
{
  return build_id_to_mirt_suffix (len, build_id, "");
}

std::string
find_separate_debug_file_by_buildid (struct objfile *objfile,
				     deferred_warnings *warnings)
{
  const mirt_build_id *build_id = build_id_mirt_get (objfile->obfd.get ());
  if (build_id == nullptr)
    return std::string ();

  search_log ("\nLooking for separate debug info (build-id) for %s\n",
	      objfile_name (objfile));

  kiv_mirt_ref_ptr abfd (build_id_to_debug_mirt (build_id->size,
						 build_id->data));

  /* A stripped debug file may be found for itself.  */
  if (abfd != nullptr
      && filename_cmp (abfd->filename,
		       objfile_name (objfile)) == 0)
    {
      search_log ("\"%s\": separate debug info file has no debug info",
		  abfd->filename);
      warnings->warn ("\"%ps\": separate debug info file has no debug info",
		      styled_string (file_name_style.style (),
				     abfd->filename));
      return std::string ();
    }

  if (abfd != nullptr)
    return std::string (abfd->filename);
  return std::string ();
}

/* Whether NAME is the debug file of OBJFILE, whose debug link gives
   CRC.  */

static bool
separate_debug_file_exists (const std::string &name, unsigned long crc,
			    struct objfile *objfile,
			    deferred_warnings *warnings)
{
  /* The objfile under its own name is never its debug file.  */
  if (filename_cmp (name.c_str (), objfile_name (objfile)) == 0)
    return false;

  search_log ("  Trying %s...", name.c_str ());

  kiv_mirt_ref_ptr abfd (kiv_mirt_open (name.c_str (), nullptr, -1,
					true));
  if (abfd == nullptr)
    {
      search_log (" no, unable to open.\n");
      return false;
    }

  /* Another name of the objfile itself is not its debug file
     either.  */
  bool verified_as_different = false;
  struct stat parent_stat, debug_stat;
  if (mirt_stat (abfd.get (), &debug_stat) == 0
      && debug_stat.st_ino != 0
      && mirt_stat (objfile->obfd.get (), &parent_stat) == 0)
    {
      if (debug_stat.st_dev == parent_stat.st_dev
	  && debug_stat.st_ino == parent_stat.st_ino)
	{
	  search_log (" no, same file as the objfile.\n");
	  return false;
	}
      verified_as_different = true;
    }

  unsigned long file_crc;
  if (!kiv_mirt_crc (abfd.get (), &file_crc))
    {
      search_log (" no, error computing CRC.\n");
      return false;
    }

  if (crc != file_crc)
    {
      if (!verified_as_different)
	{
	  unsigned long parent_crc;
	  if (!kiv_mirt_crc (objfile->obfd.get (), &parent_crc))
	    {
	      search_log (" no, error computing CRC.\n");
	      return false;
	    }
	  if (parent_crc == file_crc)
	    return false;
	}

      search_log ("the debug information found in \"%s\" does not match "
		  "\"%s\" (CRC mismatch).\n",
		  name.c_str (), objfile_name (objfile));
      warnings->warn ("the debug information found in \"%ps\" does not "
		      "match \"%ps\" (CRC mismatch).",
		      styled_string (file_name_style.style (), name.c_str ()),
		      styled_string (file_name_style.style (),
				     objfile_name (objfile)));
      return false;
    }

  search_log (" yes!\n");
  return true;
}

/* The debug file named by the debug link DEBUGLINK with CRC for OBJFILE,
   searched next to the objfile in DIR (with CANON_DIR its real path), in
   its ".debug" subdirectory, and under the debug-file directories.  */

static std::string
find_separate_debug_file (const char *dir, const char *canon_dir,
			  const char *debuglink, unsigned long crc,
			  struct objfile *objfile,
			  deferred_warnings *warnings)
{
  search_log ("\nLooking for separate debug info (debug link) for %s\n",
	      objfile_name (objfile));

  std::string debugfile = std::string (dir) + debuglink;
  if (separate_debug_file_exists (debugfile, crc, objfile, warnings))
    return debugfile;

  debugfile = std::string (dir) + ".debug/" + debuglink;
  if (separate_debug_file_exists (debugfile, crc, objfile, warnings))
    return debugfile;

  /* A "target:" objfile looks for its debug file on the target too.  */
  const char *target_prefix = "";
  if (is_target_filename (dir))
    {
      target_prefix = target_prefix_text;
      dir += strlen (target_prefix_text);
    }

  /* Where the objfile lies below the system root, if it does.  */
  const char *base_path = nullptr;
  kiv::unique_xmalloc_ptr<char> canon_sysroot;
  if (canon_dir != nullptr && !kiv_sysroot.empty ())
    {
      canon_sysroot.reset (lrealpath (kiv_sysroot.c_str ()));
      base_path = child_path (canon_sysroot != nullptr
			      ? canon_sysroot.get ()
			      : kiv_sysroot.c_str (),
			      canon_dir);
    }

  std::vector<kiv::unique_xmalloc_ptr<char>> debugdir_vec
    = dirnames_to_char_ptr_vec (debug_file_directory.c_str ());
  for (const kiv::unique_xmalloc_ptr<char> &debugdir : debugdir_vec)
    {
      debugfile = std::string (target_prefix) + debugdir.get () + "/"
		  + dir + debuglink;
      if (separate_debug_file_exists (debugfile, crc, objfile, warnings))
	return debugfile;

      if (base_path != nullptr)
	{
	  debugfile = std::string (target_prefix) + debugdir.get () + "/"
		      + base_path + "/" + debuglink;
	  if (separate_debug_file_exists (debugfile, crc, objfile, warnings))
	    return debugfile;

	  /* The debug directory below the system root.  */
	  if (kiv_sysroot != target_prefix_text)
	    {
	      const char *root = kiv_sysroot.c_str ();
	      if (is_target_filename (root))
		root += strlen (target_prefix_text);
	      kiv_assert (*root != '\0');
	      debugfile = std::string (target_prefix) + root + debugdir.get ()
			  + "/" + base_path + "/" + debuglink;
	      if (separate_debug_file_exists (debugfile, crc, objfile,
					      warnings))
		return debugfile;
	    }
	}
    }

  return std::string ();
}

/* NAME up to and including its last directory separator.  */

static std::string
directory_of (const char *name)
{
  const char *slash = strrchr (name, '/');
  if (slash == nullptr)
    return std::string ();
  return std::string (name, slash + 1 - name);
}

std::string
find_separate_debug_file_by_debuglink (struct objfile *objfile,
				       deferred_warnings *warnings)
{
  uint32_t crc32;
  kiv::unique_xmalloc_ptr<char> debuglink
    (mirt_get_debug_link_info (objfile->obfd.get (), &crc32));
  if (debuglink == nullptr)
    return std::string ();

  std::string dir = directory_of (objfile_name (objfile));
  kiv::unique_xmalloc_ptr<char> canon_dir (lrealpath (dir.c_str ()));

  std::string debugfile
    = find_separate_debug_file (dir.c_str (), canon_dir.get (),
				debuglink.get (), crc32, objfile, warnings);
  if (!debugfile.empty ())
    return debugfile;

  /* An objfile reached through a symbolic link is searched for again
     from where the link points.  */
  struct stat st_buf;
  if (lstat (objfile_name (objfile), &st_buf) == 0
      && S_ISLNK (st_buf.st_mode))
    {
      kiv::unique_xmalloc_ptr<char> symlink_dir
	(lrealpath (objfile_name (objfile)));
      if (symlink_dir != nullptr)
	{
	  std::string target_dir = directory_of (symlink_dir.get ());
	  if (target_dir != dir)
	    debugfile = find_separate_debug_file (target_dir.c_str (),
						  target_dir.c_str (),
						  debuglink.get (), crc32,
						  objfile, warnings);
	}
    }

  return debugfile;
}

bool
objfile::find_and_add_separate_symbol_file (symfile_add_flags symfile_flags)
{
  bool has_dwarf = false;
  bool try_again = true;

  for (int attempt = 0; try_again && attempt < 2; ++attempt)
    {
      try_again = false;
      deferred_warnings warnings;
      kiv_mirt_ref_ptr debug_mirt;

      std::string filename
	= find_separate_debug_file_by_buildid (this, &warnings);
      if (!filename.empty ())
	debug_mirt = symfile_mirt_open_no_error (filename.c_str ());

      if (debug_mirt == nullptr)
	{
	  filename = find_separate_debug_file_by_debuglink (this, &warnings);
	  if (!filename.empty ())
	    debug_mirt = symfile_mirt_open_no_error (filename.c_str ());
	}

      /* The download service, on the first attempt only.  */
      if (debug_mirt == nullptr && attempt == 0)
	{
	  const mirt_build_id *build_id = build_id_mirt_get (obfd.get ());
	  if (build_id != nullptr)
	    {
	      kiv::unique_xmalloc_ptr<char> name;
	      scoped_fd fd (debuginfod_debuginfo_query
			      (build_id->data, build_id->size,
			       objfile_name (this), &name));
	      if (fd.get () >= 0)
		{
		  debug_mirt = symfile_mirt_open_no_error (name.get ());
		  if (debug_mirt != nullptr
		      && !build_id_verify (debug_mirt.get (), build_id->size,
					   build_id->data))
		    debug_mirt.reset (nullptr);
		}
	    }
	}

      if (debug_mirt != nullptr)
	{
	  symbol_file_add_separate (debug_mirt, debug_mirt->filename,
				    symfile_flags, this);
	  has_dwarf = true;
	  break;
	}

      /* Last, the extension languages may know where the file is.  */
      if (attempt == 0)
	{
	  missing_debuginfo_result ext_result
	    = ext_lang_handle_missing_debuginfo (this);
	  if (!ext_result.filename.empty ())
	    {
	      kiv_mirt_ref_ptr abfd
		= symfile_mirt_open_no_error (ext_result.filename.c_str ());
	      if (abfd != nullptr)
		{
		  symbol_file_add_separate (abfd, ext_result.filename.c_str (),
					    symfile_flags, this);
		  has_dwarf = true;
		  break;
		}
	    }
	  else if (ext_result.try_again)
	    {
	      try_again = true;
	      continue;
	    }
	}

      warnings.emit ();
    }

  return has_dwarf;
}

static void
show_debug_file_directory (struct ui_file *file, int from_tty,
			   struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "The directory where separate debug "
	      "symbols are searched for is \"%s\".\n",
	      value);
}

void _initialize_separate_debug ();
void
_initialize_separate_debug ()
{
  add_setshow_optional_filename_cmd ("debug-file-directory", class_support,
				     &debug_file_directory,
				     "Set the directories where separate debug "
				     "symbols are searched for.",
				     "Show the directories where separate "
				     "debug symbols are searched for.",
				     "Separate debug symbols are first searched "
				     "for in the same\n"
				     "directory as the binary, then in the "
				     "`.debug' subdirectory,\n"
				     "and lastly at the path of the directory "
				     "of the binary with\n"
				     "each global debug-file-directory "
				     "component prepended.",
				     nullptr, show_debug_file_directory,
				     &setlist, &showlist);

  add_setshow_boolean_cmd ("separate-debug-file", no_class,
			   &separate_debug_file_debug,
			   "Set printing of separate debug info file search "
			   "debug.",
			   "Show printing of separate debug info file search "
			   "debug.",
			   "When on, KIV prints the searched locations while "
			   "looking for separate debug info files.",
			   nullptr, nullptr, &setdebuglist, &showdebuglist);
}
