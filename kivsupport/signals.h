/* Target-independent signal numbers, their names and descriptions, and
   the conversions to and from the host's numbers.  */

#ifndef KIVSUPPORT_SIGNALS_H
#define KIVSUPPORT_SIGNALS_H

/* A fixed type: numbers from the wire or a core file may lie outside the
   table and must still be representable.  */
enum kiv_signal : int
{
#define SET(symbol, value, name, string) symbol = value,
#include "kivsupport/signals.def"
#undef SET

  KIV_SIGNAL_FIRST = KIV_SIGNAL_0,
};

/* The enumerator's spelling, e.g. "KIV_SIGNAL_INT".  SIG must be a valid
   value.  */
extern const char *kiv_signal_to_symbol_string (enum kiv_signal sig);

/* The description shown to users; "Unknown signal" outside the range.  */
extern const char *kiv_signal_to_string (enum kiv_signal sig);

/* The short name, e.g. "SIGINT"; "?" when there is none.  */
extern const char *kiv_signal_to_name (enum kiv_signal sig);

/* The signal whose short name is NAME exactly; KIV_SIGNAL_UNKNOWN when
   none is.  */
extern enum kiv_signal kiv_signal_from_name (const char *name);

/* The host's signal number HOSTSIG as a kiv_signal.  */
extern enum kiv_signal kiv_signal_from_host (int hostsig);

/* Whether SIG exists on the host.  */
extern int kiv_signal_to_host_p (enum kiv_signal sig);

/* The host's number for SIG; warns and returns 0 when it has none.  */
extern int kiv_signal_to_host (enum kiv_signal sig);

#endif /* KIVSUPPORT_SIGNALS_H */
