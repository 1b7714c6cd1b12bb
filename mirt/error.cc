/* The per-thread error code, its messages, and the reporters.  */

#include "mirt/mirt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

const char _mirt_version_string[] = "0.1.0";

namespace {

struct error_state
{
  mirt_error_type code;
  mirt *input_handle;
  mirt_error_type input_error;
  char *message;
  mirt_per_xvec_message *message_cache;
};

thread_local error_state tls_error;

const char *const error_messages[] = {
  "no error",
  "system call error",
  "invalid mirt target",
  "file in wrong format",
  "archive object file in wrong format",
  "invalid operation",
  "memory exhausted",
  "no symbols",
  "archive has no index; run ranlib to add one",
  "no more archived files",
  "malformed archive",
  "DSO missing from command line",
  "file format not recognized",
  "file format is ambiguous",
  "section has no contents",
  "nonrepresentable section on output",
  "symbol needs debug section which does not exist",
  "bad value",
  "file truncated",
  "file too big",
  "sorry, cannot handle this file",
  "error reading %s: %s",
  "#<invalid error code>",
};

const char *program_name;
mirt_lock_callback lock_fn;
mirt_lock_callback unlock_fn;
void *lock_data;

void default_error_handler (const char *fmt, va_list ap);
void default_assert_handler (const char *fmt, const char *ver,
			     const char *file, int line);

mirt_error_handler_type error_handler = default_error_handler;
mirt_assert_handler_type assert_handler = default_assert_handler;

int
fprintf_cb (void *stream, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  int r = vfprintf (static_cast<FILE *> (stream), fmt, ap);
  va_end (ap);
  return r;
}

void
default_error_handler (const char *fmt, va_list ap)
{
  fflush (stdout);
  fprintf (stderr, "%s: ", _mirt_get_error_program_name ());
  _mirt_doprnt (fprintf_cb, stderr, fmt, ap);
  putc ('\n', stderr);
  fflush (stderr);
}

void
call_error_handler (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  error_handler (fmt, ap);
  va_end (ap);
}

void
default_assert_handler (const char *fmt, const char *ver, const char *file,
			int line)
{
  call_error_handler (fmt, ver, file, line);
}

/* Collects formatter output into a fixed buffer, cutting what does not
   fit.  */
struct fixed_buffer
{
  char *buf;
  size_t size;
  size_t len;
};

int
buffer_cb (void *stream, const char *fmt, ...)
{
  fixed_buffer *b = static_cast<fixed_buffer *> (stream);
  va_list ap;
  va_start (ap, fmt);
  size_t room = b->size - b->len;
  int r = vsnprintf (b->buf + b->len, room, fmt, ap);
  va_end (ap);
  if (r < 0)
    return -1;
  b->len += (size_t) r < room ? (size_t) r : room - 1;
  return r;
}

void
free_message_list (mirt_message *m)
{
  while (m != nullptr)
    {
      mirt_message *next = m->next;
      free (m->text);
      free (m);
      m = next;
    }
}

} // namespace

void
mirt_set_error (mirt_error_type code)
{
  if ((unsigned) code >= (unsigned) mirt_error_on_input)
    MIRT_FAIL ();
  tls_error.code = code;
}

mirt_error_type
mirt_get_error (void)
{
  return tls_error.code;
}

void
_mirt_clear_error_data (void)
{
  free (tls_error.message);
  tls_error.message = nullptr;
}

void
mirt_set_input_error (mirt *input, mirt_error_type code)
{
  if ((unsigned) code >= (unsigned) mirt_error_on_input)
    MIRT_FAIL ();
  _mirt_clear_error_data ();
  tls_error.code = mirt_error_on_input;
  tls_error.input_handle = input;
  tls_error.input_error = code;
}

const char *
mirt_errmsg (mirt_error_type code)
{
  if (code == mirt_error_on_input)
    {
      const char *inner = mirt_errmsg (tls_error.input_error);
      const char *name = (tls_error.input_handle != nullptr
			  && tls_error.input_handle->filename != nullptr
			  ? tls_error.input_handle->filename : "");
      char *text;
      _mirt_clear_error_data ();
      if (asprintf (&text, error_messages[mirt_error_on_input], name,
		    inner) < 0)
	{
	  tls_error.code = mirt_error_no_memory;
	  return inner;
	}
      tls_error.message = text;
      return text;
    }
  if (code == mirt_error_system_call)
    return strerror (errno);
  if ((unsigned) code > (unsigned) mirt_error_invalid_error_code)
    code = mirt_error_invalid_error_code;
  return error_messages[code];
}

void
mirt_perror (const char *prefix)
{
  fflush (stdout);
  const char *text = mirt_errmsg (mirt_get_error ());
  if (prefix == nullptr || *prefix == '\0')
    fprintf (stderr, "%s\n", text);
  else
    fprintf (stderr, "%s: %s\n", prefix, text);
  fflush (stderr);
}

void
_mirt_error_handler (const char *fmt, ...)
{
  mirt_per_xvec_message *cache = tls_error.message_cache;
  va_list ap;
  if (cache == MIRT_SUPPRESS_MESSAGES)
    return;
  if (cache == nullptr)
    {
      va_start (ap, fmt);
      error_handler (fmt, ap);
      va_end (ap);
      return;
    }

  char text[1024];
  fixed_buffer b = { text, sizeof text, 0 };
  text[0] = '\0';
  va_start (ap, fmt);
  _mirt_doprnt (buffer_cb, &b, fmt, ap);
  va_end (ap);

  const mirt_target *vec = cache->abfd != nullptr ? cache->abfd->target
						  : nullptr;
  mirt_per_xvec_message *node = cache;
  if (cache->targ == MIRT_NO_VECTOR)
    cache->targ = vec;
  else
    {
      mirt_per_xvec_message *last = cache;
      for (node = cache; node != nullptr; node = node->next)
	{
	  last = node;
	  if (node->targ == vec)
	    break;
	}
      if (node == nullptr)
	{
	  node = static_cast<mirt_per_xvec_message *>
	    (calloc (1, sizeof *node));
	  if (node == nullptr)
	    return;
	  node->abfd = cache->abfd;
	  node->targ = vec;
	  last->next = node;
	}
    }
  if (node->count >= 5)
    return;
  mirt_message *m = static_cast<mirt_message *> (malloc (sizeof *m));
  if (m == nullptr)
    return;
  m->text = strdup (text);
  if (m->text == nullptr)
    {
      free (m);
      return;
    }
  m->next = nullptr;
  mirt_message **tail = &node->messages;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = m;
  node->count++;
}

mirt_error_handler_type
mirt_set_error_handler (mirt_error_handler_type handler)
{
  mirt_error_handler_type old = error_handler;
  error_handler = handler;
  return old;
}

void
mirt_set_error_program_name (const char *name)
{
  program_name = name;
}

const char *
_mirt_get_error_program_name (void)
{
  return program_name != nullptr ? program_name : "MIRT";
}

void
mirt_print_error (mirt_print_callback print, void *stream, const char *fmt,
		  va_list ap)
{
  print (stream, "%s: ", _mirt_get_error_program_name ());
  _mirt_doprnt (print, stream, fmt, ap);
}

mirt_assert_handler_type
mirt_set_assert_handler (mirt_assert_handler_type handler)
{
  mirt_assert_handler_type old = assert_handler;
  assert_handler = handler;
  return old;
}

void
_mirt_report_assertion_failure (const char *file, int line)
{
  assert_handler ("MIRT %s assertion fail %s:%d", _mirt_version_string,
		  file, line);
}

void
_mirt_internal_abort (const char *file, int line, const char *function)
{
  fflush (stdout);
  if (function != nullptr)
    fprintf (stderr, "%s: MIRT %s internal error, aborting at %s:%d in %s\n",
	     _mirt_get_error_program_name (), _mirt_version_string, file,
	     line, function);
  else
    fprintf (stderr, "%s: MIRT %s internal error, aborting at %s:%d\n",
	     _mirt_get_error_program_name (), _mirt_version_string, file,
	     line);
  fprintf (stderr, "Please report this bug.\n");
  fflush (stderr);
  _exit (1);
}

mirt_per_xvec_message *
_mirt_set_error_handler_caching (mirt_per_xvec_message *cache)
{
  mirt_per_xvec_message *old = tls_error.message_cache;
  tls_error.message_cache = old == nullptr ? cache : MIRT_SUPPRESS_MESSAGES;
  return old;
}

void
_mirt_restore_error_handler_caching (mirt_per_xvec_message *previous)
{
  tls_error.message_cache = previous;
}

void
_mirt_print_and_clear_messages (mirt_per_xvec_message *cache,
				const mirt_target *vector)
{
  if (vector == MIRT_NO_VECTOR && cache->next == nullptr)
    for (mirt_message *m = cache->messages; m != nullptr; m = m->next)
      _mirt_error_handler ("%s", m->text);

  mirt_per_xvec_message *node = cache;
  while (node != nullptr)
    {
      if (vector != MIRT_NO_VECTOR && node->targ == vector)
	for (mirt_message *m = node->messages; m != nullptr; m = m->next)
	  _mirt_error_handler ("%s", m->text);
      free_message_list (node->messages);
      node->messages = nullptr;
      node->count = 0;
      mirt_per_xvec_message *next = node->next;
      if (node != cache)
	free (node);
      node = next;
    }
  cache->next = nullptr;
}

unsigned
mirt_init (void)
{
  tls_error.code = mirt_error_no_error;
  tls_error.input_handle = nullptr;
  tls_error.input_error = mirt_error_no_error;
  _mirt_clear_error_data ();
  error_handler = default_error_handler;
  assert_handler = default_assert_handler;
  return MIRT_INIT_MAGIC;
}

bool
mirt_thread_init (mirt_lock_callback lock, mirt_lock_callback unlock,
		  void *data)
{
  if (lock == nullptr || unlock == nullptr || unlock_fn != nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  lock_fn = lock;
  unlock_fn = unlock;
  lock_data = data;
  return true;
}

void
mirt_thread_cleanup (void)
{
  _mirt_clear_error_data ();
}

bool
_mirt_lock (void)
{
  return lock_fn != nullptr ? lock_fn (lock_data) : true;
}

bool
_mirt_unlock (void)
{
  return unlock_fn != nullptr ? unlock_fn (lock_data) : true;
}
