/* The PLT forms of x86-64 (and x32) and their recognition in existing
   executables and shared objects, for the synthetic "@plt" symbols.  The
   BND forms come only from old links; they are recognised, never made.  */

#include <cstdlib>
#include <cstring>

#include "mirt/elf-x86-plt.h"
#include "mirt/reloc.h"

namespace {

/* Lazy first entries: push GOT+8(%rip); [bnd] jmp *GOT+16(%rip); nop.  */
const uint8_t lazy_plt0[16] = { 0xff, 0x35, 8, 0, 0, 0, 0xff, 0x25,
				16, 0, 0, 0, 0x0f, 0x1f, 0x40, 0x00 };
const uint8_t lazy_bnd_plt0[16] = { 0xff, 0x35, 8, 0, 0, 0, 0xf2, 0xff,
				    0x25, 16, 0, 0, 0, 0x0f, 0x1f, 0x00 };

/* Lazy entries.  */
const uint8_t lazy_plt[16] = { 0xff, 0x25, 0, 0, 0, 0, 0x68, 0, 0, 0, 0,
			       0xe9, 0, 0, 0, 0 };
const uint8_t lazy_bnd_plt[16] = { 0x68, 0, 0, 0, 0, 0xf2, 0xe9, 0, 0, 0, 0,
				   0x0f, 0x1f, 0x44, 0x00, 0x00 };
const uint8_t lazy_ibt_bnd_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfa, 0x68, 0, 0, 0,
				       0, 0xf2, 0xe9, 0, 0, 0, 0, 0x90 };
const uint8_t lazy_ibt_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfa, 0x68, 0, 0, 0, 0,
				   0xe9, 0, 0, 0, 0, 0x66, 0x90 };

/* Non-lazy entries: [endbr64;] [bnd] jmp *slot(%rip); padding.  */
const uint8_t non_lazy_plt[8] = { 0xff, 0x25, 0, 0, 0, 0, 0x66, 0x90 };
const uint8_t non_lazy_bnd_plt[8] = { 0xf2, 0xff, 0x25, 0, 0, 0, 0, 0x90 };
const uint8_t non_lazy_ibt_bnd_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfa, 0xf2, 0xff,
					   0x25, 0, 0, 0, 0, 0x0f, 0x1f, 0x44,
					   0x00, 0x00 };
const uint8_t non_lazy_ibt_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfa, 0xff, 0x25, 0,
				       0, 0, 0, 0x66, 0x0f, 0x1f, 0x44, 0x00,
				       0x00 };

/* For the BND and IBT lazy forms the GOT fields describe the matching
   second-PLT entry: their lazy entries never jump through the GOT.  */
const x86_lazy_plt_shape lazy_shape = {
  lazy_plt0, 16, lazy_plt, 16, 2, 8, 2, 7, 12, 6, 16, 6, lazy_plt0, lazy_plt
};
const x86_lazy_plt_shape lazy_bnd_shape = {
  lazy_bnd_plt0, 16, lazy_bnd_plt, 16, 2, 9, 3, 1, 7, 7, 11, 0,
  lazy_bnd_plt0, lazy_bnd_plt
};
const x86_lazy_plt_shape lazy_ibt_bnd_shape = {
  lazy_bnd_plt0, 16, lazy_ibt_bnd_plt, 16, 2, 9, 7, 5, 11, 11, 15, 0,
  lazy_bnd_plt0, lazy_ibt_bnd_plt
};
const x86_lazy_plt_shape lazy_ibt_shape = {
  lazy_plt0, 16, lazy_ibt_plt, 16, 2, 8, 6, 5, 10, 10, 14, 0,
  lazy_plt0, lazy_ibt_plt
};

const x86_non_lazy_plt_shape non_lazy_shape = {
  non_lazy_plt, non_lazy_plt, 8, 2, 6
};
const x86_non_lazy_plt_shape non_lazy_bnd_shape = {
  non_lazy_bnd_plt, non_lazy_bnd_plt, 8, 3, 7
};
const x86_non_lazy_plt_shape non_lazy_ibt_bnd_shape = {
  non_lazy_ibt_bnd_plt, non_lazy_ibt_bnd_plt, 16, 7, 11
};
const x86_non_lazy_plt_shape non_lazy_ibt_shape = {
  non_lazy_ibt_plt, non_lazy_ibt_plt, 16, 6, 10
};

const uint8_t endbr64[4] = { 0xf3, 0x0f, 0x1e, 0xfa };

bool
starts_with (const uint8_t *p, const uint8_t *bytes, size_t n)
{
  return memcmp (p, bytes, n) == 0;
}

} // namespace

long
elf_x86_64_plt_synthetic_symbols (mirt *abfd, long, asymbol **,
				  long dynsymcount, asymbol **dynsyms,
				  asymbol **ret)
{
  *ret = nullptr;
  if ((abfd->flags & (MIRT_DYNAMIC | MIRT_EXEC_P)) == 0 || dynsymcount <= 0)
    return 0;
  long relsize = mirt_get_dynamic_reloc_upper_bound (abfd);
  if (relsize <= 0)
    return -1;

  const bool class64 = get_elf_backend_data (abfd)->s->elfclass == ELFCLASS64;
  /* 64-bit IBT PLTs of old links carry BND prefixes; x32 ones never do.  */
  const x86_lazy_plt_shape *lazy_ibt = class64 ? &lazy_ibt_bnd_shape
					       : &lazy_ibt_shape;
  const x86_non_lazy_plt_shape *non_lazy_ibt
    = class64 ? &non_lazy_ibt_bnd_shape : &non_lazy_ibt_shape;
  const size_t ibt_cmp = class64 ? 7 : 6;
  const x86_lazy_plt_shape *lazy = &lazy_shape;
  const x86_non_lazy_plt_shape *non_lazy = &non_lazy_shape;

  x86_plt_scan plts[] = {
    { ".plt", nullptr, nullptr, x86_plt_unknown, 0, 0, 0, 0 },
    { ".plt.got", nullptr, nullptr, x86_plt_non_lazy, 0, 0, 0, 0 },
    { ".plt.sec", nullptr, nullptr, x86_plt_second, 0, 0, 0, 0 },
    { ".plt.bnd", nullptr, nullptr, x86_plt_second, 0, 0, 0, 0 },
  };
  const unsigned int nplts = sizeof plts / sizeof plts[0];

  long count = 0;
  for (unsigned int j = 0; j < nplts; j++)
    {
      x86_plt_scan *plt = &plts[j];
      bool is_plt = plt->kind == x86_plt_unknown;
      bool stop;
      if (!x86_plt_read_contents (abfd, plt, &stop))
	{
	  if (stop)
	    break;
	  continue;
	}
      const uint8_t *c = plt->contents;
      const mirt_size_type size = plt->sec->size;
      int kind = x86_plt_unknown;
      const x86_lazy_plt_shape *lazy_found = nullptr;
      const x86_non_lazy_plt_shape *non_lazy_found = nullptr;

      if (is_plt && size >= 2 * (mirt_size_type) lazy->plt_entry_size)
	{
	  if (starts_with (c, lazy->plt0_entry, 2) && c[6] == 0xff
	      && c[7] == 0x25)
	    {
	      /* endbr64; push $0 after the first entry: an IBT PLT whose
		 entries only push; the second PLT jumps.  */
	      if (starts_with (c + 16, endbr64, 4) && c[20] == 0x68
		  && c[21] == 0x00)
		{
		  kind = x86_plt_lazy_second;
		  lazy_found = &lazy_ibt_shape;
		}
	      else
		{
		  kind = x86_plt_lazy;
		  lazy_found = lazy;
		}
	    }
	  else if (starts_with (c, lazy_bnd_shape.plt0_entry, 2)
		   && c[6] == 0xf2 && c[7] == 0xff && c[8] == 0x25)
	    {
	      kind = x86_plt_lazy_second;
	      lazy_found = starts_with (c + 16, lazy_ibt->plt_entry, ibt_cmp)
			   ? lazy_ibt : &lazy_bnd_shape;
	    }
	}
      if (kind == x86_plt_unknown)
	{
	  if (size >= non_lazy->plt_entry_size
	      && starts_with (c, non_lazy->plt_entry, non_lazy->plt_got_offset))
	    {
	      kind = x86_plt_non_lazy;
	      non_lazy_found = non_lazy;
	    }
	  else if (size >= 8 && c[0] == 0xf2 && c[1] == 0xff && c[2] == 0x25)
	    {
	      kind = x86_plt_second;
	      non_lazy_found = &non_lazy_bnd_shape;
	    }
	  else if (size >= 16)
	    {
	      if (starts_with (c, non_lazy_ibt->plt_entry, ibt_cmp))
		{
		  kind = x86_plt_second;
		  non_lazy_found = non_lazy_ibt;
		}
	      else if (class64 && starts_with (c, endbr64, 4) && c[4] == 0xff
		       && c[5] == 0x25)
		{
		  kind = x86_plt_second;
		  non_lazy_found = &non_lazy_ibt_shape;
		}
	    }
	}
      if (kind == x86_plt_unknown)
	{
	  free (plt->contents);
	  plt->contents = nullptr;
	  continue;
	}

      plt->kind = kind;
      if (lazy_found != nullptr)
	{
	  lazy = lazy_found;
	  plt->plt_got_offset = lazy->plt_got_offset;
	  plt->plt_got_insn_size = lazy->plt_got_insn_size;
	  plt->plt_entry_size = lazy->plt_entry_size;
	}
      else
	{
	  non_lazy = non_lazy_found;
	  plt->plt_got_offset = non_lazy->plt_got_offset;
	  plt->plt_got_insn_size = non_lazy->plt_got_insn_size;
	  plt->plt_entry_size = non_lazy->plt_entry_size;
	}
      if (kind == x86_plt_lazy_second)
	plt->count = 0;
      else
	{
	  plt->count = (long) (size / plt->plt_entry_size);
	  count += plt->count - (kind == x86_plt_lazy ? 1 : 0);
	}
    }

  return x86_elf_synthetic_from_plts (abfd, count, relsize, 0, plts, nplts,
				      dynsyms, ret);
}
