/* The probe layer shared by every probe type: the registry of types,
   searches by provider and name or by address, "info probes", enabling
   and disabling, and the ignore-probes filter.  */

#include "debugger/objfiles/probe.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/compiled-regex.h"
#include "kivsupport/errors.h"

std::vector<const static_probe_ops *> all_static_probe_ops;

const struct any_static_probe_ops any_static_probe_ops {};

bool
probe_is_linespec_by_keyword (const char **linespecp,
			      const char *const *keywords)
{
  const char *s = *linespecp;
  for (const char *const *csp = keywords; *csp != nullptr; csp++)
    {
      size_t len = strlen (*csp);
      if (strncmp (s, *csp, len) == 0 && (s[len] == ' ' || s[len] == '\t'))
	{
	  *linespecp += len + 1;
	  return true;
	}
    }
  return false;
}

bool
any_static_probe_ops::is_linespec (const char **linespecp) const
{
  static const char *const keywords[] = { "-p", "-probe", nullptr };
  return probe_is_linespec_by_keyword (linespecp, keywords);
}

void
any_static_probe_ops::get_probes
  (std::vector<std::unique_ptr<struct probe>> *probes,
   struct objfile *objfile) const
{
}

const char *
any_static_probe_ops::type_name () const
{
  return nullptr;
}

std::vector<struct probe_table_column>
any_static_probe_ops::gen_info_probes_table_header () const
{
  return std::vector<struct probe_table_column> ();
}

const static_probe_ops *
probe_linespec_to_static_ops (const char **linespecp)
{
  for (const static_probe_ops *ops : all_static_probe_ops)
    if (ops->is_linespec (linespecp))
      return ops;
  return nullptr;
}

/* The probes of OBJFILE, or null when its reader has none.  */
static const std::vector<std::unique_ptr<probe>> *
objfile_probes (struct objfile *objfile)
{
  if (objfile->sf == nullptr || objfile->sf->sym_probe_fns == nullptr)
    return nullptr;
  return &objfile->sf->sym_probe_fns->sym_get_probes (objfile);
}

std::vector<struct probe *>
find_probes_in_objfile (struct objfile *objfile, const char *provider,
			const char *name)
{
  std::vector<struct probe *> result;
  const std::vector<std::unique_ptr<probe>> *probes = objfile_probes (objfile);
  if (probes == nullptr)
    return result;

  for (const std::unique_ptr<probe> &p : *probes)
    if (p->get_provider () == provider && p->get_name () == name)
      result.push_back (p.get ());
  return result;
}

struct bound_probe
find_probe_by_pc (CORE_ADDR pc)
{
  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (objfile->sect_index_text == -1)
	continue;
      const std::vector<std::unique_ptr<probe>> *probes
	= objfile_probes (objfile);
      if (probes == nullptr)
	continue;
      for (const std::unique_ptr<probe> &p : *probes)
	if (p->get_relocated_address (objfile) == pc)
	  return bound_probe (p.get (), objfile);
    }
  return bound_probe ();
}

/* The probes that PROVIDER, PROBE_NAME and OBJNAME (regular expressions,
   each empty for any) select among those of type SPOPS.  */
static std::vector<bound_probe>
collect_probes (const std::string &objname, const std::string &provider,
		const std::string &probe_name, const static_probe_ops *spops)
{
  std::vector<bound_probe> result;
  std::optional<compiled_regex> obj_pat, prov_pat, probe_pat;

  if (!provider.empty ())
    prov_pat.emplace (provider.c_str (), REG_NOSUB,
		      "Invalid provider regexp");
  if (!probe_name.empty ())
    probe_pat.emplace (probe_name.c_str (), REG_NOSUB,
		       "Invalid probe regexp");
  if (!objname.empty ())
    obj_pat.emplace (objname.c_str (), REG_NOSUB,
		     "Invalid object file regexp");

  for (objfile *objfile : current_program_space->objfiles ())
    {
      const std::vector<std::unique_ptr<probe>> *probes
	= objfile_probes (objfile);
      if (probes == nullptr)
	continue;
      if (obj_pat && obj_pat->exec (objfile_name (objfile), 0, nullptr, 0)
		     != 0)
	continue;

      for (const std::unique_ptr<probe> &p : *probes)
	{
	  if (spops != &any_static_probe_ops && p->get_static_ops () != spops)
	    continue;
	  if (prov_pat
	      && prov_pat->exec (p->get_provider ().c_str (), 0, nullptr, 0)
		 != 0)
	    continue;
	  if (probe_pat
	      && probe_pat->exec (p->get_name ().c_str (), 0, nullptr, 0) != 0)
	    continue;
	  result.emplace_back (p.get (), objfile);
	}
    }
  return result;
}

/* Split ARG into the provider, name and object words.  */
static void
parse_probe_filter (const char *arg, std::string *provider,
		    std::string *probe_name, std::string *objname)
{
  *provider = extract_arg (&arg);
  if (!provider->empty ())
    {
      *probe_name = extract_arg (&arg);
      if (!probe_name->empty ())
	*objname = extract_arg (&arg);
    }
}

void
info_probes_for_spops (const char *arg, int from_tty,
		       const static_probe_ops *spops)
{
  std::string provider, probe_name, objname;
  parse_probe_filter (arg, &provider, &probe_name, &objname);

  std::vector<bound_probe> probes
    = collect_probes (objname, provider, probe_name, spops);

  /* The column groups shown: every type with a probe here for the
     wildcard, else the one asked for.  */
  std::vector<const static_probe_ops *> groups;
  if (spops == &any_static_probe_ops)
    {
      for (const static_probe_ops *ops : all_static_probe_ops)
	if (std::any_of (probes.begin (), probes.end (),
			 [&] (const bound_probe &p)
			 { return p.prob->get_static_ops () == ops; }))
	  groups.push_back (ops);
    }
  else
    groups.push_back (spops);

  int ui_out_extra_fields = 0;
  for (const static_probe_ops *ops : groups)
    ui_out_extra_fields += ops->gen_info_probes_table_header ().size ();

  ui_out *uiout = current_uiout;
  {
    ui_out_emit_table table_emitter (uiout, 5 + ui_out_extra_fields,
				     probes.size (), "StaticProbes");

    std::sort (probes.begin (), probes.end (),
	       [] (const bound_probe &a, const bound_probe &b)
	       {
		 int v = a.prob->get_provider ().compare
			   (b.prob->get_provider ());
		 if (v != 0)
		   return v < 0;
		 v = a.prob->get_name ().compare (b.prob->get_name ());
		 if (v != 0)
		   return v < 0;
		 if (a.prob->get_address () != b.prob->get_address ())
		   return a.prob->get_address () < b.prob->get_address ();
		 return strcmp (objfile_name (a.objfile),
				objfile_name (b.objfile)) < 0;
	       });

    size_t size_type = strlen ("Type"), size_name = strlen ("Name");
    size_t size_objname = strlen ("Object");
    size_t size_provider = strlen ("Provider");
    for (const bound_probe &p : probes)
      {
	const char *tn = p.prob->get_static_ops ()->type_name ();
	size_type = std::max (size_type, tn != nullptr ? strlen (tn) : 0);
	size_name = std::max (size_name, p.prob->get_name ().size ());
	size_provider = std::max (size_provider,
				  p.prob->get_provider ().size ());
	size_objname = std::max (size_objname,
				 strlen (objfile_name (p.objfile)));
      }

    struct kivarch *arch = get_current_arch ();
    int addr_width = (arch != nullptr && kivarch_addr_bit (arch) == 64
		      ? 18 : 10);

    uiout->table_header (size_type, ui_left, "type", "Type");
    uiout->table_header (size_provider, ui_left, "provider", "Provider");
    uiout->table_header (size_name, ui_left, "name", "Name");
    uiout->table_header (addr_width, ui_left, "addr", "Where");

    for (const static_probe_ops *ops : groups)
      {
	std::vector<probe_table_column> headings
	  = ops->gen_info_probes_table_header ();
	size_t width = 0;
	for (const probe_table_column &column : headings)
	  width = std::max (width, strlen (column.print_name));
	for (const bound_probe &p : probes)
	  if (p.prob->get_static_ops () == ops)
	    for (const char *v : p.prob->gen_info_probes_table_values ())
	      if (v != nullptr)
		width = std::max (width, strlen (v));
	for (const probe_table_column &column : headings)
	  uiout->table_header (std::max (width, strlen (column.print_name)),
			       ui_left, column.field_name, column.print_name);
      }

    uiout->table_header (size_objname, ui_left, "object", "Object");
    uiout->table_body ();

    for (const bound_probe &p : probes)
      {
	ui_out_emit_tuple tuple_emitter (uiout, "probe");
	const static_probe_ops *ops = p.prob->get_static_ops ();
	uiout->field_string ("type", ops->type_name ());
	uiout->field_string ("provider", p.prob->get_provider ());
	uiout->field_string ("name", p.prob->get_name ());
	uiout->field_core_addr ("addr", p.prob->get_kivarch (),
				p.prob->get_relocated_address (p.objfile));

	for (const static_probe_ops *group : groups)
	  {
	    std::vector<probe_table_column> headings
	      = group->gen_info_probes_table_header ();
	    if (group == ops)
	      {
		std::vector<const char *> values
		  = p.prob->gen_info_probes_table_values ();
		kiv_assert (values.size () == headings.size ());
		for (size_t i = 0; i < values.size (); i++)
		  if (values[i] == nullptr)
		    uiout->field_skip (headings[i].field_name);
		  else
		    uiout->field_string (headings[i].field_name, values[i]);
	      }
	    else
	      for (const probe_table_column &column : headings)
		uiout->field_string (column.field_name, "n/a");
	  }

	uiout->field_string ("object", objfile_name (p.objfile));
	uiout->text ("\n");
      }
  }

  if (probes.empty ())
    uiout->message ("No probes matched.\n");
}

static void
info_probes_command (const char *arg, int from_tty)
{
  info_probes_for_spops (arg, from_tty, &any_static_probe_ops);
}

/* Enable or disable the selected probes.  */
static void
enable_disable_probes (const char *arg, bool enable)
{
  std::string provider, probe_name, objname;
  parse_probe_filter (arg, &provider, &probe_name, &objname);

  std::vector<bound_probe> probes
    = collect_probes (objname, provider, probe_name, &any_static_probe_ops);
  if (probes.empty ())
    {
      current_uiout->message ("No probes matched.\n");
      return;
    }

  for (const bound_probe &p : probes)
    {
      const char *prov = p.prob->get_provider ().c_str ();
      const char *name = p.prob->get_name ().c_str ();
      if (p.prob->get_static_ops ()->can_enable ())
	{
	  if (enable)
	    {
	      p.prob->enable ();
	      current_uiout->message ("Probe %s:%s enabled.\n", prov, name);
	    }
	  else
	    {
	      p.prob->disable ();
	      current_uiout->message ("Probe %s:%s disabled.\n", prov, name);
	    }
	}
      else if (enable)
	current_uiout->message ("Probe %s:%s cannot be enabled.\n", prov,
				name);
      else
	current_uiout->message ("Probe %s:%s cannot be disabled.\n", prov,
				name);
    }
}

static void
enable_probes_command (const char *arg, int from_tty)
{
  enable_disable_probes (arg, true);
}

static void
disable_probes_command (const char *arg, int from_tty)
{
  enable_disable_probes (arg, false);
}

/* The ignore-probes filter: two sets of expressions, one current.  */
static bool ignore_probes_p = false;
static bool ignore_probes_verbose_p = false;
static int ignore_probes_idx = 0;
static std::optional<compiled_regex> ignore_probes_prov_pat[2];
static std::optional<compiled_regex> ignore_probes_name_pat[2];
static std::optional<compiled_regex> ignore_probes_obj_pat[2];

bool
ignore_probe_p (const char *provider, const char *name,
		const char *objfile_name, const char *type)
{
  if (!ignore_probes_p)
    return false;

  std::optional<compiled_regex> &re_prov
    = ignore_probes_prov_pat[ignore_probes_idx];
  std::optional<compiled_regex> &re_name
    = ignore_probes_name_pat[ignore_probes_idx];
  std::optional<compiled_regex> &re_obj
    = ignore_probes_obj_pat[ignore_probes_idx];

  bool res = ((!re_prov || re_prov->exec (provider, 0, nullptr, 0) == 0)
	      && (!re_name || re_name->exec (name, 0, nullptr, 0) == 0)
	      && (!re_obj || re_obj->exec (objfile_name, 0, nullptr, 0) == 0));

  if (res && ignore_probes_verbose_p)
    kiv_printf (kiv_stdlog, "Ignoring %s probe %s %s in %s.\n", type,
		provider, name, objfile_name);
  return res;
}

static void
ignore_probes_command (const char *arg, int from_tty)
{
  std::string ignore_provider, ignore_probe_name, ignore_objname;

  bool verbose_p = false;
  if (arg != nullptr)
    {
      const char *p = arg;
      std::string first = extract_arg (&p);
      if (first == "-reset")
	{
	  if (*skip_spaces (p) != '\0')
	    error ("-reset: no arguments allowed");
	  ignore_probes_p = false;
	  kiv_printf ("ignore-probes filter has been reset\n");
	  return;
	}
      if (first == "-verbose" || first == "-v")
	{
	  verbose_p = true;
	  arg = p;
	}
    }

  parse_probe_filter (arg, &ignore_provider, &ignore_probe_name,
		      &ignore_objname);

  int idx = 1 - ignore_probes_idx;
  ignore_probes_prov_pat[idx].reset ();
  ignore_probes_name_pat[idx].reset ();
  ignore_probes_obj_pat[idx].reset ();

  if (!ignore_provider.empty ())
    ignore_probes_prov_pat[idx].emplace (ignore_provider.c_str (), REG_NOSUB,
					 "Invalid provider regexp");
  if (!ignore_probe_name.empty ())
    ignore_probes_name_pat[idx].emplace (ignore_probe_name.c_str (),
					 REG_NOSUB, "Invalid probe regexp");
  if (!ignore_objname.empty ())
    ignore_probes_obj_pat[idx].emplace (ignore_objname.c_str (), REG_NOSUB,
					"Invalid object file regexp");
  ignore_probes_idx = idx;
  ignore_probes_p = true;
  ignore_probes_verbose_p = verbose_p;

  kiv_printf ("ignore-probes filter has been set to:\n");
  kiv_printf ("PROVIDER: '%s'\n", ignore_provider.c_str ());
  kiv_printf ("PROBE_NAME: '%s'\n", ignore_probe_name.c_str ());
  kiv_printf ("OBJNAME: '%s'\n", ignore_objname.c_str ());
}

static cmd_list_element *info_probes_cmdlist;

cmd_list_element **
info_probes_cmdlist_get ()
{
  if (info_probes_cmdlist == nullptr)
    add_prefix_cmd ("probes", class_info, info_probes_command,
		    "Show available static probes.\n"
		    "Usage: info probes [all|TYPE [ARGS]]\n"
		    "TYPE specifies the type of the probe, and can be one of "
		    "the following:\n  - stap\n"
		    "If you specify TYPE, there may be additional arguments "
		    "needed by the\nsubcommand.\n"
		    "If you do not specify any argument, or specify `all', "
		    "then the command\nwill show information about all "
		    "types of probes.",
		    &info_probes_cmdlist, 0, &infolist);
  return &info_probes_cmdlist;
}

#define PROBE_FILTER_HELP \
  "Each argument is a regular expression, used to select probes.\n" \
  "PROVIDER matches probe provider names.\n" \
  "NAME matches the probe names.\n" \
  "OBJECT matches the executable or shared library name.\n"

void _initialize_probe ();
void
_initialize_probe ()
{
  all_static_probe_ops.push_back (&any_static_probe_ops);

  add_cmd ("all", class_info, info_probes_command,
	   "Show information about all type of probes.",
	   info_probes_cmdlist_get ());

  add_cmd ("probes", class_breakpoint, enable_probes_command,
	   "Enable probes.\n"
	   "Usage: enable probes [PROVIDER [NAME [OBJECT]]]\n"
	   PROBE_FILTER_HELP
	   "If you do not specify any argument then the command will enable\n"
	   "all defined probes.",
	   &enablelist);

  add_cmd ("probes", class_breakpoint, disable_probes_command,
	   "Disable probes.\n"
	   "Usage: disable probes [PROVIDER [NAME [OBJECT]]]\n"
	   PROBE_FILTER_HELP
	   "If you do not specify any argument then the command will disable\n"
	   "all defined probes.",
	   &disablelist);

  add_cmd ("ignore-probes", class_maintenance, ignore_probes_command,
	   "Ignore probes.\n"
	   "Usage: maintenance ignore-probes [-v|-verbose] [PROVIDER [NAME "
	   "[OBJECT]]]\n"
	   "       maintenance ignore-probes -reset\n"
	   PROBE_FILTER_HELP
	   "If you do not specify any argument then the command will ignore\n"
	   "all defined probes.  To reset the ignore-probes filter, use the "
	   "-reset form.\nOnly supported for SystemTap probes.",
	   &maintenancelist);
}
