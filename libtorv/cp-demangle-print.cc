/* The C++ demangler's printer: turns a component tree into source text,
   placing declarator parts (names inside function-pointer types,
   qualifiers after parameter lists, array bounds), resolving template
   parameters and expanding parameter packs.  Expressions and literals
   are in cp-demangle-print-expr.cc, declarators in
   cp-demangle-print-decl.cc.  */

#include "libtorv/cp-demangle-print.h"
#include "libtorv/libtorv.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

/* ------------------------------------------------------------------ */
/* Output.  */

static void
d_print_flush (demangle_print_state *dpi)
{
  dpi->buffer[dpi->used] = '\0';
  dpi->callback (dpi->buffer, dpi->used, dpi->opaque);
  dpi->used = 0;
  dpi->flush_count++;
  /* Substitutions let a short name describe exponentially long text;
     refuse to produce more than any real name needs.  */
  if (!(dpi->options & DEMANGLE_NO_RECURSE_LIMIT)
      && dpi->flush_count > DEMANGLE_MAX_OUTPUT / 255)
    dpi->failed = 1;
}

void
d_append_slow (demangle_print_state *dpi, const char *s, size_t len)
{
  /* As appending each byte: the buffer is passed on whenever it is full
     before a byte is stored.  */
  while (len > 0 && !dpi->failed)
    {
      size_t room = sizeof (dpi->buffer) - 1 - dpi->used;
      if (room == 0)
	{
	  d_print_flush (dpi);
	  continue;
	}
      size_t n = len < room ? len : room;
      memcpy (dpi->buffer + dpi->used, s, n);
      dpi->used += n;
      dpi->last_char = s[n - 1];
      s += n;
      len -= n;
    }
}

void
d_append_num (demangle_print_state *dpi, int n)
{
  char text[16];
  unsigned v = n < 0 ? 0u - (unsigned) n : (unsigned) n;
  int i = sizeof (text);
  do
    {
      text[--i] = (char) ('0' + v % 10);
      v /= 10;
    }
  while (v);
  if (n < 0)
    text[--i] = '-';
  d_append_slow (dpi, text + i, sizeof (text) - i);
}

/* ------------------------------------------------------------------ */
/* Template arguments.  */

demangle_component *
d_index_template_argument (demangle_component *args, int64_t i)
{
  if (i < 0)
    return args;
  demangle_component *a = args;
  for (; a; a = d_right (a))
    {
      if (a->kind != DCT_TEMPLATE_ARG_LIST)
	return nullptr;
      if (i <= 0)
	break;
      --i;
    }
  if (i > 0 || !a)
    return nullptr;
  return d_left (a);
}

demangle_component *
d_lookup_template_argument (demangle_print_state *dpi,
			    const demangle_component *dc)
{
  if (!dpi->templates)
    {
      dpi->failed = 1;
      return nullptr;
    }
  return d_index_template_argument (d_right (dpi->templates->template_node),
				    dc->u.s_number.number);
}

static demangle_component *
d_find_pack_1 (demangle_print_state *dpi, demangle_component *dc, int depth)
{
  /* Trees from the tree entry have no length limit: bound the search
     like the printing itself.  */
  if (depth > 1024 || !stack_room_left (dpi->stack_floor))
    {
      dpi->failed = 1;
      return nullptr;
    }
  while (dc && !dpi->failed)
    switch (dc->kind)
      {
      case DCT_TEMPLATE_PARAM_REF:
	{
	  demangle_component *a = d_lookup_template_argument (dpi, dc);
	  return a && a->kind == DCT_TEMPLATE_ARG_LIST ? a : nullptr;
	}
      case DCT_IDENTIFIER:
      case DCT_FUNCTION_PARAM_REF:
      case DCT_STD_SUBSTITUTION:
      case DCT_BUILTIN:
      case DCT_RESERVED:
      case DCT_OPERATOR:
      case DCT_CHAR:
      case DCT_INTEGER:
      case DCT_CLOSURE:
      case DCT_DEFAULT_ARG_SCOPE:
      case DCT_UNNAMED_TYPE:
      case DCT_PACK_EXPANSION:
      case DCT_ABI_TAGGED:
      case DCT_BUILTIN_SIZED:
	return nullptr;
      case DCT_CONSTRUCTOR:
	dc = dc->u.s_ctor.name;
	break;
      case DCT_DESTRUCTOR:
	dc = dc->u.s_dtor.name;
	break;
      case DCT_VENDOR_OPERATOR:
	dc = dc->u.s_vendor_operator.name;
	break;
      default:
	if (dc->kind > DCT_BUILTIN_SIZED)
	  return nullptr;
	{
	  demangle_component *a = d_find_pack_1 (dpi, d_left (dc), depth + 1);
	  if (a)
	    return a;
	  dc = d_right (dc);
	}
	break;
      }
  return nullptr;
}

demangle_component *
d_find_pack (demangle_print_state *dpi, demangle_component *dc)
{
  return d_find_pack_1 (dpi, dc, 0);
}

int
d_pack_length (const demangle_component *dc)
{
  int count = 0;
  while (dc && dc->kind == DCT_TEMPLATE_ARG_LIST && d_left (dc))
    {
      count++;
      dc = d_right (dc);
    }
  return count;
}

/* ------------------------------------------------------------------ */
/* Storage of saved scopes and their template lists, grown on demand.
   The first few live in the printing call's frame.  */

bool
d_reserve_saved_scope (demangle_print_state *dpi)
{
  if (dpi->next_saved_scope < dpi->saved_scope_count)
    return true;
  size_t size = 2 * (size_t) dpi->saved_scope_count;
  if (size < 8)
    size = 8;
  if (size > 0x7fffffff)
    return false;
  d_saved_scope *grown
    = (d_saved_scope *) malloc (size * sizeof (d_saved_scope));
  if (!grown)
    return false;
  if (dpi->next_saved_scope > 0)
    memcpy (grown, dpi->saved_scopes,
	    dpi->next_saved_scope * sizeof (d_saved_scope));
  if (dpi->saved_scopes_on_heap)
    free (dpi->saved_scopes);
  dpi->saved_scopes = grown;
  dpi->saved_scopes_on_heap = 1;
  dpi->saved_scope_count = (int) size;
  return true;
}

bool
d_reserve_template_frames (demangle_print_state *dpi, size_t n)
{
  if ((size_t) (dpi->template_copy_count - dpi->next_template_copy) >= n)
    return true;
  /* A new block, at least twice the last one; the rest of the current
     run is left unused.  */
  size_t size = dpi->template_blocks ? 2 * dpi->template_blocks->size : 64;
  if (size < n)
    size = n;
  if (size > 0x7fffffff)
    return false;
  d_template_block *block
    = (d_template_block *) malloc (sizeof (d_template_block)
				   + (size - 1) * sizeof (d_print_template));
  if (!block)
    return false;
  block->next = dpi->template_blocks;
  block->size = size;
  dpi->template_blocks = block;
  dpi->template_copies = block->frames;
  dpi->next_template_copy = 0;
  dpi->template_copy_count = (int) size;
  return true;
}

static void
d_release_scope_storage (demangle_print_state *dpi)
{
  if (dpi->saved_scopes_on_heap)
    free (dpi->saved_scopes);
  while (d_template_block *block = dpi->template_blocks)
    {
      dpi->template_blocks = block->next;
      free (block);
    }
}

/* ------------------------------------------------------------------ */
/* The guarded print.  */

void
d_print_comp (demangle_print_state *dpi, int options, demangle_component *dc)
{
  if (!dc || dc->print_guard > 1 || dpi->depth > 1024
      || !stack_room_left (dpi->stack_floor))
    {
      dpi->failed = 1;
      return;
    }
  if (dpi->failed)
    return;
  if (!(options & DEMANGLE_NO_RECURSE_LIMIT)
      && ++dpi->work > DEMANGLE_MAX_PRINT_WORK)
    {
      dpi->failed = 1;
      return;
    }
  /* Names, std:: abbreviations and built-in types are leaves: nothing
     printed under them can see them on the component stack or meet
     their guard, so they are printed directly.  */
  if (!(options & DEMANGLE_JAVA))
    switch (dc->kind)
      {
      case DCT_IDENTIFIER:
      case DCT_STD_SUBSTITUTION:
	d_append_buffer (dpi, dc->u.s_text.string, dc->u.s_text.length);
	return;
      case DCT_BUILTIN:
	d_append_buffer (dpi, dc->u.s_builtin.builtin->name,
			 dc->u.s_builtin.builtin->name_length);
	return;
      default:
	break;
      }
  d_component_stack self = { dc, dpi->component_stack };
  dc->print_guard++;
  dpi->depth++;
  dpi->component_stack = &self;
  d_print_comp_inner (dpi, options, dc);
  dpi->component_stack = self.parent;
  dpi->depth--;
  dc->print_guard--;
}

static void
d_print_template_id (demangle_print_state *dpi, int options,
		     demangle_component *dc)
{
  d_modifier_entry *hold_mods = dpi->modifiers;
  const demangle_component *hold_current = dpi->current_template;
  dpi->modifiers = nullptr;
  dpi->current_template = dc;
  demangle_component *name = d_left (dc);
  if ((options & DEMANGLE_JAVA) && name && name->kind == DCT_IDENTIFIER
      && name->u.s_text.length == 6
      && memcmp (name->u.s_text.string, "JArray", 6) == 0)
    {
      d_print_comp (dpi, options, d_right (dc));
      d_append_string (dpi, "[]");
    }
  else
    {
      d_print_comp (dpi, options, name);
      if (dpi->last_char == '<')
	d_append_char (dpi, ' ');
      d_append_char (dpi, '<');
      d_print_comp (dpi, options, d_right (dc));
      if (dpi->last_char == '>')
	d_append_char (dpi, ' ');
      d_append_char (dpi, '>');
    }
  dpi->modifiers = hold_mods;
  dpi->current_template = hold_current;
}

static void
d_print_lambda_parm_name (demangle_print_state *dpi,
			  const demangle_component *decl, int index)
{
  if (decl && decl->kind == DCT_TEMPLATE_PARAM_PACK)
    decl = d_left (decl);
  if (!decl)
    {
      dpi->failed = 1;
      return;
    }
  switch (decl->kind)
    {
    case DCT_TYPE_TEMPLATE_PARAM:
      d_append_string (dpi, "$T");
      break;
    case DCT_NON_TYPE_TEMPLATE_PARAM:
      d_append_string (dpi, "$N");
      break;
    case DCT_TEMPLATE_TEMPLATE_PARAM:
      d_append_string (dpi, "$TT");
      break;
    default:
      dpi->failed = 1;
      return;
    }
  d_append_num (dpi, index);
}

static void
d_print_template_param (demangle_print_state *dpi, int options,
			demangle_component *dc)
{
  int64_t i = dc->u.s_number.number;
  if (dpi->lambda_params && i + 1 < dpi->lambda_params)
    {
      if (!dpi->templates)
	{
	  dpi->failed = 1;
	  return;
	}
      const demangle_component *decl = d_left (dpi->templates->template_node);
      for (int64_t k = 0; decl && k < i; k++)
	decl = d_right (decl);
      d_print_lambda_parm_name (dpi, decl, (int) i);
      return;
    }
  if (dpi->lambda_params)
    {
      d_append_string (dpi, "auto:");
      d_append_num (dpi, (int) (i + 1));
      return;
    }
  demangle_component *a = d_lookup_template_argument (dpi, dc);
  if (a && a->kind == DCT_TEMPLATE_ARG_LIST && dpi->pack_index >= 0)
    a = d_index_template_argument (a, dpi->pack_index);
  if (!a)
    {
      dpi->failed = 1;
      return;
    }
  d_print_template *hold = dpi->templates;
  dpi->templates = hold->next;
  d_print_comp (dpi, options, a);
  dpi->templates = hold;
}

static void
d_print_closure (demangle_print_state *dpi, int options,
		 demangle_component *dc)
{
  d_append_string (dpi, "{lambda");
  int hold_params = dpi->lambda_params;
  dpi->lambda_params = 0;
  demangle_component *sub = dc->u.s_numbered.sub;
  d_print_template frame = { dpi->templates, sub };
  dpi->templates = &frame;

  demangle_component *params = sub;
  if (sub && sub->kind == DCT_TEMPLATE_HEAD)
    {
      d_append_char (dpi, '<');
      int count = 0;
      for (demangle_component *decl = d_left (sub); decl && !dpi->failed;
	   decl = d_right (decl))
	{
	  if (count)
	    d_append_string (dpi, ", ");
	  dpi->lambda_params++;
	  d_print_comp (dpi, options, decl);
	  d_append_char (dpi, ' ');
	  d_print_lambda_parm_name (dpi, decl, count);
	  count++;
	}
      d_append_char (dpi, '>');
      dpi->lambda_params = count + 1;
      params = d_right (sub);
    }
  else
    dpi->lambda_params = 1;

  d_append_char (dpi, '(');
  if (params)
    d_print_comp (dpi, options, params);
  dpi->lambda_params = hold_params;
  dpi->templates = frame.next;
  d_append_string (dpi, ")#");
  d_append_num (dpi, dc->u.s_numbered.num + 1);
  d_append_char (dpi, '}');
}

static void
d_print_pack_expansion (demangle_print_state *dpi, int options,
			demangle_component *dc)
{
  demangle_component *pattern = d_left (dc);
  demangle_component *pack
    = dpi->lambda_params ? nullptr : d_find_pack (dpi, pattern);
  if (dpi->failed)
    return;
  if (!pack)
    {
      d_print_subexpr (dpi, options, pattern);
      d_append_string (dpi, "...");
      return;
    }
  int len = d_pack_length (pack);
  int hold = dpi->pack_index;
  for (int i = 0; i < len; i++)
    {
      if (i)
	d_append_string (dpi, ", ");
      dpi->pack_index = i;
      d_print_comp (dpi, options, pattern);
    }
  dpi->pack_index = hold;
}

/* Items joined by ", "; a rest that prints nothing (an empty pack) takes
   its separator back.  */
static void
d_print_list (demangle_print_state *dpi, int options, demangle_component *dc)
{
  if (d_left (dc))
    d_print_comp (dpi, options, d_left (dc));
  if (!d_right (dc))
    return;
  if (dpi->used >= 254)
    d_print_flush (dpi);
  char hold_last = dpi->last_char;
  d_append_string (dpi, ", ");
  size_t used = dpi->used;
  size_t flushes = dpi->flush_count;
  d_print_comp (dpi, options, d_right (dc));
  if (!dpi->failed && dpi->flush_count == flushes && dpi->used == used)
    {
      dpi->used -= 2;
      dpi->last_char = hold_last;
    }
}

static void
d_print_java_identifier (demangle_print_state *dpi, const char *s, int len)
{
  const char *end = s + len;
  for (const char *p = s; p < end;)
    {
      if (end - p > 3 && p[0] == '_' && p[1] == '_' && p[2] == 'U')
	{
	  unsigned long c = 0;
	  const char *q = p + 3;
	  for (; q < end; q++)
	    {
	      if (!hex_p (*q))
		break;
	      int d = hex_value (*q);
	      if (c < 256)
		c = c * 16 + d;
	    }
	  if (q > p + 3 && q < end && *q == '_' && c < 256)
	    {
	      d_append_char (dpi, (char) c);
	      p = q + 1;
	      continue;
	    }
	}
      d_append_char (dpi, *p);
      p++;
    }
}

static const char *
d_special_prefix (demangle_component_type kind)
{
  switch (kind)
    {
    case DCT_SPECIAL_VTABLE: return "vtable for ";
    case DCT_SPECIAL_VTT: return "VTT for ";
    case DCT_SPECIAL_TYPEINFO: return "typeinfo for ";
    case DCT_SPECIAL_TYPEINFO_NAME: return "typeinfo name for ";
    case DCT_SPECIAL_TYPEINFO_FN: return "typeinfo fn for ";
    case DCT_SPECIAL_THUNK: return "non-virtual thunk to ";
    case DCT_SPECIAL_VIRTUAL_THUNK: return "virtual thunk to ";
    case DCT_SPECIAL_COVARIANT_THUNK: return "covariant return thunk to ";
    case DCT_SPECIAL_JAVA_CLASS: return "java Class for ";
    case DCT_SPECIAL_GUARD: return "guard variable for ";
    case DCT_SPECIAL_TLS_INIT: return "TLS init function for ";
    case DCT_SPECIAL_TLS_WRAPPER: return "TLS wrapper function for ";
    case DCT_SPECIAL_HIDDEN_ALIAS: return "hidden alias for ";
    case DCT_TEMPLATE_PARAM_OBJECT: return "template parameter object for ";
    case DCT_SPECIAL_JAVA_RESOURCE: return "java resource ";
    case DCT_GLOBAL_CTORS_KEYED: return "global constructors keyed to ";
    case DCT_GLOBAL_DTORS_KEYED: return "global destructors keyed to ";
    case DCT_TRANSACTION_CLONE: return "transaction clone for ";
    case DCT_NON_TRANSACTION_CLONE: return "non-transaction clone for ";
    case DCT_MODULE_INITIALIZER: return "initializer for module ";
    default: return nullptr;
    }
}

/* ------------------------------------------------------------------ */

/* Print DC's left operand, BETWEEN, its right operand, then AFTER: the
   shape of every component that joins two parts with fixed text.  */
static void
d_print_joined (demangle_print_state *dpi, int options,
		demangle_component *dc, const char *between, const char *after)
{
  d_print_comp (dpi, options, d_left (dc));
  d_append_string (dpi, between);
  d_print_comp (dpi, options, d_right (dc));
  d_append_string (dpi, after);
}

void
d_print_comp_inner (demangle_print_state *dpi, int options,
		    demangle_component *dc)
{
  if (dpi->failed)
    return;

  switch (dc->kind)
    {
    case DCT_IDENTIFIER:
      if (options & DEMANGLE_JAVA)
	d_print_java_identifier (dpi, dc->u.s_text.string, dc->u.s_text.length);
      else
	d_append_buffer (dpi, dc->u.s_text.string, dc->u.s_text.length);
      return;

    case DCT_SCOPED:
    case DCT_LOCAL_ENTITY:
      d_print_comp (dpi, options, d_left (dc));
      {
	demangle_component *right = d_right (dc);
	if (right && right->kind == DCT_DEFAULT_ARG_SCOPE)
	  {
	    d_append_string (dpi, (options & DEMANGLE_JAVA) ? "." : "::");
	    d_append_string (dpi, "{default arg#");
	    d_append_num (dpi, right->u.s_numbered.num + 1);
	    d_append_string (dpi, "}::");
	    d_print_comp (dpi, options, right->u.s_numbered.sub);
	    return;
	  }
	d_append_string (dpi, (options & DEMANGLE_JAVA) ? "." : "::");
	d_print_comp (dpi, options, right);
      }
      return;

    case DCT_ENCODING:
      d_print_encoding (dpi, options, dc);
      return;

    case DCT_TEMPLATE_ID:
      d_print_template_id (dpi, options, dc);
      return;

    case DCT_TEMPLATE_PARAM_REF:
      d_print_template_param (dpi, options, dc);
      return;

    case DCT_FUNCTION_PARAM_REF:
      if (dc->u.s_number.number == 0)
	d_append_string (dpi, "this");
      else
	{
	  d_append_string (dpi, "{parm#");
	  d_append_num (dpi, (int) dc->u.s_number.number);
	  d_append_char (dpi, '}');
	}
      return;

    case DCT_CONSTRUCTOR:
      d_print_comp (dpi, options, dc->u.s_ctor.name);
      return;

    case DCT_DESTRUCTOR:
      d_append_char (dpi, '~');
      d_print_comp (dpi, options, dc->u.s_dtor.name);
      return;

    case DCT_SPECIAL_CONSTRUCTION_VTABLE:
      d_append_string (dpi, "construction vtable for ");
      d_print_joined (dpi, options, dc, "-in-", "");
      return;

    case DCT_SPECIAL_REFERENCE_TEMPORARY:
      d_append_string (dpi, "reference temporary #");
      d_print_comp (dpi, options, d_right (dc));
      d_append_string (dpi, " for ");
      d_print_comp (dpi, options, d_left (dc));
      return;

    case DCT_STD_SUBSTITUTION:
      d_append_buffer (dpi, dc->u.s_text.string, dc->u.s_text.length);
      return;

    case DCT_QUAL_RESTRICT:
    case DCT_QUAL_VOLATILE:
    case DCT_QUAL_CONST:
    case DCT_METHOD_RESTRICT:
    case DCT_METHOD_VOLATILE:
    case DCT_METHOD_CONST:
    case DCT_METHOD_LVALUE_REF:
    case DCT_METHOD_RVALUE_REF:
    case DCT_METHOD_EXPLICIT_OBJECT:
    case DCT_QUAL_VENDOR:
    case DCT_POINTER:
    case DCT_LVALUE_REF:
    case DCT_RVALUE_REF:
    case DCT_COMPLEX:
    case DCT_IMAGINARY:
    case DCT_METHOD_TRANSACTION_SAFE:
    case DCT_METHOD_NOEXCEPT:
    case DCT_METHOD_THROW_SPEC:
      d_print_modifier_node (dpi, options, dc);
      return;

    case DCT_BUILTIN:
      {
	const demangle_builtin_entry *row = dc->u.s_builtin.builtin;
	if (options & DEMANGLE_JAVA)
	  d_append_buffer (dpi, row->java_name, row->java_name_length);
	else
	  d_append_buffer (dpi, row->name, row->name_length);
	return;
      }

    case DCT_BUILTIN_SIZED:
      {
	const demangle_builtin_entry *row = dc->u.s_sized_builtin.builtin;
	d_append_buffer (dpi, row->name, row->name_length);
	d_append_num (dpi, dc->u.s_sized_builtin.bits);
	if (dc->u.s_sized_builtin.suffix)
	  d_append_char (dpi, dc->u.s_sized_builtin.suffix);
	return;
      }

    case DCT_VENDOR_BUILTIN:
    case DCT_NON_TYPE_TEMPLATE_PARAM:
      d_print_comp (dpi, options, d_left (dc));
      return;

    case DCT_FUNCTION_TYPE:
      d_print_function (dpi, options, dc);
      return;

    case DCT_ARRAY:
      d_print_array (dpi, options, dc);
      return;

    case DCT_MEMBER_POINTER:
    case DCT_VECTOR:
      d_print_postfix_modifier (dpi, options, dc);
      return;

    case DCT_ARG_LIST:
    case DCT_TEMPLATE_ARG_LIST:
      d_print_list (dpi, options, dc);
      return;

    case DCT_BRACED_INIT:
      if (d_left (dc))
	d_print_comp (dpi, options, d_left (dc));
      d_append_char (dpi, '{');
      d_print_comp (dpi, options, d_right (dc));
      d_append_char (dpi, '}');
      return;

    case DCT_OPERATOR:
      {
	const demangle_operator_entry *op = dc->u.s_operator.op;
	int len = op->name_length;
	d_append_string (dpi, "operator");
	if (op->name[0] >= 'a' && op->name[0] <= 'z')
	  d_append_char (dpi, ' ');
	if (len > 0 && op->name[len - 1] == ' ')
	  len--;
	d_append_buffer (dpi, op->name, len);
	return;
      }

    case DCT_VENDOR_OPERATOR:
      d_append_string (dpi, "operator ");
      d_print_comp (dpi, options, dc->u.s_vendor_operator.name);
      return;

    case DCT_CONVERSION_OPERATOR:
      {
	d_append_string (dpi, "operator ");
	d_print_template frame;
	int pushed = 0;
	if (dpi->current_template)
	  {
	    frame = { dpi->templates, dpi->current_template };
	    dpi->templates = &frame;
	    pushed = 1;
	  }
	d_print_comp (dpi, options, d_left (dc));
	if (pushed)
	  dpi->templates = frame.next;
	return;
      }

    case DCT_EXPR_NULLARY:
    case DCT_EXPR_UNARY:
    case DCT_EXPR_BINARY:
    case DCT_EXPR_TERNARY:
    case DCT_LITERAL_VALUE:
    case DCT_LITERAL_NEGATED:
      d_print_expression (dpi, options, dc);
      return;

    case DCT_VENDOR_EXPR:
      d_print_joined (dpi, options, dc, "(", ")");
      return;

    case DCT_CONCATENATION:
      d_print_comp (dpi, options, d_left (dc));
      d_print_comp (dpi, options, d_right (dc));
      return;

    case DCT_CHAR:
      d_append_char (dpi, (char) dc->u.s_character.character);
      return;

    case DCT_INTEGER:
      d_append_num (dpi, (int) dc->u.s_number.number);
      return;

    case DCT_DECLTYPE_EXPR:
      {
	/* The expression is complete in itself: a declarator pending
	   outside (the function whose return type this is) must not be
	   placed inside a type of the expression.  */
	d_modifier_entry *hold = dpi->modifiers;
	dpi->modifiers = nullptr;
	d_append_string (dpi, "decltype (");
	d_print_comp (dpi, options, d_left (dc));
	d_append_char (dpi, ')');
	dpi->modifiers = hold;
	return;
      }

    case DCT_CLOSURE:
      d_print_closure (dpi, options, dc);
      return;

    case DCT_UNNAMED_TYPE:
      d_append_string (dpi, "{unnamed type#");
      d_append_num (dpi, (int) (dc->u.s_number.number + 1));
      d_append_char (dpi, '}');
      return;

    case DCT_PACK_EXPANSION:
      d_print_pack_expansion (dpi, options, dc);
      return;

    case DCT_ABI_TAGGED:
      d_print_joined (dpi, options, dc, "[abi:", "]");
      return;

    case DCT_CLONE_SUFFIX:
      d_print_joined (dpi, options, dc, " [clone ", "]");
      return;

    case DCT_FRIEND:
      d_print_comp (dpi, options, d_left (dc));
      d_append_string (dpi, "[friend]");
      return;

    case DCT_STRUCTURED_BINDING:
      d_append_char (dpi, '[');
      for (demangle_component *cell = dc; cell && !dpi->failed;
	   cell = d_right (cell))
	{
	  if (cell != dc)
	    d_append_string (dpi, ", ");
	  d_print_comp (dpi, options, d_left (cell));
	}
      d_append_char (dpi, ']');
      return;

    case DCT_MODULE:
    case DCT_MODULE_PARTITION:
      if (d_left (dc))
	d_print_comp (dpi, options, d_left (dc));
      if (dc->kind == DCT_MODULE_PARTITION)
	d_append_char (dpi, ':');
      else if (d_left (dc))
	d_append_char (dpi, '.');
      d_print_comp (dpi, options, d_right (dc));
      return;

    case DCT_MODULE_ATTACHED:
      d_print_joined (dpi, options, dc, "@", "");
      return;

    case DCT_TEMPLATE_HEAD:
      d_append_char (dpi, '<');
      for (demangle_component *decl = d_left (dc); decl && !dpi->failed;
	   decl = d_right (decl))
	{
	  if (decl != d_left (dc))
	    d_append_string (dpi, ", ");
	  d_print_comp (dpi, options, decl);
	}
      d_append_char (dpi, '>');
      return;

    case DCT_TYPE_TEMPLATE_PARAM:
      d_append_string (dpi, "typename");
      return;

    case DCT_TEMPLATE_TEMPLATE_PARAM:
      d_append_string (dpi, "template");
      d_print_comp (dpi, options, d_left (dc));
      d_append_string (dpi, " class");
      return;

    case DCT_TEMPLATE_PARAM_PACK:
      d_print_comp (dpi, options, d_left (dc));
      d_append_string (dpi, "...");
      return;

    case DCT_REQUIRES:
      d_print_comp (dpi, options, d_left (dc));
      d_append_string (dpi, " requires ");
      d_print_comp (dpi, options, d_right (dc));
      return;

    default:
      if (const char *prefix = d_special_prefix (dc->kind))
	{
	  d_append_string (dpi, prefix);
	  d_print_comp (dpi, options, d_left (dc));
	  return;
	}
      /* Kinds that only occur under another node, and unknown ones.  */
      dpi->failed = 1;
      return;
    }
}

/* ------------------------------------------------------------------ */
/* Entry points.  */

/* Per-call arrays small enough for the stack stay there.  */
enum { LOCAL_SCOPES = 8, LOCAL_COPIES = 32 };

int
cplus_demangle_print_callback (int options, demangle_component *tree,
			       demangle_output_callback callback,
			       void *opaque)
{
  if (!callback)
    return 0;
  demangle_print_state dpi;
  /* Everything but the output buffer, which is written before it is
     read.  */
  const size_t after_buffer = offsetof (demangle_print_state, used);
  memset ((char *) &dpi + after_buffer, 0, sizeof dpi - after_buffer);
  dpi.callback = callback;
  dpi.opaque = opaque;
  dpi.options = options;
  dpi.stack_floor = stack_room_floor ();

  d_saved_scope local_scopes[LOCAL_SCOPES];
  d_print_template local_copies[LOCAL_COPIES];
  dpi.saved_scopes = local_scopes;
  dpi.saved_scope_count = LOCAL_SCOPES;
  dpi.template_copies = local_copies;
  dpi.template_copy_count = LOCAL_COPIES;

  d_print_comp (&dpi, options, tree);

  dpi.buffer[dpi.used] = '\0';
  callback (dpi.buffer, dpi.used, opaque);

  d_release_scope_storage (&dpi);
  return !dpi.failed;
}

void
d_growable_string_callback (const char *text, size_t length, void *opaque)
{
  demangle_growable_string *s = (demangle_growable_string *) opaque;
  if (s->allocation_failed)
    return;
  size_t need = s->len + length + 1;
  if (need > s->alloc)
    {
      size_t size = s->alloc ? s->alloc : 2;
      while (size < need)
	size *= 2;
      char *grown = (char *) realloc (s->buf, size);
      if (!grown)
	{
	  free (s->buf);
	  s->buf = nullptr;
	  s->len = 0;
	  s->alloc = 0;
	  s->allocation_failed = 1;
	  return;
	}
      s->buf = grown;
      s->alloc = size;
    }
  memcpy (s->buf + s->len, text, length);
  s->len += length;
  s->buf[s->len] = '\0';
}

char *
cplus_demangle_print (int options, demangle_component *tree,
		      int estimated_length, size_t *allocated)
{
  demangle_growable_string s = { nullptr, 0, 0, 0 };
  if (estimated_length != 0)
    {
      size_t size = 2;
      while (estimated_length > 0 && size < (size_t) estimated_length)
	size *= 2;
      s.buf = (char *) malloc (size);
      if (s.buf)
	s.alloc = size;
      else
	s.allocation_failed = 1;
    }
  if (!cplus_demangle_print_callback (options, tree,
				      d_growable_string_callback, &s))
    {
      free (s.buf);
      *allocated = 0;
      return nullptr;
    }
  *allocated = s.allocation_failed ? 1 : s.alloc;
  return s.buf;
}
