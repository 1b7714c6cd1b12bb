/* Reading a register that must be available.  The register cache itself
   belongs to the architecture framework, which defines
   regcache_raw_read_unsigned.  */

#ifndef KIVSUPPORT_REGCACHE_READ_H
#define KIVSUPPORT_REGCACHE_READ_H

#include <cstdint>

struct regcache;

/* What the architecture framework provides: read REGNUM's raw contents
   into *VAL; returns the register's status, -1 when unavailable.  */
extern int regcache_raw_read_unsigned (struct regcache *regcache, int regnum,
				       uint64_t *val);

/* REGNUM's raw contents; the error "Register N is not available" (code
   ERROR_NOT_AVAILABLE) when it is unavailable.  */
extern uint64_t regcache_raw_get_unsigned (struct regcache *regcache,
					   int regnum);

#endif /* KIVSUPPORT_REGCACHE_READ_H */
