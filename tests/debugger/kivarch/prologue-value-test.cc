/* Prologue values and the area of values stored relative to a base
   register.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "debugger/kivarch/prologue-value.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

bool
same (pv_t a, pv_t b)
{
  return pv_is_identical (a, b);
}

TEST (PrologueValue, Arithmetic)
{
  EXPECT_TRUE (same (pv_add (pv_constant (5), pv_register (3, 8)),
		     pv_register (3, 13)));
  EXPECT_TRUE (same (pv_add (pv_register (3, 8), pv_constant (5)),
		     pv_register (3, 13)));
  EXPECT_TRUE (same (pv_add (pv_register (3, 8), pv_register (3, 8)),
		     pv_unknown ()));
  EXPECT_TRUE (same (pv_add_constant (pv_unknown (), 4), pv_unknown ()));
  EXPECT_TRUE (same (pv_add_constant (pv_constant (-1), 1),
		     pv_constant (0)));

  EXPECT_TRUE (same (pv_subtract (pv_register (3, 8), pv_register (3, 2)),
		     pv_constant (6)));
  EXPECT_TRUE (same (pv_subtract (pv_register (3, 8), pv_register (4, 2)),
		     pv_unknown ()));
  EXPECT_TRUE (same (pv_subtract (pv_constant (5), pv_register (3, 8)),
		     pv_unknown ()));
  EXPECT_TRUE (same (pv_subtract (pv_register (3, 0), pv_constant (16)),
		     pv_register (3, -16)));

  pv_t reg = pv_register (2, 0);
  EXPECT_TRUE (same (pv_logical_and (reg, pv_constant (0xfffffffffffffff0)),
		     pv_unknown ()));
  EXPECT_TRUE (same (pv_logical_and (reg, pv_constant (0)), pv_constant (0)));
  EXPECT_TRUE (same (pv_logical_and (pv_constant (0), reg), pv_constant (0)));
  EXPECT_TRUE (same (pv_logical_and (reg, pv_constant (~(CORE_ADDR) 0)),
		     reg));
  EXPECT_TRUE (same (pv_logical_and (reg, reg), reg));
  EXPECT_TRUE (same (pv_logical_and (pv_constant (0xf0), pv_constant (0x3c)),
		     pv_constant (0x30)));
}

TEST (PrologueValue, Predicates)
{
  EXPECT_TRUE (pv_is_identical (pv_unknown (), pv_unknown ()));
  EXPECT_FALSE (pv_is_identical (pv_constant (0), pv_register (0, 0)));
  EXPECT_EQ (pv_constant (7).reg, -1);
  EXPECT_TRUE (pv_is_constant (pv_constant (7)));
  EXPECT_TRUE (pv_is_register (pv_register (4, 9), 4));
  EXPECT_FALSE (pv_is_register_k (pv_register (4, 9), 4, 8));
  EXPECT_TRUE (pv_is_register_k (pv_register (4, 9), 4, 9));

  pv_t bad = pv_unknown ();
  bad.kind = (enum pv_kind) 7;
  EXPECT_EQ (internal_error_message ([&] { pv_is_identical (bad, bad); }),
	     "pv_is_identical: unexpected prologue value kind");
}

TEST (PrologueValue, ArrayReference)
{
  const int sp = 7;
  pv_t array = pv_register (sp, -16);
  int index = -1;

  EXPECT_EQ (pv_is_array_ref (pv_register (sp, -12), 4, array, 2, 4, &index),
	     PV_YES);
  EXPECT_EQ (index, 1);
  EXPECT_EQ (pv_is_array_ref (pv_register (sp, -12), 2, array, 2, 4, &index),
	     PV_MAYBE);
  EXPECT_EQ (pv_is_array_ref (pv_register (sp, -4), 4, array, 2, 4, &index),
	     PV_NO);
  EXPECT_EQ (pv_is_array_ref (pv_register (sp, -18), 4, array, 2, 4, &index),
	     PV_MAYBE);
  EXPECT_EQ (pv_is_array_ref (pv_register (sp, -20), 4, array, 2, 4, &index),
	     PV_NO);
  EXPECT_EQ (pv_is_array_ref (pv_unknown (), 4, array, 2, 4, &index),
	     PV_MAYBE);
}

TEST (PrologueValue, AreaStoreAndFetch)
{
  const int sp = 7;
  pv_area area (sp, 64);

  area.store (pv_register (sp, -8), 4, pv_register (1, 0));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -8), 4),
		     pv_register (1, 0)));
  /* A fetch that only partly matches an entry knows nothing.  */
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -8), 8), pv_unknown ()));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -6), 2), pv_unknown ()));

  /* An overlapping store replaces the entry.  */
  area.store (pv_register (sp, -12), 8, pv_constant (42));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -8), 4), pv_unknown ()));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -12), 8),
		     pv_constant (42)));

  /* Storing unknown deletes and adds nothing.  */
  area.store (pv_register (sp, -12), 8, pv_unknown ());
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -12), 8), pv_unknown ()));

  /* A store through another register empties the area.  */
  area.store (pv_register (sp, -32), 8, pv_constant (1));
  area.store (pv_register (sp, -24), 8, pv_constant (2));
  EXPECT_TRUE (area.store_would_trash (pv_register (3, 0)));
  EXPECT_TRUE (area.store_would_trash (pv_constant (0x1000)));
  area.store (pv_register (3, 0), 4, pv_constant (5));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -32), 8), pv_unknown ()));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -24), 8), pv_unknown ()));
}

TEST (PrologueValue, AreaWrapsAtAddressWidth)
{
  const int sp = 7;
  pv_area area (sp, 32);

  area.store (pv_register (sp, -4), 4, pv_constant (9));
  /* Base + 0xfffffffc is base - 4 modulo 2^32: it overlaps...  */
  area.store (pv_register (sp, 0xfffffffc), 4, pv_constant (10));
  EXPECT_TRUE (same (area.fetch (pv_register (sp, -4), 4), pv_unknown ()));
  /* ...but a fetch matches only the number as stored.  */
  EXPECT_TRUE (same (area.fetch (pv_register (sp, 0xfffffffc), 4),
		     pv_constant (10)));
}

TEST (PrologueValue, AreaScanInOrder)
{
  const int sp = 7;
  pv_area area (sp, 64);
  area.store (pv_register (sp, -8), 8, pv_constant (3));
  area.store (pv_register (sp, -24), 8, pv_constant (1));
  area.store (pv_register (sp, -16), 8, pv_constant (2));

  std::vector<CORE_ADDR> seen;
  area.scan ([] (void *closure, pv_t addr, CORE_ADDR size, pv_t value)
	     {
	       auto *v = static_cast<std::vector<CORE_ADDR> *> (closure);
	       EXPECT_EQ (addr.kind, PV_REGISTER);
	       EXPECT_EQ (addr.reg, 7);
	       EXPECT_EQ (size, 8u);
	       v->push_back (value.num);
	     }, &seen);
  ASSERT_EQ (seen.size (), 3u);
  /* Once around the circle, in offset order from wherever it starts.  */
  std::vector<CORE_ADDR> sorted = seen;
  std::rotate (sorted.begin (),
	       std::min_element (sorted.begin (), sorted.end ()),
	       sorted.end ());
  EXPECT_EQ (sorted, (std::vector<CORE_ADDR> { 1, 2, 3 }));
}

TEST (PrologueValue, FindSavedRegister)
{
  struct kivarch *arch = kivarch_test_arch ();
  const int sp = TEST_SP_REGNUM;
  pv_area area (sp, 64);

  /* r1 saved whole at sp - 16; r0 saved after it changed; r2's slot is
     too small.  */
  area.store (pv_register (sp, -16), 8, pv_register (TEST_R1_REGNUM, 0));
  area.store (pv_register (sp, -8), 8, pv_register (TEST_R0_REGNUM, 4));
  area.store (pv_register (sp, -24), 4, pv_register (TEST_PC_REGNUM, 0));

  CORE_ADDR offset = 0;
  EXPECT_TRUE (area.find_reg (arch, TEST_R1_REGNUM, &offset));
  EXPECT_EQ (offset, (CORE_ADDR) -16);
  EXPECT_TRUE (area.find_reg (arch, TEST_R1_REGNUM, nullptr));
  EXPECT_FALSE (area.find_reg (arch, TEST_R0_REGNUM, &offset));
  EXPECT_FALSE (area.find_reg (arch, TEST_PC_REGNUM, &offset));
}

} /* namespace */
