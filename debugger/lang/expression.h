/* Parsed expressions: the expression record, the tracker of the
   innermost block an expression depends on, and the entry points that
   parse and evaluate expression texts.  */

#ifndef DEBUGGER_LANG_EXPRESSION_H
#define DEBUGGER_LANG_EXPRESSION_H

#include <memory>
#include <vector>

#include "debugger/lang/expop.h"
#include "debugger/lang/language-enum.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/print-utils.h"

struct block;
struct kivarch;
struct language_defn;
struct objfile;
struct type;
struct value;
class ui_file;

namespace expr
{
class operation;
typedef std::unique_ptr<operation> operation_up;
}

/* One parsed expression: the language and architecture it was parsed
   in and its tree of operations.  */

struct expression
{
  expression (const struct language_defn *lang, struct kivarch *arch);
  ~expression ();

  expression (const expression &) = delete;
  expression &operator= (const expression &) = delete;

  /* The opcode of the root, or OP_NULL when there is none.  */
  enum exp_opcode first_opcode () const;

  /* Evaluate the expression with EXPECT_TYPE as hint.  */
  struct value *evaluate (struct type *expect_type = nullptr,
			  enum noside noside = NOSIDE_NORMAL);

  /* Whether the expression refers to OBJFILE.  */
  bool uses_objfile (struct objfile *objfile) const;

  /* The language the text was parsed in.  */
  const struct language_defn *language_defn;

  /* The architecture current at parse time.  */
  struct kivarch *arch;

  /* The root operation.  */
  expr::operation_up op;
};

typedef std::unique_ptr<expression> expression_up;

/* Which references move the innermost block.  */
enum innermost_block_tracker_type
{
  INNERMOST_FOR_SYMBOLS = 1 << 0,
  INNERMOST_FOR_REGISTERS = 1 << 1,
};
DEF_ENUM_FLAGS_TYPE (enum innermost_block_tracker_type,
		     innermost_block_tracker_types);

/* The innermost block of the symbols (or registers) an expression
   refers to.  */

class innermost_block_tracker
{
public:
  explicit innermost_block_tracker
    (innermost_block_tracker_types types = INNERMOST_FOR_SYMBOLS)
    : m_types (types)
  {
  }

  /* Record B when it lies within the block recorded so far and T is
     one of the kinds tracked.  */
  void update (const struct block *b, innermost_block_tracker_types t);

  /* The innermost block found, or null.  */
  const struct block *block () const
  { return m_innermost_block; }

private:
  innermost_block_tracker_types m_types;
  const struct block *m_innermost_block = nullptr;
};

/* Flags of the parse entry points.  */
enum parser_flag
{
  PARSER_FLAG_VOID_CONTEXT = 1 << 0,
  PARSER_FLAG_COMMA_TERMINATES = 1 << 1,
  PARSER_FLAG_DEBUG = 1 << 2,
  PARSER_FLAG_LEAVE_BLOCK_ALONE = 1 << 3,
};
DEF_ENUM_FLAGS_TYPE (enum parser_flag, parser_flags);

struct expr_completion_base;

/* Parse the expression at *STRINGP with context block BLOCK and pc PC;
   advance *STRINGP to where parsing stopped.  */
extern expression_up parse_exp_1 (const char **stringp, CORE_ADDR pc,
				  const struct block *block,
				  parser_flags flags,
				  innermost_block_tracker *tracker = nullptr);

/* Parse all of STRING; text left over is an error.  */
extern expression_up parse_expression (const char *string,
				       innermost_block_tracker *tracker
				       = nullptr,
				       parser_flags flags = 0);

/* Parse STRING in LANG.  */
extern expression_up parse_expression_with_language
  (const char *string, enum language lang);

/* Parse STRING for completion; null when no completion point was found
   or parsing failed.  */
extern expression_up parse_expression_for_completion
  (const char *string, std::unique_ptr<expr_completion_base> *completer);

/* Parse and evaluate.  */
extern struct value *parse_and_eval (const char *exp, parser_flags flags = 0);
extern CORE_ADDR parse_and_eval_address (const char *exp);
extern LONGEST parse_and_eval_long (const char *exp);
extern struct value *parse_to_comma_and_eval (const char **expp);
extern struct type *parse_and_eval_type (const char *p, int length);

/* Evaluate EXP in NORMAL mode.  */
extern struct value *evaluate_expression (struct expression *exp,
					  struct type *expect_type = nullptr);

/* Evaluate EXP for its type only.  */
extern struct value *evaluate_type (struct expression *exp);

/* Evaluate OP of EXP for a watchpoint.  */
extern void fetch_subexp_value (struct expression *exp, expr::operation *op,
				struct value **valp, struct value **resultp,
				std::vector<struct value *> *val_chain,
				bool preserve_errors);

/* Dump EXP to the debug log.  */
extern void debug_exp (struct expression *exp);

/* Dump EXP to STREAM.  */
extern void dump_expression (struct expression *exp, struct ui_file *stream);

/* The name of OP ("BINOP_ADD"), or null when it is out of range.  */
extern const char *op_name (enum exp_opcode op);

/* "set debug expression".  */
extern unsigned int expressiondebug;

#endif /* DEBUGGER_LANG_EXPRESSION_H */
