#include "kivsupport/format.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"

namespace
{

struct expected_piece
{
  const char *text;
  argclass cls;
  int n_int_args;
};

void
check_pieces (const char *format, bool kiv_ext, bool value_ext,
	      const std::vector<expected_piece> &expected)
{
  const char *arg = format;
  format_pieces pieces (&arg, kiv_ext, value_ext);
  ASSERT_EQ (pieces.size (), expected.size ()) << format;
  size_t i = 0;
  for (const format_piece &piece : pieces)
    {
      EXPECT_STREQ (piece.string, expected[i].text) << format;
      EXPECT_EQ (piece.argclass, expected[i].cls) << format << " " << i;
      EXPECT_EQ (piece.n_int_args, expected[i].n_int_args) << format;
      i++;
    }
}

std::string
format_error (const char *format, bool kiv_ext = false,
	      bool value_ext = false)
{
  try
    {
      const char *arg = format;
      format_pieces pieces (&arg, kiv_ext, value_ext);
    }
  catch (const kiv_exception_error &ex)
    {
      return ex.what ();
    }
  return "(no error)";
}

TEST (FormatPiecesTest, TextAndConversions)
{
  check_pieces ("a%%b", false, false, { { "a%%b", text_piece, 0 } });
  check_pieces ("", false, false, {});
  check_pieces ("x=%d, y=%s\\n", false, false,
		{ { "x=", text_piece, 0 }, { "%d", int_arg, 0 },
		  { ", y=", text_piece, 0 }, { "%s", string_arg, 0 },
		  { "\n", text_piece, 0 } });
  check_pieces ("%d%d", false, false,
		{ { "%d", int_arg, 0 }, { "%d", int_arg, 0 } });
  check_pieces ("%-#08.3lx!", false, false,
		{ { "%-#08.3lx", long_arg, 0 }, { "!", text_piece, 0 } });
}

TEST (FormatPiecesTest, ArgumentClasses)
{
  struct
  {
    const char *format;
    argclass cls;
    const char *stored;
  } cases[] = {
    { "%i", int_arg, "%i" },
    { "%hd", int_arg, "%hd" },
    { "%Hd", int_arg, "%Hd" },
    { "%ld", long_arg, "%ld" },
    { "%lld", longlong_arg, "%lld" },
    { "%I64d", longlong_arg, "%I64d" },
    { "%zu", size_arg, "%zu" },
    { "%#o", int_arg, "%#o" },
    { "%c", int_arg, "%c" },
    { "%ls", wide_string_arg, "%s" },
    { "%-8lc", wide_char_arg, "%-8s" },
    { "%.3ls", wide_string_arg, "%.3s" },
    { "%p", pointer_arg, "%p" },
    { "%f", dbl_arg, "%f" },
    { "%10.4G", dbl_arg, "%10.4G" },
    { "%Lf", long_double_arg, "%Lf" },
    { "%Hf", dec32float_arg, "%Hf" },
    { "%De", dec64float_arg, "%De" },
    { "%DDf", dec128float_arg, "%DDf" },
  };
  for (const auto &c : cases)
    check_pieces (c.format, false, false, { { c.stored, c.cls, 0 } });
}

TEST (FormatPiecesTest, DebuggerExtensions)
{
  EXPECT_EQ (format_error ("%5.*f"),
	     "`*' not supported for precision or width in printf");
  EXPECT_EQ (format_error ("%*d"),
	     "`*' not supported for precision or width in printf");
  check_pieces ("%5.*f", true, false, { { "%5.*f", dbl_arg, 1 } });
  check_pieces ("%*.*d", true, false, { { "%*.*d", int_arg, 2 } });

  check_pieces ("%pF", true, false, { { "%pF", pointer_arg, 0 } });
  check_pieces ("%ps%p[x%p]", true, false,
		{ { "%ps", pointer_arg, 0 }, { "%p[", pointer_arg, 0 },
		  { "x", text_piece, 0 }, { "%p]", pointer_arg, 0 } });
  check_pieces ("%pF", false, false,
		{ { "%p", pointer_arg, 0 }, { "F", text_piece, 0 } });

  /* With the extensions the text is taken as it stands.  */
  check_pieces ("a\\n\"b", true, false, { { "a\\n\"b", text_piece, 0 } });
}

TEST (FormatPiecesTest, ValueExtension)
{
  check_pieces ("%V[-x]!", false, true,
		{ { "%V[-x]", value_obj_arg, 0 }, { "!", text_piece, 0 } });
  check_pieces ("%V", false, true, { { "%V", value_obj_arg, 0 } });
  check_pieces ("%V[open", false, true,
		{ { "%V", value_obj_arg, 0 }, { "[open", text_piece, 0 } });
  EXPECT_EQ (format_error ("%V[-x]"),
	     "Unrecognized format specifier 'V' in printf");
  EXPECT_EQ (format_error ("%.2V", false, true),
	     "Inappropriate modifiers to format specifier 'V' in printf");
}

TEST (FormatPiecesTest, Rejections)
{
  struct
  {
    const char *format;
    const char *message;
  } cases[] = {
    { "%", "Incomplete format specifier at end of format string" },
    { "abc %5", "Incomplete format specifier at end of format string" },
    { "%n", "Format specifier `n' not supported in printf" },
    { "%a", "Unrecognized format specifier 'a' in printf" },
    { "%A", "Unrecognized format specifier 'A' in printf" },
    { "%hhd", "Unrecognized format specifier 'h' in printf" },
    { "%I32d", "Unrecognized format specifier 'I' in printf" },
    { "%Ld", "Inappropriate modifiers to format specifier 'd' in printf" },
    { "%+u", "Inappropriate modifiers to format specifier 'u' in printf" },
    { "%#u", "Inappropriate modifiers to format specifier 'u' in printf" },
    { "% x", "Inappropriate modifiers to format specifier 'x' in printf" },
    { "%.2c", "Inappropriate modifiers to format specifier 'c' in printf" },
    { "%llc", "Inappropriate modifiers to format specifier 'c' in printf" },
    { "%05s", "Inappropriate modifiers to format specifier 's' in printf" },
    { "%hs", "Inappropriate modifiers to format specifier 's' in printf" },
    { "%lp", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%#p", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%.1p", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%lf", "Inappropriate modifiers to format specifier 'f' in printf" },
    { "%hf", "Inappropriate modifiers to format specifier 'f' in printf" },
    { "a\\qb", "Unrecognized escape character \\q in format string." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (format_error (c.format), c.message) << c.format;
}

TEST (FormatPiecesTest, EscapesAndCursor)
{
  const char *text = "\\a\\b\\e\\f\\n\\r\\t\\v\\\\\\\"\" rest";
  const char *arg = text;
  format_pieces pieces (&arg);
  ASSERT_EQ (pieces.size (), 1u);
  EXPECT_STREQ (pieces[0].string, "\a\b\033\f\n\r\t\v\\\"");
  /* The cursor stops on the closing quote.  */
  EXPECT_STREQ (arg, "\" rest");

  arg = "x %d";
  format_pieces plain (&arg);
  EXPECT_STREQ (arg, "");

  /* With the extensions the cursor goes to the end, quotes or not.  */
  arg = "a\"b";
  format_pieces ext (&arg, true);
  EXPECT_STREQ (arg, "");
}

TEST (FormatPiecesTest, PiecesPrintWithHostPrintf)
{
  /* What a caller does: one argument per piece, by its class.  */
  const char *arg = "%s=%5.2f|%-3d|%lld%%";
  format_pieces pieces (&arg);
  std::string out;
  char buf[64];
  for (const format_piece &piece : pieces)
    {
      switch (piece.argclass)
	{
	case text_piece:
	  snprintf (buf, sizeof buf, piece.string, 0);
	  break;
	case string_arg:
	  snprintf (buf, sizeof buf, piece.string, "pi");
	  break;
	case dbl_arg:
	  snprintf (buf, sizeof buf, piece.string, 3.14159);
	  break;
	case int_arg:
	  snprintf (buf, sizeof buf, piece.string, 7);
	  break;
	case longlong_arg:
	  snprintf (buf, sizeof buf, piece.string, -1ll);
	  break;
	default:
	  FAIL () << piece.string;
	}
      out += buf;
    }
  EXPECT_EQ (out, "pi= 3.14|7  |-1%");
}

}
