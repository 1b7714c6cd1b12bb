/* The C++ demangler's readers of operator names, expressions and
   literals.  */

#include "libtorv/cp-demangle.h"
#include "libtorv/safe-ctype.h"

#include <climits>
#include <cstring>

enum { OPERATOR_ROWS = 73, BUILTIN_NULLPTR = 33 };

static const demangle_operator_entry *
find_operator (char c1, char c2)
{
  int low = 0, high = OPERATOR_ROWS;
  while (low < high)
    {
      int mid = low + (high - low) / 2;
      const demangle_operator_entry *op = &cplus_demangle_operators[mid];
      if (op->code[0] == c1 && op->code[1] == c2)
	return op;
      if ((unsigned char) c1 < (unsigned char) op->code[0]
	  || (c1 == op->code[0] && (unsigned char) c2 < (unsigned char) op->code[1]))
	high = mid;
      else
	low = mid + 1;
    }
  return nullptr;
}

demangle_component *
parse_operator_name (demangle_parser_state *di)
{
  char c1 = d_next_char (di);
  char c2 = d_next_char (di);
  if (c1 == 'v' && ISDIGIT (c2))
    return d_make_vendor_operator (di, c2 - '0', parse_source_name (di));
  if (c1 == 'c' && c2 == 'v')
    {
      int was = di->in_conversion;
      di->in_conversion = !di->in_expression;
      demangle_component *type = cplus_demangle_type (di);
      demangle_component *ret
	= d_make_comp (di, di->in_conversion ? DCT_CONVERSION_OPERATOR
					     : DCT_CAST_TYPE, type, nullptr);
      di->in_conversion = was;
      return ret;
    }
  const demangle_operator_entry *op = find_operator (c1, c2);
  return op ? d_make_operator (di, op) : nullptr;
}

demangle_component *
parse_expression_in_context (demangle_parser_state *di)
{
  if (!d_stack_ok (di))
    return nullptr;
  int was = di->in_expression;
  di->in_expression = 1;
  demangle_component *ret = parse_mangled_expression (di);
  di->in_expression = was;
  return ret;
}

/* Expressions in DCT_ARG_LIST cells up to TERMINATOR, which is
   consumed.  */
static demangle_component *
parse_expression_list (demangle_parser_state *di, char terminator)
{
  if (d_check_char (di, terminator))
    return d_make_comp (di, DCT_ARG_LIST, nullptr, nullptr);
  demangle_component *list = nullptr;
  demangle_component **tail = &list;
  while (!d_check_char (di, terminator))
    {
      demangle_component *e = parse_expression_in_context (di);
      if (!e)
	return nullptr;
      *tail = d_make_comp (di, DCT_ARG_LIST, e, nullptr);
      if (!*tail)
	return nullptr;
      tail = &(*tail)->u.s_pair.right;
    }
  return list;
}

demangle_component *
parse_expr_primary (demangle_parser_state *di)
{
  if (!d_check_char (di, 'L'))
    return nullptr;
  if (d_peek (di) == '_' && d_peek_next (di) == 'Z')
    di->cursor++;
  if (d_check_char (di, 'Z'))
    {
      demangle_component *enc = parse_encoding (di, 0);
      if (!enc || !d_check_char (di, 'E'))
	return nullptr;
      return enc;
    }

  demangle_component *type = cplus_demangle_type (di);
  if (!type)
    return nullptr;
  if (type->kind == DCT_BUILTIN
      && type->u.s_builtin.builtin
	   == &cplus_demangle_builtin_types[BUILTIN_NULLPTR]
      && d_check_char (di, 'E'))
    return type;

  demangle_component_type kind
    = d_check_char (di, 'n') ? DCT_LITERAL_NEGATED : DCT_LITERAL_VALUE;
  const char *start = di->cursor;
  while (d_peek (di) != 'E')
    {
      if (d_peek (di) == '\0')
	return nullptr;
      di->cursor++;
    }
  demangle_component *value = d_make_name (di, start, (int) (di->cursor - start));
  di->cursor++;
  return d_make_comp (di, kind, type, value);
}

static int
op_is (const demangle_component *op, const char *code)
{
  return op->kind == DCT_OPERATOR
	 && op->u.s_operator.op->code[0] == code[0]
	 && op->u.s_operator.op->code[1] == code[1];
}

/* fp T, fp _, fp number _.  */
static demangle_component *
parse_function_param (demangle_parser_state *di)
{
  di->cursor += 2;
  if (d_check_char (di, 'T'))
    return d_make_number (di, DCT_FUNCTION_PARAM_REF, 0);
  if (d_check_char (di, '_'))
    return d_make_number (di, DCT_FUNCTION_PARAM_REF, 1);
  int n;
  if (!ISDIGIT (d_peek (di)) || !parse_signed_number (di, &n)
      || n > INT_MAX - 2 || !d_check_char (di, '_'))
    return nullptr;
  return d_make_number (di, DCT_FUNCTION_PARAM_REF, (int64_t) n + 2);
}

/* An unqualified name with optional template arguments.  */
static demangle_component *
parse_name_with_args (demangle_parser_state *di, demangle_component *scope)
{
  demangle_component *name = parse_unqualified_name (di, scope, nullptr);
  if (name && d_check_char (di, 'I'))
    name = d_make_comp (di, DCT_TEMPLATE_ID, name, parse_template_args (di));
  return name;
}

static demangle_component *
parse_unresolved_name (demangle_parser_state *di)
{
  di->cursor += 2;
  char c = d_peek (di);
  demangle_component *scope;
  if (di->unresolved_name_state != 0
      && (ISDIGIT (c) || ISLOWER (c) || c == 'C' || c == 'L' || c == 'U'))
    {
      di->unresolved_name_state = -1;
      scope = parse_prefix (di, 0);
      d_check_char (di, 'E');
    }
  else
    scope = cplus_demangle_type (di);
  if (!scope)
    return nullptr;
  return parse_name_with_args (di, scope);
}

static demangle_component *
parse_operator_expression (demangle_parser_state *di)
{
  demangle_component *op = parse_operator_name (di);
  if (!op)
    return nullptr;

  int arity;
  if (op->kind == DCT_OPERATOR)
    {
      /* sizeof and alignof of a type take a type.  */
      if (op_is (op, "st") || op_is (op, "at"))
	return d_make_comp (di, DCT_EXPR_UNARY, op, cplus_demangle_type (di));
      arity = op->u.s_operator.op->arity;
    }
  else if (op->kind == DCT_VENDOR_OPERATOR)
    arity = op->u.s_vendor_operator.arg_count;
  else
    arity = 1;

  switch (arity)
    {
    case 0:
      return d_make_comp (di, DCT_EXPR_NULLARY, op, nullptr);
    case 1:
      {
	int incdec = op_is (op, "pp") || op_is (op, "mm");
	int prefix = incdec && d_check_char (di, '_');
	demangle_component *operand;
	if (op->kind == DCT_CAST_TYPE && d_check_char (di, '_'))
	  operand = parse_expression_list (di, 'E');
	else if (op_is (op, "sP"))
	  operand = parse_template_args (di);
	else
	  operand = parse_mangled_expression (di);
	if (incdec && !prefix)
	  operand = d_make_comp (di, DCT_EXPR_OPERAND_PAIR, operand, operand);
	return d_make_comp (di, DCT_EXPR_UNARY, op, operand);
      }
    case 2:
      {
	demangle_component *first;
	if (op_is (op, "dc") || op_is (op, "sc") || op_is (op, "cc")
	    || op_is (op, "rc"))
	  first = cplus_demangle_type (di);
	else if (op_is (op, "di"))
	  first = parse_unqualified_name (di, nullptr, nullptr);
	else if (op_is (op, "fl") || op_is (op, "fr"))
	  first = parse_operator_name (di);
	else
	  first = parse_mangled_expression (di);
	if (!first)
	  return nullptr;

	demangle_component *second;
	if (op_is (op, "cl"))
	  second = parse_expression_list (di, 'E');
	else if (op_is (op, "dt") || op_is (op, "pt"))
	  {
	    char c = d_peek (di), n = d_peek_next (di);
	    if ((c == 's' && n == 'r') || (c == 'g' && n == 's'))
	      second = parse_mangled_expression (di);
	    else
	      second = parse_name_with_args (di, nullptr);
	  }
	else
	  second = parse_mangled_expression (di);
	return d_make_comp (di, DCT_EXPR_BINARY, op,
			    d_make_comp (di, DCT_EXPR_OPERAND_PAIR, first,
					 second));
      }
    case 3:
      {
	demangle_component *first, *second, *third;
	if (op_is (op, "qu") || op_is (op, "dX"))
	  {
	    first = parse_mangled_expression (di);
	    second = first ? parse_mangled_expression (di) : nullptr;
	    third = second ? parse_mangled_expression (di) : nullptr;
	    if (!third)
	      return nullptr;
	  }
	else if (op_is (op, "fL") || op_is (op, "fR"))
	  {
	    first = parse_operator_name (di);
	    second = first ? parse_mangled_expression (di) : nullptr;
	    third = second ? parse_mangled_expression (di) : nullptr;
	    if (!third)
	      return nullptr;
	  }
	else if (op_is (op, "nw") || op_is (op, "na"))
	  {
	    first = parse_expression_list (di, '_');
	    second = first ? cplus_demangle_type (di) : nullptr;
	    if (!second)
	      return nullptr;
	    if (d_check_char (di, 'E'))
	      third = nullptr;
	    else if (d_peek (di) == 'p' && d_peek_next (di) == 'i')
	      {
		di->cursor += 2;
		third = parse_expression_list (di, 'E');
		if (!third)
		  return nullptr;
	      }
	    else if (d_peek (di) == 'i' && d_peek_next (di) == 'l')
	      {
		third = parse_mangled_expression (di);
		if (!third)
		  return nullptr;
	      }
	    else
	      return nullptr;
	  }
	else
	  return nullptr;
	return d_make_comp (di, DCT_EXPR_TERNARY, op,
			    d_make_comp (di, DCT_EXPR_TERNARY_FIRST, first,
					 d_make_comp (di, DCT_EXPR_TERNARY_REST,
						      second, third)));
      }
    default:
      return nullptr;
    }
}

static demangle_component *
parse_expression_1 (demangle_parser_state *di)
{
  char c = d_peek (di);
  char n = d_peek_next (di);
  if (c == 'L')
    return parse_expr_primary (di);
  if (c == 'T')
    return parse_template_param (di);
  if (c == 'f' && n == 'p')
    return parse_function_param (di);
  if ((c == 'i' || c == 't') && n == 'l')
    {
      di->cursor += 2;
      demangle_component *type = nullptr;
      if (c == 't')
	{
	  type = cplus_demangle_type (di);
	  if (!type)
	    return nullptr;
	}
      if (di->string_end - di->cursor < 2)
	return nullptr;
      return d_make_comp (di, DCT_BRACED_INIT, type,
			  parse_expression_list (di, 'E'));
    }
  if (c == 'o' && n == 'n')
    {
      di->cursor += 2;
      return parse_name_with_args (di, nullptr);
    }
  if (ISDIGIT (c))
    return parse_name_with_args (di, nullptr);
  if (c == 's' && n == 'p')
    {
      di->cursor += 2;
      return d_make_comp (di, DCT_PACK_EXPANSION,
			  parse_mangled_expression (di), nullptr);
    }
  if (c == 's' && n == 'r')
    return parse_unresolved_name (di);
  if (c == 'u')
    {
      di->cursor++;
      demangle_component *name = parse_source_name (di);
      if (!name)
	return nullptr;
      return d_make_comp (di, DCT_VENDOR_EXPR, name, parse_template_args (di));
    }
  return parse_operator_expression (di);
}

demangle_component *
parse_mangled_expression (demangle_parser_state *di)
{
  if (!d_enter_reader (di))
    return nullptr;
  demangle_component *ret = parse_expression_1 (di);
  d_leave_reader (di);
  return ret;
}
