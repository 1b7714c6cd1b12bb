/* The System V shared-library scheme: reading the run-time linker's
   r_debug record and link-map chains.  Every pointer read from the
   inferior is used only as an address to read again; a chain ends at an
   unreadable entry or at an entry whose back link does not match.  */

#include "debugger/objfiles/solib-svr4.h"

#include <set>

#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/target/xml-support.h"
#include "kivsupport/errors.h"

/* The longest library name read from the inferior.  */
static const size_t svr4_max_path_length = 511;

/* The generic layouts: r_version, r_map, r_brk, r_ldsomap and r_next
   of r_debug, then the size and the l_addr, l_ld, l_next, l_prev and
   l_name fields of a link-map entry.  */
static link_map_offsets ilp32_offsets = {
  0, 4, 4, 8, 20, -1,
  20, 0, 8, 12, 16, 4,
};

static link_map_offsets lp64_offsets = {
  0, 4, 8, 16, 40, -1,
  40, 0, 16, 24, 32, 8,
};

link_map_offsets *
svr4_ilp32_fetch_link_map_offsets ()
{
  return &ilp32_offsets;
}

link_map_offsets *
svr4_lp64_fetch_link_map_offsets ()
{
  return &lp64_offsets;
}

bool
svr4_memory::read_pointer (CORE_ADDR addr, CORE_ADDR *result) const
{
  kiv_byte buf[8];
  if (ptr_size <= 0 || ptr_size > (int) sizeof (buf)
      || read (addr, buf, ptr_size) != 0)
    return false;
  *result = extract_unsigned_integer (buf, ptr_size, byte_order);
  return true;
}

bool
svr4_memory::read_string (CORE_ADDR addr, size_t max,
			  std::string *result) const
{
  result->clear ();
  for (size_t i = 0; i < max; i++)
    {
      kiv_byte c;
      if (read (addr + i, &c, 1) != 0)
	{
	  if (i == 0)
	    return false;
	  break;
	}
      if (c == 0)
	break;
      result->push_back (c);
    }
  return true;
}

/* Report the memory error at ADDR on the error stream.  */
static void
print_memory_error (CORE_ADDR addr)
{
  kiv_printf (kiv_stderr, "Cannot access memory at address %s\n",
	      hex_string ((LONGEST) addr));
}

/* The pointer at BASE + OFFSET, printing a memory error as 0.  */
static CORE_ADDR
read_r_debug_pointer (const svr4_memory &mem, CORE_ADDR base, int offset)
{
  CORE_ADDR result;
  if (!mem.read_pointer (base + offset, &result))
    {
      print_memory_error (base + offset);
      return 0;
    }
  return result;
}

CORE_ADDR
svr4_read_r_map (const link_map_offsets &lmo, const svr4_memory &mem,
		 CORE_ADDR base)
{
  return read_r_debug_pointer (mem, base, lmo.r_map_offset);
}

CORE_ADDR
svr4_read_r_brk (const link_map_offsets &lmo, const svr4_memory &mem,
		 CORE_ADDR base)
{
  return read_r_debug_pointer (mem, base, lmo.r_brk_offset);
}

/* r_version at BASE; an unreadable one is printed and counts as 0.  */
static ULONGEST
read_r_version (const link_map_offsets &lmo, const svr4_memory &mem,
		CORE_ADDR base)
{
  kiv_byte buf[8];
  int size = lmo.r_version_size;
  if (size <= 0 || size > (int) sizeof (buf))
    return 0;
  if (mem.read (base + lmo.r_version_offset, buf, size) != 0)
    {
      print_memory_error (base + lmo.r_version_offset);
      return 0;
    }
  return extract_unsigned_integer (buf, size, mem.byte_order);
}

CORE_ADDR
svr4_read_r_ldsomap (const link_map_offsets &lmo, const svr4_memory &mem,
		     CORE_ADDR base)
{
  if (lmo.r_ldsomap_offset == -1 || read_r_version (lmo, mem, base) < 2)
    return 0;
  return read_r_debug_pointer (mem, base, lmo.r_ldsomap_offset);
}

CORE_ADDR
svr4_read_r_next (const link_map_offsets &lmo, const svr4_memory &mem,
		  CORE_ADDR base)
{
  if (lmo.r_next_offset == -1 || read_r_version (lmo, mem, base) < 2)
    return 0;
  return read_r_debug_pointer (mem, base, lmo.r_next_offset);
}

/* The data pointer at OFFSET of the entry in BUF; 0 for a field the
   layout does not have or that does not fit the entry.  */
static CORE_ADDR
entry_pointer (const link_map_offsets &lmo, const svr4_memory &mem,
	       const std::vector<kiv_byte> &buf, int offset)
{
  if (offset < 0 || offset + mem.ptr_size > lmo.link_map_size)
    return 0;
  return extract_unsigned_integer (buf.data () + offset, mem.ptr_size,
				   mem.byte_order);
}

lm_info_svr4_up
read_link_map_entry (const link_map_offsets &lmo, const svr4_memory &mem,
		     CORE_ADDR lm)
{
  if (lmo.link_map_size <= 0)
    return nullptr;

  std::vector<kiv_byte> buf (lmo.link_map_size);
  if (mem.read (lm, buf.data (), buf.size ()) != 0)
    {
      warning ("Error reading shared library list entry at %s",
	       hex_string ((LONGEST) lm));
      return nullptr;
    }

  lm_info_svr4_up li (new lm_info_svr4);
  li->lm = lm;
  li->l_addr_target = entry_pointer (lmo, mem, buf, lmo.l_addr_offset);
  li->l_ld = entry_pointer (lmo, mem, buf, lmo.l_ld_offset);
  li->l_next = entry_pointer (lmo, mem, buf, lmo.l_next_offset);
  li->l_prev = entry_pointer (lmo, mem, buf, lmo.l_prev_offset);
  li->l_name = entry_pointer (lmo, mem, buf, lmo.l_name_offset);
  return li;
}

bool
read_link_map_chain (svr4_info *info, const link_map_offsets &lmo,
		     const svr4_memory &mem, CORE_ADDR lm, CORE_ADDR prev,
		     std::vector<svr4_so> *list, bool ignore_first)
{
  CORE_ADDR first_l_name = 0;

  for (CORE_ADDR next_lm; lm != 0; prev = lm, lm = next_lm)
    {
      lm_info_svr4_up li = read_link_map_entry (lmo, mem, lm);
      if (li == nullptr)
	return false;

      next_lm = li->l_next;

      if (li->l_prev != prev)
	{
	  std::string prev_text = hex_string ((LONGEST) prev);
	  warning ("Corrupted shared library list: %s != %s",
		   prev_text.c_str (), hex_string ((LONGEST) li->l_prev));
	  return false;
	}

      /* The first entry of the default namespace is the executable.  */
      if (ignore_first && li->l_prev == 0)
	{
	  first_l_name = li->l_name;
	  info->main_lm = li->lm;
	  continue;
	}

      std::string name;
      if (!mem.read_string (li->l_name, svr4_max_path_length, &name))
	{
	  /* The vDSO's entry shares the executable's empty name.  */
	  if (first_l_name == 0 || li->l_name != first_l_name)
	    warning ("Can't read pathname for load map.");
	  continue;
	}

      if (name.empty () || name == "main_$main")
	continue;

      list->emplace_back (name.c_str (), std::move (li));
    }

  return true;
}

void
svr4_read_namespaces (svr4_info *info, const link_map_offsets &lmo,
		      const svr4_memory &mem, CORE_ADDR r_debug,
		      bool ignore_first)
{
  info->namespaces.clear ();
  try
    {
      /* A namespace list that loops back is read once.  */
      std::set<CORE_ADDR> seen;
      for (CORE_ADDR base = r_debug;
	   base != 0 && seen.insert (base).second;
	   base = svr4_read_r_next (lmo, mem, base))
	{
	  CORE_ADDR lm = svr4_read_r_map (lmo, mem, base);
	  if (lm != 0)
	    read_link_map_chain (info, lmo, mem, lm, 0,
				 &info->namespaces[base], ignore_first);
	  ignore_first = false;
	}

      CORE_ADDR ldsomap = svr4_read_r_ldsomap (lmo, mem, r_debug);
      if (ldsomap != 0
	  && info->namespaces.find (ldsomap) == info->namespaces.end ())
	read_link_map_chain (info, lmo, mem, ldsomap, 0,
			     &info->namespaces[ldsomap], false);
    }
  catch (...)
    {
      info->namespaces.clear ();
      throw;
    }
}

bool
svr4_same_library_name (const char *a, const char *b)
{
  if (strcmp (a, b) == 0)
    return true;

  /* Solaris links its run-time linker from two places.  */
  static const char *const aliases[][2] = {
    { "/usr/lib/ld.so.1", "/lib/ld.so.1" },
    { "/usr/lib/amd64/ld.so.1", "/lib/amd64/ld.so.1" },
    { "/usr/lib/sparcv9/ld.so.1", "/lib/sparcv9/ld.so.1" },
  };
  for (const auto &alias : aliases)
    if (strcmp (a, alias[0]) == 0 && strcmp (b, alias[1]) == 0)
      return true;
  return false;
}

/* What the "library-list-svr4" parser fills.  */
struct svr4_library_list
{
  std::map<CORE_ADDR, std::vector<svr4_so>> *namespaces;
  CORE_ADDR main_lm;
  /* The namespace of libraries without "lmid".  */
  CORE_ADDR current;
};

static void
library_list_start_library (kiv_xml_parser *parser,
			    const kiv_xml_element *element, void *user_data,
			    std::vector<kiv_xml_value> &attributes)
{
  auto *list = static_cast<svr4_library_list *> (user_data);
  const char *name
    = (const char *) xml_find_attribute (attributes, "name")->value.get ();
  ULONGEST *lmp
    = (ULONGEST *) xml_find_attribute (attributes, "lm")->value.get ();
  ULONGEST *l_addrp
    = (ULONGEST *) xml_find_attribute (attributes, "l_addr")->value.get ();
  ULONGEST *l_ldp
    = (ULONGEST *) xml_find_attribute (attributes, "l_ld")->value.get ();

  lm_info_svr4_up li (new lm_info_svr4);
  li->lm = *lmp;
  li->l_addr_target = *l_addrp;
  li->l_ld = *l_ldp;

  CORE_ADDR lmid = list->current;
  kiv_xml_value *at_lmid = xml_find_attribute (attributes, "lmid");
  if (at_lmid != nullptr)
    lmid = *(ULONGEST *) at_lmid->value.get ();

  (*list->namespaces)[lmid].emplace_back (name, std::move (li));
}

static void
svr4_library_list_start_list (kiv_xml_parser *parser,
			      const kiv_xml_element *element,
			      void *user_data,
			      std::vector<kiv_xml_value> &attributes)
{
  auto *list = static_cast<svr4_library_list *> (user_data);
  const char *version
    = (const char *) xml_find_attribute (attributes, "version")->value.get ();
  if (strcmp (version, "1.0") != 0)
    kiv_xml_error (parser, "SVR4 Library list has unsupported version \"%s\"",
		   version);

  kiv_xml_value *main_lm = xml_find_attribute (attributes, "main-lm");
  if (main_lm != nullptr)
    list->main_lm = *(ULONGEST *) main_lm->value.get ();

  /* Libraries without a namespace go to namespace 0.  */
  list->current = 0;
  (*list->namespaces)[0];
}

static const kiv_xml_attribute svr4_library_attributes[] = {
  { "name", KIV_XML_AF_NONE, nullptr, nullptr },
  { "lm", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, nullptr },
  { "l_addr", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, nullptr },
  { "l_ld", KIV_XML_AF_NONE, kiv_xml_parse_attr_ulongest, nullptr },
  { "lmid", KIV_XML_AF_OPTIONAL, kiv_xml_parse_attr_ulongest, nullptr },
  { nullptr, KIV_XML_AF_NONE, nullptr, nullptr }
};

static const kiv_xml_element svr4_library_list_children[] = {
  { "library", svr4_library_attributes, nullptr,
    KIV_XML_EF_REPEATABLE | KIV_XML_EF_OPTIONAL,
    library_list_start_library, nullptr },
  { nullptr, nullptr, nullptr, KIV_XML_EF_NONE, nullptr, nullptr }
};

static const kiv_xml_attribute svr4_library_list_attributes[] = {
  { "version", KIV_XML_AF_NONE, nullptr, nullptr },
  { "main-lm", KIV_XML_AF_OPTIONAL, kiv_xml_parse_attr_ulongest, nullptr },
  { nullptr, KIV_XML_AF_NONE, nullptr, nullptr }
};

static const kiv_xml_element svr4_library_list_elements[] = {
  { "library-list-svr4", svr4_library_list_attributes,
    svr4_library_list_children, KIV_XML_EF_NONE,
    svr4_library_list_start_list, nullptr },
  { nullptr, nullptr, nullptr, KIV_XML_EF_NONE, nullptr, nullptr }
};

bool
svr4_parse_libraries (const char *document,
		      std::map<CORE_ADDR, std::vector<svr4_so>> *namespaces,
		      CORE_ADDR *main_lm)
{
  svr4_library_list list { namespaces, 0, 0 };
  namespaces->clear ();
  if (kiv_xml_parse_quick ("target library list", "library-list-svr4.dtd",
			   svr4_library_list_elements, document, &list) == 0)
    {
      *main_lm = list.main_lm;
      return true;
    }
  namespaces->clear ();
  *main_lm = 0;
  return false;
}
