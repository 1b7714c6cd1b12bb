// Tests of the DWARF constant names.

#include "libtorv/dwarf-names.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace
{

std::string
name (const char *s)
{
  return s != nullptr ? s : "<null>";
}

TEST (DwarfNames, KnownValues)
{
  struct { const char *(*fn) (unsigned); unsigned value; const char *expected; }
    cases[] = {
    { get_DW_TAG_name, 0x00, "DW_TAG_padding" },
    { get_DW_TAG_name, 0x11, "DW_TAG_compile_unit" },
    { get_DW_TAG_name, 0x2e, "DW_TAG_subprogram" },
    { get_DW_TAG_name, 0x2f, "DW_TAG_template_type_param" },
    { get_DW_TAG_name, 0x30, "DW_TAG_template_value_param" },
    { get_DW_TAG_name, 0x4a, "DW_TAG_skeleton_unit" },
    { get_DW_TAG_name, 0x4b, "DW_TAG_immutable_type" },
    { get_DW_TAG_name, 0x4106, "DW_TAG_GNU_template_template_param" },
    { get_DW_TAG_name, 0x8767, "DW_TAG_upc_relaxed_type" },
    { get_DW_TAG_name, 0xa020, "DW_TAG_PGI_interface_block" },
    { get_DW_TAG_name, 0x06, nullptr },
    { get_DW_TAG_name, 0x4080, nullptr },
    { get_DW_TAG_name, 0xffff, nullptr },
    { get_DW_FORM_name, 0x01, "DW_FORM_addr" },
    { get_DW_FORM_name, 0x02, nullptr },
    { get_DW_FORM_name, 0x19, "DW_FORM_flag_present" },
    { get_DW_FORM_name, 0x2c, "DW_FORM_addrx4" },
    { get_DW_FORM_name, 0x2d, nullptr },
    { get_DW_FORM_name, 0x1f21, "DW_FORM_GNU_strp_alt" },
    { get_DW_AT_name, 0x03, "DW_AT_name" },
    { get_DW_AT_name, 0x0a, "DW_AT_subscr_data" },
    { get_DW_AT_name, 0x43, "DW_AT_macro_info" },
    { get_DW_AT_name, 0x6e, "DW_AT_linkage_name" },
    { get_DW_AT_name, 0x75, nullptr },
    { get_DW_AT_name, 0x8c, "DW_AT_loclists_base" },
    { get_DW_AT_name, 0x8d, nullptr },
    { get_DW_AT_name, 0x2000, "DW_AT_HP_block_index" },
    { get_DW_AT_name, 0x2007, "DW_AT_MIPS_linkage_name" },
    { get_DW_AT_name, 0x2029, "DW_AT_HP_is_result_param" },
    { get_DW_AT_name, 0x2138, "DW_AT_GNU_entry_view" },
    { get_DW_AT_name, 0x2305, "DW_AT_GNU_bias" },
    { get_DW_AT_name, 0x3fed, "DW_AT_APPLE_property" },
    { get_DW_AT_name, 0x3fff, nullptr },
    { get_DW_OP_name, 0, nullptr },
    { get_DW_OP_name, 0x03, "DW_OP_addr" },
    { get_DW_OP_name, 0x07, nullptr },
    { get_DW_OP_name, 0x90, "DW_OP_regx" },
    { get_DW_OP_name, 0xa9, "DW_OP_reinterpret" },
    { get_DW_OP_name, 0xaa, nullptr },
    { get_DW_OP_name, 0xe0, "DW_OP_GNU_push_tls_address" },
    { get_DW_OP_name, 0xe7, nullptr },
    { get_DW_OP_name, 0xea, "DW_OP_AARCH64_operation" },
    { get_DW_OP_name, 0xf8, "DW_OP_PGI_omp_thread_num" },
    { get_DW_OP_name, 0xfd, "DW_OP_GNU_variable_value" },
    { get_DW_OP_name, 0xfe, nullptr },
    { get_DW_OP_name, 0xff, nullptr },
    { get_DW_OP_name, 0x190, nullptr },
    { get_DW_ATE_name, 0x00, "DW_ATE_void" },
    { get_DW_ATE_name, 0x10, "DW_ATE_UTF" },
    { get_DW_ATE_name, 0x12, "DW_ATE_ASCII" },
    { get_DW_ATE_name, 0x80, "DW_ATE_HP_float80" },
    { get_DW_ATE_name, 0x87, nullptr },
    { get_DW_ATE_name, 0x90, "DW_ATE_HP_VAX_complex_float_d" },
    { get_DW_ATE_name, 0xff, nullptr },
    { get_DW_CFA_name, 0x00, "DW_CFA_nop" },
    { get_DW_CFA_name, 0x16, "DW_CFA_val_expression" },
    { get_DW_CFA_name, 0x40, "DW_CFA_advance_loc" },
    { get_DW_CFA_name, 0x41, nullptr },
    { get_DW_CFA_name, 0x80, "DW_CFA_offset" },
    { get_DW_CFA_name, 0xbf, nullptr },
    { get_DW_CFA_name, 0xc0, "DW_CFA_restore" },
    { get_DW_CFA_name, 0xc1, nullptr },
    { get_DW_CFA_name, 0x1c, "DW_CFA_lo_user" },
    { get_DW_CFA_name, 0x2e, "DW_CFA_GNU_args_size" },
    { get_DW_CFA_name, 0x3f, "DW_CFA_hi_user" },
    { get_DW_IDX_name, 0x01, "DW_IDX_compile_unit" },
    { get_DW_IDX_name, 0x05, "DW_IDX_type_hash" },
    { get_DW_IDX_name, 0x2000, "DW_IDX_GNU_internal" },
    { get_DW_IDX_name, 0x2004, "DW_IDX_GNU_linkage_name" },
    { get_DW_IDX_name, 0x3fff, "DW_IDX_hi_user" },
    { get_DW_IDX_name, 0x06, nullptr },
    { get_DW_UT_name, 0x01, "DW_UT_compile" },
    { get_DW_UT_name, 0x06, "DW_UT_split_type" },
    { get_DW_UT_name, 0x80, "DW_UT_lo_user" },
    { get_DW_UT_name, 0xff, "DW_UT_hi_user" },
    { get_DW_UT_name, 0x07, nullptr },
  };
  for (auto c : cases)
    EXPECT_EQ (name (c.fn (c.value)), name (c.expected))
      << std::hex << c.value;
}

TEST (DwarfNames, NumberedOperators)
{
  for (unsigned i = 0; i < 32; i++)
    {
      EXPECT_EQ (name (get_DW_OP_name (0x30 + i)),
		 "DW_OP_lit" + std::to_string (i));
      EXPECT_EQ (name (get_DW_OP_name (0x50 + i)),
		 "DW_OP_reg" + std::to_string (i));
      EXPECT_EQ (name (get_DW_OP_name (0x70 + i)),
		 "DW_OP_breg" + std::to_string (i));
    }
}

/* Every name carries its function's prefix and names one value only;
   the standard ranges are complete apart from their reserved values.  */
TEST (DwarfNames, PrefixesUniquenessAndCoverage)
{
  struct
  {
    const char *(*fn) (unsigned);
    const char *prefix;
    unsigned first, last;
    std::set<unsigned> reserved;
  } tables[] = {
    { get_DW_TAG_name, "DW_TAG_", 0x01, 0x4a,
      { 0x06, 0x07, 0x09, 0x0c, 0x0e, 0x14, 0x3e } },
    { get_DW_FORM_name, "DW_FORM_", 0x01, 0x2c, { 0x02 } },
    { get_DW_AT_name, "DW_AT_", 0x01, 0x8c,
      { 0x04, 0x05, 0x06, 0x07, 0x08, 0x0e, 0x1f, 0x23, 0x24, 0x26, 0x28,
	0x29, 0x2b, 0x2d, 0x30, 0x75 } },
    { get_DW_OP_name, "DW_OP_", 0x03, 0xa9, { 0x04, 0x05, 0x07 } },
    { get_DW_ATE_name, "DW_ATE_", 0x01, 0x12, {} },
    { get_DW_CFA_name, "DW_CFA_", 0x00, 0x16, {} },
    { get_DW_IDX_name, "DW_IDX_", 0x01, 0x05, {} },
    { get_DW_UT_name, "DW_UT_", 0x01, 0x06, {} },
  };
  for (auto &t : tables)
    {
      std::set<std::string> seen;
      for (unsigned v = 0; v <= 0xffff; v++)
	{
	  const char *n = t.fn (v);
	  bool in_range = v >= t.first && v <= t.last && !t.reserved.count (v);
	  if (in_range)
	    {
	      EXPECT_NE (n, nullptr) << t.prefix << std::hex << v;
	    }
	  if (n == nullptr)
	    continue;
	  EXPECT_EQ (std::string (n).rfind (t.prefix, 0), 0u) << n;
	  EXPECT_TRUE (seen.insert (n).second) << "two values named " << n;
	}
      EXPECT_EQ (t.fn (0x12345678), nullptr);
    }
}

} // namespace
