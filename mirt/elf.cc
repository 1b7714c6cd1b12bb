/* Per-object records of ELF handles, the generic back-end record of each
   class, the ELF slots of a target vector, and the core-file queries.  */

#include "mirt/elf-mirt.h"
#include "mirt/elf-generic.h"
#include "mirt/elf-notes.h"

#include <cstring>

namespace {

bool
default_relocs_compatible (const mirt_target *input,
			   const mirt_target *output)
{
  const elf_backend_data *ib = (const elf_backend_data *) input->backend_data;
  const elf_backend_data *ob
    = (const elf_backend_data *) output->backend_data;
  return ib != nullptr && ob != nullptr && ib->arch == ob->arch;
}

unsigned int
default_action_discarded (asection *)
{
  /* Complain about relocations against discarded sections and pretend
     they point at 0.  */
  return 3;
}

bool
default_is_function_type (unsigned int type)
{
  return type == STT_FUNC || type == STT_GNU_IFUNC;
}

bool
default_common_definition (Elf_Internal_Sym *sym)
{
  return sym->st_shndx == SHN_COMMON;
}

unsigned int
default_common_section_index (asection *)
{
  return SHN_COMMON;
}

asection *
default_common_section (asection *)
{
  return mirt_com_section_ptr;
}

mirt_size_type
default_maybe_function_sym (const asymbol *sym, asection *sec,
			    mirt_vma *code_off)
{
  if ((sym->flags & (SYM_SECTION | SYM_FILE | SYM_OBJECT | SYM_THREAD_LOCAL
		     | SYM_RELC | SYM_SRELC)) != 0
      || sym->section != sec)
    return 0;
  *code_off = sym->value;
  const elf_symbol_type *esym = (const elf_symbol_type *) sym;
  if ((sym->flags & SYM_SYNTHETIC) == 0
      && mirt_get_flavour (sym->owner) == mirt_target_elf_flavour)
    return esym->internal_elf_sym.st_size > 0
	   ? esym->internal_elf_sym.st_size : 1;
  return 1;
}

void
link_order_error (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  char buf[1024];
  vsnprintf (buf, sizeof buf, fmt, ap);
  va_end (ap);
  _mirt_error_handler ("%s", buf);
}

} // namespace

void
_mirt_elf_no_cleanup (mirt *)
{
}

const elf_size_info _mirt_elf64_size_info = {
  sizeof (Elf64_External_Ehdr),
  sizeof (Elf64_External_Phdr),
  sizeof (Elf64_External_Shdr),
  sizeof (Elf64_External_Rel),
  sizeof (Elf64_External_Rela),
  sizeof (Elf64_External_Sym),
  sizeof (Elf64_External_Dyn),
  sizeof (Elf_External_Note),
  4,
  1,
  64, 3,
  ELFCLASS64, EV_CURRENT,
  mirt_elf64_write_out_phdrs,
  mirt_elf64_write_shdrs_and_ehdr,
  mirt_elf64_checksum_contents,
  mirt_elf64_write_relocs,
  mirt_elf64_swap_symbol_in,
  mirt_elf64_swap_symbol_out,
  mirt_elf64_slurp_reloc_table,
  mirt_elf64_slurp_symbol_table,
  mirt_elf64_swap_dyn_in,
  mirt_elf64_swap_dyn_out,
  mirt_elf64_swap_reloc_in,
  mirt_elf64_swap_reloc_out,
  mirt_elf64_swap_reloca_in,
  mirt_elf64_swap_reloca_out,
};

elf_backend_data
_mirt_elf_generic_backend_data (const elf_size_info *s)
{
  elf_backend_data b;
  memset (&b, 0, sizeof b);
  b.arch = mirt_arch_unknown;
  b.target_id = GENERIC_ELF_DATA;
  b.target_os = is_normal;
  b.elf_machine_code = EM_NONE;
  b.elf_osabi = ELFOSABI_NONE;
  b.maxpagesize = 1;
  b.minpagesize = 1;
  b.commonpagesize = 1;
  b.p_align = 0;
  b.dynamic_sec_flags = (SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS
			 | SEC_IN_MEMORY | SEC_LINKER_CREATED);
  b.elf_info_to_howto = _mirt_elf_generic_info_to_howto;
  b.elf_info_to_howto_rel = _mirt_elf_generic_info_to_howto;
  b.elf_backend_section_from_shdr = _mirt_elf_make_section_from_shdr;
  b.get_sec_type_attr = _mirt_elf_get_sec_type_attr;
  b.elf_backend_section_from_phdr = _mirt_elf_make_section_from_phdr;
  /* Images from memory and build ids of cores read the class's own
     header layouts.  */
  if (s->elfclass == ELFCLASS32)
    {
      b.elf_backend_mirt_from_remote_memory
	= _mirt_elf32_mirt_from_remote_memory;
      b.elf_backend_core_find_build_id = _mirt_elf32_core_find_build_id;
    }
  else
    {
      b.elf_backend_mirt_from_remote_memory
	= _mirt_elf64_mirt_from_remote_memory;
      b.elf_backend_core_find_build_id = _mirt_elf64_core_find_build_id;
    }
  b.relocs_compatible = default_relocs_compatible;
  b.action_discarded = default_action_discarded;
  b.common_definition = default_common_definition;
  b.common_section_index = default_common_section_index;
  b.common_section = default_common_section;
  b.is_function_type = default_is_function_type;
  b.maybe_function_sym = default_maybe_function_sym;
  b.get_reloc_section = _mirt_elf_plt_get_reloc_section;
  b.link_order_error_handler = link_order_error;
  b.s = s;
  b.obj_attrs_section_type = SHT_GNU_ATTRIBUTES;
  b.init_secondary_reloc_section = _mirt_elf_init_secondary_reloc_section;
  b.slurp_secondary_relocs = _mirt_elf_slurp_secondary_reloc_section;
  b.static_tls_alignment = 1;
  b.stack_align = 16;
  b.may_use_rela_p = 1;
  b.default_use_rela_p = 1;
  b.rela_plts_and_copies_p = 1;
  b.plt_alignment = 2;
  b.want_got_sym = 1;
  b.want_dynbss = 1;
  b.default_execstack = 1;
  return b;
}

bool
mirt_elf_allocate_object (mirt *abfd, size_t object_size,
			  unsigned int object_id)
{
  MIRT_ASSERT (object_size >= sizeof (elf_obj_tdata));
  if (object_size < sizeof (elf_obj_tdata))
    object_size = sizeof (elf_obj_tdata);
  elf_obj_tdata *t = (elf_obj_tdata *) mirt_zalloc (abfd, object_size);
  if (t == nullptr)
    return false;
  t->object_id = object_id & 0x3f;
  if (abfd->direction != read_direction)
    {
      t->o = (output_elf_obj_tdata *) mirt_zalloc (abfd,
						   sizeof (*t->o));
      if (t->o == nullptr)
	return false;
      t->o->program_header_size = (mirt_size_type) -1;
    }
  abfd->tdata = t;
  return true;
}

bool
mirt_elf_make_object (mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  return mirt_elf_allocate_object (abfd, sizeof (elf_obj_tdata),
				   bed != nullptr ? bed->target_id
						  : (unsigned int) GENERIC_ELF_DATA);
}

bool
mirt_elf_mkcorefile (mirt *abfd)
{
  if (!abfd->target->set_format[mirt_object] (abfd))
    return false;
  elf_tdata (abfd)->core
    = (core_elf_obj_tdata *) mirt_zalloc (abfd, sizeof (core_elf_obj_tdata));
  return elf_tdata (abfd)->core != nullptr;
}

char *
mirt_elf64_core_file_failing_command (mirt *abfd)
{
  return elf_tdata (abfd)->core->command;
}

int
mirt_elf64_core_file_failing_signal (mirt *abfd)
{
  return elf_tdata (abfd)->core->signal;
}

int
mirt_elf64_core_file_pid (mirt *abfd)
{
  return elf_tdata (abfd)->core->pid;
}

bool
mirt_elf64_core_file_matches_executable_p (mirt *core_mirt, mirt *exec_mirt)
{
  if (core_mirt->target != exec_mirt->target)
    {
      mirt_set_error (mirt_error_system_call);
      return false;
    }
  if (core_mirt->build_id != nullptr && exec_mirt->build_id != nullptr)
    {
      const mirt_build_id *a = core_mirt->build_id;
      const mirt_build_id *b = exec_mirt->build_id;
      if (a->size == b->size && memcmp (a->data, b->data, a->size) == 0)
	return true;
    }
  const char *corename = elf_tdata (core_mirt)->core->program;
  if (corename == nullptr)
    return true;
  const char *execname = strrchr (exec_mirt->filename, '/');
  execname = execname != nullptr ? execname + 1 : exec_mirt->filename;
  return strcmp (execname, corename) == 0;
}

bool
_mirt_elf_close_and_cleanup (mirt *abfd)
{
  return _mirt_elf_free_cached_info (abfd);
}

bool
_mirt_elf_free_cached_info (mirt *abfd)
{
  if (abfd->tdata == nullptr
      || (abfd->format != mirt_object && abfd->format != mirt_core))
    return true;
  /* Mapped section contents go with the handle.  */
  for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
    if (sec->mmapped_p && sec->used_by_mirt != nullptr)
      _mirt_elf_munmap_section_contents (sec, sec->contents);
  return true;
}

namespace {

const char *
elf_version_string (mirt *abfd, asymbol *sym, bool base_p, bool *hidden)
{
  return _mirt_elf_get_symbol_version_string (abfd, sym, base_p, hidden);
}

bool
is_group_section (mirt *abfd, const asection *sec)
{
  return mirt_elf_is_group_section (abfd, sec);
}

const char *
group_name (mirt *abfd, const asection *sec)
{
  return mirt_elf_group_name (abfd, sec);
}

} // namespace

void
_mirt_elf_fill_target (mirt_target *vec, const elf_size_info *s)
{
  vec->flavour = mirt_target_elf_flavour;
  if (s == &_mirt_elf64_size_info)
    {
      vec->check_format[mirt_object] = mirt_elf64_object_p;
      vec->check_format[mirt_core] = mirt_elf64_core_file_p;
    }
  vec->set_format[mirt_object] = mirt_elf_make_object;
  vec->set_format[mirt_core] = mirt_elf_mkcorefile;
  vec->close_and_cleanup = _mirt_elf_close_and_cleanup;
  vec->free_cached_info = _mirt_elf_free_cached_info;
  vec->new_section_hook = _mirt_elf_new_section_hook;
  vec->get_section_contents = _mirt_elf_get_section_contents;
  vec->core_file_failing_command = mirt_elf64_core_file_failing_command;
  vec->core_file_failing_signal = mirt_elf64_core_file_failing_signal;
  vec->core_file_matches_executable_p
    = mirt_elf64_core_file_matches_executable_p;
  vec->core_file_pid = mirt_elf64_core_file_pid;
  vec->get_symtab_upper_bound = _mirt_elf_get_symtab_upper_bound;
  vec->canonicalize_symtab = _mirt_elf_canonicalize_symtab;
  vec->make_empty_symbol = _mirt_elf_make_empty_symbol;
  vec->print_symbol = mirt_elf_print_symbol;
  vec->get_symbol_info = _mirt_elf_get_symbol_info;
  vec->get_symbol_version_string = elf_version_string;
  vec->read_minisymbols = _mirt_generic_read_symbol_list;
  vec->minisymbol_to_symbol = _mirt_generic_symbol_from_list;
  vec->get_reloc_upper_bound = _mirt_elf_get_reloc_upper_bound;
  vec->canonicalize_reloc = _mirt_elf_canonicalize_reloc;
  vec->get_dynamic_symtab_upper_bound = _mirt_elf_get_dynamic_symtab_upper_bound;
  vec->canonicalize_dynamic_symtab = _mirt_elf_canonicalize_dynamic_symtab;
  vec->get_dynamic_reloc_upper_bound = _mirt_elf_get_dynamic_reloc_upper_bound;
  vec->canonicalize_dynamic_reloc = _mirt_elf_canonicalize_dynamic_reloc;
  vec->get_synthetic_symtab = _mirt_elf_get_synthetic_symtab;
  vec->is_group_section = is_group_section;
  vec->group_name = group_name;
  vec->set_arch_mach = mirt_default_set_arch_mach;
}

namespace {

/* A vector can claim the ELF flavour without an ELF back-end record (one
   built by hand by an embedder or a test); such handles are answered from
   their architecture instead of through the record.  */

int
query_arch_size (const mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (bed == nullptr)
    return (abfd->arch_info != nullptr
	    && abfd->arch_info->address_bits > 32) ? 64 : 32;
  return bed->s->arch_size;
}

int
query_sign_extend_vma (const mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  return bed != nullptr ? bed->sign_extend_vma : 0;
}

uint64_t
query_get_gp_size (mirt *abfd)
{
  return abfd->tdata != nullptr ? elf_tdata (abfd)->gp_size : 0;
}

void
query_set_gp_size (mirt *abfd, uint64_t size)
{
  if (abfd->tdata != nullptr)
    elf_tdata (abfd)->gp_size = (unsigned int) size;
}

mirt_vma
query_get_gp_value (mirt *abfd)
{
  return abfd->tdata != nullptr ? elf_tdata (abfd)->gp : 0;
}

void
query_set_gp_value (mirt *abfd, mirt_vma value)
{
  if (abfd->tdata != nullptr)
    elf_tdata (abfd)->gp = value;
}

mirt_vma
query_maxpagesize (const mirt_target *vec)
{
  const auto *bed = static_cast<const elf_backend_data *> (vec->backend_data);
  return bed != nullptr ? bed->maxpagesize : 0;
}

mirt_vma
query_commonpagesize (const mirt_target *vec)
{
  const auto *bed = static_cast<const elf_backend_data *> (vec->backend_data);
  return bed != nullptr ? bed->commonpagesize : 0;
}

void
unmap_section (mirt *, asection *sec)
{
  if (sec->used_by_mirt != nullptr)
    _mirt_elf_munmap_section_contents (sec, sec->contents);
}

const mirt_format_query_hooks elf_query_hooks = {
  query_arch_size, query_sign_extend_vma, query_get_gp_size,
  query_set_gp_size, query_get_gp_value, query_set_gp_value,
  nullptr, nullptr, nullptr, query_maxpagesize, query_commonpagesize,
};

/* The core answers these questions of ELF handles through the hooks;
   they are installed whenever the ELF code is part of the program.  */
struct install_hooks
{
  install_hooks ()
  {
    if (_mirt_elf_query_hooks == nullptr)
      _mirt_elf_query_hooks = &elf_query_hooks;
    if (_mirt_elf_unmap_section_hook == nullptr)
      _mirt_elf_unmap_section_hook = unmap_section;
  }
} install_hooks_instance;

} // namespace
