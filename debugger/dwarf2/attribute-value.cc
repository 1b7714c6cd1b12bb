/* Attribute values: decoding a value by its form, and completing the
   values that need the unit's base attributes.  Every read is bounded by
   the end of the unit.  */

#include <cstring>

#include "debugger/dwarf2/die.h"
#include "debugger/dwarf2/leb.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/objfiles.h"
#include "kivsupport/errors.h"

const char *
read_indirect_string_at_offset (dwarf2_per_objfile *per_objfile,
				uint64_t str_offset)
{
  return per_objfile->per_mirt->str.read_string (per_objfile->objfile,
						 str_offset, "DW_FORM_strp");
}

/* The string of .debug_line_str at STR_OFFSET.  */

static const char *
read_line_string_at_offset (dwarf2_per_objfile *per_objfile,
			    uint64_t str_offset)
{
  return per_objfile->per_mirt->line_str.read_string (per_objfile->objfile,
						      str_offset,
						      "DW_FORM_line_strp");
}

const char *
read_str_index (struct dwarf2_cu *cu,
		struct dwarf2_section_info *str_section,
		struct dwarf2_section_info *str_offsets_section,
		uint64_t str_offsets_base, uint64_t str_index,
		unsigned offset_size)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct objfile *objfile = per_objfile->objfile;
  const char *objf_name = objfile_name (objfile);
  mirt *abfd = objfile->obfd.get ();
  const kiv_byte *info_ptr;
  uint64_t str_offset;
  static const char form_name[] = "DW_FORM_GNU_str_index or DW_FORM_strx";

  str_section->read (objfile);
  str_offsets_section->read (objfile);
  if (str_section->buffer == nullptr)
    error ("%s used without %s section"
	   " in CU at offset %s [in module %s]",
	   form_name, str_section->get_name (),
	   sect_offset_str (cu->header.sect_off), objf_name);
  if (str_offsets_section->buffer == nullptr)
    error ("%s used without %s section"
	   " in CU at offset %s [in module %s]",
	   form_name, str_offsets_section->get_name (),
	   sect_offset_str (cu->header.sect_off), objf_name);

  /* The entry must lie in the string-offsets section.  */
  uint64_t entry = str_offsets_base + str_index * offset_size;
  if (str_index > str_offsets_section->size / offset_size
      || entry < str_offsets_base
      || entry + offset_size > str_offsets_section->size)
    error ("Offset from %s pointing outside of %s section in CU at offset %s"
	   " [in module %s]",
	   form_name, str_offsets_section->get_name (),
	   sect_offset_str (cu->header.sect_off), objf_name);

  info_ptr = str_offsets_section->buffer + entry;
  if (offset_size == 4)
    str_offset = read_4_bytes (abfd, info_ptr);
  else
    str_offset = read_8_bytes (abfd, info_ptr);
  if (str_offset >= str_section->size)
    error ("Offset from %s pointing outside of"
	   " %s section in CU at offset %s [in module %s]",
	   form_name, str_section->get_name (),
	   sect_offset_str (cu->header.sect_off), objf_name);

  /* The string must end inside the section too.  */
  if (memchr (str_section->buffer + str_offset, '\0',
	      str_section->size - str_offset) == nullptr)
    error ("Offset from %s pointing outside of"
	   " %s section in CU at offset %s [in module %s]",
	   form_name, str_section->get_name (),
	   sect_offset_str (cu->header.sect_off), objf_name);

  return (const char *) (str_section->buffer + str_offset);
}

unrelocated_addr
read_addr_index_1 (dwarf2_per_objfile *per_objfile, unsigned int addr_index,
		   std::optional<uint64_t> addr_base, int addr_size)
{
  struct objfile *objfile = per_objfile->objfile;
  mirt *abfd = objfile->obfd.get ();
  const kiv_byte *info_ptr;
  uint64_t addr_base_or_zero = addr_base.has_value () ? *addr_base : 0;

  per_objfile->per_mirt->addr.read (objfile);
  if (per_objfile->per_mirt->addr.buffer == nullptr)
    error ("DW_FORM_addr_index used without .debug_addr section"
	   " [in module %s]",
	   objfile_name (objfile));

  uint64_t entry = addr_base_or_zero + (uint64_t) addr_index * addr_size;
  if (entry < addr_base_or_zero
      || entry + addr_size > per_objfile->per_mirt->addr.size)
    error ("DW_FORM_addr_index pointing outside of "
	   ".debug_addr section [in module %s]",
	   objfile_name (objfile));
  info_ptr = per_objfile->per_mirt->addr.buffer + entry;
  if (addr_size == 4)
    return (unrelocated_addr) read_4_bytes (abfd, info_ptr);
  else
    return (unrelocated_addr) read_8_bytes (abfd, info_ptr);
}

/* The value of a DW_FORM_loclistx or DW_FORM_rnglistx index: base plus
   the offset read at the index.  */

static uint64_t
read_list_index (dwarf2_cu *cu, struct dwarf2_section_info *section,
		 uint64_t base, uint64_t index, const char *form,
		 const char *section_name, const char *base_name)
{
  struct objfile *objfile = cu->per_objfile->objfile;
  mirt *abfd = objfile->obfd.get ();
  uint64_t header_size = cu->header.initial_length_size == 4 ? 12 : 20;

  section->read (objfile);
  if (section->buffer == nullptr)
    error ("%s used without %s section [in module %s]",
	   form, section_name, objfile_name (objfile));
  if (base < header_size)
    error ("%s is smaller than header size [in module %s]",
	   base_name, objfile_name (objfile));
  if (base > section->size)
    error ("Reading %s index beyond end of%s section [in module %s]",
	   form, section_name, objfile_name (objfile));

  /* The table's header ends at BASE; its last field is the offset
     count.  */
  const kiv_byte *count_ptr = section->buffer + base - 4;
  unsigned int offset_entry_count = read_4_bytes (abfd, count_ptr);
  if (index >= offset_entry_count)
    error ("%s pointing outside of %s offset array [in module %s]",
	   form, section_name, objfile_name (objfile));

  unsigned int offset_size = cu->header.offset_size;
  uint64_t entry = base + index * offset_size;
  if (entry + offset_size > section->size)
    error ("Reading %s index beyond end of%s section [in module %s]",
	   form, section_name, objfile_name (objfile));

  const kiv_byte *info_ptr = section->buffer + entry;
  if (offset_size == 4)
    return base + read_4_bytes (abfd, info_ptr);
  else
    return base + read_8_bytes (abfd, info_ptr);
}

void
read_attribute_reprocess (const struct die_reader_specs *reader,
			  struct attribute *attr, dwarf_tag tag)
{
  struct dwarf2_cu *cu = reader->cu;
  dwarf2_per_mirt *per_mirt = cu->per_objfile->per_mirt;

  switch (attr->form)
    {
    case DW_FORM_addrx:
    case DW_FORM_GNU_addr_index:
      attr->set_address (read_addr_index_1 (cu->per_objfile,
					    attr->as_unsigned_reprocess (),
					    cu->addr_base,
					    cu->header.addr_size));
      break;
    case DW_FORM_loclistx:
      {
	dwarf2_section_info *section
	  = cu->header.version < 5 ? &per_mirt->loc : &per_mirt->loclists;
	attr->set_unsigned
	  (read_list_index (cu, section, cu->loclist_base,
			    attr->as_unsigned_reprocess (),
			    "DW_FORM_loclistx", ".debug_loclists",
			    "DW_AT_loclists_base"));
      }
      break;
    case DW_FORM_rnglistx:
      {
	if (cu->header.version < 5)
	  error (".debug_rnglists section cannot be used in DWARF %d",
		 cu->header.version);
	attr->set_unsigned
	  (read_list_index (cu, &per_mirt->rnglists, cu->rnglists_base,
			    attr->as_unsigned_reprocess (),
			    "DW_FORM_rnglistx", ".debug_rnglists",
			    "DW_AT_rnglists_base"));
      }
      break;
    case DW_FORM_strx:
    case DW_FORM_strx1:
    case DW_FORM_strx2:
    case DW_FORM_strx3:
    case DW_FORM_strx4:
    case DW_FORM_GNU_str_index:
      {
	uint64_t str_index = attr->as_unsigned_reprocess ();
	kiv_assert (!attr->canonical_string_p ());
	if (!cu->str_offsets_base.has_value ())
	  error ("%s used in Fission stub without %s"
		 " in CU at offset 0x%lx [in module %s]",
		 "DW_FORM_GNU_str_index", "DW_AT_str_offsets",
		 (long) to_underlying (cu->header.sect_off),
		 objfile_name (cu->per_objfile->objfile));
	attr->set_string_noncanonical
	  (read_str_index (cu, &per_mirt->str, &per_mirt->str_offsets,
			   *cu->str_offsets_base, str_index,
			   cu->header.offset_size));
	break;
      }
    default:
      internal_error ("%s: Unexpected DWARF form.", "read_attribute_reprocess");
    }
}

const kiv_byte *
read_attribute_value (const struct die_reader_specs *reader,
		      struct attribute *attr, unsigned form,
		      int64_t implicit_const, const kiv_byte *info_ptr,
		      bool allow_reprocess)
{
  struct dwarf2_cu *cu = reader->cu;
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  mirt *abfd = reader->amirt;
  struct comp_unit_head *cu_header = &cu->header;
  const kiv_byte *end = reader->unit_end;
  unsigned int bytes_read;
  struct dwarf_block *blk;

  attr->form = (enum dwarf_form) form;
  switch (form)
    {
    case DW_FORM_ref_addr:
      if (cu_header->version == 2)
	attr->set_unsigned ((uint64_t) cu_header->read_address (abfd, info_ptr,
								 end,
								 &bytes_read));
      else
	{
	  attr->set_unsigned (read_offset (abfd, info_ptr, end,
					   cu_header->offset_size));
	  bytes_read = cu_header->offset_size;
	}
      info_ptr += bytes_read;
      break;
    case DW_FORM_GNU_ref_alt:
      attr->set_unsigned (read_offset (abfd, info_ptr, end,
				       cu_header->offset_size));
      info_ptr += cu_header->offset_size;
      break;
    case DW_FORM_addr:
      {
	unrelocated_addr addr = cu_header->read_address (abfd, info_ptr, end,
							  &bytes_read);
	attr->set_address (addr);
	info_ptr += bytes_read;
      }
      break;
    case DW_FORM_block2:
    case DW_FORM_block4:
    case DW_FORM_block1:
    case DW_FORM_block:
    case DW_FORM_exprloc:
    case DW_FORM_data16:
      {
	blk = obstack_zalloc<dwarf_block> (&cu->comp_unit_obstack);
	uint64_t size;
	switch (form)
	  {
	  case DW_FORM_block2:
	    dwarf_check_room (abfd, info_ptr, end, 2);
	    size = read_2_bytes (abfd, info_ptr);
	    info_ptr += 2;
	    break;
	  case DW_FORM_block4:
	    dwarf_check_room (abfd, info_ptr, end, 4);
	    size = read_4_bytes (abfd, info_ptr);
	    info_ptr += 4;
	    break;
	  case DW_FORM_block1:
	    dwarf_check_room (abfd, info_ptr, end, 1);
	    size = read_1_byte (abfd, info_ptr);
	    info_ptr += 1;
	    break;
	  case DW_FORM_data16:
	    size = 16;
	    break;
	  default:
	    size = read_unsigned_leb128 (abfd, info_ptr, end, &bytes_read);
	    info_ptr += bytes_read;
	    break;
	  }
	dwarf_check_room (abfd, info_ptr, end, size);
	blk->size = size;
	blk->data = info_ptr;
	info_ptr += blk->size;
	attr->set_block (blk);
      }
      break;
    case DW_FORM_data2:
      dwarf_check_room (abfd, info_ptr, end, 2);
      attr->set_unsigned (read_2_bytes (abfd, info_ptr));
      info_ptr += 2;
      break;
    case DW_FORM_data4:
      dwarf_check_room (abfd, info_ptr, end, 4);
      attr->set_unsigned (read_4_bytes (abfd, info_ptr));
      info_ptr += 4;
      break;
    case DW_FORM_data8:
      dwarf_check_room (abfd, info_ptr, end, 8);
      attr->set_unsigned (read_8_bytes (abfd, info_ptr));
      info_ptr += 8;
      break;
    case DW_FORM_sec_offset:
      attr->set_unsigned (read_offset (abfd, info_ptr, end,
				       cu_header->offset_size));
      info_ptr += cu_header->offset_size;
      break;
    case DW_FORM_loclistx:
      {
	attr->set_unsigned_reprocess (read_unsigned_leb128 (abfd, info_ptr,
							    end,
							    &bytes_read));
	info_ptr += bytes_read;
	if (allow_reprocess)
	  read_attribute_reprocess (reader, attr);
      }
      break;
    case DW_FORM_string:
      {
	const kiv_byte *nul = (const kiv_byte *) memchr (info_ptr, '\0',
							 end > info_ptr
							 ? end - info_ptr
							 : 0);
	if (nul == nullptr)
	  error ("Dwarf Error: DW_FORM_string runs past the end of its unit"
		 " [in module %s]", abfd->filename);
	attr->set_string_noncanonical (*info_ptr == '\0'
				       ? nullptr : (const char *) info_ptr);
	info_ptr = nul + 1;
      }
      break;
    case DW_FORM_strp:
    case DW_FORM_line_strp:
      {
	uint64_t str_offset = read_offset (abfd, info_ptr, end,
					   cu_header->offset_size);
	const char *str;
	if (form == DW_FORM_strp)
	  str = read_indirect_string_at_offset (per_objfile, str_offset);
	else
	  str = read_line_string_at_offset (per_objfile, str_offset);
	attr->set_string_noncanonical (str);
	info_ptr += cu_header->offset_size;
      }
      break;
    case DW_FORM_data1:
    case DW_FORM_flag:
      dwarf_check_room (abfd, info_ptr, end, 1);
      attr->set_unsigned (read_1_byte (abfd, info_ptr));
      info_ptr += 1;
      break;
    case DW_FORM_flag_present:
      attr->set_unsigned (1);
      break;
    case DW_FORM_sdata:
      attr->set_signed (read_signed_leb128 (abfd, info_ptr, end,
					    &bytes_read));
      info_ptr += bytes_read;
      break;
    case DW_FORM_rnglistx:
      {
	attr->set_unsigned_reprocess (read_unsigned_leb128 (abfd, info_ptr,
							    end,
							    &bytes_read));
	info_ptr += bytes_read;
	if (allow_reprocess)
	  read_attribute_reprocess (reader, attr);
      }
      break;
    case DW_FORM_udata:
      attr->set_unsigned (read_unsigned_leb128 (abfd, info_ptr, end,
						&bytes_read));
      info_ptr += bytes_read;
      break;
    case DW_FORM_ref1:
      dwarf_check_room (abfd, info_ptr, end, 1);
      attr->set_unsigned ((to_underlying (cu_header->sect_off)
			   + read_1_byte (abfd, info_ptr)));
      info_ptr += 1;
      break;
    case DW_FORM_ref2:
      dwarf_check_room (abfd, info_ptr, end, 2);
      attr->set_unsigned ((to_underlying (cu_header->sect_off)
			   + read_2_bytes (abfd, info_ptr)));
      info_ptr += 2;
      break;
    case DW_FORM_ref4:
      dwarf_check_room (abfd, info_ptr, end, 4);
      attr->set_unsigned ((to_underlying (cu_header->sect_off)
			   + read_4_bytes (abfd, info_ptr)));
      info_ptr += 4;
      break;
    case DW_FORM_ref8:
      dwarf_check_room (abfd, info_ptr, end, 8);
      attr->set_unsigned ((to_underlying (cu_header->sect_off)
			   + read_8_bytes (abfd, info_ptr)));
      info_ptr += 8;
      break;
    case DW_FORM_ref_sig8:
      dwarf_check_room (abfd, info_ptr, end, 8);
      attr->set_signature (read_8_bytes (abfd, info_ptr));
      info_ptr += 8;
      break;
    case DW_FORM_ref_udata:
      attr->set_unsigned ((to_underlying (cu_header->sect_off)
			   + read_unsigned_leb128 (abfd, info_ptr, end,
						   &bytes_read)));
      info_ptr += bytes_read;
      break;
    case DW_FORM_indirect:
      {
	form = read_unsigned_leb128 (abfd, info_ptr, end, &bytes_read);
	info_ptr += bytes_read;
	if (form == DW_FORM_implicit_const)
	  {
	    implicit_const = read_signed_leb128 (abfd, info_ptr, end,
						 &bytes_read);
	    info_ptr += bytes_read;
	  }
	/* An indirect form naming itself would never end.  */
	if (form == DW_FORM_indirect)
	  error ("Dwarf Error: DW_FORM_indirect names DW_FORM_indirect"
		 " [in module %s]", abfd->filename);
	info_ptr = read_attribute_value (reader, attr, form, implicit_const,
					 info_ptr, allow_reprocess);
      }
      break;
    case DW_FORM_implicit_const:
      attr->set_signed (implicit_const);
      break;
    case DW_FORM_addrx:
    case DW_FORM_GNU_addr_index:
      attr->set_unsigned_reprocess (read_unsigned_leb128 (abfd, info_ptr, end,
							  &bytes_read));
      info_ptr += bytes_read;
      if (allow_reprocess)
	read_attribute_reprocess (reader, attr);
      break;
    case DW_FORM_strx:
    case DW_FORM_strx1:
    case DW_FORM_strx2:
    case DW_FORM_strx3:
    case DW_FORM_strx4:
    case DW_FORM_GNU_str_index:
      {
	uint64_t str_index;
	/* The fixed-size index forms take 1 to 4 bytes; the others are
	   LEB128.  */
	int fixed_size = (form == DW_FORM_strx1 ? 1
			  : form == DW_FORM_strx2 ? 2
			  : form == DW_FORM_strx3 ? 3
			  : form == DW_FORM_strx4 ? 4 : 0);
	if (fixed_size != 0)
	  {
	    dwarf_check_room (abfd, info_ptr, end, fixed_size);
	    switch (fixed_size)
	      {
	      case 1: str_index = read_1_byte (abfd, info_ptr); break;
	      case 2: str_index = read_2_bytes (abfd, info_ptr); break;
	      case 3: str_index = read_3_bytes (abfd, info_ptr); break;
	      default: str_index = read_4_bytes (abfd, info_ptr); break;
	      }
	    info_ptr += fixed_size;
	  }
	else
	  {
	    str_index = read_unsigned_leb128 (abfd, info_ptr, end,
					      &bytes_read);
	    info_ptr += bytes_read;
	  }
	attr->set_unsigned_reprocess (str_index);
	if (allow_reprocess)
	  read_attribute_reprocess (reader, attr);
      }
      break;
    default:
      error ("Dwarf Error: Cannot handle %s in DWARF reader [in module %s]",
	     dwarf_form_name (form),
	     abfd->filename);
    }

  /* A 32-bit size of all ones means the producer did not know it.  */
  if (attr->name == DW_AT_byte_size
      && form == DW_FORM_data4
      && attr->as_unsigned () >= 0xffffffff)
    {
      complaint
	("Suspicious DW_AT_byte_size value treated as zero instead of %s",
	 hex_string (attr->as_unsigned ()));
      attr->set_unsigned (0);
    }

  return info_ptr;
}
