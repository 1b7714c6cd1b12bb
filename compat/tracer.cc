// The event engine: host per-thread ptrace stops become stops of whole
// processes, one report each, with every other LWP held stopped and any
// event it had kept as its own pending report.

#include "compat/tracer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace compat {

namespace {

// Every process is traced "seized": stops are requested with an interrupt
// that never becomes a signal, so no stray SIGSTOP is left to swallow.
const long trace_options = PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK
                           | PTRACE_O_TRACEVFORK | PTRACE_O_TRACEVFORKDONE
                           | PTRACE_O_TRACEEXEC | PTRACE_O_TRACESYSGOOD
                           | PTRACE_O_TRACEEXIT;

pid_t
host_wait (pid_t tid, int *status, int flags)
{
  for (;;)
    {
      pid_t r = ::waitpid (tid, status, flags | __WALL);
      if (r < 0 && errno == EINTR)
        continue;
      return r;
    }
}

int
stop_status (int signo)
{
  return (signo << 8) | 0x7f;
}

lwp_event
trap_event (int flags)
{
  lwp_event ev;
  ev.signo = SIGTRAP;
  ev.pl_event = PL_EVENT_SIGNAL;
  ev.flags = flags;
  return ev;
}

// The signal information of a stop the layer makes up (the attach stop).
lwp_event
sigstop_event ()
{
  lwp_event ev;
  ev.signo = SIGSTOP;
  ev.pl_event = PL_EVENT_SIGNAL;
  ev.flags = PL_FLAG_SI;
  ev.siginfo.si_signo = SIGSTOP;
  ev.siginfo.si_code = FBSD_SI_USER;
  ev.siginfo.si_pid = getpid ();
  ev.siginfo.si_uid = getuid ();
  return ev;
}

bool
dr_active (const lwp_state &l)
{
  return (l.dr[7] & 0xff) != 0;
}

// The host's per-task flag of a thread that is dying of a signal (one
// that kills its whole process, or the kill an exec deals to the other
// threads).  Set before the thread's exit stop.
const unsigned long pf_signaled = 0x400;

// The task flags of thread TID of process PID (field 9 of its stat
// record); 0 when they cannot be read.
unsigned long
task_flags (pid_t pid, pid_t tid)
{
  char path[96], buf[1024];
  snprintf (path, sizeof path, "/proc/%d/task/%d/stat", (int) pid, (int) tid);
  int fd = open (path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  ssize_t n = read (fd, buf, sizeof buf - 1);
  close (fd);
  if (n <= 0)
    return 0;
  buf[n] = '\0';
  // The command name may hold anything; the fields follow its last ')'.
  const char *p = strrchr (buf, ')');
  unsigned long flags = 0;
  char state;
  int ppid, pgrp, session, tty, tpgid;
  if (p == nullptr
      || sscanf (p + 1, " %c %d %d %d %d %d %lu", &state, &ppid, &pgrp,
                 &session, &tty, &tpgid, &flags) != 7)
    return 0;
  return flags;
}

// Whether a thread in its exit stop got there by calling exit_group (the
// system call that ends every thread of the process).
bool
in_exit_group (pid_t tid)
{
  struct user_regs_struct u;
  if (ptrace (PTRACE_GETREGS, tid, nullptr, &u) != 0)
    return false;
  const unsigned long long x32_bit = 0x40000000;
  if (u.cs == 0x23)
    return u.orig_rax == 252;   // the 32-bit number
  return (u.orig_rax & ~x32_bit) == SYS_exit_group;
}

// The tracer that traces thread TID of PID, or 0.
pid_t
tracer_of (pid_t pid, pid_t tid)
{
  char path[96], line[256];
  snprintf (path, sizeof path, "/proc/%d/task/%d/status", (int) pid, (int) tid);
  FILE *f = fopen (path, "re");
  if (f == nullptr)
    return 0;
  pid_t tracer = 0;
  while (fgets (line, sizeof line, f) != nullptr)
    if (sscanf (line, "TracerPid: %d", &tracer) == 1)
      break;
  fclose (f);
  return tracer;
}

// The host's signal information of a trap, in BSD terms: STEPPING says
// that the LWP was resumed with a single step.
void
translate_trap (pid_t tid, bool stepping, const siginfo_t &si,
                fbsd_siginfo_t *out)
{
  // A step that ends on the way out of a system call is reported with the
  // breakpoint code, and one that enters a signal handler with a code of
  // its own (the signal number); both are trace traps to the BSD kernel.
  // An int3 that the step executed keeps its breakpoint code (the host
  // reports that as a kernel-sent signal).
  if (stepping && (si.si_code == TRAP_BRKPT || si.si_code == SIGTRAP))
    {
      out->si_code = FBSD_TRAP_TRACE;
      out->_reason._fault._trapno = 10;
    }
  // The BSD kernel gives the program counter at the trap as the address;
  // the host leaves it out for breakpoints, and its record of a step into
  // a handler holds a process id there.
  if ((out->si_code == FBSD_TRAP_BRKPT || out->si_code == FBSD_TRAP_TRACE)
      && (out->si_addr == nullptr || si.si_code == SIGTRAP))
    {
      struct user_regs_struct u;
      if (ptrace (PTRACE_GETREGS, tid, nullptr, &u) == 0)
        out->si_addr = (void *) (uintptr_t) u.rip;
    }
}

} // namespace

tracer &
tracer::get ()
{
  static tracer instance;
  return instance;
}

proc_state *
tracer::find_proc (pid_t pid)
{
  auto it = procs_.find (pid);
  return it == procs_.end () ? nullptr : it->second.get ();
}

proc_state *
tracer::find_owner (pid_t id)
{
  if (!is_lwp_id (id))
    return find_proc (id);
  pid_t tid = tid_of_lwp_id (id);
  for (auto &entry : procs_)
    if (entry.second->lwps.count (tid) != 0)
      return entry.second.get ();
  return nullptr;
}

lwp_state *
tracer::find_lwp (proc_state *p, pid_t tid)
{
  auto it = p->lwps.find (tid);
  return it == p->lwps.end () ? nullptr : &it->second;
}

lwp_state *
tracer::default_lwp (proc_state *p)
{
  if (p->reporter != 0)
    if (lwp_state *l = find_lwp (p, p->reporter))
      if (!l->exited)
        return l;
  if (lwp_state *l = find_lwp (p, p->pid))
    if (!l->exited)
      return l;
  for (auto &entry : p->lwps)
    if (!entry.second.exited)
      return &entry.second;
  return p->lwps.empty () ? nullptr : &p->lwps.begin ()->second;
}

proc_state *
tracer::new_proc (pid_t pid)
{
  auto p = std::make_unique<proc_state> ();
  p->pid = pid;
  proc_state *raw = p.get ();
  procs_[pid] = std::move (p);
  return raw;
}

lwp_state *
tracer::new_lwp (proc_state *p, pid_t tid, const lwp_state *creator)
{
  lwp_state &l = p->lwps[tid];
  l = lwp_state ();
  l.tid = tid;
  if (creator != nullptr && dr_active (*creator))
    {
      // The host gives new threads and fork children clean debug
      // registers; the BSD kernel gives them their creator's.
      memcpy (l.dr, creator->dr, sizeof l.dr);
      l.dr[6] = 0;
      l.dr_pending = true;
    }
  return &l;
}

// Let an LWP that stopped on its way out go on; the host's report of its
// end is still due (the layer reaps it).
void
tracer::let_die (lwp_state *l)
{
  l->exited = true;
  l->awaiting_reap = true;
  l->at_exit_stop = false;
  l->parked = false;
  l->has_event = false;
  if (ptrace (PTRACE_CONT, l->tid, nullptr, nullptr) == 0)
    l->stopped = false;
}

// The first LWP that has gone while others live stays in its exit stop:
// once past it, it would be a traced zombie that neither a detach can let
// go nor the process's memory be read through.  It goes on when the last
// other LWP has gone.
void
tracer::release_parked (proc_state *p)
{
  lwp_state *leader = find_lwp (p, p->pid);
  if (leader == nullptr || !leader->parked)
    return;
  for (auto &entry : p->lwps)
    if (!entry.second.exited)
      return;
  leader->parked = false;
  if (ptrace (PTRACE_CONT, leader->tid, nullptr, nullptr) == 0)
    leader->stopped = false;
}

// The process is ending (or execing): the host kills every LWP but the
// one that execs.  What the LWPs had to say is moot, and the ones held in
// their exit stops go on.  The BSD kernel reports none of these ends.
void
tracer::start_dying (proc_state *p)
{
  if (p->dying)
    return;
  p->dying = true;
  if (p->report_ready && !p->exited)
    p->report_ready = false;
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      l.has_event = false;
      if (l.at_exit_stop || l.parked)
        let_die (&l);
    }
}

// LWPs that have ended since the debugger last waited are the layer's
// to reap: the host keeps a traced thread as a zombie until its tracer
// waits for it, and the process's end is never seen by its parent while
// one is left.
void
tracer::reap_exited (proc_state *p)
{
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      if (!l.exited || !l.awaiting_reap || l.parked || l.tid == p->pid)
        continue;
      // Past its exit stop it only has to die; one still in that stop
      // (its resume failed) is simply let go.
      int status;
      if (ptrace (PTRACE_DETACH, l.tid, nullptr, nullptr) != 0)
        host_wait (l.tid, &status, 0);
      l.awaiting_reap = false;
    }
}

// Threads of a dying process that the host traced for us but whose
// creation the layer never saw: the creator was killed before it could
// report it.  Each stops on its way out and must be let go, or the
// process never finishes dying.  True if any was found.
bool
tracer::find_unknown_lwps (proc_state *p)
{
  char dir[64];
  snprintf (dir, sizeof dir, "/proc/%d/task", (int) p->pid);
  DIR *d = opendir (dir);
  if (d == nullptr)
    return false;
  bool found = false;
  while (struct dirent *e = readdir (d))
    {
      pid_t tid = atoi (e->d_name);
      if (tid <= 0 || p->lwps.count (tid) != 0
          || tracer_of (p->pid, tid) != getpid ())
        continue;
      lwp_state *l = new_lwp (p, tid, nullptr);
      l->new_lwp = true;
      found = true;
    }
  closedir (d);
  return found;
}

// A report that forms without a new event of the host (from an event
// held back) comes with no SIGCHLD of the host's; a debugger that sleeps
// until SIGCHLD must still be woken.
void
tracer::wake_waiter ()
{
  ::kill (getpid (), SIGCHLD);
}

void
tracer::forget (pid_t pid)
{
  auto it = procs_.find (pid);
  if (it == procs_.end ())
    return;
  if (it->second->mem_fd >= 0)
    close (it->second->mem_fd);
  procs_.erase (it);
}

int
tracer::mem_fd (proc_state *p)
{
  if (p->mem_fd < 0)
    {
      char path[64];
      snprintf (path, sizeof path, "/proc/%d/mem", (int) p->pid);
      p->mem_fd = open (path, O_RDWR | O_CLOEXEC);
    }
  return p->mem_fd;
}

// A child that ran PT_TRACE_ME is traced the old way, which reports stops
// with real signals.  Re-attach it seized: detaching with SIGSTOP parks it
// in a job-control stop before it runs a single instruction, and seizing a
// stopped process traps it at once.
proc_state *
tracer::adopt (pid_t pid)
{
  if (ptrace (PTRACE_DETACH, pid, nullptr, (void *) (long) SIGSTOP) != 0)
    return nullptr;
  if (ptrace (PTRACE_SEIZE, pid, nullptr, (void *) trace_options) != 0)
    return nullptr;
  int status;
  if (host_wait (pid, &status, 0) != pid || !WIFSTOPPED (status))
    return nullptr;
  // The process still counts as stopped by job control, and would fall
  // back into that stop when detached.  SIGCONT ends it; the host then
  // reports a notification stop and the SIGCONT itself, both before the
  // program runs an instruction, and the SIGCONT is dropped on resume.
  if (::kill (pid, SIGCONT) == 0)
    for (int i = 0; i < 4; i++)
      {
        if (ptrace (PTRACE_CONT, pid, nullptr, nullptr) != 0
            || host_wait (pid, &status, 0) != pid || !WIFSTOPPED (status))
          return nullptr;
        if ((status >> 16) == 0 && WSTOPSIG (status) == SIGCONT)
          break;
      }

  proc_state *p = new_proc (pid);
  lwp_state *l = new_lwp (p, pid, nullptr);
  l->stopped = true;
  p->state = run_state::stopped;
  // The only way here is the exec that follows PT_TRACE_ME.
  l->event = trap_event (PL_FLAG_EXEC);
  l->has_event = true;
  l->event_seq = next_seq_++;
  form_report (p, l);
  return p;
}

int
tracer::attach (pid_t pid)
{
  if (pid <= 0 || pid == getpid ())
    {
      errno = EINVAL;
      return -1;
    }
  if (find_proc (pid) != nullptr)
    {
      errno = EBUSY;
      return -1;
    }
  if (ptrace (PTRACE_SEIZE, pid, nullptr, (void *) trace_options) != 0)
    return -1;

  proc_state *p = new_proc (pid);
  new_lwp (p, pid, nullptr);
  // Threads created while we attach are seized by their creator's
  // tracing, unless the creator was not seized yet: list until stable.
  char dir[64];
  snprintf (dir, sizeof dir, "/proc/%d/task", (int) pid);
  for (bool grew = true; grew;)
    {
      grew = false;
      DIR *d = opendir (dir);
      if (d == nullptr)
        break;
      while (struct dirent *e = readdir (d))
        {
          pid_t tid = atoi (e->d_name);
          if (tid <= 0 || p->lwps.count (tid) != 0)
            continue;
          if (ptrace (PTRACE_SEIZE, tid, nullptr, (void *) trace_options) == 0)
            {
              new_lwp (p, tid, nullptr);
              grew = true;
            }
        }
      closedir (d);
    }

  p->attach_stop = true;
  p->state = run_state::running;
  begin_stopping (p);
  return 0;
}

int
tracer::detach (proc_state *p, int sig)
{
  if (p->fork_child && p->state == run_state::running)
    {
      // A fork child whose first stop the host has not shown yet: it
      // comes by itself, and soon.
      lwp_state *l = find_lwp (p, p->pid);
      int status;
      if (l != nullptr && host_wait (p->pid, &status, 0) == p->pid)
        handle_status (p, l, status);
      if (p->exited)
        {
          forget (p->pid);
          errno = ESRCH;
          return -1;
        }
    }
  if (p->state != run_state::stopped)
    {
      errno = EBUSY;
      return -1;
    }
  lwp_state *target = default_lwp (p);
  int result = 0;
  reap_exited (p);
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      if (l.parked)
        {
          // Let go, it ends when the last other LWP does and its parent
          // sees the process's end.
          ptrace (PTRACE_DETACH, l.tid, nullptr, nullptr);
          continue;
        }
      if (l.exited)
        continue;
      int s = 0;
      if (&l == target)
        s = sig;
      else if (l.has_event && l.event.pl_event == PL_EVENT_SIGNAL
               && l.event.signo != SIGTRAP && l.event.signo != SIGSTOP)
        s = l.event.signo;  // a real signal must not be lost
      else if (l.deliver_signal != 0)
        s = l.deliver_signal;
      if (dr_active (l))
        for (int n : {7, 0, 1, 2, 3, 6})
          set_debug_register (l.tid, n, 0);
      if (ptrace (PTRACE_DETACH, l.tid, nullptr, (void *) (long) s) != 0
          && errno != ESRCH && &l == target)
        result = -1;
    }
  int saved = errno;
  forget (p->pid);
  errno = saved;
  return result;
}

int
tracer::kill_proc (proc_state *p)
{
  p->killed = true;
  if (::kill (p->pid, SIGKILL) != 0)
    return -1;
  // Waking the LWPs lets them die; the exit is reported by waitpid.
  for (auto &entry : p->lwps)
    entry.second.has_event = false;
  if (!p->exited)
    p->report_ready = false;
  p->state = run_state::running;
  return 0;
}

void
tracer::apply_debug_registers (lwp_state *l)
{
  if (!l->dr_pending)
    return;
  // Addresses first: the host checks the control register against them.
  set_debug_register (l->tid, 7, 0);
  for (int n = 0; n < 4; n++)
    set_debug_register (l->tid, n, l->dr[n]);
  set_debug_register (l->tid, 7, l->dr[7]);
  l->dr_pending = false;
}

bool
tracer::resume_lwp (proc_state *p, lwp_state *l, bool step, int sig)
{
  apply_debug_registers (l);
  if (dr_active (*l))
    set_debug_register (l->tid, 6, 0);

  int request;
  if (step)
    request = PTRACE_SINGLESTEP;
  else if (p->syscall_stops || (p->event_mask & FBSD_PTRACE_SYSCALL) != 0)
    request = PTRACE_SYSCALL;
  else
    request = PTRACE_CONT;
  if (ptrace ((enum __ptrace_request) request, l->tid, nullptr,
              (void *) (long) sig) != 0)
    return false;
  l->stopped = false;
  l->stepping = step;
  return true;
}

void
tracer::continue_quietly (proc_state *p, lwp_state *l)
{
  if (p->state == run_state::running && !l->suspended && !l->exited)
    resume_lwp (p, l, l->stepping, 0);
}

int
tracer::resume (proc_state *p, pid_t step_tid, pid_t signal_tid, int sig,
                bool syscall_stops)
{
  if (p->exited || p->state != run_state::stopped)
    {
      errno = p->exited ? ESRCH : EBUSY;
      return -1;
    }
  if (sig < 0 || sig >= NSIG)
    {
      errno = EINVAL;
      return -1;
    }
  if (sig != 0)
    if (lwp_state *l = find_lwp (p, signal_tid))
      l->deliver_signal = sig;

  // LWPs whose exit has been reported go on to die now (the first LWP
  // waits for the others in its exit stop).
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      if (l.at_exit_stop && !l.has_event)
        {
          if (l.tid == p->pid)
            {
              l.at_exit_stop = false;
              l.exited = true;
              l.awaiting_reap = true;
              l.parked = true;
            }
          else
            let_die (&l);
        }
    }
  release_parked (p);
  p->report_ready = false;
  p->reporter = 0;
  p->syscall_stops = syscall_stops;
  for (auto &entry : p->lwps)
    entry.second.info = lwp_event ();

  // An LWP that stopped for its own reason while another one reported
  // stops the process again at once, before anything runs.
  lwp_state *held = nullptr;
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      if (l.has_event && !l.suspended
          && (held == nullptr || l.event_seq < held->event_seq))
        held = &l;
    }
  if (held != nullptr)
    {
      form_report (p, held);
      wake_waiter ();
      return 0;
    }

  p->state = run_state::running;
  bool any = false;
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      if (l.exited || l.suspended || !l.stopped)
        continue;
      int s = l.deliver_signal;
      l.deliver_signal = 0;
      if (resume_lwp (p, &l, l.tid == step_tid, s))
        any = true;
      else if (errno != ESRCH)
        {
          // Leave it stopped; the others are already running.
          int saved = errno;
          if (!any)
            {
              p->state = run_state::stopped;
              errno = saved;
              return -1;
            }
        }
    }
  return 0;
}

void
tracer::hold_event (proc_state *p, lwp_state *l, const lwp_event &ev)
{
  l->event = ev;
  l->has_event = true;
  l->event_seq = next_seq_++;
  // A suspended LWP keeps its event until it is resumed.
  if (p->state == run_state::running && !l->suspended)
    begin_stopping (p);
}

void
tracer::begin_stopping (proc_state *p)
{
  p->state = run_state::stopping;
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      // Sent even when one may still be pending: whether an earlier
      // interrupt survived a stop that overtook it is the host's business,
      // and interrupts do not add up.  Unwanted ones are absorbed.
      if (l.stopped || l.exited || l.new_lwp)
        continue;
      ptrace (PTRACE_INTERRUPT, l.tid, nullptr, nullptr);
    }
}

void
tracer::maybe_finish_stop (proc_state *p)
{
  if (p->state != run_state::stopping)
    return;
  lwp_state *first = nullptr;
  for (auto &entry : p->lwps)
    {
      lwp_state &l = entry.second;
      if (!l.exited && !l.stopped)
        return;
      if (l.has_event && !l.suspended
          && (first == nullptr || l.event_seq < first->event_seq))
        first = &l;
    }
  if (!p->attach_stop && first == nullptr)
    {
      // Nothing to report after all (the event was an LWP's that is
      // suspended): run on.
      p->state = run_state::running;
      for (auto &entry : p->lwps)
        if (entry.second.stopped && !entry.second.exited)
          continue_quietly (p, &entry.second);
      return;
    }
  p->state = run_state::stopped;
  if (p->attach_stop)
    {
      // The stop PT_ATTACH owes, which comes before anything the LWPs
      // had to say.
      p->attach_stop = false;
      lwp_state *l = default_lwp (p);
      if (l == nullptr)
        return;
      l->info = sigstop_event ();
      p->reporter = l->tid;
      p->report_status = stop_status (SIGSTOP);
      p->report_ready = true;
      return;
    }
  form_report (p, first);
}

void
tracer::form_report (proc_state *p, lwp_state *reporter)
{
  p->state = run_state::stopped;
  reporter->info = reporter->event;
  reporter->has_event = false;
  p->reporter = reporter->tid;
  p->report_status = stop_status (reporter->info.signo);
  p->report_ready = true;
}

void
tracer::handle_exit (proc_state *p, lwp_state *l, int status)
{
  l->exited = true;
  l->stopped = true;
  if (l->tid == p->pid)
    {
      // The host reports the first thread's end only once the whole
      // process is gone.
      p->exited = true;
      p->report_status = status;
      p->report_ready = true;
      p->state = run_state::stopped;
      for (auto &entry : p->lwps)
        {
          entry.second.exited = true;
          entry.second.has_event = false;
        }
      return;
    }
  // An LWP that ends on its own stops on its way out first (and is
  // reported then); one that ends without that stop was killed with its
  // whole process.  (Or it was past that stop when PT_ATTACH found it.)
  bool unannounced = !l->awaiting_reap && !p->attach_stop;
  p->lwps.erase (l->tid);
  if (unannounced)
    start_dying (p);
  release_parked (p);
  maybe_finish_stop (p);
}

// Whether the exit stop of L is part of the end of its whole process (or
// of an exec, which ends every other LWP): L is dying of a signal, or it
// called exit_group.  The host then kills every other LWP, and each stops
// on its way out in its own time, some perhaps already.
bool
tracer::killed_with_process (proc_state *p, lwp_state *l)
{
  if (p->killed || p->dying)
    return true;
  if ((task_flags (p->pid, l->tid) & pf_signaled) != 0)
    return true;
  return in_exit_group (l->tid);
}

void
tracer::handle_exit_stop (proc_state *p, lwp_state *l)
{
  l->new_lwp = false;
  if (killed_with_process (p, l))
    start_dying (p);
  bool others = false;
  for (auto &entry : p->lwps)
    if (&entry.second != l && !entry.second.exited)
      others = true;
  // The end of the last LWP is the end of the process, reported as such.
  if (!p->dying && !p->killed && others)
    {
      if ((p->event_mask & FBSD_PTRACE_LWP) != 0)
        {
          l->at_exit_stop = true;
          lwp_event ev = trap_event (PL_FLAG_EXITED);
          ev.pl_event = PL_EVENT_NONE;
          hold_event (p, l, ev);
          return;
        }
      if (l->tid == p->pid)
        {
          l->exited = true;
          l->awaiting_reap = true;
          l->parked = true;
          return;
        }
    }
  // Nothing to report: let it go, whatever state the process is in.
  let_die (l);
  release_parked (p);
}

void
tracer::handle_status (proc_state *p, lwp_state *l, int status)
{
  if (WIFEXITED (status) || WIFSIGNALED (status))
    {
      handle_exit (p, l, status);
      return;
    }
  if (!WIFSTOPPED (status))
    return;

  l->stopped = true;
  int sig = WSTOPSIG (status);
  int event = status >> 16;
  unsigned long msg = 0;

  switch (event)
    {
    case PTRACE_EVENT_STOP:
      if (l->new_lwp)
        {
          l->new_lwp = false;
          apply_debug_registers (l);
          if (p->dying || p->killed)
            {
              // Born into a dying process: it goes on to die at once.
              if (ptrace (PTRACE_CONT, l->tid, nullptr, nullptr) == 0)
                l->stopped = false;
            }
          else if (p->fork_child)
            {
              p->fork_child = false;
              lwp_event ev;
              ev.signo = SIGSTOP;
              ev.pl_event = PL_EVENT_SIGNAL;
              ev.flags = PL_FLAG_CHILD;
              hold_event (p, l, ev);
            }
          else if ((p->event_mask & FBSD_PTRACE_LWP) != 0)
            {
              lwp_event ev = trap_event (PL_FLAG_BORN);
              ev.pl_event = PL_EVENT_NONE;
              hold_event (p, l, ev);
            }
          else
            continue_quietly (p, l);
        }
      else
        {
          // Our interrupt, or a job-control stop nobody asked for.  An
          // interrupt can outlive a stop that overtook it and fire after
          // the next resume: when the process is meant to run, the resume
          // (a step perhaps) is simply made again.
          continue_quietly (p, l);
        }
      break;

    case PTRACE_EVENT_CLONE:
      ptrace (PTRACE_GETEVENTMSG, l->tid, nullptr, &msg);
      if (find_lwp (p, (pid_t) msg) == nullptr)
        {
          lwp_state creator = *l;
          lwp_state *nl = new_lwp (p, (pid_t) msg, &creator);
          nl->new_lwp = true;
          // The map may have moved nothing, but L is re-fetched to be safe.
          l = find_lwp (p, creator.tid);
        }
      continue_quietly (p, l);
      break;

    case PTRACE_EVENT_FORK:
    case PTRACE_EVENT_VFORK:
      ptrace (PTRACE_GETEVENTMSG, l->tid, nullptr, &msg);
      if ((p->event_mask & FBSD_PTRACE_FORK) != 0)
        {
          lwp_state creator = *l;
          proc_state *child = new_proc ((pid_t) msg);
          child->event_mask = p->event_mask;
          child->fork_child = true;
          child->state = run_state::running;
          lwp_state *cl = new_lwp (child, (pid_t) msg, &creator);
          cl->new_lwp = true;
          lwp_event ev = trap_event (PL_FLAG_FORKED);
          if (event == PTRACE_EVENT_VFORK)
            ev.flags |= PL_FLAG_VFORKED;
          ev.child_pid = (pid_t) msg;
          hold_event (p, l, ev);
        }
      else
        {
          // The child is not to be traced: let it go at its first stop.
          int cstatus;
          if (host_wait ((pid_t) msg, &cstatus, 0) == (pid_t) msg
              && WIFSTOPPED (cstatus))
            ptrace (PTRACE_DETACH, (pid_t) msg, nullptr, nullptr);
          continue_quietly (p, l);
        }
      break;

    case PTRACE_EVENT_EXIT:
      handle_exit_stop (p, l);
      break;

    case PTRACE_EVENT_VFORK_DONE:
      if ((p->event_mask & FBSD_PTRACE_VFORK) != 0)
        hold_event (p, l, trap_event (PL_FLAG_VFORK_DONE));
      else
        continue_quietly (p, l);
      break;

    case PTRACE_EVENT_EXEC:
      {
        // Only the exec'ing thread survives, under the process id.  The
        // ones the exec killed may still be the layer's to reap.
        ptrace (PTRACE_GETEVENTMSG, l->tid, nullptr, &msg);
        lwp_state *former = find_lwp (p, (pid_t) msg);
        bool suspended = (former != nullptr ? former : l)->suspended;
        for (auto it = p->lwps.begin (); it != p->lwps.end ();)
          if (it->first != p->pid && it->second.exited
              && it->second.awaiting_reap && !it->second.stopped)
            ++it;
          else
            it = p->lwps.erase (it);
        p->dying = false;
        lwp_state *nl = new_lwp (p, p->pid, nullptr);
        nl->stopped = true;
        nl->suspended = suspended;
        l = nl;
        if (p->mem_fd >= 0)
          {
            close (p->mem_fd);
            p->mem_fd = -1;
          }
        int flags = (p->event_mask & FBSD_PTRACE_EXEC) != 0 ? PL_FLAG_EXEC : 0;
        hold_event (p, l, trap_event (flags));
      }
      break;

    default:
      l->new_lwp = false;
      if (sig == (SIGTRAP | 0x80))
        {
          struct __ptrace_syscall_info info;
          memset (&info, 0, sizeof info);
          long n = ptrace (PTRACE_GET_SYSCALL_INFO, l->tid,
                           (void *) sizeof info, &info);
          bool entry = n > 0 && info.op == PTRACE_SYSCALL_INFO_ENTRY;
          if (entry)
            l->last_syscall = (unsigned) info.entry.nr;
          bool wanted = p->syscall_stops
                        || (p->event_mask
                            & (entry ? FBSD_PTRACE_SCE : FBSD_PTRACE_SCX)) != 0;
          if (!wanted)
            {
              continue_quietly (p, l);
              break;
            }
          lwp_event ev = trap_event (entry ? PL_FLAG_SCE : PL_FLAG_SCX);
          ev.pl_event = PL_EVENT_NONE;
          // The host's number; every call is said to take six arguments.
          ev.syscall_code = l->last_syscall;
          ev.syscall_narg = 6;
          hold_event (p, l, ev);
          break;
        }
      {
        siginfo_t si;
        memset (&si, 0, sizeof si);
        lwp_event ev;
        ev.signo = sig;
        ev.pl_event = PL_EVENT_SIGNAL;
        if (ptrace (PTRACE_GETSIGINFO, l->tid, nullptr, &si) == 0)
          {
            ev.flags = PL_FLAG_SI;
            host_to_fbsd_siginfo (&si, &ev.siginfo);
            if (sig == SIGTRAP)
              translate_trap (l->tid, l->stepping, si, &ev.siginfo);
          }
        hold_event (p, l, ev);
      }
      break;
    }
  release_parked (p);
  maybe_finish_stop (p);
}

bool
tracer::pump ()
{
  std::vector<std::pair<pid_t, pid_t>> ids;
  for (auto &entry : procs_)
    {
      if (entry.second->exited)
        continue;
      for (auto &lwp : entry.second->lwps)
        if (!lwp.second.exited || lwp.second.awaiting_reap)
          ids.emplace_back (entry.first, lwp.first);
    }

  bool progressed = false;
  for (auto &id : ids)
    {
      proc_state *p = find_proc (id.first);
      if (p == nullptr || p->exited)
        continue;
      lwp_state *l = find_lwp (p, id.second);
      if (l == nullptr || (l->exited && !l->awaiting_reap))
        continue;
      int status;
      pid_t r = host_wait (l->tid, &status, WNOHANG);
      if (r == l->tid)
        {
          handle_status (p, l, status);
          progressed = true;
        }
      else if (r < 0 && errno == ECHILD)
        {
          // Gone without a word (an exec took it, or someone else reaped
          // it): treat it as an exit the debugger need not hear about.
          if (l->tid == p->pid)
            handle_exit (p, l, 0);
          else
            {
              p->lwps.erase (l->tid);
              maybe_finish_stop (p);
            }
          progressed = true;
        }
    }
  if (!progressed)
    for (auto &entry : procs_)
      {
        proc_state *p = entry.second.get ();
        if (!p->exited && (p->dying || p->killed) && find_unknown_lwps (p))
          progressed = true;
      }
  return progressed;
}

// Children that ran PT_TRACE_ME and that nobody has waited for by pid.
// Returns how many such children there are that have not stopped yet.
int
tracer::adopt_traced_children ()
{
  char path[64];
  snprintf (path, sizeof path, "/proc/%d/task", (int) getpid ());
  DIR *d = opendir (path);
  if (d == nullptr)
    return 0;
  std::vector<pid_t> candidates;
  int waiting = 0;
  while (struct dirent *e = readdir (d))
    {
      if (atoi (e->d_name) <= 0)
        continue;
      char children[384];
      snprintf (children, sizeof children, "%s/%s/children", path, e->d_name);
      FILE *f = fopen (children, "r");
      if (f == nullptr)
        continue;
      int child;
      while (fscanf (f, "%d", &child) == 1)
        candidates.push_back (child);
      fclose (f);
    }
  closedir (d);

  for (pid_t child : candidates)
    {
      if (find_proc (child) != nullptr)
        continue;
      char status_path[64];
      snprintf (status_path, sizeof status_path, "/proc/%d/status", (int) child);
      FILE *f = fopen (status_path, "r");
      if (f == nullptr)
        continue;
      char line[256];
      pid_t tracer_pid = 0;
      while (fgets (line, sizeof line, f) != nullptr)
        if (sscanf (line, "TracerPid: %d", &tracer_pid) == 1)
          break;
      fclose (f);
      if (tracer_pid == 0)
        continue;
      // Between its exec and its stop there, such a child can already be
      // seen traced: it is on its way.
      int status;
      pid_t r = host_wait (child, &status, WNOHANG);
      if (r == child && WIFSTOPPED (status))
        adopt (child);
      else if (r == 0)
        waiting++;
    }
  return waiting;
}

pid_t
tracer::wait (pid_t pid, int *status, int options)
{
  sigset_t chld, old;
  sigemptyset (&chld);
  sigaddset (&chld, SIGCHLD);
  bool took_sigchld = false;

  for (;;)
    {
      proc_state *ready = nullptr;
      if (pid == -1)
        {
          for (auto &entry : procs_)
            if (entry.second->report_ready)
              {
                ready = entry.second.get ();
                break;
              }
        }
      else if (proc_state *p = find_proc (pid))
        {
          if (p->report_ready)
            ready = p;
        }
      else
        {
          // Not traced yet: a child that asked to be traced, or an
          // ordinary child of ours.
          int st;
          pid_t r = host_wait (pid, &st, options & WNOHANG);
          if (r <= 0)
            return r;
          if (!WIFSTOPPED (st))
            {
              if (status != nullptr)
                *status = st;
              return r;
            }
          if (adopt (pid) == nullptr)
            {
              errno = ECHILD;
              return -1;
            }
          continue;
        }

      if (ready != nullptr)
        {
          ready->report_ready = false;
          if (status != nullptr)
            *status = ready->report_status;
          pid_t result = ready->pid;
          if (ready->exited)
            forget (result);
          // The SIGCHLDs taken here may have been another process's,
          // whose report now waits unannounced.
          if (took_sigchld)
            for (auto &entry : procs_)
              if (entry.second->report_ready)
                {
                  wake_waiter ();
                  break;
                }
          return result;
        }

      int unborn = 0;
      if (pid == -1)
        {
          size_t known = procs_.size ();
          unborn = adopt_traced_children ();
          if (procs_.size () != known)
            continue;
          if (procs_.empty () && unborn == 0)
            {
              errno = ECHILD;
              return -1;
            }
        }

      pthread_sigmask (SIG_BLOCK, &chld, &old);
      bool progressed = pump ();
      if (!progressed && (options & WNOHANG) == 0)
        {
          // A SIGCHLD that another thread takes is not lost to us: the
          // wait is bounded and the poll repeated.
          struct timespec slice = {0, 20 * 1000 * 1000};
          if (sigtimedwait (&chld, nullptr, &slice) == SIGCHLD)
            took_sigchld = true;
        }
      pthread_sigmask (SIG_SETMASK, &old, nullptr);
      if (!progressed && (options & WNOHANG) != 0)
        {
          // Nothing new; but a report may have formed from earlier events.
          bool any = false;
          for (auto &entry : procs_)
            if ((pid == -1 || entry.first == pid) && entry.second->report_ready)
              any = true;
          if (!any)
            return 0;
        }
    }
}

} // namespace compat
