/* The set of matcher states already explored, which keeps matching
   polynomial: a state is the program position, the subject position and
   whatever else decides where the match can go from there (group
   activity, interval counters, the text of back-referenced groups), all
   packed into a fixed number of words per pattern.  Internal to the
   engine.  */

#ifndef LIBTORV_XREGEX_VISITED_H
#define LIBTORV_XREGEX_VISITED_H

#include <cstddef>
#include <cstdint>

namespace xre
{

class visited_states
{
public:
  enum result { added, seen, no_room };

  /* Keys of WIDTH words; at most LIMIT_BYTES of storage.  */
  visited_states (size_t width, size_t limit_bytes);
  ~visited_states ();
  visited_states (const visited_states &) = delete;
  visited_states &operator= (const visited_states &) = delete;

  /* Add KEY unless it is already present.  */
  result insert (const uint64_t *key);

  /* Bytes in use, for the caller's own accounting.  */
  size_t bytes () const;

private:
  bool grow ();
  uint64_t *key_at (uint32_t index) const { return m_keys + index * m_width; }

  size_t m_width;
  size_t m_limit;
  uint64_t *m_keys = nullptr;	/* m_count keys, m_key_cap allocated */
  size_t m_count = 0, m_key_cap = 0;
  uint32_t *m_slots = nullptr;	/* 0 empty, else key index + 1 */
  size_t m_nslots = 0;		/* a power of two */
};

} // namespace xre

#endif /* LIBTORV_XREGEX_VISITED_H */
