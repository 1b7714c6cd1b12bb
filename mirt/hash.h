/* String-keyed hash tables whose entries extend a generic header through
   chained constructors, and the string tables built on them.  Each table
   owns a private pool, so freeing a table is one pool release.  */

#ifndef MIRT_HASH_H
#define MIRT_HASH_H

#include <cstdint>
#include "mirt/pool.h"

struct mirt;

struct mirt_hash_entry
{
  mirt_hash_entry *next;
  const char *string;
  uint64_t hash;
};

struct mirt_hash_table;
typedef mirt_hash_entry *(*mirt_hash_newfunc_type) (mirt_hash_entry *,
						     mirt_hash_table *,
						     const char *);

struct mirt_hash_table
{
  mirt_hash_entry **table;
  mirt_hash_newfunc_type newfunc;
  mirt_pool *memory;
  unsigned int size;
  unsigned int count;
  unsigned int entsize;
  unsigned int frozen : 1;
};

uint64_t _mirt_hash_string (const char *string);

bool mirt_hash_table_init_n (mirt_hash_table *table,
			     mirt_hash_newfunc_type newfunc,
			     unsigned int entsize, unsigned int size);
bool mirt_hash_table_init (mirt_hash_table *table,
			   mirt_hash_newfunc_type newfunc,
			   unsigned int entsize);
void mirt_hash_table_free (mirt_hash_table *table);
mirt_hash_entry *mirt_hash_lookup (mirt_hash_table *table,
				   const char *string, bool create,
				   bool copy);
mirt_hash_entry *mirt_hash_insert (mirt_hash_table *table,
				   const char *string, uint64_t hash);
void mirt_hash_rename (mirt_hash_table *table, const char *string,
		       mirt_hash_entry *entry);
void mirt_hash_replace (mirt_hash_table *table, mirt_hash_entry *old,
			mirt_hash_entry *nw);
void *mirt_hash_allocate (mirt_hash_table *table, unsigned int size);
mirt_hash_entry *mirt_hash_newfunc (mirt_hash_entry *entry,
				    mirt_hash_table *table,
				    const char *string);
void mirt_hash_traverse (mirt_hash_table *table,
			 bool (*func) (mirt_hash_entry *, void *),
			 void *info);
unsigned int mirt_hash_set_default_size (unsigned int count);

/* Base constructor of link hash entries: zero-fills everything after the
   generic header of an entry of TABLE's entry size.  */
mirt_hash_entry *_mirt_link_entry_construct (mirt_hash_entry *entry,
					     mirt_hash_table *table,
					     const char *string);

/* String tables: deduplicated strings with their offsets in the emitted
   table, optionally preceded by a 2- or 4-byte length.  */
struct mirt_strtab_hash;
mirt_strtab_hash *_mirt_string_hash_create (void);
mirt_strtab_hash *_mirt_string_hash_create_prefixed (bool is_64);
void _mirt_string_hash_free (mirt_strtab_hash *table);
/* The offset of STRING, or (uint64_t) -1 on allocation failure.  */
uint64_t _mirt_string_hash_add (mirt_strtab_hash *table, const char *string,
				bool hash, bool copy);
uint64_t _mirt_string_hash_size (mirt_strtab_hash *table);
bool _mirt_string_hash_emit (mirt *abfd, mirt_strtab_hash *table);

#endif /* MIRT_HASH_H */
