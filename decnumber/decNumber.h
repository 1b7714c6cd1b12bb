/* Arbitrary-precision decimal floating-point numbers and the operations on
   them.  A number is (-1)^sign x coefficient x 10^exponent; the coefficient
   is kept in base-1000 units, least significant first.  Every operation
   writes only its result record, which may be one of its operands, and
   reports conditions through the context it is given.  */

#ifndef DECNUMBER_DECNUMBER_H
#define DECNUMBER_DECNUMBER_H

#include "decnumber/decContext.h"

#include <cstddef>
#include <cstdint>

/* Digits a plain decNumber has room for: enough for every interchange
   format.  Larger numbers are declared with decNumberWithDigits.  */
#define DECNUMDIGITS 34
#define DECNUMUNITS ((DECNUMDIGITS + 2) / 3)

struct decNumber
{
  int32_t digits;	/* digits in the coefficient, at least 1 */
  int32_t exponent;
  uint8_t bits;		/* sign and special-value flags */
  uint16_t units[DECNUMUNITS]; /* room grows with the declaration */
};

constexpr uint8_t DN_NEGATIVE = 0x80;
constexpr uint8_t DN_INFINITE = 0x40;
constexpr uint8_t DN_QNAN = 0x20;
constexpr uint8_t DN_SNAN = 0x10;
constexpr uint8_t DN_SPECIAL_MASK = 0x70;

/* Storage for a number of up to DIGITS digits; use get () wherever a
   decNumber * is wanted.  */
template <int DIGITS>
struct decNumberWithDigits
{
  static constexpr size_t units = (DIGITS + 2) / 3;
  static constexpr size_t bytes_needed
    = offsetof (decNumber, units) + units * sizeof (uint16_t);
  alignas (decNumber) unsigned char storage[bytes_needed > sizeof (decNumber)
					    ? bytes_needed
					    : sizeof (decNumber)];
  decNumber *get () { return reinterpret_cast<decNumber *> (storage); }
  const decNumber *get () const
  {
    return reinterpret_cast<const decNumber *> (storage);
  }
};

enum decClass
{
  CLASS_SNAN = 0,
  CLASS_QNAN = 1,
  CLASS_NEG_INFINITY = 2,
  CLASS_NEG_NORMAL = 3,
  CLASS_NEG_SUBNORMAL = 4,
  CLASS_NEG_ZERO = 5,
  CLASS_POS_ZERO = 6,
  CLASS_POS_SUBNORMAL = 7,
  CLASS_POS_NORMAL = 8,
  CLASS_POS_INFINITY = 9
};

/* Conversions.  */
decNumber *decNumberFromString (decNumber *dn, const char *text,
				decContext *ctx);
char *decNumberToString (const decNumber *dn, char *out);
char *decNumberToEngString (const decNumber *dn, char *out);
decNumber *decNumberFromInt32 (decNumber *dn, int32_t n);
decNumber *decNumberFromUInt32 (decNumber *dn, uint32_t n);
int32_t decNumberToInt32 (const decNumber *dn, decContext *ctx);
uint32_t decNumberToUInt32 (const decNumber *dn, decContext *ctx);
uint8_t *decNumberGetBCD (const decNumber *dn, uint8_t *bcd);
decNumber *decNumberSetBCD (decNumber *dn, const uint8_t *bcd, uint32_t n);
decNumber *decNumberZero (decNumber *dn);
const char *decNumberVersion ();
enum decClass decNumberClass (const decNumber *dn, decContext *ctx);
const char *decNumberClassToString (enum decClass cls);
int decNumberIsNormal (const decNumber *dn, decContext *ctx);
int decNumberIsSubnormal (const decNumber *dn, decContext *ctx);

/* Arithmetic.  */
decNumber *decNumberAdd (decNumber *r, const decNumber *a,
			 const decNumber *b, decContext *ctx);
decNumber *decNumberSubtract (decNumber *r, const decNumber *a,
			      const decNumber *b, decContext *ctx);
decNumber *decNumberPlus (decNumber *r, const decNumber *a, decContext *ctx);
decNumber *decNumberMinus (decNumber *r, const decNumber *a, decContext *ctx);
decNumber *decNumberAbs (decNumber *r, const decNumber *a, decContext *ctx);
decNumber *decNumberMultiply (decNumber *r, const decNumber *a,
			      const decNumber *b, decContext *ctx);
decNumber *decNumberDivide (decNumber *r, const decNumber *a,
			    const decNumber *b, decContext *ctx);
decNumber *decNumberDivideInteger (decNumber *r, const decNumber *a,
				   const decNumber *b, decContext *ctx);
decNumber *decNumberRemainder (decNumber *r, const decNumber *a,
			       const decNumber *b, decContext *ctx);
decNumber *decNumberRemainderNear (decNumber *r, const decNumber *a,
				   const decNumber *b, decContext *ctx);
decNumber *decNumberFMA (decNumber *r, const decNumber *a,
			 const decNumber *b, const decNumber *c,
			 decContext *ctx);

/* Exponential, logarithms, power and square root.  */
decNumber *decNumberExp (decNumber *r, const decNumber *x, decContext *ctx);
decNumber *decNumberLn (decNumber *r, const decNumber *x, decContext *ctx);
decNumber *decNumberLog10 (decNumber *r, const decNumber *x,
			   decContext *ctx);
decNumber *decNumberPower (decNumber *r, const decNumber *x,
			   const decNumber *y, decContext *ctx);
decNumber *decNumberSquareRoot (decNumber *r, const decNumber *x,
				decContext *ctx);

/* Comparison, quantization and digit operations.  */
decNumber *decNumberCompare (decNumber *r, const decNumber *a,
			     const decNumber *b, decContext *ctx);
decNumber *decNumberCompareSignal (decNumber *r, const decNumber *a,
				   const decNumber *b, decContext *ctx);
decNumber *decNumberCompareTotal (decNumber *r, const decNumber *a,
				  const decNumber *b, decContext *ctx);
decNumber *decNumberCompareTotalMag (decNumber *r, const decNumber *a,
				     const decNumber *b, decContext *ctx);
decNumber *decNumberMax (decNumber *r, const decNumber *a,
			 const decNumber *b, decContext *ctx);
decNumber *decNumberMin (decNumber *r, const decNumber *a,
			 const decNumber *b, decContext *ctx);
decNumber *decNumberMaxMag (decNumber *r, const decNumber *a,
			    const decNumber *b, decContext *ctx);
decNumber *decNumberMinMag (decNumber *r, const decNumber *a,
			    const decNumber *b, decContext *ctx);
decNumber *decNumberQuantize (decNumber *r, const decNumber *a,
			      const decNumber *b, decContext *ctx);
decNumber *decNumberRescale (decNumber *r, const decNumber *a,
			     const decNumber *b, decContext *ctx);
decNumber *decNumberSameQuantum (decNumber *r, const decNumber *a,
				 const decNumber *b);
decNumber *decNumberReduce (decNumber *r, const decNumber *a,
			    decContext *ctx);
decNumber *decNumberNormalize (decNumber *r, const decNumber *a,
			       decContext *ctx);
decNumber *decNumberTrim (decNumber *dn);
decNumber *decNumberToIntegralExact (decNumber *r, const decNumber *a,
				     decContext *ctx);
decNumber *decNumberToIntegralValue (decNumber *r, const decNumber *a,
				     decContext *ctx);
decNumber *decNumberScaleB (decNumber *r, const decNumber *a,
			    const decNumber *b, decContext *ctx);
decNumber *decNumberLogB (decNumber *r, const decNumber *a, decContext *ctx);
decNumber *decNumberShift (decNumber *r, const decNumber *a,
			   const decNumber *b, decContext *ctx);
decNumber *decNumberRotate (decNumber *r, const decNumber *a,
			    const decNumber *b, decContext *ctx);
decNumber *decNumberAnd (decNumber *r, const decNumber *a,
			 const decNumber *b, decContext *ctx);
decNumber *decNumberOr (decNumber *r, const decNumber *a, const decNumber *b,
			decContext *ctx);
decNumber *decNumberXor (decNumber *r, const decNumber *a,
			 const decNumber *b, decContext *ctx);
decNumber *decNumberInvert (decNumber *r, const decNumber *a,
			    decContext *ctx);
decNumber *decNumberNextMinus (decNumber *r, const decNumber *a,
			       decContext *ctx);
decNumber *decNumberNextPlus (decNumber *r, const decNumber *a,
			      decContext *ctx);
decNumber *decNumberNextToward (decNumber *r, const decNumber *a,
				const decNumber *b, decContext *ctx);
decNumber *decNumberCopy (decNumber *dst, const decNumber *src);
decNumber *decNumberCopyAbs (decNumber *dst, const decNumber *src);
decNumber *decNumberCopyNegate (decNumber *dst, const decNumber *src);
decNumber *decNumberCopySign (decNumber *dst, const decNumber *src,
			      const decNumber *signsrc);

/* Queries.  */
inline bool decNumberIsNegative (const decNumber *dn)
{
  return (dn->bits & DN_NEGATIVE) != 0;
}
inline bool decNumberIsInfinite (const decNumber *dn)
{
  return (dn->bits & DN_INFINITE) != 0;
}
inline bool decNumberIsNaN (const decNumber *dn)
{
  return (dn->bits & (DN_QNAN | DN_SNAN)) != 0;
}
inline bool decNumberIsQNaN (const decNumber *dn)
{
  return (dn->bits & DN_QNAN) != 0;
}
inline bool decNumberIsSNaN (const decNumber *dn)
{
  return (dn->bits & DN_SNAN) != 0;
}
inline bool decNumberIsSpecial (const decNumber *dn)
{
  return (dn->bits & DN_SPECIAL_MASK) != 0;
}
inline bool decNumberIsZero (const decNumber *dn)
{
  return dn->units[0] == 0 && dn->digits == 1 && !decNumberIsSpecial (dn);
}

#endif
