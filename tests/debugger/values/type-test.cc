/* Type records, derived types, typedef resolution, built-in types and
   predicates, and overload ranking.  */

#include <gtest/gtest.h>

#include "debugger/values/type.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/value.h"
#include "libtorv/hashtab.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class TypeTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_values_test_env (); }
};

int
ring_size (struct type *t)
{
  int n = 0;
  struct type *i = t;
  do
    {
      n++;
      i = i->chain;
    }
  while (i != t);
  return n;
}

TEST_F (TypeTest, FreshTypeAndAllocator)
{
  type_allocator alloc (test_arch ());
  struct type *t = alloc.new_type ();
  EXPECT_EQ (t->code (), TYPE_CODE_UNDEF);
  EXPECT_EQ (t->length (), 0u);
  EXPECT_EQ (t->name (), nullptr);
  EXPECT_EQ (t->chain, t);
  EXPECT_FALSE (t->is_objfile_owned ());

  struct type *i0 = alloc.new_type (TYPE_CODE_INT, 0, "int0_t");
  EXPECT_EQ (i0->length (), 0u);

  t->alloc_fields (0);
  EXPECT_EQ (t->fields (), nullptr);
}

TEST_F (TypeTest, PointersAndQualifiedRings)
{
  struct type *i = bt ()->builtin_int;
  struct type *p1 = lookup_pointer_type (i);
  EXPECT_EQ (p1, lookup_pointer_type (i));
  EXPECT_EQ (p1->length (), 8u);
  EXPECT_TRUE (p1->is_unsigned ());

  /* A private copy keeps the builtin's ring untouched.  */
  type_allocator alloc (test_arch ());
  struct type *t = init_integer_type (alloc, 32, 0, "myint");
  struct type *c1 = make_cv_type (1, 0, t, nullptr);
  struct type *c2 = make_cv_type (1, 0, t, nullptr);
  EXPECT_EQ (c1, c2);
  EXPECT_EQ (ring_size (t), 2);
  EXPECT_NE (lookup_pointer_type (c1), lookup_pointer_type (t));
  EXPECT_EQ (c1->main_type, t->main_type);

  struct type *cva = make_atomic_type (make_cv_type (1, 1, t, nullptr));
  struct type *unq = make_unqualified_type (cva);
  EXPECT_TRUE (unq->is_atomic ());
  EXPECT_FALSE (unq->is_const ());
  EXPECT_FALSE (unq->is_volatile ());
}

TEST_F (TypeTest, PointerStorageRebuildsInPlace)
{
  type_allocator alloc (test_arch ());
  struct type *storage = alloc.new_type (TYPE_CODE_STRUCT, 0, "old");
  struct type *p = storage;
  make_pointer_type (bt ()->builtin_char, &p);
  EXPECT_EQ (p, storage);
  EXPECT_EQ (storage->code (), TYPE_CODE_PTR);
  EXPECT_EQ (storage->target_type (), bt ()->builtin_char);
}

TEST_F (TypeTest, FunctionTypesWithArguments)
{
  struct type *i = bt ()->builtin_int;
  struct type *va[] = { i, nullptr };
  struct type *f1 = lookup_function_type_with_arguments (i, 2, va);
  EXPECT_TRUE (f1->has_varargs ());
  EXPECT_FALSE (f1->is_prototyped ());
  EXPECT_EQ (f1->num_fields (), 1u);

  struct type *vd[] = { bt ()->builtin_void };
  struct type *f2 = lookup_function_type_with_arguments (i, 1, vd);
  EXPECT_TRUE (f2->is_prototyped ());
  EXPECT_EQ (f2->num_fields (), 0u);

  struct type *f3 = lookup_function_type_with_arguments (i, 0, nullptr);
  EXPECT_FALSE (f3->is_prototyped ());
  EXPECT_EQ (f3->num_fields (), 0u);
}

TEST_F (TypeTest, RangeSignednessAndArrays)
{
  type_allocator alloc (test_arch ());
  struct type *i = bt ()->builtin_int;
  EXPECT_TRUE (create_static_range_type (alloc, i, 0, 100)->is_unsigned ());
  EXPECT_FALSE (create_static_range_type (alloc, i, 5, -1)->is_unsigned ());
  EXPECT_FALSE (create_static_range_type (alloc, i, -3, 4)->is_unsigned ());

  /* A negative bound: empty, length 0, retried later.  */
  struct type *empty = lookup_array_range_type (i, 1, 0);
  EXPECT_EQ (empty->length (), 0u);
  EXPECT_TRUE (empty->target_is_stub ());

  struct type *a10 = lookup_array_range_type (i, 0, 9);
  EXPECT_EQ (a10->length (), 40u);
  LONGEST lo, hi;
  ASSERT_TRUE (get_array_bounds (a10, &lo, &hi));
  EXPECT_EQ (lo, 0);
  EXPECT_EQ (hi, 9);

  struct type *v = init_vector_type (bt ()->builtin_int8, 16);
  EXPECT_EQ (v->length (), 16u);
  EXPECT_TRUE (v->is_vector ());
  EXPECT_TRUE (TYPE_NOTTEXT (v->target_type ()));
}

TEST_F (TypeTest, HugeArrayBoundsDoNotOverflowSilently)
{
  /* An array claiming 2^61 elements of 8 bytes: the length wraps in 64
     bits and must not be trusted for an allocation; values refuse it
     through max-value-size.  */
  struct type *big = lookup_array_range_type (bt ()->builtin_long, 0,
					      ((LONGEST) 1 << 40));
  EXPECT_GT (big->length (), (ULONGEST) 1 << 40);
  EXPECT_NE (error_of ([&] () { value::allocate (big); }), "");
}

TEST_F (TypeTest, DiscreteBounds)
{
  struct {
    struct type *t;
    bool known;
    LONGEST lo, hi;
  } cases[] = {
    { bt ()->builtin_unsigned_int, true, 0, 4294967295 },
    { bt ()->builtin_long_long, true, INT64_MIN, INT64_MAX },
    { bt ()->builtin_int128, false, 0, 0 },
    { bt ()->builtin_bool, true, 0, 1 },
    { bt ()->builtin_unsigned_long, true, 0, -1 },
  };
  for (const auto &c : cases)
    {
      LONGEST lo = 0, hi = 0;
      EXPECT_EQ (get_discrete_bounds (c.t, &lo, &hi), c.known) << c.t->name ();
      if (c.known)
	{
	  EXPECT_EQ (lo, c.lo) << c.t->name ();
	  EXPECT_EQ (hi, c.hi) << c.t->name ();
	}
    }
}

struct type *
make_enum (std::vector<std::pair<const char *, LONGEST>> values,
	   bool flag = false)
{
  type_allocator alloc (test_arch ());
  struct type *e = alloc.new_type (TYPE_CODE_ENUM, 32, "E");
  e->alloc_fields (values.size ());
  for (size_t i = 0; i < values.size (); i++)
    {
      e->field (i).set_name (values[i].first);
      e->field (i).set_loc_enumval (values[i].second);
    }
  e->set_is_flag_enum (flag);
  return e;
}

TEST_F (TypeTest, EnumBoundsAndSets)
{
  struct type *e = make_enum ({{"A", 5}, {"B", -3}, {"C", 9}});
  LONGEST lo, hi;
  ASSERT_TRUE (get_discrete_bounds (e, &lo, &hi));
  EXPECT_EQ (lo, -3);
  EXPECT_EQ (hi, 9);
  LONGEST pos;
  EXPECT_FALSE (discrete_position (e, 4, &pos));
  EXPECT_TRUE (discrete_position (e, 9, &pos));
  EXPECT_EQ (pos, 2);

  struct type *e10 = make_enum ({{"Z", 0}, {"N", 9}});
  type_allocator alloc (test_arch ());
  struct type *s = create_set_type (alloc, e10);
  EXPECT_EQ (s->length (), 2u);
  EXPECT_TRUE (s->is_unsigned ());
}

TEST_F (TypeTest, ComplexFlagsCompositeAndAlign)
{
  type_allocator alloc (test_arch ());
  struct type *f = init_float_type (alloc, 32, "float",
				    floatformats_ieee_single);
  struct type *c = init_complex_type (nullptr, f);
  EXPECT_STREQ (c->name (), "_Complex float");
  EXPECT_EQ (init_complex_type ("other", f), c);
  EXPECT_EQ (c->length (), 8u);

  struct type *flags = arch_flags_type (test_arch (), "fl", 8);
  append_flags_type_field (flags, 6, 2, bt ()->builtin_uint8, "hi");
  EXPECT_EQ (flags->num_fields (), 1u);

  struct type *s4 = arch_composite_type (test_arch (), "s4", TYPE_CODE_STRUCT);
  append_composite_type_field (s4, "a", bt ()->builtin_int8);
  append_composite_type_field_aligned (s4, "b", bt ()->builtin_int32, 4);
  EXPECT_EQ (s4->field (1).loc_bitpos (), 32);
  EXPECT_EQ (s4->length (), 8u);

  struct type *s0 = arch_composite_type (test_arch (), "s0", TYPE_CODE_STRUCT);
  append_composite_type_field (s0, "a", bt ()->builtin_int8);
  append_composite_type_field (s0, "b", bt ()->builtin_int32);
  EXPECT_EQ (s0->field (1).loc_bitpos (), 8);
  EXPECT_EQ (s0->length (), 5u);

  struct type *sh = arch_composite_type (test_arch (), "sh", TYPE_CODE_STRUCT);
  append_composite_type_field (sh, "s", bt ()->builtin_short);
  EXPECT_EQ (type_align (sh), 2u);
  struct type *empty = arch_composite_type (test_arch (), "e",
					    TYPE_CODE_STRUCT);
  EXPECT_EQ (type_align (empty), 1u);
}

TEST_F (TypeTest, LimitsAndPredicates)
{
  LONGEST mn, mx;
  get_signed_type_minmax (bt ()->builtin_int64, &mn, &mx);
  EXPECT_EQ (mn, INT64_MIN);
  EXPECT_EQ (mx, INT64_MAX);
  EXPECT_EQ (get_unsigned_type_max (bt ()->builtin_uint16), 65535u);

  struct type *one = lookup_array_range_type (bt ()->builtin_int, 0, 0);
  type_allocator alloc (test_arch ());
  struct type *s = arch_composite_type (test_arch (), "w", TYPE_CODE_STRUCT);
  append_composite_type_field (s, "a", one);
  EXPECT_TRUE (is_scalar_type_recursive (s));
  EXPECT_FALSE (is_scalar_type_recursive
		  (lookup_array_range_type (bt ()->builtin_int, 0, 1)));
}

TEST_F (TypeTest, BuiltinTable)
{
  EXPECT_EQ (builtin_type (test_arch ()), bt ());
  EXPECT_TRUE (bt ()->builtin_char->has_no_signedness ());
  EXPECT_EQ (bt ()->builtin_int0->length (), 0u);
  EXPECT_STREQ (bt ()->builtin_long_double->name (), "long double");
  EXPECT_EQ (bt ()->builtin_data_ptr->target_type (), bt ()->builtin_void);
}

TEST_F (TypeTest, DeepCopyOfArchTypeIsIdentity)
{
  htab *copied = create_copied_types_hash ();
  EXPECT_EQ (copy_type_recursive (bt ()->builtin_int, copied),
	     bt ()->builtin_int);
  htab_delete (copied);
}

TEST_F (TypeTest, ShallowCopySharesFields)
{
  struct type *s = arch_composite_type (test_arch (), "cp", TYPE_CODE_STRUCT);
  append_composite_type_field (s, "a", bt ()->builtin_int);
  struct type *c = copy_type (s);
  EXPECT_EQ (c->fields (), s->fields ());
  EXPECT_EQ (c->chain, c);
}

TEST_F (TypeTest, DeepEqualityAndShallowEquality)
{
  struct type *node1 = arch_composite_type (test_arch (), "node",
					    TYPE_CODE_STRUCT);
  append_composite_type_field (node1, "next", lookup_pointer_type (node1));
  struct type *node2 = arch_composite_type (test_arch (), "node",
					    TYPE_CODE_STRUCT);
  append_composite_type_field (node2, "next", lookup_pointer_type (node2));
  node1->set_length (8);
  node2->set_length (8);
  EXPECT_TRUE (types_deeply_equal (node1, node2));

  struct type *bf1 = arch_composite_type (test_arch (), "bf",
					  TYPE_CODE_STRUCT);
  append_composite_type_field (bf1, "x", bt ()->builtin_int);
  struct type *bf2 = arch_composite_type (test_arch (), "bf",
					  TYPE_CODE_STRUCT);
  append_composite_type_field (bf2, "x", bt ()->builtin_int);
  bf2->field (0).set_bitsize (3);
  EXPECT_FALSE (types_deeply_equal (bf1, bf2));

  EXPECT_TRUE (types_equal (make_cv_type (1, 0, bt ()->builtin_int, nullptr),
			    bt ()->builtin_int));
}

struct rank_case
{
  const char *what;
  struct type *parm;
  struct type *arg;
  short rank, subrank;
};

TEST_F (TypeTest, RankOneType)
{
  struct type *cchar = make_cv_type (1, 0, bt ()->builtin_char, nullptr);
  rank_case cases[] = {
    { "short to int", bt ()->builtin_int, bt ()->builtin_short, 1, 0 },
    { "long to int", bt ()->builtin_int, bt ()->builtin_long, 2, 0 },
    { "unsigned to int", bt ()->builtin_int, bt ()->builtin_unsigned_int,
      2, 0 },
    { "float to double", bt ()->builtin_double, bt ()->builtin_float, 1, 0 },
    { "double to float", bt ()->builtin_float, bt ()->builtin_double, 2, 0 },
    { "int& to int", bt ()->builtin_int,
      lookup_lvalue_reference_type (bt ()->builtin_int), 0, 1 },
    { "const char* to char*", lookup_pointer_type (bt ()->builtin_char),
      lookup_pointer_type (cchar), 1, 1 },
    { "int* to void*", bt ()->builtin_data_ptr,
      lookup_pointer_type (bt ()->builtin_int), 2, 0 },
  };
  for (const auto &c : cases)
    {
      struct rank r = rank_one_type (c.parm, c.arg, nullptr);
      EXPECT_EQ (r.rank, c.rank) << c.what;
      EXPECT_EQ (r.subrank, c.subrank) << c.what;
    }
}

TEST_F (TypeTest, RankNullPointerConstantsAndStrictness)
{
  struct type *pc = lookup_pointer_type (bt ()->builtin_char);
  struct value *zero = value_from_longest (bt ()->builtin_int, 0);
  struct value *five = value_from_longest (bt ()->builtin_int, 5);
  EXPECT_EQ (rank_one_type (pc, bt ()->builtin_int, zero).rank, 2);
  EXPECT_EQ (rank_one_type (pc, bt ()->builtin_int, five).rank, 100);
  strict_type_checking = false;
  EXPECT_EQ (rank_one_type (pc, bt ()->builtin_int, five).rank, 3);
  strict_type_checking = true;
}

TEST_F (TypeTest, CompareBadness)
{
  badness_vector a = { {0, 0}, {1, 0} }, b = { {0, 0}, {2, 0} };
  EXPECT_EQ (compare_badness (a, b), 2);
  badness_vector c = { {0, 0}, {1, 0}, {2, 0} };
  badness_vector d = { {0, 0}, {2, 0}, {1, 0} };
  EXPECT_EQ (compare_badness (c, d), 1);
  badness_vector e = { {0, 0}, {0, 0}, {100, 0} };
  badness_vector f = { {0, 0}, {1, 0}, {1, 0} };
  EXPECT_EQ (compare_badness (e, f), 3);
}

TEST_F (TypeTest, RankFunction)
{
  struct type *parms[] = { bt ()->builtin_int, bt ()->builtin_int };
  struct value *one = value_from_longest (bt ()->builtin_int, 1);
  struct value *args1[] = { one };
  badness_vector bv = rank_function (parms, args1);
  ASSERT_EQ (bv.size (), 2u);
  EXPECT_EQ (bv[0].rank, 100);

  struct type *parms1[] = { bt ()->builtin_int };
  struct value *args2[] = { one, value_from_longest (bt ()->builtin_int, 2) };
  badness_vector bv2 = rank_function (parms1, args2, true);
  ASSERT_EQ (bv2.size (), 3u);
  EXPECT_EQ (bv2[0].rank, 0);
  EXPECT_EQ (bv2[1].rank, 0);
  EXPECT_EQ (bv2[2].rank, 4);
}

TEST_F (TypeTest, TypeStack)
{
  /* A pointer piece, then const inserted: a constant pointer to char.  */
  type_stack ts;
  ts.push (tp_pointer);
  ts.insert (tp_const);
  struct type *t = ts.follow_types (bt ()->builtin_char);
  EXPECT_EQ (t->code (), TYPE_CODE_PTR);
  EXPECT_TRUE (t->is_const ());
  EXPECT_FALSE (t->target_type ()->is_const ());

  type_stack arr;
  arr.push (-1);
  arr.push (tp_array_of);
  struct type *a = arr.follow_types (bt ()->builtin_int);
  EXPECT_EQ (a->code (), TYPE_CODE_ARRAY);
  EXPECT_EQ (a->bounds ()->high.kind (), PROP_UNDEFINED);
}

} /* namespace */

namespace {

TEST (TypeHostileTest, EnormousBoundsSaturateTheLength)
{
  ensure_values_test_env ();
  /* 2^62 + 1 elements of 8 bytes do not fit 64 bits: the length must not
     wrap to something small.  */
  struct type *a = lookup_array_range_type (bt ()->builtin_long, 0,
					    (LONGEST) 1 << 62);
  EXPECT_EQ (a->length (), ~(ULONGEST) 0);
  EXPECT_NE (error_of ([&] () { value::allocate (a); }), "");

  /* The whole 64-bit range of bounds.  */
  struct type *b = lookup_array_range_type (bt ()->builtin_char, INT64_MIN,
					    INT64_MAX);
  EXPECT_EQ (b->length (), ~(ULONGEST) 0);
}

} /* namespace */
