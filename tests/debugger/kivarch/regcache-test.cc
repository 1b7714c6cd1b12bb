/* Register buffers, the write-through cache of a thread over a fake
   target, snapshots, the per-thread caches and register sets.  */

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/kivarch/regset.h"
#include "debugger/target/kivthread.h"
#include "tests/debugger/kivarch/fake-process.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class RegcacheTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_kivarch_test_env ();
    arch = kivarch_test_arch ("riscv:rv64");
    target = new fake_process_target;
    target->arch = arch;
    inf = add_inferior_silent (4242);
    inf->pspace = current_program_space;
    inf->push_target (target);
    ptid = ptid_t (4242, 4243, 0);
    add_thread_silent (target, ptid);
  }

  void TearDown () override
  {
    registers_changed ();
    if (current_inferior () == inf)
      set_current_inferior (find_inferior_id (1));
    exit_inferior (inf);
    inf->pop_all_targets ();
    delete_inferior (inf);
  }

  regcache *cache ()
  {
    return get_thread_arch_regcache (inf, ptid, arch);
  }

  kivarch *arch;
  fake_process_target *target;
  inferior *inf;
  ptid_t ptid;
};

TEST_F (RegcacheTest, Layout)
{
  EXPECT_EQ (register_size (arch, TEST_R0_REGNUM), 8);
  EXPECT_EQ (register_size (arch, TEST_V0_REGNUM), 16);
  EXPECT_EQ (register_size (arch, TEST_HIDDEN_REGNUM), 4);
  EXPECT_EQ (register_size (arch, TEST_W0_REGNUM), 4);
  EXPECT_EQ (internal_error_message ([&] {
	       register_size (arch, TEST_NUM_COOKED_REGS);
	     }),
	     "register_size: Assertion `regnum >= 0 && regnum < "
	     "kivarch_num_cooked_regs (kivarch)' failed.");
}

TEST_F (RegcacheTest, FetchOnceAndUnavailable)
{
  target->registers[TEST_R0_REGNUM] = le64 (0x1122334455667788);
  regcache *rc = cache ();

  ULONGEST val = 0;
  EXPECT_EQ (rc->raw_read (TEST_R0_REGNUM, &val), REG_VALID);
  EXPECT_EQ (val, 0x1122334455667788u);
  EXPECT_EQ (target->fetches, 1);
  EXPECT_EQ (rc->raw_read (TEST_R0_REGNUM, &val), REG_VALID);
  EXPECT_EQ (target->fetches, 1);

  /* A register the target does not supply reads as zeros, once.  */
  bytes buf (8, 0x55);
  EXPECT_EQ (rc->raw_read (TEST_R1_REGNUM, buf.data ()), REG_NOT_AVAILABLE);
  EXPECT_EQ (buf, bytes (8, 0));
  EXPECT_EQ (rc->raw_read (TEST_R1_REGNUM, buf.data ()), REG_NOT_AVAILABLE);
  EXPECT_EQ (target->fetches, 2);

  /* Invalidation fetches again.  */
  rc->invalidate (TEST_R0_REGNUM);
  EXPECT_EQ (rc->get_register_status (TEST_R0_REGNUM), REG_UNKNOWN);
  rc->raw_read (TEST_R0_REGNUM, &val);
  EXPECT_EQ (target->fetches, 3);

  EXPECT_EQ (error_of ([&] { regcache_raw_get_signed (rc, TEST_R1_REGNUM); }),
	     "Register 1 is not available");
}

TEST_F (RegcacheTest, WriteThrough)
{
  target->registers[TEST_R0_REGNUM] = le64 (1);
  regcache *rc = cache ();

  regcache_raw_write_unsigned (rc, TEST_R0_REGNUM, 2);
  EXPECT_EQ (target->stores, 1);
  EXPECT_EQ (target->prepares, 1);
  EXPECT_EQ (target->registers[TEST_R0_REGNUM], le64 (2));

  /* The same bytes again: no target call.  */
  regcache_raw_write_unsigned (rc, TEST_R0_REGNUM, 2);
  EXPECT_EQ (target->stores, 1);

  /* Integers narrower than 8 bytes are extended.  */
  regcache_raw_write_signed (rc, TEST_R0_REGNUM, -1);
  EXPECT_EQ (target->registers[TEST_R0_REGNUM], bytes (8, 0xff));
  LONGEST sval;
  EXPECT_EQ (regcache_raw_read_signed (rc, TEST_R0_REGNUM, &sval), REG_VALID);
  EXPECT_EQ (sval, -1);
}

TEST_F (RegcacheTest, FailedStoreInvalidates)
{
  target->registers[TEST_R0_REGNUM] = le64 (1);
  regcache *rc = cache ();
  ULONGEST val;
  rc->raw_read (TEST_R0_REGNUM, &val);

  target->fail_stores = true;
  EXPECT_EQ (error_of ([&] {
	       regcache_raw_write_unsigned (rc, TEST_R0_REGNUM, 9);
	     }),
	     "store failed");
  EXPECT_EQ (rc->get_register_status (TEST_R0_REGNUM), REG_UNKNOWN);
  target->fail_stores = false;
  int fetches = target->fetches;
  rc->raw_read (TEST_R0_REGNUM, &val);
  EXPECT_EQ (target->fetches, fetches + 1);
  EXPECT_EQ (val, 1u);
}

TEST_F (RegcacheTest, Parts)
{
  target->registers[TEST_R0_REGNUM] = le64 (0x0807060504030201);
  regcache *rc = cache ();

  bytes two (2);
  EXPECT_EQ (rc->raw_read_part (TEST_R0_REGNUM, 2,
				kiv::array_view<kiv_byte> (two)),
	     REG_VALID);
  EXPECT_EQ (two, (bytes { 3, 4 }));

  /* An empty part fetches nothing.  */
  rc->invalidate (TEST_R0_REGNUM);
  int fetches = target->fetches;
  EXPECT_EQ (rc->raw_read_part (TEST_R0_REGNUM, 8,
				kiv::array_view<kiv_byte> ()),
	     REG_VALID);
  EXPECT_EQ (target->fetches, fetches);

  const bytes patch = { 0xaa, 0xbb };
  rc->raw_write_part (TEST_R0_REGNUM, 6,
		      kiv::array_view<const kiv_byte> (patch));
  EXPECT_EQ (target->registers[TEST_R0_REGNUM],
	     (bytes { 1, 2, 3, 4, 5, 6, 0xaa, 0xbb }));

  /* A part of an unavailable register: nothing read, nothing written.  */
  bytes untouched = { 0x77, 0x77 };
  EXPECT_EQ (rc->raw_read_part (TEST_R1_REGNUM, 0,
				kiv::array_view<kiv_byte> (untouched)),
	     REG_NOT_AVAILABLE);
  EXPECT_EQ (untouched, (bytes { 0x77, 0x77 }));
  int stores = target->stores;
  rc->raw_write_part (TEST_R1_REGNUM, 0,
		      kiv::array_view<const kiv_byte> (patch));
  EXPECT_EQ (target->stores, stores);

  EXPECT_EQ (internal_error_message ([&] {
	       rc->raw_read_part (TEST_R0_REGNUM, 7,
				  kiv::array_view<kiv_byte> (two));
	     }),
	     "check_part: Assertion `offset + size <= (size_t) reg_size' "
	     "failed.");
}

TEST_F (RegcacheTest, PseudoRegisters)
{
  target->registers[TEST_R0_REGNUM] = le64 (0x1122334455667788);
  regcache *rc = cache ();

  ULONGEST val;
  EXPECT_EQ (rc->cooked_read (TEST_W0_REGNUM, &val), REG_VALID);
  EXPECT_EQ (val, 0x55667788u);

  regcache_cooked_write_unsigned (rc, TEST_W0_REGNUM, 0xdeadbeef);
  EXPECT_EQ (target->registers[TEST_R0_REGNUM],
	     le64 (0x11223344deadbeef));

  /* A thread's cache holds raw registers only.  */
  EXPECT_EQ (internal_error_message ([&] {
	       rc->raw_read (TEST_W0_REGNUM, &val);
	     }),
	     "assert_regnum: Assertion `regnum < kivarch_num_regs (arch ())' "
	     "failed.");
}

TEST_F (RegcacheTest, SnapshotAndRestore)
{
  target->registers[TEST_R0_REGNUM] = le64 (10);
  target->registers[TEST_PC_REGNUM] = le64 (0x4000);
  regcache *rc = cache ();

  readonly_detached_regcache snapshot (*rc);
  EXPECT_EQ (snapshot.get_register_status (TEST_R0_REGNUM), REG_VALID);
  EXPECT_EQ (snapshot.get_register_status (TEST_R1_REGNUM),
	     REG_NOT_AVAILABLE);
  /* Unnamed and pseudo registers are outside the save group.  */
  EXPECT_EQ (snapshot.get_register_status (TEST_HIDDEN_REGNUM), REG_UNKNOWN);
  EXPECT_EQ (snapshot.get_register_status (TEST_W0_REGNUM), REG_UNKNOWN);
  /* A snapshot computes the pseudo register from its own copy.  */
  ULONGEST w0;
  EXPECT_EQ (snapshot.cooked_read (TEST_W0_REGNUM, &w0), REG_VALID);
  EXPECT_EQ (w0, 10u);

  regcache_raw_write_unsigned (rc, TEST_R0_REGNUM, 99);
  regcache_raw_write_unsigned (rc, TEST_PC_REGNUM, 0x5000);
  rc->restore (&snapshot);
  EXPECT_EQ (target->registers[TEST_R0_REGNUM], le64 (10));
  EXPECT_EQ (target->registers[TEST_PC_REGNUM], le64 (0x4000));
}

TEST_F (RegcacheTest, ProgramCounter)
{
  target->registers[TEST_PC_REGNUM] = le64 (0x401000);
  regcache *rc = cache ();
  EXPECT_EQ (regcache_read_pc (rc), 0x401000u);
  regcache_write_pc (rc, 0x401004);
  EXPECT_EQ (target->registers[TEST_PC_REGNUM], le64 (0x401004));

  target->registers.erase (TEST_PC_REGNUM);
  registers_changed ();
  rc = cache ();
  EXPECT_EQ (error_of ([&] { regcache_read_pc (rc); }),
	     "PC register is not available");
  EXPECT_EQ (regcache_read_pc_protected (rc), 0u);
}

TEST_F (RegcacheTest, DebugString)
{
  target->registers[TEST_R0_REGNUM] = le64 (0x2a);
  target->registers[TEST_V0_REGNUM] = bytes (16, 0xab);
  regcache *rc = cache ();
  ULONGEST val;
  rc->raw_read (TEST_R0_REGNUM, &val);
  rc->raw_read (TEST_V0_REGNUM, bytes (16).data ());

  EXPECT_EQ (rc->register_debug_string (TEST_R0_REGNUM),
	     "register r0: = 2a00000000000000 0x2a 42");
  EXPECT_EQ (rc->register_debug_string (TEST_V0_REGNUM),
	     "register v0: = abababababababababababababababab");
  EXPECT_EQ (rc->register_debug_string (TEST_HIDDEN_REGNUM).substr (0, 12),
	     "register 6: ");
  EXPECT_EQ (rc->register_debug_string (TEST_W0_REGNUM), "register 7:");
}

TEST_F (RegcacheTest, ThreadCaches)
{
  regcache *a = get_thread_regcache (target, ptid);
  EXPECT_EQ (a, cache ());
  EXPECT_EQ (a->ptid (), ptid);
  EXPECT_EQ (target->architecture_requests, 1);
  EXPECT_EQ (get_thread_regcache (target, ptid), a);
  EXPECT_EQ (target->architecture_requests, 1);

  /* Another architecture, another cache.  */
  kivarch *other = kivarch_test_arch ("riscv:rv32");
  regcache *b = get_thread_arch_regcache (inf, ptid, other);
  EXPECT_NE (a, b);
  EXPECT_EQ (get_thread_arch_regcache (inf, ptid, other), b);

  /* After a change, the target is asked again.  */
  registers_changed ();
  get_thread_regcache (target, ptid);
  EXPECT_EQ (target->architecture_requests, 2);
}

TEST_F (RegcacheTest, ThreadCachesFollowPtidChanges)
{
  target->registers[TEST_R0_REGNUM] = le64 (5);
  regcache *rc = cache ();
  ULONGEST val;
  rc->raw_read (TEST_R0_REGNUM, &val);

  ptid_t new_ptid (4242, 4300, 0);
  thread_change_ptid (target, ptid, new_ptid);
  regcache *moved = get_thread_arch_regcache (inf, new_ptid, arch);
  EXPECT_EQ (moved, rc);
  EXPECT_EQ (moved->ptid (), new_ptid);
  EXPECT_EQ (moved->get_register_status (TEST_R0_REGNUM), REG_VALID);
  ptid = new_ptid;
}

TEST_F (RegcacheTest, InvalidationByProcess)
{
  regcache *rc = cache ();
  target->registers[TEST_R0_REGNUM] = le64 (5);
  ULONGEST val;
  rc->raw_read (TEST_R0_REGNUM, &val);
  int fetches = target->fetches;

  /* Another process on the same target leaves this one alone.  */
  registers_changed_ptid (target, ptid_t (999));
  EXPECT_EQ (cache (), rc);
  cache ()->raw_read (TEST_R0_REGNUM, &val);
  EXPECT_EQ (target->fetches, fetches);

  registers_changed_ptid (target, ptid_t (4242));
  cache ()->raw_read (TEST_R0_REGNUM, &val);
  EXPECT_EQ (target->fetches, fetches + 1);

  EXPECT_EQ (internal_error_message ([&] {
	       registers_changed_ptid (nullptr, ptid);
	     }),
	     "registers_changed_ptid: Assertion `ptid == minus_one_ptid' "
	     "failed.");
}

TEST_F (RegcacheTest, DetachedBuffers)
{
  detached_regcache buf (arch, true);
  EXPECT_EQ (buf.get_register_status (TEST_R0_REGNUM), REG_UNKNOWN);
  buf.raw_supply_unsigned (TEST_R0_REGNUM, 7);
  ULONGEST val;
  EXPECT_EQ (buf.cooked_read (TEST_R0_REGNUM, &val), REG_VALID);
  EXPECT_EQ (val, 7u);

  const kiv_byte narrow[2] = { 0xfe, 0xff };
  buf.raw_supply_integer (TEST_R1_REGNUM, narrow, 2, true);
  LONGEST sval;
  buf.raw_read (TEST_R1_REGNUM, &sval);
  EXPECT_EQ (sval, -2);
  kiv_byte out[2];
  buf.raw_collect_integer (TEST_R1_REGNUM, out, 2, true);
  EXPECT_EQ (out[0], 0xfe);

  buf.raw_supply (TEST_F0_REGNUM, nullptr);
  EXPECT_EQ (buf.get_register_status (TEST_F0_REGNUM), REG_NOT_AVAILABLE);
  buf.raw_supply_zeroed (TEST_F0_REGNUM);
  EXPECT_EQ (buf.get_register_status (TEST_F0_REGNUM), REG_VALID);

  kiv_byte cmp[8] = { 7, 0, 0, 0, 0, 0, 0, 0 };
  EXPECT_TRUE (buf.raw_compare (TEST_R0_REGNUM, cmp, 0));
  EXPECT_TRUE (buf.raw_compare (TEST_R0_REGNUM, cmp + 4, 4));
  EXPECT_EQ (internal_error_message ([&] {
	       buf.raw_compare (TEST_R0_REGNUM, cmp, 9);
	     }),
	     "raw_compare: Assertion `offset <= (int) regbuf.size ()' "
	     "failed.");

  /* A detached buffer whose pc was never supplied reads 0.  */
  EXPECT_EQ (regcache_read_pc (&buf), 0u);

  EXPECT_EQ (internal_error_message ([&] {
	       buf.raw_supply (TEST_R0_REGNUM,
			       kiv::array_view<const kiv_byte> (cmp, 4));
	     }),
	     "raw_supply: Assertion `src.size () == dst.size ()' failed.");
}

/* Register sets.  */

const regcache_map_entry test_map[] = {
  { 2, TEST_R0_REGNUM, 4 },
  { 1, REGCACHE_MAP_GAP, 8 },
  { 1, TEST_PC_REGNUM, 4 },
  { 0, 0, 0 }
};

const regset test_regset = { test_map, regcache_supply_regset,
			     regcache_collect_regset, 0 };

TEST_F (RegcacheTest, RegisterMaps)
{
  EXPECT_EQ (regcache_map_entry_size (test_map, arch), 20);
  EXPECT_EQ (regcache_map_offset (test_map, TEST_R1_REGNUM, arch), 4);
  EXPECT_EQ (regcache_map_offset (test_map, TEST_PC_REGNUM, arch), 16);
  EXPECT_EQ (regcache_map_offset (test_map, TEST_SP_REGNUM, arch), -1);
  EXPECT_TRUE (regcache_map_supplies (test_map, TEST_PC_REGNUM, arch, 20));
  EXPECT_FALSE (regcache_map_supplies (test_map, TEST_PC_REGNUM, arch, 19));
  EXPECT_FALSE (regcache_map_supplies (test_map, TEST_SP_REGNUM, arch, 20));

  /* Size 0 means each register's own size.  */
  const regcache_map_entry natural[] = { { 2, TEST_R0_REGNUM, 0 },
					 { 1, TEST_V0_REGNUM, 0 },
					 { 0, 0, 0 } };
  EXPECT_EQ (regcache_map_entry_size (natural, arch), 8 + 8 + 16);
  EXPECT_EQ (regcache_map_offset (natural, TEST_V0_REGNUM, arch), 16);
}

TEST_F (RegcacheTest, RegsetRoundTrip)
{
  regcache *rc = cache ();
  const bytes buf = { 1, 2, 3, 4,  5, 6, 7, 8,  9, 9, 9, 9, 9, 9, 9, 9,
		      0x10, 0x20, 0x30, 0x40 };
  rc->supply_regset (&test_regset, -1, buf.data (), buf.size ());

  /* Narrow slots zero the rest of the register.  */
  ULONGEST val;
  rc->raw_read (TEST_R0_REGNUM, &val);
  EXPECT_EQ (val, 0x04030201u);
  rc->raw_read (TEST_PC_REGNUM, &val);
  EXPECT_EQ (val, 0x40302010u);

  bytes out (20, 0xee);
  rc->collect_regset (&test_regset, -1, out.data (), out.size ());
  bytes expected = buf;
  /* The gap is not written.  */
  std::fill (expected.begin () + 8, expected.begin () + 16, 0xee);
  EXPECT_EQ (out, expected);

  /* A wider slot is padded with zeros when collected.  */
  const regcache_map_entry wide[] = { { 1, TEST_HIDDEN_REGNUM, 8 },
				      { 0, 0, 0 } };
  const regset wide_set = { wide, regcache_supply_regset,
			    regcache_collect_regset, 0 };
  const kiv_byte hidden[4] = { 1, 2, 3, 4 };
  rc->raw_supply (TEST_HIDDEN_REGNUM, hidden);
  bytes wide_out (8, 0xee);
  rc->collect_regset (&wide_set, -1, wide_out.data (), wide_out.size ());
  EXPECT_EQ (wide_out, (bytes { 1, 2, 3, 4, 0, 0, 0, 0 }));
}

TEST_F (RegcacheTest, RegsetShortBuffers)
{
  regcache *rc = cache ();
  const bytes buf = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9,
		      0x10, 0x20, 0x30 };
  target->registers[TEST_PC_REGNUM] = le64 (0x77);

  /* The transfer ends at the slot that does not fit.  */
  rc->supply_regset (&test_regset, -1, buf.data (), buf.size ());
  EXPECT_EQ (rc->get_register_status (TEST_R1_REGNUM), REG_VALID);
  ULONGEST val;
  rc->raw_read (TEST_PC_REGNUM, &val);
  EXPECT_EQ (val, 0x77u);

  /* A single register whose slot does not fit: nothing.  */
  rc->supply_regset (&test_regset, TEST_PC_REGNUM, buf.data (), buf.size ());
  rc->raw_read (TEST_PC_REGNUM, &val);
  EXPECT_EQ (val, 0x77u);

  /* No buffer: the registers become unavailable.  */
  rc->supply_regset (&test_regset, TEST_R1_REGNUM, nullptr, 20);
  EXPECT_EQ (rc->get_register_status (TEST_R1_REGNUM), REG_NOT_AVAILABLE);
}

} /* namespace */
