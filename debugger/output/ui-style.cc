/* Text styles and the terminal escape sequences that select them.  */

#include "debugger/output/ui-style.h"

#include "kivsupport/errors.h"

namespace {

/* Where a control sequence "ESC [ params intermediates final" lies in a
   buffer.  */
struct control_sequence
{
  size_t params_len;	/* parameter and intermediate bytes */
  char final_byte;
  size_t length;	/* the whole sequence */
};

/* Recognise a control sequence at the very start of BUF: the escape
   byte, "[", parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F and
   one final byte 0x40-0x7E.  This is the anchored match of
   "^\033\[([0-?]*[ -/]*)([@-~])", done by hand because it runs for every
   escape byte the pager meets.  */
bool
match_control_sequence (const char *buf, control_sequence *out)
{
  if (buf[0] != '\033' || buf[1] != '[')
    return false;
  size_t i = 2;
  while (buf[i] >= '0' && buf[i] <= '?')
    ++i;
  while (buf[i] >= ' ' && buf[i] <= '/')
    ++i;
  if (!(buf[i] >= '@' && buf[i] <= '~'))
    return false;
  out->params_len = i - 2;
  out->final_byte = buf[i];
  out->length = i + 1;
  return true;
}

bool
is_digit (char c)
{
  return c >= '0' && c <= '9';
}

/* Read a decimal number at P (which must be a digit), stopping at END.
   Saturates instead of overflowing, which keeps absurd values out of
   range for every check that follows.  */
long
read_number (const char *&p, const char *end)
{
  long value = 0;
  while (p < end && is_digit (*p))
    {
      if (value < 100000)
	value = value * 10 + (*p - '0');
      ++p;
    }
  return value;
}

/* Read the extended colour that follows a 38 or 48 code.  P points just
   after the code and is left after the last number read.  */
bool
read_extended_color (const char *&p, const char *end,
		     ui_file_style::color *result)
{
  auto next_number = [&] (long *value)
    {
      if (p >= end || *p != ';' || p + 1 >= end || !is_digit (p[1]))
	return false;
      ++p;
      *value = read_number (p, end);
      return true;
    };

  long kind;
  if (!next_number (&kind))
    return false;
  if (kind == 5)
    {
      long n;
      if (!next_number (&n) || n >= 256)
	return false;
      *result = ui_file_style::color ((int) n);
      return true;
    }
  if (kind == 2)
    {
      long rgb[3];
      for (long &component : rgb)
	if (!next_number (&component) || component >= 256)
	  return false;
      *result = ui_file_style::color ((uint8_t) rgb[0], (uint8_t) rgb[1],
				      (uint8_t) rgb[2]);
      return true;
    }
  return false;
}

/* The components of the bright colours 8 to 15.  */
const uint8_t bright_colors[8][3] = {
  { 127, 127, 127 },
  { 255, 0, 0 },
  { 0, 255, 0 },
  { 255, 255, 0 },
  { 92, 92, 255 },
  { 255, 0, 255 },
  { 0, 255, 255 },
  { 255, 255, 255 },
};

} /* anonymous namespace */

bool
ui_file_style::color::operator== (const color &other) const
{
  if (m_simple != other.m_simple)
    return false;
  if (m_simple)
    return m_value == other.m_value;
  return (m_red == other.m_red && m_green == other.m_green
	  && m_blue == other.m_blue);
}

bool
ui_file_style::color::append_ansi (bool is_foreground,
				   std::string *str) const
{
  if (m_simple)
    {
      if (m_value < 0)
	return false;
      if (m_value < 8)
	*str += std::to_string ((is_foreground ? 30 : 40) + m_value);
      else if (m_value < 16)
	*str += std::to_string ((is_foreground ? 90 : 100) + m_value - 8);
      else
	{
	  *str += is_foreground ? "38;5;" : "48;5;";
	  *str += std::to_string (m_value);
	}
    }
  else
    {
      *str += is_foreground ? "38;2;" : "48;2;";
      *str += std::to_string (m_red) + ";" + std::to_string (m_green)
	+ ";" + std::to_string (m_blue);
    }
  return true;
}

void
ui_file_style::color::get_rgb (uint8_t *rgb) const
{
  if (!m_simple)
    {
      rgb[0] = m_red;
      rgb[1] = m_green;
      rgb[2] = m_blue;
    }
  else if (m_value >= 8 && m_value < 16)
    {
      for (int i = 0; i < 3; ++i)
	rgb[i] = bright_colors[m_value - 8][i];
    }
  else if (m_value >= 16 && m_value < 232)
    {
      int w = m_value - 16;
      int levels[3] = { w / 36, (w % 36) / 6, w % 6 };
      for (int i = 0; i < 3; ++i)
	rgb[i] = levels[i] == 0 ? 0 : 55 + 40 * levels[i];
    }
  else if (m_value >= 232 && m_value < 256)
    {
      uint8_t grey = (m_value - 232) * 10 + 8;
      rgb[0] = rgb[1] = rgb[2] = grey;
    }
  else
    internal_error ("%s: get_rgb called on invalid color", "get_rgb");
}

std::string
ui_file_style::to_ansi () const
{
  std::string result ("\033[");
  bool appended = m_foreground.append_ansi (true, &result);
  if (!m_background.is_none ())
    {
      if (appended)
	result += ';';
      appended = m_background.append_ansi (false, &result);
    }
  if (m_intensity != NORMAL)
    {
      if (appended)
	result += ';';
      result += std::to_string ((int) m_intensity);
      appended = true;
    }
  if (m_reverse)
    {
      if (appended)
	result += ';';
      result += '7';
    }
  result += 'm';
  return result;
}

bool
ui_file_style::parse (const char *buf, size_t *n_read)
{
  control_sequence seq;
  if (!match_control_sequence (buf, &seq))
    {
      *n_read = 0;
      return false;
    }
  *n_read = seq.length;
  if (seq.final_byte != 'm')
    return false;

  const char *p = buf + 2;
  const char *end = p + seq.params_len;
  if (p == end)
    {
      *this = ui_file_style ();
      return true;
    }

  while (p < end)
    {
      if (!is_digit (*p))
	{
	  ++p;
	  continue;
	}
      long code = read_number (p, end);
      if (code == 0)
	*this = ui_file_style ();
      else if (code == 1)
	m_intensity = BOLD;
      else if (code == 2)
	m_intensity = DIM;
      else if (code == 21 || code == 22)
	m_intensity = NORMAL;
      else if (code == 7)
	m_reverse = true;
      else if (code == 27)
	m_reverse = false;
      else if (code >= 30 && code <= 37)
	m_foreground = color ((int) code - 30);
      else if (code >= 40 && code <= 47)
	m_background = color ((int) code - 40);
      else if (code == 39)
	m_foreground = color (NONE);
      else if (code == 49)
	m_background = color (NONE);
      else if (code >= 90 && code <= 97)
	m_foreground = color (8 + (int) code - 90);
      else if (code >= 100 && code <= 107)
	m_background = color (8 + (int) code - 100);
      else if (code == 38 || code == 48)
	{
	  color c;
	  if (!read_extended_color (p, end, &c))
	    return false;
	  if (code == 38)
	    m_foreground = c;
	  else
	    m_background = c;
	}
      /* Skip the separator.  */
      if (p < end)
	++p;
    }
  return true;
}

bool
skip_ansi_escape (const char *buf, int *n_read)
{
  control_sequence seq;
  if (!match_control_sequence (buf, &seq) || seq.final_byte != 'm')
    return false;
  *n_read = (int) seq.length;
  return true;
}
