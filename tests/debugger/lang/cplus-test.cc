/* The C++ ABI switchboard and the C++ parts of the C grammar that work
   without a program.  */

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "debugger/lang/charset.h"
#include "debugger/lang/cp-abi.h"
#include "debugger/lang/cp-support.h"
#include "debugger/lang/language.h"
#include "lang-test-env.h"
#include "tests/support/session-test.h"

namespace {

class LangCplus : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_lang_test_env ();
    set_language (language_c);
  }
};

int
test_is_vtable_name (const char *name)
{
  return strncmp (name, "_ZTV", 4) == 0;
}

TEST_F (LangCplus, AbiSwitchboard)
{
  static struct cp_abi_ops test_abi {};
  static bool registered;
  if (!registered)
    {
      test_abi.shortname = "test-abi";
      test_abi.longname = "The test ABI";
      test_abi.doc = "An ABI for tests";
      test_abi.is_vtable_name = test_is_vtable_name;
      register_cp_abi (&test_abi);
      registered = true;
    }

  /* Missing operations report themselves.  */
  EXPECT_EQ (run ("set cp-abi test-abi"), "");
  EXPECT_EQ (error_of ([] () { is_constructor_name ("A"); }),
	     "ABI doesn't define required function is_constructor_name");
  EXPECT_EQ (error_of ([] () { cplus_typeid_type (test_arch ()); }),
	     "KIV cannot find the type for 'typeid' on this target");
  EXPECT_EQ (is_vtable_name ("_ZTV1A"), 1);
  EXPECT_EQ (run ("show cp-abi"),
	     "The currently selected C++ ABI is \"test-abi\" "
	     "(The test ABI).\n");

  /* "auto" follows its default, also while it is selected.  */
  EXPECT_EQ (run ("set cp-abi auto"), "");
  set_cp_abi_as_auto_default ("test-abi");
  EXPECT_EQ (run ("show cp-abi"),
	     "The currently selected C++ ABI is \"auto\" "
	     "(currently \"test-abi\").\n");
  EXPECT_EQ (is_vtable_name ("x"), 0);

  std::string list = run ("set cp-abi");
  EXPECT_EQ (list.rfind ("The available C++ ABIs are:\n"
			 "  auto          Automatically selected; currently "
			 "\"test-abi\"\n", 0), 0u) << list;
  EXPECT_NE (list.find ("  test-abi      An ABI for tests\n"),
	     std::string::npos) << list;
  EXPECT_EQ (run ("set cp-abi nosuch"),
	     "ERROR: Could not find \"nosuch\" in ABI list");
}

/* Components of qualified names, the search-name hash and matching.  */
TEST_F (LangCplus, NameComponents)
{
  static const struct { const char *name; unsigned int first; } firsts[] = {
    { "A::B::C", 1 },
    { "A<B::C>::D", 7 },
    { "operator<<", 10 },
    { "A::operator()", 1 },
    { "operator()(int)", 15 },
    { "f(a::b)::c", 7 },
    { "foo", 3 },
  };
  for (const auto &c : firsts)
    EXPECT_EQ (cp_find_first_component (c.name), c.first) << c.name;

  EXPECT_EQ (cp_entire_prefix_len ("A::B::C"), 4u);
  EXPECT_EQ (cp_entire_prefix_len ("C"), 0u);
  EXPECT_EQ (cp_entire_prefix_len ("ns::f(a::b)"), 2u);

  const char *text = "f(a,b),c";
  EXPECT_EQ (find_toplevel_char (text, ','), text + 6);
  EXPECT_EQ (find_toplevel_char ("'a,b'", ','), nullptr);
  const char *op = "operator<,x";
  EXPECT_EQ (find_toplevel_char (op, ','), op + 9);

  unsigned int h = cp_search_name_hash ("foo");
  EXPECT_EQ (cp_search_name_hash ("ns::foo"), h);
  EXPECT_EQ (cp_search_name_hash ("::ns::foo"), h);
  EXPECT_EQ (cp_search_name_hash ("foo(int)"), h);
  EXPECT_EQ (cp_search_name_hash ("foo<int>"), h);
  EXPECT_EQ (cp_search_name_hash ("foo[abi:cxx11]"), h);
  EXPECT_NE (cp_search_name_hash ("operator<"),
	     cp_search_name_hash ("operator"));
  EXPECT_EQ (cp_search_name_hash (""), 0u);

  /* A wild match finds the method in any scope; a full match needs
     the scope.  */
  const language_defn *cplus = language_def (language_cplus);
  lookup_name_info wild ("push_back", symbol_name_match_type::WILD);
  symbol_name_matcher_ftype *m = cplus->get_symbol_name_matcher (wild);
  EXPECT_TRUE (m ("std::vector<int>::push_back(int)", wild, nullptr));
  EXPECT_FALSE (m ("std::vector<int>::push_front(int)", wild, nullptr));
  lookup_name_info full ("push_back", symbol_name_match_type::FULL);
  m = cplus->get_symbol_name_matcher (full);
  EXPECT_FALSE (m ("std::vector<int>::push_back(int)", full, nullptr));
  EXPECT_TRUE (m ("push_back(int)", full, nullptr));

  EXPECT_EQ (run ("maint cplus first_component A::B"), "A\n");
  EXPECT_EQ (run ("maint cp first_component"), "");
}

/* C++ keywords and literals.  */
TEST_F (LangCplus, Keywords)
{
  EXPECT_EQ (run ("set language c++"), "");
  EXPECT_EQ (eval_to_string ("true + 1"), "2");
  EXPECT_EQ (eval_to_string ("1 and 0"), "false");
  EXPECT_EQ (eval_to_string ("not 0"), "true");
  EXPECT_EQ (eval_to_string ("6 bitand 3"), "2");
  EXPECT_EQ (eval_to_string ("static_cast<char> (66)"), "66 'B'");
  EXPECT_EQ (eval_to_string ("sizeof (bool)"), "1");
  EXPECT_EQ (eval_to_string ("1'000"), "1000");
  EXPECT_EQ (eval_to_string ("alignof (long)"), "8");
  EXPECT_EQ (eval_to_string ("typeid (int)"),
	     "ERROR: KIV cannot find the typeid on this target");
  EXPECT_EQ (run ("set language c"), "");
  /* In C these are plain names.  */
  EXPECT_EQ (eval_to_string ("6 bitand 3"),
	     "ERROR: A syntax error in expression, near `bitand 3'.");
}

/* Character sets: the settings and conversion.  */
TEST_F (LangCplus, Charsets)
{
  std::vector<kiv_byte> out;
  const kiv_byte e_acute[] = { 0, 0, 0, 0xe9 };
  convert_between_encodings ("UTF-32BE", "UTF-8", e_acute, 4, 4, &out,
			     TRANSLITERATE_NONE);
  EXPECT_EQ (std::string (out.begin (), out.end ()), "\xc3\xa9");

  out.clear ();
  const kiv_byte snowman[] = { 0, 0, 0x26, 0x03 };
  convert_between_encodings ("UTF-32BE", "ISO-8859-1", snowman, 4, 4, &out,
			     TRANSLITERATE_OCTAL);
  EXPECT_EQ (std::string (out.begin (), out.end ()),
	     "\\000\\000\\046\\003");
  EXPECT_EQ (error_of ([&] ()
    {
      convert_between_encodings ("UTF-32BE", "ISO-8859-1", snowman, 4, 4,
				 &out, TRANSLITERATE_NONE);
    }), "Could not convert character to `ISO-8859-1' character set");

  /* A truncated multibyte sequence at the end is dropped.  */
  out.clear ();
  const kiv_byte partial[] = { 'a', 0xc3 };
  convert_between_encodings ("UTF-8", "UTF-32LE", partial, 2, 1, &out,
			     TRANSLITERATE_NONE);
  EXPECT_EQ (out.size (), 4u);

  EXPECT_EQ (host_letter_to_control_character ('?'), 127);
  EXPECT_EQ (host_letter_to_control_character ('['), 27);
  EXPECT_EQ (host_letter_to_control_character ('a'), 1);

  EXPECT_STREQ (target_wide_charset (test_arch ()), "UTF-32LE");
  EXPECT_EQ (run ("set target-charset UTF-8"), "");
  EXPECT_EQ (run ("show target-charset"),
	     "The target character set is \"UTF-8\".\n");
  EXPECT_EQ (eval_to_string ("sizeof (\"\\u00e9\")"), "3");
  EXPECT_EQ (eval_to_string ("'\\u00e9'"),
	     "ERROR: Could not convert character constant to target "
	     "character set");
  /* wchar_t and char16_t are C++ primitive types; C finds them only in
     a program.  */
  EXPECT_EQ (eval_to_string ("sizeof (L\"ab\")"),
	     "ERROR: No type named wchar_t.");
  EXPECT_EQ (run ("set language c++"), "");
  EXPECT_EQ (eval_to_string ("sizeof (L\"ab\")"), "12");
  EXPECT_EQ (eval_to_string ("sizeof (u\"ab\")"), "6");
  EXPECT_EQ (whatis_of ("L'a'"), "wchar_t");
  EXPECT_EQ (whatis_of ("u\"ab\""), "char16_t [3]");
  EXPECT_EQ (run ("set language c"), "");
  EXPECT_EQ (eval_to_string ("\"\\u\""),
	     "ERROR: \\u escape without a following hex digit");
  EXPECT_EQ (run ("set target-charset auto"), "");
}

} // namespace
