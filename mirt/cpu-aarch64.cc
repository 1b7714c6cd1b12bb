/* Architecture records of aarch64.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"
#include "mirt/cpu-helpers.h"

#include <cstring>
#include <strings.h>

constexpr mirt_arch_row aarch64_rows[] = {
  {64, 64, 8, mirt_arch_aarch64, 0U, "aarch64", "aarch64", 4, false,
   mirt_aarch64_arch_compatible, mirt_aarch64_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_aarch64, 64U, "aarch64", "aarch64:llp64", 4, true,
   mirt_aarch64_arch_compatible, mirt_aarch64_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_aarch64, 32U, "aarch64", "aarch64:ilp32", 4, false,
   mirt_aarch64_arch_compatible, mirt_aarch64_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_aarch64, 1U, "aarch64", "aarch64:armv8-r", 4, false,
   mirt_aarch64_arch_compatible, mirt_aarch64_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (aarch64_rows)> mirt_aarch64_arch
  = mirt_build_arch_chain (mirt_aarch64_arch, aarch64_rows);

/* The ILP32 and LLP64 variants combine only with themselves.  */
const mirt_arch_info *
mirt_aarch64_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  if (a->mach == b->mach)
    return a;
  if (((a->mach ^ b->mach) & (32 | 64)) != 0)
    return nullptr;
  if (a->is_default)
    return b;
  if (b->is_default)
    return a;
  return a->mach > b->mach ? a : b;
}

/* Processor names that select the plain AArch64 record.  */
static const char *const aarch64_processors[] = {
  "cortex-x4", "cortex-x3", "cortex-a720", "cortex-a77",
  "cortex-a76ae", "cortex-a65ae", "cortex-a65", "cortex-a34",
};

bool
mirt_aarch64_arch_scan (const mirt_arch_info *info, const char *text)
{
  if (strcasecmp (text, info->printable_name) == 0)
    return true;
  const char *colon = std::strchr (text, ':');
  if (colon != nullptr)
    {
      size_t n = colon - text;
      if (n > std::strlen ("aarch64") || strncasecmp (text, "aarch64", n) != 0)
	return false;
      text = colon + 1;
    }
  if (info->mach == 0)
    for (const char *cpu : aarch64_processors)
      if (strcasecmp (text, cpu) == 0)
	return true;
  return strcasecmp (text, "aarch64") == 0 && info->is_default;
}

/* "$d" and "$x" mark data and code; "$f", "$m" and "$p" are tagging
   symbols.  Either may be followed by "." and anything.  */
bool
mirt_is_aarch64_special_symbol_name (const char *name, int kinds)
{
  if (name == nullptr || name[0] != '$' || name[1] == '\0'
      || (name[2] != '\0' && name[2] != '.'))
    return false;
  switch (name[1])
    {
    case 'd':
    case 'x':
      return (kinds & MIRT_SPECIAL_SYM_TYPE_MAP) != 0;
    case 'f':
    case 'm':
    case 'p':
      return (kinds & MIRT_SPECIAL_SYM_TYPE_TAG) != 0;
    default:
      return false;
    }
}
