/* Rebuilding an ELF image from another process's memory, for images the
   system maps without a file to read (the vDSO of a live process).  The
   loadable segments are read back into their file positions; the result
   is an in-memory handle that the caller recognises like any file.  */

#include "mirt/elf-generic.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "mirt/elf32-class.h"

namespace {

typedef int (*memory_reader) (mirt_vma, uint8_t *, mirt_size_type);

/* A failed read of target memory keeps the reader's error number for
   the caller's message.  */
mirt *
reader_failed (int err)
{
  mirt_set_error (mirt_error_system_call);
  errno = err;
  return nullptr;
}

uint64_t
align_down (uint64_t value, uint64_t align)
{
  return value & -align;
}

mirt *
from_remote_memory (mirt *templ, mirt_vma ehdr_vma, mirt_size_type size,
		    mirt_vma *loadbasep, memory_reader read_memory,
		    const elf_size_info *s)
{
  unsigned char x_ehdr[64];
  int err = read_memory (ehdr_vma, x_ehdr, s->sizeof_ehdr);
  if (err != 0)
    return reader_failed (err);
  if (!_mirt_elf_ident_matches (templ, x_ehdr, s->elfclass))
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }
  Elf_Internal_Ehdr ehdr;
  _mirt_elf_swap_ehdr_in (templ, s, x_ehdr, &ehdr);
  if (ehdr.e_phentsize != s->sizeof_phdr || ehdr.e_phnum == 0)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  std::vector<unsigned char> x_phdrs ((size_t) ehdr.e_phnum * s->sizeof_phdr);
  err = read_memory (ehdr_vma + ehdr.e_phoff, x_phdrs.data (),
		     x_phdrs.size ());
  if (err != 0)
    return reader_failed (err);
  std::vector<Elf_Internal_Phdr> phdrs (ehdr.e_phnum);
  for (unsigned int i = 0; i < ehdr.e_phnum; i++)
    _mirt_elf_swap_phdr_in (templ, s, &x_phdrs[(size_t) i * s->sizeof_phdr],
			    &phdrs[i]);

  unsigned int opb = mirt_octets_per_byte (templ, nullptr);
  if (opb == 0)
    opb = 1;
  uint64_t high_offset = 0;
  const Elf_Internal_Phdr *first = nullptr, *last = nullptr;
  mirt_vma loadbase = 0;
  for (const Elf_Internal_Phdr &p : phdrs)
    {
      if (p.p_type != PT_LOAD)
	continue;
      uint64_t end = p.p_offset + p.p_filesz;
      if (end > high_offset)
	{
	  high_offset = end;
	  last = &p;
	}
      if (first == nullptr)
	{
	  uint64_t align = p.p_align > 1 ? p.p_align * opb : 1;
	  if (align_down (p.p_offset, align) == 0)
	    {
	      first = &p;
	      loadbase = ehdr_vma - align_down (p.p_vaddr, align) / opb;
	    }
	}
    }
  if (high_offset == 0)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  /* The section headers are worth having only if the image holds
     them.  */
  uint64_t shdr_end = 0;
  if (ehdr.e_shoff != 0 && ehdr.e_shnum != 0 && ehdr.e_shentsize != 0)
    {
      shdr_end = ehdr.e_shoff + (uint64_t) ehdr.e_shnum * ehdr.e_shentsize;
      const elf_backend_data *bed = get_elf_backend_data (templ);
      if (last->p_filesz != last->p_memsz)
	/* The loader cleared the memory after the last file part, where
	   the section headers would have been.  */
	;
      else if (size >= shdr_end)
	high_offset = size;
      else if (bed->minpagesize > 1)
	{
	  uint64_t file_end = last->p_offset + last->p_filesz;
	  uint64_t page_end = (file_end + bed->minpagesize - 1)
			      & -bed->minpagesize;
	  if (shdr_end > file_end && page_end >= shdr_end)
	    high_offset = shdr_end;
	}
    }

  uint8_t *image = static_cast<uint8_t *> (calloc (1, high_offset));
  if (image == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      return nullptr;
    }
  for (const Elf_Internal_Phdr &p : phdrs)
    {
      if (p.p_type != PT_LOAD)
	continue;
      uint64_t start = p.p_offset;
      uint64_t end = p.p_offset + p.p_filesz;
      mirt_vma vaddr = p.p_vaddr;
      if (&p == first)
	{
	  vaddr -= start;
	  start = 0;
	}
      if (&p == last)
	end = high_offset;
      if (end > high_offset)
	end = high_offset;
      if (end <= start)
	continue;
      err = read_memory (loadbase + vaddr / opb, image + start, end - start);
      if (err != 0)
	{
	  free (image);
	  return reader_failed (err);
	}
    }

  if (high_offset < shdr_end)
    {
      ehdr.e_shoff = 0;
      ehdr.e_shnum = 0;
      ehdr.e_shstrndx = 0;
    }
  /* Write back the (possibly edited) header in file form.  */
  if (s->elfclass == ELFCLASS32)
    _mirt_elf32_swap_ehdr_out (templ, &ehdr,
			       reinterpret_cast<Elf32_External_Ehdr *> (image));
  else
    _mirt_elf64_swap_ehdr_out (templ, &ehdr,
			       reinterpret_cast<Elf64_External_Ehdr *> (image));

  mirt_in_memory *bim
    = static_cast<mirt_in_memory *> (malloc (sizeof (mirt_in_memory)));
  mirt *nbfd = bim != nullptr ? _mirt_allocate_handle () : nullptr;
  if (nbfd == nullptr || mirt_set_filename (nbfd, "<in-memory>") == nullptr)
    {
      if (nbfd != nullptr)
	_mirt_delete_handle (nbfd);
      free (bim);
      free (image);
      return nullptr;
    }
  bim->size = high_offset;
  bim->buffer = image;
  nbfd->target = templ->target;
  nbfd->iovec = &_mirt_memory_iovec;
  nbfd->stream = bim;
  nbfd->flags = MIRT_IN_MEMORY;
  nbfd->origin = 0;
  nbfd->direction = read_direction;
  nbfd->mtime = time (nullptr);
  nbfd->mtime_set = 1;
  if (loadbasep != nullptr)
    *loadbasep = loadbase;
  return nbfd;
}

} // namespace

mirt *
_mirt_elf64_mirt_from_remote_memory (mirt *templ, mirt_vma ehdr_vma,
				     mirt_size_type size, mirt_vma *loadbasep,
				     memory_reader read_memory)
{
  return from_remote_memory (templ, ehdr_vma, size, loadbasep, read_memory,
			     &_mirt_elf64_size_info);
}

mirt *
_mirt_elf32_mirt_from_remote_memory (mirt *templ, mirt_vma ehdr_vma,
				     mirt_size_type size, mirt_vma *loadbasep,
				     memory_reader read_memory)
{
  return from_remote_memory (templ, ehdr_vma, size, loadbasep, read_memory,
			     &_mirt_elf32_size_info);
}

namespace {

/* The library's entry point for images from memory reaches the builder
   of the template's back end through this hook.  */
mirt *
from_remote_memory_of_backend (mirt *templ, mirt_vma ehdr_vma,
			       mirt_size_type size, mirt_vma *loadbasep,
			       mirt_read_memory_func read_memory)
{
  const elf_backend_data *bed = get_elf_backend_data (templ);
  if (bed == nullptr || bed->elf_backend_mirt_from_remote_memory == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  return bed->elf_backend_mirt_from_remote_memory (templ, ehdr_vma, size,
						   loadbasep, read_memory);
}

struct install_hook
{
  install_hook ()
  {
    _mirt_elf_from_remote_memory_hook = from_remote_memory_of_backend;
  }
} install_hook_once;

} // namespace
