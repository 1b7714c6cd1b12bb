/* The x86 printer's decoder state, opcode-table entry record, operand
   modes and the operand handlers the tables name.  Private to the x86
   printer.  */

#ifndef ZANDLE_I386_DIS_STATE_H
#define ZANDLE_I386_DIS_STATE_H

#include <array>
#include <cstdint>

#include "zandle/dis-asm.h"

/* Size flags.  */
enum : int
{
  DFLAG = 1,          /* operand size 32 (not 16) */
  AFLAG = 2,          /* address size 32 (64 in 64-bit mode) */
  SUFFIX_ALWAYS = 4,  /* always print the AT&T size suffix */
};

enum address_mode { mode_16bit, mode_32bit, mode_64bit };
enum isa_mode { isa_unset, isa_amd64, isa_intel64 };

/* Legacy prefixes seen, and used.  */
enum : int
{
  PREFIX_REPZ = 1,
  PREFIX_REPNZ = 2,
  PREFIX_LOCK = 4,
  PREFIX_CS = 8,
  PREFIX_SS = 0x10,
  PREFIX_DS = 0x20,
  PREFIX_ES = 0x40,
  PREFIX_FS = 0x80,
  PREFIX_GS = 0x100,
  PREFIX_DATA = 0x200,
  PREFIX_ADDR = 0x400,
  PREFIX_FWAIT = 0x800,
};

/* REX bits.  */
enum : int
{
  REX_OPCODE = 0x40,
  REX_W = 8,
  REX_R = 4,
  REX_X = 2,
  REX_B = 1,
};

/* REX2 high-nibble bits; REX2_SPECIAL marks a template that consumed the
   prefix itself.  */
enum : int
{
  REX2_M = 8,
  REX2_SPECIAL = 0x10,
};

/* Pseudo-prefix codes that replace entries of the prefix list.  */
enum : int
{
  REP_PREFIX = 0x100 | 0xf3,
  XACQUIRE_PREFIX = 0x100 | 0xf2,
  XRELEASE_PREFIX = 0x200 | 0xf3,
  BND_PREFIX = 0x300 | 0xf2,
  NOTRACK_PREFIX = 0x400 | 0x3e,
};

enum vex_kind { vex_none = 0, vex_2byte = 2, vex_3byte = 3, vex_evex = 4 };
enum evex_kind { evex_default, evex_from_legacy, evex_from_vex };

/* In-band style marker: SM, a style digit, SM.  */
const char STYLE_MARKER = '\002';

struct x86_insn_state;

typedef bool (*op_handler) (x86_insn_state *, int mode, int sizeflag);

struct x86_operand
{
  op_handler handler;
  int mode;
};

/* Prefix requirements of a final entry.  */
enum : uint32_t
{
  PREFIX_DATA_REQ = 0x200,
  PREFIX_OPCODE = 0x203,
  PREFIX_NP_OR_DATA = 0x2000,
  PREFIX_NO_PREFIX = 0x4000,
  PREFIX_IGNORED = 0x2030000,
  PREFIX_REX2_ILLEGAL = 0x10000000,
};

/* One opcode-table entry.  A null template makes it a link: operand 0's
   mode is the kind of the next table and operand 1's mode its row.  */
struct x86_opcode_entry
{
  const char *name;
  x86_operand op[5];
  uint32_t prefix_requirement;
};

/* Link kinds.  */
enum link_kind
{
  LINK_BAD = 0,
  LINK_X87 = 1,
  LINK_REG = 2,
  LINK_MOD = 3,
  LINK_RM = 4,
  LINK_PREFIX = 5,
  LINK_MODE64 = 6,
  LINK_EVEX_FROM_VEX = 7,
  LINK_EVEX_FROM_VEX_PREFIX = 8,
  LINK_EVEX_FROM_VEX_W = 9,
  LINK_EVEX_FROM_VEX_W_MEM = 10,
  LINK_3BYTE = 11,
  LINK_XOP = 12,
  LINK_VEX_C4 = 13,
  LINK_VEX_C5 = 14,
  LINK_VEX_LEN = 15,
  LINK_VEX_W = 16,
  LINK_EVEX = 17,
  LINK_EVEX_LEN = 18,
};

/* Operand modes.  */
enum operand_mode
{
  m_none = 0,
  m_x87_link = 1,   /* only as a link kind */
  m_byte = 2,
  m_byte_swapped,
  m_byte_sext,
  m_opsize,
  m_opsize_swapped,
  m_addrsize,
  m_word,
  m_word_swapped,
  m_dword,
  m_dword_swapped,
  m_qword,
  m_qword_swapped,
  m_mmx_qword,
  m_tbyte,
  m_vec,
  m_vec_gather,
  m_vec_bw_units,
  m_vec_no_bcst,
  m_vec_swapped,
  m_vec_fp16,
  m_xmm,
  m_vec_half,
  m_vec_half_bcst,
  m_vec_half_fp16_bcst,
  m_vec_quarter_word,
  m_vec_quarter,
  m_vec_quarter_fp16_bcst,
  m_ymm,
  m_vec_ymm_half,
  m_tmm,
  m_ptrsize,
  m_opsize_pair,
  m_cond_jump,
  m_loop_jcxz,
  m_movsxd,
  m_bnd_addr,
  m_bnd_addr_norip,
  m_dq,
  m_branch_disp,
  m_bnd,
  m_bnd_swapped,
  m_far_ptr,
  m_const_1,
  m_indirect_opsize,
  m_stack_opsize,
  m_opsize_nonquad,
  m_oword,
  m_dword_reg_byte_mem,
  m_dword_reg_word_mem,
  m_vsib_dword_index,
  m_vsib_qword_index,
  m_sib_mem,
  m_scalar,
  m_rounding,
  m_rounding_64,
  m_sae,
  m_mask_reg,
  m_mask_reg_bd,
  m_x87_float,   /* x87 memory operands of no particular size */
  /* Fixed registers; the order within each run is the register number.  */
  m_es_reg, m_cs_reg, m_ss_reg, m_ds_reg, m_fs_reg, m_gs_reg,
  m_eAX_reg, m_eCX_reg, m_eDX_reg, m_eBX_reg,
  m_eSP_reg, m_eBP_reg, m_eSI_reg, m_eDI_reg,
  m_AL_reg, m_CL_reg, m_DL_reg, m_BL_reg,
  m_AH_reg, m_CH_reg, m_DH_reg, m_BH_reg,
  m_AX_reg, m_CX_reg, m_DX_reg, m_BX_reg,
  m_SP_reg, m_BP_reg, m_SI_reg, m_DI_reg,
  m_rAX_reg, m_rCX_reg, m_rDX_reg, m_rBX_reg,
  m_rSP_reg, m_rBP_reg, m_rSI_reg, m_rDI_reg,
  m_eAX_nonquad,
  m_indir_dx,
};

const int MAX_OPERANDS = 5;
const int MAX_PREFIXES = 14;
const int MAX_INSN_LENGTH = 15;
const int FETCH_BUFFER_SIZE = 2 * MAX_INSN_LENGTH - 1;
const int OPERAND_BUFFER_SIZE = 128;

/* The bytes of one instruction, read lazily through the record.  */
struct x86_fetch_state
{
  mirt_vma start_address;
  int orig_sizeflag;
  unsigned int fetched;
  uint8_t the_buffer[FETCH_BUFFER_SIZE];
};

struct x86_insn_state
{
  address_mode mode;
  int prefixes;
  uint8_t rex, rex_used;
  uint8_t rex2, rex2_used, rex2_payload;
  bool need_modrm;
  int vex_encoding;   /* vex_kind */
  bool has_sib;
  int used_prefixes;
  int evex_used;      /* 1: EVEX.b consumed; 2: vector length consumed */

  char obuf[OPERAND_BUFFER_SIZE];
  char *obufp;
  char *mnemonicendp;

  uint8_t *start_codep;
  uint8_t *codep;
  uint8_t *end_codep;
  /* Where a "(bad)" operand cuts the instruction: behind the prefixes,
     the vector prefix and the first opcode byte.  */
  uint8_t *bad_codep;
  int nr_prefixes;

  int8_t last_lock_prefix, last_repz_prefix, last_repnz_prefix;
  int8_t last_data_prefix, last_addr_prefix, last_rex_prefix;
  int8_t last_rex2_prefix, last_seg_prefix, fwait_prefix;
  int active_seg_prefix;
  int all_prefixes[MAX_PREFIXES];

  struct { int mod, reg, rm; } modrm;
  struct { int scale, index, base; } sib;

  struct
  {
    int register_specifier;
    int length;
    int prefix;
    int mask_register_specifier;
    int ll;
    bool w;
    bool evex;
    bool v;
    bool zeroing;
    bool b;
    bool no_broadcast;
    bool nf;
  } vex;

  evex_kind evex_type;
  bool two_source_ops;
  bool illegal_masking;
  bool modrm_skipped;

  int op_ad;
  int op_index[MAX_OPERANDS];
  bool op_riprel[MAX_OPERANDS];
  char op_out[MAX_OPERANDS][OPERAND_BUFFER_SIZE];
  mirt_vma op_address[MAX_OPERANDS];

  mirt_vma start_pc;
  disassemble_info *info;
  x86_fetch_state *fetch;

  bool intel_syntax;
  bool intel_mnemonic;
  char open_char, close_char, separator_char, scale_char;
  isa_mode isa64;
};

/* Fetching.  */
bool i386_fetch_bytes (x86_insn_state *ins, const uint8_t *until);
bool i386_fetch_modrm (x86_insn_state *ins);
void i386_fetch_sib (x86_insn_state *ins, int sizeflag);

/* Output primitives.  */
void i386_append_text (x86_insn_state *ins, const char *text);
void i386_append_register (x86_insn_state *ins, const char *name);
void i386_append_char (x86_insn_state *ins, char c);
void i386_used_rex (x86_insn_state *ins, int bit);
bool i386_expand_template (x86_insn_state *ins, const char *name, int sizeflag);

/* Operand handlers.  */
bool i386_op_rm (x86_insn_state *, int, int);
bool i386_op_reg (x86_insn_state *, int, int);
bool i386_op_seg (x86_insn_state *, int, int);
bool i386_op_mmx_reg (x86_insn_state *, int, int);
bool i386_op_mmx_rm (x86_insn_state *, int, int);
bool i386_op_mmx_rm_only (x86_insn_state *, int, int);
bool i386_op_mxc (x86_insn_state *, int, int);
bool i386_op_vec_reg (x86_insn_state *, int, int);
bool i386_op_vec_rm (x86_insn_state *, int, int);
bool i386_op_reg_only (x86_insn_state *, int, int);
bool i386_op_mem_only (x86_insn_state *, int, int);
bool i386_op_vvvv (x86_insn_state *, int, int);
bool i386_op_vvvv_if_reg (x86_insn_state *, int, int);
bool i386_op_is4_reg (x86_insn_state *, int, int);
bool i386_fix_is4_imm (x86_insn_state *, int, int);
bool i386_op_imm (x86_insn_state *, int, int);
bool i386_op_simm (x86_insn_state *, int, int);
bool i386_op_imm64 (x86_insn_state *, int, int);
bool i386_op_rel (x86_insn_state *, int, int);
bool i386_op_indirect (x86_insn_state *, int, int);
bool i386_op_moffs (x86_insn_state *, int, int);
bool i386_op_far_ptr (x86_insn_state *, int, int);
bool i386_op_fixed_reg (x86_insn_state *, int, int);
bool i386_op_implied_reg (x86_insn_state *, int, int);
bool i386_op_ds_string (x86_insn_state *, int, int);
bool i386_op_es_string (x86_insn_state *, int, int);
bool i386_op_cr (x86_insn_state *, int, int);
bool i386_op_dr (x86_insn_state *, int, int);
bool i386_op_tr (x86_insn_state *, int, int);
bool i386_op_st (x86_insn_state *, int, int);
bool i386_op_sti (x86_insn_state *, int, int);
bool i386_op_rounding (x86_insn_state *, int, int);
bool i386_op_3dnow_suffix (x86_insn_state *, int, int);
bool i386_fix_rep (x86_insn_state *, int, int);
bool i386_fix_bnd (x86_insn_state *, int, int);
bool i386_fix_notrack (x86_insn_state *, int, int);
bool i386_fix_hle_lock (x86_insn_state *, int, int);
bool i386_fix_hle_any (x86_insn_state *, int, int);
bool i386_fix_hle_mov (x86_insn_state *, int, int);
bool i386_fix_cmpxchg8b (x86_insn_state *, int, int);
bool i386_fix_fxsave (x86_insn_state *, int, int);
bool i386_fix_skip_modrm (x86_insn_state *, int, int);
bool i386_fix_rm_zero (x86_insn_state *, int, int);
bool i386_fix_amd64_bad (x86_insn_state *, int, int);
bool i386_fix_monitor (x86_insn_state *, int, int);
bool i386_fix_mwait (x86_insn_state *, int, int);
bool i386_fix_nop (x86_insn_state *, int, int);
bool i386_fix_cmp_predicate (x86_insn_state *, int, int);
bool i386_fix_vpcmp (x86_insn_state *, int, int);
bool i386_fix_vpcom (x86_insn_state *, int, int);
bool i386_fix_prefetchi (x86_insn_state *, int, int);
bool i386_fix_push2pop2 (x86_insn_state *, int, int);
bool i386_fix_pclmul (x86_insn_state *, int, int);
bool i386_fix_movsxd (x86_insn_state *, int, int);
bool i386_fix_jmpabs (x86_insn_state *, int, int);
bool i386_fix_xmm (x86_insn_state *, int, int);
bool i386_fix_vex_w (x86_insn_state *, int, int);
bool i386_fix_distinct_dest (x86_insn_state *, int, int);

/* Marks the instruction "(bad)": the text goes into the current operand
   and the length is cut back to the end of the opcode.  */
void i386_bad_operand (x86_insn_state *ins);
void i386_print_register (x86_insn_state *ins, int reg, int rexmask, int mode,
			  int sizeflag);

/* Tables.  */
extern const x86_opcode_entry x86_bad_entry;
extern const x86_opcode_entry *const x86_one_byte_map;
extern const x86_opcode_entry *const x86_two_byte_map;
extern const uint8_t x86_one_byte_has_modrm[256];
extern const uint8_t x86_two_byte_has_modrm[256];
extern const std::array<x86_opcode_entry, 8> *const x86_reg_groups;
extern const std::array<x86_opcode_entry, 2> *const x86_mod_rows;
extern const std::array<x86_opcode_entry, 8> *const x86_rm_groups;
extern const std::array<x86_opcode_entry, 4> *const x86_prefix_rows;
extern const std::array<x86_opcode_entry, 2> *const x86_mode64_rows;
extern const x86_opcode_entry *const x86_three_byte_maps[2];
extern const x86_opcode_entry *const x86_vex_maps[3];
extern const std::array<x86_opcode_entry, 2> *const x86_vex_len_rows;
extern const std::array<x86_opcode_entry, 2> *const x86_vex_w_rows;
extern const x86_opcode_entry *const x86_evex_maps[6];
extern const std::array<x86_opcode_entry, 3> *const x86_evex_len_rows;
extern const x86_opcode_entry *const x86_xop_maps[3];
extern const x86_opcode_entry x86_map7_entry;
extern const char *const x86_float_mem[64];
extern const uint8_t x86_float_mem_mode[64];
extern const x86_opcode_entry x86_float_reg[8][8];
extern const char *const x86_float_groups[][8];
extern const char *const *const x86_3dnow_suffixes;

/* Options.  */
void i386_parse_options (x86_insn_state *ins, const char *p, int *sizeflag);

#endif /* ZANDLE_I386_DIS_STATE_H */
