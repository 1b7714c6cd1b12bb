/* Reading target descriptions from XML: from a file, from the target
   ("target.xml" and the documents it includes) and from a string.
   Parsed descriptions are kept for the whole run, keyed by their
   expanded text.  */

#include <climits>
#include <cstring>
#include <map>
#include <set>

#include "debugger/target/target-descriptions.h"
#include "debugger/target/target.h"
#include "debugger/target/xml-support.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "mirt/arch-info.h"

/* Maximum sizes.  This is just to catch obviously wrong values.  */
#define MAX_FIELD_SIZE 65536
#define MAX_FIELD_BITSIZE (MAX_FIELD_SIZE * CHAR_BIT)
#define MAX_VECTOR_SIZE 65536

/* The descriptions read so far, by expanded text.  */
static std::map<std::string, target_desc_up> xml_cache;

struct tdesc_parsing_data
{
  /* The target description we are building.  */
  target_desc *tdesc;

  /* The target feature we are currently parsing, or last parsed.  */
  tdesc_feature *current_feature;

  /* The register number to use for the next register we see.  */
  int next_regnum;

  /* The struct, union, flags or enum type we are parsing.  */
  tdesc_type_with_fields *current_type;

  /* The byte size of the current struct/flags type, if specified.  Zero
     if not specified.  Flags values must specify a size.  */
  int current_type_size;
};

/* The types a type refers to, to keep cycles out.  */

static void
collect_type_refs (const tdesc_type *type, std::vector<const tdesc_type *> *out)
{
  if (type->kind == TDESC_TYPE_VECTOR)
    out->push_back (((const tdesc_type_vector *) type)->element_type);
  else if (type->kind == TDESC_TYPE_STRUCT || type->kind == TDESC_TYPE_UNION)
    for (const tdesc_type_field &f
	   : ((const tdesc_type_with_fields *) type)->fields)
      if (f.type != nullptr)
	out->push_back (f.type);
}

/* Whether TYPE can reach NEEDLE through element and field types.  */

static bool
type_reaches (const tdesc_type *type, const tdesc_type *needle,
	      std::set<const tdesc_type *> &visited)
{
  if (type == needle)
    return true;
  if (!visited.insert (type).second)
    return false;

  std::vector<const tdesc_type *> refs;
  collect_type_refs (type, &refs);
  for (const tdesc_type *t : refs)
    if (type_reaches (t, needle, visited))
      return true;
  return false;
}

/* Refuse to let TYPE refer to CONTAINER, directly or through other
   types: converting such a type would never end.  */

static void
check_no_type_cycle (kiv_xml_parser *parser, const tdesc_type *container,
		     const tdesc_type *type)
{
  std::set<const tdesc_type *> visited;
  if (type != nullptr && type_reaches (type, container, visited))
    kiv_xml_error (parser, "Type \"%s\" refers to itself",
		   container->name.c_str ());
}

/* Handle the end of an <architecture> element and its value.  */

static void
tdesc_end_arch (kiv_xml_parser *parser, const kiv_xml_element *element,
		void *user_data, const char *body_text)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  const mirt_arch_info *arch;

  arch = mirt_scan_arch (body_text);
  if (arch == NULL)
    kiv_xml_error (parser, "Target description specified unknown "
		   "architecture \"%s\"", body_text);
  set_tdesc_architecture (data->tdesc, arch);
}

/* Handle the end of an <osabi> element and its value.  */

static void
tdesc_end_osabi (kiv_xml_parser *parser, const kiv_xml_element *element,
		 void *user_data, const char *body_text)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  enum kiv_osabi osabi;

  osabi = osabi_from_tdesc_string (body_text);
  if (osabi == KIV_OSABI_UNKNOWN)
    warning ("Target description specified unknown osabi \"%s\"",
	     body_text);
  else
    set_tdesc_osabi (data->tdesc, osabi);
}

/* Handle the end of a <compatible> element and its value.  */

static void
tdesc_end_compatible (kiv_xml_parser *parser,
		      const kiv_xml_element *element,
		      void *user_data, const char *body_text)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  const mirt_arch_info *arch;

  arch = mirt_scan_arch (body_text);
  if (arch == nullptr)
    return;

  /* The same architecture named twice is one entry.  */
  for (const tdesc_compatible_info_up &c : data->tdesc->compatible)
    if (c->arch () == arch)
      {
	warning ("Target description names compatible architecture "
		 "\"%s\" twice", body_text);
	return;
      }

  tdesc_add_compatible (data->tdesc, arch);
}

/* Handle the start of a <target> element.  */

static void
tdesc_start_target (kiv_xml_parser *parser, const kiv_xml_element *element,
		    void *user_data, std::vector<kiv_xml_value> &attributes)
{
  char *version
    = (char *) xml_find_attribute (attributes, "version")->value.get ();

  if (strcmp (version, "1.0") != 0)
    kiv_xml_error (parser,
		   "Target description has unsupported version \"%s\"",
		   version);
}

/* Handle the start of a <feature> element.  */

static void
tdesc_start_feature (kiv_xml_parser *parser, const kiv_xml_element *element,
		     void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  char *name = (char *) xml_find_attribute (attributes, "name")->value.get ();

  data->current_feature = tdesc_create_feature (data->tdesc, name);
}

/* Handle the start of a <reg> element.  Fill in the optional attributes
   and attach it to the containing feature.  */

static void
tdesc_start_reg (kiv_xml_parser *parser, const kiv_xml_element *element,
		 void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  int ix = 0;
  char *name, *group;
  const char *type;
  int bitsize, regnum, save_restore;

  int length = attributes.size ();

  name = (char *) attributes[ix++].value.get ();
  bitsize = * (ULONGEST *) attributes[ix++].value.get ();

  if (ix < length && strcmp (attributes[ix].name, "regnum") == 0)
    regnum = * (ULONGEST *) attributes[ix++].value.get ();
  else
    regnum = data->next_regnum;

  if (ix < length && strcmp (attributes[ix].name, "type") == 0)
    type = (char *) attributes[ix++].value.get ();
  else
    type = "int";

  if (ix < length && strcmp (attributes[ix].name, "group") == 0)
    group = (char *) attributes[ix++].value.get ();
  else
    group = NULL;

  if (ix < length && strcmp (attributes[ix].name, "save-restore") == 0)
    save_restore = * (ULONGEST *) attributes[ix++].value.get ();
  else
    save_restore = 1;

  if (strcmp (type, "int") != 0
      && strcmp (type, "float") != 0
      && tdesc_named_type (data->current_feature, type) == NULL)
    kiv_xml_error (parser, "Register \"%s\" has unknown type \"%s\"",
		   name, type);

  tdesc_create_reg (data->current_feature, name, regnum, save_restore, group,
		    bitsize, type);

  data->next_regnum = regnum + 1;
}

/* Handle the start of a <union> element.  Initialize the type and
   record it with the current feature.  */

static void
tdesc_start_union (kiv_xml_parser *parser, const kiv_xml_element *element,
		   void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  char *id = (char *) xml_find_attribute (attributes, "id")->value.get ();

  data->current_type = tdesc_create_union (data->current_feature, id);
  data->current_type_size = 0;
}

/* Handle the start of a <struct> element.  Initialize the type and
   record it with the current feature.  */

static void
tdesc_start_struct (kiv_xml_parser *parser, const kiv_xml_element *element,
		    void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  char *id = (char *) xml_find_attribute (attributes, "id")->value.get ();
  kiv_xml_value *attr;

  tdesc_type_with_fields *type_with_fields
    = tdesc_create_struct (data->current_feature, id);
  data->current_type = type_with_fields;
  data->current_type_size = 0;

  attr = xml_find_attribute (attributes, "size");
  if (attr != NULL)
    {
      ULONGEST size = * (ULONGEST *) attr->value.get ();

      if (size > MAX_FIELD_SIZE)
	kiv_xml_error (parser,
		       "Struct size %s is larger than maximum (%d)",
		       pulongest (size), MAX_FIELD_SIZE);
      /* The builders take only positive sizes.  */
      if (size == 0)
	kiv_xml_error (parser, "Struct size must be positive");

      tdesc_set_struct_size (type_with_fields, size);
      data->current_type_size = size;
    }
}

static void
tdesc_start_flags (kiv_xml_parser *parser, const kiv_xml_element *element,
		   void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  char *id = (char *) xml_find_attribute (attributes, "id")->value.get ();
  ULONGEST size = * (ULONGEST *)
    xml_find_attribute (attributes, "size")->value.get ();

  if (size > MAX_FIELD_SIZE)
    kiv_xml_error (parser,
		   "Flags size %s is larger than maximum (%d)",
		   pulongest (size), MAX_FIELD_SIZE);
  if (size == 0)
    kiv_xml_error (parser, "Flags size must be positive");

  data->current_type = tdesc_create_flags (data->current_feature, id, size);
  data->current_type_size = size;
}

static void
tdesc_start_enum (kiv_xml_parser *parser, const kiv_xml_element *element,
		  void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  char *id = (char *) xml_find_attribute (attributes, "id")->value.get ();
  ULONGEST size = * (ULONGEST *)
    xml_find_attribute (attributes, "size")->value.get ();

  if (size > MAX_FIELD_SIZE)
    kiv_xml_error (parser,
		   "Enum size %s is larger than maximum (%d)",
		   pulongest (size), MAX_FIELD_SIZE);
  if (size == 0)
    kiv_xml_error (parser, "Enum size must be positive");

  data->current_type = tdesc_create_enum (data->current_feature, id, size);
  data->current_type_size = 0;
}

/* Handle the start of a <field> element.  Attach the field to the
   current struct, union or flags.  */

static void
tdesc_start_field (kiv_xml_parser *parser, const kiv_xml_element *element,
		   void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  kiv_xml_value *attr;
  tdesc_type *field_type;
  char *field_name, *field_type_id;
  int start, end;

  field_name = (char *) xml_find_attribute (attributes, "name")->value.get ();

  attr = xml_find_attribute (attributes, "type");
  if (attr != NULL)
    {
      field_type_id = (char *) attr->value.get ();
      field_type = tdesc_named_type (data->current_feature, field_type_id);
    }
  else
    {
      field_type_id = NULL;
      field_type = NULL;
    }

  attr = xml_find_attribute (attributes, "start");
  if (attr != NULL)
    {
      ULONGEST ul_start = * (ULONGEST *) attr->value.get ();

      if (ul_start > MAX_FIELD_BITSIZE)
	kiv_xml_error (parser,
		       "Field start %s is larger than maximum (%d)",
		       pulongest (ul_start), MAX_FIELD_BITSIZE);

      start = ul_start;
    }
  else
    start = -1;

  attr = xml_find_attribute (attributes, "end");
  if (attr != NULL)
    {
      ULONGEST ul_end = * (ULONGEST *) attr->value.get ();

      if (ul_end > MAX_FIELD_BITSIZE)
	kiv_xml_error (parser,
		       "Field end %s is larger than maximum (%d)",
		       pulongest (ul_end), MAX_FIELD_BITSIZE);

      end = ul_end;
    }
  else
    end = -1;

  if (start != -1)
    {
      tdesc_type_with_fields *t = data->current_type;

      /* A field with a start needs its end too: descriptions without
	 it would not be read by older debuggers.  */
      if (end == -1)
	kiv_xml_error (parser, "Missing end value");

      if (data->current_type_size == 0)
	kiv_xml_error (parser,
		       "Bitfields must live in explicitly sized types");

      if (field_type_id != NULL
	  && strcmp (field_type_id, "bool") == 0
	  && start != end)
	{
	  kiv_xml_error (parser,
			 "Boolean fields must be one bit in size");
	}

      if (end >= 64)
	kiv_xml_error (parser,
		       "Bitfield \"%s\" goes past "
		       "64 bits (unsupported)",
		       field_name);

      /* Assume that the bit numbering in XML is "lsb-zero".  Most
	 architectures other than PowerPC use this ordering.  In the
	 future, we can add an XML tag to indicate "msb-zero"
	 numbering.  */
      if (start > end)
	kiv_xml_error (parser, "Bitfield \"%s\" has start after end",
		       field_name);
      if (end >= data->current_type_size * CHAR_BIT)
	kiv_xml_error (parser, "Bitfield \"%s\" does not fit in struct",
		       field_name);

      if (field_type != NULL)
	tdesc_add_typed_bitfield (t, field_name, start, end, field_type);
      else if (start == end)
	tdesc_add_flag (t, start, field_name);
      else
	tdesc_add_bitfield (t, field_name, start, end);
    }
  else if (start == -1 && end != -1)
    kiv_xml_error (parser, "End specified but not start");
  else if (field_type_id != NULL)
    {
      /* TDESC_TYPE_FLAGS values are explicitly sized, so the following
	 catches adding non-bitfield types to flags as well.  */
      if (data->current_type_size != 0)
	kiv_xml_error (parser,
		       "Explicitly sized type cannot "
		       "contain non-bitfield \"%s\"",
		       field_name);

      if (field_type == NULL)
	kiv_xml_error (parser, "Field \"%s\" references undefined "
		       "type \"%s\"",
		       field_name, field_type_id);

      check_no_type_cycle (parser, data->current_type, field_type);

      tdesc_add_field (data->current_type, field_name, field_type);
    }
  else
    kiv_xml_error (parser, "Field \"%s\" has neither type nor bit position",
		   field_name);
}

/* Handle the start of an <evalue> element.  Attach the value to the
   current enum.  */

static void
tdesc_start_enum_value (kiv_xml_parser *parser,
			const kiv_xml_element *element,
			void *user_data,
			std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  kiv_xml_value *attr;
  char *field_name;
  ULONGEST ul_value;
  int value;

  field_name = (char *) xml_find_attribute (attributes, "name")->value.get ();

  attr = xml_find_attribute (attributes, "value");
  ul_value = * (ULONGEST *) attr->value.get ();
  if (ul_value > INT_MAX)
    {
      kiv_xml_error (parser,
		     "Enum value %s is larger than maximum (%d)",
		     pulongest (ul_value), INT_MAX);
    }
  value = ul_value;

  tdesc_add_enum_value (data->current_type, value, field_name);
}

/* Handle the start of a <vector> element.  Initialize the type and
   record it with the current feature.  */

static void
tdesc_start_vector (kiv_xml_parser *parser, const kiv_xml_element *element,
		    void *user_data, std::vector<kiv_xml_value> &attributes)
{
  tdesc_parsing_data *data = (tdesc_parsing_data *) user_data;
  tdesc_type *field_type;
  char *id, *field_type_id;
  ULONGEST count;

  id = (char *) attributes[0].value.get ();
  field_type_id = (char *) attributes[1].value.get ();
  count = * (ULONGEST *) attributes[2].value.get ();

  if (count > MAX_VECTOR_SIZE)
    {
      kiv_xml_error (parser,
		     "Vector size %s is larger than maximum (%d)",
		     pulongest (count), MAX_VECTOR_SIZE);
    }

  field_type = tdesc_named_type (data->current_feature, field_type_id);
  if (field_type == NULL)
    kiv_xml_error (parser, "Vector \"%s\" references undefined type \"%s\"",
		   id, field_type_id);

  tdesc_type *vec = tdesc_create_vector (data->current_feature, id,
					 field_type, count);
  check_no_type_cycle (parser, vec, field_type);
}

/* The elements and attributes of an XML target description.  */

static const kiv_xml_attribute field_attributes[] = {
  { "name", KIV_XML_AF_NONE, NULL, NULL },
  { "type", KIV_XML_AF_OPTIONAL, NULL, NULL },
  { "start", KIV_XML_AF_OPTIONAL, kiv_xml_parse_attr_ulongest, NULL },
  { "end", KIV_XML_AF_OPTIONAL, kiv_xml_parse_attr_ulongest, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_attribute enum_value_attributes[] = {
  { "name", KIV_XML_AF_NONE, NULL, NULL },
  { "value", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_element struct_union_children[] = {
  { "field", field_attributes, NULL, KIV_XML_EF_REPEATABLE,
    tdesc_start_field, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const kiv_xml_element enum_children[] = {
  { "evalue", enum_value_attributes, NULL, KIV_XML_EF_REPEATABLE,
    tdesc_start_enum_value, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const kiv_xml_attribute reg_attributes[] = {
  { "name", KIV_XML_AF_NONE, NULL, NULL },
  { "bitsize", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, NULL },
  { "regnum", KIV_XML_AF_OPTIONAL, kiv_xml_parse_attr_ulongest, NULL },
  { "type", KIV_XML_AF_OPTIONAL, NULL, NULL },
  { "group", KIV_XML_AF_OPTIONAL, NULL, NULL },
  { "save-restore", KIV_XML_AF_OPTIONAL,
    kiv_xml_parse_attr_enum, kiv_xml_enums_boolean },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_attribute struct_union_attributes[] = {
  { "id", KIV_XML_AF_NONE, NULL, NULL },
  { "size", KIV_XML_AF_OPTIONAL, kiv_xml_parse_attr_ulongest, NULL},
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_attribute flags_attributes[] = {
  { "id", KIV_XML_AF_NONE, NULL, NULL },
  { "size", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, NULL},
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_attribute enum_attributes[] = {
  { "id", KIV_XML_AF_NONE, NULL, NULL },
  { "size", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, NULL},
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_attribute vector_attributes[] = {
  { "id", KIV_XML_AF_NONE, NULL, NULL },
  { "type", KIV_XML_AF_NONE, NULL, NULL },
  { "count", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_attribute feature_attributes[] = {
  { "name", KIV_XML_AF_NONE, NULL, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_element feature_children[] = {
  { "reg", reg_attributes, NULL,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_reg, NULL },
  { "struct", struct_union_attributes, struct_union_children,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_struct, NULL },
  { "union", struct_union_attributes, struct_union_children,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_union, NULL },
  { "flags", flags_attributes, struct_union_children,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_flags, NULL },
  { "enum", enum_attributes, enum_children,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_enum, NULL },
  { "vector", vector_attributes, NULL,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_vector, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const kiv_xml_attribute target_attributes[] = {
  { "version", KIV_XML_AF_NONE, NULL, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const kiv_xml_element target_children[] = {
  { "architecture", NULL, NULL, KIV_XML_EF_OPTIONAL,
    NULL, tdesc_end_arch },
  { "osabi", NULL, NULL, KIV_XML_EF_OPTIONAL,
    NULL, tdesc_end_osabi },
  { "compatible", NULL, NULL, KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    NULL, tdesc_end_compatible },
  { "feature", feature_attributes, feature_children,
    KIV_XML_EF_OPTIONAL | KIV_XML_EF_REPEATABLE,
    tdesc_start_feature, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const kiv_xml_element tdesc_elements[] = {
  { "target", target_attributes, target_children, KIV_XML_EF_NONE,
    tdesc_start_target, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

/* Parse DOCUMENT into a target description and return it.  */

static const target_desc *
tdesc_parse_xml (const char *document, xml_fetch_another fetcher)
{
  tdesc_parsing_data data;

  /* Expand all XInclude directives.  */
  std::string expanded_text;

  if (!xml_process_xincludes (expanded_text,
			      "target description",
			      document, fetcher, 0))
    {
      warning ("Could not load XML target description; ignoring");
      return NULL;
    }

  /* Check for an exact match in the list of descriptions we have
     previously parsed.  */
  const auto it = xml_cache.find (expanded_text);
  if (it != xml_cache.end ())
    return it->second.get ();

  memset (&data, 0, sizeof (tdesc_parsing_data));
  target_desc_up description = allocate_target_description ();
  data.tdesc = description.get ();

  if (kiv_xml_parse_quick ("target description", "kiv-target.dtd",
			   tdesc_elements, expanded_text.c_str (), &data) == 0)
    {
      const target_desc *result = description.get ();
      xml_cache.emplace (std::move (expanded_text), std::move (description));
      return result;
    }
  else
    {
      warning ("Could not load XML target description; ignoring");
      return NULL;
    }
}

const target_desc *
file_read_description_xml (const char *filename)
{
  std::optional<std::string> tdesc_str
    = xml_fetch_content_from_file (filename, nullptr);
  if (!tdesc_str)
    {
      warning ("Could not open \"%s\"", filename);
      return NULL;
    }

  const std::string dirname = ldirname (filename);
  auto fetch_another = [&dirname] (const char *name)
    {
      return xml_fetch_content_from_file (name, dirname.c_str ());
    };

  return tdesc_parse_xml (tdesc_str->c_str (), fetch_another);
}

/* Read an XML object FILENAME from the target OPS.  */

static std::optional<std::string>
fetch_available_features_from_target (const char *name, target_ops *ops)
{
  /* Read this object as a string.  This ensures that a NUL
     terminator is added.  */
  std::optional<kiv::char_vector> buf
    = target_read_stralloc (ops, TARGET_OBJECT_AVAILABLE_FEATURES, name);
  if (!buf.has_value ())
    return {};
  return std::string (buf->data ());
}

const target_desc *
target_read_description_xml (target_ops *ops)
{
  std::optional<std::string> tdesc_str
    = fetch_available_features_from_target ("target.xml", ops);
  if (!tdesc_str)
    return NULL;

  auto fetch_another = [ops] (const char *name)
    {
      return fetch_available_features_from_target (name, ops);
    };

  return tdesc_parse_xml (tdesc_str->c_str (), fetch_another);
}

std::optional<std::string>
target_fetch_description_xml (target_ops *ops)
{
  std::optional<std::string> tdesc_str
    = fetch_available_features_from_target ("target.xml", ops);
  if (!tdesc_str)
    return {};

  auto fetch_another = [ops] (const char *name)
    {
      return fetch_available_features_from_target (name, ops);
    };
  std::string output;
  if (!xml_process_xincludes (output,
			      "target description",
			      tdesc_str->c_str (), fetch_another, 0))
    {
      warning ("Could not load XML target description; ignoring");
      return {};
    }
  return output;
}

const target_desc *
string_read_description_xml (const char *xml)
{
  return tdesc_parse_xml (xml, [] (const char *href)
    {
      error ("xincludes are unsupported with this method");
      return std::optional<std::string> ();
    });
}
