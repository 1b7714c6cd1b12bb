/* The commands that evaluate expressions: print, call, output,
   set variable, ptype and whatis.  */

#include "debugger/lang/eval-commands.h"

#include <cstring>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/lang/operations.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/printcmd.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valprint.h"
#include "debugger/values/value.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

extern kiv::option::option_def_group make_value_print_options_def_group
  (value_print_options *opts);

/* Parse the arguments of print and call; the value to print.  */

static struct value *
parse_print_command_args (const char *exp, value_print_options *print_opts,
			  bool voidprint)
{
  get_user_print_options (print_opts);
  /* Override global settings with explicit options, if any.  */
  auto group = make_value_print_options_def_group (print_opts);
  kiv::option::process_options
    (&exp, kiv::option::options_need_delimiter, group);

  print_command_parse_format (&exp, "print", print_opts);

  if (exp != nullptr && *exp)
    {
      /* A void result of "print" is wanted; the parser need not know
	 its value is discarded.  */
      expression_up expr
	= parse_expression (exp, nullptr,
			    (voidprint ? parser_flags (0)
			     : parser_flags (PARSER_FLAG_VOID_CONTEXT)));
      scoped_array_length_limiting limit_large_arrays
	(print_opts->max_elements);
      return expr->evaluate ();
    }

  return access_value_history (0);
}

static void
print_command_1 (const char *args, bool voidprint)
{
  value_print_options print_opts;

  struct value *result = parse_print_command_args (args, &print_opts,
						   voidprint);

  if (voidprint || (result != nullptr && result->type () != nullptr
		    && result->type ()->code () != TYPE_CODE_VOID))
    print_value (result, print_opts);
}

static void
print_command (const char *exp, int from_tty)
{
  print_command_1 (exp, true);
}

static void
call_command (const char *exp, int from_tty)
{
  print_command_1 (exp, false);
}

void
output_command (const char *exp, int from_tty)
{
  char format = 0;
  struct value *val;
  struct format_data fmt;
  struct value_print_options opts;

  fmt.size = 0;
  fmt.raw = false;

  if (exp != nullptr && *exp == '/')
    {
      exp++;
      fmt = parse_format_letters (&exp, 0, 0);
      check_format_for_command (fmt, "output");
      format = fmt.format;
    }

  expression_up expr = parse_expression (exp);

  val = expr->evaluate ();

  get_formatted_print_options (&opts, format);
  opts.raw = fmt.raw;

  /* This setting allows large arrays to be printed by limiting the
     number of elements that are loaded into memory.  */
  scoped_array_length_limiting limit_large_arrays (opts.max_elements);

  print_value_formatted (val, fmt.size, &opts, kiv_stdout);

  kiv_flush (kiv_stdout);
}

void
set_expression_command (const char *exp, int from_tty)
{
  expression_up expr = parse_expression (exp);

  switch (expr->first_opcode ())
    {
    case UNOP_PREINCREMENT:
    case UNOP_POSTINCREMENT:
    case UNOP_PREDECREMENT:
    case UNOP_POSTDECREMENT:
    case BINOP_ASSIGN:
    case BINOP_ASSIGN_MODIFY:
    case BINOP_COMMA:
      break;
    default:
      warning ("Expression is not an assignment (and might have no effect)");
    }

  expr->evaluate ();
}

/* ptype and whatis: SHOW is 1 for ptype, -1 for whatis.  */

static void
whatis_exp (const char *exp, int show)
{
  struct value *val;
  struct type *type;
  struct type_print_options flags = default_type_print_options;

  if (exp != nullptr)
    {
      if (*exp == '/')
	{
	  int seen_one = 0;

	  for (++exp; *exp && !ISSPACE (*exp); ++exp)
	    {
	      switch (*exp)
		{
		case 'r':
		  flags.raw_form = 1;
		  break;
		case 'm':
		  flags.show_methods = 0;
		  break;
		case 'M':
		  flags.show_methods = 1;
		  break;
		case 't':
		  flags.show_typedefs = 0;
		  break;
		case 'T':
		  flags.show_typedefs = 1;
		  break;
		case 'o':
		  {
		    /* Offsets only for ptype, and only where the language
		       can print them.  */
		    if (show > 0
			&& current_language->can_print_type_offsets ())
		      {
			flags.show_offsets = 1;
			flags.show_typedefs = 0;
			flags.show_methods = 0;
		      }
		    break;
		  }
		case 'x':
		  flags.offsets_in_hex = 1;
		  break;
		case 'd':
		  flags.offsets_in_hex = 0;
		  break;
		default:
		  error ("unrecognized flag '%c'", *exp);
		}
	      seen_one = 1;
	    }

	  if (!*exp && !seen_one)
	    error ("flag expected");
	  if (!ISSPACE (*exp))
	    error ("expected space after format");
	  exp = skip_spaces (exp);
	}

      expression_up expr = parse_expression (exp);

      val = evaluate_type (expr.get ());
      type = val->type ();

      if (show == -1 && expr->first_opcode () == OP_TYPE)
	{
	  /* The user expression names a type directly.  */

	  /* If this is a typedef, then find its immediate target.
	     Use check_typedef to resolve stubs, but ignore its result
	     because we do not want to dig past all typedefs.  */
	  check_typedef (type);
	  if (type->code () == TYPE_CODE_TYPEDEF)
	    type = type->target_type ();

	  /* If the expression is actually a type, then there's no
	     value to fetch the dynamic type from.  */
	  val = nullptr;
	}
    }
  else
    {
      val = access_value_history (0);
      type = val->type ();
    }

  if (flags.show_offsets && is_dynamic_type (type))
    {
      warning ("ptype/o does not work with dynamic types; disabling '/o'");
      flags.show_offsets = 0;
    }

  if (flags.show_offsets
      && (type->code () == TYPE_CODE_STRUCT
	  || type->code () == TYPE_CODE_UNION))
    kiv_printf ("/* offset      |    size */  ");

  kiv_printf ("type = ");

  current_language->print_type (type, "", kiv_stdout, show, 0, &flags);
  kiv_printf ("\n");
}

static void
whatis_command (const char *exp, int from_tty)
{
  /* Most of the time users do not want to see all the fields in a
     structure.  If they do they can use the "ptype" command.  */
  whatis_exp (exp, -1);
}

static void
ptype_command (const char *type_name, int from_tty)
{
  whatis_exp (type_name, 1);
}

static void
set_variable_command (const char *exp, int from_tty)
{
  set_expression_command (exp, from_tty);
}

/* The completer of "print" and "call": print options (before "--"),
   then "/FMT", then an expression.  */

static void
print_command_completer (struct cmd_list_element *ignore,
			 completion_tracker &tracker,
			 const char *text, const char *word)
{
  const auto group = make_value_print_options_def_group (nullptr);
  if (kiv::option::complete_options
	(tracker, &text, kiv::option::options_need_delimiter, group))
    return;

  if (skip_over_slash_fmt (tracker, &text))
    return;

  word = advance_to_expression_complete_word_point (tracker, text);
  expression_completer (ignore, tracker, text, word);
}

void _initialize_eval_commands ();
void
_initialize_eval_commands ()
{
  struct cmd_list_element *c;

  c = add_com ("print", class_vars, print_command,
	       "Print value of expression EXP.\n"
	       "Usage: print [[OPTION]... --] [/FMT] [EXP]\n\n"
	       "Options need \"--\" after them.  Variables accessible are \n"
	       "those of the lexical environment of the selected stack "
	       "frame, plus all those whose scope is global or an entire "
	       "file.\n\n"
	       "$NUM gets previous value number NUM.  $ and $$ are the last "
	       "two values.\n"
	       "$$NUM refers to the NUM'th value back from the last one.\n"
	       "Names starting with $ refer to registers (with the values "
	       "they would have\n"
	       "if the program were to return to the stack frame now "
	       "selected, restoring\n"
	       "all registers saved by frames farther in) or else to "
	       "debugger\n"
	       "\"convenience\" variables (any such name not a known "
	       "register).\n"
	       "Use assignment expressions to give values to convenience "
	       "variables.\n\n"
	       "{TYPE}ADREXP refers to a datum of data type TYPE, located "
	       "at address ADREXP.\n"
	       "@ is a binary operator for treating consecutive data "
	       "objects\n"
	       "anywhere in memory as an array.  FOO@NUM gives an array "
	       "whose first\n"
	       "element is FOO, whose second element is stored in the space "
	       "following\n"
	       "where FOO is stored, etc.  FOO must be an expression whose "
	       "value\n"
	       "resides in memory.\n\n"
	       "EXP may be preceded with /FMT, where FMT is a format letter\n"
	       "but no count or size letter (see \"x\" command).");
  set_cmd_completer_handle_brkchars (c, print_command_completer);
  add_com_alias ("p", c, class_vars, 1);
  add_com_alias ("inspect", c, class_vars, 1);

  c = add_com ("call", class_vars, call_command,
	   "Call a function in the program.\n"
	   "Usage: call EXP\n"
	   "The argument is the function name and arguments, in the "
	   "notation of the\n"
	   "current working language.  The result is printed and saved in "
	   "the value\n"
	   "history, if it is not void.");
  set_cmd_completer_handle_brkchars (c, print_command_completer);

  add_com ("output", class_vars, output_command,
	   "Like \"print\" but don't put in value history and don't print "
	   "newline.\n"
	   "Usage: output EXP\n"
	   "This is useful in user-defined commands.");

  c = add_cmd ("variable", class_vars, set_variable_command,
	       "Evaluate expression EXP and assign result to variable VAR.\n"
	       "Usage: set variable VAR = EXP\n"
	       "This uses assignment syntax appropriate for the current "
	       "language\n"
	       "(VAR = EXP or VAR := EXP for example).\n"
	       "VAR may be a debugger \"convenience\" variable (names "
	       "starting\n"
	       "with $), a register (a few standard names starting with $), "
	       "or an actual\n"
	       "variable in the program being debugged.  EXP is any valid "
	       "expression.\n"
	       "This may usually be abbreviated to simply \"set\".",
	       &setlist);
  add_alias_cmd ("var", c, class_vars, 0, &setlist);

  add_com ("ptype", class_vars, ptype_command,
	   "Print definition of type TYPE.\n"
	   "Usage: ptype[/FLAGS] TYPE | EXPRESSION\n"
	   "Argument may be any type (for example a type name defined by "
	   "typedef,\n"
	   "or \"struct STRUCT-TAG\" or \"class CLASS-NAME\" or \"union "
	   "UNION-TAG\"\n"
	   "or \"enum ENUM-TAG\") or an expression.\n"
	   "The selected stack frame's lexical context is used to look up "
	   "the name.\n"
	   "Contrary to \"whatis\", \"ptype\" always unrolls any typedefs.\n"
	   "\n"
	   "Available FLAGS are:\n"
	   "  /r    print in \"raw\" form; do not substitute typedefs\n"
	   "  /m    do not print methods defined in a class\n"
	   "  /M    print methods defined in a class\n"
	   "  /t    do not print typedefs defined in a class\n"
	   "  /T    print typedefs defined in a class\n"
	   "  /o    print offsets and sizes of fields in a struct (like "
	   "pahole)\n"
	   "  /x    use hexadecimal notation when displaying sizes and "
	   "offsets\n"
	   "        of struct members\n"
	   "  /d    use decimal notation when displaying sizes and offsets\n"
	   "        of struct members ");

  add_com ("whatis", class_vars, whatis_command,
	   "Print data type of expression EXP.\n"
	   "Only one level of typedefs is unrolled.  See also \"ptype\".");
}
