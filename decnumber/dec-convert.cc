/* Conversions of decimal numbers to and from text, 32-bit integers and
   unpacked BCD; classification; the version text.  */

#include "decnumber/dec-dpd.h"
#include "decnumber/dec-local.h"

#include <cstring>

namespace
{

/* True when S, to its NUL, matches LOWER or UPPER at each position (any
   mix of the two cases).  */
bool
matches_any_case (const char *s, const char *lower, const char *upper)
{
  for (;; s++, lower++, upper++)
    {
      if (*s != *lower && *s != *upper)
	return false;
      if (*lower == '\0')
	return true;
    }
}

/* Stores the N digits ending at LAST (counting backwards, skipping any
   '.') into UNITS.  */
void
store_digits (uint16_t *units, const char *last, int32_t n)
{
  int32_t count = dec_d2u (n);
  memset (units, 0, count * sizeof (uint16_t));
  const char *c = last;
  for (int32_t i = 0; i < n; i++, c--)
    {
      if (*c == '.')
	c--;
      units[i / 3] += (uint16_t) ((*c - '0') * DECPOWERS[i % 3]);
    }
}

/* Parses a special value (infinity or NaN) from S; false when it is not
   one.  */
bool
parse_special (decNumber *dn, const char *s, uint8_t sign,
	       const decContext *ctx)
{
  if (matches_any_case (s, "infinity", "INFINITY")
      || matches_any_case (s, "inf", "INF"))
    {
      dn->digits = 1;
      dn->units[0] = 0;
      dn->exponent = 0;
      dn->bits = sign | DN_INFINITE;
      return true;
    }
  uint8_t kind = DN_QNAN;
  if (*s == 's' || *s == 'S')
    {
      kind = DN_SNAN;
      s++;
    }
  if ((s[0] != 'n' && s[0] != 'N') || (s[1] != 'a' && s[1] != 'A')
      || (s[2] != 'n' && s[2] != 'N'))
    return false;
  s += 3;
  while (*s == '0')
    s++;
  const char *first = s;
  while (*s >= '0' && *s <= '9')
    s++;
  if (*s != '\0')
    return false;
  int64_t n = s - first;
  if (n > 0
      && !(n < ctx->digits || (n == ctx->digits && ctx->clamp == 0)))
    return false;
  dn->exponent = 0;
  dn->bits = sign | kind;
  if (n == 0)
    {
      dn->digits = 1;
      dn->units[0] = 0;
    }
  else
    {
      store_digits (dn->units, s - 1, (int32_t) n);
      dn->digits = (int32_t) n;
    }
  return true;
}

} // namespace

decNumber *
decNumberFromString (decNumber *dn, const char *text, decContext *ctx)
{
  uint32_t status = 0;
  uint8_t sign = 0;
  const char *first = text, *last = nullptr, *dot = nullptr;
  const char *c;
  int64_t d = 0;
  for (c = text;; c++)
    {
      if (*c >= '0' && *c <= '9')
	{
	  last = c;
	  d++;
	  continue;
	}
      if (*c == '.' && dot == nullptr)
	{
	  dot = c;
	  if (c == first)
	    first++;
	  continue;
	}
      if (c == text)
	{
	  if (*c == '-')
	    {
	      first++;
	      sign = DN_NEGATIVE;
	      continue;
	    }
	  if (*c == '+')
	    {
	      first++;
	      continue;
	    }
	}
      break;
    }

  if (last == nullptr)
    {
      if (*c == '\0' || dot != nullptr || !parse_special (dn, c, sign, ctx))
	status |= STATUS_CONVERSION_SYNTAX;
      decReportStatus (dn, status, ctx);
      return dn;
    }

  int64_t exponent = 0;
  if (*c != '\0')
    {
      bool ok = *c == 'e' || *c == 'E';
      bool negexp = false;
      if (ok)
	{
	  c++;
	  if (*c == '-' || *c == '+')
	    {
	      negexp = *c == '-';
	      c++;
	    }
	  ok = *c != '\0';
	}
      if (ok)
	{
	  const char *e = c;
	  while (*e >= '0' && *e <= '9')
	    e++;
	  ok = *e == '\0';
	}
      if (!ok)
	{
	  decReportStatus (dn, STATUS_CONVERSION_SYNTAX, ctx);
	  return dn;
	}
      while (*c == '0' && c[1] != '\0')
	c++;
      size_t n = strlen (c);
      if (n < 10 || (n == 10 && *c <= '1'))
	for (; *c != '\0'; c++)
	  exponent = exponent * 10 + (*c - '0');
      else
	exponent = DEC_BIG_EXPONENT;
      if (negexp)
	exponent = -exponent;
    }

  /* Leading zeros, also behind the point, but never the last digit.  */
  while (d > 1 && (*first == '0' || *first == '.'))
    {
      if (*first == '0')
	d--;
      first++;
    }
  if (dot != nullptr && dot < last)
    exponent -= last - dot;
  int32_t exp32 = exponent > INT32_MAX	 ? DEC_BIG_EXPONENT
		  : exponent < INT32_MIN ? -DEC_BIG_EXPONENT
					 : (int32_t) exponent;

  dn->bits = sign;
  dn->exponent = exp32;
  int32_t residue = 0;
  if (d > ctx->digits)
    {
      dec_unit_scratch<15> buf_scratch;
      uint16_t *buf = buf_scratch.get (dec_d2u (d));
      if (buf == nullptr)
	status |= STATUS_INSUFFICIENT_STORAGE;
      else
	{
	  store_digits (buf, last, (int32_t) d);
	  decCopyRounded (dn, ctx, buf, (int32_t) d, &residue, &status);
	  decCompleteResult (dn, ctx, &residue, &status);
	}
    }
  else
    {
      store_digits (dn->units, last, (int32_t) d);
      dn->digits = (int32_t) d;
      if ((int64_t) exp32 <= (int64_t) ctx->emin - d
	  || (int64_t) exp32 - 1 > (int64_t) ctx->emax - ctx->digits)
	decCompleteResult (dn, ctx, &residue, &status);
    }
  decReportStatus (dn, status, ctx);
  return dn;
}

namespace
{

/* Writes the coefficient's digits at S, three at a time; returns the
   end.  */
char *
put_digits (const decNumber *dn, char *s)
{
  int32_t top = dec_d2u (dn->digits) - 1;
  const uint8_t *c = &BIN2CHAR[4 * dn->units[top]];
  int n = c[0] == 0 ? 1 : c[0];
  memcpy (s, c + 4 - n, n);
  s += n;
  for (int32_t i = top - 1; i >= 0; i--)
    {
      memcpy (s, &BIN2CHAR[4 * dn->units[i] + 1], 3);
      s += 3;
    }
  return s;
}

} // namespace

char *
decLayoutDigits (char *digits, int32_t n, int32_t exponent, bool zero,
		 bool eng)
{
  char *s = digits + n;
  if (exponent == 0)
    return s;
  int64_t pre = (int64_t) exponent + n;
  int64_t e = 0;
  if (exponent > 0 || pre < -5)
    {
      e = (int64_t) exponent + n - 1;
      pre = 1;
      if (eng && e != 0)
	{
	  int64_t r = e >= 0 ? e % 3 : (3 - (-e % 3)) % 3;
	  e -= r;
	  if (!zero)
	    pre = 1 + r;
	  else if (r != 0)
	    {
	      e += 3;
	      pre = r - 2;
	    }
	}
    }
  if (pre <= 0)
    {
      /* "0." and -pre zeros go in front of the digits.  */
      size_t lead = 2 + (size_t) -pre;
      memmove (digits + lead, digits, n);
      digits[0] = '0';
      digits[1] = '.';
      memset (digits + 2, '0', lead - 2);
      s = digits + lead + n;
    }
  else if (pre < n)
    {
      memmove (digits + pre + 1, digits + pre, n - pre);
      digits[pre] = '.';
      s++;
    }
  else
    {
      memset (s, '0', pre - n);
      s += pre - n;
    }
  if (e != 0)
    {
      *s++ = 'E';
      *s++ = e < 0 ? '-' : '+';
      uint64_t u = (uint64_t) (e < 0 ? -e : e);
      char tmp[24];
      int k = 0;
      do
	{
	  tmp[k++] = (char) ('0' + u % 10);
	  u /= 10;
	}
      while (u != 0);
      while (k > 0)
	*s++ = tmp[--k];
    }
  return s;
}

namespace
{

char *
decLayoutString (const decNumber *dn, char *out, bool eng)
{
  char *s = out;
  if (dn->bits & DN_NEGATIVE)
    *s++ = '-';
  if (dn->bits & DN_INFINITE)
    {
      strcpy (s, "Infinity");
      return out;
    }
  if (dn->bits & (DN_QNAN | DN_SNAN))
    {
      if (dn->bits & DN_SNAN)
	*s++ = 's';
      strcpy (s, "NaN");
      s += 3;
      if (!(dn->digits == 1 && dn->units[0] == 0) && dn->exponent == 0)
	s = put_digits (dn, s);
      *s = '\0';
      return out;
    }
  char *digits = s;
  s = put_digits (dn, s);
  s = decLayoutDigits (digits, dn->digits, dn->exponent, dec_is_zero (dn),
		       eng);
  *s = '\0';
  return out;
}

} // namespace

char *
decNumberToString (const decNumber *dn, char *out)
{
  return decLayoutString (dn, out, false);
}

char *
decNumberToEngString (const decNumber *dn, char *out)
{
  return decLayoutString (dn, out, true);
}

decNumber *
decNumberFromUInt32 (decNumber *dn, uint32_t n)
{
  decNumberZero (dn);
  int32_t count = 0;
  do
    {
      dn->units[count++] = (uint16_t) (n % 1000);
      n /= 1000;
    }
  while (n != 0);
  dn->digits = decCountDigits (dn->units, count);
  return dn;
}

decNumber *
decNumberFromInt32 (decNumber *dn, int32_t n)
{
  uint32_t mag = n < 0 ? 0u - (uint32_t) n : (uint32_t) n;
  decNumberFromUInt32 (dn, mag);
  if (n < 0)
    dn->bits = DN_NEGATIVE;
  return dn;
}

namespace
{

/* Splits a valid integer candidate into hi * 10 + lo; false when DN can
   be no 32-bit integer.  */
bool
integer_parts (const decNumber *dn, uint32_t *hi, uint32_t *lo)
{
  if ((dn->bits & DN_SPECIAL_MASK) || dn->digits > 10 || dn->exponent != 0)
    return false;
  uint64_t v = 0;
  for (int32_t i = dn->digits - 1; i >= 0; i--)
    v = v * 10 + dec_unit_digit (dn->units, i);
  *lo = (uint32_t) (v % 10);
  *hi = (uint32_t) (v / 10);
  return true;
}

} // namespace

int32_t
decNumberToInt32 (const decNumber *dn, decContext *ctx)
{
  uint32_t hi, lo;
  if (integer_parts (dn, &hi, &lo))
    {
      bool neg = (dn->bits & DN_NEGATIVE) != 0;
      if (hi < 214748364 || (hi == 214748364 && lo <= 7))
	{
	  int32_t v = (int32_t) (hi * 10 + lo);
	  return neg ? -v : v;
	}
      if (neg && hi == 214748364 && lo == 8)
	return INT32_MIN;
    }
  decContextSetStatus (ctx, STATUS_INVALID_OPERATION);
  return 0;
}

uint32_t
decNumberToUInt32 (const decNumber *dn, decContext *ctx)
{
  uint32_t hi, lo;
  if (integer_parts (dn, &hi, &lo))
    {
      bool neg = (dn->bits & DN_NEGATIVE) != 0;
      if (neg && hi == 0 && lo == 0)
	return 0;
      if (!neg && (hi < 429496729 || (hi == 429496729 && lo <= 5)))
	return hi * 10 + lo;
    }
  decContextSetStatus (ctx, STATUS_INVALID_OPERATION);
  return 0;
}

uint8_t *
decNumberGetBCD (const decNumber *dn, uint8_t *bcd)
{
  for (int32_t i = 0; i < dn->digits; i++)
    bcd[i] = (uint8_t) dec_unit_digit (dn->units, dn->digits - 1 - i);
  return bcd;
}

decNumber *
decNumberSetBCD (decNumber *dn, const uint8_t *bcd, uint32_t n)
{
  int32_t count = dec_d2u (n);
  memset (dn->units, 0, count * sizeof (uint16_t));
  for (uint32_t i = 0; i < n; i++)
    {
      uint32_t pos = n - 1 - i;
      dn->units[pos / 3] += (uint16_t) (bcd[i] * DECPOWERS[pos % 3]);
    }
  dn->digits = (int32_t) n;
  return dn;
}

decNumber *
decNumberZero (decNumber *dn)
{
  dn->digits = 1;
  dn->exponent = 0;
  dn->bits = 0;
  dn->units[0] = 0;
  return dn;
}

const char *
decNumberVersion ()
{
  return "decNumber 3.61";
}

enum decClass
decNumberClass (const decNumber *dn, decContext *ctx)
{
  bool neg = (dn->bits & DN_NEGATIVE) != 0;
  if (dn->bits & DN_SNAN)
    return CLASS_SNAN;
  if (dn->bits & DN_QNAN)
    return CLASS_QNAN;
  if (dn->bits & DN_INFINITE)
    return neg ? CLASS_NEG_INFINITY : CLASS_POS_INFINITY;
  if (dec_is_zero (dn))
    return neg ? CLASS_NEG_ZERO : CLASS_POS_ZERO;
  if (dec_adjusted (dn) >= ctx->emin)
    return neg ? CLASS_NEG_NORMAL : CLASS_POS_NORMAL;
  return neg ? CLASS_NEG_SUBNORMAL : CLASS_POS_SUBNORMAL;
}

const char *
decNumberClassToString (enum decClass cls)
{
  static const char *const texts[]
    = { "sNaN",	   "NaN",   "-Infinity",  "-Normal",	"-Subnormal",
	"-Zero",   "+Zero", "+Subnormal", "+Normal", "+Infinity" };
  if ((int) cls < 0 || (int) cls > 9)
    return "Invalid";
  return texts[cls];
}

int
decNumberIsNormal (const decNumber *dn, decContext *ctx)
{
  if ((dn->bits & DN_SPECIAL_MASK) || dec_is_zero (dn))
    return 0;
  return dec_adjusted (dn) >= ctx->emin;
}

int
decNumberIsSubnormal (const decNumber *dn, decContext *ctx)
{
  if ((dn->bits & DN_SPECIAL_MASK) || dec_is_zero (dn))
    return 0;
  return dec_adjusted (dn) < ctx->emin;
}
