/* Source lines from stabs debugging sections (.stab/.stabstr): an index
   of the functions and files of the stabs, built on first use, and a walk
   of the line entries of the function that holds an address.  Every
   string index is checked against the string section.  */

#include "mirt/symbols.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mirt/mirt.h"

namespace {

/* Stab entry layout and the types the lookup reads.  */
constexpr uint64_t STABSIZE = 12;
constexpr int STRDXOFF = 0;
constexpr int TYPEOFF = 4;
constexpr int DESCOFF = 6;
constexpr int VALOFF = 8;

constexpr uint8_t N_UNDF = 0x00;
constexpr uint8_t N_FUN = 0x24;
constexpr uint8_t N_SLINE = 0x44;
constexpr uint8_t N_DSLINE = 0x46;
constexpr uint8_t N_BSLINE = 0x48;
constexpr uint8_t N_SO = 0x64;
constexpr uint8_t N_SOL = 0x84;

struct index_entry
{
  uint64_t val;
  uint8_t *stab;
  char *str;
  char *directory_name;
  char *file_name;
  char *function_name;
  int idx;
};

struct stab_find_info
{
  asection *stabsec;
  asection *strsec;
  uint8_t *stabs;
  uint8_t *strs;
  index_entry *indextable;
  int indextablesize;
  index_entry *cached_indexentry;
  uint64_t cached_offset;
  uint8_t *cached_stab;
  char *cached_file_name;
  char *filename;
  /* Sizes of the two contents, which the walk keeps inside.  */
  uint64_t stabsize;
  uint64_t strsize;
};

/* The string at index STRX of the unit whose strings start at STR, or
   null when it lies outside the string section.  */
char *
stab_string (const stab_find_info *info, char *str, uint64_t strx)
{
  uint64_t base = reinterpret_cast<uint8_t *> (str) - info->strs;
  if (base > info->strsize || strx >= info->strsize - base)
    return nullptr;
  return str + strx;
}

void
free_contents (stab_find_info *info)
{
  std::free (info->stabs);
  std::free (info->strs);
  info->stabs = nullptr;
  info->strs = nullptr;
}

/* Applies the relocations of a relocatable object's .stab section: each
   is a plain 32-bit word that gets the symbol's address added.  */
bool
relocate_stabs (mirt *abfd, stab_find_info *info, asymbol **symbols)
{
  asection *sec = info->stabsec;
  long bound = mirt_get_reloc_upper_bound (abfd, sec);
  if (bound < 0)
    return false;
  if (bound == 0)
    return true;
  arelent **relocs = static_cast<arelent **> (_mirt_checked_malloc (bound));
  if (relocs == nullptr)
    return false;
  long count = mirt_canonicalize_reloc (abfd, sec, relocs, symbols);
  if (count < 0)
    {
      std::free (relocs);
      return false;
    }
  unsigned int opb = mirt_octets_per_byte (abfd, sec);
  for (long i = 0; i < count; i++)
    {
      arelent *r = relocs[i];
      const reloc_howto_type *howto = r->howto;
      if (howto == nullptr || howto->field_mask == 0)
	continue;
      uint64_t octets = r->address * opb;
      if (r->address > UINT64_MAX / (opb ? opb : 1) || howto->rightshift != 0
	  || howto->size != 4 || howto->bitsize != 32 || howto->pc_relative
	  || howto->bitpos != 0 || howto->field_mask != 0xffffffff
	  || info->stabsize < 4 || octets > info->stabsize - 4)
	{
	  _mirt_error_handler ("unsupported .stab relocation");
	  mirt_set_error (mirt_error_invalid_operation);
	  std::free (relocs);
	  return false;
	}
      uint8_t *field = info->stabs + octets;
      mirt_symbol *sym = *r->sym_slot;
      uint64_t val = abfd->target->get_32 (field);
      val = (val & howto->addend_mask) + sym->value + sym->section->vma + r->addend;
      abfd->target->put_32 (val, field);
    }
  std::free (relocs);
  return true;
}

/* Builds the index of functions and of files without functions, ending
   with a sentinel above every address.  False only on an allocation
   failure; an object without usable stabs leaves STABSEC null.  */
bool
build_index (mirt *abfd, stab_find_info *info)
{
  uint8_t *stabs = info->stabs;
  uint8_t *end = stabs + info->stabsize;

  int count = 0;
  bool pending_file = false;
  for (uint8_t *stab = stabs; stab < end; stab += STABSIZE)
    {
      uint8_t type = stab[TYPEOFF];
      if (type == N_SO)
	{
	  if (pending_file)
	    count++;
	  if (abfd->target->get_32 (stab + STRDXOFF) == 0)
	    pending_file = false;
	  else
	    {
	      pending_file = true;
	      /* A directory followed by a file name.  */
	      if (stab + STABSIZE < end && stab[STABSIZE + TYPEOFF] == N_SO)
		stab += STABSIZE;
	    }
	}
      else if (type == N_FUN && abfd->target->get_32 (stab + STRDXOFF) != 0)
	{
	  count++;
	  pending_file = false;
	}
    }
  if (pending_file)
    count++;
  if (count == 0)
    {
      free_contents (info);
      info->stabsec = nullptr;
      return true;
    }
  count++;

  index_entry *table
    = static_cast<index_entry *> (_mirt_checked_malloc (count * sizeof (index_entry)));
  if (table == nullptr)
    return false;
  info->indextable = table;

  char *str = reinterpret_cast<char *> (info->strs);
  uint64_t stroff = 0;
  char *directory_name = nullptr;
  char *file_name = nullptr;
  uint8_t *pending = nullptr;
  int i = 0;
  auto emit = [&] (uint64_t val, uint8_t *stab, char *function_name) {
    table[i] = {val, stab, str, directory_name, file_name, function_name, i};
    i++;
  };

  for (uint8_t *stab = stabs; stab < end && i < count - 1; stab += STABSIZE)
    {
      uint64_t strx = abfd->target->get_32 (stab + STRDXOFF);
      switch (stab[TYPEOFF])
	{
	case N_UNDF:
	  {
	    /* The start of a compilation unit, whose value is the size of
	       the previous unit's strings.  */
	    uint64_t left = info->strs + info->strsize - reinterpret_cast<uint8_t *> (str);
	    if (left >= stroff)
	      {
		str += stroff;
		stroff = abfd->target->get_32 (stab + VALOFF);
	      }
	    break;
	  }
	case N_SO:
	  if (pending != nullptr)
	    {
	      emit (abfd->target->get_32 (pending + VALOFF), pending, nullptr);
	      if (i >= count - 1)
		break;
	    }
	  directory_name = nullptr;
	  if (strx == 0)
	    {
	      file_name = nullptr;
	      pending = nullptr;
	      break;
	    }
	  pending = stab;
	  file_name = stab_string (info, str, strx);
	  if (stab + STABSIZE < end && stab[STABSIZE + TYPEOFF] == N_SO)
	    {
	      stab += STABSIZE;
	      directory_name = file_name;
	      file_name = stab_string (info, str, abfd->target->get_32 (stab + STRDXOFF));
	    }
	  break;
	case N_SOL:
	  file_name = stab_string (info, str, strx);
	  break;
	case N_FUN:
	  if (strx == 0)
	    break;
	  pending = nullptr;
	  emit (abfd->target->get_32 (stab + VALOFF), stab,
		stab_string (info, str, strx));
	  break;
	default:
	  break;
	}
    }
  if (pending != nullptr && i < count - 1)
    emit (abfd->target->get_32 (pending + VALOFF), pending, nullptr);

  directory_name = file_name = nullptr;
  emit (~uint64_t (0), end, nullptr);
  info->indextablesize = i;

  std::sort (table, table + i, [] (const index_entry &a, const index_entry &b) {
    if (a.val != b.val)
      return a.val < b.val;
    return a.idx < b.idx;
  });
  return true;
}

/* Reads both sections and builds the index.  False when there is
   nothing to look up in, with the first call's result in *ANSWER.  */
bool
set_up (mirt *abfd, asymbol **symbols, stab_find_info *info, bool *answer)
{
  info->stabsec = mirt_get_section_by_name (abfd, ".stab");
  info->strsec = mirt_get_section_by_name (abfd, ".stabstr");
  if (info->stabsec == nullptr || info->strsec == nullptr)
    {
      info->stabsec = mirt_get_section_by_name (abfd, "$KIV_SYMBOLS$");
      info->strsec = mirt_get_section_by_name (abfd, "$KIV_STRINGS$");
    }
  if (info->stabsec == nullptr || info->strsec == nullptr)
    {
      info->stabsec = nullptr;
      *answer = true;
      return false;
    }

  asection *stabsec = info->stabsec;
  uint64_t stabsize = mirt_get_section_limit (abfd, stabsec);
  stabsize -= stabsize % STABSIZE;
  uint64_t strsize = mirt_get_section_limit (abfd, info->strsec);
  if ((stabsec->flags & SEC_HAS_CONTENTS) == 0
      || (info->strsec->flags & SEC_HAS_CONTENTS) == 0 || stabsize == 0 || strsize == 0)
    {
      info->stabsec = nullptr;
      *answer = false;
      return false;
    }

  if (!mirt_malloc_and_get_section (abfd, stabsec, &info->stabs)
      || !mirt_malloc_and_get_section (abfd, info->strsec, &info->strs))
    {
      free_contents (info);
      info->stabsec = nullptr;
      *answer = false;
      return false;
    }
  info->stabsize = stabsize;
  info->strsize = strsize;
  /* No string may run past the end of the section.  */
  info->strs[strsize - 1] = 0;

  if ((stabsec->flags & SEC_RELOC) != 0 && !relocate_stabs (abfd, info, symbols))
    {
      free_contents (info);
      info->stabsec = nullptr;
      *answer = false;
      return false;
    }

  if (!build_index (abfd, info))
    {
      free_contents (info);
      info->stabsec = nullptr;
      *answer = false;
      return false;
    }
  if (info->stabsec == nullptr)
    {
      *answer = true;
      return false;
    }
  return true;
}

/* DIRECTORY followed by FILE, kept in the cache until another name is
   needed.  */
const char *
full_file_name (mirt *abfd, stab_find_info *info, const char *directory, const char *file)
{
  size_t dirlen = std::strlen (directory);
  if (info->filename != nullptr && std::strncmp (info->filename, directory, dirlen) == 0
      && std::strcmp (info->filename + dirlen, file) == 0)
    return info->filename;
  size_t len = dirlen + std::strlen (file) + 1;
  char *name = static_cast<char *> (mirt_alloc (abfd, len));
  if (name == nullptr)
    return nullptr;
  std::memcpy (name, directory, dirlen);
  std::strcpy (name + dirlen, file);
  info->filename = name;
  return name;
}

} // namespace

bool
_mirt_stabs_line_lookup (mirt *abfd, asymbol **symbols, asection *section, uint64_t offset,
			 bool *pfound, const char **pfilename, const char **pfnname,
			 unsigned int *pline, void **pinfo)
{
  *pfound = false;
  *pfilename = abfd->filename;
  *pfnname = nullptr;
  *pline = 0;

  stab_find_info *info = static_cast<stab_find_info *> (*pinfo);
  if (info == nullptr)
    {
      info = static_cast<stab_find_info *> (mirt_zalloc (abfd, sizeof (stab_find_info)));
      if (info == nullptr)
	return false;
      *pinfo = info;
      bool answer;
      if (!set_up (abfd, symbols, info, &answer))
	return answer;
    }
  if (info->stabsec == nullptr)
    return true;

  offset += section->vma;
  index_entry *table = info->indextable;
  index_entry *entry = nullptr;
  uint8_t *stab;
  char *file_name;
  if (info->cached_indexentry != nullptr && offset >= info->cached_offset
      && offset < (info->cached_indexentry + 1)->val)
    {
      stab = info->cached_stab;
      entry = info->cached_indexentry;
      file_name = info->cached_file_name;
    }
  else
    {
      long low = 0, high = info->indextablesize - 1;
      while (low != high)
	{
	  long mid = (high + low) / 2;
	  if (offset >= table[mid].val && offset < table[mid + 1].val)
	    {
	      entry = &table[mid];
	      break;
	    }
	  if (table[mid].val > offset)
	    high = mid;
	  else
	    low = mid + 1;
	}
      if (entry == nullptr)
	return true;
      stab = entry->stab + STABSIZE;
      file_name = entry->file_name;
    }

  const char *directory_name = entry->directory_name;
  char *str = entry->str;
  bool saw_line = false, saw_func = false;
  for (; stab < (entry + 1)->stab; stab += STABSIZE)
    {
      bool stop = false;
      switch (stab[TYPEOFF])
	{
	case N_SOL:
	  if (abfd->target->get_32 (stab + VALOFF) <= offset)
	    {
	      file_name = stab_string (info, str, abfd->target->get_32 (stab + STRDXOFF));
	      *pline = 0;
	    }
	  break;
	case N_SLINE:
	case N_DSLINE:
	case N_BSLINE:
	  {
	    /* Line values inside a function are relative to it.  */
	    uint64_t val = abfd->target->get_32 (stab + VALOFF)
			   + (entry->function_name != nullptr ? entry->val : 0);
	    if (!saw_line || val <= offset)
	      {
		*pline = abfd->target->get_16 (stab + DESCOFF);
		info->cached_stab = stab;
		info->cached_offset = val;
		info->cached_file_name = file_name;
		info->cached_indexentry = entry;
	      }
	    if (val > offset)
	      stop = true;
	    saw_line = true;
	    break;
	  }
	case N_FUN:
	case N_SO:
	  if (saw_line || saw_func)
	    stop = true;
	  saw_func = true;
	  break;
	}
      if (stop)
	break;
    }

  *pfound = true;
  if (file_name == nullptr)
    *pfilename = nullptr;
  else if (file_name[0] == '/' || directory_name == nullptr)
    *pfilename = file_name;
  else
    {
      *pfilename = full_file_name (abfd, info, directory_name, file_name);
      if (*pfilename == nullptr)
	return false;
    }

  if (entry->function_name != nullptr)
    {
      /* A stabs function name carries its type after a colon.  */
      if (char *colon = std::strchr (entry->function_name, ':'))
	*colon = '\0';
      *pfnname = entry->function_name;
    }
  return true;
}

void
_mirt_stabs_lookup_free (mirt *, void **pinfo)
{
  stab_find_info *info = static_cast<stab_find_info *> (*pinfo);
  if (info == nullptr)
    return;
  std::free (info->indextable);
  info->indextable = nullptr;
  free_contents (info);
}
