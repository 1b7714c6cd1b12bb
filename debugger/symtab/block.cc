/* Blocks: their queries, the innermost block at a pc, symbol lookup in
   one block and iteration over a block's symbols.  */

#include "debugger/symtab/block.h"

#include <cstring>

#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/addrmap.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"

/* Block queries.  */

struct objfile *
block::objfile () const
{
  if (function () != nullptr)
    return function ()->objfile ();

  const struct global_block *gb
    = static_cast<const struct global_block *> (this->global_block ());
  return gb->compunit_symtab->objfile ();
}

struct kivarch *
block::arch () const
{
  if (function () != nullptr)
    return function ()->arch ();

  return this->objfile ()->arch ();
}

bool
block::inlined_p () const
{
  return function () != nullptr && function ()->is_inlined ();
}

bool
block::contains (const struct block *a, bool allow_nested) const
{
  if (a == nullptr)
    return false;

  do
    {
      if (a == this)
	return true;
      /* A function within this one (not inlined) is another scope.  */
      if (!allow_nested && a->function () != nullptr && !a->inlined_p ())
	return false;
      a = a->superblock ();
    }
  while (a != nullptr);

  return false;
}

struct symbol *
block::linkage_function () const
{
  const block *bl = this;

  while ((bl->function () == nullptr || bl->inlined_p ())
	 && bl->superblock () != nullptr)
    bl = bl->superblock ();

  return bl->function ();
}

struct symbol *
block::containing_function () const
{
  const block *bl = this;

  while (bl->function () == nullptr && bl->superblock () != nullptr)
    bl = bl->superblock ();

  return bl->function ();
}

const char *
block::scope () const
{
  for (const block *bl = this; bl != nullptr; bl = bl->superblock ())
    {
      if (bl->m_namespace_info != nullptr
	  && bl->m_namespace_info->scope != nullptr)
	return bl->m_namespace_info->scope;
    }

  return "";
}

void
block::initialize_namespace (struct obstack *obstack)
{
  if (m_namespace_info == nullptr)
    m_namespace_info = new (obstack) block_namespace_info ();
}

void
block::set_scope (const char *scope, struct obstack *obstack)
{
  if (scope == nullptr || scope[0] == '\0')
    return;

  initialize_namespace (obstack);
  m_namespace_info->scope = scope;
}

struct using_direct *
block::get_using () const
{
  if (m_namespace_info == nullptr)
    return nullptr;
  else
    return m_namespace_info->using_decl;
}

void
block::set_using (struct using_direct *using_decl, struct obstack *obstack)
{
  if (using_decl == nullptr)
    return;

  initialize_namespace (obstack);
  m_namespace_info->using_decl = using_decl;
}

const struct block *
block::static_block () const
{
  if (superblock () == nullptr)
    return nullptr;

  const block *block = this;
  while (block->superblock ()->superblock () != nullptr)
    block = block->superblock ();

  return block;
}

const struct block *
block::global_block () const
{
  const block *block = this;

  while (block->superblock () != nullptr)
    block = block->superblock ();

  return block;
}

const struct block *
block::function_block () const
{
  const block *block = this;

  while (block != nullptr && block->function () == nullptr)
    block = block->superblock ();

  return block;
}

void
block::set_compunit_symtab (struct compunit_symtab *cu)
{
  kiv_assert (superblock () == NULL);
  struct global_block *gb = static_cast<struct global_block *> (this);
  kiv_assert (gb->compunit_symtab == NULL);
  gb->compunit_symtab = cu;
}

struct dynamic_prop *
block::static_link () const
{
  struct objfile *objfile = this->objfile ();

  /* Only objfile-owned blocks of functions have static links.  */
  if (objfile == nullptr || function () == nullptr)
    return nullptr;

  return (struct dynamic_prop *) objfile_lookup_static_link (objfile, this);
}

/* Block vectors.  */

const struct block *
blockvector::lookup (CORE_ADDR addr) const
{
  const struct blockvector *bl = this;

  /* With a map, the map knows.  */
  if (bl->map () != nullptr)
    return (const struct block *) bl->map ()->find (addr);

  /* Otherwise binary search for the last block that starts at or below
     ADDR; blocks are sorted by start, enclosing blocks first.  */
  kiv_assert (bl->blocks ().size () >= 2);

  int bot = STATIC_BLOCK;
  int top = bl->blocks ().size ();

  while (top - bot > 1)
    {
      int half = (top - bot + 1) >> 1;
      const struct block *b = bl->block (bot + half);
      if (b->start () <= addr)
	bot += half;
      else
	top = bot + half;
    }

  /* Now search backward for a block that ends after ADDR.  */
  while (bot >= STATIC_BLOCK)
    {
      const struct block *b = bl->block (bot);
      if (!(b->start () <= addr))
	return nullptr;
      if (b->end () > addr)
	return b;
      bot--;
    }

  return nullptr;
}

bool
blockvector::contains (CORE_ADDR addr) const
{
  return lookup (addr) != nullptr;
}

bool
blockvector_contains_pc (const struct blockvector *bv, CORE_ADDR pc)
{
  return bv->contains (pc);
}

struct blockranges *
make_blockranges (struct objfile *objfile,
		  const std::vector<blockrange> &rangevec)
{
  struct blockranges *blr;
  size_t n = rangevec.size ();

  blr = (struct blockranges *)
    obstack_new_object (&objfile->objfile_obstack,
			sizeof (struct blockranges)
			+ (n - 1) * sizeof (struct blockrange));

  blr->nranges = n;
  for (size_t i = 0; i < n; i++)
    blr->range[i] = rangevec[i];
  return blr;
}

/* Iteration.  */

/* Follow the canonical includers of CUST to the top.  */

static struct compunit_symtab *
find_iterator_compunit_symtab (struct block_iterator *iterator)
{
  if (iterator->idx == -1)
    return iterator->d.compunit_symtab;
  return iterator->d.compunit_symtab->includes[iterator->idx];
}

/* The first symbol of the current unit's block, or of the next included
   unit's, or null.  */

static struct symbol *
block_iterator_step (struct block_iterator *iterator, int first)
{
  struct symbol *sym;

  kiv_assert (iterator->which != FIRST_LOCAL_BLOCK);

  while (1)
    {
      if (first)
	{
	  struct compunit_symtab *cust
	    = find_iterator_compunit_symtab (iterator);
	  const struct block *block;

	  /* The end of the list of included units.  */
	  if (cust == nullptr)
	    return nullptr;

	  block = cust->blockvector ()->block (iterator->which);
	  if (iterator->name == nullptr)
	    sym = mdict_iterator_first (block->multidict (),
					&iterator->mdict_iter);
	  else
	    sym = mdict_iter_match_first (block->multidict (), *iterator->name,
					  &iterator->mdict_iter);
	}
      else
	{
	  if (iterator->name == nullptr)
	    sym = mdict_iterator_next (&iterator->mdict_iter);
	  else
	    sym = mdict_iter_match_next (*iterator->name,
					 &iterator->mdict_iter);
	}

      if (sym != nullptr)
	return sym;

      ++iterator->idx;
      first = 1;
    }
}

struct symbol *
block_iterator_first (const struct block *block,
		      struct block_iterator *iterator,
		      const lookup_name_info *name)
{
  iterator->idx = -1;
  iterator->name = name;

  /* A local block: its own dictionary alone.  */
  if (block->superblock () != nullptr
      && block->superblock ()->superblock () != nullptr)
    {
      iterator->d.block = block;
      iterator->which = FIRST_LOCAL_BLOCK;
      if (name == nullptr)
	return mdict_iterator_first (block->multidict (),
				     &iterator->mdict_iter);
      return mdict_iter_match_first (block->multidict (), *name,
				     &iterator->mdict_iter);
    }

  enum block_enum which;
  struct compunit_symtab *cu;
  if (block->superblock () == nullptr)
    {
      which = GLOBAL_BLOCK;
      cu = static_cast<const struct global_block *> (block)->compunit_symtab;
    }
  else
    {
      which = STATIC_BLOCK;
      cu = static_cast<const struct global_block *>
	(block->superblock ())->compunit_symtab;
    }
  kiv_assert (cu != NULL);

  /* The canonical includer sees every included unit.  */
  while (cu->user != nullptr)
    cu = cu->user;

  /* Without includes, the block alone.  */
  if (cu->includes == nullptr)
    {
      iterator->d.block = block;
      iterator->which = FIRST_LOCAL_BLOCK;
      if (name == nullptr)
	return mdict_iterator_first (block->multidict (),
				     &iterator->mdict_iter);
      return mdict_iter_match_first (block->multidict (), *name,
				     &iterator->mdict_iter);
    }

  iterator->d.compunit_symtab = cu;
  iterator->which = which;
  return block_iterator_step (iterator, 1);
}

struct symbol *
block_iterator_next (struct block_iterator *iterator)
{
  if (iterator->which == FIRST_LOCAL_BLOCK)
    {
      if (iterator->name == nullptr)
	return mdict_iterator_next (&iterator->mdict_iter);
      return mdict_iter_match_next (*iterator->name, &iterator->mdict_iter);
    }

  return block_iterator_step (iterator, 0);
}

/* Lookup in one block.  */

bool
best_symbol (struct symbol *a, domain_search_flags domain)
{
  if (a->aclass () == LOC_UNRESOLVED)
    return false;

  if ((domain & SEARCH_VAR_DOMAIN) != 0)
    return a->domain () == VAR_DOMAIN;

  return a->matches (domain);
}

struct symbol *
better_symbol (struct symbol *a, struct symbol *b,
	       domain_search_flags domain)
{
  if (a == nullptr)
    return b;
  if (b == nullptr)
    return a;

  if (a->matches (domain) && !b->matches (domain))
    return a;

  if (b->matches (domain) && !a->matches (domain))
    return b;

  if (a->aclass () != LOC_UNRESOLVED && b->aclass () == LOC_UNRESOLVED)
    return a;

  if (b->aclass () != LOC_UNRESOLVED && a->aclass () == LOC_UNRESOLVED)
    return b;

  return a;
}

struct symbol *
block_lookup_symbol (const struct block *block, const lookup_name_info &name,
		     domain_search_flags domain)
{
  if (!block->function ())
    {
      struct symbol *other = nullptr;

      for (struct symbol *sym : block_iterator_range (block, &name))
	{
	  /* An exact match of the domain wins at once.  */
	  if (best_symbol (sym, domain))
	    return sym;

	  /* Otherwise keep the best of the rest.  */
	  if (sym->matches (domain))
	    other = better_symbol (other, sym, domain);
	}

      return other;
    }
  else
    {
      /* In a function, locals shadow parameters of the same name: return
	 the first match that is not a parameter, else the last
	 parameter.  */
      struct symbol *sym_found = nullptr;

      for (struct symbol *sym : block_iterator_range (block, &name))
	{
	  if (sym->matches (domain))
	    {
	      sym_found = sym;
	      if (!sym->is_argument ())
		break;
	    }
	}

      return sym_found;
    }
}

struct symbol *
block_lookup_symbol_primary (const struct block *block, const char *name,
			     domain_search_flags domain)
{
  struct symbol *sym, *other;
  struct mdict_iterator mdict_iter;

  lookup_name_info lookup_name (name, symbol_name_match_type::FULL);

  /* Only global and static blocks.  */
  kiv_assert (block->superblock () == NULL
	      || block->superblock ()->superblock () == NULL);

  other = nullptr;
  for (sym = mdict_iter_match_first (block->multidict (), lookup_name,
				     &mdict_iter);
       sym != nullptr;
       sym = mdict_iter_match_next (lookup_name, &mdict_iter))
    {
      if (best_symbol (sym, domain))
	return sym;

      if (sym->matches (domain))
	other = better_symbol (other, sym, domain);
    }

  return other;
}

struct symbol *
block_find_symbol (const struct block *block, const lookup_name_info &name,
		   domain_search_flags domain, struct symbol **stub)
{
  /* Only global and static blocks.  */
  kiv_assert (block->superblock () == NULL
	      || block->superblock ()->superblock () == NULL);

  for (struct symbol *sym : block_iterator_range (block, &name))
    {
      if (!sym->matches (domain))
	continue;

      /* An opaque structure or union is only a stub; keep looking for
	 its definition.  */
      if (TYPE_IS_OPAQUE (sym->type ()))
	{
	  if (stub != nullptr)
	    *stub = sym;
	  continue;
	}

      return sym;
    }

  return nullptr;
}

/* Using directives.  */

void
add_using_directive (struct using_direct **using_directives,
		     const char *dest, const char *src, const char *alias,
		     const char *declaration,
		     const std::vector<const char *> &excludes,
		     unsigned int decl_line, struct obstack *obstack)
{
  struct using_direct *current;
  struct using_direct *newobj;
  int alloc_len;

  /* An identical directive already on the list is not added again.  */
  for (current = *using_directives; current != nullptr;
       current = current->next)
    {
      int ix;

      if (strcmp (current->import_src, src) != 0)
	continue;
      if (strcmp (current->import_dest, dest) != 0)
	continue;
      if ((alias == nullptr && current->alias != nullptr)
	  || (alias != nullptr && current->alias == nullptr)
	  || (alias != nullptr && current->alias != nullptr
	      && strcmp (alias, current->alias) != 0))
	continue;
      if ((declaration == nullptr && current->declaration != nullptr)
	  || (declaration != nullptr && current->declaration == nullptr)
	  || (declaration != nullptr && current->declaration != nullptr
	      && strcmp (declaration, current->declaration) != 0))
	continue;

      /* The same excluded names, in the same order.  */
      for (ix = 0; ix < (int) excludes.size (); ++ix)
	if (current->excludes[ix] == nullptr
	    || strcmp (excludes[ix], current->excludes[ix]) != 0)
	  break;
      if (ix < (int) excludes.size () || current->excludes[ix] != nullptr)
	continue;

      if (decl_line != current->decl_line)
	continue;

      /* Found the same directive.  */
      return;
    }

  alloc_len = (sizeof (*newobj)
	       + (excludes.size () * sizeof (*newobj->excludes)));
  newobj = (struct using_direct *) obstack_new_object (obstack, alloc_len);
  std::memset (newobj, 0, sizeof (*newobj));

  newobj->import_src = src;
  newobj->import_dest = dest;
  newobj->alias = alias;
  newobj->declaration = declaration;

  if (!excludes.empty ())
    std::memcpy (newobj->excludes, excludes.data (),
		 excludes.size () * sizeof (*newobj->excludes));
  newobj->excludes[excludes.size ()] = nullptr;

  newobj->decl_line = decl_line;

  newobj->next = *using_directives;
  *using_directives = newobj;
}
