/* Searching, comparing and printing architecture records, the default
   hooks, and the architecture of a handle.  */

#include "mirt/arch-info.h"

#include <cstring>
#include <strings.h>

#include "libtorv/safe-ctype.h"
#include "mirt/mirt.h"

const mirt_arch_info mirt_default_arch_struct = {
  32, 32, 8, mirt_arch_unknown, 0, "unknown", "unknown", 2, true,
  mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill,
  nullptr, 0,
};

/* Calls VISIT on every record in search order until it returns true;
   returns that record, or null.  */
template <typename Visit>
static const mirt_arch_info *
find_arch (Visit visit)
{
  for (const mirt_arch_info *const *chain = mirt_arch_chain_list; *chain != nullptr;
       chain++)
    for (const mirt_arch_info *ap = *chain; ap != nullptr; ap = ap->next)
      if (visit (ap))
	return ap;
  return nullptr;
}

const mirt_arch_info *
mirt_lookup_arch (mirt_architecture arch, uint64_t mach)
{
  return find_arch ([=] (const mirt_arch_info *ap) {
    return ap->arch == arch && (ap->mach == mach || (mach == 0 && ap->is_default));
  });
}

const mirt_arch_info *
mirt_scan_arch (const char *text)
{
  return find_arch ([=] (const mirt_arch_info *ap) { return ap->scan (ap, text); });
}

const char *
mirt_printable_arch_mach (mirt_architecture arch, uint64_t mach)
{
  const mirt_arch_info *ap = mirt_lookup_arch (arch, mach);
  return ap != nullptr ? ap->printable_name : "UNKNOWN!";
}

unsigned int
mirt_arch_mach_octets_per_byte (mirt_architecture arch, uint64_t mach)
{
  const mirt_arch_info *ap = mirt_lookup_arch (arch, mach);
  return ap != nullptr ? ap->byte_bits / 8 : 1;
}

const char **
mirt_arch_list (void)
{
  size_t count = 0;
  find_arch ([&] (const mirt_arch_info *) {
    count++;
    return false;
  });
  const char **list
    = static_cast<const char **> (_mirt_checked_malloc ((count + 1) * sizeof (char *)));
  if (list == nullptr)
    return nullptr;
  size_t i = 0;
  find_arch ([&] (const mirt_arch_info *ap) {
    list[i++] = ap->printable_name;
    return false;
  });
  list[i] = nullptr;
  return list;
}

void
mirt_set_arch_info (mirt *abfd, const mirt_arch_info *info)
{
  abfd->arch_info = info;
}

const mirt_arch_info *
mirt_get_arch_info (const mirt *abfd)
{
  return abfd->arch_info;
}

mirt_architecture
mirt_get_arch (const mirt *abfd)
{
  return abfd->arch_info->arch;
}

uint64_t
mirt_get_mach (const mirt *abfd)
{
  return abfd->arch_info->mach;
}

unsigned int
mirt_arch_bits_per_byte (const mirt *abfd)
{
  return abfd->arch_info->byte_bits;
}

unsigned int
mirt_arch_bits_per_address (const mirt *abfd)
{
  return abfd->arch_info->address_bits;
}

const char *
mirt_printable_name (const mirt *abfd)
{
  return abfd->arch_info->printable_name;
}

unsigned int
mirt_octets_per_byte (const mirt *abfd, const mirt_section *sec)
{
  if (sec != nullptr && abfd->target->flavour == mirt_target_elf_flavour
      && (sec->flags & SEC_ELF_OCTETS) != 0)
    return 1;
  return mirt_arch_mach_octets_per_byte (mirt_get_arch (abfd), mirt_get_mach (abfd));
}

bool
mirt_default_set_arch_mach (mirt *abfd, int arch, unsigned long mach)
{
  abfd->arch_info = mirt_lookup_arch (static_cast<mirt_architecture> (arch), mach);
  if (abfd->arch_info != nullptr)
    return true;
  abfd->arch_info = &mirt_default_arch_struct;
  mirt_set_error (mirt_error_bad_value);
  return false;
}

bool
_mirt_no_set_arch_mach (mirt *, int, unsigned long)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

/* A compiler intermediate-representation object has no architecture of
   its own and links with anything.  */
static bool
is_plugin_object (const mirt *abfd)
{
  return (abfd->flags & MIRT_PLUGIN) != 0 || abfd->lto_type == 2;
}

const mirt_arch_info *
mirt_arch_get_compatible (const mirt *a, const mirt *b, bool accept_unknowns)
{
  if (mirt_get_arch (a) != mirt_arch_unknown && mirt_get_arch (b) != mirt_arch_unknown)
    return a->arch_info->compatible (a->arch_info, b->arch_info);

  const mirt *unknown = mirt_get_arch (a) == mirt_arch_unknown ? a : b;
  const mirt *known = unknown == a ? b : a;
  if (accept_unknowns || is_plugin_object (unknown)
      || std::strcmp (unknown->target->name, "binary") == 0)
    return known->arch_info;
  return nullptr;
}

const mirt_arch_info *
mirt_default_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch || a->word_bits != b->word_bits)
    return nullptr;
  return a->mach >= b->mach ? a : b;
}

/* Processor numbers that name a machine of some architecture, so that
   "68020" or "sh7750" find their records.  */
struct numbered_cpu
{
  uint64_t number;
  mirt_architecture arch;
  uint64_t mach;
};

static const numbered_cpu numbered_cpus[] = {
  {68000, mirt_arch_m68k, 1}, {68010, mirt_arch_m68k, 3},
  {68020, mirt_arch_m68k, 4}, {68030, mirt_arch_m68k, 5},
  {68040, mirt_arch_m68k, 6}, {68060, mirt_arch_m68k, 7},
  {68332, mirt_arch_m68k, 8}, {5200, mirt_arch_m68k, 10},
  {5206, mirt_arch_m68k, 12}, {5307, mirt_arch_m68k, 12},
  {5282, mirt_arch_m68k, 16}, {5407, mirt_arch_m68k, 18},
  {3000, mirt_arch_mips, 3000}, {4000, mirt_arch_mips, 4000},
  {6000, mirt_arch_rs6000, 6000}, {7410, mirt_arch_sh, 45},
  {7708, mirt_arch_sh, 48}, {7729, mirt_arch_sh, 61},
  {7750, mirt_arch_sh, 64},
};

bool
mirt_default_arch_scan (const mirt_arch_info *info, const char *text)
{
  /* Without this the rules below would let an empty name select the
     first default record of all.  */
  if (*text == '\0')
    return false;
  if (strcasecmp (text, info->arch_name) == 0 && info->is_default)
    return true;
  if (strcasecmp (text, info->printable_name) == 0)
    return true;

  const char *colon = std::strchr (info->printable_name, ':');
  if (colon == nullptr)
    {
      size_t n = std::strlen (info->arch_name);
      if (strncasecmp (text, info->arch_name, n) == 0)
	{
	  const char *rest = text + n;
	  if (*rest == ':')
	    rest++;
	  if (strcasecmp (rest, info->printable_name) == 0)
	    return true;
	}
    }
  else
    {
      size_t k = colon - info->printable_name;
      if (strncasecmp (text, info->printable_name, k) == 0
	  && strcasecmp (text + k, colon + 1) == 0)
	return true;
    }

  const char *p = text;
  const char *q = info->arch_name;
  while (*p != '\0' && *p == *q)
    p++, q++;
  if (*p == ':')
    p++;
  if (*p == '\0')
    return info->is_default;
  if (!ISDIGIT (*p))
    return false;

  uint64_t number = 0;
  for (; ISDIGIT (*p); p++)
    {
      /* Anything this long is no processor number; keep it from
	 wrapping into one.  */
      if (number > UINT64_MAX / 10)
	return false;
      number = number * 10 + (*p - '0');
    }
  for (const numbered_cpu &cpu : numbered_cpus)
    if (cpu.number == number)
      return info->arch == cpu.arch && info->mach == cpu.mach;
  return false;
}

void *
mirt_default_arch_fill (uint64_t count, bool, bool)
{
  void *fill = _mirt_checked_malloc (count);
  if (fill != nullptr)
    std::memset (fill, 0, count);
  return fill;
}
