/* Chunked search of target memory.  Each chunk is searched together
   with the last pattern_len - 1 bytes of the previous one, so that an
   occurrence straddling two chunks is found.  */

#include "kivsupport/search.h"

#include "kivsupport/errors.h"

#include <algorithm>
#include <cstring>
#include <vector>

static const unsigned search_chunk_size = 16000;

int
simple_search_memory (target_memory_reader read_memory, CORE_ADDR start_addr,
		      uint64_t search_space_len, const uint8_t *pattern,
		      uint64_t pattern_len, CORE_ADDR *found_addrp)
{
  uint64_t search_buf_size = search_chunk_size + pattern_len - 1;
  if (search_space_len < search_buf_size)
    search_buf_size = search_space_len;

  std::vector<uint8_t> search_buf (search_buf_size);

  if (!read_memory (start_addr, search_buf.data (), search_buf_size))
    {
      warning ("Unable to access %s bytes of target "
		 "memory at %s, halting search.",
	       pulongest (search_buf_size), hex_string (start_addr));
      return -1;
    }

  while (search_space_len >= pattern_len)
    {
      uint64_t nr_search_bytes = std::min (search_space_len, search_buf_size);
      const void *found = memmem (search_buf.data (), nr_search_bytes,
				  pattern, pattern_len);
      if (found != nullptr)
	{
	  *found_addrp = start_addr
			 + (static_cast<const uint8_t *> (found)
			    - search_buf.data ());
	  return 1;
	}

      if (search_space_len >= search_chunk_size)
	search_space_len -= search_chunk_size;
      else
	search_space_len = 0;

      if (search_space_len >= pattern_len)
	{
	  uint64_t keep_len = search_buf_size - search_chunk_size;
	  kiv_assert (keep_len == pattern_len - 1);
	  if (keep_len > 0)
	    memmove (search_buf.data (),
		     search_buf.data () + search_chunk_size, keep_len);

	  uint64_t nr_to_read = std::min (search_space_len - keep_len,
					  uint64_t (search_chunk_size));
	  CORE_ADDR read_addr = start_addr + search_chunk_size + keep_len;
	  if (!read_memory (read_addr, search_buf.data () + keep_len,
			    nr_to_read))
	    {
	      warning ("Unable to access %s bytes of target "
			 "memory at %s, halting search.",
		       plongest (nr_to_read), hex_string (read_addr));
	      return -1;
	    }
	  start_addr += search_chunk_size;
	}
    }
  return 0;
}
