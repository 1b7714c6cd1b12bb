/* x87, FXSAVE and XSAVE state: the XSAVE component layouts.  */

#include "debugger/tdep/i387-tdep.h"

#include "debugger/arch/x86-xstate.h"

namespace
{

/* One known layout.  */
struct known_layout
{
  int size, avx, bndregs, bndcfg, k, zmm_h, zmm, pkru;
};

constexpr known_layout pkru_layout
  = { 2696, 576, 960, 1024, 1088, 1152, 1664, 2688 };
constexpr known_layout pkru_compact_layout
  = { 2440, 576, 0, 0, 832, 896, 1408, 2432 };
constexpr known_layout avx512_layout
  = { 2688, 576, 960, 1024, 1088, 1152, 1664, 0 };
constexpr known_layout mpx_layout = { 1088, 576, 960, 1024, 0, 0, 0, 0 };
constexpr known_layout avx_layout = { 832, 576, 0, 0, 0, 0, 0, 0 };

/* Copy the offsets ROW gives into LAYOUT; absent ones (0) stay as they
   were.  */
void
apply_layout (const known_layout &row, x86_xsave_layout &layout)
{
  layout.sizeof_xsave = row.size;
  if (row.avx != 0)
    layout.avx_offset = row.avx;
  if (row.bndregs != 0)
    layout.bndregs_offset = row.bndregs;
  if (row.bndcfg != 0)
    layout.bndcfg_offset = row.bndcfg;
  if (row.k != 0)
    layout.k_offset = row.k;
  if (row.zmm_h != 0)
    layout.zmm_h_offset = row.zmm_h;
  if (row.zmm != 0)
    layout.zmm_offset = row.zmm;
  if (row.pkru != 0)
    layout.pkru_offset = row.pkru;
}

} /* namespace */

bool
i387_guess_xsave_layout (uint64_t xcr0, size_t xsave_size,
			 x86_xsave_layout &layout)
{
  const known_layout *row = nullptr;

  if ((xcr0 & X86_XSTATE_PKRU) != 0 && xsave_size == 2696)
    row = &pkru_layout;
  else if ((xcr0 & X86_XSTATE_PKRU) != 0 && xsave_size == 2440)
    row = &pkru_compact_layout;
  else if ((xcr0 & X86_XSTATE_AVX512) != 0 && xsave_size == 2688)
    row = &avx512_layout;
  else if ((xcr0 & X86_XSTATE_MPX) != 0 && xsave_size == 1088)
    row = &mpx_layout;
  else if ((xcr0 & X86_XSTATE_AVX) != 0 && xsave_size == 832)
    row = &avx_layout;

  if (row == nullptr)
    return false;
  apply_layout (*row, layout);
  return true;
}

x86_xsave_layout
i387_fallback_xsave_layout (uint64_t xcr0)
{
  x86_xsave_layout layout;

  if ((xcr0 & X86_XSTATE_PKRU) != 0)
    apply_layout (pkru_layout, layout);
  else if ((xcr0 & X86_XSTATE_AVX512) != 0)
    apply_layout (avx512_layout, layout);
  else if ((xcr0 & X86_XSTATE_MPX) != 0)
    apply_layout (mpx_layout, layout);
  else if ((xcr0 & X86_XSTATE_AVX) != 0)
    apply_layout (avx_layout, layout);

  return layout;
}

/* The FSAVE and FXSAVE images.  */

#include <cstring>

#include "debugger/kivarch/regcache.h"
#include "debugger/tdep/i386-tdep.h"
#include "kivsupport/errors.h"

/* Offsets of the x87 registers (st0 .. fop) in the FSAVE image.  */
static const int fsave_offset[] =
{
  28 + 0 * 10,			/* %st(0) ...  */
  28 + 1 * 10,
  28 + 2 * 10,
  28 + 3 * 10,
  28 + 4 * 10,
  28 + 5 * 10,
  28 + 6 * 10,
  28 + 7 * 10,			/* ... %st(7).  */
  0,				/* `fctrl' (16 bits).  */
  4,				/* `fstat' (16 bits).  */
  8,				/* `ftag' (16 bits).  */
  16,				/* `fiseg' (16 bits).  */
  12,				/* `fioff'.  */
  24,				/* `foseg' (16 bits).  */
  20,				/* `fooff'.  */
  18				/* `fop' (bottom 11 bits).  */
};

/* The tdep of REGCACHE's architecture.  */
static i386_kivarch_tdep *
regcache_tdep (const reg_buffer *regcache)
{
  return kivarch_tdep<i386_kivarch_tdep> (regcache->arch ());
}

void
i387_supply_fsave (reg_buffer *regcache, int regnum, const void *fsave)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  const kiv_byte *regs = (const kiv_byte *) fsave;
  int st0 = tdep->st0_regnum;

  kiv_assert (tdep->st0_regnum >= I386_ST0_REGNUM);

  for (int i = st0; i < st0 + 16; i++)
    if (regnum == -1 || regnum == i)
      {
	if (fsave == nullptr)
	  {
	    regcache->raw_supply (i, nullptr);
	    continue;
	  }

	const kiv_byte *field = regs + fsave_offset[i - st0];

	/* Most of the FPU control registers occupy only 16 bits in the
	   fsave area.  Give those a special treatment.  */
	if (i >= st0 + 8 && i != st0 + 12 && i != st0 + 14)
	  {
	    kiv_byte val[4];

	    memcpy (val, field, 2);
	    val[2] = val[3] = 0;
	    if (i == st0 + 15)
	      val[1] &= ((1 << 3) - 1);
	    regcache->raw_supply (i, val);
	  }
	else
	  regcache->raw_supply (i, field);
      }

  /* Provide dummy values for the SSE registers.  */
  for (int i = st0 + 16; i < st0 + 16 + tdep->num_xmm_regs; i++)
    if (regnum == -1 || regnum == i)
      regcache->raw_supply (i, nullptr);
  int mxcsr = st0 + 16 + tdep->num_xmm_regs;
  if (tdep->num_xmm_regs > 0 && (regnum == -1 || regnum == mxcsr))
    {
      kiv_byte buf[4];

      store_unsigned_integer (buf, 4, byte_order, 0x1f80);
      regcache->raw_supply (mxcsr, buf);
    }
}

void
i387_collect_fsave (const reg_buffer *regcache, int regnum, void *fsave)
{
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);
  kiv_byte *regs = (kiv_byte *) fsave;
  int st0 = tdep->st0_regnum;

  kiv_assert (tdep->st0_regnum >= I386_ST0_REGNUM);

  for (int i = st0; i < st0 + 16; i++)
    if (regnum == -1 || regnum == i)
      {
	kiv_byte *field = regs + fsave_offset[i - st0];

	/* Most of the FPU control registers occupy only 16 bits in the
	   fsave area.  Give those a special treatment.  */
	if (i >= st0 + 8 && i != st0 + 12 && i != st0 + 14)
	  {
	    kiv_byte buf[4];

	    regcache->raw_collect (i, buf);

	    if (i == st0 + 15)
	      {
		/* The opcode occupies only 11 bits.  Make sure we don't
		   touch the other bits.  */
		buf[1] &= ((1 << 3) - 1);
		buf[1] |= (field[1] & ~((1 << 3) - 1));
	      }
	    memcpy (field, buf, 2);
	  }
	else
	  regcache->raw_collect (i, field);
      }
}

/* Offsets of st0 .. fop, xmm0-15 and mxcsr in the FXSAVE image.  */
static const int fxsave_offset[] =
{
  32,				/* %st(0) through ...  */
  48,
  64,
  80,
  96,
  112,
  128,
  144,				/* ... %st(7) (80 bits each).  */
  0,				/* `fctrl' (16 bits).  */
  2,				/* `fstat' (16 bits).  */
  4,				/* `ftag' (16 bits).  */
  12,				/* `fiseg' (16 bits).  */
  8,				/* `fioff'.  */
  20,				/* `foseg' (16 bits).  */
  16,				/* `fooff'.  */
  6,				/* `fop' (bottom 11 bits).  */
  160 + 0 * 16,			/* %xmm0 through ...  */
  160 + 1 * 16,
  160 + 2 * 16,
  160 + 3 * 16,
  160 + 4 * 16,
  160 + 5 * 16,
  160 + 6 * 16,
  160 + 7 * 16,
  160 + 8 * 16,
  160 + 9 * 16,
  160 + 10 * 16,
  160 + 11 * 16,
  160 + 12 * 16,
  160 + 13 * 16,
  160 + 14 * 16,
  160 + 15 * 16,		/* ... %xmm15 (128 bits each).  */
};

/* Offset of mxcsr in the FXSAVE image.  */
#define FXSAVE_MXCSR_OFFSET 24

/* The 2-bit tag of the 80-bit value RAW: 0 valid, 1 zero, 2 special.  */
static int
i387_tag (const kiv_byte *raw)
{
  unsigned int exponent = ((raw[9] & 0x7f) << 8) | raw[8];
  unsigned long fraction[2];
  int integer;

  integer = raw[7] & 0x80;
  fraction[0] = ((unsigned long) raw[3] << 24) | (raw[2] << 16)
		| (raw[1] << 8) | raw[0];
  fraction[1] = (((unsigned long) raw[7] & 0x7f) << 24) | (raw[6] << 16)
		| (raw[5] << 8) | raw[4];

  if (exponent == 0x7fff)
    /* Special.  */
    return 2;
  else if (exponent == 0x0000)
    {
      if (fraction[0] == 0x0000 && fraction[1] == 0x0000 && !integer)
	/* Zero.  */
	return 1;
      else
	/* Special.  */
	return 2;
    }
  else
    {
      if (integer)
	/* Valid.  */
	return 0;
      else
	/* Special.  */
	return 2;
    }
}

/* Supply the x87 control register I (fctrl .. fop) from the FXSAVE
   image REGS: most are 16-bit fields, the tag word is abridged.  */
static void
i387_supply_fxsave_control (reg_buffer *regcache, int i,
			    const kiv_byte *regs)
{
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);
  int st0 = tdep->st0_regnum;
  const kiv_byte *field = regs + fxsave_offset[i - st0];

  if (i == st0 + 12 || i == st0 + 14)
    {
      regcache->raw_supply (i, field);
      return;
    }

  kiv_byte val[4];

  memcpy (val, field, 2);
  val[2] = val[3] = 0;
  if (i == st0 + 15)
    val[1] &= ((1 << 3) - 1);
  else if (i == st0 + 10)
    {
      /* Rebuild the full tag word from the abridged one and the
	 contents of the registers in use.  */
      unsigned long ftag = 0;
      /* TOP is in bits 11-13 of the status word (byte 3).  */
      int top = (regs[fxsave_offset[9] + 1] >> 3) & 0x7;

      for (int fpreg = 7; fpreg >= 0; fpreg--)
	{
	  int tag;

	  if (val[0] & (1 << fpreg))
	    {
	      int thisreg = (fpreg + 8 - top) % 8;
	      tag = i387_tag (regs + fxsave_offset[thisreg]);
	    }
	  else
	    tag = 3;		/* Empty */

	  ftag |= tag << (2 * fpreg);
	}
      val[0] = ftag & 0xff;
      val[1] = (ftag >> 8) & 0xff;
    }
  regcache->raw_supply (i, val);
}

void
i387_supply_fxsave (reg_buffer *regcache, int regnum, const void *fxsave)
{
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);
  const kiv_byte *regs = (const kiv_byte *) fxsave;
  int st0 = tdep->st0_regnum;

  kiv_assert (tdep->st0_regnum >= I386_ST0_REGNUM);
  kiv_assert (tdep->num_xmm_regs > 0);

  int last = st0 + 16 + tdep->num_xmm_regs;
  for (int i = st0; i < last; i++)
    if (regnum == -1 || regnum == i)
      {
	if (regs == nullptr)
	  regcache->raw_supply (i, nullptr);
	else if (i >= st0 + 8 && i < st0 + 16)
	  i387_supply_fxsave_control (regcache, i, regs);
	else
	  regcache->raw_supply (i, regs + fxsave_offset[i - st0]);
      }

  int mxcsr = last;
  if (regnum == mxcsr || regnum == -1)
    {
      if (regs == nullptr)
	regcache->raw_supply (mxcsr, nullptr);
      else
	regcache->raw_supply (mxcsr, regs + FXSAVE_MXCSR_OFFSET);
    }
}

void
i387_collect_fxsave (const reg_buffer *regcache, int regnum, void *fxsave)
{
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);
  kiv_byte *regs = (kiv_byte *) fxsave;
  int st0 = tdep->st0_regnum;

  kiv_assert (tdep->st0_regnum >= I386_ST0_REGNUM);
  kiv_assert (tdep->num_xmm_regs > 0);

  int last = st0 + 16 + tdep->num_xmm_regs;
  for (int i = st0; i < last; i++)
    if (regnum == -1 || regnum == i)
      {
	kiv_byte *field = regs + fxsave_offset[i - st0];

	/* Most of the FPU control registers occupy only 16 bits in the
	   fxsave area.  Give those a special treatment.  */
	if (i >= st0 + 8 && i < st0 + 16
	    && i != st0 + 12 && i != st0 + 14)
	  {
	    kiv_byte buf[4];

	    regcache->raw_collect (i, buf);

	    if (i == st0 + 15)
	      {
		/* The opcode occupies only 11 bits.  Make sure we don't
		   touch the other bits.  */
		buf[1] &= ((1 << 3) - 1);
		buf[1] |= (field[1] & ~((1 << 3) - 1));
	      }
	    else if (i == st0 + 10)
	      {
		/* Converting back is much easier.  */
		unsigned short ftag = (buf[1] << 8) | buf[0];
		buf[0] = 0;
		buf[1] = 0;

		for (int fpreg = 7; fpreg >= 0; fpreg--)
		  {
		    int tag = (ftag >> (fpreg * 2)) & 3;

		    if (tag != 3)
		      buf[0] |= (1 << fpreg);
		  }
	      }
	    memcpy (field, buf, 2);
	  }
	else
	  regcache->raw_collect (i, field);
      }

  int mxcsr = last;
  if (regnum == mxcsr || regnum == -1)
    regcache->raw_collect (mxcsr, regs + FXSAVE_MXCSR_OFFSET);
}

/* Whether KIVARCH has 64 bits per word.  */
static bool
word_is_64_bits (struct kivarch *kivarch)
{
  return kivarch_mirt_arch_info (kivarch)->word_bits == 64;
}

void
amd64_supply_fxsave (reg_buffer *regcache, int regnum, const void *fxsave)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);

  i387_supply_fxsave (regcache, regnum, fxsave);

  if (fxsave != nullptr && word_is_64_bits (kivarch))
    {
      const kiv_byte *regs = (const kiv_byte *) fxsave;
      int fiseg = tdep->st0_regnum + 11;
      int foseg = tdep->st0_regnum + 13;

      if (regnum == -1 || regnum == fiseg)
	regcache->raw_supply (fiseg, regs + 12);
      if (regnum == -1 || regnum == foseg)
	regcache->raw_supply (foseg, regs + 20);
    }
}

void
amd64_collect_fxsave (const reg_buffer *regcache, int regnum, void *fxsave)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = regcache_tdep (regcache);
  kiv_byte *regs = (kiv_byte *) fxsave;

  i387_collect_fxsave (regcache, regnum, fxsave);

  if (word_is_64_bits (kivarch))
    {
      int fiseg = tdep->st0_regnum + 11;
      int foseg = tdep->st0_regnum + 13;

      if (regnum == -1 || regnum == fiseg)
	regcache->raw_collect (fiseg, regs + 12);
      if (regnum == -1 || regnum == foseg)
	regcache->raw_collect (foseg, regs + 20);
    }
}

/* The XSAVE image.  */

#include <algorithm>
#include <vector>

#include "debugger/arch/x86-xstate.h"

/* Offset of XSTATE_BV in the XSAVE image.  */
#define XSAVE_XSTATE_BV_OFFSET 512

namespace
{

/* The registers of one XSAVE component (or part of one): COUNT raw
   registers from FIRST, the I'th at BASE + STRIDE * I + POS, SIZE bytes
   long.  */
struct xsave_range
{
  uint64_t bit;
  int first;
  int count;
  int base;
  int stride;
  int pos;
  int size;

  bool contains (int regnum) const
  {
    return first >= 0 && regnum >= first && regnum < first + count;
  }

  int offset (int regnum) const
  {
    return base + stride * (regnum - first) + pos;
  }
};

/* The ranges of the architecture of TDEP, in the order the collection of
   every register visits them.  */
std::vector<xsave_range>
xsave_ranges (i386_kivarch_tdep *tdep)
{
  const x86_xsave_layout &layout = tdep->xsave_layout;
  std::vector<xsave_range> ranges;
  auto add = [&] (uint64_t bit, int first, int count, int base, int stride,
		  int pos, int size)
    {
      if (first >= 0 && count > 0)
	ranges.push_back ({ bit, first, count, base, stride, pos, size });
    };

  add (X86_XSTATE_PKRU, tdep->pkru_regnum, tdep->num_pkeys_regs,
       layout.pkru_offset, 0, 0, 4);
  if (tdep->num_zmm_regs > 16)
    add (X86_XSTATE_ZMM, tdep->zmm0h_regnum + 16, tdep->num_zmm_regs - 16,
	 layout.zmm_offset, 64, 32, 32);
  add (X86_XSTATE_ZMM_H, tdep->zmm0h_regnum,
       std::min (tdep->num_zmm_regs, 16), layout.zmm_h_offset, 32, 0, 32);
  add (X86_XSTATE_K, tdep->k0_regnum, 8, layout.k_offset, 8, 0, 8);
  add (X86_XSTATE_ZMM, tdep->ymm16h_regnum, tdep->num_ymm_avx512_regs,
       layout.zmm_offset, 64, 16, 16);
  add (X86_XSTATE_ZMM, tdep->xmm16_regnum, tdep->num_xmm_avx512_regs,
       layout.zmm_offset, 64, 0, 16);
  add (X86_XSTATE_BNDREGS, tdep->bnd0r_regnum, 4, layout.bndregs_offset,
       16, 0, 16);
  add (X86_XSTATE_BNDCFG, tdep->bndcfgu_regnum, 2, layout.bndcfg_offset, 8,
       0, 8);
  add (X86_XSTATE_AVX, tdep->ymm0h_regnum, tdep->num_ymm_regs,
       layout.avx_offset, 16, 0, 16);
  add (X86_XSTATE_SSE, tdep->st0_regnum + 16, tdep->num_xmm_regs, 160, 16,
       0, 16);
  add (X86_XSTATE_X87, tdep->st0_regnum, 8, 32, 16, 0, 10);
  return ranges;
}

/* The range holding REGNUM, or null.  */
const xsave_range *
find_range (const std::vector<xsave_range> &ranges, int regnum)
{
  for (const xsave_range &range : ranges)
    if (range.contains (regnum))
      return &range;
  return nullptr;
}

/* A block of zeros to supply registers in their initial state from.  */
const kiv_byte zero_block[64] = {};

} /* namespace */

uint64_t
i387_xsave_get_clear_bv (struct kivarch *kivarch, const void *xsave)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  const kiv_byte *regs = (const kiv_byte *) xsave;

  uint64_t xstate_bv
    = extract_unsigned_integer (regs + XSAVE_XSTATE_BV_OFFSET, 8,
				kivarch_byte_order (kivarch));
  return ~xstate_bv & tdep->xcr0;
}

void
i387_supply_xsave (reg_buffer *regcache, int regnum, const void *xsave)
{
  struct kivarch *kivarch = regcache->arch ();
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  const kiv_byte *regs = (const kiv_byte *) xsave;
  int st0 = tdep->st0_regnum;

  kiv_assert (regs != NULL);
  kiv_assert (tdep->st0_regnum >= I386_ST0_REGNUM);
  kiv_assert (tdep->num_xmm_regs > 0);

  uint64_t clear_bv = i387_xsave_get_clear_bv (kivarch, xsave);
  std::vector<xsave_range> ranges = xsave_ranges (tdep);

  auto supply_range_reg = [&] (const xsave_range &range, int i)
    {
      if ((clear_bv & range.bit) != 0)
	regcache->raw_supply (i, zero_block);
      else
	regcache->raw_supply (i, regs + range.offset (i));
    };

  if (regnum != -1)
    {
      const xsave_range *range = find_range (ranges, regnum);
      if (range != nullptr)
	{
	  supply_range_reg (*range, regnum);
	  return;
	}
    }
  else
    {
      for (const xsave_range &range : ranges)
	if ((tdep->xcr0 & range.bit) != 0)
	  for (int i = range.first; i < range.first + range.count; i++)
	    supply_range_reg (range, i);
    }

  /* The x87 control registers.  */
  for (int i = st0 + 8; i < st0 + 16; i++)
    if (regnum == -1 || regnum == i)
      {
	if ((clear_bv & X86_XSTATE_X87) != 0)
	  {
	    kiv_byte buf[4];
	    ULONGEST value = (i == st0 + 8 ? 0x037f
			      : i == st0 + 10 ? 0xffff : 0);
	    store_unsigned_integer (buf, 4, byte_order, value);
	    regcache->raw_supply (i, buf);
	  }
	else
	  i387_supply_fxsave_control (regcache, i, regs);
      }

  int mxcsr = st0 + 16 + tdep->num_xmm_regs;
  if (regnum == -1 || regnum == mxcsr)
    {
      if ((clear_bv & (X86_XSTATE_SSE | X86_XSTATE_AVX))
	  == (X86_XSTATE_SSE | X86_XSTATE_AVX))
	{
	  kiv_byte buf[4];
	  store_unsigned_integer (buf, 4, byte_order, 0x1f80);
	  regcache->raw_supply (mxcsr, buf);
	}
      else
	regcache->raw_supply (mxcsr, regs + FXSAVE_MXCSR_OFFSET);
    }
}

void
i387_collect_xsave (const reg_buffer *regcache, int regnum, void *xsave,
		    bool gcore)
{
  struct kivarch *kivarch = regcache->arch ();
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  kiv_byte *regs = (kiv_byte *) xsave;
  int st0 = tdep->st0_regnum;
  int mxcsr = st0 + 16 + tdep->num_xmm_regs;

  kiv_assert (tdep->st0_regnum >= I386_ST0_REGNUM);
  kiv_assert (tdep->num_xmm_regs > 0);

  std::vector<xsave_range> ranges = xsave_ranges (tdep);
  const xsave_range *single = nullptr;
  bool x87_control = regnum >= st0 + 8 && regnum < st0 + 16;
  if (regnum != -1 && !x87_control && regnum != mxcsr)
    {
      single = find_range (ranges, regnum);
      if (single == nullptr)
	internal_error ("invalid i387 regnum %d", regnum);
    }

  if (gcore)
    {
      /* Build the image from scratch, with every enabled component
	 marked present.  */
      memset (regs, 0, tdep->xsave_layout.sizeof_xsave);
      if (tdep->xsave_xcr0_offset != -1)
	memcpy (regs + tdep->xsave_xcr0_offset, &tdep->xcr0, 8);
      store_unsigned_integer (regs + XSAVE_XSTATE_BV_OFFSET, 8, byte_order,
			      tdep->xcr0);
    }

  uint64_t initial
    = extract_unsigned_integer (regs + XSAVE_XSTATE_BV_OFFSET, 8,
				byte_order);
  uint64_t clear_bv = ~initial & tdep->xcr0;

  /* Components in their initial state get their initial bytes before
     the registers are compared with them.  */
  if (clear_bv != 0)
    {
      for (const xsave_range &range : ranges)
	if ((clear_bv & range.bit) != 0)
	  for (int i = range.first; i < range.first + range.count; i++)
	    memset (regs + range.offset (i), 0, range.size);

      if ((clear_bv & (X86_XSTATE_SSE | X86_XSTATE_AVX))
	  == (X86_XSTATE_SSE | X86_XSTATE_AVX))
	store_unsigned_integer (regs + FXSAVE_MXCSR_OFFSET, 2, byte_order,
				0x1f80);

      if ((clear_bv & X86_XSTATE_X87) != 0)
	{
	  for (int i = st0 + 9; i < st0 + 16; i++)
	    memset (regs + fxsave_offset[i - st0], 0, 4);
	  store_unsigned_integer (regs + fxsave_offset[8], 2, byte_order,
				  0x037f);
	}
    }

  uint64_t xstate_bv = 0;
  kiv_byte raw[64];

  /* Copy REGNUM of RANGE into the image when it differs; whether it
     did.  */
  auto collect_range_reg = [&] (const xsave_range &range, int i)
    {
      regcache->raw_collect (i, raw);
      kiv_byte *slot = regs + range.offset (i);
      if (memcmp (raw, slot, range.size) != 0)
	{
	  memcpy (slot, raw, range.size);
	  return true;
	}
      return false;
    };

  if (regnum == -1)
    {
      for (const xsave_range &range : ranges)
	{
	  if ((tdep->xcr0 & range.bit) == 0)
	    continue;
	  if (range.bit == X86_XSTATE_X87)
	    {
	      /* mxcsr goes before the x87 data registers.  */
	      if ((tdep->xcr0 & (X86_XSTATE_SSE | X86_XSTATE_AVX)) != 0)
		{
		  regcache->raw_collect (mxcsr, raw);
		  if (memcmp (raw, regs + FXSAVE_MXCSR_OFFSET, 4) != 0)
		    {
		      if ((xstate_bv & (X86_XSTATE_SSE | X86_XSTATE_AVX)) == 0)
			xstate_bv |= X86_XSTATE_SSE;
		      memcpy (regs + FXSAVE_MXCSR_OFFSET, raw, 4);
		    }
		}
	    }
	  for (int i = range.first; i < range.first + range.count; i++)
	    if (collect_range_reg (range, i))
	      xstate_bv |= range.bit;
	}
    }
  else if (single != nullptr)
    {
      if (single->bit == X86_XSTATE_BNDCFG)
	{
	  regcache->raw_collect (regnum, raw);
	  memcpy (regs + single->offset (regnum), raw, single->size);
	  xstate_bv |= X86_XSTATE_BNDCFG;
	}
      else if (collect_range_reg (*single, regnum))
	xstate_bv |= single->bit;
    }
  else if (regnum == mxcsr)
    {
      regcache->raw_collect (mxcsr, raw);
      if (memcmp (raw, regs + FXSAVE_MXCSR_OFFSET, 2) != 0)
	{
	  memcpy (regs + FXSAVE_MXCSR_OFFSET, raw, 2);
	  xstate_bv = initial & (X86_XSTATE_SSE | X86_XSTATE_AVX);
	  if (xstate_bv == 0)
	    xstate_bv = X86_XSTATE_SSE;
	}
    }

  /* The x87 control registers.  */
  for (int i = st0 + 8; i < st0 + 16; i++)
    if (regnum == -1 || regnum == i)
      {
	kiv_byte *field = regs + fxsave_offset[i - st0];

	if (i == st0 + 12 || i == st0 + 14)
	  {
	    int size = register_size (kivarch, i);
	    regcache->raw_collect (i, raw);
	    if (memcmp (raw, field, size) != 0)
	      {
		memcpy (field, raw, size);
		xstate_bv |= X86_XSTATE_X87;
	      }
	    continue;
	  }

	kiv_byte buf[4];
	regcache->raw_collect (i, buf);
	if (i == st0 + 15)
	  {
	    buf[1] &= ((1 << 3) - 1);
	    buf[1] |= (field[1] & ~((1 << 3) - 1));
	  }
	else if (i == st0 + 10)
	  {
	    unsigned short ftag = (buf[1] << 8) | buf[0];
	    buf[0] = 0;
	    buf[1] = 0;
	    for (int fpreg = 7; fpreg >= 0; fpreg--)
	      if (((ftag >> (fpreg * 2)) & 3) != 3)
		buf[0] |= (1 << fpreg);
	  }
	if (memcmp (field, buf, 2) != 0)
	  {
	    memcpy (field, buf, 2);
	    xstate_bv |= X86_XSTATE_X87;
	  }
      }

  if (xstate_bv != 0)
    store_unsigned_integer (regs + XSAVE_XSTATE_BV_OFFSET, 8, byte_order,
			    initial | xstate_bv);
}

void
amd64_supply_xsave (reg_buffer *regcache, int regnum, const void *xsave)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  i387_supply_xsave (regcache, regnum, xsave);

  if (xsave != nullptr && word_is_64_bits (kivarch)
      && (i387_xsave_get_clear_bv (kivarch, xsave) & X86_XSTATE_X87) == 0)
    {
      const kiv_byte *regs = (const kiv_byte *) xsave;
      int fiseg = tdep->st0_regnum + 11;
      int foseg = tdep->st0_regnum + 13;

      if (regnum == -1 || regnum == fiseg)
	regcache->raw_supply (fiseg, regs + 12);
      if (regnum == -1 || regnum == foseg)
	regcache->raw_supply (foseg, regs + 20);
    }
}

void
amd64_collect_xsave (const reg_buffer *regcache, int regnum, void *xsave,
		     bool gcore)
{
  struct kivarch *kivarch = regcache->arch ();
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  kiv_byte *regs = (kiv_byte *) xsave;

  i387_collect_xsave (regcache, regnum, xsave, gcore);

  if (word_is_64_bits (kivarch))
    {
      int fiseg = tdep->st0_regnum + 11;
      int foseg = tdep->st0_regnum + 13;

      if (regnum == -1 || regnum == fiseg)
	regcache->raw_collect (fiseg, regs + 12);
      if (regnum == -1 || regnum == foseg)
	regcache->raw_collect (foseg, regs + 20);
    }
}
