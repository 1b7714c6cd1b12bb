// A traced run of the test program, driven only through the layer's BSD
// interface, as the native target drives its inferiors.

#ifndef TESTS_COMPAT_TRACEE_SESSION_H
#define TESTS_COMPAT_TRACEE_SESSION_H

#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compat/sys-ptrace.h"

namespace compat_test {

// Addresses the program prints before its first stop of its own.
struct tracee_addresses
{
  uint64_t marker = 0, watched = 0, escape = 0, counter = 0, progress = 0;
  uint64_t syscall_insn = 0;   // a system-call instruction
  uint64_t handler = 0;        // the SIGUSR1 handler
};

class tracee_session
{
public:
  // Starts the program (PATH, or the test program) with PT_TRACE_ME
  // (through vfork, as the debugger does) and takes its exec stop.
  explicit tracee_session (const std::vector<std::string> &args,
                           const char *path = nullptr);
  ~tracee_session ();

  pid_t pid () const { return pid_; }

  // Waits for the next report of this process.
  int wait ();
  // Continues from the exec stop to the program's own SIGUSR2 stop and
  // reads the addresses it printed.
  void run_to_ready ();

  struct ptrace_lwpinfo lwpinfo (pid_t id = 0);
  struct reg regs (pid_t id = 0);
  uint64_t read_word (uint64_t addr);
  int read_int (uint64_t addr);
  void write_bytes (uint64_t addr, const void *bytes, size_t len);
  void resume (int request = PT_CONTINUE, int sig = 0, pid_t id = 0);
  // Continues until the process exits; the exit status.
  int run_to_exit ();
  // The process is no longer the layer's (detached, or waited for by
  // other means).
  void forget () { done_ = true; }

  tracee_addresses addr;
  int to_child = -1;     // the program's standard input
  int from_child = -1;   // its standard output

private:
  const char *program_ = nullptr;
  pid_t pid_ = -1;
  bool done_ = false;
};

// Where the test program is.
const char *tracee_path ();

// Reads one line from FD (bounded by the test's watchdog).
std::string read_line (int fd);

// An asynchronous debugger's wait: SIGCHLD is blocked while the guard
// lives, and async_wait sleeps until one arrives, then asks for a report
// without blocking, again and again.  A report that comes without its
// SIGCHLD is never seen, as in the debugger's event loop.
class sigchld_guard
{
public:
  sigchld_guard ();
  ~sigchld_guard ();
  // Forgets the SIGCHLDs that arrived so far.
  static void drain ();

private:
  sigset_t old_;
};

// The report of PID, or 0 when none came within SECONDS.
pid_t async_wait (pid_t pid, int *status, int seconds = 10);

// The state letter of thread TID of PID ('t' in a stop of its tracer), or
// 0 when it is gone.
char thread_state (pid_t pid, pid_t tid);
// Waits until every thread of TIDS is in a stop of its tracer, without
// the tracer looking at them; false after SECONDS.
bool wait_until_traced_stops (pid_t pid, const std::vector<pid_t> &tids,
                              int seconds = 10);
// The host thread ids of PID's threads.
std::vector<pid_t> thread_ids (pid_t pid);

} // namespace compat_test

#endif
