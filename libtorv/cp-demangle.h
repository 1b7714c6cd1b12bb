/* Records and readers shared by the files of the C++ demangler: the
   parser state, the node makers, the reader functions that call each
   other across files, and the printer's entry used by the parser.  */

#ifndef LIBTORV_CP_DEMANGLE_H
#define LIBTORV_CP_DEMANGLE_H

#include "libtorv/demangle.h"
#include "libtorv/stack-room.h"

/* The state of one parse.  */
struct demangle_parser_state
{
  const char *string;		/* first character of the mangled text */
  const char *string_end;	/* one past its last character */
  int options;
  const char *cursor;		/* next character to read */
  demangle_component *components;
  int next_component;
  int component_capacity;
  demangle_component **substitutions;
  int next_substitution;
  int substitution_capacity;
  demangle_component *last_name; /* names constructors and destructors */
  int in_expression;
  int in_conversion;
  int unresolved_name_state;	/* 1 try old sr reading, -1 used, 0 off */
  unsigned function_nesting;
  /* Reader nesting, and nodes made including backed-out ones: both
     bounded unless DEMANGLE_NO_RECURSE_LIMIT, so that no input can
     exhaust the stack or take exponential time.  */
  unsigned reader_nesting;
  unsigned long work;
  /* Where the calling thread's stack runs out (stack-room.h): readers
     fail rather than recurse past it.  */
  const char *stack_floor;
};

/* One of the seven std:: abbreviations.  */
struct demangle_std_substitution
{
  char letter;
  const char *simple;
  int simple_length;
  const char *full;
  int full_length;
  const char *class_name;	/* null when none */
  int class_name_length;
};

/* Limits of the parse.  */
enum
{
  DEMANGLE_MAX_LENGTH = 1024,	   /* longer names are refused */
  DEMANGLE_MAX_FUNCTION_NESTING = 2048,
  DEMANGLE_MAX_READER_NESTING = 4096,
};

void cplus_demangle_init_info (const char *mangled, int options,
			       size_t length, demangle_parser_state *di);

/* Public readers.  */
demangle_component *cplus_demangle_mangled_name (demangle_parser_state *di,
						 int top_level);
demangle_component *cplus_demangle_type (demangle_parser_state *di);

/* The heap text that the allocating entry points print into.  */
struct demangle_growable_string
{
  char *buf;
  size_t len;
  size_t alloc;
  int allocation_failed;
};

/* A demangle_output_callback appending to a demangle_growable_string
   (cp-demangle-print.cc).  */
void d_growable_string_callback (const char *text, size_t length,
				 void *string);

/* Demangle MANGLED and print it through CALLBACK; 1 on success.  */
int demangle_to_callback (const char *mangled, int options,
			  demangle_output_callback callback, void *opaque);

/* Cursor helpers.  */
static inline char
d_peek (const demangle_parser_state *di)
{
  return di->cursor < di->string_end ? *di->cursor : '\0';
}

static inline char
d_peek_next (const demangle_parser_state *di)
{
  return di->cursor + 1 < di->string_end ? di->cursor[1] : '\0';
}

static inline void
d_advance (demangle_parser_state *di, int n)
{
  if (di->string_end - di->cursor < n)
    di->cursor = di->string_end;
  else
    di->cursor += n;
}

static inline int
d_check_char (demangle_parser_state *di, char c)
{
  if (d_peek (di) != c)
    return 0;
  di->cursor++;
  return 1;
}

static inline char
d_next_char (demangle_parser_state *di)
{
  char c = d_peek (di);
  if (c != '\0')
    di->cursor++;
  return c;
}

static inline demangle_component *
d_left (const demangle_component *dc)
{
  return dc->u.s_pair.left;
}

static inline demangle_component *
d_right (const demangle_component *dc)
{
  return dc->u.s_pair.right;
}

/* Member-function qualifier kinds (28-33, 79, 82, 83).  */
static inline int
d_is_method_qualifier (const demangle_component *dc)
{
  switch (dc->kind)
    {
    case DCT_METHOD_RESTRICT:
    case DCT_METHOD_VOLATILE:
    case DCT_METHOD_CONST:
    case DCT_METHOD_LVALUE_REF:
    case DCT_METHOD_RVALUE_REF:
    case DCT_METHOD_EXPLICIT_OBJECT:
    case DCT_METHOD_TRANSACTION_SAFE:
    case DCT_METHOD_NOEXCEPT:
    case DCT_METHOD_THROW_SPEC:
      return 1;
    default:
      return 0;
    }
}

/* Node makers (cp-demangle-tree.cc).  All give null on a full array or
   a broken children rule.  */
demangle_component *d_make_comp (demangle_parser_state *di,
				 demangle_component_type kind,
				 demangle_component *left,
				 demangle_component *right);
demangle_component *d_make_name (demangle_parser_state *di, const char *s,
				 int length);
demangle_component *d_make_builtin (demangle_parser_state *di,
				    const demangle_builtin_entry *row);
demangle_component *d_make_sized_builtin (demangle_parser_state *di,
					  const demangle_builtin_entry *row,
					  int bits, char suffix);
demangle_component *d_make_operator (demangle_parser_state *di,
				     const demangle_operator_entry *op);
demangle_component *d_make_vendor_operator (demangle_parser_state *di,
					    int arg_count,
					    demangle_component *name);
demangle_component *d_make_ctor (demangle_parser_state *di,
				 zeru_v3_ctor_kinds kind,
				 demangle_component *name);
demangle_component *d_make_dtor (demangle_parser_state *di,
				 zeru_v3_dtor_kinds kind,
				 demangle_component *name);
demangle_component *d_make_number (demangle_parser_state *di,
				   demangle_component_type kind,
				   int64_t number);
demangle_component *d_make_numbered (demangle_parser_state *di,
				     demangle_component_type kind,
				     demangle_component *sub, int num);
demangle_component *d_make_std_sub (demangle_parser_state *di,
				    const char *text, int length);
demangle_component *d_make_character (demangle_parser_state *di, int c);

/* Record a substitution candidate; 0 when DC is null or the table is
   full.  */
int d_add_substitution (demangle_parser_state *di, demangle_component *dc);

/* Readers shared between the name, type and expression files.  */
int parse_signed_number (demangle_parser_state *di, int *value);
int parse_compact_number (demangle_parser_state *di, int *value);
demangle_component *parse_source_name (demangle_parser_state *di);
demangle_component *parse_encoding (demangle_parser_state *di,
				    int top_level);
demangle_component *parse_name (demangle_parser_state *di, int substitutable);
demangle_component *parse_unqualified_name (demangle_parser_state *di,
					    demangle_component *scope,
					    demangle_component *module);
demangle_component *parse_prefix (demangle_parser_state *di,
				  int substitutable);
demangle_component *parse_substitution (demangle_parser_state *di,
					int in_prefix);
demangle_component *parse_template_param (demangle_parser_state *di);
demangle_component *parse_template_args (demangle_parser_state *di);
demangle_component *parse_template_arg (demangle_parser_state *di);
demangle_component *parse_parameter_list (demangle_parser_state *di);
demangle_component *parse_function_type (demangle_parser_state *di);
demangle_component *parse_closure (demangle_parser_state *di);
demangle_component **parse_qualifiers (demangle_parser_state *di,
				       demangle_component **pret,
				       int member_fn);
demangle_component *parse_operator_name (demangle_parser_state *di);
demangle_component *parse_mangled_expression (demangle_parser_state *di);
demangle_component *parse_expression_in_context (demangle_parser_state *di);
demangle_component *parse_expr_primary (demangle_parser_state *di);

/* Bounded reader nesting: enter gives 0 when the limit is reached or
   the stack is nearly used up.  */
int d_enter_reader (demangle_parser_state *di);

/* Whether a reader may recurse once more on this thread's stack.  */
static inline bool
d_stack_ok (const demangle_parser_state *di)
{
  return stack_room_left (di->stack_floor);
}
static inline void
d_leave_reader (demangle_parser_state *di)
{
  di->reader_nesting--;
}

#endif /* LIBTORV_CP_DEMANGLE_H */
