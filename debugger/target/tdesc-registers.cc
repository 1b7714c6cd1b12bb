/* Turning a target description into an architecture's registers: the
   register numbering, names, types (converted from description types),
   groups and remote numbers.  */

#include <cstring>
#include <unordered_set>

#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"
#include "kivsupport/registry.h"

struct tdesc_arch_data
{
  /* The registers by number; a slot with no register is a gap.  */
  std::vector<tdesc_arch_reg> arch_regs;

  pseudo_register_name_ftype pseudo_register_name = nullptr;
  pseudo_register_type_ftype pseudo_register_type = nullptr;
  pseudo_register_reggroup_p_ftype pseudo_register_reggroup_p = nullptr;
};

static const registry<kivarch>::key<tdesc_arch_data> tdesc_data;

static tdesc_arch_data *
get_arch_data (kivarch *arch)
{
  tdesc_arch_data *result = tdesc_data.get (arch);
  if (result == nullptr)
    result = tdesc_data.emplace (arch);
  return result;
}

void
tdesc_arch_data_deleter::operator() (tdesc_arch_data *data) const
{
  delete data;
}

tdesc_arch_data_up
tdesc_data_alloc ()
{
  return tdesc_arch_data_up (new tdesc_arch_data ());
}

bool
tdesc_arch_uses_registers (kivarch *arch)
{
  if (arch == nullptr)
    return false;
  tdesc_arch_data *data = tdesc_data.get (arch);
  return data != nullptr && !data->arch_regs.empty ();
}

/* Numbering.  */

static tdesc_reg *
tdesc_find_register_early (const tdesc_feature *feature, const char *name)
{
  for (const tdesc_reg_up &reg : feature->registers)
    if (strcasecmp (reg->name.c_str (), name) == 0)
      return reg.get ();

  return NULL;
}

int
tdesc_numbered_register (const tdesc_feature *feature,
			 tdesc_arch_data *data, int regno, const char *name)
{
  tdesc_reg *reg = tdesc_find_register_early (feature, name);

  if (reg == NULL)
    return 0;

  /* Make sure the vector includes a REGNO'th element.  */
  while (regno >= (int) data->arch_regs.size ())
    data->arch_regs.emplace_back (nullptr, nullptr);

  data->arch_regs[regno] = tdesc_arch_reg (reg, NULL);

  return 1;
}

int
tdesc_unnumbered_register (const tdesc_feature *feature, const char *name)
{
  return tdesc_find_register_early (feature, name) != NULL;
}

int
tdesc_numbered_register_choices (const tdesc_feature *feature,
				 tdesc_arch_data *data,
				 int regno, const char *const names[])
{
  for (int i = 0; names[i] != NULL; i++)
    if (tdesc_numbered_register (feature, data, regno, names[i]))
      return 1;

  return 0;
}

int
tdesc_register_bitsize (const tdesc_feature *feature, const char *name)
{
  tdesc_reg *reg = tdesc_find_register_early (feature, name);

  kiv_assert (reg != NULL);
  return reg->bitsize;
}

bool
tdesc_found_register (tdesc_arch_data *data, int regno)
{
  kiv_assert (regno >= 0);

  return (regno < (int) data->arch_regs.size ()
	  && data->arch_regs[regno].reg != NULL);
}

static tdesc_arch_reg *
tdesc_find_arch_register (kivarch *arch, int regno)
{
  tdesc_arch_data *data = get_arch_data (arch);

  if (regno < (int) data->arch_regs.size ())
    return &data->arch_regs[regno];
  else
    return NULL;
}

static tdesc_reg *
tdesc_find_register (kivarch *arch, int regno)
{
  tdesc_arch_reg *reg = tdesc_find_arch_register (arch, regno);

  return reg ? reg->reg : NULL;
}

const char *
tdesc_register_name (kivarch *arch, int regno)
{
  tdesc_reg *reg = tdesc_find_register (arch, regno);
  int num_regs = kivarch_num_regs (arch);

  if (reg != NULL)
    return reg->name.c_str ();

  if (regno >= num_regs && regno < num_regs + kivarch_num_pseudo_regs (arch))
    {
      tdesc_arch_data *data = get_arch_data (arch);

      kiv_assert (data->pseudo_register_name != NULL);
      return data->pseudo_register_name (arch, regno);
    }

  return "";
}

/* Converting description types.  */

type *
tdesc_find_type (kivarch *arch, const char *id)
{
  tdesc_arch_data *data = get_arch_data (arch);

  for (const tdesc_arch_reg &reg : data->arch_regs)
    {
      if (reg.reg
	  && reg.reg->resolved_type
	  && reg.reg->resolved_type->kind != TDESC_TYPE_BOOL
	  && reg.type
	  && reg.reg->resolved_type->name == id)
	return reg.type;
    }

  return NULL;
}

class kiv_type_creator : public tdesc_element_visitor
{
public:
  explicit kiv_type_creator (kivarch *arch)
    : m_arch (arch)
  {}

  type *get_type () { return m_type; }

  void visit (const tdesc_type_builtin *e) override
  {
    switch (e->kind)
      {
	/* Predefined types.  */
      case TDESC_TYPE_BOOL:
	m_type = builtin_type (m_arch)->builtin_bool;
	return;
      case TDESC_TYPE_INT8:
	m_type = builtin_type (m_arch)->builtin_int8;
	return;
      case TDESC_TYPE_INT16:
	m_type = builtin_type (m_arch)->builtin_int16;
	return;
      case TDESC_TYPE_INT32:
	m_type = builtin_type (m_arch)->builtin_int32;
	return;
      case TDESC_TYPE_INT64:
	m_type = builtin_type (m_arch)->builtin_int64;
	return;
      case TDESC_TYPE_INT128:
	m_type = builtin_type (m_arch)->builtin_int128;
	return;
      case TDESC_TYPE_UINT8:
	m_type = builtin_type (m_arch)->builtin_uint8;
	return;
      case TDESC_TYPE_UINT16:
	m_type = builtin_type (m_arch)->builtin_uint16;
	return;
      case TDESC_TYPE_UINT32:
	m_type = builtin_type (m_arch)->builtin_uint32;
	return;
      case TDESC_TYPE_UINT64:
	m_type = builtin_type (m_arch)->builtin_uint64;
	return;
      case TDESC_TYPE_UINT128:
	m_type = builtin_type (m_arch)->builtin_uint128;
	return;
      case TDESC_TYPE_CODE_PTR:
	m_type = builtin_type (m_arch)->builtin_func_ptr;
	return;
      case TDESC_TYPE_DATA_PTR:
	m_type = builtin_type (m_arch)->builtin_data_ptr;
	return;
      default:
	break;
      }

    m_type = tdesc_find_type (m_arch, e->name.c_str ());
    if (m_type != NULL)
      return;

    type_allocator alloc (m_arch);
    switch (e->kind)
      {
      case TDESC_TYPE_IEEE_HALF:
	m_type = init_float_type (alloc, -1, "builtin_type_ieee_half",
				  floatformats_ieee_half);
	return;

      case TDESC_TYPE_IEEE_SINGLE:
	m_type = init_float_type (alloc, -1, "builtin_type_ieee_single",
				  floatformats_ieee_single);
	return;

      case TDESC_TYPE_IEEE_DOUBLE:
	m_type = init_float_type (alloc, -1, "builtin_type_ieee_double",
				  floatformats_ieee_double);
	return;
      case TDESC_TYPE_ARM_FPA_EXT:
	m_type = init_float_type (alloc, -1, "builtin_type_arm_ext",
				  floatformats_arm_ext);
	return;

      case TDESC_TYPE_I387_EXT:
	m_type = init_float_type (alloc, -1, "builtin_type_i387_ext",
				  floatformats_i387_ext);
	return;

      case TDESC_TYPE_BFLOAT16:
	m_type = init_float_type (alloc, -1, "builtin_type_bfloat16",
				  floatformats_bfloat16);
	return;

      default:
	break;
      }

    internal_error ("Type \"%s\" has an unknown kind %d",
		    e->name.c_str (), e->kind);
  }

  void visit (const tdesc_type_vector *e) override
  {
    m_type = tdesc_find_type (m_arch, e->name.c_str ());
    if (m_type != NULL)
      return;

    type *field_kiv_type = make_kiv_type (m_arch, e->element_type);
    m_type = init_vector_type (field_kiv_type, e->count);
    m_type->set_name (xstrdup (e->name.c_str ()));
  }

  void visit (const tdesc_type_with_fields *e) override
  {
    m_type = tdesc_find_type (m_arch, e->name.c_str ());
    if (m_type != NULL)
      return;

    switch (e->kind)
      {
      case TDESC_TYPE_STRUCT:
	make_kiv_type_struct (e);
	return;
      case TDESC_TYPE_UNION:
	make_kiv_type_union (e);
	return;
      case TDESC_TYPE_FLAGS:
	make_kiv_type_flags (e);
	return;
      case TDESC_TYPE_ENUM:
	make_kiv_type_enum (e);
	return;
      default:
	break;
      }

    internal_error ("Type \"%s\" has an unknown kind %d",
		    e->name.c_str (), e->kind);
  }

private:
  void make_kiv_type_struct (const tdesc_type_with_fields *e)
  {
    m_type = arch_composite_type (m_arch, NULL, TYPE_CODE_STRUCT);
    m_type->set_name (xstrdup (e->name.c_str ()));

    for (const tdesc_type_field &f : e->fields)
      {
	if (f.start != -1 && f.end != -1)
	  {
	    /* Bitfield.  */
	    struct field *fld;
	    type *field_kiv_type;
	    int bitsize, total_size;

	    /* This invariant should be preserved while creating types.  */
	    kiv_assert (e->size != 0);
	    if (f.type != NULL)
	      field_kiv_type = make_kiv_type (m_arch, f.type);
	    else if (e->size > 4)
	      field_kiv_type = builtin_type (m_arch)->builtin_uint64;
	    else
	      field_kiv_type = builtin_type (m_arch)->builtin_uint32;

	    fld = append_composite_type_field_raw
	      (m_type, xstrdup (f.name.c_str ()), field_kiv_type);

	    /* For little-endian, BITPOS counts from the LSB of
	       the structure and marks the LSB of the field.  For
	       big-endian, BITPOS counts from the MSB of the
	       structure and marks the MSB of the field.  Either
	       way, it is the number of bits to the "left" of the
	       field.  To calculate this in big-endian, we need
	       the total size of the structure.  */
	    bitsize = f.end - f.start + 1;
	    total_size = e->size * 8;
	    if (kivarch_byte_order (m_arch) == MIRT_ENDIAN_BIG)
	      fld->set_loc_bitpos (total_size - f.start - bitsize);
	    else
	      fld->set_loc_bitpos (f.start);
	    fld->set_bitsize (bitsize);
	  }
	else
	  {
	    kiv_assert (f.start == -1 && f.end == -1);
	    type *field_kiv_type = make_kiv_type (m_arch, f.type);
	    append_composite_type_field (m_type,
					 xstrdup (f.name.c_str ()),
					 field_kiv_type);
	  }
      }

    if (e->size != 0)
      m_type->set_length (e->size);
  }

  void make_kiv_type_union (const tdesc_type_with_fields *e)
  {
    m_type = arch_composite_type (m_arch, NULL, TYPE_CODE_UNION);
    m_type->set_name (xstrdup (e->name.c_str ()));

    for (const tdesc_type_field &f : e->fields)
      {
	type *field_kiv_type = make_kiv_type (m_arch, f.type);
	append_composite_type_field (m_type, xstrdup (f.name.c_str ()),
				     field_kiv_type);

	/* If any of the children of a union are vectors, flag the
	   union as a vector also.  This allows e.g. a union of two
	   vector types to show up automatically in "info vector".  */
	if (field_kiv_type->is_vector ())
	  m_type->set_is_vector (true);
      }
  }

  void make_kiv_type_flags (const tdesc_type_with_fields *e)
  {
    m_type = arch_flags_type (m_arch, e->name.c_str (), e->size * 8);

    for (const tdesc_type_field &f : e->fields)
      {
	int bitsize = f.end - f.start + 1;

	kiv_assert (f.type != NULL);
	type *field_kiv_type = make_kiv_type (m_arch, f.type);
	append_flags_type_field (m_type, f.start, bitsize,
				 field_kiv_type, f.name.c_str ());
      }
  }

  void make_kiv_type_enum (const tdesc_type_with_fields *e)
  {
    m_type = (type_allocator (m_arch)
	      .new_type (TYPE_CODE_ENUM, e->size * 8, e->name.c_str ()));

    m_type->set_is_unsigned (true);

    for (const tdesc_type_field &f : e->fields)
      {
	struct field *fld
	  = append_composite_type_field_raw (m_type,
					     xstrdup (f.name.c_str ()),
					     NULL);

	fld->set_loc_enumval (f.start);
      }
  }

  /* The architecture.  */
  kivarch *m_arch;

  /* The type created.  */
  type *m_type = nullptr;
};

type *
make_kiv_type (kivarch *arch, tdesc_type *ttype)
{
  kiv_type_creator creator (arch);

  ttype->accept (creator);
  return creator.get_type ();
}

type *
tdesc_register_type (kivarch *arch, int regno)
{
  tdesc_arch_reg *arch_reg = tdesc_find_arch_register (arch, regno);
  tdesc_reg *reg = arch_reg ? arch_reg->reg : NULL;
  int num_regs = kivarch_num_regs (arch);
  int num_pseudo_regs = kivarch_num_pseudo_regs (arch);

  if (reg == NULL && regno >= num_regs && regno < num_regs + num_pseudo_regs)
    {
      tdesc_arch_data *data = get_arch_data (arch);

      kiv_assert (data->pseudo_register_type != NULL);
      return data->pseudo_register_type (arch, regno);
    }

  if (reg == NULL)
    /* Return "int0_t", since "void" has a misleading size of one.  */
    return builtin_type (arch)->builtin_int0;

  if (arch_reg->type == NULL)
    {
      /* First check for a predefined or target defined type.  */
      if (reg->resolved_type)
	arch_reg->type = make_kiv_type (arch, reg->resolved_type);

      /* Next try size-sensitive type shortcuts.  */
      else if (reg->type == "float")
	{
	  if (reg->bitsize == kivarch_float_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_float;
	  else if (reg->bitsize == kivarch_double_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_double;
	  else if (reg->bitsize == kivarch_long_double_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_long_double;
	  else
	    {
	      warning ("Register \"%s\" has an unsupported size (%d bits)",
		       reg->name.c_str (), reg->bitsize);
	      arch_reg->type = builtin_type (arch)->builtin_double;
	    }
	}
      else if (reg->type == "int")
	{
	  if (reg->bitsize == kivarch_long_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_long;
	  else if (reg->bitsize == 8)
	    arch_reg->type = builtin_type (arch)->builtin_char;
	  else if (reg->bitsize == kivarch_short_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_short;
	  else if (reg->bitsize == kivarch_int_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_int;
	  else if (reg->bitsize == kivarch_long_long_bit (arch))
	    arch_reg->type = builtin_type (arch)->builtin_long_long;
	  else if (reg->bitsize == kivarch_ptr_bit (arch))
	    /* A bit desperate by this point...  */
	    arch_reg->type = builtin_type (arch)->builtin_data_ptr;
	  else
	    {
	      warning ("Register \"%s\" has an unsupported size (%d bits)",
		       reg->name.c_str (), reg->bitsize);
	      arch_reg->type = builtin_type (arch)->builtin_long;
	    }
	}

      if (arch_reg->type == NULL)
	internal_error ("Register \"%s\" has an unknown type \"%s\"",
			reg->name.c_str (), reg->type.c_str ());
    }

  return arch_reg->type;
}

static int
tdesc_remote_register_number (kivarch *arch, int regno)
{
  tdesc_reg *reg = tdesc_find_register (arch, regno);

  if (reg != NULL)
    return reg->target_regnum;

  return -1;
}

int
tdesc_register_in_reggroup_p (kivarch *arch, int regno,
			      const reggroup *reggroup)
{
  tdesc_reg *reg = tdesc_find_register (arch, regno);

  if (reg != NULL && !reg->group.empty ()
      && (reg->group == reggroup->name ()))
    return 1;

  if (reg != NULL
      && (reggroup == save_reggroup || reggroup == restore_reggroup))
    return reg->save_restore;

  return -1;
}

static int
tdesc_register_reggroup_p (kivarch *arch, int regno,
			   const reggroup *reggroup)
{
  int num_regs = kivarch_num_regs (arch);
  int num_pseudo_regs = kivarch_num_pseudo_regs (arch);
  int ret;

  if (regno >= num_regs && regno < num_regs + num_pseudo_regs)
    {
      tdesc_arch_data *data = get_arch_data (arch);

      if (data->pseudo_register_reggroup_p != NULL)
	return data->pseudo_register_reggroup_p (arch, regno, reggroup);
      /* Otherwise fall through to the default reggroup_p.  */
    }

  ret = tdesc_register_in_reggroup_p (arch, regno, reggroup);
  if (ret != -1)
    return ret;

  return default_register_reggroup_p (arch, regno, reggroup);
}

void
set_tdesc_pseudo_register_name (kivarch *arch,
				pseudo_register_name_ftype pseudo_name)
{
  get_arch_data (arch)->pseudo_register_name = pseudo_name;
}

void
set_tdesc_pseudo_register_type (kivarch *arch,
				pseudo_register_type_ftype pseudo_type)
{
  get_arch_data (arch)->pseudo_register_type = pseudo_type;
}

void
set_tdesc_pseudo_register_reggroup_p
  (kivarch *arch, pseudo_register_reggroup_p_ftype pseudo_reggroup_p)
{
  get_arch_data (arch)->pseudo_register_reggroup_p = pseudo_reggroup_p;
}

void
tdesc_use_registers (kivarch *arch, const target_desc *target_desc,
		     tdesc_arch_data_up &&early_data,
		     tdesc_unknown_register_ftype unk_reg_cb)
{
  int num_regs = kivarch_num_regs (arch);
  tdesc_arch_data *data;

  /* We can't use the description for registers if it doesn't describe
     any.  This function should only be called after validating
     registers, so the caller should know that registers are
     included.  */
  kiv_assert (tdesc_has_registers (target_desc));

  data = get_arch_data (arch);
  data->arch_regs = std::move (early_data->arch_regs);

  /* Build up a set of all registers, so that we can assign register
     numbers where needed.  The hash table expands as necessary.  */
  std::unordered_set<tdesc_reg *> unallocated_regs (37);
  for (const tdesc_feature_up &feature : target_desc->features)
    for (const tdesc_reg_up &reg : feature->registers)
      {
	/* Add reggroup if its new.  */
	if (!reg->group.empty ())
	  if (reggroup_find (arch, reg->group.c_str ()) == NULL)
	    reggroup_add (arch, reggroup_kivarch_new (arch,
						      reg->group.c_str (),
						      REGGROUP_USER));

	unallocated_regs.insert (reg.get ());
      }

  /* Remove any registers which were assigned numbers by the
     architecture.  */
  for (const tdesc_arch_reg &arch_reg : data->arch_regs)
    if (arch_reg.reg != NULL)
      unallocated_regs.erase (arch_reg.reg);

  /* The remaining registers take the numbers after the architecture's
     own; the caller says how many there are in all.  */
  kiv_assert ((int) data->arch_regs.size () <= num_regs);
  while ((int) data->arch_regs.size () < num_regs)
    data->arch_regs.emplace_back (nullptr, nullptr);

  /* First we give the target a chance to number previously unknown
     registers.  This allows targets to record the numbers assigned based
     on which feature the register was from.  */
  if (unk_reg_cb != NULL)
    {
      for (const tdesc_feature_up &feature : target_desc->features)
	for (const tdesc_reg_up &reg : feature->registers)
	  if (unallocated_regs.count (reg.get ()))
	    {
	      int regno = unk_reg_cb (arch, feature.get (),
				      reg->name.c_str (), num_regs);
	      kiv_assert (regno == -1 || regno >= num_regs);
	      if (regno != -1)
		{
		  while ((int) data->arch_regs.size () <= regno)
		    data->arch_regs.emplace_back (nullptr, nullptr);
		  data->arch_regs[regno] = tdesc_arch_reg (reg.get (), NULL);
		  num_regs = regno + 1;
		  unallocated_regs.erase (reg.get ());
		}
	    }
    }

  /* Ensure the array was sized correctly above.  */
  kiv_assert ((int) data->arch_regs.size () == num_regs);

  /* Now in a final pass we assign register numbers to any remaining
     unnumbered registers.  */
  for (const tdesc_feature_up &feature : target_desc->features)
    for (const tdesc_reg_up &reg : feature->registers)
      if (unallocated_regs.count (reg.get ()))
	{
	  data->arch_regs.emplace_back (reg.get (), nullptr);
	  num_regs++;
	}

  /* Update the architecture.  */
  set_kivarch_num_regs (arch, num_regs);
  set_kivarch_register_name (arch, tdesc_register_name);
  set_kivarch_register_type (arch, tdesc_register_type);
  set_kivarch_remote_register_number (arch,
				      tdesc_remote_register_number);
  set_kivarch_register_reggroup_p (arch, tdesc_register_reggroup_p);
}
