/* Target floating point: field access in floatformat layouts, the host
   implementations for the x86-64 host's float, double and x87 formats,
   MPFR for every other binary format, and decimal floating point.  */

#include "debugger/values/target-float.h"

#include "debugger/kivarch/kivarch.h"
#include "decnumber/decContext.h"
#include "decnumber/decNumber.h"
#include "decnumber/decimal128.h"
#include "decnumber/decimal32.h"
#include "decnumber/decimal64.h"
#include "libtorv/floatformat.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mpfr.h>

#define FLOATFORMAT_CHAR_BIT 8
#define FLOATFORMAT_LARGEST_BYTES 16

/* Field access.  */

static size_t
floatformat_byte_length (const struct floatformat *fmt)
{
  return (fmt->totalsize + FLOATFORMAT_CHAR_BIT - 1) / FLOATFORMAT_CHAR_BIT;
}

/* The byte and bit (7 the most significant) of bit position P in a
   TOTAL_LEN-bit value of ORDER.  */

static void
locate_bit (enum floatformat_byteorders order, unsigned total_len,
	    unsigned p, unsigned *byte, unsigned *bit)
{
  if (order == floatformat_big)
    {
      *byte = p / 8;
      *bit = 7 - p % 8;
    }
  else
    {
      unsigned x = 8 - total_len % 8;
      *byte = total_len / 8 - (p + x) / 8;
      *bit = 7 - (p + x) % 8;
    }
}

static unsigned long long
get_field (const kiv_byte *data, enum floatformat_byteorders order,
	   unsigned int total_len, unsigned int start, unsigned int len)
{
  kiv_assert (order == floatformat_little || order == floatformat_big);
  unsigned long long result = 0;
  for (unsigned i = 0; i < len; i++)
    {
      unsigned byte, bit;
      locate_bit (order, total_len, start + i, &byte, &bit);
      result = (result << 1) | ((data[byte] >> bit) & 1);
    }
  return result;
}

static void
put_field (kiv_byte *data, enum floatformat_byteorders order,
	   unsigned int total_len, unsigned int start, unsigned int len,
	   unsigned long long stuff_to_put)
{
  kiv_assert (order == floatformat_little || order == floatformat_big);
  for (unsigned i = 0; i < len; i++)
    {
      unsigned byte, bit;
      locate_bit (order, total_len, start + i, &byte, &bit);
      /* A field wider than the value has zeros above it.  */
      unsigned shift = len - 1 - i;
      unsigned v = shift < 64 ? (stuff_to_put >> shift) & 1 : 0;
      data[byte] = (data[byte] & ~(1u << bit)) | (v << bit);
    }
}

static enum floatformat_byteorders
floatformat_normalize_byteorder (const struct floatformat *fmt,
				 const void *from, void *to)
{
  if (fmt->byteorder == floatformat_little
      || fmt->byteorder == floatformat_big)
    return fmt->byteorder;

  const unsigned char *swapin = (const unsigned char *) from;
  unsigned char *swapout = (unsigned char *) to;
  int words = fmt->totalsize / FLOATFORMAT_CHAR_BIT / 4;

  if (fmt->byteorder == floatformat_vax_order)
    {
      while (words-- > 0)
	{
	  *swapout++ = swapin[1];
	  *swapout++ = swapin[0];
	  *swapout++ = swapin[3];
	  *swapout++ = swapin[2];
	  swapin += 4;
	}
    }
  else
    {
      kiv_assert (fmt->byteorder == floatformat_littlebyte_bigword);
      while (words-- > 0)
	{
	  *swapout++ = swapin[3];
	  *swapout++ = swapin[2];
	  *swapout++ = swapin[1];
	  *swapout++ = swapin[0];
	  swapin += 4;
	}
    }
  return floatformat_big;
}

static void
check_totalsize (const struct floatformat *fmt)
{
  kiv_assert (fmt->totalsize
	      <= FLOATFORMAT_LARGEST_BYTES * FLOATFORMAT_CHAR_BIT);
}

enum float_class
floatformat_classify (const struct floatformat *fmt, const kiv_byte *uval)
{
  kiv_assert (fmt != NULL);
  check_totalsize (fmt);

  if (fmt->half_format != nullptr)
    return floatformat_classify (fmt->half_format, uval);

  kiv_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, uval, newfrom);
  if (order != fmt->byteorder)
    uval = newfrom;

  long exponent = get_field (uval, order, fmt->totalsize, fmt->exp_pos,
			     fmt->exp_width);

  bool mant_zero = true;
  unsigned int mant_bits_left = fmt->man_len;
  unsigned int mant_off = fmt->man_pos;
  while (mant_bits_left > 0)
    {
      unsigned mant_bits = std::min (32u, mant_bits_left);
      unsigned long mant = get_field (uval, order, fmt->totalsize, mant_off,
				      mant_bits);

      /* A stored integer bit does not count.  */
      if (mant_off == fmt->man_pos && fmt->int_bit_kind == int_bit_stored)
	mant &= ~(1ul << (mant_bits - 1));

      if (mant)
	{
	  mant_zero = false;
	  break;
	}
      mant_off += mant_bits;
      mant_bits_left -= mant_bits;
    }

  if (fmt->exp_special == 0)
    return mant_zero ? float_class_zero : float_class_normal;

  if (exponent == 0)
    return mant_zero ? float_class_zero : float_class_subnormal;

  if (exponent == (long) fmt->exp_special)
    return mant_zero ? float_class_infinite : float_class_nan;

  return float_class_normal;
}

int
floatformat_is_negative (const struct floatformat *fmt, const kiv_byte *uval)
{
  kiv_assert (fmt != NULL);
  check_totalsize (fmt);

  if (fmt->half_format != nullptr)
    return floatformat_is_negative (fmt->half_format, uval);

  kiv_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, uval, newfrom);
  if (order != fmt->byteorder)
    uval = newfrom;

  return get_field (uval, order, fmt->totalsize, fmt->sign_pos, 1);
}

const char *
floatformat_mantissa (const struct floatformat *fmt, const kiv_byte *val)
{
  static char res[50];

  if (fmt->half_format != nullptr)
    return floatformat_mantissa (fmt->half_format, val);

  kiv_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, val, newfrom);
  if (order != fmt->byteorder)
    val = newfrom;

  if (fmt->exp_special == 0)
    return nullptr;

  kiv_assert (sizeof res > ((fmt->man_len + 7) / 8) * 2);

  unsigned mant_off = fmt->man_pos;
  unsigned mant_bits_left = fmt->man_len;
  unsigned mant_bits = (mant_bits_left % 32) > 0 ? mant_bits_left % 32 : 32;

  unsigned long mant = get_field (val, order, fmt->totalsize, mant_off,
				  mant_bits);
  int len = xsnprintf (res, sizeof res, "%lx", mant);

  mant_off += mant_bits;
  mant_bits_left -= mant_bits;

  while (mant_bits_left > 0)
    {
      char buf[9];
      mant = get_field (val, order, fmt->totalsize, mant_off, 32);
      xsnprintf (buf, sizeof buf, "%08lx", mant);
      kiv_assert (len + strlen (buf) <= sizeof res);
      strcat (res, buf);
      len += strlen (buf);
      mant_off += 32;
      mant_bits_left -= 32;
    }

  return res;
}

int
floatformat_mantissa_bits (const struct floatformat *fmt)
{
  if (fmt->half_format != nullptr)
    return 2 * floatformat_mantissa_bits (fmt->half_format);
  if (fmt->int_bit_kind == int_bit_implied)
    return fmt->man_len + 1;
  return fmt->man_len;
}

static std::string
floatformat_printf_format (const struct floatformat *fmt, const char *format,
			   char length)
{
  std::string host_format;
  char conversion;

  if (format == nullptr)
    {
      /* The digits needed to tell every value of the format apart.  */
      double d_decimal_dig = 1 + floatformat_mantissa_bits (fmt)
			     * 0.30102999566398119521;
      int decimal_dig = (int) d_decimal_dig;
      if (decimal_dig < d_decimal_dig)
	decimal_dig++;

      host_format = string_printf ("%%.%d", decimal_dig);
      conversion = 'g';
    }
  else
    {
      size_t len = strlen (format);
      kiv_assert (len > 1);
      conversion = format[--len];
      kiv_assert (conversion == 'e' || conversion == 'f' || conversion == 'g'
		  || conversion == 'E' || conversion == 'G');
      if (format[len - 1] == 'L')
	len--;
      host_format = std::string (format, len);
    }

  if (length)
    host_format += length;
  host_format += conversion;
  return host_format;
}

/* The implementations.  */

class target_float_ops
{
public:
  virtual std::string to_string (const kiv_byte *addr,
				 const struct type *type,
				 const char *format) const = 0;
  virtual bool from_string (kiv_byte *addr, const struct type *type,
			    const std::string &string) const = 0;
  virtual LONGEST to_longest (const kiv_byte *addr,
			      const struct type *type) const = 0;
  virtual void from_longest (kiv_byte *addr, const struct type *type,
			     LONGEST val) const = 0;
  virtual void from_ulongest (kiv_byte *addr, const struct type *type,
			      ULONGEST val) const = 0;
  virtual double to_host_double (const kiv_byte *addr,
				 const struct type *type) const = 0;
  virtual void from_host_double (kiv_byte *addr, const struct type *type,
				 double val) const = 0;
  virtual void convert (const kiv_byte *from, const struct type *from_type,
			kiv_byte *to, const struct type *to_type) const = 0;
  virtual void binop (enum exp_opcode opcode,
		      const kiv_byte *x, const struct type *type_x,
		      const kiv_byte *y, const struct type *type_y,
		      kiv_byte *res, const struct type *type_res) const = 0;
  virtual int compare (const kiv_byte *x, const struct type *type_x,
		       const kiv_byte *y, const struct type *type_y) const = 0;
};

template<typename T> struct printf_length_modifier
{
  static constexpr char value = 0;
};
template<> struct printf_length_modifier<long double>
{
  static constexpr char value = 'L';
};

template<typename T> struct scanf_length_modifier
{
  static constexpr char value = 0;
};
template<> struct scanf_length_modifier<double>
{
  static constexpr char value = 'l';
};
template<> struct scanf_length_modifier<long double>
{
  static constexpr char value = 'L';
};

static bool
is_host_format (const struct floatformat *fmt, size_t *len)
{
  if (fmt == &floatformat_ieee_single_little)
    *len = 4;
  else if (fmt == &floatformat_ieee_double_little)
    *len = 8;
  else if (fmt == &floatformat_i387_ext)
    *len = 10;
  else
    return false;
  return true;
}

template<typename T>
class host_float_ops : public target_float_ops
{
public:
  std::string to_string (const kiv_byte *addr, const struct type *type,
			 const char *format) const override;
  bool from_string (kiv_byte *addr, const struct type *type,
		    const std::string &string) const override;
  LONGEST to_longest (const kiv_byte *addr,
		      const struct type *type) const override;
  void from_longest (kiv_byte *addr, const struct type *type,
		     LONGEST val) const override;
  void from_ulongest (kiv_byte *addr, const struct type *type,
		      ULONGEST val) const override;
  double to_host_double (const kiv_byte *addr,
			 const struct type *type) const override;
  void from_host_double (kiv_byte *addr, const struct type *type,
			 double val) const override;
  void convert (const kiv_byte *from, const struct type *from_type,
		kiv_byte *to, const struct type *to_type) const override;
  void binop (enum exp_opcode opcode,
	      const kiv_byte *x, const struct type *type_x,
	      const kiv_byte *y, const struct type *type_y,
	      kiv_byte *res, const struct type *type_res) const override;
  int compare (const kiv_byte *x, const struct type *type_x,
	       const kiv_byte *y, const struct type *type_y) const override;

  void from_target (const struct floatformat *fmt, const kiv_byte *addr,
		    T *val) const;
  void from_target (const struct type *type, const kiv_byte *addr,
		    T *val) const
  { from_target (floatformat_from_type (type), addr, val); }
  void to_target (const struct floatformat *fmt, const T *val,
		  kiv_byte *addr) const;
  void to_target (const struct type *type, const T *val,
		  kiv_byte *addr) const
  {
    memset (addr, 0, type->length ());
    to_target (floatformat_from_type (type), val, addr);
  }
};

template<typename T>
void
host_float_ops<T>::from_target (const struct floatformat *fmt,
				const kiv_byte *ufrom, T *to) const
{
  kiv_assert (fmt != NULL);

  size_t host_len;
  if (is_host_format (fmt, &host_len))
    {
      if (host_len == 4)
	{
	  float f = 0;
	  memcpy (&f, ufrom, 4);
	  *to = f;
	}
      else if (host_len == 8)
	{
	  double d = 0;
	  memcpy (&d, ufrom, 8);
	  *to = d;
	}
      else
	{
	  long double ld;
	  memset (&ld, 0, sizeof ld);
	  memcpy (&ld, ufrom, 10);
	  *to = ld;
	}
      return;
    }

  check_totalsize (fmt);

  enum float_class cls = floatformat_classify (fmt, ufrom);
  if (cls == float_class_infinite || cls == float_class_nan)
    {
      double dto;
      floatformat_to_double (fmt->half_format ? fmt->half_format : fmt,
			     ufrom, &dto);
      *to = (T) dto;
      return;
    }

  kiv_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, ufrom, newfrom);
  if (order != fmt->byteorder)
    ufrom = newfrom;

  if (fmt->half_format != nullptr)
    {
      T dtop, dbot;
      from_target (fmt->half_format, ufrom, &dtop);
      if (dtop == 0)
	{
	  *to = dtop;
	  return;
	}
      from_target (fmt->half_format, ufrom + fmt->totalsize / 16, &dbot);
      *to = dtop + dbot;
      return;
    }

  long exponent = get_field (ufrom, order, fmt->totalsize, fmt->exp_pos,
			     fmt->exp_width);
  T dto = 0.0;
  unsigned mant_bits_left = fmt->man_len;
  unsigned mant_off = fmt->man_pos;

  bool special_exponent = (exponent == 0
			   || exponent == (long) fmt->exp_special);
  if (exponent == 0)
    exponent = 1 - fmt->exp_offset;
  else if (exponent != (long) fmt->exp_special)
    {
      exponent -= fmt->exp_offset;
      if (fmt->int_bit_kind == int_bit_implied)
	dto = ldexp (1.0, exponent);
      else
	exponent++;
    }
  (void) special_exponent;

  while (mant_bits_left > 0)
    {
      unsigned mant_bits = std::min (32u, mant_bits_left);
      unsigned long mant = get_field (ufrom, order, fmt->totalsize, mant_off,
				      mant_bits);
      dto += ldexp ((T) mant, exponent - mant_bits);
      exponent -= mant_bits;
      mant_off += mant_bits;
      mant_bits_left -= mant_bits;
    }

  if (get_field (ufrom, order, fmt->totalsize, fmt->sign_pos, 1))
    dto = -dto;
  *to = dto;
}

template<typename T>
void
host_float_ops<T>::to_target (const struct floatformat *fmt, const T *from,
			      kiv_byte *uto) const
{
  kiv_assert (fmt != NULL);

  size_t host_len;
  if (is_host_format (fmt, &host_len))
    {
      if (host_len == 4)
	{
	  float f = *from;
	  memcpy (uto, &f, 4);
	}
      else if (host_len == 8)
	{
	  double d = *from;
	  memcpy (uto, &d, 8);
	}
      else
	{
	  long double ld = *from;
	  memcpy (uto, &ld, 10);
	}
      return;
    }

  check_totalsize (fmt);

  kiv_byte newto[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order = (fmt->byteorder == floatformat_little
				       ? floatformat_little : floatformat_big);
  kiv_byte *work = (order != fmt->byteorder) ? newto : uto;
  memset (work, 0, floatformat_byte_length (fmt));

  T dfrom = *from;

  if (fmt->half_format != nullptr)
    {
      /* Static, so that no excess precision survives the rounding.  */
      static volatile double dtop, dbot;
      T dtopnv, dbotnv;

      dtop = (double) dfrom;
      if (dtop + dtop == dtop && dtop != 0.0)
	dbot = 0.0;
      else
	dbot = (double) (dfrom - (T) dtop);
      dtopnv = dtop;
      dbotnv = dbot;
      to_target (fmt->half_format, &dtopnv, work);
      to_target (fmt->half_format, &dbotnv, work + fmt->totalsize / 16);
      if (work != uto)
	floatformat_normalize_byteorder (fmt, newto, uto);
      return;
    }

  if (dfrom == 0)
    goto finalize;

  if (dfrom != dfrom)
    {
      put_field (work, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		 fmt->exp_special);
      put_field (work, order, fmt->totalsize, fmt->man_pos, fmt->man_len, 1);
      goto finalize;
    }

  if (dfrom < 0)
    {
      put_field (work, order, fmt->totalsize, fmt->sign_pos, 1, 1);
      dfrom = -dfrom;
    }

  if (dfrom + dfrom == dfrom && dfrom != 0.0)
    {
      put_field (work, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		 fmt->exp_special);
      goto finalize;
    }

  {
    int exponent;
    T mant = frexp (dfrom, &exponent);

    if (exponent + fmt->exp_offset <= 0)
      {
	/* Too small: a zero that keeps its sign.  */
	put_field (work, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		   0);
	put_field (work, order, fmt->totalsize, fmt->man_pos, fmt->man_len,
		   0);
	goto finalize;
      }

    if (exponent + fmt->exp_offset >= (1 << fmt->exp_width))
      {
	put_field (work, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		   fmt->exp_special);
	put_field (work, order, fmt->totalsize, fmt->man_pos, fmt->man_len,
		   0);
	goto finalize;
      }

    put_field (work, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
	       exponent + fmt->exp_offset - 1);

    unsigned mant_bits_left = fmt->man_len;
    unsigned mant_off = fmt->man_pos;
    while (mant_bits_left > 0)
      {
	unsigned mant_bits = std::min (32u, mant_bits_left);
	mant *= 4294967296.0;
	unsigned long mant_long = ((unsigned long) mant) & 0xffffffffL;
	mant -= mant_long;

	if (mant_bits_left == fmt->man_len
	    && fmt->int_bit_kind == int_bit_implied)
	  {
	    mant_long <<= 1;
	    mant_long &= 0xffffffffL;
	    if (mant_bits == 32)
	      mant_bits -= 1;
	  }

	if (mant_bits < 32)
	  mant_long >>= 32 - mant_bits;

	put_field (work, order, fmt->totalsize, mant_off, mant_bits,
		   mant_long);
	mant_off += mant_bits;
	mant_bits_left -= mant_bits;
      }
  }

finalize:
  if (work != uto)
    floatformat_normalize_byteorder (fmt, newto, uto);
}

template<typename T>
std::string
host_float_ops<T>::to_string (const kiv_byte *addr, const struct type *type,
			      const char *format) const
{
  const struct floatformat *fmt = floatformat_from_type (type);
  std::string host_format
    = floatformat_printf_format (fmt, format, printf_length_modifier<T>::value);

  T host_float;
  from_target (type, addr, &host_float);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return string_printf (host_format.c_str (), host_float);
#pragma GCC diagnostic pop
}

template<typename T>
bool
host_float_ops<T>::from_string (kiv_byte *addr, const struct type *type,
				const std::string &in) const
{
  T host_float;
  int n, num;

  std::string scan_format = "%";
  if (scanf_length_modifier<T>::value)
    scan_format += scanf_length_modifier<T>::value;
  scan_format += "g%n";

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  num = sscanf (in.c_str (), scan_format.c_str (), &host_float, &n);
#pragma GCC diagnostic pop

  if (num == 0 || num == EOF)
    return false;
  if (in[n])
    return false;

  to_target (type, &host_float, addr);
  return true;
}

template<typename T>
LONGEST
host_float_ops<T>::to_longest (const kiv_byte *addr,
			       const struct type *type) const
{
  T host_float;
  from_target (type, addr, &host_float);
  T min_possible_range = (T) std::numeric_limits<LONGEST>::min ();
  T max_possible_range = -min_possible_range;
  if (host_float < max_possible_range && host_float >= min_possible_range)
    return (LONGEST) host_float;
  if (host_float < min_possible_range)
    return std::numeric_limits<LONGEST>::min ();
  /* This line catches NaN as well.  */
  return std::numeric_limits<LONGEST>::max ();
}

template<typename T>
void
host_float_ops<T>::from_longest (kiv_byte *addr, const struct type *type,
				 LONGEST from) const
{
  T host_float = from;
  to_target (type, &host_float, addr);
}

template<typename T>
void
host_float_ops<T>::from_ulongest (kiv_byte *addr, const struct type *type,
				  ULONGEST from) const
{
  T host_float = from;
  to_target (type, &host_float, addr);
}

template<typename T>
double
host_float_ops<T>::to_host_double (const kiv_byte *addr,
				   const struct type *type) const
{
  T host_float;
  from_target (type, addr, &host_float);
  return host_float;
}

template<typename T>
void
host_float_ops<T>::from_host_double (kiv_byte *addr, const struct type *type,
				     double from) const
{
  T host_float = from;
  to_target (type, &host_float, addr);
}

template<typename T>
void
host_float_ops<T>::convert (const kiv_byte *from,
			    const struct type *from_type,
			    kiv_byte *to, const struct type *to_type) const
{
  T host_float;
  from_target (from_type, from, &host_float);
  to_target (to_type, &host_float, to);
}

template<typename T>
void
host_float_ops<T>::binop (enum exp_opcode op,
			  const kiv_byte *x, const struct type *type_x,
			  const kiv_byte *y, const struct type *type_y,
			  kiv_byte *res, const struct type *type_res) const
{
  T v1, v2, v = 0;

  from_target (type_x, x, &v1);
  from_target (type_y, y, &v2);

  switch (op)
    {
    case BINOP_ADD:
      v = v1 + v2;
      break;
    case BINOP_SUB:
      v = v1 - v2;
      break;
    case BINOP_MUL:
      v = v1 * v2;
      break;
    case BINOP_DIV:
      v = v1 / v2;
      break;
    case BINOP_EXP:
      errno = 0;
      v = pow (v1, v2);
      if (errno)
	error ("Cannot perform exponentiation: %s", safe_strerror (errno));
      break;
    case BINOP_MIN:
      v = v1 < v2 ? v1 : v2;
      break;
    case BINOP_MAX:
      v = v1 > v2 ? v1 : v2;
      break;
    default:
      error ("Integer-only operation on floating point number.");
    }

  to_target (type_res, &v, res);
}

template<typename T>
int
host_float_ops<T>::compare (const kiv_byte *x, const struct type *type_x,
			    const kiv_byte *y, const struct type *type_y) const
{
  T v1, v2;
  from_target (type_x, x, &v1);
  from_target (type_y, y, &v2);

  if (v1 == v2)
    return 0;
  if (v1 < v2)
    return -1;
  return 1;
}

/* MPFR.  */

class mpfr_float_ops : public target_float_ops
{
public:
  std::string to_string (const kiv_byte *addr, const struct type *type,
			 const char *format) const override;
  bool from_string (kiv_byte *addr, const struct type *type,
		    const std::string &string) const override;
  LONGEST to_longest (const kiv_byte *addr,
		      const struct type *type) const override;
  void from_longest (kiv_byte *addr, const struct type *type,
		     LONGEST val) const override;
  void from_ulongest (kiv_byte *addr, const struct type *type,
		      ULONGEST val) const override;
  double to_host_double (const kiv_byte *addr,
			 const struct type *type) const override;
  void from_host_double (kiv_byte *addr, const struct type *type,
			 double val) const override;
  void convert (const kiv_byte *from, const struct type *from_type,
		kiv_byte *to, const struct type *to_type) const override;
  void binop (enum exp_opcode opcode,
	      const kiv_byte *x, const struct type *type_x,
	      const kiv_byte *y, const struct type *type_y,
	      kiv_byte *res, const struct type *type_res) const override;
  int compare (const kiv_byte *x, const struct type *type_x,
	       const kiv_byte *y, const struct type *type_y) const override;

  struct kiv_mpfr
  {
    mpfr_t val;

    explicit kiv_mpfr (const struct type *type)
    {
      const struct floatformat *fmt = floatformat_from_type (type);
      mpfr_init2 (val, floatformat_mantissa_bits (fmt));
    }
    explicit kiv_mpfr (const kiv_mpfr &source)
    {
      mpfr_init2 (val, mpfr_get_prec (source.val));
    }
    explicit kiv_mpfr (mpfr_prec_t prec) { mpfr_init2 (val, prec); }
    ~kiv_mpfr () { mpfr_clear (val); }
  };

  void from_target (const struct floatformat *fmt, const kiv_byte *addr,
		    kiv_mpfr &to) const;
  void from_target (const struct type *type, const kiv_byte *addr,
		    kiv_mpfr &to) const
  { from_target (floatformat_from_type (type), addr, to); }
  void to_target (const struct floatformat *fmt, const kiv_mpfr &from,
		  kiv_byte *addr) const;
  void to_target (const struct type *type, const kiv_mpfr &from,
		  kiv_byte *addr) const
  {
    memset (addr, 0, type->length ());
    to_target (floatformat_from_type (type), from, addr);
  }
};

void
mpfr_float_ops::from_target (const struct floatformat *fmt,
			     const kiv_byte *orig_from, kiv_mpfr &to) const
{
  const kiv_byte *from = orig_from;
  check_totalsize (fmt);

  enum float_class cls = floatformat_classify (fmt, from);
  if (cls == float_class_infinite)
    {
      mpfr_set_inf (to.val, floatformat_is_negative (fmt, from) ? -1 : 1);
      return;
    }
  if (cls == float_class_nan)
    {
      mpfr_set_nan (to.val);
      return;
    }

  kiv_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, from, newfrom);
  if (order != fmt->byteorder)
    from = newfrom;

  if (fmt->half_format != nullptr)
    {
      kiv_mpfr top (to), bot (to);
      from_target (fmt->half_format, from, top);
      if (mpfr_zero_p (top.val))
	{
	  mpfr_set (to.val, top.val, MPFR_RNDN);
	  return;
	}
      from_target (fmt->half_format, from + fmt->totalsize / 16, bot);
      mpfr_add (to.val, top.val, bot.val, MPFR_RNDN);
      return;
    }

  long exponent = get_field (from, order, fmt->totalsize, fmt->exp_pos,
			     fmt->exp_width);
  unsigned mant_bits_left = fmt->man_len;
  unsigned mant_off = fmt->man_pos;
  mpfr_set_zero (to.val, 0);

  if (exponent == 0)
    exponent = 1 - fmt->exp_offset;
  else if (exponent != (long) fmt->exp_special)
    {
      exponent -= fmt->exp_offset;
      if (fmt->int_bit_kind == int_bit_implied)
	mpfr_set_ui_2exp (to.val, 1, exponent, MPFR_RNDN);
      else
	exponent++;
    }

  kiv_mpfr tmp (to);
  while (mant_bits_left > 0)
    {
      unsigned mant_bits = std::min (32u, mant_bits_left);
      unsigned long mant = get_field (from, order, fmt->totalsize, mant_off,
				      mant_bits);
      mpfr_set_ui (tmp.val, mant, MPFR_RNDN);
      mpfr_mul_2si (tmp.val, tmp.val, exponent - mant_bits, MPFR_RNDN);
      mpfr_add (to.val, to.val, tmp.val, MPFR_RNDN);
      exponent -= mant_bits;
      mant_off += mant_bits;
      mant_bits_left -= mant_bits;
    }

  if (get_field (from, order, fmt->totalsize, fmt->sign_pos, 1))
    mpfr_neg (to.val, to.val, MPFR_RNDN);
}

void
mpfr_float_ops::to_target (const struct floatformat *fmt,
			   const kiv_mpfr &from, kiv_byte *orig_to) const
{
  check_totalsize (fmt);

  kiv_byte newto[FLOATFORMAT_LARGEST_BYTES];
  enum floatformat_byteorders order = (fmt->byteorder == floatformat_little
				       ? floatformat_little : floatformat_big);
  kiv_byte *to = (order != fmt->byteorder) ? newto : orig_to;
  memset (to, 0, floatformat_byte_length (fmt));

  if (fmt->half_format != nullptr)
    {
      kiv_mpfr top (floatformat_mantissa_bits (fmt->half_format));
      kiv_mpfr bot (floatformat_mantissa_bits (fmt->half_format));

      mpfr_set (top.val, from.val, MPFR_RNDN);
      if (mpfr_inf_p (top.val))
	mpfr_set_zero (bot.val, 0);
      else
	mpfr_sub (bot.val, from.val, top.val, MPFR_RNDN);

      to_target (fmt->half_format, top, to);
      to_target (fmt->half_format, bot, to + fmt->totalsize / 16);
      if (to != orig_to)
	floatformat_normalize_byteorder (fmt, newto, orig_to);
      return;
    }

  kiv_mpfr tmp (from);
  mpfr_set (tmp.val, from.val, MPFR_RNDN);

  if (mpfr_zero_p (tmp.val))
    goto finalize;

  if (mpfr_nan_p (tmp.val))
    {
      put_field (to, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		 fmt->exp_special);
      put_field (to, order, fmt->totalsize, fmt->man_pos, fmt->man_len, 1);
      goto finalize;
    }

  if (mpfr_sgn (tmp.val) < 0)
    {
      put_field (to, order, fmt->totalsize, fmt->sign_pos, 1, 1);
      mpfr_neg (tmp.val, tmp.val, MPFR_RNDN);
    }

  if (mpfr_inf_p (tmp.val))
    {
      put_field (to, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		 fmt->exp_special);
      goto finalize;
    }

  {
    mpfr_exp_t exponent;
    mpfr_frexp (&exponent, tmp.val, tmp.val, MPFR_RNDN);

    if (exponent + fmt->exp_offset <= 0)
      {
	put_field (to, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		   0);
	put_field (to, order, fmt->totalsize, fmt->man_pos, fmt->man_len, 0);
	goto finalize;
      }

    if (exponent + fmt->exp_offset >= (1 << fmt->exp_width))
      {
	put_field (to, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
		   fmt->exp_special);
	put_field (to, order, fmt->totalsize, fmt->man_pos, fmt->man_len, 0);
	goto finalize;
      }

    put_field (to, order, fmt->totalsize, fmt->exp_pos, fmt->exp_width,
	       exponent + fmt->exp_offset - 1);

    unsigned mant_bits_left = fmt->man_len;
    unsigned mant_off = fmt->man_pos;
    while (mant_bits_left > 0)
      {
	unsigned mant_bits = std::min (32u, mant_bits_left);

	mpfr_mul_2ui (tmp.val, tmp.val, 32, MPFR_RNDN);
	unsigned long mant_long = mpfr_get_ui (tmp.val, MPFR_RNDZ)
				  & 0xffffffffL;
	mpfr_sub_ui (tmp.val, tmp.val, mant_long, MPFR_RNDZ);

	if (mant_bits_left == fmt->man_len
	    && fmt->int_bit_kind == int_bit_implied)
	  {
	    mant_long <<= 1;
	    mant_long &= 0xffffffffL;
	    if (mant_bits == 32)
	      mant_bits -= 1;
	  }

	if (mant_bits < 32)
	  mant_long >>= 32 - mant_bits;

	put_field (to, order, fmt->totalsize, mant_off, mant_bits, mant_long);
	mant_off += mant_bits;
	mant_bits_left -= mant_bits;
      }
  }

finalize:
  if (to != orig_to)
    floatformat_normalize_byteorder (fmt, newto, orig_to);
}

std::string
mpfr_float_ops::to_string (const kiv_byte *addr, const struct type *type,
			   const char *format) const
{
  const struct floatformat *fmt = floatformat_from_type (type);

  if (format == nullptr)
    {
      if (!floatformat_is_valid (fmt, addr))
	return "<invalid float value>";
      enum float_class cls = floatformat_classify (fmt, addr);
      if (cls == float_class_nan)
	return string_printf ("%snan(0x%s)",
			      floatformat_is_negative (fmt, addr) ? "-" : "",
			      floatformat_mantissa (fmt, addr));
      if (cls == float_class_infinite)
	return string_printf ("%sinf",
			      floatformat_is_negative (fmt, addr) ? "-" : "");
    }

  std::string host_format = floatformat_printf_format (fmt, format, 'R');

  kiv_mpfr tmp (type);
  from_target (type, addr, tmp);

  int size = mpfr_snprintf (NULL, 0, host_format.c_str (), tmp.val);
  std::string str (size, '\0');
  mpfr_sprintf (&str[0], host_format.c_str (), tmp.val);
  return str;
}

bool
mpfr_float_ops::from_string (kiv_byte *addr, const struct type *type,
			     const std::string &in) const
{
  kiv_mpfr tmp (type);

  char *endptr;
  mpfr_strtofr (tmp.val, in.c_str (), &endptr, 0, MPFR_RNDN);

  if (endptr == in.c_str () || *endptr != '\0')
    return false;

  to_target (type, tmp, addr);
  return true;
}

LONGEST
mpfr_float_ops::to_longest (const kiv_byte *addr,
			    const struct type *type) const
{
  kiv_mpfr tmp (type);
  from_target (type, addr, tmp);
  return mpfr_get_sj (tmp.val, MPFR_RNDZ);
}

void
mpfr_float_ops::from_longest (kiv_byte *addr, const struct type *type,
			      LONGEST from) const
{
  kiv_mpfr tmp (type);
  mpfr_set_sj (tmp.val, from, MPFR_RNDN);
  to_target (type, tmp, addr);
}

void
mpfr_float_ops::from_ulongest (kiv_byte *addr, const struct type *type,
			       ULONGEST from) const
{
  kiv_mpfr tmp (type);
  mpfr_set_uj (tmp.val, from, MPFR_RNDN);
  to_target (type, tmp, addr);
}

double
mpfr_float_ops::to_host_double (const kiv_byte *addr,
				const struct type *type) const
{
  kiv_mpfr tmp (type);
  from_target (type, addr, tmp);
  return mpfr_get_d (tmp.val, MPFR_RNDN);
}

void
mpfr_float_ops::from_host_double (kiv_byte *addr, const struct type *type,
				  double from) const
{
  kiv_mpfr tmp (type);
  mpfr_set_d (tmp.val, from, MPFR_RNDN);
  to_target (type, tmp, addr);
}

void
mpfr_float_ops::convert (const kiv_byte *from, const struct type *from_type,
			 kiv_byte *to, const struct type *to_type) const
{
  kiv_mpfr from_tmp (from_type), to_tmp (to_type);
  from_target (from_type, from, from_tmp);
  mpfr_set (to_tmp.val, from_tmp.val, MPFR_RNDN);
  to_target (to_type, to_tmp, to);
}

void
mpfr_float_ops::binop (enum exp_opcode op,
		       const kiv_byte *x, const struct type *type_x,
		       const kiv_byte *y, const struct type *type_y,
		       kiv_byte *res, const struct type *type_res) const
{
  kiv_mpfr x_tmp (type_x), y_tmp (type_y), tmp (type_res);

  from_target (type_x, x, x_tmp);
  from_target (type_y, y, y_tmp);

  switch (op)
    {
    case BINOP_ADD:
      mpfr_add (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    case BINOP_SUB:
      mpfr_sub (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    case BINOP_MUL:
      mpfr_mul (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    case BINOP_DIV:
      mpfr_div (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    case BINOP_EXP:
      mpfr_pow (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    case BINOP_MIN:
      mpfr_min (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    case BINOP_MAX:
      mpfr_max (tmp.val, x_tmp.val, y_tmp.val, MPFR_RNDN);
      break;
    default:
      error ("Integer-only operation on floating point number.");
    }

  to_target (type_res, tmp, res);
}

int
mpfr_float_ops::compare (const kiv_byte *x, const struct type *type_x,
			 const kiv_byte *y, const struct type *type_y) const
{
  kiv_mpfr x_tmp (type_x), y_tmp (type_y);
  from_target (type_x, x, x_tmp);
  from_target (type_y, y, y_tmp);

  if (mpfr_equal_p (x_tmp.val, y_tmp.val))
    return 0;
  else if (mpfr_less_p (x_tmp.val, y_tmp.val))
    return -1;
  else
    return 1;
}

/* Decimal floating point.  */

static void
check_decimal_length (const struct type *type)
{
  int len = type->length ();
  if (len != 4 && len != 8 && len != 16)
    error ("Unknown decimal floating point type.");
}

/* Bring the bytes of a decimal value into host (little-endian) order, or
   back.  */

static void
match_endianness (const kiv_byte *from, const struct type *type,
		  kiv_byte *to)
{
  kiv_assert (type->code () == TYPE_CODE_DECFLOAT);
  int len = type->length ();
  if (type_byte_order (type) == MIRT_ENDIAN_BIG)
    for (int i = 0; i < len; i++)
      to[i] = from[len - i - 1];
  else
    memcpy (to, from, len);
}

static void
set_decnumber_context (decContext *ctx, const struct type *type)
{
  kiv_assert (type->code () == TYPE_CODE_DECFLOAT);
  switch (type->length ())
    {
    case 4:
      decContextDefault (ctx, DEC_KIND_DECIMAL32);
      break;
    case 8:
      decContextDefault (ctx, DEC_KIND_DECIMAL64);
      break;
    case 16:
      decContextDefault (ctx, DEC_KIND_DECIMAL128);
      break;
    }
  ctx->traps = 0;
}

static void
decimal_raise_invalid (decContext *ctx)
{
  const uint32_t invalid = (STATUS_CONVERSION_SYNTAX
			    | STATUS_DIVISION_IMPOSSIBLE
			    | STATUS_DIVISION_UNDEFINED
			    | STATUS_INSUFFICIENT_STORAGE
			    | STATUS_INVALID_CONTEXT
			    | STATUS_INVALID_OPERATION);
  if (ctx->status & invalid)
    {
      /* Leave only the invalid-operation conditions, so that the text
	 names one of them.  */
      ctx->status &= invalid;
      error ("Cannot perform operation: %s", decContextStatusToString (ctx));
    }
}

static void
decimal_decode (const kiv_byte *from, const struct type *type, decNumber *to)
{
  kiv_byte dec[16];
  match_endianness (from, type, dec);

  switch (type->length ())
    {
    case 4:
      {
	decimal32 d;
	memcpy (&d, dec, 4);
	decimal32ToNumber (&d, to);
      }
      break;
    case 8:
      {
	decimal64 d;
	memcpy (&d, dec, 8);
	decimal64ToNumber (&d, to);
      }
      break;
    case 16:
      {
	decimal128 d;
	memcpy (&d, dec, 16);
	decimal128ToNumber (&d, to);
      }
      break;
    default:
      error ("Unknown decimal floating point type.");
    }
}

static void
decimal_encode (const decNumber *from, kiv_byte *to, const struct type *type)
{
  kiv_byte dec[16];
  decContext set;
  set_decnumber_context (&set, type);

  switch (type->length ())
    {
    case 4:
      {
	decimal32 d;
	decimal32FromNumber (&d, from, &set);
	memcpy (dec, &d, 4);
      }
      break;
    case 8:
      {
	decimal64 d;
	decimal64FromNumber (&d, from, &set);
	memcpy (dec, &d, 8);
      }
      break;
    case 16:
      {
	decimal128 d;
	decimal128FromNumber (&d, from, &set);
	memcpy (dec, &d, 16);
      }
      break;
    default:
      error ("Unknown decimal floating point type.");
    }

  match_endianness (dec, type, to);
}

typedef decNumberWithDigits<DECNUMDIGITS> dec_number;

class decimal_float_ops : public target_float_ops
{
public:
  std::string to_string (const kiv_byte *addr, const struct type *type,
			 const char *format) const override;
  bool from_string (kiv_byte *addr, const struct type *type,
		    const std::string &string) const override;
  LONGEST to_longest (const kiv_byte *addr,
		      const struct type *type) const override;
  void from_longest (kiv_byte *addr, const struct type *type,
		     LONGEST val) const override;
  void from_ulongest (kiv_byte *addr, const struct type *type,
		      ULONGEST val) const override;
  double to_host_double (const kiv_byte *addr,
			 const struct type *type) const override
  {
    internal_error ("%s: invalid operation on decimal float",
		    "to_host_double");
  }
  void from_host_double (kiv_byte *addr, const struct type *type,
			 double val) const override
  {
    internal_error ("%s: invalid operation on decimal float",
		    "from_host_double");
  }
  void convert (const kiv_byte *from, const struct type *from_type,
		kiv_byte *to, const struct type *to_type) const override;
  void binop (enum exp_opcode opcode,
	      const kiv_byte *x, const struct type *type_x,
	      const kiv_byte *y, const struct type *type_y,
	      kiv_byte *res, const struct type *type_res) const override;
  int compare (const kiv_byte *x, const struct type *type_x,
	       const kiv_byte *y, const struct type *type_y) const override;
};

std::string
decimal_float_ops::to_string (const kiv_byte *addr, const struct type *type,
			      const char *format) const
{
  check_decimal_length (type);

  kiv_byte dec[16];
  match_endianness (addr, type, dec);
  char buf[43];

  switch (type->length ())
    {
    case 4:
      {
	decimal32 d;
	memcpy (&d, dec, 4);
	decimal32ToString (&d, buf);
      }
      break;
    case 8:
      {
	decimal64 d;
	memcpy (&d, dec, 8);
	decimal64ToString (&d, buf);
      }
      break;
    default:
      {
	decimal128 d;
	memcpy (&d, dec, 16);
	decimal128ToString (&d, buf);
      }
      break;
    }
  return buf;
}

bool
decimal_float_ops::from_string (kiv_byte *addr, const struct type *type,
				const std::string &string) const
{
  check_decimal_length (type);

  decContext set;
  kiv_byte dec[16];
  set_decnumber_context (&set, type);

  switch (type->length ())
    {
    case 4:
      {
	decimal32 d;
	decimal32FromString (&d, string.c_str (), &set);
	memcpy (dec, &d, 4);
      }
      break;
    case 8:
      {
	decimal64 d;
	decimal64FromString (&d, string.c_str (), &set);
	memcpy (dec, &d, 8);
      }
      break;
    default:
      {
	decimal128 d;
	decimal128FromString (&d, string.c_str (), &set);
	memcpy (dec, &d, 16);
      }
      break;
    }

  match_endianness (dec, type, addr);
  decimal_raise_invalid (&set);
  return true;
}

LONGEST
decimal_float_ops::to_longest (const kiv_byte *addr,
			       const struct type *type) const
{
  std::string str = to_string (addr, type, nullptr);
  return strtoll (str.c_str (), NULL, 10);
}

void
decimal_float_ops::from_longest (kiv_byte *addr, const struct type *type,
				 LONGEST from) const
{
  check_decimal_length (type);
  if ((int32_t) from != from)
    error ("Conversion of large integer to a "
	   "decimal floating type is not supported.");

  dec_number number;
  decNumberFromInt32 (number.get (), (int32_t) from);
  decimal_encode (number.get (), addr, type);
}

void
decimal_float_ops::from_ulongest (kiv_byte *addr, const struct type *type,
				  ULONGEST from) const
{
  check_decimal_length (type);
  if ((uint32_t) from != from)
    error ("Conversion of large integer to a "
	   "decimal floating type is not supported.");

  dec_number number;
  decNumberFromUInt32 (number.get (), (uint32_t) from);
  decimal_encode (number.get (), addr, type);
}

void
decimal_float_ops::binop (enum exp_opcode op,
			  const kiv_byte *x, const struct type *type_x,
			  const kiv_byte *y, const struct type *type_y,
			  kiv_byte *res, const struct type *type_res) const
{
  check_decimal_length (type_x);
  check_decimal_length (type_y);
  check_decimal_length (type_res);

  decContext set;
  dec_number number1, number2, number3;

  decimal_decode (x, type_x, number1.get ());
  decimal_decode (y, type_y, number2.get ());

  set_decnumber_context (&set, type_res);

  switch (op)
    {
    case BINOP_ADD:
      decNumberAdd (number3.get (), number1.get (), number2.get (), &set);
      break;
    case BINOP_SUB:
      decNumberSubtract (number3.get (), number1.get (), number2.get (),
			 &set);
      break;
    case BINOP_MUL:
      decNumberMultiply (number3.get (), number1.get (), number2.get (),
			 &set);
      break;
    case BINOP_DIV:
      decNumberDivide (number3.get (), number1.get (), number2.get (), &set);
      break;
    case BINOP_EXP:
      decNumberPower (number3.get (), number1.get (), number2.get (), &set);
      break;
    default:
      error ("Operation not valid for decimal floating point number.");
    }

  decimal_raise_invalid (&set);
  decimal_encode (number3.get (), res, type_res);
}

int
decimal_float_ops::compare (const kiv_byte *x, const struct type *type_x,
			    const kiv_byte *y, const struct type *type_y) const
{
  check_decimal_length (type_x);
  check_decimal_length (type_y);

  dec_number number1, number2, result;
  decContext set;

  decimal_decode (x, type_x, number1.get ());
  decimal_decode (y, type_y, number2.get ());

  set_decnumber_context (&set, (type_x->length () > type_y->length ()
				? type_x : type_y));

  decNumberCompare (result.get (), number1.get (), number2.get (), &set);
  decimal_raise_invalid (&set);

  if (decNumberIsNaN (result.get ()))
    error ("Comparison with an invalid number (NaN).");
  else if (decNumberIsZero (result.get ()))
    return 0;
  else if (decNumberIsNegative (result.get ()))
    return -1;
  else
    return 1;
}

void
decimal_float_ops::convert (const kiv_byte *from,
			    const struct type *from_type,
			    kiv_byte *to, const struct type *to_type) const
{
  check_decimal_length (from_type);
  check_decimal_length (to_type);

  dec_number number;
  decimal_decode (from, from_type, number.get ());
  decimal_encode (number.get (), to, to_type);
}

/* Choosing the implementation.  */

enum target_float_ops_kind
{
  choice_host_float,
  choice_host_double,
  choice_host_long_double,
  choice_mpfr,
  choice_decimal,
};

static enum target_float_ops_kind
get_target_float_ops_kind (const struct type *type)
{
  switch (type->code ())
    {
    case TYPE_CODE_FLT:
      {
	const struct floatformat *fmt = floatformat_from_type (type);
	if (fmt == &floatformat_ieee_single_little)
	  return choice_host_float;
	if (fmt == &floatformat_ieee_double_little)
	  return choice_host_double;
	if (fmt == &floatformat_i387_ext)
	  return choice_host_long_double;
	return choice_mpfr;
      }
    case TYPE_CODE_DECFLOAT:
      return choice_decimal;
    default:
      internal_error ("%s: unexpected type code", __func__);
    }
}

static const target_float_ops *
get_target_float_ops (enum target_float_ops_kind kind)
{
  switch (kind)
    {
    case choice_host_float:
      {
	static host_float_ops<float> host_float_ops_float;
	return &host_float_ops_float;
      }
    case choice_host_double:
      {
	static host_float_ops<double> host_float_ops_double;
	return &host_float_ops_double;
      }
    case choice_host_long_double:
      {
	static host_float_ops<long double> host_float_ops_long_double;
	return &host_float_ops_long_double;
      }
    case choice_mpfr:
      {
	static mpfr_float_ops binary_float_ops;
	return &binary_float_ops;
      }
    case choice_decimal:
      {
	static decimal_float_ops decimal_float_ops;
	return &decimal_float_ops;
      }
    default:
      internal_error ("%s: unexpected target float ops kind", __func__);
    }
}

static const target_float_ops *
get_target_float_ops (const struct type *type)
{
  return get_target_float_ops (get_target_float_ops_kind (type));
}

static const target_float_ops *
get_target_float_ops (const struct type *type1, const struct type *type2)
{
  kiv_assert (type1->code () == type2->code ());
  enum target_float_ops_kind kind1 = get_target_float_ops_kind (type1);
  enum target_float_ops_kind kind2 = get_target_float_ops_kind (type2);
  return get_target_float_ops (std::max (kind1, kind2));
}

static bool
target_float_same_category_p (const struct type *type1,
			      const struct type *type2)
{
  return type1->code () == type2->code ();
}

static bool
target_float_same_format_p (const struct type *type1,
			    const struct type *type2)
{
  if (!target_float_same_category_p (type1, type2))
    return false;

  switch (type1->code ())
    {
    case TYPE_CODE_FLT:
      return floatformat_from_type (type1) == floatformat_from_type (type2);
    case TYPE_CODE_DECFLOAT:
      return (type1->length () == type2->length ()
	      && type_byte_order (type1) == type_byte_order (type2));
    default:
      internal_error ("%s: unexpected type code", __func__);
    }
}

static int
target_float_format_length (const struct type *type)
{
  switch (type->code ())
    {
    case TYPE_CODE_FLT:
      return floatformat_byte_length (floatformat_from_type (type));
    case TYPE_CODE_DECFLOAT:
      return type->length ();
    default:
      internal_error ("%s: unexpected type code", __func__);
    }
}

/* Entry points.  */

bool
target_float_is_valid (const kiv_byte *addr, const struct type *type)
{
  if (type->code () == TYPE_CODE_FLT)
    return floatformat_is_valid (floatformat_from_type (type), addr);
  if (type->code () == TYPE_CODE_DECFLOAT)
    return true;
  internal_error ("%s: unexpected type code", __func__);
}

bool
target_float_is_zero (const kiv_byte *addr, const struct type *type)
{
  if (type->code () == TYPE_CODE_FLT)
    return (floatformat_classify (floatformat_from_type (type), addr)
	    == float_class_zero);
  if (type->code () == TYPE_CODE_DECFLOAT)
    {
      check_decimal_length (type);
      dec_number number;
      decimal_decode (addr, type, number.get ());
      return decNumberIsZero (number.get ());
    }
  internal_error ("%s: unexpected type code", __func__);
}

std::string
target_float_to_string (const kiv_byte *addr, const struct type *type,
			const char *format)
{
  if (format == nullptr && type->code () == TYPE_CODE_FLT)
    {
      const struct floatformat *fmt = floatformat_from_type (type);

      if (!floatformat_is_valid (fmt, addr))
	return "<invalid float value>";

      enum float_class cls = floatformat_classify (fmt, addr);
      if (cls == float_class_nan)
	return string_printf ("%snan(0x%s)",
			      floatformat_is_negative (fmt, addr) ? "-" : "",
			      floatformat_mantissa (fmt, addr));
      if (cls == float_class_infinite)
	return string_printf ("%sinf",
			      floatformat_is_negative (fmt, addr) ? "-" : "");
    }

  return get_target_float_ops (type)->to_string (addr, type, format);
}

bool
target_float_from_string (kiv_byte *addr, const struct type *type,
			  const std::string &string)
{
  return get_target_float_ops (type)->from_string (addr, type, string);
}

LONGEST
target_float_to_longest (const kiv_byte *addr, const struct type *type)
{
  return get_target_float_ops (type)->to_longest (addr, type);
}

void
target_float_from_longest (kiv_byte *addr, const struct type *type,
			   LONGEST val)
{
  get_target_float_ops (type)->from_longest (addr, type, val);
}

void
target_float_from_ulongest (kiv_byte *addr, const struct type *type,
			    ULONGEST val)
{
  get_target_float_ops (type)->from_ulongest (addr, type, val);
}

double
target_float_to_host_double (const kiv_byte *addr, const struct type *type)
{
  return get_target_float_ops (type)->to_host_double (addr, type);
}

void
target_float_from_host_double (kiv_byte *addr, const struct type *type,
			       double val)
{
  get_target_float_ops (type)->from_host_double (addr, type, val);
}

void
target_float_convert (const kiv_byte *from, const struct type *from_type,
		      kiv_byte *to, const struct type *to_type)
{
  if (!target_float_same_category_p (from_type, to_type))
    {
      std::string str = target_float_to_string (from, from_type);
      target_float_from_string (to, to_type, str);
      return;
    }

  if (!target_float_same_format_p (from_type, to_type))
    {
      get_target_float_ops (from_type, to_type)->convert (from, from_type,
							   to, to_type);
      return;
    }

  memset (to, 0, to_type->length ());
  memcpy (to, from, target_float_format_length (to_type));
}

void
target_float_binop (enum exp_opcode opcode,
		    const kiv_byte *x, const struct type *type_x,
		    const kiv_byte *y, const struct type *type_y,
		    kiv_byte *res, const struct type *type_res)
{
  kiv_assert (target_float_same_category_p (type_x, type_res));
  kiv_assert (target_float_same_category_p (type_y, type_res));

  get_target_float_ops (type_x, type_y)->binop (opcode, x, type_x, y, type_y,
						res, type_res);
}

int
target_float_compare (const kiv_byte *x, const struct type *type_x,
		      const kiv_byte *y, const struct type *type_y)
{
  kiv_assert (target_float_same_category_p (type_x, type_y));

  return get_target_float_ops (type_x, type_y)->compare (x, type_x,
							  y, type_y);
}
