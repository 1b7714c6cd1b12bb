/* The IEEE 754-2008 decimal64 interchange format in its densely packed
   decimal encoding.  The value is kept in host byte order as 32-bit words,
   least significant word first.  */

#ifndef DECNUMBER_DECIMAL64_H
#define DECNUMBER_DECIMAL64_H

#include "decnumber/decNumber.h"

#include <cstdint>

struct decimal64
{
  uint32_t words[2];
};

/* Room for the longest text of a decimal64, with its NUL.  */
constexpr int DECIMAL64_STRING = 25;

decimal64 *decimal64FromNumber (decimal64 *out, const decNumber *dn,
				  decContext *ctx);
decNumber *decimal64ToNumber (const decimal64 *in, decNumber *dn);
char *decimal64ToString (const decimal64 *in, char *text);
char *decimal64ToEngString (const decimal64 *in, char *text);
decimal64 *decimal64FromString (decimal64 *out, const char *text,
				  decContext *ctx);
uint32_t decimal64IsCanonical (const decimal64 *in);
decimal64 *decimal64Canonical (decimal64 *out, const decimal64 *in);

#endif
