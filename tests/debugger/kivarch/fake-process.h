/* A process target for tests: registers in a map (a register without an
   entry cannot be fetched), optional memory at one address range, and
   counters of what the register cache asked of it.  */

#ifndef TESTS_DEBUGGER_KIVARCH_FAKE_PROCESS_H
#define TESTS_DEBUGGER_KIVARCH_FAKE_PROCESS_H

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/regcache.h"
#include "kivsupport/common-exceptions.h"

using bytes = std::vector<kiv_byte>;

/* VALUE as 8 little-endian bytes.  */
static inline bytes
le64 (uint64_t value)
{
  bytes b (8);
  for (int i = 0; i < 8; i++)
    b[i] = (value >> (8 * i)) & 0xff;
  return b;
}

struct fake_process_target final : public process_stratum_target
{
  const target_info &info () const override
  {
    static const target_info fake_info = { "fake", "Fake process", "" };
    return fake_info;
  }

  /* Made with new for each test; gone when its last inferior lets it
     go.  */
  void close () override
  {
    delete this;
  }

  void fetch_registers (regcache *rc, int regno) override
  {
    fetches++;
    for (auto &[num, value] : registers)
      if (regno == -1 || regno == num)
	rc->raw_supply (num, value.data ());
  }

  void prepare_to_store (regcache *) override
  {
    prepares++;
  }

  void store_registers (regcache *rc, int regno) override
  {
    stores++;
    if (fail_stores)
      error ("store failed");
    bytes value (register_size (rc->arch (), regno));
    rc->raw_collect (regno, value.data ());
    registers[regno] = value;
  }

  kivarch *thread_architecture (ptid_t) override
  {
    architecture_requests++;
    return arch;
  }

  target_xfer_status xfer_partial (target_object object, const char *annex,
				   unsigned char *readbuf,
				   const unsigned char *writebuf,
				   ULONGEST offset, ULONGEST len,
				   ULONGEST *xfered_len) override
  {
    if (object != TARGET_OBJECT_MEMORY && object != TARGET_OBJECT_RAW_MEMORY)
      return TARGET_XFER_E_IO;
    if (offset < memory_base || offset + len > memory_base + memory.size ())
      return TARGET_XFER_E_IO;
    if (readbuf != nullptr)
      memcpy (readbuf, memory.data () + (offset - memory_base), len);
    if (writebuf != nullptr)
      memcpy (memory.data () + (offset - memory_base), writebuf, len);
    *xfered_len = len;
    return TARGET_XFER_OK;
  }

  std::map<int, bytes> registers;
  CORE_ADDR memory_base = 0;
  bytes memory;
  kivarch *arch = nullptr;
  int fetches = 0;
  int prepares = 0;
  int stores = 0;
  int architecture_requests = 0;
  bool fail_stores = false;
};

#endif /* TESTS_DEBUGGER_KIVARCH_FAKE_PROCESS_H */
