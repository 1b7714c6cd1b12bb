/* Memory through the target stack: partial transfers and whole ranges,
   region rules, the data cache with its invalidation, robust and string
   reads, and whole objects.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/kivarch/progspace.h"
#include "debugger/target/dcache.h"
#include "debugger/target/target-dcache.h"
#include "debugger/top/top.h"
#include "target-test-env.h"
#include "tests/support/session-test.h"

namespace {

class MemoryTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_target_test_env ();
    start_fake_process (&target);
  }

  void TearDown () override
  {
    stop_fake_process (&target);
    may_write_memory = true;
  }

  dcache_struct *dcache ()
  {
    return target_dcache_get (current_program_space->aspace ());
  }

  fake_process_target target;
};

TEST_F (MemoryTest, ZeroLengthTransferTouchesNothing)
{
  may_write_memory = false;
  ULONGEST xfered = 77;
  unsigned char b = 0;
  EXPECT_EQ (target_xfer_partial (current_inferior ()->top_target (),
				  TARGET_OBJECT_MEMORY, nullptr, nullptr, &b,
				  0, 0, &xfered),
	     TARGET_XFER_EOF);
  EXPECT_EQ (xfered, 77u);
  EXPECT_EQ (target.memory_writes, 0);
}

TEST_F (MemoryTest, WritePermission)
{
  unsigned char b = 5;
  may_write_memory = false;
  EXPECT_EQ (error_of ([&] () { target_write_memory (0x10, &b, 1); }),
	     "Writing to memory is not allowed (addr 0x10, len 1)");
  /* Any object kind.  */
  EXPECT_EQ (error_of ([&] ()
    {
      ULONGEST x;
      target_xfer_partial (current_inferior ()->top_target (),
			   TARGET_OBJECT_SIGNAL_INFO, nullptr, nullptr, &b,
			   0, 1, &x);
    }),
	     "Writing to memory is not allowed (addr 0x0, len 1)");
}

TEST_F (MemoryTest, WholeReadsLoopOverPieces)
{
  target.max_piece = 3;
  unsigned char buf[10];
  EXPECT_EQ (target_read_memory (100, buf, sizeof buf), 0);
  EXPECT_EQ (memcmp (buf, &target.memory[100], sizeof buf), 0);
  EXPECT_EQ (target.memory_reads, 4);

  /* Running off the end of memory fails the whole read.  */
  EXPECT_EQ (target_read_memory (target.memory.size () - 2, buf, 4), -1);
}

TEST_F (MemoryTest, RegionsClipAndRefuse)
{
  auto &regions = target_mem_region_list ();
  regions.emplace_back (0, 0x100, MEM_RW);
  regions.emplace_back (0x100, 0x200, MEM_RO);
  regions.emplace_back (0x200, 0x300, MEM_NONE);
  regions.emplace_back (0x300, 0x400, MEM_FLASH);

  /* A read across the RW/RO boundary stops at the boundary; the whole
     read continues in the next region.  */
  unsigned char buf[0x20];
  ULONGEST xfered;
  EXPECT_EQ (target_xfer_partial (current_inferior ()->top_target (),
				  TARGET_OBJECT_MEMORY, nullptr, buf, nullptr,
				  0xf0, 0x20, &xfered),
	     TARGET_XFER_OK);
  EXPECT_EQ (xfered, 0x10u);
  EXPECT_EQ (target_read_memory (0xf0, buf, 0x20), 0);

  unsigned char b = 1;
  EXPECT_EQ (target_write_memory (0x180, &b, 1), -1);
  EXPECT_EQ (target_read_memory (0x210, buf, 1), -1);
  EXPECT_EQ (error_of ([&] () { target_write_memory (0x310, &b, 1); }),
	     "Writing to flash memory forbidden in this context");
}

TEST_F (MemoryTest, StackReadsGoThroughTheCache)
{
  unsigned char buf[8];

  ASSERT_EQ (target_read_stack (0x40, buf, 8), 0);
  ASSERT_NE (dcache (), nullptr);
  int reads = target.memory_reads;

  /* The same line again: no new target read.  */
  ASSERT_EQ (target_read_stack (0x44, buf, 4), 0);
  EXPECT_EQ (target.memory_reads, reads);
  EXPECT_EQ (memcmp (buf, &target.memory[0x44], 4), 0);

  /* A write goes to the target and updates the cached line.  */
  unsigned char val[2] = { 0xaa, 0xbb };
  ASSERT_EQ (target_write_memory (0x44, val, 2), 0);
  ASSERT_EQ (target_read_stack (0x44, buf, 2), 0);
  EXPECT_EQ (target.memory_reads, reads);
  EXPECT_EQ (buf[0], 0xaa);
  EXPECT_EQ (buf[1], 0xbb);

  /* Memory changed behind the cache's back is seen after a resume,
     which empties the cache.  */
  target.memory[0x45] = 0x11;
  ASSERT_EQ (target_read_stack (0x45, buf, 1), 0);
  EXPECT_EQ (buf[0], 0xbb);
  target_resume (inferior_ptid, 0, KIV_SIGNAL_0);
  EXPECT_EQ (dcache_lines_in_use (dcache ()), 0);
  ASSERT_EQ (target_read_stack (0x45, buf, 1), 0);
  EXPECT_EQ (buf[0], 0x11);
  EXPECT_EQ (target.resumes, 1);
  current_inferior ()->find_thread (inferior_ptid)->set_executing (false);
}

TEST_F (MemoryTest, PlainReadsBypassTheCache)
{
  unsigned char buf[4];
  ASSERT_EQ (target_read_memory (0x40, buf, 4), 0);
  int reads = target.memory_reads;
  ASSERT_EQ (target_read_memory (0x40, buf, 4), 0);
  EXPECT_EQ (target.memory_reads, reads + 1);
}

TEST_F (MemoryTest, CacheFillFailure)
{
  /* The second line of a 10-byte read at 60 cannot be read: the first
     line's bytes come back, the failed line is not kept.  */
  target.punch (64, 128);
  unsigned char buf[10];
  ULONGEST xfered;
  EXPECT_EQ (target_xfer_partial (current_inferior ()->top_target (),
				  TARGET_OBJECT_STACK_MEMORY, nullptr, buf,
				  nullptr, 60, 10, &xfered),
	     TARGET_XFER_OK);
  EXPECT_EQ (xfered, 4u);
  EXPECT_EQ (dcache_lines_in_use (dcache ()), 1);

  /* A failed first line gives the target's own answer.  */
  EXPECT_EQ (target_xfer_partial (current_inferior ()->top_target (),
				  TARGET_OBJECT_STACK_MEMORY, nullptr, buf,
				  nullptr, 70, 4, &xfered),
	     TARGET_XFER_E_IO);
}

TEST_F (MemoryTest, FlushAndCacheSwitches)
{
  unsigned char buf[4];
  ASSERT_EQ (target_read_stack (0x40, buf, 4), 0);
  EXPECT_EQ (dcache_lines_in_use (dcache ()), 1);

  /* Setting the same value keeps the cache; a change empties it.  */
  run ("set stack-cache on");
  EXPECT_EQ (dcache_lines_in_use (dcache ()), 1);
  run ("set stack-cache off");
  EXPECT_EQ (dcache_lines_in_use (dcache ()), 0);
  int reads = target.memory_reads;
  ASSERT_EQ (target_read_stack (0x40, buf, 4), 0);
  EXPECT_EQ (target.memory_reads, reads + 1);
  run ("set stack-cache on");

  ASSERT_EQ (target_read_stack (0x40, buf, 4), 0);
  EXPECT_EQ (output_of ([] ()
    {
      execute_command ("maintenance flush dcache", 1);
    }),
	     "The dcache was flushed.\n");
  EXPECT_EQ (dcache_lines_in_use (dcache ()), 0);

  EXPECT_EQ (run ("set dcache line-size 48"),
	     "ERROR: Invalid dcache line size: 48 (must be power of 2).");
  EXPECT_EQ (run ("show dcache line-size"),
	     "Dcache line size is 64.\n");
}

TEST_F (MemoryTest, RobustReadFindsTheReadablePart)
{
  /* Three pages, the middle one unreadable: one block, the first
     page.  */
  target.punch (0x1000 + 0x400, 0x1000 + 0x800);
  std::vector<memory_read_result> r
    = read_memory_robust (current_inferior ()->top_target (), 0x1000 + 0,
			  0xc00);
  ASSERT_EQ (r.size (), 1u);
  EXPECT_EQ (r[0].begin, 0x1000u);
  EXPECT_EQ (r[0].end, 0x1400u);
  EXPECT_EQ (memcmp (r[0].data.get (), &target.memory[0x1000], 0x400), 0);
}

TEST_F (MemoryTest, RobustReadBackward)
{
  /* Unreadable start, readable end: one block ending at the end.  */
  target.punch (0x200, 0x233);
  std::vector<memory_read_result> r
    = read_memory_robust (current_inferior ()->top_target (), 0x200, 0x100);
  ASSERT_EQ (r.size (), 1u);
  EXPECT_EQ (r[0].begin, 0x233u);
  EXPECT_EQ (r[0].end, 0x300u);
  EXPECT_EQ (memcmp (r[0].data.get (), &target.memory[0x233], 0x300 - 0x233),
	     0);
}

TEST_F (MemoryTest, Strings)
{
  const char text[] = "hello";
  memcpy (&target.memory[0x500], text, sizeof text);

  int bytes_read;
  kiv::unique_xmalloc_ptr<char> s = target_read_string (0x500, 100,
							&bytes_read);
  ASSERT_NE (s, nullptr);
  EXPECT_STREQ (s.get (), "hello");
  EXPECT_EQ (bytes_read, 6);

  /* The limit stops the read; the result stays terminated.  */
  s = target_read_string (0x500, 3, &bytes_read);
  ASSERT_NE (s, nullptr);
  EXPECT_EQ (bytes_read, 3);
  EXPECT_EQ (std::string (s.get ()), "hel");

  /* Two-byte characters a, b, NUL.  */
  const unsigned char wide[] = { 'a', 0, 'b', 0, 0, 0 };
  memcpy (&target.memory[0x600], wide, sizeof wide);
  kiv::unique_xmalloc_ptr<unsigned char> buf;
  EXPECT_EQ (target_read_string (0x600, -1, 2, 3, &buf, &bytes_read), 0);
  EXPECT_EQ (bytes_read, 6);

  /* A string running into unreadable memory.  */
  target.punch (0x703, 0x800);
  memcpy (&target.memory[0x700], "abc", 3);
  EXPECT_EQ (target_read_string (0x700, 100, &bytes_read), nullptr);
}

TEST_F (MemoryTest, ObjectsReadWhole)
{
  target.objects["terminated"] = std::string ("abc\0", 4);
  target.objects["trailing"] = std::string ("abc\0\0", 5);
  target.objects["embedded"] = std::string ("ab\0c", 4);
  target.objects["big"] = std::string (5000, 'x');
  target_ops *top = current_inferior ()->top_target ();

  auto read = [&] (const char *annex)
    {
      return target_read_stralloc (top, TARGET_OBJECT_OSDATA, annex);
    };

  EXPECT_EQ (read ("terminated")->size (), 4u);
  EXPECT_EQ (read ("trailing")->size (), 5u);
  EXPECT_EQ (read ("big")->size (), 5001u);

  std::string warn = output_of ([&] ()
    {
      auto v = read ("embedded");
      EXPECT_EQ (v->size (), 5u);
    });
  EXPECT_NE (warn.find ("target object 14, annex embedded, contained "
			"unexpected null characters"),
	     std::string::npos) << warn;

  EXPECT_FALSE (target_read_alloc (top, TARGET_OBJECT_AUXV, nullptr)
		  .has_value ());
}

TEST_F (MemoryTest, SearchAndVerify)
{
  const unsigned char pat[] = { 0xde, 0xad, 0xbe, 0xef };
  memcpy (&target.memory[0x900], pat, 4);
  CORE_ADDR found = 0;
  EXPECT_EQ (target_search_memory (0x800, 0x400, pat, 4, &found), 1);
  EXPECT_EQ (found, 0x900u);

  std::vector<unsigned char> copy (target.memory.begin (),
				   target.memory.begin () + 1025);
  EXPECT_TRUE (target_verify_memory (copy.data (), 0, 1025));
  copy[1024] ^= 1;
  EXPECT_FALSE (target_verify_memory (copy.data (), 0, 1025));
}

struct map_target : public fake_process_target
{
  std::vector<mem_region> memory_map () override { return map; }
  std::vector<mem_region> map;
};

TEST (MemoryMapTest, SortedNumberedOrRejected)
{
  ensure_target_test_env ();
  map_target t;
  t.map.emplace_back (0x200, 0x300);
  t.map.emplace_back (0x0, 0x100);
  t.map.emplace_back (0x100, 0x200, MEM_FLASH);
  start_fake_process (&t);

  std::vector<mem_region> m = target_memory_map ();
  ASSERT_EQ (m.size (), 3u);
  EXPECT_EQ (m[0].lo, 0u);
  EXPECT_EQ (m[0].number, 0);
  EXPECT_EQ (m[2].lo, 0x200u);
  EXPECT_EQ (m[2].number, 2);

  t.map.emplace_back (0x2f0, 0x400);
  std::vector<mem_region> bad;
  std::string warn = output_of ([&] () { bad = target_memory_map (); });
  EXPECT_TRUE (bad.empty ());
  EXPECT_NE (warn.find ("Overlapping regions in memory map: ignoring"),
	     std::string::npos);

  stop_fake_process (&t);
}

} /* namespace */
