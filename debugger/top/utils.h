/* Printing to the user interface's streams, warnings, internal problems,
   questions, and the string utilities shared across the debugger.  */

#ifndef DEBUGGER_TOP_UTILS_H
#define DEBUGGER_TOP_UTILS_H

#include <cstdarg>
#include <cstdint>
#include <string>

#include "kivsupport/errors.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-style.h"
#include "debugger/top/ui.h"

struct kivarch;

/* Printing.  The one-argument forms write to kiv_stdout.  */

extern void kiv_puts (const char *linebuffer, ui_file *stream);
extern void kiv_puts (const char *linebuffer);
static inline void
kiv_puts (const std::string &s, ui_file *stream)
{
  kiv_puts (s.c_str (), stream);
}

extern void kiv_vprintf (ui_file *stream, const char *format, va_list args)
  __attribute__ ((format (printf, 2, 0)));
extern void kiv_vprintf (const char *format, va_list args)
  __attribute__ ((format (printf, 1, 0)));
extern void kiv_printf (ui_file *stream, const char *format, ...)
  __attribute__ ((format (printf, 2, 3)));
extern void kiv_printf (const char *format, ...)
  __attribute__ ((format (printf, 1, 2)));

extern void kiv_putc (int c, ui_file *stream);
extern void kiv_putc (int c);
extern void kiv_flush (ui_file *stream);

/* Format and write to kiv_stdout without line and column counting.  */
extern void printf_unfiltered (const char *format, ...)
  __attribute__ ((format (printf, 1, 2)));

extern void fputs_styled (const char *linebuffer, const ui_file_style &style,
			  ui_file *stream);
extern void fprintf_styled (ui_file *stream, const ui_file_style &style,
			    const char *format, ...)
  __attribute__ ((format (printf, 3, 4)));
extern void vfprintf_styled (ui_file *stream, const ui_file_style &style,
			     const char *format, va_list args)
  __attribute__ ((format (printf, 3, 0)));

/* A string of N blanks, valid until the next longer request.  */
extern const char *n_spaces (int n);
extern void print_spaces (int n, ui_file *stream);

/* Write STRING in columns of WIDTH on kiv_stdout.  */
extern void puts_tabular (char *string, int width, int right);

/* Warnings and internal problems.  */

/* Printed before each warning's text; null prints no prefix.  */
extern const char *warning_pre_print;

/* A receiver of warnings installed per thread (worker threads collect
   warnings for later display).  */
class warning_hook_handler_type
{
public:
  virtual ~warning_hook_handler_type () = default;
  virtual void warn (const char *format, va_list args)
    __attribute__ ((format (printf, 2, 0))) = 0;
};

typedef warning_hook_handler_type *warning_hook_handler;

extern warning_hook_handler get_warning_hook_handler ();

class scoped_restore_warning_hook
{
public:
  explicit scoped_restore_warning_hook (warning_hook_handler new_handler);
  ~scoped_restore_warning_hook ();

  scoped_restore_warning_hook (const scoped_restore_warning_hook &) = delete;
  scoped_restore_warning_hook &operator= (const scoped_restore_warning_hook &)
    = delete;

private:
  warning_hook_handler m_save;
};

/* How one kind of internal problem is handled.  */
struct problem_policy
{
  /* Also the name of its maintenance settings prefix.  */
  const char *name;
  bool quit_settable;
  /* One of problem_mode_ask, problem_mode_yes, problem_mode_no.  */
  const char *quit_mode;
  bool core_settable;
  const char *core_mode;
  bool backtrace_settable;
  bool backtrace_on;
  /* The subcommands of its "maintenance set/show" prefixes.  */
  struct cmd_list_element *set_list = nullptr;
  struct cmd_list_element *show_list = nullptr;
};

extern problem_policy internal_error_policy;
extern problem_policy internal_warning_policy;
extern problem_policy demangler_warning_policy;

/* The three answers of the quit and corefile settings, compared by
   identity.  */
extern const char problem_mode_ask[];
extern const char problem_mode_yes[];
extern const char problem_mode_no[];

extern void demangler_vwarning (const char *file, int line,
				const char *fmt, va_list ap)
  __attribute__ ((format (printf, 3, 0)));
extern void demangler_warning (const char *file, int line,
			       const char *fmt, ...)
  __attribute__ ((format (printf, 3, 4)));

/* Warn with PREFIX, ": " and the system's text for errno.  */
extern void perror_warning_with_name (const char *prefix);

/* Warn "FILENAME: TEXT" with the file name styled.  */
extern void warning_filename_and_errno (const char *filename, int errnum);

enum resource_limit_kind
{
  LIMIT_CUR,
  LIMIT_MAX,
};

extern bool can_dump_core (resource_limit_kind limit_kind);
extern void warn_cant_dump_core (const char *reason);
[[noreturn]] extern void dump_core ();
[[noreturn]] extern void abort_with_text (const char *msg);

/* Questions.  Return 1 for yes, 0 for no.  */

extern int query (const char *ctlstr, ...)
  __attribute__ ((format (printf, 1, 2)));
extern int nquery (const char *ctlstr, ...)
  __attribute__ ((format (printf, 1, 2)));
extern int yquery (const char *ctlstr, ...)
  __attribute__ ((format (printf, 1, 2)));

/* A front end's replacement for the terminal dialogue of query.  */
extern int (*deprecated_query_hook) (const char *, va_list)
  __attribute__ ((format (printf, 1, 0)));

/* Lets the current user interface read a line in the middle of a
   command.  */
class scoped_input_handler
{
public:
  scoped_input_handler ();
  ~scoped_input_handler ();

  scoped_input_handler (const scoped_input_handler &) = delete;
  scoped_input_handler &operator= (const scoped_input_handler &) = delete;

private:
  void (*m_quit_handler) ();
  ui *m_ui;
};

/* The "set print sevenbit-strings" and "set debug timestamp"
   settings.  */
extern bool sevenbit_strings;
extern bool debug_timestamp;

/* Symbol-name comparison that ignores white space where C-family names
   allow it.  */

enum class strncmp_iw_mode
{
  /* The lookup name may be a prefix of the symbol name.  */
  NORMAL,
  /* The lookup name must match the whole name, up to an optional
     parameter list.  */
  MATCH_PARAMS,
};

/* The languages whose rules the comparison knows.  */
enum class strncmp_iw_language
{
  minimal,
  c,
  cplus,
  rust,
  fortran,
  other,
};

/* Receives the parts of a symbol name that a comparison skipped.  */
class strncmp_iw_skipped
{
public:
  virtual ~strncmp_iw_skipped () = default;
  virtual bool empty () const = 0;
  virtual void mark_ignored_range (const char *begin, const char *end) = 0;
};

extern int strncmp_iw_with_mode (const char *string1, const char *string2,
				 size_t string2_len, strncmp_iw_mode mode,
				 strncmp_iw_language language,
				 strncmp_iw_skipped *match_for_lcd = nullptr,
				 bool ignore_template_params = false);
extern int strncmp_iw (const char *string1, const char *string2,
		       size_t string2_len);
extern int strcmp_iw (const char *string1, const char *string2);
extern int strcmp_iw_ordered (const char *string1, const char *string2);

/* Whether comparisons are case sensitive (the "case-sensitive" setting
   of the language subsystem).  */
extern bool strncmp_iw_case_sensitive;

/* Addresses as text: "0x" and lower-case digits without padding, and
   with the padding of the architecture's address width.  Both mask the
   address to that width.  */
extern const char *paddress (kivarch *arch, uint64_t addr);
extern const char *print_core_address (kivarch *arch, uint64_t address);

/* Parsing and paths.  */

/* The character of the backslash escape after *STRING_PTR (which is
   advanced past it): 0 at the end of the string, -2 for an escaped
   newline.  */
extern int parse_escape (kivarch *arch, const char **string_ptr);

extern uint64_t string_to_core_addr (const char *my_string);
extern int parse_pid_to_attach (const char *args);
extern int myread (int desc, char *addr, int len);

extern std::string ldirname (const char *filename);
extern void substitute_path_component (char **stringp, const char *from,
				       const char *to);
extern int count_path_elements (const char *path);
extern const char *strip_leading_path_elements (const char *path, int n);

/* fnmatch for file names: FLAGS must include FNM_FILE_NAME and
   FNM_NOESCAPE.  */
extern int kiv_filename_fnmatch (const char *pattern, const char *string,
				 int flags);

extern void copy_bitwise (uint8_t *dest, uint64_t dest_offset,
			  const uint8_t *source, uint64_t source_offset,
			  uint64_t nbits, int bits_big_endian);

extern int wait_to_die_with_timeout (int pid, int *status, int timeout);

#endif /* DEBUGGER_TOP_UTILS_H */
