/* The object-file handle cache: sharing by file identity, reference
   counts, section contents kept per handle, the file CRC.  */

#include <gtest/gtest.h>

#include <fstream>
#include <fcntl.h>
#include <unistd.h>

#include "debugger/objfiles/kiv-mirt.h"
#include "libtorv/libtorv.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

/* A copy of the fixture program in the scratch directory, so that the
   tests can rewrite it.  */
std::string
scratch_copy (const char *name)
{
  std::string path = scratch_dir () + "/" + name;
  std::ifstream in (fixture_path ("nopie"), std::ios::binary);
  std::ofstream out (path, std::ios::binary | std::ios::trunc);
  out << in.rdbuf ();
  return path;
}

TEST (KivMirtCacheTest, SameUnchangedFileSharesOneHandle)
{
  ensure_objfiles_test_env ();
  std::string path = scratch_copy ("shared");

  kiv_mirt_ref_ptr first = kiv_mirt_open (path.c_str (), nullptr);
  ASSERT_NE (first, nullptr);
  kiv_mirt_ref_ptr second = kiv_mirt_open (path.c_str (), nullptr);
  EXPECT_EQ (first.get (), second.get ());
  EXPECT_NE (run ("maint info mirts").find (path), std::string::npos);

  /* A file rewritten with another size is another file: a new handle
     beside the old one.  */
  {
    std::ofstream out (path, std::ios::binary | std::ios::app);
    out << "appended";
  }
  kiv_mirt_ref_ptr third = kiv_mirt_open (path.c_str (), nullptr);
  ASSERT_NE (third, nullptr);
  EXPECT_NE (third.get (), first.get ());

  /* A descriptor passed in is taken over even when the handle is
     shared.  */
  int fd = open (path.c_str (), O_RDONLY);
  ASSERT_GE (fd, 0);
  kiv_mirt_ref_ptr fourth = kiv_mirt_open (path.c_str (), nullptr, fd);
  EXPECT_EQ (fourth.get (), third.get ());
  EXPECT_EQ (fcntl (fd, F_GETFD), -1);
}

TEST (KivMirtCacheTest, SharingOffOpensAgain)
{
  ensure_objfiles_test_env ();
  std::string path = scratch_copy ("unshared");

  EXPECT_EQ (run ("maint set mirt-sharing off"), "");
  kiv_mirt_ref_ptr first = kiv_mirt_open (path.c_str (), nullptr);
  kiv_mirt_ref_ptr second = kiv_mirt_open (path.c_str (), nullptr);
  EXPECT_EQ (run ("maint show mirt-sharing"), "MIRT sharing is off.\n");
  EXPECT_EQ (run ("maint set mirt-sharing on"), "");
  ASSERT_NE (first, nullptr);
  EXPECT_NE (first.get (), second.get ());

  /* Nothing was cached while sharing was off.  */
  kiv_mirt_ref_ptr third = kiv_mirt_open (path.c_str (), nullptr);
  EXPECT_NE (third.get (), first.get ());
  EXPECT_NE (third.get (), second.get ());
}

TEST (KivMirtCacheTest, LastReferenceClosesAndForgets)
{
  ensure_objfiles_test_env ();
  std::string path = scratch_copy ("released");

  mirt *raw;
  {
    kiv_mirt_ref_ptr abfd = kiv_mirt_open (path.c_str (), nullptr);
    raw = abfd.get ();
    EXPECT_NE (run ("maint info mirts").find (path), std::string::npos);
  }
  EXPECT_EQ (run ("maint info mirts").find (path), std::string::npos);

  /* Opening it again makes a fresh record with one reference.  */
  kiv_mirt_ref_ptr again = kiv_mirt_open (path.c_str (), nullptr);
  ASSERT_NE (again, nullptr);
  (void) raw;
}

TEST (KivMirtCacheTest, MissingFileIsASystemCallError)
{
  ensure_objfiles_test_env ();
  std::string path = scratch_dir () + "/no-such-file";
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (path.c_str (), nullptr);
  EXPECT_EQ (abfd, nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_system_call);
}

TEST (KivMirtCacheTest, SectionIndicesAndSpecialSections)
{
  ensure_objfiles_test_env ();
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (fixture_path ("nopie").c_str (),
					 nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));

  int n = abfd->section_count;
  EXPECT_EQ (kiv_mirt_count_sections (abfd.get ()), n + 4);
  EXPECT_EQ (kiv_mirt_section_index (abfd.get (), nullptr), -1);
  EXPECT_EQ (kiv_mirt_section_index (abfd.get (), mirt_com_section_ptr), n);
  EXPECT_EQ (kiv_mirt_section_index (abfd.get (), mirt_und_section_ptr),
	     n + 1);
  EXPECT_EQ (kiv_mirt_section_index (abfd.get (), mirt_abs_section_ptr),
	     n + 2);
  EXPECT_EQ (kiv_mirt_section_index (abfd.get (), mirt_ind_section_ptr),
	     n + 3);
  asection *text = mirt_get_section_by_name (abfd.get (), ".text");
  ASSERT_NE (text, nullptr);
  EXPECT_EQ (kiv_mirt_section_index (abfd.get (), text), (int) text->index);
  EXPECT_FALSE (kiv_mirt_requires_relocations (abfd.get ()));
}

TEST (KivMirtCacheTest, SectionContentsAreKeptAndMatchTheFile)
{
  ensure_objfiles_test_env ();
  /* libc's text is larger than four pages, so it is mapped; a small
     section is read.  */
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (fixture_path ("static").c_str (),
					 nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));

  for (const char *name : { ".text", ".comment" })
    {
      SCOPED_TRACE (name);
      asection *sect = mirt_get_section_by_name (abfd.get (), name);
      ASSERT_NE (sect, nullptr);

      mirt_size_type size1, size2;
      const uint8_t *data1 = kiv_mirt_map_section (sect, &size1);
      const uint8_t *data2 = kiv_mirt_map_section (sect, &size2);
      ASSERT_NE (data1, nullptr);
      EXPECT_EQ (data1, data2);
      EXPECT_EQ (size1, sect->size);
      EXPECT_EQ (size2, sect->size);

      std::vector<uint8_t> contents;
      ASSERT_TRUE (kiv_mirt_get_full_section_contents (abfd.get (), sect,
						       &contents));
      EXPECT_EQ (std::vector<uint8_t> (data1, data1 + size1), contents);
    }
}

TEST (KivMirtCacheTest, CrcOfTheWholeFile)
{
  ensure_objfiles_test_env ();
  std::string path = scratch_copy ("crc");
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (path.c_str (), nullptr);
  ASSERT_NE (abfd, nullptr);

  std::ifstream in (path, std::ios::binary);
  std::vector<char> bytes ((std::istreambuf_iterator<char> (in)),
			   std::istreambuf_iterator<char> ());
  uint32_t expected
    = mirt_calc_zeru_debuglink_crc32 (0, (const uint8_t *) bytes.data (),
				      bytes.size ());

  unsigned long crc = 0;
  ASSERT_TRUE (kiv_mirt_crc (abfd.get (), &crc));
  EXPECT_EQ (crc, expected);
  /* The second answer comes from the record.  */
  crc = 0;
  ASSERT_TRUE (kiv_mirt_crc (abfd.get (), &crc));
  EXPECT_EQ (crc, expected);
}

TEST (KivMirtCacheTest, AmbiguousFormatListsTheMatches)
{
  const char **matching = static_cast<const char **> (xmalloc (3 * sizeof
								(char *)));
  matching[0] = "elf64-x86-64";
  matching[1] = "elf64-little";
  matching[2] = nullptr;
  std::string msg = kiv_mirt_errmsg (mirt_error_file_ambiguously_recognized,
				     matching);
  EXPECT_EQ (msg, std::string (mirt_errmsg
			       (mirt_error_file_ambiguously_recognized))
		  + ".\nMatching formats: elf64-x86-64 elf64-little.\n"
		    "Use \"set zerutarget format-name\" to specify the "
		    "format.");
  EXPECT_EQ (kiv_mirt_errmsg (mirt_error_wrong_format, nullptr),
	     mirt_errmsg (mirt_error_wrong_format));
}

} // namespace

namespace {

TEST (KivMirtErrorHandlerTest, EachMessageOncePerInferior)
{
  ensure_objfiles_test_env ();
  std::string first = output_of ([] ()
    {
      _mirt_error_handler ("odd section %d in %s", 7, "test.o");
    });
  EXPECT_NE (first.find ("warning: "), std::string::npos) << first;
  EXPECT_NE (first.find ("odd section 7 in test.o"), std::string::npos)
    << first;
  std::string again = output_of ([] ()
    {
      _mirt_error_handler ("odd section %d in %s", 7, "test.o");
    });
  EXPECT_EQ (again, "");
  /* Another text is shown.  */
  std::string other = output_of ([] ()
    {
      _mirt_error_handler ("odd section %d in %s", 8, "test.o");
    });
  EXPECT_NE (other.find ("odd section 8"), std::string::npos);
}

} // namespace

namespace {

TEST (KivMirtCacheTest, TargetPrefixOnTheLocalFileSystem)
{
  ensure_objfiles_test_env ();
  std::string path = fixture_path ("nopie");
  kiv_mirt_ref_ptr plain = kiv_mirt_open (path.c_str (), nullptr);
  kiv_mirt_ref_ptr prefixed = kiv_mirt_open (("target:" + path).c_str (),
					     nullptr);
  ASSERT_NE (prefixed, nullptr);
  /* The same file through the cache.  */
  EXPECT_EQ (prefixed.get (), plain.get ());
}

TEST (KivMirtCacheTest, ImageInTargetMemoryIsNamedByItsRange)
{
  ensure_objfiles_test_env ();
  kiv_mirt_ref_ptr image = kiv_mirt_open_from_target_memory (0x1000, 0x2000,
							     nullptr);
  ASSERT_NE (image, nullptr);
  EXPECT_STREQ (image->filename, "<in-memory@0x1000-0x3000>");
  EXPECT_EQ (mirt_get_file_size (image.get ()), 0x2000u);
  /* Nothing is readable without a process.  */
  EXPECT_FALSE (mirt_check_format (image.get (), mirt_object));
}

} // namespace
