/* Loads and stores of integers in either byte order from unaligned bytes,
   bit-field loads and stores, and LEB128 helpers.  */

#ifndef MIRT_BYTEORDER_H
#define MIRT_BYTEORDER_H

#include <cstdint>
#include <cstddef>

struct mirt;

uint64_t mirt_getb16 (const void *p);
uint64_t mirt_getl16 (const void *p);
int64_t mirt_getb_signed_16 (const void *p);
int64_t mirt_getl_signed_16 (const void *p);
uint64_t mirt_getb24 (const void *p);
uint64_t mirt_getl24 (const void *p);
uint64_t mirt_getb32 (const void *p);
uint64_t mirt_getl32 (const void *p);
int64_t mirt_getb_signed_32 (const void *p);
int64_t mirt_getl_signed_32 (const void *p);
uint64_t mirt_getb64 (const void *p);
uint64_t mirt_getl64 (const void *p);
int64_t mirt_getb_signed_64 (const void *p);
int64_t mirt_getl_signed_64 (const void *p);
void mirt_putb16 (uint64_t v, void *p);
void mirt_putl16 (uint64_t v, void *p);
void mirt_putb24 (uint64_t v, void *p);
void mirt_putl24 (uint64_t v, void *p);
void mirt_putb32 (uint64_t v, void *p);
void mirt_putl32 (uint64_t v, void *p);
void mirt_putb64 (uint64_t v, void *p);
void mirt_putl64 (uint64_t v, void *p);

uint64_t mirt_get_bits (const void *addr, int bits, bool big_endian);
void mirt_put_bits (uint64_t value, void *addr, int bits, bool big_endian);

uint64_t _mirt_uleb128_decode_counted (mirt *abfd, const uint8_t *bytes,
				       unsigned int *length_out);
int64_t _mirt_sleb128_decode_counted (mirt *abfd, const uint8_t *bytes,
				      unsigned int *length_out);
uint64_t _mirt_leb128_decode_bounded (mirt *abfd, const uint8_t **cursor,
				      bool is_signed, const uint8_t *end);
/* Writes into the bytes up to and including END; the position after the
   encoding, or null when it does not fit.  */
uint8_t *_mirt_uleb128_encode_bounded (uint8_t *buffer, uint8_t *end,
				       uint64_t value);
unsigned int _mirt_ceil_log2 (uint64_t value);

#endif /* MIRT_BYTEORDER_H */
