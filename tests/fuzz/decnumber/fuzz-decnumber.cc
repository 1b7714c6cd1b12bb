// Fuzz target for decimal text: strings to decimal numbers and back.
// Input: one byte choosing the context (low two bits: base, decimal32,
// decimal64, decimal128; next three bits: rounding mode), then the text.
// Whatever the text, parsing must end in a number or a NaN with
// Conversion syntax, and a number printed and parsed again in the same
// context must come back unchanged, as must every interchange encoding.

#include "decnumber/decimal128.h"
#include "decnumber/decimal32.h"
#include "decnumber/decimal64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

void
require (bool ok)
{
  if (!ok)
    abort ();
}

bool
same_number (const decNumber *a, const decNumber *b)
{
  if (a->digits != b->digits || a->exponent != b->exponent
      || a->bits != b->bits)
    return false;
  return memcmp (a->units, b->units, ((a->digits + 2) / 3) * sizeof (uint16_t))
	 == 0;
}

// Equal values (NaNs: equal encodings).
template <typename T>
bool
same_value (const T &a, const T &b,
	    decNumber *(*to_number) (const T *, decNumber *))
{
  decNumberWithDigits<40> x, y, r;
  to_number (&a, x.get ());
  to_number (&b, y.get ());
  if (decNumberIsNaN (x.get ()) || decNumberIsNaN (y.get ()))
    return memcmp (&a, &b, sizeof a) == 0;
  decContext ctx;
  decContextDefault (&ctx, DEC_KIND_DECIMAL128);
  decNumberCompare (r.get (), x.get (), y.get (), &ctx);
  return decNumberIsZero (r.get ());
}

template <typename T>
void
check_format (const std::string &text, decContext *ctx,
	      T *(*from_string) (T *, const char *, decContext *),
	      char *(*to_string) (const T *, char *),
	      char *(*to_eng) (const T *, char *),
	      uint32_t (*is_canonical) (const T *),
	      decNumber *(*to_number) (const T *, decNumber *))
{
  T d, again;
  char buf[64], eng[64];
  from_string (&d, text.c_str (), ctx);
  to_string (&d, buf);
  to_eng (&d, eng);
  require (strlen (buf) < sizeof buf && strlen (eng) < sizeof eng);
  require (is_canonical (&d) == 1);
  // The scientific text gives back the very encoding, the engineering
  // text the same value.
  decContext quiet = *ctx;
  from_string (&again, buf, &quiet);
  require (memcmp (&d, &again, sizeof d) == 0);
  from_string (&again, eng, &quiet);
  require (same_value (d, again, to_number));
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1 || size > 2000)
    return 0;
  static const int32_t kinds[] = { DEC_KIND_BASE, DEC_KIND_DECIMAL32,
				   DEC_KIND_DECIMAL64, DEC_KIND_DECIMAL128 };
  decContext ctx;
  decContextDefault (&ctx, kinds[data[0] & 3]);
  ctx.traps = 0;
  ctx.rounding = (enum rounding) ((data[0] >> 2) & 7);
  std::string text (reinterpret_cast<const char *> (data) + 1, size - 1);
  text = text.c_str ();	// up to the first NUL

  decNumberWithDigits<40> n, again;
  decNumberFromString (n.get (), text.c_str (), &ctx);
  require (n.get ()->digits >= 1 && n.get ()->digits <= ctx.digits);
  if (ctx.status & STATUS_CONVERSION_SYNTAX)
    require (decNumberIsQNaN (n.get ()) && ctx.status == STATUS_CONVERSION_SYNTAX);

  char sci[80], eng[80];
  decNumberToString (n.get (), sci);
  decNumberToEngString (n.get (), eng);
  decContext quiet = ctx;
  quiet.status = 0;
  decNumberFromString (again.get (), sci, &quiet);
  require (same_number (n.get (), again.get ()));
  require ((quiet.status & ~STATUS_SUBNORMAL) == 0);
  quiet.status = 0;
  decNumberFromString (again.get (), eng, &quiet);
  // The engineering form may give a subnormal more digits than fit at
  // the tiniest exponent; they are zeros, so nothing inexact.
  require ((quiet.status & ~(STATUS_SUBNORMAL | STATUS_ROUNDED)) == 0);
  decNumberWithDigits<40> diff;
  quiet.status = 0;
  decNumberCompare (diff.get (), n.get (), again.get (), &quiet);
  require (decNumberIsNaN (n.get ()) || decNumberIsZero (diff.get ()));

  decContext c32, c64, c128;
  decContextDefault (&c32, DEC_KIND_DECIMAL32);
  decContextDefault (&c64, DEC_KIND_DECIMAL64);
  decContextDefault (&c128, DEC_KIND_DECIMAL128);
  c32.rounding = c64.rounding = c128.rounding = ctx.rounding;
  check_format<decimal32> (text, &c32, decimal32FromString,
			   decimal32ToString, decimal32ToEngString,
			   decimal32IsCanonical, decimal32ToNumber);
  check_format<decimal64> (text, &c64, decimal64FromString,
			   decimal64ToString, decimal64ToEngString,
			   decimal64IsCanonical, decimal64ToNumber);
  check_format<decimal128> (text, &c128, decimal128FromString,
			    decimal128ToString, decimal128ToEngString,
			    decimal128IsCanonical, decimal128ToNumber);
  return 0;
}
