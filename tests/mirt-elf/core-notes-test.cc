/* Core-file notes of every owner, in small core files built here: the
   process facts they record and the pseudo-sections they make.  */

#include <gtest/gtest.h>

#include <cstring>

#include "mirt/elf-notes.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

typedef std::vector<uint8_t> bytes;

bytes
concat (std::initializer_list<bytes> parts)
{
  bytes out;
  for (const bytes &p : parts)
    out.insert (out.end (), p.begin (), p.end ());
  return out;
}

/* A Linux x86-64 status record: signal at 12, thread id at 32, the 216
   register bytes at 112 (the first one marked with MARK).  */
bytes
linux_prstatus (int signal, int lwp, uint8_t mark = 0)
{
  bytes d (336, 0);
  put16 (d, 12, signal);
  put32 (d, 32, lwp);
  d[112] = mark;
  return d;
}

bytes
linux_psinfo (int pid, const char *prog, const std::string &args)
{
  bytes d (136, 0);
  put32 (d, 24, pid);
  memcpy (&d[40], prog, strnlen (prog, 16));
  memcpy (&d[56], args.data (), std::min<size_t> (args.size (), 80));
  return d;
}

struct opened
{
  mirt *abfd = nullptr;
  size_t notes_at = 0;
  ~opened ()
  {
    if (abfd != nullptr)
      mirt_close (abfd);
  }
};

/* Opens NOTES as a core; null when the library refuses it.  */
mirt *
open_core (opened &o, const bytes &notes, bool class32 = false,
	   uint8_t osabi = 0, uint16_t machine = 0, uint64_t align = 4)
{
  std::string path = write_core_file (notes, class32, osabi, machine, align);
  o.notes_at = core_notes_offset (class32);
  mirt *abfd = mirt_openr (path.c_str (), nullptr);
  if (abfd == nullptr)
    return nullptr;
  if (!mirt_check_format (abfd, mirt_core))
    {
      mirt_close (abfd);
      return nullptr;
    }
  o.abfd = abfd;
  return abfd;
}

core_elf_obj_tdata *
core_of (mirt *abfd)
{
  return elf_tdata (abfd)->core;
}

asection *
sec (mirt *abfd, const char *name)
{
  return mirt_get_section_by_name (abfd, name);
}

TEST (CoreNotes, ThreadsGetPerThreadSectionsAndTheFirstThreadThePlainOnes)
{
  bytes notes = concat ({
    note_bytes ("CORE", 1, linux_prstatus (11, 101, 0xa1)),
    note_bytes ("CORE", 2, bytes (512, 0)),
    note_bytes ("CORE", 3, linux_psinfo (100, "prog", "prog -x")),
    note_bytes ("CORE", 1, linux_prstatus (6, 102, 0xa2)),
    note_bytes ("CORE", 2, bytes (512, 1)),
  });
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf64-x86-64");

  asection *r101 = sec (abfd, ".reg/101"), *r102 = sec (abfd, ".reg/102");
  asection *reg = sec (abfd, ".reg");
  ASSERT_TRUE (r101 && r102 && reg);
  EXPECT_EQ (reg->filepos, r101->filepos);
  EXPECT_EQ (reg->size, 216u);
  EXPECT_NE (r101->filepos, r102->filepos);
  EXPECT_EQ (reg->alignment_power, 2u);
  uint8_t first = 0;
  ASSERT_TRUE (mirt_get_section_contents (abfd, r102, &first, 0, 1));
  EXPECT_EQ (first, 0xa2);

  ASSERT_NE (sec (abfd, ".reg2/101"), nullptr);
  ASSERT_NE (sec (abfd, ".reg2/102"), nullptr);
  EXPECT_EQ (sec (abfd, ".reg2")->filepos, sec (abfd, ".reg2/101")->filepos);

  /* The back end records the signal of every status note: the last one
     stands.  The process id is the process-information note's.  */
  EXPECT_EQ (mirt_core_file_failing_signal (abfd), 6);
  EXPECT_EQ (mirt_core_file_pid (abfd), 100);
  EXPECT_EQ (core_of (abfd)->lwpid, 102);
  EXPECT_STREQ (core_of (abfd)->program, "prog");
  EXPECT_STREQ (core_of (abfd)->command, "prog -x");
}

TEST (CoreNotes, StatusBeforeAnyIdIsNamedAfterThreadZero)
{
  bytes notes = note_bytes ("CORE", 1, linux_prstatus (11, 0));
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_NE (sec (abfd, ".reg/0"), nullptr);
}

TEST (CoreNotes, UnknownStatusSizeIsDeclined)
{
  bytes notes = note_bytes ("CORE", 1, bytes (300, 0));
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (sec (abfd, ".reg"), nullptr);
}

struct command_case
{
  std::string args;
  const char *expected;
};

class CoreCommandLine : public ::testing::TestWithParam<command_case>
{
};

TEST_P (CoreCommandLine, OneTrailingBlankIsRemoved)
{
  bytes notes = note_bytes ("CORE", 3, linux_psinfo (7, "p", GetParam ().args));
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (core_of (abfd)->command, GetParam ().expected);
}

const std::string full_80 (80, 'a');

INSTANTIATE_TEST_SUITE_P (
  Cases, CoreCommandLine,
  ::testing::Values (command_case{ "ls -l ", "ls -l" },
		     command_case{ "ls -l  ", "ls -l " },
		     command_case{ " ", "" },
		     command_case{ full_80, full_80.c_str () }));

struct owner_case
{
  const char *owner;
  uint32_t type;
  const char *section;	/* Null: the note is ignored.  */
};

class RegisterSetOwners : public ::testing::TestWithParam<owner_case>
{
};

TEST_P (RegisterSetOwners, NamedSetsDependOnTheOwner)
{
  const owner_case &c = GetParam ();
  bytes notes = concat ({ note_bytes ("CORE", 1, linux_prstatus (11, 42)),
			  note_bytes (c.owner, c.type, bytes (64, 7)) });
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  if (c.section == nullptr)
    {
      EXPECT_EQ (sec (abfd, ".reg-xstate"), nullptr);
      return;
    }
  asection *plain = sec (abfd, c.section);
  ASSERT_NE (plain, nullptr);
  EXPECT_EQ (plain->size, 64u);
  std::string per_thread = std::string (c.section) + "/42";
  EXPECT_NE (sec (abfd, per_thread.c_str ()), nullptr);
}

INSTANTIATE_TEST_SUITE_P (
  Cases, RegisterSetOwners,
  ::testing::Values (owner_case{ "LINUX", 0x202, ".reg-xstate" },
		     owner_case{ "CORE", 0x202, nullptr },
		     owner_case{ "FreeBSD", 0x202, ".reg-xstate" },
		     owner_case{ "LINUX", 0x46e62b7f, ".reg-xfp" },
		     owner_case{ "LINUX", 0x405, ".reg-aarch-sve" },
		     owner_case{ "anyone", 0x46494c45, ".note.linuxcore.file" },
		     owner_case{ "LINUX", 0x53494749,
				 ".note.linuxcore.siginfo" },
		     owner_case{ "KIV", 0xff000000, ".kiv-tdesc" }));

/* FreeBSD's status record: version, sizes, release date, signal, thread
   id, then the registers.  */
bytes
freebsd_prstatus64 (uint32_t version, int sig, int tid, uint64_t regsize)
{
  bytes d (48 + regsize, 0);
  put32 (d, 0, version);
  put64 (d, 16, regsize);
  put32 (d, 36, sig);
  put32 (d, 40, tid);
  return d;
}

TEST (CoreNotes, FreeBSDStatusAndProcessInformation)
{
  bytes psinfo (120, 0);
  put32 (psinfo, 0, 1);
  memcpy (&psinfo[16], "daemon", 6);
  memcpy (&psinfo[33], "daemon -f ", 10);
  put32 (psinfo, 116, 4242);
  bytes auxv (4 + 32, 0);
  bytes notes = concat ({
    note_bytes ("FreeBSD", 3, psinfo),
    note_bytes ("FreeBSD", 1, freebsd_prstatus64 (1, 11, 100123, 176)),
    note_bytes ("FreeBSD", 2, bytes (512, 0)),
    note_bytes ("FreeBSD", 16, auxv),
    note_bytes ("FreeBSD", 7, bytes (24, 0)),
  });
  opened o;
  mirt *abfd = open_core (o, notes, false, 9);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf64-x86-64-freebsd");
  EXPECT_EQ (mirt_core_file_pid (abfd), 4242);
  EXPECT_EQ (mirt_core_file_failing_signal (abfd), 11);
  EXPECT_EQ (core_of (abfd)->lwpid, 100123);
  /* No blank is trimmed from FreeBSD command lines.  */
  EXPECT_STREQ (core_of (abfd)->command, "daemon -f ");
  ASSERT_NE (sec (abfd, ".reg/100123"), nullptr);
  EXPECT_EQ (sec (abfd, ".reg")->size, 176u);
  EXPECT_NE (sec (abfd, ".reg2/100123"), nullptr);
  EXPECT_NE (sec (abfd, ".thrmisc/100123"), nullptr);
  asection *av = sec (abfd, ".auxv");
  ASSERT_NE (av, nullptr);
  EXPECT_EQ (av->size, 32u);
  EXPECT_EQ (av->alignment_power, 3u);
}

/* The host's own status and process records (written by the debugger's
   gcore), recognised by size when no back end claims them.  */
TEST (CoreNotes, HostRecordsUnderAnyOwner)
{
  bytes status (224, 0);
  put32 (status, 36, 5);
  put32 (status, 40, 321);
  status[48] = 0xee;
  bytes info (120, 0);
  memcpy (&info[16], "gcored", 6);
  memcpy (&info[33], "gcored -v ", 10);
  put32 (info, 116, 320);
  bytes notes = concat ({ note_bytes ("CORE", 1, status),
			  note_bytes ("CORE", 3, info) });
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (mirt_core_file_failing_signal (abfd), 5);
  /* The status note's id is the process id until the process record
     overwrites it.  */
  EXPECT_EQ (mirt_core_file_pid (abfd), 320);
  EXPECT_EQ (core_of (abfd)->lwpid, 321);
  asection *reg = sec (abfd, ".reg/321");
  ASSERT_NE (reg, nullptr);
  EXPECT_EQ (reg->size, 176u);
  EXPECT_EQ (reg->filepos, (mirt_file_ptr) (o.notes_at + 12 + 8 + 48));
  EXPECT_STREQ (core_of (abfd)->command, "gcored -v");
}

TEST (CoreNotes, FreeBSD32BitProcessInformationHasNoPid)
{
  bytes info (108, 0);
  put32 (info, 0, 1);
  memcpy (&info[8], "sh", 2);
  put32 (info, 104, 99);
  opened o;
  mirt *abfd = open_core (o, note_bytes ("FreeBSD", 3, info), true, 9, 3);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (core_of (abfd)->program, "sh");
  EXPECT_EQ (mirt_core_file_pid (abfd), 0);
}

TEST (CoreNotes, MalformedNotesMakeTheCoreUnreadable)
{
  bytes regs_too_big = freebsd_prstatus64 (1, 11, 1, 8);
  put64 (regs_too_big, 16, 176);
  const bytes cases[] = {
    /* FreeBSD status of another version.  */
    note_bytes ("FreeBSD", 1, freebsd_prstatus64 (2, 11, 1, 176)),
    /* FreeBSD status whose registers do not fit.  */
    note_bytes ("FreeBSD", 1, regs_too_big),
    /* A build-id note without an id.  */
    note_bytes ("GNU", 3, bytes ()),
    /* NetBSD process information of 155 bytes.  */
    note_bytes ("NetBSD-CORE", 1, bytes (155, 0)),
    /* QNX status under 16 bytes.  */
    note_bytes ("QNX", 8, bytes (12, 0)),
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
    {
      opened o;
      EXPECT_EQ (open_core (o, cases[i], false, i < 2 ? 9 : 0), nullptr)
	<< "case " << i;
    }
}

TEST (CoreNotes, TrailingBytesAndBadAlignmentFailTheWalk)
{
  bytes good = note_bytes ("CORE", 1, linux_prstatus (11, 5));
  bytes trailing = good;
  trailing.insert (trailing.end (), { 1, 2, 3, 4, 5, 6, 7, 8 });
  opened o1, o2, o3, o4;
  EXPECT_NE (open_core (o1, good), nullptr);
  EXPECT_EQ (open_core (o2, trailing), nullptr);
  EXPECT_NE (open_core (o3, good, false, 0, 0, 0), nullptr);
  EXPECT_EQ (open_core (o4, good, false, 0, 0, 16), nullptr);
}

TEST (CoreNotes, NetBSDThreadFromOwnerName)
{
  bytes notes = concat ({ note_bytes ("NetBSD-CORE@3", 33, bytes (32, 0)),
			  note_bytes ("NetBSD-CORE@3", 32, bytes (16, 0)),
			  note_bytes ("NetBSD-CORE@3", 35, bytes (8, 0)) });
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (core_of (abfd)->lwpid, 3);
  ASSERT_NE (sec (abfd, ".reg/3"), nullptr);
  EXPECT_EQ (sec (abfd, ".reg")->size, 32u);
  EXPECT_EQ (sec (abfd, ".reg2")->size, 8u);
}

TEST (CoreNotes, QnxRegistersBeforeStatusBelongToThreadOne)
{
  bytes status (16, 0);
  put32 (status, 0, 77);
  put32 (status, 4, 9);
  put32 (status, 8, 0x80);
  bytes notes = concat ({ note_bytes ("QNX", 9, bytes (40, 0)),
			  note_bytes ("QNX", 8, status),
			  note_bytes ("QNX", 9, bytes (48, 0)) });
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  EXPECT_NE (sec (abfd, ".reg/1"), nullptr);
  ASSERT_NE (sec (abfd, ".reg/9"), nullptr);
  /* Only the current thread's registers get the plain name.  */
  EXPECT_EQ (sec (abfd, ".reg")->size, 48u);
  EXPECT_EQ (mirt_core_file_pid (abfd), 77);
  EXPECT_NE (sec (abfd, ".qnx_core_status/9"), nullptr);
}

TEST (CoreNotes, SpuAndWin32Owners)
{
  bytes module (20, 0);
  put32 (module, 0, 3);
  put32 (module, 4, 0x400000);
  put32 (module, 8, 100);	/* Name larger than the note.  */
  bytes thread (12 + 64, 0);
  put32 (thread, 0, 2);
  put32 (thread, 4, 55);
  put32 (thread, 8, 1);
  bytes notes = concat ({ note_bytes ("SPU/7/regs", 1, bytes (24, 0)),
			  note_bytes ("win32", 18, module),
			  note_bytes ("win32", 18, thread) });
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  asection *spu = sec (abfd, "SPU/7/regs");
  ASSERT_NE (spu, nullptr);
  EXPECT_EQ (spu->alignment_power, 1u);
  EXPECT_EQ (spu->size, 24u);
  asection *mod = sec (abfd, ".module/00400000");
  ASSERT_NE (mod, nullptr);
  EXPECT_EQ (mod->size, 0u);
  ASSERT_NE (sec (abfd, ".reg/55"), nullptr);
  EXPECT_EQ (sec (abfd, ".reg")->size, 64u);
}

TEST (CoreNotes, AuxiliaryVectorTakesTheWholeLinuxDescriptor)
{
  bytes notes = note_bytes ("CORE", 6, bytes (48, 0));
  opened o;
  mirt *abfd = open_core (o, notes);
  ASSERT_NE (abfd, nullptr);
  asection *av = sec (abfd, ".auxv");
  ASSERT_NE (av, nullptr);
  EXPECT_EQ (av->size, 48u);
  EXPECT_EQ (av->filepos, (mirt_file_ptr) (o.notes_at + 12 + 8));
}

TEST (CoreNotes, X32AndI386StatusLayouts)
{
  /* x32: registers at 72, thread id at 24.  */
  bytes x32 (296, 0);
  put16 (x32, 12, 11);
  put32 (x32, 24, 31);
  bytes notes = note_bytes ("CORE", 1, x32);
  opened o;
  mirt *abfd = open_core (o, notes, true, 0, 62);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf32-x86-64");
  asection *reg = sec (abfd, ".reg/31");
  ASSERT_NE (reg, nullptr);
  EXPECT_EQ (reg->size, 216u);
  EXPECT_EQ (reg->filepos, (mirt_file_ptr) (o.notes_at + 12 + 8 + 72));

  /* i386 FreeBSD status: version 1 required.  */
  bytes fb (28 + 68, 0);
  put32 (fb, 0, 1);
  put32 (fb, 8, 68);
  put32 (fb, 20, 11);
  put32 (fb, 24, 1234);
  opened o2;
  abfd = open_core (o2, note_bytes ("FreeBSD", 1, fb), true, 9, 3);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf32-i386-freebsd");
  EXPECT_NE (sec (abfd, ".reg/1234"), nullptr);
  EXPECT_EQ (sec (abfd, ".reg")->size, 68u);
}

} // namespace
