/* Canonical file names.  */

#ifndef ZERULIB_CANONICALIZE_H
#define ZERULIB_CANONICALIZE_H

#include <cstdlib>

/* The C library may declare a function of this name; ours replaces it.  */
#undef canonicalize_file_name
#define canonicalize_file_name rpl_canonicalize_file_name

/* The absolute name of NAME with every symbolic link, "." and ".."
   resolved, as a new heap string the caller frees; null with errno set
   by the system when there is none.  */
extern char *canonicalize_file_name (const char *name);

#endif /* ZERULIB_CANONICALIZE_H */
