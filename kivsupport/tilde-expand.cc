/* Tilde expansion.  */

#include "kivsupport/tilde-expand.h"

#include <cstring>

#include "kivsupport/errors.h"
#include "zerulib/glob.h"

namespace {

/* Owns the results of one rpl_glob call.  */
class scoped_glob
{
public:
  explicit scoped_glob (const char *pattern)
  {
    memset (&m_glob, 0, sizeof m_glob);
    int ret = rpl_glob (pattern, GLOB_HOMEDIR_STRICT, nullptr, &m_glob);
    if (ret != 0)
      {
	if (ret == GLOB_NOMATCH)
	  error ("Could not find a match for '%s'.", pattern);
	else
	  error ("glob could not process pattern '%s'.", pattern);
      }
  }

  ~scoped_glob () { rpl_globfree (&m_glob); }

  scoped_glob (const scoped_glob &) = delete;
  scoped_glob &operator= (const scoped_glob &) = delete;

  size_t pathc () const { return m_glob.gl_pathc; }
  const char *pathv (size_t i) const { return m_glob.gl_pathv[i]; }

private:
  glob_t m_glob;
};

} // namespace

std::string
kiv_tilde_expand (const char *path)
{
  if (path[0] != '~')
    return path;

  const char *slash = strchr (path, '/');
  std::string head = slash != nullptr ? std::string (path, slash - path)
				      : std::string (path);
  const char *tail = slash != nullptr ? slash : "";

  scoped_glob glob (head.c_str ());
  kiv_assert (glob.pathc () == 1);
  return std::string (glob.pathv (0)) + tail;
}
