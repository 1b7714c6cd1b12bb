/* Compressed debugging sections: the ELF form (SHF_COMPRESSED with a
   compression header) and the older ".zdebug" form ("ZLIB" and a
   big-endian size).  Readers see uncompressed sizes and bytes; writers
   get the section compressed with zlib or zstd.  */

#ifndef MIRT_COMPRESS_H
#define MIRT_COMPRESS_H

#include <cstdint>
#include "mirt/mirt.h"

enum compression_type
{
  ch_none = 0,
  ch_compress_zlib = 2,
  ch_compress_gnu_zlib = 2,
  ch_compress_gabi_zlib = 4,
  ch_compress_zstd = 8,
  ch_compress_unknown = 16
};

enum compression_type mirt_get_compression_algorithm (const char *name);
const char *mirt_get_compression_algorithm_name (enum compression_type type);

/* 12 or 24 for an ELF section with SHF_COMPRESSED (or, for a null
   SECTION, a handle asking for ELF headers), else 0.  */
int mirt_get_compression_header_size (mirt *abfd, asection *section);

bool mirt_is_section_compressed_info (mirt *abfd, asection *section,
				      int *compression_header_size_p,
				      mirt_size_type *uncompressed_size_p,
				      unsigned int *uncompressed_alignment_power_p,
				      unsigned int *ch_type_p);
bool mirt_is_section_compressed (mirt *abfd, asection *section);
bool mirt_init_section_decompress_status (mirt *abfd, asection *section);
bool mirt_init_section_compress_status (mirt *abfd, asection *section);
bool mirt_compress_section (mirt *abfd, asection *section,
			    uint8_t *uncompressed_buffer);

/* The whole contents, decompressed when needed.  With *PTR null a heap
   buffer is allocated that the caller frees (a mapped section's bytes
   stay in its contents instead).  */
bool mirt_get_full_section_contents (mirt *abfd, asection *section,
				     uint8_t **ptr);
void mirt_update_compression_header (mirt *abfd, uint8_t *contents,
				     asection *sec);
bool mirt_convert_section_setup (mirt *ibfd, asection *isec, mirt *obfd,
				 const char **new_name,
				 mirt_size_type *new_size);
bool mirt_convert_section_contents (mirt *ibfd, asection *isec, mirt *obfd,
				    uint8_t **ptr, mirt_size_type *ptr_size);

/* Decompresses a raw stream of COMPRESSED_SIZE bytes into exactly
   UNCOMPRESSED_SIZE bytes; false when it does not fill them.  */
bool _mirt_decompress_stream (const uint8_t *compressed,
			      mirt_size_type compressed_size, bool zstd,
			      uint8_t *uncompressed,
			      mirt_size_type uncompressed_size);

/* Compresses the section's contents in place; returns the uncompressed
   size, or -1.  */
mirt_size_type _mirt_compress_section_contents (mirt *abfd, asection *sec);

#endif /* MIRT_COMPRESS_H */
