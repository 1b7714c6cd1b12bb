// Contexts, status flags and their texts, and trapping through SIGFPE.

#include "decnumber/decContext.h"
#include "decnumber/decNumber.h"
#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

volatile sig_atomic_t fpe_count;

void
count_fpe (int)
{
  fpe_count = fpe_count + 1;
}

// Counts SIGFPE while in scope.
class fpe_counter
{
public:
  fpe_counter ()
  {
    fpe_count = 0;
    m_old = signal (SIGFPE, count_fpe);
  }
  ~fpe_counter () { signal (SIGFPE, m_old); }
  int count () const { return fpe_count; }

private:
  void (*m_old) (int);
};

TEST (DecContext, DefaultKinds)
{
  struct row
  {
    int32_t kind, digits, emax, emin;
    enum rounding mode;
    uint32_t traps;
    uint8_t clamp;
  } rows[] = {
    { DEC_KIND_BASE, 9, 999999999, -999999999, ROUND_HALF_UP, 0x22DF, 0 },
    { DEC_KIND_DECIMAL32, 7, 96, -95, ROUND_HALF_EVEN, 0, 1 },
    { DEC_KIND_DECIMAL64, 16, 384, -383, ROUND_HALF_EVEN, 0, 1 },
    { DEC_KIND_DECIMAL128, 34, 6144, -6143, ROUND_HALF_EVEN, 0, 1 },
  };
  for (const row &r : rows)
    {
      decContext ctx;
      ctx.status = 0x1234;
      decContextDefault (&ctx, r.kind);
      EXPECT_EQ (ctx.digits, r.digits) << r.kind;
      EXPECT_EQ (ctx.emax, r.emax) << r.kind;
      EXPECT_EQ (ctx.emin, r.emin) << r.kind;
      EXPECT_EQ (ctx.rounding, r.mode) << r.kind;
      EXPECT_EQ (ctx.traps, r.traps) << r.kind;
      EXPECT_EQ (ctx.status, 0u) << r.kind;
      EXPECT_EQ (ctx.clamp, r.clamp) << r.kind;
    }
}

TEST (DecContext, UnknownKindIsInvalidContextAndTraps)
{
  fpe_counter fpe;
  decContext ctx;
  decContextDefault (&ctx, 96);
  EXPECT_EQ (ctx.digits, 9);
  EXPECT_EQ (ctx.rounding, ROUND_HALF_UP);
  EXPECT_EQ (ctx.status, STATUS_INVALID_CONTEXT);
  EXPECT_EQ (fpe.count (), 1);
}

TEST (DecContext, StatusToString)
{
  struct row
  {
    uint32_t status;
    const char *text;
  } rows[] = {
    { 0, "No status" },
    { STATUS_INEXACT, "Inexact" },
    { STATUS_INEXACT | STATUS_ROUNDED, "Multiple status" },
    { 0x100, "Multiple status" },
    { STATUS_CONVERSION_SYNTAX, "Conversion syntax" },
    { STATUS_DIVISION_BY_ZERO, "Division by zero" },
    { STATUS_DIVISION_IMPOSSIBLE, "Division impossible" },
    { STATUS_DIVISION_UNDEFINED, "Division undefined" },
    { STATUS_INSUFFICIENT_STORAGE, "Insufficient storage" },
    { STATUS_INVALID_CONTEXT, "Invalid context" },
    { STATUS_INVALID_OPERATION, "Invalid operation" },
    { STATUS_OVERFLOW, "Overflow" },
    { STATUS_CLAMPED, "Clamped" },
    { STATUS_ROUNDED, "Rounded" },
    { STATUS_SUBNORMAL, "Subnormal" },
    { STATUS_UNDERFLOW, "Underflow" },
  };
  for (const row &r : rows)
    {
      decContext ctx = dectest::context (9);
      ctx.status = r.status;
      EXPECT_STREQ (decContextStatusToString (&ctx), r.text) << r.status;
    }
}

TEST (DecContext, SetStatusFromString)
{
  fpe_counter fpe;
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  // Case matters, and a miss changes nothing.
  EXPECT_EQ (decContextSetStatusFromString (&ctx, "inexact"), nullptr);
  EXPECT_EQ (ctx.status, 0u);
  EXPECT_EQ (decContextSetStatusFromString (&ctx, "No status"), &ctx);
  EXPECT_EQ (ctx.status, 0u);
  // Inexact is not a base trap.
  EXPECT_EQ (decContextSetStatusFromString (&ctx, "Inexact"), &ctx);
  EXPECT_EQ (ctx.status, STATUS_INEXACT);
  EXPECT_EQ (fpe.count (), 0);
  // Overflow is, unless set quietly.
  EXPECT_EQ (decContextSetStatusFromStringQuiet (&ctx, "Overflow"), &ctx);
  EXPECT_EQ (fpe.count (), 0);
  EXPECT_EQ (decContextSetStatusFromString (&ctx, "Division by zero"), &ctx);
  EXPECT_EQ (fpe.count (), 1);
  EXPECT_EQ (ctx.status,
	     STATUS_INEXACT | STATUS_OVERFLOW | STATUS_DIVISION_BY_ZERO);
}

TEST (DecContext, StatusOperations)
{
  decContext ctx = dectest::context (9);
  decContextSetStatusQuiet (&ctx, STATUS_INEXACT | STATUS_ROUNDED);
  EXPECT_EQ (decContextSaveStatus (&ctx, STATUS_INEXACT), STATUS_INEXACT);
  EXPECT_EQ (decContextTestStatus (&ctx, STATUS_ROUNDED), 1u);
  EXPECT_EQ (decContextTestStatus (&ctx, STATUS_OVERFLOW), 0u);
  EXPECT_EQ (decContextTestSavedStatus (STATUS_OVERFLOW, STATUS_OVERFLOW), 1u);
  // Restoring 0 under the Inexact mask clears only Inexact.
  decContextRestoreStatus (&ctx, 0, STATUS_INEXACT);
  EXPECT_EQ (ctx.status, STATUS_ROUNDED);
  decContextRestoreStatus (&ctx, STATUS_CLAMPED | STATUS_OVERFLOW,
			   STATUS_CLAMPED);
  EXPECT_EQ (ctx.status, STATUS_ROUNDED | STATUS_CLAMPED);
  decContextClearStatus (&ctx, STATUS_ROUNDED);
  EXPECT_EQ (ctx.status, STATUS_CLAMPED);
  decContextZeroStatus (&ctx);
  EXPECT_EQ (decContextGetStatus (&ctx), 0u);
  // Any mode is stored; using it to round is Invalid context.
  decContextSetRounding (&ctx, (enum rounding) 42);
  EXPECT_EQ (decContextGetRounding (&ctx), (enum rounding) 42);
  EXPECT_EQ (dectest::run ("add", &ctx, "1", "1E-20"), "NaN");
  EXPECT_EQ (decContextTestStatus (&ctx, STATUS_INVALID_CONTEXT), 1u);
  // Exact results need no rounding, so any mode does.
  decContextZeroStatus (&ctx);
  EXPECT_EQ (dectest::run ("add", &ctx, "1", "2"), "3");
  EXPECT_EQ (ctx.status, 0u);
  EXPECT_EQ (decContextTestEndian (), 0);
}

TEST (DecContext, TrapRaisesAfterStoringResult)
{
  fpe_counter fpe;
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  dectest::num one ("1"), zero ("0"), r;
  decNumberDivide (r, one, zero, &ctx);
  EXPECT_EQ (fpe.count (), 1);
  EXPECT_EQ (dectest::text (r), "Infinity");
  EXPECT_EQ (ctx.status, STATUS_DIVISION_BY_ZERO);
  // Inexact alone does not trap in the base context.
  dectest::num three ("3");
  decNumberDivide (r, one, three, &ctx);
  EXPECT_EQ (fpe.count (), 1);
  EXPECT_EQ (dectest::text (r), "0.333333333");
}

TEST (DecContext, Decimal64Limits)
{
  decContext ctx = dectest::kind_context (DEC_KIND_DECIMAL64);
  dectest::num r;
  decNumberNextMinus (r, dectest::num ("Infinity"), &ctx);
  EXPECT_EQ (dectest::text (r), "9.999999999999999E+384");
  EXPECT_EQ (r.get ()->exponent, 369);
  decNumberNextPlus (r, dectest::num ("0"), &ctx);
  EXPECT_EQ (dectest::text (r), "1E-398");
}

} // namespace
