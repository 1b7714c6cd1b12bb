/* The primitive readers of DWARF data: fixed-size numbers in the object
   file's byte order, LEB128 numbers, initial lengths and offsets.  Every
   reader is given the end of the data it may read and throws rather than
   read past it.  */

#ifndef DEBUGGER_DWARF2_LEB_H
#define DEBUGGER_DWARF2_LEB_H

#include <cstdint>

#include "mirt/mirt.h"

typedef unsigned char kiv_byte;

/* Throw when fewer than N bytes remain between BUF and END.  */
extern void dwarf_check_room (mirt *abfd, const kiv_byte *buf,
			      const kiv_byte *end, uint64_t n);

static inline unsigned int
read_1_byte (mirt *, const kiv_byte *buf)
{
  return buf[0];
}

static inline int
read_1_signed_byte (mirt *, const kiv_byte *buf)
{
  return (signed char) buf[0];
}

static inline unsigned int
read_2_bytes (mirt *abfd, const kiv_byte *buf)
{
  return abfd->target->get_16 (buf);
}

static inline int
read_2_signed_bytes (mirt *abfd, const kiv_byte *buf)
{
  return abfd->target->get_signed_16 (buf);
}

/* Three bytes in the file's byte order.  */
extern unsigned int read_3_bytes (mirt *abfd, const kiv_byte *buf);

static inline unsigned int
read_4_bytes (mirt *abfd, const kiv_byte *buf)
{
  return abfd->target->get_32 (buf);
}

static inline int
read_4_signed_bytes (mirt *abfd, const kiv_byte *buf)
{
  return abfd->target->get_signed_32 (buf);
}

static inline uint64_t
read_8_bytes (mirt *abfd, const kiv_byte *buf)
{
  return abfd->target->get_64 (buf);
}

/* An unsigned LEB128 number at BUF, not reaching END; the bytes it
   takes go to *BYTES_READ_PTR.  */
extern uint64_t read_unsigned_leb128 (mirt *abfd, const kiv_byte *buf,
				      const kiv_byte *end,
				      unsigned int *bytes_read_ptr);

/* A signed LEB128 number.  */
extern int64_t read_signed_leb128 (mirt *abfd, const kiv_byte *buf,
				   const kiv_byte *end,
				   unsigned int *bytes_read_ptr);

/* An initial length: 4 bytes, or 0xffffffff and 8 bytes (DWARF64), or
   with HANDLE_NONSTD, 0 and an 8-byte length at the same place.
   *BYTES_READ is 4, 12 or 8.  */
extern uint64_t read_initial_length (mirt *abfd, const kiv_byte *buf,
				     const kiv_byte *end,
				     unsigned int *bytes_read,
				     bool handle_nonstd = true);

/* A section offset of OFFSET_SIZE (4 or 8) bytes.  */
extern uint64_t read_offset (mirt *abfd, const kiv_byte *buf,
			     const kiv_byte *end, unsigned int offset_size);

#endif /* DEBUGGER_DWARF2_LEB_H */
