/* The constant character-class and case tables behind safe-ctype.h.
   They are computed at compile time from the ASCII rules below, so each
   entry can be checked against a rule instead of read off a hand-written
   table.  */

#include "libtorv/safe-ctype.h"

static constexpr unsigned short
ascii_classes (int c)
{
  if (c >= 0x80)
    return 0;
  bool lower = c >= 'a' && c <= 'z';
  bool upper = c >= 'A' && c <= 'Z';
  bool digit = c >= '0' && c <= '9';
  bool graph = c > 0x20 && c < 0x7f;
  unsigned short m = 0;
  if (c == ' ' || c == '\t')
    m |= _sch_isblank;
  if (c < 0x20 || c == 0x7f)
    m |= _sch_iscntrl;
  if (digit)
    m |= _sch_isdigit | _sch_isxdigit;
  if (lower)
    m |= _sch_islower;
  if (upper)
    m |= _sch_isupper;
  if (graph || c == ' ')
    m |= _sch_isprint;
  if (graph && !lower && !upper && !digit)
    m |= _sch_ispunct;
  if (c == ' ' || (c >= '\t' && c <= '\r'))
    m |= _sch_isspace;
  if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
    m |= _sch_isxdigit;
  if (lower || upper || c == '_')
    m |= _sch_isidst;
  if (c == '\n' || c == '\r')
    m |= _sch_isvsp;
  if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 0)
    m |= _sch_isnvsp;
  return m;
}

static constexpr unsigned char
ascii_lower (int c)
{
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

static constexpr unsigned char
ascii_upper (int c)
{
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

/* Spell out the 256 initialisers of a table from a per-byte function.  */
#define ENTRIES4(F, b) F (b), F (b + 1), F (b + 2), F (b + 3)
#define ENTRIES16(F, b) \
  ENTRIES4 (F, b), ENTRIES4 (F, b + 4), ENTRIES4 (F, b + 8), ENTRIES4 (F, b + 12)
#define ENTRIES64(F, b) \
  ENTRIES16 (F, b), ENTRIES16 (F, b + 16), ENTRIES16 (F, b + 32), \
  ENTRIES16 (F, b + 48)
#define ENTRIES256(F) \
  ENTRIES64 (F, 0), ENTRIES64 (F, 64), ENTRIES64 (F, 128), ENTRIES64 (F, 192)

extern const unsigned short _sch_istable[256] = { ENTRIES256 (ascii_classes) };
extern const unsigned char _sch_tolower[256] = { ENTRIES256 (ascii_lower) };
extern const unsigned char _sch_toupper[256] = { ENTRIES256 (ascii_upper) };
