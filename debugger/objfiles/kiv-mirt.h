/* The debugger's use of the object-file library: counted references to
   open handles, one shared handle per file (keyed by its identity), the
   debugger's own record on each handle with a registry for other
   subsystems, section contents kept for the handle's lifetime, and the
   streams through which files that are not local paths are read.  */

#ifndef DEBUGGER_OBJFILES_KIV_MIRT_H
#define DEBUGGER_OBJFILES_KIV_MIRT_H

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kivsupport/ref-ptr.h"
#include "kivsupport/registry.h"
#include "kivsupport/print-utils.h"
#include "mirt/mirt.h"

/* Initialises the object-file library and lends it the debugger's lock,
   which serialises every call into it.  A library built for another
   interface is an error.  */
extern void kiv_mirt_init ();

/* The one recursive lock of every call into the library and of the
   handle cache and reference counts.  */
extern std::recursive_mutex kiv_mirt_mutex;

extern void kiv_mirt_ref (mirt *abfd);
extern void kiv_mirt_unref (mirt *abfd);

struct kiv_mirt_ref_policy
{
  static void incref (mirt *abfd) { kiv_mirt_ref (abfd); }
  static void decref (mirt *abfd) { kiv_mirt_unref (abfd); }
};

typedef kiv::ref_ptr<mirt, kiv_mirt_ref_policy> kiv_mirt_ref_ptr;

/* The debugger's record on one handle, kept in the handle's user-data
   slot from its first reference through this layer to its last.  */
struct kiv_mirt_data
{
  kiv_mirt_data (time_t mt, off_t sz, ino_t ino, dev_t dev)
    : mtime (mt), size (sz), inode (ino), device_id (dev)
  {
  }

  int refc = 1;

  /* The file identity, zero unless opened through the cache.  */
  time_t mtime;
  off_t size;
  ino_t inode;
  dev_t device_id;

  bool relocation_computed = false;
  bool needs_relocations = false;
  bool crc_computed = false;
  unsigned long crc = 0;

  /* The archive this handle is a member of; holds one reference.  */
  mirt *archive_mirt = nullptr;

  /* Handles kept alive as long as this one.  */
  std::vector<kiv_mirt_ref_ptr> included_mirts;

  registry<mirt> registry_fields;
};

template<>
struct registry_accessor<mirt>
{
  static registry<mirt> *get (mirt *abfd);
};

/* What kiv_mirt_map_section keeps for a section, in the section's
   user-data slot.  */
struct kiv_mirt_section_data
{
  mirt_size_type size;
  size_t map_len;
  uint8_t *data;
  void *map_addr;
};

/* A file read through something other than a local path.  */
class kiv_mirt_iovec_base
{
public:
  virtual ~kiv_mirt_iovec_base () = default;

  /* Read up to NBYTES at OFFSET; the count read, or -1.  */
  virtual int64_t read (mirt *abfd, void *buf, int64_t nbytes,
			int64_t offset) = 0;

  /* 0, or -1 on failure.  */
  virtual int stat (mirt *abfd, struct stat *sb) = 0;
};

/* Open NAME for reading, sharing a handle already open on the same file
   (same name, modification time, size, inode and device).  FD, when not
   -1, is an open descriptor of the file that the handle takes over.  */
extern kiv_mirt_ref_ptr kiv_mirt_open (const char *name, const char *target,
				       int fd = -1,
				       bool warn_if_slow = false);

/* Open the object file whose image lies at ADDR..ADDR+SIZE of the
   inferior's memory.  */
extern kiv_mirt_ref_ptr kiv_mirt_open_from_target_memory
  (CORE_ADDR addr, unsigned long size, const char *target);

/* Open through a stream that OPENER makes for the new handle.  */
extern kiv_mirt_ref_ptr kiv_mirt_openr_iovec
  (const char *filename, const char *target,
   std::function<kiv_mirt_iovec_base *(mirt *)> opener);

extern kiv_mirt_ref_ptr kiv_mirt_fopen (const char *filename,
					const char *target, const char *mode,
					int fd);
extern kiv_mirt_ref_ptr kiv_mirt_openr (const char *filename,
					const char *target);
extern kiv_mirt_ref_ptr kiv_mirt_openw (const char *filename,
					const char *target);

extern kiv_mirt_ref_ptr kiv_mirt_openr_next_archived_file (mirt *archive,
							   mirt *previous);

/* Keep ARCHIVE alive as long as its member CHILD.  */
extern void kiv_mirt_mark_parent (mirt *child, mirt *archive);

/* Keep INCLUDED alive as long as INCLUDER.  */
extern void kiv_mirt_record_inclusion (mirt *includer, mirt *included);

/* The contents of SECTION, read or mapped once and kept until the
   handle closes; null (with *SIZE 0) when they cannot be read.  */
extern const uint8_t *kiv_mirt_map_section (asection *section,
					    mirt_size_type *size);

/* Read all of SECTION into CONTENTS.  */
extern bool kiv_mirt_get_full_section_contents
  (mirt *abfd, asection *section, std::vector<uint8_t> *contents);

/* The debug-link CRC of the whole file, computed once.  */
extern bool kiv_mirt_crc (mirt *abfd, unsigned long *crc_out);

extern bool kiv_mirt_requires_relocations (mirt *abfd);

/* The index of SECTION in the tables indexed by section: its own index,
   the library's four special sections after the real ones, -1 for
   none.  */
extern int kiv_mirt_section_index (mirt *abfd, asection *section);

/* The size of tables indexed by kiv_mirt_section_index.  */
extern int kiv_mirt_count_sections (mirt *abfd);

/* The library's message for ERROR; for an ambiguous format, followed by
   the matching format names (MATCHING, freed here).  */
extern std::string kiv_mirt_errmsg (mirt_error_type error,
				    const char **matching);

extern bool is_target_filename (const char *name);
extern bool kiv_mirt_has_target_filename (mirt *abfd);

#endif /* DEBUGGER_OBJFILES_KIV_MIRT_H */
