/* Obstack helpers of the support library: hash tables whose storage
   lives on an obstack, and string concatenation onto an obstack.  */

#ifndef KIVSUPPORT_KIV_OBSTACK_H
#define KIVSUPPORT_KIV_OBSTACK_H

#include "libtorv/obstack.h"

#include <cstddef>

/* Allocation function for htab_create_alloc_ex with the obstack as its
   data argument: zeroed room for COUNT elements of SIZE bytes.  */
void *hashtab_obstack_allocate (void *data, size_t count, size_t size);

/* The matching release: does nothing, the memory goes with the
   obstack.  */
void dummy_obstack_deallocate (void *data, void *object);

/* Concatenate the strings that follow OBSTACK up to a null pointer into
   one NUL-terminated object on OBSTACK; returns its first character.  */
char *obconcat (struct obstack *obstack, ...);

#endif /* KIVSUPPORT_KIV_OBSTACK_H */
