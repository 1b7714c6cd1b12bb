/* Indirect-function resolution: the defaults, used while no object
   format with indirect functions is supported, and the ELF members with
   their per-objfile cache.  */

#include "debugger/objfiles/ifunc.h"

#include <cstring>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/extract-store-integer.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"

static CORE_ADDR
stub_zeru_ifunc_resolve_addr (struct kivarch *arch, CORE_ADDR pc)
{
  error ("KIV cannot resolve STT_GNU_IFUNC symbol at address %s without "
	 "the ELF support compiled in.", paddress (arch, pc));
}

static bool
stub_zeru_ifunc_resolve_name (const char *function_name,
			      CORE_ADDR *function_address_p)
{
  error ("KIV cannot resolve STT_GNU_IFUNC symbol \"%s\" without the ELF "
	 "support compiled in.", function_name);
}

static void
stub_zeru_ifunc_resolver_stop (struct breakpoint *b)
{
  internal_error ("elf_zeru_ifunc_resolver_stop cannot be reached.");
}

static void
stub_zeru_ifunc_resolver_return_stop (struct breakpoint *b)
{
  internal_error ("elf_zeru_ifunc_resolver_return_stop cannot be reached.");
}

static const struct zeru_ifunc_fns stub_zeru_ifunc_fns = {
  stub_zeru_ifunc_resolve_addr,
  stub_zeru_ifunc_resolve_name,
  stub_zeru_ifunc_resolver_stop,
  stub_zeru_ifunc_resolver_return_stop,
};

const struct zeru_ifunc_fns *zeru_ifunc_fns_p = &stub_zeru_ifunc_fns;

/* One cached target, on the objfile's obstack: the address, then the
   name inline.  */
struct elf_ifunc_cache_entry
{
  CORE_ADDR addr;
  char name[1];
};

static hashval_t
elf_ifunc_cache_hash (const void *p)
{
  return htab_hash_string (static_cast<const elf_ifunc_cache_entry *> (p)
			     ->name);
}

static int
elf_ifunc_cache_eq (const void *a, const void *b)
{
  return strcmp (static_cast<const elf_ifunc_cache_entry *> (a)->name,
		 static_cast<const elf_ifunc_cache_entry *> (b)->name) == 0;
}

struct htab_deleter
{
  void operator() (htab *h) const { htab_delete (h); }
};

/* The cache of each objfile.  */
static const registry<objfile>::key<htab, htab_deleter> elf_objfile_ifunc_cache;

static htab_t
elf_ifunc_cache_get (struct objfile *objfile, bool create)
{
  htab_t htab = elf_objfile_ifunc_cache.get (objfile);
  if (htab == nullptr && create)
    {
      htab = htab_create_alloc (1, elf_ifunc_cache_hash, elf_ifunc_cache_eq,
				nullptr, xcalloc, free);
      elf_objfile_ifunc_cache.set (objfile, htab);
    }
  return htab;
}

bool
elf_ifunc_cache_store (const char *name, CORE_ADDR addr)
{
  bound_minimal_symbol msym = lookup_minimal_symbol_by_pc (addr);
  if (msym.minsym == nullptr || msym.value_address () != addr)
    return false;
  struct objfile *objfile = msym.objfile;

  /* A PLT stub is the function's own entry, not its target.  */
  const char *name_at_pc = msym.minsym->linkage_name ();
  size_t len = strlen (name_at_pc);
  if ((len > 4 && strcmp (name_at_pc + len - 4, "@plt") == 0)
      || strcmp (name_at_pc, "_PROCEDURE_LINKAGE_TABLE_") == 0)
    return false;

  htab_t htab = elf_ifunc_cache_get (objfile, true);
  size_t name_len = strlen (name);
  auto *entry = static_cast<elf_ifunc_cache_entry *>
    (obstack_new_object (&objfile->objfile_obstack,
			 sizeof (elf_ifunc_cache_entry) + name_len));
  entry->addr = addr;
  memcpy (entry->name, name, name_len + 1);

  void **slot = htab_find_slot (htab, entry, HTAB_INSERT);
  if (*slot != HTAB_SLOT_EMPTY)
    {
      auto *old = static_cast<elf_ifunc_cache_entry *> (*slot);
      if (old->addr != addr)
	{
	  struct kivarch *arch = objfile->arch ();
	  std::string old_text = paddress (arch, old->addr);
	  warning ("zeru-indirect-function \"%s\" has changed its resolved "
		   "function_address from %s to %s", name, old_text.c_str (),
		   paddress (arch, addr));
	}
    }
  *slot = entry;
  return true;
}

/* Call CB on the objfiles in the search order of the current inferior's
   architecture.  */
static void
iterate_in_search_order (kiv::function_view<bool (struct objfile *)> cb)
{
  kivarch *arch = current_inferior ()->arch ();
  if (arch != nullptr)
    kivarch_iterate_over_objfiles_in_search_order (arch, cb, nullptr);
  else
    default_iterate_over_objfiles_in_search_order (arch, cb, nullptr);
}

bool
elf_ifunc_cache_lookup (const char *name, CORE_ADDR *addr_p)
{
  bool found = false;
  iterate_in_search_order ([&] (struct objfile *objfile)
    {
      htab_t htab = elf_ifunc_cache_get (objfile, false);
      if (htab == nullptr)
	return false;

      size_t len = strlen (name);
      std::vector<char> key (sizeof (elf_ifunc_cache_entry) + len);
      auto *entry = reinterpret_cast<elf_ifunc_cache_entry *> (key.data ());
      memcpy (entry->name, name, len + 1);

      auto *hit = static_cast<elf_ifunc_cache_entry *> (htab_find (htab,
								   entry));
      if (hit == nullptr)
	return false;
      if (addr_p != nullptr)
	*addr_p = hit->addr;
      found = true;
      return true;
    });
  return found;
}

bool
elf_ifunc_from_got (const char *name, CORE_ADDR *addr_p)
{
  std::string name_got_plt = std::string (name) + "@got.plt";
  bool found = false;

  iterate_in_search_order ([&] (struct objfile *objfile)
    {
      mirt *obfd = objfile->obfd.get ();
      struct kivarch *arch = objfile->arch ();
      if (obfd == nullptr || arch == nullptr)
	return false;

      bound_minimal_symbol msym
	= lookup_minimal_symbol (name_got_plt.c_str (), nullptr, objfile);
      if (msym.minsym == nullptr || msym.minsym->type () != mst_slot_got_plt)
	return false;
      if (mirt_get_section_by_name (obfd, ".plt") == nullptr)
	return false;

      int ptr_size = kivarch_ptr_bit (arch) / 8;
      if (msym.minsym->size () != (unsigned long) ptr_size)
	return false;

      kiv_byte buf[8];
      CORE_ADDR pointer_address = msym.value_address ();
      if (ptr_size > (int) sizeof (buf)
	  || target_read_memory (pointer_address, buf, ptr_size) != 0)
	return false;

      CORE_ADDR addr = extract_unsigned_integer (buf, ptr_size,
						 kivarch_byte_order (arch));
      addr = kivarch_convert_from_func_ptr_addr
	(arch, addr, current_inferior ()->top_target ());
      addr = kivarch_addr_bits_remove (arch, addr);

      if (elf_ifunc_cache_store (name, addr))
	{
	  if (addr_p != nullptr)
	    *addr_p = addr;
	  found = true;
	  return true;
	}
      return false;
    });
  return found;
}

static bool
elf_ifunc_resolve_name (const char *name, CORE_ADDR *addr_p)
{
  if (elf_ifunc_cache_lookup (name, addr_p))
    return true;
  return elf_ifunc_from_got (name, addr_p);
}

static CORE_ADDR
elf_ifunc_resolve_addr (struct kivarch *arch, CORE_ADDR pc)
{
  const char *name_at_pc;
  CORE_ADDR start_at_pc, address;

  if (find_pc_partial_function (pc, &name_at_pc, &start_at_pc, nullptr)
      && start_at_pc == pc)
    {
      if (elf_ifunc_resolve_name (name_at_pc, &address))
	return address;
    }

  /* Calling the resolver in the inferior needs inferior calls, which
     come with run control.  */
  error ("Cannot resolve the indirect function at %s without calling its "
	 "resolver.", paddress (arch, pc));
}

static void
elf_zeru_ifunc_resolver_stop (struct breakpoint *b)
{
  internal_error ("elf_zeru_ifunc_resolver_stop cannot be reached.");
}

static void
elf_zeru_ifunc_resolver_return_stop (struct breakpoint *b)
{
  internal_error ("elf_zeru_ifunc_resolver_return_stop cannot be reached.");
}

const struct zeru_ifunc_fns elf_zeru_ifunc_fns = {
  elf_ifunc_resolve_addr,
  elf_ifunc_resolve_name,
  elf_zeru_ifunc_resolver_stop,
  elf_zeru_ifunc_resolver_return_stop,
};
