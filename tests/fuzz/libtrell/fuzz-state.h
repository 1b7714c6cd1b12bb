// A state for one fuzz input.  The library's allocator gives pages back
// to the system only for large page-aligned blocks and keeps a short
// free list: right for a dying process that decodes a few sections, but
// over millions of inputs the pages would add up.  So every input gets a
// fresh state, and afterwards the mappings that begin its free blocks are
// unmapped.  A decoder makes only a few allocations, each from a fresh
// mapping that a freed block then begins, and nothing it returns outlives
// the input.

#ifndef TESTS_FUZZ_LIBTRELL_FUZZ_STATE_H
#define TESTS_FUZZ_LIBTRELL_FUZZ_STATE_H

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "libtrell/alloc.h"

namespace trell_fuzz {

inline void
ignore_error (void *, const char *, int)
{
}

class input_state
{
public:
  input_state () { memset (&m_state, 0, sizeof m_state); }

  ~input_state ()
  {
    /* Read the whole list first: a block may live in a page that
       another block's mapping covers.  */
    struct
    {
      void *addr;
      size_t size;
    } blocks[trell_max_free_blocks];
    int n = 0;
    for (trell_free_block *b = m_state.free_blocks;
	 b != nullptr && n < trell_max_free_blocks; b = b->next)
      blocks[n++] = { b, b->size };

    size_t page = getpagesize ();
    for (int i = 0; i < n; i++)
      if (reinterpret_cast<uintptr_t> (blocks[i].addr) % page == 0)
	munmap (blocks[i].addr, (blocks[i].size + page - 1) / page * page);
  }

  trell_state *get () { return &m_state; }

private:
  trell_state m_state;
};

} // namespace trell_fuzz

#endif /* TESTS_FUZZ_LIBTRELL_FUZZ_STATE_H */
