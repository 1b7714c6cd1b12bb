/* The auto-load safe path: which files it allows.  */

#include <gtest/gtest.h>

#include "debugger/objfiles/auto-load.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

struct safe_path_case
{
  const char *safe_path;
  const char *file;
  bool allowed;
};

TEST (AutoLoadSafePathTest, ElementsPatternsAndTheRoot)
{
  ensure_objfiles_test_env ();

  const safe_path_case cases[] = {
    { "/", "/any/file-kiv.py", true },
    { "/usr/lib/debug", "/usr/lib/debug/x/y-kiv.py", true },
    { "/usr/*/debug", "/usr/lib/debug/x/y-kiv.py", true },
    { "/usr/lib/deb*", "/usr/lib/debug/x/y-kiv.py", true },
    { "/usr/*", "/usr/lib/debug/x/y-kiv.py", true },
    { "/usr/*", "/usr", false },
    { "/usr/lib/debug", "/usr/lib/debugger/y-kiv.py", false },
    /* Empty elements allow nothing: a stray ":" keeps the protection.  */
    { "/nowhere::/elsewhere", "/usr/lib/x-kiv.py", false },
    { ":", "/usr/lib/x-kiv.py", false },
    { "/nowhere::/usr/lib", "/usr/lib/x-kiv.py", true },
  };

  for (const safe_path_case &c : cases)
    {
      SCOPED_TRACE (std::string (c.safe_path) + " " + c.file);
      run ((std::string ("set auto-load safe-path ") + c.safe_path).c_str ());
      bool allowed = false;
      std::string out = output_of ([&] ()
	{
	  allowed = file_is_auto_load_safe (c.file);
	});
      EXPECT_EQ (allowed, c.allowed);
      if (!c.allowed)
	{
	  EXPECT_NE (out.find ("auto-loading has been declined by your "
			       "`auto-load safe-path' set to"),
		     std::string::npos);
	}
    }
  run ("set auto-load safe-path");
  EXPECT_EQ (run ("show auto-load safe-path"),
	     "List of directories from which it is safe to auto-load files "
	     "is $debugdir:$datadir/auto-load.\n");
}

} // namespace
