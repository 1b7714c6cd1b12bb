#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

namespace dectest
{

decContext
context (int32_t digits, enum rounding mode, int32_t emax, int32_t emin,
	 uint8_t clamp)
{
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  ctx.traps = 0;
  ctx.digits = digits;
  ctx.rounding = mode;
  ctx.emax = emax;
  ctx.emin = emin;
  ctx.clamp = clamp;
  return ctx;
}

decContext
kind_context (int32_t kind)
{
  decContext ctx;
  decContextDefault (&ctx, kind);
  ctx.traps = 0;
  return ctx;
}

num::num (const char *t)
{
  decContext exact = context (1000, ROUND_HALF_EVEN, 999999999, -999999999);
  decNumberFromString (get (), t, &exact);
  if (exact.status & ~STATUS_SUBNORMAL)
    throw std::invalid_argument (std::string ("bad test number ") + t);
}

std::string
text (const decNumber *dn)
{
  char buf[1200];
  return decNumberToString (dn, buf);
}

std::string
eng_text (const decNumber *dn)
{
  char buf[1200];
  return decNumberToEngString (dn, buf);
}

std::string
flag_names (uint32_t status)
{
  static const std::pair<uint32_t, const char *> names[]
    = { { STATUS_CONVERSION_SYNTAX, "ConversionSyntax" },
	{ STATUS_DIVISION_BY_ZERO, "DivisionByZero" },
	{ STATUS_DIVISION_IMPOSSIBLE, "DivisionImpossible" },
	{ STATUS_DIVISION_UNDEFINED, "DivisionUndefined" },
	{ STATUS_INSUFFICIENT_STORAGE, "InsufficientStorage" },
	{ STATUS_INEXACT, "Inexact" },
	{ STATUS_INVALID_CONTEXT, "InvalidContext" },
	{ STATUS_INVALID_OPERATION, "InvalidOperation" },
	{ STATUS_OVERFLOW, "Overflow" },
	{ STATUS_CLAMPED, "Clamped" },
	{ STATUS_ROUNDED, "Rounded" },
	{ STATUS_SUBNORMAL, "Subnormal" },
	{ STATUS_UNDERFLOW, "Underflow" } };
  std::string out;
  for (const auto &n : names)
    if (status & n.first)
      {
	if (!out.empty ())
	  out += ' ';
	out += n.second;
      }
  return out;
}

std::string
run (const std::string &op, decContext *ctx, const char *a, const char *b,
     const char *c)
{
  using unary = decNumber *(*) (decNumber *, const decNumber *, decContext *);
  using binary = decNumber *(*) (decNumber *, const decNumber *,
				 const decNumber *, decContext *);
  static const std::map<std::string, unary> unaries = {
    { "plus", decNumberPlus },
    { "minus", decNumberMinus },
    { "abs", decNumberAbs },
    { "exp", decNumberExp },
    { "ln", decNumberLn },
    { "log10", decNumberLog10 },
    { "sqrt", decNumberSquareRoot },
    { "reduce", decNumberReduce },
    { "tointegralx", decNumberToIntegralExact },
    { "tointegral", decNumberToIntegralValue },
    { "logb", decNumberLogB },
    { "invert", decNumberInvert },
    { "nextminus", decNumberNextMinus },
    { "nextplus", decNumberNextPlus },
  };
  static const std::map<std::string, binary> binaries = {
    { "add", decNumberAdd },
    { "subtract", decNumberSubtract },
    { "multiply", decNumberMultiply },
    { "divide", decNumberDivide },
    { "divideint", decNumberDivideInteger },
    { "remainder", decNumberRemainder },
    { "remaindernear", decNumberRemainderNear },
    { "power", decNumberPower },
    { "compare", decNumberCompare },
    { "comparesig", decNumberCompareSignal },
    { "comparetotal", decNumberCompareTotal },
    { "comparetotmag", decNumberCompareTotalMag },
    { "max", decNumberMax },
    { "min", decNumberMin },
    { "maxmag", decNumberMaxMag },
    { "minmag", decNumberMinMag },
    { "quantize", decNumberQuantize },
    { "rescale", decNumberRescale },
    { "scaleb", decNumberScaleB },
    { "shift", decNumberShift },
    { "rotate", decNumberRotate },
    { "and", decNumberAnd },
    { "or", decNumberOr },
    { "xor", decNumberXor },
    { "nexttoward", decNumberNextToward },
  };
  num x (a), y (b), z (c), r;
  if (op == "fma")
    decNumberFMA (r, x, y, z, ctx);
  else if (op == "tosci")
    decNumberFromString (r, a, ctx);
  else if (unaries.count (op))
    unaries.at (op) (r, x, ctx);
  else if (binaries.count (op))
    binaries.at (op) (r, x, y, ctx);
  else
    throw std::invalid_argument ("unknown operation " + op);
  return text (r);
}

namespace
{

void
check_one (const char *op, decContext ctx, const char *a, const char *b,
	   const char *c, const char *result, const char *flags)
{
  std::string got = run (op, &ctx, a, b, c);
  EXPECT_EQ (got, result) << op << " " << a << " " << b << " " << c;
  EXPECT_EQ (flag_names (ctx.status), flags)
    << op << " " << a << " " << b << " " << c;
}

} // namespace

void
check_cases (const op_case *cases, size_t n)
{
  for (size_t i = 0; i < n; i++)
    check_one (cases[i].op, cases[i].ctx, cases[i].a, cases[i].b, "0",
	       cases[i].result, cases[i].flags);
}

void
check_cases (const op_case3 *cases, size_t n)
{
  for (size_t i = 0; i < n; i++)
    check_one (cases[i].op, cases[i].ctx, cases[i].a, cases[i].b,
	       cases[i].c, cases[i].result, cases[i].flags);
}

} // namespace dectest
