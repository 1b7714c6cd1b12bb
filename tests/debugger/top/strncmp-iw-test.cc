/* Comparison of symbol names that ignores white space.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

TEST (NameComparison, StrcmpIw)
{
  struct
  {
    const char *name;
    const char *lookup;
    bool match;
  } cases[] = {
    { "foo(int)", "foo", true },
    { "foo(int)@plt", "foo", false },
    { "foo(int) const", "foo", true },
    { "foo bar", "foobar", false },
    { "foo (int)", "foo(int)", true },
    { "foo", "foo", true },
    { "foobar", "foo", false },
    { "foo", "foobar", false },
    { "function[abi:cxx11](int)", "function", true },
    { "function[abi:cxx11](int)", "function(int)", true },
    { "f(S[abi:cxx11], int)", "f(S, int)", true },
    { "  spaced  ", "spaced", true },
  };
  for (const auto &c : cases)
    EXPECT_EQ (strcmp_iw (c.name, c.lookup) == 0, c.match)
      << c.name << " / " << c.lookup;
}

TEST (NameComparison, CplusOperatorsAndScopes)
{
  struct
  {
    const char *name;
    const char *lookup;
    strncmp_iw_mode mode;
    bool match;
  } cases[] = {
    { "A::operator<<(int)", "A::operator <<", strncmp_iw_mode::NORMAL, true },
    { "A::operator<", "A::operator<<", strncmp_iw_mode::NORMAL, false },
    { "operator()", "operator", strncmp_iw_mode::NORMAL, true },
    { "operator()", "operator", strncmp_iw_mode::MATCH_PARAMS, false },
    { "operatorX", "operator", strncmp_iw_mode::MATCH_PARAMS, false },
    { "A :: B", "A::B", strncmp_iw_mode::MATCH_PARAMS, true },
    { "A::B", "A:", strncmp_iw_mode::NORMAL, true },
    { "A::B", "A:B", strncmp_iw_mode::NORMAL, false },
    { "ns::f(int)", "ns::f", strncmp_iw_mode::MATCH_PARAMS, true },
  };
  for (const auto &c : cases)
    EXPECT_EQ (strncmp_iw_with_mode (c.name, c.lookup, strlen (c.lookup),
				     c.mode, strncmp_iw_language::cplus) == 0,
	       c.match) << c.name << " / " << c.lookup;
}

TEST (NameComparison, TemplateParametersSkipped)
{
  EXPECT_EQ (strncmp_iw_with_mode ("f<int>(char)", "f(char)", 7,
				   strncmp_iw_mode::MATCH_PARAMS,
				   strncmp_iw_language::cplus, nullptr, true),
	     0);
  EXPECT_NE (strncmp_iw_with_mode ("f<int>(char)", "f(char)", 7,
				   strncmp_iw_mode::MATCH_PARAMS,
				   strncmp_iw_language::cplus, nullptr, false),
	     0);
}

TEST (NameComparison, LookupLengthBoundsTheLookupName)
{
  EXPECT_EQ (strncmp_iw ("foobar", "fooXYZ", 3), 0);
  EXPECT_NE (strncmp_iw ("fob", "fooXYZ", 3), 0);
}

TEST (NameComparison, Ordered)
{
  EXPECT_EQ (strcmp_iw_ordered ("abc", "ABD"), -1);
  EXPECT_EQ (strcmp_iw_ordered ("abc", "ABC"), 1);
  EXPECT_EQ (strcmp_iw_ordered ("abc", "abc"), 0);
  /* "foo" < "foo(int)" < "foobar".  */
  EXPECT_EQ (strcmp_iw_ordered ("foo", "foo(int)"), -1);
  EXPECT_EQ (strcmp_iw_ordered ("foo(int)", "foobar"), -1);
  EXPECT_EQ (strcmp_iw_ordered ("foobar", "foo"), 1);
  EXPECT_EQ (strcmp_iw_ordered ("foo (int)", "foo(int)"), 0);
}

} /* anonymous namespace */
