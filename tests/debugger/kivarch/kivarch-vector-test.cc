/* The architecture vector: defaults, verification and post-defaults, the
   accessors' checks and debug lines, release and the dump.  */

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/top/observable.h"
#include "debugger/values/type.h"
#include "libtorv/floatformat.h"
#include "mirt/arch-info.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

/* A family on the m68k records whose init function always makes a new
   vector, set up by the current recipe.  */
std::function<void (struct kivarch *)> recipe;

const char *
some_register_name (struct kivarch *, int regnum)
{
  return regnum == 1 ? "" : "r";
}

struct type *
some_register_type (struct kivarch *arch, int)
{
  return builtin_type (arch)->builtin_int32;
}

CORE_ADDR
some_skip_prologue (struct kivarch *, CORE_ADDR pc)
{
  return pc;
}

int
some_breakpoint_kind (struct kivarch *, CORE_ADDR *)
{
  return 0;
}

enum return_value_convention
some_return_value (struct kivarch *, struct value *, struct type *,
		   struct regcache *, kiv_byte *, const kiv_byte *)
{
  return RETURN_VALUE_REGISTER_CONVENTION;
}

enum return_value_convention
some_return_value_as_value (struct kivarch *, struct value *, struct type *,
			    struct regcache *, struct value **,
			    const kiv_byte *)
{
  return RETURN_VALUE_STRUCT_CONVENTION;
}

displaced_step_copy_insn_closure_up
some_copy_insn (struct kivarch *, CORE_ADDR, CORE_ADDR, struct regcache *)
{
  return nullptr;
}

enum displaced_step_prepare_status
some_prepare (struct kivarch *, thread_info *, CORE_ADDR &)
{
  return DISPLACED_STEP_PREPARE_STATUS_CANT;
}

/* The components a back end must set.  */
void
minimal (struct kivarch *arch)
{
  set_kivarch_num_regs (arch, 2);
  set_kivarch_register_name (arch, some_register_name);
  set_kivarch_register_type (arch, some_register_type);
  set_kivarch_skip_prologue (arch, some_skip_prologue);
  set_kivarch_inner_than (arch, core_addr_lessthan);
  set_kivarch_breakpoint_kind_from_pc (arch, some_breakpoint_kind);
  set_kivarch_return_value (arch, some_return_value);
}

struct kivarch *
recipe_init (struct kivarch_info info, struct kivarch_list *)
{
  struct kivarch *arch = kivarch_alloc (&info, nullptr);
  recipe (arch);
  return arch;
}

void
dump_private (struct kivarch *, struct ui_file *file)
{
  kiv_printf (file, "private data\n");
}

/* The whole message of the internal error F raises, also when it spans
   lines.  */
template<typename F>
std::string
whole_internal_error_message (F f)
{
  scoped_going_on_internal_problems going_on;
  try
    {
      f ();
    }
  catch (const kiv_exception_quit &)
    {
      std::string text = going_on.text ();
      std::string marker = "internal-error: ";
      size_t start = text.find (marker);
      if (start == std::string::npos)
	return "<no report>";
      start += marker.size ();
      size_t end = text.find ("\nA problem internal to KIV", start);
      return text.substr (start, end - start);
    }
  return "<no internal error>";
}

/* A new vector made by RECIPE for the m68k record.  */
struct kivarch *
make_vector (std::function<void (struct kivarch *)> r)
{
  static bool registered;
  if (!registered)
    {
      registered = true;
      kivarch_register (mirt_arch_m68k, recipe_init, dump_private);
    }
  recipe = r;

  struct kivarch_info info;
  info.mirt_arch_info = mirt_lookup_arch (mirt_arch_m68k, 0);
  info.byte_order = MIRT_ENDIAN_BIG;
  info.osabi = KIV_OSABI_NONE;
  return kivarch_find_by_info (info);
}

class KivarchVectorTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_kivarch_test_env (); }
};

TEST_F (KivarchVectorTest, MinimalBackEndGetsPostDefaults)
{
  struct kivarch *arch = make_vector (minimal);
  ASSERT_NE (arch, nullptr);
  EXPECT_TRUE (kivarch_initialized_p (arch));
  EXPECT_EQ (kivarch_wchar_signed (arch), 1);
  EXPECT_EQ (kivarch_char_signed (arch), 1);
  EXPECT_EQ (kivarch_ptr_bit (arch), 32);
  EXPECT_EQ (kivarch_addr_bit (arch), 32);
  EXPECT_EQ (kivarch_dwarf2_addr_size (arch), 4);
  EXPECT_EQ (kivarch_long_double_bit (arch), 64);
  EXPECT_EQ (kivarch_long_double_format (arch), floatformats_ieee_double);
  EXPECT_EQ (kivarch_byte_order (arch), MIRT_ENDIAN_BIG);
  EXPECT_EQ (kivarch_byte_order_for_code (arch), MIRT_ENDIAN_BIG);
  EXPECT_EQ (kivarch_osabi (arch), KIV_OSABI_NONE);
  EXPECT_EQ (kivarch_tdep_1 (arch), nullptr);
  /* A back end that sets return_value gets the adapter.  */
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr, nullptr, nullptr,
					    nullptr, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_FALSE (kivarch_read_pc_p (arch));
  EXPECT_FALSE (kivarch_max_insn_length_p (arch));
  EXPECT_STREQ (kivarch_register_name (arch, 1), "");
}

TEST_F (KivarchVectorTest, VerificationListsEveryProblem)
{
  struct
  {
    std::function<void (struct kivarch *)> recipe;
    const char *problems;
  } cases[] = {
    { [] (struct kivarch *) {},
      "\n\tnum_regs\n\tregister_name\n\tregister_type\n\t"
      "return_value_as_value\n\tskip_prologue\n\tinner_than\n\t"
      "breakpoint_kind_from_pc" },
    { [] (struct kivarch *a)
      {
	minimal (a);
	set_kivarch_return_value_as_value (a, some_return_value_as_value);
      },
      "\n\treturn_value_as_value" },
    { [] (struct kivarch *a)
      {
	minimal (a);
	set_kivarch_displaced_step_copy_insn (a, some_copy_insn);
      },
      "\n\tdisplaced_step_fixup" },
    { [] (struct kivarch *a)
      {
	minimal (a);
	set_kivarch_displaced_step_prepare (a, some_prepare);
      },
      "\n\tdisplaced_step_finish" },
    { [] (struct kivarch *a)
      {
	minimal (a);
	set_kivarch_max_insn_length (a, 16);
	set_kivarch_displaced_step_buffer_length (a, 8);
      },
      "\n\tdisplaced_step_buffer_length" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.problems);
      EXPECT_EQ (whole_internal_error_message ([&] {
		   make_vector (c.recipe);
		 }),
		 std::string ("verify_kivarch: the following are invalid ...")
		 + c.problems);
    }
}

TEST_F (KivarchVectorTest, BackEndMaySetTheValueForm)
{
  struct kivarch *arch = make_vector ([] (struct kivarch *a)
    {
      minimal (a);
      set_kivarch_return_value (a, nullptr);
      set_kivarch_return_value_as_value (a, some_return_value_as_value);
      set_kivarch_max_insn_length (a, 16);
    });
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr, nullptr, nullptr,
					    nullptr, nullptr),
	     RETURN_VALUE_STRUCT_CONVENTION);
  EXPECT_TRUE (kivarch_max_insn_length_p (arch));
  EXPECT_EQ (kivarch_displaced_step_buffer_length (arch), 16u);
}

TEST_F (KivarchVectorTest, AccessorChecks)
{
  struct kivarch *arch = make_vector (minimal);

  EXPECT_EQ (internal_error_message ([&] {
	       kivarch_register_name (arch, -1);
	     }),
	     "kivarch_register_name: Assertion `regnr >= 0' failed.");
  EXPECT_EQ (internal_error_message ([&] {
	       kivarch_register_name (arch, 2);
	     }),
	     "kivarch_register_name: Assertion `regnr < "
	     "kivarch_num_cooked_regs (kivarch)' failed.");
  EXPECT_EQ (internal_error_message ([&] {
	       kivarch_gcore_mirt_target (arch);
	     }),
	     "kivarch_gcore_mirt_target: Assertion "
	     "`kivarch_gcore_mirt_target_p (kivarch)' failed.");
  EXPECT_FALSE (kivarch_gcore_mirt_target_p (arch));
  EXPECT_EQ (internal_error_message ([&] {
	       kivarch_max_insn_length (arch);
	     }),
	     "kivarch_max_insn_length: Assertion "
	     "`kivarch_max_insn_length_p (kivarch)' failed.");
  /* A method left null fails when called.  */
  EXPECT_EQ (internal_error_message ([&] {
	       int len;
	       kivarch_sw_breakpoint_from_kind (arch, 0, &len);
	     }),
	     "kivarch_sw_breakpoint_from_kind: Assertion "
	     "`kivarch->sw_breakpoint_from_kind != NULL' failed.");
  EXPECT_EQ (internal_error_message ([] { kivarch_num_regs (nullptr); }),
	     "kivarch_num_regs: Assertion `kivarch != NULL' failed.");
  /* An initialised vector is never freed.  */
  EXPECT_EQ (internal_error_message ([&] { kivarch_free (arch); }),
	     "kivarch_free: Assertion `!arch->initialized_p' failed.");
}

TEST_F (KivarchVectorTest, DebugLevelsLogGetterCalls)
{
  struct kivarch *arch = make_vector (minimal);
  capture_stream log (&kiv_stdlog);

  kivarch_debug = 1;
  kivarch_num_regs (arch);
  EXPECT_EQ (log.text (), "");

  kivarch_debug = 2;
  kivarch_num_regs (arch);
  kivarch_read_pc_p (arch);
  kivarch_skip_prologue (arch, 0x1000);
  kivarch_tdep_1 (arch);
  kivarch_debug = 0;
  EXPECT_EQ (log.text (), "kivarch_num_regs called\n"
			  "kivarch_skip_prologue called\n"
			  "kivarch_tdep_1 called\n");
}

TEST_F (KivarchVectorTest, FreeReleasesRegistryDataOfUnreturnedVector)
{
  static int freed;
  struct counted
  {
    ~counted () { freed++; }
  };
  static const registry<kivarch>::key<counted> key;

  struct kivarch_info info;
  info.mirt_arch_info = mirt_lookup_arch (mirt_arch_m68k, 0);
  info.byte_order = MIRT_ENDIAN_BIG;
  struct kivarch *arch = kivarch_alloc (&info, nullptr);
  key.emplace (arch);
  EXPECT_NE (key.get (arch), nullptr);
  kivarch_free (arch);
  EXPECT_EQ (freed, 1);
}

TEST_F (KivarchVectorTest, ObstackStrings)
{
  struct kivarch *arch = make_vector (minimal);
  const char *copy = kivarch_obstack_strdup (arch, "fpregs");
  EXPECT_STREQ (copy, "fpregs");
  EXPECT_NE (kivarch_obstack (arch), nullptr);
}

TEST_F (KivarchVectorTest, Dump)
{
  static const char *const prefixes[] = { "$", "%", nullptr };
  static const char *const empty[] = { nullptr };
  struct kivarch *arch = make_vector ([] (struct kivarch *a)
    {
      minimal (a);
      set_kivarch_stap_register_prefixes (a, prefixes);
      set_kivarch_stap_integer_prefixes (a, empty);
      set_kivarch_decr_pc_after_break (a, 0x10);
    });
  string_file out;
  kivarch_dump (arch, &out);
  std::string text = out.string ();

  /* Every line has the prefix.  */
  size_t lines = 0;
  for (size_t pos = 0; pos < text.size ();
       pos = text.find ('\n', pos) + 1, lines++)
    if (text.compare (pos, 14, "kivarch_dump: ") != 0
	&& text.compare (pos, 13, "private data\n") != 0)
      ADD_FAILURE () << "line without prefix at " << pos;
  /* The fixed lines, one per component, one per predicate, the private
     data.  */
  EXPECT_EQ (lines, 6u + 210u + 65u + 1u);

  auto has = [&] (const char *line)
    {
      return text.find (line) != std::string::npos;
    };
  EXPECT_TRUE (has ("kivarch_dump: KIV_NM_FILE = <not-defined>\n"));
  EXPECT_TRUE (has ("kivarch_dump: mirt_arch_info = m68k\n"));
  EXPECT_TRUE (has ("kivarch_dump: byte_order = 0\n"));
  EXPECT_TRUE (has ("kivarch_dump: osabi = 1\n"));
  EXPECT_TRUE (has ("kivarch_dump: num_regs = 2\n"));
  EXPECT_TRUE (has ("kivarch_dump: wchar_signed = 1\n"));
  EXPECT_TRUE (has ("kivarch_dump: decr_pc_after_break = 0x10\n"));
  EXPECT_TRUE (has ("kivarch_dump: kivarch_read_pc_p() = 0\n"));
  EXPECT_TRUE (has ("kivarch_dump: gcore_mirt_target = (null)\n"));
  EXPECT_TRUE (has ("kivarch_dump: stap_register_prefixes = $, %\n"));
  EXPECT_TRUE (has ("kivarch_dump: stap_integer_prefixes = \n"));
  EXPECT_TRUE (has ("kivarch_dump: stap_register_suffixes = (null)\n"));
  EXPECT_TRUE (has ("kivarch_dump: disassembler_options = (null)\n"));
  /* The big-endian form of the pair, for a big-endian vector.  */
  EXPECT_TRUE (has (("kivarch_dump: long_double_format = "
		     + std::string (floatformat_ieee_double_big.fmt_name)
		     + "\n").c_str ()));
  EXPECT_TRUE (has ("\nprivate data\n"));
}

TEST_F (KivarchVectorTest, StringListsOfAnyLength)
{
  static std::vector<std::string> words;
  static std::vector<const char *> list;
  for (int i = 0; i < 40; i++)
    words.push_back ("prefix" + std::to_string (i));
  for (const std::string &w : words)
    list.push_back (w.c_str ());
  list.push_back (nullptr);

  struct kivarch *arch = make_vector ([] (struct kivarch *a)
    {
      minimal (a);
      set_kivarch_stap_register_suffixes (a, list.data ());
    });
  string_file out;
  kivarch_dump (arch, &out);
  std::string expected = "kivarch_dump: stap_register_suffixes = prefix0";
  for (int i = 1; i < 40; i++)
    expected += ", prefix" + std::to_string (i);
  EXPECT_NE (out.string ().find (expected + "\n"), std::string::npos);
}

TEST_F (KivarchVectorTest, DefaultMethods)
{
  struct kivarch *arch = kivarch_test_arch ("riscv:rv64");

  /* Floating-point formats by name and size.  */
  EXPECT_EQ (default_floatformat_for_type (arch, "__bf16", 16),
	     floatformats_bfloat16);
  EXPECT_EQ (default_floatformat_for_type (arch, "_Float16", 16),
	     floatformats_ieee_half);
  EXPECT_EQ (default_floatformat_for_type (arch, nullptr, 32),
	     floatformats_ieee_single);
  EXPECT_EQ (default_floatformat_for_type (arch, nullptr, 64),
	     floatformats_ieee_double);
  EXPECT_EQ (default_floatformat_for_type (arch, nullptr, 128), nullptr);

  EXPECT_EQ (default_lenc_target_options (arch), "-m64 -mcmodel=large");
  EXPECT_EQ (default_lenc_target_options (kivarch_test_arch ("riscv:rv32")),
	     "-m32");
  EXPECT_STREQ (default_zeru_triplet_regexp (arch), "riscv");
  EXPECT_EQ (default_addressable_memory_unit_size (arch), 1);

  /* The breakpoint comes from the kind.  */
  CORE_ADDR pc = 0x1000;
  int len = 0;
  const kiv_byte *bp = kivarch_breakpoint_from_pc (arch, &pc, &len);
  ASSERT_EQ (len, 1);
  EXPECT_EQ (bp[0], 0xcc);

  EXPECT_EQ (kivarch_skip_prologue_noexcept (arch, 0x40), 0x44u);

  int regnum;
  LONGEST offset = 7;
  legacy_virtual_frame_pointer (arch, 0, &regnum, &offset);
  EXPECT_EQ (regnum, TEST_SP_REGNUM);
  EXPECT_EQ (offset, 0);

  EXPECT_EQ (legacy_register_sim_regno (arch, TEST_R1_REGNUM),
	     TEST_R1_REGNUM);
  EXPECT_EQ (legacy_register_sim_regno (arch, TEST_HIDDEN_REGNUM), -2);

  EXPECT_EQ (error_of ([&] { default_infcall_mmap (16, 0); }),
	     "This target does not support inferior memory allocation by "
	     "mmap.");
  EXPECT_EQ (error_of ([&] { default_memtag_to_string (arch, nullptr); }),
	     "This architecture has no method to convert a memory tag to a "
	     "string.");
  std::string msg = "old";
  EXPECT_EQ (default_fast_tracepoint_valid_at (arch, 0, &msg), 1);
  EXPECT_EQ (msg, "");
  EXPECT_TRUE (default_displaced_step_hw_singlestep (arch));
}

TEST_F (KivarchVectorTest, FloatformatForLongDoubleOfItsOwnSize)
{
  struct kivarch *arch = make_vector ([] (struct kivarch *a)
    {
      minimal (a);
      set_kivarch_long_double_bit (a, 128);
      set_kivarch_long_double_format (a, floatformats_i387_ext);
    });
  EXPECT_EQ (default_floatformat_for_type (arch, nullptr, 80),
	     floatformats_i387_ext);
  EXPECT_EQ (default_floatformat_for_type (arch, nullptr, 96), nullptr);
  EXPECT_EQ (default_floatformat_for_type (arch, nullptr, 128),
	     floatformats_i387_ext);
}

TEST_F (KivarchVectorTest, NoVirtualFramePointer)
{
  struct kivarch *arch = make_vector (minimal);
  EXPECT_EQ (internal_error_message ([&] {
	       int regnum;
	       LONGEST offset;
	       legacy_virtual_frame_pointer (arch, 0, &regnum, &offset);
	     }),
	     "No virtual frame pointer available");
}

} /* namespace */
