// The digest walk used for build ids: headers and contents, with file
// offsets left out.

#include <gtest/gtest.h>

#include "elf-test-util.h"

using namespace elftest;

namespace {

/* A small running digest: enough to tell inputs apart.  */
void
mix (const void *data, size_t len, void *arg)
{
  uint64_t *h = (uint64_t *) arg;
  const uint8_t *p = (const uint8_t *) data;
  for (size_t i = 0; i < len; i++)
    *h = (*h ^ p[i]) * 0x100000001b3ull;
}

uint64_t
digest (const std::vector<uint8_t> &bytes)
{
  mirt *abfd = open_bytes (bytes);
  EXPECT_NE (abfd, nullptr);
  if (abfd == nullptr)
    return 0;
  uint64_t h = 0xcbf29ce484222325ull;
  EXPECT_TRUE (get_elf_backend_data (abfd)->s->checksum_contents (abfd, mix,
								  &h));
  mirt_close (abfd);
  return h;
}

TEST (ElfWrite, ChecksumCoversContentsNotOffsets)
{
  tiny_elf e;
  e.sections = {
    { ".text", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, { 0x90, 0xc3 } },
    { ".data", SHT_PROGBITS, SHF_ALLOC | SHF_WRITE, { 1, 2, 3, 4 } },
    { ".bss", SHT_NOBITS, SHF_ALLOC | SHF_WRITE, std::vector<uint8_t> (8) },
  };
  std::vector<uint8_t> a = e.build ();
  uint64_t base = digest (a);
  EXPECT_EQ (digest (a), base);

  e.sections[1].data[2] = 9;
  EXPECT_NE (digest (e.build ()), base);

  /* Moving the section-header table changes only an offset.  */
  std::vector<uint8_t> moved = a;
  uint64_t shoff = get_le (moved, EH_SHOFF, 8);
  std::vector<uint8_t> table (moved.begin () + (long) shoff, moved.end ());
  moved.resize (shoff);
  moved.insert (moved.end (), 64, 0);
  moved.insert (moved.end (), table.begin (), table.end ());
  put_le (moved, EH_SHOFF, shoff + 64, 8);
  EXPECT_EQ (digest (moved), base);
}

} // namespace
