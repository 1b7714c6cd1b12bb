/* Value records: bit ranges, copies and comparisons, lazy fetching,
   limits, the value history and convenience variables.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/kivarch/kivarch.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"
#include "debugger/values/valprint.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class ValueTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_values_test_env (); }
};

TEST_F (ValueTest, RangeInsertionMerges)
{
  struct type *a = lookup_array_range_type (bt ()->builtin_char, 0, 3);
  struct value *v = value::allocate (a);
  v->mark_bits_unavailable (0, 8);
  v->mark_bits_unavailable (8, 8);
  ASSERT_EQ (v->unavailable_ranges ().size (), 1u);
  EXPECT_EQ (v->unavailable_ranges ()[0].length, 16u);

  struct value *w = value::allocate (a);
  w->mark_bits_unavailable (0, 8);
  w->mark_bits_unavailable (9, 7);
  EXPECT_EQ (w->unavailable_ranges ().size (), 2u);
  w->mark_bits_unavailable (4, 8);
  ASSERT_EQ (w->unavailable_ranges ().size (), 1u);
  EXPECT_EQ (w->unavailable_ranges ()[0].offset, 0);
  EXPECT_EQ (w->unavailable_ranges ()[0].length, 16u);

  EXPECT_FALSE (w->bits_available (15, 1));
  EXPECT_TRUE (w->bits_available (16, 16));
}

TEST_F (ValueTest, EntirelyUnavailableAndErrors)
{
  struct value *v = value::allocate (bt ()->builtin_int);
  v->mark_bytes_unavailable (0, 4);
  EXPECT_TRUE (v->entirely_unavailable ());
  EXPECT_EQ (error_of ([&] () { v->contents (); }), "value is not available");
  EXPECT_EQ (print_to_string (v), "<unavailable>");

  struct value *o = value::allocate_optimized_out (bt ()->builtin_int);
  EXPECT_EQ (error_of ([&] () { o->contents (); }),
	     "value has been optimized out");
  EXPECT_EQ (print_to_string (o), "<optimized out>");
}

TEST_F (ValueTest, ContentsEqualityIgnoresMatchingUnavailableBits)
{
  struct type *a = lookup_array_range_type (bt ()->builtin_char, 0, 3);
  struct value *v1 = value::allocate (a);
  struct value *v2 = value::allocate (a);
  memcpy (v1->contents_raw ().data (), "abcd", 4);
  memcpy (v2->contents_raw ().data (), "abXd", 4);
  v1->mark_bits_unavailable (16, 8);
  v2->mark_bits_unavailable (16, 8);
  EXPECT_TRUE (v1->contents_eq (v2));

  struct value *v3 = value::allocate (a);
  memcpy (v3->contents_raw ().data (), "abcd", 4);
  EXPECT_FALSE (v1->contents_eq (v3));
}

TEST_F (ValueTest, MaxValueSize)
{
  type_allocator alloc (test_arch ());
  struct type *s = arch_composite_type (test_arch (), "big17",
					TYPE_CODE_STRUCT);
  s->set_length (17);
  int saved = max_value_size;
  max_value_size = 16;
  EXPECT_EQ (error_of ([&] () { value::allocate (s); }),
	     "value of type `big17' requires 17 bytes, which is more than "
	     "max-value-size");
  struct type *anon = arch_composite_type (test_arch (), nullptr,
					   TYPE_CODE_STRUCT);
  anon->set_length (17);
  EXPECT_EQ (error_of ([&] () { value::allocate (anon); }),
	     "value requires 17 bytes, which is more than max-value-size");
  max_value_size = saved;
  EXPECT_EQ (run ("set max-value-size 3"),
	     "ERROR: max-value-size set too low, increasing to 16 bytes");
  EXPECT_EQ (max_value_size, 16);
  EXPECT_EQ (run ("show max-value-size"), "Maximum value size is 16 bytes.\n");
  run ("set max-value-size unlimited");
  EXPECT_EQ (run ("show max-value-size"), "Maximum value size is unlimited.\n");
  max_value_size = saved;
}

/* A computed location that counts its reads.  */
static int computed_reads;

static void
counting_read (struct value *v)
{
  computed_reads++;
  memset (v->contents_raw ().data (), 7, v->type ()->length ());
}

static const struct lval_funcs counting_funcs = {
  counting_read, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
  nullptr
};

TEST_F (ValueTest, LazyValuesFetchOnce)
{
  computed_reads = 0;
  struct value *v = value::allocate_computed (bt ()->builtin_int,
					      &counting_funcs, nullptr);
  EXPECT_TRUE (v->lazy ());
  EXPECT_EQ (value_as_long (v), 0x07070707);
  EXPECT_EQ (value_as_long (v), 0x07070707);
  EXPECT_EQ (computed_reads, 1);

  struct value *z = value::zero (bt ()->builtin_int, lval_computed);
  EXPECT_EQ (z->lval (), not_lval);
  EXPECT_EQ (value_as_long (z), 0);
}

TEST_F (ValueTest, MemoryReadFailureIsAMemoryError)
{
  struct value *v = value_at_lazy (bt ()->builtin_int, 0x1000);
  EXPECT_TRUE (v->lazy ());
  EXPECT_EQ (error_of ([&] () { v->fetch_lazy (); }),
	     "Cannot access memory at address 0x1000");
  /* A failed fetch leaves the value lazy.  */
  EXPECT_TRUE (v->lazy ());
  EXPECT_FALSE (v->optimized_out ());
}

TEST_F (ValueTest, MarksAndRelease)
{
  struct value *mark = value_mark ();
  struct value *a = value_from_longest (bt ()->builtin_int, 1);
  struct value *b = value_from_longest (bt ()->builtin_int, 2);
  std::vector<value_ref_ptr> released = value_release_to_mark (mark);
  ASSERT_EQ (released.size (), 2u);
  EXPECT_EQ (released[0].get (), b);
  EXPECT_EQ (released[1].get (), a);
  EXPECT_EQ (value_mark (), mark);
}

TEST_F (ValueTest, BitFields)
{
  type_allocator alloc (test_arch ());
  struct type *s = arch_composite_type (test_arch (), "bits",
					TYPE_CODE_STRUCT);
  append_composite_type_field (s, "x", bt ()->builtin_int);
  s->field (0).set_bitsize (3);
  struct type *u = arch_composite_type (test_arch (), "ubits",
					TYPE_CODE_STRUCT);
  append_composite_type_field (u, "x", bt ()->builtin_unsigned_int);
  u->field (0).set_bitsize (3);

  kiv_byte bytes[4] = { 0x05, 0, 0, 0 };
  EXPECT_EQ (unpack_field_as_long (s, bytes, 0), -3);
  EXPECT_EQ (unpack_field_as_long (u, bytes, 0), 5);

  kiv_byte out[4] = { 0, 0, 0, 0 };
  std::string warned = output_of ([&] ()
    { modify_field (bt ()->builtin_int, out, 9, 0, 3); });
  EXPECT_NE (warned.find ("Value does not fit in 3 bits."), std::string::npos);
  EXPECT_EQ (out[0], 1);
  warned = output_of ([&] ()
    { modify_field (bt ()->builtin_int, out, -1, 0, 3); });
  EXPECT_EQ (warned, "");
  EXPECT_EQ (out[0], 7);
}

TEST_F (ValueTest, BiasedRange)
{
  type_allocator alloc (test_arch ());
  dynamic_prop lo, hi;
  lo.set_const_val (10);
  hi.set_const_val (265);
  struct type *r = create_range_type (alloc, bt ()->builtin_uint8, &lo, &hi,
				      10);
  kiv_byte b = 5;
  EXPECT_EQ (unpack_long (r, &b), 15);
  pack_long (&b, r, 15);
  EXPECT_EQ (b, 5);
  struct value *v = value_from_ulongest (r, 15);
  EXPECT_EQ (v->contents ()[0], 15);
}

TEST_F (ValueTest, History)
{
  /* The history is global and only grows: number relative to its
     current size.  */
  ULONGEST base = value_history_count ();
  if (base == 0)
    {
      EXPECT_EQ (error_of ([] () { access_value_history (0); }),
		 "The history is empty.");
      EXPECT_EQ (error_of ([] () { access_value_history (-1); }),
		 "History does not go back to $$1.");
    }
  for (int i = 1; i <= 3; i++)
    value_from_longest (bt ()->builtin_int, 100 + i)->record_latest ();
  int n = base + 3;
  EXPECT_EQ (value_as_long (access_value_history (0)), 103);
  EXPECT_EQ (value_as_long (access_value_history (-1)), 102);
  EXPECT_EQ (value_as_long (access_value_history (n - 2)), 101);
  EXPECT_EQ (error_of ([&] () { access_value_history (n + 1); }),
	     string_printf ("History has not yet reached $%d.", n + 1));
  EXPECT_EQ (error_of ([&] () { access_value_history (-n); }),
	     string_printf ("History does not go back to $$%d.", n));

  const char *text = "$$2";
  const char *end = text;
  EXPECT_EQ (value_as_long (value_from_history_ref (text, &end)), 101);
  EXPECT_EQ (*end, '\0');
  end = "$1abc";
  EXPECT_EQ (value_from_history_ref ("$1abc", &end), nullptr);
  end = "$_foo";
  EXPECT_EQ (value_from_history_ref ("$_foo", &end), nullptr);

  /* History values cannot be assigned to.  */
  EXPECT_FALSE (access_value_history (0)->modifiable ());
}

TEST_F (ValueTest, ConvenienceVariables)
{
  struct internalvar *v = lookup_internalvar ("vtest");
  EXPECT_EQ (value_of_internalvar (test_arch (), v)->type ()->code (),
	     TYPE_CODE_VOID);
  set_internalvar_integer (v, 5);
  LONGEST l;
  ASSERT_TRUE (get_internalvar_integer (v, &l));
  EXPECT_EQ (l, 5);

  /* An assigned value is copied and fetched at once.  */
  computed_reads = 0;
  struct value *c = value::allocate_computed (bt ()->builtin_int,
					      &counting_funcs, nullptr);
  set_internalvar (v, c);
  EXPECT_EQ (computed_reads, 1);
  struct value *r1 = value_of_internalvar (test_arch (), v);
  struct value *r2 = value_of_internalvar (test_arch (), v);
  EXPECT_EQ (value_as_long (r1), value_as_long (r2));
  EXPECT_EQ (computed_reads, 1);
  /* A computed value keeps its own location.  */
  EXPECT_EQ (r1->lval (), lval_computed);

  /* Assignment through the value goes back into the variable.  */
  set_internalvar (v, value_from_longest (bt ()->builtin_int, 7));
  r1 = value_of_internalvar (test_arch (), v);
  EXPECT_EQ (r1->lval (), lval_internalvar);
  value_assign (r1, value_from_longest (bt ()->builtin_int, 42));
  EXPECT_EQ (value_as_long (value_of_internalvar (test_arch (), v)), 42);

  struct internalvar *isvoid = lookup_only_internalvar ("_isvoid");
  ASSERT_NE (isvoid, nullptr);
  EXPECT_EQ (error_of ([&] ()
	       { set_internalvar (isvoid,
				  value_from_longest (bt ()->builtin_int, 1)); }),
	     "Cannot overwrite convenience function _isvoid");
  /* A copy of the function is not canonical.  */
  struct internalvar *copy = lookup_internalvar ("isv_copy");
  set_internalvar (copy, value_of_internalvar (test_arch (), isvoid));
  set_internalvar (copy, value_from_longest (bt ()->builtin_int, 1));

  set_internalvar_string (v, "hi");
  EXPECT_EQ (print_to_string (value_of_internalvar (test_arch (), v)),
	     "\"hi\"");
}

TEST_F (ValueTest, ShowConvenienceListsVariables)
{
  lookup_internalvar ("zz_shown");
  set_internalvar_integer (lookup_internalvar ("zz_shown"), 12);
  std::string out = run ("show convenience");
  EXPECT_NE (out.find ("$zz_shown = 12\n"), std::string::npos);
  EXPECT_NE (out.find ("$_isvoid = <internal function _isvoid>\n"),
	     std::string::npos);
}

} /* namespace */

namespace {

class MemberTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_values_test_env (); }
};

TEST_F (MemberTest, FieldsThroughAnonymousUnionsAndBases)
{
  struct type *i = bt ()->builtin_int;
  /* struct inner { int a; int b; } used as an anonymous union member.  */
  struct type *u = arch_composite_type (test_arch (), nullptr,
					TYPE_CODE_UNION);
  append_composite_type_field (u, "a", i);
  append_composite_type_field (u, "b", bt ()->builtin_short);
  struct type *s = arch_composite_type (test_arch (), "outer",
					TYPE_CODE_STRUCT);
  append_composite_type_field (s, "x", i);
  append_composite_type_field (s, "", u);
  s->field (1).set_loc_bitpos (32);
  s->set_length (8);

  struct value *v = value::allocate (s);
  store_signed_integer (v->contents_raw ().data () + 4, 4,
			MIRT_ENDIAN_LITTLE, 77);
  struct value *obj = v;
  EXPECT_EQ (value_as_long (value_struct_elt (&obj, {}, "a", nullptr,
					      "structure")), 77);
  struct_elt elt = lookup_struct_elt (s, "a", 0);
  EXPECT_EQ (elt.offset, 32);

  EXPECT_EQ (error_of ([&] ()
	       { value_struct_elt (&obj, {}, "nope", nullptr, "structure"); }),
	     "There is no member named nope.");
  struct value *num = value_from_longest (i, 1);
  EXPECT_EQ (error_of ([&] ()
	       { value_struct_elt (&num, {}, "a", nullptr, "structure"); }),
	     "Attempt to extract a component of a value that is not a "
	     "structure.");
}

TEST_F (MemberTest, AmbiguousMembersListTheirPaths)
{
  struct type *i = bt ()->builtin_int;
  struct type *a = arch_composite_type (test_arch (), "A", TYPE_CODE_STRUCT);
  append_composite_type_field (a, "m", i);
  struct type *b = arch_composite_type (test_arch (), "B", TYPE_CODE_STRUCT);
  append_composite_type_field (b, "m", i);
  struct type *c = arch_composite_type (test_arch (), "C", TYPE_CODE_STRUCT);
  allocate_cplus_struct_type (c);
  append_composite_type_field (c, "A", a);
  append_composite_type_field (c, "B", b);
  TYPE_CPLUS_SPECIFIC (c)->n_baseclasses = 2;

  struct value *v = value::allocate (c);
  EXPECT_EQ (error_of ([&] () { search_struct_field ("m", v, c, 0); }),
	     "Request for member 'm' is ambiguous in type 'C'. Candidates are:"
	     "\n  'int A::m' (C -> A)\n  'int B::m' (C -> B)");
  EXPECT_NE (search_struct_field ("B", v, c, 1), nullptr);
  EXPECT_EQ (run ("show overload-resolution"),
	     "Overload resolution in evaluating C++ functions is on.\n");
}

} /* namespace */

namespace {

TEST (InitIfUndefinedTest, SetsOnceAndChecksItsArgument)
{
  ensure_values_test_env ();
  EXPECT_EQ (run ("init-if-undefined $iiu = 5"), "");
  EXPECT_EQ (run ("init-if-undefined $iiu = 6"), "");
  LONGEST l = 0;
  ASSERT_TRUE (get_internalvar_integer (lookup_internalvar ("iiu"), &l));
  EXPECT_EQ (l, 5);
  EXPECT_EQ (run ("init-if-undefined 5"),
	     "ERROR: Init-if-undefined requires an assignment expression.");
}

TEST (ShowValuesTest, ShowsTheLastTen)
{
  ensure_values_test_env ();
  for (int i = 0; i < 12; i++)
    value_from_longest (bt ()->builtin_int, 1000 + i)->record_latest ();
  int n = value_history_count ();
  std::string out = run ("show values");
  EXPECT_NE (out.find (string_printf ("$%d = 1011\n", n)), std::string::npos);
  EXPECT_EQ (out.find (string_printf ("$%d = ", n - 10)), std::string::npos);
  std::string around = run (string_printf ("show values %d", n - 3).c_str ());
  EXPECT_NE (around.find (string_printf ("$%d = ", n - 8)), std::string::npos);
}

} /* namespace */
