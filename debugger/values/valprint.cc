/* Value printing: the print options and their settings, the radix
   settings, the top-level printers and the generic printer that every
   language falls back to.  */

#include "debugger/values/valprint.h"

#include "debugger/cli/cli-option.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language-enum.h"
#include "debugger/lang/expression.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/target-float.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "kivsupport/common-exceptions.h"

#include <cstring>

struct value_print_options user_print_options =
{
  Val_prettyformat_default,	/* pretty_mode */
  false,			/* pretty_arrays */
  false,			/* pretty_structs */
  false,			/* vtbl */
  true,				/* unions */
  true,				/* address */
  false,			/* nibbles */
  false,			/* actual_objects */
  200,				/* max_elements */
  0,				/* max_characters */
  10,				/* repeat_threshold */
  0,				/* default_format */
  0,				/* format */
  true,				/* memory_tag_violations */
  false,			/* null_stop */
  false,			/* array_indexes */
  false,			/* deref_refs */
  true,				/* static_members */
  true,				/* pascal_static_members */
  false,			/* raw */
  false,			/* summary */
  true,				/* symbols */
  20,				/* max_depth */
};

void
get_user_print_options (struct value_print_options *opts)
{
  *opts = user_print_options;
}

void
get_no_prettyformat_print_options (struct value_print_options *opts)
{
  *opts = user_print_options;
  opts->pretty_mode = Val_no_prettyformat;
}

void
get_formatted_print_options (struct value_print_options *opts, char format)
{
  *opts = user_print_options;
  opts->format = format;
}

unsigned input_radix = 10;
static unsigned input_radix_setting = 10;
unsigned output_radix = 10;
static unsigned output_radix_setting = 10;

/* Placeholders.  */

static void
print_metadata (struct ui_file *stream, const char *text)
{
  fputs_styled (text, metadata_style.style (), stream);
}

void
val_print_optimized_out (const struct value *val, struct ui_file *stream)
{
  if (val != NULL && val->lval () == lval_register)
    val_print_not_saved (stream);
  else
    print_metadata (stream, "<optimized out>");
}

void
val_print_not_saved (struct ui_file *stream)
{
  print_metadata (stream, "<not saved>");
}

void
val_print_unavailable (struct ui_file *stream)
{
  print_metadata (stream, "<unavailable>");
}

void
val_print_invalid_address (struct ui_file *stream)
{
  print_metadata (stream, "<invalid address>");
}

void
val_print_not_allocated (struct ui_file *stream)
{
  print_metadata (stream, "<not allocated>");
}

void
val_print_not_associated (struct ui_file *stream)
{
  print_metadata (stream, "<not associated>");
}

int
val_print_scalar_type_p (struct type *type)
{
  type = check_typedef (type);
  while (TYPE_IS_REFERENCE (type))
    {
      type = type->target_type ();
      type = check_typedef (type);
    }
  /* Fixed-point values print as numbers.  */
  return is_fixed_point_type (type) || is_scalar_type (type);
}

static bool
val_print_scalar_or_string_type_p (struct type *type)
{
  return (val_print_scalar_type_p (type)
	  || current_value_print_language->is_string_type_p (type));
}

int
valprint_check_validity (struct ui_file *stream, struct type *type,
			 LONGEST embedded_offset, const struct value *val)
{
  type = check_typedef (type);

  if (type_not_associated (type))
    {
      val_print_not_associated (stream);
      return 0;
    }

  if (type_not_allocated (type))
    {
      val_print_not_allocated (stream);
      return 0;
    }

  if (type->code () != TYPE_CODE_UNION
      && type->code () != TYPE_CODE_STRUCT
      && type->code () != TYPE_CODE_ARRAY)
    {
      if (val->bits_any_optimized_out (TARGET_CHAR_BIT * embedded_offset,
				       TARGET_CHAR_BIT * type->length ()))
	{
	  val_print_optimized_out (val, stream);
	  return 0;
	}

      if (val->bits_synthetic_pointer (TARGET_CHAR_BIT * embedded_offset,
				       TARGET_CHAR_BIT * type->length ()))
	{
	  const int is_ref = type->code () == TYPE_CODE_REF;
	  int ref_is_addressable = 0;

	  if (is_ref)
	    {
	      const struct value *deref_val = coerce_ref_if_computed (val);

	      if (deref_val != NULL)
		ref_is_addressable = deref_val->lval () == lval_memory;
	    }

	  if (!is_ref || !ref_is_addressable)
	    print_metadata (stream, "<synthetic pointer>");

	  /* C++ references should be valid even if they're synthetic.  */
	  return is_ref;
	}

      if (!val->bytes_available (embedded_offset, type->length ()))
	{
	  val_print_unavailable (stream);
	  return 0;
	}
    }

  return 1;
}

/* Whether VAL can be printed at all; prints the placeholder when not.  */

static bool
check_value_printable (struct value *val, struct ui_file *stream,
		       const struct value_print_options *options)
{
  if (val == 0)
    {
      print_metadata (stream, "<address of value unknown>");
      return false;
    }

  if (val->entirely_optimized_out ())
    {
      if (options->summary && !val_print_scalar_type_p (val->type ()))
	kiv_puts ("...", stream);
      else
	val_print_optimized_out (val, stream);
      return false;
    }

  if (val->entirely_unavailable ())
    {
      if (options->summary && !val_print_scalar_type_p (val->type ()))
	kiv_puts ("...", stream);
      else
	val_print_unavailable (stream);
      return false;
    }

  if (val->type ()->code () == TYPE_CODE_INTERNAL_FUNCTION)
    {
      fprintf_styled (stream, metadata_style.style (),
		      "<internal function %s>",
		      value_internal_function_name (val));
      return false;
    }

  if (type_not_allocated (val->type ()))
    {
      val_print_not_allocated (stream);
      return false;
    }

  return true;
}

bool
val_print_check_max_depth (struct ui_file *stream, int recurse,
			   const struct value_print_options *options,
			   const struct language_defn *language)
{
  if (options->max_depth > -1 && recurse >= options->max_depth)
    {
      const char *ellipsis
	= current_value_print_language->struct_too_deep_ellipsis;
      kiv_assert (ellipsis != nullptr);
      kiv_puts (ellipsis, stream);
      return true;
    }

  return false;
}

void
common_val_print (struct value *value, struct ui_file *stream, int recurse,
		  const struct value_print_options *options,
		  const struct language_defn *language)
{
  if (value->lazy ())
    value->fetch_lazy ();

  struct value_print_options local_opts = *options;
  struct type *type = value->type ();
  struct type *real_type = check_typedef (type);

  if (local_opts.pretty_mode == Val_prettyformat_default)
    local_opts.pretty_mode = (local_opts.pretty_structs
			      ? Val_prettyformat : Val_no_prettyformat);

  maybe_quit ();

  if (!valprint_check_validity (stream, real_type, 0, value))
    return;

  /* Extension-language pretty-printers come with the scripting layer.  */

  if (real_type->is_stub ())
    {
      print_metadata (stream, "<incomplete type>");
      return;
    }

  if (options->summary && !val_print_scalar_type_p (type))
    {
      kiv_puts ("...", stream);
      return;
    }

  if (!val_print_scalar_or_string_type_p (type)
      && val_print_check_max_depth (stream, recurse, options, language))
    return;

  try
    {
      current_value_print_language->value_print_inner (value, stream,
						       recurse, &local_opts);
    }
  catch (const kiv_exception_error &except)
    {
      fprintf_styled (stream, metadata_style.style (),
		      "<error reading variable: %s>", except.what ());
    }
}

void
common_val_print_checked (struct value *val, struct ui_file *stream,
			  int recurse,
			  const struct value_print_options *options,
			  const struct language_defn *language)
{
  if (!check_value_printable (val, stream, options))
    return;
  common_val_print (val, stream, recurse, options, language);
}

void
value_print (struct value *val, struct ui_file *stream,
	     const struct value_print_options *options)
{
  scoped_value_mark free_values;

  if (!check_value_printable (val, stream, options))
    return;

  current_value_print_language->value_print (val, stream, options);
}

void
debug_val (struct value *val)
{
  value_print (val, kiv_stdlog, &user_print_options);
  kiv_flush (kiv_stdlog);
}

/* The generic printer.  */

void
generic_val_print_enum_1 (struct type *type, LONGEST val,
			  struct ui_file *stream)
{
  unsigned int i;
  unsigned int len;

  len = type->num_fields ();
  for (i = 0; i < len; i++)
    {
      maybe_quit ();
      if (val == type->field (i).loc_enumval ())
	break;
    }
  if (i < len)
    fputs_styled (type->field (i).name (), variable_name_style.style (),
		  stream);
  else if (type->is_flag_enum ())
    {
      int first = 1;

      /* We have a "flag" enum, so we try to decompose it into pieces as
	 appropriate.  The enum may have multiple enumerators representing
	 the same bit, in which case we choose to only print the first one
	 we find.  */
      for (i = 0; i < len; ++i)
	{
	  maybe_quit ();

	  ULONGEST enumval = type->field (i).loc_enumval ();
	  kiv_assert ((enumval & (enumval - 1)) == 0);

	  if ((val & enumval) != 0)
	    {
	      if (first)
		{
		  kiv_puts ("(", stream);
		  first = 0;
		}
	      else
		kiv_puts (" | ", stream);

	      val &= ~type->field (i).loc_enumval ();
	      fputs_styled (type->field (i).name (),
			    variable_name_style.style (), stream);
	    }
	}

      if (val != 0)
	{
	  /* There are leftover bits, print them.  */
	  if (first)
	    kiv_puts ("(", stream);
	  else
	    kiv_puts (" | ", stream);

	  kiv_puts ("unknown: 0x", stream);
	  print_longest (stream, 'x', 0, val);
	  kiv_puts (")", stream);
	}
      else if (first)
	{
	  /* Nothing has been printed and the value is 0, the enum value must
	     have been 0.  */
	  kiv_puts ("0", stream);
	}
      else
	{
	  /* Something has been printed, close the parenthesis.  */
	  kiv_puts (")", stream);
	}
    }
  else
    print_longest (stream, 'd', 0, val);
}

static void
print_flags_value (struct type *type, struct value *original_value,
		   struct ui_file *stream)
{
  ULONGEST val = unpack_long (type, original_value->contents_for_printing ()
			      .data ());
  int field, nfields = type->num_fields ();
  struct kivarch *arch = type->arch ();
  struct type *bool_type = builtin_type (arch)->builtin_bool;

  kiv_puts ("[", stream);
  for (field = 0; field < nfields; field++)
    {
      if (type->field (field).name ()[0] != '\0')
	{
	  struct type *field_type = type->field (field).type ();

	  if (field_type == bool_type
	      /* We require boolean types here to be one bit wide.  This is a
		 problematic place to notify the user of an internal error
		 though.  Instead just fall through and print the field as an
		 int.  */
	      && type->field (field).bitsize () == 1)
	    {
	      if (val & ((ULONGEST)1 << type->field (field).loc_bitpos ()))
		{
		  kiv_puts (" ", stream);
		  fputs_styled (type->field (field).name (),
				variable_name_style.style (), stream);
		}
	    }
	  else
	    {
	      unsigned field_len = type->field (field).bitsize ();
	      ULONGEST field_val = val >> type->field (field).loc_bitpos ();

	      if (field_len < sizeof (ULONGEST) * TARGET_CHAR_BIT)
		field_val &= ((ULONGEST) 1 << field_len) - 1;
	      kiv_printf (stream, " %s=", type->field (field).name ());
	      if (field_type->code () == TYPE_CODE_ENUM)
		generic_val_print_enum_1 (field_type, field_val, stream);
	      else
		print_longest (stream, 'd', 0, field_val);
	    }
	}
    }
  kiv_puts (" ]", stream);
}

void
print_function_pointer_address (const struct value_print_options *options,
				struct kivarch *arch, CORE_ADDR address,
				struct ui_file *stream)
{
  /* Function descriptors are the target layer's; here the pointer is
     the function's address.  */
  print_address_demangle (options, arch, address, stream, 1);
}

void
maybe_print_array_index (struct type *index_type, LONGEST index,
			 struct ui_file *stream,
			 const struct value_print_options *options)
{
  if (!options->array_indexes)
    return;

  current_value_print_language->print_array_index (index_type, index, stream,
						   options);
}

void
value_print_array_elements (struct value *val, struct ui_file *stream,
			    int recurse,
			    const struct value_print_options *options,
			    unsigned int i)
{
  unsigned int things_printed = 0;
  unsigned len;
  struct type *elttype, *index_type;
  unsigned eltlen;
  /* Position of the array element we are examining to see
     whether it is repeated.  */
  unsigned int rep1;
  /* Number of repetitions we have detected so far.  */
  unsigned int reps;
  LONGEST low_bound, high_bound;

  struct type *type = check_typedef (val->type ());

  elttype = type->target_type ();
  unsigned bit_stride = type->bit_stride ();
  if (bit_stride == 0)
    bit_stride = 8 * check_typedef (elttype)->length ();
  eltlen = bit_stride / 8;
  index_type = type->index_type ();
  if (index_type->code () == TYPE_CODE_RANGE)
    index_type = index_type->target_type ();

  if (get_array_bounds (type, &low_bound, &high_bound))
    {
      /* The array length should normally be HIGH_BOUND - LOW_BOUND +
	 1.  But we have to be a little extra careful, because some
	 languages such as Ada allow LOW_BOUND to be greater than
	 HIGH_BOUND for empty arrays.  In that situation, the array
	 length is just zero, not negative!  */
      if (low_bound > high_bound)
	len = 0;
      else
	{
	  /* Hostile bounds: count without overflow, and never more
	     elements than a loop can count.  */
	  ULONGEST count = (ULONGEST) high_bound - (ULONGEST) low_bound + 1;
	  len = (count == 0 || count > UINT_MAX) ? UINT_MAX : count;
	}
    }
  else
    {
      warning ("unable to get bounds of array, assuming null array");
      low_bound = 0;
      len = 0;
    }
  (void) eltlen;

  for (; i < len && things_printed < options->max_elements; i++)
    {
      scoped_value_mark free_values;

      if (i != 0)
	{
	  if (options->pretty_arrays)
	    {
	      kiv_puts (",\n", stream);
	      print_spaces (2 + 2 * recurse, stream);
	    }
	  else
	    kiv_puts (", ", stream);
	}
      else if (options->pretty_arrays)
	{
	  kiv_puts ("\n", stream);
	  print_spaces (2 + 2 * recurse, stream);
	}
      stream->wrap_here (2 + 2 * recurse);
      maybe_print_array_index (index_type, i + low_bound,
			       stream, options);

      struct value *element = val->from_component_bitsize (elttype,
							    bit_stride * i,
							    bit_stride);
      rep1 = i + 1;
      reps = 1;
      /* Only check for reps if repeat_threshold is not set to
	 UINT_MAX (unlimited).  */
      if (options->repeat_threshold < UINT_MAX)
	{
	  bool unavailable = element->entirely_unavailable ();
	  bool available = element->entirely_available ();

	  while (rep1 < len)
	    {
	      scoped_value_mark free_repeat;
	      struct value *rep_elt
		= val->from_component_bitsize (elttype,
					       rep1 * bit_stride,
					       bit_stride);
	      bool repeated = ((available
				&& rep_elt->entirely_available ()
				&& element->contents_eq (rep_elt))
			       || (unavailable
				   && rep_elt->entirely_unavailable ()));
	      if (!repeated)
		break;
	      ++reps;
	      ++rep1;
	    }
	}

      common_val_print (element, stream, recurse + 1, options, nullptr);

      if (reps > options->repeat_threshold)
	{
	  fprintf_styled (stream, metadata_style.style (),
			  " <repeats %u times>", reps);
	  i = rep1 - 1;
	  things_printed += options->repeat_threshold;
	}
      else
	things_printed++;
    }
  if (i < len)
    kiv_puts ("...", stream);
  if (options->pretty_arrays)
    {
      kiv_puts ("\n", stream);
      print_spaces (2 * recurse, stream);
    }
}

void
value_print_scalar_formatted (struct value *val,
			      const struct value_print_options *options,
			      int size, struct ui_file *stream)
{
  struct type *type = check_typedef (val->type ());

  kiv_assert (val != NULL);

  /* If we get here with a string format, try again without it.  Go
     all the way back to the language printers, which may call us
     again.  */
  if (options->format == 's')
    {
      struct value_print_options opts = *options;
      opts.format = 0;
      opts.deref_refs = false;
      common_val_print (val, stream, 0, &opts, nullptr);
      return;
    }

  /* value_contents_for_printing fetches all VALUE_BITS, not just the
     range we need to print.  */
  const kiv_byte *valaddr = val->contents_for_printing ().data ();

  /* A scalar object that does not have all bits available can't be
     printed, because all bits contribute to its representation.  */
  if (val->bits_any_optimized_out (0, TARGET_CHAR_BIT * type->length ()))
    val_print_optimized_out (val, stream);
  else if (!val->bytes_available (0, type->length ()))
    val_print_unavailable (stream);
  else
    print_scalar_formatted (valaddr, type, options, size, stream);
}

static void
generic_val_print_ptr (struct value *val, struct ui_file *stream,
		       const struct value_print_options *options)
{
  if (options->format && options->format != 's')
    {
      value_print_scalar_formatted (val, options, 0, stream);
      return;
    }

  struct type *type = check_typedef (val->type ());
  struct type *elttype = check_typedef (type->target_type ());
  const kiv_byte *valaddr = val->contents_for_printing ().data ();
  CORE_ADDR addr = unpack_pointer (type, valaddr);
  struct kivarch *arch = type->arch ();

  if (elttype->code () == TYPE_CODE_FUNC)
    print_function_pointer_address (options, arch, addr, stream);
  else if (options->symbols)
    print_address_demangle (options, arch, addr, stream, 1);
  else if (options->address)
    fputs_styled (paddress (arch, addr), address_style.style (), stream);
}

static void
generic_val_print_ref (struct type *type, int embedded_offset,
		       struct ui_file *stream, int recurse,
		       struct value *original_value,
		       const struct value_print_options *options)
{
  struct type *elttype = check_typedef (type->target_type ());
  struct value *deref_val = NULL;
  const bool value_is_synthetic
    = original_value->bits_synthetic_pointer (TARGET_CHAR_BIT
					      * embedded_offset,
					      TARGET_CHAR_BIT
					      * type->length ());
  const int must_coerce_ref = ((options->address && value_is_synthetic)
			       || options->deref_refs);
  const int type_is_defined = elttype->code () != TYPE_CODE_UNDEF;
  struct kivarch *arch = type->arch ();

  if (must_coerce_ref && type_is_defined)
    {
      deref_val = coerce_ref_if_computed (original_value);

      if (deref_val != NULL)
	{
	  /* More complicated computed references are not supported.  */
	  kiv_assert (embedded_offset == 0);
	}
      else
	deref_val = value_at (type->target_type (),
			      unpack_pointer (type,
					      original_value
					      ->contents_for_printing ().data ()
					      + embedded_offset));
    }
  /* Else, original_value isn't a synthetic reference or we don't have to
     print the reference's contents.  */

  if (options->address)
    {
      const kiv_byte *address_buffer
	= original_value->contents_for_printing ().data () + embedded_offset;
      CORE_ADDR addr = extract_typed_address (address_buffer, type);

      kiv_puts ("@", stream);
      fputs_styled (paddress (arch, addr), address_style.style (), stream);
      if (options->deref_refs)
	kiv_puts (": ", stream);
    }

  if (options->deref_refs)
    {
      if (type_is_defined)
	common_val_print (deref_val, stream, recurse, options, nullptr);
      else
	kiv_puts ("???", stream);
    }
}

void
generic_value_print (struct value *val, struct ui_file *stream, int recurse,
		     const struct value_print_options *options,
		     const struct generic_val_print_decorations *decorations)
{
  struct type *type = val->type ();

  type = check_typedef (type);

  if (is_fixed_point_type (type))
    type = type->fixed_point_type_base_type ();

  /* Widen a subrange to its target type, then use that type's
     printer.  */
  while (type->code () == TYPE_CODE_RANGE)
    {
      type = check_typedef (type->target_type ());
      val = value_cast (type, val);
    }

  switch (type->code ())
    {
    case TYPE_CODE_ARRAY:
      {
	struct type *unresolved_elttype = type->target_type ();
	struct type *elttype = check_typedef (unresolved_elttype);

	if (type->length () > 0 && unresolved_elttype->length () > 0)
	  {
	    LONGEST low_bound, high_bound;

	    if (!get_array_bounds (type, &low_bound, &high_bound))
	      error ("Could not determine the array high bound");

	    kiv_puts (decorations->array_open, stream);
	    value_print_array_elements (val, stream, recurse, options, 0);
	    kiv_puts (decorations->array_close, stream);
	  }
	else
	  {
	    /* Array of unspecified length: treat like pointer to first
	       elt.  */
	    struct kivarch *arch = type->arch ();
	    CORE_ADDR addr = val->address ();
	    if (elttype->code () == TYPE_CODE_FUNC)
	      print_function_pointer_address (options, arch, addr, stream);
	    else if (options->symbols)
	      print_address_demangle (options, arch, addr, stream, 1);
	    else if (options->address)
	      fputs_styled (paddress (arch, addr), address_style.style (),
			    stream);
	  }
      }
      break;

    case TYPE_CODE_MEMBERPTR:
      /* Pointers to members need the C++ support.  */
      value_print_scalar_formatted (val, options, 0, stream);
      break;

    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
      generic_val_print_ref (type, 0, stream, recurse, val, options);
      break;

    case TYPE_CODE_ENUM:
      if (options->format)
	value_print_scalar_formatted (val, options, 0, stream);
      else
	{
	  const kiv_byte *valaddr = val->contents_for_printing ().data ();
	  generic_val_print_enum_1 (type, unpack_long (type, valaddr),
				    stream);
	}
      break;

    case TYPE_CODE_FLAGS:
      if (options->format)
	value_print_scalar_formatted (val, options, 0, stream);
      else
	print_flags_value (type, val, stream);
      break;

    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      if (options->format)
	value_print_scalar_formatted (val, options, 0, stream);
      else
	{
	  /* A function shows its type in braces, then its address.  */
	  kiv_puts ("{", stream);
	  type_print (type, "", stream, -1);
	  kiv_puts ("} ", stream);
	  /* Try to print what function it points to, and its address.  */
	  print_address_demangle (options, type->arch (), val->address (),
				  stream, 1);
	}
      break;

    case TYPE_CODE_BOOL:
      if (options->format || options->default_format)
	{
	  struct value_print_options opts = *options;
	  opts.format = (options->format ? options->format
			 : options->default_format);
	  value_print_scalar_formatted (val, &opts, 0, stream);
	}
      else
	{
	  const kiv_byte *valaddr = val->contents_for_printing ().data ();
	  LONGEST v = unpack_long (type, valaddr);
	  if (v == 0)
	    kiv_puts (decorations->false_text, stream);
	  else if (v == 1)
	    kiv_puts (decorations->true_text, stream);
	  else
	    print_longest (stream, 'd', 0, v);
	}
      break;

    case TYPE_CODE_INT:
      {
	struct value_print_options opts = *options;

	opts.format = (options->format ? options->format
		       : options->default_format);
	value_print_scalar_formatted (val, &opts, 0, stream);
      }
      break;

    case TYPE_CODE_CHAR:
      if (options->format || options->default_format)
	{
	  struct value_print_options opts = *options;

	  opts.format = (options->format ? options->format
			 : options->default_format);
	  value_print_scalar_formatted (val, &opts, 0, stream);
	}
      else
	{
	  const kiv_byte *valaddr = val->contents_for_printing ().data ();
	  LONGEST v = unpack_long (type, valaddr);
	  if (type->is_unsigned ())
	    kiv_printf (stream, "%u", (unsigned int) v);
	  else
	    kiv_printf (stream, "%d", (int) v);
	  kiv_puts (" ", stream);
	  current_value_print_language->printchar (v, type, stream);
	}
      break;

    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
      if (options->format)
	value_print_scalar_formatted (val, options, 0, stream);
      else
	print_floating (val->contents_for_printing ().data (), type, stream);
      break;

    case TYPE_CODE_FIXED_POINT:
      if (options->format)
	value_print_scalar_formatted (val, options, 0, stream);
      else
	{
	  const kiv_byte *valaddr = val->contents_for_printing ().data ();
	  kiv_mpf f;

	  f.read_fixed_point (kiv::array_view<const kiv_byte>
				(valaddr, type->length ()),
			      type_byte_order (type), type->is_unsigned (),
			      type->fixed_point_scaling_factor ());

	  const char *fmt = type->length () < 4 ? "%.11Fg" : "%.17Fg";
	  std::string str = f.str (fmt);
	  kiv_puts (str.c_str (), stream);
	}
      break;

    case TYPE_CODE_VOID:
      kiv_puts (decorations->void_text, stream);
      break;

    case TYPE_CODE_ERROR:
      kiv_printf (stream, "%s", (type->name () != nullptr ? type->name ()
				 : "<error type>"));
      break;

    case TYPE_CODE_UNDEF:
      /* This happens (without TYPE_STUB set) on systems which don't use
	 dbx xrefs (NO_DBX_XREFS in gcc) if a file has a "struct foo *bar"
	 and no complete type for struct foo in that file.  */
      print_metadata (stream, "<incomplete type>");
      break;

    case TYPE_CODE_COMPLEX:
      kiv_puts (decorations->complex_open, stream);
      value_print_scalar_formatted (value_real_part (val), options, 0,
				    stream);
      kiv_puts (decorations->complex_between, stream);
      value_print_scalar_formatted (value_imaginary_part (val), options, 0,
				    stream);
      kiv_puts (decorations->complex_close, stream);
      break;

    case TYPE_CODE_PTR:
      generic_val_print_ptr (val, stream, options);
      break;

    case TYPE_CODE_METHODPTR:
      value_print_scalar_formatted (val, options, 0, stream);
      break;

    case TYPE_CODE_UNION:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_SET:
    case TYPE_CODE_STRING:
    default:
      error ("Unhandled type code %d in symbol table.",
	     type->code ());
    }
}

/* Settings.  */

static void
show_print_max (struct ui_file *file, int from_tty,
		struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      (user_print_options.max_characters != 0
	       ? "Limit on array elements to print is %s.\n"
	       : "Limit on string chars or array elements to print is %s.\n"),
	      value);
}

static void
show_print_max_chars (struct ui_file *file, int from_tty,
		      struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Limit on string characters to print is %s.\n", value);
}

static void
show_repeat_count_threshold (struct ui_file *file, int from_tty,
			     struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Threshold for repeated print elements is %s.\n", value);
}

#define SIMPLE_SHOW(NAME, TEXT)						\
  static void								\
  NAME (struct ui_file *file, int from_tty, struct cmd_list_element *c, \
	const char *value)						\
  {									\
    kiv_printf (file, TEXT, value);					\
  }

SIMPLE_SHOW (show_addressprint, "Printing of addresses is %s.\n")
SIMPLE_SHOW (show_prettyformat_arrays, "Pretty formatting of arrays is %s.\n")
SIMPLE_SHOW (show_print_array_indexes, "Printing of array indexes is %s.\n")
SIMPLE_SHOW (show_nibbles, "Printing binary values in groups is %s.\n")
SIMPLE_SHOW (show_print_max_depth, "Maximum print depth is %s.\n")
SIMPLE_SHOW (show_memory_tag_violations,
	     "Printing of memory tag violations is %s.\n")
SIMPLE_SHOW (show_stop_print_at_null,
	     "Printing of char arrays to stop at first null char is %s.\n")
SIMPLE_SHOW (show_objectprint,
	     "Printing of object's derived type based on vtable info is %s.\n")
SIMPLE_SHOW (show_prettyformat_structs,
	     "Pretty formatting of structures is %s.\n")
SIMPLE_SHOW (show_static_field_print,
	     "Printing of C++ static members is %s.\n")
SIMPLE_SHOW (show_symbol_print,
	     "Printing of symbols when printing pointers is %s.\n")
SIMPLE_SHOW (show_unionprint,
	     "Printing of unions interior to structures is %s.\n")
SIMPLE_SHOW (show_vtblprint,
	     "Printing of C++ virtual function tables is %s.\n")

using boolean_option_def
  = kiv::option::boolean_option_def<value_print_options>;
using uinteger_option_def
  = kiv::option::uinteger_option_def<value_print_options>;
using pinteger_option_def
  = kiv::option::pinteger_option_def<value_print_options>;

static const literal_def print_characters_literals[] = {
  { "elements", 0, false, 0 },
  { "unlimited", UINT_MAX, true, 0 },
  { nullptr, 0, false, 0 }
};

static const kiv::option::option_def value_print_option_defs[] = {

  boolean_option_def {
    "address",
    [] (value_print_options *opt) { return &opt->address; },
    show_addressprint,
    "Set printing of addresses.",
    "Show printing of addresses.",
    NULL,
  },

  boolean_option_def {
    "array",
    [] (value_print_options *opt) { return &opt->pretty_arrays; },
    show_prettyformat_arrays,
    "Set pretty formatting of arrays.",
    "Show pretty formatting of arrays.",
    NULL,
  },

  boolean_option_def {
    "array-indexes",
    [] (value_print_options *opt) { return &opt->array_indexes; },
    show_print_array_indexes,
    "Set printing of array indexes.",
    "Show printing of array indexes.",
    NULL,
  },

  boolean_option_def {
    "nibbles",
    [] (value_print_options *opt) { return &opt->nibbles; },
    show_nibbles,
    "Set whether to print binary values in groups of four bits.",
    "Show whether to print binary values in groups of four bits.",
    NULL,
  },

  uinteger_option_def {
    "characters",
    [] (value_print_options *opt) { return &opt->max_characters; },
    print_characters_literals,
    show_print_max_chars,
    "Set limit on string chars to print.",
    "Show limit on string chars to print.",
    "\"elements\" causes the array element limit to be used.\n"
    "\"unlimited\" causes there to be no limit.",
  },

  uinteger_option_def {
    "elements",
    [] (value_print_options *opt) { return &opt->max_elements; },
    uinteger_unlimited_literals,
    show_print_max,
    "Set limit on array elements to print.",
    "Show limit on array elements to print.",
    "\"unlimited\" causes there to be no limit.\n"
    "This setting also applies to string chars when \"print characters\"\n"
    "is set to \"elements\".",
  },

  pinteger_option_def {
    "max-depth",
    [] (value_print_options *opt) { return &opt->max_depth; },
    pinteger_unlimited_literals,
    show_print_max_depth,
    "Set maximum print depth for nested structures, unions and arrays.",
    "Show maximum print depth for nested structures, unions, and arrays.",
    "When structures, unions, or arrays are nested beyond this depth then they\n"
    "will be replaced with either '{...}' or '(...)' depending on the language.\n"
    "Use \"unlimited\" to print the complete structure.",
  },

  boolean_option_def {
    "memory-tag-violations",
    [] (value_print_options *opt) { return &opt->memory_tag_violations; },
    show_memory_tag_violations,
    "Set printing of memory tag violations for pointers.",
    "Show printing of memory tag violations for pointers.",
    "Issue a warning when the printed value is a pointer\n"
    "whose logical tag doesn't match the allocation tag of the memory\n"
    "location it points to.",
  },

  boolean_option_def {
    "null-stop",
    [] (value_print_options *opt) { return &opt->null_stop; },
    show_stop_print_at_null,
    "Set printing of char arrays to stop at first null char.",
    "Show printing of char arrays to stop at first null char.",
    NULL,
  },

  boolean_option_def {
    "object",
    [] (value_print_options *opt) { return &opt->actual_objects; },
    show_objectprint,
    "Set printing of an object's derived type based on vtable info.",
    "Show printing of an object's derived type based on vtable info.",
    NULL,
  },

  boolean_option_def {
    "pretty",
    [] (value_print_options *opt) { return &opt->pretty_structs; },
    show_prettyformat_structs,
    "Set pretty formatting of structures.",
    "Show pretty formatting of structures.",
    NULL,
  },

  boolean_option_def {
    "raw-values",
    [] (value_print_options *opt) { return &opt->raw; },
    NULL, /* show_cmd_cb */
    "Set whether to print values in raw form.",
    "Show whether to print values in raw form.",
    "If set, values are printed in raw form, bypassing any\n"
    "pretty-printers for that value.",
  },

  uinteger_option_def {
    "repeats",
    [] (value_print_options *opt) { return &opt->repeat_threshold; },
    uinteger_unlimited_literals,
    show_repeat_count_threshold,
    "Set threshold for repeated print elements.",
    "Show threshold for repeated print elements.",
    "\"unlimited\" causes all elements to be individually printed.",
  },

  boolean_option_def {
    "static-members",
    [] (value_print_options *opt) { return &opt->static_members; },
    show_static_field_print,
    "Set printing of C++ static members.",
    "Show printing of C++ static members.",
    NULL,
  },

  boolean_option_def {
    "symbol",
    [] (value_print_options *opt) { return &opt->symbols; },
    show_symbol_print,
    "Set printing of symbol names when printing pointers.",
    "Show printing of symbol names when printing pointers.",
    NULL,
  },

  boolean_option_def {
    "union",
    [] (value_print_options *opt) { return &opt->unions; },
    show_unionprint,
    "Set printing of unions interior to structures.",
    "Show printing of unions interior to structures.",
    NULL,
  },

  boolean_option_def {
    "vtbl",
    [] (value_print_options *opt) { return &opt->vtbl; },
    show_vtblprint,
    "Set printing of C++ virtual function tables.",
    "Show printing of C++ virtual function tables.",
    NULL,
  },
};

kiv::option::option_def_group
make_value_print_options_def_group (value_print_options *opts)
{
  return {{value_print_option_defs}, opts};
}

/* Radix settings.  */

static void
set_input_radix_1 (int from_tty, unsigned radix)
{
  if (radix < 2)
    {
      input_radix_setting = input_radix;
      error ("Nonsense input radix ``decimal %u''; input radix unchanged.",
	     radix);
    }
  input_radix_setting = input_radix = radix;
  if (from_tty)
    kiv_printf ("Input radix now set to "
		"decimal %u, hex %x, octal %o.\n",
		radix, radix, radix);
}

static void
set_input_radix (const char *args, int from_tty, struct cmd_list_element *c)
{
  set_input_radix_1 (from_tty, input_radix_setting);
}

static void
set_output_radix_1 (int from_tty, unsigned radix)
{
  switch (radix)
    {
    case 16:
      user_print_options.default_format = 'x';
      break;
    case 10:
      user_print_options.default_format = 0;
      break;
    case 8:
      user_print_options.default_format = 'o';
      break;
    default:
      output_radix_setting = output_radix;
      error ("Unsupported output radix ``decimal %u''; "
	     "output radix unchanged.",
	     radix);
    }
  output_radix_setting = output_radix = radix;
  if (from_tty)
    kiv_printf ("Output radix now set to "
		"decimal %u, hex %x, octal %o.\n",
		radix, radix, radix);
}

static void
set_output_radix (const char *args, int from_tty, struct cmd_list_element *c)
{
  set_output_radix_1 (from_tty, output_radix_setting);
}

static void
show_input_radix (struct ui_file *file, int from_tty,
		  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "Default input radix for entering numbers is %s.\n",
	      value);
}

static void
show_output_radix (struct ui_file *file, int from_tty,
		   struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "Default output radix for printing of values is %s.\n",
	      value);
}


static void
set_radix (const char *arg, int from_tty)
{
  unsigned radix;

  radix = (arg == NULL) ? 10 : parse_and_eval_long (arg);
  set_output_radix_1 (0, radix);
  set_input_radix_1 (0, radix);
  if (from_tty)
    kiv_printf ("Input and output radices now set to "
		"decimal %u, hex %x, octal %o.\n",
		radix, radix, radix);
}

static void
show_radix (const char *arg, int from_tty)
{
  if (from_tty)
    {
      if (input_radix == output_radix)
	kiv_printf ("Input and output radices set to "
		    "decimal %u, hex %x, octal %o.\n",
		    input_radix, input_radix, input_radix);
      else
	{
	  kiv_printf ("Input radix set to decimal "
		      "%u, hex %x, octal %o.\n",
		      input_radix, input_radix, input_radix);
	  kiv_printf ("Output radix set to decimal "
		      "%u, hex %x, octal %o.\n",
		      output_radix, output_radix, output_radix);
	}
    }
}


void _initialize_valprint ();
void
_initialize_valprint ()
{
  set_show_commands setshow_print_cmds
    = add_setshow_prefix_cmd ("print", no_class,
			      "Generic command for setting how things print.",
			      "Generic command for showing print settings.",
			      &setprintlist, &showprintlist,
			      &setlist, &showlist);
  add_alias_cmd ("p", setshow_print_cmds.set, no_class, 1, &setlist);
  /* Prefer set print to set prompt.  */
  add_alias_cmd ("pr", setshow_print_cmds.set, no_class, 1, &setlist);
  add_alias_cmd ("p", setshow_print_cmds.show, no_class, 1, &showlist);
  add_alias_cmd ("pr", setshow_print_cmds.show, no_class, 1, &showlist);

  set_show_commands setshow_print_raw_cmds
    = add_setshow_prefix_cmd
	("raw", no_class,
	 "Generic command for setting what things to print in \"raw\" mode.",
	 "Generic command for showing \"print raw\" settings.",
	 &setprintrawlist, &showprintrawlist,
	 &setprintlist, &showprintlist);
  deprecate_cmd (setshow_print_raw_cmds.set, nullptr);
  deprecate_cmd (setshow_print_raw_cmds.show, nullptr);

  kiv::option::add_setshow_cmds_for_options
    (class_support, &user_print_options, value_print_option_defs,
     &setprintlist, &showprintlist);

  add_setshow_zuinteger_cmd ("input-radix", class_support,
			     &input_radix_setting,
			     "Set default input radix for entering numbers.",
			     "Show default input radix for entering numbers.",
			     nullptr, set_input_radix, show_input_radix,
			     &setlist, &showlist);

  add_setshow_zuinteger_cmd ("output-radix", class_support,
			     &output_radix_setting,
			     "Set default output radix for printing of values.",
			     "Show default output radix for printing of values.",
			     nullptr, set_output_radix, show_output_radix,
			     &setlist, &showlist);

  add_cmd ("radix", class_support, set_radix,
	   "Set default input and output number radices.\n"
	   "Use 'set input-radix' or 'set output-radix' to independently set"
	   " each.\nWithout an argument, sets both radices back to the default"
	   " value of 10.",
	   &setlist);
  add_cmd ("radix", class_support, show_radix,
	   "Show the default input and output number radices.\n"
	   "Use 'show input-radix' or 'show output-radix' to independently"
	   " show each.",
	   &showlist);
}
