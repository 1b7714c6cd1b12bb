/* The annotation markers.  They bypass paging: a front end must see each
   one as soon as it is written.  */

#include "debugger/cli/annotate.h"

#include "debugger/top/top.h"
#include "debugger/top/utils.h"

void
annotate_quit ()
{
  if (annotation_level > 1)
    printf_unfiltered ("\n\032\032quit\n");
}

void
annotate_error ()
{
  if (annotation_level > 1)
    printf_unfiltered ("\n\032\032error\n");
}

void
annotate_error_begin ()
{
  if (annotation_level > 1)
    kiv_stderr->puts ("\n\032\032error-begin\n");
}
