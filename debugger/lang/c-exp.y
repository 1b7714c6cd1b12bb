/* The grammar of C-family expressions (C, C++, assembly, the minimal
   language).  Each reduction builds operations on the parser state's
   stack; the lexer is in c-lex.cc.  */

%define api.prefix {c_yy}
%define parse.trace
%define parse.error simple

%code requires {
#include "debugger/lang/c-parse.h"
}

%{
#include "debugger/lang/c-parse.h"

#include <cstring>

#include "debugger/lang/c-lang.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/prologue.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "kivsupport/errors.h"

using namespace expr;

#define pstate c_parse_pstate
#define cpstate c_parse_cpstate

#define parse_type(ps) builtin_type ((ps)->arch ())

#define YYMAXDEPTH 10000
#define YYINITDEPTH 200

/* Errors leave the parser by exceptions: its stack must be freed by the
   unwinding.  */
#define YYSTACK_USE_ALLOCA 1
#define YYFPRINTF parser_fprintf

static void c_yyerror (const char *msg);
static void c_check_parameter_list (std::vector<struct type *> *var_list);
static struct stoken c_operator_name (const char *op);
static void c_push_symbol_operation (struct symtoken *sym);
%}

%union
  {
    LONGEST lval;
    struct {
      LONGEST val;
      struct type *type;
    } typed_val_int;
    struct {
      kiv_byte val[16];
      struct type *type;
    } typed_val_float;
    struct type *tval;
    struct stoken sval;
    struct typed_stoken tsval;
    struct ttype tsym;
    struct symtoken ssym;
    int voidval;
    const struct block *bval;
    enum exp_opcode opcode;

    struct stoken_vector svec;
    std::vector<struct type *> *tvec;

    struct type_stack *type_stack;

    struct objc_class_str theclass;
  }

%type <voidval> exp exp1 type_exp start variable qualified_name lcurly
%type <lval> rcurly
%type <tval> type typebase scalar_type
%type <tvec> nonempty_typelist func_mod parameter_typelist
%type <bval> block

%type <tval> ptype
%type <lval> array_mod
%type <tval> conversion_type_id

%type <type_stack> ptr_operator_ts abs_decl direct_abs_decl

%token <typed_val_int> INT COMPLEX_INT
%token <typed_val_float> FLOAT COMPLEX_FLOAT

%token <tsval> STRING
%token <tsval> NSSTRING
%token SELECTOR
%token <tsval> CHAR
%token <ssym> NAME
%token <ssym> UNKNOWN_CPP_NAME
%token <voidval> COMPLETE
%token <tsym> TYPENAME
%token <theclass> CLASSNAME
%type <sval> name field_name
%type <svec> string_exp
%type <ssym> name_not_typename
%type <tsym> type_name

%token OBJC_LBRAC

%token <ssym> NAME_OR_INT

%token OPERATOR
%token STRUCT CLASS UNION ENUM SIZEOF ALIGNOF UNSIGNED COLONCOLON
%token TEMPLATE
%token ERROR
%token NEW DELETE
%type <sval> oper
%token REINTERPRET_CAST DYNAMIC_CAST STATIC_CAST CONST_CAST
%token ENTRY
%token TYPEOF
%token DECLTYPE
%token TYPEID

%token SIGNED_KEYWORD LONG SHORT INT_KEYWORD CONST_KEYWORD VOLATILE_KEYWORD
%token DOUBLE_KEYWORD RESTRICT ATOMIC FLOAT_KEYWORD COMPLEX

%token <sval> DOLLAR_VARIABLE

%token <opcode> ASSIGN_MODIFY

%token TRUEKEYWORD
%token FALSEKEYWORD

%left ','
%left ABOVE_COMMA
%right '=' ASSIGN_MODIFY
%right '?'
%left OROR
%left ANDAND
%left '|'
%left '^'
%left '&'
%left EQUAL NOTEQUAL
%left '<' '>' LEQ GEQ
%left LSH RSH
%left '@'
%left '+' '-'
%left '*' '/' '%'
%right UNARY INCREMENT DECREMENT
%right ARROW ARROW_STAR '.' DOT_STAR '[' OBJC_LBRAC '('
%token <ssym> BLOCKNAME
%token <bval> FILENAME
%left COLONCOLON

%token DOTDOTDOT

%%

start   :	exp1
	|	type_exp
	;

type_exp:	type
			{ pstate->push_new<type_operation> ($1); }
	|	TYPEOF '(' exp ')'
			{ pstate->wrap<typeof_operation> (); }
	|	TYPEOF '(' type ')'
			{ pstate->push_new<type_operation> ($3); }
	|	DECLTYPE '(' exp ')'
			{ pstate->wrap<decltype_operation> (); }
	;

exp1	:	exp
	|	exp1 ',' exp
			{ pstate->wrap2<comma_operation> (); }
	;

exp	:	'*' exp    %prec UNARY
			{ pstate->wrap<unop_ind_operation> (); }
	;

exp	:	'&' exp    %prec UNARY
			{ pstate->wrap<unop_addr_operation> (); }
	;

exp	:	'-' exp    %prec UNARY
			{ pstate->wrap<unary_neg_operation> (); }
	;

exp	:	'+' exp    %prec UNARY
			{ pstate->wrap<unary_plus_operation> (); }
	;

exp	:	'!' exp    %prec UNARY
			{ pstate->wrap<unary_logical_not_operation> (); }
	;

exp	:	'~' exp    %prec UNARY
			{ pstate->wrap<unary_complement_operation> (); }
	;

exp	:	INCREMENT exp    %prec UNARY
			{ pstate->wrap<preinc_operation> (); }
	;

exp	:	DECREMENT exp    %prec UNARY
			{ pstate->wrap<predec_operation> (); }
	;

exp	:	exp INCREMENT    %prec UNARY
			{ pstate->wrap<postinc_operation> (); }
	;

exp	:	exp DECREMENT    %prec UNARY
			{ pstate->wrap<postdec_operation> (); }
	;

exp	:	TYPEID '(' exp ')' %prec UNARY
			{ pstate->wrap<typeid_operation> (); }
	;

exp	:	TYPEID '(' type_exp ')' %prec UNARY
			{ pstate->wrap<typeid_operation> (); }
	;

exp	:	SIZEOF exp       %prec UNARY
			{ pstate->wrap<unop_sizeof_operation> (); }
	;

exp	:	ALIGNOF '(' type_exp ')'	%prec UNARY
			{ pstate->wrap<unop_alignof_operation> (); }
	;

exp	:	exp ARROW field_name
			{
			  pstate->push_new<structop_ptr_operation>
			    (pstate->pop (), copy_name ($3));
			}
	;

exp	:	exp ARROW field_name COMPLETE
			{
			  structop_base_operation *op
			    = new structop_ptr_operation (pstate->pop (),
							  copy_name ($3));
			  pstate->mark_struct_expression (op);
			  pstate->push (operation_up (op));
			}
	;

exp	:	exp ARROW COMPLETE
			{
			  structop_base_operation *op
			    = new structop_ptr_operation (pstate->pop (), "");
			  pstate->mark_struct_expression (op);
			  pstate->push (operation_up (op));
			}
	;

exp	:	exp ARROW '~' name
			{
			  pstate->push_new<structop_ptr_operation>
			    (pstate->pop (), "~" + copy_name ($4));
			}
	;

exp	:	exp ARROW '~' name COMPLETE
			{
			  structop_base_operation *op
			    = new structop_ptr_operation (pstate->pop (),
							  "~" + copy_name ($4));
			  pstate->mark_struct_expression (op);
			  pstate->push (operation_up (op));
			}
	;

exp	:	exp ARROW qualified_name
			{
			  /* p->T::m is p->*(&T::m).  */
			  pstate->wrap<unop_addr_operation> ();
			  pstate->wrap2<structop_mptr_operation> ();
			}
	;

exp	:	exp ARROW_STAR exp
			{ pstate->wrap2<structop_mptr_operation> (); }
	;

exp	:	exp '.' field_name
			{
			  pstate->push_new<structop_operation>
			    (pstate->pop (), copy_name ($3));
			}
	;

exp	:	exp '.' field_name COMPLETE
			{
			  structop_base_operation *op
			    = new structop_operation (pstate->pop (),
						      copy_name ($3));
			  pstate->mark_struct_expression (op);
			  pstate->push (operation_up (op));
			}
	;

exp	:	exp '.' COMPLETE
			{
			  structop_base_operation *op
			    = new structop_operation (pstate->pop (), "");
			  pstate->mark_struct_expression (op);
			  pstate->push (operation_up (op));
			}
	;

exp	:	exp '.' '~' name
			{
			  pstate->push_new<structop_operation>
			    (pstate->pop (), "~" + copy_name ($4));
			}
	;

exp	:	exp '.' '~' name COMPLETE
			{
			  structop_base_operation *op
			    = new structop_operation (pstate->pop (),
						      "~" + copy_name ($4));
			  pstate->mark_struct_expression (op);
			  pstate->push (operation_up (op));
			}
	;

exp	:	exp '.' qualified_name
			{
			  /* o.T::m is o.*(&T::m).  */
			  pstate->wrap<unop_addr_operation> ();
			  pstate->wrap2<structop_member_operation> ();
			}
	;

exp	:	exp DOT_STAR exp
			{ pstate->wrap2<structop_member_operation> (); }
	;

exp	:	exp '[' exp1 ']'
			{ pstate->wrap2<subscript_operation> (); }
	;

exp	:	exp OBJC_LBRAC exp1 ']'
			{ pstate->wrap2<subscript_operation> (); }
	;

exp	:	exp '('
			/* Start counting the arguments of the call.  */
			{ pstate->start_arglist (); }
		arglist ')'	%prec ARROW
			{
			  std::vector<operation_up> args
			    = pstate->pop_vector (pstate->end_arglist ());
			  pstate->push_new<funcall_operation>
			    (pstate->pop (), std::move (args));
			}
	;

/* This is here to disambiguate with the production for
   "func()::static_var" further below, which uses
   function_method_void.  */
exp	:	exp '(' ')' %prec ARROW
			{
			  pstate->push_new<funcall_operation>
			    (pstate->pop (), std::vector<operation_up> ());
			}
	;

exp	:	UNKNOWN_CPP_NAME '('
			{ pstate->start_arglist (); }
		arglist ')'	%prec ARROW
			{
			  std::vector<operation_up> args
			    = pstate->pop_vector (pstate->end_arglist ());
			  pstate->push_new<adl_func_operation>
			    (copy_name ($1.stoken),
			     pstate->expression_context_block,
			     std::move (args));
			}
	;

lcurly	:	'{'
			{ pstate->start_arglist (); }
	;

arglist	:
	;

arglist	:	exp
			{ pstate->arglist_len = 1; }
	;

arglist	:	arglist ',' exp   %prec ABOVE_COMMA
			{ pstate->arglist_len++; }
	;

function_method:       exp '(' parameter_typelist ')' const_or_volatile
			{
			  std::vector<struct type *> *type_list = $3;
			  /* Save the const/volatile qualifiers as
			     recorded by the const_or_volatile
			     production's actions.  */
			  type_instance_flags flags
			    = (cpstate->type_stack
			       ->follow_type_instance_flags ());
			  pstate->push_new<type_instance_operation>
			    (flags, std::move (*type_list),
			     pstate->pop ());
			}
	;

function_method_void:	    exp '(' ')' const_or_volatile
			{
			  type_instance_flags flags
			    = (cpstate->type_stack
			       ->follow_type_instance_flags ());
			  pstate->push_new<type_instance_operation>
			    (flags, std::vector<struct type *> (),
			     pstate->pop ());
			}
       ;

exp     :       function_method
	;

/* Normally we must interpret "func()" as a function call, instead of
   a type.  The user needs to be able to say "func()::static_var". */
function_method_void_or_typelist: function_method
	|               function_method_void
	;

exp     :       function_method_void_or_typelist COLONCOLON name
			{
			  pstate->push_new<func_static_var_operation>
			    (pstate->pop (), copy_name ($3));
			}
	;

rcurly	:	'}'
			{ $$ = pstate->end_arglist () - 1; }
	;

exp	:	lcurly arglist rcurly	%prec ARROW
			{
			  std::vector<operation_up> args
			    = pstate->pop_vector ($3 + 1);
			  pstate->push_new<array_operation> (0, (int) $3,
							     std::move (args));
			}
	;

exp	:	lcurly type_exp rcurly exp  %prec UNARY
			{ pstate->wrap2<unop_memval_type_operation> (); }
	;

exp	:	'(' type_exp ')' exp  %prec UNARY
			{ pstate->wrap2<unop_cast_type_operation> (); }
	;

exp	:	'(' exp1 ')'
			{ }
	;

/* Binary operators in order of decreasing precedence.  */

exp	:	exp '@' exp
			{ pstate->wrap2<repeat_operation> (); }
	;

exp	:	exp '*' exp
			{ pstate->wrap2<mul_operation> (); }
	;

exp	:	exp '/' exp
			{ pstate->wrap2<div_operation> (); }
	;

exp	:	exp '%' exp
			{ pstate->wrap2<rem_operation> (); }
	;

exp	:	exp '+' exp
			{ pstate->wrap2<add_operation> (); }
	;

exp	:	exp '-' exp
			{ pstate->wrap2<sub_operation> (); }
	;

exp	:	exp LSH exp
			{ pstate->wrap2<lsh_operation> (); }
	;

exp	:	exp RSH exp
			{ pstate->wrap2<rsh_operation> (); }
	;

exp	:	exp EQUAL exp
			{ pstate->wrap2<equal_operation> (); }
	;

exp	:	exp NOTEQUAL exp
			{ pstate->wrap2<notequal_operation> (); }
	;

exp	:	exp LEQ exp
			{ pstate->wrap2<leq_operation> (); }
	;

exp	:	exp GEQ exp
			{ pstate->wrap2<geq_operation> (); }
	;

exp	:	exp '<' exp
			{ pstate->wrap2<less_operation> (); }
	;

exp	:	exp '>' exp
			{ pstate->wrap2<gtr_operation> (); }
	;

exp	:	exp '&' exp
			{ pstate->wrap2<bitwise_and_operation> (); }
	;

exp	:	exp '^' exp
			{ pstate->wrap2<bitwise_xor_operation> (); }
	;

exp	:	exp '|' exp
			{ pstate->wrap2<bitwise_ior_operation> (); }
	;

exp	:	exp ANDAND exp
			{ pstate->wrap2<logical_and_operation> (); }
	;

exp	:	exp OROR exp
			{ pstate->wrap2<logical_or_operation> (); }
	;

exp	:	exp '?' exp ':' exp	%prec '?'
			{
			  operation_up last = pstate->pop ();
			  operation_up mid = pstate->pop ();
			  operation_up first = pstate->pop ();
			  pstate->push_new<ternop_cond_operation>
			    (std::move (first), std::move (mid),
			     std::move (last));
			}
	;

exp	:	exp '=' exp
			{ pstate->wrap2<assign_operation> (); }
	;

exp	:	exp ASSIGN_MODIFY exp
			{
			  operation_up rhs = pstate->pop ();
			  operation_up lhs = pstate->pop ();
			  pstate->push_new<assign_modify_operation>
			    ($2, std::move (lhs), std::move (rhs));
			}
	;

exp	:	INT
			{
			  pstate->push_new<long_const_operation>
			    ($1.type, $1.val);
			}
	;

exp	:	COMPLEX_INT
			{
			  operation_up real
			    = (make_operation<long_const_operation>
			       ($1.type->target_type (), (LONGEST) 0));
			  operation_up imag
			    = (make_operation<long_const_operation>
			       ($1.type->target_type (), $1.val));
			  pstate->push_new<complex_operation>
			    (std::move (real), std::move (imag), $1.type);
			}
	;

exp	:	CHAR
			{
			  struct stoken_vector vec;
			  vec.len = 1;
			  vec.tokens = &$1;
			  pstate->push_c_string ($1.type, &vec);
			}
	;

exp	:	NAME_OR_INT
			{
			  C_YYSTYPE val;
			  c_parse_number (pstate, $1.stoken.ptr,
					  $1.stoken.length, 0, &val);
			  pstate->push_new<long_const_operation>
			    (val.typed_val_int.type,
			     val.typed_val_int.val);
			}
	;


exp	:	FLOAT
			{
			  float_data data;
			  std::copy (std::begin ($1.val), std::end ($1.val),
				     std::begin (data));
			  pstate->push_new<float_const_operation> ($1.type, data);
			}
	;

exp	:	COMPLEX_FLOAT
			{
			  struct type *underlying = $1.type->target_type ();

			  float_data val;
			  target_float_from_host_double (val.data (),
							 underlying, 0);
			  operation_up real
			    = (make_operation<float_const_operation>
			       (underlying, val));

			  std::copy (std::begin ($1.val), std::end ($1.val),
				     std::begin (val));
			  operation_up imag
			    = (make_operation<float_const_operation>
			       (underlying, val));

			  pstate->push_new<complex_operation>
			    (std::move (real), std::move (imag),
			     $1.type);
			}
	;

exp	:	variable
	;

exp	:	DOLLAR_VARIABLE
			{ pstate->push_dollar ($1); }
	;

exp	:	SIZEOF '(' type ')'	%prec UNARY
			{
			  struct type *type = $3;
			  struct type *int_type
			    = c_parse_int_type (pstate);
			  type = check_typedef (type);

			  /* The size of a reference is the size of what
			     it refers to.  */
			  if (TYPE_IS_REFERENCE (type))
			    type = check_typedef (type->target_type ());

			  pstate->push_new<long_const_operation>
			    (int_type, (LONGEST) type->length ());
			}
	;

exp	:	REINTERPRET_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ pstate->wrap2<reinterpret_cast_operation> (); }
	;

exp	:	STATIC_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ pstate->wrap2<unop_cast_type_operation> (); }
	;

exp	:	DYNAMIC_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ pstate->wrap2<dynamic_cast_operation> (); }
	;

exp	:	CONST_CAST '<' type_exp '>' '(' exp ')' %prec UNARY
			{ pstate->wrap2<unop_cast_type_operation> (); }
	;

string_exp:
		STRING
			{
			  /* The lexer reuses its buffer: copy the bytes.  The
			     copies belong to the parse, so that an error
			     anywhere frees them.  */
			  std::vector<struct typed_stoken> *vec
			    = cpstate->new_token_vector ();
			  struct typed_stoken tok = $1;
			  tok.ptr = cpstate->copy_string ($1.ptr, $1.length);
			  vec->push_back (tok);
			  $$.len = 1;
			  $$.tokens = vec->data ();
			  cpstate->svec_owner[$$.tokens] = vec;
			}

	|	string_exp STRING
			{
			  std::vector<struct typed_stoken> *vec
			    = cpstate->svec_owner[$1.tokens];
			  cpstate->svec_owner.erase ($1.tokens);
			  struct typed_stoken tok = $2;
			  tok.ptr = cpstate->copy_string ($2.ptr, $2.length);
			  vec->push_back (tok);
			  $$.len = vec->size ();
			  $$.tokens = vec->data ();
			  cpstate->svec_owner[$$.tokens] = vec;
			}
		;

exp	:	string_exp
			{
			  int i;
			  c_string_type type = C_STRING_PLAIN;

			  for (i = 0; i < $1.len; ++i)
			    {
			      switch ($1.tokens[i].type)
				{
				case C_STRING_PLAIN:
				  break;
				case C_STRING_WIDE:
				case C_STRING_UTF16:
				case C_STRING_UTF32:
				  if (type != C_STRING_PLAIN
				      && type != $1.tokens[i].type)
				    error ("Undefined string concatenation.");
				  type = (c_string_type) $1.tokens[i].type;
				  break;
				default:
				  internal_error ("unrecognized type in string "
						  "concatenation");
				}
			    }

			  pstate->push_c_string (type, &$1);
			}
	;

exp	:	TRUEKEYWORD
			{
			  pstate->push_new<long_const_operation>
			    (parse_type (pstate)->builtin_bool, (LONGEST) 1);
			}
	;

exp	:	FALSEKEYWORD
			{
			  pstate->push_new<long_const_operation>
			    (parse_type (pstate)->builtin_bool, (LONGEST) 0);
			}
	;

/* C++.  */

block	:	BLOCKNAME
			{
			  if ($1.sym.symbol)
			    $$ = $1.sym.symbol->value_block ();
			  else
			    error ("No file or function \"%s\".",
				   copy_name ($1.stoken).c_str ());
			}
	|	FILENAME
			{
			  $$ = $1;
			}
	;

block	:	block COLONCOLON name
			{
			  std::string copy = copy_name ($3);
			  struct symbol *tem
			    = lookup_symbol (copy.c_str (), $1,
					     SEARCH_FUNCTION_DOMAIN,
					     nullptr).symbol;

			  if (tem == nullptr || tem->aclass () != LOC_BLOCK)
			    error ("No function \"%s\" in specified context.",
				   copy.c_str ());
			  $$ = tem->value_block (); }
	;

variable:	name_not_typename ENTRY
			{
			  struct symbol *sym = $1.sym.symbol;

			  if (sym == nullptr || !sym->is_argument ()
			      || !symbol_read_needs_frame (sym))
			    error ("@entry can be used only for function "
				   "parameters, not for \"%s\"",
				   copy_name ($1.stoken).c_str ());

			  pstate->push_new<var_entry_value_operation> (sym);
			}
	;

variable:	block COLONCOLON name
			{
			  std::string copy = copy_name ($3);
			  struct block_symbol sym
			    = lookup_symbol (copy.c_str (), $1,
					     (SEARCH_VAR_DOMAIN
					      | SEARCH_FUNCTION_DOMAIN
					      | SEARCH_TYPE_DOMAIN),
					     nullptr);

			  if (sym.symbol == 0)
			    error ("No symbol \"%s\" in specified context.",
				   copy.c_str ());
			  if (symbol_read_needs_frame (sym.symbol))
			    pstate->block_tracker->update
			      (sym.block, INNERMOST_FOR_SYMBOLS);

			  pstate->push_new<var_value_operation> (sym);
			}
	;

qualified_name:	TYPENAME COLONCOLON name
			{
			  struct type *type = $1.type;
			  type = check_typedef (type);
			  if (!c_type_is_aggregate (type))
			    error ("`%s' is not defined as an aggregate type.",
				   type->name () ? type->name ()
						 : "<unnamed type>");

			  pstate->push_new<scope_operation> (type,
							     copy_name ($3));
			}
	|	TYPENAME COLONCOLON '~' name
			{
			  struct type *type = $1.type;

			  type = check_typedef (type);
			  if (!c_type_is_aggregate (type))
			    error ("`%s' is not defined as an aggregate type.",
				   type->name () ? type->name ()
						 : "<unnamed type>");
			  std::string name = "~" + std::string ($4.ptr,
								$4.length);

			  pstate->push_new<scope_operation> (type,
							     std::move (name));
			}
	|	TYPENAME COLONCOLON name COLONCOLON name
			{
			  std::string copy = copy_name ($3);
			  error ("No type \"%s\" within class "
				 "or namespace \"%s\".",
				 copy.c_str (),
				 $1.type->name () ? $1.type->name ()
						  : "<unnamed type>");
			}
	;

variable:	qualified_name
	|	COLONCOLON name_not_typename
			{
			  std::string name = copy_name ($2.stoken);
			  struct block_symbol sym
			    = lookup_symbol (name.c_str (),
					     (const struct block *) nullptr,
					     (SEARCH_VAR_DOMAIN
					      | SEARCH_FUNCTION_DOMAIN
					      | SEARCH_TYPE_DOMAIN),
					     nullptr);
			  pstate->push_symbol (name.c_str (), sym);
			}
	;

variable:	name_not_typename
			{ c_push_symbol_operation (&$1); }
	;

const_or_volatile: const_or_volatile_noopt
	|
	;

single_qualifier:
		CONST_KEYWORD
			{ cpstate->type_stack->insert (tp_const); }
	| 	VOLATILE_KEYWORD
			{ cpstate->type_stack->insert (tp_volatile); }
	| 	ATOMIC
			{ cpstate->type_stack->insert (tp_atomic); }
	| 	RESTRICT
			{ cpstate->type_stack->insert (tp_restrict); }
	|	'@' NAME
			{
			  cpstate->type_stack->insert (pstate->arch (),
						       copy_name ($2.stoken)
						       .c_str ());
			}
	|	'@' UNKNOWN_CPP_NAME
			{
			  cpstate->type_stack->insert (pstate->arch (),
						       copy_name ($2.stoken)
						       .c_str ());
			}
	;

qualifier_seq_noopt:
		single_qualifier
	| 	qualifier_seq_noopt single_qualifier
	;

qualifier_seq:
		qualifier_seq_noopt
	|
	;

ptr_operator:
		ptr_operator '*'
			{ cpstate->type_stack->insert (tp_pointer); }
		qualifier_seq
	|	'*'
			{ cpstate->type_stack->insert (tp_pointer); }
		qualifier_seq
	|	'&'
			{ cpstate->type_stack->insert (tp_reference); }
	|	'&' ptr_operator
			{ cpstate->type_stack->insert (tp_reference); }
	|       ANDAND
			{ cpstate->type_stack->insert (tp_rvalue_reference); }
	|       ANDAND ptr_operator
			{ cpstate->type_stack->insert (tp_rvalue_reference); }
	;

ptr_operator_ts: ptr_operator
			{ $$ = cpstate->create_type_stack (); }
	;

abs_decl:	ptr_operator_ts direct_abs_decl
			{ $$ = cpstate->append_type_stack ($2, $1); }
	|	ptr_operator_ts
	|	direct_abs_decl
	;

direct_abs_decl: '(' abs_decl ')'
			{ $$ = $2; }
	|	direct_abs_decl array_mod
			{
			  cpstate->type_stack->push ($1);
			  cpstate->type_stack->push ((int) $2);
			  cpstate->type_stack->push (tp_array);
			  $$ = cpstate->create_type_stack ();
			}
	|	array_mod
			{
			  cpstate->type_stack->push ((int) $1);
			  cpstate->type_stack->push (tp_array);
			  $$ = cpstate->create_type_stack ();
			}
	| 	direct_abs_decl func_mod
			{
			  cpstate->type_stack->push ($1);
			  cpstate->type_stack->push ($2);
			  $$ = cpstate->create_type_stack ();
			}
	|	func_mod
			{
			  cpstate->type_stack->push ($1);
			  $$ = cpstate->create_type_stack ();
			}
	;

array_mod:	'[' ']'
			{ $$ = -1; }
	|	OBJC_LBRAC ']'
			{ $$ = -1; }
	|	'[' INT ']'
			{ $$ = $2.val; }
	|	OBJC_LBRAC INT ']'
			{ $$ = $2.val; }
	;

func_mod:	'(' ')'
			{ $$ = cpstate->new_type_list (); }
	|	'(' parameter_typelist ')'
			{ $$ = $2; }
	;

type	:	ptype
	;

/* A helper production that recognizes scalar types that can validly
   be used with "unsigned" and "signed".  */

scalar_type:
		INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "int"); }
	|	LONG
			{ $$ = c_parse_lookup_signed (pstate, "long"); }
	|	SHORT
			{ $$ = c_parse_lookup_signed (pstate, "short"); }
	|	LONG INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long"); }
	|	LONG SIGNED_KEYWORD INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long"); }
	|	LONG SIGNED_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long"); }
	|	SIGNED_KEYWORD INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "int"); }
	|	SIGNED_KEYWORD LONG INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long"); }
	|	SIGNED_KEYWORD SHORT INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "short"); }
	|	UNSIGNED LONG INT_KEYWORD
			{ $$ = c_parse_lookup_unsigned (pstate, "long"); }
	|	LONG UNSIGNED INT_KEYWORD
			{ $$ = c_parse_lookup_unsigned (pstate, "long"); }
	|	LONG UNSIGNED
			{ $$ = c_parse_lookup_unsigned (pstate, "long"); }
	|	LONG LONG
			{ $$ = c_parse_lookup_signed (pstate, "long long"); }
	|	LONG LONG INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long long"); }
	|	LONG LONG SIGNED_KEYWORD INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long long"); }
	|	LONG LONG SIGNED_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long long"); }
	|	SIGNED_KEYWORD LONG LONG
			{ $$ = c_parse_lookup_signed (pstate, "long long"); }
	|	SIGNED_KEYWORD LONG LONG INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "long long"); }
	|	UNSIGNED LONG LONG
			{ $$ = c_parse_lookup_unsigned (pstate, "long long"); }
	|	UNSIGNED LONG LONG INT_KEYWORD
			{ $$ = c_parse_lookup_unsigned (pstate, "long long"); }
	|	LONG LONG UNSIGNED
			{ $$ = c_parse_lookup_unsigned (pstate, "long long"); }
	|	LONG LONG UNSIGNED INT_KEYWORD
			{ $$ = c_parse_lookup_unsigned (pstate, "long long"); }
	|	SHORT INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "short"); }
	|	SHORT SIGNED_KEYWORD INT_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "short"); }
	|	SHORT SIGNED_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "short"); }
	|	UNSIGNED SHORT INT_KEYWORD
			{ $$ = c_parse_lookup_unsigned (pstate, "short"); }
	|	SHORT UNSIGNED
			{ $$ = c_parse_lookup_unsigned (pstate, "short"); }
	|	SHORT UNSIGNED INT_KEYWORD
			{ $$ = c_parse_lookup_unsigned (pstate, "short"); }
	|	DOUBLE_KEYWORD
			{ $$ = c_parse_lookup_type (pstate, "double"); }
	|	FLOAT_KEYWORD
			{ $$ = c_parse_lookup_type (pstate, "float"); }
	|	LONG DOUBLE_KEYWORD
			{ $$ = c_parse_lookup_type (pstate, "long double"); }
	|	UNSIGNED type_name
			{
			  $$ = c_parse_lookup_unsigned (pstate,
							$2.type->name ());
			}
	|	UNSIGNED
			{ $$ = c_parse_lookup_unsigned (pstate, "int"); }
	|	SIGNED_KEYWORD type_name
			{
			  $$ = c_parse_lookup_signed (pstate,
						      $2.type->name ());
			}
	|	SIGNED_KEYWORD
			{ $$ = c_parse_lookup_signed (pstate, "int"); }
	;

/* Implements (approximately): (type-qualifier)* type-specifier.  */
typebase
	:	TYPENAME
			{ $$ = $1.type; }
	|	scalar_type
			{ $$ = $1; }
	|	COMPLEX scalar_type
			{
			  if (!can_create_complex_type ($2))
			    error ("Cannot make a complex type of `%s'.",
				   $2->name () != nullptr ? $2->name () : "");
			  $$ = init_complex_type (nullptr, $2);
			}
	|	STRUCT name
			{
			  $$ = lookup_struct (copy_name ($2).c_str (),
					      pstate->expression_context_block);
			}
	|	STRUCT COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_STRUCT,
						       "", 0);
			  $$ = nullptr;
			}
	|	STRUCT name COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_STRUCT,
						       $2.ptr, $2.length);
			  $$ = nullptr;
			}
	|	CLASS name
			{
			  $$ = lookup_struct (copy_name ($2).c_str (),
					      pstate->expression_context_block);
			}
	|	CLASS COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_STRUCT,
						       "", 0);
			  $$ = nullptr;
			}
	|	CLASS name COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_STRUCT,
						       $2.ptr, $2.length);
			  $$ = nullptr;
			}
	|	UNION name
			{
			  $$ = lookup_union (copy_name ($2).c_str (),
					     pstate->expression_context_block);
			}
	|	UNION COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_UNION,
						       "", 0);
			  $$ = nullptr;
			}
	|	UNION name COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_UNION,
						       $2.ptr, $2.length);
			  $$ = nullptr;
			}
	|	ENUM name
			{
			  $$ = lookup_enum (copy_name ($2).c_str (),
					    pstate->expression_context_block);
			}
	|	ENUM COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_ENUM, "", 0);
			  $$ = nullptr;
			}
	|	ENUM name COMPLETE
			{
			  pstate->mark_completion_tag (TYPE_CODE_ENUM, $2.ptr,
						       $2.length);
			  $$ = nullptr;
			}
	|	TEMPLATE name '<' type '>'
			{
			  $$ = lookup_template_type
			    (copy_name($2).c_str (), $4,
			     pstate->expression_context_block);
			}
	|	qualifier_seq_noopt typebase
			{ $$ = cpstate->type_stack->follow_types ($2); }
	|	typebase qualifier_seq_noopt
			{ $$ = cpstate->type_stack->follow_types ($1); }
	;

type_name:	TYPENAME
	|	INT_KEYWORD
		{
		  $$.stoken.ptr = "int";
		  $$.stoken.length = 3;
		  $$.type = c_parse_lookup_signed (pstate, "int");
		}
	|	LONG
		{
		  $$.stoken.ptr = "long";
		  $$.stoken.length = 4;
		  $$.type = c_parse_lookup_signed (pstate, "long");
		}
	|	SHORT
		{
		  $$.stoken.ptr = "short";
		  $$.stoken.length = 5;
		  $$.type = c_parse_lookup_signed (pstate, "short");
		}
	;

parameter_typelist:
		nonempty_typelist
			{ c_check_parameter_list ($1); }
	|	nonempty_typelist ',' DOTDOTDOT
			{
			  $1->push_back (nullptr);
			  c_check_parameter_list ($1);
			  $$ = $1;
			}
	;

nonempty_typelist
	:	type
		{
		  std::vector<struct type *> *typelist
		    = cpstate->new_type_list ();
		  typelist->push_back ($1);
		  $$ = typelist;
		}
	|	nonempty_typelist ',' type
		{
		  $1->push_back ($3);
		  $$ = $1;
		}
	;

ptype	:	typebase
	|	ptype abs_decl
		{
		  cpstate->type_stack->push ($2);
		  $$ = cpstate->type_stack->follow_types ($1);
		}
	;

conversion_type_id: typebase conversion_declarator
		{ $$ = cpstate->type_stack->follow_types ($1); }
	;

conversion_declarator:  /* Nothing.  */
	| ptr_operator conversion_declarator
	;

const_and_volatile: 	CONST_KEYWORD VOLATILE_KEYWORD
	| 		VOLATILE_KEYWORD CONST_KEYWORD
	;

const_or_volatile_noopt:  	const_and_volatile
			{
			  cpstate->type_stack->insert (tp_const);
			  cpstate->type_stack->insert (tp_volatile);
			}
	| 		CONST_KEYWORD
			{ cpstate->type_stack->insert (tp_const); }
	| 		VOLATILE_KEYWORD
			{ cpstate->type_stack->insert (tp_volatile); }
	;

oper:	OPERATOR NEW
			{ $$ = c_operator_name (" new"); }
	|	OPERATOR DELETE
			{ $$ = c_operator_name (" delete"); }
	|	OPERATOR NEW '[' ']'
			{ $$ = c_operator_name (" new[]"); }
	|	OPERATOR DELETE '[' ']'
			{ $$ = c_operator_name (" delete[]"); }
	|	OPERATOR NEW OBJC_LBRAC ']'
			{ $$ = c_operator_name (" new[]"); }
	|	OPERATOR DELETE OBJC_LBRAC ']'
			{ $$ = c_operator_name (" delete[]"); }
	|	OPERATOR '+'
			{ $$ = c_operator_name ("+"); }
	|	OPERATOR '-'
			{ $$ = c_operator_name ("-"); }
	|	OPERATOR '*'
			{ $$ = c_operator_name ("*"); }
	|	OPERATOR '/'
			{ $$ = c_operator_name ("/"); }
	|	OPERATOR '%'
			{ $$ = c_operator_name ("%"); }
	|	OPERATOR '^'
			{ $$ = c_operator_name ("^"); }
	|	OPERATOR '&'
			{ $$ = c_operator_name ("&"); }
	|	OPERATOR '|'
			{ $$ = c_operator_name ("|"); }
	|	OPERATOR '~'
			{ $$ = c_operator_name ("~"); }
	|	OPERATOR '!'
			{ $$ = c_operator_name ("!"); }
	|	OPERATOR '='
			{ $$ = c_operator_name ("="); }
	|	OPERATOR '<'
			{ $$ = c_operator_name ("<"); }
	|	OPERATOR '>'
			{ $$ = c_operator_name (">"); }
	|	OPERATOR ASSIGN_MODIFY
			{
			  const char *op = " unknown";
			  switch ($2)
			    {
			    case BINOP_RSH:
			      op = ">>=";
			      break;
			    case BINOP_LSH:
			      op = "<<=";
			      break;
			    case BINOP_ADD:
			      op = "+=";
			      break;
			    case BINOP_SUB:
			      op = "-=";
			      break;
			    case BINOP_MUL:
			      op = "*=";
			      break;
			    case BINOP_DIV:
			      op = "/=";
			      break;
			    case BINOP_REM:
			      op = "%=";
			      break;
			    case BINOP_BITWISE_IOR:
			      op = "|=";
			      break;
			    case BINOP_BITWISE_AND:
			      op = "&=";
			      break;
			    case BINOP_BITWISE_XOR:
			      op = "^=";
			      break;
			    default:
			      break;
			    }

			  $$ = c_operator_name (op);
			}
	|	OPERATOR LSH
			{ $$ = c_operator_name ("<<"); }
	|	OPERATOR RSH
			{ $$ = c_operator_name (">>"); }
	|	OPERATOR EQUAL
			{ $$ = c_operator_name ("=="); }
	|	OPERATOR NOTEQUAL
			{ $$ = c_operator_name ("!="); }
	|	OPERATOR LEQ
			{ $$ = c_operator_name ("<="); }
	|	OPERATOR GEQ
			{ $$ = c_operator_name (">="); }
	|	OPERATOR ANDAND
			{ $$ = c_operator_name ("&&"); }
	|	OPERATOR OROR
			{ $$ = c_operator_name ("||"); }
	|	OPERATOR INCREMENT
			{ $$ = c_operator_name ("++"); }
	|	OPERATOR DECREMENT
			{ $$ = c_operator_name ("--"); }
	|	OPERATOR ','
			{ $$ = c_operator_name (","); }
	|	OPERATOR ARROW_STAR
			{ $$ = c_operator_name ("->*"); }
	|	OPERATOR ARROW
			{ $$ = c_operator_name ("->"); }
	|	OPERATOR '(' ')'
			{ $$ = c_operator_name ("()"); }
	|	OPERATOR '[' ']'
			{ $$ = c_operator_name ("[]"); }
	|	OPERATOR OBJC_LBRAC ']'
			{ $$ = c_operator_name ("[]"); }
	|	OPERATOR conversion_type_id
			{
			  string_file buf;
			  c_print_type ($2, "", &buf, -1, 0,
					&type_print_raw_options);
			  std::string name = buf.release ();
			  kiv::unique_xmalloc_ptr<char> canon
			    = c_canonicalize_name (name.c_str ());
			  if (canon != nullptr)
			    name = canon.get ();
			  $$ = c_operator_name ((" " + name).c_str ());
			}
	;

field_name
	:	name
	|	DOUBLE_KEYWORD { $$ = c_make_stoken ("double"); }
	|	FLOAT_KEYWORD { $$ = c_make_stoken ("float"); }
	|	INT_KEYWORD { $$ = c_make_stoken ("int"); }
	|	LONG { $$ = c_make_stoken ("long"); }
	|	SHORT { $$ = c_make_stoken ("short"); }
	|	SIGNED_KEYWORD { $$ = c_make_stoken ("signed"); }
	|	UNSIGNED { $$ = c_make_stoken ("unsigned"); }
	;

name	:	NAME { $$ = $1.stoken; }
	|	BLOCKNAME { $$ = $1.stoken; }
	|	TYPENAME { $$ = $1.stoken; }
	|	NAME_OR_INT  { $$ = $1.stoken; }
	|	UNKNOWN_CPP_NAME  { $$ = $1.stoken; }
	|	oper { $$ = $1; }
	;

name_not_typename :	NAME
	|	BLOCKNAME
	|	oper
			{
			  struct field_of_this_result is_a_field_of_this;

			  $$.stoken = $1;
			  $$.sym
			    = lookup_symbol ($1.ptr,
					     pstate->expression_context_block,
					     (SEARCH_VAR_DOMAIN
					      | SEARCH_FUNCTION_DOMAIN
					      | SEARCH_TYPE_DOMAIN),
					     &is_a_field_of_this);
			  $$.is_a_field_of_this
			    = is_a_field_of_this.type != nullptr;
			}
	|	UNKNOWN_CPP_NAME
	;

%%

/* Push the operation of a variable reference.  */

static void
c_push_symbol_operation (struct symtoken *tok)
{
  block_symbol sym = tok->sym;

  if (sym.symbol)
    {
      if (symbol_read_needs_frame (sym.symbol))
	pstate->block_tracker->update (sym.block, INNERMOST_FOR_SYMBOLS);

      pstate->push_new<var_value_operation> (sym);
    }
  else if (tok->is_a_field_of_this)
    {
      /* A member of "this".  */
      pstate->block_tracker->update (sym.block, INNERMOST_FOR_SYMBOLS);
      operation_up thisop = make_operation<op_this_operation> ();
      pstate->push_new<structop_ptr_operation> (std::move (thisop),
						copy_name (tok->stoken));
    }
  else
    {
      std::string arg = copy_name (tok->stoken);

      bound_minimal_symbol msymbol
	= lookup_bound_minimal_symbol (arg.c_str ());
      if (msymbol.minsym == nullptr)
	{
	  if (!have_full_symbols () && !have_partial_symbols ())
	    error ("No symbol table is loaded.  Use the \"file\" command.");
	  else
	    error ("No symbol \"%s\" in current context.", arg.c_str ());
	}

      struct symbol *alias_target
	= (msymbol.minsym->type () != mst_text_zeru_ifunc
	   && msymbol.minsym->type () != mst_data_zeru_ifunc
	   ? find_function_alias_target (msymbol)
	   : nullptr);
      if (alias_target != nullptr)
	{
	  block_symbol bsym { alias_target, alias_target->value_block () };
	  pstate->push_new<var_value_operation> (bsym);
	}
      else
	pstate->push_new<var_msym_value_operation> (msymbol);
    }
}

static struct stoken
c_operator_name (const char *op)
{
  std::string name = std::string ("operator") + op;
  cpstate->strings.emplace_back (xstrdup (name.c_str ()));
  struct stoken result;
  result.ptr = cpstate->strings.back ().get ();
  result.length = name.size ();
  return result;
}

static void
c_check_parameter_list (std::vector<struct type *> *var_list)
{
  int i = 0;
  for (struct type *type : *var_list)
    {
      if (type == nullptr)
	{
	  ++i;
	  continue;
	}
      type = check_typedef (type);
      if (type->code () == TYPE_CODE_VOID)
	{
	  if (i > 0)
	    error ("'void' invalid as parameter type");
	  if (var_list->size () > 1)
	    error ("parameter types following 'void'");
	  break;
	}
      ++i;
    }
}

static void
c_yyerror (const char *msg)
{
  c_yynerrs++;
  pstate->parse_error (msg);
}
