/* A set of file names already reported, to keep listings and
   completions of source files free of duplicates.  The names are the
   callers' strings, not copies.  */

#ifndef DEBUGGER_OBJFILES_FILENAME_SEEN_CACHE_H
#define DEBUGGER_OBJFILES_FILENAME_SEEN_CACHE_H

#include "libtorv/hashtab.h"

class filename_seen_cache
{
public:
  filename_seen_cache ();
  ~filename_seen_cache ();

  filename_seen_cache (const filename_seen_cache &) = delete;
  filename_seen_cache &operator= (const filename_seen_cache &) = delete;

  /* Whether FILE was seen before; remembers it when not.  */
  bool seen (const char *file);

  void clear ();

private:
  htab_t m_tab;
};

#endif /* DEBUGGER_OBJFILES_FILENAME_SEEN_CACHE_H */
