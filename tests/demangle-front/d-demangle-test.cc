// The D demangler: qualified names with parameter lists, types,
// template arguments of every kind, special names, back references and
// hostile input.

#include "libtorv/demangle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

std::string
dlang (const std::string &mangled)
{
  char *out = dlang_demangle (mangled.c_str (), 0);
  if (!out)
    return "<null>";
  std::string s (out);
  std::free (out);
  return s;
}

// "demangle.test(" PARAMS ")" with the parameter mangling PARAMS.
std::string
params (const std::string &p)
{
  return dlang ("_D8demangle4testF" + p + "Zv");
}

// A template instance with its length prefix, in front of ".foo()".
std::string
instance (const std::string &args)
{
  std::string t = "__T4test" + args + "Z";
  return dlang ("_D8demangle" + std::to_string (t.size ()) + t + "3fooFZv");
}

struct d_case
{
  const char *mangled;
  const char *expected;
};

TEST (DDemangle, Entry)
{
  EXPECT_EQ (dlang ("_Dmain"), "D main");
  EXPECT_EQ (dlang ("_D"), "<null>");
  EXPECT_EQ (dlang ("_D8demangle4testFPFZvZv"),
	     "demangle.test(void() function)");
  EXPECT_EQ (dlang ("_D8demangle4testFZv"), "demangle.test()");
  EXPECT_EQ (dlang ("_D8demangle4test5inner6deeperFZv"),
	     "demangle.test.inner.deeper()");
  // The symbol's own type is checked and dropped.
  EXPECT_EQ (dlang ("_D8demangle3fooi"), "demangle.foo");
  EXPECT_EQ (dlang ("_D8demangle4testFZvX"), "<null>");	// trailing text
  EXPECT_EQ (dlang ("_D8demangle4test"), "<null>");	// no type
  EXPECT_EQ (dlang ("_D4test3fooFZ"), "<null>");	// no return type
  EXPECT_EQ (dlang ("_Z3foov"), "<null>");
}

TEST (DDemangle, ParameterTypes)
{
  const d_case cases[] = {
    { "i", "int" }, { "Aa", "char[]" }, { "xi", "const(int)" },
    { "yi", "immutable(int)" }, { "Oi", "shared(int)" },
    { "Ngi", "inout(int)" }, { "Hia", "char[int]" }, { "G3i", "int[3]" },
    { "Pi", "int*" }, { "NhG4f", "__vector(float[4])" },
    { "Nn", "typeof(*null)" }, { "zi", "cent" }, { "zk", "ucent" },
    { "B2ia", "Tuple!(int, char)" }, { "C6Object", "Object" },
    { "S8demangle3Foo", "demangle.Foo" },
    { "DFZv", "void() delegate" }, { "DxFZv", "void() delegate const" },
    { "PFNaNbZv", "void() pure nothrow function" },
    { "PUZv", "extern(C) void() function" },
    { "PFiZa", "char(int) function" },
    { "Ki", "ref int" }, { "Ji", "out int" }, { "Li", "lazy int" },
    { "Ii", "in int" }, { "IKi", "in ref int" }, { "Mi", "scope int" },
    { "Nki", "return int" }, { "ia", "int, char" },
    { "bcdefghjklmnopqrstuvw",
      "bool, creal, double, real, float, byte, ubyte, ireal, uint, long, "
      "ulong, "
      "typeof(null), ifloat, idouble, cfloat, cdouble, short, ushort, "
      "wchar, void, dchar" },
  };
  for (const d_case &c : cases)
    EXPECT_EQ (params (c.mangled),
	       std::string ("demangle.test(") + c.expected + ")")
      << c.mangled;

  // Variadic endings replace the "Z".
  EXPECT_EQ (dlang ("_D8demangle4testFiXv"), "demangle.test(int...)");
  EXPECT_EQ (dlang ("_D8demangle4testFiYv"), "demangle.test(int, ...)");
  EXPECT_EQ (dlang ("_D8demangle4testFYv"), "demangle.test(...)");
  // Method modifiers follow the parameter list.
  EXPECT_EQ (dlang ("_D8demangle4testMxFZv"), "demangle.test() const");
  EXPECT_EQ (dlang ("_D8demangle4testMONgFZv"),
	     "demangle.test() shared inout");
  // Unknown codes fail the whole name.
  EXPECT_EQ (params ("Nz"), "<null>");
  EXPECT_EQ (params ("zz"), "<null>");
  EXPECT_EQ (params ("#"), "<null>");
}

TEST (DDemangle, SpecialNames)
{
  const d_case cases[] = {
    { "_D3foo6__initZ", "initializer for foo" },
    { "_D8demangle3Foo6__vtblZ", "vtable for demangle.Foo" },
    { "_D8demangle3Foo7__ClassZ", "ClassInfo for demangle.Foo" },
    { "_D8demangle3Foo11__InterfaceZ", "Interface for demangle.Foo" },
    { "_D8demangle12__ModuleInfoZ", "ModuleInfo for demangle" },
    { "_D8demangle3Foo6__ctorMFZC8demangle3Foo", "demangle.Foo.this()" },
    { "_D8demangle3Foo6__dtorMFZv", "demangle.Foo.~this()" },
    { "_D8demangle3Foo10__postblitMFZv", "demangle.Foo.this(this)" },
    // Anonymous parts and fake parents print nothing.
    { "_D8demangle004testFZv", "demangle.test()" },
    { "_D8demangle6__S1234testFZv", "demangle.test()" },
  };
  for (const d_case &c : cases)
    EXPECT_EQ (dlang (c.mangled), c.expected) << c.mangled;
}

TEST (DDemangle, TemplateArguments)
{
  const d_case cases[] = {
    { "TiTa", "int, char" },
    { "Vii123", "123" }, { "ViN123", "-123" }, { "Vii123Vii4", "123, 4" },
    { "Vhi123", "123u" }, { "Vki7", "7u" }, { "Vli7", "7L" },
    { "Vmi7", "7uL" }, { "Vbi1", "true" }, { "Vbi0", "false" },
    { "Vai65", "'A'" }, { "Vai10", "'\\x0a'" }, { "Vui65", "'\\u0041'" },
    { "Vwi65", "'\\U00000041'" }, { "Vwi305419896", "'\\U12345678'" },
    { "VAyaa3_616263", "\"abc\"" },
    { "VAyaa3_617F63", "\"a\\x7Fc\"" },
    { "VAyaa5_090a0d2001", "\"\\t\\n\\r \\x01\"" },
    { "VAyww3_616263", "\"abc\"w" }, { "VAydd1_61", "\"a\"d" },
    { "Vfe4P1", "0x4.p1" }, { "VfeNA8PN3", "-0xA.8p-3" },
    { "VfeNAN", "NaN" }, { "VfeINF", "Inf" }, { "VfeNINF", "-Inf" },
    { "Vqc1P1c2P2", "0x1.p1+0x2.p2i" },
    { "VAiA2i1i2", "[1, 2]" }, { "VHiiA1i1i2", "[1:2]" },
    { "VAaA1i65", "[65]" },
    { "VS8demangle1SS2i1i2", "demangle.S(1, 2)" },
    { "VPin", "null" },
    { "S3foo", "foo" }, { "S_D8demangle3fooFZv", "demangle.foo()" },
    { "X3abc", "abc" }, { "HTi", "int" },
  };
  for (const d_case &c : cases)
    EXPECT_EQ (instance (c.mangled),
	       std::string ("demangle.test!(") + c.expected + ").foo()")
      << c.mangled;

  // A template without length prefix, nested in the qualified name.
  EXPECT_EQ (dlang ("_D8demangle__T4testTiZ3fooFZv"),
	     "demangle.test!(int).foo()");
  // A symbol argument after a length: the split between the length's
  // digits and the symbol's is searched, longest length first.
  EXPECT_EQ (instance ("S43foo"), "demangle.test!(foo).foo()");
  EXPECT_EQ (instance ("S3foo"), "demangle.test!(foo).foo()");
}

TEST (DDemangle, BackReferences)
{
  // An identifier back reference: "Qf" names the "4test" five back.
  EXPECT_EQ (dlang ("_D8demangle4testQfFZv"), "demangle.test.test()");
  // A type back reference: "Qb" names the "i" one back.
  EXPECT_EQ (dlang ("_D8demangle4testFiQbZv"), "demangle.test(int, int)");
  // Distance 0, and a distance reaching before the start, fail.
  EXPECT_EQ (dlang ("_D8demangle4testFiQaZv"), "<null>");
  EXPECT_EQ (dlang ("_D8demangle4testFiQzZv"), "<null>");
  // "AQb" refers to its own "A", whose element type is the same "Qb":
  // a chain that does not move backwards fails instead of recursing.
  EXPECT_EQ (dlang ("_D8demangle4testFAQbZv"), "<null>");
  // Base-26 numbers that overflow fail.
  EXPECT_EQ (dlang ("_D8demangle4testFQZZZZZZZZZZZZZZZZZZZZaZv"), "<null>");
}

TEST (DDemangle, NumbersAreBounded)
{
  // 4294967296 overflows; 4294967295 passes the number check but is
  // longer than the input.
  EXPECT_EQ (dlang ("_D42949672963fooFZv"), "<null>");
  EXPECT_EQ (dlang ("_D42949672953fooFZv"), "<null>");
  EXPECT_EQ (params ("G99999999999999999999i"),
	     "demangle.test(int[99999999999999999999])");
  EXPECT_EQ (dlang ("_D3"), "<null>");
  EXPECT_EQ (instance ("Vii"), "<null>");
}

TEST (DDemangle, HostileNamesFailQuickly)
{
  // Deep nesting of types fails instead of exhausting the stack.
  EXPECT_EQ (params (std::string (100000, 'A') + "i"), "<null>");
  EXPECT_EQ (params (std::string (100000, 'P') + "i"), "<null>");
  std::string deep_templates = "_D";
  for (int i = 0; i < 20000; i++)
    deep_templates += "1a__T1bS_D";
  EXPECT_EQ (dlang (deep_templates), "<null>");

  // Each associative-array type names the previous type twice through
  // back references, doubling the text per level: the bounds stop it.
  std::string s = "_D1aF";
  std::string t = "i";
  size_t prev = s.size ();
  s += t;
  for (int level = 0; level < 40; level++)
    {
      size_t here = s.size ();
      auto ref = [&] (size_t target, size_t at) {
	size_t n = at - target;
	std::string r;
	r += char ('a' + n % 26);
	n /= 26;
	while (n)
	  {
	    r.insert (r.begin (), char ('A' + n % 26));
	    n /= 26;
	  }
	return "Q" + r;
      };
      std::string next = "H" + ref (prev, here + 1);
      next += ref (prev, here + next.size ());
      prev = here;
      s += next;
    }
  s += "Zv";
  EXPECT_EQ (dlang (s), "<null>");
}

} // namespace
