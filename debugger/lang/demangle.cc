/* Demangling settings, the demangler entry and the demangle command.  */

#include "debugger/lang/demangle.h"

#include <cstring>

#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/lang/language.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

bool demangle = true;
bool asm_demangle = false;

static void
show_demangle (struct ui_file *file, int from_tty,
	       struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "Demangling of encoded C++/ObjC names "
	      "when displaying symbols is %s.\n",
	      value);
}

static void
show_asm_demangle (struct ui_file *file, int from_tty,
		   struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "Demangling of C++/ObjC names in "
	      "disassembly listings is %s.\n",
	      value);
}

/* The names of the demangling styles, null-terminated, and the chosen
   one.  */
static const char **demangling_style_names;
static const char *current_demangling_style_string;

static void
set_demangling_command (const char *ignore, int from_tty,
			struct cmd_list_element *c)
{
  const struct demangler_style_entry *dem;

  for (dem = libtorv_demanglers;
       dem->demangling_style_name != nullptr;
       dem++)
    if (strcmp (current_demangling_style_string,
		dem->demangling_style_name) == 0)
      break;

  kiv_assert (dem->demangling_style != unknown_demangling);
  current_demangling_style = dem->demangling_style;
}

static void
show_demangling_style_names (struct ui_file *file, int from_tty,
			     struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "The current C++ demangling style is \"%s\".\n",
	      value);
}

bool
is_cplus_marker (int c)
{
  return c == '$' || c == '.';
}

kiv::unique_xmalloc_ptr<char>
kiv_demangle (const char *name, int options)
{
  return kiv::unique_xmalloc_ptr<char> (cplus_demangle (name, options));
}

/* "demangle [-l LANGUAGE] [--] NAME".  */

static void
demangle_command (const char *args, int from_tty)
{
  const char *name;
  const char *arg_start;
  int processing_args = 1;
  const struct language_defn *lang;

  std::string arg_buf = args != nullptr ? args : "";
  arg_start = arg_buf.c_str ();

  std::string lang_name;
  while (processing_args
	 && *arg_start == '-')
    {
      const char *p = skip_to_space (arg_start);

      if (strncmp (arg_start, "-l", p - arg_start) == 0)
	lang_name = extract_arg (&p);
      else if (strncmp (arg_start, "--", p - arg_start) == 0)
	processing_args = 0;
      else
	report_unrecognized_option_error ("demangle", arg_start);

      arg_start = skip_spaces (p);
    }

  name = arg_start;

  if (*name == '\0')
    error ("Usage: demangle [-l LANGUAGE] [--] NAME");

  if (!lang_name.empty ())
    {
      enum language lang_enum;

      lang_enum = language_enum (lang_name.c_str ());
      if (lang_enum == language_unknown)
	error ("Unknown language \"%s\"", lang_name.c_str ());
      lang = language_def (lang_enum);
    }
  else
    lang = current_language;

  kiv::unique_xmalloc_ptr<char> demangled
    = lang->demangle_symbol (name, DEMANGLE_PARAMS | DEMANGLE_ANSI);
  if (demangled == nullptr)
    error ("Can't demangle \"%s\"", name);
  kiv_printf ("%s\n", demangled.get ());
}

void _initialize_kiv_demangle ();
void
_initialize_kiv_demangle ()
{
  int i, ndems;

  /* Copy the style names into a list the enum setting can use, and
     take the "auto" entry as the initial value.  */
  for (ndems = 0;
       libtorv_demanglers[ndems].demangling_style != unknown_demangling;
       ndems++)
    ;
  demangling_style_names = new const char *[ndems + 1];
  for (i = 0;
       libtorv_demanglers[i].demangling_style != unknown_demangling;
       i++)
    {
      demangling_style_names[i]
	= xstrdup (libtorv_demanglers[i].demangling_style_name);

      if (current_demangling_style_string == nullptr
	  && strcmp (demangling_style_names[i], "auto") == 0)
	current_demangling_style_string = demangling_style_names[i];
    }
  demangling_style_names[ndems] = nullptr;

  add_setshow_boolean_cmd ("demangle", class_support, &demangle,
			   "Set demangling of encoded C++/ObjC names "
			   "when displaying symbols.",
			   "Show demangling of encoded C++/ObjC names "
			   "when displaying symbols.",
			   nullptr,
			   nullptr,
			   show_demangle,
			   &setprintlist, &showprintlist);

  add_setshow_boolean_cmd ("asm-demangle", class_support, &asm_demangle,
			   "Set demangling of C++/ObjC names in "
			   "disassembly listings.",
			   "Show demangling of C++/ObjC names in "
			   "disassembly listings.",
			   nullptr,
			   nullptr,
			   show_asm_demangle,
			   &setprintlist, &showprintlist);

  add_setshow_enum_cmd ("demangle-style", class_support,
			demangling_style_names,
			&current_demangling_style_string,
			"Set the current C++ demangling style.",
			"Show the current C++ demangling style.",
			"Use `set demangle-style' without arguments for a "
			"list of demangling styles.",
			set_demangling_command,
			show_demangling_style_names,
			&setlist, &showlist);

  add_cmd ("demangle", class_support, demangle_command,
	   "Demangle a mangled name.\n"
	   "Usage: demangle [-l LANGUAGE] [--] NAME\n"
	   "If LANGUAGE is not specified, NAME is demangled in the current "
	   "language.",
	   &cmdlist);
}
