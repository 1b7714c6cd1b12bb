/* The target data cache: recently read target memory kept in lines of
   a fixed size, one cache per address space.  */

#ifndef DEBUGGER_TARGET_DCACHE_H
#define DEBUGGER_TARGET_DCACHE_H

#include "debugger/target/target.h"

struct dcache_struct;

/* A new empty cache with the line size of the "dcache line-size"
   setting.  */
extern dcache_struct *dcache_init ();

extern void dcache_free (dcache_struct *dcache);

/* Drop every line; take a changed line size.  */
extern void dcache_invalidate (dcache_struct *dcache);

/* Read LEN bytes at MEMADDR through the cache.  */
extern enum target_xfer_status dcache_read_memory_partial
  (target_ops *ops, dcache_struct *dcache, CORE_ADDR memaddr,
   unsigned char *myaddr, ULONGEST len, ULONGEST *xfered_len);

/* Keep the cache consistent after a write that ended with STATUS.  */
extern void dcache_update (dcache_struct *dcache,
			   enum target_xfer_status status, CORE_ADDR memaddr,
			   const unsigned char *myaddr, ULONGEST len);

/* The number of lines in use.  */
extern int dcache_lines_in_use (dcache_struct *dcache);

#endif /* DEBUGGER_TARGET_DCACHE_H */
