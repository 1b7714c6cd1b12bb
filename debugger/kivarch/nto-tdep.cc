/* Pieces of the QNX Neutrino OS layer.  */

#include "debugger/kivarch/nto-tdep.h"

#include <cstring>

#include "debugger/infrun/inferior.h"
#include "debugger/objfiles/objfiles.h"
#include "mirt/section.h"

enum kiv_osabi
nto_elf_osabi_sniffer (mirt *abfd)
{
  enum kiv_osabi result = KIV_OSABI_UNKNOWN;

  /* The last section that says QNX decides.  */
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      if (strstr (sect->name, "QNX_info") != nullptr)
	{
	  result = KIV_OSABI_QNXNTO;
	  continue;
	}
      if (strstr (sect->name, "note") == nullptr || sect->size <= 12)
	continue;

      kiv_byte note[128];
      mirt_size_type size = sect->size < sizeof note ? sect->size
							: sizeof note;
      if (!mirt_get_section_contents (abfd, sect, note, 0, size))
	continue;

      enum mirt_endian order = abfd->target->header_byteorder;
      if (size >= 16
	  && extract_unsigned_integer (note, 4, order) == 4
	  && memcmp (note + 12, "QNX", 3) == 0)
	result = KIV_OSABI_QNXNTO;
    }

  return result;
}

int
nto_map_arch_to_cputype (const char *arch_name)
{
  if (!strcmp (arch_name, "i386") || !strcmp (arch_name, "x86"))
    return 0;
  if (!strcmp (arch_name, "rs6000") || !strcmp (arch_name, "powerpc"))
    return 1;
  if (!strcmp (arch_name, "mips"))
    return 2;
  if (!strcmp (arch_name, "arm"))
    return 4;
  if (!strcmp (arch_name, "sh"))
    return 5;
  return 6;
}

bool
nto_in_dynsym_resolve_code (CORE_ADDR pc)
{
  struct obj_section *sect = find_pc_section (pc);
  if (sect == nullptr)
    return false;
  const char *name = sect->the_mirt_section->name;
  return strcmp (name, ".plt") == 0 || strcmp (name, ".plt.sec") == 0;
}

void
nto_dummy_supply_regset (struct regcache *regcache, char *regs)
{
}

const char *
nto_thread_state_name (unsigned state)
{
  static const char *const names[] = {
    "DEAD", "RUNNING", "READY", "STOPPED", "SEND", "RECEIVE", "REPLY",
    "STACK", "WAITTHREAD", "WAITPAGE", "SIGSUSPEND", "SIGWAITINFO",
    "NANOSLEEP", "MUTEX", "CONDVAR", "JOIN", "INTR", "SEM", "WAITCTX",
    "NET_SEND", "NET_REPLY"
  };
  if (state < sizeof names / sizeof names[0])
    return names[state];
  return "";
}

static const registry<inferior>::key<struct nto_inferior_data>
  nto_inferior_data_reg;

struct nto_inferior_data *
nto_inferior_data (struct inferior *const inferior)
{
  struct inferior *const inf = inferior ? inferior : current_inferior ();
  struct nto_inferior_data *inf_data;

  kiv_assert (inf != NULL);

  inf_data = nto_inferior_data_reg.get (inf);
  if (inf_data == NULL)
    inf_data = nto_inferior_data_reg.emplace (inf);

  return inf_data;
}
