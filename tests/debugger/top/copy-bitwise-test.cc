/* Copying bit fields at any bit offset.  */

#include <gtest/gtest.h>

#include <cstdint>

#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

TEST (Bits, CopyBitwise)
{
  /* 3 bits from bit 5 to bit 2, little-endian bit order.  */
  uint8_t source = 0xa0;	/* bits 5..7 = 1,0,1 */
  uint8_t dest = 0xff;
  copy_bitwise (&dest, 2, &source, 5, 3, 0);
  EXPECT_EQ (dest, 0xf7);	/* bits 2..4 = 1,0,1; the rest kept */

  /* The same bits counted from the most significant end.  */
  uint8_t bsource = 0x05;	/* bits 5..7 from the top = 1,0,1 */
  uint8_t bdest = 0x00;
  copy_bitwise (&bdest, 2, &bsource, 5, 3, 1);
  EXPECT_EQ (bdest, 0x28);

  /* Unaligned across bytes, then whole bytes.  */
  uint8_t src[4] = { 0x12, 0x34, 0x56, 0x78 };
  uint8_t dst[4] = { 0, 0, 0, 0 };
  copy_bitwise (dst, 4, src, 4, 20, 0);
  EXPECT_EQ (dst[0], 0x10);
  EXPECT_EQ (dst[1], 0x34);
  EXPECT_EQ (dst[2], 0x56);
  EXPECT_EQ (dst[3], 0x00);

  uint8_t same[2] = { 0xaa, 0xbb };
  copy_bitwise (same, 0, src, 0, 0, 0);
  EXPECT_EQ (same[0], 0xaa);
}

} /* anonymous namespace */
