/* The operations of expression trees: the abstract operation, the
   generic layers that hold operands, and the operation classes of the
   C family.  */

#ifndef DEBUGGER_LANG_OPERATIONS_H
#define DEBUGGER_LANG_OPERATIONS_H

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "debugger/lang/expression.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/symtab.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/type.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"

struct agent_expr;
struct axs_value;
struct internalvar;
class completion_tracker;

/* The kinds of C string and character literals.  */
enum c_string_type_values : int
{
  C_STRING_PLAIN = 0,
  C_STRING_WIDE = 1,
  C_STRING_UTF16 = 2,
  C_STRING_UTF32 = 3,
  C_STRING_IS_CHAR = 4,
};
typedef int c_string_type;

/* The flags of a range operation.  */
enum range_flag : unsigned
{
  RANGE_STANDARD = 0,
  RANGE_LOW_BOUND_DEFAULT = 1 << 0,
  RANGE_HIGH_BOUND_DEFAULT = 1 << 1,
  RANGE_HIGH_BOUND_EXCLUSIVE = 1 << 2,
  RANGE_HAS_STRIDE = 1 << 3,
};
DEF_ENUM_FLAGS_TYPE (enum range_flag, range_flags);

namespace expr
{

/* One node of an expression tree.  */

class operation
{
protected:
  operation () = default;

public:
  operation (const operation &) = delete;
  operation &operator= (const operation &) = delete;

  virtual ~operation () = default;

  /* Evaluate with EXPECT_TYPE as a hint.  */
  virtual struct value *evaluate (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside) = 0;

  /* Evaluate where arrays decay to pointers.  */
  virtual struct value *evaluate_with_coercion (struct expression *exp,
						enum noside noside)
  { return evaluate (nullptr, exp, noside); }

  /* Evaluate as the operand of a cast to EXPECT_TYPE.  */
  virtual struct value *evaluate_for_cast (struct type *expect_type,
					   struct expression *exp,
					   enum noside noside);

  /* Evaluate as the operand of sizeof.  */
  virtual struct value *evaluate_for_sizeof (struct expression *exp,
					     enum noside noside);

  /* Evaluate as the operand of &.  */
  virtual struct value *evaluate_for_address (struct expression *exp,
					      enum noside noside);

  /* Evaluate as the callee of a call with ARGS.  */
  virtual struct value *evaluate_funcall
    (struct type *expect_type, struct expression *exp, enum noside noside,
     const std::vector<operation_up> &args)
  { return evaluate_funcall (expect_type, exp, noside, nullptr, args); }

  /* Whether the value is known without reading the inferior.  */
  virtual bool constant_p () const
  { return false; }

  /* Whether the operation refers to OBJFILE.  */
  virtual bool uses_objfile (struct objfile *) const
  { return false; }

  /* The opcode of the node.  */
  virtual enum exp_opcode opcode () const = 0;

  /* Print the node and its operands to STREAM, DEPTH levels in.  */
  virtual void dump (struct ui_file *stream, int depth) const = 0;

  /* Called once on the root after parsing.  */
  virtual void set_outermost ()
  {
  }

  /* Compile to an agent expression.  */
  void generate_ax (struct expression *exp, struct agent_expr *ax,
		    struct axs_value *value,
		    struct type *cast_type = nullptr);

  /* The generic call with FUNCTION_NAME for messages.  */
  struct value *evaluate_funcall (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside,
				  const char *function_name,
				  const std::vector<operation_up> &args);

protected:
  virtual void do_generate_ax (struct expression *exp,
			       struct agent_expr *ax,
			       struct axs_value *value,
			       struct type *cast_type);
};

/* Build an operation of class T.  */
template<typename T, typename... Arg>
operation_up
make_operation (Arg... args)
{
  return operation_up (new T (std::forward<Arg> (args)...));
}

/* Whether BLOCK belongs to OBJFILE.  */
extern bool check_objfile (const struct block *block,
			   struct objfile *objfile);

/* The element rules of uses_objfile.  */
extern bool check_objfile (struct objfile *exp_objfile,
			   struct objfile *objfile);
extern bool check_objfile (struct type *type, struct objfile *objfile);
extern bool check_objfile (struct symbol *sym, struct objfile *objfile);
extern bool check_objfile (const bound_minimal_symbol &sym,
			   struct objfile *objfile);
extern bool check_objfile (const block_symbol &sym, struct objfile *objfile);

static inline bool
check_objfile (const operation_up &op, struct objfile *objfile)
{
  return op != nullptr && op->uses_objfile (objfile);
}

static inline bool
check_objfile (const std::vector<operation_up> &ops, struct objfile *objfile)
{
  for (const auto &op : ops)
    if (check_objfile (op, objfile))
      return true;
  return false;
}

template<typename T>
static inline bool
check_objfile (const T &, struct objfile *)
{
  return false;
}

template<typename S>
static inline bool
check_objfile (const std::vector<S> &collection, struct objfile *objfile)
{
  for (const auto &item : collection)
    if (check_objfile (item, objfile))
      return true;
  return false;
}

template<typename S, typename T>
static inline bool
check_objfile (const std::pair<S, T> &item, struct objfile *objfile)
{
  return (check_objfile (item.first, objfile)
	  || check_objfile (item.second, objfile));
}

/* The element rules of the dump.  */
extern void dump_for_expression (struct ui_file *stream, int depth,
				 const operation_up &op);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 enum exp_opcode op);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 const std::string &str);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 struct type *type);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 CORE_ADDR addr);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 const kiv_mpz &addr);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 struct internalvar *ivar);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 struct symbol *sym);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 const bound_minimal_symbol &msym);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 const struct block *bl);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 const block_symbol &sym);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 type_instance_flags flags);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 enum c_string_type_values flags);
extern void dump_for_expression (struct ui_file *stream, int depth,
				 range_flags flags);

static inline void
dump_for_expression (struct ui_file *stream, int depth, int val)
{
  dump_for_expression (stream, depth, (CORE_ADDR) (LONGEST) val);
}

static inline void
dump_for_expression (struct ui_file *stream, int depth, bool val)
{
  dump_for_expression (stream, depth, (CORE_ADDR) val);
}

static inline void
dump_for_expression (struct ui_file *stream, int depth, LONGEST val)
{
  dump_for_expression (stream, depth, (CORE_ADDR) val);
}

extern void dump_vector_header (struct ui_file *stream, int depth);

/* The bytes of a floating constant in the target format.  */
typedef std::array<kiv_byte, 16> float_data;

static inline void
dump_for_expression (struct ui_file *, int, const float_data &)
{
}

template<typename T>
void
dump_for_expression (struct ui_file *stream, int depth,
		     const std::vector<T> &vals)
{
  dump_vector_header (stream, depth);
  for (auto &item : vals)
    dump_for_expression (stream, depth + 1, item);
}

template<typename X, typename Y>
void
dump_for_expression (struct ui_file *stream, int depth,
		     const std::pair<X, Y> &vals)
{
  dump_for_expression (stream, depth, vals.first);
  dump_for_expression (stream, depth, vals.second);
}

/* The element rules of constant_p.  */
static inline bool
check_constant (const operation_up &item)
{
  return item->constant_p ();
}

extern bool check_constant (struct symbol *sym);
extern bool check_constant (const block_symbol &sym);

static inline bool
check_constant (const bound_minimal_symbol &)
{
  return false;
}

template<typename T>
static inline bool
check_constant (const T &)
{
  return true;
}

template<typename T>
static inline bool
check_constant (const std::vector<T> &collection)
{
  for (const auto &item : collection)
    if (!check_constant (item))
      return false;
  return true;
}

template<typename S, typename T>
static inline bool
check_constant (const std::pair<S, T> &item)
{
  return check_constant (item.first) && check_constant (item.second);
}

/* An operation holding its operands in a tuple.  */

template<typename... Arg>
class tuple_holding_operation : public operation
{
public:
  template<typename... Args>
  explicit tuple_holding_operation (Args &&... args)
    : m_storage (std::forward<Args> (args)...)
  {
  }

  tuple_holding_operation (const tuple_holding_operation &) = delete;

  bool uses_objfile (struct objfile *objfile) const override
  {
    return do_check_objfile<0, Arg...> (objfile, m_storage);
  }

  void dump (struct ui_file *stream, int depth) const override
  {
    dump_for_expression (stream, depth, this->opcode ());
    do_dump<0, Arg...> (stream, depth + 1, m_storage);
  }

protected:
  std::tuple<Arg...> m_storage;

private:
  template<int I, typename... T>
  static typename std::enable_if<I == sizeof... (T), void>::type
  do_dump (struct ui_file *, int, const std::tuple<T...> &)
  {
  }

  template<int I, typename... T>
  static typename std::enable_if<I < sizeof... (T), void>::type
  do_dump (struct ui_file *stream, int depth, const std::tuple<T...> &value)
  {
    dump_for_expression (stream, depth, std::get<I> (value));
    do_dump<I + 1, T...> (stream, depth, value);
  }

  template<int I, typename... T>
  static typename std::enable_if<I == sizeof... (T), bool>::type
  do_check_objfile (struct objfile *, const std::tuple<T...> &)
  {
    return false;
  }

  template<int I, typename... T>
  static typename std::enable_if<I < sizeof... (T), bool>::type
  do_check_objfile (struct objfile *objfile, const std::tuple<T...> &value)
  {
    if (check_objfile (std::get<I> (value), objfile))
      return true;
    return do_check_objfile<I + 1, T...> (objfile, value);
  }
};

/* An operation that is constant when all its operands are.  */

template<typename... Arg>
class maybe_constant_operation : public tuple_holding_operation<Arg...>
{
public:
  using tuple_holding_operation<Arg...>::tuple_holding_operation;

  bool constant_p () const override
  {
    return do_check_constant<0, Arg...> (this->m_storage);
  }

private:
  template<int I, typename... T>
  static typename std::enable_if<I == sizeof... (T), bool>::type
  do_check_constant (const std::tuple<T...> &)
  {
    return true;
  }

  template<int I, typename... T>
  static typename std::enable_if<I < sizeof... (T), bool>::type
  do_check_constant (const std::tuple<T...> &value)
  {
    if (!check_constant (std::get<I> (value)))
      return false;
    return do_check_constant<I + 1, T...> (value);
  }
};

} // namespace expr

/* The evaluation functions of the operators.  */

extern void unop_promote (const struct language_defn *language,
			  struct kivarch *arch, struct value **arg1);
extern void binop_promote (const struct language_defn *language,
			   struct kivarch *arch, struct value **arg1,
			   struct value **arg2);

extern struct value *evaluate_var_value (enum noside noside,
					 const struct block *blk,
					 struct symbol *var);
extern struct value *evaluate_var_msym_value (enum noside noside,
					      struct objfile *objfile,
					      minimal_symbol *msymbol);
extern struct value *evaluate_subexp_do_call
  (struct expression *exp, enum noside noside, struct value *callee,
   kiv::array_view<struct value *> argvec, const char *function_name,
   struct type *default_return_type);
extern struct value *address_of_evaluated_value (enum noside noside,
						 struct value *x);
extern struct value *evaluate_subexp_for_sizeof_base (struct expression *exp,
						      struct type *type);

extern struct value *eval_op_scope (struct type *expect_type,
				    struct expression *exp,
				    enum noside noside,
				    struct type *type, const char *string);
extern struct value *eval_op_var_msym_value (struct type *expect_type,
					     struct expression *exp,
					     enum noside noside, bool outermost_p,
					     bound_minimal_symbol msymbol);
extern struct value *eval_op_var_entry_value (struct type *expect_type,
					      struct expression *exp,
					      enum noside noside,
					      struct symbol *sym);
extern struct value *eval_op_func_static_var (struct type *expect_type,
					      struct expression *exp,
					      enum noside noside,
					      struct value *func,
					      const char *var);
extern struct value *eval_op_register (struct type *expect_type,
				       struct expression *exp,
				       enum noside noside, const char *name);
extern struct value *eval_op_structop_struct (struct type *expect_type,
					      struct expression *exp,
					      enum noside noside,
					      struct value *arg1,
					      const char *string);
extern struct value *eval_op_structop_ptr (struct type *expect_type,
					   struct expression *exp,
					   enum noside noside,
					   struct value *arg1,
					   const char *string);
extern struct value *eval_op_member (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside,
				     struct value *arg1, struct value *arg2);
extern struct value *eval_op_add (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside,
				  struct value *arg1, struct value *arg2);
extern struct value *eval_op_sub (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside,
				  struct value *arg1, struct value *arg2);
extern struct value *eval_op_binary (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside, enum exp_opcode op,
				     struct value *arg1, struct value *arg2);
extern struct value *eval_op_subscript (struct type *expect_type,
					struct expression *exp,
					enum noside noside, enum exp_opcode op,
					struct value *arg1,
					struct value *arg2);
extern struct value *eval_op_equal (struct type *expect_type,
				    struct expression *exp,
				    enum noside noside, enum exp_opcode op,
				    struct value *arg1, struct value *arg2);
extern struct value *eval_op_notequal (struct type *expect_type,
				       struct expression *exp,
				       enum noside noside, enum exp_opcode op,
				       struct value *arg1,
				       struct value *arg2);
extern struct value *eval_op_less (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside, enum exp_opcode op,
				   struct value *arg1, struct value *arg2);
extern struct value *eval_op_gtr (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside, enum exp_opcode op,
				  struct value *arg1, struct value *arg2);
extern struct value *eval_op_geq (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside, enum exp_opcode op,
				  struct value *arg1, struct value *arg2);
extern struct value *eval_op_leq (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside, enum exp_opcode op,
				  struct value *arg1, struct value *arg2);
extern struct value *eval_op_repeat (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside, enum exp_opcode op,
				     struct value *arg1, struct value *arg2);
extern struct value *eval_op_plus (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside, enum exp_opcode op,
				   struct value *arg1);
extern struct value *eval_op_neg (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside, enum exp_opcode op,
				  struct value *arg1);
extern struct value *eval_op_complement (struct type *expect_type,
					 struct expression *exp,
					 enum noside noside,
					 enum exp_opcode op,
					 struct value *arg1);
extern struct value *eval_op_lognot (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside,
				     enum exp_opcode op,
				     struct value *arg1);
extern struct value *eval_op_ind (struct type *expect_type,
				  struct expression *exp,
				  enum noside noside,
				  struct value *arg1);
extern struct value *eval_op_alignof (struct type *expect_type,
				      struct expression *exp,
				      enum noside noside,
				      struct value *arg1);
extern struct value *eval_op_memval (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside,
				     struct value *arg1, struct type *type);
extern struct value *eval_op_preinc (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside,
				     enum exp_opcode op,
				     struct value *arg1);
extern struct value *eval_op_predec (struct type *expect_type,
				     struct expression *exp,
				     enum noside noside,
				     enum exp_opcode op,
				     struct value *arg1);
extern struct value *eval_op_postinc (struct type *expect_type,
				      struct expression *exp,
				      enum noside noside,
				      enum exp_opcode op,
				      struct value *arg1);
extern struct value *eval_op_postdec (struct type *expect_type,
				      struct expression *exp,
				      enum noside noside,
				      enum exp_opcode op,
				      struct value *arg1);
extern struct value *eval_op_type (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside, struct type *type);
extern struct value *eval_binop_assign_modify (struct type *expect_type,
					       struct expression *exp,
					       enum noside noside,
					       enum exp_opcode op,
					       struct value *arg1,
					       struct value *arg2);

namespace expr
{

/* The integer constant of an INT literal.  */

class long_const_operation
  : public tuple_holding_operation<struct type *, kiv_mpz>
{
public:
  long_const_operation (struct type *type, LONGEST val)
    : tuple_holding_operation (type, kiv_mpz (val))
  {
  }

  long_const_operation (struct type *type, kiv_mpz &&val)
    : tuple_holding_operation (type, std::move (val))
  {
  }

  struct value *evaluate (struct type *, struct expression *,
			  enum noside) override
  { return value_from_mpz (std::get<0> (m_storage), std::get<1> (m_storage)); }

  enum exp_opcode opcode () const override
  { return OP_LONG; }

  bool constant_p () const override
  { return true; }

  const kiv_mpz &get_value () const
  { return std::get<1> (m_storage); }
};

class float_const_operation
  : public tuple_holding_operation<struct type *, float_data>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *, struct expression *,
			  enum noside) override;

  enum exp_opcode opcode () const override
  { return OP_FLOAT; }

  bool constant_p () const override
  { return true; }

  void dump (struct ui_file *stream, int depth) const override;
};

/* true or false in the language's boolean type.  */

class bool_operation : public tuple_holding_operation<bool>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *, struct expression *exp,
			  enum noside) override;

  enum exp_opcode opcode () const override
  { return OP_BOOL; }

  bool constant_p () const override
  { return true; }
};

/* A type name standing for itself.  */

class type_operation : public tuple_holding_operation<struct type *>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  { return eval_op_type (expect_type, exp, noside, std::get<0> (m_storage)); }

  enum exp_opcode opcode () const override
  { return OP_TYPE; }

  bool constant_p () const override
  { return true; }
};

/* A variable with debug information.  */

class var_value_operation : public maybe_constant_operation<block_symbol>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;
  struct value *evaluate_with_coercion (struct expression *exp,
					enum noside noside) override;
  struct value *evaluate_for_sizeof (struct expression *exp,
				     enum noside noside) override;
  struct value *evaluate_for_cast (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside) override;
  struct value *evaluate_for_address (struct expression *exp,
				      enum noside noside) override;
  struct value *evaluate_funcall (struct type *expect_type,
				  struct expression *exp, enum noside noside,
				  const std::vector<operation_up> &args)
    override;

  enum exp_opcode opcode () const override
  { return OP_VAR_VALUE; }

  struct symbol *get_symbol () const
  { return std::get<0> (m_storage).symbol; }

  const struct block *get_block () const
  { return std::get<0> (m_storage).block; }
};

/* A symbol without debug information.  */

class var_msym_value_operation
  : public maybe_constant_operation<bound_minimal_symbol>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return eval_op_var_msym_value (expect_type, exp, noside, m_outermost,
				   std::get<0> (m_storage));
  }

  struct value *evaluate_for_sizeof (struct expression *exp,
				     enum noside noside) override;
  struct value *evaluate_for_address (struct expression *exp,
				      enum noside noside) override;
  struct value *evaluate_for_cast (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside) override;
  struct value *evaluate_funcall (struct type *expect_type,
				  struct expression *exp, enum noside noside,
				  const std::vector<operation_up> &args)
    override;

  enum exp_opcode opcode () const override
  { return OP_VAR_MSYM_VALUE; }

  void set_outermost () override
  { m_outermost = true; }

private:
  bool m_outermost = false;
};

/* A parameter's value at function entry (NAME@entry).  */

class var_entry_value_operation
  : public tuple_holding_operation<struct symbol *>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return eval_op_var_entry_value (expect_type, exp, noside,
				    std::get<0> (m_storage));
  }

  enum exp_opcode opcode () const override
  { return OP_VAR_ENTRY_VALUE; }
};

/* A value-history reference ($, $$, $N, $$N).  */

class last_operation : public tuple_holding_operation<int>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *, struct expression *,
			  enum noside) override
  { return access_value_history (std::get<0> (m_storage)); }

  enum exp_opcode opcode () const override
  { return OP_LAST; }
};

/* A register ($pc).  */

class register_operation : public tuple_holding_operation<std::string>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return eval_op_register (expect_type, exp, noside,
			     std::get<0> (m_storage).c_str ());
  }

  enum exp_opcode opcode () const override
  { return OP_REGISTER; }

  const char *get_name () const
  { return std::get<0> (m_storage).c_str (); }
};

/* A convenience variable ($foo).  */

class internalvar_operation
  : public tuple_holding_operation<struct internalvar *>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *, struct expression *exp,
			  enum noside) override;

  struct internalvar *get_internalvar () const
  { return std::get<0> (m_storage); }

  enum exp_opcode opcode () const override
  { return OP_INTERNALVAR; }
};

/* TYPE::NAME.  */

class scope_operation
  : public maybe_constant_operation<struct type *, std::string>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return eval_op_scope (expect_type, exp, noside, std::get<0> (m_storage),
			  std::get<1> (m_storage).c_str ());
  }

  struct value *evaluate_for_address (struct expression *exp,
				      enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_SCOPE; }
};

/* FUNCTION::VARIABLE, a static variable of a function.  */

class func_static_var_operation
  : public maybe_constant_operation<operation_up, std::string>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *func
      = std::get<0> (m_storage)->evaluate (nullptr, exp, noside);
    return eval_op_func_static_var (expect_type, exp, noside, func,
				    std::get<1> (m_storage).c_str ());
  }

  enum exp_opcode opcode () const override
  { return OP_FUNC_STATIC_VAR; }
};

/* "this".  */

class op_this_operation : public tuple_holding_operation<>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_THIS; }
};

/* A string literal of a language without C strings.  */

class string_operation : public tuple_holding_operation<std::string>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_STRING; }
};

/* A C string or character literal.  */

class c_string_operation
  : public tuple_holding_operation<enum c_string_type_values,
				   std::vector<std::string>>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_STRING; }
};

/* {a, b, ...}.  */

class array_operation
  : public tuple_holding_operation<int, int, std::vector<operation_up>>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_ARRAY; }

private:
  struct value *evaluate_struct_tuple (struct value *struct_val,
				       struct expression *exp,
				       enum noside noside, int nargs);
};

/* The generic unary operation.  */

typedef struct value *unary_ftype (struct type *expect_type,
				   struct expression *exp,
				   enum noside noside, enum exp_opcode op,
				   struct value *arg1);

template<enum exp_opcode OP, unary_ftype FUNC>
class unop_operation : public maybe_constant_operation<operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (this->m_storage)->evaluate (nullptr, exp, noside);
    return FUNC (expect_type, exp, noside, OP, val);
  }

  enum exp_opcode opcode () const override
  { return OP; }
};

template<enum exp_opcode OP, unary_ftype FUNC>
class usual_ax_unop_operation : public unop_operation<OP, FUNC>
{
  using unop_operation<OP, FUNC>::unop_operation;
};

using unary_neg_operation = usual_ax_unop_operation<UNOP_NEG, eval_op_neg>;
using unary_plus_operation = usual_ax_unop_operation<UNOP_PLUS, eval_op_plus>;
using unary_complement_operation
  = usual_ax_unop_operation<UNOP_COMPLEMENT, eval_op_complement>;
using unary_logical_not_operation
  = usual_ax_unop_operation<UNOP_LOGICAL_NOT, eval_op_lognot>;

/* The generic binary operation.  */

typedef struct value *binary_ftype (struct type *expect_type,
				    struct expression *exp,
				    enum noside noside, enum exp_opcode op,
				    struct value *arg1, struct value *arg2);

template<enum exp_opcode OP, binary_ftype FUNC>
class binop_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<0> (this->m_storage)->evaluate (nullptr, exp, noside);
    struct value *rhs
      = std::get<1> (this->m_storage)->evaluate (nullptr, exp, noside);
    return FUNC (expect_type, exp, noside, OP, lhs, rhs);
  }

  enum exp_opcode opcode () const override
  { return OP; }
};

template<enum exp_opcode OP, binary_ftype FUNC>
class usual_ax_binop_operation : public binop_operation<OP, FUNC>
{
public:
  using binop_operation<OP, FUNC>::binop_operation;
};

using exp_operation = binop_operation<BINOP_EXP, eval_op_binary>;
using intdiv_operation = binop_operation<BINOP_INTDIV, eval_op_binary>;
using mul_operation = usual_ax_binop_operation<BINOP_MUL, eval_op_binary>;
using div_operation = usual_ax_binop_operation<BINOP_DIV, eval_op_binary>;
using rem_operation = usual_ax_binop_operation<BINOP_REM, eval_op_binary>;
using mod_operation = usual_ax_binop_operation<BINOP_MOD, eval_op_binary>;
using lsh_operation = usual_ax_binop_operation<BINOP_LSH, eval_op_binary>;
using rsh_operation = usual_ax_binop_operation<BINOP_RSH, eval_op_binary>;
using bitwise_and_operation
  = usual_ax_binop_operation<BINOP_BITWISE_AND, eval_op_binary>;
using bitwise_ior_operation
  = usual_ax_binop_operation<BINOP_BITWISE_IOR, eval_op_binary>;
using bitwise_xor_operation
  = usual_ax_binop_operation<BINOP_BITWISE_XOR, eval_op_binary>;
using subscript_operation_base
  = usual_ax_binop_operation<BINOP_SUBSCRIPT, eval_op_subscript>;

class subscript_operation : public subscript_operation_base
{
public:
  using subscript_operation_base::subscript_operation_base;

  struct value *evaluate_for_sizeof (struct expression *exp,
				     enum noside noside) override;
};

/* A comparison: the right operand is evaluated with the left one's
   type as the expected type.  */

template<enum exp_opcode OP, binary_ftype FUNC>
class comparison_operation : public usual_ax_binop_operation<OP, FUNC>
{
public:
  using usual_ax_binop_operation<OP, FUNC>::usual_ax_binop_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<0> (this->m_storage)->evaluate (nullptr, exp, noside);
    struct value *rhs
      = std::get<1> (this->m_storage)->evaluate (lhs->type (), exp, noside);
    return FUNC (expect_type, exp, noside, OP, lhs, rhs);
  }
};

class equal_operation
  : public comparison_operation<BINOP_EQUAL, eval_op_equal>
{
public:
  using comparison_operation::comparison_operation;

  operation *get_lhs () const
  { return std::get<0> (m_storage).get (); }

  operation *get_rhs () const
  { return std::get<1> (m_storage).get (); }
};

using notequal_operation
  = comparison_operation<BINOP_NOTEQUAL, eval_op_notequal>;
using less_operation = comparison_operation<BINOP_LESS, eval_op_less>;
using gtr_operation = comparison_operation<BINOP_GTR, eval_op_gtr>;
using geq_operation = comparison_operation<BINOP_GEQ, eval_op_geq>;
using leq_operation = comparison_operation<BINOP_LEQ, eval_op_leq>;

using repeat_operation = binop_operation<BINOP_REPEAT, eval_op_repeat>;

/* Addition and subtraction, with pointer arithmetic.  */

class add_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<0> (m_storage)->evaluate_with_coercion (exp, noside);
    struct value *rhs
      = std::get<1> (m_storage)->evaluate_with_coercion (exp, noside);
    return eval_op_add (expect_type, exp, noside, lhs, rhs);
  }

  enum exp_opcode opcode () const override
  { return BINOP_ADD; }
};

class sub_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<0> (m_storage)->evaluate_with_coercion (exp, noside);
    struct value *rhs
      = std::get<1> (m_storage)->evaluate_with_coercion (exp, noside);
    return eval_op_sub (expect_type, exp, noside, lhs, rhs);
  }

  enum exp_opcode opcode () const override
  { return BINOP_SUB; }
};

/* && and ||.  */

class logical_and_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return BINOP_LOGICAL_AND; }
};

class logical_or_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return BINOP_LOGICAL_OR; }
};

/* The comma operator.  */

class comma_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    if (noside == NOSIDE_NORMAL)
      std::get<0> (m_storage)->evaluate (nullptr, exp, noside);
    return std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
  }

  enum exp_opcode opcode () const override
  { return BINOP_COMMA; }
};

/* Assignment.  */

class assign_operation
  : public tuple_holding_operation<operation_up, operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return BINOP_ASSIGN; }

  operation *get_lhs () const
  { return std::get<0> (m_storage).get (); }
};

/* Compound assignment (+= and the others).  */

class assign_modify_operation
  : public tuple_holding_operation<enum exp_opcode, operation_up,
				   operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
    struct value *rhs
      = std::get<2> (m_storage)->evaluate (expect_type, exp, noside);
    return eval_binop_assign_modify (expect_type, exp, noside,
				     std::get<0> (m_storage), lhs, rhs);
  }

  enum exp_opcode opcode () const override
  { return BINOP_ASSIGN_MODIFY; }
};

/* Concatenation of arrays or strings.  */

class concat_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return BINOP_CONCAT; }
};

/* COND ? THEN : ELSE.  */

class ternop_cond_operation
  : public maybe_constant_operation<operation_up, operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return TERNOP_COND; }
};

/* A slice ARRAY[LOW..HIGH].  */

class ternop_slice_operation
  : public maybe_constant_operation<operation_up, operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return TERNOP_SLICE; }
};

/* A[I, J, ...].  */

class multi_subscript_operation
  : public tuple_holding_operation<operation_up, std::vector<operation_up>>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return MULTI_SUBSCRIPT; }
};

/* A function call.  */

class funcall_operation
  : public tuple_holding_operation<operation_up, std::vector<operation_up>>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return std::get<0> (m_storage)->evaluate_funcall (expect_type, exp,
						     noside,
						     std::get<1> (m_storage));
  }

  enum exp_opcode opcode () const override
  { return OP_FUNCALL; }
};

/* A C++ call of an unqualified name, with argument-dependent lookup.  */

class adl_func_operation
  : public tuple_holding_operation<std::string, const struct block *,
				   std::vector<operation_up>>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_ADL_FUNC; }
};

/* OBJ.NAME and PTR->NAME.  */

class structop_base_operation
  : public tuple_holding_operation<operation_up, std::string>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  const std::string &get_string () const
  { return std::get<1> (m_storage); }

  struct value *evaluate_funcall (struct type *expect_type,
				  struct expression *exp, enum noside noside,
				  const std::vector<operation_up> &args)
    override;

  /* Complete the member name typed so far.  */
  virtual bool complete (struct expression *exp,
			 completion_tracker &tracker)
  { return complete (exp, tracker, ""); }

protected:
  bool complete (struct expression *exp, completion_tracker &tracker,
		 const char *prefix);
};

class structop_operation : public structop_base_operation
{
public:
  using structop_base_operation::structop_base_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (m_storage)->evaluate (nullptr, exp, noside);
    return eval_op_structop_struct (expect_type, exp, noside, val,
				    std::get<1> (m_storage).c_str ());
  }

  enum exp_opcode opcode () const override
  { return STRUCTOP_STRUCT; }
};

class structop_ptr_operation : public structop_base_operation
{
public:
  using structop_base_operation::structop_base_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (m_storage)->evaluate (nullptr, exp, noside);
    return eval_op_structop_ptr (expect_type, exp, noside, val,
				 std::get<1> (m_storage).c_str ());
  }

  enum exp_opcode opcode () const override
  { return STRUCTOP_PTR; }
};

/* OBJ.*MP and PTR->*MP.  */

class structop_member_base
  : public tuple_holding_operation<operation_up, operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate_funcall (struct type *expect_type,
				  struct expression *exp, enum noside noside,
				  const std::vector<operation_up> &args)
    override;
};

class structop_member_operation : public structop_member_base
{
public:
  using structop_member_base::structop_member_base;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<0> (m_storage)->evaluate_for_address (exp, noside);
    struct value *rhs
      = std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
    return eval_op_member (expect_type, exp, noside, lhs, rhs);
  }

  enum exp_opcode opcode () const override
  { return STRUCTOP_MEMBER; }
};

class structop_mptr_operation : public structop_member_base
{
public:
  using structop_member_base::structop_member_base;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *lhs
      = std::get<0> (m_storage)->evaluate (nullptr, exp, noside);
    struct value *rhs
      = std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
    return eval_op_member (expect_type, exp, noside, lhs, rhs);
  }

  enum exp_opcode opcode () const override
  { return STRUCTOP_MPTR; }
};

/* The leading bytes of a value as another type.  */

class unop_extract_operation
  : public maybe_constant_operation<operation_up, struct type *>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return UNOP_EXTRACT; }
};

/* (TYPE) EXP with the type known at parse time.  */

class unop_cast_operation
  : public maybe_constant_operation<operation_up, struct type *>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return std::get<0> (m_storage)->evaluate_for_cast (std::get<1> (m_storage),
						      exp, noside);
  }

  enum exp_opcode opcode () const override
  { return UNOP_CAST; }

  struct type *get_type () const
  { return std::get<1> (m_storage); }
};

/* (TYPE-EXPRESSION) EXP.  */

class unop_cast_type_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (m_storage)->evaluate (nullptr, exp,
					  NOSIDE_AVOID_SIDE_EFFECTS);
    return std::get<1> (m_storage)->evaluate_for_cast (val->type (), exp,
						      noside);
  }

  enum exp_opcode opcode () const override
  { return UNOP_CAST_TYPE; }
};

/* reinterpret_cast and dynamic_cast.  */

typedef struct value *cxx_cast_ftype (struct type *, struct value *);

template<enum exp_opcode OP, cxx_cast_ftype FUNC>
class cxx_cast_operation
  : public maybe_constant_operation<operation_up, operation_up>
{
public:
  using maybe_constant_operation<operation_up,
				 operation_up>::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (this->m_storage)->evaluate (nullptr, exp,
						NOSIDE_AVOID_SIDE_EFFECTS);
    struct type *type = val->type ();
    struct value *rhs
      = std::get<1> (this->m_storage)->evaluate (type, exp, noside);
    return FUNC (type, rhs);
  }

  enum exp_opcode opcode () const override
  { return OP; }
};

using dynamic_cast_operation
  = cxx_cast_operation<UNOP_DYNAMIC_CAST, value_dynamic_cast>;
using reinterpret_cast_operation
  = cxx_cast_operation<UNOP_REINTERPRET_CAST, value_reinterpret_cast>;

/* {TYPE} ADDR with the type known at parse time.  */

class unop_memval_operation
  : public tuple_holding_operation<operation_up, struct type *>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (m_storage)->evaluate (expect_type, exp, noside);
    return eval_op_memval (expect_type, exp, noside, val,
			   std::get<1> (m_storage));
  }

  struct value *evaluate_for_sizeof (struct expression *exp,
				     enum noside noside) override;
  struct value *evaluate_for_address (struct expression *exp,
				      enum noside noside) override;

  enum exp_opcode opcode () const override
  { return UNOP_MEMVAL; }

  struct type *get_type () const
  { return std::get<1> (m_storage); }
};

/* {TYPE-EXPRESSION} ADDR.  */

class unop_memval_type_operation
  : public tuple_holding_operation<operation_up, operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *typeval
      = std::get<0> (m_storage)->evaluate (expect_type, exp,
					  NOSIDE_AVOID_SIDE_EFFECTS);
    struct type *type = typeval->type ();
    struct value *val
      = std::get<1> (m_storage)->evaluate (expect_type, exp, noside);
    return eval_op_memval (expect_type, exp, noside, val, type);
  }

  struct value *evaluate_for_sizeof (struct expression *exp,
				     enum noside noside) override;
  struct value *evaluate_for_address (struct expression *exp,
				      enum noside noside) override;

  enum exp_opcode opcode () const override
  { return UNOP_MEMVAL_TYPE; }
};

/* *P.  */

class unop_ind_base_operation
  : public tuple_holding_operation<operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    if (expect_type != nullptr && expect_type->code () == TYPE_CODE_PTR)
      expect_type = check_typedef (expect_type)->target_type ();
    struct value *val
      = std::get<0> (m_storage)->evaluate (expect_type, exp, noside);
    return eval_op_ind (expect_type, exp, noside, val);
  }

  struct value *evaluate_for_address (struct expression *exp,
				      enum noside noside) override;
  struct value *evaluate_for_sizeof (struct expression *exp,
				     enum noside noside) override;

  enum exp_opcode opcode () const override
  { return UNOP_IND; }
};

class unop_ind_operation : public unop_ind_base_operation
{
public:
  using unop_ind_base_operation::unop_ind_base_operation;
};

/* &X.  */

class unop_addr_operation
  : public maybe_constant_operation<operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return std::get<0> (m_storage)->evaluate_for_address (exp, noside);
  }

  enum exp_opcode opcode () const override
  { return UNOP_ADDR; }

  const operation_up &get_expression () const
  { return std::get<0> (m_storage); }
};

/* sizeof X.  */

class unop_sizeof_operation
  : public maybe_constant_operation<operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    return std::get<0> (m_storage)->evaluate_for_sizeof (exp, noside);
  }

  enum exp_opcode opcode () const override
  { return UNOP_SIZEOF; }
};

/* alignof X.  */

class unop_alignof_operation
  : public maybe_constant_operation<operation_up>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (m_storage)->evaluate (nullptr, exp,
					  NOSIDE_AVOID_SIDE_EFFECTS);
    return eval_op_alignof (expect_type, exp, noside, val);
  }

  enum exp_opcode opcode () const override
  { return UNOP_ALIGNOF; }
};

/* ++X, X++, --X, X--.  */

template<enum exp_opcode OP, unary_ftype FUNC>
class unop_incr_operation : public tuple_holding_operation<operation_up>
{
public:
  using tuple_holding_operation<operation_up>::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *val
      = std::get<0> (this->m_storage)->evaluate (expect_type, exp, noside);
    return FUNC (expect_type, exp, noside, OP, val);
  }

  enum exp_opcode opcode () const override
  { return OP; }
};

using preinc_operation
  = unop_incr_operation<UNOP_PREINCREMENT, eval_op_preinc>;
using predec_operation
  = unop_incr_operation<UNOP_PREDECREMENT, eval_op_predec>;
using postinc_operation
  = unop_incr_operation<UNOP_POSTINCREMENT, eval_op_postinc>;
using postdec_operation
  = unop_incr_operation<UNOP_POSTDECREMENT, eval_op_postdec>;

/* A complex literal.  */

class complex_operation
  : public maybe_constant_operation<operation_up, operation_up,
				    struct type *>
{
public:
  using maybe_constant_operation::maybe_constant_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override
  {
    struct value *real
      = std::get<0> (m_storage)->evaluate (nullptr, exp, noside);
    struct value *imag
      = std::get<1> (m_storage)->evaluate (nullptr, exp, noside);
    return value_literal_complex (real, imag, std::get<2> (m_storage));
  }

  enum exp_opcode opcode () const override
  { return OP_COMPLEX; }
};

/* typeof, decltype and typeid.  */

class typeof_operation : public tuple_holding_operation<operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_TYPEOF; }
};

class decltype_operation : public tuple_holding_operation<operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_DECLTYPE; }
};

class typeid_operation : public tuple_holding_operation<operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return OP_TYPEID; }
};

/* A function name with a parameter type list, picking one overload.  */

class type_instance_operation
  : public tuple_holding_operation<type_instance_flags,
				   std::vector<struct type *>, operation_up>
{
public:
  using tuple_holding_operation::tuple_holding_operation;

  struct value *evaluate (struct type *expect_type, struct expression *exp,
			  enum noside noside) override;

  enum exp_opcode opcode () const override
  { return TYPE_INSTANCE; }
};

} // namespace expr

#endif /* DEBUGGER_LANG_OPERATIONS_H */
