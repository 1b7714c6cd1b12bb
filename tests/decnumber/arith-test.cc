// Rounding, result completion, NaN propagation, and the arithmetic
// operations: addition family, multiplication, division family, FMA.

#include "decnumber/decNumber.h"
#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using dectest::context;
using dectest::kind_context;

using dectest::op_case3;
using dectest::check_cases;

const decContext c9 = context (9, ROUND_HALF_EVEN);
const decContext c9up = context (9, ROUND_UP);
const decContext c9floor = context (9, ROUND_FLOOR);
const decContext c9down = context (9, ROUND_DOWN);
const decContext d64 = kind_context (DEC_KIND_DECIMAL64);

TEST (DecArith, AdditionFamily)
{
  const op_case3 cases[] = {
    { "add", c9, "1", "1E-20", "0", "1.00000000", "Inexact Rounded" },
    { "add", c9up, "1", "1E-20", "0", "1.00000001", "Inexact Rounded" },
    { "add", c9down, "1", "-1E-20", "0", "0.999999999", "Inexact Rounded" },
    { "subtract", c9, "1", "1", "0", "0", "" },
    { "subtract", c9floor, "1", "1", "0", "-0", "" },
    { "add", c9, "-0", "-0", "0", "-0", "" },
    { "add", c9, "0", "-0", "0", "0", "" },
    { "add", c9floor, "0", "-0", "0", "-0", "" },
    { "add", c9, "0E+3", "0E-2", "0", "0.00", "" },
    // A zero operand pads the other toward its exponent, within P digits.
    { "add", c9, "12", "0E-3", "0", "12.000", "" },
    { "add", c9, "123456789", "0E-3", "0", "123456789", "Rounded" },
    { "plus", c9, "-0", "0", "0", "0", "" },
    { "plus", c9floor, "-0", "0", "0", "-0", "" },
    { "minus", c9, "0", "0", "0", "0", "" },
    { "minus", c9, "-2.50", "0", "0", "2.50", "" },
    { "abs", c9, "-0", "0", "0", "0", "" },
    { "abs", c9, "-1234567891", "0", "0", "1.23456789E+9", "Inexact Rounded" },
    { "add", c9, "9.99999999", "0.00000001", "0", "10.0000000", "Rounded" },
    { "add", c9, "999999999", "1", "0", "1.00000000E+9", "Rounded" },
    { "add", c9, "Infinity", "-Infinity", "0", "NaN", "InvalidOperation" },
    { "subtract", c9, "Infinity", "Infinity", "0", "NaN",
      "InvalidOperation" },
    { "add", c9, "-Infinity", "1E+99", "0", "-Infinity", "" },
    { "add", c9, "1", "-Infinity", "0", "-Infinity", "" },
    // Half-way cases under each mode.
    { "add", context (3, ROUND_HALF_EVEN), "1.00", "0.005", "0", "1.00",
      "Inexact Rounded" },
    { "add", context (3, ROUND_HALF_EVEN), "1.01", "0.005", "0", "1.02",
      "Inexact Rounded" },
    { "add", context (3, ROUND_HALF_UP), "1.00", "0.005", "0", "1.01",
      "Inexact Rounded" },
    { "add", context (3, ROUND_HALF_DOWN), "1.00", "0.005", "0", "1.00",
      "Inexact Rounded" },
    { "add", context (3, ROUND_HALF_DOWN), "1.00", "0.0051", "0", "1.01",
      "Inexact Rounded" },
    { "add", context (3, ROUND_CEILING), "-1.00", "-0.001", "0", "-1.00",
      "Inexact Rounded" },
    { "add", context (3, ROUND_FLOOR), "-1.00", "-0.001", "0", "-1.01",
      "Inexact Rounded" },
    { "add", context (3, ROUND_05UP), "1.00", "0.001", "0", "1.01",
      "Inexact Rounded" },
    { "add", context (3, ROUND_05UP), "1.01", "0.001", "0", "1.01",
      "Inexact Rounded" },
    { "add", context (3, ROUND_05UP), "1.04", "0.009", "0", "1.04",
      "Inexact Rounded" },
    { "add", context (3, ROUND_05UP), "1.05", "0.009", "0", "1.06",
      "Inexact Rounded" },
    // A far operand of opposite sign below a power of ten: the result
    // steps down into the nines.
    { "add", context (1, ROUND_05UP), "90", "-1E+95", "0", "-9E+94",
      "Inexact Rounded" },
    { "subtract", context (1, ROUND_05UP), "1E+10", "6E-3", "0", "9E+9",
      "Inexact Rounded" },
    // A short operand that carries through a long operand's nines.
    { "subtract", context (3, ROUND_DOWN), "-6220", "999999900", "0",
      "-1.00E+9", "Inexact Rounded" },
    { "subtract", context (1, ROUND_CEILING), "0.00555", "-9.9999", "0",
      "2E+1", "Inexact Rounded" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecArith, OverflowAndUnderflow)
{
  const op_case3 cases[] = {
    { "multiply", d64, "1E-383", "0.1", "0", "1E-384", "Subnormal" },
    { "divide", d64, "1E-398", "3", "0", "0E-398",
      "Inexact Clamped Rounded Subnormal Underflow" },
    { "multiply", d64, "9E+384", "10", "0", "Infinity",
      "Inexact Overflow Rounded" },
    { "multiply", context (16, ROUND_DOWN, 384, -383, 1), "9E+384", "10", "0",
      "9.999999999999999E+384", "Inexact Overflow Rounded" },
    { "multiply", context (16, ROUND_CEILING, 384, -383, 1), "-9E+384", "10",
      "0", "-9.999999999999999E+384", "Inexact Overflow Rounded" },
    { "multiply", context (16, ROUND_FLOOR, 384, -383, 1), "-9E+384", "10",
      "0", "-Infinity", "Inexact Overflow Rounded" },
    { "multiply", context (16, ROUND_05UP, 384, -383, 1), "9E+384", "10", "0",
      "9.999999999999999E+384", "Inexact Overflow Rounded" },
    // Clamping pads the coefficient of a large exponent.
    { "plus", d64, "1E+384", "0", "0", "1.000000000000000E+384", "Clamped" },
    { "plus", d64, "0E+400", "0", "0", "0E+369", "Clamped" },
    { "plus", d64, "0E-500", "0", "0", "0E-398", "Clamped" },
    // Subnormal rounding, exact and inexact.
    { "plus", d64, "1.5E-398", "0", "0", "2E-398",
      "Inexact Rounded Subnormal Underflow" },
    { "plus", d64, "2.5E-398", "0", "0", "2E-398",
      "Inexact Rounded Subnormal Underflow" },
    { "plus", d64, "5E-399", "0", "0", "0E-398",
      "Inexact Clamped Rounded Subnormal Underflow" },
    { "plus", d64, "1.23E-396", "0", "0", "1.23E-396", "Subnormal" },
    { "plus", context (16, ROUND_UP, 384, -383, 1), "1E-400", "0", "0",
      "1E-398", "Inexact Rounded Subnormal Underflow" },
    { "plus", d64, "-9.999999999999999E-384", "0", "0",
      "-1.000000000000000E-383", "Inexact Rounded Subnormal Underflow" },
    { "plus", d64, "9.99999999999999950E-384", "0", "0", "1.000000000000000E-383",
      "Inexact Rounded Subnormal Underflow" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecArith, MultiplyAndDivide)
{
  const op_case3 cases[] = {
    { "multiply", c9, "Infinity", "0", "0", "NaN", "InvalidOperation" },
    { "multiply", c9, "-0", "Infinity", "0", "NaN", "InvalidOperation" },
    { "multiply", c9, "-Infinity", "-2", "0", "Infinity", "" },
    { "multiply", c9, "-0", "5", "0", "-0", "" },
    { "multiply", c9, "1.20", "3", "0", "3.60", "" },
    { "multiply", c9, "123456789", "987654321", "0", "1.21932631E+17",
      "Inexact Rounded" },
    { "divide", c9, "1", "0", "0", "Infinity", "DivisionByZero" },
    { "divide", c9, "-1", "0", "0", "-Infinity", "DivisionByZero" },
    { "divide", c9, "0", "0", "0", "NaN", "DivisionUndefined" },
    { "divide", c9, "1", "Infinity", "0", "0E-1000007", "Clamped" },
    { "divide", c9, "-1", "Infinity", "0", "-0E-1000007", "Clamped" },
    { "divide", c9, "Infinity", "Infinity", "0", "NaN", "InvalidOperation" },
    { "divide", c9, "-Infinity", "2", "0", "-Infinity", "" },
    { "divide", c9, "1", "4", "0", "0.25", "" },
    { "divide", c9, "1", "3", "0", "0.333333333", "Inexact Rounded" },
    { "divide", c9, "2", "3", "0", "0.666666667", "Inexact Rounded" },
    { "divide", c9, "2.400", "2", "0", "1.200", "" },
    { "divide", c9, "2.40E+6", "2", "0", "1.20E+6", "" },
    { "divide", c9, "1000", "10", "0", "100", "" },
    { "divide", c9, "0.00", "-5E+3", "0", "-0.00000", "" },
    { "divide", c9, "6E+5", "2", "0", "3E+5", "" },
    { "divideint", c9, "1E+10", "3", "0", "NaN", "DivisionImpossible" },
    { "divideint", c9, "10", "3", "0", "3", "" },
    { "divideint", c9, "-10", "3", "0", "-3", "" },
    { "divideint", c9, "1", "3", "0", "0", "" },
    { "divideint", c9, "1", "0", "0", "Infinity", "DivisionByZero" },
    { "divideint", c9, "5", "Infinity", "0", "0", "" },
    { "remainder", c9, "10", "3", "0", "1", "" },
    { "remainder", c9, "-10", "3", "0", "-1", "" },
    { "remainder", c9, "10", "0.3", "0", "0.1", "" },
    { "remainder", c9, "3.6", "1.3", "0", "1.0", "" },
    { "remainder", c9, "1", "0", "0", "NaN", "InvalidOperation" },
    { "remainder", c9, "Infinity", "1", "0", "NaN", "InvalidOperation" },
    { "remainder", c9, "5", "Infinity", "0", "5", "" },
    { "remainder", c9, "-0", "3", "0", "-0", "" },
    { "remainder", c9, "1E+10", "3", "0", "NaN", "DivisionImpossible" },
    { "remaindernear", c9, "10", "6", "0", "-2", "" },
    { "remaindernear", c9, "10", "4", "0", "2", "" },
    { "remaindernear", c9, "10", "3", "0", "1", "" },
    { "remaindernear", c9, "14", "4", "0", "-2", "" },
    { "remaindernear", context (2, ROUND_HALF_EVEN), "199", "2", "0", "NaN",
      "DivisionImpossible" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecArith, NaNPropagation)
{
  const op_case3 cases[] = {
    { "add", c9, "sNaN123", "1", "0", "NaN123", "InvalidOperation" },
    { "add", c9, "NaN1", "sNaN2", "0", "NaN2", "InvalidOperation" },
    { "add", c9, "NaN1", "NaN2", "0", "NaN1", "" },
    { "multiply", c9, "-NaN7", "Infinity", "0", "-NaN7", "" },
    { "minus", c9, "-NaN7", "0", "0", "-NaN7", "" },
    { "divide", c9, "1", "-sNaN", "0", "-NaN", "InvalidOperation" },
    // A long payload keeps its lowest P digits.
    { "add", c9, "sNaN12345678901234567890", "1", "0", "NaN234567890",
      "InvalidOperation" },
    { "plus", c9, "NaN100000000000", "0", "0", "NaN", "" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecArith, FusedMultiplyAdd)
{
  const op_case3 cases[] = {
    { "fma", c9, "3", "5", "7", "22", "" },
    { "fma", c9, "3", "-5", "7", "-8", "" },
    // One rounding: the product is exact before the addition.
    { "fma", c9, "123456789", "123456789", "-15241578750190521", "0", "" },
    { "fma", context (16, ROUND_UP), "-53", "-9999999999999.9999999",
      "0.000967", "530000000000000.1", "Inexact Rounded" },
    { "fma", c9, "Infinity", "0", "sNaN5", "NaN", "InvalidOperation" },
    { "fma", c9, "sNaN3", "0", "sNaN5", "NaN3", "InvalidOperation" },
    { "fma", c9, "NaN3", "1", "sNaN5", "NaN5", "InvalidOperation" },
    { "fma", context (1000000), "1", "1", "1", "NaN", "InvalidContext" },
  };
  check_cases (cases, std::size (cases));
}

TEST (DecArith, ChunkedMultiplyMatchesSchoolbook)
{
  // 100-digit operands take the long path; the same product built from
  // a short operand times the long one, digit group by digit group,
  // must agree with it.
  std::string x (100, '7'), y;
  for (int i = 0; i < 100; i++)
    y += (char) ('0' + (i * 7 + 3) % 10);
  decContext wide = context (250);
  dectest::num a (x.c_str ()), b (y.c_str ()), r;
  decNumberMultiply (r, a, b, &wide);
  EXPECT_EQ (wide.status, 0u);
  // Sum of y * 7 * 10^k for k = 0..99, one short multiplication each.
  dectest::num sum ("0"), seven ("7"), term;
  for (int k = 0; k < 100; k++)
    {
      decNumberMultiply (term, b, seven, &wide);
      term.get ()->exponent += k;
      decNumberAdd (sum, sum, term, &wide);
    }
  EXPECT_EQ (dectest::text (r), dectest::text (sum));
  EXPECT_EQ (wide.status, 0u);
  // And the rounded result keeps the top digits.
  decContext c34 = context (34);
  decNumberMultiply (term, a, b, &c34);
  EXPECT_EQ (dectest::text (term).substr (0, 10),
	     dectest::text (r).substr (0, 1) + "."
	       + dectest::text (r).substr (1, 8));
}

TEST (DecArith, ResultMayBeAnOperand)
{
  decContext ctx = context (9);
  dectest::num a ("12.5"), b ("0.75");
  decNumberAdd (a, a, b, &ctx);
  EXPECT_EQ (dectest::text (a), "13.25");
  decNumberMultiply (b, a, b, &ctx);
  EXPECT_EQ (dectest::text (b), "9.9375");
  decNumberDivide (a, a, a, &ctx);
  EXPECT_EQ (dectest::text (a), "1");
  dectest::num c ("1234567890123");
  decNumberPlus (c, c, &ctx);
  EXPECT_EQ (dectest::text (c), "1.23456789E+12");
}

} // namespace
