// Sections: the standard sections, creation, lookup, enumeration and
// contents.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

struct MirtSections : testing::Test
{
  const mirt_target *vec = toy::make_vector ("toy-sec", 1, { "TSC1" });
  toy::scoped_targets targets { { vec } };
  mirt *abfd = nullptr;

  void SetUp () override
  {
    abfd = toy::open_memory (toy::image ("TSC1", {
      { ".text", "0123456789abcdef" },
      { ".data", "DATA" },
      { ".bss", "", SEC_ALLOC },
    }));
    ASSERT_NE (abfd, nullptr);
    ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  }
  void TearDown () override { mirt_close (abfd); }
};

TEST (MirtStdSections, Shape)
{
  const char *names[] = { "*COM*", "*UND*", "*ABS*", "*IND*" };
  for (unsigned i = 0; i < 4; i++)
    {
      asection *s = &_mirt_std_section[i];
      EXPECT_STREQ (s->name, names[i]);
      EXPECT_EQ (s->id, i);
      EXPECT_EQ (s->output_section, s);
      EXPECT_EQ (s->owner, nullptr);
      EXPECT_TRUE (s->gc_mark);
      ASSERT_NE (s->symbol, nullptr);
      EXPECT_EQ (*s->symbol_ptr_ptr, s->symbol);
      EXPECT_STREQ (s->symbol->name, names[i]);
      EXPECT_EQ (s->symbol->section, s);
    }
  EXPECT_TRUE (mirt_is_com_section (mirt_com_section_ptr));
  EXPECT_FALSE (mirt_is_com_section (mirt_abs_section_ptr));
}

TEST_F (MirtSections, StandardNamesAreNotInTheTable)
{
  EXPECT_EQ (mirt_get_section_by_name (abfd, "*ABS*"), nullptr);
  EXPECT_EQ (mirt_make_section_old_way (abfd, "*ABS*"),
	     mirt_abs_section_ptr);
  EXPECT_EQ (mirt_make_section_old_way (abfd, "*UND*"),
	     mirt_und_section_ptr);
  EXPECT_EQ (mirt_make_section (abfd, "*COM*"), nullptr);
  EXPECT_EQ (abfd->section_count, 3u);
}

TEST_F (MirtSections, CreationAndLookup)
{
  unsigned next_id = _mirt_section_id;
  asection *s = mirt_make_section_with_flags (abfd, ".new", SEC_CODE);
  ASSERT_NE (s, nullptr);
  EXPECT_EQ (s->id, next_id);
  EXPECT_EQ (s->index, 3u);
  EXPECT_EQ (s->owner, abfd);
  EXPECT_EQ (s->flags, (uint32_t) SEC_CODE);
  EXPECT_EQ (abfd->section_last, s);
  EXPECT_EQ (s->prev->next, s);

  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_make_section (abfd, ".new"), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_error);
  EXPECT_EQ (mirt_make_section_old_way (abfd, ".new"), s);
  EXPECT_EQ (mirt_get_section_by_name (abfd, ".new"), s);
  EXPECT_EQ (mirt_get_section_by_name (abfd, nullptr), nullptr);
  EXPECT_EQ (mirt_make_section (nullptr, ".x"), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
}

TEST_F (MirtSections, SameNamedSectionsInBucketOrder)
{
  asection *first = mirt_make_section_anyway (abfd, "dup");
  asection *second = mirt_make_section_anyway (abfd, "dup");
  asection *third = mirt_make_section_anyway (abfd, "dup");
  ASSERT_TRUE (first && second && third);
  EXPECT_EQ (mirt_get_section_by_name (abfd, "dup"), first);
  EXPECT_EQ (mirt_get_next_section_by_name (nullptr, first), third);
  EXPECT_EQ (mirt_get_next_section_by_name (nullptr, third), second);
  EXPECT_EQ (mirt_get_next_section_by_name (nullptr, second), nullptr);

  second->flags |= SEC_LINKER_CREATED;
  EXPECT_EQ (mirt_get_linker_section (abfd, "dup"), second);
  EXPECT_EQ (mirt_get_linker_section (abfd, ".text"), nullptr);
}

TEST_F (MirtSections, NextByNameFollowsTheLinkChain)
{
  mirt *other = toy::open_memory (toy::image ("TSC1", { { ".data", "d" } }));
  ASSERT_TRUE (mirt_check_format (other, mirt_object));
  abfd->link = other;
  asection *data = mirt_get_section_by_name (abfd, ".data");
  EXPECT_EQ (mirt_get_next_section_by_name (nullptr, data), nullptr);
  EXPECT_EQ (mirt_get_next_section_by_name (abfd, data),
	     mirt_get_section_by_name (other, ".data"));
  abfd->link = nullptr;
  mirt_close (other);
}

TEST_F (MirtSections, UniqueNames)
{
  mirt_make_section (abfd, ".text.1");
  char *name = mirt_get_unique_section_name (abfd, ".text", nullptr);
  EXPECT_STREQ (name, ".text.2");
  free (name);
  int count = 5;
  name = mirt_get_unique_section_name (abfd, ".text", &count);
  EXPECT_STREQ (name, ".text.5");
  EXPECT_EQ (count, 6);
  free (name);
  count = 999999;
  mirt_make_section (abfd, ".text.999999");
  EXPECT_EQ (mirt_get_unique_section_name (abfd, ".text", &count), nullptr);
}

TEST_F (MirtSections, EnumerationAndFinding)
{
  std::vector<std::string> names;
  mirt_map_over_sections (abfd,
			  [] (mirt *, asection *s, void *d) {
			    static_cast<std::vector<std::string> *> (d)
			      ->push_back (s->name);
			  },
			  &names);
  EXPECT_EQ (names, (std::vector<std::string> { ".text", ".data", ".bss" }));
  asection *found = mirt_sections_find_if
    (abfd,
     [] (mirt *, asection *s, void *) { return (s->flags & SEC_LOAD) == 0; },
     nullptr);
  ASSERT_NE (found, nullptr);
  EXPECT_STREQ (found->name, ".bss");
}

TEST_F (MirtSections, RenameMovesLookup)
{
  asection *data = mirt_get_section_by_name (abfd, ".data");
  mirt_rename_section (data, ".rodata");
  EXPECT_EQ (mirt_get_section_by_name (abfd, ".data"), nullptr);
  EXPECT_EQ (mirt_get_section_by_name (abfd, ".rodata"), data);
  EXPECT_STREQ (data->name, ".rodata");
}

TEST_F (MirtSections, ReadingContents)
{
  asection *text = mirt_get_section_by_name (abfd, ".text");
  char buf[16];
  ASSERT_TRUE (mirt_get_section_contents (abfd, text, buf, 4, 6));
  EXPECT_EQ (std::string (buf, 6), "456789");
  ASSERT_TRUE (mirt_get_section_contents (abfd, text, buf, 0, 16));
  EXPECT_EQ (std::string (buf, 16), "0123456789abcdef");
  EXPECT_TRUE (mirt_get_section_contents (abfd, text, buf, 16, 0));

  // Out of range: nothing read.
  memset (buf, '-', sizeof buf);
  EXPECT_FALSE (mirt_get_section_contents (abfd, text, buf, 15, 2));
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
  EXPECT_FALSE (mirt_get_section_contents (abfd, text, buf, 17, 0));
  EXPECT_FALSE (mirt_get_section_contents (abfd, text, buf, -1, 1));
  EXPECT_EQ (buf[0], '-');

  // No contents, constructors: zeros.
  asection *bss = mirt_get_section_by_name (abfd, ".bss");
  bss->size = 4;
  ASSERT_TRUE (mirt_get_section_contents (abfd, bss, buf, 0, 4));
  EXPECT_EQ (std::string (buf, 4), std::string (4, '\0'));
  text->flags |= SEC_CONSTRUCTOR;
  ASSERT_TRUE (mirt_get_section_contents (abfd, text, buf, 0, 3));
  EXPECT_EQ (std::string (buf, 3), std::string (3, '\0'));
}

TEST_F (MirtSections, RawSizeLimitsReadableHandles)
{
  asection *text = mirt_get_section_by_name (abfd, ".text");
  text->rawsize = 16;
  text->size = 8;
  char buf[8];
  EXPECT_TRUE (mirt_get_section_contents (abfd, text, buf, 8, 8));
  EXPECT_EQ (std::string (buf, 8), "89abcdef");
}

TEST_F (MirtSections, InMemoryContents)
{
  asection *data = mirt_get_section_by_name (abfd, ".data");
  static unsigned char mem[] = "MEMORY";
  data->contents = mem;
  data->flags |= SEC_IN_MEMORY;
  char buf[4];
  ASSERT_TRUE (mirt_get_section_contents (abfd, data, buf, 1, 3));
  EXPECT_EQ (std::string (buf, 3), "EMO");
  data->contents = nullptr;
  EXPECT_FALSE (mirt_get_section_contents (abfd, data, buf, 0, 1));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_FALSE (data->flags & SEC_IN_MEMORY);
}

TEST_F (MirtSections, GenericReaderChecksItsRange)
{
  asection *text = mirt_get_section_by_name (abfd, ".text");
  char buf[32];
  EXPECT_FALSE (_mirt_generic_get_section_contents (abfd, text, buf, 0, 17));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_FALSE (_mirt_generic_get_section_contents (abfd, text, buf,
						    INT64_MAX, 2));
  toy::scoped_diagnostics diags;
  text->compress_status = DECOMPRESS_SECTION_ZLIB;
  EXPECT_FALSE (_mirt_generic_get_section_contents (abfd, text, buf, 0, 1));
  ASSERT_EQ (diags.messages ().size (), 1u);
  EXPECT_EQ (diags.messages ()[0],
	     "memory: unable to get decompressed section .text");
  text->compress_status = COMPRESS_SECTION_NONE;
}

TEST_F (MirtSections, SectionsBeyondTheFile)
{
  asection *text = mirt_get_section_by_name (abfd, ".text");
  EXPECT_FALSE (mirt_section_size_insane (abfd, text));
  text->size = 1 << 20;
  EXPECT_TRUE (mirt_section_size_insane (abfd, text));
  EXPECT_EQ (mirt_get_error (), mirt_error_file_truncated);
  char *buf = nullptr;
  EXPECT_FALSE (mirt_malloc_and_get_section
		(abfd, text, reinterpret_cast<uint8_t **> (&buf)));
  EXPECT_EQ (buf, nullptr);

  // Compressed: judged by the compressed size, unless the uncompressed
  // size is absurd for the file.
  text->compress_status = DECOMPRESS_SECTION_ZLIB;
  text->compressed_size = 4;
  EXPECT_TRUE (mirt_section_size_insane (abfd, text));
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
  text->size = 200;
  EXPECT_FALSE (mirt_section_size_insane (abfd, text));
  text->compress_status = COMPRESS_SECTION_NONE;
  text->size = 16;

  uint8_t *whole = nullptr;
  ASSERT_TRUE (mirt_malloc_and_get_section (abfd, text, &whole));
  EXPECT_EQ (std::string (reinterpret_cast<char *> (whole), 16),
	     "0123456789abcdef");
  free (whole);
}

TEST_F (MirtSections, WritingNeedsAWritableHandle)
{
  asection *text = mirt_get_section_by_name (abfd, ".text");
  EXPECT_FALSE (mirt_set_section_contents (abfd, text, "x", 0, 1));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  asection *bss = mirt_get_section_by_name (abfd, ".bss");
  EXPECT_FALSE (mirt_set_section_contents (abfd, bss, "x", 0, 1));
  EXPECT_EQ (mirt_get_error (), mirt_error_no_contents);
  EXPECT_FALSE (mirt_set_section_contents (abfd, text, "x", 16, 1));
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
}

TEST_F (MirtSections, OutputHasBegunStopsChanges)
{
  mirt *out = mirt_create ("out", abfd);
  ASSERT_NE (out, nullptr);
  ASSERT_TRUE (mirt_make_writable (out));
  static unsigned char buf[4];
  asection *s = mirt_make_section_with_flags
    (out, ".d", SEC_HAS_CONTENTS | SEC_IN_MEMORY);
  ASSERT_NE (s, nullptr);
  ASSERT_TRUE (mirt_set_section_size (s, 4));
  s->contents = buf;
  ASSERT_TRUE (mirt_set_section_contents (out, s, "abcd", 0, 4));
  EXPECT_EQ (std::string (reinterpret_cast<char *> (buf), 4), "abcd");
  EXPECT_TRUE (out->output_has_begun);
  EXPECT_EQ (mirt_make_section (out, ".e"), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_FALSE (mirt_set_section_size (s, 8));
  EXPECT_FALSE (mirt_set_section_size (mirt_abs_section_ptr, 8));
  mirt_close_all_done (out);
}

TEST_F (MirtSections, FailingHookLeavesNoSection)
{
  mirt_target refusing = *vec;
  refusing.new_section_hook = [] (mirt *, asection *) {
    mirt_set_error (mirt_error_no_memory);
    return false;
  };
  const mirt_target *saved = abfd->target;
  abfd->target = &refusing;
  unsigned id = _mirt_section_id;
  EXPECT_EQ (mirt_make_section (abfd, ".fails"), nullptr);
  EXPECT_EQ (abfd->section_count, 3u);
  EXPECT_EQ (_mirt_section_id, id);
  EXPECT_EQ (mirt_get_section_by_name (abfd, ".fails"), nullptr);
  abfd->target = saved;
  // The name can be made afterwards.
  EXPECT_NE (mirt_make_section (abfd, ".fails"), nullptr);
}

TEST_F (MirtSections, ListClear)
{
  mirt_section_list_clear (abfd);
  EXPECT_EQ (abfd->sections, nullptr);
  EXPECT_EQ (abfd->section_count, 0u);
  EXPECT_EQ (mirt_get_section_by_name (abfd, ".text"), nullptr);
}

} // namespace
