/* The target interface: every operation on a debugged program (running
   it, reading its memory and registers, listing its threads, reading its
   files) is a call on the top of the current inferior's stack of
   targets, and passes down the stack until some target implements it.
   The dummy target at the bottom of every stack gives the final answer.

   The operations after stratum, the destructor and info are listed in
   target-delegates.txt, from which the declarations and the forwarding,
   dummy and logging bodies are generated.  */

#ifndef DEBUGGER_TARGET_TARGET_H
#define DEBUGGER_TARGET_TARGET_H

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "debugger/cli/command.h"
#include "debugger/kivarch/target-section.h"
#include "debugger/target/byte-vector.h"
#include "debugger/target/memattr.h"
#include "debugger/target/target-types.h"
#include "debugger/target/waitstatus.h"
#include "kivsupport/array-view.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/fileio.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/ptid.h"
#include "kivsupport/ref-ptr.h"
#include "kivsupport/refcounted-object.h"
#include "kivsupport/signals.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct inferior;
struct thread_info;
struct regcache;
struct kivarch;
struct bp_target_info;
struct bp_location;
struct expression;
struct mirt;
struct target_desc;
struct trace_state_variable;
struct trace_status;
struct tracepoint;
struct uploaded_tp;
struct uploaded_tsv;
struct btrace_config;
struct btrace_target_info;
struct btrace_data;
struct frame_unwind;
struct cmd_list_element;
class ui_file;
class process_stratum_target;
class completion_tracker;

/* Enumerations of other subsystems that target operations pass along
   without looking inside; their owners define the enumerators with the
   same underlying type.  */
enum bptype : int;
enum remove_bp_reason : int;
enum target_hw_bp_type : int;
enum trace_find_type : int;
enum btrace_read_type : int;
enum btrace_error : int;
enum record_method : int;
enum exec_direction_kind : int;
enum info_proc_what : int;
enum kiv_disassembly_flag : int;
enum record_print_flag : int;
typedef enum_flags<kiv_disassembly_flag> kiv_disassembly_flags;
typedef enum_flags<record_print_flag> record_print_flags;

/* The levels of a target stack; higher strata sit above lower ones.  */
enum strata : int
{
  dummy_stratum,
  file_stratum,
  process_stratum,
  thread_stratum,
  record_stratum,
  arch_stratum,
  debug_stratum
};

/* Bits of get_thread_control_capabilities.  */
enum thread_control_capabilities : int
{
  tc_none = 0,
  tc_schedlock = 1,
};

/* The kinds of objects that targets transfer.  */
enum target_object : int
{
  TARGET_OBJECT_AVR,
  TARGET_OBJECT_MEMORY,
  TARGET_OBJECT_RAW_MEMORY,
  TARGET_OBJECT_STACK_MEMORY,
  TARGET_OBJECT_CODE_MEMORY,
  TARGET_OBJECT_RESERVED_5,
  TARGET_OBJECT_AUXV,
  TARGET_OBJECT_WCOOKIE,
  TARGET_OBJECT_MEMORY_MAP,
  TARGET_OBJECT_FLASH,
  TARGET_OBJECT_AVAILABLE_FEATURES,
  TARGET_OBJECT_LIBRARIES,
  TARGET_OBJECT_LIBRARIES_SVR4,
  TARGET_OBJECT_LIBRARIES_AIX,
  TARGET_OBJECT_OSDATA,
  TARGET_OBJECT_SIGNAL_INFO,
  TARGET_OBJECT_THREADS,
  TARGET_OBJECT_STATIC_TRACE_DATA,
  TARGET_OBJECT_TRACEFRAME_INFO,
  TARGET_OBJECT_FDPIC,
  TARGET_OBJECT_DARWIN_DYLD_INFO,
  TARGET_OBJECT_RESERVED_21,
  TARGET_OBJECT_BTRACE,
  TARGET_OBJECT_BTRACE_CONF,
  TARGET_OBJECT_EXEC_FILE,
  TARGET_OBJECT_FREEBSD_VMMAP,
  TARGET_OBJECT_FREEBSD_PS_STRINGS,
};

/* The result of one partial transfer.  */
enum target_xfer_status : int
{
  TARGET_XFER_E_IO = -1,
  TARGET_XFER_EOF = 0,
  TARGET_XFER_OK = 1,
  TARGET_XFER_UNAVAILABLE = 2,
};

extern const char *target_xfer_status_to_string (enum target_xfer_status);

/* The static description of a target type.  */
struct target_info
{
  /* The word typed after "target".  */
  const char *shortname;
  /* One line, for "info target".  */
  const char *longname;
  /* The help of the type's subcommand of "target".  */
  const char *doc;
};

/* The callback of find_memory_regions: address, size, read, write,
   execute, modified flags, memory-tagged, data.  */
typedef int (*find_memory_region_ftype) (CORE_ADDR addr, ULONGEST size,
					 int read, int write, int exec,
					 int modified, bool memory_tagged,
					 void *data);

struct target_ops : public refcounted_object
{
  /* The level of the stack this target lives at.  */
  virtual strata stratum () const = 0;

  virtual ~target_ops () {}

  /* The static description of the target's type.  */
  virtual const target_info &info () const = 0;

  const char *shortname () const { return info ().shortname; }
  const char *longname () const { return info ().longname; }

  /* The next target below this one in the current inferior's stack.  */
  target_ops *beneath () const;

#include "debugger/target/target-delegates-base.inc"
};

/* Counted references to targets: dropping the last one closes the
   target (and removes a process target from the connection list).  */
struct target_ops_ref_policy
{
  static void incref (target_ops *t) { t->incref (); }
  static void decref (target_ops *t);
};

typedef kiv::ref_ptr<target_ops, target_ops_ref_policy> counted_target_ref;

/* The target at the bottom of every stack.  */
struct dummy_target : public target_ops
{
  const target_info &info () const override;
  strata stratum () const override { return dummy_stratum; }

#include "debugger/target/target-delegates-override.inc"
};

/* The logging target, on top of the stack while "set debug target" is
   non-zero.  */
struct debug_target : public target_ops
{
  const target_info &info () const override;
  strata stratum () const override { return debug_stratum; }

#include "debugger/target/target-delegates-override.inc"
};

/* One inferior's targets, one slot per stratum.  */
class target_stack
{
public:
  target_stack () = default;
  target_stack (const target_stack &) = delete;
  target_stack &operator= (const target_stack &) = delete;

  /* Put T in the slot of its stratum, replacing what was there.  */
  void push (target_ops *t);

  /* Remove T; false when its slot holds something else.  */
  bool unpush (target_ops *t);

  target_ops *top () const { return at (m_top); }
  target_ops *at (strata stratum) const { return m_stack[stratum].get (); }
  strata top_stratum () const { return m_top; }

  /* Whether T is pushed here.  */
  bool is_pushed (const target_ops *t) const
  { return at (t->stratum ()) == t; }

  /* The target in the nearest occupied slot below T's stratum.  */
  target_ops *find_beneath (const target_ops *t) const;

private:
  strata m_top = dummy_stratum;
  counted_target_ref m_stack[debug_stratum + 1];
};

/* Unpushes a target from the current inferior: held in a unique pointer
   while an open function may still fail.  */
struct target_unpusher
{
  void operator() (target_ops *ops) const;
};

typedef std::unique_ptr<target_ops, target_unpusher> target_unpush_up;

/* Registration of target types as subcommands of "target".  */

typedef void target_open_ftype (const char *args, int from_tty);
typedef void target_completer_ftype (cmd_list_element *ignore,
				     completion_tracker &tracker,
				     const char *text, const char *word);

extern void add_target (const target_info &info, target_open_ftype *func,
			target_completer_ftype *completer = nullptr);
extern void add_deprecated_target_alias (const target_info &info,
					 const char *alias);

extern void set_native_target (target_ops *target);
extern target_ops *get_native_target ();
extern target_ops *find_run_target ();
extern target_ops *find_attach_target ();
/* The native target when it may be used, else the error naming DO_MESG
   (or null when DO_MESG is null).  */
extern target_ops *find_default_run_target (const char *do_mesg);

extern dummy_target *get_dummy_target ();
extern debug_target *get_debug_target ();

/* The current inferior's target at STRATUM, or null.  */
extern target_ops *find_target_at (enum strata stratum);

extern void target_require_runnable ();
extern void target_preopen (int from_tty);
extern void target_pre_inferior (int from_tty);

extern bool target_has_memory ();
extern bool target_has_stack ();
extern bool target_has_registers ();
extern bool target_has_execution (inferior *inf = nullptr);
extern bool target_can_run ();
extern bool target_has_all_memory ();
extern const char *target_shortname ();

extern bool target_info_proc (const char *args, enum info_proc_what what);
extern std::optional<std::string> target_get_osdata (const char *type);

[[noreturn]] extern void noprocess ();
[[noreturn]] extern void tcomplain ();
[[noreturn]] extern void thread_local_storage_error ();

/* Defaults of the dummy target.  */
extern ptid_t default_target_wait (target_ops *ops, ptid_t ptid,
				   target_waitstatus *status,
				   target_wait_flags options);
extern bool default_watchpoint_addr_within_range (target_ops *ops,
						  CORE_ADDR addr,
						  CORE_ADDR start,
						  int length);
extern int default_region_ok_for_hw_watchpoint (target_ops *ops,
						CORE_ADDR addr, int len);
extern void default_terminal_info (target_ops *ops, const char *args,
				   int from_tty);
extern std::string default_pid_to_str (target_ops *ops, ptid_t ptid);
extern void default_target_pass_ctrlc (target_ops *ops);
extern void default_rcmd (target_ops *ops, const char *command,
			  ui_file *output);
extern const target_section_table *default_get_section_table
  (target_ops *ops = nullptr);
extern int dummy_find_memory_regions (target_ops *ops,
				      find_memory_region_ftype func,
				      void *data);
extern kiv::unique_xmalloc_ptr<char> dummy_make_corefile_notes
  (target_ops *ops, mirt *obfd, int *note_size);
extern CORE_ADDR dummy_get_thread_local_address (target_ops *ops,
						 ptid_t ptid,
						 CORE_ADDR load_module_addr,
						 CORE_ADDR offset);
extern ptid_t default_get_ada_task_ptid (target_ops *ops, long lwp,
					 ULONGEST thread);
extern int dummy_auxv_parse (target_ops *ops, const unsigned char **readptr,
			     const unsigned char *endptr, CORE_ADDR *typep,
			     CORE_ADDR *valp);
extern int default_search_memory (target_ops *ops, CORE_ADDR start_addr,
				  ULONGEST search_space_len,
				  const unsigned char *pattern,
				  ULONGEST pattern_len,
				  CORE_ADDR *found_addrp);
extern enum exec_direction_kind default_execution_direction
  (target_ops *ops);
extern bool find_default_supports_disable_randomization (target_ops *ops);
extern int default_verify_memory (target_ops *ops,
				  const unsigned char *data,
				  CORE_ADDR memaddr, ULONGEST size);

/* The auxiliary-vector parser that the dummy target falls back on;
   set by the code that knows the architecture's word size (0 when
   not set: no entry is parsed).  */
typedef int auxv_parse_ftype (const unsigned char **readptr,
			      const unsigned char *endptr,
			      CORE_ADDR *typep, CORE_ADDR *valp);
extern auxv_parse_ftype *default_auxv_parse_hook;

/* Settings and permissions (see target-cmds.cc).  */

extern unsigned int target_debug_level;
extern bool trust_readonly;
extern bool target_async_permitted;
extern bool may_write_registers;
extern bool may_write_memory;
extern bool may_insert_breakpoints;
extern bool may_insert_tracepoints;
extern bool may_insert_fast_tracepoints;
extern bool may_stop;
extern bool auto_connect_native_target;
extern enum auto_boolean target_non_stop_enabled;

/* Copy the permissions in force into the settings' values.  */
extern void update_target_permissions ();

/* The "target" debug line: "[target] FUNC: ..." when debugging is on.  */
#define target_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (target_debug_level > 0, "target", fmt, \
			      ##__VA_ARGS__)

/* The same line without the function name.  */
#define target_debug_printf_nofunc(fmt, ...) \
  do \
    { \
      if (target_debug_level > 0) \
	debug_prefixed_printf ("target", nullptr, fmt, ##__VA_ARGS__); \
    } \
  while (0)

/* Memory and other objects (target-xfer.cc).  */

extern enum target_xfer_status target_xfer_partial
  (target_ops *ops, enum target_object object, const char *annex,
   unsigned char *readbuf, const unsigned char *writebuf, ULONGEST offset,
   ULONGEST len, ULONGEST *xfered_len);

extern enum target_xfer_status raw_memory_xfer_partial
  (target_ops *ops, unsigned char *readbuf, const unsigned char *writebuf,
   ULONGEST memaddr, LONGEST len, ULONGEST *xfered_len);

extern LONGEST target_read (target_ops *ops, enum target_object object,
			    const char *annex, unsigned char *buf,
			    ULONGEST offset, LONGEST len);
extern LONGEST target_write (target_ops *ops, enum target_object object,
			     const char *annex, const unsigned char *buf,
			     ULONGEST offset, LONGEST len);
extern LONGEST target_write_with_progress
  (target_ops *ops, enum target_object object, const char *annex,
   const unsigned char *buf, ULONGEST offset, LONGEST len,
   void (*progress) (ULONGEST, void *), void *baton);

extern int target_read_memory (CORE_ADDR memaddr, unsigned char *myaddr,
			       ssize_t len);
extern int target_read_raw_memory (CORE_ADDR memaddr, unsigned char *myaddr,
				   ssize_t len);
extern int target_read_stack (CORE_ADDR memaddr, unsigned char *myaddr,
			      ssize_t len);
extern int target_read_code (CORE_ADDR memaddr, unsigned char *myaddr,
			     ssize_t len);
extern int target_write_memory (CORE_ADDR memaddr,
				const unsigned char *myaddr, ssize_t len);
extern int target_write_raw_memory (CORE_ADDR memaddr,
				    const unsigned char *myaddr,
				    ssize_t len);

extern std::optional<kiv::byte_vector> target_read_alloc
  (target_ops *ops, enum target_object object, const char *annex);
extern std::optional<kiv::char_vector> target_read_stralloc
  (target_ops *ops, enum target_object object, const char *annex);

extern int target_read_uint32 (CORE_ADDR memaddr, uint32_t *result);
extern void get_target_memory (target_ops *ops, CORE_ADDR addr,
			       unsigned char *buf, LONGEST len);
extern ULONGEST get_target_memory_unsigned (target_ops *ops, CORE_ADDR addr,
					    int len, int big_endian);

struct memory_read_result
{
  memory_read_result (ULONGEST begin_, ULONGEST end_,
		      kiv::unique_xmalloc_ptr<unsigned char> &&data_)
    : begin (begin_), end (end_), data (std::move (data_))
  {}

  ULONGEST begin;
  ULONGEST end;
  kiv::unique_xmalloc_ptr<unsigned char> data;
};

extern std::vector<memory_read_result> read_memory_robust
  (target_ops *ops, ULONGEST offset, LONGEST len);

extern int target_read_string (CORE_ADDR addr, int len, int width,
			       unsigned int fetchlimit,
			       kiv::unique_xmalloc_ptr<unsigned char> *buffer,
			       int *bytes_read);
extern kiv::unique_xmalloc_ptr<char> target_read_string
  (CORE_ADDR memaddr, int len, int *bytes_read = nullptr);

extern int target_search_memory (CORE_ADDR start_addr,
				 ULONGEST search_space_len,
				 const unsigned char *pattern,
				 ULONGEST pattern_len, CORE_ADDR *found_addrp);
extern bool target_verify_memory (const unsigned char *data,
				  CORE_ADDR memaddr, ULONGEST size);
extern bool simple_verify_memory (target_ops *ops,
				  const unsigned char *data,
				  CORE_ADDR lma, ULONGEST size);
extern std::vector<mem_region> target_memory_map ();
extern const target_section_table *target_get_section_table
  (target_ops *ops);
extern const target_section *target_section_by_addr (target_ops *ops,
						     CORE_ADDR addr);

/* While non-zero, reads show inserted breakpoint instructions.  */
extern int show_memory_breakpoints;

struct scoped_restore_show_memory_breakpoints
{
  explicit scoped_restore_show_memory_breakpoints (int show)
    : m_saved (show_memory_breakpoints)
  {
    show_memory_breakpoints = show;
  }
  ~scoped_restore_show_memory_breakpoints ()
  {
    show_memory_breakpoints = m_saved;
  }
  scoped_restore_show_memory_breakpoints
    (const scoped_restore_show_memory_breakpoints &) = delete;

private:
  int m_saved;
};

static inline scoped_restore_show_memory_breakpoints
make_scoped_restore_show_memory_breakpoints (int show)
{
  return scoped_restore_show_memory_breakpoints (show);
}

/* Entry points (target.cc).  */

enum terminal_ownership
{
  owner_inferior,
  owner_debugger_output,
  owner_debugger,
};

class target_terminal
{
public:
  target_terminal () = delete;

  static void init ();
  static void inferior ();
  static void restore_inferior ();
  static void ours ();
  static void ours_for_output ();
  static bool is_inferior () { return m_terminal_state == owner_inferior; }
  static bool is_ours () { return m_terminal_state == owner_debugger; }
  static bool is_ours_for_output ()
  { return m_terminal_state == owner_debugger_output; }
  static void info (const char *arg, int from_tty);

private:
  static terminal_ownership m_terminal_state;
};

extern bool target_supports_terminal_ours ();

extern void target_resume (ptid_t scope_ptid, int step, kiv_signal signal);
extern ptid_t target_wait (ptid_t ptid, target_waitstatus *status,
			   target_wait_flags options);
extern void target_commit_resumed ();
extern void target_async (bool enable);
extern bool target_can_async_p ();
extern bool target_can_async_p (target_ops *target);
extern bool target_is_async_p ();
extern bool target_is_non_stop_p ();
extern bool exists_non_stop_target ();
extern void target_stop (ptid_t ptid);
extern void target_interrupt ();
extern void target_pass_ctrlc ();
extern void target_stop_and_wait (ptid_t ptid);
extern void target_continue_no_signal (ptid_t ptid);
extern void target_continue (ptid_t ptid, enum kiv_signal signal);
extern void target_kill ();
extern void target_load (const char *arg, int from_tty);
extern void target_disconnect (const char *args, int from_tty);
extern void target_detach (inferior *inf, int from_tty);
extern void target_mourn_inferior (ptid_t ptid);
extern void generic_mourn_inferior ();
extern void target_follow_fork (inferior *inf, ptid_t child_ptid,
				target_waitkind fork_kind, bool follow_child,
				bool detach_fork);
extern void target_follow_exec (inferior *follow_inf, ptid_t ptid,
				const char *execd_pathname);
extern void target_fetch_registers (regcache *regcache, int regno);
extern void target_store_registers (regcache *regcache, int regs);
extern int target_insert_breakpoint (kivarch *arch,
				     bp_target_info *bp_tgt);
extern int target_remove_breakpoint (kivarch *arch, bp_target_info *bp_tgt,
				     enum remove_bp_reason reason);
extern const char *target_thread_name (thread_info *);
extern std::string target_pid_to_str (ptid_t ptid);
extern std::string normal_pid_to_str (ptid_t ptid);
extern void target_announce_attach (int from_tty, int pid);
extern void target_announce_detach (int from_tty);
extern const target_desc *target_read_description (target_ops *target);
extern int target_can_use_hardware_watchpoint (bptype type, int cnt,
					       int othertype);
extern bool target_can_lock_scheduler ();
extern void target_flash_erase (ULONGEST address, LONGEST length);
extern void target_flash_done ();
extern void target_update_thread_list ();
extern bool target_thread_alive (ptid_t ptid);
extern const char *target_extra_thread_info (thread_info *tp);
extern int target_core_of_thread (ptid_t ptid);
extern thread_info *target_thread_handle_to_thread_info
  (const unsigned char *thread_handle, int handle_len, inferior *inf);
extern kiv::array_view<const unsigned char> target_thread_info_to_thread_handle
  (thread_info *);
extern void target_rcmd (const char *command, ui_file *outbuf);
extern bool target_filesystem_is_local ();
extern bool target_supports_disable_randomization ();
extern bool target_supports_multi_process ();
extern void target_pass_signals (kiv::array_view<const unsigned char>);
extern void target_program_signals (kiv::array_view<const unsigned char>);
extern void target_files_info ();
extern void target_post_attach (int pid);
extern bool target_attach_no_wait ();
extern void target_prepare_to_store (regcache *regcache);
extern enum exec_direction_kind target_execution_direction ();
extern const char *target_pid_to_exec_file (int pid);
extern kivarch *target_thread_architecture (ptid_t ptid);
extern void target_thread_events (int enable);
extern bool target_supports_set_thread_options (kiv_thread_options options);
extern bool target_has_pending_events ();
extern bool target_can_execute_reverse ();
extern bool target_stopped_by_watchpoint ();
extern bool target_stopped_by_sw_breakpoint ();
extern bool target_supports_stopped_by_sw_breakpoint ();
extern bool target_stopped_by_hw_breakpoint ();
extern bool target_supports_stopped_by_hw_breakpoint ();
extern bool target_have_steppable_watchpoint ();
extern int target_can_do_single_step ();
extern int target_region_ok_for_hw_watchpoint (CORE_ADDR addr, int len);
extern int target_insert_watchpoint (CORE_ADDR addr, int len,
				     target_hw_bp_type type,
				     expression *cond);
extern int target_remove_watchpoint (CORE_ADDR addr, int len,
				     target_hw_bp_type type,
				     expression *cond);
extern int target_insert_hw_breakpoint (kivarch *arch,
					bp_target_info *bp_tgt);
extern int target_remove_hw_breakpoint (kivarch *arch,
					bp_target_info *bp_tgt);
extern int target_insert_fork_catchpoint (int pid);
extern int target_remove_fork_catchpoint (int pid);
extern int target_insert_vfork_catchpoint (int pid);
extern int target_remove_vfork_catchpoint (int pid);
extern int target_insert_exec_catchpoint (int pid);
extern int target_remove_exec_catchpoint (int pid);
extern int target_set_syscall_catchpoint
  (int pid, bool needed, int any_count,
   kiv::array_view<const int> syscall_counts);
extern void target_log_command (const char *p);
extern int target_find_memory_regions (find_memory_region_ftype func,
				       void *data);
extern kiv::unique_xmalloc_ptr<char> target_make_corefile_notes
  (mirt *abfd, int *size_p);
extern bool target_supports_dumpcore ();
extern void target_dumpcore (const char *filename);
extern x86_xsave_layout target_fetch_x86_xsave_layout ();
extern bool target_supports_memory_tagging ();
extern void target_prepare_to_generate_core ();
extern void target_done_generating_core ();
extern ptid_t target_get_ada_task_ptid (long lwp, ULONGEST tid);

struct objfile;
/* The address of the thread-local variable at OFFSET in OBJFILE's
   thread-local block, for the current thread.  */
extern CORE_ADDR target_translate_tls_address (objfile *objfile,
					       CORE_ADDR offset);

/* Target file I/O (target-fileio.cc).  */

extern int target_fileio_open (inferior *inf, const char *filename,
			       int flags, int mode, bool warn_if_slow,
			       fileio_error *target_errno);
extern int target_fileio_pwrite (int fd, const unsigned char *write_buf,
				 int len, ULONGEST offset,
				 fileio_error *target_errno);
extern int target_fileio_pread (int fd, unsigned char *read_buf, int len,
				ULONGEST offset, fileio_error *target_errno);
extern int target_fileio_fstat (int fd, struct stat *sb,
				fileio_error *target_errno);
extern int target_fileio_close (int fd, fileio_error *target_errno);
extern int target_fileio_unlink (inferior *inf, const char *filename,
				 fileio_error *target_errno);
extern std::optional<std::string> target_fileio_readlink
  (inferior *inf, const char *filename, fileio_error *target_errno);
extern LONGEST target_fileio_read_alloc (inferior *inf,
					 const char *filename,
					 unsigned char **buf_p);
extern kiv::unique_xmalloc_ptr<char> target_fileio_read_stralloc
  (inferior *inf, const char *filename);
extern void fileio_handles_invalidate_target (target_ops *targ);

/* Owns one target file handle.  */
class scoped_target_fd
{
public:
  explicit scoped_target_fd (int fd) noexcept : m_fd (fd) {}
  ~scoped_target_fd ();
  scoped_target_fd (const scoped_target_fd &) = delete;
  scoped_target_fd &operator= (const scoped_target_fd &) = delete;
  int get () const noexcept { return m_fd; }

private:
  int m_fd;
};

#endif /* DEBUGGER_TARGET_TARGET_H */
