/* The working directory, found once and kept.  */

#ifndef ZERULIB_GETPWD_H
#define ZERULIB_GETPWD_H

/* The working directory: PWD when it names the same directory as "."
   (keeping the user's symbolic links), else getcwd's answer.  The same
   pointer every time; a change of directory later is not seen.  Null with
   errno set when it cannot be found (and forever after).  */
extern char *getpwd ();

#endif /* ZERULIB_GETPWD_H */
