// The public tree: builders, the tree entry, printing hand-built trees,
// the output callback protocol, and the constructor/destructor queries.

#include "tests/demangle/demangle-test-util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string
print_tree (demangle_component *dc, int options = PARAMS)
{
  size_t allocated = 0;
  char *out = cplus_demangle_print (options, dc, 0, &allocated);
  std::string s = out ? out : "<null>";
  std::free (out);
  return s;
}

TEST (DemangleFill, ComponentChildrenRules)
{
  demangle_component node, a, b;
  ASSERT_TRUE (cplus_demangle_fill_name (&a, "a", 1));
  ASSERT_TRUE (cplus_demangle_fill_name (&b, "b", 1));

  EXPECT_TRUE (cplus_demangle_fill_component (&node, DCT_SCOPED, &a, &b));
  EXPECT_TRUE (cplus_demangle_fill_component (&node, DCT_ARG_LIST, nullptr,
					      nullptr));
  EXPECT_TRUE (cplus_demangle_fill_component (&node, DCT_POINTER, &a,
					      nullptr));
  EXPECT_FALSE (cplus_demangle_fill_component (&node, DCT_POINTER, &a, &b));
  EXPECT_FALSE (cplus_demangle_fill_component (&node, DCT_ABI_TAGGED, &a,
					       &b));
  EXPECT_FALSE (cplus_demangle_fill_component (&node, DCT_IDENTIFIER, &a,
					       nullptr));
  EXPECT_FALSE (cplus_demangle_fill_component (nullptr, DCT_SCOPED, &a, &b));

  // A refused fill leaves the node as it was.
  ASSERT_TRUE (cplus_demangle_fill_component (&node, DCT_SCOPED, &a, &b));
  node.print_guard = 7;
  EXPECT_FALSE (cplus_demangle_fill_component (&node, DCT_FRIEND, &a,
					       nullptr));
  EXPECT_EQ (node.kind, DCT_SCOPED);
  EXPECT_EQ (node.print_guard, 7);
  // A successful one clears the guards.
  ASSERT_TRUE (cplus_demangle_fill_component (&node, DCT_SCOPED, &a, &b));
  EXPECT_EQ (node.print_guard, 0);
  EXPECT_EQ (node.count_guard, 0);
}

TEST (DemangleFill, LeafBuilders)
{
  demangle_component node, name;
  ASSERT_TRUE (cplus_demangle_fill_name (&name, "A", 1));
  EXPECT_FALSE (cplus_demangle_fill_name (&node, "A", 0));
  EXPECT_FALSE (cplus_demangle_fill_name (&node, nullptr, 1));

  EXPECT_FALSE (cplus_demangle_fill_ctor (&node, (zeru_v3_ctor_kinds) 0,
					  &name));
  EXPECT_FALSE (cplus_demangle_fill_ctor (&node, (zeru_v3_ctor_kinds) 6,
					  &name));
  EXPECT_TRUE (cplus_demangle_fill_ctor (&node, CTOR_COMPLETE, &name));
  EXPECT_TRUE (cplus_demangle_fill_ctor (&node, CTOR_COMDAT_GROUP, &name));
  EXPECT_FALSE (cplus_demangle_fill_dtor (&node, DTOR_DELETING, nullptr));
  EXPECT_TRUE (cplus_demangle_fill_dtor (&node, DTOR_BASE, &name));
  EXPECT_EQ (print_tree (&node), "~A");

  EXPECT_FALSE (cplus_demangle_fill_builtin_type (&node, "unsigned"));
  EXPECT_FALSE (cplus_demangle_fill_builtin_type (&node, ""));
  ASSERT_TRUE (cplus_demangle_fill_builtin_type (&node, "unsigned int"));
  EXPECT_EQ (print_tree (&node), "unsigned int");
  EXPECT_EQ (print_tree (&node, DEMANGLE_JAVA), "unsigned");

  ASSERT_TRUE (cplus_demangle_fill_operator (&node, "new", 3));
  EXPECT_STREQ (node.u.s_operator.op->code, "nw");
  EXPECT_EQ (print_tree (&node), "operator new");
  EXPECT_FALSE (cplus_demangle_fill_operator (&node, "new", 1));
  ASSERT_TRUE (cplus_demangle_fill_operator (&node, "+", 2));
  EXPECT_STREQ (node.u.s_operator.op->code, "pl");
  ASSERT_TRUE (cplus_demangle_fill_operator (&node, "+", 1));
  EXPECT_STREQ (node.u.s_operator.op->code, "ps");
  ASSERT_TRUE (cplus_demangle_fill_operator (&node, "sizeof ", 1));
  EXPECT_STREQ (node.u.s_operator.op->code, "st");
  ASSERT_TRUE (cplus_demangle_fill_operator (&node, "()", 2));
  EXPECT_EQ (print_tree (&node), "operator()");

  EXPECT_FALSE (cplus_demangle_fill_extended_operator (&node, -1, &name));
  ASSERT_TRUE (cplus_demangle_fill_extended_operator (&node, 2, &name));
  EXPECT_EQ (print_tree (&node), "operator A");
}

TEST (DemangleFill, OperatorTableIsSortedForSearch)
{
  int rows = 0;
  for (const demangle_operator_entry *op = cplus_demangle_operators;
       op->code; op++, rows++)
    {
      EXPECT_EQ ((int) std::strlen (op->name), op->name_length) << op->code;
      if (rows > 0)
	{
	  EXPECT_LT (std::strcmp (op[-1].code, op->code), 0) << op->code;
	}
    }
  EXPECT_EQ (rows, 73);
}

TEST (DemangleComponents, TreeEntry)
{
  void *storage = nullptr;
  EXPECT_EQ (cplus_demangle_v3_components ("foo", 0, &storage), nullptr);

  demangle_component *dc
    = cplus_demangle_v3_components ("i", DEMANGLE_TYPES, &storage);
  ASSERT_NE (dc, nullptr);
  EXPECT_EQ (dc->kind, DCT_BUILTIN);
  EXPECT_STREQ (dc->u.s_builtin.builtin->name, "int");
  std::free (storage);

  dc = cplus_demangle_v3_components ("_Z1fv", PARAMS, &storage);
  ASSERT_NE (dc, nullptr);
  ASSERT_EQ (dc->kind, DCT_ENCODING);
  demangle_component *ft = dc->u.s_pair.right;
  ASSERT_EQ (ft->kind, DCT_FUNCTION_TYPE);
  EXPECT_EQ (ft->u.s_pair.left, nullptr);
  ASSERT_EQ (ft->u.s_pair.right->kind, DCT_ARG_LIST);
  EXPECT_EQ (ft->u.s_pair.right->u.s_pair.left, nullptr);
  EXPECT_EQ (print_tree (dc), "f()");
  std::free (storage);

  // Trailing characters only matter with DEMANGLE_PARAMS.
  EXPECT_EQ (cplus_demangle_v3_components ("_Z1fvXX", PARAMS, &storage),
	     nullptr);
  dc = cplus_demangle_v3_components ("_Z1fvXX", 0, &storage);
  ASSERT_NE (dc, nullptr);
  EXPECT_EQ (print_tree (dc, 0), "f");
  std::free (storage);
}

// Declarator placement on trees a client builds itself.
TEST (DemanglePrint, HandBuiltTrees)
{
  demangle_component n[12];
  // int (*)()
  cplus_demangle_fill_builtin_type (&n[0], "int");
  cplus_demangle_fill_component (&n[1], DCT_FUNCTION_TYPE, &n[0], nullptr);
  cplus_demangle_fill_component (&n[2], DCT_POINTER, &n[1], nullptr);
  EXPECT_EQ (print_tree (&n[2]), "int (*)()");

  // A::f() const
  cplus_demangle_fill_name (&n[3], "A", 1);
  cplus_demangle_fill_name (&n[4], "f", 1);
  cplus_demangle_fill_component (&n[5], DCT_SCOPED, &n[3], &n[4]);
  cplus_demangle_fill_component (&n[6], DCT_METHOD_CONST, &n[5], nullptr);
  cplus_demangle_fill_component (&n[7], DCT_FUNCTION_TYPE, nullptr, nullptr);
  cplus_demangle_fill_component (&n[8], DCT_ENCODING, &n[6], &n[7]);
  EXPECT_EQ (print_tree (&n[8]), "A::f() const");
  EXPECT_EQ (print_tree (&n[8], DEMANGLE_JAVA), "A.f() const");

  // Java: pointers vanish, JArray<int> is int[].
  cplus_demangle_fill_name (&n[9], "JArray", 6);
  cplus_demangle_fill_component (&n[10], DCT_TEMPLATE_ARG_LIST, &n[0],
				 nullptr);
  cplus_demangle_fill_component (&n[11], DCT_TEMPLATE_ID, &n[9], &n[10]);
  EXPECT_EQ (print_tree (&n[11], DEMANGLE_JAVA), "int[]");
  EXPECT_EQ (print_tree (&n[11]), "JArray<int>");
  cplus_demangle_fill_component (&n[2], DCT_POINTER, &n[0], nullptr);
  EXPECT_EQ (print_tree (&n[2], DEMANGLE_JAVA), "int");

  // Kinds that only occur under another node fail on their own.
  cplus_demangle_fill_component (&n[1], DCT_EXPR_OPERAND_PAIR, &n[0], &n[0]);
  EXPECT_EQ (print_tree (&n[1]), "<null>");
}

TEST (DemanglePrint, TemplateArgumentSpacing)
{
  EXPECT_EQ (demangled ("_Z1f1AI1BIiEE", PARAMS), "f(A<B<int> >)");
  EXPECT_EQ (demangled ("_ZltI1AEbT_S1_", PARAMS), "bool operator< <A>(A, A)");
  // The separator taken back before an empty pack leaves the ">" of the
  // previous argument last, so the closing ">" keeps its blank.
  EXPECT_EQ (demangled ("_Z1fI1AIiEJEEvv", PARAMS), "void f<A<int> >()");
  // An empty pack at the end takes its separator back, also when the
  // separator would have straddled a flush of the output buffer.
  for (int pad = 230; pad < 260; pad++)
    {
      std::string id (pad, 'x');
      std::string mangled = "_Z1fIi" + std::to_string (pad) + id + "JEEvv";
      std::string want = "void f<int, " + id + ">()";
      EXPECT_EQ (demangled (mangled, PARAMS), want) << pad;
    }
}

struct collected
{
  std::vector<size_t> pieces;
  std::string text;
};

void
collect (const char *s, size_t n, void *opaque)
{
  collected *c = static_cast<collected *> (opaque);
  EXPECT_EQ (s[n], '\0');
  c->pieces.push_back (n);
  c->text.append (s, n);
}

TEST (DemanglePrint, CallbackReceivesPiecesOfAtMost255)
{
  const struct
  {
    size_t length;
    std::vector<size_t> pieces;
  } cases[] = {
    { 0, { 0 } },
    { 1, { 1 } },
    { 255, { 255 } },
    { 256, { 255, 1 } },
    { 600, { 255, 255, 90 } },
  };
  for (const auto &c : cases)
    {
      std::string text (c.length, 'q');
      demangle_component node;
      collected got;
      int ok;
      if (c.length == 0)
	{
	  // An empty parameter list prints nothing at all.
	  cplus_demangle_fill_component (&node, DCT_ARG_LIST, nullptr, nullptr);
	  ok = cplus_demangle_print_callback (PARAMS, &node, collect, &got);
	}
      else
	{
	  cplus_demangle_fill_name (&node, text.data (), (int) c.length);
	  ok = cplus_demangle_print_callback (PARAMS, &node, collect, &got);
	}
      EXPECT_EQ (ok, 1);
      EXPECT_EQ (got.pieces, c.pieces) << c.length;
      EXPECT_EQ (got.text, text);
    }
}

TEST (DemanglePrint, GrowableStringSizes)
{
  demangle_component node;
  cplus_demangle_fill_name (&node, "abc", 3);
  size_t allocated = 0;
  char *out = cplus_demangle_print (PARAMS, &node, 100, &allocated);
  ASSERT_NE (out, nullptr);
  EXPECT_STREQ (out, "abc");
  EXPECT_EQ (allocated, 128u);
  std::free (out);

  out = cplus_demangle_print (PARAMS, &node, 0, &allocated);
  ASSERT_NE (out, nullptr);
  EXPECT_EQ (allocated, 4u);
  std::free (out);
}

TEST (DemangleQueries, ConstructorAndDestructorVariants)
{
  const struct
  {
    const char *name;
    int ctor, dtor;
  } cases[] = {
    { "_ZN1AC1Ev", CTOR_COMPLETE, 0 },
    { "_ZN1AC2Ev", CTOR_BASE, 0 },
    { "_ZN1AC5Ev", CTOR_COMDAT_GROUP, 0 },
    { "_ZN1AC1IiEET_", CTOR_COMPLETE, 0 },
    { "_ZZ1fvEN1AC1Ev", CTOR_COMPLETE, 0 },
    { "_ZN1AD0Ev", 0, DTOR_DELETING },
    { "_ZN1AD1Ev", 0, DTOR_COMPLETE },
    { "_ZN1AD2Ev", 0, DTOR_BASE },
    { "_ZN1AD1Evjunk", 0, DTOR_COMPLETE },
    { "_Z3foov", 0, 0 },
    { "_ZNK1A1fEv", 0, 0 },
    { "_ZTV1A", 0, 0 },
    { "garbage", 0, 0 },
    { "", 0, 0 },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (is_zeru_v3_mangled_ctor (c.name), c.ctor) << c.name;
      EXPECT_EQ (is_zeru_v3_mangled_dtor (c.name), c.dtor) << c.name;
    }
}

// Demangling keeps no shared state: threads get the same answers.
TEST (DemangleConcurrency, ThreadsAgree)
{
  const char *const names[] = {
    "_ZNSt6vectorIiSaIiEE9push_backERKi",
    "_ZZ3lamvENKUlT_E0_clIiEEDaS_",
    "_Z2f3IJLi1ELi2EEEDTfrplT_E1VIiJXspT_EEE",
  };
  std::vector<std::string> want;
  for (const char *n : names)
    want.push_back (demangled (n, PARAMS));
  std::vector<int> mismatches (4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back ([&, t] {
      for (int i = 0; i < 500; i++)
	for (size_t k = 0; k < want.size (); k++)
	  if (demangled (names[k], PARAMS) != want[k])
	    mismatches[t]++;
    });
  for (std::thread &th : threads)
    th.join ();
  for (int m : mismatches)
    EXPECT_EQ (m, 0);
}

} // namespace
