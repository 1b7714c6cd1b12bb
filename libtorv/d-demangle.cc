/* Demangler for symbols of the D programming language.

   The parser walks the mangled text once, appending readable text to
   growable strings; pieces that the output reorders (return types,
   modifiers, keys of associative arrays) go to scratch strings first.
   The type of the symbol itself is parsed for validity and dropped.

   Mangled names come from object files, so nothing is trusted: every
   number is checked for overflow, every length against what remains,
   every back reference against the text before it.  Type back
   references must move strictly backwards, which ends every chain.
   Nesting depth, the number of parse steps and the output size are
   bounded, so hostile names neither exhaust the stack nor spend
   exponential time expanding back references.  */

#include "libtorv/demangle.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

/* Bounds against hostile input; real D symbols stay far below them.  */
constexpr int max_depth = 1024;
constexpr unsigned long max_steps = 1UL << 20;
constexpr size_t max_output = 16UL << 20;

/* Parse state for one call.  */
struct dinfo
{
  const char *s;		/* the whole mangled string */
  size_t last_backref;		/* position of the type back reference
				   being expanded */
  int depth;
  unsigned long steps;
  size_t produced;		/* bytes appended to any string */
  bool exhausted;		/* one of the bounds was hit */
};

/* A growable output string.  */
struct dstr
{
  char *b = nullptr;
  size_t len = 0;
  size_t cap = 0;
  dinfo *info;

  explicit dstr (dinfo *i) : info (i) {}
  ~dstr () { free (b); }
  dstr (const dstr &) = delete;
  dstr &operator= (const dstr &) = delete;

  void need (size_t n)
  {
    if (len + n <= cap)
      return;
    size_t want = 2 * (len + n);
    if (want < 32)
      want = 32;
    b = static_cast<char *> (xrealloc (b, want));
    cap = want;
  }

  void append (const char *p, size_t n)
  {
    if (n == 0)
      return;
    info->produced += n;
    if (info->produced > max_output)
      {
	info->exhausted = true;
	return;
      }
    need (n);
    memcpy (b + len, p, n);
    len += n;
  }

  void append (const char *p) { append (p, strlen (p)); }
  void append (const dstr &o) { append (o.b, o.len); }
  void push (char c) { append (&c, 1); }

  void prepend (const char *p)
  {
    size_t n = strlen (p);
    info->produced += n;
    if (info->produced > max_output)
      {
	info->exhausted = true;
	return;
      }
    need (n);
    if (len)
      memmove (b + n, b, len);
    memcpy (b, p, n);
    len += n;
  }
};

/* Counts one level of nesting and one parse step; false when a bound
   is exceeded.  */
struct depth_guard
{
  dinfo *info;
  bool ok;
  explicit depth_guard (dinfo *i) : info (i)
  {
    info->depth++;
    info->steps++;
    ok = !info->exhausted && info->depth <= max_depth
	 && info->steps <= max_steps;
    if (!ok)
      info->exhausted = true;
  }
  ~depth_guard () { info->depth--; }
};

enum { template_length_unknown = -1 };

const char *parse_mangle (dstr *decl, const char *m, dinfo *info);
const char *parse_qualified (dstr *decl, const char *m, dinfo *info,
			     bool suffix_modifiers);
const char *parse_symbol (dstr *decl, const char *m, dinfo *info);
const char *parse_type (dstr *decl, const char *m, dinfo *info);
const char *parse_function_type (dstr *decl, const char *m, dinfo *info);
const char *parse_function_args (dstr *decl, const char *m, dinfo *info);
const char *parse_value (dstr *decl, const char *m, const char *name,
			 char type, dinfo *info);
const char *parse_template (dstr *decl, const char *m, dinfo *info,
			    long len);

/* A decimal number of at most 4294967295 that is not the last thing
   in the input.  */
const char *
parse_number (const char *m, unsigned long *ret)
{
  if (!m || !ISDIGIT (*m))
    return nullptr;
  unsigned long val = 0;
  while (ISDIGIT (*m))
    {
      unsigned long digit = *m - '0';
      if (val > (UINT32_MAX - digit) / 10)
	return nullptr;
      val = val * 10 + digit;
      m++;
    }
  if (*m == '\0')
    return nullptr;
  *ret = val;
  return m;
}

int
hex_digit_value (char c)
{
  return hex_value (c);
}

/* A base-26 back-reference number: upper-case digits, then one
   lower-case final digit.  */
const char *
decode_backref_number (const char *m, uint64_t *ret)
{
  if (!m || !ISALPHA (*m))
    return nullptr;
  uint64_t val = 0;
  while (ISALPHA (*m))
    {
      if (val > 709490156681136599ULL)
	return nullptr;
      val *= 26;
      if (ISLOWER (*m))
	{
	  *ret = val + (*m - 'a');
	  return m + 1;
	}
      val += *m - 'A';
      m++;
    }
  return nullptr;
}

/* M is at a "Q".  Stores the referenced position and returns the text
   after the back-reference number.  */
const char *
parse_backref (const char *m, const char **ret, dinfo *info)
{
  if (!m || *m != 'Q')
    return nullptr;
  const char *qpos = m;
  uint64_t n;
  m = decode_backref_number (m + 1, &n);
  if (!m || n == 0 || n > uint64_t (qpos - info->s))
    return nullptr;
  *ret = qpos - n;
  return m;
}

const char *
parse_identifier_text (dstr *decl, const char *m, unsigned long len)
{
  decl->append (m, len);
  return m + len;
}

/* An identifier reached through a back reference.  */
const char *
parse_symbol_backref (dstr *decl, const char *m, dinfo *info)
{
  const char *ref;
  m = parse_backref (m, &ref, info);
  if (!m || !ISDIGIT (*ref))
    return nullptr;
  unsigned long len;
  ref = parse_number (ref, &len);
  if (!ref || strlen (ref) < len)
    return nullptr;
  parse_identifier_text (decl, ref, len);
  return m;
}

/* A type reached through a back reference; the chain must move
   strictly backwards.  */
const char *
parse_type_backref (dstr *decl, const char *m, dinfo *info, bool is_function)
{
  size_t here = m - info->s;
  if (here >= info->last_backref)
    return nullptr;
  size_t saved = info->last_backref;
  info->last_backref = here;
  const char *ref;
  m = parse_backref (m, &ref, info);
  if (m)
    {
      const char *r = is_function ? parse_function_type (decl, ref, info)
				  : parse_type (decl, ref, info);
      if (!r)
	m = nullptr;
    }
  info->last_backref = saved;
  return m;
}

bool
call_convention_p (const char *m)
{
  switch (*m)
    {
    case 'F': case 'U': case 'W': case 'V': case 'R': case 'Y':
      return true;
    default:
      return false;
    }
}

bool
template_start_p (const char *m)
{
  return m[0] == '_' && m[1] == '_' && (m[2] == 'T' || m[2] == 'U');
}

/* Whether M begins a symbol name.  */
bool
symbol_name_p (const char *m, dinfo *info)
{
  if (ISDIGIT (*m) || template_start_p (m))
    return true;
  if (*m != 'Q')
    return false;
  const char *ref;
  return parse_backref (m, &ref, info) && ISDIGIT (*ref);
}

const char *
parse_call_convention (dstr *decl, const char *m)
{
  if (!m)
    return nullptr;
  switch (*m)
    {
    case 'F': break;
    case 'U': decl->append ("extern(C) "); break;
    case 'W': decl->append ("extern(Windows) "); break;
    case 'V': decl->append ("extern(Pascal) "); break;
    case 'R': decl->append ("extern(C++) "); break;
    case 'Y': decl->append ("extern(Objective-C) "); break;
    default: return nullptr;
    }
  return m + 1;
}

const char *
parse_type_modifiers (dstr *decl, const char *m)
{
  while (m)
    switch (*m)
      {
      case 'x':
	decl->append (" const");
	return m + 1;
      case 'y':
	decl->append (" immutable");
	return m + 1;
      case 'O':
	decl->append (" shared");
	m++;
	break;
      case 'N':
	if (m[1] != 'g')
	  return nullptr;
	decl->append (" inout");
	m += 2;
	break;
      default:
	return m;
      }
  return m;
}

const char *
parse_attributes (dstr *decl, const char *m)
{
  while (m && *m == 'N')
    {
      const char *text;
      switch (m[1])
	{
	case 'a': text = "pure "; break;
	case 'b': text = "nothrow "; break;
	case 'c': text = "ref "; break;
	case 'd': text = "@property "; break;
	case 'e': text = "@trusted "; break;
	case 'f': text = "@safe "; break;
	case 'i': text = "@nogc "; break;
	case 'j': text = "return "; break;
	case 'l': text = "scope "; break;
	case 'm': text = "@live "; break;
	case 'g': case 'h': case 'k': case 'n':
	  /* These begin a parameter's type or storage class.  */
	  return m;
	default:
	  return nullptr;
	}
      decl->append (text);
      m += 2;
    }
  return m;
}

const char *
parse_function_args (dstr *decl, const char *m, dinfo *info)
{
  depth_guard g (info);
  if (!g.ok)
    return nullptr;
  int n = 0;
  while (m && *m != '\0')
    {
      switch (*m)
	{
	case 'X':
	  decl->append ("...");
	  return m + 1;
	case 'Y':
	  if (n)
	    decl->append (", ");
	  decl->append ("...");
	  return m + 1;
	case 'Z':
	  return m + 1;
	}
      if (n++)
	decl->append (", ");
      if (*m == 'M')
	{
	  m++;
	  decl->append ("scope ");
	}
      if (m[0] == 'N' && m[1] == 'k')
	{
	  m += 2;
	  decl->append ("return ");
	}
      switch (*m)
	{
	case 'I':
	  m++;
	  decl->append ("in ");
	  if (*m == 'K')
	    {
	      m++;
	      decl->append ("ref ");
	    }
	  break;
	case 'J':
	  m++;
	  decl->append ("out ");
	  break;
	case 'K':
	  m++;
	  decl->append ("ref ");
	  break;
	case 'L':
	  m++;
	  decl->append ("lazy ");
	  break;
	}
      m = parse_type (decl, m, info);
    }
  return m;
}

/* Convention, attributes, parameters and return type, printed as
   convention, return type, "(" parameters ") " and attributes.  */
const char *
parse_function_type (dstr *decl, const char *m, dinfo *info)
{
  depth_guard g (info);
  if (!g.ok)
    return nullptr;
  dstr attr (info), args (info), type (info);
  m = parse_call_convention (decl, m);
  m = parse_attributes (&attr, m);
  m = parse_function_args (&args, m, info);
  m = parse_type (&type, m, info);
  if (!m)
    return nullptr;
  decl->append (type);
  decl->push ('(');
  decl->append (args);
  decl->append (") ");
  decl->append (attr);
  return m;
}

const char *
parse_type (dstr *decl, const char *m, dinfo *info)
{
  if (!m || *m == '\0')
    return nullptr;
  depth_guard g (info);
  if (!g.ok)
    return nullptr;

  static const char *const basic[23] = {
    "char", "bool", "creal", "double", "real", "float", "byte", "ubyte",
    "int", "ireal", "uint", "long", "ulong", "typeof(null)", "ifloat",
    "idouble", "cfloat", "cdouble", "short", "ushort", "wchar", "void",
    "dchar"
  };
  char c = *m;
  if (c >= 'a' && c <= 'w')
    {
      decl->append (basic[c - 'a']);
      return m + 1;
    }

  switch (c)
    {
    case 'O':
    case 'x':
    case 'y':
      decl->append (c == 'O' ? "shared(" : c == 'x' ? "const(" : "immutable(");
      m = parse_type (decl, m + 1, info);
      decl->push (')');
      return m;
    case 'N':
      m++;
      if (*m == 'g' || *m == 'h')
	{
	  decl->append (*m == 'g' ? "inout(" : "__vector(");
	  m = parse_type (decl, m + 1, info);
	  decl->push (')');
	  return m;
	}
      if (*m == 'n')
	{
	  decl->append ("typeof(*null)");
	  return m + 1;
	}
      return nullptr;
    case 'A':
      m = parse_type (decl, m + 1, info);
      decl->append ("[]");
      return m;
    case 'G':
      {
	const char *digits = ++m;
	while (ISDIGIT (*m))
	  m++;
	size_t ndigits = m - digits;
	m = parse_type (decl, m, info);
	decl->push ('[');
	decl->append (digits, ndigits);
	decl->push (']');
	return m;
      }
    case 'H':
      {
	dstr key (info);
	m = parse_type (&key, m + 1, info);
	m = parse_type (decl, m, info);
	decl->push ('[');
	decl->append (key);
	decl->push (']');
	return m;
      }
    case 'P':
      m++;
      if (!call_convention_p (m))
	{
	  m = parse_type (decl, m, info);
	  decl->push ('*');
	  return m;
	}
      /* A pointer to a function prints as the function.  */
      [[fallthrough]];
    case 'F': case 'U': case 'W': case 'V': case 'R': case 'Y':
      m = parse_function_type (decl, m, info);
      decl->append ("function");
      return m;
    case 'C': case 'S': case 'E': case 'T':
      return parse_qualified (decl, m + 1, info, false);
    case 'D':
      {
	dstr mods (info);
	m = parse_type_modifiers (&mods, m + 1);
	if (!m)
	  return nullptr;
	if (*m == 'Q')
	  m = parse_type_backref (decl, m, info, true);
	else
	  m = parse_function_type (decl, m, info);
	decl->append ("delegate");
	decl->append (mods);
	return m;
      }
    case 'B':
      {
	unsigned long elements;
	m = parse_number (m + 1, &elements);
	if (!m)
	  return nullptr;
	decl->append ("Tuple!(");
	for (unsigned long i = 0; i < elements && m; i++)
	  {
	    if (i)
	      decl->append (", ");
	    m = parse_type (decl, m, info);
	  }
	decl->push (')');
	return m;
      }
    case 'Q':
      return parse_type_backref (decl, m, info, false);
    case 'z':
      if (m[1] == 'i' || m[1] == 'k')
	{
	  decl->append (m[1] == 'i' ? "cent" : "ucent");
	  return m + 2;
	}
      return nullptr;
    default:
      return nullptr;
    }
}

/* Integer literal of template value type TYPE.  */
const char *
parse_integer_value (dstr *decl, const char *m, char type)
{
  if (type == 'a' || type == 'u' || type == 'w')
    {
      unsigned long val;
      m = parse_number (m, &val);
      if (!m)
	return nullptr;
      decl->push ('\'');
      if (type == 'a' && val >= 0x20 && val < 0x7f)
	decl->push (char (val));
      else
	{
	  const char *prefix = type == 'a' ? "\\x" : type == 'u' ? "\\u" : "\\U";
	  int width = type == 'a' ? 2 : type == 'u' ? 4 : 8;
	  char hex[24];
	  snprintf (hex, sizeof hex, "%0*lx", width, val);
	  decl->append (prefix);
	  decl->append (hex);
	}
      decl->push ('\'');
      return m;
    }
  if (type == 'b')
    {
      unsigned long val;
      m = parse_number (m, &val);
      if (!m)
	return nullptr;
      decl->append (val ? "true" : "false");
      return m;
    }

  const char *digits = m;
  while (ISDIGIT (*m))
    m++;
  if (m == digits)
    return nullptr;
  decl->append (digits, m - digits);
  switch (type)
    {
    case 'h': case 't': case 'k':
      decl->push ('u');
      break;
    case 'l':
      decl->push ('L');
      break;
    case 'm':
      decl->append ("uL");
      break;
    }
  return m;
}

const char *
parse_real_value (dstr *decl, const char *m)
{
  if (strncmp (m, "NAN", 3) == 0)
    {
      decl->append ("NaN");
      return m + 3;
    }
  if (strncmp (m, "INF", 3) == 0)
    {
      decl->append ("Inf");
      return m + 3;
    }
  if (strncmp (m, "NINF", 4) == 0)
    {
      decl->append ("-Inf");
      return m + 4;
    }
  if (*m == 'N')
    {
      decl->push ('-');
      m++;
    }
  if (!ISXDIGIT (*m))
    return nullptr;
  decl->append ("0x");
  decl->push (*m++);
  decl->push ('.');
  while (ISXDIGIT (*m))
    decl->push (*m++);
  if (*m != 'P')
    return nullptr;
  decl->push ('p');
  m++;
  if (*m == 'N')
    {
      decl->push ('-');
      m++;
    }
  while (ISDIGIT (*m))
    decl->push (*m++);
  return m;
}

/* M is after the string's type letter KIND.  */
const char *
parse_string_value (dstr *decl, const char *m, char kind)
{
  unsigned long len;
  m = parse_number (m, &len);
  if (!m || *m != '_')
    return nullptr;
  m++;
  decl->push ('"');
  while (len--)
    {
      if (!ISXDIGIT (m[0]) || !ISXDIGIT (m[1]))
	return nullptr;
      int val = hex_digit_value (m[0]) * 16 + hex_digit_value (m[1]);
      switch (val)
	{
	case '\t': decl->append ("\\t"); break;
	case '\n': decl->append ("\\n"); break;
	case '\r': decl->append ("\\r"); break;
	case '\f': decl->append ("\\f"); break;
	case '\v': decl->append ("\\v"); break;
	default:
	  if (ISPRINT (val))
	    decl->push (char (val));
	  else
	    {
	      decl->append ("\\x");
	      decl->append (m, 2);
	    }
	}
      m += 2;
    }
  decl->push ('"');
  if (kind != 'a')
    decl->push (kind);
  return m;
}

/* An array literal, or with ASSOC an associative one whose elements
   are key:value pairs.  */
const char *
parse_array_literal (dstr *decl, const char *m, dinfo *info, bool assoc)
{
  unsigned long elements;
  m = parse_number (m, &elements);
  if (!m)
    return nullptr;
  decl->push ('[');
  for (unsigned long i = 0; i < elements && m; i++)
    {
      if (i)
	decl->append (", ");
      m = parse_value (decl, m, nullptr, '\0', info);
      if (assoc)
	{
	  decl->push (':');
	  m = parse_value (decl, m, nullptr, '\0', info);
	}
    }
  decl->push (']');
  return m;
}

const char *
parse_struct_literal (dstr *decl, const char *m, const char *name,
		      dinfo *info)
{
  unsigned long args;
  m = parse_number (m, &args);
  if (!m)
    return nullptr;
  if (name)
    decl->append (name);
  decl->push ('(');
  for (unsigned long i = 0; i < args && m; i++)
    {
      if (i)
	decl->append (", ");
      m = parse_value (decl, m, nullptr, '\0', info);
    }
  decl->push (')');
  return m;
}

/* A template value argument whose type text is NAME (or null) and
   whose type begins with TYPE (or is unknown, '\0').  */
const char *
parse_value (dstr *decl, const char *m, const char *name, char type,
	     dinfo *info)
{
  if (!m || *m == '\0')
    return nullptr;
  depth_guard g (info);
  if (!g.ok)
    return nullptr;
  switch (*m)
    {
    case 'n':
      decl->append ("null");
      return m + 1;
    case 'N':
      decl->push ('-');
      return parse_integer_value (decl, m + 1, type);
    case 'i':
      m++;
      [[fallthrough]];
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      return parse_integer_value (decl, m, type);
    case 'e':
      return parse_real_value (decl, m + 1);
    case 'c':
      m = parse_real_value (decl, m + 1);
      decl->push ('+');
      if (!m || *m != 'c')
	return nullptr;
      m = parse_real_value (decl, m + 1);
      decl->push ('i');
      return m;
    case 'a': case 'w': case 'd':
      return parse_string_value (decl, m + 1, *m);
    case 'A':
      return parse_array_literal (decl, m + 1, info, type == 'H');
    case 'S':
      return parse_struct_literal (decl, m + 1, name, info);
    case 'f':
      m++;
      if (strncmp (m, "_D", 2) == 0 && symbol_name_p (m + 2, info))
	return parse_mangle (decl, m, info);
      return nullptr;
    default:
      return nullptr;
    }
}

/* A symbol template argument ("S" already consumed).  */
const char *
parse_template_symbol_param (dstr *decl, const char *m, dinfo *info)
{
  if (strncmp (m, "_D", 2) == 0 && symbol_name_p (m + 2, info))
    return parse_mangle (decl, m, info);
  if (*m == 'Q')
    return parse_qualified (decl, m, info, false);

  /* A length followed by a symbol that may itself begin with digits:
     find the split by trying the longest length first.  */
  const char *first = m;
  const char *digits_end = m;
  while (ISDIGIT (*digits_end))
    digits_end++;
  if (digits_end == first)
    return nullptr;
  for (size_t psize = digits_end - first; psize > 0; psize--)
    {
      unsigned long len = 0;
      bool overflow = false;
      for (size_t i = 0; i < psize; i++)
	{
	  unsigned long digit = first[i] - '0';
	  if (len > (UINT32_MAX - digit) / 10)
	    {
	      overflow = true;
	      break;
	    }
	  len = len * 10 + digit;
	}
      if (overflow || len == 0)
	continue;
      const char *sym = first + psize;
      size_t saved = decl->len;
      const char *r;
      if (strncmp (sym, "_D", 2) == 0 && symbol_name_p (sym + 2, info))
	r = parse_mangle (decl, sym, info);
      else
	r = parse_qualified (decl, sym, info, false);
      if (r && size_t (r - sym) == len)
	return r;
      decl->len = saved;
      if (info->exhausted)
	return nullptr;
    }
  return parse_qualified (decl, first, info, false);
}

const char *
parse_template_args (dstr *decl, const char *m, dinfo *info)
{
  int n = 0;
  while (m && *m != '\0')
    {
      if (*m == 'Z')
	return m + 1;
      if (n++)
	decl->append (", ");
      if (*m == 'H')
	m++;
      switch (*m)
	{
	case 'S':
	  m = parse_template_symbol_param (decl, m + 1, info);
	  break;
	case 'T':
	  m = parse_type (decl, m + 1, info);
	  break;
	case 'V':
	  {
	    m++;
	    /* Learn the first character of the value's type, following
	       back references (each points strictly backwards).  */
	    const char *t = m;
	    while (t && *t == 'Q')
	      {
		const char *ref;
		if (!parse_backref (t, &ref, info))
		  t = nullptr;
		else
		  t = ref;
	      }
	    if (!t)
	      return nullptr;
	    char type = *t;
	    dstr name (info);
	    m = parse_type (&name, m, info);
	    if (!m)
	      return nullptr;
	    name.push ('\0');
	    m = parse_value (decl, m, name.b, type, info);
	    break;
	  }
	case 'X':
	  {
	    unsigned long len;
	    m = parse_number (m + 1, &len);
	    if (!m || strlen (m) < len)
	      return nullptr;
	    decl->append (m, len);
	    m += len;
	    break;
	  }
	default:
	  return nullptr;
	}
    }
  return m;
}

/* A template instance at "__T" or "__U"; LEN is its length prefix.  */
const char *
parse_template (dstr *decl, const char *m, dinfo *info, long len)
{
  depth_guard g (info);
  if (!g.ok)
    return nullptr;
  const char *start = m;
  if (!template_start_p (m))
    return nullptr;
  m += 3;
  if (!symbol_name_p (m, info) || *m == '0')
    return nullptr;
  m = parse_symbol (decl, m, info);
  decl->append ("!(");
  m = parse_template_args (decl, m, info);
  decl->push (')');
  if (!m)
    return nullptr;
  if (len != template_length_unknown && m - start != len)
    return nullptr;
  return m;
}

/* An identifier of LEN characters, with the compiler's special names.  */
const char *
parse_lname (dstr *decl, const char *m, unsigned long len)
{
  struct special
  {
    unsigned long len;
    const char *text;
    const char *prefix;
  };
  static const special prefixed[] = {
    { 6, "__initZ", "initializer for " },
    { 6, "__vtblZ", "vtable for " },
    { 7, "__ClassZ", "ClassInfo for " },
    { 11, "__InterfaceZ", "Interface for " },
    { 12, "__ModuleInfoZ", "ModuleInfo for " },
  };
  if (len == 6 && strncmp (m, "__ctor", 6) == 0)
    {
      decl->append ("this");
      return m + len;
    }
  if (len == 6 && strncmp (m, "__dtor", 6) == 0)
    {
      decl->append ("~this");
      return m + len;
    }
  if (len == 10 && strncmp (m, "__postblitMFZ", 13) == 0)
    {
      decl->append ("this(this)");
      return m + len + 3;
    }
  for (const special &sp : prefixed)
    if (len == sp.len && strncmp (m, sp.text, strlen (sp.text)) == 0)
      {
	/* The "Z" that follows ends the mangled name.  */
	if (decl->len && decl->b[decl->len - 1] == '.')
	  decl->len--;
	decl->prepend (sp.prefix);
	return m + len;
      }
  return parse_identifier_text (decl, m, len);
}

const char *
parse_symbol (dstr *decl, const char *m, dinfo *info)
{
  depth_guard g (info);
  if (!g.ok || !m)
    return nullptr;
  for (;;)
    {
      if (*m == 'Q')
	return parse_symbol_backref (decl, m, info);
      if (template_start_p (m))
	return parse_template (decl, m, info, template_length_unknown);

      unsigned long len;
      m = parse_number (m, &len);
      if (!m || len == 0 || strlen (m) < len)
	return nullptr;
      if (len >= 5 && template_start_p (m))
	return parse_template (decl, m, info, long (len));
      if (len >= 4 && m[0] == '_' && m[1] == '_' && m[2] == 'S')
	{
	  /* A fake parent: skip it, the real name follows.  */
	  unsigned long i = 3;
	  while (i < len && ISDIGIT (m[i]))
	    i++;
	  if (i == len)
	    {
	      m += len;
	      if (++info->steps > max_steps)
		return nullptr;
	      continue;
	    }
	}
      return parse_lname (decl, m, len);
    }
}

const char *
parse_qualified (dstr *decl, const char *m, dinfo *info,
		 bool suffix_modifiers)
{
  depth_guard g (info);
  if (!g.ok)
    return nullptr;
  size_t n = 0;
  do
    {
      if (*m == '0')
	{
	  /* Anonymous symbols print nothing.  */
	  while (*m == '0')
	    m++;
	  continue;
	}
      if (n++)
	decl->push ('.');
      m = parse_symbol (decl, m, info);
      if (!m)
	return nullptr;

      if (*m == 'M' || call_convention_p (m))
	{
	  /* A function's parameters in the qualified name; undone when
	     they are not there after all.  */
	  const char *start = m;
	  size_t saved = decl->len;
	  dstr mods (info), scratch (info);
	  if (*m == 'M')
	    m = parse_type_modifiers (&mods, m + 1);
	  m = parse_call_convention (&scratch, m);
	  m = parse_attributes (&scratch, m);
	  if (m)
	    {
	      decl->push ('(');
	      m = parse_function_args (decl, m, info);
	      decl->push (')');
	      if (suffix_modifiers)
		decl->append (mods);
	    }
	  if (!m || *m == '\0')
	    {
	      decl->len = saved;
	      m = start;
	    }
	}
    }
  while (m && symbol_name_p (m, info));
  return m;
}

/* M is at "_D": a whole mangled name; its type is checked, not kept.  */
const char *
parse_mangle (dstr *decl, const char *m, dinfo *info)
{
  depth_guard g (info);
  if (!g.ok)
    return nullptr;
  m = parse_qualified (decl, m + 2, info, true);
  if (!m)
    return nullptr;
  if (*m == 'Z')
    return m + 1;
  dstr type (info);
  return parse_type (&type, m, info);
}

} // namespace

char *
dlang_demangle (const char *mangled, int options)
{
  (void) options;
  if (!mangled || strncmp (mangled, "_D", 2) != 0)
    return nullptr;
  if (strcmp (mangled, "_Dmain") == 0)
    return xstrdup ("D main");

  dinfo info = { mangled, strlen (mangled), 0, 0, 0, false };
  dstr decl (&info);
  const char *end = parse_mangle (&decl, mangled, &info);
  if (!end || *end != '\0' || info.exhausted || decl.len == 0)
    return nullptr;
  char *result = static_cast<char *> (malloc (decl.len + 1));
  if (!result)
    return nullptr;
  memcpy (result, decl.b, decl.len);
  result[decl.len] = '\0';
  return result;
}
