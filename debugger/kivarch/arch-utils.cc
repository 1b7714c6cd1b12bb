/* The default methods of the architecture vector.  Most answer "no",
   "nothing" or "unchanged"; a few choose floating-point formats, derive
   breakpoint instructions from breakpoint kinds, or reach the
   disassembler.  */

#include "debugger/kivarch/arch-utils.h"

#include "debugger/kivarch/kivarch-internal.h"

#include <cstring>

#include "debugger/cli/quit-flag.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/values/value.h"
#include "debugger/target/target.h"
#include "libtorv/floatformat.h"
#include "zandle/dis-asm.h"

int
no_op_reg_to_regnum (struct kivarch *kivarch, int regnum)
{
  return regnum;
}

CORE_ADDR
core_addr_identity (struct kivarch *kivarch, CORE_ADDR addr)
{
  return addr;
}

CORE_ADDR
default_remove_non_address_bits (struct kivarch *kivarch, CORE_ADDR pointer)
{
  return pointer;
}

CORE_ADDR
convert_from_func_ptr_addr_identity (struct kivarch *kivarch, CORE_ADDR addr,
				     struct target_ops *targ)
{
  return addr;
}

CORE_ADDR
default_adjust_dwarf2_addr (CORE_ADDR pc)
{
  return pc;
}

CORE_ADDR
default_adjust_dwarf2_line (CORE_ADDR addr, int rel)
{
  return addr;
}

int
default_remote_register_number (struct kivarch *kivarch, int regno)
{
  return regno;
}

CORE_ADDR
default_update_call_site_pc (struct kivarch *kivarch, CORE_ADDR pc)
{
  return pc;
}

int
cannot_register_not (struct kivarch *kivarch, int regnum)
{
  return 0;
}

CORE_ADDR
generic_skip_trampoline_code (const frame_info_ptr &frame, CORE_ADDR pc)
{
  return 0;
}

CORE_ADDR
generic_skip_solib_resolver (struct kivarch *kivarch, CORE_ADDR pc)
{
  return 0;
}

int
generic_in_solib_return_trampoline (struct kivarch *kivarch, CORE_ADDR pc,
				    const char *name)
{
  return 0;
}

int
generic_stack_frame_destroyed_p (struct kivarch *kivarch, CORE_ADDR pc)
{
  return 0;
}

bool
default_in_indirect_branch_thunk (struct kivarch *kivarch, CORE_ADDR pc)
{
  return false;
}

int
default_code_of_frame_writable (struct kivarch *kivarch,
				const frame_info_ptr &frame)
{
  return 1;
}

int
generic_convert_register_p (struct kivarch *kivarch, int regnum,
			    struct type *type)
{
  return 0;
}

int
default_stabs_argument_has_addr (struct kivarch *kivarch, struct type *type)
{
  return 0;
}

bool
default_execute_dwarf_cfa_vendor_op (struct kivarch *kivarch, kiv_byte op,
				     struct dwarf2_frame_state *fs)
{
  return false;
}

int
default_has_shared_address_space (struct kivarch *kivarch)
{
  return 0;
}

int
default_insn_is_call (struct kivarch *kivarch, CORE_ADDR addr)
{
  return 0;
}

int
default_insn_is_ret (struct kivarch *kivarch, CORE_ADDR addr)
{
  return 0;
}

int
default_insn_is_jump (struct kivarch *kivarch, CORE_ADDR addr)
{
  return 0;
}

int
default_vsyscall_range (struct kivarch *kivarch, struct mem_range *range)
{
  return 0;
}

ULONGEST
default_type_align (struct kivarch *kivarch, struct type *type)
{
  return 0;
}

CORE_ADDR
default_get_return_buf_addr (struct type *val_type,
			     const frame_info_ptr &cur_frame)
{
  return 0;
}

bool
default_dwarf2_omit_typedef_p (struct type *target_type, const char *producer,
			       const char *name)
{
  return false;
}

bool
default_tagged_address_p (struct kivarch *kivarch, CORE_ADDR address)
{
  return false;
}

bool
default_memtag_matches_p (struct kivarch *kivarch, struct value *address)
{
  return true;
}

bool
default_set_memtags (struct kivarch *kivarch, struct value *address,
		     size_t length, const std::vector<kiv_byte> &tags,
		     enum memtag_type tag_type)
{
  return true;
}

struct value *
default_get_memtag (struct kivarch *kivarch, struct value *address,
		    enum memtag_type tag_type)
{
  return nullptr;
}

bool
default_use_target_description_from_corefile_notes (struct kivarch *kivarch,
						     mirt *corefile_mirt)
{
  return true;
}

std::string
default_get_pc_address_flags (const frame_info_ptr &frame, CORE_ADDR pc)
{
  return "";
}

void
default_coff_make_msymbol_special (int val, struct minimal_symbol *msym)
{
}

void
default_make_symbol_special (struct symbol *sym, struct objfile *objfile)
{
}

void
default_read_core_file_mappings
  (struct kivarch *kivarch, mirt *cbfd,
   read_core_file_mappings_pre_loop_ftype pre_loop_cb,
   read_core_file_mappings_loop_ftype loop_cb)
{
}

void
default_infcall_munmap (CORE_ADDR addr, CORE_ADDR size)
{
}

int
default_fast_tracepoint_valid_at (struct kivarch *kivarch, CORE_ADDR addr,
				  std::string *msg)
{
  /* Every address is fine unless a back end knows better.  */
  if (msg != nullptr)
    msg->clear ();
  return 1;
}

std::string
default_memtag_to_string (struct kivarch *kivarch, struct value *tag)
{
  error ("This architecture has no method to convert a memory tag to"
	   " a string.");
}

void
default_gen_return_address (struct kivarch *kivarch, struct agent_expr *ax,
			    struct axs_value *value, CORE_ADDR scope)
{
  error ("This architecture has no method to collect a return address.");
}

CORE_ADDR
default_infcall_mmap (CORE_ADDR size, unsigned prot)
{
  error ("This target does not support inferior memory allocation by "
	   "mmap.");
}

bool
core_addr_lessthan (CORE_ADDR lhs, CORE_ADDR rhs)
{
  return lhs < rhs;
}

bool
core_addr_greaterthan (CORE_ADDR lhs, CORE_ADDR rhs)
{
  return lhs > rhs;
}

const struct floatformat **
default_floatformat_for_type (struct kivarch *kivarch, const char *name,
			      int len)
{
  const struct floatformat **format = nullptr;

  if (name != nullptr && strcmp (name, "__bf16") == 0
      && len == kivarch_bfloat16_bit (kivarch))
    format = kivarch_bfloat16_format (kivarch);
  else if (len == kivarch_half_bit (kivarch))
    format = kivarch_half_format (kivarch);
  else if (len == kivarch_float_bit (kivarch))
    format = kivarch_float_format (kivarch);
  else if (len == kivarch_double_bit (kivarch))
    format = kivarch_double_format (kivarch);
  else if (len == kivarch_long_double_bit (kivarch))
    format = kivarch_long_double_format (kivarch);
  /* On i386 the long double is 80 bits stored in 96 or 128; a type of the
     format's own size still gets it.  */
  else if (kivarch_long_double_format (kivarch) != nullptr
	   && len == (int) kivarch_long_double_format (kivarch)[0]->totalsize)
    format = kivarch_long_double_format (kivarch);

  return format;
}

void
legacy_virtual_frame_pointer (struct kivarch *kivarch, CORE_ADDR pc,
			      int *frame_regnum, LONGEST *frame_offset)
{
  if (kivarch_deprecated_fp_regnum (kivarch) >= 0
      && kivarch_deprecated_fp_regnum (kivarch) < kivarch_num_regs (kivarch))
    *frame_regnum = kivarch_deprecated_fp_regnum (kivarch);
  else if (kivarch_sp_regnum (kivarch) >= 0
	   && kivarch_sp_regnum (kivarch) < kivarch_num_regs (kivarch))
    *frame_regnum = kivarch_sp_regnum (kivarch);
  else
    /* A back end without either register must provide its own
       method.  */
    internal_error ("No virtual frame pointer available");
  *frame_offset = 0;
}

int
legacy_register_sim_regno (struct kivarch *kivarch, int regnum)
{
  kiv_assert (regnum >= 0 && regnum < kivarch_num_regs (kivarch));
  /* An unnamed register is ignored by the simulator interface.  */
  if (kivarch_register_name (kivarch, regnum)[0] != '\0')
    return regnum;
  return -2;
}

const kiv_byte *
default_breakpoint_from_pc (struct kivarch *kivarch, CORE_ADDR *pcptr,
			    int *lenptr)
{
  int kind = kivarch_breakpoint_kind_from_pc (kivarch, pcptr);

  return kivarch_sw_breakpoint_from_kind (kivarch, kind, lenptr);
}

int
default_breakpoint_kind_from_current_state (struct kivarch *kivarch,
					    struct regcache *regcache,
					    CORE_ADDR *pcptr)
{
  return kivarch_breakpoint_kind_from_pc (kivarch, pcptr);
}

bool
default_program_breakpoint_here_p (struct kivarch *kivarch,
				   CORE_ADDR address)
{
  int len;
  const kiv_byte *bpoint = kivarch_breakpoint_from_pc (kivarch, &address,
						       &len);

  /* Architectures that step in software have no breakpoint
     instruction.  */
  if (bpoint == nullptr)
    return false;

  std::vector<kiv_byte> target_mem (len);

  /* Look at the program's own bytes, not at the debugger's breakpoints
     inserted over them.  */
  scoped_restore_show_memory_breakpoints restore_memory
    = make_scoped_restore_show_memory_breakpoints (0);

  if (target_read_memory (address, target_mem.data (), len) == 0)
    return memcmp (target_mem.data (), bpoint, len) == 0;
  return false;
}

void
default_skip_permanent_breakpoint (struct regcache *regcache)
{
  struct kivarch *kivarch = regcache->arch ();
  CORE_ADDR current_pc = regcache_read_pc (regcache);
  int bp_len;

  kivarch_breakpoint_from_pc (kivarch, &current_pc, &bp_len);
  current_pc += bp_len;
  regcache_write_pc (regcache, current_pc);
}

bool
default_displaced_step_hw_singlestep (struct kivarch *kivarch)
{
  return !kivarch_software_single_step_p (kivarch);
}

void
default_guess_tracepoint_registers (struct kivarch *kivarch,
				    struct regcache *regcache,
				    CORE_ADDR addr)
{
  int pc_regno = kivarch_pc_regnum (kivarch);

  /* Without a raw pc register there is nothing to guess.  */
  if (pc_regno < 0 || pc_regno >= kivarch_num_regs (kivarch))
    return;

  int regsize = register_size (kivarch, pc_regno);
  std::vector<kiv_byte> regs (regsize);
  store_unsigned_integer (regs.data (), regsize, kivarch_byte_order (kivarch),
			  addr);
  regcache->raw_supply (pc_regno, regs.data ());
}

std::string
default_lenc_target_options (struct kivarch *kivarch)
{
  return string_printf ("-m%d%s", kivarch_ptr_bit (kivarch),
			(kivarch_ptr_bit (kivarch) == 64
			 ? " -mcmodel=large" : ""));
}

const char *
default_zeru_triplet_regexp (struct kivarch *kivarch)
{
  return kivarch_mirt_arch_info (kivarch)->arch_name;
}

int
default_addressable_memory_unit_size (struct kivarch *kivarch)
{
  return kivarch_mirt_arch_info (kivarch)->byte_bits / 8;
}

int
default_print_insn (CORE_ADDR memaddr, struct disassemble_info *info)
{
  disassembler_ftype disassemble_fn;

  mirt *exec = (current_program_space != nullptr
		? current_program_space->exec_mirt () : nullptr);
  disassemble_fn = disassembler (info->arch,
				 info->endian == MIRT_ENDIAN_BIG,
				 info->mach, exec);

  kiv_assert (disassemble_fn != NULL);
  int res = (*disassemble_fn) (memaddr, info);
  maybe_quit ();
  return res;
}

CORE_ADDR
kivarch_skip_prologue_noexcept (struct kivarch *kivarch, CORE_ADDR pc)
{
  CORE_ADDR new_pc = pc;

  try
    {
      new_pc = kivarch_skip_prologue (kivarch, pc);
    }
  catch (const kiv_exception &ex)
    {
    }

  return new_pc;
}

/* The architecture selected before the first inferior exists.  */
static struct kivarch *arch_without_inferior;

struct kivarch *
current_inferior_arch ()
{
  inferior *inf = current_inferior ();
  if (inf == nullptr)
    return arch_without_inferior;
  return inf->arch ();
}

void
set_current_inferior_arch (struct kivarch *kivarch)
{
  kiv_assert (kivarch != nullptr);
  kiv_assert (kivarch_initialized_p (kivarch));

  inferior *inf = current_inferior ();
  if (inf == nullptr)
    {
      arch_without_inferior = kivarch;
      return;
    }

  inf->set_arch (kivarch);

  /* The process's registers were laid out for the old architecture.  */
  process_stratum_target *proc_target = inf->process_target ();
  if (proc_target != nullptr && inf->pid != 0)
    registers_changed_ptid (proc_target, ptid_t (inf->pid));
}

CORE_ADDR
displaced_step_at_entry_point (struct kivarch *kivarch)
{
  CORE_ADDR addr;
  int bp_len;

  addr = entry_point_address ();

  /* Step past the breakpoint that may sit at the entry point.  */
  kivarch_breakpoint_from_pc (kivarch, &addr, &bp_len);
  addr += bp_len * 2;

  return addr;
}

int
default_return_in_first_hidden_param_p (struct kivarch *kivarch,
					struct type *type)
{
  return !(language_pass_by_reference (type).trivially_copyable);
}

enum return_value_convention
default_kivarch_return_value (struct kivarch *kivarch, struct value *function,
			      struct type *valtype, struct regcache *regcache,
			      struct value **read_value,
			      const kiv_byte *writebuf)
{
  kiv_byte *readbuf = nullptr;

  if (read_value != nullptr)
    {
      *read_value = value::allocate (valtype);
      readbuf = (*read_value)->contents_raw ().data ();
    }

  return kivarch->return_value (kivarch, function, valtype, regcache,
				readbuf, writebuf);
}
