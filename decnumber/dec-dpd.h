/* Densely packed decimal: the tables of the IEEE 754-2008 declet encoding
   and the moves of coefficients into and out of declet arrays.  */

#ifndef DECNUMBER_DEC_DPD_H
#define DECNUMBER_DEC_DPD_H

#include "decnumber/decNumber.h"

#include <array>
#include <cstdint>

/* The tables are built at compile time from the encoding rule: each of
   three digits takes three bits when it is 0-7 and one bit when it is 8
   or 9, with indicator bits telling which digits are large.  */
namespace dec_dpd_build
{

constexpr uint16_t
encode_declet (unsigned v)
{
  unsigned d1 = v / 100, d2 = v / 10 % 10, d3 = v % 10;
  unsigned a = d1 >= 8, e = d2 >= 8, i = d3 >= 8;
  /* Low bits of each digit: three bits when small, one when large.  */
  unsigned bcd = d1 & 7, fgh = d2 & 7, jkm = d3 & 7;
  unsigned d = d1 & 1, h = d2 & 1, m = d3 & 1;
  unsigned pqr = 0, stu = 0, v_ = 0, wxy = 0;
  switch ((a << 2) | (e << 1) | i)
    {
    case 0:
      pqr = bcd, stu = fgh, v_ = 0, wxy = jkm;
      break;
    case 1:
      pqr = bcd, stu = fgh, v_ = 1, wxy = m;
      break;
    case 2:
      pqr = bcd, stu = (jkm & 6) | h, v_ = 1, wxy = 2 | m;
      break;
    case 3:
      pqr = bcd, stu = 4 | h, v_ = 1, wxy = 6 | m;
      break;
    case 4:
      pqr = (jkm & 6) | d, stu = fgh, v_ = 1, wxy = 4 | m;
      break;
    case 5:
      pqr = (fgh & 6) | d, stu = 2 | h, v_ = 1, wxy = 6 | m;
      break;
    case 6:
      pqr = (jkm & 6) | d, stu = h, v_ = 1, wxy = 6 | m;
      break;
    case 7:
      pqr = d, stu = 6 | h, v_ = 1, wxy = 6 | m;
      break;
    }
  return (uint16_t) ((pqr << 7) | (stu << 4) | (v_ << 3) | wxy);
}

constexpr std::array<uint16_t, 1000>
make_bin2dpd ()
{
  std::array<uint16_t, 1000> t {};
  for (unsigned v = 0; v < 1000; v++)
    t[v] = encode_declet (v);
  return t;
}



constexpr std::array<uint16_t, 1024>
make_dpd2bin ()
{
  std::array<uint16_t, 1024> t {};
  for (unsigned v = 0; v < 1000; v++)
    t[encode_declet (v)] = (uint16_t) v;
  /* The 24 declets that are no canonical encoding decode as if their top
     two bits were zero.  */
  for (unsigned d = 0; d < 1024; d++)
    if ((d & 0x00E) == 0x00E && (d & 0x060) == 0x060 && (d & 0x300) != 0)
      t[d] = t[d & 0x0FF];
  return t;
}



constexpr std::array<uint8_t, 4001>
make_bin2char ()
{
  std::array<uint8_t, 4001> t {};
  for (unsigned v = 0; v < 1000; v++)
    {
      t[4 * v] = (uint8_t) (v >= 100 ? 3 : v >= 10 ? 2 : v >= 1 ? 1 : 0);
      t[4 * v + 1] = (uint8_t) ('0' + v / 100);
      t[4 * v + 2] = (uint8_t) ('0' + v / 10 % 10);
      t[4 * v + 3] = (uint8_t) ('0' + v % 10);
    }
  t[4000] = 0;
  return t;
}



} // namespace dec_dpd_build

/* Value 0-999 to its canonical declet.  */
inline constexpr std::array<uint16_t, 1000> BIN2DPD
  = dec_dpd_build::make_bin2dpd ();
/* Declet to its value, also for the non-canonical declets.  */
inline constexpr std::array<uint16_t, 1024> DPD2BIN
  = dec_dpd_build::make_dpd2bin ();
/* Per value 0-999: its count of significant digits, then its three digits
   as characters; a NUL at the end.  */
inline constexpr std::array<uint8_t, 4001> BIN2CHAR
  = dec_dpd_build::make_bin2char ();
extern const uint32_t COMBEXP[32];
extern const uint32_t COMBMSD[32];

/* Declet K of WORDS (the least significant is declet 0 at bit 0).  */
inline uint32_t
dec_declet (const uint32_t *words, int32_t k)
{
  int32_t bit = 10 * k;
  uint32_t declet = words[bit / 32] >> (bit % 32);
  if (bit % 32 > 22)
    declet |= words[bit / 32 + 1] << (32 - bit % 32);
  return declet & 0x3FF;
}

/* ORs the coefficient of DN times 10^SHIFT into WORDS as declets, the
   least significant at bit 0 of word 0; writes at most MAX_DECLETS.  */
void decDigitsToDPD (const decNumber *dn, uint32_t *words, int32_t shift,
		     int32_t max_declets);
/* Reads COUNT declets from WORDS into the units of DN and sets its digit
   count; sign, exponent and flags are left alone.  */
void decDigitsFromDPD (decNumber *dn, const uint32_t *words, int32_t count);

#endif
