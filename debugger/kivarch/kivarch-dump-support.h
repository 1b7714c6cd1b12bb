/* How the architecture dump renders component values that are not
   numbers.  */

#ifndef DEBUGGER_KIVARCH_KIVARCH_DUMP_SUPPORT_H
#define DEBUGGER_KIVARCH_KIVARCH_DUMP_SUPPORT_H

#include <string>

#include "mirt/mirt.h"

struct kivarch;
struct floatformat;

/* The name of the form of the floatformat pair FORMAT for BYTE_ORDER, or
   "(null)".  */
extern const char *pformat (enum mirt_endian byte_order,
			    const struct floatformat **format);

/* STRING, or "(null)".  */
extern const char *pstring (const char *string);

/* The text STRING points to, or "(null)".  */
extern const char *pstring_ptr (std::string *string);

/* The entries of LIST joined with ", ", or "(null)".  */
extern std::string pstring_list (const char *const *list);

#endif /* DEBUGGER_KIVARCH_KIVARCH_DUMP_SUPPORT_H */
