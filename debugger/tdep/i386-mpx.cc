/* The Intel Memory Protection Extensions commands: reading and writing
   the bound-table entry of a pointer.  */

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/lang/expression.h"
#include "debugger/output/ui-out.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/target/target.h"
#include "debugger/tdep/i386-tdep.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"
#include "mirt/arch-info.h"

namespace
{

/* Whether the current architecture is an x86 one with MPX.  */
bool
mpx_supported (struct kivarch *kivarch)
{
  return (kivarch != nullptr
	  && kivarch_mirt_arch_info (kivarch)->arch == mirt_arch_i386
	  && i386_mpx_enabled ());
}

/* Read a data pointer of KIVARCH at ADDR.  */
CORE_ADDR
read_data_pointer (struct kivarch *kivarch, CORE_ADDR addr)
{
  struct type *ptr_type = builtin_type (kivarch)->builtin_data_ptr;
  int size = ptr_type->length ();
  kiv_byte buf[8];

  read_memory (addr, buf, size);
  return extract_unsigned_integer (buf, size, kivarch_byte_order (kivarch));
}

/* The address of the bound-table entry of pointer value ADDR.  */
CORE_ADDR
mpx_get_bt_entry (struct kivarch *kivarch, CORE_ADDR addr)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  bool is_64 = builtin_type (kivarch)->builtin_data_ptr->length () == 8;

  /* The bound directory base, from BNDCFGU.  */
  struct regcache *regcache = get_thread_regcache (inferior_thread ());
  ULONGEST bndcfgu;
  enum register_status status
    = regcache_raw_read_unsigned (regcache, tdep->bndcfgu_regnum, &bndcfgu);
  if (status != REG_VALID)
    error ("BNDCFGU register invalid, read status %d.", status);
  CORE_ADDR bd_base = bndcfgu & ~(CORE_ADDR) 0xfff;

  CORE_ADDR bd_entry_addr;
  if (is_64)
    bd_entry_addr = bd_base + (((addr & 0xfffffff00000) >> 20) << 3);
  else
    bd_entry_addr = bd_base + (((addr & 0xfffff000) >> 12) << 2);

  CORE_ADDR bd_entry = read_data_pointer (kivarch, bd_entry_addr);
  if ((bd_entry & 0x1) == 0)
    error ("Invalid bounds directory entry at %s.",
	   paddress (kivarch, bd_entry_addr));

  /* Clearing the valid bit gives the table's address.  */
  CORE_ADDR bt_addr;
  if (is_64)
    bt_addr = (bd_entry - 1) & ~(CORE_ADDR) 3;
  else
    bt_addr = (bd_entry - 1) & ~(CORE_ADDR) 2;

  if (is_64)
    return bt_addr + (((addr & 0xffff8) >> 3) << 5);
  return bt_addr + (((addr & 0xffc) >> 2) << 4);
}

void
mpx_print_bounds (struct kivarch *kivarch, const CORE_ADDR bt_entry[4])
{
  struct ui_out *uiout = current_uiout;
  bool is_64 = builtin_type (kivarch)->builtin_data_ptr->length () == 8;
  CORE_ADDR all_ones = is_64 ? ~(CORE_ADDR) 0 : 0xffffffff;

  if (bt_entry[0] == all_ones && bt_entry[1] == all_ones)
    {
      uiout->text ("Null bounds on map:");
      uiout->text (" pointer value = ");
      uiout->field_core_addr ("pointer-value", kivarch, bt_entry[2]);
      uiout->text (".");
      uiout->text ("\n");
      return;
    }

  CORE_ADDR upper = ~bt_entry[1] & all_ones;
  LONGEST size;
  if (is_64)
    size = (LONGEST) (upper - bt_entry[0]);
  else
    size = (int32_t) (uint32_t) (upper - bt_entry[0]);
  /* The upper bound is inclusive.  */
  if (size >= 0)
    size += 1;

  uiout->text ("{lbound = ");
  uiout->field_core_addr ("lower-bound", kivarch, bt_entry[0]);
  uiout->text (", ubound = ");
  uiout->field_core_addr ("upper-bound", kivarch, upper);
  uiout->text ("}: pointer value = ");
  uiout->field_core_addr ("pointer-value", kivarch, bt_entry[2]);
  uiout->text (", size = ");
  uiout->field_signed ("size", size);
  uiout->text (", metadata = ");
  uiout->field_core_addr ("metadata", kivarch, bt_entry[3]);
  uiout->text ("\n");
}

void
mpx_bound_show (const char *args, int from_tty)
{
  struct kivarch *kivarch = get_current_arch ();

  if (!mpx_supported (kivarch))
    {
      kiv_printf ("Intel Memory Protection Extensions not supported "
		  "on this target.\n");
      return;
    }

  if (args == nullptr)
    {
      kiv_printf ("Address of pointer variable expected.\n");
      return;
    }

  CORE_ADDR addr = parse_and_eval_address (args);
  CORE_ADDR bt_entry_addr = mpx_get_bt_entry (kivarch, addr);
  int ptr_size = builtin_type (kivarch)->builtin_data_ptr->length ();
  CORE_ADDR bt_entry[4];
  for (int i = 0; i < 4; i++)
    bt_entry[i] = read_data_pointer (kivarch, bt_entry_addr + i * ptr_size);

  mpx_print_bounds (kivarch, bt_entry);
}

void
mpx_bound_set (const char *args, int from_tty)
{
  struct kivarch *kivarch = get_current_arch ();

  if (!mpx_supported (kivarch))
    error ("Intel Memory Protection Extensions not supported on this "
	   "target.");

  if (args == nullptr)
    error ("Pointer value expected.");

  const char *input = args;
  CORE_ADDR addr = value_as_address (parse_to_comma_and_eval (&input));

  if (input[0] == ',')
    ++input;
  if (input[0] == '\0')
    error ("wrong number of arguments: missing lower and upper bound.");
  CORE_ADDR lower = value_as_address (parse_to_comma_and_eval (&input));

  if (input[0] == ',')
    ++input;
  if (input[0] == '\0')
    error ("Wrong number of arguments; Missing upper bound.");
  CORE_ADDR upper = value_as_address (parse_to_comma_and_eval (&input));

  CORE_ADDR bt_entry_addr = mpx_get_bt_entry (kivarch, addr);
  int ptr_size = builtin_type (kivarch)->builtin_data_ptr->length ();
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte buf[8];

  /* Read the first two words, then store the new bounds in them.  */
  read_data_pointer (kivarch, bt_entry_addr);
  read_data_pointer (kivarch, bt_entry_addr + ptr_size);

  store_unsigned_integer (buf, ptr_size, byte_order, lower);
  write_memory_with_notification (bt_entry_addr, buf, ptr_size);
  store_unsigned_integer (buf, ptr_size, byte_order, ~upper);
  write_memory_with_notification (bt_entry_addr + ptr_size, buf, ptr_size);
}

cmd_list_element *mpx_set_cmdlist;
cmd_list_element *mpx_show_cmdlist;

} /* namespace */

void _initialize_i386_mpx ();
void
_initialize_i386_mpx ()
{
  add_basic_prefix_cmd ("mpx", class_support,
			"Set Intel Memory Protection Extensions specific "
			"variables.",
			&mpx_set_cmdlist, 0, &setlist);
  add_show_prefix_cmd ("mpx", class_support,
		       "Show Intel Memory Protection Extensions specific "
		       "variables.",
		       &mpx_show_cmdlist, 0, &showlist);

  cmd_list_element *c
    = add_cmd ("bound", no_class, mpx_bound_show,
	       "Show the memory bounds for a given array/pointer storage in "
	       "the bound table.",
	       &mpx_show_cmdlist);
  deprecate_cmd (c, nullptr);

  c = add_cmd ("bound", no_class, mpx_bound_set,
	       "Set the memory bounds for a given array/pointer storage in "
	       "the bound table.",
	       &mpx_set_cmdlist);
  deprecate_cmd (c, nullptr);
}
