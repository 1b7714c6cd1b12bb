// Opens arbitrary bytes as an ELF object through the x86-64 and generic
// ELF vectors and reads everything the generic ELF code offers: sections
// and their (decompressed) contents, static and dynamic symbols with
// their versions, and the relocations of every section and the dynamic
// ones.  Malformed input must end in an error, never a crash or a hang.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mirt/compress.h"
#include "mirt/elf-generic.h"
#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"
#include "tests/fuzz/mirt/memory-input.h"

extern const mirt_target x86_64_elf64_vec;

using namespace fuzz_mirt;

namespace {

std::vector<asymbol *>
read_symbols (mirt *abfd, bool dynamic)
{
  long need = dynamic ? mirt_get_dynamic_symtab_upper_bound (abfd)
		      : mirt_get_symtab_upper_bound (abfd);
  if (need <= 0 || need > (1 << 24))
    return {};
  std::vector<asymbol *> syms ((size_t) need / sizeof (asymbol *) + 1);
  long n = dynamic ? mirt_canonicalize_dynamic_symtab (abfd, syms.data ())
		   : mirt_canonicalize_symtab (abfd, syms.data ());
  if (n < 0)
    return {};
  syms.resize ((size_t) n);
  for (asymbol *s : syms)
    {
      bool hidden;
      mirt_get_symbol_version_string (abfd, s, true, &hidden);
    }
  return syms;
}

void
read_everything (mirt *abfd)
{
  std::vector<asymbol *> syms = read_symbols (abfd, false);
  std::vector<asymbol *> dynsyms = read_symbols (abfd, true);
  for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
    {
      if (!mirt_section_size_insane (abfd, sec) && sec->size < (1 << 20))
	{
	  uint8_t *buf = nullptr;
	  if (mirt_get_full_section_contents (abfd, sec, &buf))
	    free (buf);
	}
      long need = mirt_get_reloc_upper_bound (abfd, sec);
      if (need > 0 && need < (1 << 24))
	{
	  std::vector<arelent *> rel ((size_t) need / sizeof (arelent *) + 1);
	  mirt_canonicalize_reloc (abfd, sec, rel.data (), syms.data ());
	}
    }
  long need = mirt_get_dynamic_reloc_upper_bound (abfd);
  if (need > 0 && need < (1 << 24))
    {
      std::vector<arelent *> rel ((size_t) need / sizeof (arelent *) + 1);
      mirt_canonicalize_dynamic_reloc (abfd, rel.data (), dynsyms.data ());
    }
  asymbol *synthetic = nullptr;
  if (mirt_get_synthetic_symtab (abfd, (long) syms.size (), syms.data (),
				 (long) dynsyms.size (), dynsyms.data (),
				 &synthetic) > 0)
    free (synthetic);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  init_quietly ();

  for (const char *target : { "elf64-x86-64", "elf64-little" })
    for (bool decompress : { false, true })
      {
	memory_input in = { data, size };
	mirt *abfd = open_memory ("fuzz", target, &in);
	if (abfd == nullptr)
	  return 0;
	if (decompress)
	  abfd->flags |= MIRT_DECOMPRESS;
	if (mirt_check_format (abfd, mirt_object))
	  read_everything (abfd);
	mirt_close (abfd);
      }
  return 0;
}

/* The vectors are named weakly by the target list.  */
const mirt_target *volatile fuzz_elf_vectors[] = { &x86_64_elf64_vec,
						   &elf64_le_vec };
