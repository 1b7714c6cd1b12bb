// Conversion between the ELF file forms and host records, and the two
// symbol hashes.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "elf-test-util.h"

using namespace elftest;

namespace {

/* A handle of the little-endian x86-64 vector to convert with.  */
mirt *
le_handle ()
{
  static mirt *abfd = open_object (fixture ("basic.o"));
  return abfd;
}

TEST (ElfSwap, SymbolSectionIndexes)
{
  mirt *abfd = le_handle ();
  ASSERT_NE (abfd, nullptr);
  struct
  {
    uint16_t file_shndx;
    bool give_xindex;
    uint32_t xindex;
    bool ok;
    unsigned int host;
  } cases[] = {
    { 5, false, 0, true, 5 },
    { FILE_SHN_ABS, false, 0, true, SHN_ABS },
    { FILE_SHN_COMMON, false, 0, true, SHN_COMMON },
    { 0xff00, false, 0, true, 0xffffff00u },
    { FILE_SHN_XINDEX, true, 70000, true, 70000 },
    { FILE_SHN_XINDEX, false, 0, false, 0 },
  };
  for (const auto &c : cases)
    {
      Elf64_External_Sym ext;
      memset (&ext, 0, sizeof ext);
      mirt_putl16 (c.file_shndx, ext.st_shndx);
      mirt_putl64 (0x1234, ext.st_value);
      unsigned char xbuf[4];
      mirt_putl32 (c.xindex, xbuf);
      Elf_Internal_Sym sym;
      sym.st_target_internal = 9;
      bool ok = mirt_elf64_swap_symbol_in (abfd, &ext,
					   c.give_xindex ? xbuf : nullptr,
					   &sym);
      EXPECT_EQ (ok, c.ok) << c.file_shndx;
      if (ok)
	{
	  EXPECT_EQ (sym.st_shndx, c.host) << c.file_shndx;
	  EXPECT_EQ (sym.st_value, 0x1234u);
	  EXPECT_EQ (sym.st_target_internal, 0);
	}
    }
}

TEST (ElfSwap, SymbolOutRoundTripsAndUsesExtendedIndex)
{
  mirt *abfd = le_handle ();
  ASSERT_NE (abfd, nullptr);
  for (unsigned int host : { 3u, SHN_ABS, SHN_COMMON, 0xff00u, 70000u })
    {
      Elf_Internal_Sym in{};
      in.st_value = 0x401000;
      in.st_size = 24;
      in.st_name = 17;
      in.st_info = ELF_ST_INFO (STB_GLOBAL, STT_FUNC);
      in.st_shndx = host;
      Elf64_External_Sym ext;
      unsigned char xbuf[4] = { 0xaa, 0xaa, 0xaa, 0xaa };
      mirt_elf64_swap_symbol_out (abfd, &in, &ext, xbuf);
      bool extended = host >= 0xff00 && host < SHN_LORESERVE;
      EXPECT_EQ (mirt_getl16 (ext.st_shndx),
		 extended ? FILE_SHN_XINDEX : (host & 0xffff));
      if (extended)
	EXPECT_EQ (mirt_getl32 (xbuf), host);
      else
	EXPECT_EQ (xbuf[0], 0xaa) << "extended index touched for " << host;
      Elf_Internal_Sym back;
      ASSERT_TRUE (mirt_elf64_swap_symbol_in (abfd, &ext, xbuf, &back));
      EXPECT_EQ (back.st_shndx, host);
      EXPECT_EQ (back.st_value, in.st_value);
      EXPECT_EQ (back.st_size, in.st_size);
      EXPECT_EQ (back.st_info, in.st_info);
    }
}

TEST (ElfSwap, HeaderOutWritesExtendedCountsAsEscapes)
{
  mirt *abfd = le_handle ();
  ASSERT_NE (abfd, nullptr);
  Elf_Internal_Ehdr eh = *elf_elfheader (abfd);
  eh.e_shnum = 70000;
  eh.e_shstrndx = 0xff05;
  eh.e_phnum = 0x10000;
  Elf64_External_Ehdr ext;
  _mirt_elf64_swap_ehdr_out (abfd, &eh, &ext);
  EXPECT_EQ (mirt_getl16 (ext.e_shnum), 0u);
  EXPECT_EQ (mirt_getl16 (ext.e_shstrndx), FILE_SHN_XINDEX);
  EXPECT_EQ (mirt_getl16 (ext.e_phnum), (uint64_t) PN_XNUM);
  Elf_Internal_Ehdr back;
  _mirt_elf64_swap_ehdr_in (abfd, &ext, &back);
  EXPECT_EQ (back.e_machine, eh.e_machine);
  EXPECT_EQ (back.e_shoff, eh.e_shoff);
}

TEST (ElfSwap, RelocationsKeepTheirClassEncoding)
{
  mirt *abfd = le_handle ();
  ASSERT_NE (abfd, nullptr);
  Elf_Internal_Rela r{ 0x40, ELF64_R_INFO (7, 2), -4 };
  unsigned char buf[24];
  mirt_elf64_swap_reloca_out (abfd, &r, buf);
  Elf_Internal_Rela back;
  mirt_elf64_swap_reloca_in (abfd, buf, &back);
  EXPECT_EQ (back.r_offset, 0x40u);
  EXPECT_EQ (ELF64_R_SYM (back.r_info), 7u);
  EXPECT_EQ (ELF64_R_TYPE (back.r_info), 2u);
  EXPECT_EQ (back.r_addend, -4);
  mirt_elf64_swap_reloc_in (abfd, buf, &back);
  EXPECT_EQ (back.r_addend, 0);

  /* The 32-bit layout puts the symbol above 8 type bits.  */
  Elf_Internal_Rela r32{ 0x10, ELF32_R_INFO (300, 1), 8 };
  unsigned char b32[12];
  mirt_elf32_swap_reloca_out (abfd, &r32, b32);
  mirt_elf32_swap_reloca_in (abfd, b32, &back);
  EXPECT_EQ (ELF32_R_SYM (back.r_info), 300u);
  EXPECT_EQ (back.r_addend, 8);
}

TEST (ElfSwap, VersionRecordsRoundTrip)
{
  mirt *abfd = le_handle ();
  ASSERT_NE (abfd, nullptr);
  Elf_Internal_Vernaux a{};
  a.vna_hash = 0x0d696914;
  a.vna_flags = 2;
  a.vna_other = 0x8003;
  a.vna_name = 55;
  a.vna_next = 16;
  Elf_External_Vernaux ext;
  _mirt_elf_swap_vernaux_out (abfd, &a, &ext);
  Elf_Internal_Vernaux b{};
  _mirt_elf_swap_vernaux_in (abfd, &ext, &b);
  EXPECT_EQ (b.vna_hash, a.vna_hash);
  EXPECT_EQ (b.vna_other, a.vna_other);
  EXPECT_EQ (b.vna_name, a.vna_name);
  EXPECT_EQ (b.vna_next, a.vna_next);
  /* Byte 6 holds vna_other's low byte in little-endian files.  */
  EXPECT_EQ (((unsigned char *) &ext)[6], 0x03);
}

TEST (ElfHash, KnownValues)
{
  EXPECT_EQ (mirt_elf_hash (""), 0u);
  EXPECT_EQ (mirt_elf_zeru_hash (""), 5381u);
  /* Values of the published hash functions, also stored by linkers in
     every version requirement (vna_hash).  */
  EXPECT_EQ (mirt_elf_hash ("GLIBC_2.2.5"), 0x09691a75u);
  EXPECT_EQ (mirt_elf_hash ("printf"), 0x077905a6u);
  EXPECT_EQ (mirt_elf_zeru_hash ("printf"), 0x156b2bb8u);
  /* Long names fold the top nibble: the result stays below 2^28.  */
  EXPECT_LT (mirt_elf_hash ("a_rather_long_symbol_name_to_fold_bits"),
	     1u << 28);
}

} // namespace
