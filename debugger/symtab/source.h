/* Source files: the search path, the rules that rewrite source
   directories, opening a symtab's source, and the names shown for
   files.  */

#ifndef DEBUGGER_SYMTAB_SOURCE_H
#define DEBUGGER_SYMTAB_SOURCE_H

#include <string>

#include "kivsupport/enum-flags.h"
#include "kivsupport/scoped-fd.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct symtab;

/* Options of openp.  */
enum openp_flag
{
  /* Try the name as given before the path; give up on a name with "/"
     if that fails.  */
  OPENP_CWD_FIRST = 0x1,

  /* Search the path even for names that contain "/".  */
  OPENP_PATH_FOR_ABSOLUTE = 0x2,

  /* Return the opened file's name with symbolic links resolved.  */
  OPENP_REALPATH = 0x4,
};
DEF_ENUM_FLAGS_TYPE (openp_flag, openp_flags);

/* Open STRING along the ":"-separated PATH ("$cwd" and "$cdir" allowed);
   the descriptor, or -1 with errno set.  */
extern int openp (const char *path, openp_flags opts, const char *string,
		  int mode, kiv::unique_xmalloc_ptr<char> *filename_opened);

/* The source search path.  */
extern std::string source_path;

/* Reset the source path to "$cdir:$cwd".  */
extern void init_source_path ();

/* Add the directories of DIRNAME at the front of *WHICH_PATH.  */
extern void add_path (const char *dirname, char **which_path,
		      int parse_separators);
extern void add_path (const char *dirname, std::string &which_path,
		      int parse_separators);

/* Add DIRNAME to the source path, parsing separators.  */
extern void mod_path (const char *dirname, std::string &which_path);

/* Add one directory to the source path ("--directory").  */
extern void directory_switch (const char *dirname, int from_tty);

/* Find FILENAME along the source path.  */
extern bool source_full_path_of (const char *filename,
				 kiv::unique_xmalloc_ptr<char> *full_pathname);

/* PATH rewritten by the first substitute-path rule that matches, or
   null.  */
extern kiv::unique_xmalloc_ptr<char> rewrite_source_path (const char *path);

/* Open FILENAME compiled in DIRNAME; *FULLNAME is the name to try first
   and becomes the name opened.  A negated errno on failure.  */
extern scoped_fd find_and_open_source
  (const char *filename, const char *dirname,
   kiv::unique_xmalloc_ptr<char> *fullname);

/* Open the source of S.  */
extern scoped_fd open_source_file (struct symtab *s);

/* The full name of FILENAME compiled in DIRNAME, found or made up.  */
extern kiv::unique_xmalloc_ptr<char> find_source_or_rewrite
  (const char *filename, const char *dirname);

/* The absolute name of S's file, cached in the symtab.  */
extern const char *symtab_to_fullname (struct symtab *s);

/* The name of S's file as "set filename-display" says.  */
extern const char *symtab_to_filename_for_display (struct symtab *symtab);

/* Whether "set source open" allows opening source files.  */
extern bool source_open_p ();

/* Forget every cached full name of source files, the cached texts and
   the file listed last.  */
extern void forget_cached_source_info ();

/* Add a substitute-path rule.  */
extern void add_substitute_path_rule (const char *from, const char *to);

#endif /* DEBUGGER_SYMTAB_SOURCE_H */
