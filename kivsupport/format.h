/* Splitting a printf-style format into pieces of literal text and single
   conversions, each with the class of argument it consumes, so that
   callers can fetch one argument per piece and never hand the host's
   printf a conversion it cannot be given safely.  */

#ifndef KIVSUPPORT_FORMAT_H
#define KIVSUPPORT_FORMAT_H

#include <cstddef>
#include <vector>

#include "kivsupport/unique-xmalloc-ptr.h"

enum argclass
{
  text_piece,
  int_arg, long_arg, longlong_arg, size_arg, pointer_arg,
  string_arg, wide_string_arg, wide_char_arg,
  dbl_arg, long_double_arg,
  dec32float_arg, dec64float_arg, dec128float_arg,
  value_obj_arg,
};

struct format_piece
{
  format_piece (const char *str, enum argclass argc, int n);

  bool operator== (const format_piece &other) const;

  /* The piece's text, zero-terminated, ready for the host's printf.  */
  const char *string;
  enum argclass argclass;
  /* Extra int arguments for "*" widths and precisions (0 to 2).  */
  int n_int_args;
};

class format_pieces
{
public:
  /* Parse the format at *ARG and move *ARG past it.  KIV_EXTENSIONS:
     the text is taken as it stands (no escapes, no end at '"') and "*"
     widths and the pointer suffixes "%ps", "%pF", "%p[", "%p]" are
     allowed.  VALUE_EXTENSION allows "%V".  Raises an error for a format
     that cannot be printed safely.  */
  format_pieces (const char **arg, bool kiv_extensions = false,
		 bool value_extension = false);

  format_pieces (format_pieces &&) = default;
  format_pieces &operator= (format_pieces &&) = default;

  typedef std::vector<format_piece>::iterator iterator;

  iterator begin () { return m_pieces.begin (); }
  iterator end () { return m_pieces.end (); }

  size_t size () const { return m_pieces.size (); }
  const format_piece &operator[] (size_t i) const { return m_pieces[i]; }

private:
  std::vector<format_piece> m_pieces;
  kiv::unique_xmalloc_ptr<char> m_storage;
};

#endif /* KIVSUPPORT_FORMAT_H */
