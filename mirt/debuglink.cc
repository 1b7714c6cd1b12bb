/* Separate debug-information files.  */

#include "mirt/mirt.h"
#include "mirt/debuglink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "libtorv/libtorv.h"

namespace {

typedef char *(*get_name_fn) (mirt *, void *);
typedef bool (*check_fn) (const char *, void *);

/* The directory part of PATH including its final '/', or empty.  */
std::string
dir_part (const char *path)
{
  const char *slash = strrchr (path, '/');
  return slash != nullptr ? std::string (path, slash + 1 - path)
			  : std::string ();
}

char *
heap_copy (const std::string &s)
{
  char *p = static_cast<char *> (_mirt_checked_malloc (s.size () + 1));
  if (p != nullptr)
    memcpy (p, s.c_str (), s.size () + 1);
  return p;
}

char *
find_separate_debug_file (mirt *abfd, const char *debug_file_directory,
			  bool include_dirs, get_name_fn get_name,
			  check_fn check, void *func_data)
{
  if (debug_file_directory == nullptr)
    debug_file_directory = ".";
  if (abfd->filename == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  char *base = get_name (abfd, func_data);
  if (base == nullptr)
    return nullptr;
  if (base[0] == '\0')
    {
      free (base);
      mirt_set_error (mirt_error_no_debug_section);
      return nullptr;
    }
  std::string name = base;
  free (base);

  std::string dir = include_dirs ? dir_part (abfd->filename) : "";
  std::string canon;
  {
    char *real = lrealpath (abfd->filename);
    if (real != nullptr)
      {
	canon = dir_part (real);
	free (real);
      }
  }

  const std::string global = "/usr/lib/debug";
  const std::string canon_or_root = include_dirs ? canon : "/";
  std::string last = debug_file_directory;
  if (last.size () > 1 && last.back () != '/'
      && !(include_dirs && !canon.empty () && canon[0] == '/'))
    last += '/';
  if (include_dirs)
    last += canon;
  last += name;

  const std::string candidates[] = {
    dir + name,
    dir + ".debug/" + name,
    global + canon_or_root + name,
    global + "/usr" + canon_or_root + name,
    last,
  };
  for (const std::string &c : candidates)
    if (check (c.c_str (), func_data))
      return heap_copy (c);
  return nullptr;
}

/* Reads the whole of section NAME into heap memory; null without it.  */
uint8_t *
read_whole_section (mirt *abfd, const char *name, mirt_size_type min_size,
		    mirt_size_type *size)
{
  asection *sect = mirt_get_section_by_name (abfd, name);
  if (sect == nullptr || (sect->flags & SEC_HAS_CONTENTS) == 0)
    {
      mirt_set_error (mirt_error_no_debug_section);
      return nullptr;
    }
  *size = mirt_get_section_limit (abfd, sect);
  if (*size < min_size)
    return nullptr;
  uint8_t *contents;
  if (!mirt_malloc_and_get_section (abfd, sect, &contents))
    return nullptr;
  return contents;
}

char *
debug_link_name (mirt *abfd, void *crc_out)
{
  return mirt_get_debug_link_info (abfd, static_cast<uint32_t *> (crc_out));
}

/* The CRC-32 of the whole file PATH into *CRC; false (errno set) when it
   cannot be read.  */
bool
crc_of_file (const char *path, uint32_t *crc)
{
  int fd = open (path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  *crc = 0;
  uint8_t buf[8192];
  ssize_t n;
  while ((n = read (fd, buf, sizeof buf)) > 0)
    *crc = mirt_calc_zeru_debuglink_crc32 (*crc, buf, n);
  int e = errno;
  close (fd);
  errno = e;
  return n == 0;
}

bool
crc_matches (const char *path, void *crc_p)
{
  uint32_t crc;
  return crc_of_file (path, &crc) && crc == *static_cast<uint32_t *> (crc_p);
}

char *
alt_link_name (mirt *abfd, void *)
{
  size_t len;
  uint8_t *id;
  char *name = mirt_get_alt_debug_link_info (abfd, &len, &id);
  if (name != nullptr)
    free (id);
  return name;
}

bool
file_readable (const char *path, void *)
{
  int fd = open (path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  close (fd);
  return true;
}

char *
build_id_name (mirt *abfd, void *out)
{
  if (abfd == nullptr || abfd->filename == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  const mirt_build_id *id = _mirt_get_build_id (abfd);
  *static_cast<const mirt_build_id **> (out) = id;
  if (id == nullptr)
    return nullptr;
  static const char hex[] = "0123456789abcdef";
  std::string name = ".build-id/";
  for (uint64_t i = 0; i < id->size; i++)
    {
      name += hex[id->data[i] >> 4];
      name += hex[id->data[i] & 15];
      if (i == 0)
	name += '/';
    }
  name += ".debug";
  return heap_copy (name);
}

bool
build_id_matches (const char *path, void *id_p)
{
  const mirt_build_id *want = *static_cast<const mirt_build_id **> (id_p);
  mirt *file = mirt_openr (path, nullptr);
  if (file == nullptr)
    return false;
  bool ok = false;
  if (mirt_check_format (file, mirt_object))
    {
      const mirt_build_id *got = _mirt_get_build_id (file);
      ok = got != nullptr && got->size == want->size
	   && memcmp (got->data, want->data, got->size) == 0;
    }
  mirt_close (file);
  return ok;
}

} // namespace

uint32_t
mirt_calc_zeru_debuglink_crc32 (uint32_t crc, const uint8_t *buf,
				int64_t len)
{
  while (len > 0)
    {
      uInt chunk = len > 0x40000000 ? 0x40000000 : (uInt) len;
      crc = (uint32_t) crc32 (crc, buf, chunk);
      buf += chunk;
      len -= chunk;
    }
  return crc;
}

char *
mirt_get_debug_link_info (mirt *abfd, uint32_t *crc_out)
{
  if (abfd == nullptr || crc_out == nullptr)
    {
      _mirt_report_assertion_failure (__FILE__, __LINE__);
      return nullptr;
    }
  mirt_size_type size;
  uint8_t *contents = read_whole_section (abfd, ".gnu_debuglink", 8, &size);
  if (contents == nullptr)
    return nullptr;
  size_t namelen = strnlen (reinterpret_cast<char *> (contents), size);
  size_t crc_offset = (namelen & ~(size_t) 3) + 4;
  if (crc_offset + 4 > size)
    {
      free (contents);
      return nullptr;
    }
  *crc_out = (uint32_t) abfd->target->get_32 (contents + crc_offset);
  return reinterpret_cast<char *> (contents);
}

char *
mirt_get_alt_debug_link_info (mirt *abfd, size_t *build_id_len,
			      uint8_t **build_id_out)
{
  mirt_size_type size;
  uint8_t *contents = read_whole_section (abfd, ".gnu_debugaltlink", 8,
					  &size);
  if (contents == nullptr)
    return nullptr;
  size_t namelen = strnlen (reinterpret_cast<char *> (contents), size) + 1;
  if (namelen >= size)
    {
      free (contents);
      return nullptr;
    }
  *build_id_len = size - namelen;
  *build_id_out = static_cast<uint8_t *>
    (_mirt_checked_malloc (*build_id_len));
  if (*build_id_out == nullptr)
    {
      free (contents);
      return nullptr;
    }
  memcpy (*build_id_out, contents + namelen, *build_id_len);
  return reinterpret_cast<char *> (contents);
}

char *
mirt_follow_zeru_debuglink (mirt *abfd, const char *dir)
{
  uint32_t crc = 0;
  return find_separate_debug_file (abfd, dir, true, debug_link_name,
				   crc_matches, &crc);
}

char *
mirt_follow_zeru_debugaltlink (mirt *abfd, const char *dir)
{
  return find_separate_debug_file (abfd, dir, true, alt_link_name,
				   file_readable, nullptr);
}

char *
mirt_follow_build_id_debuglink (mirt *abfd, const char *dir)
{
  const mirt_build_id *id = nullptr;
  return find_separate_debug_file (abfd, dir, false, build_id_name,
				   build_id_matches, &id);
}

const mirt_build_id *
_mirt_get_build_id (mirt *abfd)
{
  if (abfd->build_id != nullptr && abfd->build_id->size != 0)
    return abfd->build_id;

  asection *sect = mirt_get_section_by_name (abfd, ".note.gnu.build-id");
  if (sect == nullptr || (sect->flags & SEC_HAS_CONTENTS) == 0)
    {
      mirt_set_error (mirt_error_no_debug_section);
      return nullptr;
    }
  if (mirt_get_section_limit (abfd, sect) < 36)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  uint8_t *contents;
  if (!mirt_malloc_and_get_section (abfd, sect, &contents))
    return nullptr;
  mirt_size_type size = mirt_get_section_limit (abfd, sect);
  const mirt_target *t = abfd->target;
  uint64_t namesz = size >= 12 ? t->h_get_32 (contents) : 0;
  uint64_t descsz = size >= 12 ? t->h_get_32 (contents + 4) : 0;
  uint64_t type = size >= 12 ? t->h_get_32 (contents + 8) : 0;
  if (size < 12 || namesz != 4 || type != 3 || descsz == 0
      || descsz > 0x7ffffffe || memcmp (contents + 12, "GNU", 3) != 0
      || 12 + 4 + descsz > size)
    {
      free (contents);
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  mirt_build_id *id = static_cast<mirt_build_id *>
    (mirt_alloc (abfd, offsetof (mirt_build_id, data) + descsz));
  if (id != nullptr)
    {
      id->size = descsz;
      memcpy (id->data, contents + 16, descsz);
      abfd->build_id = id;
    }
  free (contents);
  return id;
}

asection *
mirt_create_zeru_debuglink_section (mirt *abfd, const char *filename)
{
  if (abfd == nullptr || filename == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  const char *base = lbasename (filename);
  if (mirt_get_section_by_name (abfd, ".gnu_debuglink") != nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  asection *sect = mirt_make_section_with_flags
    (abfd, ".gnu_debuglink", SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING);
  if (sect == nullptr)
    return nullptr;
  sect->alignment_power = 2;
  size_t size = (strlen (base) & ~(size_t) 3) + 8;
  if (!mirt_set_section_size (sect, size))
    return nullptr;
  return sect;
}

bool
mirt_fill_in_zeru_debuglink_section (mirt *abfd, asection *sect,
				     const char *filename)
{
  if (abfd == nullptr || sect == nullptr || filename == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  uint32_t crc;
  if (!crc_of_file (filename, &crc))
    {
      mirt_set_error (mirt_error_system_call);
      return false;
    }

  const char *base = lbasename (filename);
  size_t namelen = strlen (base);
  size_t size = (namelen & ~(size_t) 3) + 8;
  uint8_t *contents = static_cast<uint8_t *> (_mirt_checked_zalloc (size));
  if (contents == nullptr)
    return false;
  memcpy (contents, base, namelen);
  abfd->target->put_32 (crc, contents + size - 4);
  bool ok = mirt_set_section_contents (abfd, sect, contents, 0, size);
  free (contents);
  return ok;
}
