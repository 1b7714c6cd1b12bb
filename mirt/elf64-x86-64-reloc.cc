/* The x86-64 relocation types: one howto per R_X86_64_* type and the
   lookups by ELF type, by library code and by name.  The same table
   serves the 64-bit and the x32 vectors; only R_X86_64_32 differs, and
   x32 gets a record of its own at the end.  */

#include "mirt/elf64-x86-64.h"

#include <strings.h>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace {

/* Howtos of this back end differ only in type, size, bit count, overflow
   check and PC-relativity; everything else is fixed.  */
constexpr reloc_howto_type
howto (uint32_t type, unsigned int size, unsigned int bits,
       complain_overflow overflow, bool pcrel, const char *name,
       mirt_reloc_special_fn fn = mirt_elf_generic_reloc)
{
  return reloc_howto_type{
    type, size, bits, 0, 0, (unsigned int) overflow, 0, pcrel ? 1u : 0u,
    0,
    pcrel ? 1u : 0u, 0,
    0, bits == 0 ? 0 : bits >= 64 ? ~(uint64_t) 0 : ((uint64_t) 1 << bits) - 1,
    fn, name};
}

constexpr complain_overflow dont = complain_overflow_dont;
constexpr complain_overflow bitfield = complain_overflow_bitfield;
constexpr complain_overflow sgn = complain_overflow_signed;
constexpr complain_overflow uns = complain_overflow_unsigned;

/* Position N holds type N for N below 52.  */
const reloc_howto_type x86_64_howtos[] = {
  howto (0, 0, 0, dont, false, "R_X86_64_NONE"),
  howto (1, 8, 64, dont, false, "R_X86_64_64"),
  howto (2, 4, 32, sgn, true, "R_X86_64_PC32"),
  howto (3, 4, 32, sgn, false, "R_X86_64_GOT32"),
  howto (4, 4, 32, sgn, true, "R_X86_64_PLT32"),
  howto (5, 4, 32, bitfield, false, "R_X86_64_COPY"),
  howto (6, 8, 64, dont, false, "R_X86_64_GLOB_DAT"),
  howto (7, 8, 64, dont, false, "R_X86_64_JUMP_SLOT"),
  howto (8, 8, 64, dont, false, "R_X86_64_RELATIVE"),
  howto (9, 4, 32, sgn, true, "R_X86_64_GOTPCREL"),
  howto (10, 4, 32, uns, false, "R_X86_64_32"),
  howto (11, 4, 32, sgn, false, "R_X86_64_32S"),
  howto (12, 2, 16, bitfield, false, "R_X86_64_16"),
  howto (13, 2, 16, bitfield, true, "R_X86_64_PC16"),
  howto (14, 1, 8, bitfield, false, "R_X86_64_8"),
  howto (15, 1, 8, sgn, true, "R_X86_64_PC8"),
  howto (16, 8, 64, dont, false, "R_X86_64_DTPMOD64"),
  howto (17, 8, 64, dont, false, "R_X86_64_DTPOFF64"),
  howto (18, 8, 64, dont, false, "R_X86_64_TPOFF64"),
  howto (19, 4, 32, sgn, true, "R_X86_64_TLSGD"),
  howto (20, 4, 32, sgn, true, "R_X86_64_TLSLD"),
  howto (21, 4, 32, sgn, false, "R_X86_64_DTPOFF32"),
  howto (22, 4, 32, sgn, true, "R_X86_64_GOTTPOFF"),
  howto (23, 4, 32, sgn, false, "R_X86_64_TPOFF32"),
  howto (24, 8, 64, dont, true, "R_X86_64_PC64"),
  howto (25, 8, 64, dont, false, "R_X86_64_GOTOFF64"),
  howto (26, 4, 32, sgn, true, "R_X86_64_GOTPC32"),
  howto (27, 8, 64, sgn, false, "R_X86_64_GOT64"),
  howto (28, 8, 64, sgn, true, "R_X86_64_GOTPCREL64"),
  howto (29, 8, 64, sgn, true, "R_X86_64_GOTPC64"),
  howto (30, 8, 64, sgn, false, "R_X86_64_GOTPLT64"),
  howto (31, 8, 64, sgn, false, "R_X86_64_PLTOFF64"),
  howto (32, 4, 32, uns, false, "R_X86_64_SIZE32"),
  howto (33, 8, 64, dont, false, "R_X86_64_SIZE64"),
  howto (34, 4, 32, bitfield, true, "R_X86_64_GOTPC32_TLSDESC"),
  howto (35, 0, 0, dont, false, "R_X86_64_TLSDESC_CALL"),
  howto (36, 8, 64, dont, false, "R_X86_64_TLSDESC"),
  howto (37, 8, 64, dont, false, "R_X86_64_IRELATIVE"),
  howto (38, 8, 64, dont, false, "R_X86_64_RELATIVE64"),
  howto (39, 4, 32, sgn, true, "R_X86_64_PC32_BND"),
  howto (40, 4, 32, sgn, true, "R_X86_64_PLT32_BND"),
  howto (41, 4, 32, sgn, true, "R_X86_64_GOTPCRELX"),
  howto (42, 4, 32, sgn, true, "R_X86_64_REX_GOTPCRELX"),
  howto (43, 4, 32, sgn, true, "R_X86_64_CODE_4_GOTPCRELX"),
  howto (44, 4, 32, sgn, true, "R_X86_64_CODE_4_GOTTPOFF"),
  howto (45, 4, 32, bitfield, true, "R_X86_64_CODE_4_GOTPC32_TLSDESC"),
  howto (46, 4, 32, sgn, true, "R_X86_64_CODE_5_GOTPCRELX"),
  howto (47, 4, 32, bitfield, true, "R_X86_64_CODE_5_GOTPC32_TLSDESC"),
  howto (48, 4, 32, sgn, true, "R_X86_64_CODE_5_GOTTPOFF"),
  howto (49, 4, 32, sgn, true, "R_X86_64_CODE_6_GOTPCRELX"),
  howto (50, 4, 32, sgn, true, "R_X86_64_CODE_6_GOTTPOFF"),
  howto (51, 4, 32, bitfield, true, "R_X86_64_CODE_6_GOTPC32_TLSDESC"),
  howto (250, 8, 0, dont, false, "R_X86_64_GNU_VTINHERIT", nullptr),
  howto (251, 8, 0, dont, false, "R_X86_64_GNU_VTENTRY",
	 _mirt_elf_rel_vtable_reloc_fn),
  /* x32: addresses are 32 bits, so any 32-bit pattern is acceptable.  */
  howto (10, 4, 32, bitfield, false, "R_X86_64_32"),
};

constexpr unsigned int vtinherit_index = 52;
constexpr unsigned int vtentry_index = 53;
constexpr unsigned int x32_32_index = 54;
constexpr unsigned int table_size
  = sizeof x86_64_howtos / sizeof x86_64_howtos[0];
static_assert (table_size == 55, "the x86-64 howto table has 55 records");

struct code_map
{
  mirt_reloc_code_real_type code;
  unsigned int type;
};

const code_map x86_64_code_map[] = {
  { MIRT_RELOC_NONE, 0 },
  { MIRT_RELOC_64, 1 },
  { MIRT_RELOC_32_PCREL, 2 },
  { MIRT_RELOC_X86_64_GOT32, 3 },
  { MIRT_RELOC_X86_64_PLT32, 4 },
  { MIRT_RELOC_X86_64_COPY, 5 },
  { MIRT_RELOC_X86_64_GLOB_DAT, 6 },
  { MIRT_RELOC_X86_64_JUMP_SLOT, 7 },
  { MIRT_RELOC_X86_64_RELATIVE, 8 },
  { MIRT_RELOC_X86_64_GOTPCREL, 9 },
  { MIRT_RELOC_32, 10 },
  { MIRT_RELOC_X86_64_32S, 11 },
  { MIRT_RELOC_16, 12 },
  { MIRT_RELOC_16_PCREL, 13 },
  { MIRT_RELOC_8, 14 },
  { MIRT_RELOC_8_PCREL, 15 },
  { MIRT_RELOC_X86_64_DTPMOD64, 16 },
  { MIRT_RELOC_X86_64_DTPOFF64, 17 },
  { MIRT_RELOC_X86_64_TPOFF64, 18 },
  { MIRT_RELOC_X86_64_TLSGD, 19 },
  { MIRT_RELOC_X86_64_TLSLD, 20 },
  { MIRT_RELOC_X86_64_DTPOFF32, 21 },
  { MIRT_RELOC_X86_64_GOTTPOFF, 22 },
  { MIRT_RELOC_X86_64_TPOFF32, 23 },
  { MIRT_RELOC_64_PCREL, 24 },
  { MIRT_RELOC_X86_64_GOTOFF64, 25 },
  { MIRT_RELOC_X86_64_GOTPC32, 26 },
  { MIRT_RELOC_X86_64_GOT64, 27 },
  { MIRT_RELOC_X86_64_GOTPCREL64, 28 },
  { MIRT_RELOC_X86_64_GOTPC64, 29 },
  { MIRT_RELOC_X86_64_GOTPLT64, 30 },
  { MIRT_RELOC_X86_64_PLTOFF64, 31 },
  { MIRT_RELOC_SIZE32, 32 },
  { MIRT_RELOC_SIZE64, 33 },
  { MIRT_RELOC_X86_64_GOTPC32_TLSDESC, 34 },
  { MIRT_RELOC_X86_64_TLSDESC_CALL, 35 },
  { MIRT_RELOC_X86_64_TLSDESC, 36 },
  { MIRT_RELOC_X86_64_IRELATIVE, 37 },
  { MIRT_RELOC_X86_64_PC32_BND, 39 },
  { MIRT_RELOC_X86_64_PLT32_BND, 40 },
  { MIRT_RELOC_X86_64_GOTPCRELX, 41 },
  { MIRT_RELOC_X86_64_REX_GOTPCRELX, 42 },
  { MIRT_RELOC_X86_64_CODE_4_GOTPCRELX, 43 },
  { MIRT_RELOC_X86_64_CODE_4_GOTTPOFF, 44 },
  { MIRT_RELOC_X86_64_CODE_4_GOTPC32_TLSDESC, 45 },
  { MIRT_RELOC_X86_64_CODE_5_GOTPCRELX, 46 },
  { MIRT_RELOC_X86_64_CODE_5_GOTTPOFF, 48 },
  { MIRT_RELOC_X86_64_CODE_5_GOTPC32_TLSDESC, 47 },
  { MIRT_RELOC_X86_64_CODE_6_GOTPCRELX, 49 },
  { MIRT_RELOC_X86_64_CODE_6_GOTTPOFF, 50 },
  { MIRT_RELOC_X86_64_CODE_6_GOTPC32_TLSDESC, 51 },
  { MIRT_RELOC_VTABLE_INHERIT, 250 },
  { MIRT_RELOC_VTABLE_ENTRY, 251 },
};

} // namespace

const reloc_howto_type *
elf_x86_64_howto_of_type (mirt *abfd, unsigned int r_type)
{
  if (r_type == 10)
    return &x86_64_howtos[elf_x86_64_is_elf64 (abfd) ? 10 : x32_32_index];
  if (r_type == 250)
    return &x86_64_howtos[vtinherit_index];
  if (r_type == 251)
    return &x86_64_howtos[vtentry_index];
  if (r_type >= vtinherit_index)
    {
      _mirt_error_handler ("%pB: unsupported relocation type %#x", abfd,
			   r_type);
      mirt_set_error (mirt_error_bad_value);
      return nullptr;
    }
  return &x86_64_howtos[r_type];
}

bool
elf_x86_64_reloc_info_to_howto (mirt *abfd, arelent *cache_ptr,
				Elf_Internal_Rela *dst)
{
  /* x32 packs the type into the low 8 bits of its 32-bit r_info, and
     the 64-bit types all fit there too.  */
  unsigned int r_type = (unsigned int) (dst->r_info & 0xff);
  cache_ptr->howto = elf_x86_64_howto_of_type (abfd, r_type);
  return cache_ptr->howto != nullptr;
}

const reloc_howto_type *
elf_x86_64_reloc_code_lookup (mirt *abfd, mirt_reloc_code_real_type code)
{
  for (const code_map &entry : x86_64_code_map)
    if (entry.code == code)
      return elf_x86_64_howto_of_type (abfd, entry.type);
  return nullptr;
}

const reloc_howto_type *
elf_x86_64_reloc_howto_by_name (mirt *abfd, const char *r_name)
{
  if (!elf_x86_64_is_elf64 (abfd)
      && strcasecmp (r_name, "R_X86_64_32") == 0)
    return &x86_64_howtos[x32_32_index];
  for (const reloc_howto_type &h : x86_64_howtos)
    if (h.name != nullptr && strcasecmp (h.name, r_name) == 0)
      return &h;
  return nullptr;
}
