/* OS-data tables: parsing the XML documents, and info os.  */

#include "debugger/kivarch/osdata.h"

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/output/ui-out.h"
#include "debugger/target/target.h"
#include "debugger/target/xml-support.h"
#include "debugger/top/utils.h"

/* What the parser builds.  */
struct osdata_parsing_data
{
  std::unique_ptr<struct osdata> osdata;
  std::string property_name;
};

static void
osdata_start_osdata (struct kiv_xml_parser *parser,
		     const struct kiv_xml_element *element,
		     void *user_data, std::vector<kiv_xml_value> &attributes)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;

  if (data->osdata != NULL)
    kiv_xml_error (parser, "Seen more than on osdata element");

  char *type = (char *) xml_find_attribute (attributes, "type")->value.get ();
  data->osdata = std::make_unique<struct osdata> (std::string (type));
}

static void
osdata_start_item (struct kiv_xml_parser *parser,
		   const struct kiv_xml_element *element,
		   void *user_data, std::vector<kiv_xml_value> &attributes)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  data->osdata->items.emplace_back ();
}

static void
osdata_start_column (struct kiv_xml_parser *parser,
		     const struct kiv_xml_element *element,
		     void *user_data, std::vector<kiv_xml_value> &attributes)
{
  struct osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  const char *name
    = (const char *) xml_find_attribute (attributes, "name")->value.get ();

  data->property_name.assign (name);
}

static void
osdata_end_column (struct kiv_xml_parser *parser,
		   const struct kiv_xml_element *element,
		   void *user_data, const char *body_text)
{
  osdata_parsing_data *data = (struct osdata_parsing_data *) user_data;
  struct osdata *osdata = data->osdata.get ();
  osdata_item &item = osdata->items.back ();

  item.columns.emplace_back (std::move (data->property_name),
			     std::string (body_text));
}

/* The grammar of OS-data documents.  */

static const struct kiv_xml_attribute column_attributes[] = {
  { "name", KIV_XML_AF_NONE, NULL, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const struct kiv_xml_element item_children[] = {
  { "column", column_attributes, NULL,
    KIV_XML_EF_REPEATABLE | KIV_XML_EF_OPTIONAL,
    osdata_start_column, osdata_end_column },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const struct kiv_xml_attribute osdata_attributes[] = {
  { "type", KIV_XML_AF_NONE, NULL, NULL },
  { NULL, KIV_XML_AF_NONE, NULL, NULL }
};

static const struct kiv_xml_element osdata_children[] = {
  { "item", NULL, item_children,
    KIV_XML_EF_REPEATABLE | KIV_XML_EF_OPTIONAL,
    osdata_start_item, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

static const struct kiv_xml_element osdata_elements[] = {
  { "osdata", osdata_attributes, osdata_children,
    KIV_XML_EF_NONE, osdata_start_osdata, NULL },
  { NULL, NULL, NULL, KIV_XML_EF_NONE, NULL, NULL }
};

std::unique_ptr<osdata>
osdata_parse (const char *xml)
{
  osdata_parsing_data data;

  if (kiv_xml_parse_quick ("osdata", "osdata.dtd",
			   osdata_elements, xml, &data) == 0)
    {
      /* Parsed successfully.  */
      return std::move (data.osdata);
    }

  return NULL;
}

std::unique_ptr<osdata>
get_osdata (const char *type)
{
  std::unique_ptr<osdata> osdata;
  std::optional<std::string> xml = target_get_osdata (type);

  if (xml)
    {
      if ((*xml)[0] == '\0')
	{
	  if (type)
	    warning ("Empty data returned by target.  Wrong osdata type?");
	  else
	    warning ("Empty type list returned by target.  No type data?");
	}
      else
	osdata = osdata_parse (xml->c_str ());
    }

  if (osdata == NULL)
    error ("Can not fetch data now.");

  return osdata;
}

const std::string *
get_osdata_column (const osdata_item &item, const char *name)
{
  for (const osdata_column &col : item.columns)
    if (col.name == name)
      return &col.value;

  return NULL;
}

void
info_osdata (const char *type)
{
  struct ui_out *uiout = current_uiout;
  struct osdata_item *last = NULL;
  int ncols = 0;
  int col_to_skip = -1;

  if (type == NULL)
    type = "";

  std::unique_ptr<osdata> osdata = get_osdata (type);

  int nrows = osdata->items.size ();

  if (*type == '\0' && nrows == 0)
    error ("Available types of OS data not reported.");

  if (!osdata->items.empty ())
    {
      last = &osdata->items.back ();
      ncols = last->columns.size ();

      /* The list of types carries a "Title" column that only the machine
	 interface shows.  */
      if (*type == '\0' && !uiout->is_mi_like_p ())
	{
	  for (int ix = 0; ix < (int) last->columns.size (); ix++)
	    if (last->columns[ix].name == "Title")
	      col_to_skip = ix;
	  if (col_to_skip >= 0)
	    --ncols;
	}
    }

  ui_out_emit_table table_emitter (uiout, ncols, nrows, "OSDataTable");

  if (last != NULL && !last->columns.empty ())
    {
      for (int ix = 0; ix < (int) last->columns.size (); ix++)
	{
	  if (ix == col_to_skip)
	    continue;

	  std::string col_name = string_printf ("col%d", ix);
	  uiout->table_header (10, ui_left, col_name,
			       last->columns[ix].name);
	}
    }

  uiout->table_body ();

  if (nrows != 0)
    {
      for (const osdata_item &item : osdata->items)
	{
	  ui_out_emit_tuple tuple_emitter (uiout, "item");

	  for (int ix_cols = 0; ix_cols < (int) item.columns.size ();
	       ix_cols++)
	    {
	      if (ix_cols == col_to_skip)
		continue;

	      std::string col_name = string_printf ("col%d", ix_cols);
	      uiout->field_string (col_name.c_str (),
				   item.columns[ix_cols].value);
	    }

	  uiout->text ("\n");
	}
    }
}

static void
info_osdata_command (const char *arg, int from_tty)
{
  info_osdata (arg);
}

void _initialize_osdata ();
void
_initialize_osdata ()
{
  add_info ("os", info_osdata_command,
	    "Show OS data ARG.");
}
