/* Files and descriptors.  */

#include "kivsupport/filestuff.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef __FreeBSD__
# include <sys/user.h>
# include <libutil.h>
#endif

#include "kivsupport/errors.h"
#include "kivsupport/function-view.h"

/* The descriptors children keep: those inherited at start-up and those
   marked since.  */
static std::vector<int> open_fds;

/* Walk every open descriptor, in ascending order where the host allows;
   stop early when FUNC returns non-zero.  */

static int
fdwalk (kiv::function_view<int (int)> func)
{
#ifdef __FreeBSD__
  int nfd;
  struct kinfo_file *table = kinfo_getfile (getpid (), &nfd);
  if (table != nullptr)
    {
      int result = 0;
      for (int i = 0; i < nfd && result == 0; i++)
	if (table[i].kf_fd >= 0)
	  result = func (table[i].kf_fd);
      free (table);
      return result;
    }
#elif defined(__linux__)
  /* The kernel's own table of this process's descriptors.  Gathered
     first and walked after closing the directory, whose descriptor would
     otherwise be among them.  */
  if (DIR *dir = opendir ("/proc/self/fd"))
    {
      std::vector<int> fds;
      int dir_fd = dirfd (dir);
      while (struct dirent *entry = readdir (dir))
	{
	  char *end;
	  long fd = strtol (entry->d_name, &end, 10);
	  if (end != entry->d_name && *end == '\0' && fd >= 0
	      && fd != dir_fd)
	    fds.push_back ((int) fd);
	}
      closedir (dir);
      std::sort (fds.begin (), fds.end ());

      for (int fd : fds)
	if (int result = func (fd))
	  return result;
      return 0;
    }
#endif

  int max;
  struct rlimit rlim;

  if (getrlimit (RLIMIT_NOFILE, &rlim) == 0 && rlim.rlim_max != RLIM_INFINITY)
    max = rlim.rlim_max;
  else
    max = sysconf (_SC_OPEN_MAX);

  for (int fd = 0; fd < max; ++fd)
    {
      struct stat sb;
      if (fstat (fd, &sb) == 0)
	if (int result = func (fd))
	  return result;
    }
  return 0;
}

void
notice_open_fds ()
{
  fdwalk ([] (int fd)
    {
      open_fds.push_back (fd);
      return 0;
    });
}

void
mark_fd_no_cloexec (int fd)
{
  open_fds.push_back (fd);
}

void
unmark_fd_no_cloexec (int fd)
{
  auto it = std::remove (open_fds.begin (), open_fds.end (), fd);

  if (it == open_fds.end ())
    internal_error ("%s: fd not found in open_fds", __func__);

  open_fds.erase (it, open_fds.end ());
}

void
close_most_fds ()
{
  fdwalk ([] (int fd)
    {
      if (std::find (open_fds.begin (), open_fds.end (), fd)
	  == open_fds.end ())
	close (fd);
      return 0;
    });
}

/* Whether the host sets close-on-exec when asked at creation.  Until we
   know it does, each new descriptor gets the flag by hand.  */
enum trust_cloexec_state
{
  TRUST_CLOEXEC_UNKNOWN,
  TRUST_CLOEXEC_HONOURED,
  TRUST_CLOEXEC_NOT_HONOURED,
};

static trust_cloexec_state trust_cloexec = TRUST_CLOEXEC_UNKNOWN;

static void
mark_cloexec (int fd)
{
  int old = fcntl (fd, F_GETFD, 0);

  if (old == -1)
    return;

  fcntl (fd, F_SETFD, old | FD_CLOEXEC);

  if (trust_cloexec == TRUST_CLOEXEC_UNKNOWN)
    trust_cloexec = ((old & FD_CLOEXEC) != 0
		     ? TRUST_CLOEXEC_HONOURED
		     : TRUST_CLOEXEC_NOT_HONOURED);
}

static void
maybe_mark_cloexec (int fd)
{
  if (trust_cloexec != TRUST_CLOEXEC_HONOURED)
    mark_cloexec (fd);
}

scoped_fd
kiv_open_cloexec (const char *filename, int flags, mode_t mode)
{
  scoped_fd fd (open (filename, flags | O_CLOEXEC, mode));

  if (fd.get () >= 0)
    maybe_mark_cloexec (fd.get ());

  return fd;
}

/* Set once the stream library has refused the "e" mode letter.  */
static bool fopen_e_ever_failed_einval;

kiv_file_up
kiv_fopen_cloexec (const char *filename, const char *opentype)
{
  FILE *result;

  if (!fopen_e_ever_failed_einval)
    {
      std::string copy (opentype);
      copy += 'e';

      result = fopen (filename, copy.c_str ());
      if (result == nullptr && errno == EINVAL)
	{
	  result = fopen (filename, opentype);
	  if (result != nullptr)
	    fopen_e_ever_failed_einval = true;
	}
    }
  else
    result = fopen (filename, opentype);

  if (result != nullptr)
    maybe_mark_cloexec (fileno (result));

  return kiv_file_up (result);
}

int
kiv_socketpair_cloexec (int domain, int style, int protocol,
			int filedes[2])
{
  int result = socketpair (domain, style | SOCK_CLOEXEC, protocol, filedes);

  if (result != -1)
    {
      maybe_mark_cloexec (filedes[0]);
      maybe_mark_cloexec (filedes[1]);
    }

  return result;
}

int
kiv_socket_cloexec (int domain, int style, int protocol)
{
  int result = socket (domain, style | SOCK_CLOEXEC, protocol);

  if (result != -1)
    maybe_mark_cloexec (result);

  return result;
}

int
kiv_pipe_cloexec (int filedes[2])
{
  int result = pipe2 (filedes, O_CLOEXEC);

  if (result != -1)
    {
      maybe_mark_cloexec (filedes[0]);
      maybe_mark_cloexec (filedes[1]);
    }

  return result;
}

bool
is_regular_file (const char *name, int *errno_ptr)
{
  struct stat st;
  const int status = stat (name, &st);

  /* When the status cannot be read for a reason other than absence,
     answer yes: opening the file will meet and report the real
     problem.  */
  if (status != 0)
    {
      if (errno == ENOENT)
	{
	  *errno_ptr = ENOENT;
	  return false;
	}
      return true;
    }

  if (S_ISREG (st.st_mode))
    return true;

  if (S_ISDIR (st.st_mode))
    *errno_ptr = EISDIR;
  else
    *errno_ptr = EINVAL;
  return false;
}

bool
mkdir_recursive (const char *dir)
{
  std::string holder (dir);
  char *component_start = &holder[0];
  char *component_end = component_start;

  while (true)
    {
      /* Skip any run of separators.  */
      while (*component_start == '/')
	component_start++;

      if (*component_start == '\0')
	return true;

      component_end = component_start;
      while (*component_end != '/' && *component_end != '\0')
	component_end++;

      char saved_char = *component_end;
      *component_end = '\0';

      if (mkdir (holder.c_str (), 0700) != 0 && errno != EEXIST)
	return false;

      *component_end = saved_char;
      component_start = component_end;
    }
}

std::string
read_remainder_of_file (FILE *file)
{
  std::string res;
  for (;;)
    {
      constexpr size_t chunk_size = 1024;

      size_t start_size = res.size ();
      res.resize (start_size + chunk_size);

      size_t n = fread (&res[start_size], 1, chunk_size, file);
      if (n == chunk_size)
	continue;

      kiv_assert (n < chunk_size);

      /* A short read means the end of the file or an error.  */
      if (ferror (file))
	return {};

      res.resize (start_size + n);
      break;
    }

  return res;
}

std::optional<std::string>
read_text_file_to_string (const char *path)
{
  kiv_file_up file = kiv_fopen_cloexec (path, "r");
  if (file == nullptr)
    return {};

  return read_remainder_of_file (file.get ());
}

scoped_mmap
mmap_file (const char *filename)
{
  scoped_fd fd = kiv_open_cloexec (filename, O_RDONLY, 0);
  if (fd.get () < 0)
    perror_with_name ("open");

  off_t size = lseek (fd.get (), 0, SEEK_END);
  if (size < 0)
    perror_with_name ("lseek");

  /* mmap fails with EINVAL for a zero length; say what really went
     wrong.  */
  if (size == 0)
    error ("file to mmap is empty");

  scoped_mmap mmapped_file (nullptr, size, PROT_READ, MAP_PRIVATE,
			    fd.get (), 0);
  if (mmapped_file.get () == MAP_FAILED)
    perror_with_name ("mmap");

  return mmapped_file;
}

int job_control;

void
have_job_control ()
{
  job_control = 1;
}

int
kiv_setpgid ()
{
  if (job_control)
    {
      pid_t pid = getpid ();
      return setpgid (pid, pid);
    }
  return 0;
}
