/* Address maps.  */

#include "debugger/symtab/addrmap.h"

#include <cstdlib>

#include "debugger/cli/quit-flag.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"

/* The last address of the 64-bit address space.  */
static constexpr CORE_ADDR highest_addr = ~(CORE_ADDR) 0;

/* Fixed maps.  */

void *
addrmap_fixed::do_find (CORE_ADDR addr) const
{
  const addrmap_transition *bottom = &transitions[0];
  const addrmap_transition *top = &transitions[num_transitions - 1];

  while (bottom < top)
    {
      /* Round toward TOP, so that two remaining records always narrow.  */
      const addrmap_transition *mid = top - (top - bottom) / 2;

      if (mid->addr == addr)
	{
	  bottom = mid;
	  break;
	}
      else if (mid->addr < addr)
	bottom = mid;
      else
	top = mid - 1;
    }

  return bottom->value;
}

void
addrmap_fixed::relocate (CORE_ADDR offset)
{
  for (size_t i = 0; i < num_transitions; i++)
    transitions[i].addr += offset;
}

int
addrmap_fixed::do_foreach (addrmap_foreach_fn fn)
{
  for (size_t i = 0; i < num_transitions; i++)
    {
      int res = fn (transitions[i].addr, transitions[i].value);
      if (res != 0)
	return res;
    }
  return 0;
}

addrmap_fixed::addrmap_fixed (struct obstack *obstack,
			      const addrmap_mutable *mut)
{
  size_t transition_count = 0;

  /* One pass to count, one more for the leading transition at 0.  */
  mut->foreach ([&] (CORE_ADDR, const void *)
    {
      ++transition_count;
      return 0;
    });
  ++transition_count;

  num_transitions = 1;
  transitions = obstack_calloc<addrmap_transition> (obstack,
						     transition_count);
  transitions[0].addr = 0;
  transitions[0].value = nullptr;

  mut->foreach ([&] (CORE_ADDR addr, const void *obj)
    {
      transitions[num_transitions].addr = addr;
      transitions[num_transitions].value = const_cast<void *> (obj);
      ++num_transitions;
      return 0;
    });

  kiv_assert (num_transitions == transition_count);
}

/* Mutable maps.  A node's key points to a heap cell holding the
   address, so that addresses of any width fit.  */

static CORE_ADDR
addrmap_node_key (splay_tree_node node)
{
  return *(CORE_ADDR *) node->key;
}

static void *
addrmap_node_value (splay_tree_node node)
{
  return (void *) node->value;
}

static void
addrmap_node_set_value (splay_tree_node node, void *value)
{
  node->value = (splay_tree_value) value;
}

/* Heap cells for keys, so that lookups can point at a local.  */
static splay_tree_key
allocate_key (CORE_ADDR addr)
{
  CORE_ADDR *key = (CORE_ADDR *) xmalloc (sizeof (CORE_ADDR));
  *key = addr;
  return (splay_tree_key) key;
}

static int
splay_compare_CORE_ADDR_ptr (splay_tree_key ak, splay_tree_key bk)
{
  CORE_ADDR a = *(CORE_ADDR *) ak;
  CORE_ADDR b = *(CORE_ADDR *) bk;

  if (a < b)
    return -1;
  else if (a == b)
    return 0;
  else
    return 1;
}

static void
xfree_wrapper (splay_tree_key key)
{
  rpl_free ((void *) key);
}

splay_tree_node
addrmap_mutable::splay_tree_lookup (CORE_ADDR addr) const
{
  return ::splay_tree_lookup (tree, (splay_tree_key) &addr);
}

splay_tree_node
addrmap_mutable::splay_tree_predecessor (CORE_ADDR addr) const
{
  return ::splay_tree_predecessor (tree, (splay_tree_key) &addr);
}

splay_tree_node
addrmap_mutable::splay_tree_successor (CORE_ADDR addr)
{
  return ::splay_tree_successor (tree, (splay_tree_key) &addr);
}

void
addrmap_mutable::splay_tree_remove (CORE_ADDR addr)
{
  ::splay_tree_remove (tree, (splay_tree_key) &addr);
}

void
addrmap_mutable::splay_tree_insert (CORE_ADDR key, void *value)
{
  ::splay_tree_insert (tree, allocate_key (key), (splay_tree_value) value);
}

/* Make sure a transition starts at ADDR, without changing what any
   address maps to.  */
void
addrmap_mutable::force_transition (CORE_ADDR addr)
{
  splay_tree_node n = splay_tree_lookup (addr);
  if (n == nullptr)
    {
      n = splay_tree_predecessor (addr);
      splay_tree_insert (addr, n != nullptr ? addrmap_node_value (n)
				: nullptr);
    }
}

void
addrmap_mutable::set_empty (CORE_ADDR start, CORE_ADDR end_inclusive,
			    void *obj)
{
  splay_tree_node n, next;
  void *prior_value;

  kiv_assert (obj);

  /* Transitions at both ends of the range make the range's nodes
     exactly those between them.  */
  force_transition (start);
  if (end_inclusive != highest_addr)
    force_transition (end_inclusive + 1);

  /* Map the still-unmapped parts of the range.  */
  for (n = splay_tree_lookup (start), kiv_assert (n);
       n && addrmap_node_key (n) <= end_inclusive;
       n = splay_tree_successor (addrmap_node_key (n)))
    {
      if (addrmap_node_value (n) == nullptr)
	addrmap_node_set_value (n, obj);
    }

  /* Drop the transitions that change nothing.  */
  n = splay_tree_predecessor (start);
  prior_value = n != nullptr ? addrmap_node_value (n) : nullptr;
  for (n = splay_tree_lookup (start), kiv_assert (n);
       n && (end_inclusive == highest_addr
	     || addrmap_node_key (n) <= end_inclusive + 1);
       n = next)
    {
      next = splay_tree_successor (addrmap_node_key (n));
      if (addrmap_node_value (n) == prior_value)
	splay_tree_remove (addrmap_node_key (n));
      else
	prior_value = addrmap_node_value (n);
    }
}

void *
addrmap_mutable::do_find (CORE_ADDR addr) const
{
  splay_tree_node n = splay_tree_lookup (addr);
  if (n != nullptr)
    {
      kiv_assert (addrmap_node_key (n) == addr);
      return addrmap_node_value (n);
    }

  n = splay_tree_predecessor (addr);
  if (n != nullptr)
    {
      kiv_assert (addrmap_node_key (n) < addr);
      return addrmap_node_value (n);
    }

  return nullptr;
}

void
addrmap_mutable::relocate (CORE_ADDR offset)
{
  internal_error ("addrmap_relocate is not implemented yet "
		  "for mutable addrmaps");
}

int
addrmap_mutable::do_foreach (addrmap_foreach_fn fn)
{
  if (tree == nullptr)
    return 0;

  /* The splay tree's own walk takes a plain callback and data.  */
  struct closure
  {
    addrmap_foreach_fn *fn;
  } data { &fn };

  return splay_tree_foreach
    (tree,
     [] (splay_tree_node node, void *d) -> int
       {
	 auto *c = static_cast<closure *> (d);
	 return (*c->fn) (addrmap_node_key (node), addrmap_node_value (node));
       },
     &data);
}

addrmap_mutable::addrmap_mutable ()
  : tree (splay_tree_new (splay_compare_CORE_ADDR_ptr, xfree_wrapper,
			  nullptr))
{
}

addrmap_mutable::~addrmap_mutable ()
{
  if (tree != nullptr)
    splay_tree_delete (tree);
}

void
addrmap_dump (struct addrmap *map, struct ui_file *outfile, void *payload)
{
  /* True if the previously printed transition went to PAYLOAD.  */
  bool previous_matched = false;

  map->foreach ([&] (CORE_ADDR start_addr, const void *obj)
    {
      maybe_quit ();

      bool matches = payload == nullptr || payload == obj;
      const char *addr_str = nullptr;
      if (matches)
	addr_str = host_address_to_string (obj);
      else if (previous_matched)
	addr_str = "<ends here>";

      if (matches || previous_matched)
	kiv_printf (outfile, "  %s%s %s\n",
		    payload != nullptr ? "  " : "",
		    core_addr_to_string (start_addr),
		    addr_str);

      previous_matched = matches;
      return 0;
    });
}
