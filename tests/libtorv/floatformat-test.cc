// Tests of the floating-point format records: conversions to and from the
// host's double, special values, denormals and validity tests.

#include "libtorv/floatformat.h"
#include "tests/libtorv/all-floatformats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

typedef std::vector<unsigned char> bytes;

double
to_double (const floatformat &fmt, const bytes &b)
{
  double d = -12345.0;
  floatformat_to_double (&fmt, b.data (), &d);
  return d;
}

bytes
from_double (const floatformat &fmt, double d)
{
  /* Guard bytes after the value must stay untouched.  */
  bytes b (fmt.totalsize / 8 + 4, 0xa5);
  floatformat_from_double (&fmt, &d, b.data ());
  for (size_t i = fmt.totalsize / 8; i < b.size (); i++)
    EXPECT_EQ (b[i], 0xa5) << fmt.fmt_name;
  b.resize (fmt.totalsize / 8);
  return b;
}

TEST (Floatformat, DecodesKnownEncodings)
{
  const double inf = std::numeric_limits<double>::infinity ();
  struct
  {
    const floatformat &fmt;
    bytes encoding;
    double expected;
  } cases[] = {
    { floatformat_ieee_single_big, { 0x3f, 0x80, 0, 0 }, 1.0 },
    { floatformat_ieee_single_little, { 0, 0, 0x80, 0x3f }, 1.0 },
    { floatformat_ieee_single_big, { 0xff, 0x80, 0, 0 }, -inf },
    { floatformat_ieee_single_big, { 0, 0, 0, 1 }, std::ldexp (1.0, -149) },
    { floatformat_ieee_single_big, { 0x80, 0x40, 0, 0 },
      -std::ldexp (1.0, -127) },
    { floatformat_ieee_double_little, { 0, 0, 0, 0, 0, 0, 0xf8, 0x3f }, 1.5 },
    { floatformat_ieee_double_big, { 0, 0, 0, 0, 0, 0, 0, 1 },
      std::ldexp (1.0, -1074) },
    { floatformat_ieee_double_littlebyte_bigword,
      { 0x3f, 0xf8, 0, 0, 0, 0, 0, 0 }, 1.5 },
    { floatformat_ieee_half_big, { 0x3c, 0x00 }, 1.0 },
    { floatformat_ieee_half_little, { 0x00, 0xc0 }, -2.0 },
    { floatformat_bfloat16_big, { 0x3f, 0x80 }, 1.0 },
    { floatformat_i387_ext, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f }, 1.0 },
    { floatformat_i387_ext, { 0, 0, 0, 0, 0, 0, 0, 0xc0, 0x00, 0x40 }, 3.0 },
    /* An x87 infinity stores its integer bit: still no NaN.  */
    { floatformat_i387_ext, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0xff }, -inf },
    { floatformat_m68881_ext,
      { 0x3f, 0xff, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0 }, 1.0 },
    { floatformat_arm_ext_big,
      { 0, 0, 0x3f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0 }, 1.0 },
    { floatformat_ieee_quad_big,
      { 0x3f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 1.5 },
    /* Without special exponents an all-zero pattern is zero.  */
    { floatformat_vax_f, { 0, 0, 0, 0 }, 0.0 },
  };
  for (auto &c : cases)
    EXPECT_EQ (to_double (c.fmt, c.encoding), c.expected) << c.fmt.fmt_name;

  struct
  {
    const floatformat &fmt;
    bytes encoding;
  } nans[] = {
    { floatformat_ieee_single_big, { 0x7f, 0xc0, 0, 0 } },
    { floatformat_ieee_single_big, { 0x7f, 0x80, 0, 1 } },
    { floatformat_ieee_double_little, { 1, 0, 0, 0, 0, 0, 0xf0, 0x7f } },
    { floatformat_i387_ext, { 0, 0, 0, 0, 0, 0, 0, 0xc0, 0xff, 0x7f } },
    { floatformat_i387_ext, { 1, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f } },
  };
  for (auto &c : nans)
    EXPECT_TRUE (std::isnan (to_double (c.fmt, c.encoding)))
      << c.fmt.fmt_name;
}

TEST (Floatformat, EncodesKnownValues)
{
  EXPECT_EQ (from_double (floatformat_ieee_single_little, 1.0),
	     (bytes { 0, 0, 0x80, 0x3f }));
  /* A negative zero gets no sign bit.  */
  EXPECT_EQ (from_double (floatformat_ieee_single_little, -0.0),
	     (bytes { 0, 0, 0, 0 }));
  EXPECT_EQ (from_double (floatformat_ieee_single_big, -INFINITY),
	     (bytes { 0xff, 0x80, 0, 0 }));
  EXPECT_EQ (from_double (floatformat_ieee_single_big, NAN),
	     (bytes { 0x7f, 0x80, 0, 1 }));
  EXPECT_EQ (from_double (floatformat_ieee_single_big, 1e300),
	     (bytes { 0x7f, 0x80, 0, 0 }));
  EXPECT_EQ (from_double (floatformat_i387_ext, 1.0),
	     (bytes { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f }));
  EXPECT_EQ (from_double (floatformat_i387_ext, INFINITY),
	     (bytes { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f }));
  EXPECT_EQ (from_double (floatformat_ieee_half_big, 1.0),
	     (bytes { 0x3c, 0x00 }));
  EXPECT_EQ (from_double (floatformat_bfloat16_little, -2.0),
	     (bytes { 0x00, 0xc0 }));
  /* Bits beyond the mantissa are dropped, not rounded.  */
  EXPECT_EQ (from_double (floatformat_bfloat16_big, 1.0 + 255.0 / 512),
	     (bytes { 0x3f, 0xbf }));
  /* Denormals of the narrow formats.  */
  EXPECT_EQ (from_double (floatformat_ieee_single_big,
			  std::ldexp (1.0, -149)),
	     (bytes { 0, 0, 0, 1 }));
  EXPECT_EQ (from_double (floatformat_ieee_single_big,
			  0.75 * std::ldexp (1.0, -126)),
	     (bytes { 0x00, 0x60, 0, 0 }));
  EXPECT_EQ (from_double (floatformat_ieee_half_big, std::ldexp (1.0, -24)),
	     (bytes { 0, 1 }));
}

TEST (Floatformat, EveryFormatRoundTripsSmallValues)
{
  for (const floatformat *fmt : all_floatformats)
    {
      SCOPED_TRACE (fmt->fmt_name);
      EXPECT_EQ (std::string (fmt->fmt_name).rfind ("floatformat_", 0), 0u);
      for (double d : { 1.0, -2.5, 3.0, 0.375, -96.0, 0.0 })
	EXPECT_EQ (to_double (*fmt, from_double (*fmt, d)), d) << d;
      bytes nan = from_double (*fmt, NAN);
      bytes inf = from_double (*fmt, INFINITY);
      if (fmt->exp_special != 0)
	{
	  EXPECT_TRUE (std::isnan (to_double (*fmt, nan)));
	  EXPECT_EQ (to_double (*fmt, inf), INFINITY);
	  EXPECT_NE (floatformat_is_valid (fmt, inf.data ()), 0);
	}
      EXPECT_NE (floatformat_is_valid (fmt, from_double (*fmt, 1.0).data ()),
		 0);
    }
  EXPECT_STREQ (floatformat_m88110_harris_ext.fmt_name,
		"floatformat_m88110_ext_harris");
}

/* The host's float and x87 long double are independent references.  */
TEST (Floatformat, AgreesWithHostFloatAndLongDouble)
{
  std::mt19937_64 rng (3);
  for (int i = 0; i < 20000; i++)
    {
      uint32_t bits = (uint32_t) rng ();
      float f;
      std::memcpy (&f, &bits, 4);
      bytes b (4);
      std::memcpy (b.data (), &bits, 4);
      double d = to_double (floatformat_ieee_single_little, b);
      if (std::isnan (f))
	{
	  ASSERT_TRUE (std::isnan (d));
	  continue;
	}
      ASSERT_EQ (d, (double) f) << std::hex << bits;
      if (f != 0.0f)
	{
	  ASSERT_EQ (from_double (floatformat_ieee_single_little, d), b)
	    << std::hex << bits;
	}
    }

  for (int i = 0; i < 20000; i++)
    {
      uint64_t bits = rng ();
      double d;
      std::memcpy (&d, &bits, 8);
      if (std::isnan (d) || d == 0.0)
	continue;
      bytes b (8);
      std::memcpy (b.data (), &bits, 8);
      ASSERT_EQ (from_double (floatformat_ieee_double_little, d), b);
      ASSERT_EQ (to_double (floatformat_ieee_double_little, b), d);

#if defined(__x86_64__) || defined(__i386__)
      long double ld = d;
      bytes x87 (10);
      std::memcpy (x87.data (), &ld, 10);
      ASSERT_EQ (from_double (floatformat_i387_ext, d), x87) << d;
      ASSERT_EQ (to_double (floatformat_i387_ext, x87), d) << d;
#endif
    }

#if defined(__x86_64__) || defined(__i386__)
  /* Random x87 values with more precision than a double: rounded as the
     host rounds them.  */
  for (int i = 0; i < 20000; i++)
    {
      uint64_t mantissa = rng () | (1ull << 63);
      uint16_t exponent = (uint16_t) (16383 - 900 + rng () % 1800);
      bytes x87 (10);
      std::memcpy (x87.data (), &mantissa, 8);
      std::memcpy (x87.data () + 8, &exponent, 2);
      long double ld;
      std::memcpy (&ld, x87.data (), 10);
      ASSERT_EQ (to_double (floatformat_i387_ext, x87), (double) ld);
    }
#endif
}

TEST (Floatformat, X87Validity)
{
  struct { uint16_t exponent; uint64_t mantissa; bool valid; } cases[] = {
    { 1, 0x0000000000000001ull, false },	/* unnormal */
    { 1, 0x8000000000000000ull, true },
    { 0, 0x0000000000000001ull, true },		/* denormal */
    { 0, 0, true },
    { 0, 0x8000000000000000ull, false },	/* pseudo-denormal */
    { 0x7fff, 0x0000000000000000ull, false },	/* pseudo-infinity */
    { 0x7fff, 0x8000000000000000ull, true },
  };
  for (auto c : cases)
    {
      bytes b (10);
      std::memcpy (b.data (), &c.mantissa, 8);
      std::memcpy (b.data () + 8, &c.exponent, 2);
      EXPECT_EQ (floatformat_is_valid (&floatformat_i387_ext, b.data ()) != 0,
		 c.valid) << c.exponent << " " << c.mantissa;
    }
}

/* A double-double of two host doubles in the record's byte order.  */
bytes
double_double (const floatformat &fmt, double high, double low)
{
  bytes b (16);
  std::memcpy (b.data (), &high, 8);
  std::memcpy (b.data () + 8, &low, 8);
  if (fmt.byteorder == floatformat_big)
    {
      std::reverse (b.begin (), b.begin () + 8);
      std::reverse (b.begin () + 8, b.end ());
    }
  return b;
}

TEST (Floatformat, DoubleDoubleValidity)
{
  const double ulp1 = std::ldexp (1.0, -52);
  const double tiny = std::ldexp (1.0, -1012);	/* exponent field 11 */
  struct { double high, low; bool valid; } cases[] = {
    { 1.0, 0.0, true },
    { 1.0, std::ldexp (1.0, -54), true },
    { 1.0, -std::ldexp (1.0, -54), true },
    /* Exactly half an ulp: only below an even high half.  */
    { 1.0, std::ldexp (1.0, -53), true },
    { 1.0 + ulp1, std::ldexp (1.0, -53), false },
    { 1.0, std::ldexp (1.5, -53), false },
    { 1.0, std::ldexp (1.0, -52), false },
    { NAN, 12345.0, true },
    { INFINITY, 0.0, true },
    { INFINITY, -0.0, true },
    { INFINITY, 1.0, false },
    { 0.0, 0.0, true },
    { 0.0, std::ldexp (1.0, -1074), false },
    { std::ldexp (1.0, -1030), 0.0, true },		/* denormal high */
    { std::ldexp (1.0, -1030), std::ldexp (1.0, -1074), false },
    /* Tiny high halves leave only denormal low halves; their size is
       set by the first mantissa bit.  */
    { tiny, std::ldexp (1.0, -1070), true },
    { tiny, std::ldexp (1.0, -1065), true },		/* just half an ulp */
    { tiny + std::ldexp (tiny, -52), std::ldexp (1.0, -1065), false },
    { tiny, std::ldexp (1.0, -1065) + std::ldexp (1.0, -1074), false },
    { tiny, std::ldexp (1.0, -1060), false },
  };
  for (const floatformat *fmt : { &floatformat_ibm_long_double_big,
				  &floatformat_ibm_long_double_little })
    for (auto c : cases)
      EXPECT_EQ (floatformat_is_valid (fmt, double_double (*fmt, c.high,
							   c.low).data ())
		 != 0, c.valid)
	<< fmt->fmt_name << " " << c.high << " " << c.low;

  /* Conversion reads the high half, first in memory in both orders, and
     writes a zero low half.  */
  for (const floatformat *fmt : { &floatformat_ibm_long_double_big,
				  &floatformat_ibm_long_double_little })
    {
      EXPECT_EQ (to_double (*fmt, double_double (*fmt, 1.0,
						 std::ldexp (1.0, -60))),
		 1.0);
      EXPECT_EQ (from_double (*fmt, -2.5), double_double (*fmt, -2.5, 0.0));
    }
}

} // namespace
