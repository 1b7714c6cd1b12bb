/* The target data cache.  Lines are found through a splay tree keyed by
   line address, kept in a ring in order of allocation (the oldest is
   replaced first when the cache is full), and recycled through a ring of
   free lines.  */

#include "debugger/target/dcache.h"

#include <cstdlib>
#include <cstring>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target-dcache.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/splay-tree.h"

#define DCACHE_DEFAULT_LINE_SIZE 64
#define DCACHE_DEFAULT_SIZE 4096

struct dcache_block
{
  dcache_block *prev;
  dcache_block *next;
  CORE_ADDR addr;
  int refs;
  unsigned char data[1];
};

struct dcache_struct
{
  splay_tree tree;
  dcache_block *oldest;
  dcache_block *freelist;
  int size;
  unsigned line_size;
  ptid_t ptid;
  process_stratum_target *proc_target;
};

static unsigned dcache_size = DCACHE_DEFAULT_SIZE;
static unsigned dcache_line_size = DCACHE_DEFAULT_LINE_SIZE;
static bool dcache_enabled_p = false;

#define LINE_SIZE_MASK(dcache) ((dcache)->line_size - 1)
#define XFORM(dcache, x) ((x) & LINE_SIZE_MASK (dcache))
#define MASK(dcache, x) ((x) & ~LINE_SIZE_MASK (dcache))

/* Ring operations.  */

static void
append_block (dcache_block **blist, dcache_block *block)
{
  if (*blist != nullptr)
    {
      block->next = *blist;
      block->prev = (*blist)->prev;
      block->prev->next = block;
      (*blist)->prev = block;
    }
  else
    {
      block->next = block;
      block->prev = block;
      *blist = block;
    }
}

static void
remove_block (dcache_block **blist, dcache_block *block)
{
  if (block->next == block)
    *blist = nullptr;
  else
    {
      block->next->prev = block->prev;
      block->prev->next = block->next;
      if (*blist == block)
	*blist = block->next;
    }
  block->next = block->prev = nullptr;
}

static void
free_block_ring (dcache_block **blist)
{
  while (*blist != nullptr)
    {
      dcache_block *b = *blist;
      remove_block (blist, b);
      free (b);
    }
}

static int
dcache_splay_tree_compare (splay_tree_key a, splay_tree_key b)
{
  CORE_ADDR la = (CORE_ADDR) a, lb = (CORE_ADDR) b;
  if (la > lb)
    return 1;
  if (la == lb)
    return 0;
  return -1;
}

dcache_struct *
dcache_init ()
{
  dcache_struct *dcache = new dcache_struct;

  dcache->tree = splay_tree_new (dcache_splay_tree_compare, nullptr,
				 nullptr);
  dcache->oldest = nullptr;
  dcache->freelist = nullptr;
  dcache->size = 0;
  dcache->line_size = dcache_line_size;
  dcache->ptid = null_ptid;
  dcache->proc_target = nullptr;
  return dcache;
}

void
dcache_free (dcache_struct *dcache)
{
  splay_tree_delete (dcache->tree);
  free_block_ring (&dcache->oldest);
  free_block_ring (&dcache->freelist);
  delete dcache;
}

void
dcache_invalidate (dcache_struct *dcache)
{
  while (dcache->oldest != nullptr)
    {
      dcache_block *db = dcache->oldest;
      remove_block (&dcache->oldest, db);
      splay_tree_remove (dcache->tree, (splay_tree_key) db->addr);
      append_block (&dcache->freelist, db);
    }

  dcache->size = 0;
  dcache->ptid = null_ptid;
  dcache->proc_target = nullptr;

  if (dcache->line_size != dcache_line_size)
    {
      /* The line records have the old size.  */
      free_block_ring (&dcache->freelist);
      dcache->line_size = dcache_line_size;
    }
}

static dcache_block *
dcache_hit (dcache_struct *dcache, CORE_ADDR addr)
{
  splay_tree_node node
    = splay_tree_lookup (dcache->tree, (splay_tree_key) MASK (dcache, addr));
  if (node == nullptr)
    return nullptr;

  dcache_block *db = (dcache_block *) node->value;
  db->refs++;
  return db;
}

static void
dcache_invalidate_line (dcache_struct *dcache, CORE_ADDR addr)
{
  dcache_block *db = dcache_hit (dcache, addr);
  if (db == nullptr)
    return;

  splay_tree_remove (dcache->tree, (splay_tree_key) db->addr);
  remove_block (&dcache->oldest, db);
  append_block (&dcache->freelist, db);
  --dcache->size;
}

static bool
dcache_read_line (dcache_struct *dcache, dcache_block *db)
{
  CORE_ADDR memaddr = db->addr;
  unsigned char *myaddr = db->data;
  ULONGEST len = dcache->line_size;

  while (len > 0)
    {
      mem_region *region = lookup_mem_region (memaddr);

      ULONGEST reg_len = len;
      if (region->hi != 0 && memaddr + len > region->hi)
	reg_len = region->hi - memaddr;

      /* Write-only regions keep whatever the line held.  */
      if (region->attrib.mode != MEM_WO)
	{
	  if (target_read_raw_memory (memaddr, myaddr, reg_len) != 0)
	    return false;
	}

      memaddr += reg_len;
      myaddr += reg_len;
      len -= reg_len;
    }

  return true;
}

static dcache_block *
dcache_alloc (dcache_struct *dcache, CORE_ADDR addr)
{
  dcache_block *db;

  if (dcache->size >= (int) dcache_size)
    {
      /* Replace the line allocated longest ago.  */
      db = dcache->oldest;
      remove_block (&dcache->oldest, db);
      splay_tree_remove (dcache->tree, (splay_tree_key) db->addr);
    }
  else
    {
      db = dcache->freelist;
      if (db != nullptr)
	remove_block (&dcache->freelist, db);
      else
	db = (dcache_block *) xmalloc (offsetof (dcache_block, data)
				       + dcache->line_size);
      dcache->size++;
    }

  db->addr = MASK (dcache, addr);
  db->refs = 0;

  append_block (&dcache->oldest, db);
  splay_tree_insert (dcache->tree, (splay_tree_key) db->addr,
		     (splay_tree_value) db);
  return db;
}

static bool
dcache_peek_byte (dcache_struct *dcache, CORE_ADDR addr, unsigned char *ptr)
{
  dcache_block *db = dcache_hit (dcache, addr);

  if (db == nullptr)
    {
      db = dcache_alloc (dcache, addr);
      if (!dcache_read_line (dcache, db))
	return false;
    }

  *ptr = db->data[XFORM (dcache, addr)];
  return true;
}

static void
dcache_poke_byte (dcache_struct *dcache, CORE_ADDR addr,
		  const unsigned char *ptr)
{
  dcache_block *db = dcache_hit (dcache, addr);
  if (db != nullptr)
    db->data[XFORM (dcache, addr)] = *ptr;
}

enum target_xfer_status
dcache_read_memory_partial (target_ops *ops, dcache_struct *dcache,
			    CORE_ADDR memaddr, unsigned char *myaddr,
			    ULONGEST len, ULONGEST *xfered_len)
{
  /* The lines belong to one thread of one process target.  */
  process_stratum_target *proc_target
    = current_inferior ()->process_target ();
  if (proc_target != dcache->proc_target || inferior_ptid != dcache->ptid)
    {
      dcache_invalidate (dcache);
      dcache->ptid = inferior_ptid;
      dcache->proc_target = proc_target;
    }

  if (len == 0)
    return raw_memory_xfer_partial (ops, myaddr, nullptr, memaddr, 0,
				    xfered_len);

  ULONGEST i;
  for (i = 0; i < len; i++)
    {
      if (!dcache_peek_byte (dcache, memaddr + i, myaddr + i))
	{
	  /* A failed fill never stays in the cache.  */
	  dcache_invalidate_line (dcache, memaddr + i);
	  break;
	}
    }

  if (i == 0)
    {
      /* Give the caller the target's own answer and error.  */
      return raw_memory_xfer_partial (ops, myaddr, nullptr, memaddr, len,
				      xfered_len);
    }

  *xfered_len = i;
  return TARGET_XFER_OK;
}

void
dcache_update (dcache_struct *dcache, enum target_xfer_status status,
	       CORE_ADDR memaddr, const unsigned char *myaddr, ULONGEST len)
{
  for (ULONGEST i = 0; i < len; i++)
    if (status == TARGET_XFER_OK)
      dcache_poke_byte (dcache, memaddr + i, myaddr + i);
    else
      dcache_invalidate_line (dcache, memaddr + i);
}

int
dcache_lines_in_use (dcache_struct *dcache)
{
  return dcache->size;
}

/* "info dcache".  */

struct dcache_print_state
{
  int i = 0;
  int refcount = 0;
  int wanted = -1;
  dcache_block *found = nullptr;
};

static int
dcache_info_line (splay_tree_node n, void *data)
{
  dcache_print_state *st = (dcache_print_state *) data;
  dcache_block *db = (dcache_block *) n->value;

  if (st->wanted >= 0)
    {
      if (st->i == st->wanted)
	{
	  st->found = db;
	  return 1;
	}
      ++st->i;
      return 0;
    }

  kiv_printf (("Line %d: address %s [%d hits]\n"), st->i,
	      paddress (current_inferior ()->arch (), db->addr), db->refs);
  ++st->i;
  st->refcount += db->refs;
  return 0;
}

static void
dcache_print_line (dcache_struct *dcache, int index)
{
  if (dcache == nullptr)
    {
      kiv_printf (("No data cache available.\n"));
      return;
    }

  dcache_print_state st;
  st.wanted = index;
  splay_tree_foreach (dcache->tree, dcache_info_line, &st);

  if (st.found == nullptr)
    {
      kiv_printf (("No such cache line exists.\n"));
      return;
    }

  dcache_block *db = st.found;
  kiv_printf (("Line %d: address %s [%d hits]\n"), index,
	      paddress (current_inferior ()->arch (), db->addr), db->refs);

  for (unsigned j = 0; j < dcache->line_size; j++)
    {
      kiv_printf ("%02x ", db->data[j]);

      /* Print a newline every 16 bytes (48 characters).  */
      if ((j % 16 == 15) && (j != dcache->line_size - 1))
	kiv_printf ("\n");
    }
  kiv_printf ("\n");
}

static void
dcache_info_1 (dcache_struct *dcache, const char *exp)
{
  if (exp != nullptr)
    {
      char *linestart;
      long i = strtol (exp, &linestart, 10);
      if (linestart == exp || (int) i < 0)
	{
	  kiv_printf (("Usage: info dcache [LINENUMBER]\n"));
	  return;
	}

      dcache_print_line (dcache, (int) i);
      return;
    }

  kiv_printf (("Dcache %u lines of %u bytes each.\n"), dcache_size,
	      dcache != nullptr ? dcache->line_size : dcache_line_size);

  if (dcache == nullptr || dcache->ptid == null_ptid)
    {
      kiv_printf (("No data cache available.\n"));
      return;
    }

  kiv_printf (("Contains data for %s\n"),
	      target_pid_to_str (dcache->ptid).c_str ());

  dcache_print_state st;
  splay_tree_foreach (dcache->tree, dcache_info_line, &st);

  kiv_printf (("Cache state: %d active lines, %d hits\n"), st.i,
	      st.refcount);
}

static void
info_dcache_command (const char *exp, int tty)
{
  dcache_info_1 (target_dcache_get (current_program_space->aspace ()), exp);
}

static void
set_dcache_size (const char *args, int from_tty, cmd_list_element *c)
{
  if (dcache_size == 0)
    {
      dcache_size = DCACHE_DEFAULT_SIZE;
      error (("Dcache size must be greater than 0."));
    }
  target_dcache_invalidate (current_program_space->aspace ());
}

static void
set_dcache_line_size (const char *args, int from_tty, cmd_list_element *c)
{
  if (dcache_line_size < 2 || (dcache_line_size & (dcache_line_size - 1)))
    {
      unsigned d = dcache_line_size;
      dcache_line_size = DCACHE_DEFAULT_LINE_SIZE;
      error (("Invalid dcache line size: %u (must be power of 2)."), d);
    }
  target_dcache_invalidate (current_program_space->aspace ());
}

static void
show_dcache_enabled_p (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  kiv_printf (file, ("Deprecated remotecache flag is %s.\n"), value);
}

static cmd_list_element *dcache_set_list;
static cmd_list_element *dcache_show_list;

void _initialize_dcache ();
void
_initialize_dcache ()
{
  add_setshow_boolean_cmd ("remotecache", class_support, &dcache_enabled_p,
			   ("Set cache use for remote targets."),
			   ("Show cache use for remote targets."),
			   ("\
This used to enable the data cache for remote targets.  The cache\n\
functionality is now controlled by the memory region system and the\n\
\"stack-cache\" flag; \"remotecache\" now does nothing and\n\
exists only for compatibility reasons."),
			   nullptr, show_dcache_enabled_p,
			   &setlist, &showlist);

  add_info ("dcache", info_dcache_command, ("\
Print information on the dcache performance.\n\
Usage: info dcache [LINENUMBER]\n\
With no arguments, this command prints the cache configuration and a\n\
summary of each line in the cache.  With an argument, dump\"\n\
the contents of the given line."));

  add_setshow_prefix_cmd ("dcache", class_obscure,
			  ("\
Use this command to set number of lines in dcache and line-size."),
			  ("Show dcache settings."),
			  &dcache_set_list, &dcache_show_list,
			  &setlist, &showlist);

  add_setshow_zuinteger_cmd ("line-size", class_obscure,
			     &dcache_line_size, ("\
Set dcache line size in bytes (must be power of 2)."), ("\
Show dcache line size."),
			     nullptr,
			     set_dcache_line_size,
			     nullptr,
			     &dcache_set_list, &dcache_show_list);
  add_setshow_zuinteger_cmd ("size", class_obscure,
			     &dcache_size, ("\
Set number of dcache lines."), ("\
Show number of dcache lines."),
			     nullptr,
			     set_dcache_size,
			     nullptr,
			     &dcache_set_list, &dcache_show_list);
}
