/* Target descriptions: the description records and their building and
   queries, the choice of each inferior's description, and the commands
   that set the description file and print or check descriptions.  */

#include "debugger/target/target-descriptions.h"

#include <cstring>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/tilde-expand.h"
#include <algorithm>
#include "libtorv/libtorv.h"
#include "mirt/arch-info.h"

/* The description records.  */

void
target_desc::accept (tdesc_element_visitor &v) const
{
  v.visit_pre (this);

  for (const tdesc_feature_up &feature : features)
    feature->accept (v);

  v.visit_post (this);
}

bool
target_desc::operator== (const target_desc &other) const
{
  if (arch != other.arch)
    return false;

  if (osabi != other.osabi)
    return false;

  if (features.size () != other.features.size ())
    return false;

  for (size_t ix = 0; ix < features.size (); ix++)
    {
      const tdesc_feature_up &feature1 = features[ix];
      const tdesc_feature_up &feature2 = other.features[ix];

      if (feature1 != feature2 && *feature1 != *feature2)
	return false;
    }

  return true;
}

target_desc_up
allocate_target_description ()
{
  return target_desc_up (new target_desc ());
}

tdesc_feature *
tdesc_create_feature (target_desc *tdesc, const char *name)
{
  tdesc_feature *new_feature = new tdesc_feature (name);
  tdesc->features.emplace_back (new_feature);
  return new_feature;
}

void
tdesc_add_compatible (target_desc *target_desc,
		      const mirt_arch_info *compatible)
{
  if (compatible == nullptr)
    return;

  for (const tdesc_compatible_info_up &compat : target_desc->compatible)
    if (compat->arch () == compatible)
      internal_error ("Attempted to add duplicate "
		      "compatible architecture \"%s\"",
		      compatible->printable_name);

  target_desc->compatible.push_back
    (tdesc_compatible_info_up (new tdesc_compatible_info (compatible)));
}

void
set_tdesc_property (target_desc *target_desc, const char *key,
		    const char *value)
{
  kiv_assert (key != NULL && value != NULL);

  if (tdesc_property (target_desc, key) != NULL)
    internal_error ("Attempted to add duplicate property \"%s\"", key);

  target_desc->properties.emplace_back (key, value);
}

void
set_tdesc_architecture (target_desc *target_desc, const char *name)
{
  set_tdesc_architecture (target_desc, mirt_scan_arch (name));
}

void
set_tdesc_architecture (target_desc *target_desc,
			const mirt_arch_info *arch)
{
  target_desc->arch = arch;
}

void
set_tdesc_osabi (target_desc *target_desc, const char *name)
{
  set_tdesc_osabi (target_desc, osabi_from_tdesc_string (name));
}

void
set_tdesc_osabi (target_desc *target_desc, enum kiv_osabi osabi)
{
  target_desc->osabi = osabi;
}

bool
tdesc_has_registers (const target_desc *target_desc)
{
  if (target_desc == NULL)
    return false;

  for (const tdesc_feature_up &feature : target_desc->features)
    if (!feature->registers.empty ())
      return true;

  return false;
}

const mirt_arch_info *
tdesc_architecture (const target_desc *target_desc)
{
  return target_desc->arch;
}

const char *
tdesc_architecture_name (const target_desc *target_desc)
{
  if (target_desc->arch != NULL)
    return target_desc->arch->printable_name;
  return NULL;
}

enum kiv_osabi
tdesc_osabi (const target_desc *target_desc)
{
  return target_desc->osabi;
}

const char *
tdesc_osabi_name (const target_desc *target_desc)
{
  enum kiv_osabi osabi = tdesc_osabi (target_desc);
  if (osabi > KIV_OSABI_UNKNOWN && osabi < KIV_OSABI_INVALID)
    return kivarch_osabi_name (osabi);
  return nullptr;
}

const std::vector<tdesc_compatible_info_up> &
tdesc_compatible_info_list (const target_desc *target_desc)
{
  return target_desc->compatible;
}

const char *
tdesc_compatible_info_arch_name (const tdesc_compatible_info_up &compatible)
{
  return compatible->arch ()->printable_name;
}

bool
tdesc_compatible_p (const target_desc *target_desc,
		    const mirt_arch_info *arch)
{
  for (const tdesc_compatible_info_up &compat : target_desc->compatible)
    {
      if (compat->arch () == arch
	  || arch->compatible (arch, compat->arch ()) != nullptr
	  || compat->arch ()->compatible (compat->arch (), arch) != nullptr)
	return true;
    }

  return false;
}

const char *
tdesc_property (const target_desc *target_desc, const char *key)
{
  for (const property &prop : target_desc->properties)
    if (prop.key == key)
      return prop.value.c_str ();

  return NULL;
}

const tdesc_feature *
tdesc_find_feature (const target_desc *target_desc, const char *name)
{
  for (const tdesc_feature_up &feature : target_desc->features)
    if (feature->name == name)
      return feature.get ();

  return NULL;
}

const char *
tdesc_feature_name (const tdesc_feature *feature)
{
  return feature->name.c_str ();
}

const char *
tdesc_get_features_xml (const target_desc *tdesc)
{
  if (tdesc->xmltarget == nullptr)
    {
      std::string buffer ("@");
      print_xml_feature v (&buffer);
      tdesc->accept (v);
      tdesc->xmltarget.reset (xstrdup (buffer.c_str ()));
    }
  return tdesc->xmltarget.get ();
}

/* Choosing each inferior's description.  */

static target_description_state *
get_tdesc_info (inferior *inf)
{
  return &inf->tdesc_info;
}

const target_desc *
target_current_description ()
{
  target_description_state *tdesc_info
    = get_tdesc_info (current_inferior ());

  if (tdesc_info->fetched)
    return tdesc_info->description;

  return NULL;
}

void
target_find_description ()
{
  target_description_state *tdesc_info
    = get_tdesc_info (current_inferior ());

  /* A target that fetched early, while it opened, keeps that result.  */
  if (tdesc_info->fetched)
    return;

  kivarch *arch = current_inferior ()->arch ();
  kiv_assert (arch == nullptr || kivarch_target_desc (arch) == nullptr);

  tdesc_info->description = NULL;
  if (!tdesc_info->file_name.empty ())
    tdesc_info->description
      = file_read_description_xml (tdesc_info->file_name.c_str ());

  target_ops *top = current_inferior ()->top_target ();
  if (tdesc_info->description == NULL)
    tdesc_info->description = target_read_description_xml (top);

  if (tdesc_info->description == NULL)
    tdesc_info->description = target_read_description (top);

  if (tdesc_info->description != NULL)
    {
      kivarch_info info;
      info.target_desc = tdesc_info->description;
      if (!kivarch_update_p (info))
	{
	  warning ("Architecture rejected target-supplied description");
	  tdesc_info->description = NULL;
	}
      else if (tdesc_has_registers (tdesc_info->description)
	       && !tdesc_arch_uses_registers (current_inferior ()->arch ()))
	warning ("Target-supplied registers are not supported "
		 "by the current architecture");
    }

  /* Remember the lookup, also when nothing was found.  */
  tdesc_info->fetched = true;
}

void
target_clear_description ()
{
  target_description_state *tdesc_info
    = get_tdesc_info (current_inferior ());

  if (!tdesc_info->fetched)
    return;

  tdesc_info->fetched = false;
  tdesc_info->description = NULL;

  kivarch_info info;
  if (!kivarch_update_p (info))
    internal_error ("Could not remove target-supplied description");
}

/* Descriptions recorded by builders for the consistency check.  */

static std::vector<std::pair<std::string, const target_desc *>>
  recorded_xml_descriptions;

void
record_xml_tdesc (const char *xml_file, const target_desc *tdesc)
{
  recorded_xml_descriptions.emplace_back (xml_file, tdesc);
}

/* The C printers.  */

class print_c_tdesc : public tdesc_element_visitor
{
public:
  explicit print_c_tdesc (std::string &filename_after_features)
    : m_filename_after_features (filename_after_features)
  {
    const char *inp = lbasename (m_filename_after_features.c_str ());
    const char *dot = strchr (inp, '.');
    std::string name (inp, dot != nullptr ? dot - inp : strlen (inp));
    for (char &c : name)
      if (c == '-' || c == ' ')
	c = '_';
    m_function = name;

    kiv_printf ("/* THIS FILE IS GENERATED.  "
		"-*- buffer-read-only: t -*- vi:set ro:\n");
  }

  void visit_pre (const target_desc *e) override
  {
    kiv_printf ("  Original: %s */\n\n",
		lbasename (m_filename_after_features.c_str ()));

    kiv_printf ("#include \"osabi.h\"\n");
    kiv_printf ("#include \"target-descriptions.h\"\n");
    kiv_printf ("\n");

    kiv_printf ("const struct target_desc *tdesc_%s;\n",
		m_function.c_str ());
    kiv_printf ("static void\n");
    kiv_printf ("initialize_tdesc_%s (void)\n", m_function.c_str ());
    kiv_printf ("{\n");
    kiv_printf
      ("  target_desc_up result = allocate_target_description ();\n");

    if (tdesc_architecture (e) != NULL)
      {
	kiv_printf
	  ("  set_tdesc_architecture (result.get (), mirt_scan_arch (\"%s\"));",
	   tdesc_architecture (e)->printable_name);
	kiv_printf ("\n");
      }
    if (tdesc_osabi (e) > KIV_OSABI_UNKNOWN
	&& tdesc_osabi (e) < KIV_OSABI_INVALID)
      {
	kiv_printf
	  ("  set_tdesc_osabi (result.get (), osabi_from_tdesc_string (\"%s\"));\n",
	   kivarch_osabi_name (tdesc_osabi (e)));
	kiv_printf ("\n");
      }

    for (const tdesc_compatible_info_up &compatible : e->compatible)
      kiv_printf
	("  tdesc_add_compatible (result.get (), mirt_scan_arch (\"%s\"));\n",
	 compatible->arch ()->printable_name);

    if (!e->compatible.empty ())
      kiv_printf ("\n");

    for (const property &prop : e->properties)
      kiv_printf ("  set_tdesc_property (result.get (), \"%s\", \"%s\");\n",
		  prop.key.c_str (), prop.value.c_str ());

    kiv_printf ("  struct tdesc_feature *feature;\n");
  }

  void visit_pre (const tdesc_feature *e) override
  {
    kiv_printf ("\n  feature = tdesc_create_feature (result.get (), \"%s\");\n",
		e->name.c_str ());
  }

  void visit_post (const tdesc_feature *e) override
  {}

  void visit_post (const target_desc *e) override
  {
    kiv_printf ("\n  tdesc_%s = result.release ();\n", m_function.c_str ());
    kiv_printf ("}\n");
  }

  void visit (const tdesc_type_builtin *type) override
  {
    error ("C output is not supported type \"%s\".", type->name.c_str ());
  }

  void visit (const tdesc_type_vector *type) override
  {
    if (!m_printed_element_type)
      {
	kiv_printf ("  tdesc_type *element_type;\n");
	m_printed_element_type = true;
      }

    kiv_printf
      ("  element_type = tdesc_named_type (feature, \"%s\");\n",
       type->element_type->name.c_str ());
    kiv_printf
      ("  tdesc_create_vector (feature, \"%s\", element_type, %d);\n",
       type->name.c_str (), type->count);

    kiv_printf ("\n");
  }

  void visit (const tdesc_type_with_fields *type) override
  {
    if (!m_printed_type_with_fields)
      {
	kiv_printf ("  tdesc_type_with_fields *type_with_fields;\n");
	m_printed_type_with_fields = true;
      }

    switch (type->kind)
      {
      case TDESC_TYPE_STRUCT:
      case TDESC_TYPE_FLAGS:
	if (type->kind == TDESC_TYPE_STRUCT)
	  {
	    kiv_printf
	      ("  type_with_fields = tdesc_create_struct (feature, \"%s\");\n",
	       type->name.c_str ());
	    if (type->size != 0)
	      kiv_printf
		("  tdesc_set_struct_size (type_with_fields, %d);\n",
		 type->size);
	  }
	else
	  kiv_printf
	    ("  type_with_fields = tdesc_create_flags (feature, \"%s\", %d);\n",
	     type->name.c_str (), type->size);

	for (const tdesc_type_field &f : type->fields)
	  {
	    const char *type_name;

	    kiv_assert (f.type != NULL);
	    type_name = f.type->name.c_str ();

	    /* To minimize changes to generated files, don't emit type
	       info for fields that have defaulted types.  */
	    if (f.start != -1)
	      {
		kiv_assert (f.end != -1);
		if (f.type->kind == TDESC_TYPE_BOOL)
		  {
		    kiv_assert (f.start == f.end);
		    kiv_printf
		      ("  tdesc_add_flag (type_with_fields, %d, \"%s\");\n",
		       f.start, f.name.c_str ());
		  }
		else if ((type->size == 4 && f.type->kind == TDESC_TYPE_UINT32)
			 || (type->size == 8
			     && f.type->kind == TDESC_TYPE_UINT64))
		  kiv_printf
		    ("  tdesc_add_bitfield (type_with_fields, \"%s\", %d, %d);\n",
		     f.name.c_str (), f.start, f.end);
		else
		  {
		    printf_field_type_assignment
		      ("tdesc_named_type (feature, \"%s\");\n", type_name);
		    kiv_printf
		      ("  tdesc_add_typed_bitfield (type_with_fields, \"%s\","
		       " %d, %d, field_type);\n",
		       f.name.c_str (), f.start, f.end);
		  }
	      }
	    else /* Not a bitfield.  */
	      {
		kiv_assert (f.end == -1);
		kiv_assert (type->kind == TDESC_TYPE_STRUCT);
		printf_field_type_assignment
		  ("tdesc_named_type (feature, \"%s\");\n", type_name);
		kiv_printf
		  ("  tdesc_add_field (type_with_fields, \"%s\", field_type);\n",
		   f.name.c_str ());
	      }
	  }
	break;
      case TDESC_TYPE_UNION:
	kiv_printf
	  ("  type_with_fields = tdesc_create_union (feature, \"%s\");\n",
	   type->name.c_str ());
	for (const tdesc_type_field &f : type->fields)
	  {
	    printf_field_type_assignment
	      ("tdesc_named_type (feature, \"%s\");\n", f.type->name.c_str ());
	    kiv_printf
	      ("  tdesc_add_field (type_with_fields, \"%s\", field_type);\n",
	       f.name.c_str ());
	  }
	break;
      case TDESC_TYPE_ENUM:
	kiv_printf
	  ("  type_with_fields = tdesc_create_enum (feature, \"%s\", %d);\n",
	   type->name.c_str (), type->size);
	for (const tdesc_type_field &f : type->fields)
	  kiv_printf
	    ("  tdesc_add_enum_value (type_with_fields, %d, \"%s\");\n",
	     f.start, f.name.c_str ());
	break;
      default:
	error ("C output is not supported type \"%s\".", type->name.c_str ());
      }

    kiv_printf ("\n");
  }

  void visit (const tdesc_reg *reg) override
  {
    kiv_printf ("  tdesc_create_reg (feature, \"%s\", %ld, %d, ",
		reg->name.c_str (), reg->target_regnum, reg->save_restore);
    if (!reg->group.empty ())
      kiv_printf ("\"%s\", ", reg->group.c_str ());
    else
      kiv_printf ("NULL, ");
    kiv_printf ("%d, \"%s\");\n", reg->bitsize, reg->type.c_str ());
  }

protected:
  std::string m_filename_after_features;
  std::string m_function;

private:
  /* Print "  field_type = " and FMT filled in, declaring field_type the
     first time.  */
  void printf_field_type_assignment (const char *fmt, const char *arg)
  {
    if (!m_printed_field_type)
      {
	kiv_printf ("  tdesc_type *field_type;\n");
	m_printed_field_type = true;
      }

    kiv_printf ("  field_type = ");
    kiv_printf (fmt, arg);
  }

  bool m_printed_element_type = false;
  bool m_printed_type_with_fields = false;
  bool m_printed_field_type = false;
};

/* Print the C code of a single feature, to add to an existing
   description.  */

class print_c_feature : public print_c_tdesc
{
public:
  explicit print_c_feature (std::string &file)
    : print_c_tdesc (file)
  {
    /* Trim ".tmp".  */
    auto const pos = m_filename_after_features.find_last_of ('.');

    m_filename_after_features = m_filename_after_features.substr (0, pos);
  }

  void visit_pre (const target_desc *e) override
  {
    kiv_printf ("  Original: %s */\n\n",
		lbasename (m_filename_after_features.c_str ()));

    kiv_printf ("#include \"kivsupport/tdesc.h\"\n");
    kiv_printf ("\n");
  }

  void visit_post (const target_desc *e) override
  {}

  void visit_pre (const tdesc_feature *e) override
  {
    std::string name (m_filename_after_features);

    auto pos = name.find_first_of ('.');

    name = name.substr (0, pos);
    std::replace (name.begin (), name.end (), '/', '_');
    std::replace (name.begin (), name.end (), '-', '_');

    kiv_printf ("static int\n");
    kiv_printf ("create_feature_%s ", name.c_str ());
    kiv_printf ("(struct target_desc *result, long regnum)\n");

    kiv_printf ("{\n");
    kiv_printf ("  struct tdesc_feature *feature;\n");

    kiv_printf
      ("\n  feature = tdesc_create_feature (result, \"%s\");\n",
       e->name.c_str ());
  }

  void visit_post (const tdesc_feature *e) override
  {
    kiv_printf ("  return regnum;\n");
    kiv_printf ("}\n");
  }

  void visit (const tdesc_reg *reg) override
  {
    /* Most "reg" in XML target descriptions don't have "regnum"
       attribute, so the register number is allocated sequentially.  In
       case that reg has "regnum" attribute, register number should be
       set by that explicitly.  */

    if (reg->target_regnum < m_next_regnum)
      {
	/* The registers of a feature must be numbered upwards.  */
	kiv_printf ("ERROR: \"regnum\" attribute %ld ", reg->target_regnum);
	kiv_printf ("is not the largest number (%d).\n", m_next_regnum);
	error ("\"regnum\" attribute %ld is not the largest number (%d).",
	       reg->target_regnum, m_next_regnum);
      }

    if (reg->target_regnum > m_next_regnum)
      {
	kiv_printf ("  regnum = %ld;\n", reg->target_regnum);
	m_next_regnum = reg->target_regnum;
      }

    kiv_printf ("  tdesc_create_reg (feature, \"%s\", regnum++, %d, ",
		reg->name.c_str (), reg->save_restore);
    if (!reg->group.empty ())
      kiv_printf ("\"%s\", ", reg->group.c_str ());
    else
      kiv_printf ("NULL, ");
    kiv_printf ("%d, \"%s\");\n", reg->bitsize, reg->type.c_str ());

    m_next_regnum++;
  }

private:
  int m_next_regnum = 0;
};

/* The source name of NAME: what follows its last "/features/".  */

static std::string
tdesc_source_name (const std::string &name)
{
  const char *p = name.c_str ();
  const char *last = nullptr;
  for (const char *q = strstr (p, "/features/"); q != nullptr;
       q = strstr (q + 1, "/features/"))
    last = q;
  if (last == nullptr)
    return name;
  return std::string (last + strlen ("/features/"));
}

struct maint_print_c_tdesc_options
{
  bool single_feature = false;
};

static const kiv::option::option_def maint_print_c_tdesc_opt_defs[] = {
  kiv::option::flag_option_def<maint_print_c_tdesc_options> {
    "single-feature",
    [] (maint_print_c_tdesc_options *opt) { return &opt->single_feature; },
    "Print C description of just a single feature.",
  },
};

static kiv::option::option_def_group
make_maint_print_c_tdesc_options_def_group (maint_print_c_tdesc_options *opts)
{
  return {{maint_print_c_tdesc_opt_defs}, opts};
}

static void
maint_print_c_tdesc_cmd (const char *args, int from_tty)
{
  const target_desc *tdesc;
  std::string filename;

  maint_print_c_tdesc_options opts;
  auto grp = make_maint_print_c_tdesc_options_def_group (&opts);
  kiv::option::process_options
    (&args, kiv::option::unknown_option_is_error, grp);

  if (args == NULL || *args == '\0')
    {
      tdesc = current_inferior ()->tdesc_info.description;
      filename = current_inferior ()->tdesc_info.file_name;
    }
  else
    {
      filename = args;
      tdesc = file_read_description_xml (filename.c_str ());
    }

  if (tdesc == NULL)
    error ("There is no target description to print.");

  if (filename.empty ())
    filename = "fetched from target";

  std::string filename_after_features = tdesc_source_name (filename);

  if (opts.single_feature)
    {
      if (tdesc->features.size () != 1)
	error ("only target descriptions with 1 feature can be used "
	       "with -single-feature option");

      print_c_feature v (filename_after_features);
      tdesc->accept (v);
    }
  else
    {
      print_c_tdesc v (filename_after_features);
      tdesc->accept (v);
    }
}

static void
maint_print_c_tdesc_cmd_completer (cmd_list_element *ignore,
				   completion_tracker &tracker,
				   const char *text, const char *word)
{
  auto grp = make_maint_print_c_tdesc_options_def_group (nullptr);
  if (kiv::option::complete_options
      (tracker, &text, kiv::option::unknown_option_is_error, grp))
    return;

  word = advance_to_filename_complete_word_point (tracker, text);
  filename_completer (ignore, tracker, text, word);
}

static void
maint_print_xml_tdesc_cmd (const char *args, int from_tty)
{
  const target_desc *tdesc;

  if (args == NULL)
    tdesc = current_inferior ()->tdesc_info.description;
  else
    tdesc = file_read_description_xml (args);

  if (tdesc == NULL)
    error ("There is no target description to print.");

  std::string buf;
  print_xml_feature v (&buf);
  tdesc->accept (v);
  kiv_puts (buf.c_str ());
}

/* Check that TDESC survives a trip through its XML form.  */

static bool
maintenance_check_tdesc_xml_convert (const target_desc *tdesc,
				     const char *name)
{
  const char *xml = tdesc_get_features_xml (tdesc);

  if (xml == nullptr || *xml != '@')
    {
      kiv_printf ("Could not convert description for %s to xml.\n", name);
      return false;
    }

  const target_desc *tdesc_trans = string_read_description_xml (xml + 1);

  if (tdesc_trans == nullptr)
    {
      kiv_printf ("Could not convert description for %s from xml.\n",
		  name);
      return false;
    }
  else if (*tdesc != *tdesc_trans)
    {
      kiv_printf ("Converted description for %s does not match.\n", name);
      return false;
    }
  return true;
}

static void
maintenance_check_xml_descriptions (const char *dir, int from_tty)
{
  if (dir == NULL)
    error ("Missing dir name");

  std::string feature_dir = kiv_tilde_expand (dir);
  int failed = 0;

  for (const auto &e : recorded_xml_descriptions)
    {
      std::string tdesc_xml = feature_dir + "/" + e.first;
      const target_desc *tdesc
	= file_read_description_xml (tdesc_xml.c_str ());

      if (tdesc == NULL || *tdesc != *e.second)
	{
	  kiv_printf ("Descriptions for %s do not match.\n", e.first.c_str ());
	  failed++;
	}
      else if (!maintenance_check_tdesc_xml_convert (tdesc, e.first.c_str ())
	       || !maintenance_check_tdesc_xml_convert (e.second,
							e.first.c_str ()))
	failed++;
    }
  kiv_printf ("Tested %lu XML files, %d failed\n",
	      (long) recorded_xml_descriptions.size (), failed);
}

/* "set tdesc filename" and friends.  */

static std::string tdesc_filename_cmd_string;

static void
set_tdesc_filename_cmd (const char *args, int from_tty, cmd_list_element *c)
{
  current_inferior ()->tdesc_info.file_name = tdesc_filename_cmd_string;

  target_clear_description ();
  target_find_description ();
}

static void
show_tdesc_filename_cmd (ui_file *file, int from_tty, cmd_list_element *c,
			 const char *value)
{
  const std::string &name = current_inferior ()->tdesc_info.file_name;

  if (!name.empty ())
    kiv_printf (file,
		"The target description will be read from \"%s\".\n",
		name.c_str ());
  else
    kiv_printf (file,
		"The target description will be read from the target.\n");
}

static void
unset_tdesc_filename_cmd (const char *args, int from_tty)
{
  current_inferior ()->tdesc_info.file_name.clear ();
  target_clear_description ();
  target_find_description ();
}

static cmd_list_element *tdesc_set_cmdlist, *tdesc_show_cmdlist;
static cmd_list_element *tdesc_unset_cmdlist;

void _initialize_target_descriptions ();
void
_initialize_target_descriptions ()
{
  cmd_list_element *cmd;

  add_setshow_prefix_cmd ("tdesc", class_maintenance,
			  "Set target description specific variables.",
			  "Show target description specific variables.",
			  &tdesc_set_cmdlist, &tdesc_show_cmdlist,
			  &setlist, &showlist);

  add_basic_prefix_cmd ("tdesc", class_maintenance, "\
Unset target description specific variables.",
			&tdesc_unset_cmdlist,
			0 /* allow-unknown */, &unsetlist);

  add_setshow_filename_cmd ("filename", class_obscure,
			    &tdesc_filename_cmd_string,
			    "\
Set the file to read for an XML target description.",
			    "\
Show the file to read for an XML target description.",
			    "\
When set, KIV will read the target description from a local\n\
file instead of querying the remote target.",
			    set_tdesc_filename_cmd,
			    show_tdesc_filename_cmd,
			    &tdesc_set_cmdlist, &tdesc_show_cmdlist);

  add_cmd ("filename", class_obscure, unset_tdesc_filename_cmd, "\
Unset the file to read for an XML target description.\n\
When unset, KIV will read the description from the target.",
	   &tdesc_unset_cmdlist);

  auto grp = make_maint_print_c_tdesc_options_def_group (nullptr);
  static std::string help_text
    = kiv::option::build_help ("\
Print the current target description as a C source file.\n\
Usage: maintenance print c-tdesc [OPTION] [FILENAME]\n\
\n\
Options:\n\
%OPTIONS%\n\
\n\
When FILENAME is not provided then print the current target\n\
description, otherwise an XML target description is read from\n\
FILENAME and printed as a C function.\n\
\n\
When '-single-feature' is used then the target description should\n\
contain a single feature and the generated C code will only create\n\
that feature within an already existing target_desc object.", grp);
  cmd = add_cmd ("c-tdesc", class_maintenance, maint_print_c_tdesc_cmd,
		 help_text.c_str (), &maintenanceprintlist);
  set_cmd_completer_handle_brkchars (cmd, maint_print_c_tdesc_cmd_completer);

  cmd = add_cmd ("xml-tdesc", class_maintenance, maint_print_xml_tdesc_cmd, "\
Print the current target description as an XML file.",
		 &maintenanceprintlist);
  set_cmd_completer (cmd, filename_completer);

  cmd = add_cmd ("xml-descriptions", class_maintenance,
		 maintenance_check_xml_descriptions, "\
Check equality of KIV target descriptions and XML created descriptions.\n\
Check the target descriptions created in KIV equal the descriptions\n\
created from XML files in the directory.\n\
The parameter is the directory name.",
		 &maintenancechecklist);
  set_cmd_completer (cmd, filename_completer);
}
