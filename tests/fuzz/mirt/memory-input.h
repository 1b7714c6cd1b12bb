// The fuzzers' input as a file: a handle reads the bytes in place through
// the iovec interface, never past their end.

#ifndef TESTS_FUZZ_MIRT_MEMORY_INPUT_H
#define TESTS_FUZZ_MIRT_MEMORY_INPUT_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "mirt/mirt.h"

namespace fuzz_mirt {

struct memory_input
{
  const uint8_t *data;
  size_t size;
};

inline void *
open_input (mirt *, void *closure)
{
  return closure;
}

inline int64_t
pread_input (mirt *, void *stream, void *buf, int64_t n, int64_t off)
{
  const memory_input *in = static_cast<const memory_input *> (stream);
  if (off < 0 || n < 0 || (uint64_t) off >= in->size)
    return 0;
  size_t take = (size_t) n;
  if (take > in->size - (size_t) off)
    take = in->size - (size_t) off;
  std::memcpy (buf, in->data + off, take);
  return (int64_t) take;
}

inline int
stat_input (mirt *, void *stream, struct stat *sb)
{
  std::memset (sb, 0, sizeof *sb);
  sb->st_size = (off_t) static_cast<const memory_input *> (stream)->size;
  return 0;
}

/* A handle on IN (which must outlive it) under NAME, for TARGET or, when
   null, the default search.  */
inline mirt *
open_memory (const char *name, const char *target, memory_input *in)
{
  return mirt_openr_iovec (name, target, open_input, in, pread_input, nullptr,
			   stat_input);
}

/* Malformed input is the fuzzers' daily bread: its messages are noise.  */
inline void
quiet (const char *, va_list)
{
}

/* The library set up once per process, its messages silenced.  */
inline void
init_quietly ()
{
  static bool once = [] {
    mirt_init ();
    mirt_set_error_handler (quiet);
    return true;
  } ();
  (void) once;
}

} // namespace fuzz_mirt

#endif // TESTS_FUZZ_MIRT_MEMORY_INPUT_H
