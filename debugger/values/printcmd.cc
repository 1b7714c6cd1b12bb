/* Format letters, formatted printing of values and of history entries,
   and the next address to examine.  */

#include "debugger/values/printcmd.h"

#include "debugger/cli/cli-style.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"

char last_print_format;
char last_examine_size = 'w';
int last_examine_count;
CORE_ADDR next_examine_address;
struct kivarch *next_examine_arch;

struct format_data
parse_format_letters (const char **string_ptr, int oformat, int osize)
{
  struct format_data val;
  const char *p = *string_ptr;

  val.format = '?';
  val.size = '?';
  val.count = 1;
  val.raw = false;
  val.show_tags = false;
  bool negative = false;

  if (*p == '-')
    {
      val.count = -1;
      negative = true;
      p++;
    }
  if (*p >= '0' && *p <= '9')
    {
      val.count = atoi (p);
      if (negative)
	val.count = -val.count;
      while (*p >= '0' && *p <= '9')
	p++;
    }

  /* Now process size or format letters that follow.  */

  while (1)
    {
      if (*p == 'b' || *p == 'h' || *p == 'w' || *p == 'g')
	val.size = *p++;
      else if (*p == 'r')
	{
	  val.raw = true;
	  p++;
	}
      else if (*p == 'm')
	{
	  val.show_tags = true;
	  p++;
	}
      else if (*p >= 'a' && *p <= 'z')
	val.format = *p++;
      else
	break;
    }

  *string_ptr = skip_spaces (p);

  /* Set defaults for format and size if not specified.  */
  if (val.format == '?')
    {
      if (val.size == '?')
	{
	  /* Neither has been specified.  */
	  val.format = oformat;
	  val.size = osize;
	}
      else
	/* If a size is specified, any format makes a reasonable
	   default except 'i'.  */
	val.format = oformat == 'i' ? 'x' : oformat;
    }
  else if (val.size == '?')
    switch (val.format)
      {
      case 'a':
	/* Pick the appropriate size for an address.  This is deferred
	   until do_examine when we know the actual architecture to use.
	   A special size value of 'a' is used to indicate this.  */
	val.size = osize ? 'a' : osize;
	break;
      case 'f':
	/* Floating point has to be word or giantword.  */
	if (osize == 'w' || osize == 'g')
	  val.size = osize;
	else
	  /* Default it to giantword if the last used size is not
	     appropriate.  */
	  val.size = osize ? 'g' : osize;
	break;
      case 'c':
	/* Characters default to one byte.  */
	val.size = osize ? 'b' : osize;
	break;
      case 's':
	/* Display strings with byte size chars unless explicitly
	   specified.  */
	val.size = '\0';
	break;

      default:
	/* The default is the size most recently specified.  */
	val.size = osize;
      }

  return val;
}

void
check_format_for_command (const struct format_data &fmt, const char *cmdname)
{
  if (fmt.size != 0)
    error ("Size letters are meaningless in \"%s\" command.", cmdname);
  if (fmt.count != 1)
    error ("Item count other than 1 is meaningless in \"%s\" command.",
	   cmdname);
  if (fmt.format == 'i')
    error ("Format letter \"%c\" is meaningless in \"%s\" command.",
	   fmt.format, cmdname);
}

void
print_command_parse_format (const char **expp, const char *cmdname,
			    struct value_print_options *opts)
{
  const char *exp = *expp;

  if (exp && *exp == '/')
    {
      format_data fmt;

      exp++;
      fmt = parse_format_letters (&exp, last_print_format, 0);
      check_format_for_command (fmt, cmdname);
      last_print_format = fmt.format;

      opts->format = fmt.format;
      opts->raw = opts->raw || fmt.raw;
    }
  else
    opts->format = 0;

  *expp = exp;
}

void
print_value_formatted (struct value *val, int size,
		       const struct value_print_options *options,
		       struct ui_file *stream)
{
  struct type *type = check_typedef (val->type ());
  int len = type->length ();

  if (val->lval () == lval_memory)
    next_examine_address = val->address () + len;

  if (size)
    {
      switch (options->format)
	{
	case 's':
	  {
	    struct type *elttype = val->type ();

	    next_examine_address
	      = (val->address ()
		 + val_print_string (elttype, NULL,
				     val->address (), -1,
				     stream, options) * len);
	  }
	  return;

	case 'i':
	  /* Instructions are printed by the disassembler.  */
	  error ("Undefined output format \"%c\".", options->format);
	}
    }

  if (options->format == 0 || options->format == 's'
      || type->code () == TYPE_CODE_VOID
      || type->code () == TYPE_CODE_REF
      || type->code () == TYPE_CODE_ARRAY
      || type->code () == TYPE_CODE_STRING
      || type->code () == TYPE_CODE_STRUCT
      || type->code () == TYPE_CODE_UNION
      || type->code () == TYPE_CODE_NAMESPACE)
    value_print (val, stream, options);
  else
    /* User specified format, so don't perpetrate C-isms like
       printing function pointers with no symbol names.  */
    value_print_scalar_formatted (val, options, size, stream);
}

void
print_value (struct value *val, const struct value_print_options &opts)
{
  /* Of a large array only the elements that will be printed are read
     from the program.  */
  scoped_array_length_limiting limit_large_arrays (opts.max_elements);

  int histindex = val->record_latest ();

  kiv_printf ("%s", "");
  fputs_styled (string_printf ("$%d", histindex).c_str (),
		variable_name_style.style (), kiv_stdout);
  kiv_printf (" = ");

  print_value_formatted (val, 0, &opts, kiv_stdout);
  kiv_printf ("\n");
}

void
set_next_address (struct kivarch *arch, CORE_ADDR addr)
{
  struct type *ptr_type = builtin_type (arch)->builtin_data_ptr;

  next_examine_arch = arch;
  next_examine_address = addr;

  /* Make address available to the user as $_.  */
  set_internalvar (lookup_internalvar ("_"),
		   value_from_pointer (ptr_type, addr));
}
