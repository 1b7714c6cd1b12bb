/* How the logging target shows the arguments and results of target
   operations.  Each formatter returns an owned string, so a line never
   depends on the ring of print cells holding several values at once.  */

#ifndef DEBUGGER_TARGET_TARGET_DEBUG_H
#define DEBUGGER_TARGET_TARGET_DEBUG_H

#include <string>

#include "debugger/target/target.h"
#include "kivsupport/common-debug.h"

static inline std::string
target_debug_print_int (LONGEST v)
{
  return plongest (v);
}

template<typename E>
static inline std::string
target_debug_print_numeric (E v)
{
  return plongest ((LONGEST) v);
}

template<typename E>
static inline std::string
target_debug_print_numeric (enum_flags<E> v)
{
  return plongest ((LONGEST) v.raw ());
}

static inline std::string
target_debug_print_target_waitkind (target_waitkind kind)
{
  return pulongest ((ULONGEST) kind);
}

static inline std::string
target_debug_print_size_t (size_t v)
{
  return pulongest (v);
}

static inline std::string
target_debug_print_bool (bool v)
{
  return v ? "true" : "false";
}

static inline std::string
target_debug_print_step (int step)
{
  return step ? "step" : "continue";
}

static inline std::string
target_debug_print_ptid_t (ptid_t ptid)
{
  return plongest (ptid.pid ());
}

static inline std::string
target_debug_print_kiv_signal (kiv_signal sig)
{
  return kiv_signal_to_name (sig);
}

static inline std::string
target_debug_print_target_waitstatus_p (target_waitstatus *status)
{
  return status->to_string ();
}

static inline std::string
target_debug_print_target_wait_flags (target_wait_flags options)
{
  return target_options_to_string (options);
}

static inline std::string
target_debug_print_kiv_thread_options (kiv_thread_options options)
{
  return to_string (options);
}

static inline std::string
target_debug_print_CORE_ADDR (CORE_ADDR addr)
{
  return core_addr_to_string (addr);
}

static inline std::string
target_debug_print_CORE_ADDR_p (CORE_ADDR *addr)
{
  return core_addr_to_string (*addr);
}

static inline std::string
target_debug_print_ULONGEST (ULONGEST v)
{
  return hex_string (v);
}

static inline std::string
target_debug_print_ULONGEST_p (ULONGEST *v)
{
  return hex_string (*v);
}

static inline std::string
target_debug_print_LONGEST (LONGEST v)
{
  return phex (v, 0);
}

static inline std::string
target_debug_print_LONGEST_p (LONGEST *v)
{
  return phex (*v, 0);
}

static inline std::string
target_debug_print_int_p (int *v)
{
  return plongest (*v);
}

static inline std::string
target_debug_print_const_char_p (const char *s)
{
  return s != nullptr ? s : "(null)";
}

static inline std::string
target_debug_print_std_string (const std::string &s)
{
  return s;
}

static inline std::string
target_debug_print_unique_xmalloc_ptr_char
  (const kiv::unique_xmalloc_ptr<char> &s)
{
  return s != nullptr ? s.get () : "(null)";
}

template<typename T>
static inline std::string
target_debug_print_host_address (const T *p)
{
  return host_address_to_string_1 ((const void *) p);
}

/* A reference argument is shown as the address it refers to.  */
template<typename T>
static inline std::string
target_debug_print_ref_address (const T &ref)
{
  return host_address_to_string_1 ((const void *) &ref);
}

static inline std::string
target_debug_print_host_address (find_memory_region_ftype func)
{
  return host_address_to_string_1 ((const void *) func);
}

static inline std::string
target_debug_print_address_of (uploaded_tsv **p)
{
  return host_address_to_string_1 (p);
}

static inline std::string
target_debug_print_uploaded_tp_pp (uploaded_tp **p)
{
  return host_address_to_string_1 (*p);
}

static inline std::string
target_debug_print_const_unsigned_char_pp (const unsigned char **p)
{
  return host_address_to_string_1 (*p);
}

static inline std::string
target_debug_print_traceframe_info_up (const traceframe_info_up &info)
{
  return host_address_to_string_1 (info.get ());
}

static inline std::string
target_debug_print_optional_string (const std::optional<std::string> &s)
{
  return s.has_value () ? *s : "(null)";
}

template<typename T>
static inline std::string
target_debug_print_vector (const std::vector<T> &v)
{
  return host_address_to_string_1 (v.data ());
}

static inline std::string
target_debug_print_array_view_int (kiv::array_view<const int> v)
{
  return host_address_to_string_1 (v.data ());
}

/* The placed address of a breakpoint location.  */
extern std::string target_debug_print_bp_target_info_p (bp_target_info *bp);

/* The architecture's printable name.  */
extern std::string target_debug_print_kivarch_p (kivarch *arch);

/* "{ SIGINT SIGTRAP }": the signals whose entries are set.  */
extern std::string target_debug_print_signals
  (kiv::array_view<const unsigned char> sigs);

/* "{ a ff }".  */
extern std::string target_debug_print_bytes
  (kiv::array_view<const unsigned char> bytes);
extern std::string target_debug_print_byte_vector
  (const kiv::byte_vector &bytes);

extern std::string target_debug_print_x86_xsave_layout
  (const x86_xsave_layout &layout);

#endif /* DEBUGGER_TARGET_TARGET_DEBUG_H */
