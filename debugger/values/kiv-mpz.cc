/* Arbitrary-precision numbers: byte import and export, rounding,
   fixed-point reading and writing, and GMP's allocation hooks.  */

#include "debugger/values/kiv-mpz.h"

#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"

#include <cstdarg>
#include <cstring>

std::string
gmp_string_printf (const char *fmt, ...)
{
  va_list vp;

  va_start (vp, fmt);
  int size = gmp_vsnprintf (nullptr, 0, fmt, vp);
  va_end (vp);

  std::string str (size, '\0');

  va_start (vp, fmt);
  gmp_vsprintf (&str[0], fmt, vp);
  va_end (vp);

  return str;
}

void
kiv_mpz::read (kiv::array_view<const kiv_byte> buf,
	       enum mirt_endian byte_order, bool unsigned_p)
{
  mpz_import (m_val, 1, 1, buf.size (),
	      byte_order == MIRT_ENDIAN_BIG ? 1 : -1, 0, buf.data ());

  if (!unsigned_p && buf.size () > 0)
    {
      /* Two's complement: a number with its top bit set is negative.  */
      kiv_mpz max_positive = kiv_mpz::pow (2, buf.size () * 8 - 1);
      if (mpz_cmp (m_val, max_positive.m_val) >= 0)
	{
	  kiv_mpz offset = kiv_mpz::pow (2, buf.size () * 8);
	  mpz_sub (m_val, m_val, offset.m_val);
	}
    }
}

void
kiv_mpz::export_bits (kiv::array_view<kiv_byte> buf, int endian,
		      bool unsigned_p, bool safe) const
{
  if (mpz_sgn (m_val) == 0)
    {
      memset (buf.data (), 0, buf.size ());
      return;
    }

  kiv_assert (buf.size () > 0);

  kiv_mpz exported_val (m_val);
  size_t nbits = buf.size () * 8;

  if (safe)
    {
      kiv_mpz lo, hi;
      if (unsigned_p)
	{
	  lo = 0;
	  hi = kiv_mpz::pow (2, nbits);
	  hi -= 1ul;
	}
      else
	{
	  lo = -kiv_mpz::pow (2, nbits - 1);
	  hi = kiv_mpz::pow (2, nbits - 1);
	  hi -= 1ul;
	}
      if (exported_val < lo || exported_val > hi)
	error ("Cannot export value %s as %zu-bits %s integer"
	       " (must be between %s and %s)",
	       str ().c_str (), nbits, unsigned_p ? "unsigned" : "signed",
	       lo.str ().c_str (), hi.str ().c_str ());
    }

  kiv_mpz modulus = kiv_mpz::pow (2, nbits);
  if (mpz_sgn (exported_val.m_val) < 0)
    {
      /* The bit pattern of a negative number; when not checked, cut it
	 first so that the sum is in range.  */
      mpz_tdiv_r (exported_val.m_val, exported_val.m_val, modulus.m_val);
      if (mpz_sgn (exported_val.m_val) < 0)
	mpz_add (exported_val.m_val, exported_val.m_val, modulus.m_val);
    }
  if (!safe && mpz_sizeinbase (exported_val.m_val, 2) > nbits)
    mpz_tdiv_r (exported_val.m_val, exported_val.m_val, modulus.m_val);

  if (mpz_sgn (exported_val.m_val) == 0)
    {
      memset (buf.data (), 0, buf.size ());
      return;
    }

  /* Export into GMP's own buffer, so that a number too large for the
     caller's can never be written past its end.  */
  size_t word_countp;
  void *exported = mpz_export (nullptr, &word_countp, -1, buf.size (),
			       endian, 0, exported_val.m_val);
  kiv_assert (word_countp == 1);
  memcpy (buf.data (), exported, buf.size ());

  void (*freefunc) (void *, size_t);
  mp_get_memory_functions (nullptr, nullptr, &freefunc);
  freefunc (exported, buf.size ());
}

kiv_mpz
kiv_mpq::get_rounded () const
{
  kiv_mpq abs_val;
  mpq_abs (abs_val.m_val, m_val);

  kiv_mpz quotient, remainder;
  mpz_fdiv_qr (quotient.m_val, remainder.m_val, mpq_numref (abs_val.m_val),
	       mpq_denref (abs_val.m_val));

  mpz_mul_ui (remainder.m_val, remainder.m_val, 2);
  if (mpz_cmp (remainder.m_val, mpq_denref (abs_val.m_val)) >= 0)
    mpz_add_ui (quotient.m_val, quotient.m_val, 1);

  if (mpq_sgn (m_val) < 0)
    mpz_neg (quotient.m_val, quotient.m_val);

  return quotient;
}

void
kiv_mpq::read_fixed_point (kiv::array_view<const kiv_byte> buf,
			   enum mirt_endian byte_order, bool unsigned_p,
			   const kiv_mpq &scaling_factor)
{
  kiv_mpz vz;
  vz.read (buf, byte_order, unsigned_p);

  mpq_set_z (m_val, vz.m_val);
  mpq_mul (m_val, m_val, scaling_factor.m_val);
}

void
kiv_mpq::write_fixed_point (kiv::array_view<kiv_byte> buf,
			    enum mirt_endian byte_order, bool unsigned_p,
			    const kiv_mpq &scaling_factor) const
{
  kiv_mpq unscaled (*this);
  mpq_div (unscaled.m_val, unscaled.m_val, scaling_factor.m_val);

  kiv_mpz unscaled_z = unscaled.get_rounded ();
  unscaled_z.write (buf, byte_order, unsigned_p);
}

/* GMP allocates through the debugger's allocator, whose failure is
   reported and never returns null.  */

static void *
xmalloc_for_gmp (size_t size)
{
  return xmalloc (size);
}

static void *
xrealloc_for_gmp (void *ptr, size_t old_size, size_t new_size)
{
  return xrealloc (ptr, new_size);
}

static void
xfree_for_gmp (void *ptr, size_t size)
{
  rpl_free (ptr);
}

void _initialize_gmp_utils ();
void
_initialize_gmp_utils ()
{
  mp_set_memory_functions (xmalloc_for_gmp, xrealloc_for_gmp, xfree_for_gmp);
}
