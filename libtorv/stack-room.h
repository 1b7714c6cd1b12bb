/* How much of the calling thread's stack is left.  The recursive readers
   and printers of this library (the demanglers) stop, and fail cleanly,
   when the stack they run on is nearly used up, whatever its size: a
   caller may run them on a thread with a small stack.  */

#ifndef LIBTORV_STACK_ROOM_H
#define LIBTORV_STACK_ROOM_H

#include <cstddef>

/* Stack kept free below the point where recursion stops: room for the
   deepest single step between two checks, for the allocator and for
   unwinding back out.  */
enum : size_t { STACK_ROOM_RESERVE = 24 * 1024 };

/* The lowest address the calling thread's recursion may reach (its stack's
   low end plus STACK_ROOM_RESERVE), or null when the stack's extent is
   unknown.  Computed once per thread.  */
extern const char *stack_room_floor ();

/* The bytes of stack left to the caller above stack_room_floor (), or
   the largest size_t when the stack's extent is unknown.  */
extern size_t stack_room_remaining ();

/* Whether the current frame lies above FLOOR (always true for a null
   FLOOR).  Inline: the check is made at every level of recursion.  */
static inline bool
stack_room_left (const char *floor)
{
  return floor == nullptr
	 || (const char *) __builtin_frame_address (0) > floor;
}

#endif /* LIBTORV_STACK_ROOM_H */
