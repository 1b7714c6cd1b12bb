// Malformed and hostile names: each must end in "no demangling", never a
// crash, a hang or an exhausted stack, and the limits must sit exactly
// where they are documented.

#include "libtorv/cp-demangle.h"
#include "tests/demangle/demangle-test-util.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

TEST (DemangleMalformed, GivesNoResult)
{
  const char *const names[] = {
    "",
    "_",
    "_Z",
    "_ZN",
    "_ZN1A",
    "_ZN1A1B",		  // nested name without its E
    "_Z1",
    "_Z3fo",		  // source name runs past the end
    "_Z0v",		  // source name of length 0
    "_Z1fS_",		  // substitution with no candidates
    "_Z1fN1A1BES1_",	  // one past the last candidate
    "_Z1fSZZZZZZZZ_",	  // base-36 overflow
    "_ZN1AD3Ev",	  // no D3 destructor
    "_ZN1AC6Ev",	  // no C6 constructor
    "_ZC1Ev",		  // constructor with no class name
    "_Z1fIiEvT1_",	  // template parameter beyond the arguments
    "_ZN1AIT_E1fEv",	  // template parameter with no template
    "_Z1fIiEvT99999999999_", // index overflow
    "_Z2999999999999999999a", // length overflow
    "_Z1fA",
    "_Z1fM1A",
    "_Z1fPFv",
    "_Z1fILi5E",
    "_Z1fIL",
    "_ZTv0_N1A1fEv",	  // virtual thunk offset without its second part
    "_ZTx1A",		  // unknown special name
    "_ZGx1A",
    "_ZTC1A-1_1B",
    "_ZZ1fvE",		  // local name without its entity
    "_ZZ1fvEd_",
    "_Z1fDF",
    "_Z1fDF8b",
    "_Z1fDq",
    "_Z1fUl",
    "_Z1fDTplfp_",
    "_Z1fIiEDTfp999999999999_ET_",
    "_ZGr1_",		  // java resource of count 1
    "_ZGr5_ab$",	  // escape cut off by the count
    "_ZGr9_ab",		  // count beyond the end
    "_ZGI1a",		  // module initializer without W
    "_GLOBAL__I_",	  // nothing after the prefix
    "_Z1fv.",		  // not a clone suffix: trailing characters
    "_Z1fvE",
    "_Z3foov_",
  };
  for (const char *name : names)
    {
      EXPECT_EQ (demangled (name, PARAMS), "<null>") << name;
      EXPECT_EQ (demangled (name, PARAMS | DEMANGLE_TYPES), "<null>")
	<< name;
    }
}

// Cutting a valid name anywhere must not confuse the reader.
TEST (DemangleMalformed, EveryTruncationIsSafe)
{
  const std::string names[] = {
    "_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEC1EPKcRKS3_",
    "_ZZ3lamvENKUlT_E0_clIiEEDaS_",
    "_Z2f8IiEDTcmcmcmtlT_fp_EcvS0_fp_cvS0__Ena_A2_S0_EES0_",
    "_ZN1AcvT_IiEEv",
    "_ZGr10_a$_b$$c$S",
  };
  for (const std::string &name : names)
    for (size_t len = 0; len < name.size (); len++)
      {
	std::string cut = name.substr (0, len);
	char *out = cplus_demangle_v3 (cut.c_str (), PARAMS | DEMANGLE_TYPES);
	std::free (out);
	out = java_demangle_v3 (cut.c_str ());
	std::free (out);
      }
}

// A valid name of N characters (N even): f(A, A, ...), the later ones
// as the substitution of the first.
std::string
name_of_length (size_t n)
{
  std::string s = "_Z1f1A";
  while (s.size () + 2 <= n)
    s += "S_";
  return s;
}

TEST (DemangleLimits, NamesOverAThousandCharactersAreRefused)
{
  std::string ok = name_of_length (1024);
  std::string too_long = ok + "i";
  ASSERT_EQ (ok.size (), 1024u);
  ASSERT_EQ (too_long.size (), 1025u);

  EXPECT_NE (demangled (ok, PARAMS), "<null>");
  EXPECT_EQ (demangled (too_long, PARAMS), "<null>");
  EXPECT_NE (demangled (too_long, PARAMS | DEMANGLE_NO_RECURSE_LIMIT),
	     "<null>");
}

std::string
nested_function_types (int n)
{
  // F F F ... v vE vE ... vE: each function returns the next one.
  return std::string (n, 'F') + "v" + [n] {
    std::string tail;
    for (int i = 0; i < n; i++)
      tail += "vE";
    return tail;
  }();
}

demangle_component *
components (const std::string &s, int options, void **storage)
{
  *storage = nullptr;
  return cplus_demangle_v3_components (s.c_str (), options, storage);
}

TEST (DemangleLimits, FunctionTypeNesting)
{
  void *storage;
  demangle_component *dc
    = components (nested_function_types (2049), DEMANGLE_TYPES, &storage);
  ASSERT_NE (dc, nullptr);
  EXPECT_EQ (dc->kind, DCT_FUNCTION_TYPE);
  std::free (storage);

  EXPECT_EQ (components (nested_function_types (2050), DEMANGLE_TYPES,
			 &storage), nullptr);

  dc = components (nested_function_types (2050),
		   DEMANGLE_TYPES | DEMANGLE_NO_RECURSE_LIMIT, &storage);
  EXPECT_NE (dc, nullptr);
  std::free (storage);
}

// Runs FN on a thread with a stack of SIZE bytes, less than the usual
// main stack, so that unbounded recursion shows as a crash here.
void
run_on_small_stack (size_t size, std::function<void ()> fn)
{
  pthread_attr_t attr;
  pthread_attr_init (&attr);
  pthread_attr_setstacksize (&attr, size);
  pthread_t thread;
  auto body = [] (void *arg) -> void * {
    (*static_cast<std::function<void ()> *> (arg)) ();
    return nullptr;
  };
  ASSERT_EQ (pthread_create (&thread, &attr, body, &fn), 0);
  pthread_join (thread, nullptr);
  pthread_attr_destroy (&attr);
}

// The tree entry has no length limit, so deep nesting of other kinds
// must be stopped before it exhausts the stack: on a stack a quarter of
// the usual main stack, and on one of 64 KiB, where the nesting limits
// alone would not do (the stack that is left decides there).
class DeepNesting : public ::testing::TestWithParam<size_t>
{
};

INSTANTIATE_TEST_SUITE_P (StackSizes, DeepNesting,
			  ::testing::Values (size_t (2) << 20,
					     size_t (64) << 10),
			  [] (const ::testing::TestParamInfo<size_t> &info) {
			    return std::to_string (info.param >> 10) + "KiB";
			  });

TEST_P (DeepNesting, WithoutLengthLimitFails)
{
  run_on_small_stack (GetParam (), [] {
  // Real names still demangle on the small stack.
  EXPECT_EQ (demangled ("_ZN3foo3barIiEEvPKcRSt6vectorIiSaIiEE", PARAMS),
	     "void foo::bar<int>(char const*, std::vector<int, "
	     "std::allocator<int> >&)");
  EXPECT_EQ (demangled ("_Z1f" + std::string (10, 'P') + "i", PARAMS),
	     "f(int" + std::string (10, '*') + ")");
  const std::string deep[] = {
    "_Z1f" + std::string (200000, 'P') + "i",
    "_Z1f" + std::string (200000, 'A') + "i",
    "_Z1fIiEDT" + std::string (100000, 'p') + "fp_",
    "_Z1f" + [] {
      std::string s;
      for (int i = 0; i < 50000; i++)
	s += "1AI";
      return s;
    }(),
    "_Z" + [] {
      std::string s;
      for (int i = 0; i < 50000; i++)
	s += "Z1fv";
      return s;
    }(),
  };
  for (const std::string &s : deep)
    {
      void *storage;
      EXPECT_EQ (components (s, PARAMS, &storage), nullptr) << s.substr (0, 20);
      EXPECT_EQ (demangled (s, PARAMS), "<null>");
      EXPECT_EQ (is_zeru_v3_mangled_ctor (s.c_str ()), 0);
    }

  // Long chains that the parser reads without nesting still nest in the
  // tree: the printer must refuse them, not recurse without bound.
  const std::string long_chains[] = {
    "_ZN1A" + [] {
      std::string s;
      for (int i = 0; i < 100000; i++)
	s += "IiE";
      return s;
    }() + "1fEv",
    "_Z1fIJiEEvDpN" + [] {
      std::string s;
      for (int i = 0; i < 100000; i++)
	s += "1a";
      return s;
    }() + "E",
  };
  for (const std::string &s : long_chains)
    {
      void *storage;
      demangle_component *dc = components (s, PARAMS, &storage);
      ASSERT_NE (dc, nullptr);
      size_t allocated;
      char *out = cplus_demangle_print (PARAMS, dc, 0, &allocated);
      EXPECT_EQ (out, nullptr);
      std::free (out);
      std::free (storage);
    }
  });
}

// Each level refers twice to the previous one: the text doubles with
// every level, far beyond any real name.
TEST (DemangleLimits, ExponentialSubstitutionsAreRefused)
{
  auto seq = [] (int id) {
    if (id == 0)
      return std::string ("S_");
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    for (int v = id - 1; ; v /= 36)
      {
	s.insert (s.begin (), digits[v % 36]);
	if (v < 36)
	  break;
      }
    return "S" + s + "_";
  };
  // Candidates: 0 A, 1 B, 2 B<A, A>, 3 B<2, 2>, 4 B<3, 3>...
  std::string name = "_Z1f1A1BIS_S_E";
  for (int level = 3; name.size () < 1000; level++)
    name += seq (1) + "I" + seq (level - 1) + seq (level - 1) + "E";
  EXPECT_EQ (demangled (name, PARAMS), "<null>");

  // A few levels are fine.
  EXPECT_EQ (demangled ("_Z1f1A1BIS_S_ES0_IS1_S1_E", PARAMS),
	     "f(A, B<A, A>, B<B<A, A>, B<A, A> >)");
}

TEST (DemangleLimits, HugeCountsAndValues)
{
  EXPECT_EQ (demangled ("_Z1fILi99999999999999999999EEvv", PARAMS),
	     "void f<99999999999999999999>()");
  EXPECT_EQ (demangled ("_Z1fDv99999999999_i", PARAMS),
	     "f(int __vector(-1))");
  EXPECT_EQ (demangled ("_Z1fDF99999_", PARAMS), "<null>");
}

// Trees built by hand may contain cycles; printing must notice them.
TEST (DemanglePrinterGuards, CycleFailsInsteadOfLooping)
{
  demangle_component nodes[3];
  ASSERT_TRUE (cplus_demangle_fill_name (&nodes[0], "A", 1));
  ASSERT_TRUE (cplus_demangle_fill_component (&nodes[1], DCT_SCOPED,
					      &nodes[0], &nodes[2]));
  ASSERT_TRUE (cplus_demangle_fill_component (&nodes[2], DCT_SCOPED,
					      &nodes[1], &nodes[0]));
  size_t allocated = 99;
  char *out = cplus_demangle_print (PARAMS, &nodes[1], 0, &allocated);
  EXPECT_EQ (out, nullptr);
  EXPECT_EQ (allocated, 0u);
  std::free (out);

  // A node reached twice along one path is fine once, not unboundedly.
  demangle_component ptr;
  ASSERT_TRUE (cplus_demangle_fill_component (&ptr, DCT_POINTER, &ptr,
					      nullptr));
  out = cplus_demangle_print (PARAMS, &ptr, 0, &allocated);
  EXPECT_EQ (out, nullptr);
  std::free (out);
}

} // namespace
