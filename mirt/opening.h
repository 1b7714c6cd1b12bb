/* Creating handles for files, descriptors, streams, caller-supplied I/O
   and memory, and closing them.  */

#ifndef MIRT_OPENING_H
#define MIRT_OPENING_H

#include <cstdio>
#include <sys/stat.h>
#include "mirt/mirt.h"

/* How many of the next handles take identifiers counted down from the
   all-ones value.  */
extern unsigned int mirt_use_reserved_id;

mirt *_mirt_allocate_handle (void);
mirt *_mirt_new_nested_handle (mirt *container);
void _mirt_delete_handle (mirt *abfd);
bool _mirt_release_handle_memory (mirt *abfd);

mirt *mirt_fopen (const char *filename, const char *target_name,
		  const char *mode, int fd);
mirt *mirt_openr (const char *filename, const char *target_name);
mirt *mirt_fdopenr (const char *filename, const char *target_name, int fd);
mirt *mirt_fdopenw (const char *filename, const char *target_name, int fd);
mirt *mirt_openstreamr (const char *filename, const char *target_name,
			FILE *stream);

typedef void *(*mirt_iovec_open_func) (mirt *nbfd, void *open_closure);
typedef int64_t (*mirt_iovec_pread_func) (mirt *nbfd, void *stream,
					  void *buf, int64_t nbytes,
					  int64_t offset);
typedef int (*mirt_iovec_close_func) (mirt *nbfd, void *stream);
typedef int (*mirt_iovec_stat_func) (mirt *abfd, void *stream,
				     struct stat *sb);
mirt *mirt_openr_iovec (const char *filename, const char *target_name,
			mirt_iovec_open_func open_func, void *open_closure,
			mirt_iovec_pread_func pread_func,
			mirt_iovec_close_func close_func,
			mirt_iovec_stat_func stat_func);
extern const mirt_iovec opncls_iovec;

mirt *mirt_openw (const char *filename, const char *target_name);
mirt *mirt_create (const char *filename, mirt *templ);
bool mirt_make_writable (mirt *abfd);
bool mirt_make_readable (mirt *abfd);
const char *mirt_set_filename (mirt *abfd, const char *filename);

bool mirt_close (mirt *abfd);
bool mirt_close_all_done (mirt *abfd);

/* Reads LEN bytes of another process's memory at VMA into MYADDR; 0 on
   success.  */
typedef int (*mirt_read_memory_func) (mirt_vma vma, uint8_t *myaddr,
				      mirt_size_type len);
mirt *mirt_elf_mirt_from_remote_memory (mirt *templ, mirt_vma ehdr_vma,
					mirt_size_type size,
					mirt_vma *loadbasep,
					mirt_read_memory_func target_read_memory);

/* How an ELF vector reads an image from another process's memory; the
   ELF back end installs it.  */
typedef mirt *(*mirt_elf_remote_reader) (mirt *templ, mirt_vma ehdr_vma,
					 mirt_size_type size,
					 mirt_vma *loadbasep,
					 mirt_read_memory_func read_memory);
extern mirt_elf_remote_reader _mirt_elf_from_remote_memory_hook;

/* How a section's mapped contents are released when its ELF handle is
   deleted; the ELF back end installs it.  */
extern void (*_mirt_elf_unmap_section_hook) (mirt *abfd, asection *sec);

#endif /* MIRT_OPENING_H */
