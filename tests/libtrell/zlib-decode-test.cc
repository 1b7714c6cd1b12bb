// The zlib decoder against streams made by the real zlib.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "libtrell/alloc.h"
#include "libtrell/decompress.h"
#include "tests/libtrell/test-util.h"

using namespace trell_test;

namespace {

struct deflate_options
{
  int level = Z_DEFAULT_COMPRESSION;
  int strategy = Z_DEFAULT_STRATEGY;
  /* Flush this often (0: never) so that the stream has many blocks.  */
  size_t flush_every = 0;
  int flush = Z_FULL_FLUSH;
};

bytes
zlib_compress (const bytes &in, const deflate_options &opt)
{
  z_stream zs;
  memset (&zs, 0, sizeof zs);
  EXPECT_EQ (deflateInit2 (&zs, opt.level, Z_DEFLATED, 15, 8, opt.strategy),
	     Z_OK);
  bytes out (deflateBound (&zs, in.size ()) + 64 + in.size () / 8);
  zs.next_out = out.data ();
  zs.avail_out = out.size ();
  size_t step = opt.flush_every != 0 ? opt.flush_every : in.size () + 1;
  size_t pos = 0;
  do
    {
      size_t n = std::min (step, in.size () - pos);
      zs.next_in = const_cast<unsigned char *> (in.data ()) + pos;
      zs.avail_in = n;
      pos += n;
      int flush = pos == in.size () ? Z_FINISH : opt.flush;
      int ret = deflate (&zs, flush);
      EXPECT_TRUE (ret == Z_OK || ret == Z_STREAM_END) << ret;
    }
  while (pos < in.size ());
  if (in.empty ())
    {
      EXPECT_EQ (deflate (&zs, Z_FINISH), Z_STREAM_END);
    }
  out.resize (zs.total_out);
  deflateEnd (&zs);
  return out;
}

class TrellZlib : public ::testing::Test
{
protected:
  void SetUp () override
  {
    state = new_state (&log);
    ASSERT_NE (state, nullptr);
    work = static_cast<uint16_t *> (
      backtrace_alloc (state, trell_zlib_work_size, nullptr, nullptr));
    ASSERT_NE (work, nullptr);
  }

  /* Decodes STREAM into a buffer of SIZE bytes; empty optional on
     failure.  */
  bool inflate (const bytes &stream, size_t size, bytes *out)
  {
    out->assign (size, 0xee);
    return trell_inflate (stream.data (), stream.size (), work, out->data (),
			  size) == 1;
  }

  error_log log;
  trell_state *state = nullptr;
  uint16_t *work = nullptr;
};

const kind all_kinds[] = { kind::random, kind::text,   kind::zeros,
			   kind::mixed,  kind::skewed, kind::few };
const size_t sizes[] = { 0, 1, 2, 3, 5, 100, 4095, 65536, 300001 };

TEST_F (TrellZlib, MatchesRealZlibOverLevelsAndStrategies)
{
  struct
  {
    const char *name;
    deflate_options opt;
  } cases[] = {
    { "stored", { 0, Z_DEFAULT_STRATEGY } },
    { "fast", { 1, Z_DEFAULT_STRATEGY } },
    { "default", { 6, Z_DEFAULT_STRATEGY } },
    { "best", { 9, Z_DEFAULT_STRATEGY } },
    { "fixed", { 6, Z_FIXED } },
    { "huffman-only", { 6, Z_HUFFMAN_ONLY } },
    { "rle", { 6, Z_RLE } },
    { "filtered", { 9, Z_FILTERED } },
    { "full-flush", { 6, Z_DEFAULT_STRATEGY, 1000, Z_FULL_FLUSH } },
    { "sync-flush", { 9, Z_DEFAULT_STRATEGY, 777, Z_SYNC_FLUSH } },
    { "partial-flush", { 6, Z_FIXED, 333, Z_PARTIAL_FLUSH } },
    { "block-flush", { 6, Z_DEFAULT_STRATEGY, 5000, Z_BLOCK } },
  };
  for (const auto &c : cases)
    for (kind k : all_kinds)
      for (size_t size : sizes)
	{
	  SCOPED_TRACE (std::string (c.name) + " " + describe (k, size));
	  bytes in = make_input (k, size);
	  bytes stream = zlib_compress (in, c.opt);
	  bytes out;
	  ASSERT_TRUE (inflate (stream, in.size (), &out));
	  ASSERT_EQ (out, in);
	}
}

TEST_F (TrellZlib, StoredBlockThenFixedBlockRealigns)
{
  /* A stored block leaves the input at a byte boundary that is not a
     word boundary; the fixed block after it must be read from there.  */
  for (size_t first : { 1, 2, 3, 4, 5, 6, 7, 1000 })
    {
      SCOPED_TRACE (first);
      bytes in = make_input (kind::text, first + 5000);
      z_stream zs;
      memset (&zs, 0, sizeof zs);
      ASSERT_EQ (deflateInit (&zs, 0), Z_OK);
      bytes out (in.size () * 2 + 1000);
      zs.next_out = out.data ();
      zs.avail_out = out.size ();
      zs.next_in = in.data ();
      zs.avail_in = first;
      ASSERT_EQ (deflate (&zs, Z_BLOCK), Z_OK);
      ASSERT_EQ (deflateParams (&zs, 6, Z_FIXED), Z_OK);
      zs.avail_in = in.size () - first;
      ASSERT_EQ (deflate (&zs, Z_FINISH), Z_STREAM_END);
      out.resize (zs.total_out);
      deflateEnd (&zs);
      bytes result;
      ASSERT_TRUE (inflate (out, in.size (), &result));
      EXPECT_EQ (result, in);
    }
}

TEST_F (TrellZlib, WrongSizesAndChecksumsFail)
{
  bytes in = make_input (kind::text, 10000);
  bytes stream = zlib_compress (in, {});
  bytes out;
  EXPECT_FALSE (inflate (stream, in.size () - 1, &out)) << "one byte short";
  EXPECT_FALSE (inflate (stream, in.size () + 1, &out)) << "one byte over";
  EXPECT_FALSE (inflate (stream, 0, &out));

  bytes bad_adler = stream;
  bad_adler.back () ^= 1;
  EXPECT_FALSE (inflate (bad_adler, in.size (), &out));

  /* Trailing bytes after the stream are read as another stream.  */
  bytes trailing = stream;
  trailing.insert (trailing.end (), { 1, 2, 3, 4, 5, 6 });
  EXPECT_FALSE (inflate (trailing, in.size (), &out));
}

TEST_F (TrellZlib, EveryTruncationFailsCleanly)
{
  for (kind k : { kind::text, kind::random })
    {
      bytes in = make_input (k, 3000);
      bytes stream = zlib_compress (in, {});
      for (size_t len = 0; len < stream.size (); len++)
	{
	  bytes cut (stream.begin (), stream.begin () + len);
	  bytes out;
	  EXPECT_FALSE (inflate (cut, in.size (), &out)) << len;
	}
    }
}

TEST_F (TrellZlib, BitFlipsNeverCrash)
{
  /* Damage anywhere must end in failure or, rarely, in some output;
     never in a read or write outside the buffers.  */
  bytes in = make_input (kind::mixed, 20000);
  for (int level : { 0, 1, 9 })
    {
      bytes stream = zlib_compress (in, { level, Z_DEFAULT_STRATEGY });
      for (size_t i = 0; i < stream.size (); i += 1 + stream.size () / 500)
	for (int bit = 0; bit < 8; bit += 3)
	  {
	    bytes bad = stream;
	    bad[i] ^= 1 << bit;
	    bytes out;
	    inflate (bad, in.size (), &out);
	  }
    }
}

/* Bits least significant first, as DEFLATE packs them.  */
struct bit_writer
{
  bytes out;
  unsigned nbits = 0;
  void put (uint32_t value, unsigned n)
  {
    for (unsigned i = 0; i < n; i++, nbits++)
      {
	if (nbits % 8 == 0)
	  out.push_back (0);
	out.back () |= ((value >> i) & 1) << (nbits % 8);
      }
  }
};

bytes
with_zlib_frame (const bytes &deflate_data, const bytes &content)
{
  bytes s = { 0x78, 0x9c };
  s.insert (s.end (), deflate_data.begin (), deflate_data.end ());
  uLong a = adler32 (1, content.data (), content.size ());
  for (int shift = 24; shift >= 0; shift -= 8)
    s.push_back ((a >> shift) & 0xff);
  return s;
}

TEST_F (TrellZlib, HandMadeHeadersAndTables)
{
  bytes out;
  {
    /* A dynamic block whose first code-length symbol repeats a length
       that was never read.  Code-length codes: symbols 0 and 16 of one
       bit each, so 16 has the code 1.  */
    bit_writer w;
    w.put (1, 1);
    w.put (2, 2);
    w.put (0, 5);
    w.put (0, 5);
    w.put (15, 4);
    for (int i = 0; i < 19; i++)
      w.put (i == 0 || i == 3 ? 1 : 0, 3);
    w.put (1, 1);
    w.put (0, 2);
    w.out.resize (w.out.size () + 8);
    EXPECT_FALSE (inflate (with_zlib_frame (w.out, {}), 0, &out));
  }

  bytes content = { 'a', 'b', 'c' };
  bytes good = zlib_compress (content, {});
  ASSERT_TRUE (inflate (good, 3, &out));
  struct
  {
    const char *name;
    unsigned char h0, h1;
  } headers[] = {
    { "method 7", 0x77, 0x00 },
    { "window 32K+", 0x88, 0x00 },
    { "preset dictionary", 0x78, 0xbb },
    { "check bits", 0x78, 0x9d },
  };
  for (const auto &h : headers)
    {
      bytes bad = good;
      bad[0] = h.h0;
      bad[1] = h.h1;
      EXPECT_FALSE (inflate (bad, 3, &out)) << h.name;
    }

  {
    /* Block type 3 is reserved.  */
    bit_writer w;
    w.put (1, 1);
    w.put (3, 2);
    w.out.resize (8);
    EXPECT_FALSE (inflate (with_zlib_frame (w.out, {}), 0, &out));
  }
  {
    /* A stored block whose length and its complement disagree.  */
    bytes d = { 0x01, 0x03, 0x00, 0xfc, 0xfe, 'a', 'b', 'c' };
    EXPECT_FALSE (inflate (with_zlib_frame (d, content), 3, &out));
    d[4] = 0xff;
    ASSERT_TRUE (inflate (with_zlib_frame (d, content), 3, &out));
    EXPECT_EQ (out, content);
  }
  {
    /* A fixed block whose first code is a copy: nothing to copy from.  */
    bit_writer w;
    w.put (1, 1);
    w.put (1, 2);
    w.put (0x40, 7);   /* symbol 257 (reversed 7-bit code 0000001) */
    w.put (0, 5);      /* distance 1 */
    w.put (0, 7);      /* end of block */
    w.out.resize (w.out.size () + 4);
    EXPECT_FALSE (inflate (with_zlib_frame (w.out, bytes (3, 0)), 3, &out));
  }
}

TEST (TrellHuffman, RejectsOverSubscribedAndOverlongCodes)
{
  std::vector<uint16_t> work (trell_zlib_work_size / 2);
  uint16_t *table = work.data ();
  unsigned char three_ones[] = { 1, 1, 1 };
  EXPECT_EQ (trell_huffman_table (three_ones, 3, work.data (), table), 0);
  unsigned char sixteen[] = { 16, 1 };
  EXPECT_EQ (trell_huffman_table (sixteen, 2, work.data (), table), 0);
  /* An incomplete code is accepted.  */
  unsigned char one[] = { 0, 1 };
  EXPECT_EQ (trell_huffman_table (one, 2, work.data (), table), 1);
  /* Codes of 9 to 15 bits sharing first bits: a complete code whose
     longest codes are 15 bits.  */
  unsigned char deep[16];
  for (int i = 0; i < 15; i++)
    deep[i] = i + 1;
  deep[15] = 15;
  ASSERT_EQ (trell_huffman_table (deep, 16, work.data (), table), 1);
  EXPECT_NE (table[0xff] & 0x1000, 0) << "all-ones prefix leads on";
}

TEST_F (TrellZlib, ZdebugSections)
{
  bytes in = make_input (kind::text, 70000);
  bytes stream = zlib_compress (in, {});
  bytes section = { 'Z', 'L', 'I', 'B' };
  for (int shift = 56; shift >= 0; shift -= 8)
    section.push_back ((uint64_t (in.size ()) >> shift) & 0xff);
  section.insert (section.end (), stream.begin (), stream.end ());

  unsigned char *out = nullptr;
  size_t out_size = 1;
  ASSERT_EQ (backtrace_uncompress_zdebug (state, section.data (),
					  section.size (), error_log::callback,
					  &log, &out, &out_size),
	     1);
  ASSERT_NE (out, nullptr);
  EXPECT_EQ (bytes (out, out + out_size), in);
  backtrace_free (state, out, out_size, nullptr, nullptr);

  /* Too short, not "ZLIB", or not decodable: no output and no report.  */
  bytes bad_magic = section;
  bad_magic[0] = 'z';
  bytes bad_size = section;
  bad_size[11] ^= 1;
  for (const bytes &b : { bytes (section.begin (), section.begin () + 11),
			  bad_magic, bad_size })
    {
      out = reinterpret_cast<unsigned char *> (1);
      out_size = 1;
      EXPECT_EQ (trell_zdebug_section (state, b.data (), b.size (), work,
				       error_log::callback, &log, &out,
				       &out_size),
		 1);
      EXPECT_EQ (out, nullptr);
      EXPECT_EQ (out_size, 0u);
    }
  EXPECT_TRUE (log.calls.empty ());

  /* An impossible size fails the allocation, which reports it.  */
  bytes huge = section;
  for (int i = 4; i < 12; i++)
    huge[i] = 0xff;
  EXPECT_EQ (trell_zdebug_section (state, huge.data (), huge.size (), work,
				   error_log::callback, &log, &out,
				   &out_size),
	     0);
  ASSERT_EQ (log.calls.size (), 1u);
  EXPECT_EQ (log.calls[0].first, "mmap");
}

} // namespace
