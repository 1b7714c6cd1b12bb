/* The target stack: pushing and unpushing targets, the reference rule
   that closes them, registration of target types under "target", the
   choice of a target for "run" and "attach", the queries that walk the
   stack, and the bottom-of-stack answers of the dummy target.  */

#include "debugger/target/target.h"

#include <map>

#include "debugger/cli/cli-decode.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/solib.h"
#include "debugger/output/ui-file.h"
#include "debugger/target/target-connection.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "kivsupport/search.h"

const char *
target_xfer_status_to_string (enum target_xfer_status status)
{
  switch (status)
    {
    case TARGET_XFER_E_IO:
      return "TARGET_XFER_E_IO";
    case TARGET_XFER_UNAVAILABLE:
      return "TARGET_XFER_UNAVAILABLE";
    default:
      return "<unknown>";
    }
}

/* The base operations that do not forward.  */

target_ops *
target_ops::beneath () const
{
  return current_inferior ()->find_target_beneath (this);
}

void
target_ops::close ()
{
}

bool
target_ops::can_attach ()
{
  return false;
}

void
target_ops::attach (const char *, int)
{
  kiv_assert_not_reached ("target_ops::attach called");
}

bool
target_ops::can_create_inferior ()
{
  return false;
}

void
target_ops::create_inferior (const char *, const std::string &, char **,
			     int)
{
  kiv_assert_not_reached ("target_ops::create_inferior called");
}

bool
target_ops::can_run ()
{
  return false;
}

bool
target_ops::has_all_memory ()
{
  return false;
}

bool
target_ops::has_memory ()
{
  return false;
}

bool
target_ops::has_stack ()
{
  return false;
}

bool
target_ops::has_registers ()
{
  return false;
}

bool
target_ops::has_execution (inferior *)
{
  return false;
}

int
target_ops::fileio_open (inferior *, const char *, int, int, int,
			 fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return -1;
}

int
target_ops::fileio_pwrite (int, const unsigned char *, int, ULONGEST,
			   fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return -1;
}

int
target_ops::fileio_pread (int, unsigned char *, int, ULONGEST,
			  fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return -1;
}

int
target_ops::fileio_fstat (int, struct stat *, fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return -1;
}

int
target_ops::fileio_close (int, fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return -1;
}

int
target_ops::fileio_unlink (inferior *, const char *,
			   fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return -1;
}

std::optional<std::string>
target_ops::fileio_readlink (inferior *, const char *,
			     fileio_error *target_errno)
{
  *target_errno = FILEIO_ENOSYS;
  return {};
}

bool
target_ops::info_proc (const char *, enum info_proc_what)
{
  return false;
}

/* The dummy target and the logging target.  */

static const target_info dummy_target_info = { "None", "None", "" };

const target_info &
dummy_target::info () const
{
  return dummy_target_info;
}

const target_info &
debug_target::info () const
{
  return beneath ()->info ();
}

dummy_target *
get_dummy_target ()
{
  static dummy_target the_dummy_target;
  return &the_dummy_target;
}

debug_target *
get_debug_target ()
{
  static debug_target the_debug_target;
  return &the_debug_target;
}

/* The stack.  */

void
target_stack::push (target_ops *t)
{
  /* Hold a reference across the unpush of the slot's old occupant, so
     that pushing the target already there does not close it.  */
  counted_target_ref ref (t);

  strata stratum = t->stratum ();
  if (m_stack[stratum] != nullptr)
    unpush (m_stack[stratum].get ());

  m_stack[stratum] = std::move (ref);

  if (m_top < stratum)
    m_top = stratum;

  if (stratum == process_stratum)
    connection_list_add (as_process_stratum_target (t));
}

bool
target_stack::unpush (target_ops *t)
{
  kiv_assert (t != NULL);

  strata stratum = t->stratum ();
  if (stratum == dummy_stratum)
    internal_error (("Attempt to unpush the dummy target"));

  if (m_stack[stratum] != t)
    return false;

  if (m_top == stratum)
    m_top = find_beneath (t)->stratum ();

  /* Clear the slot before the reference goes, so that the closing rule
     sees the target unpushed.  */
  counted_target_ref ref = std::move (m_stack[stratum]);
  m_stack[stratum] = nullptr;
  ref = nullptr;
  return true;
}

target_ops *
target_stack::find_beneath (const target_ops *t) const
{
  for (int stratum = t->stratum () - 1; stratum >= 0; --stratum)
    if (m_stack[stratum] != nullptr)
      return m_stack[stratum].get ();
  return nullptr;
}

void
target_ops_ref_policy::decref (target_ops *t)
{
  kiv_assert (t->refcount () > 0);
  t->decref ();
  if (t->refcount () > 0)
    return;

  if (t->stratum () == process_stratum)
    connection_list_remove (as_process_stratum_target (t));

  for (inferior *inf : all_inferiors ())
    kiv_assert (!inf->target_is_pushed (t));

  fileio_handles_invalidate_target (t);

  t->close ();

  target_debug_printf ("closing target");
}

void
target_unpusher::operator() (target_ops *ops) const
{
  current_inferior ()->unpush_target (ops);
}

target_ops *
find_target_at (enum strata stratum)
{
  return current_inferior ()->target_at (stratum);
}

/* Registration of target types.  */

static std::map<const target_info *, target_open_ftype *>
  target_open_functions;

static cmd_list_element *targetlist;

static void
run_target_open (const char *args, int from_tty, cmd_list_element *c)
{
  const target_info *ti = static_cast<const target_info *> (c->context ());
  target_open_ftype *func = target_open_functions[ti];

  target_debug_printf_nofunc ("-> %s->open (...)", ti->shortname);
  func (args, from_tty);
  target_debug_printf_nofunc ("<- %s->open (%s, %d)", ti->shortname,
			      args != nullptr ? args : "(null)", from_tty);
}

static void
open_target_prefix_if_needed ()
{
  if (targetlist != nullptr)
    return;
  add_basic_prefix_cmd ("target", class_run, ("\
Connect to a target machine or process.\n\
The first argument is the type or protocol of the target machine.\n\
Remaining arguments are interpreted by the target protocol.  For more\n\
information on the arguments for a particular protocol, type\n\
`help target ' followed by the protocol name."),
			&targetlist, 0, &cmdlist);
}

void
add_target (const target_info &t, target_open_ftype *func,
	    target_completer_ftype *completer)
{
  auto &slot = target_open_functions[&t];
  if (slot != nullptr)
    internal_error (("target already added (\"%s\")."), t.shortname);
  slot = func;

  open_target_prefix_if_needed ();

  cmd_list_element *c = add_cmd (t.shortname, no_class, t.doc, &targetlist);
  c->set_context ((void *) &t);
  c->handler = run_target_open;
  if (completer != nullptr)
    set_cmd_completer (c, completer);
}

void
add_deprecated_target_alias (const target_info &tinfo, const char *alias)
{
  open_target_prefix_if_needed ();
  cmd_list_element *c = add_cmd (alias, no_class, tinfo.doc, &targetlist);
  c->handler = run_target_open;
  c->set_context ((void *) &tinfo);
  std::string alt = string_printf ("target %s", tinfo.shortname);
  deprecate_cmd (c, xstrdup (alt.c_str ()));
}

/* The native target and the default run target.  */

static target_ops *the_native_target;

void
set_native_target (target_ops *target)
{
  if (the_native_target != nullptr)
    internal_error (("native target already set (\"%s\")."),
		    the_native_target->longname ());
  the_native_target = target;
}

target_ops *
get_native_target ()
{
  return the_native_target;
}

target_ops *
find_default_run_target (const char *do_mesg)
{
  if (auto_connect_native_target && the_native_target != nullptr)
    return the_native_target;

  if (do_mesg != nullptr)
    error (("Don't know how to %s.  Try \"help target\"."), do_mesg);
  return nullptr;
}

target_ops *
find_run_target ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->can_create_inferior ())
      return t;
  return find_default_run_target ("run");
}

target_ops *
find_attach_target ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->can_attach ())
      return t;
  return find_default_run_target ("attach");
}

bool
target_info_proc (const char *args, enum info_proc_what what)
{
  target_ops *t = current_inferior ()->process_target ();
  if (t == nullptr)
    t = find_default_run_target (nullptr);

  for (; t != nullptr; t = t->beneath ())
    if (t->info_proc (args, what))
      {
	target_debug_printf_nofunc ("target_info_proc (\"%s\", %d)",
				    args != nullptr ? args : "(null)",
				    (int) what);
	return true;
      }
  return false;
}

std::optional<std::string>
target_get_osdata (const char *type)
{
  target_ops *t = current_inferior ()->process_target ();
  if (t == nullptr)
    t = find_default_run_target ("get OS data");

  std::optional<kiv::char_vector> buf
    = target_read_stralloc (t, TARGET_OBJECT_OSDATA, type);
  if (!buf.has_value ())
    return {};
  return std::string (buf->data ());
}

void
target_require_runnable ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    {
      if (t->can_create_inferior ())
	return;

      /* Thread layers and the like ride on a process target.  */
      if (t->stratum () > process_stratum)
	continue;

      error (("The \"%s\" target does not support \"run\".  "
	       "Try \"help target\" or \"continue\"."),
	     t->shortname ());
    }

  internal_error (("No targets found"));
}

void
target_preopen (int from_tty)
{
  dont_repeat ();

  if (current_inferior ()->pid != 0)
    {
      if (!from_tty
	  || !target_has_execution ()
	  || query (("A program is being debugged already.  Kill it? ")))
	{
	  if (target_has_execution ())
	    target_kill ();
	  else
	    target_detach (current_inferior (), 0);
	}
      else
	error (("Program not killed."));
    }

  current_inferior ()->pop_all_targets_above (file_stratum);

  target_pre_inferior (from_tty);
}

void
target_pre_inferior (int from_tty)
{
  kivarch *arch = current_inferior ()->arch ();
  if (arch == nullptr || !kivarch_has_global_solist (arch))
    {
      no_shared_libraries (nullptr, from_tty);
      invalidate_target_mem_regions ();
      target_clear_description ();
    }

  current_inferior ()->was_attached = false;
  current_inferior ()->last_thread_num = 0;
}

/* Queries that walk the stack.  */

bool
target_has_all_memory ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->has_all_memory ())
      return true;
  return false;
}

bool
target_has_memory ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->has_memory ())
      return true;
  return false;
}

bool
target_has_stack ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->has_stack ())
      return true;
  return false;
}

bool
target_has_registers ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->has_registers ())
      return true;
  return false;
}

bool
target_has_execution (inferior *inf)
{
  if (inf == nullptr)
    inf = current_inferior ();

  for (target_ops *t = inf->top_target (); t != nullptr;
       t = inf->find_target_beneath (t))
    if (t->has_execution (inf))
      return true;
  return false;
}

bool
target_can_run ()
{
  for (target_ops *t = current_inferior ()->top_target (); t != nullptr;
       t = t->beneath ())
    if (t->can_run ())
      return true;
  return false;
}

const char *
target_shortname ()
{
  return current_inferior ()->top_target ()->shortname ();
}

/* Errors of the dummy target.  */

void
noprocess ()
{
  error (("You can't do that without a process to debug."));
}

void
tcomplain ()
{
  error (("You can't do that when your target is `%s'"),
	 current_inferior ()->top_target ()->shortname ());
}

void
thread_local_storage_error ()
{
  throw_error (ERROR_TLS,
	       ("Cannot find thread-local variables on this target"));
}

/* Bottom-of-stack answers that do more than return a constant.  */

ptid_t
default_target_wait (target_ops *, ptid_t, target_waitstatus *status,
		     target_wait_flags)
{
  status->set_ignore ();
  return minus_one_ptid;
}

bool
default_watchpoint_addr_within_range (target_ops *, CORE_ADDR addr,
				      CORE_ADDR start, int length)
{
  return addr >= start && addr < start + (CORE_ADDR) (LONGEST) length;
}

int
default_region_ok_for_hw_watchpoint (target_ops *, CORE_ADDR, int len)
{
  kivarch *arch = current_inferior ()->arch ();
  return len <= kivarch_ptr_bit (arch) / 8;
}

void
default_terminal_info (target_ops *, const char *, int)
{
  kiv_printf (("No saved terminal information.\n"));
}

std::string
normal_pid_to_str (ptid_t ptid)
{
  return string_printf ("process %d", ptid.pid ());
}

std::string
default_pid_to_str (target_ops *, ptid_t ptid)
{
  return normal_pid_to_str (ptid);
}

void
default_target_pass_ctrlc (target_ops *)
{
  target_interrupt ();
}

void
default_rcmd (target_ops *, const char *, ui_file *)
{
  error (("\"monitor\" command not supported by this target."));
}

const target_section_table *
default_get_section_table (target_ops *)
{
  return &current_program_space->target_sections;
}

int
dummy_find_memory_regions (target_ops *, find_memory_region_ftype, void *)
{
  error (("Command not implemented for this target."));
}

kiv::unique_xmalloc_ptr<char>
dummy_make_corefile_notes (target_ops *, mirt *, int *)
{
  error (("Command not implemented for this target."));
}

CORE_ADDR
dummy_get_thread_local_address (target_ops *, ptid_t, CORE_ADDR, CORE_ADDR)
{
  thread_local_storage_error ();
}

ptid_t
default_get_ada_task_ptid (target_ops *, long lwp, ULONGEST thread)
{
  return ptid_t (inferior_ptid.pid (), lwp, thread);
}

auxv_parse_ftype *default_auxv_parse_hook;

int
dummy_auxv_parse (target_ops *, const unsigned char **readptr,
		  const unsigned char *endptr, CORE_ADDR *typep,
		  CORE_ADDR *valp)
{
  if (default_auxv_parse_hook == nullptr)
    return 0;
  return default_auxv_parse_hook (readptr, endptr, typep, valp);
}

/* Reads for simple_search_memory: whole ranges through the top
   target.  */

static bool
search_memory_read (CORE_ADDR addr, uint8_t *buf, size_t len)
{
  return (target_read (current_inferior ()->top_target (),
		       TARGET_OBJECT_MEMORY, nullptr, buf, addr, len)
	  == (LONGEST) len);
}

int
default_search_memory (target_ops *, CORE_ADDR start_addr,
		       ULONGEST search_space_len,
		       const unsigned char *pattern, ULONGEST pattern_len,
		       CORE_ADDR *found_addrp)
{
  return simple_search_memory (search_memory_read, start_addr,
			       search_space_len, pattern, pattern_len,
			       found_addrp);
}

enum exec_direction_kind
default_execution_direction (target_ops *)
{
  target_ops *top = current_inferior ()->top_target ();
  if (!top->can_execute_reverse ())
    return (enum exec_direction_kind) 0;
  if (target_async_permitted && top->can_async_p ())
    internal_error (("%s: to_execution_direction must be implemented for "
		      "reverse async"),
		    "default_execution_direction");
  return (enum exec_direction_kind) 0;
}

bool
find_default_supports_disable_randomization (target_ops *)
{
  target_ops *t = find_default_run_target (nullptr);
  if (t != nullptr)
    return t->supports_disable_randomization ();
  return false;
}

int
default_verify_memory (target_ops *, const unsigned char *data,
		       CORE_ADDR memaddr, ULONGEST size)
{
  return simple_verify_memory (current_inferior ()->top_target (), data,
			       memaddr, size);
}
