/* Files and descriptors: close-on-exec openers, the descriptors a child
   keeps, whole-file reading, read-only mappings, dynamic loading and the
   job-control flag.  */

#ifndef KIVSUPPORT_FILESTUFF_H
#define KIVSUPPORT_FILESTUFF_H

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "kivsupport/scoped-fd.h"
#include "kivsupport/scoped-mmap.h"

/* Keep every descriptor open now in children (call once at start-up,
   before the debugger opens files of its own).  */
extern void notice_open_fds ();

/* Keep FD open in children until unmarked.  */
extern void mark_fd_no_cloexec (int fd);
extern void unmark_fd_no_cloexec (int fd);

/* In a child before exec: close every descriptor that is not kept.  */
extern void close_most_fds ();

/* The close-on-exec openers.  They fail as the system calls do (-1 or
   null with errno) and never raise.  */
extern scoped_fd kiv_open_cloexec (const char *filename, int flags,
				   mode_t mode);

static inline scoped_fd
kiv_open_cloexec (const std::string &filename, int flags, mode_t mode)
{
  return kiv_open_cloexec (filename.c_str (), flags, mode);
}

struct kiv_file_deleter
{
  void operator() (FILE *file) const { fclose (file); }
};

typedef std::unique_ptr<FILE, kiv_file_deleter> kiv_file_up;

extern kiv_file_up kiv_fopen_cloexec (const char *filename, const char *opentype);

static inline kiv_file_up
kiv_fopen_cloexec (const std::string &filename, const char *opentype)
{
  return kiv_fopen_cloexec (filename.c_str (), opentype);
}

extern int kiv_socketpair_cloexec (int domain, int style, int protocol,
				   int filedes[2]);
extern int kiv_socket_cloexec (int domain, int style, int protocol);
extern int kiv_pipe_cloexec (int filedes[2]);

/* Whether NAME is a regular file; on false, *ERRNO_PTR says why
   (EISDIR, EINVAL, ENOENT).  */
extern bool is_regular_file (const char *name, int *errno_ptr);

/* Create DIR and its parents with mode 0700; false (errno set) at the
   first failure other than "exists".  */
extern bool mkdir_recursive (const char *dir);

/* Everything from STREAM's position to its end; "" on a read error.  */
extern std::string read_remainder_of_file (FILE *stream);

/* The whole text of PATH, or nothing when it cannot be opened.  */
extern std::optional<std::string> read_text_file_to_string (const char *path);

/* Job control.  */
extern int job_control;
extern void have_job_control ();
extern int kiv_setpgid ();

#endif /* KIVSUPPORT_FILESTUFF_H */
