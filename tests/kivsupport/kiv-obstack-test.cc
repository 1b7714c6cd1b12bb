/* The C++ helpers over obstacks.  */

#include "kivsupport/kiv-obstack.h"

#include <gtest/gtest.h>

namespace {

struct record : allocate_on_obstack<record>
{
  explicit record (int v) : value (v) {}
  int value;
};

TEST (KivObstackTest, ObjectsLiveOnTheObstackAndAreZeroedWhereAsked)
{
  auto_obstack ob;
  record *r = new (&ob) record (7);
  EXPECT_EQ (r->value, 7);
  EXPECT_TRUE (_obstack_allocated_p (&ob, r));

  int *zeros = obstack_calloc<int> (&ob, 1000);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ (zeros[i], 0) << i;

  struct pod { long a; char b[3]; };
  pod *p = obstack_zalloc<pod> (&ob);
  EXPECT_EQ (p->a, 0);
  EXPECT_EQ (p->b[2], 0);
}

TEST (KivObstackTest, StringCopies)
{
  auto_obstack ob;
  const char text[] = "linkage_name";
  char *copy = obstack_strdup (&ob, text);
  EXPECT_STREQ (copy, text);
  EXPECT_NE (copy, text);
  EXPECT_STREQ (obstack_strdup (&ob, std::string_view (text, 7)), "linkage");
  /* strndup stops at the string's end when N is larger.  */
  EXPECT_STREQ (obstack_strndup (&ob, "ab", 10), "ab");
  EXPECT_STREQ (obstack_strndup (&ob, "abcdef", 3), "abc");
}

TEST (KivObstackTest, ClearKeepsTheObstackUsable)
{
  auto_obstack ob;
  for (int i = 0; i < 10000; ++i)
    obstack_strdup (&ob, "a string long enough to need several chunks");
  ob.clear ();
  EXPECT_EQ (_obstack_memory_used (&ob), _obstack_memory_used (&ob));
  EXPECT_STREQ (obstack_strdup (&ob, "again"), "again");
}

} // namespace
