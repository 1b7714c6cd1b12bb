/* Printing expression trees as indented outlines.  */

#include "debugger/lang/operations.h"

#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/block.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/target-float.h"
#include "debugger/values/typeprint.h"
#include "kivsupport/print-utils.h"

static const char *const op_names[] =
{
  "OP_NULL",
  "BINOP_ADD",
  "BINOP_SUB",
  "BINOP_MUL",
  "BINOP_DIV",
  "BINOP_REM",
  "BINOP_MOD",
  "BINOP_LSH",
  "BINOP_RSH",
  "BINOP_LOGICAL_AND",
  "BINOP_LOGICAL_OR",
  "BINOP_BITWISE_AND",
  "BINOP_BITWISE_IOR",
  "BINOP_BITWISE_XOR",
  "BINOP_EQUAL",
  "BINOP_NOTEQUAL",
  "BINOP_LESS",
  "BINOP_GTR",
  "BINOP_LEQ",
  "BINOP_GEQ",
  "BINOP_REPEAT",
  "BINOP_ASSIGN",
  "BINOP_COMMA",
  "BINOP_SUBSCRIPT",
  "BINOP_EXP",
  "BINOP_MIN",
  "BINOP_MAX",
  "STRUCTOP_MEMBER",
  "STRUCTOP_MPTR",
  "TYPE_INSTANCE",
  "BINOP_INTDIV",
  "BINOP_ASSIGN_MODIFY",
  "BINOP_VAL",
  "BINOP_CONCAT",
  "TERNOP_COND",
  "TERNOP_SLICE",
  "MULTI_SUBSCRIPT",
  "OP_LONG",
  "OP_FLOAT",
  "OP_VAR_VALUE",
  "OP_VAR_ENTRY_VALUE",
  "OP_VAR_MSYM_VALUE",
  "OP_LAST",
  "OP_REGISTER",
  "OP_INTERNALVAR",
  "OP_FUNCALL",
  "OP_OBJC_MSGCALL",
  "OP_COMPLEX",
  "OP_STRING",
  "OP_ARRAY",
  "UNOP_EXTRACT",
  "UNOP_CAST",
  "UNOP_CAST_TYPE",
  "UNOP_DYNAMIC_CAST",
  "UNOP_REINTERPRET_CAST",
  "UNOP_MEMVAL",
  "UNOP_MEMVAL_TYPE",
  "UNOP_NEG",
  "UNOP_LOGICAL_NOT",
  "UNOP_COMPLEMENT",
  "UNOP_IND",
  "UNOP_ADDR",
  "UNOP_PREINCREMENT",
  "UNOP_POSTINCREMENT",
  "UNOP_PREDECREMENT",
  "UNOP_POSTDECREMENT",
  "UNOP_SIZEOF",
  "UNOP_ALIGNOF",
  "UNOP_PLUS",
  "UNOP_ABS",
  "UNOP_HIGH",
  "OP_BOOL",
  "STRUCTOP_STRUCT",
  "STRUCTOP_PTR",
  "STRUCTOP_ANONYMOUS",
  "OP_THIS",
  "OP_OBJC_SELECTOR",
  "OP_SCOPE",
  "OP_FUNC_STATIC_VAR",
  "OP_TYPE",
  "OP_OBJC_NSSTRING",
  "OP_RANGE",
  "OP_ADL_FUNC",
  "OP_TYPEOF",
  "OP_DECLTYPE",
  "OP_TYPEID",
  "OP_RUST_ARRAY",
  "BINOP_IN_BOUNDS",
  "TERNOP_IN_RANGE",
  "OP_ATR_FIRST",
  "OP_ATR_LAST",
  "OP_ATR_LENGTH",
  "OP_ATR_POS",
  "OP_ATR_SIZE",
  "OP_ATR_TAG",
  "OP_ATR_VAL",
  "UNOP_QUAL",
  "UNOP_IN_RANGE",
  "OP_AGGREGATE",
  "OP_F77_UNDETERMINED_ARGLIST",
  "UNOP_FORTRAN_KIND",
  "UNOP_FORTRAN_ALLOCATED",
  "UNOP_FORTRAN_RANK",
  "UNOP_FORTRAN_SHAPE",
  "UNOP_FORTRAN_LOC",
  "BINOP_FORTRAN_MODULO",
  "FORTRAN_CEILING",
  "FORTRAN_FLOOR",
  "FORTRAN_ASSOCIATED",
  "FORTRAN_LBOUND",
  "FORTRAN_UBOUND",
  "FORTRAN_CMPLX",
  "FORTRAN_ARRAY_SIZE",};

const char *
op_name (enum exp_opcode op)
{
  if ((size_t) op < sizeof (op_names) / sizeof (op_names[0]))
    return op_names[op];
  return nullptr;
}

void
dump_expression (struct expression *exp, struct ui_file *stream)
{
  if (exp->op == nullptr)
    kiv_printf (stream, "nullptr\n");
  else
    exp->op->dump (stream, 0);
}

void
debug_exp (struct expression *exp)
{
  dump_expression (exp, kiv_stdlog);
  kiv_flush (kiv_stdlog);
}

namespace expr
{

/* OBJFILE, or the main objfile of a separate debug file.  */

static struct objfile *
main_objfile (struct objfile *objfile)
{
  if (objfile != nullptr && objfile->separate_debug_objfile_backlink)
    return objfile->separate_debug_objfile_backlink;
  return objfile;
}

bool
check_objfile (struct objfile *exp_objfile, struct objfile *objfile)
{
  return main_objfile (exp_objfile) == objfile;
}

bool
check_objfile (const struct block *block, struct objfile *objfile)
{
  return block != nullptr && check_objfile (block->objfile (), objfile);
}

bool
check_objfile (struct type *type, struct objfile *objfile)
{
  return (type != nullptr && type->is_objfile_owned ()
	  && check_objfile (type->objfile_owner (), objfile));
}

bool
check_objfile (struct symbol *sym, struct objfile *objfile)
{
  return (sym != nullptr && sym->is_objfile_owned ()
	  && check_objfile (sym->objfile (), objfile));
}

bool
check_objfile (const bound_minimal_symbol &sym, struct objfile *objfile)
{
  return check_objfile (sym.objfile, objfile);
}

bool
check_objfile (const block_symbol &sym, struct objfile *objfile)
{
  return (check_objfile (sym.symbol, objfile)
	  || check_objfile (sym.block, objfile));
}

bool
check_constant (struct symbol *sym)
{
  enum address_class sc = sym->aclass ();
  return (sc == LOC_BLOCK
	  || sc == LOC_CONST
	  || sc == LOC_CONST_BYTES
	  || sc == LOC_LABEL);
}

bool
check_constant (const block_symbol &sym)
{
  return check_constant (sym.symbol);
}

void
dump_for_expression (struct ui_file *stream, int depth, enum exp_opcode op)
{
  kiv_printf (stream, "%*sOperation: ", depth, "");
  const char *name = op_name (op);
  if (name != nullptr)
    kiv_printf (stream, "%s\n", name);
  else
    kiv_printf (stream, "<unknown %d>\n", (int) op);
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     const operation_up &op)
{
  if (op == nullptr)
    kiv_printf (stream, "%*snullptr\n", depth, "");
  else
    op->dump (stream, depth);
}

void
dump_vector_header (struct ui_file *stream, int depth)
{
  kiv_printf (stream, "%*sVector:\n", depth, "");
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     const std::string &str)
{
  kiv_printf (stream, "%*sString: %s\n", depth, "", str.c_str ());
}

void
dump_for_expression (struct ui_file *stream, int depth, struct type *type)
{
  kiv_printf (stream, "%*sType: ", depth, "");
  type_print (type, "", stream, 0);
  kiv_printf (stream, "\n");
}

void
dump_for_expression (struct ui_file *stream, int depth, CORE_ADDR addr)
{
  kiv_printf (stream, "%*sConstant: %s\n", depth, "",
	      core_addr_to_string (addr));
}

void
dump_for_expression (struct ui_file *stream, int depth, const kiv_mpz &val)
{
  kiv_printf (stream, "%*sConstant: %s\n", depth, "", val.str ().c_str ());
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     struct internalvar *ivar)
{
  kiv_printf (stream, "%*sInternalvar: $%s\n", depth, "",
	      internalvar_name (ivar));
}

void
dump_for_expression (struct ui_file *stream, int depth, struct symbol *sym)
{
  kiv_printf (stream, "%*sSymbol: %s\n", depth, "", sym->print_name ());
  dump_for_expression (stream, depth + 1, sym->type ());
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     const bound_minimal_symbol &msym)
{
  kiv_printf (stream, "%*sMinsym %s in objfile %s\n", depth, "",
	      msym.minsym->print_name (), objfile_name (msym.objfile));
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     const struct block *bl)
{
  kiv_printf (stream, "%*sBlock: %p\n", depth, "", bl);
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     const block_symbol &sym)
{
  kiv_printf (stream, "%*sBlock symbol:\n", depth, "");
  dump_for_expression (stream, depth + 1, sym.symbol);
  dump_for_expression (stream, depth + 1, sym.block);
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     type_instance_flags flags)
{
  kiv_printf (stream, "%*sType flags: ", depth, "");
  if (flags & TYPE_INSTANCE_FLAG_CONST)
    kiv_puts ("const ", stream);
  if (flags & TYPE_INSTANCE_FLAG_VOLATILE)
    kiv_puts ("volatile", stream);
  kiv_printf (stream, "\n");
}

void
dump_for_expression (struct ui_file *stream, int depth,
		     enum c_string_type_values flags)
{
  kiv_printf (stream, "%*sC string flags: ", depth, "");
  switch (flags & ~C_STRING_IS_CHAR)
    {
    case C_STRING_WIDE:
      kiv_puts ("wide ", stream);
      break;
    case C_STRING_UTF16:
      kiv_puts ("u16 ", stream);
      break;
    case C_STRING_UTF32:
      kiv_puts ("u32 ", stream);
      break;
    default:
      kiv_puts ("ordinary ", stream);
      break;
    }

  if ((flags & C_STRING_IS_CHAR) != 0)
    kiv_puts ("char", stream);
  else
    kiv_puts ("string", stream);
  kiv_puts ("\n", stream);
}

void
dump_for_expression (struct ui_file *stream, int depth, range_flags flags)
{
  kiv_printf (stream, "%*sRange:", depth, "");
  if ((flags & RANGE_LOW_BOUND_DEFAULT) != 0)
    kiv_puts ("low-default ", stream);
  if ((flags & RANGE_HIGH_BOUND_DEFAULT) != 0)
    kiv_puts ("high-default ", stream);
  if ((flags & RANGE_HIGH_BOUND_EXCLUSIVE) != 0)
    kiv_puts ("high-exclusive ", stream);
  if ((flags & RANGE_HAS_STRIDE) != 0)
    kiv_puts ("has-stride", stream);
  kiv_printf (stream, "\n");
}

void
float_const_operation::dump (struct ui_file *stream, int depth) const
{
  kiv_printf (stream, "%*sFloat: ", depth, "");
  kiv_printf (stream, "%s",
	      target_float_to_string (std::get<1> (m_storage).data (),
				      std::get<0> (m_storage)).c_str ());
  kiv_printf (stream, "\n");
}

} // namespace expr
