/* File access through a handle, and the open-file cache that lets a
   process keep more handles than it may hold open descriptors.  */

#ifndef MIRT_FILE_IO_H
#define MIRT_FILE_IO_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include "mirt/mirt.h"

/* The eight I/O methods of a handle.  */
struct mirt_iovec
{
  int64_t (*bread) (mirt *abfd, void *buf, int64_t nbytes);
  int64_t (*bwrite) (mirt *abfd, const void *buf, int64_t nbytes);
  int64_t (*btell) (mirt *abfd);
  int (*bseek) (mirt *abfd, int64_t offset, int whence);
  int (*bclose) (mirt *abfd);
  int (*bflush) (mirt *abfd);
  int (*bstat) (mirt *abfd, struct stat *sb);
  void *(*bmmap) (mirt *abfd, void *addr, size_t len, int prot, int flags,
		  int64_t offset, void **map_addr, size_t *map_len);
};

/* The value bmmap returns when it cannot map.  */
#define MIRT_MAP_FAILED ((void *) ~(uintptr_t) 0)

/* The outermost handle holding ABFD's file (a member of an ordinary
   archive is read through its archive), and in *ORIGINS, when given, the
   sum of the origins of the handles below it.  */
mirt *_mirt_outermost_file (mirt *abfd, uint64_t *origins);

int64_t mirt_read (void *buf, int64_t size, mirt *abfd);
int64_t mirt_write (const void *buf, int64_t size, mirt *abfd);
int mirt_seek (mirt *abfd, int64_t position, int whence);
int64_t mirt_tell (mirt *abfd);
int mirt_flush (mirt *abfd);
int mirt_stat (mirt *abfd, struct stat *sb);
int64_t mirt_get_mtime (mirt *abfd);
uint64_t mirt_get_size (mirt *abfd);
uint64_t mirt_get_file_size (mirt *abfd);
void *mirt_mmap (mirt *abfd, void *addr, size_t len, int prot, int flags,
		 int64_t offset, void **map_addr, size_t *map_len);
time_t mirt_get_current_time (time_t now);

FILE *_mirt_real_fopen (const char *filename, const char *modes);
int64_t _mirt_real_ftell (FILE *file);
int _mirt_real_fseek (FILE *file, int64_t offset, int whence);

/* The open-file cache.  */
enum cache_flag
{
  CACHE_NORMAL = 0,
  CACHE_NO_OPEN = 1,
  CACHE_NO_SEEK = 2,
  CACHE_NO_SEEK_ERROR = 4
};

extern const mirt_iovec _mirt_cache_iovec;
bool _mirt_cache_init (mirt *abfd);
FILE *_mirt_cache_open_locked (mirt *abfd);
bool mirt_cache_close (mirt *abfd);
bool mirt_cache_close_all (void);
unsigned int mirt_cache_size (void);
/* The most files the cache keeps open.  */
unsigned int _mirt_cache_max_open (void);
bool _mirt_cache_set_uncloseable (mirt *abfd, bool value, bool *old);
FILE *mirt_cache_lookup_worker (mirt *abfd, enum cache_flag flags);
/* The limit the cache derives from a soft descriptor limit (0 means
   unknown or unlimited, then MAX_FILES is used).  */
unsigned int _mirt_cache_limit_from (uint64_t soft_limit, long max_files);

/* In-memory files.  */
struct mirt_in_memory
{
  uint64_t size;
  uint8_t *buffer;
};
extern const mirt_iovec _mirt_memory_iovec;

#endif /* MIRT_FILE_IO_H */
