/* The C type printer that serves as the default language's until the
   language registry installs its own: declarators, qualifiers, and the
   bodies of structures, unions (with C++ base classes) and
   enumerations.  */

#include "debugger/values/typeprint.h"

#include "debugger/cli/quit-flag.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "debugger/values/valprint.h"

#include <cstring>

static void c_type_print_base_1 (struct type *type, struct ui_file *stream,
				 int show, int level,
				 const struct type_print_options *flags);
static void c_type_print_varspec_prefix (struct type *type,
					 struct ui_file *stream, int show,
					 int passed_a_ptr, int need_post_space,
					 const struct type_print_options *flags);
static void c_type_print_varspec_suffix (struct type *type,
					 struct ui_file *stream, int show,
					 int passed_a_ptr, int demangled_args,
					 const struct type_print_options *flags);

/* Print the const, volatile, restrict and atomic qualifiers of TYPE.  */

static void
c_type_print_modifier (struct type *type, struct ui_file *stream,
		       int need_pre_space, int need_post_space)
{
  int did_print_modifier = 0;

  if (type->is_const ())
    {
      if (need_pre_space)
	kiv_printf (stream, " ");
      kiv_printf (stream, "const");
      did_print_modifier = 1;
    }

  if (type->is_volatile ())
    {
      if (did_print_modifier || need_pre_space)
	kiv_printf (stream, " ");
      kiv_printf (stream, "volatile");
      did_print_modifier = 1;
    }

  if (type->is_restrict ())
    {
      if (did_print_modifier || need_pre_space)
	kiv_printf (stream, " ");
      kiv_printf (stream, "restrict");
      did_print_modifier = 1;
    }

  if (type->is_atomic ())
    {
      if (did_print_modifier || need_pre_space)
	kiv_printf (stream, " ");
      kiv_printf (stream, "_Atomic");
      did_print_modifier = 1;
    }

  const char *address_space_id
    = address_space_type_instance_flags_to_name (type->arch (),
						 type->instance_flags ());
  if (address_space_id)
    {
      if (did_print_modifier || need_pre_space)
	kiv_printf (stream, " ");
      kiv_printf (stream, "@%s", address_space_id);
      did_print_modifier = 1;
    }

  if (did_print_modifier && need_post_space)
    kiv_printf (stream, " ");
}

static void
c_type_print_args (struct type *type, struct ui_file *stream,
		   const struct type_print_options *flags)
{
  int printed_any = 0;

  kiv_printf (stream, "(");

  for (unsigned i = 0; i < type->num_fields (); i++)
    {
      struct type *param_type;

      if (type->field (i).is_artificial ())
	continue;

      if (printed_any)
	{
	  kiv_printf (stream, ", ");
	  stream->wrap_here (4);
	}

      param_type = type->field (i).type ();
      c_print_type (param_type, "", stream, 0, 0, flags);
      printed_any = 1;
    }

  if (printed_any && type->has_varargs ())
    {
      /* Print out a trailing ellipsis for varargs functions.  Ignore
	 TYPE_VARARGS if the function has no named arguments; that
	 represents unprototyped (K&R style) C functions.  */
      kiv_printf (stream, ", ");
      stream->wrap_here (4);
      kiv_printf (stream, "...");
    }
  else if (!printed_any && type->is_prototyped ())
    kiv_printf (stream, "void");

  kiv_printf (stream, ")");
}

static void
c_type_print_varspec_prefix (struct type *type, struct ui_file *stream,
			     int show, int passed_a_ptr, int need_post_space,
			     const struct type_print_options *flags)
{
  if (type == 0)
    return;

  if (type->name () && show <= 0)
    return;

  maybe_quit ();

  switch (type->code ())
    {
    case TYPE_CODE_PTR:
      c_type_print_varspec_prefix (type->target_type (), stream, show, 1, 1,
				   flags);
      kiv_printf (stream, "*");
      c_type_print_modifier (type, stream, 1, need_post_space);
      break;

    case TYPE_CODE_MEMBERPTR:
      c_type_print_varspec_prefix (type->target_type (), stream, show, 0, 0,
				   flags);
      {
	const char *name = TYPE_SELF_TYPE (type)->name ();
	if (name)
	  kiv_puts (name, stream);
	else
	  c_type_print_base_1 (TYPE_SELF_TYPE (type), stream, -1,
			       passed_a_ptr, flags);
      }
      kiv_printf (stream, "::*");
      break;

    case TYPE_CODE_METHODPTR:
      c_type_print_varspec_prefix (type->target_type (), stream, show, 0, 0,
				   flags);
      kiv_printf (stream, "(");
      {
	const char *name = TYPE_SELF_TYPE (type)->name ();
	if (name)
	  kiv_puts (name, stream);
	else
	  c_type_print_base_1 (TYPE_SELF_TYPE (type), stream, -1,
			       passed_a_ptr, flags);
      }
      kiv_printf (stream, "::*");
      break;

    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
      c_type_print_varspec_prefix (type->target_type (), stream, show, 1, 0,
				   flags);
      kiv_printf (stream, type->code () == TYPE_CODE_REF ? "&" : "&&");
      c_type_print_modifier (type, stream, 1, need_post_space);
      break;

    case TYPE_CODE_METHOD:
    case TYPE_CODE_FUNC:
      c_type_print_varspec_prefix (type->target_type (), stream, show, 0, 0,
				   flags);
      if (passed_a_ptr)
	kiv_printf (stream, "(");
      break;

    case TYPE_CODE_ARRAY:
      c_type_print_varspec_prefix (type->target_type (), stream, show, 0,
				   need_post_space, flags);
      if (passed_a_ptr)
	kiv_printf (stream, "(");
      break;

    case TYPE_CODE_TYPEDEF:
      c_type_print_varspec_prefix (type->target_type (), stream, show,
				   passed_a_ptr, 0, flags);
      break;

    default:
      /* These types need no prefix.  They are listed here so that
	 gcc -Wall will reveal any types that haven't been handled.  */
      break;
    }
}

static void
c_type_print_varspec_suffix (struct type *type, struct ui_file *stream,
			     int show, int passed_a_ptr, int demangled_args,
			     const struct type_print_options *flags)
{
  if (type == 0)
    return;

  if (type->name () && show <= 0)
    return;

  maybe_quit ();

  switch (type->code ())
    {
    case TYPE_CODE_ARRAY:
      {
	LONGEST low_bound, high_bound;
	int is_vector = type->is_vector ();

	if (passed_a_ptr)
	  kiv_printf (stream, ")");

	kiv_printf (stream, (is_vector ?
			     " __attribute__ ((vector_size(" : "["));
	/* Bounds are not yet resolved, print a bounds placeholder
	   instead.  */
	if (type->bounds ()->high.kind () == PROP_LOCEXPR
	    || type->bounds ()->high.kind () == PROP_LOCLIST)
	  kiv_printf (stream, "variable length");
	else if (get_array_bounds (type, &low_bound, &high_bound)
		 && type->bounds ()->high.kind () != PROP_UNDEFINED)
	  kiv_printf (stream, "%s", plongest (high_bound - low_bound + 1));
	kiv_printf (stream, (is_vector ? ")))" : "]"));

	c_type_print_varspec_suffix (type->target_type (), stream, show, 0,
				     0, flags);
      }
      break;

    case TYPE_CODE_MEMBERPTR:
      c_type_print_varspec_suffix (type->target_type (), stream, show, 0, 0,
				   flags);
      break;

    case TYPE_CODE_METHODPTR:
      kiv_printf (stream, ")");
      c_type_print_varspec_suffix (type->target_type (), stream, show, 0, 0,
				   flags);
      break;

    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
      c_type_print_varspec_suffix (type->target_type (), stream, show, 1, 0,
				   flags);
      break;

    case TYPE_CODE_METHOD:
    case TYPE_CODE_FUNC:
      if (passed_a_ptr)
	kiv_printf (stream, ")");
      if (!demangled_args)
	c_type_print_args (type, stream, flags);
      c_type_print_varspec_suffix (type->target_type (), stream, show,
				   passed_a_ptr, 0, flags);
      break;

    case TYPE_CODE_TYPEDEF:
      c_type_print_varspec_suffix (type->target_type (), stream, show,
				   passed_a_ptr, 0, flags);
      break;

    default:
      break;
    }
}

static void
c_type_print_struct_body (struct type *type, struct ui_file *stream,
			  int show, int level,
			  const struct type_print_options *flags)
{
  struct type_print_options local_flags = *flags;
  print_offset_data podata (flags);

  kiv_printf (stream, "{\n");

  if (type->num_fields () == 0 && (!HAVE_CPLUS_STRUCT (type)
				   || TYPE_NFN_FIELDS (type) == 0))
    {
      print_spaces (level + 4, stream);
      if (type->is_stub ())
	kiv_printf (stream, "<incomplete type>\n");
      else
	kiv_printf (stream, "<no data fields>\n");
    }

  int nbases = HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0;
  for (unsigned i = nbases; i < type->num_fields (); i++)
    {
      maybe_quit ();

      if (flags->show_offsets)
	podata.update (type, i, stream);

      print_spaces (level + 4, stream);
      if (type->field (i).is_static ())
	kiv_printf (stream, "static ");

      int newshow = show - 1;
      c_print_type (type->field (i).type (), type->field (i).name (),
		    stream, newshow, level + 4, &local_flags);

      if (!type->field (i).is_static () && type->field (i).bitsize ())
	kiv_printf (stream, " : %d", type->field (i).bitsize ());
      kiv_printf (stream, ";\n");
    }

  if (flags->show_offsets)
    {
      if (show > 0)
	podata.finish (type, level, stream);

      print_spaces (print_offset_data::indentation, stream);
      if (level == 0)
	print_spaces (2, stream);
    }

  kiv_printf (stream, "%*s}", level, "");
}

static void
c_type_print_base_struct_union (struct type *type, struct ui_file *stream,
				int show, int level,
				const struct type_print_options *flags)
{
  c_type_print_modifier (type, stream, 0, 1);
  if (type->code () == TYPE_CODE_UNION)
    kiv_printf (stream, "union ");
  else if (type->is_declared_class ())
    kiv_printf (stream, "class ");
  else
    kiv_printf (stream, "struct ");

  if (type->name () != NULL)
    {
      kiv_puts (type->name (), stream);
      if (show > 0)
	kiv_puts (" ", stream);
    }

  if (show < 0)
    {
      /* If we just printed a tag name, no need to print anything
	 else.  */
      if (type->name () == NULL)
	kiv_printf (stream, "{...}");
    }
  else if (show > 0 || type->name () == NULL)
    {
      int nbases = HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0;
      for (int i = 0; i < nbases; i++)
	{
	  kiv_puts (i == 0 ? ": " : ", ", stream);
	  kiv_printf (stream, "%s%s ",
		      (type->field (i).is_public () ? "public"
		       : (type->field (i).is_protected ()
			  ? "protected" : "private")),
		      BASETYPE_VIA_VIRTUAL (type, i) ? " virtual" : "");
	  const char *name = type->field (i).type ()->name ();
	  kiv_puts (name ? name : "(null)", stream);
	}
      if (nbases > 0)
	kiv_puts (" ", stream);

      c_type_print_struct_body (type, stream, show, level, flags);
    }
}

static void
c_type_print_base_1 (struct type *type, struct ui_file *stream, int show,
		     int level, const struct type_print_options *flags)
{
  if (type == NULL)
    {
      kiv_printf (stream, "<type unknown>");
      return;
    }

  /* When SHOW is zero or less, and there is a valid type name, then
     always just print the type name directly from the type.  */
  if (show <= 0 && type->name () != NULL)
    {
      c_type_print_modifier (type, stream, 0, 1);

      if (type->code () == TYPE_CODE_UNION)
	kiv_printf (stream, "union ");
      else if (type->code () == TYPE_CODE_STRUCT)
	{
	  if (type->is_declared_class ())
	    kiv_printf (stream, "class ");
	  else
	    kiv_printf (stream, "struct ");
	}
      else if (type->code () == TYPE_CODE_ENUM)
	kiv_printf (stream, "enum ");

      kiv_puts (type->name (), stream);
      return;
    }

  type = check_typedef (type);

  switch (type->code ())
    {
    case TYPE_CODE_TYPEDEF:
      /* If we get here, the typedef doesn't have a name, and we
	 couldn't resolve type::target_type.  Not much we can do.  */
      kiv_printf (stream, "<unnamed typedef>");
      break;

    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      if (type->target_type () == NULL)
	type_print_unknown_return_type (stream);
      else
	c_type_print_base_1 (type->target_type (), stream, show, level,
			     flags);
      break;
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_PTR:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
    case TYPE_CODE_METHODPTR:
      c_type_print_base_1 (type->target_type (), stream, show, level, flags);
      break;

    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      c_type_print_base_struct_union (type, stream, show, level, flags);
      break;

    case TYPE_CODE_ENUM:
      c_type_print_modifier (type, stream, 0, 1);
      kiv_printf (stream, "enum ");
      if (type->is_declared_class ())
	kiv_printf (stream, "class ");
      if (type->name () != NULL)
	{
	  kiv_puts (type->name (), stream);
	  if (show > 0)
	    kiv_puts (" ", stream);
	}

      stream->wrap_here (4);
      if (show < 0)
	{
	  /* If we just printed a tag name, no need to print anything
	     else.  */
	  if (type->name () == NULL)
	    kiv_printf (stream, "{...}");
	}
      else if (show > 0 || type->name () == NULL)
	{
	  LONGEST lastval = 0;

	  /* We can't handle this case perfectly, as DWARF does not
	     tell us whether or not the underlying type was specified
	     in the source (and other debug formats don't provide this
	     at all).  We choose to print the underlying type, if it
	     has a name, when in C++ on the theory that it's better to
	     print too much than too little; but conversely not to
	     print something egregiously outside the current
	     language's syntax.  */
	  kiv_printf (stream, "{");
	  unsigned len = type->num_fields ();
	  for (unsigned i = 0; i < len; i++)
	    {
	      maybe_quit ();
	      if (i)
		kiv_printf (stream, ", ");
	      stream->wrap_here (4);
	      kiv_puts (type->field (i).name (), stream);
	      if (lastval != type->field (i).loc_enumval ())
		{
		  kiv_printf (stream, " = %s",
			      plongest (type->field (i).loc_enumval ()));
		  lastval = type->field (i).loc_enumval ();
		}
	      lastval++;
	    }
	  kiv_printf (stream, "}");
	}
      break;

    case TYPE_CODE_FLAGS:
      {
	struct type_print_options local_flags = *flags;

	local_flags.local_typedef_table = NULL;

	c_type_print_modifier (type, stream, 0, 1);
	kiv_printf (stream, "flag ");
	kiv_puts (type->name (), stream);
	if (show > 0)
	  {
	    kiv_puts (" ", stream);
	    kiv_printf (stream, "{\n");
	    if (type->num_fields () == 0)
	      {
		if (type->is_stub ())
		  kiv_printf (stream, "%*s<incomplete type>\n", level + 4,
			      "");
		else
		  kiv_printf (stream, "%*s<no data fields>\n", level + 4, "");
	      }
	    unsigned len = type->num_fields ();
	    for (unsigned i = 0; i < len; i++)
	      {
		maybe_quit ();
		print_spaces (level + 4, stream);
		/* We pass "show" here and not "show - 1" to get enum types
		   printed.  There's no other way to see them.  */
		c_print_type (type->field (i).type (), type->field (i).name (),
			      stream, show, level + 4, &local_flags);
		kiv_printf (stream, " @%s",
			    plongest (type->field (i).loc_bitpos ()));
		if (type->field (i).bitsize () > 1)
		  {
		    kiv_printf (stream, "-%s",
				plongest (type->field (i).loc_bitpos ()
					  + type->field (i).bitsize () - 1));
		  }
		kiv_printf (stream, ";\n");
	      }
	    kiv_printf (stream, "%*s}", level, "");
	  }
      }
      break;

    case TYPE_CODE_VOID:
      kiv_printf (stream, "%s", type->name ());
      break;

    case TYPE_CODE_UNDEF:
      kiv_printf (stream, "struct <unknown>");
      break;

    case TYPE_CODE_ERROR:
      kiv_printf (stream, "%s", TYPE_SAFE_NAME (type));
      break;

    case TYPE_CODE_RANGE:
      /* This should not occur.  */
      kiv_printf (stream, "<range type>");
      break;

    case TYPE_CODE_FIXED_POINT:
      print_type_fixed_point (type, stream);
      break;

    case TYPE_CODE_NAMESPACE:
      kiv_puts ("namespace ", stream);
      kiv_puts (type->name (), stream);
      break;

    default:
      /* Handle types not explicitly handled by the other cases,
	 such as fundamental types.  For these, just print whatever
	 the type name is, as recorded in the type itself.  If there
	 is no type name, then complain.  */
      if (type->name () != NULL)
	{
	  c_type_print_modifier (type, stream, 0, 1);
	  kiv_puts (type->name (), stream);
	}
      else
	{
	  /* At least for dump_symtab, it is important that this not
	     be an error ().  */
	  kiv_printf (stream, "<invalid type code %d>", type->code ());
	}
      break;
    }
}

void
c_print_type (struct type *type, const char *varstring,
	      struct ui_file *stream, int show, int level,
	      const struct type_print_options *flags)
{
  int demangled_args;
  int need_post_space;

  if (show > 0)
    type = check_typedef (type);

  c_type_print_base_1 (type, stream, show, level, flags);
  enum type_code code = type->code ();
  if ((varstring != NULL && *varstring != '\0')
      /* Need a space if going to print stars or brackets;
	 but not if we will print just a type name.  */
      || ((show > 0 || type->name () == 0)
	  && (code == TYPE_CODE_PTR || code == TYPE_CODE_FUNC
	      || code == TYPE_CODE_METHOD
	      || (code == TYPE_CODE_ARRAY
		  && !type->is_vector ())
	      || code == TYPE_CODE_MEMBERPTR
	      || code == TYPE_CODE_METHODPTR
	      || (code == TYPE_CODE_REF || code == TYPE_CODE_RVALUE_REF))))
    kiv_puts (" ", stream);
  need_post_space = (varstring != NULL && strcmp (varstring, "") != 0);
  c_type_print_varspec_prefix (type, stream, show, 0, need_post_space,
			       flags);

  if (varstring != NULL)
    {
      kiv_puts (varstring, stream);

      /* For demangled function names, we have the arglist as part of
	 the name, so don't print an additional pair of ()'s.  */
      demangled_args = strchr (varstring, '(') != NULL;
      c_type_print_varspec_suffix (type, stream, show,
				   0, demangled_args,
				   flags);
    }
}

static void
c_print_typedef (struct type *type, struct symbol *new_symbol,
		 struct ui_file *stream)
{
  type = check_typedef (type);
  kiv_printf (stream, "typedef ");
  type_print (type, "", stream, 0);
  kiv_printf (stream, ";");
}

static void
c_printchar_for_types (int c, struct type *type, struct ui_file *stream)
{
  current_value_print_language->printchar (c, type, stream);
}

const struct type_print_language c_type_print_language =
{
  c_print_type,
  c_print_typedef,
  c_printchar_for_types,
  true,
};
