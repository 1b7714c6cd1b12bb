/* Architecture records of frv.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_frv_arch[8] = {
  {32, 32, 8, mirt_arch_frv, 1U, "frv", "frv", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[1], 0},
  {32, 32, 8, mirt_arch_frv, 499U, "frv", "tomcat", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[2], 0},
  {32, 32, 8, mirt_arch_frv, 2U, "frv", "simple", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[3], 0},
  {32, 32, 8, mirt_arch_frv, 550U, "frv", "fr550", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[4], 0},
  {32, 32, 8, mirt_arch_frv, 500U, "frv", "fr500", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[5], 0},
  {32, 32, 8, mirt_arch_frv, 450U, "frv", "fr450", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[6], 0},
  {32, 32, 8, mirt_arch_frv, 400U, "frv", "fr400", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_frv_arch[7], 0},
  {32, 32, 8, mirt_arch_frv, 300U, "frv", "fr300", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
