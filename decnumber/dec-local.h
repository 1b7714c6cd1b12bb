/* Internals shared by the parts of the decimal library: the unit-array
   operations, the rounding and result-completion steps that every
   operation ends with, and scratch storage that lives on the stack up to
   a fixed size and comes from malloc beyond it.  */

#ifndef DECNUMBER_DEC_LOCAL_H
#define DECNUMBER_DEC_LOCAL_H

#include "decnumber/decContext.h"
#include "decnumber/decNumber.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

/* Units needed for D digits.  */
extern const uint8_t d2utable[50];
inline int32_t
dec_d2u (int64_t d)
{
  return d < 50 ? d2utable[d] : (int32_t) ((d + 2) / 3);
}

extern const uint32_t DECPOWERS[10];

/* First discarded digit to residue contribution.  */
extern const int8_t resmap[10];

/* Largest and smallest exponents a calculation can carry: twice the
   largest emax a context may have.  Exponents beyond them are certain to
   overflow or underflow.  */
constexpr int32_t DEC_BIG_EXPONENT = 1999999998;

/* Clamp an exponent computed in 64 bits to what a decNumber can hold
   while keeping its verdict (certain overflow or underflow).  */
inline int32_t
dec_clamp_exponent (int64_t e)
{
  if (e > DEC_BIG_EXPONENT)
    return DEC_BIG_EXPONENT;
  if (e < -DEC_BIG_EXPONENT)
    return -DEC_BIG_EXPONENT;
  return (int32_t) e;
}

/* Scratch bytes: INLINE bytes on the stack, malloc for more.  */
template <size_t INLINE>
class dec_scratch
{
public:
  dec_scratch () = default;
  dec_scratch (const dec_scratch &) = delete;
  dec_scratch &operator= (const dec_scratch &) = delete;
  ~dec_scratch () { free (m_heap); }

  /* Room for BYTES bytes, or null when malloc fails.  Earlier contents
     are not kept.  */
  void *get (size_t bytes)
  {
    if (bytes <= INLINE)
      return m_inline;
    free (m_heap);
    m_heap = malloc (bytes);
    return m_heap;
  }

private:
  alignas (decNumber) unsigned char m_inline[INLINE];
  void *m_heap = nullptr;
};

/* Scratch units.  */
template <size_t UNITS>
class dec_unit_scratch
{
public:
  uint16_t *get (int64_t units)
  {
    return static_cast<uint16_t *> (
      m_bytes.get ((size_t) (units < 1 ? 1 : units) * sizeof (uint16_t)));
  }

private:
  dec_scratch<UNITS * sizeof (uint16_t)> m_bytes;
};

/* A scratch decNumber with room for DIGITS digits, on the stack up to
   UNITS units.  */
template <size_t UNITS>
class dec_number_scratch
{
public:
  decNumber *get (int64_t digits)
  {
    size_t units = (size_t) dec_d2u (digits < 1 ? 1 : digits);
    size_t bytes = offsetof (decNumber, units) + units * sizeof (uint16_t);
    if (bytes < sizeof (decNumber))
      bytes = sizeof (decNumber);
    return static_cast<decNumber *> (m_bytes.get (bytes));
  }

private:
  dec_scratch<offsetof (decNumber, units) + UNITS * sizeof (uint16_t)
	      + sizeof (decNumber)>
    m_bytes;
};

/* Unit-array operations.  */
int32_t decCountDigits (const uint16_t *units, int32_t count);
int32_t decShiftLeftDigits (uint16_t *units, int32_t digits, int32_t n);
int32_t decShiftRightDigits (uint16_t *units, int32_t count, int32_t n);
int32_t decUnitsAddScaled (const uint16_t *a, int32_t alen,
			   const uint16_t *b, int32_t blen, int32_t shift,
			   uint16_t *out, int32_t m);
int32_t decUnitsCompare (const uint16_t *a, int32_t alen, const uint16_t *b,
			 int32_t blen);
int dec_unit_digit (const uint16_t *units, int32_t i);

/* Lays out the N coefficient digits at DIGITS (with room behind them)
   for EXPONENT in scientific or engineering form and returns the end;
   ZERO says the coefficient is 0.  No sign, no NUL.  */
char *decLayoutDigits (char *digits, int32_t n, int32_t exponent, bool zero,
		       bool eng);

/* Result steps.  */
void decCopyRounded (decNumber *r, const decContext *ctx,
		     const uint16_t *units, int32_t count, int32_t *residue,
		     uint32_t *status);
void decRoundByResidue (decNumber *r, const decContext *ctx,
			int32_t residue, uint32_t *status);
void decCompleteResult (decNumber *r, const decContext *ctx,
			int32_t *residue, uint32_t *status);
void decOverflowResult (decNumber *r, const decContext *ctx,
			uint32_t *status);
void decUnderflowResult (decNumber *r, const decContext *ctx,
			 int32_t *residue, uint32_t *status);
void decPropagateNaN (decNumber *r, const decNumber *a, const decNumber *b,
		      const decContext *ctx, uint32_t *status);
void decReportStatus (decNumber *r, uint32_t status, decContext *ctx);
void decSetLargest (decNumber *r, const decContext *ctx);
void decSetCoefficient1 (decNumber *r, int32_t zeros);

/* Compares two numbers that are not NaNs: -1, 0, 1, or
   DEC_COMPARE_FAILED.  */
constexpr int32_t DEC_COMPARE_FAILED = (int32_t) 0x80000000;
int32_t decCompareValues (const decNumber *a, const decNumber *b, bool mag);

/* Arithmetic cores.  */
void decAddCore (decNumber *r, const decNumber *a, const decNumber *b,
		 const decContext *ctx, uint8_t flip, uint32_t *status);
void decMultiplyCore (decNumber *r, const decNumber *a, const decNumber *b,
		      const decContext *ctx, uint32_t *status);
constexpr int DIVIDE = 0x80;
constexpr int REMAINDER = 0x40;
constexpr int DIVIDEINT = 0x20;
constexpr int REMNEAR = 0x10;
void decDivideCore (decNumber *r, const decNumber *a, const decNumber *b,
		    const decContext *ctx, int op, uint32_t *status);

/* Integer value of a number, or one of the marks below.  */
constexpr int32_t BADINT = (int32_t) 0x80000000;
constexpr int32_t BIGEVEN = (int32_t) 0x80000002;
constexpr int32_t BIGODD = (int32_t) 0x80000003;
int32_t decIntegerValue (const decNumber *dn);
void decStripZeros (decNumber *dn, const decContext *ctx, bool all_zeros,
		    bool ignore_clamp, int32_t *dropped);
void decQuantizeCore (decNumber *r, const decNumber *a, const decNumber *b,
		      const decContext *ctx, bool quantize, uint32_t *status);

inline bool
dec_is_zero (const decNumber *dn)
{
  return dn->units[0] == 0 && dn->digits == 1
	 && (dn->bits & DN_SPECIAL_MASK) == 0;
}

/* Adjusted exponent of a finite number.  */
inline int64_t
dec_adjusted (const decNumber *dn)
{
  return (int64_t) dn->exponent + dn->digits - 1;
}

#endif
