// The Zstandard decoder against frames made by the real libzstd.

#include <gtest/gtest.h>
#include <zstd.h>

#include <cstring>

#include "libtrell/alloc.h"
#include "libtrell/decompress.h"
#include "tests/libtrell/test-util.h"

using namespace trell_test;

namespace {

struct zstd_options
{
  int level = 3;
  bool checksum = false;
  /* Flush this often (0: never) so that the frame has many blocks.  */
  size_t flush_every = 0;
  /* A window at least as large as the inputs of the cross-checks, so
     that frames are single-segment as section compression makes them.  */
  int window_log = 20;
};

bytes
zstd_compress (const bytes &in, const zstd_options &opt)
{
  ZSTD_CCtx *cctx = ZSTD_createCCtx ();
  ZSTD_CCtx_setParameter (cctx, ZSTD_c_compressionLevel, opt.level);
  ZSTD_CCtx_setParameter (cctx, ZSTD_c_checksumFlag, opt.checksum);
  ZSTD_CCtx_setParameter (cctx, ZSTD_c_windowLog, opt.window_log);
  ZSTD_CCtx_setPledgedSrcSize (cctx, in.size ());
  bytes out (ZSTD_compressBound (in.size ()) + 1024 + in.size () / 16);
  ZSTD_outBuffer ob = { out.data (), out.size (), 0 };
  size_t step = opt.flush_every != 0 ? opt.flush_every : in.size () + 1;
  size_t pos = 0;
  for (;;)
    {
      size_t n = std::min (step, in.size () - pos);
      ZSTD_inBuffer ib = { in.data () + pos, n, 0 };
      pos += n;
      ZSTD_EndDirective end = pos == in.size () ? ZSTD_e_end : ZSTD_e_flush;
      size_t left;
      do
	left = ZSTD_compressStream2 (cctx, &ob, &ib, end);
      while (!ZSTD_isError (left) && left != 0);
      EXPECT_FALSE (ZSTD_isError (left)) << ZSTD_getErrorName (left);
      if (end == ZSTD_e_end)
	break;
    }
  out.resize (ob.pos);
  ZSTD_freeCCtx (cctx);
  return out;
}

class TrellZstd : public ::testing::Test
{
protected:
  void SetUp () override
  {
    state = new_state (&log);
    ASSERT_NE (state, nullptr);
  }

  bool decode (const bytes &frame, size_t size, bytes *out)
  {
    out->assign (size, 0xee);
    return backtrace_uncompress_zstd (state, frame.data (), frame.size (),
				      error_log::callback, &log, out->data (),
				      size)
	   == 1;
  }

  error_log log;
  trell_state *state = nullptr;
};

const kind all_kinds[] = { kind::random, kind::text,   kind::zeros,
			   kind::mixed,  kind::skewed, kind::few };
const size_t sizes[] = { 0, 1, 2, 100, 4096, 65537, 200000, 600000 };

TEST_F (TrellZstd, MatchesRealLibzstd)
{
  struct
  {
    const char *name;
    zstd_options opt;
  } cases[] = {
    { "level-3", {} },
    { "level-1", { 1 } },
    { "fast", { -5 } },
    { "level-19", { 19 } },
    { "checksum", { 3, true } },
    { "flushed", { 3, false, 5000 } },
    { "flushed-small", { 9, true, 300 } },
    { "flushed-fast", { -1, false, 20000 } },
  };
  for (const auto &c : cases)
    for (kind k : all_kinds)
      for (size_t size : sizes)
	{
	  SCOPED_TRACE (std::string (c.name) + " " + describe (k, size));
	  bytes in = make_input (k, size, 3);
	  bytes frame = zstd_compress (in, c.opt);
	  ASSERT_NE (frame[4] & 0x20, 0) << "single segment";
	  bytes out;
	  ASSERT_TRUE (decode (frame, in.size (), &out));
	  ASSERT_EQ (out, in);
	}
  EXPECT_TRUE (log.calls.empty ());
}

TEST_F (TrellZstd, FrameHeaderChecks)
{
  bytes in = make_input (kind::text, 20000);
  bytes frame = zstd_compress (in, {});
  bytes out;
  ASSERT_TRUE (decode (frame, in.size (), &out));
  EXPECT_FALSE (decode (frame, in.size () - 1, &out)) << "size one less";
  EXPECT_FALSE (decode (frame, in.size () + 1, &out)) << "size one more";

  bytes dict_id = frame;
  dict_id[4] |= 0x01;
  EXPECT_FALSE (decode (dict_id, in.size (), &out));
  bytes reserved = frame;
  reserved[4] |= 0x08;
  EXPECT_FALSE (decode (reserved, in.size (), &out));
  bytes magic = frame;
  magic[0] ^= 1;
  EXPECT_FALSE (decode (magic, in.size (), &out));

  /* Without a content size there is no single segment.  */
  ZSTD_CCtx *cctx = ZSTD_createCCtx ();
  ZSTD_CCtx_setParameter (cctx, ZSTD_c_contentSizeFlag, 0);
  bytes streamed (ZSTD_compressBound (in.size ()));
  ZSTD_outBuffer ob = { streamed.data (), streamed.size (), 0 };
  ZSTD_inBuffer ib = { in.data (), in.size (), 0 };
  ASSERT_EQ (ZSTD_compressStream2 (cctx, &ob, &ib, ZSTD_e_end), 0u);
  ZSTD_freeCCtx (cctx);
  streamed.resize (ob.pos);
  ASSERT_EQ (streamed[4] & 0x20, 0);
  EXPECT_FALSE (decode (streamed, in.size (), &out));

  /* One frame only: a second one is leftover input.  */
  bytes two = frame;
  two.insert (two.end (), frame.begin (), frame.end ());
  EXPECT_FALSE (decode (two, in.size (), &out));
  EXPECT_FALSE (decode (two, 2 * in.size (), &out));
}

TEST_F (TrellZstd, FrameLargerThanItsWindowFails)
{
  /* A frame with a window descriptor, content larger than the window.  */
  bytes in = make_input (kind::text, 300000);
  zstd_options opt;
  opt.window_log = 17;
  bytes frame = zstd_compress (in, opt);
  ASSERT_EQ (frame[4] & 0x20, 0);
  bytes out;
  EXPECT_FALSE (decode (frame, in.size (), &out));
}

TEST_F (TrellZstd, ChecksumIsSkippedButMustBeThere)
{
  bytes in = make_input (kind::mixed, 50000);
  bytes frame = zstd_compress (in, { 3, true });
  ASSERT_NE (frame[4] & 0x04, 0);
  bytes out;
  bytes wrong = frame;
  wrong.back () ^= 0xff;
  EXPECT_TRUE (decode (wrong, in.size (), &out));
  EXPECT_EQ (out, in);
  EXPECT_FALSE (decode (bytes (frame.begin (), frame.end () - 1), in.size (),
			&out));
  bytes longer = frame;
  longer.push_back (0);
  EXPECT_FALSE (decode (longer, in.size (), &out));
}

TEST_F (TrellZstd, HandMadeBlocks)
{
  bytes out;
  /* A compressed block of raw literals and no sequences.  */
  bytes frame = { 0x28, 0xb5, 0x2f, 0xfd, 0x20, 5,
		  0x3d, 0x00, 0x00, 0x28, 'h', 'e', 'l', 'l', 'o', 0 };
  ASSERT_TRUE (decode (frame, 5, &out));
  EXPECT_EQ (std::string (out.begin (), out.end ()), "hello");

  /* Huffman-coded literals with directly given weights (symbol 0: 2,
     symbol 1: 1, symbol 2 implied: 1), then the same stream again as
     treeless literals in a second block.  */
  bytes huffman = { 0x28, 0xb5, 0x2f, 0xfd, 0x20, 8,
		    0x3c, 0x00, 0x00, 0x42, 0xc0, 0x00, 0x81, 0x21, 0x63, 0,
		    0x2d, 0x00, 0x00, 0x43, 0x40, 0x00, 0x63, 0 };
  ASSERT_TRUE (decode (huffman, 8, &out));
  EXPECT_EQ (out, bytes ({ 0, 1, 2, 0, 0, 1, 2, 0 }));
  /* A stream whose bits are not used up exactly fails.  */
  bytes extra_bit = huffman;
  extra_bit[14] = 0xc6;
  EXPECT_FALSE (decode (extra_bit, 8, &out));
  /* Implied weight that is no power of two: weights 2 and 2 sum to 4,
     leaving nothing; weights 3 and 1 leave 3.  */
  bytes bad_weights = huffman;
  bad_weights[13] = 0x31;
  EXPECT_FALSE (decode (bad_weights, 8, &out));

  /* The same literals, treeless: no Huffman table to reuse yet.  */
  bytes treeless = { 0x28, 0xb5, 0x2f, 0xfd, 0x20, 5, 0x3d, 0x00, 0x00,
		     0x03, 0x10, 0x00, 0x80, 0, 0, 0 };
  EXPECT_FALSE (decode (treeless, 5, &out));

  /* Raw literals and one sequence whose tables repeat those of a
     previous block, in the frame's first block.  */
  bytes repeat = { 0x28, 0xb5, 0x2f, 0xfd, 0x20, 5,
		   0x45, 0x00, 0x00, 0x28, 'h', 'e', 'l', 'l', 'o', 1, 0xfc,
		   0x80 };
  EXPECT_FALSE (decode (repeat, 5, &out));
  /* The same with predefined tables is sound up to its bitstream.  */
  repeat[16] = 0x00;
  decode (repeat, 5, &out);

  /* Raw and RLE blocks, then a reserved block type.  */
  bytes raw_rle = { 0x28, 0xb5, 0x2f, 0xfd, 0x20, 6,
		    0x18, 0x00, 0x00, 'a', 'b', 'c', 0x1b, 0x00, 0x00, 'z' };
  ASSERT_TRUE (decode (raw_rle, 6, &out));
  EXPECT_EQ (std::string (out.begin (), out.end ()), "abczzz");
  bytes reserved = raw_rle;
  reserved[12] = 0x1f;
  EXPECT_FALSE (decode (reserved, 6, &out));
}

TEST_F (TrellZstd, DamagedFramesFailCleanly)
{
  bytes in = make_input (kind::mixed, 60000);
  for (int level : { 1, 19 })
    {
      bytes frame = zstd_compress (in, { level, false, 7000 });
      bytes out;
      for (size_t len = 0; len < frame.size (); len += 1 + len / 40)
	EXPECT_FALSE (decode (bytes (frame.begin (), frame.begin () + len),
			      in.size (), &out))
	  << len;
      for (size_t i = 0; i < frame.size (); i += 1 + frame.size () / 600)
	for (int bit : { 0, 3, 7 })
	  {
	    bytes bad = frame;
	    bad[i] ^= 1 << bit;
	    decode (bad, in.size (), &out);
	  }
    }
}

} // namespace
