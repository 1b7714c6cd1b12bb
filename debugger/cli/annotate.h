/* Annotations: markers in the command-line output ("\n\032\032NAME\n")
   that let a front end reading a terminal or a pipe find where things
   begin and end.  Each is written only at the annotation levels that
   ask for it.  */

#ifndef DEBUGGER_CLI_ANNOTATE_H
#define DEBUGGER_CLI_ANNOTATE_H

/* A quit ended a command.  */
extern void annotate_quit ();

/* An error ended a command.  */
extern void annotate_error ();

/* An error message follows (written to the error stream).  */
extern void annotate_error_begin ();

#endif /* DEBUGGER_CLI_ANNOTATE_H */
