/* Byte-order loads and stores, bit fields and LEB128.  */

#include "mirt/mirt.h"

namespace {

inline uint64_t
load_be (const void *p, int n)
{
  const uint8_t *b = static_cast<const uint8_t *> (p);
  uint64_t v = 0;
  for (int i = 0; i < n; i++)
    v = (v << 8) | b[i];
  return v;
}

inline uint64_t
load_le (const void *p, int n)
{
  const uint8_t *b = static_cast<const uint8_t *> (p);
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; i--)
    v = (v << 8) | b[i];
  return v;
}

inline void
store_be (uint64_t v, void *p, int n)
{
  uint8_t *b = static_cast<uint8_t *> (p);
  for (int i = n - 1; i >= 0; i--, v >>= 8)
    b[i] = (uint8_t) v;
}

inline void
store_le (uint64_t v, void *p, int n)
{
  uint8_t *b = static_cast<uint8_t *> (p);
  for (int i = 0; i < n; i++, v >>= 8)
    b[i] = (uint8_t) v;
}

} // namespace

uint64_t mirt_getb16 (const void *p) { return load_be (p, 2); }
uint64_t mirt_getl16 (const void *p) { return load_le (p, 2); }
int64_t mirt_getb_signed_16 (const void *p) { return (int16_t) load_be (p, 2); }
int64_t mirt_getl_signed_16 (const void *p) { return (int16_t) load_le (p, 2); }
uint64_t mirt_getb24 (const void *p) { return load_be (p, 3); }
uint64_t mirt_getl24 (const void *p) { return load_le (p, 3); }
uint64_t mirt_getb32 (const void *p) { return load_be (p, 4); }
uint64_t mirt_getl32 (const void *p) { return load_le (p, 4); }
int64_t mirt_getb_signed_32 (const void *p) { return (int32_t) load_be (p, 4); }
int64_t mirt_getl_signed_32 (const void *p) { return (int32_t) load_le (p, 4); }
uint64_t mirt_getb64 (const void *p) { return load_be (p, 8); }
uint64_t mirt_getl64 (const void *p) { return load_le (p, 8); }
int64_t mirt_getb_signed_64 (const void *p) { return (int64_t) load_be (p, 8); }
int64_t mirt_getl_signed_64 (const void *p) { return (int64_t) load_le (p, 8); }
void mirt_putb16 (uint64_t v, void *p) { store_be (v, p, 2); }
void mirt_putl16 (uint64_t v, void *p) { store_le (v, p, 2); }
void mirt_putb24 (uint64_t v, void *p) { store_be (v, p, 3); }
void mirt_putl24 (uint64_t v, void *p) { store_le (v, p, 3); }
void mirt_putb32 (uint64_t v, void *p) { store_be (v, p, 4); }
void mirt_putl32 (uint64_t v, void *p) { store_le (v, p, 4); }
void mirt_putb64 (uint64_t v, void *p) { store_be (v, p, 8); }
void mirt_putl64 (uint64_t v, void *p) { store_le (v, p, 8); }

uint64_t
mirt_get_bits (const void *addr, int bits, bool big_endian)
{
  if (bits % 8 != 0 || bits > 64)
    MIRT_FAIL ();
  if (bits < 8)
    return 0;
  return big_endian ? load_be (addr, bits / 8) : load_le (addr, bits / 8);
}

void
mirt_put_bits (uint64_t value, void *addr, int bits, bool big_endian)
{
  if (bits % 8 != 0 || bits > 64)
    MIRT_FAIL ();
  if (bits < 8)
    return;
  if (big_endian)
    store_be (value, addr, bits / 8);
  else
    store_le (value, addr, bits / 8);
}

namespace {

/* Reads one LEB128 number from P, never at or past END (null: no end).
   Bits beyond the 64th are dropped; a signed number is extended from
   bit 6 of its last byte.  */
uint64_t
read_leb128 (const uint8_t *&p, const uint8_t *end, bool is_signed)
{
  uint64_t result = 0;
  unsigned int shift = 0;
  uint8_t byte = 0;
  while (end == nullptr || p < end)
    {
      byte = *p++;
      if (shift < 64)
	result |= (uint64_t) (byte & 0x7f) << shift;
      shift += 7;
      if ((byte & 0x80) == 0)
	break;
    }
  if (is_signed && shift != 0 && shift < 64 && (byte & 0x40))
    result |= ~(uint64_t) 0 << shift;
  return result;
}

} // namespace

uint64_t
_mirt_uleb128_decode_counted (mirt *, const uint8_t *bytes,
			      unsigned int *length_out)
{
  const uint8_t *p = bytes;
  uint64_t v = read_leb128 (p, nullptr, false);
  if (length_out != nullptr)
    *length_out = (unsigned int) (p - bytes);
  return v;
}

int64_t
_mirt_sleb128_decode_counted (mirt *, const uint8_t *bytes,
			      unsigned int *length_out)
{
  const uint8_t *p = bytes;
  uint64_t v = read_leb128 (p, nullptr, true);
  if (length_out != nullptr)
    *length_out = (unsigned int) (p - bytes);
  return (int64_t) v;
}

uint64_t
_mirt_leb128_decode_bounded (mirt *, const uint8_t **cursor, bool is_signed,
			     const uint8_t *end)
{
  return read_leb128 (*cursor, end, is_signed);
}

uint8_t *
_mirt_uleb128_encode_bounded (uint8_t *p, uint8_t *end, uint64_t value)
{
  do
    {
      if (p > end)
	return nullptr;
      uint8_t c = value & 0x7f;
      value >>= 7;
      if (value != 0)
	c |= 0x80;
      *p++ = c;
    }
  while (value != 0);
  return p;
}

unsigned int
_mirt_ceil_log2 (uint64_t value)
{
  unsigned int e = 0;
  while (e < 64 && ((uint64_t) 1 << e) < value)
    e++;
  return e;
}
