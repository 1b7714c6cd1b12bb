/* Dash options of commands: a command describes its options once, as a
   table of option_def records grouped with the object that receives
   their values; the framework parses them at the start of the argument
   text, documents them, and makes set/show commands on the same
   variables.  */

#ifndef DEBUGGER_CLI_CLI_OPTION_H
#define DEBUGGER_CLI_CLI_OPTION_H

#include <optional>
#include <string>

#include "debugger/cli/command.h"
#include "kivsupport/array-view.h"

namespace kiv {
namespace option {

/* One option.  The typed constructors below fill it, so that the
   accessor returns the right type for the option's kind.  */
struct option_def
{
  using erased_accessor = void (*) ();

  const char *name;
  var_types type;
  /* Words accepted in place of a number (integer kinds), or null.  */
  const literal_def *literals;
  /* The typed accessor, erased; VAR_ADDRESS casts it back.  */
  erased_accessor erased_var_address;
  /* Where the value lives for the context object CTX.  */
  void *(*var_address) (const option_def &, void *ctx);
  /* var_enum: the permitted words, null-terminated.  */
  const char *const *enum_values;
  /* False makes a boolean option a flag without a value.  */
  bool takes_argument;
  show_value_ftype *show_printer;
  /* Options without SET_TEXT are left out of generated help.  */
  const char *set_text;
  const char *show_text;
  const char *help_text;

  /* The variable of type T behind this option for CTX.  */
  template<typename T>
  T *var (void *ctx) const { return static_cast<T *> (var_address (*this,
								    ctx)); }

protected:
  option_def (const char *name_, var_types type_,
	      const literal_def *literals_, erased_accessor erased_,
	      void *(*var_address_) (const option_def &, void *),
	      const char *const *enum_values_, bool takes_argument_,
	      show_value_ftype *show_printer_, const char *set_text_,
	      const char *show_text_, const char *help_text_)
    : name (name_), type (type_), literals (literals_),
      erased_var_address (erased_), var_address (var_address_),
      enum_values (enum_values_), takes_argument (takes_argument_),
      show_printer (show_printer_), set_text (set_text_),
      show_text (show_text_), help_text (help_text_)
  {}

  /* Calls the typed accessor of OPT (a T *(*) (Context *)).  */
  template<typename Context, typename T>
  static void *call_accessor (const option_def &opt, void *ctx)
  {
    auto fn = reinterpret_cast<T *(*) (Context *)> (opt.erased_var_address);
    return fn (static_cast<Context *> (ctx));
  }

  template<typename Context, typename T>
  static erased_accessor erase (T *(*fn) (Context *))
  {
    return reinterpret_cast<erased_accessor> (fn);
  }
};

/* -NAME alone sets a bool.  */
template<typename Context>
struct flag_option_def : option_def
{
  flag_option_def (const char *name_, bool *(*accessor) (Context *),
		   const char *set_text_, const char *help_text_ = nullptr)
    : option_def (name_, var_boolean, nullptr, erase (accessor),
		  call_accessor<Context, bool>, nullptr, false, nullptr,
		  set_text_, nullptr, help_text_)
  {}
};

/* -NAME [on|off].  */
template<typename Context>
struct boolean_option_def : option_def
{
  boolean_option_def (const char *name_, bool *(*accessor) (Context *),
		      show_value_ftype *show_printer_, const char *set_text_,
		      const char *show_text_ = nullptr,
		      const char *help_text_ = nullptr)
    : option_def (name_, var_boolean, nullptr, erase (accessor),
		  call_accessor<Context, bool>, nullptr, true, show_printer_,
		  set_text_, show_text_, help_text_)
  {}
};

/* -NAME NUMBER, with optional literal words: the three integer kinds
   differ only in the variable's type and the kind's range.  */
template<typename Context, typename T, var_types Kind>
struct numeric_option_def : option_def
{
  numeric_option_def (const char *name_, T *(*accessor) (Context *),
		      const literal_def *literals_,
		      show_value_ftype *show_printer_,
		      const char *set_text_, const char *show_text_ = nullptr,
		      const char *help_text_ = nullptr)
    : option_def (name_, Kind, literals_, erase (accessor),
		  call_accessor<Context, T>, nullptr, true, show_printer_,
		  set_text_, show_text_, help_text_)
  {}
};

/* Unsigned.  */
template<typename Context>
using uinteger_option_def
  = numeric_option_def<Context, unsigned int, var_uinteger>;

/* Signed.  */
template<typename Context>
using integer_option_def = numeric_option_def<Context, int, var_integer>;

/* Non-negative, usually with "unlimited".  */
template<typename Context>
using pinteger_option_def = numeric_option_def<Context, int, var_pinteger>;

/* -NAME STRING, one word that may be quoted.  */
template<typename Context>
struct string_option_def : option_def
{
  string_option_def (const char *name_,
		     std::string *(*accessor) (Context *),
		     show_value_ftype *show_printer_, const char *set_text_,
		     const char *show_text_ = nullptr,
		     const char *help_text_ = nullptr)
    : option_def (name_, var_string, nullptr, erase (accessor),
		  call_accessor<Context, std::string>, nullptr, true,
		  show_printer_, set_text_, show_text_, help_text_)
  {}
};

/* -NAME WORD, one of ENUM_VALUES.  */
template<typename Context>
struct enum_option_def : option_def
{
  enum_option_def (const char *name_, const char *const *enum_values_,
		   const char **(*accessor) (Context *),
		   show_value_ftype *show_printer_, const char *set_text_,
		   const char *show_text_ = nullptr,
		   const char *help_text_ = nullptr)
    : option_def (name_, var_enum, nullptr, erase (accessor),
		  call_accessor<Context, const char *>, enum_values_, true,
		  show_printer_, set_text_, show_text_, help_text_)
  {}
};

/* A table of options and the object holding their variables.  */
struct option_def_group
{
  kiv::array_view<const option_def> options;
  void *ctx;
};

enum process_options_mode
{
  /* Options only when the text has a "--" word; unknown ones are
     errors.  */
  options_need_delimiter = 0,
  /* No "--" needed; an unknown option is an error.  */
  unknown_option_is_error = 1,
  /* No "--" needed; an unknown option starts the operands (unless a
     "--" follows).  */
  unknown_option_is_operand = 2,
};

/* The value parsed for one option; a string is owned and moves.  */
union option_value_scalar
{
  bool boolean;
  unsigned int uinteger;
  int integer;
  const char *enumeration;
};

struct option_value
{
  option_value_scalar scalar {};
  std::string string;
};

struct option_def_and_value
{
  const option_def &option;
  void *ctx;
  std::optional<option_value> value;
};

/* Parses the options at the start of *ARGS, storing their values, and
   leaves *ARGS at the operands.  True when an option was processed.  */
extern bool process_options (const char **args, process_options_mode mode,
			     kiv::array_view<const option_def_group> groups);

/* Completion over the options at the start of *ARGS.  True means the
   caller must not complete anything itself; otherwise *ARGS is left at
   the operands.  */
extern bool complete_options (completion_tracker &tracker, const char **args,
			      process_options_mode mode,
			      kiv::array_view<const option_def_group> groups);

/* Offers every option as "-NAME".  */
extern void complete_on_all_options
  (completion_tracker &tracker,
   kiv::array_view<const option_def_group> groups);

/* TEMPLATE with "%OPTIONS%" replaced by the descriptions of the
   options.  */
extern std::string build_help (const char *help_tmpl,
			       kiv::array_view<const option_def_group> groups);

/* A set/show pair for each option, on the variables of DATA.  */
extern void add_setshow_cmds_for_options
  (command_class cmd_class, void *data,
   kiv::array_view<const option_def> options,
   cmd_list_element **set_list, cmd_list_element **show_list);

} /* namespace option */
} /* namespace kiv */

#endif /* DEBUGGER_CLI_CLI_OPTION_H */
