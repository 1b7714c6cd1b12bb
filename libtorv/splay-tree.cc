/* Top-down splay trees.  */

#include "libtorv/splay-tree.h"

#include <cstdlib>
#include <cstring>

#include "libtorv/libtorv.h"

static void *
splay_tree_default_alloc (int size, void *)
{
  return xmalloc ((size_t) size);
}

static void
splay_tree_default_free (void *pointer, void *)
{
  std::free (pointer);
}

splay_tree
splay_tree_new_typed_alloc (splay_tree_compare_fn compare_fn,
			    splay_tree_delete_key_fn key_delete_fn,
			    splay_tree_delete_value_fn value_delete_fn,
			    splay_tree_allocate_fn record_alloc_fn,
			    splay_tree_allocate_fn node_alloc_fn,
			    splay_tree_deallocate_fn node_free_fn,
			    void *allocator_data)
{
  splay_tree tree = (splay_tree) record_alloc_fn (sizeof (struct splay_tree_s),
						  allocator_data);
  tree->root_node = nullptr;
  tree->compare_fn = compare_fn;
  tree->key_delete_fn = key_delete_fn;
  tree->value_delete_fn = value_delete_fn;
  tree->node_alloc_fn = node_alloc_fn;
  tree->node_free_fn = node_free_fn;
  tree->allocator_data = allocator_data;
  return tree;
}

splay_tree
splay_tree_new_with_allocator (splay_tree_compare_fn compare_fn,
			       splay_tree_delete_key_fn key_delete_fn,
			       splay_tree_delete_value_fn value_delete_fn,
			       splay_tree_allocate_fn node_alloc_fn,
			       splay_tree_deallocate_fn node_free_fn,
			       void *allocator_data)
{
  return splay_tree_new_typed_alloc (compare_fn, key_delete_fn,
				     value_delete_fn, node_alloc_fn,
				     node_alloc_fn, node_free_fn,
				     allocator_data);
}

splay_tree
splay_tree_new (splay_tree_compare_fn compare_fn,
		splay_tree_delete_key_fn key_delete_fn,
		splay_tree_delete_value_fn value_delete_fn)
{
  return splay_tree_new_with_allocator (compare_fn, key_delete_fn,
					value_delete_fn,
					splay_tree_default_alloc,
					splay_tree_default_free, nullptr);
}

static void
hand_over (splay_tree tree, splay_tree_node node)
{
  if (tree->key_delete_fn != nullptr)
    tree->key_delete_fn (node->key);
  if (tree->value_delete_fn != nullptr)
    tree->value_delete_fn (node->value);
}

void
splay_tree_delete (splay_tree tree)
{
  splay_tree_node pending = tree->root_node;
  if (pending != nullptr)
    {
      /* The key field of a node whose key has been handed over links the
	 list of nodes still to visit: no recursion, no extra memory.  */
      hand_over (tree, pending);
      pending->key = 0;
      while (pending != nullptr)
	{
	  splay_tree_node node = pending;
	  pending = (splay_tree_node) node->key;
	  splay_tree_node children[2] = { node->left, node->right };
	  for (splay_tree_node child : children)
	    if (child != nullptr)
	      {
		hand_over (tree, child);
		child->key = (splay_tree_key) pending;
		pending = child;
	      }
	  tree->node_free_fn (node, tree->allocator_data);
	}
    }
  tree->node_free_fn (tree, tree->allocator_data);
}

/* Move child X of P above P.  Returns X.  */
static splay_tree_node
rotate_left_child_up (splay_tree_node p, splay_tree_node x)
{
  p->left = x->right;
  x->right = p;
  return x;
}

static splay_tree_node
rotate_right_child_up (splay_tree_node p, splay_tree_node x)
{
  p->right = x->left;
  x->left = p;
  return x;
}

static splay_tree_node
rotate_up (splay_tree_node parent, splay_tree_node child)
{
  if (parent->left == child)
    return rotate_left_child_up (parent, child);
  return rotate_right_child_up (parent, child);
}

/* Bring KEY's entry, or the last entry on its search path, to the root.  */
static void
splay_tree_bring_to_root (splay_tree tree, splay_tree_key key)
{
  if (tree->root_node == nullptr)
    return;
  for (;;)
    {
      splay_tree_node n = tree->root_node;
      int c1 = tree->compare_fn (key, n->key);
      if (c1 == 0)
	return;
      splay_tree_node c = c1 < 0 ? n->left : n->right;
      if (c == nullptr)
	return;
      int c2 = tree->compare_fn (key, c->key);
      if (c2 == 0 || (c2 < 0 && c->left == nullptr)
	  || (c2 > 0 && c->right == nullptr))
	{
	  tree->root_node = rotate_up (n, c);
	  return;
	}
      splay_tree_node g = c2 < 0 ? c->left : c->right;
      /* The grandchild rises two levels: first above C, taking C's place
	 under N, then above N.  */
      rotate_up (c, g);
      if (c1 < 0)
	n->left = g;
      else
	n->right = g;
      tree->root_node = rotate_up (n, g);
    }
}

splay_tree_node
splay_tree_insert (splay_tree tree, splay_tree_key key,
		   splay_tree_value value)
{
  splay_tree_bring_to_root (tree, key);
  splay_tree_node root = tree->root_node;
  int cmp = root != nullptr ? tree->compare_fn (root->key, key) : 0;

  if (root != nullptr && cmp == 0)
    {
      hand_over (tree, root);
      root->key = key;
      root->value = value;
      return root;
    }

  splay_tree_node node = (splay_tree_node)
    tree->node_alloc_fn (sizeof (struct splay_tree_entry),
			 tree->allocator_data);
  node->key = key;
  node->value = value;
  if (root == nullptr)
    node->left = node->right = nullptr;
  else if (cmp < 0)
    {
      node->left = root;
      node->right = root->right;
      root->right = nullptr;
    }
  else
    {
      node->right = root;
      node->left = root->left;
      root->left = nullptr;
    }
  tree->root_node = node;
  return node;
}

void
splay_tree_remove (splay_tree tree, splay_tree_key key)
{
  splay_tree_bring_to_root (tree, key);
  splay_tree_node root = tree->root_node;
  if (root == nullptr || tree->compare_fn (root->key, key) != 0)
    return;

  splay_tree_node left = root->left, right = root->right;
  hand_over (tree, root);
  tree->node_free_fn (root, tree->allocator_data);

  if (left != nullptr)
    {
      tree->root_node = left;
      while (left->right != nullptr)
	left = left->right;
      left->right = right;
    }
  else
    tree->root_node = right;
}

splay_tree_node
splay_tree_lookup (splay_tree tree, splay_tree_key key)
{
  splay_tree_bring_to_root (tree, key);
  if (tree->root_node != nullptr
      && tree->compare_fn (tree->root_node->key, key) == 0)
    return tree->root_node;
  return nullptr;
}

splay_tree_node
splay_tree_predecessor (splay_tree tree, splay_tree_key key)
{
  if (tree->root_node == nullptr)
    return nullptr;
  splay_tree_bring_to_root (tree, key);
  splay_tree_node root = tree->root_node;
  if (tree->compare_fn (root->key, key) < 0)
    return root;
  splay_tree_node node = root->left;
  if (node != nullptr)
    while (node->right != nullptr)
      node = node->right;
  return node;
}

splay_tree_node
splay_tree_successor (splay_tree tree, splay_tree_key key)
{
  if (tree->root_node == nullptr)
    return nullptr;
  splay_tree_bring_to_root (tree, key);
  splay_tree_node root = tree->root_node;
  if (tree->compare_fn (root->key, key) > 0)
    return root;
  splay_tree_node node = root->right;
  if (node != nullptr)
    while (node->left != nullptr)
      node = node->left;
  return node;
}

splay_tree_node
splay_tree_min (splay_tree tree)
{
  splay_tree_node node = tree->root_node;
  if (node != nullptr)
    while (node->left != nullptr)
      node = node->left;
  return node;
}

splay_tree_node
splay_tree_max (splay_tree tree)
{
  splay_tree_node node = tree->root_node;
  if (node != nullptr)
    while (node->right != nullptr)
      node = node->right;
  return node;
}

int
splay_tree_foreach (splay_tree tree, splay_tree_foreach_fn callback,
		    void *data)
{
  size_t capacity = 100, depth = 0;
  splay_tree_node *stack
    = (splay_tree_node *) xmalloc (capacity * sizeof (splay_tree_node));
  splay_tree_node node = tree->root_node;
  int result = 0;

  for (;;)
    {
      for (; node != nullptr; node = node->left)
	{
	  if (depth == capacity)
	    {
	      capacity *= 2;
	      stack = (splay_tree_node *)
		xrealloc (stack, capacity * sizeof (splay_tree_node));
	    }
	  stack[depth++] = node;
	}
      if (depth == 0)
	break;
      node = stack[depth - 1];
      result = callback (node, data);
      if (result != 0)
	break;
      depth--;
      node = node->right;
    }
  std::free (stack);
  return result;
}

int
splay_tree_compare_ints (splay_tree_key a, splay_tree_key b)
{
  int32_t x = (int32_t) (uint32_t) a, y = (int32_t) (uint32_t) b;
  return x < y ? -1 : x > y ? 1 : 0;
}

int
splay_tree_compare_pointers (splay_tree_key a, splay_tree_key b)
{
  uint64_t x = a, y = b;
  return x < y ? -1 : x > y ? 1 : 0;
}

int
splay_tree_compare_strings (splay_tree_key a, splay_tree_key b)
{
  return std::strcmp ((const char *) a, (const char *) b);
}

void
splay_tree_delete_pointers (splay_tree_value pointer)
{
  std::free ((void *) pointer);
}
