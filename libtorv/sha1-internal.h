/* What the portable and the x86 SHA-1 paths share.  */

#ifndef LIBTORV_SHA1_INTERNAL_H
#define LIBTORV_SHA1_INTERNAL_H

#include "libtorv/sha1.h"

typedef void (*sha1_process_block_fn) (const void *data, size_t length,
				       struct sha1_context *ctx);

/* The buffering of sha1_process_bytes over either block function.  */
void sha1_process_bytes_with (const void *data, size_t length,
			      struct sha1_context *ctx,
			      sha1_process_block_fn process_block);

/* Add LENGTH to the 64-bit byte count.  */
void sha1_count_bytes (struct sha1_context *ctx, size_t length);

#endif /* LIBTORV_SHA1_INTERNAL_H */
