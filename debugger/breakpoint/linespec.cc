/* The linespec parser: tokens to a partly resolved linespec record,
   whose names are looked up as files, functions and labels.  */

#include <cctype>
#include <cstring>
#include <string>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/values/value.h"
#include "debugger/lang/language.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

/* A heap copy of the text of TOKEN, trailing white space removed.  */

static kiv::unique_xmalloc_ptr<char>
token_text_copy (const linespec_lexer_token &token)
{
  if (token.type == LSTOKEN_KEYWORD)
    return kiv::unique_xmalloc_ptr<char> (xstrdup (token.keyword));

  const char *end = remove_trailing_whitespace (token.text,
						token.text + token.length);
  return kiv::unique_xmalloc_ptr<char> (savestring (token.text,
						    end - token.text));
}

/* Throws the error for the current token, which the grammar does not
   allow where it stands.  */

[[noreturn]] static void
report_unexpected_token (linespec_parser *parser)
{
  linespec_lexer_token token = linespec_lexer_lex_current (parser);

  if (token.type == LSTOKEN_STRING || token.type == LSTOKEN_NUMBER
      || token.type == LSTOKEN_KEYWORD)
    {
      kiv::unique_xmalloc_ptr<char> text = token_text_copy (token);
      throw_error (ERROR_GENERIC,
		   "malformed linespec error: unexpected %s, \"%s\"",
		   linespec_token_kind_names[token.type], text.get ());
    }
  throw_error (ERROR_GENERIC, "malformed linespec error: unexpected %s",
	       linespec_token_kind_names[token.type]);
}

/* A line number from the convenience variable or value-history entry
   named by VARIABLE ("$foo", "$3", "$$2"); a sign of
   LINE_OFFSET_UNKNOWN when there is no such variable.  */

static struct line_offset
parse_linespec_variable (const char *variable)
{
  struct line_offset offset;
  int index = 0;
  const char *p = variable + 1;

  if (*p == '$')
    ++p;
  if (*p == '$')
    ++p;
  while (isdigit ((unsigned char) *p))
    ++p;

  if (*p == '\0')
    {
      /* A value-history reference.  */
      const char *num = variable + 1;
      bool negate = false;
      if (*num == '$')
	{
	  negate = true;
	  ++num;
	}
      index = (int) strtol (num, nullptr, 10);
      if (negate)
	index = -index;

      struct value *val = access_value_history (index);
      if (val->type ()->code () != TYPE_CODE_INT)
	error ("History values used in line specs must have integer "
	       "values.");
      offset.offset = (int) value_as_long (val);
      offset.sign = LINE_OFFSET_NONE;
      return offset;
    }

  struct internalvar *ivar = lookup_only_internalvar (variable + 1);
  if (ivar == nullptr)
    {
      offset.sign = LINE_OFFSET_UNKNOWN;
      offset.offset = 0;
      return offset;
    }

  LONGEST value;
  if (!get_internalvar_integer (ivar, &value))
    error ("Convenience variables used in line specs must have integer "
	   "values.");
  offset.offset = (int) value;
  offset.sign = LINE_OFFSET_NONE;
  return offset;
}

/* Moves the completion point past the number just read: to the next
   word (which completes as NEXT) after a space, or nowhere.  */

static void
set_point_after_offset (linespec_parser *parser, linespec_complete_what next)
{
  const char *stream = parser->lexer.stream;
  if (isspace ((unsigned char) *stream))
    {
      parser->completion_point = skip_spaces (stream);
      parser->completion_kind = next;
    }
  else
    {
      parser->completion_point = stream;
      parser->completion_kind = linespec_complete_what::NOTHING;
    }
}

/* Consumes the current token; the completion point moves to the stream
   unless the next token is the end of input.  */

static linespec_lexer_token
consume_token_moving_point (linespec_parser *parser)
{
  linespec_lexer_token next = linespec_lexer_peek (parser);
  if (next.type != LSTOKEN_EOI)
    parser->completion_point = parser->lexer.stream;
  return linespec_lexer_consume_token (parser);
}

/* Reads the line offset of the current number token and consumes it.  */

static void
read_line_offset (linespec_parser *parser)
{
  linespec_lexer_token token = linespec_lexer_lex_current (parser);
  kiv::unique_xmalloc_ptr<char> text = token_text_copy (token);
  parser->result.location.line_offset
    = linespec_parse_line_offset (text.get ());
  linespec_lexer_consume_token (parser);
}

/* Everything after the optional file name.  */

static void
parse_linespec_body (linespec_parser *parser)
{
  linespec_lexer_token token = linespec_lexer_lex_current (parser);
  struct linespec *ls = &parser->result;
  bool completing = parser->tracker != nullptr;

  switch (token.type)
    {
    case LSTOKEN_KEYWORD:
      parser->completion_kind = linespec_complete_what::NOTHING;
      report_unexpected_token (parser);

    case LSTOKEN_EOI:
      report_unexpected_token (parser);

    case LSTOKEN_NUMBER:
      set_point_after_offset (parser, linespec_complete_what::KEYWORD);
      read_line_offset (parser);
      token = linespec_lexer_lex_current (parser);
      if (token.type == LSTOKEN_COMMA)
	{
	  parser->completion_kind = linespec_complete_what::NOTHING;
	  return;
	}
      if (token.type == LSTOKEN_KEYWORD || token.type == LSTOKEN_EOI)
	return;
      report_unexpected_token (parser);

    case LSTOKEN_STRING:
      break;

    default:
      parser->completion_kind = linespec_complete_what::NOTHING;
      report_unexpected_token (parser);
    }

  /* A name.  */
  kiv::unique_xmalloc_ptr<char> name = token_text_copy (token);

  if (completing)
    ls->location.function_name = std::move (name);
  else
    {
      std::vector<block_symbol> symbols;
      std::vector<bound_minimal_symbol> minsyms;
      search_linespec_symbols (&parser->state, ls->symtabs, name.get (),
			       ls->location.function_match_type,
			       &symbols, &minsyms);
      if (!symbols.empty () || !minsyms.empty ())
	{
	  ls->function_symbols = std::move (symbols);
	  ls->minsyms = std::move (minsyms);
	  ls->location.function_name = std::move (name);
	}
      else
	{
	  std::vector<block_symbol> label_funcs;
	  std::vector<block_symbol> labels
	    = search_label_symbols (&parser->state, nullptr, &label_funcs,
				    name.get ());
	  if (!labels.empty ())
	    {
	      ls->labels.symbols = std::move (labels);
	      ls->labels.function_symbols = std::move (label_funcs);
	      ls->location.label_name = std::move (name);
	    }
	  else if (token.type == LSTOKEN_STRING && *token.text == '$')
	    {
	      ls->location.line_offset = parse_linespec_variable (name.get ());
	      if (ls->location.line_offset.sign == LINE_OFFSET_UNKNOWN)
		{
		  ls->location.function_name = std::move (name);
		  return;
		}
	    }
	  else
	    {
	      ls->location.function_name = std::move (name);
	      return;
	    }
	}
    }

  int previous_quote = parser->completion_quote;
  token = linespec_lexer_consume_token (parser);

  if (token.type == LSTOKEN_EOI)
    {
      if (previous_quote != 0 && parser->completion_quote == 0)
	parser->completion_kind = linespec_complete_what::KEYWORD;
      return;
    }
  if (token.type != LSTOKEN_COLON)
    return;

  /* A name and a colon: a line or a label follows.  */
  token = linespec_lexer_consume_token (parser);
  switch (token.type)
    {
    case LSTOKEN_NUMBER:
      set_point_after_offset (parser, linespec_complete_what::KEYWORD);
      read_line_offset (parser);
      return;

    case LSTOKEN_EOI:
      if (completing)
	{
	  parser->completion_kind = linespec_complete_what::LABEL;
	  return;
	}
      report_unexpected_token (parser);

    case LSTOKEN_STRING:
      break;

    default:
      report_unexpected_token (parser);
    }

  /* A label.  */
  parser->completion_kind = linespec_complete_what::LABEL;
  linespec_lexer_token &cur = parser->lexer.current;
  if (parser->completion_quote == 0)
    {
      /* The label ends at its first space.  */
      const char *space = (const char *) memchr (cur.text, ' ', cur.length);
      if (space != nullptr)
	{
	  cur.length = (int) (space - cur.text);
	  parser->lexer.stream = skip_spaces (space + 1);
	}
    }

  if (completing)
    {
      if (parser->lexer.stream > parser->lexer.start
	  && parser->lexer.stream[-1] == ' ')
	{
	  parser->completion_point = parser->lexer.stream;
	  parser->completion_kind = linespec_complete_what::KEYWORD;
	}
    }
  else
    {
      kiv::unique_xmalloc_ptr<char> label = token_text_copy (cur);
      std::vector<block_symbol> label_funcs;
      std::vector<block_symbol> labels
	= search_label_symbols (&parser->state, &ls->function_symbols,
				&label_funcs, label.get ());
      if (labels.empty ())
	throw_label_not_found (ls->location.function_name.get (),
			       label.get ());
      ls->labels.symbols = std::move (labels);
      ls->labels.function_symbols = std::move (label_funcs);
      ls->location.label_name = std::move (label);
    }

  token = consume_token_moving_point (parser);
  if (token.type == LSTOKEN_COLON)
    {
      token = linespec_lexer_consume_token (parser);
      if (token.type != LSTOKEN_NUMBER)
	report_unexpected_token (parser);
      read_line_offset (parser);
    }
}

std::vector<symtab_and_line>
parse_linespec (linespec_parser *parser, const char *arg,
		symbol_name_match_type match_type)
{
  kiv_assert (arg != nullptr);

  bool completing = parser->tracker != nullptr;
  struct linespec *ls = &parser->result;

  /* A linespec wholly inside quotes: 'file.c:42'.  */
  if (!completing && is_ada_operator (arg) == 0
      && (*arg == '"' || *arg == '\''))
    {
      const char *end = arg + 1;
      /* Find the closing quote the way the lexer does.  */
      const char *p = find_toplevel_char (end, *arg);
      while (p != nullptr && p[1] != '\0' && p[1] != ':')
	{
	  const char *q = find_toplevel_char (p + 1, *arg);
	  if (q == nullptr)
	    break;
	  p = q;
	}
      if (p != nullptr)
	{
	  const char *after = skip_spaces (p + 1);
	  if (*after == '\0' || linespec_lexer_lex_keyword (after) != nullptr)
	    {
	      ++arg;
	      parser->quote_enclosed = true;
	    }
	}
    }

  parser->lexer.start = arg;
  parser->lexer.stream = arg;
  parser->completion_point = arg;
  parser->completion_kind = linespec_complete_what::FUNCTION;
  ls->location.function_match_type = match_type;

  if (parser->state.default_symtab == nullptr)
    {
      symtab_and_line cursal = get_current_source_symtab_and_line ();
      parser->state.default_symtab = cursal.symtab;
      parser->state.default_line = cursal.line;
    }

  if (completing && (strcmp (arg, "-") == 0 || strcmp (arg, "+") == 0))
    return {};

  /* Objective-C selectors are not looked for: that language is not
     supported.  */

  linespec_lexer_token token = linespec_lexer_consume_token (parser);

  if (token.type == LSTOKEN_STRING && *token.text == '$')
    {
      if (!completing)
	ls->symtabs.push_back (nullptr);

      kiv::unique_xmalloc_ptr<char> var = token_text_copy (token);
      ls->location.line_offset = parse_linespec_variable (var.get ());
      if (ls->location.line_offset.sign != LINE_OFFSET_UNKNOWN)
	{
	  linespec_lexer_consume_token (parser);
	  goto convert;
	}
      /* Otherwise it is a name.  */
    }
  else if (token.type == LSTOKEN_EOI)
    {
      if (!completing)
	parser->completion_kind = linespec_complete_what::NOTHING;
      report_unexpected_token (parser);
    }
  else if (token.type != LSTOKEN_STRING && token.type != LSTOKEN_NUMBER)
    {
      parser->completion_kind = linespec_complete_what::NOTHING;
      report_unexpected_token (parser);
    }

  {
    kiv_exception file_exception;
    bool had_file_exception = false;

    /* A "$" token that named no variable has its null entry already.  */
    bool have_symtabs = !ls->symtabs.empty ();

    token = linespec_lexer_peek (parser);
    if (token.type == LSTOKEN_COLON)
      {
	kiv::unique_xmalloc_ptr<char> name
	  = token_text_copy (linespec_lexer_lex_current (parser));
	try
	  {
	    std::vector<symtab *> symtabs
	      = symtabs_for_file_name (name.get (),
				       parser->state.search_pspace);
	    ls->symtabs = std::move (symtabs);
	    ls->location.source_filename = std::move (name);
	    linespec_lexer_consume_token (parser);
	    linespec_lexer_consume_token (parser);
	  }
	catch (const kiv_exception_error &ex)
	  {
	    file_exception = ex;
	    had_file_exception = true;
	    if (!have_symtabs)
	      ls->symtabs.push_back (nullptr);
	  }
      }
    else if (!completing && token.type != LSTOKEN_EOI
	     && token.type != LSTOKEN_KEYWORD
	     && token.type != LSTOKEN_COMMA)
      {
	linespec_lexer_consume_token (parser);
	report_unexpected_token (parser);
      }
    else if (!have_symtabs)
      ls->symtabs.push_back (nullptr);

    parse_linespec_body (parser);

    if (!completing
	&& ls->function_symbols.empty ()
	&& ls->labels.symbols.empty ()
	&& ls->minsyms.empty ()
	&& ls->location.line_offset.sign == LINE_OFFSET_UNKNOWN)
      {
	if (had_file_exception)
	  throw_exception (std::move (file_exception));
	throw_symbol_not_found (ls->location.function_name.get (),
				ls->location.source_filename.get ());
      }
  }

 convert:
  token = linespec_lexer_lex_current (parser);
  if (token.type == LSTOKEN_KEYWORD)
    {
      parser->completion_point
	= skip_spaces (parser->lexer.stream + strlen (token.keyword));
      parser->completion_kind = linespec_complete_what::EXPRESSION;
    }
  else if (token.type != LSTOKEN_EOI)
    report_unexpected_token (parser);

  if (completing)
    return {};

  return linespec_to_sals (&parser->state, ls);
}
