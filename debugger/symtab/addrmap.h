/* Address maps: one opaque value for every address of the target's
   address space.  Readers build a mutable map, then freeze it into a
   compact fixed map on an obstack for lookups.  */

#ifndef DEBUGGER_SYMTAB_ADDRMAP_H
#define DEBUGGER_SYMTAB_ADDRMAP_H

#include <cstddef>
#include <utility>

#include "kivsupport/function-view.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/print-utils.h"
#include "libtorv/splay-tree.h"

class ui_file;

/* The callback of a walk over a map's transitions: the address where a
   value starts, and the value.  A non-zero result stops the walk.  */
typedef kiv::function_view<int (CORE_ADDR start_addr, void *obj)>
  addrmap_foreach_fn;
typedef kiv::function_view<int (CORE_ADDR start_addr, const void *obj)>
  addrmap_foreach_const_fn;

/* A map is a sequence of transitions: a transition at A with value V
   maps A and every higher address up to the next transition to V.
   Addresses below the first transition map to null.  A map never owns
   its values.  */
struct addrmap
{
  /* Move every transition by OFFSET.  */
  virtual void relocate (CORE_ADDR offset) = 0;

  /* The value at ADDR.  */
  void *find (CORE_ADDR addr) const
  { return this->do_find (addr); }

  /* Call FN for each transition in increasing order of address; the
     first non-zero result ends the walk and is returned.  */
  int foreach (addrmap_foreach_fn fn)
  { return this->do_foreach (fn); }

  int foreach (addrmap_foreach_const_fn fn) const
  {
    return const_cast<addrmap *> (this)->do_foreach
      ([&] (CORE_ADDR start, void *obj)
	 { return fn (start, obj); });
  }

protected:
  virtual void *do_find (CORE_ADDR addr) const = 0;
  virtual int do_foreach (addrmap_foreach_fn fn) = 0;
};

struct addrmap_mutable;

/* The frozen form: a sorted array of transitions on an obstack, the
   first always {0, null}.  */
struct addrmap_fixed : public addrmap,
		       public allocate_on_obstack<addrmap_fixed>
{
  addrmap_fixed (struct obstack *obstack, const addrmap_mutable *mut);
  addrmap_fixed (const addrmap_fixed &) = delete;
  addrmap_fixed &operator= (const addrmap_fixed &) = delete;

  void relocate (CORE_ADDR offset) override;

protected:
  void *do_find (CORE_ADDR addr) const override;
  int do_foreach (addrmap_foreach_fn fn) override;

private:
  struct addrmap_transition
  {
    CORE_ADDR addr;
    void *value;
  };

  size_t num_transitions;
  addrmap_transition *transitions;
};

/* The form being built: a splay tree of transitions.  */
struct addrmap_mutable : public addrmap
{
  addrmap_mutable ();
  ~addrmap_mutable ();
  addrmap_mutable (const addrmap_mutable &) = delete;
  addrmap_mutable &operator= (const addrmap_mutable &) = delete;

  addrmap_mutable (addrmap_mutable &&other)
    : tree (other.tree)
  {
    other.tree = nullptr;
  }

  addrmap_mutable &operator= (addrmap_mutable &&other)
  {
    std::swap (tree, other.tree);
    return *this;
  }

  /* Map to OBJ every address of [START, END_INCLUSIVE] that still maps
     to null; addresses already mapped keep their value.  OBJ must not be
     null.  */
  void set_empty (CORE_ADDR start, CORE_ADDR end_inclusive, void *obj);

  void relocate (CORE_ADDR offset) override;

protected:
  void *do_find (CORE_ADDR addr) const override;
  int do_foreach (addrmap_foreach_fn fn) override;

private:
  splay_tree tree;

  splay_tree_node splay_tree_lookup (CORE_ADDR addr) const;
  splay_tree_node splay_tree_predecessor (CORE_ADDR addr) const;
  splay_tree_node splay_tree_successor (CORE_ADDR addr);
  void splay_tree_remove (CORE_ADDR addr);
  void splay_tree_insert (CORE_ADDR key, void *value);
  void force_transition (CORE_ADDR addr);
};

/* Print MAP to OUTFILE for maintenance output.  With PAYLOAD non-null,
   show only the transitions to PAYLOAD (and where they end).  */
extern void addrmap_dump (struct addrmap *map, struct ui_file *outfile,
			  void *payload);

#endif /* DEBUGGER_SYMTAB_ADDRMAP_H */
