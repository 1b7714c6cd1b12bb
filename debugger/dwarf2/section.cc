/* DWARF sections.  */

#include "debugger/dwarf2/section.h"

#include <cstring>

#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "kivsupport/errors.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/print-utils.h"
#include "libtorv/dwarf-names.h"
#include "mirt/file-io.h"

const struct dwarf2_debug_sections dwarf2_elf_names =
{
  { ".debug_info", ".zdebug_info" },
  { ".debug_abbrev", ".zdebug_abbrev" },
  { ".debug_line", ".zdebug_line" },
  { ".debug_loc", ".zdebug_loc" },
  { ".debug_loclists", ".zdebug_loclists" },
  { ".debug_macinfo", ".zdebug_macinfo" },
  { ".debug_macro", ".zdebug_macro" },
  { ".debug_str", ".zdebug_str" },
  { ".debug_str_offsets", ".zdebug_str_offsets" },
  { ".debug_line_str", ".zdebug_line_str" },
  { ".debug_ranges", ".zdebug_ranges" },
  { ".debug_rnglists", ".zdebug_rnglists" },
  { ".debug_types", ".zdebug_types" },
  { ".debug_addr", ".zdebug_addr" },
  { ".debug_frame", ".zdebug_frame" },
  { ".eh_frame", nullptr },
  { ".kiv_index", ".zkiv_index" },
  { ".debug_names", ".zdebug_names" },
  { ".debug_aranges", ".zdebug_aranges" },
  23
};

bool
dwarf2_section_names::matches (const char *name) const
{
  if (this->normal != nullptr && strcmp (name, this->normal) == 0)
    return true;
  if (this->compressed != nullptr && strcmp (name, this->compressed) == 0)
    return true;
  return false;
}

/* The record that holds the object-file section of SECTION.  */

static const struct dwarf2_section_info *
get_base_section (const struct dwarf2_section_info *section)
{
  if (section->is_virtual)
    {
      section = section->s.containing_section;
      kiv_assert (!section->is_virtual);
    }
  return section;
}

bool
dwarf2_section_info::empty () const
{
  if (is_virtual)
    return size == 0;
  return s.section == nullptr || size == 0;
}

asection *
dwarf2_section_info::get_mirt_section () const
{
  const struct dwarf2_section_info *section = get_base_section (this);
  return section->s.section;
}

const char *
dwarf2_section_info::get_name () const
{
  asection *sectp = get_mirt_section ();

  kiv_assert (sectp != NULL);
  return sectp->name;
}

mirt *
dwarf2_section_info::get_mirt_owner () const
{
  const struct dwarf2_section_info *section = get_base_section (this);

  kiv_assert (section->s.section != nullptr);
  kiv_assert (section->s.section->owner != nullptr);
  return section->s.section->owner;
}

const char *
dwarf2_section_info::get_file_name () const
{
  return get_mirt_owner ()->filename;
}

struct dwarf2_section_info *
dwarf2_section_info::get_containing_section () const
{
  kiv_assert (is_virtual);
  return s.containing_section;
}

int
dwarf2_section_info::get_id () const
{
  asection *sectp = get_mirt_section ();

  if (sectp == nullptr)
    return 0;
  return sectp->id;
}

int
dwarf2_section_info::get_flags () const
{
  asection *sectp = get_mirt_section ();

  kiv_assert (sectp != NULL);
  return sectp->flags;
}

void
dwarf2_section_info::overflow_complaint () const
{
  complaint ("debug info runs off end of %s section [in module %s]",
	     get_name (), get_file_name ());
}

void
dwarf2_section_info::read (struct objfile *objfile)
{
  asection *sectp;
  mirt *abfd;
  kiv_byte *buf, *retbuf;

  if (readin)
    return;
  buffer = nullptr;
  readin = true;

  if (is_virtual)
    {
      struct dwarf2_section_info *containing_section
	= get_containing_section ();

      kiv_assert (!containing_section->is_virtual);

      if (size == 0)
	return;

      /* A slice of a section that needs relocating would need its
	 relocations too.  */
      if ((containing_section->get_flags () & SEC_RELOC) != 0)
	error ("Dwarf Error: DWP format V2 with relocations is not"
	       " supported in section %s [in module %s]",
	       get_name (), get_file_name ());

      containing_section->read (objfile);
      kiv_assert (virtual_offset + size <= containing_section->size);
      kiv_assert (containing_section->buffer != NULL);
      buffer = containing_section->buffer + virtual_offset;
      return;
    }

  sectp = get_mirt_section ();
  if (sectp == nullptr || size == 0)
    return;

  /* Sections without relocations come from the handle's cache, which
     also decompresses them.  */
  if ((sectp->flags & SEC_RELOC) == 0)
    {
      mirt_size_type map_size = 0;
      buffer = kiv_mirt_map_section (sectp, &map_size);
      size = map_size;
      return;
    }

  /* A relocatable file: the relocated bytes go on the objfile's
     obstack.  */
  buf = (kiv_byte *) obstack_new_object (&objfile->objfile_obstack, size);
  buffer = buf;

  retbuf = symfile_relocate_debug_section (objfile, sectp, buf);
  if (retbuf != nullptr)
    {
      buffer = retbuf;
      return;
    }

  abfd = get_mirt_owner ();
  kiv_assert (abfd != NULL);

  if (mirt_seek (abfd, sectp->filepos, SEEK_SET) != 0
      || mirt_read (buf, size, abfd) != (int64_t) size)
    error ("Dwarf Error: Can't read DWARF data"
	   " in section %s [in module %s]",
	   sectp->name, abfd->filename);
}

const char *
dwarf2_section_info::read_string (struct objfile *objfile, uint64_t str_offset,
				  const char *form_name)
{
  read (objfile);
  if (buffer == nullptr)
    {
      if (get_mirt_section () == nullptr)
	error ("Dwarf Error: %s used without required section",
	       form_name);
      else
	error ("Dwarf Error: %s used without %s section [in module %s]",
	       form_name, get_name (), get_file_name ());
    }
  if (str_offset >= size)
    error ("%s pointing outside of %s section [in module %s]",
	   form_name, get_name (), get_file_name ());

  /* A string that runs to the end of the section without its NUL would
     be read past the buffer.  */
  if (memchr (buffer + str_offset, '\0', size - str_offset) == nullptr)
    error ("Dwarf Error: %s string at offset %s runs off the end of the"
	   " %s section [in module %s]",
	   form_name, pulongest (str_offset), get_name (), get_file_name ());

  const char *str = (const char *) (buffer + str_offset);
  if (*str == '\0')
    return nullptr;
  return str;
}

/* The name from NAME, or the "unknown" form of KIND and VALUE.  */

static const char *
name_or_unknown (const char *name, const char *kind, unsigned int value)
{
  if (name != nullptr)
    return name;

  char *cell = get_print_cell ();
  xsnprintf (cell, PRINT_CELL_SIZE, "DW_%s_<unknown: %u>", kind, value);
  return cell;
}

const char *
dwarf_tag_name (unsigned tag)
{
  return name_or_unknown (get_DW_TAG_name (tag), "TAG", tag);
}

const char *
dwarf_attr_name (unsigned attr)
{
  if (attr == 0x2000)
    return "DW_AT_HP_block_index";

  return name_or_unknown (get_DW_AT_name (attr), "AT", attr);
}

const char *
dwarf_form_name (unsigned form)
{
  return name_or_unknown (get_DW_FORM_name (form), "FORM", form);
}

const char *
dwarf_bool_name (unsigned mybool)
{
  if (mybool)
    return "TRUE";

  return "FALSE";
}

const char *
dwarf_type_encoding_name (unsigned enc)
{
  return name_or_unknown (get_DW_ATE_name (enc), "ATE", enc);
}

const char *
dwarf_unit_type_name (int unit_type)
{
  return name_or_unknown (get_DW_UT_name (unit_type), "UT", unit_type);
}
