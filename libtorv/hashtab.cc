/* Open-addressing hash table with double hashing over prime sizes.  */

#include "libtorv/hashtab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libtorv/libtorv.h"

/* Row i holds the largest prime below 2^(i+3) and the multipliers that
   divide any 32-bit value exactly by it and by it minus 2, with a shift of
   i + 2: multiplier = floor (2^32 * (2^(shift+1) - d) / d) + 1.  Rows 0 and
   1 store their second multiplier one higher, which is still exact.  */
const struct htab_prime_entry htab_prime_table[30] = {
  {          7u, 0x24924925, 0x9999999b,  2 },
  {         13u, 0x3b13b13c, 0x745d1747,  3 },
  {         31u, 0x08421085, 0x1a7b9612,  4 },
  {         61u, 0x0c9714fc, 0x15b1e5f8,  5 },
  {        127u, 0x02040811, 0x0624dd30,  6 },
  {        251u, 0x05197f7e, 0x073260a5,  7 },
  {        509u, 0x01824366, 0x02864fc8,  8 },
  {       1021u, 0x00c0906d, 0x014191f7,  9 },
  {       2039u, 0x0121456f, 0x0161e69e, 10 },
  {       4093u, 0x00300902, 0x00501908, 11 },
  {       8191u, 0x00080041, 0x00180241, 12 },
  {      16381u, 0x000c0091, 0x00140191, 13 },
  {      32749u, 0x002605a5, 0x002a06e6, 14 },
  {      65521u, 0x000f00e2, 0x00110122, 15 },
  {     131071u, 0x00008001, 0x00018003, 16 },
  {     262139u, 0x00014002, 0x0001c004, 17 },
  {     524287u, 0x00002001, 0x00006001, 18 },
  {    1048573u, 0x00003001, 0x00005001, 19 },
  {    2097143u, 0x00004801, 0x00005801, 20 },
  {    4194301u, 0x00000c01, 0x00001401, 21 },
  {    8388593u, 0x00001e01, 0x00002201, 22 },
  {   16777213u, 0x00000301, 0x00000501, 23 },
  {   33554393u, 0x00001381, 0x00001481, 24 },
  {   67108859u, 0x00000141, 0x000001c1, 25 },
  {  134217689u, 0x000004e1, 0x00000521, 26 },
  {  268435399u, 0x00000391, 0x000003b1, 27 },
  {  536870909u, 0x00000019, 0x00000029, 28 },
  { 1073741789u, 0x0000008d, 0x00000095, 29 },
  { 2147483647u, 0x00000003, 0x00000007, 30 },
  { 4294967291u, 0x00000006, 0x00000008, 31 },
};

static const unsigned int prime_rows
  = sizeof htab_prime_table / sizeof htab_prime_table[0];

/* Tables whose slot array passes 1 MiB give it back when emptied.  */
static const size_t huge_slot_count = 1024 * 1024 / sizeof (void *);

unsigned int
htab_pick_prime (size_t n)
{
  unsigned int low = 0, high = prime_rows;
  while (low != high)
    {
      unsigned int mid = low + (high - low) / 2;
      if (htab_prime_table[mid].prime < n)
	low = mid + 1;
      else
	high = mid;
    }
  if (low == prime_rows)
    {
      std::fprintf (stderr, "Cannot find prime bigger than %lu\n",
		    (unsigned long) n);
      std::abort ();
    }
  return low;
}

/* x mod prime, by multiplication.  */
static inline hashval_t
htab_mod_1 (hashval_t x, hashval_t multiplier, hashval_t divisor,
	    unsigned int shift)
{
  hashval_t t = (hashval_t) (((uint64_t) x * multiplier) >> 32);
  hashval_t q = (t + ((x - t) >> 1)) >> shift;
  return x - q * divisor;
}

static inline hashval_t
htab_primary_index (hashval_t hash, unsigned int row)
{
  const htab_prime_entry &p = htab_prime_table[row];
  return htab_mod_1 (hash, p.inverse, p.prime, p.shift);
}

static inline hashval_t
htab_probe_step (hashval_t hash, unsigned int row)
{
  const htab_prime_entry &p = htab_prime_table[row];
  return 1 + htab_mod_1 (hash, p.inverse_minus_2, p.prime - 2, p.shift);
}

static void **
htab_alloc_slots (htab_t table, size_t count)
{
  if (table->alloc_data_fn != nullptr)
    return (void **) table->alloc_data_fn (table->alloc_data, count,
					   sizeof (void *));
  return (void **) table->alloc_fn (count, sizeof (void *));
}

static void
htab_free_slots (htab_t table, void **slots)
{
  if (table->free_fn != nullptr)
    table->free_fn (slots);
  else if (table->free_data_fn != nullptr)
    table->free_data_fn (table->alloc_data, slots);
}

static void
htab_init_fields (htab_t table, unsigned int row, htab_hash hash_fn,
		  htab_eq equal_fn, htab_del delete_fn)
{
  table->hash_fn = hash_fn;
  table->equal_fn = equal_fn;
  table->delete_fn = delete_fn;
  table->slot_count = htab_prime_table[row].prime;
  table->prime_index = row;
}

htab_t
htab_create_typed_alloc (size_t size, htab_hash hash_fn, htab_eq equal_fn,
			 htab_del delete_fn, htab_alloc record_alloc_fn,
			 htab_alloc alloc_fn, htab_free free_fn)
{
  unsigned int row = htab_pick_prime (size);
  htab_t table = (htab_t) record_alloc_fn (1, sizeof (struct htab));
  if (table == nullptr)
    return nullptr;
  table->slots = (void **) alloc_fn (htab_prime_table[row].prime,
				     sizeof (void *));
  if (table->slots == nullptr)
    {
      if (free_fn != nullptr)
	free_fn (table);
      return nullptr;
    }
  htab_init_fields (table, row, hash_fn, equal_fn, delete_fn);
  table->alloc_fn = alloc_fn;
  table->free_fn = free_fn;
  return table;
}

htab_t
htab_create_alloc (size_t size, htab_hash hash_fn, htab_eq equal_fn,
		   htab_del delete_fn, htab_alloc alloc_fn, htab_free free_fn)
{
  return htab_create_typed_alloc (size, hash_fn, equal_fn, delete_fn,
				  alloc_fn, alloc_fn, free_fn);
}

htab_t
htab_create_alloc_ex (size_t size, htab_hash hash_fn, htab_eq equal_fn,
		      htab_del delete_fn, void *alloc_data,
		      htab_alloc_with_arg alloc_data_fn,
		      htab_free_with_arg free_data_fn)
{
  unsigned int row = htab_pick_prime (size);
  htab_t table = (htab_t) alloc_data_fn (alloc_data, 1, sizeof (struct htab));
  if (table == nullptr)
    return nullptr;
  table->slots = (void **) alloc_data_fn (alloc_data,
					  htab_prime_table[row].prime,
					  sizeof (void *));
  if (table->slots == nullptr)
    {
      if (free_data_fn != nullptr)
	free_data_fn (alloc_data, table);
      return nullptr;
    }
  htab_init_fields (table, row, hash_fn, equal_fn, delete_fn);
  table->alloc_data = alloc_data;
  table->alloc_data_fn = alloc_data_fn;
  table->free_data_fn = free_data_fn;
  return table;
}

htab_t
htab_create (size_t size, htab_hash hash_fn, htab_eq equal_fn,
	     htab_del delete_fn)
{
  return htab_create_alloc (size, hash_fn, equal_fn, delete_fn, xcalloc,
			    std::free);
}

htab_t
htab_try_create (size_t size, htab_hash hash_fn, htab_eq equal_fn,
		 htab_del delete_fn)
{
  return htab_create_alloc (size, hash_fn, equal_fn, delete_fn, std::calloc,
			    std::free);
}

void
htab_set_functions_ex (htab_t table, htab_hash hash_fn, htab_eq equal_fn,
		       htab_del delete_fn, void *alloc_data,
		       htab_alloc_with_arg alloc_data_fn,
		       htab_free_with_arg free_data_fn)
{
  table->hash_fn = hash_fn;
  table->equal_fn = equal_fn;
  table->delete_fn = delete_fn;
  table->alloc_data = alloc_data;
  table->alloc_data_fn = alloc_data_fn;
  table->free_data_fn = free_data_fn;
}

static void
htab_delete_elements (htab_t table)
{
  if (table->delete_fn == nullptr)
    return;
  for (size_t i = table->slot_count; i-- > 0;)
    {
      void *element = table->slots[i];
      if (element != HTAB_SLOT_EMPTY && element != HTAB_SLOT_DELETED)
	table->delete_fn (element);
    }
}

void
htab_delete (htab_t table)
{
  htab_delete_elements (table);
  if (table->free_fn != nullptr)
    {
      table->free_fn (table->slots);
      table->free_fn (table);
    }
  else if (table->free_data_fn != nullptr)
    {
      table->free_data_fn (table->alloc_data, table->slots);
      table->free_data_fn (table->alloc_data, table);
    }
}

void
htab_empty (htab_t table)
{
  htab_delete_elements (table);

  bool cleared = false;
  if (table->slot_count > huge_slot_count)
    {
      unsigned int row = htab_pick_prime (128);
      void **fresh = htab_alloc_slots (table, htab_prime_table[row].prime);
      /* Without a fresh array the big one is kept and cleared below, so
	 that the table always has slots.  */
      if (fresh != nullptr)
	{
	  htab_free_slots (table, table->slots);
	  table->slots = fresh;
	  table->slot_count = htab_prime_table[row].prime;
	  table->prime_index = row;
	  cleared = true;
	}
    }
  if (!cleared)
    std::memset (table->slots, 0, table->slot_count * sizeof (void *));
  table->element_count = 0;
  table->deleted_count = 0;
}

/* The first empty slot of HASH's probe sequence; used when rehashing,
   where the array holds no deleted markers and no equal elements.  */
static void **
htab_find_empty_slot (htab_t table, hashval_t hash)
{
  size_t size = table->slot_count;
  hashval_t index = htab_primary_index (hash, table->prime_index);
  hashval_t step = 0;
  for (;;)
    {
      void **slot = &table->slots[index];
      if (*slot == HTAB_SLOT_EMPTY)
	return slot;
      if (*slot == HTAB_SLOT_DELETED)
	std::abort ();
      if (step == 0)
	step = htab_probe_step (hash, table->prime_index);
      index += step;
      if (index >= size)
	index -= size;
    }
}

/* Grow, shrink or purge deleted markers.  False when the new array could
   not be had; the table is then untouched.  */
static bool
htab_rehash (htab_t table)
{
  void **old_slots = table->slots;
  size_t old_count = table->slot_count;
  size_t live = table->element_count - table->deleted_count;

  unsigned int row = table->prime_index;
  if (live * 2 > old_count || (live * 8 < old_count && old_count > 32))
    row = htab_pick_prime (live * 2);
  size_t new_count = htab_prime_table[row].prime;

  void **new_slots = htab_alloc_slots (table, new_count);
  if (new_slots == nullptr)
    return false;

  table->slots = new_slots;
  table->slot_count = new_count;
  table->prime_index = row;
  table->element_count = live;
  table->deleted_count = 0;

  for (size_t i = 0; i < old_count; i++)
    {
      void *element = old_slots[i];
      if (element != HTAB_SLOT_EMPTY && element != HTAB_SLOT_DELETED)
	*htab_find_empty_slot (table, table->hash_fn (element)) = element;
    }

  htab_free_slots (table, old_slots);
  return true;
}

void **
htab_find_slot_with_hash (htab_t table, const void *key, hashval_t hash,
			  enum htab_insert_mode mode)
{
  if (mode == HTAB_INSERT
      && table->slot_count * 3 <= table->element_count * 4
      && !htab_rehash (table))
    return nullptr;

  size_t size = table->slot_count;
  table->search_count++;
  hashval_t index = htab_primary_index (hash, table->prime_index);
  hashval_t step = 0;		/* computed on the first collision */
  void **first_deleted = nullptr;
  void **slot = &table->slots[index];

  /* Deleted slots are passed over, the first one remembered for reuse;
     an empty slot ends the search.  */
  while (*slot != HTAB_SLOT_EMPTY)
    {
      if (*slot == HTAB_SLOT_DELETED)
	{
	  if (first_deleted == nullptr)
	    first_deleted = slot;
	}
      else if (table->equal_fn (*slot, key))
	return slot;

      if (step == 0)
	step = htab_probe_step (hash, table->prime_index);
      table->collision_count++;
      index += step;
      if (index >= size)
	index -= size;
      slot = &table->slots[index];
    }

  if (mode == HTAB_FIND_ONLY)
    return nullptr;
  if (first_deleted != nullptr)
    {
      table->deleted_count--;
      *first_deleted = HTAB_SLOT_EMPTY;
      return first_deleted;
    }
  table->element_count++;
  return slot;
}

void *
htab_find_with_hash (htab_t table, const void *key, hashval_t hash)
{
  void **slot = htab_find_slot_with_hash (table, key, hash, HTAB_FIND_ONLY);
  return slot != nullptr ? *slot : nullptr;
}

void *
htab_find (htab_t table, const void *key)
{
  return htab_find_with_hash (table, key, table->hash_fn (key));
}

void **
htab_find_slot (htab_t table, const void *key, enum htab_insert_mode mode)
{
  return htab_find_slot_with_hash (table, key, table->hash_fn (key), mode);
}

void
htab_remove_elt_with_hash (htab_t table, const void *key, hashval_t hash)
{
  void **slot = htab_find_slot_with_hash (table, key, hash, HTAB_FIND_ONLY);
  if (slot == nullptr)
    return;
  if (table->delete_fn != nullptr)
    table->delete_fn (*slot);
  *slot = HTAB_SLOT_DELETED;
  table->deleted_count++;
}

void
htab_remove_elt (htab_t table, const void *key)
{
  htab_remove_elt_with_hash (table, key, table->hash_fn (key));
}

void
htab_clear_slot (htab_t table, void **slot)
{
  if (slot < table->slots || slot >= table->slots + table->slot_count
      || *slot == HTAB_SLOT_EMPTY || *slot == HTAB_SLOT_DELETED)
    std::abort ();
  if (table->delete_fn != nullptr)
    table->delete_fn (*slot);
  *slot = HTAB_SLOT_DELETED;
  table->deleted_count++;
}

void
htab_traverse_noresize (htab_t table, htab_trav callback, void *data)
{
  void **slot = table->slots;
  void **limit = slot + table->slot_count;
  for (; slot < limit; slot++)
    {
      void *element = *slot;
      if (element != HTAB_SLOT_EMPTY && element != HTAB_SLOT_DELETED)
	if (!callback (slot, data))
	  break;
    }
}

void
htab_traverse (htab_t table, htab_trav callback, void *data)
{
  size_t live = table->element_count - table->deleted_count;
  if (table->slot_count > 32 && live * 8 < table->slot_count)
    htab_rehash (table);
  htab_traverse_noresize (table, callback, data);
}

size_t
htab_size (htab_t table)
{
  return table->slot_count;
}

size_t
htab_elements (htab_t table)
{
  return table->element_count - table->deleted_count;
}

double
htab_collisions (htab_t table)
{
  if (table->search_count == 0)
    return 0.0;
  return (double) table->collision_count / (double) table->search_count;
}
