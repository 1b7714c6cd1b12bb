/* The i386 target-description builder.  */

#include "debugger/arch/i386.h"

#include <string>

#include "debugger/arch/x86-features.h"
#include "debugger/arch/x86-xstate.h"

namespace
{

/* Registers NAME_PREFIX0 .. NAME_PREFIX<COUNT-1><NAME_SUFFIX> numbered from
   REGNUM.  */
void
create_reg_range (tdesc_feature *feature, const char *prefix,
		  const char *suffix, int count, long regnum, int bitsize,
		  const char *type)
{
  for (int i = 0; i < count; ++i)
    {
      std::string name = prefix + std::to_string (i) + suffix;
      tdesc_create_reg (feature, name.c_str (), regnum + i, 1, nullptr,
			bitsize, type);
    }
}

} /* namespace */

target_desc_up
i386_create_target_description (uint64_t xcr0, bool is_linux, bool segments)
{
  target_desc_up tdesc = allocate_target_description ();

  set_tdesc_architecture (tdesc.get (), "i386");
  if (is_linux)
    set_tdesc_osabi (tdesc.get (), "ZERU/Linux");

  long regnum = 0;
  tdesc_feature *feature;

  if ((xcr0 & X86_XSTATE_X87) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.core");
      x86_create_eflags_type (feature);

      static const char *const gprs[] = {
	"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"
      };
      for (const char *name : gprs)
	{
	  bool is_ptr = (name[1] == 's' || name[1] == 'b') && name[2] == 'p';
	  tdesc_create_reg (feature, name, regnum++, 1, nullptr, 32,
			    is_ptr ? "data_ptr" : "int32");
	}
      tdesc_create_reg (feature, "eip", regnum++, 1, nullptr, 32,
			"code_ptr");
      tdesc_create_reg (feature, "eflags", regnum++, 1, nullptr, 32,
			"i386_eflags");
      static const char *const segs[] = { "cs", "ss", "ds", "es", "fs", "gs" };
      for (const char *name : segs)
	tdesc_create_reg (feature, name, regnum++, 1, nullptr, 32, "int32");
      create_reg_range (feature, "st", "", 8, regnum, 80, "i387_ext");
      regnum += 8;
      static const char *const fpcs[] = {
	"fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop"
      };
      for (const char *name : fpcs)
	tdesc_create_reg (feature, name, regnum++, 1, "float", 32, "int");
      regnum = 32;
    }

  if ((xcr0 & X86_XSTATE_SSE) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.sse");
      x86_create_vec128_types (feature);
      x86_create_mxcsr_type (feature);
      create_reg_range (feature, "xmm", "", 8, 32, 128, "vec128");
      tdesc_create_reg (feature, "mxcsr", 40, 1, "vector", 32, "i386_mxcsr");
      regnum = 41;
    }

  if (is_linux)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.linux");
      tdesc_create_reg (feature, "orig_eax", 41, 1, nullptr, 32, "int");
      regnum = 42;
    }

  if (segments)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.segments");
      tdesc_create_reg (feature, "fs_base", regnum++, 1, nullptr, 32, "int");
      tdesc_create_reg (feature, "gs_base", regnum++, 1, nullptr, 32, "int");
    }

  if ((xcr0 & X86_XSTATE_AVX) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.avx");
      create_reg_range (feature, "ymm", "h", 8, regnum, 128, "uint128");
      regnum += 8;
    }

  if ((xcr0 & X86_XSTATE_MPX) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (), "org.zeru.kiv.i386.mpx");
      x86_create_mpx_types (feature, 32);
      create_reg_range (feature, "bnd", "raw", 4, regnum, 128, "br128");
      regnum += 4;
      tdesc_create_reg (feature, "bndcfgu", regnum++, 1, nullptr, 64, "cfgu");
      tdesc_create_reg (feature, "bndstatus", regnum++, 1, nullptr, 64,
			"status");
    }

  if ((xcr0 & X86_XSTATE_AVX512) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.avx512");
      tdesc_create_vector (feature, "v2ui128",
			   tdesc_named_type (feature, "uint128"), 2);
      create_reg_range (feature, "k", "", 8, regnum, 64, "uint64");
      regnum += 8;
      create_reg_range (feature, "zmm", "h", 8, regnum, 256, "v2ui128");
      regnum += 8;
    }

  if ((xcr0 & X86_XSTATE_PKRU) != 0)
    {
      feature = tdesc_create_feature (tdesc.get (),
				      "org.zeru.kiv.i386.pkeys");
      tdesc_create_reg (feature, "pkru", regnum++, 1, nullptr, 32, "uint32");
    }

  return tdesc;
}
