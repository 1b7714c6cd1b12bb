/* The System V shared-library scheme: the run-time linker's r_debug
   record and its chains of link-map entries in the inferior.  */

#ifndef DEBUGGER_OBJFILES_SOLIB_SVR4_H
#define DEBUGGER_OBJFILES_SOLIB_SVR4_H

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugger/kivarch/extract-store-integer.h"
#include "debugger/objfiles/solib.h"
#include "kivsupport/print-utils.h"

/* Where the fields of r_debug and of a link-map entry lie; -1 for a
   field the layout does not have.  */
struct link_map_offsets
{
  int r_version_offset, r_version_size;
  int r_map_offset;
  int r_brk_offset;
  int r_ldsomap_offset;
  int r_next_offset;
  int link_map_size;
  int l_addr_offset;
  int l_ld_offset;
  int l_next_offset;
  int l_prev_offset;
  int l_name_offset;
};

/* The generic 32-bit and 64-bit layouts.  */
extern link_map_offsets *svr4_ilp32_fetch_link_map_offsets ();
extern link_map_offsets *svr4_lp64_fetch_link_map_offsets ();

struct lm_info_svr4 final : public lm_info
{
  /* The load offset, once computed.  */
  CORE_ADDR l_addr = 0;
  /* l_addr as the inferior (or the target's list) gives it.  */
  CORE_ADDR l_addr_target = 0;
  bool l_addr_valid = false;

  /* The link-map entry and its fields; 0 for a library from a list the
     target supplied.  */
  CORE_ADDR lm = 0;
  CORE_ADDR l_ld = 0, l_next = 0, l_prev = 0, l_name = 0;
};

typedef std::unique_ptr<lm_info_svr4> lm_info_svr4_up;

/* One library as the scheme keeps it between updates.  */
struct svr4_so
{
  svr4_so (const char *name, lm_info_svr4_up lm_info)
    : name (name), lm_info (std::move (lm_info))
  {
  }

  std::string name;
  lm_info_svr4_up lm_info;
};

/* The inferior's memory as the link-map reader sees it: data pointers of
   PTR_SIZE bytes in BYTE_ORDER, and a reader that fills a buffer and
   returns 0, or non-zero when the memory cannot be read.  */
struct svr4_memory
{
  int ptr_size;
  enum mirt_endian byte_order;
  std::function<int (CORE_ADDR, kiv_byte *, size_t)> read;

  /* The data pointer at ADDR; false when unreadable.  */
  bool read_pointer (CORE_ADDR addr, CORE_ADDR *result) const;

  /* The NUL-terminated string at ADDR, at most MAX characters; false
     when its first byte cannot be read.  */
  bool read_string (CORE_ADDR addr, size_t max, std::string *result) const;
};

/* The scheme's state of one program space.  */
struct svr4_info
{
  CORE_ADDR r_debug_address = 0;
  bool loader_offset_known = false;
  CORE_ADDR loader_offset = 0;
  std::string loader_name;
  CORE_ADDR main_lm = 0;
  CORE_ADDR interp_text_low = 0, interp_text_high = 0;
  CORE_ADDR interp_plt_low = 0, interp_plt_high = 0;
  bool list_from_target = false;

  /* The libraries of each linker namespace, keyed by the address of the
     namespace's r_debug; 0 holds a list without namespaces.  */
  std::map<CORE_ADDR, std::vector<svr4_so>> namespaces;
};

/* The link-map entry at LM, or null (with a warning) when it cannot be
   read.  */
extern lm_info_svr4_up read_link_map_entry (const link_map_offsets &lmo,
					    const svr4_memory &mem,
					    CORE_ADDR lm);

/* Walk the chain from LM, whose first entry's back link must be PREV,
   appending its libraries to LIST.  With IGNORE_FIRST the first entry is
   the executable: it is recorded as INFO's main_lm and skipped.  False
   when the walk ended early on an unreadable or corrupt entry; what was
   read stays in LIST.  */
extern bool read_link_map_chain (svr4_info *info, const link_map_offsets &lmo,
				 const svr4_memory &mem, CORE_ADDR lm,
				 CORE_ADDR prev, std::vector<svr4_so> *list,
				 bool ignore_first);

/* The fields of r_debug at BASE: the first link-map entry, the
   breakpoint address, the run-time linker's own entry (version 2 and
   up) and the next namespace's r_debug (likewise); 0 where absent or
   unreadable.  */
extern CORE_ADDR svr4_read_r_map (const link_map_offsets &lmo,
				  const svr4_memory &mem, CORE_ADDR base);
extern CORE_ADDR svr4_read_r_brk (const link_map_offsets &lmo,
				  const svr4_memory &mem, CORE_ADDR base);
extern CORE_ADDR svr4_read_r_ldsomap (const link_map_offsets &lmo,
				      const svr4_memory &mem, CORE_ADDR base);
extern CORE_ADDR svr4_read_r_next (const link_map_offsets &lmo,
				   const svr4_memory &mem, CORE_ADDR base);

/* Read every namespace's chain starting from the r_debug at R_DEBUG into
   INFO's namespaces (algorithm of a full read from memory).  */
extern void svr4_read_namespaces (svr4_info *info,
				  const link_map_offsets &lmo,
				  const svr4_memory &mem, CORE_ADDR r_debug,
				  bool ignore_first);

struct kivarch;
struct objfile;
struct solib_ops;

/* Make ARCH use the SVR4 scheme with the link-map layout FETCH gives.  */
extern void set_solib_svr4_fetch_link_map_offsets
  (struct kivarch *arch, link_map_offsets *(*fetch) ());

/* The current architecture's layout.  */
extern link_map_offsets *svr4_fetch_link_map_offsets ();

/* The link-map entry of OBJFILE, or 0.  */
extern CORE_ADDR svr4_fetch_objfile_link_map (struct objfile *objfile);

extern bool svr4_in_dynsym_resolve_code (CORE_ADDR pc);

extern const struct solib_ops svr4_so_ops;

/* The libraries of a "library-list-svr4" DOCUMENT by namespace (0 for
   libraries without one), with its main-lm in *MAIN_LM (0 when absent);
   false when the document does not parse.  */
extern bool svr4_parse_libraries
  (const char *document,
   std::map<CORE_ADDR, std::vector<svr4_so>> *namespaces,
   CORE_ADDR *main_lm);

/* Whether two library names denote the same file.  */
extern bool svr4_same_library_name (const char *a, const char *b);

#endif /* DEBUGGER_OBJFILES_SOLIB_SVR4_H */
