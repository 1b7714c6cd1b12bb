/* File-name globbing: the portability library's replacement of the
   system's glob, with brace alternatives, home-directory expansion, a
   directories-only hint and caller-supplied directory functions.

   This header takes the place of the system's <glob.h>; do not include
   both in one file.  */

#ifndef ZERULIB_GLOB_H
#define ZERULIB_GLOB_H

#include <cstddef>
#include <sys/stat.h>

struct dirent;

struct glob_t
{
  /* Path names found so far.  */
  size_t gl_pathc;
  /* gl_offs null slots, gl_pathc names (each its own heap block), null.  */
  char **gl_pathv;
  /* Null slots reserved at the start of gl_pathv (with GLOB_DOOFFS).  */
  size_t gl_offs;
  /* The flags of the last successful call, plus GLOB_HADMAGIC when a
     pattern component had metacharacters.  */
  int gl_result_flags;

  /* Used instead of closedir, readdir, opendir, lstat and stat with
     GLOB_DIRHOOKS.  Streams are the hooks' own.  */
  void (*gl_closedir_hook) (void *stream);
  struct dirent *(*gl_readdir_hook) (void *stream);
  void *(*gl_opendir_hook) (const char *path);
  int (*gl_lstat_hook) (const char *path, struct stat *st);
  int (*gl_stat_hook) (const char *path, struct stat *st);
};

/* Flags.  */
#define GLOB_ERR 0x1		/* Unreadable directories abort.  */
#define GLOB_MARK 0x2		/* Append "/" to directories.  */
#define GLOB_NOSORT 0x4		/* Leave the results unsorted.  */
#define GLOB_DOOFFS 0x8		/* Reserve gl_offs null slots.  */
#define GLOB_NOCHECK 0x10	/* No match gives the pattern itself.  */
#define GLOB_APPEND 0x20	/* Add to the results of an earlier call.  */
#define GLOB_NOESCAPE 0x40	/* Backslash is an ordinary character.  */
#define GLOB_DOTFILES 0x80	/* Wildcards match a leading ".".  */
#define GLOB_HADMAGIC 0x100	/* Result only: metacharacters were seen.  */
#define GLOB_DIRHOOKS 0x200	/* Use the gl_*_hook functions.  */
#define GLOB_BRACES 0x400	/* Expand {a,b} alternatives.  */
#define GLOB_PLAINASIS 0x800	/* A plain last component is not checked.  */
#define GLOB_HOMEDIR 0x1000	/* Expand ~ and ~user where possible.  */
#define GLOB_DIRSONLY 0x2000	/* Only directories are wanted (a hint).  */
#define GLOB_HOMEDIR_STRICT 0x4000 /* As GLOB_HOMEDIR; unknown is no match.  */

/* Results other than 0.  */
#define GLOB_NOSPACE 1
#define GLOB_ABORTED 2
#define GLOB_NOMATCH 3

/* Expand PATTERN into RESULT.  ERRFUNC, when given, hears of every
   directory that cannot be read and aborts the expansion by returning
   non-zero.  Returns 0 or one of the codes above; -1 with errno EINVAL
   for bad arguments.  */
extern int rpl_glob (const char *pattern, int flags,
		     int (*errfunc) (const char *path, int error),
		     glob_t *result);

/* Free the names and the vector of RESULT; gl_pathc is left alone.  */
extern void rpl_globfree (glob_t *result);

#endif /* ZERULIB_GLOB_H */
