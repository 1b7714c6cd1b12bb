// Handle pools, checked allocation, byte order, bit fields and LEB128.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

const size_t top_bit = ~(~(size_t) 0 >> 1);

TEST (MirtPool, AllocationAndRelease)
{
  mirt *abfd = toy::open_memory ("x");
  ASSERT_NE (abfd, nullptr);
  uint64_t before = abfd->alloc_size;
  void *zero = mirt_alloc (abfd, 0);
  EXPECT_NE (zero, nullptr);
  char *a = static_cast<char *> (mirt_zalloc (abfd, 100));
  ASSERT_NE (a, nullptr);
  EXPECT_EQ (std::string (a, 100), std::string (100, '\0'));
  EXPECT_EQ (abfd->alloc_size - before, 100u);

  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_alloc (abfd, top_bit | 8), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_memory);

  // Releasing a block gives back it and everything after it, so the next
  // allocation of the same size reuses the same place.
  char *b = static_cast<char *> (mirt_alloc (abfd, 64));
  for (int i = 0; i < 200; i++)
    ASSERT_NE (mirt_alloc (abfd, 1000), nullptr);
  mirt_release (abfd, b);
  EXPECT_EQ (mirt_alloc (abfd, 64), b);
  mirt_close (abfd);
}

TEST (MirtPool, PoolBlocksAreAlignedAndLarge)
{
  mirt_pool *pool = _mirt_pool_create ();
  ASSERT_NE (pool, nullptr);
  void *first = _mirt_pool_alloc (pool, 3);
  void *big = _mirt_pool_alloc (pool, 1 << 20);
  void *after = _mirt_pool_alloc (pool, 5);
  ASSERT_TRUE (first && big && after);
  EXPECT_EQ ((uintptr_t) first % 8, 0u);
  EXPECT_EQ ((uintptr_t) after % 8, 0u);
  memset (big, 0xaa, 1 << 20);
  _mirt_pool_free_block (pool, big);
  void *again = _mirt_pool_alloc (pool, 16);
  EXPECT_NE (again, nullptr);
  _mirt_pool_free (pool);
}

TEST (MirtPool, CheckedAllocation)
{
  mirt_set_error (mirt_error_no_error);
  void *p = _mirt_checked_malloc (0);
  EXPECT_NE (p, nullptr);
  EXPECT_EQ (_mirt_checked_realloc_or_free (p, 0), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_error);

  EXPECT_EQ (_mirt_checked_malloc (top_bit), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_memory);
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (_mirt_checked_zalloc (top_bit + 1), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_memory);
}

TEST (MirtByteOrder, LoadsAndStores)
{
  const uint8_t b[8] = { 0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88 };
  EXPECT_EQ (mirt_getb16 (b), 0x8102u);
  EXPECT_EQ (mirt_getl16 (b), 0x0281u);
  EXPECT_EQ (mirt_getb_signed_16 (b), (int16_t) 0x8102);
  EXPECT_EQ (mirt_getl_signed_16 (b), 0x0281);
  EXPECT_EQ (mirt_getb24 (b), 0x810203u);
  EXPECT_EQ (mirt_getl24 (b), 0x030281u);
  EXPECT_EQ (mirt_getb32 (b), 0x81020304u);
  EXPECT_EQ (mirt_getl_signed_32 (b), 0x04030281);
  EXPECT_EQ (mirt_getb_signed_32 (b), (int32_t) 0x81020304);
  EXPECT_EQ (mirt_getb64 (b), 0x8102030405060788ull);
  EXPECT_EQ (mirt_getl64 (b), 0x8807060504030281ull);
  EXPECT_LT (mirt_getl_signed_64 (b), 0);

  uint8_t out[8] = {};
  mirt_putb32 (0x11223344, out);
  EXPECT_EQ (memcmp (out, "\x11\x22\x33\x44", 4), 0);
  mirt_putl24 (0xaabbccdd, out);
  EXPECT_EQ (memcmp (out, "\xdd\xcc\xbb\x44", 4), 0);
  mirt_putb64 (0x0102030405060708ull, out);
  EXPECT_EQ (mirt_getb64 (out), 0x0102030405060708ull);
}

TEST (MirtByteOrder, BitFields)
{
  const uint8_t b[3] = { 1, 2, 3 };
  EXPECT_EQ (mirt_get_bits (b, 24, true), 0x010203u);
  EXPECT_EQ (mirt_get_bits (b, 24, false), 0x030201u);
  EXPECT_EQ (mirt_get_bits (b, 0, true), 0u);
  uint8_t out[8] = {};
  mirt_put_bits (0x0a0b, out, 16, false);
  EXPECT_EQ (out[0], 0x0b);
  EXPECT_EQ (out[1], 0x0a);
  EXPECT_EXIT (mirt_get_bits (b, 12, true), testing::ExitedWithCode (1),
	       "internal error");
}

TEST (MirtByteOrder, Leb128)
{
  struct
  {
    std::string bytes;
    uint64_t uvalue;
    int64_t svalue;
  } cases[] = {
    { std::string ("\xe5\x8e\x26", 3), 624485, 624485 },
    { "\x7f", 127, -1 },
    { std::string ("\x80\x01", 2), 128, 128 },
    { std::string ("\x80\x7f", 2), 0x3f80, -128 },
    { std::string ("\x00", 1), 0, 0 },
  };
  for (const auto &c : cases)
    {
      const uint8_t *p = reinterpret_cast<const uint8_t *> (c.bytes.data ());
      unsigned int len = 0;
      EXPECT_EQ (_mirt_uleb128_decode_counted (nullptr, p, &len), c.uvalue);
      EXPECT_EQ (len, c.bytes.size ());
      EXPECT_EQ (_mirt_sleb128_decode_counted (nullptr, p, &len), c.svalue);
      const uint8_t *cur = p;
      EXPECT_EQ ((int64_t) _mirt_leb128_decode_bounded
		 (nullptr, &cur, true, p + c.bytes.size ()), c.svalue);
      EXPECT_EQ (cur, p + c.bytes.size ());
    }

  // A bounded read never passes its end, even inside a number.
  const uint8_t open_ended[] = { 0x80, 0x80, 0x80 };
  const uint8_t *cur = open_ended;
  EXPECT_EQ (_mirt_leb128_decode_bounded (nullptr, &cur, false,
					  open_ended + 2), 0u);
  EXPECT_EQ (cur, open_ended + 2);
  cur = open_ended + 3;
  EXPECT_EQ (_mirt_leb128_decode_bounded (nullptr, &cur, false,
					  open_ended + 3), 0u);

  // Bits beyond the 64th are dropped.
  const uint8_t wide[] = { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
			   0xff, 0xff, 0x01 };
  EXPECT_EQ (_mirt_uleb128_decode_counted (nullptr, wide, nullptr),
	     ~(uint64_t) 0);
}

TEST (MirtByteOrder, Leb128Encoding)
{
  uint8_t buf[2] = {};
  EXPECT_EQ (_mirt_uleb128_encode_bounded (buf, buf, 128), nullptr);
  EXPECT_EQ (_mirt_uleb128_encode_bounded (buf, buf + 1, 128), buf + 2);
  EXPECT_EQ (buf[0], 0x80);
  EXPECT_EQ (buf[1], 0x01);
  EXPECT_EQ (_mirt_uleb128_encode_bounded (buf, buf, 5), buf + 1);
  EXPECT_EQ (buf[0], 5);
}

TEST (MirtByteOrder, CeilLog2)
{
  const uint64_t in[] = { 0, 1, 2, 3, 4, 5, 1ull << 40, (1ull << 40) + 1 };
  const unsigned out[] = { 0, 0, 1, 2, 2, 3, 40, 41 };
  for (size_t i = 0; i < sizeof in / sizeof in[0]; i++)
    EXPECT_EQ (_mirt_ceil_log2 (in[i]), out[i]) << in[i];
}

TEST (MirtBlocks, LargeBlocksAreMappedSmallOnesRead)
{
  const size_t threshold = _mirt_minimum_mmap_size;
  ASSERT_EQ (threshold, 4 * _mirt_pagesize);
  std::string bytes (threshold + 100, '\0');
  for (size_t i = 0; i < bytes.size (); i++)
    bytes[i] = (char) (i * 7);
  toy::temp_file f (bytes);
  mirt *abfd = mirt_openr (f.path (), nullptr);
  ASSERT_NE (abfd, nullptr);

  struct
  {
    size_t offset, size;
    bool mapped;
  } cases[] = {
    { 0, threshold, true },
    { 0, threshold - 1, false },
    { 100, threshold, true },	// Not page aligned.
    { 3, 10, false },
  };
  for (const auto &c : cases)
    {
      ASSERT_EQ (mirt_seek (abfd, (int64_t) c.offset, SEEK_SET), 0);
      void *base = nullptr;
      size_t length = 99;
      void *p = _mirt_map_or_read_temporary (abfd, c.size, &base, &length);
      ASSERT_NE (p, nullptr);
      ASSERT_NE (p, MIRT_MAP_FAILED);
      EXPECT_EQ (length != 0, c.mapped) << c.offset << " " << c.size;
      EXPECT_EQ (memcmp (p, bytes.data () + c.offset, c.size), 0);
      _mirt_munmap_readonly_temporary (base, length);
    }

  // Beyond the end of the file: nothing, and the reason.
  ASSERT_EQ (mirt_seek (abfd, 200, SEEK_SET), 0);
  void *base;
  size_t length;
  EXPECT_EQ (_mirt_map_or_read_temporary (abfd, threshold, &base, &length),
	     nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_file_truncated);
  ASSERT_EQ (mirt_seek (abfd, 0, SEEK_SET), 0);
  EXPECT_EQ (_mirt_map_or_read_temporary (abfd, bytes.size () + 1, &base,
					  &length), nullptr);

  // Persistent blocks live until the handle closes, mapped or not.
  for (size_t size : { threshold, (size_t) 16 })
    {
      ASSERT_EQ (mirt_seek (abfd, 0, SEEK_SET), 0);
      void *p = _mirt_map_or_read_persistent (abfd, size);
      ASSERT_NE (p, nullptr);
      EXPECT_EQ (memcmp (p, bytes.data (), size), 0);
    }
  EXPECT_NE (abfd->mmapped, nullptr);
  mirt_close (abfd);
}

TEST (MirtBlocks, TemporaryReadsFallBackWhenMappingIsImpossible)
{
  std::string bytes (_mirt_minimum_mmap_size, 'q');
  mirt *abfd = toy::open_memory (bytes);
  void *data = nullptr, *base = nullptr;
  size_t size = bytes.size ();
  ASSERT_TRUE (_mirt_mmap_read_temporary (&data, &size, &base, abfd, false));
  EXPECT_EQ (size, 0u);
  EXPECT_EQ (data, base);
  EXPECT_EQ (memcmp (data, bytes.data (), bytes.size ()), 0);
  _mirt_munmap_readonly_temporary (base, size);

  // A caller's buffer is filled in place.
  std::string mine (8, '\0');
  data = &mine[0];
  size = 8;
  ASSERT_EQ (mirt_seek (abfd, 0, SEEK_SET), 0);
  ASSERT_TRUE (_mirt_mmap_read_temporary (&data, &size, &base, abfd, false));
  EXPECT_EQ (base, nullptr);
  EXPECT_EQ (mine, "qqqqqqqq");

  // A short file fails and leaves nothing allocated.
  data = nullptr;
  size = bytes.size () + 1;
  ASSERT_EQ (mirt_seek (abfd, 0, SEEK_SET), 0);
  EXPECT_FALSE (_mirt_mmap_read_temporary (&data, &size, &base, abfd, false));
  EXPECT_EQ (data, nullptr);
  mirt_close (abfd);
}

TEST (MirtStubs, Behaviour)
{
  mirt_set_error (mirt_error_no_error);
  EXPECT_FALSE (_mirt_stub_false_error (nullptr));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_EQ (_mirt_stub_minus_one_error (nullptr), -1);
  EXPECT_EQ (_mirt_stub_wrong_format (nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  EXPECT_EQ (_mirt_norelocs_upper_bound (nullptr, nullptr),
	     (long) sizeof (void *));
  arelent *rel = reinterpret_cast<arelent *> (1);
  EXPECT_EQ (_mirt_norelocs_canonicalize (nullptr, nullptr, &rel, nullptr), 0);
  EXPECT_EQ (rel, nullptr);
}

} // namespace
