/* Reading the type a DIE describes: base types, pointers and
   references, typedefs and qualifiers, structures, unions,
   enumerations, arrays and function types.  */

#include <cstring>

#include "debugger/dwarf2/full-symbols.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"

/* The key of a DIE in the per-objfile type table.  */

static uint64_t
die_type_key (dwarf2_per_cu_data *per_cu, sect_offset sect_off)
{
  uint64_t key = to_underlying (sect_off);
  if (per_cu->is_debug_types)
    key |= (uint64_t) 1 << 63;
  return key;
}

struct type *
dwarf2_per_objfile::get_type_for_die (dwarf2_per_cu_data *per_cu,
				      sect_offset sect_off) const
{
  auto it = m_die_types.find (die_type_key (per_cu, sect_off));
  return it == m_die_types.end () ? nullptr : it->second;
}

void
dwarf2_per_objfile::set_type_for_die (dwarf2_per_cu_data *per_cu,
				      sect_offset sect_off, struct type *type)
{
  m_die_types[die_type_key (per_cu, sect_off)] = type;
}

static type_allocator
unit_type_allocator (struct dwarf2_cu *cu)
{
  return type_allocator (cu->per_objfile->objfile, cu->lang ());
}

struct type *
objfile_void_type (struct dwarf2_cu *cu)
{
  type_allocator alloc = unit_type_allocator (cu);
  return alloc.new_type (TYPE_CODE_VOID, 0, "void");
}

static const char *
type_name_of (struct die_info *die)
{
  struct attribute *attr = die->attr (DW_AT_name);
  if (attr == nullptr || !attr->form_is_string ())
    return nullptr;
  return attr->as_string ();
}

/* DW_AT_byte_size, or DEFAULT_SIZE.  */

static int64_t
type_byte_size (struct die_info *die, int64_t default_size)
{
  struct attribute *attr = die->attr (DW_AT_byte_size);
  if (attr == nullptr || !attr->form_is_constant ())
    return default_size;
  return attr->constant_value (default_size);
}

/* The type DIE's DW_AT_type names, or void.  */

struct type *
die_type (struct die_info *die, struct dwarf2_cu *cu)
{
  /* A definition may leave its type to its declaration.  */
  struct dwarf2_cu *attr_cu = cu;
  struct attribute *attr = die->attr (DW_AT_type);
  for (int depth = 0; attr == nullptr && depth < 32; ++depth)
    {
      struct attribute *spec = die->attr (DW_AT_specification);
      if (spec == nullptr)
	spec = die->attr (DW_AT_abstract_origin);
      if (spec == nullptr)
	break;
      die = follow_die_ref (die, spec, &attr_cu);
      attr = die->attr (DW_AT_type);
    }
  cu = attr_cu;
  if (attr == nullptr)
    return objfile_void_type (cu);

  /* Types in type units are reached by signature, which needs the
     type-unit reader.  */
  if (attr->form == DW_FORM_ref_sig8)
    {
      complaint ("type units are not read yet: DIE at %s refers to type"
		 " signature %s", sect_offset_str (die->sect_off),
		 hex_string (attr->as_signature ()));
      type_allocator alloc = unit_type_allocator (cu);
      return alloc.new_type (TYPE_CODE_ERROR, 0, "<unknown type in DWARF>");
    }

  struct dwarf2_cu *type_cu = cu;
  struct die_info *type_die = follow_die_ref (die, attr, &type_cu);
  return read_type_die (type_die, type_cu);
}

/* A floating-point type of BITS named NAME, in the architecture's format
   for it; without an architecture (or a format of that size) the type
   has no format and its values cannot be converted.  */

static struct type *
dwarf2_init_float_type (struct dwarf2_cu *cu, int bits, const char *name)
{
  type_allocator alloc = unit_type_allocator (cu);
  struct kivarch *arch = cu->per_objfile->objfile->arch ();
  const struct floatformat **format = nullptr;

  if (arch != nullptr)
    format = kivarch_floatformat_for_type (arch, name, bits);
  if (format == nullptr)
    return alloc.new_type (TYPE_CODE_FLT, bits, name);
  return init_float_type (alloc, bits, name, format);
}

static struct type *
read_base_type (struct die_info *die, struct dwarf2_cu *cu)
{
  type_allocator alloc = unit_type_allocator (cu);
  struct attribute *attr = die->attr (DW_AT_encoding);
  int encoding = attr != nullptr ? attr->constant_value (0) : 0;
  int bits = type_byte_size (die, 0) * 8;
  const char *name = type_name_of (die);
  struct type *type;

  switch (encoding)
    {
    case DW_ATE_boolean:
      type = init_boolean_type (alloc, bits, 1, name);
      break;
    case DW_ATE_float:
      type = dwarf2_init_float_type (cu, bits, name);
      break;
    case DW_ATE_complex_float:
      {
	struct type *part = dwarf2_init_float_type (cu, bits / 2, nullptr);
	type = init_complex_type (name, part);
      }
      break;
    case DW_ATE_signed:
      type = init_integer_type (alloc, bits, 0, name);
      break;
    case DW_ATE_unsigned:
      type = init_integer_type (alloc, bits, 1, name);
      break;
    case DW_ATE_signed_char:
      type = init_character_type (alloc, bits, 0, name);
      break;
    case DW_ATE_unsigned_char:
    case DW_ATE_UTF:
      type = init_character_type (alloc, bits, 1, name);
      break;
    default:
      complaint ("unsupported DW_AT_encoding: '%s'",
		 dwarf_type_encoding_name (encoding));
      type = alloc.new_type (TYPE_CODE_ERROR, bits, name);
      break;
    }
  return type;
}

static struct type *
read_pointer_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *target = die_type (die, cu);
  type_allocator alloc = unit_type_allocator (cu);
  int bits = type_byte_size (die, cu->header.addr_size) * 8;
  return init_pointer_type (alloc, bits, nullptr, target);
}

static struct type *
read_reference_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *target = die_type (die, cu);
  type_allocator alloc = unit_type_allocator (cu);
  int bits = type_byte_size (die, cu->header.addr_size) * 8;
  struct type *type
    = alloc.new_type (die->tag == DW_TAG_rvalue_reference_type
		      ? TYPE_CODE_RVALUE_REF : TYPE_CODE_REF, bits, nullptr);
  type->set_target_type (target);
  type->set_is_unsigned (true);
  return type;
}

static struct type *
read_struct_type (struct die_info *die, struct dwarf2_cu *cu)
{
  type_allocator alloc = unit_type_allocator (cu);
  struct type *type = alloc.new_type ();

  switch (die->tag)
    {
    case DW_TAG_union_type:
      type->set_code (TYPE_CODE_UNION);
      break;
    default:
      type->set_code (TYPE_CODE_STRUCT);
      break;
    }
  if (die->tag == DW_TAG_class_type)
    type->set_is_declared_class (true);
  type->set_name (type_name_of (die));
  type->set_length (type_byte_size (die, 0));

  struct attribute *decl = die->attr (DW_AT_declaration);
  if (decl != nullptr && decl->as_boolean ())
    {
      type->set_is_stub (true);
      type->set_stub_is_supported (true);
    }

  /* Members may refer to the type itself.  */
  cu->per_objfile->set_type_for_die (cu->per_cu, die->sect_off, type);

  int nfields = 0;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    if (child->tag == DW_TAG_member && child->attr (DW_AT_external) == nullptr
	&& child->attr (DW_AT_declaration) == nullptr)
      ++nfields;

  type->alloc_fields (nfields);
  int i = 0;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    {
      if (child->tag != DW_TAG_member
	  || child->attr (DW_AT_external) != nullptr
	  || child->attr (DW_AT_declaration) != nullptr)
	continue;

      struct field &f = type->field (i++);
      f.set_name (type_name_of (child));
      f.set_type (die_type (child, cu));

      LONGEST bitpos = 0;
      struct attribute *attr = child->attr (DW_AT_data_bit_offset);
      if (attr != nullptr && attr->form_is_constant ())
	bitpos = attr->constant_value (0);
      else
	{
	  attr = child->attr (DW_AT_data_member_location);
	  if (attr != nullptr && attr->form_is_constant ())
	    bitpos = attr->constant_value (0) * 8;
	  else if (attr != nullptr)
	    complaint ("unsupported member location form for '%s'",
		       f.name () != nullptr ? f.name () : "<anonymous>");
	}
      attr = child->attr (DW_AT_bit_size);
      if (attr != nullptr && attr->form_is_constant ())
	f.set_bitsize (attr->constant_value (0));
      f.set_loc_bitpos (bitpos);
    }

  return type;
}

static struct type *
read_enumeration_type (struct die_info *die, struct dwarf2_cu *cu)
{
  type_allocator alloc = unit_type_allocator (cu);
  struct type *type = alloc.new_type ();

  type->set_code (TYPE_CODE_ENUM);
  type->set_name (type_name_of (die));
  type->set_length (type_byte_size (die, 4));
  cu->per_objfile->set_type_for_die (cu->per_cu, die->sect_off, type);

  int nfields = 0;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    if (child->tag == DW_TAG_enumerator)
      ++nfields;

  type->alloc_fields (nfields);
  bool unsigned_enum = true;
  int i = 0;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    {
      if (child->tag != DW_TAG_enumerator)
	continue;
      struct field &f = type->field (i++);
      f.set_name (type_name_of (child));
      struct attribute *attr = child->attr (DW_AT_const_value);
      LONGEST value = 0;
      if (attr != nullptr && attr->form_is_constant ())
	value = attr->constant_value (0);
      if (value < 0)
	unsigned_enum = false;
      f.set_loc_enumval (value);
    }
  if (unsigned_enum)
    type->set_is_unsigned (true);

  return type;
}

static struct type *
read_array_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *element_type = die_type (die, cu);
  type_allocator alloc = unit_type_allocator (cu);

  std::vector<struct type *> ranges;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    {
      if (child->tag != DW_TAG_subrange_type)
	continue;

      LONGEST low = 0, high = -1;
      struct attribute *attr = child->attr (DW_AT_lower_bound);
      if (attr != nullptr && attr->form_is_constant ())
	low = attr->constant_value (0);
      attr = child->attr (DW_AT_upper_bound);
      if (attr != nullptr && attr->form_is_constant ())
	high = attr->constant_value (0);
      else
	{
	  attr = child->attr (DW_AT_count);
	  if (attr != nullptr && attr->form_is_constant ())
	    high = low + attr->constant_value (0) - 1;
	}

      struct type *index_type = init_integer_type (alloc, 64, 0, "long");
      ranges.push_back (create_static_range_type (alloc, index_type, low,
						  high));
    }

  if (ranges.empty ())
    {
      struct type *index_type = init_integer_type (alloc, 64, 0, "long");
      ranges.push_back (create_static_range_type (alloc, index_type, 0, -1));
    }

  struct type *type = element_type;
  for (auto it = ranges.rbegin (); it != ranges.rend (); ++it)
    type = create_array_type (alloc, type, *it);

  const char *name = type_name_of (die);
  if (name != nullptr)
    type->set_name (name);
  return type;
}

static struct type *
read_subroutine_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *return_type = die_type (die, cu);
  type_allocator alloc = unit_type_allocator (cu);
  struct type *ftype = alloc.new_type (TYPE_CODE_FUNC, 8, nullptr);
  ftype->set_target_type (return_type);

  struct attribute *attr = die->attr (DW_AT_prototyped);
  if (attr != nullptr && attr->as_boolean ())
    ftype->set_is_prototyped (true);
  else if (cu->lang () != language_c && cu->lang () != language_objective_c
	   && cu->lang () != language_opencl)
    ftype->set_is_prototyped (true);

  cu->per_objfile->set_type_for_die (cu->per_cu, die->sect_off, ftype);

  int nparams = 0;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    if (child->tag == DW_TAG_formal_parameter)
      ++nparams;
    else if (child->tag == DW_TAG_unspecified_parameters)
      ftype->set_has_varargs (true);

  ftype->alloc_fields (nparams);
  int i = 0;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    if (child->tag == DW_TAG_formal_parameter)
      {
	struct field &f = ftype->field (i++);
	f.set_type (die_type (child, cu));
	struct attribute *art = child->attr (DW_AT_artificial);
	if (art != nullptr && art->as_boolean ())
	  f.set_is_artificial (true);
      }

  return ftype;
}

static struct type *
read_typedef (struct die_info *die, struct dwarf2_cu *cu)
{
  type_allocator alloc = unit_type_allocator (cu);
  const char *name = type_name_of (die);
  struct type *this_type = alloc.new_type (TYPE_CODE_TYPEDEF, 0, name);
  this_type->set_target_is_stub (true);
  cu->per_objfile->set_type_for_die (cu->per_cu, die->sect_off, this_type);

  struct type *target = die_type (die, cu);
  if (target == this_type)
    {
      complaint ("Self-referential DW_TAG_typedef - DIE at %s [in module %s]",
		 sect_offset_str (die->sect_off),
		 objfile_name (cu->per_objfile->objfile));
      target = nullptr;
    }
  this_type->set_target_type (target);
  this_type->set_target_is_stub (false);
  return this_type;
}

/* A copy of TYPE with the qualifier of TAG; the copy shares the main
   type.  */

static struct type *
read_qualified_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *base = die_type (die, cu);
  switch (die->tag)
    {
    case DW_TAG_const_type:
      return make_cv_type (1, 0, base, nullptr);
    case DW_TAG_volatile_type:
      return make_cv_type (0, 1, base, nullptr);
    case DW_TAG_restrict_type:
      return make_restrict_type (base);
    case DW_TAG_atomic_type:
      return make_atomic_type (base);
    default:
      return base;
    }
}

/* How many type DIEs are being read, one inside the other.  */
static int type_read_depth;

struct type *
read_type_die (struct die_info *die, struct dwarf2_cu *cu)
{
  dwarf2_per_objfile *per_objfile = cu->per_objfile;
  struct type *this_type = per_objfile->get_type_for_die (cu->per_cu,
							  die->sect_off);
  if (this_type != nullptr)
    return this_type;

  /* A chain of pointers and qualifiers that loops back on itself would
     otherwise recurse forever.  */
  if (type_read_depth >= 1024)
    error ("Dwarf Error: type of DIE at %s refers to itself [in module %s]",
	   sect_offset_str (die->sect_off),
	   objfile_name (per_objfile->objfile));
  ++type_read_depth;
  struct depth_restorer
  {
    ~depth_restorer () { --type_read_depth; }
  } restorer;

  switch (die->tag)
    {
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
      this_type = read_struct_type (die, cu);
      break;
    case DW_TAG_enumeration_type:
      this_type = read_enumeration_type (die, cu);
      break;
    case DW_TAG_subprogram:
    case DW_TAG_subroutine_type:
    case DW_TAG_inlined_subroutine:
      this_type = read_subroutine_type (die, cu);
      break;
    case DW_TAG_array_type:
      this_type = read_array_type (die, cu);
      break;
    case DW_TAG_pointer_type:
      this_type = read_pointer_type (die, cu);
      break;
    case DW_TAG_reference_type:
    case DW_TAG_rvalue_reference_type:
      this_type = read_reference_type (die, cu);
      break;
    case DW_TAG_const_type:
    case DW_TAG_volatile_type:
    case DW_TAG_restrict_type:
    case DW_TAG_atomic_type:
      this_type = read_qualified_type (die, cu);
      break;
    case DW_TAG_typedef:
      this_type = read_typedef (die, cu);
      break;
    case DW_TAG_base_type:
      this_type = read_base_type (die, cu);
      break;
    case DW_TAG_unspecified_type:
      {
	type_allocator alloc = unit_type_allocator (cu);
	this_type = alloc.new_type (TYPE_CODE_VOID, 0, type_name_of (die));
      }
      break;
    default:
      {
	complaint ("unexpected tag in read_type_die: '%s'",
		   dwarf_tag_name (die->tag));
	type_allocator alloc = unit_type_allocator (cu);
	this_type = alloc.new_type (TYPE_CODE_ERROR, 0,
				    "<unknown type in DWARF>");
      }
      break;
    }

  per_objfile->set_type_for_die (cu->per_cu, die->sect_off, this_type);
  return this_type;
}
