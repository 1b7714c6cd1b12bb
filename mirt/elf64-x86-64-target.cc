/* The x86-64 ELF target vectors and their back-end records: the FreeBSD
   vector (the default vector of the host), the plain, CloudABI and
   Solaris vectors, and x32 (32-bit pointers, stored as ELFCLASS32).  */

#include "mirt/elf64-x86-64.h"

#include "mirt/elf-generic.h"
#include "mirt/elf-notes.h"
#include "mirt/elf-x86-plt.h"
#include "mirt/elf32-class.h"

namespace {

bool
elf_x86_64_object_recognised (mirt *abfd)
{
  mirt_default_set_arch_mach (abfd, mirt_arch_i386, mirt_mach_x86_64);
  return true;
}

bool
elf_x32_object_recognised (mirt *abfd)
{
  mirt_default_set_arch_mach (abfd, mirt_arch_i386, mirt_mach_x64_32);
  return true;
}

/* The processor-specific section type this back end knows; any other is
   left to the generic rules.  */
bool
elf_x86_64_unwind_section_from_shdr (mirt *abfd, Elf_Internal_Shdr *hdr,
				     const char *name, int shindex)
{
  if (hdr->sh_type != SHT_X86_64_UNWIND)
    return false;
  return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
}

/* Large common symbols (section index SHN_X86_64_LCOMMON) read as common
   symbols whose value is their size.  */
void
elf_x86_64_large_common_symbol (mirt *, asymbol *asym)
{
  elf_symbol_type *elfsym = reinterpret_cast<elf_symbol_type *> (asym);
  if (elfsym->internal_elf_sym.st_shndx != SHN_X86_64_LCOMMON)
    return;
  asym->section = mirt_com_section_ptr;
  asym->value = elfsym->internal_elf_sym.st_size;
  asym->flags &= ~SYM_GLOBAL;
}

bool
elf_x86_64_is_common_definition (Elf_Internal_Sym *sym)
{
  return sym->st_shndx == SHN_COMMON || sym->st_shndx == SHN_X86_64_LCOMMON;
}

bool
elf_x86_64_same_class_relocs (const mirt_target *a, const mirt_target *b)
{
  const elf_backend_data *ba
    = static_cast<const elf_backend_data *> (a->backend_data);
  const elf_backend_data *bb
    = static_cast<const elf_backend_data *> (b->backend_data);
  /* Beyond the class, relocations are compatible between vectors of
     one machine.  */
  return a->flavour == mirt_target_elf_flavour
	 && b->flavour == mirt_target_elf_flavour
	 && ba->s->elfclass == bb->s->elfclass
	 && ba->elf_machine_code == bb->elf_machine_code;
}

bool
solaris_copy_special_fields_none ()
{
  return false;
}

enum class flavour
{
  plain,
  freebsd,
  cloudabi,
  solaris,
  x32
};

elf_backend_data
x86_64_backend (flavour f)
{
  const elf_size_info *s
    = f == flavour::x32 ? &_mirt_elf32_size_info : &_mirt_elf64_size_info;
  elf_backend_data b = _mirt_elf_generic_backend_data (s);
  b.arch = mirt_arch_i386;
  b.target_id = X86_64_ELF_DATA;
  b.elf_machine_code = EM_X86_64;
  b.elf_osabi = f == flavour::freebsd ? ELFOSABI_FREEBSD
		: f == flavour::cloudabi ? ELFOSABI_CLOUDABI : ELFOSABI_NONE;
  b.target_os = f == flavour::solaris ? is_solaris : is_normal;
  b.maxpagesize = b.minpagesize = b.commonpagesize = b.p_align = 0x1000;
  b.elf_info_to_howto = elf_x86_64_reloc_info_to_howto;
  b.elf_info_to_howto_rel = nullptr;
  b.elf_backend_object_p = f == flavour::x32 ? elf_x32_object_recognised
					     : elf_x86_64_object_recognised;
  b.elf_backend_symbol_processing = elf_x86_64_large_common_symbol;
  b.elf_backend_section_from_shdr = elf_x86_64_unwind_section_from_shdr;
  b.relocs_compatible = elf_x86_64_same_class_relocs;
  b.elf_backend_grok_prstatus = elf_x86_64_core_prstatus;
  b.elf_backend_grok_psinfo = elf_x86_64_core_psinfo;
  b.common_definition = elf_x86_64_is_common_definition;
  b.special_sections = _mirt_elf_x86_64_special_sections;
  b.got_header_size = 24;
  b.obj_attrs_section_type = SHT_GNU_ATTRIBUTES;
  b.static_tls_alignment = f == flavour::solaris ? 16 : 1;
  b.stack_align = 16;
  b.elf_strtab_flags = f == flavour::solaris ? SHF_STRINGS : 0;
  b.may_use_rel_p = 0;
  b.may_use_rela_p = 1;
  b.default_use_rela_p = 1;
  b.rela_plts_and_copies_p = 1;
  b.rela_normal = 1;
  b.dtrel_excludes_plt = 1;
  b.want_got_plt = 1;
  b.plt_readonly = 1;
  b.want_plt_sym = f == flavour::solaris ? 1 : 0;
  b.plt_not_loaded = 0;
  b.plt_alignment = 4;
  b.can_gc_sections = 1;
  b.can_refcount = 1;
  b.want_got_sym = 1;
  b.want_dynbss = 1;
  b.want_dynrelro = 1;
  b.default_execstack = 1;
  b.caches_rawsize = 1;
  b.use_mmap = 1;
  if (f == flavour::solaris)
    b.copy_special_section_fields = reinterpret_cast<elf_backend_link_hook> (
      solaris_copy_special_fields_none);
  return b;
}

const elf_backend_data fbsd_backend = x86_64_backend (flavour::freebsd);
const elf_backend_data plain_backend = x86_64_backend (flavour::plain);
const elf_backend_data cloudabi_backend = x86_64_backend (flavour::cloudabi);
const elf_backend_data sol2_backend = x86_64_backend (flavour::solaris);
const elf_backend_data x32_backend = x86_64_backend (flavour::x32);

mirt_target
x86_64_vector (const char *name, unsigned char priority,
	       const elf_backend_data *bed)
{
  mirt_target v
    = _mirt_elf_make_target (name, MIRT_ENDIAN_LITTLE, priority, false, bed);
  v.reloc_type_lookup = elf_x86_64_reloc_code_lookup;
  v.reloc_name_lookup = elf_x86_64_reloc_howto_by_name;
  v.get_synthetic_symtab = elf_x86_64_plt_synthetic_symbols;
  v.alternative_target = nullptr;
  return v;
}

} // namespace

const mirt_target x86_64_elf64_fbsd_vec
  = x86_64_vector ("elf64-x86-64-freebsd", 0, &fbsd_backend);
const mirt_target x86_64_elf64_vec
  = x86_64_vector ("elf64-x86-64", 1, &plain_backend);
const mirt_target x86_64_elf64_cloudabi_vec
  = x86_64_vector ("elf64-x86-64-cloudabi", 0, &cloudabi_backend);
const mirt_target x86_64_elf64_sol2_vec
  = x86_64_vector ("elf64-x86-64-sol2", 1, &sol2_backend);
const mirt_target x86_64_elf32_vec
  = x86_64_vector ("elf32-x86-64", 1, &x32_backend);
