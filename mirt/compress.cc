/* Compressed debugging sections, read through zlib and zstd: examining
   the headers, preparing a section for decompression on reading,
   delivering whole contents, and compressing sections for writing.  */

#include "mirt/compress.h"
#include "mirt/elf-mirt.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <zlib.h>
#include <zstd.h>

namespace {

const struct
{
  const char *name;
  enum compression_type type;
} compression_names[] = {
  { "none", ch_none },
  { "zlib-zeru", ch_compress_zlib },
  { "zlib", ch_compress_gabi_zlib },
  { "zlib-gabi", ch_compress_gabi_zlib },
  { "zstd", ch_compress_zstd },
};

bool
is_elf (const mirt *abfd)
{
  return mirt_get_flavour (abfd) == mirt_target_elf_flavour
	 && abfd->tdata != nullptr && abfd->target->backend_data != nullptr;
}

bool
elf_is_64 (const mirt *abfd)
{
  return get_elf_backend_data (abfd)->s->elfclass == ELFCLASS64;
}

/* The ELF section header flags of a section, if any.  */
uint64_t *
elf_flags_of (mirt *abfd, asection *sec)
{
  if (!is_elf (abfd) || elf_section_data (sec) == nullptr)
    return nullptr;
  return &elf_section_data (sec)->this_hdr.sh_flags;
}

struct chdr
{
  unsigned int type;
  uint64_t size;
  uint64_t addralign;
};

void
read_chdr (mirt *abfd, const uint8_t *p, chdr *out)
{
  if (elf_is_64 (abfd))
    {
      out->type = (unsigned int) abfd->target->h_get_32 (p);
      out->size = abfd->target->h_get_64 (p + 8);
      out->addralign = abfd->target->h_get_64 (p + 16);
    }
  else
    {
      out->type = (unsigned int) abfd->target->h_get_32 (p);
      out->size = abfd->target->h_get_32 (p + 4);
      out->addralign = abfd->target->h_get_32 (p + 8);
    }
}

bool
chdr_valid (const chdr &h)
{
  return (h.type == ELFCOMPRESS_ZLIB || h.type == ELFCOMPRESS_ZSTD)
	 && (h.addralign & (h.addralign - 1)) == 0;
}

unsigned int
power_of (uint64_t align)
{
  unsigned int p = 0;
  while (p < 64 && ((uint64_t) 1 << p) < align)
    p++;
  return p;
}

/* The first N bytes of SEC as stored in the file.  */
bool
read_head (mirt *abfd, asection *sec, uint8_t *buf, size_t n)
{
  unsigned int saved = sec->compress_status;
  sec->compress_status = COMPRESS_SECTION_NONE;
  bool ok = mirt_get_section_contents (abfd, sec, buf, 0, n);
  sec->compress_status = saved;
  return ok;
}

} // namespace

enum compression_type
mirt_get_compression_algorithm (const char *name)
{
  for (const auto &c : compression_names)
    if (strcasecmp (c.name, name) == 0)
      return c.type;
  return ch_compress_unknown;
}

const char *
mirt_get_compression_algorithm_name (enum compression_type type)
{
  for (const auto &c : compression_names)
    if (c.type == type)
      return c.name;
  return nullptr;
}

int
mirt_get_compression_header_size (mirt *abfd, asection *sec)
{
  if (!is_elf (abfd))
    return 0;
  bool gabi;
  if (sec == nullptr)
    gabi = (abfd->flags & MIRT_COMPRESS_GABI) != 0;
  else
    {
      uint64_t *f = elf_flags_of (abfd, sec);
      gabi = f != nullptr && (*f & SHF_COMPRESSED) != 0;
    }
  if (!gabi)
    return 0;
  return elf_is_64 (abfd) ? (int) sizeof (Elf64_External_Chdr)
			  : (int) sizeof (Elf32_External_Chdr);
}

bool
mirt_is_section_compressed_info (mirt *abfd, asection *sec,
				 int *compression_header_size_p,
				 mirt_size_type *uncompressed_size_p,
				 unsigned int *uncompressed_align_pow_p,
				 unsigned int *ch_type_p)
{
  *uncompressed_align_pow_p = 0;
  int header_size = mirt_get_compression_header_size (abfd, sec);
  uint8_t buf[sizeof (Elf64_External_Chdr)];
  size_t n = header_size != 0 ? (size_t) header_size : 12;
  bool ok = sec->size >= n && read_head (abfd, sec, buf, n);
  *uncompressed_size_p = sec->size;
  bool compressed = false;
  if (ok)
    {
      if (header_size != 0)
	{
	  compressed = true;
	  chdr h;
	  read_chdr (abfd, buf, &h);
	  *ch_type_p = h.type;
	  if (!chdr_valid (h))
	    header_size = -1;
	  else
	    {
	      *uncompressed_size_p = h.size;
	      *uncompressed_align_pow_p = power_of (h.addralign);
	    }
	}
      else
	{
	  compressed = memcmp (buf, "ZLIB", 4) == 0;
	  /* A plain string table may start with the word itself.  */
	  if (compressed && strcmp (sec->name, ".debug_str") == 0
	      && buf[4] >= 0x20 && buf[4] < 0x7f)
	    compressed = false;
	  if (compressed)
	    *uncompressed_size_p = mirt_getb64 (buf + 4);
	}
    }
  *compression_header_size_p = header_size;
  return compressed;
}

bool
mirt_is_section_compressed (mirt *abfd, asection *sec)
{
  int header_size;
  mirt_size_type usize;
  unsigned int apow, ch_type;
  return mirt_is_section_compressed_info (abfd, sec, &header_size, &usize,
					  &apow, &ch_type)
	 && header_size >= 0 && usize != 0;
}

bool
mirt_init_section_decompress_status (mirt *abfd, asection *sec)
{
  int header_size = mirt_get_compression_header_size (abfd, sec);
  uint8_t buf[sizeof (Elf64_External_Chdr)];
  size_t n = header_size != 0 ? (size_t) header_size : 12;
  if (sec->rawsize != 0 || sec->contents != nullptr
      || sec->compress_status != COMPRESS_SECTION_NONE || sec->size < n
      || !read_head (abfd, sec, buf, n))
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  uint64_t usize;
  unsigned int apow = 0;
  bool zstd = false;
  if (header_size != 0)
    {
      chdr h;
      read_chdr (abfd, buf, &h);
      if (!chdr_valid (h))
	{
	  mirt_set_error (mirt_error_wrong_format);
	  return false;
	}
      usize = h.size;
      apow = power_of (h.addralign);
      zstd = h.type == ELFCOMPRESS_ZSTD;
    }
  else
    {
      if (memcmp (buf, "ZLIB", 4) != 0)
	{
	  mirt_set_error (mirt_error_wrong_format);
	  return false;
	}
      usize = mirt_getb64 (buf + 4);
    }
  if (usize != (uint32_t) usize || sec->size != (uint32_t) sec->size)
    {
      mirt_set_error (mirt_error_nonrepresentable_section);
      return false;
    }
  sec->compressed_size = sec->size;
  sec->size = usize;
  if (header_size != 0 && apow <= 62)
    sec->alignment_power = apow;
  sec->compress_status = zstd ? DECOMPRESS_SECTION_ZSTD
			      : DECOMPRESS_SECTION_ZLIB;
  return true;
}

bool
_mirt_decompress_stream (const uint8_t *compressed,
			 mirt_size_type compressed_size, bool zstd,
			 uint8_t *uncompressed,
			 mirt_size_type uncompressed_size)
{
  if (zstd)
    {
      size_t r = ZSTD_decompress (uncompressed, uncompressed_size, compressed,
				  compressed_size);
      return !ZSTD_isError (r) && r == uncompressed_size;
    }
  if (compressed_size != (uInt) compressed_size
      || uncompressed_size != (uInt) uncompressed_size)
    return false;
  z_stream strm;
  memset (&strm, 0, sizeof strm);
  strm.next_in = const_cast<Bytef *> (compressed);
  strm.avail_in = (uInt) compressed_size;
  strm.next_out = uncompressed;
  strm.avail_out = (uInt) uncompressed_size;
  int rc = inflateInit (&strm);
  while (strm.avail_out != 0 && rc == Z_OK)
    {
      rc = inflate (&strm, Z_FINISH);
      if (rc != Z_STREAM_END)
	break;
      /* Several streams may follow one another.  */
      rc = inflateReset (&strm);
      if (strm.avail_in == 0)
	break;
    }
  int end = inflateEnd (&strm);
  return rc == Z_OK && end == Z_OK && strm.avail_out == 0;
}

bool
mirt_get_full_section_contents (mirt *abfd, asection *sec, uint8_t **ptr)
{
  bool write_only = abfd->direction == write_direction;
  mirt_size_type readsz = write_only || sec->rawsize == 0 ? sec->size
							   : sec->rawsize;
  mirt_size_type allocsz = write_only ? sec->size
			   : sec->size > sec->rawsize ? sec->size
						      : sec->rawsize;
  if (allocsz == 0)
    {
      *ptr = nullptr;
      return true;
    }
  uint8_t *p = *ptr;
  if (p == nullptr && sec->compress_status != COMPRESS_SECTION_DONE
      && mirt_section_size_insane (abfd, sec))
    {
      _mirt_error_handler ("error: %pB(%pA) is too large (%#lx bytes)", abfd,
			   sec, (unsigned long) readsz);
      return false;
    }

  switch (sec->compress_status)
    {
    case DECOMPRESS_SECTION_ZLIB:
    case DECOMPRESS_SECTION_ZSTD:
      {
	uint8_t *raw = (uint8_t *) _mirt_checked_malloc (sec->compressed_size);
	if (raw == nullptr)
	  return false;
	unsigned int status = sec->compress_status;
	mirt_size_type saved_size = sec->size, saved_raw = sec->rawsize;
	sec->compress_status = COMPRESS_SECTION_NONE;
	sec->rawsize = 0;
	sec->size = sec->compressed_size;
	bool ok = mirt_get_section_contents (abfd, sec, raw, 0,
					     sec->compressed_size);
	sec->compress_status = status;
	sec->size = saved_size;
	sec->rawsize = saved_raw;
	if (!ok)
	  {
	    free (raw);
	    return false;
	  }
	bool allocated = false;
	if (p == nullptr)
	  {
	    p = (uint8_t *) _mirt_checked_malloc (allocsz);
	    if (p == nullptr)
	      {
		free (raw);
		return false;
	      }
	    allocated = true;
	  }
	int header_size = mirt_get_compression_header_size (abfd, sec);
	if (header_size == 0)
	  header_size = 12;
	bool done = sec->compressed_size >= (mirt_size_type) header_size
		    && _mirt_decompress_stream (raw + header_size,
						sec->compressed_size
						- header_size,
						status == DECOMPRESS_SECTION_ZSTD,
						p, readsz);
	free (raw);
	if (!done)
	  {
	    mirt_set_error (mirt_error_bad_value);
	    if (allocated)
	      free (p);
	    return false;
	  }
	*ptr = p;
	return true;
      }

    case COMPRESS_SECTION_DONE:
      if (sec->contents == nullptr)
	return false;
      if (p == nullptr)
	{
	  p = (uint8_t *) _mirt_checked_malloc (allocsz);
	  if (p == nullptr)
	    return false;
	  *ptr = p;
	}
      if (p != sec->contents)
	memcpy (p, sec->contents, readsz);
      return true;

    default:
      {
	bool allocated = false;
	if (p == nullptr && !sec->mmapped_p)
	  {
	    p = (uint8_t *) malloc (allocsz);
	    if (p == nullptr)
	      {
		mirt_set_error (mirt_error_no_memory);
		_mirt_error_handler ("error: %pB(%pA) is too large (%#lx bytes)",
				     abfd, sec, (unsigned long) allocsz);
		return false;
	      }
	    allocated = true;
	  }
	if (!mirt_get_section_contents (abfd, sec, p, 0, readsz))
	  {
	    if (allocated)
	      free (p);
	    return false;
	  }
	*ptr = p;
	return true;
      }
    }
}

void
mirt_update_compression_header (mirt *abfd, uint8_t *contents, asection *sec)
{
  if ((abfd->flags & MIRT_COMPRESS) == 0)
    MIRT_FAIL ();
  uint64_t *flags = elf_flags_of (abfd, sec);
  if (flags != nullptr && (abfd->flags & MIRT_COMPRESS_GABI) != 0)
    {
      *flags |= SHF_COMPRESSED;
      unsigned int type = (abfd->flags & MIRT_COMPRESS_ZSTD) != 0
			  ? ELFCOMPRESS_ZSTD : ELFCOMPRESS_ZLIB;
      uint64_t align = (uint64_t) 1 << sec->alignment_power;
      if (elf_is_64 (abfd))
	{
	  abfd->target->h_put_32 (type, contents);
	  abfd->target->h_put_32 (0, contents + 4);
	  abfd->target->h_put_64 (sec->size, contents + 8);
	  abfd->target->h_put_64 (align, contents + 16);
	  sec->alignment_power = 3;
	  elf_section_data (sec)->this_hdr.sh_addralign = 8;
	}
      else
	{
	  abfd->target->h_put_32 (type, contents);
	  abfd->target->h_put_32 (sec->size, contents + 4);
	  abfd->target->h_put_32 (align, contents + 8);
	  sec->alignment_power = 2;
	  elf_section_data (sec)->this_hdr.sh_addralign = 4;
	}
      return;
    }
  if (flags != nullptr)
    *flags &= ~(uint64_t) SHF_COMPRESSED;
  memcpy (contents, "ZLIB", 4);
  mirt_putb64 (sec->size, contents + 4);
  sec->alignment_power = 0;
}

mirt_size_type
_mirt_compress_section_contents (mirt *abfd, asection *sec)
{
  uint8_t *input = sec->contents;
  mirt_size_type usize = sec->size;
  bool gabi = is_elf (abfd) && (abfd->flags & MIRT_COMPRESS_GABI) != 0;
  mirt_size_type new_hsize = gabi ? (elf_is_64 (abfd) ? 24 : 12) : 12;
  bool want_zstd = (abfd->flags & MIRT_COMPRESS_ZSTD) != 0;

  int old_hsize;
  mirt_size_type old_usize;
  unsigned int apow, ch_type = 0;
  bool compressed = mirt_is_section_compressed_info (abfd, sec, &old_hsize,
						     &old_usize, &apow,
						     &ch_type);
  if (compressed && old_hsize < 0)
    MIRT_FAIL ();
  if (compressed)
    {
      if (old_usize == (mirt_size_type) -1)
	return (mirt_size_type) -1;
      if (old_hsize == 0)
	old_hsize = 12;
      bool old_zlib = ch_type != ELFCOMPRESS_ZSTD;
      mirt_size_type csize = sec->size - old_hsize;
      if (old_zlib && !want_zstd && csize + new_hsize < old_usize)
	{
	  uint8_t *buf = (uint8_t *) mirt_alloc (abfd, csize + new_hsize);
	  if (buf == nullptr)
	    return (mirt_size_type) -1;
	  memcpy (buf + new_hsize, input + old_hsize, csize);
	  mirt_size_type saved = sec->size;
	  sec->size = old_usize;
	  mirt_update_compression_header (abfd, buf, sec);
	  (void) saved;
	  sec->size = csize + new_hsize;
	  sec->compress_status = COMPRESS_SECTION_DONE;
	  sec->contents = buf;
	  sec->flags |= SEC_IN_MEMORY;
	  free (input);
	  return old_usize;
	}
      uint8_t *plain = (uint8_t *) _mirt_checked_malloc (old_usize ? old_usize : 1);
      if (plain == nullptr
	  || !_mirt_decompress_stream (input + old_hsize, csize,
				       ch_type == ELFCOMPRESS_ZSTD, plain,
				       old_usize))
	{
	  free (plain);
	  mirt_set_error (mirt_error_bad_value);
	  return (mirt_size_type) -1;
	}
      free (input);
      input = plain;
      sec->contents = plain;
      sec->flags |= SEC_IN_MEMORY;
      sec->compress_status = COMPRESS_SECTION_NONE;
      sec->size = usize = old_usize;
      if (apow <= 62)
	sec->alignment_power = apow;
    }

  mirt_size_type bound = compressBound ((uLong) usize);
  if (want_zstd && ZSTD_compressBound (usize) > bound)
    bound = ZSTD_compressBound (usize);
  uint8_t *buf = (uint8_t *) mirt_alloc (abfd, new_hsize + bound);
  if (buf == nullptr)
    return (mirt_size_type) -1;
  mirt_size_type csize;
  if (want_zstd)
    {
      size_t r = ZSTD_compress (buf + new_hsize, bound, input, usize, 3);
      if (ZSTD_isError (r))
	{
	  mirt_set_error (mirt_error_bad_value);
	  return (mirt_size_type) -1;
	}
      csize = r;
    }
  else
    {
      uLongf dlen = (uLongf) bound;
      if (compress (buf + new_hsize, &dlen, input, (uLong) usize) != Z_OK)
	{
	  mirt_set_error (mirt_error_bad_value);
	  return (mirt_size_type) -1;
	}
      csize = dlen;
    }
  if (new_hsize + csize >= usize)
    {
      memcpy (buf, input, usize);
      uint64_t *flags = elf_flags_of (abfd, sec);
      if (flags != nullptr)
	*flags &= ~(uint64_t) SHF_COMPRESSED;
      sec->compress_status = COMPRESS_SECTION_NONE;
      sec->contents = buf;
      sec->flags |= SEC_IN_MEMORY;
      free (input);
      return usize;
    }
  mirt_update_compression_header (abfd, buf, sec);
  sec->size = new_hsize + csize;
  sec->compress_status = COMPRESS_SECTION_DONE;
  sec->contents = buf;
  sec->flags |= SEC_IN_MEMORY;
  free (input);
  return usize;
}

bool
mirt_init_section_compress_status (mirt *abfd, asection *sec)
{
  if (abfd->direction != read_direction || sec->size == 0
      || sec->rawsize != 0 || sec->contents != nullptr
      || sec->compress_status != COMPRESS_SECTION_NONE
      || mirt_section_size_insane (abfd, sec))
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  uint8_t *buf = (uint8_t *) _mirt_checked_malloc (sec->size);
  if (buf == nullptr)
    return false;
  if (!mirt_get_section_contents (abfd, sec, buf, 0, sec->size))
    {
      free (buf);
      return false;
    }
  sec->contents = buf;
  if (_mirt_compress_section_contents (abfd, sec) == (mirt_size_type) -1)
    {
      if (sec->contents == buf)
	free (buf);
      sec->contents = nullptr;
      return false;
    }
  return true;
}

bool
mirt_compress_section (mirt *abfd, asection *sec, uint8_t *uncompressed)
{
  if (uncompressed == nullptr || sec->size == 0 || sec->contents != nullptr
      || sec->compressed_size != 0
      || sec->compress_status != COMPRESS_SECTION_NONE)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  sec->contents = uncompressed;
  if (_mirt_compress_section_contents (abfd, sec) == (mirt_size_type) -1)
    {
      if (sec->contents == uncompressed)
	free (uncompressed);
      sec->contents = nullptr;
      return false;
    }
  return true;
}

bool
mirt_convert_section_setup (mirt *ibfd, asection *isec, mirt *obfd,
			    const char **new_name, mirt_size_type *new_size)
{
  if ((isec->flags & (SEC_DEBUGGING | SEC_HAS_CONTENTS))
      == (SEC_DEBUGGING | SEC_HAS_CONTENTS))
    {
      const char *name = *new_name;
      if ((obfd->flags & (MIRT_DECOMPRESS | MIRT_COMPRESS_GABI)) != 0)
	{
	  if (strncmp (name, ".zdebug_", 8) == 0)
	    {
	      size_t len = strlen (name);
	      char *n = (char *) mirt_alloc (obfd, len);
	      if (n == nullptr)
		return false;
	      n[0] = '.';
	      memcpy (n + 1, name + 2, len - 1);
	      *new_name = n;
	    }
	}
      else if (isec->compress_status == COMPRESS_SECTION_DONE
	       && strncmp (name, ".debug_", 7) == 0)
	{
	  size_t len = strlen (name);
	  char *n = (char *) mirt_alloc (obfd, len + 2);
	  if (n == nullptr)
	    return false;
	  n[0] = '.';
	  n[1] = 'z';
	  memcpy (n + 2, name + 1, len);
	  *new_name = n;
	}
    }
  *new_size = isec->size;
  if (is_elf (ibfd) && is_elf (obfd) && elf_is_64 (ibfd) != elf_is_64 (obfd)
      && (ibfd->flags & MIRT_DECOMPRESS) == 0)
    {
      uint64_t *f = elf_flags_of (ibfd, isec);
      if (f != nullptr && (*f & SHF_COMPRESSED) != 0)
	*new_size = elf_is_64 (obfd) ? isec->size + 12 : isec->size - 12;
    }
  return true;
}

bool
mirt_convert_section_contents (mirt *ibfd, asection *isec, mirt *obfd,
			       uint8_t **ptr, mirt_size_type *ptr_size)
{
  if (!(is_elf (ibfd) && is_elf (obfd) && elf_is_64 (ibfd) != elf_is_64 (obfd))
      || (ibfd->flags & MIRT_DECOMPRESS) != 0)
    return true;
  uint64_t *f = elf_flags_of (ibfd, isec);
  if (f == nullptr || (*f & SHF_COMPRESSED) == 0)
    return true;
  mirt_size_type size = *ptr_size;
  uint8_t *contents = *ptr;
  if (elf_is_64 (ibfd))
    {
      if (size < 24)
	return false;
      chdr h;
      read_chdr (ibfd, contents, &h);
      obfd->target->h_put_32 (h.type, contents);
      obfd->target->h_put_32 (h.size, contents + 4);
      obfd->target->h_put_32 (h.addralign, contents + 8);
      memmove (contents + 12, contents + 24, size - 24);
      *ptr_size = size - 12;
      return true;
    }
  if (size < 12)
    return false;
  chdr h;
  read_chdr (ibfd, contents, &h);
  uint8_t *n = (uint8_t *) _mirt_checked_malloc (size + 12);
  if (n == nullptr)
    return false;
  obfd->target->h_put_32 (h.type, n);
  obfd->target->h_put_32 (0, n + 4);
  obfd->target->h_put_64 (h.size, n + 8);
  obfd->target->h_put_64 (h.addralign, n + 16);
  memcpy (n + 24, contents + 12, size - 12);
  free (contents);
  *ptr = n;
  *ptr_size = size + 12;
  return true;
}
