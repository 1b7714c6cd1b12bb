/* Delimited lists.  */

#include "kivsupport/delim-string.h"

#include <cstring>

#include "libtorv/libtorv.h"

namespace {

void
append_pieces (std::vector<kiv::unique_xmalloc_ptr<char>> *vec,
	       const char *text, char delimiter)
{
  for (;;)
    {
      const char *end = strchr (text, delimiter);
      size_t len = end != nullptr ? (size_t) (end - text) : strlen (text);
      vec->emplace_back (xstrndup (text, len));
      if (end == nullptr)
	break;
      text = end + 1;
    }
}

} // namespace

std::vector<kiv::unique_xmalloc_ptr<char>>
delim_string_to_char_ptr_vec (const char *text, char delimiter)
{
  std::vector<kiv::unique_xmalloc_ptr<char>> result;
  append_pieces (&result, text, delimiter);
  return result;
}

std::vector<kiv::unique_xmalloc_ptr<char>>
dirnames_to_char_ptr_vec (const char *text)
{
  return delim_string_to_char_ptr_vec (text, ':');
}

void
dirnames_to_char_ptr_vec_append
  (std::vector<kiv::unique_xmalloc_ptr<char>> *vec, const char *text)
{
  append_pieces (vec, text, ':');
}
