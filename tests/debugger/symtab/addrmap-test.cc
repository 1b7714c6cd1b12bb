/* Address maps: the mutable form, freezing, and lookups at and around
   transitions.  */

#include "debugger/symtab/addrmap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

/* Distinct values to map to.  */
char x_obj, y_obj;
void *const X = &x_obj;
void *const Y = &y_obj;

std::vector<std::pair<CORE_ADDR, const void *>>
transitions (const addrmap &map)
{
  std::vector<std::pair<CORE_ADDR, const void *>> result;
  map.foreach ([&] (CORE_ADDR start, const void *obj)
    {
      result.emplace_back (start, obj);
      return 0;
    });
  return result;
}

typedef std::vector<std::pair<CORE_ADDR, const void *>> transition_list;

TEST (AddrmapTest, EmptyMapsEverythingToNull)
{
  addrmap_mutable map;
  EXPECT_EQ (map.find (0), nullptr);
  EXPECT_EQ (map.find (~(CORE_ADDR) 0), nullptr);

  auto_obstack ob;
  addrmap_fixed *fixed = new (&ob) addrmap_fixed (&ob, &map);
  EXPECT_EQ (transitions (*fixed), (transition_list { { 0, nullptr } }));
  EXPECT_EQ (fixed->find (12345), nullptr);
}

TEST (AddrmapTest, WholeAddressSpace)
{
  addrmap_mutable map;
  map.set_empty (0, ~(CORE_ADDR) 0, X);
  /* No transition past the last address can exist.  */
  EXPECT_EQ (transitions (map), (transition_list { { 0, X } }));

  auto_obstack ob;
  addrmap_fixed *fixed = new (&ob) addrmap_fixed (&ob, &map);
  EXPECT_EQ (transitions (*fixed),
	     (transition_list { { 0, nullptr }, { 0, X } }));
  for (CORE_ADDR a : { (CORE_ADDR) 0, (CORE_ADDR) 1, ~(CORE_ADDR) 0 })
    EXPECT_EQ (fixed->find (a), X) << a;
}

TEST (AddrmapTest, AdjacentRangesWithOneValueMerge)
{
  addrmap_mutable map;
  map.set_empty (10, 19, X);
  map.set_empty (20, 29, X);
  EXPECT_EQ (transitions (map),
	     (transition_list { { 10, X }, { 30, nullptr } }));
}

TEST (AddrmapTest, OnlyUnmappedAddressesTakeANewValue)
{
  addrmap_mutable map;
  map.set_empty (10, 29, X);
  map.set_empty (0, 39, Y);

  struct { CORE_ADDR addr; void *value; } cases[] = {
    { 0, Y }, { 9, Y }, { 10, X }, { 29, X }, { 30, Y }, { 39, Y },
    { 40, nullptr },
  };

  auto_obstack ob;
  addrmap_fixed *fixed = new (&ob) addrmap_fixed (&ob, &map);
  for (const auto &c : cases)
    {
      EXPECT_EQ (map.find (c.addr), c.value) << c.addr;
      EXPECT_EQ (fixed->find (c.addr), c.value) << c.addr;
    }
}

TEST (AddrmapTest, RangeAlreadyMappedLeavesTheMapAlone)
{
  addrmap_mutable map;
  map.set_empty (100, 199, X);
  transition_list before = transitions (map);
  map.set_empty (120, 150, Y);
  EXPECT_EQ (transitions (map), before);
}

TEST (AddrmapTest, FixedMapRelocates)
{
  addrmap_mutable map;
  map.set_empty (0x1000, 0x1fff, X);
  auto_obstack ob;
  addrmap_fixed *fixed = new (&ob) addrmap_fixed (&ob, &map);
  fixed->relocate (0x400000);
  EXPECT_EQ (fixed->find (0x1000), nullptr);
  EXPECT_EQ (fixed->find (0x401000), X);
  EXPECT_EQ (fixed->find (0x401fff), X);
  EXPECT_EQ (fixed->find (0x402000), nullptr);
}

TEST (AddrmapTest, ManyDisjointRangesAgreeWithTheFixedForm)
{
  addrmap_mutable map;
  static char objs[200];
  for (int i = 0; i < 200; ++i)
    map.set_empty (i * 100, i * 100 + 49, &objs[i]);

  auto_obstack ob;
  addrmap_fixed *fixed = new (&ob) addrmap_fixed (&ob, &map);
  for (CORE_ADDR a = 0; a < 20100; a += 7)
    {
      void *want = (a % 100) < 50 && a < 20000 ? &objs[a / 100] : nullptr;
      ASSERT_EQ (map.find (a), want) << a;
      ASSERT_EQ (fixed->find (a), want) << a;
    }
}

TEST (AddrmapTest, MovedFromMapHoldsNothing)
{
  addrmap_mutable a;
  a.set_empty (1, 2, X);
  addrmap_mutable b (std::move (a));
  EXPECT_EQ (b.find (1), X);
  EXPECT_TRUE (transitions (a).empty ());
}

} // namespace
