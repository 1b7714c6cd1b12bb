/* "info functions", "info variables", "info types", "info modules",
   "info module functions/variables" and "info main".  */

#include <algorithm>
#include <optional>
#include <string>

#include "debugger/cli/cli-option.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/main-name.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symbol-search.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"
#include "zerulib/filenames.h"

/* Print SYM found in BLOCK; LAST, when not null, is the display name of
   the file of the symbol printed before, and a new file gets a
   header.  */

static void
print_search_symbol (struct symbol *sym, block_enum block, const char *last)
{
  std::optional<scoped_restore_current_language> restore;
  if (language_mode == 0)
    restore.emplace (sym->language ());

  struct symtab *s = sym->symtab ();
  if (last != nullptr)
    {
      const char *s_filename = symtab_to_filename_for_display (s);
      if (filename_cmp (last, s_filename) != 0)
	kiv_printf ("\nFile %ps:\n",
		    styled_string (file_name_style.style (), s_filename));
      if (sym->line () != 0)
	kiv_printf ("%d:\t", sym->line ());
      else
	kiv_puts ("\t");
    }

  std::string str = symbol_to_info_string (sym, block);
  kiv_printf ("%s\n", str.c_str ());
}

/* Print one minimal-symbol result.  */

static void
print_msymbol_info (bound_minimal_symbol msymbol)
{
  struct kivarch *arch = msymbol.objfile->arch ();
  CORE_ADDR addr = msymbol.value_address ();
  const char *tmp;
  if (arch != nullptr && kivarch_addr_bit (arch) <= 32)
    tmp = hex_string_custom (addr & (CORE_ADDR) 0xffffffff, 8);
  else
    tmp = hex_string_custom (addr, 16);

  ui_file_style sym_style;
  switch (msymbol.minsym->type ())
    {
    case mst_text:
    case mst_text_zeru_ifunc:
    case mst_data_zeru_ifunc:
    case mst_slot_got_plt:
    case mst_solib_trampoline:
    case mst_file_text:
      sym_style = function_name_style.style ();
      break;
    default:
      break;
    }

  kiv_printf ("%ps  %ps\n",
	      styled_string (address_style.style (), tmp),
	      styled_string (sym_style, msymbol.minsym->print_name ()));
}

/* Search for symbols of KIND matching REGEXP and TREGEXP and list
   them.  */

static void
symtab_symbol_info (bool quiet, bool exclude_minsyms, const char *regexp,
		    domain_enum kind, const char *t_regexp)
{
  const char *classname;
  domain_search_flags flags;
  switch (kind)
    {
    case VAR_DOMAIN:
      classname = "variable";
      flags = SEARCH_VAR_DOMAIN;
      break;
    case FUNCTION_DOMAIN:
      classname = "function";
      flags = SEARCH_FUNCTION_DOMAIN;
      break;
    case TYPE_DOMAIN:
      classname = "type";
      flags = SEARCH_TYPE_DOMAIN | SEARCH_STRUCT_DOMAIN;
      break;
    case MODULE_DOMAIN:
      classname = "module";
      flags = SEARCH_MODULE_DOMAIN;
      break;
    default:
      internal_error ("symtab_symbol_info: invalid domain enum");
    }

  if (regexp != nullptr && *regexp == '\0')
    regexp = nullptr;

  global_symbol_searcher spec (flags, regexp);
  spec.set_symbol_type_regexp (t_regexp);
  spec.set_exclude_minsyms (exclude_minsyms);
  std::vector<symbol_search> symbols = spec.search ();

  if (!quiet)
    {
      if (regexp != nullptr)
	{
	  if (t_regexp == nullptr)
	    kiv_printf ("All %ss matching regular expression \"%s\":\n",
			classname, regexp);
	  else
	    kiv_printf ("All %ss matching regular expression \"%s\" with "
			"type matching regular expression \"%s\":\n",
			classname, regexp, t_regexp);
	}
      else
	{
	  if (t_regexp == nullptr)
	    kiv_printf ("All defined %ss:\n", classname);
	  else
	    kiv_printf ("All defined %ss with type matching regular "
			"expression \"%s\" :\n", classname, t_regexp);
	}
    }

  std::string last_filename;
  bool printed_msymbol_header = false;
  for (const symbol_search &p : symbols)
    {
      maybe_quit ();
      if (p.msymbol.minsym != nullptr)
	{
	  if (!printed_msymbol_header)
	    {
	      if (!quiet)
		kiv_printf ("\nNon-debugging symbols:\n");
	      printed_msymbol_header = true;
	    }
	  print_msymbol_info (p.msymbol);
	}
      else
	{
	  print_search_symbol (p.symbol, p.block, last_filename.c_str ());
	  last_filename
	    = symtab_to_filename_for_display (p.symbol->symtab ());
	}
    }
}

/* Complete the options of GROUP, then symbol names.  */

static void
complete_options_then_symbols (const kiv::option::option_def_group &group,
			       struct cmd_list_element *ignore,
			       completion_tracker &tracker, const char *text)
{
  if (kiv::option::complete_options
	(tracker, &text, kiv::option::unknown_option_is_operand, group))
    return;

  const char *word_point = advance_to_expression_complete_word_point (tracker,
								     text);
  symbol_completer (ignore, tracker, text, word_point);
}

/* The options of "info variables" and "info functions".  */

struct info_vars_funcs_options
{
  bool quiet = false;
  bool exclude_minsyms = false;
  std::string type_regexp;
};

static const kiv::option::option_def info_vars_funcs_options_defs[] = {
  kiv::option::flag_option_def<info_vars_funcs_options> {
    "q",
    [] (info_vars_funcs_options *opt) { return &opt->quiet; },
    nullptr,
    nullptr,
  },
  kiv::option::flag_option_def<info_vars_funcs_options> {
    "n",
    [] (info_vars_funcs_options *opt) { return &opt->exclude_minsyms; },
    nullptr,
    nullptr,
  },
  kiv::option::string_option_def<info_vars_funcs_options> {
    "t",
    [] (info_vars_funcs_options *opt) { return &opt->type_regexp; },
    nullptr,
    nullptr,
    nullptr,
  },
};

static kiv::option::option_def_group
make_info_vars_funcs_options_def_group (info_vars_funcs_options *opts)
{
  return {{info_vars_funcs_options_defs}, opts};
}

/* Options first, then symbol names.  */

static void
info_vars_funcs_command_completer (struct cmd_list_element *ignore,
				   completion_tracker &tracker,
				   const char *text, const char *word)
{
  complete_options_then_symbols
    (make_info_vars_funcs_options_def_group (nullptr), ignore, tracker, text);
}

static void
info_vars_funcs_command (const char *args, domain_enum kind)
{
  info_vars_funcs_options opts;
  auto grp = make_info_vars_funcs_options_def_group (&opts);
  kiv::option::process_options
    (&args, kiv::option::unknown_option_is_operand, grp);
  if (args != nullptr && *args == '\0')
    args = nullptr;

  symtab_symbol_info (opts.quiet, opts.exclude_minsyms, args, kind,
		      opts.type_regexp.empty ()
		      ? nullptr : opts.type_regexp.c_str ());
}

static void
info_variables_command (const char *args, int from_tty)
{
  info_vars_funcs_command (args, VAR_DOMAIN);
}

static void
info_functions_command (const char *args, int from_tty)
{
  info_vars_funcs_command (args, FUNCTION_DOMAIN);
}

/* The option of "info types" and "info modules".  */

struct info_types_options
{
  bool quiet = false;
};

static const kiv::option::option_def info_types_options_defs[] = {
  kiv::option::flag_option_def<info_types_options> {
    "q",
    [] (info_types_options *opt) { return &opt->quiet; },
    nullptr,
    nullptr,
  },
};

static kiv::option::option_def_group
make_info_types_options_def_group (info_types_options *opts)
{
  return {{info_types_options_defs}, opts};
}

static void
info_types_command_completer (struct cmd_list_element *ignore,
			      completion_tracker &tracker,
			      const char *text, const char *word)
{
  complete_options_then_symbols
    (make_info_types_options_def_group (nullptr), ignore, tracker, text);
}

static void
info_types_or_modules_command (const char *args, domain_enum kind)
{
  info_types_options opts;
  auto grp = make_info_types_options_def_group (&opts);
  kiv::option::process_options
    (&args, kiv::option::unknown_option_is_operand, grp);
  if (args != nullptr && *args == '\0')
    args = nullptr;

  symtab_symbol_info (opts.quiet, kind == MODULE_DOMAIN, args, kind,
		      nullptr);
}

static void
info_types_command (const char *args, int from_tty)
{
  info_types_or_modules_command (args, TYPE_DOMAIN);
}

static void
info_modules_command (const char *args, int from_tty)
{
  info_types_or_modules_command (args, MODULE_DOMAIN);
}

/* The options of "info module functions" and "info module
   variables".  */

struct info_modules_var_func_options
{
  bool quiet = false;
  std::string type_regexp;
  std::string module_regexp;
};

static const kiv::option::option_def info_modules_var_func_options_defs[] = {
  kiv::option::flag_option_def<info_modules_var_func_options> {
    "q",
    [] (info_modules_var_func_options *opt) { return &opt->quiet; },
    nullptr,
    nullptr,
  },
  kiv::option::string_option_def<info_modules_var_func_options> {
    "t",
    [] (info_modules_var_func_options *opt) { return &opt->type_regexp; },
    nullptr,
    nullptr,
    nullptr,
  },
  kiv::option::string_option_def<info_modules_var_func_options> {
    "m",
    [] (info_modules_var_func_options *opt) { return &opt->module_regexp; },
    nullptr,
    nullptr,
    nullptr,
  },
};

static kiv::option::option_def_group
make_info_modules_var_func_options_def_group
  (info_modules_var_func_options *opts)
{
  return {{info_modules_var_func_options_defs}, opts};
}

static void
info_module_var_func_command_completer (struct cmd_list_element *ignore,
					completion_tracker &tracker,
					const char *text, const char *word)
{
  complete_options_then_symbols
    (make_info_modules_var_func_options_def_group (nullptr), ignore,
     tracker, text);
}

/* The header of "info module functions/variables": KIND_NAME
   ("functions" or "variables") and which of the three expressions were
   given.  */

static void
print_module_header (const char *kind_name, const char *module_regexp,
		     const char *regexp, const char *type_regexp)
{
  if (module_regexp == nullptr)
    {
      if (type_regexp == nullptr)
	{
	  if (regexp == nullptr)
	    kiv_printf ("All %s in all modules:", kind_name);
	  else
	    kiv_printf ("All %s matching regular expression \"%s\" in all "
			"modules:", kind_name, regexp);
	}
      else if (regexp == nullptr)
	kiv_printf ("All %s with type matching regular expression \"%s\" in "
		    "all modules:", kind_name, type_regexp);
      else
	kiv_printf ("All %s matching regular expression \"%s\",\n\twith type "
		    "matching regular expression \"%s\" in all modules:",
		    kind_name, regexp, type_regexp);
    }
  else
    {
      if (type_regexp == nullptr)
	{
	  if (regexp == nullptr)
	    kiv_printf ("All %s in all modules matching regular expression "
			"\"%s\":", kind_name, module_regexp);
	  else
	    kiv_printf ("All %s matching regular expression \"%s\",\n\tin "
			"all modules matching regular expression \"%s\":",
			kind_name, regexp, module_regexp);
	}
      else if (regexp == nullptr)
	kiv_printf ("All %s with type matching regular expression \"%s\"\n\t"
		    "in all modules matching regular expression \"%s\":",
		    kind_name, type_regexp, module_regexp);
      else
	kiv_printf ("All %s matching regular expression \"%s\",\n\twith type "
		    "matching regular expression \"%s\",\n\tin all modules "
		    "matching regular expression \"%s\":",
		    kind_name, regexp, type_regexp, module_regexp);
    }
  kiv_printf ("\n");
}

static void
info_module_subcommand (bool quiet, const char *module_regexp,
			const char *regexp, const char *type_regexp,
			domain_search_flags kind)
{
  kiv_assert (kind == SEARCH_FUNCTION_DOMAIN || kind == SEARCH_VAR_DOMAIN);

  if (!quiet)
    print_module_header (kind == SEARCH_VAR_DOMAIN ? "variables" : "functions",
			 module_regexp, regexp, type_regexp);

  std::vector<std::pair<symbol_search, symbol_search>> module_symbols
    = search_module_symbols (module_regexp, regexp, type_regexp, kind);
  std::sort (module_symbols.begin (), module_symbols.end (),
	     [] (const std::pair<symbol_search, symbol_search> &a,
		 const std::pair<symbol_search, symbol_search> &b)
	     {
	       if (a.first == b.first)
		 return a.second < b.second;
	       return a.first < b.first;
	     });

  const char *last_filename = "";
  const symbol *last_module_symbol = nullptr;
  for (const auto &[p, q] : module_symbols)
    {
      if (last_module_symbol != p.symbol)
	{
	  kiv_printf ("\n");
	  kiv_printf ("Module \"%s\":\n", p.symbol->print_name ());
	  last_module_symbol = p.symbol;
	  last_filename = "";
	}

      print_search_symbol (q.symbol, q.block, last_filename);
      last_filename = symtab_to_filename_for_display (q.symbol->symtab ());
    }
}

static void
info_module_var_func_command (const char *args, domain_search_flags kind)
{
  info_modules_var_func_options opts;
  auto grp = make_info_modules_var_func_options_def_group (&opts);
  kiv::option::process_options
    (&args, kiv::option::unknown_option_is_operand, grp);
  if (args != nullptr && *args == '\0')
    args = nullptr;

  info_module_subcommand
    (opts.quiet,
     opts.module_regexp.empty () ? nullptr : opts.module_regexp.c_str (),
     args,
     opts.type_regexp.empty () ? nullptr : opts.type_regexp.c_str (),
     kind);
}

static void
info_module_functions_command (const char *args, int from_tty)
{
  info_module_var_func_command (args, SEARCH_FUNCTION_DOMAIN);
}

static void
info_module_variables_command (const char *args, int from_tty)
{
  info_module_var_func_command (args, SEARCH_VAR_DOMAIN);
}

static void
info_main_command (const char *args, int from_tty)
{
  kiv_printf ("%s\n", main_name ());
}

static struct cmd_list_element *info_module_cmdlist;

void _initialize_symbol_info_cmds ();
void
_initialize_symbol_info_cmds ()
{
  cmd_list_element *c;

  static const std::string info_variables_help
    = info_print_args_help ("All global and static variable names or "
			    "those matching REGEXPs.\n"
			    "Usage: info variables [-q] [-n] [-t TYPEREGEXP] "
			    "[NAMEREGEXP]\n"
			    "Prints the global and static variables.\n",
			    "global and static variables", true);
  c = add_info ("variables", info_variables_command,
		info_variables_help.c_str ());
  set_cmd_completer_handle_brkchars (c, info_vars_funcs_command_completer);

  static const std::string info_functions_help
    = info_print_args_help ("All function names or those matching "
			    "REGEXPs.\n"
			    "Usage: info functions [-q] [-n] [-t TYPEREGEXP] "
			    "[NAMEREGEXP]\n"
			    "Prints the functions.\n",
			    "functions", true);
  c = add_info ("functions", info_functions_command,
		info_functions_help.c_str ());
  set_cmd_completer_handle_brkchars (c, info_vars_funcs_command_completer);

  c = add_info ("types", info_types_command,
		"All type names, or those matching REGEXP.\n"
		"Usage: info types [-q] [REGEXP]\n"
		"Print information about all types matching REGEXP, or all "
		"types if no\n"
		"REGEXP is given.  The optional flag -q disables printing of "
		"headers.");
  set_cmd_completer_handle_brkchars (c, info_types_command_completer);

  c = add_info ("modules", info_modules_command,
		"All module names, or those matching REGEXP.");
  set_cmd_completer_handle_brkchars (c, info_types_command_completer);

  add_info ("main", info_main_command,
	    "Get main symbol to identify entry point into program.");

  add_basic_prefix_cmd ("module", class_info,
			"Print information about modules.",
			&info_module_cmdlist, 0, &infolist);

  c = add_cmd ("functions", class_info, info_module_functions_command,
	       "Display functions arranged by modules.\n"
	       "Usage: info module functions [-q] [-m MODREGEXP] "
	       "[-t TYPEREGEXP] [REGEXP]\n"
	       "Print a summary of all functions within each Fortran module, "
	       "grouped by\n"
	       "module and file.  For each function the line on which the "
	       "function is\n"
	       "defined is given along with the type signature and name of "
	       "the function.\n"
	       "\n"
	       "If REGEXP is provided then only functions whose name matches "
	       "REGEXP are\n"
	       "listed.  If MODREGEXP is provided then only functions in "
	       "modules matching\n"
	       "MODREGEXP are listed.  If TYPEREGEXP is given then only "
	       "functions whose\n"
	       "type signature matches TYPEREGEXP are listed.\n"
	       "\n"
	       "The -q flag suppresses printing some header information.",
	       &info_module_cmdlist);
  set_cmd_completer_handle_brkchars (c,
				     info_module_var_func_command_completer);

  c = add_cmd ("variables", class_info, info_module_variables_command,
	       "Display variables arranged by modules.\n"
	       "Usage: info module variables [-q] [-m MODREGEXP] "
	       "[-t TYPEREGEXP] [REGEXP]\n"
	       "Print a summary of all variables within each Fortran module, "
	       "grouped by\n"
	       "module and file.  For each variable the line on which the "
	       "variable is\n"
	       "defined is given along with the type and name of the "
	       "variable.\n"
	       "\n"
	       "If REGEXP is provided then only variables whose name matches "
	       "REGEXP are\n"
	       "listed.  If MODREGEXP is provided then only variables in "
	       "modules matching\n"
	       "MODREGEXP are listed.  If TYPEREGEXP is given then only "
	       "variables whose\n"
	       "type matches TYPEREGEXP are listed.\n"
	       "\n"
	       "The -q flag suppresses printing some header information.",
	       &info_module_cmdlist);
  set_cmd_completer_handle_brkchars (c,
				     info_module_var_func_command_completer);
}
