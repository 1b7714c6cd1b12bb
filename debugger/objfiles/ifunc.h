/* Resolving indirect functions (STT_GNU_IFUNC): the record of
   operations the rest of the debugger calls, its defaults without ELF
   support, and the per-objfile cache of resolved targets.  */

#ifndef DEBUGGER_OBJFILES_IFUNC_H
#define DEBUGGER_OBJFILES_IFUNC_H

#include "kivsupport/print-utils.h"

struct kivarch;
struct breakpoint;

struct zeru_ifunc_fns
{
  /* The target of the indirect function whose resolver is at PC.  */
  CORE_ADDR (*zeru_ifunc_resolve_addr) (struct kivarch *arch, CORE_ADDR pc);

  /* Whether the target of the indirect function NAME is known.  */
  bool (*zeru_ifunc_resolve_name) (const char *name, CORE_ADDR *addr_p);

  /* The stops at a resolver breakpoint and at its return.  */
  void (*zeru_ifunc_resolver_stop) (struct breakpoint *b);
  void (*zeru_ifunc_resolver_return_stop) (struct breakpoint *b);
};

extern const struct zeru_ifunc_fns *zeru_ifunc_fns_p;

#define zeru_ifunc_resolve_addr zeru_ifunc_fns_p->zeru_ifunc_resolve_addr
#define zeru_ifunc_resolve_name zeru_ifunc_fns_p->zeru_ifunc_resolve_name
#define zeru_ifunc_resolver_stop zeru_ifunc_fns_p->zeru_ifunc_resolver_stop
#define zeru_ifunc_resolver_return_stop \
  zeru_ifunc_fns_p->zeru_ifunc_resolver_return_stop

/* The ELF members.  */
extern const struct zeru_ifunc_fns elf_zeru_ifunc_fns;

/* Remember that NAME resolves to ADDR; false when ADDR is not the start
   of a suitable minimal symbol.  */
extern bool elf_ifunc_cache_store (const char *name, CORE_ADDR addr);

/* The cached target of NAME.  */
extern bool elf_ifunc_cache_lookup (const char *name, CORE_ADDR *addr_p);

/* The target of NAME read from its GOT slot.  */
extern bool elf_ifunc_from_got (const char *name, CORE_ADDR *addr_p);

#endif /* DEBUGGER_OBJFILES_IFUNC_H */
