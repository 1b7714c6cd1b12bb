/* XZ streams of the shape that ".gnu_debugdata" sections have: one
   stream, one block, the LZMA2 filter alone, an index of one record.  The
   output buffer, sized from the index, is also the LZMA dictionary.
   Every read is checked against the end of the input and every write
   against the end of the output; matches never reach back past the most
   recent dictionary reset.  */

#include <cstring>

#include "libtrell/alloc.h"
#include "libtrell/crc32.h"
#include "libtrell/decompress.h"

namespace {

/* The probability model.  Probabilities are 11-bit fixed point and adapt
   by shifting 5.  The model for the largest literal context (literal
   context bits + literal position bits = 4) takes 14,134 of them.  */
constexpr unsigned num_states = 12;
constexpr unsigned max_pos_states = 16;
constexpr unsigned prob_bits = 11;
constexpr uint16_t prob_init = 1 << (prob_bits - 1);
constexpr unsigned move_bits = 5;

constexpr unsigned len_choice = 0;
constexpr unsigned len_choice2 = 1;
constexpr unsigned len_low = 2;
constexpr unsigned len_mid = len_low + max_pos_states * 8;
constexpr unsigned len_high = len_mid + max_pos_states * 8;
constexpr unsigned len_probs = len_high + 256;

constexpr unsigned is_match = 0;
constexpr unsigned is_rep = is_match + num_states * max_pos_states;
constexpr unsigned is_rep0 = is_rep + num_states;
constexpr unsigned is_rep1 = is_rep0 + num_states;
constexpr unsigned is_rep2 = is_rep1 + num_states;
constexpr unsigned is_rep0_long = is_rep2 + num_states;
constexpr unsigned dist_slot = is_rep0_long + num_states * max_pos_states;
constexpr unsigned dist_special = dist_slot + 4 * 64;
constexpr unsigned dist_align = dist_special + 114;
constexpr unsigned match_len = dist_align + 16;
constexpr unsigned rep_len = match_len + len_probs;
constexpr unsigned literal = rep_len + len_probs;
constexpr unsigned literal_coder_size = 0x300;
constexpr unsigned num_probs = literal + literal_coder_size * 16;
static_assert (literal == 1846 && num_probs == 14134,
	       "the model's layout");

constexpr size_t probs_bytes = num_probs * sizeof (uint16_t);

/* The range decoder, reading a chunk's packed bytes up to END.  */
struct range_decoder
{
  const unsigned char *in;
  size_t end;
  size_t pos;
  uint32_t range;
  uint32_t code;

  void normalize ()
  {
    if (range < (uint32_t (1) << 24))
      {
	range <<= 8;
	code <<= 8;
	if (pos < end)
	  code |= in[pos++];
      }
  }

  unsigned bit (uint16_t *prob)
  {
    uint32_t bound = (range >> prob_bits) * *prob;
    unsigned b;
    if (code < bound)
      {
	range = bound;
	*prob += ((1 << prob_bits) - *prob) >> move_bits;
	b = 0;
      }
    else
      {
	range -= bound;
	code -= bound;
	*prob -= *prob >> move_bits;
	b = 1;
      }
    normalize ();
    return b;
  }

  /* A symbol of N bits through a tree of probabilities, most
     significant bit first.  */
  uint32_t tree (uint16_t *probs, unsigned n)
  {
    uint32_t m = 1;
    for (unsigned i = 0; i < n; i++)
      m = (m << 1) | bit (probs + m);
    return m - (uint32_t (1) << n);
  }

  /* The same, least significant bit first.  */
  uint32_t reverse_tree (uint16_t *probs, unsigned n)
  {
    uint32_t m = 1, sym = 0;
    for (unsigned i = 0; i < n; i++)
      {
	unsigned b = bit (probs + m);
	m = (m << 1) | b;
	sym |= b << i;
      }
    return sym;
  }

  uint32_t direct (unsigned n)
  {
    uint32_t v = 0;
    for (unsigned i = 0; i < n; i++)
      {
	range >>= 1;
	unsigned b = 0;
	if (code >= range)
	  {
	    code -= range;
	    b = 1;
	  }
	v = (v << 1) | b;
	normalize ();
      }
    return v;
  }
};

/* Decoder state kept across LZMA2 chunks.  */
struct lzma_state
{
  uint16_t *probs;
  unsigned state;
  uint32_t reps[4];
  unsigned lc, lp, pb;
  bool have_props;
  bool have_state;
  size_t dict_start;
};

void
reset_state (lzma_state *s)
{
  for (unsigned i = 0; i < num_probs; i++)
    s->probs[i] = prob_init;
  s->state = 0;
  for (uint32_t &r : s->reps)
    r = 0;
  s->have_state = true;
}

uint32_t
decode_length (range_decoder &rc, uint16_t *probs, unsigned pos_state)
{
  if (rc.bit (probs + len_choice) == 0)
    return 2 + rc.tree (probs + len_low + pos_state * 8, 3);
  if (rc.bit (probs + len_choice2) == 0)
    return 10 + rc.tree (probs + len_mid + pos_state * 8, 3);
  return 18 + rc.tree (probs + len_high, 8);
}

/* Copies LEN bytes from DIST + 1 back; the caller has checked both.  */
void
copy_match (unsigned char *out, size_t op, size_t dist, size_t len)
{
  unsigned char *dst = out + op;
  const unsigned char *src = dst - dist - 1;
  if (dist == 0)
    memset (dst, src[0], len);
  else if (dist + 1 < len)
    for (size_t done = 0; done < len; done += dist + 1)
      memcpy (dst + done, src + done,
	      len - done < dist + 1 ? len - done : dist + 1);
  else
    memcpy (dst, src, len);
}

/* Decodes one LZMA chunk of PACKED bytes at *POS producing UNPACKED
   bytes at *OUT_POS.  */
bool
decode_lzma_chunk (const unsigned char *in, size_t in_size, size_t *pos,
		   size_t packed, size_t unpacked, lzma_state *s,
		   unsigned char *out, size_t out_size, size_t *out_pos)
{
  if (packed < 5 || packed > in_size - *pos)
    return false;
  range_decoder rc;
  rc.in = in;
  rc.end = *pos + packed;
  rc.pos = *pos + 1;
  rc.code = 0;
  for (int i = 0; i < 4; i++)
    rc.code = (rc.code << 8) | in[rc.pos++];
  rc.range = 0xffffffff;

  uint16_t *probs = s->probs;
  size_t op = *out_pos;
  size_t chunk_end = op + unpacked;
  unsigned pb_mask = (1u << s->pb) - 1;
  unsigned lp_mask = (1u << s->lp) - 1;

  /* The range decoder holds four bytes ahead, so the packed bytes may be
     used up while the last symbols are still to be decoded: the chunk
     ends when its unpacked size has been produced.  Every symbol
     produces at least one byte or fails, so this ends.  */
  while (op < chunk_end)
    {
      unsigned pos_state = op & pb_mask;
      unsigned st = s->state;

      if (rc.bit (probs + is_match + st * max_pos_states + pos_state) == 0)
	{
	  if (op >= out_size)
	    return false;
	  unsigned prev = op > s->dict_start ? out[op - 1] : 0;
	  uint16_t *lp = (probs + literal
			  + literal_coder_size
			      * (((op & lp_mask) << s->lc)
				 + (prev >> (8 - s->lc))));
	  uint32_t sym = 1;
	  if (st >= 7)
	    {
	      /* After a match the byte at the latest distance guides the
		 first bits.  */
	      if (s->reps[0] >= op - s->dict_start)
		return false;
	      unsigned match_byte = out[op - s->reps[0] - 1];
	      while (sym < 0x100)
		{
		  unsigned match_bit = (match_byte >> 7) & 1;
		  match_byte <<= 1;
		  unsigned b = rc.bit (lp + 0x100 + (match_bit << 8) + sym);
		  sym = (sym << 1) | b;
		  if (b != match_bit)
		    break;
		}
	    }
	  while (sym < 0x100)
	    sym = (sym << 1) | rc.bit (lp + sym);
	  out[op++] = sym & 0xff;
	  s->state = st < 4 ? 0 : st < 10 ? st - 3 : st - 6;
	  continue;
	}

      uint32_t len;
      if (rc.bit (probs + is_rep + st) == 0)
	{
	  /* A new match distance.  */
	  s->reps[3] = s->reps[2];
	  s->reps[2] = s->reps[1];
	  s->reps[1] = s->reps[0];
	  len = decode_length (rc, probs + match_len, pos_state);
	  s->state = st < 7 ? 7 : 10;
	  unsigned len_state = len - 2 < 3 ? len - 2 : 3;
	  uint32_t slot = rc.tree (probs + dist_slot + len_state * 64, 6);
	  uint32_t dist;
	  if (slot < 4)
	    dist = slot;
	  else
	    {
	      unsigned direct_bits = (slot >> 1) - 1;
	      dist = 2 | (slot & 1);
	      if (slot < 14)
		{
		  dist <<= direct_bits;
		  dist += rc.reverse_tree (probs + dist_special + dist - slot
					     - 1,
					   direct_bits);
		}
	      else
		{
		  dist = (dist << (direct_bits - 4))
			 | rc.direct (direct_bits - 4);
		  dist = (dist << 4) | rc.reverse_tree (probs + dist_align, 4);
		}
	    }
	  s->reps[0] = dist;
	}
      else if (rc.bit (probs + is_rep0 + st) == 0)
	{
	  if (rc.bit (probs + is_rep0_long + st * max_pos_states + pos_state)
	      == 0)
	    {
	      /* One byte at the latest distance.  */
	      if (s->reps[0] >= op - s->dict_start || op >= out_size)
		return false;
	      out[op] = out[op - s->reps[0] - 1];
	      op++;
	      s->state = st < 7 ? 9 : 11;
	      continue;
	    }
	  len = decode_length (rc, probs + rep_len, pos_state);
	  s->state = st < 7 ? 8 : 11;
	}
      else
	{
	  uint32_t dist;
	  if (rc.bit (probs + is_rep1 + st) == 0)
	    dist = s->reps[1];
	  else
	    {
	      if (rc.bit (probs + is_rep2 + st) == 0)
		dist = s->reps[2];
	      else
		{
		  dist = s->reps[3];
		  s->reps[3] = s->reps[2];
		}
	      s->reps[2] = s->reps[1];
	    }
	  s->reps[1] = s->reps[0];
	  s->reps[0] = dist;
	  len = decode_length (rc, probs + rep_len, pos_state);
	  s->state = st < 7 ? 8 : 11;
	}

      /* The end marker's distance also fails here.  */
      if (s->reps[0] >= op - s->dict_start || len > out_size - op)
	return false;
      copy_match (out, op, s->reps[0], len);
      op += len;
    }

  *out_pos = op;
  *pos = rc.pos;
  return true;
}

uint32_t
read_le32 (const unsigned char *p)
{
  return uint32_t (p[0]) | (uint32_t (p[1]) << 8) | (uint32_t (p[2]) << 16)
	 | (uint32_t (p[3]) << 24);
}

/* The LZMA2 chunks from *POS up to and including the end marker.  */
bool
decode_lzma2 (const unsigned char *in, size_t in_size, size_t *pos,
	      lzma_state *s, unsigned char *out, size_t out_size,
	      size_t *out_pos)
{
  for (;;)
    {
      if (*pos >= in_size)
	return false;
      unsigned control = in[(*pos)++];
      if (control == 0)
	return true;

      if (control == 1 || control == 2)
	{
	  if (in_size - *pos < 2)
	    return false;
	  size_t size = ((size_t (in[*pos]) << 8) | in[*pos + 1]) + 1;
	  *pos += 2;
	  if (size > in_size - *pos || size > out_size - *out_pos)
	    return false;
	  if (control == 1)
	    s->dict_start = *out_pos;
	  memcpy (out + *out_pos, in + *pos, size);
	  *out_pos += size;
	  *pos += size;
	  continue;
	}
      if (control < 0x80)
	return false;

      size_t header = control >= 0xc0 ? 5 : 4;
      if (in_size - *pos < header)
	return false;
      const unsigned char *h = in + *pos;
      size_t unpacked = ((size_t (control & 0x1f) << 16)
			 | (size_t (h[0]) << 8) | h[1]) + 1;
      size_t packed = ((size_t (h[2]) << 8) | h[3]) + 1;
      if (control >= 0xc0)
	{
	  unsigned props = h[4];
	  if (props > 224)
	    return false;
	  s->lc = props % 9;
	  s->lp = (props / 9) % 5;
	  s->pb = props / 45;
	  if (s->lc + s->lp > 4)
	    return false;
	  s->have_props = true;
	}
      *pos += header;
      /* A chunk that keeps the model needs one to keep.  */
      if (!s->have_props)
	return false;
      if (control >= 0xa0)
	reset_state (s);
      else if (!s->have_state)
	return false;
      if (control >= 0xe0)
	s->dict_start = *out_pos;

      if (!decode_lzma_chunk (in, in_size, pos, packed, unpacked, s, out,
			      out_size, out_pos))
	return false;
    }
}

/* Checks the block header at *POS and moves past it.  */
bool
read_block_header (const unsigned char *in, size_t in_size, size_t *pos)
{
  size_t start = *pos;
  if (start >= in_size)
    return false;
  size_t header_size = (size_t (in[start]) + 1) * 4;
  if (header_size > in_size - start || header_size < 8)
    return false;
  const unsigned char *h = in + start;
  size_t crc_at = header_size - 4;
  if (trell_crc32 (0, h, crc_at) != read_le32 (h + crc_at))
    return false;

  unsigned flags = h[1];
  if ((flags & 0x3c) != 0 || (flags & 0x03) != 0)
    return false;
  size_t p = 2;
  uint64_t v;
  if ((flags & 0x40) != 0 && !trell_xz_varint (h, crc_at, &p, &v))
    return false;
  if ((flags & 0x80) != 0 && !trell_xz_varint (h, crc_at, &p, &v))
    return false;
  uint64_t filter, props_size;
  if (!trell_xz_varint (h, crc_at, &p, &filter) || filter != 0x21
      || !trell_xz_varint (h, crc_at, &p, &props_size) || props_size != 1
      || p >= crc_at || h[p] > 40)
    return false;
  for (p++; p < crc_at; p++)
    if (h[p] != 0)
      return false;
  *pos = start + header_size;
  return true;
}

} // namespace

int
trell_xz_varint (const unsigned char *data, size_t size, size_t *pos,
		 uint64_t *value)
{
  uint64_t v = 0;
  size_t p = *pos;
  for (unsigned i = 0; i < 9; i++)
    {
      if (p >= size)
	return 0;
      unsigned char b = data[p++];
      v |= uint64_t (b & 0x7f) << (7 * i);
      if ((b & 0x80) == 0)
	{
	  *pos = p;
	  *value = v;
	  return 1;
	}
    }
  return 0;
}

int
backtrace_uncompress_lzma (trell_state *state,
			   const unsigned char *compressed,
			   size_t compressed_size,
			   trell_error_callback error_callback, void *data,
			   unsigned char **uncompressed,
			   size_t *uncompressed_size)
{
  const unsigned char *in = compressed;
  size_t size = compressed_size;
  if (size < 24)
    return 0;

  static const unsigned char magic[6] = { 0xfd, '7', 'z', 'X', 'Z', 0 };
  if (memcmp (in, magic, 6) != 0 || in[6] != 0 || (in[7] & 0xf0) != 0
      || trell_crc32 (0, in + 6, 2) != read_le32 (in + 8))
    return 0;
  unsigned check = in[7];

  const unsigned char *footer = in + size - 12;
  if (footer[10] != 'Y' || footer[11] != 'Z' || footer[8] != 0
      || footer[9] != check
      || trell_crc32 (0, footer + 4, 6) != read_le32 (footer))
    return 0;
  uint64_t index_size = (uint64_t (read_le32 (footer + 4)) + 1) * 4;
  if (index_size > size - 24)
    return 0;
  size_t index_start = size - 12 - index_size;

  const unsigned char *index = in + index_start;
  if (index[0] != 0)
    return 0;
  if (index[1] == 0)
    {
      *uncompressed = nullptr;
      *uncompressed_size = 0;
      return 1;
    }
  if (index[1] != 1)
    return 0;
  size_t ip = 2;
  uint64_t unpadded, out_size;
  if (!trell_xz_varint (index, index_size, &ip, &unpadded)
      || !trell_xz_varint (index, index_size, &ip, &out_size))
    return 0;
  ip = (ip + 3) & ~size_t (3);
  if (ip + 4 != index_size || trell_crc32 (0, index, ip) != read_le32 (index + ip))
    return 0;
  if (unpadded > size || out_size > SIZE_MAX)
    return 0;

  unsigned char *out = static_cast<unsigned char *> (
    backtrace_alloc (state, out_size, error_callback, data));
  if (out == nullptr)
    return 0;
  uint16_t *probs = static_cast<uint16_t *> (
    backtrace_alloc (state, probs_bytes, error_callback, data));
  if (probs == nullptr)
    {
      backtrace_free (state, out, out_size, error_callback, data);
      return 0;
    }

  lzma_state s;
  memset (&s, 0, sizeof s);
  s.probs = probs;
  size_t pos = 12;
  size_t out_pos = 0;
  bool ok = (read_block_header (in, index_start, &pos)
	     && decode_lzma2 (in, index_start, &pos, &s, out, out_size,
			      &out_pos));
  if (ok)
    {
      pos = (pos + 3) & ~size_t (3);
      switch (check)
	{
	case 0:
	  break;
	case 1:
	  ok = (pos <= index_start && index_start - pos >= 4
		&& trell_crc32 (0, out, out_pos) == read_le32 (in + pos));
	  pos += 4;
	  break;
	case 4:
	  pos += 8;
	  break;
	case 10:
	  pos += 32;
	  break;
	default:
	  ok = false;
	  break;
	}
      ok = ok && pos == 12 + ((unpadded + 3) & ~uint64_t (3))
	   && pos == index_start;
    }

  backtrace_free (state, probs, probs_bytes, error_callback, data);
  if (!ok)
    {
      backtrace_free (state, out, out_size, error_callback, data);
      return 0;
    }
  *uncompressed = out;
  *uncompressed_size = out_size;
  return 1;
}
