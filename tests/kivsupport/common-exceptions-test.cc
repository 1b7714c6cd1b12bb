#include "kivsupport/common-exceptions.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "internal-problem.h"

namespace
{

TEST (ExceptionTest, EmptyException)
{
  kiv_exception ex;
  EXPECT_EQ (ex.reason, 0);
  EXPECT_EQ (ex.error, ERROR_NONE);
  EXPECT_EQ (ex.message, nullptr);
  EXPECT_STREQ (ex.what (), "");
}

TEST (ExceptionTest, ThrowErrorCarriesCodeAndFormattedText)
{
  try
    {
      throw_error (ERROR_NOT_AVAILABLE, "PC not available");
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (ex.reason, RETURN_ERROR);
      EXPECT_EQ (ex.error, ERROR_NOT_AVAILABLE);
      EXPECT_EQ ((int) ex.error, 9);
      EXPECT_STREQ (ex.what (), "PC not available");
    }

  try
    {
      throw_error (ERROR_MEMORY, "Cannot access memory at address %s (%d)",
		   "0x10", 42);
    }
  catch (const kiv_exception &ex)
    {
      EXPECT_EQ (ex.error, ERROR_MEMORY);
      EXPECT_STREQ (ex.what (), "Cannot access memory at address 0x10 (42)");
    }
}

TEST (ExceptionTest, QuitsHaveNoErrorCode)
{
  try
    {
      throw_quit ("Quit %d", 1);
    }
  catch (const kiv_exception_quit &ex)
    {
      EXPECT_EQ (ex.reason, RETURN_QUIT);
      EXPECT_EQ (ex.error, ERROR_NONE);
      EXPECT_STREQ (ex.what (), "Quit 1");
    }

  try
    {
      throw_forced_quit ("SIGTERM");
    }
  catch (const kiv_exception_forced_quit &ex)
    {
      EXPECT_EQ (ex.reason, RETURN_FORCED_QUIT);
      EXPECT_EQ (ex.error, ERROR_NONE);
      EXPECT_STREQ (ex.what (), "SIGTERM");
    }
}

/* A quit must not be caught by an error handler, nor an error by a quit
   handler: the command loop relies on that.  */
TEST (ExceptionTest, KindsAreDistinctClasses)
{
  EXPECT_THROW (
    {
      try { throw_quit ("q"); }
      catch (const kiv_exception_error &) { FAIL (); }
    }, kiv_exception_quit);

  EXPECT_THROW (
    {
      try { throw_error (ERROR_GENERIC, "e"); }
      catch (const kiv_exception_quit &) { FAIL (); }
      catch (const kiv_exception_forced_quit &) { FAIL (); }
    }, kiv_exception_error);
}

TEST (ExceptionTest, CopySharesMoveTransfers)
{
  kiv_exception ex;
  try
    {
      throw_error (ERROR_GENERIC, "shared %s", "text");
    }
  catch (const kiv_exception &caught)
    {
      ex = caught;
    }

  kiv_exception copy = ex;
  ASSERT_NE (copy.message, nullptr);
  EXPECT_EQ (copy.message.get (), ex.message.get ());
  EXPECT_EQ (ex.message.use_count (), 2);

  kiv_exception moved = std::move (ex);
  EXPECT_EQ (ex.message, nullptr);
  EXPECT_STREQ (ex.what (), "");
  EXPECT_STREQ (moved.what (), "shared text");
  EXPECT_EQ (moved.reason, RETURN_ERROR);
}

static kiv_exception
make_exception (return_reason reason, errors code, const char *text)
{
  kiv_exception ex (reason, code);
  if (text != nullptr)
    ex.message = std::make_shared<const std::string> (text);
  return ex;
}

TEST (ExceptionTest, EqualityAndHash)
{
  struct
  {
    kiv_exception a, b;
    bool equal;
  } cases[] = {
    { make_exception (RETURN_ERROR, ERROR_GENERIC, "x"),
      make_exception (RETURN_ERROR, ERROR_GENERIC, "x"), true },
    { make_exception (RETURN_ERROR, ERROR_GENERIC, "x"),
      make_exception (RETURN_ERROR, ERROR_MEMORY, "x"), false },
    { make_exception (RETURN_ERROR, ERROR_NONE, "x"),
      make_exception (RETURN_QUIT, ERROR_NONE, "x"), false },
    { make_exception (RETURN_ERROR, ERROR_GENERIC, "x"),
      make_exception (RETURN_ERROR, ERROR_GENERIC, "y"), false },
    /* No message reads as the empty text.  */
    { make_exception (RETURN_QUIT, ERROR_NONE, nullptr),
      make_exception (RETURN_QUIT, ERROR_NONE, ""), true },
  };

  std::hash<kiv_exception> hash;
  for (const auto &c : cases)
    {
      EXPECT_EQ (c.a != c.b, !c.equal);
      EXPECT_EQ (c.a == c.b, c.equal);
      if (c.equal && c.a.message != nullptr && c.b.message != nullptr)
	{
	  EXPECT_EQ (hash (c.a), hash (c.b));
	}
    }

  /* Distinct exceptions of workers are gathered in a set.  */
  std::unordered_set<kiv_exception> set;
  set.insert (make_exception (RETURN_ERROR, ERROR_GENERIC, "a"));
  set.insert (make_exception (RETURN_ERROR, ERROR_GENERIC, "a"));
  set.insert (make_exception (RETURN_ERROR, ERROR_GENERIC, "b"));
  EXPECT_EQ (set.size (), 2u);

  EXPECT_EQ (hash (make_exception (RETURN_QUIT, ERROR_NONE, nullptr)),
	     (size_t) (uint32_t) -2);
}

TEST (ExceptionTest, ThrowExceptionPicksClassByReason)
{
  EXPECT_THROW (throw_exception (make_exception (RETURN_ERROR, ERROR_GENERIC,
						 "e")),
		kiv_exception_error);
  EXPECT_THROW (throw_exception (make_exception (RETURN_QUIT, ERROR_NONE,
						 "q")),
		kiv_exception_quit);
  EXPECT_THROW (throw_exception (make_exception (RETURN_FORCED_QUIT,
						 ERROR_NONE, "f")),
		kiv_exception_forced_quit);

  try
    {
      throw_exception (make_exception (RETURN_ERROR, ERROR_NOT_FOUND, "nf"));
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (ex.error, ERROR_NOT_FOUND);
      EXPECT_STREQ (ex.what (), "nf");
    }
}

TEST (ExceptionTest, InvalidReasonIsInternalError)
{
  EXPECT_EQ (internal_error_of ([] ()
    {
      throw_exception (kiv_exception ());
    }), "throw_exception: invalid return reason");
}

TEST (ExceptionTest, ConstructingFromWrongReasonIsInternalError)
{
  EXPECT_EQ (internal_error_of ([] ()
    {
      kiv_exception_quit q (make_exception (RETURN_ERROR, ERROR_GENERIC,
					    "x"));
    }), "kiv_exception_quit: Assertion `ex.reason == RETURN_QUIT' failed.");

  EXPECT_EQ (internal_error_of ([] ()
    {
      kiv_exception_error e (make_exception (RETURN_QUIT, ERROR_NONE, "x"));
    }), "kiv_exception_error: Assertion `ex.reason == RETURN_ERROR' failed.");

  EXPECT_EQ (internal_error_of ([] ()
    {
      kiv_exception_forced_quit f (make_exception (RETURN_QUIT, ERROR_NONE,
						   "x"));
    }), ("kiv_exception_forced_quit: Assertion "
	 "`ex.reason == RETURN_FORCED_QUIT' failed."));

  EXPECT_EQ (internal_error_of ([] ()
    {
      kiv_quit_bad_alloc b (make_exception (RETURN_ERROR, ERROR_GENERIC,
					    "x"));
    }), "kiv_exception_quit: Assertion `ex.reason == RETURN_QUIT' failed.");
}

TEST (ExceptionTest, BadAllocQuitIsCaughtByEveryHandler)
{
  auto thrower = [] ()
    {
      throw kiv_quit_bad_alloc (make_exception (RETURN_QUIT, ERROR_NONE,
						"Command aborted."));
    };

  EXPECT_THROW (thrower (), kiv_exception_quit);
  EXPECT_THROW (thrower (), kiv_exception);
  EXPECT_THROW (thrower (), std::bad_alloc);
  try
    {
      thrower ();
    }
  catch (const std::exception &ex)
    {
      EXPECT_STREQ (ex.what (), "Command aborted.");
    }
}

/* The setjmp-based catch.  */

/* One catch as the line editor's wrapper writes it; BODY runs inside.
   Returns what exceptions_state_mc_catch returned, with the caught
   exception in *EX and the number of times BODY ran in *RUNS.  */
static int
sjlj_catch (void (*body) (int *), int mask, kiv_exception *ex, int *runs)
{
  /* volatile: changed between setjmp and longjmp.  */
  volatile int count = 0;
  jmp_buf *buf = exceptions_state_mc_init ();
  setjmp (*buf);
  while (exceptions_state_mc_action_iter ())
    while (exceptions_state_mc_action_iter_1 ())
      {
	int c = count;
	count = c + 1;
	body (runs);
      }
  *runs = count;
  return exceptions_state_mc_catch (ex, mask);
}

static void
body_nothing (int *)
{
}

/* The exceptions thrown by long jump live outside the frames that the
   jump skips, whose destructors never run.  */
static const kiv_exception sjlj_error
  = make_exception (RETURN_ERROR, ERROR_NOT_FOUND, "No symbol \"x\".");
static const kiv_exception sjlj_quit
  = make_exception (RETURN_QUIT, ERROR_NONE, "Quit");

static void
body_error (int *)
{
  throw_exception_sjlj (sjlj_error);
}

static void
body_quit (int *)
{
  throw_exception_sjlj (sjlj_quit);
}

TEST (SjljCatchTest, BodyRunsOnceWhenNothingIsThrown)
{
  kiv_exception ex;
  int runs = -1;
  EXPECT_EQ (exceptions_state_mc_current_state (), -1);
  EXPECT_EQ (sjlj_catch (body_nothing, RETURN_MASK_ALL, &ex, &runs), 0);
  EXPECT_EQ (runs, 1);
  EXPECT_EQ (ex.reason, 0);
  EXPECT_EQ (ex.message, nullptr);
  EXPECT_EQ (exceptions_state_mc_current_state (), -1);
}

TEST (SjljCatchTest, ErrorIsCaughtOnceWithItsMessage)
{
  kiv_exception ex;
  int runs = -1;
  EXPECT_EQ (sjlj_catch (body_error, RETURN_MASK_ERROR, &ex, &runs), 1);
  EXPECT_EQ (runs, 1);
  EXPECT_EQ (ex.reason, RETURN_ERROR);
  EXPECT_EQ (ex.error, ERROR_NOT_FOUND);
  EXPECT_STREQ (ex.what (), "No symbol \"x\".");
  EXPECT_EQ (exceptions_state_mc_current_state (), -1);
}

TEST (SjljCatchTest, MaskValues)
{
  EXPECT_EQ (RETURN_MASK_ERROR, 2);
  EXPECT_EQ (RETURN_MASK_QUIT, 4);
  EXPECT_EQ (RETURN_MASK_FORCED_QUIT, 8);
  EXPECT_EQ (RETURN_MASK_ALL, 14);
}

/* The inner catch takes only errors; a quit goes on to the outer one.  */

static kiv_exception inner_result;
static int inner_returned;

static void
body_nested_quit (int *)
{
  int runs;
  inner_returned = sjlj_catch (body_quit, RETURN_MASK_ERROR, &inner_result,
			       &runs);
  /* Not reached: the quit jumps past this frame.  */
  inner_returned = 100;
}

static void
body_nested_error (int *)
{
  int runs;
  inner_returned = sjlj_catch (body_error, RETURN_MASK_ERROR, &inner_result,
			       &runs);
}

TEST (SjljCatchTest, UncaughtReasonPassesToEnclosingCatcher)
{
  kiv_exception ex;
  int runs = -1;
  inner_returned = -1;
  EXPECT_EQ (sjlj_catch (body_nested_quit, RETURN_MASK_ALL, &ex, &runs), 1);
  EXPECT_EQ (inner_returned, -1);
  EXPECT_EQ (ex.reason, RETURN_QUIT);
  EXPECT_STREQ (ex.what (), "Quit");
  EXPECT_EQ (exceptions_state_mc_current_state (), -1);

  /* An error is taken by the inner catcher; the outer sees nothing.  */
  inner_result = kiv_exception ();
  kiv_exception outer;
  EXPECT_EQ (sjlj_catch (body_nested_error, RETURN_MASK_ALL, &outer, &runs),
	     0);
  EXPECT_EQ (inner_returned, 1);
  EXPECT_EQ (inner_result.reason, RETURN_ERROR);
  EXPECT_EQ (outer.reason, 0);
  EXPECT_EQ (exceptions_state_mc_current_state (), -1);
}

/* The state table, step by step.  */
TEST (SjljCatchTest, StateTable)
{
  exceptions_state_mc_init ();
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_NEW);

  /* NEW + ITER_1 is a bad state.  */
  EXPECT_EQ (internal_error_of ([] ()
    { exceptions_state_mc_action_iter_1 (); }), "bad state");
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_NEW);

  EXPECT_EQ (exceptions_state_mc_action_iter (), 1);
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_OUTER);
  EXPECT_EQ (exceptions_state_mc_action_iter (), 0);
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_OUTER);
  EXPECT_EQ (exceptions_state_mc_action_iter_1 (), 1);
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_INNER);
  EXPECT_EQ (exceptions_state_mc_action_iter (), 0);
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_INNER);
  EXPECT_EQ (exceptions_state_mc_action_iter_1 (), 0);
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_OUTER);

  kiv_exception ex;
  EXPECT_EQ (exceptions_state_mc_catch (&ex, RETURN_MASK_ALL), 0);
  EXPECT_EQ (exceptions_state_mc_current_state (), -1);
}

TEST (SjljCatchTest, UnwindingStateRefusesInnerStep)
{
  /* Bring a catcher to UNWINDING with a real jump, then step it.  */
  volatile long shares_before = sjlj_error.message.use_count ();
  volatile bool jumped = false;
  jmp_buf *buf = exceptions_state_mc_init ();
  if (setjmp (*buf) == 0)
    {
      EXPECT_EQ (exceptions_state_mc_action_iter (), 1);
      throw_exception_sjlj (sjlj_error);
    }
  else
    jumped = true;

  EXPECT_TRUE (jumped);
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_UNWINDING);
  EXPECT_EQ (exceptions_state_mc_action_iter (), 0);
  EXPECT_EQ (internal_error_of ([] ()
    { exceptions_state_mc_action_iter_1 (); }), "bad state");
  EXPECT_EQ (exceptions_state_mc_current_state (), MC_STATE_UNWINDING);

  kiv_exception ex;
  EXPECT_EQ (exceptions_state_mc_catch (&ex, RETURN_MASK_ERROR), 1);
  EXPECT_STREQ (ex.what (), "No symbol \"x\".");
  /* The catcher's share went to EX; none was lost in the jump.  */
  EXPECT_EQ (ex.message.get (), sjlj_error.message.get ());
  EXPECT_EQ (sjlj_error.message.use_count (), shares_before + 1);
}

}
