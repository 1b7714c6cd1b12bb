/* The C++ demangler's readers of numbers, identifiers, encodings,
   special names, names of every form and substitutions.  */

#include "libtorv/cp-demangle.h"
#include "libtorv/safe-ctype.h"

#include <climits>
#include <cstring>

static const demangle_std_substitution std_substitutions[] = {
  { 't', "std", 3, "std", 3, nullptr, 0 },
  { 'a', "std::allocator", 14, "std::allocator", 14, "allocator", 9 },
  { 'b', "std::basic_string", 17, "std::basic_string", 17,
    "basic_string", 12 },
  { 's', "std::string", 11,
    "std::basic_string<char, std::char_traits<char>, std::allocator<char> >",
    70, "basic_string", 12 },
  { 'i', "std::istream", 12,
    "std::basic_istream<char, std::char_traits<char> >", 49,
    "basic_istream", 13 },
  { 'o', "std::ostream", 12,
    "std::basic_ostream<char, std::char_traits<char> >", 49,
    "basic_ostream", 13 },
  { 'd', "std::iostream", 13,
    "std::basic_iostream<char, std::char_traits<char> >", 50,
    "basic_iostream", 14 },
};

/* ------------------------------------------------------------------ */
/* Numbers and identifiers.  */

int
parse_signed_number (demangle_parser_state *di, int *value)
{
  int negative = d_check_char (di, 'n');
  int v = 0;
  while (ISDIGIT (d_peek (di)))
    {
      int d = d_peek (di) - '0';
      if (v > (INT_MAX - d) / 10)
	return 0;
      v = v * 10 + d;
      di->cursor++;
    }
  *value = negative ? -v : v;
  return 1;
}

/* "_" is 0; a number N then "_" is N + 1.  */
int
parse_compact_number (demangle_parser_state *di, int *value)
{
  if (d_check_char (di, '_'))
    {
      *value = 0;
      return 1;
    }
  if (d_peek (di) == 'n')
    return 0;
  int n;
  if (!parse_signed_number (di, &n) || n == INT_MAX || !d_check_char (di, '_'))
    return 0;
  *value = n + 1;
  return 1;
}

demangle_component *
parse_source_name (demangle_parser_state *di)
{
  int len;
  if (!ISDIGIT (d_peek (di)) || !parse_signed_number (di, &len) || len <= 0
      || len > di->string_end - di->cursor)
    return nullptr;
  const char *name = di->cursor;
  di->cursor += len;
  if ((di->options & DEMANGLE_JAVA) && d_peek (di) == '$')
    di->cursor++;

  demangle_component *dc;
  if (len >= 10 && memcmp (name, "_GLOBAL_", 8) == 0
      && (name[8] == '.' || name[8] == '_' || name[8] == '$')
      && name[9] == 'N')
    dc = d_make_name (di, "(anonymous namespace)", 21);
  else
    dc = d_make_name (di, name, len);
  di->last_name = dc;
  return dc;
}

/* A sequence id: base-36 digits (0-9, A-Z); the caller reads what
   follows.  */
static int
parse_seq_id (demangle_parser_state *di, int *value)
{
  int v = 0;
  char c = d_peek (di);
  if (!ISDIGIT (c) && !ISUPPER (c))
    return 0;
  do
    {
      int d = ISDIGIT (c) ? c - '0' : c - 'A' + 10;
      if (v > (INT_MAX - d) / 36)
	return 0;
      v = v * 36 + d;
      di->cursor++;
      c = d_peek (di);
    }
  while (ISDIGIT (c) || ISUPPER (c));
  *value = v;
  return 1;
}

/* A discriminator: _ digits, or __ number _ for numbers of 10 and up.
   The value does not print.  */
static int
parse_discriminator (demangle_parser_state *di)
{
  if (!d_check_char (di, '_'))
    return 1;
  int n;
  if (d_check_char (di, '_'))
    {
      if (!parse_signed_number (di, &n) || n < 0)
	return 0;
      if (n >= 10 && !d_check_char (di, '_'))
	return 0;
      return 1;
    }
  return parse_signed_number (di, &n) && n >= 0;
}

/* ------------------------------------------------------------------ */
/* Encodings and special names.  */

static demangle_component *parse_special_name (demangle_parser_state *di);

/* Whether a template id names a constructor, destructor or conversion
   operator (those have no return type).  */
static int
is_ctor_dtor_or_conversion (demangle_component *dc)
{
  while (dc)
    switch (dc->kind)
      {
      case DCT_SCOPED:
      case DCT_LOCAL_ENTITY:
	dc = d_right (dc);
	break;
      case DCT_CONSTRUCTOR:
      case DCT_DESTRUCTOR:
      case DCT_CONVERSION_OPERATOR:
	return 1;
      default:
	return 0;
      }
  return 0;
}

static int
has_return_type (demangle_component *dc)
{
  while (dc)
    {
      if (dc->kind == DCT_LOCAL_ENTITY)
	dc = d_right (dc);
      else if (d_is_method_qualifier (dc))
	dc = d_left (dc);
      else if (dc->kind == DCT_TEMPLATE_ID)
	return !is_ctor_dtor_or_conversion (d_left (dc));
      else
	return 0;
    }
  return 0;
}

/* Strip member-function qualifiers off *PDC.  */
static void
strip_method_qualifiers (demangle_component **pdc)
{
  while (*pdc && d_is_method_qualifier (*pdc))
    *pdc = d_left (*pdc);
}

demangle_component *
parse_encoding (demangle_parser_state *di, int top_level)
{
  if (!d_stack_ok (di))
    return nullptr;
  char c = d_peek (di);
  if (c == 'G' || c == 'T')
    return parse_special_name (di);

  demangle_component *dc = parse_name (di, 0);
  if (!dc)
    return nullptr;

  if (top_level && !(di->options & DEMANGLE_PARAMS))
    {
      strip_method_qualifiers (&dc);
      if (dc && dc->kind == DCT_LOCAL_ENTITY)
	strip_method_qualifiers (&dc->u.s_pair.right);
      return dc;
    }

  c = d_peek (di);
  if (c == '\0' || c == 'E')
    return dc;

  int with_return = d_check_char (di, 'J') || has_return_type (dc);
  demangle_component *ret = nullptr;
  if (with_return)
    {
      ret = cplus_demangle_type (di);
      if (!ret)
	return nullptr;
    }
  demangle_component *params = parse_parameter_list (di);
  if (!params)
    return nullptr;
  if (!top_level && dc->kind == DCT_LOCAL_ENTITY)
    ret = nullptr;
  demangle_component *ftype = d_make_comp (di, DCT_FUNCTION_TYPE, ret, params);
  if (ftype && d_peek (di) == 'Q')
    {
      di->cursor++;
      demangle_component *constraint = parse_expression_in_context (di);
      ftype = d_make_comp (di, DCT_REQUIRES, ftype, constraint);
    }
  return d_make_comp (di, DCT_ENCODING, dc, ftype);
}

/* A thunk's call offset: h number _ or v number _ number _.  */
static int
parse_call_offset (demangle_parser_state *di, char c)
{
  int n;
  if (c == '\0')
    c = d_next_char (di);
  if (c == 'h')
    return parse_signed_number (di, &n) && d_check_char (di, '_');
  if (c == 'v')
    return parse_signed_number (di, &n) && d_check_char (di, '_')
	   && parse_signed_number (di, &n) && d_check_char (di, '_');
  return 0;
}

/* W and WP module names, each recorded.  */
static int
parse_module_names (demangle_parser_state *di, demangle_component **module)
{
  while (d_check_char (di, 'W'))
    {
      demangle_component_type kind
	= d_check_char (di, 'P') ? DCT_MODULE_PARTITION : DCT_MODULE;
      demangle_component *name = parse_source_name (di);
      *module = d_make_comp (di, kind, *module, name);
      if (!d_add_substitution (di, *module))
	return 0;
    }
  return 1;
}

/* A Java resource name: Gr number _ characters, with $ escapes.  */
static demangle_component *
parse_java_resource (demangle_parser_state *di)
{
  int n;
  if (!parse_signed_number (di, &n) || n <= 1 || !d_check_char (di, '_'))
    return nullptr;
  n--;
  demangle_component *result = nullptr;
  while (n > 0)
    {
      if (di->cursor >= di->string_end)
	return nullptr;
      demangle_component *piece;
      if (*di->cursor == '$')
	{
	  if (n < 2 || di->cursor + 1 >= di->string_end)
	    return nullptr;
	  int c;
	  switch (di->cursor[1])
	    {
	    case '$': c = '$'; break;
	    case 'S': c = '/'; break;
	    case '_': c = '.'; break;
	    default: return nullptr;
	    }
	  di->cursor += 2;
	  n -= 2;
	  piece = d_make_character (di, c);
	}
      else
	{
	  const char *start = di->cursor;
	  int len = 0;
	  while (len < n && di->cursor < di->string_end && *di->cursor != '$')
	    {
	      di->cursor++;
	      len++;
	    }
	  if (len < n && di->cursor >= di->string_end)
	    return nullptr;
	  n -= len;
	  piece = d_make_name (di, start, len);
	}
      if (!piece)
	return nullptr;
      result = result ? d_make_comp (di, DCT_CONCATENATION, result, piece)
		      : piece;
      if (!result)
	return nullptr;
    }
  return d_make_comp (di, DCT_SPECIAL_JAVA_RESOURCE, result, nullptr);
}

static demangle_component *
parse_special_name (demangle_parser_state *di)
{
  char c = d_next_char (di);
  char k = d_next_char (di);
  if (c == 'T')
    switch (k)
      {
      case 'V':
	return d_make_comp (di, DCT_SPECIAL_VTABLE, cplus_demangle_type (di),
			    nullptr);
      case 'T':
	return d_make_comp (di, DCT_SPECIAL_VTT, cplus_demangle_type (di),
			    nullptr);
      case 'I':
	return d_make_comp (di, DCT_SPECIAL_TYPEINFO, cplus_demangle_type (di),
			    nullptr);
      case 'S':
	return d_make_comp (di, DCT_SPECIAL_TYPEINFO_NAME,
			    cplus_demangle_type (di), nullptr);
      case 'F':
	return d_make_comp (di, DCT_SPECIAL_TYPEINFO_FN,
			    cplus_demangle_type (di), nullptr);
      case 'J':
	return d_make_comp (di, DCT_SPECIAL_JAVA_CLASS,
			    cplus_demangle_type (di), nullptr);
      case 'H':
	return d_make_comp (di, DCT_SPECIAL_TLS_INIT, parse_name (di, 0),
			    nullptr);
      case 'W':
	return d_make_comp (di, DCT_SPECIAL_TLS_WRAPPER, parse_name (di, 0),
			    nullptr);
      case 'A':
	return d_make_comp (di, DCT_TEMPLATE_PARAM_OBJECT,
			    parse_template_arg (di), nullptr);
      case 'h':
      case 'v':
	if (!parse_call_offset (di, k))
	  return nullptr;
	return d_make_comp (di, k == 'h' ? DCT_SPECIAL_THUNK
					 : DCT_SPECIAL_VIRTUAL_THUNK,
			    parse_encoding (di, 0), nullptr);
      case 'c':
	if (!parse_call_offset (di, '\0') || !parse_call_offset (di, '\0'))
	  return nullptr;
	return d_make_comp (di, DCT_SPECIAL_COVARIANT_THUNK,
			    parse_encoding (di, 0), nullptr);
      case 'C':
	{
	  demangle_component *derived = cplus_demangle_type (di);
	  int offset;
	  if (!derived || !parse_signed_number (di, &offset) || offset < 0
	      || !d_check_char (di, '_'))
	    return nullptr;
	  demangle_component *base = cplus_demangle_type (di);
	  return d_make_comp (di, DCT_SPECIAL_CONSTRUCTION_VTABLE, base,
			      derived);
	}
      default:
	return nullptr;
      }
  if (c == 'G')
    switch (k)
      {
      case 'V':
	return d_make_comp (di, DCT_SPECIAL_GUARD, parse_name (di, 0),
			    nullptr);
      case 'R':
	{
	  /* GR name [seq-id] _: the first temporary of a name has no
	     sequence number, the next ones 0, 1, ... in base 36, so they
	     print as #0, #1, #2...  Old compilers left out the "_".  */
	  demangle_component *name = parse_name (di, 0);
	  if (!name)
	    return nullptr;
	  int n = 0;
	  if (ISDIGIT (d_peek (di)) || ISUPPER (d_peek (di)))
	    {
	      if (!parse_seq_id (di, &n) || n == INT_MAX)
		return nullptr;
	      n++;
	    }
	  d_check_char (di, '_');
	  return d_make_comp (di, DCT_SPECIAL_REFERENCE_TEMPORARY, name,
			      d_make_number (di, DCT_INTEGER, n));
	}
      case 'A':
	return d_make_comp (di, DCT_SPECIAL_HIDDEN_ALIAS,
			    parse_encoding (di, 0), nullptr);
      case 'T':
	{
	  char x = d_next_char (di);
	  return d_make_comp (di, x == 'n' ? DCT_NON_TRANSACTION_CLONE
					   : DCT_TRANSACTION_CLONE,
			      parse_encoding (di, 0), nullptr);
	}
      case 'I':
	{
	  demangle_component *module = nullptr;
	  if (d_peek (di) != 'W' || !parse_module_names (di, &module))
	    return nullptr;
	  return d_make_comp (di, DCT_MODULE_INITIALIZER, module, nullptr);
	}
      case 'r':
	return parse_java_resource (di);
      default:
	return nullptr;
      }
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Names.  */

static demangle_component *parse_nested_name (demangle_parser_state *di);
static demangle_component *parse_local_name (demangle_parser_state *di);

/* An unqualified name, optionally followed by template arguments (the
   name alone is then a candidate too).  */
static demangle_component *
parse_unqualified_template (demangle_parser_state *di,
			    demangle_component *scope,
			    demangle_component *module)
{
  demangle_component *dc = parse_unqualified_name (di, scope, module);
  if (dc && d_peek (di) == 'I')
    {
      if (!d_add_substitution (di, dc))
	return nullptr;
      di->cursor++;
      dc = d_make_comp (di, DCT_TEMPLATE_ID, dc, parse_template_args (di));
    }
  return dc;
}

static int
is_module (const demangle_component *dc)
{
  return dc->kind == DCT_MODULE || dc->kind == DCT_MODULE_PARTITION;
}

static demangle_component *
parse_name_1 (demangle_parser_state *di, int substitutable)
{
  demangle_component *dc;
  switch (d_peek (di))
    {
    case 'N':
      dc = parse_nested_name (di);
      break;
    case 'Z':
      dc = parse_local_name (di);
      break;
    case 'U':
      dc = parse_unqualified_name (di, nullptr, nullptr);
      break;
    case 'S':
      if (d_peek_next (di) == 't')
	{
	  di->cursor += 2;
	  demangle_component *scope = d_make_name (di, "std", 3);
	  demangle_component *module = nullptr;
	  if (d_peek (di) == 'S')
	    {
	      module = parse_substitution (di, 0);
	      if (!module || !is_module (module))
		return nullptr;
	    }
	  if (!scope)
	    return nullptr;
	  dc = parse_unqualified_template (di, scope, module);
	}
      else
	{
	  demangle_component *sub = parse_substitution (di, 0);
	  if (!sub)
	    return nullptr;
	  if (is_module (sub))
	    dc = parse_unqualified_template (di, nullptr, sub);
	  else if (d_peek (di) == 'I')
	    {
	      di->cursor++;
	      dc = d_make_comp (di, DCT_TEMPLATE_ID, sub,
				parse_template_args (di));
	    }
	  else
	    return sub;
	}
      break;
    default:
      dc = parse_unqualified_template (di, nullptr, nullptr);
      break;
    }
  if (dc && substitutable && !d_add_substitution (di, dc))
    return nullptr;
  return dc;
}

demangle_component *
parse_name (demangle_parser_state *di, int substitutable)
{
  if (!d_enter_reader (di))
    return nullptr;
  demangle_component *dc = parse_name_1 (di, substitutable);
  d_leave_reader (di);
  return dc;
}

static demangle_component *
parse_nested_name (demangle_parser_state *di)
{
  if (!d_check_char (di, 'N'))
    return nullptr;

  demangle_component *outer = nullptr;
  demangle_component **inner = &outer;
  demangle_component *wrapper = nullptr;
  if (d_check_char (di, 'H'))
    {
      wrapper = d_make_comp (di, DCT_METHOD_EXPLICIT_OBJECT, nullptr, nullptr);
      if (!wrapper)
	return nullptr;
    }
  else
    {
      inner = parse_qualifiers (di, &outer, 1);
      if (!inner)
	return nullptr;
      char c = d_peek (di);
      if (c == 'R' || c == 'O')
	{
	  di->cursor++;
	  wrapper = d_make_comp (di, c == 'R' ? DCT_METHOD_LVALUE_REF
					      : DCT_METHOD_RVALUE_REF,
				 nullptr, nullptr);
	  if (!wrapper)
	    return nullptr;
	}
    }

  *inner = parse_prefix (di, 1);
  if (!*inner || !d_check_char (di, 'E'))
    return nullptr;
  if (wrapper)
    {
      wrapper->u.s_pair.left = outer;
      outer = wrapper;
    }
  return outer;
}

demangle_component *
parse_prefix (demangle_parser_state *di, int substitutable)
{
  if (!d_stack_ok (di))
    return nullptr;
  demangle_component *ret = nullptr;
  for (;;)
    {
      char c = d_peek (di);
      if (c == '\0')
	return nullptr;

      int record = substitutable;
      if (c == 'D' && (d_peek_next (di) == 't' || d_peek_next (di) == 'T'))
	{
	  if (ret)
	    return nullptr;
	  ret = cplus_demangle_type (di);
	}
      else if (c == 'T')
	{
	  if (ret)
	    return nullptr;
	  ret = parse_template_param (di);
	}
      else if (c == 'I')
	{
	  if (!ret)
	    return nullptr;
	  di->cursor++;
	  ret = d_make_comp (di, DCT_TEMPLATE_ID, ret, parse_template_args (di));
	}
      else if (c == 'M')
	{
	  /* The scope marker of a closure in a member initializer.  */
	  if (!ret)
	    return nullptr;
	  di->cursor++;
	  continue;
	}
      else if (c == 'S')
	{
	  demangle_component *sub = parse_substitution (di, 1);
	  if (!sub)
	    return nullptr;
	  if (is_module (sub))
	    ret = parse_unqualified_name (di, ret, sub);
	  else
	    {
	      if (ret)
		return nullptr;
	      ret = sub;
	      record = 0;
	    }
	}
      else
	ret = parse_unqualified_name (di, ret, nullptr);

      if (!ret)
	return nullptr;
      if (d_peek (di) == 'E')
	return ret;
      if (record && !d_add_substitution (di, ret))
	return nullptr;
    }
}

/* A structured binding: DC source-names E.  */
static demangle_component *
parse_structured_binding (demangle_parser_state *di)
{
  di->cursor += 2;
  demangle_component *first = nullptr;
  demangle_component **tail = &first;
  do
    {
      demangle_component *name = parse_source_name (di);
      *tail = d_make_comp (di, DCT_STRUCTURED_BINDING, name, nullptr);
      if (!*tail)
	return nullptr;
      tail = &(*tail)->u.s_pair.right;
    }
  while (d_peek (di) != 'E');
  di->cursor++;
  return first;
}

static demangle_component *
parse_ctor_dtor (demangle_parser_state *di)
{
  char c = d_next_char (di);
  if (c == 'C')
    {
      int inheriting = d_check_char (di, 'I');
      char k = d_next_char (di);
      if (k < '1' || k > '5')
	return nullptr;
      if (inheriting && !cplus_demangle_type (di))
	return nullptr;
      return d_make_ctor (di, (zeru_v3_ctor_kinds) (k - '0'), di->last_name);
    }
  zeru_v3_dtor_kinds kind;
  switch (d_next_char (di))
    {
    case '0': kind = DTOR_DELETING; break;
    case '1': kind = DTOR_COMPLETE; break;
    case '2': kind = DTOR_BASE; break;
    case '4': kind = DTOR_UNIFIED; break;
    case '5': kind = DTOR_COMDAT_GROUP; break;
    default: return nullptr;
    }
  return d_make_dtor (di, kind, di->last_name);
}

/* ABI tags: B source-name, repeated.  */
static demangle_component *
parse_abi_tags (demangle_parser_state *di, demangle_component *dc)
{
  demangle_component *hold = di->last_name;
  while (dc && d_check_char (di, 'B'))
    dc = d_make_comp (di, DCT_ABI_TAGGED, dc, parse_source_name (di));
  di->last_name = hold;
  return dc;
}

demangle_component *
parse_unqualified_name (demangle_parser_state *di, demangle_component *scope,
			demangle_component *module)
{
  if (!parse_module_names (di, &module))
    return nullptr;
  int friend_mark = d_check_char (di, 'F');

  demangle_component *ret;
  char c = d_peek (di);
  if (ISDIGIT (c))
    ret = parse_source_name (di);
  else if (ISLOWER (c))
    {
      if (c == 'o' && d_peek_next (di) == 'n')
	di->cursor += 2;
      int was = di->in_expression;
      di->in_expression = 0;
      ret = parse_operator_name (di);
      di->in_expression = was;
      if (ret && ret->kind == DCT_OPERATOR
	  && strcmp (ret->u.s_operator.op->code, "li") == 0)
	ret = d_make_comp (di, DCT_EXPR_UNARY, ret, parse_source_name (di));
    }
  else if (c == 'D' && d_peek_next (di) == 'C')
    ret = parse_structured_binding (di);
  else if (c == 'C' || c == 'D')
    ret = parse_ctor_dtor (di);
  else if (c == 'U' && d_peek_next (di) == 't')
    {
      di->cursor += 2;
      int n;
      if (!parse_compact_number (di, &n))
	return nullptr;
      ret = d_make_number (di, DCT_UNNAMED_TYPE, n);
      if (!d_add_substitution (di, ret))
	return nullptr;
    }
  else if (c == 'U' && d_peek_next (di) == 'l')
    {
      di->cursor += 2;
      ret = parse_closure (di);
    }
  else if (c == 'L')
    {
      di->cursor++;
      ret = parse_source_name (di);
      if (!ret || !parse_discriminator (di))
	return nullptr;
    }
  else
    return nullptr;

  if (ret && module)
    ret = d_make_comp (di, DCT_MODULE_ATTACHED, ret, module);
  ret = parse_abi_tags (di, ret);
  if (ret && friend_mark)
    ret = d_make_comp (di, DCT_FRIEND, ret, nullptr);
  if (ret && scope)
    ret = d_make_comp (di, DCT_SCOPED, scope, ret);
  return ret;
}

static demangle_component *
parse_local_name (demangle_parser_state *di)
{
  if (!d_check_char (di, 'Z'))
    return nullptr;
  demangle_component *function = parse_encoding (di, 0);
  if (!function || !d_check_char (di, 'E'))
    return nullptr;

  demangle_component *name;
  if (d_check_char (di, 's'))
    {
      name = d_make_name (di, "string literal", 14);
      if (!parse_discriminator (di))
	return nullptr;
    }
  else
    {
      int num = -1;
      if (d_check_char (di, 'd'))
	{
	  if (!parse_compact_number (di, &num))
	    return nullptr;
	}
      name = parse_name (di, 0);
      if (!name)
	return nullptr;
      if (name->kind != DCT_CLOSURE && name->kind != DCT_UNNAMED_TYPE
	  && !parse_discriminator (di))
	return nullptr;
      if (num >= 0)
	name = d_make_numbered (di, DCT_DEFAULT_ARG_SCOPE, name, num);
    }

  if (function->kind == DCT_ENCODING && d_right (function)
      && d_right (function)->kind == DCT_FUNCTION_TYPE)
    d_right (function)->u.s_pair.left = nullptr;
  return d_make_comp (di, DCT_LOCAL_ENTITY, function, name);
}

demangle_component *
parse_substitution (demangle_parser_state *di, int in_prefix)
{
  if (!d_check_char (di, 'S'))
    return nullptr;
  char c = d_peek (di);
  if (c == '_' || ISDIGIT (c) || ISUPPER (c))
    {
      int id = 0;
      if (c != '_')
	{
	  if (!parse_seq_id (di, &id) || id == INT_MAX)
	    return nullptr;
	  id++;
	}
      if (!d_check_char (di, '_') || id >= di->next_substitution)
	return nullptr;
      return di->substitutions[id];
    }
  if (!ISLOWER (c))
    return nullptr;
  di->cursor++;

  for (const demangle_std_substitution &s : std_substitutions)
    if (s.letter == c)
      {
	char next = d_peek (di);
	int verbose = (di->options & DEMANGLE_VERBOSE)
		      || (in_prefix && (next == 'C' || next == 'D'));
	if (s.class_name)
	  di->last_name = d_make_name (di, s.class_name, s.class_name_length);
	demangle_component *dc
	  = verbose ? d_make_std_sub (di, s.full, s.full_length)
		    : d_make_std_sub (di, s.simple, s.simple_length);
	if (dc && d_peek (di) == 'B')
	  {
	    dc = parse_abi_tags (di, dc);
	    if (!d_add_substitution (di, dc))
	      return nullptr;
	  }
	return dc;
      }
  return nullptr;
}
