/* The console's structured-output builder: aligned plain text.  */

#ifndef DEBUGGER_CLI_CLI_OUT_H
#define DEBUGGER_CLI_CLI_OUT_H

#include <chrono>
#include <vector>

#include "debugger/output/ui-out.h"

class cli_ui_out : public ui_out
{
public:
  explicit cli_ui_out (ui_file *stream, ui_out_flags flags = {});
  ~cli_ui_out () override;

  /* Replace the current stream; returns the one replaced.  */
  ui_file *set_stream (ui_file *stream);

  bool can_emit_style_escape () const override;
  ui_file *current_stream () const override { return m_streams.back (); }

protected:
  void do_table_begin (int nbrofcols, int nr_rows, const char *tblid)
    override;
  void do_table_body () override;
  void do_table_end () override;
  void do_table_header (int width, ui_align align,
			const std::string &col_name,
			const std::string &col_hdr) override;
  void do_begin (ui_out_type, const char *) override {}
  void do_end (ui_out_type) override {}
  void do_field_signed (int fldno, int width, ui_align align,
			const char *fldname, int64_t value) override;
  void do_field_unsigned (int fldno, int width, ui_align align,
			  const char *fldname, uint64_t value) override;
  void do_field_skip (int fldno, int width, ui_align align,
		      const char *fldname) override;
  void do_field_string (int fldno, int width, ui_align align,
			const char *fldname, const char *string,
			const ui_file_style &style) override;
  void do_field_fmt (int fldno, int width, ui_align align,
		     const char *fldname, const ui_file_style &style,
		     const char *format, va_list args)
    override __attribute__ ((format (printf, 7, 0)));
  void do_spaces (int numspaces) override;
  void do_text (const char *string) override;
  void do_message (const ui_file_style &style, const char *format,
		   va_list args) override __attribute__ ((format (printf, 3, 0)));
  void do_wrap_hint (int indent) override;
  void do_flush () override;
  void do_redirect (ui_file *outstream) override;
  void do_progress_start () override;
  void do_progress_notify (const std::string &msg, const char *unit,
			   double fraction, double total) override;
  void do_progress_end () override;

  bool suppress_output () const { return m_suppress_output; }

private:
  void clear_progress_notify ();

  enum progress_state
  {
    PROGRESS_START,
    PROGRESS_WORKING,
    PROGRESS_BAR,
  };

  struct progress_info
  {
    progress_state state = PROGRESS_START;
    int pos = 0;
    std::chrono::steady_clock::time_point last_update;
  };

  std::vector<ui_file *> m_streams;
  bool m_suppress_output = false;
  std::vector<progress_info> m_progress_info;
};

/* A line of at least this many characters is needed for a progress
   bar.  */
constexpr int MIN_CHARS_PER_LINE = 50;
/* Longer lines are treated as this long.  */
constexpr int MAX_CHARS_PER_LINE = 4096;

#endif /* DEBUGGER_CLI_CLI_OUT_H */
