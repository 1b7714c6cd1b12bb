/* The symbol-table builder.  */

#include "debugger/symtab/buildsym.h"

#include <algorithm>
#include <cstring>

#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/filename-language.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "zerulib/filenames.h"

/* The builder of the legacy interface.  */
static struct buildsym_compunit *buildsym_compunit;

/* Log a "symtab-create" debug line.  */
#define symtab_create_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (symtab_create_debug >= 1, "symtab-create", \
			      fmt, ##__VA_ARGS__)

buildsym_compunit::buildsym_compunit (struct objfile *objfile_,
				      const char *name,
				      const char *comp_dir_,
				      const char *name_for_id,
				      enum language language_,
				      CORE_ADDR last_addr)
  : m_objfile (objfile_),
    m_last_source_file (name == nullptr ? nullptr : xstrdup (name)),
    m_comp_dir (comp_dir_ == nullptr ? "" : comp_dir_),
    m_language (language_),
    m_last_source_start_addr (last_addr)
{
  /* Allocate the compunit now: readers may make symtabs early (the
     DWARF reader does for the files of a line table).  */
  m_compunit_symtab = allocate_compunit_symtab (m_objfile, name);

  /* The main subfile gets no symtab yet, so that a differently spelled
     alias of it can still take its place.  */
  start_subfile (name, name_for_id);

  m_main_subfile = m_current_subfile;
}

/* Free the records of LIST, not the symbols they hold.  */

static void
free_pending_list (struct pending *list)
{
  while (list != nullptr)
    {
      struct pending *next = list->next;
      rpl_free ((void *) list);
      list = next;
    }
}

buildsym_compunit::~buildsym_compunit ()
{
  struct subfile *subfile, *nextsub;

  for (subfile = m_subfiles; subfile != nullptr; subfile = nextsub)
    {
      nextsub = subfile->next;
      delete subfile;
    }

  /* A reader that failed halfway leaves scopes open: their symbol lists
     go too.  */
  free_pending_list (m_file_symbols);
  free_pending_list (m_global_symbols);
  free_pending_list (m_local_symbols);
  for (context_stack &ctx : m_context_stack)
    free_pending_list (ctx.locals);
}

/* Symbol lists.  */

void
add_symbol_to_list (struct symbol *symbol, struct pending **listhead)
{
  struct pending *link;

  /* Names beginning with "#" are aliases made by some readers.  */
  if (symbol->linkage_name () != nullptr && symbol->linkage_name ()[0] == '#')
    return;

  /* A full or missing head record: start a new one.  */
  if (*listhead == nullptr || (*listhead)->nsyms == PENDINGSIZE)
    {
      link = (struct pending *) xmalloc (sizeof (struct pending));
      link->next = *listhead;
      *listhead = link;
      link->nsyms = 0;
    }

  (*listhead)->symbol[(*listhead)->nsyms++] = symbol;
}

struct symbol *
find_symbol_in_list (struct pending *list, const char *name, int length)
{
  int j;
  const char *pp;

  while (list != nullptr)
    {
      for (j = list->nsyms; --j >= 0;)
	{
	  pp = list->symbol[j]->linkage_name ();
	  if (*pp == *name && strncmp (pp, name, length) == 0
	      && pp[length] == '\0')
	    return list->symbol[j];
	}
      list = list->next;
    }
  return nullptr;
}

/* Blocks.  */

struct block *
buildsym_compunit::finish_block_internal
  (struct symbol *symbol,
   struct pending **listhead,
   struct pending_block *old_blocks,
   const struct dynamic_prop *static_link,
   CORE_ADDR start, CORE_ADDR end,
   int is_global, int expandable)
{
  struct kivarch *arch = m_objfile->arch ();
  struct block *block;
  struct pending_block *pblock;
  struct pending_block *opblock;

  if (is_global)
    block = new (&m_objfile->objfile_obstack) global_block;
  else
    block = new (&m_objfile->objfile_obstack) struct block;

  if (symbol != nullptr)
    block->set_multidict
      (mdict_create_linear (&m_objfile->objfile_obstack, *listhead));
  else
    {
      if (expandable)
	{
	  block->set_multidict (mdict_create_hashed_expandable (m_language));
	  mdict_add_pending (block->multidict (), *listhead);
	}
      else
	block->set_multidict
	  (mdict_create_hashed (&m_objfile->objfile_obstack, *listhead));
    }

  block->set_start (start);
  block->set_end (end);

  if (symbol != nullptr)
    {
      struct type *ftype = symbol->type ();
      symbol->set_value_block (block);
      if (m_objfile->sect_index_text == -1)
	internal_error ("sect_index_text not initialized");
      symbol->set_section_index (m_objfile->sect_index_text);
      block->set_function (symbol);

      if (ftype->num_fields () <= 0)
	{
	  /* No parameter list in the type: make one from the parameter
	     symbols, in declaration order.  */
	  int nparams = 0, iparams;

	  /* The block has no superblock yet, so its own dictionary is
	     walked directly.  */
	  struct mdict_iterator miter;
	  for (struct symbol *sym = mdict_iterator_first (block->multidict (),
							  &miter);
	       sym != nullptr; sym = mdict_iterator_next (&miter))
	    {
	      if (sym->is_argument ())
		nparams++;
	    }
	  if (nparams > 0)
	    {
	      ftype->alloc_fields (nparams);

	      iparams = 0;
	      for (struct symbol *sym
		     = mdict_iterator_first (block->multidict (), &miter);
		   sym != nullptr; sym = mdict_iterator_next (&miter))
		{
		  if (iparams == nparams)
		    break;

		  if (sym->is_argument ())
		    {
		      ftype->field (iparams).set_type (sym->type ());
		      ftype->field (iparams).set_is_artificial (false);
		      iparams++;
		    }
		}
	    }
	}
    }
  else
    block->set_function (nullptr);

  if (static_link != nullptr)
    objfile_register_static_link (m_objfile, block, static_link);

  /* The list's records are no longer needed.  */
  free_pending_list (*listhead);
  *listhead = nullptr;

  if (block->end () < block->start ())
    {
      if (symbol != nullptr)
	{
	  complaint ("block end address less than block "
		     "start address in %s (patched it)",
		     symbol->print_name ());
	}
      else
	{
	  complaint ("block end address %s less than block "
		     "start address %s (patched it)",
		     paddress (arch, block->end ()),
		     paddress (arch, block->start ()));
	}
      block->set_end (block->start ());
    }

  /* Put the blocks made since OLD_BLOCKS inside this one.  */

  opblock = nullptr;
  for (pblock = m_pending_blocks;
       pblock != nullptr && pblock != old_blocks;
       pblock = pblock->next)
    {
      if (pblock->block->superblock () == nullptr)
	{
	  /* An inner block that leaves its outer one is clamped, except
	     for function blocks (nested functions may lie anywhere).  */
	  if (pblock->block->function () == nullptr
	      && (pblock->block->start () < block->start ()
		  || pblock->block->end () > block->end ()))
	    {
	      if (symbol != nullptr)
		{
		  complaint ("inner block not inside outer block in %s",
			     symbol->print_name ());
		}
	      else
		{
		  complaint ("inner block (%s-%s) not "
			     "inside outer block (%s-%s)",
			     paddress (arch, pblock->block->start ()),
			     paddress (arch, pblock->block->end ()),
			     paddress (arch, block->start ()),
			     paddress (arch, block->end ()));
		}

	      if (pblock->block->start () < block->start ())
		pblock->block->set_start (block->start ());

	      if (pblock->block->end () > block->end ())
		pblock->block->set_end (block->end ());
	    }
	  pblock->block->set_superblock (block);
	}
      opblock = pblock;
    }

  if (is_global)
    block->set_using (m_global_using_directives,
		      &m_objfile->objfile_obstack);
  else
    block->set_using (m_local_using_directives,
		      &m_objfile->objfile_obstack);
  if (is_global)
    m_global_using_directives = nullptr;
  else
    m_local_using_directives = nullptr;

  record_pending_block (block, opblock);

  return block;
}

struct block *
buildsym_compunit::finish_block (struct symbol *symbol,
				 struct pending_block *old_blocks,
				 const struct dynamic_prop *static_link,
				 CORE_ADDR start, CORE_ADDR end)
{
  return finish_block_internal (symbol, &m_local_symbols,
				old_blocks, static_link, start, end, 0, 0);
}

/* Put BLOCK on the pending-block list after OPBLOCK (at the head when
   null), so that once the list is reversed the enclosing block comes
   before the blocks it encloses.  */

void
buildsym_compunit::record_pending_block (struct block *block,
					 struct pending_block *opblock)
{
  struct pending_block *pblock;

  pblock = obstack_zalloc<struct pending_block> (&m_pending_block_obstack);
  pblock->block = block;
  if (opblock)
    {
      pblock->next = opblock->next;
      opblock->next = pblock;
    }
  else
    {
      pblock->next = m_pending_blocks;
      m_pending_blocks = pblock;
    }
}

void
buildsym_compunit::record_block_range (struct block *block,
				       CORE_ADDR start,
				       CORE_ADDR end_inclusive)
{
  /* The map is needed only when some range differs from its block's
     bounds.  */
  if (start != block->start ()
      || end_inclusive + 1 != block->end ())
    m_pending_addrmap_interesting = true;

  m_pending_addrmap.set_empty (start, end_inclusive, block);
}

struct blockvector *
buildsym_compunit::make_blockvector ()
{
  struct pending_block *next;
  struct blockvector *blockvector;
  int i;

  for (next = m_pending_blocks, i = 0; next; next = next->next, i++)
    {
    }

  blockvector = (struct blockvector *)
    obstack_new_object (&m_objfile->objfile_obstack,
			(sizeof (struct blockvector)
			 + (i - 1) * sizeof (struct block *)));

  /* The list is newest first: fill the vector backwards, so that the
     global block (made last) comes first.  */
  blockvector->set_num_blocks (i);
  for (next = m_pending_blocks; next; next = next->next)
    blockvector->set_block (--i, next->block);

  m_pending_blocks = nullptr;

  /* Freeze the map only when it says more than the blocks' bounds.  */
  if (m_pending_addrmap_interesting)
    blockvector->set_map
      (new (&m_objfile->objfile_obstack) addrmap_fixed
	 (&m_objfile->objfile_obstack, &m_pending_addrmap));
  else
    blockvector->set_map (nullptr);

  /* A reader that produced blocks out of order is worth a complaint;
     the vector is still usable if the map covers it.  */
  if (blockvector->num_blocks () > 1)
    {
      for (i = 1; i < blockvector->num_blocks (); i++)
	{
	  if (blockvector->block (i - 1)->start ()
	      > blockvector->block (i)->start ())
	    {
	      CORE_ADDR start = blockvector->block (i)->start ();

	      complaint ("block at %s out of order",
			 hex_string ((LONGEST) start));
	    }
	}
    }

  return (blockvector);
}

/* Subfiles.  */

void
buildsym_compunit::start_subfile (const char *name, const char *name_for_id)
{
  symtab_create_debug_printf ("name = %s, name_for_id = %s", name,
			      name_for_id);

  for (struct subfile *subfile = m_subfiles; subfile;
       subfile = subfile->next)
    if (filename_cmp (subfile->name_for_id.c_str (), name_for_id) == 0)
      {
	symtab_create_debug_printf ("found existing symtab with "
				    "name_for_id %s",
				    subfile->name_for_id.c_str ());
	m_current_subfile = subfile;
	return;
      }

  std::unique_ptr<struct subfile> subfile (new struct subfile);
  subfile->name = name;
  subfile->name_for_id = name_for_id;

  m_current_subfile = subfile.get ();

  /* The language by the extension; an unknown extension inherits the
     newest subfile's language.  */
  enum language sublang
    = deduce_language_from_filename (subfile->name.c_str ());
  if (sublang == language_unknown && m_subfiles != nullptr)
    subfile->language = m_subfiles->language;
  else
    subfile->language = sublang;

  /* A C++ or Fortran file turns the C subfiles made so far (headers,
     guessed as C) into that language.  */
  if (!subfile->name.empty ())
    {
      enum language sublang
	= deduce_language_from_filename (subfile->name.c_str ());

      if (sublang == language_cplus || sublang == language_fortran)
	for (struct subfile *s = m_subfiles; s != nullptr; s = s->next)
	  if (s->language == language_c)
	    s->language = sublang;
    }

  /* And a C subfile after them takes their language.  */
  if (subfile->language == language_c
      && m_subfiles != nullptr
      && (m_subfiles->language == language_cplus
	  || m_subfiles->language == language_fortran))
    subfile->language = m_subfiles->language;

  subfile->next = m_subfiles;
  m_subfiles = subfile.release ();
}

void
buildsym_compunit::patch_subfile_names (struct subfile *subfile,
					const char *name)
{
  if (subfile != nullptr
      && m_comp_dir.empty ()
      && !subfile->name.empty ()
      && subfile->name.back () == '/')
    {
      m_comp_dir = std::move (subfile->name);
      subfile->name = name;
      subfile->name_for_id = name;
      set_last_source_file (name);

      /* The subfile's language came from a directory name; decide it
	 again from the file's.  */
      subfile->language
	= deduce_language_from_filename (subfile->name.c_str ());
      if (subfile->language == language_unknown
	  && subfile->next != nullptr)
	subfile->language = subfile->next->language;
    }
}

void
buildsym_compunit::push_subfile ()
{
  kiv_assert (m_current_subfile != NULL);
  kiv_assert (!m_current_subfile->name.empty ());
  m_subfile_stack.push_back (m_current_subfile->name.c_str ());
}

const char *
buildsym_compunit::pop_subfile ()
{
  kiv_assert (!m_subfile_stack.empty ());
  const char *name = m_subfile_stack.back ();
  m_subfile_stack.pop_back ();
  return name;
}

/* Lines.  */

void
buildsym_compunit::record_line (struct subfile *subfile, int line,
				unrelocated_addr pc,
				linetable_entry_flags flags)
{
  m_have_line_numbers = true;

  /* An end-of-sequence marker replaces the rows at its own address,
     which describe no code; an empty sequence leaves no marker.  */
  if (line == 0)
    {
      std::optional<int> last_line;

      while (!subfile->line_vector_entries.empty ())
	{
	  linetable_entry *last = &subfile->line_vector_entries.back ();
	  last_line = last->line;

	  if (last->unrelocated_pc () != pc)
	    break;

	  subfile->line_vector_entries.pop_back ();
	}

      /* Ignore an end-of-sequence marker marking an empty sequence.  */
      if (!last_line.has_value () || *last_line == 0)
	return;
    }

  linetable_entry &e = subfile->line_vector_entries.emplace_back ();
  e.line = line;
  e.is_stmt = (flags & LEF_IS_STMT) != 0;
  e.set_unrelocated_pc (pc);
  e.prologue_end = (flags & LEF_PROLOGUE_END) != 0;
  e.epilogue_begin = (flags & LEF_EPILOGUE_BEGIN) != 0;
}

/* When the main source file has no lines and no symtab while another
   subfile with the same base name has them, the compiler named the main
   file two ways: fold the other into the main one.  */

void
buildsym_compunit::watch_main_source_file_lossage ()
{
  struct subfile *mainsub = m_main_subfile;

  if (mainsub->line_vector_entries.empty ()
      && mainsub->symtab == nullptr)
    {
      const char *mainbase = lbasename (mainsub->name.c_str ());
      int nr_matches = 0;
      struct subfile *prevsub;
      struct subfile *mainsub_alias = nullptr;
      struct subfile *prev_mainsub_alias = nullptr;

      prevsub = nullptr;
      for (struct subfile *subfile = m_subfiles;
	   subfile != nullptr;
	   subfile = subfile->next)
	{
	  if (subfile == mainsub)
	    continue;
	  if (filename_cmp (lbasename (subfile->name.c_str ()), mainbase) == 0)
	    {
	      ++nr_matches;
	      mainsub_alias = subfile;
	      prev_mainsub_alias = prevsub;
	    }
	  prevsub = subfile;
	}

      if (nr_matches == 1)
	{
	  kiv_assert (mainsub_alias != NULL && mainsub_alias != mainsub);

	  symtab_create_debug_printf ("using subfile %s as the main subfile",
				      mainsub_alias->name.c_str ());

	  mainsub->line_vector_entries
	    = std::move (mainsub_alias->line_vector_entries);
	  mainsub->symtab = mainsub_alias->symtab;

	  if (prev_mainsub_alias == nullptr)
	    m_subfiles = mainsub_alias->next;
	  else
	    prev_mainsub_alias->next = mainsub_alias->next;

	  delete mainsub_alias;
	}
    }
}

/* Finishing.  */

struct block *
buildsym_compunit::end_compunit_symtab_get_static_block (CORE_ADDR end_addr,
							 int expandable,
							 int required)
{
  /* Close the outermost scope the reader left open.  */
  if (!m_context_stack.empty ())
    {
      struct context_stack cstk = pop_context ();

      /* Make a block for the local symbols within.  */
      finish_block (cstk.name, cstk.old_blocks, nullptr,
		    cstk.start_addr, end_addr);

      if (!m_context_stack.empty ())
	{
	  complaint ("Context stack not empty in end_compunit_symtab");
	  m_context_stack.clear ();
	}
    }

  /* Sort by start address, descending (the list is reversed into the
     vector), keeping the order of blocks that start together.  */
  if (m_pending_blocks != nullptr)
    {
      std::vector<block *> barray;

      for (pending_block *pb = m_pending_blocks; pb != nullptr; pb = pb->next)
	barray.push_back (pb->block);

      std::stable_sort (barray.begin (), barray.end (),
			[] (const block *a, const block *b)
			{
			  return a->start () > b->start ();
			});

      int i = 0;
      for (pending_block *pb = m_pending_blocks; pb != nullptr; pb = pb->next)
	pb->block = barray[i++];
    }

  if (!required
      && m_pending_blocks == nullptr
      && m_file_symbols == nullptr
      && m_global_symbols == nullptr
      && !m_have_line_numbers
      && m_pending_macros == nullptr
      && m_global_using_directives == nullptr)
    {
      return nullptr;
    }
  else
    {
      return finish_block_internal (nullptr, get_file_symbols (), nullptr,
				    nullptr, m_last_source_start_addr,
				    end_addr, 0, expandable);
    }
}

struct compunit_symtab *
buildsym_compunit::end_compunit_symtab_with_blockvector
  (struct block *static_block, int expandable)
{
  struct compunit_symtab *cu = m_compunit_symtab;
  struct blockvector *blockvector;

  kiv_assert (static_block != NULL);
  kiv_assert (m_subfiles != NULL);

  CORE_ADDR end_addr = static_block->end ();

  finish_block_internal (nullptr, get_global_symbols (), nullptr, nullptr,
			 m_last_source_start_addr, end_addr,
			 1, expandable);
  blockvector = make_blockvector ();

  /* Readers whose line tables live apart fill them now.  */
  if (m_objfile->sf != nullptr && m_objfile->sf->sym_read_linetable != nullptr)
    m_objfile->sf->sym_read_linetable (m_objfile);

  watch_main_source_file_lossage ();

  /* Make a symtab with a sorted line table for each subfile.  */
  for (struct subfile *subfile = m_subfiles;
       subfile != nullptr;
       subfile = subfile->next)
    {
      if (!subfile->line_vector_entries.empty ())
	{
	  /* End-of-sequence markers first at equal addresses; otherwise
	     rows keep their order.  */
	  std::stable_sort (subfile->line_vector_entries.begin (),
			    subfile->line_vector_entries.end ());
	}

      if (subfile->symtab == nullptr)
	subfile->symtab = allocate_symtab (cu, subfile->name.c_str (),
					   subfile->name_for_id.c_str ());

      struct symtab *symtab = subfile->symtab;

      if (!subfile->line_vector_entries.empty ())
	{
	  size_t n = subfile->line_vector_entries.size ();
	  size_t entry_array_size = n * sizeof (struct linetable_entry);
	  int linetablesize = sizeof (struct linetable) + entry_array_size;

	  struct linetable *new_table
	    = (struct linetable *) obstack_new_object
		(&m_objfile->objfile_obstack, linetablesize);

	  new_table->nitems = n;
	  std::memcpy (new_table->item,
		       subfile->line_vector_entries.data (),
		       entry_array_size);

	  symtab->set_linetable (new_table);
	}
      else
	symtab->set_linetable (nullptr);

      /* The subfile's language, not the one guessed from the name.  */
      symtab->set_language (subfile->language);
    }

  cu->set_primary_filetab (m_main_subfile->symtab);

  if (!m_comp_dir.empty ())
    cu->set_dirname (obstack_strdup (&m_objfile->objfile_obstack,
				     m_comp_dir.c_str ()));

  /* The reader's strings outlive the objfile.  A unit whose reader did
     not say keeps "unknown".  */
  if (m_debugformat != nullptr)
    cu->set_debugformat (m_debugformat);
  cu->set_producer (m_producer);

  cu->set_blockvector (blockvector);
  {
    struct block *b = blockvector->global_block ();

    b->set_compunit_symtab (cu);
  }

  cu->set_macro_table (release_macros ());

  /* Symbols without a symtab get the main one.  */
  {
    struct symtab *symtab = cu->primary_filetab ();

    for (block *block : blockvector->blocks ())
      {
	/* An inlined function's symbol is in no symbol list.  */
	if (block->function () != nullptr
	    && block->function ()->symtab () == nullptr)
	  block->function ()->set_symtab (symtab);

	/* Only the block's own symbols: included units' blocks are left
	   alone.  */
	struct mdict_iterator miter;
	for (struct symbol *sym = mdict_iterator_first (block->multidict (),
							&miter);
	     sym != nullptr;
	     sym = mdict_iterator_next (&miter))
	  if (sym->symtab () == nullptr)
	    sym->set_symtab (symtab);
      }
  }

  add_compunit_symtab_to_objfile (cu);

  return cu;
}

struct compunit_symtab *
buildsym_compunit::end_compunit_symtab_from_static_block
  (struct block *static_block, int expandable)
{
  struct compunit_symtab *cu;

  if (static_block == nullptr)
    {
      /* An empty unit: nothing is added to the objfile.  */
      cu = nullptr;
    }
  else
    cu = end_compunit_symtab_with_blockvector (static_block, expandable);

  return cu;
}

struct compunit_symtab *
buildsym_compunit::end_compunit_symtab (CORE_ADDR end_addr)
{
  struct block *static_block;

  static_block = end_compunit_symtab_get_static_block (end_addr, 0, 0);
  return end_compunit_symtab_from_static_block (static_block, 0);
}

struct compunit_symtab *
buildsym_compunit::end_expandable_symtab (CORE_ADDR end_addr)
{
  struct block *static_block;

  static_block = end_compunit_symtab_get_static_block (end_addr, 1, 0);
  return end_compunit_symtab_from_static_block (static_block, 1);
}

/* Give every symbol of LIST without symtab the symtab SYMTAB.  */

static void
set_missing_symtab (struct pending *pending_list, struct symtab *symtab)
{
  struct pending *pending;
  int i;

  for (pending = pending_list; pending != nullptr; pending = pending->next)
    {
      for (i = 0; i < pending->nsyms; ++i)
	{
	  if (pending->symbol[i]->symtab () == nullptr)
	    pending->symbol[i]->set_symtab (symtab);
	}
    }
}

void
buildsym_compunit::augment_type_symtab ()
{
  struct compunit_symtab *cust = m_compunit_symtab;
  struct blockvector *blockvector = cust->blockvector ();

  if (!m_context_stack.empty ())
    complaint ("Context stack not empty in augment_type_symtab");
  if (m_pending_blocks != nullptr)
    complaint ("Blocks in a type symtab");
  if (m_pending_macros != nullptr)
    complaint ("Macro in a type symtab");
  if (m_have_line_numbers)
    complaint ("Line numbers recorded in a type symtab");

  if (m_file_symbols != nullptr)
    {
      struct block *block = blockvector->static_block ();

      set_missing_symtab (m_file_symbols, cust->primary_filetab ());

      mdict_add_pending (block->multidict (), m_file_symbols);
    }

  if (m_global_symbols != nullptr)
    {
      struct block *block = blockvector->global_block ();

      set_missing_symtab (m_global_symbols, cust->primary_filetab ());

      mdict_add_pending (block->multidict (), m_global_symbols);
    }
}

/* Scopes.  */

struct context_stack *
buildsym_compunit::push_context (int desc, CORE_ADDR valu)
{
  struct context_stack *newobj = &m_context_stack.emplace_back ();

  newobj->depth = desc;
  newobj->locals = m_local_symbols;
  newobj->old_blocks = m_pending_blocks;
  newobj->start_addr = valu;
  newobj->local_using_directives = m_local_using_directives;
  newobj->name = nullptr;
  newobj->static_link = nullptr;
  newobj->end_addr = 0;

  m_local_symbols = nullptr;
  m_local_using_directives = nullptr;

  return newobj;
}

struct context_stack
buildsym_compunit::pop_context ()
{
  kiv_assert (!m_context_stack.empty ());
  struct context_stack result = m_context_stack.back ();
  m_context_stack.pop_back ();
  return result;
}

/* The legacy interface.  */

struct compunit_symtab *
start_compunit_symtab (struct objfile *objfile, const char *name,
		       const char *comp_dir, CORE_ADDR start_addr,
		       enum language language)
{
  kiv_assert (buildsym_compunit == nullptr);

  buildsym_compunit = new struct buildsym_compunit (objfile, name, comp_dir,
						    name, language,
						    start_addr);

  return buildsym_compunit->get_compunit_symtab ();
}

struct compunit_symtab *
end_compunit_symtab (CORE_ADDR end_addr)
{
  kiv_assert (buildsym_compunit != nullptr);
  struct compunit_symtab *result
    = buildsym_compunit->end_compunit_symtab (end_addr);
  delete buildsym_compunit;
  buildsym_compunit = nullptr;
  return result;
}

scoped_free_pendings::~scoped_free_pendings ()
{
  delete buildsym_compunit;
  buildsym_compunit = nullptr;
}

struct buildsym_compunit *
get_buildsym_compunit ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit;
}

void
set_last_source_file (const char *name)
{
  kiv_assert (buildsym_compunit != nullptr || name == nullptr);
  if (buildsym_compunit != nullptr)
    buildsym_compunit->set_last_source_file (name);
}

const char *
get_last_source_file ()
{
  if (buildsym_compunit == nullptr)
    return nullptr;
  return buildsym_compunit->get_last_source_file ();
}

struct subfile *
get_current_subfile ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->get_current_subfile ();
}

struct pending **
get_local_symbols ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->get_local_symbols ();
}

struct pending **
get_file_symbols ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->get_file_symbols ();
}

struct pending **
get_global_symbols ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->get_global_symbols ();
}

CORE_ADDR
get_last_source_start_addr ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->get_last_source_start_addr ();
}

void
set_last_source_start_addr (CORE_ADDR addr)
{
  kiv_assert (buildsym_compunit != nullptr);
  buildsym_compunit->set_last_source_start_addr (addr);
}

bool
outermost_context_p ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->outermost_context_p ();
}

int
get_context_stack_depth ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->get_context_stack_depth ();
}

void
start_subfile (const char *name)
{
  kiv_assert (buildsym_compunit != nullptr);
  buildsym_compunit->start_subfile (name);
}

void
patch_subfile_names (struct subfile *subfile, const char *name)
{
  kiv_assert (buildsym_compunit != nullptr);
  buildsym_compunit->patch_subfile_names (subfile, name);
}

void
push_subfile ()
{
  kiv_assert (buildsym_compunit != nullptr);
  buildsym_compunit->push_subfile ();
}

const char *
pop_subfile ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->pop_subfile ();
}

struct context_stack *
push_context (int desc, CORE_ADDR valu)
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->push_context (desc, valu);
}

struct context_stack
pop_context ()
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->pop_context ();
}

struct block *
finish_block (struct symbol *symbol, struct pending_block *old_blocks,
	      const struct dynamic_prop *static_link,
	      CORE_ADDR start, CORE_ADDR end)
{
  kiv_assert (buildsym_compunit != nullptr);
  return buildsym_compunit->finish_block (symbol, old_blocks, static_link,
					  start, end);
}

void
record_line (struct subfile *subfile, int line, unrelocated_addr pc)
{
  kiv_assert (buildsym_compunit != nullptr);
  /* The legacy readers know no statement flags: every row is one.  */
  buildsym_compunit->record_line (subfile, line, pc, LEF_IS_STMT);
}

void
record_debugformat (const char *format)
{
  kiv_assert (buildsym_compunit != nullptr);
  buildsym_compunit->record_debugformat (format);
}

void
record_producer (const char *producer)
{
  kiv_assert (buildsym_compunit != nullptr);
  buildsym_compunit->record_producer (producer);
}
