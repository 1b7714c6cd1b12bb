/* Running a unit's line-number program: the DWARF line state machine
   that turns the program into line-table rows of the unit's symtab
   builder, and the symtabs of the files of the line header.  */

#include "debugger/dwarf2/full-symbols.h"
#include "debugger/dwarf2/leb.h"
#include "debugger/dwarf2/line-header.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"
#include "libtorv/libtorv.h"

namespace {

/* ADDR through the architecture's line-address adjustment, when the
   objfile has an architecture.  */

unrelocated_addr
adjust_line (struct kivarch *arch, CORE_ADDR addr, bool rel)
{
  if (arch == nullptr)
    return (unrelocated_addr) addr;
  return (unrelocated_addr) kivarch_adjust_dwarf2_line (arch, addr, rel);
}

/* ADDR for the debug log.  */

const char *
line_paddress (struct kivarch *arch, CORE_ADDR addr)
{
  return arch != nullptr ? paddress (arch, addr) : hex_string (addr);
}

/* The end of the line program when it is mangled.  */

struct mangled_line_program {};

class lnp_state_machine
{
public:
  lnp_state_machine (struct dwarf2_cu *cu, struct kivarch *arch,
		     line_header *lh)
    : m_cu (cu), m_arch (arch), m_line_header (lh)
  {
    m_address = adjust_line (arch, 0, false);
    m_flags = lh->default_is_stmt ? LEF_IS_STMT : linetable_entry_flags ();
    m_last_address = m_address;
  }

  file_entry *current_file ()
  { return m_line_header->file_name_at (m_file); }

  void record_line (bool end_sequence);

  void check_line_address (struct dwarf2_cu *cu, const kiv_byte *line_ptr,
			   unrelocated_addr unrelocated_lowpc,
			   unrelocated_addr address);

  void handle_set_discriminator (unsigned int discriminator)
  {
    m_discriminator = discriminator;
    m_line_has_non_zero_discriminator |= discriminator != 0;
  }

  void handle_set_address (unrelocated_addr address)
  {
    m_op_index = 0;
    m_address = adjust_line (m_arch, (CORE_ADDR) address, false);
  }

  void handle_advance_pc (CORE_ADDR adjust)
  { advance_address (adjust); }

  void handle_special_opcode (unsigned char op_code)
  {
    unsigned char adj_opcode = op_code - m_line_header->opcode_base;
    unsigned char adj_opcode_d = adj_opcode / m_line_header->line_range;
    unsigned char adj_opcode_r = adj_opcode % m_line_header->line_range;
    advance_address (adj_opcode_d);
    int line_delta = m_line_header->line_base + adj_opcode_r;
    advance_line (line_delta);
    record_line (false);
    m_discriminator = 0;
    m_flags &= ~(LEF_PROLOGUE_END | LEF_EPILOGUE_BEGIN);
  }

  void handle_advance_line (int line_delta)
  { advance_line (line_delta); }

  void handle_set_file (int file);

  void handle_negate_stmt ()
  { m_flags ^= LEF_IS_STMT; }

  void handle_const_add_pc ()
  {
    CORE_ADDR adjust = (255 - m_line_header->opcode_base)
		       / m_line_header->line_range;
    advance_address (adjust);
  }

  void handle_fixed_advance_pc (CORE_ADDR addr_adj)
  {
    addr_adj = (CORE_ADDR) adjust_line (m_arch, addr_adj, true);
    m_address = (unrelocated_addr) ((CORE_ADDR) m_address + addr_adj);
    m_op_index = 0;
  }

  void handle_copy ()
  {
    record_line (false);
    m_discriminator = 0;
    m_flags &= ~(LEF_PROLOGUE_END | LEF_EPILOGUE_BEGIN);
  }

  void handle_end_sequence ()
  { m_currently_recording_lines = true; }

  void handle_set_prologue_end ()
  { m_flags |= LEF_PROLOGUE_END; }

  void handle_set_epilogue_begin ()
  { m_flags |= LEF_EPILOGUE_BEGIN; }

private:
  void advance_address (CORE_ADDR adjust)
  {
    unsigned int max_ops = m_line_header->maximum_ops_per_instruction;
    if (max_ops == 0)
      max_ops = 1;
    CORE_ADDR addr_adj = (((m_op_index + adjust) / max_ops)
			  * m_line_header->minimum_instruction_length);
    addr_adj = (CORE_ADDR) adjust_line (m_arch, addr_adj, true);
    m_address = (unrelocated_addr) ((CORE_ADDR) m_address + addr_adj);
    m_op_index = ((m_op_index + adjust) % max_ops);
  }

  void advance_line (int line_delta)
  {
    m_line += line_delta;
    if (line_delta != 0)
      m_line_has_non_zero_discriminator = m_discriminator != 0;
  }

  void emit_line_row (struct subfile *subfile, unsigned int line,
		      unrelocated_addr address, linetable_entry_flags flags);

  struct dwarf2_cu *m_cu;
  struct kivarch *m_arch;
  line_header *m_line_header;

  unsigned char m_op_index = 0;
  int m_file = 1;
  unsigned int m_line = 1;
  unrelocated_addr m_address;
  linetable_entry_flags m_flags;
  unsigned int m_discriminator = 0;

  struct subfile *m_last_subfile = nullptr;
  unrelocated_addr m_last_address;
  bool m_stmt_at_address = false;
  bool m_currently_recording_lines = true;
  unsigned int m_last_line = 0;
  bool m_line_has_non_zero_discriminator = false;
};

/* Make FE's file the builder's current subfile.  */

void
start_file_entry_subfile (struct dwarf2_cu *cu, const file_entry &fe,
			  const line_header *lh)
{
  std::string filename_holder;
  const char *filename = fe.name != nullptr ? fe.name : "<unknown>";
  const char *dir = lh->include_dir_at (fe.d_index);

  if (dir != nullptr && filename[0] != '/')
    {
      filename_holder = path_join (dir, filename);
      filename = filename_holder.c_str ();
    }

  std::string filename_for_id = lh->file_file_name (fe);
  cu->get_builder ()->start_subfile (filename, filename_for_id.c_str ());
}

void
lnp_state_machine::handle_set_file (int file)
{
  m_file = file;

  const file_entry *fe = current_file ();
  if (fe == nullptr)
    complaint (".debug_line section has line data without a file");
  else
    {
      m_last_subfile = m_cu->get_builder ()->get_current_subfile ();
      m_line_has_non_zero_discriminator = m_discriminator != 0;
      start_file_entry_subfile (m_cu, *fe, m_line_header);
    }
}

void
lnp_state_machine::emit_line_row (struct subfile *subfile, unsigned int line,
				  unrelocated_addr address,
				  linetable_entry_flags flags)
{
  CORE_ADDR addr = (CORE_ADDR) address;
  if (m_arch != nullptr)
    addr = kivarch_addr_bits_remove (m_arch, addr);

  if (dwarf_line_debug)
    kiv_printf (kiv_stdlog, "Recording line %u, file %s, address %s\n",
		line, lbasename (subfile->name.c_str ()),
		line_paddress (m_arch, (CORE_ADDR) address));

  if (m_currently_recording_lines)
    m_cu->get_builder ()->record_line (subfile, line,
				       (unrelocated_addr) addr, flags);
}

void
lnp_state_machine::record_line (bool end_sequence)
{
  if (dwarf_line_debug)
    kiv_printf (kiv_stdlog,
		"Processing actual line %u: file %u,"
		" address %s, is_stmt %u, prologue_end %u,"
		" epilogue_begin %u, discrim %u%s\n",
		m_line, m_file,
		line_paddress (m_arch, (CORE_ADDR) m_address),
		(m_flags & LEF_IS_STMT) != 0,
		(m_flags & LEF_PROLOGUE_END) != 0,
		(m_flags & LEF_EPILOGUE_BEGIN) != 0,
		m_discriminator,
		(end_sequence ? "\t(end sequence)" : ""));

  file_entry *fe = current_file ();

  if (fe == nullptr)
    complaint (".debug_line section has line data without a file");
  else if (m_op_index == 0 || end_sequence)
    {
      buildsym_compunit *builder = m_cu->get_builder ();
      struct subfile *current_subfile = builder->get_current_subfile ();
      bool file_changed = m_last_subfile != current_subfile;
      bool ignore_this_line
	= ((file_changed && !end_sequence && m_last_address == m_address
	    && (m_flags & LEF_IS_STMT) == 0 && m_stmt_at_address)
	   || (!end_sequence && m_line == 0));

      if ((file_changed && !ignore_this_line) || end_sequence)
	{
	  if (m_last_subfile != nullptr)
	    {
	      if (dwarf_line_debug)
		kiv_printf (kiv_stdlog,
			    "Finishing current line, file %s, address %s\n",
			    lbasename (m_last_subfile->name.c_str ()),
			    line_paddress (m_arch, (CORE_ADDR) m_address));
	      emit_line_row (m_last_subfile, 0, m_address, LEF_IS_STMT);
	    }
	}

      if (!end_sequence && !ignore_this_line)
	{
	  linetable_entry_flags lte_flags = m_flags;
	  if (m_cu->producer_codewarrior)
	    lte_flags |= LEF_IS_STMT;

	  if (m_last_subfile != current_subfile
	      || m_line != m_last_line
	      || !m_line_has_non_zero_discriminator)
	    emit_line_row (current_subfile, m_line, m_address, lte_flags);
	  m_last_subfile = current_subfile;
	  m_last_line = m_line;
	}
    }

  if (m_last_address != m_address)
    {
      m_stmt_at_address = false;
      m_last_address = m_address;
    }
  m_stmt_at_address |= (m_flags & LEF_IS_STMT) != 0;
}

void
lnp_state_machine::check_line_address (struct dwarf2_cu *cu,
				       const kiv_byte *line_ptr,
				       unrelocated_addr unrelocated_lowpc,
				       unrelocated_addr address)
{
  CORE_ADDR addr = (CORE_ADDR) address;
  CORE_ADDR mask = cu->header.addr_size >= 8
		   ? ~(CORE_ADDR) 0
		   : (((CORE_ADDR) 1 << (8 * cu->header.addr_size)) - 1);
  if ((addr == 0 && (CORE_ADDR) unrelocated_lowpc > 0)
      || (addr & mask) == mask || (addr & mask) == (mask & ~(CORE_ADDR) 1))
    {
      dwarf2_section_info *section = &cu->per_objfile->per_mirt->line;
      complaint (".debug_line address at offset 0x%lx is 0 [in module %s]",
		 (unsigned long) (line_ptr - section->buffer),
		 objfile_name (cu->per_objfile->objfile));
      m_currently_recording_lines = false;
    }
}

/* Run the program of LH for CU.  */

void
decode_line_program (line_header *lh, struct dwarf2_cu *cu,
		     unrelocated_addr lowpc)
{
  const kiv_byte *line_ptr, *extended_end;
  const kiv_byte *line_end;
  unsigned int bytes_read, extended_len;
  unsigned char op_code, extended_op;
  struct objfile *objfile = cu->per_objfile->objfile;
  mirt *abfd = objfile->obfd.get ();
  struct kivarch *arch = objfile->arch ();
  dwarf2_section_info *section = &cu->per_objfile->per_mirt->line;
  /* Operands are read against the section's end; the program's end
     only stops the loop.  */
  const kiv_byte *section_end = section->buffer + section->size;

  line_ptr = lh->program_start;
  line_end = lh->program_end;
  if (line_end > section_end)
    line_end = section_end;

  /* Special opcodes and DW_LNS_const_add_pc divide by the line range.  */
  if (lh->line_range == 0)
    {
      complaint (".debug_line section has a line range of 0");
      return;
    }

  try
    {
      while (line_ptr < line_end)
	{
	  lnp_state_machine state_machine (cu, arch, lh);
	  bool end_sequence = false;

	  const file_entry *fe = state_machine.current_file ();
	  if (fe != nullptr)
	    start_file_entry_subfile (cu, *fe, lh);

	  while (line_ptr < line_end && !end_sequence)
	    {
	      op_code = read_1_byte (abfd, line_ptr);
	      line_ptr += 1;

	      if (op_code >= lh->opcode_base)
		state_machine.handle_special_opcode (op_code);
	      else switch (op_code)
		{
		case 0:
		  extended_len = read_unsigned_leb128 (abfd, line_ptr,
						       section_end,
						       &bytes_read);
		  line_ptr += bytes_read;
		  if ((uint64_t) (section_end - line_ptr) < extended_len
		      || extended_len == 0)
		    throw mangled_line_program ();
		  extended_end = line_ptr + extended_len;
		  extended_op = read_1_byte (abfd, line_ptr);
		  line_ptr += 1;
		  if (extended_op >= DW_LNE_lo_user)
		    {
		      line_ptr = extended_end;
		      break;
		    }
		  switch (extended_op)
		    {
		    case DW_LNE_end_sequence:
		      state_machine.handle_end_sequence ();
		      end_sequence = true;
		      break;
		    case DW_LNE_set_address:
		      {
			unrelocated_addr address
			  = cu->header.read_address (abfd, line_ptr,
						     extended_end, &bytes_read);
			line_ptr += bytes_read;
			state_machine.check_line_address (cu, line_ptr, lowpc,
							  address);
			state_machine.handle_set_address (address);
		      }
		      break;
		    case DW_LNE_define_file:
		      {
			const char *cur_file;
			unsigned int mod_time, length;
			unsigned int dindex;

			size_t len = strnlen ((const char *) line_ptr,
					      extended_end - line_ptr);
			if (line_ptr + len >= extended_end)
			  throw mangled_line_program ();
			cur_file = len == 0 ? nullptr : (const char *) line_ptr;
			line_ptr += len + 1;
			dindex = (unsigned int)
			  read_unsigned_leb128 (abfd, line_ptr, extended_end,
						&bytes_read);
			line_ptr += bytes_read;
			mod_time = read_unsigned_leb128 (abfd, line_ptr,
							 extended_end,
							 &bytes_read);
			line_ptr += bytes_read;
			length = read_unsigned_leb128 (abfd, line_ptr,
						       extended_end,
						       &bytes_read);
			line_ptr += bytes_read;
			lh->add_file_name (cur_file, dindex, mod_time, length);
		      }
		      break;
		    case DW_LNE_set_discriminator:
		      {
			unsigned int discr
			  = read_unsigned_leb128 (abfd, line_ptr,
						  extended_end, &bytes_read);
			line_ptr += bytes_read;
			state_machine.handle_set_discriminator (discr);
		      }
		      break;
		    default:
		      throw mangled_line_program ();
		    }
		  if (line_ptr != extended_end)
		    throw mangled_line_program ();
		  break;
		case DW_LNS_copy:
		  state_machine.handle_copy ();
		  break;
		case DW_LNS_advance_pc:
		  {
		    CORE_ADDR adjust
		      = read_unsigned_leb128 (abfd, line_ptr, section_end,
					      &bytes_read);
		    line_ptr += bytes_read;
		    state_machine.handle_advance_pc (adjust);
		  }
		  break;
		case DW_LNS_advance_line:
		  {
		    int line_delta
		      = read_signed_leb128 (abfd, line_ptr, section_end,
					    &bytes_read);
		    line_ptr += bytes_read;
		    state_machine.handle_advance_line (line_delta);
		  }
		  break;
		case DW_LNS_set_file:
		  {
		    int file = read_unsigned_leb128 (abfd, line_ptr,
						     section_end, &bytes_read);
		    line_ptr += bytes_read;
		    state_machine.handle_set_file (file);
		  }
		  break;
		case DW_LNS_set_column:
		  (void) read_unsigned_leb128 (abfd, line_ptr, section_end,
					       &bytes_read);
		  line_ptr += bytes_read;
		  break;
		case DW_LNS_negate_stmt:
		  state_machine.handle_negate_stmt ();
		  break;
		case DW_LNS_set_basic_block:
		  break;
		case DW_LNS_const_add_pc:
		  state_machine.handle_const_add_pc ();
		  break;
		case DW_LNS_fixed_advance_pc:
		  {
		    dwarf_check_room (abfd, line_ptr, section_end, 2);
		    CORE_ADDR addr_adj = read_2_bytes (abfd, line_ptr);
		    line_ptr += 2;
		    state_machine.handle_fixed_advance_pc (addr_adj);
		  }
		  break;
		case DW_LNS_set_prologue_end:
		  state_machine.handle_set_prologue_end ();
		  break;
		case DW_LNS_set_epilogue_begin:
		  state_machine.handle_set_epilogue_begin ();
		  break;
		default:
		  {
		    for (int i = 0; i < lh->standard_opcode_lengths[op_code];
			 i++)
		      {
			(void) read_unsigned_leb128 (abfd, line_ptr,
						     section_end, &bytes_read);
			line_ptr += bytes_read;
		      }
		  }
		}
	    }

	  if (!end_sequence)
	    complaint (".debug_line section has line program sequence"
		       " without an end");

	  state_machine.record_line (true);
	}
    }
  catch (const mangled_line_program &)
    {
      complaint ("mangled .debug_line section");
    }
  catch (const kiv_exception_error &)
    {
      /* An operand ran past the section.  */
      complaint ("mangled .debug_line section");
    }
}

} // namespace

void
handle_DW_AT_stmt_list (struct die_info *die, struct dwarf2_cu *cu,
			const char *comp_dir, unrelocated_addr lowpc,
			bool have_code)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;

  kiv_assert (!cu->per_cu->is_debug_types);

  struct attribute *attr = die_attr (die, DW_AT_stmt_list, cu);
  if (attr == nullptr || !attr->form_is_unsigned ())
    return;

  sect_offset line_offset = (sect_offset) attr->as_nonnegative ();

  /* Shared headers of partial units come with partial-unit support; a
     partial unit decodes its own header.  */
  dwarf2_section_info *section = &per_objfile->per_mirt->line;
  section->read (per_objfile->objfile);
  if (section->buffer == nullptr)
    {
      complaint ("missing .debug_line section");
      return;
    }

  line_header_up lh = dwarf_decode_line_header (line_offset, cu->per_cu->is_dwz,
						per_objfile, section,
						&cu->header, comp_dir);
  if (lh == nullptr)
    return;

  cu->line_header = lh.release ();
  cu->line_header_owner = die;

  if (die->tag != DW_TAG_partial_unit && have_code)
    decode_line_program (cu->line_header, cu, lowpc);

  buildsym_compunit *builder = cu->get_builder ();
  for (file_entry &fe : cu->line_header->file_names ())
    {
      start_file_entry_subfile (cu, fe, cu->line_header);
      struct subfile *sf = builder->get_current_subfile ();
      if (sf->symtab == nullptr)
	sf->symtab = allocate_symtab (builder->get_compunit_symtab (),
				      sf->name.c_str (),
				      sf->name_for_id.c_str ());
      fe.symtab = sf->symtab;
    }
}
