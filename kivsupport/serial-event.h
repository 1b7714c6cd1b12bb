/* A wake-up object for the event loop: a non-blocking, close-on-exec
   pipe whose read end stays readable while the event is set.  Setting it
   is safe from a signal handler.  The serial-line layer wraps this object
   behind its own interface.  */

#ifndef KIVSUPPORT_SERIAL_EVENT_H
#define KIVSUPPORT_SERIAL_EVENT_H

struct serial_event;

/* Create a serial event.  Raises an error when the pipe cannot be made.  */
serial_event *make_serial_event ();

/* Close both ends and free EVENT; null does nothing.  */
void delete_serial_event (serial_event *event);

/* The descriptor to register with the event loop.  */
int serial_event_fd (const serial_event *event);

/* Write one byte, retrying while interrupted.  Async-signal-safe.  */
void serial_event_set (serial_event *event);

/* Drain every pending byte, retrying while interrupted.  */
void serial_event_clear (serial_event *event);

#endif /* KIVSUPPORT_SERIAL_EVENT_H */
