/* Output streams: the objects through which every byte of the debugger's
   text goes.  */

#ifndef DEBUGGER_OUTPUT_UI_FILE_H
#define DEBUGGER_OUTPUT_UI_FILE_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/output/ui-style.h"

/* An output (and rarely input) stream that knows whether it is a terminal
   and whether it can take style escapes, and remembers the style it
   applied last.  */
class ui_file
{
public:
  ui_file () = default;
  virtual ~ui_file () = default;

  ui_file (const ui_file &) = delete;
  ui_file &operator= (const ui_file &) = delete;

  virtual void write (const char *buf, int64_t length_buf) = 0;

  /* Write from a signal handler: no allocation, no stdio.  */
  virtual void write_async_safe (const char *buf, int64_t length_buf);

  virtual void puts (const char *str);

  virtual int64_t read (char *buf, int64_t length_buf);

  virtual bool isatty () { return false; }

  /* Whether terminal-only output belongs here; may differ from isatty.  */
  virtual bool term_out () { return isatty (); }

  virtual bool can_emit_style_escape () { return false; }

  virtual void flush () {}

  virtual int fd () const { return -1; }

  /* Announce that a long line may be broken here.  */
  virtual void wrap_here (int) {}

  virtual void emit_style_escape (const ui_file_style &style);

  virtual void reset_style ();

  /* Write without paging; the pager overrides it.  */
  virtual void puts_unfiltered (const char *str) { puts (str); }

  /* Format with the debugger's printf extensions ("%ps", "%p[", "%p]")
     and write the result.  */
  void printf (const char *format, ...)
    __attribute__ ((format (printf, 2, 3)));
  void vprintf (const char *format, va_list args)
    __attribute__ ((format (printf, 2, 0)));

  void putc (int c);

  /* Write C in escaped form: control characters as \n, \t... or three
     octal digits, QUOTER and backslash preceded by a backslash.  */
  void printchar (int c, int quoter, bool async_safe = false);
  void putstr (const char *str, int quoter);
  void putstrn (const char *str, int n, int quoter, bool async_safe = false);

  /* The style applied last to this stream.  */
  const ui_file_style &applied_style () const { return m_applied_style; }

protected:
  ui_file_style m_applied_style;
};

/* Whether style escapes may be written at all: styling is on and TERM is
   set and not "dumb".  */
extern bool term_cli_styling ();

/* A stream that collects its text in a string.  */
class string_file : public ui_file
{
public:
  explicit string_file (bool term_out = false)
    : m_term_out (term_out)
  {
  }

  void write (const char *buf, int64_t length_buf) override;
  int64_t read (char *buf, int64_t length_buf) override;
  bool term_out () override { return m_term_out; }
  bool can_emit_style_escape () override;

  const std::string &string () const { return m_string; }
  const char *c_str () const { return m_string.c_str (); }
  size_t size () const { return m_string.size (); }
  bool empty () const { return m_string.empty (); }
  void clear () { m_string.clear (); }

  /* Move the text out, leaving the stream empty.  */
  std::string release ()
  {
    std::string result = std::move (m_string);
    m_string.clear ();
    return result;
  }

private:
  std::string m_string;
  bool m_term_out;
};

/* A stream on a stdio FILE.  */
class stdio_file : public ui_file
{
public:
  stdio_file () = default;
  explicit stdio_file (FILE *file, bool close_p = false);
  ~stdio_file () override;

  /* Take FILE (and its descriptor); ownership is unchanged.  */
  void set_stream (FILE *file);

  /* Open NAME with MODE, close-on-exec.  On success the new stream is
     owned; on failure returns false and keeps no stream of its own.  */
  bool open (const char *name, const char *mode);

  void write (const char *buf, int64_t length_buf) override;
  void write_async_safe (const char *buf, int64_t length_buf) override;
  void puts (const char *str) override;
  int64_t read (char *buf, int64_t length_buf) override;
  bool isatty () override;
  bool can_emit_style_escape () override;
  void flush () override;
  int fd () const override { return m_fd; }

protected:
  FILE *m_file = nullptr;
  int m_fd = -1;
  bool m_close_p = false;
};

/* The error stream: flushes the standard output of the current user
   interface before writing, so that the two come out in order.  */
class stderr_file : public stdio_file
{
public:
  explicit stderr_file (FILE *stream)
    : stdio_file (stream)
  {
  }

  void write (const char *buf, int64_t length_buf) override;
  void puts (const char *str) override;
};

/* A stdio stream that drops style escapes from what it is given (log
   files).  */
class no_terminal_escape_file : public stdio_file
{
public:
  using stdio_file::stdio_file;

  void write (const char *buf, int64_t length_buf) override;
  void puts (const char *str) override;
  void emit_style_escape (const ui_file_style &) override {}
  void reset_style () override {}
};

/* A stream that discards everything.  */
class null_file : public ui_file
{
public:
  void write (const char *, int64_t) override {}
  void write_async_safe (const char *, int64_t) override {}
  void puts (const char *) override {}
};

/* A stream that copies its output to two streams it does not own.  */
class tee_file : public ui_file
{
public:
  tee_file (ui_file *one, ui_file *two)
    : m_one (one), m_two (two)
  {
  }

  void write (const char *buf, int64_t length_buf) override;
  void write_async_safe (const char *buf, int64_t length_buf) override;
  void puts (const char *str) override;
  bool isatty () override { return m_one->isatty (); }
  bool term_out () override { return m_one->term_out (); }
  bool can_emit_style_escape () override;
  void flush () override;
  void emit_style_escape (const ui_file_style &style) override;
  void reset_style () override;
  void puts_unfiltered (const char *str) override;

private:
  ui_file *m_one;
  ui_file *m_two;
};

/* Base of the streams that stand in front of another one, which they do
   not own (the pager owns its own).  */
class wrapped_file : public ui_file
{
public:
  explicit wrapped_file (ui_file *stream)
    : m_stream (stream)
  {
  }

  void write_async_safe (const char *buf, int64_t length_buf) override
  { m_stream->write_async_safe (buf, length_buf); }
  bool isatty () override { return m_stream->isatty (); }
  bool term_out () override { return m_stream->term_out (); }
  bool can_emit_style_escape () override
  { return m_stream->can_emit_style_escape (); }
  void flush () override { m_stream->flush (); }
  int fd () const override { return m_stream->fd (); }
  void wrap_here (int indent) override { m_stream->wrap_here (indent); }
  void emit_style_escape (const ui_file_style &style) override
  { m_stream->emit_style_escape (style); }
  void reset_style () override { m_stream->reset_style (); }
  void puts_unfiltered (const char *str) override
  { m_stream->puts_unfiltered (str); }

  ui_file *stream () const { return m_stream; }

protected:
  ui_file *m_stream;
};

/* A stream that starts each line of debug output with the time, when
   "set debug timestamp" is on.  */
class timestamped_file : public wrapped_file
{
public:
  using wrapped_file::wrapped_file;

  void write (const char *buf, int64_t length_buf) override;

private:
  bool m_needs_timestamp = true;
};

#endif /* DEBUGGER_OUTPUT_UI_FILE_H */
