/* An open-addressing set of fixed-width keys.  Keys live in one array in
   insertion order; the slot table holds their indexes and is kept at most
   half full.  Storage comes from malloc, and running out of it (or of the
   caller's limit) is an answer, not an exception.  */

#include "libtorv/xregex-visited.h"

#include <cstdlib>
#include <cstring>

namespace xre
{

namespace
{

uint64_t
hash_key (const uint64_t *key, size_t width)
{
  uint64_t h = 0x243f6a8885a308d3ULL;
  for (size_t i = 0; i < width; i++)
    {
      h ^= key[i];
      h *= 0x9e3779b97f4a7c15ULL;
      h ^= h >> 29;
    }
  return h;
}

} // namespace

visited_states::visited_states (size_t width, size_t limit_bytes)
  : m_width (width ? width : 1), m_limit (limit_bytes)
{
}

visited_states::~visited_states ()
{
  free (m_keys);
  free (m_slots);
}

size_t
visited_states::bytes () const
{
  return m_key_cap * m_width * sizeof (uint64_t)
	 + m_nslots * sizeof (uint32_t);
}

bool
visited_states::grow ()
{
  size_t key_cap = m_key_cap ? m_key_cap * 2 : 64;
  size_t nslots = key_cap * 2;
  if (key_cap > UINT32_MAX - 1
      || key_cap * m_width * sizeof (uint64_t) + nslots * sizeof (uint32_t)
	 > m_limit)
    return false;
  uint32_t *slots = static_cast<uint32_t *> (
    calloc (nslots, sizeof (uint32_t)));
  if (!slots)
    return false;
  uint64_t *keys = static_cast<uint64_t *> (
    realloc (m_keys, key_cap * m_width * sizeof (uint64_t)));
  if (!keys)
    {
      free (slots);
      return false;
    }
  m_keys = keys;
  m_key_cap = key_cap;
  free (m_slots);
  m_slots = slots;
  m_nslots = nslots;
  for (size_t i = 0; i < m_count; i++)
    {
      size_t s = hash_key (key_at (uint32_t (i)), m_width) & (m_nslots - 1);
      while (m_slots[s])
	s = (s + 1) & (m_nslots - 1);
      m_slots[s] = uint32_t (i + 1);
    }
  return true;
}

visited_states::result
visited_states::insert (const uint64_t *key)
{
  if (m_count == m_key_cap && !grow ())
    return no_room;
  size_t bytes = m_width * sizeof (uint64_t);
  size_t s = hash_key (key, m_width) & (m_nslots - 1);
  while (m_slots[s])
    {
      if (memcmp (key_at (m_slots[s] - 1), key, bytes) == 0)
	return seen;
      s = (s + 1) & (m_nslots - 1);
    }
  memcpy (key_at (uint32_t (m_count)), key, bytes);
  m_slots[s] = uint32_t (++m_count);
  return added;
}

} // namespace xre
