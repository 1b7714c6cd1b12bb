/* Typedef resolution, opaque and stub types, discrete bounds, and the
   tests for dynamic types.  */

#include "debugger/values/type.h"

#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/symfile.h"
#include "debugger/symtab/symtab.h"



/* A complaint about malformed debugging information.  Printed as a
   warning until the complaint counter exists.  */

static void
stub_noname_complaint ()
{
  warning ("stub type has NULL name");
}

/* The variant of TYPE with INSTANCE_FLAGS.  */

static struct type *
with_flags (struct type *type, type_instance_flags instance_flags)
{
  return make_qualified_type (type, instance_flags, nullptr);
}

/* The domain in which a typedef's target or a stub is looked up.  */

static bool
lookup_in_struct_domain (struct type *type)
{
  switch (type->language ())
    {
    case language_c:
    case language_objective_c:
    case language_opencl:
    case language_minimal:
      return true;
    default:
      return false;
    }
}

static struct type *
lookup_type_by_name (const char *name, bool struct_domain)
{
  struct symbol *sym
    = lookup_symbol (name, nullptr,
		     struct_domain ? SEARCH_STRUCT_DOMAIN : SEARCH_TYPE_DOMAIN,
		     nullptr).symbol;
  return sym != nullptr ? sym->type () : nullptr;
}

/* Replace the incomplete TYPE by COMPLETE, keeping TYPE's own qualifiers;
   returns the type to continue with.  */

static struct type *
complete_from (struct type *type, struct type *complete)
{
  if (complete->objfile_owner () == type->objfile_owner ()
      && complete->arch_owner () == type->arch_owner ())
    {
      /* The same owner: the variant may live in TYPE's record.  */
      struct type *t = complete;
      do
	{
	  if (t->instance_flags () == type->instance_flags ())
	    return t;
	  t = t->chain;
	}
      while (t != complete);
      return make_qualified_type (complete, type->instance_flags (), type);
    }
  /* Types of different objfiles may not point to each other, so the
     lookup is repeated on every call.  */
  return complete;
}

struct type *
check_typedef (struct type *type)
{
  struct type *orig_type = type;

  kiv_assert (type);

  type_instance_flags instance_flags = type->instance_flags ();

  while (type->code () == TYPE_CODE_TYPEDEF)
    {
      if (type->target_type () == nullptr)
	{
	  if (currently_reading_symtab)
	    return with_flags (type, instance_flags);

	  const char *name = type->name ();
	  if (name == nullptr)
	    {
	      stub_noname_complaint ();
	      return with_flags (type, instance_flags);
	    }
	  struct type *found
	    = lookup_type_by_name (name, lookup_in_struct_domain (type));
	  if (found != nullptr)
	    type->set_target_type (found);
	  else
	    /* An empty type, so that the name is not looked up again.  */
	    type->set_target_type (type_allocator (type->arch ()).new_type ());
	}
      type = type->target_type ();

      /* The outermost typedef's address space or class wins.  */
      type_instance_flags new_flags = type->instance_flags ();
      if (instance_flags & (TYPE_INSTANCE_FLAG_CODE_SPACE
			    | TYPE_INSTANCE_FLAG_DATA_SPACE))
	new_flags &= ~(TYPE_INSTANCE_FLAG_CODE_SPACE
		       | TYPE_INSTANCE_FLAG_DATA_SPACE);
      if (instance_flags & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL)
	new_flags &= ~TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL;
      instance_flags |= new_flags;
    }

  if (opaque_type_resolution && !currently_reading_symtab
      && TYPE_IS_OPAQUE (type))
    {
      const char *name = type->name ();
      if (name == nullptr)
	{
	  stub_noname_complaint ();
	  return with_flags (type, instance_flags);
	}
      struct type *newtype = lookup_transparent_type (name);
      if (newtype != nullptr && !TYPE_IS_OPAQUE (newtype))
	type = complete_from (type, newtype);
    }
  else if (type->is_stub () && !currently_reading_symtab)
    {
      const char *name = type->name ();
      if (name == nullptr)
	{
	  stub_noname_complaint ();
	  return with_flags (type, instance_flags);
	}
      struct type *found
	= lookup_type_by_name (name, lookup_in_struct_domain (type));
      if (found != nullptr && found != type)
	type = complete_from (type, found);
    }

  if (type->target_is_stub ())
    {
      struct type *target_type = check_typedef (type->target_type ());

      if (!target_type->is_stub () && !target_type->target_is_stub ())
	{
	  if (type->code () == TYPE_CODE_RANGE)
	    {
	      type->set_length (target_type->length ());
	      type->set_target_is_stub (false);
	    }
	  else if (type->code () == TYPE_CODE_ARRAY
		   && update_static_array_size (type))
	    type->set_target_is_stub (false);
	}
    }

  type = with_flags (type, instance_flags);

  /* Later readers of the typedef see the right size.  */
  orig_type->set_length (type->length ());

  return type;
}

/* Discrete bounds.  */

bool
discrete_position (struct type *type, LONGEST val, LONGEST *pos)
{
  if (type->code () == TYPE_CODE_RANGE)
    type = type->target_type ();

  if (type->code () == TYPE_CODE_ENUM)
    {
      for (unsigned i = 0; i < type->num_fields (); i++)
	if (val == type->field (i).loc_enumval ())
	  {
	    *pos = i;
	    return true;
	  }
      return false;
    }

  *pos = val;
  return true;
}

static bool
range_bound (struct type *type, const dynamic_prop &prop, LONGEST *out)
{
  if (!prop.is_constant ())
    return false;
  LONGEST v = prop.const_val ();
  if (type->target_type ()->code () == TYPE_CODE_ENUM)
    {
      LONGEST pos;
      if (discrete_position (type->target_type (), v, &pos))
	v = pos;
    }
  *out = v;
  return true;
}

static bool
get_discrete_low_bound (struct type *type, LONGEST *out)
{
  type = check_typedef (type);
  switch (type->code ())
    {
    case TYPE_CODE_RANGE:
      return range_bound (type, type->bounds ()->low, out);

    case TYPE_CODE_ENUM:
      if (type->num_fields () > 0)
	{
	  LONGEST low = type->field (0).loc_enumval ();
	  for (unsigned i = 1; i < type->num_fields (); i++)
	    low = std::min (low, type->field (i).loc_enumval ());
	  *out = low;
	}
      else
	*out = 0;
      return true;

    case TYPE_CODE_BOOL:
      *out = 0;
      return true;

    case TYPE_CODE_INT:
      if (type->length () > sizeof (LONGEST))
	return false;
      if (!type->is_unsigned ())
	{
	  *out = -((ULONGEST) 1 << (type->length () * TARGET_CHAR_BIT - 1));
	  return true;
	}
      /* Fall through.  */
    case TYPE_CODE_CHAR:
      *out = 0;
      return true;

    default:
      return false;
    }
}

static bool
get_discrete_high_bound (struct type *type, LONGEST *out)
{
  type = check_typedef (type);
  switch (type->code ())
    {
    case TYPE_CODE_RANGE:
      return range_bound (type, type->bounds ()->high, out);

    case TYPE_CODE_ENUM:
      if (type->num_fields () > 0)
	{
	  LONGEST high = type->field (0).loc_enumval ();
	  for (unsigned i = 1; i < type->num_fields (); i++)
	    high = std::max (high, type->field (i).loc_enumval ());
	  *out = high;
	}
      else
	*out = -1;
      return true;

    case TYPE_CODE_BOOL:
      *out = 1;
      return true;

    case TYPE_CODE_INT:
      if (type->length () > sizeof (LONGEST))
	return false;
      if (!type->is_unsigned ())
	{
	  LONGEST low = -((ULONGEST) 1
			  << (type->length () * TARGET_CHAR_BIT - 1));
	  *out = -low - 1;
	  return true;
	}
      /* Fall through.  */
    case TYPE_CODE_CHAR:
      {
	if (type->length () > sizeof (LONGEST))
	  return false;
	/* In 64 bits, so that 8 bytes give all ones.  */
	unsigned bits = type->length () * TARGET_CHAR_BIT;
	*out = bits >= 64 ? (LONGEST) -1 : (LONGEST) (((ULONGEST) 1 << bits) - 1);
	return true;
      }

    default:
      return false;
    }
}

bool
get_discrete_bounds (struct type *type, LONGEST *lowp, LONGEST *highp)
{
  LONGEST low, high;
  if (!get_discrete_low_bound (type, &low)
      || !get_discrete_high_bound (type, &high))
    return false;
  *lowp = low;
  *highp = high;
  return true;
}

bool
get_array_bounds (struct type *type, LONGEST *low_bound, LONGEST *high_bound)
{
  kiv_assert (type->num_fields () > 0);
  struct type *index = type->index_type ();
  LONGEST low = 0, high = 0;

  if (index == nullptr)
    return false;
  if (!get_discrete_bounds (index, &low, &high))
    return false;

  if (low_bound != nullptr)
    *low_bound = low;
  if (high_bound != nullptr)
    *high_bound = high;
  return true;
}

bool
type_not_allocated (const struct type *type)
{
  dynamic_prop *prop = TYPE_ALLOCATED_PROP (type);
  return prop != nullptr && prop->is_constant () && prop->const_val () == 0;
}

bool
type_not_associated (const struct type *type)
{
  dynamic_prop *prop = TYPE_ASSOCIATED_PROP (type);
  return prop != nullptr && prop->is_constant () && prop->const_val () == 0;
}

/* Dynamic types.  */

static bool is_dynamic_type_internal (struct type *type, bool top_level);

static bool
array_or_string_dynamic_p (struct type *type)
{
  kiv_assert (type->num_fields () == 1);
  if (is_dynamic_type_internal (type->index_type (), false))
    return true;
  if (is_dynamic_type_internal (type->target_type (), false))
    return true;
  dynamic_prop *stride = type->dyn_prop (DYN_PROP_BYTE_STRIDE);
  return stride != nullptr && !stride->is_constant ();
}

static bool
is_dynamic_type_internal (struct type *type, bool top_level)
{
  type = check_typedef (type);

  if (top_level && type->is_pointer_or_reference ())
    type = check_typedef (type->target_type ());

  dynamic_prop *prop = TYPE_DATA_LOCATION (type);
  if (prop != nullptr
      && (prop->kind () == PROP_LOCEXPR || prop->kind () == PROP_LOCLIST))
    return true;
  if (TYPE_ASSOCIATED_PROP (type) != nullptr
      || TYPE_ALLOCATED_PROP (type) != nullptr)
    return true;
  prop = type->dyn_prop (DYN_PROP_VARIANT_PARTS);
  if (prop != nullptr && prop->kind () != PROP_TYPE)
    return true;
  if (type->dyn_prop (DYN_PROP_BYTE_SIZE) != nullptr)
    return true;

  switch (type->code ())
    {
    case TYPE_CODE_RANGE:
      {
	const range_bounds *b = type->bounds ();
	if (!b->low.is_constant () || !b->high.is_constant ()
	    || !b->stride.is_constant ())
	  return true;
	return is_dynamic_type_internal (type->target_type (), false);
      }

    case TYPE_CODE_STRING:
    case TYPE_CODE_ARRAY:
      return array_or_string_dynamic_p (type);

    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      {
	bool is_cplus = HAVE_CPLUS_STRUCT (type);
	for (unsigned i = 0; i < type->num_fields (); ++i)
	  {
	    if (type->field (i).is_static ())
	      continue;
	    /* A virtual base's offset is computed by the C++ ABI.  */
	    if (is_cplus && (int) i < TYPE_N_BASECLASSES (type)
		&& BASETYPE_VIA_VIRTUAL (type, i))
	      continue;
	    if (type->field (i).loc_kind () == FIELD_LOC_KIND_DWARF_BLOCK)
	      return true;
	    if (is_dynamic_type_internal (type->field (i).type (), false))
	      return true;
	  }
	return false;
      }

    default:
      return false;
    }
}

bool
is_dynamic_type (struct type *type)
{
  return is_dynamic_type_internal (type, true);
}

void
check_stub_method_group (struct type *type, int method_id)
{
  /* Stub methods are completed from their demangled names, which needs
     the C++ type parser.  */
  int len = TYPE_FN_FIELDLIST_LENGTH (type, method_id);
  fn_field *f = TYPE_FN_FIELDLIST1 (type, method_id);
  for (int j = 0; j < len; j++)
    if (TYPE_FN_FIELD_STUB (f, j))
      error ("Internal: Cannot demangle mangled name `%s'.",
	     TYPE_FN_FIELD_PHYSNAME (f, j));
}
