/* Synthetic "name@plt" symbols for ELF back ends whose PLT entries sit
   at addresses the back end can compute from the index of their PLT
   relocation (the record's plt_sym_val hook).  */

#include <cstdlib>
#include <cstring>

#include "mirt/elf-mirt.h"
#include "mirt/error.h"
#include "mirt/memory.h"
#include "mirt/reloc.h"
#include "mirt/section.h"
#include "mirt/symbols.h"

long
_mirt_elf_get_synthetic_symtab (mirt *abfd, long, asymbol **,
				long dynsymcount, asymbol **dynsyms,
				asymbol **ret)
{
  *ret = nullptr;
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (dynsymcount <= 0 || (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) == 0
      || bed == nullptr || bed->plt_sym_val == nullptr)
    return 0;

  const char *relplt_name = bed->relplt_name;
  if (relplt_name == nullptr)
    relplt_name = bed->rela_plts_and_copies_p ? ".rela.plt" : ".rel.plt";
  asection *relplt = mirt_get_section_by_name (abfd, relplt_name);
  if (relplt == nullptr)
    return 0;
  const Elf_Internal_Shdr *hdr = &elf_section_data (relplt)->this_hdr;
  if (hdr->sh_link != elf_tdata (abfd)->dynsymtab_section
      || (hdr->sh_type != SHT_REL && hdr->sh_type != SHT_RELA))
    return 0;
  asection *plt = mirt_get_section_by_name (abfd, ".plt");
  if (plt == nullptr)
    return 0;

  if (!bed->s->slurp_reloc_table (abfd, relplt, dynsyms, true))
    return -1;

  /* No entries: nothing to make.  (An empty block here would be lost:
     callers free the result only for a positive count.)  */
  if (hdr->sh_entsize == 0)
    return 0;

  const unsigned int step = bed->s->int_rels_per_ext_rel;
  uint64_t count = hdr->sh_size / hdr->sh_entsize;
  const arelent *rels = relplt->relocation;
  if (rels == nullptr || count == 0)
    return 0;
  const size_t hex_room = bed->s->elfclass == ELFCLASS32 ? 11 : 19;

  size_t size = count * sizeof (asymbol);
  for (uint64_t i = 0; i < count; i += step)
    {
      const arelent *p = &rels[i];
      const asymbol *s = p->sym_slot != nullptr ? *p->sym_slot : nullptr;
      size += (s != nullptr && s->name != nullptr ? strlen (s->name) : 0) + 5;
      if (p->addend != 0)
	size += hex_room;
    }
  asymbol *block = (asymbol *) malloc (size);
  if (block == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      return -1;
    }
  char *names = (char *) (block + count);
  long n = 0;
  for (uint64_t i = 0; i < count; i += step)
    {
      const arelent *p = &rels[i];
      mirt_vma addr = bed->plt_sym_val ((mirt_vma) (i / step), plt, p);
      if (addr == (mirt_vma) -1)
	continue;
      const asymbol *from = p->sym_slot != nullptr ? *p->sym_slot : nullptr;
      if (from == nullptr)
	continue;
      asymbol *s = &block[n];
      *s = *from;
      if ((s->flags & SYM_LOCAL) == 0)
	s->flags |= SYM_GLOBAL;
      s->flags |= SYM_SYNTHETIC;
      s->section = plt;
      s->value = addr - plt->vma;
      s->udata.p = nullptr;
      s->name = names;
      size_t len = from->name != nullptr ? strlen (from->name) : 0;
      if (len != 0)
	memcpy (names, from->name, len);
      names += len;
      if (p->addend != 0)
	{
	  char buf[30];
	  memcpy (names, "+0x", 3);
	  names += 3;
	  mirt_sprintf_vma (abfd, buf, p->addend);
	  const char *digits = buf;
	  while (digits[0] == '0' && digits[1] != '\0')
	    digits++;
	  size_t dlen = strlen (digits);
	  memcpy (names, digits, dlen);
	  names += dlen;
	}
      memcpy (names, "@plt", 5);
      names += 5;
      n++;
    }
  if (n == 0)
    {
      free (block);
      return 0;
    }
  *ret = block;
  return n;
}
