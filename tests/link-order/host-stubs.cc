/* What the base libraries need from the program that links them, as the
   smallest program provides it, so that a library can be linked alone:
   each only has to exist.  Those are the host services
   (kivsupport/host-services.h) and the target-description and register
   accessors that the debugger's own layers define (kivsupport/tdesc.h,
   kivsupport/regcache-read.h).  */

#include <cstdlib>
#include <string>

#include "kivsupport/host-services.h"
#include "kivsupport/regcache-read.h"
#include "kivsupport/tdesc.h"

void vwarning (const char *, va_list) { abort (); }
void verror (const char *, va_list) { abort (); }
void internal_verror (const char *, int, const char *, va_list) { abort (); }
void internal_vwarning (const char *, int, const char *, va_list) { abort (); }
void malloc_failure (long) { abort (); }
void flush_streams () {}
int kiv_select (int, fd_set *, fd_set *, fd_set *, struct timeval *)
{
  abort ();
}
void debug_vprintf (const char *, va_list) { abort (); }
void kiv_stderr_write_async_safe (const char *, size_t) {}
int kiv_stderr_fd () { return 2; }
void kiv_stdlog_write_async_safe (const char *, size_t) {}
int kiv_stdlog_fd () { return 2; }
bool kiv_have_current_ui () { return false; }
void kiv_make_main_ui_current () {}
std::string current_directory;

const char *tdesc_architecture_name (const target_desc *) { abort (); }
const char *tdesc_osabi_name (const target_desc *) { abort (); }
const std::vector<tdesc_compatible_info_up> &
tdesc_compatible_info_list (const target_desc *)
{
  abort ();
}
const char *
tdesc_compatible_info_arch_name (const tdesc_compatible_info_up &)
{
  abort ();
}
int regcache_raw_read_unsigned (regcache *, int, uint64_t *) { abort (); }

int
main ()
{
  return 0;
}
