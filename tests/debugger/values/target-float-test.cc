/* Target floating point in host and emulated formats, and decimal
   floating point.  */

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "debugger/values/target-float.h"
#include "debugger/values/valprint.h"
#include "libtorv/floatformat.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class TargetFloatTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_values_test_env (); }

  struct type *flt (int bit, const struct floatformat **fmts,
		    const char *name)
  {
    type_allocator alloc (test_arch ());
    return init_float_type (alloc, bit, name, fmts);
  }
};

struct format_case
{
  const char *name;
  int bit;
  const struct floatformat **fmts;
  const char *text;	/* parsed, then printed back */
  const char *printed;
};

TEST_F (TargetFloatTest, RoundTripThroughText)
{
  format_case cases[] = {
    { "x87", 128, floatformats_i387_ext, "0.1", "0.100000000000000000001" },
    { "quad", 128, floatformats_ieee_quad, "0.1",
      "0.100000000000000000000000000000000005" },
    { "half", 16, floatformats_ieee_half, "1.5", "1.5" },
    { "bfloat16", 16, floatformats_bfloat16, "3", "3" },
    { "double", 64, floatformats_ieee_double, "1.7976931348623157e308",
      "1.7976931348623157e+308" },
    { "float", 32, floatformats_ieee_single, "0.1", "0.100000001" },
  };
  for (const auto &c : cases)
    {
      struct type *t = flt (c.bit, c.fmts, c.name);
      kiv_byte buf[16];
      memset (buf, 0xaa, sizeof buf);
      ASSERT_TRUE (target_float_from_string (buf, t, c.text)) << c.name;
      EXPECT_EQ (target_float_to_string (buf, t), c.printed) << c.name;
      /* Padding beyond the format is cleared.  */
      if (c.bit == 128 && c.fmts == floatformats_i387_ext)
	{
	  for (int i = 10; i < 16; i++)
	    EXPECT_EQ (buf[i], 0) << i;
	}
    }
}

TEST_F (TargetFloatTest, RefusesTrailingText)
{
  struct type *d = bt ()->builtin_double;
  struct type *q = flt (128, floatformats_ieee_quad, "quad");
  kiv_byte buf[16] = { 1 };
  EXPECT_FALSE (target_float_from_string (buf, d, "1.5x"));
  EXPECT_FALSE (target_float_from_string (buf, q, "1.5x"));
  EXPECT_FALSE (target_float_from_string (buf, d, ""));
  EXPECT_EQ (buf[0], 1);
}

TEST_F (TargetFloatTest, SpecialValuesText)
{
  struct type *d = bt ()->builtin_double;
  kiv_byte buf[8];
  double nan = -std::nan ("");
  memcpy (buf, &nan, 8);
  EXPECT_EQ (target_float_to_string (buf, d), "-nan(0x8000000000000)");

  struct type *x = flt (128, floatformats_i387_ext, "x87");
  kiv_byte xb[16] = { 0, 0, 0, 0, 0, 0, 0, 0xc0, 0xff, 0x7f };
  EXPECT_EQ (target_float_to_string (xb, x), "nan(0xc000000000000000)");

  kiv_byte inf[16] = { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0xff };
  EXPECT_EQ (target_float_to_string (inf, x), "-inf");
}

TEST_F (TargetFloatTest, ConversionsAndLimits)
{
  struct type *q = flt (128, floatformats_ieee_quad, "quad");
  struct type *h = flt (16, floatformats_ieee_half, "half");
  kiv_byte qb[16], hb[2];

  target_float_from_longest (qb, q, -123456789012345LL);
  EXPECT_EQ (target_float_to_longest (qb, q), -123456789012345LL);

  /* Too large for half: infinity; too small: a zero with its sign.  */
  target_float_from_host_double (hb, h, 1e10);
  EXPECT_EQ (target_float_to_string (hb, h), "inf");
  target_float_from_host_double (hb, h, -1e-30);
  EXPECT_EQ (target_float_to_string (hb, h), "-0");

  /* Negative zero into an emulated format stores positive zero.  */
  target_float_from_host_double (qb, q, -0.0);
  EXPECT_EQ (target_float_to_string (qb, q), "0");

  struct type *d = bt ()->builtin_double;
  kiv_byte db[8];
  double big = std::nan ("");
  memcpy (db, &big, 8);
  EXPECT_EQ (target_float_to_longest (db, d), INT64_MAX);
  double minf = -INFINITY;
  memcpy (db, &minf, 8);
  EXPECT_EQ (target_float_to_longest (db, d), INT64_MIN);
}

TEST_F (TargetFloatTest, MixedPrecisionArithmetic)
{
  struct type *q = flt (128, floatformats_ieee_quad, "quad");
  struct type *d = bt ()->builtin_double;
  kiv_byte one_third[16], three[8], res[16];
  target_float_from_string (one_third, q, "1");
  target_float_from_host_double (three, d, 3.0);
  target_float_binop (BINOP_DIV, one_third, q, three, d, res, q);
  EXPECT_EQ (target_float_to_string (res, q),
	     "0.333333333333333333333333333333333317");

  EXPECT_EQ (target_float_compare (one_third, q, three, d), -1);
  double nan = std::nan ("");
  kiv_byte nb[8];
  memcpy (nb, &nan, 8);
  EXPECT_EQ (target_float_compare (nb, d, three, d), 1);
}

TEST_F (TargetFloatTest, Decimal)
{
  struct type *d64 = bt ()->builtin_decdouble;
  struct type *d32 = bt ()->builtin_decfloat;
  kiv_byte a[8], b[8], r[8];
  ASSERT_TRUE (target_float_from_string (a, d64, "1.5"));
  ASSERT_TRUE (target_float_from_string (b, d64, "2.25"));
  target_float_binop (BINOP_ADD, a, d64, b, d64, r, d64);
  EXPECT_EQ (target_float_to_string (r, d64), "3.75");
  EXPECT_EQ (target_float_compare (a, d64, b, d64), -1);

  EXPECT_EQ (error_of ([&] ()
	       { target_float_binop (BINOP_MIN, a, d64, b, d64, r, d64); }),
	     "Operation not valid for decimal floating point number.");

  kiv_byte c[4];
  EXPECT_EQ (error_of ([&] ()
	       { target_float_from_longest (c, d32, 2147483648LL); }),
	     "Conversion of large integer to a decimal floating type is not "
	     "supported.");
  target_float_from_longest (c, d32, -2147483648LL);
  EXPECT_EQ (target_float_to_string (c, d32), "-2.147484E+9");

  kiv_byte z[8];
  target_float_from_longest (z, d64, 0);
  target_float_binop (BINOP_DIV, a, d64, z, d64, r, d64);
  EXPECT_EQ (target_float_to_string (r, d64), "Infinity");
  EXPECT_NE (error_of ([&] ()
	       { target_float_binop (BINOP_DIV, z, d64, z, d64, r, d64); }),
	     "");
}

TEST_F (TargetFloatTest, PrintFormatsOfFloats)
{
  struct value *v = value_from_host_double (bt ()->builtin_double, 1.0);
  EXPECT_EQ (print_to_string (v), "1");
  EXPECT_EQ (print_to_string (v, 'x'), "0x3ff0000000000000");
  EXPECT_EQ (print_to_string (v, 'f'), "1");
  struct value *f = value_from_host_double (bt ()->builtin_float, 0.5);
  EXPECT_EQ (print_to_string (f, 't'), "111111000000000000000000000000");
}

} /* namespace */
