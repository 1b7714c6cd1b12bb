// Tests of splay trees against an ordinary ordered map.

#include "libtorv/splay-tree.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace
{

std::vector<splay_tree_key> deleted_keys;
std::vector<splay_tree_value> deleted_values;

void
record_key (splay_tree_key k)
{
  deleted_keys.push_back (k);
}

void
record_value (splay_tree_value v)
{
  deleted_values.push_back (v);
}

/* Every key of the subtree lies strictly between LOW and HIGH.  */
size_t
check_order (splay_tree tree, splay_tree_node n, const splay_tree_key *low,
	     const splay_tree_key *high)
{
  if (n == nullptr)
    return 0;
  if (low != nullptr)
    {
      EXPECT_GT (tree->compare_fn (n->key, *low), 0);
    }
  if (high != nullptr)
    {
      EXPECT_LT (tree->compare_fn (n->key, *high), 0);
    }
  return 1 + check_order (tree, n->left, low, &n->key)
	 + check_order (tree, n->right, &n->key, high);
}

TEST (SplayTree, AgreesWithOrderedMap)
{
  splay_tree tree = splay_tree_new (splay_tree_compare_ints, nullptr,
				    nullptr);
  std::map<int, int> model;
  std::mt19937 rng (42);
  for (int step = 0; step < 20000; step++)
    {
      int key = (int) (rng () % 500) - 250;
      switch (rng () % 5)
	{
	case 0:
	case 1:
	  {
	    splay_tree_node n = splay_tree_insert (tree, (splay_tree_key) key,
						   step);
	    ASSERT_EQ ((int) n->key, key);
	    ASSERT_EQ (tree->root_node, n);
	    model[key] = step;
	    break;
	  }
	case 2:
	  splay_tree_remove (tree, (splay_tree_key) key);
	  model.erase (key);
	  break;
	case 3:
	  {
	    splay_tree_node n = splay_tree_lookup (tree, (splay_tree_key) key);
	    auto it = model.find (key);
	    if (it == model.end ())
	      ASSERT_EQ (n, nullptr);
	    else
	      {
		ASSERT_NE (n, nullptr);
		ASSERT_EQ ((int) n->value, it->second);
		ASSERT_EQ (tree->root_node, n);
	      }
	    break;
	  }
	case 4:
	  {
	    splay_tree_node p = splay_tree_predecessor (tree,
							(splay_tree_key) key);
	    auto it = model.lower_bound (key);
	    if (it == model.begin ())
	      ASSERT_EQ (p, nullptr) << key;
	    else
	      {
		ASSERT_NE (p, nullptr) << key;
		ASSERT_EQ ((int) p->key, std::prev (it)->first);
	      }
	    splay_tree_node s = splay_tree_successor (tree,
						      (splay_tree_key) key);
	    auto up = model.upper_bound (key);
	    if (up == model.end ())
	      ASSERT_EQ (s, nullptr) << key;
	    else
	      {
		ASSERT_NE (s, nullptr) << key;
		ASSERT_EQ ((int) s->key, up->first);
	      }
	    break;
	  }
	}
      if (step % 1000 == 0)
	{
	  ASSERT_EQ (check_order (tree, tree->root_node, nullptr, nullptr),
		     model.size ());
	}
    }
  ASSERT_EQ (check_order (tree, tree->root_node, nullptr, nullptr),
	     model.size ());
  if (!model.empty ())
    {
      EXPECT_EQ ((int) splay_tree_min (tree)->key, model.begin ()->first);
      EXPECT_EQ ((int) splay_tree_max (tree)->key, model.rbegin ()->first);
    }
  splay_tree_delete (tree);
}

TEST (SplayTree, InsertingExistingKeyReplacesKeyAndValue)
{
  deleted_keys.clear ();
  deleted_values.clear ();
  splay_tree tree = splay_tree_new (splay_tree_compare_strings, record_key,
				    record_value);
  static const char first[] = "name", second[] = "name";
  splay_tree_insert (tree, (splay_tree_key) first, 1);
  splay_tree_node n = splay_tree_insert (tree, (splay_tree_key) second, 2);
  EXPECT_EQ (deleted_keys, std::vector<splay_tree_key> { (splay_tree_key) first });
  EXPECT_EQ (deleted_values, std::vector<splay_tree_value> { 1 });
  EXPECT_EQ (n->key, (splay_tree_key) second);
  EXPECT_EQ (n->value, 2u);
  EXPECT_EQ (n->left, nullptr);
  EXPECT_EQ (n->right, nullptr);
  splay_tree_delete (tree);
}

TEST (SplayTree, RemovingRootJoinsSubtrees)
{
  splay_tree tree = splay_tree_new (splay_tree_compare_ints, nullptr,
				    nullptr);
  /* Each insertion becomes the root: 10 ends up with 5 on its left (no
     right spine) and 20 on its right.  */
  splay_tree_insert (tree, 20, 0);
  splay_tree_insert (tree, 5, 0);
  splay_tree_insert (tree, 10, 0);
  ASSERT_EQ (tree->root_node->key, 10u);
  ASSERT_EQ (tree->root_node->left->key, 5u);
  ASSERT_EQ (tree->root_node->left->right, nullptr);

  splay_tree_remove (tree, 10);
  ASSERT_NE (tree->root_node, nullptr);
  EXPECT_EQ (tree->root_node->key, 5u);
  ASSERT_NE (tree->root_node->right, nullptr);
  EXPECT_EQ (tree->root_node->right->key, 20u);

  /* An absent key changes nothing but the shape.  */
  splay_tree_remove (tree, 7);
  EXPECT_NE (splay_tree_lookup (tree, 5), nullptr);
  EXPECT_NE (splay_tree_lookup (tree, 20), nullptr);
  splay_tree_delete (tree);
}

TEST (SplayTree, NeighboursAtTheEdges)
{
  splay_tree tree = splay_tree_new (splay_tree_compare_ints, nullptr,
				    nullptr);
  EXPECT_EQ (splay_tree_predecessor (tree, 1), nullptr);
  EXPECT_EQ (splay_tree_successor (tree, 1), nullptr);
  EXPECT_EQ (splay_tree_min (tree), nullptr);
  EXPECT_EQ (splay_tree_max (tree), nullptr);

  for (int k : { 10, 20, 30 })
    splay_tree_insert (tree, (splay_tree_key) k, 0);
  struct { int key, pred, succ; } cases[] = {
    { 5, -1, 10 }, { 10, -1, 20 }, { 15, 10, 20 }, { 20, 10, 30 },
    { 30, 20, -1 }, { 35, 30, -1 },
  };
  for (auto c : cases)
    {
      splay_tree_node p = splay_tree_predecessor (tree, c.key);
      splay_tree_node s = splay_tree_successor (tree, c.key);
      EXPECT_EQ (p ? (int) p->key : -1, c.pred) << c.key;
      EXPECT_EQ (s ? (int) s->key : -1, c.succ) << c.key;
    }

  /* Min and max do not restructure.  */
  splay_tree_node root = tree->root_node;
  EXPECT_EQ (splay_tree_min (tree)->key, 10u);
  EXPECT_EQ (splay_tree_max (tree)->key, 30u);
  EXPECT_EQ (tree->root_node, root);
  splay_tree_delete (tree);
}

int
collect (splay_tree_node n, void *data)
{
  ((std::vector<splay_tree_key> *) data)->push_back (n->key);
  return 0;
}

int
stop_at_100 (splay_tree_node n, void *)
{
  return n->key == 100 ? 7 : 0;
}

TEST (SplayTree, ForeachWalksDeepSpineInOrder)
{
  splay_tree tree = splay_tree_new (splay_tree_compare_ints, nullptr,
				    nullptr);
  /* Increasing insertions leave a left spine of 250 entries, more than
     the walk's first stack holds.  */
  for (int k = 1; k <= 250; k++)
    splay_tree_insert (tree, (splay_tree_key) k, 0);
  std::vector<splay_tree_key> seen;
  EXPECT_EQ (splay_tree_foreach (tree, collect, &seen), 0);
  ASSERT_EQ (seen.size (), 250u);
  for (size_t i = 0; i < seen.size (); i++)
    ASSERT_EQ (seen[i], i + 1);
  EXPECT_EQ (splay_tree_foreach (tree, stop_at_100, nullptr), 7);
  splay_tree_delete (tree);
}

TEST (SplayTree, ComparisonFunctions)
{
  /* Only the low 32 bits count, as a signed int.  */
  EXPECT_EQ (splay_tree_compare_ints (0xffffffffu, 1), -1);
  EXPECT_EQ (splay_tree_compare_ints (0x100000005ull, 5), 0);
  EXPECT_EQ (splay_tree_compare_pointers (0xffffffffffffffffull, 1), 1);
  EXPECT_EQ (splay_tree_compare_pointers (3, 3), 0);
  EXPECT_LT (splay_tree_compare_strings ((splay_tree_key) "abc",
					 (splay_tree_key) "abd"), 0);

  splay_tree tree = splay_tree_new (splay_tree_compare_ints, nullptr,
				    nullptr);
  splay_tree_insert (tree, 1, 0);
  splay_tree_insert (tree, 0xffffffffu, 0);
  EXPECT_EQ (splay_tree_min (tree)->key, 0xffffffffu);
  splay_tree_delete (tree);
}

struct counting_allocator
{
  int allocations = 0;
  int frees = 0;
};

void *
counting_alloc (int size, void *data)
{
  ((counting_allocator *) data)->allocations++;
  return std::malloc ((size_t) size);
}

void
counting_free (void *p, void *data)
{
  ((counting_allocator *) data)->frees++;
  std::free (p);
}

TEST (SplayTree, DeleteHandsOverEverythingOnce)
{
  deleted_keys.clear ();
  deleted_values.clear ();
  counting_allocator a;
  splay_tree tree = splay_tree_new_with_allocator
    (splay_tree_compare_pointers, record_key, record_value, counting_alloc,
     counting_free, &a);
  std::mt19937 rng (7);
  std::map<splay_tree_key, splay_tree_value> model;
  for (int i = 0; i < 500; i++)
    {
      splay_tree_key k = rng () % 100000 + 1;
      if (model.count (k))
	continue;
      model[k] = k * 3;
      splay_tree_insert (tree, k, k * 3);
    }
  splay_tree_delete (tree);
  EXPECT_EQ (a.allocations, (int) model.size () + 1);
  EXPECT_EQ (a.frees, a.allocations);
  std::multiset<splay_tree_key> keys (deleted_keys.begin (),
				      deleted_keys.end ());
  std::multiset<splay_tree_value> values (deleted_values.begin (),
					  deleted_values.end ());
  ASSERT_EQ (keys.size (), model.size ());
  for (auto &kv : model)
    {
      EXPECT_EQ (keys.count (kv.first), 1u);
      EXPECT_EQ (values.count (kv.second), 1u);
    }
}

TEST (SplayTree, TypedAllocatorKeepsNodeAllocator)
{
  counting_allocator a;
  splay_tree tree = splay_tree_new_typed_alloc
    (splay_tree_compare_ints, nullptr, nullptr, counting_alloc,
     counting_alloc, counting_free, &a);
  EXPECT_EQ (tree->node_alloc_fn, counting_alloc);
  splay_tree_insert (tree, 1, 1);
  splay_tree_delete (tree);
  EXPECT_EQ (a.allocations, 2);
  EXPECT_EQ (a.frees, 2);
}

} // namespace
