/* Blocks: the lexical scopes of a compilation unit (the global block,
   the static block, function bodies and nested scopes), their address
   ranges and symbols, the search for the innermost block at a pc, and
   the queries that map a pc to its function.  */

#ifndef DEBUGGER_SYMTAB_BLOCK_H
#define DEBUGGER_SYMTAB_BLOCK_H

#include <vector>

#include "debugger/objfiles/dictionary.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/array-view.h"

struct addrmap_fixed;
struct multidictionary;
struct dynamic_prop;
struct using_direct;
struct minimal_symbol;
class frame_info_ptr;

/* One address range of a block with several: START up to END, END
   excluded.  */

struct blockrange
{
  blockrange (CORE_ADDR start, CORE_ADDR end)
    : m_start (start), m_end (end)
  {
  }

  CORE_ADDR start () const
  { return m_start; }

  void set_start (CORE_ADDR start)
  { m_start = start; }

  CORE_ADDR end () const
  { return m_end; }

  void set_end (CORE_ADDR end)
  { m_end = end; }

  CORE_ADDR m_start;
  CORE_ADDR m_end;
};

/* The ranges of a block, in the order the reader gave them; the first
   holds the entry pc.  */

struct blockranges
{
  int nranges;
  struct blockrange range[1];
};

/* A C++ using directive or using declaration.  */

struct using_direct
{
  /* Whether the directive applies at the current position, given the
     line BOUNDARY of the search.  */
  bool valid_line (unsigned int boundary) const;

  const char *import_src;
  const char *import_dest;

  const char *alias;
  const char *declaration;

  struct using_direct *next;

  /* The line of the directive in the source.  */
  unsigned int decl_line;

  /* The names excluded from the import, null terminated; stored after
     the record.  */
  const char *excludes[1];
};

/* Add a directive to the list at *USING_DIRECTIVES unless an identical
   one is already there.  */
extern void add_using_directive (struct using_direct **using_directives,
				 const char *dest, const char *src,
				 const char *alias, const char *declaration,
				 const std::vector<const char *> &excludes,
				 unsigned int decl_line,
				 struct obstack *obstack);

/* The namespace scope and using directives of a block.  */

struct block_namespace_info : public allocate_on_obstack<block_namespace_info>
{
  const char *scope = nullptr;
  struct using_direct *using_decl = nullptr;
};

/* One lexical scope.  */

struct block : public allocate_on_obstack<block>
{
  /* The lowest address of the block's code.  */
  CORE_ADDR start () const
  { return m_start; }

  void set_start (CORE_ADDR start)
  { m_start = start; }

  /* One past the highest address of the block's code.  */
  CORE_ADDR end () const
  { return m_end; }

  void set_end (CORE_ADDR end)
  { m_end = end; }

  /* The function whose body this block is, or null.  */
  symbol *function () const
  { return m_function; }

  void set_function (symbol *function)
  { m_function = function; }

  /* The enclosing block, or null for the global block.  */
  const block *superblock () const
  { return m_superblock; }

  void set_superblock (const block *superblock)
  { m_superblock = superblock; }

  multidictionary *multidict () const
  { return m_multidict; }

  void set_multidict (multidictionary *multidict)
  { m_multidict = multidict; }

  /* The namespace the block's code lies in, from this block or an
     enclosing one; "" when none.  */
  const char *scope () const;

  /* Set the namespace scope, unless SCOPE is null or empty.  */
  void set_scope (const char *scope, struct obstack *obstack);

  /* The using directives of this block, or null.  */
  struct using_direct *get_using () const;

  /* Set the using directives, unless USING_DECL is null.  */
  void set_using (struct using_direct *using_decl, struct obstack *obstack);

  /* Create empty namespace information if there is none.  */
  void initialize_namespace (struct obstack *obstack);

  /* The address ranges, when there are several.  */
  kiv::array_view<blockrange> ranges ()
  {
    if (m_ranges == nullptr)
      return {};
    else
      return kiv::array_view<blockrange> (m_ranges->range,
					  m_ranges->nranges);
  }

  kiv::array_view<const blockrange> ranges () const
  {
    if (m_ranges == nullptr)
      return {};
    else
      return kiv::array_view<const blockrange> (m_ranges->range,
						m_ranges->nranges);
  }

  void set_ranges (blockranges *ranges)
  { m_ranges = ranges; }

  /* Whether the block is one range.  */
  bool is_contiguous () const
  { return this->ranges ().size () <= 1; }

  /* The address where execution of the block starts.  */
  CORE_ADDR entry_pc () const
  {
    if (this->is_contiguous ())
      return this->start ();
    else
      return this->ranges ()[0].start ();
  }

  /* The objfile of the block.  */
  struct objfile *objfile () const;

  /* The architecture of the block.  */
  struct kivarch *arch () const;

  /* Whether this is the global block.  */
  bool is_global_block () const
  { return m_superblock == nullptr; }

  /* Whether this is the static block.  */
  bool is_static_block () const
  {
    return (m_superblock != nullptr
	    && m_superblock->m_superblock == nullptr);
  }

  /* The global block above this one.  */
  const struct block *global_block () const;

  /* The static block above this one; null for the global block.  */
  const struct block *static_block () const;

  /* This block or the nearest enclosing one that has a function.  */
  const struct block *function_block () const;

  /* The function of function_block, inlined functions included.  */
  struct symbol *containing_function () const;

  /* The function of the nearest enclosing block whose function is not
     inlined.  */
  struct symbol *linkage_function () const;

  /* Whether the block is the body of an inlined function.  */
  bool inlined_p () const;

  /* Whether A is this block or lies inside it; unless ALLOW_NESTED, A
     must not lie in another function within this one.  */
  bool contains (const struct block *a, bool allow_nested = false) const;

  /* For the global block: set its compunit, once.  */
  void set_compunit_symtab (struct compunit_symtab *cu);

  /* The static link of a function's block, or null.  */
  struct dynamic_prop *static_link () const;

  /* Iterate over the symbols of the block: the range of a whole
     multidictionary.  */

  CORE_ADDR m_start = 0;
  CORE_ADDR m_end = 0;

  symbol *m_function = nullptr;

  const block *m_superblock = nullptr;

  multidictionary *m_multidict = nullptr;

  block_namespace_info *m_namespace_info = nullptr;

  blockranges *m_ranges = nullptr;
};

/* The block at index 0 of a block vector, which knows its unit.  */

struct global_block : public block
{
  struct compunit_symtab *compunit_symtab = nullptr;
};

/* The blocks of a compilation unit.  */

struct blockvector
{
  /* The blocks: global, static, then the local blocks sorted by
     start, each after the blocks that enclose it.  */
  kiv::array_view<struct block *> blocks ()
  { return kiv::array_view<struct block *> (m_blocks, m_num_blocks); }

  kiv::array_view<const struct block *const> blocks () const
  {
    return kiv::array_view<const struct block *const> (m_blocks,
							m_num_blocks);
  }

  struct block *block (size_t i)
  { return this->blocks ()[i]; }

  const struct block *block (size_t i) const
  { return this->blocks ()[i]; }

  void set_block (int i, struct block *block)
  { m_blocks[i] = block; }

  void set_num_blocks (int num_blocks)
  { m_num_blocks = num_blocks; }

  int num_blocks () const
  { return m_num_blocks; }

  struct global_block *global_block ()
  { return static_cast<struct global_block *> (this->block (GLOBAL_BLOCK)); }

  const struct global_block *global_block () const
  {
    return static_cast<const struct global_block *>
      (this->block (GLOBAL_BLOCK));
  }

  struct block *static_block ()
  { return this->block (STATIC_BLOCK); }

  const struct block *static_block () const
  { return this->block (STATIC_BLOCK); }

  /* The map from addresses to innermost blocks, when some block has
     several ranges.  */
  addrmap_fixed *map ()
  { return m_map; }

  const addrmap_fixed *map () const
  { return m_map; }

  void set_map (addrmap_fixed *map)
  { m_map = map; }

  /* The innermost block at PC, or null.  */
  const struct block *lookup (CORE_ADDR addr) const;

  /* Whether some block of the vector covers ADDR.  */
  bool contains (CORE_ADDR addr) const;

  addrmap_fixed *m_map;
  int m_num_blocks;

  /* In fact M_NUM_BLOCKS of them.  */
  struct block *m_blocks[1];
};

/* Iteration over the symbols of a block, through included units.  */

struct block_iterator
{
  /* The unit (for the global and static blocks) or the block.  */
  union
  {
    struct compunit_symtab *compunit_symtab;
    const struct block *block;
  } d;

  /* The name to match, or null for every symbol.  */
  const lookup_name_info *name;

  /* Index into the unit's includes; -1 for the unit itself.  */
  int idx;

  /* GLOBAL_BLOCK, STATIC_BLOCK, or FIRST_LOCAL_BLOCK for one single
     block.  */
  enum block_enum which;

  struct mdict_iterator mdict_iter;
};

/* The first symbol of BLOCK (matching NAME when it is not null).  */
extern struct symbol *block_iterator_first (const struct block *block,
					    struct block_iterator *iterator,
					    const lookup_name_info *name
					      = nullptr);

/* The next symbol, or null.  */
extern struct symbol *block_iterator_next (struct block_iterator *iterator);

/* A range over the symbols of a block, for range-based for.  */

class block_iterator_range
{
public:
  explicit block_iterator_range (const struct block *block,
				 const lookup_name_info *name = nullptr)
    : m_block (block), m_name (name)
  {
  }

  class iterator
  {
  public:
    iterator () : m_sym (nullptr) {}

    iterator (const struct block *block, const lookup_name_info *name)
    {
      m_sym = block_iterator_first (block, &m_iter, name);
    }

    struct symbol *operator* () const
    { return m_sym; }

    iterator &operator++ ()
    {
      m_sym = block_iterator_next (&m_iter);
      return *this;
    }

    bool operator!= (const iterator &other) const
    { return m_sym != other.m_sym; }

    bool operator== (const iterator &other) const
    { return m_sym == other.m_sym; }

  private:
    struct block_iterator m_iter {};
    struct symbol *m_sym;
  };

  iterator begin () const
  { return iterator (m_block, m_name); }

  iterator end () const
  { return iterator (); }

private:
  const struct block *m_block;
  const lookup_name_info *m_name;
};

/* The preferred symbol of BLOCK named NAME in DOMAIN.  */
extern struct symbol *block_lookup_symbol (const struct block *block,
					   const lookup_name_info &name,
					   domain_search_flags domain);

/* The same for a global or static block, matching full names in its own
   dictionary only.  */
extern struct symbol *block_lookup_symbol_primary
  (const struct block *block, const char *name, domain_search_flags domain);

/* The first complete definition named NAME in a global or static block
   (included units too); opaque ones met on the way are stored in
   *STUB.  */
extern struct symbol *block_find_symbol (const struct block *block,
					 const lookup_name_info &name,
					 domain_search_flags domain,
					 struct symbol **stub);

/* Whether SYM is as good a match for DOMAIN as can be.  */
extern bool best_symbol (struct symbol *a, domain_search_flags domain);

/* The better of two candidates.  */
extern struct symbol *better_symbol (struct symbol *a, struct symbol *b,
				     domain_search_flags domain);

/* Block vectors and pcs.  */

extern const struct blockvector *blockvector_for_pc (CORE_ADDR pc,
						     const struct block **pblock);

extern const struct blockvector *
  blockvector_for_pc_sect (CORE_ADDR pc, struct obj_section *section,
			   const struct block **pblock,
			   struct compunit_symtab *cust);

extern bool blockvector_contains_pc (const struct blockvector *bv,
				     CORE_ADDR pc);

extern const struct block *block_for_pc (CORE_ADDR pc);

extern const struct block *block_for_pc_sect (CORE_ADDR pc,
					      struct obj_section *section);

/* Copy RANGES onto OBJFILE's obstack.  */
extern struct blockranges *make_blockranges
  (struct objfile *objfile, const std::vector<blockrange> &rangevec);

/* The call site whose return address is PC.  */
extern struct call_site *call_site_for_pc (struct kivarch *arch, CORE_ADDR pc);

/* Functions at a pc.  */

extern const struct block *get_frame_block (const frame_info_ptr &frame,
					    CORE_ADDR *addr_in_block);

extern CORE_ADDR get_pc_function_start (CORE_ADDR pc);

extern struct symbol *get_frame_function (const frame_info_ptr &frame);

extern struct symbol *find_pc_function (CORE_ADDR pc);

extern struct symbol *find_pc_sect_function (CORE_ADDR pc,
					     struct obj_section *section);

extern struct symbol *find_pc_sect_containing_function
  (CORE_ADDR pc, struct obj_section *section);

extern void clear_pc_function_cache ();

extern bool find_pc_partial_function_sym (CORE_ADDR pc,
					  const general_symbol_info **sym,
					  CORE_ADDR *address,
					  CORE_ADDR *endaddr,
					  const struct block **block = nullptr);

extern bool find_pc_partial_function (CORE_ADDR pc, const char **name,
				      CORE_ADDR *address, CORE_ADDR *endaddr,
				      const struct block **block = nullptr);

extern bool find_function_entry_range_from_pc (CORE_ADDR pc,
					       const char **name,
					       CORE_ADDR *address,
					       CORE_ADDR *endaddr);

extern struct type *find_function_type (CORE_ADDR pc);

extern struct type *find_zeru_ifunc_target_type (CORE_ADDR resolver_funaddr);

extern frame_info_ptr block_innermost_frame (const struct block *block);

#endif /* DEBUGGER_SYMTAB_BLOCK_H */
