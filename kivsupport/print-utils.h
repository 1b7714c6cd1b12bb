/* Rendering numbers and addresses into a ring of 16 static print cells of
   50 bytes.  A result stays valid until 16 further cells have been handed
   out; the routines that say "two cells" use two per call.  Main thread
   only.  */

#ifndef KIVSUPPORT_PRINT_UTILS_H
#define KIVSUPPORT_PRINT_UTILS_H

#include <cstdint>

#include "kivsupport/common-utils.h"

typedef uint64_t CORE_ADDR;

/* An address as an object file states it, before the load offsets of the
   objfile's sections are added.  A distinct type, so that relocated and
   unrelocated addresses cannot be mixed by accident.  */
enum class unrelocated_addr : CORE_ADDR {};

#define PRINT_CELL_SIZE 50
#define NUMCELLS 16

/* The next cell of the ring.  */
extern char *get_print_cell ();

extern const char *pulongest (ULONGEST u);
extern const char *plongest (LONGEST l);

/* SIZE bytes' worth of hex digits of L, zero-padded / unpadded.  */
extern const char *phex (ULONGEST l, int sizeof_l = 8);
extern const char *phex_nz (ULONGEST l, int sizeof_l = 8);

/* "0x" and the digits of NUM (two cells).  */
extern const char *hex_string (LONGEST num);

/* "0x" and at least WIDTH digits of NUM (two cells).  */
extern const char *hex_string_custom (LONGEST num, int width);

/* VAL in RADIX (8, 10 or 16), see print-utils.cc.  */
extern const char *int_string (LONGEST val, int radix, int is_signed,
			       int width, int use_c_format);

/* "0x" and 16 digits / "0x" and the significant digits (two cells).  */
extern const char *core_addr_to_string (CORE_ADDR addr);
extern const char *core_addr_to_string_nz (CORE_ADDR addr);

extern const char *host_address_to_string_1 (const void *addr);

template<typename T>
const char *
host_address_to_string (const T *addr)
{
  return host_address_to_string_1 ((const void *) addr);
}

#endif /* KIVSUPPORT_PRINT_UTILS_H */
