/* The x command: examining memory in units of a size and format, with
   the last examined address and value in "$_" and "$__".  */

#include "debugger/values/printcmd.h"

#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language-enum.h"
#include "debugger/lang/expression.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"

static bool last_examine_tags;
static CORE_ADDR last_examined_address;
static value_ref_ptr last_examined_value;

/* Print COUNT units of memory at ADDR in the format FMT.  */

void
examine_memory (struct format_data fmt, struct kivarch *arch, CORE_ADDR addr)
{
  char format = 0;
  char size;
  int count = 1;
  struct type *val_type = NULL;
  int i;
  int maxelts;
  struct value_print_options opts;

  next_examine_arch = arch;
  next_examine_address = addr;

  format = fmt.format;
  size = fmt.size;
  count = fmt.count;

  /* Instruction format implies fetch single bytes
     regardless of the specified size.  */
  if (format == 'i')
    size = 'b';

  if (size == 'a')
    {
      /* Pick the appropriate size for an address.  */
      if (kivarch_ptr_bit (next_examine_arch) == 64)
	size = 'g';
      else if (kivarch_ptr_bit (next_examine_arch) == 32)
	size = 'w';
      else if (kivarch_ptr_bit (next_examine_arch) == 16)
	size = 'h';
      else
	/* Bad value for kivarch_ptr_bit.  */
	internal_error ("failed internal consistency check");
    }

  const struct builtin_type *bt = builtin_type (next_examine_arch);
  if (size == 'b')
    val_type = bt->builtin_int8;
  else if (size == 'h')
    val_type = bt->builtin_int16;
  else if (size == 'w')
    val_type = bt->builtin_int32;
  else if (size == 'g')
    val_type = bt->builtin_int64;

  if (format == 's')
    {
      struct type *char_type = NULL;

      /* Search for "char16_t"  or "char32_t" types or fall back to 8-bit
	 char if type is not found.  */
      if (size == 'h')
	char_type = bt->builtin_char16;
      else if (size == 'w')
	char_type = bt->builtin_char32;
      if (char_type)
	val_type = char_type;
      else
	{
	  if (size != '\0' && size != 'b')
	    warning ("Unable to display strings with "
		     "size '%c', using 'b' instead.", size);
	  size = 'b';
	  val_type = bt->builtin_int8;
	}
    }

  if (val_type == nullptr)
    error ("Undefined output size \"%c\".", size);

  maxelts = 8;
  if (size == 'w')
    maxelts = 4;
  if (size == 'g')
    maxelts = 2;
  if (format == 's' || format == 'i')
    maxelts = 1;

  get_formatted_print_options (&opts, format);

  if (count < 0)
    {
      /* Backward examination needs the line tables for instructions and
	 reads whole strings backward; plain units step back.  */
      if (format == 'i' || format == 's')
	error ("Examining backward with format '%c' is not supported yet.",
	       format);
      count = -count;
      next_examine_address = addr - count * val_type->length ();
      addr = next_examine_address;
    }

  /* Print as many objects as specified in COUNT, at most maxelts per
     line, with the address of the next one at the start of each
     line.  */

  while (count > 0)
    {
      maybe_quit ();
      print_address (next_examine_arch, next_examine_address, kiv_stdout);
      kiv_printf (":");
      for (i = maxelts;
	   i > 0 && count > 0;
	   i--, count--)
	{
	  kiv_printf ("\t");
	  /* Note that print_value_formatted sets next_examine_address
	     for the next object.  */
	  last_examined_address = next_examine_address;

	  /* The value to be displayed is not fetched greedily.  Instead,
	     to avoid the possibility of a fetched value not being used,
	     its retrieval is delayed until the print code uses it.  When
	     examining an instruction stream, the disassembler will
	     perform its own memory fetch using just the address stored
	     in LAST_EXAMINED_VALUE.  */
	  last_examined_value
	    = release_value (value_at_lazy (val_type, next_examine_address));

	  print_value_formatted (last_examined_value.get (), size, &opts,
				 kiv_stdout);
	}
      kiv_printf ("\n");
    }

  if (fmt.count < 0)
    next_examine_address = addr;
}

static void
x_command (const char *exp, int from_tty)
{
  struct format_data fmt;
  struct value *val;

  fmt.format = last_print_format ? last_print_format : 'x';
  fmt.size = last_examine_size;
  fmt.count = 1;
  fmt.raw = false;
  fmt.show_tags = last_examine_tags;

  /* If there is no expression and no format, use the most recent
     count.  */
  if (exp == nullptr && last_examine_count > 0)
    fmt.count = last_examine_count;

  if (exp && *exp == '/')
    {
      const char *tmp = exp + 1;

      fmt = parse_format_letters (&tmp, last_print_format, last_examine_size);
      exp = (char *) tmp;
    }

  last_examine_count = fmt.count;

  /* If we have an expression, evaluate it and use it as the address.  */

  if (exp != 0 && *exp != 0)
    {
      expression_up expr = parse_expression (exp);
      /* Cause expression not to be there any more if this command is
	 repeated with Newline.  But don't clobber a user-defined
	 command's definition.  */
      val = evaluate_expression (expr.get (), nullptr);
      if (TYPE_IS_REFERENCE (val->type ()))
	val = coerce_ref (val);
      /* In rvalue contexts, such as X/S, pointers to functions are
	 their addresses.  */
      if (val->type ()->code () == TYPE_CODE_FUNC
	  && val->lval () == lval_memory)
	next_examine_address = val->address ();
      else
	next_examine_address = value_as_address (val);

      next_examine_arch = val->type ()->arch ();
    }

  if (!next_examine_arch)
    error_no_arg ("starting display address");

  examine_memory (fmt, next_examine_arch, next_examine_address);

  /* If the examine succeeds, we remember its size and format for next
     time.  Set last_examine_size to byte for strings, since their size
     is not a unit of the format.  */
  if (fmt.format == 's')
    last_examine_size = 'b';
  else
    last_examine_size = fmt.size;
  last_print_format = fmt.format;

  /* Remember tag-printing setting.  */
  last_examine_tags = fmt.show_tags;

  /* Set a couple of internal variables if appropriate.  */
  if (last_examined_value != nullptr)
    {
      /* Make last address examined available to the user as $_.  Use
	 the correct pointer type.  */
      struct type *pointer_type
	= lookup_pointer_type (last_examined_value->type ());
      set_internalvar (lookup_internalvar ("_"),
		       value_from_pointer (pointer_type,
					   last_examined_address));

      /* Make contents of last address examined available to the user
	 as $__.  If the last value has not been fetched from memory
	 then don't fetch it now; instead mark it by voiding the $__
	 variable.  */
      if (last_examined_value->lazy ())
	clear_internalvar (lookup_internalvar ("__"));
      else
	set_internalvar (lookup_internalvar ("__"), last_examined_value.get ());
    }
}

void
display_and_x_command_completer (struct cmd_list_element *ignore,
				 completion_tracker &tracker,
				 const char *text, const char *word)
{
  if (skip_over_slash_fmt (tracker, &text))
    return;

  word = advance_to_expression_complete_word_point (tracker, text);
  expression_completer (ignore, tracker, text, word);
}

void _initialize_examine ();
void
_initialize_examine ()
{
  cmd_list_element *c = add_com ("x", class_data, x_command,
	   "Examine memory: x/FMT ADDRESS.\n"
	   "ADDRESS is an expression for the memory address to examine.\n"
	   "FMT is a repeat count followed by a format letter and a size"
	   " letter.\n"
	   "Format letters are o(octal), x(hex), d(decimal), u(unsigned"
	   " decimal),\n"
	   "  t(binary), f(float), a(address), i(instruction), c(char),"
	   " s(string)\n"
	   "  and z(hex, zero padded on the left).\n"
	   "Size letters are b(byte), h(halfword), w(word), g(giant, 8"
	   " bytes).\n"
	   "The specified number of objects of the specified size are printed\n"
	   "according to the format.  If a negative number is specified,"
	   " memory is\nexamined backward from the address.\n\n"
	   "Defaults for format and size letters are those previously used.\n"
	   "Default count is 1.  Default address is following last thing"
	   " printed\nwith this command or \"print\".");
  set_cmd_completer_handle_brkchars (c, display_and_x_command_completer);
}
