/* Allocation wrappers that set the library error, the handle's pool,
   block reading and mapping, the generic section-contents reader and
   writer, the stub operations of unsupported vector slots and address
   printing.  */

#ifndef MIRT_MEMORY_H
#define MIRT_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "mirt/mirt.h"

void *_mirt_checked_malloc (size_t size);
void *_mirt_checked_realloc (void *block, size_t size);
void *_mirt_checked_realloc_or_free (void *block, size_t size);
void *_mirt_checked_zalloc (size_t size);

void *mirt_alloc (mirt *abfd, size_t size);
void *mirt_zalloc (mirt *abfd, size_t size);
void mirt_release (mirt *abfd, void *block);

bool _mirt_write_be32 (mirt *abfd, unsigned int value);

/* Page size settings.  */
extern uintptr_t _mirt_pagesize;
extern uintptr_t _mirt_pagesize_m1;
extern uintptr_t _mirt_minimum_mmap_size;

void *_mirt_map_or_read_temporary (mirt *abfd, size_t size, void **base,
				   size_t *length);
void _mirt_munmap_readonly_temporary (void *block, size_t length);
void *_mirt_map_readonly (mirt *abfd, size_t size, int prot, void **base,
			  size_t *length);
void *_mirt_map_or_read_persistent (mirt *abfd, size_t size);
void *_mirt_alloc_and_read (mirt *abfd, size_t size, size_t read_size);
bool _mirt_mmap_read_temporary (void **data, size_t *size, void **base,
				mirt *abfd, bool final_link);
/* Unmaps every persistent mapping of ABFD and the record pages.  */
void _mirt_munmap_persistent (mirt *abfd);

bool _mirt_generic_get_section_contents (mirt *abfd, asection *section,
					 void *location, mirt_file_ptr offset,
					 mirt_size_type count);
bool _mirt_generic_write_section_contents (mirt *abfd, asection *section,
					   const void *location,
					   mirt_file_ptr offset,
					   mirt_size_type count);
bool _mirt_generic_is_local_label_name (mirt *abfd, const char *name);

void mirt_sprintf_vma (mirt *abfd, char *buf, mirt_vma value);
void mirt_fprintf_vma (mirt *abfd, void *stream, mirt_vma value);
mirt_vma mirt_scan_vma (const char *text, const char **end, int base);
/* True for a handle whose addresses are 32 bits wide.  */
bool _mirt_handle_is_32bit (const mirt *abfd);

/* Stub operations.  Each is a family of functions so that it can be
   plugged into slots of different types.  */
bool _mirt_stub_false (mirt *);
bool _mirt_stub_true (mirt *);
void _mirt_stub_void (mirt *);
bool _mirt_stub_false_error (mirt *);
long _mirt_stub_minus_one_error (mirt *);
mirt_cleanup _mirt_stub_wrong_format (mirt *);
long _mirt_norelocs_upper_bound (mirt *, asection *);
long _mirt_norelocs_canonicalize (mirt *, asection *, arelent **,
				  asymbol **);
bool mirt_generic_is_group_section (mirt *, const asection *);
const char *mirt_generic_group_name (mirt *, const asection *);
bool mirt_generic_discard_group (mirt *, asection *);

#endif /* MIRT_MEMORY_H */
