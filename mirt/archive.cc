/* Archive recognition and the readers of the symbol map, the long-name
   table and member headers.  Every size and offset read from the file is
   checked against the data it claims before it is used.  */

#include "mirt/archive.h"

#include <cstdlib>
#include <cstring>

#include "libtorv/safe-ctype.h"
#include "mirt/mirt.h"

/* Short reads set the file-truncated error; callers that mean something
   else by a short read replace it, keeping system-call errors.  */
static void
set_error_unless_system (mirt_error_type code)
{
  if (mirt_get_error () != mirt_error_system_call)
    mirt_set_error (code);
}

static bool
read_exactly (mirt *abfd, void *buf, uint64_t size)
{
  return mirt_read (buf, static_cast<int64_t> (size), abfd) == static_cast<int64_t> (size);
}

/* The file size when it is known, else 0.  */
static uint64_t
known_file_size (mirt *abfd)
{
  return mirt_get_file_size (abfd);
}

static uint64_t
round_even (uint64_t pos)
{
  return pos + (pos & 1);
}

/* An unsigned decimal number at the start of TEXT (blanks first), up to
   the first non-digit.  False when there is no digit or it overflows.  */
static bool
parse_decimal (const char *text, const char *end, uint64_t *value, const char **rest)
{
  const char *p = text;
  while (p < end && *p == ' ')
    p++;
  if (p >= end || !ISDIGIT (*p))
    return false;
  uint64_t v = 0;
  for (; p < end && ISDIGIT (*p); p++)
    {
      unsigned int digit = *p - '0';
      if (v > (UINT64_MAX - digit) / 10)
	return false;
      v = v * 10 + digit;
    }
  *value = v;
  if (rest != nullptr)
    *rest = p;
  return true;
}

/* SIZE bytes of member data in the archive's pool, with a NUL after them
   so that names at the very end stay terminated.  */
static uint8_t *
read_member_data (mirt *abfd, uint64_t size)
{
  uint8_t *data = static_cast<uint8_t *> (mirt_alloc (abfd, size + 1));
  if (data == nullptr)
    return nullptr;
  if (!read_exactly (abfd, data, size))
    {
      set_error_unless_system (mirt_error_malformed_archive);
      mirt_release (abfd, data);
      return nullptr;
    }
  data[size] = 0;
  return data;
}

static void
no_cleanup (mirt *)
{
}

mirt_cleanup
_mirt_archive_check_format (mirt *abfd)
{
  char armag[SARMAG];
  if (!read_exactly (abfd, armag, SARMAG))
    {
      set_error_unless_system (mirt_error_wrong_format);
      return nullptr;
    }
  bool thin = std::memcmp (armag, ARMAGT, SARMAG) == 0;
  if (!thin && std::memcmp (armag, ARMAG, SARMAG) != 0)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }
  abfd->is_thin_archive = thin;

  void *saved_tdata = abfd->tdata;
  mirt_archive_state *state
    = static_cast<mirt_archive_state *> (mirt_zalloc (abfd, sizeof (mirt_archive_state)));
  if (state == nullptr)
    return nullptr;
  abfd->tdata = state;
  state->first_file_filepos = SARMAG;

  if (!abfd->target->slurp_armap (abfd)
      || !abfd->target->slurp_extended_name_table (abfd))
    {
      set_error_unless_system (mirt_error_wrong_format);
      mirt_release (abfd, state);
      abfd->tdata = saved_tdata;
      return nullptr;
    }

  /* A defaulted vector must not claim an archive of another format's
     objects; say so, and let recognition rank the candidates.  */
  if (abfd->target_defaulted && abfd->has_armap)
    {
      bool saved_no_cache = abfd->no_element_cache;
      abfd->no_element_cache = true;
      mirt *first = mirt_openr_next_archived_file (abfd, nullptr);
      abfd->no_element_cache = saved_no_cache;
      if (first != nullptr)
	{
	  first->target_defaulted = false;
	  if (mirt_check_format (first, mirt_object) && first->target != abfd->target)
	    mirt_set_error (mirt_error_wrong_object_format);
	  mirt_close (first);
	}
    }
  return no_cleanup;
}

/* Reads the 16-byte name field at the current position and seeks back.
   Sets *EMPTY when the file ends right there.  */
static bool
peek_name (mirt *abfd, char name[16], bool *empty)
{
  int64_t got = mirt_read (name, 16, abfd);
  *empty = got == 0;
  if (got == 0)
    return true;
  if (got != 16)
    return false;
  return mirt_seek (abfd, -16, SEEK_CUR) == 0;
}

/* Reads a member header through the vector; returns its data size.  */
static bool
read_map_header (mirt *abfd, uint64_t *size)
{
  mirt_member_data *hdr = static_cast<mirt_member_data *> (abfd->target->read_ar_hdr (abfd));
  if (hdr == nullptr)
    return false;
  *size = hdr->parsed_size;
  std::free (hdr);
  return true;
}

static bool
read_bsd_map (mirt *abfd)
{
  mirt_archive_state *state = mirt_ardata (abfd);
  uint64_t size;
  if (!read_map_header (abfd, &size))
    return false;
  if (size < 8)
    {
      mirt_set_error (mirt_error_malformed_archive);
      return false;
    }
  uint64_t filesize = known_file_size (abfd);
  if (filesize != 0 && size > filesize)
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }

  uint8_t *data = read_member_data (abfd, size);
  if (data == nullptr)
    return false;

  uint64_t count_bytes = abfd->target->h_get_32 (data);
  if (count_bytes > size - 8 || count_bytes % 8 != 0)
    {
      mirt_set_error (mirt_error_wrong_format);
      mirt_release (abfd, data);
      return false;
    }
  uint64_t n = count_bytes / 8;
  mirt_map_entry *entries
    = static_cast<mirt_map_entry *> (mirt_alloc (abfd, n * sizeof (mirt_map_entry)));
  if (entries == nullptr)
    {
      mirt_release (abfd, data);
      return false;
    }
  const char *strings = reinterpret_cast<const char *> (data) + count_bytes + 8;
  uint64_t strings_size = size - count_bytes - 8;
  for (uint64_t i = 0; i < n; i++)
    {
      uint64_t name_offset = abfd->target->h_get_32 (data + 4 + 8 * i);
      if (name_offset >= strings_size)
	{
	  mirt_set_error (mirt_error_malformed_archive);
	  mirt_release (abfd, data);
	  return false;
	}
      entries[i].name = strings + name_offset;
      entries[i].file_offset = abfd->target->h_get_32 (data + 8 + 8 * i);
    }

  state->symdefs = entries;
  state->symdef_count = n;
  state->first_file_filepos = round_even (static_cast<uint64_t> (mirt_tell (abfd)));
  abfd->has_armap = true;
  return true;
}

/* Fills the entries with the positions and the names that follow them.
   A table with too few names leaves the last entries with empty names.  */
static void
fill_map_entries (mirt_map_entry *entries, uint64_t n, const uint8_t *positions,
		  unsigned int width, char *strings, uint64_t strings_size)
{
  strings[strings_size] = '\0';
  char *p = strings;
  char *end = strings + strings_size;
  for (uint64_t i = 0; i < n; i++)
    {
      entries[i].file_offset = width == 4 ? mirt_getb32 (positions + 4 * i)
					  : mirt_getb64 (positions + 8 * i);
      entries[i].name = p;
      p += std::strlen (p);
      if (p < end)
	p++;
    }
}

/* After a 32-bit map some archivers write a second one; it is skipped.  */
static void
skip_second_map (mirt *abfd)
{
  mirt_archive_state *state = mirt_ardata (abfd);
  mirt_member_data *hdr = static_cast<mirt_member_data *> (abfd->target->read_ar_hdr (abfd));
  if (hdr == nullptr)
    return;
  if (hdr->arch_header[0] == '/' && hdr->arch_header[1] == ' ')
    {
      uint64_t next = state->first_file_filepos + hdr->parsed_size + ARHDR_SIZE;
      if (next > state->first_file_filepos)
	state->first_file_filepos = round_even (next);
    }
  std::free (hdr);
}

static bool
read_map32 (mirt *abfd)
{
  mirt_archive_state *state = mirt_ardata (abfd);
  uint64_t size;
  if (!read_map_header (abfd, &size))
    return false;
  uint8_t count_buf[4];
  if (!read_exactly (abfd, count_buf, 4))
    {
      set_error_unless_system (mirt_error_malformed_archive);
      return false;
    }
  uint64_t n = mirt_getb32 (count_buf);
  uint64_t filesize = known_file_size (abfd);
  if (size < 4 || (filesize != 0 && size > filesize) || (size - 4) / 4 < n)
    {
      mirt_set_error (mirt_error_malformed_archive);
      return false;
    }
  uint64_t strings_size = size - 4 - 4 * n;
  if (n > (UINT64_MAX - strings_size - 1) / 16)
    {
      mirt_set_error (mirt_error_no_memory);
      return false;
    }
  if (filesize != 0 && 4 * n > filesize)
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }

  uint8_t *positions = static_cast<uint8_t *> (_mirt_checked_malloc (4 * n));
  if (positions == nullptr)
    return false;
  mirt_map_entry *entries = nullptr;
  char *strings = nullptr;
  if (!read_exactly (abfd, positions, 4 * n))
    {
      set_error_unless_system (mirt_error_malformed_archive);
      goto fail;
    }
  entries = static_cast<mirt_map_entry *> (
    mirt_alloc (abfd, n * sizeof (mirt_map_entry) + strings_size + 1));
  if (entries == nullptr)
    goto fail;
  strings = reinterpret_cast<char *> (entries + n);
  if (!read_exactly (abfd, strings, strings_size))
    {
      set_error_unless_system (mirt_error_malformed_archive);
      goto fail;
    }
  fill_map_entries (entries, n, positions, 4, strings, strings_size);
  std::free (positions);
  positions = nullptr;

  state->symdefs = entries;
  state->symdef_count = n;
  state->first_file_filepos = round_even (static_cast<uint64_t> (mirt_tell (abfd)));
  if (mirt_seek (abfd, static_cast<int64_t> (state->first_file_filepos), SEEK_SET) != 0)
    {
      state->symdefs = nullptr;
      state->symdef_count = 0;
      return false;
    }
  abfd->has_armap = true;
  skip_second_map (abfd);
  return true;

fail:
  std::free (positions);
  if (entries != nullptr)
    mirt_release (abfd, entries);
  return false;
}

bool
_mirt_archive_read_map64 (mirt *abfd)
{
  mirt_archive_state *state = mirt_ardata (abfd);
  char name[16];
  bool empty;
  if (!peek_name (abfd, name, &empty))
    return false;
  if (empty)
    return true;
  if (std::memcmp (name, "/               ", 16) == 0)
    return read_map32 (abfd);
  if (std::memcmp (name, "/SYM64/         ", 16) != 0)
    {
      abfd->has_armap = false;
      return true;
    }

  uint64_t size;
  if (!read_map_header (abfd, &size))
    return false;
  uint64_t filesize = known_file_size (abfd);
  uint8_t count_buf[8];
  uint64_t n;
  uint64_t strings_size;
  uint8_t *positions;
  mirt_map_entry *entries;
  char *strings;
  if (filesize != 0 && size > filesize)
    goto malformed;
  if (!read_exactly (abfd, count_buf, 8))
    goto read_failed;
  n = mirt_getb64 (count_buf);
  if (size < 8 || (size - 8) / 8 < n)
    goto malformed;
  strings_size = size - 8 - 8 * n;
  if (n > (UINT64_MAX - strings_size - 1) / 24)
    {
      mirt_set_error (mirt_error_no_memory);
      return false;
    }
  positions = static_cast<uint8_t *> (
    mirt_alloc (abfd, n * sizeof (mirt_map_entry) + strings_size + 1 + 8 * n));
  if (positions == nullptr)
    return false;
  entries = reinterpret_cast<mirt_map_entry *> (positions);
  strings = reinterpret_cast<char *> (entries + n);
  {
    uint8_t *raw = reinterpret_cast<uint8_t *> (strings + strings_size + 1);
    if (!read_exactly (abfd, raw, 8 * n) || !read_exactly (abfd, strings, strings_size))
      {
	mirt_release (abfd, positions);
	goto read_failed;
      }
    fill_map_entries (entries, n, raw, 8, strings, strings_size);
  }
  state->symdefs = entries;
  state->symdef_count = n;
  state->first_file_filepos = round_even (static_cast<uint64_t> (mirt_tell (abfd)));
  abfd->has_armap = true;
  return true;

malformed:
  mirt_set_error (mirt_error_malformed_archive);
  return false;
read_failed:
  set_error_unless_system (mirt_error_malformed_archive);
  return false;
}

/* "#1/20" with an inline name beginning "__.SYMDEF": a BSD map of the
   4.4BSD layout.  */
static bool
is_inline_bsd_map (mirt *abfd, bool *result)
{
  char buf[ARHDR_SIZE + 20];
  if (!read_exactly (abfd, buf, sizeof buf))
    return false;
  if (mirt_seek (abfd, -static_cast<int64_t> (sizeof buf), SEEK_CUR) != 0)
    return false;
  const char *inline_name = buf + ARHDR_SIZE;
  *result = std::strncmp (inline_name, "__.SYMDEF SORTED", 16) == 0
	    || std::strncmp (inline_name, "__.SYMDEF", 9) == 0;
  return true;
}

bool
_mirt_archive_read_symbol_map (mirt *abfd)
{
  char name[16];
  bool empty;
  if (!peek_name (abfd, name, &empty))
    return false;
  if (empty)
    return true;

  if (std::memcmp (name, "__.SYMDEF       ", 16) == 0
      || std::memcmp (name, "__.SYMDEF/      ", 16) == 0)
    return read_bsd_map (abfd);
  if (std::memcmp (name, "/               ", 16) == 0)
    return read_map32 (abfd);
  if (std::memcmp (name, "/SYM64/         ", 16) == 0)
    return _mirt_archive_read_map64 (abfd);
  if (std::memcmp (name, "#1/20           ", 16) == 0)
    {
      bool bsd;
      if (!is_inline_bsd_map (abfd, &bsd))
	return false;
      if (bsd)
	return read_bsd_map (abfd);
    }
  abfd->has_armap = false;
  return true;
}

bool
_mirt_archive_read_name_table (mirt *abfd)
{
  mirt_archive_state *state = mirt_ardata (abfd);
  if (mirt_seek (abfd, static_cast<int64_t> (state->first_file_filepos), SEEK_SET) != 0)
    return false;
  char name[16];
  int64_t got = mirt_read (name, 16, abfd);
  if (got != 16)
    {
      state->extended_names = nullptr;
      state->extended_names_size = 0;
      return true;
    }
  if (mirt_seek (abfd, -16, SEEK_CUR) != 0)
    return false;

  if (std::memcmp (name, "ARFILENAMES/    ", 16) != 0
      && std::memcmp (name, "//              ", 16) != 0)
    {
      state->extended_names = nullptr;
      state->extended_names_size = 0;
      return true;
    }

  uint64_t size;
  if (!read_map_header (abfd, &size))
    return false;
  uint64_t filesize = known_file_size (abfd);
  if (size == UINT64_MAX || (filesize != 0 && size > filesize))
    {
      mirt_set_error (mirt_error_malformed_archive);
      return false;
    }
  char *names = reinterpret_cast<char *> (read_member_data (abfd, size));
  if (names == nullptr)
    return false;

  /* Each name ends at a newline, or at the slash before it.  */
  for (uint64_t i = 0; i < size; i++)
    if (names[i] == '\n')
      {
	if (i > 0 && names[i - 1] == '/')
	  names[i - 1] = '\0';
	names[i] = '\0';
      }
    else if (names[i] == '\\')
      names[i] = '/';
  names[size] = '\0';

  state->extended_names = names;
  state->extended_names_size = size;
  state->first_file_filepos = round_even (static_cast<uint64_t> (mirt_tell (abfd)));
  return true;
}

/* Decides whether a name field refers to the long-name table.  */
static bool
is_long_name_reference (const mirt *abfd, const char *field)
{
  if (mirt_ardata (abfd) == nullptr || mirt_ardata (abfd)->extended_names == nullptr)
    return false;
  if (field[0] == '/')
    return true;
  if (field[0] != ' ')
    return false;
  unsigned int max = abfd->target->ar_max_namelen;
  return std::memchr (field, '/', max < 16 ? max : 16) == nullptr;
}

mirt_member_data *
_mirt_read_archive_member_header (mirt *abfd, const char *mag)
{
  char hdr[ARHDR_SIZE];
  if (!read_exactly (abfd, hdr, ARHDR_SIZE))
    {
      set_error_unless_system (mirt_error_no_more_archived_files);
      return nullptr;
    }
  if (std::memcmp (hdr + 58, ARFMAG, 2) != 0
      && (mag == nullptr || std::memcmp (hdr + 58, mag, 2) != 0))
    {
      mirt_set_error (mirt_error_malformed_archive);
      return nullptr;
    }

  uint64_t size;
  if (!parse_decimal (hdr + 48, hdr + 58, &size, nullptr))
    {
      mirt_set_error (mirt_error_malformed_archive);
      return nullptr;
    }

  mirt_archive_state *state = mirt_ardata (abfd);
  const char *filename = nullptr;
  uint64_t origin = 0;
  uint64_t extra = 0;
  uint64_t namelen = 0;
  bool long_ref = is_long_name_reference (abfd, hdr);
  bool inline_name = !long_ref && std::memcmp (hdr, "#1/", 3) == 0 && ISDIGIT (hdr[3]);

  if (long_ref)
    {
      uint64_t offset;
      const char *rest;
      if (!parse_decimal (hdr + 1, hdr + 16, &offset, &rest)
	  || offset >= state->extended_names_size)
	{
	  mirt_set_error (mirt_error_malformed_archive);
	  return nullptr;
	}
      if (abfd->is_thin_archive && rest < hdr + 16 && *rest == ':'
	  && !parse_decimal (rest + 1, hdr + 16, &origin, nullptr))
	{
	  mirt_set_error (mirt_error_malformed_archive);
	  return nullptr;
	}
      filename = state->extended_names + offset;
    }
  else if (inline_name)
    {
      uint64_t filesize = known_file_size (abfd);
      if (!parse_decimal (hdr + 3, hdr + 16, &namelen, nullptr) || namelen > size
	  || namelen > UINT32_MAX || (filesize != 0 && namelen > filesize))
	{
	  mirt_set_error (mirt_error_malformed_archive);
	  return nullptr;
	}
      extra = namelen;
      size -= namelen;
    }
  else
    {
      unsigned int max = abfd->target->ar_max_namelen;
      if (max > 16)
	max = 16;
      const char *end = static_cast<const char *> (std::memchr (hdr, '\0', max));
      if (end == nullptr)
	end = static_cast<const char *> (std::memchr (hdr, '/', max));
      if (end == nullptr)
	end = static_cast<const char *> (std::memchr (hdr, ' ', max));
      namelen = end != nullptr ? end - hdr : max;
    }

  size_t block = sizeof (mirt_member_data) + ARHDR_SIZE
		 + (long_ref ? 0 : static_cast<size_t> (namelen) + 1);
  mirt_member_data *ared = static_cast<mirt_member_data *> (_mirt_checked_malloc (block));
  if (ared == nullptr)
    return nullptr;
  std::memset (ared, 0, sizeof *ared);
  ared->arch_header = reinterpret_cast<char *> (ared + 1);
  std::memcpy (ared->arch_header, hdr, ARHDR_SIZE);
  char *name_copy = ared->arch_header + ARHDR_SIZE;
  if (inline_name)
    {
      if (!read_exactly (abfd, name_copy, namelen))
	{
	  set_error_unless_system (mirt_error_no_more_archived_files);
	  std::free (ared);
	  return nullptr;
	}
      name_copy[namelen] = '\0';
      filename = name_copy;
    }
  else if (!long_ref)
    {
      std::memcpy (name_copy, hdr, namelen);
      name_copy[namelen] = '\0';
      filename = name_copy;
    }
  ared->parsed_size = size;
  ared->extra_size = extra;
  ared->filename = filename;
  ared->origin = origin;
  return ared;
}

void *
_mirt_archive_read_header (mirt *abfd)
{
  return _mirt_read_archive_member_header (abfd, nullptr);
}

mirt_cleanup
_mirt_noarchive_check_format (mirt *)
{
  mirt_set_error (mirt_error_wrong_format);
  return nullptr;
}

bool
_mirt_noarchive_read_symbol_map (mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

bool
_mirt_noarchive_read_name_table (mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

void *
_mirt_noarchive_read_header (mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

mirt *
_mirt_noarchive_next_member (mirt *, mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

mirt *
_mirt_noarchive_get_member_by_index (mirt *, uint64_t)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}
