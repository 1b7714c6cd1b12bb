/* Creating the state, and the file open and close wrappers that every
   file access of the library goes through.  */

#include "libtrell/backtrace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "libtrell/alloc.h"

trell_state *
backtrace_create_state (const char *filename, int threaded,
			trell_error_callback error_callback, void *data)
{
  /* The record's own space comes from fresh pages; the rest of the page,
     which the allocator keeps on the temporary record's free list, moves
     with the copy and becomes the new state's first free block.  */
  trell_state init;
  memset (&init, 0, sizeof init);
  init.executable_path = filename;
  init.multi_thread = threaded;

  void *space = backtrace_alloc (&init, sizeof init, error_callback, data);
  if (space == nullptr)
    return nullptr;
  trell_state *state = static_cast<trell_state *> (space);
  memcpy (state, &init, sizeof init);
  return state;
}

int
backtrace_open (const char *filename, trell_error_callback error_callback,
		void *data, int *does_not_exist)
{
  if (does_not_exist != nullptr)
    *does_not_exist = 0;

  int descriptor = open (filename, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    {
      if (does_not_exist != nullptr && (errno == ENOENT || errno == EACCES))
	*does_not_exist = 1;
      else
	error_callback (data, filename, errno);
      return -1;
    }

  /* In case the open flag was not honoured.  */
  fcntl (descriptor, F_SETFD, FD_CLOEXEC);
  return descriptor;
}

int
backtrace_close (int descriptor, trell_error_callback error_callback,
		 void *data)
{
  if (close (descriptor) < 0)
    {
      error_callback (data, "close", errno);
      return 0;
    }
  return 1;
}
