// Arbitrary bytes through every floating-point format: decoding and the
// validity tests read only the value's bytes, and re-encoding what was
// decoded writes only them.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libtorv/floatformat.h"
#include "tests/libtorv/all-floatformats.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  for (const floatformat *fmt : all_floatformats)
    {
      size_t n = fmt->totalsize / 8;
      if (size < n)
	continue;
      /* An exact-size heap copy, so that reading past it is caught.  */
      unsigned char *value = (unsigned char *) malloc (n);
      memcpy (value, data, n);
      double d;
      floatformat_to_double (fmt, value, &d);
      floatformat_is_valid (fmt, value);

      unsigned char *out = (unsigned char *) malloc (n);
      floatformat_from_double (fmt, &d, out);
      double back;
      floatformat_to_double (fmt, out, &back);
      /* The IEEE double formats hold any double exactly.  */
      if (fmt->totalsize == 64 && fmt->exp_width == 11
	  && fmt->exp_special != 0 && !std::isnan (d) && back != d)
	abort ();
      free (out);
      free (value);
    }
  return 0;
}
