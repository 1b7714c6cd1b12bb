/* Wait statuses, wait options and thread options.  */

#include "debugger/target/waitstatus.h"

#include <cstdlib>
#include <cstring>

#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"
#include "libtorv/libtorv.h"

static const char *const waitkind_names[] = {
  "EXITED", "STOPPED", "SIGNALLED", "LOADED", "FORKED", "VFORKED", "EXECD",
  "VFORK_DONE", "SYSCALL_ENTRY", "SYSCALL_RETURN", "SPURIOUS", "IGNORE",
  "NO_HISTORY", "NO_RESUMED", "THREAD_CLONED", "THREAD_CREATED",
  "THREAD_EXITED",
};

const char *
target_waitkind_str (target_waitkind kind)
{
  if ((unsigned) kind > TARGET_WAITKIND_THREAD_EXITED)
    internal_error ("%s: invalid target_waitkind value: %d\n", __func__,
		    (int) kind);
  return waitkind_names[kind];
}

target_waitstatus::target_waitstatus (const target_waitstatus &other)
{
  m_kind = other.m_kind;
  m_value = other.m_value;
  if (m_kind == TARGET_WAITKIND_EXECD)
    m_value.execd_pathname = xstrdup (other.m_value.execd_pathname);
}

target_waitstatus &
target_waitstatus::operator= (const target_waitstatus &other)
{
  if (this != &other)
    {
      reset ();
      m_kind = other.m_kind;
      m_value = other.m_value;
      if (m_kind == TARGET_WAITKIND_EXECD)
	m_value.execd_pathname = xstrdup (other.m_value.execd_pathname);
    }
  return *this;
}

target_waitstatus::~target_waitstatus ()
{
  reset ();
}

void
target_waitstatus::reset ()
{
  if (m_kind == TARGET_WAITKIND_EXECD)
    free (m_value.execd_pathname);
  m_kind = TARGET_WAITKIND_IGNORE;
}

#define SIMPLE_SETTER(NAME, KIND)				\
  target_waitstatus &						\
  target_waitstatus::NAME ()					\
  {								\
    reset ();							\
    m_kind = KIND;						\
    return *this;						\
  }

#define VALUE_SETTER(NAME, KIND, TYPE, FIELD)			\
  target_waitstatus &						\
  target_waitstatus::NAME (TYPE value)				\
  {								\
    reset ();							\
    m_kind = KIND;						\
    m_value.FIELD = value;					\
    return *this;						\
  }

VALUE_SETTER (set_exited, TARGET_WAITKIND_EXITED, int, exit_status)
VALUE_SETTER (set_stopped, TARGET_WAITKIND_STOPPED, kiv_signal, sig)
VALUE_SETTER (set_signalled, TARGET_WAITKIND_SIGNALLED, kiv_signal, sig)
SIMPLE_SETTER (set_loaded, TARGET_WAITKIND_LOADED)
VALUE_SETTER (set_forked, TARGET_WAITKIND_FORKED, ptid_t, child_ptid)
VALUE_SETTER (set_vforked, TARGET_WAITKIND_VFORKED, ptid_t, child_ptid)
VALUE_SETTER (set_execd, TARGET_WAITKIND_EXECD, char *, execd_pathname)
SIMPLE_SETTER (set_vfork_done, TARGET_WAITKIND_VFORK_DONE)
VALUE_SETTER (set_syscall_entry, TARGET_WAITKIND_SYSCALL_ENTRY, int,
	      syscall_number)
VALUE_SETTER (set_syscall_return, TARGET_WAITKIND_SYSCALL_RETURN, int,
	      syscall_number)
SIMPLE_SETTER (set_spurious, TARGET_WAITKIND_SPURIOUS)
SIMPLE_SETTER (set_ignore, TARGET_WAITKIND_IGNORE)
SIMPLE_SETTER (set_no_history, TARGET_WAITKIND_NO_HISTORY)
SIMPLE_SETTER (set_no_resumed, TARGET_WAITKIND_NO_RESUMED)
VALUE_SETTER (set_thread_cloned, TARGET_WAITKIND_THREAD_CLONED, ptid_t,
	      child_ptid)
SIMPLE_SETTER (set_thread_created, TARGET_WAITKIND_THREAD_CREATED)
VALUE_SETTER (set_thread_exited, TARGET_WAITKIND_THREAD_EXITED, int,
	      exit_status)

int
target_waitstatus::exit_status () const
{
  kiv_assert (m_kind == TARGET_WAITKIND_EXITED
	      || m_kind == TARGET_WAITKIND_THREAD_EXITED);
  return m_value.exit_status;
}

kiv_signal
target_waitstatus::sig () const
{
  kiv_assert (m_kind == TARGET_WAITKIND_STOPPED
	      || m_kind == TARGET_WAITKIND_SIGNALLED);
  return m_value.sig;
}

ptid_t
target_waitstatus::child_ptid () const
{
  kiv_assert (is_new_child_status (m_kind));
  return m_value.child_ptid;
}

const char *
target_waitstatus::execd_pathname () const
{
  kiv_assert (m_kind == TARGET_WAITKIND_EXECD);
  return m_value.execd_pathname;
}

int
target_waitstatus::syscall_number () const
{
  kiv_assert (m_kind == TARGET_WAITKIND_SYSCALL_ENTRY
	      || m_kind == TARGET_WAITKIND_SYSCALL_RETURN);
  return m_value.syscall_number;
}

std::string
target_waitstatus::to_string () const
{
  std::string str = string_printf ("status->kind = %s",
				   target_waitkind_str (m_kind));
  switch (m_kind)
    {
    case TARGET_WAITKIND_EXITED:
    case TARGET_WAITKIND_THREAD_EXITED:
      return str + string_printf (", exit_status = %d", exit_status ());

    case TARGET_WAITKIND_STOPPED:
    case TARGET_WAITKIND_SIGNALLED:
      return str + string_printf (", sig = %s", kiv_signal_to_name (sig ()));

    case TARGET_WAITKIND_FORKED:
    case TARGET_WAITKIND_VFORKED:
    case TARGET_WAITKIND_THREAD_CLONED:
      return str + string_printf (", child_ptid = %s",
				  child_ptid ().to_string ().c_str ());

    case TARGET_WAITKIND_EXECD:
      return str + string_printf (", execd_pathname = %s",
				  execd_pathname ());

    case TARGET_WAITKIND_LOADED:
    case TARGET_WAITKIND_VFORK_DONE:
    case TARGET_WAITKIND_SPURIOUS:
    case TARGET_WAITKIND_SYSCALL_ENTRY:
    case TARGET_WAITKIND_SYSCALL_RETURN:
    case TARGET_WAITKIND_IGNORE:
    case TARGET_WAITKIND_NO_HISTORY:
    case TARGET_WAITKIND_NO_RESUMED:
    case TARGET_WAITKIND_THREAD_CREATED:
      return str;
    }

  internal_error ("%s: invalid target_waitkind value: %d", __func__,
		  (int) m_kind);
}

std::string
target_options_to_string (target_wait_flags options)
{
  std::string ret;
  if (options & TARGET_WNOHANG)
    {
      ret += "TARGET_WNOHANG";
      options &= ~target_wait_flags (TARGET_WNOHANG);
    }
  if (options)
    {
      if (!ret.empty ())
	ret += ", ";
      ret += "unknown???";
    }
  return ret;
}

std::string
to_string (kiv_thread_options options)
{
  static const struct
  {
    kiv_thread_option opt;
    const char *name;
  } names[] = {
    { KIV_THREAD_OPTION_CLONE, "KIV_THREAD_OPTION_CLONE" },
    { KIV_THREAD_OPTION_EXIT, "KIV_THREAD_OPTION_EXIT" },
  };

  std::string res = hex_string (options.raw ());
  res += " [";
  bool first = true;
  for (const auto &n : names)
    if (options & n.opt)
      {
	if (!first)
	  res += " ";
	res += n.name;
	first = false;
	options &= ~kiv_thread_options (n.opt);
      }
  if (options)
    {
      if (!first)
	res += " ";
      res += hex_string (options.raw ());
    }
  res += "]";
  return res;
}
