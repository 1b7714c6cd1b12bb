#include "kivarch-test-env.h"

#include <fstream>

#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

void
ensure_kivarch_test_env ()
{
  debugger_env_options options;
  options.test_arch = true;
  ensure_debugger_env (options);
}

void
ensure_session_ui ()
{
  ensure_kivarch_test_env ();
}

const std::string &
scratch_dir ()
{
  return debugger_scratch_dir ();
}

std::string
write_scratch_file (const char *name, const std::vector<unsigned char> &bytes)
{
  std::string path = scratch_dir () + "/" + name;
  std::ofstream out (path, std::ios::binary);
  out.write ((const char *) bytes.data (), bytes.size ());
  return path;
}

