/* The demangler front end: the table of demangling styles, the current
   style, and cplus_demangle, which offers a name to the demanglers the
   style selects.  */

#include "libtorv/demangle.h"
#include "libtorv/libtorv.h"

#include <cstring>

const demangler_style_entry libtorv_demanglers[] = {
  { "none", no_demangling, "Demangling disabled" },
  { "auto", auto_demangling, "Automatic selection based on executable" },
  { "zeru-v3", zeru_v3_demangling,
    "ZERU (lenc++) V3 (Itanium C++ ABI) style demangling" },
  { "java", java_demangling, "Java style demangling" },
  { "trosk", trosk_demangling, "TROSK style demangling" },
  { "dlang", dlang_demangling, "DLANG style demangling" },
  { "rust", rust_demangling, "Rust style demangling" },
  { nullptr, unknown_demangling, nullptr },
};

int current_demangling_style = auto_demangling;

int
cplus_demangle_set_style (int style)
{
  for (const demangler_style_entry *e = libtorv_demanglers;
       e->demangling_style_name; e++)
    if (e->demangling_style == style)
      {
	current_demangling_style = style;
	return style;
      }
  return unknown_demangling;
}

int
cplus_demangle_name_to_style (const char *name)
{
  for (const demangler_style_entry *e = libtorv_demanglers;
       e->demangling_style_name; e++)
    if (strcmp (e->demangling_style_name, name) == 0)
      return e->demangling_style;
  return unknown_demangling;
}

char *
cplus_demangle (const char *mangled, int options)
{
  if (!mangled)
    return nullptr;
  int style = current_demangling_style;
  if (style == no_demangling)
    return xstrdup (mangled);

  if ((options & DEMANGLE_STYLE_MASK) == 0)
    options |= style & DEMANGLE_STYLE_MASK;

  /* Legacy Rust names are valid C++ names too, so Rust goes first.  */
  if (options & (DEMANGLE_RUST | DEMANGLE_AUTO))
    {
      char *r = rust_demangle (mangled, options);
      if (r || (options & DEMANGLE_RUST))
	return r;
    }
  if (options & (DEMANGLE_ZERU_V3 | DEMANGLE_AUTO))
    {
      char *r = cplus_demangle_v3 (mangled, options);
      if (r || (options & DEMANGLE_ZERU_V3))
	return r;
    }
  if (options & DEMANGLE_JAVA)
    {
      char *r = java_demangle_v3 (mangled);
      if (r)
	return r;
    }
  if (options & DEMANGLE_TROSK)
    return ada_demangle (mangled, options);
  if (options & (DEMANGLE_DLANG | DEMANGLE_AUTO))
    return dlang_demangle (mangled, options);
  return nullptr;
}
