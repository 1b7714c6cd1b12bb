/* Structured output: tables, tuples, lists, fields and messages that each
   interpreter renders in its own form.  */

#ifndef DEBUGGER_OUTPUT_UI_OUT_H
#define DEBUGGER_OUTPUT_UI_OUT_H

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kivsupport/enum-flags.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-style.h"

class ui_out_table;
class ui_out_level;
struct kivarch;

enum ui_out_flag
{
  /* The builder shows source listings as plain text.  */
  source_listing_as_text = 1 << 0,
  /* Locations of multi-location breakpoints go in their own list.  */
  fixed_multi_location_output = 1 << 1,
  /* Messages may not contain fields ("%pF").  */
  disallow_ui_out_field = 1 << 2,
  /* Breakpoint command scripts are given as a list.  */
  fixed_script_output = 1 << 3,
};

DEF_ENUM_FLAGS_TYPE (enum ui_out_flag, ui_out_flags);

enum ui_align
{
  ui_left = -1,
  ui_center = 0,
  ui_right = 1,
  ui_noalign = 2,
};

/* Spelled as the rest of the code base reads them.  */
constexpr ui_align align_left = ui_left;
constexpr ui_align align_center = ui_center;
constexpr ui_align align_right = ui_right;
constexpr ui_align align_none = ui_noalign;

enum ui_out_type
{
  ui_out_type_tuple = 0,
  ui_out_type_list = 1,
};

/* What "%pF" in a message takes: a named field.  */
enum ui_out_field_kind
{
  field_kind_signed = 0,
  field_kind_string = 1,
};

struct base_field_s
{
  const char *name;
  int kind;
};

struct signed_field_s : base_field_s
{
  int64_t val;
};

struct string_field_s : base_field_s
{
  const char *str;
};

/* A signed field for "%pF"; the record lives until the end of the full
   expression that calls this.  */
static inline signed_field_s *
signed_field (const char *name, int64_t val, signed_field_s &&tmp = {})
{
  tmp.name = name;
  tmp.kind = field_kind_signed;
  tmp.val = val;
  return &tmp;
}

static inline string_field_s *
string_field (const char *name, const char *str, string_field_s &&tmp = {})
{
  tmp.name = name;
  tmp.kind = field_kind_string;
  tmp.str = str;
  return &tmp;
}

/* What "%ps" takes: a text with its style.  */
struct styled_string_s
{
  const ui_file_style *style;
  const char *str;
};

static inline styled_string_s *
styled_string (const ui_file_style &style, const char *str,
	       styled_string_s &&tmp = {})
{
  tmp.style = &style;
  tmp.str = str;
  return &tmp;
}

/* The structured-output builder.  This base keeps the bookkeeping common
   to every form (levels, the table and its headers, field numbers) and
   checks the protocol; derived classes render.  */
class ui_out
{
public:
  explicit ui_out (ui_out_flags flags = {});
  virtual ~ui_out ();

  ui_out (const ui_out &) = delete;
  ui_out &operator= (const ui_out &) = delete;

  void push_level (ui_out_type type);
  void pop_level (ui_out_type type);
  int level () const;
  ui_out_level *current_level () const;

  void table_begin (int nbrofcols, int nr_rows, const char *tblid);
  void table_header (int width, ui_align alignment,
		     const std::string &col_name, const std::string &col_hdr);
  void table_body ();
  void table_end ();

  void begin (ui_out_type type, const char *id);
  void end (ui_out_type type);

  void field_signed (const char *fldname, int64_t value);
  void field_fmt_signed (int width, ui_align align, const char *fldname,
			 int64_t value);
  void field_unsigned (const char *fldname, uint64_t value);
  void field_core_addr (const char *fldname, struct kivarch *arch,
			uint64_t address);
  void field_string (const char *fldname, const char *string,
		     const ui_file_style &style = ui_file_style ());
  void field_string (const char *fldname, const std::string &string,
		     const ui_file_style &style = ui_file_style ())
  { field_string (fldname, string.c_str (), style); }
  void field_stream (const char *fldname, string_file &stream,
		     const ui_file_style &style = ui_file_style ());
  void field_skip (const char *fldname);
  void field_fmt (const char *fldname, const char *format, ...)
    __attribute__ ((format (printf, 3, 4)));
  void field_fmt (const char *fldname, const ui_file_style &style,
		  const char *format, ...)
    __attribute__ ((format (printf, 4, 5)));

  void spaces (int numspaces) { do_spaces (numspaces); }
  void text (const char *string) { do_text (string); }
  void text (const std::string &string) { text (string.c_str ()); }

  void message (const char *format, ...)
    __attribute__ ((format (printf, 2, 3)));
  void vmessage (const ui_file_style &in_style, const char *format,
		 va_list args) __attribute__ ((format (printf, 3, 0)));

  void wrap_hint (int indent) { do_wrap_hint (indent); }
  void flush () { do_flush (); }

  /* A non-null stream is pushed as the new output; null pops.  */
  void redirect (ui_file *outstream) { do_redirect (outstream); }

  bool test_flags (ui_out_flags mask) const { return bool (m_flags & mask); }

  bool query_table_field (int colno, int *width, int *alignment,
			  const char **col_name);

  bool is_mi_like_p () const { return do_is_mi_like_p (); }

  virtual bool can_emit_style_escape () const = 0;
  virtual ui_file *current_stream () const = 0;

  /* A progress report; see ui_out::progress_meter.  */
  class progress_meter
  {
  public:
    explicit progress_meter (ui_out *uiout)
      : m_uiout (uiout)
    {
      m_uiout->do_progress_start ();
    }
    ~progress_meter () { m_uiout->do_progress_end (); }

    progress_meter (const progress_meter &) = delete;
    progress_meter &operator= (const progress_meter &) = delete;

    void notify (const std::string &msg, const char *unit, double fraction,
		 double total)
    { m_uiout->do_progress_notify (msg, unit, fraction, total); }

  private:
    ui_out *m_uiout;
  };

protected:
  virtual void do_table_begin (int nbrofcols, int nr_rows,
			       const char *tblid) = 0;
  virtual void do_table_body () = 0;
  virtual void do_table_end () = 0;
  virtual void do_table_header (int width, ui_align align,
				const std::string &col_name,
				const std::string &col_hdr) = 0;
  virtual void do_begin (ui_out_type type, const char *id) = 0;
  virtual void do_end (ui_out_type type) = 0;
  virtual void do_field_signed (int fldno, int width, ui_align align,
				const char *fldname, int64_t value) = 0;
  virtual void do_field_unsigned (int fldno, int width, ui_align align,
				  const char *fldname, uint64_t value) = 0;
  virtual void do_field_skip (int fldno, int width, ui_align align,
			      const char *fldname) = 0;
  virtual void do_field_string (int fldno, int width, ui_align align,
				const char *fldname, const char *string,
				const ui_file_style &style) = 0;
  virtual void do_field_fmt (int fldno, int width, ui_align align,
			     const char *fldname, const ui_file_style &style,
			     const char *format, va_list args)
    __attribute__ ((format (printf, 7, 0))) = 0;
  virtual void do_spaces (int numspaces) = 0;
  virtual void do_text (const char *string) = 0;
  virtual void do_message (const ui_file_style &style, const char *format,
			   va_list args)
    __attribute__ ((format (printf, 3, 0))) = 0;
  virtual void do_wrap_hint (int indent) = 0;
  virtual void do_flush () = 0;
  virtual void do_redirect (ui_file *outstream) = 0;
  virtual void do_progress_start () = 0;
  virtual void do_progress_notify (const std::string &msg, const char *unit,
				   double fraction, double total) = 0;
  virtual void do_progress_end () = 0;
  virtual bool do_is_mi_like_p () const { return false; }

  /* The buffering machinery pushes and pops its wrappers directly.  */
  friend struct buffered_streams;

private:
  void verify_field (int *fldno, int *width, ui_align *align);
  void call_do_message (const ui_file_style &style, const char *format,
			...) __attribute__ ((format (printf, 3, 4)));

  ui_out_flags m_flags;
  std::vector<std::unique_ptr<ui_out_level>> m_levels;
  std::unique_ptr<ui_out_table> m_table_up;
};

/* Begin a tuple or list at construction, end it at destruction.  */
template<ui_out_type Type>
class ui_out_emit_type
{
public:
  ui_out_emit_type (ui_out *uiout, const char *id)
    : m_uiout (uiout)
  {
    uiout->begin (Type, id);
  }
  ~ui_out_emit_type () { m_uiout->end (Type); }

  ui_out_emit_type (const ui_out_emit_type &) = delete;
  ui_out_emit_type &operator= (const ui_out_emit_type &) = delete;

private:
  ui_out *m_uiout;
};

using ui_out_emit_tuple = ui_out_emit_type<ui_out_type_tuple>;
using ui_out_emit_list = ui_out_emit_type<ui_out_type_list>;

/* Begin a table at construction, end it at destruction.  */
class ui_out_emit_table
{
public:
  ui_out_emit_table (ui_out *uiout, int nr_cols, int nr_rows,
		     const char *tblid)
    : m_uiout (uiout)
  {
    m_uiout->table_begin (nr_cols, nr_rows, tblid);
  }
  ~ui_out_emit_table () { m_uiout->table_end (); }

  ui_out_emit_table (const ui_out_emit_table &) = delete;
  ui_out_emit_table &operator= (const ui_out_emit_table &) = delete;

private:
  ui_out *m_uiout;
};

/* Redirect a builder's output for the life of the object.  */
class ui_out_redirect_pop
{
public:
  ui_out_redirect_pop (ui_out *uiout, ui_file *stream)
    : m_uiout (uiout)
  {
    m_uiout->redirect (stream);
  }
  ~ui_out_redirect_pop () { m_uiout->redirect (nullptr); }

  ui_out_redirect_pop (const ui_out_redirect_pop &) = delete;
  ui_out_redirect_pop &operator= (const ui_out_redirect_pop &) = delete;

private:
  ui_out *m_uiout;
};

/* Holding back all output of the standard streams while one event is
   printed, then replaying it in order.  */

class buffer_group;

/* A stream standing for another one, recording what it is given into its
   buffer group.  */
class buffering_file : public ui_file
{
public:
  buffering_file (buffer_group *group, ui_file *stream)
    : m_group (group), m_stream (stream)
  {
  }

  ui_file *stream () const { return m_stream; }

  void write (const char *buf, int64_t length_buf) override;
  void flush () override;
  void wrap_here (int indent) override;
  bool isatty () override { return m_stream->isatty (); }
  bool can_emit_style_escape () override
  { return m_stream->can_emit_style_escape (); }

private:
  buffer_group *m_group;
  ui_file *m_stream;
};

/* The buffers put in place of the current user interface's streams and
   of the builders' streams.  */
struct buffered_streams
{
  buffered_streams (buffer_group *group, ui_out *uiout);
  ~buffered_streams () { remove_buffers (); }

  buffered_streams (const buffered_streams &) = delete;
  buffered_streams &operator= (const buffered_streams &) = delete;

  void remove_buffers ();

private:
  buffering_file m_buffered_stdout;
  buffering_file m_buffered_stderr;
  buffering_file m_buffered_stdlog;
  buffering_file m_buffered_stdtarg;
  std::unique_ptr<buffering_file> m_buffered_current_uiout;
  std::unique_ptr<buffering_file> m_buffered_uiout;
  ui_out *m_uiout;
  ui_out *m_current_uiout = nullptr;
  bool m_buffers_in_place = false;
};

class buffer_group
{
public:
  explicit buffer_group (ui_out *uiout);

  void write (const char *buf, int64_t length_buf, ui_file *stream);
  void wrap_here (int indent, ui_file *stream);
  void flush_here (ui_file *stream);

  /* Remove the buffers and replay everything recorded, in order.  */
  void flush () const;

private:
  struct output_unit
  {
    ui_file *m_stream;
    std::string m_msg;
    int m_wrap_hint = -1;
    bool m_flush = false;
  };

  std::vector<output_unit> m_buffered_output;
  std::unique_ptr<buffered_streams> m_buffered_streams;
};

/* Follow buffering wrappers down to the stream they stand for.  */
extern ui_file *get_unbuffered (ui_file *stream);

/* Run FUNC (UIOUT, ARGS...) with the standard streams held back, then
   replay what it wrote, also when it throws.  */
template<typename F, typename... Arg>
void
do_with_buffered_output (F func, ui_out *uiout, Arg &&... args)
{
  buffer_group g (uiout);
  try
    {
      func (uiout, std::forward<Arg> (args)...);
    }
  catch (...)
    {
      try
	{
	  g.flush ();
	}
      catch (...)
	{
	}
      throw;
    }
  g.flush ();
}

#endif /* DEBUGGER_OUTPUT_UI_OUT_H */
