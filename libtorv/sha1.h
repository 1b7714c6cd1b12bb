/* SHA-1 (FIPS 180-4), one call or incrementally.  Digests are 20 bytes,
   the five state words most significant byte first.  */

#ifndef LIBTORV_SHA1_H
#define LIBTORV_SHA1_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum
{
  SHA1_DIGEST_SIZE = 20,
  SHA1_BLOCK_SIZE = 64
};

struct sha1_context
{
  uint32_t state[5];
  uint32_t byte_count_low;	/* bytes hashed by the block function */
  uint32_t byte_count_high;
  uint32_t buffered;		/* bytes waiting in buffer */
  alignas (4) unsigned char buffer[128];
};

typedef void (*sha1_process_bytes_fn) (const void *data, size_t length,
				       struct sha1_context *ctx);

void sha1_init_ctx (struct sha1_context *ctx);
/* LENGTH must be a multiple of 64.  */
void sha1_process_block (const void *data, size_t length,
			 struct sha1_context *ctx);
void sha1_process_bytes (const void *data, size_t length,
			 struct sha1_context *ctx);
void *sha1_finish_ctx (struct sha1_context *ctx, void *digest);
/* The current state as a digest, without finishing.  */
void *sha1_read_ctx (const struct sha1_context *ctx, void *digest);
void *sha1_buffer (const void *data, size_t length, void *digest);
/* 0 on success, 1 on a read error (DIGEST is then not written).  */
int sha1_stream (FILE *stream, void *digest);

/* The same contracts, computed with the x86 SHA instructions.  Only call
   them when sha1_choose_process_bytes picks them.  */
void sha1_process_block_hw (const void *data, size_t length,
			    struct sha1_context *ctx);
void sha1_process_bytes_hw (const void *data, size_t length,
			    struct sha1_context *ctx);
/* sha1_process_bytes_hw when the processor has the SHA extensions and
   SSE4.1, else sha1_process_bytes.  */
sha1_process_bytes_fn sha1_choose_process_bytes (void);

#endif /* LIBTORV_SHA1_H */
