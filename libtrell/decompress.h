/* The library's own decoders for compressed debug data: zlib (".zdebug"
   sections and ELF compression type 1), Zstandard (ELF compression type 2)
   and XZ with LZMA2 (".gnu_debugdata").  They answer success or failure
   and report nothing themselves; only the allocator reports ("mmap").  */

#ifndef LIBTRELL_DECOMPRESS_H
#define LIBTRELL_DECOMPRESS_H

#include "libtrell/backtrace.h"

/* Bytes of work area the zlib decoder needs.  */
constexpr size_t trell_zlib_work_size = 5044;
/* Bytes of work area the Zstandard decoder needs; enough for zlib too.  */
constexpr size_t trell_zstd_work_size = 16384;

/* zlib.  */

/* Builds the decoding table TABLE (1,024 16-bit entries) for COUNT
   symbols from one code length per symbol.  WORK is the decoder's work
   area.  Returns 1, or 0 for lengths that form no usable code.  */
extern int trell_huffman_table (const unsigned char *lengths, size_t count,
				uint16_t *work, uint16_t *table);

/* Decodes the zlib streams of IN into exactly OUT_SIZE bytes at OUT whose
   Adler-32 matches; returns 1 on success, else 0.  */
extern int trell_inflate (const unsigned char *in, size_t in_size,
			  uint16_t *work, unsigned char *out,
			  size_t out_size);

/* Decodes a ".zdebug" section ("ZLIB", 64-bit big-endian size, zlib
   stream).  Clears the outputs; on success stores the new buffer and its
   size.  Returns 0 only when an allocation failed; malformed input leaves
   the outputs cleared and returns 1.  */
extern int trell_zdebug_section (trell_state *state,
				 const unsigned char *compressed,
				 size_t compressed_size, uint16_t *work,
				 trell_error_callback error_callback,
				 void *data, unsigned char **uncompressed,
				 size_t *uncompressed_size);

/* trell_zdebug_section with a work area of its own.  */
extern int backtrace_uncompress_zdebug (trell_state *state,
					const unsigned char *compressed,
					size_t compressed_size,
					trell_error_callback error_callback,
					void *data,
					unsigned char **uncompressed,
					size_t *uncompressed_size);

/* Zstandard.  */

/* Reads one FSE table description at *CURSOR (advanced past it, at most
   to END) with symbols up to MAX_SYMBOL and builds its decoding table of
   4-byte entries in TABLE.  COUNTS is 1,024 bytes of scratch.  *LOG is
   the largest accuracy allowed on entry and the one read on return.  */
extern int trell_fse_table (const unsigned char **cursor,
			    const unsigned char *end, int16_t *counts,
			    unsigned max_symbol, void *table, unsigned *log);

/* Decodes one single-segment Zstandard frame without dictionary into
   exactly OUT_SIZE bytes at OUT; WORK is trell_zstd_work_size bytes.
   Returns 1 on success, else 0.  */
extern int trell_zstd_decode (const unsigned char *in, size_t in_size,
			      unsigned char *work, unsigned char *out,
			      size_t out_size);

/* trell_zstd_decode with a work area of its own.  The caller owns OUT,
   which has the frame's content size.  */
extern int backtrace_uncompress_zstd (trell_state *state,
				      const unsigned char *compressed,
				      size_t compressed_size,
				      trell_error_callback error_callback,
				      void *data, unsigned char *uncompressed,
				      size_t uncompressed_size);

/* XZ and LZMA2.  */

/* Reads one XZ multibyte integer at *POS, advancing it; 0 when the data
   ends first or the number is longer than 9 bytes.  */
extern int trell_xz_varint (const unsigned char *data, size_t size,
			    size_t *pos, uint64_t *value);

/* Decodes an XZ stream of one block with the LZMA2 filter alone into a
   new buffer.  Returns 1 with the buffer and its size (null and 0 for a
   stream without blocks), or 0 with nothing left allocated.  */
extern int backtrace_uncompress_lzma (trell_state *state,
				      const unsigned char *compressed,
				      size_t compressed_size,
				      trell_error_callback error_callback,
				      void *data,
				      unsigned char **uncompressed,
				      size_t *uncompressed_size);

#endif /* LIBTRELL_DECOMPRESS_H */
