/* Pieces of the QNX Neutrino OS layer that the QNX back end uses.  */

#ifndef DEBUGGER_KIVARCH_NTO_TDEP_H
#define DEBUGGER_KIVARCH_NTO_TDEP_H

#include "debugger/kivarch/kivarch.h"

struct inferior;
struct regcache;

/* QNX's per-inferior record.  */
struct nto_inferior_data
{
  CORE_ADDR auxv = 0;
  CORE_ADDR initial_stack = 0;
};

/* The ELF sniffer of QNX Neutrino programs.  */
extern enum kiv_osabi nto_elf_osabi_sniffer (mirt *abfd);

/* QNX's processor code for the architecture named ARCH_NAME.  */
extern int nto_map_arch_to_cputype (const char *arch_name);

/* Whether PC lies in a PLT section.  */
extern bool nto_in_dynsym_resolve_code (CORE_ADDR pc);

/* A register-set supplier that supplies nothing.  */
extern void nto_dummy_supply_regset (struct regcache *regcache, char *regs);

/* The name of QNX thread state STATE, or "" for an unknown one.  */
extern const char *nto_thread_state_name (unsigned state);

/* INF's QNX record (null: the current inferior's), made on first use.  */
extern struct nto_inferior_data *nto_inferior_data (struct inferior *inf);

#endif /* DEBUGGER_KIVARCH_NTO_TDEP_H */
