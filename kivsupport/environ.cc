/* The inferior's environment.  */

#include "kivsupport/environ.h"

#include <cstring>
#include <unistd.h>

#include "libtorv/libtorv.h"

extern char **environ;

namespace {

/* Whether ENTRY is "NAME=...".  */
bool
entry_names (const char *entry, const char *name, size_t len)
{
  return strncmp (entry, name, len) == 0 && entry[len] == '=';
}

} // namespace

kiv_environ::kiv_environ (kiv_environ &&other) noexcept
  : m_environ_vector (std::move (other.m_environ_vector)),
    m_user_set_env (std::move (other.m_user_set_env)),
    m_user_unset_env (std::move (other.m_user_unset_env))
{
  other.m_environ_vector.clear ();
  other.m_environ_vector.push_back (nullptr);
  other.m_user_set_env.clear ();
  other.m_user_unset_env.clear ();
}

kiv_environ &
kiv_environ::operator= (kiv_environ &&other) noexcept
{
  if (&other == this)
    return *this;
  clear_entries ();
  m_environ_vector = std::move (other.m_environ_vector);
  m_user_set_env = std::move (other.m_user_set_env);
  m_user_unset_env = std::move (other.m_user_unset_env);
  other.m_environ_vector.clear ();
  other.m_environ_vector.push_back (nullptr);
  other.m_user_set_env.clear ();
  other.m_user_unset_env.clear ();
  return *this;
}

void
kiv_environ::clear_entries ()
{
  for (char *entry : m_environ_vector)
    rpl_free (entry);
  m_environ_vector.clear ();
}

kiv_environ
kiv_environ::from_host_environ ()
{
  kiv_environ e;
  if (environ == nullptr)
    return e;
  e.m_environ_vector.pop_back ();
  for (char **p = environ; *p != nullptr; p++)
    e.m_environ_vector.push_back (xstrdup (*p));
  e.m_environ_vector.push_back (nullptr);
  return e;
}

void
kiv_environ::clear ()
{
  clear_entries ();
  m_environ_vector.push_back (nullptr);
  m_user_set_env.clear ();
  m_user_unset_env.clear ();
}

const char *
kiv_environ::get (const char *name) const
{
  size_t len = strlen (name);
  for (char *entry : m_environ_vector)
    if (entry != nullptr && entry_names (entry, name, len))
      return entry + len + 1;
  return nullptr;
}

void
kiv_environ::set (const char *name, const char *value)
{
  std::string entry_text = std::string (name) + "=" + value;
  unset (name, false);
  m_environ_vector.insert (m_environ_vector.end () - 1,
			   xstrdup (entry_text.c_str ()));
  m_user_set_env.insert (entry_text);
  m_user_unset_env.erase (name);
}

void
kiv_environ::unset (const char *name, bool record)
{
  size_t len = strlen (name);
  for (auto it = m_environ_vector.begin (); *it != nullptr; ++it)
    if (entry_names (*it, name, len))
      {
	m_user_set_env.erase (*it);
	rpl_free (*it);
	m_environ_vector.erase (it);
	break;
      }
  if (record)
    m_user_unset_env.insert (name);
}
