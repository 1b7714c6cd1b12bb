/* Operations on coefficients held as arrays of base-1000 units, least
   significant unit first.  */

#include "decnumber/dec-local.h"

#include <cstring>

const uint8_t d2utable[50]
  = { 0,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  5,  6,
      6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9,  10, 10, 10, 11, 11, 11,
      12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16, 17 };

const uint32_t DECPOWERS[10] = { 1,	 10,	  100,	    1000,      10000,
				 100000, 1000000, 10000000, 100000000,
				 1000000000 };

const int8_t resmap[10] = { 0, 3, 3, 3, 3, 5, 7, 7, 7, 7 };

int
dec_unit_digit (const uint16_t *units, int32_t i)
{
  return (units[i / 3] / DECPOWERS[i % 3]) % 10;
}

int32_t
decCountDigits (const uint16_t *units, int32_t count)
{
  int32_t top = count - 1;
  while (top > 0 && units[top] == 0)
    top--;
  uint32_t u = units[top];
  int32_t digits = 3 * top + (u >= 100 ? 3 : u >= 10 ? 2 : 1);
  return digits;
}

int32_t
decShiftLeftDigits (uint16_t *units, int32_t digits, int32_t n)
{
  int32_t count = dec_d2u (digits);
  if (n <= 0 || (digits == 1 && units[0] == 0))
    return digits;
  int32_t whole = n / 3, part = n % 3;
  if (part != 0)
    {
      uint32_t carry = 0;
      for (int32_t i = 0; i < count; i++)
	{
	  uint32_t v = units[i] * DECPOWERS[part] + carry;
	  units[i] = (uint16_t) (v % 1000);
	  carry = v / 1000;
	}
      if (carry != 0)
	units[count++] = (uint16_t) carry;
    }
  if (whole != 0)
    {
      memmove (units + whole, units, count * sizeof (uint16_t));
      memset (units, 0, whole * sizeof (uint16_t));
    }
  return digits + n;
}

int32_t
decShiftRightDigits (uint16_t *units, int32_t count, int32_t n)
{
  if (n <= 0)
    return count;
  int32_t whole = n / 3, part = n % 3;
  if (whole >= count)
    {
      units[0] = 0;
      return 1;
    }
  if (whole != 0)
    {
      for (int32_t i = 0; i + whole < count; i++)
	units[i] = units[i + whole];
      count -= whole;
    }
  if (part != 0)
    {
      for (int32_t i = 0; i < count; i++)
	{
	  uint32_t v = units[i] / DECPOWERS[part];
	  if (i + 1 < count)
	    v += (units[i + 1] % DECPOWERS[part]) * DECPOWERS[3 - part];
	  units[i] = (uint16_t) v;
	}
    }
  while (count > 1 && units[count - 1] == 0)
    count--;
  return count;
}

int32_t
decUnitsAddScaled (const uint16_t *a, int32_t alen, const uint16_t *b,
		   int32_t blen, int32_t shift, uint16_t *out, int32_t m)
{
  int32_t len = alen > blen + shift ? alen : blen + shift;
  int64_t carry = 0;
  for (int32_t i = 0; i < len; i++)
    {
      int64_t v = carry;
      if (i < alen)
	v += a[i];
      if (i >= shift && i - shift < blen)
	v += (int64_t) m * b[i - shift];
      int64_t q = v >= 0 ? v / 1000 : -((-v + 999) / 1000);
      out[i] = (uint16_t) (v - q * 1000);
      carry = q;
    }
  while (carry > 0)
    {
      out[len++] = (uint16_t) (carry % 1000);
      carry /= 1000;
    }
  if (carry < 0)
    {
      /* The value is carry * 1000^len + S with 0 <= S < 1000^len; its
	 magnitude is (-carry) * 1000^len - S.  */
      int32_t borrow = 0;
      for (int32_t i = 0; i < len; i++)
	{
	  int32_t v = -(int32_t) out[i] - borrow;
	  borrow = 0;
	  if (v < 0)
	    {
	      v += 1000;
	      borrow = 1;
	    }
	  out[i] = (uint16_t) v;
	}
      int64_t top = -carry - borrow;
      while (top > 0)
	{
	  out[len++] = (uint16_t) (top % 1000);
	  top /= 1000;
	}
      while (len > 1 && out[len - 1] == 0)
	len--;
      return -len;
    }
  while (len > 1 && out[len - 1] == 0)
    len--;
  if (len == 0)
    {
      out[0] = 0;
      len = 1;
    }
  return len;
}

int32_t
decUnitsCompare (const uint16_t *a, int32_t alen, const uint16_t *b,
		 int32_t blen)
{
  while (alen > 1 && a[alen - 1] == 0)
    alen--;
  while (blen > 1 && b[blen - 1] == 0)
    blen--;
  if (alen != blen)
    return alen > blen ? 1 : -1;
  for (int32_t i = alen - 1; i >= 0; i--)
    if (a[i] != b[i])
      return a[i] > b[i] ? 1 : -1;
  return 0;
}
