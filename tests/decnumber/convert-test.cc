// Text, integer and BCD conversions, classification and the version.

#include "decnumber/decNumber.h"
#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

using dectest::context;
using dectest::kind_context;

struct parse_case
{
  const char *input;
  const char *sci;	// scientific text of the result
  const char *flags;
};

void
check_parse (decContext base, const parse_case *cases, size_t n)
{
  for (size_t i = 0; i < n; i++)
    {
      decContext ctx = base;
      dectest::num r;
      decNumberFromString (r, cases[i].input, &ctx);
      EXPECT_EQ (dectest::text (r), cases[i].sci) << cases[i].input;
      EXPECT_EQ (dectest::flag_names (ctx.status), cases[i].flags)
	<< cases[i].input;
    }
}

TEST (DecConvert, ParseAcceptedForms)
{
  const parse_case cases[] = {
    { "1.", "1", "" },
    { ".5", "0.5", "" },
    { "-0", "-0", "" },
    { "+.0e-0", "0.0", "" },
    { "0.000", "0.000", "" },
    { "12.30", "12.30", "" },
    { "-007.50E+2", "-750", "" },
    { "1E+2", "1E+2", "" },
    { "0001e0003", "1E+3", "" },
    { "-inf", "-Infinity", "" },
    { "INFINITY", "Infinity", "" },
    { "iNfInItY", "Infinity", "" },
    { "+Inf", "Infinity", "" },
    { "NaN0000", "NaN", "" },
    { "snan123", "sNaN123", "" },
    { "-sNaN", "-sNaN", "" },
    { "nAn00042", "NaN42", "" },
  };
  check_parse (context (9), cases, std::size (cases));
}

TEST (DecConvert, ParseSyntaxErrors)
{
  const char *bad[] = { ".",	"-",	 "",	 "1e",	  "1e+", "1 ",
			"1..2", "+-1",	 "Infx", "sNaN-1", "in",	 " 1",
			"1e1.5", "NaN1x", "e5",	 "1-",	  "--1", "infinit",
			"0x10", "1,000", "Nan.", "1e+-2" };
  for (const char *t : bad)
    {
      decContext ctx = context (9);
      dectest::num r ("7");
      decNumberFromString (r, t, &ctx);
      EXPECT_EQ (dectest::text (r), "NaN") << t;
      EXPECT_EQ (ctx.status, STATUS_CONVERSION_SYNTAX) << t;
    }
}

TEST (DecConvert, ParseRoundsAndRangeChecks)
{
  const parse_case d64[] = {
    { "1E+2147483648", "Infinity", "Inexact Overflow Rounded" },
    { "1E999999999999", "Infinity", "Inexact Overflow Rounded" },
    { "-1E999999999999", "-Infinity", "Inexact Overflow Rounded" },
    { "1E-1999999999", "0E-398", "Inexact Clamped Rounded Subnormal Underflow" },
    { "1E-2147483649", "0E-398", "Inexact Clamped Rounded Subnormal Underflow" },
    { "12345678901234567890", "1.234567890123457E+19", "Inexact Rounded" },
    { "1234567890123456.5", "1234567890123456", "Inexact Rounded" },
    { "1234567890123457.5", "1234567890123458", "Inexact Rounded" },
    { "1E-390", "1E-390", "Subnormal" },
    { "1E+380", "1.00000000000E+380", "Clamped" },
    { "0E+380", "0E+369", "Clamped" },
    // A 16-digit payload does not fit a clamped 16-digit context.
    { "NaN123456789012345", "NaN123456789012345", "" },
    { "NaN1234567890123456", "NaN", "ConversionSyntax" },
  };
  check_parse (kind_context (DEC_KIND_DECIMAL64), d64, std::size (d64));
  // Without clamping a payload may use the whole precision.
  const parse_case c9[] = { { "NaN123456789", "NaN123456789", "" },
			    { "NaN1234567890", "NaN", "ConversionSyntax" } };
  check_parse (context (9), c9, std::size (c9));
}

TEST (DecConvert, ParseSyntaxErrorTrapsInBaseContext)
{
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  ctx.traps &= ~STATUS_CONVERSION_SYNTAX;
  dectest::num r;
  decNumberFromString (r, "x", &ctx);
  EXPECT_EQ (ctx.status, STATUS_CONVERSION_SYNTAX);
  EXPECT_TRUE (decNumberIsQNaN (r));
  EXPECT_FALSE (decNumberIsNegative (r));
}

TEST (DecConvert, Layout)
{
  struct row
  {
    const char *input, *sci, *eng;
  } rows[] = {
    { "12.30", "12.30", "12.30" },
    { "123E+3", "1.23E+5", "123E+3" },
    { "12E+4", "1.2E+5", "120E+3" },
    { "1E+5", "1E+5", "100E+3" },
    { "0.0000001", "1E-7", "100E-9" },
    { "0.000001", "0.000001", "0.000001" },
    { "0.00000123", "0.00000123", "0.00000123" },
    { "123E-10", "1.23E-8", "12.3E-9" },
    { "0E+2", "0E+2", "0.0E+3" },
    { "0E+1", "0E+1", "0.00E+3" },
    { "0E+3", "0E+3", "0E+3" },
    { "-0E-7", "-0E-7", "-0.0E-6" },
    { "0E-8", "0E-8", "0.00E-6" },
    { "-1E-398", "-1E-398", "-10E-399" },
    { "5E-1", "0.5", "0.5" },
    { "-Infinity", "-Infinity", "-Infinity" },
    { "-sNaN0042", "-sNaN42", "-sNaN42" },
    { "1234.5678E+20", "1.2345678E+23", "123.45678E+21" },
  };
  for (const row &r : rows)
    {
      dectest::num n (r.input);
      EXPECT_EQ (dectest::text (n), r.sci) << r.input;
      EXPECT_EQ (dectest::eng_text (n), r.eng) << r.input;
    }
  // A NaN with an exponent shows no payload.
  dectest::num nan ("NaN77");
  nan.get ()->exponent = 3;
  EXPECT_EQ (dectest::text (nan), "NaN");
}

TEST (DecConvert, Integers)
{
  struct row
  {
    const char *input;
    bool valid;
    int32_t value;
  } rows[] = {
    { "0", true, 0 },
    { "-0", true, 0 },
    { "2147483647", true, INT32_MAX },
    { "-2147483648", true, INT32_MIN },
    { "2147483648", false, 0 },
    { "-2147483649", false, 0 },
    { "1E+1", false, 0 },
    { "1.0", false, 0 },
    { "12345678901", false, 0 },
    { "Infinity", false, 0 },
    { "NaN", false, 0 },
  };
  for (const row &r : rows)
    {
      decContext ctx = context (9);
      EXPECT_EQ (decNumberToInt32 (dectest::num (r.input), &ctx), r.value)
	<< r.input;
      EXPECT_EQ (ctx.status, r.valid ? 0u : STATUS_INVALID_OPERATION)
	<< r.input;
    }
  struct urow
  {
    const char *input;
    bool valid;
    uint32_t value;
  } urows[] = {
    { "-0", true, 0 },
    { "-1", false, 0 },
    { "4294967295", true, UINT32_MAX },
    { "4294967296", false, 0 },
    { "429496730", true, 429496730 },
  };
  for (const urow &r : urows)
    {
      decContext ctx = context (9);
      EXPECT_EQ (decNumberToUInt32 (dectest::num (r.input), &ctx), r.value)
	<< r.input;
      EXPECT_EQ (ctx.status, r.valid ? 0u : STATUS_INVALID_OPERATION)
	<< r.input;
    }
  dectest::num n;
  EXPECT_EQ (dectest::text (decNumberFromInt32 (n, INT32_MIN)), "-2147483648");
  EXPECT_EQ (dectest::text (decNumberFromInt32 (n, -7)), "-7");
  EXPECT_EQ (dectest::text (decNumberFromUInt32 (n, UINT32_MAX)),
	     "4294967295");
  EXPECT_EQ (dectest::text (decNumberFromUInt32 (n, 0)), "0");
}

TEST (DecConvert, IntegerConversionTraps)
{
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_BASE);
  ctx.traps = 0;
  EXPECT_EQ (decNumberToInt32 (dectest::num ("1.5"), &ctx), 0);
  EXPECT_EQ (ctx.status, STATUS_INVALID_OPERATION);
}

TEST (DecConvert, BCD)
{
  dectest::num n ("-1234.5670");
  uint8_t bcd[16];
  decNumberGetBCD (n, bcd);
  const uint8_t want[] = { 1, 2, 3, 4, 5, 6, 7, 0 };
  ASSERT_EQ (n.get ()->digits, 8);
  EXPECT_TRUE (std::equal (want, want + 8, bcd));

  const uint8_t in[] = { 9, 8, 7, 6, 5, 4, 3 };
  dectest::num m ("-5E-3");
  decNumberSetBCD (m, in, 7);
  EXPECT_EQ (dectest::text (m), "-9876.543");
  const uint8_t zero[] = { 0 };
  decNumberSetBCD (m, zero, 1);
  EXPECT_EQ (dectest::text (m), "-0.000");
  decNumberGetBCD (dectest::num ("Infinity"), bcd);
  EXPECT_EQ (bcd[0], 0);
}

TEST (DecConvert, Classes)
{
  decContext ctx = kind_context (DEC_KIND_DECIMAL64);
  struct row
  {
    const char *input;
    enum decClass cls;
    const char *name;
  } rows[] = {
    { "sNaN", CLASS_SNAN, "sNaN" },
    { "-NaN", CLASS_QNAN, "NaN" },
    { "-Infinity", CLASS_NEG_INFINITY, "-Infinity" },
    { "-1E-383", CLASS_NEG_NORMAL, "-Normal" },
    { "-9E-384", CLASS_NEG_SUBNORMAL, "-Subnormal" },
    { "-0", CLASS_NEG_ZERO, "-Zero" },
    { "0E-500", CLASS_POS_ZERO, "+Zero" },
    { "0.1E-383", CLASS_POS_SUBNORMAL, "+Subnormal" },
    { "10E-384", CLASS_POS_NORMAL, "+Normal" },
    { "Inf", CLASS_POS_INFINITY, "+Infinity" },
  };
  for (const row &r : rows)
    {
      dectest::num n (r.input);
      EXPECT_EQ (decNumberClass (n, &ctx), r.cls) << r.input;
      EXPECT_STREQ (decNumberClassToString (r.cls), r.name);
      bool normal = r.cls == CLASS_NEG_NORMAL || r.cls == CLASS_POS_NORMAL;
      bool sub = r.cls == CLASS_NEG_SUBNORMAL || r.cls == CLASS_POS_SUBNORMAL;
      EXPECT_EQ (decNumberIsNormal (n, &ctx), normal) << r.input;
      EXPECT_EQ (decNumberIsSubnormal (n, &ctx), sub) << r.input;
    }
  EXPECT_STREQ (decNumberClassToString ((enum decClass) 10), "Invalid");
  EXPECT_STREQ (decNumberClassToString ((enum decClass) -1), "Invalid");
  EXPECT_STREQ (decNumberVersion (), "decNumber 3.61");
}

} // namespace
