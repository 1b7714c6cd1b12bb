// Random operations checked against results from an independent
// implementation of the same arithmetic (see make-oracle-cases.py, which
// writes oracle-cases.txt).

#include "decnumber/decNumber.h"
#include "tests/decnumber/dec-test-util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

// The oracle's names of the conditions in STATUS, sorted, "-" for none.
std::string
oracle_flags (uint32_t status)
{
  static const std::pair<uint32_t, const char *> names[]
    = { { STATUS_CLAMPED, "Clamped" },
	{ STATUS_DIVISION_BY_ZERO, "DivisionByZero" },
	{ STATUS_INEXACT, "Inexact" },
	{ STATUS_NAN_CONDITIONS, "InvalidOperation" },
	{ STATUS_OVERFLOW, "Overflow" },
	{ STATUS_ROUNDED, "Rounded" },
	{ STATUS_SUBNORMAL, "Subnormal" },
	{ STATUS_UNDERFLOW, "Underflow" } };
  std::string out;
  for (const auto &n : names)
    if (status & n.first)
      out += (out.empty () ? "" : " ") + std::string (n.second);
  return out.empty () ? "-" : out;
}

TEST (DecOracle, RandomOperationsAgree)
{
  std::ifstream in (std::string (KIV_SOURCE_DIR)
		    + "/tests/decnumber/oracle-cases.txt");
  ASSERT_TRUE (in.good ());
  std::string line;
  int checked = 0;
  while (std::getline (in, line))
    {
      std::istringstream fields (line);
      std::string op, a, b, c, arrow, result;
      int prec, mode, emax, emin, clamp;
      fields >> op >> prec >> mode >> emax >> emin >> clamp >> a >> b >> c
	>> arrow >> result;
      std::string flags, f;
      while (fields >> f)
	flags += (flags.empty () ? "" : " ") + f;
      decContext ctx = dectest::context (prec, (enum rounding) mode, emax,
					 emin, (uint8_t) clamp);
      std::string got = dectest::run (op, &ctx, a.c_str (), b.c_str (),
				      c.c_str ());
      EXPECT_EQ (got, result) << line;
      EXPECT_EQ (oracle_flags (ctx.status), flags) << line;
      checked++;
    }
  EXPECT_GT (checked, 0);
}

} // namespace
