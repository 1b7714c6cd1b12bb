/* The shared main routine of both programs and the start-up state it
   sets.  */

#ifndef DEBUGGER_TOP_MAIN_H
#define DEBUGGER_TOP_MAIN_H

#include <string>

#include "kivsupport/host-services.h"

class ui_file;

/* What a program entry hands to kiv_main.  */
struct captured_main_args
{
  int argc;
  char **argv;
  /* The interpreter to start with ("console", "tui", ...).  */
  const char *interpreter_p;
};

/* Runs the start-up sequence, then the command loop for ever.  Returns
   only when the start-up itself failed, with 1.  */
extern int kiv_main (captured_main_args *args);

/* The name of the interpreter chosen at start-up.  */
extern std::string interpreter_p;

/* Non-zero in batch mode (--batch, --batch-silent).  */
extern int batch_flag;
extern int batch_silent;

/* --return-child-result: exit with the debugged program's status.  */
extern int return_child_result;
extern int return_child_result_value;

/* --nx: read no init files.  */
extern int inhibit_kivinit;

/* --write: open executable and core files for writing.  */
extern bool write_files;

extern int readnow_symbol_files;
extern int readnever_symbol_files;

/* The serial line speed for remote debugging (-b, --baud); -1 when not
   given.  */
extern int baud_rate;

/* The debugger's working directory, current_directory, is declared
   with the other host services in kivsupport/host-services.h.  */

/* The program name as started (argument 0).  */
extern const char *kiv_program_name;

/* Prints the --help text to STREAM.  */
extern void print_usage_help (ui_file *stream);

#endif /* DEBUGGER_TOP_MAIN_H */
