/* Zstandard (RFC 8878) decoding of one single-segment frame without a
   dictionary into a buffer of known size.  All tables live in the
   caller's 16,384-byte work area:

     0      literal-length table, up to 512 widened entries
     4096   match-length table, up to 512 widened entries
     8192   offset table, up to 256 widened entries
     10240  literal Huffman table, up to 2,048 16-bit entries
     14336  scratch for building tables
     15360  table that decodes compressed Huffman weights

   Literals are decoded into the tail of the output buffer and moved
   forward as sequences are executed, so no literal buffer is needed.
   Every read is checked against the end of its input, every write
   against the end of the output, and a match never overwrites literals
   still waiting to be moved.  */

#include <array>
#include <cstring>

#include "libtrell/alloc.h"
#include "libtrell/decompress.h"

namespace {

/* An FSE decoding table entry while a table is built.  */
struct fse_entry
{
  uint8_t symbol;
  uint8_t bits;
  uint16_t base;
};

/* A sequence table entry: the value the symbol stands for (for offsets,
   the offset value's leading 1 bit) and the extra bits added to it, with
   the state transition.  */
struct seq_entry
{
  uint32_t baseline;
  uint8_t extra_bits;
  uint8_t bits;
  uint16_t base;
};

static_assert (sizeof (fse_entry) == 4 && sizeof (seq_entry) == 8,
	       "table entries fill their work-area slots");

constexpr size_t ll_table_offset = 0;
constexpr size_t ml_table_offset = 4096;
constexpr size_t of_table_offset = 8192;
constexpr size_t huffman_table_offset = 10240;
constexpr size_t scratch_offset = 14336;
constexpr size_t weight_table_offset = 15360;

constexpr unsigned max_ll_symbol = 35, max_ll_log = 9;
constexpr unsigned max_ml_symbol = 52, max_ml_log = 9;
constexpr unsigned max_of_symbol = 31, max_of_log = 8;
constexpr unsigned max_huffman_bits = 11;

constexpr uint32_t ll_extra[36][2]
  = { { 16, 1 },     { 18, 1 },     { 20, 1 },	   { 22, 1 },
      { 24, 2 },     { 28, 2 },     { 32, 3 },	   { 40, 3 },
      { 48, 4 },     { 64, 6 },     { 128, 7 },	   { 256, 8 },
      { 512, 9 },    { 1024, 10 },  { 2048, 11 },  { 4096, 12 },
      { 8192, 13 },  { 16384, 14 }, { 32768, 15 }, { 65536, 16 } };
constexpr uint32_t ml_extra[21][2]
  = { { 35, 1 },      { 37, 1 },	{ 39, 1 },     { 41, 1 },
      { 43, 2 },      { 47, 2 },	{ 51, 3 },     { 59, 3 },
      { 67, 4 },      { 83, 4 },	{ 99, 5 },     { 131, 7 },
      { 259, 8 },     { 515, 9 },	{ 1027, 10 },  { 2051, 11 },
      { 4099, 12 },   { 8195, 13 },	{ 16387, 14 }, { 32771, 15 },
      { 65539, 16 } };

enum class seq_kind { literal_length, match_length, offset };

constexpr void
set_value (seq_entry *e, seq_kind kind, unsigned symbol)
{
  switch (kind)
    {
    case seq_kind::literal_length:
      e->baseline = symbol < 16 ? symbol : ll_extra[symbol - 16][0];
      e->extra_bits = symbol < 16 ? 0 : ll_extra[symbol - 16][1];
      break;
    case seq_kind::match_length:
      e->baseline = symbol < 32 ? symbol + 3 : ml_extra[symbol - 32][0];
      e->extra_bits = symbol < 32 ? 0 : ml_extra[symbol - 32][1];
      break;
    case seq_kind::offset:
      e->baseline = uint32_t (1) << symbol;
      e->extra_bits = symbol;
      break;
    }
}

constexpr unsigned
highest_bit (uint32_t v)
{
  unsigned n = 0;
  while (v >>= 1)
    n++;
  return n;
}

/* Spreads the symbols of COUNTS (SYMBOLS of them, -1 for "less than
   one") over a table of 2^LOG entries and sets each entry's state
   transition.  COUNTERS has room for one 16-bit counter per symbol.  */
constexpr bool
build_fse (const int16_t *counts, unsigned symbols, unsigned log,
	   uint16_t *counters, fse_entry *table)
{
  uint32_t size = uint32_t (1) << log;
  uint32_t high = size - 1;
  for (unsigned s = 0; s < symbols; s++)
    if (counts[s] == -1)
      {
	table[high--].symbol = s;
	counters[s] = 1;
      }
    else
      counters[s] = counts[s];

  uint32_t step = (size >> 1) + (size >> 3) + 3;
  uint32_t mask = size - 1;
  uint32_t pos = 0;
  for (unsigned s = 0; s < symbols; s++)
    for (int i = 0; i < counts[s]; i++)
      {
	table[pos].symbol = s;
	do
	  pos = (pos + step) & mask;
	while (pos > high);
      }
  if (pos != 0)
    return false;

  for (uint32_t u = 0; u < size; u++)
    {
      uint16_t next = counters[table[u].symbol]++;
      if (next == 0)
	return false;
      unsigned bits = log - highest_bit (next);
      table[u].bits = bits;
      table[u].base = (uint32_t (next) << bits) - size;
    }
  return true;
}

template <size_t N>
constexpr std::array<seq_entry, 64>
predefined (const int16_t (&counts)[N], unsigned log, seq_kind kind)
{
  fse_entry fse[64] = {};
  uint16_t counters[64] = {};
  int16_t sum = 0;
  for (int16_t c : counts)
    sum += c < 0 ? -c : c;
  /* A broken distribution stops the compilation here.  */
  if (sum != (1 << log) || !build_fse (counts, N, log, counters, fse))
    throw "bad predefined distribution";
  std::array<seq_entry, 64> t {};
  for (size_t i = 0; i < (size_t (1) << log); i++)
    {
      set_value (&t[i], kind, fse[i].symbol);
      t[i].bits = fse[i].bits;
      t[i].base = fse[i].base;
    }
  return t;
}

constexpr int16_t ll_default[36] = {
  4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
  2, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
  2, 3, 2, 1, 1, 1, 1, 1, -1, -1, -1, -1,
};
constexpr int16_t ml_default[53] = {
  1, 4, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1,
  -1, -1, -1, -1, -1,
};
constexpr int16_t of_default[29] = {
  1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  -1, -1, -1, -1, -1,
};

constexpr std::array<seq_entry, 64> ll_predefined
  = predefined (ll_default, 6, seq_kind::literal_length);
constexpr std::array<seq_entry, 64> ml_predefined
  = predefined (ml_default, 6, seq_kind::match_length);
constexpr std::array<seq_entry, 64> of_predefined
  = predefined (of_default, 5, seq_kind::offset);

/* Bits read forwards, least significant first; used for table
   descriptions.  */
struct forward_bits
{
  const unsigned char *p;
  const unsigned char *end;
  uint64_t bitpos;

  bool peek (unsigned n, uint32_t *v) const
  {
    uint64_t last = bitpos + n;
    if (last > uint64_t (end - p) * 8)
      return false;
    uint32_t r = 0;
    for (unsigned i = 0; i < n; i++)
      {
	uint64_t b = bitpos + i;
	r |= uint32_t ((p[b / 8] >> (b % 8)) & 1) << i;
      }
    *v = r;
    return true;
  }
};

/* A bitstream read backwards from its last byte, whose highest set bit
   marks where it starts; past its beginning it reads zeros.  */
struct backward_bits
{
  const unsigned char *p;
  int64_t left;

  bool init (const unsigned char *start, size_t size)
  {
    if (size == 0 || start[size - 1] == 0)
      return false;
    p = start;
    left = int64_t (size) * 8 - 8 + highest_bit (start[size - 1]);
    return true;
  }

  uint64_t peek (unsigned n) const
  {
    int64_t lo = left - n;
    int64_t hi = left;
    if (n == 0 || hi <= 0)
      return 0;
    unsigned pad = 0;
    if (lo < 0)
      {
	pad = -lo;
	lo = 0;
      }
    size_t first = lo / 8;
    size_t last = (hi - 1) / 8;
    uint64_t v = 0;
    for (size_t i = last + 1; i-- > first;)
      v = (v << 8) | p[i];
    v >>= lo % 8;
    v &= (uint64_t (1) << (hi - lo)) - 1;
    return v << pad;
  }

  uint64_t read (unsigned n)
  {
    uint64_t v = peek (n);
    left -= n;
    return v;
  }

  bool overflowed () const { return left < 0; }
};

} // namespace

int
trell_fse_table (const unsigned char **cursor, const unsigned char *end,
		 int16_t *counts, unsigned max_symbol, void *table,
		 unsigned *log)
{
  forward_bits fb { *cursor, end, 0 };
  uint32_t v;
  if (!fb.peek (4, &v))
    return 0;
  fb.bitpos += 4;
  unsigned accuracy = v + 5;
  if (accuracy > *log)
    return 0;

  int32_t remaining = (int32_t (1) << accuracy) + 1;
  int32_t threshold = int32_t (1) << accuracy;
  unsigned nbits = accuracy + 1;
  unsigned symbol = 0;
  bool previous_zero = false;
  while (remaining > 1 && symbol <= max_symbol)
    {
      if (previous_zero)
	{
	  unsigned n = symbol;
	  for (;;)
	    {
	      if (!fb.peek (2, &v))
		return 0;
	      fb.bitpos += 2;
	      n += v;
	      if (v != 3)
		break;
	    }
	  if (n > max_symbol + 1)
	    return 0;
	  while (symbol < n)
	    counts[symbol++] = 0;
	  previous_zero = false;
	  if (symbol > max_symbol)
	    break;
	}

      int32_t max = (2 * threshold - 1) - remaining;
      int32_t count;
      uint32_t low;
      if (!fb.peek (nbits - 1, &low))
	return 0;
      if (int32_t (low & (threshold - 1)) < max)
	{
	  count = low & (threshold - 1);
	  fb.bitpos += nbits - 1;
	}
      else
	{
	  uint32_t full;
	  if (!fb.peek (nbits, &full))
	    return 0;
	  count = full & (2 * threshold - 1);
	  if (count >= threshold)
	    count -= max;
	  fb.bitpos += nbits;
	}
      count--;
      remaining -= count < 0 ? -count : count;
      counts[symbol++] = count;
      previous_zero = count == 0;
      while (remaining < threshold && nbits > 1)
	{
	  nbits--;
	  threshold >>= 1;
	}
    }
  if (remaining != 1)
    return 0;

  uint16_t *counters = reinterpret_cast<uint16_t *> (counts + 256);
  if (!build_fse (counts, symbol, accuracy, counters,
		  static_cast<fse_entry *> (table)))
    return 0;
  *cursor += (fb.bitpos + 7) / 8;
  *log = accuracy;
  return 1;
}

namespace {

/* The decoder's state across the blocks of a frame.  */
struct zstd_frame
{
  unsigned char *work;
  unsigned char *out;
  size_t out_size;
  size_t op;
  unsigned huffman_bits;	/* 0: no Huffman table yet */
  const seq_entry *tables[3];
  unsigned logs[3];
  uint64_t reps[3];
};

uint16_t *
huffman_table (zstd_frame &f)
{
  return reinterpret_cast<uint16_t *> (f.work + huffman_table_offset);
}

/* Reads compressed Huffman weights into WEIGHTS; returns their count or
   -1.  */
int
read_fse_weights (const unsigned char *p, size_t size, unsigned char *work,
		  unsigned char *weights)
{
  const unsigned char *cursor = p;
  unsigned log = 6;
  int16_t *counts = reinterpret_cast<int16_t *> (work + scratch_offset);
  fse_entry *table = reinterpret_cast<fse_entry *> (work + weight_table_offset);
  if (!trell_fse_table (&cursor, p + size, counts, 255, table, &log))
    return -1;
  backward_bits bits;
  if (!bits.init (cursor, p + size - cursor))
    return -1;
  uint32_t s1 = bits.read (log);
  uint32_t s2 = bits.read (log);
  int n = 0;
  for (;;)
    {
      for (int which = 0; which < 2; which++)
	{
	  uint32_t &st = which == 0 ? s1 : s2;
	  uint32_t &other = which == 0 ? s2 : s1;
	  if (n >= 255)
	    return -1;
	  weights[n++] = table[st].symbol;
	  st = table[st].base + bits.read (table[st].bits);
	  if (bits.overflowed ())
	    {
	      if (n >= 255)
		return -1;
	      weights[n++] = table[other].symbol;
	      return n;
	    }
	}
    }
}

/* Reads a Huffman tree description at P and builds the literal table;
   returns the bytes used or 0.  */
size_t
read_huffman_tree (zstd_frame &f, const unsigned char *p, size_t size)
{
  if (size == 0)
    return 0;
  unsigned char weights[256];
  int n;
  size_t used;
  unsigned header = p[0];
  if (header >= 128)
    {
      n = header - 127;
      used = 1 + (n + 1) / 2;
      if (used > size)
	return 0;
      for (int i = 0; i < n; i++)
	weights[i] = i % 2 == 0 ? p[1 + i / 2] >> 4 : p[1 + i / 2] & 0xf;
    }
  else
    {
      used = 1 + header;
      if (used > size)
	return 0;
      n = read_fse_weights (p + 1, header, f.work, weights);
      if (n < 0)
	return 0;
    }

  uint32_t sum = 0;
  for (int i = 0; i < n; i++)
    {
      if (weights[i] > 12)
	return 0;
      if (weights[i] > 0)
	sum += uint32_t (1) << (weights[i] - 1);
    }
  if (sum < 1 || sum > 2047)
    return 0;
  unsigned bits = highest_bit (sum) + 1;
  uint32_t rest = (uint32_t (1) << bits) - sum;
  if ((rest & (rest - 1)) != 0)
    return 0;
  weights[n++] = highest_bit (rest) + 1;
  if (bits > max_huffman_bits)
    return 0;

  uint32_t rank_count[13] = {};
  for (int i = 0; i < n; i++)
    rank_count[weights[i]]++;
  if (rank_count[1] < 2 || rank_count[1] % 2 != 0)
    return 0;

  /* Symbols of the lowest weight (longest codes) take the lowest
     entries.  */
  uint32_t rank_start[14] = {};
  for (unsigned w = 1; w <= 12; w++)
    rank_start[w + 1] = rank_start[w] + (rank_count[w] << (w - 1));
  uint16_t *table = huffman_table (f);
  for (int s = 0; s < n; s++)
    {
      unsigned w = weights[s];
      if (w == 0)
	continue;
      uint16_t entry = (uint16_t (s) << 8) | (bits + 1 - w);
      uint32_t len = uint32_t (1) << (w - 1);
      for (uint32_t i = 0; i < len; i++)
	table[rank_start[w] + i] = entry;
      rank_start[w] += len;
    }
  f.huffman_bits = bits;
  return used;
}

/* Decodes one Huffman stream of COUNT literals into DST.  */
bool
decode_huffman_stream (const zstd_frame &f, const unsigned char *p,
		       size_t size, unsigned char *dst, size_t count)
{
  backward_bits bits;
  if (!bits.init (p, size))
    return false;
  const uint16_t *table
    = reinterpret_cast<const uint16_t *> (f.work + huffman_table_offset);
  unsigned tb = f.huffman_bits;
  for (size_t i = 0; i < count; i++)
    {
      uint16_t e = table[bits.peek (tb)];
      dst[i] = e >> 8;
      bits.left -= e & 0xff;
    }
  return bits.left == 0;
}

/* The literals section at *P: decodes the literals into the tail of the
   output and sets *LIT_SIZE; moves *P past it.  */
bool
read_literals (zstd_frame &f, const unsigned char **pp,
	       const unsigned char *end, size_t *lit_size)
{
  const unsigned char *p = *pp;
  if (p >= end)
    return false;
  unsigned type = p[0] & 3;
  unsigned format = (p[0] >> 2) & 3;
  size_t avail = end - p;
  size_t regen, comp = 0, header;
  bool four_streams = false;

  if (type < 2)
    {
      if ((format & 1) == 0)
	{
	  header = 1;
	  regen = p[0] >> 3;
	}
      else if (format == 1)
	{
	  header = 2;
	  if (avail < 2)
	    return false;
	  regen = (p[0] >> 4) + (size_t (p[1]) << 4);
	}
      else
	{
	  header = 3;
	  if (avail < 3)
	    return false;
	  regen = (p[0] >> 4) + (size_t (p[1]) << 4) + (size_t (p[2]) << 12);
	}
    }
  else
    {
      header = format < 2 ? 3 : format == 2 ? 4 : 5;
      if (avail < header)
	return false;
      uint64_t h = 0;
      for (size_t i = header; i-- > 0;)
	h = (h << 8) | p[i];
      unsigned size_bits = format < 2 ? 10 : format == 2 ? 14 : 18;
      regen = (h >> 4) & ((uint64_t (1) << size_bits) - 1);
      comp = (h >> (4 + size_bits)) & ((uint64_t (1) << size_bits) - 1);
      four_streams = format != 0;
    }
  p += header;
  avail -= header;

  if (regen > f.out_size - f.op)
    return false;
  unsigned char *dst = f.out + f.out_size - regen;

  if (type == 0)
    {
      if (regen > avail)
	return false;
      memmove (dst, p, regen);
      p += regen;
    }
  else if (type == 1)
    {
      if (avail < 1)
	return false;
      memset (dst, p[0], regen);
      p += 1;
    }
  else
    {
      if (comp > avail)
	return false;
      const unsigned char *streams = p;
      size_t streams_size = comp;
      if (type == 2)
	{
	  size_t used = read_huffman_tree (f, p, comp);
	  if (used == 0)
	    return false;
	  streams += used;
	  streams_size -= used;
	}
      else if (f.huffman_bits == 0)
	return false;

      if (!four_streams)
	{
	  if (!decode_huffman_stream (f, streams, streams_size, dst, regen))
	    return false;
	}
      else
	{
	  if (streams_size < 6)
	    return false;
	  size_t sizes[4];
	  size_t total = 6;
	  for (int i = 0; i < 3; i++)
	    {
	      sizes[i] = streams[2 * i] | (size_t (streams[2 * i + 1]) << 8);
	      total += sizes[i];
	    }
	  if (total > streams_size)
	    return false;
	  sizes[3] = streams_size - total;
	  size_t segment = (regen + 3) / 4;
	  if (3 * segment > regen)
	    return false;
	  const unsigned char *s = streams + 6;
	  for (int i = 0; i < 4; i++)
	    {
	      size_t count = i < 3 ? segment : regen - 3 * segment;
	      if (!decode_huffman_stream (f, s, sizes[i], dst + i * segment,
					  count))
		return false;
	      s += sizes[i];
	    }
	}
      p += comp;
    }

  *pp = p;
  *lit_size = regen;
  return true;
}

/* Widens a freshly built table of 2^LOG entries in place.  */
void
widen (void *table, unsigned log, seq_kind kind)
{
  unsigned char *base = static_cast<unsigned char *> (table);
  for (size_t i = size_t (1) << log; i-- > 0;)
    {
      fse_entry e;
      memcpy (&e, base + 4 * i, sizeof e);
      seq_entry w {};
      set_value (&w, kind, e.symbol);
      w.bits = e.bits;
      w.base = e.base;
      memcpy (base + 8 * i, &w, sizeof w);
    }
}

/* Reads the table of one sequence kind per MODE.  */
bool
read_seq_table (zstd_frame &f, int which, unsigned mode,
		const unsigned char **p, const unsigned char *end)
{
  static const seq_kind kinds[3]
    = { seq_kind::literal_length, seq_kind::offset, seq_kind::match_length };
  static const unsigned max_symbols[3]
    = { max_ll_symbol, max_of_symbol, max_ml_symbol };
  static const unsigned max_logs[3] = { max_ll_log, max_of_log, max_ml_log };
  static const size_t offsets[3]
    = { ll_table_offset, of_table_offset, ml_table_offset };
  static const std::array<seq_entry, 64> *const defaults[3]
    = { &ll_predefined, &of_predefined, &ml_predefined };
  static const unsigned default_logs[3] = { 6, 5, 6 };

  seq_entry *own = reinterpret_cast<seq_entry *> (f.work + offsets[which]);
  switch (mode)
    {
    case 0:
      f.tables[which] = defaults[which]->data ();
      f.logs[which] = default_logs[which];
      return true;
    case 1:
      {
	if (*p >= end || **p > max_symbols[which])
	  return false;
	seq_entry e {};
	set_value (&e, kinds[which], **p);
	own[0] = e;
	++*p;
	f.tables[which] = own;
	f.logs[which] = 0;
	return true;
      }
    case 2:
      {
	unsigned log = max_logs[which];
	int16_t *counts = reinterpret_cast<int16_t *> (f.work + scratch_offset);
	if (!trell_fse_table (p, end, counts, max_symbols[which], own, &log))
	  return false;
	widen (own, log, kinds[which]);
	f.tables[which] = own;
	f.logs[which] = log;
	return true;
      }
    default:
      return f.tables[which] != nullptr;
    }
}

/* Copies a match of LEN bytes from OFFSET back.  */
void
copy_match (unsigned char *out, size_t op, size_t offset, size_t len)
{
  unsigned char *dst = out + op;
  const unsigned char *src = dst - offset;
  if (offset >= len)
    memcpy (dst, src, len);
  else
    for (size_t done = 0; done < len; done += offset)
      memcpy (dst + done, src + done,
	      len - done < offset ? len - done : offset);
}

bool
decode_compressed_block (zstd_frame &f, const unsigned char *p,
			 const unsigned char *end)
{
  size_t lit_size;
  if (!read_literals (f, &p, end, &lit_size))
    return false;
  size_t lit_pos = f.out_size - lit_size;

  if (p >= end)
    return false;
  size_t nseq = p[0];
  if (nseq < 128)
    p += 1;
  else if (nseq < 255)
    {
      if (end - p < 2)
	return false;
      nseq = ((nseq - 128) << 8) + p[1];
      p += 2;
    }
  else
    {
      if (end - p < 3)
	return false;
      nseq = p[1] + (size_t (p[2]) << 8) + 0x7f00;
      p += 3;
    }

  if (nseq > 0)
    {
      if (p >= end)
	return false;
      unsigned modes = *p++;
      if ((modes & 3) != 0)
	return false;
      if (!read_seq_table (f, 0, modes >> 6, &p, end)
	  || !read_seq_table (f, 1, (modes >> 4) & 3, &p, end)
	  || !read_seq_table (f, 2, (modes >> 2) & 3, &p, end))
	return false;

      backward_bits bits;
      if (!bits.init (p, end - p))
	return false;
      const seq_entry *ll = f.tables[0], *of = f.tables[1], *ml = f.tables[2];
      uint32_t ll_state = bits.read (f.logs[0]);
      uint32_t of_state = bits.read (f.logs[1]);
      uint32_t ml_state = bits.read (f.logs[2]);

      for (size_t i = 0; i < nseq; i++)
	{
	  const seq_entry &o = of[of_state];
	  const seq_entry &m = ml[ml_state];
	  const seq_entry &l = ll[ll_state];
	  uint64_t offset_value = o.baseline + bits.read (o.extra_bits);
	  uint64_t match_len = m.baseline + bits.read (m.extra_bits);
	  uint64_t lit_len = l.baseline + bits.read (l.extra_bits);

	  uint64_t offset;
	  if (offset_value > 3)
	    {
	      offset = offset_value - 3;
	      f.reps[2] = f.reps[1];
	      f.reps[1] = f.reps[0];
	      f.reps[0] = offset;
	    }
	  else
	    {
	      unsigned idx = offset_value + (lit_len == 0 ? 1 : 0);
	      if (idx == 1)
		offset = f.reps[0];
	      else
		{
		  offset = idx == 2 ? f.reps[1]
			   : idx == 3 ? f.reps[2]
				      : f.reps[0] - 1;
		  if (idx != 2)
		    f.reps[2] = f.reps[1];
		  f.reps[1] = f.reps[0];
		  f.reps[0] = offset;
		}
	    }

	  if (i + 1 < nseq)
	    {
	      ll_state = l.base + bits.read (l.bits);
	      ml_state = m.base + bits.read (m.bits);
	      of_state = o.base + bits.read (o.bits);
	    }
	  if (bits.overflowed ())
	    return false;

	  /* Literals move forward from the tail; the match must then fit
	     in front of the literals still waiting.  */
	  if (lit_len > f.out_size - lit_pos)
	    return false;
	  memmove (f.out + f.op, f.out + lit_pos, lit_len);
	  f.op += lit_len;
	  lit_pos += lit_len;
	  if (offset == 0 || offset > f.op || match_len > lit_pos - f.op)
	    return false;
	  copy_match (f.out, f.op, offset, match_len);
	  f.op += match_len;
	}
      if (bits.left != 0)
	return false;
    }

  size_t rest = f.out_size - lit_pos;
  memmove (f.out + f.op, f.out + lit_pos, rest);
  f.op += rest;
  return true;
}

} // namespace

int
trell_zstd_decode (const unsigned char *in, size_t in_size,
		   unsigned char *work, unsigned char *out, size_t out_size)
{
  static const unsigned char magic[4] = { 0x28, 0xb5, 0x2f, 0xfd };
  if (in_size < 5 || memcmp (in, magic, 4) != 0)
    return 0;
  unsigned descriptor = in[4];
  if ((descriptor & 0x20) == 0 || (descriptor & 0x0b) != 0)
    return 0;
  static const unsigned fcs_bytes[4] = { 1, 2, 4, 8 };
  unsigned n = fcs_bytes[descriptor >> 6];
  size_t pos = 5;
  if (in_size - pos < n)
    return 0;
  uint64_t content = 0;
  for (unsigned i = n; i-- > 0;)
    content = (content << 8) | in[pos + i];
  if (n == 2)
    content += 256;
  pos += n;
  if (content != out_size)
    return 0;

  zstd_frame f;
  memset (&f, 0, sizeof f);
  f.work = work;
  f.out = out;
  f.out_size = out_size;
  f.reps[0] = 1;
  f.reps[1] = 4;
  f.reps[2] = 8;

  for (;;)
    {
      if (in_size - pos < 3)
	return 0;
      uint32_t h = in[pos] | (uint32_t (in[pos + 1]) << 8)
		   | (uint32_t (in[pos + 2]) << 16);
      pos += 3;
      bool last = (h & 1) != 0;
      unsigned type = (h >> 1) & 3;
      size_t size = h >> 3;
      switch (type)
	{
	case 0:
	  if (size > in_size - pos || size > out_size - f.op)
	    return 0;
	  if (size != 0)
	    memcpy (out + f.op, in + pos, size);
	  f.op += size;
	  pos += size;
	  break;
	case 1:
	  if (in_size - pos < 1 || size > out_size - f.op)
	    return 0;
	  memset (out + f.op, in[pos], size);
	  f.op += size;
	  pos += 1;
	  break;
	case 2:
	  if (size > in_size - pos
	      || !decode_compressed_block (f, in + pos, in + pos + size))
	    return 0;
	  pos += size;
	  break;
	default:
	  return 0;
	}
      if (last)
	break;
    }

  if ((descriptor & 0x04) != 0)
    {
      if (in_size - pos < 4)
	return 0;
      pos += 4;
    }
  return pos == in_size;
}

int
backtrace_uncompress_zstd (trell_state *state,
			   const unsigned char *compressed,
			   size_t compressed_size,
			   trell_error_callback error_callback, void *data,
			   unsigned char *uncompressed,
			   size_t uncompressed_size)
{
  void *work = backtrace_alloc (state, trell_zstd_work_size, error_callback,
				data);
  if (work == nullptr)
    return 0;
  int ret = trell_zstd_decode (compressed, compressed_size,
			       static_cast<unsigned char *> (work),
			       uncompressed, uncompressed_size);
  backtrace_free (state, work, trell_zstd_work_size, error_callback, data);
  return ret;
}
