/* Value arithmetic: pointer arithmetic and subscripts, binary and unary
   operators on integers (exact, then wrapped to the result type),
   booleans, binary and decimal floating point, fixed point, complex
   numbers and vectors, comparisons, concatenation and set membership.  */

#include "debugger/values/valops.h"

#include "debugger/kivarch/kivarch.h"
#include "debugger/top/utils.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/target-float.h"

#include <cstring>

/* Pointers.  */

static LONGEST
find_size_for_pointer_math (struct type *ptr_type)
{
  LONGEST sz = -1;
  struct type *ptr_target;

  kiv_assert (ptr_type->code () == TYPE_CODE_PTR);
  ptr_target = check_typedef (ptr_type->target_type ());

  sz = type_length_units (ptr_target);
  if (sz == 0)
    {
      if (ptr_type->code () == TYPE_CODE_VOID)
	sz = 1;
      else
	{
	  const char *name;

	  name = ptr_target->name ();
	  if (ptr_target->code () == TYPE_CODE_VOID)
	    sz = 1;
	  else if (name == NULL)
	    error ("Cannot perform pointer math on incomplete types, "
		   "try casting to a known type, or void *.");
	  else
	    error ("Cannot perform pointer math on incomplete type \"%s\", "
		   "try casting to a known type, or void *.", name);
	}
    }
  return sz;
}

struct value *
value_ptradd (struct value *arg1, LONGEST arg2)
{
  struct type *valptrtype;
  LONGEST sz;
  struct value *result;

  arg1 = coerce_array (arg1);
  valptrtype = check_typedef (arg1->type ());
  sz = find_size_for_pointer_math (valptrtype);

  result = value_from_pointer (valptrtype,
			       value_as_address (arg1) + sz * arg2);
  if (arg1->lval () != lval_internalvar)
    result->set_component_location (arg1);
  return result;
}

LONGEST
value_ptrdiff (struct value *arg1, struct value *arg2)
{
  struct type *type1, *type2;
  LONGEST sz;

  arg1 = coerce_array (arg1);
  arg2 = coerce_array (arg2);
  type1 = check_typedef (arg1->type ());
  type2 = check_typedef (arg2->type ());

  kiv_assert (type1->code () == TYPE_CODE_PTR);
  kiv_assert (type2->code () == TYPE_CODE_PTR);

  if (check_typedef (type1->target_type ())->length ()
      != check_typedef (type2->target_type ())->length ())
    error ("First argument of `-' is a pointer and "
	   "second argument is neither\n"
	   "an integer nor a pointer of the same type.");

  sz = type_length_units (check_typedef (type1->target_type ()));
  if (sz == 0)
    {
      warning ("Type size unknown, assuming 1. "
	       "Try casting to a known type, or void *.");
      sz = 1;
    }

  LONGEST result = value_as_long (arg1) - value_as_long (arg2);
  return result / sz;
}

/* Subscripts.  */

static bool
discrete_low_bound (struct type *type, LONGEST *out)
{
  LONGEST low, high;
  if (!get_discrete_bounds (type, &low, &high))
    {
      /* The low bound alone may still be known.  */
      type = check_typedef (type);
      if (type->code () == TYPE_CODE_RANGE
	  && type->bounds ()->low.is_constant ())
	{
	  *out = type->bounds ()->low.const_val ();
	  return true;
	}
      return false;
    }
  *out = low;
  return true;
}

static bool
discrete_high_bound (struct type *type, LONGEST *out)
{
  LONGEST low, high;
  if (!get_discrete_bounds (type, &low, &high))
    return false;
  *out = high;
  return true;
}

struct value *
value_subscript (struct value *array, LONGEST index)
{
  bool c_style = current_language_c_style_arrays ();
  struct type *tarray;

  array = coerce_ref (array);
  tarray = check_typedef (array->type ());

  if (tarray->code () == TYPE_CODE_ARRAY
      || tarray->code () == TYPE_CODE_STRING)
    {
      struct type *range_type = tarray->index_type ();
      LONGEST lowerbound;
      if (!discrete_low_bound (range_type, &lowerbound))
	lowerbound = 0;

      if (array->lval () != lval_memory)
	return value_subscript_element (array, index, lowerbound);

      LONGEST upperbound;
      if (!discrete_high_bound (range_type, &upperbound))
	upperbound = -1;

      if (index >= lowerbound && index <= upperbound)
	return value_subscript_element (array, index, lowerbound);

      if (!c_style)
	{
	  /* Emit warning unless we have an array of unknown size.
	     An array of unknown size has lowerbound 0 and upperbound -1.  */
	  if (upperbound > -1)
	    warning ("array or string index out of range");
	  /* fall doing C stuff */
	  c_style = true;
	}

      index -= lowerbound;

      /* Do not try to dereference a pointer to an unavailable value.
	 Instead mock up a new one and give it the original address.  */
      struct type *elt_type = check_typedef (tarray->target_type ());
      LONGEST elt_size = type_length_units (elt_type);
      if (!array->lazy ()
	  && !array->bytes_available (elt_size * index, elt_size))
	{
	  struct value *val = value::allocate (elt_type);
	  val->mark_bytes_unavailable (0, elt_size);
	  val->set_lval (lval_memory);
	  val->set_address (array->address () + elt_size * index);
	  return val;
	}

      array = value_coerce_array (array);
    }

  if (c_style)
    return value_ind (value_ptradd (array, index));
  else
    error ("not an array or string");
}

struct value *
value_subscript_element (struct value *array, LONGEST index,
			 LONGEST lowerbound)
{
  struct type *array_type = check_typedef (array->type ());
  struct type *elt_type = array_type->target_type ();
  LONGEST elt_size = type_length_units (elt_type);

  /* Fetch the bit stride and convert it to a byte stride, assuming 8 bits
     in a byte.  */
  LONGEST stride = array_type->bit_stride ();
  if (stride != 0)
    {
      struct kivarch *arch = elt_type->arch ();
      int unit_size = kivarch_addressable_memory_unit_size (arch);
      elt_size = stride / (unit_size * 8);
    }

  LONGEST elt_offs = elt_size * (index - lowerbound);
  bool array_upper_bound_undefined
    = array_type->bounds ()->high.kind () == PROP_UNDEFINED;

  if (index < lowerbound
      || (!array_upper_bound_undefined
	  && elt_offs >= (LONGEST) type_length_units (array_type))
      || (array->lval () != lval_memory && array_upper_bound_undefined))
    {
      if (type_not_associated (array_type))
	error ("no such vector element (vector not associated)");
      else if (type_not_allocated (array_type))
	error ("no such vector element (vector not allocated)");
      else
	error ("no such vector element");
    }

  return value_from_component (array, elt_type, elt_offs);
}

/* User-defined operators need C++ overload resolution and inferior
   calls.  */

int
binop_types_user_defined_p (enum exp_opcode op,
			    struct type *type1, struct type *type2)
{
  if (op == BINOP_ASSIGN)
    return 0;

  type1 = check_typedef (type1);
  if (TYPE_IS_REFERENCE (type1))
    type1 = check_typedef (type1->target_type ());

  type2 = check_typedef (type2);
  if (TYPE_IS_REFERENCE (type2))
    type2 = check_typedef (type2->target_type ());

  return (type1->code () == TYPE_CODE_STRUCT
	  || type2->code () == TYPE_CODE_STRUCT);
}

int
binop_user_defined_p (enum exp_opcode op,
		      struct value *arg1, struct value *arg2)
{
  return binop_types_user_defined_p (op, arg1->type (), arg2->type ());
}

int
unop_user_defined_p (enum exp_opcode op, struct value *arg1)
{
  struct type *type1;

  if (op == UNOP_ADDR)
    return 0;
  type1 = check_typedef (arg1->type ());
  if (TYPE_IS_REFERENCE (type1))
    type1 = check_typedef (type1->target_type ());
  return type1->code () == TYPE_CODE_STRUCT;
}

/* Concatenation.  */

struct value *
value_concat (struct value *arg1, struct value *arg2)
{
  struct type *type1 = check_typedef (arg1->type ());
  struct type *type2 = check_typedef (arg2->type ());

  if (type1->code () != TYPE_CODE_ARRAY && type2->code () != TYPE_CODE_ARRAY)
    error ("no array provided to concatenation");

  LONGEST low1, high1;
  struct type *elttype1 = type1;
  if (elttype1->code () == TYPE_CODE_ARRAY)
    {
      elttype1 = elttype1->target_type ();
      if (!get_array_bounds (type1, &low1, &high1))
	error ("could not determine array bounds on left-hand-side of "
	       "array concatenation");
    }
  else
    {
      low1 = 0;
      high1 = 0;
    }

  LONGEST low2, high2;
  struct type *elttype2 = type2;
  if (elttype2->code () == TYPE_CODE_ARRAY)
    {
      elttype2 = elttype2->target_type ();
      if (!get_array_bounds (type2, &low2, &high2))
	error ("could not determine array bounds on right-hand-side of "
	       "array concatenation");
    }
  else
    {
      low2 = 0;
      high2 = 0;
    }

  if (!types_equal (elttype1, elttype2))
    error ("concatenation with different element types");

  LONGEST lowbound = current_language_c_style_arrays () ? 0 : 1;
  LONGEST n_elts = (high1 - low1 + 1) + (high2 - low2 + 1);
  struct type *atype = lookup_array_range_type (elttype1,
						lowbound,
						lowbound + n_elts - 1);

  struct value *result = value::allocate (atype);
  kiv::array_view<kiv_byte> contents = result->contents_raw ();
  kiv::array_view<const kiv_byte> lhs_contents = arg1->contents ();
  kiv::array_view<const kiv_byte> rhs_contents = arg2->contents ();
  memcpy (contents.data (), lhs_contents.data (), lhs_contents.size ());
  memcpy (contents.data () + lhs_contents.size (), rhs_contents.data (),
	  rhs_contents.size ());

  return result;
}

/* Scalar operations.  */

/* The type of the result of a mixed operation on TYPE1 and TYPE2.  */

static struct type *
arith_result_type (struct type *type1, struct type *type2)
{
  bool is_float1 = is_floating_type (type1);
  bool is_float2 = is_floating_type (type2);

  if (is_float1 || is_float2)
    {
      if (!is_float1)
	return type2;
      if (!is_float2)
	return type1;
      return (type2->length () > type1->length () ? type2 : type1);
    }

  if (type1->length () > type2->length ())
    return type1;
  if (type2->length () > type1->length ())
    return type2;
  if (type1->is_unsigned ())
    return type1;
  if (type2->is_unsigned ())
    return type2;
  return type1;
}

static void
value_args_as_target_float (struct value *arg1, struct value *arg2,
			    kiv_byte *x, struct type **eff_type_x,
			    kiv_byte *y, struct type **eff_type_y)
{
  struct type *type1, *type2;

  type1 = check_typedef (arg1->type ());
  type2 = check_typedef (arg2->type ());

  /* At least one of the arguments must be of floating-point type.  */
  kiv_assert (is_floating_type (type1) || is_floating_type (type2));

  if (is_floating_type (type1) && is_floating_type (type2)
      && type1->code () != type2->code ())
    /* The DFP extension to the C language allows mixing of
     * decimal float types with other float types in expressions
     * (see WDTR 24732, page 12).  */
    error ("Mixing decimal floating types with "
	   "other floating types is not allowed.");

  /* Obtain value of arg1, converting from other types if necessary.  */

  if (is_floating_type (type1))
    {
      *eff_type_x = type1;
      memcpy (x, arg1->contents ().data (), type1->length ());
    }
  else if (is_integral_type (type1))
    {
      *eff_type_x = type2;
      if (type1->is_unsigned ())
	target_float_from_ulongest (x, *eff_type_x, value_as_long (arg1));
      else
	target_float_from_longest (x, *eff_type_x, value_as_long (arg1));
    }
  else
    error ("Don't know how to convert from %s to %s.", type1->name (),
	   type2->name ());

  /* Obtain value of arg2, converting from other types if necessary.  */

  if (is_floating_type (type2))
    {
      *eff_type_y = type2;
      memcpy (y, arg2->contents ().data (), type2->length ());
    }
  else if (is_integral_type (type2))
    {
      *eff_type_y = type1;
      if (type2->is_unsigned ())
	target_float_from_ulongest (y, *eff_type_y, value_as_long (arg2));
      else
	target_float_from_longest (y, *eff_type_y, value_as_long (arg2));
    }
  else
    error ("Don't know how to convert from %s to %s.", type1->name (),
	   type2->name ());
}

struct type *
language_bool_type_for_arch (struct kivarch *arch)
{
  /* C's comparisons give an int.  */
  return builtin_type (arch)->builtin_int;
}

static struct value *
fixed_point_binop (struct value *arg1, struct value *arg2, enum exp_opcode op)
{
  struct type *type1 = check_typedef (arg1->type ());
  struct type *type2 = check_typedef (arg2->type ());
  struct kivarch *arch = type1->arch ();

  struct value *val;

  kiv_mpq v1, v2, res;

  kiv_assert (is_fixed_point_type (type1) || is_fixed_point_type (type2));
  if (op == BINOP_MUL || op == BINOP_DIV)
    {
      v1 = value_to_kiv_mpq (arg1);
      v2 = value_to_kiv_mpq (arg2);

      /* The code below uses TYPE1 for the result type, so make sure
	 it is set properly.  */
      if (!is_fixed_point_type (type1))
	type1 = type2;
    }
  else
    {
      if (!is_fixed_point_type (type1))
	{
	  arg1 = value_cast (type2, arg1);
	  type1 = type2;
	}
      if (!is_fixed_point_type (type2))
	{
	  arg2 = value_cast (type1, arg2);
	  type2 = type1;
	}

      v1.read_fixed_point (arg1->contents (), type_byte_order (type1),
			   type1->is_unsigned (),
			   type1->fixed_point_scaling_factor ());
      v2.read_fixed_point (arg2->contents (), type_byte_order (type2),
			   type2->is_unsigned (),
			   type2->fixed_point_scaling_factor ());
    }

  auto fixed_point_to_value = [type1] (const kiv_mpq &fp)
    {
      struct value *fp_val = value::allocate (type1);

      fp.write_fixed_point
	(fp_val->contents_raw (),
	 type_byte_order (type1),
	 type1->is_unsigned (),
	 type1->fixed_point_scaling_factor ());

      return fp_val;
    };

  switch (op)
    {
    case BINOP_ADD:
      val = fixed_point_to_value (v1 + v2);
      break;

    case BINOP_SUB:
      val = fixed_point_to_value (v1 - v2);
      break;

    case BINOP_MIN:
      val = fixed_point_to_value (v1 < v2 ? v1 : v2);
      break;

    case BINOP_MAX:
      val = fixed_point_to_value (v1 < v2 ? v2 : v1);
      break;

    case BINOP_MUL:
      val = fixed_point_to_value (v1 * v2);
      break;

    case BINOP_DIV:
      if (v2.sgn () == 0)
	error ("Division by zero");
      val = fixed_point_to_value (v1 / v2);
      break;

    case BINOP_EQUAL:
      val = value_from_ulongest (language_bool_type_for_arch (arch),
				 v1 == v2 ? 1 : 0);
      break;

    case BINOP_LESS:
      val = value_from_ulongest (language_bool_type_for_arch (arch),
				 v1 < v2 ? 1 : 0);
      break;

    default:
      error ("Integer-only operation on fixed point number.");
    }

  return val;
}

/* A complex operand's two parts, or a scalar and a zero.  */

struct complex_parts
{
  struct value *real, *imag;
};

static complex_parts
complex_binop_parts (struct value *v)
{
  struct type *t = check_typedef (v->type ());
  if (t->code () == TYPE_CODE_COMPLEX)
    return { value_real_part (v), value_imaginary_part (v) };
  return { v, value::zero (v->type (), not_lval) };
}

static struct value *scalar_binop (struct value *arg1, struct value *arg2,
				   enum exp_opcode op);

static struct value *
complex_binop (struct value *arg1, struct value *arg2, enum exp_opcode op)
{
  complex_parts p1 = complex_binop_parts (arg1);
  complex_parts p2 = complex_binop_parts (arg2);

  struct type *comp_type = arith_result_type (check_typedef (p1.real->type ()),
					      check_typedef (p2.real->type ()));
  if (!can_create_complex_type (comp_type))
    error ("Argument to complex arithmetic operation not supported.");

  struct value *x1 = value_cast (comp_type, p1.real);
  struct value *y1 = value_cast (comp_type, p1.imag);
  struct value *x2 = value_cast (comp_type, p2.real);
  struct value *y2 = value_cast (comp_type, p2.imag);
  struct type *result_type = init_complex_type (nullptr, comp_type);

  struct value *result_real, *result_imag;
  switch (op)
    {
    case BINOP_ADD:
    case BINOP_SUB:
      result_real = scalar_binop (x1, x2, op);
      result_imag = scalar_binop (y1, y2, op);
      break;

    case BINOP_MUL:
      {
	struct value *x1x2 = scalar_binop (x1, x2, op);
	struct value *y1y2 = scalar_binop (y1, y2, op);
	result_real = scalar_binop (x1x2, y1y2, BINOP_SUB);

	struct value *x1y2 = scalar_binop (x1, y2, op);
	struct value *y1x2 = scalar_binop (y1, x2, op);
	result_imag = scalar_binop (x1y2, y1x2, BINOP_ADD);
      }
      break;

    case BINOP_DIV:
      {
	if (check_typedef (arg2->type ())->code () == TYPE_CODE_COMPLEX)
	  {
	    struct value *conjugate = value_complement (arg2);
	    /* We have to reconstruct ARG1, in case the type was
	       promoted.  */
	    arg1 = value_literal_complex (x1, y1, result_type);

	    struct value *numerator = scalar_binop (arg1, conjugate,
						    BINOP_MUL);
	    x1 = value_real_part (numerator);
	    y1 = value_imaginary_part (numerator);

	    struct value *x2x2 = scalar_binop (x2, x2, BINOP_MUL);
	    struct value *y2y2 = scalar_binop (y2, y2, BINOP_MUL);
	    x2 = scalar_binop (x2x2, y2y2, BINOP_ADD);
	  }

	result_real = scalar_binop (x1, x2, op);
	result_imag = scalar_binop (y1, x2, op);
      }
      break;

    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
      {
	struct value *x_eq = scalar_binop (x1, x2, op);
	struct value *y_eq = scalar_binop (y1, y2, op);

	LONGEST x = value_as_long (x_eq);
	LONGEST y = value_as_long (y_eq);
	if (op == BINOP_EQUAL)
	  x = x && y;
	else
	  x = x || y;
	return value_from_longest (x_eq->type (), x);
      }
      break;

    default:
      error ("Invalid binary operation on numbers.");
    }

  return value_literal_complex (result_real, result_imag, result_type);
}

/* Whether the shift count ARG2 of OP on a value of RESULT_TYPE is valid;
   *NBITS is set to it.  */

static bool
check_valid_shift_count (enum exp_opcode op, struct type *result_type,
			 struct type *shift_count_type,
			 const kiv_mpz &shift_count,
			 unsigned long &nbits)
{
  if (!shift_count_type->is_unsigned ())
    {
      LONGEST count = shift_count.as_integer<LONGEST> ();
      if (count < 0)
	{
	  auto error_or_warning = [] (const char *msg)
	    {
	      /* In Go a negative count is an error; the language
		 registry will tell.  */
	      warning (("%s"), msg);
	    };

	  if (op == BINOP_RSH)
	    error_or_warning ("right shift count is negative");
	  else
	    error_or_warning ("left shift count is negative");
	  return false;
	}
    }

  nbits = shift_count.as_integer<unsigned long> ();
  ULONGEST width = (kivarch_addressable_memory_unit_size (result_type->arch ())
		    * TARGET_CHAR_BIT * result_type->length ());
  if (nbits >= width)
    {
      if (op == BINOP_RSH)
	warning ("right shift count >= width of type");
      else
	warning ("left shift count >= width of type");
      return false;
    }

  return true;
}

static struct value *
scalar_binop (struct value *arg1, struct value *arg2, enum exp_opcode op)
{
  struct value *val;
  struct type *type1, *type2, *result_type;

  arg1 = coerce_ref (arg1);
  arg2 = coerce_ref (arg2);

  type1 = check_typedef (arg1->type ());
  type2 = check_typedef (arg2->type ());

  if (type1->code () == TYPE_CODE_COMPLEX
      || type2->code () == TYPE_CODE_COMPLEX)
    return complex_binop (arg1, arg2, op);

  if ((!is_floating_value (arg1)
       && !is_integral_type (type1)
       && !is_fixed_point_type (type1))
      || (!is_floating_value (arg2)
	  && !is_integral_type (type2)
	  && !is_fixed_point_type (type2)))
    error ("Argument to arithmetic operation not a number or boolean.");

  if (is_fixed_point_type (type1) || is_fixed_point_type (type2))
    return fixed_point_binop (arg1, arg2, op);

  if (is_floating_type (type1) || is_floating_type (type2))
    {
      result_type = arith_result_type (type1, type2);
      val = value::allocate (result_type);

      struct type *eff_type_v1, *eff_type_v2;
      std::unique_ptr<kiv_byte[]> v1, v2;
      v1.reset (new kiv_byte[result_type->length ()]);
      v2.reset (new kiv_byte[result_type->length ()]);
      value_args_as_target_float (arg1, arg2,
				  v1.get (), &eff_type_v1,
				  v2.get (), &eff_type_v2);
      target_float_binop (op, v1.get (), eff_type_v1,
			  v2.get (), eff_type_v2,
			  val->contents_raw ().data (), result_type);
    }
  else if (type1->code () == TYPE_CODE_BOOL
	   || type2->code () == TYPE_CODE_BOOL)
    {
      LONGEST v1, v2, v = 0;

      v1 = value_as_long (arg1);
      v2 = value_as_long (arg2);

      switch (op)
	{
	case BINOP_BITWISE_AND:
	  v = v1 & v2;
	  break;

	case BINOP_BITWISE_IOR:
	  v = v1 | v2;
	  break;

	case BINOP_BITWISE_XOR:
	  v = v1 ^ v2;
	  break;

	case BINOP_EQUAL:
	  v = v1 == v2;
	  break;

	case BINOP_NOTEQUAL:
	  v = v1 != v2;
	  break;

	default:
	  error ("Invalid operation on booleans.");
	}

      result_type = type1;

      val = value::allocate (result_type);
      store_signed_integer (val->contents_raw ().data (),
			    result_type->length (),
			    type_byte_order (result_type),
			    v);
    }
  else
    /* Integral operations here.  */
    {
      /* Shifts and exponentiation keep the left operand's type; every
	 other operation takes the promoted one.  */
      if (op == BINOP_RSH || op == BINOP_LSH || op == BINOP_EXP)
	result_type = type1;
      else
	result_type = arith_result_type (type1, type2);

      kiv_mpz v1 = value_as_mpz (arg1);
      kiv_mpz v2 = value_as_mpz (arg2);
      kiv_mpz v;

      switch (op)
	{
	case BINOP_ADD:
	  v = v1 + v2;
	  break;

	case BINOP_SUB:
	  v = v1 - v2;
	  break;

	case BINOP_EXP:
	  v = v1.pow (v2.as_integer<unsigned long> ());
	  break;

	case BINOP_MUL:
	  v = v1 * v2;
	  break;

	case BINOP_DIV:
	case BINOP_INTDIV:
	  if (v2.sgn () != 0)
	    v = v1 / v2;
	  else
	    error ("Division by zero");
	  break;

	case BINOP_REM:
	  if (v2.sgn () != 0)
	    v = v1 % v2;
	  else
	    error ("Division by zero");
	  break;

	case BINOP_MOD:
	  /* Knuth 1.2.4, integer only.  Note that unlike the C '%' op,
	     v1 mod 0 has a defined value, v1.  */
	  if (v2.sgn () == 0)
	    {
	      v = v1;
	    }
	  else
	    {
	      v = v1 / v2;
	      /* Note floor(v1/v2) == v1/v2 for unsigned.  */
	      v = v1 - (v2 * v);
	    }
	  break;

	case BINOP_LSH:
	  {
	    unsigned long nbits;
	    if (!check_valid_shift_count (op, result_type, type2, v2, nbits))
	      v = 0;
	    else
	      v = v1 << nbits;
	  }
	  break;

	case BINOP_RSH:
	  {
	    unsigned long nbits;
	    if (!check_valid_shift_count (op, result_type, type2, v2, nbits))
	      {
		/* All the bits shifted out: the sign fills for a negative
		   signed operand.  */
		if (!result_type->is_unsigned () && v1.sgn () < 0)
		  v = -1;
		else
		  v = 0;
	      }
	    else
	      v = v1 >> nbits;
	  }
	  break;

	case BINOP_BITWISE_AND:
	  v = v1 & v2;
	  break;

	case BINOP_BITWISE_IOR:
	  v = v1 | v2;
	  break;

	case BINOP_BITWISE_XOR:
	  v = v1 ^ v2;
	  break;

	case BINOP_MIN:
	  v = v1 < v2 ? v1 : v2;
	  break;

	case BINOP_MAX:
	  v = v1 > v2 ? v1 : v2;
	  break;

	case BINOP_EQUAL:
	  v = v1 == v2;
	  break;

	case BINOP_NOTEQUAL:
	  v = v1 != v2;
	  break;

	case BINOP_LESS:
	  v = v1 < v2;
	  break;

	case BINOP_GTR:
	  v = v1 > v2;
	  break;

	case BINOP_LEQ:
	  v = v1 <= v2;
	  break;

	case BINOP_GEQ:
	  v = v1 >= v2;
	  break;

	default:
	  error ("Invalid binary operation on numbers.");
	}

      val = value_from_mpz (result_type, v);
    }

  return val;
}

/* Vectors.  */

struct value *
value_vector_widen (struct value *scalar_value, struct type *vector_type)
{
  /* Widen the scalar to a vector.  */
  struct type *eltype, *scalar_type;
  struct value *elval;
  LONGEST low_bound, high_bound;
  int i;

  vector_type = check_typedef (vector_type);

  kiv_assert (vector_type->code () == TYPE_CODE_ARRAY
	      && vector_type->is_vector ());

  if (!get_array_bounds (vector_type, &low_bound, &high_bound))
    error ("Could not determine the vector bounds");

  eltype = check_typedef (vector_type->target_type ());
  elval = value_cast (eltype, scalar_value);

  scalar_type = check_typedef (scalar_value->type ());

  /* If we reduced the length of the scalar then check we didn't loose any
     important bits.  */
  if (eltype->length () < scalar_type->length ()
      && !value_equal (elval, scalar_value))
    error ("conversion of scalar to vector involves truncation");

  struct value *val = value::allocate (vector_type);
  kiv::array_view<kiv_byte> val_contents = val->contents_writeable ();
  int elt_len = eltype->length ();

  for (i = 0; i < high_bound - low_bound + 1; i++)
    /* Duplicate the contents of elval into the destination vector.  */
    memcpy (val_contents.data () + i * elt_len,
	    elval->contents_all ().data (), elt_len);

  return val;
}

static struct value *
vector_binop (struct value *val1, struct value *val2, enum exp_opcode op)
{
  struct type *type1, *type2, *eltype1, *eltype2;
  int t1_is_vec, t2_is_vec, elsize, i;
  LONGEST low_bound1, high_bound1, low_bound2, high_bound2;

  type1 = check_typedef (val1->type ());
  type2 = check_typedef (val2->type ());

  t1_is_vec = (type1->code () == TYPE_CODE_ARRAY
	       && type1->is_vector ()) ? 1 : 0;
  t2_is_vec = (type2->code () == TYPE_CODE_ARRAY
	       && type2->is_vector ()) ? 1 : 0;

  if (!t1_is_vec || !t2_is_vec)
    error ("Vector operations are only supported among vectors");

  if (!get_array_bounds (type1, &low_bound1, &high_bound1)
      || !get_array_bounds (type2, &low_bound2, &high_bound2))
    error ("Could not determine the vector bounds");

  eltype1 = check_typedef (type1->target_type ());
  eltype2 = check_typedef (type2->target_type ());
  elsize = eltype1->length ();

  if (eltype1->code () != eltype2->code ()
      || elsize != (int) eltype2->length ()
      || eltype1->is_unsigned () != eltype2->is_unsigned ()
      || low_bound1 != low_bound2 || high_bound1 != high_bound2)
    error ("Cannot perform operation on vectors with different types");

  struct value *val = value::allocate (type1);
  kiv::array_view<kiv_byte> val_contents = val->contents_writeable ();
  scoped_value_mark mark;
  for (i = 0; i < high_bound1 - low_bound1 + 1; i++)
    {
      struct value *tmp = value_binop (value_subscript (val1, i),
				       value_subscript (val2, i), op);
      memcpy (val_contents.data () + i * elsize,
	      tmp->contents_all ().data (),
	      elsize);
     }

  return val;
}

struct value *
value_binop (struct value *arg1, struct value *arg2, enum exp_opcode op)
{
  struct value *val;
  struct type *type1 = check_typedef (arg1->type ());
  struct type *type2 = check_typedef (arg2->type ());
  int t1_is_vec = (type1->code () == TYPE_CODE_ARRAY
		   && type1->is_vector ());
  int t2_is_vec = (type2->code () == TYPE_CODE_ARRAY
		   && type2->is_vector ());

  if (!t1_is_vec && !t2_is_vec)
    val = scalar_binop (arg1, arg2, op);
  else if (t1_is_vec && t2_is_vec)
    val = vector_binop (arg1, arg2, op);
  else
    {
      /* Widen the scalar operand to a vector.  */
      struct value **v = t1_is_vec ? &arg2 : &arg1;
      struct type *t = t1_is_vec ? type2 : type1;

      if (t->code () != TYPE_CODE_FLT
	  && t->code () != TYPE_CODE_DECFLOAT
	  && !is_integral_type (t))
	error ("Argument to operation not a number or boolean.");

      /* Replicate the scalar value to make a vector value.  */
      *v = value_vector_widen (*v, t1_is_vec ? type1 : type2);

      val = vector_binop (arg1, arg2, op);
    }

  return val;
}

/* Truth, equality and order.  */

int
value_logical_not (struct value *arg1)
{
  int len;
  const kiv_byte *p;
  struct type *type1;

  arg1 = coerce_array (arg1);
  type1 = check_typedef (arg1->type ());

  if (is_floating_value (arg1))
    return target_float_is_zero (arg1->contents ().data (), type1);

  len = type1->length ();
  p = arg1->contents ().data ();

  while (--len >= 0)
    {
      if (*p++)
	break;
    }

  return len < 0;
}

/* Compare two strings byte by byte.  */

static int
value_strcmp (struct value *arg1, struct value *arg2)
{
  int len1 = arg1->type ()->length ();
  int len2 = arg2->type ()->length ();
  const kiv_byte *s1 = arg1->contents ().data ();
  const kiv_byte *s2 = arg2->contents ().data ();
  int i, len = len1 < len2 ? len1 : len2;

  for (i = 0; i < len; i++)
    {
      if (s1[i] < s2[i])
	return -1;
      else if (s1[i] > s2[i])
	return 1;
      else
	continue;
    }

  if (len1 < len2)
    return -1;
  else if (len1 > len2)
    return 1;
  else
    return 0;
}

int
value_equal (struct value *arg1, struct value *arg2)
{
  int len;
  const kiv_byte *p1;
  const kiv_byte *p2;
  struct type *type1, *type2;
  enum type_code code1;
  enum type_code code2;
  int is_int1, is_int2;

  arg1 = coerce_array (arg1);
  arg2 = coerce_array (arg2);

  type1 = check_typedef (arg1->type ());
  type2 = check_typedef (arg2->type ());
  code1 = type1->code ();
  code2 = type2->code ();
  is_int1 = is_integral_type (type1);
  is_int2 = is_integral_type (type2);

  if (is_int1 && is_int2)
    return !value_logical_not (value_binop (arg1, arg2, BINOP_EQUAL));
  else if ((is_floating_value (arg1) || is_int1)
	   && (is_floating_value (arg2) || is_int2))
    {
      struct type *eff_type_v1, *eff_type_v2;
      std::unique_ptr<kiv_byte[]> v1, v2;
      size_t len_max = std::max (type1->length (), type2->length ());
      v1.reset (new kiv_byte[len_max]);
      v2.reset (new kiv_byte[len_max]);
      value_args_as_target_float (arg1, arg2,
				  v1.get (), &eff_type_v1,
				  v2.get (), &eff_type_v2);

      return target_float_compare (v1.get (), eff_type_v1,
				   v2.get (), eff_type_v2) == 0;
    }

  /* A pointer against an integer compares as addresses.  */
  else if (code1 == TYPE_CODE_PTR && is_int2)
    return value_as_address (arg1) == (CORE_ADDR) value_as_long (arg2);
  else if (code2 == TYPE_CODE_PTR && is_int1)
    return (CORE_ADDR) value_as_long (arg1) == value_as_address (arg2);

  else if (code1 == code2
	   && ((len = (int) type1->length ())
	       == (int) type2->length ()))
    {
      p1 = arg1->contents ().data ();
      p2 = arg2->contents ().data ();
      while (--len >= 0)
	{
	  if (*p1++ != *p2++)
	    break;
	}
      return len < 0;
    }
  else if (code1 == TYPE_CODE_STRING && code2 == TYPE_CODE_STRING)
    {
      return value_strcmp (arg1, arg2) == 0;
    }
  else
    error ("Invalid type combination in equality test.");
}

bool
value_equal_contents (struct value *arg1, struct value *arg2)
{
  struct type *type1, *type2;

  type1 = check_typedef (arg1->type ());
  type2 = check_typedef (arg2->type ());

  return (type1->code () == type2->code ()
	  && type1->length () == type2->length ()
	  && memcmp (arg1->contents ().data (),
		     arg2->contents ().data (),
		     type1->length ()) == 0);
}

int
value_less (struct value *arg1, struct value *arg2)
{
  enum type_code code1;
  enum type_code code2;
  struct type *type1, *type2;
  int is_int1, is_int2;

  arg1 = coerce_array (arg1);
  arg2 = coerce_array (arg2);

  type1 = check_typedef (arg1->type ());
  type2 = check_typedef (arg2->type ());
  code1 = type1->code ();
  code2 = type2->code ();
  is_int1 = is_integral_type (type1);
  is_int2 = is_integral_type (type2);

  if ((is_int1 && is_int2)
      || (is_fixed_point_type (type1) && is_fixed_point_type (type2)))
    return !value_logical_not (value_binop (arg1, arg2, BINOP_LESS));
  else if ((is_floating_value (arg1) || is_int1)
	   && (is_floating_value (arg2) || is_int2))
    {
      struct type *eff_type_v1, *eff_type_v2;
      std::unique_ptr<kiv_byte[]> v1, v2;
      size_t len_max = std::max (type1->length (), type2->length ());
      v1.reset (new kiv_byte[len_max]);
      v2.reset (new kiv_byte[len_max]);
      value_args_as_target_float (arg1, arg2,
				  v1.get (), &eff_type_v1,
				  v2.get (), &eff_type_v2);

      return target_float_compare (v1.get (), eff_type_v1,
				   v2.get (), eff_type_v2) == -1;
    }
  else if (code1 == TYPE_CODE_PTR && code2 == TYPE_CODE_PTR)
    return value_as_address (arg1) < value_as_address (arg2);

  /* A pointer against an integer compares as addresses.  */
  else if (code1 == TYPE_CODE_PTR && is_int2)
    return value_as_address (arg1) < (CORE_ADDR) value_as_long (arg2);
  else if (code2 == TYPE_CODE_PTR && is_int1)
    return (CORE_ADDR) value_as_long (arg1) < value_as_address (arg2);
  else if (code1 == TYPE_CODE_STRING && code2 == TYPE_CODE_STRING)
    return value_strcmp (arg1, arg2) < 0;
  else
    {
      error ("Invalid type combination in ordering comparison.");
      return 0;
    }
}

/* Unary operations.  */

struct value *
value_pos (struct value *arg1)
{
  struct type *type;

  arg1 = coerce_ref (arg1);
  type = check_typedef (arg1->type ());

  if (is_integral_type (type) || is_floating_value (arg1)
      || (type->code () == TYPE_CODE_ARRAY && type->is_vector ())
      || type->code () == TYPE_CODE_COMPLEX)
    return value_from_contents (type, arg1->contents ().data ());
  else
    error ("Argument to positive operation not a number.");
}

struct value *
value_neg (struct value *arg1)
{
  struct type *type;

  arg1 = coerce_ref (arg1);
  type = check_typedef (arg1->type ());

  if (is_integral_type (type) || is_floating_type (type))
    return value_binop (value_from_longest (type, 0), arg1, BINOP_SUB);
  else if (is_fixed_point_type (type))
    return value_binop (value::zero (type, not_lval), arg1, BINOP_SUB);
  else if (type->code () == TYPE_CODE_ARRAY && type->is_vector ())
    {
      struct value *val = value::allocate (type);
      struct type *eltype = check_typedef (type->target_type ());
      LONGEST low_bound, high_bound;

      if (!get_array_bounds (type, &low_bound, &high_bound))
	error ("Could not determine the vector bounds");

      kiv::array_view<kiv_byte> val_contents = val->contents_writeable ();
      int elt_len = eltype->length ();

      for (LONGEST i = 0; i < high_bound - low_bound + 1; i++)
	{
	  struct value *tmp = value_neg (value_subscript (arg1, i));
	  memcpy (val_contents.data () + i * elt_len,
		  tmp->contents_all ().data (), elt_len);
	}
      return val;
    }
  else if (type->code () == TYPE_CODE_COMPLEX)
    {
      struct value *real = value_real_part (arg1);
      struct value *imag = value_imaginary_part (arg1);

      real = value_neg (real);
      imag = value_neg (imag);
      return value_literal_complex (real, imag, type);
    }
  else
    error ("Argument to negate operation not a number.");
}

struct value *
value_complement (struct value *arg1)
{
  struct type *type;
  struct value *val;

  arg1 = coerce_ref (arg1);
  type = check_typedef (arg1->type ());

  if (is_integral_type (type))
    {
      kiv_mpz num = value_as_mpz (arg1);
      num.complement ();
      val = value_from_mpz (type, num);
    }
  else if (type->code () == TYPE_CODE_ARRAY && type->is_vector ())
    {
      struct type *eltype = check_typedef (type->target_type ());
      LONGEST low_bound, high_bound;

      if (!get_array_bounds (type, &low_bound, &high_bound))
	error ("Could not determine the vector bounds");

      val = value::allocate (type);
      kiv::array_view<kiv_byte> val_contents = val->contents_writeable ();
      int elt_len = eltype->length ();

      for (LONGEST i = 0; i < high_bound - low_bound + 1; i++)
	{
	  struct value *tmp = value_complement (value_subscript (arg1, i));
	  memcpy (val_contents.data () + i * elt_len,
		  tmp->contents_all ().data (), elt_len);
	}
    }
  else if (type->code () == TYPE_CODE_COMPLEX)
    {
      /* GCC has an extension that treats ~complex as the complex
	 conjugate.  */
      struct value *real = value_real_part (arg1);
      struct value *imag = value_imaginary_part (arg1);

      imag = value_neg (imag);
      return value_literal_complex (real, imag, type);
    }
  else
    error ("Argument to complement operation not an integer, boolean.");

  return val;
}

int
value_bit_index (struct type *type, const kiv_byte *valaddr, int index)
{
  struct kivarch *arch = type->arch ();
  LONGEST low_bound, high_bound;
  LONGEST word;
  unsigned rel_index;
  struct type *range = type->index_type ();

  if (!get_discrete_bounds (range, &low_bound, &high_bound))
    return -2;
  if (index < low_bound || index > high_bound)
    return -1;
  rel_index = index - low_bound;
  word = extract_unsigned_integer (valaddr + (rel_index / TARGET_CHAR_BIT), 1,
				   type_byte_order (type));
  rel_index %= TARGET_CHAR_BIT;
  if (kivarch_byte_order (arch) == MIRT_ENDIAN_BIG)
    rel_index = TARGET_CHAR_BIT - 1 - rel_index;
  return (word >> rel_index) & 1;
}
