/* The string, pointer and byte-block hashes that hash-table users build
   their hash functions from.  */

#include <cstdint>
#include <cstring>

#include "libtorv/hashtab.h"

/* One round of Jenkins' lookup2 mixing.  */
#define LOOKUP2_MIX(a, b, c)				\
  do							\
    {							\
      a -= b; a -= c; a ^= (c >> 13);			\
      b -= c; b -= a; b ^= (a << 8);			\
      c -= a; c -= b; c ^= (b >> 13);			\
      a -= b; a -= c; a ^= (c >> 12);			\
      b -= c; b -= a; b ^= (a << 16);			\
      c -= a; c -= b; c ^= (b >> 5);			\
      a -= b; a -= c; a ^= (c >> 3);			\
      b -= c; b -= a; b ^= (a << 10);			\
      c -= a; c -= b; c ^= (b >> 15);			\
    }							\
  while (0)

static const hashval_t golden_ratio = 0x9e3779b9;

hashval_t
htab_hash_string (const void *string)
{
  const unsigned char *p = (const unsigned char *) string;
  hashval_t r = 0;
  unsigned char c;
  while ((c = *p++) != 0)
    r = r * 67 + c - 113;
  return r;
}

int
htab_eq_string (const void *a, const void *b)
{
  return std::strcmp ((const char *) a, (const char *) b) == 0;
}

static hashval_t
htab_pointer_hash (const void *pointer)
{
  uint64_t v = (uint64_t) (uintptr_t) pointer;
  hashval_t a = golden_ratio + (hashval_t) (v >> 32);
  hashval_t b = golden_ratio + (hashval_t) v;
  hashval_t c = 0x42135234;
  LOOKUP2_MIX (a, b, c);
  return c;
}

static int
htab_pointer_eq (const void *a, const void *b)
{
  return a == b;
}

htab_hash htab_hash_pointer = htab_pointer_hash;
htab_eq htab_eq_pointer = htab_pointer_eq;

/* A little-endian word, whatever the alignment of P.  */
static inline hashval_t
read_le32 (const unsigned char *p)
{
  return (hashval_t) p[0] | ((hashval_t) p[1] << 8) | ((hashval_t) p[2] << 16)
	 | ((hashval_t) p[3] << 24);
}

hashval_t
iterative_hash (const void *data, size_t length, hashval_t initial)
{
  const unsigned char *k = (const unsigned char *) data;
  hashval_t a = golden_ratio, b = golden_ratio, c = initial;
  size_t len = length;

  while (len >= 12)
    {
      a += read_le32 (k);
      b += read_le32 (k + 4);
      c += read_le32 (k + 8);
      LOOKUP2_MIX (a, b, c);
      k += 12;
      len -= 12;
    }

  c += (hashval_t) length;
  /* The low byte of c carries the length, so the tail's byte 8 lands in
     bits 8-15.  */
  switch (len)
    {
    case 11: c += (hashval_t) k[10] << 24; [[fallthrough]];
    case 10: c += (hashval_t) k[9] << 16; [[fallthrough]];
    case 9: c += (hashval_t) k[8] << 8; [[fallthrough]];
    case 8: b += (hashval_t) k[7] << 24; [[fallthrough]];
    case 7: b += (hashval_t) k[6] << 16; [[fallthrough]];
    case 6: b += (hashval_t) k[5] << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += (hashval_t) k[3] << 24; [[fallthrough]];
    case 3: a += (hashval_t) k[2] << 16; [[fallthrough]];
    case 2: a += (hashval_t) k[1] << 8; [[fallthrough]];
    case 1: a += k[0]; [[fallthrough]];
    default: break;
    }
  LOOKUP2_MIX (a, b, c);
  return c;
}
