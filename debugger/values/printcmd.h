/* The machinery of the print, output, x and display commands: format
   letters, formatted printing of values and history entries, and the
   next address to examine.  The commands themselves are registered with
   the expression layer, which parses their arguments.  */

#ifndef DEBUGGER_VALUES_PRINTCMD_H
#define DEBUGGER_VALUES_PRINTCMD_H

#include "debugger/values/value.h"

struct ui_file;
struct value_print_options;
struct cmd_list_element;
class completion_tracker;

/* A parsed "/FMT".  */
struct format_data
{
  int count;
  char format;
  char size;
  bool show_tags;
  bool raw;
};

extern char last_print_format;
extern char last_examine_size;
extern int last_examine_count;
extern CORE_ADDR next_examine_address;
extern struct kivarch *next_examine_arch;

/* Parse the letters after "/" at *STRING_PTR with the defaults OFORMAT
   and OSIZE; advance *STRING_PTR past them and the blanks after.  */
extern struct format_data parse_format_letters (const char **string_ptr,
						int oformat, int osize);

/* Refuse what a print-style command CMDNAME cannot use.  */
extern void check_format_for_command (const struct format_data &fmt,
				      const char *cmdname);

/* Consume an optional "/FMT" at *EXPP for command CMDNAME into OPTS.  */
extern void print_command_parse_format (const char **expp,
					const char *cmdname,
					struct value_print_options *opts);

/* Print VAL with the size letter SIZE and OPTS on STREAM, as print and
   x do.  */
extern void print_value_formatted (struct value *val, int size,
				   const struct value_print_options *opts,
				   struct ui_file *stream);

/* Record VAL in the history and print "$N = " and the value.  */
extern void print_value (struct value *val,
			 const struct value_print_options &opts);

/* Print FMT.count units of memory at ADDR in the format FMT, as x
   does.  */
extern void examine_memory (struct format_data fmt, struct kivarch *arch,
			    CORE_ADDR addr);

/* Set the next address to examine and "$_".  */
extern void set_next_address (struct kivarch *arch, CORE_ADDR addr);

/* The completer of "x" and "display": a "/FMT" word, then an
   expression.  */
extern void display_and_x_command_completer (struct cmd_list_element *ignore,
					     completion_tracker &tracker,
					     const char *text,
					     const char *word);

#endif /* DEBUGGER_VALUES_PRINTCMD_H */
