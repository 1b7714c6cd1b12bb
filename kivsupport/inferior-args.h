/* Joining an inferior's argument vector into its argument line.  */

#ifndef KIVSUPPORT_INFERIOR_ARGS_H
#define KIVSUPPORT_INFERIOR_ARGS_H

#include <string>

#include "kivsupport/array-view.h"

/* Whether inferiors are started through the user's shell.  */
extern bool startup_with_shell;

/* ARGV joined with spaces; quoted for the shell when inferiors start
   through it.  Without the shell an argument holding white space cannot
   be passed, which is an error.  */
extern std::string
construct_inferior_arguments (kiv::array_view<char *const> argv);

#endif /* KIVSUPPORT_INFERIOR_ARGS_H */
