/* Abbreviation tables.  */

#include "debugger/dwarf2/abbrev.h"

#include <vector>

#include "debugger/dwarf2/leb.h"
#include "debugger/dwarf2/section.h"
#include "kivsupport/errors.h"
#include "libtorv/dwarf2.h"
#include "libtorv/libtorv.h"

static hashval_t
hash_abbrev (const void *item)
{
  const struct abbrev_info *info = (const struct abbrev_info *) item;
  return info->number;
}

static int
eq_abbrev (const void *lhs, const void *rhs)
{
  const struct abbrev_info *l_info = (const struct abbrev_info *) lhs;
  const struct abbrev_info *r_info = (const struct abbrev_info *) rhs;
  return l_info->number == r_info->number;
}

abbrev_table::abbrev_table (sect_offset off, struct dwarf2_section_info *sect)
  : sect_off (off),
    section (sect),
    m_abbrevs (htab_create_alloc (20, hash_abbrev, eq_abbrev, nullptr,
				  xcalloc, rpl_free))
{
}

void
abbrev_table::add_abbrev (struct abbrev_info *abbrev)
{
  void **slot = htab_find_slot_with_hash (m_abbrevs.get (), abbrev,
					  abbrev->number, HTAB_INSERT);
  *slot = abbrev;
}

/* Whether the DIEs of an abbreviation with these facts matter to the
   index.  */

static bool
tag_interesting_for_index (unsigned int tag)
{
  switch (tag)
    {
    case DW_TAG_array_type:
    case DW_TAG_class_type:
    case DW_TAG_entry_point:
    case DW_TAG_enumeration_type:
    case DW_TAG_imported_declaration:
    case DW_TAG_string_type:
    case DW_TAG_structure_type:
    case DW_TAG_subroutine_type:
    case DW_TAG_typedef:
    case DW_TAG_union_type:
    case DW_TAG_inlined_subroutine:
    case DW_TAG_module:
    case DW_TAG_ptr_to_member_type:
    case DW_TAG_set_type:
    case DW_TAG_subrange_type:
    case DW_TAG_base_type:
    case DW_TAG_constant:
    case DW_TAG_enumerator:
    case DW_TAG_subprogram:
    case DW_TAG_variable:
    case DW_TAG_interface_type:
    case DW_TAG_namespace:
    case DW_TAG_unspecified_type:
    case DW_TAG_imported_unit:
    case DW_TAG_generic_subrange:
      return true;
    }

  return false;
}

abbrev_table_up
abbrev_table::read (struct dwarf2_section_info *section,
		    sect_offset sect_off)
{
  mirt *abfd = section->get_mirt_owner ();
  const kiv_byte *abbrev_ptr;
  struct abbrev_info *cur_abbrev;

  abbrev_table_up abbrev_table (new struct abbrev_table (sect_off, section));
  struct obstack *obstack = &abbrev_table->m_abbrev_obstack;

  kiv_assert (section->readin);

  const kiv_byte *end = section->buffer + section->size;
  if ((uint64_t) sect_off >= section->size)
    error ("Dwarf Error: abbreviation table at offset %s lies past the end"
	   " of the %s section [in module %s]",
	   sect_offset_str (sect_off), section->get_name (),
	   section->get_file_name ());
  abbrev_ptr = section->buffer + to_underlying (sect_off);

  std::vector<attr_abbrev> attrs;
  while (true)
    {
      unsigned int bytes_read;
      unsigned int abbrev_number = read_unsigned_leb128 (abfd, abbrev_ptr,
							 end, &bytes_read);
      if (abbrev_number == 0)
	break;
      abbrev_ptr += bytes_read;

      /* The fixed part and the attributes are one allocation.  */
      attrs.clear ();

      unsigned int tag = read_unsigned_leb128 (abfd, abbrev_ptr, end,
					       &bytes_read);
      abbrev_ptr += bytes_read;
      dwarf_check_room (abfd, abbrev_ptr, end, 1);
      bool has_children = read_1_byte (abfd, abbrev_ptr) != 0;
      abbrev_ptr += 1;

      bool has_name = false;
      bool has_linkage_name = false;
      bool has_specification_or_origin = false;
      bool has_external = false;
      bool is_declaration = false;

      /* The attribute specifications, up to the (0, 0) pair.  */
      unsigned int size = 0;
      bool is_csize = true;
      int sibling_offset = -1;
      while (true)
	{
	  struct attr_abbrev cur_attr;

	  cur_attr.name = read_unsigned_leb128 (abfd, abbrev_ptr, end,
						&bytes_read);
	  abbrev_ptr += bytes_read;
	  cur_attr.form = read_unsigned_leb128 (abfd, abbrev_ptr, end,
						&bytes_read);
	  abbrev_ptr += bytes_read;
	  if (cur_attr.form == DW_FORM_implicit_const)
	    {
	      cur_attr.implicit_const = read_signed_leb128 (abfd, abbrev_ptr,
							    end, &bytes_read);
	      abbrev_ptr += bytes_read;
	    }
	  else
	    cur_attr.implicit_const = -1;

	  if (cur_attr.name == 0)
	    break;

	  switch (cur_attr.name)
	    {
	    case DW_AT_name:
	      has_name = true;
	      break;
	    case DW_AT_linkage_name:
	    case DW_AT_MIPS_linkage_name:
	      has_linkage_name = true;
	      break;
	    case DW_AT_specification:
	    case DW_AT_abstract_origin:
	    case DW_AT_extension:
	      has_specification_or_origin = true;
	      break;
	    case DW_AT_external:
	      has_external = true;
	      break;
	    case DW_AT_declaration:
	      if (cur_attr.form == DW_FORM_flag_present)
		is_declaration = true;
	      break;
	    case DW_AT_sibling:
	      if (is_csize && cur_attr.form == DW_FORM_ref4)
		sibling_offset = size;
	      break;
	    }

	  switch (cur_attr.form)
	    {
	    case DW_FORM_data1:
	    case DW_FORM_ref1:
	    case DW_FORM_flag:
	    case DW_FORM_strx1:
	      size += 1;
	      break;
	    case DW_FORM_flag_present:
	    case DW_FORM_implicit_const:
	      break;
	    case DW_FORM_data2:
	    case DW_FORM_ref2:
	    case DW_FORM_strx2:
	      size += 2;
	      break;
	    case DW_FORM_strx3:
	      size += 3;
	      break;
	    case DW_FORM_data4:
	    case DW_FORM_ref4:
	    case DW_FORM_strx4:
	      size += 4;
	      break;
	    case DW_FORM_data8:
	    case DW_FORM_ref8:
	    case DW_FORM_ref_sig8:
	      size += 8;
	      break;
	    case DW_FORM_data16:
	      size += 16;
	      break;

	    default:
	      is_csize = false;
	      break;
	    }

	  attrs.push_back (cur_attr);
	}

      cur_abbrev = (struct abbrev_info *) obstack_new_object
	(obstack, (sizeof (struct abbrev_info)
		   + ((attrs.size () > 0 ? attrs.size () - 1 : 0)
		      * sizeof (struct attr_abbrev))));
      cur_abbrev->number = abbrev_number;
      cur_abbrev->tag = (enum dwarf_tag) tag;
      cur_abbrev->has_children = has_children;
      cur_abbrev->num_attrs = attrs.size ();
      for (size_t i = 0; i < attrs.size (); ++i)
	cur_abbrev->attrs[i] = attrs[i];

      /* Which DIEs the indexer must look at.  */
      if (!has_name && !has_linkage_name && !has_specification_or_origin)
	{
	  /* Anonymous enumerations and namespaces still hold names.  */
	  cur_abbrev->interesting = (cur_abbrev->tag == DW_TAG_enumeration_type
				     || cur_abbrev->tag == DW_TAG_namespace);
	}
      else if ((cur_abbrev->tag == DW_TAG_structure_type
		|| cur_abbrev->tag == DW_TAG_class_type
		|| cur_abbrev->tag == DW_TAG_union_type)
	       && cur_abbrev->has_children)
	{
	  /* Their members may be interesting even for a declaration.  */
	  cur_abbrev->interesting = true;
	}
      else if (is_declaration)
	{
	  /* Only external variables are indexed as declarations.  */
	  cur_abbrev->interesting = (cur_abbrev->tag == DW_TAG_variable
				     && has_external);
	}
      else
	cur_abbrev->interesting = tag_interesting_for_index (cur_abbrev->tag);

      /* A DIE without children needs no sibling pointer when its size
	 is known.  */
      if (!cur_abbrev->has_children && is_csize)
	sibling_offset = -1;

      cur_abbrev->size_if_constant = is_csize && size <= 0xffff ? size : 0;
      cur_abbrev->sibling_offset
	= sibling_offset < 0 || sibling_offset >= 0xffff
	  ? (unsigned short) -1 : sibling_offset;

      abbrev_table->add_abbrev (cur_abbrev);
    }

  return abbrev_table;
}

/* The cache.  */

hashval_t
abbrev_cache::hash_table (const void *item)
{
  const struct abbrev_table *table = (const struct abbrev_table *) item;
  return (hashval_t) to_underlying (table->sect_off);
}

int
abbrev_cache::eq_table (const void *lhs, const void *rhs)
{
  const struct abbrev_table *l_table = (const struct abbrev_table *) lhs;
  const search_key *key = (const search_key *) rhs;
  return (l_table->section == key->section
	  && l_table->sect_off == key->offset);
}

static void
delete_abbrev_table (void *item)
{
  delete (struct abbrev_table *) item;
}

abbrev_cache::abbrev_cache ()
  : m_tables (htab_create_alloc (20, hash_table, eq_table,
				 delete_abbrev_table, xcalloc, rpl_free))
{
}

void
abbrev_cache::add (abbrev_table_up table)
{
  /* A null table is ignored.  */
  if (table == nullptr)
    return;

  search_key key = { table->section, table->sect_off };
  void **slot = htab_find_slot_with_hash (m_tables.get (), &key,
					  (hashval_t) to_underlying
					    (table->sect_off),
					  HTAB_INSERT);
  /* A table is read once per batch.  */
  kiv_assert (*slot == nullptr);
  *slot = (void *) table.release ();
}
