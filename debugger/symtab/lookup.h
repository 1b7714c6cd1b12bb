/* Symbol lookup: the symbol a name denotes, seen from a block.  */

#ifndef DEBUGGER_SYMTAB_LOOKUP_H
#define DEBUGGER_SYMTAB_LOOKUP_H

#include <vector>

#include "debugger/kivarch/kivarch.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/common-debug.h"

struct block;
struct type;
struct fn_fieldlist;
struct field;
struct objfile;

/* The "symbol-lookup" debug level.  */
extern unsigned int symbol_lookup_debug;

/* Print a "symbol-lookup" debug line at level 1 or 2.  */
#define symbol_lookup_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (symbol_lookup_debug >= 1, "symbol-lookup", \
			      fmt, ##__VA_ARGS__)

#define symbol_lookup_debug_printf_v(fmt, ...) \
  debug_prefixed_printf_cond (symbol_lookup_debug >= 2, "symbol-lookup", \
			      fmt, ##__VA_ARGS__)

/* When a name is a member of "this": the aggregate that holds it and
   the data member or the methods of that name.  */

struct field_of_this_result
{
  struct type *type = nullptr;
  struct field *field = nullptr;
  struct fn_fieldlist *fn_field = nullptr;
};

/* The symbol NAME denotes from BLOCK (may be null) in DOMAIN, in the
   language LANG; IS_A_FIELD_OF_THIS, when given, tells a member of
   "this".  */
extern struct block_symbol lookup_symbol_in_language
  (const char *name, const struct block *block, domain_search_flags domain,
   enum language lang, struct field_of_this_result *is_a_field_of_this);

/* The same in the current language.  */
extern struct block_symbol lookup_symbol
  (const char *name, const struct block *block, domain_search_flags domain,
   struct field_of_this_result *is_a_field_of_this);

/* The same for a search name matched exactly.  */
extern struct block_symbol lookup_symbol_search_name
  (const char *search_name, const struct block *block,
   domain_search_flags domain);

/* The "this" symbol of LANG in BLOCK, with its block.  */
extern struct block_symbol lookup_language_this
  (const struct language_defn *lang, const struct block *block);

/* NAME in BLOCK alone.  */
extern struct symbol *lookup_symbol_in_block
  (const char *name, symbol_name_match_type match_type,
   const struct block *block, const domain_search_flags domain);

/* NAME in the static block of BLOCK.  */
extern struct block_symbol lookup_symbol_in_static_block
  (const char *name, const struct block *block,
   const domain_search_flags domain);

/* NAME as a global, seen from BLOCK.  */
extern struct block_symbol lookup_global_symbol
  (const char *name, const struct block *block,
   const domain_search_flags domain);

/* NAME in the static block of any objfile.  */
extern struct block_symbol lookup_static_symbol
  (const char *name, const domain_search_flags domain);

/* NAME in the block BLOCK_INDEX of MAIN_OBJFILE or its separate debug
   objfiles.  */
extern struct block_symbol lookup_global_symbol_from_objfile
  (struct objfile *main_objfile, enum block_enum block_index,
   const char *name, const domain_search_flags domain);

/* Call CB for every objfile in the order ARCH searches them from
   CURRENT_OBJFILE; the default order when there is no architecture
   yet.  */
extern void iterate_over_objfiles_in_search_order
  (struct kivarch *arch, iterate_over_objfiles_in_search_order_cb_ftype cb,
   struct objfile *current_objfile);

/* NAME in the block BLOCK_INDEX of the expanded units of OBJFILE.  */
extern struct block_symbol lookup_symbol_in_objfile_symtabs
  (struct objfile *objfile, enum block_enum block_index, const char *name,
   const domain_search_flags domain);

/* NAME in the block BLOCK_INDEX of the units of OBJFILE.  */
extern struct block_symbol lookup_symbol_in_objfile
  (struct objfile *objfile, enum block_enum block_index, const char *name,
   const domain_search_flags domain);

/* NAME in the block BLOCK_INDEX of every objfile, OBJFILE's order of
   search first.  */
extern struct block_symbol lookup_global_or_static_symbol
  (const char *name, enum block_enum block_index, struct objfile *objfile,
   const domain_search_flags domain);

/* The complete type named NAME, through the current language.  */
extern struct type *lookup_transparent_type
  (const char *name, domain_search_flags flags = SEARCH_STRUCT_DOMAIN);

/* The default search for a complete type.  */
extern struct type *basic_lookup_transparent_type
  (const char *name, domain_search_flags flags = SEARCH_STRUCT_DOMAIN);

/* Call CALLBACK for each symbol of BLOCK matching NAME in DOMAIN, until
   it answers false; false then, true otherwise.  */
extern bool iterate_over_symbols
  (const struct block *block, const lookup_name_info &name,
   const domain_search_flags domain,
   kiv::function_view<bool (struct block_symbol *)> callback);

/* The same; after a complete walk CALLBACK is called once more with a
   null symbol, and its answer is the result.  */
extern bool iterate_over_symbols_terminated
  (const struct block *block, const lookup_name_info &name,
   const domain_search_flags domain,
   kiv::function_view<bool (struct block_symbol *)> callback);

/* The flags of a domain constant of the scripting layer.  */
extern domain_search_flags from_scripting_domain (int val);

/* The values of "set multiple-symbols", compared by identity.  */
extern const char multiple_symbols_ask[];
extern const char multiple_symbols_all[];
extern const char multiple_symbols_cancel[];

extern const char *multiple_symbols_select_mode ();

#endif /* DEBUGGER_SYMTAB_LOOKUP_H */
