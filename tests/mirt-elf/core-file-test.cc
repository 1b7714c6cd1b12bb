/* Core files made by the kernel from a crashing fixture program: register
   pseudo-sections per thread, process facts, mapped files, and the build
   id of the executable found inside the core.  */

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstring>

#include "mirt/elf-notes.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

bool
has_section (mirt *abfd, const std::string &name)
{
  return mirt_get_section_by_name (abfd, name.c_str ()) != nullptr;
}

struct core_case
{
  const char *program;
  const char *vector;
  mirt_size_type reg_size;
  /* The 64-bit queries report the command line, the 32-bit ones the
     program name.  */
  bool command_line;
};

class KernelCore : public ::testing::TestWithParam<core_case>
{
};

TEST_P (KernelCore, RegistersProcessFactsAndMappings)
{
  const core_case &c = GetParam ();
  if (strstr (c.program, "i386") != nullptr && !have_m32 ())
    GTEST_SKIP () << "no 32-bit programs on this system";
  std::string why;
  int pid = 0;
  std::string core = make_core (fixture (c.program), &why, &pid);
  if (core.empty ())
    GTEST_SKIP () << why;

  mirt *abfd = open_as (core, mirt_core);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, c.vector);

  EXPECT_EQ (mirt_core_file_failing_signal (abfd), SIGSEGV);
  EXPECT_EQ (mirt_core_file_pid (abfd), pid);
  const char *command = mirt_core_file_failing_command (abfd);
  ASSERT_NE (command, nullptr);
  if (c.command_line)
    {
      /* The kernel keeps only the first 79 bytes of the command line, so
	 a fixture in a deep build directory comes back cut short.  */
      std::string expected = fixture (c.program) + " crash";
      std::string got = command;
      EXPECT_EQ (expected.compare (0, got.size (), got), 0) << got;
      EXPECT_GE (got.size (), std::min<size_t> (expected.size (), 70));
    }
  else
    EXPECT_STREQ (command, c.program);

  /* The kernel's status note names the only thread, whose id is the
     process id.  */
  std::string per_thread = ".reg/" + std::to_string (pid);
  asection *reg = mirt_get_section_by_name (abfd, ".reg");
  asection *reg_thread = mirt_get_section_by_name (abfd, per_thread.c_str ());
  ASSERT_NE (reg, nullptr);
  ASSERT_NE (reg_thread, nullptr);
  EXPECT_EQ (reg->size, c.reg_size);
  EXPECT_EQ (reg->filepos, reg_thread->filepos);
  EXPECT_EQ (reg->flags, SEC_HAS_CONTENTS);
  EXPECT_EQ (reg->vma, 0u);
  EXPECT_TRUE (has_section (abfd, ".reg2"));
  EXPECT_TRUE (has_section (abfd, ".reg2/" + std::to_string (pid)));
  EXPECT_TRUE (has_section (abfd, ".auxv"));
  EXPECT_TRUE (has_section (abfd, ".note.linuxcore.file"));
  EXPECT_TRUE (has_section (abfd, ".note.linuxcore.siginfo"));

  /* The mapped-file table names the program itself.  */
  asection *files = mirt_get_section_by_name (abfd, ".note.linuxcore.file");
  ASSERT_NE (files, nullptr);
  std::vector<char> buf (files->size);
  ASSERT_TRUE (mirt_get_section_contents (abfd, files, buf.data (), 0,
					  files->size));
  std::string text (buf.begin (), buf.end ());
  EXPECT_NE (text.find (fixture (c.program)), std::string::npos);

  /* The siginfo record starts with the signal number.  */
  asection *siginfo
    = mirt_get_section_by_name (abfd, ".note.linuxcore.siginfo");
  uint8_t sig[4];
  ASSERT_TRUE (mirt_get_section_contents (abfd, siginfo, sig, 0, 4));
  EXPECT_EQ (sig[0], SIGSEGV);

  /* Segments became sections: at least one loadable one, and the note
     segment.  */
  std::vector<std::string> names = section_names (abfd);
  EXPECT_NE (std::find (names.begin (), names.end (), "note0"), names.end ());
  EXPECT_TRUE (std::any_of (names.begin (), names.end (),
			    [] (const std::string &n) {
			      return n.compare (0, 4, "load") == 0;
			    }));

  /* The first page of the executable is in the core; its notes give the
     same build id as the program file.  */
  mirt *exec = open_as (fixture (c.program), mirt_object);
  ASSERT_NE (exec, nullptr);
  ASSERT_NE (exec->build_id, nullptr);
  ASSERT_NE (abfd->build_id, nullptr);
  EXPECT_EQ (abfd->build_id->size, exec->build_id->size);
  EXPECT_EQ (memcmp (abfd->build_id->data, exec->build_id->data,
		     exec->build_id->size), 0);
  EXPECT_TRUE (core_file_matches_executable_p (abfd, exec));
  mirt_close (exec);
  mirt_close (abfd);
}

INSTANTIATE_TEST_SUITE_P (
  Programs, KernelCore,
  ::testing::Values (core_case{ "crasher-x86-64", "elf64-x86-64", 216, true },
		     core_case{ "crasher-i386", "elf32-i386", 68, false }),
  [] (const ::testing::TestParamInfo<core_case> &info) {
    return std::string (strstr (info.param.program, "i386") != nullptr
			? "i386" : "x86_64");
  });

/* Every thread's registers have a section of their own; the plain names
   are the first thread's, which Linux writes for the thread that
   faulted.  */
TEST (KernelCoreThreads, EachThreadHasItsRegisterSections)
{
  std::string why;
  int pid = 0;
  std::string core = make_core (fixture ("crasher-threads"), &why, &pid);
  if (core.empty ())
    GTEST_SKIP () << why;
  mirt *abfd = open_as (core, mirt_core);
  ASSERT_NE (abfd, nullptr);

  std::vector<std::string> threads;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (strncmp (s->name, ".reg/", 5) == 0)
      threads.push_back (s->name + 5);
  EXPECT_EQ (threads.size (), 3u);
  EXPECT_NE (std::find (threads.begin (), threads.end (),
			std::to_string (pid)), threads.end ());
  for (const std::string &t : threads)
    {
      EXPECT_TRUE (has_section (abfd, ".reg2/" + t)) << t;
      EXPECT_TRUE (has_section (abfd, ".reg-xstate/" + t)) << t;
    }
  std::string main_thread = ".reg/" + std::to_string (pid);
  EXPECT_EQ (mirt_get_section_by_name (abfd, ".reg")->filepos,
	     mirt_get_section_by_name (abfd, main_thread.c_str ())->filepos);
  EXPECT_EQ (mirt_core_file_failing_signal (abfd), SIGSEGV);
  mirt_close (abfd);
}

} // namespace
