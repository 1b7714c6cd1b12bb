/* The extent of the calling thread's stack, from the threads library.  */

#include "libtorv/stack-room.h"

#include <pthread.h>

static const char *
compute_floor ()
{
  pthread_attr_t attr;
  if (pthread_getattr_np (pthread_self (), &attr) != 0)
    return nullptr;
  void *low = nullptr;
  size_t size = 0;
  int status = pthread_attr_getstack (&attr, &low, &size);
  pthread_attr_destroy (&attr);
  if (status != 0 || low == nullptr || size <= STACK_ROOM_RESERVE)
    return nullptr;
  return (const char *) low + STACK_ROOM_RESERVE;
}

const char *
stack_room_floor ()
{
  static thread_local bool known;
  static thread_local const char *floor;
  if (!known)
    {
      floor = compute_floor ();
      known = true;
    }
  return floor;
}

size_t
stack_room_remaining ()
{
  const char *floor = stack_room_floor ();
  const char *here = (const char *) __builtin_frame_address (0);
  if (floor == nullptr)
    return (size_t) -1;
  return here > floor ? (size_t) (here - floor) : 0;
}
