// Archive reading: recognition, member names in all three forms, the
// symbol maps, long-name tables, thin archives, the member cache, and
// malformed headers that must end in the library's error codes.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "mirt/archive.h"
#include "mirt/mirt.h"
#include "tests/mirt/archive-vector.h"

namespace {

const mirt_target archive_vec
  = test_archive::make_archive_vector ("archive-test");
const mirt_target *const archive_vec_list[] = {&archive_vec, nullptr};

std::string
pad (const std::string &s, size_t width)
{
  std::string r = s.substr (0, width);
  r.resize (width, ' ');
  return r;
}

// One 60-byte member header; SIZE is the text of the size field.
std::string
header (const std::string &name, const std::string &size, const char *magic = "`\n")
{
  return pad (name, 16) + pad ("1700000000", 12) + pad ("1000", 6) + pad ("100", 6)
	 + pad ("100644", 8) + pad (size, 10) + std::string (magic, 2);
}

// A member: header, data, and the pad byte after odd data.
std::string
member (const std::string &name, const std::string &data)
{
  std::string m = header (name, std::to_string (data.size ())) + data;
  if (data.size () % 2 != 0)
    m += '\n';
  return m;
}

std::string
be32 (uint32_t v)
{
  std::string s (4, '\0');
  mirt_putb32 (v, &s[0]);
  return s;
}

std::string
be64 (uint64_t v)
{
  std::string s (8, '\0');
  mirt_putb64 (v, &s[0]);
  return s;
}

struct ArchiveTest : ::testing::Test
{
  std::string dir;
  std::vector<mirt *> open;

  void SetUp () override
  {
    _mirt_set_target_lists (archive_vec_list, nullptr, &archive_vec);
    const char *tmp = std::getenv ("TMPDIR");
    std::string templ = std::string (tmp && *tmp ? tmp : "/tmp") + "/mirt-archive-XXXXXX";
    std::vector<char> buf (templ.begin (), templ.end ());
    buf.push_back ('\0');
    ASSERT_NE (mkdtemp (buf.data ()), nullptr);
    dir = buf.data ();
  }

  void TearDown () override
  {
    for (mirt *abfd : open)
      mirt_close (abfd);
    std::string cmd = "rm -rf '" + dir + "'";
    (void) std::system (cmd.c_str ());
    _mirt_set_target_lists (nullptr, nullptr, nullptr);
  }

  std::string write (const std::string &name, const std::string &bytes)
  {
    std::string path = dir + "/" + name;
    std::ofstream (path, std::ios::binary) << bytes;
    return path;
  }

  // Opens PATH and recognises it as an archive; null when it is not one.
  mirt *open_archive (const std::string &path)
  {
    mirt *abfd = mirt_openr (path.c_str (), "archive-test");
    if (abfd == nullptr)
      return nullptr;
    open.push_back (abfd);
    return mirt_check_format (abfd, mirt_archive) ? abfd : nullptr;
  }

  static std::string contents (mirt *m)
  {
    auto *ared = static_cast<mirt_member_data *> (m->arelt_data);
    std::string s (ared->parsed_size, '\0');
    if (s.empty ())
      return s;
    if (mirt_seek (m, 0, SEEK_SET) != 0
	|| mirt_read (&s[0], static_cast<int64_t> (s.size ()), m) != int64_t (s.size ()))
      return "<unreadable>";
    return s;
  }

  // Names and data of every member in order.
  static std::vector<std::pair<std::string, std::string>> list (mirt *archive)
  {
    std::vector<std::pair<std::string, std::string>> out;
    for (mirt *m = mirt_openr_next_archived_file (archive, nullptr); m != nullptr;
	 m = mirt_openr_next_archived_file (archive, m))
      {
	auto *ared = static_cast<mirt_member_data *> (m->arelt_data);
	out.emplace_back (ared->filename, contents (m));
      }
    return out;
  }
};

using Members = std::vector<std::pair<std::string, std::string>>;

TEST_F (ArchiveTest, MagicOnlyIsAnEmptyArchive)
{
  mirt *ar = open_archive (write ("empty.a", "!<arch>\n"));
  ASSERT_NE (ar, nullptr);
  EXPECT_FALSE (ar->has_armap);
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_openr_next_archived_file (ar, nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_more_archived_files);
  mirt_map_entry *e;
  EXPECT_EQ (mirt_get_next_mapent (ar, -1, &e), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
}

TEST_F (ArchiveTest, NotAnArchive)
{
  mirt *abfd = mirt_openr (write ("x.o", "!<arch>").c_str (), "archive-test");
  ASSERT_NE (abfd, nullptr);
  open.push_back (abfd);
  EXPECT_FALSE (mirt_check_format (abfd, mirt_archive));
  abfd = mirt_openr (write ("y.o", "!<arxh>\nabcdefgh").c_str (), "archive-test");
  ASSERT_NE (abfd, nullptr);
  open.push_back (abfd);
  EXPECT_FALSE (mirt_check_format (abfd, mirt_archive));
}

TEST_F (ArchiveTest, ShortNamesAndOddSizes)
{
  std::string bytes = "!<arch>\n" + member ("foo.o/", "abc") + member ("bar.o", "hello!")
		      + member ("sixteen-chars.oo", "z")
		      + member (std::string ("nul\0\0", 5), "");
  mirt *ar = open_archive (write ("short.a", bytes));
  ASSERT_NE (ar, nullptr);
  EXPECT_FALSE (ar->has_armap);
  EXPECT_EQ (list (ar), (Members{{"foo.o", "abc"},
				 {"bar.o", "hello!"},
				 {"sixteen-chars.o", "z"},
				 {"nul", ""}}));
  mirt *first = mirt_openr_next_archived_file (ar, nullptr);
  ASSERT_NE (first, nullptr);
  EXPECT_STREQ (first->filename, "foo.o");
  EXPECT_EQ (first->my_archive, ar);

  struct stat st;
  ASSERT_EQ (_mirt_archive_stat_member (first, &st), 0);
  EXPECT_EQ (st.st_mtime, 1700000000);
  EXPECT_EQ (st.st_uid, 1000u);
  EXPECT_EQ (st.st_gid, 100u);
  EXPECT_EQ (st.st_mode, 0100644u);
  EXPECT_EQ (st.st_size, 3);
}

TEST_F (ArchiveTest, MembersAreCachedUntilClosed)
{
  mirt *ar = open_archive (write ("cache.a", "!<arch>\n" + member ("a.o", "1") + member ("b.o", "22")));
  ASSERT_NE (ar, nullptr);
  mirt *a1 = mirt_openr_next_archived_file (ar, nullptr);
  mirt *a2 = mirt_openr_next_archived_file (ar, nullptr);
  ASSERT_NE (a1, nullptr);
  EXPECT_EQ (a1, a2);
  mirt *b = mirt_openr_next_archived_file (ar, a1);
  ASSERT_NE (b, nullptr);
  EXPECT_NE (b, a1);
  // Closing a member drops it from the cache; the archive still closes
  // the members it holds without closing this one twice.
  EXPECT_TRUE (mirt_close (a1));
  mirt *again = mirt_openr_next_archived_file (ar, nullptr);
  ASSERT_NE (again, nullptr);
  EXPECT_EQ (contents (again), "1");
}

TEST_F (ArchiveTest, LongNameTables)
{
  std::string table = "a-rather-long-member-name.o/\nb.o/\nback\\slash.o/\n";
  std::string bytes = "!<arch>\n" + member ("//", table) + member ("/0", "first")
		      + member ("/29", "second") + member ("/34", "third");
  mirt *ar = open_archive (write ("long.a", bytes));
  ASSERT_NE (ar, nullptr);
  EXPECT_EQ (list (ar), (Members{{"a-rather-long-member-name.o", "first"},
				 {"b.o", "second"},
				 {"back/slash.o", "third"}}));

  // The older table form ends names at the newline alone.
  bytes = "!<arch>\n" + member ("ARFILENAMES/", "name-one.o\nname-two.o\n")
	  + member (" 11", "x");
  ar = open_archive (write ("bsdlong.a", bytes));
  ASSERT_NE (ar, nullptr);
  EXPECT_EQ (list (ar), (Members{{"name-two.o", "x"}}));
}

TEST_F (ArchiveTest, InlineNames)
{
  std::string name = "twelve-chars";
  std::string bytes = "!<arch>\n" + header ("#1/12", "17") + name + "hello" + "\n"
		      + member ("next.o", "n");
  mirt *ar = open_archive (write ("inline.a", bytes));
  ASSERT_NE (ar, nullptr);
  mirt *m = mirt_openr_next_archived_file (ar, nullptr);
  ASSERT_NE (m, nullptr);
  auto *ared = static_cast<mirt_member_data *> (m->arelt_data);
  EXPECT_STREQ (ared->filename, "twelve-chars");
  EXPECT_EQ (ared->parsed_size, 5u);
  EXPECT_EQ (ared->extra_size, 12u);
  EXPECT_EQ (contents (m), "hello");
  mirt *next = mirt_openr_next_archived_file (ar, m);
  ASSERT_NE (next, nullptr);
  EXPECT_EQ (contents (next), "n");
}

TEST_F (ArchiveTest, SymbolMap32WithASecondMapSkipped)
{
  // Member headers after the maps: the first map is 4 + 8 + 8 bytes of
  // data, the second one 4 bytes.
  std::string names = std::string ("foo\0bar\0", 8);
  std::string map1 = be32 (2) + be32 (0) + be32 (0) + names;
  uint64_t first_member = 8 + 60 + map1.size () + 60 + 4;
  map1 = be32 (2) + be32 (first_member) + be32 (first_member + 60 + 2) + names;
  std::string bytes = "!<arch>\n" + member ("/", map1) + member ("/", be32 (0))
		      + member ("foo.o", "FO") + member ("bar.o", "BA");
  mirt *ar = open_archive (write ("map32.a", bytes));
  ASSERT_NE (ar, nullptr);
  ASSERT_TRUE (ar->has_armap);
  EXPECT_EQ (mirt_ardata (ar)->first_file_filepos, first_member);

  std::vector<std::string> syms;
  mirt_map_entry *e = nullptr;
  for (long i = mirt_get_next_mapent (ar, -1, &e); i >= 0; i = mirt_get_next_mapent (ar, i, &e))
    {
      syms.push_back (e->name);
      mirt *m = ar->target->get_elt_at_index (ar, i);
      ASSERT_NE (m, nullptr);
      EXPECT_EQ (contents (m), i == 0 ? "FO" : "BA");
    }
  EXPECT_EQ (syms, (std::vector<std::string>{"foo", "bar"}));
  EXPECT_EQ (list (ar), (Members{{"foo.o", "FO"}, {"bar.o", "BA"}}));
}

TEST_F (ArchiveTest, OtherSymbolMapLayouts)
{
  // 64-bit map, one symbol.
  std::string map64 = be64 (1) + be64 (8 + 60 + 24) + std::string ("sym\0", 4);
  mirt *ar = open_archive (write ("map64.a", "!<arch>\n" + member ("/SYM64/", map64)
					       + member ("m.o", "M")));
  ASSERT_NE (ar, nullptr);
  ASSERT_EQ (mirt_ardata (ar)->symdef_count, 1u);
  EXPECT_STREQ (mirt_ardata (ar)->symdefs[0].name, "sym");
  EXPECT_EQ (mirt_ardata (ar)->symdefs[0].file_offset, 8u + 60 + 24);

  // BSD map in the vector's header byte order (little endian here).
  std::string le (16, '\0');
  mirt_putl32 (8, &le[0]);
  mirt_putl32 (0, &le[4]);
  mirt_putl32 (8 + 60 + 20, &le[8]);
  mirt_putl32 (4, &le[12]);
  std::string bsd = le + std::string ("abc\0", 4);
  ar = open_archive (write ("bsd.a", "!<arch>\n" + member ("__.SYMDEF", bsd) + member ("m.o", "M")));
  ASSERT_NE (ar, nullptr);
  ASSERT_EQ (mirt_ardata (ar)->symdef_count, 1u);
  EXPECT_STREQ (mirt_ardata (ar)->symdefs[0].name, "abc");
  EXPECT_EQ (mirt_ardata (ar)->symdefs[0].file_offset, 8u + 60 + 20);
  EXPECT_EQ (list (ar), (Members{{"m.o", "M"}}));

  // A map with no symbols is valid.
  ar = open_archive (write ("map0.a", "!<arch>\n" + member ("/", be32 (0)) + member ("m.o", "M")));
  ASSERT_NE (ar, nullptr);
  EXPECT_TRUE (ar->has_armap);
  EXPECT_EQ (mirt_ardata (ar)->symdef_count, 0u);
  EXPECT_EQ (list (ar), (Members{{"m.o", "M"}}));
}

// Calls a reader directly on a fresh archive state, to see its own error.
struct ReaderCase
{
  const char *what;
  std::string bytes;
  bool (*reader) (mirt *);
  mirt_error_type error;
};

TEST_F (ArchiveTest, MalformedMapsAndTablesGiveErrorCodes)
{
  std::string big = "9999999999";
  ReaderCase cases[] = {
    {"32-bit map count beyond its member", member ("/", be32 (100) + be32 (0)),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"32-bit map beyond the file", header ("/", big) + be32 (1),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"32-bit map too small for its count", header ("/", "2") + "xx",
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"64-bit map count beyond its member", member ("/SYM64/", be64 (~uint64_t (0) / 4)),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"64-bit map beyond the file", header ("/SYM64/", big) + be64 (1),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"BSD map smaller than its counts", member ("__.SYMDEF", "1234"),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"BSD map beyond the file", header ("__.SYMDEF", big) + "12345678",
     _mirt_archive_read_symbol_map, mirt_error_file_truncated},
    {"BSD map entry count not a multiple of 8",
     member ("__.SYMDEF", std::string ("\x05\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)),
     _mirt_archive_read_symbol_map, mirt_error_wrong_format},
    {"BSD map name outside the strings",
     member ("__.SYMDEF", std::string ("\x08\0\0\0\x40\0\0\0\0\0\0\0\0\0\0\0", 16)),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"long-name table beyond the file", header ("//", big) + "a/\n",
     _mirt_archive_read_name_table, mirt_error_malformed_archive},
    {"header without its magic", header ("/", "4", "xx") + be32 (0),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
    {"header with no size", header ("/", "abc") + be32 (0),
     _mirt_archive_read_symbol_map, mirt_error_malformed_archive},
  };
  for (const ReaderCase &c : cases)
    {
      mirt *abfd = mirt_openr (write ("bad.a", "!<arch>\n" + c.bytes).c_str (), "archive-test");
      ASSERT_NE (abfd, nullptr);
      open.push_back (abfd);
      mirt_archive_state state{};
      state.first_file_filepos = 8;
      abfd->tdata = &state;
      ASSERT_EQ (mirt_seek (abfd, 8, SEEK_SET), 0);
      mirt_set_error (mirt_error_no_error);
      EXPECT_FALSE (c.reader (abfd)) << c.what;
      EXPECT_EQ (mirt_get_error (), c.error) << c.what;
      EXPECT_EQ (state.symdef_count, 0u) << c.what;
      abfd->tdata = nullptr;
    }
}

TEST_F (ArchiveTest, MalformedMembersGiveErrorCodes)
{
  struct Case
  {
    const char *what;
    std::string bytes;
    mirt_error_type error;
  } cases[] = {
    {"long-name reference at the table's end",
     member ("//", "a.o/\n") + member ("/6", "x"), mirt_error_malformed_archive},
    {"long-name reference far beyond the table",
     member ("//", "a.o/\n") + member ("/99999999999", "x"), mirt_error_malformed_archive},
    {"inline name longer than the member", header ("#1/24", "4") + "abcd",
     mirt_error_malformed_archive},
    {"inline name beyond the file", header ("#1/99999", "99999"), mirt_error_malformed_archive},
    {"inline name cut short", header ("#1/8", "8") + "abc", mirt_error_no_more_archived_files},
    {"header cut short", member ("a.o", "x") + "abc", mirt_error_no_more_archived_files},
    {"bad header magic", header ("a.o", "1", "\n\n") + "x\n", mirt_error_malformed_archive},
    {"size that is no number", header ("a.o", "-1") + "x\n", mirt_error_malformed_archive},
  };
  for (const Case &c : cases)
    {
      mirt *ar = open_archive (write ("bad.a", "!<arch>\n" + c.bytes));
      ASSERT_NE (ar, nullptr) << c.what;
      mirt_set_error (mirt_error_no_error);
      int opened = 0;
      for (mirt *m = mirt_openr_next_archived_file (ar, nullptr); m != nullptr && opened < 4;
	   m = mirt_openr_next_archived_file (ar, m))
	opened++;
      EXPECT_LT (opened, 2) << c.what;
      EXPECT_EQ (mirt_get_error (), c.error) << c.what;
    }
}

TEST_F (ArchiveTest, AbsurdMemberSizeEndsTheListCleanly)
{
  mirt *ar = open_archive (write ("huge.a", "!<arch>\n" + header ("a.o", "9999999999") + "ab"));
  ASSERT_NE (ar, nullptr);
  mirt *m = mirt_openr_next_archived_file (ar, nullptr);
  ASSERT_NE (m, nullptr);
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_openr_next_archived_file (ar, m), nullptr);
  EXPECT_NE (mirt_get_error (), mirt_error_no_error);
}

TEST_F (ArchiveTest, ThinArchiveMembersAreFilesBesideIt)
{
  write ("one.o", "ONE");
  ASSERT_EQ (mkdir ((dir + "/sub").c_str (), 0755), 0);
  write ("sub/two.o", "TWO!");
  std::string table = "one.o/\nsub/two.o/\n";
  std::string bytes = "!<thin>\n" + member ("//", table) + header ("/0", "3")
		      + header ("/7", "4");
  mirt *ar = open_archive (write ("thin.a", bytes));
  ASSERT_NE (ar, nullptr);
  EXPECT_TRUE (ar->is_thin_archive);
  Members got;
  for (mirt *m = mirt_openr_next_archived_file (ar, nullptr); m != nullptr;
       m = mirt_openr_next_archived_file (ar, m))
    {
      EXPECT_EQ (m->my_archive, ar);
      std::string data (4, '\0');
      int64_t n = mirt_read (&data[0], 4, m);
      data.resize (n > 0 ? n : 0);
      got.emplace_back (m->filename, data);
    }
  EXPECT_EQ (got, (Members{{dir + "/one.o", "ONE"}, {dir + "/sub/two.o", "TWO!"}}));
}

TEST_F (ArchiveTest, ThinArchiveMissingMemberFails)
{
  std::string bytes = "!<thin>\n" + member ("//", "gone.o/\n") + header ("/0", "3");
  mirt *ar = open_archive (write ("thin.a", bytes));
  ASSERT_NE (ar, nullptr);
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_openr_next_archived_file (ar, nullptr), nullptr);
  EXPECT_NE (mirt_get_error (), mirt_error_no_error);
}

// Archives written by an independent archiver.
struct ToolArchiveTest : ArchiveTest
{
  bool run (const std::string &args)
  {
    std::string cmd = "cd '" + dir + "' && llvm-ar " + args + " >/dev/null 2>&1";
    return std::system (cmd.c_str ()) == 0;
  }
};

TEST_F (ToolArchiveTest, NormalAndThinArchivesList)
{
  if (std::system ("llvm-ar --version >/dev/null 2>&1") != 0)
    GTEST_SKIP () << "llvm-ar is not installed";
  write ("short.o", "odd");
  write ("a-member-with-a-long-name.o", "long name data");
  ASSERT_TRUE (run ("rc normal.a short.o a-member-with-a-long-name.o"));
  ASSERT_TRUE (run ("rcT thin.a short.o a-member-with-a-long-name.o"));

  mirt *ar = open_archive (dir + "/normal.a");
  ASSERT_NE (ar, nullptr);
  EXPECT_EQ (list (ar), (Members{{"short.o", "odd"},
				 {"a-member-with-a-long-name.o", "long name data"}}));

  ar = open_archive (dir + "/thin.a");
  ASSERT_NE (ar, nullptr);
  EXPECT_TRUE (ar->is_thin_archive);
  std::vector<std::string> names;
  for (mirt *m = mirt_openr_next_archived_file (ar, nullptr); m != nullptr;
       m = mirt_openr_next_archived_file (ar, m))
    names.push_back (m->filename);
  EXPECT_EQ (names, (std::vector<std::string>{dir + "/short.o",
					      dir + "/a-member-with-a-long-name.o"}));
}

} // namespace
