/* Block writes split between memory and flash, erase ranges and the
   preservation of erased but unwritten bytes; "flash-erase".  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/target/target-memory.h"
#include "target-test-env.h"
#include "tests/support/session-test.h"

namespace {

/* Memory from 0; flash from 0x1000 to 0x2000 in blocks of 1024.  */
struct flash_target : public fake_process_target
{
  enum target_xfer_status xfer_partial (enum target_object object,
					const char *annex,
					unsigned char *readbuf,
					const unsigned char *writebuf,
					ULONGEST offset, ULONGEST len,
					ULONGEST *xfered_len) override
  {
    if (object == TARGET_OBJECT_FLASH)
      {
	flash_writes.emplace_back (offset, offset + len);
	memcpy (&memory[offset], writebuf, len);
	*xfered_len = len;
	return TARGET_XFER_OK;
      }
    if (object == TARGET_OBJECT_MEMORY && writebuf != nullptr)
      memory_write_ranges.emplace_back (offset, offset + len);
    return fake_process_target::xfer_partial (object, annex, readbuf,
					      writebuf, offset, len,
					      xfered_len);
  }

  void flash_erase (ULONGEST address, LONGEST length) override
  {
    erased.emplace_back (address, address + length);
    memset (&memory[address], 0xff, length);
  }

  void flash_done () override { done++; }

  std::vector<mem_region> memory_map () override { return map; }

  std::vector<std::pair<ULONGEST, ULONGEST>> flash_writes;
  std::vector<std::pair<ULONGEST, ULONGEST>> memory_write_ranges;
  std::vector<std::pair<ULONGEST, ULONGEST>> erased;
  std::vector<mem_region> map;
  int done = 0;
};

typedef std::vector<std::pair<ULONGEST, ULONGEST>> ranges;

class FlashTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_target_test_env ();
    start_fake_process (&target);
    auto &regions = target_mem_region_list ();
    regions.emplace_back (0, 0x1000, MEM_RW);
    regions.emplace_back (0x1000, 0x2000, MEM_FLASH);
    regions.back ().attrib.blocksize = 1024;
    regions.emplace_back (0x2000, 0x4000, MEM_RW);
  }

  void TearDown () override { stop_fake_process (&target); }

  flash_target target;
  std::vector<unsigned char> data = std::vector<unsigned char> (0x2000, 0x5a);
};

TEST_F (FlashTest, PreservedUnwrittenBytes)
{
  unsigned char before[4];
  memcpy (before, &target.memory[0x1000], 4);
  std::vector<memory_write_request> reqs
    = { { 0x1100, 0x1200, data.data () } };
  ASSERT_EQ (target_write_memory_blocks (reqs, flash_preserve_unwritten,
					 nullptr),
	     0);
  EXPECT_EQ (target.erased, (ranges { { 0x1000, 0x1400 } }));
  EXPECT_EQ (target.flash_writes,
	     (ranges { { 0x1000, 0x1100 }, { 0x1100, 0x1200 },
		       { 0x1200, 0x1400 } }));
  EXPECT_EQ (memcmp (&target.memory[0x1000], before, 4), 0);
  EXPECT_EQ (target.memory[0x1100], 0x5a);
  EXPECT_EQ (target.done, 1);
}

TEST_F (FlashTest, DiscardedAndMergedErases)
{
  /* The block holding the last byte counts; close requests share an
     erase range.  */
  std::vector<memory_write_request> reqs
    = { { 0x1000, 0x1401, data.data () },
	{ 0x1500, 0x1510, data.data () } };
  ASSERT_EQ (target_write_memory_blocks (reqs, flash_discard_unwritten,
					 nullptr),
	     0);
  EXPECT_EQ (target.erased, (ranges { { 0x1000, 0x1800 } }));
  EXPECT_EQ (target.flash_writes,
	     (ranges { { 0x1000, 0x1401 }, { 0x1500, 0x1510 } }));
}

TEST_F (FlashTest, StraddlingRequestIsSplit)
{
  int progress_calls = 0;
  static int *calls;
  calls = &progress_calls;
  std::vector<memory_write_request> reqs
    = { { 0xf00, 0x1100, data.data (), (void *) 7 } };
  ASSERT_EQ (target_write_memory_blocks
	       (reqs, flash_discard_unwritten,
		[] (ULONGEST, void *baton)
		{
		  EXPECT_EQ (baton, (void *) 7);
		  ++*calls;
		}),
	     0);
  EXPECT_EQ (target.memory_write_ranges, (ranges { { 0xf00, 0x1000 } }));
  EXPECT_EQ (target.flash_writes, (ranges { { 0x1000, 0x1100 } }));
  EXPECT_GE (progress_calls, 4);
}

TEST_F (FlashTest, NoFlashNoFlashOperations)
{
  target_mem_region_list ().clear ();
  std::vector<memory_write_request> reqs
    = { { 0x1100, 0x1200, data.data () } };
  ASSERT_EQ (target_write_memory_blocks (reqs, flash_preserve_unwritten,
					 nullptr),
	     0);
  EXPECT_TRUE (target.erased.empty ());
  EXPECT_EQ (target.done, 0);
}

TEST_F (FlashTest, FlashEraseCommand)
{
  EXPECT_EQ (run ("flash-erase"), "No flash memory regions found.\n");
  EXPECT_EQ (target.done, 0);

  target.map.emplace_back (0x1000, 0x2000, MEM_FLASH);
  std::string out = run ("flash-erase");
  /* The address is written as the architecture writes addresses.  */
  EXPECT_EQ (out.find ("Erasing flash memory region at address 0x"), 0u)
    << out;
  EXPECT_NE (out.find ("1000, size = 0x1000\n"), std::string::npos) << out;
  EXPECT_EQ (target.erased, (ranges { { 0x1000, 0x2000 } }));
  EXPECT_EQ (target.done, 1);
}

} /* namespace */
