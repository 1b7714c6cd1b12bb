/* An owned argument vector: the words of a command's arguments, split
   with shell-like quoting and freed with the object.  */

#ifndef KIVSUPPORT_KIV_ARGV_H
#define KIVSUPPORT_KIV_ARGV_H

#include <utility>

#include "kivsupport/array-view.h"
#include "libtorv/argv.h"

class kiv_argv
{
public:
  kiv_argv () = default;

  /* The words of STR; no vector at all for null STR.  */
  explicit kiv_argv (const char *str)
    : m_argv (str != nullptr ? buildargv (str) : nullptr)
  {
  }

  ~kiv_argv ()
  {
    freeargv (m_argv);
  }

  kiv_argv (const kiv_argv &) = delete;
  kiv_argv &operator= (const kiv_argv &) = delete;

  kiv_argv (kiv_argv &&other)
    : m_argv (std::exchange (other.m_argv, nullptr))
  {
  }

  kiv_argv &operator= (kiv_argv &&other)
  {
    std::swap (m_argv, other.m_argv);
    return *this;
  }

  /* The vector, still owned.  */
  char **get ()
  { return m_argv; }

  /* Give up ownership of the vector.  */
  char **release ()
  { return std::exchange (m_argv, nullptr); }

  int count () const
  { return m_argv != nullptr ? countargv (m_argv) : 0; }

  kiv::array_view<char *> as_array_view ()
  { return kiv::array_view<char *> (m_argv, count ()); }

  char *operator[] (int arg)
  { return m_argv[arg]; }

  char **begin ()
  { return m_argv; }

  char **end ()
  { return m_argv != nullptr ? m_argv + count () : nullptr; }

  bool operator!= (std::nullptr_t) const
  { return m_argv != nullptr; }

  bool operator== (std::nullptr_t) const
  { return m_argv == nullptr; }

private:
  char **m_argv = nullptr;
};

#endif /* KIVSUPPORT_KIV_ARGV_H */
