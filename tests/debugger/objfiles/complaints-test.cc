/* Complaints: counted per format, shown below the limit, collected on
   other threads and shown again on the main thread.  */

#include <gtest/gtest.h>

#include <thread>

#include "debugger/objfiles/complaints.h"
#include "kivsupport/common-utils.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

static const char format_a[] = "bad thing %d";
static const char format_b[] = "other thing %s";

std::string
complain_a (int n)
{
  return output_of ([=] () { complaint (format_a, n); });
}

TEST (ComplaintsTest, LimitCountsEachFormat)
{
  ensure_objfiles_test_env ();
  clear_complaints ();

  EXPECT_EQ (run ("show complaints"),
	     "Max number of complaints about incorrect symbols is 0.\n");
  EXPECT_EQ (complain_a (1), "");

  run ("set complaints 2");
  clear_complaints ();
  EXPECT_EQ (complain_a (1), "During symbol reading: bad thing 1\n");
  EXPECT_EQ (complain_a (2), "During symbol reading: bad thing 2\n");
  EXPECT_EQ (complain_a (3), "");
  EXPECT_EQ (output_of ([] () { complaint (format_b, "x"); }),
	     "During symbol reading: other thing x\n");

  clear_complaints ();
  EXPECT_EQ (complain_a (4), "During symbol reading: bad thing 4\n");

  run ("set complaints -1");
  clear_complaints ();
  EXPECT_EQ (complain_a (5), "");
  run ("set complaints 0");
}

TEST (ComplaintsTest, WorkersCollectAndTheMainThreadShows)
{
  ensure_objfiles_test_env ();
  run ("set complaints 100");
  clear_complaints ();

  complaint_collection first, second;
  std::thread t1 ([&] ()
    {
      complaint_interceptor interceptor;
      complaint (format_a, 7);
      complaint (format_a, 7);
      warning ("from a worker");
      first = interceptor.release ();
    });
  std::thread t2 ([&] ()
    {
      complaint_interceptor interceptor;
      complaint (format_a, 7);
      second = interceptor.release ();
    });
  t1.join ();
  t2.join ();

  EXPECT_EQ (first, (complaint_collection { "bad thing 7",
					    "from a worker" }));
  EXPECT_EQ (second, (complaint_collection { "bad thing 7" }));

  std::string shown = output_of ([&] () { re_emit_complaints (second); });
  EXPECT_EQ (shown, "During symbol reading: bad thing 7\n");
  run ("set complaints 0");
  clear_complaints ();
}

} // namespace
