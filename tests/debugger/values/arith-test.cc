/* Value arithmetic and casts.  */

#include <gtest/gtest.h>

#include "debugger/values/kiv-mpz.h"
#include "debugger/values/target-float.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class ArithTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_values_test_env (); }
};

struct value *
i32 (LONGEST v)
{
  return value_from_longest (bt ()->builtin_int, v);
}

struct value *
u32 (ULONGEST v)
{
  return value_from_ulongest (bt ()->builtin_unsigned_int, v);
}

struct value *
dbl (double d)
{
  return value_from_host_double (bt ()->builtin_double, d);
}

struct binop_case
{
  const char *what;
  struct value *(*a) ();
  struct value *(*b) ();
  enum exp_opcode op;
  const char *printed;
  const char *result_type;
};

TEST_F (ArithTest, IntegerTable)
{
  binop_case cases[] = {
    { "-7/2", [] { return i32 (-7); }, [] { return i32 (2); }, BINOP_DIV,
      "-3", "int" },
    { "-7%2", [] { return i32 (-7); }, [] { return i32 (2); }, BINOP_REM,
      "-1", "int" },
    { "-7 mod 2", [] { return i32 (-7); }, [] { return i32 (2); }, BINOP_MOD,
      "-1", "int" },
    { "5 mod 0", [] { return i32 (5); }, [] { return i32 (0); }, BINOP_MOD,
      "5", "int" },
    { "uint max + 1", [] { return u32 (4294967295u); },
      [] { return i32 (1); }, BINOP_ADD, "0", "unsigned int" },
    { "int + unsigned", [] { return i32 (-1); }, [] { return u32 (0); },
      BINOP_ADD, "4294967295", "unsigned int" },
    { "int + long", [] { return i32 (2); },
      [] { return value_from_longest (bt ()->builtin_long, 3); }, BINOP_ADD,
      "5", "long" },
    { "2**70 in int64", [] { return value_from_longest (bt ()->builtin_int64,
							  2); },
      [] { return i32 (70); }, BINOP_EXP, "0", "int64_t" },
    { "3 < 4", [] { return i32 (3); }, [] { return i32 (4); }, BINOP_LESS,
      "1", "int" },
    { "6 & 3", [] { return i32 (6); }, [] { return i32 (3); },
      BINOP_BITWISE_AND, "2", "int" },
    { "min", [] { return i32 (-6); }, [] { return i32 (3); }, BINOP_MIN,
      "-6", "int" },
  };
  for (const auto &c : cases)
    {
      struct value *r = value_binop (c.a (), c.b (), c.op);
      EXPECT_EQ (print_to_string (r), c.printed) << c.what;
      EXPECT_STREQ (r->type ()->name (), c.result_type) << c.what;
      EXPECT_EQ (r->lval (), not_lval) << c.what;
    }
}

TEST_F (ArithTest, DivisionByZero)
{
  EXPECT_EQ (error_of ([] () { value_binop (i32 (5), i32 (0), BINOP_DIV); }),
	     "Division by zero");
  EXPECT_EQ (error_of ([] () { value_binop (i32 (5), i32 (0), BINOP_REM); }),
	     "Division by zero");
  /* Floating division by zero is no error.  */
  EXPECT_EQ (print_to_string (value_binop (dbl (1), i32 (0), BINOP_DIV)),
	     "inf");
}

TEST_F (ArithTest, Shifts)
{
  std::string out;
  struct value *r = nullptr;
  out = output_of ([&] () { r = value_binop (i32 (1), i32 (32), BINOP_LSH); });
  EXPECT_NE (out.find ("left shift count >= width of type"),
	     std::string::npos);
  EXPECT_EQ (value_as_long (r), 0);

  out = output_of ([&] () { r = value_binop (i32 (-8), i32 (40), BINOP_RSH); });
  EXPECT_NE (out.find ("right shift count >= width of type"),
	     std::string::npos);
  EXPECT_EQ (value_as_long (r), -1);

  out = output_of ([&] () { r = value_binop (u32 (8), i32 (40), BINOP_RSH); });
  EXPECT_EQ (value_as_long (r), 0);

  out = output_of ([&] () { r = value_binop (i32 (1), i32 (-1), BINOP_LSH); });
  EXPECT_NE (out.find ("left shift count is negative"), std::string::npos);
  EXPECT_EQ (value_as_long (r), 0);

  EXPECT_EQ (value_as_long (value_binop (i32 (-7), i32 (1), BINOP_RSH)), -4);
  /* The result keeps the left operand's type.  */
  r = value_binop (value_from_longest (bt ()->builtin_short, 1),
		   value_from_longest (bt ()->builtin_long, 3), BINOP_LSH);
  EXPECT_STREQ (r->type ()->name (), "short");
}

TEST_F (ArithTest, NegativeExponentFails)
{
  EXPECT_NE (error_of ([] () { value_binop (i32 (2), i32 (-1), BINOP_EXP); }),
	     "");
}

TEST_F (ArithTest, FloatingAndPromotion)
{
  struct value *r = value_binop (dbl (10.0), i32 (3), BINOP_DIV);
  EXPECT_STREQ (r->type ()->name (), "double");
  EXPECT_EQ (print_to_string (r), "3.3333333333333335");

  struct value *f = value_from_host_double (bt ()->builtin_float, 1.5);
  r = value_binop (f, dbl (1.25), BINOP_ADD);
  EXPECT_STREQ (r->type ()->name (), "double");
  EXPECT_EQ (print_to_string (r), "2.75");

  EXPECT_EQ (error_of ([] ()
	       { value_binop (dbl (1), dbl (2), BINOP_BITWISE_AND); }),
	     "Integer-only operation on floating point number.");
}

TEST_F (ArithTest, BooleansKeepLeftType)
{
  struct value *t = value_from_longest (bt ()->builtin_bool, 1);
  struct value *r = value_binop (t, i32 (0), BINOP_BITWISE_IOR);
  EXPECT_EQ (r->type (), bt ()->builtin_bool);
  EXPECT_EQ (print_to_string (r), "true");
  EXPECT_EQ (error_of ([&] () { value_binop (t, t, BINOP_ADD); }),
	     "Invalid operation on booleans.");
  EXPECT_EQ (print_to_string (value_from_longest (bt ()->builtin_bool, 2)),
	     "2");
}

TEST_F (ArithTest, Complex)
{
  struct type *ct = bt ()->builtin_double_complex;
  struct value *a = value_literal_complex (dbl (1), dbl (2), ct);
  struct value *b = value_literal_complex (dbl (3), dbl (4), ct);
  EXPECT_EQ (print_to_string (value_binop (a, b, BINOP_MUL)), "-5 + 10i");
  EXPECT_EQ (print_to_string (value_binop (a, i32 (2), BINOP_DIV)),
	     "0.5 + 1i");
  EXPECT_TRUE (value_equal (a, a));
  EXPECT_FALSE (value_equal (a, b));
  EXPECT_EQ (print_to_string (value_real_part (b)), "3");
}

TEST_F (ArithTest, PointerArithmetic)
{
  struct value *vp = value_from_pointer (bt ()->builtin_data_ptr, 0x1000);
  EXPECT_EQ (value_as_address (value_ptradd (vp, 3)), 0x1003u);

  struct value *ip = value_from_pointer (lookup_pointer_type
					   (bt ()->builtin_int), 0x1000);
  EXPECT_EQ (value_as_address (value_ptradd (ip, 3)), 0x100cu);

  struct type *s = arch_composite_type (test_arch (), "S", TYPE_CODE_STRUCT);
  struct value *sp = value_from_pointer (lookup_pointer_type (s), 0x1000);
  EXPECT_EQ (error_of ([&] () { value_ptradd (sp, 1); }),
	     "Cannot perform pointer math on incomplete type \"S\", try "
	     "casting to a known type, or void *.");

  struct value *ip2 = value_from_pointer (lookup_pointer_type
					    (bt ()->builtin_int), 0x1010);
  EXPECT_EQ (value_ptrdiff (ip2, ip), 4);
  EXPECT_TRUE (value_equal (ip, value_from_longest (bt ()->builtin_long,
						    0x1000)));
}

TEST_F (ArithTest, EqualityAndOrderOfStrings)
{
  struct value *ab = value_string ((const kiv_byte *) "ab", 2,
				   bt ()->builtin_char);
  struct value *abc = value_string ((const kiv_byte *) "abc", 3,
				    bt ()->builtin_char);
  EXPECT_FALSE (value_equal (ab, abc));
  EXPECT_TRUE (value_less (ab, abc));
  EXPECT_FALSE (value_less (abc, ab));
}

TEST_F (ArithTest, UnaryOperations)
{
  EXPECT_EQ (value_as_long (value_neg (i32 (5))), -5);
  EXPECT_EQ (value_as_long (value_complement (i32 (0))), -1);
  EXPECT_EQ (value_as_long (value_complement (u32 (0))), 4294967295);
  EXPECT_TRUE (value_logical_not (i32 (0)));
  EXPECT_FALSE (value_logical_not (dbl (0.5)));
  EXPECT_EQ (error_of ([] ()
	       { value_neg (value::allocate
			    (arch_composite_type (test_arch (), "N",
						  TYPE_CODE_STRUCT))); }),
	     "Argument to negate operation not a number.");
}

TEST_F (ArithTest, Vectors)
{
  struct type *v4 = init_vector_type (bt ()->builtin_int8, 4);
  struct value *v = value::allocate (v4);
  for (int i = 0; i < 4; i++)
    v->contents_raw ()[i] = i;
  EXPECT_EQ (error_of ([&] () { value_binop (v, i32 (300), BINOP_ADD); }),
	     "conversion of scalar to vector involves truncation");
  struct value *r = value_binop (v, i32 (3), BINOP_ADD);
  EXPECT_EQ (print_to_string (r), "{3, 4, 5, 6}");
}

TEST_F (ArithTest, Concatenation)
{
  struct value *a3 = value::allocate (lookup_array_range_type
				      (bt ()->builtin_int, 0, 2));
  struct value *r = value_concat (a3, i32 (7));
  LONGEST lo, hi;
  ASSERT_TRUE (get_array_bounds (check_typedef (r->type ()), &lo, &hi));
  EXPECT_EQ (lo, 0);
  EXPECT_EQ (hi, 3);
  EXPECT_EQ (print_to_string (r), "{0, 0, 0, 7}");
}

TEST_F (ArithTest, SetMembership)
{
  type_allocator alloc (test_arch ());
  struct type *r = create_static_range_type (alloc, bt ()->builtin_int, 0, 15);
  struct type *s = create_set_type (alloc, r);
  kiv_byte bytes[2] = { 0, 0x02 };
  EXPECT_EQ (value_bit_index (s, bytes, 9), 1);
  EXPECT_EQ (value_bit_index (s, bytes, 8), 0);
  EXPECT_EQ (value_bit_index (s, bytes, 16), -1);
}

TEST_F (ArithTest, CastsBetweenScalars)
{
  /* Casting to the same type keeps an lvalue.  */
  struct value *lv = value_at_lazy (bt ()->builtin_int, 0x2000);
  EXPECT_EQ (value_cast (bt ()->builtin_int, lv), lv);

  EXPECT_EQ (print_to_string (value_cast (bt ()->builtin_char, i32 (321))),
	     "65 'A'");
  EXPECT_EQ (print_to_string (value_cast (bt ()->builtin_bool, i32 (5))),
	     "true");
  EXPECT_EQ (print_to_string (value_cast (bt ()->builtin_double, i32 (-3))),
	     "-3");
  EXPECT_EQ (print_to_string (value_cast (bt ()->builtin_int, dbl (-2.75))),
	     "-2");
  EXPECT_EQ (print_to_string (value_cast (bt ()->builtin_unsigned_char,
					  i32 (-1))),
	     "255 '\\377'");
  struct value *p = value_from_pointer (bt ()->builtin_data_ptr, 0x1234);
  EXPECT_EQ (value_as_long (value_cast (bt ()->builtin_long, p)), 0x1234);
  EXPECT_EQ (value_cast (bt ()->builtin_void, i32 (1))->type ()->code (),
	     TYPE_CODE_VOID);

  std::string out = output_of ([&] ()
    { value_cast (bt ()->builtin_data_ptr,
		  value_from_mpz (bt ()->builtin_int128,
				  kiv_mpz::pow (2, 64) + kiv_mpz (5))); });
  EXPECT_NE (out.find ("value truncated"), std::string::npos);
}

TEST_F (ArithTest, FixedPoint)
{
  type_allocator alloc (test_arch ());
  struct type *fx = init_fixed_point_type (alloc, 16, 0, "fx");
  const_cast<kiv_mpq &> (fx->fixed_point_scaling_factor ()) = kiv_mpq (1, 1);
  EXPECT_EQ (value_as_long (value_cast (fx, dbl (2.5))), 3);
  EXPECT_EQ (value_as_long (value_cast (fx, dbl (-2.5))), -3);

  struct type *fx16 = init_fixed_point_type (alloc, 16, 0, "fx16");
  const_cast<kiv_mpq &> (fx16->fixed_point_scaling_factor ())
    = kiv_mpq (1, 16);
  struct value *a = value_cast (fx16, dbl (1.5));
  struct value *b = value_cast (fx16, dbl (0.25));
  EXPECT_EQ (print_to_string (value_binop (a, b, BINOP_ADD)), "1.75");
  EXPECT_EQ (print_to_string (value_binop (a, b, BINOP_MUL)), "0.375");
  EXPECT_EQ (error_of ([&] ()
	       { value_binop (a, value_cast (fx16, dbl (0)), BINOP_DIV); }),
	     "Division by zero");
}

} /* namespace */
