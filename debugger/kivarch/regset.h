/* Register sets: the layouts in which targets and core files exchange
   registers as byte buffers, mostly described by register maps.  */

#ifndef DEBUGGER_KIVARCH_REGSET_H
#define DEBUGGER_KIVARCH_REGSET_H

#include <cstddef>

struct kivarch;
struct regcache;
struct regset;

/* Fill REGCACHE's register REGNUM (-1: all) from the buffer BUF of SIZE
   bytes.  */
typedef void (supply_regset_ftype) (const struct regset *regset,
				    struct regcache *regcache, int regnum,
				    const void *buf, size_t size);

/* Fill the buffer BUF of SIZE bytes from REGCACHE's register REGNUM (-1:
   all).  */
typedef void (collect_regset_ftype) (const struct regset *regset,
				     const struct regcache *regcache,
				     int regnum, void *buf, size_t size);

/* One run of a register map: COUNT slots of SIZE bytes (0: each
   register's own size) for the registers from REGNO on, or a gap.  A map
   ends with an entry whose COUNT is 0.  */
struct regcache_map_entry
{
  int count;
  int regno;
  int size;
};

/* The REGNO of slots that belong to no register.  */
enum
{
  REGCACHE_MAP_GAP = -1
};

struct regset
{
  /* The layout, or null for sets with functions of their own.  */
  const struct regcache_map_entry *register_map;

  supply_regset_ftype *supply_regset;

  /* May be null.  */
  collect_regset_ftype *collect_regset;

  unsigned flags;
};

/* The buffer's size may differ from the expected size.  */
#define REGSET_SIZE_VARIES 1

/* The transfers of sets with a register map.  */
extern void regcache_supply_regset (const struct regset *regset,
				    struct regcache *regcache, int regnum,
				    const void *buf, size_t size);
extern void regcache_collect_regset (const struct regset *regset,
				     const struct regcache *regcache,
				     int regnum, void *buf, size_t size);

/* The total size in bytes of the buffer of MAP.  */
extern int regcache_map_entry_size (const struct regcache_map_entry *map,
				    struct kivarch *kivarch);

/* The offset of REGNUM in the buffer of MAP, or -1.  */
extern int regcache_map_offset (const struct regcache_map_entry *map,
				int regnum, struct kivarch *kivarch);

/* Whether a buffer of BUF_SIZE bytes laid out by MAP holds REGNUM.  */
extern bool regcache_map_supplies (const struct regcache_map_entry *map,
				   int regnum, struct kivarch *kivarch,
				   size_t buf_size);

#endif /* DEBUGGER_KIVARCH_REGSET_H */
