/* Copying bit fields between buffers at any bit offset.  */

#include <cstring>

#include "debugger/top/utils.h"

void
copy_bitwise (uint8_t *dest, uint64_t dest_offset,
	      const uint8_t *source, uint64_t source_offset,
	      uint64_t nbits, int bits_big_endian)
{
  /* Bit POS of a buffer, counted from the least (or, big-endian, the
     most) significant bit of its first byte.  */
  auto shift_of = [bits_big_endian] (uint64_t pos)
    {
      return bits_big_endian ? 7 - pos % 8 : pos % 8;
    };

  uint64_t i = 0;
  while (i < nbits)
    {
      uint64_t d = dest_offset + i;
      uint64_t s = source_offset + i;

      if (d % 8 == 0 && s % 8 == 0 && nbits - i >= 8)
	{
	  /* Whole aligned bytes in the middle: one block copy.  */
	  size_t n = (nbits - i) / 8;
	  memcpy (dest + d / 8, source + s / 8, n);
	  i += n * 8;
	  continue;
	}

      unsigned int bit = (source[s / 8] >> shift_of (s)) & 1;
      uint8_t mask = 1 << shift_of (d);
      dest[d / 8] = bit ? (dest[d / 8] | mask) : (dest[d / 8] & ~mask);
      ++i;
    }
}
