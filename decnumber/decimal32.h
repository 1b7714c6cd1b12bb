/* The IEEE 754-2008 decimal32 interchange format in its densely packed
   decimal encoding.  The value is kept in host byte order as 32-bit words,
   least significant word first.  */

#ifndef DECNUMBER_DECIMAL32_H
#define DECNUMBER_DECIMAL32_H

#include "decnumber/decNumber.h"

#include <cstdint>

struct decimal32
{
  uint32_t words[1];
};

/* Room for the longest text of a decimal32, with its NUL.  */
constexpr int DECIMAL32_STRING = 16;

decimal32 *decimal32FromNumber (decimal32 *out, const decNumber *dn,
				  decContext *ctx);
decNumber *decimal32ToNumber (const decimal32 *in, decNumber *dn);
char *decimal32ToString (const decimal32 *in, char *text);
char *decimal32ToEngString (const decimal32 *in, char *text);
decimal32 *decimal32FromString (decimal32 *out, const char *text,
				  decContext *ctx);
uint32_t decimal32IsCanonical (const decimal32 *in);
decimal32 *decimal32Canonical (decimal32 *out, const decimal32 *in);

#endif
