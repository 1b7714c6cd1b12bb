/* The current source position and the printing of source lines.  */

#ifndef DEBUGGER_SYMTAB_SOURCE_LINES_H
#define DEBUGGER_SYMTAB_SOURCE_LINES_H

#include <climits>

#include "debugger/symtab/symtab.h"
#include "kivsupport/enum-flags.h"

/* How print_source_lines behaves.  */
enum print_source_lines_flag
{
  /* No warning when the file cannot be opened.  */
  PRINT_SOURCE_LINES_NOERROR = (1 << 0),

  /* Every line starts with the file name and ":".  */
  PRINT_SOURCE_LINES_FILENAME = (1 << 1)
};
DEF_ENUM_FLAGS_TYPE (enum print_source_lines_flag,
		     print_source_lines_flags);

/* A range of lines: START up to, not including, STOP.  */

class source_lines_range
{
public:
  enum direction
  {
    FORWARD = 0,
    BACKWARD = 1
  };

  /* The lines a listing from STARTLINE in direction DIR shows.  */
  explicit source_lines_range (int startline, direction dir = FORWARD);

  source_lines_range (int startline, int stopline)
    : m_startline (startline), m_stopline (stopline)
  {}

  int startline () const { return m_startline; }
  int stopline () const { return m_stopline; }

private:
  int m_startline;
  int m_stopline;
};

/* The "listsize" setting, and the range of the last listing.  */
extern int get_lines_to_list ();
extern int get_first_line_listed ();

/* The current source position of the current program space; pc and end
   are 0.  */
extern symtab_and_line get_current_source_symtab_and_line ();

/* Make SAL's symtab and line the position of its program space; the old
   position is returned.  */
extern symtab_and_line set_current_source_symtab_and_line
  (const symtab_and_line &sal);

/* Forget the current program space's position.  */
extern void clear_current_source_symtab_and_line ();

/* Make sure there is a position, choosing one near "main"; an error
   when no symbols are loaded.  */
extern void set_default_source_symtab_and_line ();

/* Choose a position near "main", or in some file.  */
extern void select_source_symtab ();

/* Print lines LINE up to STOPLINE (excluded) of S.  */
extern void print_source_lines (struct symtab *s, int line, int stopline,
				print_source_lines_flags flags);
extern void print_source_lines (struct symtab *s, source_lines_range range,
				print_source_lines_flags flags);

/* The number of lines of S's file; 0 when it cannot be read.  */
extern int last_symtab_line (struct symtab *s);

/* Forget the file the printer tried last.  */
extern void forget_last_listed_source ();

/* Forget the current source position and the last file listed when
   they belong to OBJFILE, which is going away.  */
extern void forget_source_position_of (struct objfile *objfile);

#endif /* DEBUGGER_SYMTAB_SOURCE_LINES_H */
