/* Addition, subtraction, multiplication, the division family and fused
   multiply-add.  Each public operation collects its conditions in a local
   status word and reports them once at the end.  */

#include "decnumber/dec-local.h"

#include <cstring>
#include <initializer_list>

namespace
{

void
set_zero (decNumber *r, uint8_t sign, int32_t exponent)
{
  r->digits = 1;
  r->units[0] = 0;
  r->exponent = exponent;
  r->bits = sign;
}

void
set_infinity (decNumber *r, uint8_t sign)
{
  set_zero (r, sign | DN_INFINITE, 0);
}

/* R = N with sign SIGN, rounded to the context and completed.  */
void
copy_complete (decNumber *r, const decNumber *n, uint8_t sign,
	       const decContext *ctx, uint32_t *status)
{
  int32_t residue = 0;
  r->exponent = n->exponent;
  r->bits = sign;
  decCopyRounded (r, ctx, n->units, n->digits, &residue, status);
  decCompleteResult (r, ctx, &residue, status);
}

/* Divides the ALEN units of A by the BLEN units of B (not zero): the
   quotient goes into Q (ALEN units of room) and its unit count is
   returned, the remainder into REM (BLEN + 2 units of room) with its unit
   count in *RLEN.  */
int32_t
units_divide (const uint16_t *a, int32_t alen, const uint16_t *b,
	      int32_t blen, uint16_t *q, uint16_t *rem, int32_t *rlen)
{
  while (blen > 1 && b[blen - 1] == 0)
    blen--;
  /* The top three units of B, rounded up when lower units exist, so that
     the estimate of each quotient unit is never too large.  */
  int32_t low = blen - 3;
  double bv = 0;
  for (int32_t k = blen - 1; k >= 0 && k >= low; k--)
    bv = bv * 1000 + b[k];
  if (low > 0)
    bv += 1;
  int32_t rl = 1;
  rem[0] = 0;
  for (int32_t j = alen - 1; j >= 0; j--)
    {
      if (rl == 1 && rem[0] == 0)
	rem[0] = a[j];
      else
	{
	  memmove (rem + 1, rem, rl * sizeof (uint16_t));
	  rem[0] = a[j];
	  rl++;
	}
      uint32_t qd = 0;
      if (decUnitsCompare (rem, rl, b, blen) >= 0)
	{
	  /* The remainder's units at and above B's lowest counted unit,
	     truncated, so the estimate errs low and is fixed up below.  */
	  double rv = 0;
	  for (int32_t k = rl - 1; k >= 0 && k >= low; k--)
	    rv = rv * 1000 + rem[k];
	  qd = (uint32_t) (rv / bv);
	  if (qd > 999)
	    qd = 999;
	  if (qd > 0)
	    rl = decUnitsAddScaled (rem, rl, b, blen, 0, rem, -(int32_t) qd);
	  while (decUnitsCompare (rem, rl, b, blen) >= 0)
	    {
	      rl = decUnitsAddScaled (rem, rl, b, blen, 0, rem, -1);
	      qd++;
	    }
	}
      q[j] = (uint16_t) qd;
    }
  *rlen = rl;
  int32_t qlen = alen;
  while (qlen > 1 && q[qlen - 1] == 0)
    qlen--;
  if (alen == 0)
    {
      q[0] = 0;
      qlen = 1;
    }
  return qlen;
}

} // namespace

void
decAddCore (decNumber *r, const decNumber *a, const decNumber *b,
	    const decContext *ctx, uint8_t flip, uint32_t *status)
{
  uint8_t asign = a->bits & DN_NEGATIVE;
  uint8_t bsign = (b->bits & DN_NEGATIVE) ^ flip;
  bool subtract = asign != bsign;
  int32_t p = ctx->digits;

  if ((a->bits | b->bits) & DN_SPECIAL_MASK)
    {
      if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
	decPropagateNaN (r, a, b, ctx, status);
      else if (a->bits & DN_INFINITE)
	{
	  if ((b->bits & DN_INFINITE) && subtract)
	    *status |= STATUS_INVALID_OPERATION;
	  else
	    set_infinity (r, asign);
	}
      else
	set_infinity (r, bsign);
      return;
    }

  bool azero = dec_is_zero (a), bzero = dec_is_zero (b);
  if (azero || bzero)
    {
      /* R becomes the other operand; a zero result takes the smaller
	 exponent, and a non-zero one is padded toward the zero's
	 exponent as far as the precision allows.  */
      const decNumber *n = azero ? b : a;
      int32_t zexp = azero ? a->exponent : b->exponent;
      uint8_t nsign = azero ? bsign : asign;
      int32_t residue = 0;
      r->exponent = n->exponent;
      r->bits = nsign;
      decCopyRounded (r, ctx, n->units, n->digits, &residue, status);
      if (dec_is_zero (r))
	{
	  if (zexp < r->exponent)
	    r->exponent = zexp;
	  if (subtract)
	    r->bits = ctx->rounding == ROUND_FLOOR ? DN_NEGATIVE : 0;
	}
      else if (zexp < r->exponent)
	{
	  int64_t pad = (int64_t) r->exponent - zexp;
	  int64_t room = (int64_t) p - r->digits;
	  if (pad > room)
	    {
	      pad = room < 0 ? 0 : room;
	      *status |= STATUS_ROUNDED;
	    }
	  if (pad > 0)
	    {
	      r->digits = decShiftLeftDigits (r->units, r->digits,
					      (int32_t) pad);
	      r->exponent -= (int32_t) pad;
	    }
	}
      decCompleteResult (r, ctx, &residue, status);
      return;
    }

  /* L has the larger exponent, S the smaller.  */
  bool b_is_l = b->exponent >= a->exponent;
  const decNumber *l = b_is_l ? b : a;
  const decNumber *s = b_is_l ? a : b;
  uint8_t lsign = b_is_l ? bsign : asign;
  uint8_t ssign = b_is_l ? asign : bsign;
  int64_t padding = (int64_t) l->exponent - s->exponent;

  if (l->digits + padding > (int64_t) s->digits + p + 1
      && s->digits <= padding)
    {
      /* S lies wholly below the rounding digit of the result and below
	 every digit of L, so no carry or borrow reaches L's digits: it
	 only tells which way the rounding goes.  (When L is longer than
	 the precision, an S that overlaps L's low digits could carry
	 through a run of nines, so that case is added exactly.)  */
      int32_t residue = subtract ? -1 : 1;
      r->exponent = l->exponent;
      r->bits = lsign;
      decCopyRounded (r, ctx, l->units, l->digits, &residue, status);
      if (r->digits < p)
	{
	  int32_t pad = p - r->digits;
	  r->digits = decShiftLeftDigits (r->units, r->digits, pad);
	  r->exponent = dec_clamp_exponent ((int64_t) r->exponent - pad);
	}
      decCompleteResult (r, ctx, &residue, status);
      return;
    }

  int64_t need = l->digits + padding;
  if (need < s->digits)
    need = s->digits;
  need += 3;
  dec_unit_scratch<32> acc_scratch;
  uint16_t *acc = acc_scratch.get (dec_d2u (need) + 2);
  if (acc == nullptr)
    {
      *status |= STATUS_INSUFFICIENT_STORAGE;
      return;
    }
  int32_t whole = (int32_t) (padding / 3);
  int32_t m = (int32_t) DECPOWERS[padding % 3];
  if (subtract)
    m = -m;
  int32_t len = decUnitsAddScaled (s->units, dec_d2u (s->digits), l->units,
				   dec_d2u (l->digits), whole, acc, m);
  uint8_t sign = ssign;
  if (len < 0)
    {
      sign = lsign;
      len = -len;
    }
  int32_t digits = decCountDigits (acc, len);
  int32_t residue = 0;
  r->exponent = s->exponent;
  r->bits = sign;
  decCopyRounded (r, ctx, acc, digits, &residue, status);
  if (subtract && dec_is_zero (r) && !(*status & STATUS_INEXACT))
    r->bits = ctx->rounding == ROUND_FLOOR ? DN_NEGATIVE : 0;
  decCompleteResult (r, ctx, &residue, status);
}

void
decMultiplyCore (decNumber *r, const decNumber *a, const decNumber *b,
		 const decContext *ctx, uint32_t *status)
{
  uint8_t sign = (a->bits ^ b->bits) & DN_NEGATIVE;
  if ((a->bits | b->bits) & DN_SPECIAL_MASK)
    {
      if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
	decPropagateNaN (r, a, b, ctx, status);
      else if (dec_is_zero (a) || dec_is_zero (b))
	*status |= STATUS_INVALID_OPERATION;
      else
	set_infinity (r, sign);
      return;
    }
  int32_t au = dec_d2u (a->digits), bu = dec_d2u (b->digits);
  int32_t pu = au + bu;
  dec_scratch<64 * sizeof (uint64_t)> sums_scratch;
  dec_unit_scratch<49> prod_scratch;
  uint64_t *sums
    = static_cast<uint64_t *> (sums_scratch.get (pu * sizeof (uint64_t)));
  uint16_t *prod = prod_scratch.get (pu + 1);
  if (sums == nullptr || prod == nullptr)
    {
      *status |= STATUS_INSUFFICIENT_STORAGE;
      return;
    }
  memset (sums, 0, pu * sizeof (uint64_t));
  for (int32_t i = 0; i < au; i++)
    {
      uint32_t ai = a->units[i];
      if (ai == 0)
	continue;
      for (int32_t j = 0; j < bu; j++)
	sums[i + j] += (uint64_t) ai * b->units[j];
      /* Resolve carries now and then so that no sum can overflow.  */
      if ((i & 0xfffff) == 0xfffff)
	for (int32_t k = 0; k + 1 < pu; k++)
	  {
	    sums[k + 1] += sums[k] / 1000;
	    sums[k] %= 1000;
	  }
    }
  uint64_t carry = 0;
  for (int32_t k = 0; k < pu; k++)
    {
      uint64_t v = sums[k] + carry;
      prod[k] = (uint16_t) (v % 1000);
      carry = v / 1000;
    }
  int32_t digits = decCountDigits (prod, pu);
  int64_t exponent = (int64_t) a->exponent + b->exponent;
  if (exponent < INT32_MIN)
    exponent = -DEC_BIG_EXPONENT;
  else if (exponent > INT32_MAX)
    exponent = DEC_BIG_EXPONENT;
  int32_t residue = 0;
  r->bits = sign;
  r->exponent = (int32_t) exponent;
  decCopyRounded (r, ctx, prod, digits, &residue, status);
  decCompleteResult (r, ctx, &residue, status);
}

void
decDivideCore (decNumber *r, const decNumber *a, const decNumber *b,
	       const decContext *ctx, int op, uint32_t *status)
{
  uint8_t sign = (a->bits ^ b->bits) & DN_NEGATIVE;
  uint8_t asign = a->bits & DN_NEGATIVE;
  bool rem_op = (op & (REMAINDER | REMNEAR)) != 0;
  int32_t p = ctx->digits;
  int32_t residue = 0;

  if ((a->bits | b->bits) & DN_SPECIAL_MASK)
    {
      if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
	decPropagateNaN (r, a, b, ctx, status);
      else if (a->bits & DN_INFINITE)
	{
	  if (rem_op || (b->bits & DN_INFINITE))
	    *status |= STATUS_INVALID_OPERATION;
	  else
	    set_infinity (r, sign);
	}
      else if (rem_op)
	copy_complete (r, a, asign, ctx, status);
      else
	{
	  if (op == DIVIDEINT)
	    set_zero (r, sign, 0);
	  else
	    {
	      set_zero (r, sign,
			dec_clamp_exponent ((int64_t) ctx->emin - p + 1));
	      *status |= STATUS_CLAMPED;
	    }
	  decCompleteResult (r, ctx, &residue, status);
	}
      return;
    }

  if (dec_is_zero (b))
    {
      if (dec_is_zero (a))
	*status |= STATUS_DIVISION_UNDEFINED;
      else if (rem_op)
	*status |= STATUS_INVALID_OPERATION;
      else
	{
	  *status |= STATUS_DIVISION_BY_ZERO;
	  set_infinity (r, sign);
	}
      return;
    }

  if (dec_is_zero (a))
    {
      if (op == DIVIDE)
	set_zero (r, sign,
		  dec_clamp_exponent ((int64_t) a->exponent - b->exponent));
      else if (op == DIVIDEINT)
	set_zero (r, sign, 0);
      else
	set_zero (r, asign,
		  a->exponent < b->exponent ? a->exponent : b->exponent);
      decCompleteResult (r, ctx, &residue, status);
      return;
    }

  if (op == DIVIDE)
    {
      int64_t shift = (int64_t) b->digits + p + 1 - a->digits;
      if (shift < 0)
	shift = 0;
      int64_t adigits = a->digits + shift;
      int32_t aunits = dec_d2u (adigits) + 1;
      dec_unit_scratch<24> abuf_scratch, rbuf_scratch;
      dec_unit_scratch<17> qbuf_scratch;
      uint16_t *abuf = abuf_scratch.get (aunits);
      uint16_t *qbuf = qbuf_scratch.get (aunits);
      uint16_t *rbuf = rbuf_scratch.get (dec_d2u (b->digits) + 2);
      if (abuf == nullptr || qbuf == nullptr || rbuf == nullptr)
	{
	  *status |= STATUS_INSUFFICIENT_STORAGE;
	  return;
	}
      memcpy (abuf, a->units, dec_d2u (a->digits) * sizeof (uint16_t));
      decShiftLeftDigits (abuf, a->digits, (int32_t) shift);
      int32_t rlen;
      int32_t qlen = units_divide (abuf, dec_d2u (adigits), b->units,
				   dec_d2u (b->digits), qbuf, rbuf, &rlen);
      bool exact = rlen == 1 && rbuf[0] == 0;
      int64_t ideal = (int64_t) a->exponent - b->exponent;
      int64_t exponent = ideal - shift;
      int32_t qdigits = decCountDigits (qbuf, qlen);
      if (exact && exponent < ideal)
	{
	  int32_t zeros = 0;
	  while (zeros < qdigits - 1 && exponent + zeros < ideal
		 && dec_unit_digit (qbuf, zeros) == 0)
	    zeros++;
	  if (zeros > 0)
	    {
	      qlen = decShiftRightDigits (qbuf, qlen, zeros);
	      qdigits -= zeros;
	      exponent += zeros;
	    }
	}
      residue = exact ? 0 : 1;
      r->bits = sign;
      r->exponent = dec_clamp_exponent (exponent);
      decCopyRounded (r, ctx, qbuf, qdigits, &residue, status);
      decCompleteResult (r, ctx, &residue, status);
      return;
    }

  /* Divide-integer and the remainders.  */
  if ((int64_t) a->exponent + a->digits < (int64_t) b->exponent + b->digits)
    {
      if (op == DIVIDEINT)
	{
	  set_zero (r, sign, 0);
	  decCompleteResult (r, ctx, &residue, status);
	  return;
	}
      if (b->exponent >= a->exponent
	  && (op == REMAINDER
	      || (int64_t) a->exponent + a->digits
		   < (int64_t) b->exponent + b->digits - 1))
	{
	  copy_complete (r, a, asign, ctx, status);
	  return;
	}
    }
  if (dec_adjusted (a) - dec_adjusted (b) > p)
    {
      *status |= STATUS_DIVISION_IMPOSSIBLE;
      return;
    }
  int32_t e = a->exponent < b->exponent ? a->exponent : b->exponent;
  int32_t ashift = a->exponent - e, bshift = b->exponent - e;
  int64_t adigits = (int64_t) a->digits + ashift;
  int64_t bdigits = (int64_t) b->digits + bshift;
  dec_unit_scratch<24> abuf_scratch, bbuf_scratch, rbuf_scratch, tbuf_scratch;
  dec_unit_scratch<17> qbuf_scratch;
  uint16_t *abuf = abuf_scratch.get (dec_d2u (adigits) + 1);
  uint16_t *bbuf = bbuf_scratch.get (dec_d2u (bdigits) + 1);
  uint16_t *qbuf = qbuf_scratch.get (dec_d2u (adigits) + 1);
  uint16_t *rbuf = rbuf_scratch.get (dec_d2u (bdigits) + 3);
  uint16_t *tbuf = tbuf_scratch.get (dec_d2u (bdigits) + 3);
  if (!abuf || !bbuf || !qbuf || !rbuf || !tbuf)
    {
      *status |= STATUS_INSUFFICIENT_STORAGE;
      return;
    }
  memcpy (abuf, a->units, dec_d2u (a->digits) * sizeof (uint16_t));
  decShiftLeftDigits (abuf, a->digits, ashift);
  memcpy (bbuf, b->units, dec_d2u (b->digits) * sizeof (uint16_t));
  decShiftLeftDigits (bbuf, b->digits, bshift);
  int32_t blen = dec_d2u (bdigits);
  int32_t rlen;
  int32_t qlen
    = units_divide (abuf, dec_d2u (adigits), bbuf, blen, qbuf, rbuf, &rlen);
  int32_t qdigits = decCountDigits (qbuf, qlen);
  if (qdigits > p)
    {
      *status |= STATUS_DIVISION_IMPOSSIBLE;
      return;
    }
  if (op == DIVIDEINT)
    {
      r->bits = sign;
      r->exponent = 0;
      decCopyRounded (r, ctx, qbuf, qdigits, &residue, status);
      decCompleteResult (r, ctx, &residue, status);
      return;
    }
  uint8_t rsign = asign;
  if (op == REMNEAR)
    {
      int32_t tlen = decUnitsAddScaled (rbuf, rlen, rbuf, rlen, 0, tbuf, 1);
      int32_t c = decUnitsCompare (tbuf, tlen, bbuf, blen);
      if (c > 0 || (c == 0 && (qbuf[0] & 1)))
	{
	  bool nines = qdigits == p;
	  for (int32_t i = 0; nines && i < qdigits; i++)
	    nines = dec_unit_digit (qbuf, i) == 9;
	  if (nines)
	    {
	      *status |= STATUS_DIVISION_IMPOSSIBLE;
	      return;
	    }
	  int32_t n = decUnitsAddScaled (bbuf, blen, rbuf, rlen, 0, rbuf, -1);
	  /* bbuf >= rbuf here, so the count is positive; rbuf was read
	     before being written at each position.  */
	  rlen = n < 0 ? -n : n;
	  rsign ^= DN_NEGATIVE;
	}
    }
  int32_t rdigits = decCountDigits (rbuf, rlen);
  r->bits = rsign;
  r->exponent = e;
  decCopyRounded (r, ctx, rbuf, rdigits, &residue, status);
  decCompleteResult (r, ctx, &residue, status);
}

decNumber *
decNumberAdd (decNumber *r, const decNumber *a, const decNumber *b,
	      decContext *ctx)
{
  uint32_t status = 0;
  decAddCore (r, a, b, ctx, 0, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberSubtract (decNumber *r, const decNumber *a, const decNumber *b,
		   decContext *ctx)
{
  uint32_t status = 0;
  decAddCore (r, a, b, ctx, DN_NEGATIVE, &status);
  decReportStatus (r, status, ctx);
  return r;
}

static decNumber *
add_to_zero (decNumber *r, const decNumber *a, decContext *ctx, uint8_t flip)
{
  decNumber zero;
  set_zero (&zero, 0, (a->bits & DN_SPECIAL_MASK) ? 0 : a->exponent);
  uint32_t status = 0;
  decAddCore (r, &zero, a, ctx, flip, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberPlus (decNumber *r, const decNumber *a, decContext *ctx)
{
  return add_to_zero (r, a, ctx, 0);
}

decNumber *
decNumberMinus (decNumber *r, const decNumber *a, decContext *ctx)
{
  return add_to_zero (r, a, ctx, DN_NEGATIVE);
}

decNumber *
decNumberAbs (decNumber *r, const decNumber *a, decContext *ctx)
{
  return add_to_zero (r, a, ctx, a->bits & DN_NEGATIVE);
}

decNumber *
decNumberMultiply (decNumber *r, const decNumber *a, const decNumber *b,
		   decContext *ctx)
{
  uint32_t status = 0;
  decMultiplyCore (r, a, b, ctx, &status);
  decReportStatus (r, status, ctx);
  return r;
}

static decNumber *
divide_op (decNumber *r, const decNumber *a, const decNumber *b,
	   decContext *ctx, int op)
{
  uint32_t status = 0;
  decDivideCore (r, a, b, ctx, op, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberDivide (decNumber *r, const decNumber *a, const decNumber *b,
		 decContext *ctx)
{
  return divide_op (r, a, b, ctx, DIVIDE);
}

decNumber *
decNumberDivideInteger (decNumber *r, const decNumber *a, const decNumber *b,
			decContext *ctx)
{
  return divide_op (r, a, b, ctx, DIVIDEINT);
}

decNumber *
decNumberRemainder (decNumber *r, const decNumber *a, const decNumber *b,
		    decContext *ctx)
{
  return divide_op (r, a, b, ctx, REMAINDER);
}

decNumber *
decNumberRemainderNear (decNumber *r, const decNumber *a, const decNumber *b,
			decContext *ctx)
{
  return divide_op (r, a, b, ctx, REMNEAR);
}

namespace
{

constexpr int32_t FMA_LIMIT = 999999;

bool
operand_in_range (const decNumber *n)
{
  if (dec_is_zero (n))
    return true;
  int64_t top = (int64_t) n->exponent + n->digits;
  return n->digits <= FMA_LIMIT && top >= -1999996 && top <= 1000000;
}

} // namespace

decNumber *
decNumberFMA (decNumber *r, const decNumber *a, const decNumber *b,
	      const decNumber *c, decContext *ctx)
{
  uint32_t status = 0;
  for (const decNumber *n : { a, b, c })
    {
      if (n->bits & DN_SPECIAL_MASK)
	continue;
      if (ctx->digits > FMA_LIMIT || ctx->emax > FMA_LIMIT
	  || -(int64_t) ctx->emin > FMA_LIMIT)
	status |= STATUS_INVALID_CONTEXT;
      else if (!operand_in_range (n))
	status |= STATUS_INVALID_OPERATION;
    }
  if (status != 0)
    {
      decReportStatus (r, status, ctx);
      return r;
    }
  decContext work = *ctx;
  work.digits = a->digits + b->digits;
  work.emax = 999999999;
  work.emin = -999999999;
  work.clamp = 0;
  dec_number_scratch<25> prod_scratch;
  decNumber *prod = prod_scratch.get (work.digits);
  if (prod == nullptr)
    {
      decReportStatus (r, STATUS_INSUFFICIENT_STORAGE, ctx);
      return r;
    }
  uint32_t pstatus = 0;
  decMultiplyCore (prod, a, b, &work, &pstatus);
  if (pstatus & STATUS_INVALID_OPERATION)
    {
      status |= STATUS_INVALID_OPERATION;
      if (pstatus & STATUS_NAN_RESULT_SET)
	{
	  decNumber zero;
	  set_zero (&zero, 0, 0);
	  status |= STATUS_NAN_RESULT_SET;
	  decAddCore (r, prod, &zero, ctx, 0, &status);
	}
    }
  else
    {
      status |= pstatus & ~STATUS_NAN_RESULT_SET;
      decAddCore (r, prod, c, ctx, 0, &status);
    }
  decReportStatus (r, status, ctx);
  return r;
}
