/* The table of well-known section names that gives a new section its ELF
   type and flags, and its lookup.  */

#include "mirt/elf-mirt.h"

#include <cstring>

namespace {

#define SPEC(name, suffix, type, attr) \
  { name, sizeof (name) - 1, suffix, type, attr }
#define END { nullptr, 0, 0, 0, 0 }

const uint64_t W = SHF_WRITE, A = SHF_ALLOC, X = SHF_EXECINSTR, T = SHF_TLS,
	       E = SHF_EXCLUDE;

const mirt_elf_special_section special_sections_b[] = {
  SPEC (".bss", -2, SHT_NOBITS, W | A),
  END
};

const mirt_elf_special_section special_sections_c[] = {
  SPEC (".comment", 0, SHT_PROGBITS, 0),
  SPEC (".ctf", 0, SHT_PROGBITS, 0),
  END
};

const mirt_elf_special_section special_sections_d[] = {
  SPEC (".data", -2, SHT_PROGBITS, W | A),
  SPEC (".data1", 0, SHT_PROGBITS, W | A),
  SPEC (".debug", 0, SHT_PROGBITS, 0),
  SPEC (".debug_line", 0, SHT_PROGBITS, 0),
  SPEC (".debug_info", 0, SHT_PROGBITS, 0),
  SPEC (".debug_abbrev", 0, SHT_PROGBITS, 0),
  SPEC (".debug_aranges", 0, SHT_PROGBITS, 0),
  SPEC (".dynamic", 0, SHT_DYNAMIC, A),
  SPEC (".dynstr", 0, SHT_STRTAB, A),
  SPEC (".dynsym", 0, SHT_DYNSYM, A),
  END
};

const mirt_elf_special_section special_sections_f[] = {
  SPEC (".fini", 0, SHT_PROGBITS, A | X),
  SPEC (".fini_array", -2, SHT_FINI_ARRAY, W | A),
  END
};

const mirt_elf_special_section special_sections_g[] = {
  SPEC (".gnu.linkonce.b", -2, SHT_NOBITS, W | A),
  SPEC (".gnu.linkonce.n", -2, SHT_NOBITS, W | A),
  SPEC (".gnu.linkonce.p", -2, SHT_PROGBITS, W | A),
  SPEC (".gnu.lto_", -1, SHT_PROGBITS, E),
  SPEC (".got", 0, SHT_PROGBITS, W | A),
  SPEC (".gnu.version", 0, SHT_GNU_versym, 0),
  SPEC (".gnu.version_d", 0, SHT_GNU_verdef, 0),
  SPEC (".gnu.version_r", 0, SHT_GNU_verneed, 0),
  SPEC (".gnu.liblist", 0, SHT_GNU_LIBLIST, A),
  SPEC (".gnu.conflict", 0, SHT_RELA, A),
  SPEC (".gnu.hash", 0, SHT_GNU_HASH, A),
  END
};

const mirt_elf_special_section special_sections_h[] = {
  SPEC (".hash", 0, SHT_HASH, A),
  END
};

const mirt_elf_special_section special_sections_i[] = {
  SPEC (".init", 0, SHT_PROGBITS, A | X),
  SPEC (".init_array", -2, SHT_INIT_ARRAY, W | A),
  SPEC (".interp", 0, SHT_PROGBITS, 0),
  END
};

const mirt_elf_special_section special_sections_l[] = {
  SPEC (".line", 0, SHT_PROGBITS, 0),
  END
};

const mirt_elf_special_section special_sections_n[] = {
  SPEC (".noinit", -2, SHT_NOBITS, W | A),
  SPEC (".note.GNU-stack", 0, SHT_PROGBITS, 0),
  SPEC (".note", -1, SHT_NOTE, 0),
  END
};

const mirt_elf_special_section special_sections_p[] = {
  SPEC (".persistent.bss", 0, SHT_NOBITS, W | A),
  SPEC (".persistent", -2, SHT_PROGBITS, W | A),
  SPEC (".preinit_array", -2, SHT_PREINIT_ARRAY, W | A),
  SPEC (".plt", 0, SHT_PROGBITS, A | X),
  END
};

const mirt_elf_special_section special_sections_r[] = {
  SPEC (".rodata", -2, SHT_PROGBITS, A),
  SPEC (".rodata1", 0, SHT_PROGBITS, A),
  SPEC (".relr.dyn", 0, SHT_RELR, A),
  SPEC (".rela", -1, SHT_RELA, 0),
  SPEC (".rel", -1, SHT_REL, 0),
  END
};

const mirt_elf_special_section special_sections_s[] = {
  SPEC (".shstrtab", 0, SHT_STRTAB, 0),
  SPEC (".strtab", 0, SHT_STRTAB, 0),
  SPEC (".symtab", 0, SHT_SYMTAB, 0),
  { ".stabstr", 5, 3, SHT_STRTAB, 0 },
  END
};

const mirt_elf_special_section special_sections_t[] = {
  SPEC (".text", -2, SHT_PROGBITS, A | X),
  SPEC (".tbss", -2, SHT_NOBITS, W | A | T),
  SPEC (".tdata", -2, SHT_PROGBITS, W | A | T),
  END
};

const mirt_elf_special_section special_sections_z[] = {
  SPEC (".zdebug_line", 0, SHT_PROGBITS, 0),
  SPEC (".zdebug_info", 0, SHT_PROGBITS, 0),
  SPEC (".zdebug_abbrev", 0, SHT_PROGBITS, 0),
  SPEC (".zdebug_aranges", 0, SHT_PROGBITS, 0),
  END
};

/* Indexed by the name's second character, 'b' upwards.  */
const mirt_elf_special_section *const special_sections[] = {
  special_sections_b, special_sections_c, special_sections_d, nullptr,
  special_sections_f, special_sections_g, special_sections_h,
  special_sections_i, nullptr, nullptr, special_sections_l, nullptr,
  special_sections_n, nullptr, special_sections_p, nullptr,
  special_sections_r, special_sections_s, special_sections_t, nullptr,
  nullptr, nullptr, nullptr, nullptr, special_sections_z,
};

} // namespace

const mirt_elf_special_section _mirt_elf_x86_64_special_sections[] = {
  SPEC (".gnu.linkonce.lb", -2, SHT_NOBITS, W | A | SHF_X86_64_LARGE),
  SPEC (".gnu.linkonce.lr", -2, SHT_PROGBITS, A | SHF_X86_64_LARGE),
  SPEC (".gnu.linkonce.lt", -2, SHT_PROGBITS, A | X | SHF_X86_64_LARGE),
  SPEC (".lbss", -2, SHT_NOBITS, W | A | SHF_X86_64_LARGE),
  SPEC (".ldata", -2, SHT_PROGBITS, W | A | SHF_X86_64_LARGE),
  SPEC (".lrodata", -2, SHT_PROGBITS, A | SHF_X86_64_LARGE),
  END
};

const mirt_elf_special_section *
_mirt_elf_get_special_section (const char *name,
			       const mirt_elf_special_section *spec,
			       unsigned int rela)
{
  size_t len = strlen (name);
  for (; spec->prefix != nullptr; spec++)
    {
      size_t plen = spec->prefix_length;
      if (len < plen || memcmp (name, spec->prefix, plen) != 0)
	continue;
      int suffix = spec->suffix_length;
      if (suffix == 0)
	{
	  if (name[plen] != 0)
	    continue;
	}
      else if (suffix == -1)
	{
	  /* ".rel" must not swallow ".rela..." names of sections that use
	     addends.  */
	  if (spec->type == SHT_REL && rela && name[plen] != '.'
	      && name[plen] != 0)
	    continue;
	}
      else if (suffix == -2)
	{
	  if (name[plen] != 0 && name[plen] != '.')
	    continue;
	}
      else
	{
	  size_t slen = (size_t) suffix;
	  if (len < plen + slen
	      || memcmp (name + len - slen, spec->prefix + plen, slen) != 0)
	    continue;
	}
      return spec;
    }
  return nullptr;
}

const mirt_elf_special_section *
_mirt_elf_get_sec_type_attr (mirt *abfd, asection *sec)
{
  if (sec->name == nullptr)
    return nullptr;
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (bed->special_sections != nullptr)
    {
      const mirt_elf_special_section *ssect
	= _mirt_elf_get_special_section (sec->name, bed->special_sections,
					 sec->use_rela_p);
      if (ssect != nullptr)
	return ssect;
    }
  if (sec->name[0] != '.')
    return nullptr;
  int i = sec->name[1] - 'b';
  if (i < 0 || i >= (int) (sizeof special_sections
			   / sizeof special_sections[0]))
    return nullptr;
  const mirt_elf_special_section *spec = special_sections[i];
  if (spec == nullptr)
    return nullptr;
  return _mirt_elf_get_special_section (sec->name, spec, sec->use_rela_p);
}
