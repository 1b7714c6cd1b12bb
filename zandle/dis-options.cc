/* The two helpers every processor uses on its comma-separated option
   string.  */

#include "zandle/dis-asm.h"

#include <cstring>

namespace {

bool
is_option_space (char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'
	 || c == '\r';
}

} // namespace

char *
remove_whitespace_and_extra_commas (char *options)
{
  if (options == nullptr)
    return nullptr;

  size_t len = strlen (options);
  while (len > 0 && (is_option_space (options[len - 1]) || options[len - 1] == ','))
    options[--len] = '\0';

  size_t out = 0;
  for (size_t in = 0; in < len; in++)
    {
      char c = is_option_space (options[in]) ? ',' : options[in];
      /* Drop leading commas and every comma that follows another.  */
      if (c == ',' && (out == 0 || options[out - 1] == ','))
	continue;
      options[out++] = c;
    }
  options[out] = '\0';
  return out == 0 ? nullptr : options;
}

int
disassembler_options_cmp (const char *s1, const char *s2)
{
  for (;; s1++, s2++)
    {
      unsigned char c1 = *s1 == ',' ? 0 : (unsigned char) *s1;
      unsigned char c2 = *s2 == ',' ? 0 : (unsigned char) *s2;
      if (c1 != c2 || c1 == 0)
	return c1 - c2;
    }
}
