// Floating-point bytes as a target hands them over, in every binary and
// decimal format the debugger knows, printed, converted and parsed
// back; and text parsed as a number of each format.  The first byte
// chooses the format, the second whether the rest is bytes or text.  Any
// input must end in text or an error, never a crash.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/top/ui.h"
#include "debugger/values/target-float.h"
#include "debugger/values/type.h"
#include "kivsupport/common-exceptions.h"
#include "tests/debugger/values/arch/values-test-arch.h"

namespace
{

struct format_choice
{
  int bit;
  const struct floatformat **formats;
};

const format_choice binary_formats[] = {
  { 16, floatformats_ieee_half },
  { 16, floatformats_bfloat16 },
  { 32, floatformats_ieee_single },
  { 64, floatformats_ieee_double },
  { 128, floatformats_i387_ext },
  { 128, floatformats_ieee_quad },
  { 128, floatformats_ibm_long_double },
  { 64, floatformats_vax_d },
  { 32, floatformats_vax_f },
  { 96, floatformats_m68881_ext },
};

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static struct kivarch *arch;
  static std::vector<struct type *> types;
  if (arch == nullptr)
    {
      static ui *fuzz_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      main_ui = fuzz_ui;
      current_ui = fuzz_ui;
      kiv_mirt_init ();
      arch = values_test_arch ();
      type_allocator alloc (arch);
      for (const auto &f : binary_formats)
	types.push_back (init_float_type (alloc, f.bit, "f", f.formats));
      types.push_back (builtin_type (arch)->builtin_decfloat);
      types.push_back (builtin_type (arch)->builtin_decdouble);
      types.push_back (builtin_type (arch)->builtin_declong);
    }

  if (size < 2)
    return 0;
  struct type *type = types[data[0] % types.size ()];
  struct type *other = types[(data[0] + 1) % types.size ()];
  bool as_text = data[1] & 1;
  data += 2;
  size -= 2;

  kiv_byte buf[16] = { 0 };
  kiv_byte out[16];
  try
    {
      if (as_text)
	{
	  std::string text ((const char *) data, size);
	  if (target_float_from_string (buf, type, text))
	    target_float_to_string (buf, type);
	}
      else
	{
	  memcpy (buf, data, std::min (size, (size_t) type->length ()));
	  std::string text = target_float_to_string (buf, type);
	  target_float_to_longest (buf, type);
	  target_float_convert (buf, type, out, other);
	  target_float_compare (buf, type, buf, type);
	  target_float_from_string (out, type, text);
	}
    }
  catch (const kiv_exception &)
    {
    }
  return 0;
}
