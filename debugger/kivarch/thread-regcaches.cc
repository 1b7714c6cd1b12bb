/* The register caches of threads: one owner map keyed by process target,
   process id and thread id, the shortcut to the last thread's
   architecture, and the invalidation that runs whenever registers may
   have changed.  */

#include <unordered_map>

#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/frame-links.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/top/observable.h"
#include "debugger/top/utils.h"

/* The caches of one process: a thread may have one per architecture.  */
using ptid_regcache_map
  = std::unordered_multimap<ptid_t, std::unique_ptr<regcache>>;

/* The processes of one target, by process id.  */
using pid_ptid_regcache_map = std::unordered_map<int, ptid_regcache_map>;

/* Every target's caches.  */
using target_pid_ptid_regcache_map
  = std::unordered_map<process_stratum_target *, pid_ptid_regcache_map>;

static target_pid_ptid_regcache_map regcaches;

struct regcache *
get_thread_arch_regcache (inferior *inf_for_target_calls, ptid_t ptid,
			  struct kivarch *arch)
{
  kiv_assert (inf_for_target_calls != nullptr);

  process_stratum_target *proc_target
    = inf_for_target_calls->process_target ();
  kiv_assert (proc_target != nullptr);

  /* Find the map for this target, then for its process id.  */
  pid_ptid_regcache_map &pid_ptid_regc_map = regcaches[proc_target];
  ptid_regcache_map &ptid_regc_map = pid_ptid_regc_map[ptid.pid ()];

  /* Then the cache of this thread for this architecture.  */
  auto range = ptid_regc_map.equal_range (ptid);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->arch () == arch)
      return it->second.get ();

  struct regcache *new_regcache = new regcache (inf_for_target_calls, arch);
  new_regcache->set_ptid (ptid);
  ptid_regc_map.insert
    (std::make_pair (ptid, std::unique_ptr<regcache> (new_regcache)));

  return new_regcache;
}

/* The last thread whose architecture was asked for.  */
static process_stratum_target *last_thread_target;
static ptid_t last_thread_ptid;
static struct kivarch *last_thread_arch;

/* Makes INF current until it ends; restores the previous current
   inferior, also on error.  */
class scoped_current_inferior
{
public:
  explicit scoped_current_inferior (inferior *inf)
    : m_saved (current_inferior ())
  {
    if (inf != nullptr)
      set_current_inferior (inf);
  }

  ~scoped_current_inferior ()
  {
    set_current_inferior (m_saved);
  }

  scoped_current_inferior (const scoped_current_inferior &) = delete;
  void operator= (const scoped_current_inferior &) = delete;

private:
  inferior *m_saved;
};

struct regcache *
get_thread_regcache (process_stratum_target *target, ptid_t ptid)
{
  inferior *inf = find_inferior_ptid (target, ptid);

  if (last_thread_arch == nullptr
      || last_thread_target != target
      || last_thread_ptid != ptid)
    {
      kiv_assert (ptid != null_ptid);

      last_thread_ptid = ptid;
      last_thread_target = target;

      scoped_current_inferior restore (inf);
      last_thread_arch = target_thread_architecture (ptid);
    }

  return get_thread_arch_regcache (inf, ptid, last_thread_arch);
}

struct regcache *
get_thread_regcache (thread_info *thread)
{
  kiv_assert (thread->state != THREAD_EXITED);

  return get_thread_regcache (thread->inf->process_target (), thread->ptid);
}

struct regcache *
get_thread_regcache_for_ptid (ptid_t ptid)
{
  process_stratum_target *proc_target
    = current_inferior ()->process_target ();
  return get_thread_regcache (proc_target, ptid);
}

/* Observer of thread_ptid_changed: the caches follow the thread to its
   new id.  */
static void
regcache_thread_ptid_changed (process_stratum_target *target,
			      ptid_t old_ptid, ptid_t new_ptid)
{
  auto pid_ptid_regc_map_it = regcaches.find (target);
  if (pid_ptid_regc_map_it == regcaches.end ())
    return;

  pid_ptid_regcache_map &pid_ptid_regc_map = pid_ptid_regc_map_it->second;
  auto ptid_regc_map_it = pid_ptid_regc_map.find (old_ptid.pid ());
  if (ptid_regc_map_it == pid_ptid_regc_map.end ())
    return;

  ptid_regcache_map &ptid_regc_map = ptid_regc_map_it->second;
  auto range = ptid_regc_map.equal_range (old_ptid);
  for (auto it = range.first; it != range.second;)
    {
      std::unique_ptr<regcache> rc = std::move (it->second);
      rc->set_ptid (new_ptid);

      /* Remove the old entry before inserting the new one.  */
      it = ptid_regc_map.erase (it);
      ptid_regc_map.insert (std::make_pair (new_ptid, std::move (rc)));
    }
}

void
registers_changed_ptid (process_stratum_target *target, ptid_t ptid)
{
  if (target == nullptr)
    {
      /* Thread ids mean something only together with their target.  */
      kiv_assert (ptid == minus_one_ptid);

      regcaches.clear ();
    }
  else if (ptid.is_pid ())
    {
      auto pid_ptid_regc_map_it = regcaches.find (target);
      if (pid_ptid_regc_map_it != regcaches.end ())
	pid_ptid_regc_map_it->second.erase (ptid.pid ());
    }
  else if (ptid != minus_one_ptid)
    {
      auto pid_ptid_regc_map_it = regcaches.find (target);
      if (pid_ptid_regc_map_it != regcaches.end ())
	{
	  pid_ptid_regcache_map &pid_ptid_regc_map
	    = pid_ptid_regc_map_it->second;
	  auto ptid_regc_map_it = pid_ptid_regc_map.find (ptid.pid ());
	  if (ptid_regc_map_it != pid_ptid_regc_map.end ())
	    ptid_regc_map_it->second.erase (ptid);
	}
    }
  else
    regcaches.erase (target);

  if ((target == nullptr || last_thread_target == target)
      && last_thread_ptid.matches (ptid))
    {
      last_thread_target = nullptr;
      last_thread_ptid = null_ptid;
      last_thread_arch = nullptr;
    }

  if (current_inferior () != nullptr
      && (target == nullptr
	  || current_inferior ()->process_target () == target)
      && inferior_ptid.matches (ptid))
    kivarch_reinit_frame_cache ();
}

void
registers_changed_thread (thread_info *thread)
{
  registers_changed_ptid (thread->inf->process_target (), thread->ptid);
}

void
registers_changed ()
{
  registers_changed_ptid (nullptr, minus_one_ptid);
}

static void
reg_flush_command (const char *command, int from_tty)
{
  registers_changed ();
  if (from_tty)
    kiv_printf ("Register cache flushed.\n");
}

void _initialize_thread_regcaches ();
void
_initialize_thread_regcaches ()
{
  struct cmd_list_element *c;

  kiv::observers::target_changed.attach
    ([] (target_ops *) { registers_changed (); }, "regcache");
  kiv::observers::thread_ptid_changed.attach (regcache_thread_ptid_changed,
					      "regcache");

  cmd_list_element *maintenance_flush_register_cache_cmd
    = add_cmd ("register-cache", class_maintenance, reg_flush_command,
	       "Force kiv to flush its register and frame cache.",
	       &maintenanceflushlist);
  c = add_com_alias ("flushregs", maintenance_flush_register_cache_cmd,
		     class_maintenance, 0);
  deprecate_cmd (c, "maintenance flush register-cache");
}
