/* The debuginfod interface of a build without a debuginfod client: the
   queries fail as not implemented and the settings hold only "off".  */

#include "debugger/objfiles/debuginfod.h"

#include <cerrno>

#include "debugger/cli/command.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

static const char debuginfod_on[] = "on";
static const char debuginfod_off[] = "off";
static const char debuginfod_ask[] = "ask";

static const char *const debuginfod_enabled_enum[] = {
  debuginfod_on, debuginfod_off, debuginfod_ask, nullptr
};

static unsigned int debuginfod_verbose = 1;

scoped_fd
debuginfod_source_query (const unsigned char *build_id, int build_id_len,
			 const char *srcpath,
			 kiv::unique_xmalloc_ptr<char> *destname)
{
  return scoped_fd (-ENOSYS);
}

scoped_fd
debuginfod_debuginfo_query (const unsigned char *build_id, int build_id_len,
			    const char *filename,
			    kiv::unique_xmalloc_ptr<char> *destname)
{
  return scoped_fd (-ENOSYS);
}

scoped_fd
debuginfod_exec_query (const unsigned char *build_id, int build_id_len,
		       const char *filename,
		       kiv::unique_xmalloc_ptr<char> *destname)
{
  return scoped_fd (-ENOSYS);
}

scoped_fd
debuginfod_section_query (const unsigned char *build_id, int build_id_len,
			  const char *filename, const char *section_name,
			  kiv::unique_xmalloc_ptr<char> *destname)
{
  return scoped_fd (-ENOSYS);
}

[[noreturn]] static void
error_no_debuginfod ()
{
  error ("Support for debuginfod is not compiled into KIV.");
}

static void
set_debuginfod_enabled (const char *value)
{
  if (value != debuginfod_off)
    error_no_debuginfod ();
}

static const char *
get_debuginfod_enabled ()
{
  return debuginfod_off;
}

static void
show_debuginfod_enabled (ui_file *file, int from_tty, cmd_list_element *c,
			 const char *value)
{
  kiv_printf (file, "Debuginfod functionality is currently set to "
	      "\"%s\".\n", debuginfod_off);
}

static void
set_debuginfod_urls (const std::string &urls)
{
  error_no_debuginfod ();
}

static const std::string &
get_debuginfod_urls ()
{
  static const std::string empty;
  return empty;
}

static void
show_debuginfod_urls (ui_file *file, int from_tty, cmd_list_element *c,
		      const char *value)
{
  if (value[0] == '\0')
    kiv_printf (file, "Debuginfod URLs have not been set.\n");
  else
    kiv_printf (file, "Debuginfod URLs are currently set to:\n%s\n", value);
}

static void
show_debuginfod_verbose (ui_file *file, int from_tty, cmd_list_element *c,
			 const char *value)
{
  kiv_printf (file, "Debuginfod verbose output is set to %s.\n", value);
}

static void
set_debuginfod_download_sections (bool value)
{
  if (value)
    error ("Support for section downloading is not compiled into KIV. "
	   "Defaulting to \"off\".");
}

static bool
get_debuginfod_download_sections ()
{
  return false;
}

void _initialize_debuginfod ();
void
_initialize_debuginfod ()
{
  static cmd_list_element *set_debuginfod_prefix_list;
  static cmd_list_element *show_debuginfod_prefix_list;
  static cmd_list_element *maint_set_debuginfod_cmdlist;
  static cmd_list_element *maint_show_debuginfod_cmdlist;

  add_setshow_prefix_cmd ("debuginfod", class_run,
			  "Set debuginfod options.",
			  "Show debuginfod options.",
			  &set_debuginfod_prefix_list,
			  &show_debuginfod_prefix_list,
			  &setlist, &showlist);

  add_setshow_enum_cmd ("enabled", class_run, debuginfod_enabled_enum,
			"Set whether to use debuginfod.",
			"Show whether to use debuginfod.",
			"When set to \"on\", enable the use of debuginfod to "
			"download missing\ndebug info and source files.  KIV "
			"may also download components of debug\ninfo instead "
			"of entire files.  \"off\" disables the use of "
			"debuginfod.\nWhen set to \"ask\", prompt whether to "
			"enable or disable debuginfod.",
			set_debuginfod_enabled, get_debuginfod_enabled,
			show_debuginfod_enabled,
			&set_debuginfod_prefix_list,
			&show_debuginfod_prefix_list);

  add_setshow_string_noescape_cmd ("urls", no_class,
				   "Set the list of debuginfod server URLs.",
				   "Show the list of debuginfod server URLs.",
				   "Manage the space-separated list of "
				   "debuginfod server URLs that KIV will query "
				   "when missing debuginfo, executables or "
				   "source files.\nThe default value is copied "
				   "from the DEBUGINFOD_URLS environment "
				   "variable.",
				   set_debuginfod_urls, get_debuginfod_urls,
				   show_debuginfod_urls,
				   &set_debuginfod_prefix_list,
				   &show_debuginfod_prefix_list);

  add_setshow_zuinteger_cmd ("verbose", class_support, &debuginfod_verbose,
			     "Set verbosity of debuginfod output.",
			     "Show debuginfod debugging.",
			     "When set to a non-zero value, display verbose "
			     "output for each debuginfod query.\nTo disable, "
			     "set to zero.  Verbose output is displayed by "
			     "default.",
			     nullptr, show_debuginfod_verbose,
			     &set_debuginfod_prefix_list,
			     &show_debuginfod_prefix_list);

  add_setshow_prefix_cmd ("debuginfod", class_maintenance,
			  "Set debuginfod specific variables.",
			  "Show debuginfod specific variables.",
			  &maint_set_debuginfod_cmdlist,
			  &maint_show_debuginfod_cmdlist,
			  &maintenance_set_cmdlist,
			  &maintenance_show_cmdlist);

  add_setshow_boolean_cmd ("download-sections", class_maintenance,
			   "Set whether debuginfod may download individual "
			   "ELF/DWARF sections.",
			   "Show whether debuginfod may download individual "
			   "ELF/DWARF sections.",
			   "When enabled, debuginfod may attempt to download "
			   "individual ELF/DWARF sections from debug info "
			   "files.\nIf disabled, only whole debug info files "
			   "may be downloaded.",
			   set_debuginfod_download_sections,
			   get_debuginfod_download_sections, nullptr,
			   &maint_set_debuginfod_cmdlist,
			   &maint_show_debuginfod_cmdlist);
}
