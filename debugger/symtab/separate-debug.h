/* Finding the separate debugging information of an objfile, by build
   identifier or by debug link.  */

#ifndef DEBUGGER_SYMTAB_SEPARATE_DEBUG_H
#define DEBUGGER_SYMTAB_SEPARATE_DEBUG_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"

struct mirt_build_id;
struct objfile;

/* Warnings kept back until it is known whether they matter: a search
   that finds a debug file in the end does not show them.  */

class deferred_warnings final : public warning_hook_handler_type
{
public:
  deferred_warnings ();

  void warn (const char *format, va_list args) override
    __attribute__ ((format (printf, 2, 0)));

  void warn (const char *format, ...) __attribute__ ((format (printf, 2, 3)));

  /* Show the warnings, in order.  */
  void emit () const;

private:
  bool m_can_style;
  std::vector<std::unique_ptr<string_file>> m_warnings;
};

/* The build identifier of ABFD, or null.  */
extern const mirt_build_id *build_id_mirt_get (mirt *abfd);

/* Whether ABFD's build identifier is the LEN bytes of CHECK; warns when
   it is not.  */
extern bool build_id_verify (mirt *abfd, size_t len, const uint8_t *check);

/* The debug file (or executable) of the build identifier of LEN bytes
   at BUILD_ID, from the debug-file directories.  */
extern kiv_mirt_ref_ptr build_id_to_debug_mirt (size_t len,
						const uint8_t *build_id);
extern kiv_mirt_ref_ptr build_id_to_exec_mirt (size_t len,
					       const uint8_t *build_id);

/* The name of the separate debug file of OBJFILE, or "".  */
extern std::string find_separate_debug_file_by_buildid
  (struct objfile *objfile, deferred_warnings *warnings);
extern std::string find_separate_debug_file_by_debuglink
  (struct objfile *objfile, deferred_warnings *warnings);

#endif /* DEBUGGER_SYMTAB_SEPARATE_DEBUG_H */
