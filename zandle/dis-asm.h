/* The disassembly information record through which a caller drives a
   printer, the printer entry points and the dispatcher that picks one
   for an architecture.  */

#ifndef ZANDLE_DIS_ASM_H
#define ZANDLE_DIS_ASM_H

#include <cstdint>
#include <cstdio>

#include "mirt/arch-info.h"
#include "mirt/mirt.h"

/* The style of one piece of printed text.  The numbers are exported to
   scripts, so they never change.  */
enum disassembler_style
{
  dis_style_text = 0,
  dis_style_mnemonic = 1,
  dis_style_sub_mnemonic = 2,
  dis_style_assembler_directive = 3,
  dis_style_register = 4,
  dis_style_immediate = 5,
  dis_style_address = 6,
  dis_style_address_offset = 7,
  dis_style_symbol = 8,
  dis_style_comment_start = 9,
};

/* What the last decoded instruction was, for the caller's branch
   analysis.  */
enum dis_insn_type
{
  dis_noninsn = 0,
  dis_nonbranch = 1,
  dis_branch = 2,
  dis_condbranch = 3,
  dis_jsr = 4,
  dis_condjsr = 5,
  dis_dref = 6,
};

struct disassemble_info;

typedef int (*fprintf_ftype) (void *stream, const char *format, ...)
  __attribute__ ((format (printf, 2, 3)));
typedef int (*fprintf_styled_ftype) (void *stream, enum disassembler_style style,
				     const char *format, ...)
  __attribute__ ((format (printf, 3, 4)));

/* Bits of disassemble_info::flags.  */
#define WIDE_OUTPUT 0x10000000
#define DISASSEMBLE_DATA 0x40000000

struct disassemble_info
{
  fprintf_ftype fprintf_func;
  fprintf_styled_ftype fprintf_styled_func;
  void *stream;
  void *application_data;

  enum mirt_flavour flavour;
  enum mirt_architecture arch;
  unsigned long mach;
  enum mirt_endian endian;
  enum mirt_endian endian_code;

  asection *section;
  asymbol **symbols;
  int num_symbols;
  asymbol **symtab;
  int symtab_pos;
  int symtab_size;

  unsigned long flags;
  void *dynamic_relocs;
  long dynamic_reloc_count;

  /* Owned by the running printer; the caller never frees it.  */
  void *private_data;

  /* Reads LENGTH octets at MEMADDR into MYADDR: 0 or an errno value.  */
  int (*read_memory_func) (mirt_vma memaddr, uint8_t *myaddr,
			   unsigned int length, struct disassemble_info *dinfo);
  void (*memory_error_func) (int status, mirt_vma memaddr,
			     struct disassemble_info *dinfo);
  void (*print_address_func) (mirt_vma addr, struct disassemble_info *dinfo);
  asymbol *(*symbol_at_address_func) (mirt_vma addr,
				      struct disassemble_info *dinfo);
  bool (*symbol_is_valid) (asymbol *sym, struct disassemble_info *dinfo);

  const uint8_t *buffer;
  mirt_vma buffer_vma;
  size_t buffer_length;

  int bytes_per_line;
  int bytes_per_chunk;
  enum mirt_endian display_endian;
  unsigned int octets_per_byte;
  unsigned int skip_zeroes;
  unsigned int skip_zeroes_at_end;
  bool disassembler_needs_relocs;

  /* Set by printers that report branch information.  */
  char insn_info_valid;
  char branch_delay_insns;
  char data_size;
  enum dis_insn_type insn_type;
  mirt_vma target;
  mirt_vma target2;

  const char *disassembler_options;
  mirt_vma stop_vma;
  mirt_vma stop_offset;
  bool created_styled_output;
};

/* A printer: prints one instruction at the address and returns the
   number of octets it used, or -1 when its first bytes are unreadable.  */
typedef int (*disassembler_ftype) (mirt_vma, disassemble_info *);

/* Description of one processor's printer options, for help and
   completion.  */
struct disasm_option_arg_t
{
  const char *name;
  const char **values;
};

struct disasm_options_t
{
  const char **name;
  const char **description;
  const disasm_option_arg_t **arg;
};

struct disasm_options_and_args_t
{
  disasm_options_t options;
  disasm_option_arg_t *args;
};

/* The x86 printers: syntax by machine, AT&T, Intel.  */
int print_insn_i386 (mirt_vma pc, disassemble_info *info);
int print_insn_i386_att (mirt_vma pc, disassemble_info *info);
int print_insn_i386_intel (mirt_vma pc, disassemble_info *info);
void print_i386_disassembler_options (FILE *stream);

/* The printer for ARCH, or null when this library has none for it.  */
disassembler_ftype disassembler (enum mirt_architecture arch, bool big,
				 unsigned long mach, mirt *abfd);

void disassembler_usage (FILE *stream);

void init_disassemble_info (disassemble_info *dinfo, void *stream,
			    fprintf_ftype fprintf_func,
			    fprintf_styled_ftype fprintf_styled_func);
void disassemble_set_printf (disassemble_info *dinfo, void *stream,
			     fprintf_ftype fprintf_func,
			     fprintf_styled_ftype fprintf_styled_func);
void disassemble_init_for_target (disassemble_info *dinfo);
void disassemble_free_target (disassemble_info *dinfo);

/* The default callbacks of a fresh record.  */
int buffer_read_memory (mirt_vma memaddr, uint8_t *myaddr, unsigned int length,
			disassemble_info *dinfo);
void perror_memory (int status, mirt_vma memaddr, disassemble_info *dinfo);
void generic_print_address (mirt_vma addr, disassemble_info *dinfo);
asymbol *generic_symbol_at_address (mirt_vma addr, disassemble_info *dinfo);
bool generic_symbol_is_valid (asymbol *sym, disassemble_info *dinfo);

/* Option strings shared by every processor.  */
char *remove_whitespace_and_extra_commas (char *options);
int disassembler_options_cmp (const char *s1, const char *s2);

[[noreturn]] void zandle_assert (const char *file, int line);
#define ZANDLE_ASSERT(x) \
  do { if (!(x)) zandle_assert (__FILE__, __LINE__); } while (0)

#endif /* ZANDLE_DIS_ASM_H */
