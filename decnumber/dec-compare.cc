/* Comparison, choice, quantization, trailing zeros, digit shifts, logical
   operations, neighbouring values and copies of decimal numbers.  */

#include "decnumber/dec-local.h"

#include <cstring>

namespace
{

enum compare_op
{
  COMPARE = 1,
  COMPMAX = 2,
  COMPMIN = 3,
  COMPTOTAL = 4,
  COMPSIG = 6,
  COMPMAXMAG = 7,
  COMPMINMAG = 8
};

void
set_small_integer (decNumber *r, int32_t v)
{
  r->digits = 1;
  r->exponent = 0;
  r->units[0] = (uint16_t) (v < 0 ? -v : v);
  r->bits = v < 0 ? DN_NEGATIVE : 0;
}

void
copy_complete (decNumber *r, const decNumber *n, const decContext *ctx,
	       uint32_t *status)
{
  int32_t residue = 0;
  r->exponent = n->exponent;
  r->bits = n->bits;
  decCopyRounded (r, ctx, n->units, n->digits, &residue, status);
  decCompleteResult (r, ctx, &residue, status);
}

/* Order of A and B in the total order; with MAG the signs are ignored.  */
int32_t
compare_total (const decNumber *a, const decNumber *b, bool mag)
{
  bool nega = !mag && (a->bits & DN_NEGATIVE);
  bool negb = !mag && (b->bits & DN_NEGATIVE);
  if (nega != negb)
    return nega ? -1 : 1;
  bool nana = (a->bits & (DN_QNAN | DN_SNAN)) != 0;
  bool nanb = (b->bits & (DN_QNAN | DN_SNAN)) != 0;
  int32_t c;
  if (nana || nanb)
    {
      if (!nana)
	c = -1;
      else if (!nanb)
	c = 1;
      else if ((a->bits & DN_SNAN) && (b->bits & DN_QNAN))
	c = -1;
      else if ((a->bits & DN_QNAN) && (b->bits & DN_SNAN))
	c = 1;
      else
	c = decUnitsCompare (a->units, dec_d2u (a->digits), b->units,
			     dec_d2u (b->digits));
    }
  else
    c = decCompareValues (a, b, true);
  if (nega)
    c = -c;
  if (c == 0 && !nana && !nanb && a->exponent != b->exponent)
    {
      c = a->exponent < b->exponent ? -1 : 1;
      if (nega)
	c = -c;
    }
  return c;
}

void
decCompareCore (decNumber *r, const decNumber *a, const decNumber *b,
		const decContext *ctx, compare_op op, uint32_t *status)
{
  bool nana = (a->bits & (DN_QNAN | DN_SNAN)) != 0;
  bool nanb = (b->bits & (DN_QNAN | DN_SNAN)) != 0;
  if (op == COMPTOTAL)
    {
      set_small_integer (r, compare_total (a, b, false));
      return;
    }
  if (op == COMPARE || op == COMPSIG)
    {
      if (nana || nanb)
	{
	  decPropagateNaN (r, a, b, ctx, status);
	  if (op == COMPSIG)
	    *status |= STATUS_INVALID_OPERATION | STATUS_NAN_RESULT_SET;
	  return;
	}
      int32_t c = decCompareValues (a, b, false);
      if (c == DEC_COMPARE_FAILED)
	*status |= STATUS_INSUFFICIENT_STORAGE;
      else
	set_small_integer (r, c);
      return;
    }
  /* Max, min and their magnitude forms.  */
  if (nana || nanb)
    {
      if ((a->bits & DN_SNAN) || (b->bits & DN_SNAN) || (nana && nanb))
	decPropagateNaN (r, a, b, ctx, status);
      else
	copy_complete (r, nana ? b : a, ctx, status);
      return;
    }
  bool mag = op == COMPMAXMAG || op == COMPMINMAG;
  int32_t c = decCompareValues (a, b, mag);
  if (c == DEC_COMPARE_FAILED)
    {
      *status |= STATUS_INSUFFICIENT_STORAGE;
      return;
    }
  if (c == 0)
    {
      bool nega = (a->bits & DN_NEGATIVE) != 0;
      bool negb = (b->bits & DN_NEGATIVE) != 0;
      if (nega != negb)
	c = nega ? -1 : 1;
      else if (a->exponent != b->exponent)
	{
	  c = a->exponent > b->exponent ? 1 : -1;
	  if (nega)
	    c = -c;
	}
    }
  bool want_max = op == COMPMAX || op == COMPMAXMAG;
  const decNumber *chosen = want_max ? (c >= 0 ? a : b) : (c <= 0 ? a : b);
  copy_complete (r, chosen, ctx, status);
}

decNumber *
compare_op_report (decNumber *r, const decNumber *a, const decNumber *b,
		   decContext *ctx, compare_op op)
{
  uint32_t status = 0;
  decCompareCore (r, a, b, ctx, op, &status);
  decReportStatus (r, status, ctx);
  return r;
}

/* True when N is finite with exponent 0 and its integer value is a
   usable integer; the value goes to *V.  */
bool
small_integer_operand (const decNumber *n, int32_t *v)
{
  if ((n->bits & DN_SPECIAL_MASK) || n->exponent != 0)
    return false;
  int32_t i = decIntegerValue (n);
  if (i == BADINT || i == BIGEVEN || i == BIGODD)
    return false;
  *v = i;
  return true;
}

void
set_qnan (decNumber *r)
{
  r->digits = 1;
  r->exponent = 0;
  r->units[0] = 0;
  r->bits = DN_QNAN;
}

/* A tiny value below every exponent a result can have in CTX.  */
decNumber
tiny_value (const decContext *ctx)
{
  decNumber t;
  t.digits = 1;
  t.units[0] = 1;
  t.bits = 0;
  int64_t e = (int64_t) ctx->emin - ctx->digits - 1;
  t.exponent = e < -1000000000 ? (int32_t) (e < -DEC_BIG_EXPONENT
					      ? -DEC_BIG_EXPONENT
					      : e)
			       : -1000000000;
  return t;
}

/* One step of next-plus (UP) or next-minus; the conditions go to
   *STATUS unfiltered.  */
void
next_step (decNumber *r, const decNumber *a, const decContext *ctx, bool up,
	   uint32_t *status)
{
  if ((a->bits & DN_INFINITE) && ((a->bits & DN_NEGATIVE) != 0) == up)
    {
      decSetLargest (r, ctx);
      r->bits = up ? DN_NEGATIVE : 0;
      return;
    }
  decContext work = *ctx;
  work.rounding = up ? ROUND_CEILING : ROUND_FLOOR;
  decNumber tiny = tiny_value (ctx);
  decAddCore (r, a, &tiny, &work, up ? 0 : DN_NEGATIVE, status);
}

} // namespace

decNumber *
decNumberCompare (decNumber *r, const decNumber *a, const decNumber *b,
		  decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPARE);
}

decNumber *
decNumberCompareSignal (decNumber *r, const decNumber *a, const decNumber *b,
			decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPSIG);
}

decNumber *
decNumberCompareTotal (decNumber *r, const decNumber *a, const decNumber *b,
		       decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPTOTAL);
}

decNumber *
decNumberCompareTotalMag (decNumber *r, const decNumber *a,
			  const decNumber *b, decContext *)
{
  set_small_integer (r, compare_total (a, b, true));
  return r;
}

decNumber *
decNumberMax (decNumber *r, const decNumber *a, const decNumber *b,
	      decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPMAX);
}

decNumber *
decNumberMin (decNumber *r, const decNumber *a, const decNumber *b,
	      decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPMIN);
}

decNumber *
decNumberMaxMag (decNumber *r, const decNumber *a, const decNumber *b,
		 decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPMAXMAG);
}

decNumber *
decNumberMinMag (decNumber *r, const decNumber *a, const decNumber *b,
		 decContext *ctx)
{
  return compare_op_report (r, a, b, ctx, COMPMINMAG);
}

int32_t
decIntegerValue (const decNumber *dn)
{
  if (dec_is_zero (dn))
    return 0;
  int32_t low = 0;
  if (dn->exponent < 0)
    {
      int64_t drop = -(int64_t) dn->exponent;
      if (drop >= dn->digits)
	return BADINT;
      for (int32_t i = 0; i < drop; i++)
	if (dec_unit_digit (dn->units, i) != 0)
	  return BADINT;
      low = (int32_t) drop;
    }
  int64_t ndigits = (int64_t) dn->digits - low;
  if (dn->exponent > 0)
    ndigits += dn->exponent;
  int last = dn->exponent > 0 ? 0 : dec_unit_digit (dn->units, low);
  if (ndigits > 10)
    return last & 1 ? BIGODD : BIGEVEN;
  int64_t v = 0;
  for (int32_t i = dn->digits - 1; i >= low; i--)
    v = v * 10 + dec_unit_digit (dn->units, i);
  for (int32_t i = 0; i < dn->exponent; i++)
    v *= 10;
  bool neg = (dn->bits & DN_NEGATIVE) != 0;
  if ((!neg && v > 999999999) || (neg && v > 1999999997))
    return last & 1 ? BIGODD : BIGEVEN;
  return (int32_t) (neg ? -v : v);
}

void
decStripZeros (decNumber *dn, const decContext *ctx, bool all_zeros,
	       bool ignore_clamp, int32_t *dropped)
{
  *dropped = 0;
  if ((dn->bits & DN_SPECIAL_MASK) || (dn->units[0] & 1))
    return;
  if (dec_is_zero (dn))
    {
      dn->exponent = 0;
      return;
    }
  int64_t d = 0;
  int64_t exponent = dn->exponent;
  while (d < dn->digits - 1 && dec_unit_digit (dn->units, (int32_t) d) == 0)
    {
      /* Without ALL_ZEROS only zeros right of the point go; a positive
	 exponent does not stop the count.  */
      if (!all_zeros && exponent + d == 0)
	break;
      d++;
    }
  if (ctx->clamp && !ignore_clamp)
    {
      int64_t room = (int64_t) ctx->emax - ctx->digits + 1 - exponent;
      if (room < 0)
	room = 0;
      if (d > room)
	d = room;
    }
  if (d == 0)
    return;
  decShiftRightDigits (dn->units, dec_d2u (dn->digits), (int32_t) d);
  dn->digits -= (int32_t) d;
  dn->exponent += (int32_t) d;
  *dropped = (int32_t) d;
}

void
decQuantizeCore (decNumber *r, const decNumber *a, const decNumber *b,
		 const decContext *ctx, bool quantize, uint32_t *status)
{
  if ((a->bits | b->bits) & DN_SPECIAL_MASK)
    {
      if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
	decPropagateNaN (r, a, b, ctx, status);
      else if ((a->bits & DN_INFINITE) && (b->bits & DN_INFINITE))
	decNumberCopy (r, a);
      else
	*status |= STATUS_INVALID_OPERATION;
      return;
    }
  int64_t wanted;
  if (quantize)
    wanted = b->exponent;
  else
    {
      int32_t v = decIntegerValue (b);
      if (v == BADINT || v == BIGEVEN || v == BIGODD)
	{
	  *status |= STATUS_INVALID_OPERATION;
	  return;
	}
      wanted = v;
    }
  int32_t p = ctx->digits;
  int64_t etiny = (int64_t) ctx->emin - p + 1;
  if (wanted < etiny || wanted > ctx->emax)
    {
      *status |= STATUS_INVALID_OPERATION;
      return;
    }
  int32_t residue = 0;
  if (dec_is_zero (a))
    {
      r->digits = 1;
      r->units[0] = 0;
      r->bits = a->bits;
      r->exponent = (int32_t) wanted;
    }
  else
    {
      int64_t diff = wanted - a->exponent;
      if ((int64_t) a->digits - diff > p)
	{
	  *status |= STATUS_INVALID_OPERATION;
	  return;
	}
      if (diff <= 0)
	{
	  if (r != a)
	    decNumberCopy (r, a);
	  r->digits = decShiftLeftDigits (r->units, r->digits,
					  (int32_t) -diff);
	  r->exponent = (int32_t) wanted;
	}
      else
	{
	  decContext work = *ctx;
	  int64_t keep = (int64_t) a->digits - diff;
	  work.digits = keep < -1 ? -1 : (int32_t) keep;
	  /* A carry out of the top digit is dealt with below.  */
	  work.emax = 999999999;
	  uint32_t rstatus = 0;
	  r->bits = a->bits;
	  r->exponent = a->exponent;
	  decCopyRounded (r, &work, a->units, a->digits, &residue, &rstatus);
	  r->exponent = (int32_t) wanted;
	  decRoundByResidue (r, &work, residue, &rstatus);
	  residue = 0;
	  if (r->exponent > wanted)
	    {
	      if (r->digits >= p)
		{
		  rstatus &= ~(STATUS_INEXACT | STATUS_ROUNDED);
		  *status |= rstatus | STATUS_INVALID_OPERATION;
		  return;
		}
	      r->digits = decShiftLeftDigits (r->units, r->digits, 1);
	      r->exponent--;
	    }
	  *status |= rstatus;
	}
    }
  if ((int64_t) r->exponent > (int64_t) ctx->emax - r->digits + 1)
    {
      /* The result is a NaN, so the rounding above is not reported.  */
      *status &= ~(STATUS_INEXACT | STATUS_ROUNDED);
      *status |= STATUS_INVALID_OPERATION;
      return;
    }
  uint32_t cstatus = 0;
  decCompleteResult (r, ctx, &residue, &cstatus);
  *status |= cstatus & ~STATUS_UNDERFLOW;
}

decNumber *
decNumberQuantize (decNumber *r, const decNumber *a, const decNumber *b,
		   decContext *ctx)
{
  uint32_t status = 0;
  decQuantizeCore (r, a, b, ctx, true, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberRescale (decNumber *r, const decNumber *a, const decNumber *b,
		  decContext *ctx)
{
  uint32_t status = 0;
  decQuantizeCore (r, a, b, ctx, false, &status);
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberSameQuantum (decNumber *r, const decNumber *a, const decNumber *b)
{
  bool same;
  bool nana = (a->bits & (DN_QNAN | DN_SNAN)) != 0;
  bool nanb = (b->bits & (DN_QNAN | DN_SNAN)) != 0;
  bool infa = (a->bits & DN_INFINITE) != 0, infb = (b->bits & DN_INFINITE) != 0;
  if (nana || nanb)
    same = nana && nanb;
  else if (infa || infb)
    same = infa && infb;
  else
    same = a->exponent == b->exponent;
  set_small_integer (r, same ? 1 : 0);
  return r;
}

decNumber *
decNumberReduce (decNumber *r, const decNumber *a, decContext *ctx)
{
  uint32_t status = 0;
  if (a->bits & (DN_QNAN | DN_SNAN))
    decPropagateNaN (r, a, nullptr, ctx, &status);
  else
    {
      copy_complete (r, a, ctx, &status);
      int32_t dropped;
      decStripZeros (r, ctx, true, false, &dropped);
    }
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberNormalize (decNumber *r, const decNumber *a, decContext *ctx)
{
  return decNumberReduce (r, a, ctx);
}

decNumber *
decNumberTrim (decNumber *dn)
{
  decContext base;
  decContextDefault (&base, DEC_KIND_BASE);
  int32_t dropped;
  decStripZeros (dn, &base, false, true, &dropped);
  return dn;
}

decNumber *
decNumberToIntegralExact (decNumber *r, const decNumber *a, decContext *ctx)
{
  uint32_t status = 0;
  if (a->bits & DN_INFINITE)
    decNumberCopy (r, a);
  else if (a->bits & (DN_QNAN | DN_SNAN))
    decPropagateNaN (r, a, nullptr, ctx, &status);
  else if (a->exponent >= 0)
    decNumberCopy (r, a);
  else
    {
      decContext work = *ctx;
      work.digits = a->digits;
      work.traps = 0;
      decNumber zero;
      zero.digits = 1;
      zero.units[0] = 0;
      zero.exponent = 0;
      zero.bits = 0;
      decQuantizeCore (r, a, &zero, &work, true, &status);
    }
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberToIntegralValue (decNumber *r, const decNumber *a, decContext *ctx)
{
  decContext work = *ctx;
  work.status = 0;
  work.traps = 0;
  decNumberToIntegralExact (r, a, &work);
  ctx->status |= work.status & STATUS_INVALID_OPERATION;
  return r;
}

decNumber *
decNumberScaleB (decNumber *r, const decNumber *a, const decNumber *b,
		 decContext *ctx)
{
  uint32_t status = 0;
  int32_t n;
  if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
    decPropagateNaN (r, a, b, ctx, &status);
  else if (!small_integer_operand (b, &n)
	   || (n < 0 ? -(int64_t) n : n)
		> 2 * ((int64_t) ctx->emax + ctx->digits))
    status |= STATUS_INVALID_OPERATION;
  else if (a->bits & DN_INFINITE)
    decNumberCopy (r, a);
  else
    {
      int32_t residue = 0;
      r->bits = a->bits;
      r->exponent = dec_clamp_exponent ((int64_t) a->exponent + n);
      decCopyRounded (r, ctx, a->units, a->digits, &residue, &status);
      decCompleteResult (r, ctx, &residue, &status);
    }
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberLogB (decNumber *r, const decNumber *a, decContext *ctx)
{
  uint32_t status = 0;
  if (a->bits & (DN_QNAN | DN_SNAN))
    decPropagateNaN (r, a, nullptr, ctx, &status);
  else if (a->bits & DN_INFINITE)
    {
      decNumberZero (r);
      r->bits = DN_INFINITE;
    }
  else if (dec_is_zero (a))
    {
      decNumberZero (r);
      r->bits = DN_INFINITE | DN_NEGATIVE;
      status |= STATUS_DIVISION_BY_ZERO;
    }
  else
    decNumberFromInt32 (r, (int32_t) dec_adjusted (a));
  decReportStatus (r, status, ctx);
  return r;
}

namespace
{

/* Digits of N's coefficient, least significant first, into DIGITS (room
   for WIDTH); missing digits are 0 and digits above WIDTH are dropped.  */
void
unpack_digits (const decNumber *n, uint8_t *digits, int32_t width)
{
  for (int32_t i = 0; i < width; i++)
    digits[i] = i < n->digits ? (uint8_t) dec_unit_digit (n->units, i) : 0;
}

void
pack_digits (decNumber *r, const uint8_t *digits, int32_t width)
{
  int32_t n = width;
  while (n > 1 && digits[n - 1] == 0)
    n--;
  if (n < 1)
    n = 1;
  int32_t count = dec_d2u (n);
  memset (r->units, 0, count * sizeof (uint16_t));
  for (int32_t i = 0; i < n && i < width; i++)
    r->units[i / 3] += (uint16_t) (digits[i] * DECPOWERS[i % 3]);
  r->digits = n;
}

enum digit_op
{
  OP_SHIFT,
  OP_ROTATE
};

decNumber *
shift_or_rotate (decNumber *r, const decNumber *a, const decNumber *b,
		 decContext *ctx, digit_op op)
{
  uint32_t status = 0;
  int32_t n;
  int32_t p = ctx->digits;
  if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
    decPropagateNaN (r, a, b, ctx, &status);
  else if (!small_integer_operand (b, &n) || n > p || n < -p)
    status |= STATUS_INVALID_OPERATION;
  else if (a->bits & DN_INFINITE)
    decNumberCopy (r, a);
  else
    {
      if (op == OP_ROTATE && n < 0)
	n += p;
      int32_t width = p > a->digits ? p : a->digits;
      dec_scratch<128> src_scratch, dst_scratch;
      uint8_t *src = static_cast<uint8_t *> (src_scratch.get (width + 1));
      uint8_t *dst = static_cast<uint8_t *> (dst_scratch.get (width + 1));
      if (src == nullptr || dst == nullptr)
	status |= STATUS_INSUFFICIENT_STORAGE;
      else
	{
	  /* Only the lowest P digits take part, also when a rotation by 0
	     or P leaves them where they are.  */
	  unpack_digits (a, src, p);
	  memset (dst, 0, (size_t) (p > 0 ? p : 0));
	  for (int32_t i = 0; i < p; i++)
	    {
	      int64_t from;
	      if (op == OP_SHIFT)
		from = (int64_t) i - n;
	      else
		from = ((int64_t) i - n + p) % p;
	      if (from >= 0 && from < p)
		dst[i] = src[from];
	    }
	  r->bits = a->bits;
	  r->exponent = a->exponent;
	  pack_digits (r, dst, p);
	}
    }
  decReportStatus (r, status, ctx);
  return r;
}

enum logic_op
{
  LOGIC_AND,
  LOGIC_OR,
  LOGIC_XOR,
  LOGIC_INVERT
};

/* True when N is a logical operand within its lowest P digits.  */
bool
logical_operand (const decNumber *n, int32_t p)
{
  if ((n->bits & (DN_SPECIAL_MASK | DN_NEGATIVE)) || n->exponent != 0)
    return false;
  for (int32_t i = 0; i < n->digits && i < p; i++)
    if (dec_unit_digit (n->units, i) > 1)
      return false;
  return true;
}

decNumber *
logical (decNumber *r, const decNumber *a, const decNumber *b,
	 decContext *ctx, logic_op op)
{
  int32_t p = ctx->digits;
  if (!logical_operand (a, p) || (b != nullptr && !logical_operand (b, p)))
    {
      set_qnan (r);
      decContextSetStatus (ctx, STATUS_INVALID_OPERATION);
      return r;
    }
  dec_scratch<128> sa, sb;
  uint8_t *da = static_cast<uint8_t *> (sa.get (p + 1));
  uint8_t *db = static_cast<uint8_t *> (sb.get (p + 1));
  if (da == nullptr || db == nullptr)
    {
      set_qnan (r);
      decContextSetStatus (ctx, STATUS_INSUFFICIENT_STORAGE);
      return r;
    }
  unpack_digits (a, da, p);
  if (b != nullptr)
    unpack_digits (b, db, p);
  for (int32_t i = 0; i < p; i++)
    switch (op)
      {
      case LOGIC_AND:
	da[i] = da[i] & db[i];
	break;
      case LOGIC_OR:
	da[i] = da[i] | db[i];
	break;
      case LOGIC_XOR:
	da[i] = da[i] ^ db[i];
	break;
      case LOGIC_INVERT:
	da[i] = da[i] ^ 1;
	break;
      }
  r->bits = 0;
  r->exponent = 0;
  pack_digits (r, da, p);
  return r;
}

} // namespace

decNumber *
decNumberShift (decNumber *r, const decNumber *a, const decNumber *b,
		decContext *ctx)
{
  return shift_or_rotate (r, a, b, ctx, OP_SHIFT);
}

decNumber *
decNumberRotate (decNumber *r, const decNumber *a, const decNumber *b,
		 decContext *ctx)
{
  return shift_or_rotate (r, a, b, ctx, OP_ROTATE);
}

decNumber *
decNumberAnd (decNumber *r, const decNumber *a, const decNumber *b,
	      decContext *ctx)
{
  return logical (r, a, b, ctx, LOGIC_AND);
}

decNumber *
decNumberOr (decNumber *r, const decNumber *a, const decNumber *b,
	     decContext *ctx)
{
  return logical (r, a, b, ctx, LOGIC_OR);
}

decNumber *
decNumberXor (decNumber *r, const decNumber *a, const decNumber *b,
	      decContext *ctx)
{
  return logical (r, a, b, ctx, LOGIC_XOR);
}

decNumber *
decNumberInvert (decNumber *r, const decNumber *a, decContext *ctx)
{
  return logical (r, a, nullptr, ctx, LOGIC_INVERT);
}

decNumber *
decNumberNextMinus (decNumber *r, const decNumber *a, decContext *ctx)
{
  uint32_t status = 0;
  next_step (r, a, ctx, false, &status);
  decReportStatus (r, status & (STATUS_INVALID_OPERATION
				| STATUS_NAN_RESULT_SET), ctx);
  return r;
}

decNumber *
decNumberNextPlus (decNumber *r, const decNumber *a, decContext *ctx)
{
  uint32_t status = 0;
  next_step (r, a, ctx, true, &status);
  decReportStatus (r, status & (STATUS_INVALID_OPERATION
				| STATUS_NAN_RESULT_SET), ctx);
  return r;
}

decNumber *
decNumberNextToward (decNumber *r, const decNumber *a, const decNumber *b,
		     decContext *ctx)
{
  uint32_t status = 0;
  if ((a->bits | b->bits) & (DN_QNAN | DN_SNAN))
    decPropagateNaN (r, a, b, ctx, &status);
  else
    {
      int32_t c = decCompareValues (a, b, false);
      if (c == DEC_COMPARE_FAILED)
	status |= STATUS_INSUFFICIENT_STORAGE;
      else if (c == 0)
	decNumberCopySign (r, a, b);
      else
	{
	  next_step (r, a, ctx, c < 0, &status);
	  if (decNumberIsNormal (r, ctx))
	    status = 0;
	}
    }
  decReportStatus (r, status, ctx);
  return r;
}

decNumber *
decNumberCopy (decNumber *dst, const decNumber *src)
{
  if (dst != src)
    {
      dst->digits = src->digits;
      dst->exponent = src->exponent;
      dst->bits = src->bits;
      memmove (dst->units, src->units,
	       dec_d2u (src->digits) * sizeof (uint16_t));
    }
  return dst;
}

decNumber *
decNumberCopyAbs (decNumber *dst, const decNumber *src)
{
  decNumberCopy (dst, src);
  dst->bits &= ~DN_NEGATIVE;
  return dst;
}

decNumber *
decNumberCopyNegate (decNumber *dst, const decNumber *src)
{
  decNumberCopy (dst, src);
  dst->bits ^= DN_NEGATIVE;
  return dst;
}

decNumber *
decNumberCopySign (decNumber *dst, const decNumber *src,
		   const decNumber *signsrc)
{
  uint8_t sign = signsrc->bits & DN_NEGATIVE;
  decNumberCopy (dst, src);
  dst->bits = (dst->bits & ~DN_NEGATIVE) | sign;
  return dst;
}
