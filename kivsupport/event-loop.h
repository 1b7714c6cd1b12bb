/* The event loop: file handlers, one-shot timers, and the routine that
   serves one source per call, rotating fairly between timers, file
   descriptors and asynchronous event handlers.  Only the main thread
   runs the loop.  */

#ifndef KIVSUPPORT_EVENT_LOOP_H
#define KIVSUPPORT_EVENT_LOOP_H

#include <string>

/* A file handler's procedure: ERROR is 1 when the descriptor showed an
   error condition.  */
typedef void handler_func (int error, void *client_data);

/* A timer's procedure.  */
typedef void timer_handler_func (void *client_data);

/* Conditions of interest while the loop waits with select.  */
enum
{
  MASK_READABLE = 2,
  MASK_WRITABLE = 4,
  MASK_EXCEPTION = 8,
};

/* Event-loop debug level: 0 off, 1 all but user-interface descriptors,
   2 everything.  */
extern int debug_event_loop;

/* Run asynchronous signal handlers, else serve one source.  BLOCK 0 does
   not wait, a negative BLOCK waits without limit, a positive one at most
   that many milliseconds.  Returns 1 when something was done, 0 when not,
   -1 when asked to block with no descriptor registered.  */
extern int kiv_do_one_event (int block = -1);

/* Watch FD for reading.  Registering a known descriptor again replaces
   its procedure, data, name and user-interface flag.  */
extern void add_file_handler (int fd, handler_func *proc, void *client_data,
			      std::string &&name, bool is_ui = false);

/* Stop watching FD; an unknown descriptor is ignored.  */
extern void delete_file_handler (int fd);

/* Queue a one-shot timer due MS milliseconds from now; returns its id.  */
extern int create_timer (int ms, timer_handler_func *proc, void *client_data);

/* Remove the timer ID; an unknown id is ignored.  */
extern void delete_timer (int id);

#endif /* KIVSUPPORT_EVENT_LOOP_H */
