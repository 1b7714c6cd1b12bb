// The XZ and LZMA2 decoder against streams made by the real liblzma.

#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <cstring>

#include "libtrell/alloc.h"
#include "libtrell/decompress.h"
#include "tests/libtrell/test-util.h"

using namespace trell_test;

namespace {

struct xz_options
{
  lzma_check check = LZMA_CHECK_CRC64;
  uint32_t preset = 6;
  /* Literal context, literal position and position bits; -1: preset.  */
  int lc = -1, lp = -1, pb = -1;
  /* End the block after this many bytes (0: one block).  */
  size_t block_every = 0;
  /* A filter in front of LZMA2.  */
  lzma_vli pre_filter = LZMA_VLI_UNKNOWN;
};

bytes
xz_compress (const bytes &in, const xz_options &opt)
{
  lzma_options_lzma lzma;
  EXPECT_FALSE (lzma_lzma_preset (&lzma, opt.preset));
  if (opt.lc >= 0)
    {
      lzma.lc = opt.lc;
      lzma.lp = opt.lp;
      lzma.pb = opt.pb;
    }
  lzma_filter filters[3];
  int n = 0;
  if (opt.pre_filter != LZMA_VLI_UNKNOWN)
    filters[n++] = { opt.pre_filter, nullptr };
  filters[n++] = { LZMA_FILTER_LZMA2, &lzma };
  filters[n] = { LZMA_VLI_UNKNOWN, nullptr };

  lzma_stream strm = LZMA_STREAM_INIT;
  EXPECT_EQ (lzma_stream_encoder (&strm, filters, opt.check), LZMA_OK);
  bytes out (in.size () + in.size () / 2 + 4096);
  strm.next_out = out.data ();
  strm.avail_out = out.size ();
  size_t step = opt.block_every != 0 ? opt.block_every : in.size () + 1;
  size_t pos = 0;
  for (;;)
    {
      size_t n = std::min (step, in.size () - pos);
      strm.next_in = in.data () + pos;
      strm.avail_in = n;
      pos += n;
      lzma_action action = pos == in.size () ? LZMA_FINISH : LZMA_FULL_FLUSH;
      lzma_ret ret;
      do
	ret = lzma_code (&strm, action);
      while (ret == LZMA_OK && (strm.avail_in > 0 || action == LZMA_FINISH));
      EXPECT_TRUE (ret == LZMA_OK || ret == LZMA_STREAM_END) << ret;
      if (action == LZMA_FINISH)
	break;
    }
  out.resize (strm.total_out);
  lzma_end (&strm);
  return out;
}

class TrellXz : public ::testing::Test
{
protected:
  void SetUp () override
  {
    state = new_state (&log);
    ASSERT_NE (state, nullptr);
  }

  bool decode (const bytes &in, bytes *out)
  {
    unsigned char *buf = nullptr;
    size_t size = 0;
    out->clear ();
    if (!backtrace_uncompress_lzma (state, in.data (), in.size (),
				    error_log::callback, &log, &buf, &size))
      return false;
    if (buf != nullptr)
      {
	out->assign (buf, buf + size);
	backtrace_free (state, buf, size, nullptr, nullptr);
      }
    else
      EXPECT_EQ (size, 0u);
    return true;
  }

  error_log log;
  trell_state *state = nullptr;
};

/* Rewrites the stream's check type in header and footer, with their
   CRCs.  */
void
set_check_type (bytes *s, unsigned check)
{
  bytes &b = *s;
  b[7] = check;
  uint32_t c = crc32 (0, b.data () + 6, 2);
  memcpy (b.data () + 8, &c, 4);
  size_t f = b.size () - 12;
  b[f + 9] = check;
  c = crc32 (0, b.data () + f + 4, 6);
  memcpy (b.data () + f, &c, 4);
}

/* Re-seals the block header after an edit.  */
void
reseal_block_header (bytes *s)
{
  bytes &b = *s;
  size_t size = (b[12] + 1) * 4;
  uint32_t c = crc32 (0, b.data () + 12, size - 4);
  memcpy (b.data () + 12 + size - 4, &c, 4);
}

const kind all_kinds[] = { kind::random, kind::text,   kind::zeros,
			   kind::mixed,  kind::skewed, kind::few };
const size_t sizes[] = { 1, 2, 100, 4096, 65537, 400000 };

TEST_F (TrellXz, MatchesRealLiblzma)
{
  struct
  {
    const char *name;
    xz_options opt;
  } cases[] = {
    { "crc64", {} },
    { "none", { LZMA_CHECK_NONE } },
    { "crc32", { LZMA_CHECK_CRC32 } },
    { "sha256", { LZMA_CHECK_SHA256 } },
    { "fast", { LZMA_CHECK_CRC32, 0 } },
    { "extreme", { LZMA_CHECK_CRC32, 9 | LZMA_PRESET_EXTREME } },
    { "lc0-lp2-pb0", { LZMA_CHECK_CRC32, 6, 0, 2, 0 } },
    { "lc4-lp0-pb4", { LZMA_CHECK_CRC32, 6, 4, 0, 4 } },
    { "lc1-lp3-pb1", { LZMA_CHECK_CRC32, 6, 1, 3, 1 } },
  };
  for (const auto &c : cases)
    for (kind k : all_kinds)
      for (size_t size : sizes)
	{
	  SCOPED_TRACE (std::string (c.name) + " " + describe (k, size));
	  bytes in = make_input (k, size);
	  bytes stream = xz_compress (in, c.opt);
	  bytes out;
	  ASSERT_TRUE (decode (stream, &out));
	  ASSERT_EQ (out, in);
	}
  EXPECT_TRUE (log.calls.empty ());
}

TEST_F (TrellXz, EmptyStreamDecodesToNothing)
{
  bytes stream = xz_compress ({}, {});
  bytes out = { 1 };
  ASSERT_TRUE (decode (stream, &out));
  EXPECT_TRUE (out.empty ());
}

TEST_F (TrellXz, UnsupportedShapesFail)
{
  bytes in = make_input (kind::text, 50000);
  bytes out;

  EXPECT_FALSE (decode (xz_compress (in, { LZMA_CHECK_CRC32, 6, -1, -1, -1,
					   10000 }),
			&out))
    << "several blocks";
  EXPECT_FALSE (decode (xz_compress (in, { LZMA_CHECK_CRC32, 6, -1, -1, -1,
					   0, LZMA_FILTER_X86 }),
			&out))
    << "two filters";

  bytes stream = xz_compress (in, { LZMA_CHECK_CRC32 });
  bytes two_streams = stream;
  two_streams.insert (two_streams.end (), stream.begin (), stream.end ());
  EXPECT_FALSE (decode (two_streams, &out));

  /* The filter ID is the block header's third byte here.  */
  bytes other_filter = stream;
  ASSERT_EQ (other_filter[14], 0x21);
  other_filter[14] = 0x03;
  reseal_block_header (&other_filter);
  EXPECT_FALSE (decode (other_filter, &out));

  /* Properties of the first chunk: control, two size pairs, then the
     properties byte.  */
  size_t chunk = 12 + (stream[12] + 1) * 4;
  ASSERT_EQ (stream[chunk] & 0xe0, 0xe0);
  ASSERT_EQ (stream[chunk + 5], 93) << "literal context 3, position bits 2";
  bytes bad_props = stream;
  bad_props[chunk + 5] = 225;
  EXPECT_FALSE (decode (bad_props, &out));
  bad_props[chunk + 5] = 9 * 4 + 1;
  EXPECT_FALSE (decode (bad_props, &out)) << "lc + lp above 4";
}

TEST_F (TrellXz, MatchBeforeDictionaryResetFails)
{
  /* Incompressible bytes go out as uncompressed chunks, the first of
     which resets the dictionary; the LZMA chunk after them sets the
     properties and copies from them.  Moving the dictionary reset to that
     chunk (control 0xC0 to 0xE0, same layout) leaves its matches
     reaching before the dictionary.  */
  bytes half = make_input (kind::random, 70000);
  bytes in = half;
  in.insert (in.end (), half.begin (), half.end ());
  bytes stream = xz_compress (in, { LZMA_CHECK_CRC32 });
  bytes out;
  ASSERT_TRUE (decode (stream, &out));

  size_t pos = 12 + (stream[12] + 1) * 4;
  size_t lzma_chunk = 0;
  while (pos < stream.size () && stream[pos] != 0 && lzma_chunk == 0)
    {
      unsigned control = stream[pos];
      if (control < 0x80)
	pos += 3 + ((stream[pos + 1] << 8) | stream[pos + 2]) + 1;
      else if (control >= 0xc0 && control < 0xe0)
	lzma_chunk = pos;
      else
	pos += (control >= 0xc0 ? 6 : 5)
	       + ((stream[pos + 3] << 8) | stream[pos + 4]) + 1;
    }
  ASSERT_NE (lzma_chunk, 0u) << "an LZMA chunk after uncompressed ones";
  stream[lzma_chunk] |= 0x20;
  EXPECT_FALSE (decode (stream, &out));
}

TEST_F (TrellXz, CheckTypes)
{
  bytes in = make_input (kind::mixed, 30000);
  bytes out;
  /* CRC-32 is verified.  */
  bytes crc32_stream = xz_compress (in, { LZMA_CHECK_CRC32 });
  bytes bad = crc32_stream;
  bad[bad.size () - 12 - 12 - 1] ^= 1;
  ASSERT_EQ (bad[bad.size () - 24], 0) << "index begins here";
  EXPECT_FALSE (decode (bad, &out));

  /* CRC-64 and SHA-256 are skipped unverified.  */
  for (lzma_check check : { LZMA_CHECK_CRC64, LZMA_CHECK_SHA256 })
    {
      bytes s = xz_compress (in, { check });
      size_t index = s.size () - 12 - (s[s.size () - 8] + 1) * 4;
      s[index - 1] ^= 0xff;
      ASSERT_TRUE (decode (s, &out)) << check;
      EXPECT_EQ (out, in);
    }

  /* A reserved check type fails, even with a check field of the same
     size as CRC-32's.  */
  bytes reserved = crc32_stream;
  set_check_type (&reserved, 2);
  EXPECT_FALSE (decode (reserved, &out));
  bytes relabelled = crc32_stream;
  set_check_type (&relabelled, 1);
  EXPECT_TRUE (decode (relabelled, &out)) << "the rewrite itself is sound";
}

TEST_F (TrellXz, DamagedStreamsFailCleanly)
{
  bytes in = make_input (kind::mixed, 40000);
  bytes stream = xz_compress (in, { LZMA_CHECK_CRC32 });
  bytes out;
  for (size_t len = 0; len < stream.size (); len += 1 + len / 50)
    EXPECT_FALSE (decode (bytes (stream.begin (), stream.begin () + len),
			  &out))
      << len;
  for (size_t i = 0; i < stream.size (); i += 1 + stream.size () / 700)
    for (int bit : { 0, 4, 7 })
      {
	bytes bad = stream;
	bad[i] ^= 1 << bit;
	decode (bad, &out);
      }
}

TEST (TrellXzVarint, ReadsUpToNineBytes)
{
  struct
  {
    bytes in;
    int ok;
    uint64_t value;
    size_t end;
  } cases[] = {
    { { 0x00 }, 1, 0, 1 },
    { { 0x7f, 0xff }, 1, 0x7f, 1 },
    { { 0x80, 0x01 }, 1, 0x80, 2 },
    { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f }, 1,
      0x7fffffffffffffffull, 9 },
    { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01 }, 0, 0,
      0 },
    { { 0x80 }, 0, 0, 0 },
    { {}, 0, 0, 0 },
  };
  for (const auto &c : cases)
    {
      size_t pos = 0;
      uint64_t v = 0;
      EXPECT_EQ (trell_xz_varint (c.in.data (), c.in.size (), &pos, &v), c.ok);
      if (c.ok)
	{
	  EXPECT_EQ (v, c.value);
	  EXPECT_EQ (pos, c.end);
	}
    }
}

} // namespace
