/* Exceptions and the setjmp-based catch.  */

#include "kivsupport/common-exceptions.h"

#include <cstdlib>
#include <cstring>

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

kiv_exception::kiv_exception (enum return_reason r, enum errors e,
			      const char *fmt, va_list ap)
  : reason (r), error (e),
    message (std::make_shared<const std::string> (string_vprintf (fmt, ap)))
{
}

bool
kiv_exception::operator!= (const kiv_exception &other) const noexcept
{
  if (reason != other.reason || error != other.error)
    return true;
  return strcmp (what (), other.what ()) != 0;
}

kiv_exception_error::kiv_exception_error (kiv_exception &&ex)
  : kiv_exception (std::move (ex))
{
  kiv_assert (ex.reason == RETURN_ERROR);
}

kiv_exception_quit::kiv_exception_quit (kiv_exception &&ex)
  : kiv_exception (std::move (ex))
{
  kiv_assert (ex.reason == RETURN_QUIT);
}

kiv_exception_forced_quit::kiv_exception_forced_quit (kiv_exception &&ex)
  : kiv_exception (std::move (ex))
{
  kiv_assert (ex.reason == RETURN_FORCED_QUIT);
}

kiv_quit_bad_alloc::kiv_quit_bad_alloc (kiv_exception &&ex)
  : kiv_exception_quit (std::move (ex)), std::bad_alloc ()
{
}

void
throw_exception (kiv_exception &&ex)
{
  if (ex.reason == RETURN_FORCED_QUIT)
    throw kiv_exception_forced_quit (std::move (ex));
  else if (ex.reason == RETURN_ERROR)
    throw kiv_exception_error (std::move (ex));
  else if (ex.reason == RETURN_QUIT)
    throw kiv_exception_quit (std::move (ex));
  else
    kiv_assert_not_reached ("invalid return reason");
}

[[noreturn]] static void ATTRIBUTE_PRINTF (3, 0)
throw_it (enum return_reason reason, enum errors error, const char *fmt,
	  va_list ap)
{
  if (reason == RETURN_FORCED_QUIT)
    throw kiv_exception_forced_quit (fmt, ap);
  else if (reason == RETURN_ERROR)
    throw kiv_exception_error (error, fmt, ap);
  else if (reason == RETURN_QUIT)
    throw kiv_exception_quit (fmt, ap);
  else
    kiv_assert_not_reached ("invalid return reason");
}

void
throw_verror (enum errors error, const char *fmt, va_list ap)
{
  throw_it (RETURN_ERROR, error, fmt, ap);
}

void
throw_vquit (const char *fmt, va_list ap)
{
  throw_it (RETURN_QUIT, ERROR_NONE, fmt, ap);
}

void
throw_error (enum errors error, const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  throw_verror (error, fmt, args);
  va_end (args);
}

void
throw_quit (const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  throw_vquit (fmt, args);
  va_end (args);
}

void
throw_forced_quit (const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  throw_it (RETURN_FORCED_QUIT, ERROR_NONE, fmt, args);
  va_end (args);
}

/* The setjmp-based catch.  */

namespace {

struct catcher
{
  jmp_buf buf;
  enum mc_state state = MC_STATE_NEW;
  kiv_exception exception;
  catcher *prev = nullptr;
};

/* The innermost catcher; main thread only.  */
catcher *current_catcher;

/* Free whatever catchers a process exit interrupts.  */
void
free_all_catchers ()
{
  while (current_catcher != nullptr)
    {
      catcher *old = current_catcher;
      current_catcher = old->prev;
      delete old;
    }
}

}

jmp_buf *
exceptions_state_mc_init ()
{
  static bool exit_handler_registered;
  if (!exit_handler_registered)
    {
      exit_handler_registered = true;
      atexit (free_all_catchers);
    }

  catcher *new_catcher = new catcher;
  new_catcher->prev = current_catcher;
  current_catcher = new_catcher;
  return &new_catcher->buf;
}

int
exceptions_state_mc_current_state ()
{
  return current_catcher != nullptr ? (int) current_catcher->state : -1;
}

static int
exceptions_state_mc (enum mc_action action)
{
  kiv_assert (current_catcher != nullptr);

  switch (current_catcher->state)
    {
    case MC_STATE_NEW:
      switch (action)
	{
	case MC_ACTION_ITER:
	  current_catcher->state = MC_STATE_OUTER;
	  return 1;
	default:
	  internal_error ("bad state");
	}
    case MC_STATE_OUTER:
      switch (action)
	{
	case MC_ACTION_ITER:
	  return 0;
	case MC_ACTION_ITER_1:
	  current_catcher->state = MC_STATE_INNER;
	  return 1;
	case MC_ACTION_THROWING:
	  current_catcher->state = MC_STATE_UNWINDING;
	  return 1;
	default:
	  internal_error ("bad state");
	}
    case MC_STATE_INNER:
      switch (action)
	{
	case MC_ACTION_ITER:
	  return 0;
	case MC_ACTION_ITER_1:
	  current_catcher->state = MC_STATE_OUTER;
	  return 0;
	case MC_ACTION_THROWING:
	  current_catcher->state = MC_STATE_UNWINDING;
	  return 1;
	default:
	  internal_error ("bad state");
	}
    case MC_STATE_UNWINDING:
      switch (action)
	{
	case MC_ACTION_ITER:
	  return 0;
	default:
	  internal_error ("bad state");
	}
    default:
      internal_error ("bad switch");
    }
}

int
exceptions_state_mc_action_iter ()
{
  return exceptions_state_mc (MC_ACTION_ITER);
}

int
exceptions_state_mc_action_iter_1 ()
{
  return exceptions_state_mc (MC_ACTION_ITER_1);
}

/* Hand EX to the innermost catcher and jump to it.  The jump skips the
   destructors of every frame in between, so nothing in those frames may
   still own a share of the message afterwards: callers move what they
   own into the catcher.  */

[[noreturn]] static void
jump_to_catcher (kiv_exception &&ex)
{
  exceptions_state_mc (MC_ACTION_THROWING);
  int reason = ex.reason;
  current_catcher->exception = std::move (ex);
  longjmp (current_catcher->buf, reason);
}

void
throw_exception_sjlj (const kiv_exception &ex)
{
  jump_to_catcher (kiv_exception (ex));
}

int
exceptions_state_mc_catch (kiv_exception *exception, int mask)
{
  kiv_assert (current_catcher != nullptr);

  *exception = std::move (current_catcher->exception);

  catcher *old = current_catcher;
  current_catcher = old->prev;
  delete old;

  if (exception->reason < 0)
    {
      if (mask & RETURN_MASK (exception->reason))
	return 1;

      /* Not ours: pass it on to the enclosing catcher.  The caller's
	 frame is jumped over, so it keeps no share of the message.  */
      jump_to_catcher (std::move (*exception));
    }

  return 0;
}
