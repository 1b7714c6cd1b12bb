/* Architecture records: one constant description per processor
   architecture and machine variant, grouped into chains, and the
   operations that search, compare and print them.  */

#ifndef MIRT_ARCH_INFO_H
#define MIRT_ARCH_INFO_H

#include <cstdint>

struct mirt;

/* Processor architectures.  The values are stored in files written by
   this library's users and switched on by the disassemblers, so they
   never change; values without records are kept as placeholders.  */
enum mirt_architecture : uint32_t
{
  mirt_arch_unknown = 0,
  mirt_arch_obscure = 1,
  mirt_arch_m68k = 2,
  mirt_arch_vax = 3,
  mirt_arch_or1k = 4,
  mirt_arch_sparc = 5,
  mirt_arch_spu = 6,
  mirt_arch_mips = 7,
  mirt_arch_i386 = 8,
  mirt_arch_iamcu = 9,
  mirt_arch_romp = 10,
  mirt_arch_convex = 11,
  mirt_arch_m98k = 12,
  mirt_arch_pyramid = 13,
  mirt_arch_h8300 = 14,
  mirt_arch_pdp11 = 15,
  mirt_arch_powerpc = 16,
  mirt_arch_rs6000 = 17,
  mirt_arch_hppa = 18,
  mirt_arch_d10v = 19,
  mirt_arch_d30v = 20,
  mirt_arch_dlx = 21,
  mirt_arch_m68hc11 = 22,
  mirt_arch_m68hc12 = 23,
  mirt_arch_m9s12x = 24,
  mirt_arch_m9s12xg = 25,
  mirt_arch_s12z = 26,
  mirt_arch_z8k = 27,
  mirt_arch_sh = 28,
  mirt_arch_alpha = 29,
  mirt_arch_arm = 30,
  mirt_arch_nds32 = 31,
  mirt_arch_ns32k = 32,
  mirt_arch_tic30 = 33,
  mirt_arch_tic4x = 34,
  mirt_arch_tic54x = 35,
  mirt_arch_tic6x = 36,
  mirt_arch_v850 = 37,
  mirt_arch_v850_rh850 = 38,
  mirt_arch_arc = 39,
  mirt_arch_m32c = 40,
  mirt_arch_m32r = 41,
  mirt_arch_mn10200 = 42,
  mirt_arch_mn10300 = 43,
  mirt_arch_fr30 = 44,
  mirt_arch_frv = 45,
  mirt_arch_moxie = 46,
  mirt_arch_ft32 = 47,
  mirt_arch_mcore = 48,
  mirt_arch_mep = 49,
  mirt_arch_metag = 50,
  mirt_arch_ia64 = 51,
  mirt_arch_ip2k = 52,
  mirt_arch_iq2000 = 53,
  mirt_arch_bpf = 54,
  mirt_arch_epiphany = 55,
  mirt_arch_mt = 56,
  mirt_arch_pj = 57,
  mirt_arch_avr = 58,
  mirt_arch_bfin = 59,
  mirt_arch_cr16 = 60,
  mirt_arch_crx = 61,
  mirt_arch_cris = 62,
  mirt_arch_riscv = 63,
  mirt_arch_rl78 = 64,
  mirt_arch_rx = 65,
  mirt_arch_s390 = 66,
  mirt_arch_score = 67,
  mirt_arch_mmix = 68,
  mirt_arch_xstormy16 = 69,
  mirt_arch_msp430 = 70,
  mirt_arch_xgate = 71,
  mirt_arch_xtensa = 72,
  mirt_arch_z80 = 73,
  mirt_arch_lm32 = 74,
  mirt_arch_microblaze = 75,
  mirt_arch_kvx = 76,
  mirt_arch_tilepro = 77,
  mirt_arch_tilegx = 78,
  mirt_arch_aarch64 = 79,
  mirt_arch_nios2 = 80,
  mirt_arch_visium = 81,
  mirt_arch_wasm32 = 82,
  mirt_arch_pru = 83,
  mirt_arch_nfp = 84,
  mirt_arch_csky = 85,
  mirt_arch_loongarch = 86,
  mirt_arch_amdgcn = 87,
  mirt_arch_last
};

/* x86 machine numbers are bit sets: the Intel-syntax variants add bit 0
   to their AT&T twins, and bit 4 marks the x64-32 ABI.  */
enum : uint64_t
{
  mirt_mach_i386_intel_syntax = 1 << 0,
  mirt_mach_i386_i8086 = 1 << 1,
  mirt_mach_i386_i386 = 1 << 2,
  mirt_mach_x86_64 = 1 << 3,
  mirt_mach_x64_32 = 1 << 4,
  mirt_mach_i386_i386_intel_syntax = mirt_mach_i386_i386 | mirt_mach_i386_intel_syntax,
  mirt_mach_x86_64_intel_syntax = mirt_mach_x86_64 | mirt_mach_i386_intel_syntax,
  mirt_mach_x64_32_intel_syntax = mirt_mach_x64_32 | mirt_mach_i386_intel_syntax,
  mirt_mach_iamcu = 1 << 8,
  mirt_mach_i386_iamcu = mirt_mach_iamcu | mirt_mach_i386_i386,
  mirt_mach_i386_iamcu_intel_syntax = mirt_mach_i386_iamcu | mirt_mach_i386_intel_syntax,
};

struct mirt_arch_info;

typedef const mirt_arch_info *(*mirt_arch_compatible_fn) (const mirt_arch_info *a,
							   const mirt_arch_info *b);
typedef bool (*mirt_arch_scan_fn) (const mirt_arch_info *info, const char *text);
/* Returns COUNT filler bytes allocated with mirt_malloc, or null.  */
typedef void *(*mirt_arch_fill_fn) (uint64_t count, bool big_endian, bool code);

/* One record of a chain as a cpu file writes it: every field of an
   architecture record but the link to the next record.  */
struct mirt_arch_row
{
  int32_t word_bits;
  int32_t address_bits;
  int32_t byte_bits;
  mirt_architecture arch;
  uint64_t mach;
  const char *arch_name;
  const char *printable_name;
  uint32_t section_align_power;
  bool is_default;
  mirt_arch_compatible_fn compatible;
  mirt_arch_scan_fn scan;
  mirt_arch_fill_fn fill;
};

struct mirt_arch_info : mirt_arch_row
{
  const mirt_arch_info *next;
  int32_t reserved;
};

/* The record of a handle whose architecture is not known; in no chain.  */
extern const mirt_arch_info mirt_default_arch_struct;

/* The heads of every chain, in search order, ending with null.  */
extern const mirt_arch_info *const mirt_arch_chain_list[];

/* Searches over all records, in chain order.  Machine 0 asks for the
   architecture's default record.  */
const mirt_arch_info *mirt_lookup_arch (mirt_architecture arch, uint64_t mach);
const mirt_arch_info *mirt_scan_arch (const char *text);
const char *mirt_printable_arch_mach (mirt_architecture arch, uint64_t mach);
unsigned int mirt_arch_mach_octets_per_byte (mirt_architecture arch, uint64_t mach);
/* Every printable name, null-terminated; free the array, not the names.
   Null (no-memory error) when the allocation fails.  */
const char **mirt_arch_list (void);

/* Handle accessors.  */
void mirt_set_arch_info (mirt *abfd, const mirt_arch_info *info);
const mirt_arch_info *mirt_get_arch_info (const mirt *abfd);
mirt_architecture mirt_get_arch (const mirt *abfd);
uint64_t mirt_get_mach (const mirt *abfd);
unsigned int mirt_arch_bits_per_byte (const mirt *abfd);
unsigned int mirt_arch_bits_per_address (const mirt *abfd);
const char *mirt_printable_name (const mirt *abfd);
struct mirt_section;
unsigned int mirt_octets_per_byte (const mirt *abfd, const mirt_section *sec);

/* The set-architecture operations of target vectors; ARCH is a
   mirt_architecture, typed to fit the vector slot.  */
bool mirt_default_set_arch_mach (mirt *abfd, int arch, unsigned long mach);
bool _mirt_no_set_arch_mach (mirt *abfd, int arch, unsigned long mach);

/* The record that serves both handles, or null.  */
const mirt_arch_info *mirt_arch_get_compatible (const mirt *a, const mirt *b,
						bool accept_unknowns);

/* Default hooks.  */
const mirt_arch_info *mirt_default_arch_compatible (const mirt_arch_info *a,
						    const mirt_arch_info *b);
bool mirt_default_arch_scan (const mirt_arch_info *info, const char *text);
void *mirt_default_arch_fill (uint64_t count, bool big_endian, bool code);

#endif /* MIRT_ARCH_INFO_H */
