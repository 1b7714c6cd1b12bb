/* The language settings: "set language", "set check range",
   "set case-sensitive"; the unknown language; and the hooks through
   which values and types print in the current language.  */

#include "debugger/lang/language.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/lang/c-lang.h"
#include "debugger/lang/demangle.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/filename-language.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "kivsupport/errors.h"
#include "kivsupport/host-services.h"

/* The language of code of unknown language.  */

class unknown_language : public language_defn
{
public:
  unknown_language ()
    : language_defn (language_unknown)
  {
  }

  const char *name () const override
  { return "unknown"; }

  const char *natural_name () const override
  { return "Unknown"; }

  void language_arch_info (struct kivarch *arch,
			   struct language_arch_info *lai) const override
  {
    lai->set_string_char_type (builtin_type (arch)->builtin_char);
    lai->set_bool_type (builtin_type (arch)->builtin_int);
  }

  kiv::unique_xmalloc_ptr<char> demangle_symbol (const char *mangled,
						 int options) const override
  {
    return kiv_demangle (mangled, options);
  }

  void print_type (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const struct type_print_options *flags) const override
  {
    error ("type printing not implemented for language \"%s\"",
	   natural_name ());
  }

  void value_print (struct value *val, struct ui_file *stream,
		    const struct value_print_options *options) const override
  {
    error ("value printing not implemented for language \"%s\"",
	   natural_name ());
  }

  void value_print_inner
    (struct value *val, struct ui_file *stream, int recurse,
     const struct value_print_options *options) const override
  {
    error ("inner value printing not implemented for language \"%s\"",
	   natural_name ());
  }

  int parser (struct parser_state *ps) const override
  {
    error ("expression parsing not implemented for language \"%s\"",
	   natural_name ());
  }

  void emitchar (int ch, struct type *chtype,
		 struct ui_file *stream, int quoter) const override
  {
    error ("emit character not implemented for language \"%s\"",
	   natural_name ());
  }

  void printchar (int ch, struct type *chtype,
		  struct ui_file *stream) const override
  {
    error ("print character not implemented for language \"%s\"",
	   natural_name ());
  }

  void printstr (struct ui_file *stream, struct type *elttype,
		 const kiv_byte *string, unsigned int length,
		 const char *encoding, int force_ellipses,
		 const struct value_print_options *options) const override
  {
    error ("print string not implemented for language \"%s\"",
	   natural_name ());
  }

  void print_typedef (struct type *type, struct symbol *new_symbol,
		      struct ui_file *stream) const override
  {
    error ("print typedef not implemented for language \"%s\"",
	   natural_name ());
  }

  bool is_string_type_p (struct type *type) const override
  {
    type = check_typedef (type);
    while (type->code () == TYPE_CODE_REF)
      {
	type = type->target_type ();
	type = check_typedef (type);
      }
    return (type->code () == TYPE_CODE_STRING);
  }

  const char *name_of_this () const override
  { return "this"; }

  bool store_sym_names_in_linkage_form_p () const override
  { return true; }
};

static unknown_language unknown_language_defn;

/* The words of "set language".  */
static std::vector<const char *> language_names;
static const char *language_setting_value;

/* The language of the selected frame, or language_unknown.  Frames
   come with the frame layer; until then there is none.  */

static enum language
get_frame_language_or_unknown ()
{
  return language_unknown;
}

static const char *
get_language ()
{
  if (language_mode == 0)
    return "auto";
  return current_language->name ();
}

static void
set_language_setting (const char *language)
{
  if (strcmp (language, "local") == 0 || strcmp (language, "auto") == 0)
    {
      language_mode = 0;
      enum language flang = get_frame_language_or_unknown ();
      if (flang != language_unknown)
	set_language (flang);
      else
	set_initial_language ();
      expected_language = current_language;
      return;
    }

  for (const auto &lang : language_defn::languages)
    {
      if (lang != nullptr && strcmp (lang->name (), language) == 0)
	{
	  language_mode = 1;
	  set_language (lang->la_language);
	  expected_language = current_language;
	  return;
	}
    }

  internal_error ("Couldn't find language `%s' in known languages list.",
		  language);
}

static void
show_language_command (struct ui_file *file, int from_tty,
		       struct cmd_list_element *c, const char *value)
{
  if (language_mode == 0)
    kiv_printf (file,
		"The current source language is \"auto; currently %s\".\n",
		current_language->name ());
  else
    kiv_printf (file, "The current source language is \"%s\".\n",
		current_language->name ());

  /* The frame mismatch warning needs frames.  */
}

void
language_info ()
{
  if (expected_language == current_language)
    return;

  expected_language = current_language;
  kiv_printf ("Current language:  %s\n", get_language ());
  show_language_command (kiv_stdout, 1, nullptr, nullptr);
}

/* "set check range".  */

static const char *const range_check_names[] = { "on", "off", "warn", "auto",
						 nullptr };
static const char *range;

static void
show_range_command (struct ui_file *file, int from_tty,
		    struct cmd_list_element *c, const char *value)
{
  if (range_mode_auto)
    {
      const char *tmp;

      switch (range_check)
	{
	case 2:
	  tmp = "on";
	  break;
	case 0:
	  tmp = "off";
	  break;
	case 1:
	  tmp = "warn";
	  break;
	default:
	  internal_error ("Unrecognized range check setting.");
	}

      kiv_printf (file, "Range checking is \"auto; currently %s\".\n", tmp);
    }
  else
    kiv_printf (file, "Range checking is \"%s\".\n", value);

  if (range_check == 1
      || (range_check == 2)
	 != current_language->range_checking_on_by_default ())
    warning ("the current range check setting "
	     "does not match the language.");
}

static void
set_range_command (const char *ignore, int from_tty,
		   struct cmd_list_element *c)
{
  if (strcmp (range, "on") == 0)
    {
      range_check = 2;
      range_mode_auto = false;
    }
  else if (strcmp (range, "warn") == 0)
    {
      range_check = 1;
      range_mode_auto = false;
    }
  else if (strcmp (range, "off") == 0)
    {
      range_check = 0;
      range_mode_auto = false;
    }
  else if (strcmp (range, "auto") == 0)
    {
      range_mode_auto = true;
      set_range_case ();
      return;
    }
  else
    internal_error ("Unrecognized range check setting: \"%s\"", range);

  if (range_check == 1
      || (range_check == 2)
	 != current_language->range_checking_on_by_default ())
    warning ("the current range check setting "
	     "does not match the language.");
}

/* "set case-sensitive".  */

static const char *const case_sensitive_names[] = { "on", "off", "auto",
						    nullptr };
static const char *case_sensitive;

static void
show_case_command (struct ui_file *file, int from_tty,
		   struct cmd_list_element *c, const char *value)
{
  if (case_mode_auto)
    {
      const char *tmp;

      switch (case_sensitivity)
	{
	case 0:
	  tmp = "on";
	  break;
	case 1:
	  tmp = "off";
	  break;
	default:
	  internal_error ("Unrecognized case-sensitive setting.");
	}

      kiv_printf (file,
		  "Case sensitivity in name search is \"auto; "
		  "currently %s\".\n",
		  tmp);
    }
  else
    kiv_printf (file, "Case sensitivity in name search is \"%s\".\n",
		value);

  if (case_sensitivity != current_language->case_sensitivity ())
    warning ("the current case sensitivity setting does not match "
	     "the language.");
}

static void
set_case_command (const char *ignore, int from_tty,
		  struct cmd_list_element *c)
{
  if (strcmp (case_sensitive, "on") == 0)
    {
      case_sensitivity = 0;
      case_mode_auto = false;
    }
  else if (strcmp (case_sensitive, "off") == 0)
    {
      case_sensitivity = 1;
      case_mode_auto = false;
    }
  else if (strcmp (case_sensitive, "auto") == 0)
    {
      case_mode_auto = true;
      set_range_case ();
      return;
    }
  else
    internal_error ("Unrecognized case-sensitive setting: \"%s\"",
		    case_sensitive);

  if (case_sensitivity != current_language->case_sensitivity ())
    warning ("the current case sensitivity setting does not match "
	     "the language.");
}

void
range_error (const char *string, ...)
{
  va_list args;

  va_start (args, string);
  switch (range_check)
    {
    case 0:
      kiv_vprintf (kiv_stderr, string, args);
      kiv_printf (kiv_stderr, "\n");
      break;
    case 1:
      vwarning (string, args);
      break;
    case 2:
      verror (string, args);
      break;
    default:
      internal_error ("bad switch");
    }
  va_end (args);
}

struct language_pass_by_ref_info
language_pass_by_reference (struct type *type)
{
  return current_language->pass_by_reference_info (type);
}

/* Values and types print in the current language.  */

static void
lang_value_print (struct value *val, struct ui_file *stream,
		  const struct value_print_options *options)
{
  current_language->value_print (val, stream, options);
}

static void
lang_value_print_inner (struct value *val, struct ui_file *stream,
			int recurse,
			const struct value_print_options *options)
{
  current_language->value_print_inner (val, stream, recurse, options);
}

static void
lang_printchar (int ch, struct type *chtype, struct ui_file *stream)
{
  current_language->printchar (ch, chtype, stream);
}

static void
lang_printstr (struct ui_file *stream, struct type *elttype,
	       const kiv_byte *string, unsigned int length,
	       const char *encoding, int force_ellipses,
	       const struct value_print_options *options)
{
  current_language->printstr (stream, elttype, string, length, encoding,
			      force_ellipses, options);
}

static void
lang_print_array_index (struct type *index_type, LONGEST index,
			struct ui_file *stream,
			const struct value_print_options *options)
{
  current_language->print_array_index (index_type, index, stream, options);
}

static bool
lang_is_string_type_p (struct type *type)
{
  return current_language->is_string_type_p (type);
}

/* The C table's texts serve every C-family language; the table is
   rebuilt when the language changes them.  */
static struct value_print_language lang_value_print_table =
{
  lang_value_print,
  lang_value_print_inner,
  lang_printchar,
  lang_printstr,
  lang_print_array_index,
  lang_is_string_type_p,
  "{...}",
  " ",
};

static void
lang_print_type (struct type *type, const char *varstring,
		 struct ui_file *stream, int show, int level,
		 const struct type_print_options *flags)
{
  current_language->print_type (type, varstring, stream, show, level, flags);
}

static void
lang_print_typedef (struct type *type, struct symbol *new_symbol,
		    struct ui_file *stream)
{
  current_language->print_typedef (type, new_symbol, stream);
}

static const struct type_print_language lang_type_print_table =
{
  lang_print_type,
  lang_print_typedef,
  lang_printchar,
  true,
};

static bool
lang_c_style_arrays ()
{
  return current_language->c_style_arrays_p ();
}

static struct value *
lang_value_string (struct kivarch *arch, const char *ptr, ssize_t len)
{
  return current_language->value_string (arch, ptr, len);
}

/* Follow the current language's texts.  */

void
update_language_print_hooks ()
{
  const struct language_defn *lang = current_language;
  if (lang == nullptr)
    return;
  lang_value_print_table.struct_too_deep_ellipsis
    = lang->struct_too_deep_ellipsis ();
  lang_value_print_table.digit_separator = lang->get_digit_separator ();
}

void _initialize_language_settings ();
void
_initialize_language_settings ()
{
  current_value_print_language = &lang_value_print_table;
  current_type_print_language = &lang_type_print_table;
  current_language_c_style_arrays_hook = lang_c_style_arrays;
  value_string_hook = lang_value_string;

  static struct cmd_list_element *setchecklist;
  static struct cmd_list_element *showchecklist;

  set_show_commands setshow_check_cmds
    = add_setshow_prefix_cmd ("check", no_class,
			      "Set the status of the type/range checker.",
			      "Show the status of the type/range checker.",
			      &setchecklist, &showchecklist,
			      &setlist, &showlist);
  add_alias_cmd ("c", setshow_check_cmds.set, no_class, 1, &setlist);
  add_alias_cmd ("ch", setshow_check_cmds.set, no_class, 1, &setlist);
  add_alias_cmd ("c", setshow_check_cmds.show, no_class, 1, &showlist);
  add_alias_cmd ("ch", setshow_check_cmds.show, no_class, 1, &showlist);

  range = range_check_names[3];
  add_setshow_enum_cmd ("range", class_support, range_check_names,
			&range,
			"Set range checking (on/warn/off/auto).",
			"Show range checking (on/warn/off/auto).",
			nullptr, set_range_command, show_range_command,
			&setchecklist, &showchecklist);

  case_sensitive = case_sensitive_names[2];
  add_setshow_enum_cmd ("case-sensitive", class_support,
			case_sensitive_names, &case_sensitive,
			"Set case sensitivity in name search (on/off/auto).",
			"Show case sensitivity in name search (on/off/auto).",
			"For Fortran the default is off; for other languages "
			"the default is on.",
			set_case_command, show_case_command,
			&setlist, &showlist);

  /* The file-name extensions of every language.  */
  for (const auto &lang : language_defn::languages)
    if (lang != nullptr)
      for (const char *ext : lang->filename_extensions ())
	add_filename_language (ext, lang->la_language);

  /* "set language": auto, local, unknown, then the other names in byte
     order.  */
  std::vector<const char *> names;
  for (const auto &lang : language_defn::languages)
    if (lang != nullptr && lang->la_language != language_unknown)
      names.push_back (lang->name ());
  std::sort (names.begin (), names.end (),
	     [] (const char *a, const char *b)
	     { return strcmp (a, b) < 0; });
  language_names.push_back ("auto");
  language_names.push_back ("local");
  language_names.push_back ("unknown");
  language_names.insert (language_names.end (), names.begin (),
			 names.end ());
  language_names.push_back (nullptr);
  language_setting_value = language_names[0];

  static std::string doc
    = "Set the current source language.\n"
      "The currently understood settings are:\n\n"
      "local or auto    Automatic setting based on source file";
  for (const auto &lang : language_defn::languages)
    {
      if (lang == nullptr || lang->la_language == language_unknown)
	continue;
      doc += string_printf ("\n%-16s Use the %s language", lang->name (),
			    lang->natural_name ());
    }

  add_setshow_enum_cmd ("language", class_support, language_names.data (),
			doc.c_str (),
			"Show the current source language.",
			nullptr,
			set_language_setting, get_language,
			show_language_command, &setlist, &showlist);
}
