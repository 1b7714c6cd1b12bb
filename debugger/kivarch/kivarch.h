/* The architecture vector: one record per combination of processor
   variant, byte order, OS ABI and target description, through which every
   processor back end describes data layout, registers, calling
   conventions and instruction-level hooks.

   The rest of the debugger reads and writes its components only through
   the generated accessors declared in kivarch-gen.h (kivarch_pc_regnum,
   set_kivarch_pc_regnum, kivarch_read_pc_p, ...).  The list of
   components is debugger/kivarch/kivarch-components.txt.  */

#ifndef DEBUGGER_KIVARCH_KIVARCH_H
#define DEBUGGER_KIVARCH_KIVARCH_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/kivarch/extract-store-integer.h"
#include "debugger/kivarch/osabi.h"
#include "kivsupport/array-view.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/function-view.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/ptid.h"
#include "kivsupport/registry.h"
#include "kivsupport/signals.h"
#include "kivsupport/unique-xmalloc-ptr.h"
#include "mirt/mirt.h"

struct kivarch;
struct obstack;
struct floatformat;
struct type;
struct value;
struct frame_id;
class frame_info_ptr;
struct regcache;
class readable_regcache;
class ui_file;
class ui_out;
struct agent_expr;
struct axs_value;
struct bp_target_info;
struct disassemble_info;
struct disasm_options_and_args_t;
struct solib_ops;
struct objfile;
struct obj_section;
struct minimal_symbol;
struct symbol;
struct target_ops;
struct target_desc;
struct tdesc_arch_data;
struct thread_info;
struct inferior;
struct target_waitstatus;
struct regset;
struct reggroup;
struct dwarf2_frame_state;
struct mem_range;
struct syscalls_info;
struct stap_parse_info;
struct ravenscar_arch_ops;
struct x86_xsave_layout;
struct mirt_build_id;

namespace expr
{
class operation;
typedef std::unique_ptr<operation> operation_up;
}

/* Qualifier flags of a type; the enumeration itself belongs to the type
   system, which declares it with this underlying type.  */
enum type_instance_flag_value : unsigned;
typedef enum_flags<type_instance_flag_value> type_instance_flags;

/* The status of a register in a register buffer.  */
enum register_status : signed char
{
  /* Not fetched yet, or invalidated.  */
  REG_UNKNOWN = 0,
  /* The buffer holds the register's value.  */
  REG_VALID = 1,
  /* The value cannot be had; its bytes read as zeros.  */
  REG_NOT_AVAILABLE = -1
};

/* How a function returns a value of a given type.  */
enum return_value_convention
{
  /* In registers; the architecture transferred it.  */
  RETURN_VALUE_REGISTER_CONVENTION,
  /* In memory, at an address the caller cannot find afterwards.  */
  RETURN_VALUE_STRUCT_CONVENTION,
  /* In memory, and the address is returned in a register: read it from
     there.  */
  RETURN_VALUE_ABI_RETURNS_ADDRESS,
  /* In memory, and the caller kept the address in a register: read it
     from there.  */
  RETURN_VALUE_ABI_PRESERVES_ADDRESS
};

/* How an inferior call gets the callee's value back.  */
enum function_call_return_method
{
  /* In registers.  */
  return_method_normal = 0,
  /* Through a hidden first parameter.  */
  return_method_hidden_param = 1,
  /* In memory at an address passed by the caller.  */
  return_method_struct = 2
};

/* Values of the call_dummy_location component.  */
enum call_dummy_location_type
{
  ON_STACK = 0,
  AT_ENTRY_POINT = 1
};

/* Which tag of a tagged memory address.  */
enum class memtag_type
{
  /* The tag carried by the pointer.  */
  logical = 0,
  /* The tag of the memory it points to.  */
  allocation
};

/* Results of preparing a displaced step.  */
enum displaced_step_prepare_status
{
  DISPLACED_STEP_PREPARE_STATUS_OK = 0,
  /* Displaced stepping cannot be used for this step.  */
  DISPLACED_STEP_PREPARE_STATUS_CANT = 1,
  /* Every usable buffer is busy: try again later.  */
  DISPLACED_STEP_PREPARE_STATUS_UNAVAILABLE = 2
};

/* Results of finishing a displaced step.  */
enum displaced_step_finish_status
{
  DISPLACED_STEP_FINISH_STATUS_OK = 0,
  /* The instruction did not run (the thread stopped on a signal).  */
  DISPLACED_STEP_FINISH_STATUS_NOT_EXECUTED = 1
};

/* The request of the info proc command.  */
enum info_proc_what : int
{
  INFO_PROC_MINIMAL = 0,
  INFO_PROC_MAPPINGS = 1,
  INFO_PROC_STATUS = 2,
  INFO_PROC_STAT = 3,
  INFO_PROC_CMDLINE = 4,
  INFO_PROC_EXE = 5,
  INFO_PROC_CWD = 6,
  INFO_PROC_FILES = 7,
  INFO_PROC_ALL = 8
};

/* What the architecture's copy step of a displaced step returns, and its
   fix-up step receives.  Back ends derive their own.  */
struct displaced_step_copy_insn_closure
{
  virtual ~displaced_step_copy_insn_closure () = default;
};

typedef std::unique_ptr<displaced_step_copy_insn_closure>
  displaced_step_copy_insn_closure_up;

/* A closure that holds a copy of the instruction bytes.  */
struct buf_displaced_step_copy_insn_closure
  : displaced_step_copy_insn_closure
{
  explicit buf_displaced_step_copy_insn_closure (int buf_size)
    : buf (buf_size)
  {}

  std::vector<kiv_byte> buf;
};

/* Base of the processor back ends' private data of a vector.  */
struct kivarch_tdep_base
{
  virtual ~kivarch_tdep_base () = default;
};

typedef std::unique_ptr<kivarch_tdep_base> kivarch_tdep_up;

/* The callback of iterate_over_regset_sections: one register set of a
   core file, by section name, the sizes to supply from and collect into,
   the set, a human-readable description, and the caller's data.  */
typedef void (iterate_over_regset_sections_cb) (const char *sect_name,
						int supply_size,
						int collect_size,
						const struct regset *regset,
						const char *human_name,
						void *cb_data);

/* The callback of find_memory_regions.  */
typedef int (*find_memory_region_ftype) (CORE_ADDR addr,
					 unsigned long size, int read,
					 int write, int exec, int modified,
					 bool memory_tagged, void *data);

/* The callback of iterate_over_objfiles_in_search_order: true stops the
   walk.  */
using iterate_over_objfiles_in_search_order_cb_ftype
  = kiv::function_view<bool (struct objfile *)>;

/* The callbacks of read_core_file_mappings: first the number of
   mappings, then each mapping.  */
using read_core_file_mappings_pre_loop_ftype
  = kiv::function_view<void (ULONGEST count)>;
using read_core_file_mappings_loop_ftype
  = kiv::function_view<void (int num, ULONGEST start, ULONGEST end,
			     ULONGEST file_ofs, const char *filename,
			     const struct mirt_build_id *build_id)>;

/* Prints a vector's private data at the end of its dump.  */
typedef void (kivarch_dump_tdep_ftype) (struct kivarch *kivarch,
					struct ui_file *file);

/* A request for an architecture vector.  */
struct kivarch_info
{
  const struct mirt_arch_info *mirt_arch_info = nullptr;
  enum mirt_endian byte_order = MIRT_ENDIAN_UNKNOWN;
  enum mirt_endian byte_order_for_code = MIRT_ENDIAN_UNKNOWN;
  mirt *amirt = nullptr;
  struct tdesc_arch_data *tdesc_data = nullptr;
  enum kiv_osabi osabi = KIV_OSABI_UNKNOWN;
  const struct target_desc *target_desc = nullptr;
};

/* The vectors one family has made, most recently used first.  */
struct kivarch_list
{
  struct kivarch *kivarch;
  struct kivarch_list *next;
};

/* A family's init function: a vector for INFO, made before (found in
   ARCHES) or new; null to reject the request.  */
typedef struct kivarch *(kivarch_init_ftype) (struct kivarch_info info,
					      struct kivarch_list *arches);

/* Which machines of its architecture a family offers to the user.  */
typedef bool (kivarch_supports_machine_ftype) (const struct mirt_arch_info *);

/* The "arch" debug level: 1 logs selections and dumps new vectors, 2 also
   logs every getter call.  */
extern unsigned int kivarch_debug;

#include "debugger/kivarch/kivarch-gen.h"

/* Fixed fields, copied from the request when the vector is made.  */
extern const struct mirt_arch_info *kivarch_mirt_arch_info
  (struct kivarch *kivarch);
extern enum mirt_endian kivarch_byte_order (struct kivarch *kivarch);
extern enum mirt_endian kivarch_byte_order_for_code (struct kivarch *kivarch);
extern enum kiv_osabi kivarch_osabi (struct kivarch *kivarch);
extern const struct target_desc *kivarch_target_desc (struct kivarch *kivarch);

/* The back end's private data, or null.  */
extern kivarch_tdep_base *kivarch_tdep_1 (struct kivarch *kivarch);

/* The private data as the back end's own class TDEP.  */
template<typename TDEP>
static inline TDEP *
kivarch_tdep (struct kivarch *kivarch)
{
  kivarch_tdep_base *tdep = kivarch_tdep_1 (kivarch);
  return static_cast<TDEP *> (tdep);
}

/* Whether the vector has passed verification.  */
extern bool kivarch_initialized_p (struct kivarch *kivarch);

/* The obstack on which back ends keep data that lives as long as the
   vector.  */
extern struct obstack *kivarch_obstack (struct kivarch *kivarch);

/* A copy of STRING on the vector's obstack.  */
extern char *kivarch_obstack_strdup (struct kivarch *kivarch,
				     const char *string);

/* Raw plus pseudo registers.  */
static inline int
kivarch_num_cooked_regs (struct kivarch *kivarch)
{
  return kivarch_num_regs (kivarch) + kivarch_num_pseudo_regs (kivarch);
}

/* A new vector for INFO with every default, owning TDEP.  */
extern struct kivarch *kivarch_alloc (const struct kivarch_info *info,
				      kivarch_tdep_up tdep);

/* Release a vector that an init function made but does not return.  */
extern void kivarch_free (struct kivarch *kivarch);

/* Print every component of KIVARCH on FILE.  */
extern void kivarch_dump (struct kivarch *kivarch, struct ui_file *file);

/* The per-vector data slots of other subsystems.  */
template<>
struct registry_accessor<kivarch>
{
  static registry<kivarch> *get (struct kivarch *kivarch);
};

/* Registration and selection.  */

/* Register the family of processor ARCH.  */
extern void kivarch_register (enum mirt_architecture arch,
			      kivarch_init_ftype *init,
			      kivarch_dump_tdep_ftype *dump_tdep = nullptr,
			      kivarch_supports_machine_ftype *supports_machine
				= nullptr);

/* The first vector in ARCHES that matches INFO's record, byte order, OS
   ABI and target description.  */
extern struct kivarch_list *kivarch_list_lookup_by_info
  (struct kivarch_list *arches, const struct kivarch_info *info);

/* Complete INFO from the user's settings, the object file, the target
   description and the defaults.  */
extern void kivarch_info_fill (struct kivarch_info *info);

/* The vector for INFO, made and verified if new; null when no family
   accepts the request.  */
extern struct kivarch *kivarch_find_by_info (struct kivarch_info info);

/* Re-select the current architecture from INFO; 1 when a vector was
   found.  */
extern int kivarch_update_p (struct kivarch_info info);

/* The vector for the object file ABFD, or null.  */
extern struct kivarch *kivarch_from_mirt (mirt *abfd);

/* Make the vector for ABFD current; error when there is none.  */
extern void set_kivarch_from_file (mirt *abfd);

/* Select the first architecture at start-up.  */
extern void initialize_current_architecture ();

/* The printable names of every machine the families offer.  */
extern std::vector<const char *> kivarch_printable_names ();

/* The architecture of the selected frame, or of the current inferior.  */
extern struct kivarch *get_current_arch ();

/* The byte order the user forced, or MIRT_ENDIAN_UNKNOWN.  */
extern enum mirt_endian selected_byte_order ();

/* The architecture name the user forced, or null.  */
extern const char *selected_architecture_name ();

#endif /* DEBUGGER_KIVARCH_KIVARCH_H */
