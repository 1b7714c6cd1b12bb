/* The object-file library's error state: one error code per thread, the
   diagnostic handler with its %pA/%pB conversions, the assertion and
   internal-abort reporters, and the optional library lock.  */

#ifndef MIRT_ERROR_H
#define MIRT_ERROR_H

#include <cstdarg>
#include <cstdio>

struct mirt;
struct mirt_target;

enum mirt_error : int
{
  mirt_error_no_error = 0,
  mirt_error_system_call,
  mirt_error_invalid_target,
  mirt_error_wrong_format,
  mirt_error_wrong_object_format,
  mirt_error_invalid_operation,
  mirt_error_no_memory,
  mirt_error_no_symbols,
  mirt_error_no_armap,
  mirt_error_no_more_archived_files,
  mirt_error_malformed_archive,
  mirt_error_missing_dso,
  mirt_error_file_not_recognized,
  mirt_error_file_ambiguously_recognized,
  mirt_error_no_contents,
  mirt_error_nonrepresentable_section,
  mirt_error_no_debug_section,
  mirt_error_bad_value,
  mirt_error_file_truncated,
  mirt_error_file_too_big,
  mirt_error_sorry,
  mirt_error_on_input,
  mirt_error_invalid_error_code
};
typedef enum mirt_error mirt_error_type;

/* The value mirt_init returns; callers compare it with what they were
   built against.  */
#define MIRT_INIT_MAGIC 280

void mirt_set_error (mirt_error_type code);
mirt_error_type mirt_get_error (void);
void mirt_set_input_error (mirt *input, mirt_error_type code);
const char *mirt_errmsg (mirt_error_type code);
void mirt_perror (const char *prefix);

/* Diagnostics that are not the current call's own failure.  */
typedef void (*mirt_error_handler_type) (const char *fmt, va_list ap);
void _mirt_error_handler (const char *fmt, ...)
  __attribute__ ((format (printf, 1, 2)));
mirt_error_handler_type mirt_set_error_handler (mirt_error_handler_type);
void mirt_set_error_program_name (const char *name);
const char *_mirt_get_error_program_name (void);

typedef int (*mirt_print_callback) (void *stream, const char *fmt, ...);
void mirt_print_error (mirt_print_callback print, void *stream,
		       const char *fmt, va_list ap);
/* The library's own formatter; understands %pA (section) and %pB
   (handle) besides the usual conversions.  Returns false when PRINT
   reported -1.  */
bool _mirt_doprnt (mirt_print_callback print, void *stream,
		   const char *fmt, va_list ap);

typedef void (*mirt_assert_handler_type) (const char *fmt, const char *ver,
					  const char *file, int line);
mirt_assert_handler_type mirt_set_assert_handler (mirt_assert_handler_type);
void _mirt_report_assertion_failure (const char *file, int line);
[[noreturn]] void _mirt_internal_abort (const char *file, int line,
					const char *function);

#define MIRT_ASSERT(x) \
  do { if (!(x)) _mirt_report_assertion_failure (__FILE__, __LINE__); } \
  while (0)
#define MIRT_FAIL() _mirt_internal_abort (__FILE__, __LINE__, __func__)

/* Message caching during format recognition.  */
struct mirt_message
{
  mirt_message *next;
  char *text;
};
struct mirt_per_xvec_message
{
  mirt *abfd;
  const mirt_target *targ;	/* MIRT_NO_VECTOR until claimed.  */
  mirt_message *messages;
  unsigned count;
  mirt_per_xvec_message *next;
};
#define MIRT_NO_VECTOR ((const mirt_target *) ~(unsigned long) 0)
#define MIRT_SUPPRESS_MESSAGES ((mirt_per_xvec_message *) ~(unsigned long) 0)

mirt_per_xvec_message *
_mirt_set_error_handler_caching (mirt_per_xvec_message *cache);
void _mirt_restore_error_handler_caching (mirt_per_xvec_message *previous);
void _mirt_print_and_clear_messages (mirt_per_xvec_message *cache,
				     const mirt_target *vector);

unsigned mirt_init (void);

typedef bool (*mirt_lock_callback) (void *data);
bool mirt_thread_init (mirt_lock_callback lock, mirt_lock_callback unlock,
		       void *data);
void mirt_thread_cleanup (void);
bool _mirt_lock (void);
bool _mirt_unlock (void);
void _mirt_clear_error_data (void);

/* The version text shown by the reporters.  */
extern const char _mirt_version_string[];

#endif /* MIRT_ERROR_H */
