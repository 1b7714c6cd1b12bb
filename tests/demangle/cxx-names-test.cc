// Mangled names and the text they demangle to, grouped by the kind of
// construct that makes them hard.

#include "tests/demangle/demangle-test-util.h"

#include <gtest/gtest.h>

namespace {

class DemangleWithParams : public ::testing::TestWithParam<demangle_case>
{
};

TEST_P (DemangleWithParams, PrintsExpectedText)
{
  EXPECT_EQ (demangled (GetParam ().mangled, PARAMS), GetParam ().expected);
}

const demangle_case basic_names[] = {
  { "_Z3foov", "foo()" },
  { "_Z3fooicPKc", "foo(int, char, char const*)" },
  { "_ZN1A1fEv", "A::f()" },
  { "_ZNK1A1fEv", "A::f() const" },
  { "_ZNVKO1A1fEv", "A::f() const volatile &&" },
  { "_ZNR1A1fEv", "A::f() &" },
  { "_ZN1AC1Ev", "A::A()" },
  { "_ZN1AC2Ei", "A::A(int)" },
  { "_ZN1AD0Ev", "A::~A()" },
  { "_ZN1A1B1C1dEz", "A::B::C::d(...)" },
  { "_ZN1A1sE", "A::s" },
  { "_ZSt4cout", "std::cout" },
  { "_ZN12_GLOBAL__N_14Anon1mEv", "(anonymous namespace)::Anon::m()" },
  { "_Z1fDnDuDsDiDfDdDeDh",
    "f(decltype(nullptr), char8_t, char16_t, char32_t, decimal32, "
    "decimal64, decimal128, half)" },
  { "_Z1fDF32_DF64xDF16b", "f(_Float32, _Float64x, std::bfloat16_t)" },
  { "_Z1fno", "f(__int128, unsigned __int128)" },
  { "_Z1fvi", "f(void, int)" },
  { "_Z1fu6vendor", "f(vendor)" },
};
INSTANTIATE_TEST_SUITE_P (Basic, DemangleWithParams,
			  ::testing::ValuesIn (basic_names));

// Substitutions (S_, Sn_) and template parameters (T_, Tn_) refer back to
// earlier parts; an off-by-one shows as a wrong type.
const demangle_case substitution_names[] = {
  { "_ZNSt6vectorIiSaIiEE9push_backERKi",
    "std::vector<int, std::allocator<int> >::push_back(int const&)" },
  { "_Z1fN1A1BES0_S_", "f(A::B, A::B, A)" },
  { "_Z1fIiEvT_", "void f<int>(int)" },
  { "_Z1fIicEvT0_T_", "void f<int, char>(char, int)" },
  { "_Z1fI1AIiEEvT_S2_", "void f<A<int> >(A<int>, A<int>)" },
  { "_ZN1AIiE1fIcEEvT_S0_", "void A<int>::f<char>(char, A<int>)" },
  { "_ZN1AIiE1fIcEEvT_S1_", "void A<int>::f<char>(char, A<int>::f)" },
  { "_Z1fIN1A1BIiEEEvPT_S4_", "void f<A::B<int> >(A::B<int>*, A::B<int>*)" },
  { "_Z1f1AIS_IS_IiEEE", "f(A<A<A<int> > >)" },
  { "_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEC1EPKcRKS3_",
    "std::__cxx11::basic_string<char, std::char_traits<char>, "
    "std::allocator<char> >::basic_string(char const*, "
    "std::allocator<char> const&)" },
  { "_ZNSsC1Ev",
    "std::basic_string<char, std::char_traits<char>, std::allocator<char> "
    ">::basic_string()" },
  { "_Z1fSs", "f(std::string)" },
  { "_Z1fSaIiESbIcESiSoSd",
    "f(std::allocator<int>, std::basic_string<char>, std::istream, "
    "std::ostream, std::iostream)" },
  { "_ZNSt8ios_base4InitC1Ev", "std::ios_base::Init::Init()" },
  { "_ZN1AcvT_IiEEv", "A::operator int<int>()" },
  { "_Z1fILi5EEvv", "void f<5>()" },
};
INSTANTIATE_TEST_SUITE_P (Substitutions, DemangleWithParams,
			  ::testing::ValuesIn (substitution_names));

// Declarators: where names, pointers, qualifiers and array bounds go.
const demangle_case declarator_names[] = {
  { "_Z1fPFivE", "f(int (*)())" },
  { "_Z1fPFPFidEiE", "f(int (*(*)(int))(double))" },
  { "_Z1fM1AFivE", "f(int (A::*)())" },
  { "_Z1fM1AKFvvE", "f(void (A::*)() const)" },
  { "_Z1fM1Ai", "f(int A::*)" },
  { "_Z1fM1AA3_i", "f(int (A::*) [3])" },
  { "_Z1fA10_i", "f(int [10])" },
  { "_Z1fRA10_i", "f(int (&) [10])" },
  { "_Z1fPA4_i", "f(int (*) [4])" },
  { "_Z1fPA5_A6_Ki", "f(int const (*) [5][6])" },
  { "_Z1fRKA3_i", "f(int const (&) [3])" },
  { "_Z1fPVKi", "f(int const volatile*)" },
  { "_Z1frPKi", "f(int const* restrict)" },
  { "_Z1fPrKi", "f(int const restrict*)" },
  { "_Z1fOi", "f(int&&)" },
  { "_Z1fCd", "f(double _Complex)" },
  { "_Z1fGd", "f(double _Imaginary)" },
  { "_Z1fDv4_f", "f(float __vector(4))" },
  { "_Z1fU8__vectori", "f(int __vector)" },
  { "_Z1fPU3AS1i", "f(int AS1*)" },
  { "_Z1fPDoFvvE", "f(void (*)() noexcept)" },
  { "_Z1fPDxFvvE", "f(void (*)() transaction_safe)" },
  { "_Z1fPDwiEFvvE", "f(void (*)() throw(int))" },
  { "_Z1fPFvvRE", "f(void (*)() &)" },
  { "_ZN1A1fIiEEPFvvEv", "void (*A::f<int>())()" },
  { "_Z1fIiEPFPFvvEvEv", "void (*(*f<int>())())()" },
};
INSTANTIATE_TEST_SUITE_P (Declarators, DemangleWithParams,
			  ::testing::ValuesIn (declarator_names));

// Local names, closures, unnamed types, ABI tags and friends.
const demangle_case local_names[] = {
  { "_ZZ4mainE1x", "main::x" },
  { "_ZZ4mainvE1x", "main()::x" },
  { "_ZZ4mainvE1x_0", "main()::x" },
  { "_ZZ1fvEs", "f()::string literal" },
  { "_ZZ1fvEs_0", "f()::string literal" },
  { "_ZZ1fiEd_NKUlvE_clEv",
    "f(int)::{default arg#1}::{lambda()#1}::operator()() const" },
  { "_ZZ4mainENKUlvE_clEv", "main::{lambda()#1}::operator()() const" },
  { "_ZZ4mainENKUlvE0_clEv", "main::{lambda()#2}::operator()() const" },
  { "_ZZ3lamvENKUlT_E0_clIiEEDaS_",
    "auto lam()::{lambda(auto:1)#2}::operator()<int>(int) const" },
  { "_ZN4lampMUliE_4_FUNEi", "lamp::{lambda(int)#1}::_FUN(int)" },
  { "_ZNK3genMUlTyT_E_clIiEEDaS0_",
    "auto gen::{lambda<typename $T0>($T0)#1}::operator()<int>(int) const" },
  { "_ZNK1fMUlTyTnT_T0_E_clEv",
    "f::{lambda<typename $T0, $T0 $N1>($N1)#1}::operator()() const" },
  { "_ZZ1fvENUt_C2Ev", "f()::{unnamed type#1}::f()" },
  { "_Z1fPN1DUt0_E", "f(D::{unnamed type#2}*)" },
  { "_Z5mk_t1B4tag1v", "mk_t1[abi:tag1]()" },
  { "_ZN1AB3tagC1Ev", "A[abi:tag]::A()" },
  { "_Z1fB5cxx11B1xv", "f[abi:cxx11][abi:x]()" },
  { "_ZN1AF1fEv", "A::f[friend]()" },
  { "_ZN1AL1fEv", "A::f()" },
  { "_ZDC1a1bE", "[a, b]" },
  { "_ZNH1A1fES_", "A::f(this A)" },
  { "_ZN1A1fEvQ1b", "A::f() requires b" },
};
INSTANTIATE_TEST_SUITE_P (LocalAndUnnamed, DemangleWithParams,
			  ::testing::ValuesIn (local_names));

// Special names: tables, thunks, guards and the like.
const demangle_case special_names[] = {
  { "_ZTV1A", "vtable for A" },
  { "_ZTT1A", "VTT for A" },
  { "_ZTI1A", "typeinfo for A" },
  { "_ZTS1A", "typeinfo name for A" },
  { "_ZTF1A", "typeinfo fn for A" },
  { "_ZTJ1A", "java Class for A" },
  { "_ZTC1C16_1B", "construction vtable for B-in-C" },
  { "_ZThn16_N1C1hEv", "non-virtual thunk to C::h()" },
  { "_ZTv0_n24_N1BD1Ev", "virtual thunk to B::~B()" },
  { "_ZTch0_h16_N1A1fEv", "covariant return thunk to A::f()" },
  { "_ZGVZ1fvE1x", "guard variable for f()::x" },
  { "_ZGR1x_", "reference temporary #0 for x" },
  { "_ZGR1x0_", "reference temporary #1 for x" },
  { "_ZGR1xA_", "reference temporary #11 for x" },
  { "_ZGRZ1fvE1x", "reference temporary #0 for f()::x" },
  { "_ZTH2tl", "TLS init function for tl" },
  { "_ZTW2tl", "TLS wrapper function for tl" },
  { "_ZGA1fv", "hidden alias for f()" },
  { "_ZGTtNKSt9exception4whatEv",
    "transaction clone for std::exception::what() const" },
  { "_ZGTnN1A1fEv", "non-transaction clone for A::f()" },
  { "_ZTAXtl1AEE", "template parameter object for A{}" },
  { "_ZGIW3foo", "initializer for module foo" },
  { "_ZGIW3fooWP3bar", "initializer for module foo:bar" },
  { "_ZW3foo1fv", "f@foo()" },
  { "_ZGr5_a$Sb", "java resource a/b" },
  { "_GLOBAL__I_main", "global constructors keyed to main" },
  { "_GLOBAL__D__Z1fv", "global destructors keyed to f()" },
};
INSTANTIATE_TEST_SUITE_P (Special, DemangleWithParams,
			  ::testing::ValuesIn (special_names));

// Clone suffixes follow the encoding, each its own clone.
const demangle_case clone_names[] = {
  { "_Z3foov.isra.0", "foo() [clone .isra.0]" },
  { "_Z3foov.constprop.1.2", "foo() [clone .constprop.1.2]" },
  { "_Z3foov.cold", "foo() [clone .cold]" },
  { "_Z3foov.constprop.0.isra.0",
    "foo() [clone .constprop.0] [clone .isra.0]" },
  { "_Z3foov._omp_fn.3", "foo() [clone ._omp_fn.3]" },
  { "_Z3foov.", "<null>" },
  { "_Z3foov.Big", "<null>" },
};
INSTANTIATE_TEST_SUITE_P (Clones, DemangleWithParams,
			  ::testing::ValuesIn (clone_names));

// Operators as names.
const demangle_case operator_names[] = {
  { "_ZN2OpclEi", "Op::operator()(int)" },
  { "_ZN2OpnwEm", "Op::operator new(unsigned long)" },
  { "_ZN2OpdaEPv", "Op::operator delete[](void*)" },
  { "_ZNK2OpcvbEv", "Op::operator bool() const" },
  { "_ZNK2OpltES_", "Op::operator<(Op) const" },
  { "_ZN4llvmlsINS_10BasicBlockEEERNS_11raw_ostreamES3_",
    "llvm::raw_ostream& llvm::operator<< <llvm::BasicBlock>"
    "(llvm::raw_ostream&)" },
  { "_ZltI1AEbT_S1_", "bool operator< <A>(A, A)" },
  { "_Zli2_xPKc", "operator\"\" _x(char const*)" },
  { "_Zv23fooi", "operator foo(int)" },
  { "_ZN1AssERKS_", "A::operator<=>(A const&)" },
  { "_ZN1AawEv", "A::operator co_await()" },
};
INSTANTIATE_TEST_SUITE_P (Operators, DemangleWithParams,
			  ::testing::ValuesIn (operator_names));

// Packs, folds, decltype and other expressions.
const demangle_case expression_names[] = {
  { "_Z1fIJidEEvDpT_", "void f<int, double>(int, double)" },
  { "_Z2f1IJicEEv1LIJDpT_EES0_IJDpPS1_EE",
    "void f1<int, char>(L<int, char>, L<int*, char*>)" },
  { "_Z2f2IJEEv1LIJEE", "void f2<>(L<>)" },
  { "_Z1fIJEEvDpT_", "void f<>()" },
  { "_Z1fIiJEEvT_DpT0_", "void f<int>(int)" },
  { "_Z2f3IJLi1ELi2EEEDTfrplT_E1VIiJXspT_EEE",
    "decltype (((1, 2)+...)) f3<1, 2>(V<int, 1, 2>)" },
  { "_Z1fIJiiEEDTflplT_EDpT_", "decltype ((...+(int, int))) f<int, int>(int, int)" },
  { "_Z1fIJiEEDTfLplLi0ET_EDpT_", "decltype (((0)+...+(int))) f<int>(int)" },
  { "_Z1fIJicEEiDTsZT_E", "int f<int, char>(decltype (2))" },
  { "_Z1fIJicEEiDTsPDpT_EE", "int f<int, char>(decltype (2))" },
  { "_Z1fIJicEEiDTsPiDpT_EE", "int f<int, char>(decltype (3))" },
  { "_Z2dtIiEDTplfp_fp0_ET_S1_", "decltype ({parm#1}+{parm#2}) dt<int>(int, int)" },
  { "_Z3dt2I1AEDtdtfp_1mET_", "decltype ({parm#1}.m) dt2<A>(A)" },
  { "_Z2f6IP1XEDtptfp_1xET_", "decltype ({parm#1}->x) f6<X*>(X*)" },
  { "_Z2f5IiEvT_DTstS0_E", "void f5<int>(int, decltype (sizeof (int)))" },
  { "_Z5cast1IiEDTsclfp_ET_", "decltype (static_cast<long>({parm#1})) cast1<int>(int)" },
  { "_Z3f10IiEDTcmtwfp_Li1EET_", "decltype ((throw {parm#1}),(1)) f10<int>(int)" },
  { "_Z2f8IiEDTcmcmcmtlT_fp_EcvS0_fp_cvS0__Ena_A2_S0_EES0_",
    "decltype (((int{{parm#1}},((int){parm#1})),((int)())),(new int [2])) "
    "f8<int>(int)" },
  { "_Z2neIiEDTcmnwfp__T_piELi0EEPS0_",
    "decltype ((new ({parm#1}) int()),(0)) ne<int>(int*)" },
  { "_Z1fIiEDTgtfp_Li0EET_", "decltype (({parm#1}>(0))) f<int>(int)" },
  { "_Z1fIiEDTixfp_Li0EET_", "decltype ({parm#1}[0]) f<int>(int)" },
  { "_Z1fIiEDTqufp_Li1ELi2EET_", "decltype ({parm#1}?(1) : (2)) f<int>(int)" },
  { "_Z1fIiEDTppfp_ET_", "decltype ({parm#1}++) f<int>(int)" },
  { "_Z1fIiEDTpp_fp_ET_", "decltype (++{parm#1}) f<int>(int)" },
  { "_Z1fIiEDTgsnw_T_EET_", "decltype (::new int) f<int>(int)" },
  { "_Z1fIiEDTfpTET_", "decltype (this) f<int>(int)" },
  { "_Z1fI1AEDTcl1gIT_EEET_", "decltype ((g<A>)()) f<A>(A)" },
  { "_Z1fI1AEDTclsr1AE1gEET_", "decltype (A::g()) f<A>(A)" },
  { "_Z1fILb1EEvv", "void f<true>()" },
  { "_Z1fILb0EEvv", "void f<false>()" },
  { "_Z1fILin3EEvv", "void f<-3>()" },
  { "_Z1fILj5EEvv", "void f<5u>()" },
  { "_Z1fILl5EEvv", "void f<5l>()" },
  { "_Z1fILm5EEvv", "void f<5ul>()" },
  { "_Z1fILx5EEvv", "void f<5ll>()" },
  { "_Z1fILy5EEvv", "void f<5ull>()" },
  { "_Z1fILc65EEvv", "void f<(char)65>()" },
  { "_Z1fILd400000EEvv", "void f<(double)[400000]>()" },
  { "_Z1fILDnEEvv", "void f<decltype(nullptr)>()" },
  { "_Z1fIXadL_ZN1A1gEvEEEvv", "void f<&A::g>()" },
  { "_Z1fIL_Z1gvEEvv", "void f<g()>()" },
  { "_Z1fI1AXtlS0_Li1EEEEvv", "void f<A, A{1}>()" },
  { "_Z1fIiEDTdi1aLi1EET_", "decltype (.a=(1)) f<int>(int)" },
  { "_Z1fIiEDTdxLi0ELi1EET_", "decltype ([0]=(1)) f<int>(int)" },
  { "_Z1fIiEDTdXLi0ELi2ELi1EET_", "decltype ([0 ... 2]=(1)) f<int>(int)" },
  { "_Z1fIiEDTu6vendorIT_EEES0_", "decltype (vendor(int)) f<int>(int)" },
  { "_Z1fIiEDTnxfp_ET_", "decltype (noexcept({parm#1})) f<int>(int)" },
  { "_Z1fIiEDTatT_ET_", "decltype (alignof (int)) f<int>(int)" },
  { "_Z1fIiEDTazfp_ET_", "decltype (alignof {parm#1}) f<int>(int)" },
};
INSTANTIATE_TEST_SUITE_P (Expressions, DemangleWithParams,
			  ::testing::ValuesIn (expression_names));

// Without DEMANGLE_PARAMS only the name prints: no parameters, no
// return type, no member-function qualifiers, no clone suffixes.
TEST (DemangleWithoutParams, PrintsTheNameOnly)
{
  const demangle_case cases[] = {
    { "_Z3foov", "foo" },
    { "_ZNK1A1fEv", "A::f" },
    { "_Z1fIiEvT_", "f<int>" },
    { "_Z3foov.isra.0", "foo" },
    { "_ZZ4mainENKUlvE_clEv", "main::{lambda()#1}::operator()" },
    { "_ZTV1A", "vtable for A" },
    { "_ZN1AC1Ev", "A::A" },
  };
  for (const demangle_case &c : cases)
    EXPECT_EQ (demangled (c.mangled, DEMANGLE_NO_OPTS), c.expected)
      << c.mangled;
}

TEST (DemangleTypes, OnlyWithTheTypesOption)
{
  const demangle_case cases[] = {
    { "i", "int" },
    { "PKc", "char const*" },
    { "A10_i", "int [10]" },
    { "M1AFivE", "int (A::*)()" },
    { "FivE", "int ()" },
    { "KFvvE", "void () const" },
    { "Dv4_f", "float __vector(4)" },
    { "DF32_", "_Float32" },
    { "DF64x", "_Float64x" },
    { "DF16b", "std::bfloat16_t" },
    { "DF8b", "<null>" },
    { "N12_GLOBAL__N_11AE", "(anonymous namespace)::A" },
    { "St3foo", "std::foo" },
    { "Ss", "std::string" },
    { "Da", "auto" },
    { "Dc", "decltype(auto)" },
  };
  for (const demangle_case &c : cases)
    {
      EXPECT_EQ (demangled (c.mangled, DEMANGLE_TYPES), c.expected)
	<< c.mangled;
      EXPECT_EQ (demangled (c.mangled, DEMANGLE_NO_OPTS), "<null>")
	<< c.mangled;
    }
  EXPECT_EQ (demangled ("foo", DEMANGLE_NO_OPTS), "<null>");
  EXPECT_EQ (demangled ("_GLOBAL_#I_x", DEMANGLE_NO_OPTS), "<null>");
}

TEST (DemangleVerbose, ExpandsStandardAbbreviations)
{
  EXPECT_EQ (demangled ("_Z1fSs", PARAMS | DEMANGLE_VERBOSE),
	     "f(std::basic_string<char, std::char_traits<char>, "
	     "std::allocator<char> >)");
  EXPECT_EQ (demangled ("_Z1fSo", PARAMS | DEMANGLE_VERBOSE),
	     "f(std::basic_ostream<char, std::char_traits<char> >)");
  EXPECT_EQ (demangled ("_Z1fSo", PARAMS), "f(std::ostream)");
  // Before a constructor the full spelling is used anyway, and the
  // constructor takes the class name.
  EXPECT_EQ (demangled ("_ZNSoC1Ev", PARAMS),
	     "std::basic_ostream<char, std::char_traits<char> >::"
	     "basic_ostream()");
  EXPECT_EQ (demangled ("_ZNSdD0Ev", PARAMS),
	     "std::basic_iostream<char, std::char_traits<char> >::"
	     "~basic_iostream()");
}

TEST (DemangleReturnTypes, PostfixAndDrop)
{
  EXPECT_EQ (demangled ("_Z1fIiEvT_", PARAMS | DEMANGLE_RET_DROP),
	     "f<int>(int)");
  EXPECT_EQ (demangled ("_Z1fIiEvT_", PARAMS | DEMANGLE_RET_POSTFIX),
	     "f<int>(int)void");
  EXPECT_EQ (demangled ("_Z1fPFivE", PARAMS | DEMANGLE_RET_DROP),
	     "f(int (*)())");
}

TEST (DemangleJava, JavaConventions)
{
  auto java = [] (const char *mangled) {
    char *out = java_demangle_v3 (mangled);
    std::string s = out ? out : "<null>";
    std::free (out);
    return s;
  };
  EXPECT_EQ (java ("_ZN4java4lang6Object4waitEx"),
	     "java.lang.Object.wait(long)");
  EXPECT_EQ (java ("_ZN4java4lang6String6concatEPS1_"),
	     "java.lang.String.concat(java.lang.String)");
  EXPECT_EQ (java ("_ZN3Foo3barEP6JArrayIiE"), "Foo.bar(int[])");
  EXPECT_EQ (java ("_ZN3Foo3barEbwcj"), "Foo.bar(boolean, char, byte, unsigned)");
  EXPECT_EQ (java ("_ZN3Foo7__U41_xEv"), "Foo.Ax()");
  EXPECT_EQ (java ("_ZN3Foo5__UzzEv"), "Foo.__Uzz()");
  EXPECT_EQ (java ("_ZN3Foo7__U100_Ev"), "Foo.__U100_()");
  EXPECT_EQ (java ("_ZN3Foo3barEJiv"), "Foo.bar()int");
  EXPECT_EQ (java ("_ZN3Foo3bar$Ev"), "Foo.bar()");
  EXPECT_EQ (java ("_ZTJN4java4lang6ObjectE"),
	     "java Class for java.lang.Object");
  EXPECT_EQ (java ("_ZGr10_a$_b$$c$S"), "java resource a.b$c/");
  EXPECT_EQ (java ("_ZGr10_a$xb"), "<null>");
}

TEST (DemangleEntry, CallbackGetsTheSameText)
{
  std::string text;
  auto sink = [] (const char *s, size_t n, void *opaque) {
    static_cast<std::string *> (opaque)->append (s, n);
  };
  EXPECT_EQ (cplus_demangle_v3_callback ("_ZN1A1fEv", PARAMS, sink, &text), 1);
  EXPECT_EQ (text, "A::f()");
  text.clear ();
  EXPECT_EQ (cplus_demangle_v3_callback ("_ZN1A1fE", PARAMS, sink, &text), 1);
  EXPECT_EQ (cplus_demangle_v3_callback ("_ZN1A1f", PARAMS, sink, &text), 0);
  text.clear ();
  EXPECT_EQ (java_demangle_v3_callback ("_ZN1A1fEv", sink, &text), 1);
  EXPECT_EQ (text, "A.f()");
}

} // namespace
