/* Memory regions and their attributes, as far as the target layer reads
   them: the access mode of a range of target memory, whether it is
   cached, and the erase block size of flash.  The user's region table
   and the "mem" commands are built on top of this by run control.  */

#ifndef DEBUGGER_TARGET_MEMATTR_H
#define DEBUGGER_TARGET_MEMATTR_H

#include <vector>

#include "kivsupport/print-utils.h"

enum mem_access_mode
{
  MEM_NONE,
  MEM_RW,
  MEM_RO,
  MEM_WO,
  MEM_FLASH
};

enum mem_access_width
{
  MEM_WIDTH_UNSPECIFIED,
  MEM_WIDTH_8,
  MEM_WIDTH_16,
  MEM_WIDTH_32,
  MEM_WIDTH_64
};

struct mem_attrib
{
  static mem_attrib unknown ()
  {
    mem_attrib attrib;
    attrib.mode = MEM_NONE;
    return attrib;
  }

  enum mem_access_mode mode = MEM_RW;
  enum mem_access_width width = MEM_WIDTH_UNSPECIFIED;
  bool hwbreak = false;
  /* Reads of the region go through the data cache.  */
  bool cache = false;
  bool verify = false;
  /* Erase block size of a flash region; -1 when unknown.  */
  int blocksize = -1;
};

struct mem_region
{
  mem_region (CORE_ADDR lo_, CORE_ADDR hi_,
	      enum mem_access_mode mode = MEM_RW)
    : lo (lo_), hi (hi_)
  {
    attrib.mode = mode;
  }

  bool operator< (const mem_region &other) const { return lo < other.lo; }

  CORE_ADDR lo;
  /* Just past the region; 0 means the end of the address space.  */
  CORE_ADDR hi;
  int number = 0;
  bool enabled_p = true;
  mem_attrib attrib;
};

/* A range of memory: start and length.  */
struct mem_range
{
  mem_range (CORE_ADDR start_, int length_)
    : start (start_), length (length_)
  {}

  CORE_ADDR start;
  int length;
};

/* The regions in force, sorted by lo and not overlapping.  */
extern std::vector<mem_region> &target_mem_region_list ();

/* The region that holds ADDR: a region of the list, or the gap between
   two of them with the default attributes (read-write, uncached).  */
extern mem_region *lookup_mem_region (CORE_ADDR addr);

/* Mark the regions that came from the target's memory map as stale.  */
extern void invalidate_target_mem_regions ();

#endif /* DEBUGGER_TARGET_MEMATTR_H */
