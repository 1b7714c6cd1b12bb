/* The generic search of target memory for a byte pattern, in chunks
   read through a caller's reader: the default behind the "find"
   command.  */

#ifndef KIVSUPPORT_SEARCH_H
#define KIVSUPPORT_SEARCH_H

#include "kivsupport/function-view.h"
#include "kivsupport/print-utils.h"

#include <cstddef>
#include <cstdint>

/* Reads LEN bytes at ADDR into BUF; true on success.  */
using target_memory_reader
  = kiv::function_view<bool (CORE_ADDR addr, uint8_t *buf, size_t len)>;

/* Search SEARCH_SPACE_LEN bytes from START_ADDR for the PATTERN_LEN
   bytes of PATTERN.  1 with the address stored in *FOUND_ADDRP; 0 when
   it does not occur; -1 after a read failure, which is warned about.  */
int simple_search_memory (target_memory_reader read_memory,
			  CORE_ADDR start_addr, uint64_t search_space_len,
			  const uint8_t *pattern, uint64_t pattern_len,
			  CORE_ADDR *found_addrp);

#endif /* KIVSUPPORT_SEARCH_H */
