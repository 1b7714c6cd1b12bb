/* Automatic displays: expressions shown at every stop, with the display,
   undisplay, delete display, enable display, disable display and info
   display commands.  */

#include "debugger/values/display.h"

#include "debugger/cli/cli-style.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language-enum.h"
#include "debugger/lang/expression.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/printcmd.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/scoped-restore.h"

#include <algorithm>
#include <memory>
#include <vector>

struct display
{
  display (const char *exp_string_, expression_up &&exp_,
	   const struct format_data &format_)
    : exp_string (exp_string_),
      exp (std::move (exp_)),
      number (++display_number),
      format (format_),
      enabled_p (true)
  {
  }

  /* The text of the expression, as typed.  */
  std::string exp_string;
  /* The parsed expression, or none until parsed again.  */
  expression_up exp;
  int number;
  struct format_data format;
  bool enabled_p;

  static int display_number;
};

int display::display_number;

/* The displays, in creation order.  */
static std::vector<std::unique_ptr<struct display>> all_displays;

/* The number of the display being shown, -1 when none.  */
static int current_display_number = -1;

static void do_one_display (struct display *);

static void
display_command (const char *arg, int from_tty)
{
  int display_it = 1;
  const char *exp = arg;

  if (exp == 0)
    {
      do_displays ();
      return;
    }

  format_data fmt;
  if (*exp == '/')
    {
      exp++;
      fmt = parse_format_letters (&exp, 0, 0);
      if (fmt.size && fmt.format == 0)
	fmt.format = 'x';
      if (fmt.format == 'i' || fmt.format == 's')
	fmt.size = 'b';
    }
  else
    {
      fmt.format = 0;
      fmt.size = 0;
      fmt.count = 0;
      fmt.raw = false;
      fmt.show_tags = false;
    }

  expression_up expr = parse_expression (exp);

  all_displays.emplace_back (new display (exp, std::move (expr), fmt));

  if (from_tty && display_it)
    do_one_display (all_displays.back ().get ());

  dont_repeat ();
}

void
clear_displays ()
{
  all_displays.clear ();
}

/* Delete the display whose number is NUM.  */

static void
delete_display (struct display *display)
{
  auto iter = std::find_if (all_displays.begin (), all_displays.end (),
			    [=] (const std::unique_ptr<struct display> &item)
			    {
			      return item.get () == display;
			    });
  kiv_assert (iter != all_displays.end ());
  all_displays.erase (iter);
}

/* Call FUNCTION on each of the displays whose numbers are given in
   ARGS.  DATA is passed unmodified to FUNCTION.  */

static void
map_display_numbers (const char *args,
		     kiv::function_view<void (struct display *)> function)
{
  int num;

  if (args == NULL)
    error_no_arg ("one or more display numbers");

  number_or_range_parser parser (args);

  while (!parser.finished ())
    {
      const char *p = parser.cur_tok ();

      num = parser.get_number ();
      if (num == 0)
	warning ("bad display number at or near '%s'", p);
      else
	{
	  auto iter = std::find_if (all_displays.begin (),
				    all_displays.end (),
				    [num] (const std::unique_ptr<struct display>
					   &item)
				    {
				      return item->number == num;
				    });
	  if (iter == all_displays.end ())
	    kiv_printf ("No display number %d.\n", num);
	  else
	    function (iter->get ());
	}
    }
}

static void
undisplay_command (const char *args, int from_tty)
{
  if (args == NULL || *skip_spaces (args) == '\0')
    {
      if (query ("Delete all auto-display expressions? "))
	clear_displays ();
      dont_repeat ();
      return;
    }

  map_display_numbers (args, delete_display);
  dont_repeat ();
}

static void
do_one_display (struct display *d)
{
  int within_current_scope;

  if (!d->enabled_p)
    return;

  if (d->exp == NULL)
    {
      try
	{
	  d->exp = parse_expression (d->exp_string.c_str ());
	}
      catch (const kiv_exception_error &ex)
	{
	  /* Can't re-parse the expression.  Disable this display item.  */
	  d->enabled_p = false;
	  warning ("Unable to display \"%s\": %s",
		   d->exp_string.c_str (), ex.what ());
	  return;
	}
    }

  /* Displays without a block are shown everywhere.  */
  within_current_scope = 1;
  if (!within_current_scope)
    return;

  [[maybe_unused]] scoped_restore save_display_number
    = make_scoped_restore (&current_display_number, d->number);

  kiv_printf ("%d", d->number);
  kiv_printf (": ");
  if (d->format.size)
    {
      kiv_printf ("x/");
      if (d->format.count != 1)
	kiv_printf ("%d", d->format.count);
      kiv_printf ("%c", d->format.format);
      if (d->format.format != 'i' && d->format.format != 's')
	kiv_printf ("%c", d->format.size);
      kiv_printf (" ");

      kiv_puts (d->exp_string.c_str ());

      if (d->format.count != 1 || d->format.format == 'i')
	kiv_printf ("\n");
      else
	kiv_printf ("  ");

      try
	{
	  struct value *val;
	  CORE_ADDR addr;

	  val = evaluate_expression (d->exp.get ());
	  addr = value_as_address (val);
	  struct kivarch *arch = val->type ()->arch ();
	  if (d->format.format == 'i')
	    addr = kivarch_addr_bits_remove (arch, addr);
	  examine_memory (d->format, arch, addr);
	}
      catch (const kiv_exception_error &ex)
	{
	  kiv_printf ("%s", "");
	  fprintf_styled (kiv_stdout, metadata_style.style (),
			  "<error: %s>", ex.what ());
	  kiv_printf ("\n");
	}
    }
  else
    {
      struct value_print_options opts;

      if (d->format.format)
	kiv_printf ("/%c ", d->format.format);

      kiv_puts (d->exp_string.c_str ());
      kiv_printf (" = ");

      get_formatted_print_options (&opts, d->format.format);
      opts.raw = d->format.raw;

      try
	{
	  struct value *val;

	  val = evaluate_expression (d->exp.get ());
	  print_value_formatted (val, d->format.size, &opts, kiv_stdout);
	}
      catch (const kiv_exception_error &ex)
	{
	  fprintf_styled (kiv_stdout, metadata_style.style (),
			  "<error: %s>", ex.what ());
	}

      kiv_printf ("\n");
    }

  kiv_flush (kiv_stdout);
}

void
do_displays ()
{
  for (auto &d : all_displays)
    do_one_display (d.get ());
}

void
disable_display (int num)
{
  for (auto &d : all_displays)
    if (d->number == num)
      {
	d->enabled_p = false;
	return;
      }
  kiv_printf ("No display number %d.\n", num);
}

void
disable_current_display ()
{
  if (current_display_number >= 0)
    {
      disable_display (current_display_number);
      kiv_printf (kiv_stderr,
		  "Disabling display %d to "
		  "avoid infinite recursion.\n",
		  current_display_number);
    }
  current_display_number = -1;
}

static void
info_display_command (const char *ignore, int from_tty)
{
  if (all_displays.empty ())
    kiv_printf ("There are no auto-display expressions now.\n");
  else
    kiv_printf ("Auto-display expressions now in effect:\n\
Num Enb Expression\n");

  for (auto &d : all_displays)
    {
      kiv_printf ("%d:   %c  ", d->number, "ny"[(int) d->enabled_p]);
      if (d->format.size)
	kiv_printf ("/%d%c%c ", d->format.count, d->format.size,
		    d->format.format);
      else if (d->format.format)
	kiv_printf ("/%c ", d->format.format);
      kiv_puts (d->exp_string.c_str ());
      kiv_printf ("\n");
    }
}

/* Implementation of both the "disable display" and "enable display"
   commands.  ENABLE decides what to do.  */

static void
enable_disable_display_command (const char *args, int from_tty, bool enable)
{
  if (args == NULL || *skip_spaces (args) == '\0')
    {
      for (auto &d : all_displays)
	d->enabled_p = enable;
      return;
    }

  map_display_numbers (args,
		       [=] (struct display *d)
		       {
			 d->enabled_p = enable;
		       });
}

static void
enable_display_command (const char *args, int from_tty)
{
  enable_disable_display_command (args, from_tty, true);
}

static void
disable_display_command (const char *args, int from_tty)
{
  enable_disable_display_command (args, from_tty, false);
}

void _initialize_display ();
void
_initialize_display ()
{
  add_info ("display", info_display_command,
	    "Expressions to display when program stops, with code numbers.\n"
	    "Usage: info display");

  add_cmd ("undisplay", class_vars, undisplay_command,
	   "Cancel some expressions to be displayed when program stops.\n"
	   "Usage: undisplay [NUM]...\n"
	   "Arguments are the code numbers of the expressions to stop"
	   " displaying.\n"
	   "No argument means cancel all automatic-display expressions.\n"
	   "\"delete display\" has the same effect as this command.\n"
	   "Do \"info display\" to see current list of code numbers.",
	   &cmdlist);

  cmd_list_element *c
    = add_com ("display", class_vars, display_command,
	   "Print value of expression EXP each time the program stops.\n"
	   "Usage: display[/FMT] EXP\n"
	   "/FMT may be used before EXP as in the \"print\" command.\n"
	   "/FMT \"i\" or \"s\" or including a size-letter is allowed,\n"
	   "as in the \"x\" command, and then EXP is used to get the address"
	   " to examine\nand examining is done as in the \"x\" command.\n\n"
	   "With no argument, display all currently requested auto-display"
	   " expressions.\n"
	   "Use \"undisplay\" to cancel display requests previously made.");
  set_cmd_completer_handle_brkchars (c, display_and_x_command_completer);

  add_cmd ("display", class_vars, enable_display_command,
	   "Enable some expressions to be displayed when program stops.\n"
	   "Usage: enable display [NUM]...\n"
	   "Arguments are the code numbers of the expressions to resume"
	   " displaying.\n"
	   "No argument means enable all automatic-display expressions.\n"
	   "Do \"info display\" to see current list of code numbers.",
	   &enablelist);

  add_cmd ("display", class_vars, disable_display_command,
	   "Disable some expressions to be displayed when program stops.\n"
	   "Usage: disable display [NUM]...\n"
	   "Arguments are the code numbers of the expressions to stop"
	   " displaying.\n"
	   "No argument means disable all automatic-display expressions.\n"
	   "Do \"info display\" to see current list of code numbers.",
	   &disablelist);

  add_cmd ("display", class_vars, undisplay_command,
	   "Cancel some expressions to be displayed when program stops.\n"
	   "Usage: delete display [NUM]...\n"
	   "Arguments are the code numbers of the expressions to stop"
	   " displaying.\n"
	   "No argument means cancel all automatic-display expressions.\n"
	   "Do \"info display\" to see current list of code numbers.",
	   &deletelist);
}
