/* The C++ demangler printer's expressions: operators, casts, calls,
   folds, designated initializers, new-expressions and literals.  */

#include "libtorv/cp-demangle-print.h"

static const char *
op_code (const demangle_component *op)
{
  return op && op->kind == DCT_OPERATOR ? op->u.s_operator.op->code : "\0";
}

static int
code_is (const char *code, const char *want)
{
  return code[0] == want[0] && code[0] && code[1] == want[1];
}

/* An operator in an expression prints its bare name.  */
static void
d_print_expr_op (demangle_print_state *dpi, int options,
		 demangle_component *op)
{
  if (op->kind == DCT_OPERATOR)
    d_append_buffer (dpi, op->u.s_operator.op->name,
		     op->u.s_operator.op->name_length);
  else
    d_print_comp (dpi, options, op);
}

void
d_print_subexpr (demangle_print_state *dpi, int options,
		 demangle_component *dc)
{
  int simple = dc && (dc->kind == DCT_IDENTIFIER || dc->kind == DCT_SCOPED
		      || dc->kind == DCT_FUNCTION_PARAM_REF
		      || dc->kind == DCT_BRACED_INIT);
  if (!simple)
    d_append_char (dpi, '(');
  d_print_comp (dpi, options, dc);
  if (!simple)
    d_append_char (dpi, ')');
}

/* Folds: unary (fl, fr, a binary node) and binary (fL, fR, ternary).
   Gives 0 when DC is no fold.  */
static int
d_print_fold (demangle_print_state *dpi, int options, demangle_component *dc)
{
  demangle_component *op = d_left (dc);
  const char *code = op_code (op);
  if (code[0] != 'f')
    return 0;

  demangle_component *ops = d_right (dc);
  demangle_component *folded = d_left (ops);
  demangle_component *first = d_right (ops);
  demangle_component *second = nullptr;
  if (dc->kind == DCT_EXPR_TERNARY)
    {
      second = d_right (first);
      first = d_left (first);
    }
  if (!folded)
    {
      dpi->failed = 1;
      return 1;
    }

  int hold = dpi->pack_index;
  dpi->pack_index = -1;
  switch (code[1])
    {
    case 'l':
      d_append_string (dpi, "(...");
      d_print_expr_op (dpi, options, folded);
      d_print_subexpr (dpi, options, first);
      d_append_char (dpi, ')');
      break;
    case 'r':
      d_append_char (dpi, '(');
      d_print_subexpr (dpi, options, first);
      d_print_expr_op (dpi, options, folded);
      d_append_string (dpi, "...)");
      break;
    case 'L':
    case 'R':
      d_append_char (dpi, '(');
      d_print_subexpr (dpi, options, first);
      d_print_expr_op (dpi, options, folded);
      d_append_string (dpi, "...");
      d_print_expr_op (dpi, options, folded);
      d_print_subexpr (dpi, options, second);
      d_append_char (dpi, ')');
      break;
    default:
      dpi->pack_index = hold;
      return 0;
    }
  dpi->pack_index = hold;
  return 1;
}

static int
is_designator (const demangle_component *dc)
{
  if (!dc || (dc->kind != DCT_EXPR_BINARY && dc->kind != DCT_EXPR_TERNARY))
    return 0;
  const char *code = op_code (d_left (dc));
  return code_is (code, "di") || code_is (code, "dx") || code_is (code, "dX");
}

/* .name = value, [index] = value, [first ... last] = value; a value that
   is itself a designator follows directly.  Gives 0 when DC is none.  */
static int
d_print_designator (demangle_print_state *dpi, int options,
		    demangle_component *dc)
{
  if (!is_designator (dc))
    return 0;
  const char *code = op_code (d_left (dc));
  demangle_component *ops = d_right (dc);
  demangle_component *value = d_right (ops);

  d_append_char (dpi, code_is (code, "di") ? '.' : '[');
  d_print_comp (dpi, options, d_left (ops));
  if (code_is (code, "dX"))
    {
      if (!value)
	{
	  dpi->failed = 1;
	  return 1;
	}
      d_append_string (dpi, " ... ");
      d_print_comp (dpi, options, d_left (value));
      value = d_right (value);
    }
  if (!code_is (code, "di"))
    d_append_char (dpi, ']');
  if (is_designator (value))
    d_print_comp (dpi, options, value);
  else
    {
      d_append_char (dpi, '=');
      d_print_subexpr (dpi, options, value);
    }
  return 1;
}

static void
d_print_unary (demangle_print_state *dpi, int options, demangle_component *dc)
{
  demangle_component *op = d_left (dc);
  demangle_component *operand = d_right (dc);
  if (!op)
    {
      dpi->failed = 1;
      return;
    }
  if (op->kind == DCT_CAST_TYPE)
    {
      d_append_char (dpi, '(');
      d_print_comp (dpi, options, d_left (op));
      d_append_char (dpi, ')');
      d_print_subexpr (dpi, options, operand);
      return;
    }
  const char *code = op_code (op);
  if (code_is (code, "ad") && operand && operand->kind == DCT_ENCODING
      && d_left (operand) && d_left (operand)->kind == DCT_SCOPED
      && d_right (operand) && d_right (operand)->kind == DCT_FUNCTION_TYPE)
    operand = d_left (operand);
  if (operand && operand->kind == DCT_EXPR_OPERAND_PAIR)
    {
      d_print_subexpr (dpi, options, d_left (operand));
      d_print_expr_op (dpi, options, op);
      return;
    }
  if (code_is (code, "sZ"))
    {
      demangle_component *pack = d_find_pack (dpi, operand);
      d_append_num (dpi, pack ? d_pack_length (pack) : 0);
      return;
    }
  if (code_is (code, "sP"))
    {
      int len = 0;
      for (demangle_component *a = operand;
	   a && a->kind == DCT_TEMPLATE_ARG_LIST && d_left (a); a = d_right (a))
	{
	  demangle_component *arg = d_left (a);
	  if (arg->kind == DCT_PACK_EXPANSION)
	    {
	      demangle_component *pack = d_find_pack (dpi, d_left (arg));
	      len += pack ? d_pack_length (pack) : 0;
	    }
	  else
	    len++;
	}
      d_append_num (dpi, len);
      return;
    }
  d_print_expr_op (dpi, options, op);
  if (code_is (code, "st") || code_is (code, "nx"))
    {
      d_append_char (dpi, '(');
      d_print_comp (dpi, options, operand);
      d_append_char (dpi, ')');
    }
  else if (code_is (code, "gs"))
    d_print_comp (dpi, options, operand);
  else
    d_print_subexpr (dpi, options, operand);
}

static void
d_print_binary (demangle_print_state *dpi, int options, demangle_component *dc)
{
  demangle_component *op = d_left (dc);
  demangle_component *ops = d_right (dc);
  if (!op || !ops || ops->kind != DCT_EXPR_OPERAND_PAIR)
    {
      dpi->failed = 1;
      return;
    }
  const char *code = op_code (op);
  if (code_is (code, "dc") || code_is (code, "sc") || code_is (code, "cc")
      || code_is (code, "rc"))
    {
      d_print_expr_op (dpi, options, op);
      d_append_char (dpi, '<');
      d_print_comp (dpi, options, d_left (ops));
      d_append_string (dpi, ">(");
      d_print_comp (dpi, options, d_right (ops));
      d_append_char (dpi, ')');
      return;
    }
  if (d_print_fold (dpi, options, dc) || d_print_designator (dpi, options, dc))
    return;

  /* A ">" inside template arguments would close them.  */
  int greater = op->kind == DCT_OPERATOR
		&& op->u.s_operator.op->name_length == 1
		&& op->u.s_operator.op->name[0] == '>';
  if (greater)
    d_append_char (dpi, '(');
  demangle_component *first = d_left (ops);
  if (code_is (code, "cl") && first && first->kind == DCT_ENCODING)
    {
      if (!d_right (first) || d_right (first)->kind != DCT_FUNCTION_TYPE)
	dpi->failed = 1;
      first = d_left (first);
    }
  d_print_subexpr (dpi, options, first);
  if (code_is (code, "ix"))
    {
      d_append_char (dpi, '[');
      d_print_comp (dpi, options, d_right (ops));
      d_append_char (dpi, ']');
    }
  else
    {
      if (!code_is (code, "cl"))
	d_print_expr_op (dpi, options, op);
      d_print_subexpr (dpi, options, d_right (ops));
    }
  if (greater)
    d_append_char (dpi, ')');
}

static void
d_print_ternary (demangle_print_state *dpi, int options,
		 demangle_component *dc)
{
  demangle_component *op = d_left (dc);
  demangle_component *first = d_right (dc);
  if (!op || !first || first->kind != DCT_EXPR_TERNARY_FIRST
      || !d_right (first) || d_right (first)->kind != DCT_EXPR_TERNARY_REST)
    {
      dpi->failed = 1;
      return;
    }
  if (d_print_fold (dpi, options, dc) || d_print_designator (dpi, options, dc))
    return;
  demangle_component *a = d_left (first);
  demangle_component *b = d_left (d_right (first));
  demangle_component *c = d_right (d_right (first));
  if (code_is (op_code (op), "qu"))
    {
      d_print_subexpr (dpi, options, a);
      d_print_expr_op (dpi, options, op);
      d_print_subexpr (dpi, options, b);
      d_append_string (dpi, " : ");
      d_print_subexpr (dpi, options, c);
      return;
    }
  d_append_string (dpi, "new ");
  if (a && d_left (a))
    {
      d_print_subexpr (dpi, options, a);
      d_append_char (dpi, ' ');
    }
  d_print_comp (dpi, options, b);
  if (c)
    d_print_subexpr (dpi, options, c);
}

static void
d_print_literal (demangle_print_state *dpi, int options,
		 demangle_component *dc)
{
  static const char *const suffixes[] = { "", "", "u", "l", "ul", "ll", "ull" };
  demangle_component *type = d_left (dc);
  demangle_component *value = d_right (dc);
  int negated = dc->kind == DCT_LITERAL_NEGATED;
  int style = LITERAL_STYLE_DEFAULT;
  if (type && type->kind == DCT_BUILTIN)
    {
      style = type->u.s_builtin.builtin->literal_style;
      if (style >= LITERAL_STYLE_INT && style <= LITERAL_STYLE_UNSIGNED_LONG_LONG
	  && value && value->kind == DCT_IDENTIFIER)
	{
	  if (negated)
	    d_append_char (dpi, '-');
	  d_print_comp (dpi, options, value);
	  d_append_string (dpi, suffixes[style]);
	  return;
	}
      if (style == LITERAL_STYLE_BOOL && !negated && value
	  && value->kind == DCT_IDENTIFIER && value->u.s_text.length == 1)
	{
	  char c = value->u.s_text.string[0];
	  if (c == '0' || c == '1')
	    {
	      d_append_string (dpi, c == '1' ? "true" : "false");
	      return;
	    }
	}
    }
  d_append_char (dpi, '(');
  d_print_comp (dpi, options, type);
  d_append_char (dpi, ')');
  if (negated)
    d_append_char (dpi, '-');
  if (style == LITERAL_STYLE_FLOAT)
    d_append_char (dpi, '[');
  d_print_comp (dpi, options, value);
  if (style == LITERAL_STYLE_FLOAT)
    d_append_char (dpi, ']');
}

void
d_print_expression (demangle_print_state *dpi, int options,
		    demangle_component *dc)
{
  switch (dc->kind)
    {
    case DCT_EXPR_NULLARY:
      if (!d_left (dc))
	dpi->failed = 1;
      else
	d_print_expr_op (dpi, options, d_left (dc));
      return;
    case DCT_EXPR_UNARY:
      d_print_unary (dpi, options, dc);
      return;
    case DCT_EXPR_BINARY:
      d_print_binary (dpi, options, dc);
      return;
    case DCT_EXPR_TERNARY:
      d_print_ternary (dpi, options, dc);
      return;
    default:
      d_print_literal (dpi, options, dc);
      return;
    }
}
