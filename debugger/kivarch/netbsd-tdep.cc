/* The NetBSD and OpenBSD OS ABI layers: signal numbers, the NetBSD
   siginfo type, and stepping over their dynamic linkers' resolvers.  */

#include "debugger/kivarch/netbsd-tdep.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "debugger/kivarch/frame-links.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/target/xml-syscall.h"
#include "debugger/values/type.h"

/* Signal numbers 0 to 28 are the same on both systems and in
   kiv_signal.  */
static const int bsd_common_signal_count = 29;

enum kiv_signal
nbsd_kiv_signal_from_target (struct kivarch *kivarch, int signal)
{
  if (signal >= 0 && signal < bsd_common_signal_count)
    return (enum kiv_signal) signal;

  switch (signal)
    {
    case 29:
      return KIV_SIGNAL_INFO;
    case 30:
      return KIV_SIGNAL_USR1;
    case 31:
      return KIV_SIGNAL_USR2;
    case 32:
      return KIV_SIGNAL_PWR;
    }

  if (signal >= 33 && signal <= 63)
    return (enum kiv_signal) (signal - 33 + (int) KIV_SIGNAL_REALTIME_33);

  return KIV_SIGNAL_UNKNOWN;
}

int
nbsd_kiv_signal_to_target (struct kivarch *kivarch, enum kiv_signal signal)
{
  if ((int) signal >= 0 && (int) signal < bsd_common_signal_count)
    return (int) signal;

  switch (signal)
    {
    case KIV_SIGNAL_INFO:
      return 29;
    case KIV_SIGNAL_USR1:
      return 30;
    case KIV_SIGNAL_USR2:
      return 31;
    case KIV_SIGNAL_PWR:
      return 32;
    default:
      break;
    }

  if (signal >= KIV_SIGNAL_REALTIME_33 && signal <= KIV_SIGNAL_REALTIME_63)
    return (int) signal - (int) KIV_SIGNAL_REALTIME_33 + 33;

  return -1;
}

enum kiv_signal
obsd_kiv_signal_from_target (struct kivarch *kivarch, int signal)
{
  if (signal >= 0 && signal < bsd_common_signal_count)
    return (enum kiv_signal) signal;

  switch (signal)
    {
    case 29:
      return KIV_SIGNAL_INFO;
    case 30:
      return KIV_SIGNAL_USR1;
    case 31:
      return KIV_SIGNAL_USR2;
    }

  return KIV_SIGNAL_UNKNOWN;
}

int
obsd_kiv_signal_to_target (struct kivarch *kivarch, enum kiv_signal signal)
{
  if ((int) signal >= 0 && (int) signal < bsd_common_signal_count)
    return (int) signal;

  switch (signal)
    {
    case KIV_SIGNAL_INFO:
      return 29;
    case KIV_SIGNAL_USR1:
      return 30;
    case KIV_SIGNAL_USR2:
      return 31;
    default:
      return -1;
    }
}

/* The NetBSD siginfo type.  */

struct nbsd_kivarch_data
{
  struct type *siginfo_type = nullptr;
};

static const registry<kivarch>::key<nbsd_kivarch_data> nbsd_kivarch_data_handle;

static struct nbsd_kivarch_data *
get_nbsd_kivarch_data (struct kivarch *kivarch)
{
  struct nbsd_kivarch_data *result = nbsd_kivarch_data_handle.get (kivarch);
  if (result == nullptr)
    result = nbsd_kivarch_data_handle.emplace (kivarch);
  return result;
}

/* A typedef NAME of TARGET, as long as its target.  */
static struct type *
nbsd_typedef (struct kivarch *kivarch, struct type *target, const char *name)
{
  type_allocator alloc (kivarch);
  struct type *t
    = alloc.new_type (TYPE_CODE_TYPEDEF,
		      target->length () * kivarch_addressable_memory_unit_size
					    (kivarch) * 8,
		      name);
  t->set_target_type (target);
  return t;
}

/* A composite of CODE with the named fields, in order.  */
static struct type *
nbsd_composite (struct kivarch *kivarch, const char *name,
		enum type_code code,
		std::initializer_list<std::pair<const char *, struct type *>>
		  fields)
{
  struct type *t = arch_composite_type (kivarch, name, code);
  for (const auto &f : fields)
    append_composite_type_field (t, f.first, f.second);
  return t;
}

struct type *
nbsd_get_siginfo_type (struct kivarch *kivarch)
{
  nbsd_kivarch_data *nbsd_data = get_nbsd_kivarch_data (kivarch);
  if (nbsd_data->siginfo_type != nullptr)
    return nbsd_data->siginfo_type;

  const struct builtin_type *bt = builtin_type (kivarch);
  struct type *char_type = bt->builtin_char;
  struct type *int_type = bt->builtin_int;
  struct type *long_type = bt->builtin_long;
  struct type *void_ptr_type = bt->builtin_data_ptr;
  struct type *int32_type = bt->builtin_int32;
  struct type *uint32_type = bt->builtin_uint32;
  struct type *uint64_type = bt->builtin_uint64;

  struct type *pid_type = nbsd_typedef (kivarch, int32_type, "pid_t");
  struct type *uid_type = nbsd_typedef (kivarch, uint32_type, "uid_t");
  struct type *clock_type = nbsd_typedef (kivarch, int_type, "clock_t");
  struct type *lwpid_type = nbsd_typedef (kivarch, int32_type, "lwpid_t");

  struct type *sigval_type
    = nbsd_composite (kivarch, "sigval", TYPE_CODE_UNION,
		      { { "sival_int", int_type },
			{ "sival_ptr", void_ptr_type } });

  struct type *option_type
    = nbsd_composite (kivarch, "_option", TYPE_CODE_UNION,
		      { { "_pe_other_pid", pid_type },
			{ "_pe_lwp", lwpid_type } });

  struct type *reason_type
    = arch_composite_type (kivarch, nullptr, TYPE_CODE_UNION);

  append_composite_type_field
    (reason_type, "_rt",
     nbsd_composite (kivarch, nullptr, TYPE_CODE_STRUCT,
		     { { "_pid", pid_type }, { "_uid", uid_type },
		       { "_value", sigval_type } }));
  append_composite_type_field
    (reason_type, "_child",
     nbsd_composite (kivarch, nullptr, TYPE_CODE_STRUCT,
		     { { "_pid", pid_type }, { "_uid", uid_type },
		       { "_status", int_type }, { "_utime", clock_type },
		       { "_stime", clock_type } }));
  append_composite_type_field
    (reason_type, "_fault",
     nbsd_composite (kivarch, nullptr, TYPE_CODE_STRUCT,
		     { { "_addr", void_ptr_type }, { "_trap", int_type },
		       { "_trap2", int_type }, { "_trap3", int_type } }));
  append_composite_type_field
    (reason_type, "_poll",
     nbsd_composite (kivarch, nullptr, TYPE_CODE_STRUCT,
		     { { "_band", long_type }, { "_fd", int_type } }));
  append_composite_type_field
    (reason_type, "_syscall",
     nbsd_composite (kivarch, nullptr, TYPE_CODE_STRUCT,
		     { { "_sysnum", int_type },
		       { "_retval", init_vector_type (int_type, 2) },
		       { "_error", int_type },
		       { "_args", init_vector_type (uint64_type, 8) } }));
  append_composite_type_field
    (reason_type, "_ptrace_state",
     nbsd_composite (kivarch, nullptr, TYPE_CODE_STRUCT,
		     { { "_pe_report_event", int_type },
		       { "_option", option_type } }));

  struct type *ksiginfo_type
    = arch_composite_type (kivarch, "_ksiginfo", TYPE_CODE_STRUCT);
  append_composite_type_field (ksiginfo_type, "_signo", int_type);
  append_composite_type_field (ksiginfo_type, "_code", int_type);
  append_composite_type_field (ksiginfo_type, "_errno", int_type);
  /* 64-bit processes align the reason to the pointer size.  */
  if (kivarch_ptr_bit (kivarch) == 64)
    append_composite_type_field (ksiginfo_type, "_pad", int_type);
  append_composite_type_field (ksiginfo_type, "_reason", reason_type);

  struct type *siginfo_type
    = nbsd_composite (kivarch, "siginfo", TYPE_CODE_UNION,
		      { { "si_pad", init_vector_type (char_type, 128) },
			{ "_info", ksiginfo_type } });

  nbsd_data->siginfo_type = siginfo_type;
  return siginfo_type;
}

/* Whether PC is the address of the minimal symbol NAME.  */
static bool
pc_at_minimal_symbol (const char *name, CORE_ADDR pc)
{
  bound_minimal_symbol msym = lookup_bound_minimal_symbol (name);
  return msym.minsym != nullptr && msym.value_address () == pc;
}

CORE_ADDR
nbsd_skip_solib_resolver (struct kivarch *kivarch, CORE_ADDR pc)
{
  /* The binding entry returns into the bound function; stop at the
     caller instead.  */
  if (pc_at_minimal_symbol ("_rtld_bind_start", pc))
    return caller_pc_of_current_frame ();

  return trampoline_target_in_current_frame (pc);
}

CORE_ADDR
obsd_skip_solib_resolver (struct kivarch *kivarch, CORE_ADDR pc)
{
  if (pc_at_minimal_symbol ("_dl_bind", pc))
    return caller_pc_of_current_frame ();

  return trampoline_target_in_current_frame (pc);
}

bool
nbsd_pc_in_sigtramp (CORE_ADDR pc, const char *func_name)
{
  return func_name != nullptr && startswith (func_name, "__sigtramp");
}

/* The get_syscall_number component: NetBSD back ends read the number
   themselves; reaching this is a bug.  */
static LONGEST
nbsd_get_syscall_number (struct kivarch *kivarch, thread_info *thread)
{
  internal_error ("nbsd_get_sycall_number called");
}

void
nbsd_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  set_kivarch_kiv_signal_from_target (kivarch, nbsd_kiv_signal_from_target);
  set_kivarch_kiv_signal_to_target (kivarch, nbsd_kiv_signal_to_target);
  set_kivarch_skip_solib_resolver (kivarch, nbsd_skip_solib_resolver);
  set_kivarch_get_siginfo_type (kivarch, nbsd_get_siginfo_type);
  set_xml_syscall_file_name (kivarch, "syscalls/netbsd.xml");
  set_kivarch_get_syscall_number (kivarch, nbsd_get_syscall_number);
}

void
obsd_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  set_kivarch_kiv_signal_from_target (kivarch, obsd_kiv_signal_from_target);
  set_kivarch_kiv_signal_to_target (kivarch, obsd_kiv_signal_to_target);
}
