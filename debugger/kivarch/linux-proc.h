/* Linux process information and core-file methods that linux_init_abi
   installs.  */

#ifndef DEBUGGER_KIVARCH_LINUX_PROC_H
#define DEBUGGER_KIVARCH_LINUX_PROC_H

#include <string>
#include <vector>

#include "debugger/kivarch/kivarch.h"

/* The VmFlags of a mapping that matter to core dumps.  */
struct smaps_vmflags
{
  /* A VmFlags line was seen.  */
  unsigned int initialized_p : 1;
  /* "io": memory-mapped I/O.  */
  unsigned int io_page : 1;
  /* "ht": huge pages.  */
  unsigned int uses_huge_tlb : 1;
  /* "dd": excluded from core dumps.  */
  unsigned int exclude_coredump : 1;
  /* "sh": shared.  */
  unsigned int shared_mapping : 1;
  /* "mt": memory-tagged.  */
  unsigned int memory_tagging : 1;
};

/* One mapping of /proc/PID/smaps (or maps).  */
struct smaps_data
{
  ULONGEST start_address;
  ULONGEST end_address;
  std::string filename;
  struct smaps_vmflags vmflags;
  bool read;
  bool write;
  bool exec;
  bool priv;
  bool has_anonymous;
  bool mapping_anon_p;
  bool mapping_file_p;
  ULONGEST inode;
  ULONGEST offset;
};

/* The mappings of the smaps or maps text DATA, in order; MAPS_FILENAME
   names it in warnings.  */
extern std::vector<struct smaps_data> parse_smaps_data
  (const char *data, const std::string &maps_filename);

/* Whether gcore dumps a mapping, following the kernel's coredump_filter
   FILTERFLAGS.  */
extern bool mapping_should_be_dumped (unsigned filterflags,
				      const smaps_vmflags &v,
				      int maybe_private_p, int mapping_anon_p,
				      int mapping_file_p,
				      const char *filename, ULONGEST addr,
				      ULONGEST offset);

/* The components.  */
extern void linux_info_proc (struct kivarch *kivarch, const char *args,
			     enum info_proc_what what);
extern void linux_core_info_proc (struct kivarch *kivarch, const char *args,
				  enum info_proc_what what);
extern LONGEST linux_core_xfer_siginfo (struct kivarch *kivarch,
					kiv_byte *readbuf, ULONGEST offset,
					ULONGEST len);
extern void linux_read_core_file_mappings
  (struct kivarch *kivarch, mirt *cbfd,
   read_core_file_mappings_pre_loop_ftype pre_loop_cb,
   read_core_file_mappings_loop_ftype loop_cb);
extern int linux_find_memory_regions (struct kivarch *kivarch,
				      find_memory_region_ftype func,
				      void *obfd);

#endif /* DEBUGGER_KIVARCH_LINUX_PROC_H */
