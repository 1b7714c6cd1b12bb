/* Exceptions: the one way the debugger reports a failure that its user
   sees, and the setjmp-based catch that carries an exception across the
   frames of a C library that cannot propagate C++ exceptions.  */

#ifndef KIVSUPPORT_COMMON_EXCEPTIONS_H
#define KIVSUPPORT_COMMON_EXCEPTIONS_H

#include <cstdarg>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "kivsupport/attributes.h"

/* Why a catch was left.  A mask of reasons has bit -REASON set.  */
enum return_reason
{
  RETURN_FORCED_QUIT = -3,
  RETURN_QUIT = -2,
  RETURN_ERROR = -1,
};

#define RETURN_MASK(reason) (1 << (int) (-(reason)))

typedef int return_mask;
enum
{
  RETURN_MASK_FORCED_QUIT = RETURN_MASK (RETURN_FORCED_QUIT),
  RETURN_MASK_QUIT = RETURN_MASK (RETURN_QUIT),
  RETURN_MASK_ERROR = RETURN_MASK (RETURN_ERROR),
  RETURN_MASK_ALL = (RETURN_MASK_QUIT | RETURN_MASK_ERROR
		     | RETURN_MASK_FORCED_QUIT),
};

/* What went wrong, for callers that react to particular failures.  */
enum errors : int32_t
{
  ERROR_NONE = 0,
  ERROR_GENERIC = 1,
  ERROR_NOT_FOUND = 2,
  /* 3 to 5 are never raised.  */
  ERROR_TLS = 6,
  ERROR_XML_PARSE = 7,
  ERROR_MEMORY = 8,
  ERROR_NOT_AVAILABLE = 9,
  ERROR_OPTIMIZED_OUT = 10,
  ERROR_NO_ENTRY_VALUE = 11,
  ERROR_TARGET_CLOSE = 12,
  ERROR_UNDEFINED_COMMAND = 13,
  ERROR_NOT_SUPPORTED = 14,
  ERROR_MAX_COMPLETIONS = 15,
  NR_ERRORS
};

/* An exception as a value: a reason, an error code and a shared,
   immutable message.  Copies share the text.  */
struct kiv_exception
{
  kiv_exception () = default;

  kiv_exception (enum return_reason r, enum errors e)
    : reason (r), error (e)
  {}

  ATTRIBUTE_PRINTF (4, 0)
  kiv_exception (enum return_reason r, enum errors e, const char *fmt,
		 va_list ap);

  kiv_exception (const kiv_exception &) = default;
  kiv_exception &operator= (const kiv_exception &) = default;

  kiv_exception (kiv_exception &&other) noexcept
    : reason (other.reason), error (other.error),
      message (std::move (other.message))
  {}

  kiv_exception &operator= (kiv_exception &&other) noexcept
  {
    reason = other.reason;
    error = other.error;
    message = std::move (other.message);
    return *this;
  }

  /* The message, or "" when there is none.  Never null.  */
  const char *what () const noexcept
  {
    return message != nullptr ? message->c_str () : "";
  }

  bool operator!= (const kiv_exception &other) const noexcept;
  bool operator== (const kiv_exception &other) const noexcept
  {
    return !(*this != other);
  }

  int reason = 0;
  enum errors error = ERROR_NONE;
  std::shared_ptr<const std::string> message;
};

namespace std
{
template<>
struct hash<kiv_exception>
{
  size_t operator() (const kiv_exception &ex) const noexcept
  {
    size_t result = (uint32_t) (ex.reason + (int) ex.error);
    if (ex.message != nullptr)
      result += std::hash<std::string> {} (*ex.message);
    return result;
  }
};
}

struct kiv_exception_error : public kiv_exception
{
  ATTRIBUTE_PRINTF (3, 0)
  kiv_exception_error (enum errors e, const char *fmt, va_list ap)
    : kiv_exception (RETURN_ERROR, e, fmt, ap)
  {}

  explicit kiv_exception_error (kiv_exception &&ex);
};

struct kiv_exception_quit : public kiv_exception
{
  ATTRIBUTE_PRINTF (2, 0)
  kiv_exception_quit (const char *fmt, va_list ap)
    : kiv_exception (RETURN_QUIT, ERROR_NONE, fmt, ap)
  {}

  explicit kiv_exception_quit (kiv_exception &&ex);
};

struct kiv_exception_forced_quit : public kiv_exception
{
  ATTRIBUTE_PRINTF (2, 0)
  kiv_exception_forced_quit (const char *fmt, va_list ap)
    : kiv_exception (RETURN_FORCED_QUIT, ERROR_NONE, fmt, ap)
  {}

  explicit kiv_exception_forced_quit (kiv_exception &&ex);
};

/* A quit caused by a failed allocation: both a quit and a std::bad_alloc,
   so either kind of handler catches it.  */
struct kiv_quit_bad_alloc final : public kiv_exception_quit,
				  public std::bad_alloc
{
  explicit kiv_quit_bad_alloc (kiv_exception &&ex);

  const char *what () const noexcept override
  {
    return kiv_exception_quit::what ();
  }
};

/* Throwing.  */

[[noreturn]] extern void throw_exception (kiv_exception &&ex);
[[noreturn]] extern void throw_error (enum errors error, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
[[noreturn]] extern void throw_verror (enum errors, const char *fmt,
				       va_list ap) ATTRIBUTE_PRINTF (2, 0);
[[noreturn]] extern void throw_quit (const char *fmt, ...)
  ATTRIBUTE_PRINTF (1, 2);
[[noreturn]] extern void throw_vquit (const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (1, 0);
[[noreturn]] extern void throw_forced_quit (const char *fmt, ...)
  ATTRIBUTE_PRINTF (1, 2);

/* The setjmp-based catch.  Use it exactly like this, in one frame:

     jmp_buf *buf = exceptions_state_mc_init ();
     setjmp (*buf);
     while (exceptions_state_mc_action_iter ())
       while (exceptions_state_mc_action_iter_1 ())
	 BODY;
     kiv_exception ex;
     if (exceptions_state_mc_catch (&ex, RETURN_MASK_ALL))
       ...

   Inside BODY, throw_exception_sjlj jumps back to the setjmp.  */

#define KIV_SJLJ_BUF jmp_buf

enum mc_state
{
  MC_STATE_NEW = 0,
  MC_STATE_OUTER = 1,
  MC_STATE_INNER = 2,
  MC_STATE_UNWINDING = 3,
};

enum mc_action
{
  MC_ACTION_ITER = 0,
  MC_ACTION_ITER_1 = 1,
  MC_ACTION_THROWING = 2,
};

extern jmp_buf *exceptions_state_mc_init ();
extern int exceptions_state_mc_action_iter ();
extern int exceptions_state_mc_action_iter_1 ();
extern int exceptions_state_mc_catch (kiv_exception *ex, int mask);
[[noreturn]] extern void throw_exception_sjlj (const kiv_exception &ex);

/* The state of the innermost catcher, for tests: -1 when there is none.  */
extern int exceptions_state_mc_current_state ();

#endif /* KIVSUPPORT_COMMON_EXCEPTIONS_H */
