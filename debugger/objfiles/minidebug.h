/* The compressed symbol table that an ELF file may embed in its
   ".gnu_debugdata" section: a small ELF object in the XZ format, opened
   as a handle whose bytes are decompressed one XZ block at a time.  */

#ifndef DEBUGGER_OBJFILES_MINIDEBUG_H
#define DEBUGGER_OBJFILES_MINIDEBUG_H

#include "debugger/objfiles/kiv-mirt.h"

struct objfile;

/* The handle of the object embedded in OBJFILE's ".gnu_debugdata"
   section, or null when there is none.  */
extern kiv_mirt_ref_ptr find_separate_debug_file_in_section
  (struct objfile *objfile);

/* The same for the handle ABFD, whose embedded object is named after
   NAME.  */
extern kiv_mirt_ref_ptr find_separate_debug_file_in_mirt (mirt *abfd,
							   const char *name);

#endif /* DEBUGGER_OBJFILES_MINIDEBUG_H */
