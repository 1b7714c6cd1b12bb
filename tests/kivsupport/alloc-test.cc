#include <cstdint>
#include <cstring>
#include <new>

#include <gtest/gtest.h>

#include "internal-problem.h"
#include "kivsupport/errors.h"

/* Under AddressSanitizer an impossible malloc aborts unless told to
   fail as the C library does; exhaustion is what these tests are about.  */
extern "C" const char *
__asan_default_options ()
{
  return "allocator_may_return_null=1";
}

namespace
{

/* More than any address space can give, so malloc fails at once.  */
constexpr size_t huge = SIZE_MAX / 2;

TEST (AllocTest, ZeroSizesGiveDistinctBlocks)
{
  void *a = xmalloc (0);
  void *b = xmalloc (0);
  void *c = xrealloc (xmalloc (16), 0);
  void *d = ::operator new (0);
  void *e = ::operator new (0);
  ASSERT_NE (a, nullptr);
  ASSERT_NE (c, nullptr);
  ASSERT_NE (d, nullptr);
  EXPECT_NE (a, b);
  EXPECT_NE (d, e);
  /* One usable byte each.  */
  *(char *) a = 1;
  *(char *) c = 1;
  rpl_free (a);
  rpl_free (b);
  rpl_free (c);
  ::operator delete (d);
  ::operator delete (e);
}

TEST (AllocTest, ReallocOfNullAllocates)
{
  char *p = (char *) xrealloc (nullptr, 10);
  ASSERT_NE (p, nullptr);
  memcpy (p, "123456789", 10);
  p = (char *) xrealloc (p, 100000);
  EXPECT_STREQ (p, "123456789");
  rpl_free (p);
}

TEST (AllocTest, CallocZeroFills)
{
  for (auto dims : { std::make_pair (0, 8), std::make_pair (8, 0),
		     std::make_pair (4, 4) })
    {
      unsigned char *p = (unsigned char *) xcalloc (dims.first, dims.second);
      ASSERT_NE (p, nullptr);
      size_t n = dims.first * dims.second;
      if (n == 0)
	n = 1;
      for (size_t i = 0; i < n; i++)
	EXPECT_EQ (p[i], 0);
      rpl_free (p);
    }

  unsigned char *z = (unsigned char *) xzalloc (32);
  for (int i = 0; i < 32; i++)
    EXPECT_EQ (z[i], 0);
  rpl_free (z);
}

TEST (AllocTest, ExhaustionEndsInQuitWithTheSizeReported)
{
  EXPECT_EQ (internal_error_of ([] () { xmalloc (huge); }),
	     "virtual memory exhausted: can't allocate "
	     + std::to_string ((long) huge) + " bytes.");

  void *block = xmalloc (8);
  EXPECT_EQ (internal_error_of ([&] () { block = xrealloc (block, huge); }),
	     "virtual memory exhausted: can't allocate "
	     + std::to_string ((long) huge) + " bytes.");
  /* A failed realloc leaves the block alone.  */
  rpl_free (block);

  EXPECT_EQ (internal_error_of ([] () { xcalloc (huge, 1); }),
	     "virtual memory exhausted: can't allocate "
	     + std::to_string ((long) huge) + " bytes.");

  EXPECT_EQ (internal_error_of ([] () { xmalloc_failed (0); }),
	     "virtual memory exhausted.");
}

TEST (AllocTest, FailingOperatorNewThrowsBadAllocQuit)
{
#if defined(__SANITIZE_ADDRESS__)
  /* AddressSanitizer brings its own operator new, which ends the
     process when it cannot allocate.  */
  GTEST_SKIP () << "operator new is AddressSanitizer's";
#endif
  try
    {
      void *p = ::operator new (huge);
      ::operator delete (p);
      FAIL ();
    }
  catch (const kiv_quit_bad_alloc &ex)
    {
      EXPECT_EQ (ex.reason, RETURN_QUIT);
      EXPECT_STREQ (ex.what (), "Command aborted.");
    }

  EXPECT_THROW ((void) ::operator new[] (huge), kiv_exception_quit);
  EXPECT_THROW ((void) ::operator new (huge), kiv_exception);
  EXPECT_THROW ((void) ::operator new[] (huge), std::bad_alloc);
}

TEST (AllocTest, NothrowNewReturnsNull)
{
  EXPECT_EQ (::operator new (huge, std::nothrow), nullptr);
  EXPECT_EQ (::operator new[] (huge, std::nothrow), nullptr);
  void *p = ::operator new (0, std::nothrow);
  EXPECT_NE (p, nullptr);
  ::operator delete (p, std::nothrow);
}

}
