/* The four generic ELF vectors ("elf32-little", "elf32-big",
   "elf64-little", "elf64-big"): they read sections, symbols, segments
   and core files of any machine, without relocation processing, and
   lose every tie to a machine-specific vector.  Also the construction
   shared by every ELF vector of the library.  */

#include "mirt/elf-generic.h"

#include "mirt/elf-notes.h"
#include "mirt/elf32-class.h"

namespace {

/* Object and section flags an ELF handle may carry.  */
constexpr uint32_t vector_object_flags
  = (MIRT_HAS_RELOC | MIRT_EXEC_P | MIRT_HAS_LINENO | MIRT_HAS_DEBUG
     | MIRT_HAS_SYMS | MIRT_HAS_LOCALS | MIRT_DYNAMIC | MIRT_WP_TEXT
     | MIRT_D_PAGED | MIRT_COMPRESS | MIRT_DECOMPRESS | MIRT_COMPRESS_GABI
     | MIRT_COMPRESS_ZSTD | MIRT_CONVERT_ELF_COMMON | MIRT_USE_ELF_STT_COMMON
     | MIRT_NO_SECTION_HEADER);
constexpr uint32_t vector_section_flags
  = (SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_READONLY
     | SEC_CODE | SEC_DATA | SEC_DEBUGGING | SEC_EXCLUDE | SEC_SMALL_DATA
     | SEC_MERGE | SEC_STRINGS | SEC_GROUP);

/* Linking an input with relocations through a generic vector cannot
   work: the relocations have no meaning here.  */
template <int bits>
bool
generic_link_add_symbols (mirt *abfd, mirt_link_info *info)
{
  (void) info;
  bool has_relocs = false;
  for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
    if ((sec->flags & SEC_RELOC) != 0)
      {
	_mirt_error_handler (bits == 64
			     ? "%pB: Relocations in generic ELF (EM: %d)"
			     : "%pB: relocations in generic ELF (EM: %d)",
			     abfd, (int) elf_elfheader (abfd)->e_machine);
	mirt_set_error (mirt_error_wrong_format);
	has_relocs = true;
      }
  if (has_relocs)
    return false;
  /* The ELF symbol adder of the link engine is not part of this
     library yet.  */
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

const reloc_howto_type *
generic_reloc_type_lookup (mirt *abfd, mirt_reloc_code_real_type code)
{
  return mirt_default_reloc_type_lookup (abfd, code);
}

const reloc_howto_type *
generic_reloc_name_lookup (mirt *abfd, const char *name)
{
  return _mirt_norelocs_reloc_name_lookup (abfd, name);
}

/* The one howto of each class: it changes no bytes, so relocated
   contents of such files read as they are.  */
constexpr reloc_howto_type
unknown_howto ()
{
  return reloc_howto_type{ 0, 0, 0, 0, 0, (unsigned int) complain_overflow_dont,
			   0, 0, 0, 0, 0, 0, 0, nullptr, "UNKNOWN" };
}
const reloc_howto_type elf32_unknown_howto = unknown_howto ();
const reloc_howto_type elf64_unknown_howto = unknown_howto ();

bool
elf32_generic_info_to_howto (mirt *, arelent *cache_ptr, Elf_Internal_Rela *)
{
  cache_ptr->howto = &elf32_unknown_howto;
  return true;
}

bool
elf64_generic_info_to_howto (mirt *, arelent *cache_ptr, Elf_Internal_Rela *)
{
  cache_ptr->howto = &elf64_unknown_howto;
  return true;
}

elf_backend_data
generic_backend (const elf_size_info *s)
{
  elf_backend_data b = _mirt_elf_generic_backend_data (s);
  if (s->elfclass == ELFCLASS32)
    {
      b.elf_info_to_howto = elf32_generic_info_to_howto;
      b.elf_info_to_howto_rel = elf32_generic_info_to_howto;
    }
  else
    {
      b.elf_info_to_howto = elf64_generic_info_to_howto;
      b.elf_info_to_howto_rel = elf64_generic_info_to_howto;
    }
  return b;
}

const elf_backend_data elf32_generic_backend
  = generic_backend (&_mirt_elf32_size_info);
const elf_backend_data elf64_generic_backend
  = generic_backend (&_mirt_elf64_size_info);

mirt_target
generic_vector (const char *name, mirt_endian order,
		const elf_backend_data *bed, const mirt_target *other_order)
{
  mirt_target v = _mirt_elf_make_target (name, order, 2, true, bed);
  v.reloc_type_lookup = generic_reloc_type_lookup;
  v.reloc_name_lookup = generic_reloc_name_lookup;
  v.link_add_symbols = bed->s->elfclass == ELFCLASS64
		       ? generic_link_add_symbols<64>
		       : generic_link_add_symbols<32>;
  v.alternative_target = other_order;
  return v;
}

} // namespace

bool
_mirt_elf_ident_matches (const mirt *abfd, const unsigned char *ident,
			 unsigned int elfclass)
{
  if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1
      || ident[EI_MAG2] != ELFMAG2 || ident[EI_MAG3] != ELFMAG3
      || ident[EI_VERSION] != EV_CURRENT || ident[EI_CLASS] != elfclass)
    return false;
  switch (ident[EI_DATA])
    {
    case ELFDATA2LSB:
      return abfd->target->header_byteorder == MIRT_ENDIAN_LITTLE;
    case ELFDATA2MSB:
      return abfd->target->header_byteorder == MIRT_ENDIAN_BIG;
    default:
      return false;
    }
}

mirt_target
_mirt_elf_make_target (const char *name, mirt_endian byteorder,
		       unsigned char match_priority,
		       bool keep_unused_section_symbols,
		       const elf_backend_data *bed)
{
  mirt_target v{};
  v.byteorder = byteorder;
  v.header_byteorder = byteorder;
  _mirt_init_stub_target (&v);
  _mirt_elf_fill_target (&v, bed->s);
  if (bed->s->elfclass == ELFCLASS32)
    {
      v.check_format[mirt_object] = mirt_elf32_object_p;
      v.check_format[mirt_core] = mirt_elf32_core_file_p;
      v.core_file_failing_command = mirt_elf32_core_file_failing_command;
      v.core_file_failing_signal = mirt_elf32_core_file_failing_signal;
      v.core_file_matches_executable_p
	= mirt_elf32_core_file_matches_executable_p;
      v.core_file_pid = mirt_elf32_core_file_pid;
    }
  v.name = name;
  v.flavour = mirt_target_elf_flavour;
  v.object_flags = vector_object_flags;
  v.section_flags = vector_section_flags;
  v.symbol_leading_char = 0;
  v.ar_pad_char = '/';
  v.ar_max_namelen = 15;
  v.match_priority = match_priority;
  v.keep_unused_section_symbols = keep_unused_section_symbols;
  v.backend_data = bed;
  return v;
}

const mirt_target elf32_be_vec
  = generic_vector ("elf32-big", MIRT_ENDIAN_BIG, &elf32_generic_backend,
		    &elf32_le_vec);
const mirt_target elf32_le_vec
  = generic_vector ("elf32-little", MIRT_ENDIAN_LITTLE,
		    &elf32_generic_backend, &elf32_be_vec);
const mirt_target elf64_be_vec
  = generic_vector ("elf64-big", MIRT_ENDIAN_BIG, &elf64_generic_backend,
		    &elf64_le_vec);
const mirt_target elf64_le_vec
  = generic_vector ("elf64-little", MIRT_ENDIAN_LITTLE,
		    &elf64_generic_backend, &elf64_be_vec);
