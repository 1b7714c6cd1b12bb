#include "libtrell/crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256>
make_crc32_table ()
{
  std::array<uint32_t, 256> table {};
  for (uint32_t n = 0; n < 256; n++)
    {
      uint32_t c = n;
      for (int k = 0; k < 8; k++)
	c = (c & 1) != 0 ? 0xedb88320 ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  return table;
}

constexpr std::array<uint32_t, 256> crc32_table = make_crc32_table ();

} // namespace

uint32_t
trell_crc32 (uint32_t crc, const unsigned char *buf, size_t len)
{
  crc = ~crc;
  for (size_t i = 0; i < len; i++)
    crc = crc32_table[(crc ^ buf[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}
