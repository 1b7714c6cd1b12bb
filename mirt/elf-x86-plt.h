/* Procedure linkage tables of the x86 ELF back ends: the entry shapes
   both back ends recognise, and the builder that turns the entries of an
   executable's or shared object's PLT sections into synthetic "name@plt"
   symbols.  */

#ifndef MIRT_ELF_X86_PLT_H
#define MIRT_ELF_X86_PLT_H

#include <cstdint>

#include "mirt/elf-mirt.h"
#include "mirt/symbols.h"

/* A lazy PLT: a first entry that enters the dynamic linker and entries
   that push their relocation index.  The offsets say where the link
   fills each field; recognition uses the templates and the GOT
   displacement fields of the entries that jump through the GOT.  */
struct x86_lazy_plt_shape
{
  const uint8_t *plt0_entry;
  unsigned int plt0_entry_size;
  const uint8_t *plt_entry;
  unsigned int plt_entry_size;
  unsigned int plt0_got1_offset;
  unsigned int plt0_got2_offset;
  unsigned int plt_got_offset;
  unsigned int plt_reloc_offset;
  unsigned int plt_plt_offset;
  unsigned int plt_got_insn_size;
  unsigned int plt_plt_insn_end;
  unsigned int plt_lazy_offset;
  const uint8_t *pic_plt0_entry;
  const uint8_t *pic_plt_entry;
};

/* A non-lazy PLT entry: one indirect jump through the symbol's GOT
   slot.  */
struct x86_non_lazy_plt_shape
{
  const uint8_t *plt_entry;
  const uint8_t *pic_plt_entry;
  unsigned int plt_entry_size;
  unsigned int plt_got_offset;
  unsigned int plt_got_insn_size;
};

/* Kinds of PLT section found by recognition; bits combine.  */
enum x86_plt_kind
{
  x86_plt_unknown = -1,
  x86_plt_non_lazy = 0,
  x86_plt_lazy = 1 << 0,
  x86_plt_pic = 1 << 1,
  x86_plt_second = 1 << 2,
  x86_plt_lazy_second = x86_plt_lazy | x86_plt_second
};

/* One PLT section as recognition left it.  CONTENTS is heap memory owned
   by the record until the builder frees it.  */
struct x86_plt_scan
{
  const char *name;
  asection *sec;
  uint8_t *contents;
  int kind;
  unsigned int plt_got_offset;
  unsigned int plt_got_insn_size;
  unsigned int plt_entry_size;
  long count;
};

/* Builds the synthetic symbols of the entries of the PLT sections in
   PLTS[0..NPLTS) (those with contents), COUNT entries in all, from the
   dynamic relocations (RELSIZE bytes of pointers, as the upper-bound
   query gave) against DYNSYMS.  x86-64 entries address their GOT slot
   relative to the next instruction; i386 entries address it absolutely,
   or, in position-independent kinds, relative to GOT_ADDR (all ones: the
   start of ".got.plt", else of ".got").  Frees every CONTENTS.  Returns
   the number of symbols, the block (symbols then names, the caller's to
   free) in *RET; -1 when none was made or on failure.  */
long x86_elf_synthetic_from_plts (mirt *abfd, long count, long relsize,
				  mirt_vma got_addr, x86_plt_scan *plts,
				  unsigned int nplts, asymbol **dynsyms,
				  asymbol **ret);

/* Reads the contents of the section of PLT's name into PLT; false when
   it does not exist, is empty or has no contents, and false with *STOP
   set when it cannot be read (the scan ends there).  */
bool x86_plt_read_contents (mirt *abfd, x86_plt_scan *plt, bool *stop);

/* The target vectors' synthetic-symbol operations.  */
long elf_x86_64_plt_synthetic_symbols (mirt *abfd, long symcount,
				       asymbol **syms, long dynsymcount,
				       asymbol **dynsyms, asymbol **ret);
long elf_i386_get_synthetic_symtab (mirt *abfd, long symcount,
				    asymbol **syms, long dynsymcount,
				    asymbol **dynsyms, asymbol **ret);

#endif /* MIRT_ELF_X86_PLT_H */
