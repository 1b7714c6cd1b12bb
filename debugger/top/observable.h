/* Named notifications of changes of state, with ordered,
   dependency-sorted observers identified by tokens.  */

#ifndef DEBUGGER_TOP_OBSERVABLE_H
#define DEBUGGER_TOP_OBSERVABLE_H

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kivsupport/enum-flags.h"
#include "kivsupport/errors.h"
#include "kivsupport/ptid.h"

struct bpstat;
struct target_ops;
struct program_space;
struct inferior;
struct solib;
struct objfile;
struct thread_info;
struct breakpoint;
struct kivarch;
class process_stratum_target;
class frame_info_ptr;

/* What the user selected: an inferior, a thread, a frame.  */
enum user_selected_what_flag
{
  USER_SELECTED_INFERIOR = 1 << 1,
  USER_SELECTED_THREAD = 1 << 2,
  USER_SELECTED_FRAME = 1 << 3,
};
DEF_ENUM_FLAGS_TYPE (enum user_selected_what_flag, user_selected_what);

namespace kiv {
namespace observers {

/* "set debug observer".  */
extern bool observer_debug;

namespace detail {

/* Debug output of the observables; out of line so that this header does
   not pull in the streams.  */
extern void observer_debug_attach (const char *observer, const char *name);
extern void observer_debug_detach (const char *observer, const char *name);
extern void observer_debug_notify_start (const char *name);
extern void observer_debug_notify_end (const char *name);
extern void observer_debug_call_start (const char *observer,
				       const char *name);
extern void observer_debug_call_end (const char *observer,
				     const char *name);

enum class visit_state
{
  NOT_VISITED,
  VISITING,
  VISITED,
};

} /* namespace detail */

/* Identifies an attached observer: for detaching it and for naming it as
   a dependency of another.  Only its address matters.  */
struct token
{
  token () = default;
  token (const token &) = delete;
  token &operator= (const token &) = delete;
};

template<typename... T>
class observable
{
public:
  typedef std::function<void (T...)> func_type;

  struct observer
  {
    const token *tok;
    func_type func;
    const char *name;
    std::vector<const token *> dependencies;
  };

  explicit observable (const char *name)
    : m_name (name)
  {
  }

  observable (const observable &) = delete;
  observable &operator= (const observable &) = delete;

  const char *name () const { return m_name; }

  /* Attach F without a token; it cannot be detached or depended on.  */
  void attach (const func_type &f, const char *name)
  {
    attach (f, nullptr, name, {});
  }

  void attach (const func_type &f, const char *name,
	       const std::vector<const token *> &dependencies)
  {
    attach (f, nullptr, name, dependencies);
  }

  void attach (const func_type &f, const token &t, const char *name,
	       const std::vector<const token *> &dependencies = {})
  {
    attach (f, &t, name, dependencies);
  }

  /* Remove every observer attached with T.  */
  void detach (const token &t)
  {
    auto iter = std::remove_if (m_observers.begin (), m_observers.end (),
				[&] (const observer &o)
				{
				  if (o.tok != &t)
				    return false;
				  if (observer_debug)
				    detail::observer_debug_detach (o.name,
								   m_name);
				  return true;
				});
    m_observers.erase (iter, m_observers.end ());
  }

  /* Call every observer attached now, in order.  */
  void notify (T... args) const
  {
    if (!observer_debug)
      {
	/* The copy keeps the walk well defined should a callback attach
	   or detach despite the rule against it.  */
	std::vector<observer> observers = m_observers;
	for (const observer &o : observers)
	  o.func (args...);
	return;
      }

    detail::observer_debug_notify_start (m_name);
    try
      {
	std::vector<observer> observers = m_observers;
	for (const observer &o : observers)
	  {
	    detail::observer_debug_call_start (o.name, m_name);
	    try
	      {
		o.func (args...);
	      }
	    catch (...)
	      {
		detail::observer_debug_call_end (o.name, m_name);
		throw;
	      }
	    detail::observer_debug_call_end (o.name, m_name);
	  }
      }
    catch (...)
      {
	detail::observer_debug_notify_end (m_name);
	throw;
      }
    detail::observer_debug_notify_end (m_name);
  }

  /* The observers in calling order; for tests and maintenance.  */
  size_t size () const { return m_observers.size (); }

private:
  void attach (const func_type &f, const token *t, const char *name,
	       const std::vector<const token *> &dependencies)
  {
    if (observer_debug)
      detail::observer_debug_attach (name, m_name);

    m_observers.push_back ({t, f, name, dependencies});

    /* An observer without a token cannot be depended on, and at the end
       it already follows everything it could depend on.  */
    if (t != nullptr)
      sort_observers ();
  }

  /* A stable depth-first topological sort: each observer follows those it
     depends on, the others keep their relative order.  */
  void sort_observers ()
  {
    std::vector<observer> sorted;
    std::vector<detail::visit_state> visit_states
      (m_observers.size (), detail::visit_state::NOT_VISITED);
    for (size_t i = 0; i < m_observers.size (); ++i)
      visit (i, visit_states, sorted);
    m_observers = std::move (sorted);
  }

  void visit (size_t index, std::vector<detail::visit_state> &visit_states,
	      std::vector<observer> &sorted)
  {
    if (visit_states[index] == detail::visit_state::VISITED)
      return;
    kiv_assert (visit_states[index] != detail::visit_state::VISITING);
    visit_states[index] = detail::visit_state::VISITING;

    for (const token *dep : m_observers[index].dependencies)
      {
	auto it = std::find_if (m_observers.begin (), m_observers.end (),
				[&] (const observer &o)
				{ return o.tok == dep; });
	if (it != m_observers.end ())
	  visit (it - m_observers.begin (), visit_states, sorted);
      }

    visit_states[index] = detail::visit_state::VISITED;
    sorted.push_back (m_observers[index]);
  }

  const char *m_name;
  std::vector<observer> m_observers;
};

/* The debugger's notifications.  Signal numbers and fork kinds are
   passed as integers (the host-independent signal number and the wait
   kind).  */
extern observable<bpstat *, int> normal_stop;
extern observable<int> signal_received;
extern observable<target_ops *> target_changed;
extern observable<program_space *, bool> executable_changed;
extern observable<inferior *> inferior_created;
extern observable<inferior *, inferior *> inferior_execd;
extern observable<inferior *, inferior *, int> inferior_forked;
extern observable<solib &> solib_loaded;
extern observable<program_space *, const solib &> solib_unloaded;
extern observable<objfile *> new_objfile;
extern observable<program_space *> all_objfiles_removed;
extern observable<objfile *> free_objfile;
extern observable<thread_info *> new_thread;
extern observable<thread_info *, std::optional<uint64_t>, bool> thread_exit;
extern observable<thread_info *> thread_deleted;
extern observable<ptid_t> thread_stop_requested;
extern observable<ptid_t> target_resumed;
extern observable<> about_to_proceed;
extern observable<breakpoint *> breakpoint_created;
extern observable<breakpoint *> breakpoint_deleted;
extern observable<breakpoint *> breakpoint_modified;
extern observable<kivarch *> new_architecture;
extern observable<process_stratum_target *, ptid_t, ptid_t>
  thread_ptid_changed;
extern observable<inferior *> inferior_added;
extern observable<inferior *> inferior_appeared;
extern observable<inferior *> inferior_pre_detach;
extern observable<inferior *> inferior_exit;
extern observable<inferior *> inferior_removed;
extern observable<inferior *, inferior *> inferior_cloned;
extern observable<inferior *, uint64_t, int64_t, const uint8_t *>
  memory_changed;
extern observable<const char *> before_prompt;
extern observable<> kiv_datadir_changed;
extern observable<ptid_t, uint64_t> inferior_call_pre;
extern observable<ptid_t, uint64_t> inferior_call_post;
extern observable<const frame_info_ptr &, int> register_changed;
extern observable<user_selected_what> user_selected_context_changed;
extern observable<> styling_changed;
extern observable<> current_source_symtab_and_line_changed;
extern observable<int> kiv_exiting;
extern observable<process_stratum_target *> connection_removed;
extern observable<ptid_t> target_pre_wait;
extern observable<ptid_t> target_post_wait;
extern observable<program_space *> new_program_space;
extern observable<program_space *> free_program_space;

} /* namespace observers */
} /* namespace kiv */

#endif /* DEBUGGER_TOP_OBSERVABLE_H */
