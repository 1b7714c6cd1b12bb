/* The list of target connections and "info connections".  */

#include "debugger/target/target-connection.h"

#include <map>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/observable.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

/* The connections by number, in increasing order.  */
static std::map<int, process_stratum_target *> process_targets;

static int next_connection_number;

void
connection_list_add (process_stratum_target *t)
{
  if (t->connection_num == 0)
    {
      t->connection_num = ++next_connection_number;
      process_targets[t->connection_num] = t;
    }
}

void
connection_list_remove (process_stratum_target *t)
{
  /* Observers still see the number.  */
  kiv::observers::connection_removed.notify (t);
  process_targets.erase (t->connection_num);
  t->connection_num = 0;
}

std::string
make_target_connection_string (process_stratum_target *t)
{
  if (t->connection_string () != nullptr)
    return string_printf ("%s %s", t->shortname (), t->connection_string ());
  return t->shortname ();
}

static void
info_connections_command (const char *args, int from_tty)
{
  ui_out *uiout = current_uiout;

  size_t what_len = 0;
  int count = 0;
  for (const auto &it : process_targets)
    {
      if (!number_is_in_list (args, it.first))
	continue;
      ++count;
      what_len = std::max (what_len,
			   make_target_connection_string (it.second).size ());
    }

  if (count == 0)
    {
      uiout->message ("No connections.\n");
      return;
    }

  ui_out_emit_table table_emitter (uiout, 4, process_targets.size (),
				   "connections");

  uiout->table_header (1, ui_left, "current", "");
  uiout->table_header (4, ui_left, "number", "Num");
  /* One wider than the widest text, so that a text with a space still
     lines up.  */
  uiout->table_header (what_len + 1, ui_left, "what", "What");
  uiout->table_header (17, ui_left, "description", "Description");

  uiout->table_body ();

  process_stratum_target *current = current_inferior ()->process_target ();
  for (const auto &it : process_targets)
    {
      process_stratum_target *t = it.second;
      if (!number_is_in_list (args, it.first))
	continue;

      ui_out_emit_tuple tuple_emitter (uiout, nullptr);

      if (t == current)
	uiout->field_string ("current", "*");
      else
	uiout->field_skip ("current");

      uiout->field_signed ("number", t->connection_num);
      uiout->field_string ("what", make_target_connection_string (t));
      uiout->field_string ("description", t->longname ());
      uiout->text ("\n");
    }
}

void _initialize_target_connection ();
void
_initialize_target_connection ()
{
  add_info ("connections", info_connections_command,
	    "Target connections in use.\n\
Shows the list of target connections currently in use.");
}
