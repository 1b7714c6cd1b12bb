/* The value history and convenience variables, their commands, and the
   built-in convenience functions.  */

#include "debugger/values/value.h"

#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/cli/completer.h"
#include "debugger/output/ui-file.h"
#include "debugger/cli/cli-style.h"
#include "debugger/top/utils.h"
#include "debugger/lang/language-enum.h"
#include "debugger/lang/expression.h"
#include "debugger/lang/operations.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "libtorv/hashtab.h"
#include "libtorv/safe-ctype.h"

#include <map>
#include <cstring>

/* The value history: entry I is history number I + 1.  */
static std::vector<value_ref_ptr> value_history;

struct internalvar
{
  explicit internalvar (std::string name) : name (std::move (name)) {}

  std::string name;
  enum internalvar_kind kind = INTERNALVAR_VOID;

  union
  {
    struct value *value;
    struct
    {
      const struct internalvar_funcs *functions;
      void *data;
    } make_value;
    struct
    {
      struct internal_function *function;
      int canonical;
    } fn;
    struct
    {
      struct type *type;
      LONGEST val;
    } integer;
    char *string;
  } u {};
};

/* Every variable by name; entries are never removed.  The table lives
   until the process ends: its values may refer to types and
   architectures that are gone by the time static objects are
   destroyed.  */
static std::map<std::string, internalvar> &internalvars
  = *new std::map<std::string, internalvar>;

/* History.  */

int
value::record_latest ()
{
  if (lazy ())
    {
      if (type ()->code () == TYPE_CODE_ARRAY
	  && type ()->length () > (ULONGEST) max_value_size
	  && array_length_limiting_element_count.has_value ()
	  && enclosing_type () == type ())
	{
	  struct type *elm_type = check_typedef (type ()->target_type ());
	  ULONGEST len = (elm_type->length ()
			  * (ULONGEST) *array_length_limiting_element_count);
	  len = std::min (len, type ()->length ());
	  if (len <= (ULONGEST) max_value_size)
	    m_limited_length = max_value_size;
	}
      fetch_lazy ();
    }

  m_in_history = true;
  set_modifiable (false);

  value_history.push_back (release_value (this));

  return value_history.size ();
}

struct value *
access_value_history (int num)
{
  int absnum = num;

  if (absnum <= 0)
    absnum += value_history.size ();

  if (absnum <= 0)
    {
      if (num == 0)
	error ("The history is empty.");
      else
	error ("History does not go back to $$%d.", -num);
    }

  if ((size_t) absnum > value_history.size ())
    error ("History has not yet reached $%d.", absnum);

  absnum--;

  return value_history[absnum]->copy ();
}

ULONGEST
value_history_count ()
{
  return value_history.size ();
}

struct value *
value_from_history_ref (const char *h, const char **endp)
{
  int index, len;

  if (h[0] == '$')
    len = 1;
  else
    return NULL;

  if (h[1] == '$')
    len = 2;

  /* Find length of numeral string.  */
  for (; ISDIGIT (h[len]); len++)
    ;

  /* Make sure numeral string is not part of an identifier.  */
  if (h[len] == '_' || ISALPHA (h[len]))
    return NULL;

  /* Now collect the index value.  */
  if (h[1] == '$')
    {
      if (len == 2)
	{
	  /* For some bizarre reason, "$$" is equivalent to "$$1",
	     rather than to "$$0" as it ought to be!  */
	  index = -1;
	  *endp += len;
	}
      else
	{
	  char *local_end;

	  index = -strtol (&h[2], &local_end, 10);
	  *endp = local_end;
	}
    }
  else
    {
      if (len == 1)
	{
	  /* "$" is equivalent to "$0".  */
	  index = 0;
	  *endp += len;
	}
      else
	{
	  char *local_end;

	  index = strtol (&h[1], &local_end, 10);
	  *endp = local_end;
	}
    }

  return access_value_history (index);
}

static void
show_values (const char *num_exp, int from_tty)
{
  int i;
  struct value *val;
  static int num = 1;

  if (num_exp)
    {
      /* "show values +" should print from the stored position.
	 "show values <exp>" should print around value number <exp>.  */
      if (num_exp[0] != '+' || num_exp[1] != '\0')
	num = parse_and_eval_long (num_exp) - 5;
    }
  else
    {
      /* "show values" means print the last 10 values.  */
      num = value_history.size () - 9;
    }

  if (num <= 0)
    num = 1;

  for (i = num; i < num + 10 && i <= (int) value_history.size (); i++)
    {
      struct value_print_options opts;

      val = access_value_history (i);
      kiv_printf (("$%d = "), i);
      get_user_print_options (&opts);
      value_print (val, kiv_stdout, &opts);
      kiv_printf (("\n"));
    }

  /* The next "show values +" should start after what we just printed.  */
  num += 10;
}

/* Convenience variables.  */

struct internalvar *
lookup_only_internalvar (const char *name)
{
  auto it = internalvars.find (name);
  if (it == internalvars.end ())
    return nullptr;
  return &it->second;
}

void
complete_internalvar (completion_tracker &tracker, const char *name)
{
  int len = strlen (name);

  for (auto &pair : internalvars)
    {
      const internalvar &var = pair.second;

      if (var.name.compare (0, len, name) == 0)
	tracker.add_completion (kiv::unique_xmalloc_ptr<char>
				  (xstrdup (var.name.c_str ())));
    }
}

struct internalvar *
create_internalvar (const char *name)
{
  auto pair = internalvars.emplace (std::make_pair (name, internalvar (name)));
  kiv_assert (pair.second);

  return &pair.first->second;
}

struct internalvar *
create_internalvar_type_lazy (const char *name,
			      const struct internalvar_funcs *funcs,
			      void *data)
{
  struct internalvar *var = create_internalvar (name);

  var->kind = INTERNALVAR_MAKE_VALUE;
  var->u.make_value.functions = funcs;
  var->u.make_value.data = data;
  return var;
}

bool
compile_internalvar_to_ax (struct internalvar *var,
			   struct agent_expr *expr,
			   struct axs_value *value)
{
  if (var->kind != INTERNALVAR_MAKE_VALUE
      || var->u.make_value.functions->compile_to_ax == NULL)
    return false;

  var->u.make_value.functions->compile_to_ax (var, expr, value,
					      var->u.make_value.data);
  return true;
}

struct internalvar *
lookup_internalvar (const char *name)
{
  struct internalvar *var;

  var = lookup_only_internalvar (name);
  if (var)
    return var;

  return create_internalvar (name);
}

value_string_ftype value_string_hook;

struct value *
value_of_internalvar (struct kivarch *arch, struct internalvar *var)
{
  struct value *val;

  switch (var->kind)
    {
    case INTERNALVAR_VOID:
      val = value::allocate (builtin_type (arch)->builtin_void);
      break;

    case INTERNALVAR_FUNCTION:
      val = value::allocate (builtin_type (arch)->internal_fn);
      break;

    case INTERNALVAR_INTEGER:
      if (!var->u.integer.type)
	val = value_from_longest (builtin_type (arch)->builtin_int,
				  var->u.integer.val);
      else
	val = value_from_longest (var->u.integer.type, var->u.integer.val);
      break;

    case INTERNALVAR_STRING:
      if (value_string_hook != nullptr)
	val = value_string_hook (arch, var->u.string, strlen (var->u.string));
      else
	val = value_cstring ((const kiv_byte *) var->u.string,
			     strlen (var->u.string),
			     builtin_type (arch)->builtin_char);
      break;

    case INTERNALVAR_VALUE:
      val = var->u.value->copy ();
      if (val->lazy ())
	val->fetch_lazy ();
      break;

    case INTERNALVAR_MAKE_VALUE:
      val = (*var->u.make_value.functions->make_value) (arch, var,
							var->u.make_value.data);
      break;

    default:
      internal_error ("bad kind");
    }

  /* Assignments to the value, and to its parts, go back into the
     variable.  */
  if (var->kind != INTERNALVAR_MAKE_VALUE && val->lval () != lval_computed)
    {
      val->set_lval (lval_internalvar);
      val->set_internalvar_location (var);
    }

  return val;
}

bool
get_internalvar_integer (struct internalvar *var, LONGEST *result)
{
  if (var->kind == INTERNALVAR_INTEGER)
    {
      *result = var->u.integer.val;
      return true;
    }

  if (var->kind == INTERNALVAR_VALUE)
    {
      struct type *type = check_typedef (var->u.value->type ());

      if (type->code () == TYPE_CODE_INT)
	{
	  *result = value_as_long (var->u.value);
	  return true;
	}
    }

  if (var->kind == INTERNALVAR_MAKE_VALUE)
    {
      struct kivarch *arch = current_value_arch ();
      struct value *val
	= (*var->u.make_value.functions->make_value) (arch, var,
						      var->u.make_value.data);
      struct type *type = check_typedef (val->type ());

      if (type->code () == TYPE_CODE_INT)
	{
	  *result = value_as_long (val);
	  return true;
	}
    }

  return false;
}

static int
internalvar_function_p (struct internalvar *var, internal_function **result)
{
  if (var->kind == INTERNALVAR_FUNCTION)
    {
      *result = var->u.fn.function;
      return 1;
    }
  return 0;
}

void
set_internalvar_component (struct internalvar *var,
			   LONGEST offset, LONGEST bitpos,
			   LONGEST bitsize, struct value *newval)
{
  kiv_byte *addr;
  struct kivarch *arch;
  int unit_size;

  switch (var->kind)
    {
    case INTERNALVAR_VALUE:
      addr = var->u.value->contents_writeable ().data ();
      arch = var->u.value->arch ();
      unit_size = kivarch_addressable_memory_unit_size (arch);

      if (bitsize)
	modify_field (var->u.value->type (), addr + offset,
		      value_as_long (newval), bitpos, bitsize);
      else
	memcpy (addr + offset * unit_size, newval->contents ().data (),
		newval->type ()->length ());
      break;

    default:
      internal_error ("set_internalvar_component");
    }
}

void
set_internalvar (struct internalvar *var, struct value *val)
{
  enum internalvar_kind new_kind;
  decltype (internalvar::u) new_data {};

  if (var->kind == INTERNALVAR_FUNCTION && var->u.fn.canonical)
    error ("Cannot overwrite convenience function %s", var->name.c_str ());

  /* Prepare new contents.  */
  switch (check_typedef (val->type ())->code ())
    {
    case TYPE_CODE_VOID:
      new_kind = INTERNALVAR_VOID;
      break;

    case TYPE_CODE_INTERNAL_FUNCTION:
      kiv_assert (val->lval () == lval_internalvar);
      new_kind = INTERNALVAR_FUNCTION;
      {
	internal_function *f = nullptr;
	internalvar_function_p (val->internalvar_location (), &f);
	new_data.fn.function = f;
      }
      /* Copies created here are never canonical.  */
      break;

    default:
      new_kind = INTERNALVAR_VALUE;
      struct value *copy = val->copy ();
      copy->set_modifiable (true);

      /* Force the value to be fetched from the target now, to avoid
	 problems later when this internalvar is referenced and the
	 target is gone or has changed.  */
      if (copy->lazy ())
	copy->fetch_lazy ();

      /* Release the value from the value chain to prevent it from
	 being deleted by free_all_values.  From here on this function
	 should not call error () until new_data is installed into the
	 var->u to avoid leaking memory.  */
      new_data.value = release_value (copy).release ();

      /* The resolved address is used instead of the data location.  */
      if (TYPE_DATA_LOCATION (new_data.value->type ()) != nullptr
	  && new_data.value->type ()->is_objfile_owned ())
	new_data.value->type ()->remove_dyn_prop (DYN_PROP_DATA_LOCATION);
      break;
    }

  /* Clean up old contents.  */
  clear_internalvar (var);

  /* Switch over.  */
  var->kind = new_kind;
  var->u = new_data;
}

void
set_internalvar_integer (struct internalvar *var, LONGEST l)
{
  clear_internalvar (var);

  var->kind = INTERNALVAR_INTEGER;
  var->u.integer.type = NULL;
  var->u.integer.val = l;
}

void
set_internalvar_string (struct internalvar *var, const char *string)
{
  clear_internalvar (var);

  var->kind = INTERNALVAR_STRING;
  var->u.string = xstrdup (string);
}

void
clear_internalvar (struct internalvar *var)
{
  switch (var->kind)
    {
    case INTERNALVAR_VALUE:
      var->u.value->decref ();
      break;

    case INTERNALVAR_STRING:
      rpl_free (var->u.string);
      break;

    default:
      break;
    }

  var->kind = INTERNALVAR_VOID;
}

const char *
internalvar_name (const struct internalvar *var)
{
  return var->name.c_str ();
}

enum internalvar_kind
internalvar_kind (const struct internalvar *var)
{
  return var->kind;
}

void
iterate_over_internalvars (kiv::function_view<void (struct internalvar *)> fn)
{
  for (auto &pair : internalvars)
    fn (&pair.second);
}

/* Convenience functions.  */

static struct cmd_list_element *functionlist;

static void
function_command (const char *command, int from_tty)
{
  /* Do nothing.  */
}

static void
do_add_internal_function (const char *name, const char *doc,
			  internal_function_fn *handler, void *cookie)
{
  internal_function *ifn = new internal_function;
  ifn->name.reset (xstrdup (name));
  ifn->handler = handler;
  ifn->cookie = cookie;

  struct internalvar *var = lookup_internalvar (name);
  clear_internalvar (var);
  var->kind = INTERNALVAR_FUNCTION;
  var->u.fn.function = ifn;
  var->u.fn.canonical = 1;

  add_cmd (ifn->name.get (), no_class, function_command, doc, &functionlist);
}

void
add_internal_function (const char *name, const char *doc,
		       internal_function_fn *handler, void *cookie)
{
  do_add_internal_function (name, doc, handler, cookie);
}

const char *
value_internal_function_name (struct value *val)
{
  internal_function *ifn;
  int result;

  kiv_assert (val->lval () == lval_internalvar);
  result = internalvar_function_p (val->internalvar_location (), &ifn);
  kiv_assert (result);

  return ifn->name.get ();
}

struct value *
call_internal_function (struct kivarch *arch,
			const struct language_defn *language,
			struct value *func, int argc, struct value **argv)
{
  internal_function *ifn;
  int result;

  kiv_assert (func->lval () == lval_internalvar);
  result = internalvar_function_p (func->internalvar_location (), &ifn);
  kiv_assert (result);

  return ifn->handler (arch, language, ifn->cookie, argc, argv);
}

/* Preserving values whose objfile goes away.  */

void
value::preserve (struct objfile *objfile, htab *copied_types)
{
  if (m_type->objfile_owner () == objfile)
    m_type = copy_type_recursive (m_type, copied_types);

  if (m_enclosing_type->objfile_owner () == objfile)
    m_enclosing_type = copy_type_recursive (m_enclosing_type, copied_types);
}

static void
preserve_one_internalvar (struct internalvar *var, struct objfile *objfile,
			  htab *copied_types)
{
  switch (var->kind)
    {
    case INTERNALVAR_INTEGER:
      if (var->u.integer.type
	  && var->u.integer.type->objfile_owner () == objfile)
	var->u.integer.type
	  = copy_type_recursive (var->u.integer.type, copied_types);
      break;

    case INTERNALVAR_VALUE:
      var->u.value->preserve (objfile, copied_types);
      break;

    default:
      break;
    }
}

void
preserve_values (struct objfile *objfile)
{
  htab *copied_types = create_copied_types_hash ();

  for (const value_ref_ptr &item : value_history)
    item->preserve (objfile, copied_types);

  for (auto &pair : internalvars)
    preserve_one_internalvar (&pair.second, objfile, copied_types);

  htab_delete (copied_types);
}

static void
show_convenience (const char *ignore, int from_tty)
{
  int varseen = 0;
  struct value_print_options opts;

  get_user_print_options (&opts);
  for (auto &pair : internalvars)
    {
      internalvar &var = pair.second;

      if (!varseen)
	varseen = 1;
      kiv_printf (("$%s = "), var.name.c_str ());

      try
	{
	  /* A function prints as its value would, without needing an
	     architecture for the value's type.  */
	  if (var.kind == INTERNALVAR_FUNCTION)
	    fprintf_styled (kiv_stdout, metadata_style.style (),
			    "<internal function %s>",
			    var.u.fn.function->name.get ());
	  else
	    {
	      struct value *val
		= value_of_internalvar (current_value_arch (), &var);
	      value_print (val, kiv_stdout, &opts);
	    }
	}
      catch (const kiv_exception_error &ex)
	{
	  fprintf_styled (kiv_stdout, metadata_style.style (),
			  "<error: %s>", ex.what ());
	}

      kiv_printf (("\n"));
    }
  if (!varseen)
    kiv_printf ("No debugger convenience variables now defined.\n"
		"Convenience variables have "
		"names starting with \"$\";\n"
		"use \"set\" as in \"set $foo = 5\" to define them.\n");
}

/* init-if-undefined VARIABLE = EXPRESSION.  */

static void
init_if_undefined_command (const char *args, int from_tty)
{
  /* Parse the expression - this is taken from set_command().  */
  expression_up expr = parse_expression (args);

  /* Validate the expression.
     Was the expression an assignment?
     Or even an expression at all?  */
  if (expr->first_opcode () != BINOP_ASSIGN)
    error ("Init-if-undefined requires an assignment expression.");

  /* Extract the variable from the parsed expression.  */
  expr::assign_operation *assign
    = dynamic_cast<expr::assign_operation *> (expr->op.get ());
  struct internalvar *intvar = nullptr;
  if (assign != nullptr)
    {
      expr::operation *lhs = assign->get_lhs ();
      expr::internalvar_operation *ivarop
	= dynamic_cast<expr::internalvar_operation *> (lhs);
      if (ivarop != nullptr)
	intvar = ivarop->get_internalvar ();
    }

  if (intvar == nullptr)
    error ("The first parameter to init-if-undefined "
	   "should be a KIV variable.");

  /* Only evaluate the expression if the lvalue is void.
     This may still fail if the expression is invalid.  */
  if (intvar->kind == INTERNALVAR_VOID)
    evaluate_expression (expr.get ());
}

/* The built-in convenience functions.  */

static struct value *
isvoid_internal_fn (struct kivarch *arch,
		    const struct language_defn *language,
		    void *cookie, int argc, struct value **argv)
{
  int ret;

  if (argc != 1)
    error ("You must provide one argument for $_isvoid.");

  ret = argv[0]->type ()->code () == TYPE_CODE_VOID;

  return value_from_longest (builtin_type (arch)->builtin_int, ret);
}

static struct value *
creal_internal_fn (struct kivarch *arch,
		   const struct language_defn *language,
		   void *cookie, int argc, struct value **argv)
{
  if (argc != 1)
    error ("You must provide one argument for $_creal.");

  struct value *cval = argv[0];
  struct type *ctype = check_typedef (cval->type ());
  if (ctype->code () != TYPE_CODE_COMPLEX)
    error ("expected a complex number");
  return value_real_part (cval);
}

static struct value *
cimag_internal_fn (struct kivarch *arch,
		   const struct language_defn *language, void *cookie,
		   int argc, struct value **argv)
{
  if (argc != 1)
    error ("You must provide one argument for $_cimag.");

  struct value *cval = argv[0];
  struct type *ctype = check_typedef (cval->type ());
  if (ctype->code () != TYPE_CODE_COMPLEX)
    error ("expected a complex number");
  return value_imaginary_part (cval);
}

void _initialize_values ();
void
_initialize_values ()
{
  cmd_list_element *show_convenience_cmd
    = add_cmd ("convenience", no_class, show_convenience,
	       "Debugger convenience (\"$foo\") variables and functions.\n"
	       "Convenience variables are created when you assign them values;\n"
	       "thus, \"set $foo=1\" gives \"$foo\" the value 1.  Values may be any type.\n"
	       "\n"
	       "A few convenience variables are given values automatically:\n"
	       "\"$_\"holds the last address examined with \"x\" or \"info lines\",\n"
	       "\"$__\" holds the contents of the last address examined with \"x\"."
	       "\n\n"
	       "Convenience functions are defined via the Python API.",
	       &showlist);
  add_alias_cmd ("conv", show_convenience_cmd, no_class, 1, &showlist);

  add_cmd ("values", class_show_only, show_values,
	   "Elements of value history around item number IDX (or last ten).",
	   &showlist);

  add_com ("init-if-undefined", class_vars, init_if_undefined_command,
	   "Initialize a convenience variable if necessary.\n"
	   "init-if-undefined VARIABLE = EXPRESSION\n"
	   "Set an internal VARIABLE to the result of the EXPRESSION if it does"
	   " not\nexist or does not contain a value.  The EXPRESSION is not"
	   " evaluated if the\nVARIABLE is already initialized.");

  add_prefix_cmd ("function", no_class, function_command,
		  "Placeholder command for showing help on convenience"
		  " functions.",
		  &functionlist, 0, &cmdlist);

  add_internal_function ("_isvoid",
			 "Check whether an expression is void.\n"
			 "Usage: $_isvoid (expression)\n"
			 "Return 1 if the expression is void, zero otherwise.",
			 isvoid_internal_fn, NULL);

  add_internal_function ("_creal",
			 "Extract the real part of a complex number.\n"
			 "Usage: $_creal (expression)\n"
			 "Return the real part of a complex number, the type"
			 " depends on the\ntype of a complex number.",
			 creal_internal_fn, NULL);

  add_internal_function ("_cimag",
			 "Extract the imaginary part of a complex number.\n"
			 "Usage: $_cimag (expression)\n"
			 "Return the imaginary part of a complex number, the"
			 " type depends on the\ntype of a complex number.",
			 cimag_internal_fn, NULL);
}
