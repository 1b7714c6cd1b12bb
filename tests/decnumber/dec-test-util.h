// Helpers shared by the decimal library's tests: contexts, numbers from
// text, the names of status flags, and one entry point that runs any
// operation by name so that tests can be tables of cases.

#ifndef TESTS_DECNUMBER_DEC_TEST_UTIL_H
#define TESTS_DECNUMBER_DEC_TEST_UTIL_H

#include "decnumber/decNumber.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dectest
{

// A context without traps.
decContext context (int32_t digits, enum rounding mode = ROUND_HALF_EVEN,
		    int32_t emax = 999999, int32_t emin = -999999,
		    uint8_t clamp = 0);
// The default context of KIND with no traps.
decContext kind_context (int32_t kind);

// A number big enough for every test, parsed exactly.
struct num
{
  decNumberWithDigits<400> storage;
  num () { decNumberZero (get ()); }
  explicit num (const char *text);
  decNumber *get () { return storage.get (); }
  const decNumber *get () const { return storage.get (); }
  operator decNumber * () { return get (); }
  operator const decNumber * () const { return get (); }
};

std::string text (const decNumber *dn);
std::string eng_text (const decNumber *dn);
// "Inexact Rounded" and so on, in flag order; "" for none.
std::string flag_names (uint32_t status);

// Runs OP ("add", "divint", "exp", ...) on up to three operands in CTX
// and returns the result's text.
std::string run (const std::string &op, decContext *ctx, const char *a,
		 const char *b = "0", const char *c = "0");

// One case of a table: an operation on two or three operands in a
// context, with the expected result text and flag_names of the status.
struct op_case
{
  const char *op;
  decContext ctx;
  const char *a, *b;
  const char *result;
  const char *flags;
};
struct op_case3
{
  const char *op;
  decContext ctx;
  const char *a, *b, *c;
  const char *result;
  const char *flags;
};

void check_cases (const op_case *cases, size_t n);
void check_cases (const op_case3 *cases, size_t n);

} // namespace dectest

#endif
