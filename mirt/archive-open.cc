/* Opening archive members: by header position, in sequence and through
   the symbol map; the per-archive member cache; thin archives whose
   members are files of their own; member status and closing.  */

#include "mirt/archive.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "libtorv/hashtab.h"
#include "libtorv/libtorv.h"
#include "mirt/mirt.h"

/* One cached member, in the archive's pool.  */
struct member_cache_entry
{
  uint64_t pos;
  mirt *member;
};

static hashval_t
hash_member_pos (const void *p)
{
  return static_cast<hashval_t> (static_cast<const member_cache_entry *> (p)->pos);
}

static int
eq_member_pos (const void *a, const void *b)
{
  return static_cast<const member_cache_entry *> (a)->pos
	 == static_cast<const member_cache_entry *> (b)->pos;
}

static mirt *
look_up_member (mirt *archive, uint64_t filepos)
{
  htab_t cache = mirt_ardata (archive)->cache;
  if (cache == nullptr)
    return nullptr;
  member_cache_entry key = {filepos, nullptr};
  auto *entry = static_cast<member_cache_entry *> (htab_find (cache, &key));
  return entry != nullptr ? entry->member : nullptr;
}

static bool
add_member_to_cache (mirt *archive, uint64_t filepos, mirt *member)
{
  mirt_archive_state *state = mirt_ardata (archive);
  if (state->cache == nullptr)
    {
      state->cache = htab_create_alloc (16, hash_member_pos, eq_member_pos, nullptr,
					xcalloc, rpl_free);
      if (state->cache == nullptr)
	return false;
    }
  auto *entry = static_cast<member_cache_entry *> (
    mirt_alloc (archive, sizeof (member_cache_entry)));
  if (entry == nullptr)
    return false;
  entry->pos = filepos;
  entry->member = member;
  void **slot = htab_find_slot (state->cache, entry, HTAB_INSERT);
  if (slot == nullptr)
    return false;
  *slot = entry;

  auto *ared = static_cast<mirt_member_data *> (member->arelt_data);
  ared->parent_cache = state->cache;
  ared->key = filepos;
  return true;
}

void
_mirt_archive_forget_member (mirt *member)
{
  auto *ared = static_cast<mirt_member_data *> (member->arelt_data);
  if (ared == nullptr || ared->parent_cache == nullptr)
    return;
  member_cache_entry key = {ared->key, nullptr};
  void **slot = htab_find_slot (ared->parent_cache, &key, HTAB_FIND_ONLY);
  if (slot != nullptr && *slot != HTAB_SLOT_EMPTY)
    {
      MIRT_ASSERT (static_cast<member_cache_entry *> (*slot)->member == member);
      htab_clear_slot (ared->parent_cache, slot);
    }
  ared->parent_cache = nullptr;
}

static void
inherit_compression (mirt *member, const mirt *archive)
{
  member->flags |= archive->flags & (MIRT_COMPRESS | MIRT_DECOMPRESS | MIRT_COMPRESS_GABI);
}

/* The archive's directory joined with a member name, in the archive's
   pool.  */
static const char *
_mirt_archive_dir_join (mirt *archive, const char *name)
{
  const char *arch_name = archive->filename != nullptr ? archive->filename : "";
  const char *slash = std::strrchr (arch_name, '/');
  if (slash == nullptr)
    return name;
  size_t dirlen = slash - arch_name + 1;
  size_t namelen = std::strlen (name);
  char *joined = static_cast<char *> (mirt_alloc (archive, dirlen + namelen + 1));
  if (joined == nullptr)
    return nullptr;
  std::memcpy (joined, arch_name, dirlen);
  std::memcpy (joined + dirlen, name, namelen + 1);
  return joined;
}

static const char *
vector_name_for_members (const mirt *archive)
{
  return archive->target_defaulted ? nullptr : archive->target->name;
}

/* The nested archive that holds a thin archive's member, opened once.  */
static mirt *
nested_archive (mirt *archive, const char *filename)
{
  for (mirt *n = archive->nested_archives; n != nullptr; n = n->archive_next)
    if (std::strcmp (n->filename, filename) == 0)
      return n;
  mirt *n = mirt_openr (filename, vector_name_for_members (archive));
  if (n == nullptr)
    return nullptr;
  n->lto_output = archive->lto_output;
  n->no_export = archive->no_export;
  n->my_archive = archive;
  n->archive_next = archive->nested_archives;
  archive->nested_archives = n;
  return n;
}

static mirt *
open_thin_member (mirt *archive, mirt_member_data *ared)
{
  const char *filename = ared->filename;
  if (filename[0] != '/')
    {
      filename = _mirt_archive_dir_join (archive, filename);
      if (filename == nullptr)
	return nullptr;
    }

  if (ared->origin > 0)
    {
      /* An archive naming itself as the container would recurse forever.  */
      if (archive->filename != nullptr && std::strcmp (filename, archive->filename) == 0)
	{
	  mirt_set_error (mirt_error_malformed_archive);
	  return nullptr;
	}
      mirt *ext = nested_archive (archive, filename);
      if (ext == nullptr || !mirt_check_format (ext, mirt_archive))
	return nullptr;
      mirt *member = _mirt_get_archive_member_at (ext, ared->origin, nullptr);
      if (member == nullptr)
	return nullptr;
      member->proxy_origin = static_cast<uint64_t> (mirt_tell (archive));
      inherit_compression (member, archive);
      std::free (ared);
      return member;
    }

  mirt_set_error (mirt_error_no_error);
  mirt *member = mirt_openr (filename, vector_name_for_members (archive));
  if (member == nullptr)
    {
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_malformed_archive);
      return nullptr;
    }
  member->lto_output = archive->lto_output;
  member->no_export = archive->no_export;
  member->my_archive = archive;
  return member;
}

mirt *
_mirt_get_archive_member_at (mirt *archive, uint64_t filepos, mirt_link_info *)
{
  if (mirt *cached = look_up_member (archive, filepos))
    {
      cached->no_export = archive->no_export;
      return cached;
    }

  if (mirt_seek (archive, static_cast<int64_t> (filepos), SEEK_SET) != 0)
    return nullptr;
  auto *ared = static_cast<mirt_member_data *> (archive->target->read_ar_hdr (archive));
  if (ared == nullptr)
    return nullptr;

  mirt *member;
  if (archive->is_thin_archive)
    {
      member = open_thin_member (archive, ared);
      if (member == nullptr)
	{
	  std::free (ared);
	  return nullptr;
	}
      if (member->my_archive != archive)
	/* Found in a nested archive, which caches it; the header record
	   was freed there.  */
	return member;
    }
  else
    {
      member = _mirt_new_nested_handle (archive);
      if (member == nullptr)
	{
	  std::free (ared);
	  return nullptr;
	}
    }

  member->proxy_origin = static_cast<uint64_t> (mirt_tell (archive));
  if (archive->is_thin_archive)
    ared->origin = 0;
  else
    {
      member->origin = member->proxy_origin;
      ared->origin = member->proxy_origin;
      if (mirt_set_filename (member, ared->filename) == nullptr)
	{
	  std::free (ared);
	  mirt_close (member);
	  return nullptr;
	}
    }

  member->arelt_data = ared;
  inherit_compression (member, archive);
  member->is_linker_input = archive->is_linker_input;

  if (!archive->no_element_cache && !add_member_to_cache (archive, filepos, member))
    {
      mirt_close (member);
      return nullptr;
    }
  return member;
}

mirt *
_mirt_archive_next_member (mirt *archive, mirt *previous)
{
  if (previous == nullptr)
    return _mirt_get_archive_member_at (archive, mirt_ardata (archive)->first_file_filepos,
					nullptr);

  uint64_t start = previous->proxy_origin;
  uint64_t next = start;
  if (!archive->is_thin_archive)
    {
      auto *ared = static_cast<mirt_member_data *> (previous->arelt_data);
      uint64_t size = ared != nullptr ? ared->parsed_size : 0;
      next = start + size;
      /* An absurd size must not wrap around to an earlier member.  */
      if (next < start || next + (next & 1) < next)
	{
	  mirt_set_error (mirt_error_malformed_archive);
	  return nullptr;
	}
      next += next & 1;
    }
  return _mirt_get_archive_member_at (archive, next, nullptr);
}

mirt *
_mirt_get_archive_member_by_index (mirt *archive, uint64_t index)
{
  return _mirt_get_archive_member_at (archive, mirt_ardata (archive)->symdefs[index].file_offset,
				      nullptr);
}

mirt *
_mirt_new_empty_member (mirt *archive)
{
  return _mirt_new_nested_handle (archive);
}

mirt *
mirt_openr_next_archived_file (mirt *archive, mirt *previous)
{
  if (archive->format != mirt_archive || archive->direction == write_direction)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  return archive->target->openr_next_archived_file (archive, previous);
}

long
mirt_get_next_mapent (mirt *abfd, long previous, mirt_map_entry **entry)
{
  if (!abfd->has_armap)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  long next = previous + 1;
  if (next < 0 || static_cast<uint64_t> (next) >= mirt_ardata (abfd)->symdef_count)
    return -1;
  *entry = mirt_ardata (abfd)->symdefs + next;
  return next;
}

/* A header field read up to its first non-digit, or -1 without digits.  */
static long long
header_number (const char *field, size_t width, int base)
{
  long long v = 0;
  bool any = false;
  for (size_t i = 0; i < width; i++)
    {
      char c = field[i];
      if (c < '0' || c >= '0' + base)
	break;
      any = true;
      if (v < (1LL << 56))
	v = v * base + (c - '0');
    }
  return any ? v : -1;
}

int
_mirt_archive_stat_member (mirt *abfd, struct stat *st)
{
  auto *ared = static_cast<mirt_member_data *> (abfd->arelt_data);
  if (ared == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  if (ared->arch_header == nullptr)
    return -1;
  const char *hdr = ared->arch_header;
  std::memset (st, 0, sizeof *st);
  st->st_mtime = header_number (hdr + 16, 12, 10);
  st->st_uid = static_cast<uid_t> (header_number (hdr + 28, 6, 10));
  st->st_gid = static_cast<gid_t> (header_number (hdr + 34, 6, 10));
  st->st_mode = static_cast<mode_t> (header_number (hdr + 40, 8, 8));
  st->st_size = static_cast<off_t> (ared->parsed_size);
  return 0;
}

static int
collect_member (void **slot, void *data)
{
  auto *cursor = static_cast<mirt ***> (data);
  **cursor = static_cast<member_cache_entry *> (*slot)->member;
  (*cursor)++;
  return 1;
}

static void
close_cached_members (mirt_archive_state *state)
{
  size_t count = htab_elements (state->cache);
  mirt **members = static_cast<mirt **> (xcalloc (count + 1, sizeof (mirt *)));
  mirt **cursor = members;
  htab_traverse_noresize (state->cache, collect_member, &cursor);
  /* The members no longer look themselves up while the cache goes.  */
  for (size_t i = 0; i < count; i++)
    if (auto *ared = static_cast<mirt_member_data *> (members[i]->arelt_data))
      ared->parent_cache = nullptr;
  for (size_t i = 0; i < count; i++)
    mirt_close_all_done (members[i]);
  rpl_free (members);
  htab_delete (state->cache);
  state->cache = nullptr;
}

bool
_mirt_archive_close_hook (mirt *abfd)
{
  if (abfd->format == mirt_archive && mirt_read_p (abfd))
    {
      for (mirt *n = abfd->nested_archives; n != nullptr;)
	{
	  mirt *next = n->archive_next;
	  mirt_close (n);
	  n = next;
	}
      abfd->nested_archives = nullptr;
      if (mirt_archive_state *state = mirt_ardata (abfd))
	if (state->cache != nullptr)
	  close_cached_members (state);
      if (abfd->archive_plugin_fd > 0)
	close (abfd->archive_plugin_fd);
    }
  _mirt_archive_forget_member (abfd);
  return true;
}

void
_mirt_init_archive_ops (mirt_target *vec)
{
  vec->check_format[mirt_archive] = _mirt_archive_check_format;
  vec->slurp_armap = _mirt_archive_read_symbol_map;
  vec->slurp_extended_name_table = _mirt_archive_read_name_table;
  vec->read_ar_hdr = _mirt_archive_read_header;
  vec->openr_next_archived_file = _mirt_archive_next_member;
  vec->get_elt_at_index = _mirt_get_archive_member_by_index;
  vec->generic_stat_arch_elt = _mirt_archive_stat_member;
  vec->close_and_cleanup = _mirt_archive_close_hook;
}
