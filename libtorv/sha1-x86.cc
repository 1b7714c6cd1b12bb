/* SHA-1 with the x86 SHA instruction-set extension, and the choice
   between it and the portable code.  */

#include "libtorv/sha1.h"

#include "libtorv/sha1-internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define SHA1_HAVE_X86 1
#else
#define SHA1_HAVE_X86 0
#endif

#if SHA1_HAVE_X86

/* The selector of sha1rnds4 for a group of four rounds.  */
#define SHA1_ROUNDS4(abcd, e, group)					\
  ((group) < 5 ? _mm_sha1rnds4_epu32 (abcd, e, 0)			\
   : (group) < 10 ? _mm_sha1rnds4_epu32 (abcd, e, 1)			\
   : (group) < 15 ? _mm_sha1rnds4_epu32 (abcd, e, 2)			\
   : _mm_sha1rnds4_epu32 (abcd, e, 3))

__attribute__ ((target ("sha,sse4.1"))) void
sha1_process_block_hw (const void *data, size_t length,
		       struct sha1_context *ctx)
{
  sha1_count_bytes (ctx, length);
  if (length < SHA1_BLOCK_SIZE)
    return;

  /* The instructions want A in the top lane and E alone in the top lane
     of its own register; message words are big-endian with the first
     word on top, which one 16-byte reversal gives.  */
  const __m128i reverse_bytes
    = _mm_set_epi64x (0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_loadu_si128 ((const __m128i *) ctx->state);
  abcd = _mm_shuffle_epi32 (abcd, 0x1b);
  __m128i e0 = _mm_set_epi32 ((int) ctx->state[4], 0, 0, 0);

  const unsigned char *p = (const unsigned char *) data;
  for (size_t block = 0; block < length / SHA1_BLOCK_SIZE; block++)
    {
      __m128i abcd_saved = abcd, e_saved = e0;
      __m128i w[4];
      for (int i = 0; i < 4; i++)
	w[i] = _mm_shuffle_epi8 (_mm_loadu_si128 ((const __m128i *)
						  (p + 16 * i)),
				 reverse_bytes);

      /* Group 0 adds E directly; each later group derives its E from the
	 A of the state before the previous group.  */
      __m128i previous = abcd;
      abcd = SHA1_ROUNDS4 (abcd, _mm_add_epi32 (e0, w[0]), 0);
      for (int group = 1; group < 20; group++)
	{
	  __m128i msg;
	  if (group < 4)
	    msg = w[group];
	  else
	    {
	      /* w[group % 4] holds the words of group - 4.  */
	      msg = _mm_sha1msg1_epu32 (w[group % 4], w[(group + 1) % 4]);
	      msg = _mm_xor_si128 (msg, w[(group + 2) % 4]);
	      msg = _mm_sha1msg2_epu32 (msg, w[(group + 3) % 4]);
	      w[group % 4] = msg;
	    }
	  __m128i e = _mm_sha1nexte_epu32 (previous, msg);
	  previous = abcd;
	  abcd = SHA1_ROUNDS4 (abcd, e, group);
	}
      e0 = _mm_sha1nexte_epu32 (previous, e_saved);
      abcd = _mm_add_epi32 (abcd, abcd_saved);
      p += SHA1_BLOCK_SIZE;
    }

  abcd = _mm_shuffle_epi32 (abcd, 0x1b);
  _mm_storeu_si128 ((__m128i *) ctx->state, abcd);
  ctx->state[4] = (uint32_t) _mm_extract_epi32 (e0, 3);
}

sha1_process_bytes_fn
sha1_choose_process_bytes (void)
{
  unsigned int eax, ebx, ecx, edx;
  if (__get_cpuid (0, &eax, &ebx, &ecx, &edx) == 0 || eax < 7)
    return sha1_process_bytes;
  if (__get_cpuid_count (7, 0, &eax, &ebx, &ecx, &edx) == 0
      || (ebx & (1u << 29)) == 0)
    return sha1_process_bytes;
  if (__get_cpuid (1, &eax, &ebx, &ecx, &edx) == 0
      || (ecx & (1u << 19)) == 0)
    return sha1_process_bytes;
  return sha1_process_bytes_hw;
}

#else

/* No SHA instructions on this processor family: the portable code keeps
   the contract.  */
void
sha1_process_block_hw (const void *data, size_t length,
		       struct sha1_context *ctx)
{
  sha1_process_block (data, length, ctx);
}

sha1_process_bytes_fn
sha1_choose_process_bytes (void)
{
  return sha1_process_bytes;
}

#endif

void
sha1_process_bytes_hw (const void *data, size_t length,
		       struct sha1_context *ctx)
{
  sha1_process_bytes_with (data, length, ctx, sha1_process_block_hw);
}
