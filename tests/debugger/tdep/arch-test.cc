/* Choosing x86 architectures, their registers, pseudo registers, debug
   register numbers and register groups.  */

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "debugger/arch/i386.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/tdep/amd64-linux-tdep.h"
#include "debugger/tdep/amd64-tdep.h"
#include "debugger/tdep/i386-linux-tdep.h"
#include "debugger/tdep/i386-tdep.h"
#include "debugger/values/type.h"
#include "mirt/arch-info.h"
#include "mirt/format.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"
#include "zandle/dis-asm.h"

namespace
{

/* The architecture of the machine named NAME for OSABI, with TDESC.  */
kivarch *
x86_arch (const char *name, kiv_osabi osabi,
	  const target_desc *tdesc = nullptr)
{
  ensure_debugger_env ();
  kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch (name);
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = osabi;
  info.target_desc = tdesc;
  return kivarch_find_by_info (info);
}

/* The cooked register of ARCH named NAME, or -1.  */
int
regnum_of (kivarch *arch, const char *name)
{
  for (int i = 0; i < kivarch_num_cooked_regs (arch); i++)
    if (strcmp (kivarch_register_name (arch, i), name) == 0)
      return i;
  return -1;
}

i386_kivarch_tdep *
tdep_of (kivarch *arch)
{
  return kivarch_tdep<i386_kivarch_tdep> (arch);
}

/* The name of the register debug number N maps to through MAP, or "-"
   for none.  */
std::string
mapped_name (kivarch *arch, int regnum)
{
  if (regnum < 0 || regnum >= kivarch_num_cooked_regs (arch))
    return "-";
  return kivarch_register_name (arch, regnum);
}

TEST (X86ArchTest, I386RegistersAndPseudoRegisters)
{
  kivarch *arch = x86_arch ("i386", KIV_OSABI_FREEBSD);
  ASSERT_NE (arch, nullptr);
  EXPECT_STREQ (kivarch_mirt_arch_info (arch)->printable_name, "i386");
  EXPECT_EQ (kivarch_num_regs (arch), 74);
  EXPECT_EQ (kivarch_ptr_bit (arch), 32);
  EXPECT_EQ (kivarch_long_double_bit (arch), 96);
  EXPECT_EQ (kivarch_pc_regnum (arch), I386_EIP_REGNUM);
  EXPECT_EQ (kivarch_sp_regnum (arch), I386_ESP_REGNUM);

  /* The SSE description: raw 0-40 named, the rest absent.  */
  EXPECT_STREQ (kivarch_register_name (arch, 0), "eax");
  EXPECT_STREQ (kivarch_register_name (arch, 9), "eflags");
  EXPECT_STREQ (kivarch_register_name (arch, 40), "mxcsr");
  EXPECT_STREQ (kivarch_register_name (arch, 41), "");
  EXPECT_EQ (tdep_of (arch)->xcr0, X86_XSTATE_SSE_MASK);

  EXPECT_EQ (regnum_of (arch, "al"), 74);
  EXPECT_EQ (regnum_of (arch, "bh"), 81);
  EXPECT_EQ (regnum_of (arch, "ax"), 82);
  EXPECT_STREQ (kivarch_register_name (arch, 86), "");
  EXPECT_EQ (regnum_of (arch, "di"), 89);
  EXPECT_EQ (regnum_of (arch, "mm0"), 90);
  EXPECT_EQ (regnum_of (arch, "mm7"), 97);
  EXPECT_EQ (kivarch_num_cooked_regs (arch), 98);

  EXPECT_EQ (register_type (arch, 74)->length (), 1u);
  EXPECT_EQ (register_type (arch, 82)->length (), 2u);
  struct type *mmx = register_type (arch, 90);
  EXPECT_STREQ (mmx->name (), "builtin_type_vec64i");
  EXPECT_TRUE (mmx->is_vector ());
  EXPECT_EQ (mmx->length (), 8u);
  EXPECT_EQ (register_type (arch, tdep_of (arch)->st0_regnum)->length (),
	     10u);
}

TEST (X86ArchTest, Amd64RegistersAndPseudoRegisters)
{
  kivarch *arch = x86_arch ("i386:x86-64", KIV_OSABI_FREEBSD);
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (kivarch_num_regs (arch), AMD64_NUM_REGS);
  EXPECT_EQ (kivarch_ptr_bit (arch), 64);
  EXPECT_EQ (kivarch_long_bit (arch), 64);
  EXPECT_EQ (kivarch_long_double_bit (arch), 128);
  EXPECT_EQ (kivarch_pc_regnum (arch), AMD64_RIP_REGNUM);
  EXPECT_EQ (kivarch_sp_regnum (arch), AMD64_RSP_REGNUM);
  EXPECT_STREQ (kivarch_register_name (arch, AMD64_RIP_REGNUM), "rip");
  EXPECT_STREQ (kivarch_register_name (arch, AMD64_FSBASE_REGNUM),
		"fs_base");
  EXPECT_STREQ (kivarch_register_name (arch, AMD64_YMM0H_REGNUM), "");

  i386_kivarch_tdep *tdep = tdep_of (arch);
  EXPECT_EQ (tdep->al_regnum, AMD64_NUM_REGS);
  EXPECT_EQ (regnum_of (arch, "al"), AMD64_NUM_REGS);
  EXPECT_EQ (regnum_of (arch, "spl"), AMD64_NUM_REGS + 7);
  EXPECT_EQ (regnum_of (arch, "ah"), AMD64_NUM_REGS + 16);
  EXPECT_EQ (regnum_of (arch, "r15w"), AMD64_NUM_REGS + 20 + 15);
  EXPECT_EQ (regnum_of (arch, "eax"), AMD64_NUM_REGS + 36);
  EXPECT_EQ (regnum_of (arch, "r15d"), AMD64_NUM_REGS + 51);
  /* No MMX, no YMM without AVX, no BND without MPX.  */
  EXPECT_EQ (regnum_of (arch, "mm0"), -1);
  EXPECT_EQ (regnum_of (arch, "ymm0"), -1);
  EXPECT_EQ (tdep->mm0_regnum, -1);
  EXPECT_EQ (tdep->bnd0_regnum, -1);
  EXPECT_EQ (kivarch_num_cooked_regs (arch), AMD64_NUM_REGS + 52);
  EXPECT_EQ (register_type (arch, regnum_of (arch, "eax"))->length (), 4u);
}

TEST (X86ArchTest, Amd64WithEveryExtension)
{
  const target_desc *tdesc
    = amd64_target_description (X86_XSTATE_ALL_MASK, true);
  kivarch *arch = x86_arch ("i386:x86-64", KIV_OSABI_FREEBSD, tdesc);
  ASSERT_NE (arch, nullptr);
  i386_kivarch_tdep *tdep = tdep_of (arch);
  EXPECT_EQ (tdep->xcr0, X86_XSTATE_ALL_MASK);

  int ymm0 = regnum_of (arch, "ymm0");
  int zmm31 = regnum_of (arch, "zmm31");
  int bnd0 = regnum_of (arch, "bnd0");
  ASSERT_GE (ymm0, 0);
  ASSERT_GE (zmm31, 0);
  ASSERT_GE (bnd0, 0);
  EXPECT_GE (regnum_of (arch, "ymm31"), 0);
  EXPECT_STREQ (kivarch_register_name (arch, AMD64_K0_REGNUM), "k0");
  EXPECT_STREQ (kivarch_register_name (arch, AMD64_PKRU_REGNUM), "pkru");

  struct type *ymm = register_type (arch, ymm0);
  EXPECT_STREQ (ymm->name (), "builtin_type_vec256i");
  EXPECT_EQ (ymm->length (), 32u);
  ASSERT_EQ (ymm->num_fields (), 9u);
  EXPECT_STREQ (ymm->field (2).name (), "v8_float");
  EXPECT_EQ (register_type (arch, zmm31)->length (), 64u);
  struct type *bnd = register_type (arch, bnd0);
  EXPECT_STREQ (bnd->name (), "builtin_type_bound128");
  EXPECT_EQ (bnd->length (), 16u);

  /* DWARF xmm numbers name the YMM registers when they exist.  */
  EXPECT_EQ (mapped_name (arch, kivarch_dwarf2_reg_to_regnum (arch, 17)),
	     "ymm0");
  EXPECT_EQ (mapped_name (arch, kivarch_dwarf2_reg_to_regnum (arch, 118)),
	     "k0");
  EXPECT_EQ (mapped_name (arch, kivarch_dwarf2_reg_to_regnum (arch, 67)),
	     "xmm16");

  /* The all group shows the full vector registers only.  */
  EXPECT_TRUE (kivarch_register_reggroup_p (arch, zmm31, all_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, ymm0, all_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, AMD64_XMM0_REGNUM,
					     all_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, AMD64_ZMM0H_REGNUM,
					     all_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, AMD64_YMM0H_REGNUM,
					     all_reggroup));
  EXPECT_TRUE (kivarch_register_reggroup_p (arch, bnd0, all_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, AMD64_BND0R_REGNUM,
					     all_reggroup));
  EXPECT_TRUE (kivarch_register_reggroup_p (arch, AMD64_BNDCFGU_REGNUM,
					    all_reggroup));
  EXPECT_TRUE (kivarch_register_reggroup_p (arch, zmm31, vector_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, ymm0, vector_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p (arch, AMD64_PKRU_REGNUM,
					     general_reggroup));
}

TEST (X86ArchTest, DwarfAndStabsMaps)
{
  kivarch *i386 = x86_arch ("i386", KIV_OSABI_FREEBSD);
  ASSERT_NE (i386, nullptr);
  struct
  {
    int number;
    const char *dwarf;
  } i386_rows[] = {
    { 0, "eax" }, { 4, "esp" }, { 5, "ebp" }, { 8, "eip" }, { 9, "eflags" },
    { 10, "-" }, { 11, "st0" }, { 18, "st7" }, { 19, "-" }, { 20, "-" },
    { 21, "xmm0" }, { 28, "xmm7" }, { 29, "mm0" }, { 37, "fctrl" },
    { 38, "fstat" }, { 39, "mxcsr" }, { 40, "es" }, { 41, "cs" },
    { 45, "gs" }, { 46, "-" },
  };
  for (const auto &row : i386_rows)
    EXPECT_EQ (mapped_name (i386, kivarch_dwarf2_reg_to_regnum (i386,
								row.number)),
	       row.dwarf) << row.number;

  /* ELF programs use the SVR4 numbers for stabs too; the plain stabs
     numbering exchanges esp and ebp.  */
  EXPECT_EQ (mapped_name (i386, kivarch_stab_reg_to_regnum (i386, 4)),
	     "esp");
  kivarch *svr4 = x86_arch ("i386", KIV_OSABI_SVR4);
  ASSERT_NE (svr4, nullptr);
  EXPECT_EQ (tdep_of (svr4)->jb_pc_offset, 20);
  EXPECT_EQ (tdep_of (svr4)->sc_pc_offset, 92);

  kivarch *amd64 = x86_arch ("i386:x86-64", KIV_OSABI_FREEBSD);
  ASSERT_NE (amd64, nullptr);
  struct
  {
    int number;
    const char *name;
  } amd64_rows[] = {
    { 0, "rax" }, { 1, "rdx" }, { 2, "rcx" }, { 3, "rbx" }, { 4, "rsi" },
    { 6, "rbp" }, { 7, "rsp" }, { 8, "r8" }, { 16, "rip" }, { 17, "xmm0" },
    { 32, "xmm15" }, { 33, "st0" }, { 41, "-" }, { 49, "eflags" },
    { 50, "es" }, { 55, "gs" }, { 56, "-" }, { 64, "mxcsr" },
    { 65, "fctrl" }, { 66, "fstat" }, { 83, "-" }, { 126, "-" },
    { 130, "-" }, { -1, "-" },
  };
  for (const auto &row : amd64_rows)
    EXPECT_EQ (mapped_name (amd64, kivarch_dwarf2_reg_to_regnum (amd64,
								 row.number)),
	       row.name) << row.number;
  EXPECT_EQ (kivarch_dwarf2_reg_to_regnum (amd64, 56), -1);
}

TEST (X86ArchTest, InvalidDescriptionsGiveNoArchitecture)
{
  /* AVX-512 without AVX, and AVX without SSE.  */
  target_desc_up no_avx = i386_create_target_description
    (X86_XSTATE_SSE_MASK | X86_XSTATE_AVX512, false, false);
  EXPECT_EQ (x86_arch ("i386", KIV_OSABI_FREEBSD, no_avx.get ()), nullptr);
  target_desc_up no_sse = i386_create_target_description
    (X86_XSTATE_X87 | X86_XSTATE_AVX, false, false);
  EXPECT_EQ (x86_arch ("i386", KIV_OSABI_FREEBSD, no_sse.get ()), nullptr);

  /* The core feature alone: x87 state, no xmm registers.  */
  target_desc_up core = i386_create_target_description (X86_XSTATE_X87,
							false, false);
  kivarch *arch = x86_arch ("i386", KIV_OSABI_FREEBSD, core.get ());
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (tdep_of (arch)->xcr0, X86_XSTATE_X87);
  EXPECT_EQ (tdep_of (arch)->num_xmm_regs, 0);
  EXPECT_EQ (regnum_of (arch, "xmm0"), -1);
  EXPECT_EQ (regnum_of (arch, "mxcsr"), -1);
}

/* Whether TYPE has a field named NAME at any depth.  */
bool
has_nested_field (struct type *type, const char *name)
{
  type = check_typedef (type);
  if (type->code () != TYPE_CODE_STRUCT && type->code () != TYPE_CODE_UNION)
    return false;
  for (int i = 0; i < (int) type->num_fields (); i++)
    {
      const char *field_name = type->field (i).name ();
      if (field_name != nullptr && strcmp (field_name, name) == 0)
	return true;
      if (has_nested_field (type->field (i).type (), name))
	return true;
    }
  return false;
}

TEST (X86ArchTest, LinuxAddsOrigRax)
{
  kivarch *arch = x86_arch ("i386:x86-64", KIV_OSABI_LINUX);
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (kivarch_num_regs (arch), AMD64_LINUX_NUM_REGS);
  EXPECT_STREQ (kivarch_register_name (arch, AMD64_LINUX_ORIG_RAX_REGNUM),
		"orig_rax");
  EXPECT_EQ (regnum_of (arch, "al"), AMD64_LINUX_NUM_REGS);
  EXPECT_STREQ (kivarch_xml_syscall_file (arch),
		"syscalls/amd64-linux.xml");
  struct type *siginfo = kivarch_get_siginfo_type (arch);
  ASSERT_NE (siginfo, nullptr);
  EXPECT_TRUE (has_nested_field (siginfo, "_addr_bnd"));
  EXPECT_TRUE (has_nested_field (siginfo, "_upper"));
  for (const reggroup *group : { system_reggroup, save_reggroup,
				 restore_reggroup })
    EXPECT_TRUE (kivarch_register_reggroup_p
		   (arch, AMD64_LINUX_ORIG_RAX_REGNUM, group));
  EXPECT_FALSE (kivarch_register_reggroup_p
		  (arch, AMD64_LINUX_ORIG_RAX_REGNUM, general_reggroup));
  EXPECT_FALSE (kivarch_register_reggroup_p
		  (arch, AMD64_LINUX_ORIG_RAX_REGNUM, all_reggroup));

  kivarch *i386 = x86_arch ("i386", KIV_OSABI_LINUX);
  ASSERT_NE (i386, nullptr);
  EXPECT_EQ (kivarch_num_regs (i386), I386_LINUX_NUM_REGS);
  EXPECT_STREQ (kivarch_register_name (i386, I386_LINUX_ORIG_EAX_REGNUM),
		"orig_eax");
  EXPECT_STREQ (kivarch_xml_syscall_file (i386), "syscalls/i386-linux.xml");

  kivarch *x32 = x86_arch ("i386:x64-32", KIV_OSABI_LINUX);
  ASSERT_NE (x32, nullptr);
  EXPECT_EQ (kivarch_ptr_bit (x32), 32);
  EXPECT_EQ (kivarch_long_bit (x32), 32);
  int eip = regnum_of (x32, "eip");
  ASSERT_GE (eip, 0);
  EXPECT_EQ (register_type (x32, eip)->code (), TYPE_CODE_PTR);
  EXPECT_EQ (register_type (x32, regnum_of (x32, "esp"))->code (),
	     TYPE_CODE_PTR);
  EXPECT_EQ (register_type (x32, regnum_of (x32, "eax"))->code (),
	     TYPE_CODE_INT);
}

TEST (X86ArchTest, ArchitectureFromObjectFile)
{
  ensure_debugger_env ();
  struct
  {
    const char *file;
    const char *printable;
    int num_regs;
  } rows[] = {
    { TDEP_FIXTURE_DIR "/x86-prog-m64", "i386:x86-64", AMD64_LINUX_NUM_REGS },
    { TDEP_FIXTURE_DIR "/x86-prog-m32", "i386", I386_LINUX_NUM_REGS },
  };
  for (const auto &row : rows)
    {
      kiv_mirt_ref_ptr abfd = kiv_mirt_open (row.file, nullptr);
      ASSERT_NE (abfd.get (), nullptr) << row.file;
      ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object)) << row.file;
      EXPECT_EQ (kivarch_lookup_osabi (abfd.get ()), KIV_OSABI_LINUX);
      kivarch *arch = kivarch_from_mirt (abfd.get ());
      ASSERT_NE (arch, nullptr) << row.file;
      EXPECT_STREQ (kivarch_mirt_arch_info (arch)->printable_name,
		    row.printable);
      EXPECT_EQ (kivarch_osabi (arch), KIV_OSABI_LINUX);
      EXPECT_EQ (kivarch_num_regs (arch), row.num_regs);
    }
}

TEST (X86ArchTest, IndirectBranchThunks)
{
  ensure_debugger_env ();
  struct
  {
    const char *file;
    const char *arch_name;
    std::vector<std::pair<const char *, bool>> names;
  } rows[] = {
    { TDEP_FIXTURE_DIR "/x86-prog-m64", "i386:x86-64",
      { { "__x86_indirect_thunk_r11", true },
	{ "__x86_indirect_thunk_rip", false },
	{ "__x86_indirect_thunkr11", false },
	{ "__x86_indirect_thunk_xmm0", false },
	{ "__x86_indirect_thunk", true },
	{ "__x86_return_thunk", true },
	{ "not_a_thunk", false } } },
    { TDEP_FIXTURE_DIR "/x86-prog-m32", "i386",
      { { "__x86_indirect_thunk_edi", true },
	{ "__x86_indirect_thunk_eip", false },
	{ "__x86_return_thunk", true },
	{ "not_a_thunk", false } } },
  };

  for (const auto &row : rows)
    {
      kivarch *arch = x86_arch (row.arch_name, KIV_OSABI_LINUX);
      ASSERT_NE (arch, nullptr);
      kiv_mirt_ref_ptr abfd = kiv_mirt_open (row.file, nullptr);
      ASSERT_NE (abfd.get (), nullptr) << row.file;
      ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));
      objfile *objf
	= symbol_file_add_from_mirt (abfd, row.file, symfile_add_flags (),
				     nullptr, OBJF_READNEVER, nullptr);
      ASSERT_NE (objf, nullptr);
      for (const auto &[name, thunk] : row.names)
	{
	  bound_minimal_symbol msym = lookup_minimal_symbol (name, nullptr,
							     objf);
	  ASSERT_NE (msym.minsym, nullptr) << name;
	  EXPECT_EQ (kivarch_in_indirect_branch_thunk (arch,
						       msym.value_address ()),
		     thunk) << name;
	}
      objf->unlink ();
    }
}

int
append_text (void *stream, const char *format, ...)
{
  va_list args;
  va_start (args, format);
  char buf[256];
  int n = vsnprintf (buf, sizeof buf, format, args);
  va_end (args);
  *static_cast<std::string *> (stream) += buf;
  return n;
}

int
append_styled_text (void *stream, enum disassembler_style, const char *format,
		    ...)
{
  va_list args;
  va_start (args, format);
  char buf[256];
  int n = vsnprintf (buf, sizeof buf, format, args);
  va_end (args);
  *static_cast<std::string *> (stream) += buf;
  return n;
}

/* The text of the first instruction of CODE, disassembled by ARCH.  */
std::string
disassemble_one (kivarch *arch, const std::vector<uint8_t> &code,
		 int *length)
{
  std::string text;
  disassemble_info info;
  init_disassemble_info (&info, &text, append_text, append_styled_text);
  info.arch = kivarch_mirt_arch_info (arch)->arch;
  info.mach = kivarch_mirt_arch_info (arch)->mach;
  info.endian = MIRT_ENDIAN_LITTLE;
  info.buffer = code.data ();
  info.buffer_vma = 0x1000;
  info.buffer_length = code.size ();
  disassemble_init_for_target (&info);
  *length = kivarch_print_insn (arch, 0x1000, &info);
  return text;
}

TEST (X86ArchTest, DisassemblyFollowsTheFlavorSetting)
{
  kivarch *arch = x86_arch ("i386:x86-64", KIV_OSABI_FREEBSD);
  ASSERT_NE (arch, nullptr);
  const std::vector<uint8_t> mov = { 0x48, 0x89, 0xe5 };
  int length = 0;

  std::string att = disassemble_one (arch, mov, &length);
  EXPECT_EQ (length, 3);
  EXPECT_NE (att.find ("%rsp,%rbp"), std::string::npos) << att;

  run ("set disassembly-flavor intel");
  std::string intel = disassemble_one (arch, mov, &length);
  run ("set disassembly-flavor att");
  EXPECT_EQ (length, 3);
  EXPECT_NE (intel.find ("rbp,rsp"), std::string::npos) << intel;
}

} /* namespace */
