/* The environment an inferior receives, remembering which variables the
   user set or unset so that a remote stub can be told the differences.  */

#ifndef KIVSUPPORT_ENVIRON_H
#define KIVSUPPORT_ENVIRON_H

#include <set>
#include <string>
#include <vector>

class kiv_environ
{
public:
  /* An empty environment.  */
  kiv_environ () { m_environ_vector.push_back (nullptr); }

  ~kiv_environ () { clear_entries (); }

  kiv_environ (kiv_environ &&other) noexcept;
  kiv_environ &operator= (kiv_environ &&other) noexcept;

  kiv_environ (const kiv_environ &) = delete;
  kiv_environ &operator= (const kiv_environ &) = delete;

  /* A copy of the debugger's own environment, in order.  */
  static kiv_environ from_host_environ ();

  /* Forget every variable and both user lists.  */
  void clear ();

  /* The value of NAME, or null.  */
  const char *get (const char *name) const;

  /* Set NAME to VALUE; the variable moves to the end.  */
  void set (const char *name, const char *value);

  /* Remove NAME and remember that the user unset it.  */
  void unset (const char *name) { unset (name, true); }

  /* The NAME=VALUE entries, null-terminated; valid until the next
     change.  */
  char **envp () const
  {
    return const_cast<char **> (m_environ_vector.data ());
  }

  const std::set<std::string> &user_set_env () const
  {
    return m_user_set_env;
  }

  const std::set<std::string> &user_unset_env () const
  {
    return m_user_unset_env;
  }

private:
  void unset (const char *name, bool record);
  void clear_entries ();

  /* Heap strings NAME=VALUE, then one null.  */
  std::vector<char *> m_environ_vector;
  std::set<std::string> m_user_set_env;
  std::set<std::string> m_user_unset_env;
};

#endif /* KIVSUPPORT_ENVIRON_H */
