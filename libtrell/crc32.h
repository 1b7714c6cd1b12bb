/* The IEEE 802.3 CRC-32 (reflected, with initial and final complement),
   as used by XZ containers and debug links.  */

#ifndef LIBTRELL_CRC32_H
#define LIBTRELL_CRC32_H

#include <cstddef>
#include <cstdint>

/* The CRC of LEN bytes at BUF continued from CRC (0 to start).  */
extern uint32_t trell_crc32 (uint32_t crc, const unsigned char *buf,
			     size_t len);

#endif /* LIBTRELL_CRC32_H */
