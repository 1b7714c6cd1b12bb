/* The data cache of each address space, and the switches that send
   stack and code reads through it.  */

#ifndef DEBUGGER_TARGET_TARGET_DCACHE_H
#define DEBUGGER_TARGET_TARGET_DCACHE_H

struct address_space;
struct dcache_struct;

extern bool target_dcache_init_p (address_space *aspace);
extern dcache_struct *target_dcache_get (address_space *aspace);
extern dcache_struct *target_dcache_get_or_init (address_space *aspace);
extern void target_dcache_invalidate (address_space *aspace);

extern bool stack_cache_enabled_p ();
extern bool code_cache_enabled_p ();

#endif /* DEBUGGER_TARGET_TARGET_DCACHE_H */
