/* Small text routines: formatting into heap strings, word and quote
   scanning, full-range strtoul, hexadecimal text and alignment.  */

#ifndef KIVSUPPORT_COMMON_UTILS_H
#define KIVSUPPORT_COMMON_UTILS_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kivsupport/array-view.h"
#include "kivsupport/attributes.h"
#include "kivsupport/errors.h"
#include "kivsupport/unique-xmalloc-ptr.h"
#include "libtorv/libtorv.h"

typedef uint64_t ULONGEST;
typedef int64_t LONGEST;

/* Heap strings, released with rpl_free (or held by unique_xmalloc_ptr).  */
extern char *xstrprintf (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
extern char *xstrvprintf (const char *fmt, va_list ap) ATTRIBUTE_PRINTF (1, 0);

/* vsnprintf into BUF; the text must fit.  Returns its length.  */
extern int xsnprintf (char *buf, size_t size, const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);

extern std::string string_printf (const char *fmt, ...)
  ATTRIBUTE_PRINTF (1, 2);
extern std::string string_vprintf (const char *fmt, va_list args)
  ATTRIBUTE_PRINTF (1, 0);

/* Append formatted text to STR; returns STR.  */
extern std::string &string_appendf (std::string &str, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
extern std::string &string_vappendf (std::string &str, const char *fmt,
				     va_list args) ATTRIBUTE_PRINTF (2, 0);

/* A heap copy of the LEN characters at PTR, terminated.  */
extern char *savestring (const char *ptr, size_t len);

/* Free every element of V and empty it.  */
extern void free_vector_argv (std::vector<char *> &v);

/* The first character of TEXT that is not white space; null for null.  */
extern const char *skip_spaces (const char *text);
extern char *skip_spaces (char *text);

/* The first white-space character of TEXT or its end; null for null.  */
extern const char *skip_to_space (const char *text);
extern char *skip_to_space (char *text);

/* The next word at *ARGP, honouring single and double quotes and
   backslash escapes; *ARGP is left on the character that ended it.  */
extern std::string extract_string_maybe_quoted (const char **argp);

/* strtoul over the full 64-bit range: "-" negates modulo 2^64, overflow
   gives the largest value with errno ERANGE, a bad base gives 0 with
   errno EINVAL.  */
extern ULONGEST strtoulst (const char *num, const char **trailer, int base);

/* The value of the hexadecimal digit A; anything else is an error.  */
extern int fromhex (int a);

/* The lower-case digit for NIB (0-15).  */
extern int tohex (int nib);

/* Convert pairs of hex digits at HEX into at most COUNT bytes at BIN;
   stops at an incomplete pair.  Returns the bytes written.  */
extern int hex2bin (const char *hex, uint8_t *bin, int count);

/* All whole pairs of HEX as bytes.  */
extern std::vector<uint8_t> hex2bin (const char *hex);

/* "0a ff ..." for the bytes.  */
extern std::string bytes_to_string (kiv::array_view<const uint8_t> bytes);

/* V rounded up or down to a multiple of N, a power of two.  */
extern ULONGEST align_up (ULONGEST v, int n);
extern ULONGEST align_down (ULONGEST v, int n);

/* Whether the texts are equal; either may be null (null equals null).  */
static inline bool
streq (const char *lhs, const char *rhs)
{
  if (lhs == nullptr || rhs == nullptr)
    return lhs == rhs;
  return strcmp (lhs, rhs) == 0;
}

/* Whether STRING begins with PREFIX.  */
static inline bool
startswith (const char *string, const char *prefix)
{
  return strncmp (string, prefix, strlen (prefix)) == 0;
}

#endif /* KIVSUPPORT_COMMON_UTILS_H */
