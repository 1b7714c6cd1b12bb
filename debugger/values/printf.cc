/* Formatted output: the printf and eval commands, whose arguments are
   values converted to the host types their conversions ask for.  */

#include "debugger/values/printf.h"

#include "debugger/cli/cli-option.h"
#include "debugger/cli/command.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language-enum.h"
#include "debugger/lang/expression.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/printcmd.h"
#include "debugger/values/target-float.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "kivsupport/format.h"
#include "libtorv/safe-ctype.h"

#include <cstring>

/* Printers of the argument classes.  */

void
printf_c_string (struct ui_file *stream, const char *format,
		 struct value *value)
{
  const kiv_byte *str;

  if (((value->type ()->code () != TYPE_CODE_PTR
	&& value->lval () == lval_internalvar)
       || value->type ()->code () == TYPE_CODE_ARRAY)
      && current_value_print_language->is_string_type_p (value->type ()))
    {
      size_t len = value->type ()->length ();

      /* Copy the internal var value to TEM_STR and append a terminating null
	 character.  This protects against corrupted C-style strings that lack
	 the terminating null char.  It also allows Ada-style strings (not
	 null terminated) to be printed without problems.  */
      kiv_byte *tem_str = (kiv_byte *) alloca (len + 1);

      memcpy (tem_str, value->contents ().data (), len);
      tem_str [len] = 0;
      str = tem_str;
    }
  else
    {
      CORE_ADDR tem = value_as_address (value);

      if (tem == 0)
	{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
	  kiv_printf (stream, format, "(null)");
#pragma GCC diagnostic pop
	  return;
	}

      /* This is a %s argument.  Build the string in STR which is
	 currently empty.  */
      std::vector<kiv_byte> buf;
      for (;; tem++)
	{
	  kiv_byte c;

	  maybe_quit ();
	  read_memory (tem, &c, 1);
	  if (!exceeds_max_value_size (buf.size () + 1))
	    buf.push_back (c);
	  if (c == 0)
	    break;
	}

      if (exceeds_max_value_size (tem - value_as_address (value) + 1))
	error ("printed string requires %s bytes, which is more than "
	       "max-value-size", plongest (tem - value_as_address (value) + 1));

      std::string copy ((const char *) buf.data ());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      kiv_printf (stream, format, copy.c_str ());
#pragma GCC diagnostic pop
      return;
    }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  kiv_printf (stream, format, (char *) str);
#pragma GCC diagnostic pop
}

void
printf_wide_string (struct ui_file *stream, const char *format,
		    struct value *value)
{
  /* Wide strings need the target's wide character set converter of the
     language layer.  */
  CORE_ADDR tem = value_as_address (value);
  if (tem == 0)
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      kiv_printf (stream, format, "(null)");
#pragma GCC diagnostic pop
      return;
    }
  error ("Wide strings cannot be printed yet.");
}

void
printf_float (struct ui_file *stream, const char *format,
	      struct value *value, enum argclass argclass)
{
  /* Parameter data.  */
  struct type *param_type = value->type ();
  struct kivarch *arch = param_type->arch ();

  /* Determine target type corresponding to the format string.  */
  struct type *fmt_type;
  switch (argclass)
    {
    case dbl_arg:
      fmt_type = builtin_type (arch)->builtin_double;
      break;
    case long_double_arg:
      fmt_type = builtin_type (arch)->builtin_long_double;
      break;
    case dec32float_arg:
      fmt_type = builtin_type (arch)->builtin_decfloat;
      break;
    case dec64float_arg:
      fmt_type = builtin_type (arch)->builtin_decdouble;
      break;
    case dec128float_arg:
      fmt_type = builtin_type (arch)->builtin_declong;
      break;
    default:
      internal_error ("unexpected argument class");
    }

  /* To match the traditional behavior, if the value's type is an integer
     of the same size as a floating-point type, reinterpret its bits; other
     values are converted.  */
  if (fmt_type->code () == TYPE_CODE_FLT)
    {
      const struct builtin_type *bt = builtin_type (arch);
      struct type *t = check_typedef (param_type);
      struct type *same = nullptr;
      for (struct type *cand : { bt->builtin_half, bt->builtin_float,
				 bt->builtin_double,
				 bt->builtin_long_double })
	if (cand->length () == t->length ())
	  {
	    same = cand;
	    break;
	  }
      if (same != nullptr && same != param_type)
	value = value_from_contents (same, value->contents ().data ());
    }

  value = value_cast (fmt_type, value);

  /* Convert the value to a string and print it.  */
  std::string str
    = target_float_to_string (value->contents ().data (), fmt_type, format);
  kiv_puts (str.c_str (), stream);
}

void
printf_pointer (struct ui_file *stream, const char *format,
		struct value *value)
{
  /* We avoid the host's %p because pointers are too
     likely to be the wrong size.  The only interesting
     modifier for %p is a width; extract that, and then
     handle %p as glibc would: %#x or a literal "(nil)".  */

  const char *p;
  char *fmt, *fmt_p;
  LONGEST val = value_as_long (value);

  fmt = (char *) alloca (strlen (format) + 5);

  /* Copy up to the leading %.  */
  p = format;
  fmt_p = fmt;
  while (*p)
    {
      int is_percent = (*p == '%');

      *fmt_p++ = *p++;
      if (is_percent)
	{
	  if (*p == '%')
	    *fmt_p++ = *p++;
	  else
	    break;
	}
    }

  if (val != 0)
    *fmt_p++ = '#';

  /* Copy any width or flags.  Only the "-" flag is valid for pointers
     -- see the format_pieces constructor.  */
  while (*p == '-' || (*p >= '0' && *p < '9' + 1))
    *fmt_p++ = *p++;

  kiv_assert (*p == 'p');
  if (val != 0)
    {
      *fmt_p++ = 'l';
      *fmt_p++ = 'l';
      *fmt_p++ = 'x';
      *fmt_p++ = '\0';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      kiv_printf (stream, fmt, (unsigned long long) val);
#pragma GCC diagnostic pop
    }
  else
    {
      *fmt_p++ = 's';
      *fmt_p++ = '\0';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      kiv_printf (stream, fmt, "(nil)");
#pragma GCC diagnostic pop
    }
}

extern kiv::option::option_def_group
  make_value_print_options_def_group (value_print_options *opts);

void
printf_to_stream (const char *arg, struct ui_file *stream)
{
  const char *s = arg;
  std::vector<struct value *> val_args;

  if (s == 0)
    error_no_arg ("format-control string and values to print");

  s = skip_spaces (s);

  /* A format string should follow, enveloped in double quotes.  */
  if (*s++ != '"')
    error ("Bad format string, missing '\"'.");

  format_pieces fpieces (&s, false, true);

  if (*s++ != '"')
    error ("Bad format string, non-terminated '\"'.");

  s = skip_spaces (s);

  if (*s != ',' && *s != 0)
    error ("Invalid argument syntax");

  if (*s == ',')
    s++;
  s = skip_spaces (s);

  {
    int nargs_wanted;
    int i;
    const char *current_substring;

    nargs_wanted = 0;
    for (auto &&piece : fpieces)
      if (piece.argclass != text_piece)
	++nargs_wanted;

    /* Now, parse all arguments and evaluate them.
       Store the VALUEs in VAL_ARGS.  */

    while (*s != '\0')
      {
	const char *s1;

	s1 = s;
	val_args.push_back (parse_to_comma_and_eval (&s1));

	s = s1;
	if (*s == ',')
	  s++;
      }

    if ((int) val_args.size () != nargs_wanted)
      error ("Wrong number of arguments for specified format-string");

    /* Now actually print them.  */
    i = 0;
    for (auto &&piece : fpieces)
      {
	current_substring = piece.string;
	switch (piece.argclass)
	  {
	  case string_arg:
	    printf_c_string (stream, current_substring, val_args[i]);
	    break;
	  case wide_string_arg:
	    printf_wide_string (stream, current_substring, val_args[i]);
	    break;
	  case wide_char_arg:
	    error ("Wide characters cannot be printed yet.");
	    break;
	  case longlong_arg:
	  case long_arg:
	  case size_arg:
	  case int_arg:
	    {
	      LONGEST val = value_as_long (val_args[i]);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
	      if (piece.argclass == int_arg)
		kiv_printf (stream, current_substring, (int) val);
	      else if (piece.argclass == size_arg)
		kiv_printf (stream, current_substring, (size_t) val);
	      else
		kiv_printf (stream, current_substring, (long long) val);
#pragma GCC diagnostic pop
	      break;
	    }
	    /* Handles floating-point values.  */
	  case dbl_arg:
	  case long_double_arg:
	  case dec32float_arg:
	  case dec64float_arg:
	  case dec128float_arg:
	    printf_float (stream, current_substring, val_args[i],
			  piece.argclass);
	    break;
	  case pointer_arg:
	    printf_pointer (stream, current_substring, val_args[i]);
	    break;
	  case value_obj_arg:
	    {
	      value_print_options print_opts;
	      get_user_print_options (&print_opts);

	      if (current_substring[2] == '[')
		{
		  std::string args (&current_substring[3],
				    strlen (&current_substring[3]) - 1);

		  const char *args_ptr = args.c_str ();

		  /* Override global settings with explicit options, if
		     any.  */
		  auto group = make_value_print_options_def_group
				 (&print_opts);
		  kiv::option::process_options
		    (&args_ptr, kiv::option::unknown_option_is_error,
		     kiv::array_view<const kiv::option::option_def_group>
		       (&group, 1));

		  if (*args_ptr != '\0')
		    error ("unexpected content in print options: %s",
			   args_ptr);
		}

	      print_value_formatted (val_args[i], 0, &print_opts, stream);
	    }
	    break;
	  case text_piece:
	    /* Print a portion of the format string that has no
	       directives.  Note that this will not include any
	       ordinary %-specs, but it might include "%%".  That is
	       why we use printf_filtered and not puts_filtered here.
	       Also, we pass a dummy argument because some platforms
	       have modified GCC to include -Wformat-security by
	       default, which will warn here if there is no
	       argument.  */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
	    kiv_printf (stream, current_substring, 0);
#pragma GCC diagnostic pop
	    break;
	  default:
	    internal_error ("failed internal consistency check");
	  }
	/* Maybe advance to the next argument.  */
	if (piece.argclass != text_piece)
	  ++i;
      }
  }
}

static void
printf_command (const char *arg, int from_tty)
{
  printf_to_stream (arg, kiv_stdout);
  kiv_stdout->reset_style ();
  kiv_stdout->wrap_here (0);
  kiv_flush (kiv_stdout);
}

static void
eval_command (const char *arg, int from_tty)
{
  string_file stb;

  printf_to_stream (arg, &stb);

  std::string expanded = stb.string ();
  execute_command (expanded.c_str (), from_tty);
}

void _initialize_printf ();
void
_initialize_printf ()
{
  add_com ("printf", class_data, printf_command,
	   "Formatted printing, like the C \"printf\" function.\n"
	   "Usage: printf \"format string\", ARG1, ARG2, ARG3, ..., ARGN\n"
	   "This supports most C printf format specifications, like %s, %d,"
	   " etc.");

  add_com ("eval", no_class, eval_command,
	   "Evaluate a command line, after substituting arguments.\n"
	   "Usage: eval \"format string\", ARG1, ARG2, ARG3, ..., ARGN\n"
	   "The arguments are converted to a string as \"printf\" would,\n"
	   "and the result is then executed as a command.");
}
