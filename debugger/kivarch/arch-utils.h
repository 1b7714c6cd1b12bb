/* The default methods of the architecture vector, and the functions that
   back ends install explicitly.  */

#ifndef DEBUGGER_KIVARCH_ARCH_UTILS_H
#define DEBUGGER_KIVARCH_ARCH_UTILS_H

#include "debugger/kivarch/kivarch.h"

/* Neutral defaults.  */

extern int no_op_reg_to_regnum (struct kivarch *kivarch, int regnum);
extern CORE_ADDR core_addr_identity (struct kivarch *kivarch, CORE_ADDR addr);
extern CORE_ADDR default_remove_non_address_bits (struct kivarch *kivarch,
						  CORE_ADDR pointer);
extern CORE_ADDR convert_from_func_ptr_addr_identity (struct kivarch *kivarch,
						      CORE_ADDR addr,
						      struct target_ops *targ);
extern CORE_ADDR default_adjust_dwarf2_addr (CORE_ADDR pc);
extern CORE_ADDR default_adjust_dwarf2_line (CORE_ADDR addr, int rel);
extern int default_remote_register_number (struct kivarch *kivarch,
					   int regno);
extern CORE_ADDR default_update_call_site_pc (struct kivarch *kivarch,
					      CORE_ADDR pc);
extern int cannot_register_not (struct kivarch *kivarch, int regnum);
extern CORE_ADDR generic_skip_trampoline_code (const frame_info_ptr &frame,
					       CORE_ADDR pc);
extern CORE_ADDR generic_skip_solib_resolver (struct kivarch *kivarch,
					      CORE_ADDR pc);
extern int generic_in_solib_return_trampoline (struct kivarch *kivarch,
					       CORE_ADDR pc, const char *name);
extern int generic_stack_frame_destroyed_p (struct kivarch *kivarch,
					    CORE_ADDR pc);
extern bool default_in_indirect_branch_thunk (struct kivarch *kivarch,
					      CORE_ADDR pc);
extern int default_code_of_frame_writable (struct kivarch *kivarch,
					   const frame_info_ptr &frame);
extern int generic_convert_register_p (struct kivarch *kivarch, int regnum,
				       struct type *type);
extern int default_stabs_argument_has_addr (struct kivarch *kivarch,
					    struct type *type);
extern bool default_execute_dwarf_cfa_vendor_op (struct kivarch *kivarch,
						 kiv_byte op,
						 struct dwarf2_frame_state *fs);
extern int default_has_shared_address_space (struct kivarch *kivarch);
extern int default_insn_is_call (struct kivarch *kivarch, CORE_ADDR addr);
extern int default_insn_is_ret (struct kivarch *kivarch, CORE_ADDR addr);
extern int default_insn_is_jump (struct kivarch *kivarch, CORE_ADDR addr);
extern int default_vsyscall_range (struct kivarch *kivarch,
				   struct mem_range *range);
extern ULONGEST default_type_align (struct kivarch *kivarch,
				    struct type *type);
extern CORE_ADDR default_get_return_buf_addr (struct type *val_type,
					      const frame_info_ptr &cur_frame);
extern bool default_dwarf2_omit_typedef_p (struct type *target_type,
					   const char *producer,
					   const char *name);
extern bool default_tagged_address_p (struct kivarch *kivarch,
				      CORE_ADDR address);
extern bool default_memtag_matches_p (struct kivarch *kivarch,
				      struct value *address);
extern bool default_set_memtags (struct kivarch *kivarch,
				 struct value *address, size_t length,
				 const std::vector<kiv_byte> &tags,
				 enum memtag_type tag_type);
extern struct value *default_get_memtag (struct kivarch *kivarch,
					 struct value *address,
					 enum memtag_type tag_type);
extern bool default_use_target_description_from_corefile_notes
  (struct kivarch *kivarch, mirt *corefile_mirt);
extern std::string default_get_pc_address_flags (const frame_info_ptr &frame,
						 CORE_ADDR pc);
extern void default_coff_make_msymbol_special (int val,
					       struct minimal_symbol *msym);
extern void default_make_symbol_special (struct symbol *sym,
					 struct objfile *objfile);
extern void default_read_core_file_mappings
  (struct kivarch *kivarch, mirt *cbfd,
   read_core_file_mappings_pre_loop_ftype pre_loop_cb,
   read_core_file_mappings_loop_ftype loop_cb);
extern void default_infcall_munmap (CORE_ADDR addr, CORE_ADDR size);
extern int default_fast_tracepoint_valid_at (struct kivarch *kivarch,
					     CORE_ADDR addr, std::string *msg);

/* Defaults that name a missing capability in an error.  */
extern std::string default_memtag_to_string (struct kivarch *kivarch,
					     struct value *tag);
extern void default_gen_return_address (struct kivarch *kivarch,
					struct agent_expr *ax,
					struct axs_value *value,
					CORE_ADDR scope);
extern CORE_ADDR default_infcall_mmap (CORE_ADDR size, unsigned prot);

/* Stack direction, installed by back ends as inner_than.  */
extern bool core_addr_lessthan (CORE_ADDR lhs, CORE_ADDR rhs);
extern bool core_addr_greaterthan (CORE_ADDR lhs, CORE_ADDR rhs);

/* Defaults with logic.  */

extern const struct floatformat **default_floatformat_for_type
  (struct kivarch *kivarch, const char *name, int length);
extern void legacy_virtual_frame_pointer (struct kivarch *kivarch,
					  CORE_ADDR pc, int *frame_regnum,
					  LONGEST *frame_offset);
extern int legacy_register_sim_regno (struct kivarch *kivarch, int regnum);
extern const kiv_byte *default_breakpoint_from_pc (struct kivarch *kivarch,
						   CORE_ADDR *pcptr,
						   int *lenptr);
extern int default_breakpoint_kind_from_current_state
  (struct kivarch *kivarch, struct regcache *regcache, CORE_ADDR *pcptr);
extern bool default_program_breakpoint_here_p (struct kivarch *kivarch,
					       CORE_ADDR address);
extern void default_skip_permanent_breakpoint (struct regcache *regcache);
extern CORE_ADDR displaced_step_at_entry_point (struct kivarch *kivarch);
extern bool default_displaced_step_hw_singlestep (struct kivarch *kivarch);
extern void default_guess_tracepoint_registers (struct kivarch *kivarch,
						struct regcache *regcache,
						CORE_ADDR addr);
extern int default_return_in_first_hidden_param_p (struct kivarch *kivarch,
						   struct type *type);
extern enum return_value_convention default_kivarch_return_value
  (struct kivarch *kivarch, struct value *function, struct type *valtype,
   struct regcache *regcache, struct value **read_value,
   const kiv_byte *writebuf);
extern std::string default_lenc_target_options (struct kivarch *kivarch);
extern const char *default_zeru_triplet_regexp (struct kivarch *kivarch);
extern int default_addressable_memory_unit_size (struct kivarch *kivarch);
extern int default_print_insn (CORE_ADDR memaddr,
			       struct disassemble_info *info);

/* kivarch_skip_prologue, but PC itself when the analyser throws.  */
extern CORE_ADDR kivarch_skip_prologue_noexcept (struct kivarch *kivarch,
						 CORE_ADDR pc);

/* Whether any processor family has registered.  */
extern bool kivarch_families_registered ();

/* The current inferior's architecture (before the first inferior exists,
   the one selected so far).  Setting it drops the registers cached for
   the inferior's process.  */
extern struct kivarch *current_inferior_arch ();
extern void set_current_inferior_arch (struct kivarch *kivarch);

#endif /* DEBUGGER_KIVARCH_ARCH_UTILS_H */
