/* Observers: calling order by dependencies, detaching by token.  */

#include <gtest/gtest.h>

#include <string>

#include "debugger/top/observable.h"
#include "tests/support/session-test.h"

namespace {

using kiv::observers::observable;
using kiv::observers::token;

/* An observable of test calls that records which observer ran.  */
struct recorder
{
  observable<int> obs { "test_observable" };
  std::string calls;

  std::function<void (int)> call (const char *name)
  {
    return [this, name] (int) { calls += name; };
  }
};

TEST (Observers, AttachOrderWithoutDependencies)
{
  recorder r;
  token ta, tb;
  r.obs.attach (r.call ("A"), ta, "a");
  r.obs.attach (r.call ("B"), "b");
  r.obs.attach (r.call ("C"), tb, "c");
  r.obs.notify (0);
  EXPECT_EQ (r.calls, "ABC");
}

TEST (Observers, DependencyAttachedLaterRunsFirst)
{
  recorder r;
  token ta, tb, tc;
  r.obs.attach (r.call ("B"), tb, "b", { &ta });
  r.obs.attach (r.call ("X"), "x");
  r.obs.attach (r.call ("C"), tc, "c", { &tb });
  r.obs.attach (r.call ("A"), ta, "a");
  r.obs.notify (0);
  /* A is moved before B, which depends on it; X and C keep their
     places.  */
  EXPECT_EQ (r.calls, "ABXC");
}

TEST (Observers, UnknownDependencyIsIgnored)
{
  recorder r;
  token te, nobody;
  r.obs.attach (r.call ("D"), "d");
  r.obs.attach (r.call ("E"), te, "e", { &nobody });
  r.obs.notify (0);
  EXPECT_EQ (r.calls, "DE");
}

TEST (Observers, DetachRemovesEveryObserverOfToken)
{
  recorder r;
  token shared, other;
  r.obs.attach (r.call ("1"), shared, "one");
  r.obs.attach (r.call ("2"), other, "two");
  r.obs.attach (r.call ("3"), shared, "three");
  r.obs.detach (shared);
  r.obs.detach (shared);
  r.obs.notify (0);
  EXPECT_EQ (r.calls, "2");
  EXPECT_EQ (r.obs.size (), 1u);
}

TEST (Observers, ExceptionStopsTheRest)
{
  recorder r;
  r.obs.attach (r.call ("A"), "a");
  r.obs.attach ([] (int) { error ("stop"); }, "thrower");
  r.obs.attach (r.call ("C"), "c");
  EXPECT_THROW (r.obs.notify (0), kiv_exception_error);
  EXPECT_EQ (r.calls, "A");
}

TEST (Observers, CycleIsInternalError)
{
  recorder r;
  token ta, tb;
  r.obs.attach (r.call ("A"), ta, "a", { &tb });
  EXPECT_EQ (internal_error_message ([&] {
	       r.obs.attach (r.call ("B"), tb, "b", { &ta });
	     }),
	     "visit: Assertion `visit_states[index] != "
	     "detail::visit_state::VISITING' "
	     "failed.");
}

TEST (Observers, DebugOutput)
{
  ensure_test_ui ();
  capture_stream log (current_ui_kiv_stdlog_ptr ());
  recorder r;
  kiv::observers::observer_debug = true;
  r.obs.attach (r.call ("A"), "party");
  r.obs.notify (1);
  kiv::observers::observer_debug = false;
  r.obs.notify (2);
  EXPECT_EQ (log.text (),
	     "[observer] attach: Attaching observable party to observer "
	     "test_observable\n"
	     "[observer] notify: start: observable test_observable notify() "
	     "called\n"
	     "  [observer] notify: start: calling observer party of "
	     "observable test_observable\n"
	     "  [observer] notify: end: calling observer party of observable "
	     "test_observable\n"
	     "[observer] notify: end: observable test_observable notify() "
	     "called\n");
}

TEST (Observers, GlobalObservablesCarryTheirNames)
{
  EXPECT_STREQ (kiv::observers::normal_stop.name (), "normal_stop");
  EXPECT_STREQ (kiv::observers::free_program_space.name (),
		"free_program_space");
}

} /* anonymous namespace */
