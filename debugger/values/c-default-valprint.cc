/* The C value printer that serves as the default language's until the
   language registry installs its own: character arrays and pointers as
   strings, structures and unions, and the generic printer with C's
   decorations for everything else.  */

#include "debugger/values/valprint.h"

#include "debugger/cli/cli-style.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"

#include <cstring>

static const struct generic_val_print_decorations c_decorations =
{
  "",
  " + ",
  "i",
  "true",
  "false",
  "void",
  "{",
  "}"
};

/* Whether TYPE's values print as characters in C.  */

static bool
c_textual_element_type (struct type *type, char format)
{
  if (format != 0 && format != 's')
    return false;

  struct type *true_type = check_typedef (type);

  if (true_type->code () == TYPE_CODE_CHAR)
    return true;

  /* The names char16_t, char32_t and wchar_t are text even through
     typedefs.  */
  for (struct type *iter = type; ; iter = iter->target_type ())
    {
      const char *name = iter->name ();
      if (name != nullptr
	  && (!strcmp (name, "wchar_t") || !strcmp (name, "char16_t")
	      || !strcmp (name, "char32_t")))
	return true;
      if (iter->code () != TYPE_CODE_TYPEDEF)
	break;
    }

  if (format != 's')
    {
      /* A one-byte integer that is not marked as a number is a C
	 character.  */
      if (true_type->code () == TYPE_CODE_INT
	  && true_type->length () == 1
	  && !TYPE_NOTTEXT (true_type))
	return true;
    }
  else if (true_type->code () == TYPE_CODE_INT
	   && (true_type->length () == 1 || true_type->length () == 2
	       || true_type->length () == 4)
	   && !TYPE_NOTTEXT (true_type))
    return true;

  return false;
}

static void
c_printchar (int c, struct type *type, struct ui_file *stream)
{
  kiv_putc ('\'', stream);
  generic_emit_char (c, type, stream, '\'', nullptr);
  kiv_putc ('\'', stream);
}

static void
c_printstr (struct ui_file *stream, struct type *type,
	    const kiv_byte *string, unsigned int length,
	    const char *user_encoding, int force_ellipses,
	    const struct value_print_options *options)
{
  generic_printstr (stream, type, string, length, user_encoding,
		    force_ellipses, '"', 1, options);
}

static void
c_print_array_index (struct type *index_type, LONGEST index,
		     struct ui_file *stream,
		     const struct value_print_options *options)
{
  kiv_printf (stream, "[%s] = ", plongest (index));
}

static bool
c_is_string_type_p (struct type *type)
{
  type = check_typedef (type);
  while (type->code () == TYPE_CODE_REF)
    {
      type = type->target_type ();
      type = check_typedef (type);
    }

  switch (type->code ())
    {
    case TYPE_CODE_ARRAY:
      {
	/* See if target type looks like a string.  */
	struct type *element_type = type->target_type ();
	return (type->length () > 0
		&& element_type->length () > 0
		&& c_textual_element_type (element_type, 0));
      }
    case TYPE_CODE_STRING:
      return true;
    case TYPE_CODE_PTR:
      {
	struct type *element_type = type->target_type ();
	return c_textual_element_type (element_type, 0);
      }
    default:
      break;
    }

  return false;
}

static void
c_value_print_array (struct value *val, struct ui_file *stream, int recurse,
		     const struct value_print_options *options)
{
  struct type *type = check_typedef (val->type ());
  CORE_ADDR address = val->address ();
  const kiv_byte *valaddr = val->contents_for_printing ().data ();
  struct type *unresolved_elttype = type->target_type ();
  struct type *elttype = check_typedef (unresolved_elttype);

  if (type->length () > 0 && unresolved_elttype->length () > 0)
    {
      LONGEST low_bound, high_bound;
      unsigned int eltlen, len;
      enum mirt_endian byte_order = type_byte_order (type);

      if (!get_array_bounds (type, &low_bound, &high_bound))
	error ("Could not determine the array high bound");

      eltlen = elttype->length ();
      if (high_bound < low_bound)
	len = 0;
      else
	{
	  ULONGEST count = (ULONGEST) high_bound - (ULONGEST) low_bound + 1;
	  len = (count == 0 || count > UINT_MAX) ? UINT_MAX : count;
	}
      /* Never read past the contents, whatever the bounds claim.  */
      if (eltlen != 0 && len > type->length () / eltlen)
	len = type->length () / eltlen;

      /* Print arrays of textual chars with a string syntax, as
	 long as the entire array is valid.  */
      if (c_textual_element_type (unresolved_elttype, options->format)
	  && val->bytes_available (0, type->length ())
	  && !val->bits_any_optimized_out (0,
					   TARGET_CHAR_BIT * type->length ()))
	{
	  int force_ellipses = 0;

	  /* If requested, look for the first null char and only
	     print elements up to it.  */
	  if (options->null_stop)
	    {
	      unsigned int print_max_chars
		= effective_max_characters (options);
	      unsigned int temp_len;

	      for (temp_len = 0;
		   (temp_len < len
		    && temp_len < print_max_chars
		    && extract_unsigned_integer (valaddr + temp_len * eltlen,
						 eltlen, byte_order) != 0);
		   ++temp_len)
		;

	      /* Force printstr to print ellipses if
		 we've printed the maximum characters and
		 the next character is not \000.  */
	      if (temp_len == print_max_chars && temp_len < len)
		{
		  ULONGEST ival
		    = extract_unsigned_integer (valaddr + temp_len * eltlen,
						eltlen, byte_order);
		  if (ival != 0)
		    force_ellipses = 1;
		}

	      len = temp_len;
	    }

	  c_printstr (stream, unresolved_elttype, valaddr, len, NULL,
		      force_ellipses, options);
	}
      else
	{
	  unsigned int i = 0;
	  kiv_puts ("{", stream);
	  /* If this is a virtual function table, print the 0th
	     entry specially, and the rest of the members
	     normally.  */
	  value_print_array_elements (val, stream, recurse, options, i);
	  kiv_puts ("}", stream);
	}
    }
  else
    {
      /* Array of unspecified length: treat like pointer to first elt.  */
      (void) address;
      generic_value_print (val, stream, recurse, options, &c_decorations);
    }
}

static void
c_value_print_ptr (struct value *val, struct ui_file *stream, int recurse,
		   const struct value_print_options *options)
{
  if (options->format && options->format != 's')
    {
      value_print_scalar_formatted (val, options, 0, stream);
      return;
    }

  struct type *type = check_typedef (val->type ());
  const kiv_byte *valaddr = val->contents_for_printing ().data ();

  struct type *unresolved_elttype = type->target_type ();
  struct type *elttype = check_typedef (unresolved_elttype);
  CORE_ADDR addr = unpack_pointer (type, valaddr);

  generic_value_print (val, stream, recurse, options, &c_decorations);

  /* For a pointer to a textual type, also print the string
     pointed to, unless pointer is null.  */
  if (c_textual_element_type (unresolved_elttype, options->format)
      && addr != 0)
    {
      if (options->address)
	kiv_puts (" ", stream);
      val_print_string (unresolved_elttype, NULL, addr, -1, stream, options);
    }
  (void) elttype;
}

static void
c_value_print_struct (struct value *val, struct ui_file *stream, int recurse,
		      const struct value_print_options *options)
{
  struct type *type = check_typedef (val->type ());

  if (type->code () == TYPE_CODE_UNION && recurse && !options->unions)
    {
      kiv_puts ("{...}", stream);
      return;
    }

  kiv_puts ("{", stream);
  int nbases = HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0;
  int fields_seen = 0;

  for (int i = 0; i < (int) type->num_fields (); i++)
    {
      maybe_quit ();

      if (i >= nbases && type->field (i).is_static ()
	  && !options->static_members)
	continue;

      if (fields_seen)
	kiv_puts (",", stream);
      if (options->pretty_mode == Val_prettyformat)
	{
	  kiv_puts ("\n", stream);
	  print_spaces (2 + 2 * recurse, stream);
	}
      else if (fields_seen)
	{
	  kiv_puts (" ", stream);
	  stream->wrap_here (2 + 2 * recurse);
	}
      fields_seen = 1;

      if (i < nbases)
	{
	  const char *basename = type->field (i).type ()->name ();
	  kiv_printf (stream, "<%s> = ", basename ? basename : "");
	}
      else
	{
	  if (type->field (i).is_static ())
	    kiv_puts ("static ", stream);
	  fputs_styled (type->field (i).name (),
			variable_name_style.style (), stream);
	  kiv_puts (" = ", stream);
	}

      if (i >= nbases && type->field (i).is_static ())
	{
	  struct value *v = value_static_field (type, i);
	  common_val_print (v, stream, recurse + 1, options, nullptr);
	}
      else if (i >= nbases && type->field (i).bitsize () != 0
	       && val->bits_any_optimized_out
		    (type->field (i).loc_bitpos (), type->field (i).bitsize ()))
	val_print_optimized_out (val, stream);
      else
	{
	  struct value *v = value_field (val, i);
	  common_val_print (v, stream, recurse + 1, options, nullptr);
	}
    }

  if (options->pretty_mode == Val_prettyformat && fields_seen)
    {
      kiv_puts ("\n", stream);
      print_spaces (2 * recurse, stream);
    }
  else if (!fields_seen && nbases == 0)
    {
      /* An empty structure prints its braces only.  */
    }
  kiv_puts ("}", stream);
}

static void
c_value_print_int (struct value *val, struct ui_file *stream,
		   const struct value_print_options *options)
{
  if (options->format || options->default_format)
    {
      struct value_print_options opts = *options;

      opts.format = (options->format ? options->format
		     : options->default_format);
      value_print_scalar_formatted (val, &opts, 0, stream);
    }
  else
    {
      value_print_scalar_formatted (val, options, 0, stream);
      /* C and C++ has no single byte int type, char is used
	 instead.  Since we don't know whether the value is really
	 intended to be used as an integer or a character, print
	 the character equivalent as well.  */
      struct type *type = val->type ();
      const kiv_byte *valaddr = val->contents_for_printing ().data ();
      if (c_textual_element_type (type, options->format))
	{
	  kiv_puts (" ", stream);
	  c_printchar (unpack_long (type, valaddr), type, stream);
	}
    }
}

static void
c_value_print_inner (struct value *val, struct ui_file *stream, int recurse,
		     const struct value_print_options *options)
{
  struct type *type = val->type ();

  type = check_typedef (type);
  switch (type->code ())
    {
    case TYPE_CODE_ARRAY:
      c_value_print_array (val, stream, recurse, options);
      break;

    case TYPE_CODE_PTR:
      c_value_print_ptr (val, stream, recurse, options);
      break;

    case TYPE_CODE_UNION:
    case TYPE_CODE_STRUCT:
      c_value_print_struct (val, stream, recurse, options);
      break;

    case TYPE_CODE_CHAR:
    case TYPE_CODE_INT:
      c_value_print_int (val, stream, options);
      break;

    case TYPE_CODE_METHOD:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
    case TYPE_CODE_VOID:
    case TYPE_CODE_ERROR:
    case TYPE_CODE_UNDEF:
    case TYPE_CODE_COMPLEX:
    default:
      generic_value_print (val, stream, recurse, options, &c_decorations);
      break;
    }
}

static void
c_value_print (struct value *val, struct ui_file *stream,
	       const struct value_print_options *options)
{
  struct value_print_options opts = *options;

  opts.deref_refs = true;

  /* If it is a pointer, indicate what it points to; but not for char
     pointers, which print the string they point to.  */
  struct type *type = check_typedef (val->type ());

  if (type->is_pointer_or_reference ())
    {
      struct type *original_type = val->type ();

      /* Hack:  remove (char *) for char strings.  Their
	 type is indicated by the quoted string anyway.  */
      if (original_type->code () == TYPE_CODE_PTR
	  && original_type->name () == NULL
	  && original_type->target_type ()->name () != NULL
	  && strcmp (original_type->target_type ()->name (), "char") == 0)
	/* Print nothing.  */
	;
      else if (type->code () == TYPE_CODE_PTR && options->format == 0)
	{
	  kiv_puts ("(", stream);
	  type_print (val->type (), "", stream, -1);
	  kiv_puts (") ", stream);
	}
    }

  common_val_print (val, stream, 0, &opts, nullptr);
}

const struct value_print_language c_value_print_language =
{
  c_value_print,
  c_value_print_inner,
  c_printchar,
  c_printstr,
  c_print_array_index,
  c_is_string_type_p,
  "{...}",
  " ",
};

const struct value_print_language *current_value_print_language
  = &c_value_print_language;
