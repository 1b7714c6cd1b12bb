/* String-keyed hash tables and the string tables built on them.  */

#include "mirt/mirt.h"

#include <cstdlib>
#include <cstring>

namespace {

const unsigned int hash_size_primes[] = {
  31, 61, 127, 251, 509, 1021, 2039, 4093, 8191, 16381, 32749, 65521,
  131071, 262139, 524287, 1048573, 2097143, 4194301, 8388593, 16777213,
  33554393, 67108859, 134217689, 268435399, 536870909, 1073741789,
  2147483647, 4294967291U,
};

unsigned int default_table_size = 4051;

/* The first prime of the table greater than N, or 0.  */
unsigned int
next_prime_above (unsigned int n)
{
  for (unsigned int p : hash_size_primes)
    if (p > n)
      return p;
  return 0;
}

} // namespace

uint64_t
_mirt_hash_string (const char *string)
{
  uint64_t h = 0;
  const unsigned char *s = reinterpret_cast<const unsigned char *> (string);
  unsigned int len = 0;
  for (; *s != '\0'; s++, len++)
    {
      uint64_t c = *s;
      h += c + (c << 17);
      h ^= h >> 2;
    }
  h += (uint32_t) (len + (len << 17));
  h ^= h >> 2;
  return h;
}

bool
mirt_hash_table_init_n (mirt_hash_table *table,
			mirt_hash_newfunc_type newfunc,
			unsigned int entsize, unsigned int size)
{
  size_t bytes = (size_t) size * sizeof (mirt_hash_entry *);
  table->memory = _mirt_pool_create ();
  if (table->memory == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      return false;
    }
  table->table = static_cast<mirt_hash_entry **>
    (_mirt_pool_alloc (table->memory,
		       bytes != 0 ? bytes : sizeof (mirt_hash_entry *)));
  if (table->table == nullptr)
    {
      _mirt_pool_free (table->memory);
      table->memory = nullptr;
      mirt_set_error (mirt_error_no_memory);
      return false;
    }
  memset (table->table, 0, bytes);
  table->newfunc = newfunc;
  table->size = size;
  table->count = 0;
  table->entsize = entsize;
  table->frozen = 0;
  return true;
}

bool
mirt_hash_table_init (mirt_hash_table *table, mirt_hash_newfunc_type newfunc,
		      unsigned int entsize)
{
  return mirt_hash_table_init_n (table, newfunc, entsize,
				 default_table_size);
}

void
mirt_hash_table_free (mirt_hash_table *table)
{
  _mirt_pool_free (table->memory);
  table->memory = nullptr;
}

mirt_hash_entry *
mirt_hash_lookup (mirt_hash_table *table, const char *string, bool create,
		  bool copy)
{
  if (string == nullptr)
    {
      _mirt_report_assertion_failure (__FILE__, __LINE__);
      return nullptr;
    }
  uint64_t hash = _mirt_hash_string (string);
  if (table->size != 0)
    for (mirt_hash_entry *e = table->table[hash % table->size]; e != nullptr;
	 e = e->next)
      if (e->hash == hash && strcmp (e->string, string) == 0)
	return e;
  if (!create)
    return nullptr;
  if (copy)
    {
      size_t len = strlen (string) + 1;
      char *c = static_cast<char *> (mirt_hash_allocate (table, len));
      if (c == nullptr)
	return nullptr;
      memcpy (c, string, len);
      string = c;
    }
  return mirt_hash_insert (table, string, hash);
}

mirt_hash_entry *
mirt_hash_insert (mirt_hash_table *table, const char *string, uint64_t hash)
{
  mirt_hash_entry *e = table->newfunc (nullptr, table, string);
  if (e == nullptr)
    return nullptr;
  e->string = string;
  e->hash = hash;
  if (table->size == 0)
    {
      /* A table made with no buckets cannot hold entries; give it the
	 smallest size first.  */
      mirt_hash_entry **buckets = static_cast<mirt_hash_entry **>
	(mirt_hash_allocate (table, hash_size_primes[0] * sizeof (*buckets)));
      if (buckets == nullptr)
	return nullptr;
      memset (buckets, 0, hash_size_primes[0] * sizeof (*buckets));
      table->table = buckets;
      table->size = hash_size_primes[0];
    }
  unsigned int b = hash % table->size;
  e->next = table->table[b];
  table->table[b] = e;
  table->count++;

  if (!table->frozen && table->count > table->size * 3 / 4)
    {
      unsigned int newsize = next_prime_above (table->size);
      if (newsize == 0)
	{
	  table->frozen = 1;
	  return e;
	}
      size_t bytes = (size_t) newsize * sizeof (mirt_hash_entry *);
      mirt_hash_entry **newtable = static_cast<mirt_hash_entry **>
	(_mirt_pool_alloc (table->memory, bytes));
      if (newtable == nullptr)
	{
	  table->frozen = 1;
	  return e;
	}
      memset (newtable, 0, bytes);
      for (unsigned int i = 0; i < table->size; i++)
	while (table->table[i] != nullptr)
	  {
	    /* Move the run of equal hashes at the head as one piece so
	       that their order survives.  */
	    mirt_hash_entry *first = table->table[i];
	    mirt_hash_entry *last = first;
	    while (last->next != nullptr && last->next->hash == first->hash)
	      last = last->next;
	    table->table[i] = last->next;
	    unsigned int nb = first->hash % newsize;
	    last->next = newtable[nb];
	    newtable[nb] = first;
	  }
      table->table = newtable;
      table->size = newsize;
    }
  return e;
}

void
mirt_hash_rename (mirt_hash_table *table, const char *string,
		  mirt_hash_entry *entry)
{
  mirt_hash_entry **pph = &table->table[entry->hash % table->size];
  while (*pph != entry)
    {
      if (*pph == nullptr)
	MIRT_FAIL ();
      pph = &(*pph)->next;
    }
  *pph = entry->next;
  entry->string = string;
  entry->hash = _mirt_hash_string (string);
  unsigned int b = entry->hash % table->size;
  entry->next = table->table[b];
  table->table[b] = entry;
}

void
mirt_hash_replace (mirt_hash_table *table, mirt_hash_entry *old,
		   mirt_hash_entry *nw)
{
  mirt_hash_entry **pph = &table->table[old->hash % table->size];
  for (; *pph != nullptr; pph = &(*pph)->next)
    if (*pph == old)
      {
	*pph = nw;
	return;
      }
  MIRT_FAIL ();
}

void *
mirt_hash_allocate (mirt_hash_table *table, unsigned int size)
{
  void *p = _mirt_pool_alloc (table->memory, size);
  if (p == nullptr && size != 0)
    mirt_set_error (mirt_error_no_memory);
  return p;
}

mirt_hash_entry *
mirt_hash_newfunc (mirt_hash_entry *entry, mirt_hash_table *table,
		   const char *)
{
  if (entry == nullptr)
    entry = static_cast<mirt_hash_entry *>
      (mirt_hash_allocate (table, sizeof (mirt_hash_entry)));
  return entry;
}

void
mirt_hash_traverse (mirt_hash_table *table,
		    bool (*func) (mirt_hash_entry *, void *), void *info)
{
  table->frozen = 1;
  for (unsigned int i = 0; i < table->size; i++)
    for (mirt_hash_entry *p = table->table[i]; p != nullptr; p = p->next)
      if (!func (p, info))
	goto out;
 out:
  table->frozen = 0;
}

unsigned int
mirt_hash_set_default_size (unsigned int count)
{
  unsigned int floor = count == 0 ? 0 : count - 1;
  if (count > 0x4000000)
    floor = 0x4000000;
  unsigned int p = next_prime_above (floor);
  if (p == 0)
    _mirt_report_assertion_failure (__FILE__, __LINE__);
  else
    default_table_size = p;
  return p;
}

mirt_hash_entry *
_mirt_link_entry_construct (mirt_hash_entry *entry, mirt_hash_table *table,
			    const char *string)
{
  if (entry == nullptr)
    {
      entry = static_cast<mirt_hash_entry *>
	(mirt_hash_allocate (table, table->entsize));
      if (entry == nullptr)
	return nullptr;
    }
  entry = mirt_hash_newfunc (entry, table, string);
  if (entry != nullptr && table->entsize > sizeof (mirt_hash_entry))
    memset (reinterpret_cast<char *> (entry) + sizeof (mirt_hash_entry), 0,
	    table->entsize - sizeof (mirt_hash_entry));
  return entry;
}

/* String tables.  */

namespace {

struct strtab_hash_entry
{
  mirt_hash_entry root;
  uint64_t index;
  strtab_hash_entry *next;
};

mirt_hash_entry *
strtab_hash_newfunc (mirt_hash_entry *entry, mirt_hash_table *table,
		     const char *string)
{
  if (entry == nullptr)
    {
      entry = static_cast<mirt_hash_entry *>
	(mirt_hash_allocate (table, sizeof (strtab_hash_entry)));
      if (entry == nullptr)
	return nullptr;
    }
  entry = mirt_hash_newfunc (entry, table, string);
  if (entry != nullptr)
    {
      strtab_hash_entry *s = reinterpret_cast<strtab_hash_entry *> (entry);
      s->index = ~(uint64_t) 0;
      s->next = nullptr;
    }
  return entry;
}

} // namespace

struct mirt_strtab_hash
{
  mirt_hash_table table;
  uint64_t size;
  strtab_hash_entry *first;
  strtab_hash_entry *last;
  unsigned char length_field_size;
};

mirt_strtab_hash *
_mirt_string_hash_create (void)
{
  mirt_strtab_hash *t = static_cast<mirt_strtab_hash *>
    (_mirt_checked_zalloc (sizeof (mirt_strtab_hash)));
  if (t == nullptr)
    return nullptr;
  if (!mirt_hash_table_init (&t->table, strtab_hash_newfunc,
			     sizeof (strtab_hash_entry)))
    {
      free (t);
      return nullptr;
    }
  return t;
}

mirt_strtab_hash *
_mirt_string_hash_create_prefixed (bool is_64)
{
  mirt_strtab_hash *t = _mirt_string_hash_create ();
  if (t != nullptr)
    t->length_field_size = is_64 ? 4 : 2;
  return t;
}

void
_mirt_string_hash_free (mirt_strtab_hash *table)
{
  mirt_hash_table_free (&table->table);
  free (table);
}

uint64_t
_mirt_string_hash_add (mirt_strtab_hash *tab, const char *str, bool hash,
		       bool copy)
{
  strtab_hash_entry *entry;
  if (hash)
    {
      entry = reinterpret_cast<strtab_hash_entry *>
	(mirt_hash_lookup (&tab->table, str, true, copy));
      if (entry == nullptr)
	return ~(uint64_t) 0;
      if (entry->index != ~(uint64_t) 0)
	return entry->index;
    }
  else
    {
      entry = static_cast<strtab_hash_entry *>
	(mirt_hash_allocate (&tab->table, sizeof (*entry)));
      if (entry == nullptr)
	return ~(uint64_t) 0;
      if (copy)
	{
	  size_t len = strlen (str) + 1;
	  char *n = static_cast<char *> (mirt_hash_allocate (&tab->table,
							      len));
	  if (n == nullptr)
	    return ~(uint64_t) 0;
	  memcpy (n, str, len);
	  str = n;
	}
      entry->root.string = str;
      entry->root.next = nullptr;
      entry->root.hash = 0;
      entry->index = ~(uint64_t) 0;
      entry->next = nullptr;
    }
  entry->index = tab->size + tab->length_field_size;
  tab->size += tab->length_field_size + strlen (str) + 1;
  if (tab->first == nullptr)
    tab->first = entry;
  else
    tab->last->next = entry;
  tab->last = entry;
  return entry->index;
}

uint64_t
_mirt_string_hash_size (mirt_strtab_hash *tab)
{
  return tab->size;
}

bool
_mirt_string_hash_emit (mirt *abfd, mirt_strtab_hash *tab)
{
  for (strtab_hash_entry *e = tab->first; e != nullptr; e = e->next)
    {
      const char *str = e->root.string;
      size_t len = strlen (str) + 1;
      if (tab->length_field_size == 4)
	{
	  uint8_t buf[4];
	  abfd->target->put_32 (len, buf);
	  if (mirt_write (buf, 4, abfd) != 4)
	    return false;
	}
      else if (tab->length_field_size == 2)
	{
	  uint8_t buf[2];
	  abfd->target->put_16 (len, buf);
	  if (mirt_write (buf, 2, abfd) != 2)
	    return false;
	}
      if (mirt_write (str, (int64_t) len, abfd) != (int64_t) len)
	return false;
    }
  return true;
}
