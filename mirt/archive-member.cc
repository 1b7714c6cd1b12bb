/* Member header data as file access sees it.  */

#include "mirt/mirt.h"
#include "mirt/archive-member.h"

#include <cstring>

#if __has_include("mirt/archive.h")
#include "mirt/archive.h"
#define MIRT_HAVE_ARCHIVE_DATA 1
#endif

bool
_mirt_member_parsed_size (const mirt *abfd, uint64_t *size)
{
#ifdef MIRT_HAVE_ARCHIVE_DATA
  const mirt_member_data *d
    = static_cast<const mirt_member_data *> (abfd->arelt_data);
  if (d == nullptr)
    return false;
  *size = d->parsed_size;
  return true;
#else
  (void) abfd;
  (void) size;
  return false;
#endif
}

bool
_mirt_member_is_compressed (const mirt *abfd)
{
#ifdef MIRT_HAVE_ARCHIVE_DATA
  const mirt_member_data *d
    = static_cast<const mirt_member_data *> (abfd->arelt_data);
  return d != nullptr && d->arch_header != nullptr
	 && memcmp (d->arch_header + 58, "Z\n", 2) == 0;
#else
  (void) abfd;
  return false;
#endif
}
