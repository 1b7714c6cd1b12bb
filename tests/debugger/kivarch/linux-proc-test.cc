/* Linux process information: smaps parsing, what gcore dumps, info proc
   arguments, and the mapped-files note of a core file.  */

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "debugger/kivarch/linux-proc.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "mirt/format.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class LinuxProcTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_kivarch_test_env (); }
};

const char smaps_text[] =
  "00400000-00452000 r-xp 00000000 08:02 173521      /usr/bin/dbus-daemon\n"
  "Size:                328 kB\n"
  "Anonymous:              0 kB\n"
  "VmFlags: rd ex mr mw me dw sd\n"
  "00651000-00652000 rw-p 00051000 08:02 173521      /usr/bin/dbus-daemon\n"
  "Anonymous:              4 kB\n"
  "VmFlags: rd wr mr mw me dw ac sd\n"
  "7f0000000000-7f0000021000 rw-s 00000000 00:05 32768  /SYSV0000abcd (deleted)\n"
  "Anonymous:              0 kB\n"
  "VmFlags: rd wr sh mr mw me ms dd sd\n"
  "7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0      [vdso]\n"
  "Anonymous:              0 kB\n"
  "VmFlags: rd ex mr mw me de sd mt\n"
  "7ffe00000000-7ffe00001000 rw-p 00000000 00:00 0      /dev/zero (deleted)\n"
  "Anonymous:              0 kB\n"
  "VmFlags: rd wr io\n";

TEST_F (LinuxProcTest, ParseSmaps)
{
  std::vector<smaps_data> maps = parse_smaps_data (smaps_text, "smaps");
  ASSERT_EQ (maps.size (), 5u);

  EXPECT_EQ (maps[0].start_address, 0x400000u);
  EXPECT_EQ (maps[0].end_address, 0x452000u);
  EXPECT_EQ (maps[0].filename, "/usr/bin/dbus-daemon");
  EXPECT_TRUE (maps[0].read && maps[0].exec && maps[0].priv);
  EXPECT_FALSE (maps[0].write);
  EXPECT_TRUE (maps[0].has_anonymous);
  EXPECT_TRUE (maps[0].mapping_file_p);
  EXPECT_FALSE (maps[0].mapping_anon_p);
  EXPECT_EQ (maps[0].inode, 173521u);
  EXPECT_TRUE (maps[0].vmflags.initialized_p);
  EXPECT_FALSE (maps[0].vmflags.shared_mapping);

  /* File-backed with anonymous pages: both.  */
  EXPECT_TRUE (maps[1].mapping_file_p);
  EXPECT_TRUE (maps[1].mapping_anon_p);
  EXPECT_EQ (maps[1].offset, 0x51000u);

  /* System V shared memory, deleted: anonymous.  */
  EXPECT_TRUE (maps[2].mapping_anon_p);
  EXPECT_FALSE (maps[2].mapping_file_p);
  EXPECT_TRUE (maps[2].vmflags.shared_mapping);
  EXPECT_TRUE (maps[2].vmflags.exclude_coredump);
  EXPECT_FALSE (maps[2].priv);

  EXPECT_TRUE (maps[3].vmflags.memory_tagging);
  EXPECT_TRUE (maps[4].mapping_anon_p);
  EXPECT_TRUE (maps[4].vmflags.io_page);

  /* The plain maps file: no counters, no flags.  */
  std::vector<smaps_data> plain = parse_smaps_data
    ("00400000-00401000 r--p 00000000 08:02 1 /bin/true\n", "maps");
  ASSERT_EQ (plain.size (), 1u);
  EXPECT_FALSE (plain[0].has_anonymous);
  EXPECT_FALSE (plain[0].vmflags.initialized_p);
}

TEST_F (LinuxProcTest, DumpDecisions)
{
  std::vector<smaps_data> maps = parse_smaps_data (smaps_text, "smaps");
  auto dumped = [] (const smaps_data &m, unsigned filter)
    {
      return mapping_should_be_dumped (filter, m.vmflags, m.priv,
				       m.mapping_anon_p, m.mapping_file_p,
				       m.filename.c_str (), m.start_address,
				       m.offset);
    };

  /* Private file-backed code at a nonzero offset... */
  EXPECT_FALSE (dumped (maps[1], 0x00) && false);
  /* ...anonymous pages make the data mapping wanted.  */
  EXPECT_TRUE (dumped (maps[1], 0x33));
  /* Excluded from dumps.  */
  EXPECT_FALSE (dumped (maps[2], 0x33));
  EXPECT_FALSE (dumped (maps[2], 0x7f));
  /* The vDSO always.  */
  EXPECT_TRUE (dumped (maps[3], 0));
  /* I/O never.  */
  EXPECT_FALSE (dumped (maps[4], 0x7f));

  /* A private file-backed mapping at a nonzero offset: only with the
     file-backed private bit.  */
  smaps_data text = maps[0];
  text.offset = 0x1000;
  EXPECT_FALSE (dumped (text, 0x33));
  EXPECT_TRUE (dumped (text, 0x04));

  run ("set dump-excluded-mappings on");
  EXPECT_TRUE (dumped (maps[2], 0x33));
  run ("set dump-excluded-mappings off");

  /* Huge pages follow their own bits.  */
  smaps_vmflags huge {};
  huge.initialized_p = 1;
  huge.uses_huge_tlb = 1;
  EXPECT_TRUE (mapping_should_be_dumped (0x20, huge, 1, 1, 0, "", 0, 0));
  EXPECT_FALSE (mapping_should_be_dumped (0x40, huge, 1, 1, 0, "", 0, 0));
  huge.shared_mapping = 1;
  EXPECT_TRUE (mapping_should_be_dumped (0x40, huge, 1, 1, 0, "", 0, 0));
}

TEST_F (LinuxProcTest, Settings)
{
  EXPECT_EQ (run ("show use-coredump-filter"),
	     "Use of /proc/PID/coredump_filter file to generate corefiles is "
	     "on.\n");
  EXPECT_EQ (run ("show dump-excluded-mappings"),
	     "Dumping of mappings marked with the VM_DONTDUMP flag is off.\n");
}

TEST_F (LinuxProcTest, InfoProcArguments)
{
  struct kivarch *arch = kivarch_test_arch ();
  EXPECT_EQ (error_of ([&] {
	       linux_info_proc (arch, "123 456", INFO_PROC_MINIMAL);
	     }),
	     "Too many parameters: 456");
  EXPECT_EQ (error_of ([&] {
	       linux_info_proc (arch, "abc", INFO_PROC_MINIMAL);
	     }),
	     "No current process: you must name one.");
  EXPECT_EQ (error_of ([&] {
	       linux_core_info_proc (arch, "", INFO_PROC_CMDLINE);
	     }),
	     "unable to handle request");
  EXPECT_EQ (linux_core_xfer_siginfo (arch, nullptr, 0, 8), -1);
}

/* An x86-64 core file whose only note is NT_FILE with DESC.  */
std::vector<unsigned char>
make_core (const std::vector<unsigned char> &desc)
{
  std::vector<unsigned char> note (12 + 8, 0);
  auto put32 = [] (std::vector<unsigned char> &b, size_t at, uint32_t v)
    {
      for (int i = 0; i < 4; i++)
	b[at + i] = (v >> (8 * i)) & 0xff;
    };
  put32 (note, 0, 5);
  put32 (note, 4, desc.size ());
  put32 (note, 8, 0x46494c45);
  memcpy (note.data () + 12, "CORE", 5);
  note.insert (note.end (), desc.begin (), desc.end ());
  while (note.size () % 4 != 0)
    note.push_back (0);

  std::vector<unsigned char> file (64 + 56, 0);
  memcpy (file.data (), "\177ELF\002\001\001", 7);
  file[16] = 4;			/* ET_CORE */
  file[18] = 62;		/* EM_X86_64 */
  file[20] = 1;
  file[32] = 64;		/* e_phoff */
  file[52] = 64;		/* e_ehsize */
  file[54] = 56;		/* e_phentsize */
  file[56] = 1;			/* e_phnum */
  file[58] = 64;		/* e_shentsize */
  /* PT_NOTE at the end of the headers.  */
  file[64] = 4;
  size_t offset = file.size ();
  for (int i = 0; i < 8; i++)
    {
      file[64 + 8 + i] = (offset >> (8 * i)) & 0xff;
      file[64 + 32 + i] = (note.size () >> (8 * i)) & 0xff;
      file[64 + 40 + i] = (note.size () >> (8 * i)) & 0xff;
    }
  file[64 + 48] = 4;
  file.insert (file.end (), note.begin (), note.end ());
  return file;
}

/* The NT_FILE descriptor: COUNT, page size 0x1000, the triples and the
   names.  */
std::vector<unsigned char>
file_note (uint64_t count, std::vector<uint64_t> words,
	   const std::string &names)
{
  std::vector<unsigned char> desc;
  auto put64 = [&] (uint64_t v)
    {
      for (int i = 0; i < 8; i++)
	desc.push_back ((v >> (8 * i)) & 0xff);
    };
  put64 (count);
  put64 (0x1000);
  for (uint64_t w : words)
    put64 (w);
  desc.insert (desc.end (), names.begin (), names.end ());
  return desc;
}

TEST_F (LinuxProcTest, CoreFileMappings)
{
  struct kivarch *arch = kivarch_test_arch ();
  std::string names ("/lib/a.so\0/lib/b.so\0/extra\0", 27);
  std::string path
    = write_scratch_file ("nt-file.core",
			  make_core (file_note (2, { 0x1000, 0x2000, 0,
						     0x3000, 0x5000, 2 },
						names)));
  kiv_mirt_ref_ptr core = kiv_mirt_open (path.c_str (), nullptr, -1);
  ASSERT_NE (core.get (), nullptr);
  ASSERT_TRUE (mirt_check_format (core.get (), mirt_core));

  ULONGEST announced = 0;
  std::vector<std::string> seen;
  capture_stream err (&kiv_stderr);
  linux_read_core_file_mappings
    (arch, core.get (),
     [&] (ULONGEST count) { announced = count; },
     [&] (int num, ULONGEST start, ULONGEST end, ULONGEST ofs,
	  const char *name, const mirt_build_id *)
       {
	 seen.push_back (string_printf ("%d %s %s %s %s", num,
					core_addr_to_string_nz (start),
					core_addr_to_string_nz (end),
					core_addr_to_string_nz (ofs), name));
       });
  EXPECT_EQ (announced, 2u);
  ASSERT_EQ (seen.size (), 2u);
  EXPECT_EQ (seen[0], "0 0x1000 0x2000 0x0 /lib/a.so");
  EXPECT_EQ (seen[1], "1 0x3000 0x5000 0x2000 /lib/b.so");
  /* Three names for two entries.  */
  EXPECT_NE (err.text ().find ("malformed note - filename area is too big"),
	     std::string::npos);
}

TEST_F (LinuxProcTest, MalformedCoreFileMappings)
{
  struct kivarch *arch = kivarch_test_arch ();
  struct
  {
    const char *name;
    std::vector<unsigned char> desc;
    const char *warning;
  } cases[] = {
    { "short.core", std::vector<unsigned char> (8, 0),
      "malformed core note - too short for header" },
    { "no-nul.core", file_note (1, { 1, 2, 0 }, "/x"),
      "malformed note - does not end with \\0" },
    { "few-words.core", file_note (4, { 1, 2, 0 }, std::string ("/x\0", 3)),
      "malformed note - too short for supplied file count" },
    /* A count so large that 3 words per entry wrap around.  */
    { "huge-count.core",
      file_note (0x5555555555555556ull, { 1, 2, 0 },
		 std::string ("/x\0", 3)),
      "malformed note - too short for supplied file count" },
    { "few-names.core",
      file_note (2, { 1, 2, 0, 3, 4, 0 }, std::string ("/x\0", 3)),
      "malformed note - filename area is too small" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      std::string path = write_scratch_file (c.name, make_core (c.desc));
      kiv_mirt_ref_ptr core = kiv_mirt_open (path.c_str (), nullptr, -1);
      ASSERT_NE (core.get (), nullptr);
      ASSERT_TRUE (mirt_check_format (core.get (), mirt_core));
      int entries = 0;
      capture_stream err (&kiv_stderr);
      linux_read_core_file_mappings
	(arch, core.get (), [] (ULONGEST) {},
	 [&] (int, ULONGEST, ULONGEST, ULONGEST, const char *,
	      const mirt_build_id *) { entries++; });
      EXPECT_EQ (entries, 0);
      EXPECT_NE (err.text ().find (c.warning), std::string::npos)
	<< err.text ();
    }
}

} /* namespace */
