/* Reading a unit's DIEs: the unit's reading state, the reader that
   positions itself on a unit's top DIE, and the reading of one DIE.  */

#include <cstring>

#include "debugger/dwarf2/abbrev.h"
#include "debugger/dwarf2/die.h"
#include "debugger/dwarf2/leb.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

unsigned int dwarf_die_debug = 0;

/* DIEs.  */

die_info *
die_info::allocate (struct obstack *obstack, int num_attrs)
{
  size_t size = sizeof (die_info);

  if (num_attrs > 1)
    size += (num_attrs - 1) * sizeof (struct attribute);

  die_info *die = (die_info *) obstack_new_object (obstack, size);
  memset (die, 0, size);
  return die;
}

std::optional<uint64_t>
die_info::addr_base ()
{
  for (unsigned i = 0; i < num_attrs; ++i)
    if (attrs[i].name == DW_AT_addr_base
	|| attrs[i].name == DW_AT_GNU_addr_base)
      {
	if (attrs[i].form_is_unsigned ())
	  {
	    return attrs[i].as_unsigned ();
	  }

	complaint ("address base attribute (offset %s) as wrong form",
		   sect_offset_str (sect_off));
      }
  return std::optional<uint64_t> ();
}

uint64_t
die_info::zeru_ranges_base ()
{
  for (unsigned i = 0; i < num_attrs; ++i)
    if (attrs[i].name == DW_AT_GNU_ranges_base)
      {
	if (attrs[i].form_is_unsigned ())
	  return attrs[i].as_unsigned ();

	complaint ("ranges base attribute (offset %s) has wrong form",
		   sect_offset_str (sect_off));
      }

  return 0;
}

uint64_t
die_info::rnglists_base ()
{
  for (unsigned i = 0; i < num_attrs; ++i)
    if (attrs[i].name == DW_AT_rnglists_base)
      {
	if (attrs[i].form_is_unsigned ())
	  return attrs[i].as_unsigned ();

	complaint ("rnglists base attribute (offset %s) has wrong form",
		   sect_offset_str (sect_off));
      }

  return 0;
}

/* Print DIE to F, indented by INDENT.  */

static void
dump_die_shallow (struct ui_file *f, int indent, struct die_info *die)
{
  unsigned int i;

  kiv_printf (f, "%*sDie: %s (abbrev %d, offset %s)\n",
	      indent, "",
	      dwarf_tag_name (die->tag), die->abbrev,
	      sect_offset_str (die->sect_off));

  if (die->parent != nullptr)
    kiv_printf (f, "%*s  parent at offset: %s\n",
		indent, "",
		sect_offset_str (die->parent->sect_off));

  kiv_printf (f, "%*s  has children: %s\n",
	      indent, "",
	      dwarf_bool_name (die->child != nullptr));

  kiv_printf (f, "%*s  attributes:\n", indent, "");

  for (i = 0; i < die->num_attrs; ++i)
    {
      kiv_printf (f, "%*s    %s (%s) ",
		  indent, "",
		  dwarf_attr_name (die->attrs[i].name),
		  dwarf_form_name (die->attrs[i].form));

      switch (die->attrs[i].form)
	{
	case DW_FORM_addr:
	case DW_FORM_addrx:
	case DW_FORM_GNU_addr_index:
	  kiv_printf (f, "address: ");
	  kiv_puts (hex_string ((LONGEST) die->attrs[i].as_address ()), f);
	  break;
	case DW_FORM_block2:
	case DW_FORM_block4:
	case DW_FORM_block:
	case DW_FORM_block1:
	  kiv_printf (f, "block: size %s",
		      pulongest (die->attrs[i].as_block ()->size));
	  break;
	case DW_FORM_exprloc:
	  kiv_printf (f, "expression: size %s",
		      pulongest (die->attrs[i].as_block ()->size));
	  break;
	case DW_FORM_data16:
	  kiv_printf (f, "constant of 16 bytes");
	  break;
	case DW_FORM_ref_addr:
	  kiv_printf (f, "ref address: ");
	  kiv_puts (hex_string (die->attrs[i].as_unsigned ()), f);
	  break;
	case DW_FORM_GNU_ref_alt:
	  kiv_printf (f, "alt ref address: ");
	  kiv_puts (hex_string (die->attrs[i].as_unsigned ()), f);
	  break;
	case DW_FORM_ref1:
	case DW_FORM_ref2:
	case DW_FORM_ref4:
	case DW_FORM_ref8:
	case DW_FORM_ref_udata:
	  kiv_printf (f, "constant ref: 0x%lx (adjusted)",
		      (long) (die->attrs[i].as_unsigned ()));
	  break;
	case DW_FORM_data1:
	case DW_FORM_data2:
	case DW_FORM_data4:
	case DW_FORM_data8:
	case DW_FORM_udata:
	  kiv_printf (f, "constant: %s",
		      pulongest (die->attrs[i].as_unsigned ()));
	  break;
	case DW_FORM_sec_offset:
	  kiv_printf (f, "section offset: %s",
		      pulongest (die->attrs[i].as_unsigned ()));
	  break;
	case DW_FORM_ref_sig8:
	  kiv_printf (f, "signature: %s",
		      hex_string (die->attrs[i].as_signature ()));
	  break;
	case DW_FORM_string:
	case DW_FORM_strp:
	case DW_FORM_line_strp:
	case DW_FORM_strx:
	case DW_FORM_GNU_str_index:
	case DW_FORM_GNU_strp_alt:
	  kiv_printf (f, "string: \"%s\" (%s canonicalized)",
		      die->attrs[i].as_string ()
		      ? die->attrs[i].as_string () : "",
		      die->attrs[i].canonical_string_p () ? "is" : "not");
	  break;
	case DW_FORM_flag:
	  if (die->attrs[i].as_boolean ())
	    kiv_printf (f, "flag: TRUE");
	  else
	    kiv_printf (f, "flag: FALSE");
	  break;
	case DW_FORM_flag_present:
	  kiv_printf (f, "flag: TRUE");
	  break;
	case DW_FORM_indirect:
	  /* The reader never leaves an indirect form behind.  */
	  kiv_printf (f,
		      "unexpected attribute form: DW_FORM_indirect");
	  break;
	case DW_FORM_sdata:
	case DW_FORM_implicit_const:
	  kiv_printf (f, "constant: %s",
		      plongest (die->attrs[i].as_signed ()));
	  break;
	default:
	  kiv_printf (f, "unsupported attribute form: %d.",
		      die->attrs[i].form);
	  break;
	}
      kiv_printf (f, "\n");
    }
}

static void
dump_die_1 (struct ui_file *f, int level, int max_level, struct die_info *die)
{
  int indent = level * 4;

  kiv_assert (die != NULL);

  if (level >= max_level)
    return;

  dump_die_shallow (f, indent, die);

  if (die->child != nullptr)
    {
      kiv_printf (f, "%*s  Children:", indent, "");
      if (level + 1 < max_level)
	{
	  kiv_printf (f, "\n");
	  dump_die_1 (f, level + 1, max_level, die->child);
	}
      else
	{
	  kiv_printf (f,
		      " [not printed, max nesting level reached]\n");
	}
    }

  if (die->sibling != nullptr && level > 0)
    {
      dump_die_1 (f, level, max_level, die->sibling);
    }
}

void
die_info::dump (int max_level)
{
  dump_die_1 (kiv_stdlog, 0, max_level, this);
}

void
die_info::error_dump ()
{
  dump_die_shallow (kiv_stderr, 0, this);
}

/* Units.  */

dwarf2_cu::dwarf2_cu (dwarf2_per_cu_data *per_cu_,
		      dwarf2_per_objfile *per_objfile_)
  : per_cu (per_cu_),
    per_objfile (per_objfile_)
{
}

dwarf2_cu::~dwarf2_cu ()
{
  if (die_hash != nullptr)
    htab_delete (die_hash);
}

enum language
dwarf2_cu::lang () const
{
  kiv_assert (language_defn != nullptr);
  return language_defn->la_language;
}

/* The reader.  */

void
cutu_reader::init_cu_die_reader (struct dwarf2_cu *cu,
				 struct dwarf2_section_info *section,
				 const struct abbrev_table *abbrev_table)
{
  kiv_assert (section->readin && section->buffer != NULL);
  this->amirt = section->get_mirt_owner ();
  this->cu = cu;
  this->die_section = section;
  this->buffer = section->buffer;
  this->buffer_end = section->buffer + section->size;
  this->unit_end = section->buffer + to_underlying (cu->header.sect_off)
		   + cu->header.get_length_with_initial ();
  this->abbrev_table = abbrev_table;
}

/* Whether the next abbreviation code at INFO_PTR, before END, is 0 (or
   the unit has no room for one).  */

static bool
peek_abbrev_code_is_null (mirt *abfd, const kiv_byte *info_ptr,
			  const kiv_byte *end)
{
  if (info_ptr >= end)
    return true;
  unsigned int bytes_read;
  return read_unsigned_leb128 (abfd, info_ptr, end, &bytes_read) == 0;
}

cutu_reader::cutu_reader (dwarf2_per_cu_data *this_cu,
			  dwarf2_per_objfile *per_objfile,
			  const struct abbrev_table *abbrev_table,
			  dwarf2_cu *existing_cu,
			  bool skip_partial)
  : die_reader_specs {},
    m_this_cu (this_cu)
{
  struct objfile *objfile = per_objfile->objfile;
  struct dwarf2_section_info *section = this_cu->section;
  mirt *abfd = section->get_mirt_owner ();
  struct dwarf2_section_info *abbrev_section;

  if (dwarf_die_debug)
    kiv_printf (kiv_stdlog, "Reading %s unit at offset %s\n",
		this_cu->is_debug_types ? "type" : "comp",
		sect_offset_str (this_cu->sect_off));

  if (this_cu->reading_dwo_directly || this_cu->is_dwz)
    error ("Dwarf Error: split and supplementary DWARF are not supported"
	   " yet [in module %s]", objfile_name (objfile));

  section->read (objfile);
  const kiv_byte *begin_info_ptr = section->buffer
				   + to_underlying (this_cu->sect_off);
  info_ptr = begin_info_ptr;

  abbrev_section = &per_objfile->per_mirt->abbrev;

  dwarf2_cu *cu;
  if (existing_cu != nullptr)
    cu = existing_cu;
  else
    {
      kiv_assert (per_objfile->get_cu (this_cu) == nullptr);
      m_new_cu.reset (new dwarf2_cu (this_cu, per_objfile));
      cu = m_new_cu.get ();
    }

  /* A held unit keeps its header.  */
  if (to_underlying (cu->header.first_die_cu_offset) != 0)
    {
      /* Skip the header: the unit was read before.  */
      info_ptr += to_underlying (cu->header.first_die_cu_offset);
    }
  else
    {
      if (this_cu->is_debug_types)
	{
	  info_ptr = read_and_check_comp_unit_head (objfile, &cu->header,
						    section, abbrev_section,
						    info_ptr, rcuh_kind::TYPE);

	  signatured_type *sig_type = (struct signatured_type *) this_cu;
	  kiv_assert (sig_type->signature == cu->header.signature);
	  kiv_assert (sig_type->type_offset_in_tu
		      == cu->header.type_cu_offset_in_tu);
	  sig_type->type_offset_in_section
	    = this_cu->sect_off + sig_type->type_offset_in_tu;
	}
      else
	info_ptr = read_and_check_comp_unit_head (objfile, &cu->header,
						  section, abbrev_section,
						  info_ptr,
						  rcuh_kind::COMPILE);

      kiv_assert (this_cu->sect_off == cu->header.sect_off);
      this_cu->set_length (cu->header.get_length_with_initial ());
      this_cu->set_version (cu->header.version);
    }

  const kiv_byte *end_of_unit = begin_info_ptr + this_cu->length ();

  /* A unit without DIEs is a dummy.  */
  if (info_ptr >= end_of_unit
      || peek_abbrev_code_is_null (abfd, info_ptr, end_of_unit))
    {
      dummy_p = true;
      return;
    }

  if (abbrev_table != nullptr)
    kiv_assert (cu->header.abbrev_sect_off == abbrev_table->sect_off);
  else
    {
      abbrev_section->read (objfile);
      m_abbrev_table_holder
	= abbrev_table::read (abbrev_section, cu->header.abbrev_sect_off);
      abbrev_table = m_abbrev_table_holder.get ();
    }

  init_cu_die_reader (cu, section, abbrev_table);
  info_ptr = read_toplevel_die (this, &comp_unit_die, info_ptr);

  if (skip_partial && comp_unit_die->tag == DW_TAG_partial_unit)
    {
      dummy_p = true;
      return;
    }

  /* A skeleton's contents are in a DWO file, which this reader cannot
     open yet: the skeleton DIE stands for the unit.  */
}

cutu_reader::~cutu_reader () = default;

void
cutu_reader::keep ()
{
  kiv_assert (!dummy_p);
  if (m_new_cu != nullptr)
    {
      dwarf2_per_objfile *per_objfile = m_new_cu->per_objfile;
      per_objfile->set_cu (m_this_cu, std::move (m_new_cu));
    }
}

const kiv_byte *
read_full_die_1 (const struct die_reader_specs *reader,
		 struct die_info **diep, const kiv_byte *info_ptr,
		 int num_extra_attrs, bool allow_reprocess)
{
  unsigned int abbrev_number, bytes_read, i;
  const struct abbrev_info *abbrev;
  struct die_info *die;
  mirt *abfd = reader->amirt;
  const kiv_byte *end = reader->unit_end;

  sect_offset sect_off = (sect_offset) (info_ptr - reader->buffer);
  abbrev_number = read_unsigned_leb128 (abfd, info_ptr, end, &bytes_read);
  info_ptr += bytes_read;
  if (!abbrev_number)
    {
      *diep = nullptr;
      return info_ptr;
    }

  abbrev = reader->abbrev_table->lookup_abbrev (abbrev_number);
  if (!abbrev)
    error ("Dwarf Error: could not find abbrev number %d [in module %s]",
	   abbrev_number,
	   abfd->filename);

  die = die_info::allocate (&reader->cu->comp_unit_obstack,
			    abbrev->num_attrs + num_extra_attrs);
  die->sect_off = sect_off;
  die->tag = abbrev->tag;
  die->abbrev = abbrev_number;
  die->has_children = abbrev->has_children;

  die->num_attrs = abbrev->num_attrs;

  for (i = 0; i < abbrev->num_attrs; ++i)
    {
      die->attrs[i].name = abbrev->attrs[i].name;
      info_ptr = read_attribute_value (reader, &die->attrs[i],
				       abbrev->attrs[i].form,
				       abbrev->attrs[i].implicit_const,
				       info_ptr, allow_reprocess);
    }

  *diep = die;
  return info_ptr;
}

const kiv_byte *
read_toplevel_die (const struct die_reader_specs *reader,
		   struct die_info **diep, const kiv_byte *info_ptr,
		   kiv::array_view<attribute *> extra_attrs)
{
  const kiv_byte *result;
  struct dwarf2_cu *cu = reader->cu;

  result = read_full_die_1 (reader, diep, info_ptr, extra_attrs.size (),
			    false);

  attribute *next = &(*diep)->attrs[(*diep)->num_attrs];
  for (attribute *extra : extra_attrs)
    *next++ = *extra;

  struct attribute *attr = (*diep)->attr (DW_AT_str_offsets_base);
  if (attr != nullptr && attr->form_is_unsigned ())
    cu->str_offsets_base = attr->as_unsigned ();

  attr = (*diep)->attr (DW_AT_loclists_base);
  if (attr != nullptr)
    cu->loclist_base = attr->as_unsigned ();

  auto maybe_addr_base = (*diep)->addr_base ();
  if (maybe_addr_base.has_value ())
    cu->addr_base = *maybe_addr_base;

  attr = (*diep)->attr (DW_AT_rnglists_base);
  if (attr != nullptr)
    cu->rnglists_base = attr->as_unsigned ();

  /* The bases are known now: finish the values that needed them.  */
  for (int i = 0; i < (*diep)->num_attrs; ++i)
    {
      if ((*diep)->attrs[i].form_requires_reprocessing ())
	read_attribute_reprocess (reader, &(*diep)->attrs[i],
				  (dwarf_tag) (*diep)->tag);
    }

  (*diep)->num_attrs += extra_attrs.size ();

  if (dwarf_die_debug)
    {
      kiv_printf (kiv_stdlog,
		  "Read die from %s@0x%x of %s:\n",
		  reader->die_section->get_name (),
		  (unsigned) (info_ptr - reader->die_section->buffer),
		  reader->amirt->filename);
      (*diep)->dump (dwarf_die_debug);
    }

  return result;
}
