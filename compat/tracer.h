// The tracing layer's bookkeeping: every traced process with its LWPs, and
// the engine that turns the host's per-thread stops into stops of whole
// processes.  Internal to compat/; the implementation files that include
// this also include the host's <sys/ptrace.h>.

#ifndef COMPAT_TRACER_H
#define COMPAT_TRACER_H

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>

#include "compat/ptrace-abi.h"

namespace compat {

// One event of an LWP in BSD terms, as PT_LWPINFO shows it.
struct lwp_event
{
  int signo = 0;              // the stop signal (host numbering)
  int pl_event = PL_EVENT_NONE;
  int flags = 0;
  fbsd_siginfo_t siginfo {};
  pid_t child_pid = 0;
  unsigned syscall_code = 0;
  unsigned syscall_narg = 0;
};

struct lwp_state
{
  pid_t tid = 0;
  bool stopped = false;          // in a host ptrace-stop now
  bool exited = false;           // gone, as far as the debugger knows
  bool awaiting_reap = false;    // gone, but the host's exit report is due
  bool at_exit_stop = false;     // stopped on its way out
  bool parked = false;           // the first LWP, gone, but held in its
                                 // exit stop while other LWPs live
  bool suspended = false;        // PT_SUSPEND
  bool stepping = false;         // the last resume was a single step
  bool new_lwp = false;          // waiting for its first stop
  bool has_event = false;        // an event not yet reported (held)
  uint64_t event_seq = 0;        // arrival order of held events
  unsigned last_syscall = 0;     // number at the last system-call entry
  lwp_event event;               // the held event
  lwp_event info;                // what PT_LWPINFO shows while stopped
  int deliver_signal = 0;        // passed on at the next resume
  // Debug registers as the debugger set them; new LWPs and fork children
  // are given their creator's.
  uint64_t dr[8] = {};
  bool dr_pending = false;       // dr[] must still be written to the host
};

// LWP ids shown to the debugger are the host thread ids with this bit set,
// so that they never equal a process id (the host gives a process's first
// thread the process id as its thread id).
constexpr pid_t lwp_id_bit = 0x40000000;
inline pid_t lwp_id_of_tid (pid_t tid) { return tid | lwp_id_bit; }
inline bool is_lwp_id (pid_t id) { return id > 0 && (id & lwp_id_bit) != 0; }
inline pid_t tid_of_lwp_id (pid_t id) { return id & ~lwp_id_bit; }

enum class run_state
{
  running,     // resumed; no event seen yet
  stopping,    // an event arrived; the other LWPs are being stopped
  stopped,     // every live LWP is held stopped
};

struct proc_state
{
  pid_t pid = 0;
  std::map<pid_t, lwp_state> lwps;
  uint32_t event_mask = FBSD_PTRACE_DEFAULT;
  run_state state = run_state::running;
  bool report_ready = false;     // a stop or an exit waits for waitpid
  int report_status = 0;
  pid_t reporter = 0;            // the LWP whose event is the current stop
  bool exited = false;           // report_status is an exit
  bool attach_stop = false;      // the stop that PT_ATTACH owes
  bool fork_child = false;       // first stop is to be flagged CHILD
  bool killed = false;           // PT_KILL: no more LWP events
  bool dying = false;            // every LWP but an exec'ing one is being
                                 // killed: no more LWP events
  bool syscall_stops = false;    // resumed with PT_SYSCALL
  int mem_fd = -1;               // /proc/PID/mem
};

// The table of traced processes.  Everything runs on the thread that
// issues the requests (the host binds tracing to the tracer thread).
class tracer
{
public:
  static tracer &get ();

  proc_state *find_proc (pid_t pid);
  // The process of an id that is a process id or an LWP id.
  proc_state *find_owner (pid_t id);
  lwp_state *find_lwp (proc_state *p, pid_t tid);

  // Start tracing a child that asked for it and is stopped at its exec.
  proc_state *adopt (pid_t pid);
  int attach (pid_t pid);
  int detach (proc_state *p, int sig);
  int kill_proc (proc_state *p);

  // Resume every LWP not suspended; STEP_TID steps, SIG is delivered to
  // SIGNAL_TID.
  int resume (proc_state *p, pid_t step_tid, pid_t signal_tid, int sig,
              bool syscall_stops);
  // The LWP that a request naming the whole process acts on.
  lwp_state *default_lwp (proc_state *p);

  pid_t wait (pid_t pid, int *status, int options);

  int mem_fd (proc_state *p);
  void forget (pid_t pid);

private:
  tracer () = default;

  // Collect host events without blocking; true if any was handled.
  bool pump ();
  void handle_status (proc_state *p, lwp_state *l, int status);
  void handle_exit (proc_state *p, lwp_state *l, int status);
  void handle_exit_stop (proc_state *p, lwp_state *l);
  bool killed_with_process (proc_state *p, lwp_state *l);
  void start_dying (proc_state *p);
  void let_die (lwp_state *l);
  void release_parked (proc_state *p);
  void reap_exited (proc_state *p);
  bool find_unknown_lwps (proc_state *p);
  void wake_waiter ();
  void hold_event (proc_state *p, lwp_state *l, const lwp_event &ev);
  // Stop every LWP of P (the process is to report), then form the report.
  void begin_stopping (proc_state *p);
  void maybe_finish_stop (proc_state *p);
  void form_report (proc_state *p, lwp_state *reporter);
  bool resume_lwp (proc_state *p, lwp_state *l, bool step, int sig);
  void continue_quietly (proc_state *p, lwp_state *l);
  int adopt_traced_children ();
  void apply_debug_registers (lwp_state *l);
  lwp_state *new_lwp (proc_state *p, pid_t tid, const lwp_state *creator);
  void inherit_debug_registers (lwp_state *l, const lwp_state *creator);
  proc_state *new_proc (pid_t pid);

  std::map<pid_t, std::unique_ptr<proc_state>> procs_;
  uint64_t next_seq_ = 1;
};

// Translation helpers (siginfo.cc).
void host_to_fbsd_siginfo (const void *host_siginfo, fbsd_siginfo_t *out);
int host_to_fbsd_si_code (int signo, int code);

// Register records (regs.cc); TID must be in a host ptrace-stop.
int get_regs (pid_t tid, struct reg *r);
int set_regs (pid_t tid, const struct reg *r);
int get_debug_register (pid_t tid, int n, uint64_t *value);
int set_debug_register (pid_t tid, int n, uint64_t value);

} // namespace compat

#endif
