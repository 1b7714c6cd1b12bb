/* How a symbol file is added: the flags of the symbol-file loaders.  */

#ifndef DEBUGGER_SYMTAB_SYMFILE_ADD_FLAGS_H
#define DEBUGGER_SYMTAB_SYMFILE_ADD_FLAGS_H

#include "kivsupport/enum-flags.h"

/* How a symbol file is added.  */
enum symfile_add_flag : unsigned
{
  /* From a terminal: be chatty and ask.  */
  SYMFILE_VERBOSE = 1 << 1,

  /* The main symbol file.  */
  SYMFILE_MAINLINE = 1 << 2,

  /* Do not re-set breakpoints.  */
  SYMFILE_DEFER_BP_RESET = 1 << 3,

  /* Do not read debugging symbols now.  */
  SYMFILE_NO_READ = 1 << 4,

  /* The name is a description, not a file name.  */
  SYMFILE_NOT_FILENAME = 1 << 5,

  /* Ask even when no symbols would be lost.  */
  SYMFILE_ALWAYS_CONFIRM = 1 << 6,
};
DEF_ENUM_FLAGS_TYPE (enum symfile_add_flag, symfile_add_flags);

#endif /* DEBUGGER_SYMTAB_SYMFILE_ADD_FLAGS_H */
