/* Signal names and the host's signal numbers.  */

#include "kivsupport/signals.h"

#include <csignal>
#include <cstring>

#include "kivsupport/errors.h"

namespace
{

struct signal_info
{
  const char *symbol;
  const char *name;
  const char *string;
};

const signal_info signals[] = {
#define SET(symbol, value, name, string) { #symbol, name, string },
#include "kivsupport/signals.def"
#undef SET
};

static_assert (sizeof (signals) / sizeof (signals[0])
	       == KIV_SIGNAL_LAST + 1, "one row per value");

bool
in_range (enum kiv_signal sig)
{
  return (int) sig >= KIV_SIGNAL_FIRST && (int) sig <= KIV_SIGNAL_LAST;
}

/* The host's named signals and ours.  Where the host gives two names to
   one number, the first row wins when converting from the host.  */
struct host_signal
{
  int host;
  enum kiv_signal sig;
};

const host_signal host_signals[] = {
#ifdef SIGHUP
  { SIGHUP, KIV_SIGNAL_HUP },
#endif
#ifdef SIGINT
  { SIGINT, KIV_SIGNAL_INT },
#endif
#ifdef SIGQUIT
  { SIGQUIT, KIV_SIGNAL_QUIT },
#endif
#ifdef SIGILL
  { SIGILL, KIV_SIGNAL_ILL },
#endif
#ifdef SIGTRAP
  { SIGTRAP, KIV_SIGNAL_TRAP },
#endif
#ifdef SIGABRT
  { SIGABRT, KIV_SIGNAL_ABRT },
#endif
#ifdef SIGEMT
  { SIGEMT, KIV_SIGNAL_EMT },
#endif
#ifdef SIGFPE
  { SIGFPE, KIV_SIGNAL_FPE },
#endif
#ifdef SIGKILL
  { SIGKILL, KIV_SIGNAL_KILL },
#endif
#ifdef SIGBUS
  { SIGBUS, KIV_SIGNAL_BUS },
#endif
#ifdef SIGSEGV
  { SIGSEGV, KIV_SIGNAL_SEGV },
#endif
#ifdef SIGSYS
  { SIGSYS, KIV_SIGNAL_SYS },
#endif
#ifdef SIGPIPE
  { SIGPIPE, KIV_SIGNAL_PIPE },
#endif
#ifdef SIGALRM
  { SIGALRM, KIV_SIGNAL_ALRM },
#endif
#ifdef SIGTERM
  { SIGTERM, KIV_SIGNAL_TERM },
#endif
#ifdef SIGURG
  { SIGURG, KIV_SIGNAL_URG },
#endif
#ifdef SIGSTOP
  { SIGSTOP, KIV_SIGNAL_STOP },
#endif
#ifdef SIGTSTP
  { SIGTSTP, KIV_SIGNAL_TSTP },
#endif
#ifdef SIGCONT
  { SIGCONT, KIV_SIGNAL_CONT },
#endif
#ifdef SIGCHLD
  { SIGCHLD, KIV_SIGNAL_CHLD },
#endif
#ifdef SIGTTIN
  { SIGTTIN, KIV_SIGNAL_TTIN },
#endif
#ifdef SIGTTOU
  { SIGTTOU, KIV_SIGNAL_TTOU },
#endif
#ifdef SIGIO
  { SIGIO, KIV_SIGNAL_IO },
#endif
#ifdef SIGXCPU
  { SIGXCPU, KIV_SIGNAL_XCPU },
#endif
#ifdef SIGXFSZ
  { SIGXFSZ, KIV_SIGNAL_XFSZ },
#endif
#ifdef SIGVTALRM
  { SIGVTALRM, KIV_SIGNAL_VTALRM },
#endif
#ifdef SIGPROF
  { SIGPROF, KIV_SIGNAL_PROF },
#endif
#ifdef SIGWINCH
  { SIGWINCH, KIV_SIGNAL_WINCH },
#endif
#ifdef SIGLOST
  { SIGLOST, KIV_SIGNAL_LOST },
#endif
#ifdef SIGUSR1
  { SIGUSR1, KIV_SIGNAL_USR1 },
#endif
#ifdef SIGUSR2
  { SIGUSR2, KIV_SIGNAL_USR2 },
#endif
#ifdef SIGPWR
  { SIGPWR, KIV_SIGNAL_PWR },
#endif
#ifdef SIGPOLL
  { SIGPOLL, KIV_SIGNAL_POLL },
#endif
#ifdef SIGWIND
  { SIGWIND, KIV_SIGNAL_WIND },
#endif
#ifdef SIGPHONE
  { SIGPHONE, KIV_SIGNAL_PHONE },
#endif
#ifdef SIGWAITING
  { SIGWAITING, KIV_SIGNAL_WAITING },
#endif
#ifdef SIGLWP
  { SIGLWP, KIV_SIGNAL_LWP },
#endif
#ifdef SIGDANGER
  { SIGDANGER, KIV_SIGNAL_DANGER },
#endif
#ifdef SIGGRANT
  { SIGGRANT, KIV_SIGNAL_GRANT },
#endif
#ifdef SIGRETRACT
  { SIGRETRACT, KIV_SIGNAL_RETRACT },
#endif
#ifdef SIGMSG
  { SIGMSG, KIV_SIGNAL_MSG },
#endif
#ifdef SIGSOUND
  { SIGSOUND, KIV_SIGNAL_SOUND },
#endif
#ifdef SIGSAK
  { SIGSAK, KIV_SIGNAL_SAK },
#endif
#ifdef SIGPRIO
  { SIGPRIO, KIV_SIGNAL_PRIO },
#endif
#ifdef SIGCANCEL
  { SIGCANCEL, KIV_SIGNAL_CANCEL },
#endif
#ifdef SIGINFO
  { SIGINFO, KIV_SIGNAL_INFO },
#endif
#ifdef SIGLIBRT
  { SIGLIBRT, KIV_SIGNAL_LIBRT },
#endif
};

/* The real-time signal numbered N, or KIV_SIGNAL_UNKNOWN.  The
   real-time values were added in three runs, hence three offsets.  */
enum kiv_signal
realtime_signal (int n)
{
  if (n == 32)
    return KIV_SIGNAL_REALTIME_32;
  if (n >= 33 && n <= 63)
    return (enum kiv_signal) (n - 33 + KIV_SIGNAL_REALTIME_33);
  if (n >= 64 && n <= 127)
    return (enum kiv_signal) (n - 64 + KIV_SIGNAL_REALTIME_64);
  return KIV_SIGNAL_UNKNOWN;
}

/* The number of real-time signal SIG, or -1 when it is not one.  */
int
realtime_number (enum kiv_signal sig)
{
  if (sig == KIV_SIGNAL_REALTIME_32)
    return 32;
  if (sig >= KIV_SIGNAL_REALTIME_33 && sig <= KIV_SIGNAL_REALTIME_63)
    return sig - KIV_SIGNAL_REALTIME_33 + 33;
  if (sig >= KIV_SIGNAL_REALTIME_64 && sig <= KIV_SIGNAL_REALTIME_127)
    return sig - KIV_SIGNAL_REALTIME_64 + 64;
  return -1;
}

/* The host's number for SIG in *HOSTSIG; false when it has none.  */
bool
to_host (enum kiv_signal sig, int *hostsig)
{
  *hostsig = 0;
  if (sig == KIV_SIGNAL_0)
    return true;

  for (const host_signal &hs : host_signals)
    if (hs.sig == sig)
      {
	*hostsig = hs.host;
	return true;
      }

#if defined(SIGRTMIN) && defined(SIGRTMAX)
  int n = realtime_number (sig);
  if (n >= 0 && n >= SIGRTMIN && n <= SIGRTMAX)
    {
      *hostsig = n;
      return true;
    }
#endif

  return false;
}

}

const char *
kiv_signal_to_symbol_string (enum kiv_signal sig)
{
  kiv_assert ((int) sig >= KIV_SIGNAL_FIRST && (int) sig <= KIV_SIGNAL_LAST);
  return signals[sig].symbol;
}

const char *
kiv_signal_to_string (enum kiv_signal sig)
{
  if (in_range (sig))
    return signals[sig].string;
  return signals[KIV_SIGNAL_UNKNOWN].string;
}

const char *
kiv_signal_to_name (enum kiv_signal sig)
{
  if (in_range (sig) && signals[sig].name != nullptr)
    return signals[sig].name;
  return "?";
}

enum kiv_signal
kiv_signal_from_name (const char *name)
{
  /* "0" and the sentinel are not signals a user can name.  */
  for (int sig = KIV_SIGNAL_HUP; sig < KIV_SIGNAL_LAST; sig++)
    if (signals[sig].name != nullptr && strcmp (name, signals[sig].name) == 0)
      return (enum kiv_signal) sig;
  return KIV_SIGNAL_UNKNOWN;
}

enum kiv_signal
kiv_signal_from_host (int hostsig)
{
  if (hostsig == 0)
    return KIV_SIGNAL_0;

  for (const host_signal &hs : host_signals)
    if (hs.host == hostsig)
      return hs.sig;

#if defined(SIGRTMIN) && defined(SIGRTMAX)
  if (hostsig >= SIGRTMIN && hostsig <= SIGRTMAX)
    return realtime_signal (hostsig);
#endif

  return KIV_SIGNAL_UNKNOWN;
}

int
kiv_signal_to_host_p (enum kiv_signal sig)
{
  int hostsig;
  return to_host (sig, &hostsig);
}

int
kiv_signal_to_host (enum kiv_signal sig)
{
  int hostsig;
  if (!to_host (sig, &hostsig))
    {
      warning ("Signal %s does not exist on this system.",
	       kiv_signal_to_name (sig));
      return 0;
    }
  return hostsig;
}
