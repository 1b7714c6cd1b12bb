// Helpers shared by the demangler tests.

#ifndef TESTS_DEMANGLE_DEMANGLE_TEST_UTIL_H
#define TESTS_DEMANGLE_DEMANGLE_TEST_UTIL_H

#include "libtorv/demangle.h"

#include <cstdlib>
#include <ostream>
#include <string>

// What cplus_demangle_v3 gives, with "<null>" standing for no result.
inline std::string
demangled (const std::string &mangled, int options)
{
  char *out = cplus_demangle_v3 (mangled.c_str (), options);
  if (!out)
    return "<null>";
  std::string s (out);
  std::free (out);
  return s;
}

// One row of a table: a mangled name and what it must print as.
struct demangle_case
{
  const char *mangled;
  const char *expected;
};

inline std::ostream &
operator<< (std::ostream &os, const demangle_case &c)
{
  return os << c.mangled;
}

constexpr int PARAMS = DEMANGLE_PARAMS | DEMANGLE_ANSI;

#endif
