/* The program's global allocation operators.  Exhaustion is an internal
   problem reported by the top level (malloc_failure); through operator
   new it becomes a kiv_quit_bad_alloc, so that handlers of
   std::bad_alloc see it too.  */

#include <cstdlib>
#include <new>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/host-services.h"
#include "libtorv/libtorv.h"

static void *
new_or_quit (std::size_t sz)
{
  if (sz == 0)
    sz = 1;

  void *p = malloc (sz);
  if (p == nullptr)
    {
      try
	{
	  malloc_failure ((long) sz);
	}
      catch (kiv_exception &ex)
	{
	  throw kiv_quit_bad_alloc (std::move (ex));
	}
    }
  return p;
}

static void *
new_or_null (std::size_t sz) noexcept
{
  if (sz == 0)
    sz = 1;
  return malloc (sz);
}

void *
operator new (std::size_t sz)
{
  return new_or_quit (sz);
}

void *
operator new[] (std::size_t sz)
{
  return new_or_quit (sz);
}

void *
operator new (std::size_t sz, const std::nothrow_t &) noexcept
{
  return new_or_null (sz);
}

void *
operator new[] (std::size_t sz, const std::nothrow_t &) noexcept
{
  return new_or_null (sz);
}

void
operator delete (void *ptr) noexcept
{
  rpl_free (ptr);
}

void
operator delete[] (void *ptr) noexcept
{
  rpl_free (ptr);
}

void
operator delete (void *ptr, std::size_t) noexcept
{
  rpl_free (ptr);
}

void
operator delete[] (void *ptr, std::size_t) noexcept
{
  rpl_free (ptr);
}

void
operator delete (void *ptr, const std::nothrow_t &) noexcept
{
  rpl_free (ptr);
}

void
operator delete[] (void *ptr, const std::nothrow_t &) noexcept
{
  rpl_free (ptr);
}
