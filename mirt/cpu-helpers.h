/* Small helpers that processors' architecture files export to the ELF
   back ends, the disassemblers and the debugger's processor support:
   mapping and tagging symbol names, the ARM architecture note and machine
   merging, H8/300 address widening, SuperH instruction-set masks and the
   RISC-V specification versions.  */

#ifndef MIRT_CPU_HELPERS_H
#define MIRT_CPU_HELPERS_H

#include <cstdint>

struct mirt;

/* Kinds of special symbols, as bits of the KINDS arguments below.  */
enum : int
{
  MIRT_SPECIAL_SYM_TYPE_MAP = 1 << 0,
  MIRT_SPECIAL_SYM_TYPE_TAG = 1 << 1,
  MIRT_SPECIAL_SYM_TYPE_OTHER = 1 << 2,
  MIRT_SPECIAL_SYM_TYPE_ALL = (1 << 3) - 1
};

bool mirt_is_aarch64_special_symbol_name (const char *name, int kinds);
bool mirt_is_arm_special_symbol_name (const char *name, int kinds);
bool riscv_elf_is_mapping_symbols (const char *name);

/* The ARM architecture note: the machine it names (0 when there is no
   usable note), and rewriting it for the handle's machine.  */
unsigned long mirt_arm_get_mach_from_notes (mirt *abfd, const char *note_section);
bool mirt_arm_update_notes (mirt *abfd, const char *note_section);
bool mirt_arm_merge_machines (mirt *ibfd, mirt *obfd);

uint64_t mirt_h8300_pad_address (mirt *abfd, uint64_t address);

/* SuperH machines and instruction-set masks.  */
unsigned int sh_get_arch_from_mirt_mach (unsigned long mach);
unsigned int sh_get_arch_up_from_mirt_mach (unsigned long mach);
unsigned long sh_get_mirt_mach_from_arch_set (unsigned int arch_set);

/* RISC-V specification versions, each table ending with a null name.  */
struct riscv_spec
{
  const char *name;
  int spec_class;
};
extern const riscv_spec riscv_priv_specs[];
extern const riscv_spec riscv_isa_specs[];
void riscv_get_priv_spec_class_from_numbers (unsigned int major, unsigned int minor,
					     unsigned int revision, int *spec_class);

#endif /* MIRT_CPU_HELPERS_H */
