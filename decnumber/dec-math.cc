/* The exponential, natural and base-10 logarithms, general power and
   square root.  Results are computed in wider working contexts and then
   rounded once to the caller's context.  */

#include "decnumber/dec-local.h"

#include <cstring>

namespace
{

/* Range limit of the transcendental functions.  */
constexpr int32_t DEC_MAX_MATH = 999999;

/* -ln((v + 0.5) / 100) for v = 10..99 to four significant digits, each
   entry coefficient * 4 + k with value coefficient * 10^(-3 - k).  */
const uint16_t LNnn[90] = {
  9016,	 8652,	8316,  8008,  7724,  7456,  7208,  6972,  6748,  6540,
  6340,	 6148,	5968,  5792,  5624,  5464,  5312,  5164,  5020,  4884,
  4748,	 4620,	4496,  4376,  4256,  4144,  4032,  39233, 38181, 37157,
  36157, 35181, 34229, 33297, 32389, 31501, 30629, 29777, 28945, 28129,
  27329, 26545, 25777, 25021, 24281, 23553, 22837, 22137, 21445, 20769,
  20101, 19445, 18801, 18165, 17541, 16925, 16321, 15721, 15133, 14553,
  13985, 13421, 12865, 12317, 11777, 11241, 10717, 10197, 9685,	 9177,
  8677,	 8185,	7697,  7213,  6737,  6269,  5801,  5341,  4889,	 4437,
  39930, 35534, 31186, 26886, 22630, 18418, 14254, 10130, 6046,	 20055,
};

const char LN2_TEXT[] = "0.6931471805599453094172321214581765680755";
const char LN10_TEXT[] = "2.302585092994045684017991454684364207601";

bool
context_in_range (const decContext *ctx)
{
  return ctx->digits <= DEC_MAX_MATH && ctx->emax <= DEC_MAX_MATH
	 && -(int64_t) ctx->emin <= DEC_MAX_MATH;
}

bool
operand_in_range (const decNumber *x)
{
  if ((x->bits & DN_SPECIAL_MASK) || dec_is_zero (x))
    return true;
  int64_t top = (int64_t) x->exponent + x->digits;
  return x->digits <= DEC_MAX_MATH && top >= -1999996 && top <= 1000000;
}

/* Checks the context and the operand against the range limit.  */
bool
check_math (const decNumber *x, const decContext *ctx, uint32_t *status)
{
  if (!context_in_range (ctx))
    {
      *status |= STATUS_INVALID_CONTEXT;
      return false;
    }
  if (!operand_in_range (x))
    {
      *status |= STATUS_INVALID_OPERATION;
      return false;
    }
  return true;
}

decContext
working_context (int32_t digits, int32_t emax, int32_t emin)
{
  decContext w;
  decContextDefault (&w, DEC_KIND_DECIMAL64);
  w.digits = digits;
  w.emax = emax;
  w.emin = emin;
  w.clamp = 0;
  return w;
}

void
set_one (decNumber *r)
{
  decNumberZero (r);
  r->units[0] = 1;
}

/* 1 followed by P - 1 zeros, with Inexact and Rounded: the answer when
   the true result differs from 1 by less than the precision can show.  */
void
set_rounded_one (decNumber *r, const decContext *ctx, uint32_t *status)
{
  int32_t p = ctx->digits < 1 ? 1 : ctx->digits;
  decSetCoefficient1 (r, p - 1);
  r->exponent = 1 - p;
  r->bits = 0;
  *status |= STATUS_INEXACT | STATUS_ROUNDED;
}

/* Rounds the working result A (computed with WSTATUS) to CTX into R; an
   infinity or zero that only a working range limit produced becomes the
   overflow or underflow result of CTX.  INEXACT says whether A is known
   to be inexact.  */
void
finish (decNumber *r, const decNumber *a, const decContext *ctx,
	bool inexact, uint32_t wstatus, uint32_t *status)
{
  if (wstatus & STATUS_INSUFFICIENT_STORAGE)
    {
      *status |= STATUS_INSUFFICIENT_STORAGE;
      return;
    }
  uint8_t sign = a->bits & DN_NEGATIVE;
  int32_t residue = inexact ? 1 : 0;
  if ((a->bits & DN_INFINITE) || ((wstatus & STATUS_OVERFLOW) && inexact))
    {
      /* Beyond every exponent CTX allows.  */
      set_one (r);
      r->bits = sign;
      r->exponent = DEC_BIG_EXPONENT;
      decCompleteResult (r, ctx, &residue, status);
      return;
    }
  if (dec_is_zero (a) && (wstatus & STATUS_UNDERFLOW))
    {
      set_one (r);
      r->bits = sign;
      r->exponent = -DEC_BIG_EXPONENT;
      residue = 1;
      decCompleteResult (r, ctx, &residue, status);
      return;
    }
  r->bits = sign;
  r->exponent = a->exponent;
  decCopyRounded (r, ctx, a->units, a->digits, &residue, status);
  decCompleteResult (r, ctx, &residue, status);
}

} // namespace

/* e^X into R, which has room for CTX's digits.  */
static void
decExpCore (decNumber *r, const decNumber *x, const decContext *ctx,
	    uint32_t *status)
{
  if (x->bits & DN_SPECIAL_MASK)
    {
      if (x->bits & (DN_QNAN | DN_SNAN))
	decPropagateNaN (r, x, nullptr, ctx, status);
      else if (x->bits & DN_NEGATIVE)
	decNumberZero (r);
      else
	{
	  decNumberZero (r);
	  r->bits = DN_INFINITE;
	}
      return;
    }
  if (dec_is_zero (x))
    {
      set_one (r);
      return;
    }
  int32_t p0 = ctx->digits;
  bool negative = (x->bits & DN_NEGATIVE) != 0;
  {
    decNumber d;
    decNumberZero (&d);
    d.units[0] = 4;
    d.exponent = dec_clamp_exponent (-(int64_t) p0 - (negative ? 1 : 0));
    if (decCompareValues (x, &d, true) <= 0)
      {
	set_rounded_one (r, ctx, status);
	return;
      }
  }

  int64_t h = (int64_t) x->exponent + x->digits;
  dec_number_scratch<26> xs_scratch;
  const decNumber *xw = x;
  int32_t p;
  uint32_t wstatus = 0;
  dec_number_scratch<56> sum_scratch;
  dec_number_scratch<32> term_scratch, tmp_scratch;

  decNumber *sum;
  if (h > 8)
    {
      /* Certain to overflow or underflow: raise 2 or 0.02 to 10^8.  */
      h = 8;
      p = 11;
      sum = sum_scratch.get (2 * p + 4);
      if (sum == nullptr)
	{
	  *status |= STATUS_INSUFFICIENT_STORAGE;
	  return;
	}
      decNumberZero (sum);
      sum->units[0] = 2;
      if (negative)
	sum->exponent = -2;
    }
  else
    {
      int64_t lever = (x->digits > 8 && h < 8) ? 1 : 0;
      h += lever;
      if (h > 0)
	{
	  decNumber *xc = xs_scratch.get (x->digits);
	  if (xc == nullptr)
	    {
	      *status |= STATUS_INSUFFICIENT_STORAGE;
	      return;
	    }
	  decNumberCopy (xc, x);
	  xc->exponent -= (int32_t) h;
	  xw = xc;
	}
      p = (p0 > x->digits ? p0 : x->digits) + (int32_t) (h > 0 ? h : 0) + 2;
      decContext tset = working_context (p, ctx->emax, -999999999);
      decContext sset = working_context (2 * p, ctx->emax, ctx->emin);
      sum = sum_scratch.get (2 * p + 4);
      decNumber *term = term_scratch.get (p + 4);
      decNumber *divisor = tmp_scratch.get (12);
      if (sum == nullptr || term == nullptr || divisor == nullptr)
	{
	  *status |= STATUS_INSUFFICIENT_STORAGE;
	  return;
	}
      set_one (sum);
      decNumberCopy (term, xw);
      decNumberFromUInt32 (divisor, 2);
      for (int guard = 0; guard < 100000; guard++)
	{
	  decAddCore (sum, sum, term, &sset, 0, &wstatus);
	  decMultiplyCore (term, term, xw, &tset, &wstatus);
	  decDivideCore (term, term, divisor, &tset, DIVIDE, &wstatus);
	  if (sum->digits >= p
	      && (int64_t) sum->exponent + sum->digits
		   > (int64_t) term->exponent + term->digits + p)
	    break;
	  if (dec_is_zero (term))
	    break;
	  decNumberFromUInt32 (divisor,
			       decNumberToUInt32 (divisor, &tset) + 1);
	}
    }

  if (h > 0)
    {
      /* sum = sum^(10^h), left to right over the bits of the power.  */
      decContext pset = working_context (p + 2, ctx->emax, ctx->emin);
      dec_number_scratch<32> acc_scratch;
      decNumber *acc = acc_scratch.get (2 * p + 8);
      decNumber *base = tmp_scratch.get (2 * p + 4);
      if (acc == nullptr || base == nullptr)
	{
	  *status |= STATUS_INSUFFICIENT_STORAGE;
	  return;
	}
      decNumberCopy (base, sum);
      set_one (acc);
      uint32_t n = DECPOWERS[h];
      bool seen = false;
      uint32_t pstatus = 0;
      for (int bit = 31; bit >= 0; bit--)
	{
	  if (seen)
	    decMultiplyCore (acc, acc, acc, &pset, &pstatus);
	  if (n & (1u << bit))
	    {
	      decMultiplyCore (acc, acc, base, &pset, &pstatus);
	      seen = true;
	    }
	  if ((pstatus & STATUS_OVERFLOW)
	      || ((pstatus & STATUS_UNDERFLOW) && dec_is_zero (acc)))
	    break;
	}
      wstatus |= pstatus;
      finish (r, acc, ctx, true, wstatus, status);
      return;
    }
  finish (r, sum, ctx, !dec_is_zero (sum), wstatus, status);
}

/* ln X into R.  */
static void
decLnCore (decNumber *r, const decNumber *x, const decContext *ctx,
	   uint32_t *status)
{
  if (x->bits & (DN_QNAN | DN_SNAN))
    {
      decPropagateNaN (r, x, nullptr, ctx, status);
      return;
    }
  if (dec_is_zero (x))
    {
      decNumberZero (r);
      r->bits = DN_INFINITE | DN_NEGATIVE;
      return;
    }
  if (x->bits & DN_NEGATIVE)
    {
      *status |= STATUS_INVALID_OPERATION;
      return;
    }
  if (x->bits & DN_INFINITE)
    {
      decNumberZero (r);
      r->bits = DN_INFINITE;
      return;
    }
  int32_t p0 = ctx->digits;
  /* ln 1 is exactly 0; the iteration below only comes near it.  */
  if ((int64_t) x->exponent + x->digits == 1)
    {
      bool one = dec_unit_digit (x->units, x->digits - 1) == 1;
      for (int32_t i = 0; one && i < x->digits - 1; i++)
	one = dec_unit_digit (x->units, i) == 0;
      if (one)
	{
	  decNumberZero (r);
	  return;
	}
    }
  if (x->exponent == 0 && p0 <= 40 && x->digits <= 2
      && (x->units[0] == 2 || x->units[0] == 10))
    {
      decContext c = *ctx;
      c.rounding = ROUND_HALF_EVEN;
      c.status = 0;
      c.traps = 0;
      decNumberFromString (r, x->units[0] == 2 ? LN2_TEXT : LN10_TEXT, &c);
      *status |= c.status | STATUS_INEXACT | STATUS_ROUNDED;
      return;
    }

  int32_t p = (p0 > x->digits ? p0 : x->digits) + 2;
  if (p < 9)
    p = 9;
  dec_number_scratch<19> a_scratch;
  dec_number_scratch<25> b_scratch, t_scratch;
  decNumber *a = a_scratch.get (p + 20);
  decNumber *b = b_scratch.get (p + x->digits + 20);
  decNumber *t = t_scratch.get (p + x->digits + 20);
  if (a == nullptr || b == nullptr || t == nullptr)
    {
      *status |= STATUS_INSUFFICIENT_STORAGE;
      return;
    }
  uint32_t wstatus = 0;

  /* Estimate from the exponent and the first two digits.  */
  {
    decContext est = working_context (16, 999999999, -999999999);
    int32_t v = dec_unit_digit (x->units, x->digits - 1) * 10;
    if (x->digits > 1)
      v += dec_unit_digit (x->units, x->digits - 2);
    decNumberFromInt32 (a, (int32_t) ((int64_t) x->exponent + x->digits));
    decNumberFromUInt32 (t, 2302585);
    t->exponent = -6;
    decMultiplyCore (a, a, t, &est, &wstatus);
    uint16_t entry = LNnn[v - 10];
    decNumberFromUInt32 (t, entry / 4);
    t->exponent = -3 - (entry & 3);
    decAddCore (a, a, t, &est, DN_NEGATIVE, &wstatus);
  }

  int32_t pp = 9;
  bool finished = false;
  for (int guard = 0; guard < 200 && !finished; guard++)
    {
      decContext aset = working_context (pp, 999999999, -999999999);
      decContext bset = working_context (pp + x->digits, 1999998, -1999998);
      decNumberCopyNegate (t, a);
      decExpCore (b, t, &bset, &wstatus);
      decMultiplyCore (b, b, x, &bset, &wstatus);
      decNumber one;
      set_one (&one);
      decAddCore (b, b, &one, &bset, DN_NEGATIVE, &wstatus);
      if (!dec_is_zero (b)
	  && (int64_t) b->exponent + b->digits + p
	       >= (int64_t) a->exponent + a->digits)
	decAddCore (a, a, b, &aset, 0, &wstatus);
      else
	{
	  if (a->digits >= p)
	    {
	      finished = true;
	      break;
	    }
	  if (dec_is_zero (a))
	    {
	      decNumberZero (r);
	      *status |= STATUS_INEXACT | STATUS_ROUNDED;
	      return;
	    }
	  if (dec_is_zero (b))
	    b->exponent = dec_clamp_exponent ((int64_t) a->exponent - p);
	  decAddCore (a, a, b, &aset, 0, &wstatus);
	}
      if (pp < p)
	pp = pp * 2 < p ? pp * 2 : p;
    }
  finish (r, a, ctx, !dec_is_zero (a), wstatus, status);
}

decNumber *
decNumberExp (decNumber *r, const decNumber *x, decContext *ctx)
{
  uint32_t status = 0;
  if (check_math (x, ctx, &status))
    decExpCore (r, x, ctx, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberLn (decNumber *r, const decNumber *x, decContext *ctx)
{
  uint32_t status = 0;
  if (check_math (x, ctx, &status))
    decLnCore (r, x, ctx, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberLog10 (decNumber *r, const decNumber *x, decContext *ctx)
{
  uint32_t status = 0;
  if (!check_math (x, ctx, &status))
    {
      decReportStatus (r, status, ctx);
      return r;
    }
  int32_t p0 = ctx->digits;
  if (!(x->bits & (DN_SPECIAL_MASK | DN_NEGATIVE)) && !dec_is_zero (x))
    {
      /* An exact power of ten has an exact logarithm.  */
      bool one = dec_unit_digit (x->units, x->digits - 1) == 1;
      for (int32_t i = 0; one && i < x->digits - 1; i++)
	one = dec_unit_digit (x->units, i) == 0;
      if (one)
	{
	  decNumberWithDigits<12> n;
	  decNumberFromInt32 (n.get (), (int32_t) dec_adjusted (x));
	  int32_t residue = 0;
	  r->bits = n.get ()->bits;
	  r->exponent = 0;
	  decCopyRounded (r, ctx, n.get ()->units, n.get ()->digits, &residue,
			  &status);
	  decCompleteResult (r, ctx, &residue, &status);
	  decReportStatus (r, status, ctx);
	  return r;
	}
    }
  int32_t p = p0 > x->digits + 6 ? p0 : x->digits + 6;
  decContext aset = working_context (p + 3, DEC_MAX_MATH, -DEC_MAX_MATH);
  dec_number_scratch<14> a_scratch, w_scratch;
  decNumber *a = a_scratch.get (p + 3);
  decNumber *w = w_scratch.get (p0 + 3);
  if (a == nullptr || w == nullptr)
    {
      decReportStatus (r, STATUS_INSUFFICIENT_STORAGE, ctx);
      return r;
    }
  uint32_t astatus = 0;
  decLnCore (a, x, &aset, &astatus);
  if (astatus & STATUS_NAN_CONDITIONS)
    {
      status |= astatus;
      if (astatus & STATUS_NAN_RESULT_SET)
	decNumberCopy (r, a);
      decReportStatus (r, status, ctx);
      return r;
    }
  if ((a->bits & DN_SPECIAL_MASK) || dec_is_zero (a))
    {
      decNumberCopy (r, a);
      decReportStatus (r, status, ctx);
      return r;
    }
  decContext wset = working_context (p0 + 3, DEC_MAX_MATH, -DEC_MAX_MATH);
  decNumber ten;
  decNumberFromUInt32 (&ten, 10);
  uint32_t wstatus = 0;
  decLnCore (w, &ten, &wset, &wstatus);
  decContext dset = working_context (p0, DEC_MAX_MATH, -DEC_MAX_MATH);
  decDivideCore (r, a, w, &dset, DIVIDE, &status);
  status |= STATUS_INEXACT | STATUS_ROUNDED;
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberPower (decNumber *r, const decNumber *x, const decNumber *y,
		decContext *ctx)
{
  uint32_t status = 0;
  int32_t p0 = ctx->digits;
  if ((x->bits | y->bits) & (DN_QNAN | DN_SNAN))
    {
      decPropagateNaN (r, x, y, ctx, &status);
      decReportStatus (r, status, ctx);
      return r;
    }
  bool xneg = (x->bits & DN_NEGATIVE) != 0;
  if (y->bits & DN_INFINITE)
    {
      if (xneg && !dec_is_zero (x))
	status |= STATUS_INVALID_OPERATION;
      else
	{
	  decNumber one;
	  set_one (&one);
	  int32_t c = decCompareValues (x, &one, true);
	  bool yneg = (y->bits & DN_NEGATIVE) != 0;
	  if (c == 0)
	    set_rounded_one (r, ctx, &status);
	  else
	    {
	      decNumberZero (r);
	      if ((c < 0) == yneg)
		r->bits = DN_INFINITE;
	    }
	}
      decReportStatus (r, status, ctx);
      return r;
    }
  int32_t n = decIntegerValue (y);
  bool odd = n == BIGODD || (n != BADINT && n != BIGEVEN && (n & 1));
  uint8_t sign = (xneg && odd) ? DN_NEGATIVE : 0;
  bool yneg = (y->bits & DN_NEGATIVE) != 0;

  if (x->bits & DN_INFINITE)
    {
      if (n == 0)
	set_one (r);
      else if (n == BADINT && xneg)
	status |= STATUS_INVALID_OPERATION;
      else
	{
	  decNumberZero (r);
	  r->bits = sign | (yneg ? 0 : DN_INFINITE);
	}
      decReportStatus (r, status, ctx);
      return r;
    }
  if (dec_is_zero (x))
    {
      if (n == 0)
	status |= STATUS_INVALID_OPERATION;
      else
	{
	  decNumberZero (r);
	  r->bits = sign | (yneg ? DN_INFINITE : 0);
	}
      decReportStatus (r, status, ctx);
      return r;
    }

  if (n != BADINT && n != BIGEVEN && n != BIGODD)
    {
      if (n == 0)
	{
	  set_one (r);
	  decReportStatus (r, status, ctx);
	  return r;
	}
      int64_t wdigits = (int64_t) p0 + y->digits + y->exponent + 2;
      if (wdigits >= 999999999)
	{
	  decReportStatus (r, STATUS_INVALID_OPERATION, ctx);
	  return r;
	}
      decContext work = *ctx;
      work.rounding = ROUND_HALF_EVEN;
      work.digits = (int32_t) wdigits;
      work.status = 0;
      work.traps = 0;
      work.clamp = 0;
      dec_number_scratch<19> acc_scratch, base_scratch;
      decNumber *acc = acc_scratch.get (work.digits + 3);
      decNumber *base = base_scratch.get (work.digits + x->digits + 3);
      if (acc == nullptr || base == nullptr)
	{
	  decReportStatus (r, STATUS_INSUFFICIENT_STORAGE, ctx);
	  return r;
	}
      uint32_t wstatus = 0;
      uint32_t un;
      decNumberCopy (base, x);
      if (n < 0)
	{
	  decNumber one;
	  set_one (&one);
	  decDivideCore (base, &one, x, &work, DIVIDE, &wstatus);
	  un = (uint32_t) -(int64_t) n;
	}
      else
	un = (uint32_t) n;
      set_one (acc);
      bool seen = false, stopped = false;
      if ((wstatus & STATUS_OVERFLOW)
	  || ((wstatus & STATUS_UNDERFLOW) && dec_is_zero (base)))
	{
	  /* The reciprocal is already out of range, and so is every
	     power of it.  */
	  decNumberCopy (acc, base);
	  stopped = true;
	}
      for (int bit = 30; bit >= 0 && !stopped; bit--)
	{
	  if (seen)
	    decMultiplyCore (acc, acc, acc, &work, &wstatus);
	  if (un & (1u << bit))
	    {
	      decMultiplyCore (acc, acc, base, &work, &wstatus);
	      seen = true;
	    }
	  if ((wstatus & STATUS_OVERFLOW)
	      || ((wstatus & STATUS_UNDERFLOW) && dec_is_zero (acc)))
	    {
	      stopped = true;
	      break;
	    }
	}
      status |= wstatus & ~STATUS_NAN_RESULT_SET;
      int32_t residue = 0;
      if (stopped)
	{
	  acc->bits = (acc->bits & ~DN_NEGATIVE) | sign;
	  decNumberCopy (r, acc);
	  decCompleteResult (r, ctx, &residue, &status);
	}
      else
	{
	  r->bits = sign;
	  r->exponent = acc->exponent;
	  decCopyRounded (r, ctx, acc->units, acc->digits, &residue, &status);
	  decCompleteResult (r, ctx, &residue, &status);
	}
      decReportStatus (r, status, ctx);
      return r;
    }

  /* A negative base is fine for an integer exponent too big to count
     by bits: the result's sign follows the exponent's parity.  */
  if (xneg && n == BADINT)
    {
      decReportStatus (r, STATUS_INVALID_OPERATION, ctx);
      return r;
    }

  if (!check_math (x, ctx, &status) || !operand_in_range (y))
    {
      if (status == 0)
	status = STATUS_INVALID_OPERATION;
      decReportStatus (r, status, ctx);
      return r;
    }
  int32_t wp = (x->digits > p0 ? x->digits : p0) + 10;
  decContext work = working_context (wp, DEC_MAX_MATH, -DEC_MAX_MATH);
  dec_number_scratch<19> a_scratch;
  decNumber *a = a_scratch.get (wp + y->digits + 3);
  if (a == nullptr)
    {
      decReportStatus (r, STATUS_INSUFFICIENT_STORAGE, ctx);
      return r;
    }
  uint32_t wstatus = 0;
  {
    dec_number_scratch<14> ax_scratch;
    decNumber *ax = ax_scratch.get (x->digits);
    if (ax == nullptr)
      {
	decReportStatus (r, STATUS_INSUFFICIENT_STORAGE, ctx);
	return r;
      }
    decNumberCopyAbs (ax, x);
    decLnCore (a, ax, &work, &wstatus);
  }
  if (dec_is_zero (a))
    {
      if (n == BADINT)
	set_rounded_one (r, ctx, &status);
      else
	{
	  set_one (r);
	  r->bits = sign;
	}
      decReportStatus (r, status, ctx);
      return r;
    }
  decMultiplyCore (a, a, y, &work, &wstatus);
  decExpCore (a, a, &work, &wstatus);
  a->bits = (a->bits & ~DN_NEGATIVE) | sign;
  finish (r, a, ctx, true, wstatus, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberSquareRoot (decNumber *r, const decNumber *x, decContext *ctx)
{
  uint32_t status = 0;
  if (x->bits & (DN_QNAN | DN_SNAN))
    {
      decPropagateNaN (r, x, nullptr, ctx, &status);
      decReportStatus (r, status, ctx);
      return r;
    }
  if (dec_is_zero (x))
    {
      int32_t residue = 0;
      decNumberCopy (r, x);
      int32_t e = x->exponent;
      r->exponent = e >= 0 ? e / 2 : -((-e + 1) / 2);
      decCompleteResult (r, ctx, &residue, &status);
      decReportStatus (r, status, ctx);
      return r;
    }
  if (x->bits & DN_NEGATIVE)
    {
      decReportStatus (r, STATUS_INVALID_OPERATION, ctx);
      return r;
    }
  if (x->bits & DN_INFINITE)
    {
      decNumberZero (r);
      r->bits = DN_INFINITE;
      return r;
    }

  int32_t p0 = ctx->digits;
  int64_t ideal = x->exponent >= 0 ? x->exponent / 2
				    : -((-(int64_t) x->exponent + 1) / 2);
  int32_t workp = 7;
  if (p0 + 1 > workp)
    workp = p0 + 1;
  if (x->digits > workp)
    workp = x->digits;
  int32_t maxp = workp + 2;

  dec_number_scratch<14> f_scratch, a_scratch, b_scratch, t_scratch;
  decNumber *f = f_scratch.get (x->digits);
  decNumber *a = a_scratch.get (maxp + 4);
  decNumber *b = b_scratch.get (2 * maxp + 8);
  decNumber *t = t_scratch.get (2 * maxp + 8);
  if (!f || !a || !b || !t)
    {
      decReportStatus (r, STATUS_INSUFFICIENT_STORAGE, ctx);
      return r;
    }
  decNumberCopy (f, x);
  f->exponent = -x->digits;
  int64_t e = (int64_t) x->exponent + x->digits;
  bool odd = (e & 1) != 0;
  if (odd)
    {
      f->exponent--;
      e++;
    }
  int32_t half = (int32_t) (e / 2);

  uint32_t wstatus = 0;
  decContext work = working_context (workp, 999999999, -999999999);
  /* Initial approximation.  */
  decNumberFromUInt32 (t, odd ? 259 : 819);
  t->exponent = odd ? -2 : -3;
  decMultiplyCore (a, f, t, &work, &wstatus);
  decNumberFromUInt32 (t, odd ? 819 : 259);
  t->exponent = odd ? -4 : -3;
  decAddCore (a, a, t, &work, 0, &wstatus);

  decNumber point5;
  decNumberZero (&point5);
  point5.units[0] = 5;
  point5.exponent = -1;
  for (int32_t d = 3;;)
    {
      d = 2 * d - 2;
      if (d > maxp)
	d = maxp;
      work.digits = d;
      decDivideCore (b, f, a, &work, DIVIDE, &wstatus);
      decAddCore (t, b, a, &work, 0, &wstatus);
      decMultiplyCore (a, t, &point5, &work, &wstatus);
      if (d == maxp)
	break;
    }

  /* Round to the context, half-even.  */
  decContext rctx = *ctx;
  rctx.rounding = ROUND_HALF_EVEN;
  uint32_t rstatus = 0;
  int32_t residue = 0;
  a->exponent += half;
  r->bits = 0;
  r->exponent = a->exponent;
  decCopyRounded (r, &rctx, a->units, a->digits, &residue, &rstatus);
  decCompleteResult (r, &rctx, &residue, &rstatus);
  if (rstatus & STATUS_OVERFLOW)
    {
      decReportStatus (r, rstatus, ctx);
      return r;
    }

  /* Newton may land on a value with fewer digits than the precision;
     the last place to correct is the precision's (or etiny's).  */
  if (!(r->bits & DN_SPECIAL_MASK) && r->digits < p0)
    {
      int64_t pad = p0 - r->digits;
      int64_t room = (int64_t) r->exponent - ((int64_t) ctx->emin - p0 + 1);
      if (pad > room)
	pad = room < 0 ? 0 : room;
      if (pad > 0)
	{
	  r->digits = decShiftLeftDigits (r->units, r->digits, (int32_t) pad);
	  r->exponent -= (int32_t) pad;
	}
    }

  /* Correct the last place: compare the squares of a -/+ half an ulp
     with f.  */
  if (!(r->bits & DN_SPECIAL_MASK))
    {
      decNumberCopy (a, r);
      a->exponent -= half;
      /* Below a full-precision power of ten the next smaller number is
	 a tenth of an ulp away, and so is the midpoint toward it.  */
      int32_t down = 0;
      if (a->digits == p0)
	{
	  bool power = dec_unit_digit (a->units, a->digits - 1) == 1;
	  for (int32_t i = 0; power && i < a->digits - 1; i++)
	    power = dec_unit_digit (a->units, i) == 0;
	  down = power ? 1 : 0;
	}
      decNumber ulp, tval, tdown, ulpdown;
      decNumberZero (&ulp);
      ulp.units[0] = 1;
      ulp.exponent = a->exponent;
      decNumberZero (&tval);
      tval.units[0] = 5;
      tval.exponent = a->exponent - 1;
      tdown = tval;
      tdown.exponent -= down;
      ulpdown = ulp;
      ulpdown.exponent -= down;
      decContext sq = working_context (workp + 2, 999999999, -999999999);
      sq.rounding = ROUND_UP;
      decAddCore (b, a, &tdown, &sq, DN_NEGATIVE, &wstatus);
      decMultiplyCore (b, b, b, &sq, &wstatus);
      int32_t change = 0;
      if (decCompareValues (b, f, false) > 0)
	change = -1;
      else
	{
	  sq.rounding = ROUND_DOWN;
	  decAddCore (b, a, &tval, &sq, 0, &wstatus);
	  decMultiplyCore (b, b, b, &sq, &wstatus);
	  if (decCompareValues (b, f, false) < 0)
	    change = 1;
	}
      if (change != 0)
	{
	  decContext big = working_context (a->digits + 3, 999999999,
					    -999999999);
	  decAddCore (b, a, change < 0 ? &ulpdown : &ulp, &big,
		      change < 0 ? DN_NEGATIVE : 0, &wstatus);
	  b->exponent += half;
	  rstatus &= ~(STATUS_INEXACT | STATUS_ROUNDED | STATUS_SUBNORMAL
		       | STATUS_UNDERFLOW | STATUS_CLAMPED);
	  residue = 0;
	  r->bits = 0;
	  r->exponent = b->exponent;
	  decCopyRounded (r, &rctx, b->units, b->digits, &residue, &rstatus);
	  decCompleteResult (r, &rctx, &residue, &rstatus);
	}
    }

  /* Exact when the square of the result without its trailing zeros
     gives x back.  */
  bool exact = false;
  if (!(r->bits & DN_SPECIAL_MASK))
    {
      decNumberCopy (b, r);
      int32_t dropped;
      decStripZeros (b, ctx, true, true, &dropped);
      if (2 * (int64_t) b->digits - 1 <= workp)
	{
	  uint32_t s2 = 0;
	  decContext sq = working_context (workp, 999999999, -999999999);
	  decMultiplyCore (t, b, b, &sq, &s2);
	  exact = !(s2 & (STATUS_OVERFLOW | STATUS_INEXACT))
		  && decCompareValues (t, x, false) == 0;
	}
    }
  if (!exact)
    rstatus |= STATUS_INEXACT | STATUS_ROUNDED;
  else
    {
      rstatus &= ~(STATUS_INEXACT | STATUS_ROUNDED | STATUS_OVERFLOW);
      int64_t todrop = ideal - r->exponent;
      if (todrop < 0)
	{
	  rstatus |= STATUS_ROUNDED;
	  todrop = 0;
	}
      if (ctx->clamp)
	{
	  int64_t room = (int64_t) ctx->emax - p0 + 1 - r->exponent;
	  if (room < todrop)
	    {
	      todrop = room < 0 ? 0 : room;
	      rstatus |= STATUS_CLAMPED;
	    }
	}
      int32_t zeros = 0;
      while (zeros < r->digits - 1 && dec_unit_digit (r->units, zeros) == 0)
	zeros++;
      if (zeros < todrop)
	{
	  todrop = zeros;
	  rstatus |= STATUS_CLAMPED;
	}
      if (todrop > 0)
	{
	  decShiftRightDigits (r->units, dec_d2u (r->digits), (int32_t) todrop);
	  r->digits -= (int32_t) todrop;
	  r->exponent += (int32_t) todrop;
	}
    }
  if (rstatus & STATUS_UNDERFLOW)
    {
      if (dec_adjusted (x) >= 2 * (int64_t) ctx->emin)
	rstatus &= ~(STATUS_UNDERFLOW | STATUS_SUBNORMAL);
      else if (exact)
	rstatus &= ~STATUS_UNDERFLOW;
    }
  decReportStatus (r, rstatus | (wstatus & STATUS_INSUFFICIENT_STORAGE),
		   ctx);
  return r;
}
