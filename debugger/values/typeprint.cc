/* Type printing common to all languages: options and settings, entry
   points, scalars as constants of a type, the offset column and the type
   stack.  */

#include "debugger/values/typeprint.h"

#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "debugger/values/kiv-mpz.h"
#include "kivsupport/common-exceptions.h"

const struct type_print_options type_print_raw_options =
{
  1,				/* raw_form */
  1,				/* show_methods */
  1,				/* show_typedefs */
  0,				/* show_offsets */
  0,				/* offsets_in_hex */
  0,				/* nested_type_limit */
  nullptr,			/* local_typedef_table */
  nullptr,			/* global_table */
  nullptr			/* type_printers */
};

struct type_print_options default_type_print_options =
{
  0,				/* raw_form */
  1,				/* show_methods */
  1,				/* show_typedefs */
  0,				/* show_offsets */
  0,				/* offsets_in_hex */
  0,				/* nested_type_limit */
  nullptr,			/* local_typedef_table */
  nullptr,			/* global_table */
  nullptr			/* type_printers */
};

const struct type_print_language *current_type_print_language
  = &c_type_print_language;

void
type_print (struct type *type, const char *varstring, struct ui_file *stream,
	    int show)
{
  current_type_print_language->print_type (type, varstring, stream, show, 0,
					   &default_type_print_options);
}

void
typedef_print (struct type *type, struct symbol *newobj,
	       struct ui_file *stream)
{
  current_type_print_language->print_typedef (type, newobj, stream);
}

std::string
type_to_string (struct type *type)
{
  try
    {
      string_file stb;

      type_print (type, "", &stb, -1);
      return stb.string ();
    }
  catch (const kiv_exception &except)
    {
    }

  return {};
}

void
type_print_unknown_return_type (struct ui_file *stream)
{
  fprintf_styled (stream, metadata_style.style (), "<unknown return type>");
}

void
error_unknown_type (const char *sym_print_name)
{
  error ("'%s' has unknown type; cast it to its declared type",
	 sym_print_name);
}

void
print_type_fixed_point (struct type *type, struct ui_file *stream)
{
  std::string small_img = type->fixed_point_scaling_factor ().str ();

  kiv_printf (stream, "%s-byte fixed point (small = %s)",
	      pulongest (type->length ()), small_img.c_str ());
}

extern void print_longest (struct ui_file *stream, int format,
			   int use_c_format, LONGEST val_long);

void
print_type_scalar (struct type *type, LONGEST val, struct ui_file *stream)
{
  unsigned int i;
  unsigned len;

  type = check_typedef (type);

  switch (type->code ())
    {

    case TYPE_CODE_ENUM:
      len = type->num_fields ();
      for (i = 0; i < len; i++)
	{
	  if (type->field (i).loc_enumval () == val)
	    break;
	}
      if (i < len)
	kiv_puts (type->field (i).name (), stream);
      else
	print_longest (stream, 'd', 0, val);
      break;

    case TYPE_CODE_INT:
      print_longest (stream, type->is_unsigned () ? 'u' : 'd', 0, val);
      break;

    case TYPE_CODE_CHAR:
      current_type_print_language->printchar ((unsigned char) val, type,
					      stream);
      break;

    case TYPE_CODE_BOOL:
      kiv_printf (stream, val ? "TRUE" : "FALSE");
      break;

    case TYPE_CODE_FIXED_POINT:
      print_type_fixed_point (type, stream);
      break;

    case TYPE_CODE_UNDEF:
    case TYPE_CODE_PTR:
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_FLT:
    case TYPE_CODE_VOID:
    case TYPE_CODE_SET:
    case TYPE_CODE_STRING:
    case TYPE_CODE_ERROR:
    case TYPE_CODE_METHOD:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
    case TYPE_CODE_NAMESPACE:
      error ("internal error: unhandled type in print_type_scalar");
      break;

    default:
      error ("Invalid type code in symbol table.");
    }
}

/* The offset column.  */

const int print_offset_data::indentation = 27;

print_offset_data::print_offset_data (const struct type_print_options *flags)
{
  if (flags != nullptr)
    offsets_in_hex = flags->offsets_in_hex;
}

void
print_offset_data::maybe_print_hole (struct ui_file *stream,
				     unsigned int bitpos,
				     const char *for_what)
{
  /* We check for END_BIT > 0 because there is a specific scenario when
     END_BIT == 0 and BITPOS > 0: when we are dealing with a struct/class
     with a virtual method.  */
  if (this->end_bit > 0 && this->end_bit < bitpos)
    {
      /* If END_BIT is smaller than the current type's BITPOS, it means
	 there's a hole in the struct, so we report it here.  */
      unsigned int hole = bitpos - this->end_bit;
      unsigned int hole_byte = hole / TARGET_CHAR_BIT;
      unsigned int hole_bit = hole % TARGET_CHAR_BIT;

      if (hole_bit > 0)
	{
	  fprintf_styled (stream, highlight_style.style (),
			  "/* XXX %2u-bit %-7s    */", hole_bit, for_what);
	  kiv_puts ("\n", stream);
	}

      if (hole_byte > 0)
	{
	  fprintf_styled (stream, highlight_style.style (),
			  "/* XXX %2u-byte %-7s   */", hole_byte, for_what);
	  kiv_puts ("\n", stream);
	}
    }
}

void
print_offset_data::update (struct type *type, unsigned int field_idx,
			   struct ui_file *stream)
{
  if (type->field (field_idx).is_static ())
    {
      print_spaces (indentation, stream);
      return;
    }

  struct type *ftype = check_typedef (type->field (field_idx).type ());
  if (type->code () == TYPE_CODE_UNION)
    {
      /* Since union fields don't have the concept of offsets, we just
	 print their sizes.  */
      kiv_printf (stream, "/*                %6s */",
		  (offsets_in_hex
		   ? hex_string_custom (ftype->length (), 4)
		   : pulongest (ftype->length ())));
      return;
    }

  unsigned int bitpos = type->field (field_idx).loc_bitpos ();
  unsigned int fieldsize_byte = ftype->length ();
  unsigned int fieldsize_bit = fieldsize_byte * TARGET_CHAR_BIT;

  maybe_print_hole (stream, bitpos, "hole");

  if (type->field (field_idx).bitsize () > 0
      || outer_bit_offset % TARGET_CHAR_BIT != 0)
    {
      /* We're dealing with a bitfield.  Print the bit offset.  */
      fieldsize_bit = type->field (field_idx).bitsize ();

      unsigned real_bitpos = bitpos + outer_bit_offset;

      kiv_printf (stream,
		  (offsets_in_hex ? "/* 0x%04x: 0x%x" : "/* %6u:%2u  "),
		  real_bitpos / TARGET_CHAR_BIT,
		  real_bitpos % TARGET_CHAR_BIT);
    }
  else
    {
      /* The position of the field, relative to the beginning of the
	 struct.  */
      kiv_printf (stream, (offsets_in_hex ?  "/* 0x%04x" : "/* %6u"),
		  (bitpos + outer_bit_offset) / TARGET_CHAR_BIT);

      kiv_printf (stream, "     ");
    }

  kiv_printf (stream, (offsets_in_hex ? " |  0x%04x */" : " |  %6u */"),
	      fieldsize_byte);

  end_bit = bitpos + fieldsize_bit;
}

void
print_offset_data::finish (struct type *type, int level,
			   struct ui_file *stream)
{
  unsigned int bitpos = type->length () * TARGET_CHAR_BIT;
  maybe_print_hole (stream, bitpos, "padding");

  kiv_puts ("\n", stream);
  print_spaces (level + 4, stream);
  kiv_printf (stream, "/* total size (bytes): %4s */\n",
	      pulongest (type->length ()));
}

/* The type stack.  */

void
type_stack::insert (enum type_pieces tp)
{
  union type_stack_elt element;
  int slot;

  kiv_assert (tp == tp_pointer || tp == tp_reference
	      || tp == tp_rvalue_reference || tp == tp_const
	      || tp == tp_volatile || tp == tp_restrict
	      || tp == tp_atomic);

  /* If there is anything on the stack (we know it will be a
     tp_pointer), insert the qualifier above it.  Otherwise, simply
     push this on the top of the stack.  */
  if (!m_elements.empty () && (tp == tp_const || tp == tp_volatile
			       || tp == tp_restrict))
    slot = 1;
  else
    slot = 0;

  element.piece = tp;
  insert_into (slot, element);
}

void
type_stack::insert (struct kivarch *arch, const char *string)
{
  union type_stack_elt element;
  int slot;

  /* If there is anything on the stack (we know it will be a
     tp_pointer), insert the address space qualifier above it.
     Otherwise, simply push this on the top of the stack.  */
  if (!m_elements.empty ())
    slot = 1;
  else
    slot = 0;

  element.piece = tp_address_space;
  insert_into (slot, element);
  element.int_val
    = address_space_name_to_type_instance_flags (arch, string).raw ();
  insert_into (slot, element);
}

type_instance_flags
type_stack::follow_type_instance_flags ()
{
  type_instance_flags flags = 0;

  for (;;)
    switch (pop ())
      {
      case tp_terminator:
	return flags;
      case tp_const:
	flags |= TYPE_INSTANCE_FLAG_CONST;
	break;
      case tp_volatile:
	flags |= TYPE_INSTANCE_FLAG_VOLATILE;
	break;
      case tp_atomic:
	flags |= TYPE_INSTANCE_FLAG_ATOMIC;
	break;
      case tp_restrict:
	flags |= TYPE_INSTANCE_FLAG_RESTRICT;
	break;
      default:
	internal_error ("%s: unrecognized tp_ value in follow_types",
			"follow_type_instance_flags");
      }
}

struct type *
type_stack::follow_types (struct type *follow_type)
{
  int done = 0;
  int make_const = 0;
  int make_volatile = 0;
  type_instance_flags make_addr_space = 0;
  bool make_restrict = false;
  bool make_atomic = false;
  int array_size;

  while (!done)
    switch (pop ())
      {
      case tp_terminator:
	done = 1;
	goto process_qualifiers;
	break;
      case tp_const:
	make_const = 1;
	break;
      case tp_volatile:
	make_volatile = 1;
	break;
      case tp_address_space:
	make_addr_space = (type_instance_flag_value) pop_int ();
	break;
      case tp_restrict:
	make_restrict = true;
	break;
      case tp_atomic:
	make_atomic = true;
	break;
      case tp_pointer:
	follow_type = lookup_pointer_type (follow_type);
	goto process_qualifiers;
      case tp_reference:
	follow_type = lookup_lvalue_reference_type (follow_type);
	goto process_qualifiers;
      case tp_rvalue_reference:
	follow_type = lookup_rvalue_reference_type (follow_type);
      process_qualifiers:
	if (make_const)
	  follow_type = make_cv_type (make_const,
				      follow_type->is_volatile (),
				      follow_type, 0);
	if (make_volatile)
	  follow_type = make_cv_type (follow_type->is_const (),
				      make_volatile,
				      follow_type, 0);
	if (make_addr_space)
	  follow_type = make_type_with_address_space (follow_type,
						      make_addr_space);
	if (make_restrict)
	  follow_type = make_restrict_type (follow_type);
	if (make_atomic)
	  follow_type = make_atomic_type (follow_type);
	make_const = make_volatile = 0;
	make_addr_space = 0;
	make_restrict = make_atomic = false;
	break;
      case tp_array_of:
	array_size = pop_int ();
	/* The type lives as long as the architecture's types.  */
	follow_type
	  = lookup_array_range_type (follow_type,
				     0, array_size >= 0 ? array_size - 1 : 0);
	if (array_size < 0)
	  follow_type->bounds ()->high.set_undefined ();
	break;
      case tp_func:
	follow_type = lookup_function_type (follow_type);
	break;

      case tp_func_with_params:
	{
	  std::vector<struct type *> *args = pop_typelist ();

	  follow_type
	    = lookup_function_type_with_arguments (follow_type,
						   args->size (),
						   args->data ());
	}
	break;

      case tp_nested_stack:
	{
	  struct type_stack *stack = pop_type_stack ();
	  follow_type = stack->follow_types (follow_type);
	}
	break;
      default:
	internal_error ("%s: unrecognized tp_ value in follow_types",
			"follow_types");
      }
  return follow_type;
}

/* Settings.  */

static bool print_methods = true;
static bool print_typedefs = true;
static int print_nested_type_limit = 0;
static bool print_offsets_and_sizes_in_hex = false;

static void
set_print_type_methods (const char *args, int from_tty,
			struct cmd_list_element *c)
{
  default_type_print_options.show_methods = print_methods;
}

static void
show_print_type_methods (struct ui_file *file, int from_tty,
			 struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Printing of methods defined in a class in %s\n",
	      value);
}

static void
set_print_type_typedefs (const char *args, int from_tty,
			 struct cmd_list_element *c)
{
  default_type_print_options.show_typedefs = print_typedefs;
}

static void
show_print_type_typedefs (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Printing of typedefs defined in a class in %s\n",
	      value);
}

static void
set_print_type_nested_types (const char *args, int from_tty,
			     struct cmd_list_element *c)
{
  default_type_print_options.nested_type_limit = print_nested_type_limit;
}

static void
show_print_type_nested_types (struct ui_file *file, int from_tty,
			      struct cmd_list_element *c, const char *value)
{
  if (*value == '0')
    kiv_printf (file, "Will not print nested types defined in a class\n");
  else
    kiv_printf (file, "Will print %s nested types defined in a class\n",
		value);
}

static void
set_print_offsets_and_sizes_in_hex (const char *args, int from_tty,
				    struct cmd_list_element *c)
{
  default_type_print_options.offsets_in_hex = print_offsets_and_sizes_in_hex;
}

static void
show_print_offsets_and_sizes_in_hex (struct ui_file *file, int from_tty,
				     struct cmd_list_element *c,
				     const char *value)
{
  kiv_printf (file, "Display of struct members offsets and sizes in "
	      "hexadecimal is %s\n", value);
}


void _initialize_typeprint ();
void
_initialize_typeprint ()
{
  add_setshow_prefix_cmd ("type", no_class,
			  "Generic command for setting how types print.",
			  "Generic command for showing type-printing settings.",
			  &setprinttypelist, &showprinttypelist,
			  &setprintlist, &showprintlist);

  add_setshow_boolean_cmd ("methods", no_class, &print_methods,
			   "Set printing of methods defined in classes.",
			   "Show printing of methods defined in classes.",
			   NULL,
			   set_print_type_methods,
			   show_print_type_methods,
			   &setprinttypelist, &showprinttypelist);
  add_setshow_boolean_cmd ("typedefs", no_class, &print_typedefs,
			   "Set printing of typedefs defined in classes.",
			   "Show printing of typedefs defined in classes.",
			   NULL,
			   set_print_type_typedefs,
			   show_print_type_typedefs,
			   &setprinttypelist, &showprinttypelist);

  add_setshow_zuinteger_unlimited_cmd ("nested-type-limit", no_class,
				       &print_nested_type_limit,
				       "Set the number of recursive nested "
				       "type definitions to print "
				       "(\"unlimited\" or -1 to show all).",
				       "Show the number of recursive nested "
				       "type definitions to print.",
				       NULL,
				       set_print_type_nested_types,
				       show_print_type_nested_types,
				       &setprinttypelist,
				       &showprinttypelist);

  add_setshow_boolean_cmd ("hex", no_class, &print_offsets_and_sizes_in_hex,
			   "Set printing of struct members sizes and offsets "
			   "using hex notation.",
			   "Show whether sizes and offsets of struct members "
			   "are printed using hex notation.",
			   nullptr, set_print_offsets_and_sizes_in_hex,
			   show_print_offsets_and_sizes_in_hex,
			   &setprinttypelist, &showprinttypelist);
}
