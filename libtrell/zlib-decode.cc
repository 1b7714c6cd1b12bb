/* zlib (RFC 1950) and DEFLATE (RFC 1951) decoding into a buffer of known
   size.  Every table lives in the caller's work area; every read of input
   and every write of output is checked against its end first.

   Work area, as 16-bit units: the literal/length table (or, while a
   dynamic block header is read, the code-length code table) at 0, the
   distance table at 1024, the symbol links of the table builder at 2048,
   and one byte per code length from 2364 (byte 4728) on.

   A table has 256 primary entries, indexed by the next 8 input bits, then
   room for secondary tables.  Primary entry: symbol in bits 0-8, code
   length minus 1 in bits 9-11.  With bit 12 set it instead names a
   secondary table: its start after the primary part in bits 0-8 and the
   number of further bits that index it in bits 9-11.  Secondary entry:
   symbol in bits 0-8, code length minus 8 in bits 9-11.  */

#include <array>
#include <cstring>

#include "libtrell/alloc.h"
#include "libtrell/decompress.h"

namespace {

constexpr size_t table_entries = 1024;
constexpr size_t primary_entries = 256;
constexpr uint16_t secondary_flag = 0x1000;
constexpr size_t max_link_symbols = 316;
constexpr size_t second_table_offset = 1024;
constexpr size_t links_offset = 2048;
constexpr size_t lengths_offset = 2364;

constexpr uint32_t
reverse_bits (uint32_t code, unsigned width)
{
  uint32_t r = 0;
  for (unsigned i = 0; i < width; i++)
    r |= ((code >> i) & 1) << (width - 1 - i);
  return r;
}

/* The table builder, usable at compile time for the fixed codes.  */
constexpr int
build_huffman_table (const unsigned char *lengths, size_t count,
		     uint16_t *links, uint16_t *table)
{
  /* Chain the symbols of each length in increasing order.  */
  uint16_t first[16] = {};
  uint16_t last[16] = {};
  uint16_t number[16] = {};
  for (size_t sym = 0; sym < count; sym++)
    {
      unsigned len = lengths[sym];
      if (len > 15)
	return 0;
      if (len == 0)
	continue;
      if (number[len] == 0)
	first[len] = sym;
      else
	links[last[len]] = sym;
      last[len] = sym;
      number[len]++;
    }

  for (size_t i = 0; i < table_entries; i++)
    table[i] = 0;

  /* The first canonical code of each length.  Codes of one length that do
     not fit in that many bits make no prefix code.  */
  uint32_t next_code[16] = {};
  uint32_t code = 0;
  for (unsigned len = 1; len <= 15; len++)
    {
      code = (code + number[len - 1]) << 1;
      next_code[len] = code;
      if (code + number[len] > (uint32_t (1) << len))
	return 0;
    }

  for (unsigned len = 1; len <= 8; len++)
    {
      uint32_t c = next_code[len];
      unsigned sym = first[len];
      for (unsigned k = 0; k < number[len]; k++, c++, sym = links[sym])
	{
	  uint16_t entry = sym | ((len - 1) << 9);
	  for (uint32_t j = reverse_bits (c, len); j < primary_entries;
	       j += uint32_t (1) << len)
	    {
	      if (table[j] != 0)
		return 0;
	      table[j] = entry;
	    }
	}
    }

  /* Longer codes first, so that each secondary table is sized by the
     longest code that shares its first 8 bits.  */
  size_t next_free = primary_entries;
  for (unsigned len = 15; len >= 9; len--)
    {
      uint32_t c = next_code[len];
      unsigned sym = first[len];
      unsigned rest_bits = len - 8;
      for (unsigned k = 0; k < number[len]; k++, c++, sym = links[sym])
	{
	  uint32_t p = reverse_bits (c >> rest_bits, 8);
	  uint32_t rest = reverse_bits (c & ((uint32_t (1) << rest_bits) - 1),
					rest_bits);
	  unsigned table_bits = 0;
	  size_t start = 0;
	  if (table[p] == 0)
	    {
	      start = next_free - primary_entries;
	      if (start > 511)
		return 0;
	      table_bits = rest_bits;
	      table[p] = secondary_flag | (table_bits << 9) | start;
	      next_free += size_t (1) << table_bits;
	    }
	  else
	    {
	      if ((table[p] & secondary_flag) == 0)
		return 0;
	      table_bits = (table[p] >> 9) & 7;
	      if (table_bits < rest_bits)
		return 0;
	      start = table[p] & 0x1ff;
	    }
	  uint16_t entry = sym | (rest_bits << 9);
	  for (uint32_t j = rest; j < (uint32_t (1) << table_bits);
	       j += uint32_t (1) << rest_bits)
	    {
	      uint16_t &slot = table[primary_entries + start + j];
	      if (slot != 0)
		return 0;
	      slot = entry;
	    }
	}
    }
  return 1;
}

struct fixed_tables
{
  std::array<uint16_t, table_entries> literal {};
  std::array<uint16_t, table_entries> distance {};
};

constexpr fixed_tables
make_fixed_tables ()
{
  fixed_tables t;
  unsigned char lengths[288] = {};
  uint16_t links[288] = {};
  for (unsigned i = 0; i < 288; i++)
    lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  build_huffman_table (lengths, 288, links, t.literal.data ());
  for (unsigned i = 0; i < 32; i++)
    lengths[i] = 5;
  build_huffman_table (lengths, 32, links, t.distance.data ());
  return t;
}

constexpr fixed_tables fixed = make_fixed_tables ();

/* Input bits, least significant first.  Words are loaded from 4-byte
   aligned positions once the stream's start has been aligned.  */
struct bit_reader
{
  const unsigned char *in;
  size_t size;
  size_t pos;
  uint64_t val;
  unsigned bits;

  /* Loads single bytes up to the next multiple of 4.  */
  void align ()
  {
    while (pos % 4 != 0 && pos < size)
      {
	val |= uint64_t (in[pos++]) << bits;
	bits += 8;
      }
  }

  /* At least N (at most 32) bits held, or false at the end of input.  */
  bool need (unsigned n)
  {
    while (bits < n)
      {
	if (size - pos < 4)
	  return false;
	uint32_t word = uint32_t (in[pos]) | (uint32_t (in[pos + 1]) << 8)
			| (uint32_t (in[pos + 2]) << 16)
			| (uint32_t (in[pos + 3]) << 24);
	val |= uint64_t (word) << bits;
	bits += 32;
	pos += 4;
      }
    return true;
  }

  uint32_t peek (unsigned n) const
  {
    return uint32_t (val & ((uint64_t (1) << n) - 1));
  }

  void drop (unsigned n)
  {
    val >>= n;
    bits -= n;
  }

  bool take (unsigned n, uint32_t *value)
  {
    if (!need (n))
      return false;
    *value = peek (n);
    drop (n);
    return true;
  }
};

/* The next symbol through TABLE, or -1.  */
int
decode_symbol (bit_reader &br, const uint16_t *table)
{
  if (!br.need (8))
    return -1;
  uint16_t entry = table[br.peek (8)];
  if ((entry & secondary_flag) == 0)
    {
      br.drop (((entry >> 9) & 7) + 1);
      return entry & 0x1ff;
    }
  unsigned table_bits = (entry >> 9) & 7;
  if (!br.need (8 + table_bits))
    return -1;
  uint16_t sub = table[primary_entries + (entry & 0x1ff)
		       + ((br.peek (8 + table_bits) >> 8)
			  & ((1u << table_bits) - 1))];
  br.drop (8 + ((sub >> 9) & 7));
  return sub & 0x1ff;
}

/* One block's codes through LITERAL and DISTANCE, up to end of block.  */
bool
decode_codes (bit_reader &br, const uint16_t *literal,
	      const uint16_t *distance, unsigned char *out, size_t out_size,
	      size_t *out_pos)
{
  size_t op = *out_pos;
  for (;;)
    {
      int sym = decode_symbol (br, literal);
      if (sym < 0)
	return false;
      if (sym < 256)
	{
	  if (op >= out_size)
	    return false;
	  out[op++] = sym;
	  continue;
	}
      if (sym == 256)
	break;

      uint32_t len;
      if (sym < 265)
	len = sym - 254;
      else if (sym < 285)
	{
	  unsigned extra = (sym - 261) / 4;
	  uint32_t v;
	  if (!br.take (extra, &v))
	    return false;
	  len = ((((sym - 265) & 3) + 4) << extra) + 3 + v;
	}
      else if (sym == 285)
	len = 258;
      else
	return false;

      int dsym = decode_symbol (br, distance);
      if (dsym < 0 || dsym >= 30)
	return false;
      size_t dist;
      if (dsym < 4)
	dist = dsym + 1;
      else
	{
	  unsigned extra = (dsym - 2) / 2;
	  uint32_t v;
	  if (!br.take (extra, &v))
	    return false;
	  dist = ((2 + (dsym & 1)) << extra) + 1 + v;
	}

      if (dist > op || len > out_size - op)
	return false;
      unsigned char *dst = out + op;
      const unsigned char *src = dst - dist;
      if (dist == 1)
	memset (dst, src[0], len);
      else if (dist < len)
	{
	  /* The source overlaps what is being written: copy in steps of
	     the distance.  */
	  for (uint32_t done = 0; done < len; done += dist)
	    memcpy (dst + done, src + done,
		    len - done < dist ? len - done : dist);
	}
      else
	memcpy (dst, src, len);
      op += len;
    }
  *out_pos = op;
  return true;
}

/* Reads a dynamic block's code lengths and builds its two tables.  */
bool
read_dynamic_tables (bit_reader &br, uint16_t *work)
{
  static const unsigned char order[19]
    = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };

  uint32_t hlit, hdist, hclen;
  if (!br.take (5, &hlit) || !br.take (5, &hdist) || !br.take (4, &hclen))
    return false;
  if (hlit > 29 || hdist >= 30)
    return false;

  unsigned char *lengths
    = reinterpret_cast<unsigned char *> (work + lengths_offset);
  uint16_t *table = work;

  unsigned char cl_lengths[19] = {};
  for (uint32_t i = 0; i < hclen + 4; i++)
    {
      uint32_t v;
      if (!br.take (3, &v))
	return false;
      cl_lengths[order[i]] = v;
    }
  if (!trell_huffman_table (cl_lengths, 19, work, table))
    return false;

  size_t nlit = hlit + 257;
  size_t total = nlit + hdist + 1;
  size_t i = 0;
  while (i < total)
    {
      if (!br.need (8))
	return false;
      uint16_t entry = table[br.peek (8)];
      if ((entry & secondary_flag) != 0)
	return false;
      br.drop (((entry >> 9) & 7) + 1);
      unsigned sym = entry & 0x1ff;
      if (sym < 16)
	{
	  lengths[i++] = sym;
	  continue;
	}
      uint32_t v;
      size_t repeat;
      unsigned char value = 0;
      if (sym == 16)
	{
	  if (i == 0 || !br.take (2, &v))
	    return false;
	  repeat = 3 + v;
	  value = lengths[i - 1];
	}
      else if (sym == 17)
	{
	  if (!br.take (3, &v))
	    return false;
	  repeat = 3 + v;
	}
      else if (sym == 18)
	{
	  if (!br.take (7, &v))
	    return false;
	  repeat = 11 + v;
	}
      else
	return false;
      if (repeat > total - i)
	return false;
      memset (lengths + i, value, repeat);
      i += repeat;
    }

  if (lengths[256] == 0)
    return false;
  return (trell_huffman_table (lengths, nlit, work, table)
	  && trell_huffman_table (lengths + nlit, hdist + 1, work,
				  work + second_table_offset));
}

/* A stored block: back to whole bytes, then copy.  */
bool
copy_stored (bit_reader &br, unsigned char *out, size_t out_size,
	     size_t *out_pos)
{
  br.pos -= br.bits / 8;
  br.val = 0;
  br.bits = 0;
  if (br.size - br.pos < 4)
    return false;
  const unsigned char *p = br.in + br.pos;
  uint32_t len = p[0] | (p[1] << 8);
  uint32_t nlen = p[2] | (p[3] << 8);
  if (len != (~nlen & 0xffff))
    return false;
  br.pos += 4;
  if (len > br.size - br.pos || len > out_size - *out_pos)
    return false;
  if (len != 0)
    memcpy (out + *out_pos, br.in + br.pos, len);
  *out_pos += len;
  br.pos += len;
  br.align ();
  return true;
}

uint32_t
adler32 (const unsigned char *buf, size_t len)
{
  /* 5552 bytes is the most that can be summed before the sums overflow
     32 bits.  */
  uint32_t a = 1, b = 0;
  while (len > 0)
    {
      size_t n = len < 5552 ? len : 5552;
      for (size_t i = 0; i < n; i++)
	{
	  a += buf[i];
	  b += a;
	}
      a %= 65521;
      b %= 65521;
      buf += n;
      len -= n;
    }
  return (b << 16) | a;
}

} // namespace

int
trell_huffman_table (const unsigned char *lengths, size_t count,
		     uint16_t *work, uint16_t *table)
{
  if (count > max_link_symbols)
    return 0;
  return build_huffman_table (lengths, count, work + links_offset, table);
}

int
trell_inflate (const unsigned char *in, size_t in_size, uint16_t *work,
	       unsigned char *out, size_t out_size)
{
  size_t out_pos = 0;
  size_t pos = 0;

  while (in_size - pos >= 5)
    {
      unsigned h0 = in[pos], h1 = in[pos + 1];
      if ((h0 & 0xf) != 8 || (h0 & 0x80) != 0 || (h1 & 0x20) != 0
	  || ((h0 << 8) | h1) % 31 != 0)
	return 0;

      bit_reader br { in, in_size, pos + 2, 0, 0 };
      br.align ();

      uint32_t last = 0;
      while (last == 0)
	{
	  uint32_t type;
	  if (!br.take (1, &last) || !br.take (2, &type))
	    return 0;
	  bool ok;
	  switch (type)
	    {
	    case 0:
	      ok = copy_stored (br, out, out_size, &out_pos);
	      break;
	    case 1:
	      ok = decode_codes (br, fixed.literal.data (),
				 fixed.distance.data (), out, out_size,
				 &out_pos);
	      break;
	    case 2:
	      ok = (read_dynamic_tables (br, work)
		    && decode_codes (br, work, work + second_table_offset,
				     out, out_size, &out_pos));
	      break;
	    default:
	      ok = false;
	      break;
	    }
	  if (!ok)
	    return 0;
	}
      pos = br.pos;
    }

  if (out_pos != out_size || in_size < 4)
    return 0;
  const unsigned char *c = in + in_size - 4;
  uint32_t expected = (uint32_t (c[0]) << 24) | (uint32_t (c[1]) << 16)
		      | (uint32_t (c[2]) << 8) | c[3];
  return adler32 (out, out_size) == expected;
}

int
trell_zdebug_section (trell_state *state, const unsigned char *compressed,
		      size_t compressed_size, uint16_t *work,
		      trell_error_callback error_callback, void *data,
		      unsigned char **uncompressed, size_t *uncompressed_size)
{
  *uncompressed = nullptr;
  *uncompressed_size = 0;

  if (compressed_size < 12 || memcmp (compressed, "ZLIB", 4) != 0)
    return 1;

  uint64_t size = 0;
  for (int i = 4; i < 12; i++)
    size = (size << 8) | compressed[i];
  if (size > SIZE_MAX)
    return 1;

  unsigned char *out = static_cast<unsigned char *> (
    backtrace_alloc (state, size, error_callback, data));
  if (out == nullptr)
    return 0;

  if (!trell_inflate (compressed + 12, compressed_size - 12, work, out,
		      size))
    {
      backtrace_free (state, out, size, error_callback, data);
      return 1;
    }

  *uncompressed = out;
  *uncompressed_size = size;
  return 1;
}

int
backtrace_uncompress_zdebug (trell_state *state,
			     const unsigned char *compressed,
			     size_t compressed_size,
			     trell_error_callback error_callback, void *data,
			     unsigned char **uncompressed,
			     size_t *uncompressed_size)
{
  *uncompressed = nullptr;
  *uncompressed_size = 0;
  void *work = backtrace_alloc (state, trell_zstd_work_size, error_callback,
				data);
  if (work == nullptr)
    return 0;
  int ret = trell_zdebug_section (state, compressed, compressed_size,
				  static_cast<uint16_t *> (work),
				  error_callback, data, uncompressed,
				  uncompressed_size);
  backtrace_free (state, work, trell_zstd_work_size, error_callback, data);
  return ret;
}
