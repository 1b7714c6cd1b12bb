/* Sections: the standard sections, creation, lookup by name through the
   handle's section table, enumeration, and reading and writing of
   contents.  */

#include "mirt/mirt.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

asection _mirt_std_section[4];
unsigned int _mirt_section_id = 16;

namespace {

asymbol std_symbols[4];

struct std_section_setup
{
  std_section_setup ()
  {
    static const char *const names[4] = {
      MIRT_COM_SECTION_NAME, MIRT_UND_SECTION_NAME, MIRT_ABS_SECTION_NAME,
      MIRT_IND_SECTION_NAME
    };
    for (unsigned int i = 0; i < 4; i++)
      {
	asection *sec = &_mirt_std_section[i];
	asymbol *sym = &std_symbols[i];
	sec->name = names[i];
	sec->id = i;
	sec->flags = i == 0 ? SEC_IS_COMMON : 0;
	sec->gc_mark = 1;
	sec->output_section = sec;
	sec->symbol = sym;
	sec->symbol_ptr_ptr = &sec->symbol;
	sym->name = names[i];
	sym->value = 0;
	sym->flags = SYM_SECTION;
	sym->section = sec;
      }
  }
} std_section_setup_instance;

section_hash_entry *
entry_of (asection *sec)
{
  return reinterpret_cast<section_hash_entry *>
    (reinterpret_cast<char *> (sec) - offsetof (section_hash_entry, section));
}

section_hash_entry *
lookup_entry (mirt *abfd, const char *name, bool create)
{
  return reinterpret_cast<section_hash_entry *>
    (mirt_hash_lookup (&abfd->section_htab, name, create, false));
}

asection *
section_init (mirt *abfd, asection *newsect)
{
  newsect->id = _mirt_section_id;
  newsect->index = abfd->section_count;
  newsect->owner = abfd;
  if (!abfd->target->new_section_hook (abfd, newsect))
    {
      /* The entry stays in the table but is free again: lookups skip it
	 and the next creation of the name reuses it.  */
      newsect->name = nullptr;
      return nullptr;
    }
  _mirt_section_id++;
  abfd->section_count++;
  newsect->next = nullptr;
  newsect->prev = abfd->section_last;
  if (abfd->section_last != nullptr)
    abfd->section_last->next = newsect;
  else
    abfd->sections = newsect;
  abfd->section_last = newsect;
  return newsect;
}

bool
reserved_name (const char *name)
{
  return (strcmp (name, MIRT_ABS_SECTION_NAME) == 0
	  || strcmp (name, MIRT_COM_SECTION_NAME) == 0
	  || strcmp (name, MIRT_UND_SECTION_NAME) == 0
	  || strcmp (name, MIRT_IND_SECTION_NAME) == 0);
}

bool
output_begun (mirt *abfd)
{
  if (abfd->output_has_begun)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return true;
    }
  return false;
}

/* The first live section of the chain starting at ENTRY with NAME.  */
asection *
first_live (mirt_hash_entry *e, const char *name, uint64_t hash)
{
  for (; e != nullptr; e = e->next)
    if (e->hash == hash && strcmp (e->string, name) == 0)
      {
	asection *s = &reinterpret_cast<section_hash_entry *> (e)->section;
	if (s->name != nullptr)
	  return s;
      }
  return nullptr;
}

} // namespace

mirt_hash_entry *
_mirt_section_hash_newfunc (mirt_hash_entry *entry, mirt_hash_table *table,
			    const char *string)
{
  if (entry == nullptr)
    {
      entry = static_cast<mirt_hash_entry *>
	(mirt_hash_allocate (table, sizeof (section_hash_entry)));
      if (entry == nullptr)
	return nullptr;
    }
  entry = mirt_hash_newfunc (entry, table, string);
  if (entry != nullptr)
    memset (&reinterpret_cast<section_hash_entry *> (entry)->section, 0,
	    sizeof (asection));
  return entry;
}

asection *
mirt_make_section_old_way (mirt *abfd, const char *name)
{
  if (output_begun (abfd))
    return nullptr;
  for (asection &std : _mirt_std_section)
    if (strcmp (name, std.name) == 0)
      {
	if (!abfd->target->new_section_hook (abfd, &std))
	  return nullptr;
	return &std;
      }
  section_hash_entry *sh = lookup_entry (abfd, name, true);
  if (sh == nullptr)
    return nullptr;
  asection *sec = first_live (&sh->root, name, sh->root.hash);
  if (sec != nullptr)
    return sec;
  sh->section.name = name;
  return section_init (abfd, &sh->section);
}

asection *
mirt_make_section_anyway_with_flags (mirt *abfd, const char *name,
				     uint32_t flags)
{
  if (output_begun (abfd))
    return nullptr;
  section_hash_entry *sh = lookup_entry (abfd, name, true);
  if (sh == nullptr)
    return nullptr;
  asection *newsect = &sh->section;
  if (newsect->name != nullptr)
    {
      /* Same-named sections share the bucket: the new entry goes right
	 after the first, so lookups keep finding the first.  */
      section_hash_entry *extra = reinterpret_cast<section_hash_entry *>
	(_mirt_section_hash_newfunc (nullptr, &abfd->section_htab, name));
      if (extra == nullptr)
	return nullptr;
      extra->root.string = sh->root.string;
      extra->root.hash = sh->root.hash;
      extra->root.next = sh->root.next;
      sh->root.next = &extra->root;
      newsect = &extra->section;
    }
  newsect->flags = flags;
  newsect->name = name;
  return section_init (abfd, newsect);
}

asection *
mirt_make_section_anyway (mirt *abfd, const char *name)
{
  return mirt_make_section_anyway_with_flags (abfd, name, 0);
}

asection *
mirt_make_section_with_flags (mirt *abfd, const char *name, uint32_t flags)
{
  if (abfd == nullptr || name == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  if (output_begun (abfd))
    return nullptr;
  if (reserved_name (name))
    return nullptr;
  section_hash_entry *sh = lookup_entry (abfd, name, true);
  if (sh == nullptr)
    return nullptr;
  if (sh->section.name != nullptr)
    return nullptr;
  sh->section.name = name;
  sh->section.flags = flags;
  return section_init (abfd, &sh->section);
}

asection *
mirt_make_section (mirt *abfd, const char *name)
{
  return mirt_make_section_with_flags (abfd, name, 0);
}

char *
mirt_get_unique_section_name (mirt *abfd, const char *templat, int *count)
{
  size_t len = strlen (templat);
  char *sname = static_cast<char *> (_mirt_checked_malloc (len + 8));
  if (sname == nullptr)
    return nullptr;
  int num = count != nullptr ? *count : 1;
  for (;; num++)
    {
      if (num > 999999)
	{
	  free (sname);
	  mirt_set_error (mirt_error_invalid_operation);
	  return nullptr;
	}
      snprintf (sname, len + 8, "%s.%d", templat, num);
      if (mirt_get_section_by_name (abfd, sname) == nullptr)
	break;
    }
  if (count != nullptr)
    *count = num + 1;
  return sname;
}

asection *
mirt_get_section_by_name (mirt *abfd, const char *name)
{
  if (name == nullptr)
    return nullptr;
  section_hash_entry *sh = lookup_entry (abfd, name, false);
  if (sh == nullptr)
    return nullptr;
  return first_live (&sh->root, name, sh->root.hash);
}

asection *
mirt_get_next_section_by_name (mirt *link_input, asection *sec)
{
  if (sec->owner != nullptr)
    {
      section_hash_entry *sh = entry_of (sec);
      asection *s = first_live (sh->root.next, sec->name, sh->root.hash);
      if (s != nullptr)
	return s;
    }
  if (link_input != nullptr)
    for (mirt *abfd = static_cast<mirt *> (link_input->link);
	 abfd != nullptr; abfd = static_cast<mirt *> (abfd->link))
      {
	asection *s = mirt_get_section_by_name (abfd, sec->name);
	if (s != nullptr)
	  return s;
      }
  return nullptr;
}

asection *
mirt_get_linker_section (mirt *abfd, const char *name)
{
  return mirt_get_section_by_name_if
    (abfd, name,
     [] (mirt *, asection *s, void *) -> bool
     { return (s->flags & SEC_LINKER_CREATED) != 0; },
     nullptr);
}

asection *
mirt_get_section_by_name_if (mirt *abfd, const char *name,
			     bool (*pred) (mirt *, asection *, void *),
			     void *data)
{
  if (name == nullptr)
    return nullptr;
  section_hash_entry *sh = lookup_entry (abfd, name, false);
  if (sh == nullptr)
    return nullptr;
  for (mirt_hash_entry *e = &sh->root; e != nullptr; e = e->next)
    if (e->hash == sh->root.hash && strcmp (e->string, name) == 0)
      {
	asection *s = &reinterpret_cast<section_hash_entry *> (e)->section;
	if (s->name != nullptr && pred (abfd, s, data))
	  return s;
      }
  return nullptr;
}

void
mirt_map_over_sections (mirt *abfd, void (*func) (mirt *, asection *, void *),
			void *data)
{
  unsigned int i = 0;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      func (abfd, sect, data);
      i++;
    }
  if (i != abfd->section_count)
    MIRT_FAIL ();
}

asection *
mirt_sections_find_if (mirt *abfd, bool (*pred) (mirt *, asection *, void *),
		       void *data)
{
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    if (pred (abfd, sect, data))
      return sect;
  return nullptr;
}

void
mirt_section_list_clear (mirt *abfd)
{
  abfd->sections = nullptr;
  abfd->section_last = nullptr;
  abfd->section_count = 0;
  if (abfd->section_htab.table != nullptr)
    memset (abfd->section_htab.table, 0,
	    abfd->section_htab.size * sizeof (mirt_hash_entry *));
  abfd->section_htab.count = 0;
}

bool
mirt_set_section_flags (asection *sec, uint32_t flags)
{
  sec->flags = flags;
  return true;
}

void
mirt_rename_section (asection *sec, const char *name)
{
  if (sec->owner != nullptr)
    mirt_hash_rename (&sec->owner->section_htab, name, &entry_of (sec)->root);
  sec->name = name;
}

bool
mirt_set_section_size (asection *sec, mirt_size_type size)
{
  if (sec->owner == nullptr || sec->owner->output_has_begun)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  sec->size = size;
  return true;
}

mirt_size_type
mirt_get_section_limit (const mirt *abfd, const asection *sec)
{
  if (abfd->direction == write_direction || sec->rawsize == 0)
    return sec->size;
  return sec->rawsize;
}

bool
mirt_get_section_contents (mirt *abfd, asection *section, void *location,
			   mirt_file_ptr offset, mirt_size_type count)
{
  if ((section->flags & SEC_CONSTRUCTOR) != 0)
    {
      memset (location, 0, (size_t) count);
      return true;
    }
  mirt_size_type limit = mirt_get_section_limit (abfd, section);
  if (offset < 0 || (uint64_t) offset > limit
      || count > limit - (uint64_t) offset)
    {
      mirt_set_error (mirt_error_bad_value);
      return false;
    }
  if (count == 0)
    return true;
  if ((section->flags & SEC_HAS_CONTENTS) == 0)
    {
      memset (location, 0, (size_t) count);
      return true;
    }
  if ((section->flags & SEC_IN_MEMORY) != 0)
    {
      if (section->contents == nullptr)
	{
	  section->flags &= ~SEC_IN_MEMORY;
	  mirt_set_error (mirt_error_invalid_operation);
	  return false;
	}
      memmove (location, section->contents + offset, (size_t) count);
      return true;
    }
  return abfd->target->get_section_contents (abfd, section, location, offset,
					     count);
}

bool
mirt_set_section_contents (mirt *abfd, asection *section,
			   const void *location, mirt_file_ptr offset,
			   mirt_size_type count)
{
  if ((section->flags & SEC_HAS_CONTENTS) == 0)
    {
      mirt_set_error (mirt_error_no_contents);
      return false;
    }
  if (offset < 0 || (uint64_t) offset > section->size
      || count > section->size - (uint64_t) offset)
    {
      mirt_set_error (mirt_error_bad_value);
      return false;
    }
  if (!mirt_write_p (abfd))
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  if (section->contents != nullptr
      && location != section->contents + offset && count != 0)
    memcpy (section->contents + offset, location, (size_t) count);
  if (!abfd->target->set_section_contents (abfd, section, location, offset,
					   count))
    return false;
  abfd->output_has_begun = 1;
  return true;
}

bool
mirt_malloc_and_get_section (mirt *abfd, asection *sec, uint8_t **buf)
{
  *buf = nullptr;
  if (sec->mmapped_p)
    MIRT_FAIL ();
  mirt_size_type size = mirt_get_section_limit (abfd, sec);
  if (mirt_section_size_insane (abfd, sec))
    return false;
  uint8_t *p = static_cast<uint8_t *> (_mirt_checked_malloc ((size_t) size));
  if (p == nullptr)
    return false;
  if (!mirt_get_section_contents (abfd, sec, p, 0, size))
    {
      free (p);
      return false;
    }
  *buf = p;
  return true;
}

bool
mirt_section_size_insane (mirt *abfd, asection *sec)
{
  mirt_size_type size = mirt_get_section_limit (abfd, sec);
  if (size == 0)
    return false;
  if ((sec->flags & (SEC_IN_MEMORY | SEC_LINKER_CREATED)) != 0
      || (sec->flags & SEC_HAS_CONTENTS) == 0
      || (abfd->target != nullptr
	  && abfd->target->flavour == mirt_target_mmo_flavour))
    return false;
  uint64_t file_size = mirt_get_file_size (abfd);
  if (file_size == 0)
    return false;
  if (sec->compress_status == DECOMPRESS_SECTION_ZLIB
      || sec->compress_status == DECOMPRESS_SECTION_ZSTD)
    {
      if (size / 10 > file_size)
	{
	  mirt_set_error (mirt_error_bad_value);
	  return true;
	}
      size = sec->compressed_size;
    }
  if ((uint64_t) sec->filepos > file_size
      || size > file_size - (uint64_t) sec->filepos)
    {
      mirt_set_error (mirt_error_file_truncated);
      return true;
    }
  return false;
}

bool
_mirt_make_section_symbol (mirt *abfd, asection *newsect)
{
  asymbol *sym = abfd->target->make_empty_symbol (abfd);
  if (sym == nullptr)
    return false;
  sym->name = newsect->name;
  sym->value = 0;
  sym->section = newsect;
  sym->flags |= SYM_SECTION;
  newsect->symbol = sym;
  newsect->symbol_ptr_ptr = &newsect->symbol;
  return true;
}
