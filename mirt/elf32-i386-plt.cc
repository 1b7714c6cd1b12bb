/* The PLT forms of i386 and their recognition in existing executables
   and shared objects, for the synthetic "@plt" symbols.  Entries of
   position-dependent code jump through absolute GOT addresses; those of
   position-independent code through %ebx, which holds the GOT base.  */

#include <cstdlib>
#include <cstring>

#include "mirt/elf-x86-plt.h"
#include "mirt/reloc.h"

namespace {

const uint8_t lazy_plt0[12] = { 0xff, 0x35, 0, 0, 0, 0, 0xff, 0x25,
				0, 0, 0, 0 };
const uint8_t lazy_plt[16] = { 0xff, 0x25, 0, 0, 0, 0, 0x68, 0, 0, 0, 0,
			       0xe9, 0, 0, 0, 0 };
const uint8_t pic_lazy_plt0[12] = { 0xff, 0xb3, 4, 0, 0, 0, 0xff, 0xa3,
				    8, 0, 0, 0 };
const uint8_t pic_lazy_plt[16] = { 0xff, 0xa3, 0, 0, 0, 0, 0x68, 0, 0, 0, 0,
				   0xe9, 0, 0, 0, 0 };
const uint8_t lazy_ibt_plt0[16] = { 0xff, 0x35, 0, 0, 0, 0, 0xff, 0x25,
				    0, 0, 0, 0, 0x0f, 0x1f, 0x40, 0x00 };
const uint8_t pic_lazy_ibt_plt0[16] = { 0xff, 0xb3, 4, 0, 0, 0, 0xff, 0xa3,
					8, 0, 0, 0, 0x0f, 0x1f, 0x40, 0x00 };
/* endbr32; push index; jmp first entry; nop.  */
const uint8_t lazy_ibt_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfb, 0x68, 0, 0, 0, 0,
				   0xe9, 0, 0, 0, 0, 0x66, 0x90 };

const uint8_t non_lazy_plt[8] = { 0xff, 0x25, 0, 0, 0, 0, 0x66, 0x90 };
const uint8_t pic_non_lazy_plt[8] = { 0xff, 0xa3, 0, 0, 0, 0, 0x66, 0x90 };
const uint8_t non_lazy_ibt_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfb, 0xff, 0x25,
				       0, 0, 0, 0, 0x66, 0x0f, 0x1f, 0x44,
				       0x00, 0x00 };
const uint8_t pic_non_lazy_ibt_plt[16] = { 0xf3, 0x0f, 0x1e, 0xfb, 0xff,
					   0xa3, 0, 0, 0, 0, 0x66, 0x0f,
					   0x1f, 0x44, 0x00, 0x00 };

const x86_lazy_plt_shape lazy_shape = {
  lazy_plt0, 12, lazy_plt, 16, 2, 8, 2, 7, 12, 6, 16, 6,
  pic_lazy_plt0, pic_lazy_plt
};
const x86_lazy_plt_shape lazy_ibt_shape = {
  lazy_ibt_plt0, 16, lazy_ibt_plt, 16, 2, 8, 6, 5, 10, 10, 14, 0,
  pic_lazy_ibt_plt0, lazy_ibt_plt
};
const x86_non_lazy_plt_shape non_lazy_shape = {
  non_lazy_plt, pic_non_lazy_plt, 8, 2, 6
};
const x86_non_lazy_plt_shape non_lazy_ibt_shape = {
  non_lazy_ibt_plt, pic_non_lazy_ibt_plt, 16, 6, 10
};

} // namespace

long
elf_i386_get_synthetic_symtab (mirt *abfd, long, asymbol **,
			       long dynsymcount, asymbol **dynsyms,
			       asymbol **ret)
{
  *ret = nullptr;
  if ((abfd->flags & (MIRT_DYNAMIC | MIRT_EXEC_P)) == 0 || dynsymcount <= 0)
    return 0;
  long relsize = mirt_get_dynamic_reloc_upper_bound (abfd);
  if (relsize <= 0)
    return -1;

  /* VxWorks links make only the lazy form.  */
  const elf_target_os os = get_elf_backend_data (abfd)->target_os;
  const x86_lazy_plt_shape *lazy = &lazy_shape;
  const x86_non_lazy_plt_shape *non_lazy = nullptr;
  const x86_lazy_plt_shape *lazy_ibt = nullptr;
  const x86_non_lazy_plt_shape *non_lazy_ibt = nullptr;
  if (os == is_normal || os == is_solaris)
    {
      non_lazy = &non_lazy_shape;
      lazy_ibt = &lazy_ibt_shape;
      non_lazy_ibt = &non_lazy_ibt_shape;
    }

  x86_plt_scan plts[] = {
    { ".plt", nullptr, nullptr, x86_plt_unknown, 0, 0, 0, 0 },
    { ".plt.got", nullptr, nullptr, x86_plt_non_lazy, 0, 0, 0, 0 },
    { ".plt.sec", nullptr, nullptr, x86_plt_second, 0, 0, 0, 0 },
  };
  const unsigned int nplts = sizeof plts / sizeof plts[0];

  long count = 0;
  bool any_pic = false;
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

      if (is_plt
	  && size >= (mirt_size_type) lazy->plt0_entry_size
		       + lazy->plt_entry_size)
	{
	  if (memcmp (c, lazy->plt0_entry, 2) == 0)
	    {
	      kind = x86_plt_lazy;
	      if (lazy_ibt != nullptr
		  && memcmp (c + 16, lazy_ibt->plt_entry, 6) == 0)
		kind = x86_plt_lazy_second;
	    }
	  else if (memcmp (c, lazy->pic_plt0_entry, 2) == 0)
	    {
	      kind = x86_plt_lazy | x86_plt_pic;
	      if (lazy_ibt != nullptr
		  && memcmp (c + 16, lazy_ibt->pic_plt_entry, 6) == 0)
		kind = x86_plt_lazy_second | x86_plt_pic;
	    }
	}
      if (kind == x86_plt_unknown && non_lazy != nullptr
	  && size >= non_lazy->plt_entry_size)
	{
	  /* The IBT entries differ from their PIC forms only after the
	     endbr32.  */
	  size_t n = non_lazy == non_lazy_ibt ? 6 : 2;
	  if (memcmp (c, non_lazy->plt_entry, n) == 0)
	    kind = x86_plt_non_lazy;
	  else if (memcmp (c, non_lazy->pic_plt_entry, n) == 0)
	    kind = x86_plt_pic;
	}
      if (kind == x86_plt_unknown && non_lazy_ibt != nullptr
	  && size >= non_lazy_ibt->plt_entry_size)
	{
	  if (memcmp (c, non_lazy_ibt->plt_entry, 6) == 0)
	    kind = x86_plt_second;
	  else if (memcmp (c, non_lazy_ibt->pic_plt_entry, 6) == 0)
	    kind = x86_plt_second | x86_plt_pic;
	  if (kind != x86_plt_unknown)
	    non_lazy = non_lazy_ibt;
	}
      if (kind == x86_plt_unknown)
	{
	  free (plt->contents);
	  plt->contents = nullptr;
	  continue;
	}

      plt->kind = kind;
      if ((kind & x86_plt_lazy) != 0)
	{
	  plt->plt_got_offset = lazy->plt_got_offset;
	  plt->plt_got_insn_size = lazy->plt_got_insn_size;
	  plt->plt_entry_size = lazy->plt_entry_size;
	}
      else
	{
	  plt->plt_got_offset = non_lazy->plt_got_offset;
	  plt->plt_got_insn_size = non_lazy->plt_got_insn_size;
	  plt->plt_entry_size = non_lazy->plt_entry_size;
	}
      if ((kind & x86_plt_pic) != 0)
	any_pic = true;
      if ((kind & x86_plt_lazy_second) == x86_plt_lazy_second)
	plt->count = 0;
      else
	{
	  plt->count = (long) (size / plt->plt_entry_size);
	  count += plt->count - ((kind & x86_plt_lazy) != 0 ? 1 : 0);
	}
    }

  return x86_elf_synthetic_from_plts (abfd, count, relsize,
				      any_pic ? (mirt_vma) -1 : 0, plts,
				      nplts, dynsyms, ret);
}
