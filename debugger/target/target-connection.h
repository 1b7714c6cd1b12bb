/* Target connections: each process-stratum target object that has been
   pushed on some inferior's stack is one numbered connection.  */

#ifndef DEBUGGER_TARGET_TARGET_CONNECTION_H
#define DEBUGGER_TARGET_TARGET_CONNECTION_H

#include <string>

struct target_ops;
class process_stratum_target;

/* Number and record T if it has no number yet.  */
extern void connection_list_add (process_stratum_target *t);

/* Announce and forget T's connection.  */
extern void connection_list_remove (process_stratum_target *t);

/* "SHORTNAME CONNECTION-STRING", or the short name alone.  */
extern std::string make_target_connection_string (process_stratum_target *t);

#endif /* DEBUGGER_TARGET_TARGET_CONNECTION_H */
