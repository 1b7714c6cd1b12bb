/* The environment of the target layer's unit tests: the test user
   interface, every initialisation function run, inferior 1 with the test
   architecture, and small fake targets.  */

#ifndef TESTS_DEBUGGER_TARGET_TARGET_TEST_ENV_H
#define TESTS_DEBUGGER_TARGET_TARGET_TEST_ENV_H

#include <map>
#include <string>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/target/target.h"

extern void ensure_target_test_env ();

/* A process target over a flat byte array at address 0, with readable
   ranges that can be punched out.  Records the memory requests it
   serves.  */
class fake_process_target : public process_stratum_target
{
public:
  explicit fake_process_target (size_t size = 0x4000)
    : memory (size)
  {
    for (size_t i = 0; i < size; i++)
      memory[i] = (unsigned char) (i * 7 + 1);
  }

  const target_info &info () const override;

  enum target_xfer_status xfer_partial (enum target_object object,
					const char *annex,
					unsigned char *readbuf,
					const unsigned char *writebuf,
					ULONGEST offset, ULONGEST len,
					ULONGEST *xfered_len) override;

  bool thread_alive (ptid_t) override { return true; }
  std::string pid_to_str (ptid_t ptid) override;
  void resume (ptid_t, int, kiv_signal) override { resumes++; }
  void close () override { closed++; }

  /* Make [LO, HI) unreadable.  */
  void punch (ULONGEST lo, ULONGEST hi) { holes.emplace_back (lo, hi); }

  std::vector<unsigned char> memory;
  std::vector<std::pair<ULONGEST, ULONGEST>> holes;
  /* Named objects for TARGET_OBJECT_AVAILABLE_FEATURES and others.  */
  std::map<std::string, std::string> objects;
  int memory_reads = 0;
  int memory_writes = 0;
  int resumes = 0;
  int closed = 0;
  /* Largest piece served per request (0: no limit).  */
  ULONGEST max_piece = 0;
};

/* Push TARGET on inferior 1 with a process and one thread, pid 42.  */
extern thread_info *start_fake_process (fake_process_target *target);

/* Undo start_fake_process.  */
extern void stop_fake_process (fake_process_target *target);

#endif /* TESTS_DEBUGGER_TARGET_TARGET_TEST_ENV_H */
