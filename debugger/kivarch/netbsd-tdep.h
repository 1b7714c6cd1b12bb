/* The NetBSD and OpenBSD OS ABI layers shared by the processor back
   ends.  */

#ifndef DEBUGGER_KIVARCH_NETBSD_TDEP_H
#define DEBUGGER_KIVARCH_NETBSD_TDEP_H

#include "debugger/kivarch/kivarch.h"

class ui_file;

/* NetBSD.  */
extern void nbsd_init_abi (struct kivarch_info info, struct kivarch *kivarch);
extern enum kiv_signal nbsd_kiv_signal_from_target (struct kivarch *kivarch,
						    int signal);
extern int nbsd_kiv_signal_to_target (struct kivarch *kivarch,
				      enum kiv_signal signal);
extern struct type *nbsd_get_siginfo_type (struct kivarch *kivarch);
extern CORE_ADDR nbsd_skip_solib_resolver (struct kivarch *kivarch,
					   CORE_ADDR pc);
extern bool nbsd_pc_in_sigtramp (CORE_ADDR pc, const char *func_name);

/* OpenBSD.  */
extern void obsd_init_abi (struct kivarch_info info, struct kivarch *kivarch);
extern enum kiv_signal obsd_kiv_signal_from_target (struct kivarch *kivarch,
						    int signal);
extern int obsd_kiv_signal_to_target (struct kivarch *kivarch,
				      enum kiv_signal signal);
extern CORE_ADDR obsd_skip_solib_resolver (struct kivarch *kivarch,
					   CORE_ADDR pc);

#endif /* DEBUGGER_KIVARCH_NETBSD_TDEP_H */
