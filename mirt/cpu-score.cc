/* Architecture records of score.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_score_arch[2] = {
  {32, 32, 8, mirt_arch_score, 7U, "score", "score7", 4, true,
   mirt_score_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_score_arch[1], 0},
  {32, 32, 8, mirt_arch_score, 3U, "score", "score3", 4, false,
   mirt_score_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

const mirt_arch_info *
mirt_score_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch && a->mach == b->mach ? a : nullptr;
}
