// Separate debug files: debug links, alternate links and build
// identifiers, and the directories searched for them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

uint32_t
crc_of (const std::string &bytes)
{
  return mirt_calc_zeru_debuglink_crc32
    (0, reinterpret_cast<const uint8_t *> (bytes.data ()),
     (int64_t) bytes.size ());
}

std::string
le32 (uint32_t v)
{
  char b[4];
  mirt_putl32 (v, b);
  return std::string (b, 4);
}

std::string
debuglink_contents (const std::string &name, uint32_t crc)
{
  std::string s = name;
  s.resize ((name.size () & ~(size_t) 3) + 4, '\0');
  return s + le32 (crc);
}

std::string
build_id_note (const std::string &id, uint32_t type = 3)
{
  std::string note = le32 (4) + le32 ((uint32_t) id.size ()) + le32 (type)
		     + std::string ("GNU\0", 4) + id;
  if (note.size () < 36)
    note.resize (36, '\0');
  return note;
}

// A directory tree under /tmp, removed with the object.
struct scratch_dir
{
  std::string root;
  scratch_dir ()
  {
    char tmpl[] = "/tmp/mirt-debuglink-XXXXXX";
    root = mkdtemp (tmpl);
  }
  ~scratch_dir ()
  {
    std::string cmd = "rm -rf '" + root + "'";
    if (system (cmd.c_str ()) != 0)
      ADD_FAILURE () << "cannot remove " << root;
  }
  std::string write (const std::string &rel, const std::string &bytes)
  {
    std::string path = root + "/" + rel;
    for (size_t p = path.find ('/', root.size () + 1);
	 p != std::string::npos; p = path.find ('/', p + 1))
      mkdir (path.substr (0, p).c_str (), 0755);
    std::ofstream (path, std::ios::binary) << bytes;
    return path;
  }
};

struct MirtDebugFiles : testing::Test
{
  const mirt_target *vec = toy::make_vector ("toy-dbg", 1, { "TDB1" });
  toy::scoped_targets targets { { vec } };
  scratch_dir dir;

  mirt *open_object (const std::string &path)
  {
    mirt *abfd = mirt_openr (path.c_str (), nullptr);
    EXPECT_NE (abfd, nullptr);
    EXPECT_TRUE (mirt_check_format (abfd, mirt_object));
    return abfd;
  }
};

TEST (MirtDebugLink, Crc32)
{
  EXPECT_EQ (crc_of ("123456789"), 0xcbf43926u);
  uint32_t crc = mirt_calc_zeru_debuglink_crc32
    (0, reinterpret_cast<const uint8_t *> ("1234"), 4);
  crc = mirt_calc_zeru_debuglink_crc32
    (crc, reinterpret_cast<const uint8_t *> ("56789"), 5);
  EXPECT_EQ (crc, 0xcbf43926u);
  EXPECT_EQ (mirt_calc_zeru_debuglink_crc32 (7, nullptr, 0), 7u);
  EXPECT_EQ (mirt_calc_zeru_debuglink_crc32 (7, nullptr, -3), 7u);
}

TEST_F (MirtDebugFiles, DebugLinkFoundByCrc)
{
  const std::string debug = toy::image ("TDB1", { { ".debug_info", "DI" } });
  std::string prog = dir.write ("bin/prog", toy::image ("TDB1", {
    { ".text", "code" },
    { ".gnu_debuglink", debuglink_contents ("prog.debug", crc_of (debug)) },
  }));
  // Same name, wrong contents, in the first place searched.
  dir.write ("bin/prog.debug", "not the debug file");
  std::string good = dir.write ("bin/.debug/prog.debug", debug);

  mirt *abfd = open_object (prog);
  uint32_t crc = 0;
  char *name = mirt_get_debug_link_info (abfd, &crc);
  ASSERT_NE (name, nullptr);
  EXPECT_STREQ (name, "prog.debug");
  EXPECT_EQ (crc, crc_of (debug));
  free (name);

  char *found = mirt_follow_zeru_debuglink (abfd, "/nonexistent");
  ASSERT_NE (found, nullptr);
  EXPECT_EQ (found, good);
  free (found);

  // The last place: the global directory followed by the real directory
  // of the object.
  unlink (good.c_str ());
  char *real = realpath ((dir.root + "/bin").c_str (), nullptr);
  std::string global = dir.root + "/global";
  dir.write (std::string ("global") + real + "/prog.debug", debug);
  found = mirt_follow_zeru_debuglink (abfd, global.c_str ());
  ASSERT_NE (found, nullptr);
  EXPECT_EQ (std::string (found), global + real + "/prog.debug");
  free (found);
  free (real);

  // No candidate with the right CRC: nothing, even though files of that
  // name exist.
  EXPECT_EQ (mirt_follow_zeru_debuglink (abfd, "/nonexistent"), nullptr);
  mirt_close (abfd);
}

TEST_F (MirtDebugFiles, DebugLinkSectionLayouts)
{
  struct
  {
    std::string contents;
    bool usable;
  } cases[] = {
    { debuglink_contents ("abcde", 1), true },
    { std::string ("abc", 3), false },			// Shorter than 8.
    { std::string ("abcdefgh", 8), false },		// No room for the CRC.
    { std::string ("abcdefghijk", 11), false },
  };
  for (const auto &c : cases)
    {
      std::string p = dir.write ("layout", toy::image ("TDB1", {
	{ ".gnu_debuglink", c.contents } }));
      mirt *abfd = open_object (p);
      uint32_t crc = 0;
      char *name = mirt_get_debug_link_info (abfd, &crc);
      EXPECT_EQ (name != nullptr, c.usable) << c.contents;
      free (name);
      mirt_close (abfd);
    }
}

TEST_F (MirtDebugFiles, EmptyLinkNameAndMissingLink)
{
  std::string p = dir.write ("empty", toy::image ("TDB1", {
    { ".gnu_debuglink", debuglink_contents ("", 0) } }));
  mirt *abfd = open_object (p);
  EXPECT_EQ (mirt_follow_zeru_debuglink (abfd, nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_debug_section);
  mirt_close (abfd);

  p = dir.write ("none", toy::image ("TDB1", { { ".text", "x" } }));
  abfd = open_object (p);
  EXPECT_EQ (mirt_follow_zeru_debuglink (abfd, nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_debug_section);
  EXPECT_EQ (_mirt_get_build_id (abfd), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_debug_section);
  mirt_close (abfd);
}

TEST_F (MirtDebugFiles, AlternateLink)
{
  std::string p = dir.write ("bin/prog", toy::image ("TDB1", {
    { ".gnu_debugaltlink", std::string ("alt.debug\0\x12\x34\x56", 13) } }));
  mirt *abfd = open_object (p);
  size_t len = 0;
  uint8_t *id = nullptr;
  char *name = mirt_get_alt_debug_link_info (abfd, &len, &id);
  ASSERT_NE (name, nullptr);
  EXPECT_STREQ (name, "alt.debug");
  ASSERT_EQ (len, 3u);
  EXPECT_EQ (memcmp (id, "\x12\x34\x56", 3), 0);
  free (name);
  free (id);

  EXPECT_EQ (mirt_follow_zeru_debugaltlink (abfd, "/nonexistent"), nullptr);
  std::string alt = dir.write ("bin/.debug/alt.debug", "anything");
  char *found = mirt_follow_zeru_debugaltlink (abfd, "/nonexistent");
  ASSERT_NE (found, nullptr);
  EXPECT_EQ (found, alt);
  free (found);
  mirt_close (abfd);

  // A name that fills the section leaves no identifier.
  p = dir.write ("noid", toy::image ("TDB1", {
    { ".gnu_debugaltlink", std::string ("alt.debug", 9) } }));
  abfd = open_object (p);
  EXPECT_EQ (mirt_get_alt_debug_link_info (abfd, &len, &id), nullptr);
  mirt_close (abfd);
}

TEST_F (MirtDebugFiles, BuildIdentifiers)
{
  const std::string id ("\x01\x23\x45\x67", 4);
  std::string p = dir.write ("bin/prog", toy::image ("TDB1", {
    { ".note.gnu.build-id", build_id_note (id) } }));
  mirt *abfd = open_object (p);
  const mirt_build_id *bid = _mirt_get_build_id (abfd);
  ASSERT_NE (bid, nullptr);
  EXPECT_EQ (bid->size, 4u);
  EXPECT_EQ (std::string (reinterpret_cast<const char *> (bid->data), 4), id);
  EXPECT_EQ (_mirt_get_build_id (abfd), bid);

  std::string debugdir = dir.root + "/debug";
  EXPECT_EQ (mirt_follow_build_id_debuglink (abfd, debugdir.c_str ()),
	     nullptr);
  // A file at the right path with another identifier is not it.
  std::string target = dir.write ("debug/.build-id/01/234567.debug",
				  toy::image ("TDB1", {
    { ".note.gnu.build-id", build_id_note ("\x01\x23\x45\x68") } }));
  EXPECT_EQ (mirt_follow_build_id_debuglink (abfd, debugdir.c_str ()),
	     nullptr);
  dir.write ("debug/.build-id/01/234567.debug", toy::image ("TDB1", {
    { ".note.gnu.build-id", build_id_note (id) } }));
  char *found = mirt_follow_build_id_debuglink (abfd, debugdir.c_str ());
  ASSERT_NE (found, nullptr);
  EXPECT_EQ (found, target);
  free (found);
  mirt_close (abfd);
}

TEST_F (MirtDebugFiles, MalformedBuildIdNotes)
{
  const std::string notes[] = {
    build_id_note ("", 3),				// Empty descriptor.
    build_id_note ("\x01\x02", 1),			// Wrong type.
    le32 (5) + build_id_note ("\x01").substr (4),	// Name size.
    build_id_note ("\x01\x02").replace (12, 3, "XYZ"),	// Owner.
    std::string (20, '\0'),				// Too short.
    le32 (4) + le32 (100) + le32 (3) + std::string ("GNU\0", 4)
      + std::string (20, 'x'),				// Runs off the end.
  };
  for (const std::string &note : notes)
    {
      std::string p = dir.write ("bad", toy::image ("TDB1", {
	{ ".note.gnu.build-id", note } }));
      mirt *abfd = open_object (p);
      mirt_set_error (mirt_error_no_error);
      EXPECT_EQ (_mirt_get_build_id (abfd), nullptr);
      EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
      mirt_close (abfd);
    }
}

TEST_F (MirtDebugFiles, WritingADebugLink)
{
  const std::string debug_bytes = "the separate debug file";
  std::string debug = dir.write ("out/x.dbg", debug_bytes);
  struct
  {
    const char *file;
    size_t size;
  } cases[] = { { "x.dbg", 12 }, { "abcd", 12 }, { "abc", 8 } };
  for (const auto &c : cases)
    {
      mirt *out = toy::memory_output ("toy-dbg");
      ASSERT_NE (out, nullptr);
      std::string path = dir.root + "/out/" + c.file;
      asection *sect = mirt_create_zeru_debuglink_section (out, path.c_str ());
      ASSERT_NE (sect, nullptr);
      EXPECT_EQ (sect->size, c.size) << c.file;
      EXPECT_EQ (sect->alignment_power, 2u);
      EXPECT_EQ (sect->flags,
		 (uint32_t) (SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING));
      EXPECT_EQ (mirt_create_zeru_debuglink_section (out, path.c_str ()),
		 nullptr);
      EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);

      static unsigned char buf[64];
      memset (buf, 0xee, sizeof buf);
      sect->contents = buf;
      if (strcmp (c.file, "x.dbg") == 0)
	{
	  ASSERT_TRUE (mirt_fill_in_zeru_debuglink_section (out, sect,
							    debug.c_str ()));
	  EXPECT_EQ (std::string (reinterpret_cast<char *> (buf), 12),
		     std::string ("x.dbg\0\0\0", 8) + le32 (crc_of (debug_bytes)));
	}
      else
	{
	  EXPECT_FALSE (mirt_fill_in_zeru_debuglink_section (out, sect,
							     path.c_str ()));
	  EXPECT_EQ (mirt_get_error (), mirt_error_system_call);
	}
      mirt_close_all_done (out);
    }
  EXPECT_EQ (mirt_create_zeru_debuglink_section (nullptr, "x"), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
}

} // namespace
