// A frozen sample of names from real libraries (tests/demangle/data/
// real-names.txt), so that a change in any construct real programs use
// shows here, not only in the hand-written tables.

#include "tests/demangle/demangle-test-util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST (DemangleRealNames, FrozenSampleMatches)
{
  std::string path = std::string (KIV_SOURCE_DIR)
		     + "/tests/demangle/data/real-names.txt";
  std::ifstream in (path);
  ASSERT_TRUE (in) << path;
  int checked = 0;
  for (std::string line; std::getline (in, line);)
    {
      if (line.empty () || line[0] == '#')
	continue;
      size_t tab = line.find ('\t');
      ASSERT_NE (tab, std::string::npos) << line;
      std::string mangled = line.substr (0, tab);
      EXPECT_EQ (demangled (mangled, PARAMS), line.substr (tab + 1))
	<< mangled;
      checked++;
    }
  EXPECT_GT (checked, 0);
}

} // namespace
