/* The generic ELF vectors: files of machines no back end knows open
   through them, in either class and byte order, and lose every tie to a
   machine-specific vector.  */

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mirt/elf-generic.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

/* An executable header without sections or segments: enough to be
   recognised.  */
std::string
bare_executable (bool class32, bool big_endian, uint16_t machine)
{
  std::vector<uint8_t> f (class32 ? 52 : 64, 0);
  f[0] = 0x7f, f[1] = 'E', f[2] = 'L', f[3] = 'F';
  f[4] = class32 ? 1 : 2;
  f[5] = big_endian ? 2 : 1;
  f[6] = 1;
  auto put = [&] (size_t off, size_t n, uint64_t v) {
    for (size_t i = 0; i < n; i++)
      f[off + i] = (uint8_t) (v >> (8 * (big_endian ? n - 1 - i : i)));
  };
  put (16, 2, 2);		/* ET_EXEC */
  put (18, 2, machine);
  put (20, 4, 1);
  return write_temp (f);
}

TEST (GenericVectors, UnknownMachinesOpenThroughTheGenericVectors)
{
  struct
  {
    bool class32, big;
    const char *vector;
  } cases[] = {
    { true, false, "elf32-little" },
    { true, true, "elf32-big" },
    { false, false, "elf64-little" },
    { false, true, "elf64-big" },
  };
  for (const auto &c : cases)
    {
      mirt *abfd = open_as (bare_executable (c.class32, c.big, 0x7777),
			    mirt_object);
      ASSERT_NE (abfd, nullptr) << c.vector;
      EXPECT_STREQ (abfd->target->name, c.vector);
      EXPECT_EQ (mirt_get_arch (abfd), mirt_arch_unknown);
      mirt_close (abfd);
    }
  EXPECT_EQ (elf32_le_vec.alternative_target, &elf32_be_vec);
  EXPECT_EQ (elf64_be_vec.alternative_target, &elf64_le_vec);
  EXPECT_EQ (elf64_le_vec.match_priority, 2);
}

TEST (GenericVectors, KnownMachinesGoToTheirBackEnd)
{
  mirt *abfd = open_as (bare_executable (false, false, 62), mirt_object);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf64-x86-64");
  mirt_close (abfd);

  /* Asked for by name, the generic vector still accepts it.  */
  abfd = mirt_openr (bare_executable (false, false, 62).c_str (),
		     "elf64-little");
  ASSERT_NE (abfd, nullptr);
  EXPECT_TRUE (mirt_check_format (abfd, mirt_object));
  mirt_close (abfd);
}

TEST (GenericVectors, RelocationsAreUnknownAndCannotBeLinked)
{
  std::string path = patched_copy (fixture ("relocs-x86-64.o"), 18, 2, 0x7777);
  mirt *abfd = open_as (path, mirt_object);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf64-little");

  int reloc_sections = 0;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if ((s->flags & SEC_RELOC) != 0)
      reloc_sections++;
  EXPECT_GT (reloc_sections, 0);
  mirt_error_handler_type old = mirt_set_error_handler (capture);
  messages.clear ();
  EXPECT_FALSE (abfd->target->link_add_symbols (abfd, nullptr));
  mirt_set_error_handler (old);
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  ASSERT_EQ ((int) messages.size (), reloc_sections);
  EXPECT_NE (messages[0].find ("Relocations in generic ELF (EM: 30583)"),
	     std::string::npos) << messages[0];

  long symsize = mirt_get_symtab_upper_bound (abfd);
  if (symsize >= 0)
    {
      std::vector<asymbol *> syms (symsize / sizeof (asymbol *) + 1);
      ASSERT_GE (mirt_canonicalize_symtab (abfd, syms.data ()), 0);
      asection *data = mirt_get_section_by_name (abfd, ".data");
      long size = mirt_get_reloc_upper_bound (abfd, data);
      std::vector<arelent *> rels (size / sizeof (arelent *) + 1);
      long n = mirt_canonicalize_reloc (abfd, data, rels.data (),
					syms.data ());
      ASSERT_GT (n, 0);
      for (long i = 0; i < n; i++)
	{
	  EXPECT_STREQ (rels[i]->howto->name, "UNKNOWN");
	  EXPECT_EQ (rels[i]->howto->size, 0u);
	}
    }
  mirt_close (abfd);
}

} // namespace
