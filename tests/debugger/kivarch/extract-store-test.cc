/* Integers to and from target-format bytes.  */

#include <gtest/gtest.h>

#include <vector>

#include "debugger/kivarch/extract-store-integer.h"
#include "tests/support/session-test.h"

namespace
{

using bytes = std::vector<kiv_byte>;

TEST (ExtractInteger, SignAndByteOrder)
{
  const bytes b = { 0xff, 0xfe };
  struct
  {
    mirt_endian order;
    LONGEST as_signed;
    ULONGEST as_unsigned;
  } cases[] = {
    { MIRT_ENDIAN_BIG, -2, 65534 },
    { MIRT_ENDIAN_LITTLE, -257, 65279 },
    /* Anything but big-endian reads as little-endian.  */
    { MIRT_ENDIAN_UNKNOWN, -257, 65279 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.order);
      EXPECT_EQ (extract_signed_integer (b.data (), 2, c.order), c.as_signed);
      EXPECT_EQ (extract_unsigned_integer (b.data (), 2, c.order),
		 c.as_unsigned);
    }
}

TEST (ExtractInteger, FullWidthAndLimits)
{
  const bytes b = { 0x80, 0, 0, 0, 0, 0, 0, 1 };
  EXPECT_EQ (extract_unsigned_integer (b.data (), 8, MIRT_ENDIAN_BIG),
	     0x8000000000000001ULL);
  EXPECT_EQ (extract_signed_integer (b.data (), 8, MIRT_ENDIAN_LITTLE),
	     (LONGEST) 0x0100000000000080LL);
  EXPECT_EQ (extract_unsigned_integer (b.data (), 0, MIRT_ENDIAN_BIG), 0u);

  const bytes nine (9, 0);
  EXPECT_EQ (error_of ([&] {
	       extract_unsigned_integer (nine.data (), 9, MIRT_ENDIAN_BIG);
	     }),
	     "That operation is not available on integers of more than 8 "
	     "bytes.");
  EXPECT_EQ (error_of ([&] {
	       extract_signed_integer (nine.data (), 9, MIRT_ENDIAN_LITTLE);
	     }),
	     "That operation is not available on integers of more than 8 "
	     "bytes.");
}

TEST (StoreInteger, ExtendsAndTruncates)
{
  bytes twelve (12, 0);
  store_signed_integer (twelve.data (), 12, MIRT_ENDIAN_LITTLE, -1);
  EXPECT_EQ (twelve, bytes (12, 0xff));

  store_unsigned_integer (twelve.data (), 12, MIRT_ENDIAN_BIG, 0x0102);
  bytes expected (12, 0);
  expected[10] = 1;
  expected[11] = 2;
  EXPECT_EQ (twelve, expected);

  kiv_byte one = 0;
  store_unsigned_integer (&one, 1, MIRT_ENDIAN_BIG, 0x0102);
  EXPECT_EQ (one, 0x02);

  bytes four (4, 0);
  store_signed_integer (four.data (), 4, MIRT_ENDIAN_BIG, -2);
  EXPECT_EQ (four, (bytes { 0xff, 0xff, 0xff, 0xfe }));
  EXPECT_EQ (extract_signed_integer (four.data (), 4, MIRT_ENDIAN_BIG), -2);
}

TEST (CopyIntegerToSize, ExtensionByte)
{
  struct
  {
    bytes src;
    int dest_size;
    bool is_signed;
    mirt_endian order;
    bytes expected;
  } cases[] = {
    /* Little-endian 80 00 is 128: its sign is in the last byte.  */
    { { 0x80, 0x00 }, 4, true, MIRT_ENDIAN_LITTLE, { 0x80, 0, 0, 0 } },
    { { 0x80, 0x00 }, 4, false, MIRT_ENDIAN_LITTLE, { 0x80, 0, 0, 0 } },
    { { 0x00, 0x80 }, 4, true, MIRT_ENDIAN_LITTLE,
      { 0, 0x80, 0xff, 0xff } },
    { { 0x80, 0x00 }, 4, true, MIRT_ENDIAN_BIG, { 0xff, 0xff, 0x80, 0 } },
    { { 1, 2, 3, 4 }, 2, true, MIRT_ENDIAN_BIG, { 3, 4 } },
    { { 1, 2, 3, 4 }, 2, true, MIRT_ENDIAN_LITTLE, { 1, 2 } },
    { { 1, 2 }, 2, true, MIRT_ENDIAN_BIG, { 1, 2 } },
  };
  for (const auto &c : cases)
    {
      bytes dest (c.dest_size, 0x55);
      copy_integer_to_size (dest.data (), c.dest_size, c.src.data (),
			    c.src.size (), c.is_signed, c.order);
      EXPECT_EQ (dest, c.expected);
    }
}

} /* namespace */
