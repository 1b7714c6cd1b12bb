/* Rounding a coefficient to the context, completing a result against the
   exponent range, propagating NaNs, comparing values, and reporting the
   collected conditions.  */

#include "decnumber/dec-local.h"

#include <cstring>

namespace
{

/* True when the coefficient of R is 10^(digits-1).  */
bool
is_power_of_ten (const decNumber *r)
{
  int32_t top = dec_d2u (r->digits) - 1;
  for (int32_t i = 0; i < top; i++)
    if (r->units[i] != 0)
      return false;
  return r->units[top] == DECPOWERS[(r->digits - 1) % 3];
}

/* True when the coefficient of R is all nines.  */
bool
is_all_nines (const decNumber *r)
{
  int32_t top = dec_d2u (r->digits) - 1;
  for (int32_t i = 0; i < top; i++)
    if (r->units[i] != 999)
      return false;
  return r->units[top] == DECPOWERS[r->digits - 3 * top] - 1;
}

void
set_nines (decNumber *r, int32_t digits)
{
  if (digits < 1)
    {
      r->digits = 1;
      r->units[0] = 0;
      return;
    }
  int32_t count = dec_d2u (digits);
  for (int32_t i = 0; i < count - 1; i++)
    r->units[i] = 999;
  r->units[count - 1] = (uint16_t) (DECPOWERS[digits - 3 * (count - 1)] - 1);
  r->digits = digits;
}

} // namespace

void
decSetCoefficient1 (decNumber *r, int32_t zeros)
{
  int32_t count = dec_d2u (zeros + 1);
  memset (r->units, 0, count * sizeof (uint16_t));
  r->units[count - 1] = (uint16_t) DECPOWERS[zeros % 3];
  r->digits = zeros + 1;
}

void
decSetLargest (decNumber *r, const decContext *ctx)
{
  set_nines (r, ctx->digits);
  r->exponent = ctx->emax - ctx->digits + 1;
}

void
decCopyRounded (decNumber *r, const decContext *ctx, const uint16_t *units,
		int32_t count, int32_t *residue, uint32_t *status)
{
  int32_t p = ctx->digits;
  int64_t discard = (int64_t) count - p;
  if (discard <= 0)
    {
      if (r->units != units)
	memmove (r->units, units, dec_d2u (count) * sizeof (uint16_t));
      r->digits = count;
      if (*residue != 0)
	*status |= STATUS_INEXACT | STATUS_ROUNDED;
      return;
    }
  *status |= STATUS_ROUNDED;
  r->exponent = dec_clamp_exponent ((int64_t) r->exponent + discard);
  if (*residue > 1)
    *residue = 1;
  if (p < 0)
    {
      if (*residue <= 0)
	for (int32_t i = 0; i < dec_d2u (count); i++)
	  if (units[i] != 0)
	    {
	      *residue = 1;
	      break;
	    }
      if (*residue != 0)
	*status |= STATUS_INEXACT;
      r->units[0] = 0;
      r->digits = 1;
      return;
    }
  int32_t guard = (int32_t) discard - 1;
  bool sticky = false;
  for (int32_t i = 0; i < guard / 3 && !sticky; i++)
    sticky = units[i] != 0;
  if (!sticky && units[guard / 3] % DECPOWERS[guard % 3] != 0)
    sticky = true;
  if (sticky)
    *residue = 1;
  *residue += resmap[dec_unit_digit (units, guard)];

  if (p == 0)
    {
      r->units[0] = 0;
      r->digits = 1;
    }
  else
    {
      int32_t whole = (int32_t) discard / 3, part = (int32_t) discard % 3;
      int32_t ucount = dec_d2u (count), rcount = dec_d2u (p);
      for (int32_t i = 0; i < rcount; i++)
	{
	  uint32_t v = units[i + whole] / DECPOWERS[part];
	  if (part != 0 && i + whole + 1 < ucount)
	    v += (units[i + whole + 1] % DECPOWERS[part])
		 * DECPOWERS[3 - part];
	  r->units[i] = (uint16_t) v;
	}
      r->digits = p;
    }
  if (*residue != 0)
    *status |= STATUS_INEXACT;
}

void
decRoundByResidue (decNumber *r, const decContext *ctx, int32_t residue,
		   uint32_t *status)
{
  if (residue == 0)
    return;
  int bump = 0;
  int lsd = r->units[0] % 10;
  bool neg = (r->bits & DN_NEGATIVE) != 0;
  switch (ctx->rounding)
    {
    case ROUND_CEILING:
      if (!neg && residue > 0)
	bump = 1;
      else if (neg && residue < 0)
	bump = -1;
      break;
    case ROUND_UP:
      if (residue > 0)
	bump = 1;
      break;
    case ROUND_HALF_UP:
      if (residue >= 5)
	bump = 1;
      break;
    case ROUND_HALF_EVEN:
      if (residue > 5 || (residue == 5 && (lsd & 1)))
	bump = 1;
      break;
    case ROUND_HALF_DOWN:
      if (residue > 5)
	bump = 1;
      break;
    case ROUND_DOWN:
      if (residue < 0)
	bump = -1;
      break;
    case ROUND_FLOOR:
      if (neg && residue > 0)
	bump = 1;
      else if (!neg && residue < 0)
	bump = -1;
      break;
    case ROUND_05UP:
      if (residue > 0 && (lsd == 0 || lsd == 5))
	bump = 1;
      else if (residue < 0 && lsd != 1 && lsd != 6)
	bump = -1;
      else if (residue < 0 && lsd == 1 && is_power_of_ten (r)
	       && !(r->digits == 1
		    && r->exponent == (int64_t) ctx->emin - ctx->digits + 1))
	/* Truncating 10...0 less a little gives 9...9, whose last digit
	   is no 0 or 5: the decrement stands.  */
	bump = -1;
      break;
    default:
      *status |= STATUS_INVALID_CONTEXT;
      return;
    }
  if (bump == 0)
    return;

  int32_t count = dec_d2u (r->digits);
  if (bump > 0)
    {
      if (is_all_nines (r))
	{
	  decSetCoefficient1 (r, r->digits - 1);
	  r->exponent++;
	  if (dec_adjusted (r) > ctx->emax)
	    decOverflowResult (r, ctx, status);
	  return;
	}
      for (int32_t i = 0; i < count; i++)
	{
	  if (r->units[i] < 999)
	    {
	      r->units[i]++;
	      break;
	    }
	  r->units[i] = 0;
	}
      r->digits = decCountDigits (r->units, count);
      return;
    }

  if (is_power_of_ten (r))
    {
      int64_t etiny = (int64_t) ctx->emin - ctx->digits + 1;
      if (r->exponent == etiny)
	{
	  set_nines (r, r->digits - 1);
	  *status |= STATUS_UNDERFLOW | STATUS_SUBNORMAL | STATUS_INEXACT
		     | STATUS_ROUNDED;
	  return;
	}
      set_nines (r, r->digits);
      r->exponent--;
      return;
    }
  for (int32_t i = 0; i < count; i++)
    {
      if (r->units[i] > 0)
	{
	  r->units[i]--;
	  break;
	}
      r->units[i] = 999;
    }
  r->digits = decCountDigits (r->units, count);
}

void
decOverflowResult (decNumber *r, const decContext *ctx, uint32_t *status)
{
  if (dec_is_zero (r))
    {
      int64_t limit = ctx->clamp ? (int64_t) ctx->emax - ctx->digits + 1
				 : ctx->emax;
      if (r->exponent > limit)
	{
	  r->exponent = (int32_t) limit;
	  *status |= STATUS_CLAMPED;
	}
      return;
    }
  uint8_t sign = r->bits & DN_NEGATIVE;
  bool largest;
  switch (ctx->rounding)
    {
    case ROUND_CEILING:
      largest = sign != 0;
      break;
    case ROUND_FLOOR:
      largest = sign == 0;
      break;
    case ROUND_DOWN:
    case ROUND_05UP:
      largest = true;
      break;
    default:
      largest = false;
      break;
    }
  if (largest)
    {
      decSetLargest (r, ctx);
      r->bits = sign;
    }
  else
    {
      r->digits = 1;
      r->units[0] = 0;
      r->exponent = 0;
      r->bits = sign | DN_INFINITE;
    }
  *status |= STATUS_OVERFLOW | STATUS_INEXACT | STATUS_ROUNDED;
}

void
decUnderflowResult (decNumber *r, const decContext *ctx, int32_t *residue,
		    uint32_t *status)
{
  int64_t etiny = (int64_t) ctx->emin - ctx->digits + 1;
  if (dec_is_zero (r))
    {
      if (r->exponent < etiny)
	{
	  r->exponent = dec_clamp_exponent (etiny);
	  *status |= STATUS_CLAMPED;
	}
      return;
    }
  *status |= STATUS_SUBNORMAL;
  if (r->exponent >= etiny)
    {
      if (*status & STATUS_INEXACT)
	*status |= STATUS_UNDERFLOW;
      return;
    }
  int64_t lost = etiny - r->exponent;
  decContext work = *ctx;
  int64_t wdigits = r->digits - lost;
  work.digits = wdigits < -1 ? -1 : (int32_t) wdigits;
  int64_t wemin = (int64_t) ctx->emin - lost;
  work.emin = wemin < INT32_MIN ? INT32_MIN : (int32_t) wemin;
  decCopyRounded (r, &work, r->units, r->digits, residue, status);
  r->exponent = (int32_t) etiny;
  decRoundByResidue (r, &work, *residue, status);
  if (*status & STATUS_INEXACT)
    *status |= STATUS_UNDERFLOW;
  if (r->exponent > etiny)
    {
      r->digits = decShiftLeftDigits (r->units, r->digits, 1);
      r->exponent--;
    }
  if (dec_is_zero (r))
    *status |= STATUS_CLAMPED;
}

void
decCompleteResult (decNumber *r, const decContext *ctx, int32_t *residue,
		   uint32_t *status)
{
  if (r->bits & DN_SPECIAL_MASK)
    return;
  int64_t tiny = (int64_t) ctx->emin - r->digits + 1;
  if (r->exponent < tiny)
    {
      decUnderflowResult (r, ctx, residue, status);
      return;
    }
  if (r->exponent == tiny && *residue < 0 && is_power_of_ten (r))
    {
      decRoundByResidue (r, ctx, *residue, status);
      decUnderflowResult (r, ctx, residue, status);
      return;
    }
  if (*residue != 0)
    {
      decRoundByResidue (r, ctx, *residue, status);
      if (r->bits & DN_SPECIAL_MASK)
	return;
    }
  int64_t top = (int64_t) ctx->emax - ctx->digits + 1;
  if (r->exponent <= top)
    return;
  if (r->exponent > (int64_t) ctx->emax - r->digits + 1)
    {
      decOverflowResult (r, ctx, status);
      return;
    }
  if (!ctx->clamp)
    return;
  if (!dec_is_zero (r))
    r->digits = decShiftLeftDigits (r->units, r->digits,
				    (int32_t) (r->exponent - top));
  r->exponent = (int32_t) top;
  *status |= STATUS_CLAMPED;
}

void
decPropagateNaN (decNumber *r, const decNumber *a, const decNumber *b,
		 const decContext *ctx, uint32_t *status)
{
  const decNumber *src;
  if (a->bits & DN_SNAN)
    src = a;
  else if (b != nullptr && (b->bits & DN_SNAN))
    src = b;
  else if (a->bits & DN_QNAN)
    src = a;
  else
    src = b;
  if (src->bits & DN_SNAN)
    *status |= STATUS_INVALID_OPERATION | STATUS_NAN_RESULT_SET;
  uint8_t sign = src->bits & DN_NEGATIVE;
  int32_t p = ctx->digits;
  if (src->digits <= p)
    {
      if (r != src)
	memmove (r->units, src->units,
		 dec_d2u (src->digits) * sizeof (uint16_t));
      r->digits = src->digits;
    }
  else if (p < 1)
    {
      r->units[0] = 0;
      r->digits = 1;
    }
  else
    {
      int32_t count = dec_d2u (p);
      if (r != src)
	memmove (r->units, src->units, count * sizeof (uint16_t));
      int32_t topdigits = p - 3 * (count - 1);
      r->units[count - 1] %= (uint16_t) DECPOWERS[topdigits];
      r->digits = decCountDigits (r->units, count);
    }
  r->exponent = 0;
  r->bits = sign | DN_QNAN;
}

void
decReportStatus (decNumber *r, uint32_t status, decContext *ctx)
{
  if (status == 0)
    return;
  if (status & STATUS_NAN_CONDITIONS)
    {
      if (!(status & STATUS_NAN_RESULT_SET))
	{
	  r->digits = 1;
	  r->exponent = 0;
	  r->units[0] = 0;
	  r->bits = DN_QNAN;
	}
    }
  status &= ~STATUS_NAN_RESULT_SET;
  decContextSetStatus (ctx, status);
}

int32_t
decCompareValues (const decNumber *a, const decNumber *b, bool mag)
{
  bool za = dec_is_zero (a), zb = dec_is_zero (b);
  bool nega = (a->bits & DN_NEGATIVE) != 0, negb = (b->bits & DN_NEGATIVE) != 0;
  bool neg = false;
  if (!mag)
    {
      int sa = za ? 0 : nega ? -1 : 1;
      int sb = zb ? 0 : negb ? -1 : 1;
      if (sa != sb)
	return sa > sb ? 1 : -1;
      if (sa == 0)
	return 0;
      neg = sa < 0;
    }
  else
    {
      if (za && zb)
	return 0;
      if (za)
	return -1;
      if (zb)
	return 1;
    }
  int32_t c;
  bool ia = (a->bits & DN_INFINITE) != 0, ib = (b->bits & DN_INFINITE) != 0;
  if (ia || ib)
    c = ia && ib ? 0 : ia ? 1 : -1;
  else
    {
      int64_t adja = dec_adjusted (a), adjb = dec_adjusted (b);
      if (adja != adjb)
	c = adja > adjb ? 1 : -1;
      else
	{
	  c = 0;
	  int32_t n = a->digits > b->digits ? a->digits : b->digits;
	  for (int32_t i = 0; i < n && c == 0; i++)
	    {
	      int da = i < a->digits ? dec_unit_digit (a->units,
						       a->digits - 1 - i)
				     : 0;
	      int db = i < b->digits ? dec_unit_digit (b->units,
						       b->digits - 1 - i)
				     : 0;
	      if (da != db)
		c = da > db ? 1 : -1;
	    }
	}
    }
  return neg ? -c : c;
}
