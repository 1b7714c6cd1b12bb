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
	  {
	    regcache->raw_supply (i, nullptr);
	    continue;
	  }

	const kiv_byte *field = regs + fxsave_offset[i - st0];

	/* Most of the FPU control registers occupy only 16 bits in the
	   fxsave area.  Give those a special treatment.  */
	if (i >= st0 + 8 && i < st0 + 16
	    && i != st0 + 12 && i != st0 + 14)
	  {
	    kiv_byte val[4];

	    memcpy (val, field, 2);
	    val[2] = val[3] = 0;
	    if (i == st0 + 15)
	      val[1] &= ((1 << 3) - 1);
	    else if (i == st0 + 10)
	      {
		/* The fxsave area contains a simplified version of the tag
		   word.  We have to look at the actual 80-bit FP data to
		   recreate the traditional i387 tag word.  */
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
	else
	  regcache->raw_supply (i, field);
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
