/* Symbols: the generic constructor, the nm-style classes, printing,
   minisymbols and the entries of formats without symbols.  */

#include "mirt/symbols.h"

#include <cstdlib>
#include <cstring>

#include "libtorv/safe-ctype.h"
#include "mirt/mirt.h"

asymbol *
_mirt_generic_make_empty_symbol (mirt *abfd)
{
  asymbol *sym = static_cast<asymbol *> (mirt_zalloc (abfd, sizeof (asymbol)));
  if (sym != nullptr)
    sym->owner = abfd;
  return sym;
}

/* Section names of PE files that classify their symbols whatever the
   section flags say.  */
struct named_section_class
{
  const char *prefix;
  char symclass;
};

static const named_section_class named_section_classes[] = {
  {".drectve", 'i'},
  {".edata", 'e'},
  {".idata", 'i'},
  {".pdata", 'p'},
};

/* The prefix counts when what follows it ends the name or starts a
   grouping suffix (".idata$5") or a number.  */
static int
class_from_section_name (const char *name)
{
  for (const named_section_class &c : named_section_classes)
    {
      size_t n = std::strlen (c.prefix);
      if (std::strncmp (name, c.prefix, n) == 0)
	{
	  char next = name[n];
	  if (next == '\0' || next == '$' || next == '.' || ISDIGIT (next))
	    return c.symclass;
	}
    }
  return 0;
}

static int
class_from_section (const asection *section)
{
  if (mirt_is_abs_section (section))
    return 'a';
  if (int c = class_from_section_name (section->name))
    return c;
  uint32_t flags = section->flags;
  if ((flags & SEC_CODE) != 0)
    return 't';
  if ((flags & SEC_DATA) != 0)
    {
      if ((flags & SEC_READONLY) != 0)
	return 'r';
      return (flags & SEC_SMALL_DATA) != 0 ? 'g' : 'd';
    }
  if ((flags & SEC_HAS_CONTENTS) == 0)
    return (flags & SEC_SMALL_DATA) != 0 ? 's' : 'b';
  if ((flags & SEC_DEBUGGING) != 0)
    return 'N';
  if ((flags & SEC_READONLY) != 0)
    return 'n';
  return '?';
}

int
mirt_decode_symclass (const asymbol *sym)
{
  if (sym == nullptr || sym->section == nullptr)
    return '?';
  const asection *section = sym->section;
  if ((section->flags & SEC_IS_COMMON) != 0)
    return (section->flags & SEC_SMALL_DATA) != 0 ? 'c' : 'C';
  if (mirt_is_und_section (section))
    {
      if ((sym->flags & SYM_WEAK) != 0)
	return (sym->flags & SYM_OBJECT) != 0 ? 'v' : 'w';
      return 'U';
    }
  if (mirt_is_ind_section (section))
    return 'I';
  if ((sym->flags & SYM_INDIRECT_FUNCTION) != 0)
    return 'i';
  if ((sym->flags & SYM_WEAK) != 0)
    return (sym->flags & SYM_OBJECT) != 0 ? 'V' : 'W';
  if ((sym->flags & SYM_UNIQUE) != 0)
    return 'u';
  if ((sym->flags & (SYM_LOCAL | SYM_GLOBAL)) == 0)
    return '?';

  int c = class_from_section (section);
  if ((sym->flags & SYM_GLOBAL) != 0)
    c = TOUPPER (c);
  return c;
}

bool
mirt_is_undefined_symclass (int symclass)
{
  return symclass == 'U' || symclass == 'w' || symclass == 'v';
}

void
mirt_symbol_info (const asymbol *sym, symbol_info *ret)
{
  ret->type = static_cast<char> (mirt_decode_symclass (sym));
  if (mirt_is_undefined_symclass (ret->type))
    ret->value = 0;
  else
    ret->value = sym->value + sym->section->vma;
  ret->name = sym->name;
}

bool
mirt_is_local_label (mirt *abfd, const asymbol *sym)
{
  if ((sym->flags & (SYM_GLOBAL | SYM_WEAK | SYM_SECTION | SYM_FILE)) != 0
      || sym->name == nullptr)
    return false;
  return abfd->target->is_local_label_name (abfd, sym->name);
}

bool
mirt_set_symtab (mirt *abfd, asymbol **location, unsigned int count)
{
  if (abfd->format != mirt_object || mirt_read_p (abfd))
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  abfd->outsymbols = location;
  abfd->symcount = count;
  return true;
}

void
mirt_print_symbol_vandf (mirt *abfd, FILE *stream, const asymbol *sym)
{
  uint64_t value = sym->value;
  if (sym->section != nullptr)
    value += sym->section->vma;
  mirt_fprintf_vma (abfd, stream, value);

  uint32_t f = sym->flags;
  char scope = ' ';
  if ((f & SYM_LOCAL) != 0 && (f & SYM_GLOBAL) != 0)
    scope = '!';
  else if ((f & SYM_LOCAL) != 0)
    scope = 'l';
  else if ((f & SYM_GLOBAL) != 0)
    scope = 'g';
  else if ((f & SYM_UNIQUE) != 0)
    scope = 'u';
  char indirect = (f & SYM_INDIRECT) != 0 ? 'I' : (f & SYM_INDIRECT_FUNCTION) != 0 ? 'i' : ' ';
  char debug = (f & SYM_DEBUGGING) != 0 ? 'd' : (f & SYM_DYNAMIC) != 0 ? 'D' : ' ';
  char kind = (f & SYM_FUNCTION) != 0 ? 'F'
	      : (f & SYM_FILE) != 0   ? 'f'
	      : (f & SYM_OBJECT) != 0 ? 'O'
				      : ' ';
  std::fprintf (stream, " %c%c%c%c%c%c%c", scope, (f & SYM_WEAK) != 0 ? 'w' : ' ',
		(f & SYM_CONSTRUCTOR) != 0 ? 'C' : ' ', (f & SYM_WARNING) != 0 ? 'W' : ' ',
		indirect, debug, kind);
}

long
_mirt_generic_read_symbol_list (mirt *abfd, bool dynamic, void **minisymsp,
				unsigned int *sizep)
{
  asymbol **syms = nullptr;
  long storage = dynamic ? abfd->target->get_dynamic_symtab_upper_bound (abfd)
			 : abfd->target->get_symtab_upper_bound (abfd);
  if (storage < 0)
    goto fail;
  if (storage == 0)
    return 0;

  syms = static_cast<asymbol **> (_mirt_checked_malloc (storage));
  if (syms == nullptr)
    goto fail;
  {
    long count = dynamic ? abfd->target->canonicalize_dynamic_symtab (abfd, syms)
			 : abfd->target->canonicalize_symtab (abfd, syms);
    if (count < 0)
      goto fail;
    if (count == 0)
      {
	std::free (syms);
	return 0;
      }
    *minisymsp = syms;
    *sizep = sizeof (asymbol *);
    return count;
  }

fail:
  mirt_set_error (mirt_error_no_symbols);
  std::free (syms);
  return -1;
}

asymbol *
_mirt_generic_symbol_from_list (mirt *, bool, const void *minisym, asymbol *)
{
  return *static_cast<asymbol *const *> (minisym);
}

long
_mirt_nosymbols_canonicalize_symtab (mirt *, asymbol **)
{
  return 0;
}

void
_mirt_nosymbols_print_symbol (mirt *, void *, asymbol *, int)
{
}

void
_mirt_nosymbols_get_symbol_info (mirt *, asymbol *, symbol_info *)
{
}

const char *
_mirt_nosymbols_get_symbol_version_string (mirt *, asymbol *, bool, bool *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

bool
_mirt_nosymbols_is_local_label_name (mirt *, const char *)
{
  return false;
}

void *
_mirt_nosymbols_get_lineno (mirt *, asymbol *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

bool
_mirt_nosymbols_find_nearest_line (mirt *, asymbol **, asection *, uint64_t,
				   const char **, const char **, unsigned int *,
				   unsigned int *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

bool
_mirt_nosymbols_find_nearest_line_with_alt (mirt *, const char *, asymbol **,
					    asection *, uint64_t, const char **,
					    const char **, unsigned int *,
					    unsigned int *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

bool
_mirt_nosymbols_find_line (mirt *, asymbol **, asymbol *, const char **, unsigned int *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

bool
_mirt_nosymbols_find_inliner_info (mirt *, const char **, const char **, unsigned int *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

asymbol *
_mirt_nosymbols_make_debug_symbol (mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

long
_mirt_nosymbols_read_minisymbols (mirt *, bool, void **, unsigned int *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return -1;
}

asymbol *
_mirt_nosymbols_minisymbol_to_symbol (mirt *, bool, const void *, asymbol *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

long
_mirt_nosymbols_get_synthetic_symtab (mirt *, long, asymbol **, long, asymbol **,
				      asymbol **)
{
  mirt_set_error (mirt_error_invalid_operation);
  return -1;
}
