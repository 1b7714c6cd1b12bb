/* Architecture records of frv.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row frv_rows[] = {
  {32, 32, 8, mirt_arch_frv, 1U, "frv", "frv", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 499U, "frv", "tomcat", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 2U, "frv", "simple", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 550U, "frv", "fr550", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 500U, "frv", "fr500", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 450U, "frv", "fr450", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 400U, "frv", "fr400", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_frv, 300U, "frv", "fr300", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (frv_rows)> mirt_frv_arch
  = mirt_build_arch_chain (mirt_frv_arch, frv_rows);
