// Exponential, logarithms, power and square root.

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

// Nine digits, exponents within the range limit of these functions.
const decContext c9 = context (9, ROUND_HALF_EVEN, 999999, -999999);
const decContext d64 = kind_context (DEC_KIND_DECIMAL64);

TEST (DecMath, RangeLimits)
{
  decContext base;
  decContextDefault (&base, DEC_KIND_BASE);
  base.traps = 0;
  const op_case cases[] = {
    { "exp", base, "1", "0", "NaN", "InvalidContext" },
    { "ln", base, "2", "0", "NaN", "InvalidContext" },
    { "log10", base, "2", "0", "NaN", "InvalidContext" },
    { "power", base, "2", "0.5", "NaN", "InvalidContext" },
    { "exp", context (1000000), "1", "0", "NaN", "InvalidContext" },
    // Square root and integer powers have no such limit.
    { "sqrt", base, "1E-1000", "0", "1E-500", "" },
    { "power", base, "2", "10", "1024", "" },
    { "power", context (1000000), "3", "3", "27", "" },
    // An operand beyond the limit.
    { "exp", c9, "1E+1000000", "0", "NaN", "InvalidOperation" },
    { "ln", c9, "1234567E-2000005", "0", "NaN", "InvalidOperation" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecMath, Exponential)
{
  const op_case cases[] = {
    { "exp", c9, "0", "0", "1", "" },
    { "exp", c9, "-0", "0", "1", "" },
    { "exp", c9, "-Infinity", "0", "0", "" },
    { "exp", c9, "Infinity", "0", "Infinity", "" },
    { "exp", c9, "1", "0", "2.71828183", "Inexact Rounded" },
    { "exp", c9, "-1", "0", "0.367879441", "Inexact Rounded" },
    { "exp", c9, "1E-20", "0", "1.00000000", "Inexact Rounded" },
    { "exp", c9, "-1E-20", "0", "1.00000000", "Inexact Rounded" },
    { "exp", c9, "100", "0", "2.68811714E+43", "Inexact Rounded" },
    { "exp", c9, "1E+10", "0", "Infinity", "Inexact Overflow Rounded" },
    { "exp", c9, "-1E+10", "0", "0E-1000007",
      "Inexact Clamped Rounded Subnormal Underflow" },
    { "exp", d64, "885", "0", "2.241901277130624E+384", "Inexact Rounded" },
    { "exp", d64, "-1000", "0", "0E-398",
      "Inexact Clamped Rounded Subnormal Underflow" },
    { "exp", c9, "sNaN4", "0", "NaN4", "InvalidOperation" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecMath, Logarithms)
{
  const op_case cases[] = {
    { "ln", c9, "1", "0", "0", "" },
    { "ln", c9, "1.000", "0", "0", "" },
    { "ln", c9, "0", "0", "-Infinity", "" },
    { "ln", c9, "-0", "0", "-Infinity", "" },
    { "ln", c9, "Infinity", "0", "Infinity", "" },
    { "ln", c9, "-1", "0", "NaN", "InvalidOperation" },
    { "ln", c9, "-Infinity", "0", "NaN", "InvalidOperation" },
    { "ln", c9, "2", "0", "0.693147181", "Inexact Rounded" },
    { "ln", c9, "0.5", "0", "-0.693147181", "Inexact Rounded" },
    { "ln", c9, "1E-999999", "0", "-2302582.79", "Inexact Rounded" },
    { "ln", kind_context (DEC_KIND_DECIMAL128), "10", "0",
      "2.302585092994045684017991454684364", "Inexact Rounded" },
    { "log10", c9, "1000", "0", "3", "" },
    { "log10", c9, "0.001", "0", "-3", "" },
    { "log10", c9, "1", "0", "0", "" },
    { "log10", c9, "2", "0", "0.301029996", "Inexact Rounded" },
    { "log10", c9, "0", "0", "-Infinity", "" },
    { "log10", c9, "-2", "0", "NaN", "InvalidOperation" },
    { "log10", c9, "Infinity", "0", "Infinity", "" },
    { "log10", c9, "sNaN", "0", "NaN", "InvalidOperation" },
    { "log10", context (2, ROUND_HALF_EVEN, 999, -999), "1E+123", "0",
      "1.2E+2", "Inexact Rounded" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecMath, Power)
{
  const op_case cases[] = {
    { "power", c9, "2", "10", "1024", "" },
    { "power", c9, "2", "-2", "0.25", "" },
    { "power", c9, "-2", "3", "-8", "" },
    { "power", c9, "-2", "0.5", "NaN", "InvalidOperation" },
    { "power", c9, "0", "0", "NaN", "InvalidOperation" },
    { "power", c9, "0", "-1", "Infinity", "" },
    { "power", c9, "-0", "3", "-0", "" },
    { "power", c9, "-0", "-3", "-Infinity", "" },
    { "power", c9, "7", "0", "1", "" },
    { "power", c9, "1", "Infinity", "1.00000000", "Inexact Rounded" },
    { "power", c9, "0.5", "Infinity", "0", "" },
    { "power", c9, "0.5", "-Infinity", "Infinity", "" },
    { "power", c9, "2", "-Infinity", "0", "" },
    { "power", c9, "-2", "Infinity", "NaN", "InvalidOperation" },
    { "power", c9, "-Infinity", "3", "-Infinity", "" },
    { "power", c9, "-Infinity", "-2", "0", "" },
    { "power", c9, "-Infinity", "0.5", "NaN", "InvalidOperation" },
    { "power", c9, "Infinity", "0", "1", "" },
    { "power", c9, "4", "0.5", "2.00000000", "Inexact Rounded" },
    { "power", c9, "2", "0.5", "1.41421356", "Inexact Rounded" },
    { "power", c9, "10", "1000000", "Infinity", "Inexact Overflow Rounded" },
    { "power", c9, "4E-999998", "-4", "Infinity", "Inexact Overflow Rounded" },
    { "power", c9, "1.1", "2", "1.21", "" },
    { "power", c9, "3", "0.5E+1", "243", "" },
    { "power", c9, "NaN1", "sNaN2", "NaN2", "InvalidOperation" },
    // An integer exponent too big to count by bits keeps the sign rule.
    { "power", c9, "-0.5", "1E+20", "0E-1000007",
      "Inexact Clamped Rounded Subnormal Underflow" },
    { "power", c9, "-1", "12345678901", "-1", "" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecMath, SquareRoot)
{
  const op_case cases[] = {
    { "sqrt", c9, "4", "0", "2", "" },
    { "sqrt", c9, "0.25", "0", "0.5", "" },
    { "sqrt", c9, "100", "0", "10", "" },
    { "sqrt", c9, "1.00", "0", "1.0", "" },
    { "sqrt", c9, "4.0", "0", "2.0", "" },
    { "sqrt", c9, "2", "0", "1.41421356", "Inexact Rounded" },
    { "sqrt", c9, "-0", "0", "-0", "" },
    { "sqrt", c9, "0E+3", "0", "0E+1", "" },
    { "sqrt", c9, "-1", "0", "NaN", "InvalidOperation" },
    { "sqrt", c9, "Infinity", "0", "Infinity", "" },
    { "sqrt", c9, "-Infinity", "0", "NaN", "InvalidOperation" },
    // Just below a power of ten the answer stays in the lower decade.
    { "sqrt", c9, "99.9999999", "0", "9.99999999", "Inexact Rounded" },
    { "sqrt", context (5, ROUND_HALF_EVEN, 96, -96), "99999E-101", "0",
      "9.9999E-49", "Inexact Rounded" },
    { "sqrt", d64, "1E-397", "0", "3.162277660168379E-199",
      "Inexact Rounded" },
  };
  check_cases (cases, std::size (cases));
}

} // namespace
