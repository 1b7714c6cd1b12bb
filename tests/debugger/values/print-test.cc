/* Value printing: format letters, aggregates, repeats and limits,
   strings, and type printing.  */

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <functional>

#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/printcmd.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class PrintTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_values_test_env ();
    saved = user_print_options;
  }
  void TearDown () override { user_print_options = saved; }

  value_print_options saved;
};

struct format_case
{
  const char *what;
  struct value *(*make) ();
  char format;
  const char *printed;
};

TEST_F (PrintTest, FormatLettersOnScalars)
{
  format_case cases[] = {
    { "int x", [] { return value_from_longest (bt ()->builtin_int, 255); },
      'x', "0xff" },
    { "int -1 x", [] { return value_from_longest (bt ()->builtin_int, -1); },
      'x', "0xffffffff" },
    { "int o", [] { return value_from_longest (bt ()->builtin_int, 8); },
      'o', "010" },
    { "int 0 o", [] { return value_from_longest (bt ()->builtin_int, 0); },
      'o', "0" },
    { "int t", [] { return value_from_longest (bt ()->builtin_int, 0x2f); },
      't', "101111" },
    { "int 0 t", [] { return value_from_longest (bt ()->builtin_int, 0); },
      't', "0" },
    { "int d", [] { return value_from_longest (bt ()->builtin_unsigned_int,
						 4294967295u); },
      'd', "-1" },
    { "short u", [] { return value_from_longest (bt ()->builtin_short, -1); },
      'u', "65535" },
    { "int z", [] { return value_from_longest (bt ()->builtin_int, 1); },
      'z', "0x00000001" },
    { "int c", [] { return value_from_longest (bt ()->builtin_int, 65); },
      'c', "65 'A'" },
    { "char d", [] { return value_from_longest (bt ()->builtin_char, 97); },
      'd', "97" },
    { "char natural", [] { return value_from_longest (bt ()->builtin_char,
							10); },
      0, "10 '\\n'" },
    { "int8 natural",
      [] { return value_from_longest (bt ()->builtin_int8, 65); },
      0, "65" },
    { "int f", [] { return value_from_longest (bt ()->builtin_int,
						 0x3f800000); },
      'f', "1" },
    { "long a", [] { return value_from_longest (bt ()->builtin_long,
						  0x1234); },
      'a', "0x1234" },
    { "bool x", [] { return value_from_longest (bt ()->builtin_bool, 1); },
      'x', "0x1" },
    { "int128 d", [] { return value_from_mpz (bt ()->builtin_int128,
					       -kiv_mpz::pow (2, 127)); },
      'd', "-170141183460469231731687303715884105728" },
    { "uint128 x", [] { return value_from_mpz (bt ()->builtin_uint128,
						kiv_mpz::pow (2, 100)); },
      'x', "0x10000000000000000000000000" },
    { "uint128 o", [] { return value_from_mpz (bt ()->builtin_uint128,
						kiv_mpz (8)); },
      'o', "010" },
    { "ptr natural",
      [] { return value_from_pointer (lookup_pointer_type
					(bt ()->builtin_int), 0x1000); },
      0, "(int *) 0x1000" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (print_to_string (c.make (), c.format), c.printed) << c.what;

  /* The print command reports a bad letter; inside an aggregate the
     error only replaces that value.  */
  value_print_options opts;
  get_formatted_print_options (&opts, 'y');
  string_file stb;
  EXPECT_EQ (error_of ([&] ()
	       { print_value_formatted (value_from_longest (bt ()->builtin_int,
							    1),
					0, &opts, &stb); }),
	     "Undefined output format \"y\".");
  EXPECT_EQ (print_to_string (value_from_longest (bt ()->builtin_int, 1),
			      'y'),
	     "<error reading variable: Undefined output format \"y\".>");
}

TEST_F (PrintTest, NibblesGroupBinaryDigits)
{
  user_print_options.nibbles = true;
  EXPECT_EQ (print_to_string (value_from_longest (bt ()->builtin_uint8,
						  0x2f), 't'),
	     "0010 1111");
  EXPECT_EQ (print_to_string (value_from_longest (bt ()->builtin_uint8, 0),
			      't'),
	     "0");
}

TEST_F (PrintTest, OutputRadix)
{
  EXPECT_EQ (run ("set output-radix 16"),
	     "");
  EXPECT_EQ (print_to_string (value_from_longest (bt ()->builtin_int, 255)),
	     "0xff");
  EXPECT_EQ (run ("set output-radix 7"),
	     "ERROR: Unsupported output radix ``decimal 7''; output radix "
	     "unchanged.");
  EXPECT_EQ (output_radix, 16u);
  run ("set output-radix 10");
  EXPECT_EQ (run ("set input-radix 1"),
	     "ERROR: Nonsense input radix ``decimal 1''; input radix "
	     "unchanged.");
  EXPECT_EQ (run ("show print elements"),
	     "Limit on string chars or array elements to print is 200.\n");
  EXPECT_EQ (run ("show print max-symbolic-offset"),
	     "The largest offset that will be printed in <symbol+1234> form "
	     "is unlimited.\n");
  EXPECT_EQ (run ("info symbol 0x1000"), "No symbol matches 0x1000.\n");
  EXPECT_EQ (run ("info symbol"), "ERROR: Argument required (address).");
  EXPECT_EQ (run ("info address no_such_symbol"),
	     "ERROR: No symbol \"no_such_symbol\" in current context.");
  /* Without symbols an address prints as a number.  */
  string_file stb;
  print_address (test_arch (), 0x401000, &stb);
  EXPECT_EQ (stb.string (), "0x401000");
}

struct value *
int_array (int n, std::function<int (int)> f)
{
  struct value *v = value::allocate (lookup_array_range_type
				     (bt ()->builtin_int, 0, n - 1));
  for (int i = 0; i < n; i++)
    store_signed_integer (v->contents_raw ().data () + 4 * i, 4,
			  MIRT_ENDIAN_LITTLE, f (i));
  return v;
}

TEST_F (PrintTest, ArraysRepeatsAndLimits)
{
  EXPECT_EQ (print_to_string (int_array (30, [] (int) { return 7; })),
	     "{7 <repeats 30 times>}");
  EXPECT_EQ (print_to_string (int_array (3, [] (int i) { return i; })),
	     "{0, 1, 2}");

  user_print_options.repeat_threshold = UINT_MAX;
  std::string all = print_to_string (int_array (30, [] (int) { return 7; }));
  EXPECT_EQ (std::count (all.begin (), all.end (), '7'), 30);
  user_print_options.repeat_threshold = 10;

  std::string limited = print_to_string (int_array (300, [] (int i)
						    { return i; }));
  EXPECT_NE (limited.find ("199..."), std::string::npos);
  EXPECT_EQ (limited.find ("200"), std::string::npos);

  user_print_options.array_indexes = true;
  EXPECT_EQ (print_to_string (int_array (2, [] (int i) { return i; })),
	     "{[0] = 0, [1] = 1}");
}

TEST_F (PrintTest, Strings)
{
  struct type *c = bt ()->builtin_char;
  auto str = [c] (const char *s, int n)
    { return value_cstring ((const kiv_byte *) s, n, c); };

  EXPECT_EQ (print_to_string (str ("", 0)), "\"\"");
  EXPECT_EQ (print_to_string (str ("abc", 3)), "\"abc\"");
  EXPECT_EQ (print_to_string (str ("abc", 3), 's'), "\"abc\"");
  /* x on a character array prints each element.  */
  EXPECT_EQ (print_to_string (str ("ab", 2), 'x'), "{0x61, 0x62, 0x0}");
  std::string a25 (25, 'a');
  EXPECT_EQ (print_to_string (str (a25.c_str (), 25)),
	     "'a' <repeats 25 times>");
  std::string xay = "x" + std::string (20, 'a') + "y";
  EXPECT_EQ (print_to_string (str (xay.c_str (), 22)),
	     "\"x\", 'a' <repeats 20 times>, \"y\"");
  EXPECT_EQ (print_to_string (str ("a\x80" "b\n\"", 5)),
	     "\"a\\200b\\n\\\"\"");

  user_print_options.max_elements = 4;
  EXPECT_EQ (print_to_string (str ("abcdefgh", 8)), "\"abcd\"...");
}

TEST_F (PrintTest, StructsAndUnions)
{
  struct type *s = arch_composite_type (test_arch (), "pt", TYPE_CODE_STRUCT);
  append_composite_type_field (s, "x", bt ()->builtin_int);
  append_composite_type_field (s, "y", bt ()->builtin_char);
  s->set_length (8);
  struct value *v = value::allocate (s);
  store_signed_integer (v->contents_raw ().data (), 4, MIRT_ENDIAN_LITTLE, 3);
  v->contents_raw ()[4] = 'q';
  EXPECT_EQ (print_to_string (v), "{x = 3, y = 113 'q'}");

  user_print_options.pretty_structs = true;
  EXPECT_EQ (print_to_string (v), "{\n  x = 3,\n  y = 113 'q'\n}");
  user_print_options.pretty_structs = false;

  user_print_options.max_depth = 0;
  EXPECT_EQ (print_to_string (v), "{...}");
  user_print_options.max_depth = 20;

  struct type *u = arch_composite_type (test_arch (), "un", TYPE_CODE_UNION);
  append_composite_type_field (u, "i", bt ()->builtin_int);
  append_composite_type_field (u, "f", bt ()->builtin_float);
  struct value *uv = value::allocate (u);
  store_signed_integer (uv->contents_raw ().data (), 4, MIRT_ENDIAN_LITTLE,
			0x3f800000);
  EXPECT_EQ (print_to_string (uv), "{i = 1065353216, f = 1}");
}

struct type *
make_enum (std::vector<std::pair<const char *, LONGEST>> values, bool flag)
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
  e->set_is_unsigned (true);
  return e;
}

TEST_F (PrintTest, Enumerations)
{
  struct type *e = make_enum ({{"A", 1}, {"B", 4}}, true);
  EXPECT_EQ (print_to_string (value_from_longest (e, 5)), "(A | B)");
  EXPECT_EQ (print_to_string (value_from_longest (e, 9)),
	     "(A | unknown: 0x8)");
  EXPECT_EQ (print_to_string (value_from_longest (e, 0)), "0");
  struct type *p = make_enum ({{"RED", 0}, {"GREEN", 1}}, false);
  EXPECT_EQ (print_to_string (value_from_longest (p, 1)), "GREEN");
  EXPECT_EQ (print_to_string (value_from_longest (p, 7)), "7");
}

TEST_F (PrintTest, FlagsRegisters)
{
  struct type *f = arch_flags_type (test_arch (), "eflags", 32);
  append_flags_type_flag (f, 0, "CF");
  append_flags_type_flag (f, 6, "ZF");
  append_flags_type_field (f, 12, 2, bt ()->builtin_int, "IOPL");
  EXPECT_EQ (print_to_string (value_from_longest (f, 0x3041)),
	     "[ CF ZF IOPL=3 ]");
}

TEST_F (PrintTest, TypePrinting)
{
  struct type *i = bt ()->builtin_int;
  struct type *fn = lookup_function_type (i);
  EXPECT_EQ (type_string (lookup_pointer_type (fn)), "int (*)()");

  struct type *pcc = lookup_pointer_type
    (make_cv_type (1, 0, bt ()->builtin_char, nullptr));
  struct type *arr = lookup_array_range_type (pcc, 0, 3);
  EXPECT_EQ (type_string (arr), "const char *[4]");
  EXPECT_EQ (type_string (lookup_pointer_type (arr)),
	     "const char *(*)[4]");
  EXPECT_EQ (type_string (arr, 1, "names"), "const char *names[4]");

  struct type *params[] = { i, lookup_pointer_type (bt ()->builtin_char) };
  struct type *f2 = lookup_function_type_with_arguments (bt ()->builtin_void,
							 2, params);
  EXPECT_EQ (type_string (lookup_pointer_type (f2)), "void (*)(int, char *)");

  /* Typedef chains: ptype unrolls the outer typedef, whatis names it.  */
  type_allocator alloc (test_arch ());
  struct type *td1 = alloc.new_type (TYPE_CODE_TYPEDEF, 0, "myint");
  td1->set_target_type (i);
  struct type *td2 = alloc.new_type (TYPE_CODE_TYPEDEF, 0, "myint2");
  td2->set_target_type (td1);
  EXPECT_EQ (type_string (td2, -1), "myint2");
  EXPECT_EQ (type_string (td2, 1), "int");
  EXPECT_EQ (check_typedef (td2), i);
  EXPECT_EQ (td2->length (), 4u);

  struct type *base = arch_composite_type (test_arch (), "Base",
					   TYPE_CODE_STRUCT);
  append_composite_type_field (base, "b", i);
  struct type *derived = arch_composite_type (test_arch (), "Derived",
					      TYPE_CODE_STRUCT);
  allocate_cplus_struct_type (derived);
  append_composite_type_field (derived, "Base", base);
  append_composite_type_field (derived, "d", i);
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  derived->set_is_declared_class (true);
  EXPECT_EQ (type_string (derived),
	     "class Derived : public Base {\n    int d;\n}");
  EXPECT_EQ (type_string (derived, -1), "class Derived");
}

TEST_F (PrintTest, PrintTypeScalar)
{
  string_file s1, s2;
  struct type *e = make_enum ({{"A", 1}}, false);
  print_type_scalar (e, 3, &s1);
  EXPECT_EQ (s1.string (), "3");
  print_type_scalar (bt ()->builtin_bool, 2, &s2);
  EXPECT_EQ (s2.string (), "TRUE");
}

} /* namespace */
