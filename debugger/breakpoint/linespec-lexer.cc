/* The linespec lexer: keywords, numbers, names (quoted or not) and the
   punctuation of linespecs, and the small services built on it.  */

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/cp-abi.h"
#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/values/value.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

const char *const linespec_keywords[]
  = { "if", "thread", "task", "inferior", "-force-condition", nullptr };

/* Indexes of LINESPEC_KEYWORDS that are keywords as soon as they
   match.  */
#define IF_KEYWORD_INDEX 0
#define FORCE_KEYWORD_INDEX 4

const char *const linespec_token_kind_names[]
  = { "keyword", "colon", "string", "number", "comma", "end of input" };

static const char linespec_quote_characters[] = "\"'";

const char *
get_kiv_linespec_parser_quote_characters ()
{
  return linespec_quote_characters;
}

static bool
is_linespec_quote (char c)
{
  return c != '\0' && strchr (linespec_quote_characters, c) != nullptr;
}

static bool
is_space (char c)
{
  return isspace ((unsigned char) c) != 0;
}

static bool
is_ident_char (char c)
{
  return isalnum ((unsigned char) c) || c == '_';
}

/* Whether the keyword KW is at P and followed by white space (or, for
   "-force-condition", by the end of the text).  */

static bool
keyword_at (const char *p, int i)
{
  const char *kw = linespec_keywords[i];
  size_t len = strlen (kw);
  if (strncmp (p, kw, len) != 0)
    return false;
  if (is_space (p[len]))
    return true;
  return i == FORCE_KEYWORD_INDEX && p[len] == '\0';
}

const char *
linespec_lexer_lex_keyword (const char *p)
{
  if (p == nullptr)
    return nullptr;

  for (int i = 0; linespec_keywords[i] != nullptr; ++i)
    {
      if (!keyword_at (p, i))
	continue;

      if (i == IF_KEYWORD_INDEX || i == FORCE_KEYWORD_INDEX)
	return linespec_keywords[i];

      /* "thread", "task" and "inferior" followed by another keyword are
	 names: "break thread if x" sets a breakpoint on a function
	 named thread.  */
      const char *q = skip_spaces (p + strlen (linespec_keywords[i]));
      for (int j = 0; linespec_keywords[j] != nullptr; ++j)
	{
	  size_t len = strlen (linespec_keywords[j]);
	  if (strncmp (q, linespec_keywords[j], len) == 0
	      && is_space (q[len]))
	    return nullptr;
	}
      return linespec_keywords[i];
    }

  return nullptr;
}

/* The quoted operator names of Ada, in the order they are tried.  */
static const char *const ada_quoted_operator_names[] = {
  "\"+\"", "\"-\"", "\"*\"", "\"/\"", "\"mod\"", "\"rem\"", "\"**\"",
  "\"<\"", "\"<=\"", "\">\"", "\">=\"", "\"=\"", "\"/=\"", "\"and\"",
  "\"or\"", "\"xor\"", "\"&\"", "\"abs\"", "\"not\"", nullptr
};

int
is_ada_operator (const char *string)
{
  if (string == nullptr)
    return 0;
  for (int i = 0; ada_quoted_operator_names[i] != nullptr; ++i)
    {
      size_t len = strlen (ada_quoted_operator_names[i]);
      if (strncmp (string, ada_quoted_operator_names[i], len) == 0)
	return (int) len;
    }
  return 0;
}

struct line_offset
linespec_parse_line_offset (const char *string)
{
  const char *start = string;
  struct line_offset line_offset;

  if (*string == '+')
    {
      line_offset.sign = LINE_OFFSET_PLUS;
      ++string;
    }
  else if (*string == '-')
    {
      line_offset.sign = LINE_OFFSET_MINUS;
      ++string;
    }
  else
    line_offset.sign = LINE_OFFSET_NONE;

  if (*string != '\0' && !isdigit ((unsigned char) *string))
    error ("malformed line offset: \"%s\"", start);

  /* Like atoi, without its undefined behaviour on overflow.  */
  line_offset.offset = (int) strtol (string, nullptr, 10);
  return line_offset;
}

/* The closing quote QUOTE of the string that begins at START: a quote
   directly followed by a colon or by the end always closes; otherwise
   the last one.  */

static const char *
find_closing_quote (const char *start, char quote)
{
  const char *p = find_toplevel_char (start, quote);
  while (p != nullptr && p[1] != '\0' && p[1] != ':')
    {
      const char *q = find_toplevel_char (p + 1, quote);
      if (q == nullptr)
	break;
      p = q;
    }
  return p;
}

/* Whether the quote at P closes a quote-enclosed linespec: only white
   space and then the end or a keyword follow it.  */

static bool
closes_quote_enclosed_linespec (const char *p)
{
  const char *q = skip_spaces (p + 1);
  return *q == '\0' || linespec_lexer_lex_keyword (q) != nullptr;
}

/* Whether the language of PARSER is LANG.  */

static bool
parser_language_is (const linespec_parser *parser, enum language lang)
{
  return (parser->state.language != nullptr
	  && parser->state.language->la_language == lang);
}

/* Whether "operator" at OP begins an operator name that ends with the
   comma at COMMA.  */

static bool
comma_ends_operator_name (const char *op, const char *comma)
{
  std::string name (op, comma + 1 - op);
  try
    {
      return is_operator_name (name.c_str ()) != 0;
    }
  catch (const kiv_exception_error &)
    {
      /* No C++ ABI to ask: "operator" followed by punctuation is an
	 operator name.  */
      const char *p = skip_spaces (op + 8);
      return p == comma;
    }
}

static bool
linespec_lexer_try_number (linespec_parser *parser,
			   linespec_lexer_token *token)
{
  const char *p = parser->lexer.stream;
  token->type = LSTOKEN_NUMBER;
  token->text = p;

  if (*p == '+' || *p == '-')
    ++p;
  while (isdigit ((unsigned char) *p))
    ++p;

  if (*p == '\0' || is_space (*p) || *p == ',' || *p == ':'
      || is_linespec_quote (*p))
    {
      token->length = (int) (p - token->text);
      parser->lexer.stream = p;
      return true;
    }
  return false;
}

static linespec_lexer_token
linespec_lexer_lex_string (linespec_parser *parser)
{
  linespec_lexer_token token;
  token.type = LSTOKEN_STRING;
  const char *start = parser->lexer.stream;

  if (is_linespec_quote (*start))
    {
      if (parser_language_is (parser, language_ada) && *start == '"')
	{
	  int len = is_ada_operator (start);
	  if (len > 0)
	    {
	      token.text = start;
	      token.length = len;
	      parser->lexer.stream = start + len;
	      return token;
	    }
	}

      char quote = *start;
      token.text = start + 1;
      const char *end = find_closing_quote (token.text, quote);
      parser->completion_quote = quote;
      parser->completion_quote_end = end;

      if (end == nullptr)
	{
	  if (parser->tracker == nullptr)
	    error ("unmatched quote");
	  token.length = (int) strlen (token.text);
	  parser->lexer.stream = token.text + token.length;
	  return token;
	}

      token.length = (int) (end - token.text);
      parser->lexer.stream = end + 1;
      return token;
    }

  token.text = start;
  const char *&stream = parser->lexer.stream;
  while (true)
    {
      char c = *stream;

      if (is_space (c))
	{
	  const char *p = skip_spaces (stream);
	  if (linespec_lexer_lex_keyword (p) != nullptr)
	    break;
	  stream = p;
	  continue;
	}

      if (c == ':')
	{
	  if (stream[1] == ':')
	    {
	      stream += 2;
	      continue;
	    }
	  /* The colon of an ABI tag: "f[abi:cxx11]".  */
	  if (stream - start >= 5 && strncmp (stream - 4, "[abi", 4) == 0)
	    {
	      ++stream;
	      continue;
	    }
	  /* A drive letter: "c:/src/x.c".  */
	  if (stream - start == 1 && stream[1] == '/')
	    {
	      ++stream;
	      continue;
	    }
	  break;
	}

      if (c == '\0')
	break;

      if (parser->quote_enclosed && is_linespec_quote (c)
	  && closes_quote_enclosed_linespec (stream))
	break;

      if (c == '(' || c == '<')
	{
	  if (c == '<' && parser_language_is (parser, language_cplus)
	      && stream - start >= 8)
	    {
	      const char *p = stream;
	      while (p > start && is_space (p[-1]))
		--p;
	      if (p - start >= 8
		  && strncmp (p - 8, "operator", 8) == 0
		  && (p - 8 == start || !is_ident_char (p[-9])))
		{
		  ++stream;
		  if (*stream == '<')
		    ++stream;
		  continue;
		}
	    }

	  /* Skip a parameter or template argument list.  */
	  char open = c;
	  char close = c == '(' ? ')' : '>';
	  int depth = 0;
	  const char *p = stream;
	  for (; *p != '\0'; ++p)
	    {
	      if (*p == open)
		++depth;
	      else if (*p == close && --depth == 0)
		{
		  ++p;
		  break;
		}
	    }
	  stream = p;
	  if (*stream == '\0')
	    break;
	  continue;
	}

      if (c == ',')
	{
	  if (parser_language_is (parser, language_cplus)
	      && stream - start > 8)
	    {
	      std::string taken (start, stream - start);
	      size_t op = taken.find ("operator");
	      if (op != std::string::npos
		  && comma_ends_operator_name (start + op, stream))
		{
		  ++stream;
		  continue;
		}
	    }
	  break;
	}

      ++stream;
    }

  token.length = (int) (stream - start);
  return token;
}

linespec_lexer_token
linespec_lexer_lex_current (linespec_parser *parser)
{
  if (parser->lexer.current.type != LSTOKEN_CONSUMED)
    return parser->lexer.current;

  linespec_lexer_token &token = parser->lexer.current;
  token = linespec_lexer_token ();

  parser->lexer.stream = skip_spaces (parser->lexer.stream);
  const char *p = parser->lexer.stream;

  const char *kw = linespec_lexer_lex_keyword (p);
  if (kw != nullptr)
    {
      token.type = LSTOKEN_KEYWORD;
      token.keyword = kw;
      return token;
    }

  switch (*p)
    {
    case '\0':
      token.type = LSTOKEN_EOI;
      break;

    case '+': case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      if (!linespec_lexer_try_number (parser, &token))
	token = linespec_lexer_lex_string (parser);
      break;

    case ':':
      if (p[1] == ':')
	token = linespec_lexer_lex_string (parser);
      else
	{
	  token.type = LSTOKEN_COLON;
	  token.text = p;
	  token.length = 1;
	  ++parser->lexer.stream;
	}
      break;

    case '"':
    case '\'':
      if (parser->quote_enclosed && closes_quote_enclosed_linespec (p))
	{
	  ++parser->lexer.stream;
	  token.type = LSTOKEN_EOI;
	}
      else
	token = linespec_lexer_lex_string (parser);
      break;

    case ',':
      token.type = LSTOKEN_COMMA;
      token.text = p;
      token.length = 1;
      ++parser->lexer.stream;
      break;

    default:
      token = linespec_lexer_lex_string (parser);
      break;
    }

  return token;
}

linespec_lexer_token
linespec_lexer_consume_token (linespec_parser *parser)
{
  kiv_assert (parser->lexer.current.type != LSTOKEN_EOI);

  bool advance_word = (parser->lexer.current.type != LSTOKEN_STRING
		       || *parser->lexer.stream != '\0');

  if (parser->completion_quote != 0)
    {
      kiv_assert (parser->lexer.current.type == LSTOKEN_STRING);
      if (*parser->lexer.stream != '\0')
	{
	  parser->completion_quote = 0;
	  parser->completion_quote_end = nullptr;
	}
    }

  parser->lexer.current.type = LSTOKEN_CONSUMED;
  linespec_lexer_lex_current (parser);

  if (parser->lexer.current.type == LSTOKEN_STRING)
    parser->completion_point = parser->lexer.current.text;
  else if (advance_word)
    parser->completion_point = parser->lexer.stream;

  return parser->lexer.current;
}

linespec_lexer_token
linespec_lexer_peek (linespec_parser *parser)
{
  const char *saved_stream = parser->lexer.stream;
  linespec_lexer_token saved_token = parser->lexer.current;
  int saved_quote = parser->completion_quote;
  const char *saved_quote_end = parser->completion_quote_end;
  const char *saved_point = parser->completion_point;

  linespec_lexer_token next = linespec_lexer_consume_token (parser);

  parser->lexer.stream = saved_stream;
  parser->lexer.current = saved_token;
  parser->completion_quote = saved_quote;
  parser->completion_quote_end = saved_quote_end;
  parser->completion_point = saved_point;
  return next;
}

linespec_parser::linespec_parser (int flags,
				  const struct language_defn *language,
				  struct program_space *search_pspace,
				  struct symtab *default_symtab,
				  int default_line,
				  struct linespec_result *canonical)
{
  state.language = language;
  state.program_space = current_program_space;
  state.search_pspace = search_pspace;
  state.default_symtab = default_symtab;
  state.default_line = default_line;
  state.skip_prologue = (flags & DECODE_LINE_SKIP_PROLOGUE) != 0;
  state.list_mode = (flags & DECODE_LINE_LIST_MODE) != 0;
  state.canonical = canonical;
}

void
linespec_lex_to_end (const char **stringp)
{
  if (stringp == nullptr || *stringp == nullptr)
    return;

  linespec_parser parser (0, current_language, nullptr, nullptr, 0,
			  nullptr);
  parser.lexer.start = parser.lexer.stream = *stringp;
  const char *orig = *stringp;

  while (true)
    {
      linespec_lexer_token token = linespec_lexer_peek (&parser);
      if (token.type == LSTOKEN_COMMA)
	break;
      /* The first token is lexed by the first consume.  */
      token = linespec_lexer_consume_token (&parser);
      if (token.type == LSTOKEN_EOI || token.type == LSTOKEN_KEYWORD)
	break;
    }

  *stringp += parser.lexer.stream - orig;
}

CORE_ADDR
linespec_expression_to_pc (const char **exp_ptr)
{
  if (current_program_space != nullptr
      && current_program_space->executing_startup)
    throw_error (ERROR_NOT_FOUND,
		 "cannot evaluate expressions while program space is "
		 "in startup");

  ++*exp_ptr;
  return value_as_address (parse_to_comma_and_eval (exp_ptr));
}
