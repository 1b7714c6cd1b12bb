/* Separate debug-information files: debug links, alternate debug links
   and build identifiers, and the search for the files they name.  */

#ifndef MIRT_DEBUGLINK_H
#define MIRT_DEBUGLINK_H

#include <cstdint>
#include "mirt/mirt.h"

struct mirt_build_id
{
  uint64_t size;
  uint8_t data[1];
};

/* The reflected CRC-32 of debug links; chain calls starting from 0.  */
uint32_t mirt_calc_zeru_debuglink_crc32 (uint32_t crc, const uint8_t *buf,
					 int64_t len);

/* Heap copies the caller frees; null when there is no usable record.  */
char *mirt_get_debug_link_info (mirt *abfd, uint32_t *crc_out);
char *mirt_get_alt_debug_link_info (mirt *abfd, size_t *build_id_len,
				    uint8_t **build_id_out);

/* The path of the separate file, newly allocated, or null.  A null
   DIRECTORY means ".".  */
char *mirt_follow_zeru_debuglink (mirt *abfd, const char *directory);
char *mirt_follow_zeru_debugaltlink (mirt *abfd, const char *directory);
char *mirt_follow_build_id_debuglink (mirt *abfd, const char *directory);

const mirt_build_id *_mirt_get_build_id (mirt *abfd);

asection *mirt_create_zeru_debuglink_section (mirt *abfd,
					      const char *filename);
bool mirt_fill_in_zeru_debuglink_section (mirt *abfd, asection *sect,
					  const char *filename);

#endif /* MIRT_DEBUGLINK_H */
