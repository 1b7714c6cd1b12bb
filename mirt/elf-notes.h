/* Notes of ELF files: the walk over a note area, the parsers of core-file
   notes, the pseudo-sections they make, and the build id of an image
   found inside a core file.  */

#ifndef MIRT_ELF_NOTES_H
#define MIRT_ELF_NOTES_H

#include <cstddef>
#include <cstdint>

#include "mirt/elf-mirt.h"

/* A static-probe ("stapsdt") note of an object, kept whole; the list
   hangs off the per-object record, newest first.  */
struct sdt_note
{
  sdt_note *next;
  uint64_t size;
  uint8_t data[1];
};

/* Reads SIZE bytes of notes at OFFSET and walks them; true at once for
   an empty or unknown (all ones) size.  */
bool elf_read_notes (mirt *abfd, mirt_file_ptr offset, mirt_size_type size,
		     size_t align);

/* Walks the notes in BUF (SIZE bytes, read from file offset OFFSET):
   objects record build ids, program properties and static-probe notes,
   cores hand every note to the core-note parsers.  False for a malformed
   area or when a parser fails.  */
bool _mirt_elf_parse_notes (mirt *abfd, char *buf, size_t size,
			    mirt_file_ptr offset, size_t align);

/* The "GNU" notes of objects and cores: the build id and program
   properties.  */
bool elfobj_parse_build_note (mirt *abfd, Elf_Internal_Note *note);

/* Called before the first segment of a core is read: the per-core state
   of the note parsers starts afresh.  */
void _mirt_elfcore_begin_notes (mirt *abfd);

/* Hands one core-file note to the parser of its owner.  */
bool elfcore_dispatch_note (mirt *abfd, Elf_Internal_Note *note);

/* A section NAME/<thread> over SIZE bytes at FILEPOS, and NAME itself
   when no section has that name yet.  The thread is the core's lwpid,
   or its pid while that is 0.  */
bool _mirt_elfcore_make_pseudosection (mirt *abfd, const char *name,
				       mirt_size_type size,
				       mirt_file_ptr filepos);

/* Up to MAX bytes of START, stopping before a NUL, as a string in the
   handle's pool; null when memory runs out.  */
char *_mirt_elfcore_strndup (mirt *abfd, const char *start, size_t max);

/* Removes one trailing blank from a command line copied from a note
   (kernels leave one after the last argument).  Null is left alone.  */
void _mirt_elfcore_trim_one_blank (char *command);

/* Looks for an ELF image at OFFSET of a core file (the start of a
   loadable segment) and reads its notes until the core has a build id;
   true when one was found.  */
bool _mirt_elf64_core_find_build_id (mirt *abfd, mirt_vma offset);
bool _mirt_elf32_core_find_build_id (mirt *abfd, mirt_vma offset);

/* Program properties; parsed only when their reader is in the build.  */
bool _mirt_elf_parse_zeru_properties (mirt *abfd, Elf_Internal_Note *note)
  __attribute__ ((weak));

#endif /* MIRT_ELF_NOTES_H */
