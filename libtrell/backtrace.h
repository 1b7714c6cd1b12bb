/* The self-backtrace library's state record, callback shapes and file
   access.  Everything here runs in a process that may be dying: nothing
   throws, nothing ends the process, nothing uses the process heap.

   Error numbers passed to a trell_error_callback: a positive number is the
   errno of a failed system call (the message names the call or the file);
   0 means the message alone describes malformed input; -1 means the
   information is simply absent.  */

#ifndef LIBTRELL_BACKTRACE_H
#define LIBTRELL_BACKTRACE_H

#include <cstddef>
#include <cstdint>

struct trell_state;

typedef int (*trell_frame_callback) (void *data, uintptr_t pc,
				     const char *filename, int lineno,
				     const char *function);
typedef void (*trell_error_callback) (void *data, const char *msg,
				      int errnum);
typedef void (*trell_symbol_callback) (void *data, uintptr_t pc,
				       const char *symname, uintptr_t symval,
				       uintptr_t symsize);
typedef int (*trell_pc_lookup) (trell_state *state, uintptr_t pc,
				trell_frame_callback callback,
				trell_error_callback error_callback,
				void *data);
typedef void (*trell_symbol_query) (trell_state *state, uintptr_t addr,
				    trell_symbol_callback callback,
				    trell_error_callback error_callback,
				    void *data);

/* One per user, never freed.  */
struct trell_state
{
  /* As passed to backtrace_create_state; not copied.  */
  const char *executable_path;
  /* Non-zero when several threads may use the state at once.  */
  int multi_thread;
  trell_pc_lookup pc_lookup;
  /* Head of the list of per-module DWARF data.  */
  void *pc_lookup_data;
  trell_symbol_query symbol_query;
  /* Head of the list of per-module symbol tables.  */
  void *symbol_tables;
  /* Set once preparing the lookups failed; never cleared.  */
  int lookup_failed;
  /* Allocator try-lock and free list (libtrell/alloc.h).  */
  int alloc_busy;
  struct trell_free_block *free_blocks;
};

/* The DWARF sections handed from the ELF reader to the DWARF reader, in
   the order of the section names the ELF reader recognises.  */
enum trell_debug_section
{
  TRELL_DEBUG_INFO,
  TRELL_DEBUG_LINE,
  TRELL_DEBUG_ABBREV,
  TRELL_DEBUG_RANGES,
  TRELL_DEBUG_STR,
  TRELL_DEBUG_ADDR,
  TRELL_DEBUG_STR_OFFSETS,
  TRELL_DEBUG_LINE_STR,
  TRELL_DEBUG_RNGLISTS,
  TRELL_DEBUG_COUNT
};

/* Absent sections have size 0.  */
struct trell_debug_sections
{
  const unsigned char *data[TRELL_DEBUG_COUNT];
  uint64_t size[TRELL_DEBUG_COUNT];
};

/* A new state for the executable FILENAME (may be null), or null after
   ERROR_CALLBACK was told "mmap" with the error number.  */
extern trell_state *backtrace_create_state (const char *filename,
					    int threaded,
					    trell_error_callback error_callback,
					    void *data);

/* Opens FILENAME read-only and close-on-exec; returns the descriptor or
   -1.  With DOES_NOT_EXIST given, a missing or unreadable file sets it to
   1 and is not reported.  */
extern int backtrace_open (const char *filename,
			   trell_error_callback error_callback, void *data,
			   int *does_not_exist);

/* Returns 1, or 0 after reporting "close".  */
extern int backtrace_close (int descriptor,
			    trell_error_callback error_callback, void *data);

#endif /* LIBTRELL_BACKTRACE_H */
