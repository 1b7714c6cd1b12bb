/* Compiler attributes used across the support library's headers.  */

#ifndef KIVSUPPORT_ATTRIBUTES_H
#define KIVSUPPORT_ATTRIBUTES_H

#if defined(__GNUC__) || defined(__clang__)
# define ATTRIBUTE_PRINTF(fmt, first) \
  __attribute__ ((__format__ (__printf__, fmt, first)))
# define ATTRIBUTE_UNUSED __attribute__ ((__unused__))
#else
# define ATTRIBUTE_PRINTF(fmt, first)
# define ATTRIBUTE_UNUSED
#endif

#endif /* KIVSUPPORT_ATTRIBUTES_H */
