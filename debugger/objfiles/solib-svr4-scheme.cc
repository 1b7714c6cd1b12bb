/* The SVR4 shared-library scheme: finding r_debug in the inferior,
   listing the libraries of its link maps and relocating each library by
   its load offset.  */

#include <cstring>

#include "debugger/cli/cli-cmds.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/solib-search.h"
#include "debugger/objfiles/solib-svr4.h"
#include "debugger/objfiles/solib.h"
#include "kivsupport/common-utils.h"
#include "debugger/target/memattr.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "mirt/elf-common.h"
#include "mirt/elf-mirt.h"

/* MIPS's pointers to r_debug, absent from the generic tags.  */
#define DT_MIPS_RLD_MAP 0x70000016
#define DT_MIPS_RLD_MAP_REL 0x70000035

/* The layout of each architecture that uses the scheme.  */
struct solib_svr4_ops
{
  link_map_offsets *(*fetch_link_map_offsets) () = nullptr;
};

static const registry<kivarch>::key<solib_svr4_ops> solib_svr4_data;

/* The scheme's state of each program space.  */
static const registry<program_space>::key<svr4_info> solib_svr4_pspace_data;

static svr4_info *
get_svr4_info (program_space *pspace)
{
  svr4_info *info = solib_svr4_pspace_data.get (pspace);
  if (info == nullptr)
    info = solib_svr4_pspace_data.emplace (pspace);
  return info;
}

static kivarch *
svr4_arch ()
{
  return current_inferior ()->arch ();
}

static bool
have_link_map_offsets ()
{
  solib_svr4_ops *ops = solib_svr4_data.get (svr4_arch ());
  return ops != nullptr && ops->fetch_link_map_offsets != nullptr;
}

link_map_offsets *
svr4_fetch_link_map_offsets ()
{
  solib_svr4_ops *ops = solib_svr4_data.get (svr4_arch ());
  kiv_assert (ops != nullptr && ops->fetch_link_map_offsets != nullptr);
  return ops->fetch_link_map_offsets ();
}

/* The inferior's memory through the target, with the current
   architecture's data pointers.  */
static int
read_inferior_memory (CORE_ADDR addr, kiv_byte *buf, size_t len)
{
  return target_read_memory (addr, buf, len);
}

static svr4_memory
inferior_memory ()
{
  kivarch *arch = svr4_arch ();
  return { kivarch_ptr_bit (arch) / 8, kivarch_byte_order (arch),
	   read_inferior_memory };
}

/* The address of r_debug, or 0.  */
static CORE_ADDR
locate_r_debug ()
{
  if (!have_link_map_offsets ())
    return 0;

  mirt *exec = current_program_space->exec_mirt ();
  svr4_memory mem = inferior_memory ();
  CORE_ADDR dyn_ptr, dyn_ptr_addr;

  /* MIPS keeps a pointer to r_debug, at an address or relative to its
     own entry.  */
  if (kiv_mirt_scan_elf_dyntag (DT_MIPS_RLD_MAP, exec, &dyn_ptr, nullptr))
    {
      CORE_ADDR result;
      return mem.read_pointer (dyn_ptr, &result) ? result : 0;
    }
  if (kiv_mirt_scan_elf_dyntag (DT_MIPS_RLD_MAP_REL, exec, &dyn_ptr,
				&dyn_ptr_addr))
    {
      CORE_ADDR result;
      return (mem.read_pointer (dyn_ptr + dyn_ptr_addr, &result)
	      ? result : 0);
    }
  if (kiv_mirt_scan_elf_dyntag (DT_DEBUG, exec, &dyn_ptr, nullptr))
    return dyn_ptr;

  /* A static executable that loads the run-time linker late.  */
  bound_minimal_symbol msymbol
    = lookup_minimal_symbol ("_r_debug", nullptr,
			     current_program_space->symfile_object_file);
  if (msymbol.minsym != nullptr)
    return msymbol.value_address ();
  return 0;
}

/* Read every namespace again.  */
static void
svr4_full_read (svr4_info *info)
{
  /* A target that lists the libraries itself is believed first.  */
  std::optional<kiv::char_vector> document
    = target_read_stralloc (current_inferior ()->top_target (),
			    TARGET_OBJECT_LIBRARIES_SVR4, nullptr);
  std::map<CORE_ADDR, std::vector<svr4_so>> from_target;
  CORE_ADDR main_lm = 0;
  info->list_from_target
    = (document && svr4_parse_libraries (document->data (), &from_target,
					 &main_lm));
  if (info->list_from_target)
    {
      if (main_lm != 0)
	info->main_lm = main_lm;
      auto zero = from_target.find (0);
      if (zero != from_target.end () && zero->second.empty ())
	from_target.erase (zero);
      info->namespaces = std::move (from_target);
      return;
    }

  info->r_debug_address = locate_r_debug ();
  if (info->r_debug_address == 0)
    {
      info->namespaces.clear ();
      return;
    }

  /* A static executable that loaded the run-time linker has no
     ".dynamic": everything is a library.  */
  mirt *exec = current_program_space->exec_mirt ();
  bool ignore_first = !(exec != nullptr
			&& mirt_get_section_by_name (exec, ".dynamic")
			   == nullptr);
  svr4_read_namespaces (info, *svr4_fetch_link_map_offsets (),
			inferior_memory (), info->r_debug_address,
			ignore_first);
}

/* New libraries for every library of INFO's namespaces.  */
static solib_list
collect_namespace_lists (svr4_info *info)
{
  solib_list result;
  for (const auto &[key, list] : info->namespaces)
    for (const svr4_so &so : list)
      {
	solib *newobj = new solib;
	newobj->target_name = so.name;
	newobj->host_name = so.name;
	newobj->lm_info.reset (new lm_info_svr4 (*so.lm_info));
	result.push_back (*newobj);
      }
  return result;
}

static solib_list
svr4_current_sos ()
{
  svr4_info *info = get_svr4_info (current_program_space);

  svr4_full_read (info);
  solib_list result = collect_namespace_lists (info);

  if (result.empty () && info->loader_offset_known)
    {
      solib *newobj = new solib;
      auto *li = new lm_info_svr4;
      li->l_addr = li->l_addr_target = info->loader_offset;
      li->l_addr_valid = true;
      newobj->lm_info.reset (li);
      newobj->target_name = newobj->host_name = info->loader_name;
      result.push_back (*newobj);
    }

  /* The vDSO is mapped by the kernel, not loaded from a file.  */
  mem_range vsyscall_range (0, 0);
  if (kivarch_vsyscall_range (svr4_arch (), &vsyscall_range)
      && vsyscall_range.length != 0)
    for (solib &so : result)
      {
	auto *li = static_cast<lm_info_svr4 *> (so.lm_info.get ());
	if (vsyscall_range.start <= li->l_ld
	    && li->l_ld < vsyscall_range.start + vsyscall_range.length)
	  {
	    result.erase (so);
	    delete &so;
	    break;
	  }
      }

  return result;
}

/* The load offset of SO, computed once; FILE is its handle.  */
static CORE_ADDR
library_load_offset (solib &so, mirt *abfd)
{
  auto *li = static_cast<lm_info_svr4 *> (so.lm_info.get ());
  if (li->l_addr_valid)
    return li->l_addr;

  li->l_addr = li->l_addr_target;
  link_map_offsets *lmo = svr4_fetch_link_map_offsets ();
  asection *dyninfo_sect = (abfd != nullptr
			    ? mirt_get_section_by_name (abfd, ".dynamic")
			    : nullptr);
  if (dyninfo_sect != nullptr && lmo->l_ld_offset >= 0)
    {
      CORE_ADDR dynaddr = dyninfo_sect->vma;
      if (dynaddr + li->l_addr_target != li->l_ld)
	{
	  CORE_ADDR l_addr = li->l_ld - dynaddr;
	  uint64_t align = 0x1000;
	  if (mirt_get_flavour (abfd) == mirt_target_elf_flavour)
	    align = get_elf_backend_data (abfd)->minpagesize;
	  if (align != 0 && (l_addr & (align - 1)) == 0)
	    {
	      if (info_verbose)
		kiv_printf ("Using PIC (Position Independent Code) prelink "
			    "displacement %s for \"%s\".\n",
			    paddress (svr4_arch (), l_addr),
			    so.host_name.c_str ());
	    }
	  else
	    warning (".dynamic section for \"%s\" is not at the expected "
		     "address (wrong library or version mismatch?)",
		     so.host_name.c_str ());
	  li->l_addr = l_addr;
	}
    }
  li->l_addr_valid = true;
  return li->l_addr;
}

static void
svr4_relocate_section_addresses (solib &so, target_section *sec)
{
  mirt *abfd = sec->the_mirt_section->owner;
  CORE_ADDR offset = library_load_offset (so, abfd);
  sec->start_addr += offset;
  sec->end_addr += offset;

  int ptr_bit = kivarch_ptr_bit (svr4_arch ());
  if (ptr_bit < 64)
    {
      CORE_ADDR mask = ((CORE_ADDR) 1 << ptr_bit) - 1;
      sec->start_addr &= mask;
      sec->end_addr &= mask;
    }
}

static void
svr4_clear_library (solib &so)
{
  if (so.lm_info != nullptr)
    static_cast<lm_info_svr4 *> (so.lm_info.get ())->l_addr_valid = false;
}

static void
svr4_clear_solib (program_space *pspace)
{
  svr4_info *info = get_svr4_info (pspace);
  info->r_debug_address = 0;
  info->loader_offset_known = false;
  info->loader_offset = 0;
  info->loader_name.clear ();
}

static bool
svr4_same_library (const solib &known, const solib &listed)
{
  if (!svr4_same_library_name (known.target_name.c_str (),
			       listed.target_name.c_str ()))
    return false;
  auto *a = static_cast<const lm_info_svr4 *> (known.lm_info.get ());
  auto *b = static_cast<const lm_info_svr4 *> (listed.lm_info.get ());
  return a != nullptr && b != nullptr && a->l_addr_target == b->l_addr_target;
}

bool
svr4_in_dynsym_resolve_code (CORE_ADDR pc)
{
  svr4_info *info = get_svr4_info (current_program_space);
  return ((pc >= info->interp_text_low && pc < info->interp_text_high)
	  || (pc >= info->interp_plt_low && pc < info->interp_plt_high)
	  || pc_in_section (pc, ".plt")
	  || pc_in_section (pc, ".plt.sec")
	  || in_zeru_ifunc_stub (pc));
}

static bool
svr4_keep_data_in_core (CORE_ADDR vaddr, unsigned long size)
{
  svr4_info *info = get_svr4_info (current_program_space);
  info->r_debug_address = locate_r_debug ();
  if (info->r_debug_address == 0)
    return false;

  link_map_offsets *lmo = svr4_fetch_link_map_offsets ();
  svr4_memory mem = inferior_memory ();
  CORE_ADDR ldsomap = svr4_read_r_ldsomap (*lmo, mem, info->r_debug_address);
  if (ldsomap == 0)
    return false;

  lm_info_svr4_up li = read_link_map_entry (*lmo, mem, ldsomap);
  CORE_ADDR name_lm = li != nullptr ? li->l_name : 0;
  return name_lm >= vaddr && name_lm < vaddr + size;
}

static int
svr4_open_executable_symbols (int from_tty)
{
  /* Loading the executable named by the link map needs the symbol-file
     loader's main entry, which comes with it.  */
  return 0;
}

static void
svr4_solib_create_inferior_hook (int from_tty)
{
  svr4_info *info = get_svr4_info (current_program_space);
  info->namespaces.clear ();

  if (!target_has_execution () || !have_link_map_offsets ())
    return;

  /* Without breakpoints the dynamic linker's events cannot be followed;
     the libraries already loaded are listed.  */
  solib_add (nullptr, from_tty, auto_solib_add);
}

CORE_ADDR
svr4_fetch_objfile_link_map (struct objfile *objfile)
{
  svr4_info *info = get_svr4_info (objfile->pspace ());
  if (info->main_lm == 0)
    solib_add (nullptr, 0, auto_solib_add);

  if (objfile == objfile->pspace ()->symfile_object_file)
    return info->main_lm;

  for (const solib &so : program_space_solibs (objfile->pspace ()))
    if (so.objfile == objfile)
      return static_cast<const lm_info_svr4 *> (so.lm_info.get ())->lm;
  return 0;
}

const struct solib_ops svr4_so_ops = {
  svr4_relocate_section_addresses,
  svr4_clear_library,
  svr4_clear_solib,
  svr4_solib_create_inferior_hook,
  svr4_current_sos,
  svr4_open_executable_symbols,
  svr4_in_dynsym_resolve_code,
  solib_mirt_open,
  nullptr,
  svr4_same_library,
  svr4_keep_data_in_core,
  nullptr,
  nullptr,
};

/* The namespace (its r_debug address) of the library SO, defaulting to
   the default namespace.  */
static CORE_ADDR
find_namespace_of_library (svr4_info *info, const solib *so,
			   CORE_ADDR default_ns)
{
  if (so != nullptr && so->lm_info != nullptr)
    {
      auto *li = static_cast<const lm_info_svr4 *> (so->lm_info.get ());
      for (const auto &[key, list] : info->namespaces)
	for (const svr4_so &known : list)
	  if (svr4_same_library_name (known.name.c_str (),
				      so->target_name.c_str ())
	      && known.lm_info->l_addr_target == li->l_addr_target)
	    return key;
    }
  return default_ns;
}

/* The library whose objfile OBJFILE is, or null.  */
static const solib *
library_of_objfile (struct objfile *objfile)
{
  for (const solib &so : objfile->pspace ()->solibs ())
    if (so.objfile == objfile)
      return &so;
  return nullptr;
}

/* The search order of global symbols: a library linked with
   -Bsymbolic first looks in itself, then every objfile of its own
   namespace in order.  */
static void
svr4_iterate_over_objfiles_in_search_order
  (kivarch *arch, iterate_over_objfiles_in_search_order_cb_ftype cb,
   struct objfile *current_objfile)
{
  svr4_info *info = get_svr4_info (current_program_space);
  const solib *current_so = nullptr;
  struct objfile *tried = nullptr;

  if (current_objfile != nullptr)
    {
      if (current_objfile->separate_debug_objfile_backlink != nullptr)
	current_objfile = current_objfile->separate_debug_objfile_backlink;

      mirt *abfd = (current_objfile
		    == current_program_space->symfile_object_file
		    ? current_program_space->exec_mirt ()
		    : current_objfile->obfd.get ());
      if (abfd != nullptr
	  && kiv_mirt_scan_elf_dyntag (DT_SYMBOLIC, abfd, nullptr, nullptr))
	{
	  if (cb (current_objfile))
	    return;
	  tried = current_objfile;
	}
      current_so = library_of_objfile (current_objfile);
    }

  CORE_ADDR default_ns = locate_r_debug ();
  CORE_ADDR current_ns = find_namespace_of_library (info, current_so,
						    default_ns);
  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (objfile == tried)
	continue;
      if (find_namespace_of_library (info, library_of_objfile (objfile),
				     default_ns) != current_ns)
	continue;
      if (cb (objfile))
	return;
    }
}

void
set_solib_svr4_fetch_link_map_offsets (struct kivarch *arch,
				       link_map_offsets *(*fetch) ())
{
  solib_svr4_ops *ops = solib_svr4_data.get (arch);
  if (ops == nullptr)
    ops = solib_svr4_data.emplace (arch);
  ops->fetch_link_map_offsets = fetch;
  set_kivarch_so_ops (arch, &svr4_so_ops);
  set_kivarch_iterate_over_objfiles_in_search_order
    (arch, svr4_iterate_over_objfiles_in_search_order);
}
