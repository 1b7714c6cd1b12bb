/* The x86-64 target-description builder.  */

#include "debugger/arch/amd64.h"

#include <string>

#include "debugger/arch/x86-features.h"
#include "debugger/arch/x86-xstate.h"
#include "kivsupport/errors.h"

namespace
{

void
create_reg_range (tdesc_feature *feature, const char *prefix,
		  const char *suffix, int first, int count, long regnum,
		  int bitsize, const char *type)
{
  for (int i = 0; i < count; ++i)
    {
      std::string name = prefix + std::to_string (first + i) + suffix;
      tdesc_create_reg (feature, name.c_str (), regnum + i, 1, nullptr,
			bitsize, type);
    }
}

} /* namespace */

target_desc_up
amd64_create_target_description (uint64_t xcr0, bool is_x32, bool is_linux,
				 bool segments)
{
  target_desc_up tdesc = allocate_target_description ();

  set_tdesc_architecture (tdesc.get (),
			  is_x32 ? "i386:x64-32" : "i386:x86-64");
  if (is_linux)
    set_tdesc_osabi (tdesc.get (), "ZERU/Linux");

  tdesc_feature *feature
    = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.core");
  x86_create_eflags_type (feature);

  long regnum = 0;
  static const char *const gprs[] = {
    "rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp"
  };
  for (const char *name : gprs)
    {
      bool is_ptr = name[2] == 'p';
      tdesc_create_reg (feature, name, regnum++, 1, nullptr, 64,
			is_ptr && !is_x32 ? "data_ptr" : "int64");
    }
  create_reg_range (feature, "r", "", 8, 8, regnum, 64, "int64");
  regnum += 8;
  tdesc_create_reg (feature, "rip", regnum++, 1, nullptr, 64,
		    is_x32 ? "uint64" : "code_ptr");
  tdesc_create_reg (feature, "eflags", regnum++, 1, nullptr, 32,
		    "i386_eflags");
  static const char *const segs[] = { "cs", "ss", "ds", "es", "fs", "gs" };
  for (const char *name : segs)
    tdesc_create_reg (feature, name, regnum++, 1, nullptr, 32, "int32");
  create_reg_range (feature, "st", "", 0, 8, regnum, 80, "i387_ext");
  regnum += 8;
  static const char *const fpcs[] = {
    "fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop"
  };
  for (const char *name : fpcs)
    tdesc_create_reg (feature, name, regnum++, 1, "float", 32, "int");

  feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.sse");
  x86_create_vec128_types (feature);
  x86_create_mxcsr_type (feature);
  create_reg_range (feature, "xmm", "", 0, 16, 40, 128, "vec128");
  tdesc_create_reg (feature, "mxcsr", 56, 1, "vector", 32, "i386_mxcsr");

  regnum = 57;
  if (is_linux)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.linux");
      tdesc_create_reg (feature, "orig_rax", regnum++, 1, nullptr, 64, "int");
    }

  if (segments)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.segments");
      tdesc_create_reg (feature, "fs_base", regnum++, 1, nullptr, 64, "int");
      tdesc_create_reg (feature, "gs_base", regnum++, 1, nullptr, 64, "int");
    }

  if ((xcr0 & X86_XSTATE_AVX) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.avx");
      create_reg_range (feature, "ymm", "h", 0, 16, regnum, 128, "uint128");
      regnum += 16;
    }

  if ((xcr0 & X86_XSTATE_MPX) != 0)
    {
      kiv_assert (!is_x32);
      feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.mpx");
      x86_create_mpx_types (feature, 64);
      create_reg_range (feature, "bnd", "raw", 0, 4, regnum, 128, "br128");
      regnum += 4;
      tdesc_create_reg (feature, "bndcfgu", regnum++, 1, nullptr, 64, "cfgu");
      tdesc_create_reg (feature, "bndstatus", regnum++, 1, nullptr, 64,
			"status");
    }

  if ((xcr0 & X86_XSTATE_AVX512) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.avx512");
      x86_create_vec128_types (feature);
      tdesc_create_vector (feature, "v2ui128",
			   tdesc_named_type (feature, "uint128"), 2);
      create_reg_range (feature, "xmm", "", 16, 16, regnum, 128, "vec128");
      create_reg_range (feature, "ymm", "h", 16, 16, regnum + 16, 128,
			"uint128");
      create_reg_range (feature, "k", "", 0, 8, regnum + 32, 64, "uint64");
      create_reg_range (feature, "zmm", "h", 0, 32, regnum + 40, 256,
			"v2ui128");
      regnum += 72;
    }

  if ((xcr0 & X86_XSTATE_PKRU) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.pkeys");
      tdesc_create_reg (feature, "pkru", regnum, 1, nullptr, 32, "uint32");
    }

  return tdesc;
}
