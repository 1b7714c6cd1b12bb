/* ptid_t: the identifier of a process, light-weight process and thread,
   passed by value.  */

#ifndef KIVSUPPORT_PTID_H
#define KIVSUPPORT_PTID_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class ptid_t
{
public:
  using pid_type = int32_t;
  using lwp_type = int64_t;
  using tid_type = uint64_t;

  constexpr ptid_t () = default;

  explicit constexpr ptid_t (pid_type pid, lwp_type lwp = 0,
			     tid_type tid = 0)
    : m_pid (pid), m_lwp (lwp), m_tid (tid)
  {}

  constexpr pid_type pid () const { return m_pid; }
  constexpr lwp_type lwp () const { return m_lwp; }
  constexpr tid_type tid () const { return m_tid; }
  constexpr bool lwp_p () const { return m_lwp != 0; }
  constexpr bool tid_p () const { return m_tid != 0; }

  /* Whether this names a whole process.  */
  constexpr bool is_pid () const
  {
    return (*this != make_null () && *this != make_minus_one ()
	    && m_lwp == 0 && m_tid == 0);
  }

  constexpr bool operator== (const ptid_t &other) const
  {
    return (m_pid == other.m_pid && m_lwp == other.m_lwp
	    && m_tid == other.m_tid);
  }

  constexpr bool operator!= (const ptid_t &other) const
  {
    return !(*this == other);
  }

  /* Whether FILTER selects this identifier: everything, the whole process
     of this identifier, or exactly this identifier.  */
  constexpr bool matches (const ptid_t &filter) const
  {
    return (filter == make_minus_one ()
	    || (filter.is_pid () && m_pid == filter.pid ())
	    || *this == filter);
  }

  /* "PID.LWP.TID".  */
  std::string to_string () const;

  static constexpr ptid_t make_null () { return ptid_t (0, 0, 0); }
  static constexpr ptid_t make_minus_one () { return ptid_t (-1, 0, 0); }

private:
  pid_type m_pid = 0;
  lwp_type m_lwp = 0;
  tid_type m_tid = 0;
};

extern const ptid_t null_ptid;
extern const ptid_t minus_one_ptid;

namespace std
{
template<>
struct hash<ptid_t>
{
  size_t operator() (const ptid_t &ptid) const noexcept
  {
    return (std::hash<ptid_t::pid_type> {} (ptid.pid ())
	    + std::hash<ptid_t::lwp_type> {} (ptid.lwp ()) * 31
	    + std::hash<ptid_t::tid_type> {} (ptid.tid ()) * 961);
  }
};
}

#endif /* KIVSUPPORT_PTID_H */
