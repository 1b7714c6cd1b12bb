/* The first line of a function past its prologue, and the line-table
   services of prologue and epilogue analysis.  */

#ifndef DEBUGGER_SYMTAB_PROLOGUE_H
#define DEBUGGER_SYMTAB_PROLOGUE_H

#include <optional>

#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/symtab.h"

struct kivarch;

/* The position of the function at FUNC_ADDR in SECTION; with
   FUNFIRSTLINE, past its prologue.  */
extern symtab_and_line find_function_start_sal (CORE_ADDR func_addr,
						obj_section *section,
						bool funfirstline);

/* The same for the function symbol SYM.  */
extern symtab_and_line find_function_start_sal (symbol *sym,
						bool funfirstline);

/* Move SAL past the prologue of its function.  */
extern void skip_prologue_sal (struct symtab_and_line *sal);

/* The end of the prologue of the function at FUNC_ADDR as the line
   changes show it, or 0.  */
extern CORE_ADDR skip_prologue_using_sal (struct kivarch *arch,
					  CORE_ADDR func_addr);

/* Where the epilogue of the function at FUNC_ADDR begins, by the line
   table's marks.  */
extern std::optional<CORE_ADDR> find_epilogue_using_linetable
  (CORE_ADDR func_addr);

/* The function symbol that starts exactly at MSYMBOL's function
   address.  */
extern struct symbol *find_function_alias_target
  (bound_minimal_symbol msymbol);

#endif /* DEBUGGER_SYMTAB_PROLOGUE_H */
