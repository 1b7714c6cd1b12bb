/* Finding script files, and the source command's option words.  */

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "cli-test-env.h"
#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-source.h"

namespace {

void
write_file (const std::string &name, const char *text)
{
  std::ofstream out (name);
  out << text;
}

TEST (SourceTest, FindAndOpenScript)
{
  std::string dir = scratch_dir () + "/scripts";
  mkdir (dir.c_str (), 0700);
  std::string file = dir + "/a.kiv";
  write_file (file, "echo a\\n\n");

  std::optional<opened_script> found
    = find_and_open_script (file.c_str (), 0);
  ASSERT_TRUE (found.has_value ());
  EXPECT_NE (found->stream, nullptr);
  char real[PATH_MAX];
  ASSERT_NE (realpath (file.c_str (), real), nullptr);
  EXPECT_EQ (found->full_path, real);

  errno = 0;
  std::string missing = dir + "/missing.kiv";
  EXPECT_FALSE (find_and_open_script (missing.c_str (), 1).has_value ());
  EXPECT_EQ (errno, ENOENT);
}

TEST (SourceTest, OptionWordsAndFileNames)
{
  std::string dir = scratch_dir ();
  std::string blank_name = dir + "/with blank.kiv";
  write_file (blank_name, "echo blank\\n\n");
  std::string dash_name = dir + "/-vfile";
  write_file (dash_name, "echo dash\\n\n");

  /* The rest of the line, blanks and all, is the name.  */
  std::string line = "source " + blank_name;
  EXPECT_EQ (run (line.c_str ()), "blank\n");

  /* "-v" must be followed by a blank to be the option.  */
  line = "source -v -s " + blank_name;
  EXPECT_EQ (run (line.c_str ()).find ("blank\n") != std::string::npos,
	     true);
  EXPECT_FALSE (source_verbose);

  ASSERT_EQ (chdir (dir.c_str ()), 0);
  EXPECT_EQ (run ("source -vfile"), "dash\n");

  EXPECT_EQ (run ("source"),
	     "ERROR: source command requires file name of file to source.");
  /* Trailing blanks are dropped from the line, so a lone "-v" is a
     name.  */
  EXPECT_EQ (run ("source -v "),
	     "\nwarning: -v: No such file or directory\n");

  /* Not from the terminal, a missing file is only a warning.  */
  EXPECT_EQ (run ("source no-such-script.kiv"),
	     "\nwarning: no-such-script.kiv: No such file or directory\n");
  EXPECT_EQ (error_of ([] () { source_script ("no-such-script.kiv", 1); }),
	     "no-such-script.kiv: No such file or directory.");
}

} /* anonymous namespace */
