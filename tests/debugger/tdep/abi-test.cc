/* The x86 calling conventions (classification and return values) and
   prologue analysis, over a fake process that holds registers and
   code.  */

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "debugger/target/kivthread.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/tdep/amd64-linux-tdep.h"
#include "debugger/tdep/amd64-tdep.h"
#include "debugger/tdep/i386-tdep.h"
#include "debugger/values/target-float.h"
#include "debugger/values/type.h"
#include "debugger/values/value.h"
#include "mirt/arch-info.h"
#include "mirt/format.h"
#include "tests/debugger/kivarch/fake-process.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

namespace
{

kivarch *
x86_arch (const char *name, kiv_osabi osabi = KIV_OSABI_FREEBSD,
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

/* A structure type named NAME of ARCH with FIELDS in order.  */
struct type *
make_struct (kivarch *arch, const char *name,
	     std::initializer_list<std::pair<const char *, struct type *>>
	       fields,
	     type_code code = TYPE_CODE_STRUCT)
{
  struct type *t = arch_composite_type (arch, name, code);
  for (const auto &[field_name, field_type] : fields)
    append_composite_type_field (t, field_name, field_type);
  return t;
}

/* A process of ARCH with one thread, current while the test runs.  */
class FakeX86Process : public ::testing::Test
{
protected:
  void start (const char *arch_name, kiv_osabi osabi = KIV_OSABI_FREEBSD,
	      const target_desc *tdesc = nullptr)
  {
    arch = x86_arch (arch_name, osabi, tdesc);
    ASSERT_NE (arch, nullptr);
    target = new fake_process_target;
    target->arch = arch;
    old_inf = current_inferior ();
    inf = add_inferior_silent (4343);
    inf->pspace = current_program_space;
    inf->push_target (target);
    ptid = ptid_t (4343, 4344, 0);
    add_thread_silent (target, ptid);
    set_current_inferior (inf);
    /* Every raw register starts out zero.  */
    for (int i = 0; i < kivarch_num_regs (arch); i++)
      target->registers[i] = bytes (register_size (arch, i), 0);
  }

  void TearDown () override
  {
    if (inf == nullptr)
      return;
    registers_changed ();
    set_current_inferior (old_inf);
    exit_inferior (inf);
    inf->pop_all_targets ();
    delete_inferior (inf);
  }

  regcache *cache ()
  {
    return get_thread_arch_regcache (inf, ptid, arch);
  }

  void set_reg (int regnum, const bytes &value)
  {
    bytes full (register_size (arch, regnum), 0);
    memcpy (full.data (), value.data (), std::min (full.size (),
						   value.size ()));
    target->registers[regnum] = full;
    registers_changed ();
  }

  /* Put CODE at ADDR in the process's memory.  */
  void set_code (CORE_ADDR addr, const bytes &code)
  {
    target->memory_base = addr;
    target->memory = code;
    target->memory.resize (code.size () + 64, 0xf4);
  }

  kivarch *arch = nullptr;
  fake_process_target *target = nullptr;
  inferior *old_inf = nullptr;
  inferior *inf = nullptr;
  ptid_t ptid;
};

bytes
double_bytes (double d)
{
  bytes b (8);
  memcpy (b.data (), &d, 8);
  return b;
}

TEST (X86AbiTest, Amd64Classification)
{
  kivarch *arch = x86_arch ("i386:x86-64");
  ASSERT_NE (arch, nullptr);
  const struct builtin_type *bt = builtin_type (arch);

  struct type *packed = arch_composite_type (arch, "packed",
					     TYPE_CODE_STRUCT);
  append_composite_type_field_raw (packed, "c", bt->builtin_char)
    ->set_loc_bitpos (0);
  append_composite_type_field_raw (packed, "i", bt->builtin_int)
    ->set_loc_bitpos (8);
  packed->set_length (5);

  struct type *straddle = arch_composite_type (arch, "straddle",
					       TYPE_CODE_STRUCT);
  append_composite_type_field_raw (straddle, "d", bt->builtin_double)
    ->set_loc_bitpos (0);
  struct field *bits
    = append_composite_type_field_raw (straddle, "b", bt->builtin_int);
  bits->set_loc_bitpos (56);
  bits->set_bitsize (16);
  straddle->set_length (16);

  struct
  {
    const char *what;
    struct type *type;
    amd64_reg_class lo, hi;
  } rows[] = {
    { "long", bt->builtin_long, AMD64_INTEGER, AMD64_NO_CLASS },
    { "pointer", bt->builtin_data_ptr, AMD64_INTEGER, AMD64_NO_CLASS },
    { "double", bt->builtin_double, AMD64_SSE, AMD64_NO_CLASS },
    { "long double", bt->builtin_long_double, AMD64_X87, AMD64_X87UP },
    { "__int128", bt->builtin_int128, AMD64_INTEGER, AMD64_INTEGER },
    { "complex double", bt->builtin_double_complex, AMD64_SSE, AMD64_SSE },
    { "complex float", bt->builtin_complex, AMD64_SSE, AMD64_NO_CLASS },
    { "double+long",
      make_struct (arch, "dl", { { "d", bt->builtin_double },
				 { "l", bt->builtin_long } }),
      AMD64_SSE, AMD64_INTEGER },
    { "3 floats",
      make_struct (arch, "f3", { { "a", bt->builtin_float },
				 { "b", bt->builtin_float },
				 { "c", bt->builtin_float } }),
      AMD64_SSE, AMD64_SSE },
    { "two doubles",
      make_struct (arch, "dd", { { "a", bt->builtin_double },
				 { "b", bt->builtin_double } }),
      AMD64_SSE, AMD64_SSE },
    { "float|int union",
      make_struct (arch, "u", { { "f", bt->builtin_float },
				{ "i", bt->builtin_int } },
		   TYPE_CODE_UNION),
      AMD64_INTEGER, AMD64_NO_CLASS },
    { "17 chars", lookup_array_range_type (bt->builtin_char, 0, 16),
      AMD64_MEMORY, AMD64_MEMORY },
    { "16 chars", lookup_array_range_type (bt->builtin_char, 0, 15),
      AMD64_INTEGER, AMD64_INTEGER },
    { "empty", make_struct (arch, "e", {}), AMD64_NO_CLASS,
      AMD64_NO_CLASS },
    { "packed", packed, AMD64_MEMORY, AMD64_MEMORY },
    { "straddling bit field", straddle, AMD64_INTEGER, AMD64_INTEGER },
    { "struct with long double",
      make_struct (arch, "ld", { { "x", bt->builtin_long_double } }),
      AMD64_X87, AMD64_X87UP },
  };

  for (const auto &row : rows)
    {
      amd64_reg_class theclass[2];
      amd64_classify (row.type, theclass);
      EXPECT_EQ (theclass[0], row.lo) << row.what;
      EXPECT_EQ (theclass[1], row.hi) << row.what;
    }
}

class Amd64ReturnTest : public FakeX86Process
{
protected:
  void SetUp () override { start ("i386:x86-64"); }

  /* The value of TYPE a function returns, and the convention.  */
  std::pair<return_value_convention, value *> returned (struct type *type)
  {
    value *val = nullptr;
    return_value_convention conv
      = kivarch_return_value_as_value (arch, nullptr, type, cache (), &val,
				       nullptr);
    return { conv, val };
  }
};

TEST_F (Amd64ReturnTest, RegistersAndMemory)
{
  const struct builtin_type *bt = builtin_type (arch);

  set_reg (AMD64_RAX_REGNUM, le64 (0x1122334455667788));
  set_reg (AMD64_RDX_REGNUM, le64 (0x99));
  set_reg (AMD64_XMM0_REGNUM, double_bytes (1.5));
  set_reg (AMD64_XMM1_REGNUM, double_bytes (-2.25));

  auto [conv, val] = returned (bt->builtin_long);
  EXPECT_EQ (conv, RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (extract_unsigned_integer (val->contents_raw ().data (), 8,
				       MIRT_ENDIAN_LITTLE),
	     0x1122334455667788u);

  /* A structure of two doubles comes back in xmm0 and xmm1.  */
  struct type *dd = make_struct (arch, "dd", { { "a", bt->builtin_double },
					      { "b", bt->builtin_double } });
  std::tie (conv, val) = returned (dd);
  EXPECT_EQ (conv, RETURN_VALUE_REGISTER_CONVENTION);
  double parts[2];
  memcpy (parts, val->contents_raw ().data (), 16);
  EXPECT_EQ (parts[0], 1.5);
  EXPECT_EQ (parts[1], -2.25);

  /* __int128 in rax:rdx.  */
  std::tie (conv, val) = returned (bt->builtin_int128);
  EXPECT_EQ (conv, RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (extract_unsigned_integer (val->contents_raw ().data () + 8, 8,
				       MIRT_ENDIAN_LITTLE),
	     0x99u);

  /* A large structure lives at the address in rax.  */
  struct type *big = lookup_array_range_type (bt->builtin_char, 0, 23);
  set_code (0x1000, bytes (24, 0x5a));
  set_reg (AMD64_RAX_REGNUM, le64 (0x1000));
  std::tie (conv, val) = returned (big);
  EXPECT_EQ (conv, RETURN_VALUE_ABI_RETURNS_ADDRESS);
  ASSERT_NE (val, nullptr);
  EXPECT_EQ (val->contents_raw ()[23], 0x5a);
}

TEST_F (Amd64ReturnTest, LongDoubleUsesTheX87Stack)
{
  const struct builtin_type *bt = builtin_type (arch);
  struct type *ld = bt->builtin_long_double;

  /* Writing sets up the x87 state a function return leaves.  */
  bytes buf (16, 0);
  target_float_from_host_double (buf.data (), ld, 3.0);
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr, ld, cache (),
					    nullptr, buf.data ()),
	     RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (extract_unsigned_integer (target->registers[AMD64_FTAG_REGNUM]
				       .data (), 4, MIRT_ENDIAN_LITTLE),
	     0x3fffu);
  EXPECT_EQ ((extract_unsigned_integer (target->registers[AMD64_FSTAT_REGNUM]
					.data (), 4, MIRT_ENDIAN_LITTLE)
	      >> 11) & 7, 7u);

  registers_changed ();
  auto [conv, val] = returned (ld);
  EXPECT_EQ (conv, RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (target_float_to_host_double (val->contents_raw ().data (), ld),
	     3.0);
}

/* A value of TYPE holding BYTES.  */
value *
value_of (struct type *type, const bytes &contents)
{
  value *val = value::allocate (type);
  memcpy (val->contents_raw ().data (), contents.data (),
	  std::min<size_t> (contents.size (), type->length ()));
  return val;
}

TEST_F (Amd64ReturnTest, ArgumentsInRegistersAndOnTheStack)
{
  const struct builtin_type *bt = builtin_type (arch);
  const CORE_ADDR stack = 0x7ff000;
  set_code (stack - 0x100, bytes (0x100, 0));

  /* Nine doubles: eight in xmm0-7, the ninth on the stack; rax counts
     the SSE registers.  */
  std::vector<value *> args;
  for (int i = 0; i < 9; i++)
    args.push_back (value_of (bt->builtin_double, double_bytes (i + 0.5)));
  CORE_ADDR sp = amd64_push_arguments (cache (), args.size (), args.data (),
				       stack - 8, return_method_normal);
  EXPECT_EQ (sp, stack - 16);
  EXPECT_EQ (target->registers[AMD64_XMM0_REGNUM + 7],
	     [] { bytes b = double_bytes (7.5); b.resize (16, 0); return b; } ());
  EXPECT_EQ (bytes (target->memory.begin () + (sp - target->memory_base),
		    target->memory.begin () + (sp - target->memory_base) + 8),
	     double_bytes (8.5));
  EXPECT_EQ (extract_unsigned_integer (target->registers[AMD64_RAX_REGNUM]
				       .data (), 8, MIRT_ENDIAN_LITTLE), 8u);

  /* A structure of a double and a long: xmm0 and rdi; with a hidden
     structure address the integer part moves to rsi.  */
  registers_changed ();
  struct type *dl = make_struct (arch, "dl", { { "d", bt->builtin_double },
					      { "l", bt->builtin_long } });
  bytes contents = double_bytes (2.5);
  bytes l = le64 (77);
  contents.insert (contents.end (), l.begin (), l.end ());
  value *arg = value_of (dl, contents);
  amd64_push_arguments (cache (), 1, &arg, stack, return_method_struct);
  EXPECT_EQ (bytes (target->registers[AMD64_XMM0_REGNUM].begin (),
		    target->registers[AMD64_XMM0_REGNUM].begin () + 8),
	     double_bytes (2.5));
  EXPECT_EQ (target->registers[AMD64_RSI_REGNUM], le64 (77));
  EXPECT_EQ (extract_unsigned_integer (target->registers[AMD64_RAX_REGNUM]
				       .data (), 8, MIRT_ENDIAN_LITTLE), 1u);

  /* A dummy call stores the return address and fakes the frame.  */
  registers_changed ();
  CORE_ADDR id = kivarch_push_dummy_call (arch, nullptr, cache (), 0x401000,
					  0, nullptr, stack - 0x40,
					  return_method_struct, 0x600000);
  EXPECT_EQ (target->registers[AMD64_RDI_REGNUM], le64 (0x600000));
  CORE_ADDR new_sp = stack - 0x40 - 8;
  EXPECT_EQ (target->registers[AMD64_RSP_REGNUM], le64 (new_sp));
  EXPECT_EQ (target->registers[AMD64_RBP_REGNUM], le64 (new_sp));
  EXPECT_EQ (id, new_sp + 16);
  EXPECT_EQ (bytes (target->memory.begin () + (new_sp - target->memory_base),
		    target->memory.begin () + (new_sp - target->memory_base)
		    + 8),
	     le64 (0x401000));
}

class I386ReturnTest : public FakeX86Process
{
protected:
  void SetUp () override { start ("i386"); }

  void TearDown () override
  {
    run ("set struct-convention default");
    FakeX86Process::TearDown ();
  }
};

TEST_F (I386ReturnTest, SmallStructsFollowTheSetting)
{
  const struct builtin_type *bt = builtin_type (arch);
  struct type *s8 = make_struct (arch, "s8", { { "a", bt->builtin_int },
					      { "b", bt->builtin_int } });
  set_reg (I386_EAX_REGNUM, { 0x11, 0x22, 0x33, 0x44 });
  set_reg (I386_EDX_REGNUM, { 0x55, 0x66, 0x77, 0x08 });

  value *val = nullptr;
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr, s8, cache (),
					    nullptr, nullptr),
	     RETURN_VALUE_ABI_RETURNS_ADDRESS);

  run ("set struct-convention reg");
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr, s8, cache (),
					    &val, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  ASSERT_NE (val, nullptr);
  EXPECT_EQ (bytes (val->contents_raw ().begin (),
		    val->contents_raw ().end ()),
	     (bytes { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08 }));

  /* long long continues from eax into edx whatever the setting.  */
  run ("set struct-convention pcc");
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr,
					    bt->builtin_long_long, cache (),
					    &val, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (extract_unsigned_integer (val->contents_raw ().data (), 8,
				       MIRT_ENDIAN_LITTLE),
	     0x0877665544332211u);
}

TEST_F (I386ReturnTest, FloatsComeFromSt0)
{
  const struct builtin_type *bt = builtin_type (arch);
  bytes st0 (10, 0);
  target_float_from_host_double (st0.data (), i387_ext_type (arch), -0.5);
  set_reg (I386_ST0_REGNUM, st0);

  value *val = nullptr;
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr,
					    bt->builtin_double, cache (),
					    &val, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (target_float_to_host_double (val->contents_raw ().data (),
					  bt->builtin_double),
	     -0.5);

  /* A structure of one float is the float, under "reg".  */
  run ("set struct-convention reg");
  struct type *sf = make_struct (arch, "sf", { { "f", bt->builtin_float } });
  EXPECT_EQ (kivarch_return_value_as_value (arch, nullptr, sf, cache (),
					    &val, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (val->type (), sf);
  EXPECT_EQ (target_float_to_host_double (val->contents_raw ().data (),
					  bt->builtin_float),
	     -0.5);
}

TEST_F (I386ReturnTest, DummyCallAlignsVectorArguments)
{
  const struct builtin_type *bt = builtin_type (arch);
  const CORE_ADDR stack = 0xbffff000;
  set_code (stack - 0x100, bytes (0x100, 0));

  struct type *v4si = init_vector_type (bt->builtin_int32, 4);
  value *args[2] = {
    value_of (bt->builtin_int, { 0x11, 0, 0, 0 }),
    value_of (v4si, bytes (16, 0x22)),
  };
  CORE_ADDR id = kivarch_push_dummy_call (arch, nullptr, cache (), 0x8048100,
					  2, args, stack - 4,
					  return_method_normal, 0);
  /* 4 bytes of int, padding to 16, 16 bytes of vector: 32 bytes at a
     16-byte boundary, then the return address below.  */
  CORE_ADDR area = (stack - 4 - 32) & ~(CORE_ADDR) 15;
  CORE_ADDR sp = area - 4;
  EXPECT_EQ (id, sp + 8);
  bytes sp_bytes = le64 (sp);
  sp_bytes.resize (4);
  EXPECT_EQ (target->registers[I386_ESP_REGNUM], sp_bytes);
  EXPECT_EQ (target->registers[I386_EBP_REGNUM],
	     target->registers[I386_ESP_REGNUM]);
  auto at = [&] (CORE_ADDR addr) {
    return target->memory[addr - target->memory_base];
  };
  EXPECT_EQ (at (sp), 0x00);	/* Return address 0x8048100.  */
  EXPECT_EQ (at (sp + 1), 0x81);
  EXPECT_EQ (at (area), 0x11);
  EXPECT_EQ (at (area + 15), 0x00);
  EXPECT_EQ (at (area + 16), 0x22);
  EXPECT_EQ (at (area + 31), 0x22);
  EXPECT_EQ ((sp + 4) % 16, 0u);
}

TEST_F (I386ReturnTest, CallsThroughThePltGetTheGotInEbx)
{
  const struct builtin_type *bt = builtin_type (arch);
  const CORE_ADDR stack = 0xbffff000;
  set_code (stack - 0x100, bytes (0x100, 0));

  const char *file = TDEP_FIXTURE_DIR "/x86-prog-m32";
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (file, nullptr);
  ASSERT_NE (abfd.get (), nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));
  objfile *objf = symbol_file_add_from_mirt (abfd, file, symfile_add_flags (),
					     nullptr, OBJF_READNEVER, nullptr);
  ASSERT_NE (objf, nullptr);

  auto section_addr = [&] (const char *name) -> CORE_ADDR
    {
      for (obj_section *osect : objf->sections ())
	if (strcmp (osect->the_mirt_section->name, name) == 0)
	  return osect->addr ();
      return 0;
    };
  CORE_ADDR plt = section_addr (".plt");
  CORE_ADDR got_plt = section_addr (".got.plt");
  CORE_ADDR text = section_addr (".text");
  ASSERT_NE (plt, 0u);
  ASSERT_NE (got_plt, 0u);

  bytes addr_bytes = le64 (plt + 0x10);
  addr_bytes.resize (4);
  value *fn = value_of (bt->builtin_func_ptr, addr_bytes);
  kivarch_push_dummy_call (arch, fn, cache (), 0x8048100, 0, nullptr,
			   stack - 4, return_method_normal, 0);
  bytes expected = le64 (got_plt);
  expected.resize (4);
  EXPECT_EQ (target->registers[I386_EBX_REGNUM], expected);

  /* A call into .text leaves ebx alone.  */
  set_reg (I386_EBX_REGNUM, { 0x44, 0x33, 0x22, 0x11 });
  addr_bytes = le64 (text);
  addr_bytes.resize (4);
  fn = value_of (bt->builtin_func_ptr, addr_bytes);
  kivarch_push_dummy_call (arch, fn, cache (), 0x8048100, 0, nullptr,
			   stack - 4, return_method_normal, 0);
  EXPECT_EQ (target->registers[I386_EBX_REGNUM],
	     (bytes { 0x44, 0x33, 0x22, 0x11 }));

  objf->unlink ();
}

class PrologueTest : public FakeX86Process
{
};

class LinuxSyscallTest : public FakeX86Process
{
};

class MpxTest : public FakeX86Process
{
};

TEST_F (MpxTest, ShowAndSetBounds)
{
  start ("i386:x86-64", KIV_OSABI_FREEBSD,
	 amd64_target_description (X86_XSTATE_MPX_MASK, false));
  inf->set_arch (arch);
  switch_to_thread (inf->find_thread (ptid));

  /* Bound directory at 0x10000 whose first entry names the table at
     0x20000; the entry of pointer 0x1000 is then at 0x24000.  */
  set_reg (AMD64_BNDCFGU_REGNUM, le64 (0x10001));
  set_code (0x10000, bytes (0x14040, 0));
  auto store64 = [&] (CORE_ADDR addr, uint64_t value)
    {
      bytes b = le64 (value);
      memcpy (target->memory.data () + (addr - 0x10000), b.data (), 8);
    };
  store64 (0x10000, 0x20001);
  store64 (0x24000, 0x1000);
  store64 (0x24008, ~(uint64_t) 0x1fff);
  store64 (0x24010, 0x1000);

  std::string shown = run ("show mpx bound 0x1000");
  EXPECT_NE (shown.find ("{lbound = 0x0000000000001000, ubound = "
			 "0x0000000000001fff}: pointer value = "
			 "0x0000000000001000, size = 4096, metadata = "
			 "0x0000000000000000\n"),
	     std::string::npos) << shown;

  /* Empty bounds: lower 0 and upper all ones.  */
  run ("set mpx bound 0x1000, 0, 0xffffffffffffffff");
  shown = run ("show mpx bound 0x1000");
  EXPECT_NE (shown.find ("size = -1,"), std::string::npos) << shown;

  /* An invalid directory entry.  */
  store64 (0x10000, 0x20000);
  EXPECT_NE (run ("show mpx bound 0x1000").find
	       ("ERROR: Invalid bounds directory entry at 0x10000."),
	     std::string::npos);
  EXPECT_NE (run ("set mpx bound 0x1000").find
	       ("ERROR: wrong number of arguments: missing lower and upper "
		"bound."),
	     std::string::npos);
  EXPECT_NE (run ("set mpx bound 0x1000, 1").find
	       ("ERROR: Wrong number of arguments; Missing upper bound."),
	     std::string::npos);

  switch_to_no_thread ();
}

TEST (MpxUnsupportedTest, SaysSoWithoutFailing)
{
  ensure_debugger_env ();
  EXPECT_NE (run ("show mpx bound p").find
	       ("Intel Memory Protection Extensions not supported on this "
		"target.\n"),
	     std::string::npos);
  EXPECT_NE (run ("set mpx bound p, 1, 2").find
	       ("ERROR: Intel Memory Protection Extensions not supported on "
		"this target."),
	     std::string::npos);
}

TEST_F (LinuxSyscallTest, NumberComesFromOrigRegister)
{
  start ("i386:x86-64", KIV_OSABI_LINUX);
  set_reg (AMD64_LINUX_ORIG_RAX_REGNUM, le64 (231));
  thread_info *thread = inf->find_thread (ptid);
  ASSERT_NE (thread, nullptr);
  EXPECT_EQ (kivarch_get_syscall_number (arch, thread), 231);

  set_reg (AMD64_LINUX_ORIG_RAX_REGNUM, le64 ((uint64_t) -1));
  EXPECT_EQ (kivarch_get_syscall_number (arch, thread), -1);
}

TEST_F (PrologueTest, Amd64SkipPrologue)
{
  start ("i386:x86-64");
  const CORE_ADDR start_pc = 0x401000;
  struct
  {
    const char *what;
    bytes code;
    CORE_ADDR after;
  } rows[] = {
    { "frame", { 0x55, 0x48, 0x89, 0xe5, 0x89, 0x7d, 0xfc }, 4 },
    { "frame, other encoding", { 0x55, 0x48, 0x8b, 0xec, 0x90 }, 4 },
    { "endbr64 and frame",
      { 0xf3, 0x0f, 0x1e, 0xfa, 0x55, 0x48, 0x89, 0xe5, 0x90 }, 8 },
    { "push without frame", { 0x55, 0x48, 0x83, 0xec, 0x10 }, 0 },
    { "no push", { 0x48, 0x83, 0xec, 0x08, 0xc3 }, 0 },
  };
  for (const auto &row : rows)
    {
      set_code (start_pc, row.code);
      EXPECT_EQ (kivarch_skip_prologue_noexcept (arch, start_pc),
		 start_pc + row.after) << row.what;
    }

  /* Stack realignment through r10 before the frame set-up.  */
  set_code (start_pc, { 0x4c, 0x8d, 0x54, 0x24, 0x08,	/* lea 0x8(%rsp),%r10 */
			0x48, 0x83, 0xe4, 0xf0,		/* and $-16,%rsp */
			0x41, 0xff, 0x72, 0xf8,		/* push -0x8(%r10) */
			0x55, 0x48, 0x89, 0xe5 });
  amd64_prologue_info info;
  EXPECT_EQ (amd64_analyze_prologue (arch, start_pc, (CORE_ADDR) -1, &info),
	     start_pc + 17);
  EXPECT_EQ (info.saved_sp_reg, AMD64_R8_REGNUM + 2);
  EXPECT_FALSE (info.frameless_p);
  EXPECT_EQ (info.saved_regs[AMD64_RBP_REGNUM], 0u);

  /* Stopped before the and: the realignment has not happened yet.  */
  amd64_prologue_info early;
  amd64_analyze_prologue (arch, start_pc, start_pc + 5, &early);
  EXPECT_EQ (early.saved_sp_reg, -1);
}

TEST_F (PrologueTest, X32StackRealignment)
{
  start ("i386:x64-32", KIV_OSABI_LINUX);
  const CORE_ADDR start_pc = 0x401000;

  /* lea 0x8(%rsp),%r10 with an address-size prefix, the 32-bit and, and
     the push with its prefix; then the frame set-up.  */
  set_code (start_pc, { 0x67, 0x4c, 0x8d, 0x54, 0x24, 0x08,
			0x83, 0xe4, 0xf0,
			0x67, 0x41, 0xff, 0x72, 0xf8,
			0x55, 0x89, 0xe5, 0x90 });
  amd64_prologue_info info;
  EXPECT_EQ (amd64_analyze_prologue (arch, start_pc, (CORE_ADDR) -1, &info),
	     start_pc + 17);
  EXPECT_EQ (info.saved_sp_reg, AMD64_R8_REGNUM + 2);
  EXPECT_FALSE (info.frameless_p);

  /* Stopped on the and: not yet realigned.  */
  amd64_prologue_info early;
  amd64_analyze_prologue (arch, start_pc, start_pc + 6, &early);
  EXPECT_EQ (early.saved_sp_reg, -1);
  amd64_prologue_info after;
  amd64_analyze_prologue (arch, start_pc, start_pc + 7, &after);
  EXPECT_EQ (after.saved_sp_reg, AMD64_R8_REGNUM + 2);
}

TEST_F (PrologueTest, I386SkipPrologue)
{
  start ("i386");
  const CORE_ADDR start_pc = 0x8048000;
  struct
  {
    const char *what;
    bytes code;
    CORE_ADDR after;
  } rows[] = {
    { "frame, locals and saves",
      { 0x55, 0x89, 0xe5, 0x83, 0xec, 0x18, 0x53, 0x56, 0x90 }, 8 },
    { "scratch move inside the set-up",
      { 0x55, 0xb8, 0, 0, 0, 0, 0x89, 0xe5, 0x90 }, 8 },
    { "no frame-pointer move", { 0x55, 0xb8, 0, 0, 0, 0, 0xc3 }, 0 },
    { "endbr32 and nops",
      { 0xf3, 0x0f, 0x1e, 0xfb, 0x90, 0x8b, 0xff, 0x55, 0x8b, 0xec, 0xc3 },
      10 },
    { "enter", { 0xc8, 0x10, 0x00, 0x00, 0x90 }, 4 },
    { "PIC set-up",
      { 0x55, 0x89, 0xe5, 0x53, 0xe8, 0, 0, 0, 0, 0x5b, 0x81, 0xc3, 1, 2, 3,
	4, 0x90 }, 16 },
  };
  for (const auto &row : rows)
    {
      set_code (start_pc, row.code);
      EXPECT_EQ (kivarch_skip_prologue_noexcept (arch, start_pc),
		 start_pc + row.after) << row.what;
    }
}

} /* namespace */
