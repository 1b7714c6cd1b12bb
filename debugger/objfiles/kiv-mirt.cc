/* The debugger's use of the object-file library.

   Every handle the debugger holds is counted: the first reference
   attaches a kiv_mirt_data record to the handle's user-data slot, the
   last one closes the handle.  Handles opened from a local path are
   shared through a cache keyed by the file's identity.  */

#include "debugger/objfiles/kiv-mirt.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/event-top.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/infrun/inferior.h"
#include "debugger/target/target.h"
#include "kivsupport/fileio.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "libtorv/hashtab.h"
#include "mirt/archive.h"
#include "mirt/compress.h"
#include "libtorv/libtorv.h"

std::recursive_mutex kiv_mirt_mutex;

/* Whether kiv_mirt_open shares handles.  */
static bool mirt_sharing = true;

/* Whether to log the cache's decisions.  */
static bool debug_mirt_cache = false;

#define mirt_cache_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (debug_mirt_cache, "mirt-cache", fmt, \
			      ##__VA_ARGS__)

/* The record of ABFD, or null before its first counted reference.  */
static kiv_mirt_data *
get_kiv_mirt_data (mirt *abfd)
{
  return static_cast<kiv_mirt_data *> (abfd->usrdata);
}

registry<mirt> *
registry_accessor<mirt>::get (mirt *abfd)
{
  kiv_mirt_data *data = get_kiv_mirt_data (abfd);
  kiv_assert (data != nullptr);
  return &data->registry_fields;
}

/* The identity of an open file: the cache's key.  */
struct kiv_file_identity
{
  const char *filename;
  time_t mtime;
  off_t size;
  ino_t inode;
  dev_t device_id;
};

/* A cache entry: the identity with the handle it names.  */
struct mirt_cache_entry
{
  kiv_file_identity id;
  std::string filename_storage;
  mirt *abfd;
};

static hashval_t
hash_mirt_cache_entry (const void *p)
{
  auto *e = static_cast<const mirt_cache_entry *> (p);
  return htab_hash_string (e->id.filename);
}

static int
eq_mirt_cache_entry (const void *a, const void *b)
{
  auto *x = static_cast<const mirt_cache_entry *> (a);
  auto *y = static_cast<const mirt_cache_entry *> (b);
  return (x->id.mtime == y->id.mtime
	  && x->id.size == y->id.size
	  && x->id.inode == y->id.inode
	  && x->id.device_id == y->id.device_id
	  && strcmp (x->id.filename, y->id.filename) == 0);
}

static void
free_mirt_cache_entry (void *p)
{
  delete static_cast<mirt_cache_entry *> (p);
}

/* The shared handles, keyed by identity; holds no reference.  */
static htab_t mirt_cache;

/* Every handle that has a record, for "maint info mirts".  */
static htab_t all_mirts;

static htab_t
get_all_mirts ()
{
  if (all_mirts == nullptr)
    all_mirts = htab_create_alloc (10, htab_hash_pointer, htab_eq_pointer,
				   nullptr, xcalloc, free);
  return all_mirts;
}

/* Attach the record to ABFD, with the identity from ST when given.  */
static void
kiv_mirt_init_data (mirt *abfd, const struct stat *st)
{
  kiv_assert (get_kiv_mirt_data (abfd) == nullptr);

  /* Full-contents reads then give uncompressed data.  */
  abfd->flags |= MIRT_DECOMPRESS;

  kiv_mirt_data *data;
  if (st != nullptr)
    data = new kiv_mirt_data (st->st_mtime, st->st_size, st->st_ino,
			      st->st_dev);
  else
    data = new kiv_mirt_data (0, 0, 0, 0);
  abfd->usrdata = data;

  void **slot = htab_find_slot (get_all_mirts (), abfd, HTAB_INSERT);
  kiv_assert (*slot == HTAB_SLOT_EMPTY);
  *slot = abfd;
}

void
kiv_mirt_ref (mirt *abfd)
{
  if (abfd == nullptr)
    return;

  std::lock_guard<std::recursive_mutex> guard (kiv_mirt_mutex);
  mirt_cache_debug_printf ("Increase reference count on mirt %s (%s)",
			   host_address_to_string (abfd), abfd->filename);
  kiv_mirt_data *data = get_kiv_mirt_data (abfd);
  if (data != nullptr)
    data->refc++;
  else
    kiv_mirt_init_data (abfd, nullptr);
}

/* Release the contents kept for SECTION.  */
static void
free_one_mirt_section (asection *sectp)
{
  auto *sect = static_cast<kiv_mirt_section_data *> (sectp->userdata);
  if (sect == nullptr || sect->data == nullptr)
    return;
  if (sect->map_addr != nullptr)
    {
      int res = munmap (sect->map_addr, sect->map_len);
      kiv_assert (res == 0);
    }
  else
    free (sect->data);
}

/* Remove ABFD's entry from the cache.  */
static void
uncache_mirt (mirt *abfd, kiv_mirt_data *data)
{
  if (abfd->filename == nullptr || mirt_cache == nullptr)
    return;
  mirt_cache_entry key;
  key.id = { abfd->filename, data->mtime, data->size, data->inode,
	     data->device_id };
  key.abfd = nullptr;
  void **slot = htab_find_slot_with_hash (mirt_cache, &key,
					  htab_hash_string (abfd->filename),
					  HTAB_FIND_ONLY);
  if (slot != nullptr && *slot != HTAB_SLOT_EMPTY
      && static_cast<mirt_cache_entry *> (*slot)->abfd == abfd)
    htab_clear_slot (mirt_cache, slot);
}

void
kiv_mirt_unref (mirt *abfd)
{
  if (abfd == nullptr)
    return;

  std::lock_guard<std::recursive_mutex> guard (kiv_mirt_mutex);
  kiv_mirt_data *data = get_kiv_mirt_data (abfd);
  kiv_assert (data != nullptr && data->refc >= 1);

  data->refc--;
  if (data->refc > 0)
    {
      mirt_cache_debug_printf ("Decrease reference count on mirt %s (%s)",
			       host_address_to_string (abfd), abfd->filename);
      return;
    }

  mirt_cache_debug_printf ("Delete final reference count on mirt %s (%s)",
			   host_address_to_string (abfd), abfd->filename);

  mirt *archive = data->archive_mirt;
  uncache_mirt (abfd, data);

  data->registry_fields.clear_registry ();
  while (!data->included_mirts.empty ())
    data->included_mirts.pop_back ();
  delete data;
  abfd->usrdata = nullptr;
  htab_remove_elt (get_all_mirts (), abfd);

  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    free_one_mirt_section (sect);

  std::string name = abfd->filename != nullptr ? abfd->filename : "";
  if (!mirt_close (abfd))
    warning ("cannot close \"%s\": %s", name.c_str (),
	     mirt_errmsg (mirt_get_error ()));

  kiv_mirt_unref (archive);
}

/* A counted reference to the new handle ABFD (which may be null).  */
static kiv_mirt_ref_ptr
new_reference (mirt *abfd)
{
  return kiv_mirt_ref_ptr (abfd);
}

/* Reads of a file of the target's file system.  */
class target_fileio_stream : public kiv_mirt_iovec_base
{
public:
  target_fileio_stream (mirt *nbfd, int fd)
    : m_mirt (nbfd), m_fd (fd)
  {
  }

  ~target_fileio_stream () override;

  /* Open NAME (with its "target:" prefix) on the target; null, with
     errno and the library error set, on failure.  */
  static target_fileio_stream *open (mirt *nbfd, const char *name,
				     bool warn_if_slow);

  int64_t read (mirt *abfd, void *buf, int64_t nbytes,
		int64_t offset) override;
  int stat (mirt *abfd, struct stat *sb) override;

private:
  mirt *m_mirt;
  int m_fd;
};

target_fileio_stream *
target_fileio_stream::open (mirt *nbfd, const char *name, bool warn_if_slow)
{
  fileio_error target_errno;
  int fd = target_fileio_open (current_inferior (),
			       name + strlen ("target:"), FILEIO_O_RDONLY, 0,
			       warn_if_slow, &target_errno);
  if (fd == -1)
    {
      errno = fileio_error_to_host (target_errno);
      mirt_set_error (mirt_error_system_call);
      return nullptr;
    }
  return new target_fileio_stream (nbfd, fd);
}

target_fileio_stream::~target_fileio_stream ()
{
  fileio_error target_errno;
  try
    {
      target_fileio_close (m_fd, &target_errno);
    }
  catch (const kiv_exception &ex)
    {
      warning ("cannot close \"%s\": %s", m_mirt->filename,
	       ex.what ());
    }
}

int64_t
target_fileio_stream::read (mirt *abfd, void *buf, int64_t nbytes,
			    int64_t offset)
{
  int64_t pos = 0;
  while (nbytes > pos)
    {
      maybe_quit ();
      fileio_error target_errno;
      int bytes = target_fileio_pread (m_fd, (unsigned char *) buf + pos,
				       nbytes - pos, offset + pos,
				       &target_errno);
      if (bytes == 0)
	break;
      if (bytes == -1)
	{
	  errno = fileio_error_to_host (target_errno);
	  mirt_set_error (mirt_error_system_call);
	  return -1;
	}
      pos += bytes;
    }
  return pos;
}

int
target_fileio_stream::stat (mirt *abfd, struct stat *sb)
{
  fileio_error target_errno;
  int result = target_fileio_fstat (m_fd, sb, &target_errno);
  if (result == -1)
    {
      errno = fileio_error_to_host (target_errno);
      mirt_set_error (mirt_error_system_call);
    }
  return result;
}

bool
is_target_filename (const char *name)
{
  return strncmp (name, "target:", strlen ("target:")) == 0;
}

bool
kiv_mirt_has_target_filename (mirt *abfd)
{
  return abfd->filename != nullptr && is_target_filename (abfd->filename);
}

kiv_mirt_ref_ptr
kiv_mirt_open (const char *name, const char *target, int fd,
	       bool warn_if_slow)
{
  if (is_target_filename (name))
    {
      if (target_filesystem_is_local ())
	name += strlen ("target:");
      else
	{
	  kiv_assert (fd == -1);
	  return kiv_mirt_openr_iovec
	    (name, target,
	     [&] (mirt *nbfd) -> kiv_mirt_iovec_base *
	     {
	       return target_fileio_stream::open (nbfd, name, warn_if_slow);
	     });
	}
    }

  std::lock_guard<std::recursive_mutex> guard (kiv_mirt_mutex);

  if (mirt_cache == nullptr)
    mirt_cache = htab_create_alloc (1, hash_mirt_cache_entry,
				    eq_mirt_cache_entry, free_mirt_cache_entry,
				    xcalloc, free);

  if (fd == -1)
    {
      fd = kiv_open_cloexec (name, O_RDONLY, 0).release ();
      if (fd == -1)
	{
	  mirt_set_error (mirt_error_system_call);
	  return nullptr;
	}
    }

  struct stat st;
  if (fstat (fd, &st) < 0)
    {
      mirt_cache_debug_printf ("Could not stat %s - not caching", name);
      return new_reference (mirt_fopen (name, target, "rb", fd));
    }

  mirt_cache_entry search;
  search.id = { name, st.st_mtime, st.st_size, st.st_ino, st.st_dev };
  search.abfd = nullptr;
  hashval_t hash = htab_hash_string (name);

  auto *found = static_cast<mirt_cache_entry *>
    (htab_find_with_hash (mirt_cache, &search, hash));
  if (found != nullptr && mirt_sharing)
    {
      mirt_cache_debug_printf ("Reusing cached mirt %s for %s",
			       host_address_to_string (found->abfd),
			       found->abfd->filename);
      close (fd);
      return new_reference (found->abfd);
    }

  mirt *abfd = mirt_fopen (name, target, "rb", fd);
  if (abfd == nullptr)
    return nullptr;
  abfd->cacheable = 1;

  mirt_cache_debug_printf ("Creating new mirt %s for %s",
			   host_address_to_string (abfd), abfd->filename);

  if (mirt_sharing)
    {
      void **slot = htab_find_slot_with_hash (mirt_cache, &search, hash,
					      HTAB_INSERT);
      kiv_assert (*slot == HTAB_SLOT_EMPTY);
      auto *entry = new mirt_cache_entry;
      entry->filename_storage = abfd->filename;
      entry->id = search.id;
      entry->id.filename = entry->filename_storage.c_str ();
      entry->abfd = abfd;
      *slot = entry;
    }

  /* The new record counts the first reference, which the result
     adopts.  */
  kiv_mirt_init_data (abfd, &st);
  return kiv_mirt_ref_ptr::new_reference (abfd);
}

/* Streams.  The library's callbacks never let a debugger error through:
   a quit is noted for the next quit check, anything else swallowed.  */

static void
note_caught_error (const kiv_exception &ex)
{
  if (ex.reason == RETURN_FORCED_QUIT)
    set_force_quit_flag ();
  else if (ex.reason == RETURN_QUIT)
    set_quit_flag ();
}

struct iovec_open_closure
{
  std::function<kiv_mirt_iovec_base *(mirt *)> *opener;
};

static void *
mirt_iovec_open (mirt *nbfd, void *closure)
{
  auto *c = static_cast<iovec_open_closure *> (closure);
  kiv_mirt_iovec_base *stream = nullptr;
  try
    {
      stream = (*c->opener) (nbfd);
    }
  catch (const kiv_exception &ex)
    {
      note_caught_error (ex);
      stream = nullptr;
    }
  if (stream == nullptr)
    {
      errno = EIO;
      mirt_set_error (mirt_error_system_call);
    }
  return stream;
}

static int64_t
mirt_iovec_read (mirt *abfd, void *stream, void *buf, int64_t nbytes,
		 int64_t offset)
{
  int64_t result;
  try
    {
      result = static_cast<kiv_mirt_iovec_base *> (stream)
		 ->read (abfd, buf, nbytes, offset);
    }
  catch (const kiv_exception &ex)
    {
      note_caught_error (ex);
      result = -1;
    }
  if (result == -1)
    {
      errno = EIO;
      mirt_set_error (mirt_error_system_call);
    }
  return result;
}

static int
mirt_iovec_close (mirt *abfd, void *stream)
{
  try
    {
      delete static_cast<kiv_mirt_iovec_base *> (stream);
    }
  catch (const kiv_exception &ex)
    {
      note_caught_error (ex);
    }
  return 0;
}

static int
mirt_iovec_stat (mirt *abfd, void *stream, struct stat *sb)
{
  int result;
  try
    {
      result = static_cast<kiv_mirt_iovec_base *> (stream)->stat (abfd, sb);
    }
  catch (const kiv_exception &ex)
    {
      note_caught_error (ex);
      result = -1;
    }
  if (result == -1)
    {
      errno = EIO;
      mirt_set_error (mirt_error_system_call);
    }
  return result;
}

kiv_mirt_ref_ptr
kiv_mirt_openr_iovec (const char *filename, const char *target,
		      std::function<kiv_mirt_iovec_base *(mirt *)> opener)
{
  iovec_open_closure closure { &opener };
  mirt *abfd = mirt_openr_iovec (filename, target, mirt_iovec_open, &closure,
				 mirt_iovec_read, mirt_iovec_close,
				 mirt_iovec_stat);
  return new_reference (abfd);
}

/* Reads of an object-file image in the inferior's memory.  */
class target_buffer : public kiv_mirt_iovec_base
{
public:
  target_buffer (CORE_ADDR base, ULONGEST size)
    : m_base (base), m_size (size),
      m_filename (string_printf ("<in-memory@%s-%s>",
				 core_addr_to_string_nz (base),
				 core_addr_to_string_nz (base + size)))
  {
  }

  const char *filename () const { return m_filename.c_str (); }

  int64_t read (mirt *abfd, void *buf, int64_t nbytes,
		int64_t offset) override
  {
    if (offset < 0 || (ULONGEST) offset >= m_size)
      return 0;
    if ((ULONGEST) (offset + nbytes) > m_size)
      nbytes = m_size - offset;
    if (nbytes <= 0)
      return 0;
    if (target_read_memory (m_base + offset, (uint8_t *) buf, nbytes) != 0)
      return -1;
    return nbytes;
  }

  int stat (mirt *abfd, struct stat *sb) override
  {
    memset (sb, 0, sizeof (*sb));
    sb->st_size = m_size;
    return 0;
  }

private:
  CORE_ADDR m_base;
  ULONGEST m_size;
  std::string m_filename;
};

kiv_mirt_ref_ptr
kiv_mirt_open_from_target_memory (CORE_ADDR addr, unsigned long size,
				  const char *target)
{
  auto *buffer = new target_buffer (addr, size);
  std::string name = buffer->filename ();
  bool handed_over = false;
  kiv_mirt_ref_ptr result
    = kiv_mirt_openr_iovec (name.c_str (), target,
			    [&] (mirt *) -> kiv_mirt_iovec_base *
			    {
			      handed_over = true;
			      return buffer;
			    });
  if (!handed_over)
    delete buffer;
  return result;
}

kiv_mirt_ref_ptr
kiv_mirt_fopen (const char *filename, const char *target, const char *mode,
		int fd)
{
  mirt *result = mirt_fopen (filename, target, mode, fd);
  if (result != nullptr)
    result->cacheable = 1;
  return new_reference (result);
}

kiv_mirt_ref_ptr
kiv_mirt_openr (const char *filename, const char *target)
{
  return new_reference (mirt_openr (filename, target));
}

kiv_mirt_ref_ptr
kiv_mirt_openw (const char *filename, const char *target)
{
  return new_reference (mirt_openw (filename, target));
}

void
kiv_mirt_mark_parent (mirt *child, mirt *parent)
{
  kiv_mirt_ref (child);
  kiv_mirt_data *data = get_kiv_mirt_data (child);
  if (data->archive_mirt == nullptr)
    {
      data->archive_mirt = parent;
      kiv_mirt_ref (parent);
    }
  else
    kiv_assert (data->archive_mirt == parent);
}

kiv_mirt_ref_ptr
kiv_mirt_openr_next_archived_file (mirt *archive, mirt *previous)
{
  mirt *result = mirt_openr_next_archived_file (archive, previous);
  if (result == nullptr)
    return nullptr;
  kiv_mirt_mark_parent (result, archive);
  return kiv_mirt_ref_ptr::new_reference (result);
}

void
kiv_mirt_record_inclusion (mirt *includer, mirt *included)
{
  get_kiv_mirt_data (includer)->included_mirts.emplace_back (included);
}

const uint8_t *
kiv_mirt_map_section (asection *sectp, mirt_size_type *size)
{
  kiv_assert ((sectp->flags & SEC_RELOC) == 0);
  kiv_assert (size != nullptr);

  mirt *abfd = sectp->owner;
  auto *descriptor = static_cast<kiv_mirt_section_data *> (sectp->userdata);
  if (descriptor == nullptr)
    {
      descriptor = static_cast<kiv_mirt_section_data *>
	(mirt_zalloc (abfd, sizeof (kiv_mirt_section_data)));
      sectp->userdata = descriptor;
    }

  if (descriptor->data != nullptr)
    {
      *size = descriptor->size;
      return descriptor->data;
    }

  if (!mirt_is_section_compressed (abfd, sectp))
    {
      static long pagesize = getpagesize ();
      if (sectp->size > (mirt_size_type) (4 * pagesize))
	{
	  descriptor->size = sectp->size;
	  void *map_addr;
	  size_t map_len;
	  void *data = mirt_mmap (abfd, nullptr, sectp->size, PROT_READ,
				  MAP_PRIVATE, sectp->filepos, &map_addr,
				  &map_len);
	  if (data != MIRT_MAP_FAILED)
	    {
	      descriptor->data = static_cast<uint8_t *> (data);
	      descriptor->map_addr = map_addr;
	      descriptor->map_len = map_len;
	      posix_madvise (map_addr, map_len, POSIX_MADV_WILLNEED);
	      *size = descriptor->size;
	      return descriptor->data;
	    }
	  memset (descriptor, 0, sizeof (*descriptor));
	}
    }

  descriptor->size = sectp->size;
  uint8_t *data = nullptr;
  if (!mirt_get_full_section_contents (abfd, sectp, &data))
    {
      warning ("Can't read data for section '%s' in file '%s'",
	       sectp->name, abfd->filename);
      *size = 0;
      return nullptr;
    }
  descriptor->data = data;
  *size = descriptor->size;
  return data;
}

bool
kiv_mirt_get_full_section_contents (mirt *abfd, asection *section,
				    std::vector<uint8_t> *contents)
{
  contents->resize (section->size);
  return mirt_get_section_contents (abfd, section, contents->data (), 0,
				    section->size);
}

bool
kiv_mirt_crc (mirt *abfd, unsigned long *crc_out)
{
  kiv_mirt_data *data = get_kiv_mirt_data (abfd);
  if (data->crc_computed)
    {
      *crc_out = data->crc;
      return true;
    }

  if (mirt_seek (abfd, 0, SEEK_SET) != 0)
    {
      warning ("Problem reading \"%s\" for CRC: %s", abfd->filename,
	       mirt_errmsg (mirt_get_error ()));
      return false;
    }

  uint32_t crc = 0;
  uint8_t buffer[8 * 1024];
  for (;;)
    {
      int64_t count = mirt_read (buffer, sizeof (buffer), abfd);
      if (count == -1)
	{
	  warning ("Problem reading \"%s\" for CRC: %s", abfd->filename,
		   mirt_errmsg (mirt_get_error ()));
	  return false;
	}
      if (count == 0)
	break;
      crc = mirt_calc_zeru_debuglink_crc32 (crc, buffer, count);
    }

  data->crc = crc;
  data->crc_computed = true;
  *crc_out = crc;
  return true;
}

bool
kiv_mirt_requires_relocations (mirt *abfd)
{
  kiv_mirt_data *data = get_kiv_mirt_data (abfd);
  if (!data->relocation_computed)
    {
      data->needs_relocations = false;
      for (asection *sect = abfd->sections; sect != nullptr;
	   sect = sect->next)
	if ((sect->flags & SEC_RELOC) != 0)
	  {
	    data->needs_relocations = true;
	    break;
	  }
      data->relocation_computed = true;
    }
  return data->needs_relocations;
}

int
kiv_mirt_section_index (mirt *abfd, asection *section)
{
  if (section == nullptr)
    return -1;
  if (mirt_is_com_section (section))
    return abfd->section_count;
  if (mirt_is_und_section (section))
    return abfd->section_count + 1;
  if (mirt_is_abs_section (section))
    return abfd->section_count + 2;
  if (mirt_is_ind_section (section))
    return abfd->section_count + 3;
  return section->index;
}

int
kiv_mirt_count_sections (mirt *abfd)
{
  return abfd->section_count + 4;
}

std::string
kiv_mirt_errmsg (mirt_error_type error, const char **matching)
{
  if (error != mirt_error_file_ambiguously_recognized || matching == nullptr)
    return mirt_errmsg (error);

  std::string result = mirt_errmsg (error);
  result += ".\nMatching formats:";
  for (const char **p = matching; *p != nullptr; p++)
    {
      result += " ";
      result += *p;
    }
  result += ".\nUse \"set zerutarget format-name\" to specify the format.";
  free (matching);
  return result;
}

static bool
kiv_mirt_lock (void *)
{
  kiv_mirt_mutex.lock ();
  return true;
}

static bool
kiv_mirt_unlock (void *)
{
  kiv_mirt_mutex.unlock ();
  return true;
}

void
kiv_mirt_init ()
{
  if (mirt_init () != MIRT_INIT_MAGIC
      || !mirt_thread_init (kiv_mirt_lock, kiv_mirt_unlock, nullptr))
    error ("fatal error: libmirt ABI mismatch");
}

/* Appends the library's formatted message to a string_file.  */
static int
print_to_string_file (void *stream, const char *fmt, ...)
{
  auto *file = static_cast<string_file *> (stream);
  size_t before = file->size ();
  va_list args;
  va_start (args, fmt);
  file->vprintf (fmt, args);
  va_end (args);
  return file->size () - before;
}

/* How often each library message was shown, per inferior.  */
struct mirt_inferior_data
{
  std::unordered_map<std::string, unsigned long> counts;
};

static const registry<inferior>::key<mirt_inferior_data>
  mirt_inferior_data_key;

static void
kiv_mirt_error_handler (const char *fmt, va_list ap)
{
  string_file output;
  mirt_print_error (print_to_string_file, &output, fmt, ap);

  bool first;
  {
    std::lock_guard<std::recursive_mutex> guard (kiv_mirt_mutex);
    /* Before the first inferior exists, messages are counted for the
       process.  */
    static mirt_inferior_data no_inferior;
    inferior *inf = current_inferior ();
    mirt_inferior_data *data = &no_inferior;
    if (inf != nullptr)
      {
	data = mirt_inferior_data_key.get (inf);
	if (data == nullptr)
	  data = mirt_inferior_data_key.emplace (inf);
      }
    first = ++data->counts[output.string ()] == 1;
  }
  if (first)
    warning ("%s", output.c_str ());
}

/* "maint info mirts".  */
static int
print_one_mirt (void **slot, void *data)
{
  mirt *abfd = static_cast<mirt *> (*slot);
  kiv_mirt_data *mdata = get_kiv_mirt_data (abfd);
  ui_out *uiout = static_cast<ui_out *> (data);

  ui_out_emit_tuple tuple_emitter (uiout, nullptr);
  uiout->field_signed ("refcount", mdata->refc);
  uiout->field_string ("addr", host_address_to_string (abfd));
  uiout->field_string ("filename", abfd->filename != nullptr
					? abfd->filename : "",
		       file_name_style.style ());
  uiout->text ("\n");
  return 1;
}

static void
maintenance_info_mirts (const char *arg, int from_tty)
{
  ui_out *uiout = current_uiout;
  std::lock_guard<std::recursive_mutex> guard (kiv_mirt_mutex);

  ui_out_emit_table table_emitter (uiout, 3, -1, "mirts");
  uiout->table_header (10, ui_left, "refcount", "Refcount");
  uiout->table_header (18, ui_left, "addr", "Address");
  uiout->table_header (40, ui_left, "filename", "Filename");
  uiout->table_body ();
  htab_traverse_noresize (get_all_mirts (), print_one_mirt, uiout);
}

static void
show_mirt_sharing (ui_file *file, int from_tty, cmd_list_element *c,
		   const char *value)
{
  kiv_printf (file, "MIRT sharing is %s.\n", value);
}

static void
show_mirt_cache_debug (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  kiv_printf (file, "MIRT cache debugging is %s.\n", value);
}

void _initialize_kiv_mirt ();
void
_initialize_kiv_mirt ()
{
  get_all_mirts ();

  add_cmd ("mirts", class_maintenance, maintenance_info_mirts,
	   "List the MIRTs that are currently open.",
	   &maintenanceinfolist);

  add_setshow_boolean_cmd ("mirt-sharing", no_class, &mirt_sharing,
			   "Set whether kiv will share mirts that appear "
			   "to be the same file.",
			   "Show whether kiv will share mirts that appear "
			   "to be the same file.",
			   "When enabled kiv will reuse existing mirts "
			   "rather than reopening the\nsame file.  To decide "
			   "if two files are the same then kiv compares the\n"
			   "filename, file size, file modification time, and "
			   "file inode.",
			   nullptr, show_mirt_sharing,
			   &maintenance_set_cmdlist,
			   &maintenance_show_cmdlist);

  add_setshow_boolean_cmd ("mirt-cache", class_maintenance,
			   &debug_mirt_cache,
			   "Set mirt cache debugging.",
			   "Show mirt cache debugging.",
			   "When non-zero, mirt cache specific debugging is "
			   "enabled.",
			   nullptr, show_mirt_cache_debug,
			   &setdebuglist, &showdebuglist);

  mirt_set_error_handler (kiv_mirt_error_handler);
}
