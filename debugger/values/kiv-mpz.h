/* Arbitrary-precision integers, rationals and floats over GMP: import
   from and export to target bytes of a given size, byte order and
   signedness, with a range check on export.  */

#ifndef DEBUGGER_VALUES_KIV_MPZ_H
#define DEBUGGER_VALUES_KIV_MPZ_H

#include "kivsupport/array-view.h"
#include "kivsupport/common-utils.h"
#include "mirt/mirt.h"

#include <gmp.h>
#include <string>
#include <type_traits>

typedef unsigned char kiv_byte;

/* Format with GMP's printf extensions into a new string.  */
extern std::string gmp_string_printf (const char *fmt, ...);

struct kiv_mpq;
struct kiv_mpf;

struct kiv_mpz
{
  kiv_mpz () { mpz_init (m_val); }
  kiv_mpz (const mpz_t other)
  {
    mpz_init (m_val);
    mpz_set (m_val, other);
  }
  kiv_mpz (const kiv_mpz &other)
  {
    mpz_init (m_val);
    mpz_set (m_val, other.m_val);
  }
  kiv_mpz (kiv_mpz &&other)
  {
    mpz_init (m_val);
    mpz_swap (m_val, other.m_val);
  }
  template<typename T,
	   typename = std::enable_if_t<std::is_integral<T>::value>>
  kiv_mpz (T src)
  {
    mpz_init (m_val);
    set (src);
  }
  ~kiv_mpz () { mpz_clear (m_val); }

  kiv_mpz &operator= (const kiv_mpz &other)
  {
    mpz_set (m_val, other.m_val);
    return *this;
  }
  kiv_mpz &operator= (kiv_mpz &&other)
  {
    mpz_swap (m_val, other.m_val);
    return *this;
  }
  template<typename T,
	   typename = std::enable_if_t<std::is_integral<T>::value>>
  kiv_mpz &operator= (T src)
  {
    set (src);
    return *this;
  }

  /* Parse TEXT in BASE; false when it is not a number.  */
  bool set (const char *str, int base)
  {
    return mpz_set_str (m_val, str, base) == 0;
  }

  /* A number from the bytes of BUF, in BYTE_ORDER, unsigned or two's
     complement.  */
  void read (kiv::array_view<const kiv_byte> buf, enum mirt_endian byte_order,
	     bool unsigned_p);

  /* Store the number into BUF, checked for range (an error when it does
     not fit).  */
  void write (kiv::array_view<kiv_byte> buf, enum mirt_endian byte_order,
	      bool unsigned_p) const
  {
    export_bits (buf, byte_order == MIRT_ENDIAN_BIG ? 1 : -1, unsigned_p,
		 true);
  }

  /* The same, cutting the number to the buffer instead.  */
  void truncate (kiv::array_view<kiv_byte> buf, enum mirt_endian byte_order,
		 bool unsigned_p) const
  {
    export_bits (buf, byte_order == MIRT_ENDIAN_BIG ? 1 : -1, unsigned_p,
		 false);
  }

  /* ENDIAN: 1 most significant byte first, -1 least significant first,
     0 host order.  */
  void export_bits (kiv::array_view<kiv_byte> buf, int endian, bool unsigned_p,
		    bool safe) const;

  template<typename T> T as_integer () const
  {
    T result;
    export_bits (kiv::array_view<kiv_byte> ((kiv_byte *) &result,
					    sizeof (result)),
		 0, !std::is_signed<T>::value, true);
    return result;
  }

  template<typename T> T as_integer_truncate () const
  {
    T result;
    export_bits (kiv::array_view<kiv_byte> ((kiv_byte *) &result,
					    sizeof (result)),
		 0, !std::is_signed<T>::value, false);
    return result;
  }

  std::string str () const { return gmp_string_printf ("%Zd", m_val); }

  static kiv_mpz pow (unsigned long base, unsigned long exp)
  {
    kiv_mpz result;
    mpz_ui_pow_ui (result.m_val, base, exp);
    return result;
  }

  kiv_mpz pow (unsigned long exp) const
  {
    kiv_mpz result;
    mpz_pow_ui (result.m_val, m_val, exp);
    return result;
  }

  void negate () { mpz_neg (m_val, m_val); }
  void complement () { mpz_com (m_val, m_val); }

  /* Remainder of truncating division by 2 to N (keeps the sign).  */
  void mask (unsigned long n) { mpz_tdiv_r_2exp (m_val, m_val, n); }

  int sgn () const { return mpz_sgn (m_val); }
  explicit operator bool () const { return sgn () != 0; }

  kiv_mpz &operator*= (long other)
  {
    mpz_mul_si (m_val, m_val, other);
    return *this;
  }
  kiv_mpz operator* (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_mul (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz operator/ (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_tdiv_q (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz operator% (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_tdiv_r (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz &operator+= (unsigned long other)
  {
    mpz_add_ui (m_val, m_val, other);
    return *this;
  }
  kiv_mpz &operator+= (const kiv_mpz &other)
  {
    mpz_add (m_val, m_val, other.m_val);
    return *this;
  }
  kiv_mpz operator+ (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_add (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz &operator-= (unsigned long other)
  {
    mpz_sub_ui (m_val, m_val, other);
    return *this;
  }
  kiv_mpz &operator-= (const kiv_mpz &other)
  {
    mpz_sub (m_val, m_val, other.m_val);
    return *this;
  }
  kiv_mpz operator- (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_sub (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz operator- () const
  {
    kiv_mpz result;
    mpz_neg (result.m_val, m_val);
    return result;
  }
  kiv_mpz &operator<<= (unsigned long nbits)
  {
    mpz_mul_2exp (m_val, m_val, nbits);
    return *this;
  }
  kiv_mpz operator<< (unsigned long nbits) const &
  {
    kiv_mpz result;
    mpz_mul_2exp (result.m_val, m_val, nbits);
    return result;
  }
  kiv_mpz operator<< (unsigned long nbits) &&
  {
    mpz_mul_2exp (m_val, m_val, nbits);
    return std::move (*this);
  }
  kiv_mpz operator>> (unsigned long nbits) const
  {
    kiv_mpz result;
    mpz_fdiv_q_2exp (result.m_val, m_val, nbits);
    return result;
  }
  kiv_mpz &operator>>= (unsigned long nbits)
  {
    mpz_fdiv_q_2exp (m_val, m_val, nbits);
    return *this;
  }
  kiv_mpz operator& (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_and (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz operator| (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_ior (result.m_val, m_val, other.m_val);
    return result;
  }
  kiv_mpz operator^ (const kiv_mpz &other) const
  {
    kiv_mpz result;
    mpz_xor (result.m_val, m_val, other.m_val);
    return result;
  }

  bool operator== (const kiv_mpz &other) const
  { return mpz_cmp (m_val, other.m_val) == 0; }
  bool operator!= (const kiv_mpz &other) const { return !(*this == other); }
  bool operator< (const kiv_mpz &other) const
  { return mpz_cmp (m_val, other.m_val) < 0; }
  bool operator<= (const kiv_mpz &other) const
  { return mpz_cmp (m_val, other.m_val) <= 0; }
  bool operator> (const kiv_mpz &other) const
  { return mpz_cmp (m_val, other.m_val) > 0; }
  bool operator>= (const kiv_mpz &other) const
  { return mpz_cmp (m_val, other.m_val) >= 0; }
  bool operator== (long other) const { return mpz_cmp_si (m_val, other) == 0; }
  bool operator< (long other) const { return mpz_cmp_si (m_val, other) < 0; }
  bool operator> (long other) const { return mpz_cmp_si (m_val, other) > 0; }

  /* The raw GMP number, for code that calls GMP directly.  */
  mpz_t &val () { return m_val; }
  const mpz_t &val () const { return m_val; }

private:
  template<typename T> void set (T src);

  friend struct kiv_mpq;
  friend struct kiv_mpf;

  mpz_t m_val;
};

template<typename T>
void
kiv_mpz::set (T src)
{
  mpz_import (m_val, 1, -1, sizeof (T), 0, 0, &src);
  if constexpr (std::is_signed<T>::value)
    if (src < 0)
      {
	kiv_mpz neg_offset;
	mpz_ui_pow_ui (neg_offset.m_val, 2, sizeof (T) * 8);
	mpz_sub (m_val, m_val, neg_offset.m_val);
      }
}

struct kiv_mpq
{
  kiv_mpq () { mpq_init (m_val); }
  kiv_mpq (const mpq_t other)
  {
    mpq_init (m_val);
    mpq_set (m_val, other);
  }
  kiv_mpq (const kiv_mpq &other)
  {
    mpq_init (m_val);
    mpq_set (m_val, other.m_val);
  }
  kiv_mpq (kiv_mpq &&other)
  {
    mpq_init (m_val);
    mpq_swap (m_val, other.m_val);
  }
  kiv_mpq (const kiv_mpz &num, const kiv_mpz &denom)
  {
    mpq_init (m_val);
    mpz_set (mpq_numref (m_val), num.m_val);
    mpz_set (mpq_denref (m_val), denom.m_val);
    mpq_canonicalize (m_val);
  }
  kiv_mpq (long num, long denom)
  {
    mpq_init (m_val);
    mpq_set_si (m_val, num, denom);
    mpq_canonicalize (m_val);
  }
  ~kiv_mpq () { mpq_clear (m_val); }

  kiv_mpq &operator= (const kiv_mpq &other)
  {
    mpq_set (m_val, other.m_val);
    return *this;
  }
  kiv_mpq &operator= (kiv_mpq &&other)
  {
    mpq_swap (m_val, other.m_val);
    return *this;
  }
  kiv_mpq &operator= (const kiv_mpz &from)
  {
    mpq_set_z (m_val, from.m_val);
    return *this;
  }
  kiv_mpq &operator= (double d)
  {
    mpq_set_d (m_val, d);
    return *this;
  }

  int sgn () const { return mpq_sgn (m_val); }

  kiv_mpq operator+ (const kiv_mpq &o) const
  {
    kiv_mpq r;
    mpq_add (r.m_val, m_val, o.m_val);
    return r;
  }
  kiv_mpq operator- (const kiv_mpq &o) const
  {
    kiv_mpq r;
    mpq_sub (r.m_val, m_val, o.m_val);
    return r;
  }
  kiv_mpq operator* (const kiv_mpq &o) const
  {
    kiv_mpq r;
    mpq_mul (r.m_val, m_val, o.m_val);
    return r;
  }
  kiv_mpq operator/ (const kiv_mpq &o) const
  {
    kiv_mpq r;
    mpq_div (r.m_val, m_val, o.m_val);
    return r;
  }
  kiv_mpq &operator*= (const kiv_mpq &o)
  {
    mpq_mul (m_val, m_val, o.m_val);
    return *this;
  }
  kiv_mpq &operator/= (const kiv_mpq &o)
  {
    mpq_div (m_val, m_val, o.m_val);
    return *this;
  }
  bool operator== (const kiv_mpq &o) const { return mpq_cmp (m_val, o.m_val) == 0; }
  bool operator< (const kiv_mpq &o) const { return mpq_cmp (m_val, o.m_val) < 0; }

  std::string str () const { return gmp_string_printf ("%Qd", m_val); }

  /* Nearest integer, halves away from zero.  */
  kiv_mpz get_rounded () const;

  /* Truncated toward zero.  */
  kiv_mpz as_integer () const
  {
    kiv_mpz result;
    mpz_tdiv_q (result.m_val, mpq_numref (m_val), mpq_denref (m_val));
    return result;
  }

  double as_double () const { return mpq_get_d (m_val); }

  void read_fixed_point (kiv::array_view<const kiv_byte> buf,
			 enum mirt_endian byte_order, bool unsigned_p,
			 const kiv_mpq &scaling_factor);
  void write_fixed_point (kiv::array_view<kiv_byte> buf,
			  enum mirt_endian byte_order, bool unsigned_p,
			  const kiv_mpq &scaling_factor) const;

  mpq_t &val () { return m_val; }
  const mpq_t &val () const { return m_val; }

private:
  friend struct kiv_mpf;
  mpq_t m_val;
};

struct kiv_mpf
{
  kiv_mpf () { mpf_init (m_val); }
  ~kiv_mpf () { mpf_clear (m_val); }
  kiv_mpf (const kiv_mpf &) = delete;
  kiv_mpf &operator= (const kiv_mpf &) = delete;

  void read_fixed_point (kiv::array_view<const kiv_byte> buf,
			 enum mirt_endian byte_order, bool unsigned_p,
			 const kiv_mpq &scaling_factor)
  {
    kiv_mpq tmp_q;
    tmp_q.read_fixed_point (buf, byte_order, unsigned_p, scaling_factor);
    mpf_set_q (m_val, tmp_q.m_val);
  }

  std::string str (const char *fmt) const
  { return gmp_string_printf (fmt, m_val); }

private:
  mpf_t m_val;
};

#endif /* DEBUGGER_VALUES_KIV_MPZ_H */
