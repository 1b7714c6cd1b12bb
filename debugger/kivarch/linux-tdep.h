/* The Linux OS ABI layer that every processor's Linux handler installs
   first: signal numbers, the siginfo type, process names, displaced
   stepping at the program's entry, and the per-architecture and
   per-inferior data behind them.  */

#ifndef DEBUGGER_KIVARCH_LINUX_TDEP_H
#define DEBUGGER_KIVARCH_LINUX_TDEP_H

#include "debugger/kivarch/kivarch.h"
#include "kivsupport/enum-flags.h"

struct inferior;
struct link_map_offsets;
struct mem_range;

/* Extra fields of the siginfo type.  */
enum linux_siginfo_extra_field_values
{
  /* _addr_lsb and _addr_bnd in _sigfault.  */
  LINUX_SIGINFO_BOUNDS_FIELDS = 1
};

DEF_ENUM_FLAGS_TYPE (enum linux_siginfo_extra_field_values,
		     linux_siginfo_extra_fields);

/* Install the shared Linux methods on KIVARCH; NUM_DISP_STEP_BUFFERS
   above 0 turns on displaced stepping at the program's entry.  */
extern void linux_init_abi (struct kivarch_info info, struct kivarch *kivarch,
			    int num_disp_step_buffers);

/* The siginfo type of KIVARCH, built on first use with EXTRA_FIELDS (later
   calls return that type whatever they ask for).  */
extern struct type *linux_get_siginfo_type_with_fields
  (struct kivarch *kivarch, linux_siginfo_extra_fields extra_fields);

/* Linux signal numbers to and from the debugger's.  */
extern enum kiv_signal linux_kiv_signal_from_target (struct kivarch *kivarch,
						     int signal);
extern int linux_kiv_signal_to_target (struct kivarch *kivarch,
				       enum kiv_signal signal);

/* The dynamic linker's structure layouts.  */
extern struct link_map_offsets *linux_ilp32_fetch_link_map_offsets ();
extern struct link_map_offsets *linux_lp64_fetch_link_map_offsets ();

/* Displaced stepping in buffers after the program's entry point.  */
extern CORE_ADDR linux_displaced_step_location (struct kivarch *kivarch);
extern displaced_step_prepare_status linux_displaced_step_prepare
  (struct kivarch *arch, thread_info *thread, CORE_ADDR &displaced_pc);
extern displaced_step_finish_status linux_displaced_step_finish
  (struct kivarch *arch, thread_info *thread,
   const target_waitstatus &status);
extern const displaced_step_copy_insn_closure *
  linux_displaced_step_copy_insn_closure_by_addr (inferior *inf,
						  CORE_ADDR addr);
extern void linux_displaced_step_restore_all_in_ptid (inferior *parent_inf,
						      ptid_t ptid);

#endif /* DEBUGGER_KIVARCH_LINUX_TDEP_H */
