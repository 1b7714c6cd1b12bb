/* Symbols as every object format presents them: one small record with a
   word of flag bits, the nm-style class letters, printing, minisymbols
   and the stabs line lookup.  */

#ifndef MIRT_SYMBOLS_H
#define MIRT_SYMBOLS_H

#include <cstdint>
#include <cstdio>

/* First, so that the target vector's slots that name the
   symbol-information record are read before the function of the same
   name below hides its tag.  */
#include "mirt/mirt.h"

/* Symbol flag bits.  */
enum : uint32_t
{
  SYM_NO_FLAGS = 0,
  SYM_LOCAL = 1u << 0,
  SYM_GLOBAL = 1u << 1,
  SYM_DEBUGGING = 1u << 2,
  SYM_FUNCTION = 1u << 3,
  SYM_KEEP = 1u << 5,
  SYM_ELF_COMMON = 1u << 6,
  SYM_WEAK = 1u << 7,
  SYM_SECTION = 1u << 8,
  SYM_OLD_COMMON = 1u << 9,
  SYM_NOT_AT_END = 1u << 10,
  SYM_CONSTRUCTOR = 1u << 11,
  SYM_WARNING = 1u << 12,
  SYM_INDIRECT = 1u << 13,
  SYM_FILE = 1u << 14,
  SYM_DYNAMIC = 1u << 15,
  SYM_OBJECT = 1u << 16,
  SYM_THREAD_LOCAL = 1u << 18,
  SYM_RELC = 1u << 19,
  SYM_SRELC = 1u << 20,
  SYM_SYNTHETIC = 1u << 21,
  SYM_INDIRECT_FUNCTION = 1u << 22,
  SYM_UNIQUE = 1u << 23,
  SYM_SECTION_USED = 1u << 24,
};

/* One symbol, allocated in its handle's pool.  A format's own symbol
   record begins with this one.  */
struct mirt_symbol
{
  mirt *owner;
  const char *name;
  /* Relative to the start of SECTION.  */
  uint64_t value;
  uint32_t flags;
  asection *section;
  union
  {
    void *p;
    uint64_t i;
  } udata;
};
typedef struct mirt_symbol asymbol;

/* What mirt_symbol_info fills; the stabs fields are the back ends'.
   The function of the same name hides the tag, so code names the record
   symbol_info.  */
struct mirt_symbol_info
{
  uint64_t value;
  char type;
  const char *name;
  unsigned char stab_type;
  char stab_other;
  short stab_desc;
  const char *stab_name;
};
typedef struct mirt_symbol_info symbol_info;

/* Entry points that call the handle's target vector.  */
long mirt_get_symtab_upper_bound (mirt *abfd);
long mirt_canonicalize_symtab (mirt *abfd, asymbol **location);
asymbol *mirt_make_empty_symbol (mirt *abfd);
void mirt_print_symbol (mirt *abfd, void *stream, asymbol *sym, int how);
void mirt_get_symbol_info (mirt *abfd, asymbol *sym, symbol_info *info);
const char *mirt_get_symbol_version_string (mirt *abfd, asymbol *sym, bool base_p,
					    bool *hidden);
bool mirt_is_local_label_name (mirt *abfd, const char *name);
bool mirt_is_target_special_symbol (mirt *abfd, asymbol *sym);
void *mirt_get_lineno (mirt *abfd, asymbol *sym);
bool mirt_find_nearest_line (mirt *abfd, asection *section, asymbol **symbols,
			     uint64_t offset, const char **filename,
			     const char **function, unsigned int *line);
bool mirt_find_nearest_line_discriminator (mirt *abfd, asection *section,
					   asymbol **symbols, uint64_t offset,
					   const char **filename, const char **function,
					   unsigned int *line, unsigned int *discriminator);
bool mirt_find_nearest_line_with_alt (mirt *abfd, const char *alt_filename,
				      asection *section, asymbol **symbols,
				      uint64_t offset, const char **filename,
				      const char **function, unsigned int *line,
				      unsigned int *discriminator);
bool mirt_find_line (mirt *abfd, asymbol **symbols, asymbol *symbol,
		     const char **filename, unsigned int *line);
bool mirt_find_inliner_info (mirt *abfd, const char **filename, const char **function,
			     unsigned int *line);
/* Null with the invalid-operation error where the format has none.  */
asymbol *mirt_make_debug_symbol (mirt *abfd);
long mirt_read_minisymbols (mirt *abfd, bool dynamic, void **minisymsp,
			    unsigned int *sizep);
asymbol *mirt_minisymbol_to_symbol (mirt *abfd, bool dynamic, const void *minisym,
				    asymbol *scratch);
long mirt_get_dynamic_symtab_upper_bound (mirt *abfd);
long mirt_canonicalize_dynamic_symtab (mirt *abfd, asymbol **location);
long mirt_get_synthetic_symtab (mirt *abfd, long symcount, asymbol **syms,
				long dynsymcount, asymbol **dynsyms, asymbol **ret);

/* A zeroed symbol owned by ABFD, from its pool; null when it is full.  */
asymbol *_mirt_generic_make_empty_symbol (mirt *abfd);

/* Classification and printing.  */
int mirt_decode_symclass (const asymbol *sym);
bool mirt_is_undefined_symclass (int symclass);
void mirt_symbol_info (const asymbol *sym, symbol_info *ret);
bool mirt_is_local_label (mirt *abfd, const asymbol *sym);
void mirt_print_symbol_vandf (mirt *abfd, FILE *stream, const asymbol *sym);
bool mirt_set_symtab (mirt *abfd, asymbol **location, unsigned int count);

/* Minisymbols: a symbol table as an array of symbol pointers.  */
long _mirt_generic_read_symbol_list (mirt *abfd, bool dynamic, void **minisymsp,
				     unsigned int *sizep);
asymbol *_mirt_generic_symbol_from_list (mirt *abfd, bool dynamic,
					 const void *minisym, asymbol *scratch);

/* Entries of vectors whose format has no symbols.  */
long _mirt_nosymbols_canonicalize_symtab (mirt *abfd, asymbol **location);
void _mirt_nosymbols_print_symbol (mirt *abfd, void *stream, asymbol *sym,
				   int how);
void _mirt_nosymbols_get_symbol_info (mirt *abfd, asymbol *sym, symbol_info *ret);
const char *_mirt_nosymbols_get_symbol_version_string (mirt *abfd, asymbol *sym,
							bool base_p, bool *hidden);
bool _mirt_nosymbols_is_local_label_name (mirt *abfd, const char *name);
void *_mirt_nosymbols_get_lineno (mirt *abfd, asymbol *sym);
bool _mirt_nosymbols_find_nearest_line (mirt *abfd, asymbol **symbols,
					asection *section, uint64_t offset,
					const char **filename, const char **function,
					unsigned int *line, unsigned int *discriminator);
bool _mirt_nosymbols_find_nearest_line_with_alt (mirt *abfd, const char *alt_filename,
						 asymbol **symbols, asection *section,
						 uint64_t offset, const char **filename,
						 const char **function, unsigned int *line,
						 unsigned int *discriminator);
bool _mirt_nosymbols_find_line (mirt *abfd, asymbol **symbols, asymbol *symbol,
				const char **filename, unsigned int *line);
bool _mirt_nosymbols_find_inliner_info (mirt *abfd, const char **filename,
					const char **function, unsigned int *line);
asymbol *_mirt_nosymbols_make_debug_symbol (mirt *abfd);
long _mirt_nosymbols_read_minisymbols (mirt *abfd, bool dynamic, void **minisymsp,
				       unsigned int *sizep);
asymbol *_mirt_nosymbols_minisymbol_to_symbol (mirt *abfd, bool dynamic,
					       const void *minisym, asymbol *scratch);
long _mirt_nosymbols_get_synthetic_symtab (mirt *abfd, long symcount, asymbol **syms,
					   long dynsymcount, asymbol **dynsyms,
					   asymbol **ret);

/* Line lookup over .stab/.stabstr.  *PINFO is the caller's cache slot,
   null before the first call.  */
bool _mirt_stabs_line_lookup (mirt *abfd, asymbol **symbols, asection *section,
			      uint64_t offset, bool *pfound, const char **pfilename,
			      const char **pfnname, unsigned int *pline, void **pinfo);
void _mirt_stabs_lookup_free (mirt *abfd, void **pinfo);

#endif /* MIRT_SYMBOLS_H */
