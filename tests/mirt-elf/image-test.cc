/* Images rebuilt from process memory: the vDSO this test process has
   mapped is read back through a memory reader and opened like a file.  */

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "mirt/elf-generic.h"
#include "mirt/elf64-x86-64.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

int reads;

/* The vDSO's address from our auxiliary vector (entry type 33), or 0.  */
mirt_vma
vdso_address ()
{
  std::ifstream in ("/proc/self/auxv", std::ios::binary);
  uint64_t entry[2];
  while (in.read (reinterpret_cast<char *> (entry), sizeof entry))
    {
      if (entry[0] == 33)
	return entry[1];
      if (entry[0] == 0)
	break;
    }
  return 0;
}

/* Our own memory is the "target".  */
int
read_own_memory (mirt_vma addr, uint8_t *buf, mirt_size_type len)
{
  reads++;
  memcpy (buf, reinterpret_cast<const void *> (addr), len);
  return 0;
}

int
read_fails (mirt_vma, uint8_t *, mirt_size_type)
{
  return EIO;
}

mirt *
template_handle ()
{
  return open_as (fixture ("crasher-x86-64"), mirt_object);
}

TEST (ImageFromMemory, TheVdsoOpensAsAnInMemoryObject)
{
  mirt_vma vdso = vdso_address ();
  if (vdso == 0)
    GTEST_SKIP () << "no vDSO in this process";
  mirt *templ = template_handle ();
  ASSERT_NE (templ, nullptr);

  mirt_vma loadbase = 1;
  reads = 0;
  mirt *image = mirt_elf_mirt_from_remote_memory (templ, vdso, 0, &loadbase,
						  read_own_memory);
  ASSERT_NE (image, nullptr) << mirt_errmsg (mirt_get_error ());
  EXPECT_GT (reads, 0);
  EXPECT_STREQ (image->filename, "<in-memory>");
  EXPECT_NE (image->flags & MIRT_IN_MEMORY, 0u);
  EXPECT_EQ (image->target, templ->target);
  ASSERT_TRUE (mirt_check_format (image, mirt_object));

  /* The vDSO is linked at (nearly) 0, so the load base is where the
     kernel put it, less its first segment's address.  */
  Elf_Internal_Phdr *phdrs = elf_tdata (image)->phdr;
  unsigned int n = elf_elfheader (image)->e_phnum;
  const Elf_Internal_Phdr *first = nullptr;
  for (unsigned int i = 0; i < n && first == nullptr; i++)
    if (phdrs[i].p_type == PT_LOAD)
      first = &phdrs[i];
  ASSERT_NE (first, nullptr);
  EXPECT_EQ (loadbase, vdso - (first->p_vaddr & -first->p_align));

  /* Its section headers fit in the mapped page, so sections and their
     contents are there: the code is what this process runs.  */
  asection *text = mirt_get_section_by_name (image, ".text");
  ASSERT_NE (text, nullptr);
  std::vector<uint8_t> code (text->size);
  ASSERT_TRUE (mirt_get_section_contents (image, text, code.data (), 0,
					  text->size));
  EXPECT_EQ (memcmp (code.data (),
		     reinterpret_cast<const void *> (loadbase + text->vma),
		     text->size), 0);
  mirt_close (image);
  mirt_close (templ);
}

TEST (ImageFromMemory, ReaderFailuresKeepTheirErrorNumber)
{
  mirt *templ = template_handle ();
  ASSERT_NE (templ, nullptr);
  errno = 0;
  EXPECT_EQ (mirt_elf_mirt_from_remote_memory (templ, 0x1000, 0, nullptr,
					       read_fails), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_system_call);
  EXPECT_EQ (errno, EIO);
  mirt_close (templ);
}

/* A hand-made image with one loadable segment starting at offset 0 and
   a bss tail: the section headers past the file part are taken as lost.  */
TEST (ImageFromMemory, SectionHeadersLostBehindBss)
{
  std::vector<uint8_t> mem (0x2000, 0);
  mem[0] = 0x7f, mem[1] = 'E', mem[2] = 'L', mem[3] = 'F';
  mem[4] = 2, mem[5] = 1, mem[6] = 1;
  put16 (mem, 16, 3);
  put16 (mem, 18, 62);
  put32 (mem, 20, 1);
  put64 (mem, 32, 64);		/* e_phoff */
  put64 (mem, 40, 0x1800);	/* e_shoff: beyond the file part */
  put16 (mem, 52, 64);
  put16 (mem, 54, 56);
  put16 (mem, 56, 1);
  put16 (mem, 58, 64);
  put16 (mem, 60, 4);
  put16 (mem, 62, 3);
  put32 (mem, 64, PT_LOAD);
  put32 (mem, 68, PF_R | PF_X);
  put64 (mem, 72, 0);		/* p_offset */
  put64 (mem, 80, 0x10000);	/* p_vaddr */
  put64 (mem, 88, 0x10000);
  put64 (mem, 96, 0x400);	/* p_filesz */
  put64 (mem, 104, 0x1000);	/* p_memsz */
  put64 (mem, 112, 0x1000);
  mem[0x100] = 0xc3;

  static std::vector<uint8_t> *target;
  static mirt_vma base;
  target = &mem;
  base = 0x7f0000000000;
  auto reader = [] (mirt_vma addr, uint8_t *buf, mirt_size_type len) -> int {
    if (addr < base || addr - base + len > target->size ())
      return EFAULT;
    memcpy (buf, target->data () + (addr - base), len);
    return 0;
  };

  mirt *templ = template_handle ();
  ASSERT_NE (templ, nullptr);
  mirt_vma loadbase = 0;
  mirt *image = mirt_elf_mirt_from_remote_memory (templ, base, 0x2000,
						  &loadbase, reader);
  ASSERT_NE (image, nullptr) << mirt_errmsg (mirt_get_error ());
  EXPECT_EQ (loadbase, base - 0x10000);
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (image->stream);
  EXPECT_EQ (bim->size, 0x400u);
  EXPECT_EQ (bim->buffer[0x100], 0xc3);
  /* The header copy claims no section headers.  */
  EXPECT_EQ (bim->buffer[40], 0);
  EXPECT_EQ (bim->buffer[60], 0);
  mirt_close (image);
  mirt_close (templ);
}

} // namespace
