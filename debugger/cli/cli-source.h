/* Finding and opening script files for the source command and for the
   auto-loading of scripts.  */

#ifndef DEBUGGER_CLI_CLI_SOURCE_H
#define DEBUGGER_CLI_CLI_SOURCE_H

#include <optional>
#include <string>

#include "kivsupport/filestuff.h"
#include "kivsupport/unique-xmalloc-ptr.h"

/* An open script: its stream and the full path it was found under.  */
struct opened_script
{
  opened_script (kiv_file_up &&stream_, std::string &&full_path_)
    : stream (std::move (stream_)), full_path (std::move (full_path_))
  {}

  kiv_file_up stream;
  std::string full_path;
};

/* Opens the script FILE, trying it as given and then along the source
   path; with SEARCH_PATH also when FILE names a directory.  Nothing when
   it cannot be found or opened (errno tells why).  */
extern std::optional<opened_script> find_and_open_script (const char *file,
							  int search_path);

#endif /* DEBUGGER_CLI_CLI_SOURCE_H */
