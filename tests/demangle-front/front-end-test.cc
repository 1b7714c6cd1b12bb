// The demangler front end: style table and lookups, the choice of
// demangler by style and options, the constructor and destructor
// queries, and the Ada decoder.

#include "libtorv/demangle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

std::string
take (char *out)
{
  if (!out)
    return "<null>";
  std::string s (out);
  std::free (out);
  return s;
}

// Restores the process-wide style after each test.
class FrontEnd : public ::testing::Test
{
protected:
  void SetUp () override { saved = current_demangling_style; }
  void TearDown () override { current_demangling_style = saved; }
  int saved;
};

TEST_F (FrontEnd, StyleTable)
{
  const struct { const char *name; int style; } rows[] = {
    { "none", -1 }, { "auto", 0x100 }, { "zeru-v3", 0x4000 },
    { "java", 0x4 }, { "trosk", 0x8000 }, { "dlang", 0x10000 },
    { "rust", 0x20000 },
  };
  int i = 0;
  for (const auto &r : rows)
    {
      EXPECT_STREQ (libtorv_demanglers[i].demangling_style_name, r.name);
      EXPECT_EQ (libtorv_demanglers[i].demangling_style, r.style);
      EXPECT_NE (libtorv_demanglers[i].demangling_style_doc, nullptr);
      EXPECT_EQ (cplus_demangle_name_to_style (r.name), r.style);
      i++;
    }
  EXPECT_EQ (libtorv_demanglers[7].demangling_style_name, nullptr);
  EXPECT_EQ (libtorv_demanglers[7].demangling_style, 0);
  EXPECT_EQ (cplus_demangle_name_to_style ("Auto"), 0);
  EXPECT_EQ (cplus_demangle_name_to_style (""), 0);
}

TEST_F (FrontEnd, SetStyleAcceptsOnlyTableValues)
{
  EXPECT_EQ (cplus_demangle_set_style (rust_demangling), rust_demangling);
  EXPECT_EQ (current_demangling_style, rust_demangling);
  EXPECT_EQ (cplus_demangle_set_style (5), unknown_demangling);
  EXPECT_EQ (current_demangling_style, rust_demangling);
  EXPECT_EQ (cplus_demangle_set_style (no_demangling), no_demangling);
}

TEST_F (FrontEnd, StyleSelectsDemangler)
{
  const std::string rust_legacy
    = "_ZN4core3fmt9Arguments6new_v117h0123456789abcdefE";
  struct row
  {
    int style;
    const char *mangled;
    int options;
    const char *expected;
  };
  const row rows[] = {
    // Automatic: Rust first (legacy Rust is valid C++ too), then C++,
    // then D; Java and Ada only when asked for.
    { auto_demangling, "_Z3foov", DEMANGLE_PARAMS, "foo()" },
    { auto_demangling, rust_legacy.c_str (), 0, "core::fmt::Arguments::new_v1" },
    { auto_demangling, "_RNvCs1234_7mycrate3foo", 0, "mycrate::foo" },
    { auto_demangling, "_D8demangle4testFZv", 0, "demangle.test()" },
    { auto_demangling, "pkg__proc", 0, "<null>" },
    { zeru_v3_demangling, rust_legacy.c_str (), 0,
      "core::fmt::Arguments::new_v1::h0123456789abcdef" },
    { zeru_v3_demangling, "_D8demangle4testFZv", 0, "<null>" },
    { rust_demangling, "_Z3foov", DEMANGLE_PARAMS, "<null>" },
    { dlang_demangling, "_Z3foov", 0, "<null>" },
    { dlang_demangling, "_D8demangle4testFZv", 0, "demangle.test()" },
    { trosk_demangling, "pkg__proc", 0, "pkg.proc" },
    { trosk_demangling, "Pkg", 0, "<Pkg>" },
    // Style bits in the options override the current style.
    { no_demangling + 0, "_Z3foov", 0, "_Z3foov" },
    { auto_demangling, "pkg__proc", DEMANGLE_TROSK, "pkg.proc" },
    { trosk_demangling, "_Z3foov", DEMANGLE_ZERU_V3 | DEMANGLE_PARAMS,
      "foo()" },
  };
  for (const row &r : rows)
    {
      current_demangling_style = r.style;
      EXPECT_EQ (take (cplus_demangle (r.mangled, r.options)), r.expected)
	<< r.mangled << " style " << r.style;
    }
}

TEST_F (FrontEnd, NoneCopiesEvenManglenNames)
{
  current_demangling_style = no_demangling;
  EXPECT_EQ (take (cplus_demangle ("_Z3foov", DEMANGLE_PARAMS
				   | DEMANGLE_ZERU_V3)),
	     "_Z3foov");
}

TEST_F (FrontEnd, JavaStyle)
{
  current_demangling_style = java_demangling;
  char *java = java_demangle_v3 ("_ZN4java4lang6Object8toStringEv");
  EXPECT_EQ (take (cplus_demangle ("_ZN4java4lang6Object8toStringEv", 0)),
	     take (java));
  EXPECT_EQ (take (cplus_demangle ("not-mangled", 0)), "<null>");
}

TEST (CtorDtorQueries, Kinds)
{
  EXPECT_EQ (is_zeru_v3_mangled_ctor ("_ZN1AC2Ev"), 2);
  EXPECT_EQ (is_zeru_v3_mangled_ctor ("_ZN1AC1Ei"), 1);
  EXPECT_EQ (is_zeru_v3_mangled_dtor ("_ZN1AD0Ev"), 1);
  EXPECT_EQ (is_zeru_v3_mangled_ctor ("_Z3foov"), 0);
  EXPECT_EQ (is_zeru_v3_mangled_dtor ("_Z3foov"), 0);
  EXPECT_EQ (is_zeru_v3_mangled_dtor ("_ZN1AC2Ev"), 0);
  EXPECT_EQ (is_zeru_v3_mangled_ctor ("_ZN1AD0Ev"), 0);
}

TEST (AdaDemangle, Decodes)
{
  const struct { const char *mangled, *expected; } cases[] = {
    { "_ada_main", "main" },
    { "pkg__proc", "pkg.proc" },
    { "pkg__sub_name2__proc", "pkg.sub_name2.proc" },
    { "pkg__Oadd", "pkg.\"+\"" },
    { "pkg__Oexpon", "pkg.\"**\"" },
    { "pkg__One", "pkg.\"/=\"" },
    { "pkg__Oabs", "pkg.\"abs\"" },
    { "pkg__proc__2", "pkg.proc" },
    { "pkg__proc__2_1", "pkg.proc" },
    { "pkg__proc__2Xnb", "pkg.proc" },
    { "pkg__procXnb", "pkg.proc" },
    { "pkg__t___elabs", "pkg.t'Elab_Spec" },
    { "pkg___elabb", "pkg'Elab_Body" },
    { "pkg__t___size", "pkg.t'Size" },
    { "pkg__t___alignment", "pkg.t'Alignment" },
    { "pkg__t___assign", "pkg.t.\":=\"" },
    { "pkg__tTKB", "pkg.t" },
    { "pkg__tTK__inner", "pkg.t.inner" },
    { "pkg__x.3", "pkg.x" },
    { "pkg__protP", "pkg.prot" },
    { "pkg__protN", "pkg.prot" },
    { "pkg__tSR", "pkg.t'Read" },
    { "pkg__tSW__x", "pkg.t'Write.x" },
    { "pkg__tSO", "pkg.t'Output" },
    { "pkg__tDF", "pkg.t.Finalize" },
    { "pkg__tDA", "pkg.t.Adjust" },
    { "pkg__e_E12s", "pkg.e" },
    { "pkg__e_B3s", "pkg.e" },
    // What the rules do not accept is bracketed.
    { "Pkg", "<Pkg>" },
    { "<already>", "<already>" },
    { "pkg__eE", "<pkg__eE>" },
    { "pkg__Ofoo", "<pkg__Ofoo>" },
    { "pkg__t___bogus", "<pkg__t___bogus>" },
    { "pkg__tS", "<pkg__tS>" },
    { "pkg__tSX", "<pkg__tSX>" },
    { "pkg__tTKX", "<pkg__tTKX>" },
    { "pkg__tDX", "<pkg__tDX>" },
    { "pkg_", "<pkg_>" },
    { "pkg__e_E12x", "<pkg__e_E12x>" },
    { "pkg-x", "<pkg-x>" },
    { "_ada_Main", "<Main>" },
    { "", "<>" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (take (ada_demangle (c.mangled, 0)), c.expected) << c.mangled;
}

TEST (AdaDemangle, StreamAttributesMayLengthenTheName)
{
  // Every "SR__" turns two characters into five: the result outgrows
  // any fixed margin over the input length.
  std::string mangled = "a", expected = "a";
  for (int i = 0; i < 200; i++)
    {
      mangled += "SR__a";
      expected += "'Read.a";
    }
  EXPECT_EQ (take (ada_demangle (mangled.c_str (), 0)), expected);
}

} // namespace
