/* Line-program headers.  */

#include "debugger/dwarf2/line-header.h"

#include <cstring>

#include "debugger/dwarf2/leb.h"
#include "debugger/dwarf2/read.h"
#include "debugger/dwarf2/section.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"

unsigned int dwarf_line_debug = 0;

void
line_header::add_include_dir (const char *include_dir)
{
  if (dwarf_line_debug >= 2)
    {
      size_t new_size;
      if (version >= 5)
	new_size = m_include_dirs.size ();
      else
	new_size = m_include_dirs.size () + 1;
      kiv_printf (kiv_stdlog, "Adding dir %zu: %s\n",
		  new_size, include_dir);
    }
  m_include_dirs.push_back (include_dir);
}

void
line_header::add_file_name (const char *name, unsigned int d_index,
			    unsigned int mod_time, unsigned int length)
{
  int index;
  if (version >= 5)
    index = file_names_size ();
  else
    index = file_names_size () + 1;

  if (dwarf_line_debug >= 2)
    kiv_printf (kiv_stdlog, "Adding file %d: %s\n", index, name);

  m_file_names.emplace_back (name, index, d_index, mod_time, length);
}

std::string
line_header::file_file_name (const file_entry &fe) const
{
  kiv_assert (is_valid_file_index (fe.index));

  std::string ret = fe.name != nullptr ? fe.name : "";

  if (!ret.empty () && ret[0] == '/')
    return ret;

  const char *dir = include_dir_at (fe.d_index);
  if (dir != nullptr)
    ret = path_join (dir, ret.c_str ());

  if (!ret.empty () && ret[0] == '/')
    return ret;

  if (m_comp_dir != nullptr)
    ret = path_join (m_comp_dir, ret.c_str ());

  return ret;
}

namespace {

/* A cursor over the header's bytes that never reads past END: a read
   that would is an error, turned into a complaint by the decoder.  */

struct line_reader
{
  mirt *abfd;
  const kiv_byte *ptr;
  const kiv_byte *end;

  unsigned int u8 ()
  {
    dwarf_check_room (abfd, ptr, end, 1);
    return *ptr++;
  }

  unsigned int u16 ()
  {
    dwarf_check_room (abfd, ptr, end, 2);
    unsigned int v = read_2_bytes (abfd, ptr);
    ptr += 2;
    return v;
  }

  uint64_t uleb ()
  {
    unsigned int n;
    uint64_t v = read_unsigned_leb128 (abfd, ptr, end, &n);
    ptr += n;
    return v;
  }

  uint64_t offset (unsigned int size)
  {
    uint64_t v = read_offset (abfd, ptr, end, size);
    ptr += size;
    return v;
  }

  uint64_t fixed (unsigned int size)
  {
    dwarf_check_room (abfd, ptr, end, size);
    uint64_t v;
    switch (size)
      {
      case 1: v = *ptr; break;
      case 2: v = read_2_bytes (abfd, ptr); break;
      case 4: v = read_4_bytes (abfd, ptr); break;
      default: v = read_8_bytes (abfd, ptr); break;
      }
    ptr += size;
    return v;
  }

  /* A NUL-terminated string in the data.  */
  const char *string ()
  {
    const kiv_byte *nul
      = (const kiv_byte *) memchr (ptr, '\0', end > ptr ? end - ptr : 0);
    if (nul == nullptr)
      error ("Dwarf Error: a string runs past the end of .debug_line"
	     " [in module %s]", abfd->filename);
    const char *s = (const char *) ptr;
    ptr = nul + 1;
    return s;
  }
};

/* A row of a version-5 table.  */

struct entry_row
{
  const char *name = nullptr;
  unsigned int d_index = 0;
  unsigned int mod_time = 0;
  unsigned int length = 0;
};

/* Read a version-5 directory or file table, calling ROW_ACTION for each
   row.  */

template<typename Action>
void
read_entry_table (dwarf2_per_objfile *per_objfile, line_reader &r,
		  unsigned int offset_size, Action row_action)
{
  unsigned int format_count = r.u8 ();

  /* The format pairs, read once and used for every row.  */
  std::vector<std::pair<uint64_t, uint64_t>> formats;
  for (unsigned int i = 0; i < format_count; ++i)
    {
      uint64_t content_type = r.uleb ();
      uint64_t form = r.uleb ();
      formats.emplace_back (content_type, form);
    }

  uint64_t row_count = r.uleb ();
  for (uint64_t row = 0; row < row_count; ++row)
    {
      entry_row entry;
      const kiv_byte *row_start = r.ptr;

      for (const auto &format : formats)
	{
	  uint64_t content_type = format.first;
	  uint64_t form = format.second;
	  const char *string = nullptr;
	  std::optional<uint64_t> number;

	  switch (form)
	    {
	    case DW_FORM_string:
	      string = r.string ();
	      break;

	    case DW_FORM_line_strp:
	      {
		uint64_t off = r.offset (offset_size);
		string = per_objfile->per_mirt->line_str.read_string
		  (per_objfile->objfile, off, "DW_FORM_line_strp");
		if (string == nullptr)
		  string = "";
	      }
	      break;

	    case DW_FORM_strp:
	      {
		uint64_t off = r.offset (offset_size);
		string = per_objfile->per_mirt->str.read_string
		  (per_objfile->objfile, off, "DW_FORM_strp");
		if (string == nullptr)
		  string = "";
	      }
	      break;

	    case DW_FORM_block:
	      {
		uint64_t len = r.uleb ();
		dwarf_check_room (r.abfd, r.ptr, r.end, len);
		r.ptr += len;
	      }
	      break;

	    case DW_FORM_data1:
	      number = r.fixed (1);
	      break;
	    case DW_FORM_data2:
	      number = r.fixed (2);
	      break;
	    case DW_FORM_data4:
	      number = r.fixed (4);
	      break;
	    case DW_FORM_data8:
	      number = r.fixed (8);
	      break;
	    case DW_FORM_data16:
	      /* An MD5 digest: not kept.  */
	      dwarf_check_room (r.abfd, r.ptr, r.end, 16);
	      r.ptr += 16;
	      break;
	    case DW_FORM_udata:
	      number = r.uleb ();
	      break;
	    default:
	      /* Without its size the rest of the table cannot be read.  */
	      error ("Dwarf Error: unsupported form %s in a line table entry",
		     dwarf_form_name (form));
	    }

	  switch (content_type)
	    {
	    case DW_LNCT_path:
	      if (string != nullptr)
		entry.name = string;
	      break;
	    case DW_LNCT_directory_index:
	      if (number.has_value ())
		entry.d_index = *number;
	      break;
	    case DW_LNCT_timestamp:
	      if (number.has_value ())
		entry.mod_time = *number;
	      break;
	    case DW_LNCT_size:
	      if (number.has_value ())
		entry.length = *number;
	      break;
	    case DW_LNCT_MD5:
	      break;
	    default:
	      complaint ("Unknown format content type %s",
			 pulongest (content_type));
	    }
	}

      /* Rows that take no bytes (no formats) would repeat forever: a
	 count of them is damage, not data.  */
      if (r.ptr == row_start)
	error ("Dwarf Error: line table entries have no contents");

      row_action (entry);
    }
}

} // namespace

line_header_up
dwarf_decode_line_header (sect_offset sect_off, bool is_dwz,
			  dwarf2_per_objfile *per_objfile,
			  struct dwarf2_section_info *section,
			  const struct comp_unit_head *cu_header,
			  const char *comp_dir)
{
  mirt *abfd = section->get_mirt_owner ();

  /* Room for at least the initial length.  */
  if (to_underlying (sect_off) + 4 >= section->size)
    {
      complaint ("statement list doesn't fit in .debug_line section");
      return nullptr;
    }

  line_header_up lh (new line_header (sect_off, is_dwz, comp_dir));

  const kiv_byte *section_end = section->buffer + section->size;
  line_reader r { abfd, section->buffer + to_underlying (sect_off),
		  section_end };

  try
    {
      unsigned int bytes_read;
      uint64_t unit_length = read_initial_length (abfd, r.ptr, r.end,
						  &bytes_read, false);
      r.ptr += bytes_read;

      kiv_assert (cu_header->initial_length_size == 4
		  || cu_header->initial_length_size == 8
		  || cu_header->initial_length_size == 12);

      if (cu_header->initial_length_size != bytes_read)
	complaint ("intermixed 32-bit and 64-bit DWARF sections");

      unsigned int offset_size = (bytes_read == 4) ? 4 : 8;

      if (unit_length > (uint64_t) (section_end - r.ptr))
	{
	  complaint ("statement list doesn't fit in .debug_line section");
	  return nullptr;
	}
      lh->program_end = r.ptr + unit_length;

      /* Nothing of this unit lies past its own end.  */
      r.end = lh->program_end;

      lh->version = r.u16 ();
      if (lh->version > 5)
	{
	  complaint ("unsupported version in .debug_line section");
	  return nullptr;
	}
      if (lh->version >= 5)
	{
	  /* The address size is not used.  */
	  r.u8 ();
	  unsigned int segment_selector_size = r.u8 ();
	  if (segment_selector_size != 0)
	    {
	      complaint ("unsupported segment selector size %u "
			 "in .debug_line section",
			 segment_selector_size);
	      return nullptr;
	    }
	}

      uint64_t header_length = r.offset (offset_size);
      if (header_length > (uint64_t) (r.end - r.ptr))
	lh->program_start = r.end;
      else
	lh->program_start = r.ptr + header_length;

      lh->minimum_instruction_length = r.u8 ();
      if (lh->version >= 4)
	lh->maximum_ops_per_instruction = r.u8 ();
      else
	lh->maximum_ops_per_instruction = 1;

      if (lh->maximum_ops_per_instruction == 0)
	{
	  lh->maximum_ops_per_instruction = 1;
	  complaint ("invalid maximum_ops_per_instruction "
		     "in `.debug_line' section");
	}

      lh->default_is_stmt = r.u8 () != 0;
      lh->line_base = (signed char) r.u8 ();
      lh->line_range = r.u8 ();
      lh->opcode_base = r.u8 ();
      unsigned int n_lengths = lh->opcode_base > 0 ? lh->opcode_base : 1;
      lh->standard_opcode_lengths.reset (new unsigned char[n_lengths]);

      lh->standard_opcode_lengths[0] = 1;
      for (unsigned int i = 1; i < lh->opcode_base; ++i)
	lh->standard_opcode_lengths[i] = r.u8 ();

      if (lh->version >= 5)
	{
	  read_entry_table (per_objfile, r, offset_size,
			    [&] (const entry_row &row)
			    {
			      lh->add_include_dir (row.name != nullptr
						   ? row.name : "");
			    });
	  read_entry_table (per_objfile, r, offset_size,
			    [&] (const entry_row &row)
			    {
			      lh->add_file_name (row.name, row.d_index,
						 row.mod_time, row.length);
			    });
	}
      else
	{
	  /* The include directories, up to an empty name.  */
	  while (true)
	    {
	      const char *cur_dir = r.string ();
	      if (*cur_dir == '\0')
		break;
	      lh->add_include_dir (cur_dir);
	    }

	  /* The files, up to an empty name.  */
	  while (true)
	    {
	      const char *cur_file = r.string ();
	      if (*cur_file == '\0')
		break;
	      unsigned int d_index = r.uleb ();
	      unsigned int mod_time = r.uleb ();
	      unsigned int length = r.uleb ();
	      lh->add_file_name (cur_file, d_index, mod_time, length);
	    }
	}
    }
  catch (const kiv_exception_error &)
    {
      /* The tables ran past the unit: what was read is kept.  */
      complaint ("line number info header doesn't fit in `.debug_line' "
		 "section");
      if (lh->standard_opcode_lengths == nullptr)
	return nullptr;
      return lh;
    }

  if (r.ptr > section_end)
    complaint ("line number info header doesn't fit in `.debug_line' "
	       "section");

  return lh;
}
