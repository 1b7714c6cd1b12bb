/* File-name comparison and hashing.  On this host names use "/" only and
   are case-sensitive, so comparison is plain string comparison.  */

#ifndef ZERULIB_FILENAMES_H
#define ZERULIB_FILENAMES_H

#include <cstddef>
#include <cstdint>

extern int filename_cmp (const char *s1, const char *s2);
extern int filename_ncmp (const char *s1, const char *s2, size_t n);

/* A hash under which names equal by filename_eq hash equally.
   Backslashes count as "/" and letters as lower case.  */
extern uint32_t filename_hash (const void *s);

/* Non-zero when filename_cmp calls the names equal; shaped for use as a
   hash-table equality function.  */
extern int filename_eq (const void *s1, const void *s2);

/* Non-zero when both names have the same canonical form.  */
extern int canonical_filename_eq (const char *a, const char *b);

#endif /* ZERULIB_FILENAMES_H */
