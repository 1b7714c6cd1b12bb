/* Finding library files under the system root and search path, and the
   ELF dynamic-section utilities.  Every size and offset read from a
   file is checked against the section that holds it.  */

#include "debugger/objfiles/solib-search.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/extract-store-integer.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/solib.h"
#include "debugger/symtab/source.h"
#include "debugger/target/target.h"
#include "debugger/top/init-files.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/rsp-low.h"
#include "libtorv/libtorv.h"
#include "mirt/elf-common.h"
#include "mirt/elf-mirt.h"
#include "debugger/objfiles/minsyms.h"
#include "mirt/symbols.h"

/* The library file of PATH along the system root and search path;
   LIBRARY adds the library-only steps.  */
static kiv::unique_xmalloc_ptr<char>
find_library_file (const char *in_pathname, int *fd, bool library)
{
  std::string sysroot = kiv_sysroot;
  if (sysroot.compare (0, strlen ("target:"), "target:") == 0)
    sysroot.erase (0, strlen ("target:"));
  while (!sysroot.empty () && sysroot.back () == '/')
    sysroot.pop_back ();

  bool absolute = in_pathname[0] == '/';
  std::string temp_pathname;
  if (absolute && !sysroot.empty ())
    temp_pathname = sysroot + "/" + (in_pathname + 1);
  else
    temp_pathname = in_pathname;
  /* A system root that was only "/" leaves a "//" prefix; harmless.  */

  int found_file = kiv_open_cloexec (temp_pathname.c_str (), O_RDONLY,
				     0).release ();
  kiv::unique_xmalloc_ptr<char> found;
  if (found_file >= 0)
    found.reset (xstrdup (temp_pathname.c_str ()));
  else
    {
      /* Absolute paths not under the system root are looked for again,
	 made relative, along the search path.  */
      const char *rel = in_pathname;
      if (absolute)
	{
	  while (*rel != '\0' && *rel != '/')
	    rel++;
	  while (*rel == '/')
	    rel++;
	}

      if (library && !solib_search_path.empty ())
	{
	  found_file = openp (solib_search_path.c_str (),
			      OPENP_CWD_FIRST | OPENP_REALPATH, rel, O_RDONLY,
			      &found);
	  if (found_file < 0)
	    found_file = openp (solib_search_path.c_str (),
				OPENP_CWD_FIRST | OPENP_REALPATH,
				lbasename (rel), O_RDONLY, &found);
	}

      if (found_file < 0 && sysroot.empty ())
	{
	  const char *path = getenv ("PATH");
	  if (path != nullptr)
	    found_file = openp (path, OPENP_PATH_FOR_ABSOLUTE, in_pathname,
				O_RDONLY, &found);
	  const char *ld_path = getenv ("LD_LIBRARY_PATH");
	  if (found_file < 0 && library && ld_path != nullptr)
	    found_file = openp (ld_path, OPENP_PATH_FOR_ABSOLUTE, in_pathname,
				O_RDONLY, &found);
	}
    }

  if (found_file < 0)
    found.reset ();

  if (fd != nullptr)
    *fd = found_file;
  else if (found_file >= 0)
    close (found_file);
  return found;
}

kiv::unique_xmalloc_ptr<char>
solib_find (const char *pathname, int *fd)
{
  return find_library_file (pathname, fd, true);
}

kiv::unique_xmalloc_ptr<char>
exec_file_find (const char *pathname, int *fd)
{
  if (pathname == nullptr)
    return nullptr;
  if (!kiv_sysroot.empty () && pathname[0] == '/')
    return find_library_file (pathname, fd, false);
  if (fd != nullptr)
    *fd = -1;
  return kiv::unique_xmalloc_ptr<char> (xstrdup (pathname));
}

kiv_mirt_ref_ptr
solib_mirt_fopen (const char *pathname, int fd)
{
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (pathname, nullptr, fd, true);
  if (abfd == nullptr)
    error ("Could not open `%s' as an executable file: %s", pathname,
	   mirt_errmsg (mirt_get_error ()));
  return abfd;
}

kiv_mirt_ref_ptr
solib_mirt_open (const char *pathname)
{
  int fd;
  kiv::unique_xmalloc_ptr<char> found = solib_find (pathname, &fd);
  if (found == nullptr)
    {
      if (errno == ENOENT || errno == 0)
	return nullptr;
      perror_with_name (pathname);
    }

  kiv_mirt_ref_ptr abfd = solib_mirt_fopen (found.get (), fd);

  if (!mirt_check_format (abfd.get (), mirt_object))
    error ("`%s': not in executable format: %s", abfd->filename,
	   mirt_errmsg (mirt_get_error ()));

  kivarch *arch = current_inferior ()->arch ();
  const mirt_arch_info *b = mirt_get_arch_info (abfd.get ());
  const mirt_arch_info *a = arch != nullptr ? kivarch_mirt_arch_info (arch)
					    : nullptr;
  if (a != nullptr && b != nullptr && a->compatible (a, b) == nullptr)
    error ("`%s': Shared library architecture %s is not compatible with "
	   "target architecture %s.", abfd->filename, b->printable_name,
	   a->printable_name);
  return abfd;
}

/* The build IDs a core file recorded for its libraries, by soname.  */
typedef std::unordered_map<std::string, std::string> soname_build_id_map;

static const registry<mirt>::key<soname_build_id_map> cmirt_build_id_data;

void
set_cmirt_soname_build_id (mirt *core_mirt, const char *soname,
			   const mirt_build_id *build_id)
{
  kiv_assert (core_mirt != nullptr);
  kiv_assert (soname != nullptr);
  kiv_assert (build_id != nullptr);

  soname_build_id_map *mapptr = cmirt_build_id_data.get (core_mirt);
  if (mapptr == nullptr)
    mapptr = cmirt_build_id_data.emplace (core_mirt);
  (*mapptr)[soname] = bin2hex (build_id->data, (int) build_id->size);
}

kiv::unique_xmalloc_ptr<char>
find_core_library_build_id (mirt *core_mirt, const char *path)
{
  if (core_mirt == nullptr || path == nullptr)
    return nullptr;
  soname_build_id_map *mapptr = cmirt_build_id_data.get (core_mirt);
  if (mapptr == nullptr)
    return nullptr;
  auto it = mapptr->find (lbasename (path));
  if (it == mapptr->end ())
    return nullptr;
  return kiv::unique_xmalloc_ptr<char> (xstrdup (it->second.c_str ()));
}

bool
kiv_mirt_scan_elf_dyntag (const int desired_dyntag, mirt *abfd,
			  CORE_ADDR *ptr, CORE_ADDR *ptr_addr)
{
  if (abfd == nullptr || mirt_get_flavour (abfd) != mirt_target_elf_flavour)
    return false;
  int arch_size = mirt_get_arch_size (abfd);
  if (arch_size != 32 && arch_size != 64)
    return false;

  asection *sect = mirt_get_section_by_name (abfd, ".dynamic");
  if (sect == nullptr)
    return false;

  CORE_ADDR dyn_addr = sect->vma;
  for (const target_section &target_section
	 : current_program_space->target_sections)
    if (sect == target_section.the_mirt_section)
      {
	dyn_addr = target_section.start_addr;
	break;
      }

  std::vector<uint8_t> contents;
  if (!kiv_mirt_get_full_section_contents (abfd, sect, &contents))
    return false;

  int step = arch_size == 32 ? 8 : 16;
  int word = step / 2;
  enum mirt_endian byte_order = abfd->target->header_byteorder;
  for (size_t off = 0; off + step <= contents.size (); off += step)
    {
      uint64_t tag = extract_unsigned_integer (contents.data () + off, word,
					       byte_order);
      if (tag == DT_NULL)
	break;
      if (tag != (uint64_t) desired_dyntag)
	continue;

      CORE_ADDR entry_addr = dyn_addr + off;
      if (ptr != nullptr)
	{
	  CORE_ADDR value = extract_unsigned_integer (contents.data () + off
						      + word, word,
						      byte_order);
	  kiv_byte buf[8];
	  if (target_read_memory (entry_addr + word, buf, word) == 0)
	    value = extract_unsigned_integer (buf, word, byte_order);
	  *ptr = value;
	  if (ptr_addr != nullptr)
	    *ptr_addr = entry_addr;
	}
      return true;
    }
  return false;
}

kiv::unique_xmalloc_ptr<char>
kiv_mirt_read_elf_soname (const char *filename)
{
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (filename, nullptr, -1, true);
  if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object)
      || (abfd->flags & MIRT_DYNAMIC) == 0)
    return nullptr;

  CORE_ADDR idx;
  if (!kiv_mirt_scan_elf_dyntag (DT_SONAME, abfd.get (), &idx, nullptr))
    return nullptr;

  asection *dynstr = mirt_get_section_by_name (abfd.get (), ".dynstr");
  if (dynstr == nullptr || idx >= dynstr->size)
    return nullptr;

  std::vector<uint8_t> contents;
  if (!kiv_mirt_get_full_section_contents (abfd.get (), dynstr, &contents))
    return nullptr;
  const char *start = (const char *) contents.data () + idx;
  if (memchr (start, '\0', contents.size () - idx) == nullptr)
    return nullptr;
  return kiv::unique_xmalloc_ptr<char> (xstrdup (start));
}

/* The first symbol of TABLE that MATCH accepts: its value plus its
   section's address; 0 when none.  */
static CORE_ADDR
lookup_in_table (mirt *abfd, bool dynamic,
		 kiv::function_view<bool (const asymbol *)> match,
		 bool adjust)
{
  long storage = dynamic ? mirt_get_dynamic_symtab_upper_bound (abfd)
			 : mirt_get_symtab_upper_bound (abfd);
  if (storage <= 0)
    return 0;

  std::vector<asymbol *> table (storage / sizeof (asymbol *) + 1);
  long count = dynamic ? mirt_canonicalize_dynamic_symtab (abfd, table.data ())
		       : mirt_canonicalize_symtab (abfd, table.data ());
  for (long i = 0; i < count; i++)
    {
      asymbol *sym = table[i];
      if (sym->name != nullptr && match (sym))
	{
	  CORE_ADDR value = sym->value;
	  kivarch *arch = current_inferior ()->arch ();
	  if (adjust && arch != nullptr
	      && mirt_get_flavour (abfd) == mirt_target_elf_flavour
	      && kivarch_elf_make_msymbol_special_p (arch))
	    {
	      minimal_symbol msym;
	      memset (&msym, 0, sizeof (msym));
	      msym.set_unrelocated_address (unrelocated_addr (value));
	      kivarch_elf_make_msymbol_special (arch, sym, &msym);
	      value = (CORE_ADDR) msym.unrelocated_address ();
	    }
	  return value + sym->section->vma;
	}
    }
  return 0;
}

CORE_ADDR
kiv_mirt_lookup_symbol_from_symtab
  (mirt *abfd, kiv::function_view<bool (const asymbol *)> match)
{
  return lookup_in_table (abfd, false, match, true);
}

CORE_ADDR
kiv_mirt_lookup_symbol (mirt *abfd,
			kiv::function_view<bool (const asymbol *)> match)
{
  CORE_ADDR result = kiv_mirt_lookup_symbol_from_symtab (abfd, match);
  if (result == 0)
    result = lookup_in_table (abfd, true, match, false);
  return result;
}
