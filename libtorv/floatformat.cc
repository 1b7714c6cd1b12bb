/* Floating-point format records and their conversions to and from the
   host's double.  */

#include "libtorv/floatformat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{

/* The byte and bit holding bit P of a field, P counted from the most
   significant bit of the whole value.  The littlebyte-bigword and VAX
   orders are read as big-endian here.  */
void
locate_bit (const floatformat *fmt, unsigned int p, unsigned int *byte,
	    unsigned int *bit)
{
  unsigned int from_lsb = fmt->totalsize - 1 - p;
  *bit = from_lsb % 8;
  if (fmt->byteorder == floatformat_little)
    *byte = from_lsb / 8;
  else
    *byte = p / 8;
}

/* LEN (at most 64) bits starting at START.  */
uint64_t
get_field (const floatformat *fmt, const unsigned char *data,
	   unsigned int start, unsigned int len)
{
  uint64_t value = 0;
  for (unsigned int p = start; p < start + len; p++)
    {
      unsigned int byte, bit;
      locate_bit (fmt, p, &byte, &bit);
      value = (value << 1) | ((data[byte] >> bit) & 1);
    }
  return value;
}

void
put_field (const floatformat *fmt, unsigned char *data, unsigned int start,
	   unsigned int len, uint64_t value)
{
  for (unsigned int i = 0; i < len; i++)
    {
      unsigned int byte, bit;
      locate_bit (fmt, start + len - 1 - i, &byte, &bit);
      if ((value >> i) & 1)
	data[byte] |= (unsigned char) (1u << bit);
      else
	data[byte] &= (unsigned char) ~(1u << bit);
    }
}

bool
has_special_exponent (const floatformat *fmt)
{
  return fmt->exp_special != 0;
}

/* Whether any mantissa bit other than a stored integer bit is set: the
   integer bit of an x87-style infinity is 1, and that is no NaN.  */
bool
mantissa_fraction_nonzero (const floatformat *fmt, const unsigned char *data)
{
  unsigned int start = fmt->man_pos, left = fmt->man_len;
  if (fmt->int_bit_kind == int_bit_stored)
    {
      start++;
      left--;
    }
  for (; left > 0;)
    {
      unsigned int piece = left < 32 ? left : 32;
      if (get_field (fmt, data, start, piece) != 0)
	return true;
      start += piece;
      left -= piece;
    }
  return false;
}

int
floatformat_always_valid (const floatformat *, const void *)
{
  return 1;
}

/* The x87 integer bit is explicit and must agree with the exponent: 1 for
   normal numbers, 0 for zeros and denormals.  */
int
floatformat_i387_ext_is_valid (const floatformat *fmt, const void *from)
{
  const unsigned char *data = (const unsigned char *) from;
  uint64_t exponent = get_field (fmt, data, fmt->exp_pos, fmt->exp_width);
  uint64_t int_bit = get_field (fmt, data, fmt->man_pos, 1);
  return (exponent == 0) == (int_bit == 0);
}

/* A double-double is valid when the low half is small enough to be the
   rounding residue of the high half: below half an ulp, or exactly half
   an ulp of an even high half.  */
int
floatformat_ibm_long_double_is_valid (const floatformat *fmt,
				      const void *from)
{
  const floatformat *half = fmt->half_format;
  const unsigned char *high = (const unsigned char *) from;
  const unsigned char *low = high + 8;
  const unsigned int mantissa_bits = half->man_len;	/* 52 */
  const long limb = (long) mantissa_bits + 1;		/* 53 */

  long t = (long) get_field (half, high, half->exp_pos, half->exp_width);
  long b = (long) get_field (half, low, half->exp_pos, half->exp_width);
  bool high_mantissa_zero = !mantissa_fraction_nonzero (half, high);

  if ((unsigned long) t == half->exp_special)
    {
      if (!high_mantissa_zero)
	return 1;		/* a NaN: anything goes below it */
    }
  if ((unsigned long) t == half->exp_special || t == 0)
    return b == 0 && !mantissa_fraction_nonzero (half, low);

  uint64_t high_last_bit
    = get_field (half, high, half->man_pos + mantissa_bits - 1, 1);

  if (b < t - limb)
    return 1;
  if (b > t - limb && b != 0)
    return 0;
  if (b == 0)
    {
      /* A denormal low half: its size is set by its first mantissa bit.  */
      long first = -1;
      int set_bits = 0;
      for (unsigned int i = 0; i < mantissa_bits; i++)
	if (get_field (half, low, half->man_pos + i, 1))
	  {
	    if (first < 0)
	      first = i;
	    set_bits++;
	  }
      if (first < 0)
	return 1;
      if (-first < t - limb)
	return 1;
      if (-first > t - limb)
	return 0;
      return set_bits == 1 && high_last_bit == 0;
    }
  /* Exactly half an ulp, if the low mantissa is zero.  */
  return high_last_bit == 0 && !mantissa_fraction_nonzero (half, low);
}

} // anonymous namespace

#define FLOATFORMAT(var, name, order, size, sign, exp_start, exp_len, bias, \
		    special, man_start, man_len, int_bit, valid, half)	    \
  extern const struct floatformat var;					    \
  const struct floatformat var = {					    \
    order, size, sign, exp_start, exp_len, bias, special, man_start,	    \
    man_len, int_bit, name, valid, half					    \
  }

/* The formats: name; byte order; total size, sign, exponent start and
   length, bias, special exponent, mantissa start and length, integer bit;
   validity test; half format.  */
FLOATFORMAT (floatformat_ieee_half_big, "floatformat_ieee_half_big",
	     floatformat_big, 16, 0, 1, 5, 15, 31, 6, 10, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_half_little, "floatformat_ieee_half_little",
	     floatformat_little, 16, 0, 1, 5, 15, 31, 6, 10, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_single_big, "floatformat_ieee_single_big",
	     floatformat_big, 32, 0, 1, 8, 127, 255, 9, 23, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_single_little, "floatformat_ieee_single_little",
	     floatformat_little, 32, 0, 1, 8, 127, 255, 9, 23, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_double_big, "floatformat_ieee_double_big",
	     floatformat_big, 64, 0, 1, 11, 1023, 2047, 12, 52,
	     int_bit_implied, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_double_little, "floatformat_ieee_double_little",
	     floatformat_little, 64, 0, 1, 11, 1023, 2047, 12, 52,
	     int_bit_implied, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_quad_big, "floatformat_ieee_quad_big",
	     floatformat_big, 128, 0, 1, 15, 16383, 32767, 16, 112,
	     int_bit_implied, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_quad_little, "floatformat_ieee_quad_little",
	     floatformat_little, 128, 0, 1, 15, 16383, 32767, 16, 112,
	     int_bit_implied, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ieee_double_littlebyte_bigword,
	     "floatformat_ieee_double_littlebyte_bigword",
	     floatformat_littlebyte_bigword, 64, 0, 1, 11, 1023, 2047, 12, 52,
	     int_bit_implied, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_vax_f, "floatformat_vax_f", floatformat_vax_order,
	     32, 0, 1, 8, 129, 0, 9, 23, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_vax_d, "floatformat_vax_d", floatformat_vax_order,
	     64, 0, 1, 8, 129, 0, 9, 55, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_vax_g, "floatformat_vax_g", floatformat_vax_order,
	     64, 0, 1, 11, 1025, 0, 12, 52, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_i387_ext, "floatformat_i387_ext", floatformat_little,
	     80, 0, 1, 15, 16383, 32767, 16, 64, int_bit_stored,
	     floatformat_i387_ext_is_valid, nullptr);
FLOATFORMAT (floatformat_m68881_ext, "floatformat_m68881_ext",
	     floatformat_big, 96, 0, 1, 15, 16383, 32767, 32, 64,
	     int_bit_stored, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_i960_ext, "floatformat_i960_ext", floatformat_little,
	     96, 16, 17, 15, 16383, 32767, 32, 64, int_bit_stored,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_m88110_ext, "floatformat_m88110_ext",
	     floatformat_big, 80, 0, 1, 15, 16383, 32767, 16, 64,
	     int_bit_stored, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_m88110_harris_ext, "floatformat_m88110_ext_harris",
	     floatformat_big, 128, 0, 1, 11, 1023, 2047, 12, 52,
	     int_bit_implied, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_arm_ext_big, "floatformat_arm_ext_big",
	     floatformat_big, 96, 0, 17, 15, 16383, 32767, 32, 64,
	     int_bit_stored, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_arm_ext_littlebyte_bigword,
	     "floatformat_arm_ext_littlebyte_bigword",
	     floatformat_littlebyte_bigword, 96, 0, 17, 15, 16383, 32767, 32,
	     64, int_bit_stored, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ia64_spill_big, "floatformat_ia64_spill_big",
	     floatformat_big, 128, 0, 1, 17, 65535, 131071, 18, 64,
	     int_bit_stored, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ia64_spill_little, "floatformat_ia64_spill_little",
	     floatformat_little, 128, 0, 1, 17, 65535, 131071, 18, 64,
	     int_bit_stored, floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_ibm_long_double_big,
	     "floatformat_ibm_long_double_big", floatformat_big, 128, 0, 1, 11,
	     1023, 2047, 12, 52, int_bit_implied,
	     floatformat_ibm_long_double_is_valid,
	     &floatformat_ieee_double_big);
FLOATFORMAT (floatformat_ibm_long_double_little,
	     "floatformat_ibm_long_double_little", floatformat_little, 128, 0,
	     1, 11, 1023, 2047, 12, 52, int_bit_implied,
	     floatformat_ibm_long_double_is_valid,
	     &floatformat_ieee_double_little);
FLOATFORMAT (floatformat_bfloat16_big, "floatformat_bfloat16_big",
	     floatformat_big, 16, 0, 1, 8, 127, 255, 9, 7, int_bit_implied,
	     floatformat_always_valid, nullptr);
FLOATFORMAT (floatformat_bfloat16_little, "floatformat_bfloat16_little",
	     floatformat_little, 16, 0, 1, 8, 127, 255, 9, 7, int_bit_implied,
	     floatformat_always_valid, nullptr);

#undef FLOATFORMAT

void
floatformat_to_double (const struct floatformat *fmt, const void *from,
		       double *to)
{
  /* A double-double's value is its high half, which lies first in memory
     in either byte order; the record's own fields would find the low half
     of the little-endian form.  */
  if (fmt->half_format != nullptr)
    fmt = fmt->half_format;
  const unsigned char *data = (const unsigned char *) from;
  uint64_t exponent_field = get_field (fmt, data, fmt->exp_pos, fmt->exp_width);
  bool negative = get_field (fmt, data, fmt->sign_pos, 1) != 0;
  double result;

  if (has_special_exponent (fmt) && exponent_field == fmt->exp_special)
    result = mantissa_fraction_nonzero (fmt, data) ? NAN : INFINITY;
  else
    {
      result = 0.0;
      long exponent;
      if (exponent_field == 0)
	exponent = 1 - (long) fmt->exp_offset;
      else
	{
	  exponent = (long) exponent_field - fmt->exp_offset;
	  if (fmt->int_bit_kind == int_bit_implied)
	    result = std::ldexp (1.0, (int) exponent);
	}
      if (fmt->int_bit_kind == int_bit_stored)
	exponent++;

      unsigned int start = fmt->man_pos, left = fmt->man_len;
      while (left > 0)
	{
	  unsigned int piece = left < 32 ? left : 32;
	  uint64_t bits = get_field (fmt, data, start, piece);
	  exponent -= piece;
	  result += std::ldexp ((double) bits, (int) exponent);
	  start += piece;
	  left -= piece;
	}
    }
  *to = negative ? -result : result;
}

void
floatformat_from_double (const struct floatformat *fmt, const double *from,
			 void *to)
{
  unsigned char *data = (unsigned char *) to;
  std::memset (data, 0, fmt->totalsize / 8);
  /* A double-double: the value as the high half, a zero low half.  */
  if (fmt->half_format != nullptr)
    fmt = fmt->half_format;
  double value = *from;
  bool stored = fmt->int_bit_kind == int_bit_stored;
  const uint64_t max_exponent = (fmt->exp_width >= 64
				 ? ~(uint64_t) 0
				 : ((uint64_t) 1 << fmt->exp_width) - 1);

  if (value < 0)
    {
      put_field (fmt, data, fmt->sign_pos, 1, 1);
      value = -value;
    }
  if (value == 0)
    return;

  if (std::isnan (value) || std::isinf (value))
    {
      if (!has_special_exponent (fmt))
	{
	  /* No such value here; the largest finite one is closest.  */
	  put_field (fmt, data, fmt->exp_pos, fmt->exp_width, max_exponent);
	  for (unsigned int p = 0; p < fmt->man_len; p++)
	    put_field (fmt, data, fmt->man_pos + p, 1, 1);
	  return;
	}
      put_field (fmt, data, fmt->exp_pos, fmt->exp_width, fmt->exp_special);
      /* A stored integer bit is set in NaNs and infinities alike, else the
	 x87 calls them invalid.  */
      if (stored)
	put_field (fmt, data, fmt->man_pos, 1, 1);
      if (std::isnan (value))
	{
	  unsigned int width = fmt->man_len < 32 ? fmt->man_len : 32;
	  put_field (fmt, data, fmt->man_pos + width - 1, 1, 1);
	}
      return;
    }

  int e;
  double fraction = std::frexp (value, &e);
  long exponent = (long) e + fmt->exp_offset - 1;
  bool normal = (long) e + fmt->exp_offset >= 2;

  if (normal && has_special_exponent (fmt)
      && (uint64_t) exponent >= fmt->exp_special)
    {
      /* Too big for the format: infinity.  */
      put_field (fmt, data, fmt->exp_pos, fmt->exp_width, fmt->exp_special);
      if (stored)
	put_field (fmt, data, fmt->man_pos, 1, 1);
      return;
    }
  if (normal && (uint64_t) exponent > max_exponent)
    {
      put_field (fmt, data, fmt->exp_pos, fmt->exp_width, max_exponent);
      for (unsigned int p = 0; p < fmt->man_len; p++)
	put_field (fmt, data, fmt->man_pos + p, 1, 1);
      return;
    }

  if (normal)
    {
      put_field (fmt, data, fmt->exp_pos, fmt->exp_width, (uint64_t) exponent);
      if (!stored)
	fraction = fraction * 2 - 1;	/* the hidden 1 is not stored */
    }
  else
    /* A denormal: exponent field 0, which stands for 2^(1 - bias); with a
       stored integer bit the field's first bit is worth that power.  */
    fraction = std::ldexp (fraction, e + fmt->exp_offset - (stored ? 2 : 1));

  unsigned int start = fmt->man_pos, left = fmt->man_len;
  while (left > 0)
    {
      unsigned int piece = left < 32 ? left : 32;
      fraction *= 4294967296.0;
      uint32_t bits = (uint32_t) fraction;
      fraction -= bits;
      put_field (fmt, data, start, piece, bits >> (32 - piece));
      start += piece;
      left -= piece;
    }
}

int
floatformat_is_valid (const struct floatformat *fmt, const void *from)
{
  return fmt->validator (fmt, from);
}
