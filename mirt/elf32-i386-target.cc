/* The i386 ELF target vectors and their back-end records: the plain,
   FreeBSD, Solaris and VxWorks flavours of 32-bit x86, and the Intel
   MCU.  */

#include "mirt/elf32-i386.h"

#include <cstring>

#include "mirt/elf-generic.h"
#include "mirt/elf-notes.h"
#include "mirt/elf-x86-plt.h"
#include "mirt/elf32-class.h"

namespace {

bool
elf_iamcu_object_p (mirt *abfd)
{
  mirt_default_set_arch_mach (abfd, mirt_arch_iamcu, mirt_mach_i386_iamcu);
  return true;
}

/* ".X" is the local-label prefix of some i386 compilers.  */
bool
elf_i386_local_label_p (mirt *abfd, const char *name)
{
  if (name[0] == '.' && name[1] == 'X')
    return true;
  return _mirt_generic_is_local_label_name (abfd, name);
}

/* A section named ".reloc" is not a relocation section.  */
bool
elf_i386_fake_section_type (mirt *, Elf_Internal_Shdr *hdr, asection *sec)
{
  if (strcmp (sec->name, ".reloc") == 0)
    hdr->sh_type = SHT_PROGBITS;
  return true;
}

bool
elf_i386_sol2_copy_special_fields ()
{
  return false;
}

enum class flavour
{
  plain,
  freebsd,
  solaris,
  iamcu,
  vxworks
};

elf_backend_data
i386_backend (flavour f)
{
  elf_backend_data b = _mirt_elf_generic_backend_data (&_mirt_elf32_size_info);
  b.arch = f == flavour::iamcu ? mirt_arch_iamcu : mirt_arch_i386;
  b.target_id = I386_ELF_DATA;
  b.elf_machine_code = f == flavour::iamcu ? EM_IAMCU : EM_386;
  b.elf_osabi = f == flavour::freebsd ? ELFOSABI_FREEBSD : ELFOSABI_NONE;
  b.target_os = f == flavour::solaris ? is_solaris
		: f == flavour::vxworks ? is_vxworks : is_normal;
  b.maxpagesize = b.minpagesize = b.commonpagesize = b.p_align = 0x1000;
  /* i386 relocations are REL; one translator serves both forms.  */
  b.elf_info_to_howto = elf_i386_rel_to_howto;
  b.elf_info_to_howto_rel = elf_i386_rel_to_howto;
  b.elf_backend_fake_sections = elf_i386_fake_section_type;
  b.elf_backend_grok_prstatus = elf_i386_core_prstatus;
  b.elf_backend_grok_psinfo = elf_i386_core_psinfo;
  if (f == flavour::iamcu)
    b.elf_backend_object_p = elf_iamcu_object_p;
  b.got_header_size = 12;
  b.static_tls_alignment = f == flavour::solaris ? 8 : 1;
  b.stack_align = 16;
  b.elf_strtab_flags = f == flavour::solaris ? SHF_STRINGS : 0;
  b.want_plt_sym = f == flavour::solaris || f == flavour::vxworks;
  b.may_use_rel_p = 1;
  b.may_use_rela_p = 0;
  b.default_use_rela_p = 0;
  b.rela_plts_and_copies_p = 0;
  if (f == flavour::solaris)
    b.copy_special_section_fields = reinterpret_cast<elf_backend_link_hook> (
      elf_i386_sol2_copy_special_fields);
  return b;
}

const elf_backend_data plain_backend = i386_backend (flavour::plain);
const elf_backend_data fbsd_backend = i386_backend (flavour::freebsd);
const elf_backend_data sol2_backend = i386_backend (flavour::solaris);
const elf_backend_data iamcu_backend = i386_backend (flavour::iamcu);
const elf_backend_data vxworks_backend = i386_backend (flavour::vxworks);

mirt_target
i386_vector (const char *name, unsigned char priority,
	     const elf_backend_data *bed)
{
  mirt_target v
    = _mirt_elf_make_target (name, MIRT_ENDIAN_LITTLE, priority, false, bed);
  v.reloc_type_lookup = elf_i386_howto_for_code;
  v.reloc_name_lookup = elf_i386_howto_for_name;
  v.is_local_label_name = elf_i386_local_label_p;
  v.get_synthetic_symtab = elf_i386_get_synthetic_symtab;
  v.alternative_target = nullptr;
  return v;
}

} // namespace

const mirt_target i386_elf32_vec
  = i386_vector ("elf32-i386", 1, &plain_backend);
const mirt_target i386_elf32_fbsd_vec
  = i386_vector ("elf32-i386-freebsd", 0, &fbsd_backend);
const mirt_target i386_elf32_sol2_vec
  = i386_vector ("elf32-i386-sol2", 1, &sol2_backend);
const mirt_target iamcu_elf32_vec
  = i386_vector ("elf32-iamcu", 1, &iamcu_backend);
const mirt_target i386_elf32_vxworks_vec
  = i386_vector ("elf32-i386-vxworks", 1, &vxworks_backend);
