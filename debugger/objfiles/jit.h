/* The interface through which programs that generate code at run time
   describe it: the descriptor and registration function in their
   memory, and the per-objfile records of the debugger.  */

#ifndef DEBUGGER_OBJFILES_JIT_H
#define DEBUGGER_OBJFILES_JIT_H

#include <cstdint>

#include "kivsupport/print-utils.h"

struct objfile;
struct minimal_symbol;
struct breakpoint;
struct kivarch;

/* The JIT data of an objfile that defines the registration function and
   the descriptor.  */
struct jiter_objfile_data
{
  explicit jiter_objfile_data (struct objfile *objfile)
    : objfile (objfile)
  {
  }

  ~jiter_objfile_data ();

  jiter_objfile_data (const jiter_objfile_data &) = delete;
  jiter_objfile_data &operator= (const jiter_objfile_data &) = delete;

  struct objfile *objfile;

  /* "__jit_debug_register_code" and "__jit_debug_descriptor".  */
  minimal_symbol *register_code = nullptr;
  minimal_symbol *descriptor = nullptr;

  /* Where the registration breakpoint was planted, 0 for nowhere, and
     the breakpoint.  */
  CORE_ADDR cached_code_address = 0;
  struct breakpoint *jit_breakpoint = nullptr;
};

/* The JIT data of an objfile made from a code entry.  */
struct jited_objfile_data
{
  jited_objfile_data (CORE_ADDR addr, CORE_ADDR symfile_addr,
		      ULONGEST symfile_size)
    : addr (addr), symfile_addr (symfile_addr), symfile_size (symfile_size)
  {
  }

  /* The code entry in the inferior.  */
  CORE_ADDR addr;
  CORE_ADDR symfile_addr;
  ULONGEST symfile_size;
};

/* Plant or move the registration breakpoints of the current program
   space.  */
extern void jit_breakpoint_re_set ();

/* A hit of JITER's registration breakpoint.  */
extern void jit_event_handler (struct kivarch *arch, struct objfile *jiter);

#endif /* DEBUGGER_OBJFILES_JIT_H */
