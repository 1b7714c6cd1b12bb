#include "kivsupport/print-utils.h"

#include <climits>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "internal-problem.h"

namespace
{

TEST (PrintCellTest, RingOfSixteen)
{
  std::set<char *> seen;
  char *first = get_print_cell ();
  seen.insert (first);
  for (int i = 1; i < NUMCELLS; i++)
    seen.insert (get_print_cell ());
  EXPECT_EQ (seen.size (), (size_t) NUMCELLS);
  /* The seventeenth cell is the first one again.  */
  EXPECT_EQ (get_print_cell (), first);
}

TEST (PrintCellTest, ResultSurvivesFifteenMoreCells)
{
  const char *kept = pulongest (12345);
  for (int i = 0; i < NUMCELLS - 1; i++)
    plongest (-1);
  EXPECT_STREQ (kept, "12345");
}

TEST (NumberPrinterTest, Decimal)
{
  struct
  {
    ULONGEST value;
    const char *text;
  } unsigned_cases[] = {
    { 0, "0" },
    { 999999999, "999999999" },
    { 1000000000, "1000000000" },
    { 1000000000000000000ull, "1000000000000000000" },
    { 1000000000000000001ull, "1000000000000000001" },
    { ULLONG_MAX, "18446744073709551615" },
  };
  for (const auto &c : unsigned_cases)
    EXPECT_STREQ (pulongest (c.value), c.text);

  EXPECT_STREQ (plongest (0), "0");
  EXPECT_STREQ (plongest (-1), "-1");
  EXPECT_STREQ (plongest (-1000000000), "-1000000000");
  EXPECT_STREQ (plongest (LLONG_MAX), "9223372036854775807");
  EXPECT_STREQ (plongest (LLONG_MIN), "-9223372036854775808");
}

TEST (NumberPrinterTest, Hex)
{
  struct
  {
    ULONGEST value;
    int size;
    const char *phex;
    const char *phex_nz;
  } cases[] = {
    { 0x1ab, 1, "ab", "ab" },
    { 0x5, 1, "05", "5" },
    { 0x12345, 2, "2345", "2345" },
    { 0x5, 2, "0005", "5" },
    { 0x5, 4, "00000005", "5" },
    /* Size 4 does not mask the value.  */
    { 0x123456789ull, 4, "123456789", "123456789" },
    { 0, 8, "0000000000000000", "0" },
    { 0xdeadbeefull, 8, "00000000deadbeef", "deadbeef" },
    { 0x100000000ull, 8, "0000000100000000", "100000000" },
    { ULLONG_MAX, 8, "ffffffffffffffff", "ffffffffffffffff" },
    /* Unusual sizes print all eight bytes.  */
    { 0x10, 3, "0000000000000010", "10" },
  };
  for (const auto &c : cases)
    {
      EXPECT_STREQ (phex (c.value, c.size), c.phex) << c.value;
      EXPECT_STREQ (phex_nz (c.value, c.size), c.phex_nz) << c.value;
    }
}

TEST (NumberPrinterTest, HexStrings)
{
  EXPECT_STREQ (hex_string (0), "0x0");
  EXPECT_STREQ (hex_string (255), "0xff");
  EXPECT_STREQ (hex_string (-1), "0xffffffffffffffff");

  EXPECT_STREQ (hex_string_custom (255, 4), "0x00ff");
  EXPECT_STREQ (hex_string_custom (0x12345, 2), "0x12345");
  EXPECT_STREQ (hex_string_custom (0, 0), "0x0");

  std::string widest = hex_string_custom (1, 47);
  EXPECT_EQ (widest, "0x" + std::string (46, '0') + "1");
  EXPECT_EQ (internal_error_of ([] () { hex_string_custom (1, 48); }),
	     "hex_string_custom: insufficient space to store result");

  EXPECT_STREQ (core_addr_to_string (0), "0x0000000000000000");
  EXPECT_STREQ (core_addr_to_string (0x401000), "0x0000000000401000");
  EXPECT_STREQ (core_addr_to_string_nz (0), "0x0");
  EXPECT_STREQ (core_addr_to_string_nz (0x401000), "0x401000");

  int x;
  char expected[32];
  snprintf (expected, sizeof expected, "%p", (void *) &x);
  EXPECT_STREQ (host_address_to_string (&x), expected);
}

TEST (NumberPrinterTest, IntString)
{
  struct
  {
    LONGEST value;
    int radix;
    int is_signed;
    int width;
    int prefix;
    const char *text;
  } cases[] = {
    { 0, 8, 0, 0, 1, "0" },
    { 0, 8, 0, 0, 0, "0" },
    { 8, 8, 0, 0, 1, "010" },
    { 8, 8, 0, 0, 0, "10" },
    { 8, 8, 0, 5, 1, "000010" },
    { 01234567012ll, 8, 0, 0, 1, "01234567012" },
    { -1, 8, 1, 0, 1, "01777777777777777777777" },
    { 255, 16, 0, 4, 1, "0x00ff" },
    { 255, 16, 0, 4, 0, "00ff" },
    { 255, 16, 0, 0, 1, "0xff" },
    { 255, 16, 0, 0, 0, "ff" },
    { -5, 10, 1, 0, 0, "-5" },
    { -5, 10, 0, 0, 0, "18446744073709551611" },
    { 42, 10, 1, 5, 1, "00042" },
    { -42, 10, 1, 5, 0, "-00042" },
    { 1000000000, 10, 0, 12, 0, "001000000000" },
    { LLONG_MIN, 10, 1, 0, 0, "-9223372036854775808" },
  };
  for (const auto &c : cases)
    EXPECT_STREQ (int_string (c.value, c.radix, c.is_signed, c.width,
			      c.prefix), c.text)
      << c.value << " radix " << c.radix << " width " << c.width;

  EXPECT_EQ (internal_error_of ([] () { int_string (1, 2, 0, 0, 0); }),
	     "failed internal consistency check");
}

}
