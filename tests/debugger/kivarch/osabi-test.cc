/* OS ABI names, handlers, sniffers and the osabi setting; the generic ELF
   sniffer on this machine's programs and on small ELF files made here.  */

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/nto-tdep.h"
#include "debugger/kivarch/osabi.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "mirt/arch-info.h"
#include "mirt/format.h"
#include "mirt/opening.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

using bytes = std::vector<unsigned char>;

void
put32 (bytes &b, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; i++)
    b[at + i] = (v >> (8 * i)) & 0xff;
}

void
put64 (bytes &b, size_t at, uint64_t v)
{
  for (int i = 0; i < 8; i++)
    b[at + i] = (v >> (8 * i)) & 0xff;
}

void
put16 (bytes &b, size_t at, uint16_t v)
{
  b[at] = v & 0xff;
  b[at + 1] = v >> 8;
}

/* One ELF note: owner NAME, type, descriptor words.  */
bytes
make_note (const char *name, uint32_t type, std::vector<uint32_t> desc)
{
  size_t namesz = strlen (name) + 1;
  size_t name_padded = (namesz + 3) & ~3;
  bytes note (12 + name_padded + 4 * desc.size (), 0);
  put32 (note, 0, namesz);
  put32 (note, 4, 4 * desc.size ());
  put32 (note, 8, type);
  memcpy (note.data () + 12, name, namesz);
  for (size_t i = 0; i < desc.size (); i++)
    put32 (note, 12 + name_padded + 4 * i, desc[i]);
  return note;
}

/* A little-endian x86-64 relocatable ELF file with identification byte
   EI_OSABI, padding bytes BRAND (at bytes 8 to 15) and one note section
   per (name, contents) pair.  */
bytes
make_elf (int ei_osabi, const char *brand,
	  std::vector<std::pair<std::string, bytes>> notes)
{
  /* Section names: "", ".shstrtab", then the notes'.  */
  std::string shstrtab (1, '\0');
  std::vector<size_t> name_offsets;
  name_offsets.push_back (shstrtab.size ());
  shstrtab += ".shstrtab";
  shstrtab += '\0';
  for (auto &n : notes)
    {
      name_offsets.push_back (shstrtab.size ());
      shstrtab += n.first;
      shstrtab += '\0';
    }

  bytes file (64, 0);
  size_t shstrtab_off = file.size ();
  file.insert (file.end (), shstrtab.begin (), shstrtab.end ());
  std::vector<size_t> note_offsets;
  for (auto &n : notes)
    {
      while (file.size () % 4 != 0)
	file.push_back (0);
      note_offsets.push_back (file.size ());
      file.insert (file.end (), n.second.begin (), n.second.end ());
    }
  while (file.size () % 8 != 0)
    file.push_back (0);
  size_t shoff = file.size ();
  size_t shnum = 2 + notes.size ();
  file.resize (file.size () + 64 * shnum, 0);

  /* The identification and header.  */
  memcpy (file.data (), "\177ELF", 4);
  file[4] = 2;			/* ELFCLASS64 */
  file[5] = 1;			/* ELFDATA2LSB */
  file[6] = 1;			/* EV_CURRENT */
  file[7] = ei_osabi;
  if (brand != nullptr)
    memcpy (file.data () + 8, brand, strlen (brand) + 1);
  put16 (file, 16, 1);		/* ET_REL */
  put16 (file, 18, 62);		/* EM_X86_64 */
  put32 (file, 20, 1);
  put64 (file, 40, shoff);
  put16 (file, 52, 64);
  put16 (file, 58, 64);
  put16 (file, 60, shnum);
  put16 (file, 62, 1);

  auto section = [&] (size_t index, size_t name, uint32_t type,
		      size_t offset, size_t size, size_t align)
    {
      size_t at = shoff + 64 * index;
      put32 (file, at, name);
      put32 (file, at + 4, type);
      put64 (file, at + 24, offset);
      put64 (file, at + 32, size);
      put64 (file, at + 48, align);
    };
  section (1, name_offsets[0], 3, shstrtab_off, shstrtab.size (), 1);
  for (size_t i = 0; i < notes.size (); i++)
    section (2 + i, name_offsets[1 + i], 7, note_offsets[i],
	     notes[i].second.size (), 4);
  return file;
}

/* The OS ABI that lookup finds for the file made of BYTES.  */
std::string
sniffed (const char *name, const bytes &elf)
{
  std::string path = write_scratch_file (name, elf);
  mirt *abfd = mirt_openr (path.c_str (), nullptr);
  EXPECT_NE (abfd, nullptr);
  if (abfd == nullptr)
    return "<not opened>";
  EXPECT_TRUE (mirt_check_format (abfd, mirt_object));
  std::string result = kivarch_osabi_name (kivarch_lookup_osabi (abfd));
  mirt_close (abfd);
  return result;
}

class OsabiTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_kivarch_test_env ();
    run ("set architecture riscv:rv64");
    run ("set osabi auto");
  }

  void TearDown () override
  {
    run ("set osabi auto");
    run ("set architecture auto");
  }
};

TEST_F (OsabiTest, Names)
{
  EXPECT_STREQ (kivarch_osabi_name (KIV_OSABI_LINUX), "ZERU/Linux");
  EXPECT_STREQ (kivarch_osabi_name (KIV_OSABI_FREEBSD), "FreeBSD");
  EXPECT_STREQ (kivarch_osabi_name (KIV_OSABI_PIKEOS), "PikeOS");
  EXPECT_STREQ (kivarch_osabi_name (KIV_OSABI_INVALID), "<invalid>");
  EXPECT_STREQ (kivarch_osabi_name ((enum kiv_osabi) 40), "<invalid>");

  EXPECT_STREQ (osabi_triplet_regexp (KIV_OSABI_LINUX), "linux(-gnu[^-]*)?");
  EXPECT_EQ (osabi_triplet_regexp (KIV_OSABI_NETBSD), nullptr);
  EXPECT_EQ (osabi_triplet_regexp ((enum kiv_osabi) 23), nullptr);

  EXPECT_EQ (osabi_from_tdesc_string ("ZERU/Linux"), KIV_OSABI_LINUX);
  EXPECT_EQ (osabi_from_tdesc_string ("none"), KIV_OSABI_NONE);
  EXPECT_EQ (osabi_from_tdesc_string ("freebsd"), KIV_OSABI_UNKNOWN);
  EXPECT_EQ (osabi_from_tdesc_string ("<invalid>"), KIV_OSABI_UNKNOWN);
}

TEST_F (OsabiTest, ThisMachinesProgramsAreLinux)
{
  run ("set architecture auto");

  /* The test program itself, linked by this machine's gcc and glibc.  */
  kiv_mirt_ref_ptr abfd = kiv_mirt_open ("/proc/self/exe", nullptr, -1);
  ASSERT_NE (abfd.get (), nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));
  EXPECT_EQ (kivarch_lookup_osabi (abfd.get ()), KIV_OSABI_LINUX);

  /* And architecture selection takes it from the file.  */
  struct kivarch_info info;
  info.amirt = abfd.get ();
  kivarch_info_fill (&info);
  EXPECT_EQ (info.osabi, KIV_OSABI_LINUX);
  EXPECT_STREQ (info.mirt_arch_info->printable_name, "i386:x86-64");
}

TEST_F (OsabiTest, ElfNotes)
{
  bytes abi_tag_linux = make_note ("GNU", 1, { 0, 3, 2, 0 });
  bytes abi_tag_hurd = make_note ("GNU", 1, { 1, 0, 5, 0 });
  bytes abi_tag_bad = make_note ("GNU", 1, { 7, 0, 0, 0 });
  bytes freebsd_tag = make_note ("FreeBSD", 1, { 1400000 });
  bytes netbsd_tag = make_note ("NetBSD", 1, { 1000000000 });
  bytes openbsd_tag = make_note ("OpenBSD", 1, { 0 });
  bytes wrong_type = make_note ("NetBSD", 2, { 1000000000 });

  EXPECT_EQ (sniffed ("linux.o", make_elf (0, nullptr,
					   { { ".note.ABI-tag",
					       abi_tag_linux } })),
	     "ZERU/Linux");
  EXPECT_EQ (sniffed ("gnu-osabi.o", make_elf (3, nullptr,
					       { { ".note.ABI-tag",
						   abi_tag_hurd } })),
	     "ZERU/Brask");
  EXPECT_EQ (sniffed ("freebsd-note.o", make_elf (0, nullptr,
						  { { ".note.ABI-tag",
						      freebsd_tag } })),
	     "FreeBSD");
  EXPECT_EQ (sniffed ("netbsd.o", make_elf (0, nullptr,
					    { { ".note.netbsd.ident",
						netbsd_tag } })),
	     "NetBSD");
  EXPECT_EQ (sniffed ("openbsd.o", make_elf (0, nullptr,
					     { { ".note.openbsd.ident",
						 openbsd_tag } })),
	     "OpenBSD");
  EXPECT_EQ (sniffed ("netbsdcore.o",
		      make_elf (0, nullptr,
				{ { ".note.netbsdcore.procinfo", bytes (4) } })),
	     "NetBSD");
  EXPECT_EQ (sniffed ("wrong-type.o", make_elf (0, nullptr,
						{ { ".note.netbsd.ident",
						    wrong_type } })),
	     "unknown");
  /* The last recognised note wins.  */
  EXPECT_EQ (sniffed ("two-notes.o",
		      make_elf (0, nullptr,
				{ { ".note.netbsd.ident", netbsd_tag },
				  { ".note.ABI-tag", abi_tag_linux } })),
	     "ZERU/Linux");

  /* An unknown ABI tag warns and decides nothing.  */
  capture_stream err (&kiv_stderr);
  EXPECT_EQ (sniffed ("bad-tag.o", make_elf (0, nullptr,
					     { { ".note.ABI-tag",
						 abi_tag_bad } })),
	     "unknown");
  EXPECT_NE (err.text ().find ("ZERU ABI tag value 7 unrecognized."),
	     std::string::npos);
}

TEST_F (OsabiTest, ElfIdentification)
{
  EXPECT_EQ (sniffed ("ei-freebsd.o", make_elf (9, nullptr, {})), "FreeBSD");
  EXPECT_EQ (sniffed ("ei-netbsd.o", make_elf (2, nullptr, {})), "NetBSD");
  EXPECT_EQ (sniffed ("ei-solaris.o", make_elf (6, nullptr, {})), "Solaris");
  EXPECT_EQ (sniffed ("ei-openvms.o", make_elf (13, nullptr, {})),
	     "OpenVMS");
  EXPECT_EQ (sniffed ("brand.o", make_elf (0, "FreeBSD", {})), "FreeBSD");
  EXPECT_EQ (sniffed ("nothing.o", make_elf (0, nullptr, {})), "unknown");
  EXPECT_EQ (sniffed ("ei-aix.o", make_elf (7, nullptr, {})), "unknown");
}

TEST_F (OsabiTest, UserChoiceWinsEvenWithoutFile)
{
  EXPECT_EQ (kivarch_lookup_osabi (nullptr), KIV_OSABI_UNKNOWN);
  run ("set osabi none");
  EXPECT_EQ (kivarch_lookup_osabi (nullptr), KIV_OSABI_NONE);
  EXPECT_EQ (sniffed ("user-linux.o",
		      make_elf (0, nullptr,
				{ { ".note.ABI-tag",
				    make_note ("GNU", 1, { 0, 3, 2, 0 }) } })),
	     "none");
  run ("set osabi default");
  EXPECT_EQ (kivarch_lookup_osabi (nullptr), KIV_OSABI_FREEBSD);
}

TEST_F (OsabiTest, Setting)
{
  EXPECT_EQ (run ("show osabi"),
	     "The current OS ABI is \"auto\" (currently \"FreeBSD\").\n"
	     "The default OS ABI is \"FreeBSD\".\n");
  EXPECT_EQ (run ("set osabi none"), "");
  EXPECT_EQ (run ("show osabi"),
	     "The current OS ABI is \"none\".\n"
	     "The default OS ABI is \"FreeBSD\".\n");
  /* The setting selects the architecture at once.  */
  EXPECT_EQ (kivarch_osabi (get_current_arch ()), KIV_OSABI_NONE);
  EXPECT_NE (run ("set osabi Darwin").find ("ERROR: Undefined item: "
					    "\"Darwin\"."),
	     std::string::npos);
  run ("set osabi auto");
  EXPECT_EQ (kivarch_osabi (get_current_arch ()), KIV_OSABI_FREEBSD);
}

/* Handlers registered by this test, on the RISC-V records.  */
int linux_handler_calls;

void
count_linux_handler (struct kivarch_info info, struct kivarch *arch)
{
  linux_handler_calls++;
}

TEST_F (OsabiTest, Handlers)
{
  static bool registered;
  if (!registered)
    {
      registered = true;
      kivarch_register_osabi (mirt_arch_riscv, 164, KIV_OSABI_LINUX,
			      count_linux_handler);
    }

  /* A duplicate registration is refused.  */
  EXPECT_EQ (internal_error_message ([] {
	       kivarch_register_osabi (mirt_arch_riscv, 164, KIV_OSABI_LINUX,
				       count_linux_handler);
	     }),
	     "kivarch_register_osabi: A handler for OS ABI \"ZERU/Linux\" has "
	     "already been registered for architecture riscv:rv64");
  EXPECT_EQ (internal_error_message ([] {
	       kivarch_register_osabi (mirt_arch_riscv, 164, KIV_OSABI_UNKNOWN,
				       count_linux_handler);
	     }),
	     "kivarch_register_osabi: An attempt to register a handler for OS "
	     "ABI \"unknown\" for architecture riscv:rv64 was made.  The "
	     "handler will not be registered");

  /* The setting offers the OS ABI now.  */
  EXPECT_EQ (run ("set osabi ZERU/Linux").find ("ERROR"), std::string::npos);

  struct kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch ("riscv:rv64");
  info.osabi = KIV_OSABI_LINUX;
  EXPECT_TRUE (has_kiv_osabi_handler (info));
  int before = linux_handler_calls;
  kivarch_init_osabi (info, nullptr);
  EXPECT_EQ (linux_handler_calls, before + 1);

  /* A record of another processor cannot run that code.  */
  info.mirt_arch_info = mirt_scan_arch ("m68k");
  EXPECT_FALSE (has_kiv_osabi_handler (info));

  /* No handler: a warning, except for "none".  */
  capture_stream err (&kiv_stderr);
  info.mirt_arch_info = mirt_scan_arch ("riscv:rv64");
  info.osabi = KIV_OSABI_NONE;
  kivarch_init_osabi (info, nullptr);
  EXPECT_EQ (err.text (), "");
  info.osabi = KIV_OSABI_SOLARIS;
  kivarch_init_osabi (info, nullptr);
  EXPECT_NE (err.text ().find ("A handler for the OS ABI \"Solaris\" is not "
			       "built into this configuration\nof KIV.  "
			       "Attempting to continue with the default "
			       "riscv:rv64 settings."),
	     std::string::npos);
}

/* Sniffers registered by this test answer for files whose name they
   like.  */
enum kiv_osabi specific_answer = KIV_OSABI_UNKNOWN;
enum kiv_osabi generic_answer = KIV_OSABI_UNKNOWN;
bool sniffers_on;

enum kiv_osabi
specific_sniffer (mirt *abfd)
{
  return sniffers_on ? specific_answer : KIV_OSABI_UNKNOWN;
}

enum kiv_osabi
generic_sniffer (mirt *abfd)
{
  return sniffers_on ? generic_answer : KIV_OSABI_UNKNOWN;
}

TEST_F (OsabiTest, SpecificSnifferBeatsGeneric)
{
  static bool registered;
  if (!registered)
    {
      registered = true;
      kivarch_register_osabi_sniffer (mirt_arch_i386,
				      mirt_target_elf_flavour,
				      specific_sniffer);
      kivarch_register_osabi_sniffer (mirt_arch_unknown,
				      mirt_target_elf_flavour,
				      generic_sniffer);
    }

  bytes linux_elf = make_elf (0, nullptr,
			      { { ".note.ABI-tag",
				  make_note ("GNU", 1, { 0, 3, 2, 0 }) } });
  bytes plain_elf = make_elf (0, nullptr, {});
  sniffers_on = true;

  specific_answer = KIV_OSABI_NETBSD;
  generic_answer = KIV_OSABI_UNKNOWN;
  /* The built-in ELF sniffer is generic too.  */
  EXPECT_EQ (sniffed ("specific.o", linux_elf), "NetBSD");

  /* Two generic answers conflict, even when a specific one exists.  */
  specific_answer = KIV_OSABI_UNKNOWN;
  generic_answer = KIV_OSABI_SOLARIS;
  std::string path = write_scratch_file ("generic.o", linux_elf);
  mirt *abfd = mirt_openr (path.c_str (), nullptr);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (internal_error_message ([&] { kivarch_lookup_osabi (abfd); }),
	     "kivarch_lookup_osabi: multiple non-specific OS ABI match for "
	     "architecture i386 flavour 5: first match \"Solaris\", second "
	     "match \"ZERU/Linux\"");
  mirt_close (abfd);

  /* A generic answer alone decides.  */
  EXPECT_EQ (sniffed ("generic-only.o", plain_elf), "Solaris");
  sniffers_on = false;
}

TEST_F (OsabiTest, QnxSniffer)
{
  auto qnx = [] (const char *name, const bytes &elf)
    {
      std::string path = write_scratch_file (name, elf);
      mirt *abfd = mirt_openr (path.c_str (), nullptr);
      EXPECT_TRUE (mirt_check_format (abfd, mirt_object));
      enum kiv_osabi result = nto_elf_osabi_sniffer (abfd);
      mirt_close (abfd);
      return std::string (kivarch_osabi_name (result));
    };
  EXPECT_EQ (qnx ("qnx-info.o", make_elf (0, nullptr,
					  { { "QNX_info", bytes (4) } })),
	     "QNX-Neutrino");
  EXPECT_EQ (qnx ("qnx-note.o",
		  make_elf (0, nullptr,
			    { { ".note", make_note ("QNX", 3, { 0 }) } })),
	     "QNX-Neutrino");
  EXPECT_EQ (qnx ("not-qnx.o",
		  make_elf (0, nullptr,
			    { { ".note", make_note ("GNU", 1,
						    { 0, 3, 2, 0 }) } })),
	     "unknown");
}

} /* namespace */
