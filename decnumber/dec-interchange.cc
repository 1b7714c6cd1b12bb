/* The decimal32, decimal64 and decimal128 interchange formats: encoding
   from and decoding to decNumber, text, and canonical forms.  The three
   formats differ only in the numbers of their format record.  */

#include "decnumber/dec-dpd.h"
#include "decnumber/dec-local.h"
#include "decnumber/decimal128.h"
#include "decnumber/decimal32.h"
#include "decnumber/decimal64.h"

#include <cstring>

namespace
{

struct format
{
  int32_t kind;		/* context kind */
  int32_t words;	/* 32-bit words */
  int32_t precision;	/* digits */
  int32_t bias;
  int32_t ecbits;	/* exponent continuation bits */
  int32_t declets;	/* declets of the coefficient continuation */
  int32_t emax;
  int32_t emin;
};

constexpr format fmt32 = { DEC_KIND_DECIMAL32, 1, 7, 101, 6, 2, 96, -95 };
constexpr format fmt64 = { DEC_KIND_DECIMAL64, 2, 16, 398, 8, 5, 384, -383 };
constexpr format fmt128
  = { DEC_KIND_DECIMAL128, 4, 34, 6176, 12, 11, 6144, -6143 };

constexpr uint32_t SIGN_BIT = 0x80000000;

int32_t
top_biased (const format &f)
{
  return (3 << f.ecbits) - 1;
}

void
encode (const format &f, uint32_t *out, const decNumber *dn, decContext *ctx)
{
  uint32_t status = 0;
  decNumberWithDigits<34> work;
  if (dn->digits > f.precision
      || (!(dn->bits & DN_SPECIAL_MASK)
	  && (dec_adjusted (dn) > f.emax || dec_adjusted (dn) < f.emin)))
    {
      decContext dc;
      decContextDefault (&dc, f.kind);
      dc.rounding = ctx->rounding;
      decNumberPlus (work.get (), dn, &dc);
      work.get ()->bits = (work.get ()->bits & ~DN_NEGATIVE)
			  | (dn->bits & DN_NEGATIVE);
      status = dc.status;
      dn = work.get ();
    }

  uint32_t words[4] = { 0, 0, 0, 0 };
  uint32_t &top = words[f.words - 1];
  if (dn->bits & DN_INFINITE)
    top = 0x78000000;
  else if (dn->bits & (DN_QNAN | DN_SNAN))
    {
      if (!(dn->digits == 1 && dn->units[0] == 0) && dn->digits < f.precision)
	decDigitsToDPD (dn, words, 0, f.declets);
      top |= (dn->bits & DN_SNAN) ? 0x7E000000 : 0x7C000000;
    }
  else
    {
      int64_t biased = (int64_t) dn->exponent + f.bias;
      uint32_t msd = 0;
      if (dec_is_zero (dn))
	{
	  if (biased > top_biased (f))
	    {
	      biased = top_biased (f);
	      status |= STATUS_CLAMPED;
	    }
	  else if (biased < 0)
	    {
	      biased = 0;
	      status |= STATUS_CLAMPED;
	    }
	}
      else
	{
	  int32_t shift = 0;
	  if (biased > top_biased (f))
	    {
	      shift = (int32_t) (biased - top_biased (f));
	      biased = top_biased (f);
	      status |= STATUS_CLAMPED;
	    }
	  decDigitsToDPD (dn, words, shift, f.declets);
	  int32_t msd_index = 3 * f.declets - shift;
	  if (msd_index >= 0 && msd_index < dn->digits)
	    msd = dec_unit_digit (dn->units, msd_index);
	}
      uint32_t b = (uint32_t) biased >> f.ecbits;
      uint32_t comb = msd < 8 ? (b << 3) | msd : 24 | (b << 1) | (msd - 8);
      uint32_t ec = (uint32_t) biased & ((1u << f.ecbits) - 1);
      top |= comb << 26;
      top |= ec << (26 - f.ecbits);
    }
  if (dn->bits & DN_NEGATIVE)
    top |= SIGN_BIT;
  memcpy (out, words, f.words * sizeof (uint32_t));
  if (status != 0)
    decContextSetStatus (ctx, status);
}

void
decode (const format &f, const uint32_t *in, decNumber *dn)
{
  uint32_t top = in[f.words - 1];
  decNumberZero (dn);
  if (top & SIGN_BIT)
    dn->bits = DN_NEGATIVE;
  uint32_t comb = (top >> 26) & 31;
  uint32_t b = COMBEXP[comb], msd = COMBMSD[comb];
  if (b == 3)
    {
      if (msd == 0)
	{
	  dn->bits |= DN_INFINITE;
	  return;
	}
      dn->bits |= (top & 0x02000000) ? DN_SNAN : DN_QNAN;
      decDigitsFromDPD (dn, in, f.declets);
      return;
    }
  uint32_t ec = (top >> (26 - f.ecbits)) & ((1u << f.ecbits) - 1);
  dn->exponent = (int32_t) ((b << f.ecbits) | ec) - f.bias;
  decDigitsFromDPD (dn, in, f.declets);
  if (msd != 0)
    {
      for (int32_t k = dec_d2u (dn->digits); k <= f.declets; k++)
	dn->units[k] = 0;
      dn->units[f.declets] = (uint16_t) msd;
      dn->digits = 3 * f.declets + 1;
    }
}

/* Writes the digits of MSD followed by COUNT declets, without leading
   zeros ("0" when all are zero); returns the end.  */
char *
put_declets (const uint32_t *words, int32_t count, uint32_t msd, char *s)
{
  int32_t k = count - 1;
  if (msd != 0)
    *s++ = (char) ('0' + msd);
  else
    {
      while (k >= 0 && DPD2BIN[dec_declet (words, k)] == 0)
	k--;
      if (k < 0)
	{
	  *s++ = '0';
	  return s;
	}
      const uint8_t *c = &BIN2CHAR[4 * DPD2BIN[dec_declet (words, k)]];
      memcpy (s, c + 4 - c[0], c[0]);
      s += c[0];
      k--;
    }
  for (; k >= 0; k--)
    {
      memcpy (s, &BIN2CHAR[4 * DPD2BIN[dec_declet (words, k)] + 1], 3);
      s += 3;
    }
  return s;
}

/* The scientific text, straight from the declets.  */
char *
to_string (const format &f, const uint32_t *in, char *text)
{
  char *s = text;
  uint32_t top = in[f.words - 1];
  if (top & SIGN_BIT)
    *s++ = '-';
  uint32_t comb = (top >> 26) & 31;
  uint32_t b = COMBEXP[comb], msd = COMBMSD[comb];
  if (b == 3)
    {
      if (msd == 0)
	{
	  strcpy (s, "Infinity");
	  return text;
	}
      if (top & 0x02000000)
	*s++ = 's';
      memcpy (s, "NaN", 3);
      s += 3;
      char *payload = s;
      s = put_declets (in, f.declets, 0, s);
      if (s - payload == 1 && *payload == '0')
	s = payload;
      *s = '\0';
      return text;
    }
  uint32_t ec = (top >> (26 - f.ecbits)) & ((1u << f.ecbits) - 1);
  int32_t exponent = (int32_t) ((b << f.ecbits) | ec) - f.bias;
  char *digits = s;
  s = put_declets (in, f.declets, msd, s);
  int32_t n = (int32_t) (s - digits);
  s = decLayoutDigits (digits, n, exponent, n == 1 && *digits == '0', false);
  *s = '\0';
  return text;
}

char *
to_eng_string (const format &f, const uint32_t *in, char *text)
{
  decNumberWithDigits<34> n;
  decode (f, in, n.get ());
  return decNumberToEngString (n.get (), text);
}

void
from_string (const format &f, uint32_t *out, const char *text,
	     decContext *ctx)
{
  decContext dc;
  decContextDefault (&dc, f.kind);
  dc.rounding = ctx->rounding;
  decNumberWithDigits<34> n;
  decNumberFromString (n.get (), text, &dc);
  encode (f, out, n.get (), &dc);
  if (dc.status != 0)
    decContextSetStatus (ctx, dc.status);
}

void
canonical (const format &f, uint32_t *out, const uint32_t *in)
{
  decNumberWithDigits<34> n;
  decode (f, in, n.get ());
  decContext dc;
  decContextDefault (&dc, f.kind);
  encode (f, out, n.get (), &dc);
}

uint32_t
is_canonical (const format &f, const uint32_t *in)
{
  uint32_t again[4];
  canonical (f, again, in);
  return memcmp (again, in, f.words * sizeof (uint32_t)) == 0;
}

} // namespace

#define DEC_FORMAT_FUNCTIONS(T, F)                                            \
  T *T##FromNumber (T *out, const decNumber *dn, decContext *ctx)             \
  {                                                                           \
    encode (F, out->words, dn, ctx);                                          \
    return out;                                                               \
  }                                                                           \
  decNumber *T##ToNumber (const T *in, decNumber *dn)                         \
  {                                                                           \
    decode (F, in->words, dn);                                                \
    return dn;                                                                \
  }                                                                           \
  char *T##ToString (const T *in, char *text)                                 \
  {                                                                           \
    return to_string (F, in->words, text);                                   \
  }                                                                           \
  char *T##ToEngString (const T *in, char *text)                              \
  {                                                                           \
    return to_eng_string (F, in->words, text);                               \
  }                                                                           \
  T *T##FromString (T *out, const char *text, decContext *ctx)                \
  {                                                                           \
    from_string (F, out->words, text, ctx);                                   \
    return out;                                                               \
  }                                                                           \
  uint32_t T##IsCanonical (const T *in) { return is_canonical (F, in->words); } \
  T *T##Canonical (T *out, const T *in)                                       \
  {                                                                           \
    canonical (F, out->words, in->words);                                     \
    return out;                                                               \
  }

DEC_FORMAT_FUNCTIONS (decimal32, fmt32)
DEC_FORMAT_FUNCTIONS (decimal64, fmt64)
DEC_FORMAT_FUNCTIONS (decimal128, fmt128)
