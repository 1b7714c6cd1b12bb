/* The symbol reader of ELF object files: minimal symbols from the
   regular, dynamic and synthetic symbol tables and from the PLT's
   relocations.  */

#ifndef DEBUGGER_OBJFILES_ELFREAD_H
#define DEBUGGER_OBJFILES_ELFREAD_H

#include "debugger/symtab/symfile.h"
#include "mirt/mirt.h"

struct objfile;

/* The debugging sections the reader hands to the other readers.  */
struct elf_debug_sections
{
  asection *stab = nullptr;
  asection *mdebug = nullptr;
  asection *ctf = nullptr;
};

/* The kinds of symbol tables.  */
enum elf_symbol_table_kind
{
  ST_REGULAR,
  ST_DYNAMIC,
  ST_SYNTHETIC,
};

/* Record OBJFILE's minimal symbols from its ELF symbol tables.  Errors
   ("Can't read symbols from ...") are thrown.  */
extern void elf_read_minimal_symbols (struct objfile *objfile,
				      const elf_debug_sections *ei);

/* Read OBJFILE as an ELF file: its minimal symbols, then what the other
   readers find.  */
extern void elf_read_symbol_file (struct objfile *objfile,
				  symfile_add_flags symfile_flags);

#endif /* DEBUGGER_OBJFILES_ELFREAD_H */
