#include "kivsupport/cleanups.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace
{

TEST (FinalCleanupsTest, RunOnceInRegistrationOrder)
{
  std::vector<int> order;
  for (int i = 1; i <= 3; i++)
    add_final_cleanup ([&order, i] () { order.push_back (i); });

  do_final_cleanups ();
  EXPECT_EQ (order, (std::vector<int> { 1, 2, 3 }));

  /* The list is empty afterwards.  */
  do_final_cleanups ();
  EXPECT_EQ (order.size (), 3u);
}

TEST (FinalCleanupsTest, ThrowingCleanupLeavesListAsItWas)
{
  int runs = 0;
  bool fail = true;
  add_final_cleanup ([&] () { runs++; });
  add_final_cleanup ([&] ()
    {
      if (fail)
	throw std::runtime_error ("boom");
    });

  EXPECT_THROW (do_final_cleanups (), std::runtime_error);
  EXPECT_EQ (runs, 1);

  /* Nothing was forgotten: a second attempt runs both again.  */
  fail = false;
  do_final_cleanups ();
  EXPECT_EQ (runs, 2);
  do_final_cleanups ();
  EXPECT_EQ (runs, 2);
}

TEST (FinalCleanupsTest, EmptyFunctionIsBadCall)
{
  add_final_cleanup (std::function<void ()> ());
  EXPECT_THROW (do_final_cleanups (), std::bad_function_call);

  /* Leave no broken entry for later tests in this process.  */
  try { do_final_cleanups (); } catch (const std::bad_function_call &) {}
}

}
