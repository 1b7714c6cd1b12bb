/* The i386 relocation types: the REL-style howto table and the lookups
   by ELF type, by library code and by name.  */

#include "mirt/elf32-i386.h"

#include <strings.h>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace {

/* Every i386 howto but the three special ones keeps its addend in the
   section contents, with the same source and destination mask.  */
constexpr reloc_howto_type
howto (uint32_t type, unsigned int size, unsigned int bits, bool pcrel,
       complain_overflow overflow, const char *name)
{
  uint64_t mask = bits == 0 ? 0 : ((uint64_t) 1 << bits) - 1;
  return reloc_howto_type{
    type, size, bits, 0, 0, (unsigned int) overflow, 0, pcrel ? 1u : 0u,
    bits != 0 ? 1u : 0u, pcrel ? 1u : 0u, 0, mask, mask,
    mirt_elf_generic_reloc, name};
}

constexpr reloc_howto_type
special (uint32_t type, mirt_reloc_special_fn fn, const char *name)
{
  return reloc_howto_type{
    type, 4, 0, 0, 0, (unsigned int) complain_overflow_dont, 0, 0, 0, 0, 0,
    0, 0, fn, name};
}

constexpr complain_overflow dont = complain_overflow_dont;
constexpr complain_overflow bitfield = complain_overflow_bitfield;
constexpr complain_overflow sgn = complain_overflow_signed;

const reloc_howto_type i386_howtos[] = {
  howto (0, 0, 0, false, dont, "R_386_NONE"),
  howto (1, 4, 32, false, dont, "R_386_32"),
  howto (2, 4, 32, true, dont, "R_386_PC32"),
  howto (3, 4, 32, false, dont, "R_386_GOT32"),
  howto (4, 4, 32, true, dont, "R_386_PLT32"),
  howto (5, 4, 32, false, dont, "R_386_COPY"),
  howto (6, 4, 32, false, dont, "R_386_GLOB_DAT"),
  howto (7, 4, 32, false, dont, "R_386_JUMP_SLOT"),
  howto (8, 4, 32, false, dont, "R_386_RELATIVE"),
  howto (9, 4, 32, false, dont, "R_386_GOTOFF"),
  howto (10, 4, 32, true, dont, "R_386_GOTPC"),
  /* Types 11 to 13 have no record.  */
  howto (14, 4, 32, false, dont, "R_386_TLS_TPOFF"),
  howto (15, 4, 32, false, dont, "R_386_TLS_IE"),
  howto (16, 4, 32, false, dont, "R_386_TLS_GOTIE"),
  howto (17, 4, 32, false, dont, "R_386_TLS_LE"),
  howto (18, 4, 32, false, dont, "R_386_TLS_GD"),
  howto (19, 4, 32, false, dont, "R_386_TLS_LDM"),
  howto (20, 2, 16, false, bitfield, "R_386_16"),
  howto (21, 2, 16, true, bitfield, "R_386_PC16"),
  howto (22, 1, 8, false, bitfield, "R_386_8"),
  howto (23, 1, 8, true, sgn, "R_386_PC8"),
  /* Types 24 to 31 have no record.  */
  howto (32, 4, 32, false, dont, "R_386_TLS_LDO_32"),
  howto (33, 4, 32, false, dont, "R_386_TLS_IE_32"),
  howto (34, 4, 32, false, dont, "R_386_TLS_LE_32"),
  howto (35, 4, 32, false, dont, "R_386_TLS_DTPMOD32"),
  howto (36, 4, 32, false, dont, "R_386_TLS_DTPOFF32"),
  howto (37, 4, 32, false, dont, "R_386_TLS_TPOFF32"),
  howto (38, 4, 32, false, dont, "R_386_SIZE32"),
  howto (39, 4, 32, false, dont, "R_386_TLS_GOTDESC"),
  howto (40, 0, 0, false, dont, "R_386_TLS_DESC_CALL"),
  howto (41, 4, 32, false, dont, "R_386_TLS_DESC"),
  howto (42, 4, 32, false, dont, "R_386_IRELATIVE"),
  howto (43, 4, 32, false, dont, "R_386_GOT32X"),
  special (250, nullptr, "R_386_GNU_VTINHERIT"),
  special (251, _mirt_elf_rel_vtable_reloc_fn, "R_386_GNU_VTENTRY"),
};

static_assert (sizeof i386_howtos / sizeof i386_howtos[0] == 35,
	       "the i386 howto table has 35 records");

/* The table index of TYPE, or -1 when it has no record.  */
int
index_of_type (unsigned int r_type)
{
  if (r_type <= 10)
    return (int) r_type;
  if (r_type >= 14 && r_type <= 23)
    return (int) r_type - 3;
  if (r_type >= 32 && r_type <= 43)
    return (int) r_type - 11;
  if (r_type == 250 || r_type == 251)
    return (int) r_type - 217;
  return -1;
}

struct code_map
{
  mirt_reloc_code_real_type code;
  unsigned int type;
};

const code_map i386_code_map[] = {
  { MIRT_RELOC_NONE, 0 },
  { MIRT_RELOC_32, 1 },
  { MIRT_RELOC_CTOR, 1 },
  { MIRT_RELOC_32_PCREL, 2 },
  { MIRT_RELOC_386_GOT32, 3 },
  { MIRT_RELOC_386_PLT32, 4 },
  { MIRT_RELOC_386_COPY, 5 },
  { MIRT_RELOC_386_GLOB_DAT, 6 },
  { MIRT_RELOC_386_JUMP_SLOT, 7 },
  { MIRT_RELOC_386_RELATIVE, 8 },
  { MIRT_RELOC_386_GOTOFF, 9 },
  { MIRT_RELOC_386_GOTPC, 10 },
  { MIRT_RELOC_386_TLS_TPOFF, 14 },
  { MIRT_RELOC_386_TLS_IE, 15 },
  { MIRT_RELOC_386_TLS_GOTIE, 16 },
  { MIRT_RELOC_386_TLS_LE, 17 },
  { MIRT_RELOC_386_TLS_GD, 18 },
  { MIRT_RELOC_386_TLS_LDM, 19 },
  { MIRT_RELOC_16, 20 },
  { MIRT_RELOC_16_PCREL, 21 },
  { MIRT_RELOC_8, 22 },
  { MIRT_RELOC_8_PCREL, 23 },
  { MIRT_RELOC_386_TLS_LDO_32, 32 },
  { MIRT_RELOC_386_TLS_IE_32, 33 },
  { MIRT_RELOC_386_TLS_LE_32, 34 },
  { MIRT_RELOC_386_TLS_DTPMOD32, 35 },
  { MIRT_RELOC_386_TLS_DTPOFF32, 36 },
  { MIRT_RELOC_386_TLS_TPOFF32, 37 },
  { MIRT_RELOC_SIZE32, 38 },
  { MIRT_RELOC_386_TLS_GOTDESC, 39 },
  { MIRT_RELOC_386_TLS_DESC_CALL, 40 },
  { MIRT_RELOC_386_TLS_DESC, 41 },
  { MIRT_RELOC_386_IRELATIVE, 42 },
  { MIRT_RELOC_386_GOT32X, 43 },
  { MIRT_RELOC_VTABLE_INHERIT, 250 },
  { MIRT_RELOC_VTABLE_ENTRY, 251 },
};

} // namespace

const reloc_howto_type *
elf_i386_howto_of_type (unsigned int r_type)
{
  int i = index_of_type (r_type);
  if (i < 0 || i386_howtos[i].type != r_type)
    return nullptr;
  return &i386_howtos[i];
}

bool
elf_i386_rel_to_howto (mirt *abfd, arelent *cache_ptr, Elf_Internal_Rela *dst)
{
  unsigned int r_type = (unsigned int) (dst->r_info & 0xff);
  cache_ptr->howto = elf_i386_howto_of_type (r_type);
  if (cache_ptr->howto != nullptr)
    return true;
  _mirt_error_handler ("%pB: unsupported relocation type %#x", abfd, r_type);
  mirt_set_error (mirt_error_bad_value);
  return false;
}

const reloc_howto_type *
elf_i386_howto_for_code (mirt *abfd, mirt_reloc_code_real_type code)
{
  for (const code_map &entry : i386_code_map)
    if (entry.code == code)
      return elf_i386_howto_of_type (entry.type);
  _mirt_error_handler ("%pB: unsupported relocation type: %#x", abfd,
		       (unsigned int) code);
  mirt_set_error (mirt_error_bad_value);
  return nullptr;
}

const reloc_howto_type *
elf_i386_howto_for_name (mirt *, const char *r_name)
{
  for (const reloc_howto_type &h : i386_howtos)
    if (strcasecmp (h.name, r_name) == 0)
      return &h;
  return nullptr;
}
