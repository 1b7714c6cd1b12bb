/* Location specifications: the parsed form of the text that says where
   in the program something is to happen ("main", "f.c:12", "*0x1234",
   "-function main -line 3", "-probe-stap prov:name"), their text forms,
   and the parsing of command text into one.  */

#ifndef DEBUGGER_BREAKPOINT_LOCATION_H
#define DEBUGGER_BREAKPOINT_LOCATION_H

#include <memory>
#include <string>

#include "kivsupport/print-utils.h"
#include "kivsupport/unique-xmalloc-ptr.h"
#include "debugger/symtab/symtab.h"

struct language_defn;

/* How a line number is meant: absolute, relative to a default line, or
   not given at all.  */
enum offset_relative_sign
{
  LINE_OFFSET_NONE = 0,
  LINE_OFFSET_PLUS = 1,
  LINE_OFFSET_MINUS = 2,
  LINE_OFFSET_UNKNOWN = 3,
};

/* A line number or offset.  */
struct line_offset
{
  int offset = 0;
  enum offset_relative_sign sign = LINE_OFFSET_UNKNOWN;
};

/* The kinds of location specification.  */
enum location_spec_type
{
  LINESPEC_LOCATION_SPEC = 0,
  ADDRESS_LOCATION_SPEC = 1,
  EXPLICIT_LOCATION_SPEC = 2,
  PROBE_LOCATION_SPEC = 3,
};

struct location_spec;
typedef std::unique_ptr<location_spec> location_spec_up;

/* The base of every location specification.  */
struct location_spec
{
  virtual ~location_spec () = default;

  /* A new, independent (deep) copy.  */
  virtual location_spec_up clone () const = 0;

  /* Whether this location says nothing at all.  */
  virtual bool empty_p () const = 0;

  /* The text form, owned by this location, or null when it is
     empty.  */
  const char *to_string () const
  {
    if (as_string.empty ())
      as_string = compute_string ();
    if (as_string.empty ())
      return nullptr;
    return as_string.c_str ();
  }

  enum location_spec_type type () const
  { return m_type; }

protected:
  explicit location_spec (enum location_spec_type t)
    : m_type (t)
  {}

  location_spec (enum location_spec_type t, std::string &&str)
    : as_string (std::move (str)), m_type (t)
  {}

  location_spec (const location_spec &other) = default;

  /* The text form; called only while AS_STRING is empty.  */
  virtual std::string compute_string () const = 0;

  /* The cached text form.  */
  mutable std::string as_string;

private:
  enum location_spec_type m_type;
};

/* A linespec: "main", "f.c:12", "+3", "f.c:func:label", ...  */
struct linespec_location_spec : public location_spec
{
  /* Takes the linespec that begins at *LINESPEC and advances *LINESPEC
     to where it ends (before a keyword, a comma or the end).  */
  linespec_location_spec (const char **linespec,
			  symbol_name_match_type match_type);

  location_spec_up clone () const override;
  bool empty_p () const override;

  /* How function names in the linespec are matched.  */
  symbol_name_match_type match_type = symbol_name_match_type::WILD;

  /* The linespec without trailing white space, or null when none was
     given.  */
  kiv::unique_xmalloc_ptr<char> text;

protected:
  linespec_location_spec (const linespec_location_spec &other);
  std::string compute_string () const override;
};

/* "*EXPRESSION", already evaluated.  */
struct address_location_spec : public location_spec
{
  /* ADDR_STRING (LEN characters, or null) is the text that produced
     ADDR, if any.  */
  address_location_spec (CORE_ADDR addr, const char *addr_string,
			 int addr_string_len);

  location_spec_up clone () const override;
  bool empty_p () const override;

  CORE_ADDR address;

protected:
  address_location_spec (const address_location_spec &other);
  std::string compute_string () const override;
};

/* Options "-source", "-function", "-qualified", "-line", "-label".  */
struct explicit_location_spec : public location_spec
{
  explicit explicit_location_spec (const char *function_name = nullptr);

  location_spec_up clone () const override;
  bool empty_p () const override;

  /* This location written as a linespec ("f.c:main:3").  */
  std::string to_linespec () const;

  kiv::unique_xmalloc_ptr<char> source_filename;
  kiv::unique_xmalloc_ptr<char> function_name;
  symbol_name_match_type function_match_type
    = symbol_name_match_type::WILD;
  kiv::unique_xmalloc_ptr<char> label_name;
  struct line_offset line_offset;

protected:
  explicit_location_spec (const explicit_location_spec &other);
  std::string compute_string () const override;
};

/* "-p", "-probe", "-probe-stap" or "-probe-dtrace" and the probe name;
   the whole text is kept as typed.  */
struct probe_location_spec : public location_spec
{
  explicit probe_location_spec (std::string &&probe);

  location_spec_up clone () const override;
  bool empty_p () const override;

protected:
  probe_location_spec (const probe_location_spec &other) = default;
  std::string compute_string () const override;
};

/* Checked downcasts; a kind mismatch is an internal error.  */
extern const linespec_location_spec *
  as_linespec_location_spec (const location_spec *locspec);
extern linespec_location_spec *
  as_linespec_location_spec (location_spec *locspec);
extern const address_location_spec *
  as_address_location_spec (const location_spec *locspec);
extern address_location_spec *
  as_address_location_spec (location_spec *locspec);
extern const probe_location_spec *
  as_probe_location_spec (const location_spec *locspec);
extern probe_location_spec *
  as_probe_location_spec (location_spec *locspec);
extern const explicit_location_spec *
  as_explicit_location_spec (const location_spec *locspec);
extern explicit_location_spec *
  as_explicit_location_spec (location_spec *locspec);

extern location_spec_up new_linespec_location_spec
  (const char **linespec, symbol_name_match_type match_type);
extern location_spec_up new_address_location_spec
  (CORE_ADDR addr, const char *addr_string, int len);
extern location_spec_up new_probe_location_spec (std::string &&probe);

/* What the explicit-location parser tells the location completer.  */
struct explicit_completion_info
{
  /* Where the last option parsed begins.  */
  const char *last_option = nullptr;

  /* The opening and closing quote of the last option's quoted argument;
     the closing one stays null when the quote is unterminated.  */
  const char *quoted_arg_start = nullptr;
  const char *quoted_arg_end = nullptr;

  /* Whether an option that takes an argument was seen.  */
  bool saw_explicit_option = false;
};

/* Parses the location specification of any kind that begins at *TEXT,
   and advances *TEXT past it.  Never returns null.  */
extern location_spec_up string_to_location_spec
  (const char **text, const struct language_defn *language,
   symbol_name_match_type match_type = symbol_name_match_type::WILD);

/* The same for probe, address and linespec specifications only.  */
extern location_spec_up string_to_location_spec_basic
  (const char **text, const struct language_defn *language,
   symbol_name_match_type match_type);

/* Parses an explicit specification at *TEXT; null when the text does not
   begin one.  With COMPLETION_INFO the parser serves the completer and
   raises fewer errors.  */
extern location_spec_up string_to_explicit_location_spec
  (const char **argp, const struct language_defn *language,
   explicit_completion_info *completion_info);

#endif /* DEBUGGER_BREAKPOINT_LOCATION_H */
