/* Generic queries that check a handle's format and forward to one slot
   of its vector, or answer from the vector's own data.  */

#include "mirt/mirt.h"
#include "libtorv/demangle.h"

#include <cstdlib>
#include <cstring>

const mirt_format_query_hooks *_mirt_elf_query_hooks;
const mirt_format_query_hooks *_mirt_ecoff_query_hooks;

namespace {

char *
default_demangle (const char *mangled, int options)
{
  return cplus_demangle_v3 (mangled, options);
}

} // namespace

char *(*_mirt_cplus_demangle) (const char *mangled, int options)
  = default_demangle;

namespace {

bool
is_elf (const mirt *abfd)
{
  return abfd->target != nullptr
	 && abfd->target->flavour == mirt_target_elf_flavour;
}

/* The hooks that keep a global pointer for ABFD: ELF and ECOFF objects
   only.  */
const mirt_format_query_hooks *
gp_hooks (const mirt *abfd)
{
  if (abfd == nullptr || abfd->target == nullptr
      || abfd->format != mirt_object)
    return nullptr;
  if (abfd->target->flavour == mirt_target_elf_flavour)
    return _mirt_elf_query_hooks;
  if (abfd->target->flavour == mirt_target_ecoff_flavour)
    return _mirt_ecoff_query_hooks;
  return nullptr;
}

} // namespace

long
mirt_get_reloc_upper_bound (mirt *abfd, asection *sect)
{
  if (abfd->format != mirt_object)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  return abfd->target->get_reloc_upper_bound (abfd, sect);
}

long
mirt_canonicalize_reloc (mirt *abfd, asection *sec, arelent **location,
			 asymbol **symbols)
{
  if (abfd->format != mirt_object)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  return abfd->target->canonicalize_reloc (abfd, sec, location, symbols);
}

bool
mirt_set_file_flags (mirt *abfd, uint32_t flags)
{
  if (abfd->format != mirt_object)
    {
      mirt_set_error (mirt_error_wrong_format);
      return false;
    }
  if (mirt_read_p (abfd))
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  abfd->flags = flags;
  if ((flags & abfd->target->object_flags) != flags)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  return true;
}

bool
mirt_set_start_address (mirt *abfd, mirt_vma vma)
{
  abfd->start_address = vma;
  return true;
}

int
mirt_get_arch_size (mirt *abfd)
{
  if (is_elf (abfd) && _mirt_elf_query_hooks != nullptr
      && _mirt_elf_query_hooks->arch_size != nullptr)
    return _mirt_elf_query_hooks->arch_size (abfd);
  return mirt_arch_bits_per_address (abfd) > 32 ? 64 : 32;
}

int
mirt_get_sign_extend_vma (mirt *abfd)
{
  if (is_elf (abfd) && _mirt_elf_query_hooks != nullptr
      && _mirt_elf_query_hooks->sign_extend_vma != nullptr)
    return _mirt_elf_query_hooks->sign_extend_vma (abfd);

  const char *name = abfd->target->name;
  static const char *const sign_extended[] = {
    "pe-i386", "pei-i386", "pe-x86-64", "pei-x86-64", "pe-aarch64-little",
    "pei-aarch64-little", "pe-arm-wince-little", "pei-arm-wince-little",
    "pei-loongarch64", "pei-riscv64-little", "aixcoff-rs6000",
    "aix5coff64-rs6000",
  };
  if (strncmp (name, "coff-go32", 9) == 0)
    return 1;
  for (const char *n : sign_extended)
    if (strcmp (name, n) == 0)
      return 1;
  if (strncmp (name, "mach-o", 6) == 0)
    return 0;
  mirt_set_error (mirt_error_wrong_format);
  return -1;
}

char *
mirt_demangle (mirt *abfd, const char *name, int options)
{
  bool skip_lead = false;
  if (abfd != nullptr && *name != '\0'
      && abfd->target->symbol_leading_char != '\0'
      && *name == abfd->target->symbol_leading_char)
    {
      name++;
      skip_lead = true;
    }

  const char *pre = name;
  while (*name == '.' || *name == '$')
    name++;
  size_t pre_len = (size_t) (name - pre);

  /* Version suffixes ("@plt", "@@VER") are not part of the mangling.  */
  char *alloc = nullptr;
  const char *suf = strchr (name, '@');
  if (suf != nullptr)
    {
      alloc = static_cast<char *> (_mirt_checked_malloc (suf - name + 1));
      if (alloc == nullptr)
	return nullptr;
      memcpy (alloc, name, suf - name);
      alloc[suf - name] = '\0';
      name = alloc;
    }

  char *res = _mirt_cplus_demangle != nullptr
	      ? _mirt_cplus_demangle (name, options) : nullptr;
  free (alloc);

  if (res == nullptr)
    {
      if (skip_lead)
	{
	  size_t len = strlen (pre);
	  char *copy = static_cast<char *> (_mirt_checked_malloc (len + 1));
	  if (copy != nullptr)
	    memcpy (copy, pre, len + 1);
	  return copy;
	}
      return nullptr;
    }

  if (pre_len != 0 || suf != nullptr)
    {
      size_t len = strlen (res);
      size_t suf_len = suf != nullptr ? strlen (suf) : 0;
      char *final = static_cast<char *>
	(_mirt_checked_malloc (pre_len + len + suf_len + 1));
      if (final != nullptr)
	{
	  memcpy (final, pre, pre_len);
	  memcpy (final + pre_len, res, len);
	  memcpy (final + pre_len + len, suf != nullptr ? suf : "",
		  suf_len + 1);
	}
      free (res);
      return final;
    }
  return res;
}

char *
mirt_core_file_failing_command (mirt *abfd)
{
  if (abfd->format != mirt_core)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  return abfd->target->core_file_failing_command (abfd);
}

int
mirt_core_file_failing_signal (mirt *abfd)
{
  if (abfd->format != mirt_core)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return 0;
    }
  return abfd->target->core_file_failing_signal (abfd);
}

int
mirt_core_file_pid (mirt *abfd)
{
  if (abfd->format != mirt_core)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return 0;
    }
  return abfd->target->core_file_pid (abfd);
}

bool
core_file_matches_executable_p (mirt *core_mirt, mirt *exec_mirt)
{
  if (core_mirt->format != mirt_core || exec_mirt->format != mirt_object)
    {
      mirt_set_error (mirt_error_wrong_format);
      return false;
    }
  return core_mirt->target->core_file_matches_executable_p (core_mirt,
							    exec_mirt);
}

bool
generic_core_file_matches_executable_p (mirt *core_mirt, mirt *exec_mirt)
{
  if (core_mirt == nullptr || exec_mirt == nullptr)
    return true;
  if (core_mirt->format != mirt_core)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return true;
    }
  const char *core = core_mirt->target->core_file_failing_command (core_mirt);
  if (core == nullptr)
    return true;
  const char *exec = exec_mirt->filename;
  if (exec == nullptr)
    return true;
  const char *c = strrchr (core, '/');
  const char *e = strrchr (exec, '/');
  return strcmp (c != nullptr ? c + 1 : core, e != nullptr ? e + 1 : exec)
	 == 0;
}

uint64_t
mirt_get_gp_size (mirt *abfd)
{
  const mirt_format_query_hooks *h = gp_hooks (abfd);
  return h != nullptr && h->get_gp_size != nullptr ? h->get_gp_size (abfd)
						    : 0;
}

void
mirt_set_gp_size (mirt *abfd, uint64_t size)
{
  const mirt_format_query_hooks *h = gp_hooks (abfd);
  if (h != nullptr && h->set_gp_size != nullptr)
    h->set_gp_size (abfd, size);
}

mirt_vma
_mirt_read_gp_value (mirt *abfd)
{
  const mirt_format_query_hooks *h = gp_hooks (abfd);
  return h != nullptr && h->get_gp_value != nullptr ? h->get_gp_value (abfd)
						     : 0;
}

void
_mirt_set_gp_value (mirt *abfd, mirt_vma value)
{
  if (abfd == nullptr)
    MIRT_FAIL ();
  const mirt_format_query_hooks *h = gp_hooks (abfd);
  if (h != nullptr && h->set_gp_value != nullptr)
    h->set_gp_value (abfd, value);
}

void
mirt_set_gp_value (mirt *abfd, mirt_vma value)
{
  _mirt_set_gp_value (abfd, value);
}

bool
mirt_record_phdr (mirt *abfd, unsigned long type, bool flags_valid,
		  uint32_t flags, bool at_valid, mirt_vma at,
		  bool includes_filehdr, bool includes_phdrs,
		  unsigned int count, asection **secs)
{
  if (!is_elf (abfd) || _mirt_elf_query_hooks == nullptr
      || _mirt_elf_query_hooks->record_phdr == nullptr)
    return true;
  return _mirt_elf_query_hooks->record_phdr (abfd, type, flags_valid, flags,
					     at_valid, at, includes_filehdr,
					     includes_phdrs, count, secs);
}

bool
mirt_alt_mach_code (mirt *abfd, int alternative)
{
  if (!is_elf (abfd) || _mirt_elf_query_hooks == nullptr
      || _mirt_elf_query_hooks->alt_mach_code == nullptr)
    return false;
  return _mirt_elf_query_hooks->alt_mach_code (abfd, alternative);
}

void *
_mirt_link_info_of (mirt *abfd)
{
  if (!is_elf (abfd) || _mirt_elf_query_hooks == nullptr
      || _mirt_elf_query_hooks->link_info_of == nullptr)
    return nullptr;
  return _mirt_elf_query_hooks->link_info_of (abfd);
}

namespace {

mirt_vma
emul_page_size (const char *target_name, bool max)
{
  const mirt_target *t = mirt_find_target (target_name, nullptr);
  if (t == nullptr || t->flavour != mirt_target_elf_flavour
      || _mirt_elf_query_hooks == nullptr)
    return 0;
  auto fn = max ? _mirt_elf_query_hooks->maxpagesize
		: _mirt_elf_query_hooks->commonpagesize;
  return fn != nullptr ? fn (t) : 0;
}

} // namespace

mirt_vma
mirt_emul_get_maxpagesize (const char *target_name)
{
  return emul_page_size (target_name, true);
}

mirt_vma
mirt_emul_get_commonpagesize (const char *target_name)
{
  return emul_page_size (target_name, false);
}
