/* The x87 state images (FSAVE and FXSAVE), the register sets built on
   them, and the XSAVE layouts.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/arch/x86-xstate.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/regset.h"
#include "debugger/tdep/amd64-linux-tdep.h"
#include "debugger/tdep/amd64-tdep.h"
#include "debugger/tdep/i386-linux-tdep.h"
#include "debugger/tdep/i386-tdep.h"
#include "debugger/tdep/i387-tdep.h"
#include "mirt/arch-info.h"
#include "tests/support/debugger-env.h"

namespace
{

using bytes = std::vector<kiv_byte>;

kivarch *
x86_arch (const char *name)
{
  ensure_debugger_env ();
  kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch (name);
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = KIV_OSABI_FREEBSD;
  return kivarch_find_by_info (info);
}

ULONGEST
reg_value (const reg_buffer &rc, int regnum)
{
  kiv_byte buf[64] = {};
  rc.raw_collect (regnum, buf);
  /* The low eight bytes of wider registers.  */
  return extract_unsigned_integer (buf, std::min (register_size (rc.arch (),
								 regnum), 8),
				   MIRT_ENDIAN_LITTLE);
}

void
set_reg (reg_buffer &rc, int regnum, ULONGEST value)
{
  kiv_byte buf[16] = {};
  store_unsigned_integer (buf, register_size (rc.arch (), regnum),
			  MIRT_ENDIAN_LITTLE, value);
  rc.raw_supply (regnum, buf);
}

/* 1.0 in the 80-bit x87 format.  */
const kiv_byte x87_one[10] = { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f };

TEST (I387Test, FxsaveTagWordAndOpcode)
{
  kivarch *arch = x86_arch ("i386:x86-64");
  ASSERT_NE (arch, nullptr);
  int st0 = AMD64_ST0_REGNUM;
  int fstat = st0 + 9, ftag = st0 + 10, fop = st0 + 15;

  bytes area (512, 0);
  area[3] = 0x38;		/* TOP = 7.  */
  area[4] = 0x80;		/* Only physical register 7 in use.  */
  memcpy (&area[32], x87_one, 10);
  area[6] = 0xff;		/* fop with every bit set.  */
  area[7] = 0xff;
  area[24] = 0x80;		/* mxcsr 0x1f80.  */
  area[25] = 0x1f;

  detached_regcache rc (arch, false);
  amd64_supply_fxsave (&rc, -1, area.data ());
  EXPECT_EQ (reg_value (rc, fstat), 0x3800u);
  EXPECT_EQ (reg_value (rc, ftag), 0x3fffu);
  EXPECT_EQ (reg_value (rc, fop), 0x07ffu);
  EXPECT_EQ (reg_value (rc, AMD64_MXCSR_REGNUM), 0x1f80u);

  /* Nothing in use: every register empty.  */
  bytes empty (512, 0);
  detached_regcache rc2 (arch, false);
  i387_supply_fxsave (&rc2, ftag, empty.data ());
  EXPECT_EQ (reg_value (rc2, ftag), 0xffffu);
  EXPECT_EQ (rc2.get_register_status (fstat), REG_UNKNOWN);

  /* Collecting gives back the abridged tag and keeps the top bits of
     the opcode's upper byte.  */
  bytes out (512, 0);
  out[5] = 0x55;
  out[7] = 0xf8;
  set_reg (rc, fop, 0x0123);
  amd64_collect_fxsave (&rc, -1, out.data ());
  EXPECT_EQ (out[4], 0x80);
  EXPECT_EQ (out[5], 0);
  EXPECT_EQ (out[6], 0x23);
  EXPECT_EQ (out[7], 0xf9);
  EXPECT_EQ (memcmp (&out[32], x87_one, 10), 0);

  /* Without an image the registers are not available.  */
  detached_regcache rc3 (arch, false);
  i387_supply_fxsave (&rc3, -1, nullptr);
  EXPECT_EQ (rc3.get_register_status (st0), REG_NOT_AVAILABLE);
  EXPECT_EQ (rc3.get_register_status (AMD64_MXCSR_REGNUM),
	     REG_NOT_AVAILABLE);
}

TEST (I387Test, Amd64FxsaveCarriesUpperPointerHalves)
{
  kivarch *arch = x86_arch ("i386:x86-64");
  ASSERT_NE (arch, nullptr);
  bytes area (512, 0);
  store_unsigned_integer (&area[8], 8, MIRT_ENDIAN_LITTLE,
			  0x123456789abcdef0ull);
  detached_regcache rc (arch, false);
  amd64_supply_fxsave (&rc, -1, area.data ());
  EXPECT_EQ (reg_value (rc, AMD64_ST0_REGNUM + 12), 0x9abcdef0u);
  EXPECT_EQ (reg_value (rc, AMD64_ST0_REGNUM + 11), 0x12345678u);

  /* The i386 form keeps only the 16-bit selector.  */
  detached_regcache rc2 (arch, false);
  i387_supply_fxsave (&rc2, -1, area.data ());
  EXPECT_EQ (reg_value (rc2, AMD64_ST0_REGNUM + 11), 0x5678u);
}

TEST (I387Test, FsaveAndTheFloatingPointRegset)
{
  kivarch *arch = x86_arch ("i386");
  ASSERT_NE (arch, nullptr);
  bytes area (108, 0);
  area[0] = 0x7f;		/* fctrl 0x037f.  */
  area[1] = 0x03;
  area[8] = 0xff;		/* ftag 0xffff.  */
  area[9] = 0xff;
  area[19] = 0xff;		/* fop upper byte.  */
  memcpy (&area[28], x87_one, 10);

  detached_regcache rc (arch, false);
  i387_supply_fsave (&rc, -1, area.data ());
  EXPECT_EQ (reg_value (rc, I386_ST0_REGNUM + 8), 0x037fu);
  EXPECT_EQ (reg_value (rc, I386_ST0_REGNUM + 10), 0xffffu);
  EXPECT_EQ (reg_value (rc, I386_ST0_REGNUM + 15), 0x0700u);
  EXPECT_EQ (reg_value (rc, I386_MXCSR_REGNUM), 0x1f80u);
  EXPECT_EQ (rc.get_register_status (I386_ST0_REGNUM + 16),
	     REG_NOT_AVAILABLE);

  bytes out (108, 0xee);
  i387_collect_fsave (&rc, -1, out.data ());
  EXPECT_EQ (memcmp (&out[28], x87_one, 10), 0);
  EXPECT_EQ (out[0], 0x7f);
  EXPECT_EQ (out[19], 0xef);	/* Top bits kept, low three from fop.  */
  EXPECT_EQ (out[2], 0xee);	/* Bytes between fields untouched.  */

  /* The floating-point set picks the image by its length.  */
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (arch);
  EXPECT_EQ (tdep->fpregset, &i386_fpregset);
  EXPECT_EQ (tdep->sizeof_fpregset, 108u);
  kivarch *amd64 = x86_arch ("i386:x86-64");
  ASSERT_NE (amd64, nullptr);
  EXPECT_EQ (kivarch_tdep<i386_kivarch_tdep> (amd64)->fpregset,
	     &amd64_fpregset);
  EXPECT_EQ (kivarch_tdep<i386_kivarch_tdep> (amd64)->sizeof_fpregset, 512u);
}

TEST (I387Test, XsaveLayouts)
{
  x86_xsave_layout layout = i387_fallback_xsave_layout (0x1f);
  EXPECT_EQ (layout.sizeof_xsave, 1088);
  EXPECT_EQ (layout.avx_offset, 576);
  EXPECT_EQ (layout.bndregs_offset, 960);
  EXPECT_EQ (layout.bndcfg_offset, 1024);
  EXPECT_EQ (layout.k_offset, 0);
  EXPECT_EQ (layout.pkru_offset, 0);

  EXPECT_EQ (i387_fallback_xsave_layout (X86_XSTATE_SSE_MASK).sizeof_xsave,
	     0);
  EXPECT_EQ (i387_fallback_xsave_layout (0x2e7).sizeof_xsave, 2696);
  EXPECT_EQ (i387_fallback_xsave_layout (0xe7).pkru_offset, 0);

  x86_xsave_layout guess;
  EXPECT_TRUE (i387_guess_xsave_layout (0x207, 832, guess));
  EXPECT_EQ (guess.avx_offset, 576);
  EXPECT_EQ (guess.sizeof_xsave, 832);
  x86_xsave_layout compact;
  EXPECT_TRUE (i387_guess_xsave_layout (0x207, 2440, compact));
  EXPECT_EQ (compact.k_offset, 832);
  EXPECT_EQ (compact.pkru_offset, 2432);
  x86_xsave_layout none;
  none.avx_offset = 7;
  EXPECT_FALSE (i387_guess_xsave_layout (0x207, 1000, none));
  EXPECT_EQ (none.avx_offset, 7);
  EXPECT_EQ (none.sizeof_xsave, 0);
}

TEST (I387Test, XsaveImages)
{
  ensure_debugger_env ();
  kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch ("i386:x86-64");
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = KIV_OSABI_FREEBSD;
  info.target_desc = amd64_target_description (X86_XSTATE_AVX_MASK, false);
  kivarch *arch = kivarch_find_by_info (info);
  ASSERT_NE (arch, nullptr);
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (arch);
  EXPECT_EQ (tdep->xsave_layout.sizeof_xsave, 832);
  EXPECT_EQ (tdep->xsave_layout.avx_offset, 576);

  /* Everything in its initial state, whatever the image's bytes say.  */
  bytes area (832, 0x5a);
  store_unsigned_integer (&area[512], 8, MIRT_ENDIAN_LITTLE, 0);
  detached_regcache rc (arch, false);
  amd64_supply_xsave (&rc, -1, area.data ());
  EXPECT_EQ (reg_value (rc, AMD64_FCTRL_REGNUM), 0x037fu);
  EXPECT_EQ (reg_value (rc, AMD64_FTAG_REGNUM), 0xffffu);
  EXPECT_EQ (reg_value (rc, AMD64_FSTAT_REGNUM), 0u);
  EXPECT_EQ (reg_value (rc, AMD64_MXCSR_REGNUM), 0x1f80u);
  EXPECT_EQ (reg_value (rc, AMD64_XMM0_REGNUM + 3), 0u);
  EXPECT_EQ (reg_value (rc, AMD64_YMM0H_REGNUM + 15), 0u);
  EXPECT_EQ (reg_value (rc, AMD64_ST0_REGNUM), 0u);
  /* The pointer halves come with the x87 state only.  */
  EXPECT_EQ (reg_value (rc, AMD64_ST0_REGNUM + 11), 0u);

  /* Only AVX in its initial state: mxcsr and the SSE registers come from
     the image, the upper halves are zero.  */
  store_unsigned_integer (&area[512], 8, MIRT_ENDIAN_LITTLE,
			  X86_XSTATE_SSE_MASK);
  store_unsigned_integer (&area[24], 4, MIRT_ENDIAN_LITTLE, 0x1fa0);
  detached_regcache rc2 (arch, false);
  amd64_supply_xsave (&rc2, -1, area.data ());
  EXPECT_EQ (reg_value (rc2, AMD64_MXCSR_REGNUM), 0x1fa0u);
  EXPECT_EQ (reg_value (rc2, AMD64_XMM0_REGNUM) & 0xff, 0x5au);
  EXPECT_EQ (reg_value (rc2, AMD64_YMM0H_REGNUM), 0u);
  EXPECT_EQ (i387_xsave_get_clear_bv (arch, area.data ()), X86_XSTATE_AVX);

  /* A single upper half in an image where AVX was initial: its
     component is marked present and the others keep their zeros.  */
  bytes ymm (16, 0x77);
  rc2.raw_supply (AMD64_YMM0H_REGNUM + 2, ymm.data ());
  i387_collect_xsave (&rc2, AMD64_YMM0H_REGNUM + 2, area.data (), false);
  EXPECT_EQ (extract_unsigned_integer (&area[512], 8, MIRT_ENDIAN_LITTLE),
	     X86_XSTATE_AVX_MASK);
  EXPECT_EQ (area[576 + 2 * 16], 0x77);
  EXPECT_EQ (area[576], 0);
  EXPECT_EQ (area[576 + 15 * 16], 0);

  /* A core file's image is made from scratch: every enabled component
     present, the registers in place.  */
  bytes core (832, 0xcc);
  amd64_collect_xsave (&rc2, -1, core.data (), true);
  EXPECT_EQ (extract_unsigned_integer (&core[512], 8, MIRT_ENDIAN_LITTLE),
	     X86_XSTATE_AVX_MASK);
  EXPECT_EQ (extract_unsigned_integer (&core[24], 4, MIRT_ENDIAN_LITTLE),
	     0x1fa0u);
  EXPECT_EQ (core[576 + 2 * 16], 0x77);
  EXPECT_EQ (core[700], 0);
  detached_regcache rc3 (arch, false);
  amd64_supply_xsave (&rc3, -1, core.data ());
  for (int regnum : { (int) AMD64_XMM0_REGNUM, (int) AMD64_YMM0H_REGNUM + 2,
		      (int) AMD64_FTAG_REGNUM, (int) AMD64_FCTRL_REGNUM,
		      (int) AMD64_MXCSR_REGNUM })
    EXPECT_EQ (reg_value (rc3, regnum), reg_value (rc2, regnum)) << regnum;
}

/* The sections a core file of ARCH holds, as "NAME SIZE" words.  */
std::vector<std::string>
core_sections (kivarch *arch)
{
  std::vector<std::string> sections;
  kivarch_iterate_over_regset_sections
    (arch,
     [] (const char *name, int supply_size, int, const struct regset *,
	 const char *, void *data)
       {
	 static_cast<std::vector<std::string> *> (data)->push_back
	   (std::string (name) + " " + std::to_string (supply_size));
       },
     &sections, nullptr);
  return sections;
}

TEST (I387Test, LinuxGeneralRegisterBlocks)
{
  ensure_debugger_env ();
  kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch ("i386:x86-64");
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = KIV_OSABI_LINUX;
  kivarch *arch = kivarch_find_by_info (info);
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (core_sections (arch),
	     (std::vector<std::string> { ".reg 216", ".reg2 512" }));

  bytes block (216, 0);
  store_unsigned_integer (&block[16 * 8], 8, MIRT_ENDIAN_LITTLE, 0x401136);
  store_unsigned_integer (&block[15 * 8], 8, MIRT_ENDIAN_LITTLE, 0xe7);
  store_unsigned_integer (&block[21 * 8], 8, MIRT_ENDIAN_LITTLE, 0x7000);
  store_unsigned_integer (&block[0], 8, MIRT_ENDIAN_LITTLE, 0xf15);
  regcache rc (current_inferior (), arch);
  i386_gregset.supply_regset (&i386_gregset, &rc, -1, block.data (),
			      block.size ());
  EXPECT_EQ (reg_value (rc, AMD64_RIP_REGNUM), 0x401136u);
  EXPECT_EQ (reg_value (rc, AMD64_LINUX_ORIG_RAX_REGNUM), 0xe7u);
  EXPECT_EQ (reg_value (rc, AMD64_FSBASE_REGNUM), 0x7000u);
  EXPECT_EQ (reg_value (rc, AMD64_R8_REGNUM + 7), 0xf15u);
  EXPECT_EQ (rc.get_register_status (AMD64_ST0_REGNUM), REG_UNKNOWN);

  bytes out (216, 0);
  i386_gregset.collect_regset (&i386_gregset, &rc, -1, out.data (),
			       out.size ());
  EXPECT_EQ (out, block);

  /* With AVX the XSAVE state joins them.  */
  info.target_desc = amd64_linux_read_description (X86_XSTATE_AVX_MASK,
						   false);
  kivarch *avx = kivarch_find_by_info (info);
  ASSERT_NE (avx, nullptr);
  EXPECT_EQ (core_sections (avx),
	     (std::vector<std::string> { ".reg 216", ".reg2 512",
					 ".reg-xstate 832" }));
  info.target_desc = nullptr;

  info.mirt_arch_info = mirt_scan_arch ("i386");
  kivarch *i386 = kivarch_find_by_info (info);
  ASSERT_NE (i386, nullptr);
  EXPECT_EQ (core_sections (i386),
	     (std::vector<std::string> { ".reg 68", ".reg2 108" }));
  bytes block32 (68, 0);
  store_unsigned_integer (&block32[11 * 4], 4, MIRT_ENDIAN_LITTLE, 0xfc);
  store_unsigned_integer (&block32[12 * 4], 4, MIRT_ENDIAN_LITTLE, 0x8049000);
  regcache rc32 (current_inferior (), i386);
  i386_gregset.supply_regset (&i386_gregset, &rc32, -1, block32.data (),
			      block32.size ());
  EXPECT_EQ (reg_value (rc32, I386_EIP_REGNUM), 0x8049000u);
  EXPECT_EQ (reg_value (rc32, I386_LINUX_ORIG_EAX_REGNUM), 0xfcu);
}

} /* namespace */
