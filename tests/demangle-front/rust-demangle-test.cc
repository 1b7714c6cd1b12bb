// The Rust demangler: legacy names with their hash segment and escapes,
// version 0 names with paths, generics, consts, Punycode and back
// references, and hostile input.

#include "libtorv/demangle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::string
rust (const std::string &mangled, int options = 0)
{
  char *out = rust_demangle (mangled.c_str (), options);
  if (!out)
    return "<null>";
  std::string s (out);
  std::free (out);
  return s;
}

// A legacy name "_ZN" + length-prefixed segments + hash + "E".
std::string
legacy (std::initializer_list<std::string> segments,
	const std::string &hash = "h0123456789abcdef")
{
  std::string s = "_ZN";
  for (const std::string &seg : segments)
    s += std::to_string (seg.size ()) + seg;
  s += std::to_string (hash.size ()) + hash + "E";
  return s;
}

struct rust_case
{
  std::string mangled;
  const char *expected;
};

TEST (RustLegacy, DemanglesPathsAndEscapes)
{
  const rust_case cases[] = {
    { legacy ({ "core", "fmt", "Arguments", "new_v1" }),
      "core::fmt::Arguments::new_v1" },
    { legacy ({ "test", "$LT$T$GT$$C$x" }), "test::<T>,x" },
    { legacy ({ "test", "_$LT$a$GT$" }), "test::<a>" },
    { legacy ({ "test", "$SP$$BP$$RF$$LP$$RP$" }), "test::@*&()" },
    { legacy ({ "test", "a$u20$b$u7e$c" }), "test::a b~c" },
    { legacy ({ "test", "a$u7f$c" }), "test::a\x7f" "c" },
    // An escape that does not decode ends the identifier verbatim.
    { legacy ({ "test", "a$u1f$b$u20$" }), "test::a$u1f$b$u20$" },
    { legacy ({ "test", "a$XX$b" }), "test::a$XX$b" },
    { legacy ({ "test", "a..b.c" }), "test::a::b.c" },
  };
  for (const rust_case &c : cases)
    EXPECT_EQ (rust (c.mangled), c.expected) << c.mangled;
}

TEST (RustLegacy, HashSegmentAndSuffixes)
{
  std::string name = legacy ({ "core", "fmt", "Arguments", "new_v1" });
  EXPECT_EQ (rust (name + ".llvm.1234"), "core::fmt::Arguments::new_v1");
  EXPECT_EQ (rust (name, DEMANGLE_VERBOSE),
	     "core::fmt::Arguments::new_v1::h0123456789abcdef");
  EXPECT_EQ (rust (name + ".llvm.1234", DEMANGLE_VERBOSE),
	     "core::fmt::Arguments::new_v1::h0123456789abcdef");

  const char *bad_hashes[] = {
    "h0000111122223330",	// only four different digits
    "h0123456789ABCDEF",	// upper case is no hash digit
    "h0123456789abcdeg",
    "g0123456789abcdef",
  };
  for (const char *h : bad_hashes)
    EXPECT_EQ (rust (legacy ({ "test", "foo" }, h)), "<null>") << h;
  // Five different digits are enough.
  EXPECT_EQ (rust (legacy ({ "test", "foo" }, "h0000111122223334")),
	     "test::foo");

  EXPECT_EQ (rust (name + "x"), "<null>");	// trailing text
  EXPECT_EQ (rust ("_ZN3foo17h0123456789abcdef"), "<null>");	// no E
  EXPECT_EQ (rust ("_ZN3fooE"), "<null>");	// no hash at all
  EXPECT_EQ (rust ("_ZN4test0" "17h0123456789abcdefE"), "<null>");
  EXPECT_EQ (rust ("_ZN4te#t17h0123456789abcdefE"), "<null>");
}

TEST (RustV0, DemanglesPathsAndTypes)
{
  const rust_case cases[] = {
    { "_RNvCs1234_7mycrate3foo", "mycrate::foo" },
    { "_RNvNtCs1234_7mycrate3bar3foo", "mycrate::bar::foo" },
    { "_RNvMNtCs1234_7mycrate3barNtB2_3Foo3new", "<mycrate::bar::Foo>::new" },
    { "_RNvXNtCs1234_7mycrate3barNtB2_3FooNtNtCs1234_4core3fmt5Debug3fmt",
      "<mycrate::bar::Foo as core::fmt::Debug>::fmt" },
    { "_RNvYNtCs1234_7mycrate3FooNtB4_5Trait3foo",
      "<mycrate::Foo as mycrate::Trait>::foo" },
    { "_RINvCs1234_7mycrate3fooINtB2_3BarlEjE",
      "mycrate::foo::<mycrate::Bar<i32>, usize>" },
    { "_RNCNvCs1234_7mycrate3foo0", "mycrate::foo::{closure#0}" },
    { "_RNvNCNvCs1234_7mycrate3foo0s_3bar", "mycrate::foo::{closure#0}::bar" },
    { "_RNvNSCs1234_7mycrate4shim3foo", "mycrate::{shim:shim#0}::foo" },
    { "_RNvNXCs1234_7mycrate0s0_3foo", "mycrate::{X#0}::foo" },
    { "_RINvCs1234_7mycrate3fooTEThETlhEE",
      "mycrate::foo::<(), (u8,), (i32, u8)>" },
    { "_RINvCs1234_7mycrate3fooAhj4_ShE", "mycrate::foo::<[u8; 4], [u8]>" },
    { "_RINvCs1234_7mycrate3fooRL_hQhPPhOhE",
      "mycrate::foo::<&u8, &mut u8, *const *const u8, *mut u8>" },
    { "_RINvCs1234_7mycrate3fooFEuFhEmFUKCEuFUK9rust_callEuE",
      "mycrate::foo::<fn(), fn(u8) -> u32, unsafe extern \"C\" fn(), "
      "unsafe extern \"rust-call\" fn()>" },
    { "_RINvCs1234_7mycrate3fooFG0_RL1_hRL0_hEuE",
      "mycrate::foo::<for<'a, 'b> fn(&'a u8, &'b u8)>" },
    { "_RINvCs1234_7mycrate3fooDNtB2_5TraitEL_E",
      "mycrate::foo::<dyn mycrate::Trait>" },
    { "_RINvCs1234_7mycrate3fooDINtB2_5TraitlEp4ItemhEL_E",
      "mycrate::foo::<dyn mycrate::Trait<i32, Item = u8>>" },
    { "_RINvCs1234_7mycrate3fooKj2a_Kanff_Kb1_Kb0_Kc61_Kc20_Kc7e_Kc9_KpE",
      "mycrate::foo::<42, -255, true, false, 'a', '\\u{20}', '\\u{7e}', "
      "'\\t', _>" },
    { "_RINvCs1234_7mycrate3fooKyffffffffffffffffffff_E",
      "mycrate::foo::<0xffffffffffffffffffff>" },
    // The instantiating crate is parsed but not shown; a suffix after
    // "." is ignored.
    { "_RNvCs1234_7mycrate3fooCs4321_5other", "mycrate::foo" },
    { "_RNvCs1234_7mycrate3foo.llvm.123", "mycrate::foo" },
    // Punycode: "gödel" is "gdel-5qa", with "_" for "-".
    { "_RNvCs1234_7mycrateu8gdel_5qa", "mycrate::g\xc3\xb6" "del" },
  };
  for (const rust_case &c : cases)
    EXPECT_EQ (rust (c.mangled), c.expected) << c.mangled;
}

TEST (RustV0, VerboseShowsDisambiguatorsAndConstTypes)
{
  EXPECT_EQ (rust ("_RINvCs1234_7mycrate3fooKj2a_Kc61_E", DEMANGLE_VERBOSE),
	     "mycrate[3c1c0]::foo::<42: usize, 'a': char>");
}

TEST (RustV0, RejectsMalformedNames)
{
  const char *bad[] = {
    "_R",
    "_Rfoo",				  // must start with an upper-case tag
    "_RNvCs1234_7mycrate3fo",		  // identifier runs past the end
    "_RNvCs1234_7mycrate3foox",		  // trailing text
    "_RNvCs1234_7mycrate3f#o",		  // bad character
    "_RINvCs1234_7mycrate3fooKb2_E",	  // bool other than 0 or 1
    "_RINvCs1234_7mycrate3fooKc123456789_E",  // char of nine digits
    "_RINvCs1234_7mycrate3fooKj_E",	  // const without digits
    "_RINvCs1234_7mycrate3fooKjA_E",	  // upper-case hex
    "_RNvCs1234_7mycrateu9gdel_5qa_",	  // empty Punycode part
    "_RNvCs1234_7mycrateu3g!a",		  // invalid Punycode digit
    "_RNvB_3foo",			  // back reference to itself
    "_RNvNvB_1a1b",			  // reaches its own tag again
    "_RNvNvB0_3foo3bar",		  // back reference forwards
    "_RINvCs1234_7mycrate3fooDNtB2_5TraitEE",  // dyn without lifetime
    "_RINvCs1234_7mycrate3fooRL0_hE",	  // lifetime not bound
    "_ZN",
    "foo",
  };
  for (const char *m : bad)
    EXPECT_EQ (rust (m), "<null>") << m;
}

// Nested paths count against the nesting limit of 1024 levels.
std::string
nested_path (int levels)
{
  std::string s = "_R";
  for (int i = 1; i < levels; i++)
    s += "Nv";
  s += "C1a";
  for (int i = 1; i < levels; i++)
    s += "1b";
  return s;
}

TEST (RustV0, NestingLimit)
{
  EXPECT_NE (rust (nested_path (1024)), "<null>");
  EXPECT_EQ (rust (nested_path (1025)), "<null>");
  std::string lifted = rust (nested_path (1025), DEMANGLE_NO_RECURSE_LIMIT);
  EXPECT_EQ (lifted.substr (0, 6), "a::b::");
  EXPECT_EQ (lifted.size (), 1 + 3 * 1024u);

  // Deep types nest too: a thousand references of a thousand references.
  std::string deep = "_RINvC1a1bE";
  deep.insert (9, std::string (5000, 'R') + "h");
  EXPECT_EQ (rust (deep), "<null>");
}

TEST (RustV0, BackReferencesCannotExplode)
{
  // Each level is a tuple that names the previous level twice, which
  // doubles the output per level: the output cap stops it.
  // Build: Tuple0 = (u, u); Tuple(n+1) = (B(Tuple n), B(Tuple n)).
  std::string body = "TuuE";
  std::string sym = "INvC1a1b";
  std::vector<size_t> starts;
  std::string args;
  size_t pos = sym.size ();
  starts.push_back (pos);
  args += body;
  pos += body.size ();
  auto b62 = [] (size_t v) {
    // Base-62 back-reference number: "_" for 0, else digits of v-1 + "_".
    if (v == 0)
      return std::string ("_");
    v -= 1;
    const char *digits
      = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string r;
    do
      {
	r.insert (r.begin (), digits[v % 62]);
	v /= 62;
      }
    while (v);
    return r + "_";
  };
  for (int level = 0; level < 64; level++)
    {
      std::string t = "TB" + b62 (starts.back ()) + "B" + b62 (starts.back ())
		      + "E";
      starts.push_back (pos);
      args += t;
      pos += t.size ();
    }
  std::string name = "_R" + sym + args + "E";
  EXPECT_EQ (rust (name), "<null>");
}

TEST (RustV0, CallbackDeliversPieces)
{
  std::string out;
  auto append = [] (const char *text, size_t len, void *opaque) {
    static_cast<std::string *> (opaque)->append (text, len);
  };
  EXPECT_EQ (rust_demangle_callback ("_RNvCs1234_7mycrate3foo", 0, append,
				     &out),
	     1);
  EXPECT_EQ (out, "mycrate::foo");
  EXPECT_EQ (rust_demangle_callback ("_RNvC", 0, append, &out), 0);
}

} // namespace
