/* Generic handle queries and core-file queries.  */

#ifndef MIRT_QUERIES_H
#define MIRT_QUERIES_H

#include "mirt/mirt.h"

long mirt_get_reloc_upper_bound (mirt *abfd, asection *sect);
long mirt_canonicalize_reloc (mirt *abfd, asection *sec, arelent **location,
			      asymbol **symbols);
bool mirt_set_file_flags (mirt *abfd, uint32_t flags);
bool mirt_set_start_address (mirt *abfd, mirt_vma vma);
int mirt_get_arch_size (mirt *abfd);
int mirt_get_sign_extend_vma (mirt *abfd);
/* The demangled name in heap memory, or null.  */
char *mirt_demangle (mirt *abfd, const char *name, int options);

char *mirt_core_file_failing_command (mirt *abfd);
int mirt_core_file_failing_signal (mirt *abfd);
int mirt_core_file_pid (mirt *abfd);
bool core_file_matches_executable_p (mirt *core_mirt, mirt *exec_mirt);
bool generic_core_file_matches_executable_p (mirt *core_mirt,
					     mirt *exec_mirt);

/* Global-pointer values kept for ECOFF and ELF objects; other handles
   ignore them.  */
uint64_t mirt_get_gp_size (mirt *abfd);
void mirt_set_gp_size (mirt *abfd, uint64_t size);
mirt_vma _mirt_read_gp_value (mirt *abfd);
void mirt_set_gp_value (mirt *abfd, mirt_vma value);
void _mirt_set_gp_value (mirt *abfd, mirt_vma value);

/* ELF output operations; no effect on other handles.  */
bool mirt_record_phdr (mirt *abfd, unsigned long type, bool flags_valid,
		       uint32_t flags, bool at_valid, mirt_vma at,
		       bool includes_filehdr, bool includes_phdrs,
		       unsigned int count, asection **secs);
bool mirt_alt_mach_code (mirt *abfd, int alternative);
void *_mirt_link_info_of (mirt *abfd);
mirt_vma mirt_emul_get_maxpagesize (const char *target_name);
mirt_vma mirt_emul_get_commonpagesize (const char *target_name);

/* How a format back end answers the queries that need its private data;
   the ELF back end installs its record in _mirt_elf_query_hooks (and an
   ECOFF back end its own in _mirt_ecoff_query_hooks, for the global
   pointer).  A null member gives the answer for other handles.  */
struct mirt_format_query_hooks
{
  int (*arch_size) (const mirt *abfd);
  int (*sign_extend_vma) (const mirt *abfd);
  uint64_t (*get_gp_size) (mirt *abfd);
  void (*set_gp_size) (mirt *abfd, uint64_t size);
  mirt_vma (*get_gp_value) (mirt *abfd);
  void (*set_gp_value) (mirt *abfd, mirt_vma value);
  bool (*record_phdr) (mirt *abfd, unsigned long type, bool flags_valid,
		       uint32_t flags, bool at_valid, mirt_vma at,
		       bool includes_filehdr, bool includes_phdrs,
		       unsigned int count, asection **secs);
  bool (*alt_mach_code) (mirt *abfd, int alternative);
  void *(*link_info_of) (mirt *abfd);
  mirt_vma (*maxpagesize) (const mirt_target *vec);
  mirt_vma (*commonpagesize) (const mirt_target *vec);
};
typedef mirt_format_query_hooks mirt_elf_query_hooks;
extern const mirt_format_query_hooks *_mirt_elf_query_hooks;
extern const mirt_format_query_hooks *_mirt_ecoff_query_hooks;

/* The demangler behind mirt_demangle: heap text or null.  The C++
   demangler of the utility library unless replaced.  */
extern char *(*_mirt_cplus_demangle) (const char *mangled, int options);

#endif /* MIRT_QUERIES_H */
