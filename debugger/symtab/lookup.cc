/* Symbol lookup: from the block outwards, then members of "this", then
   the language's non-local rule and the static blocks of every
   objfile.  */

#include "debugger/symtab/lookup.h"

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/source.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"

unsigned int symbol_lookup_debug = 0;

const char multiple_symbols_ask[] = "ask";
const char multiple_symbols_all[] = "all";
const char multiple_symbols_cancel[] = "cancel";

static const char *const multiple_symbols_modes[] =
{
  multiple_symbols_ask,
  multiple_symbols_all,
  multiple_symbols_cancel,
  nullptr
};

static const char *multiple_symbols_mode = multiple_symbols_all;

const char *
multiple_symbols_select_mode ()
{
  return multiple_symbols_mode;
}

/* A debug scope of the lookups: "enter" and "exit" lines around the
   nested lines, which it indents.  Nothing when debugging was off at its
   start.  */

class scoped_lookup_debug
{
public:
  explicit scoped_lookup_debug (const char *func)
    : m_func (func), m_active (symbol_lookup_debug >= 1)
  {
    if (m_active)
      {
	debug_prefixed_printf ("symbol-lookup", m_func, "enter");
	++debug_print_depth;
      }
  }

  ~scoped_lookup_debug ()
  {
    if (m_active)
      {
	--debug_print_depth;
	debug_prefixed_printf ("symbol-lookup", m_func, "exit");
      }
  }

  scoped_lookup_debug (const scoped_lookup_debug &) = delete;
  scoped_lookup_debug &operator= (const scoped_lookup_debug &) = delete;

private:
  const char *m_func;
  bool m_active;
};

/* The debug name of the objfile of BLOCK, or "NULL".  */

static const char *
block_objfile_debug_name (const struct block *block)
{
  if (block == nullptr)
    return "NULL";
  struct objfile *objfile = block->objfile ();
  return objfile != nullptr ? objfile_debug_name (objfile) : "NULL";
}

static struct block_symbol lookup_symbol_aux
  (const char *name, symbol_name_match_type match_type,
   const struct block *block, const domain_search_flags domain,
   enum language language, struct field_of_this_result *is_a_field_of_this);

struct block_symbol
lookup_symbol_in_language (const char *name, const struct block *block,
			   const domain_search_flags domain,
			   enum language lang,
			   struct field_of_this_result *is_a_field_of_this)
{
  scoped_lookup_debug scope ("lookup_symbol_in_language");

  demangle_result_storage storage;
  const char *modified_name = demangle_for_lookup (name, lang, storage);

  return lookup_symbol_aux (modified_name,
			    symbol_name_match_type::FULL,
			    block, domain, lang,
			    is_a_field_of_this);
}

struct block_symbol
lookup_symbol (const char *name, const struct block *block,
	       domain_search_flags domain,
	       struct field_of_this_result *is_a_field_of_this)
{
  return lookup_symbol_in_language (name, block, domain,
				    current_language->la_language,
				    is_a_field_of_this);
}

struct block_symbol
lookup_symbol_search_name (const char *search_name,
			   const struct block *block,
			   domain_search_flags domain)
{
  return lookup_symbol_aux (search_name, symbol_name_match_type::SEARCH_NAME,
			    block, domain, language_asm, nullptr);
}

struct block_symbol
lookup_language_this (const struct language_defn *lang,
		      const struct block *block)
{
  if (lang->name_of_this () == nullptr || block == nullptr)
    return {};

  symbol_lookup_debug_printf_v ("lookup_language_this (%s, %s (objfile %s))",
				lang->name (), host_address_to_string (block),
				block_objfile_debug_name (block));

  lookup_name_info this_name (lang->name_of_this (),
			      symbol_name_match_type::SEARCH_NAME);

  while (block != nullptr)
    {
      struct symbol *sym
	= block_lookup_symbol (block, this_name,
			       SEARCH_VAR_DOMAIN | SEARCH_TYPE_DOMAIN
			       | SEARCH_FUNCTION_DOMAIN);
      if (sym != nullptr)
	{
	  symbol_lookup_debug_printf_v
	    ("lookup_language_this (...) = %s (%s, block %s)",
	     sym->print_name (), host_address_to_string (sym),
	     host_address_to_string (block));
	  return (struct block_symbol) {sym, block};
	}
      if (block->function () != nullptr)
	break;
      block = block->superblock ();
    }

  symbol_lookup_debug_printf_v ("lookup_language_this (...) = NULL");
  return {};
}

/* Whether NAME is a data member or method of TYPE or of its bases; the
   finding is stored in *IS_A_FIELD_OF_THIS.  */

static bool
find_member_of_this (struct type *type, const char *name,
		     struct field_of_this_result *is_a_field_of_this)
{
  int i;

  type = check_typedef (type);

  /* Data members, last to first, before the base-class entries.  */
  for (i = type->num_fields () - 1; i >= TYPE_N_BASECLASSES (type); i--)
    {
      const char *t_field_name = type->field (i).name ();

      if (t_field_name != nullptr && strcmp_iw (t_field_name, name) == 0)
	{
	  is_a_field_of_this->type = type;
	  is_a_field_of_this->field = &type->field (i);
	  return true;
	}
    }

  /* Then the methods.  */
  for (i = TYPE_NFN_FIELDS (type) - 1; i >= 0; --i)
    {
      const char *t_field_name = TYPE_FN_FIELDLIST_NAME (type, i);

      if (t_field_name != nullptr && strcmp_iw (t_field_name, name) == 0)
	{
	  is_a_field_of_this->type = type;
	  is_a_field_of_this->fn_field = &TYPE_FN_FIELDLIST (type, i);
	  return true;
	}
    }

  /* Then the bases.  */
  for (i = TYPE_N_BASECLASSES (type) - 1; i >= 0; i--)
    if (find_member_of_this (type->field (i).type (), name,
			     is_a_field_of_this))
      return true;

  return false;
}

struct symbol *
lookup_symbol_in_block (const char *name, symbol_name_match_type match_type,
			const struct block *block,
			const domain_search_flags domain)
{
  if (symbol_lookup_debug >= 2)
    {
      symbol_lookup_debug_printf_v
	("lookup_symbol_in_block (%s, %s (objfile %s), %s)",
	 name, host_address_to_string (block),
	 block_objfile_debug_name (block), domain_name (domain).c_str ());
    }

  lookup_name_info lookup_name (name, match_type);
  struct symbol *sym = block_lookup_symbol (block, lookup_name, domain);
  if (sym != nullptr)
    {
      symbol_lookup_debug_printf_v ("lookup_symbol_in_block (...) = %s",
				    host_address_to_string (sym));
      return sym;
    }

  symbol_lookup_debug_printf_v ("lookup_symbol_in_block (...) = NULL");
  return nullptr;
}

/* NAME in BLOCK and its enclosing blocks below the static block.  */

static struct block_symbol
lookup_local_symbol (const char *name, symbol_name_match_type match_type,
		     const struct block *block,
		     const domain_search_flags domain,
		     enum language language)
{
  if (block == nullptr)
    return {};

  const struct block *static_block = block->static_block ();

  /* A global block has no local scopes.  */
  if (static_block == nullptr)
    return {};

  while (block != static_block)
    {
      struct symbol *sym = lookup_symbol_in_block (name, match_type,
						   block, domain);
      if (sym != nullptr)
	return (struct block_symbol) {sym, block};

      /* C++ and Fortran also look through the block's using-directives
	 and template scope, once the C++ namespace support is there to
	 do it.  */

      /* Code of an inlined function does not see the locals of the
	 function it was inlined into.  */
      if (block->function () != nullptr && block->inlined_p ())
	break;
      block = block->superblock ();
    }

  return {};
}

static struct block_symbol
lookup_symbol_aux (const char *name, symbol_name_match_type match_type,
		   const struct block *block,
		   const domain_search_flags domain, enum language language,
		   struct field_of_this_result *is_a_field_of_this)
{
  scoped_lookup_debug scope ("lookup_symbol_aux");
  struct block_symbol result;
  const struct language_defn *langdef;

  if (symbol_lookup_debug)
    {
      symbol_lookup_debug_printf
	("demangled symbol name = \"%s\", block @ %s (objfile %s)",
	 name, host_address_to_string (block),
	 block_objfile_debug_name (block));
      symbol_lookup_debug_printf
	("domain name = \"%s\", language = \"%s\")",
	 domain_name (domain).c_str (), language_str (language));
    }

  if (is_a_field_of_this != nullptr)
    *is_a_field_of_this = {};

  /* The block and the blocks enclosing it, up to the function.  */
  result = lookup_local_symbol (name, match_type, block, domain, language);
  if (result.symbol != nullptr)
    {
      symbol_lookup_debug_printf
	("found symbol @ %s (using lookup_local_symbol)",
	 host_address_to_string (result.symbol));
      return result;
    }

  /* A member of "this" shadows globals; the caller reads it from
     IS_A_FIELD_OF_THIS.  */
  langdef = language_def (language);

  if (is_a_field_of_this != nullptr
      && (domain & SEARCH_STRUCT_DOMAIN) == 0)
    {
      result = lookup_language_this (langdef, block);

      if (result.symbol != nullptr)
	{
	  struct type *t = result.symbol->type ();

	  t = check_typedef (t);
	  if (t->is_pointer_or_reference ())
	    t = t->target_type ();

	  if (t->code () != TYPE_CODE_STRUCT
	      && t->code () != TYPE_CODE_UNION)
	    error ("Internal error: `%s' is not an aggregate",
		   langdef->name_of_this ());

	  if (find_member_of_this (t, name, is_a_field_of_this))
	    {
	      symbol_lookup_debug_printf ("no symbol found");
	      return {};
	    }
	}
    }

  /* The language's own rule for names outside the function.  */
  result = langdef->lookup_symbol_nonlocal (name, block, domain);
  if (result.symbol != nullptr)
    {
      symbol_lookup_debug_printf
	("found symbol @ %s (using language lookup_symbol_nonlocal)",
	 host_address_to_string (result.symbol));
      return result;
    }

  /* Last, the file-local names of every objfile.  */
  result = lookup_static_symbol (name, domain);
  symbol_lookup_debug_printf
    ("found symbol @ %s (using lookup_static_symbol)",
     result.symbol != nullptr ? host_address_to_string (result.symbol)
			      : "NULL");
  return result;
}

struct block_symbol
language_defn::lookup_symbol_nonlocal (const char *name,
				       const struct block *block,
				       const domain_search_flags domain) const
{
  struct block_symbol result;

  result = lookup_symbol_in_static_block (name, block, domain);
  if (result.symbol != nullptr)
    return result;

  /* A primitive type of the language.  */
  if ((domain & SEARCH_TYPE_DOMAIN) != 0)
    {
      struct kivarch *arch;

      if (block == nullptr)
	arch = current_inferior_arch ();
      else
	arch = block->arch ();
      result.symbol = language_lookup_primitive_type_as_symbol (this,
								arch, name);
      result.block = nullptr;
      if (result.symbol != nullptr)
	return result;
    }

  return lookup_global_symbol (name, block, domain);
}

struct block_symbol
lookup_symbol_in_static_block (const char *name,
			       const struct block *block,
			       const domain_search_flags domain)
{
  if (block == nullptr)
    return {};

  const struct block *static_block = block->static_block ();
  struct symbol *sym;

  if (static_block == nullptr)
    return {};

  if (symbol_lookup_debug)
    {
      symbol_lookup_debug_printf
	("lookup_symbol_in_static_block (%s, %s (objfile %s), %s)",
	 name, host_address_to_string (block),
	 block_objfile_debug_name (block), domain_name (domain).c_str ());
    }

  sym = lookup_symbol_in_block (name,
				symbol_name_match_type::FULL,
				static_block, domain);
  symbol_lookup_debug_printf ("lookup_symbol_in_static_block (...) = %s",
			      sym != nullptr
			      ? host_address_to_string (sym) : "NULL");
  return (struct block_symbol) {sym, static_block};
}

struct block_symbol
lookup_symbol_in_objfile_symtabs (struct objfile *objfile,
				  enum block_enum block_index,
				  const char *name,
				  const domain_search_flags domain)
{
  kiv_assert (block_index == GLOBAL_BLOCK || block_index == STATIC_BLOCK);

  symbol_lookup_debug_printf_v
    ("lookup_symbol_in_objfile_symtabs (%s, %s, %s, %s)",
     objfile_debug_name (objfile),
     block_index == GLOBAL_BLOCK ? "GLOBAL_BLOCK" : "STATIC_BLOCK",
     name, domain_name (domain).c_str ());

  struct block_symbol other;
  other.symbol = nullptr;
  other.block = nullptr;
  for (compunit_symtab *cust = objfile->compunit_symtabs; cust != nullptr;
       cust = cust->next)
    {
      const struct blockvector *bv;
      const struct block *block;
      struct block_symbol result;

      bv = cust->blockvector ();
      block = bv->block (block_index);
      result.symbol = block_lookup_symbol_primary (block, name, domain);
      result.block = block;
      if (result.symbol == nullptr)
	continue;
      if (best_symbol (result.symbol, domain))
	{
	  other = result;
	  break;
	}
      if (result.symbol->matches (domain))
	{
	  struct symbol *better
	    = better_symbol (other.symbol, result.symbol, domain);
	  if (better != other.symbol)
	    {
	      other.symbol = better;
	      other.block = block;
	    }
	}
    }

  if (other.symbol != nullptr)
    {
      symbol_lookup_debug_printf_v
	("lookup_symbol_in_objfile_symtabs (...) = %s (block %s)",
	 host_address_to_string (other.symbol),
	 host_address_to_string (other.block));
      return other;
    }

  symbol_lookup_debug_printf_v
    ("lookup_symbol_in_objfile_symtabs (...) = NULL");
  return {};
}

/* The lazy reader named a unit that does not hold NAME once
   expanded.  */

[[noreturn]] static void
report_quick_symtab_mismatch (enum block_enum block_index, const char *name,
			      const struct compunit_symtab *cust)
{
  error ("Internal: %s symbol `%s' found in %s psymtab but not in symtab.\n"
	 "%s may be an inlined function, or may be a template function\n"
	 "\t (if a template, try specifying an instantiation: %s<type>).",
	 block_index == GLOBAL_BLOCK ? "global" : "static",
	 name,
	 symtab_to_filename_for_display (cust->primary_filetab ()),
	 name, name);
}

/* NAME through the lazy reader of OBJFILE, which expands its unit.  */

static struct block_symbol
lookup_symbol_via_quick_fns (struct objfile *objfile,
			     enum block_enum block_index, const char *name,
			     const domain_search_flags domain)
{
  struct compunit_symtab *cust;
  const struct blockvector *bv;
  const struct block *block;
  struct block_symbol result;

  symbol_lookup_debug_printf_v
    ("lookup_symbol_via_quick_fns (%s, %s, %s, %s)",
     objfile_debug_name (objfile),
     block_index == GLOBAL_BLOCK ? "GLOBAL_BLOCK" : "STATIC_BLOCK",
     name, domain_name (domain).c_str ());

  lookup_name_info lookup_name (name, symbol_name_match_type::FULL);
  cust = objfile->lookup_symbol (block_index, lookup_name, domain);
  if (cust == nullptr)
    {
      symbol_lookup_debug_printf_v
	("lookup_symbol_via_quick_fns (...) = NULL");
      return {};
    }

  bv = cust->blockvector ();
  block = bv->block (block_index);
  result.symbol = block_lookup_symbol (block, lookup_name, domain);
  if (result.symbol == nullptr)
    report_quick_symtab_mismatch (block_index, name, cust);

  symbol_lookup_debug_printf_v
    ("lookup_symbol_via_quick_fns (...) = %s (block %s)",
     host_address_to_string (result.symbol),
     host_address_to_string (block));

  result.block = block;
  return result;
}

struct block_symbol
lookup_symbol_in_objfile (struct objfile *objfile,
			  enum block_enum block_index, const char *name,
			  const domain_search_flags domain)
{
  struct block_symbol result;

  kiv_assert (block_index == GLOBAL_BLOCK || block_index == STATIC_BLOCK);

  symbol_lookup_debug_printf
    ("lookup_symbol_in_objfile (%s, %s, %s, %s)",
     objfile_debug_name (objfile),
     block_index == GLOBAL_BLOCK ? "GLOBAL_BLOCK" : "STATIC_BLOCK",
     name, domain_name (domain).c_str ());

  result = lookup_symbol_in_objfile_symtabs (objfile, block_index,
					     name, domain);
  if (result.symbol != nullptr)
    {
      symbol_lookup_debug_printf
	("lookup_symbol_in_objfile (...) = %s (in symtabs)",
	 host_address_to_string (result.symbol));
      return result;
    }

  result = lookup_symbol_via_quick_fns (objfile, block_index,
					name, domain);
  symbol_lookup_debug_printf ("lookup_symbol_in_objfile (...) = %s%s",
			      result.symbol != nullptr
			      ? host_address_to_string (result.symbol)
			      : "NULL",
			      result.symbol != nullptr ? " (via quick fns)"
			      : "");
  return result;
}

struct block_symbol
lookup_global_symbol_from_objfile (struct objfile *main_objfile,
				   enum block_enum block_index,
				   const char *name,
				   const domain_search_flags domain)
{
  kiv_assert (block_index == GLOBAL_BLOCK || block_index == STATIC_BLOCK);

  for (objfile *objfile : main_objfile->separate_debug_objfiles ())
    {
      struct block_symbol result
	= lookup_symbol_in_objfile (objfile, block_index, name, domain);

      if (result.symbol != nullptr)
	return result;
    }

  return {};
}

void
iterate_over_objfiles_in_search_order
  (struct kivarch *arch, iterate_over_objfiles_in_search_order_cb_ftype cb,
   struct objfile *current_objfile)
{
  if (arch == nullptr)
    default_iterate_over_objfiles_in_search_order (arch, cb, current_objfile);
  else
    kivarch_iterate_over_objfiles_in_search_order (arch, cb,
						   current_objfile);
}

struct block_symbol
lookup_global_or_static_symbol (const char *name,
				enum block_enum block_index,
				struct objfile *objfile,
				const domain_search_flags domain)
{
  kiv_assert (block_index == GLOBAL_BLOCK || block_index == STATIC_BLOCK);

  struct block_symbol result {};

  /* Every objfile, in the order of search the architecture gives from
     OBJFILE.  */
  iterate_over_objfiles_in_search_order
    (objfile != nullptr ? objfile->arch () : current_inferior_arch (),
     [&result, block_index, name, domain] (struct objfile *objfile_iter)
       {
	 result = lookup_symbol_in_objfile (objfile_iter, block_index,
					    name, domain);
	 return result.symbol != nullptr;
       },
     objfile);

  return result;
}

struct block_symbol
lookup_static_symbol (const char *name, const domain_search_flags domain)
{
  return lookup_global_or_static_symbol (name, STATIC_BLOCK, nullptr, domain);
}

struct block_symbol
lookup_global_symbol (const char *name,
		      const struct block *block,
		      const domain_search_flags domain)
{
  /* The block's own global block first: a definition there wins.  */
  struct block_symbol bs = {};
  if (block != nullptr)
    {
      const struct block *global_block = block->global_block ();
      symbol *sym = lookup_symbol_in_block (name,
					    symbol_name_match_type::FULL,
					    global_block, domain);
      if (sym != nullptr && best_symbol (sym, domain))
	return { sym, global_block };
      bs = { sym, global_block };
    }

  struct objfile *objfile = nullptr;
  if (block != nullptr)
    {
      objfile = block->objfile ();
      if (objfile->separate_debug_objfile_backlink != nullptr)
	objfile = objfile->separate_debug_objfile_backlink;
    }

  block_symbol other
    = lookup_global_or_static_symbol (name, GLOBAL_BLOCK, objfile, domain);
  if (better_symbol (other.symbol, bs.symbol, domain) == other.symbol)
    return other;
  return bs;
}

/* Complete types.  */

static struct type *
basic_lookup_transparent_type_quick (struct objfile *objfile,
				     enum block_enum block_index,
				     domain_search_flags flags,
				     const lookup_name_info &name)
{
  struct compunit_symtab *cust;
  const struct blockvector *bv;
  const struct block *block;
  struct symbol *sym;

  cust = objfile->lookup_symbol (block_index, name, flags);
  if (cust == nullptr)
    return nullptr;

  bv = cust->blockvector ();
  block = bv->block (block_index);

  sym = block_find_symbol (block, name, flags, nullptr);
  if (sym == nullptr)
    report_quick_symtab_mismatch (block_index,
				  std::string (name.name ()).c_str (), cust);
  return sym->type ();
}

static struct type *
basic_lookup_transparent_type_1 (struct objfile *objfile,
				 enum block_enum block_index,
				 domain_search_flags flags,
				 const lookup_name_info &name)
{
  for (compunit_symtab *cust = objfile->compunit_symtabs; cust != nullptr;
       cust = cust->next)
    {
      const struct blockvector *bv = cust->blockvector ();
      const struct block *block = bv->block (block_index);
      struct symbol *sym = block_find_symbol (block, name, flags, nullptr);
      if (sym != nullptr)
	return sym->type ();
    }

  return nullptr;
}

struct type *
basic_lookup_transparent_type (const char *name, domain_search_flags flags)
{
  struct type *t;

  lookup_name_info lookup_name (name, symbol_name_match_type::FULL);

  /* Global blocks first, expanded units before the index; then the
     static blocks the same way.  */
  for (enum block_enum block_index : { GLOBAL_BLOCK, STATIC_BLOCK })
    {
      for (objfile *objfile : current_program_space->objfiles ())
	{
	  t = basic_lookup_transparent_type_1 (objfile, block_index, flags,
					       lookup_name);
	  if (t != nullptr)
	    return t;
	}

      for (objfile *objfile : current_program_space->objfiles ())
	{
	  t = basic_lookup_transparent_type_quick (objfile, block_index,
						   flags, lookup_name);
	  if (t != nullptr)
	    return t;
	}
    }

  return nullptr;
}

struct type *
language_defn::lookup_transparent_type (const char *name,
					domain_search_flags flags) const
{
  return basic_lookup_transparent_type (name, flags);
}

struct type *
lookup_transparent_type (const char *name, domain_search_flags flags)
{
  return current_language->lookup_transparent_type (name, flags);
}

/* Iteration.  */

bool
iterate_over_symbols (const struct block *block,
		      const lookup_name_info &name,
		      const domain_search_flags domain,
		      kiv::function_view<bool (struct block_symbol *)> callback)
{
  for (struct symbol *sym : block_iterator_range (block, &name))
    {
      if (sym->matches (domain))
	{
	  struct block_symbol block_sym = {sym, block};

	  if (!callback (&block_sym))
	    return false;
	}
    }
  return true;
}

bool
iterate_over_symbols_terminated
  (const struct block *block, const lookup_name_info &name,
   const domain_search_flags domain,
   kiv::function_view<bool (struct block_symbol *)> callback)
{
  if (!iterate_over_symbols (block, name, domain, callback))
    return false;
  struct block_symbol block_sym = {nullptr, block};
  return callback (&block_sym);
}

bool
language_defn::iterate_over_symbols
  (const struct block *block, const lookup_name_info &name,
   domain_search_flags domain,
   std::function<bool (struct block_symbol *)> callback) const
{
  return ::iterate_over_symbols (block, name, domain, callback);
}

domain_search_flags
from_scripting_domain (int val)
{
  if ((val & 0x8000) != 0)
    {
      /* A flag set: bit 15 and the eight domain bits only.  */
      if ((val & ~0x80ff) != 0)
	error ("unrecognized domain constant");
      return domain_search_flags (domain_search_flag (val & 0xff));
    }
  else if (val >= 0 && val < NR_DOMAINS)
    {
      /* The variable domain of scripts also finds types and
	 functions.  */
      if (val == VAR_DOMAIN)
	return (SEARCH_VAR_DOMAIN | SEARCH_TYPE_DOMAIN
		| SEARCH_FUNCTION_DOMAIN);
      return to_search_flags ((domain_enum) val);
    }
  else
    error ("unrecognized domain constant");
}

static void
show_symbol_lookup_debug (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Debugging of symbol lookup is %s.\n", value);
}

static void
show_symtab_create_debug (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Symtab creation debugging is %s.\n", value);
}

void _initialize_lookup ();
void
_initialize_lookup ()
{
  add_setshow_enum_cmd ("multiple-symbols", no_class,
			multiple_symbols_modes, &multiple_symbols_mode,
			"Set how the debugger handles ambiguities in "
			"expressions.",
			"Show how the debugger handles ambiguities in "
			"expressions.",
			"Valid values are \"ask\", \"all\", \"cancel\", and "
			"the default is \"all\".",
			nullptr, nullptr,
			&setlist, &showlist);

  add_setshow_boolean_cmd ("basenames-may-differ", class_obscure,
			   &basenames_may_differ,
			   "Set whether a source file may have multiple base "
			   "names.",
			   "Show whether a source file may have multiple base "
			   "names.",
			   "(A \"base name\" is the name of a file with the "
			   "directory part removed.\n"
			   "Example: The base name of \"/home/user/hello.c\" "
			   "is \"hello.c\".)\n"
			   "If set, KIV will canonicalize file names (e.g., "
			   "expand symlinks)\n"
			   "before comparing them.  Canonicalization is an "
			   "expensive operation,\n"
			   "but it allows the same file be known by more than "
			   "one base name.\n"
			   "If not set (the default), all source files are "
			   "assumed to have just\n"
			   "one base name, and kiv will do file name "
			   "comparisons more efficiently.",
			   nullptr, nullptr,
			   &setlist, &showlist);

  add_setshow_zuinteger_cmd ("symtab-create", no_class, &symtab_create_debug,
			     "Set debugging of symbol table creation.",
			     "Show debugging of symbol table creation.",
			     "When enabled (non-zero), debugging messages are "
			     "printed when building\n"
			     "symbol tables.  A value of 1 (one) normally "
			     "provides enough information.\n"
			     "A value greater than 1 provides more verbose "
			     "information.",
			     nullptr,
			     show_symtab_create_debug,
			     &setdebuglist, &showdebuglist);

  add_setshow_zuinteger_cmd ("symbol-lookup", no_class, &symbol_lookup_debug,
			     "Set debugging of symbol lookup.",
			     "Show debugging of symbol lookup.",
			     "When enabled (non-zero), symbol lookups are "
			     "logged.",
			     nullptr, show_symbol_lookup_debug,
			     &setdebuglist, &showdebuglist);
}
