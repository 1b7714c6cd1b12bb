/* Demanglers of the utility library: the option word shared by every
   demangler, the C++ (Itanium ABI) component tree with its builders and
   printer, and the C++ and Java entry points.

   Results are new heap strings owned by the caller (release them with
   free); null means "not demangled".  Nothing here throws or prints.

   Sections: option flags; C++ component tree; C++ tree builders; C++
   printer; C++ and Java entry points.  The front end (styles,
   cplus_demangle, Ada) and the D and Rust demanglers add their own
   sections at the end.  */

#ifndef LIBTORV_DEMANGLE_H
#define LIBTORV_DEMANGLE_H

#include <cstddef>
#include <cstdint>

/* ------------------------------------------------------------------ */
/* Option flags: one word passed to every demangler.                   */

enum : int
{
  DEMANGLE_NO_OPTS = 0,
  DEMANGLE_PARAMS = 0x1,	/* parameter lists and clone suffixes */
  DEMANGLE_ANSI = 0x2,		/* accepted, no effect in C++ */
  DEMANGLE_JAVA = 0x4,		/* Java output; also a style bit */
  DEMANGLE_VERBOSE = 0x8,	/* full expansion of std:: abbreviations */
  DEMANGLE_TYPES = 0x10,	/* a name without _Z is read as a type */
  DEMANGLE_RET_POSTFIX = 0x20,	/* return type after the parameters */
  DEMANGLE_RET_DROP = 0x40,	/* no return type */

  DEMANGLE_AUTO = 0x100,
  DEMANGLE_ZERU_V3 = 0x4000,
  DEMANGLE_TROSK = 0x8000,
  DEMANGLE_DLANG = 0x10000,
  DEMANGLE_RUST = 0x20000,

  /* Lift the name-length and nesting limits (deep inputs may then use
     as much stack as they nest).  */
  DEMANGLE_NO_RECURSE_LIMIT = 0x40000,

  DEMANGLE_STYLE_MASK = (DEMANGLE_AUTO | DEMANGLE_ZERU_V3 | DEMANGLE_JAVA
			 | DEMANGLE_TROSK | DEMANGLE_DLANG | DEMANGLE_RUST)
};

/* ------------------------------------------------------------------ */
/* C++ component tree.                                                 */

/* Constructor and destructor variants; 0 means "none".  */
enum zeru_v3_ctor_kinds
{
  CTOR_COMPLETE = 1,		/* C1 */
  CTOR_BASE = 2,		/* C2 */
  CTOR_COMPLETE_ALLOCATING = 3,	/* C3 */
  CTOR_UNIFIED = 4,		/* C4 */
  CTOR_COMDAT_GROUP = 5		/* C5 */
};

enum zeru_v3_dtor_kinds
{
  DTOR_DELETING = 1,		/* D0 */
  DTOR_COMPLETE = 2,		/* D1 */
  DTOR_BASE = 3,		/* D2 */
  DTOR_UNIFIED = 4,		/* D4 */
  DTOR_COMDAT_GROUP = 5		/* D5 */
};

/* Node kinds.  The numbers are part of the interface: trees are built
   by other subsystems too.  */
enum demangle_component_type
{
  DCT_IDENTIFIER = 0,
  DCT_SCOPED = 1,
  DCT_LOCAL_ENTITY = 2,
  DCT_ENCODING = 3,
  DCT_TEMPLATE_ID = 4,
  DCT_TEMPLATE_PARAM_REF = 5,
  DCT_FUNCTION_PARAM_REF = 6,
  DCT_CONSTRUCTOR = 7,
  DCT_DESTRUCTOR = 8,
  DCT_SPECIAL_VTABLE = 9,
  DCT_SPECIAL_VTT = 10,
  DCT_SPECIAL_CONSTRUCTION_VTABLE = 11,
  DCT_SPECIAL_TYPEINFO = 12,
  DCT_SPECIAL_TYPEINFO_NAME = 13,
  DCT_SPECIAL_TYPEINFO_FN = 14,
  DCT_SPECIAL_THUNK = 15,
  DCT_SPECIAL_VIRTUAL_THUNK = 16,
  DCT_SPECIAL_COVARIANT_THUNK = 17,
  DCT_SPECIAL_JAVA_CLASS = 18,
  DCT_SPECIAL_GUARD = 19,
  DCT_SPECIAL_TLS_INIT = 20,
  DCT_SPECIAL_TLS_WRAPPER = 21,
  DCT_SPECIAL_REFERENCE_TEMPORARY = 22,
  DCT_SPECIAL_HIDDEN_ALIAS = 23,
  DCT_STD_SUBSTITUTION = 24,
  DCT_QUAL_RESTRICT = 25,
  DCT_QUAL_VOLATILE = 26,
  DCT_QUAL_CONST = 27,
  DCT_METHOD_RESTRICT = 28,
  DCT_METHOD_VOLATILE = 29,
  DCT_METHOD_CONST = 30,
  DCT_METHOD_LVALUE_REF = 31,
  DCT_METHOD_RVALUE_REF = 32,
  DCT_METHOD_EXPLICIT_OBJECT = 33,
  DCT_QUAL_VENDOR = 34,
  DCT_POINTER = 35,
  DCT_LVALUE_REF = 36,
  DCT_RVALUE_REF = 37,
  DCT_COMPLEX = 38,
  DCT_IMAGINARY = 39,
  DCT_BUILTIN = 40,
  DCT_VENDOR_BUILTIN = 41,
  DCT_FUNCTION_TYPE = 42,
  DCT_ARRAY = 43,
  DCT_MEMBER_POINTER = 44,
  DCT_RESERVED = 45,
  DCT_VECTOR = 46,
  DCT_ARG_LIST = 47,
  DCT_TEMPLATE_ARG_LIST = 48,
  DCT_TEMPLATE_PARAM_OBJECT = 49,
  DCT_BRACED_INIT = 50,
  DCT_OPERATOR = 51,
  DCT_VENDOR_OPERATOR = 52,
  DCT_CAST_TYPE = 53,
  DCT_CONVERSION_OPERATOR = 54,
  DCT_EXPR_NULLARY = 55,
  DCT_EXPR_UNARY = 56,
  DCT_EXPR_BINARY = 57,
  DCT_EXPR_OPERAND_PAIR = 58,
  DCT_EXPR_TERNARY = 59,
  DCT_EXPR_TERNARY_FIRST = 60,
  DCT_EXPR_TERNARY_REST = 61,
  DCT_LITERAL_VALUE = 62,
  DCT_LITERAL_NEGATED = 63,
  DCT_VENDOR_EXPR = 64,
  DCT_SPECIAL_JAVA_RESOURCE = 65,
  DCT_CONCATENATION = 66,
  DCT_CHAR = 67,
  DCT_INTEGER = 68,
  DCT_DECLTYPE_EXPR = 69,
  DCT_GLOBAL_CTORS_KEYED = 70,
  DCT_GLOBAL_DTORS_KEYED = 71,
  DCT_CLOSURE = 72,
  DCT_DEFAULT_ARG_SCOPE = 73,
  DCT_UNNAMED_TYPE = 74,
  DCT_TRANSACTION_CLONE = 75,
  DCT_NON_TRANSACTION_CLONE = 76,
  DCT_PACK_EXPANSION = 77,
  DCT_ABI_TAGGED = 78,
  DCT_METHOD_TRANSACTION_SAFE = 79,
  DCT_CLONE_SUFFIX = 80,
  DCT_FRIEND = 81,
  DCT_METHOD_NOEXCEPT = 82,
  DCT_METHOD_THROW_SPEC = 83,
  DCT_STRUCTURED_BINDING = 84,
  DCT_MODULE = 85,
  DCT_MODULE_PARTITION = 86,
  DCT_MODULE_ATTACHED = 87,
  DCT_MODULE_INITIALIZER = 88,
  DCT_TEMPLATE_HEAD = 89,
  DCT_TYPE_TEMPLATE_PARAM = 90,
  DCT_NON_TYPE_TEMPLATE_PARAM = 91,
  DCT_TEMPLATE_TEMPLATE_PARAM = 92,
  DCT_TEMPLATE_PARAM_PACK = 93,
  DCT_REQUIRES = 94,
  DCT_BUILTIN_SIZED = 95
};

/* How a literal of a builtin type prints.  */
enum demangle_literal_style
{
  LITERAL_STYLE_DEFAULT = 0,
  LITERAL_STYLE_INT = 1,
  LITERAL_STYLE_UNSIGNED = 2,
  LITERAL_STYLE_LONG = 3,
  LITERAL_STYLE_UNSIGNED_LONG = 4,
  LITERAL_STYLE_LONG_LONG = 5,
  LITERAL_STYLE_UNSIGNED_LONG_LONG = 6,
  LITERAL_STYLE_BOOL = 7,
  LITERAL_STYLE_FLOAT = 8,
  LITERAL_STYLE_VOID = 9
};

/* A row of cplus_demangle_operators.  */
struct demangle_operator_entry
{
  const char *code;		/* two characters */
  const char *name;		/* printed text */
  int name_length;
  int arity;			/* operands in expressions */
};

/* A row of cplus_demangle_builtin_types.  */
struct demangle_builtin_entry
{
  const char *name;
  int name_length;
  const char *java_name;
  int java_name_length;
  demangle_literal_style literal_style;
};

/* The 73 operator rows in ascending order of code, then an end row.  */
extern const demangle_operator_entry cplus_demangle_operators[];
/* The 36 builtin type rows: 0-25 by letter, 26-35 by two-letter code.  */
enum { DEMANGLE_BUILTIN_TYPE_COUNT = 36 };
extern const demangle_builtin_entry cplus_demangle_builtin_types[];

/* One node.  Nodes point into the mangled text and at each other; they
   are never freed one by one.  */
struct demangle_component
{
  demangle_component_type kind;
  int print_guard;		/* times on the printer's active path */
  int count_guard;		/* the same for the counting pass */
  union
  {
    struct { const char *string; int length; } s_text;
    struct { demangle_component *left; demangle_component *right; } s_pair;
    struct { const demangle_operator_entry *op; } s_operator;
    struct { int arg_count; demangle_component *name; } s_vendor_operator;
    struct { zeru_v3_ctor_kinds ctor_kind; demangle_component *name; } s_ctor;
    struct { zeru_v3_dtor_kinds dtor_kind; demangle_component *name; } s_dtor;
    struct { const demangle_builtin_entry *builtin; } s_builtin;
    struct
    {
      const demangle_builtin_entry *builtin;
      short bits;
      char suffix;		/* 0 when absent */
    } s_sized_builtin;
    struct { int character; } s_character;
    struct { int64_t number; } s_number;
    struct { demangle_component *sub; int num; } s_numbered;
  } u;
};

/* ------------------------------------------------------------------ */
/* C++ tree builders.  Each fills storage the caller owns, clears both
   guards and gives 1, or gives 0 and leaves the node untouched.  */

int cplus_demangle_fill_component (demangle_component *node,
				   demangle_component_type kind,
				   demangle_component *left,
				   demangle_component *right);
int cplus_demangle_fill_name (demangle_component *node, const char *text,
			      int length);
int cplus_demangle_fill_extended_operator (demangle_component *node,
					   int arg_count,
					   demangle_component *name);
int cplus_demangle_fill_ctor (demangle_component *node,
			      zeru_v3_ctor_kinds ctor_kind,
			      demangle_component *name);
int cplus_demangle_fill_dtor (demangle_component *node,
			      zeru_v3_dtor_kinds dtor_kind,
			      demangle_component *name);
int cplus_demangle_fill_builtin_type (demangle_component *node,
				      const char *type_name);
int cplus_demangle_fill_operator (demangle_component *node,
				  const char *opname, int arity);

/* Parse MANGLED (a _Z name, or with DEMANGLE_TYPES a bare type) into a
   tree.  On success gives the root and stores in *STORAGE the block the
   caller releases with free after the tree's last use; the tree points
   into MANGLED.  Gives null on failure.  No length limit applies.  */
demangle_component *cplus_demangle_v3_components (const char *mangled,
						  int options,
						  void **storage);

/* ------------------------------------------------------------------ */
/* C++ printer.                                                        */

/* Receives output in pieces; TEXT[LENGTH] is a NUL.  */
typedef void (*demangle_output_callback) (const char *text, size_t length,
					  void *opaque);

/* Print TREE through CALLBACK; 1 on success, 0 on failure (text already
   delivered is then to be discarded).  */
int cplus_demangle_print_callback (int options, demangle_component *tree,
				   demangle_output_callback callback,
				   void *opaque);

/* Print TREE into a new heap string.  *ALLOCATED receives the buffer
   size, 1 when memory ran out (the result is then null) or 0 when
   printing failed.  */
char *cplus_demangle_print (int options, demangle_component *tree,
			    int estimated_length, size_t *allocated);

/* ------------------------------------------------------------------ */
/* C++ and Java entry points.                                          */

/* Demangle an Itanium C++ name (or, with DEMANGLE_TYPES, a type).  */
char *cplus_demangle_v3 (const char *mangled, int options);
int cplus_demangle_v3_callback (const char *mangled, int options,
				demangle_output_callback callback,
				void *opaque);

/* Java names mangled the C++ way, printed the Java way.  */
char *java_demangle_v3 (const char *mangled);
int java_demangle_v3_callback (const char *mangled,
			       demangle_output_callback callback,
			       void *opaque);

/* Which constructor or destructor variant NAME is; 0 for none.  */
zeru_v3_ctor_kinds is_zeru_v3_mangled_ctor (const char *name);
zeru_v3_dtor_kinds is_zeru_v3_mangled_dtor (const char *name);

/* ------------------------------------------------------------------ */
/* D and Rust demanglers, and the front end with its styles and the    */
/* Ada decoder (libtorv/d-demangle.cc, rust-demangle.cc,               */
/* demangle-front.cc, ada-demangle.cc).                                */

/* A D symbol ("_D...") as a qualified name; null when it is none.
   OPTIONS are ignored.  */
char *dlang_demangle (const char *mangled, int options);

/* A Rust symbol, legacy ("_ZN...17h<hash>E") or version 0 ("_R...").
   Honours DEMANGLE_VERBOSE (keeps the hash, shows disambiguators and
   const types) and DEMANGLE_NO_RECURSE_LIMIT.  */
char *rust_demangle (const char *mangled, int options);
int rust_demangle_callback (const char *mangled, int options,
			    demangle_output_callback callback, void *opaque);

/* An Ada encoded name as its dotted Ada form, or the input between
   angle brackets when it cannot be decoded; never null (xmalloc).  */
char *ada_demangle (const char *mangled, int options);

enum demangling_styles
{
  no_demangling = -1,
  unknown_demangling = 0,
  auto_demangling = DEMANGLE_AUTO,
  zeru_v3_demangling = DEMANGLE_ZERU_V3,
  java_demangling = DEMANGLE_JAVA,
  trosk_demangling = DEMANGLE_TROSK,
  dlang_demangling = DEMANGLE_DLANG,
  rust_demangling = DEMANGLE_RUST
};

struct demangler_style_entry
{
  const char *demangling_style_name;
  int demangling_style;
  const char *demangling_style_doc;
};

/* The seven styles, then a row with a null name.  */
extern const demangler_style_entry libtorv_demanglers[];

/* The style cplus_demangle uses when its options name none; starts as
   auto_demangling.  Not synchronised.  */
extern int current_demangling_style;

/* Make STYLE current and return it, or return unknown_demangling (and
   change nothing) when STYLE is not one of the table's.  */
int cplus_demangle_set_style (int style);

/* The style named NAME (exact match), or unknown_demangling.  */
int cplus_demangle_name_to_style (const char *name);

/* Demangle with the demanglers that OPTIONS' style bits (or the current
   style) select: automatic tries Rust, C++, then D.  A heap string, or
   null when none accepted the name; with no_demangling a copy.  */
char *cplus_demangle (const char *mangled, int options);

#endif /* LIBTORV_DEMANGLE_H */
