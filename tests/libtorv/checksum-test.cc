// Tests of CRC-32 and SHA-1 against published vectors and sha1sum.

#include "libtorv/crc32.h"
#include "libtorv/sha1.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

std::string
hex (const unsigned char *digest)
{
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < SHA1_DIGEST_SIZE; i++)
    {
      s += digits[digest[i] >> 4];
      s += digits[digest[i] & 15];
    }
  return s;
}

std::string
sha1_of (const std::string &text)
{
  unsigned char digest[SHA1_DIGEST_SIZE];
  EXPECT_EQ (sha1_buffer (text.data (), text.size (), digest), digest);
  return hex (digest);
}

TEST (Crc32, TableAndVectors)
{
  for (unsigned i = 0; i < 256; i++)
    {
      uint32_t c = i << 24;
      for (int bit = 0; bit < 8; bit++)
	c = (c & 0x80000000u) ? (c << 1) ^ 0x04c11db7u : c << 1;
      ASSERT_EQ (xcrc32_table[i], c) << i;
    }
  const unsigned char abc[] = { 'a', 'b', 'c' };
  EXPECT_EQ (xcrc32 (abc, 3, 0xffffffffu), 0x9b73448cu);
  EXPECT_EQ (xcrc32 (abc, 3, 0), 0x2c17398cu);
  EXPECT_EQ (xcrc32 (abc, 0, 0x12345678u), 0x12345678u);
  /* CRC-32/MPEG-2 check value.  */
  const char *check = "123456789";
  EXPECT_EQ (xcrc32 ((const unsigned char *) check, 9, 0xffffffffu),
	     0x0376e6e7u);
  /* Chaining equals one pass.  */
  EXPECT_EQ (xcrc32 ((const unsigned char *) check + 4, 5,
		     xcrc32 ((const unsigned char *) check, 4, 0xffffffffu)),
	     0x0376e6e7u);
}

TEST (Sha1, PublishedVectors)
{
  EXPECT_EQ (sha1_of (""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ (sha1_of ("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ (sha1_of ("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
	     "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ (sha1_of (std::string (1000000, 'a')),
	     "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST (Sha1, PaddingBoundaries)
{
  /* 55 bytes fit one padded block, 56 need two: the digests are those of
     the published algorithm either way.  */
  EXPECT_EQ (sha1_of (std::string (55, 'a')),
	     "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  EXPECT_EQ (sha1_of (std::string (56, 'a')),
	     "c2db330f6083854c99d4b5bfb6e8f29f201be699");
  EXPECT_EQ (sha1_of (std::string (64, 'a')),
	     "0098ba824b5c16427bd7a1122a5a442a25ec644d");

  struct sha1_context ctx;
  sha1_init_ctx (&ctx);
  sha1_process_bytes (std::string (55, 'a').data (), 55, &ctx);
  EXPECT_EQ (ctx.buffered, 55u);
  unsigned char digest[SHA1_DIGEST_SIZE];
  sha1_finish_ctx (&ctx, digest);
  /* The tail went through the block function: one block.  */
  EXPECT_EQ (ctx.byte_count_low, 55u + 64u);

  sha1_init_ctx (&ctx);
  sha1_process_bytes (std::string (56, 'a').data (), 56, &ctx);
  sha1_finish_ctx (&ctx, digest);
  EXPECT_EQ (ctx.byte_count_low, 56u + 128u);
}

std::string
pieces_digest (const unsigned char *data, size_t length,
	       const std::vector<size_t> &sizes, sha1_process_bytes_fn fn)
{
  struct sha1_context ctx;
  sha1_init_ctx (&ctx);
  size_t done = 0, i = 0;
  while (done < length)
    {
      size_t n = std::min (sizes[i++ % sizes.size ()], length - done);
      fn (data + done, n, &ctx);
      done += n;
    }
  unsigned char digest[SHA1_DIGEST_SIZE];
  return hex ((unsigned char *) sha1_finish_ctx (&ctx, digest));
}

TEST (Sha1, PiecesAndAlignmentDoNotMatter)
{
  std::vector<unsigned char> storage (5000 + 8);
  for (size_t i = 0; i < storage.size (); i++)
    storage[i] = (unsigned char) (i * 131 + 7);
  const size_t length = 5000;
  for (size_t offset = 0; offset < 4; offset++)
    {
      const unsigned char *data = storage.data () + offset;
      unsigned char digest[SHA1_DIGEST_SIZE];
      std::string whole = hex ((unsigned char *) sha1_buffer (data, length,
								digest));
      for (auto sizes : std::vector<std::vector<size_t>> {
	     { 1 }, { 63 }, { 64 }, { 65 }, { 200 }, { 1, 63, 64, 65, 200 },
	     { 127, 1 } })
	{
	  EXPECT_EQ (pieces_digest (data, length, sizes, sha1_process_bytes),
		     whole) << offset << " " << sizes[0];
	  EXPECT_EQ (pieces_digest (data, length, sizes,
				    sha1_choose_process_bytes ()), whole);
	}
    }
}

TEST (Sha1, HardwarePathMatchesPortableOne)
{
  if (sha1_choose_process_bytes () != sha1_process_bytes_hw)
    GTEST_SKIP () << "no SHA instructions here";
  std::vector<unsigned char> data (64 * 37 + 5);
  for (size_t i = 0; i < data.size (); i++)
    data[i] = (unsigned char) (i ^ (i >> 3));
  for (size_t length : { (size_t) 0, (size_t) 1, (size_t) 64, (size_t) 100,
			 data.size () })
    {
      struct sha1_context sw, hw;
      sha1_init_ctx (&sw);
      sha1_init_ctx (&hw);
      sha1_process_bytes (data.data (), length, &sw);
      sha1_process_bytes_hw (data.data (), length, &hw);
      EXPECT_EQ (std::memcmp (sw.state, hw.state, sizeof sw.state), 0)
	<< length;
      EXPECT_EQ (sw.byte_count_low, hw.byte_count_low);
      EXPECT_EQ (sw.byte_count_high, hw.byte_count_high);
      ASSERT_EQ (sw.buffered, hw.buffered);
      EXPECT_EQ (std::memcmp (sw.buffer, hw.buffer, sw.buffered), 0);
    }
  /* A length of zero hashes nothing but still counts nothing.  */
  struct sha1_context ctx;
  sha1_init_ctx (&ctx);
  sha1_process_block_hw (data.data (), 0, &ctx);
  EXPECT_EQ (ctx.state[0], 0x67452301u);
}

TEST (Sha1, ReadCtxGivesStateWithoutFinishing)
{
  struct sha1_context ctx;
  sha1_init_ctx (&ctx);
  unsigned char digest[SHA1_DIGEST_SIZE];
  sha1_read_ctx (&ctx, digest);
  EXPECT_EQ (hex (digest), "67452301efcdab8998badcfe10325476c3d2e1f0");
}

TEST (Sha1, StreamAgreesWithSha1sum)
{
  char path[] = "/tmp/torv-sha1-XXXXXX";
  int fd = mkstemp (path);
  ASSERT_GE (fd, 0);
  std::string contents;
  for (int i = 0; i < 10000; i++)
    contents += "line " + std::to_string (i) + "\n";
  ASSERT_EQ (write (fd, contents.data (), contents.size ()),
	     (ssize_t) contents.size ());
  close (fd);

  FILE *f = std::fopen (path, "rb");
  ASSERT_NE (f, nullptr);
  unsigned char digest[SHA1_DIGEST_SIZE];
  EXPECT_EQ (sha1_stream (f, digest), 0);
  std::fclose (f);
  EXPECT_EQ (hex (digest), sha1_of (contents));

  std::string command = std::string ("sha1sum ") + path + " 2>/dev/null";
  FILE *p = popen (command.c_str (), "r");
  char line[128] = "";
  bool have_tool = p != nullptr && std::fgets (line, sizeof line, p) != nullptr;
  if (p != nullptr)
    pclose (p);
  unlink (path);
  if (!have_tool)
    GTEST_SKIP () << "sha1sum not available";
  EXPECT_EQ (std::string (line, 40), hex (digest));
}

TEST (Sha1, StreamReadErrorLeavesDigestAlone)
{
  /* Reading a directory stream fails with EISDIR.  */
  FILE *f = std::fopen ("/", "r");
  if (f == nullptr)
    GTEST_SKIP () << "cannot open a directory as a stream here";
  unsigned char digest[SHA1_DIGEST_SIZE];
  std::memset (digest, 0x5a, sizeof digest);
  EXPECT_EQ (sha1_stream (f, digest), 1);
  std::fclose (f);
  for (unsigned char byte : digest)
    EXPECT_EQ (byte, 0x5a);
}

} // namespace
