/* Names of the small enumerations of a handle and its vector, and the
   printing of addresses in the width of a handle.  */

#include "mirt/mirt.h"

#include <cinttypes>
#include <cstdlib>

const char *
mirt_format_string (enum mirt_format format)
{
  switch (format)
    {
    case mirt_unknown: return "unknown";
    case mirt_object: return "object";
    case mirt_archive: return "archive";
    case mirt_core: return "core";
    default: return "invalid";
    }
}

const char *
mirt_flavour_name (enum mirt_flavour flavour)
{
  static const char *const names[] = {
    "unknown file format", "a.out", "COFF", "ECOFF", "XCOFF", "ELF",
    "Tekhex", "Srec", "Verilog", "Ihex", "SOM", "MSDOS", "Evax", "mmo",
    "MACH_O", "PEF", "PEF_XLIB", "SYM",
  };
  if ((unsigned) flavour >= sizeof names / sizeof names[0])
    MIRT_FAIL ();
  return names[flavour];
}

bool
_mirt_handle_is_32bit (const mirt *abfd)
{
  if (abfd->target != nullptr
      && abfd->target->flavour == mirt_target_elf_flavour
      && _mirt_elf_query_hooks != nullptr
      && _mirt_elf_query_hooks->arch_size != nullptr)
    return _mirt_elf_query_hooks->arch_size (abfd) == 32;
  return abfd->arch_info != nullptr && abfd->arch_info->address_bits <= 32;
}

void
mirt_sprintf_vma (mirt *abfd, char *buf, mirt_vma value)
{
  if (_mirt_handle_is_32bit (abfd))
    sprintf (buf, "%08" PRIx64, value & 0xffffffff);
  else
    sprintf (buf, "%016" PRIx64, value);
}

void
mirt_fprintf_vma (mirt *abfd, void *stream, mirt_vma value)
{
  char buf[20];
  mirt_sprintf_vma (abfd, buf, value);
  fputs (buf, static_cast<FILE *> (stream));
}

mirt_vma
mirt_scan_vma (const char *text, const char **end, int base)
{
  char *e;
  mirt_vma v = strtoull (text, &e, base);
  if (end != nullptr)
    *end = e;
  return v;
}
