// The open-file cache: a bounded number of descriptors behind many
// usable handles.

#include <gtest/gtest.h>

#include <dirent.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

// The cache sizes itself from the descriptor limit on first use.  A
// small limit, set before any test runs, makes the bound observable:
// 160 descriptors allow 20 cached files.
struct lower_descriptor_limit
{
  lower_descriptor_limit ()
  {
    struct rlimit rl;
    if (getrlimit (RLIMIT_NOFILE, &rl) == 0)
      {
	rl.rlim_cur = 160;
	setrlimit (RLIMIT_NOFILE, &rl);
      }
  }
} lower_descriptor_limit_instance;

int
open_descriptors ()
{
  int n = 0;
  if (DIR *d = opendir ("/proc/self/fd"))
    {
      while (readdir (d) != nullptr)
	n++;
      closedir (d);
    }
  return n;
}

TEST (MirtCache, LimitFromDescriptorLimit)
{
  EXPECT_EQ (_mirt_cache_limit_from (64, 0), 10u);
  EXPECT_EQ (_mirt_cache_limit_from (1024, 0), 128u);
  EXPECT_EQ (_mirt_cache_limit_from (0, 800), 100u);
  EXPECT_EQ (_mirt_cache_limit_from (0, -1), 10u);
  EXPECT_EQ (_mirt_cache_max_open (), 20u);
}

TEST (MirtCache, ManyHandlesFewDescriptors)
{
  const unsigned limit = _mirt_cache_max_open ();
  const int n = (int) limit * 3;
  std::vector<std::unique_ptr<toy::temp_file>> files;
  std::vector<mirt *> handles;
  int before = open_descriptors ();
  for (int i = 0; i < n; i++)
    {
      files.push_back (std::make_unique<toy::temp_file>
		       ("file " + std::to_string (i) + " contents"));
      mirt *abfd = mirt_openr (files.back ()->path (), nullptr);
      ASSERT_NE (abfd, nullptr) << i;
      handles.push_back (abfd);
      EXPECT_LE (mirt_cache_size (), limit);
    }
  EXPECT_LE (open_descriptors () - before, (int) limit);

  // Every handle still reads, twice round so that each is reopened.
  for (int round = 0; round < 2; round++)
    for (int i = 0; i < n; i++)
      {
	std::string want = "file " + std::to_string (i) + " contents";
	std::string got (want.size (), '\0');
	ASSERT_EQ (mirt_seek (handles[i], 0, SEEK_SET), 0);
	ASSERT_EQ (mirt_read (&got[0], (int64_t) got.size (), handles[i]),
		   (int64_t) got.size ());
	EXPECT_EQ (got, want);
	EXPECT_LE (mirt_cache_size (), limit);
      }
  for (mirt *abfd : handles)
    EXPECT_TRUE (mirt_close (abfd));
  EXPECT_EQ (open_descriptors (), before);
}

TEST (MirtCache, ReopenedFileResumesAtItsPosition)
{
  toy::temp_file f ("0123456789");
  mirt *abfd = mirt_openr (f.path (), nullptr);
  ASSERT_NE (abfd, nullptr);
  char buf[4];
  ASSERT_EQ (mirt_read (buf, 3, abfd), 3);
  unsigned open_before = mirt_cache_size ();
  ASSERT_TRUE (mirt_cache_close (abfd));
  EXPECT_EQ (mirt_cache_size (), open_before - 1);
  EXPECT_EQ (abfd->stream, nullptr);
  // Closed without recording the position: the handle's own record of
  // it is what the reopen uses.
  EXPECT_EQ (abfd->where, 3u);
  ASSERT_EQ (mirt_read (buf, 4, abfd), 4);
  EXPECT_EQ (std::string (buf, 4), "3456");
  mirt_close (abfd);
}

TEST (MirtCache, LeastRecentlyUsedIsClosedFirst)
{
  const unsigned limit = _mirt_cache_max_open ();
  ASSERT_TRUE (mirt_cache_close_all ());
  std::vector<std::unique_ptr<toy::temp_file>> files;
  std::vector<mirt *> handles;
  for (unsigned i = 0; i < limit; i++)
    {
      files.push_back (std::make_unique<toy::temp_file> ("x"));
      handles.push_back (mirt_openr (files.back ()->path (), nullptr));
      ASSERT_NE (handles.back (), nullptr);
    }
  // Touch the oldest so that the second oldest is the least recent.
  char c;
  ASSERT_EQ (mirt_read (&c, 1, handles[0]), 1);
  toy::temp_file extra ("y");
  mirt *last = mirt_openr (extra.path (), nullptr);
  ASSERT_NE (last, nullptr);
  EXPECT_NE (handles[0]->stream, nullptr);
  EXPECT_EQ (handles[1]->stream, nullptr);
  EXPECT_TRUE (handles[1]->flags & MIRT_CLOSED_BY_CACHE);
  for (mirt *abfd : handles)
    mirt_close (abfd);
  mirt_close (last);
}

TEST (MirtCache, UncloseableDuringRecognition)
{
  const unsigned limit = _mirt_cache_max_open ();
  ASSERT_TRUE (mirt_cache_close_all ());
  toy::temp_file f ("keep");
  mirt *kept = mirt_openr (f.path (), nullptr);
  ASSERT_NE (kept, nullptr);
  bool old = true;
  ASSERT_TRUE (_mirt_cache_set_uncloseable (kept, true, &old));
  EXPECT_FALSE (old);

  std::vector<std::unique_ptr<toy::temp_file>> files;
  std::vector<mirt *> handles;
  for (unsigned i = 0; i < limit + 5; i++)
    {
      files.push_back (std::make_unique<toy::temp_file> ("x"));
      handles.push_back (mirt_openr (files.back ()->path (), nullptr));
    }
  EXPECT_NE (kept->stream, nullptr);
  ASSERT_TRUE (_mirt_cache_set_uncloseable (kept, false, &old));
  EXPECT_TRUE (old);
  char buf[4];
  ASSERT_EQ (mirt_read (buf, 4, kept), 4);
  for (mirt *abfd : handles)
    mirt_close (abfd);
  mirt_close (kept);
}

TEST (MirtCache, StreamsOpenedByTheCallerAreNeverClosedBehindIt)
{
  toy::temp_file f ("stream data");
  FILE *fp = fopen (f.path (), "r");
  ASSERT_NE (fp, nullptr);
  mirt *abfd = mirt_openstreamr (f.path (), nullptr, fp);
  ASSERT_NE (abfd, nullptr);
  EXPECT_FALSE (abfd->cacheable);

  std::vector<std::unique_ptr<toy::temp_file>> files;
  std::vector<mirt *> handles;
  for (unsigned i = 0; i < _mirt_cache_max_open () + 3; i++)
    {
      files.push_back (std::make_unique<toy::temp_file> ("x"));
      handles.push_back (mirt_openr (files.back ()->path (), nullptr));
    }
  EXPECT_EQ (abfd->stream, fp);
  for (mirt *h : handles)
    mirt_close (h);
  mirt_close (abfd);
}

// An index into the files and its handle.
using held_file = std::pair<unsigned, mirt *>;

// With the library lock installed, threads working on different handles
// share the cache safely.  Lock callbacks can be installed only once per
// process, so this runs in a child.
TEST (MirtCache, ThreadsShareTheCacheUnderTheLock)
{
  const unsigned limit = _mirt_cache_max_open ();
  std::vector<std::unique_ptr<toy::temp_file>> files;
  for (unsigned i = 0; i < limit * 2; i++)
    files.push_back (std::make_unique<toy::temp_file>
		     ("thread file " + std::to_string (i)));
  EXPECT_EXIT (
    {
      static std::recursive_mutex lock;
      mirt_thread_init ([] (void *) { lock.lock (); return true; },
			[] (void *) { lock.unlock (); return true; },
			nullptr);
      bool ok = true;
      std::mutex ok_lock;
      auto work = [&] (unsigned first) {
	// Each thread holds its share of the files open at once, so that
	// together they exceed the cache and evict each other's files.
	bool good = true;
	for (int round = 0; round < 20; round++)
	  {
	    std::vector<held_file> held;
	    for (unsigned i = first; i < files.size (); i += 4)
	      held.emplace_back (i, mirt_openr (files[i]->path (), nullptr));
	    for (auto &h : held)
	      {
		std::string want = "thread file " + std::to_string (h.first);
		std::string got (want.size (), '\0');
		good &= (h.second != nullptr
			 && mirt_seek (h.second, 0, SEEK_SET) == 0
			 && mirt_read (&got[0], (int64_t) got.size (), h.second)
			    == (int64_t) got.size ()
			 && got == want && mirt_cache_size () <= limit);
	      }
	    for (auto &h : held)
	      if (h.second != nullptr)
		good &= mirt_close (h.second);
	  }
	if (!good)
	  {
	    std::lock_guard<std::mutex> g (ok_lock);
	    ok = false;
	  }
      };
      std::vector<std::thread> threads;
      for (unsigned t = 0; t < 4; t++)
	threads.emplace_back (work, t);
      for (std::thread &t : threads)
	t.join ();
      _exit (ok ? 3 : 4);
    },
    testing::ExitedWithCode (3), "");
}

TEST (MirtCache, VanishedFileReportsOnReopen)
{
  toy::scoped_diagnostics diags;
  auto f = std::make_unique<toy::temp_file> ("gone soon");
  mirt *abfd = mirt_openr (f->path (), nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (mirt_cache_close (abfd));
  std::string name = f->path ();
  f.reset ();
  char c;
  EXPECT_EQ (mirt_read (&c, 1, abfd), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_system_call);
  ASSERT_EQ (diags.messages ().size (), 1u);
  EXPECT_EQ (diags.messages ()[0].rfind ("reopening " + name + ": ", 0), 0u);
  mirt_close (abfd);
}

} // namespace
