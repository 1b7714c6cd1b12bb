/* Argument vectors: null-terminated arrays of heap strings, each string
   and the array a separate block (xmalloc), freed with freeargv.  */

#ifndef LIBTORV_ARGV_H
#define LIBTORV_ARGV_H

#include <cstdio>

/* Split TEXT into words with shell-like quoting: single and double quotes
   group, a backslash takes the next character literally.  Null for null
   TEXT; an empty or blank TEXT gives one empty word.  */
char **buildargv (const char *text);

/* Each argument on its own line, quoted so that buildargv reads it back.
   0 on success, 1 when STREAM is null or a write fails.  */
int writeargv (char *const *argv, FILE *stream);

/* Replace each argument "@FILE" after the program name by the words of
   FILE, recursively.  The caller's vector is never changed: the first
   replacement makes a copy and *ARGVP is set to it.  Unreadable files
   leave their argument as it is; a directory, or 2000 "@" arguments, end
   the process with a message.  */
void expandargv (int *argcp, char ***argvp);

char **dupargv (char *const *argv);
void freeargv (char **argv);
int countargv (char *const *argv);

#endif /* LIBTORV_ARGV_H */
