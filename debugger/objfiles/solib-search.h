/* Finding the host file of a library or executable that the target
   names, opening it, and the ELF dynamic-section utilities the schemes
   share.  */

#ifndef DEBUGGER_OBJFILES_SOLIB_SEARCH_H
#define DEBUGGER_OBJFILES_SOLIB_SEARCH_H

#include "debugger/objfiles/kiv-mirt.h"
#include "kivsupport/function-view.h"
#include "kivsupport/unique-xmalloc-ptr.h"

/* The host path of the library PATHNAME, with an open descriptor in
   *FD when FD is given; null when not found.  */
extern kiv::unique_xmalloc_ptr<char> solib_find (const char *pathname,
						 int *fd);

/* The same for an executable; never throws.  */
extern kiv::unique_xmalloc_ptr<char> exec_file_find (const char *pathname,
						     int *fd);

/* Find, open and check the library PATHNAME; null when the file does not
   exist, an error for any other failure.  */
extern kiv_mirt_ref_ptr solib_mirt_open (const char *pathname);

/* Open the found file PATHNAME (descriptor FD) and check it.  */
extern kiv_mirt_ref_ptr solib_mirt_fopen (const char *pathname, int fd);

/* Remember that the library SONAME of the core file CORE_MIRT has the
   build ID BUILD_ID (bytes).  */
extern void set_cmirt_soname_build_id (mirt *core_mirt, const char *soname,
				       const mirt_build_id *build_id);

/* The build ID, in lowercase hexadecimal, that the core file recorded
   for the library at PATH (looked up by its base name), or null.  */
extern kiv::unique_xmalloc_ptr<char> find_core_library_build_id
  (mirt *core_mirt, const char *path);

/* The value of the first dynamic entry of TAG in ABFD, read at run time
   from the inferior when it can be, and the entry's address.  */
extern bool kiv_mirt_scan_elf_dyntag (const int desired_dyntag, mirt *abfd,
				      CORE_ADDR *ptr, CORE_ADDR *ptr_addr);

/* The soname of the ELF file FILENAME, or null.  */
extern kiv::unique_xmalloc_ptr<char> kiv_mirt_read_elf_soname
  (const char *filename);

/* The address of the first symbol of ABFD that MATCH accepts, or 0.  */
extern CORE_ADDR kiv_mirt_lookup_symbol_from_symtab
  (mirt *abfd, kiv::function_view<bool (const asymbol *)> match);
extern CORE_ADDR kiv_mirt_lookup_symbol
  (mirt *abfd, kiv::function_view<bool (const asymbol *)> match);

#endif /* DEBUGGER_OBJFILES_SOLIB_SEARCH_H */
