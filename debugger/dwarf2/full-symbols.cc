/* Processing a unit's DIEs into a compunit symtab: the unit DIE, the
   DIE dispatch, functions and lexical blocks with their address ranges,
   symbols and their locations.  */

#include <cstring>

#include "debugger/dwarf2/full-symbols.h"
#include "debugger/dwarf2/leb.h"
#include "debugger/dwarf2/line-header.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"

int locexpr_aclass_index;
int loclist_aclass_index;
int locexpr_block_aclass_index;
int loclist_block_aclass_index;

/* Symbol implementations.  Evaluating DWARF expressions belongs to the
   expression evaluator, which is not part of this reader; until it is
   linked in, a computed location describes itself and refuses to be
   read.  */

static struct value *
locexpr_read_variable (struct symbol *symbol, const frame_info_ptr &frame)
{
  error ("Cannot evaluate the DWARF location of \"%s\": the DWARF"
	 " expression evaluator is not available yet.",
	 symbol->print_name ());
}

static struct value *
locexpr_read_entry_value (struct symbol *symbol, const frame_info_ptr &frame)
{
  error ("Cannot evaluate the DWARF location of \"%s\": the DWARF"
	 " expression evaluator is not available yet.",
	 symbol->print_name ());
}

static enum symbol_needs_kind
locexpr_get_symbol_read_needs (struct symbol *symbol)
{
  return SYMBOL_NEEDS_FRAME;
}

static void
locexpr_describe_location (struct symbol *symbol, CORE_ADDR addr,
			   struct ui_file *stream)
{
  const locexpr_block *dlbaton
    = (const locexpr_block *) symbol->aux_value;
  kiv_printf (stream, "a variable with a DWARF location expression of"
	      " %s bytes", pulongest (dlbaton != nullptr ? dlbaton->size : 0));
}

static void
loclist_describe_location (struct symbol *symbol, CORE_ADDR addr,
			   struct ui_file *stream)
{
  kiv_printf (stream, "a variable with multiple locations");
}

static const struct symbol_computed_ops dwarf2_locexpr_standin_funcs = {
  locexpr_read_variable,
  locexpr_read_entry_value,
  locexpr_get_symbol_read_needs,
  locexpr_describe_location,
  false,
  nullptr,
  nullptr
};

static const struct symbol_computed_ops dwarf2_loclist_standin_funcs = {
  locexpr_read_variable,
  locexpr_read_entry_value,
  locexpr_get_symbol_read_needs,
  loclist_describe_location,
  true,
  nullptr,
  nullptr
};

static void
block_find_frame_base_location (struct symbol *framefunc, CORE_ADDR pc,
				const kiv_byte **start, size_t *length)
{
  const locexpr_block *baton
    = (const locexpr_block *) framefunc->aux_value;
  *start = baton != nullptr ? baton->data : nullptr;
  *length = baton != nullptr ? baton->size : 0;
}

static CORE_ADDR
block_get_frame_base (struct symbol *framefunc, const frame_info_ptr &frame)
{
  error ("Cannot compute the frame base of \"%s\": the DWARF expression"
	 " evaluator is not available yet.", framefunc->print_name ());
}

static const struct symbol_block_ops dwarf2_block_frame_base_standin_funcs = {
  block_find_frame_base_location,
  block_get_frame_base,
  nullptr
};

void
register_dwarf2_symbol_impls ()
{
  locexpr_aclass_index
    = register_symbol_computed_impl (LOC_COMPUTED,
				     &dwarf2_locexpr_standin_funcs);
  loclist_aclass_index
    = register_symbol_computed_impl (LOC_COMPUTED,
				     &dwarf2_loclist_standin_funcs);
  locexpr_block_aclass_index
    = register_symbol_block_impl (LOC_BLOCK,
				  &dwarf2_block_frame_base_standin_funcs);
  loclist_block_aclass_index
    = register_symbol_block_impl (LOC_BLOCK,
				  &dwarf2_block_frame_base_standin_funcs);
}

/* Attributes.  */

struct attribute *
die_attr (struct die_info *die, unsigned int name, struct dwarf2_cu *cu)
{
  /* Specification chains are short; a loop in damaged input is cut.  */
  for (int depth = 0; depth < 32; ++depth)
    {
      struct attribute *spec = nullptr;

      for (unsigned i = 0; i < die->num_attrs; ++i)
	{
	  if (die->attrs[i].name == name)
	    return &die->attrs[i];
	  if (die->attrs[i].name == DW_AT_specification
	      || die->attrs[i].name == DW_AT_abstract_origin)
	    spec = &die->attrs[i];
	}

      if (spec == nullptr)
	break;

      die = follow_die_ref (die, spec, &cu);
    }

  return nullptr;
}

static const char *
die_string_attr (struct die_info *die, unsigned int name,
		 struct dwarf2_cu *cu)
{
  struct attribute *attr = die_attr (die, name, cu);
  if (attr == nullptr)
    return nullptr;
  if (attr->form_is_string ())
    return attr->as_string ();
  complaint ("string type expected for attribute %s for DIE at %s in module %s",
	     dwarf_attr_name (name), sect_offset_str (die->sect_off),
	     objfile_name (cu->per_objfile->objfile));
  return nullptr;
}

static bool
die_flag_attr (struct die_info *die, unsigned int name, struct dwarf2_cu *cu)
{
  struct attribute *attr = die_attr (die, name, cu);
  return attr != nullptr && attr->as_boolean ();
}

static bool
die_is_declaration (struct die_info *die, struct dwarf2_cu *cu)
{
  return (die_flag_attr (die, DW_AT_declaration, cu)
	  && die->attr (DW_AT_specification) == nullptr);
}

static bool
form_is_ref (const struct attribute *attr)
{
  switch (attr->form)
    {
    case DW_FORM_ref_addr:
    case DW_FORM_ref1:
    case DW_FORM_ref2:
    case DW_FORM_ref4:
    case DW_FORM_ref8:
    case DW_FORM_ref_udata:
    case DW_FORM_GNU_ref_alt:
      return true;
    default:
      return false;
    }
}

struct die_info *
follow_die_ref (struct die_info *src_die, const struct attribute *attr,
		struct dwarf2_cu **ref_cu)
{
  struct dwarf2_cu *cu = *ref_cu;

  if (!form_is_ref (attr))
    error ("Dwarf Error: unsupported reference form %s in DIE at %s"
	   " [in module %s]", dwarf_form_name (attr->form),
	   sect_offset_str (src_die->sect_off),
	   objfile_name (cu->per_objfile->objfile));

  sect_offset sect_off = (sect_offset) attr->as_unsigned ();
  struct die_info *die
    = follow_die_offset (sect_off, attr->form == DW_FORM_GNU_ref_alt, ref_cu);
  if (die == nullptr)
    error ("Dwarf Error: Cannot find DIE at %s referenced from DIE "
	   "at %s [in module %s]",
	   sect_offset_str (sect_off), sect_offset_str (src_die->sect_off),
	   objfile_name (cu->per_objfile->objfile));
  return die;
}

/* The unit's language.  */

static enum language
dwarf_lang_to_enum_language (unsigned int lang)
{
  switch (lang)
    {
    case DW_LANG_C89:
    case DW_LANG_C99:
    case DW_LANG_C11:
    case DW_LANG_C:
    case DW_LANG_UPC:
      return language_c;
    case DW_LANG_Java:
    case DW_LANG_C_plus_plus:
    case DW_LANG_C_plus_plus_11:
    case DW_LANG_C_plus_plus_14:
      return language_cplus;
    case DW_LANG_D:
      return language_d;
    case DW_LANG_Fortran77:
    case DW_LANG_Fortran90:
    case DW_LANG_Fortran95:
    case DW_LANG_Fortran03:
    case DW_LANG_Fortran08:
      return language_fortran;
    case DW_LANG_Go:
      return language_go;
    case DW_LANG_Mips_Assembler:
      return language_asm;
    case DW_LANG_Ada83:
    case DW_LANG_Ada95:
      return language_ada;
    case DW_LANG_Modula2:
      return language_modula_2;
    case DW_LANG_Pascal83:
      return language_pascal;
    case DW_LANG_ObjC:
      return language_objective_c;
    case DW_LANG_Rust:
      return language_rust;
    case DW_LANG_OpenCL:
      return language_opencl;
    case DW_LANG_Cobol74:
    case DW_LANG_Cobol85:
    default:
      return language_minimal;
    }
}

void
prepare_unit_language (dwarf2_cu *cu, struct die_info *comp_unit_die,
		       enum language pretend_language)
{
  enum language lang;
  unsigned short dw_lang = 0;

  cu->producer = die_string_attr (comp_unit_die, DW_AT_producer, cu);

  if (cu->producer != nullptr
      && strstr (cu->producer, "IBM XL C for OpenCL") != nullptr)
    {
      lang = language_opencl;
      dw_lang = DW_LANG_OpenCL;
    }
  else if (cu->producer != nullptr
	   && strstr (cu->producer, "ZERU Go ") != nullptr)
    {
      lang = language_go;
      dw_lang = DW_LANG_Go;
    }
  else
    {
      struct attribute *attr = die_attr (comp_unit_die, DW_AT_language, cu);
      if (attr != nullptr)
	{
	  dw_lang = attr->constant_value (0);
	  lang = dwarf_lang_to_enum_language (dw_lang);
	}
      else
	lang = pretend_language;
    }

  /* A language this debugger has no support for is read as the minimal
     language, so that the unit's symbols are still usable.  */
  if (language_defn::languages[lang] == nullptr)
    lang = language_minimal;
  cu->language_defn = language_def (lang);

  switch (comp_unit_die->tag)
    {
    case DW_TAG_compile_unit:
      cu->per_cu->set_unit_type (DW_UT_compile);
      break;
    case DW_TAG_partial_unit:
      cu->per_cu->set_unit_type (DW_UT_partial);
      break;
    case DW_TAG_type_unit:
      cu->per_cu->set_unit_type (DW_UT_type);
      break;
    default:
      error ("Dwarf Error: unexpected tag '%s' at offset %s",
	     dwarf_tag_name (comp_unit_die->tag),
	     sect_offset_str (cu->per_cu->sect_off));
    }

  cu->per_cu->set_lang (lang, dw_lang);

  cu->producer_checked = true;
  cu->producer_codewarrior
    = (cu->producer != nullptr
       && strncmp (cu->producer, "CodeWarrior S12/L-ISA", 21) == 0);
  cu->producer_clang = (cu->producer != nullptr
			&& strstr (cu->producer, "clang") != nullptr);
}

/* Addresses.  */

enum address_bounds_kind
{
  BOUNDS_ABSENT,
  BOUNDS_INVALID,
  BOUNDS_RANGES,
  BOUNDS_LOW_HIGH
};

void
find_unit_base_address (struct die_info *die, struct dwarf2_cu *cu)
{
  cu->base_address.reset ();

  struct attribute *attr = die_attr (die, DW_AT_entry_pc, cu);
  if (attr != nullptr)
    cu->base_address = attr->as_address ();
  else
    {
      attr = die_attr (die, DW_AT_low_pc, cu);
      if (attr != nullptr)
	cu->base_address = attr->as_address ();
    }
}

/* Walk the range list at OFFSET of CU; CALLBACK gets each range as an
   unrelocated half-open interval.  False after a complaint.  */

template<typename Callback>
static bool
walk_range_list (unsigned int offset, struct dwarf2_cu *cu,
		 Callback &&callback)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct objfile *objfile = per_objfile->objfile;
  mirt *obfd = objfile->obfd.get ();
  unsigned int addr_size = cu->header.addr_size;
  bool at_zero = per_objfile->per_mirt->has_section_at_zero;
  std::optional<unrelocated_addr> base = cu->base_address;
  unsigned int bytes_read;

  if (cu->header.version >= 5)
    {
      dwarf2_section_info *section = &per_objfile->per_mirt->rnglists;
      section->read (objfile);
      if (section->buffer == nullptr || offset >= section->size)
	{
	  complaint ("Offset %d out of bounds for DW_AT_ranges attribute",
		     offset);
	  return false;
	}
      const kiv_byte *end = section->buffer + section->size;
      const kiv_byte *ptr = section->buffer + offset;

      try
	{
	  while (true)
	    {
	      if (ptr >= end)
		{
		  complaint ("Offset %d is not terminated for DW_AT_ranges"
			     " attribute", offset);
		  return false;
		}
	      unsigned int kind = *ptr++;
	      CORE_ADDR start = 0, finish = 0;
	      bool relative = false;

	      switch (kind)
		{
		case DW_RLE_end_of_list:
		  return true;
		case DW_RLE_base_address:
		  base = cu->header.read_address (obfd, ptr, end, &bytes_read);
		  ptr += bytes_read;
		  continue;
		case DW_RLE_base_addressx:
		  {
		    uint64_t idx = read_unsigned_leb128 (obfd, ptr, end,
							 &bytes_read);
		    ptr += bytes_read;
		    base = read_addr_index_1 (per_objfile, idx, cu->addr_base,
					      addr_size);
		  }
		  continue;
		case DW_RLE_start_length:
		  start = (CORE_ADDR) cu->header.read_address (obfd, ptr, end,
							       &bytes_read);
		  ptr += bytes_read;
		  finish = start + read_unsigned_leb128 (obfd, ptr, end,
							 &bytes_read);
		  ptr += bytes_read;
		  break;
		case DW_RLE_startx_length:
		  {
		    uint64_t idx = read_unsigned_leb128 (obfd, ptr, end,
							 &bytes_read);
		    ptr += bytes_read;
		    start = (CORE_ADDR) read_addr_index_1 (per_objfile, idx,
							   cu->addr_base,
							   addr_size);
		    finish = start + read_unsigned_leb128 (obfd, ptr, end,
							   &bytes_read);
		    ptr += bytes_read;
		  }
		  break;
		case DW_RLE_offset_pair:
		  start = read_unsigned_leb128 (obfd, ptr, end, &bytes_read);
		  ptr += bytes_read;
		  finish = read_unsigned_leb128 (obfd, ptr, end, &bytes_read);
		  ptr += bytes_read;
		  relative = true;
		  break;
		case DW_RLE_start_end:
		  start = (CORE_ADDR) cu->header.read_address (obfd, ptr, end,
							       &bytes_read);
		  ptr += bytes_read;
		  finish = (CORE_ADDR) cu->header.read_address (obfd, ptr, end,
								&bytes_read);
		  ptr += bytes_read;
		  break;
		case DW_RLE_startx_endx:
		  {
		    uint64_t idx = read_unsigned_leb128 (obfd, ptr, end,
							 &bytes_read);
		    ptr += bytes_read;
		    start = (CORE_ADDR) read_addr_index_1 (per_objfile, idx,
							   cu->addr_base,
							   addr_size);
		    idx = read_unsigned_leb128 (obfd, ptr, end, &bytes_read);
		    ptr += bytes_read;
		    finish = (CORE_ADDR) read_addr_index_1 (per_objfile, idx,
							    cu->addr_base,
							    addr_size);
		  }
		  break;
		default:
		  complaint ("Invalid .debug_rnglists data (no base address)");
		  return false;
		}

	      if (start > finish)
		{
		  complaint ("Invalid .debug_rnglists data (inverted range)");
		  return false;
		}
	      if (start == finish)
		continue;
	      if (relative)
		{
		  if (!base.has_value ())
		    {
		      complaint ("Invalid .debug_rnglists data (no base address"
				 " for DW_RLE_offset_pair)");
		      return false;
		    }
		  start += (CORE_ADDR) *base;
		  finish += (CORE_ADDR) *base;
		}
	      if (start == 0 && !at_zero)
		{
		  complaint (".debug_rnglists entry has start address of zero"
			     " [in module %s]", objfile_name (objfile));
		  continue;
		}
	      callback ((unrelocated_addr) start, (unrelocated_addr) finish);
	    }
	}
      catch (const kiv_exception_error &)
	{
	  complaint ("Offset %d is not terminated for DW_AT_ranges attribute",
		     offset);
	  return false;
	}
    }

  dwarf2_section_info *section = &per_objfile->per_mirt->ranges;
  section->read (objfile);
  if (section->buffer == nullptr || offset >= section->size)
    {
      complaint ("Offset %d out of bounds for DW_AT_ranges attribute",
		 offset);
      return false;
    }
  const kiv_byte *end = section->buffer + section->size;
  const kiv_byte *ptr = section->buffer + offset;
  CORE_ADDR base_select_mask = addr_size >= 8
			       ? ~(CORE_ADDR) 0
			       : ((CORE_ADDR) 1 << (8 * addr_size)) - 1;

  while (true)
    {
      if ((size_t) (end - ptr) < 2 * addr_size)
	{
	  complaint ("Offset %d is not terminated for DW_AT_ranges attribute",
		     offset);
	  return false;
	}
      CORE_ADDR start = (CORE_ADDR) cu->header.read_address (obfd, ptr, end,
							     &bytes_read);
      ptr += bytes_read;
      CORE_ADDR finish = (CORE_ADDR) cu->header.read_address (obfd, ptr, end,
							      &bytes_read);
      ptr += bytes_read;

      if (start == 0 && finish == 0)
	return true;
      if ((start & base_select_mask) == base_select_mask)
	{
	  base = (unrelocated_addr) finish;
	  continue;
	}
      if (!base.has_value ())
	{
	  complaint ("Invalid .debug_ranges data (no base address)");
	  return false;
	}
      if (start > finish)
	{
	  complaint ("Invalid .debug_ranges data (inverted range)");
	  return false;
	}
      if (start == finish)
	continue;
      start += (CORE_ADDR) *base;
      finish += (CORE_ADDR) *base;
      if (start == 0 && !at_zero)
	{
	  complaint (".debug_ranges entry has start address of zero"
		     " [in module %s]", objfile_name (objfile));
	  continue;
	}
      callback ((unrelocated_addr) start, (unrelocated_addr) finish);
    }
}

/* The DW_AT_ranges offset of DIE, or nothing.  */

static std::optional<unsigned int>
die_ranges_offset (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = die->attr (DW_AT_ranges);
  if (attr == nullptr || !attr->form_is_unsigned ())
    return {};
  uint64_t offset = attr->as_unsigned ();
  if (die->tag != DW_TAG_compile_unit)
    offset += cu->zeru_ranges_base;
  return offset;
}

static enum address_bounds_kind
dwarf2_get_pc_bounds (struct die_info *die, unrelocated_addr *lowpc,
		      unrelocated_addr *highpc, struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  CORE_ADDR low = 0, high = 0;
  enum address_bounds_kind ret = BOUNDS_ABSENT;

  kiv_assert (lowpc != nullptr);

  struct attribute *attr_high = die->attr (DW_AT_high_pc);
  if (attr_high != nullptr)
    {
      struct attribute *attr = die->attr (DW_AT_low_pc);
      if (attr == nullptr)
	return BOUNDS_INVALID;
      low = (CORE_ADDR) attr->as_address ();
      if (cu->header.version >= 4 && attr_high->form_is_constant ())
	high = low + attr_high->constant_value (0);
      else
	high = (CORE_ADDR) attr_high->as_address ();
      ret = BOUNDS_LOW_HIGH;
    }
  else
    {
      std::optional<unsigned int> offset = die_ranges_offset (die, cu);
      if (!offset.has_value ())
	return BOUNDS_ABSENT;

      bool seen = false;
      CORE_ADDR lo = ~(CORE_ADDR) 0, hi = 0;
      if (!walk_range_list (*offset, cu,
			    [&] (unrelocated_addr s, unrelocated_addr e)
			    {
			      seen = true;
			      lo = std::min (lo, (CORE_ADDR) s);
			      hi = std::max (hi, (CORE_ADDR) e);
			    })
	  || !seen)
	return BOUNDS_INVALID;
      low = lo;
      high = hi;
      ret = BOUNDS_RANGES;
    }

  if (high <= low)
    return BOUNDS_INVALID;
  if (low == 0 && !per_objfile->per_mirt->has_section_at_zero)
    return BOUNDS_INVALID;

  *lowpc = (unrelocated_addr) low;
  if (highpc != nullptr)
    *highpc = (unrelocated_addr) high;
  return ret;
}

/* The lowest and highest code addresses of DIE and its children.  */

static void
get_scope_pc_bounds (struct die_info *die, unrelocated_addr *lowpc,
		     unrelocated_addr *highpc, struct dwarf2_cu *cu)
{
  CORE_ADDR best_low = ~(CORE_ADDR) 0, best_high = 0;
  unrelocated_addr current_low, current_high;

  if (dwarf2_get_pc_bounds (die, &current_low, &current_high, cu)
      >= BOUNDS_RANGES)
    {
      best_low = (CORE_ADDR) current_low;
      best_high = (CORE_ADDR) current_high;
    }
  else
    {
      for (struct die_info *child = die->child;
	   child != nullptr && child->tag != 0; child = child->sibling)
	{
	  switch (child->tag)
	    {
	    case DW_TAG_subprogram:
	    case DW_TAG_lexical_block:
	    case DW_TAG_namespace:
	    case DW_TAG_module:
	      {
		unrelocated_addr l = (unrelocated_addr) ~(CORE_ADDR) 0;
		unrelocated_addr h = (unrelocated_addr) 0;
		get_scope_pc_bounds (child, &l, &h, cu);
		best_low = std::min (best_low, (CORE_ADDR) l);
		best_high = std::max (best_high, (CORE_ADDR) h);
	      }
	      break;
	    default:
	      break;
	    }
	}
    }

  if (best_high == 0)
    best_low = 0;
  *lowpc = (unrelocated_addr) best_low;
  *highpc = (unrelocated_addr) best_high;
}

static void
record_die_block_ranges (struct die_info *die, struct block *block,
			 struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  buildsym_compunit *builder = cu->get_builder ();

  struct attribute *attr_high = die->attr (DW_AT_high_pc);
  struct attribute *attr_low = die->attr (DW_AT_low_pc);
  if (attr_high != nullptr && attr_low != nullptr)
    {
      CORE_ADDR low = (CORE_ADDR) attr_low->as_address ();
      CORE_ADDR high;
      if (cu->header.version >= 4 && attr_high->form_is_constant ())
	high = low + attr_high->constant_value (0);
      else
	high = (CORE_ADDR) attr_high->as_address ();
      if (high > low)
	builder->record_block_range
	  (block, per_objfile->relocate ((unrelocated_addr) low),
	   per_objfile->relocate ((unrelocated_addr) high) - 1);
    }

  std::optional<unsigned int> offset = die_ranges_offset (die, cu);
  if (offset.has_value ())
    {
      std::vector<blockrange> blockvec;
      walk_range_list (*offset, cu,
		       [&] (unrelocated_addr start, unrelocated_addr end)
		       {
			 CORE_ADDR s = per_objfile->relocate (start);
			 CORE_ADDR e = per_objfile->relocate (end);
			 builder->record_block_range (block, s, e - 1);
			 blockvec.emplace_back (s, e);
		       });
      block->set_ranges (make_blockranges (per_objfile->objfile, blockvec));
    }
}

/* Symbols.  */

/* The length of the ULEB128 at BUF, before END; 0 when it does not end
   there.  */

static size_t
uleb128_length (const kiv_byte *buf, const kiv_byte *end)
{
  for (const kiv_byte *p = buf; p < end; ++p)
    if ((*p & 0x80) == 0)
      return p - buf + 1;
  return 0;
}

/* The name of DIE in C-like languages, or null.  */

static const char *
dwarf2_name (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = die->attr (DW_AT_name);
  if (attr == nullptr || !attr->form_is_string ())
    return nullptr;
  const char *name = attr->as_string ();
  if (name == nullptr || *name == '\0')
    return nullptr;
  return name;
}

static const char *
dwarf2_linkage_name (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = die_attr (die, DW_AT_linkage_name, cu);
  if (attr == nullptr)
    attr = die_attr (die, DW_AT_MIPS_linkage_name, cu);
  if (attr == nullptr || !attr->form_is_string ())
    return nullptr;
  return attr->as_string ();
}

/* The name of DIE, following its abstract origin or specification.  */

static const char *
die_source_name (struct die_info *die, struct dwarf2_cu *cu)
{
  const char *name = dwarf2_name (die, cu);
  if (name != nullptr)
    return name;
  struct attribute *attr = die_attr (die, DW_AT_name, cu);
  if (attr != nullptr && attr->form_is_string () && attr->as_string () != nullptr
      && *attr->as_string () != '\0')
    return attr->as_string ();
  return nullptr;
}

static void
decode_variable_location (struct attribute *attr, struct symbol *sym,
			  struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct objfile *objfile = per_objfile->objfile;

  if (attr->form_is_block () && attr->as_block ()->size == 0)
    {
      sym->set_aclass_index (LOC_OPTIMIZED_OUT);
      return;
    }

  if (attr->form_is_block ())
    {
      const dwarf_block *block = attr->as_block ();
      mirt *abfd = objfile->obfd.get ();
      unsigned int dummy;

      if ((block->data[0] == DW_OP_addr
	   && block->size == 1 + (size_t) cu->header.addr_size)
	  || ((block->data[0] == DW_OP_GNU_addr_index
	       || block->data[0] == DW_OP_addrx)
	      && (block->size
		  == 1 + uleb128_length (&block->data[1],
					 block->data + block->size))))
	{
	  unrelocated_addr tem;
	  const kiv_byte *end = block->data + block->size;
	  if (block->data[0] == DW_OP_addr)
	    tem = cu->header.read_address (abfd, block->data + 1, end,
					   &dummy);
	  else
	    tem = read_addr_index_1 (per_objfile,
				     read_unsigned_leb128 (abfd,
							   block->data + 1,
							   end, &dummy),
				     cu->addr_base, cu->header.addr_size);
	  sym->set_aclass_index (LOC_STATIC);
	  CORE_ADDR addr = (CORE_ADDR) tem;
	  /* The section of the address, and its offset.  */
	  int best = -1;
	  for (obj_section *osect : objfile->sections ())
	    {
	      asection *sec = osect->the_mirt_section;
	      if ((sec->flags & SEC_ALLOC) == 0)
		continue;
	      if (sec->vma <= addr && addr < sec->vma + sec->size)
		{
		  best = sec->index;
		  break;
		}
	    }
	  if (best >= 0)
	    {
	      sym->set_section_index (best);
	      addr += objfile->section_offsets[best];
	    }
	  sym->set_value_address (addr);
	  return;
	}
    }

  /* Anything else is computed when the value is needed.  */
  locexpr_block *baton = obstack_zalloc<locexpr_block> (&objfile->objfile_obstack);
  baton->per_objfile = per_objfile;
  baton->per_cu = cu->per_cu;
  if (attr->form_is_block ())
    {
      baton->data = attr->as_block ()->data;
      baton->size = attr->as_block ()->size;
      sym->set_aclass_index (locexpr_aclass_index);
    }
  else if (attr->form_is_section_offset ())
    {
      baton->data = nullptr;
      baton->size = 0;
      sym->set_aclass_index (loclist_aclass_index);
      cu->has_location_list = true;
    }
  else
    {
      complaint ("invalid attribute class or form for '%s' in '%s'",
		 "location description", sym->natural_name ());
      baton->data = nullptr;
      baton->size = 0;
      sym->set_aclass_index (locexpr_aclass_index);
    }
  sym->aux_value = baton;
}

static void
set_symbol_const_value (struct attribute *attr, struct symbol *sym,
			struct dwarf2_cu *cu)
{
  switch (attr->form)
    {
    case DW_FORM_string:
    case DW_FORM_strp:
    case DW_FORM_strx:
    case DW_FORM_GNU_str_index:
    case DW_FORM_GNU_strp_alt:
    case DW_FORM_line_strp:
      sym->set_value_bytes ((const kiv_byte *) attr->as_string ());
      sym->set_aclass_index (LOC_CONST_BYTES);
      break;
    case DW_FORM_block1:
    case DW_FORM_block2:
    case DW_FORM_block4:
    case DW_FORM_block:
    case DW_FORM_exprloc:
    case DW_FORM_data16:
      {
	const dwarf_block *blk = attr->as_block ();
	struct type *type = sym->type ();
	if (type != nullptr && type->length () != blk->size)
	  complaint ("const value length mismatch for '%s', got %d,"
		     " expected %d", sym->print_name (), (int) blk->size,
		     (int) type->length ());
	sym->set_value_bytes (blk->data);
	sym->set_aclass_index (LOC_CONST_BYTES);
      }
      break;
    case DW_FORM_data1:
      sym->set_value_longest ((uint8_t) attr->as_unsigned ());
      sym->set_aclass_index (LOC_CONST);
      break;
    case DW_FORM_data2:
      sym->set_value_longest ((uint16_t) attr->as_unsigned ());
      sym->set_aclass_index (LOC_CONST);
      break;
    case DW_FORM_data4:
      sym->set_value_longest ((uint32_t) attr->as_unsigned ());
      sym->set_aclass_index (LOC_CONST);
      break;
    case DW_FORM_data8:
    case DW_FORM_udata:
      sym->set_value_longest ((LONGEST) attr->as_unsigned ());
      sym->set_aclass_index (LOC_CONST);
      break;
    case DW_FORM_sdata:
    case DW_FORM_implicit_const:
      sym->set_value_longest (attr->as_signed ());
      sym->set_aclass_index (LOC_CONST);
      break;
    default:
      complaint ("unsupported const value attribute form: '%s'",
		 dwarf_form_name (attr->form));
      sym->set_value_longest (0);
      sym->set_aclass_index (LOC_CONST);
      break;
    }
}

static struct symbol *
new_symbol (struct die_info *die, struct type *type, struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct objfile *objfile = per_objfile->objfile;
  buildsym_compunit *builder = cu->get_builder ();
  struct pending **list_to_add = nullptr;

  const char *name = die_source_name (die, cu);
  const char *linkagename = dwarf2_linkage_name (die, cu);
  if (name == nullptr
      && (die->tag == DW_TAG_subprogram
	  || die->tag == DW_TAG_inlined_subroutine
	  || die->tag == DW_TAG_entry_point))
    name = linkagename;
  if (name == nullptr)
    return nullptr;

  struct symbol *sym = new (&objfile->objfile_obstack) symbol;
  sym->set_language (cu->lang (), &objfile->objfile_obstack);

  if (linkagename != nullptr && cu->lang () == language_cplus
      && strcmp (linkagename, name) != 0)
    {
      /* The demangled linkage name is the qualified name, with the
	 parameters of a function.  */
      sym->compute_and_set_names (linkagename, false, objfile->per_mirt);
    }
  else if (linkagename != nullptr && cu->lang () != language_ada
	   && strcmp (linkagename, name) != 0)
    {
      sym->set_demangled_name (name, &objfile->objfile_obstack);
      sym->set_linkage_name (linkagename);
    }
  else
    sym->compute_and_set_names (name, false, objfile->per_mirt);

  if (die_flag_attr (die, DW_AT_artificial, cu))
    sym->set_is_artificial (true);

  sym->set_domain (UNDEF_DOMAIN);
  sym->set_aclass_index (LOC_OPTIMIZED_OUT);

  if (type != nullptr)
    sym->set_type (type);
  else
    sym->set_type (die_type (die, cu));

  struct attribute *attr
    = die_attr (die, die->tag == DW_TAG_inlined_subroutine
			? DW_AT_call_line : DW_AT_decl_line, cu);
  if (attr != nullptr)
    sym->set_line (attr->constant_value (0));

  attr = die_attr (die, die->tag == DW_TAG_inlined_subroutine
			  ? DW_AT_call_file : DW_AT_decl_file, cu);
  if (attr != nullptr
      && (attr->form_is_unsigned ()
	  || (attr->form_is_signed () && attr->as_signed () >= 0)))
    {
      int file_index = attr->form_is_unsigned () ? attr->as_unsigned ()
						 : attr->as_signed ();
      file_entry *fe = nullptr;
      if (cu->line_header != nullptr)
	fe = cu->line_header->file_name_at (file_index);
      if (fe == nullptr)
	complaint ("file index out of range");
      else
	sym->set_symtab (fe->symtab);
    }

  switch (die->tag)
    {
    case DW_TAG_label:
      attr = die_attr (die, DW_AT_low_pc, cu);
      if (attr != nullptr)
	{
	  sym->set_value_address (per_objfile->relocate (attr->as_address ()));
	  sym->set_section_index (objfile->sect_index_text);
	  sym->set_aclass_index (LOC_LABEL);
	}
      sym->set_domain (LABEL_DOMAIN);
      list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_subprogram:
      sym->set_aclass_index (LOC_BLOCK);
      sym->set_domain (FUNCTION_DOMAIN);
      attr = die_attr (die, DW_AT_external, cu);
      if ((attr != nullptr && attr->as_boolean ())
	  || cu->lang () == language_ada || cu->lang () == language_fortran)
	list_to_add = builder->get_global_symbols ();
      else
	list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_inlined_subroutine:
      sym->set_aclass_index (LOC_BLOCK);
      sym->set_domain (FUNCTION_DOMAIN);
      sym->set_is_inlined (true);
      list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_variable:
    case DW_TAG_constant:
    case DW_TAG_member:
      {
	sym->set_domain (VAR_DOMAIN);
	if (sym->type ()->code () == TYPE_CODE_VOID
	    && objfile->arch () != nullptr)
	  sym->set_type (builtin_type (objfile)->builtin_int);

	bool external = die_flag_attr (die, DW_AT_external, cu);
	attr = die_attr (die, DW_AT_const_value, cu);
	if (attr != nullptr)
	  {
	    set_symbol_const_value (attr, sym, cu);
	    list_to_add = (external ? builder->get_global_symbols ()
			   : cu->list_in_scope);
	    break;
	  }
	if (die->tag == DW_TAG_member)
	  break;

	attr = die_attr (die, DW_AT_location, cu);
	if (attr != nullptr)
	  {
	    decode_variable_location (attr, sym, cu);
	    if (sym->aclass () == LOC_STATIC
		&& sym->value_address () == 0
		&& !per_objfile->per_mirt->has_section_at_zero)
	      {
		/* The linker dropped the variable.  */
	      }
	    else if (external)
	      list_to_add = (cu->list_in_scope == builder->get_file_symbols ()
			     ? builder->get_global_symbols ()
			     : cu->list_in_scope);
	    else
	      list_to_add = cu->list_in_scope;
	  }
	else
	  {
	    if (external && die->attr (DW_AT_type) != nullptr)
	      {
		sym->set_aclass_index (LOC_UNRESOLVED);
		list_to_add = (cu->list_in_scope == builder->get_file_symbols ()
			       ? builder->get_global_symbols ()
			       : cu->list_in_scope);
	      }
	    else if (!die_is_declaration (die, cu))
	      list_to_add = cu->list_in_scope;
	  }
      }
      break;
    case DW_TAG_formal_parameter:
      {
	sym->set_domain (VAR_DOMAIN);
	struct context_stack *curr = builder->get_current_context_stack ();
	if (curr != nullptr && curr->name != nullptr)
	  sym->set_is_argument (true);
	attr = die_attr (die, DW_AT_location, cu);
	if (attr != nullptr)
	  decode_variable_location (attr, sym, cu);
	attr = die_attr (die, DW_AT_const_value, cu);
	if (attr != nullptr)
	  set_symbol_const_value (attr, sym, cu);
	list_to_add = cu->list_in_scope;
      }
      break;
    case DW_TAG_unspecified_parameters:
      break;
    case DW_TAG_class_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
    case DW_TAG_interface_type:
    case DW_TAG_enumeration_type:
    case DW_TAG_set_type:
      sym->set_aclass_index (LOC_TYPEDEF);
      switch (cu->lang ())
	{
	case language_c:
	case language_cplus:
	case language_objective_c:
	case language_opencl:
	case language_minimal:
	  sym->set_domain (STRUCT_DOMAIN);
	  break;
	default:
	  sym->set_domain (TYPE_DOMAIN);
	  break;
	}
      list_to_add = (cu->list_in_scope == builder->get_file_symbols ()
		     && cu->lang () == language_cplus
		     ? builder->get_global_symbols ()
		     : cu->list_in_scope);
      break;
    case DW_TAG_typedef:
    case DW_TAG_array_type:
    case DW_TAG_base_type:
    case DW_TAG_subrange_type:
    case DW_TAG_generic_subrange:
    case DW_TAG_unspecified_type:
      sym->set_aclass_index (LOC_TYPEDEF);
      sym->set_domain (TYPE_DOMAIN);
      list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_enumerator:
      sym->set_domain (VAR_DOMAIN);
      attr = die_attr (die, DW_AT_const_value, cu);
      if (attr != nullptr)
	set_symbol_const_value (attr, sym, cu);
      list_to_add = (cu->list_in_scope == builder->get_file_symbols ()
		     && cu->lang () == language_cplus
		     ? builder->get_global_symbols ()
		     : cu->list_in_scope);
      break;
    case DW_TAG_namespace:
    case DW_TAG_imported_declaration:
      sym->set_aclass_index (LOC_TYPEDEF);
      sym->set_domain (TYPE_DOMAIN);
      list_to_add = builder->get_global_symbols ();
      break;
    default:
      complaint ("unsupported tag: '%s'", dwarf_tag_name (die->tag));
      break;
    }

  if (list_to_add != nullptr)
    add_symbol_to_list (sym, list_to_add);

  return sym;
}

/* The DIE dispatch.  */

static void process_die (struct die_info *die, struct dwarf2_cu *cu);

/* Brackets the processing of one DIE.  */

class process_die_scope
{
public:
  process_die_scope (die_info *die, dwarf2_cu *cu)
    : m_die (die), m_cu (cu)
  {
    kiv_assert (!m_die->in_process);
    m_die->in_process = true;
  }

  ~process_die_scope ()
  {
    m_die->in_process = false;

    if (m_cu->line_header_owner == m_die)
      {
	delete m_cu->line_header;
	m_cu->line_header = nullptr;
	m_cu->line_header_owner = nullptr;
      }
  }

  process_die_scope (const process_die_scope &) = delete;
  process_die_scope &operator= (const process_die_scope &) = delete;

private:
  die_info *m_die;
  dwarf2_cu *m_cu;
};

static void
read_lexical_block_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  buildsym_compunit *builder = cu->get_builder ();
  unrelocated_addr unrel_low, unrel_high;

  switch (dwarf2_get_pc_bounds (die, &unrel_low, &unrel_high, cu))
    {
    case BOUNDS_INVALID:
      return;
    case BOUNDS_ABSENT:
      for (struct die_info *child = die->child;
	   child != nullptr && child->tag != 0; child = child->sibling)
	if (!child->in_process)
	  process_die (child, cu);
      return;
    default:
      break;
    }

  CORE_ADDR lowpc = per_objfile->relocate (unrel_low);
  CORE_ADDR highpc = per_objfile->relocate (unrel_high);

  builder->push_context (0, lowpc);
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    process_die (child, cu);

  struct context_stack cstk = builder->pop_context ();

  if (*builder->get_local_symbols () != nullptr
      || (*builder->get_local_using_directives ()) != nullptr)
    {
      struct block *block
	= builder->finish_block (nullptr, cstk.old_blocks, nullptr,
				 cstk.start_addr, highpc);
      record_die_block_ranges (die, block, cu);
    }

  *builder->get_local_symbols () = cstk.locals;
  builder->set_local_using_directives (cstk.local_using_directives);
}

static void
read_func_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct objfile *objfile = per_objfile->objfile;
  unrelocated_addr unrel_low, unrel_high;

  if (die->tag == DW_TAG_inlined_subroutine
      && (die->attr (DW_AT_call_line) == nullptr
	  || die->attr (DW_AT_call_file) == nullptr))
    {
      read_lexical_block_scope (die, cu);
      return;
    }

  const char *name = die_source_name (die, cu);
  if (name == nullptr)
    name = dwarf2_linkage_name (die, cu);
  if (name == nullptr)
    {
      complaint ("missing name for subprogram DIE at %s",
		 sect_offset_str (die->sect_off));
      return;
    }

  if (dwarf2_get_pc_bounds (die, &unrel_low, &unrel_high, cu)
      <= BOUNDS_INVALID)
    {
      struct attribute *attr = die->attr (DW_AT_external);
      bool external_p = attr != nullptr && attr->as_boolean ();
      attr = die->attr (DW_AT_inline);
      bool inlined_p = false;
      if (attr != nullptr && attr->form_is_constant ())
	{
	  int64_t value = attr->constant_value (-1);
	  inlined_p = (value == DW_INL_inlined
		       || value == DW_INL_declared_inlined);
	}
      attr = die->attr (DW_AT_declaration);
      bool decl_p = attr != nullptr && attr->as_boolean ();
      if (!external_p && !inlined_p && !decl_p)
	complaint ("cannot get low and high bounds for subprogram DIE at %s",
		   sect_offset_str (die->sect_off));
      return;
    }

  CORE_ADDR lowpc = per_objfile->relocate (unrel_low);
  CORE_ADDR highpc = per_objfile->relocate (unrel_high);

  buildsym_compunit *builder = cu->get_builder ();
  kiv_assert (builder != nullptr);

  struct context_stack *newobj = builder->push_context (0, lowpc);
  newobj->name = new_symbol (die, read_type_die (die, cu), cu);

  struct attribute *cc_attr = die_attr (die, DW_AT_calling_convention, cu);
  if (newobj->name != nullptr
      && (die_flag_attr (die, DW_AT_main_subprogram, cu)
	  || (cc_attr != nullptr
	      && cc_attr->constant_value (DW_CC_normal) == DW_CC_program)))
    set_objfile_main_name (objfile, newobj->name->linkage_name (),
			   cu->lang ());

  struct attribute *attr = die->attr (DW_AT_frame_base);
  if (attr != nullptr && newobj->name != nullptr)
    {
      locexpr_block *baton = obstack_zalloc<locexpr_block> (&objfile->objfile_obstack);
      baton->per_objfile = per_objfile;
      baton->per_cu = cu->per_cu;
      if (attr->form_is_block ())
	{
	  baton->data = attr->as_block ()->data;
	  baton->size = attr->as_block ()->size;
	  newobj->name->set_aclass_index (locexpr_block_aclass_index);
	}
      else
	{
	  baton->data = nullptr;
	  baton->size = 0;
	  newobj->name->set_aclass_index (loclist_block_aclass_index);
	}
      newobj->name->aux_value = baton;
    }

  cu->list_in_scope = builder->get_local_symbols ();

  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    process_die (child, cu);

  struct context_stack cstk = builder->pop_context ();
  struct block *block = builder->finish_block (cstk.name, cstk.old_blocks,
					       cstk.static_link, lowpc,
					       highpc);
  record_die_block_ranges (die, block, cu);

  *builder->get_local_symbols () = cstk.locals;
  builder->set_local_using_directives (cstk.local_using_directives);

  if (builder->outermost_context_p ())
    cu->list_in_scope = builder->get_file_symbols ();
}

static void
read_file_scope (struct die_info *die, struct dwarf2_cu *cu);

static void
process_die (struct die_info *die, struct dwarf2_cu *cu)
{
  process_die_scope scope (die, cu);

  switch (die->tag)
    {
    case DW_TAG_padding:
      break;
    case DW_TAG_compile_unit:
    case DW_TAG_partial_unit:
      /* Only the unit's top DIE opens the unit.  */
      if (die->parent != nullptr)
	complaint ("unit DIE at %s nested in another DIE [in module %s]",
		   sect_offset_str (die->sect_off),
		   objfile_name (cu->per_objfile->objfile));
      else
	read_file_scope (die, cu);
      break;
    case DW_TAG_subprogram:
    case DW_TAG_inlined_subroutine:
    case DW_TAG_entry_point:
      /* A nested function is read as part of its parent's block.  */
      read_func_scope (die, cu);
      break;
    case DW_TAG_lexical_block:
    case DW_TAG_try_block:
    case DW_TAG_catch_block:
      read_lexical_block_scope (die, cu);
      break;
    case DW_TAG_call_site:
    case DW_TAG_GNU_call_site:
      break;
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
    case DW_TAG_enumeration_type:
      {
	struct type *type = read_type_die (die, cu);
	if (die->attr (DW_AT_signature) == nullptr
	    && !die_is_declaration (die, cu))
	  new_symbol (die, type, cu);
	if (die->tag == DW_TAG_enumeration_type)
	  for (struct die_info *child = die->child;
	       child != nullptr && child->tag != 0; child = child->sibling)
	    if (child->tag == DW_TAG_enumerator)
	      new_symbol (child, type, cu);
      }
      break;
    case DW_TAG_subroutine_type:
    case DW_TAG_set_type:
    case DW_TAG_pointer_type:
    case DW_TAG_ptr_to_member_type:
    case DW_TAG_reference_type:
    case DW_TAG_rvalue_reference_type:
    case DW_TAG_string_type:
    case DW_TAG_const_type:
    case DW_TAG_volatile_type:
    case DW_TAG_restrict_type:
    case DW_TAG_atomic_type:
      /* Read on first use.  */
      break;
    case DW_TAG_array_type:
    case DW_TAG_base_type:
    case DW_TAG_subrange_type:
    case DW_TAG_generic_subrange:
    case DW_TAG_typedef:
    case DW_TAG_unspecified_type:
      new_symbol (die, read_type_die (die, cu), cu);
      break;
    case DW_TAG_namespace:
      /* The members; their qualified names come from their linkage
	 names.  */
      for (struct die_info *child = die->child;
	   child != nullptr && child->tag != 0; child = child->sibling)
	process_die (child, cu);
      break;
    case DW_TAG_common_block:
    case DW_TAG_module:
    case DW_TAG_imported_declaration:
    case DW_TAG_imported_module:
    case DW_TAG_imported_unit:
      /* Namespaces, modules, imports and common blocks are read by
	 the language-specific readers that are not built yet.  */
      break;
    default:
      new_symbol (die, nullptr, cu);
      break;
    }
}

/* Units.  */

compunit_symtab *
dwarf2_cu::start_compunit_symtab (const char *name, const char *comp_dir,
				  CORE_ADDR low_pc)
{
  kiv_assert (m_builder == nullptr);

  m_builder.reset (new buildsym_compunit (this->per_objfile->objfile,
					  name, comp_dir, name, lang (),
					  low_pc));

  list_in_scope = m_builder->get_file_symbols ();

  m_builder->record_debugformat
    (this->per_objfile->objfile->intern
       (string_printf ("DWARF %d", this->header.version).c_str ()));
  m_builder->record_producer (producer);

  return m_builder->get_compunit_symtab ();
}

static void
read_file_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct objfile *objfile = per_objfile->objfile;
  unrelocated_addr unrel_low, unrel_high;

  prepare_unit_language (cu, die, cu->per_cu->lang (false));

  get_scope_pc_bounds (die, &unrel_low, &unrel_high, cu);
  if ((CORE_ADDR) unrel_low == ~(CORE_ADDR) 0)
    unrel_low = unrel_high;
  CORE_ADDR lowpc = per_objfile->relocate (unrel_low);

  const char *name = die_string_attr (die, DW_AT_name, cu);
  const char *comp_dir = die_string_attr (die, DW_AT_comp_dir, cu);
  if (name == nullptr)
    name = "<unknown>";
  if (comp_dir != nullptr && *comp_dir != '\0')
    comp_dir = objfile->intern (comp_dir);

  cu->start_compunit_symtab (name, comp_dir, lowpc);

  kiv_assert (per_objfile->sym_cu == nullptr);
  per_objfile->sym_cu = cu;

  try
    {
      handle_DW_AT_stmt_list (die, cu, comp_dir, unrel_low,
			      unrel_low != unrel_high);

      for (struct die_info *child = die->child;
	   child != nullptr && child->tag != 0; child = child->sibling)
	process_die (child, cu);
    }
  catch (...)
    {
      per_objfile->sym_cu = nullptr;
      throw;
    }

  per_objfile->sym_cu = nullptr;
}

void
process_full_compile_unit (dwarf2_cu *cu, enum language pretend_language)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  unrelocated_addr lowpc, highpc;

  find_unit_base_address (cu->dies, cu);

  switch (cu->dies->tag)
    {
    case DW_TAG_compile_unit:
    case DW_TAG_partial_unit:
    case DW_TAG_type_unit:
      break;
    default:
      error ("Dwarf Error: unexpected tag '%s' at offset %s [in module %s]",
	     dwarf_tag_name (cu->dies->tag),
	     sect_offset_str (cu->per_cu->sect_off),
	     objfile_name (per_objfile->objfile));
    }

  process_die (cu->dies, cu);

  buildsym_compunit *builder = cu->get_builder ();
  compunit_symtab *cust = nullptr;
  if (builder != nullptr)
    {
      get_scope_pc_bounds (cu->dies, &lowpc, &highpc, cu);
      CORE_ADDR addr = per_objfile->relocate (highpc);
      struct block *static_block
	= builder->end_compunit_symtab_get_static_block (addr, 0, 1);

      record_die_block_ranges (cu->dies, static_block, cu);

      cust = builder->end_compunit_symtab_from_static_block (static_block, 0);
      if (cust != nullptr)
	{
	  if (!(cu->lang () == language_c
		&& cust->primary_filetab ()->language () != language_unknown))
	    cust->primary_filetab ()->set_language (cu->lang ());

	  /* Producers before gcc 4.5 described epilogues wrongly; the
	     producer check comes with the producer tests.  */
	  cust->set_epilogue_unwind_valid (true);
	}
    }

  per_objfile->set_symtab (cu->per_cu, cust);
  per_objfile->per_mirt->just_read_cus.push_back (cu->per_cu);
  cu->m_builder.reset ();
}

void
process_full_type_unit (dwarf2_cu *cu, enum language pretend_language)
{
  kiv_assert (cu->per_cu->is_debug_types);
  error ("Dwarf Error: type units are not supported yet [in module %s]",
	 objfile_name (cu->per_objfile->objfile));
}

void
process_unit_includes (dwarf2_per_objfile *per_objfile)
{
  /* Imported units are not read yet, so no unit includes another.  */
  per_objfile->per_mirt->just_read_cus.clear ();
}
