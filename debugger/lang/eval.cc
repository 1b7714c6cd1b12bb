/* Evaluation of expression trees: the entry points, the evaluation
   modes, variables, addresses, sizes, casts and calls.  */

#include "debugger/lang/operations.h"

#include <cstring>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language.h"
#include "debugger/lang/parser-defs.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"

expression::expression (const struct language_defn *lang,
			struct kivarch *arch_)
  : language_defn (lang), arch (arch_)
{
}

expression::~expression () = default;

enum exp_opcode
expression::first_opcode () const
{
  if (op == nullptr)
    return OP_NULL;
  return op->opcode ();
}

struct value *
expression::evaluate (struct type *expect_type, enum noside noside)
{
  /* Stack temporaries of inferior calls come with run control.  */
  return op->evaluate (expect_type, this, noside);
}

bool
expression::uses_objfile (struct objfile *objfile) const
{
  kiv_assert (objfile->separate_debug_objfile_backlink == nullptr);
  return op->uses_objfile (objfile);
}

struct value *
evaluate_expression (struct expression *exp, struct type *expect_type)
{
  return exp->evaluate (expect_type, NOSIDE_NORMAL);
}

struct value *
evaluate_type (struct expression *exp)
{
  return exp->evaluate (nullptr, NOSIDE_AVOID_SIDE_EFFECTS);
}

struct value *
parse_and_eval (const char *exp, parser_flags flags)
{
  expression_up expr = parse_expression (exp, nullptr, flags);
  return expr->evaluate ();
}

CORE_ADDR
parse_and_eval_address (const char *exp)
{
  expression_up expr = parse_expression (exp);
  return value_as_address (expr->evaluate ());
}

LONGEST
parse_and_eval_long (const char *exp)
{
  expression_up expr = parse_expression (exp);
  return value_as_long (expr->evaluate ());
}

struct value *
parse_to_comma_and_eval (const char **expp)
{
  expression_up expr = parse_exp_1 (expp, 0, nullptr,
				    PARSER_FLAG_COMMA_TERMINATES);
  return expr->evaluate ();
}

struct type *
parse_and_eval_type (const char *p, int length)
{
  std::string tmp = "(";
  tmp.append (p, length);
  tmp += ")0";
  expression_up expr = parse_expression (tmp.c_str ());
  expr::unop_cast_operation *op
    = dynamic_cast<expr::unop_cast_operation *> (expr->op.get ());
  if (op == nullptr)
    error ("Internal error in eval_type.");
  return op->get_type ();
}

void
fetch_subexp_value (struct expression *exp, expr::operation *op,
		    struct value **valp, struct value **resultp,
		    std::vector<struct value *> *val_chain,
		    bool preserve_errors)
{
  struct value *mark, *new_mark, *result;

  *valp = nullptr;
  if (resultp != nullptr)
    *resultp = nullptr;
  if (val_chain != nullptr)
    val_chain->clear ();

  mark = value_mark ();
  result = nullptr;

  try
    {
      result = op->evaluate (nullptr, exp, NOSIDE_NORMAL);
    }
  catch (const kiv_exception &ex)
    {
      if (ex.error != ERROR_MEMORY || preserve_errors)
	throw;
    }

  new_mark = value_mark ();
  if (mark == new_mark)
    return;
  if (resultp != nullptr)
    *resultp = result;

  if (result != nullptr)
    {
      if (!result->lazy ())
	*valp = result;
      else
	{
	  try
	    {
	      result->fetch_lazy ();
	      *valp = result;
	    }
	  catch (const kiv_exception_error &)
	    {
	    }
	}
    }

  if (val_chain != nullptr)
    {
      for (value_ref_ptr iter : value_release_to_mark (mark))
	val_chain->push_back (iter.release ());
    }
}

/* The value of a variable that needs no frame.  Variables in frames
   come with the frame layer.  */

static struct value *
read_frameless_var_value (struct symbol *var, const struct block *blk)
{
  struct type *type = var->type ();

  switch (var->aclass ())
    {
    case LOC_CONST:
      return value_from_longest (type, var->value_longest ());

    case LOC_CONST_BYTES:
      {
	struct value *v = value::allocate (type);
	memcpy (v->contents_raw ().data (), var->value_bytes (),
		type->length ());
	return v;
      }

    case LOC_STATIC:
    case LOC_LABEL:
      return value_at_lazy (type, var->value_address ());

    case LOC_BLOCK:
      return value_at_lazy (type, var->value_block ()->entry_pc ());

    case LOC_TYPEDEF:
      error ("Cannot look up value of a typedef `%s'.", var->print_name ());

    case LOC_OPTIMIZED_OUT:
      return value::allocate_optimized_out (type);

    default:
      error ("No frame selected.");
    }
}

struct value *
evaluate_var_value (enum noside noside, const struct block *blk,
		    struct symbol *var)
{
  struct value *ret = nullptr;

  try
    {
      ret = read_frameless_var_value (var, blk);
    }
  catch (const kiv_exception_error &except)
    {
      if (noside != NOSIDE_AVOID_SIDE_EFFECTS)
	throw;

      ret = value::zero (var->type (), not_lval);
    }

  return ret;
}

struct value *
evaluate_var_msym_value (enum noside noside, struct objfile *objfile,
			 minimal_symbol *msymbol)
{
  CORE_ADDR address;
  struct type *the_type = find_minsym_type_and_address (msymbol, objfile,
							&address);

  if (noside == NOSIDE_AVOID_SIDE_EFFECTS && !the_type->is_gnu_ifunc ())
    return value::zero (the_type, not_lval);
  else
    return value_at_lazy (the_type, address);
}

struct value *
address_of_evaluated_value (enum noside noside, struct value *x)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    {
      struct type *type = check_typedef (x->type ());

      if (TYPE_IS_REFERENCE (type))
	return value::zero (lookup_pointer_type (type->target_type ()),
			    not_lval);
      else if (x->lval () == lval_memory || value_must_coerce_to_target (x))
	return value::zero (lookup_pointer_type (x->type ()), not_lval);
      else
	error ("Attempt to take address of value not located in memory.");
    }
  return value_addr (x);
}

struct value *
evaluate_subexp_for_sizeof_base (struct expression *exp, struct type *type)
{
  struct type *size_type = builtin_type (exp->arch)->builtin_int;
  type = check_typedef (type);
  if (exp->language_defn->la_language == language_cplus
      && TYPE_IS_REFERENCE (type))
    type = check_typedef (type->target_type ());
  else if (exp->language_defn->la_language == language_fortran
	   && type->code () == TYPE_CODE_PTR)
    type = check_typedef (type->target_type ());
  return value_from_longest (size_type, (LONGEST) type->length ());
}

struct value *
evaluate_subexp_do_call (struct expression *exp, enum noside noside,
			 struct value *callee,
			 kiv::array_view<struct value *> argvec,
			 const char *function_name,
			 struct type *default_return_type)
{
  if (callee == nullptr)
    error ("Cannot evaluate function -- may be inlined");
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    {
      struct type *ftype = callee->type ();

      if (ftype->code () == TYPE_CODE_INTERNAL_FUNCTION)
	{
	  struct type *rtype = builtin_type (exp->arch)->builtin_int;
	  return value::zero (rtype, not_lval);
	}
      else if (ftype->code () == TYPE_CODE_XMETHOD)
	error ("Xmethod is missing return type.");
      else if (ftype->code () == TYPE_CODE_FUNC
	       || ftype->code () == TYPE_CODE_METHOD)
	{
	  struct type *return_type = ftype->target_type ();

	  if (return_type == nullptr)
	    return_type = default_return_type;

	  if (return_type == nullptr)
	    {
	      if (function_name != nullptr)
		error ("'%s' has unknown return type; "
		       "cast the call to its declared return type",
		       function_name);
	      else
		error ("function has unknown return type; "
		       "cast the call to its declared return type");
	    }
	  return value::allocate (return_type);
	}
      else
	error ("Expression of type other than "
	       "\"Function returning ...\" used as function");
    }
  switch (callee->type ()->code ())
    {
    case TYPE_CODE_INTERNAL_FUNCTION:
      return call_internal_function (exp->arch, exp->language_defn,
				     callee, argvec.size (), argvec.data ());
    default:
      error ("Calling functions in the program is not supported yet.");
    }
}

namespace expr
{

struct value *
operation::evaluate_for_cast (struct type *expect_type,
			      struct expression *exp, enum noside noside)
{
  struct value *val = evaluate (expect_type, exp, noside);
  return value_cast (expect_type, val);
}

struct value *
operation::evaluate_for_address (struct expression *exp, enum noside noside)
{
  struct value *val = evaluate (nullptr, exp, noside);
  return address_of_evaluated_value (noside, val);
}

struct value *
operation::evaluate_for_sizeof (struct expression *exp, enum noside noside)
{
  struct value *val = evaluate (nullptr, exp, NOSIDE_AVOID_SIDE_EFFECTS);
  return evaluate_subexp_for_sizeof_base (exp, val->type ());
}

struct value *
operation::evaluate_funcall (struct type *expect_type,
			     struct expression *exp, enum noside noside,
			     const char *function_name,
			     const std::vector<operation_up> &args)
{
  std::vector<struct value *> vals (args.size ());

  struct value *callee = evaluate_with_coercion (exp, noside);
  struct type *type = callee->type ();
  if (type->code () == TYPE_CODE_PTR)
    type = type->target_type ();
  for (size_t i = 0; i < args.size (); ++i)
    {
      if (i < type->num_fields ())
	vals[i] = args[i]->evaluate (type->field (i).type (), exp, noside);
      else
	vals[i] = args[i]->evaluate_with_coercion (exp, noside);
    }

  return evaluate_subexp_do_call (exp, noside, callee, vals,
				  function_name, expect_type);
}

void
operation::do_generate_ax (struct expression *exp, struct agent_expr *ax,
			   struct axs_value *value, struct type *cast_type)
{
  error ("Cannot translate to agent expression");
}

void
operation::generate_ax (struct expression *exp, struct agent_expr *ax,
			struct axs_value *value, struct type *cast_type)
{
  do_generate_ax (exp, ax, value, cast_type);
}

/* Variables.  */

struct value *
var_value_operation::evaluate (struct type *expect_type,
			       struct expression *exp, enum noside noside)
{
  struct symbol *var = std::get<0> (m_storage).symbol;
  if (var->type ()->code () == TYPE_CODE_ERROR)
    error_unknown_type (var->print_name ());
  return evaluate_var_value (noside, std::get<0> (m_storage).block, var);
}

struct value *
var_value_operation::evaluate_with_coercion (struct expression *exp,
					     enum noside noside)
{
  struct symbol *var = std::get<0> (m_storage).symbol;
  struct type *type = check_typedef (var->type ());
  if (type->code () == TYPE_CODE_ARRAY
      && !type->is_vector ()
      && (exp->language_defn->la_language == language_c
	  || exp->language_defn->la_language == language_objective_c
	  || exp->language_defn->la_language == language_cplus))
    {
      struct value *val = evaluate_var_value (noside,
					      std::get<0> (m_storage).block,
					      var);
      if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
	return value::zero (lookup_pointer_type (type->target_type ()),
			    not_lval);
      return value_cast (lookup_pointer_type (type->target_type ()),
			 value_addr (val));
    }
  return evaluate (nullptr, exp, noside);
}

struct value *
var_value_operation::evaluate_for_sizeof (struct expression *exp,
					  enum noside noside)
{
  struct type *type = std::get<0> (m_storage).symbol->type ();
  if (is_dynamic_type (type))
    {
      struct value *val = evaluate (nullptr, exp, NOSIDE_NORMAL);
      type = val->type ();
      if (type->code () == TYPE_CODE_ARRAY)
	{
	  if (type_not_allocated (type) || type_not_associated (type))
	    return value::zero (builtin_type (exp->arch)->builtin_int,
				not_lval);
	  else if (is_dynamic_type (type->index_type ())
		   && type->bounds ()->high.kind () == PROP_UNDEFINED)
	    return value::allocate_optimized_out
	      (builtin_type (exp->arch)->builtin_int);
	}
    }
  return evaluate_subexp_for_sizeof_base (exp, type);
}

struct value *
var_value_operation::evaluate_for_cast (struct type *to_type,
					struct expression *exp,
					enum noside noside)
{
  struct value *val = evaluate_var_value (noside,
					  std::get<0> (m_storage).block,
					  std::get<0> (m_storage).symbol);

  val = value_cast (to_type, val);

  /* The address of a cast variable cannot be taken.  */
  if (val->lval () == lval_memory)
    {
      if (val->lazy ())
	val->fetch_lazy ();
      val = val->non_lval ();
    }
  return val;
}

struct value *
var_value_operation::evaluate_for_address (struct expression *exp,
					   enum noside noside)
{
  struct symbol *var = std::get<0> (m_storage).symbol;

  if (TYPE_IS_REFERENCE (var->type ()))
    {
      struct value *val = evaluate_var_value (noside,
					      std::get<0> (m_storage).block,
					      var);
      return address_of_evaluated_value (noside, val);
    }

  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    {
      struct type *type = lookup_pointer_type (var->type ());
      enum address_class sym_class = var->aclass ();

      if (sym_class == LOC_CONST
	  || sym_class == LOC_CONST_BYTES
	  || sym_class == LOC_REGISTER)
	error ("Attempt to take address of register or constant.");

      return value::zero (type, not_lval);
    }

  struct value *val = evaluate_var_value (noside,
					  std::get<0> (m_storage).block, var);
  return value_addr (val);
}

struct value *
var_value_operation::evaluate_funcall (struct type *expect_type,
				       struct expression *exp,
				       enum noside noside,
				       const std::vector<operation_up> &args)
{
  /* Overload resolution comes with the C++ support.  */
  return operation::evaluate_funcall (expect_type, exp, noside, nullptr,
				      args);
}

struct value *
var_msym_value_operation::evaluate_for_sizeof (struct expression *exp,
					       enum noside noside)
{
  const bound_minimal_symbol &b = std::get<0> (m_storage);
  struct value *mval = evaluate_var_msym_value (noside, b.objfile, b.minsym);
  struct type *type = mval->type ();
  if (type->code () == TYPE_CODE_ERROR)
    error_unknown_type (b.minsym->print_name ());

  struct type *size_type = builtin_type (exp->arch)->builtin_int;
  return value_from_longest (size_type, type->length ());
}

struct value *
var_msym_value_operation::evaluate_for_address (struct expression *exp,
						enum noside noside)
{
  const bound_minimal_symbol &b = std::get<0> (m_storage);
  struct value *val = evaluate_var_msym_value (noside, b.objfile, b.minsym);
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    {
      struct type *type = lookup_pointer_type (val->type ());
      return value::zero (type, not_lval);
    }
  return value_addr (val);
}

struct value *
var_msym_value_operation::evaluate_for_cast (struct type *to_type,
					     struct expression *exp,
					     enum noside noside)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return value::zero (to_type, not_lval);

  const bound_minimal_symbol &b = std::get<0> (m_storage);
  struct value *val = evaluate_var_msym_value (noside, b.objfile, b.minsym);

  val = value_cast (to_type, val);

  if (val->lval () == lval_memory)
    {
      if (val->lazy ())
	val->fetch_lazy ();
      val = val->non_lval ();
    }
  return val;
}

struct value *
var_msym_value_operation::evaluate_funcall
  (struct type *expect_type, struct expression *exp, enum noside noside,
   const std::vector<operation_up> &args)
{
  const char *name = std::get<0> (m_storage).minsym->print_name ();
  return operation::evaluate_funcall (expect_type, exp, noside, name, args);
}

struct value *
scope_operation::evaluate_for_address (struct expression *exp,
				       enum noside noside)
{
  error ("There is no field named %s", std::get<1> (m_storage).c_str ());
}

struct value *
internalvar_operation::evaluate (struct type *, struct expression *exp,
				 enum noside)
{
  return value_of_internalvar (exp->arch, std::get<0> (m_storage));
}

struct value *
op_this_operation::evaluate (struct type *, struct expression *exp,
			     enum noside noside)
{
  /* The object of "this" lives in a frame.  */
  error ("No frame selected.");
}

/* Memory reads.  */

struct value *
unop_memval_operation::evaluate_for_sizeof (struct expression *exp,
					    enum noside noside)
{
  return evaluate_subexp_for_sizeof_base (exp, std::get<1> (m_storage));
}

struct value *
unop_memval_operation::evaluate_for_address (struct expression *exp,
					     enum noside noside)
{
  struct value *val = std::get<0> (m_storage)->evaluate (nullptr, exp,
							  noside);
  return value_cast (lookup_pointer_type (std::get<1> (m_storage)), val);
}

struct value *
unop_memval_type_operation::evaluate_for_sizeof (struct expression *exp,
						 enum noside noside)
{
  struct value *typeval
    = std::get<0> (m_storage)->evaluate (nullptr, exp,
					NOSIDE_AVOID_SIDE_EFFECTS);
  return evaluate_subexp_for_sizeof_base (exp, typeval->type ());
}

struct value *
unop_memval_type_operation::evaluate_for_address (struct expression *exp,
						  enum noside noside)
{
  struct value *typeval
    = std::get<0> (m_storage)->evaluate (nullptr, exp,
					NOSIDE_AVOID_SIDE_EFFECTS);
  struct type *type = typeval->type ();
  struct value *val = std::get<1> (m_storage)->evaluate (nullptr, exp,
							  noside);
  return value_cast (lookup_pointer_type (type), val);
}

/* Dereference.  */

struct value *
unop_ind_base_operation::evaluate_for_address (struct expression *exp,
					       enum noside noside)
{
  struct value *x = std::get<0> (m_storage)->evaluate (nullptr, exp, noside);

  if (unop_user_defined_p (UNOP_IND, x))
    {
      x = eval_op_ind (nullptr, exp, noside, x);
      return address_of_evaluated_value (noside, x);
    }

  return coerce_array (x);
}

struct value *
unop_ind_base_operation::evaluate_for_sizeof (struct expression *exp,
					      enum noside noside)
{
  struct value *val
    = std::get<0> (m_storage)->evaluate (nullptr, exp,
					NOSIDE_AVOID_SIDE_EFFECTS);
  struct type *type = check_typedef (val->type ());
  if (!type->is_pointer_or_reference ()
      && type->code () != TYPE_CODE_ARRAY)
    error ("Attempt to take contents of a non-pointer value.");
  type = type->target_type ();
  if (is_dynamic_type (type))
    type = value_ind (val)->type ();
  return value_from_longest (builtin_type (exp->arch)->builtin_int,
			     check_typedef (type)->length ());
}

struct value *
subscript_operation::evaluate_for_sizeof (struct expression *exp,
					  enum noside noside)
{
  if (noside == NOSIDE_NORMAL)
    {
      struct value *val
	= std::get<0> (m_storage)->evaluate (nullptr, exp,
					    NOSIDE_AVOID_SIDE_EFFECTS);
      struct type *type = check_typedef (val->type ());
      if (type->code () == TYPE_CODE_ARRAY)
	{
	  type = check_typedef (type->target_type ());
	  if (type->code () == TYPE_CODE_ARRAY)
	    {
	      type = type->index_type ();
	      /* Only a variable-length array needs the element read.  */
	      if (type->bounds ()->high.kind () != PROP_CONST)
		{
		  val = evaluate (nullptr, exp, NOSIDE_NORMAL);
		  return value_from_longest
		    (builtin_type (exp->arch)->builtin_int,
		     val->type ()->length ());
		}
	    }
	}
    }

  return operation::evaluate_for_sizeof (exp, noside);
}

/* Calls through members.  */

struct value *
structop_base_operation::evaluate_funcall
  (struct type *expect_type, struct expression *exp, enum noside noside,
   const std::vector<operation_up> &args)
{
  error ("Calling member functions is not supported yet.");
}

bool
structop_base_operation::complete (struct expression *exp,
				   completion_tracker &tracker,
				   const char *prefix)
{
  return false;
}

struct value *
structop_member_base::evaluate_funcall
  (struct type *expect_type, struct expression *exp, enum noside noside,
   const std::vector<operation_up> &args)
{
  error ("Calling member functions is not supported yet.");
}

struct value *
adl_func_operation::evaluate (struct type *expect_type,
			      struct expression *exp, enum noside noside)
{
  error ("No symbol \"%s\" in current context.",
	 std::get<0> (m_storage).c_str ());
}

} // namespace expr

struct value *
eval_op_scope (struct type *expect_type, struct expression *exp,
	       enum noside noside, struct type *type, const char *string)
{
  error ("There is no field named %s", string);
}

struct value *
eval_op_var_msym_value (struct type *expect_type, struct expression *exp,
			enum noside noside, bool outermost_p,
			bound_minimal_symbol msymbol)
{
  struct value *val = evaluate_var_msym_value (noside, msymbol.objfile,
					       msymbol.minsym);

  struct type *type = val->type ();
  if (type->code () == TYPE_CODE_ERROR
      && (noside != NOSIDE_AVOID_SIDE_EFFECTS || !outermost_p))
    error_unknown_type (msymbol.minsym->print_name ());
  return val;
}

struct value *
eval_op_var_entry_value (struct type *expect_type, struct expression *exp,
			 enum noside noside, struct symbol *sym)
{
  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return value::zero (sym->type (), not_lval);

  if (sym->computed_ops () == nullptr
      || sym->computed_ops ()->read_entry_value == nullptr)
    error ("Symbol \"%s\" does not have any specific entry value",
	   sym->print_name ());

  error ("No frame selected.");
}

struct value *
eval_op_func_static_var (struct type *expect_type, struct expression *exp,
			 enum noside noside, struct value *func,
			 const char *var)
{
  CORE_ADDR addr = func->address ();
  const struct block *blk = block_for_pc (addr);
  struct block_symbol sym = lookup_symbol (var, blk, SEARCH_VAR_DOMAIN,
					   nullptr);
  if (sym.symbol == nullptr)
    error ("No symbol \"%s\" in specified context.", var);
  return evaluate_var_value (noside, sym.block, sym.symbol);
}

struct value *
eval_op_register (struct type *expect_type, struct expression *exp,
		  enum noside noside, const char *name)
{
  struct kivarch *arch = exp->arch;
  int regno = -1;

  if (arch != nullptr)
    {
      int n = kivarch_num_regs (arch) + kivarch_num_pseudo_regs (arch);
      for (int i = 0; i < n; i++)
	{
	  const char *rname = kivarch_register_name (arch, i);
	  if (rname != nullptr && strcmp (rname, name) == 0)
	    {
	      regno = i;
	      break;
	    }
	}
    }
  if (regno == -1)
    error ("Register $%s not available.", name);

  if (noside == NOSIDE_AVOID_SIDE_EFFECTS)
    return value::zero (kivarch_register_type (arch, regno), not_lval);

  /* Registers are read in frames.  */
  error ("No registers.");
}
