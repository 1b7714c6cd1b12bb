/* Printable names of the generic relocation codes.  */

#include "mirt/reloc.h"

#include <string>
#include <vector>

namespace {

/* Built once: the declared names, and for the rest of each processor's
   run a name that says which run and which place in it.  */
struct reloc_code_names
{
  std::vector<std::string> names;

  reloc_code_names () : names (MIRT_RELOC_UNUSED + 1)
  {
    names[0] = "@@uninitialized@@";
#define MIRT_RELOC_CODE(name, value) names[value] = #name;
#define MIRT_RELOC_RUN(processor, first, last) run (#processor, first, last);
#include "mirt/reloc-codes.def"
#undef MIRT_RELOC_CODE
#undef MIRT_RELOC_RUN
    names[MIRT_RELOC_UNUSED] = "@@overflow: MIRT_RELOC_UNUSED@@";
  }

  /* Runs are declared before their named members, so this only fills
     what the names that follow leave alone.  */
  void run (const char *processor, unsigned int first, unsigned int last)
  {
    for (unsigned int code = first; code <= last; code++)
      names[code] = std::string ("MIRT_RELOC_") + processor + "_RUN_"
		    + std::to_string (code - first);
  }
};

} // namespace

const char *
mirt_get_reloc_code_name (mirt_reloc_code_real_type code)
{
  static const reloc_code_names table;
  if (code > MIRT_RELOC_UNUSED)
    return nullptr;
  return table.names[code].c_str ();
}
