/* Structured output: the bookkeeping and protocol checks common to every
   builder, message formatting, and buffered output.  */

#include "debugger/output/ui-out.h"

#include <cstring>

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/format.h"
#include "debugger/cli/cli-style.h"
#include "debugger/top/main.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

/* One level of nesting: a tuple or a list and the fields emitted in it.  */
class ui_out_level
{
public:
  explicit ui_out_level (ui_out_type type)
    : m_type (type)
  {
  }

  ui_out_type type () const { return m_type; }
  int field_count () const { return m_field_count; }
  void inc_field_count () { m_field_count++; }

private:
  ui_out_type m_type;
  int m_field_count = 0;
};

/* One column header of a table.  */
struct ui_out_hdr
{
  int number;
  int min_width;
  ui_align alignment;
  std::string name;
  std::string header;
};

class ui_out_table
{
public:
  enum class state
  {
    HEADERS,
    BODY,
  };

  ui_out_table (int entry_level, int nr_cols, const std::string &id)
    : m_entry_level (entry_level), m_nr_cols (nr_cols), m_id (id)
  {
  }

  void start_body ()
  {
    if (m_state != state::HEADERS)
      internal_error ("extra table_body call not allowed; there must be "
		      "only one table_body after a table_begin and before "
		      "a table_end.");
    if ((int) m_headers.size () != m_nr_cols)
      internal_error ("number of headers differ from number of table "
		      "columns.");
    m_state = state::BODY;
    m_cursor = 0;
  }

  void append_header (int width, ui_align alignment,
		      const std::string &name, const std::string &header)
  {
    if (m_state != state::HEADERS)
      internal_error ("table header must be specified after table_begin "
		      "and before table_body.");
    m_headers.push_back ({(int) m_headers.size () + 1, width, alignment,
			  name, header});
  }

  void start_row () { m_cursor = 0; }

  /* The header under the cursor, advancing it; null past the last.  */
  const ui_out_hdr *next_header ()
  {
    if (m_cursor >= m_headers.size ())
      return nullptr;
    return &m_headers[m_cursor++];
  }

  const ui_out_hdr *header (int colno) const
  {
    if (colno < 1 || colno > (int) m_headers.size ())
      return nullptr;
    return &m_headers[colno - 1];
  }

  state current_state () const { return m_state; }
  int entry_level () const { return m_entry_level; }

private:
  state m_state = state::HEADERS;
  int m_entry_level;
  int m_nr_cols;
  std::string m_id;
  std::vector<ui_out_hdr> m_headers;
  size_t m_cursor = 0;
};

ui_out::ui_out (ui_out_flags flags)
  : m_flags (flags)
{
  push_level (ui_out_type_tuple);
}

ui_out::~ui_out () = default;

ui_out_level *
ui_out::current_level () const
{
  return m_levels.back ().get ();
}

int
ui_out::level () const
{
  return m_levels.size ();
}

void
ui_out::push_level (ui_out_type type)
{
  m_levels.push_back (std::make_unique<ui_out_level> (type));
}

void
ui_out::pop_level (ui_out_type type)
{
  kiv_assert (m_levels.size () > 0);
  kiv_assert (current_level ()->type () == type);
  m_levels.pop_back ();
}

void
ui_out::table_begin (int nr_cols, int nr_rows, const char *tblid)
{
  if (m_table_up != nullptr)
    internal_error ("tables cannot be nested; table_begin found before "
		    "previous table_end.");
  m_table_up = std::make_unique<ui_out_table> (level () + 1, nr_cols,
					       tblid != nullptr ? tblid : "");
  do_table_begin (nr_cols, nr_rows, tblid);
}

void
ui_out::table_header (int width, ui_align alignment,
		      const std::string &col_name, const std::string &col_hdr)
{
  if (m_table_up == nullptr)
    internal_error ("table_header outside a table is not valid; it must be "
		    "after a table_begin and before a table_body.");
  m_table_up->append_header (width, alignment, col_name, col_hdr);
  do_table_header (width, alignment, col_name, col_hdr);
}

void
ui_out::table_body ()
{
  if (m_table_up == nullptr)
    internal_error ("table_body outside a table is not valid; it must be "
		    "after a table_begin and before a table_end.");
  m_table_up->start_body ();
  do_table_body ();
}

void
ui_out::table_end ()
{
  if (m_table_up == nullptr)
    internal_error ("misplaced table_end or missing table_begin.");
  do_table_end ();
  m_table_up = nullptr;
}

void
ui_out::begin (ui_out_type type, const char *id)
{
  /* A tuple or list is one field of its parent.  */
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);

  push_level (type);

  if (m_table_up != nullptr
      && m_table_up->current_state () == ui_out_table::state::BODY
      && m_table_up->entry_level () == level ())
    m_table_up->start_row ();

  do_begin (type, id);
}

void
ui_out::end (ui_out_type type)
{
  pop_level (type);
  do_end (type);
}

void
ui_out::verify_field (int *fldno, int *width, ui_align *align)
{
  if (m_table_up != nullptr
      && m_table_up->current_state () != ui_out_table::state::BODY)
    internal_error ("table_body missing; table fields must be specified "
		    "after table_body and inside a list.");

  ui_out_level *current = current_level ();
  current->inc_field_count ();

  if (m_table_up != nullptr
      && m_table_up->current_state () == ui_out_table::state::BODY
      && m_table_up->entry_level () == level ())
    {
      const ui_out_hdr *hdr = m_table_up->next_header ();
      if (hdr != nullptr)
	{
	  if (hdr->number != current->field_count ())
	    internal_error ("ui-out internal error in handling headers.");
	  *fldno = hdr->number;
	  *width = hdr->min_width;
	  *align = hdr->alignment;
	  return;
	}
    }

  *width = 0;
  *align = ui_noalign;
  *fldno = current->field_count ();
}

bool
ui_out::query_table_field (int colno, int *width, int *alignment,
			   const char **col_name)
{
  if (m_table_up == nullptr)
    return false;
  const ui_out_hdr *hdr = m_table_up->header (colno);
  if (hdr == nullptr)
    return false;
  kiv_assert (colno == hdr->number);
  *width = hdr->min_width;
  *alignment = hdr->alignment;
  *col_name = hdr->name.c_str ();
  return true;
}

void
ui_out::field_signed (const char *fldname, int64_t value)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);
  do_field_signed (fldno, width, align, fldname, value);
}

void
ui_out::field_fmt_signed (int input_width, ui_align input_align,
			  const char *fldname, int64_t value)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);
  do_field_signed (fldno, input_width, input_align, fldname, value);
}

void
ui_out::field_unsigned (const char *fldname, uint64_t value)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);
  do_field_unsigned (fldno, width, align, fldname, value);
}

void
ui_out::field_stream (const char *fldname, string_file &stream,
		      const ui_file_style &style)
{
  if (!stream.empty ())
    field_string (fldname, stream.c_str (), style);
  else
    field_skip (fldname);
  stream.clear ();
}

void
ui_out::field_skip (const char *fldname)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);
  do_field_skip (fldno, width, align, fldname);
}

void
ui_out::field_string (const char *fldname, const char *string,
		      const ui_file_style &style)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);
  do_field_string (fldno, width, align, fldname, string, style);
}

void
ui_out::field_fmt (const char *fldname, const char *format, ...)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);

  va_list args;
  va_start (args, format);
  do_field_fmt (fldno, width, align, fldname, ui_file_style (), format, args);
  va_end (args);
}

void
ui_out::field_fmt (const char *fldname, const ui_file_style &style,
		   const char *format, ...)
{
  int fldno, width;
  ui_align align;
  verify_field (&fldno, &width, &align);

  va_list args;
  va_start (args, format);
  do_field_fmt (fldno, width, align, fldname, style, format, args);
  va_end (args);
}

void
ui_out::call_do_message (const ui_file_style &style, const char *format,
			 ...)
{
  va_list args;
  va_start (args, format);
  do_message (style, format, args);
  va_end (args);
}

void
ui_out::message (const char *format, ...)
{
  va_list args;
  va_start (args, format);
  vmessage (ui_file_style (), format, args);
  va_end (args);
}

void
ui_out::vmessage (const ui_file_style &in_style, const char *format,
		  va_list args)
{
  ui_file_style style = in_style;

  /* The caller's list is walked in place; a copy keeps it untouched.  */
  va_list ap;
  va_copy (ap, args);

  format_pieces fpieces (&format, true);
  for (const format_piece &piece : fpieces)
    {
      const char *current_substring = piece.string;

      kiv_assert (piece.n_int_args >= 0 && piece.n_int_args <= 2);
      kiv_assert (piece.n_int_args == 0
		  || piece.argclass == string_arg
		  || piece.argclass == int_arg
		  || piece.argclass == long_arg);

      int int_args[2] = { 0, 0 };
      for (int i = 0; i < piece.n_int_args; ++i)
	int_args[i] = va_arg (ap, int);

      /* Pass the "*" arguments ahead of the conversion's own.  */
#define CALL_DO_MESSAGE(VALUE)						\
      do								\
	{								\
	  if (piece.n_int_args == 0)					\
	    call_do_message (style, current_substring, VALUE);		\
	  else if (piece.n_int_args == 1)				\
	    call_do_message (style, current_substring, int_args[0], VALUE); \
	  else								\
	    call_do_message (style, current_substring, int_args[0],	\
			     int_args[1], VALUE);			\
	}								\
      while (0)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
      switch (piece.argclass)
	{
	case text_piece:
	  call_do_message (style, current_substring, 0);
	  break;
	case string_arg:
	  CALL_DO_MESSAGE (va_arg (ap, const char *));
	  break;
	case int_arg:
	  CALL_DO_MESSAGE (va_arg (ap, int));
	  break;
	case long_arg:
	  CALL_DO_MESSAGE (va_arg (ap, long));
	  break;
	case longlong_arg:
	  call_do_message (style, current_substring, va_arg (ap, long long));
	  break;
	case size_arg:
	  call_do_message (style, current_substring, va_arg (ap, size_t));
	  break;
	case dbl_arg:
	  call_do_message (style, current_substring, va_arg (ap, double));
	  break;
	case pointer_arg:
	  switch (current_substring[2])
	    {
	    case 'F':
	      {
		kiv_assert (!test_flags (disallow_ui_out_field));
		base_field_s *bf = va_arg (ap, base_field_s *);
		if (bf->kind == field_kind_signed)
		  field_signed (bf->name,
				static_cast<signed_field_s *> (bf)->val);
		else if (bf->kind == field_kind_string)
		  field_string (bf->name,
				static_cast<string_field_s *> (bf)->str);
	      }
	      break;
	    case 's':
	      {
		styled_string_s *ss = va_arg (ap, styled_string_s *);
		call_do_message (*ss->style, "%s", ss->str);
	      }
	      break;
	    case '[':
	      style = *va_arg (ap, const ui_file_style *);
	      break;
	    case ']':
	      {
		void *arg = va_arg (ap, void *);
		kiv_assert (arg == nullptr);
		style = {};
	      }
	      break;
	    default:
	      call_do_message (style, current_substring,
			       va_arg (ap, void *));
	      break;
	    }
	  break;
	case wide_string_arg:
	  internal_error ("%s: wide_string_arg not supported in vmessage",
			  "vmessage");
	case wide_char_arg:
	  internal_error ("%s: wide_char_arg not supported in vmessage",
			  "vmessage");
	case long_double_arg:
	  internal_error ("%s: long_double_arg not supported in vmessage",
			  "vmessage");
	case dec32float_arg:
	  internal_error ("%s: dec32float_arg not supported in vmessage",
			  "vmessage");
	case dec64float_arg:
	  internal_error ("%s: dec64float_arg not supported in vmessage",
			  "vmessage");
	case dec128float_arg:
	  internal_error ("%s: dec128float_arg not supported in vmessage",
			  "vmessage");
	default:
	  internal_error ("failed internal consistency check");
	}
#pragma GCC diagnostic pop
#undef CALL_DO_MESSAGE
    }

  va_end (ap);
}

/* Buffered output.  */

void
buffer_group::write (const char *buf, int64_t length_buf, ui_file *stream)
{
  const char *end = buf + length_buf;
  while (buf < end)
    {
      const char *nl = static_cast<const char *> (memchr (buf, '\n',
							  end - buf));
      const char *piece_end = nl != nullptr ? nl + 1 : end;
      std::string piece (buf, piece_end - buf);
      buf = piece_end;

      if (!m_buffered_output.empty ())
	{
	  output_unit &last = m_buffered_output.back ();
	  if (last.m_wrap_hint == -1 && last.m_stream == stream
	      && !last.m_msg.empty () && last.m_msg.back () != '\n')
	    {
	      last.m_msg += piece;
	      continue;
	    }
	}
      m_buffered_output.push_back ({stream, std::move (piece), -1, false});
    }
}

void
buffer_group::wrap_here (int indent, ui_file *stream)
{
  m_buffered_output.push_back ({stream, "", indent, false});
}

void
buffer_group::flush_here (ui_file *stream)
{
  m_buffered_output.push_back ({stream, "", -1, true});
}

void
buffer_group::flush () const
{
  m_buffered_streams->remove_buffers ();

  for (const output_unit &unit : m_buffered_output)
    {
      if (!unit.m_msg.empty ())
	unit.m_stream->puts (unit.m_msg.c_str ());
      if (unit.m_wrap_hint >= 0)
	unit.m_stream->wrap_here (unit.m_wrap_hint);
      if (unit.m_flush)
	unit.m_stream->flush ();
    }
}

buffer_group::buffer_group (ui_out *uiout)
  : m_buffered_streams (new buffered_streams (this, uiout))
{
}

ui_file *
get_unbuffered (ui_file *stream)
{
  while (stream != nullptr)
    {
      buffering_file *buf = dynamic_cast<buffering_file *> (stream);
      if (buf == nullptr)
	break;
      stream = buf->stream ();
    }
  return stream;
}

void
buffering_file::write (const char *buf, int64_t length_buf)
{
  m_group->write (buf, length_buf, m_stream);
}

void
buffering_file::flush ()
{
  m_group->flush_here (m_stream);
}

void
buffering_file::wrap_here (int indent)
{
  m_group->wrap_here (indent, m_stream);
}

buffered_streams::buffered_streams (buffer_group *group, ui_out *uiout)
  : m_buffered_stdout (group, kiv_stdout),
    m_buffered_stderr (group, kiv_stderr),
    m_buffered_stdlog (group, kiv_stdlog),
    m_buffered_stdtarg (group, kiv_stdtarg),
    m_uiout (uiout)
{
  kiv_stdout = &m_buffered_stdout;
  kiv_stderr = &m_buffered_stderr;
  kiv_stdlog = &m_buffered_stdlog;
  kiv_stdtarg = &m_buffered_stdtarg;

  ui_file *stream = current_uiout != nullptr
		    ? current_uiout->current_stream () : nullptr;
  if (stream != nullptr)
    {
      m_buffered_current_uiout.reset (new buffering_file (group, stream));
      m_current_uiout = current_uiout;
      m_current_uiout->do_redirect (m_buffered_current_uiout.get ());
    }

  stream = m_uiout->current_stream ();
  if (stream != nullptr && current_uiout != m_uiout)
    {
      m_buffered_uiout.reset (new buffering_file (group, stream));
      m_uiout->do_redirect (m_buffered_uiout.get ());
    }

  m_buffers_in_place = true;
}

void
buffered_streams::remove_buffers ()
{
  if (!m_buffers_in_place)
    return;
  m_buffers_in_place = false;

  kiv_stdout = m_buffered_stdout.stream ();
  kiv_stderr = m_buffered_stderr.stream ();
  kiv_stdlog = m_buffered_stdlog.stream ();
  kiv_stdtarg = m_buffered_stdtarg.stream ();

  if (m_buffered_current_uiout != nullptr)
    m_current_uiout->do_redirect (nullptr);
  if (m_buffered_uiout != nullptr)
    m_uiout->do_redirect (nullptr);
}
