/* The cached working directory.  */

#include "zerulib/getpwd.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "libtorv/libtorv.h"

namespace {

char *pwd;
int failure_errno;

} // namespace

char *
getpwd ()
{
  if (pwd != nullptr)
    return pwd;
  if (failure_errno != 0)
    {
      errno = failure_errno;
      return nullptr;
    }

  char *env = getenv ("PWD");
  struct stat env_st, dot_st;
  if (env != nullptr && env[0] == '/' && stat (env, &env_st) == 0
      && stat (".", &dot_st) == 0 && env_st.st_ino == dot_st.st_ino
      && env_st.st_dev == dot_st.st_dev)
    {
      pwd = env;
      return pwd;
    }

  for (size_t size = 1025;; size *= 2)
    {
      char *buf = static_cast<char *> (xmalloc (size));
      if (getcwd (buf, size) != nullptr)
	{
	  pwd = buf;
	  return pwd;
	}
      int e = errno;
      rpl_free (buf);
      if (e != ERANGE)
	{
	  failure_errno = e;
	  errno = e;
	  return nullptr;
	}
    }
}
