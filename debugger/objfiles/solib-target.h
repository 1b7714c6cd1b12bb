/* The shared-library scheme of targets that list their libraries
   themselves, as a "library-list" document.  */

#ifndef DEBUGGER_OBJFILES_SOLIB_TARGET_H
#define DEBUGGER_OBJFILES_SOLIB_TARGET_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/objfiles/solib.h"

/* The record of one library of the document.  */
struct lm_info_target final : public lm_info
{
  /* The name; only used while parsing.  */
  std::string name;

  /* Load addresses of the file's segments, or of its allocated sections;
     exactly one of the two is non-empty.  */
  std::vector<CORE_ADDR> segment_bases;
  std::vector<CORE_ADDR> section_bases;

  /* The offset of each section, computed on first use.  */
  std::vector<CORE_ADDR> offsets;
};

typedef std::unique_ptr<lm_info_target> lm_info_target_up;

/* The libraries of the "library-list" DOCUMENT; an empty list when it
   does not parse.  */
extern std::vector<lm_info_target_up> solib_target_parse_libraries
  (const char *document);

#endif /* DEBUGGER_OBJFILES_SOLIB_TARGET_H */
