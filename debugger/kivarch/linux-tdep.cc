/* The Linux OS ABI layer.  */

#include "debugger/kivarch/linux-tdep.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/displaced-stepping.h"
#include "debugger/kivarch/linux-proc.h"
#include "debugger/objfiles/solib-svr4.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/top/observable.h"
#include "debugger/values/type.h"

#if __has_include ("debugger/corefile/auxv.h")
#include "debugger/corefile/auxv.h"
#define KIVARCH_HAVE_AUXV 1
#endif

/* Per-architecture data.  */
struct linux_kivarch_data
{
  /* Built on first request.  */
  struct type *cached_siginfo_type = nullptr;

  /* Displaced-stepping buffers to use; 0 turns displaced stepping off.  */
  int num_disp_step_buffers = 0;
};

static const registry<kivarch>::key<linux_kivarch_data>
  linux_kivarch_data_handle;

static linux_kivarch_data *
get_linux_kivarch_data (struct kivarch *kivarch)
{
  linux_kivarch_data *result = linux_kivarch_data_handle.get (kivarch);
  if (result == nullptr)
    result = linux_kivarch_data_handle.emplace (kivarch);
  return result;
}

/* Per-inferior data, dropped whenever the process image changes.  */
struct linux_info
{
  /* The vDSO: start address and length.  */
  CORE_ADDR vsyscall_start = 0;
  int vsyscall_length = 0;

  /* 0 not looked up yet, 1 found, -1 looked up and absent.  */
  int vsyscall_range_p = 0;

  /* Created by the first displaced step of the inferior.  */
  std::optional<displaced_step_buffers> disp_step_bufs;
};

static const registry<inferior>::key<linux_info> linux_inferior_data;

/* The data of INF, or null when it has none yet.  */
static linux_info *
get_linux_inferior_data (inferior *inf)
{
  return linux_inferior_data.get (inf);
}

/* The data of INF, created when missing.  */
static linux_info *
get_or_create_linux_inferior_data (inferior *inf)
{
  linux_info *info = linux_inferior_data.get (inf);
  if (info == nullptr)
    info = linux_inferior_data.emplace (inf);
  return info;
}

/* Forget what was learnt about INF's process image.  */
static void
invalidate_linux_cache_inf (inferior *inf)
{
  linux_inferior_data.clear (inf);
}

/* Signal numbers.  */

enum kiv_signal
linux_kiv_signal_from_target (struct kivarch *kivarch, int signal)
{
  switch (signal)
    {
    case 0:
      return KIV_SIGNAL_0;
    case 1:
      return KIV_SIGNAL_HUP;
    case 2:
      return KIV_SIGNAL_INT;
    case 3:
      return KIV_SIGNAL_QUIT;
    case 4:
      return KIV_SIGNAL_ILL;
    case 5:
      return KIV_SIGNAL_TRAP;
    case 6:
      return KIV_SIGNAL_ABRT;
    case 7:
      return KIV_SIGNAL_BUS;
    case 8:
      return KIV_SIGNAL_FPE;
    case 9:
      return KIV_SIGNAL_KILL;
    case 10:
      return KIV_SIGNAL_USR1;
    case 11:
      return KIV_SIGNAL_SEGV;
    case 12:
      return KIV_SIGNAL_USR2;
    case 13:
      return KIV_SIGNAL_PIPE;
    case 14:
      return KIV_SIGNAL_ALRM;
    case 15:
      return KIV_SIGNAL_TERM;
    case 16:
      /* SIGSTKFLT has no counterpart.  */
      return KIV_SIGNAL_UNKNOWN;
    case 17:
      return KIV_SIGNAL_CHLD;
    case 18:
      return KIV_SIGNAL_CONT;
    case 19:
      return KIV_SIGNAL_STOP;
    case 20:
      return KIV_SIGNAL_TSTP;
    case 21:
      return KIV_SIGNAL_TTIN;
    case 22:
      return KIV_SIGNAL_TTOU;
    case 23:
      return KIV_SIGNAL_URG;
    case 24:
      return KIV_SIGNAL_XCPU;
    case 25:
      return KIV_SIGNAL_XFSZ;
    case 26:
      return KIV_SIGNAL_VTALRM;
    case 27:
      return KIV_SIGNAL_PROF;
    case 28:
      return KIV_SIGNAL_WINCH;
    case 29:
      return KIV_SIGNAL_IO;
    case 30:
      return KIV_SIGNAL_PWR;
    case 31:
      return KIV_SIGNAL_SYS;
    case 32:
      return KIV_SIGNAL_REALTIME_32;
    case 64:
      return KIV_SIGNAL_REALTIME_64;
    }

  /* The real-time signals 33 to 63 are numbered in one run.  */
  if (signal >= 33 && signal <= 63)
    return (enum kiv_signal) (signal - 33 + (int) KIV_SIGNAL_REALTIME_33);

  return KIV_SIGNAL_UNKNOWN;
}

int
linux_kiv_signal_to_target (struct kivarch *kivarch, enum kiv_signal signal)
{
  switch (signal)
    {
    case KIV_SIGNAL_0:
      return 0;
    case KIV_SIGNAL_HUP:
      return 1;
    case KIV_SIGNAL_INT:
      return 2;
    case KIV_SIGNAL_QUIT:
      return 3;
    case KIV_SIGNAL_ILL:
      return 4;
    case KIV_SIGNAL_TRAP:
      return 5;
    case KIV_SIGNAL_ABRT:
      return 6;
    case KIV_SIGNAL_BUS:
      return 7;
    case KIV_SIGNAL_FPE:
      return 8;
    case KIV_SIGNAL_KILL:
      return 9;
    case KIV_SIGNAL_USR1:
      return 10;
    case KIV_SIGNAL_SEGV:
      return 11;
    case KIV_SIGNAL_USR2:
      return 12;
    case KIV_SIGNAL_PIPE:
      return 13;
    case KIV_SIGNAL_ALRM:
      return 14;
    case KIV_SIGNAL_TERM:
      return 15;
    case KIV_SIGNAL_CHLD:
      return 17;
    case KIV_SIGNAL_CONT:
      return 18;
    case KIV_SIGNAL_STOP:
      return 19;
    case KIV_SIGNAL_TSTP:
      return 20;
    case KIV_SIGNAL_TTIN:
      return 21;
    case KIV_SIGNAL_TTOU:
      return 22;
    case KIV_SIGNAL_URG:
      return 23;
    case KIV_SIGNAL_XCPU:
      return 24;
    case KIV_SIGNAL_XFSZ:
      return 25;
    case KIV_SIGNAL_VTALRM:
      return 26;
    case KIV_SIGNAL_PROF:
      return 27;
    case KIV_SIGNAL_WINCH:
      return 28;
    case KIV_SIGNAL_IO:
    case KIV_SIGNAL_POLL:
      return 29;
    case KIV_SIGNAL_PWR:
      return 30;
    case KIV_SIGNAL_SYS:
      return 31;
    case KIV_SIGNAL_REALTIME_32:
      return 32;
    case KIV_SIGNAL_REALTIME_64:
      return 64;
    default:
      break;
    }

  if (signal >= KIV_SIGNAL_REALTIME_33 && signal <= KIV_SIGNAL_REALTIME_63)
    return (int) signal - (int) KIV_SIGNAL_REALTIME_33 + 33;

  return -1;
}

/* The siginfo type.  */

/* A typedef NAME of TARGET, whose length comes from its target.  */
static struct type *
linux_typedef (struct kivarch *kivarch, struct type *target, const char *name)
{
  type_allocator alloc (kivarch);
  struct type *t = alloc.new_type (TYPE_CODE_TYPEDEF,
				   target->length () * 8, name);
  t->set_target_type (target);
  t->set_target_is_stub (true);
  return t;
}

/* A struct of the named fields, in order.  */
static struct type *
linux_struct (struct kivarch *kivarch,
	      std::initializer_list<std::pair<const char *, struct type *>>
		fields)
{
  struct type *t = arch_composite_type (kivarch, nullptr, TYPE_CODE_STRUCT);
  for (const auto &f : fields)
    append_composite_type_field (t, f.first, f.second);
  return t;
}

struct type *
linux_get_siginfo_type_with_fields (struct kivarch *kivarch,
				    linux_siginfo_extra_fields extra_fields)
{
  linux_kivarch_data *linux_kivarch_data = get_linux_kivarch_data (kivarch);
  if (linux_kivarch_data->cached_siginfo_type != nullptr)
    return linux_kivarch_data->cached_siginfo_type;

  type_allocator alloc (kivarch);
  struct type *int_type
    = init_integer_type (alloc, kivarch_int_bit (kivarch), 0, "int");
  struct type *uint_type
    = init_integer_type (alloc, kivarch_int_bit (kivarch), 1,
			 "unsigned int");
  struct type *long_type
    = init_integer_type (alloc, kivarch_long_bit (kivarch), 0, "long");
  struct type *short_type
    = init_integer_type (alloc, kivarch_short_bit (kivarch), 0, "short");
  struct type *void_ptr_type = builtin_type (kivarch)->builtin_data_ptr;

    struct type *sigval_type
    = arch_composite_type (kivarch, "sigval_t", TYPE_CODE_UNION);
  append_composite_type_field (sigval_type, "sival_int", int_type);
  append_composite_type_field (sigval_type, "sival_ptr", void_ptr_type);

  /* __pid_t, __uid_t, __clock_t */
  struct type *pid_type = linux_typedef (kivarch, int_type, "__pid_t");
  struct type *uid_type = linux_typedef (kivarch, uint_type, "__uid_t");
  struct type *clock_type = linux_typedef (kivarch, long_type, "__clock_t");

  /* _sifields */
  struct type *sifields_type
    = arch_composite_type (kivarch, nullptr, TYPE_CODE_UNION);

  {
    const int si_max_size = 128;
    int si_pad_size;
    int size_of_int = kivarch_int_bit (kivarch) / 8;

    /* The header (signo, errno, code) and, with 64-bit pointers, the
       alignment padding after it come out of the 128 bytes.  */
    if (kivarch_ptr_bit (kivarch) == 64)
      si_pad_size = (si_max_size / size_of_int) - 4;
    else
      si_pad_size = (si_max_size / size_of_int) - 3;
    append_composite_type_field (sifields_type, "_pad",
				 init_vector_type (int_type, si_pad_size));
  }

  append_composite_type_field (sifields_type, "_kill",
			       linux_struct (kivarch,
					     { { "si_pid", pid_type },
					       { "si_uid", uid_type } }));
  append_composite_type_field (sifields_type, "_timer",
			       linux_struct (kivarch,
					     { { "si_tid", int_type },
					       { "si_overrun", int_type },
					       { "si_sigval", sigval_type } }));
  append_composite_type_field (sifields_type, "_rt",
			       linux_struct (kivarch,
					     { { "si_pid", pid_type },
					       { "si_uid", uid_type },
					       { "si_sigval", sigval_type } }));
  append_composite_type_field (sifields_type, "_sigchld",
			       linux_struct (kivarch,
					     { { "si_pid", pid_type },
					       { "si_uid", uid_type },
					       { "si_status", int_type },
					       { "si_utime", clock_type },
					       { "si_stime", clock_type } }));

  /* _sigfault */
  struct type *sigfault_type
    = linux_struct (kivarch, { { "si_addr", void_ptr_type } });
  if (extra_fields & LINUX_SIGINFO_BOUNDS_FIELDS)
    {
      append_composite_type_field (sigfault_type, "_addr_lsb", short_type);
      append_composite_type_field (sigfault_type, "_addr_bnd",
				   linux_struct (kivarch,
						 { { "_lower", void_ptr_type },
						   { "_upper",
						     void_ptr_type } }));
    }
  append_composite_type_field (sifields_type, "_sigfault", sigfault_type);

  append_composite_type_field (sifields_type, "_sigpoll",
			       linux_struct (kivarch,
					     { { "si_band", long_type },
					       { "si_fd", int_type } }));
  append_composite_type_field (sifields_type, "_sigsys",
			       linux_struct (kivarch,
					     { { "_call_addr", void_ptr_type },
					       { "_syscall", int_type },
					       { "_arch", uint_type } }));

  /* struct siginfo */
  struct type *siginfo_type
    = arch_composite_type (kivarch, "siginfo", TYPE_CODE_STRUCT);
  append_composite_type_field (siginfo_type, "si_signo", int_type);
  append_composite_type_field (siginfo_type, "si_errno", int_type);
  append_composite_type_field (siginfo_type, "si_code", int_type);
  append_composite_type_field_aligned (siginfo_type,
				       "_sifields", sifields_type,
				       long_type->length ());

  linux_kivarch_data->cached_siginfo_type = siginfo_type;

  return siginfo_type;
}

/* The get_siginfo_type component: no extra fields.  */
static struct type *
linux_get_siginfo_type (struct kivarch *kivarch)
{
  return linux_get_siginfo_type_with_fields (kivarch, 0);
}

/* The core_pid_to_str component.  */
static std::string
linux_core_pid_to_str (struct kivarch *kivarch, ptid_t ptid)
{
  if (ptid.lwp () != 0)
    return string_printf ("LWP %ld", ptid.lwp ());

  return normal_pid_to_str (ptid);
}

/* The dynamic linker's layouts.  */

struct link_map_offsets *
linux_ilp32_fetch_link_map_offsets ()
{
  static link_map_offsets lmo;
  static link_map_offsets *lmp = nullptr;

  if (lmp == nullptr)
    {
      lmp = &lmo;

      lmo.r_version_offset = 0;
      lmo.r_version_size = 4;
      lmo.r_map_offset = 4;
      lmo.r_brk_offset = 8;
      lmo.r_ldsomap_offset = -1;
      lmo.r_next_offset = 20;

      lmo.link_map_size = 20;
      lmo.l_addr_offset = 0;
      lmo.l_name_offset = 4;
      lmo.l_ld_offset = 8;
      lmo.l_next_offset = 12;
      lmo.l_prev_offset = 16;
    }

  return lmp;
}

struct link_map_offsets *
linux_lp64_fetch_link_map_offsets ()
{
  static link_map_offsets lmo;
  static link_map_offsets *lmp = nullptr;

  if (lmp == nullptr)
    {
      lmp = &lmo;

      lmo.r_version_offset = 0;
      lmo.r_version_size = 4;
      lmo.r_map_offset = 8;
      lmo.r_brk_offset = 16;
      lmo.r_ldsomap_offset = -1;
      lmo.r_next_offset = 40;

      lmo.link_map_size = 40;
      lmo.l_addr_offset = 0;
      lmo.l_name_offset = 8;
      lmo.l_ld_offset = 16;
      lmo.l_next_offset = 24;
      lmo.l_prev_offset = 32;
    }

  return lmp;
}

/* Displaced stepping.  */

CORE_ADDR
linux_displaced_step_location (struct kivarch *kivarch)
{
  CORE_ADDR addr = 0;
  int bp_len;

  /* Without the auxiliary vector there is no entry point to use.  */
  bool found = false;
#ifdef KIVARCH_HAVE_AUXV
  found = target_auxv_search (AT_ENTRY, &addr) > 0;
#endif
  if (!found)
    throw_error (ERROR_NOT_SUPPORTED,
		 "Cannot find AT_ENTRY auxiliary vector entry.");

  addr = kivarch_convert_from_func_ptr_addr
    (kivarch, addr, current_inferior ()->top_target ());

  /* The breakpoint that may sit at the entry point is stepped over.  */
  kivarch_breakpoint_from_pc (kivarch, &addr, &bp_len);
  addr += bp_len * 2;

  return addr;
}

displaced_step_prepare_status
linux_displaced_step_prepare (struct kivarch *arch, thread_info *thread,
			      CORE_ADDR &displaced_pc)
{
  linux_info *per_inferior = get_or_create_linux_inferior_data (thread->inf);

  if (!per_inferior->disp_step_bufs.has_value ())
    {
      /* The buffers sit one after the other, from the location of the
	 thread's inferior's architecture.  */
      struct kivarch *inf_arch = thread->inf->arch ();
      CORE_ADDR disp_step_buf_addr
	= linux_displaced_step_location (inf_arch);
      int buf_len = kivarch_displaced_step_buffer_length (arch);

      linux_kivarch_data *kivarch_data = get_linux_kivarch_data (arch);
      kiv_assert (kivarch_data->num_disp_step_buffers > 0);

      std::vector<CORE_ADDR> buffers;
      for (int i = 0; i < kivarch_data->num_disp_step_buffers; i++)
	buffers.push_back (disp_step_buf_addr + i * buf_len);

      per_inferior->disp_step_bufs.emplace (buffers);
    }

  return per_inferior->disp_step_bufs->prepare (thread, displaced_pc);
}

displaced_step_finish_status
linux_displaced_step_finish (struct kivarch *arch, thread_info *thread,
			     const target_waitstatus &status)
{
  linux_info *per_inferior = get_linux_inferior_data (thread->inf);

  kiv_assert (per_inferior != nullptr);
  kiv_assert (per_inferior->disp_step_bufs.has_value ());

  return per_inferior->disp_step_bufs->finish (arch, thread, status);
}

const displaced_step_copy_insn_closure *
linux_displaced_step_copy_insn_closure_by_addr (inferior *inf, CORE_ADDR addr)
{
  linux_info *per_inferior = get_linux_inferior_data (inf);

  if (per_inferior == nullptr
      || !per_inferior->disp_step_bufs.has_value ())
    return nullptr;

  return per_inferior->disp_step_bufs->copy_insn_closure_by_addr (addr);
}

void
linux_displaced_step_restore_all_in_ptid (inferior *parent_inf, ptid_t ptid)
{
  linux_info *per_inferior = get_linux_inferior_data (parent_inf);

  if (per_inferior == nullptr
      || !per_inferior->disp_step_bufs.has_value ())
    return;

  per_inferior->disp_step_bufs->restore_in_ptid (ptid);
}

void
linux_init_abi (struct kivarch_info info, struct kivarch *kivarch,
		int num_disp_step_buffers)
{
  if (num_disp_step_buffers > 0)
    {
      linux_kivarch_data *kivarch_data = get_linux_kivarch_data (kivarch);
      kivarch_data->num_disp_step_buffers = num_disp_step_buffers;

      set_kivarch_displaced_step_prepare (kivarch,
					  linux_displaced_step_prepare);
      set_kivarch_displaced_step_finish (kivarch, linux_displaced_step_finish);
      set_kivarch_displaced_step_copy_insn_closure_by_addr
	(kivarch, linux_displaced_step_copy_insn_closure_by_addr);
      set_kivarch_displaced_step_restore_all_in_ptid
	(kivarch, linux_displaced_step_restore_all_in_ptid);
    }

  set_kivarch_core_pid_to_str (kivarch, linux_core_pid_to_str);
  set_kivarch_info_proc (kivarch, linux_info_proc);
  set_kivarch_core_info_proc (kivarch, linux_core_info_proc);
  set_kivarch_core_xfer_siginfo (kivarch, linux_core_xfer_siginfo);
  set_kivarch_read_core_file_mappings (kivarch,
				       linux_read_core_file_mappings);
  set_kivarch_find_memory_regions (kivarch, linux_find_memory_regions);
  set_kivarch_kiv_signal_from_target (kivarch,
				      linux_kiv_signal_from_target);
  set_kivarch_kiv_signal_to_target (kivarch, linux_kiv_signal_to_target);
  set_kivarch_get_siginfo_type (kivarch, linux_get_siginfo_type);
}

void _initialize_linux_tdep ();
void
_initialize_linux_tdep ()
{
  /* A new process image has its own vDSO and entry point.  */
  kiv::observers::inferior_exit.attach (invalidate_linux_cache_inf,
					"linux-tdep");
  kiv::observers::inferior_appeared.attach (invalidate_linux_cache_inf,
					    "linux-tdep");
  kiv::observers::inferior_execd.attach
    ([] (inferior *exec_inf, inferior *follow_inf)
       {
	 invalidate_linux_cache_inf (follow_inf);
       },
     "linux-tdep");
}
