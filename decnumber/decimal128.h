/* The IEEE 754-2008 decimal128 interchange format in its densely packed
   decimal encoding.  The value is kept in host byte order as 32-bit words,
   least significant word first.  */

#ifndef DECNUMBER_DECIMAL128_H
#define DECNUMBER_DECIMAL128_H

#include "decnumber/decNumber.h"

#include <cstdint>

struct decimal128
{
  uint32_t words[4];
};

/* Room for the longest text of a decimal128, with its NUL.  */
constexpr int DECIMAL128_STRING = 43;

decimal128 *decimal128FromNumber (decimal128 *out, const decNumber *dn,
				  decContext *ctx);
decNumber *decimal128ToNumber (const decimal128 *in, decNumber *dn);
char *decimal128ToString (const decimal128 *in, char *text);
char *decimal128ToEngString (const decimal128 *in, char *text);
decimal128 *decimal128FromString (decimal128 *out, const char *text,
				  decContext *ctx);
uint32_t decimal128IsCanonical (const decimal128 *in);
decimal128 *decimal128Canonical (decimal128 *out, const decimal128 *in);

#endif
