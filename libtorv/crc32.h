/* CRC-32 as remote stubs compute it for memory verification.  */

#ifndef LIBTORV_CRC32_H
#define LIBTORV_CRC32_H

#include <cstdint>

extern const uint32_t xcrc32_table[256];

/* Updates CRC with LENGTH bytes of BUFFER, most significant bit first; no
   initial or final inversion (the remote protocol starts at 0xffffffff).
   A LENGTH of 0 or less returns CRC unchanged.  */
uint32_t xcrc32 (const unsigned char *buffer, int length, uint32_t crc);

#endif /* LIBTORV_CRC32_H */
