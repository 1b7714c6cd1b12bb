/* What a target reports when it is waited for: the kind of event and the
   one value that belongs to it; the wait options and the per-thread event
   options, each with a text form for debug output.  */

#ifndef DEBUGGER_TARGET_WAITSTATUS_H
#define DEBUGGER_TARGET_WAITSTATUS_H

#include <string>

#include "kivsupport/enum-flags.h"
#include "kivsupport/ptid.h"
#include "kivsupport/signals.h"

enum target_waitkind : int
{
  TARGET_WAITKIND_EXITED,
  TARGET_WAITKIND_STOPPED,
  TARGET_WAITKIND_SIGNALLED,
  TARGET_WAITKIND_LOADED,
  TARGET_WAITKIND_FORKED,
  TARGET_WAITKIND_VFORKED,
  TARGET_WAITKIND_EXECD,
  TARGET_WAITKIND_VFORK_DONE,
  TARGET_WAITKIND_SYSCALL_ENTRY,
  TARGET_WAITKIND_SYSCALL_RETURN,
  TARGET_WAITKIND_SPURIOUS,
  TARGET_WAITKIND_IGNORE,
  TARGET_WAITKIND_NO_HISTORY,
  TARGET_WAITKIND_NO_RESUMED,
  TARGET_WAITKIND_THREAD_CLONED,
  TARGET_WAITKIND_THREAD_CREATED,
  TARGET_WAITKIND_THREAD_EXITED,
};

/* The kinds that carry the ptid of a new child.  */
static inline bool
is_new_child_status (target_waitkind kind)
{
  return (kind == TARGET_WAITKIND_FORKED
	  || kind == TARGET_WAITKIND_VFORKED
	  || kind == TARGET_WAITKIND_THREAD_CLONED);
}

/* The kind's name without the "TARGET_WAITKIND_" prefix.  */
extern const char *target_waitkind_str (target_waitkind kind);

struct target_waitstatus
{
public:
  target_waitstatus () = default;
  target_waitstatus (const target_waitstatus &other);
  target_waitstatus &operator= (const target_waitstatus &other);
  ~target_waitstatus ();

  target_waitstatus &set_exited (int exit_status);
  target_waitstatus &set_stopped (kiv_signal sig);
  target_waitstatus &set_signalled (kiv_signal sig);
  target_waitstatus &set_loaded ();
  target_waitstatus &set_forked (ptid_t child_ptid);
  target_waitstatus &set_vforked (ptid_t child_ptid);
  /* Takes ownership of PATHNAME (malloc'd).  */
  target_waitstatus &set_execd (char *pathname);
  target_waitstatus &set_vfork_done ();
  target_waitstatus &set_syscall_entry (int syscall_number);
  target_waitstatus &set_syscall_return (int syscall_number);
  target_waitstatus &set_spurious ();
  target_waitstatus &set_ignore ();
  target_waitstatus &set_no_history ();
  target_waitstatus &set_no_resumed ();
  target_waitstatus &set_thread_cloned (ptid_t child_ptid);
  target_waitstatus &set_thread_created ();
  target_waitstatus &set_thread_exited (int exit_status);

  target_waitkind kind () const { return m_kind; }

  int exit_status () const;
  kiv_signal sig () const;
  ptid_t child_ptid () const;
  const char *execd_pathname () const;
  int syscall_number () const;

  /* "status->kind = ..." and the kind's value, for debug output.  */
  std::string to_string () const;

private:
  void reset ();

  target_waitkind m_kind = TARGET_WAITKIND_IGNORE;
  union value
  {
    value () : exit_status (0) {}

    int exit_status;
    kiv_signal sig;
    ptid_t child_ptid;
    char *execd_pathname;
    int syscall_number;
  } m_value;
};

enum target_wait_flag : int
{
  TARGET_WNOHANG = 1,
};
DEF_ENUM_FLAGS_TYPE (enum target_wait_flag, target_wait_flags);

extern std::string target_options_to_string (target_wait_flags options);

enum kiv_thread_option : unsigned
{
  KIV_THREAD_OPTION_CLONE = 1,
  KIV_THREAD_OPTION_EXIT = 2,
};
DEF_ENUM_FLAGS_TYPE (enum kiv_thread_option, kiv_thread_options);

/* "0x3 [KIV_THREAD_OPTION_CLONE KIV_THREAD_OPTION_EXIT]".  */
extern std::string to_string (kiv_thread_options options);

#endif /* DEBUGGER_TARGET_WAITSTATUS_H */
