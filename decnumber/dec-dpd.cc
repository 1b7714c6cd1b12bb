/* Moving coefficients into and out of densely packed decimal declets, and
   the combination-field tables.  */

#include "decnumber/dec-dpd.h"
#include "decnumber/dec-local.h"

#include <cstring>


/* Combination field: top two exponent bits and the most significant
   digit.  30 is infinity, 31 NaN.  */
const uint32_t COMBEXP[32] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
			       2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 1, 1, 2, 2, 3, 3 };
const uint32_t COMBMSD[32] = { 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
			       0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 8, 9, 0, 1 };

void
decDigitsToDPD (const decNumber *dn, uint32_t *words, int32_t shift,
		int32_t max_declets)
{
  uint16_t buf[16];
  const uint16_t *units = dn->units;
  int32_t digits = dn->digits;
  if (shift > 0)
    {
      memset (buf, 0, sizeof buf);
      memcpy (buf, dn->units, dec_d2u (dn->digits) * sizeof (uint16_t));
      digits = decShiftLeftDigits (buf, dn->digits, shift);
      units = buf;
    }
  int32_t count = dec_d2u (digits);
  if (count > max_declets)
    count = max_declets;
  for (int32_t k = 0; k < count; k++)
    {
      uint32_t declet = BIN2DPD[units[k]];
      int32_t bit = 10 * k;
      words[bit / 32] |= declet << (bit % 32);
      if (bit % 32 > 22)
	words[bit / 32 + 1] |= declet >> (32 - bit % 32);
    }
}

void
decDigitsFromDPD (decNumber *dn, const uint32_t *words, int32_t count)
{
  int32_t top = 0;
  for (int32_t k = 0; k < count; k++)
    {
      dn->units[k] = DPD2BIN[dec_declet (words, k)];
      if (dn->units[k] != 0)
	top = k;
    }
  if (count == 0)
    dn->units[0] = 0;
  dn->digits = decCountDigits (dn->units, top + 1);
}
