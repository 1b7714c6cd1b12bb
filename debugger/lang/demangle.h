/* Demangling: the settings that say whether names are shown demangled,
   and the demangler entry that the debugger calls.  */

#ifndef DEBUGGER_LANG_DEMANGLE_H
#define DEBUGGER_LANG_DEMANGLE_H

#include "kivsupport/unique-xmalloc-ptr.h"
#include "libtorv/demangle.h"

/* Show demangled names when displaying symbols.  */
extern bool demangle;

/* Demangle names in disassembly listings.  */
extern bool asm_demangle;

/* Whether C is one of the characters some compilers put into generated
   C++ names.  */
extern bool is_cplus_marker (int c);

/* The demangled form of NAME with the demangler's OPTIONS, or null.  */
extern kiv::unique_xmalloc_ptr<char> kiv_demangle (const char *name,
						   int options);

#endif /* DEBUGGER_LANG_DEMANGLE_H */
