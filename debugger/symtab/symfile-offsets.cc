/* Where an object file's sections end up: named section addresses,
   per-section offsets, placement of relocatable files, and segments.  */

#include <algorithm>
#include <cstring>

#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "mirt/mirt.h"

/* Whether SECTION takes space in the program.  */

static bool
section_allocated_or_loaded (asection *section)
{
  return (section->flags & (SEC_ALLOC | SEC_LOAD)) != 0;
}

section_addr_info
build_section_addr_info_from_mirt (mirt *abfd)
{
  section_addr_info sap;

  for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
    if (section_allocated_or_loaded (sec))
      sap.emplace_back (sec->vma, sec->name,
			kiv_mirt_section_index (abfd, sec));

  return sap;
}

section_addr_info
build_section_addr_info_from_objfile (const struct objfile *objfile)
{
  section_addr_info sap;
  mirt *abfd = objfile->obfd.get ();

  sap = build_section_addr_info_from_mirt (abfd);
  for (other_sections &entry : sap)
    {
      int sectindex = entry.sectindex;
      entry.addr += objfile->section_offsets[sectindex];
    }
  return sap;
}

void
relative_addr_info_to_section_offsets
  (std::vector<CORE_ADDR> &section_offsets, const section_addr_info &addrs)
{
  std::fill (section_offsets.begin (), section_offsets.end (), 0);

  /* Each entry placed in the file gives its section's offset.  */
  for (const other_sections &osp : addrs)
    {
      if (osp.sectindex == -1)
	continue;

      section_offsets[osp.sectindex] = osp.addr;
    }
}

const char *
addr_section_name (const char *s)
{
  if (strcmp (s, ".dynbss") == 0)
    return ".bss";
  if (strcmp (s, ".sdynbss") == 0)
    return ".sbss";

  return s;
}

std::vector<const struct other_sections *>
addrs_section_sort (const section_addr_info &addrs)
{
  std::vector<const struct other_sections *> array (addrs.size ());
  for (size_t i = 0; i < addrs.size (); i++)
    array[i] = &addrs[i];

  std::sort (array.begin (), array.end (),
	     [] (const other_sections *a, const other_sections *b)
	     {
	       int retval = strcmp (addr_section_name (a->name.c_str ()),
				    addr_section_name (b->name.c_str ()));
	       if (retval != 0)
		 return retval < 0;

	       return a->sectindex < b->sectindex;
	     });

  return array;
}

void
addr_info_make_relative (section_addr_info *addrs, mirt *abfd)
{
  asection *lower_sect;
  CORE_ADDR lower_offset;
  int i;

  /* The lowest loadable section: where the file's own addresses
     start.  */
  lower_sect = nullptr;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    if (section_allocated_or_loaded (sect))
      {
	if (lower_sect == nullptr
	    || sect->vma < lower_sect->vma
	    || (sect->vma == lower_sect->vma
		&& sect->size >= lower_sect->size))
	  lower_sect = sect;
      }

  if (lower_sect == nullptr)
    {
      warning ("no loadable sections found in added symbol-file %s",
	       abfd->filename);
      lower_offset = 0;
    }
  else
    lower_offset = lower_sect->vma;

  /* Match the given names with the file's sections, each used once.  */
  std::vector<const struct other_sections *> addrs_sorted
    = addrs_section_sort (*addrs);

  section_addr_info file_addrs = build_section_addr_info_from_mirt (abfd);
  std::vector<const struct other_sections *> file_addrs_sorted
    = addrs_section_sort (file_addrs);

  std::vector<const struct other_sections *>
    addrs_to_file_addrs (addrs->size (), nullptr);

  std::vector<const struct other_sections *>::iterator file_sorted_iter
    = file_addrs_sorted.begin ();
  for (const other_sections *sect : addrs_sorted)
    {
      const char *sect_name = addr_section_name (sect->name.c_str ());

      while (file_sorted_iter != file_addrs_sorted.end ()
	     && strcmp (addr_section_name ((*file_sorted_iter)->name.c_str ()),
			sect_name) < 0)
	file_sorted_iter++;

      if (file_sorted_iter != file_addrs_sorted.end ()
	  && strcmp (addr_section_name ((*file_sorted_iter)->name.c_str ()),
		     sect_name) == 0)
	{
	  int index_in_addrs;

	  index_in_addrs = sect - addrs->data ();
	  kiv_assert (addrs_to_file_addrs[index_in_addrs] == NULL);
	  addrs_to_file_addrs[index_in_addrs] = *file_sorted_iter;

	  file_sorted_iter++;
	}
    }

  /* Addresses become offsets; a section given no address follows the
     one before it.  */
  for (i = 0; i < (int) addrs->size (); i++)
    {
      const struct other_sections *sect = addrs_to_file_addrs[i];

      if (sect != nullptr)
	{
	  (*addrs)[i].sectindex = sect->sectindex;
	  if ((*addrs)[i].addr != 0)
	    {
	      (*addrs)[i].addr -= sect->addr;
	      lower_offset = (*addrs)[i].addr;
	    }
	  else
	    (*addrs)[i].addr = lower_offset;
	}
      else
	{
	  const std::string &sect_name = (*addrs)[i].name;

	  /* Sections of prelinked files, and the bss that a matched
	     dynamic bss stands for, need no warning.  */
	  if (!(sect_name == ".gnu.liblist"
		|| sect_name == ".gnu.conflict"
		|| (sect_name == ".bss"
		    && i > 0
		    && (*addrs)[i - 1].name == ".dynbss"
		    && addrs_to_file_addrs[i - 1] != nullptr)
		|| (sect_name == ".sbss"
		    && i > 0
		    && (*addrs)[i - 1].name == ".sdynbss"
		    && addrs_to_file_addrs[i - 1] != nullptr)))
	    warning ("section %s not found in %s", sect_name.c_str (),
		     abfd->filename);

	  (*addrs)[i].addr = 0;
	  (*addrs)[i].sectindex = -1;
	}
    }
}

/* Record the indices of the usual sections of OBJFILE.  */

static void
init_objfile_sect_indices (struct objfile *objfile)
{
  asection *sect;
  int i;

  sect = mirt_get_section_by_name (objfile->obfd.get (), ".text");
  if (sect != nullptr)
    objfile->sect_index_text = sect->index;

  sect = mirt_get_section_by_name (objfile->obfd.get (), ".data");
  if (sect != nullptr)
    objfile->sect_index_data = sect->index;

  sect = mirt_get_section_by_name (objfile->obfd.get (), ".bss");
  if (sect != nullptr)
    objfile->sect_index_bss = sect->index;

  sect = mirt_get_section_by_name (objfile->obfd.get (), ".rodata");
  if (sect != nullptr)
    objfile->sect_index_rodata = sect->index;

  /* Files without the usual names: the segments tell text from data.  */
  symfile_segment_data_up data
    = get_symfile_segment_data (objfile->obfd.get ());
  if (data != nullptr)
    {
      size_t nsegments = data->segments.size ();
      if (nsegments == 1 || nsegments == 2)
	{
	  i = 0;
	  for (sect = objfile->obfd->sections; sect != nullptr;
	       sect = sect->next, i++)
	    {
	      int which = data->segment_info[i];

	      if (which == 1)
		{
		  if (objfile->sect_index_text == -1)
		    objfile->sect_index_text = sect->index;
		  if (objfile->sect_index_rodata == -1)
		    objfile->sect_index_rodata = sect->index;
		}
	      else if (which == 2)
		{
		  if (objfile->sect_index_data == -1)
		    objfile->sect_index_data = sect->index;
		  if (objfile->sect_index_bss == -1)
		    objfile->sect_index_bss = sect->index;
		}
	    }
	}
    }

  /* With nothing relocated, any index will do where none was found.  */
  for (i = 0; i < (int) objfile->section_offsets.size (); i++)
    if (objfile->section_offsets[i] != 0)
      break;
  if (i == (int) objfile->section_offsets.size ())
    {
      if (objfile->sect_index_text == -1)
	objfile->sect_index_text = 0;
      if (objfile->sect_index_data == -1)
	objfile->sect_index_data = 0;
      if (objfile->sect_index_bss == -1)
	objfile->sect_index_bss = 0;
      if (objfile->sect_index_rodata == -1)
	objfile->sect_index_rodata = 0;
    }
}

/* Place the allocated sections of a relocatable file with all sections
   at 0 one after another, each at its alignment.  */

static void
place_section (mirt *abfd, asection *sect, std::vector<CORE_ADDR> &offsets,
	       CORE_ADDR &lowest)
{
  CORE_ADDR start_addr;
  bool done;
  ULONGEST align = ((ULONGEST) 1) << sect->alignment_power;

  /* Only placeless allocated sections; an offset given by the user
     stays.  */
  if ((sect->flags & SEC_ALLOC) == 0)
    return;

  if (offsets[sect->index] != 0)
    return;

  start_addr = (lowest + align - 1) & -align;

  do
    {
      done = true;

      for (asection *cur_sec = abfd->sections; cur_sec != nullptr;
	   cur_sec = cur_sec->next)
	{
	  int indx = cur_sec->index;

	  if (cur_sec == sect)
	    continue;
	  if ((cur_sec->flags & SEC_ALLOC) == 0)
	    continue;
	  if (offsets[indx] == 0)
	    continue;

	  /* An overlap moves the section past the other one.  */
	  if (start_addr + sect->size > offsets[indx]
	      && start_addr < offsets[indx] + cur_sec->size)
	    {
	      start_addr = offsets[indx] + cur_sec->size;
	      start_addr = (start_addr + align - 1) & -align;
	      done = false;
	      break;
	    }
	}
    }
  while (!done);

  offsets[sect->index] = start_addr;
  lowest = start_addr + sect->size;
}

void
default_symfile_offsets (struct objfile *objfile,
			 const section_addr_info &addrs)
{
  objfile->section_offsets.resize
    (kiv_mirt_count_sections (objfile->obfd.get ()));
  relative_addr_info_to_section_offsets (objfile->section_offsets, addrs);

  /* A relocatable file with every section at 0 gets its sections
     placed, so that they do not overlap.  */
  mirt *abfd = objfile->obfd.get ();
  if ((abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) == 0)
    {
      asection *cur_sec;

      for (cur_sec = abfd->sections; cur_sec != nullptr;
	   cur_sec = cur_sec->next)
	if ((cur_sec->flags & SEC_ALLOC) != 0 && cur_sec->vma != 0)
	  break;

      if (cur_sec == nullptr)
	{
	  std::vector<CORE_ADDR> &offsets = objfile->section_offsets;

	  CORE_ADDR lowest = 0;
	  for (asection *sect = abfd->sections; sect != nullptr;
	       sect = sect->next)
	    place_section (abfd, sect, objfile->section_offsets, lowest);

	  /* The sections' own addresses carry the placement, so that
	     debug sections relocate with them; the offsets go back to
	     0.  */
	  for (cur_sec = abfd->sections; cur_sec != nullptr;
	       cur_sec = cur_sec->next)
	    {
	      if ((cur_sec->flags & SEC_ALLOC) == 0)
		continue;

	      cur_sec->vma = offsets[cur_sec->index];
	      cur_sec->user_set_vma = 1;
	      cur_sec->lma = offsets[cur_sec->index];
	      offsets[cur_sec->index] = 0;
	    }
	}
    }

  init_objfile_sect_indices (objfile);
}

symfile_segment_data_up
default_symfile_segments (mirt *abfd)
{
  int num_sections, i;
  asection *sect;
  CORE_ADDR low, high;

  /* A relocatable file's sections are placed one by one.  */
  if ((abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) == 0)
    return nullptr;

  /* The allocated sections make one segment.  */
  for (sect = abfd->sections; sect != nullptr; sect = sect->next)
    if ((sect->flags & SEC_ALLOC) != 0)
      break;
  if (sect == nullptr)
    return nullptr;

  low = sect->vma;
  high = low + sect->size;

  num_sections = kiv_mirt_count_sections (abfd);
  symfile_segment_data_up data (new symfile_segment_data);

  for (i = 0, sect = abfd->sections; sect != nullptr; i++, sect = sect->next)
    {
      CORE_ADDR vma;

      if ((sect->flags & SEC_ALLOC) == 0)
	continue;

      vma = sect->vma;
      if (vma < low)
	low = vma;
      if (vma + sect->size > high)
	high = vma + sect->size;
    }

  data->segments.emplace_back (low, high - low);
  data->segment_info.assign (num_sections, 0);

  for (i = 0, sect = abfd->sections; sect != nullptr; i++, sect = sect->next)
    if ((sect->flags & SEC_ALLOC) != 0)
      data->segment_info[i] = 1;

  return data;
}

symfile_segment_data_up
get_symfile_segment_data (mirt *abfd)
{
  const struct sym_fns *sf = find_sym_fns (abfd);
  if (sf == nullptr || sf->sym_segments == nullptr)
    return nullptr;

  return sf->sym_segments (abfd);
}

int
symfile_map_offsets_to_segments (mirt *abfd,
				 const struct symfile_segment_data *data,
				 std::vector<CORE_ADDR> &offsets,
				 int num_segment_bases,
				 const CORE_ADDR *segment_bases)
{
  int i;
  asection *sect;

  kiv_assert (num_segment_bases > 0);
  kiv_assert (data != nullptr);
  kiv_assert (data->segments.size () > 0);

  for (i = 0, sect = abfd->sections; sect != nullptr; i++, sect = sect->next)
    {
      int which = data->segment_info[i];

      kiv_assert (0 <= which && which <= (int) data->segments.size ());

      /* Not a loadable section: its offset stays.  */
      if (which == 0)
	continue;

      /* Fewer bases than segments: the last base serves the rest.  */
      if (which > num_segment_bases)
	which = num_segment_bases;

      offsets[i] = segment_bases[which - 1] - data->segments[which - 1].base;
    }

  return 1;
}
