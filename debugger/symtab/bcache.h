/* Byte caches: one shared, read-only copy of each distinct byte string
   put into them, so that equal names, file names and records take memory
   once.  Copies live until the cache is destroyed.  */

#ifndef DEBUGGER_SYMTAB_BCACHE_H
#define DEBUGGER_SYMTAB_BCACHE_H

#include <cstdint>
#include <type_traits>

#include "libtorv/obstack.h"

namespace kiv {

struct bstring;

struct bcache
{
  bcache () = default;
  virtual ~bcache ();

  bcache (const bcache &) = delete;
  bcache &operator= (const bcache &) = delete;

  /* A pointer to the cache's copy of the LENGTH bytes at ADDR.  When
     ADDED is given, it says whether a new copy was made.  */
  const void *insert (const void *addr, int length, bool *added = nullptr);

  /* The typed form, for trivially copyable objects.  */
  template<typename T, typename = typename std::enable_if<
			 std::is_trivially_copyable<T>::value>::type>
  const T *insert (const T *addr, int length, bool *added = nullptr)
  {
    return (const T *) this->insert ((const void *) addr, length, added);
  }

  /* Print the statistics of the cache, naming it TYPE.  */
  void print_statistics (const char *type);

  /* Bytes held, 0 when nothing was ever inserted.  */
  int memory_used ();

protected:
  /* Hash of LENGTH bytes at ADDR: the low 32 bits of their 64-bit
     xxHash.  */
  virtual unsigned long hash (const void *addr, int length);

  /* Non-zero when the LENGTH bytes at LEFT and RIGHT are equal.  */
  virtual int compare (const void *left, const void *right, int length);

private:
  void expand_hash_table ();

  /* The entries; set up on the first insertion.  */
  struct obstack m_cache {};

  /* Buckets of the hash table; 0 until the first insertion.  */
  unsigned int m_num_buckets = 0;
  struct bstring **m_bucket = nullptr;

  /* Statistics.  */
  unsigned long m_unique_count = 0;
  unsigned long m_total_count = 0;
  unsigned long m_unique_size = 0;
  unsigned long m_total_size = 0;
  unsigned long m_structure_size = 0;
  unsigned long m_expand_count = 0;
  unsigned long m_expand_hash_count = 0;
  unsigned long m_half_hash_miss_count = 0;
};

} /* namespace kiv */

#endif /* DEBUGGER_SYMTAB_BCACHE_H */
