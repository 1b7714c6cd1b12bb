/* Concatenation of a null-terminated list of strings.  */

#ifndef LIBTORV_CONCAT_H
#define LIBTORV_CONCAT_H

#include <cstddef>

/* A new xmalloc'd string holding the arguments in order.  */
char *concat (const char *first, ...);
/* As concat, then frees OLD (which may be null or one of the arguments).  */
char *reconcat (char *old, const char *first, ...);
/* Total length of the arguments, without a terminating zero.  */
size_t concat_length (const char *first, ...);
/* Copies the arguments and a zero into DESTINATION; returns it.  */
char *concat_copy (char *destination, const char *first, ...);
/* concat_copy into the buffer libtorv_concat_ptr points to.  */
char *concat_copy2 (const char *first, ...);

extern char *libtorv_concat_ptr;

#endif /* LIBTORV_CONCAT_H */
