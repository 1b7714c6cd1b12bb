// A traced run of the test program, driven only through the layer's BSD
// interface, as the native target drives its inferiors.

#ifndef TESTS_COMPAT_TRACEE_SESSION_H
#define TESTS_COMPAT_TRACEE_SESSION_H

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
};

class tracee_session
{
public:
  // Starts the program with PT_TRACE_ME (through vfork, as the debugger
  // does) and takes its exec stop.
  explicit tracee_session (const std::vector<std::string> &args);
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

  tracee_addresses addr;
  int to_child = -1;     // the program's standard input
  int from_child = -1;   // its standard output

private:
  pid_t pid_ = -1;
  bool done_ = false;
};

// Where the test program is.
const char *tracee_path ();

// Reads one line from FD (bounded by the test's watchdog).
std::string read_line (int fd);

} // namespace compat_test

#endif
