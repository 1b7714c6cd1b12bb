/* Shell wildcard matching of names.

   fnmatch is the plain byte matcher the debugger and the object-file
   library use to match file and target names; rpl_fnmatch is the
   replacement of the system's fnmatch used by globbing, with multibyte
   characters, character classes and extended patterns.

   This header takes the place of the system's <fnmatch.h>; do not include
   both in one file.  */

#ifndef ZERULIB_FNMATCH_H
#define ZERULIB_FNMATCH_H

/* "/" in the string is matched only by "/" in the pattern.  */
#define FNM_PATHNAME 0x1
#define FNM_FILE_NAME FNM_PATHNAME
/* Backslash is an ordinary character.  */
#define FNM_NOESCAPE 0x2
/* A leading "." must be matched explicitly.  */
#define FNM_PERIOD 0x4
/* The pattern may match a leading part of the string up to a "/".  */
#define FNM_LEADING_DIR 0x8
#define FNM_DIRPREFIX FNM_LEADING_DIR
/* Letters compare without case.  */
#define FNM_CASEFOLD 0x10
#define FNM_ANYCASE FNM_CASEFOLD
/* ?(...), *(...), +(...), @(...) and !(...) (rpl_fnmatch only).  */
#define FNM_EXTPATTERNS 0x20

#define FNM_NOMATCH 1

/* 0 when STRING matches PATTERN, FNM_NOMATCH otherwise.  Bytes are
   compared as they are; case folding is locale-independent.  */
extern int fnmatch (const char *pattern, const char *string, int flags);

/* 0 on a match, FNM_NOMATCH otherwise, -1 when a text is not valid in
   the locale's multibyte encoding, -2 when memory ran out.  */
extern int rpl_fnmatch (const char *pattern, const char *string, int flags);

#endif /* ZERULIB_FNMATCH_H */
