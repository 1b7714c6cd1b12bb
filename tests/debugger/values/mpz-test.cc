/* Byte import and export of big integers, rounding of rationals and
   fixed-point reading and writing.  */

#include <gtest/gtest.h>

#include "debugger/values/kiv-mpz.h"
#include "tests/support/session-test.h"

namespace {

kiv_mpz
read_bytes (std::vector<kiv_byte> bytes, enum mirt_endian order, bool uns)
{
  kiv_mpz v;
  v.read (kiv::array_view<const kiv_byte> (bytes.data (), bytes.size ()),
	  order, uns);
  return v;
}

TEST (MpzTest, ReadSignedAndUnsigned)
{
  EXPECT_EQ (read_bytes ({0xff}, MIRT_ENDIAN_LITTLE, true).str (), "255");
  EXPECT_EQ (read_bytes ({0xff}, MIRT_ENDIAN_LITTLE, false).str (), "-1");
  EXPECT_EQ (read_bytes ({0x80, 0x00}, MIRT_ENDIAN_BIG, false).str (),
	     "-32768");
  EXPECT_EQ (read_bytes ({0x80, 0x00}, MIRT_ENDIAN_LITTLE, false).str (),
	     "128");
  /* Wider than any host integer.  */
  std::vector<kiv_byte> wide (16, 0xff);
  EXPECT_EQ (read_bytes (wide, MIRT_ENDIAN_LITTLE, true).str (),
	     "340282366920938463463374607431768211455");
  EXPECT_EQ (read_bytes (wide, MIRT_ENDIAN_LITTLE, false).str (), "-1");
}

TEST (MpzTest, CheckedExportRangeErrors)
{
  kiv_byte buf[2] = { 0x55, 0x55 };
  kiv_mpz v (256);
  EXPECT_EQ (error_of ([&] ()
	       { v.write (kiv::array_view<kiv_byte> (buf, 1),
			  MIRT_ENDIAN_LITTLE, true); }),
	     "Cannot export value 256 as 8-bits unsigned integer "
	     "(must be between 0 and 255)");
  kiv_mpz m (-129);
  EXPECT_EQ (error_of ([&] ()
	       { m.write (kiv::array_view<kiv_byte> (buf, 1),
			  MIRT_ENDIAN_LITTLE, false); }),
	     "Cannot export value -129 as 8-bits signed integer "
	     "(must be between -128 and 127)");
  /* A failed export leaves the buffer alone.  */
  EXPECT_EQ (buf[0], 0x55);
}

TEST (MpzTest, TruncatingExport)
{
  kiv_byte buf[2] = { 0x55, 0x55 };
  kiv_mpz (256).truncate (kiv::array_view<kiv_byte> (buf, 1),
			  MIRT_ENDIAN_LITTLE, true);
  EXPECT_EQ (buf[0], 0x00);
  EXPECT_EQ (buf[1], 0x55);
  kiv_mpz (-1).truncate (kiv::array_view<kiv_byte> (buf, 2),
			 MIRT_ENDIAN_BIG, false);
  EXPECT_EQ (buf[0], 0xff);
  EXPECT_EQ (buf[1], 0xff);
  /* A big negative number cut to one byte keeps its low bits.  */
  kiv_mpz big = -kiv_mpz::pow (2, 70);
  big -= 1ul;
  big.truncate (kiv::array_view<kiv_byte> (buf, 1), MIRT_ENDIAN_LITTLE,
		false);
  EXPECT_EQ (buf[0], 0xff);
  /* Zero into an empty buffer is fine.  */
  kiv_mpz ().write (kiv::array_view<kiv_byte> (buf, (size_t) 0),
		    MIRT_ENDIAN_LITTLE, true);
}

TEST (MpzTest, DivisionShiftAndRounding)
{
  EXPECT_EQ ((kiv_mpz (-7) >> 1).str (), "-4");
  EXPECT_EQ ((kiv_mpz (-7) / kiv_mpz (2)).str (), "-3");
  EXPECT_EQ ((kiv_mpz (-7) % kiv_mpz (2)).str (), "-1");

  struct { long n, d; const char *rounded; } cases[] = {
    { 5, 2, "3" }, { -5, 2, "-3" }, { 7, 3, "2" }, { -7, 3, "-2" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (kiv_mpq (c.n, c.d).get_rounded ().str (), c.rounded)
      << c.n << "/" << c.d;
}

TEST (MpzTest, FixedPoint)
{
  kiv_mpq factor (1, 16);
  kiv_byte byte = 0x28;
  kiv_mpq v;
  v.read_fixed_point (kiv::array_view<const kiv_byte> (&byte, 1),
		      MIRT_ENDIAN_LITTLE, true, factor);
  EXPECT_EQ (v.str (), "5/2");

  kiv_byte out = 0;
  kiv_mpq (83, 32).write_fixed_point (kiv::array_view<kiv_byte> (&out, 1),
				      MIRT_ENDIAN_LITTLE, true, factor);
  EXPECT_EQ (out, 42);
}

TEST (MpzTest, HostIntegerConversions)
{
  EXPECT_EQ (kiv_mpz ((int8_t) -1).str (), "-1");
  EXPECT_EQ (kiv_mpz ((uint64_t) -1).str (), "18446744073709551615");
  EXPECT_EQ (kiv_mpz (-5).as_integer<LONGEST> (), -5);
  EXPECT_NE (error_of ([] () { kiv_mpz (-5).as_integer<ULONGEST> (); }), "");
}

} /* namespace */
