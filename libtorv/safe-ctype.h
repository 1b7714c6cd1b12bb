/* Locale-independent character classification.

   The demanglers, option parsing and the object-file library classify
   bytes with this table rather than <ctype.h>, whose answers change with
   the user's locale and are undefined for negative chars.  Bytes
   0x00-0x7f have the POSIX locale's ASCII classes; 0x80-0xff have none.  */

#ifndef LIBTORV_SAFE_CTYPE_H
#define LIBTORV_SAFE_CTYPE_H

enum
{
  _sch_isblank = 0x0001,	/* space and tab */
  _sch_iscntrl = 0x0002,	/* control characters */
  _sch_isdigit = 0x0004,	/* 0-9 */
  _sch_islower = 0x0008,	/* a-z */
  _sch_isprint = 0x0010,	/* space and the graphic characters */
  _sch_ispunct = 0x0020,	/* graphic characters that are not alphanumeric */
  _sch_isspace = 0x0040,	/* space, \t \n \v \f \r */
  _sch_isupper = 0x0080,	/* A-Z */
  _sch_isxdigit = 0x0100,	/* 0-9 A-F a-f */
  _sch_isidst = 0x0200,		/* letters and '_' */
  _sch_isvsp = 0x0400,		/* \n and \r */
  _sch_isnvsp = 0x0800,		/* space, \t \f \v and NUL */

  _sch_isalpha = _sch_islower | _sch_isupper,
  _sch_isalnum = _sch_isalpha | _sch_isdigit,
  _sch_isidnum = _sch_isidst | _sch_isdigit,
  _sch_isgraph = _sch_isalnum | _sch_ispunct,
  _sch_iscppsp = _sch_isvsp | _sch_isnvsp,
  _sch_isbasic = _sch_isprint | _sch_iscppsp
};

extern const unsigned short _sch_istable[256];
extern const unsigned char _sch_tolower[256];
extern const unsigned char _sch_toupper[256];

#define _sch_test(c, bit) (_sch_istable[(c) & 0xff] & (unsigned short) (bit))

#define ISALPHA(c) _sch_test (c, _sch_isalpha)
#define ISALNUM(c) _sch_test (c, _sch_isalnum)
#define ISBLANK(c) _sch_test (c, _sch_isblank)
#define ISCNTRL(c) _sch_test (c, _sch_iscntrl)
#define ISDIGIT(c) _sch_test (c, _sch_isdigit)
#define ISGRAPH(c) _sch_test (c, _sch_isgraph)
#define ISLOWER(c) _sch_test (c, _sch_islower)
#define ISPRINT(c) _sch_test (c, _sch_isprint)
#define ISPUNCT(c) _sch_test (c, _sch_ispunct)
#define ISSPACE(c) _sch_test (c, _sch_isspace)
#define ISUPPER(c) _sch_test (c, _sch_isupper)
#define ISXDIGIT(c) _sch_test (c, _sch_isxdigit)
#define ISIDNUM(c) _sch_test (c, _sch_isidnum)
#define ISIDST(c) _sch_test (c, _sch_isidst)
#define IS_VSPACE(c) _sch_test (c, _sch_isvsp)
#define IS_NVSPACE(c) _sch_test (c, _sch_isnvsp)
#define IS_SPACE_OR_NUL(c) _sch_test (c, _sch_iscppsp)

#define TOLOWER(c) _sch_tolower[(c) & 0xff]
#define TOUPPER(c) _sch_toupper[(c) & 0xff]

#endif /* LIBTORV_SAFE_CTYPE_H */
