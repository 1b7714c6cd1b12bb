/* The parser state shared by the expression parsers and the entry
   points that parse expression texts.  */

#include "debugger/lang/parser-defs.h"

#include <cstdarg>
#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/completer.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/output/ui-file.h"
#include "debugger/values/target-float.h"
#include "debugger/symtab/symbol-completion.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

unsigned int expressiondebug = 0;
static bool parser_debug;

static void
show_expressiondebug (struct ui_file *file, int from_tty,
		      struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Expression debugging is %s.\n", value);
}

static void
show_parserdebug (struct ui_file *file, int from_tty,
		  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Parser debugging is %s.\n", value);
}

void
innermost_block_tracker::update (const struct block *b,
				 innermost_block_tracker_types t)
{
  if ((m_types & t) != 0
      && (m_innermost_block == nullptr
	  || m_innermost_block->contains (b)))
    m_innermost_block = b;
}

bool
expr_complete_tag::complete (struct expression *exp,
			     completion_tracker &tracker)
{
  collect_symbol_completion_matches_type (tracker, m_name.get (),
					  m_name.get (), m_code);
  return true;
}

void
parser_state::mark_struct_expression (expr::structop_base_operation *op)
{
  kiv_assert (parse_completion && m_completion_state == nullptr);
  m_completion_state.reset (new expr_complete_structop (op));
}

void
parser_state::mark_completion_tag (enum type_code tag, const char *ptr,
				   int length)
{
  kiv_assert (parse_completion && m_completion_state == nullptr);
  kiv_assert (tag == TYPE_CODE_UNION
	      || tag == TYPE_CODE_STRUCT
	      || tag == TYPE_CODE_ENUM);
  m_completion_state.reset
    (new expr_complete_tag (tag, kiv::unique_xmalloc_ptr<char>
				 (xstrndup (ptr, length))));
}

/* Whether reading SYM needs a frame.  The frame layer's answer
   replaces this one.  */

__attribute__ ((weak)) bool
symbol_read_needs_frame (struct symbol *sym)
{
  if (sym->computed_ops () != nullptr
      && sym->computed_ops ()->get_symbol_read_needs != nullptr)
    return (sym->computed_ops ()->get_symbol_read_needs (sym)
	    == SYMBOL_NEEDS_FRAME);

  switch (sym->aclass ())
    {
    case LOC_REGISTER:
    case LOC_ARG:
    case LOC_REF_ARG:
    case LOC_REGPARM_ADDR:
    case LOC_LOCAL:
      return true;
    default:
      return false;
    }
}

/* The error for a name found nowhere.  */

[[noreturn]] static void
error_no_symbol (const char *name)
{
  if (have_full_symbols () || have_partial_symbols ())
    error ("No symbol \"%s\" in current context.", name);
  else
    error ("No symbol table is loaded.  Use the \"file\" command.");
}

void
parser_state::push_symbol (const char *name, block_symbol sym)
{
  if (sym.symbol != nullptr)
    {
      if (symbol_read_needs_frame (sym.symbol))
	block_tracker->update (sym.block, INNERMOST_FOR_SYMBOLS);
      push_new<expr::var_value_operation> (sym);
    }
  else
    {
      bound_minimal_symbol msymbol = lookup_bound_minimal_symbol (name);
      if (msymbol.minsym != nullptr)
	push_new<expr::var_msym_value_operation> (msymbol);
      else
	error_no_symbol (name);
    }
}

/* The number of a register named NAME of ARCH, or -1.  */

static int
register_number_by_name (struct kivarch *arch, const char *name, int len)
{
  if (arch == nullptr)
    return -1;
  int n = kivarch_num_regs (arch) + kivarch_num_pseudo_regs (arch);
  for (int i = 0; i < n; i++)
    {
      const char *rname = kivarch_register_name (arch, i);
      if (rname != nullptr && (int) strlen (rname) == len
	  && strncmp (rname, name, len) == 0)
	return i;
    }
  return -1;
}

void
parser_state::push_dollar (struct stoken str)
{
  int negate = 0;
  int i = 1;

  /* "$" and "$$" with optional digits: history references.  */
  if (str.length >= 2 && str.ptr[1] == '$')
    {
      negate = 1;
      i = 2;
    }
  if (i == str.length)
    {
      /* "$" or "$$".  */
      push_new<expr::last_operation> (negate ? -1 : 0);
      return;
    }
  for (; i < str.length; i++)
    if (!(str.ptr[i] >= '0' && str.ptr[i] <= '9'))
      break;
  if (i == str.length)
    {
      i = atoi (str.ptr + 1 + negate);
      if (negate)
	i = -i;
      push_new<expr::last_operation> (i);
      return;
    }

  /* A register.  */
  if (register_number_by_name (arch (), str.ptr + 1, str.length - 1) >= 0)
    {
      block_tracker->update (expression_context_block,
			     INNERMOST_FOR_REGISTERS);
      push_new<expr::register_operation> (copy_name ({ str.ptr + 1,
							 str.length - 1 }));
      return;
    }

  /* An existing convenience variable.  */
  std::string name = copy_name ({ str.ptr + 1, str.length - 1 });
  struct internalvar *isym = lookup_only_internalvar (name.c_str ());
  if (isym != nullptr)
    {
      push_new<expr::internalvar_operation> (isym);
      return;
    }

  /* A symbol whose name begins with "$".  */
  std::string full = copy_name (str);
  struct block_symbol sym
    = lookup_symbol (full.c_str (), nullptr,
		     SEARCH_VAR_DOMAIN | SEARCH_FUNCTION_DOMAIN, nullptr);
  if (sym.symbol != nullptr)
    {
      push_new<expr::var_value_operation> (sym);
      return;
    }
  bound_minimal_symbol msym = lookup_bound_minimal_symbol (full.c_str ());
  if (msym.minsym != nullptr)
    {
      push_new<expr::var_msym_value_operation> (msym);
      return;
    }

  /* A new convenience variable.  */
  push_new<expr::internalvar_operation> (create_internalvar (name.c_str ()));
}

void
parser_state::push_c_string (int kind, struct stoken_vector *vec)
{
  std::vector<std::string> data (vec->len);
  for (int i = 0; i < vec->len; ++i)
    data[i] = std::string (vec->tokens[i].ptr, vec->tokens[i].length);

  push_new<expr::c_string_operation> ((enum c_string_type_values) kind,
				      std::move (data));
}

void
parser_state::parse_error (const char *msg)
{
  if (prev_lexptr != nullptr)
    lexptr = prev_lexptr;

  if (*lexptr != '\0')
    error ("A %s in expression, near `%s'.", msg, lexptr);
  else
    error ("A %s in expression, near the end of `%s'.", msg,
	   start_of_input);
}

std::string
copy_name (struct stoken token)
{
  return std::string (token.ptr, token.length);
}

const char *
find_template_name_end (const char *p)
{
  int depth = 1;
  int just_seen_right = 0;
  int just_seen_colon = 0;
  int just_seen_space = 0;

  if (p == nullptr || *p != '<')
    return nullptr;

  while (*++p)
    {
      switch (*p)
	{
	case '\'':
	case '\"':
	case '{':
	case '}':
	  return nullptr;
	case ':':
	  if (just_seen_colon >= 2)
	    return nullptr;
	  just_seen_colon++;
	  just_seen_right = 0;
	  break;
	case '<':
	  if (just_seen_colon || just_seen_right)
	    return nullptr;
	  depth++;
	  break;
	case '>':
	  if (just_seen_colon || just_seen_right)
	    return nullptr;
	  just_seen_right = 1;
	  depth--;
	  if (depth == 0)
	    return p + 1;
	  break;
	default:
	  if (ISALNUM (*p) || *p == ' ' || *p == '_' || *p == ','
	      || *p == '&' || *p == '*' || *p == '(' || *p == ')'
	      || *p == '[' || *p == ']')
	    {
	      just_seen_right = 0;
	      just_seen_colon = 0;
	    }
	  else
	    return nullptr;
	  break;
	}
      (void) just_seen_space;
    }
  return nullptr;
}

bool
parse_float (const char *p, int len, const struct type *type,
	     kiv_byte *data)
{
  return target_float_from_string (data, type, std::string (p, len));
}

bool
fits_in_type (int n_sign, ULONGEST n, int type_bits, bool type_signed_p)
{
  /* A negative zero counts as positive.  */
  if (n_sign == -1 && n == 0)
    n_sign = 1;

  if (n_sign == -1 && !type_signed_p)
    return false;

  if (type_bits > (int) sizeof (ULONGEST) * 8)
    return true;

  ULONGEST smax = ((ULONGEST) 1) << (type_bits - 1);
  if (n_sign == -1)
    return n <= smax;
  else if (n_sign == 1 && type_signed_p)
    return n < smax;
  else if (n_sign == 1 && !type_signed_p)
    return (n >> 1) >> (type_bits - 1) == 0;
  else
    kiv_assert_not_reached ("unexpected sign");
}

bool
fits_in_type (int n_sign, const kiv_mpz &n, int type_bits,
	      bool type_signed_p)
{
  kiv_assert (n.sgn () >= 0);

  if (n.sgn () == 0)
    return true;

  if (n_sign == -1 && !type_signed_p)
    return false;

  kiv_mpz max = kiv_mpz::pow (2, type_signed_p ? type_bits - 1 : type_bits);
  if (n_sign == -1)
    return n <= max;
  return n < max;
}

void
parser_fprintf (FILE *x, const char *y, ...)
{
  va_list args;

  va_start (args, y);
  if (x != stderr)
    kiv_puts (" Unknown FILE used.\n", kiv_stderr);
  kiv_vprintf (kiv_stderr, y, args);
  va_end (args);
}

/* Parse the text at *STRINGPTR.  */

static expression_up
parse_exp_worker (const char **stringptr, CORE_ADDR pc,
		  const struct block *block, parser_flags flags,
		  innermost_block_tracker *tracker,
		  std::unique_ptr<expr_completion_base> *completer)
{
  const struct language_defn *lang = nullptr;

  if (*stringptr == nullptr || **stringptr == '\0')
    error_no_arg ("expression to compute");

  innermost_block_tracker local_tracker;
  if (tracker == nullptr)
    tracker = &local_tracker;

  const struct block *expression_context_block = block;
  CORE_ADDR expression_context_pc = 0;

  if ((flags & PARSER_FLAG_LEAVE_BLOCK_ALONE) == 0)
    {
      /* Without frames and without a default source file there is no
	 context block to take.  */
      if (expression_context_block != nullptr)
	expression_context_pc = (pc == 0
				 ? expression_context_block->entry_pc ()
				 : pc);
    }

  if (language_mode == 0 && block != nullptr)
    {
      struct symbol *func = block->linkage_function ();
      if (func != nullptr && func->language () != language_unknown
	  && language_defn::languages[func->language ()] != nullptr)
	lang = language_def (func->language ());
    }
  if (lang == nullptr)
    lang = current_language;

  /* The architecture of the expression; parsing needs none until a
     literal's type is asked for.  */
  struct kivarch *arch = get_current_arch ();
  if (arch == nullptr)
    error ("No architecture is selected.");

  parser_state ps (lang, arch, expression_context_block,
		   expression_context_pc, flags, *stringptr,
		   completer != nullptr, tracker);

  scoped_restore_current_language lang_saver;
  set_language (lang->la_language);

  try
    {
      lang->parser (&ps);
    }
  catch (const kiv_exception_error &except)
    {
      /* While completing, a parse error after the completion point is
	 expected.  */
      if (!ps.parse_completion || ps.expout->op == nullptr)
	throw;
    }

  expression_up result = ps.release ();
  if (result->op != nullptr)
    result->op->set_outermost ();

  if (expressiondebug)
    dump_expression (result.get (), kiv_stdlog);

  if (completer != nullptr)
    *completer = std::move (ps.m_completion_state);
  *stringptr = ps.lexptr;
  return result;
}

expression_up
parse_exp_1 (const char **stringptr, CORE_ADDR pc, const struct block *block,
	     parser_flags flags, innermost_block_tracker *tracker)
{
  return parse_exp_worker (stringptr, pc, block, flags, tracker, nullptr);
}

expression_up
parse_expression (const char *string, innermost_block_tracker *tracker,
		  parser_flags flags)
{
  expression_up exp = parse_exp_worker (&string, 0, nullptr, flags, tracker,
					nullptr);
  if (*string)
    error ("Junk after end of expression.");
  return exp;
}

expression_up
parse_expression_with_language (const char *string, enum language lang)
{
  std::optional<scoped_restore_current_language> lang_saver;
  if (current_language->la_language != lang)
    {
      lang_saver.emplace ();
      set_language (lang);
    }

  return parse_expression (string);
}

expression_up
parse_expression_for_completion
  (const char *string, std::unique_ptr<expr_completion_base> *completer)
{
  expression_up exp;

  try
    {
      exp = parse_exp_worker (&string, 0, nullptr, 0, nullptr, completer);
    }
  catch (const kiv_exception_error &except)
    {
      return nullptr;
    }

  if (*completer == nullptr)
    return nullptr;
  return exp;
}

void _initialize_parse ();
void
_initialize_parse ()
{
  add_setshow_zuinteger_cmd ("expression", class_maintenance,
			     &expressiondebug,
			     "Set expression debugging.",
			     "Show expression debugging.",
			     "When non-zero, the internal representation "
			     "of expressions will be printed.",
			     nullptr,
			     show_expressiondebug,
			     &setdebuglist, &showdebuglist);
  add_setshow_boolean_cmd ("parser", class_maintenance,
			   &parser_debug,
			   "Set parser debugging.",
			   "Show parser debugging.",
			   "When non-zero, expression parser tracing will "
			   "be enabled.",
			   nullptr,
			   show_parserdebug,
			   &setdebuglist, &showdebuglist);
}
