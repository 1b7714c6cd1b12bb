// Comparison, max and min, quantization, trailing zeros, integral values,
// scaling, shifts and rotations, logical operations, neighbours, copies.

#include "decnumber/decNumber.h"
#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dectest::context;
using dectest::kind_context;

using dectest::op_case;
using dectest::check_cases;

const decContext c9 = context (9);
const decContext c5 = context (5);

TEST (DecCompare, CompareFamily)
{
  const op_case cases[] = {
    { "compare", c9, "2.10", "2.1", "0", "" },
    { "compare", c9, "-0", "0E+5", "0", "" },
    { "compare", c9, "-1", "-Infinity", "1", "" },
    { "compare", c9, "Infinity", "Infinity", "0", "" },
    { "compare", c9, "1E+10", "99999", "1", "" },
    { "compare", c9, "-3", "2", "-1", "" },
    { "compare", c9, "NaN5", "1", "NaN5", "" },
    { "compare", c9, "1", "sNaN6", "NaN6", "InvalidOperation" },
    { "comparesig", c9, "NaN5", "1", "NaN5", "InvalidOperation" },
    { "comparesig", c9, "1", "2", "-1", "" },
    { "comparetotal", c9, "2.10", "2.1", "-1", "" },
    { "comparetotal", c9, "-2.10", "-2.1", "1", "" },
    { "comparetotal", c9, "-0", "0", "-1", "" },
    { "comparetotal", c9, "NaN5", "sNaN5", "1", "" },
    { "comparetotal", c9, "NaN5", "NaN12", "-1", "" },
    { "comparetotal", c9, "-NaN", "-Infinity", "-1", "" },
    { "comparetotal", c9, "Infinity", "NaN", "-1", "" },
    { "comparetotal", c9, "12", "12", "0", "" },
    { "comparetotmag", c9, "-2.10", "2.1", "-1", "" },
    { "comparetotmag", c9, "-NaN", "sNaN", "1", "" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecCompare, MaxAndMin)
{
  const op_case cases[] = {
    { "max", c9, "1", "NaN", "1", "" },
    { "max", c9, "NaN", "-3", "-3", "" },
    { "max", c9, "1", "sNaN", "NaN", "InvalidOperation" },
    { "max", c9, "NaN3", "NaN4", "NaN3", "" },
    { "maxmag", c9, "-1", "1", "1", "" },
    { "maxmag", c9, "-2", "1", "-2", "" },
    { "max", c9, "7.0", "7", "7", "" },
    { "max", c9, "-7.0", "-7", "-7.0", "" },
    { "max", c9, "-0", "0", "0", "" },
    { "min", c9, "7.0", "7", "7.0", "" },
    { "min", c9, "-7.0", "-7", "-7", "" },
    { "min", c9, "-0", "0", "-0", "" },
    { "minmag", c9, "-1", "1", "-1", "" },
    { "minmag", c9, "-3", "2", "2", "" },
    { "max", context (3), "12345", "1", "1.23E+4", "Inexact Rounded" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecCompare, QuantizeAndRescale)
{
  const op_case cases[] = {
    { "quantize", c9, "2.17", "0.1", "2.2", "Inexact Rounded" },
    { "quantize", c9, "2.17", "1E+1", "0E+1", "Inexact Rounded" },
    { "quantize", c9, "-0.1", "1", "-0", "Inexact Rounded" },
    { "quantize", c9, "1", "0.001", "1.000", "" },
    { "quantize", c9, "-0", "1E+5", "-0E+5", "" },
    { "quantize", context (2), "9.99", "0.1", "NaN", "InvalidOperation" },
    { "quantize", c9, "1", "1E+1000000", "NaN", "InvalidOperation" },
    { "quantize", c9, "1", "1E-1000008", "NaN", "InvalidOperation" },
    { "quantize", c9, "123456789", "0.1", "NaN", "InvalidOperation" },
    { "quantize", c9, "Infinity", "-Infinity", "Infinity", "" },
    { "quantize", c9, "Infinity", "1", "NaN", "InvalidOperation" },
    { "quantize", c9, "1E-999999", "1E-1000007", "1.00000000E-999999", "" },
    { "quantize", context (9, ROUND_CEILING), "-1.5", "1", "-1",
      "Inexact Rounded" },
    { "quantize", context (9, ROUND_FLOOR), "-1.5", "1", "-2",
      "Inexact Rounded" },
    { "rescale", c9, "2.17", "-1", "2.2", "Inexact Rounded" },
    { "rescale", c9, "2.17", "0.5", "NaN", "InvalidOperation" },
    { "rescale", c9, "2.17", "1E+100", "NaN", "InvalidOperation" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecCompare, ReduceTrimAndIntegral)
{
  const op_case cases[] = {
    { "reduce", c9, "1.200", "0", "1.2", "" },
    { "reduce", c9, "0.00", "0", "0", "" },
    { "reduce", c9, "-0E+5", "0", "-0", "" },
    { "reduce", c9, "1200", "0", "1.2E+3", "" },
    { "reduce", c9, "sNaN2", "0", "NaN2", "InvalidOperation" },
    { "reduce", kind_context (DEC_KIND_DECIMAL64), "1.000000000000000E+384",
      "0", "1.000000000000000E+384", "" },
    { "tointegralx", c9, "2.5", "0", "2", "Inexact Rounded" },
    { "tointegralx", c9, "3.5", "0", "4", "Inexact Rounded" },
    { "tointegralx", c9, "-2.000", "0", "-2", "Rounded" },
    { "tointegralx", c9, "12E+3", "0", "1.2E+4", "" },
    { "tointegralx", context (9, ROUND_UP), "0.1", "0", "1",
      "Inexact Rounded" },
    { "tointegralx", c9, "-Infinity", "0", "-Infinity", "" },
    { "tointegral", c9, "2.5", "0", "2", "" },
    { "tointegral", c9, "sNaN", "0", "NaN", "InvalidOperation" },
  };
  check_cases (cases, std::size (cases));

  dectest::num n ("1.200");
  EXPECT_EQ (dectest::text (decNumberTrim (n)), "1.2");
  dectest::num m ("1200");
  EXPECT_EQ (dectest::text (decNumberTrim (m)), "1200");
  dectest::num z ("0.000");
  EXPECT_EQ (dectest::text (decNumberTrim (z)), "0");
}

TEST (DecCompare, ToIntegralValueNeverSignals)
{
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  ctx.traps = 0xFFFFFFFF;
  // Inexact would trap, but to-integral value reports nothing for it.
  EXPECT_EQ (dectest::run ("tointegral", &ctx, "2.7"), "3");
  EXPECT_EQ (ctx.status, 0u);
}

TEST (DecCompare, ScaleBAndLogB)
{
  const op_case cases[] = {
    { "scaleb", c9, "7.50", "10", "7.50E+10", "" },
    { "scaleb", c9, "7.50", "-2", "0.0750", "" },
    { "scaleb", c9, "-Infinity", "3", "-Infinity", "" },
    { "scaleb", c9, "1", "1.5", "NaN", "InvalidOperation" },
    { "scaleb", c9, "1", "1E+1", "NaN", "InvalidOperation" },
    { "scaleb", c9, "1", "2000017", "NaN", "InvalidOperation" },
    { "scaleb", c9, "1", "999999", "1E+999999", "" },
    { "scaleb", c9, "1", "1000000", "Infinity", "Inexact Overflow Rounded" },
    { "logb", c9, "250", "0", "2", "" },
    { "logb", c9, "0.03", "0", "-2", "" },
    { "logb", c9, "0", "0", "-Infinity", "DivisionByZero" },
    { "logb", c9, "-Infinity", "0", "Infinity", "" },
    { "logb", context (1), "1E+100", "0", "100", "" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecCompare, ShiftAndRotate)
{
  const op_case cases[] = {
    { "shift", c5, "12345", "2", "34500", "" },
    { "shift", c5, "12345", "-2", "123", "" },
    { "shift", c5, "12345", "5", "0", "" },
    { "shift", c5, "12345", "-5", "0", "" },
    { "shift", c5, "-1.2345", "1", "-2.3450", "" },
    { "shift", c5, "12345", "6", "NaN", "InvalidOperation" },
    { "shift", c5, "12345", "1.0", "NaN", "InvalidOperation" },
    { "shift", c5, "Infinity", "2", "Infinity", "" },
    { "rotate", c5, "12345", "2", "34512", "" },
    { "rotate", c5, "12345", "-2", "45123", "" },
    { "rotate", c5, "12345", "0", "12345", "" },
    { "rotate", c5, "12345", "5", "12345", "" },
    { "rotate", c5, "123", "1", "1230", "" },
    { "rotate", c5, "10000", "1", "1", "" },
    { "rotate", c5, "12345", "-6", "NaN", "InvalidOperation" },
    { "rotate", c5, "NaN8", "1", "NaN8", "" },
    // Digits above the precision take no part.
    { "rotate", c5, "9912345", "0", "12345", "" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecCompare, LogicalOperations)
{
  const op_case cases[] = {
    { "and", c9, "1100", "1010", "1000", "" },
    { "or", c9, "1100", "1010", "1110", "" },
    { "xor", c9, "1100", "1010", "110", "" },
    { "and", c9, "12", "1", "NaN", "InvalidOperation" },
    { "and", c9, "-1", "1", "NaN", "InvalidOperation" },
    { "or", c9, "1E+1", "1", "NaN", "InvalidOperation" },
    // Digits above the precision are neither checked nor used.
    { "or", c5, "7100000", "1", "1", "" },
  };
  check_cases (cases, std::size (cases));
  decContext ctx = c9;
  EXPECT_EQ (dectest::run ("invert", &ctx, "101"), "111111010");
  EXPECT_EQ (dectest::run ("invert", &ctx, "0"), "111111111");
  EXPECT_EQ (dectest::run ("invert", &ctx, "111111111"), "0");
  EXPECT_EQ (ctx.status, 0u);
}

TEST (DecCompare, LogicalInvalidOperandSignals)
{
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  ctx.traps = 0;
  EXPECT_EQ (dectest::run ("invert", &ctx, "2"), "NaN");
  EXPECT_EQ (ctx.status, STATUS_INVALID_OPERATION);
}

TEST (DecCompare, Neighbours)
{
  const op_case cases[] = {
    { "nextplus", c9, "1", "0", "1.00000001", "" },
    { "nextminus", c9, "1", "0", "0.999999999", "" },
    { "nextplus", c9, "9.99999999E+999999", "0", "Infinity", "" },
    { "nextminus", c9, "Infinity", "0", "9.99999999E+999999", "" },
    { "nextplus", c9, "-Infinity", "0", "-9.99999999E+999999", "" },
    { "nextminus", c9, "0", "0", "-1E-1000007", "" },
    { "nextplus", c9, "-1E-1000007", "0", "-0E-1000007", "" },
    { "nextplus", c9, "sNaN1", "0", "NaN1", "InvalidOperation" },
    { "nextminus", c9, "-1", "0", "-1.00000001", "" },
    { "nexttoward", c9, "1", "2", "1.00000001", "" },
    { "nexttoward", c9, "-0", "0", "0", "" },
    { "nexttoward", c9, "1", "-Infinity", "0.999999999", "" },
    { "nexttoward", c9, "1E-999999", "0", "9.9999999E-1000000",
      "Inexact Rounded Subnormal Underflow" },
    { "nexttoward", c9, "9.99999999E+999999", "Infinity", "Infinity",
      "Inexact Overflow Rounded" },
    { "nexttoward", c9, "Infinity", "1", "9.99999999E+999999", "" },
    { "nexttoward", c9, "NaN3", "1", "NaN3", "" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecCompare, NextMinusBelowEveryContextExponent)
{
  // Even where etiny lies below -1000000000 the step is one unit.
  decContext ctx = context (20, ROUND_HALF_EVEN, 999999999, -999999999);
  EXPECT_EQ (dectest::run ("nextminus", &ctx, "0"), "-1E-1000000018");
}

TEST (DecCompare, SameQuantumAndCopies)
{
  struct row
  {
    const char *a, *b;
    const char *same;
  } rows[] = {
    { "2.17", "0.01", "1" }, { "2.17", "0.1", "0" },  { "NaN", "sNaN", "1" },
    { "Inf", "-Inf", "1" },	 { "Inf", "NaN", "0" },	  { "0E+3", "7E+3", "1" },
  };
  for (const row &r : rows)
    {
      dectest::num out;
      decNumberSameQuantum (out, dectest::num (r.a), dectest::num (r.b));
      EXPECT_EQ (dectest::text (out), r.same) << r.a << " " << r.b;
    }
  dectest::num src ("-sNaN123"), dst;
  EXPECT_EQ (dectest::text (decNumberCopy (dst, src)), "-sNaN123");
  EXPECT_EQ (dectest::text (decNumberCopyAbs (dst, src)), "sNaN123");
  EXPECT_EQ (dectest::text (decNumberCopyNegate (dst, dst)), "-sNaN123");
  EXPECT_EQ (dectest::text (
	       decNumberCopySign (dst, dectest::num ("1.50"), src)),
	     "-1.50");
  std::string big (300, '9');
  dectest::num longer (big.c_str ());
  decNumberCopyNegate (dst, longer);
  EXPECT_EQ (dectest::text (dst), "-" + big);
}

} // namespace
