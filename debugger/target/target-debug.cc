/* The formatters of the logging target that need more than a line.  */

#include "debugger/target/target-debug.h"

#include "debugger/kivarch/kivarch.h"
#include "mirt/arch-info.h"

std::string
target_debug_print_bp_target_info_p (bp_target_info *bp)
{
  /* The breakpoint records are not visible to the target layer yet; show
     the record's address.  */
  return host_address_to_string_1 (bp);
}

std::string
target_debug_print_kivarch_p (kivarch *arch)
{
  return kivarch_mirt_arch_info (arch)->printable_name;
}

std::string
target_debug_print_signals (kiv::array_view<const unsigned char> sigs)
{
  std::string s = "{";

  for (size_t i = 0; i < sigs.size (); i++)
    if (sigs[i] != 0)
      {
	s += " ";
	s += kiv_signal_to_name ((enum kiv_signal) i);
      }
  s += " }";
  return s;
}

std::string
target_debug_print_bytes (kiv::array_view<const unsigned char> bytes)
{
  std::string s = "{";

  for (unsigned char b : bytes)
    {
      s += " ";
      s += phex_nz (b, 1);
    }
  s += " }";
  return s;
}

std::string
target_debug_print_byte_vector (const kiv::byte_vector &bytes)
{
  return target_debug_print_bytes
    (kiv::array_view<const unsigned char> (bytes.data (), bytes.size ()));
}

std::string
target_debug_print_x86_xsave_layout (const x86_xsave_layout &layout)
{
  std::string s = string_printf ("{ sizeof_xsave=%d", layout.sizeof_xsave);

#define POFFS(region)							\
  if (layout.region##_offset != 0)					\
    s += string_printf (", %s_offset=%d", #region,			\
			layout.region##_offset)

  POFFS (avx);
  POFFS (bndregs);
  POFFS (bndcfg);
  POFFS (k);
  POFFS (zmm_h);
  POFFS (zmm);
  POFFS (pkru);

#undef POFFS

  s += " }";
  return s;
}
