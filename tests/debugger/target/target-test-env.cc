#include "target-test-env.h"

#include <cstdio>
#include <cstring>

#include "debugger/kivarch/progspace.h"
#include "debugger/target/target-dcache.h"
#include "debugger/top/init-files.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

void
ensure_target_test_env ()
{
  static bool started;
  debugger_env_options options;
  options.test_arch = true;
  ensure_debugger_env (options);
  if (!started)
    {
      /* The syscall tables of the build tree; tests may change it.  */
      kiv_datadir = std::string (KIV_BUILD_DIR) + "/data-directory";
      started = true;
    }
}

void
ensure_session_ui ()
{
  ensure_target_test_env ();
}

static const target_info fake_process_target_info = {
  "fake", "Fake process target", "A process target of the unit tests."
};

const target_info &
fake_process_target::info () const
{
  return fake_process_target_info;
}

std::string
fake_process_target::pid_to_str (ptid_t ptid)
{
  if (ptid.lwp () != 0)
    return string_printf ("Fake %d.%ld", ptid.pid (), (long) ptid.lwp ());
  return string_printf ("Fake process %d", ptid.pid ());
}

enum target_xfer_status
fake_process_target::xfer_partial (enum target_object object,
				   const char *annex, unsigned char *readbuf,
				   const unsigned char *writebuf,
				   ULONGEST offset, ULONGEST len,
				   ULONGEST *xfered_len)
{
  if (object == TARGET_OBJECT_MEMORY)
    {
      if (offset >= memory.size ())
	return TARGET_XFER_E_IO;
      if (max_piece != 0 && len > max_piece)
	len = max_piece;
      if (offset + len > memory.size ())
	len = memory.size () - offset;
      for (const auto &h : holes)
	{
	  if (offset >= h.first && offset < h.second)
	    return TARGET_XFER_E_IO;
	  if (offset < h.first && offset + len > h.first)
	    len = h.first - offset;
	}
      if (readbuf != nullptr)
	{
	  memory_reads++;
	  memcpy (readbuf, &memory[offset], len);
	}
      else
	{
	  memory_writes++;
	  memcpy (&memory[offset], writebuf, len);
	}
      *xfered_len = len;
      return TARGET_XFER_OK;
    }

  if (annex != nullptr && objects.count (annex) != 0 && readbuf != nullptr)
    {
      const std::string &text = objects[annex];
      if (offset >= text.size ())
	return TARGET_XFER_EOF;
      ULONGEST n = std::min<ULONGEST> (len, text.size () - offset);
      memcpy (readbuf, text.data () + offset, n);
      *xfered_len = n;
      return TARGET_XFER_OK;
    }

  return process_stratum_target::xfer_partial (object, annex, readbuf,
					       writebuf, offset, len,
					       xfered_len);
}

thread_info *
start_fake_process (fake_process_target *target)
{
  ensure_target_test_env ();
  inferior *inf = current_inferior ();
  /* Each fake process starts with an empty cache, whatever address its
     target object happens to have.  */
  target_dcache_invalidate (current_program_space->aspace ());
  target_pre_inferior (0);
  inf->push_target (target);
  inferior_appeared (inf, 42);
  thread_info *thr = add_thread_silent (target, ptid_t (42, 42, 0));
  switch_to_thread (thr);
  return thr;
}

void
stop_fake_process (fake_process_target *target)
{
  inferior *inf = current_inferior ();
  switch_to_no_thread ();
  exit_inferior (inf);
  inf->unpush_target (target);
  target_mem_region_list ().clear ();
}
