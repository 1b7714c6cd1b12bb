// The state record, file access and the page allocator under the
// decoders.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "libtrell/alloc.h"
#include "tests/libtrell/test-util.h"

using namespace trell_test;

namespace {

int
free_list_length (trell_state *state)
{
  int n = 0;
  for (trell_free_block *b = state->free_blocks; b != nullptr; b = b->next)
    n++;
  return n;
}

TEST (TrellState, CreateKeepsNameAndFirstFreeBlock)
{
  error_log log;
  const char *name = "/some/kiv";
  trell_state *state = backtrace_create_state (name, 1, error_log::callback,
					       &log);
  ASSERT_NE (state, nullptr);
  EXPECT_EQ (state->executable_path, name);
  EXPECT_EQ (state->multi_thread, 1);
  EXPECT_EQ (state->pc_lookup, nullptr);
  EXPECT_EQ (state->lookup_failed, 0);
  /* The rest of the state's page is its first free block.  */
  ASSERT_EQ (free_list_length (state), 1);
  char *block = reinterpret_cast<char *> (state->free_blocks);
  EXPECT_EQ (block + state->free_blocks->size,
	     reinterpret_cast<char *> (state) + getpagesize ());
  EXPECT_TRUE (log.calls.empty ());
}

TEST (TrellState, CreateReportsMmapFailure)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP () << "the sanitizer needs address space of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP () << "the sanitizer needs address space of its own";
#endif
#endif
  pid_t pid = fork ();
  ASSERT_GE (pid, 0);
  if (pid == 0)
    {
      /* No address space left for a new mapping.  */
      struct rlimit limit = { 0, 0 };
      setrlimit (RLIMIT_AS, &limit);
      error_log log;
      trell_state *state = backtrace_create_state (nullptr, 0,
						   error_log::callback, &log);
      bool ok = (state == nullptr && log.calls.size () == 1
		 && log.calls[0].first == "mmap" && log.calls[0].second > 0);
      _exit (ok ? 0 : 1);
    }
  int status;
  ASSERT_EQ (waitpid (pid, &status, 0), pid);
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

TEST (TrellState, OpenAndClose)
{
  error_log log;
  int missing = 7;
  EXPECT_EQ (backtrace_open ("/nonexistent/trell", error_log::callback, &log,
			     &missing),
	     -1);
  EXPECT_EQ (missing, 1);
  EXPECT_TRUE (log.calls.empty ());

  EXPECT_EQ (backtrace_open ("/nonexistent/trell", error_log::callback, &log,
			     nullptr),
	     -1);
  ASSERT_EQ (log.calls.size (), 1u);
  EXPECT_EQ (log.calls[0], std::make_pair (std::string ("/nonexistent/trell"),
					   ENOENT));

  int fd = backtrace_open ("/proc/self/exe", error_log::callback, &log,
			   &missing);
  ASSERT_GE (fd, 0);
  EXPECT_EQ (missing, 0);
  EXPECT_NE (fcntl (fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ (backtrace_close (fd, error_log::callback, &log), 1);
  EXPECT_EQ (backtrace_close (fd, error_log::callback, &log), 0);
  ASSERT_EQ (log.calls.size (), 2u);
  EXPECT_EQ (log.calls[1], std::make_pair (std::string ("close"), EBADF));
}

class TrellAlloc : public ::testing::Test
{
protected:
  /* A state with an empty free list.  */
  trell_state state {};
  size_t page = getpagesize ();
};

TEST_F (TrellAlloc, OnePageServesLaterRequests)
{
  char *a = static_cast<char *> (backtrace_alloc (&state, 1, nullptr,
						   nullptr));
  ASSERT_NE (a, nullptr);
  EXPECT_EQ (reinterpret_cast<uintptr_t> (a) % page, 0u);
  ASSERT_EQ (free_list_length (&state), 1);
  EXPECT_EQ (state.free_blocks->size, page - 8);
  char *b = static_cast<char *> (backtrace_alloc (&state, page - 8, nullptr,
						   nullptr));
  EXPECT_EQ (b, a + 8);
  EXPECT_EQ (free_list_length (&state), 0);
  /* Memory is aligned to 8 bytes.  */
  char *c = static_cast<char *> (backtrace_alloc (&state, 13, nullptr,
						   nullptr));
  char *d = static_cast<char *> (backtrace_alloc (&state, 1, nullptr,
						   nullptr));
  EXPECT_EQ (d, c + 16);
}

TEST_F (TrellAlloc, FreeListKeepsLargestSixteen)
{
  char *mem = static_cast<char *> (backtrace_alloc (&state, 64 * 1024 - 64,
						     nullptr, nullptr));
  ASSERT_NE (mem, nullptr);
  state.free_blocks = nullptr;
  backtrace_free (&state, mem, 15, nullptr, nullptr);
  EXPECT_EQ (free_list_length (&state), 0) << "too small to keep";
  backtrace_free (&state, mem, 16, nullptr, nullptr);
  EXPECT_EQ (free_list_length (&state), 1);
  for (int i = 1; i < 16; i++)
    backtrace_free (&state, mem + 1024 * i, 32 + i * 8, nullptr, nullptr);
  ASSERT_EQ (free_list_length (&state), 16);

  /* Not larger than the smallest (16 bytes): dropped.  */
  backtrace_free (&state, mem + 20000, 16, nullptr, nullptr);
  EXPECT_EQ (free_list_length (&state), 16);
  EXPECT_NE (state.free_blocks, reinterpret_cast<void *> (mem + 20000));
  /* Larger: replaces the smallest.  */
  backtrace_free (&state, mem + 30000, 500, nullptr, nullptr);
  EXPECT_EQ (free_list_length (&state), 16);
  EXPECT_EQ (state.free_blocks, reinterpret_cast<void *> (mem + 30000));
  for (trell_free_block *b = state.free_blocks; b != nullptr; b = b->next)
    EXPECT_NE (b, reinterpret_cast<void *> (mem)) << "smallest is gone";
}

TEST_F (TrellAlloc, LargePageAlignedBlocksGoBackToTheSystem)
{
  size_t size = 16 * page > 0x10000 ? 16 * page : 0x10000;
  void *mem = backtrace_alloc (&state, size, nullptr, nullptr);
  ASSERT_NE (mem, nullptr);
  EXPECT_EQ (free_list_length (&state), 0);
  backtrace_free (&state, mem, size, nullptr, nullptr);
  EXPECT_EQ (free_list_length (&state), 0);
  /* The pages are gone: a new mapping of one page there succeeds only
     if nothing else is mapped.  */
  EXPECT_EQ (msync (mem, page, MS_ASYNC), -1);
  EXPECT_EQ (errno, ENOMEM);
}

TEST_F (TrellAlloc, MultiThreadModeSkipsABusyList)
{
  state.multi_thread = 1;
  void *a = backtrace_alloc (&state, 100, nullptr, nullptr);
  ASSERT_NE (a, nullptr);
  ASSERT_EQ (free_list_length (&state), 1);
  trell_free_block *head = state.free_blocks;
  state.alloc_busy = 1;
  /* A busy list: fresh pages, and a freed block is dropped.  */
  void *b = backtrace_alloc (&state, 100, nullptr, nullptr);
  EXPECT_EQ (reinterpret_cast<uintptr_t> (b) % page, 0u);
  backtrace_free (&state, a, 100, nullptr, nullptr);
  EXPECT_EQ (state.free_blocks, head);
  EXPECT_EQ (free_list_length (&state), 1);
  state.alloc_busy = 0;
  backtrace_free (&state, a, 100, nullptr, nullptr);
  EXPECT_EQ (free_list_length (&state), 2);
}

} // namespace
