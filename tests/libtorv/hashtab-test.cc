// Tests of the open-addressing hash table and its hash functions.

#include "libtorv/hashtab.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace
{

/* Elements are small integers stored as pointers (never 0 or 1), hashed
   by their own value so that probe sequences are predictable.  */
void *
elt (uintptr_t n)
{
  return (void *) (n << 1);
}

hashval_t
identity_hash (const void *p)
{
  return (hashval_t) ((uintptr_t) p >> 1);
}

int
identity_eq (const void *a, const void *b)
{
  return a == b;
}

void
insert (htab_t t, void *e)
{
  void **slot = htab_find_slot (t, e, HTAB_INSERT);
  ASSERT_NE (slot, nullptr);
  *slot = e;
}

std::vector<void *> deleted_elements;

void
record_delete (void *p)
{
  deleted_elements.push_back (p);
}

TEST (HashtabPrimes, MultipliersDivideExactly)
{
  std::mt19937 rng (1);
  for (unsigned row = 0; row < 30; row++)
    {
      const htab_prime_entry &e = htab_prime_table[row];
      SCOPED_TRACE (row);
      EXPECT_EQ (e.shift, row + 2);
      EXPECT_LT ((uint64_t) e.prime, (uint64_t) 1 << (row + 3));
      EXPECT_GE ((uint64_t) e.prime, (uint64_t) 1 << (row + 2));
      std::vector<uint32_t> samples = { 0, 1, e.prime - 1, e.prime,
					e.prime + 1, 0x7fffffff, 0x80000000,
					0xfffffffe, 0xffffffff };
      for (int i = 0; i < 2000; i++)
	samples.push_back (rng ());
      for (uint32_t x : samples)
	{
	  for (int which = 0; which < 2; which++)
	    {
	      uint32_t m = which == 0 ? e.inverse : e.inverse_minus_2;
	      uint32_t d = which == 0 ? e.prime : e.prime - 2;
	      uint32_t t = (uint32_t) (((uint64_t) x * m) >> 32);
	      uint32_t q = (t + ((x - t) >> 1)) >> e.shift;
	      ASSERT_EQ (q, x / d) << "x=" << x << " divisor=" << d;
	    }
	}
    }
}

TEST (Hashtab, CreationRoundsSizeUpToPrime)
{
  struct { size_t requested, slots; } cases[] = {
    { 0, 7 }, { 7, 7 }, { 8, 13 }, { 1000, 1021 }, { 1021, 1021 },
    { 1022, 2039 },
  };
  for (auto c : cases)
    {
      htab_t t = htab_create (c.requested, identity_hash, identity_eq,
			      nullptr);
      EXPECT_EQ (htab_size (t), c.slots) << c.requested;
      EXPECT_EQ (htab_elements (t), 0u);
      EXPECT_EQ (htab_collisions (t), 0.0);
      htab_delete (t);
    }
}

TEST (Hashtab, PickPrimeAbovePrimeTableAborts)
{
  EXPECT_DEATH (htab_pick_prime ((size_t) 4294967291u + 1),
		"Cannot find prime bigger than 4294967292");
  EXPECT_EQ (htab_pick_prime (4294967291u), 29u);
}

TEST (Hashtab, GrowsWhenThreeQuartersUsed)
{
  htab_t t = htab_create (0, identity_hash, identity_eq, nullptr);
  for (uintptr_t i = 1; i <= 6; i++)
    insert (t, elt (i));
  EXPECT_EQ (htab_size (t), 7u);
  /* 7 * 3 <= 6 * 4: the seventh insertion rehashes first, to the first
     prime at least twice the live count.  */
  insert (t, elt (7));
  EXPECT_EQ (htab_size (t), 13u);
  EXPECT_EQ (htab_elements (t), 7u);
  for (uintptr_t i = 1; i <= 7; i++)
    EXPECT_EQ (htab_find (t, elt (i)), elt (i));
  EXPECT_EQ (htab_find (t, elt (8)), nullptr);

  for (uintptr_t i = 8; i <= 5000; i++)
    insert (t, elt (i * 7919));
  EXPECT_EQ (htab_elements (t), 5000u);
  for (uintptr_t i = 8; i <= 5000; i++)
    ASSERT_EQ (htab_find (t, elt (i * 7919)), elt (i * 7919));
  htab_delete (t);
}

TEST (Hashtab, FindSlotOfExistingAndAbsentKeys)
{
  htab_t t = htab_create (16, identity_hash, identity_eq, nullptr);
  insert (t, elt (5));
  void **slot = htab_find_slot (t, elt (5), HTAB_FIND_ONLY);
  ASSERT_NE (slot, nullptr);
  EXPECT_EQ (*slot, elt (5));
  /* Inserting an existing key hands back its slot, not a new one.  */
  EXPECT_EQ (htab_find_slot (t, elt (5), HTAB_INSERT), slot);
  EXPECT_EQ (htab_elements (t), 1u);

  EXPECT_EQ (htab_find_slot (t, elt (6), HTAB_FIND_ONLY), nullptr);
  void **fresh = htab_find_slot (t, elt (6), HTAB_INSERT);
  ASSERT_NE (fresh, nullptr);
  EXPECT_EQ (*fresh, HTAB_SLOT_EMPTY);
  /* The slot is counted as soon as it is handed out.  */
  EXPECT_EQ (t->element_count, 2u);
  *fresh = elt (6);
  EXPECT_EQ (htab_find (t, elt (6)), elt (6));
  htab_delete (t);
}

TEST (Hashtab, ReinsertionReusesDeletedSlot)
{
  deleted_elements.clear ();
  htab_t t = htab_create (16, identity_hash, identity_eq, record_delete);
  /* Keys equal modulo the size share a primary index: a probe chain.  */
  size_t p = htab_size (t);
  void *a = elt (3), *b = elt (3 + p), *c = elt (3 + 2 * p);
  insert (t, a);
  insert (t, b);
  insert (t, c);
  EXPECT_GT (t->collision_count, 0u);

  htab_remove_elt (t, b);
  EXPECT_EQ (deleted_elements, std::vector<void *> { b });
  EXPECT_EQ (t->deleted_count, 1u);
  EXPECT_EQ (t->element_count, 3u);
  EXPECT_EQ (htab_elements (t), 2u);
  /* Lookups go on past the deleted marker.  */
  EXPECT_EQ (htab_find (t, c), c);
  EXPECT_EQ (htab_find (t, b), nullptr);

  /* Removing an absent key changes nothing.  */
  htab_remove_elt (t, b);
  EXPECT_EQ (t->deleted_count, 1u);
  EXPECT_EQ (deleted_elements.size (), 1u);

  insert (t, b);
  EXPECT_EQ (t->deleted_count, 0u);
  EXPECT_EQ (t->element_count, 3u);
  EXPECT_EQ (htab_find (t, b), b);
  htab_delete (t);
}

TEST (Hashtab, LoadTriggerOfDeletedMarkersOnlyPurges)
{
  htab_t t = htab_create (31, identity_hash, identity_eq, nullptr);
  ASSERT_EQ (htab_size (t), 31u);
  for (uintptr_t i = 0; i < 24; i++)
    insert (t, elt (100 + i));
  ASSERT_EQ (htab_size (t), 31u);
  for (uintptr_t i = 0; i < 16; i++)
    htab_remove_elt (t, elt (100 + i));
  ASSERT_EQ (t->element_count, 24u);
  ASSERT_EQ (htab_elements (t), 8u);

  /* 31 * 3 <= 24 * 4, but 8 live elements neither need a bigger table
     nor make this one sparse: same size, markers gone.  */
  insert (t, elt (500));
  EXPECT_EQ (htab_size (t), 31u);
  EXPECT_EQ (t->deleted_count, 0u);
  EXPECT_EQ (htab_elements (t), 9u);
  EXPECT_EQ (t->element_count, 9u);
  for (uintptr_t i = 16; i < 24; i++)
    EXPECT_EQ (htab_find (t, elt (100 + i)), elt (100 + i));
  htab_delete (t);
}

int
count_and_continue (void **slot, void *data)
{
  auto *seen = (std::vector<void *> *) data;
  seen->push_back (*slot);
  return 1;
}

TEST (Hashtab, TraverseShrinksSparseTable)
{
  struct { size_t elements, slots_after; } cases[] = {
    { 31, 127 },	/* 31 * 8 < 251: first prime >= 62 */
    { 32, 251 },	/* 32 * 8 >= 251: kept */
  };
  for (auto c : cases)
    {
      htab_t t = htab_create (251, identity_hash, identity_eq, nullptr);
      ASSERT_EQ (htab_size (t), 251u);
      for (uintptr_t i = 0; i < c.elements; i++)
	insert (t, elt (i + 2));
      std::vector<void *> seen;
      htab_traverse (t, count_and_continue, &seen);
      EXPECT_EQ (htab_size (t), c.slots_after) << c.elements;
      EXPECT_EQ (seen.size (), c.elements);
      htab_delete (t);
    }

  /* The no-resize walk leaves the sparse table alone.  */
  htab_t t = htab_create (251, identity_hash, identity_eq, nullptr);
  insert (t, elt (9));
  std::vector<void *> seen;
  htab_traverse_noresize (t, count_and_continue, &seen);
  EXPECT_EQ (htab_size (t), 251u);
  EXPECT_EQ (seen, std::vector<void *> { elt (9) });
  htab_delete (t);
}

int
stop_after_two (void **, void *data)
{
  return ++*(int *) data < 2;
}

struct clear_context
{
  htab_t table;
  int visited;
};

int
clear_every_slot (void **slot, void *data)
{
  auto *ctx = (clear_context *) data;
  ctx->visited++;
  htab_clear_slot (ctx->table, slot);
  return 1;
}

TEST (Hashtab, TraversalOrderStopAndClearing)
{
  htab_t t = htab_create (13, identity_hash, identity_eq, nullptr);
  for (uintptr_t i : { 9, 2, 5, 11 })
    insert (t, elt (i));
  /* Identity hashes below the size land at their own index: ascending
     slot order is ascending key order.  */
  std::vector<void *> seen;
  htab_traverse_noresize (t, count_and_continue, &seen);
  EXPECT_EQ (seen, (std::vector<void *> { elt (2), elt (5), elt (9),
					  elt (11) }));

  int calls = 0;
  htab_traverse_noresize (t, stop_after_two, &calls);
  EXPECT_EQ (calls, 2);

  clear_context ctx = { t, 0 };
  htab_traverse_noresize (t, clear_every_slot, &ctx);
  EXPECT_EQ (ctx.visited, 4);
  EXPECT_EQ (htab_elements (t), 0u);
  EXPECT_EQ (t->deleted_count, 4u);
  htab_delete (t);
}

TEST (HashtabDeathTest, ClearingForeignOrDeadSlotAborts)
{
  htab_t t = htab_create (13, identity_hash, identity_eq, nullptr);
  insert (t, elt (4));
  void *outside = nullptr;
  EXPECT_DEATH (htab_clear_slot (t, &outside), "");
  EXPECT_DEATH (htab_clear_slot (t, &t->slots[0]), "");	/* empty */
  void **slot = htab_find_slot (t, elt (4), HTAB_FIND_ONLY);
  htab_clear_slot (t, slot);
  EXPECT_DEATH (htab_clear_slot (t, slot), "");		/* deleted */
  htab_delete (t);
}

TEST (Hashtab, EmptyAndDeleteHandElementsToDeleteFunction)
{
  deleted_elements.clear ();
  htab_t t = htab_create (13, identity_hash, identity_eq, record_delete);
  for (uintptr_t i : { 3, 7, 1 + 13 })
    insert (t, elt (i));
  htab_find (t, elt (3));
  uint32_t searches = t->search_count;
  htab_empty (t);
  /* From the last slot down to the first.  */
  EXPECT_EQ (deleted_elements,
	     (std::vector<void *> { elt (7), elt (3), elt (14) }));
  EXPECT_EQ (htab_elements (t), 0u);
  EXPECT_EQ (t->element_count, 0u);
  EXPECT_EQ (htab_find (t, elt (3)), nullptr);
  EXPECT_EQ (t->search_count, searches + 1);	/* statistics kept */

  deleted_elements.clear ();
  insert (t, elt (2));
  insert (t, elt (5));
  htab_remove_elt (t, elt (5));
  deleted_elements.clear ();
  htab_delete (t);
  EXPECT_EQ (deleted_elements, std::vector<void *> { elt (2) });
}

TEST (Hashtab, EmptyingHugeTableGivesMemoryBack)
{
  struct { size_t size, after; } cases[] = {
    { 262139, 251 }, { 131071, 131071 },
  };
  for (auto c : cases)
    {
      htab_t t = htab_create (c.size, identity_hash, identity_eq, nullptr);
      ASSERT_EQ (htab_size (t), c.size);
      insert (t, elt (77));
      htab_empty (t);
      EXPECT_EQ (htab_size (t), c.after);
      EXPECT_EQ (htab_prime_table[t->prime_index].prime, c.after);
      EXPECT_EQ (htab_find (t, elt (77)), nullptr);
      insert (t, elt (78));
      EXPECT_EQ (htab_find (t, elt (78)), elt (78));
      htab_delete (t);
    }
}

/* An allocator that fails once a budget of calls is spent.  */
struct failing_allocator
{
  int calls_left;
  int live_blocks;
};

failing_allocator budget;

void *
budget_calloc (size_t count, size_t size)
{
  if (budget.calls_left-- <= 0)
    return nullptr;
  budget.live_blocks++;
  return std::calloc (count, size);
}

void
budget_free (void *p)
{
  budget.live_blocks--;
  std::free (p);
}

TEST (Hashtab, AllocationFailures)
{
  budget = { 0, 0 };
  EXPECT_EQ (htab_create_alloc (7, identity_hash, identity_eq, nullptr,
				budget_calloc, budget_free), nullptr);
  EXPECT_EQ (budget.live_blocks, 0);

  /* Record, but no slot array: the record goes back.  */
  budget = { 1, 0 };
  EXPECT_EQ (htab_create_alloc (7, identity_hash, identity_eq, nullptr,
				budget_calloc, budget_free), nullptr);
  EXPECT_EQ (budget.live_blocks, 0);

  /* Growth that cannot get memory leaves a usable table.  */
  budget = { 2, 0 };
  htab_t t = htab_create_alloc (7, identity_hash, identity_eq, nullptr,
				budget_calloc, budget_free);
  ASSERT_NE (t, nullptr);
  for (uintptr_t i = 1; i <= 6; i++)
    insert (t, elt (i));
  EXPECT_EQ (htab_find_slot (t, elt (7), HTAB_INSERT), nullptr);
  EXPECT_EQ (htab_size (t), 7u);
  EXPECT_EQ (htab_elements (t), 6u);
  for (uintptr_t i = 1; i <= 6; i++)
    EXPECT_EQ (htab_find (t, elt (i)), elt (i));

  budget.calls_left = 1;
  insert (t, elt (7));
  EXPECT_EQ (htab_size (t), 13u);
  htab_delete (t);
  EXPECT_EQ (budget.live_blocks, 0);
}

struct arena
{
  int allocations = 0;
  int frees = 0;
};

void *
arena_alloc (void *data, size_t count, size_t size)
{
  ((arena *) data)->allocations++;
  return std::calloc (count, size);
}

void
arena_free (void *data, void *p)
{
  ((arena *) data)->frees++;
  std::free (p);
}

TEST (Hashtab, DataAllocatorPair)
{
  arena a;
  htab_t t = htab_create_alloc_ex (0, identity_hash, identity_eq, nullptr,
				   &a, arena_alloc, arena_free);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (a.allocations, 2);
  for (uintptr_t i = 1; i <= 20; i++)
    insert (t, elt (i));
  EXPECT_GT (a.allocations, 2);
  htab_delete (t);
  EXPECT_EQ (a.frees, a.allocations);
}

TEST (Hashtab, AddedDataPairAllocatesButPlainPairFrees)
{
  budget = { 1000, 0 };
  arena a;
  htab_t t = htab_create_typed_alloc (0, identity_hash, identity_eq, nullptr,
				      std::calloc, budget_calloc,
				      budget_free);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (budget.live_blocks, 1);	/* the slot array only */
  htab_set_functions_ex (t, identity_hash, identity_eq, nullptr, &a,
			 arena_alloc, arena_free);
  EXPECT_EQ (t->alloc_fn, budget_calloc);
  for (uintptr_t i = 1; i <= 7; i++)
    insert (t, elt (i));
  /* Growth took the new array from the data pair and gave the old one to
     the plain free function.  */
  EXPECT_EQ (a.allocations, 1);
  EXPECT_EQ (a.frees, 0);
  EXPECT_EQ (budget.live_blocks, 0);
  /* Deletion also prefers the plain free function, for both blocks.  */
  htab_delete (t);
  EXPECT_EQ (a.frees, 0);
  EXPECT_EQ (budget.live_blocks, -2);
}

TEST (Hashtab, TryCreate)
{
  htab_t t = htab_try_create (100, htab_hash_string, htab_eq_string, nullptr);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (htab_size (t), 127u);
  htab_delete (t);
}

TEST (Hashtab, StringTable)
{
  htab_t t = htab_create (0, htab_hash_string, htab_eq_string, std::free);
  const char *words[] = { "alpha", "beta", "gamma", "delta", "epsilon",
			  "zeta", "eta", "theta", "iota", "kappa" };
  for (const char *w : words)
    {
      void **slot = htab_find_slot (t, w, HTAB_INSERT);
      ASSERT_EQ (*slot, nullptr);
      *slot = strdup (w);
    }
  char key[] = "gamma";
  const char *found = (const char *) htab_find (t, key);
  ASSERT_NE (found, nullptr);
  EXPECT_NE (found, key);
  EXPECT_STREQ (found, "gamma");
  EXPECT_EQ (htab_find (t, "omega"), nullptr);
  htab_remove_elt (t, "beta");
  EXPECT_EQ (htab_find (t, "beta"), nullptr);
  EXPECT_EQ (htab_elements (t), 9u);
  htab_delete (t);
}

TEST (HashFunctions, StringHash)
{
  EXPECT_EQ (htab_hash_string (""), 0u);
  EXPECT_EQ (htab_hash_string ("a"), 4294967280u);
  /* r = r * 67 + c - 113, wrapping.  */
  EXPECT_EQ (htab_hash_string ("ab"), (uint32_t) ((97 - 113) * 67 + 98 - 113));
  EXPECT_EQ (htab_hash_string ("\xff"), 255u - 113u);
  EXPECT_TRUE (htab_eq_string ("abc", "abc"));
  EXPECT_FALSE (htab_eq_string ("abc", "abd"));
}

TEST (HashFunctions, PointerHash)
{
  void *p = (void *) (uintptr_t) 0x123456789abcdef0ull;
  EXPECT_EQ (htab_hash_pointer (p), 0x694dd297u);
  int x, y;
  EXPECT_TRUE (htab_eq_pointer (&x, &x));
  EXPECT_FALSE (htab_eq_pointer (&x, &y));

  htab_t t = htab_create (0, htab_hash_pointer, htab_eq_pointer, nullptr);
  insert (t, &x);
  EXPECT_EQ (htab_find (t, &x), &x);
  EXPECT_EQ (htab_find (t, &y), nullptr);
  htab_delete (t);
}

TEST (HashFunctions, IterativeHashVectors)
{
  struct { const char *text; hashval_t initial, expected; } cases[] = {
    { "", 0, 0xbd49d10d },
    { "hello, world", 0, 0x37a0e989 },		/* one whole block */
    { "abcdefghijk", 7, 0x24b00f7c },		/* 11-byte tail */
    { "The quick brown fox jumps", 0x12345678, 0x6e6ee295 },
  };
  for (auto c : cases)
    EXPECT_EQ (iterative_hash (c.text, std::strlen (c.text), c.initial),
	       c.expected) << c.text;
}

TEST (HashFunctions, IterativeHashIgnoresAlignmentAndChains)
{
  const char text[] = "The quick brown fox jumps over the lazy dog";
  size_t n = sizeof text - 1;
  hashval_t expected = iterative_hash (text, n, 99);
  alignas (8) char buffer[64];
  for (size_t offset = 1; offset < 8; offset++)
    {
      std::memcpy (buffer + offset, text, n);
      EXPECT_EQ (iterative_hash (buffer + offset, n, 99), expected) << offset;
    }
  /* Chaining feeds one result in as the next initial value.  */
  hashval_t first = iterative_hash (text, 10, 0);
  EXPECT_NE (iterative_hash (text + 10, n - 10, first),
	     iterative_hash (text + 10, n - 10, 0));
}

} // namespace
