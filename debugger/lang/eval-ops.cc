/* Operator evaluation: promotion of operands and the functions behind
   the arithmetic, comparison, logical and aggregate operations.  */

#include "debugger/lang/operations.h"

#include <cstring>

#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/cp-abi.h"
#include "debugger/lang/language.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"

/* User-defined C++ operators are called through the overload resolver,
   which the C++ support brings.  */

[[noreturn]] static void
error_user_defined_operator ()
{
  error ("User-defined operators are not supported yet.");
}

void
unop_promote (const struct language_defn *language, struct kivarch *arch,
	      struct value **arg1)
{
  struct type *type1;

  *arg1 = coerce_ref (*arg1);
  type1 = check_typedef ((*arg1)->type ());

  if (is_integral_type (type1))
    {
      /* Integers shorter than int become int.  */
      if (type1->length () < builtin_type (arch)->builtin_int->length ())
	*arg1 = value_cast (builtin_type (arch)->builtin_int, *arg1);
    }
}

void
binop_promote (const struct language_defn *language, struct kivarch *arch,
	       struct value **arg1, struct value **arg2)
{
  struct type *promoted_type = nullptr;
  struct type *type1;
  struct type *type2;

  *arg1 = coerce_ref (*arg1);
  *arg2 = coerce_ref (*arg2);

  type1 = check_typedef ((*arg1)->type ());
  type2 = check_typedef ((*arg2)->type ());

  if ((type1->code () != TYPE_CODE_FLT
       && type1->code () != TYPE_CODE_DECFLOAT
       && !is_integral_type (type1))
      || (type2->code () != TYPE_CODE_FLT
	  && type2->code () != TYPE_CODE_DECFLOAT
	  && !is_integral_type (type2)))
    return;

  if (is_fixed_point_type (type1) || is_fixed_point_type (type2))
    return;

  if (type1->code () == TYPE_CODE_DECFLOAT
      || type2->code () == TYPE_CODE_DECFLOAT)
    {
      /* The decimal floating-point primitives promote themselves.  */
    }
  else if (type1->code () == TYPE_CODE_FLT
	   || type2->code () == TYPE_CODE_FLT)
    {
      switch (language->la_language)
	{
	case language_c:
	case language_cplus:
	case language_asm:
	case language_objective_c:
	case language_opencl:
	  /* The floating-point primitives combine mixed operands.  */
	  break;

	default:
	  if (type1->length () * 8 > (unsigned) kivarch_double_bit (arch)
	      || type2->length () * 8 > (unsigned) kivarch_double_bit (arch))
	    promoted_type = builtin_type (arch)->builtin_long_double;
	  else
	    promoted_type = builtin_type (arch)->builtin_double;
	  break;
	}
    }
  else if (type1->code () == TYPE_CODE_BOOL
	   && type2->code () == TYPE_CODE_BOOL)
    {
      /* No promotion.  */
    }
  else
    {
      const struct builtin_type *builtin = builtin_type (arch);
      unsigned int promoted_len1 = type1->length ();
      unsigned int promoted_len2 = type2->length ();
      int is_unsigned1 = type1->is_unsigned ();
      int is_unsigned2 = type2->is_unsigned ();
      unsigned int result_len;
      int unsigned_operation;

      /* Operands shorter than int are promoted to (signed) int.  */
      if (promoted_len1 < builtin->builtin_int->length ())
	{
	  is_unsigned1 = 0;
	  promoted_len1 = builtin->builtin_int->length ();
	}
      if (promoted_len2 < builtin->builtin_int->length ())
	{
	  is_unsigned2 = 0;
	  promoted_len2 = builtin->builtin_int->length ();
	}

      if (promoted_len1 > promoted_len2)
	{
	  unsigned_operation = is_unsigned1;
	  result_len = promoted_len1;
	}
      else if (promoted_len2 > promoted_len1)
	{
	  unsigned_operation = is_unsigned2;
	  result_len = promoted_len2;
	}
      else
	{
	  unsigned_operation = is_unsigned1 || is_unsigned2;
	  result_len = promoted_len1;
	}

      switch (language->la_language)
	{
	case language_opencl:
	  if (result_len
	      <= lookup_signed_typename (language, "int")->length ())
	    promoted_type = (unsigned_operation
			     ? lookup_unsigned_typename (language, "int")
			     : lookup_signed_typename (language, "int"));
	  else if (result_len
		   <= lookup_signed_typename (language, "long")->length ())
	    promoted_type = (unsigned_operation
			     ? lookup_unsigned_typename (language, "long")
			     : lookup_signed_typename (language, "long"));
	  break;

	default:
	  if (result_len <= builtin->builtin_int->length ())
	    promoted_type = (unsigned_operation
			     ? builtin->builtin_unsigned_int
			     : builtin->builtin_int);
	  else if (result_len <= builtin->builtin_long->length ())
	    promoted_type = (unsigned_operation
			     ? builtin->builtin_unsigned_long
			     : builtin->builtin_long);
	  else if (result_len <= builtin->builtin_long_long->length ())
	    promoted_type = (unsigned_operation
			     ? builtin->builtin_unsigned_long_long
			     : builtin->builtin_long_long);
	  else
	    promoted_type = (unsigned_operation
			     ? builtin->builtin_uint128
			     : builtin->builtin_int128);
	  break;
	}
    }

  if (promoted_type != nullptr)
    {
      *arg1 = value_cast (promoted_type, *arg1);
      *arg2 = value_cast (promoted_type, *arg2);
    }
}

/* Whether TYPE is a pointer-like operand of pointer arithmetic.  */

static bool
ptrmath_type_p (const struct language_defn *lang, struct type *type)
{
  type = check_typedef (type);
  if (TYPE_IS_REFERENCE (type))
    type = type->target_type ();

  switch (type->code ())
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_FUNC:
      return true;

    case TYPE_CODE_ARRAY:
      return type->is_vector () ? false : lang->c_style_arrays_p ();

    default:
      return false;
    }
}

/* Whether VAL is an integer operand of pointer arithmetic.  */

static bool
is_integral_or_integral_reference (struct type *type)
{
  if (is_integral_type (type))
    return true;

  type = check_typedef (type);
  return (type != nullptr
	  && TYPE_IS_REFERENCE (type)
	  && is_integral_type (type->target_type ()));
}

struct value *
eval_op_add (struct type *expect_type, struct expression *exp,
	     enum noside noside, struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (BINOP_ADD, arg1, arg2))
    error_user_defined_operator ();
  else if (ptrmath_type_p (exp->language_defn, arg1->type ())
	   && is_integral_or_integral_reference (arg2->type ()))
    return value_ptradd (arg1, value_as_long (arg2));
  else if (ptrmath_type_p (exp->language_defn, arg2->type ())
	   && is_integral_or_integral_reference (arg1->type ()))
    return value_ptradd (arg2, value_as_long (arg1));
  else
    {
      binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
      return value_binop (arg1, arg2, BINOP_ADD);
    }
}

struct value *
eval_op_sub (struct type *expect_type, struct expression *exp,
	     enum noside noside, struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (BINOP_SUB, arg1, arg2))
    error_user_defined_operator ();
  else if (ptrmath_type_p (exp->language_defn, arg1->type ())
	   && ptrmath_type_p (exp->language_defn, arg2->type ()))
    {
      /* The difference of two pointers, in elements.  */
      LONGEST diff = value_ptrdiff (arg1, arg2);
      struct type *type = builtin_type (exp->arch)->builtin_long;
      return value_from_longest (type, diff);
    }
  else if (ptrmath_type_p (exp->language_defn, arg1->type ())
	   && is_integral_or_integral_reference (arg2->type ()))
    return value_ptradd (arg1, - value_as_long (arg2));
  else
    {
      binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
      return value_binop (arg1, arg2, BINOP_SUB);
    }
}

struct value *
eval_op_binary (struct type *expect_type, struct expression *exp,
		enum noside noside, enum exp_opcode op,
		struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();

  /* Only the type matters: a zero divisor must not raise the
     division error.  */
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS
      && (op == BINOP_DIV
	  || op == BINOP_REM
	  || op == BINOP_MOD
	  || op == BINOP_INTDIV)
      && value_logical_not (arg2))
    {
      struct value *v_one = value_one (arg2->type ());
      binop_promote (exp->language_defn, exp->arch, &arg1, &v_one);
      return value_binop (arg1, v_one, op);
    }

  /* The count of a shift or power keeps its own type.  */
  if ((op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP)
      && is_integral_type (arg2->type ()))
    unop_promote (exp->language_defn, exp->arch, &arg1);
  else
    binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);

  return value_binop (arg1, arg2, op);
}

struct value *
eval_op_subscript (struct type *expect_type, struct expression *exp,
		   enum noside noside, enum exp_opcode op,
		   struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();

  arg1 = coerce_ref (arg1);
  struct type *type = check_typedef (arg1->type ());
  if (type->code () != TYPE_CODE_ARRAY && type->code () != TYPE_CODE_PTR)
    {
      if (type->name () != nullptr)
	error ("cannot subscript something of type `%s'", type->name ());
      else
	error ("cannot subscript requested type");
    }

  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return value::zero (type->target_type (), arg1->lval ());
  return value_subscript (arg1, value_as_long (arg2));
}

/* A 0 or 1 of the language's boolean type.  */

static struct value *
boolean_value (struct expression *exp, int truth)
{
  struct type *type = language_bool_type (exp->language_defn, exp->arch);
  return value_from_longest (type, (LONGEST) truth);
}

struct value *
eval_op_equal (struct type *expect_type, struct expression *exp,
	       enum noside noside, enum exp_opcode op,
	       struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();
  binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
  return boolean_value (exp, value_equal (arg1, arg2));
}

struct value *
eval_op_notequal (struct type *expect_type, struct expression *exp,
		  enum noside noside, enum exp_opcode op,
		  struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();
  binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
  return boolean_value (exp, !value_equal (arg1, arg2));
}

struct value *
eval_op_less (struct type *expect_type, struct expression *exp,
	      enum noside noside, enum exp_opcode op,
	      struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();
  binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
  return boolean_value (exp, value_less (arg1, arg2));
}

struct value *
eval_op_gtr (struct type *expect_type, struct expression *exp,
	     enum noside noside, enum exp_opcode op,
	     struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();
  binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
  return boolean_value (exp, value_less (arg2, arg1));
}

struct value *
eval_op_geq (struct type *expect_type, struct expression *exp,
	     enum noside noside, enum exp_opcode op,
	     struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();
  binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
  return boolean_value (exp, value_less (arg2, arg1)
			|| value_equal (arg1, arg2));
}

struct value *
eval_op_leq (struct type *expect_type, struct expression *exp,
	     enum noside noside, enum exp_opcode op,
	     struct value *arg1, struct value *arg2)
{
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();
  binop_promote (exp->language_defn, exp->arch, &arg1, &arg2);
  return boolean_value (exp, value_less (arg1, arg2)
			|| value_equal (arg1, arg2));
}

struct value *
eval_op_repeat (struct type *expect_type, struct expression *exp,
		enum noside noside, enum exp_opcode op,
		struct value *arg1, struct value *arg2)
{
  struct type *type = check_typedef (arg2->type ());
  if (type->code () != TYPE_CODE_INT && type->code () != TYPE_CODE_ENUM)
    error ("Non-integral right operand for \"@\" operator.");

  LONGEST count = value_as_long (arg2);
  if (count < INT_MIN || count > INT_MAX)
    error ("Value out of range.");

  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return allocate_repeat_value (arg1->type (), (int) count);
  return value_repeat (arg1, (int) count);
}

struct value *
eval_op_plus (struct type *expect_type, struct expression *exp,
	      enum noside noside, enum exp_opcode op, struct value *arg1)
{
  if (unop_user_defined_p (op, arg1))
    error_user_defined_operator ();
  unop_promote (exp->language_defn, exp->arch, &arg1);
  return value_pos (arg1);
}

struct value *
eval_op_neg (struct type *expect_type, struct expression *exp,
	     enum noside noside, enum exp_opcode op, struct value *arg1)
{
  if (unop_user_defined_p (op, arg1))
    error_user_defined_operator ();
  unop_promote (exp->language_defn, exp->arch, &arg1);
  return value_neg (arg1);
}

struct value *
eval_op_complement (struct type *expect_type, struct expression *exp,
		    enum noside noside, enum exp_opcode op,
		    struct value *arg1)
{
  if (unop_user_defined_p (UNOP_COMPLEMENT, arg1))
    error_user_defined_operator ();
  unop_promote (exp->language_defn, exp->arch, &arg1);
  return value_complement (arg1);
}

struct value *
eval_op_lognot (struct type *expect_type, struct expression *exp,
		enum noside noside, enum exp_opcode op, struct value *arg1)
{
  if (unop_user_defined_p (op, arg1))
    error_user_defined_operator ();
  return boolean_value (exp, value_logical_not (arg1));
}

struct value *
eval_op_ind (struct type *expect_type, struct expression *exp,
	     enum noside noside, struct value *arg1)
{
  struct type *type = check_typedef (arg1->type ());
  if (type->code () == TYPE_CODE_METHODPTR
      || type->code () == TYPE_CODE_MEMBERPTR)
    error ("Attempt to dereference pointer "
	   "to member without an object");
  if (unop_user_defined_p (UNOP_IND, arg1))
    error_user_defined_operator ();
  else if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    {
      type = check_typedef (arg1->type ());

      /* The object must be read to know a dynamic type.  */
      if (type->is_pointer_or_reference ()
	  && is_dynamic_type (type->target_type ()))
	{
	  /* Fall through to the normal path.  */
	}
      else if (type->is_pointer_or_reference ()
	       || type->code () == TYPE_CODE_ARRAY)
	return value::zero (type->target_type (), lval_memory);
      else if (type->code () == TYPE_CODE_INT)
	return value::zero (builtin_type (exp->arch)->builtin_int,
			    lval_memory);
      else
	error ("Attempt to take contents of a non-pointer value.");
    }

  /* An integer is an address of an int.  */
  if (type->code () == TYPE_CODE_INT)
    return value_at_lazy (builtin_type (exp->arch)->builtin_int,
			  (CORE_ADDR) value_as_address (arg1));
  return value_ind (arg1);
}

struct value *
eval_op_alignof (struct type *expect_type, struct expression *exp,
		 enum noside noside, struct value *arg1)
{
  struct type *type = arg1->type ();
  struct type *size_type = builtin_type (exp->arch)->builtin_int;
  ULONGEST align = type_align (type);
  if (align == 0)
    error ("could not determine alignment of type");
  return value_from_longest (size_type, align);
}

struct value *
eval_op_memval (struct type *expect_type, struct expression *exp,
		enum noside noside, struct value *arg1, struct type *type)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return value::zero (type, lval_memory);
  return value_at_lazy (type, value_as_address (arg1));
}

/* The shared part of the increments and decrements.  */

static struct value *
incdec (struct expression *exp, enum noside noside, enum exp_opcode op,
	struct value *arg1, bool increment, bool prefix)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return arg1;
  if (unop_user_defined_p (op, arg1))
    error_user_defined_operator ();

  struct value *old = arg1;
  struct value *arg3;
  if (ptrmath_type_p (exp->language_defn, arg1->type ()))
    arg3 = value_ptradd (arg1, increment ? 1 : -1);
  else
    {
      struct value *tmp = arg1;
      struct value *arg2 = value_one (arg1->type ());
      binop_promote (exp->language_defn, exp->arch, &tmp, &arg2);
      arg3 = value_binop (tmp, arg2, increment ? BINOP_ADD : BINOP_SUB);
    }

  if (prefix)
    return value_assign (arg1, arg3);

  /* The old value, taken before the assignment.  */
  struct value *result = old->non_lval ();
  value_assign (arg1, arg3);
  return result;
}

struct value *
eval_op_preinc (struct type *expect_type, struct expression *exp,
		enum noside noside, enum exp_opcode op, struct value *arg1)
{
  return incdec (exp, noside, op, arg1, true, true);
}

struct value *
eval_op_predec (struct type *expect_type, struct expression *exp,
		enum noside noside, enum exp_opcode op, struct value *arg1)
{
  return incdec (exp, noside, op, arg1, false, true);
}

struct value *
eval_op_postinc (struct type *expect_type, struct expression *exp,
		 enum noside noside, enum exp_opcode op, struct value *arg1)
{
  return incdec (exp, noside, op, arg1, true, false);
}

struct value *
eval_op_postdec (struct type *expect_type, struct expression *exp,
		 enum noside noside, enum exp_opcode op, struct value *arg1)
{
  return incdec (exp, noside, op, arg1, false, false);
}

struct value *
eval_op_type (struct type *expect_type, struct expression *exp,
	      enum noside noside, struct type *type)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return value::allocate (type);
  else
    error ("Attempt to use a type name as an expression");
}

struct value *
eval_binop_assign_modify (struct type *expect_type, struct expression *exp,
			  enum noside noside, enum exp_opcode op,
			  struct value *arg1, struct value *arg2)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return arg1;
  if (binop_user_defined_p (op, arg1, arg2))
    error_user_defined_operator ();

  struct value *arg3;
  if (op == BINOP_ADD && ptrmath_type_p (exp->language_defn, arg1->type ())
      && is_integral_type (arg2->type ()))
    arg3 = value_ptradd (arg1, value_as_long (arg2));
  else if (op == BINOP_SUB
	   && ptrmath_type_p (exp->language_defn, arg1->type ())
	   && is_integral_type (arg2->type ()))
    arg3 = value_ptradd (arg1, - value_as_long (arg2));
  else
    {
      struct value *tmp = arg1;

      if ((op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP)
	  && is_integral_type (arg2->type ()))
	unop_promote (exp->language_defn, exp->arch, &tmp);
      else
	binop_promote (exp->language_defn, exp->arch, &tmp, &arg2);

      arg3 = value_binop (tmp, arg2, op);
    }

  return value_assign (arg1, arg3);
}

struct value *
eval_op_structop_struct (struct type *expect_type, struct expression *exp,
			 enum noside noside, struct value *arg1,
			 const char *string)
{
  struct value *arg3 = value_struct_elt (&arg1, {}, string,
					 nullptr, "structure");
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    arg3 = value::zero (arg3->type (), arg3->lval ());
  return arg3;
}

struct value *
eval_op_structop_ptr (struct type *expect_type, struct expression *exp,
		      enum noside noside, struct value *arg1,
		      const char *string)
{
  /* A user-defined operator-> would replace the pointer first.  */
  if (unop_user_defined_p (STRUCTOP_PTR, arg1))
    error_user_defined_operator ();

  /* The dynamic type of the object ("set print object") comes with the
     C++ run-time type support.  */

  struct value *arg3 = value_struct_elt (&arg1, {}, string,
					 nullptr, "structure pointer");
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    arg3 = value::zero (arg3->type (), arg3->lval ());
  return arg3;
}

struct value *
eval_op_member (struct type *expect_type, struct expression *exp,
		enum noside noside, struct value *arg1, struct value *arg2)
{
  struct type *type = check_typedef (arg2->type ());
  if (type->code () != TYPE_CODE_METHODPTR
      && type->code () != TYPE_CODE_MEMBERPTR)
    error ("non-pointer-to-member value used in pointer-to-member "
	   "construct");
  error ("Pointers to members are not supported yet.");
}

namespace expr
{

struct value *
float_const_operation::evaluate (struct type *, struct expression *,
				 enum noside)
{
  return value_from_contents (std::get<0> (m_storage),
			      std::get<1> (m_storage).data ());
}

struct value *
bool_operation::evaluate (struct type *, struct expression *exp,
			  enum noside)
{
  struct type *type = language_bool_type (exp->language_defn, exp->arch);
  return value_from_longest (type, std::get<0> (m_storage));
}

struct value *
string_operation::evaluate (struct type *expect_type,
			    struct expression *exp, enum noside noside)
{
  const std::string &str = std::get<0> (m_storage);
  struct type *char_type = language_string_char_type (exp->language_defn,
						      exp->arch);
  kiv_assert (char_type->length () == 1);
  return value_string ((const kiv_byte *) str.c_str (), str.size (),
		       char_type);
}

struct value *
logical_and_operation::evaluate (struct type *expect_type,
				 struct expression *exp, enum noside noside)
{
  struct value *arg1 = std::get<0> (m_storage)->evaluate (nullptr, exp,
							  noside);

  struct value *arg2 = std::get<1> (m_storage)->evaluate
    (nullptr, exp, NOSIDE_AVOID_SIDE_EFFECTS);

  if (binop_user_defined_p (BINOP_LOGICAL_AND, arg1, arg2))
    error_user_defined_operator ();

  bool tem = value_logical_not (arg1);
  if (!tem)
    {
      arg2 = std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
      tem = value_logical_not (arg2);
    }
  return boolean_value (exp, !tem);
}

struct value *
logical_or_operation::evaluate (struct type *expect_type,
				struct expression *exp, enum noside noside)
{
  struct value *arg1 = std::get<0> (m_storage)->evaluate (nullptr, exp,
							  noside);

  struct value *arg2 = std::get<1> (m_storage)->evaluate
    (nullptr, exp, NOSIDE_AVOID_SIDE_EFFECTS);

  if (binop_user_defined_p (BINOP_LOGICAL_OR, arg1, arg2))
    error_user_defined_operator ();

  bool tem = value_logical_not (arg1);
  if (tem)
    {
      arg2 = std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
      tem = value_logical_not (arg2);
    }
  return boolean_value (exp, !tem);
}

struct value *
assign_operation::evaluate (struct type *expect_type,
			    struct expression *exp, enum noside noside)
{
  struct value *lhs = std::get<0> (m_storage)->evaluate (nullptr, exp,
							 noside);
  /* A convenience variable takes any type.  */
  struct type *xtype = (lhs->lval () == lval_internalvar
			? nullptr
			: lhs->type ());
  struct value *rhs = std::get<1> (m_storage)->evaluate (xtype, exp, noside);

  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return lhs;
  if (binop_user_defined_p (BINOP_ASSIGN, lhs, rhs))
    error_user_defined_operator ();
  return value_assign (lhs, rhs);
}

struct value *
concat_operation::evaluate (struct type *expect_type,
			    struct expression *exp, enum noside noside)
{
  struct value *lhs = std::get<0> (m_storage)->evaluate_with_coercion (exp,
								       noside);
  struct value *rhs = std::get<1> (m_storage)->evaluate_with_coercion (exp,
								       noside);
  return value_concat (lhs, rhs);
}

struct value *
ternop_cond_operation::evaluate (struct type *expect_type,
				 struct expression *exp, enum noside noside)
{
  struct value *val = std::get<0> (m_storage)->evaluate (nullptr, exp,
							 noside);
  if (value_logical_not (val))
    return std::get<2> (m_storage)->evaluate (nullptr, exp, noside);
  return std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
}

struct value *
ternop_slice_operation::evaluate (struct type *expect_type,
				  struct expression *exp, enum noside noside)
{
  struct value *array = std::get<0> (m_storage)->evaluate (nullptr, exp,
							   noside);
  struct value *low = std::get<1> (m_storage)->evaluate (nullptr, exp,
							 noside);
  struct value *upper = std::get<2> (m_storage)->evaluate (nullptr, exp,
							   noside);

  int lowbound = value_as_long (low);
  int upperbound = value_as_long (upper);
  return value_slice (array, lowbound, upperbound - lowbound + 1);
}

struct value *
multi_subscript_operation::evaluate (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside)
{
  struct value *arg1 = std::get<0> (m_storage)->evaluate_with_coercion
    (exp, noside);
  std::vector<operation_up> &values = std::get<1> (m_storage);
  std::vector<struct value *> argvec (values.size ());
  for (size_t ix = 0; ix < values.size (); ++ix)
    argvec[ix] = values[ix]->evaluate_with_coercion (exp, noside);

  for (struct value *idx : argvec)
    {
      if (binop_user_defined_p (MULTI_SUBSCRIPT, arg1, idx))
	error_user_defined_operator ();

      arg1 = coerce_ref (arg1);
      struct type *type = check_typedef (arg1->type ());
      switch (type->code ())
	{
	case TYPE_CODE_PTR:
	case TYPE_CODE_ARRAY:
	case TYPE_CODE_STRING:
	  arg1 = value_subscript (arg1, value_as_long (idx));
	  break;

	default:
	  if (type->name ())
	    error ("cannot subscript something of type `%s'", type->name ());
	  else
	    error ("cannot subscript requested type");
	}
    }
  return arg1;
}

struct value *
array_operation::evaluate_struct_tuple (struct value *struct_val,
					struct expression *exp,
					enum noside noside, int nargs)
{
  const std::vector<operation_up> &in_args = std::get<2> (m_storage);
  struct type *struct_type = check_typedef (struct_val->type ());
  struct type *field_type;
  int fieldno = -1;

  int idx = 0;
  while (--nargs >= 0)
    {
      struct value *val = nullptr;
      int bitpos, bitsize;
      kiv_byte *addr;

      fieldno++;
      if (fieldno >= (int) struct_type->num_fields ())
	error ("too many initializers");
      field_type = struct_type->field (fieldno).type ();
      if (field_type->code () == TYPE_CODE_UNION
	  && struct_type->field (fieldno).name ()[0] == '0')
	error ("don't know which variant you want to set");

      /* Static members take no initializer.  */
      while (struct_type->field (fieldno).is_static ())
	{
	  fieldno++;
	  if (fieldno >= (int) struct_type->num_fields ())
	    error ("too many initializers");
	  field_type = struct_type->field (fieldno).type ();
	}

      val = in_args[idx++]->evaluate (field_type, exp, noside);

      bitsize = struct_type->field (fieldno).bitsize ();
      bitpos = struct_type->field (fieldno).loc_bitpos ();
      addr = struct_val->contents_writeable ().data () + bitpos / 8;
      if (val->type () != field_type)
	val = value_cast (field_type, val);
      if (bitsize)
	modify_field (struct_type, addr, value_as_long (val), bitpos % 8,
		      bitsize);
      else
	memcpy (addr, val->contents ().data (), val->type ()->length ());
    }
  return struct_val;
}

struct value *
array_operation::evaluate (struct type *expect_type,
			   struct expression *exp, enum noside noside)
{
  int tem;
  int tem2 = std::get<0> (m_storage);
  int tem3 = std::get<1> (m_storage);
  const std::vector<operation_up> &in_args = std::get<2> (m_storage);
  int nargs = tem3 - tem2 + 1;
  struct type *type = expect_type ? check_typedef (expect_type) : nullptr;

  if (expect_type != nullptr
      && type->code () == TYPE_CODE_STRUCT)
    {
      struct value *rec = value::allocate (expect_type);

      memset (rec->contents_raw ().data (), '\0', type->length ());
      return evaluate_struct_tuple (rec, exp, noside, nargs);
    }

  if (expect_type != nullptr
      && type->code () == TYPE_CODE_ARRAY)
    {
      struct type *range_type = type->index_type ();
      struct type *element_type = type->target_type ();
      struct value *array = value::allocate (expect_type);
      int element_size = check_typedef (element_type)->length ();
      LONGEST low_bound, high_bound;

      if (element_size == 0)
	element_size = 1;
      if (!get_discrete_bounds (range_type, &low_bound, &high_bound))
	{
	  low_bound = 0;
	  high_bound = (type->length () / element_size) - 1;
	}
      if (high_bound - low_bound < nargs - 1)
	error ("Too many array elements");
      memset (array->contents_raw ().data (), 0, expect_type->length ());
      for (tem = nargs; --nargs >= 0;)
	{
	  struct value *element;

	  element = in_args[nargs]->evaluate (element_type, exp, noside);
	  if (element->type () != element_type)
	    element = value_cast (element_type, element);
	  memcpy (array->contents_raw ().data () + nargs * element_size,
		  element->contents ().data (), element_size);
	}
      (void) tem;
      return array;
    }

  if (expect_type != nullptr
      && type->code () == TYPE_CODE_SET)
    error ("(power)set type with unknown size");

  /* Without an expected type the elements give the array's type:
     there must be one.  */
  if (nargs <= 0)
    error ("An array literal needs at least one element.");

  std::vector<struct value *> argvec (nargs);
  for (tem = 0; tem < nargs; tem++)
    {
      /* Elements decay as C arrays do.  */
      argvec[tem] = in_args[tem]->evaluate_with_coercion (exp, noside);
    }
  return value_array (tem2, argvec);
}

struct value *
unop_extract_operation::evaluate (struct type *expect_type,
				  struct expression *exp, enum noside noside)
{
  struct value *old_value = std::get<0> (m_storage)->evaluate (nullptr, exp,
							       noside);
  struct type *type = std::get<1> (m_storage);

  if (type->length () > old_value->type ()->length ())
    error ("length type is larger than the value type");

  struct value *result = value::allocate (type);
  old_value->contents_copy (result, 0, 0, type->length ());
  return result;
}

struct value *
typeof_operation::evaluate (struct type *expect_type,
			    struct expression *exp, enum noside noside)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return std::get<0> (m_storage)->evaluate (nullptr, exp,
					     NOSIDE_AVOID_SIDE_EFFECTS);
  else
    error ("Attempt to use a type as an expression");
}

struct value *
decltype_operation::evaluate (struct type *expect_type,
			      struct expression *exp, enum noside noside)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    {
      struct value *result
	= std::get<0> (m_storage)->evaluate (nullptr, exp,
					    NOSIDE_AVOID_SIDE_EFFECTS);
      enum exp_opcode sub_op = std::get<0> (m_storage)->opcode ();
      if (sub_op == BINOP_SUBSCRIPT
	  || sub_op == STRUCTOP_MEMBER
	  || sub_op == STRUCTOP_MPTR
	  || sub_op == UNOP_IND
	  || sub_op == STRUCTOP_STRUCT
	  || sub_op == STRUCTOP_PTR
	  || sub_op == OP_SCOPE)
	{
	  struct type *type = result->type ();

	  if (!TYPE_IS_REFERENCE (type))
	    {
	      type = lookup_lvalue_reference_type (type);
	      result = value::allocate (type);
	    }
	}

      return result;
    }
  else
    error ("Attempt to use a type as an expression");
}

struct value *
typeid_operation::evaluate (struct type *expect_type,
			    struct expression *exp, enum noside noside)
{
  enum exp_opcode sub_op = std::get<0> (m_storage)->opcode ();
  enum noside sub_noside
    = ((sub_op == OP_TYPE || sub_op == OP_DECLTYPE || sub_op == OP_TYPEOF)
       ? NOSIDE_AVOID_SIDE_EFFECTS
       : noside);

  struct value *result = std::get<0> (m_storage)->evaluate (nullptr, exp,
							   sub_noside);
  if (noside != NOSIDE_NORMAL)
    return value::allocate (cplus_typeid_type (exp->arch));
  return cplus_typeid (result);
}

struct value *
type_instance_operation::evaluate (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside)
{
  /* Choosing an overload by its parameter types comes with the C++
     support; evaluate the operand plainly.  */
  return std::get<2> (m_storage)->evaluate (expect_type, exp, noside);
}

} // namespace expr
