/* Architecture records of score.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row score_rows[] = {
  {32, 32, 8, mirt_arch_score, 7U, "score", "score7", 4, true,
   mirt_score_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_score, 3U, "score", "score3", 4, false,
   mirt_score_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (score_rows)> mirt_score_arch
  = mirt_build_arch_chain (mirt_score_arch, score_rows);

const mirt_arch_info *
mirt_score_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch && a->mach == b->mach ? a : nullptr;
}
