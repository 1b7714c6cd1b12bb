/* Reading the debugger's own settings as values.  */

#include "debugger/cli/cli-setting-values.h"

#include <string>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

cmd_list_element *
setting_cmd (const char *fnname, cmd_list_element *show_list,
	     const char *name)
{
  const char *a0 = name;
  /* Unknown and ambiguous names are refused below, with the one message
     that says what is expected.  */
  cmd_list_element *cmd = lookup_cmd_1 (&a0, show_list, nullptr, nullptr, 0);

  if (cmd == nullptr || cmd == CMD_LIST_AMBIGUOUS || cmd->type != show_cmd
      || !cmd->var.has_value () || *skip_spaces (a0) != '\0')
    {
      /* The full name of the list's prefix command: "show" or
	 "maintenance show".  */
      std::string prefix;
      if (show_list != nullptr && show_list->prefix != nullptr)
	for (const std::string &word : show_list->prefix->command_components ())
	  {
	    if (!prefix.empty ())
	      prefix += " ";
	    prefix += word;
	  }
      error ("First argument of %s must be a valid setting of the '%s' "
	     "command.", fnname, prefix.c_str ());
    }
  return cmd;
}

/* The string kinds and enumerations, as themselves.  */
static setting_value
string_kind_value (const setting &var)
{
  setting_value v;
  v.kind = setting_value::string_value;
  if (var.type () == var_enum)
    {
      const char *word = var.get<const char *> ();
      v.text = word != nullptr ? word : "";
    }
  else
    v.text = var.get<std::string> ();
  return v;
}

setting_value
str_value_from_setting (const setting &var)
{
  switch (var.type ())
    {
    case var_boolean:
    case var_auto_boolean:
    case var_uinteger:
    case var_integer:
    case var_pinteger:
      {
	setting_value v;
	v.kind = setting_value::string_value;
	v.text = get_setshow_command_value_string (var);
	return v;
      }
    case var_string:
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
    case var_enum:
      return string_kind_value (var);
    }
  internal_error ("%s", "bad var_type");
}

setting_value
value_from_setting (const setting &var)
{
  setting_value v;
  switch (var.type ())
    {
    case var_uinteger:
    case var_integer:
    case var_pinteger:
      {
	int64_t value = (var.type () == var_uinteger
			 ? (int64_t) var.get<unsigned int> ()
			 : (int64_t) var.get<int> ());
	v.kind = (var.type () == var_uinteger ? setting_value::unsigned_value
		  : setting_value::int_value);
	v.number = value;
	if (var.literals () != nullptr)
	  for (const literal_def *l = var.literals (); l->text != nullptr; l++)
	    if (value == l->stored_value)
	      {
		if (l->has_accepted_number)
		  v.number = l->accepted_number;
		else
		  {
		    v.kind = setting_value::void_value;
		    v.number = 0;
		  }
		break;
	      }
	return v;
      }
    case var_boolean:
      v.kind = setting_value::int_value;
      v.number = var.get<bool> () ? 1 : 0;
      return v;
    case var_auto_boolean:
      v.kind = setting_value::int_value;
      switch (var.get<enum auto_boolean> ())
	{
	case AUTO_BOOLEAN_TRUE:
	  v.number = 1;
	  break;
	case AUTO_BOOLEAN_FALSE:
	  v.number = 0;
	  break;
	case AUTO_BOOLEAN_AUTO:
	  v.number = -1;
	  break;
	}
      return v;
    case var_string:
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
    case var_enum:
      return string_kind_value (var);
    }
  internal_error ("%s", "bad var_type");
}
