/* Target-description features, registers and types, and their XML
   form.  */

#include "kivsupport/tdesc.h"

#include <cstdarg>

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

namespace
{

/* The predefined types, indexed by kind.  Built on first use, so that
   builders running during static initialisation find them, and never
   destroyed, so that descriptions torn down at exit can still refer to
   them.  */
tdesc_type_builtin *const *
predefined_types ()
{
  static tdesc_type_builtin *const types[] = {
    new tdesc_type_builtin ("bool", TDESC_TYPE_BOOL),
    new tdesc_type_builtin ("int8", TDESC_TYPE_INT8),
    new tdesc_type_builtin ("int16", TDESC_TYPE_INT16),
    new tdesc_type_builtin ("int32", TDESC_TYPE_INT32),
    new tdesc_type_builtin ("int64", TDESC_TYPE_INT64),
    new tdesc_type_builtin ("int128", TDESC_TYPE_INT128),
    new tdesc_type_builtin ("uint8", TDESC_TYPE_UINT8),
    new tdesc_type_builtin ("uint16", TDESC_TYPE_UINT16),
    new tdesc_type_builtin ("uint32", TDESC_TYPE_UINT32),
    new tdesc_type_builtin ("uint64", TDESC_TYPE_UINT64),
    new tdesc_type_builtin ("uint128", TDESC_TYPE_UINT128),
    new tdesc_type_builtin ("code_ptr", TDESC_TYPE_CODE_PTR),
    new tdesc_type_builtin ("data_ptr", TDESC_TYPE_DATA_PTR),
    new tdesc_type_builtin ("ieee_half", TDESC_TYPE_IEEE_HALF),
    new tdesc_type_builtin ("ieee_single", TDESC_TYPE_IEEE_SINGLE),
    new tdesc_type_builtin ("ieee_double", TDESC_TYPE_IEEE_DOUBLE),
    new tdesc_type_builtin ("arm_fpa_ext", TDESC_TYPE_ARM_FPA_EXT),
    new tdesc_type_builtin ("i387_ext", TDESC_TYPE_I387_EXT),
    new tdesc_type_builtin ("bfloat16", TDESC_TYPE_BFLOAT16),
  };
  static_assert (sizeof (types) / sizeof (types[0]) == TDESC_TYPE_BFLOAT16 + 1,
		 "one predefined type per predefined kind");
  return types;
}

constexpr int predefined_count = TDESC_TYPE_BFLOAT16 + 1;

}

tdesc_reg::tdesc_reg (struct tdesc_feature *feature, const std::string &name_,
		      long regnum, int save_restore_, const char *group_,
		      int bitsize_, const char *type_)
  : name (name_), target_regnum (regnum),
    save_restore (save_restore_),
    group (group_ != nullptr ? group_ : ""),
    bitsize (bitsize_),
    type (type_ != nullptr ? type_ : "<unknown>")
{
  /* A type defined after the register is not found: descriptions define
     their types first.  */
  resolved_type = tdesc_named_type (feature, type.c_str ());
}

bool
tdesc_reg::operator== (const tdesc_reg &other) const
{
  return (name == other.name
	  && target_regnum == other.target_regnum
	  && save_restore == other.save_restore
	  && bitsize == other.bitsize
	  && group == other.group
	  && type == other.type);
}

void
tdesc_feature::accept (tdesc_element_visitor &v) const
{
  v.visit_pre (this);

  for (const tdesc_type_up &type : types)
    type->accept (v);

  for (const tdesc_reg_up &reg : registers)
    reg->accept (v);

  v.visit_post (this);
}

bool
tdesc_feature::operator== (const tdesc_feature &other) const
{
  if (name != other.name)
    return false;

  if (registers.size () != other.registers.size ())
    return false;

  for (size_t ix = 0; ix < registers.size (); ix++)
    {
      const tdesc_reg_up &reg1 = registers[ix];
      const tdesc_reg_up &reg2 = other.registers[ix];

      if (reg1 != reg2 && *reg1 != *reg2)
	return false;
    }

  if (types.size () != other.types.size ())
    return false;

  for (size_t ix = 0; ix < types.size (); ix++)
    {
      const tdesc_type_up &type1 = types[ix];
      const tdesc_type_up &type2 = other.types[ix];

      if (type1 != type2 && *type1 != *type2)
	return false;
    }

  return true;
}

struct tdesc_type *
tdesc_predefined_type (enum tdesc_type_kind kind)
{
  if ((int) kind < 0 || (int) kind >= predefined_count)
    kiv_assert_not_reached ("bad predefined tdesc type");
  return predefined_types ()[kind];
}

struct tdesc_type *
tdesc_named_type (const struct tdesc_feature *feature, const char *id)
{
  /* First the feature's own types.  */
  for (const tdesc_type_up &type : feature->types)
    if (type->name == id)
      return type.get ();

  /* Then the predefined ones.  */
  for (int ix = 0; ix < predefined_count; ix++)
    if (predefined_types ()[ix]->name == id)
      return predefined_types ()[ix];

  return nullptr;
}

void
tdesc_create_reg (struct tdesc_feature *feature, const char *name,
		  long regnum, int save_restore, const char *group,
		  int bitsize, const char *type)
{
  feature->registers.emplace_back (new tdesc_reg (feature, name, regnum,
						  save_restore, group,
						  bitsize, type));
}

struct tdesc_type *
tdesc_create_vector (struct tdesc_feature *feature, const char *name,
		     struct tdesc_type *field_type, int count)
{
  tdesc_type_vector *type = new tdesc_type_vector (name, field_type, count);
  feature->types.emplace_back (type);
  return type;
}

/* A new composite type of KIND named NAME in FEATURE.  */

static tdesc_type_with_fields *
create_with_fields (struct tdesc_feature *feature, const char *name,
		    enum tdesc_type_kind kind, int size)
{
  tdesc_type_with_fields *type = new tdesc_type_with_fields (name, kind, size);
  feature->types.emplace_back (type);
  return type;
}

tdesc_type_with_fields *
tdesc_create_struct (struct tdesc_feature *feature, const char *name)
{
  return create_with_fields (feature, name, TDESC_TYPE_STRUCT, 0);
}

void
tdesc_set_struct_size (tdesc_type_with_fields *type, int size)
{
  kiv_assert (type->kind == TDESC_TYPE_STRUCT);
  kiv_assert (size > 0);
  type->size = size;
}

tdesc_type_with_fields *
tdesc_create_union (struct tdesc_feature *feature, const char *name)
{
  return create_with_fields (feature, name, TDESC_TYPE_UNION, 0);
}

tdesc_type_with_fields *
tdesc_create_flags (struct tdesc_feature *feature, const char *name,
		    int size)
{
  kiv_assert (size > 0);
  return create_with_fields (feature, name, TDESC_TYPE_FLAGS, size);
}

tdesc_type_with_fields *
tdesc_create_enum (struct tdesc_feature *feature, const char *name,
		   int size)
{
  kiv_assert (size > 0);
  return create_with_fields (feature, name, TDESC_TYPE_ENUM, size);
}

void
tdesc_add_field (tdesc_type_with_fields *type, const char *field_name,
		 struct tdesc_type *field_type)
{
  kiv_assert (type->kind == TDESC_TYPE_UNION || type->kind == TDESC_TYPE_STRUCT);

  /* -1: no bit position.  */
  type->fields.emplace_back (field_name, field_type, -1, -1);
}

void
tdesc_add_typed_bitfield (tdesc_type_with_fields *type, const char *field_name,
			  int start, int end, struct tdesc_type *field_type)
{
  kiv_assert (type->kind == TDESC_TYPE_STRUCT || type->kind == TDESC_TYPE_FLAGS);
  kiv_assert (start >= 0 && end >= start);

  type->fields.emplace_back (field_name, field_type, start, end);
}

void
tdesc_add_bitfield (tdesc_type_with_fields *type, const char *field_name,
		    int start, int end)
{
  kiv_assert (start >= 0 && end >= start);

  struct tdesc_type *field_type
    = tdesc_predefined_type (type->size > 4 ? TDESC_TYPE_UINT64
			     : TDESC_TYPE_UINT32);

  tdesc_add_typed_bitfield (type, field_name, start, end, field_type);
}

void
tdesc_add_flag (tdesc_type_with_fields *type, int start,
		const char *flag_name)
{
  kiv_assert (type->kind == TDESC_TYPE_FLAGS || type->kind == TDESC_TYPE_STRUCT);

  type->fields.emplace_back (flag_name,
			     tdesc_predefined_type (TDESC_TYPE_BOOL),
			     start, start);
}

void
tdesc_add_enum_value (tdesc_type_with_fields *type, int value,
		      const char *name)
{
  kiv_assert (type->kind == TDESC_TYPE_ENUM);
  type->fields.emplace_back (name,
			     tdesc_predefined_type (TDESC_TYPE_INT32),
			     value, -1);
}

/* The XML printer.  */

void
print_xml_feature::add_line (const std::string &str)
{
  string_appendf (*m_buffer, "%*s", m_depth, "");
  string_appendf (*m_buffer, "%s", str.c_str ());
  string_appendf (*m_buffer, "\n");
}

void
print_xml_feature::add_line (const char *fmt, ...)
{
  std::string tmp;

  va_list ap;
  va_start (ap, fmt);
  string_vappendf (tmp, fmt, ap);
  va_end (ap);
  add_line (tmp);
}

void
print_xml_feature::visit_pre (const tdesc_feature *e)
{
  add_line ("<feature name=\"%s\">", e->name.c_str ());
  m_depth += 2;
}

void
print_xml_feature::visit_post (const tdesc_feature *)
{
  m_depth -= 2;
  add_line ("</feature>");
}

void
print_xml_feature::visit (const tdesc_type_builtin *t)
{
  error ("xml output is not supported for type \"%s\".", t->name.c_str ());
}

void
print_xml_feature::visit (const tdesc_type_vector *t)
{
  add_line ("<vector id=\"%s\" type=\"%s\" count=\"%d\"/>",
	    t->name.c_str (), t->element_type->name.c_str (),
	    t->count);
}

void
print_xml_feature::visit (const tdesc_type_with_fields *t)
{
  static const char *types[] = { "struct", "union", "flags", "enum" };

  kiv_assert (t->kind >= TDESC_TYPE_STRUCT && t->kind <= TDESC_TYPE_ENUM);

  std::string tmp;

  string_appendf (tmp,
		  "<%s id=\"%s\"", types[t->kind - TDESC_TYPE_STRUCT],
		  t->name.c_str ());

  switch (t->kind)
    {
    case TDESC_TYPE_STRUCT:
    case TDESC_TYPE_FLAGS:
      if (t->size > 0)
	string_appendf (tmp, " size=\"%d\"", t->size);
      string_appendf (tmp, ">");
      add_line (tmp);

      for (const tdesc_type_field &f : t->fields)
	{
	  tmp = "  <field name=\"" + f.name + "\"";
	  if (f.start != -1)
	    string_appendf (tmp, " start=\"%d\" end=\"%d\"", f.start,
			    f.end);
	  string_appendf (tmp, " type=\"%s\"/>",
			  f.type->name.c_str ());
	  add_line (tmp);
	}
      break;

    case TDESC_TYPE_ENUM:
      if (t->size > 0)
	string_appendf (tmp, " size=\"%d\"", t->size);
      string_appendf (tmp, ">");
      add_line (tmp);
      for (const tdesc_type_field &f : t->fields)
	add_line ("  <evalue name=\"%s\" value=\"%d\"/>",
		  f.name.c_str (), f.start);
      break;

    case TDESC_TYPE_UNION:
      string_appendf (tmp, ">");
      add_line (tmp);
      for (const tdesc_type_field &f : t->fields)
	add_line ("  <field name=\"%s\" type=\"%s\"/>",
		  f.name.c_str (), f.type->name.c_str ());
      break;

    default:
      error ("xml output is not supported for type \"%s\".",
	     t->name.c_str ());
    }

  add_line ("</%s>", types[t->kind - TDESC_TYPE_STRUCT]);
}

void
print_xml_feature::visit (const tdesc_reg *r)
{
  std::string tmp;

  string_appendf (tmp,
		  "<reg name=\"%s\" bitsize=\"%d\" type=\"%s\" regnum=\"%ld\"",
		  r->name.c_str (), r->bitsize, r->type.c_str (),
		  r->target_regnum);

  if (r->group.length () > 0)
    string_appendf (tmp, " group=\"%s\"", r->group.c_str ());

  if (r->save_restore == 0)
    string_appendf (tmp, " save-restore=\"no\"");

  string_appendf (tmp, "/>");

  add_line (tmp);
}

void
print_xml_feature::visit_pre (const target_desc *e)
{
  add_line ("<?xml version=\"1.0\"?>");
  add_line ("<!DOCTYPE target SYSTEM \"kiv-target.dtd\">");
  add_line ("<target>");
  m_depth += 2;

  if (const char *arch = tdesc_architecture_name (e))
    add_line ("<architecture>%s</architecture>", arch);

  if (const char *osabi = tdesc_osabi_name (e))
    add_line ("<osabi>%s</osabi>", osabi);

  const std::vector<tdesc_compatible_info_up> &compatible_list
    = tdesc_compatible_info_list (e);
  for (const auto &c : compatible_list)
    add_line ("<compatible>%s</compatible>",
	      tdesc_compatible_info_arch_name (c));
}

void
print_xml_feature::visit_post (const target_desc *)
{
  m_depth -= 2;
  add_line ("</target>");
}
