/* The argument vector the kernel-dump front end builds.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "debugger/top/zorkiv-args.h"

namespace {

/* A scratch crash directory, removed afterwards.  */
class ZorkivArgsTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    char tmpl[] = "/tmp/zorkiv-test-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    dir = tmpl;
  }

  void TearDown () override
  {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ (system (cmd.c_str ()), 0);
  }

  void make_file (const std::string &rel, const std::string &text = "x")
  {
    std::ofstream (dir + "/" + rel) << text;
  }

  void make_dir (const std::string &rel)
  {
    ASSERT_EQ (mkdir ((dir + "/" + rel).c_str (), 0755), 0);
  }

  zorkiv_request run (std::vector<std::string> args,
		      const char *crash_env = nullptr)
  {
    args.insert (args.begin (), "zorkiv");
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back (&a[0]);
    argv.push_back (nullptr);
    zorkiv_host host { crash_env, "/boot/kernel/kernel" };
    return zorkiv_build_request ((int) args.size (), argv.data (), host);
  }

  std::string dir;
};

using argv_t = std::vector<std::string>;

const argv_t early = { "-iex", "set prompt (zorkiv) ", "-iex",
		       "set osabi FreeBSD/kernel" };

argv_t
expected (argv_t head, argv_t tail)
{
  argv_t result = { "zorkiv" };
  result.insert (result.end (), head.begin (), head.end ());
  result.insert (result.end (), early.begin (), early.end ());
  result.insert (result.end (), tail.begin (), tail.end ());
  return result;
}

TEST_F (ZorkivArgsTest, LiveKernelWithoutArguments)
{
  zorkiv_request r = run ({});
  EXPECT_EQ (r.exit_status, 0);
  EXPECT_EQ (r.argv, expected ({}, { "-ex", "target vmcore /dev/mem",
				     "/boot/kernel/kernel" }));
}

TEST_F (ZorkivArgsTest, KernelOnlyAddsNoTarget)
{
  zorkiv_request r = run ({ "/k" });
  EXPECT_EQ (r.argv, expected ({}, { "/k" }));
}

TEST_F (ZorkivArgsTest, DumpNumberFindsKernelDirectory)
{
  make_file ("vmcore.3");
  make_dir ("kernel.3");
  make_file ("kernel.3/kernel");
  zorkiv_request r = run ({ "-w", "-d", dir, "-n", "3" });
  EXPECT_EQ (r.exit_status, 0);
  EXPECT_EQ (r.argv,
	     expected ({}, { "-ex", "target vmcore -w " + dir + "/vmcore.3",
			     dir + "/kernel.3/kernel" }));
}

TEST_F (ZorkivArgsTest, DumpNumberFindsPlainKernelFile)
{
  make_file ("vmcore.1");
  make_file ("kernel.1");
  zorkiv_request r = run ({ "-n", "1" }, dir.c_str ());
  EXPECT_EQ (r.argv,
	     expected ({}, { "-ex", "target vmcore " + dir + "/vmcore.1",
			     dir + "/kernel.1" }));
}

TEST_F (ZorkivArgsTest, InfoFileNamesTheBuildDirectory)
{
  make_file ("vmcore.2");
  make_dir ("obj");
  make_file ("obj/kernel.full");
  make_file ("obj/kernel");
  make_file ("info.2", "Dump header\n  Architecture: amd64\n"
	     "    user@host:" + dir + "/obj\n");
  zorkiv_request r = run ({ "-n", "2", "-d", dir });
  ASSERT_EQ (r.exit_status, 0);
  EXPECT_EQ (r.argv.back (), dir + "/obj/kernel.full");
}

TEST_F (ZorkivArgsTest, QuietRepeatsAndLongFormsFold)
{
  zorkiv_request r = run ({ "-q", "--quiet", "-fullname", "/k" });
  EXPECT_EQ (r.argv, expected ({ "-q", "-q" }, { "/k" }));
  EXPECT_EQ (zorkiv_quiet, 1);
}

TEST_F (ZorkivArgsTest, CoreOptionWinsOverOperands)
{
  zorkiv_request r = run ({ "-c", "/core1", "/k", "/core2" });
  EXPECT_EQ (r.argv, expected ({}, { "-ex", "target vmcore /core1",
				     "/k" }));
}

TEST_F (ZorkivArgsTest, RemoteDeviceFallsBackToDev)
{
  /* "null" does not exist here but /dev/null, a character device, does.  */
  char *saved_cwd = getcwd (nullptr, 0);
  ASSERT_EQ (chdir (dir.c_str ()), 0);
  zorkiv_request r = run ({ "-r", "null", "/k" });
  EXPECT_EQ (r.argv, expected ({}, { "-ex", "target remote /dev/null",
				     "/k" }));
  /* A name that exists in neither form goes on unchanged.  */
  r = run ({ "-w", "-r", "host:1234", "/k" });
  EXPECT_EQ (r.argv, expected ({}, { "-ex", "target remote host:1234",
				     "/k" }));
  /* A regular file is not a device.  */
  make_file ("plain");
  r = run ({ "-r", "plain", "/k" });
  EXPECT_EQ (r.exit_status, 1);

  EXPECT_EQ (chdir (saved_cwd), 0);
  free (saved_cwd);
}

TEST_F (ZorkivArgsTest, Refusals)
{
  make_file ("vmcore.4");
  const std::vector<argv_t> refused = {
    { "-c", "a", "-n", "1" },		/* mutually exclusive */
    { "-c", "a", "-c", "b" },		/* given twice */
    { "-r", "host:1" },			/* remote needs a kernel */
    { "-d", dir, "-n", "4" },		/* no kernel anywhere */
    { "-d", dir, "-n", "9" },		/* no such dump */
    { "-z" },				/* unknown option */
    { "--verbose" },			/* only quiet and fullname fold */
  };
  for (const argv_t &args : refused)
    EXPECT_EQ (run (args).exit_status, 1) << args[0] << " " << args[1];
}

} /* anonymous namespace */
