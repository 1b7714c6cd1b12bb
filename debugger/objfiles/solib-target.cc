/* The shared-library scheme of targets that list their libraries
   themselves, as a "library-list" document giving the load address of
   each library's segments or sections; a new architecture starts with
   it.  Without a target that supplies the list, it reports no
   libraries.  */

#include "debugger/objfiles/solib-target.h"

#include <cstring>

#include "debugger/infrun/inferior.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/solib-search.h"
#include "debugger/symtab/symfile.h"
#include "debugger/target/target.h"
#include "debugger/target/xml-support.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

/* Parser actions.  */

/* A segment or section base of the current library; ELEMENT says
   which.  */
static void
library_list_start_base (kiv_xml_parser *parser,
			 const kiv_xml_element *element, void *user_data,
			 std::vector<kiv_xml_value> &attributes)
{
  auto *list = static_cast<std::vector<lm_info_target_up> *> (user_data);
  lm_info_target *last = list->back ().get ();
  ULONGEST *address_p
    = (ULONGEST *) xml_find_attribute (attributes, "address")->value.get ();
  bool segment = strcmp (element->name, "segment") == 0;
  std::vector<CORE_ADDR> &bases = (segment ? last->segment_bases
				   : last->section_bases);
  const std::vector<CORE_ADDR> &other = (segment ? last->section_bases
					 : last->segment_bases);
  if (!other.empty ())
    kiv_xml_error (parser, "Library list with both segments and sections");
  bases.push_back (*address_p);
}

static void
library_list_start_library (kiv_xml_parser *parser,
			    const kiv_xml_element *element, void *user_data,
			    std::vector<kiv_xml_value> &attributes)
{
  auto *list = static_cast<std::vector<lm_info_target_up> *> (user_data);
  auto *item = new lm_info_target;
  item->name
    = (const char *) xml_find_attribute (attributes, "name")->value.get ();
  list->emplace_back (item);
}

static void
library_list_end_library (kiv_xml_parser *parser,
			  const kiv_xml_element *element, void *user_data,
			  const char *body_text)
{
  auto *list = static_cast<std::vector<lm_info_target_up> *> (user_data);
  lm_info_target *lm_info = list->back ().get ();
  if (lm_info->segment_bases.empty () && lm_info->section_bases.empty ())
    kiv_xml_error (parser, "No segment or section bases defined");
}

static void
library_list_start_list (kiv_xml_parser *parser,
			 const kiv_xml_element *element, void *user_data,
			 std::vector<kiv_xml_value> &attributes)
{
  kiv_xml_value *version = xml_find_attribute (attributes, "version");
  if (version != nullptr)
    {
      const char *string = (const char *) version->value.get ();
      if (strcmp (string, "1.0") != 0)
	kiv_xml_error (parser, "Library list has unsupported version \"%s\"",
		       string);
    }
}

static const kiv_xml_attribute base_attributes[] = {
  { "address", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, nullptr },
  { nullptr, KIV_XML_AF_NONE, nullptr, nullptr }
};

static const kiv_xml_element library_children[] = {
  { "segment", base_attributes, nullptr,
    KIV_XML_EF_REPEATABLE | KIV_XML_EF_OPTIONAL,
    library_list_start_base, nullptr },
  { "section", base_attributes, nullptr,
    KIV_XML_EF_REPEATABLE | KIV_XML_EF_OPTIONAL,
    library_list_start_base, nullptr },
  { nullptr, nullptr, nullptr, KIV_XML_EF_NONE, nullptr, nullptr }
};

static const kiv_xml_attribute library_attributes[] = {
  { "name", KIV_XML_AF_NONE, nullptr, nullptr },
  { nullptr, KIV_XML_AF_NONE, nullptr, nullptr }
};

static const kiv_xml_element library_list_children[] = {
  { "library", library_attributes, library_children,
    KIV_XML_EF_REPEATABLE | KIV_XML_EF_OPTIONAL,
    library_list_start_library, library_list_end_library },
  { nullptr, nullptr, nullptr, KIV_XML_EF_NONE, nullptr, nullptr }
};

static const kiv_xml_attribute library_list_attributes[] = {
  { "version", KIV_XML_AF_OPTIONAL, nullptr, nullptr },
  { nullptr, KIV_XML_AF_NONE, nullptr, nullptr }
};

static const kiv_xml_element library_list_elements[] = {
  { "library-list", library_list_attributes, library_list_children,
    KIV_XML_EF_NONE, library_list_start_list, nullptr },
  { nullptr, nullptr, nullptr, KIV_XML_EF_NONE, nullptr, nullptr }
};

std::vector<lm_info_target_up>
solib_target_parse_libraries (const char *library)
{
  std::vector<lm_info_target_up> result;
  if (kiv_xml_parse_quick ("target library list", "library-list.dtd",
			   library_list_elements, library, &result) == 0)
    return result;
  return std::vector<lm_info_target_up> ();
}

static solib_list
solib_target_current_sos ()
{
  solib_list result;

  std::optional<kiv::char_vector> library_document
    = target_read_stralloc (current_inferior ()->top_target (),
			    TARGET_OBJECT_LIBRARIES, nullptr);
  if (!library_document)
    return result;

  for (lm_info_target_up &info
	 : solib_target_parse_libraries (library_document->data ()))
    {
      solib *new_solib = new solib;
      new_solib->host_name = std::move (info->name);
      new_solib->target_name = new_solib->host_name;
      new_solib->lm_info = std::move (info);
      result.push_back (*new_solib);
    }
  return result;
}

static void
solib_target_solib_create_inferior_hook (int from_tty)
{
}

/* Compute the offsets of SO's sections from its section or segment
   bases.  */
static void
compute_library_offsets (solib &so, lm_info_target *li)
{
  mirt *abfd = so.handle.get ();
  int num_sections = kiv_mirt_count_sections (abfd);
  li->offsets.assign (num_sections, 0);

  if (!li->section_bases.empty ())
    {
      int num_alloc_sections = 0;
      for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
	if ((sect->flags & SEC_ALLOC) != 0)
	  num_alloc_sections++;

      if (num_alloc_sections != (int) li->section_bases.size ())
	{
	  warning ("Could not relocate shared library \"%s\": wrong number "
		   "of ALLOC sections", so.host_name.c_str ());
	  return;
	}

      int bases_index = 0;
      bool found_range = false;
      so.addr_low = ~(CORE_ADDR) 0;
      so.addr_high = 0;
      for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
	if ((sect->flags & SEC_ALLOC) != 0)
	  {
	    CORE_ADDR low = li->section_bases[bases_index];
	    CORE_ADDR high = low + sect->size - 1;
	    li->offsets[kiv_mirt_section_index (abfd, sect)] = low;
	    if (sect->size != 0)
	      {
		found_range = true;
		if (low < so.addr_low)
		  so.addr_low = low;
		if (high > so.addr_high)
		  so.addr_high = high;
	      }
	    bases_index++;
	  }
      if (!found_range)
	so.addr_low = so.addr_high = 0;
      kiv_assert (so.addr_low <= so.addr_high);
      return;
    }

  symfile_segment_data_up data = get_symfile_segment_data (abfd);
  if (data == nullptr)
    {
      warning ("Could not relocate shared library \"%s\": no segments",
	       so.host_name.c_str ());
      return;
    }

  int num_bases = li->segment_bases.size ();
  if (!symfile_map_offsets_to_segments (abfd, data.get (), li->offsets,
					num_bases, li->segment_bases.data ()))
    warning ("Could not relocate shared library \"%s\": bad offsets",
	     so.host_name.c_str ());

  /* The range runs over the segments that moved together with the
     first.  */
  kiv_assert (num_bases > 0);
  CORE_ADDR orig_delta = li->segment_bases[0] - data->segments[0].base;
  size_t i;
  for (i = 1; i < data->segments.size (); i++)
    {
      if (i < (size_t) num_bases
	  && (li->segment_bases[i] - data->segments[i].base != orig_delta))
	break;
    }
  so.addr_low = li->segment_bases[0];
  so.addr_high = (data->segments[i - 1].base + data->segments[i - 1].size
		  + orig_delta);
  kiv_assert (so.addr_low <= so.addr_high);
}

static void
solib_target_relocate_section_addresses (solib &so, target_section *sec)
{
  auto *li = static_cast<lm_info_target *> (so.lm_info.get ());
  if (li->offsets.empty ())
    compute_library_offsets (so, li);

  CORE_ADDR offset
    = li->offsets[kiv_mirt_section_index (sec->the_mirt_section->owner,
					  sec->the_mirt_section)];
  sec->start_addr += offset;
  sec->end_addr += offset;
}

static int
solib_target_open_executable_symbols (int from_tty)
{
  return 0;
}

static bool
solib_target_in_dynsym_resolve_code (CORE_ADDR pc)
{
  return pc_in_section (pc, ".plt") || pc_in_section (pc, ".plt.sec");
}

const struct solib_ops solib_target_so_ops = {
  solib_target_relocate_section_addresses,
  nullptr,
  nullptr,
  solib_target_solib_create_inferior_hook,
  solib_target_current_sos,
  solib_target_open_executable_symbols,
  solib_target_in_dynsym_resolve_code,
  solib_mirt_open,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};
