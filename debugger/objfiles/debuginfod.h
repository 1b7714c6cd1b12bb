/* The interface to the debuginfod service, which could fetch missing
   debug files, executables, sources and sections by build ID.  This
   build has no client: every query reports that it is not
   implemented.  */

#ifndef DEBUGGER_OBJFILES_DEBUGINFOD_H
#define DEBUGGER_OBJFILES_DEBUGINFOD_H

#include "kivsupport/scoped-fd.h"
#include "kivsupport/unique-xmalloc-ptr.h"

/* Each returns a descriptor of the fetched file, with its path in
   *DESTNAME, or a negated error number (here always -ENOSYS).  */
extern scoped_fd debuginfod_source_query
  (const unsigned char *build_id, int build_id_len, const char *srcpath,
   kiv::unique_xmalloc_ptr<char> *destname);

extern scoped_fd debuginfod_debuginfo_query
  (const unsigned char *build_id, int build_id_len, const char *filename,
   kiv::unique_xmalloc_ptr<char> *destname);

extern scoped_fd debuginfod_exec_query
  (const unsigned char *build_id, int build_id_len, const char *filename,
   kiv::unique_xmalloc_ptr<char> *destname);

extern scoped_fd debuginfod_section_query
  (const unsigned char *build_id, int build_id_len, const char *filename,
   const char *section_name, kiv::unique_xmalloc_ptr<char> *destname);

#endif /* DEBUGGER_OBJFILES_DEBUGINFOD_H */
