/* The small C++ helpers: function_view, array_view, enum_flags,
   scoped_restore, ref_ptr and unique_xmalloc_ptr.  */

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "internal-problem.h"
#include "kivsupport/array-view.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/function-view.h"
#include "kivsupport/refcounted-object.h"
#include "kivsupport/scoped-restore.h"
#include "kivsupport/unique-xmalloc-ptr.h"

namespace
{

int
apply (kiv::function_view<int (int)> f, int x)
{
  return f (x);
}

int
twice (int x)
{
  return 2 * x;
}

TEST (FunctionViewTest, CallsAnyCallable)
{
  int base = 10;
  auto add = [&] (int x) { return base + x; };
  EXPECT_EQ (apply (add, 5), 15);
  base = 20;
  EXPECT_EQ (apply (add, 5), 25);

  EXPECT_EQ (apply (twice, 4), 8);
  EXPECT_EQ (apply (&twice, 4), 8);

  struct counter
  {
    int calls = 0;
    int operator() (int x) { calls++; return x; }
  } c;
  apply (c, 1);
  apply (c, 1);
  /* The view refers to the object, it does not copy it.  */
  EXPECT_EQ (c.calls, 2);

  /* A result that converts.  */
  kiv::function_view<long (int)> widen = twice;
  EXPECT_EQ (widen (3), 6L);

  kiv::function_view<void (int)> discard = twice;
  discard (1);

  kiv::function_view<int (int)> null_view = nullptr;
  EXPECT_TRUE (null_view == nullptr);
  EXPECT_FALSE (kiv::function_view<int (int)> (twice) == nullptr);
}

int
sum (kiv::array_view<const int> v)
{
  int s = 0;
  for (int x : v)
    s += x;
  return s;
}

TEST (ArrayViewTest, ViewsAndSlices)
{
  std::vector<int> vec { 1, 2, 3, 4 };
  int arr[] = { 5, 6 };
  int one = 7;

  EXPECT_EQ (sum (vec), 10);
  EXPECT_EQ (sum (arr), 11);
  EXPECT_EQ (sum (one), 7);
  EXPECT_EQ (sum ({}), 0);
  EXPECT_EQ (sum (kiv::array_view<const int> (vec.data (), 2)), 3);

  /* A mutable view writes through.  */
  kiv::array_view<int> view (vec);
  view[0] = 100;
  EXPECT_EQ (vec[0], 100);

  kiv::array_view<const int> cview = view;
  EXPECT_EQ (cview.size (), 4u);
  EXPECT_EQ (sum (cview.slice (1, 2)), 5);
  EXPECT_EQ (sum (cview.slice (3)), 4);
  EXPECT_TRUE (cview.slice (4).empty ());

  std::vector<int> same { 100, 2, 3, 4 };
  EXPECT_TRUE (cview == kiv::array_view<const int> (same));
  same[3] = 0;
  EXPECT_TRUE (cview != kiv::array_view<const int> (same));

  /* Slices out of range are bugs, not silent overreads.  */
  EXPECT_NE (internal_error_of ([&] () { cview.slice (3, 2); }), "");
  EXPECT_NE (internal_error_of ([&] () { cview.slice (5); }), "");
}

enum test_flag
{
  FLAG_A = 1 << 0,
  FLAG_B = 1 << 1,
  FLAG_C = 1 << 2,
};
DEF_ENUM_FLAGS_TYPE (enum test_flag, test_flags);

TEST (EnumFlagsTest, SetOperations)
{
  test_flags f;
  EXPECT_FALSE (f);
  EXPECT_EQ (f.raw (), 0);

  f = FLAG_A | FLAG_C;
  EXPECT_TRUE (f & FLAG_A);
  EXPECT_FALSE (f & FLAG_B);
  EXPECT_EQ (f.raw (), 5);

  f |= FLAG_B;
  f &= ~FLAG_A;
  EXPECT_EQ (f, FLAG_B | FLAG_C);
  f ^= FLAG_C;
  EXPECT_EQ (f, test_flags (FLAG_B));
  EXPECT_NE (f, test_flags (FLAG_A));

  f = 0;
  EXPECT_FALSE (f);
}

TEST (ScopedRestoreTest, RestoresOnExitAndException)
{
  int value = 1;
  {
    scoped_restore r = make_scoped_restore (&value, 2);
    EXPECT_EQ (value, 2);
    value = 3;
  }
  EXPECT_EQ (value, 1);

  std::string text = "old";
  try
    {
      scoped_restore r = make_scoped_restore (&text, "new");
      EXPECT_EQ (text, "new");
      throw 1;
    }
  catch (int)
    {
    }
  EXPECT_EQ (text, "old");

  {
    scoped_restore r = make_scoped_restore (&value);
    value = 9;
    r.release ();
  }
  EXPECT_EQ (value, 9);
}

struct counted : public refcounted_object
{
  explicit counted (int *deleted) : m_deleted (deleted) {}
  ~counted () { ++*m_deleted; }
  int *m_deleted;
};

typedef kiv::ref_ptr<counted, refcounted_object_delete_ref_policy<counted>>
  counted_ref;

TEST (RefPtrTest, CountsAndDeletesAtZero)
{
  int deleted = 0;
  counted *obj = new counted (&deleted);
  {
    counted_ref a (obj);
    EXPECT_EQ (obj->refcount (), 1);
    {
      counted_ref b = a;
      EXPECT_EQ (obj->refcount (), 2);
      counted_ref c = std::move (b);
      EXPECT_EQ (b, nullptr);
      EXPECT_EQ (obj->refcount (), 2);
      EXPECT_EQ (c, a);
    }
    EXPECT_EQ (obj->refcount (), 1);

    /* Self-assignment keeps the object alive.  */
    counted_ref &alias = a;
    a = alias;
    EXPECT_EQ (obj->refcount (), 1);
    EXPECT_EQ (deleted, 0);
  }
  EXPECT_EQ (deleted, 1);

  /* reset to the object already held does not free it on the way.  */
  counted *obj2 = new counted (&deleted);
  counted_ref r (obj2);
  r.reset (obj2);
  EXPECT_EQ (obj2->refcount (), 1);
  r.reset (nullptr);
  EXPECT_EQ (deleted, 2);
}

TEST (RefPtrTest, DecrefBelowZeroIsABug)
{
  int deleted = 0;
  counted obj (&deleted);
  EXPECT_EQ (internal_error_of ([&] () { obj.decref (); }),
	     "decref: Assertion `m_refcount > 0' failed.");
}

TEST (UniqueXmallocPtrTest, ReleasesWithRplFree)
{
  kiv::unique_xmalloc_ptr<char> s = kiv::make_unique_xstrdup ("text");
  EXPECT_STREQ (s.get (), "text");
  kiv::unique_xmalloc_ptr<int[]> arr ((int *) xcalloc (4, sizeof (int)));
  arr[3] = 1;
  EXPECT_EQ (arr[3], 1);
}

}
