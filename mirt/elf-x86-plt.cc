/* Synthetic "name@plt" symbols from the PLT sections of x86 executables
   and shared objects: each entry's indirect jump names a GOT slot, and
   the dynamic relocation of that slot names the function.  */

#include "mirt/elf-x86-plt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mirt/error.h"
#include "mirt/reloc.h"
#include "mirt/section.h"

namespace {

/* Relocation types whose slot a PLT entry may jump through; the numbers
   of GLOB_DAT and JUMP_SLOT are the same on both machines.  */
constexpr unsigned int r_glob_dat = 6;
constexpr unsigned int r_jump_slot = 7;
constexpr unsigned int r_x86_64_irelative = 37;
constexpr unsigned int r_386_irelative = 42;

int32_t
get_le32s (const uint8_t *p)
{
  uint32_t v = (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16
	       | (uint32_t) p[3] << 24;
  return (int32_t) v;
}

/* Where the i386 position-independent entries' base register points.  */
bool
find_got_base (mirt *abfd, mirt_vma *got)
{
  asection *sec = mirt_get_section_by_name (abfd, ".got.plt");
  if (sec == nullptr)
    sec = mirt_get_section_by_name (abfd, ".got");
  if (sec == nullptr)
    return false;
  *got = sec->vma;
  return true;
}

void
free_contents (x86_plt_scan *plts, unsigned int nplts)
{
  for (unsigned int i = 0; i < nplts; i++)
    {
      free (plts[i].contents);
      plts[i].contents = nullptr;
    }
}

} // namespace

bool
x86_plt_read_contents (mirt *abfd, x86_plt_scan *plt, bool *stop)
{
  *stop = false;
  asection *sec = mirt_get_section_by_name (abfd, plt->name);
  if (sec == nullptr || sec->size == 0 || (sec->flags & SEC_HAS_CONTENTS) == 0)
    return false;
  uint8_t *buf = nullptr;
  if (!mirt_malloc_and_get_section (abfd, sec, &buf))
    {
      free (buf);
      *stop = true;
      return false;
    }
  plt->sec = sec;
  plt->contents = buf;
  return true;
}

long
x86_elf_synthetic_from_plts (mirt *abfd, long count, long relsize,
			     mirt_vma got_addr, x86_plt_scan *plts,
			     unsigned int nplts, asymbol **dynsyms,
			     asymbol **ret)
{
  *ret = nullptr;
  if (count == 0 || relsize <= 0)
    {
      free_contents (plts, nplts);
      return -1;
    }

  const bool is_i386 = get_elf_backend_data (abfd)->target_id == I386_ELF_DATA;
  const unsigned int r_irelative = is_i386 ? r_386_irelative
					   : r_x86_64_irelative;
  const bool class64 = get_elf_backend_data (abfd)->s->elfclass == ELFCLASS64;

  std::vector<arelent *> rels ((size_t) relsize / sizeof (arelent *) + 1);
  long nrels = mirt_canonicalize_dynamic_reloc (abfd, rels.data (), dynsyms);
  if (nrels < 1)
    {
      free_contents (plts, nplts);
      return -1;
    }
  rels.resize ((size_t) nrels);
  std::stable_sort (rels.begin (), rels.end (),
		    [] (const arelent *a, const arelent *b) {
		      return a->address < b->address;
		    });

  size_t size = (size_t) count * sizeof (asymbol);
  for (const arelent *r : rels)
    {
      const asymbol *s = r->sym_slot != nullptr ? *r->sym_slot : nullptr;
      size += (s != nullptr && s->name != nullptr ? strlen (s->name) : 0) + 5;
      if (r->addend != 0)
	size += class64 ? 24 : 16;
    }
  asymbol *block = (asymbol *) malloc (size);
  if (block == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      free_contents (plts, nplts);
      return -1;
    }
  char *names = (char *) (block + count);
  char *names_end = (char *) block + size;

  /* A slot named by several entries gets one symbol, the first's.  The
     handle's cached relocations are left untouched.  */
  std::vector<bool> claimed (rels.size (), false);
  bool have_got = false;
  mirt_vma got_base = got_addr;
  long n = 0;

  for (unsigned int j = 0; j < nplts && n < count; j++)
    {
      const x86_plt_scan *plt = &plts[j];
      if (plt->contents == nullptr || plt->plt_entry_size == 0)
	continue;
      const bool pic = (plt->kind & x86_plt_pic) != 0;
      if (is_i386 && pic && !have_got)
	{
	  if (got_base == (mirt_vma) -1 && !find_got_base (abfd, &got_base))
	    continue;
	  have_got = true;
	}
      long first = (plt->kind & x86_plt_lazy) != 0 ? 1 : 0;
      for (long k = first; k < plt->count && n < count; k++)
	{
	  uint64_t off = (uint64_t) k * plt->plt_entry_size;
	  if (off + plt->plt_got_offset + 4 > plt->sec->size)
	    break;
	  int64_t disp = get_le32s (plt->contents + off + plt->plt_got_offset);
	  mirt_vma slot;
	  if (!is_i386)
	    slot = plt->sec->vma + off + plt->plt_got_insn_size + disp;
	  else if (pic)
	    slot = got_base + disp;
	  else
	    slot = (uint32_t) disp;
	  if (is_i386)
	    slot &= 0xffffffff;

	  auto it = std::lower_bound (rels.begin (), rels.end (), slot,
				      [] (const arelent *r, mirt_vma a) {
					return r->address < a;
				      });
	  if (it == rels.end ())
	    continue;
	  size_t ri = (size_t) (it - rels.begin ());
	  const arelent *r = *it;
	  if (r->address != slot || claimed[ri] || r->howto == nullptr
	      || r->sym_slot == nullptr || *r->sym_slot == nullptr)
	    continue;
	  unsigned int type = r->howto->type;
	  if (type != r_glob_dat && type != r_jump_slot && type != r_irelative)
	    continue;
	  claimed[ri] = true;

	  const asymbol *from = *r->sym_slot;
	  asymbol *s = &block[n];
	  *s = *from;
	  if ((s->flags & SYM_LOCAL) == 0)
	    s->flags |= SYM_GLOBAL;
	  s->flags &= ~SYM_SECTION;
	  s->flags |= SYM_SYNTHETIC;
	  s->section = plt->sec;
	  s->owner = plt->sec->owner;
	  s->value = off;
	  s->udata.p = nullptr;
	  s->name = names;

	  const char *base = from->name != nullptr ? from->name : "";
	  size_t room = (size_t) (names_end - names);
	  int len;
	  if (r->addend != 0 && type != r_jump_slot)
	    len = snprintf (names, room, "%s+0x%llx@plt", base,
			    (unsigned long long) (class64 ? r->addend
					 : (r->addend & 0xffffffff)));
	  else
	    len = snprintf (names, room, "%s@plt", base);
	  if (len < 0 || (size_t) len >= room)
	    break;
	  names += len + 1;
	  n++;
	}
    }

  free_contents (plts, nplts);
  if (n == 0)
    {
      /* Callers free the block only for a positive count.  */
      free (block);
      return -1;
    }
  *ret = block;
  return n;
}
