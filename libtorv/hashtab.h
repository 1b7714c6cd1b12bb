/* Open-addressing hash table of opaque element pointers.

   The table never looks inside an element: the creator supplies the hash,
   equality and (optional) deletion functions and the memory functions.
   Slots are probed by double hashing over a prime-sized array; a slot
   holds HTAB_SLOT_EMPTY, HTAB_SLOT_DELETED or a live element, so elements
   are any pointers other than 0 and 1.  One thread at a time: even a
   lookup updates the statistics counters.  */

#ifndef LIBTORV_HASHTAB_H
#define LIBTORV_HASHTAB_H

#include <cstddef>
#include <cstdint>

typedef uint32_t hashval_t;

typedef hashval_t (*htab_hash) (const void *element);
/* Table element first, lookup key second; non-zero when equal.  */
typedef int (*htab_eq) (const void *element, const void *key);
typedef void (*htab_del) (void *element);
/* Traversal callback: zero stops the walk.  */
typedef int (*htab_trav) (void **slot, void *data);

/* calloc-style allocators: zero-filled memory, null on failure.  */
typedef void *(*htab_alloc) (size_t count, size_t size);
typedef void (*htab_free) (void *block);
typedef void *(*htab_alloc_with_arg) (void *data, size_t count, size_t size);
typedef void (*htab_free_with_arg) (void *data, void *block);

#define HTAB_SLOT_EMPTY ((void *) 0)
#define HTAB_SLOT_DELETED ((void *) 1)

struct htab
{
  htab_hash hash_fn;
  htab_eq equal_fn;
  htab_del delete_fn;
  void **slots;
  size_t slot_count;
  size_t element_count;		/* live slots plus deleted slots */
  size_t deleted_count;
  uint32_t search_count;
  uint32_t collision_count;
  htab_alloc alloc_fn;
  htab_free free_fn;
  void *alloc_data;
  htab_alloc_with_arg alloc_data_fn;
  htab_free_with_arg free_data_fn;
  uint32_t prime_index;
};

typedef struct htab *htab_t;

enum htab_insert_mode
{
  HTAB_FIND_ONLY = 0,
  HTAB_INSERT = 1
};

/* One row of the prime table: the prime and the multiply-and-shift
   constants that divide by it and by it minus 2.  */
struct htab_prime_entry
{
  uint32_t prime;
  uint32_t inverse;
  uint32_t inverse_minus_2;
  uint32_t shift;
};

extern const struct htab_prime_entry htab_prime_table[30];

/* Creation: null when an allocation fails (never for htab_create).  */
htab_t htab_create_alloc (size_t size, htab_hash hash_fn, htab_eq equal_fn,
			  htab_del delete_fn, htab_alloc alloc_fn,
			  htab_free free_fn);
htab_t htab_create_typed_alloc (size_t size, htab_hash hash_fn,
				htab_eq equal_fn, htab_del delete_fn,
				htab_alloc record_alloc_fn,
				htab_alloc alloc_fn, htab_free free_fn);
htab_t htab_create_alloc_ex (size_t size, htab_hash hash_fn, htab_eq equal_fn,
			     htab_del delete_fn, void *alloc_data,
			     htab_alloc_with_arg alloc_data_fn,
			     htab_free_with_arg free_data_fn);
htab_t htab_create (size_t size, htab_hash hash_fn, htab_eq equal_fn,
		    htab_del delete_fn);
htab_t htab_try_create (size_t size, htab_hash hash_fn, htab_eq equal_fn,
			htab_del delete_fn);

void htab_set_functions_ex (htab_t table, htab_hash hash_fn, htab_eq equal_fn,
			    htab_del delete_fn, void *alloc_data,
			    htab_alloc_with_arg alloc_data_fn,
			    htab_free_with_arg free_data_fn);

void htab_delete (htab_t table);
void htab_empty (htab_t table);

void *htab_find (htab_t table, const void *key);
void *htab_find_with_hash (htab_t table, const void *key, hashval_t hash);
/* With HTAB_INSERT and an absent key, the returned slot holds
   HTAB_SLOT_EMPTY and the caller stores its element there.  */
void **htab_find_slot (htab_t table, const void *key,
		       enum htab_insert_mode mode);
void **htab_find_slot_with_hash (htab_t table, const void *key,
				 hashval_t hash, enum htab_insert_mode mode);

void htab_remove_elt (htab_t table, const void *key);
void htab_remove_elt_with_hash (htab_t table, const void *key,
				hashval_t hash);
void htab_clear_slot (htab_t table, void **slot);

void htab_traverse (htab_t table, htab_trav callback, void *data);
void htab_traverse_noresize (htab_t table, htab_trav callback, void *data);

size_t htab_size (htab_t table);
size_t htab_elements (htab_t table);
double htab_collisions (htab_t table);

/* Index of the first row whose prime is at least N; aborts with a message
   when N exceeds the largest prime.  */
unsigned int htab_pick_prime (size_t n);

hashval_t htab_hash_string (const void *string);
int htab_eq_string (const void *a, const void *b);

/* Functions keyed by pointer identity.  */
extern htab_hash htab_hash_pointer;
extern htab_eq htab_eq_pointer;

/* Jenkins' lookup2 hash of LENGTH bytes, chained through INITIAL.  */
hashval_t iterative_hash (const void *data, size_t length, hashval_t initial);

#endif /* LIBTORV_HASHTAB_H */
