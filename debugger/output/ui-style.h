/* Text styles and the terminal escape sequences that select them.  */

#ifndef DEBUGGER_OUTPUT_UI_STYLE_H
#define DEBUGGER_OUTPUT_UI_STYLE_H

#include <cstddef>
#include <cstdint>
#include <string>

/* How a piece of output looks on a terminal: foreground and background
   colour, intensity and reverse video.  A small value type.  */
struct ui_file_style
{
  /* The eight basic colours in SGR order; NONE is the terminal's own
     default colour.  */
  enum basic_color
  {
    NONE = -1,
    BLACK,
    RED,
    GREEN,
    YELLOW,
    BLUE,
    MAGENTA,
    CYAN,
    WHITE
  };

  enum intensity : uint8_t
  {
    NORMAL = 0,
    BOLD,
    DIM
  };

  /* A colour: either simple (-1 none, 0..7 basic, 8..15 bright, 16..255
     the 256-colour palette) or RGB.  */
  class color
  {
  public:
    color () = default;

    /* Implicit, so that a basic colour can stand for a colour.  */
    color (int simple)
      : m_value (simple)
    {
    }

    color (uint8_t red, uint8_t green, uint8_t blue)
      : m_simple (false), m_red (red), m_green (green), m_blue (blue)
    {
    }

    bool operator== (const color &other) const;
    bool operator!= (const color &other) const
    { return !(*this == other); }

    bool is_simple () const { return m_simple; }
    bool is_none () const { return m_simple && m_value == NONE; }
    bool is_basic () const { return m_simple && m_value >= 0 && m_value < 8; }

    /* The simple value; only meaningful for simple colours.  */
    int value () const { return m_value; }

    /* Append this colour's SGR parameters (foreground or background
       form) to STR.  Returns false, appending nothing, for no colour.  */
    bool append_ansi (bool is_foreground, std::string *str) const;

    /* Store the red, green and blue components into RGB[0..2].  Only
       bright, palette and RGB colours have them.  */
    void get_rgb (uint8_t *rgb) const;

  private:
    bool m_simple = true;
    int m_value = NONE;
    uint8_t m_red = 0, m_green = 0, m_blue = 0;
  };

  ui_file_style () = default;

  ui_file_style (color fg, color bg, intensity i = NORMAL)
    : m_foreground (fg), m_background (bg), m_intensity (i)
  {
  }

  bool operator== (const ui_file_style &other) const
  {
    return (m_foreground == other.m_foreground
	    && m_background == other.m_background
	    && m_intensity == other.m_intensity
	    && m_reverse == other.m_reverse);
  }
  bool operator!= (const ui_file_style &other) const
  { return !(*this == other); }

  /* The escape sequence that selects exactly this style.  */
  std::string to_ansi () const;

  bool is_default () const { return *this == ui_file_style (); }

  const color &get_foreground () const { return m_foreground; }
  void set_foreground (color c) { m_foreground = c; }
  const color &get_background () const { return m_background; }
  void set_background (color c) { m_background = c; }
  intensity get_intensity () const { return m_intensity; }
  void set_intensity (intensity i) { m_intensity = i; }
  bool is_reverse () const { return m_reverse; }
  void set_reverse (bool reverse) { m_reverse = reverse; }

  /* Read one control sequence at the start of BUF and update this style
     by it.  Returns whether it was a style (SGR) sequence that was
     understood.  *N_READ receives the length of the control sequence, 0
     when BUF does not start with one.  */
  bool parse (const char *buf, size_t *n_read);

private:
  color m_foreground;
  color m_background;
  intensity m_intensity = NORMAL;
  bool m_reverse = false;
};

/* When BUF starts with a style (SGR) control sequence, store its length
   in *N_READ and return true; otherwise return false and leave *N_READ
   alone.  */
extern bool skip_ansi_escape (const char *buf, int *n_read);

#endif /* DEBUGGER_OUTPUT_UI_STYLE_H */
