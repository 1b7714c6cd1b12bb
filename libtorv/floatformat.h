/* Descriptions of binary floating-point formats, and conversions between
   their bytes and the host's double.  Bit positions count from the most
   significant bit of the whole value.  */

#ifndef LIBTORV_FLOATFORMAT_H
#define LIBTORV_FLOATFORMAT_H

enum floatformat_byteorders
{
  floatformat_little = 0,
  floatformat_big = 1,
  /* Little-endian bytes inside big-endian 32-bit words.  */
  floatformat_littlebyte_bigword = 2,
  floatformat_vax_order = 3
};

enum floatformat_intbit
{
  int_bit_stored = 0,	/* the leading integer bit is in the mantissa field */
  int_bit_implied = 1
};

struct floatformat
{
  enum floatformat_byteorders byteorder;
  unsigned int totalsize;	/* bits */
  unsigned int sign_pos;
  unsigned int exp_pos;
  unsigned int exp_width;
  int exp_offset;		/* bias */
  unsigned int exp_special;	/* exponent of infinities and NaNs, or 0 */
  unsigned int man_pos;
  unsigned int man_len;
  enum floatformat_intbit int_bit_kind;
  const char *fmt_name;
  int (*validator) (const struct floatformat *fmt, const void *from);
  /* For formats made of two halves, the format of each half.  */
  const struct floatformat *half_format;
};

extern const struct floatformat floatformat_ieee_half_big;
extern const struct floatformat floatformat_ieee_half_little;
extern const struct floatformat floatformat_ieee_single_big;
extern const struct floatformat floatformat_ieee_single_little;
extern const struct floatformat floatformat_ieee_double_big;
extern const struct floatformat floatformat_ieee_double_little;
extern const struct floatformat floatformat_ieee_quad_big;
extern const struct floatformat floatformat_ieee_quad_little;
extern const struct floatformat floatformat_ieee_double_littlebyte_bigword;
extern const struct floatformat floatformat_vax_f;
extern const struct floatformat floatformat_vax_d;
extern const struct floatformat floatformat_vax_g;
extern const struct floatformat floatformat_i387_ext;
extern const struct floatformat floatformat_m68881_ext;
extern const struct floatformat floatformat_i960_ext;
extern const struct floatformat floatformat_m88110_ext;
extern const struct floatformat floatformat_m88110_harris_ext;
extern const struct floatformat floatformat_arm_ext_big;
extern const struct floatformat floatformat_arm_ext_littlebyte_bigword;
extern const struct floatformat floatformat_ia64_spill_big;
extern const struct floatformat floatformat_ia64_spill_little;
extern const struct floatformat floatformat_ibm_long_double_big;
extern const struct floatformat floatformat_ibm_long_double_little;
extern const struct floatformat floatformat_bfloat16_big;
extern const struct floatformat floatformat_bfloat16_little;

void floatformat_to_double (const struct floatformat *fmt, const void *from,
			    double *to);
/* Writes totalsize / 8 bytes; the mantissa is truncated, not rounded.  */
void floatformat_from_double (const struct floatformat *fmt,
			      const double *from, void *to);
/* Non-zero when the bytes are a valid value of the format.  */
int floatformat_is_valid (const struct floatformat *fmt, const void *from);

#endif /* LIBTORV_FLOATFORMAT_H */
