/* Commands and settings: the classes that group commands for help, the
   kinds of setting values, and the registration functions through which
   every part of the debugger adds its commands and settings.

   The record of one command, cmd_list_element, and the lookup functions
   are in cli/cli-decode.h; the set/show actions in cli/cli-setshow.h.  */

#ifndef DEBUGGER_CLI_COMMAND_H
#define DEBUGGER_CLI_COMMAND_H

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

class ui_file;
class completion_tracker;
struct cmd_list_element;

/* Help classes of commands.  The negative values are help modes.  */
enum command_class : int32_t
{
  list_classes = -2,
  all_classes = -2,
  list_all = -1,
  all_commands = -1,
  class_none = -1,
  no_class = -1,
  class_run = 0,
  class_running = 0,
  class_vars = 1,
  class_data = 1,
  class_stack = 2,
  class_files = 3,
  class_support = 4,
  class_info = 5,
  class_status = 5,
  class_breakpoint = 6,
  class_breakpoints = 6,
  class_trace = 7,
  class_tracepoints = 7,
  class_alias = 8,
  class_aliases = 8,
  class_bookmark = 9,
  class_obscure = 10,
  class_maintenance = 11,
  class_internals = 11,
  class_tui = 12,
  class_user = 13,
  class_user_defined = 13,
  /* A show command that has no set twin.  */
  class_show_only = 14,
  no_set_class = 14,
};

/* Whether a command is an ordinary command or one half of a setting.  */
enum cmd_kind
{
  not_set_cmd = 0,
  set_cmd = 1,
  show_cmd = 2,
};

/* The kinds of setting values.  */
enum var_types
{
  var_boolean = 0,
  var_auto_boolean = 1,
  var_uinteger = 2,
  var_integer = 3,
  var_pinteger = 4,
  var_string = 5,
  var_string_noescape = 6,
  var_optional_filename = 7,
  var_filename = 8,
  var_enum = 9,
};

enum auto_boolean
{
  AUTO_BOOLEAN_TRUE = 0,
  AUTO_BOOLEAN_FALSE = 1,
  AUTO_BOOLEAN_AUTO = 2,
};

extern const char *const auto_boolean_enums[];
extern const char *const boolean_enums[];

/* A word accepted and shown in place of a number, such as "unlimited".
   An array of these ends with an entry whose TEXT is null.  */
struct literal_def
{
  const char *text;
  /* The number stored when the word is given, and shown as the word.  */
  int64_t stored_value;
  /* A typed number that also means the word.  */
  bool has_accepted_number;
  int64_t accepted_number;
};

extern const literal_def uinteger_unlimited_literals[];
extern const literal_def integer_unlimited_literals[];
extern const literal_def pinteger_unlimited_literals[];

/* Whether values of type T are what a setting of kind TYPE stores.  */
template<typename T>
inline bool
var_type_uses (var_types type)
{
  if (std::is_same<T, bool>::value)
    return type == var_boolean;
  if (std::is_same<T, enum auto_boolean>::value)
    return type == var_auto_boolean;
  if (std::is_same<T, unsigned int>::value)
    return type == var_uinteger;
  if (std::is_same<T, int>::value)
    return type == var_integer || type == var_pinteger;
  if (std::is_same<T, std::string>::value)
    return (type == var_string || type == var_string_noescape
	    || type == var_optional_filename || type == var_filename);
  if (std::is_same<T, const char *>::value)
    return type == var_enum;
  return false;
}

/* The accessor function types of a setting whose value lives behind
   functions rather than in a variable.  */
template<typename T>
struct setting_func_types
{
  using type = T;
  using set = void (*) (type);
  using get = type (*) ();
};

template<>
struct setting_func_types<std::string>
{
  using type = const std::string &;
  using set = void (*) (type);
  using get = type (*) ();
};

/* Reports a misuse of a setting as an internal error naming EXPR.  */
[[noreturn]] void setting_internal_error (const char *expr);

/* The value behind a set/show pair: either a variable or a pair of
   accessor functions.  Copies refer to the same value.  */
class setting
{
public:
  template<typename T>
  setting (var_types type, T *var, const literal_def *literals = nullptr)
    : m_var_type (type), m_var (var), m_literals (literals)
  {
    if (var == nullptr)
      setting_internal_error ("var != nullptr");
    if (!var_type_uses<T> (type))
      setting_internal_error ("var_type_uses<T> (type)");
  }

  /* A setting whose value lives behind SETTER and GETTER.  */
  template<typename T>
  static setting
  from_accessors (var_types type,
		  typename setting_func_types<T>::set setter,
		  typename setting_func_types<T>::get getter,
		  const literal_def *literals = nullptr)
  {
    if (getter == nullptr)
      setting_internal_error ("m_getter != nullptr");
    if (setter == nullptr)
      setting_internal_error ("m_setter != nullptr");
    if (!var_type_uses<T> (type))
      setting_internal_error ("var_type_uses<T> (type)");
    setting s (type, literals);
    s.m_getter = reinterpret_cast<erased_func> (getter);
    s.m_setter = reinterpret_cast<erased_func> (setter);
    return s;
  }

  var_types type () const { return m_var_type; }
  const literal_def *literals () const { return m_literals; }

  template<typename T>
  typename setting_func_types<T>::type get () const
  {
    if (!var_type_uses<T> (m_var_type))
      setting_internal_error ("var_type_uses<T> (m_var_type)");
    if (m_var != nullptr)
      return *static_cast<const T *> (m_var);
    if (m_getter == nullptr)
      setting_internal_error ("m_getter != nullptr");
    auto getter
      = reinterpret_cast<typename setting_func_types<T>::get> (m_getter);
    return getter ();
  }

  /* Stores V and returns whether the value really changed.  */
  template<typename T>
  bool set (const T &v)
  {
    T old = get<T> ();
    if (m_var != nullptr)
      *static_cast<T *> (m_var) = v;
    else
      {
	if (m_setter == nullptr)
	  setting_internal_error ("m_setter != nullptr");
	auto setter
	  = reinterpret_cast<typename setting_func_types<T>::set> (m_setter);
	setter (v);
      }
    return !(old == static_cast<T> (get<T> ()));
  }

private:
  using erased_func = void (*) ();

  setting (var_types type, const literal_def *literals)
    : m_var_type (type), m_literals (literals)
  {}

  var_types m_var_type;
  void *m_var = nullptr;
  const literal_def *m_literals = nullptr;
  erased_func m_getter = nullptr;
  erased_func m_setter = nullptr;
};

/* Text-valued settings compare by contents, not by pointer, except
   enumerations, whose values are pointers into the word array.  */
template<>
inline bool
setting::set<std::string> (const std::string &v)
{
  std::string old = get<std::string> ();
  if (m_var != nullptr)
    *static_cast<std::string *> (m_var) = v;
  else
    {
      if (m_setter == nullptr)
	setting_internal_error ("m_setter != nullptr");
      auto setter = reinterpret_cast<setting_func_types<std::string>::set>
	(m_setter);
      setter (v);
    }
  return old != get<std::string> ();
}

/* Function types of commands.  */
typedef void cmd_simple_func_ftype (const char *args, int from_tty);
typedef void cmd_func_ftype (const char *args, int from_tty,
			     cmd_list_element *c);
typedef void show_value_ftype (ui_file *file, int from_tty,
			       cmd_list_element *cmd, const char *value);
typedef void completer_ftype (cmd_list_element *, completion_tracker &,
			      const char *text, const char *word);
typedef void completer_handle_brkchars_ftype (cmd_list_element *,
					      completion_tracker &,
					      const char *text,
					      const char *word);
typedef void cmd_destroy_hook_ftype (cmd_list_element *c, void *context);

/* The command-list heads of the main prefixes (defined with the built-in
   commands).  */
extern cmd_list_element *cmdlist;
extern cmd_list_element *infolist;
extern cmd_list_element *enablelist;
extern cmd_list_element *disablelist;
extern cmd_list_element *deletelist;
extern cmd_list_element *detachlist;
extern cmd_list_element *killlist;
extern cmd_list_element *setlist;
extern cmd_list_element *unsetlist;
extern cmd_list_element *showlist;
extern cmd_list_element *setprintlist;
extern cmd_list_element *showprintlist;
extern cmd_list_element *sethistlist;
extern cmd_list_element *showhistlist;
extern cmd_list_element *setprintrawlist;
extern cmd_list_element *showprintrawlist;
extern cmd_list_element *setprinttypelist;
extern cmd_list_element *showprinttypelist;
extern cmd_list_element *setdebuglist;
extern cmd_list_element *showdebuglist;
extern cmd_list_element *setchecklist;
extern cmd_list_element *showchecklist;
extern cmd_list_element *setsourcelist;
extern cmd_list_element *showsourcelist;
extern cmd_list_element *setlogginglist;
extern cmd_list_element *showlogginglist;
extern cmd_list_element *setstylelist;
extern cmd_list_element *showstylelist;
extern cmd_list_element *maintenancelist;
extern cmd_list_element *maintenanceinfolist;
extern cmd_list_element *maintenanceprintlist;
extern cmd_list_element *maintenancechecklist;
extern cmd_list_element *maintenanceflushlist;
extern cmd_list_element *maintenance_set_cmdlist;
extern cmd_list_element *maintenance_show_cmdlist;
extern cmd_list_element *save_cmdlist;
extern cmd_list_element *setlocallist;
extern cmd_list_element *showlocallist;

/* Registration.  Each returns the new element.  */
extern cmd_list_element *add_cmd (const char *name, command_class theclass,
				  const char *doc, cmd_list_element **list);
extern cmd_list_element *add_cmd (const char *name, command_class theclass,
				  cmd_simple_func_ftype *fun, const char *doc,
				  cmd_list_element **list);
extern cmd_list_element *add_cmd_suppress_notification
  (const char *name, command_class theclass, cmd_simple_func_ftype *fun,
   const char *doc, cmd_list_element **list, bool *suppress_notification);
extern cmd_list_element *add_com (const char *name, command_class theclass,
				  cmd_simple_func_ftype *fun,
				  const char *doc);
extern cmd_list_element *add_com_suppress_notification
  (const char *name, command_class theclass, cmd_simple_func_ftype *fun,
   const char *doc, bool *suppress_notification);
extern cmd_list_element *add_info (const char *name,
				   cmd_simple_func_ftype *fun,
				   const char *doc);
extern cmd_list_element *add_prefix_cmd (const char *name,
					 command_class theclass,
					 cmd_simple_func_ftype *fun,
					 const char *doc,
					 cmd_list_element **subcommands,
					 int accepts_unknown,
					 cmd_list_element **list);
extern cmd_list_element *add_prefix_cmd_suppress_notification
  (const char *name, command_class theclass, cmd_simple_func_ftype *fun,
   const char *doc, cmd_list_element **subcommands, int accepts_unknown,
   cmd_list_element **list, bool *suppress_notification);
extern cmd_list_element *add_basic_prefix_cmd
  (const char *name, command_class theclass, const char *doc,
   cmd_list_element **subcommands, int accepts_unknown,
   cmd_list_element **list);
extern cmd_list_element *add_show_prefix_cmd
  (const char *name, command_class theclass, const char *doc,
   cmd_list_element **subcommands, int accepts_unknown,
   cmd_list_element **list);
extern cmd_list_element *add_abbrev_prefix_cmd
  (const char *name, command_class theclass, cmd_simple_func_ftype *fun,
   const char *doc, cmd_list_element **subcommands, int accepts_unknown,
   cmd_list_element **list);
extern cmd_list_element *add_alias_cmd (const char *name,
					cmd_list_element *target,
					command_class theclass,
					int abbreviation,
					cmd_list_element **list);
extern cmd_list_element *add_com_alias (const char *name,
					cmd_list_element *target,
					command_class theclass,
					int abbreviation);
extern cmd_list_element *add_info_alias (const char *name,
					 cmd_list_element *target,
					 int abbreviation);
extern cmd_list_element *deprecate_cmd (cmd_list_element *,
					const char *replacement);
extern void set_cmd_completer (cmd_list_element *, completer_ftype *);
extern void set_cmd_completer_handle_brkchars
  (cmd_list_element *, completer_handle_brkchars_ftype *);
extern void not_just_help_class_command (const char *args, int from_tty);

/* The set and show elements of one setting.  */
struct set_show_commands
{
  cmd_list_element *set, *show;
};

extern set_show_commands add_setshow_prefix_cmd
  (const char *name, command_class theclass, const char *set_doc,
   const char *show_doc, cmd_list_element **set_subcommands_list,
   cmd_list_element **show_subcommands_list,
   cmd_list_element **set_list, cmd_list_element **show_list);

/* Settings, each in a variable form (VAR and an optional SET_FUNC run
   after every successful set) and an accessor form (SETTER and GETTER).
   SHOW_FUNC may be null for the default "... is VALUE." sentence.  */

#define KIV_DECLARE_SETSHOW(NAME, T, ...)				\
  extern set_show_commands NAME						\
    (const char *name, command_class theclass, T *var, __VA_ARGS__	\
     const char *set_doc, const char *show_doc, const char *help_doc,	\
     cmd_func_ftype *set_func, show_value_ftype *show_func,		\
     cmd_list_element **set_list, cmd_list_element **show_list);	\
  extern set_show_commands NAME						\
    (const char *name, command_class theclass, __VA_ARGS__		\
     const char *set_doc, const char *show_doc, const char *help_doc,	\
     setting_func_types<T>::set set_func,				\
     setting_func_types<T>::get get_func,				\
     show_value_ftype *show_func,					\
     cmd_list_element **set_list, cmd_list_element **show_list)

KIV_DECLARE_SETSHOW (add_setshow_boolean_cmd, bool, );
KIV_DECLARE_SETSHOW (add_setshow_auto_boolean_cmd, enum auto_boolean, );
KIV_DECLARE_SETSHOW (add_setshow_uinteger_cmd, unsigned int, );
KIV_DECLARE_SETSHOW (add_setshow_uinteger_cmd, unsigned int,
		     const literal_def *literals,);
KIV_DECLARE_SETSHOW (add_setshow_integer_cmd, int, );
KIV_DECLARE_SETSHOW (add_setshow_integer_cmd, int,
		     const literal_def *literals,);
KIV_DECLARE_SETSHOW (add_setshow_pinteger_cmd, int,
		     const literal_def *literals,);
KIV_DECLARE_SETSHOW (add_setshow_zinteger_cmd, int, );
KIV_DECLARE_SETSHOW (add_setshow_zuinteger_cmd, unsigned int, );
KIV_DECLARE_SETSHOW (add_setshow_zuinteger_unlimited_cmd, int, );
KIV_DECLARE_SETSHOW (add_setshow_string_cmd, std::string, );
KIV_DECLARE_SETSHOW (add_setshow_string_noescape_cmd, std::string, );
KIV_DECLARE_SETSHOW (add_setshow_optional_filename_cmd, std::string, );
KIV_DECLARE_SETSHOW (add_setshow_filename_cmd, std::string, );

#undef KIV_DECLARE_SETSHOW

/* Enumerations: *VAR must already point at one of the words of ENUMLIST
   (the same pointer), and always does afterwards.  */
extern set_show_commands add_setshow_enum_cmd
  (const char *name, command_class theclass, const char *const *enumlist,
   const char **var, const char *set_doc, const char *show_doc,
   const char *help_doc, cmd_func_ftype *set_func,
   show_value_ftype *show_func, cmd_list_element **set_list,
   cmd_list_element **show_list);
extern set_show_commands add_setshow_enum_cmd
  (const char *name, command_class theclass, const char *const *enumlist,
   const char *set_doc, const char *show_doc, const char *help_doc,
   setting_func_types<const char *>::set set_func,
   setting_func_types<const char *>::get get_func,
   show_value_ftype *show_func, cmd_list_element **set_list,
   cmd_list_element **show_list);

/* Raised by commands that need an argument and got none:
   "Argument required (WHY).".  */
[[noreturn]] extern void error_no_arg (const char *why);

#endif /* DEBUGGER_CLI_COMMAND_H */
