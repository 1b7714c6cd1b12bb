#include <gtest/gtest.h>

#include "debugger/objfiles/filename-seen-cache.h"

namespace {

TEST (FilenameSeenCacheTest, SeenOnceThenAgainAfterClear)
{
  filename_seen_cache cache;
  std::string a = "/src/a.c", a_again = "/src/a.c", b = "/src/b.c";
  EXPECT_FALSE (cache.seen (a.c_str ()));
  EXPECT_TRUE (cache.seen (a_again.c_str ()));
  EXPECT_FALSE (cache.seen (b.c_str ()));
  cache.clear ();
  EXPECT_FALSE (cache.seen (a_again.c_str ()));
}

} // namespace
