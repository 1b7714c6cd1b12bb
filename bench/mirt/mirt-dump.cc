// Prints what the object-file library reads from ELF files, one fact per
// line, for crosscheck-elf.py to compare with llvm-readelf.
//
//   mirt-dump FILE...
//
// For each file: "F <path>", then "S <name> <size> <address>" per
// section, "Y <name> <value> <size>" per symbol and "D <name> <value>
// <size>" per dynamic symbol (values are absolute addresses, hexadecimal,
// then the ELF symbol type in decimal),
// or "E <message>" when the file does not open.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mirt/elf-generic.h"
#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

extern const mirt_target x86_64_elf64_vec;
extern const mirt_target x86_64_elf64_fbsd_vec;

namespace {

void
dump_symbols (mirt *abfd, bool dynamic)
{
  long need = dynamic ? mirt_get_dynamic_symtab_upper_bound (abfd)
		      : mirt_get_symtab_upper_bound (abfd);
  if (need <= 0)
    return;
  std::vector<asymbol *> syms ((size_t) need / sizeof (asymbol *) + 1);
  long n = dynamic ? mirt_canonicalize_dynamic_symtab (abfd, syms.data ())
		   : mirt_canonicalize_symtab (abfd, syms.data ());
  if (n < 0)
    {
      printf ("E %s symbols: %s\n", dynamic ? "dynamic" : "static",
	      mirt_errmsg (mirt_get_error ()));
      return;
    }
  for (long i = 0; i < n; i++)
    {
      asymbol *s = syms[(size_t) i];
      elf_symbol_type *es = (elf_symbol_type *) s;
      uint64_t value = s->value;
      if (s->section != nullptr && !mirt_is_com_section (s->section))
	value += s->section->vma;
      else
	value = es->internal_elf_sym.st_value;
      bool hidden = false;
      const char *ver = mirt_get_symbol_version_string (abfd, s, false,
							&hidden);
      if (ver != nullptr && *ver != 0)
	printf ("%c %s%s%s %llx %llx %u\n", dynamic ? 'D' : 'Y', s->name,
		hidden ? "@" : "@@", ver, (unsigned long long) value,
		(unsigned long long) es->internal_elf_sym.st_size,
		ELF_ST_TYPE (es->internal_elf_sym.st_info));
      else
	printf ("%c %s %llx %llx %u\n", dynamic ? 'D' : 'Y', s->name,
		(unsigned long long) value,
		(unsigned long long) es->internal_elf_sym.st_size,
		ELF_ST_TYPE (es->internal_elf_sym.st_info));
    }
}

} // namespace

int
main (int argc, char **argv)
{
  /* The target list names the vectors weakly: refer to them so that
     they are linked in.  */
  static const mirt_target *volatile keep[] = {
    &x86_64_elf64_vec, &x86_64_elf64_fbsd_vec, &elf64_le_vec, &elf32_le_vec,
  };
  if (keep[0] == nullptr)
    return 2;
  mirt_init ();
  for (int i = 1; i < argc; i++)
    {
      printf ("F %s\n", argv[i]);
      mirt *abfd = mirt_openr (argv[i], nullptr);
      if (abfd == nullptr || !mirt_check_format (abfd, mirt_object))
	{
	  printf ("E %s\n", mirt_errmsg (mirt_get_error ()));
	  if (abfd != nullptr)
	    mirt_close (abfd);
	  continue;
	}
      for (asection *s = abfd->sections; s != nullptr; s = s->next)
	printf ("S %s %llx %llx\n", s->name, (unsigned long long) s->size,
		(unsigned long long) s->vma);
      dump_symbols (abfd, false);
      dump_symbols (abfd, true);
      mirt_close (abfd);
    }
  return 0;
}
