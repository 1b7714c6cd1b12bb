/* Reading the debugger's own settings as values: the workers of the
   $_kiv_setting family of convenience functions.  The functions
   themselves are registered once the value subsystem exists; these
   parts need no expression evaluation.  */

#ifndef DEBUGGER_CLI_CLI_SETTING_VALUES_H
#define DEBUGGER_CLI_CLI_SETTING_VALUES_H

#include <cstdint>
#include <string>

#include "debugger/cli/command.h"

/* The show command of the setting NAME in SHOW_LIST ("print elements"
   follows prefixes).  Anything that is not a setting is the error naming
   FNNAME and the list's prefix.  */
extern cmd_list_element *setting_cmd (const char *fnname,
				      cmd_list_element *show_list,
				      const char *name);

/* What a setting reads as: a number of the architecture's int or
   unsigned int type, void, or a string of the current language.  */
struct setting_value
{
  enum kind_type
  {
    int_value,
    unsigned_value,
    void_value,
    string_value,
  };

  kind_type kind = void_value;
  int64_t number = 0;
  std::string text;
};

/* The setting as text: what show prints for numbers and booleans, the
   stored string (unescaped) for strings, the word for enumerations.  */
extern setting_value str_value_from_setting (const setting &var);

/* The setting as a number where it is one (unlimited becomes the
   literal's accepted number), else as str_value_from_setting.  */
extern setting_value value_from_setting (const setting &var);

#endif /* DEBUGGER_CLI_CLI_SETTING_VALUES_H */
