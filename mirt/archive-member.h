/* What file access needs to know of an archive member's header data.  */

#ifndef MIRT_ARCHIVE_MEMBER_H
#define MIRT_ARCHIVE_MEMBER_H

#include <cstdint>

struct mirt;

/* The data size of member ABFD into *SIZE; false when ABFD has no member
   data.  */
bool _mirt_member_parsed_size (const mirt *abfd, uint64_t *size);
/* True when the member's header ends with "Z\n" (a compressed member).  */
bool _mirt_member_is_compressed (const mirt *abfd);

#endif /* MIRT_ARCHIVE_MEMBER_H */
