/* Debug output: every module's debug lines share one prefix,
   "%*s[%s] %s: " (two spaces per nesting level, module, function).  */

#ifndef KIVSUPPORT_COMMON_DEBUG_H
#define KIVSUPPORT_COMMON_DEBUG_H

#include <cstdarg>

#include "kivsupport/attributes.h"

/* The nesting depth of debug output; scoped guards raise and lower it.  */
extern int debug_print_depth;

/* Print to the debug log.  */
extern void debug_printf (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* One debug line: the prefix for MODULE and FUNC (FUNC may be null), the
   message and a newline.  */
extern void debug_prefixed_printf (const char *module, const char *func,
				   const char *format, ...)
  ATTRIBUTE_PRINTF (3, 4);

extern void debug_prefixed_vprintf (const char *module, const char *func,
				    const char *format, va_list args)
  ATTRIBUTE_PRINTF (3, 0);

/* A debug line from the calling function when DEBUG_ENABLED_COND holds.  */
#define debug_prefixed_printf_cond(debug_enabled_cond, module, fmt, ...) \
  do									\
    {									\
      if (debug_enabled_cond)						\
	debug_prefixed_printf (module, __func__, fmt, ##__VA_ARGS__);	\
    }									\
  while (0)

#endif /* KIVSUPPORT_COMMON_DEBUG_H */
