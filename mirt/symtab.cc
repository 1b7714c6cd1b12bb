/* The symbol-table entry points: each calls the matching operation of the
   handle's target vector.  */

#include "mirt/symbols.h"

#include "mirt/mirt.h"

long
mirt_get_symtab_upper_bound (mirt *abfd)
{
  return abfd->target->get_symtab_upper_bound (abfd);
}

long
mirt_canonicalize_symtab (mirt *abfd, asymbol **location)
{
  return abfd->target->canonicalize_symtab (abfd, location);
}

asymbol *
mirt_make_empty_symbol (mirt *abfd)
{
  return abfd->target->make_empty_symbol (abfd);
}

void
mirt_print_symbol (mirt *abfd, void *stream, asymbol *sym, int how)
{
  abfd->target->print_symbol (abfd, stream, sym, how);
}

void
mirt_get_symbol_info (mirt *abfd, asymbol *sym, symbol_info *info)
{
  abfd->target->get_symbol_info (abfd, sym, info);
}

const char *
mirt_get_symbol_version_string (mirt *abfd, asymbol *sym, bool base_p, bool *hidden)
{
  return abfd->target->get_symbol_version_string (abfd, sym, base_p, hidden);
}

bool
mirt_is_local_label_name (mirt *abfd, const char *name)
{
  return abfd->target->is_local_label_name (abfd, name);
}

bool
mirt_is_target_special_symbol (mirt *abfd, asymbol *sym)
{
  return abfd->target->is_target_special_symbol (abfd, sym);
}

void *
mirt_get_lineno (mirt *abfd, asymbol *sym)
{
  return abfd->target->get_lineno (abfd, sym);
}

bool
mirt_find_nearest_line (mirt *abfd, asection *section, asymbol **symbols, uint64_t offset,
			const char **filename, const char **function, unsigned int *line)
{
  return abfd->target->find_nearest_line (abfd, symbols, section, offset, filename,
					  function, line, nullptr);
}

bool
mirt_find_nearest_line_discriminator (mirt *abfd, asection *section, asymbol **symbols,
				      uint64_t offset, const char **filename,
				      const char **function, unsigned int *line,
				      unsigned int *discriminator)
{
  return abfd->target->find_nearest_line (abfd, symbols, section, offset, filename,
					  function, line, discriminator);
}

bool
mirt_find_nearest_line_with_alt (mirt *abfd, const char *alt_filename, asection *section,
				 asymbol **symbols, uint64_t offset, const char **filename,
				 const char **function, unsigned int *line,
				 unsigned int *discriminator)
{
  return abfd->target->find_nearest_line_with_alt (abfd, alt_filename, symbols, section,
						   offset, filename, function, line,
						   discriminator);
}

bool
mirt_find_line (mirt *abfd, asymbol **symbols, asymbol *symbol, const char **filename,
		unsigned int *line)
{
  return abfd->target->find_line (abfd, symbols, symbol, filename, line);
}

bool
mirt_find_inliner_info (mirt *abfd, const char **filename, const char **function,
			unsigned int *line)
{
  return abfd->target->find_inliner_info (abfd, filename, function, line);
}

/* Some vectors leave this slot empty.  */
asymbol *
mirt_make_debug_symbol (mirt *abfd)
{
  if (abfd->target->make_debug_symbol == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  return abfd->target->make_debug_symbol (abfd);
}

long
mirt_read_minisymbols (mirt *abfd, bool dynamic, void **minisymsp, unsigned int *sizep)
{
  return abfd->target->read_minisymbols (abfd, dynamic, minisymsp, sizep);
}

asymbol *
mirt_minisymbol_to_symbol (mirt *abfd, bool dynamic, const void *minisym, asymbol *scratch)
{
  return abfd->target->minisymbol_to_symbol (abfd, dynamic, minisym, scratch);
}

long
mirt_get_dynamic_symtab_upper_bound (mirt *abfd)
{
  return abfd->target->get_dynamic_symtab_upper_bound (abfd);
}

long
mirt_canonicalize_dynamic_symtab (mirt *abfd, asymbol **location)
{
  return abfd->target->canonicalize_dynamic_symtab (abfd, location);
}

long
mirt_get_synthetic_symtab (mirt *abfd, long symcount, asymbol **syms, long dynsymcount,
			   asymbol **dynsyms, asymbol **ret)
{
  return abfd->target->get_synthetic_symtab (abfd, symcount, syms, dynsymcount, dynsyms,
					     ret);
}
