/* The interface for code generated at run time: reading the JIT
   descriptor and code entries from the inferior, registering each entry
   as an objfile read from the inferior's memory, and the commands.  */

#include "debugger/objfiles/jit.h"

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/extract-store-integer.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/symfile.h"
#include "debugger/target/target.h"
#include "debugger/top/observable.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"

static bool jit_debug = false;

#define jit_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (jit_debug, "jit", fmt, ##__VA_ARGS__)

static const char jit_break_name[] = "__jit_debug_register_code";
static const char jit_descriptor_name[] = "__jit_debug_descriptor";

jiter_objfile_data::~jiter_objfile_data () = default;

/* The descriptor as read from the inferior.  */
struct jit_descriptor
{
  uint32_t version;
  uint32_t action_flag;
  CORE_ADDR relevant_entry;
  CORE_ADDR first_entry;
};

/* A code entry as read from the inferior.  */
struct jit_code_entry
{
  CORE_ADDR next_entry;
  CORE_ADDR prev_entry;
  CORE_ADDR symfile_addr;
  uint64_t symfile_size;
};

/* Read JITER's descriptor into DESCRIPTOR; false, with a message, when
   it cannot be read.  */
static bool
jit_read_descriptor (kivarch *arch, jit_descriptor *descriptor,
		     struct objfile *jiter)
{
  kiv_assert (jiter != nullptr);
  jiter_objfile_data *objf_data = jiter->jiter_data.get ();
  kiv_assert (objf_data != nullptr);

  CORE_ADDR addr = objf_data->descriptor->value_address (jiter);
  jit_debug_printf ("descriptor_addr = %s", paddress (arch, addr));

  int ptr_size = kivarch_ptr_bit (arch) / 8;
  enum mirt_endian byte_order = kivarch_byte_order (arch);
  std::vector<kiv_byte> buf (8 + 2 * ptr_size);
  if (target_read_memory (addr, buf.data (), buf.size ()) != 0)
    {
      kiv_printf (kiv_stderr, "Unable to read JIT descriptor from remote "
		  "memory\n");
      return false;
    }

  descriptor->version = extract_unsigned_integer (&buf[0], 4, byte_order);
  descriptor->action_flag = extract_unsigned_integer (&buf[4], 4, byte_order);
  descriptor->relevant_entry = extract_unsigned_integer (&buf[8], ptr_size,
							 byte_order);
  descriptor->first_entry = extract_unsigned_integer (&buf[8 + ptr_size],
						      ptr_size, byte_order);
  return true;
}

/* Read the code entry at CODE_ADDR; errors are thrown.  */
static void
jit_read_code_entry (kivarch *arch, CORE_ADDR code_addr,
		     jit_code_entry *code_entry)
{
  int ptr_size = kivarch_ptr_bit (arch) / 8;
  /* The size field follows three pointers, aligned as a 64-bit integer
     of the architecture.  */
  int align = 8;
  if (ptr_size == 4 && kivarch_long_long_bit (arch) == 64)
    align = 4;
  int off = 3 * ptr_size;
  off = (off + (align - 1)) / align * align;

  std::vector<kiv_byte> entry (off + 8);
  if (target_read_memory (code_addr, entry.data (), entry.size ()) != 0)
    error ("Unable to read JIT code entry from remote memory!");

  enum mirt_endian byte_order = kivarch_byte_order (arch);
  code_entry->next_entry = extract_unsigned_integer (&entry[0], ptr_size,
						     byte_order);
  code_entry->prev_entry = extract_unsigned_integer (&entry[ptr_size],
						     ptr_size, byte_order);
  code_entry->symfile_addr = extract_unsigned_integer (&entry[2 * ptr_size],
						       ptr_size, byte_order);
  code_entry->symfile_size = extract_unsigned_integer (&entry[off], 8,
						       byte_order);
}

/* Open the image of CODE_ENTRY as an object file and read it.  */
static void
jit_mirt_try_read_symtab (const jit_code_entry &code_entry,
			  CORE_ADDR entry_addr, kivarch *arch)
{
  jit_debug_printf ("symfile_addr = %s, symfile_size = %s",
		    paddress (arch, code_entry.symfile_addr),
		    pulongest (code_entry.symfile_size));

  kiv_mirt_ref_ptr nbfd
    = kiv_mirt_open_from_target_memory (code_entry.symfile_addr,
					code_entry.symfile_size, nullptr);
  if (nbfd == nullptr)
    {
      kiv_puts ("Error opening JITed symbol file, ignoring it.\n",
		kiv_stderr);
      return;
    }
  if (!mirt_check_format (nbfd.get (), mirt_object))
    {
      kiv_printf (kiv_stderr, "JITed symbol file is not an object file, "
		  "ignoring it.\n");
      return;
    }

  const mirt_arch_info *b = mirt_get_arch_info (nbfd.get ());
  const mirt_arch_info *a = kivarch_mirt_arch_info (arch);
  if (a != nullptr && b != nullptr && a->compatible (a, b) != a)
    warning ("JITed object file architecture %s is not compatible with "
	     "target architecture %s.", b->printable_name,
	     a->printable_name);

  section_addr_info sai;
  for (asection *sec = nbfd->sections; sec != nullptr; sec = sec->next)
    if ((sec->flags & (SEC_ALLOC | SEC_LOAD)) != 0)
      sai.emplace_back (sec->vma, sec->name, sec->index);

  struct objfile *objfile
    = symbol_file_add_from_mirt (nbfd, nbfd->filename, symfile_add_flags (),
				 &sai, OBJF_SHARED | OBJF_NOT_FILENAME,
				 nullptr);
  objfile->jited_data
    = std::make_unique<jited_objfile_data> (entry_addr,
					    code_entry.symfile_addr,
					    code_entry.symfile_size);
}

static void
jit_register_code (kivarch *arch, CORE_ADDR entry_addr,
		   const jit_code_entry &code_entry)
{
  jit_debug_printf ("symfile_addr = %s, symfile_size = %s",
		    paddress (arch, code_entry.symfile_addr),
		    pulongest (code_entry.symfile_size));
  jit_mirt_try_read_symtab (code_entry, entry_addr, arch);
}

/* The JIT objfile of the code entry at ENTRY_ADDR, or null.  */
static struct objfile *
jit_find_objf_with_entry_addr (CORE_ADDR entry_addr)
{
  for (objfile *objf : current_program_space->objfiles ())
    if (objf->jited_data != nullptr && objf->jited_data->addr == entry_addr)
      return objf;
  return nullptr;
}

/* Look up the JIT symbols of the objfiles of PSPACE; they keep their
   data in jiter_data.  Planting the registration breakpoint comes with
   breakpoints.  */
static void
jit_breakpoint_re_set_internal (kivarch *arch, program_space *pspace)
{
  for (objfile *the_objfile : pspace->objfiles ())
    {
      if (the_objfile->skip_jit_symbol_lookup
	  || the_objfile->separate_debug_objfile_backlink != nullptr)
	continue;

      bound_minimal_symbol reg_symbol
	= lookup_minimal_symbol_text (jit_break_name, the_objfile);
      if (reg_symbol.minsym == nullptr || reg_symbol.value_address () == 0)
	{
	  the_objfile->skip_jit_symbol_lookup = true;
	  continue;
	}

      bound_minimal_symbol desc_symbol
	= lookup_minimal_symbol_linkage (jit_descriptor_name, the_objfile);
      if (desc_symbol.minsym == nullptr || desc_symbol.value_address () == 0)
	{
	  the_objfile->skip_jit_symbol_lookup = true;
	  continue;
	}

      if (the_objfile->jiter_data == nullptr)
	the_objfile->jiter_data
	  = std::make_unique<jiter_objfile_data> (the_objfile);
      jiter_objfile_data *objf_data = the_objfile->jiter_data.get ();
      objf_data->register_code = reg_symbol.minsym;
      objf_data->descriptor = desc_symbol.minsym;

      CORE_ADDR addr = reg_symbol.value_address ();
      jit_debug_printf ("breakpoint_addr = %s", paddress (arch, addr));
      objf_data->cached_code_address = addr;
    }
}

static void
jit_inferior_init (inferior *inf)
{
  kivarch *arch = inf->arch ();
  program_space *pspace = inf->pspace;
  if (arch == nullptr || pspace == nullptr)
    return;

  jit_debug_printf ("called");
  jit_breakpoint_re_set_internal (arch, pspace);

  for (objfile *jiter : pspace->objfiles ())
    {
      if (jiter->jiter_data == nullptr)
	continue;

      jit_descriptor descriptor;
      if (!jit_read_descriptor (arch, &descriptor, jiter))
	continue;
      if (descriptor.version != 1)
	{
	  kiv_printf (kiv_stderr, "Unsupported JIT protocol version %ld in "
		      "descriptor (expected 1)\n",
		      (long) descriptor.version);
	  continue;
	}

      for (CORE_ADDR cur_entry_addr = descriptor.first_entry;
	   cur_entry_addr != 0;)
	{
	  jit_code_entry cur_entry;
	  jit_read_code_entry (arch, cur_entry_addr, &cur_entry);
	  if (jit_find_objf_with_entry_addr (cur_entry_addr) == nullptr)
	    jit_register_code (arch, cur_entry_addr, cur_entry);
	  /* A list that loops back ends at an entry already known.  */
	  if (cur_entry.next_entry == cur_entry_addr)
	    break;
	  cur_entry_addr = cur_entry.next_entry;
	  if (jit_find_objf_with_entry_addr (cur_entry_addr) != nullptr)
	    break;
	}
    }
}

void
jit_breakpoint_re_set ()
{
  jit_breakpoint_re_set_internal (current_inferior ()->arch (),
				  current_program_space);
}

void
jit_event_handler (kivarch *arch, struct objfile *jiter)
{
  kiv_assert (jiter->jiter_data != nullptr);

  jit_descriptor descriptor;
  if (!jit_read_descriptor (arch, &descriptor, jiter))
    return;

  CORE_ADDR entry_addr = descriptor.relevant_entry;
  switch (descriptor.action_flag)
    {
    case 0:
      break;
    case 1:
      {
	jit_code_entry code_entry;
	jit_read_code_entry (arch, entry_addr, &code_entry);
	jit_register_code (arch, entry_addr, code_entry);
	break;
      }
    case 2:
      {
	struct objfile *jited = jit_find_objf_with_entry_addr (entry_addr);
	if (jited == nullptr)
	  kiv_printf (kiv_stderr, "Unable to find JITed code entry at "
		      "address: %s\n", paddress (arch, entry_addr));
	else
	  jited->unlink ();
	break;
      }
    default:
      error ("Unknown action_flag value in JIT descriptor!");
    }
}

/* Remove the objfiles of every code entry.  */
static void
jit_inferior_exit_hook (inferior *inf)
{
  for (objfile *objf : current_program_space->objfiles ())
    if (objf->jited_data != nullptr && objf->jited_data->addr != 0)
      {
	objf->unlink ();
	/* The list changed; start over.  */
	jit_inferior_exit_hook (inf);
	return;
      }
}

static void
maint_info_jit_cmd (const char *args, int from_tty)
{
  inferior *inf = current_inferior ();
  bool printed_header = false;
  std::optional<ui_out_emit_table> table_emitter;

  for (objfile *obj : inf->pspace->objfiles ())
    {
      if (obj->jited_data == nullptr)
	continue;

      if (!printed_header)
	{
	  int addr_width = 2 + kivarch_ptr_bit (obj->arch ()) / 4;
	  table_emitter.emplace (current_uiout, 3, -1,
				 "jit-created-objfiles");
	  current_uiout->table_header (std::max (22, addr_width), ui_left,
				       "jit_code_entry-address",
				       "jit_code_entry address");
	  current_uiout->table_header (std::max (15, addr_width), ui_left,
				       "symfile-address", "symfile address");
	  current_uiout->table_header (20, ui_left, "symfile-size",
				       "symfile size");
	  current_uiout->table_body ();
	  printed_header = true;
	}

      ui_out_emit_tuple tuple_emitter (current_uiout, "jit-objfile");
      current_uiout->field_core_addr ("jit_code_entry-address", obj->arch (),
				      obj->jited_data->addr);
      current_uiout->field_core_addr ("symfile-address", obj->arch (),
				      obj->jited_data->symfile_addr);
      current_uiout->field_unsigned ("symfile-size",
				     obj->jited_data->symfile_size);
      current_uiout->text ("\n");
    }
}

static void
show_jit_debug (ui_file *file, int from_tty, cmd_list_element *c,
		const char *value)
{
  kiv_printf (file, "JIT debugging is %s.\n", value);
}

void _initialize_jit ();
void
_initialize_jit ()
{
  add_setshow_boolean_cmd ("jit", class_maintenance, &jit_debug,
			   "Set JIT debugging.",
			   "Show JIT debugging.",
			   "When set, JIT debugging is enabled.",
			   nullptr, show_jit_debug,
			   &setdebuglist, &showdebuglist);

  add_cmd ("jit", class_maintenance, maint_info_jit_cmd,
	   "Print information about JIT-ed code objects.",
	   &maintenanceinfolist);

  kiv::observers::inferior_created.attach (jit_inferior_init, "jit");
  kiv::observers::inferior_exit.attach (jit_inferior_exit_hook, "jit");
}
