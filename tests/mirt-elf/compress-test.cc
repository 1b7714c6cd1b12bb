// Compressed sections: both header forms, zlib and zstd, the header
// checks, several streams in one section, and compression for writing.

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include "elf-test-util.h"
#include "mirt/compress.h"

using namespace elftest;

namespace {

std::vector<uint8_t>
pattern (size_t n)
{
  std::vector<uint8_t> v (n);
  for (size_t i = 0; i < n; i++)
    v[i] = (uint8_t) ("debug info "[i % 11]);
  return v;
}

std::vector<uint8_t>
zlib_stream (const std::vector<uint8_t> &in)
{
  uLongf len = compressBound (in.size ());
  std::vector<uint8_t> out (len);
  EXPECT_EQ (compress (out.data (), &len, in.data (), in.size ()), Z_OK);
  out.resize (len);
  return out;
}

std::vector<uint8_t>
zstd_stream (const std::vector<uint8_t> &in)
{
  std::vector<uint8_t> out (ZSTD_compressBound (in.size ()));
  size_t n = ZSTD_compress (out.data (), out.size (), in.data (), in.size (),
			    3);
  EXPECT_FALSE (ZSTD_isError (n));
  out.resize (n);
  return out;
}

/* An ELF64 compression header and the stream behind it.  */
std::vector<uint8_t>
gabi_section (uint32_t type, uint64_t size, uint64_t align,
	      const std::vector<uint8_t> &stream)
{
  std::vector<uint8_t> v (24, 0);
  put_le (v, 0, type, 4);
  put_le (v, 8, size, 8);
  put_le (v, 16, align, 8);
  v.insert (v.end (), stream.begin (), stream.end ());
  return v;
}

std::vector<uint8_t>
legacy_section (uint64_t size, const std::vector<uint8_t> &stream)
{
  std::vector<uint8_t> v = { 'Z', 'L', 'I', 'B' };
  for (int i = 7; i >= 0; i--)
    v.push_back ((uint8_t) (size >> (8 * i)));
  v.insert (v.end (), stream.begin (), stream.end ());
  return v;
}

/* Opens a file holding one debugging section with the decompression
   flag set.  */
mirt *
open_with (const tiny_section &sec, bool decompress = true)
{
  tiny_elf e;
  e.sections = { sec };
  std::string path = write_temp (e.build ());
  mirt *abfd = mirt_openr (path.c_str (), nullptr);
  if (abfd == nullptr)
    return nullptr;
  if (decompress)
    abfd->flags |= MIRT_DECOMPRESS;
  if (!mirt_check_format (abfd, mirt_object))
    {
      mirt_close (abfd);
      abfd = nullptr;
    }
  unlink (path.c_str ());
  return abfd;
}

std::vector<uint8_t>
full_contents (mirt *abfd, asection *sec, bool *ok)
{
  uint8_t *buf = nullptr;
  *ok = mirt_get_full_section_contents (abfd, sec, &buf);
  std::vector<uint8_t> v;
  if (*ok && buf != nullptr)
    v.assign (buf, buf + sec->size);
  free (buf);
  return v;
}

TEST (Compress, AlgorithmNames)
{
  EXPECT_EQ (mirt_get_compression_algorithm ("ZSTD"), ch_compress_zstd);
  EXPECT_EQ (mirt_get_compression_algorithm ("zlib-gabi"),
	     ch_compress_gabi_zlib);
  EXPECT_EQ (mirt_get_compression_algorithm ("Zlib"), ch_compress_gabi_zlib);
  EXPECT_EQ (mirt_get_compression_algorithm ("zlib-zeru"), ch_compress_zlib);
  EXPECT_EQ (mirt_get_compression_algorithm ("none"), ch_none);
  EXPECT_EQ (mirt_get_compression_algorithm ("lzma"), ch_compress_unknown);
  EXPECT_STREQ (mirt_get_compression_algorithm_name (ch_compress_gabi_zlib),
		"zlib");
  EXPECT_EQ (mirt_get_compression_algorithm_name ((compression_type) 6),
	     nullptr);
}

TEST (Compress, GabiHeadersDecompress)
{
  std::vector<uint8_t> plain = pattern (1000);
  struct
  {
    uint32_t type;
    std::vector<uint8_t> stream;
    unsigned int status;
  } cases[] = {
    { ELFCOMPRESS_ZLIB, zlib_stream (plain), DECOMPRESS_SECTION_ZLIB },
    { ELFCOMPRESS_ZSTD, zstd_stream (plain), DECOMPRESS_SECTION_ZSTD },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.type);
      tiny_section s{ ".debug_info", SHT_PROGBITS, SHF_COMPRESSED,
		      gabi_section (c.type, 1000, 8, c.stream) };
      s.addralign = 8;
      mirt *abfd = open_with (s);
      ASSERT_NE (abfd, nullptr);
      asection *sec = mirt_get_section_by_name (abfd, ".debug_info");
      ASSERT_NE (sec, nullptr);
      EXPECT_EQ (sec->size, 1000u);
      EXPECT_EQ (sec->alignment_power, 3u);
      EXPECT_EQ (sec->compress_status, c.status);
      EXPECT_EQ (mirt_get_compression_header_size (abfd, sec), 24);
      bool ok;
      EXPECT_EQ (full_contents (abfd, sec, &ok), plain);
      EXPECT_TRUE (ok);
      mirt_close (abfd);
    }
}

TEST (Compress, InvalidGabiHeaders)
{
  std::vector<uint8_t> stream = zlib_stream (pattern (100));
  struct
  {
    uint32_t type;
    uint64_t align;
  } cases[] = { { 3, 8 }, { ELFCOMPRESS_ZLIB, 6 } };
  for (const auto &c : cases)
    {
      tiny_section s{ ".debug_info", SHT_PROGBITS, SHF_COMPRESSED,
		      gabi_section (c.type, 100, c.align, stream) };
      /* Without decompression the file opens and the section is seen as
	 not validly compressed; asking for decompression fails to open.  */
      mirt *abfd = open_with (s, false);
      ASSERT_NE (abfd, nullptr);
      asection *sec = mirt_get_section_by_name (abfd, ".debug_info");
      ASSERT_NE (sec, nullptr);
      EXPECT_FALSE (mirt_is_section_compressed (abfd, sec));
      EXPECT_FALSE (mirt_init_section_decompress_status (abfd, sec));
      EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
      mirt_close (abfd);
      message_capture cap;
      EXPECT_EQ (open_with (s, true), nullptr);
    }
}

TEST (Compress, LegacyZdebugAndBackToBackStreams)
{
  /* Data that compresses only a little: the library refuses sections
     claiming ten times the file's size.  */
  std::mt19937 rng (3);
  std::vector<uint8_t> a (3000), b (1096);
  for (uint8_t &c : a)
    c = (uint8_t) ('a' + rng () % 16);
  for (uint8_t &c : b)
    c = (uint8_t) ('a' + rng () % 16);
  std::vector<uint8_t> stream = zlib_stream (a);
  std::vector<uint8_t> second = zlib_stream (b);
  stream.insert (stream.end (), second.begin (), second.end ());
  tiny_section s{ ".zdebug_info", SHT_PROGBITS, 0,
		  legacy_section (4096, stream) };
  mirt *abfd = open_with (s);
  ASSERT_NE (abfd, nullptr);
  asection *sec = mirt_get_section_by_name (abfd, ".zdebug_info");
  ASSERT_NE (sec, nullptr);
  EXPECT_EQ (sec->size, 4096u);
  bool ok;
  std::vector<uint8_t> got = full_contents (abfd, sec, &ok);
  ASSERT_TRUE (ok);
  std::vector<uint8_t> want = a;
  want.insert (want.end (), b.begin (), b.end ());
  EXPECT_EQ (got, want);
  mirt_close (abfd);
}

TEST (Compress, StreamShorterThanPromisedFails)
{
  tiny_section s{ ".debug_info", SHT_PROGBITS, SHF_COMPRESSED,
		  gabi_section (ELFCOMPRESS_ZLIB, 2000, 1,
				zlib_stream (pattern (1000))) };
  mirt *abfd = open_with (s);
  ASSERT_NE (abfd, nullptr);
  asection *sec = mirt_get_section_by_name (abfd, ".debug_info");
  ASSERT_NE (sec, nullptr);
  bool ok;
  full_contents (abfd, sec, &ok);
  EXPECT_FALSE (ok);
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
  mirt_close (abfd);
}

TEST (Compress, DebugStrThatStartsWithTheWord)
{
  std::string text = std::string ("ZLIBRARY_NAME") + '\0' + "x" + '\0';
  tiny_section s{ ".debug_str", SHT_PROGBITS, SHF_MERGE | SHF_STRINGS,
		  std::vector<uint8_t> (text.begin (), text.end ()) };
  mirt *abfd = open_with (s);
  ASSERT_NE (abfd, nullptr);
  asection *sec = mirt_get_section_by_name (abfd, ".debug_str");
  ASSERT_NE (sec, nullptr);
  EXPECT_FALSE (mirt_is_section_compressed (abfd, sec));
  EXPECT_EQ (sec->size, text.size ());
  EXPECT_EQ (sec->compress_status, (unsigned) COMPRESS_SECTION_NONE);
  mirt_close (abfd);
}

TEST (Compress, SizeBeyond32BitsIsNotRepresentable)
{
  tiny_section s{ ".debug_info", SHT_PROGBITS, SHF_COMPRESSED,
		  gabi_section (ELFCOMPRESS_ZLIB, (uint64_t) 1 << 32, 1,
				zlib_stream (pattern (10))) };
  mirt *abfd = open_with (s, false);
  ASSERT_NE (abfd, nullptr);
  asection *sec = mirt_get_section_by_name (abfd, ".debug_info");
  ASSERT_NE (sec, nullptr);
  EXPECT_FALSE (mirt_init_section_decompress_status (abfd, sec));
  EXPECT_EQ (mirt_get_error (), mirt_error_nonrepresentable_section);
  mirt_close (abfd);
}

TEST (Compress, CompressingForWriting)
{
  /* Compressible data is stored with an ELF header; random bytes that
     cannot shrink are stored as they are.  */
  std::mt19937 rng (7);
  std::vector<uint8_t> noise (4000);
  for (uint8_t &c : noise)
    c = (uint8_t) rng ();
  struct
  {
    std::vector<uint8_t> data;
    bool zstd;
    bool shrinks;
  } cases[] = {
    { pattern (4000), false, true },
    { pattern (4000), true, true },
    { noise, false, false },
  };
  for (const auto &c : cases)
    {
      tiny_section s{ ".debug_info", SHT_PROGBITS, 0, c.data };
      mirt *abfd = open_with (s, false);
      ASSERT_NE (abfd, nullptr);
      abfd->flags |= MIRT_COMPRESS | MIRT_COMPRESS_GABI;
      if (c.zstd)
	abfd->flags |= MIRT_COMPRESS_ZSTD;
      asection *sec = mirt_get_section_by_name (abfd, ".debug_info");
      ASSERT_NE (sec, nullptr);
      ASSERT_TRUE (mirt_init_section_compress_status (abfd, sec));
      uint64_t shf = elf_section_data (sec)->this_hdr.sh_flags;
      if (c.shrinks)
	{
	  EXPECT_EQ (sec->compress_status, (unsigned) COMPRESS_SECTION_DONE);
	  EXPECT_LT (sec->size, 4000u);
	  EXPECT_NE (shf & SHF_COMPRESSED, 0u);
	  EXPECT_EQ (get_le (std::vector<uint8_t> (sec->contents,
						   sec->contents + 24), 0, 4),
		     c.zstd ? (uint64_t) ELFCOMPRESS_ZSTD
			    : (uint64_t) ELFCOMPRESS_ZLIB);
	  std::vector<uint8_t> out (4000);
	  EXPECT_TRUE (_mirt_decompress_stream (sec->contents + 24,
						sec->size - 24, c.zstd,
						out.data (), out.size ()));
	  EXPECT_EQ (out, c.data);
	}
      else
	{
	  EXPECT_EQ (sec->compress_status, (unsigned) COMPRESS_SECTION_NONE);
	  EXPECT_EQ (shf & SHF_COMPRESSED, 0u);
	  EXPECT_EQ (std::vector<uint8_t> (sec->contents,
					   sec->contents + sec->size), c.data);
	}
      mirt_close (abfd);
    }
}

} // namespace
