/* The C++ demangler's readers of types, qualifiers, function types,
   parameter lists, template arguments, template parameter declarations
   and closure types.  */

#include "libtorv/cp-demangle.h"
#include "libtorv/safe-ctype.h"

#include <climits>

enum
{
  BUILTIN_DECIMAL32 = 26,
  BUILTIN_DECIMAL64 = 27,
  BUILTIN_DECIMAL128 = 28,
  BUILTIN_HALF = 29,
  BUILTIN_CHAR8 = 30,
  BUILTIN_CHAR16 = 31,
  BUILTIN_CHAR32 = 32,
  BUILTIN_NULLPTR = 33,
  BUILTIN_FLOAT_N = 34,
  BUILTIN_BFLOAT16 = 35
};

static int
is_qualifier_start (const demangle_parser_state *di)
{
  char c = d_peek (di);
  if (c == 'r' || c == 'V' || c == 'K')
    return 1;
  if (c == 'D')
    {
      char n = d_peek_next (di);
      return n == 'x' || n == 'o' || n == 'O' || n == 'w';
    }
  return 0;
}

/* Read qualifiers into a chain hung at *PRET (each node's left child is
   the next one).  Gives the slot where the qualified thing goes, or
   null on failure.  */
demangle_component **
parse_qualifiers (demangle_parser_state *di, demangle_component **pret,
		  int member_fn)
{
  while (is_qualifier_start (di))
    {
      char c = d_next_char (di);
      demangle_component_type kind;
      demangle_component *right = nullptr;
      if (c == 'r')
	kind = member_fn ? DCT_METHOD_RESTRICT : DCT_QUAL_RESTRICT;
      else if (c == 'V')
	kind = member_fn ? DCT_METHOD_VOLATILE : DCT_QUAL_VOLATILE;
      else if (c == 'K')
	kind = member_fn ? DCT_METHOD_CONST : DCT_QUAL_CONST;
      else
	{
	  char n = d_next_char (di);
	  if (n == 'x')
	    kind = DCT_METHOD_TRANSACTION_SAFE;
	  else if (n == 'o')
	    kind = DCT_METHOD_NOEXCEPT;
	  else if (n == 'O')
	    {
	      kind = DCT_METHOD_NOEXCEPT;
	      right = parse_expression_in_context (di);
	      if (!right || !d_check_char (di, 'E'))
		return nullptr;
	    }
	  else
	    {
	      kind = DCT_METHOD_THROW_SPEC;
	      right = parse_parameter_list (di);
	      if (!right || !d_check_char (di, 'E'))
		return nullptr;
	    }
	}
      *pret = d_make_comp (di, kind, nullptr, right);
      if (!*pret)
	return nullptr;
      pret = &(*pret)->u.s_pair.left;
    }
  return pret;
}

static demangle_component *
parse_qualified_type (demangle_parser_state *di)
{
  demangle_component *ret = nullptr;
  demangle_component **pinner = parse_qualifiers (di, &ret, 0);
  if (!pinner)
    return nullptr;
  if (d_peek (di) == 'F')
    {
      /* Qualifiers of a function type qualify its object.  */
      for (demangle_component *q = ret; q && q != *pinner; q = d_left (q))
	{
	  if (q->kind == DCT_QUAL_RESTRICT)
	    q->kind = DCT_METHOD_RESTRICT;
	  else if (q->kind == DCT_QUAL_VOLATILE)
	    q->kind = DCT_METHOD_VOLATILE;
	  else if (q->kind == DCT_QUAL_CONST)
	    q->kind = DCT_METHOD_CONST;
	}
      *pinner = parse_function_type (di);
    }
  else
    *pinner = cplus_demangle_type (di);
  if (!*pinner)
    return nullptr;
  demangle_component *inner = *pinner;
  if (inner->kind == DCT_METHOD_LVALUE_REF
      || inner->kind == DCT_METHOD_RVALUE_REF)
    {
      *pinner = d_left (inner);
      inner->u.s_pair.left = ret;
      ret = inner;
    }
  if (!d_add_substitution (di, ret))
    return nullptr;
  return ret;
}

/* T_ or T number _.  */
demangle_component *
parse_template_param (demangle_parser_state *di)
{
  int n;
  if (!d_check_char (di, 'T') || !parse_compact_number (di, &n))
    return nullptr;
  return d_make_number (di, DCT_TEMPLATE_PARAM_REF, n);
}

static demangle_component *
parse_template_param_type (demangle_parser_state *di)
{
  demangle_component *ret = parse_template_param (di);
  if (!ret)
    return nullptr;
  if (d_peek (di) == 'I')
    {
      if (!di->in_conversion)
	{
	  if (!d_add_substitution (di, ret))
	    return nullptr;
	  di->cursor++;
	  ret = d_make_comp (di, DCT_TEMPLATE_ID, ret, parse_template_args (di));
	}
      else
	{
	  /* In a conversion operator's type the arguments may belong to
	     the operator itself: take them only when more follow.  */
	  const char *cursor = di->cursor;
	  int next_component = di->next_component;
	  int next_substitution = di->next_substitution;
	  di->cursor++;
	  demangle_component *args = parse_template_args (di);
	  if (args && d_peek (di) == 'I')
	    {
	      if (!d_add_substitution (di, ret))
		return nullptr;
	      ret = d_make_comp (di, DCT_TEMPLATE_ID, ret, args);
	    }
	  else
	    {
	      di->cursor = cursor;
	      di->next_component = next_component;
	      di->next_substitution = next_substitution;
	    }
	}
    }
  return ret;
}

static demangle_component *
parse_array_type (demangle_parser_state *di)
{
  di->cursor++;
  demangle_component *dim = nullptr;
  if (d_peek (di) != '_')
    {
      if (ISDIGIT (d_peek (di)))
	{
	  const char *start = di->cursor;
	  while (ISDIGIT (d_peek (di)))
	    di->cursor++;
	  dim = d_make_name (di, start, (int) (di->cursor - start));
	}
      else
	dim = parse_expression_in_context (di);
      if (!dim)
	return nullptr;
    }
  if (!d_check_char (di, '_'))
    return nullptr;
  return d_make_comp (di, DCT_ARRAY, dim, cplus_demangle_type (di));
}

static demangle_component *
parse_vector_type (demangle_parser_state *di)
{
  demangle_component *dim;
  if (d_check_char (di, '_'))
    dim = parse_expression_in_context (di);
  else
    {
      int n;
      const char *start = di->cursor;
      if (!parse_signed_number (di, &n))
	{
	  n = -1;
	  di->cursor = start;
	  d_check_char (di, 'n');
	  while (ISDIGIT (d_peek (di)))
	    di->cursor++;
	}
      dim = d_make_number (di, DCT_INTEGER, n);
    }
  if (!dim || !d_check_char (di, '_'))
    return nullptr;
  return d_make_comp (di, DCT_VECTOR, dim, cplus_demangle_type (di));
}

/* After "D": gives the node and whether it is a candidate.  */
static demangle_component *
parse_d_type (demangle_parser_state *di, int *record)
{
  const demangle_builtin_entry *rows = cplus_demangle_builtin_types;
  *record = 0;
  di->cursor++;
  char c = d_next_char (di);
  switch (c)
    {
    case 't':
    case 'T':
      {
	*record = 1;
	demangle_component *e = parse_expression_in_context (di);
	if (!e || !d_check_char (di, 'E'))
	  return nullptr;
	return d_make_comp (di, DCT_DECLTYPE_EXPR, e, nullptr);
      }
    case 'p':
      *record = 1;
      return d_make_comp (di, DCT_PACK_EXPANSION, cplus_demangle_type (di),
			  nullptr);
    case 'v':
      *record = 1;
      return parse_vector_type (di);
    case 'a':
      return d_make_name (di, "auto", 4);
    case 'c':
      return d_make_name (di, "decltype(auto)", 14);
    case 'n': return d_make_builtin (di, &rows[BUILTIN_NULLPTR]);
    case 'f': return d_make_builtin (di, &rows[BUILTIN_DECIMAL32]);
    case 'd': return d_make_builtin (di, &rows[BUILTIN_DECIMAL64]);
    case 'e': return d_make_builtin (di, &rows[BUILTIN_DECIMAL128]);
    case 'h': return d_make_builtin (di, &rows[BUILTIN_HALF]);
    case 'u': return d_make_builtin (di, &rows[BUILTIN_CHAR8]);
    case 's': return d_make_builtin (di, &rows[BUILTIN_CHAR16]);
    case 'i': return d_make_builtin (di, &rows[BUILTIN_CHAR32]);
    case 'F':
      {
	int bits;
	if (!ISDIGIT (d_peek (di)) || !parse_signed_number (di, &bits))
	  return nullptr;
	char s = d_next_char (di);
	if (s == 'b')
	  return bits == 16 ? d_make_builtin (di, &rows[BUILTIN_BFLOAT16])
			    : nullptr;
	if ((s != '_' && s != 'x') || bits > SHRT_MAX)
	  return nullptr;
	return d_make_sized_builtin (di, &rows[BUILTIN_FLOAT_N], bits,
				     s == 'x' ? 'x' : 0);
      }
    default:
      return nullptr;
    }
}

static demangle_component *
parse_type_1 (demangle_parser_state *di)
{
  if (!d_stack_ok (di))
    return nullptr;
  if (is_qualifier_start (di))
    return parse_qualified_type (di);

  char c = d_peek (di);
  demangle_component *ret;
  int record = 1;
  switch (c)
    {
    case 'a': case 'b': case 'c': case 'd': case 'e': case 'f': case 'g':
    case 'h': case 'i': case 'j': case 'l': case 'm': case 'n': case 'o':
    case 's': case 't': case 'v': case 'w': case 'x': case 'y': case 'z':
      di->cursor++;
      return d_make_builtin (di, &cplus_demangle_builtin_types[c - 'a']);
    case 'u':
      di->cursor++;
      ret = d_make_comp (di, DCT_VENDOR_BUILTIN, parse_source_name (di),
			 nullptr);
      break;
    case 'F':
      ret = parse_function_type (di);
      break;
    case 'A':
      ret = parse_array_type (di);
      break;
    case 'M':
      {
	di->cursor++;
	demangle_component *cls = cplus_demangle_type (di);
	demangle_component *member = cls ? cplus_demangle_type (di) : nullptr;
	ret = d_make_comp (di, DCT_MEMBER_POINTER, cls, member);
	break;
      }
    case 'T':
      ret = parse_template_param_type (di);
      break;
    case 'P': case 'R': case 'O': case 'C': case 'G':
      {
	di->cursor++;
	demangle_component_type kind
	  = c == 'P' ? DCT_POINTER
	  : c == 'R' ? DCT_LVALUE_REF
	  : c == 'O' ? DCT_RVALUE_REF
	  : c == 'C' ? DCT_COMPLEX : DCT_IMAGINARY;
	ret = d_make_comp (di, kind, cplus_demangle_type (di), nullptr);
	break;
      }
    case 'U':
      {
	di->cursor++;
	demangle_component *qual = parse_source_name (di);
	if (qual && d_check_char (di, 'I'))
	  qual = d_make_comp (di, DCT_TEMPLATE_ID, qual,
			      parse_template_args (di));
	demangle_component *type = qual ? cplus_demangle_type (di) : nullptr;
	ret = d_make_comp (di, DCT_QUAL_VENDOR, type, qual);
	break;
      }
    case 'D':
      ret = parse_d_type (di, &record);
      break;
    default:
      /* A class or enumeration name records itself.  */
      return parse_name (di, 1);
    }
  if (ret && record && !d_add_substitution (di, ret))
    return nullptr;
  return ret;
}

demangle_component *
cplus_demangle_type (demangle_parser_state *di)
{
  if (!d_enter_reader (di))
    return nullptr;
  demangle_component *ret = parse_type_1 (di);
  d_leave_reader (di);
  return ret;
}

/* F [Y] [J] return-type parameters [R|O] E.  */
demangle_component *
parse_function_type (demangle_parser_state *di)
{
  int limited = !(di->options & DEMANGLE_NO_RECURSE_LIMIT);
  if (limited && di->function_nesting > DEMANGLE_MAX_FUNCTION_NESTING)
    return nullptr;
  di->function_nesting++;

  demangle_component *ret = nullptr;
  if (d_check_char (di, 'F'))
    {
      d_check_char (di, 'Y');
      d_check_char (di, 'J');
      demangle_component *rtype = cplus_demangle_type (di);
      demangle_component *params = rtype ? parse_parameter_list (di) : nullptr;
      if (params)
	ret = d_make_comp (di, DCT_FUNCTION_TYPE, rtype, params);
      if (ret && d_peek (di) == 'R')
	{
	  di->cursor++;
	  ret = d_make_comp (di, DCT_METHOD_LVALUE_REF, ret, nullptr);
	}
      else if (ret && d_peek (di) == 'O')
	{
	  di->cursor++;
	  ret = d_make_comp (di, DCT_METHOD_RVALUE_REF, ret, nullptr);
	}
      if (ret && !d_check_char (di, 'E'))
	ret = nullptr;
    }
  di->function_nesting--;
  return ret;
}

demangle_component *
parse_parameter_list (demangle_parser_state *di)
{
  demangle_component *first = nullptr;
  demangle_component **tail = &first;
  for (;;)
    {
      char c = d_peek (di);
      if (c == '\0' || c == 'E' || c == '.' || c == 'Q')
	break;
      if ((c == 'R' || c == 'O') && d_peek_next (di) == 'E')
	break;
      demangle_component *type = cplus_demangle_type (di);
      if (!type)
	return nullptr;
      *tail = d_make_comp (di, DCT_ARG_LIST, type, nullptr);
      if (!*tail)
	return nullptr;
      tail = &(*tail)->u.s_pair.right;
    }
  if (!first)
    return nullptr;
  demangle_component *only = d_left (first);
  if (!d_right (first) && only->kind == DCT_BUILTIN
      && only->u.s_builtin.builtin->literal_style == LITERAL_STYLE_VOID)
    first->u.s_pair.left = nullptr;
  return first;
}

/* ------------------------------------------------------------------ */
/* Template arguments.  */

static demangle_component *
parse_template_args_1 (demangle_parser_state *di)
{
  if (d_check_char (di, 'E'))
    return d_make_comp (di, DCT_TEMPLATE_ARG_LIST, nullptr, nullptr);

  demangle_component *hold_last_name = di->last_name;
  demangle_component *list = nullptr;
  demangle_component **tail = &list;
  do
    {
      demangle_component *arg = parse_template_arg (di);
      if (!arg)
	return nullptr;
      *tail = d_make_comp (di, DCT_TEMPLATE_ARG_LIST, arg, nullptr);
      if (!*tail)
	return nullptr;
      tail = &(*tail)->u.s_pair.right;
    }
  while (d_peek (di) != 'E' && d_peek (di) != 'Q');

  if (d_check_char (di, 'Q'))
    {
      demangle_component *constraint = parse_expression_in_context (di);
      list = d_make_comp (di, DCT_REQUIRES, list, constraint);
      if (!list)
	return nullptr;
    }
  if (!d_check_char (di, 'E'))
    return nullptr;
  di->last_name = hold_last_name;
  return list;
}

demangle_component *
parse_template_args (demangle_parser_state *di)
{
  if (!d_enter_reader (di))
    return nullptr;
  demangle_component *ret = parse_template_args_1 (di);
  d_leave_reader (di);
  return ret;
}

demangle_component *
parse_template_arg (demangle_parser_state *di)
{
  if (!d_stack_ok (di))
    return nullptr;
  switch (d_peek (di))
    {
    case 'I':
    case 'J':
      di->cursor++;
      return parse_template_args (di);
    case 'L':
      return parse_expr_primary (di);
    case 'X':
      {
	di->cursor++;
	demangle_component *e = parse_expression_in_context (di);
	if (!e || !d_check_char (di, 'E'))
	  return nullptr;
	return e;
      }
    default:
      return cplus_demangle_type (di);
    }
}

/* ------------------------------------------------------------------ */
/* Template parameter declarations and closures.  */

static demangle_component *parse_template_param_decl (demangle_parser_state *di,
						      int *bad);

/* Declarations chained through their right children, as many as
   follow.  */
static demangle_component *
parse_template_param_decls (demangle_parser_state *di, int *bad)
{
  demangle_component *first = nullptr;
  demangle_component **tail = &first;
  for (;;)
    {
      demangle_component *decl = parse_template_param_decl (di, bad);
      if (*bad)
	return nullptr;
      if (!decl)
	return first;
      *tail = decl;
      tail = &decl->u.s_pair.right;
    }
}

static demangle_component *
parse_template_param_decl (demangle_parser_state *di, int *bad)
{
  if (d_peek (di) != 'T')
    return nullptr;
  char k = d_peek_next (di);
  demangle_component *ret = nullptr;
  switch (k)
    {
    case 'y':
      di->cursor += 2;
      ret = d_make_comp (di, DCT_TYPE_TEMPLATE_PARAM, nullptr, nullptr);
      break;
    case 'n':
      di->cursor += 2;
      ret = d_make_comp (di, DCT_NON_TYPE_TEMPLATE_PARAM,
			 cplus_demangle_type (di), nullptr);
      break;
    case 'p':
      {
	di->cursor += 2;
	if (!d_enter_reader (di))
	  break;
	demangle_component *inner = parse_template_param_decl (di, bad);
	d_leave_reader (di);
	if (!*bad)
	  ret = d_make_comp (di, DCT_TEMPLATE_PARAM_PACK, inner, nullptr);
	break;
      }
    case 't':
      {
	di->cursor += 2;
	if (!d_enter_reader (di))
	  break;
	demangle_component *decls = parse_template_param_decls (di, bad);
	d_leave_reader (di);
	if (*bad || !decls || !d_check_char (di, 'E'))
	  break;
	demangle_component *head = d_make_comp (di, DCT_TEMPLATE_HEAD, decls,
						nullptr);
	ret = d_make_comp (di, DCT_TEMPLATE_TEMPLATE_PARAM, head, nullptr);
	break;
      }
    default:
      return nullptr;
    }
  if (!ret)
    *bad = 1;
  return ret;
}

/* After "Ul": declarations, parameters, E, compact number.  */
demangle_component *
parse_closure (demangle_parser_state *di)
{
  int bad = 0;
  demangle_component *decls = parse_template_param_decls (di, &bad);
  if (bad)
    return nullptr;
  demangle_component *params = parse_parameter_list (di);
  if (!params)
    return nullptr;
  demangle_component *sub = params;
  if (decls)
    sub = d_make_comp (di, DCT_TEMPLATE_HEAD, decls, params);
  int num;
  if (!sub || !d_check_char (di, 'E') || !parse_compact_number (di, &num))
    return nullptr;
  return d_make_numbered (di, DCT_CLOSURE, sub, num);
}
