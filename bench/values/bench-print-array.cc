/* Time value_print of int arrays of growing size with no element limit,
   into a file; the time per element must stay flat.  */

#include <chrono>
#include <climits>
#include <cstdio>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"
#include "debugger/values/valprint.h"
#include "kivsupport/run-on-main-thread.h"
#include "tests/debugger/values/arch/values-test-arch.h"
#include "tests/support/debugger-startup.h"

static struct kivarch *
bench_arch ()
{
  return values_test_arch ();
}

int
main ()
{
  start_debugger_core ();
  current_value_arch_hook = bench_arch;

  struct kivarch *arch = bench_arch ();
  struct type *int_type = builtin_type (arch)->builtin_int;

  max_value_size = -1;
  value_print_options opts;
  get_user_print_options (&opts);
  opts.max_elements = UINT_MAX;

  std::printf ("%10s %12s %14s\n", "elements", "seconds", "ns/element");
  for (int n : { 125000, 250000, 500000, 1000000 })
    {
      scoped_value_mark mark;
      struct type *atype = lookup_array_range_type (int_type, 0, n - 1);
      struct value *val = value::allocate (atype);
      kiv_byte *bytes = val->contents_raw ().data ();
      for (int i = 0; i < n; i++)
	store_signed_integer (bytes + 4 * i, 4, MIRT_ENDIAN_LITTLE, i);

      FILE *out = tmpfile ();
      stdio_file file (out);
      auto start = std::chrono::steady_clock::now ();
      value_print (val, &file, &opts);
      file.flush ();
      auto end = std::chrono::steady_clock::now ();
      double secs = std::chrono::duration<double> (end - start).count ();
      std::printf ("%10d %12.3f %14.1f\n", n, secs, secs * 1e9 / n);
      fclose (out);
    }
  return 0;
}
