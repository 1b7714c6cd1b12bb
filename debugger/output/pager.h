/* The pager: paging and wrapping of each user interface's standard
   output, and the screen size.  */

#ifndef DEBUGGER_OUTPUT_PAGER_H
#define DEBUGGER_OUTPUT_PAGER_H

#include <chrono>
#include <string>

#include "debugger/output/ui-file.h"

/* Lines per page and characters per line; UINT_MAX means unlimited.  */
extern unsigned int page_height;
extern unsigned int chars_per_line;
extern bool pagination_enabled;

/* A stream that counts lines and columns of what it writes, breaks long
   lines at the last wrap point and stops after each screenful.  It owns
   the stream it wraps.  */
class pager_file : public wrapped_file
{
public:
  explicit pager_file (ui_file *stream)
    : wrapped_file (stream)
  {
  }

  ~pager_file () override;

  void write (const char *buf, int64_t length_buf) override;
  void write_async_safe (const char *buf, int64_t length_buf) override
  { m_stream->write_async_safe (buf, length_buf); }
  void puts (const char *str) override;
  void flush () override;
  void wrap_here (int indent) override;
  void emit_style_escape (const ui_file_style &style) override;
  void reset_style () override;
  void puts_unfiltered (const char *str) override;

private:
  void prompt_for_continue ();
  void flush_wrap_buffer ();

  std::string m_wrap_buffer;
  int m_wrap_indent = 0;
  int m_wrap_column = 0;
  ui_file_style m_wrap_style;
  bool m_paging_prompt = false;
};

/* Detect the screen size and apply it.  */
extern void init_page_info ();
extern void set_screen_width_and_height (int width, int height);

/* Pagination off as in batch mode for the life of the object.  */
class set_batch_flag_and_restore_page_info
{
public:
  set_batch_flag_and_restore_page_info ();
  ~set_batch_flag_and_restore_page_info ();

  set_batch_flag_and_restore_page_info
    (const set_batch_flag_and_restore_page_info &) = delete;
  set_batch_flag_and_restore_page_info &operator=
    (const set_batch_flag_and_restore_page_info &) = delete;

private:
  unsigned int m_save_lines_per_page;
  unsigned int m_save_chars_per_line;
  int m_save_batch_flag;
};

/* Start counting lines and columns afresh (before each command).  */
extern void reinitialize_more_filter ();

extern std::chrono::steady_clock::duration get_prompt_for_continue_wait_time ();
extern void reset_prompt_for_continue_wait_time ();
extern void add_prompt_for_continue_wait_time
  (std::chrono::steady_clock::duration d);

extern unsigned int get_chars_per_line ();
extern bool filtered_printing_initialized ();

/* Start a new line unless already at the start of one.  */
extern void begin_line ();

/* The pager's column on the current line.  */
extern unsigned int pager_output_column ();

#endif /* DEBUGGER_OUTPUT_PAGER_H */
