/* The symbol-table builder: turns what a symbol reader meets while
   walking one compilation unit (source files, symbols, scopes, line rows,
   macros, using directives) into a finished compunit symtab with its
   symtabs, sorted line tables and block vector.  */

#ifndef DEBUGGER_SYMTAB_BUILDSYM_H
#define DEBUGGER_SYMTAB_BUILDSYM_H

#include <string>
#include <vector>

#include "debugger/objfiles/dictionary.h"
#include "debugger/symtab/addrmap.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/kiv-obstack.h"

struct objfile;
struct symbol;
struct compunit_symtab;
struct macro_table;
struct dynamic_prop;
enum language;

/* One source file of the unit being built.  */

struct subfile
{
  subfile () = default;

  subfile (const subfile &) = delete;
  subfile &operator= (const subfile &) = delete;

  struct subfile *next = nullptr;

  /* The file name as given.  */
  std::string name;

  /* The name that decides whether two mentions are the same file.  */
  std::string name_for_id;

  std::vector<linetable_entry> line_vector_entries;

  enum language language = language_unknown;

  struct symtab *symtab = nullptr;
};

/* A block made but not yet placed in the block vector.  */

struct pending_block
{
  struct pending_block *next;
  struct block *block;
};

/* One open scope.  */

struct context_stack
{
  /* The enclosing scope's local symbols, saved at entry.  */
  struct pending *locals;

  /* The enclosing scope's using directives, saved at entry.  */
  struct using_direct *local_using_directives;

  /* The head of the pending-block list at entry.  */
  struct pending_block *old_blocks;

  /* The function symbol when the scope is a function; set by the reader
     after pushing.  */
  struct symbol *name;

  /* The static link of a function, or null.  */
  struct dynamic_prop *static_link;

  CORE_ADDR start_addr;

  /* A slot for the reader.  */
  CORE_ADDR end_addr;

  /* The reader's nesting number.  */
  int depth;
};

/* The builder of one compilation unit.  */

struct buildsym_compunit
{
  /* Start a unit NAME of OBJFILE, compiled in COMP_DIR (may be null),
     whose main file is identified by NAME_FOR_ID.  */
  buildsym_compunit (struct objfile *objfile_, const char *name,
		     const char *comp_dir_, const char *name_for_id,
		     enum language language_, CORE_ADDR last_addr);

  /* Add to the existing compunit CUST (for type units); no subfile is
     started.  */
  buildsym_compunit (struct objfile *objfile_, const char *name,
		     const char *comp_dir_, enum language language_,
		     CORE_ADDR last_addr, struct compunit_symtab *cust)
    : m_objfile (objfile_),
      m_last_source_file (name == nullptr ? nullptr : xstrdup (name)),
      m_comp_dir (comp_dir_ == nullptr ? "" : comp_dir_),
      m_compunit_symtab (cust),
      m_language (language_),
      m_last_source_start_addr (last_addr)
  {
  }

  ~buildsym_compunit ();

  buildsym_compunit (const buildsym_compunit &) = delete;
  buildsym_compunit &operator= (const buildsym_compunit &) = delete;

  void set_last_source_file (const char *name)
  {
    char *new_name = name == nullptr ? nullptr : xstrdup (name);
    m_last_source_file.reset (new_name);
  }

  const char *get_last_source_file ()
  { return m_last_source_file.get (); }

  struct macro_table *get_macro_table ();

  struct macro_table *release_macros ()
  {
    struct macro_table *result = m_pending_macros;
    m_pending_macros = nullptr;
    return result;
  }

  /* Record a range [START, END_INCLUSIVE] of BLOCK, for blocks with
     several ranges.  */
  void record_block_range (struct block *block,
			   CORE_ADDR start, CORE_ADDR end_inclusive);

  /* Start or re-enter the subfile NAME.  */
  void start_subfile (const char *name, const char *name_for_id);

  void start_subfile (const char *name)
  { start_subfile (name, name); }

  /* When the subfile's name is really the compilation directory (ends
     with "/"), take NAME as the file.  */
  void patch_subfile_names (struct subfile *subfile, const char *name);

  void push_subfile ();

  const char *pop_subfile ();

  void record_line (struct subfile *subfile, int line, unrelocated_addr pc,
		    linetable_entry_flags flags);

  struct compunit_symtab *get_compunit_symtab ()
  { return m_compunit_symtab; }

  void set_last_source_start_addr (CORE_ADDR addr)
  { m_last_source_start_addr = addr; }

  CORE_ADDR get_last_source_start_addr ()
  { return m_last_source_start_addr; }

  struct using_direct **get_local_using_directives ()
  { return &m_local_using_directives; }

  void set_local_using_directives (struct using_direct *new_local)
  { m_local_using_directives = new_local; }

  struct using_direct **get_global_using_directives ()
  { return &m_global_using_directives; }

  bool outermost_context_p () const
  { return m_context_stack.empty (); }

  struct context_stack *get_current_context_stack ()
  {
    if (m_context_stack.empty ())
      return nullptr;
    return &m_context_stack.back ();
  }

  int get_context_stack_depth () const
  { return m_context_stack.size (); }

  struct subfile *get_current_subfile ()
  { return m_current_subfile; }

  struct pending **get_local_symbols ()
  { return &m_local_symbols; }

  struct pending **get_file_symbols ()
  { return &m_file_symbols; }

  struct pending **get_global_symbols ()
  { return &m_global_symbols; }

  void record_debugformat (const char *format)
  { m_debugformat = format; }

  void record_producer (const char *producer)
  { m_producer = producer; }

  struct context_stack *push_context (int desc, CORE_ADDR valu);

  struct context_stack pop_context ();

  struct block *end_compunit_symtab_get_static_block (CORE_ADDR end_addr,
						      int expandable,
						      int required);

  struct compunit_symtab *end_compunit_symtab_from_static_block
    (struct block *static_block, int expandable);

  struct compunit_symtab *end_compunit_symtab (CORE_ADDR end_addr);

  struct compunit_symtab *end_expandable_symtab (CORE_ADDR end_addr);

  void augment_type_symtab ();

  /* Make a local block of the local symbols.  */
  struct block *finish_block (struct symbol *symbol,
			      struct pending_block *old_blocks,
			      const struct dynamic_prop *static_link,
			      CORE_ADDR start, CORE_ADDR end);

  struct objfile *objfile () const
  { return m_objfile; }

private:
  void record_pending_block (struct block *block,
			     struct pending_block *opblock);

  struct block *finish_block_internal (struct symbol *symbol,
				       struct pending **listhead,
				       struct pending_block *old_blocks,
				       const struct dynamic_prop *static_link,
				       CORE_ADDR start, CORE_ADDR end,
				       int is_global, int expandable);

  struct blockvector *make_blockvector ();

  void watch_main_source_file_lossage ();

  struct compunit_symtab *end_compunit_symtab_with_blockvector
    (struct block *static_block, int expandable);

  struct objfile *m_objfile;

  /* All subfiles, newest first.  */
  struct subfile *m_subfiles = nullptr;

  struct subfile *m_main_subfile = nullptr;

  kiv::unique_xmalloc_ptr<char> m_last_source_file;

  /* Empty when unknown.  */
  std::string m_comp_dir;

  const char *m_producer = nullptr;
  const char *m_debugformat = nullptr;

  struct compunit_symtab *m_compunit_symtab = nullptr;

  enum language m_language;

  struct macro_table *m_pending_macros = nullptr;

  /* Some line row was recorded.  */
  bool m_have_line_numbers = false;

  /* The start of the static and global blocks.  */
  CORE_ADDR m_last_source_start_addr;

  std::vector<const char *> m_subfile_stack;

  struct using_direct *m_local_using_directives = nullptr;
  struct using_direct *m_global_using_directives = nullptr;

  std::vector<struct context_stack> m_context_stack;

  struct subfile *m_current_subfile = nullptr;

  /* Ranges of blocks with several; needed only when some range differs
     from its block's bounds.  */
  addrmap_mutable m_pending_addrmap;
  bool m_pending_addrmap_interesting = false;

  auto_obstack m_pending_block_obstack;
  struct pending_block *m_pending_blocks = nullptr;

  struct pending *m_file_symbols = nullptr;
  struct pending *m_global_symbols = nullptr;
  struct pending *m_local_symbols = nullptr;
};

/* Add SYMBOL to the pending list at *LISTHEAD.  */
extern void add_symbol_to_list (struct symbol *symbol,
				struct pending **listhead);

/* The newest symbol of LIST whose linkage name is the first LENGTH
   characters of NAME.  */
extern struct symbol *find_symbol_in_list (struct pending *list,
					   const char *name, int length);

/* The legacy interface: one builder at a time, kept in a process-wide
   variable, for the older readers.  */

extern struct compunit_symtab *start_compunit_symtab
  (struct objfile *objfile, const char *name, const char *comp_dir,
   CORE_ADDR start_addr, enum language language);

extern struct compunit_symtab *end_compunit_symtab (CORE_ADDR end_addr);

extern struct buildsym_compunit *get_buildsym_compunit ();

extern void set_last_source_file (const char *name);

extern const char *get_last_source_file ();

extern struct subfile *get_current_subfile ();

extern struct pending **get_local_symbols ();

extern struct pending **get_file_symbols ();

extern struct pending **get_global_symbols ();

extern CORE_ADDR get_last_source_start_addr ();

extern void set_last_source_start_addr (CORE_ADDR addr);

extern bool outermost_context_p ();

extern int get_context_stack_depth ();

extern void start_subfile (const char *name);

extern void patch_subfile_names (struct subfile *subfile, const char *name);

extern void push_subfile ();

extern const char *pop_subfile ();

extern struct context_stack *push_context (int desc, CORE_ADDR valu);

extern struct context_stack pop_context ();

extern struct block *finish_block (struct symbol *symbol,
				   struct pending_block *old_blocks,
				   const struct dynamic_prop *static_link,
				   CORE_ADDR start, CORE_ADDR end);

extern void record_line (struct subfile *subfile, int line,
			 unrelocated_addr pc);

extern void record_debugformat (const char *format);

extern void record_producer (const char *producer);

/* Frees the legacy builder, if any, at the end of a scope.  */

class scoped_free_pendings
{
public:
  scoped_free_pendings () = default;
  ~scoped_free_pendings ();

  scoped_free_pendings (const scoped_free_pendings &) = delete;
  scoped_free_pendings &operator= (const scoped_free_pendings &) = delete;
};

#endif /* DEBUGGER_SYMTAB_BUILDSYM_H */
