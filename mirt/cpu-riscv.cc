/* Architecture records of riscv.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"
#include "mirt/cpu-helpers.h"

#include <cstdio>

#include <cstring>
#include <strings.h>

constexpr mirt_arch_row riscv_rows[] = {
  {64, 64, 8, mirt_arch_riscv, 0U, "riscv", "riscv", 3, true,
   mirt_riscv_arch_compatible, mirt_riscv_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_riscv, 164U, "riscv", "riscv:rv64", 3, false,
   mirt_riscv_arch_compatible, mirt_riscv_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_riscv, 132U, "riscv", "riscv:rv32", 3, false,
   mirt_riscv_arch_compatible, mirt_riscv_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (riscv_rows)> mirt_riscv_arch
  = mirt_build_arch_chain (mirt_riscv_arch, riscv_rows);

const mirt_arch_info *
mirt_riscv_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch ? a : nullptr;
}

/* "riscv:rv64gc" names the rv64 record: extensions after the base name
   are accepted.  */
bool
mirt_riscv_arch_scan (const mirt_arch_info *info, const char *text)
{
  if (mirt_default_arch_scan (info, text))
    return true;
  if (info->is_default)
    return false;
  return strncasecmp (text, info->printable_name, std::strlen (info->printable_name)) == 0;
}

bool
riscv_elf_is_mapping_symbols (const char *name)
{
  return std::strcmp (name, "$d") == 0 || std::strcmp (name, "$x") == 0
	 || std::strncmp (name, "$xrv", 4) == 0;
}

const riscv_spec riscv_priv_specs[] = {
  {"1.9.1", 6}, {"1.10", 7}, {"1.11", 8}, {"1.12", 9}, {nullptr, 0},
};

const riscv_spec riscv_isa_specs[] = {
  {"2.2", 1}, {"20190608", 2}, {"20191213", 3}, {nullptr, 0},
};

void
riscv_get_priv_spec_class_from_numbers (unsigned int major, unsigned int minor,
					unsigned int revision, int *spec_class)
{
  char version[40];
  if (revision != 0)
    std::snprintf (version, sizeof version, "%u.%u.%u", major, minor, revision);
  else
    std::snprintf (version, sizeof version, "%u.%u", major, minor);
  for (const riscv_spec *spec = riscv_priv_specs; spec->name != nullptr; spec++)
    if (std::strcmp (version, spec->name) == 0)
      {
	*spec_class = spec->spec_class;
	return;
      }
}
