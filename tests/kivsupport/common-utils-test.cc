#include "kivsupport/common-utils.h"

#include <cerrno>
#include <climits>

#include <gtest/gtest.h>

#include "internal-problem.h"

namespace
{

TEST (FormatTest, StringPrintfAndAppendf)
{
  EXPECT_EQ (string_printf ("%s-%d-%c", "a", 42, 'z'), "a-42-z");
  EXPECT_EQ (string_printf ("%s", ""), "");

  /* Long results, beyond any small fixed buffer.  */
  std::string big (5000, 'x');
  EXPECT_EQ (string_printf ("<%s>", big.c_str ()), "<" + big + ">");

  std::string s = "start";
  string_appendf (s, " %d", 1);
  string_appendf (s, "%s", "");
  EXPECT_EQ (string_appendf (s, " %s", "end"), "start 1 end");
  EXPECT_EQ (s, "start 1 end");

  /* Embedded zeros count toward the length.  */
  EXPECT_EQ (string_printf ("a%cb", '\0').size (), 3u);
}

TEST (FormatTest, XstrprintfAndSavestring)
{
  kiv::unique_xmalloc_ptr<char> p (xstrprintf ("%d/%s", 3, "x"));
  EXPECT_STREQ (p.get (), "3/x");

  kiv::unique_xmalloc_ptr<char> q (savestring ("abcdef", 3));
  EXPECT_STREQ (q.get (), "abc");
}

TEST (FormatTest, XsnprintfMustFit)
{
  char buf[8];
  EXPECT_EQ (xsnprintf (buf, sizeof buf, "%s", "1234567"), 7);
  EXPECT_STREQ (buf, "1234567");
  EXPECT_EQ (internal_error_of ([&] ()
    {
      xsnprintf (buf, sizeof buf, "%s", "12345678");
    }), "xsnprintf: Assertion `ret < size' failed.");
}

TEST (FormatTest, FreeVectorArgv)
{
  std::vector<char *> v { xstrdup ("a"), nullptr, xstrdup ("b") };
  free_vector_argv (v);
  EXPECT_TRUE (v.empty ());
}

TEST (ScanTest, SkipSpacesAndToSpace)
{
  const char *text = " \t\n\v\f\rword rest";
  EXPECT_STREQ (skip_spaces (text), "word rest");
  EXPECT_STREQ (skip_to_space (skip_spaces (text)), " rest");
  EXPECT_STREQ (skip_spaces ("   "), "");
  EXPECT_STREQ (skip_to_space ("word"), "");
  EXPECT_EQ (skip_spaces ((const char *) nullptr), nullptr);
  EXPECT_EQ (skip_to_space ((const char *) nullptr), nullptr);

  char mutable_text[] = "  x";
  char *p = skip_spaces (mutable_text);
  EXPECT_EQ (p, mutable_text + 2);

  /* Bytes above 0x7f are never white space, whatever the locale.  */
  EXPECT_STREQ (skip_to_space ("\xa0\x85x y"), " y");
}

TEST (ScanTest, ExtractStringMaybeQuoted)
{
  struct
  {
    const char *input;
    const char *word;
    const char *rest;
  } cases[] = {
    { "  'a b'\"c d\"\\ e  f", "a bc d e", "  f" },
    { "", "", "" },
    { "   ", "", "" },
    { "plain next", "plain", " next" },
    { "\"it's\" x", "it's", " x" },
    { "'say \"hi\"' x", "say \"hi\"", " x" },
    /* A backslash escapes inside quotes too.  */
    { "'a\\'b' c", "a'b", " c" },
    { "\"a\\\"b\" c", "a\"b", " c" },
    /* Unterminated quotes take the rest of the text.  */
    { "'open quote", "open quote", "" },
    { "\"open", "open", "" },
    { "trailing\\", "trailing", "" },
  };

  for (const auto &c : cases)
    {
      const char *p = c.input;
      EXPECT_EQ (extract_string_maybe_quoted (&p), c.word) << c.input;
      EXPECT_STREQ (p, c.rest) << c.input;
    }
}

TEST (ScanTest, Strtoulst)
{
  struct
  {
    const char *text;
    int base;
    ULONGEST value;
    int err;			/* Expected errno, 0 for unchanged.  */
    int consumed;		/* -1: end position not stored.  */
  } cases[] = {
    { "0x", 0, 0, 0, 2 },
    { "0x1F", 0, 0x1f, 0, 4 },
    { "0X1f", 16, 0x1f, 0, 4 },
    { "ff", 16, 0xff, 0, 2 },
    { "017", 0, 017, 0, 3 },
    { "19", 8, 1, 0, 1 },
    { "  +42z", 10, 42, 0, 5 },
    { " -1", 10, ULLONG_MAX, 0, 3 },
    { "-0x10", 0, (ULONGEST) -16, 0, 5 },
    { "18446744073709551615", 10, ULLONG_MAX, 0, 20 },
    /* 2^64: the last digit is where the number stopped fitting.  */
    { "18446744073709551616", 10, ULLONG_MAX, ERANGE, 19 },
    /* Overflow forgets the minus sign.  */
    { "-99999999999999999999", 10, ULLONG_MAX, ERANGE, 20 },
    { "ffffffffffffffff", 16, ULLONG_MAX, 0, 16 },
    { "zz", 36, 35 * 36 + 35, 0, 2 },
    { "Zz", 36, 35 * 36 + 35, 0, 2 },
    { "12", 1, 0, EINVAL, -1 },
    { "12", 37, 0, EINVAL, -1 },
    { "", 10, 0, 0, 0 },
  };

  for (const auto &c : cases)
    {
      const char *end = nullptr;
      errno = 0;
      ULONGEST v = strtoulst (c.text, &end, c.base);
      EXPECT_EQ (v, c.value) << c.text << " base " << c.base;
      EXPECT_EQ (errno, c.err) << c.text;
      if (c.consumed < 0)
	EXPECT_EQ (end, nullptr) << c.text;
      else
	EXPECT_EQ (end, c.text + c.consumed) << c.text;
    }

  /* No end position asked for.  */
  EXPECT_EQ (strtoulst ("77", nullptr, 10), 77u);
}

TEST (HexTest, DigitsBothWays)
{
  const char digits[] = "0123456789abcdef";
  for (int i = 0; i < 16; i++)
    {
      EXPECT_EQ (tohex (i), digits[i]);
      EXPECT_EQ (fromhex (digits[i]), i);
    }
  EXPECT_EQ (fromhex ('A'), 10);
  EXPECT_EQ (fromhex ('F'), 15);

  for (int bad : std::initializer_list<int> { 'g', 'G', ' ', 'x', 0, 0xff })
    {
      try
	{
	  fromhex (bad);
	  ADD_FAILURE () << bad;
	}
      catch (const kiv_exception_error &ex)
	{
	  EXPECT_EQ (std::string (ex.what ()),
		     "Invalid hex digit " + std::to_string (bad));
	}
    }
}

TEST (HexTest, Hex2bin)
{
  uint8_t out[4] = { 0, 0, 0, 0 };
  EXPECT_EQ (hex2bin ("4a4", out, 2), 1);
  EXPECT_EQ (out[0], 0x4a);

  EXPECT_EQ (hex2bin ("DEADbeef", out, 4), 4);
  EXPECT_EQ (out[0], 0xde);
  EXPECT_EQ (out[3], 0xef);

  /* COUNT limits the output.  */
  out[1] = 0;
  EXPECT_EQ (hex2bin ("1122", out, 1), 1);
  EXPECT_EQ (out[1], 0);
  EXPECT_EQ (hex2bin ("1122", out, 0), 0);
  EXPECT_EQ (hex2bin ("1122", out, -3), 0);

  try
    {
      hex2bin ("zz", out, 1);
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "Invalid hex digit 122");
    }

  EXPECT_EQ (hex2bin ("01ff7"), (std::vector<uint8_t> { 0x01, 0xff }));
  EXPECT_TRUE (hex2bin ("").empty ());
}

TEST (HexTest, BytesToString)
{
  std::vector<uint8_t> bytes { 0x0a, 0xff };
  EXPECT_EQ (bytes_to_string (bytes), "0a ff");
  EXPECT_EQ (bytes_to_string ({}), "");
  uint8_t one = 0;
  EXPECT_EQ (bytes_to_string (one), "00");
}

TEST (AlignTest, UpAndDown)
{
  EXPECT_EQ (align_up (0, 8), 0u);
  EXPECT_EQ (align_up (1, 8), 8u);
  EXPECT_EQ (align_up (8, 8), 8u);
  EXPECT_EQ (align_up (0x1001, 0x1000), 0x2000u);
  EXPECT_EQ (align_down (15, 8), 8u);
  EXPECT_EQ (align_down (16, 16), 16u);
  EXPECT_EQ (align_down (ULLONG_MAX, 1 << 30), ULLONG_MAX & ~((1ull << 30) - 1));
  EXPECT_EQ (align_up (5, 1), 5u);

  for (int bad : { 0, 3, 12 })
    {
      EXPECT_EQ (internal_error_of ([=] () { align_up (1, bad); }),
		 "align_up: Assertion `n && (n & (n-1)) == 0' failed.");
      EXPECT_EQ (internal_error_of ([=] () { align_down (1, bad); }),
		 "align_down: Assertion `n && (n & (n-1)) == 0' failed.");
    }
}

}

namespace
{

TEST (CompareTest, StreqAndStartswith)
{
  EXPECT_TRUE (streq ("abc", "abc"));
  EXPECT_FALSE (streq ("abc", "abd"));
  EXPECT_TRUE (streq (nullptr, nullptr));
  EXPECT_FALSE (streq ("", nullptr));
  EXPECT_FALSE (streq (nullptr, ""));

  EXPECT_TRUE (startswith ("server foo", "server "));
  EXPECT_TRUE (startswith ("abc", ""));
  EXPECT_FALSE (startswith ("ab", "abc"));
}

}
