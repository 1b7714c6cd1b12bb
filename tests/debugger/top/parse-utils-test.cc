/* Parsers of escapes, addresses and process ids.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

TEST (Parsing, StringToCoreAddr)
{
  EXPECT_EQ (string_to_core_addr ("0x1F"), 31u);
  EXPECT_EQ (string_to_core_addr ("0XaB"), 0xabu);
  EXPECT_EQ (string_to_core_addr ("0x"), 0u);
  EXPECT_EQ (string_to_core_addr (""), 0u);
  EXPECT_EQ (string_to_core_addr ("4096"), 4096u);
  EXPECT_EQ (string_to_core_addr ("0x10000000000000001"), 1u);

  try
    {
      string_to_core_addr ("12a");
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "invalid decimal \"12a\"");
    }
  try
    {
      string_to_core_addr ("0x1g");
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "invalid hex \"0x1g\"");
    }
}

TEST (Parsing, PidToAttach)
{
  EXPECT_EQ (parse_pid_to_attach ("0x10"), 16);
  EXPECT_EQ (parse_pid_to_attach ("0"), 0);
  EXPECT_EQ (parse_pid_to_attach ("010"), 8);
  for (const char *bad : { "12 ", "", "abc" })
    {
      try
	{
	  parse_pid_to_attach (bad);
	  FAIL () << bad;
	}
      catch (const kiv_exception_error &e)
	{
	  EXPECT_EQ (std::string (e.what ()),
		     std::string ("Illegal process-id: ") + bad + ".");
	}
    }
  try
    {
      parse_pid_to_attach (nullptr);
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "Argument required (process-id to attach).");
    }
}

TEST (Parsing, ParseEscape)
{
  struct
  {
    const char *text;
    int value;
    size_t advance;
  } cases[] = {
    { "101", 65, 3 },
    { "1012", 65, 3 },
    { "18", 1, 1 },
    { "n", 10, 1 },
    { "v", 11, 1 },
    { "q", 'q', 1 },
    { "\n", -2, 1 },
    { "", 0, 0 },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      EXPECT_EQ (parse_escape (nullptr, &p), c.value) << c.text;
      EXPECT_EQ ((size_t) (p - c.text), c.advance) << c.text;
    }
}

} /* anonymous namespace */
