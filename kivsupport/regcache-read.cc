/* Reading a register that must be available.  */

#include "kivsupport/regcache-read.h"

#include "kivsupport/common-exceptions.h"

uint64_t
regcache_raw_get_unsigned (struct regcache *regcache, int regnum)
{
  uint64_t value = 0;
  /* -1 is the framework's "unavailable".  */
  if (regcache_raw_read_unsigned (regcache, regnum, &value) == -1)
    throw_error (ERROR_NOT_AVAILABLE, "Register %d is not available",
		 regnum);
  return value;
}
