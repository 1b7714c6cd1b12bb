/* What the expression parsers share: tokens, the parser state with its
   stack of operations, and the helpers for names, "$" tokens and
   strings.  */

#ifndef DEBUGGER_LANG_PARSER_DEFS_H
#define DEBUGGER_LANG_PARSER_DEFS_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/lang/operations.h"
#include "debugger/symtab/symtab.h"
#include "debugger/values/type.h"

class completion_tracker;

/* A token's text; not NUL-terminated.  */
struct stoken
{
  const char *ptr;
  int length;
};

/* A string token with its kind.  */
struct typed_stoken
{
  int type;
  const char *ptr;
  int length;
};

struct stoken_vector
{
  int len;
  struct typed_stoken *tokens;
};

struct ttype
{
  struct stoken stoken;
  struct type *type;
};

struct symtoken
{
  struct stoken stoken;
  struct block_symbol sym;
  int is_a_field_of_this;
};

struct objc_class_str
{
  struct stoken stoken;
  struct type *type;
  int theclass;
};

/* The hook a parse for completion installs.  */

struct expr_completion_base
{
  virtual bool complete (struct expression *exp,
			 completion_tracker &tracker) = 0;

  virtual ~expr_completion_base () = default;
};

/* Completion of a struct, union or enum tag.  */

struct expr_complete_tag : public expr_completion_base
{
  expr_complete_tag (enum type_code code,
		     kiv::unique_xmalloc_ptr<char> name)
    : m_code (code), m_name (std::move (name))
  {
  }

  bool complete (struct expression *exp,
		 completion_tracker &tracker) override;

private:
  enum type_code m_code;
  kiv::unique_xmalloc_ptr<char> m_name;
};

/* Completion of a member after "." or "->".  */

struct expr_complete_structop : public expr_completion_base
{
  explicit expr_complete_structop (expr::structop_base_operation *op)
    : m_op (op)
  {
  }

  bool complete (struct expression *exp,
		 completion_tracker &tracker) override
  { return m_op->complete (exp, tracker); }

private:
  expr::structop_base_operation *m_op;
};

/* Owns the expression being built.  */

struct expr_builder
{
  expr_builder (const struct language_defn *lang, struct kivarch *arch)
    : expout (new expression (lang, arch))
  {
  }

  expr_builder (const expr_builder &) = delete;
  expr_builder &operator= (const expr_builder &) = delete;

  /* Hand the expression out.  */
  expression_up release ()
  { return std::move (expout); }

  const struct language_defn *language ()
  { return expout->language_defn; }

  struct kivarch *arch ()
  { return expout->arch; }

  /* Make OP the root.  */
  void set_operation (expr::operation_up &&op)
  { expout->op = std::move (op); }

  expression_up expout;
};

/* The state of one parse.  */

struct parser_state : public expr_builder
{
  parser_state (const struct language_defn *lang, struct kivarch *arch,
		const struct block *context_block, CORE_ADDR context_pc,
		parser_flags flags, const char *input,
		bool completion, innermost_block_tracker *tracker)
    : expr_builder (lang, arch),
      expression_context_block (context_block),
      expression_context_pc (context_pc),
      lexptr (input),
      start_of_input (input),
      block_tracker (tracker),
      comma_terminates ((flags & PARSER_FLAG_COMMA_TERMINATES) != 0),
      parse_completion (completion),
      void_context_p ((flags & PARSER_FLAG_VOID_CONTEXT) != 0),
      debug ((flags & PARSER_FLAG_DEBUG) != 0)
  {
  }

  /* Save the argument count and start counting a new list.  */
  void start_arglist ()
  {
    m_funcall_chain.push_back (arglist_len);
    arglist_len = 0;
  }

  /* Close the innermost argument list; its count.  */
  int end_arglist ()
  {
    int val = arglist_len;
    arglist_len = m_funcall_chain.back ();
    m_funcall_chain.pop_back ();
    return val;
  }

  /* For completion after "." or "->".  */
  void mark_struct_expression (expr::structop_base_operation *op);

  /* For completion of a tag.  */
  void mark_completion_tag (enum type_code tag, const char *ptr,
			    int length);

  /* Push OP.  */
  void push (expr::operation_up &&op)
  { m_operations.push_back (std::move (op)); }

  template<typename T, typename... Arg>
  void push_new (Arg &&... args)
  {
    m_operations.emplace_back (new T (std::forward<Arg> (args)...));
  }

  void push_symbol (const char *name, block_symbol sym);
  void push_dollar (struct stoken str);
  void push_c_string (int kind, struct stoken_vector *vec);

  expr::operation_up pop ()
  {
    kiv_assert (!m_operations.empty ());
    expr::operation_up result = std::move (m_operations.back ());
    m_operations.pop_back ();
    return result;
  }

  std::vector<expr::operation_up> pop_vector (int n)
  {
    kiv_assert (n >= 0 && (size_t) n <= m_operations.size ());
    std::vector<expr::operation_up> result (n);
    for (int i = 1; i <= n; ++i)
      result[n - i] = pop ();
    return result;
  }

  template<typename T>
  void wrap ()
  {
    expr::operation_up v = pop ();
    push_new<T> (std::move (v));
  }

  template<typename T>
  void wrap2 ()
  {
    expr::operation_up rhs = pop ();
    expr::operation_up lhs = pop ();
    push_new<T> (std::move (lhs), std::move (rhs));
  }

  /* Raise a syntax error MSG at the current position.  */
  [[noreturn]] void parse_error (const char *msg);

  const struct block *const expression_context_block;
  const CORE_ADDR expression_context_pc;

  const char *lexptr;
  const char *prev_lexptr = nullptr;
  const char *const start_of_input;

  int arglist_len = 0;

  std::unique_ptr<expr_completion_base> m_completion_state;

  innermost_block_tracker *block_tracker;

  bool comma_terminates;
  bool parse_completion;
  bool void_context_p;
  bool debug;

private:
  std::vector<int> m_funcall_chain;
  std::vector<expr::operation_up> m_operations;
};

/* The text of a token.  */
extern std::string copy_name (struct stoken token);

/* The end of the template argument list that starts at P, or null.  */
extern const char *find_template_name_end (const char *p);

/* Convert the LEN bytes at P into the format of TYPE.  */
extern bool parse_float (const char *p, int len, const struct type *type,
			 kiv_byte *data);

/* Whether SIGN * N fits a type of N_BITS bits.  */
extern bool fits_in_type (int n_sign, ULONGEST n, int type_bits,
			  bool type_signed_p);
extern bool fits_in_type (int n_sign, const kiv_mpz &n, int type_bits,
			  bool type_signed_p);

/* The trace output of the generated parsers.  */
extern void parser_fprintf (FILE *, const char *, ...)
  __attribute__ ((format (printf, 2, 3)));

/* Whether reading SYM needs a frame.  */
extern bool symbol_read_needs_frame (struct symbol *sym);

/* The C-family parser.  */
extern int c_parse (struct parser_state *par_state);

/* Parse one escape of a C literal; *PTR points after the backslash.  */
struct obstack;
extern int c_parse_escape (const char **ptr, struct obstack *output);

#endif /* DEBUGGER_LANG_PARSER_DEFS_H */
