/* The memory regions the target layer consults.  */

#include "debugger/target/memattr.h"

#include <algorithm>

static std::vector<mem_region> region_list;

/* The region handed out for the gaps between listed regions.  */
static mem_region gap_region (0, 0);

std::vector<mem_region> &
target_mem_region_list ()
{
  return region_list;
}

mem_region *
lookup_mem_region (CORE_ADDR addr)
{
  CORE_ADDR lo = 0;
  CORE_ADDR hi = 0;

  /* The listed region holding ADDR, or the bounds of the gap around
     it.  */
  for (mem_region &m : region_list)
    {
      if (!m.enabled_p)
	continue;

      if (addr >= m.lo && (addr < m.hi || m.hi == 0))
	return &m;

      if (addr >= m.hi && lo < m.hi)
	lo = m.hi;
      if (addr < m.lo && (hi == 0 || hi > m.lo))
	hi = m.lo;
    }

  gap_region = mem_region (lo, hi);
  return &gap_region;
}

void
invalidate_target_mem_regions ()
{
}
