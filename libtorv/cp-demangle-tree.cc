/* The C++ demangler's vocabulary tables, node makers and the public
   builders of component trees.  */

#include "libtorv/cp-demangle.h"

#include <cstdlib>
#include <cstring>

#define OP(code, name, arity) { code, name, sizeof (name) - 1, arity }

/* Sorted by code (byte order): the parser binary-searches it.  */
const demangle_operator_entry cplus_demangle_operators[] = {
  OP ("aN", "&=", 2),
  OP ("aS", "=", 2),
  OP ("aa", "&&", 2),
  OP ("ad", "&", 1),
  OP ("an", "&", 2),
  OP ("at", "alignof ", 1),
  OP ("aw", "co_await ", 1),
  OP ("az", "alignof ", 1),
  OP ("cc", "const_cast", 2),
  OP ("cl", "()", 2),
  OP ("cm", ",", 2),
  OP ("co", "~", 1),
  OP ("dV", "/=", 2),
  OP ("dX", "[...]=", 3),
  OP ("da", "delete[] ", 1),
  OP ("dc", "dynamic_cast", 2),
  OP ("de", "*", 1),
  OP ("di", "=", 2),
  OP ("dl", "delete ", 1),
  OP ("ds", ".*", 2),
  OP ("dt", ".", 2),
  OP ("dv", "/", 2),
  OP ("dx", "]=", 2),
  OP ("eO", "^=", 2),
  OP ("eo", "^", 2),
  OP ("eq", "==", 2),
  OP ("fL", "...", 3),
  OP ("fR", "...", 3),
  OP ("fl", "...", 2),
  OP ("fr", "...", 2),
  OP ("ge", ">=", 2),
  OP ("gs", "::", 1),
  OP ("gt", ">", 2),
  OP ("ix", "[]", 2),
  OP ("lS", "<<=", 2),
  OP ("le", "<=", 2),
  OP ("li", "operator\"\" ", 1),
  OP ("ls", "<<", 2),
  OP ("lt", "<", 2),
  OP ("mI", "-=", 2),
  OP ("mL", "*=", 2),
  OP ("mi", "-", 2),
  OP ("ml", "*", 2),
  OP ("mm", "--", 1),
  OP ("na", "new[]", 3),
  OP ("ne", "!=", 2),
  OP ("ng", "-", 1),
  OP ("nt", "!", 1),
  OP ("nw", "new", 3),
  OP ("nx", "noexcept", 1),
  OP ("oR", "|=", 2),
  OP ("oo", "||", 2),
  OP ("or", "|", 2),
  OP ("pL", "+=", 2),
  OP ("pl", "+", 2),
  OP ("pm", "->*", 2),
  OP ("pp", "++", 1),
  OP ("ps", "+", 1),
  OP ("pt", "->", 2),
  OP ("qu", "?", 3),
  OP ("rM", "%=", 2),
  OP ("rS", ">>=", 2),
  OP ("rc", "reinterpret_cast", 2),
  OP ("rm", "%", 2),
  OP ("rs", ">>", 2),
  OP ("sP", "sizeof...", 1),
  OP ("sZ", "sizeof...", 1),
  OP ("sc", "static_cast", 2),
  OP ("ss", "<=>", 2),
  OP ("st", "sizeof ", 1),
  OP ("sz", "sizeof ", 1),
  OP ("tr", "throw", 0),
  OP ("tw", "throw ", 1),
  { nullptr, nullptr, 0, 0 }
};

#undef OP

#define BT(name, java, style) \
  { name, sizeof (name) - 1, java, sizeof (java) - 1, style }
#define NONE { nullptr, 0, nullptr, 0, LITERAL_STYLE_DEFAULT }

const demangle_builtin_entry cplus_demangle_builtin_types[] = {
  BT ("signed char", "signed char", LITERAL_STYLE_DEFAULT),	/* a */
  BT ("bool", "boolean", LITERAL_STYLE_BOOL),			/* b */
  BT ("char", "byte", LITERAL_STYLE_DEFAULT),			/* c */
  BT ("double", "double", LITERAL_STYLE_FLOAT),			/* d */
  BT ("long double", "long double", LITERAL_STYLE_FLOAT),	/* e */
  BT ("float", "float", LITERAL_STYLE_FLOAT),			/* f */
  BT ("__float128", "__float128", LITERAL_STYLE_FLOAT),		/* g */
  BT ("unsigned char", "unsigned char", LITERAL_STYLE_DEFAULT),	/* h */
  BT ("int", "int", LITERAL_STYLE_INT),				/* i */
  BT ("unsigned int", "unsigned", LITERAL_STYLE_UNSIGNED),	/* j */
  NONE,								/* k */
  BT ("long", "long", LITERAL_STYLE_LONG),			/* l */
  BT ("unsigned long", "unsigned long", LITERAL_STYLE_UNSIGNED_LONG), /* m */
  BT ("__int128", "__int128", LITERAL_STYLE_DEFAULT),		/* n */
  BT ("unsigned __int128", "unsigned __int128", LITERAL_STYLE_DEFAULT), /* o */
  NONE, NONE, NONE,						/* p q r */
  BT ("short", "short", LITERAL_STYLE_DEFAULT),			/* s */
  BT ("unsigned short", "unsigned short", LITERAL_STYLE_DEFAULT), /* t */
  NONE,								/* u */
  BT ("void", "void", LITERAL_STYLE_VOID),			/* v */
  BT ("wchar_t", "char", LITERAL_STYLE_DEFAULT),		/* w */
  BT ("long long", "long", LITERAL_STYLE_LONG_LONG),		/* x */
  BT ("unsigned long long", "unsigned long long",
      LITERAL_STYLE_UNSIGNED_LONG_LONG),			/* y */
  BT ("...", "...", LITERAL_STYLE_DEFAULT),			/* z */
  BT ("decimal32", "decimal32", LITERAL_STYLE_DEFAULT),		/* 26 Df */
  BT ("decimal64", "decimal64", LITERAL_STYLE_DEFAULT),		/* 27 Dd */
  BT ("decimal128", "decimal128", LITERAL_STYLE_DEFAULT),	/* 28 De */
  BT ("half", "half", LITERAL_STYLE_FLOAT),			/* 29 Dh */
  BT ("char8_t", "char8_t", LITERAL_STYLE_DEFAULT),		/* 30 Du */
  BT ("char16_t", "char16_t", LITERAL_STYLE_DEFAULT),		/* 31 Ds */
  BT ("char32_t", "char32_t", LITERAL_STYLE_DEFAULT),		/* 32 Di */
  BT ("decltype(nullptr)", "decltype(nullptr)", LITERAL_STYLE_DEFAULT), /* 33 Dn */
  BT ("_Float", "_Float", LITERAL_STYLE_FLOAT),			/* 34 DF n */
  BT ("std::bfloat16_t", "std::bfloat16_t", LITERAL_STYLE_FLOAT), /* 35 DF16b */
};

#undef BT
#undef NONE

static_assert (sizeof (cplus_demangle_builtin_types)
	       / sizeof (cplus_demangle_builtin_types[0])
	       == DEMANGLE_BUILTIN_TYPE_COUNT, "builtin rows");
static_assert (sizeof (cplus_demangle_operators)
	       / sizeof (cplus_demangle_operators[0]) == 74, "operator rows");

/* ------------------------------------------------------------------ */

void
cplus_demangle_init_info (const char *mangled, int options, size_t length,
			  demangle_parser_state *di)
{
  di->string = mangled;
  di->string_end = mangled + length;
  di->options = options;
  di->cursor = mangled;
  di->next_component = 0;
  di->component_capacity = (int) (2 * (unsigned) length);
  di->next_substitution = 0;
  di->substitution_capacity = (int) length;
  di->last_name = nullptr;
  di->in_expression = 0;
  di->in_conversion = 0;
  di->unresolved_name_state = 0;
  di->function_nesting = 0;
  di->reader_nesting = 0;
  di->work = 0;
  di->stack_floor = stack_room_floor ();
}

int
d_enter_reader (demangle_parser_state *di)
{
  /* The stack check holds even without the limits: running out of
     stack is a crash, not a slow demangling.  */
  if (!d_stack_ok (di))
    return 0;
  if (!(di->options & DEMANGLE_NO_RECURSE_LIMIT)
      && di->reader_nesting >= DEMANGLE_MAX_READER_NESTING)
    return 0;
  di->reader_nesting++;
  return 1;
}

/* The next free node with its guards cleared, or null.  Backed-out
   readings give their nodes back, so WORK also counts them: it bounds
   the total effort of a parse.  */
static demangle_component *
d_new_node (demangle_parser_state *di, demangle_component_type kind)
{
  if (di->next_component >= di->component_capacity)
    return nullptr;
  if (!(di->options & DEMANGLE_NO_RECURSE_LIMIT)
      && ++di->work > 64ul * (unsigned long) di->component_capacity + 4096)
    return nullptr;
  demangle_component *p = &di->components[di->next_component++];
  p->kind = kind;
  p->print_guard = 0;
  p->count_guard = 0;
  return p;
}

/* Which children a pair node of KIND needs when the parser makes it:
   'b' both, 'l' left, 'r' right, 'n' none, 'x' not a pair kind.  */
static char
d_children_rule (int kind)
{
  switch (kind)
    {
    case 1: case 2: case 3: case 4: case 11: case 34: case 44: case 46:
    case 56: case 57: case 58: case 59: case 60: case 62: case 63:
    case 64: case 66: case 78: case 80: case 87: case 94:
      return 'b';
    case 0: case 5: case 6: case 7: case 8: case 24: case 40: case 45:
    case 51: case 52: case 67: case 68: case 72: case 73: case 74:
      return 'x';
    case 25: case 26: case 27: case 28: case 29: case 30: case 31:
    case 32: case 33: case 42: case 47: case 48: case 79: case 82:
    case 83: case 90:
      return 'n';
    case 43: case 50: case 85: case 86:
      return 'r';
    default:
      return kind >= 0 && kind < 95 ? 'l' : 'x';
    }
}

demangle_component *
d_make_comp (demangle_parser_state *di, demangle_component_type kind,
	     demangle_component *left, demangle_component *right)
{
  switch (d_children_rule (kind))
    {
    case 'b':
      if (!left || !right)
	return nullptr;
      break;
    case 'l':
      if (!left)
	return nullptr;
      break;
    case 'r':
      if (!right)
	return nullptr;
      break;
    case 'n':
      break;
    default:
      return nullptr;
    }
  demangle_component *p = d_new_node (di, kind);
  if (p)
    {
      p->u.s_pair.left = left;
      p->u.s_pair.right = right;
    }
  return p;
}

demangle_component *
d_make_name (demangle_parser_state *di, const char *s, int length)
{
  if (!s || length <= 0)
    return nullptr;
  demangle_component *p = d_new_node (di, DCT_IDENTIFIER);
  if (p)
    {
      p->u.s_text.string = s;
      p->u.s_text.length = length;
    }
  return p;
}

demangle_component *
d_make_std_sub (demangle_parser_state *di, const char *text, int length)
{
  demangle_component *p = d_new_node (di, DCT_STD_SUBSTITUTION);
  if (p)
    {
      p->u.s_text.string = text;
      p->u.s_text.length = length;
    }
  return p;
}

demangle_component *
d_make_builtin (demangle_parser_state *di, const demangle_builtin_entry *row)
{
  demangle_component *p = d_new_node (di, DCT_BUILTIN);
  if (p)
    p->u.s_builtin.builtin = row;
  return p;
}

demangle_component *
d_make_sized_builtin (demangle_parser_state *di,
		      const demangle_builtin_entry *row, int bits,
		      char suffix)
{
  demangle_component *p = d_new_node (di, DCT_BUILTIN_SIZED);
  if (p)
    {
      p->u.s_sized_builtin.builtin = row;
      p->u.s_sized_builtin.bits = (short) bits;
      p->u.s_sized_builtin.suffix = suffix;
    }
  return p;
}

demangle_component *
d_make_operator (demangle_parser_state *di, const demangle_operator_entry *op)
{
  demangle_component *p = d_new_node (di, DCT_OPERATOR);
  if (p)
    p->u.s_operator.op = op;
  return p;
}

demangle_component *
d_make_vendor_operator (demangle_parser_state *di, int arg_count,
			demangle_component *name)
{
  if (!name)
    return nullptr;
  demangle_component *p = d_new_node (di, DCT_VENDOR_OPERATOR);
  if (p)
    {
      p->u.s_vendor_operator.arg_count = arg_count;
      p->u.s_vendor_operator.name = name;
    }
  return p;
}

demangle_component *
d_make_ctor (demangle_parser_state *di, zeru_v3_ctor_kinds kind,
	     demangle_component *name)
{
  if (!name)
    return nullptr;
  demangle_component *p = d_new_node (di, DCT_CONSTRUCTOR);
  if (p)
    {
      p->u.s_ctor.ctor_kind = kind;
      p->u.s_ctor.name = name;
    }
  return p;
}

demangle_component *
d_make_dtor (demangle_parser_state *di, zeru_v3_dtor_kinds kind,
	     demangle_component *name)
{
  if (!name)
    return nullptr;
  demangle_component *p = d_new_node (di, DCT_DESTRUCTOR);
  if (p)
    {
      p->u.s_dtor.dtor_kind = kind;
      p->u.s_dtor.name = name;
    }
  return p;
}

demangle_component *
d_make_number (demangle_parser_state *di, demangle_component_type kind,
	       int64_t number)
{
  demangle_component *p = d_new_node (di, kind);
  if (p)
    p->u.s_number.number = number;
  return p;
}

demangle_component *
d_make_numbered (demangle_parser_state *di, demangle_component_type kind,
		 demangle_component *sub, int num)
{
  if (!sub)
    return nullptr;
  demangle_component *p = d_new_node (di, kind);
  if (p)
    {
      p->u.s_numbered.sub = sub;
      p->u.s_numbered.num = num;
    }
  return p;
}

demangle_component *
d_make_character (demangle_parser_state *di, int c)
{
  demangle_component *p = d_new_node (di, DCT_CHAR);
  if (p)
    p->u.s_character.character = c;
  return p;
}

int
d_add_substitution (demangle_parser_state *di, demangle_component *dc)
{
  if (!dc || di->next_substitution >= di->substitution_capacity)
    return 0;
  di->substitutions[di->next_substitution++] = dc;
  return 1;
}

/* ------------------------------------------------------------------ */
/* Public builders.  */

/* Every fill makes a fresh node: kind set, guards cleared.  */
static void
fill_start (demangle_component *node, demangle_component_type kind)
{
  node->kind = kind;
  node->print_guard = 0;
  node->count_guard = 0;
}

static void
fill_pair (demangle_component *node, demangle_component_type kind,
	   demangle_component *left, demangle_component *right)
{
  fill_start (node, kind);
  node->u.s_pair.left = left;
  node->u.s_pair.right = right;
}

int
cplus_demangle_fill_component (demangle_component *node,
			       demangle_component_type kind,
			       demangle_component *left,
			       demangle_component *right)
{
  if (!node)
    return 0;
  switch ((int) kind)
    {
    case 1: case 2: case 3: case 4: case 11: case 34: case 42: case 43:
    case 44: case 47: case 48:
    case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 63:
      break;
    case 9: case 10: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 19: case 22: case 25: case 26: case 27: case 28: case 29:
    case 30: case 35: case 36: case 37: case 38: case 39: case 41: case 53:
    case 54:
      if (right)
	return 0;
      break;
    default:
      return 0;
    }
  fill_pair (node, kind, left, right);
  return 1;
}

int
cplus_demangle_fill_name (demangle_component *node, const char *text,
			  int length)
{
  if (!node || !text || length <= 0)
    return 0;
  fill_start (node, DCT_IDENTIFIER);
  node->u.s_text.string = text;
  node->u.s_text.length = length;
  return 1;
}

int
cplus_demangle_fill_extended_operator (demangle_component *node,
				       int arg_count,
				       demangle_component *name)
{
  if (!node || !name || arg_count < 0)
    return 0;
  fill_start (node, DCT_VENDOR_OPERATOR);
  node->u.s_vendor_operator.arg_count = arg_count;
  node->u.s_vendor_operator.name = name;
  return 1;
}

int
cplus_demangle_fill_ctor (demangle_component *node,
			  zeru_v3_ctor_kinds ctor_kind,
			  demangle_component *name)
{
  if (!node || !name || (int) ctor_kind < CTOR_COMPLETE
      || (int) ctor_kind > CTOR_COMDAT_GROUP)
    return 0;
  fill_start (node, DCT_CONSTRUCTOR);
  node->u.s_ctor.ctor_kind = ctor_kind;
  node->u.s_ctor.name = name;
  return 1;
}

int
cplus_demangle_fill_dtor (demangle_component *node,
			  zeru_v3_dtor_kinds dtor_kind,
			  demangle_component *name)
{
  if (!node || !name || (int) dtor_kind < DTOR_DELETING
      || (int) dtor_kind > DTOR_COMDAT_GROUP)
    return 0;
  fill_start (node, DCT_DESTRUCTOR);
  node->u.s_dtor.dtor_kind = dtor_kind;
  node->u.s_dtor.name = name;
  return 1;
}

int
cplus_demangle_fill_builtin_type (demangle_component *node,
				  const char *type_name)
{
  if (!node || !type_name)
    return 0;
  size_t len = strlen (type_name);
  for (int i = 0; i < DEMANGLE_BUILTIN_TYPE_COUNT; i++)
    {
      const demangle_builtin_entry *row = &cplus_demangle_builtin_types[i];
      if (row->name && (size_t) row->name_length == len
	  && memcmp (row->name, type_name, len) == 0)
	{
	  fill_start (node, DCT_BUILTIN);
	  node->u.s_builtin.builtin = row;
	  return 1;
	}
    }
  return 0;
}

int
cplus_demangle_fill_operator (demangle_component *node, const char *opname,
			      int arity)
{
  if (!node || !opname)
    return 0;
  size_t len = strlen (opname);
  for (const demangle_operator_entry *op = cplus_demangle_operators;
       op->name; op++)
    if ((size_t) op->name_length == len && op->arity == arity
	&& memcmp (op->name, opname, len) == 0)
      {
	fill_start (node, DCT_OPERATOR);
	node->u.s_operator.op = op;
	return 1;
      }
  return 0;
}

demangle_component *
cplus_demangle_v3_components (const char *mangled, int options,
			      void **storage)
{
  int is_type;
  if (!mangled || !storage)
    return nullptr;
  if (mangled[0] == '_' && mangled[1] == 'Z')
    is_type = 0;
  else if (options & DEMANGLE_TYPES)
    is_type = 1;
  else
    return nullptr;

  demangle_parser_state di;
  cplus_demangle_init_info (mangled, options, strlen (mangled), &di);
  size_t ncomp = di.component_capacity > 0 ? di.component_capacity : 1;
  size_t nsubs = di.substitution_capacity > 0 ? di.substitution_capacity : 1;
  di.components = (demangle_component *) malloc (ncomp * sizeof (*di.components));
  di.substitutions
    = (demangle_component **) malloc (nsubs * sizeof (*di.substitutions));
  if (!di.components || !di.substitutions)
    {
      free (di.components);
      free (di.substitutions);
      return nullptr;
    }

  demangle_component *dc = is_type ? cplus_demangle_type (&di)
				   : cplus_demangle_mangled_name (&di, 1);
  if ((options & DEMANGLE_PARAMS) && di.cursor != di.string_end)
    dc = nullptr;

  free (di.substitutions);
  if (!dc)
    {
      free (di.components);
      return nullptr;
    }
  *storage = di.components;
  return dc;
}
