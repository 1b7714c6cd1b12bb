/* Dereference, addresses, assignment, values made in the debugger, and
   casts between types.  */

#include "debugger/values/valops.h"

#include "debugger/kivarch/kivarch.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/target-float.h"
#include "debugger/target/target.h"
#include "kivsupport/common-exceptions.h"

#include <cstring>

static bool
default_c_style_arrays ()
{
  return true;
}

bool (*current_language_c_style_arrays_hook) () = default_c_style_arrays;

bool
current_language_c_style_arrays ()
{
  return current_language_c_style_arrays_hook ();
}

/* Memory writes come from the target layer.  */

/* The executable and core-file layer provides these (with the
   target_changed notification); until then they go to the target stack
   directly.  */

__attribute__ ((weak)) void
write_memory_with_notification (CORE_ADDR memaddr, const kiv_byte *myaddr,
				ssize_t len)
{
  if (target_write_memory (memaddr, myaddr, len) != 0)
    throw_error (ERROR_MEMORY, "Cannot access memory at address %s",
		 core_addr_to_string_nz (memaddr));
}

__attribute__ ((weak)) void
read_memory (CORE_ADDR memaddr, kiv_byte *myaddr, ssize_t len)
{
  if (target_read_memory (memaddr, myaddr, len) != 0)
    throw_error (ERROR_MEMORY, "Cannot access memory at address %s",
		 core_addr_to_string_nz (memaddr));
}

/* Values at an address.  */

struct value *
value_at_lazy (struct type *type, CORE_ADDR addr)
{
  if (check_typedef (type)->code () == TYPE_CODE_VOID)
    error ("Attempt to dereference a generic pointer.");
  return value_from_contents_and_address (type, NULL, addr);
}

struct value *
value_at (struct type *type, CORE_ADDR addr)
{
  struct value *result = value_at_lazy (type, addr);
  if (result->lazy ())
    result->fetch_lazy ();
  return result;
}

struct value *
value_at_non_lval (struct type *type, CORE_ADDR addr)
{
  struct value *result = value_at (type, addr);
  result->set_lval (not_lval);
  return result;
}

/* Dereference and addresses.  */

bool
value_must_coerce_to_target (struct value *val)
{
  if (val->lval () != not_lval
      && val->lval () != lval_internalvar
      && val->lval () != lval_xcallable)
    return false;

  struct type *valtype = check_typedef (val->type ());
  switch (valtype->code ())
    {
    case TYPE_CODE_ARRAY:
      return !valtype->is_vector ();
    case TYPE_CODE_STRING:
      return true;
    default:
      return false;
    }
}

struct value *
value_coerce_to_target (struct value *val)
{
  if (!value_must_coerce_to_target (val))
    return val;

  /* Space in the inferior comes from its malloc, which needs inferior
     calls.  */
  error ("evaluation of this expression requires the target program to be"
	 " active");
}

struct value *
value_coerce_array (struct value *arg1)
{
  struct type *type = check_typedef (arg1->type ());

  arg1 = value_coerce_to_target (arg1);

  if (arg1->lval () != lval_memory)
    error ("Attempt to take address of value not located in memory.");

  return value_from_pointer (lookup_pointer_type (type->target_type ()),
			     arg1->address ());
}

struct value *
value_coerce_function (struct value *arg1)
{
  if (arg1->lval () != lval_memory)
    error ("Attempt to take address of value not located in memory.");

  struct value *retval
    = value_from_pointer (lookup_pointer_type (arg1->type ()),
			  arg1->address ());
  return retval;
}

struct value *
value_addr (struct value *arg1)
{
  struct value *arg2;
  struct type *type = check_typedef (arg1->type ());

  if (TYPE_IS_REFERENCE (type))
    {
      if (arg1->bits_synthetic_pointer (arg1->embedded_offset (),
					TARGET_CHAR_BIT * type->length ()))
	arg1 = coerce_ref (arg1);
      else
	{
	  struct type *enc_type = check_typedef (arg1->enclosing_type ());
	  struct type *type_ptr = lookup_pointer_type (type->target_type ());

	  arg2 = arg1->copy ();
	  arg2->deprecated_set_type (type_ptr);
	  arg2->set_enclosing_type (lookup_pointer_type
				    (enc_type->target_type ()));
	  return arg2;
	}
    }
  if (type->code () == TYPE_CODE_FUNC)
    return value_coerce_function (arg1);

  arg1 = value_coerce_to_target (arg1);

  if (arg1->lval () != lval_memory)
    error ("Attempt to take address of value not located in memory.");

  arg2 = value_from_pointer (lookup_pointer_type (arg1->type ()),
			     arg1->address () + arg1->embedded_offset ());

  arg2->set_enclosing_type (lookup_pointer_type (arg1->enclosing_type ()));
  arg2->set_pointed_to_offset (arg1->embedded_offset ());
  return arg2;
}

struct value *
value_ref (struct value *arg1, enum type_code refcode)
{
  kiv_assert (refcode == TYPE_CODE_REF || refcode == TYPE_CODE_RVALUE_REF);

  struct type *type = check_typedef (arg1->type ());
  if ((type->code () == TYPE_CODE_REF
       || type->code () == TYPE_CODE_RVALUE_REF)
      && type->code () == refcode)
    return arg1;

  struct value *arg2 = value_addr (arg1);
  arg2->deprecated_set_type (lookup_reference_type (type, refcode));
  return arg2;
}

struct value *
value_ind (struct value *arg1)
{
  struct type *base_type;
  struct value *arg2;

  arg1 = coerce_array (arg1);

  base_type = check_typedef (arg1->type ());

  if (arg1->lval () == lval_computed)
    {
      const struct lval_funcs *funcs = arg1->computed_funcs ();
      if (funcs->indirect)
	{
	  struct value *result = funcs->indirect (arg1);
	  if (result)
	    return result;
	}
    }

  if (base_type->code () == TYPE_CODE_PTR)
    {
      struct type *enc_type;
      CORE_ADDR base_addr;

      enc_type = check_typedef (arg1->enclosing_type ());
      enc_type = enc_type->target_type ();

      base_addr = (value_as_address (arg1) - arg1->pointed_to_offset ());
      arg2 = value_at_lazy (enc_type, base_addr);
      enc_type = arg2->type ();
      return readjust_indirect_value_type (arg2, enc_type, base_type,
					   arg1, base_addr);
    }

  error ("Attempt to take contents of a non-pointer value.");
}

/* Assignment.  */

struct value *
value_assign (struct value *toval, struct value *fromval)
{
  struct type *type;
  struct value *val;

  if (!toval->modifiable ())
    error ("Left operand of assignment is not a modifiable lvalue.");

  toval = coerce_ref (toval);

  type = toval->type ();
  if (toval->lval () != lval_internalvar)
    fromval = value_cast (type, fromval);
  else if (!value_must_coerce_to_target (fromval))
    fromval = coerce_array (fromval);

  type = check_typedef (type);

  switch (toval->lval ())
    {
    case lval_internalvar:
      set_internalvar (toval->internalvar_location (), fromval);
      return value_of_internalvar (type->arch (),
				   toval->internalvar_location ());

    case lval_internalvar_component:
      {
	LONGEST offset = toval->offset ();

	if (toval->bitsize ())
	  {
	    struct value *parent = toval->parent ();
	    offset += parent->offset ();
	    kiv_assert (parent->parent () == NULL);
	  }

	set_internalvar_component (toval->internalvar_location (),
				   offset, toval->bitpos (),
				   toval->bitsize (), fromval);
      }
      break;

    case lval_memory:
      {
	const kiv_byte *dest_buffer;
	CORE_ADDR changed_addr;
	int changed_len;
	kiv_byte buffer[sizeof (LONGEST)];

	if (toval->bitsize ())
	  {
	    struct value *parent = toval->parent ();

	    changed_addr = parent->address () + toval->offset ();
	    changed_len = (toval->bitpos ()
			   + toval->bitsize ()
			   + TARGET_CHAR_BIT - 1)
	      / TARGET_CHAR_BIT;

	    /* Use the natural width of the field's type when it is
	       aligned, so that hardware registers are accessed whole.  */
	    if (changed_len < (int) type->length ()
		&& type->length () <= (int) sizeof (LONGEST)
		&& ((LONGEST) changed_addr % type->length ()) == 0)
	      changed_len = type->length ();

	    if (changed_len > (int) sizeof (LONGEST))
	      error ("Can't handle bitfields which don't fit in a %d bit word.",
		     (int) sizeof (LONGEST) * TARGET_CHAR_BIT);

	    read_memory (changed_addr, buffer, changed_len);
	    modify_field (type, buffer, value_as_long (fromval),
			  toval->bitpos (), toval->bitsize ());
	    dest_buffer = buffer;
	  }
	else
	  {
	    changed_addr = toval->address ();
	    changed_len = type_length_units (type);
	    dest_buffer = fromval->contents ().data ();
	  }

	write_memory_with_notification (changed_addr, dest_buffer,
					changed_len);
      }
      break;

    case lval_register:
      error ("Registers are not available.");

    case lval_computed:
      {
	const struct lval_funcs *funcs = toval->computed_funcs ();

	if (funcs->write != NULL)
	  {
	    funcs->write (toval, fromval);
	    break;
	  }
      }
      /* Fall through.  */

    default:
      error ("Left operand of assignment is not an lvalue.");
    }

  /* A bit field reads back as the stored bits.  */
  if (toval->bitsize () && toval->bitsize () < 8 * (int) sizeof (LONGEST))
    {
      LONGEST fieldval = value_as_long (fromval);
      LONGEST valmask = (((ULONGEST) 1) << toval->bitsize ()) - 1;

      fieldval &= valmask;
      if (!type->is_unsigned ()
	  && (fieldval & (valmask ^ (valmask >> 1))))
	fieldval |= ~valmask;

      fromval = value_from_longest (type, fieldval);
    }

  val = toval->copy ();
  val->set_lazy (false);
  memcpy (val->contents_raw ().data (), fromval->contents ().data (),
	  type->length ());

  if (type->code () == TYPE_CODE_PTR)
    {
      val->set_enclosing_type (fromval->enclosing_type ());
      val->set_pointed_to_offset (fromval->pointed_to_offset ());
    }

  return val;
}

struct value *
value_repeat (struct value *arg1, int count)
{
  struct value *val;

  arg1 = coerce_ref (arg1);

  if (arg1->lval () != lval_memory)
    error ("Only values in memory can be extended with '@'.");
  if (count < 1)
    error ("Invalid number %d of repetitions.", count);

  val = allocate_repeat_value (arg1->enclosing_type (), count);

  val->set_lval (lval_memory);
  val->set_address (arg1->address ());

  read_value_memory (val, 0, val->stack (), val->address (),
		     val->contents_all_raw ().data (),
		     type_length_units (val->enclosing_type ()));

  return val;
}

/* Arrays and strings made in the debugger.  */

struct value *
value_array (int lowbound, kiv::array_view<struct value *> elemvec)
{
  int nelem = elemvec.size ();
  kiv_assert (nelem > 0);
  ULONGEST typelength = type_length_units (elemvec[0]->enclosing_type ());
  for (int idx = 1; idx < nelem; idx++)
    if (type_length_units (elemvec[idx]->enclosing_type ()) != typelength)
      error ("array elements must all be the same size");

  struct type *arraytype
    = lookup_array_range_type (elemvec[0]->enclosing_type (), lowbound,
			       lowbound + nelem - 1);

  struct value *val = value::allocate (arraytype);
  for (int idx = 0; idx < nelem; idx++)
    elemvec[idx]->contents_copy (val, idx * typelength, 0, typelength);
  return val;
}

struct value *
value_cstring (const kiv_byte *ptr, ssize_t count, struct type *char_type)
{
  int lowbound = 0;
  ssize_t highbound = count;
  ssize_t len = count * char_type->length ();
  struct type *stringtype
    = lookup_array_range_type (char_type, lowbound, highbound + lowbound);

  struct value *val = value::allocate (stringtype);
  kiv::array_view<kiv_byte> contents = val->contents_raw ();
  memcpy (contents.data (), ptr, len);
  memset (contents.data () + len, 0, char_type->length ());
  return val;
}

struct value *
value_string (const kiv_byte *ptr, ssize_t count, struct type *char_type)
{
  int lowbound = 0;
  ssize_t highbound = count;
  struct type *stringtype
    = lookup_string_range_type (char_type, lowbound, highbound + lowbound - 1);

  struct value *val = value::allocate (stringtype);
  memcpy (val->contents_raw ().data (), ptr, count * char_type->length ());
  return val;
}

struct value *
value_slice (struct value *array, int lowbound, int length)
{
  struct type *slice_range_type, *slice_type, *range_type;
  LONGEST lowerbound, upperbound;
  struct value *slice;
  struct type *array_type;

  array_type = check_typedef (array->type ());
  if (array_type->code () != TYPE_CODE_ARRAY
      && array_type->code () != TYPE_CODE_STRING)
    error ("cannot take slice of non-array");

  if (type_not_allocated (array_type))
    error ("array not allocated");
  if (type_not_associated (array_type))
    error ("array not associated");

  range_type = array_type->index_type ();
  if (!get_discrete_bounds (range_type, &lowerbound, &upperbound))
    error ("slice from bad array or bitstring");

  if (lowbound < lowerbound || length < 0
      || lowbound + length - 1 > upperbound)
    error ("slice out of range");

  struct type *element_type = array_type->target_type ();
  LONGEST offset
    = (lowbound - lowerbound) * check_typedef (element_type)->length ();

  {
    struct type *base = range_type->target_type ();
    type_allocator alloc (base);
    slice_range_type = create_static_range_type (alloc, base, lowbound,
						 lowbound + length - 1);
    slice_type = create_array_type (alloc, element_type, slice_range_type);
  }
  slice_type->set_code (array_type->code ());

  if (array->lval () == lval_memory && array->lazy ())
    slice = value::allocate_lazy (slice_type);
  else
    {
      slice = value::allocate (slice_type);
      array->contents_copy (slice, 0, offset,
			    type_length_units (slice_type));
    }

  slice->set_component_location (array);
  slice->set_offset (array->offset () + offset);

  return slice;
}

/* Casts.  */

kiv_mpq
value_to_kiv_mpq (struct value *value)
{
  struct type *type = check_typedef (value->type ());

  kiv_mpq result;
  if (is_floating_type (type))
    result = target_float_to_host_double (value->contents ().data (), type);
  else
    {
      kiv_assert (is_integral_type (type)
		  || is_fixed_point_type (type));

      kiv_mpz vz;
      vz.read (value->contents (), type_byte_order (type),
	       type->is_unsigned ());
      result = vz;

      if (is_fixed_point_type (type))
	result *= type->fixed_point_scaling_factor ();
    }

  return result;
}

static struct value *
value_cast_to_fixed_point (struct type *to_type, struct value *from_val)
{
  struct type *from_type = from_val->type ();

  if (from_type == to_type)
    return from_val;

  if (!is_floating_type (from_type)
      && !is_integral_type (from_type)
      && !is_fixed_point_type (from_type))
    error ("Invalid conversion from type %s to fixed point type %s",
	   TYPE_SAFE_NAME (from_type), TYPE_SAFE_NAME (to_type));

  kiv_mpq vq = value_to_kiv_mpq (from_val);

  kiv_mpq unscaled = vq / to_type->fixed_point_scaling_factor ();
  kiv_mpz unscaled_z = unscaled.get_rounded ();

  struct value *result = value::allocate (to_type);
  unscaled_z.write (result->contents_raw (), type_byte_order (to_type),
		    to_type->is_unsigned ());

  return result;
}

struct value *
value_literal_complex (struct value *arg1, struct value *arg2,
		       struct type *type)
{
  struct type *real_type = type->target_type ();

  struct value *val = value::allocate (type);
  arg1 = value_cast (real_type, arg1);
  arg2 = value_cast (real_type, arg2);

  int len = real_type->length ();

  memcpy (val->contents_raw ().data (), arg1->contents ().data (), len);
  memcpy (val->contents_raw ().data () + len, arg2->contents ().data (),
	  len);

  return val;
}

struct value *
value_real_part (struct value *value)
{
  struct type *type = check_typedef (value->type ());
  struct type *ttype = type->target_type ();

  kiv_assert (type->code () == TYPE_CODE_COMPLEX);
  return value_from_component (value, ttype, 0);
}

struct value *
value_imaginary_part (struct value *value)
{
  struct type *type = check_typedef (value->type ());
  struct type *ttype = type->target_type ();

  kiv_assert (type->code () == TYPE_CODE_COMPLEX);
  return value_from_component (value, ttype,
			       check_typedef (ttype)->length ());
}

static struct value *
cast_into_complex (struct type *type, struct value *val)
{
  struct type *real_type = check_typedef (type)->target_type ();

  if (val->type ()->code () == TYPE_CODE_COMPLEX)
    {
      struct type *val_real_type = val->type ()->target_type ();
      struct value *re_val = value::allocate (val_real_type);
      struct value *im_val = value::allocate (val_real_type);
      int len = val_real_type->length ();

      memcpy (re_val->contents_raw ().data (), val->contents ().data (), len);
      memcpy (im_val->contents_raw ().data (),
	      val->contents ().data () + len, len);

      return value_literal_complex (re_val, im_val, type);
    }
  else if (val->type ()->code () == TYPE_CODE_FLT
	   || val->type ()->code () == TYPE_CODE_INT)
    return value_literal_complex (val, value::zero (real_type, not_lval),
				  type);
  else
    error ("cannot cast non-number to complex");
}

struct value *
value_cast_pointers (struct type *type, struct value *arg2,
		     int subclass_check)
{
  /* Moving between classes of a hierarchy needs the C++ ABI; without it
     the pointer only changes its type.  */
  struct value *arg2_copy = arg2->copy ();
  arg2_copy->deprecated_set_type (type);
  arg2_copy->set_enclosing_type (type);
  arg2_copy->set_pointed_to_offset (0);
  return arg2_copy;
}

struct value *
value_full_object (struct value *argp, struct type *rtype, int xfull,
		   int xtop, int xusing_enc)
{
  /* The run-time type comes from the C++ ABI.  */
  return argp;
}

struct value *
value_cast (struct type *type, struct value *arg2)
{
  enum type_code code1;
  enum type_code code2;
  int scalar;
  struct type *type2;

  int convert_to_boolean = 0;

  if (types_deeply_equal (make_unqualified_type (arg2->type ()),
			  make_unqualified_type (type)))
    {
      if (arg2->type () == type)
	return arg2;
      struct value *result = arg2->copy ();
      result->deprecated_set_type (type);
      return result;
    }

  if (is_fixed_point_type (type))
    return value_cast_to_fixed_point (type, arg2);

  if (TYPE_IS_REFERENCE (check_typedef (type)))
    {
      struct type *t1 = check_typedef (type);
      struct value *val = value_cast (t1->target_type (), arg2);
      return value_ref (val, t1->code ());
    }

  if (TYPE_IS_REFERENCE (check_typedef (arg2->type ())))
    return value_cast (type, coerce_ref (arg2));

  struct type *to_type = type;

  type = check_typedef (type);
  code1 = type->code ();
  arg2 = coerce_ref (arg2);
  type2 = check_typedef (arg2->type ());

  /* A cast to an array of unknown length takes its length from the
     object.  */
  if (code1 == TYPE_CODE_ARRAY)
    {
      struct type *element_type = type->target_type ();
      unsigned element_length = check_typedef (element_type)->length ();

      if (element_length > 0 && type->bounds ()->high.kind () == PROP_UNDEFINED)
	{
	  struct type *range_type = type->index_type ();
	  int val_length = type2->length ();
	  LONGEST low_bound, high_bound, new_length;

	  if (!get_discrete_bounds (range_type, &low_bound, &high_bound))
	    low_bound = 0, high_bound = 0;
	  new_length = val_length / element_length;
	  if (val_length % element_length != 0)
	    warning ("array element type size does not divide object size"
		     " in cast");
	  struct type *base = range_type->target_type ();
	  type_allocator alloc (base);
	  range_type = create_static_range_type (alloc, base, low_bound,
						 new_length + low_bound - 1);
	  arg2->deprecated_set_type (create_array_type (alloc, element_type,
							range_type));
	  return arg2;
	}
    }

  if (current_language_c_style_arrays ()
      && type2->code () == TYPE_CODE_ARRAY
      && !type2->is_vector ())
    arg2 = value_coerce_array (arg2);

  if (type2->code () == TYPE_CODE_FUNC)
    arg2 = value_coerce_function (arg2);

  type2 = check_typedef (arg2->type ());
  code2 = type2->code ();

  if (code1 == TYPE_CODE_COMPLEX)
    return cast_into_complex (to_type, arg2);
  if (code1 == TYPE_CODE_BOOL)
    {
      code1 = TYPE_CODE_INT;
      convert_to_boolean = 1;
    }
  if (code1 == TYPE_CODE_CHAR)
    code1 = TYPE_CODE_INT;
  if (code2 == TYPE_CODE_BOOL || code2 == TYPE_CODE_CHAR)
    code2 = TYPE_CODE_INT;

  scalar = (code2 == TYPE_CODE_INT || code2 == TYPE_CODE_FLT
	    || code2 == TYPE_CODE_DECFLOAT || code2 == TYPE_CODE_ENUM
	    || code2 == TYPE_CODE_RANGE
	    || is_fixed_point_type (type2));

  if ((code1 == TYPE_CODE_STRUCT || code1 == TYPE_CODE_UNION)
      && (code2 == TYPE_CODE_STRUCT || code2 == TYPE_CODE_UNION)
      && type->name () != 0)
    {
      /* Moving along a class hierarchy needs the C++ ABI; reinterpret
	 below.  */
    }

  if (is_floating_type (type) && scalar)
    {
      if (is_floating_value (arg2))
	{
	  struct value *v = value::allocate (to_type);
	  target_float_convert (arg2->contents ().data (), type2,
				v->contents_raw ().data (), type);
	  return v;
	}
      else if (is_fixed_point_type (type2))
	{
	  kiv_mpq fp_val;

	  fp_val.read_fixed_point (arg2->contents (), type_byte_order (type2),
				   type2->is_unsigned (),
				   type2->fixed_point_scaling_factor ());

	  struct value *v = value::allocate (to_type);
	  target_float_from_host_double (v->contents_raw ().data (),
					 to_type, fp_val.as_double ());
	  return v;
	}

      /* The only option left is an integral type.  */
      if (type2->is_unsigned ())
	return value_from_ulongest (to_type, value_as_long (arg2));
      else
	return value_from_longest (to_type, value_as_long (arg2));
    }
  else if ((code1 == TYPE_CODE_INT || code1 == TYPE_CODE_ENUM
	    || code1 == TYPE_CODE_RANGE)
	   && (scalar || code2 == TYPE_CODE_PTR
	       || code2 == TYPE_CODE_MEMBERPTR))
    {
      kiv_mpz longest;

      /* A pointer's stored bits, not the address they stand for.  */
      if (code2 == TYPE_CODE_PTR)
	longest.read (arg2->contents (), type_byte_order (type2), true);
      else
	longest = value_as_mpz (arg2);
      if (convert_to_boolean)
	longest = bool (longest);

      return value_from_mpz (to_type, longest);
    }
  else if (code1 == TYPE_CODE_PTR && (code2 == TYPE_CODE_INT
				      || code2 == TYPE_CODE_ENUM
				      || code2 == TYPE_CODE_RANGE))
    {
      int addr_bit = kivarch_addr_bit (type2->arch ());
      kiv_mpz longest = value_as_mpz (arg2);

      kiv_mpz addr_val = kiv_mpz (1) << addr_bit;
      if (longest >= addr_val || longest <= -addr_val)
	warning ("value truncated");

      return value_from_mpz (to_type, longest);
    }
  else if (code1 == TYPE_CODE_METHODPTR && code2 == TYPE_CODE_INT
	   && value_as_long (arg2) == 0)
    {
      /* A null pointer to member function: a null address, not
	 virtual.  */
      return value::allocate (to_type);
    }
  else if (code1 == TYPE_CODE_MEMBERPTR && code2 == TYPE_CODE_INT
	   && value_as_long (arg2) == 0)
    {
      /* The null pointer to data member is -1.  */
      return value_from_longest (to_type, -1);
    }
  else if (code1 == TYPE_CODE_ARRAY && type->is_vector ()
	   && code2 == TYPE_CODE_ARRAY && type2->is_vector ()
	   && type->length () != type2->length ())
    error ("Cannot convert between vector values of different sizes");
  else if (code1 == TYPE_CODE_ARRAY && type->is_vector () && scalar
	   && type->length () != type2->length ())
    error ("can only cast scalar to vector of same size");
  else if (code1 == TYPE_CODE_VOID)
    return value::zero (to_type, not_lval);
  else if (type->length () == type2->length ())
    {
      if (code1 == TYPE_CODE_PTR && code2 == TYPE_CODE_PTR)
	return value_cast_pointers (to_type, arg2, 0);

      arg2 = arg2->copy ();
      arg2->deprecated_set_type (to_type);
      arg2->set_enclosing_type (arg2->type ());
      arg2->set_pointed_to_offset (0);
      return arg2;
    }
  else if (arg2->lval () == lval_memory)
    return value_at_lazy (to_type, arg2->address ());
  else
    error ("Invalid cast.");
}

struct value *
value_reinterpret_cast (struct type *type, struct value *arg)
{
  struct value *result;
  struct type *real_type = check_typedef (type);
  struct type *arg_type, *dest_type;
  int is_ref = 0;
  enum type_code dest_code, arg_code;

  arg = coerce_array (arg);
  dest_type = type;

  if (TYPE_IS_REFERENCE (real_type))
    {
      is_ref = 1;
      arg = value_addr (arg);
      dest_type = lookup_pointer_type (dest_type->target_type ());
      real_type = lookup_pointer_type (real_type);
    }

  arg_type = arg->type ();

  dest_code = real_type->code ();
  arg_code = arg_type->code ();

  if ((dest_code == TYPE_CODE_PTR && arg_code == TYPE_CODE_INT)
      || (dest_code == TYPE_CODE_INT && arg_code == TYPE_CODE_PTR)
      || (dest_code == TYPE_CODE_METHODPTR && arg_code == TYPE_CODE_INT)
      || (dest_code == TYPE_CODE_INT && arg_code == TYPE_CODE_METHODPTR)
      || (dest_code == TYPE_CODE_MEMBERPTR && arg_code == TYPE_CODE_INT)
      || (dest_code == TYPE_CODE_INT && arg_code == TYPE_CODE_MEMBERPTR)
      || (dest_code == arg_code
	  && (dest_code == TYPE_CODE_METHODPTR
	      || dest_code == TYPE_CODE_MEMBERPTR)))
    result = value_cast (dest_type, arg);
  else if (dest_code == TYPE_CODE_PTR && arg_code == TYPE_CODE_PTR)
    {
      result = arg->copy ();
      result->deprecated_set_type (dest_type);
      result->set_enclosing_type (dest_type);
      result->set_pointed_to_offset (0);
    }
  else
    error ("Invalid reinterpret_cast");

  if (is_ref)
    result = value_cast (type, value_ref (value_ind (result),
					  type->code ()));

  return result;
}

struct value *
value_dynamic_cast (struct type *type, struct value *arg)
{
  struct type *resolved_type = check_typedef (type);
  if (resolved_type->code () != TYPE_CODE_PTR
      && !TYPE_IS_REFERENCE (resolved_type))
    error ("Argument to dynamic_cast must be a pointer or reference type");
  if (resolved_type->target_type ()->code () != TYPE_CODE_VOID
      && resolved_type->target_type ()->code () != TYPE_CODE_STRUCT)
    error ("Argument to dynamic_cast must be pointer to class or `void *'");

  struct type *arg_type = check_typedef (arg->type ());
  if (resolved_type->code () == TYPE_CODE_PTR)
    {
      if (arg_type->code () != TYPE_CODE_PTR
	  && !(arg_type->code () == TYPE_CODE_INT
	       && value_as_long (arg) == 0))
	error ("Argument to dynamic_cast does not have pointer type");
      if (arg_type->code () == TYPE_CODE_PTR)
	{
	  arg_type = check_typedef (arg_type->target_type ());
	  if (arg_type->code () != TYPE_CODE_STRUCT)
	    error ("Argument to dynamic_cast does not have pointer to class"
		   " type");
	}
      else
	return value::zero (type, not_lval);
    }
  else if (arg_type->code () != TYPE_CODE_STRUCT)
    error ("Argument to dynamic_cast does not have class type");

  struct type *class_type = check_typedef (resolved_type->target_type ());
  if (class_types_same_p (class_type, arg_type))
    return value_cast (type, arg);

  error ("Couldn't determine value's most derived type for dynamic_cast");
}

struct value *
value_one (struct type *type)
{
  struct type *type1 = check_typedef (type);
  struct value *val;

  if (is_integral_type (type1) || is_floating_type (type1))
    val = value_from_longest (type, (LONGEST) 1);
  else if (type1->code () == TYPE_CODE_ARRAY && type1->is_vector ())
    {
      struct type *eltype = check_typedef (type1->target_type ());
      LONGEST low_bound, high_bound;

      if (!get_array_bounds (type1, &low_bound, &high_bound))
	error ("Could not determine the vector bounds");

      val = value::allocate (type);
      kiv::array_view<kiv_byte> val_contents = val->contents_writeable ();
      int elt_len = eltype->length ();

      for (LONGEST i = 0; i < high_bound - low_bound + 1; i++)
	{
	  struct value *tmp = value_one (eltype);
	  memcpy (val_contents.data () + i * elt_len,
		  tmp->contents_all ().data (), elt_len);
	}
    }
  else
    error ("Not a numeric type.");

  kiv_assert (val->lval () == not_lval);
  return val;
}
