/* Every floating-point format the library describes, for tests and the
   fuzzer that run each of them through the same checks.  */

#ifndef TESTS_LIBTORV_ALL_FLOATFORMATS_H
#define TESTS_LIBTORV_ALL_FLOATFORMATS_H

#include "libtorv/floatformat.h"

inline const floatformat *const all_floatformats[] = {
  &floatformat_ieee_half_big, &floatformat_ieee_half_little,
  &floatformat_ieee_single_big, &floatformat_ieee_single_little,
  &floatformat_ieee_double_big, &floatformat_ieee_double_little,
  &floatformat_ieee_quad_big, &floatformat_ieee_quad_little,
  &floatformat_ieee_double_littlebyte_bigword, &floatformat_vax_f,
  &floatformat_vax_d, &floatformat_vax_g, &floatformat_i387_ext,
  &floatformat_m68881_ext, &floatformat_i960_ext, &floatformat_m88110_ext,
  &floatformat_m88110_harris_ext, &floatformat_arm_ext_big,
  &floatformat_arm_ext_littlebyte_bigword, &floatformat_ia64_spill_big,
  &floatformat_ia64_spill_little, &floatformat_ibm_long_double_big,
  &floatformat_ibm_long_double_little, &floatformat_bfloat16_big,
  &floatformat_bfloat16_little,
};

#endif /* TESTS_LIBTORV_ALL_FLOATFORMATS_H */
