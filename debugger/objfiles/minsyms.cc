/* Collecting and installing minimal symbols.

   A reader records symbols into blocks of 127 records.  Installing
   copies them, with the symbols already installed, into one array,
   sorts it by address, drops duplicates, computes the demangled names
   in parallel on the worker pool and builds the two hash tables.  */

#include "debugger/objfiles/minsyms.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/thread-pool.h"
#include "libtorv/safe-ctype.h"

static const char *const mst_names[] = {
  "mst_unknown", "mst_text", "mst_text_zeru_ifunc", "mst_data_zeru_ifunc",
  "mst_slot_got_plt", "mst_data", "mst_bss", "mst_abs",
  "mst_solib_trampoline", "mst_file_text", "mst_file_data", "mst_file_bss",
};

const char *
mst_str (minimal_symbol_type type)
{
  if (type < 0 || type >= nr_minsym_types)
    return "mst_???";
  return mst_names[type];
}

minimal_symbol_type
msym_prefer_to_msym_type (lookup_msym_prefer prefer)
{
  switch (prefer)
    {
    case lookup_msym_prefer::text:
      return mst_text;
    case lookup_msym_prefer::trampoline:
      return mst_solib_trampoline;
    case lookup_msym_prefer::ifunc:
      return mst_text_zeru_ifunc;
    }
  internal_error ("%s: unhandled lookup_msym_prefer",
		  "msym_prefer_to_msym_type");
}

unsigned int
msymbol_hash (const char *string)
{
  unsigned int hash = 0;
  for (; *string != '\0'; ++string)
    hash = hash * 67 + TOLOWER ((unsigned char) *string) - 113;
  return hash;
}

unsigned int
msymbol_hash_iw (const char *string)
{
  unsigned int hash = 0;
  while (*string != '\0' && *string != '(')
    {
      string = skip_spaces (string);
      if (*string != '\0' && *string != '(')
	{
	  hash = hash * 67 + TOLOWER ((unsigned char) *string) - 113;
	  ++string;
	}
    }
  return hash;
}

CORE_ADDR
minimal_symbol::value_address (struct objfile *objfile) const
{
  CORE_ADDR addr = (CORE_ADDR) unrelocated_address ();
  if (m_section >= 0)
    addr += objfile->section_offsets[m_section];
  return addr;
}

bool
minimal_symbol::text_p () const
{
  switch (type ())
    {
    case mst_text:
    case mst_text_zeru_ifunc:
    case mst_data_zeru_ifunc:
    case mst_solib_trampoline:
    case mst_file_text:
      return true;
    default:
      return false;
    }
}

bool
minimal_symbol::data_p () const
{
  switch (type ())
    {
    case mst_data:
    case mst_bss:
    case mst_abs:
    case mst_file_data:
    case mst_file_bss:
    case mst_data_zeru_ifunc:
      return true;
    default:
      return false;
    }
}

struct obj_section *
minimal_symbol::obj_section (const struct objfile *objfile) const
{
  if (m_section < 0)
    return nullptr;
  return &objfile->sections_start[m_section];
}

/* The records of one block.  */
#define BUNCH_SIZE 127

struct minimal_symbol_reader::msym_block
{
  msym_block *next;
  minimal_symbol contents[BUNCH_SIZE];
};

minimal_symbol_reader::minimal_symbol_reader (struct objfile *obj)
  : m_objfile (obj),
    m_msym_bunch_index (BUNCH_SIZE)
{
}

minimal_symbol_reader::~minimal_symbol_reader ()
{
  while (m_msym_bunch != nullptr)
    {
      msym_block *next = m_msym_bunch->next;
      free (m_msym_bunch);
      m_msym_bunch = next;
    }
}

void
minimal_symbol_reader::record (const char *name, unrelocated_addr address,
			       minimal_symbol_type ms_type)
{
  int section;

  switch (ms_type)
    {
    case mst_text:
    case mst_text_zeru_ifunc:
    case mst_file_text:
    case mst_solib_trampoline:
      if (m_objfile->sect_index_text == -1)
	internal_error ("sect_index_text not initialized");
      section = m_objfile->sect_index_text;
      break;
    case mst_data:
    case mst_data_zeru_ifunc:
    case mst_file_data:
      if (m_objfile->sect_index_data == -1)
	internal_error ("sect_index_data not initialized");
      section = m_objfile->sect_index_data;
      break;
    case mst_bss:
    case mst_file_bss:
      section = m_objfile->sect_index_bss;
      break;
    default:
      section = -1;
    }

  record_full (name, true, address, ms_type, section);
}

/* The leading character of the symbols of OBJFILE's file format, or 0
   when no character is dropped.  */
static char
symbol_leading_char (struct objfile *objfile)
{
  if (objfile->obfd != nullptr)
    return objfile->obfd->target->symbol_leading_char;
  objfile = objfile->pspace ()->symfile_object_file;
  if (objfile != nullptr && objfile->obfd != nullptr)
    return objfile->obfd->target->symbol_leading_char;
  return 0;
}

minimal_symbol *
minimal_symbol_reader::record_full (std::string_view name, bool copy_name,
				    unrelocated_addr address,
				    minimal_symbol_type ms_type,
				    int section)
{
  /* Markers the compiler plug-in leaves in the objects it makes.  */
  if (ms_type == mst_file_text
      && (name == "lenc_compiled." || name == "lenc2_compiled."))
    return nullptr;

  char leading_char = symbol_leading_char (m_objfile);
  if (leading_char != 0 && !name.empty () && name[0] == leading_char)
    name = name.substr (1);

  if (ms_type == mst_file_text
      && name.substr (0, strlen ("__zeru_compiled")) == "__zeru_compiled")
    return nullptr;

  if (symtab_create_debug >= 2)
    debug_prefixed_printf ("symtab-create", __func__,
			   "recording minsym:  %-21s  %18s  %4d  %.*s",
			   mst_str (ms_type),
			   hex_string ((LONGEST) (CORE_ADDR) address),
			   section, (int) name.size (), name.data ());

  if (m_msym_bunch_index == BUNCH_SIZE)
    {
      auto *block = static_cast<msym_block *> (xcalloc (1,
							sizeof (msym_block)));
      block->next = m_msym_bunch;
      m_msym_bunch = block;
      m_msym_bunch_index = 0;
    }

  objfile_per_mirt_storage *per_mirt = m_objfile->per_mirt;
  minimal_symbol *msymbol = &m_msym_bunch->contents[m_msym_bunch_index];
  memset (msymbol, 0, sizeof (*msymbol));
  msymbol->m_language = language_unknown;
  if (copy_name)
    msymbol->m_name = obstack_strndup (&per_mirt->storage_obstack,
				       name.data (), name.size ());
  else
    msymbol->m_name = name.data ();
  msymbol->set_unrelocated_address (address);
  msymbol->set_section_index (section);
  msymbol->set_type (ms_type);
  msymbol->filename = "";

  /* Once the file's symbols are read, readers of further objfiles of
     the same file write into a slot that is never kept.  */
  if (!per_mirt->minsyms_read)
    {
      m_msym_bunch_index++;
      per_mirt->recorded_minsym_count++;
    }
  m_msym_count++;
  return msymbol;
}

/* Strict order of installed symbols: address, then name, nameless
   first.  */
static inline bool
minimal_symbol_is_less_than (const minimal_symbol &a, const minimal_symbol &b)
{
  if (a.unrelocated_address () != b.unrelocated_address ())
    return a.unrelocated_address () < b.unrelocated_address ();

  const char *name1 = a.linkage_name ();
  const char *name2 = b.linkage_name ();
  if (name1 != nullptr && name2 != nullptr)
    return strcmp (name1, name2) < 0;
  return name2 != nullptr && name1 == nullptr;
}

/* Drop the first of each run of records with equal address, section and
   name, passing its type to a successor of unknown type.  Returns the
   number kept.  */
static int
compact_minimal_symbols (minimal_symbol *msymbol, int mcount)
{
  if (mcount <= 0)
    return mcount;

  minimal_symbol *copyfrom = msymbol;
  minimal_symbol *copyto = msymbol;
  while (copyfrom < msymbol + mcount - 1)
    {
      if (copyfrom->unrelocated_address ()
	    == (copyfrom + 1)->unrelocated_address ()
	  && copyfrom->section_index () == (copyfrom + 1)->section_index ()
	  && copyfrom->linkage_name () != nullptr
	  && (copyfrom + 1)->linkage_name () != nullptr
	  && strcmp (copyfrom->linkage_name (),
		     (copyfrom + 1)->linkage_name ()) == 0)
	{
	  if ((copyfrom + 1)->type () == mst_unknown)
	    (copyfrom + 1)->set_type (copyfrom->type ());
	  copyfrom++;
	}
      else
	*copyto++ = *copyfrom++;
    }
  *copyto++ = *copyfrom++;
  return copyto - msymbol;
}

/* What the naming tasks compute for each symbol, so that nothing is
   hashed or measured under the lock.  */
struct minsym_hash_values
{
  size_t name_length;
  uint32_t full_name_hash;
  uint32_t mangled_hash;
  uint32_t demangled_hash;
};

/* Name, hash and intern the symbols [BEGIN, END) of MSYMBOLS.  */
static void
compute_names (minimal_symbol *msymbols, minsym_hash_values *hash_values,
	       int begin, int end, objfile_per_mirt_storage *per_mirt,
	       std::mutex *lock)
{
  for (int i = begin; i < end; i++)
    {
      minimal_symbol *msym = &msymbols[i];
      minsym_hash_values &hv = hash_values[i];

      hv.name_length = strlen (msym->linkage_name ());
      if (!msym->demangled_name_set)
	{
	  char *demangled = symbol_find_demangled_name (msym,
							msym->linkage_name ());
	  msym->language_specific.demangled_name = demangled;
	  msym->demangled_name_set = 1;
	}
      hv.full_name_hash = (uint32_t) XXH64 (msym->linkage_name (),
					    hv.name_length, 0);
      hv.mangled_hash = msymbol_hash (msym->linkage_name ());
      if (msym->search_name () != msym->linkage_name ())
	hv.demangled_hash = search_name_hash (msym->language (),
					      msym->search_name ());
    }

  std::lock_guard<std::mutex> guard (*lock);
  for (int i = begin; i < end; i++)
    {
      minimal_symbol *msym = &msymbols[i];
      minsym_hash_values &hv = hash_values[i];
      msym->compute_and_set_names (std::string_view (msym->linkage_name (),
						     hv.name_length),
				   false, per_mirt, hv.full_name_hash);
    }
}

/* Split N symbols among the worker pool as the pool's size allows, with
   at least 10 symbols per task; the caller runs the last chunk.  */
static void
compute_names_in_parallel (minimal_symbol *msymbols,
			   minsym_hash_values *hash_values, int n,
			   objfile_per_mirt_storage *per_mirt,
			   std::mutex *lock)
{
  size_t threads = kiv::thread_pool::g_thread_pool->thread_count ();
  if (threads >= 2 && (size_t) n / threads < 10)
    threads = n >= 10 ? n / 10 : 1;
  if (threads < 2)
    {
      compute_names (msymbols, hash_values, 0, n, per_mirt, lock);
      return;
    }

  std::vector<std::future<void>> results;
  int chunk = n / threads;
  int extra = n % threads;
  int start = 0;
  for (size_t t = 0; t + 1 < threads; t++)
    {
      int size = chunk + ((int) t < extra ? 1 : 0);
      int end = start + size;
      results.push_back (kiv::thread_pool::g_thread_pool->post_task
	([=] ()
	 {
	   compute_names (msymbols, hash_values, start, end, per_mirt, lock);
	 }));
      start = end;
    }

  /* Every task must finish before the values and the lock go away, even
     when one of them failed.  */
  std::exception_ptr failure;
  try
    {
      compute_names (msymbols, hash_values, start, n, per_mirt, lock);
    }
  catch (...)
    {
      failure = std::current_exception ();
    }
  for (std::future<void> &f : results)
    {
      try
	{
	  f.get ();
	}
      catch (...)
	{
	  if (failure == nullptr)
	    failure = std::current_exception ();
	}
    }
  if (failure != nullptr)
    std::rethrow_exception (failure);
}

void
minimal_symbol_reader::install ()
{
  objfile_per_mirt_storage *per_mirt = m_objfile->per_mirt;

  if (per_mirt->minsyms_read || m_msym_count <= 0)
    return;

  if (symtab_create_debug)
    debug_prefixed_printf ("symtab-create", __func__,
			   "installing %d minimal symbols of objfile %s",
			   m_msym_count, objfile_name (m_objfile));

  int old_count = per_mirt->minimal_symbol_count;
  int alloc_count = old_count + m_msym_count;
  std::unique_ptr<minimal_symbol[]> msymbols (new minimal_symbol[alloc_count]);

  if (old_count > 0)
    memcpy (msymbols.get (), per_mirt->msymbols.get (),
	    old_count * sizeof (minimal_symbol));

  int mcount = old_count;
  for (msym_block *bunch = m_msym_bunch; bunch != nullptr;
       bunch = bunch->next)
    {
      memcpy (&msymbols[mcount], &bunch->contents[0],
	      m_msym_bunch_index * sizeof (minimal_symbol));
      mcount += m_msym_bunch_index;
      m_msym_bunch_index = BUNCH_SIZE;
    }

  std::sort (msymbols.get (), msymbols.get () + mcount,
	     minimal_symbol_is_less_than);
  mcount = compact_minimal_symbols (msymbols.get (), mcount);
  if (mcount < alloc_count)
    {
      std::unique_ptr<minimal_symbol[]> shrunk (new minimal_symbol[mcount]);
      memcpy (shrunk.get (), msymbols.get (),
	      mcount * sizeof (minimal_symbol));
      msymbols = std::move (shrunk);
    }

  if (old_count > 0)
    {
      std::fill (std::begin (per_mirt->mangled_hash),
		 std::end (per_mirt->mangled_hash), nullptr);
      std::fill (std::begin (per_mirt->demangled_hash),
		 std::end (per_mirt->demangled_hash), nullptr);
    }

  per_mirt->minimal_symbol_count = mcount;
  per_mirt->msymbols = std::move (msymbols);
  minimal_symbol *msyms = per_mirt->msymbols.get ();

  std::vector<minsym_hash_values> hash_values (mcount);
  std::mutex lock;
  compute_names_in_parallel (msyms, hash_values.data (), mcount, per_mirt,
			     &lock);

  for (int i = 0; i < mcount; i++)
    {
      minimal_symbol *msym = &msyms[i];
      unsigned int bucket = hash_values[i].mangled_hash
			    % MINIMAL_SYMBOL_HASH_SIZE;
      msym->hash_next = per_mirt->mangled_hash[bucket];
      per_mirt->mangled_hash[bucket] = msym;

      msym->demangled_hash_next = nullptr;
      if (msym->search_name () != msym->linkage_name ())
	{
	  per_mirt->demangled_hash_languages |= 1u << msym->language ();
	  bucket = hash_values[i].demangled_hash % MINIMAL_SYMBOL_HASH_SIZE;
	  msym->demangled_hash_next = per_mirt->demangled_hash[bucket];
	  per_mirt->demangled_hash[bucket] = msym;
	}
    }
}
