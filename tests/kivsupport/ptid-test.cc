#include "kivsupport/ptid.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace
{

TEST (PtidTest, ConstantsAndAccessors)
{
  EXPECT_EQ (null_ptid, ptid_t (0, 0, 0));
  EXPECT_EQ (minus_one_ptid, ptid_t (-1, 0, 0));

  ptid_t p (1234, 100213, 7);
  EXPECT_EQ (p.pid (), 1234);
  EXPECT_EQ (p.lwp (), 100213);
  EXPECT_EQ (p.tid (), 7u);
  EXPECT_TRUE (p.lwp_p ());
  EXPECT_TRUE (p.tid_p ());
  EXPECT_FALSE (ptid_t (1).lwp_p ());
  EXPECT_FALSE (ptid_t (1).tid_p ());
  EXPECT_NE (ptid_t (1, 2, 3), ptid_t (1, 2, 4));
}

TEST (PtidTest, Matches)
{
  const ptid_t pid (1);
  const ptid_t lwp (1, 2);
  const ptid_t tid (1, 0, 3);
  const ptid_t other (2, 2);

  struct
  {
    ptid_t ptid, filter;
    bool matches;
  } cases[] = {
    /* minus_one selects everything, even the null identifier.  */
    { null_ptid, minus_one_ptid, true },
    { lwp, minus_one_ptid, true },
    /* A process filter selects its threads.  */
    { lwp, pid, true },
    { tid, pid, true },
    { pid, pid, true },
    { other, pid, false },
    /* A thread filter selects only itself.  */
    { lwp, lwp, true },
    { pid, lwp, false },
    { tid, lwp, false },
    /* null names no process.  */
    { lwp, null_ptid, false },
    { null_ptid, null_ptid, true },
    { minus_one_ptid, pid, false },
  };

  for (const auto &c : cases)
    EXPECT_EQ (c.ptid.matches (c.filter), c.matches)
      << c.ptid.to_string () << " filter " << c.filter.to_string ();

  static_assert (ptid_t (5, 1).matches (ptid_t (5)), "usable at compile time");
}

TEST (PtidTest, ToString)
{
  EXPECT_EQ (ptid_t (1234, 100213, 0).to_string (), "1234.100213.0");
  EXPECT_EQ (minus_one_ptid.to_string (), "-1.0.0");
  EXPECT_EQ (ptid_t (1, -2, UINT64_MAX).to_string (),
	     "1.-2.18446744073709551615");
}

TEST (PtidTest, Hashable)
{
  std::unordered_set<ptid_t> set { ptid_t (1, 2), ptid_t (1, 2),
				   ptid_t (2, 1) };
  EXPECT_EQ (set.size (), 2u);
}

}
