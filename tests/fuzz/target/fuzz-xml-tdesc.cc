// XML target descriptions: the whole input is one document, read with
// the built-in DTD and the include fetcher of targets (which answers a
// few fixed names).  A description that reads must print as XML and
// read back equal.  Malformed documents end in a warning, never a
// crash, a hang or an endless type conversion.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "debugger/cli/cli-out.h"
#include "debugger/output/ui-out.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/target/xml-support.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "mirt/arch-info.h"

namespace {

void
setup ()
{
  main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
  current_uiout = new cli_ui_out (kiv_stdout);
}

/* Included documents: "self.xml" includes itself, the others are
   features.  */
std::optional<std::string>
fetch (const char *href)
{
  std::string name = href;
  if (name == "self.xml")
    return std::string ("<xi:include href=\"self.xml\"/>");
  if (name == "core.xml")
    return std::string ("<feature name=\"core\"><reg name=\"r\" "
			"bitsize=\"32\"/></feature>");
  if (name == "types.xml")
    return std::string ("<feature name=\"t\"><vector id=\"v\" "
			"type=\"int8\" count=\"4\"/></feature>");
  return {};
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialized;
  if (!initialized)
    {
      setup ();
      initialized = true;
    }

  std::string text (reinterpret_cast<const char *> (data), size);

  try
    {
      std::string expanded;
      xml_process_xincludes (expanded, "fuzz", text.c_str (), fetch, 0);

      const target_desc *d = string_read_description_xml (text.c_str ());
      /* The architecture is written by its printable name, which some
	 architectures do not accept back (a "386i" names "tms320c3x",
	 which names nothing): the round trip holds for the others.  */
      const mirt_arch_info *arch = d != nullptr ? tdesc_architecture (d)
						: nullptr;
      bool names_itself = (arch == nullptr
			   || mirt_scan_arch (arch->printable_name) == arch);
      if (d != nullptr && names_itself)
	{
	  const char *xml = tdesc_get_features_xml (d);
	  const target_desc *again = string_read_description_xml (xml + 1);
	  if (again == nullptr || !(*again == *d))
	    abort ();
	}
    }
  catch (const kiv_exception &)
    {
    }
  return 0;
}
