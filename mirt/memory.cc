/* Checked allocation, the handle pool, and reading blocks of a file into
   memory or mapping them.  */

#include "mirt/mirt.h"
#include "mirt/archive-member.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

uintptr_t _mirt_pagesize;
uintptr_t _mirt_pagesize_m1;
uintptr_t _mirt_minimum_mmap_size;

namespace {

struct page_size_setup
{
  page_size_setup ()
  {
    long ps = sysconf (_SC_PAGESIZE);
    if (ps <= 0)
      MIRT_FAIL ();
    _mirt_pagesize = (uintptr_t) ps;
    _mirt_pagesize_m1 = _mirt_pagesize - 1;
    _mirt_minimum_mmap_size = 4 * _mirt_pagesize;
  }
} page_size_setup_instance;

const size_t top_bit = ~(~(size_t) 0 >> 1);

/* A page of persistent-mapping records of a handle.  */
struct mmap_page
{
  mmap_page *next;
  unsigned int capacity;
  unsigned int used;
  struct
  {
    void *addr;
    size_t len;
  } maps[1];
};

} // namespace

void *
_mirt_checked_malloc (size_t size)
{
  void *p = (size & top_bit) == 0 ? malloc (size != 0 ? size : 1) : nullptr;
  if (p == nullptr)
    mirt_set_error (mirt_error_no_memory);
  return p;
}

void *
_mirt_checked_realloc (void *block, size_t size)
{
  void *p = nullptr;
  if ((size & top_bit) == 0)
    p = block == nullptr ? malloc (size != 0 ? size : 1)
			 : realloc (block, size != 0 ? size : 1);
  if (p == nullptr)
    mirt_set_error (mirt_error_no_memory);
  return p;
}

void *
_mirt_checked_realloc_or_free (void *block, size_t size)
{
  if (size == 0)
    {
      free (block);
      return nullptr;
    }
  void *p = _mirt_checked_realloc (block, size);
  if (p == nullptr)
    free (block);
  return p;
}

void *
_mirt_checked_zalloc (size_t size)
{
  void *p = (size & top_bit) == 0 ? calloc (1, size != 0 ? size : 1)
				   : nullptr;
  if (p == nullptr)
    mirt_set_error (mirt_error_no_memory);
  return p;
}

void *
mirt_alloc (mirt *abfd, size_t size)
{
  void *p = nullptr;
  if ((size & top_bit) == 0 && abfd->memory != nullptr)
    p = _mirt_pool_alloc (abfd->memory, size);
  if (p == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      return nullptr;
    }
  abfd->alloc_size += size;
  return p;
}

void *
mirt_zalloc (mirt *abfd, size_t size)
{
  void *p = mirt_alloc (abfd, size);
  if (p != nullptr)
    memset (p, 0, size);
  return p;
}

void
mirt_release (mirt *abfd, void *block)
{
  if (abfd->memory != nullptr && block != nullptr)
    _mirt_pool_free_block (abfd->memory, block);
}

bool
_mirt_write_be32 (mirt *abfd, unsigned int value)
{
  uint8_t buf[4];
  mirt_putb32 (value, buf);
  return mirt_write (buf, 4, abfd) == 4;
}

namespace {

/* Whether SIZE bytes at the current position lie within the file.  */
bool
size_fits_file (mirt *abfd, size_t size)
{
  uint64_t f = mirt_get_file_size (abfd);
  if (f != 0 && size > f)
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  return true;
}

/* Maps SIZE bytes at ABFD's current position; MIRT_MAP_FAILED when the
   I/O methods cannot map, null on failure.  */
void *
map_current (mirt *abfd, size_t size, int prot, void **base, size_t *length)
{
  uint64_t origin;
  mirt *outer = _mirt_outermost_file (abfd, &origin);
  uint64_t s = mirt_get_size (outer);
  int64_t pos = mirt_tell (abfd) + (int64_t) origin;
  if (pos < 0 || (uint64_t) pos > s || s - (uint64_t) pos < size)
    {
      mirt_set_error (mirt_error_file_truncated);
      return nullptr;
    }
  void *map_addr;
  size_t map_len;
  void *p = mirt_mmap (abfd, nullptr, size, prot, MAP_PRIVATE,
		       pos - (int64_t) origin, &map_addr, &map_len);
  if (p == MIRT_MAP_FAILED)
    {
      if (abfd->iovec != nullptr
	  && outer->iovec->bmmap != _mirt_cache_iovec.bmmap)
	return MIRT_MAP_FAILED;
      return nullptr;
    }
  *base = map_addr;
  *length = map_len;
  return p;
}

bool
can_map (mirt *abfd)
{
  mirt *outer = _mirt_outermost_file (abfd, nullptr);
  return outer->iovec == &_mirt_cache_iovec
	 && (outer->flags & MIRT_IN_MEMORY) == 0;
}

} // namespace

void *
_mirt_alloc_and_read (mirt *abfd, size_t size, size_t read_size)
{
  if (!size_fits_file (abfd, read_size))
    return nullptr;
  uint8_t *mem = static_cast<uint8_t *> (mirt_alloc (abfd, size));
  if (mem == nullptr)
    return nullptr;
  if (mirt_read (mem, (int64_t) read_size, abfd) != (int64_t) read_size)
    {
      if (mirt_get_error () != mirt_error_system_call)
	mirt_set_error (mirt_error_file_truncated);
      mirt_release (abfd, mem);
      return nullptr;
    }
  return mem;
}

void *
_mirt_map_or_read_temporary (mirt *abfd, size_t size, void **base,
			     size_t *length)
{
  if (size >= _mirt_minimum_mmap_size)
    {
      if (!can_map (abfd))
	return MIRT_MAP_FAILED;
      return map_current (abfd, size, PROT_READ, base, length);
    }
  if (!size_fits_file (abfd, size))
    return nullptr;
  void *mem = _mirt_checked_malloc (size);
  if (mem == nullptr)
    return nullptr;
  if (mirt_read (mem, (int64_t) size, abfd) != (int64_t) size)
    {
      if (mirt_get_error () != mirt_error_system_call)
	mirt_set_error (mirt_error_file_truncated);
      free (mem);
      return nullptr;
    }
  *base = mem;
  *length = 0;
  return mem;
}

void
_mirt_munmap_readonly_temporary (void *block, size_t length)
{
  if (block == nullptr)
    return;
  if (length == 0)
    free (block);
  else if (munmap (block, length) != 0)
    MIRT_FAIL ();
}

void *
_mirt_map_readonly (mirt *abfd, size_t size, int prot, void **base,
		    size_t *length)
{
  if (!can_map (abfd))
    return MIRT_MAP_FAILED;
  return map_current (abfd, size, prot, base, length);
}

void *
_mirt_map_or_read_persistent (mirt *abfd, size_t size)
{
  if (size < _mirt_minimum_mmap_size || !can_map (abfd))
    return _mirt_alloc_and_read (abfd, size, size);

  void *base;
  size_t length;
  void *p = map_current (abfd, size, PROT_READ, &base, &length);
  if (p == nullptr || p == MIRT_MAP_FAILED)
    return p == MIRT_MAP_FAILED ? _mirt_alloc_and_read (abfd, size, size)
				: nullptr;

  mmap_page *page = static_cast<mmap_page *> (abfd->mmapped);
  if (page == nullptr || page->used >= page->capacity)
    {
      void *np = mmap (nullptr, _mirt_pagesize, PROT_READ | PROT_WRITE,
		       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (np == MAP_FAILED)
	{
	  munmap (base, length);
	  mirt_set_error (mirt_error_system_call);
	  return nullptr;
	}
      mmap_page *fresh = static_cast<mmap_page *> (np);
      fresh->next = page;
      fresh->capacity = (unsigned int) (_mirt_pagesize / 16 - 1);
      fresh->used = 0;
      abfd->mmapped = fresh;
      page = fresh;
    }
  page->maps[page->used].addr = base;
  page->maps[page->used].len = length;
  page->used++;
  return p;
}

void
_mirt_munmap_persistent (mirt *abfd)
{
  mmap_page *page = static_cast<mmap_page *> (abfd->mmapped);
  while (page != nullptr)
    {
      mmap_page *next = page->next;
      for (unsigned int i = 0; i < page->used; i++)
	munmap (page->maps[i].addr, page->maps[i].len);
      munmap (page, _mirt_pagesize);
      page = next;
    }
  abfd->mmapped = nullptr;
}

bool
_mirt_mmap_read_temporary (void **data, size_t *size, void **base,
			   mirt *abfd, bool final_link)
{
  if (*size >= _mirt_minimum_mmap_size
      && (final_link
	  || (*data == nullptr && (abfd->flags & MIRT_PLUGIN) == 0)))
    {
      size_t length;
      void *p = _mirt_map_or_read_temporary (abfd, *size, base, &length);
      if (p == nullptr)
	return false;
      if (p != MIRT_MAP_FAILED)
	{
	  *data = p;
	  *size = length;
	  return true;
	}
    }
  if (*data == nullptr)
    {
      *data = _mirt_checked_malloc (*size);
      if (*data == nullptr)
	return false;
      *base = *data;
    }
  else
    *base = nullptr;
  size_t want = *size;
  *size = 0;
  if (mirt_read (*data, (int64_t) want, abfd) == (int64_t) want)
    return true;
  if (*base != nullptr)
    {
      free (*base);
      *data = nullptr;
      *base = nullptr;
    }
  return false;
}

bool
_mirt_generic_get_section_contents (mirt *abfd, asection *section,
				    void *location, mirt_file_ptr offset,
				    mirt_size_type count)
{
  if (count == 0)
    return true;
  if (section->compress_status != COMPRESS_SECTION_NONE)
    {
      _mirt_error_handler ("%pB: unable to get decompressed section %pA",
			   abfd, section);
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  if (section->mmapped_p
      && (location != nullptr || section->contents != nullptr))
    {
      _mirt_error_handler ("%pB: mapped section %pA has non-NULL buffer",
			   abfd, section);
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  mirt_size_type limit = mirt_get_section_limit (abfd, section);
  uint64_t end = (uint64_t) offset + count;
  uint64_t member_size;
  if (offset < 0 || end < count || end > limit
      || (mirt_in_plain_archive (abfd)
	  && _mirt_member_parsed_size (abfd, &member_size)
	  && ((uint64_t) section->filepos + end > member_size
	      || (uint64_t) section->filepos + end < end)))
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  if (mirt_seek (abfd, section->filepos + offset, SEEK_SET) != 0)
    return false;

  if (section->mmapped_p)
    {
      /* Mapped contents belong to the ELF back end, which records the
	 mapping; without it the bytes are read into the pool.  */
      void *mem = mirt_alloc (abfd, count);
      if (mem == nullptr)
	{
	  _mirt_error_handler ("error: %pB(%pA) is too large (%#lx bytes)",
			       abfd, section, (unsigned long) count);
	  return false;
	}
      section->contents = static_cast<unsigned char *> (mem);
      location = mem;
    }
  if (mirt_read (location, (int64_t) count, abfd) != (int64_t) count)
    {
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  return true;
}

bool
_mirt_generic_write_section_contents (mirt *abfd, asection *section,
				      const void *location,
				      mirt_file_ptr offset,
				      mirt_size_type count)
{
  if (count == 0)
    return true;
  if (mirt_seek (abfd, section->filepos + offset, SEEK_SET) != 0)
    return false;
  return mirt_write (location, (int64_t) count, abfd) == (int64_t) count;
}

bool
_mirt_generic_is_local_label_name (mirt *abfd, const char *name)
{
  char locals_prefix = abfd->target->symbol_leading_char == '_' ? 'L' : '.';
  return name[0] == locals_prefix;
}
