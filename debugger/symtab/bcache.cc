/* Byte caches.  */

#include "debugger/symtab/bcache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <xxhash.h>

#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"

namespace kiv {

/* One cached string: the header, then the bytes, 16 bytes after the
   start of the entry.  */
struct bstring
{
  struct bstring *next;
  unsigned short length;
  /* Bits 16-31 of the full hash: most entries of a chain are told apart
     by this alone, without comparing their bytes.  */
  unsigned short half_hash;
  /* The bytes follow; this member only places them.  */
  alignas (8) char d[8];
};

static constexpr int entry_header_size = offsetof (bstring, d);
static_assert (entry_header_size == 16, "the data starts 16 bytes in");

unsigned long
bcache::hash (const void *addr, int length)
{
  return (uint32_t) XXH64 (addr, length, 0);
}

int
bcache::compare (const void *left, const void *right, int length)
{
  return std::memcmp (left, right, length) == 0;
}

static void *
bcache_chunk_alloc (size_t size)
{
  return xmalloc (size);
}

static void
bcache_chunk_free (void *chunk)
{
  rpl_free (chunk);
}

void
bcache::expand_hash_table ()
{
  /* Primes, so that the table's size shares no factor with the hash's
     patterns.  */
  static const unsigned long sizes[] = {
    1021, 2053, 4099, 8191, 16381, 32771,
    65537, 131071, 262144, 524287, 1048573, 2097143,
    4194301, 8388617, 16777213, 33554467, 67108859, 134217757,
    268435459, 536870923, 1073741827, 2147483659UL
  };
  unsigned int new_num_buckets;

  m_expand_count++;
  m_expand_hash_count += m_unique_count;

  new_num_buckets = m_num_buckets * 2;
  for (unsigned long size : sizes)
    if (size > m_num_buckets)
      {
	new_num_buckets = size;
	break;
      }

  struct bstring **new_buckets
    = (struct bstring **) xcalloc (new_num_buckets, sizeof (*new_buckets));
  m_structure_size += ((unsigned long) new_num_buckets - m_num_buckets)
		      * sizeof (m_bucket[0]);

  /* Rehash every entry into the new table.  */
  for (unsigned int i = 0; i < m_num_buckets; i++)
    {
      struct bstring *s, *next;

      for (s = m_bucket[i]; s != nullptr; s = next)
	{
	  struct bstring **new_bucket;
	  next = s->next;

	  new_bucket = &new_buckets[hash (&s->d, s->length)
				    % new_num_buckets];
	  s->next = *new_bucket;
	  *new_bucket = s;
	}
    }

  rpl_free (m_bucket);
  m_bucket = new_buckets;
  m_num_buckets = new_num_buckets;
}

const void *
bcache::insert (const void *addr, int length, bool *added)
{
  if (added != nullptr)
    *added = false;

  if (m_total_count == 0)
    _obstack_begin (&m_cache, 0, 0, bcache_chunk_alloc, bcache_chunk_free);

  /* The multiplication is 32-bit on purpose: the table grows when the
     average chain reaches five entries.  */
  if (m_unique_count >= (unsigned int) (m_num_buckets * 5))
    expand_hash_table ();

  m_total_count++;
  m_total_size += length;

  unsigned long full_hash = hash (addr, length);

  unsigned short half_hash = (full_hash >> 16);
  int hash_index = full_hash % m_num_buckets;

  for (struct bstring *s = m_bucket[hash_index]; s != nullptr; s = s->next)
    {
      if (s->half_hash == half_hash)
	{
	  if (s->length == length
	      && compare (&s->d, addr, length))
	    return &s->d;
	  else
	    m_half_hash_miss_count++;
	}
    }

  /* Not found: add a copy at the head of the chain.  */
  struct bstring *newobj
    = (struct bstring *) obstack_new_object (&m_cache,
					     entry_header_size + length);
  if (length != 0)
    std::memcpy (&newobj->d, addr, length);
  newobj->length = length;
  newobj->next = m_bucket[hash_index];
  newobj->half_hash = half_hash;
  m_bucket[hash_index] = newobj;

  m_unique_count++;
  m_unique_size += length;
  m_structure_size += length + entry_header_size;

  if (added != nullptr)
    *added = true;

  return &newobj->d;
}

bcache::~bcache ()
{
  /* The obstack was set up only if something was ever inserted.  */
  if (m_total_count > 0)
    _obstack_free (&m_cache, nullptr);
  rpl_free (m_bucket);
}

/* Print PORTION as a percentage of TOTAL, or "(not applicable)".  */
static void
print_percentage (int portion, int total)
{
  if (total == 0)
    kiv_printf ("(not applicable)\n");
  else
    kiv_printf ("%3d%%\n", (int) (portion * 100.0 / total));
}

void
bcache::print_statistics (const char *type)
{
  int occupied_buckets;
  int max_chain_length;
  int median_chain_length;
  int max_entry_size;
  int median_entry_size;

  /* Chain lengths and entry sizes, sorted, for the maxima and
     medians.  */
  {
    std::vector<int> chain_length (m_num_buckets + 1);
    std::vector<int> entry_size (m_unique_count + 1);
    unsigned long stringi = 0;

    occupied_buckets = 0;

    for (unsigned int b = 0; b < m_num_buckets; b++)
      {
	struct bstring *s = m_bucket[b];

	chain_length[b] = 0;

	if (s != nullptr)
	  {
	    occupied_buckets++;

	    while (s != nullptr)
	      {
		kiv_assert (stringi < m_unique_count);
		chain_length[b]++;
		entry_size[stringi++] = s->length;
		s = s->next;
	      }
	  }
      }

    std::sort (chain_length.begin (), chain_length.begin () + m_num_buckets);
    std::sort (entry_size.begin (), entry_size.begin () + m_unique_count);

    if (m_num_buckets > 0)
      {
	max_chain_length = chain_length[m_num_buckets - 1];
	median_chain_length = chain_length[m_num_buckets / 2];
      }
    else
      {
	max_chain_length = 0;
	median_chain_length = 0;
      }
    if (m_unique_count > 0)
      {
	max_entry_size = entry_size[m_unique_count - 1];
	median_entry_size = entry_size[m_unique_count / 2];
      }
    else
      {
	max_entry_size = 0;
	median_entry_size = 0;
      }
  }

  kiv_printf ("  M_Cached '%s' statistics:\n", type);
  kiv_printf ("    Total object count:  %ld\n", (long) m_total_count);
  kiv_printf ("    Unique object count: %lu\n", m_unique_count);
  kiv_printf ("    Percentage of duplicates, by count: ");
  print_percentage (m_total_count - m_unique_count, m_total_count);
  kiv_printf ("\n");

  kiv_printf ("    Total object size:   %ld\n", (long) m_total_size);
  kiv_printf ("    Unique object size:  %ld\n", (long) m_unique_size);
  kiv_printf ("    Percentage of duplicates, by size:  ");
  print_percentage (m_total_size - m_unique_size, m_total_size);
  kiv_printf ("\n");

  kiv_printf ("    Max entry size:     %d\n", max_entry_size);
  kiv_printf ("    Average entry size: ");
  if (m_unique_count > 0)
    kiv_printf ("%ld\n", (long) (m_unique_size / m_unique_count));
  else
    kiv_printf ("(not applicable)\n");
  kiv_printf ("    Median entry size:  %d\n", median_entry_size);
  kiv_printf ("\n");

  kiv_printf ("    Total memory used by bcache, including overhead: %ld\n",
	      (long) m_structure_size);
  kiv_printf ("    Percentage memory overhead: ");
  print_percentage (m_structure_size - m_unique_size, m_unique_size);
  kiv_printf ("    Net memory savings:         ");
  print_percentage (m_total_size - m_structure_size, m_total_size);
  kiv_printf ("\n");

  kiv_printf ("    Hash table size:           %3d\n", m_num_buckets);
  kiv_printf ("    Hash table expands:        %lu\n", m_expand_count);
  kiv_printf ("    Hash table hashes:         %lu\n",
	      m_total_count + m_expand_hash_count);
  kiv_printf ("    Half hash misses:          %lu\n", m_half_hash_miss_count);
  kiv_printf ("    Hash table population:     ");
  print_percentage (occupied_buckets, m_num_buckets);
  kiv_printf ("    Median hash chain length:  %3d\n", median_chain_length);
  kiv_printf ("    Average hash chain length: ");
  if (m_num_buckets > 0)
    kiv_printf ("%3lu\n", m_unique_count / m_num_buckets);
  else
    kiv_printf ("(not applicable)\n");
  kiv_printf ("    Maximum hash chain length: %3d\n", max_chain_length);
  kiv_printf ("\n");
}

int
bcache::memory_used ()
{
  if (m_total_count == 0)
    return 0;
  return _obstack_memory_used (&m_cache);
}

} /* namespace kiv */
