// The support library's services beside the regex wrapper: chunked
// memory search, obstack concatenation and hash-table allocation, and
// the process CPU-time clock.

#include "kivsupport/kiv-obstack.h"
#include "kivsupport/run-time-clock.h"
#include "kivsupport/search.h"

#include "libtorv/hashtab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// Target memory: a buffer at BASE, with an optional address from which
// reads fail.
struct fake_memory
{
  CORE_ADDR base = 0x1000;
  std::vector<uint8_t> bytes;
  CORE_ADDR fail_from = ~CORE_ADDR (0);
  std::vector<std::pair<CORE_ADDR, size_t>> reads;

  bool read (CORE_ADDR addr, uint8_t *buf, size_t len)
  {
    reads.emplace_back (addr, len);
    if (addr + len > fail_from || addr < base
	|| addr + len > base + bytes.size ())
      return false;
    memcpy (buf, bytes.data () + (addr - base), len);
    return true;
  }
};

int
search (fake_memory &mem, const std::vector<uint8_t> &pattern,
	CORE_ADDR *found, uint64_t space = 0)
{
  auto reader = [&] (CORE_ADDR addr, uint8_t *buf, size_t len) {
    return mem.read (addr, buf, len);
  };
  return simple_search_memory (reader, mem.base,
			       space ? space : mem.bytes.size (),
			       pattern.data (), pattern.size (), found);
}

TEST (MemorySearch, FindsAcrossChunkBoundaries)
{
  fake_memory mem;
  mem.bytes.assign (40000, 0);
  const std::vector<uint8_t> pattern = { 1, 2, 3, 4 };
  // Straddling the first chunk boundary at 16000.
  memcpy (mem.bytes.data () + 15998, pattern.data (), 4);
  CORE_ADDR found = 0;
  EXPECT_EQ (search (mem, pattern, &found), 1);
  EXPECT_EQ (found, mem.base + 15998);

  // Deep in the third chunk.
  std::fill (mem.bytes.begin (), mem.bytes.end (), 0);
  memcpy (mem.bytes.data () + 39996, pattern.data (), 4);
  EXPECT_EQ (search (mem, pattern, &found), 1);
  EXPECT_EQ (found, mem.base + 39996);

  std::fill (mem.bytes.begin (), mem.bytes.end (), 0);
  EXPECT_EQ (search (mem, pattern, &found), 0);
}

TEST (MemorySearch, ShortSpacesAndReadFailures)
{
  fake_memory mem;
  mem.bytes.assign (3, 1);
  CORE_ADDR found = 0;
  // Shorter than the pattern: one read, no match.
  EXPECT_EQ (search (mem, { 1, 1, 1, 1 }, &found), 0);
  EXPECT_EQ (mem.reads.size (), 1u);

  // The first read fails.
  fake_memory bad;
  bad.bytes.assign (100, 0);
  bad.fail_from = bad.base;
  EXPECT_EQ (search (bad, { 9 }, &found), -1);

  // The second read fails: it starts at start + 16000 + pattern_len - 1.
  fake_memory second;
  second.bytes.assign (40000, 0);
  second.fail_from = second.base + 16004;
  EXPECT_EQ (search (second, { 7, 7, 7, 7 }, &found), -1);
  ASSERT_EQ (second.reads.size (), 2u);
  EXPECT_EQ (second.reads[1].first, second.base + 16000 + 3);
}

TEST (ObstackHelpers, ConcatenatesAndAllocatesTables)
{
  struct obstack ob;
  obstack_setup (&ob);
  EXPECT_STREQ (obconcat (&ob, "foo", "::", "bar", (char *) nullptr),
		"foo::bar");
  EXPECT_STREQ (obconcat (&ob, (char *) nullptr), "");

  unsigned char *block
    = static_cast<unsigned char *> (hashtab_obstack_allocate (&ob, 10, 8));
  for (int i = 0; i < 80; i++)
    ASSERT_EQ (block[i], 0);

  htab_t table = htab_create_alloc_ex (
    7, htab_hash_pointer, htab_eq_pointer, nullptr, &ob,
    hashtab_obstack_allocate, dummy_obstack_deallocate);
  int values[50];
  for (int &v : values)
    *htab_find_slot (table, &v, HTAB_INSERT) = &v;
  EXPECT_EQ (htab_elements (table), 50u);
  htab_delete (table);
  _obstack_free (&ob, nullptr);
}

TEST (RunTimeClock, CountsCpuTime)
{
  user_cpu_time_clock::time_point user;
  system_cpu_time_clock::time_point system;
  run_time_clock::now (user, system);
  int64_t before = get_run_time ();
  EXPECT_GE (before, user.time_since_epoch ().count ()
		       + system.time_since_epoch ().count ());
  // Burn some CPU time; the clock never goes backwards.
  volatile uint64_t x = 0;
  for (int i = 0; i < 2000000; i++)
    x = x + i;
  EXPECT_GE (run_time_clock::now ().time_since_epoch ().count (), before);
}

} // namespace
