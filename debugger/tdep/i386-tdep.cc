/* The i386 back end: register model, pseudo registers, architecture
   initialisation and settings.  */

#include "debugger/tdep/i386-tdep.h"

#include <cstring>
#include <vector>

#include "debugger/arch/i386.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/target/target.h"
#include "debugger/tdep/i387-tdep.h"
#include "debugger/tdep/x86-tdep.h"
#include "debugger/values/type.h"
#include "zandle/dis-asm.h"
#include "kivsupport/errors.h"
#include "mirt/arch-info.h"

/* Name tables.  */

static const char *const i386_register_names[] =
{
  "eax",   "ecx",    "edx",   "ebx",
  "esp",   "ebp",    "esi",   "edi",
  "eip",   "eflags", "cs",    "ss",
  "ds",    "es",     "fs",    "gs",
  "st0",   "st1",    "st2",   "st3",
  "st4",   "st5",    "st6",   "st7",
  "fctrl", "fstat",  "ftag",  "fiseg",
  "fioff", "foseg",  "fooff", "fop",
  "xmm0",  "xmm1",   "xmm2",  "xmm3",
  "xmm4",  "xmm5",   "xmm6",  "xmm7",
  "mxcsr"
};

static const char *const i386_zmm_names[] =
{
  "zmm0", "zmm1", "zmm2", "zmm3", "zmm4", "zmm5", "zmm6", "zmm7"
};

static const char *const i386_zmmh_names[] =
{
  "zmm0h", "zmm1h", "zmm2h", "zmm3h", "zmm4h", "zmm5h", "zmm6h", "zmm7h"
};

static const char *const i386_k_names[] =
{
  "k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7"
};

static const char *const i386_ymm_names[] =
{
  "ymm0", "ymm1", "ymm2", "ymm3", "ymm4", "ymm5", "ymm6", "ymm7"
};

static const char *const i386_ymmh_names[] =
{
  "ymm0h", "ymm1h", "ymm2h", "ymm3h", "ymm4h", "ymm5h", "ymm6h", "ymm7h"
};

static const char *const i386_mpx_names[] =
{
  "bnd0raw", "bnd1raw", "bnd2raw", "bnd3raw", "bndcfgu", "bndstatus"
};

static const char *const i386_pkeys_names[] = { "pkru" };

static const char *const i386_bnd_names[] =
{
  "bnd0", "bnd1", "bnd2", "bnd3"
};

static const char *const i386_mmx_names[] =
{
  "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7"
};

static const char *const i386_byte_names[] =
{
  "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"
};

static const char *const i386_word_names[] =
{
  "ax", "cx", "dx", "bx", "", "bp", "si", "di"
};

/* The recorder's register map of i386.  */
static const int i386_record_regmap[] =
{
  I386_EAX_REGNUM, I386_ECX_REGNUM, I386_EDX_REGNUM, I386_EBX_REGNUM,
  I386_ESP_REGNUM, I386_EBP_REGNUM, I386_ESI_REGNUM, I386_EDI_REGNUM,
  0, 0, 0, 0, 0, 0, 0, 0,
  I386_EIP_REGNUM, I386_EFLAGS_REGNUM, I386_CS_REGNUM, I386_SS_REGNUM,
  I386_DS_REGNUM, I386_ES_REGNUM, I386_FS_REGNUM, I386_GS_REGNUM
};

/* The user register groups of the x86 family.  */
static const reggroup *i386_sse_reggroup;
static const reggroup *i386_mmx_reggroup;

static i386_kivarch_tdep *
get_tdep (struct kivarch *kivarch)
{
  return kivarch_tdep<i386_kivarch_tdep> (kivarch);
}

/* Register-family predicates.  */

bool
i386_byte_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  regnum -= tdep->al_regnum;
  return regnum >= 0 && regnum < tdep->num_byte_regs;
}

bool
i386_word_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  regnum -= tdep->ax_regnum;
  return regnum >= 0 && regnum < tdep->num_word_regs;
}

bool
i386_dword_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int eax_regnum = tdep->eax_regnum;
  if (eax_regnum < 0)
    return false;
  regnum -= eax_regnum;
  return regnum >= 0 && regnum < tdep->num_dword_regs;
}

bool
i386_mmx_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int mm0_regnum = tdep->mm0_regnum;
  if (mm0_regnum < 0)
    return false;
  regnum -= mm0_regnum;
  return regnum >= 0 && regnum < tdep->num_mmx_regs;
}

bool
i386_ymm_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int ymm0_regnum = tdep->ymm0_regnum;
  if (ymm0_regnum < 0)
    return false;
  regnum -= ymm0_regnum;
  return regnum >= 0 && regnum < tdep->num_ymm_regs;
}

bool
i386_ymm_avx512_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int ymm16_regnum = tdep->ymm16_regnum;
  if (ymm16_regnum < 0)
    return false;
  regnum -= ymm16_regnum;
  return regnum >= 0 && regnum < tdep->num_ymm_avx512_regs;
}

bool
i386_zmm_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int zmm0_regnum = tdep->zmm0_regnum;
  if (zmm0_regnum < 0)
    return false;
  regnum -= zmm0_regnum;
  return regnum >= 0 && regnum < tdep->num_zmm_regs;
}

bool
i386_zmmh_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int zmm0h_regnum = tdep->zmm0h_regnum;
  if (zmm0h_regnum < 0)
    return false;
  regnum -= zmm0h_regnum;
  return regnum >= 0 && regnum < tdep->num_zmm_regs;
}

bool
i386_ymmh_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int ymm0h_regnum = tdep->ymm0h_regnum;
  if (ymm0h_regnum < 0)
    return false;
  regnum -= ymm0h_regnum;
  return regnum >= 0 && regnum < tdep->num_ymm_regs;
}

bool
i386_ymmh_avx512_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int ymm16h_regnum = tdep->ymm16h_regnum;
  if (ymm16h_regnum < 0)
    return false;
  regnum -= ymm16h_regnum;
  return regnum >= 0 && regnum < tdep->num_ymm_avx512_regs;
}

bool
i386_k_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int k0_regnum = tdep->k0_regnum;
  if (k0_regnum < 0)
    return false;
  regnum -= k0_regnum;
  return regnum >= 0 && regnum < 8;
}

bool
i386_bnd_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int bnd0_regnum = tdep->bnd0_regnum;
  if (bnd0_regnum < 0)
    return false;
  regnum -= bnd0_regnum;
  return regnum >= 0 && regnum < 4;
}

bool
i386_bndr_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int bnd0r_regnum = tdep->bnd0r_regnum;
  if (bnd0r_regnum < 0)
    return false;
  regnum -= bnd0r_regnum;
  return regnum >= 0 && regnum < 4;
}

bool
i386_mpx_ctrl_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int bndcfgu_regnum = tdep->bndcfgu_regnum;
  if (bndcfgu_regnum < 0)
    return false;
  regnum -= bndcfgu_regnum;
  return regnum >= 0 && regnum < 2;
}

bool
i386_xmm_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int num_xmm_regs = tdep->num_xmm_regs;
  if (num_xmm_regs == 0)
    return false;
  regnum -= tdep->st0_regnum + 16;
  return regnum >= 0 && regnum < num_xmm_regs;
}

bool
i386_xmm_avx512_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int num_xmm_avx512_regs = tdep->num_xmm_avx512_regs;
  if (num_xmm_avx512_regs == 0)
    return false;
  regnum -= tdep->xmm16_regnum;
  return regnum >= 0 && regnum < num_xmm_avx512_regs;
}

bool
i386_mxcsr_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int num_xmm_regs = tdep->num_xmm_regs;
  if (num_xmm_regs == 0)
    return false;
  return regnum == tdep->st0_regnum + 16 + num_xmm_regs;
}

bool
i386_fp_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  if (tdep->st0_regnum < 0)
    return false;
  return tdep->st0_regnum <= regnum && regnum < tdep->st0_regnum + 8;
}

bool
i386_fpc_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  if (tdep->st0_regnum < 0)
    return false;
  return (tdep->st0_regnum + 8 <= regnum
	  && regnum < tdep->st0_regnum + 16);
}

bool
i386_pkru_regnum_p (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  int pkru_regnum = tdep->pkru_regnum;
  if (pkru_regnum < 0)
    return false;
  return regnum == pkru_regnum;
}

/* Names.  */

const char *
i386_pseudo_register_name (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);
  if (i386_bnd_regnum_p (kivarch, regnum))
    return i386_bnd_names[regnum - tdep->bnd0_regnum];
  if (i386_mmx_regnum_p (kivarch, regnum))
    return i386_mmx_names[regnum - tdep->mm0_regnum];
  else if (i386_ymm_regnum_p (kivarch, regnum))
    return i386_ymm_names[regnum - tdep->ymm0_regnum];
  else if (i386_zmm_regnum_p (kivarch, regnum))
    return i386_zmm_names[regnum - tdep->zmm0_regnum];
  else if (i386_byte_regnum_p (kivarch, regnum))
    return i386_byte_names[regnum - tdep->al_regnum];
  else if (i386_word_regnum_p (kivarch, regnum))
    return i386_word_names[regnum - tdep->ax_regnum];

  internal_error ("invalid regnum");
}

const char *
i386_register_name (struct kivarch *kivarch, int regnum)
{
  /* The upper halves are hidden: the full YMM and ZMM pseudo registers
     show them.  */
  if (i386_ymmh_regnum_p (kivarch, regnum)
      || i386_ymmh_avx512_regnum_p (kivarch, regnum)
      || i386_zmmh_regnum_p (kivarch, regnum))
    return "";

  return tdesc_register_name (kivarch, regnum);
}

/* Types.  */

struct type *
i387_ext_type (struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (tdep->i387_ext_type == nullptr)
    {
      tdep->i387_ext_type = tdesc_find_type (kivarch, "i387_ext");
      kiv_assert (tdep->i387_ext_type != NULL);
    }

  return tdep->i387_ext_type;
}

/* The union type NAME ("__kiv_builtin_type_" NAME, shown as
   "builtin_type_" NAME) of vectors FIELDS.  */
struct vector_field
{
  const char *name;
  struct type *element;
  int count;
};

static struct type *
make_vector_union (struct kivarch *kivarch, const char *internal_name,
		   const char *name, const std::vector<vector_field> &fields)
{
  struct type *t = arch_composite_type (kivarch, internal_name,
					TYPE_CODE_UNION);
  for (const vector_field &f : fields)
    append_composite_type_field (t, f.name,
				 init_vector_type (f.element, f.count));
  t->set_is_vector (true);
  t->set_name (name);
  return t;
}

static struct type *
i386_bnd_type (struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (tdep->i386_bnd_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (kivarch);
      struct type *t = arch_composite_type (kivarch,
					    "__kiv_builtin_type_bound128",
					    TYPE_CODE_STRUCT);
      append_composite_type_field (t, "lbound", bt->builtin_data_ptr);
      append_composite_type_field (t, "ubound", bt->builtin_data_ptr);
      t->set_name ("builtin_type_bound128");
      tdep->i386_bnd_type = t;
    }

  return tdep->i386_bnd_type;
}

struct type *
i386_zmm_type (struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (tdep->i386_zmm_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (kivarch);
      tdep->i386_zmm_type
	= make_vector_union (kivarch, "__kiv_builtin_type_vec512i",
			     "builtin_type_vec512i",
			     { { "v32_bfloat16", bt->builtin_bfloat16, 32 },
			       { "v32_half", bt->builtin_half, 32 },
			       { "v16_float", bt->builtin_float, 16 },
			       { "v8_double", bt->builtin_double, 8 },
			       { "v64_int8", bt->builtin_int8, 64 },
			       { "v32_int16", bt->builtin_int16, 32 },
			       { "v16_int32", bt->builtin_int32, 16 },
			       { "v8_int64", bt->builtin_int64, 8 },
			       { "v4_int128", bt->builtin_int128, 4 } });
    }

  return tdep->i386_zmm_type;
}

struct type *
i386_ymm_type (struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (tdep->i386_ymm_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (kivarch);
      tdep->i386_ymm_type
	= make_vector_union (kivarch, "__kiv_builtin_type_vec256i",
			     "builtin_type_vec256i",
			     { { "v16_bfloat16", bt->builtin_bfloat16, 16 },
			       { "v16_half", bt->builtin_half, 16 },
			       { "v8_float", bt->builtin_float, 8 },
			       { "v4_double", bt->builtin_double, 4 },
			       { "v32_int8", bt->builtin_int8, 32 },
			       { "v16_int16", bt->builtin_int16, 16 },
			       { "v8_int32", bt->builtin_int32, 8 },
			       { "v4_int64", bt->builtin_int64, 4 },
			       { "v2_int128", bt->builtin_int128, 2 } });
    }

  return tdep->i386_ymm_type;
}

static struct type *
i386_mmx_type (struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (tdep->i386_mmx_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (kivarch);
      struct type *t = arch_composite_type (kivarch,
					    "__kiv_builtin_type_vec64i",
					    TYPE_CODE_UNION);
      append_composite_type_field (t, "uint64", bt->builtin_int64);
      append_composite_type_field (t, "v2_int32",
				   init_vector_type (bt->builtin_int32, 2));
      append_composite_type_field (t, "v4_int16",
				   init_vector_type (bt->builtin_int16, 4));
      append_composite_type_field (t, "v8_int8",
				   init_vector_type (bt->builtin_int8, 8));
      t->set_is_vector (true);
      t->set_name ("builtin_type_vec64i");
      tdep->i386_mmx_type = t;
    }

  return tdep->i386_mmx_type;
}

struct type *
i386_pseudo_register_type (struct kivarch *kivarch, int regnum)
{
  const struct builtin_type *bt = builtin_type (kivarch);

  if (i386_bnd_regnum_p (kivarch, regnum))
    return i386_bnd_type (kivarch);
  if (i386_mmx_regnum_p (kivarch, regnum))
    return i386_mmx_type (kivarch);
  else if (i386_ymm_regnum_p (kivarch, regnum))
    return i386_ymm_type (kivarch);
  else if (i386_ymm_avx512_regnum_p (kivarch, regnum))
    return i386_ymm_type (kivarch);
  else if (i386_zmm_regnum_p (kivarch, regnum))
    return i386_zmm_type (kivarch);
  else if (i386_byte_regnum_p (kivarch, regnum))
    return bt->builtin_int8;
  else if (i386_word_regnum_p (kivarch, regnum))
    return bt->builtin_int16;
  else if (i386_dword_regnum_p (kivarch, regnum))
    return bt->builtin_int32;
  else if (i386_k_regnum_p (kivarch, regnum))
    return bt->builtin_int64;

  internal_error ("invalid regnum");
}

/* Pseudo register access through a register buffer.  */

/* The raw x87 register that MMX register REGNUM maps to, given the top of
   stack in fstat.  */
static enum register_status
i386_mmx_regnum_to_fp_regnum (readable_regcache *regcache, int regnum,
			      int *fpnum)
{
  i386_kivarch_tdep *tdep = get_tdep (regcache->arch ());
  int fstat_regnum = tdep->st0_regnum + 9;
  kiv_byte buf[4];

  enum register_status status = regcache->raw_read (fstat_regnum, buf);
  if (status != REG_VALID)
    return status;
  ULONGEST fstat = extract_unsigned_integer (buf, 4, MIRT_ENDIAN_LITTLE);
  int tos = (fstat >> 11) & 0x7;
  *fpnum = tdep->st0_regnum + ((regnum - tdep->mm0_regnum + tos) % 8);
  return REG_VALID;
}

/* Read the concatenation of the raw registers REGNUMS, of the sizes
   SIZES, into BUF.  */
static enum register_status
read_concat (readable_regcache *regcache, kiv_byte *buf,
	     std::initializer_list<std::pair<int, int>> parts)
{
  enum register_status result = REG_VALID;
  for (const auto &part : parts)
    {
      enum register_status status
	= regcache->raw_read_part (part.first, 0,
				   kiv::array_view<kiv_byte> (buf,
							      part.second));
      if (status != REG_VALID)
	{
	  memset (buf, 0, part.second);
	  if (result == REG_VALID)
	    result = status;
	}
      buf += part.second;
    }
  return result;
}

static void
write_concat (struct regcache *regcache, const kiv_byte *buf,
	      std::initializer_list<std::pair<int, int>> parts)
{
  for (const auto &part : parts)
    {
      regcache->raw_write_part (part.first, 0,
				kiv::array_view<const kiv_byte> (buf,
								 part.second));
      buf += part.second;
    }
}

/* The XMM raw register number of the I'th vector register.  */
static int
xmm_raw_regnum (i386_kivarch_tdep *tdep, int i)
{
  return tdep->st0_regnum + 16 + i;
}

enum register_status
i386_pseudo_register_read (struct kivarch *kivarch,
			   readable_regcache *regcache, int regnum,
			   kiv_byte *buf)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (i386_mmx_regnum_p (kivarch, regnum))
    {
      int fpnum;
      enum register_status status
	= i386_mmx_regnum_to_fp_regnum (regcache, regnum, &fpnum);
      if (status != REG_VALID)
	{
	  memset (buf, 0, 8);
	  return status;
	}
      return read_concat (regcache, buf, { { fpnum, 8 } });
    }
  else if (i386_bnd_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->bnd0_regnum;
      int size = builtin_type (kivarch)->builtin_data_ptr->length ();
      kiv_byte raw[16];
      enum register_status status
	= regcache->raw_read (tdep->bnd0r_regnum + i, raw);
      if (status != REG_VALID)
	{
	  memset (buf, 0, 2 * size);
	  return status;
	}
      memcpy (buf, raw, size);
      enum mirt_endian order = kivarch_byte_order (kivarch);
      ULONGEST upper = extract_unsigned_integer (raw + 8, size, order);
      store_unsigned_integer (buf + size, size, order, ~upper);
      return REG_VALID;
    }
  else if (i386_zmm_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->zmm0_regnum;
      if (i < 16)
	return read_concat (regcache, buf,
			    { { xmm_raw_regnum (tdep, i), 16 },
			      { tdep->ymm0h_regnum + i, 16 },
			      { tdep->zmm0h_regnum + i, 32 } });
      return read_concat (regcache, buf,
			  { { tdep->xmm16_regnum + i - 16, 16 },
			    { tdep->ymm16h_regnum + i - 16, 16 },
			    { tdep->zmm0h_regnum + i, 32 } });
    }
  else if (i386_ymm_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->ymm0_regnum;
      return read_concat (regcache, buf,
			  { { xmm_raw_regnum (tdep, i), 16 },
			    { tdep->ymm0h_regnum + i, 16 } });
    }
  else if (i386_ymm_avx512_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->ymm16_regnum;
      return read_concat (regcache, buf,
			  { { tdep->xmm16_regnum + i, 16 },
			    { tdep->ymm16h_regnum + i, 16 } });
    }
  else if (i386_word_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->ax_regnum;
      return read_concat (regcache, buf, { { gpnum, 2 } });
    }
  else if (i386_byte_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->al_regnum;
      kiv_byte raw[4];
      enum register_status status
	= regcache->raw_read_part (gpnum % 4, 0,
				   kiv::array_view<kiv_byte> (raw, 2));
      buf[0] = status == REG_VALID ? raw[gpnum >= 4 ? 1 : 0] : 0;
      return status;
    }

  internal_error ("invalid regnum");
}

void
i386_pseudo_register_write (struct kivarch *kivarch,
			    struct regcache *regcache, int regnum,
			    const kiv_byte *buf)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (i386_mmx_regnum_p (kivarch, regnum))
    {
      int fpnum;
      if (i386_mmx_regnum_to_fp_regnum (regcache, regnum, &fpnum)
	  != REG_VALID)
	error ("Cannot write %s: the x87 status word is not available.",
	       i386_pseudo_register_name (kivarch, regnum));
      write_concat (regcache, buf, { { fpnum, 8 } });
    }
  else if (i386_bnd_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->bnd0_regnum;
      int size = builtin_type (kivarch)->builtin_data_ptr->length ();
      enum mirt_endian order = kivarch_byte_order (kivarch);
      kiv_byte raw[16];
      regcache->raw_read (tdep->bnd0r_regnum + i, raw);
      memcpy (raw, buf, size);
      ULONGEST upper = extract_unsigned_integer (buf + size, size, order);
      store_unsigned_integer (raw + 8, size, order, ~upper);
      regcache->raw_write (tdep->bnd0r_regnum + i, raw);
    }
  else if (i386_zmm_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->zmm0_regnum;
      if (i < 16)
	write_concat (regcache, buf,
		      { { xmm_raw_regnum (tdep, i), 16 },
			{ tdep->ymm0h_regnum + i, 16 },
			{ tdep->zmm0h_regnum + i, 32 } });
      else
	write_concat (regcache, buf,
		      { { tdep->xmm16_regnum + i - 16, 16 },
			{ tdep->ymm16h_regnum + i - 16, 16 },
			{ tdep->zmm0h_regnum + i, 32 } });
    }
  else if (i386_ymm_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->ymm0_regnum;
      write_concat (regcache, buf,
		    { { xmm_raw_regnum (tdep, i), 16 },
		      { tdep->ymm0h_regnum + i, 16 } });
    }
  else if (i386_ymm_avx512_regnum_p (kivarch, regnum))
    {
      int i = regnum - tdep->ymm16_regnum;
      write_concat (regcache, buf,
		    { { tdep->xmm16_regnum + i, 16 },
		      { tdep->ymm16h_regnum + i, 16 } });
    }
  else if (i386_word_regnum_p (kivarch, regnum))
    write_concat (regcache, buf, { { regnum - tdep->ax_regnum, 2 } });
  else if (i386_byte_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->al_regnum;
      regcache->raw_write_part (gpnum % 4, gpnum >= 4 ? 1 : 0,
				kiv::array_view<const kiv_byte> (buf, 1));
    }
  else
    internal_error ("invalid regnum");
}

/* Debug-info register numbers.  */

/* The number that names no register.  */
static int
no_register (struct kivarch *kivarch)
{
  return kivarch_num_cooked_regs (kivarch);
}

/* The stabs and COFF numbering.  */
static int
i386_dbx_reg_to_regnum (struct kivarch *kivarch, int reg)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (reg >= 0 && reg <= 7)
    {
      /* Debug numbers 4 and 5 are ebp and esp.  */
      if (reg == 4)
	return 5;
      else if (reg == 5)
	return 4;
      else
	return reg;
    }
  else if (reg >= 12 && reg <= 19)
    return reg - 12 + tdep->st0_regnum;
  else if (reg >= 21 && reg <= 28)
    return reg - 21 + tdep->st0_regnum + 16;
  else if (reg >= 29 && reg <= 36)
    return reg - 29 + tdep->mm0_regnum;

  return no_register (kivarch);
}

int
i386_svr4_reg_to_regnum (struct kivarch *kivarch, int reg)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (reg >= 0 && reg <= 9)
    return reg;
  else if (reg >= 11 && reg <= 18)
    return reg - 11 + tdep->st0_regnum;
  else if (reg >= 21 && reg <= 36)
    return i386_dbx_reg_to_regnum (kivarch, reg);

  switch (reg)
    {
    case 37: return tdep->st0_regnum + 8;
    case 38: return tdep->st0_regnum + 9;
    case 39: return tdep->st0_regnum + 16 + tdep->num_xmm_regs;
    case 40: return I386_ES_REGNUM;
    case 41: return I386_CS_REGNUM;
    case 42: return I386_SS_REGNUM;
    case 43: return I386_DS_REGNUM;
    case 44: return I386_FS_REGNUM;
    case 45: return I386_GS_REGNUM;
    }

  return no_register (kivarch);
}

static int
i386_svr4_dwarf_reg_to_regnum (struct kivarch *kivarch, int reg)
{
  int regnum = i386_svr4_reg_to_regnum (kivarch, reg);
  if (regnum == no_register (kivarch))
    return -1;
  return regnum;
}

/* Register groups.  */

int
i386_register_reggroup_p (struct kivarch *kivarch, int regnum,
			  const struct reggroup *group)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  if (i386_byte_regnum_p (kivarch, regnum)
      || i386_word_regnum_p (kivarch, regnum)
      || i386_dword_regnum_p (kivarch, regnum))
    return 0;

  bool mmx_regnum_p = i386_mmx_regnum_p (kivarch, regnum);
  if (group == i386_mmx_reggroup)
    return mmx_regnum_p;

  bool xmm_regnum_p = i386_xmm_regnum_p (kivarch, regnum);
  bool xmm_avx512_regnum_p = i386_xmm_avx512_regnum_p (kivarch, regnum);
  bool mxcsr_regnum_p = i386_mxcsr_regnum_p (kivarch, regnum);
  if (group == i386_sse_reggroup)
    return xmm_regnum_p || xmm_avx512_regnum_p || mxcsr_regnum_p;

  bool ymm_regnum_p = i386_ymm_regnum_p (kivarch, regnum);
  bool ymm_avx512_regnum_p = i386_ymm_avx512_regnum_p (kivarch, regnum);
  bool zmm_regnum_p = i386_zmm_regnum_p (kivarch, regnum);

  uint64_t masked = tdep->xcr0 & (X86_XSTATE_SSE_MASK | X86_XSTATE_AVX
				  | X86_XSTATE_AVX512);
  bool avx512_p = masked == (X86_XSTATE_SSE_MASK | X86_XSTATE_AVX
			     | X86_XSTATE_AVX512);
  bool avx_p = masked == X86_XSTATE_AVX_MASK && !avx512_p;
  bool sse_p = masked == X86_XSTATE_SSE_MASK && !avx512_p && !avx_p;

  if (group == vector_reggroup)
    return (mmx_regnum_p
	    || (zmm_regnum_p && avx512_p)
	    || ((ymm_regnum_p || ymm_avx512_regnum_p) && avx_p)
	    || ((xmm_regnum_p || xmm_avx512_regnum_p) && sse_p)
	    || mxcsr_regnum_p);

  bool fp_regnum_p = (i386_fp_regnum_p (kivarch, regnum)
		      || i386_fpc_regnum_p (kivarch, regnum));
  if (group == float_reggroup)
    return fp_regnum_p;

  /* For "info reg all", if the upper halves are present, show only the
     full registers built from them.  */
  bool ymmh_regnum_p = i386_ymmh_regnum_p (kivarch, regnum);
  bool ymmh_avx512_regnum_p = i386_ymmh_avx512_regnum_p (kivarch, regnum);
  bool zmmh_regnum_p = i386_zmmh_regnum_p (kivarch, regnum);
  if (group == all_reggroup
      && (((xmm_regnum_p || xmm_avx512_regnum_p) && !sse_p)
	  || ((ymm_regnum_p || ymm_avx512_regnum_p) && !avx_p)
	  || ymmh_regnum_p
	  || ymmh_avx512_regnum_p
	  || zmmh_regnum_p))
    return 0;

  bool bnd_regnum_p = i386_bnd_regnum_p (kivarch, regnum);
  bool has_mpx = (tdep->xcr0 & (X86_XSTATE_SSE_MASK | X86_XSTATE_MPX)) != 0;
  if (group == all_reggroup && has_mpx && bnd_regnum_p)
    return 1;

  bool bndr_regnum_p = i386_bndr_regnum_p (kivarch, regnum);
  if (group == all_reggroup && has_mpx && bndr_regnum_p)
    return 0;

  bool mpx_ctrl_regnum_p = i386_mpx_ctrl_regnum_p (kivarch, regnum);
  if (group == all_reggroup && has_mpx && mpx_ctrl_regnum_p)
    return 1;

  if (group == general_reggroup)
    return (!fp_regnum_p
	    && !mmx_regnum_p
	    && !mxcsr_regnum_p
	    && !xmm_regnum_p
	    && !xmm_avx512_regnum_p
	    && !ymm_regnum_p
	    && !ymmh_regnum_p
	    && !ymm_avx512_regnum_p
	    && !ymmh_avx512_regnum_p
	    && !bndr_regnum_p
	    && !bnd_regnum_p
	    && !mpx_ctrl_regnum_p
	    && !zmm_regnum_p
	    && !zmmh_regnum_p
	    && !i386_pkru_regnum_p (kivarch, regnum));

  return default_register_reggroup_p (kivarch, regnum, group);
}

/* Target descriptions.  */

const struct target_desc *
i386_target_description (uint64_t xcr0, bool segments)
{
  static target_desc *i386_tdescs[2][2][2][2][2][2] = {};

  target_desc **tdesc
    = &i386_tdescs[(xcr0 & X86_XSTATE_SSE) ? 1 : 0]
		  [(xcr0 & X86_XSTATE_AVX) ? 1 : 0]
		  [(xcr0 & X86_XSTATE_MPX) ? 1 : 0]
		  [(xcr0 & X86_XSTATE_AVX512) ? 1 : 0]
		  [(xcr0 & X86_XSTATE_PKRU) ? 1 : 0]
		  [segments ? 1 : 0];

  if (*tdesc == nullptr)
    *tdesc = i386_create_target_description (xcr0, false, segments).release ();

  return *tdesc;
}

uint64_t
i386_xcr0_from_tdesc (const struct target_desc *tdesc)
{
  if (!tdesc_has_registers (tdesc)
      || tdesc_find_feature (tdesc, "org.zeru.kiv.i386.core") == nullptr)
    return 0;

  bool sse = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.sse") != nullptr;
  bool avx = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.avx") != nullptr;
  bool mpx = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.mpx") != nullptr;
  bool avx512
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.avx512") != nullptr;
  bool pkeys
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.pkeys") != nullptr;

  if (avx)
    {
      if (!sse)
	return 0;
      uint64_t xcr0 = X86_XSTATE_ALL_MASK;
      if (!mpx)
	xcr0 &= ~X86_XSTATE_MPX;
      if (!avx512)
	xcr0 &= ~X86_XSTATE_AVX512;
      if (!pkeys)
	xcr0 &= ~X86_XSTATE_PKRU;
      return xcr0;
    }

  if (avx512)
    return 0;

  uint64_t xcr0;
  if (mpx)
    xcr0 = X86_XSTATE_MPX_MASK;
  else if (sse)
    xcr0 = X86_XSTATE_SSE_MASK;
  else
    xcr0 = X86_XSTATE_X87;
  if (pkeys)
    xcr0 |= X86_XSTATE_PKRU;
  return xcr0;
}

bool
i386_mpx_enabled ()
{
  struct kivarch *kivarch = get_current_arch ();
  if (kivarch == nullptr
      || kivarch_mirt_arch_info (kivarch)->arch != mirt_arch_i386)
    return false;
  const struct target_desc *tdesc = get_tdep (kivarch)->tdesc;
  return tdesc_find_feature (tdesc, "org.zeru.kiv.i386.mpx") != nullptr;
}

/* Validate the target description of the architecture under
   construction against the record, numbering the described registers.  */
static bool
i386_validate_tdesc_p (i386_kivarch_tdep *tdep,
		       struct tdesc_arch_data *tdesc_data)
{
  const struct target_desc *tdesc = tdep->tdesc;

  if (!tdesc_has_registers (tdesc))
    return false;

  const struct tdesc_feature *feature_core
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.core");
  if (feature_core == nullptr)
    return false;

  const struct tdesc_feature *feature_sse
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.sse");
  const struct tdesc_feature *feature_avx
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.avx");
  const struct tdesc_feature *feature_mpx
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.mpx");
  const struct tdesc_feature *feature_avx512
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.avx512");
  const struct tdesc_feature *feature_pkeys
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.pkeys");
  const struct tdesc_feature *feature_segments
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.segments");

  bool valid_p = true;

  if (feature_avx512 != nullptr)
    {
      if (feature_avx == nullptr)
	return false;

      tdep->xcr0 = X86_XSTATE_AVX_AVX512_MASK;

      if (tdep->k0_regnum < 0)
	{
	  tdep->k_register_names = i386_k_names;
	  tdep->k0_regnum = I386_K0_REGNUM;
	}

      for (int i = 0; i < 8; i++)
	valid_p &= tdesc_numbered_register (feature_avx512, tdesc_data,
					    tdep->k0_regnum + i,
					    tdep->k_register_names[i]);

      if (tdep->num_zmm_regs == 0)
	{
	  tdep->zmmh_register_names = i386_zmmh_names;
	  tdep->num_zmm_regs = 8;
	  tdep->zmm0h_regnum = I386_ZMM0H_REGNUM;
	}

      for (int i = 0; i < tdep->num_zmm_regs; i++)
	valid_p &= tdesc_numbered_register (feature_avx512, tdesc_data,
					    tdep->zmm0h_regnum + i,
					    tdep->zmmh_register_names[i]);

      for (int i = 0; i < tdep->num_xmm_avx512_regs; i++)
	valid_p &= tdesc_numbered_register (feature_avx512, tdesc_data,
					    tdep->xmm16_regnum + i,
					    tdep->xmm_avx512_register_names[i]);

      for (int i = 0; i < tdep->num_ymm_avx512_regs; i++)
	valid_p &= tdesc_numbered_register (feature_avx512, tdesc_data,
					    tdep->ymm16h_regnum + i,
					    tdep->ymm16h_register_names[i]);
    }

  if (feature_avx != nullptr)
    {
      if (feature_sse == nullptr)
	return false;

      if (feature_avx512 == nullptr)
	tdep->xcr0 = X86_XSTATE_AVX_MASK;

      if (tdep->num_ymm_regs == 0)
	{
	  tdep->ymmh_register_names = i386_ymmh_names;
	  tdep->num_ymm_regs = 8;
	  tdep->ymm0h_regnum = I386_YMM0H_REGNUM;
	}

      for (int i = 0; i < tdep->num_ymm_regs; i++)
	valid_p &= tdesc_numbered_register (feature_avx, tdesc_data,
					    tdep->ymm0h_regnum + i,
					    tdep->ymmh_register_names[i]);
    }
  else if (feature_sse != nullptr)
    tdep->xcr0 = X86_XSTATE_SSE_MASK;
  else
    {
      tdep->xcr0 = X86_XSTATE_X87;
      tdep->num_xmm_regs = 0;
    }

  int num_regs = tdep->num_core_regs;
  for (int i = 0; i < num_regs; i++)
    valid_p &= tdesc_numbered_register (feature_core, tdesc_data, i,
					tdep->register_names[i]);

  if (feature_sse != nullptr)
    {
      /* The XMM registers and mxcsr.  */
      num_regs += tdep->num_xmm_regs + 1;
      for (int i = tdep->num_core_regs; i < num_regs; i++)
	valid_p &= tdesc_numbered_register (feature_sse, tdesc_data, i,
					    tdep->register_names[i]);
    }

  if (feature_mpx != nullptr)
    {
      tdep->xcr0 |= X86_XSTATE_MPX_MASK;

      if (tdep->bnd0r_regnum < 0)
	{
	  tdep->mpx_register_names = i386_mpx_names;
	  tdep->bnd0r_regnum = I386_BND0R_REGNUM;
	  tdep->bndcfgu_regnum = I386_BNDCFGU_REGNUM;
	}

      for (int i = 0; i < 6; i++)
	valid_p &= tdesc_numbered_register (feature_mpx, tdesc_data,
					    tdep->bnd0r_regnum + i,
					    tdep->mpx_register_names[i]);
    }

  if (feature_segments != nullptr)
    {
      if (tdep->fsbase_regnum < 0)
	tdep->fsbase_regnum = I386_FSBASE_REGNUM;
      valid_p &= tdesc_numbered_register (feature_segments, tdesc_data,
					  tdep->fsbase_regnum, "fs_base");
      valid_p &= tdesc_numbered_register (feature_segments, tdesc_data,
					  tdep->fsbase_regnum + 1, "gs_base");
    }

  if (feature_pkeys != nullptr)
    {
      tdep->xcr0 |= X86_XSTATE_PKRU;
      if (tdep->pkru_regnum < 0)
	{
	  tdep->pkeys_register_names = i386_pkeys_names;
	  tdep->pkru_regnum = I386_PKRU_REGNUM;
	  tdep->num_pkeys_regs = 1;
	}

      for (int i = 0; i < 1; i++)
	valid_p &= tdesc_numbered_register (feature_pkeys, tdesc_data,
					    tdep->pkru_regnum + i,
					    tdep->pkeys_register_names[i]);
    }

  return valid_p;
}

/* Architecture hooks.  */

static ULONGEST
i386_type_align (struct kivarch *kivarch, struct type *type)
{
  type = check_typedef (type);

  if (kivarch_ptr_bit (kivarch) == 32)
    {
      if ((type->code () == TYPE_CODE_INT
	   || type->code () == TYPE_CODE_FLT)
	  && type->length () > 4)
	return 4;

      /* The 96-bit x87 long double.  */
      if (type->code () == TYPE_CODE_FLT
	  && (ULONGEST) kivarch_long_double_bit (kivarch) == type->length () * 8)
	return 4;
    }

  return 0;
}

static const struct floatformat **
i386_floatformat_for_type (struct kivarch *kivarch, const char *name,
			   int len)
{
  static const char *const quad_names[] = {
    "__float128", "_Float128", "complex _Float128", "complex(kind=16)",
    "COMPLEX(16)", "complex*32", "COMPLEX*32", "quad complex",
    "real(kind=16)", "real*16", "REAL*16", "REAL(16)"
  };

  if (len == 128 && name != nullptr)
    for (const char *quad : quad_names)
      if (strcmp (name, quad) == 0)
	return floatformats_ieee_quad;

  return default_floatformat_for_type (kivarch, name, len);
}

static int
i386_breakpoint_kind_from_pc (struct kivarch *kivarch, CORE_ADDR *pcptr)
{
  return 1;
}

static const kiv_byte i386_breakpoint[] = { 0xcc };

static const kiv_byte *
i386_sw_breakpoint_from_kind (struct kivarch *kivarch, int kind, int *size)
{
  *size = kind;
  return i386_breakpoint;
}

/* The "disassembly-flavor" setting.  */
static const char att_flavor[] = "att";
static const char intel_flavor[] = "intel";
static const char *const valid_flavors[] =
{
  att_flavor,
  intel_flavor,
  nullptr
};
const char *disassembly_flavor = att_flavor;

/* Disassemble one instruction in the flavour the user chose.  */
static int
i386_print_insn (CORE_ADDR pc, struct disassemble_info *info)
{
  kiv_assert (disassembly_flavor == att_flavor
	      || disassembly_flavor == intel_flavor);

  info->disassembler_options = disassembly_flavor;

  return default_print_insn (pc, info);
}

/* The init function of the x86 family.  */

static struct kivarch *
i386_kivarch_init (struct kivarch_info info, struct kivarch_list *arches)
{
  /* The XSAVE layout of the target, or a standard one for the features
     of the requested description.  */
  x86_xsave_layout xsave_layout = target_fetch_x86_xsave_layout ();
  if (xsave_layout.sizeof_xsave == 0)
    xsave_layout
      = i387_fallback_xsave_layout (i386_xcr0_from_tdesc (info.target_desc));

  /* Reuse a matching architecture with the same layout.  */
  for (kivarch_list *arch = kivarch_list_lookup_by_info (arches, &info);
       arch != nullptr;
       arch = kivarch_list_lookup_by_info (arch->next, &info))
    {
      i386_kivarch_tdep *other = get_tdep (arch->kivarch);
      if (other->xsave_layout == xsave_layout)
	return arch->kivarch;
    }

  i386_kivarch_tdep *tdep = new i386_kivarch_tdep;
  struct kivarch *kivarch = kivarch_alloc (&info, kivarch_tdep_up (tdep));

  tdep->register_names = i386_register_names;
  tdep->record_regmap = i386_record_regmap;
  tdep->fpregset = &i386_fpregset;

  set_kivarch_type_align (kivarch, i386_type_align);

  /* The x87 extended format in 96 bits.  */
  set_kivarch_long_double_format (kivarch, floatformats_i387_ext);
  set_kivarch_long_double_bit (kivarch, 96);
  set_kivarch_bfloat16_format (kivarch, floatformats_bfloat16);
  set_kivarch_floatformat_for_type (kivarch, i386_floatformat_for_type);

  set_kivarch_sp_regnum (kivarch, I386_ESP_REGNUM);
  set_kivarch_pc_regnum (kivarch, I386_EIP_REGNUM);
  set_kivarch_ps_regnum (kivarch, I386_EFLAGS_REGNUM);
  set_kivarch_fp0_regnum (kivarch, I386_ST0_REGNUM);

  set_kivarch_stab_reg_to_regnum (kivarch, i386_dbx_reg_to_regnum);
  set_kivarch_dwarf2_reg_to_regnum (kivarch, i386_svr4_dwarf_reg_to_regnum);

  set_kivarch_call_dummy_location (kivarch, ON_STACK);

  i386_install_calling_convention (kivarch);
  set_kivarch_skip_prologue (kivarch, i386_skip_prologue);

  set_kivarch_inner_than (kivarch, core_addr_lessthan);
  set_kivarch_breakpoint_kind_from_pc (kivarch, i386_breakpoint_kind_from_pc);
  set_kivarch_sw_breakpoint_from_kind (kivarch, i386_sw_breakpoint_from_kind);
  set_kivarch_decr_pc_after_break (kivarch, 1);
  set_kivarch_max_insn_length (kivarch, 16);
  set_kivarch_print_insn (kivarch, i386_print_insn);
  set_kivarch_frame_args_skip (kivarch, 8);

  reggroup_add (kivarch, i386_sse_reggroup);
  reggroup_add (kivarch, i386_mmx_reggroup);

  tdep->register_reggroup_p = i386_register_reggroup_p;

  set_kivarch_pseudo_register_read (kivarch, i386_pseudo_register_read);
  set_kivarch_deprecated_pseudo_register_write (kivarch,
						i386_pseudo_register_write);
  set_tdesc_pseudo_register_type (kivarch, i386_pseudo_register_type);
  set_tdesc_pseudo_register_name (kivarch, i386_pseudo_register_name);

  set_kivarch_num_regs (kivarch, I386_NUM_REGS);

  /* Without registers in the request, the SSE description.  */
  tdep->tdesc = info.target_desc;
  if (!tdesc_has_registers (tdep->tdesc))
    tdep->tdesc = i386_target_description (X86_XSTATE_SSE_MASK, false);

  tdesc_arch_data_up tdesc_data = tdesc_data_alloc ();

  /* The OS ABI handler may replace any of the above.  */
  info.tdesc_data = tdesc_data.get ();
  kivarch_init_osabi (info, kivarch);

  if (!i386_validate_tdesc_p (tdep, tdesc_data.get ()))
    {
      kivarch_free (kivarch);
      return nullptr;
    }

  tdep->xsave_layout = xsave_layout;

  int num_bnd_cooked = tdep->bnd0r_regnum > 0 ? 4 : 0;
  set_kivarch_num_pseudo_regs (kivarch, (tdep->num_byte_regs
					 + tdep->num_word_regs
					 + tdep->num_dword_regs
					 + tdep->num_mmx_regs
					 + tdep->num_ymm_regs
					 + num_bnd_cooked
					 + tdep->num_ymm_avx512_regs
					 + tdep->num_zmm_regs));

  tdesc_use_registers (kivarch, tdep->tdesc, std::move (tdesc_data));

  /* The description's names, with the upper halves hidden, and the
     family's own group test.  */
  set_kivarch_register_name (kivarch, i386_register_name);
  set_kivarch_register_reggroup_p (kivarch, tdep->register_reggroup_p);

  /* Number the pseudo registers after the raw ones.  */
  int mm0_regnum = kivarch_num_regs (kivarch);

  tdep->al_regnum = mm0_regnum;
  mm0_regnum += tdep->num_byte_regs;

  tdep->ax_regnum = mm0_regnum;
  mm0_regnum += tdep->num_word_regs;

  if (tdep->num_dword_regs)
    {
      tdep->eax_regnum = mm0_regnum;
      mm0_regnum += tdep->num_dword_regs;
    }
  else
    tdep->eax_regnum = -1;

  if (tdep->num_ymm_regs)
    {
      tdep->ymm0_regnum = mm0_regnum;
      mm0_regnum += tdep->num_ymm_regs;
    }
  else
    tdep->ymm0_regnum = -1;

  if (tdep->num_ymm_avx512_regs)
    {
      tdep->ymm16_regnum = mm0_regnum;
      mm0_regnum += tdep->num_ymm_avx512_regs;
    }
  else
    tdep->ymm16_regnum = -1;

  if (tdep->num_zmm_regs)
    {
      tdep->zmm0_regnum = mm0_regnum;
      mm0_regnum += tdep->num_zmm_regs;
    }
  else
    tdep->zmm0_regnum = -1;

  int bnd0_regnum = mm0_regnum;
  if (tdep->num_mmx_regs != 0)
    {
      tdep->mm0_regnum = mm0_regnum;
      bnd0_regnum += tdep->num_mmx_regs;
    }
  else
    tdep->mm0_regnum = -1;

  if (tdep->bnd0r_regnum > 0)
    tdep->bnd0_regnum = bnd0_regnum;
  else
    tdep->bnd0_regnum = -1;

  /* Core files of OS ABIs that lay out the general registers.  */
  if (tdep->gregset_reg_offset != nullptr
      && !kivarch_iterate_over_regset_sections_p (kivarch))
    set_kivarch_iterate_over_regset_sections
      (kivarch, i386_iterate_over_regset_sections);

  return kivarch;
}

/* Generic ELF and SVR4 settings.  */

static bool
i386_in_indirect_branch_thunk (struct kivarch *kivarch, CORE_ADDR pc)
{
  return x86_in_indirect_branch_thunk (pc, i386_register_names,
				       I386_EAX_REGNUM, I386_EIP_REGNUM);
}

void
i386_elf_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  /* ELF programs use the SVR4 numbering for stabs too.  */
  set_kivarch_stab_reg_to_regnum (kivarch, i386_svr4_reg_to_regnum);

  set_kivarch_in_indirect_branch_thunk (kivarch,
					i386_in_indirect_branch_thunk);
}

void
i386_svr4_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = get_tdep (kivarch);

  i386_elf_init_abi (info, kivarch);

  tdep->sc_pc_offset = 36 + 14 * 4;
  tdep->sc_sp_offset = 36 + 17 * 4;
  tdep->jb_pc_offset = 20;
}

/* Settings.  */


static const char default_struct_convention[] = "default";
static const char pcc_struct_convention[] = "pcc";
static const char reg_struct_convention[] = "reg";
static const char *const valid_conventions[] =
{
  default_struct_convention,
  pcc_struct_convention,
  reg_struct_convention,
  nullptr
};
const char *struct_convention = default_struct_convention;

void _initialize_i386_tdep ();
void
_initialize_i386_tdep ()
{
  kivarch_register (mirt_arch_i386, i386_kivarch_init);

  add_setshow_enum_cmd ("disassembly-flavor", no_class, valid_flavors,
			&disassembly_flavor,
			"Set the disassembly flavor.",
			"Show the disassembly flavor.",
			"The valid values are \"att\" and \"intel\", and the "
			"default value is \"att\".",
			nullptr, nullptr, &setlist, &showlist);

  add_setshow_enum_cmd ("struct-convention", no_class, valid_conventions,
			&struct_convention,
			"Set the convention for returning small structs.",
			"Show the convention for returning small structs.",
			"Valid values are \"default\", \"pcc\" and \"reg\", "
			"and the default value\nis \"default\".",
			nullptr, nullptr, &setlist, &showlist);

  kivarch_register_osabi (mirt_arch_i386, 0, KIV_OSABI_SVR4,
			  i386_svr4_init_abi);

  i386_sse_reggroup = reggroup_new ("sse", REGGROUP_USER);
  i386_mmx_reggroup = reggroup_new ("mmx", REGGROUP_USER);
}
