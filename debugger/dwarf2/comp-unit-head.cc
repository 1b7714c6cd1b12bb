/* Unit headers.  */

#include "debugger/dwarf2/comp-unit-head.h"

#include "debugger/dwarf2/section.h"
#include "kivsupport/errors.h"
#include "mirt/queries.h"

const kiv_byte *
read_comp_unit_head (struct comp_unit_head *cu_header,
		     const kiv_byte *info_ptr,
		     struct dwarf2_section_info *section,
		     rcuh_kind section_kind)
{
  int signed_addr;
  unsigned int bytes_read;
  const char *filename = section->get_file_name ();
  mirt *abfd = section->get_mirt_owner ();
  const kiv_byte *end = section->buffer + section->size;

  uint64_t length = read_initial_length (abfd, info_ptr, end, &bytes_read);
  /* The length is kept in 32 bits: a longer unit cannot be in a section
     this reader maps anyway.  */
  if (length > 0xffffffffu - 12)
    error ("Dwarf Error: bad length (0x%s) in compilation unit header "
	   "(offset %s + 0) [in module %s]",
	   phex_nz (length, 8),
	   hex_string ((LONGEST) (info_ptr - section->buffer)), filename);
  cu_header->m_length = length;
  cu_header->initial_length_size = bytes_read;
  cu_header->offset_size = (bytes_read == 4) ? 4 : 8;
  info_ptr += bytes_read;

  dwarf_check_room (abfd, info_ptr, end, 2);
  unsigned version = read_2_bytes (abfd, info_ptr);
  if (version < 2 || version > 5)
    error ("Dwarf Error: wrong version in compilation unit header "
	   "(is %d, should be 2, 3, 4 or 5) [in module %s]",
	   version, filename);
  cu_header->version = version;
  info_ptr += 2;

  if (cu_header->version < 5)
    switch (section_kind)
      {
      case rcuh_kind::COMPILE:
	cu_header->unit_type = DW_UT_compile;
	break;
      case rcuh_kind::TYPE:
	cu_header->unit_type = DW_UT_type;
	break;
      default:
	internal_error ("read_comp_unit_head: invalid section_kind");
      }
  else
    {
      dwarf_check_room (abfd, info_ptr, end, 2);
      cu_header->unit_type = static_cast<enum dwarf_unit_type>
	(read_1_byte (abfd, info_ptr));
      info_ptr += 1;
      switch (cu_header->unit_type)
	{
	case DW_UT_compile:
	case DW_UT_partial:
	case DW_UT_skeleton:
	case DW_UT_split_compile:
	  if (section_kind != rcuh_kind::COMPILE)
	    error ("Dwarf Error: wrong unit_type in compilation unit header "
		   "(is %s, should be %s) [in module %s]",
		   dwarf_unit_type_name (cu_header->unit_type),
		   dwarf_unit_type_name (DW_UT_type), filename);
	  break;
	case DW_UT_type:
	case DW_UT_split_type:
	  section_kind = rcuh_kind::TYPE;
	  break;
	default:
	  error ("Dwarf Error: wrong unit_type in compilation unit header "
		 "(is %#04x, should be one of: %s, %s, %s, %s or %s) "
		 "[in module %s]", cu_header->unit_type,
		 dwarf_unit_type_name (DW_UT_compile),
		 dwarf_unit_type_name (DW_UT_skeleton),
		 dwarf_unit_type_name (DW_UT_split_compile),
		 dwarf_unit_type_name (DW_UT_type),
		 dwarf_unit_type_name (DW_UT_split_type), filename);
	}

      cu_header->addr_size = read_1_byte (abfd, info_ptr);
      info_ptr += 1;
    }

  cu_header->abbrev_sect_off
    = sect_offset (read_offset (abfd, info_ptr, end, cu_header->offset_size));
  info_ptr += cu_header->offset_size;

  if (cu_header->version < 5)
    {
      dwarf_check_room (abfd, info_ptr, end, 1);
      cu_header->addr_size = read_1_byte (abfd, info_ptr);
      info_ptr += 1;
    }

  signed_addr = mirt_get_sign_extend_vma (abfd);
  if (signed_addr < 0)
    internal_error ("read_comp_unit_head: dwarf from non elf file");
  cu_header->signed_addr_p = signed_addr;

  bool header_has_signature = section_kind == rcuh_kind::TYPE
    || cu_header->unit_type == DW_UT_skeleton
    || cu_header->unit_type == DW_UT_split_compile;

  if (header_has_signature)
    {
      dwarf_check_room (abfd, info_ptr, end, 8);
      cu_header->signature = read_8_bytes (abfd, info_ptr);
      info_ptr += 8;
    }

  if (section_kind == rcuh_kind::TYPE)
    {
      uint64_t type_offset = read_offset (abfd, info_ptr, end,
					  cu_header->offset_size);
      info_ptr += cu_header->offset_size;
      cu_header->type_cu_offset_in_tu = cu_offset (type_offset);
      if ((uint64_t) cu_header->type_cu_offset_in_tu != type_offset)
	error ("Dwarf Error: Too big type_offset in compilation unit "
	       "header (is %s) [in module %s]", plongest (type_offset),
	       filename);
    }

  return info_ptr;
}

unrelocated_addr
comp_unit_head::read_address (mirt *abfd, const kiv_byte *buf,
			      const kiv_byte *end,
			      unsigned int *bytes_read) const
{
  uint64_t retval = 0;

  dwarf_check_room (abfd, buf, end, addr_size);
  if (signed_addr_p)
    {
      switch (addr_size)
	{
	case 2:
	  retval = (uint64_t) (int64_t) read_2_signed_bytes (abfd, buf);
	  break;
	case 4:
	  retval = (uint64_t) (int64_t) read_4_signed_bytes (abfd, buf);
	  break;
	case 8:
	  retval = read_8_bytes (abfd, buf);
	  break;
	default:
	  internal_error ("read_address: bad switch, signed [in module %s]",
			  abfd->filename);
	}
    }
  else
    {
      switch (addr_size)
	{
	case 2:
	  retval = read_2_bytes (abfd, buf);
	  break;
	case 4:
	  retval = read_4_bytes (abfd, buf);
	  break;
	case 8:
	  retval = read_8_bytes (abfd, buf);
	  break;
	default:
	  internal_error ("read_address: bad switch, "
			  "unsigned [in module %s]",
			  abfd->filename);
	}
    }

  *bytes_read = addr_size;
  return unrelocated_addr (retval);
}

const kiv_byte *
read_and_check_comp_unit_head (struct objfile *objfile,
			       struct comp_unit_head *header,
			       struct dwarf2_section_info *section,
			       struct dwarf2_section_info *abbrev_section,
			       const kiv_byte *info_ptr,
			       rcuh_kind section_kind)
{
  const kiv_byte *beg_of_comp_unit = info_ptr;

  header->sect_off = (sect_offset) (beg_of_comp_unit - section->buffer);

  info_ptr = read_comp_unit_head (header, info_ptr, section, section_kind);

  header->first_die_cu_offset = (cu_offset) (info_ptr - beg_of_comp_unit);

  abbrev_section->read (objfile);

  const char *filename = section->get_file_name ();

  if ((uint64_t) header->abbrev_sect_off >= abbrev_section->size)
    error ("Dwarf Error: bad offset (%s) in compilation unit header "
	   "(offset %s + 6) [in module %s]",
	   sect_offset_str (header->abbrev_sect_off),
	   sect_offset_str (header->sect_off),
	   filename);

  /* Addresses are read as 2, 4 or 8 bytes; any other size would stop
     the first address read.  */
  if (header->addr_size != 2 && header->addr_size != 4
      && header->addr_size != 8)
    error ("Dwarf Error: bad address size (%d) in compilation unit header "
	   "(offset %s) [in module %s]",
	   (int) header->addr_size, sect_offset_str (header->sect_off),
	   filename);

  /* The sum is made in 64 bits, so that a huge length cannot wrap.  */
  if (((uint64_t) header->sect_off + header->get_length_with_initial ())
      > section->size)
    error ("Dwarf Error: bad length (0x%x) in compilation unit header "
	   "(offset %s + 0) [in module %s]",
	   header->get_length_without_initial (),
	   sect_offset_str (header->sect_off),
	   filename);

  return info_ptr;
}
