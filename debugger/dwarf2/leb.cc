/* The primitive readers of DWARF data.  */

#include "debugger/dwarf2/leb.h"

#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"

void
dwarf_check_room (mirt *abfd, const kiv_byte *buf, const kiv_byte *end,
		  uint64_t n)
{
  if (buf > end || (uint64_t) (end - buf) < n)
    error ("Dwarf Error: data runs past the end of its section"
	   " [in module %s]", abfd->filename);
}

unsigned int
read_3_bytes (mirt *abfd, const kiv_byte *buf)
{
  unsigned int result = 0;
  for (int i = 0; i < 3; ++i)
    {
      if (abfd->target->byteorder == MIRT_ENDIAN_BIG)
	result = (result << 8) | buf[i];
      else
	result |= buf[i] << (i * 8);
    }
  return result;
}

uint64_t
read_unsigned_leb128 (mirt *abfd, const kiv_byte *buf, const kiv_byte *end,
		      unsigned int *bytes_read_ptr)
{
  uint64_t result = 0;
  unsigned int shift = 0;
  unsigned int num_read = 0;

  while (true)
    {
      if (buf >= end)
	error ("Dwarf Error: LEB128 number runs past the end of its section"
	       " [in module %s]", abfd->filename);

      kiv_byte byte = *buf++;
      num_read++;

      /* Bits past the 64th are dropped.  */
      if (shift < 64)
	result |= ((uint64_t) (byte & 0x7f)) << shift;
      shift += 7;

      if ((byte & 0x80) == 0)
	break;
    }

  *bytes_read_ptr = num_read;
  return result;
}

int64_t
read_signed_leb128 (mirt *abfd, const kiv_byte *buf, const kiv_byte *end,
		    unsigned int *bytes_read_ptr)
{
  uint64_t result = 0;
  unsigned int shift = 0;
  unsigned int num_read = 0;
  kiv_byte byte;

  while (true)
    {
      if (buf >= end)
	error ("Dwarf Error: LEB128 number runs past the end of its section"
	       " [in module %s]", abfd->filename);

      byte = *buf++;
      num_read++;
      if (shift < 64)
	result |= ((uint64_t) (byte & 0x7f)) << shift;
      shift += 7;
      if ((byte & 0x80) == 0)
	break;
    }

  /* Sign-extend from the last byte's bit 6.  */
  if (shift < 64 && (byte & 0x40) != 0)
    result |= -(((uint64_t) 1) << shift);

  *bytes_read_ptr = num_read;
  return (int64_t) result;
}

uint64_t
read_initial_length (mirt *abfd, const kiv_byte *buf, const kiv_byte *end,
		     unsigned int *bytes_read, bool handle_nonstd)
{
  dwarf_check_room (abfd, buf, end, 4);
  uint64_t length = read_4_bytes (abfd, buf);

  if (length == 0xffffffff)
    {
      dwarf_check_room (abfd, buf + 4, end, 8);
      length = read_8_bytes (abfd, buf + 4);
      *bytes_read = 12;
    }
  else if (length == 0 && handle_nonstd)
    {
      /* A 64-bit length with no escape, as some producers wrote it.  */
      dwarf_check_room (abfd, buf, end, 8);
      length = read_8_bytes (abfd, buf);
      *bytes_read = 8;
    }
  else
    *bytes_read = 4;

  return length;
}

uint64_t
read_offset (mirt *abfd, const kiv_byte *buf, const kiv_byte *end,
	     unsigned int offset_size)
{
  switch (offset_size)
    {
    case 4:
      dwarf_check_room (abfd, buf, end, 4);
      return read_4_bytes (abfd, buf);
    case 8:
      dwarf_check_room (abfd, buf, end, 8);
      return read_8_bytes (abfd, buf);
    default:
      internal_error ("read_offset_1: bad switch [in module %s]",
		      abfd->filename);
    }
}
