/* Register sets: moving registers between a cache and a byte buffer laid
   out by a register map, and questions about a map's layout.  */

#include "debugger/kivarch/regset.h"

#include <algorithm>
#include <cstring>

#include "debugger/kivarch/regcache.h"

/* The slot size of MAP_ENTRY: its own, or the register's when it gives
   none.  REGNO is the entry's first register number.  */
static int
slot_size (const struct regcache_map_entry *map, int regno,
	   struct kivarch *kivarch)
{
  if (map->size == 0 && regno != REGCACHE_MAP_GAP)
    return register_size (kivarch, regno);
  return map->size;
}

void
regcache::transfer_regset_register (struct regcache *out_regcache, int regnum,
				    const kiv_byte *in_buf, kiv_byte *out_buf,
				    int slot_size, int offs) const
{
  struct kivarch *kivarch = arch ();
  int reg_size = std::min (register_size (kivarch, regnum), slot_size);

  /* Only the bytes that both the slot and the register have move.  */
  if (out_buf != nullptr)
    {
      raw_collect_part (regnum, 0,
			kiv::array_view<kiv_byte> (out_buf + offs, reg_size));

      if (slot_size > reg_size)
	memset (out_buf + offs + reg_size, 0, slot_size - reg_size);
    }
  else if (in_buf != nullptr)
    {
      /* The slot fills the register's first bytes; the rest are
	 zero.  */
      if (slot_size < register_size (kivarch, regnum))
	out_regcache->raw_supply_zeroed (regnum);
      out_regcache->raw_supply_part
	(regnum, 0, kiv::array_view<const kiv_byte> (in_buf + offs, reg_size));
    }
  else
    {
      /* No buffer: the register cannot be had.  */
      out_regcache->raw_supply (regnum, kiv::array_view<const kiv_byte> ());
    }
}

void
regcache::transfer_regset (const struct regset *regset, int regbase,
			   struct regcache *out_regcache,
			   int regnum, const void *in_buf,
			   void *out_buf, size_t size) const
{
  const struct regcache_map_entry *map;
  int offs = 0, count;

  for (map = (const struct regcache_map_entry *) regset->register_map;
       (count = map->count) != 0;
       map++)
    {
      int regno = map->regno;
      int slot = 0;

      if (regno != REGCACHE_MAP_GAP)
	regno += regbase;

      slot = slot_size (map, regno, arch ());

      if (regno == REGCACHE_MAP_GAP
	  || (regnum != -1
	      && (regnum < regno || regnum >= regno + count)))
	  offs += count * slot;

      else if (regnum == -1)
	for (; count--; regno++, offs += slot)
	  {
	    if (offs + slot > (int) size)
	      return;

	    transfer_regset_register (out_regcache, regno,
				      (const kiv_byte *) in_buf,
				      (kiv_byte *) out_buf, slot, offs);
	  }
      else
	{
	  offs += (regnum - regno) * slot;
	  if (offs + slot > (int) size)
	    return;

	  transfer_regset_register (out_regcache, regnum,
				    (const kiv_byte *) in_buf,
				    (kiv_byte *) out_buf, slot, offs);
	  return;
	}
    }
}

void
regcache::supply_regset (const struct regset *regset, int regbase,
			 int regnum, const void *buf, size_t size)
{
  transfer_regset (regset, regbase, this, regnum, buf, nullptr, size);
}

void
regcache::collect_regset (const struct regset *regset, int regbase,
			  int regnum, void *buf, size_t size) const
{
  transfer_regset (regset, regbase, nullptr, regnum, nullptr, buf, size);
}

void
regcache_supply_regset (const struct regset *regset,
			struct regcache *regcache,
			int regnum, const void *buf, size_t size)
{
  regcache->supply_regset (regset, regnum, buf, size);
}

void
regcache_collect_regset (const struct regset *regset,
			 const struct regcache *regcache,
			 int regnum, void *buf, size_t size)
{
  regcache->collect_regset (regset, regnum, buf, size);
}

int
regcache_map_entry_size (const struct regcache_map_entry *map,
			 struct kivarch *kivarch)
{
  int size = 0, count;

  for (; (count = map->count) != 0; map++)
    size += count * slot_size (map, map->regno, kivarch);
  return size;
}

int
regcache_map_offset (const struct regcache_map_entry *map, int regnum,
		     struct kivarch *kivarch)
{
  int offs = 0, count;

  for (; (count = map->count) != 0; map++)
    {
      int regno = map->regno;
      int slot = slot_size (map, regno, kivarch);

      if (regno != REGCACHE_MAP_GAP
	  && regnum >= regno && regnum < regno + count)
	return offs + (regnum - regno) * slot;

      offs += count * slot;
    }
  return -1;
}

bool
regcache_map_supplies (const struct regcache_map_entry *map, int regnum,
		       struct kivarch *kivarch, size_t size)
{
  int offs = 0, count;

  for (; (count = map->count) != 0; map++)
    {
      int regno = map->regno;
      int slot = slot_size (map, regno, kivarch);

      if (regno != REGCACHE_MAP_GAP && regnum >= regno
	  && regnum < regno + count)
	return offs + (regnum - regno + 1) * slot <= (int) size;

      offs += count * slot;
      if (offs >= (int) size)
	return false;
    }
  return false;
}
