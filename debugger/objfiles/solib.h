/* Shared libraries of a program space and the record through which each
   loading convention ("scheme") supplies them.  */

#ifndef DEBUGGER_OBJFILES_SOLIB_H
#define DEBUGGER_OBJFILES_SOLIB_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/kivarch/target-section.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/target/intrusive-list.h"
#include "kivsupport/print-utils.h"

struct objfile;
struct program_space;

/* A scheme's own record on one library.  */
struct lm_info
{
  lm_info () = default;
  lm_info (const lm_info &) = default;
  virtual ~lm_info () = 0;
};

inline lm_info::~lm_info () = default;

typedef std::unique_ptr<lm_info> lm_info_up;

/* One shared library of a program space.  */
struct solib : public kiv::intrusive_list_node<solib>
{
  /* Forget the file, its sections and symbols, keeping the library
     listed.  */
  void clear ();

  /* The scheme's record.  */
  lm_info_up lm_info;

  /* The name as the scheme reports it, and the host path (the opened
     file's name once mapped).  */
  std::string target_name;
  std::string host_name;

  /* The open file; null until mapped or when not found.  */
  kiv_mirt_ref_ptr handle;

  bool symbols_loaded = false;

  /* The objfile holding the library's symbols; not owned.  */
  struct objfile *objfile = nullptr;

  /* The library's sections, relocated.  */
  std::vector<target_section> sections;

  /* The library's address range; the range of ".text" when the scheme
     leaves both 0.  */
  CORE_ADDR addr_low = 0;
  CORE_ADDR addr_high = 0;
};

/* A list of libraries, as a scheme's current_sos returns it; owns its
   elements.  */
typedef kiv::intrusive_list<solib> solib_list;

/* The operations of one scheme.  */
struct solib_ops
{
  /* Required unless said otherwise.  */
  void (*relocate_section_addresses) (solib &so, target_section *);
  /* Optional.  */
  void (*clear_library) (solib &so);
  /* Optional.  */
  void (*clear_solib) (program_space *pspace);
  void (*solib_create_inferior_hook) (int from_tty);
  solib_list (*current_sos) ();
  int (*open_executable_symbols) (int from_tty);
  bool (*in_dynsym_resolve_code) (CORE_ADDR pc);
  kiv_mirt_ref_ptr (*mirt_open) (const char *pathname);
  /* Optional: a descriptor of the library NAME, its path in *PATH.  */
  int (*find_library) (const char *name, unsigned o_flags,
		       std::string *path);
  /* Optional: whether KNOWN and LISTED are one library.  */
  bool (*same_library) (const solib &known, const solib &listed);
  /* Optional.  */
  bool (*keep_data_in_core) (CORE_ADDR vaddr, unsigned long size);
  /* Optional.  */
  void (*update_breakpoints) ();
  /* Optional.  */
  void (*handle_event) ();
};

/* The scheme of targets that list their libraries themselves, the
   default of a new architecture.  */
extern const struct solib_ops solib_target_so_ops;

/* The libraries of PSPACE.  */
extern solib_list &program_space_solibs (program_space *pspace);

/* Delete every library of LIST.  */
extern void free_solib_list (solib_list &list);

extern void update_solib_list (int from_tty);
extern void solib_add (const char *pattern, int from_tty, int readsyms);
extern bool solib_read_symbols (solib &so, unsigned flags);
extern void clear_solib (program_space *pspace);
extern void no_shared_libraries (const char *ignored, int from_tty);
extern void solib_create_inferior_hook (int from_tty);
extern bool in_solib_dynsym_resolve_code (CORE_ADDR pc);
extern void update_solib_breakpoints ();
extern void handle_solib_event ();
extern bool solib_keep_data_in_core (CORE_ADDR vaddr, unsigned long size);
extern bool solib_contains_address_p (const solib &solib, CORE_ADDR address);
extern const char *solib_name_from_address (program_space *pspace,
					    CORE_ADDR address);

/* Whether PATH names the thread library, whose symbols are always
   read.  */
extern bool libpthread_name_p (const char *path);

/* Settings.  */
extern bool auto_solib_add;
extern std::string solib_search_path;
extern bool debug_solib;

#endif /* DEBUGGER_OBJFILES_SOLIB_H */
