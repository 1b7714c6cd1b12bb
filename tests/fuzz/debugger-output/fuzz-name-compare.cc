// Symbol names from object files against lookup names: the input is two
// names separated by the first NUL byte, compared in every mode and
// language, which must never read past either name.

#include <cstdint>
#include <cstring>
#include <string>

#include "debugger/top/utils.h"

namespace {

class skipped_ranges : public strncmp_iw_skipped
{
public:
  explicit skipped_ranges (const std::string &name) : m_name (name) {}

  bool empty () const override { return true; }

  void mark_ignored_range (const char *begin, const char *end) override
  {
    if (begin > end || begin < m_name.c_str ()
	|| end > m_name.c_str () + m_name.size ())
      __builtin_trap ();
  }

private:
  const std::string &m_name;
};

} /* anonymous namespace */

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::string input (reinterpret_cast<const char *> (data), size);
  size_t nul = input.find ('\0');
  std::string symbol = input.substr (0, nul);
  std::string lookup = nul == std::string::npos ? "" : input.substr (nul + 1);
  /* The lookup name is bounded by its length, not by a NUL.  */
  lookup = lookup.substr (0, lookup.find ('\0'));

  for (auto mode : { strncmp_iw_mode::NORMAL, strncmp_iw_mode::MATCH_PARAMS })
    for (auto lang : { strncmp_iw_language::minimal,
		       strncmp_iw_language::cplus,
		       strncmp_iw_language::rust })
      for (bool templates : { false, true })
	{
	  skipped_ranges record (symbol);
	  strncmp_iw_with_mode (symbol.c_str (), lookup.data (),
				lookup.size (), mode, lang, &record,
				templates);
	}

  int a = strcmp_iw_ordered (symbol.c_str (), lookup.c_str ());
  int b = strcmp_iw_ordered (lookup.c_str (), symbol.c_str ());
  if (a != -b)
    __builtin_trap ();
  return 0;
}
