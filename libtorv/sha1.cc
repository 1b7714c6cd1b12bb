/* SHA-1: the portable compression function, buffering, padding and the
   stream reader.  */

#include "libtorv/sha1.h"

#include <cstring>

#include "libtorv/sha1-internal.h"

/* The padding: a one bit, then zeros.  */
static const unsigned char sha1_fill[64] = { 0x80 };

static inline uint32_t
rotl (uint32_t x, int n)
{
  return (x << n) | (x >> (32 - n));
}

static inline uint32_t
load_be32 (const unsigned char *p)
{
  return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16)
	 | ((uint32_t) p[2] << 8) | (uint32_t) p[3];
}

static inline void
store_be32 (unsigned char *p, uint32_t v)
{
  p[0] = (unsigned char) (v >> 24);
  p[1] = (unsigned char) (v >> 16);
  p[2] = (unsigned char) (v >> 8);
  p[3] = (unsigned char) v;
}

void
sha1_init_ctx (struct sha1_context *ctx)
{
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  ctx->state[4] = 0xc3d2e1f0;
  ctx->byte_count_low = ctx->byte_count_high = 0;
  ctx->buffered = 0;
}

void
sha1_count_bytes (struct sha1_context *ctx, size_t length)
{
  uint64_t count = ((uint64_t) ctx->byte_count_high << 32)
		   | ctx->byte_count_low;
  count += length;
  ctx->byte_count_low = (uint32_t) count;
  ctx->byte_count_high = (uint32_t) (count >> 32);
}

void
sha1_process_block (const void *data, size_t length, struct sha1_context *ctx)
{
  const unsigned char *p = (const unsigned char *) data;
  sha1_count_bytes (ctx, length);

  for (size_t block = 0; block < length / SHA1_BLOCK_SIZE; block++)
    {
      uint32_t w[80];
      for (int t = 0; t < 16; t++)
	w[t] = load_be32 (p + 4 * t);
      for (int t = 16; t < 80; t++)
	w[t] = rotl (w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

      uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2];
      uint32_t d = ctx->state[3], e = ctx->state[4];
      for (int t = 0; t < 80; t++)
	{
	  uint32_t f, k;
	  if (t < 20)
	    {
	      f = (b & c) | (~b & d);
	      k = 0x5a827999;
	    }
	  else if (t < 40)
	    {
	      f = b ^ c ^ d;
	      k = 0x6ed9eba1;
	    }
	  else if (t < 60)
	    {
	      f = (b & c) | (b & d) | (c & d);
	      k = 0x8f1bbcdc;
	    }
	  else
	    {
	      f = b ^ c ^ d;
	      k = 0xca62c1d6;
	    }
	  uint32_t temp = rotl (a, 5) + f + e + k + w[t];
	  e = d;
	  d = c;
	  c = rotl (b, 30);
	  b = a;
	  a = temp;
	}
      ctx->state[0] += a;
      ctx->state[1] += b;
      ctx->state[2] += c;
      ctx->state[3] += d;
      ctx->state[4] += e;
      p += SHA1_BLOCK_SIZE;
    }
}

void
sha1_process_bytes_with (const void *data, size_t length,
			 struct sha1_context *ctx,
			 sha1_process_block_fn process_block)
{
  const unsigned char *p = (const unsigned char *) data;

  if (ctx->buffered != 0)
    {
      size_t room = sizeof ctx->buffer - ctx->buffered;
      size_t take = length < room ? length : room;
      std::memcpy (ctx->buffer + ctx->buffered, p, take);
      ctx->buffered += (uint32_t) take;
      if (ctx->buffered > SHA1_BLOCK_SIZE)
	{
	  size_t whole = ctx->buffered & ~(size_t) (SHA1_BLOCK_SIZE - 1);
	  process_block (ctx->buffer, whole, ctx);
	  ctx->buffered -= (uint32_t) whole;
	  std::memmove (ctx->buffer, ctx->buffer + whole, ctx->buffered);
	}
      p += take;
      length -= take;
    }

  if (length >= SHA1_BLOCK_SIZE)
    {
      if ((uintptr_t) p % 4 != 0)
	{
	  /* Unaligned input goes through the aligned buffer.  */
	  while (length > SHA1_BLOCK_SIZE)
	    {
	      std::memcpy (ctx->buffer, p, SHA1_BLOCK_SIZE);
	      process_block (ctx->buffer, SHA1_BLOCK_SIZE, ctx);
	      p += SHA1_BLOCK_SIZE;
	      length -= SHA1_BLOCK_SIZE;
	    }
	}
      else
	{
	  size_t whole = length & ~(size_t) (SHA1_BLOCK_SIZE - 1);
	  process_block (p, whole, ctx);
	  p += whole;
	  length -= whole;
	}
    }

  if (length > 0)
    {
      size_t used = ctx->buffered;
      std::memcpy (ctx->buffer + used, p, length);
      used += length;
      if (used >= SHA1_BLOCK_SIZE)
	{
	  process_block (ctx->buffer, SHA1_BLOCK_SIZE, ctx);
	  used -= SHA1_BLOCK_SIZE;
	  std::memmove (ctx->buffer, ctx->buffer + SHA1_BLOCK_SIZE, used);
	}
      ctx->buffered = (uint32_t) used;
    }
}

void
sha1_process_bytes (const void *data, size_t length, struct sha1_context *ctx)
{
  sha1_process_bytes_with (data, length, ctx, sha1_process_block);
}

void *
sha1_read_ctx (const struct sha1_context *ctx, void *digest)
{
  unsigned char *out = (unsigned char *) digest;
  for (int i = 0; i < 5; i++)
    store_be32 (out + 4 * i, ctx->state[i]);
  return digest;
}

void *
sha1_finish_ctx (struct sha1_context *ctx, void *digest)
{
  uint32_t buffered = ctx->buffered;
  sha1_count_bytes (ctx, buffered);
  size_t tail = buffered < 56 ? 64 : 128;

  uint64_t bits = (((uint64_t) ctx->byte_count_high << 32)
		   | ctx->byte_count_low) << 3;
  std::memcpy (ctx->buffer + buffered, sha1_fill, tail - 8 - buffered);
  store_be32 (ctx->buffer + tail - 8, (uint32_t) (bits >> 32));
  store_be32 (ctx->buffer + tail - 4, (uint32_t) bits);
  sha1_process_block (ctx->buffer, tail, ctx);
  return sha1_read_ctx (ctx, digest);
}

void *
sha1_buffer (const void *data, size_t length, void *digest)
{
  struct sha1_context ctx;
  sha1_init_ctx (&ctx);
  sha1_process_bytes (data, length, &ctx);
  return sha1_finish_ctx (&ctx, digest);
}

int
sha1_stream (FILE *stream, void *digest)
{
  enum { block_bytes = 4096 };
  static_assert (block_bytes % SHA1_BLOCK_SIZE == 0,
		 "stream blocks are whole SHA-1 blocks");
  struct sha1_context ctx;
  alignas (4) unsigned char buffer[block_bytes];
  sha1_init_ctx (&ctx);

  size_t sum;
  for (;;)
    {
      bool ended = false;
      sum = 0;
      for (;;)
	{
	  size_t n = std::fread (buffer + sum, 1, block_bytes - sum, stream);
	  sum += n;
	  if (sum == block_bytes)
	    break;
	  if (n == 0)
	    {
	      if (std::ferror (stream))
		return 1;
	      ended = true;
	      break;
	    }
	  if (std::feof (stream))
	    {
	      ended = true;
	      break;
	    }
	}
      if (ended)
	break;
      sha1_process_block (buffer, block_bytes, &ctx);
    }

  if (sum > 0)
    sha1_process_bytes (buffer, sum, &ctx);
  sha1_finish_ctx (&ctx, digest);
  return 0;
}
