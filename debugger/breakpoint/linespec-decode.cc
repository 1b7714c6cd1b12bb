/* Decoding location specifications into source-and-line results for
   the commands that need no canonical forms.  */

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/symtab/source-lines.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"

std::vector<symtab_and_line>
decode_line_1 (const location_spec *locspec, int flags,
	       struct program_space *search_pspace,
	       struct symtab *default_symtab, int default_line)
{
  linespec_parser parser (flags, current_language, search_pspace,
			  default_symtab, default_line, nullptr);
  scoped_restore_current_program_space restore_pspace;
  return location_spec_to_sals (&parser, locspec);
}

std::vector<symtab_and_line>
decode_line_with_current_source (const char *string, int flags)
{
  if (string == nullptr)
    error ("Empty line specification.");

  symtab_and_line cursal = get_current_source_symtab_and_line ();

  location_spec_up locspec
    = string_to_location_spec (&string, current_language);
  std::vector<symtab_and_line> sals
    = decode_line_1 (locspec.get (), flags, cursal.pspace, cursal.symtab,
		     cursal.line);

  if (*string != '\0')
    error ("Junk at end of line specification: %s", string);

  return sals;
}
