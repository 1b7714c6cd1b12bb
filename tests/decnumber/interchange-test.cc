// The decimal32, decimal64 and decimal128 interchange formats: encoding,
// decoding, text and canonical forms, and a cross-check against the
// values the compiler's own decimal types compute.

#include "decnumber/decimal128.h"
#include "decnumber/decimal32.h"
#include "decnumber/decimal64.h"
#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using dectest::kind_context;

std::string
hex64 (const decimal64 &d)
{
  char buf[20];
  snprintf (buf, sizeof buf, "%08x%08x", d.words[1], d.words[0]);
  return buf;
}

decimal64
make64 (uint32_t hi, uint32_t lo)
{
  decimal64 d;
  d.words[1] = hi;
  d.words[0] = lo;
  return d;
}

TEST (DecInterchange, Decimal64Encodings)
{
  struct row
  {
    const char *input;
    const char *bits;
    const char *sci;
    const char *eng;
    const char *flags;
  } rows[] = {
    { "0", "2238000000000000", "0", "0", "" },
    { "-0", "a238000000000000", "-0", "-0", "" },
    { "1.10", "2230000000000090", "1.10", "1.10", "" },
    { "-7.50", "a2300000000003d0", "-7.50", "-7.50", "" },
    { "1E+384", "47fc000000000000", "1.000000000000000E+384",
      "1.000000000000000E+384", "Clamped" },
    { "9.999999999999999E+384", "77fcff3fcff3fcff",
      "9.999999999999999E+384", "9.999999999999999E+384", "" },
    { "1E+385", "7800000000000000", "Infinity", "Infinity",
      "Inexact Overflow Rounded" },
    { "-Inf", "f800000000000000", "-Infinity", "-Infinity", "" },
    { "NaN", "7c00000000000000", "NaN", "NaN", "" },
    { "-sNaN123", "fe000000000000a3", "-sNaN123", "-sNaN123", "" },
    { "NaN999999999999999", "7c00ff3fcff3fcff", "NaN999999999999999",
      "NaN999999999999999", "" },
    { "0E+400", "43fc000000000000", "0E+369", "0E+369", "Clamped" },
    { "0E-400", "0000000000000000", "0E-398", "0.00E-396", "Clamped" },
    { "1E-398", "0000000000000001", "1E-398", "10E-399", "Subnormal" },
    { "1E-399", "0000000000000000", "0E-398", "0.00E-396",
      "Inexact Clamped Rounded Subnormal Underflow" },
    { "12345678901234567890", "264934b9c1e28e57", "1.234567890123457E+19",
      "12.34567890123457E+18", "Inexact Rounded" },
    { "0.000001", "2220000000000001", "0.000001", "0.000001", "" },
    { "1E-7", "221c000000000001", "1E-7", "100E-9", "" },
    { "x", "7c00000000000000", "NaN", "NaN", "ConversionSyntax" },
  };
  for (const row &r : rows)
    {
      decContext ctx = kind_context (DEC_KIND_DECIMAL64);
      decimal64 d;
      decimal64FromString (&d, r.input, &ctx);
      EXPECT_EQ (hex64 (d), r.bits) << r.input;
      EXPECT_EQ (dectest::flag_names (ctx.status), r.flags) << r.input;
      char buf[DECIMAL64_STRING + 2];
      EXPECT_STREQ (decimal64ToString (&d, buf), r.sci) << r.input;
      EXPECT_STREQ (decimal64ToEngString (&d, buf), r.eng) << r.input;
      EXPECT_EQ (decimal64IsCanonical (&d), 1u) << r.input;
    }
}

TEST (DecInterchange, FromNumberRoundsByContextMode)
{
  decContext ctx = kind_context (DEC_KIND_DECIMAL64);
  ctx.rounding = ROUND_DOWN;
  decimal64 d;
  decimal64FromNumber (&d, dectest::num ("1E+385"), &ctx);
  char buf[DECIMAL64_STRING];
  EXPECT_STREQ (decimal64ToString (&d, buf), "9.999999999999999E+384");
  EXPECT_EQ (dectest::flag_names (ctx.status), "Inexact Overflow Rounded");

  // Encoding reports through the caller's traps.
  decContext traps = kind_context (DEC_KIND_DECIMAL64);
  traps.traps = 0;
  decimal64FromNumber (&d, dectest::num ("1E+384"), &traps);
  EXPECT_EQ (traps.status, STATUS_CLAMPED);
  dectest::num back;
  decimal64ToNumber (&d, back);
  EXPECT_EQ (back.get ()->digits, 16);
  EXPECT_EQ (back.get ()->exponent, 369);
}

TEST (DecInterchange, Decimal32Specials)
{
  struct row
  {
    const char *input;
    const char *sci;
    const char *flags;
  } rows[] = {
    { "0E+200", "0E+90", "Clamped" },
    { "0E-200", "0E-101", "Clamped" },
    { "NaN123456", "NaN123456", "" },
    { "-1.234567E-1", "-0.1234567", "" },
    { "-1.234567E-7", "-1.234567E-7", "" },
    { "9.999999E+96", "9.999999E+96", "" },
  };
  for (const row &r : rows)
    {
      decContext ctx = kind_context (DEC_KIND_DECIMAL32);
      decimal32 d;
      decimal32FromString (&d, r.input, &ctx);
      char buf[DECIMAL32_STRING];
      EXPECT_STREQ (decimal32ToString (&d, buf), r.sci) << r.input;
      EXPECT_EQ (dectest::flag_names (ctx.status), r.flags) << r.input;
    }

  // Payloads: six digits fit, seven are dropped, and a signaling NaN that
  // needs rounding comes out quiet with Invalid operation.
  decContext wide = dectest::context (20);
  struct nan_row
  {
    const char *input;
    const char *sci;
    const char *flags;
  } nans[] = {
    { "NaN1234567", "NaN", "" },
    { "NaN123456", "NaN123456", "" },
    { "sNaN12345678", "NaN", "InvalidOperation" },
    { "sNaN123456", "sNaN123456", "" },
  };
  for (const nan_row &r : nans)
    {
      dectest::num n;
      decNumberFromString (n, r.input, &wide);
      decContext ctx = kind_context (DEC_KIND_DECIMAL32);
      decimal32 d;
      decimal32FromNumber (&d, n, &ctx);
      char buf[DECIMAL32_STRING];
      EXPECT_STREQ (decimal32ToString (&d, buf), r.sci) << r.input;
      EXPECT_EQ (dectest::flag_names (ctx.status), r.flags) << r.input;
    }

  // The longest scientific text fits the advertised room.
  decContext ctx = kind_context (DEC_KIND_DECIMAL32);
  decimal32 d;
  decimal32FromString (&d, "-1.234567E-6", &ctx);
  char buf[DECIMAL32_STRING];
  decimal32ToString (&d, buf);
  EXPECT_STREQ (buf, "-0.000001234567");
  EXPECT_EQ (strlen (buf), 15u);
}

TEST (DecInterchange, NonCanonicalEncodings)
{
  char buf[DECIMAL128_STRING];
  // A NaN with exponent-continuation bits besides the signaling bit.
  decimal64 nan = make64 (0x7C000000 | 0x00100000, 0);
  EXPECT_STREQ (decimal64ToString (&nan, buf), "NaN");
  EXPECT_EQ (decimal64IsCanonical (&nan), 0u);
  decimal64 fixed;
  decimal64Canonical (&fixed, &nan);
  EXPECT_EQ (hex64 (fixed), "7c00000000000000");

  decimal128 q;
  q.words[3] = 0x7C000000 | 0x00004000;
  q.words[2] = q.words[1] = q.words[0] = 0;
  EXPECT_STREQ (decimal128ToString (&q, buf), "NaN");
  EXPECT_EQ (decimal128IsCanonical (&q), 0u);
  q.words[3] = 0x7E000000 | 0x00FFC000;
  EXPECT_STREQ (decimal128ToString (&q, buf), "sNaN");

  // An infinity with continuation bits.
  decimal64 inf = make64 (0x78000000, 5);
  EXPECT_STREQ (decimal64ToString (&inf, buf), "Infinity");
  EXPECT_EQ (decimal64IsCanonical (&inf), 0u);

  // The declet 0x3FF holds 999 but is not how 999 is written.
  decimal64 d = make64 (0x22380000, 0x3FF);
  EXPECT_STREQ (decimal64ToString (&d, buf), "999");
  EXPECT_EQ (decimal64IsCanonical (&d), 0u);
  decimal64Canonical (&fixed, &d);
  EXPECT_EQ (hex64 (fixed), "22380000000000ff");

  // A payload as long as the precision does not survive re-encoding.
  decContext wide = dectest::context (20);
  dectest::num seven;
  decNumberFromString (seven, "NaN1234567", &wide);
  decContext ctx = kind_context (DEC_KIND_DECIMAL32);
  decimal32 tmp;
  decimal32FromNumber (&tmp, seven, &ctx);
  EXPECT_EQ (tmp.words[0], 0x7C000000u);
}

TEST (DecInterchange, EveryDeclet)
{
  // Every declet decodes, and each value re-encodes to the canonical one.
  for (uint32_t declet = 0; declet < 1024; declet++)
    {
      decimal64 d = make64 (0x22380000, declet);
      dectest::num n;
      decimal64ToNumber (&d, n);
      uint32_t v = n.get ()->units[0];
      ASSERT_LT (v, 1000u);
      decimal64 again;
      decContext ctx = kind_context (DEC_KIND_DECIMAL64);
      decimal64FromNumber (&again, n, &ctx);
      decimal64 twice;
      decimal64FromNumber (&twice, n, &ctx);
      dectest::num m;
      decimal64ToNumber (&again, m);
      EXPECT_EQ (m.get ()->units[0], v) << declet;
      bool canonical = again.words[0] == declet;
      EXPECT_EQ (decimal64IsCanonical (&d), canonical ? 1u : 0u) << declet;
    }
}

#ifdef DFP_VALUES_PROGRAM

TEST (DecInterchange, TextFromDecletsMatchesDecodedNumber)
{
  // Any bit pattern, canonical or not, prints as its decoded number does.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] () {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return (uint32_t) state;
  };
  for (int i = 0; i < 20000; i++)
    {
      uint32_t w[4] = { next (), next (), next (), next () };
      // Favour the combination fields of specials and large digits.
      if (i % 4 == 0)
	w[i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 3] |= 0x78000000;
      char direct[DECIMAL128_STRING], via[DECIMAL128_STRING + 20];
      dectest::num n;

      decimal32 d32;
      d32.words[0] = w[0];
      decimal32ToString (&d32, direct);
      decimal32ToNumber (&d32, n);
      ASSERT_STREQ (direct, decNumberToString (n, via)) << std::hex << w[0];
      ASSERT_LT (strlen (direct), (size_t) DECIMAL32_STRING);

      decimal64 d64 = make64 (w[1], w[0]);
      decimal64ToString (&d64, direct);
      decimal64ToNumber (&d64, n);
      ASSERT_STREQ (direct, decNumberToString (n, via)) << hex64 (d64);
      ASSERT_LT (strlen (direct), (size_t) DECIMAL64_STRING);

      decimal128 d128;
      memcpy (d128.words, w, sizeof w);
      decimal128ToString (&d128, direct);
      decimal128ToNumber (&d128, n);
      ASSERT_STREQ (direct, decNumberToString (n, via)) << std::hex << w[3];
      ASSERT_LT (strlen (direct), (size_t) DECIMAL128_STRING);
    }
}

// ---- Cross-check with the compiler's _Decimal types ----------------------

// One value of the compiler's encoding (binary integer significand), as
// sign, coefficient digits and exponent, or a special.
struct bid_value
{
  bool negative = false;
  std::string kind;	// "finite", "inf", "nan", "snan"
  std::string coefficient;
  int exponent = 0;
};

unsigned __int128
read_le (const std::string &hex)
{
  unsigned __int128 v = 0;
  for (size_t i = hex.size (); i >= 2; i -= 2)
    v = (v << 8) | std::stoul (hex.substr (i - 2, 2), nullptr, 16);
  return v;
}

std::string
u128_text (unsigned __int128 v)
{
  if (v == 0)
    return "0";
  std::string s;
  while (v != 0)
    {
      s.insert (s.begin (), (char) ('0' + (int) (v % 10)));
      v /= 10;
    }
  return s;
}

// Decodes the binary-integer-significand encoding independently of the
// library.
bid_value
decode_bid (int width, const std::string &hex)
{
  unsigned __int128 v = read_le (hex);
  int ebits = width == 32 ? 8 : width == 64 ? 10 : 14;
  int bias = width == 32 ? 101 : width == 64 ? 398 : 6176;
  int digits = width == 32 ? 7 : width == 64 ? 16 : 34;
  int cbits = width - 1 - ebits;	// coefficient bits in the short form
  bid_value out;
  out.negative = (v >> (width - 1)) & 1;
  unsigned top2 = (unsigned) (v >> (width - 3)) & 3;
  unsigned __int128 coef;
  int biased;
  if (top2 == 3)
    {
      unsigned top5 = (unsigned) (v >> (width - 6)) & 31;
      if (top5 == 30)
	{
	  out.kind = "inf";
	  return out;
	}
      if (top5 == 31)
	{
	  out.kind = ((v >> (width - 7)) & 1) ? "snan" : "nan";
	  return out;
	}
      biased = (int) ((v >> (cbits - 2)) & ((1u << ebits) - 1));
      unsigned __int128 mask = ((unsigned __int128) 1 << (cbits - 2)) - 1;
      coef = (v & mask) | ((unsigned __int128) 4 << (cbits - 2));
    }
  else
    {
      biased = (int) ((v >> cbits) & ((1u << ebits) - 1));
      coef = v & (((unsigned __int128) 1 << cbits) - 1);
    }
  unsigned __int128 limit = 1;
  for (int i = 0; i < digits; i++)
    limit *= 10;
  if (coef >= limit)
    coef = 0;
  out.kind = "finite";
  out.coefficient = u128_text (coef);
  out.exponent = biased - bias;
  return out;
}

// The same value as a decNumber.
void
to_number (const bid_value &b, decNumber *dn)
{
  std::string t = b.negative ? "-" : "";
  if (b.kind == "inf")
    t += "Inf";
  else if (b.kind == "nan")
    t += "NaN";
  else if (b.kind == "snan")
    t += "sNaN";
  else
    t += b.coefficient + "E" + std::to_string (b.exponent);
  decContext exact = dectest::context (40, ROUND_HALF_EVEN, 999999, -999999);
  decNumberFromString (dn, t.c_str (), &exact);
}

// Library hooks for one width.
struct width_ops
{
  int32_t kind;
  void (*from_number) (uint32_t *, const decNumber *, decContext *);
  void (*to_number) (const uint32_t *, decNumber *);
  void (*to_string) (const uint32_t *, char *);
  void (*from_string) (uint32_t *, const char *, decContext *);
};

template <typename T>
width_ops
ops_for (int32_t kind, T *(*fn) (T *, const decNumber *, decContext *),
	 decNumber *(*tn) (const T *, decNumber *),
	 char *(*ts) (const T *, char *),
	 T *(*fs) (T *, const char *, decContext *))
{
  static decltype (fn) s_fn;
  static decltype (tn) s_tn;
  static decltype (ts) s_ts;
  static decltype (fs) s_fs;
  s_fn = fn, s_tn = tn, s_ts = ts, s_fs = fs;
  width_ops o;
  o.kind = kind;
  o.from_number = [] (uint32_t *w, const decNumber *dn, decContext *c) {
    s_fn (reinterpret_cast<T *> (w), dn, c);
  };
  o.to_number = [] (const uint32_t *w, decNumber *dn) {
    s_tn (reinterpret_cast<const T *> (w), dn);
  };
  o.to_string = [] (const uint32_t *w, char *t) {
    s_ts (reinterpret_cast<const T *> (w), t);
  };
  o.from_string = [] (uint32_t *w, const char *t, decContext *c) {
    s_fs (reinterpret_cast<T *> (w), t, c);
  };
  return o;
}

const width_ops &
ops (int width)
{
  static const std::map<int, width_ops> all
    = { { 32, ops_for<decimal32> (DEC_KIND_DECIMAL32, decimal32FromNumber,
				  decimal32ToNumber, decimal32ToString,
				  decimal32FromString) },
	{ 64, ops_for<decimal64> (DEC_KIND_DECIMAL64, decimal64FromNumber,
				  decimal64ToNumber, decimal64ToString,
				  decimal64FromString) },
	{ 128, ops_for<decimal128> (DEC_KIND_DECIMAL128, decimal128FromNumber,
				    decimal128ToNumber, decimal128ToString,
				    decimal128FromString) } };
  return all.at (width);
}

// Encodes B with the library, then checks that decoding and printing
// give back exactly the compiler's value.
std::string
check_round_trip (int width, const bid_value &b, const std::string &what)
{
  const width_ops &o = ops (width);
  dectest::num n;
  to_number (b, n);
  uint32_t words[4] = { 0, 0, 0, 0 };
  decContext ctx = kind_context (o.kind);
  o.from_number (words, n, &ctx);
  EXPECT_EQ (ctx.status & ~STATUS_SUBNORMAL, 0u)
    << what << " is representable";
  dectest::num back;
  o.to_number (words, back);
  char text[64];
  o.to_string (words, text);
  EXPECT_EQ (std::string (text), dectest::text (n)) << what;
  EXPECT_EQ (dectest::text (back), dectest::text (n)) << what;
  return text;
}

TEST (DecInterchange, AgreesWithCompilerDecimalTypes)
{
  FILE *f = popen (DFP_VALUES_PROGRAM, "r");
  ASSERT_NE (f, nullptr);
  char line[512];
  int literals = 0, operations = 0, integers = 0;
  while (fgets (line, sizeof line, f) != nullptr)
    {
      std::istringstream in (line);
      std::string what;
      int width;
      in >> what >> width;
      const width_ops &o = ops (width);
      if (what == "lit")
	{
	  // The library must parse the literal's text to the value the
	  // compiler made of it.
	  std::string source, hex;
	  in >> source >> hex;
	  bid_value b = decode_bid (width, hex);
	  uint32_t words[4] = { 0, 0, 0, 0 };
	  decContext ctx = kind_context (o.kind);
	  o.from_string (words, source.c_str (), &ctx);
	  char mine[64];
	  o.to_string (words, mine);
	  std::string theirs = check_round_trip (width, b, source);
	  EXPECT_EQ (std::string (mine), theirs)
	    << width << " literal " << source;
	  literals++;
	}
      else if (what == "op")
	{
	  std::string op, ha, hb, hr;
	  in >> op >> ha >> hb >> hr;
	  bid_value a = decode_bid (width, ha), b = decode_bid (width, hb);
	  bid_value want = decode_bid (width, hr);
	  dectest::num na, nb, r;
	  to_number (a, na);
	  to_number (b, nb);
	  decContext ctx = kind_context (o.kind);
	  if (op == "add")
	    decNumberAdd (r, na, nb, &ctx);
	  else if (op == "sub")
	    decNumberSubtract (r, na, nb, &ctx);
	  else if (op == "mul")
	    decNumberMultiply (r, na, nb, &ctx);
	  else
	    decNumberDivide (r, na, nb, &ctx);
	  uint32_t words[4] = { 0, 0, 0, 0 };
	  o.from_number (words, r, &ctx);
	  char mine[64];
	  o.to_string (words, mine);
	  std::string theirs = check_round_trip (width, want, hr);
	  // The compiler's NaNs carry no payload worth comparing.
	  if (want.kind == "nan")
	    EXPECT_STREQ (mine, want.negative ? "-NaN" : "NaN") << line;
	  else
	    EXPECT_EQ (std::string (mine), theirs) << line;
	  operations++;
	}
      else if (what == "int")
	{
	  long v;
	  std::string hex;
	  in >> v >> hex;
	  dectest::num n;
	  decNumberFromInt32 (n, (int32_t) v);
	  uint32_t words[4] = { 0, 0, 0, 0 };
	  decContext ctx = kind_context (o.kind);
	  o.from_number (words, n, &ctx);
	  char mine[64];
	  o.to_string (words, mine);
	  EXPECT_EQ (std::string (mine),
		     check_round_trip (width, decode_bid (width, hex), hex))
	    << line;
	  integers++;
	}
    }
  EXPECT_EQ (pclose (f), 0);
  // The program ran to the end for every width.
  EXPECT_GT (literals, 0);
  EXPECT_GT (operations, 0);
  EXPECT_GT (integers, 0);
}

#else

TEST (DecInterchange, AgreesWithCompilerDecimalTypes)
{
  GTEST_SKIP () << "the C compiler has no decimal floating-point types";
}

#endif

} // namespace
