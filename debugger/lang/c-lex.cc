/* The lexer of C-family expressions, the classification of names and
   the entry of the C parser.  */

#include "debugger/lang/c-parse.h"

#include <cstring>
#include <string>
#include <vector>

#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/c-lang.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/values/valprint.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

/* The tokens, last: their names are plain words.  */
#include "debugger/lang/c-exp.h"

/* Whether C is a letter of a name: ASCII letters and bytes of 0x80
   and above.  */

static bool
c_ident_is_alpha (unsigned char c)
{
  return ISALPHA (c) || c >= 0x80;
}

static bool
c_ident_is_alnum (unsigned char c)
{
  return ISALNUM (c) || c >= 0x80;
}

struct parser_state *c_parse_pstate;
struct c_parse_state *c_parse_cpstate;

#define pstate c_parse_pstate
#define cpstate c_parse_cpstate

/* The lexer's state between tokens of one parse.  */

/* The last token was "." (not starting a number) or "->".  */
static bool last_was_structop;

/* A name was read at the end of the input while completing.  */
static bool saw_name_at_eos;

/* The depth of open parentheses and brackets.  */
static int paren_depth;

/* The contents of the last string or character literal.  */
static std::string tempbuf;

struct stoken
c_make_stoken (const char *s)
{
  struct stoken ret = { s, (int) strlen (s) };
  return ret;
}

bool
c_type_is_aggregate (struct type *type)
{
  type = check_typedef (type);
  return (type != nullptr
	  && (type->code () == TYPE_CODE_STRUCT
	      || type->code () == TYPE_CODE_UNION
	      || type->code () == TYPE_CODE_NAMESPACE
	      || (type->code () == TYPE_CODE_ENUM
		  && type->is_declared_class ())));
}

struct type *
c_parse_lookup_type (struct parser_state *ps, const char *name)
{
  struct type *type = language_lookup_primitive_type (ps->language (),
						      ps->arch (), name);
  if (type != nullptr)
    return type;
  return lookup_typename (ps->language (), name,
			  ps->expression_context_block, 0);
}

struct type *
c_parse_lookup_signed (struct parser_state *ps, const char *name)
{
  /* "signed char" is a type of its own.  */
  if (strcmp (name, "char") == 0)
    return c_parse_lookup_type (ps, "signed char");
  return c_parse_lookup_type (ps, name);
}

struct type *
c_parse_lookup_unsigned (struct parser_state *ps, const char *name)
{
  std::string uns = std::string ("unsigned ") + name;
  return c_parse_lookup_type (ps, uns.c_str ());
}

struct type *
c_parse_int_type (struct parser_state *ps)
{
  return c_parse_lookup_signed (ps, "int");
}

int
c_parse_number (struct parser_state *par_state,
		const char *buf, int len, int parsed_float,
		C_YYSTYPE *putithere)
{
  ULONGEST n = 0;
  ULONGEST prevn = 0;

  int i = 0;
  int c;
  int base = input_radix;
  int unsigned_p = 0;

  /* The number of "L" suffixes.  */
  int long_p = 0;

  /* An imaginary literal ends in "i".  */
  bool imaginary_p = false;

  /* The text, with the suffixes removed.  */
  std::string text (buf, len);
  const char *p = text.c_str ();

  if (parsed_float)
    {
      if (len >= 1 && p[len - 1] == 'i')
	{
	  imaginary_p = true;
	  --len;
	}

      /* Decimal floating point.  */
      if (len >= 2 && p[len - 2] == 'd' && p[len - 1] == 'f')
	{
	  putithere->typed_val_float.type
	    = builtin_type (par_state->arch ())->builtin_decfloat;
	  len -= 2;
	}
      else if (len >= 2 && p[len - 2] == 'd' && p[len - 1] == 'd')
	{
	  putithere->typed_val_float.type
	    = builtin_type (par_state->arch ())->builtin_decdouble;
	  len -= 2;
	}
      else if (len >= 2 && p[len - 2] == 'd' && p[len - 1] == 'l')
	{
	  putithere->typed_val_float.type
	    = builtin_type (par_state->arch ())->builtin_declong;
	  len -= 2;
	}
      /* "f" and "l" suffixes.  */
      else if (len >= 1 && TOLOWER (p[len - 1]) == 'f')
	{
	  putithere->typed_val_float.type
	    = builtin_type (par_state->arch ())->builtin_float;
	  len -= 1;
	}
      else if (len >= 1 && TOLOWER (p[len - 1]) == 'l')
	{
	  putithere->typed_val_float.type
	    = builtin_type (par_state->arch ())->builtin_long_double;
	  len -= 1;
	}
      else
	putithere->typed_val_float.type
	  = builtin_type (par_state->arch ())->builtin_double;

      if (!parse_float (p, len,
			putithere->typed_val_float.type,
			putithere->typed_val_float.val))
	return ERROR;

      if (imaginary_p)
	{
	  /* Decimal floating point has no complex form.  */
	  if (!can_create_complex_type (putithere->typed_val_float.type))
	    return ERROR;
	  putithere->typed_val_float.type
	    = init_complex_type (nullptr, putithere->typed_val_float.type);
	}

      return imaginary_p ? COMPLEX_FLOAT : FLOAT;
    }

  /* Handle base-switching prefixes 0x, 0t, 0d, 0.  */
  if (p[0] == '0' && len > 1)
    switch (p[1])
      {
      case 'x':
      case 'X':
	if (len >= 3)
	  {
	    p += 2;
	    base = 16;
	    len -= 2;
	  }
	break;

      case 'b':
      case 'B':
	if (len >= 3)
	  {
	    p += 2;
	    base = 2;
	    len -= 2;
	  }
	break;

      case 't':
      case 'T':
      case 'd':
      case 'D':
	if (len >= 3)
	  {
	    p += 2;
	    base = 10;
	    len -= 2;
	  }
	break;

      default:
	base = 8;
	break;
      }

  bool saw_suffix = false;
  while (len-- > 0)
    {
      c = *p++;
      if (c >= 'A' && c <= 'Z')
	c += 'a' - 'A';
      if (c == 'l')
	{
	  ++long_p;
	  saw_suffix = true;
	  continue;
	}
      if (c == 'u')
	{
	  unsigned_p = 1;
	  saw_suffix = true;
	  continue;
	}
      if (c == 'i')
	{
	  imaginary_p = true;
	  saw_suffix = true;
	  continue;
	}

      if (c >= '0' && c <= '9')
	i = c - '0';
      else if (base > 10 && c >= 'a' && c <= 'f')
	i = c - 'a' + 10;
      else
	return ERROR;

      /* No digit after a suffix, and none beyond the base.  */
      if (saw_suffix || i >= base)
	return ERROR;

      prevn = n;
      n = n * base + i;

      /* Overflow: the value stopped growing.  */
      if (n <= prevn && !(n == 0 && prevn == 0))
	error ("Numeric constant too large.");
    }

  struct kivarch *arch = par_state->arch ();
  int int_bits = kivarch_int_bit (arch);
  int long_bits = kivarch_long_bit (arch);
  int long_long_bits = kivarch_long_long_bit (arch);
  bool have_signed
    /* No signed type for an unsigned suffix.  */
    = !unsigned_p;
  bool have_unsigned
    = ((/* An unsigned suffix.  */
	unsigned_p)
       || (/* Not decimal.  */
	   base != 10)
       || (/* Does not fit the largest signed type.  */
	   !fits_in_type (1, n, long_long_bits, true)));
  bool have_int
    /* No int for one or more "l" suffixes.  */
    = !long_p;
  bool have_long
    /* No long for "ll" suffixes.  */
    = long_p <= 1;
  struct type *type;
  if (have_int && have_signed && fits_in_type (1, n, int_bits, true))
    type = builtin_type (arch)->builtin_int;
  else if (have_int && have_unsigned && fits_in_type (1, n, int_bits, false))
    type = builtin_type (arch)->builtin_unsigned_int;
  else if (have_long && have_signed && fits_in_type (1, n, long_bits, true))
    type = builtin_type (arch)->builtin_long;
  else if (have_long && have_unsigned
	   && fits_in_type (1, n, long_bits, false))
    type = builtin_type (arch)->builtin_unsigned_long;
  else if (have_signed && fits_in_type (1, n, long_long_bits, true))
    type = builtin_type (arch)->builtin_long_long;
  else if (have_unsigned && fits_in_type (1, n, long_long_bits, false))
    type = builtin_type (arch)->builtin_unsigned_long_long;
  else
    error ("Numeric constant too large.");

  putithere->typed_val_int.type = type;
  putithere->typed_val_int.val = (LONGEST) n;

  if (imaginary_p)
    putithere->typed_val_int.type
      = init_complex_type (nullptr, putithere->typed_val_int.type);

  return imaginary_p ? COMPLEX_INT : INT;
}

int
c_parse_escape (const char **ptr, struct obstack *output)
{
  const char *tokptr = *ptr;
  int result = 1;

  /* Some escape sequences undergo character set conversion; those are
     kept escaped for the literal's evaluation.  */
  switch (*tokptr)
    {
      /* Hex escapes do not undergo character set conversion, so keep
	 the escape sequence for later.  */
    case 'x':
      if (output)
	obstack_append (output, "\\x", strlen ("\\x"));
      ++tokptr;
      if (!ISXDIGIT (*tokptr))
	error ("\\x escape without a following hex digit");
      while (ISXDIGIT (*tokptr))
	{
	  if (output)
	    obstack_append_byte (output, *tokptr);
	  ++tokptr;
	}
      break;

      /* Octal escapes do not undergo character set conversion, so keep
	 the escape sequence for later.  */
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      {
	int i;
	if (output)
	  obstack_append (output, "\\", strlen ("\\"));
	for (i = 0;
	     i < 3 && ISDIGIT (*tokptr) && *tokptr != '8' && *tokptr != '9';
	     ++i)
	  {
	    if (output)
	      obstack_append_byte (output, *tokptr);
	    ++tokptr;
	  }
      }
      break;

      /* We must pass backslash through so that it does not cause
	 quoting during the second expansion.  */
    case '\\':
      if (output)
	obstack_append (output, "\\\\", strlen ("\\\\"));
      ++tokptr;
      break;

      /* Universal character names.  */
    case 'u':
    case 'U':
      {
	char c = *tokptr;
	int i, len = c == 'U' ? 8 : 4;
	if (output)
	  {
	    obstack_append_byte (output, '\\');
	    obstack_append_byte (output, *tokptr);
	  }
	++tokptr;
	if (!ISXDIGIT (*tokptr))
	  error ("\\%c escape without a following hex digit", c);
	for (i = 0; i < len && ISXDIGIT (*tokptr); ++i)
	  {
	    if (output)
	      obstack_append_byte (output, *tokptr);
	    ++tokptr;
	  }
      }
      break;

      /* We must handle these here since c_parse_escape is also used by
	 the macro expander.  */
    case 'a':
      if (output)
	obstack_append_byte (output, 7);
      ++tokptr;
      break;
    case 'b':
      if (output)
	obstack_append_byte (output, 8);
      ++tokptr;
      break;
    case 'e':
      if (output)
	obstack_append_byte (output, 27);
      ++tokptr;
      break;
    case 'f':
      if (output)
	obstack_append_byte (output, 12);
      ++tokptr;
      break;
    case 'n':
      if (output)
	obstack_append_byte (output, 10);
      ++tokptr;
      break;
    case 'r':
      if (output)
	obstack_append_byte (output, 13);
      ++tokptr;
      break;
    case 't':
      if (output)
	obstack_append_byte (output, 9);
      ++tokptr;
      break;
    case 'v':
      if (output)
	obstack_append_byte (output, 11);
      ++tokptr;
      break;

      /* A backslash-newline vanishes.  */
    case '\n':
      ++tokptr;
      result = 0;
      break;

      /* A NUL ends the literal; the caller reports it.  */
    case '\0':
      result = 0;
      break;

    default:
      if (output)
	obstack_append_byte (output, *tokptr);
      ++tokptr;
      break;
    }
  *ptr = tokptr;
  return result;
}

/* Parse a string or character literal at *OUTPTR (which may begin
   with a prefix); store it in VALUE.  Return the token.  */

static int
parse_string_or_char (const char *tokptr, const char **outptr,
		      struct typed_stoken *value, int *host_chars)
{
  int quote;
  c_string_type type;

  tempbuf.clear ();

  /* Record the string type.  */
  if (*tokptr == 'L')
    {
      type = C_STRING_WIDE;
      ++tokptr;
    }
  else if (*tokptr == 'u')
    {
      type = C_STRING_UTF16;
      ++tokptr;
    }
  else if (*tokptr == 'U')
    {
      type = C_STRING_UTF32;
      ++tokptr;
    }
  else
    type = C_STRING_PLAIN;

  /* Skip the quote.  */
  quote = *tokptr;
  if (quote == '\'')
    type |= C_STRING_IS_CHAR;
  ++tokptr;

  *host_chars = 0;

  auto_obstack escapes;
  while (*tokptr)
    {
      char c = *tokptr;
      if (c == '\\')
	{
	  ++tokptr;
	  *host_chars += c_parse_escape (&tokptr, &escapes);
	  size_t n = obstack_current_size (&escapes);
	  const char *bytes
	    = (const char *) obstack_close_object (&escapes);
	  tempbuf.append (bytes, n);
	}
      else if (c == quote)
	break;
      else
	{
	  tempbuf += c;
	  ++tokptr;
	  /* Counts bytes: a multi-byte host character counts as
	     several.  */
	  ++*host_chars;
	}
    }

  if (*tokptr != quote)
    {
      if (quote == '"')
	error ("Unterminated string in expression.");
      else
	error ("Unmatched single quote.");
    }
  ++tokptr;

  value->type = type;
  value->ptr = tempbuf.c_str ();
  value->length = tempbuf.size ();

  *outptr = tokptr;

  return quote == '"' ? STRING : CHAR;
}

/* Table of operators and their tokens.  */

enum token_flag
{
  /* A keyword only in C++.  */
  FLAG_CPLUS = 1,

  /* A keyword only in C and Objective-C.  */
  FLAG_C = 2,

  /* Not a keyword when a symbol of that name is visible.  */
  FLAG_SHADOW = 4,
};

struct c_token
{
  const char *oper;
  int token;
  enum exp_opcode opcode;
  int flags;
};

static const struct c_token tokentab3[] =
  {
    {">>=", ASSIGN_MODIFY, BINOP_RSH, 0},
    {"<<=", ASSIGN_MODIFY, BINOP_LSH, 0},
    {"->*", ARROW_STAR, OP_NULL, FLAG_CPLUS},
    {"...", DOTDOTDOT, OP_NULL, 0}
  };

static const struct c_token tokentab2[] =
  {
    {"+=", ASSIGN_MODIFY, BINOP_ADD, 0},
    {"-=", ASSIGN_MODIFY, BINOP_SUB, 0},
    {"*=", ASSIGN_MODIFY, BINOP_MUL, 0},
    {"/=", ASSIGN_MODIFY, BINOP_DIV, 0},
    {"%=", ASSIGN_MODIFY, BINOP_REM, 0},
    {"|=", ASSIGN_MODIFY, BINOP_BITWISE_IOR, 0},
    {"&=", ASSIGN_MODIFY, BINOP_BITWISE_AND, 0},
    {"^=", ASSIGN_MODIFY, BINOP_BITWISE_XOR, 0},
    {"++", INCREMENT, OP_NULL, 0},
    {"--", DECREMENT, OP_NULL, 0},
    {"->", ARROW, OP_NULL, 0},
    {"&&", ANDAND, OP_NULL, 0},
    {"||", OROR, OP_NULL, 0},
    {"::", COLONCOLON, OP_NULL, 0},
    {"<<", LSH, OP_NULL, 0},
    {">>", RSH, OP_NULL, 0},
    {"==", EQUAL, OP_NULL, 0},
    {"!=", NOTEQUAL, OP_NULL, 0},
    {"<=", LEQ, OP_NULL, 0},
    {">=", GEQ, OP_NULL, 0},
    {".*", DOT_STAR, OP_NULL, FLAG_CPLUS}
  };

/* Identifier-like tokens.  */
static const struct c_token ident_tokens[] =
  {
    {"unsigned", UNSIGNED, OP_NULL, 0},
    {"template", TEMPLATE, OP_NULL, FLAG_CPLUS},
    {"volatile", VOLATILE_KEYWORD, OP_NULL, 0},
    {"struct", STRUCT, OP_NULL, 0},
    {"signed", SIGNED_KEYWORD, OP_NULL, 0},
    {"sizeof", SIZEOF, OP_NULL, 0},
    {"_Alignof", ALIGNOF, OP_NULL, 0},
    {"alignof", ALIGNOF, OP_NULL, FLAG_CPLUS},
    {"double", DOUBLE_KEYWORD, OP_NULL, 0},
    {"float", FLOAT_KEYWORD, OP_NULL, 0},
    {"false", FALSEKEYWORD, OP_NULL, FLAG_CPLUS},
    {"class", CLASS, OP_NULL, FLAG_CPLUS},
    {"union", UNION, OP_NULL, 0},
    {"short", SHORT, OP_NULL, 0},
    {"const", CONST_KEYWORD, OP_NULL, 0},
    {"restrict", RESTRICT, OP_NULL, FLAG_C | FLAG_SHADOW},
    {"__restrict__", RESTRICT, OP_NULL, 0},
    {"__restrict", RESTRICT, OP_NULL, 0},
    {"_Atomic", ATOMIC, OP_NULL, 0},
    {"enum", ENUM, OP_NULL, 0},
    {"long", LONG, OP_NULL, 0},
    {"_Complex", COMPLEX, OP_NULL, 0},
    {"__complex__", COMPLEX, OP_NULL, 0},
    {"true", TRUEKEYWORD, OP_NULL, FLAG_CPLUS},
    {"int", INT_KEYWORD, OP_NULL, 0},
    {"new", NEW, OP_NULL, FLAG_CPLUS},
    {"delete", DELETE, OP_NULL, FLAG_CPLUS},
    {"operator", OPERATOR, OP_NULL, FLAG_CPLUS},

    {"and", ANDAND, OP_NULL, FLAG_CPLUS},
    {"and_eq", ASSIGN_MODIFY, BINOP_BITWISE_AND, FLAG_CPLUS},
    {"bitand", '&', OP_NULL, FLAG_CPLUS},
    {"bitor", '|', OP_NULL, FLAG_CPLUS},
    {"compl", '~', OP_NULL, FLAG_CPLUS},
    {"not", '!', OP_NULL, FLAG_CPLUS},
    {"not_eq", NOTEQUAL, OP_NULL, FLAG_CPLUS},
    {"or", OROR, OP_NULL, FLAG_CPLUS},
    {"or_eq", ASSIGN_MODIFY, BINOP_BITWISE_IOR, FLAG_CPLUS},
    {"xor", '^', OP_NULL, FLAG_CPLUS},
    {"xor_eq", ASSIGN_MODIFY, BINOP_BITWISE_XOR, FLAG_CPLUS},

    {"const_cast", CONST_CAST, OP_NULL, FLAG_CPLUS },
    {"dynamic_cast", DYNAMIC_CAST, OP_NULL, FLAG_CPLUS },
    {"static_cast", STATIC_CAST, OP_NULL, FLAG_CPLUS },
    {"reinterpret_cast", REINTERPRET_CAST, OP_NULL, FLAG_CPLUS },

    {"__typeof__", TYPEOF, OP_TYPEOF, 0 },
    {"__typeof", TYPEOF, OP_TYPEOF, 0 },
    {"typeof", TYPEOF, OP_TYPEOF, FLAG_SHADOW },
    {"__decltype", DECLTYPE, OP_DECLTYPE, FLAG_CPLUS },
    {"decltype", DECLTYPE, OP_DECLTYPE, FLAG_CPLUS | FLAG_SHADOW },

    {"typeid", TYPEID, OP_TYPEID, FLAG_CPLUS}
  };

/* Read one token, getting characters through lexptr.  */

static int
lex_one_token (struct parser_state *par_state, bool *is_quoted_name)
{
  int c;
  int namelen;
  const char *tokstart;
  bool saw_structop = last_was_structop;

  last_was_structop = false;
  *is_quoted_name = false;

 retry:

  /* Macro expansion comes with the macro support: the input is read
     as it stands.  */

  par_state->prev_lexptr = par_state->lexptr;

  tokstart = par_state->lexptr;
  /* See if it is a special token of length 3.  */
  for (const auto &token : tokentab3)
    if (strncmp (tokstart, token.oper, 3) == 0)
      {
	if ((token.flags & FLAG_CPLUS) != 0
	    && par_state->language ()->la_language != language_cplus)
	  break;
	kiv_assert ((token.flags & FLAG_C) == 0);

	par_state->lexptr += 3;
	c_yylval.opcode = token.opcode;
	return token.token;
      }

  /* See if it is a special token of length 2.  */
  for (const auto &token : tokentab2)
    if (strncmp (tokstart, token.oper, 2) == 0)
      {
	if ((token.flags & FLAG_CPLUS) != 0
	    && par_state->language ()->la_language != language_cplus)
	  break;
	kiv_assert ((token.flags & FLAG_C) == 0);

	par_state->lexptr += 2;
	c_yylval.opcode = token.opcode;
	if (token.token == ARROW)
	  last_was_structop = true;
	return token.token;
      }

  switch (c = *tokstart)
    {
    case 0:
      if (saw_name_at_eos)
	{
	  saw_name_at_eos = false;
	  return COMPLETE;
	}
      else if (par_state->parse_completion && saw_structop)
	return COMPLETE;
      else
	return 0;

    case ' ':
    case '\t':
    case '\n':
      par_state->lexptr++;
      goto retry;

    case '[':
    case '(':
      paren_depth++;
      par_state->lexptr++;
      return c;

    case ']':
    case ')':
      if (paren_depth == 0)
	return 0;
      paren_depth--;
      par_state->lexptr++;
      return c;

    case ',':
      if (par_state->comma_terminates
	  && paren_depth == 0
	  && cpstate->macro_original_text == nullptr)
	return 0;
      par_state->lexptr++;
      return c;

    case '.':
      /* Might be a floating point number.  */
      if (par_state->lexptr[1] < '0' || par_state->lexptr[1] > '9')
	{
	  last_was_structop = true;
	  goto symbol;		/* Nope, must be a symbol.  */
	}
      [[fallthrough]];

    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      {
	/* It's a number.  */
	int got_dot = 0, got_e = 0, got_p = 0, toktype;
	const char *p = tokstart;
	int hex = input_radix > 10;
	std::string copy;
	bool have_copy = false;

	if (c == '0' && (p[1] == 'x' || p[1] == 'X'))
	  {
	    p += 2;
	    hex = 1;
	  }
	else if (c == '0' && (p[1] == 't' || p[1] == 'T'
			      || p[1] == 'd' || p[1] == 'D'))
	  {
	    p += 2;
	    hex = 0;
	  }

	for (;; ++p)
	  {
	    /* This test includes !hex because 'e' is a valid hex digit
	       and thus does not indicate a floating point number when
	       the radix is hex.  */
	    if (!hex && !got_e && !got_p && (*p == 'e' || *p == 'E'))
	      got_dot = got_e = 1;
	    else if (!got_e && !got_p && (*p == 'p' || *p == 'P'))
	      got_dot = got_p = 1;
	    /* This test does not include !hex, because a '.' always
	       indicates a decimal floating point number regardless of
	       the radix.  */
	    else if (!got_dot && *p == '.')
	      got_dot = 1;
	    else if (((got_e && (p[-1] == 'e' || p[-1] == 'E'))
		      || (got_p && (p[-1] == 'p' || p[-1] == 'P')))
		     && (*p == '-' || *p == '+'))
	      {
		/* This is the sign of the exponent, not the end of the
		   number.  */
	      }
	    else if (*p == '\'')
	      {
		/* A digit separator: drop it from the copy.  */
		if (!have_copy)
		  {
		    copy = std::string (tokstart, p - tokstart);
		    have_copy = true;
		  }
		continue;
	      }
	    /* We will take any letters or digits.  parse_number will
	       complain if past the radix, or if L or U are not final.  */
	    else if ((*p < '0' || *p > '9')
		     && ((*p < 'a' || *p > 'z')
			 && (*p < 'A' || *p > 'Z')))
	      break;
	    if (have_copy)
	      copy += *p;
	  }
	const char *num_text = have_copy ? copy.c_str () : tokstart;
	int num_len = have_copy ? (int) copy.size () : (int) (p - tokstart);
	toktype = c_parse_number (par_state, num_text, num_len,
				  got_dot | got_e | got_p, &c_yylval);
	if (toktype == ERROR)
	  error ("Invalid number \"%.*s\".", (int) (p - tokstart), tokstart);
	par_state->lexptr = p;
	return toktype;
      }

    case '@':
      {
	const char *p = &tokstart[1];

	/* Objective-C selectors and strings come with Objective-C.  */

	/* Also "@entry".  */
	size_t len = strlen ("entry");
	while (ISSPACE (*p))
	  p++;
	if (strncmp (p, "entry", len) == 0 && !c_ident_is_alnum (p[len])
	    && p[len] != '_')
	  {
	    par_state->lexptr = &p[len];
	    return ENTRY;
	  }
      }
      [[fallthrough]];
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '|':
    case '&':
    case '^':
    case '~':
    case '!':
    case '<':
    case '>':
    case '?':
    case ':':
    case '=':
    case '{':
    case '}':
    symbol:
      par_state->lexptr++;
      return c;

    case 'L':
    case 'u':
    case 'U':
      if (tokstart[1] != '"' && tokstart[1] != '\'')
	break;
      [[fallthrough]];
    case '\'':
    case '"':
      {
	int host_len;
	int result = parse_string_or_char (tokstart, &par_state->lexptr,
					   &c_yylval.tsval, &host_len);
	if (result == CHAR)
	  {
	    if (host_len == 0)
	      error ("Empty character constant.");
	    else if (host_len > 2 && c == '\'')
	      {
		++tokstart;
		namelen = par_state->lexptr - tokstart - 1;
		*is_quoted_name = true;

		goto tryname;
	      }
	    else if (host_len > 1)
	      error ("Invalid character constant.");
	  }
	return result;
      }
    }

  if (!(c == '_' || c == '$' || c_ident_is_alpha (c)))
    /* We must have come across a bad character (e.g. ';').  */
    error ("Invalid character '%c' in expression.", c);

  /* It's a name.  See how long it is.  */
  namelen = 0;
  for (c = tokstart[namelen];
       (c == '_' || c == '$' || c_ident_is_alnum (c) || c == '<');)
    {
      /* Template parameter lists are part of the name.  */
      if (c == '<')
	{
	  if (!(strncmp (tokstart, "dynamic_cast", namelen) == 0
		|| strncmp (tokstart, "static_cast", namelen) == 0
		|| strncmp (tokstart, "reinterpret_cast", namelen) == 0
		|| strncmp (tokstart, "const_cast", namelen) == 0))
	    {
	      const char *p = find_template_name_end (tokstart + namelen);

	      if (p)
		namelen = p - tokstart;
	    }
	  break;
	}
      c = tokstart[++namelen];
    }

  /* The token "if" terminates the expression and is NOT removed from
     the input stream.  It doesn't count if it appears in the expansion
     of a macro.  */
  if (namelen == 2
      && tokstart[0] == 'i'
      && tokstart[1] == 'f'
      && cpstate->macro_original_text == nullptr)
    return 0;

  /* For the same reason (breakpoint conditions), "thread N" terminates
     the expression.  "thread" could be an identifier, but an
     identifier is never followed by a number without intervening
     punctuation.  "task" is similar.  Handle abbreviations of these,
     similarly to breakpoint.c:find_condition_and_thread.  */
  if (namelen >= 1
      && (strncmp (tokstart, "thread", namelen) == 0
	  || strncmp (tokstart, "task", namelen) == 0)
      && (tokstart[namelen] == ' ' || tokstart[namelen] == '\t')
      && cpstate->macro_original_text == nullptr)
    {
      const char *p = tokstart + namelen + 1;

      while (*p == ' ' || *p == '\t')
	p++;
      if (*p >= '0' && *p <= '9')
	return 0;
    }

  par_state->lexptr += namelen;

 tryname:

  c_yylval.sval.ptr = tokstart;
  c_yylval.sval.length = namelen;

  /* Catch specific keywords.  */
  std::string copy = copy_name (c_yylval.sval);
  for (const auto &token : ident_tokens)
    if (copy == token.oper)
      {
	if ((token.flags & FLAG_CPLUS) != 0
	    && par_state->language ()->la_language != language_cplus)
	  break;
	if ((token.flags & FLAG_C) != 0
	    && par_state->language ()->la_language != language_c
	    && par_state->language ()->la_language != language_objective_c)
	  break;

	if ((token.flags & FLAG_SHADOW) != 0)
	  {
	    struct field_of_this_result is_a_field_of_this;

	    if (lookup_symbol (copy.c_str (),
			       par_state->expression_context_block,
			       (SEARCH_VAR_DOMAIN
				| SEARCH_FUNCTION_DOMAIN
				| SEARCH_TYPE_DOMAIN),
			       (par_state->language ()->la_language
				== language_cplus ? &is_a_field_of_this
				: nullptr)).symbol
		!= nullptr)
	      {
		/* The keyword is shadowed.  */
		break;
	      }
	  }

	/* It is ok to always set this, even though we don't always
	   strictly need to.  */
	c_yylval.opcode = token.opcode;
	return token.token;
      }

  if (*tokstart == '$')
    return DOLLAR_VARIABLE;

  if (par_state->parse_completion && *par_state->lexptr == '\0')
    saw_name_at_eos = true;

  c_yylval.ssym.stoken = c_yylval.sval;
  c_yylval.ssym.sym.symbol = nullptr;
  c_yylval.ssym.sym.block = nullptr;
  c_yylval.ssym.is_a_field_of_this = 0;
  return NAME;
}

/* Classify the NAME in c_yylval.  */

static int
classify_name (struct parser_state *par_state, const struct block *block,
	       bool is_quoted_name, bool is_after_structop)
{
  struct block_symbol bsym;
  struct field_of_this_result is_a_field_of_this;

  std::string copy = copy_name (c_yylval.sval);

  /* Initialize this in case we *don't* use it in this call; that way
     we can refer to it unconditionally below.  */

  bsym = lookup_symbol (copy.c_str (), block,
			(SEARCH_VAR_DOMAIN | SEARCH_FUNCTION_DOMAIN
			 | SEARCH_TYPE_DOMAIN),
			par_state->language ()->name_of_this ()
			? &is_a_field_of_this : nullptr);

  if (bsym.symbol && bsym.symbol->aclass () == LOC_BLOCK)
    {
      c_yylval.ssym.sym = bsym;
      c_yylval.ssym.is_a_field_of_this = is_a_field_of_this.type != nullptr;
      return BLOCKNAME;
    }
  else if (!bsym.symbol)
    {
      /* A quoted name that names a source file is a file scope.  */
      if (is_quoted_name || !is_after_structop)
	{
	  struct symtab *symtab = (is_quoted_name
				   ? lookup_symtab (copy.c_str ())
				   : nullptr);
	  if (symtab)
	    {
	      c_yylval.bval
		= symtab->compunit ()->blockvector ()->static_block ();
	      return FILENAME;
	    }
	}
    }

  if (bsym.symbol && bsym.symbol->aclass () == LOC_TYPEDEF)
    {
      c_yylval.tsym.stoken = c_yylval.sval;
      c_yylval.tsym.type = bsym.symbol->type ();
      return TYPENAME;
    }

  /* Input names that aren't symbols but ARE valid hex numbers, when
     the input radix permits them, can be names or numbers depending
     on the parse.  */
  if (!bsym.symbol
      && ((copy[0] >= 'a' && copy[0] < 'a' + (int) input_radix - 10)
	  || (copy[0] >= 'A' && copy[0] < 'A' + (int) input_radix - 10)))
    {
      C_YYSTYPE newlval;	/* Its value is ignored.  */
      int hextype = c_parse_number (par_state, copy.c_str (),
				    c_yylval.sval.length, 0, &newlval);

      if (hextype == INT)
	{
	  c_yylval.ssym.stoken = c_yylval.sval;
	  c_yylval.ssym.sym = bsym;
	  c_yylval.ssym.is_a_field_of_this
	    = is_a_field_of_this.type != nullptr;
	  return NAME_OR_INT;
	}
    }

  /* Any other kind of symbol.  */
  c_yylval.ssym.stoken = c_yylval.sval;
  c_yylval.ssym.sym = bsym;
  c_yylval.ssym.is_a_field_of_this = is_a_field_of_this.type != nullptr;

  if (bsym.symbol == nullptr
      && par_state->language ()->la_language == language_cplus
      && is_a_field_of_this.type == nullptr
      && lookup_bound_minimal_symbol (copy.c_str ()).minsym == nullptr)
    return UNKNOWN_CPP_NAME;

  return NAME;
}

/* A token read ahead while joining a qualified C++ name.  */
struct queued_token
{
  int token;
  C_YYSTYPE value;
};

/* The tokens read ahead, and whether they are being handed out.  */
static std::vector<queued_token> token_fifo;
static bool popping;

/* The joined qualified name.  */
static std::string name_obstack;

/* Classify the name in c_yylval, which follows "::" after a scope of
   type CONTEXT (null for the global scope).  Members of classes and
   namespaces are found under their qualified names, which the symbol
   readers record.  */

static int
classify_inner_name (struct parser_state *par_state,
		     const struct block *block, struct type *context)
{
  if (context == nullptr)
    return classify_name (par_state, block, false, false);

  struct type *type = check_typedef (context);
  if (!c_type_is_aggregate (type))
    return ERROR;

  std::string copy = copy_name (c_yylval.ssym.stoken);
  std::string full = name_obstack + "::" + copy;
  c_yylval.ssym.sym = lookup_symbol (full.c_str (), block,
				     (SEARCH_VAR_DOMAIN
				      | SEARCH_FUNCTION_DOMAIN
				      | SEARCH_TYPE_DOMAIN
				      | SEARCH_STRUCT_DOMAIN),
				     nullptr);
  c_yylval.ssym.is_a_field_of_this = 0;

  if (c_yylval.ssym.sym.symbol == nullptr)
    return ERROR;

  switch (c_yylval.ssym.sym.symbol->aclass ())
    {
    case LOC_BLOCK:
    case LOC_LABEL:
      /* Methods and functions are reached through the scope.  */
      return ERROR;

    case LOC_TYPEDEF:
      c_yylval.tsym.type = c_yylval.ssym.sym.symbol->type ();
      return TYPENAME;

    default:
      return NAME;
    }
}

int
c_yylex ()
{
  int current_token;
  C_YYSTYPE current_value;
  bool last_lex_was_structop;

  if (popping && !token_fifo.empty ())
    goto do_pop;
  popping = false;

  last_lex_was_structop = last_was_structop;

  /* The first token decides whether a qualified name can follow.  */
  {
    bool is_quoted_name;
    current_token = lex_one_token (pstate, &is_quoted_name);
    if (current_token == NAME)
      current_token = classify_name (pstate,
				     pstate->expression_context_block,
				     is_quoted_name, last_lex_was_structop);
  }
  if (pstate->language ()->la_language != language_cplus
      || (current_token != TYPENAME && current_token != COLONCOLON
	  && current_token != FILENAME))
    return current_token;

  /* Queue the run of names and "::" that follows.  */
  current_value = c_yylval;
  token_fifo.push_back ({ current_token, current_value });
  {
    int last_was_coloncolon = current_token == COLONCOLON;
    while (true)
      {
	bool ignore;

	/* Only the first name's quoting matters.  */
	int tok = lex_one_token (pstate, &ignore);
	token_fifo.push_back ({ tok, c_yylval });
	if ((last_was_coloncolon && tok != NAME)
	    || (!last_was_coloncolon && tok != COLONCOLON))
	  break;
	last_was_coloncolon = !last_was_coloncolon;
      }
  }
  popping = true;

  /* The queue ends with one token past the run: it is not part of
     the name.  */
  name_obstack.clear ();
  {
    size_t checkpoint = 0;
    const struct block *search_block;
    struct type *context_type = nullptr;
    bool last_was_coloncolon;

    if (current_token == FILENAME)
      search_block = current_value.bval;
    else if (current_token == COLONCOLON)
      search_block = nullptr;
    else
      {
	kiv_assert (current_token == TYPENAME);
	search_block = pstate->expression_context_block;
	name_obstack.assign (current_value.sval.ptr,
			     current_value.sval.length);
	context_type = current_value.tsym.type;
	checkpoint = 1;
      }

    last_was_coloncolon = current_token == COLONCOLON;
    for (size_t i = 1; i + 1 < token_fifo.size (); ++i)
      {
	queued_token next = token_fifo[i];

	if (next.token == NAME && last_was_coloncolon)
	  {
	    c_yylval = next.value;
	    int classification = classify_inner_name (pstate, search_block,
						      context_type);
	    /* The name goes on while its parts are types or names.  */
	    if (classification != TYPENAME && classification != NAME)
	      break;

	    /* The name so far reaches this token.  */
	    checkpoint = i + 1;

	    /* Extend the joined name.  */
	    if (context_type != nullptr)
	      name_obstack += "::";
	    name_obstack.append (next.value.sval.ptr,
				 next.value.sval.length);

	    /* The joined name lives with the parse.  */
	    const char *joined
	      = cpstate->copy_string (name_obstack.c_str (),
				      name_obstack.size ());
	    c_yylval.sval.ptr = joined;
	    c_yylval.sval.length = name_obstack.size ();
	    current_value = c_yylval;
	    current_token = classification;

	    last_was_coloncolon = false;

	    if (classification == NAME)
	      break;

	    context_type = c_yylval.tsym.type;
	  }
	else if (next.token == COLONCOLON && !last_was_coloncolon)
	  last_was_coloncolon = true;
	else
	  {
	    /* The qualified name ends here.  */
	    break;
	  }
      }

    /* A qualified name read ahead becomes one token at the front of
       the queue, in place of the tokens it was made of.  */
    if (checkpoint > 0)
      {
	token_fifo[0].token = current_token;
	token_fifo[0].value = current_value;
	if (checkpoint > 1)
	  token_fifo.erase (token_fifo.begin () + 1,
			    token_fifo.begin () + checkpoint);
      }
  }

 do_pop:
  current_token = token_fifo[0].token;
  c_yylval = token_fifo[0].value;
  token_fifo.erase (token_fifo.begin ());
  return current_token;
}

int
c_parse (struct parser_state *par_state)
{
  kiv_assert (par_state != nullptr);

  /* Parses may nest (a lookup may parse); save and restore.  */
  struct parser_state *saved_pstate = pstate;
  struct c_parse_state *saved_cpstate = cpstate;
  int saved_debug = c_yydebug;

  c_parse_state cstate;
  pstate = par_state;
  cpstate = &cstate;

  struct restorer
  {
    struct parser_state *ps;
    struct c_parse_state *cs;
    int debug;

    ~restorer ()
    {
      c_parse_pstate = ps;
      c_parse_cpstate = cs;
      c_yydebug = debug;
    }
  } restore { saved_pstate, saved_cpstate, saved_debug };

  c_yydebug = par_state->debug;

  /* Initialize some state used by the lexer.  */
  last_was_structop = false;
  saw_name_at_eos = false;
  paren_depth = 0;
  token_fifo.clear ();
  popping = false;
  name_obstack.clear ();

  int result = c_yyparse ();
  if (result == 0)
    par_state->set_operation (par_state->pop ());
  return result;
}
