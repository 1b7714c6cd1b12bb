/* Reading "ar" archives, normal and thin: recognition, the symbol map,
   the long-name table, member headers and opening members.  */

#ifndef MIRT_ARCHIVE_H
#define MIRT_ARCHIVE_H

#include <cstdint>

#include "mirt/mirt.h"

struct stat;

/* Magic strings and sizes of the file layout.  */
#define ARMAG "!<arch>\n"
#define ARMAGT "!<thin>\n"
#define SARMAG 8
#define ARFMAG "`\n"
#define ARHDR_SIZE 60

/* One symbol of the symbol map.  */
struct mirt_map_entry
{
  /* In the archive's pool.  */
  const char *name;
  /* Position of the defining member's header.  */
  uint64_t file_offset;
};

/* The tdata of an archive handle, in its pool.  */
struct mirt_archive_state
{
  uint64_t first_file_filepos;
  /* Members opened so far, by header position; null until first use.  */
  struct htab *cache;
  mirt_map_entry *symdefs;
  uint64_t symdef_count;
  /* NUL-separated; "\\" already turned into "/".  */
  char *extended_names;
  uint64_t extended_names_size;
  int64_t armap_timestamp;
  uint64_t armap_datepos;
  void *private_data;
};

/* The arelt_data of a member: one heap block that also holds the copy of
   the header and, for short and inline names, the name.  */
struct mirt_member_data
{
  char *arch_header;
  /* Data size, without an inline name.  */
  uint64_t parsed_size;
  /* Length of an inline ("#1/") name.  */
  uint64_t extra_size;
  const char *filename;
  /* A thin archive member's header position inside its nested archive.  */
  uint64_t origin;
  struct htab *parent_cache;
  uint64_t key;
};

static inline mirt_archive_state *
mirt_ardata (const mirt *abfd)
{
  return static_cast<mirt_archive_state *> (abfd->tdata);
}

/* Generic entry points.  */
mirt *mirt_openr_next_archived_file (mirt *archive, mirt *previous);
/* Index of the next symbol-map entry after PREVIOUS (-1 to start), with
   *ENTRY set to it; -1 at the end or without a map.  */
long mirt_get_next_mapent (mirt *abfd, long previous, mirt_map_entry **entry);

/* Target-vector operations of every vector that reads archives.  */
mirt_cleanup _mirt_archive_check_format (mirt *abfd);
bool _mirt_archive_read_symbol_map (mirt *abfd);
bool _mirt_archive_read_map64 (mirt *abfd);
bool _mirt_archive_read_name_table (mirt *abfd);
void *_mirt_archive_read_header (mirt *abfd);
mirt *_mirt_archive_next_member (mirt *archive, mirt *previous);
mirt *_mirt_get_archive_member_by_index (mirt *archive, uint64_t index);
int _mirt_archive_stat_member (mirt *abfd, struct stat *st);
bool _mirt_archive_close_hook (mirt *abfd);

/* Puts the operations above into the archive slots of a vector built at
   run time (the recogniser included).  */
void _mirt_init_archive_ops (mirt_target *vec);

/* The same slots of vectors without archives.  */
mirt_cleanup _mirt_noarchive_check_format (mirt *abfd);
bool _mirt_noarchive_read_symbol_map (mirt *abfd);
bool _mirt_noarchive_read_name_table (mirt *abfd);
void *_mirt_noarchive_read_header (mirt *abfd);
mirt *_mirt_noarchive_next_member (mirt *archive, mirt *previous);
mirt *_mirt_noarchive_get_member_by_index (mirt *archive, uint64_t index);

/* Internal operations.  */
mirt_member_data *_mirt_read_archive_member_header (mirt *abfd, const char *mag);
mirt *_mirt_get_archive_member_at (mirt *archive, uint64_t filepos,
				   mirt_link_info *info);
void _mirt_archive_forget_member (mirt *member);
mirt *_mirt_new_empty_member (mirt *archive);

#endif /* MIRT_ARCHIVE_H */
