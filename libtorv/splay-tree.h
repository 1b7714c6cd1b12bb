/* Splay trees: an ordered map of pointer-sized keys and values in a
   self-adjusting binary search tree.  Every lookup, insertion, removal and
   neighbour query brings the key's entry (or its nearest neighbour) to the
   root, so even lookups change the tree: one thread at a time.  */

#ifndef LIBTORV_SPLAY_TREE_H
#define LIBTORV_SPLAY_TREE_H

#include <cstdint>

typedef uintptr_t splay_tree_key;
typedef uintptr_t splay_tree_value;

typedef struct splay_tree_entry *splay_tree_node;

typedef int (*splay_tree_compare_fn) (splay_tree_key, splay_tree_key);
typedef void (*splay_tree_delete_key_fn) (splay_tree_key);
typedef void (*splay_tree_delete_value_fn) (splay_tree_value);
typedef int (*splay_tree_foreach_fn) (splay_tree_node, void *);
/* Must not return null.  */
typedef void *(*splay_tree_allocate_fn) (int size, void *data);
typedef void (*splay_tree_deallocate_fn) (void *pointer, void *data);

struct splay_tree_entry
{
  splay_tree_key key;
  splay_tree_value value;
  splay_tree_node left;
  splay_tree_node right;
};

struct splay_tree_s
{
  splay_tree_node root_node;
  splay_tree_compare_fn compare_fn;
  splay_tree_delete_key_fn key_delete_fn;
  splay_tree_delete_value_fn value_delete_fn;
  splay_tree_allocate_fn node_alloc_fn;
  splay_tree_deallocate_fn node_free_fn;
  void *allocator_data;
};

/* The record is struct splay_tree_s; callers hold it as splay_tree.  */
typedef struct splay_tree_s *splay_tree;

splay_tree splay_tree_new (splay_tree_compare_fn compare_fn,
			   splay_tree_delete_key_fn key_delete_fn,
			   splay_tree_delete_value_fn value_delete_fn);
splay_tree splay_tree_new_with_allocator
  (splay_tree_compare_fn compare_fn, splay_tree_delete_key_fn key_delete_fn,
   splay_tree_delete_value_fn value_delete_fn,
   splay_tree_allocate_fn node_alloc_fn,
   splay_tree_deallocate_fn node_free_fn, void *allocator_data);
splay_tree splay_tree_new_typed_alloc
  (splay_tree_compare_fn compare_fn, splay_tree_delete_key_fn key_delete_fn,
   splay_tree_delete_value_fn value_delete_fn,
   splay_tree_allocate_fn record_alloc_fn,
   splay_tree_allocate_fn node_alloc_fn,
   splay_tree_deallocate_fn node_free_fn, void *allocator_data);

void splay_tree_delete (splay_tree tree);
/* Replaces key and value of an existing entry (handing the old ones to
   the delete functions).  */
splay_tree_node splay_tree_insert (splay_tree tree, splay_tree_key key,
				   splay_tree_value value);
void splay_tree_remove (splay_tree tree, splay_tree_key key);
splay_tree_node splay_tree_lookup (splay_tree tree, splay_tree_key key);
splay_tree_node splay_tree_predecessor (splay_tree tree, splay_tree_key key);
splay_tree_node splay_tree_successor (splay_tree tree, splay_tree_key key);
/* These two do not restructure the tree.  */
splay_tree_node splay_tree_min (splay_tree tree);
splay_tree_node splay_tree_max (splay_tree tree);
/* In increasing key order; the first non-zero callback result ends the
   walk and is returned.  The callback must not change the tree.  */
int splay_tree_foreach (splay_tree tree, splay_tree_foreach_fn callback,
			void *data);

int splay_tree_compare_ints (splay_tree_key a, splay_tree_key b);
int splay_tree_compare_pointers (splay_tree_key a, splay_tree_key b);
int splay_tree_compare_strings (splay_tree_key a, splay_tree_key b);
void splay_tree_delete_pointers (splay_tree_value pointer);

#endif /* LIBTORV_SPLAY_TREE_H */
