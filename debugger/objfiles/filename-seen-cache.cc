/* The set of file names already reported.  */

#include "debugger/objfiles/filename-seen-cache.h"

#include <cstdlib>

#include "libtorv/libtorv.h"
#include "zerulib/filenames.h"

filename_seen_cache::filename_seen_cache ()
  : m_tab (htab_create_alloc (100, filename_hash, filename_eq, nullptr,
			      xcalloc, free))
{
}

filename_seen_cache::~filename_seen_cache ()
{
  htab_delete (m_tab);
}

bool
filename_seen_cache::seen (const char *file)
{
  void **slot = htab_find_slot (m_tab, file, HTAB_INSERT);
  if (*slot != HTAB_SLOT_EMPTY)
    return true;
  *slot = const_cast<char *> (file);
  return false;
}

void
filename_seen_cache::clear ()
{
  htab_empty (m_tab);
}
