/* Byte caches.  */

#include "debugger/symtab/bcache.h"

#include <gtest/gtest.h>

#include <string>


namespace {

TEST (BcacheTest, EqualBytesShareOneCopy)
{
  kiv::bcache cache;
  std::string a = "linkage_name", b = "linkage_name";
  bool added = false;

  const void *first = cache.insert (a.data (), a.size (), &added);
  EXPECT_TRUE (added);
  const void *second = cache.insert (b.data (), b.size (), &added);
  EXPECT_FALSE (added);
  EXPECT_EQ (first, second);
  EXPECT_NE (first, (const void *) a.data ());
  EXPECT_EQ (std::string ((const char *) first, a.size ()), a);

  /* Same prefix, other length: another entry.  */
  const void *shorter = cache.insert (a.data (), 7, &added);
  EXPECT_TRUE (added);
  EXPECT_NE (shorter, first);
}

TEST (BcacheTest, EmptyEntries)
{
  kiv::bcache cache;
  const void *a = cache.insert ("", 0);
  const void *b = cache.insert ("x", 0);
  EXPECT_NE (a, nullptr);
  EXPECT_EQ (a, b);
}

TEST (BcacheTest, MemoryUsedStartsAtZero)
{
  kiv::bcache cache;
  EXPECT_EQ (cache.memory_used (), 0);
  cache.insert ("abc", 4);
  EXPECT_GT (cache.memory_used (), 0);
}

/* A cache whose hash puts everything in one chain with one half hash,
   so every lookup compares bytes.  */
struct colliding_bcache : public kiv::bcache
{
  unsigned long hash (const void *, int) override
  { return 0x12340000; }
};

TEST (BcacheTest, CollidingStringsStayDistinct)
{
  colliding_bcache cache;
  const void *a = cache.insert ("alpha", 5);
  const void *b = cache.insert ("bravo", 5);
  EXPECT_NE (a, b);
  EXPECT_EQ (cache.insert ("alpha", 5), a);
  EXPECT_EQ (cache.insert ("bravo", 5), b);
}

TEST (BcacheTest, GrowsAndKeepsEveryEntry)
{
  kiv::bcache cache;
  std::vector<const void *> copies;
  /* 5 * 1021 entries make the table grow once more.  */
  for (int i = 0; i < 6000; ++i)
    {
      std::string s = "name" + std::to_string (i);
      copies.push_back (cache.insert (s.data (), s.size () + 1));
    }
  for (int i = 0; i < 6000; ++i)
    {
      std::string s = "name" + std::to_string (i);
      bool added = true;
      ASSERT_EQ (cache.insert (s.data (), s.size () + 1, &added), copies[i]);
      ASSERT_FALSE (added);
    }
}

} // namespace
