#include "kivsupport/rsp-low.h"

#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"

namespace
{

TEST (RspHexTest, PackAndUnpack)
{
  char buf[8] = {};
  char *p = pack_nibble (buf, 0x1c);
  EXPECT_EQ (p, buf + 1);
  p = pack_hex_byte (p, 0xAB);
  EXPECT_EQ (p, buf + 3);
  EXPECT_STREQ (buf, "cab");

  struct
  {
    const char *text;
    uint64_t value;
    int consumed;
  } cases[] = {
    { "ff,G", 255, 2 },
    { "AbC", 0xabc, 3 },
    { "", 0, 0 },
    { ",12", 0, 0 },
    { "ffffffffffffffff", UINT64_MAX, 16 },
    /* Higher digits fall off the top.  */
    { "123456789abcdef01", 0x23456789abcdef01ull, 17 },
  };
  for (const auto &c : cases)
    {
      uint64_t value = 99;
      EXPECT_EQ (unpack_varlen_hex (c.text, &value), c.text + c.consumed);
      EXPECT_EQ (value, c.value) << c.text;
    }
}

TEST (RspHexTest, Hex2strAndBin2hex)
{
  EXPECT_EQ (hex2str ("48692100"), std::string ("Hi!\0", 4));
  EXPECT_EQ (hex2str ("4869", 1), "H");
  EXPECT_EQ (hex2str ("486"), "H");
  EXPECT_EQ (hex2str (""), "");
  try
    {
      hex2str ("4g");
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "Invalid hex digit 103");
    }

  const uint8_t bytes[] = { 0x00, 0xab };
  char out[8];
  memset (out, 'x', sizeof out);
  EXPECT_EQ (bin2hex (bytes, out, 2), 2);
  EXPECT_STREQ (out, "00ab");

  memset (out, 'x', sizeof out);
  EXPECT_EQ (bin2hex (bytes, out, 0), 0);
  EXPECT_EQ (out[0], '\0');
  EXPECT_EQ (bin2hex (bytes, out, -1), 0);
  EXPECT_EQ (out[0], '\0');

  EXPECT_EQ (bin2hex (kiv::array_view<const uint8_t> (bytes), out), 2);
  EXPECT_STREQ (out, "00ab");

  EXPECT_EQ (bin2hex (bytes, 2), "00ab");
  EXPECT_EQ (bin2hex (bytes, 0), "");
}

TEST (RspEscapeTest, EscapeOutput)
{
  struct
  {
    std::vector<uint8_t> input;
    int unit_size;
    int limit;
    std::vector<uint8_t> output;
    int units;
  } cases[] = {
    /* The four special bytes.  */
    { { 0x23, 0x24, 0x2a, 0x7d }, 1, 8,
      { 0x7d, 0x03, 0x7d, 0x04, 0x7d, 0x0a, 0x7d, 0x5d }, 4 },
    /* A unit is never split, even when part of it would fit.  */
    { { 0x23, 0x41 }, 2, 2, {}, 0 },
    /* A unit that exactly fills the limit is written.  */
    { { 0x41, 0x7d }, 2, 3, { 0x41, 0x7d, 0x5d }, 1 },
    /* Stops at the first unit that does not fit.  */
    { { 0x41, 0x42, 0x24, 0x43 }, 1, 3, { 0x41, 0x42 }, 2 },
    { { 0x41, 0x42 }, 1, 0, {}, 0 },
    { {}, 1, 10, {}, 0 },
    /* Other bytes, binary zeros included, pass as they are.  */
    { { 0x00, 0xff, 0x5d, 0x03 }, 4, 4, { 0x00, 0xff, 0x5d, 0x03 }, 1 },
  };

  for (const auto &c : cases)
    {
      std::vector<uint8_t> out (c.limit + 4, 0xee);
      int units = -1;
      int written = remote_escape_output (c.input.data (),
					  c.input.size () / c.unit_size,
					  c.unit_size, out.data (), &units,
					  c.limit);
      ASSERT_EQ (written, (int) c.output.size ());
      EXPECT_EQ (units, c.units);
      EXPECT_EQ (std::vector<uint8_t> (out.begin (), out.begin () + written),
		 c.output);
      /* Nothing beyond what was reported.  */
      EXPECT_EQ (out[written], 0xee);
    }
}

TEST (RspEscapeTest, UnescapeInput)
{
  const uint8_t escaped[] = { 'a', 0x7d, 0x03, 0x7d, 0x5d, 'b' };
  uint8_t out[8];
  EXPECT_EQ (remote_unescape_input (escaped, sizeof escaped, out, 4), 4);
  EXPECT_EQ (out[0], 'a');
  EXPECT_EQ (out[1], 0x23);
  EXPECT_EQ (out[2], 0x7d);
  EXPECT_EQ (out[3], 'b');

  EXPECT_EQ (remote_unescape_input (escaped, 0, out, 8), 0);
  EXPECT_EQ (remote_unescape_input (escaped, -5, out, 8), 0);

  const uint8_t lone[] = { 'a', 0x7d };
  try
    {
      remote_unescape_input (lone, sizeof lone, out, 8);
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (),
		    "Unmatched escape character in target response.");
    }

  const uint8_t plain[] = { 1, 2, 3, 4 };
  try
    {
      remote_unescape_input (plain, sizeof plain, out, 3);
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "Received too much data from the target.");
    }
  EXPECT_EQ (remote_unescape_input (plain, sizeof plain, out, 4), 4);
}

TEST (RspEscapeTest, RoundTripOfEveryByte)
{
  std::vector<uint8_t> all (256);
  for (int i = 0; i < 256; i++)
    all[i] = i;

  std::vector<uint8_t> escaped (512);
  int units;
  int n = remote_escape_output (all.data (), 256, 1, escaped.data (), &units,
				escaped.size ());
  EXPECT_EQ (units, 256);
  EXPECT_EQ (n, 256 + 4);

  std::vector<uint8_t> back (256);
  EXPECT_EQ (remote_unescape_input (escaped.data (), n, back.data (), 256),
	     256);
  EXPECT_EQ (back, all);
}

}
