/* Demangler for Rust symbols: the legacy mangling (an Itanium-style
   nested name ending in a hash segment) and the version 0 mangling with
   back references, generics, const generics and Punycode identifiers.

   Output goes through a callback in pieces.  The parser never reads past
   the usable length of the symbol; nesting is bounded (unless the caller
   lifts the bound), back references must point strictly backwards, and
   the total output is capped, so that back references that duplicate
   each other cannot make the output grow exponentially.  */

#include "libtorv/demangle.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr unsigned recursion_limit = 1024;
constexpr unsigned recursion_unlimited = ~0u;
constexpr size_t max_output = 1UL << 20;

struct rust_ident
{
  const char *ascii = nullptr;
  size_t ascii_len = 0;
  const char *punycode = nullptr;
  size_t punycode_len = 0;
};

struct rust_demangler
{
  const char *sym;
  size_t sym_len;
  size_t next;

  demangle_output_callback callback;
  void *opaque;

  bool errored;
  bool skipping_printing;
  bool verbose;
  bool legacy;

  uint64_t bound_lifetime_depth;
  size_t backref_limit;		/* tag of the back reference being expanded */
  unsigned recursion;
  size_t printed;

  char peek () const { return next < sym_len ? sym[next] : '\0'; }

  bool eat (char c)
  {
    if (peek () != c)
      return false;
    next++;
    return true;
  }

  char take ()
  {
    char c = peek ();
    if (!c)
      errored = true;
    else
      next++;
    return c;
  }

  void print (const char *s, size_t len)
  {
    if (errored || skipping_printing || len == 0)
      return;
    printed += len;
    if (printed > max_output)
      {
	errored = true;
	return;
      }
    callback (s, len, opaque);
  }

  void print (const char *s) { print (s, strlen (s)); }

  void print_uint (uint64_t x, bool hex)
  {
    char buf[32];
    snprintf (buf, sizeof buf, hex ? "%llx" : "%llu",
	      static_cast<unsigned long long> (x));
    print (buf);
  }

  /* Entering a level of nesting; false (and the error flag) past the
     limit.  Every successful enter is paired with leave.  */
  bool enter ()
  {
    if (recursion == recursion_unlimited)
      return true;
    if (++recursion > recursion_limit)
      {
	errored = true;
	recursion--;
	return false;
      }
    return true;
  }

  void leave ()
  {
    if (recursion != recursion_unlimited)
      recursion--;
  }
};

/* Decimal length of an identifier.  */
size_t
parse_integer_10 (rust_demangler *rdm)
{
  char c = rdm->peek ();
  if (!ISDIGIT (c))
    {
      rdm->errored = true;
      return 0;
    }
  if (c == '0')
    {
      rdm->next++;
      return 0;
    }
  size_t x = 0;
  while (ISDIGIT (rdm->peek ()))
    x = x * 10 + (rdm->sym[rdm->next++] - '0');
  return x;
}

uint64_t
parse_integer_62 (rust_demangler *rdm)
{
  if (rdm->eat ('_'))
    return 0;
  uint64_t x = 0;
  while (!rdm->eat ('_'))
    {
      char c = rdm->peek ();
      uint64_t d;
      if (ISDIGIT (c))
	d = c - '0';
      else if (ISLOWER (c))
	d = 10 + (c - 'a');
      else if (ISUPPER (c))
	d = 36 + (c - 'A');
      else
	{
	  rdm->errored = true;
	  return 0;
	}
      rdm->next++;
      x = x * 62 + d;
    }
  return x + 1;
}

uint64_t
parse_opt_integer_62 (rust_demangler *rdm, char tag)
{
  if (!rdm->eat (tag))
    return 0;
  return 1 + parse_integer_62 (rdm);
}

uint64_t
parse_disambiguator (rust_demangler *rdm)
{
  return parse_opt_integer_62 (rdm, 's');
}

rust_ident
parse_ident (rust_demangler *rdm)
{
  rust_ident ident;
  bool is_punycode = !rdm->legacy && rdm->eat ('u');
  size_t len = parse_integer_10 (rdm);
  if (rdm->errored)
    return ident;
  if (!rdm->legacy)
    rdm->eat ('_');

  size_t start = rdm->next;
  size_t end = start + len;
  if (end < start || end > rdm->sym_len)
    {
      rdm->errored = true;
      return ident;
    }
  rdm->next = end;

  ident.ascii = rdm->sym + start;
  ident.ascii_len = len;
  if (is_punycode)
    {
      size_t k = len;
      while (k > 0 && ident.ascii[k - 1] != '_')
	k--;
      if (k == 0)
	{
	  ident.punycode = ident.ascii;
	  ident.punycode_len = len;
	  ident.ascii_len = 0;
	}
      else
	{
	  ident.punycode = ident.ascii + k;
	  ident.punycode_len = len - k;
	  ident.ascii_len = k - 1;
	}
      if (ident.punycode_len == 0)
	{
	  rdm->errored = true;
	  return ident;
	}
    }
  if (ident.ascii_len == 0)
    ident.ascii = nullptr;
  return ident;
}

bool
ident_empty (const rust_ident &ident)
{
  return !ident.ascii && !ident.punycode;
}

/* The character of a legacy escape at E (after the "$"), with LEN bytes
   available up to the end of the identifier; stores the escape's length
   including both "$" signs.  0 when it is no escape.  */
char
decode_legacy_escape (const char *e, size_t len, size_t *out_len)
{
  static const struct { const char *code; char c; } simple[] = {
    { "C$", ',' }, { "SP$", '@' }, { "BP$", '*' }, { "RF$", '&' },
    { "LT$", '<' }, { "GT$", '>' }, { "LP$", '(' }, { "RP$", ')' },
  };
  for (const auto &s : simple)
    {
      size_t n = strlen (s.code);
      if (len >= n && memcmp (e, s.code, n) == 0)
	{
	  *out_len = n + 1;
	  return s.c;
	}
    }
  auto lower_hex = [] (char c) -> int {
    return hex_p (c) && !ISUPPER (c) ? (int) hex_value (c) : -1;
  };
  if (len >= 4 && e[0] == 'u' && e[3] == '$')
    {
      int hi = lower_hex (e[1]), lo = lower_hex (e[2]);
      if (hi >= 0 && lo >= 0)
	{
	  int c = hi * 16 + lo;
	  if (c >= 0x20 && c <= 0x7f)
	    {
	      *out_len = 5;
	      return char (c);
	    }
	}
    }
  return 0;
}

void
print_legacy_ident (rust_demangler *rdm, const char *s, size_t len)
{
  if (len >= 2 && s[0] == '_' && s[1] == '$')
    {
      s++;
      len--;
    }
  while (len > 0)
    {
      if (s[0] == '.')
	{
	  if (len >= 2 && s[1] == '.')
	    {
	      rdm->print ("::");
	      s += 2;
	      len -= 2;
	    }
	  else
	    {
	      rdm->print (".");
	      s++;
	      len--;
	    }
	}
      else if (s[0] == '$')
	{
	  size_t esc_len;
	  char c = decode_legacy_escape (s + 1, len - 1, &esc_len);
	  if (!c)
	    {
	      rdm->print (s, len);
	      return;
	    }
	  rdm->print (&c, 1);
	  s += esc_len;
	  len -= esc_len;
	}
      else
	{
	  size_t run = 0;
	  while (run < len && s[run] != '$' && s[run] != '.')
	    run++;
	  rdm->print (s, run);
	  s += run;
	  len -= run;
	}
    }
}

/* RFC 3492 digits: a-z are 0-25, 0-9 are 26-35.  */
int
punycode_digit (char c)
{
  if (c >= 'a' && c <= 'z')
    return c - 'a';
  if (c >= '0' && c <= '9')
    return 26 + (c - '0');
  return -1;
}

/* Code points are kept as 4-byte groups holding their UTF-8 encoding,
   right-aligned with zero bytes in front, so that inserting one is a
   block move; the zero bytes are squeezed out before printing.  */
void
print_punycode_ident (rust_demangler *rdm, const rust_ident &ident)
{
  const size_t base = 36, t_min = 1, t_max = 26, skew = 38, damp = 700;
  size_t cap = 4;
  unsigned char *out = static_cast<unsigned char *> (malloc (cap * 4));
  if (!out)
    {
      rdm->errored = true;
      return;
    }
  size_t len = 0;

  auto reserve = [&] (size_t want) -> bool {
    while (cap < want)
      {
	if (cap > SIZE_MAX / 8)
	  return false;
	cap *= 2;
      }
    unsigned char *grown = static_cast<unsigned char *> (realloc (out,
								 cap * 4));
    if (!grown)
      return false;
    out = grown;
    return true;
  };

  for (size_t j = 0; j < ident.ascii_len; j++)
    {
      if (!reserve (len + 1))
	{
	  rdm->errored = true;
	  free (out);
	  return;
	}
      unsigned char *g = out + 4 * len++;
      g[0] = g[1] = g[2] = 0;
      g[3] = ident.ascii[j];
    }

  size_t bias = 72, i = 0, n = 0x80;
  const char *p = ident.punycode;
  const char *end = p + ident.punycode_len;
  bool complete = true;
  while (p < end)
    {
      size_t old_i = i, w = 1;
      for (size_t k = base;; k += base)
	{
	  if (p == end)
	    {
	      /* Ended inside a delta: nothing printed, not an error.  */
	      complete = false;
	      break;
	    }
	  int d = punycode_digit (*p++);
	  if (d < 0)
	    {
	      rdm->errored = true;
	      free (out);
	      return;
	    }
	  size_t digit = d;
	  i += digit * w;
	  size_t t = k <= bias ? t_min : k >= bias + t_max ? t_max : k - bias;
	  if (digit < t)
	    break;
	  w *= base - t;
	}
      if (!complete)
	break;

      len++;
      size_t delta = i - old_i;
      delta = old_i == 0 ? delta / damp : delta / 2;
      delta += delta / len;
      size_t k = 0;
      while (delta > ((base - t_min) * t_max) / 2)
	{
	  delta /= base - t_min;
	  k += base;
	}
      bias = k + ((base - t_min + 1) * delta) / (delta + skew);

      n += i / len;
      i %= len;
      if (!reserve (len))
	{
	  rdm->errored = true;
	  free (out);
	  return;
	}
      memmove (out + 4 * (i + 1), out + 4 * i, 4 * (len - 1 - i));
      unsigned char *g = out + 4 * i;
      uint32_t c = uint32_t (n) & 0x1fffff;
      g[0] = g[1] = g[2] = 0;
      if (c < 0x80)
	g[3] = c;
      else if (c < 0x800)
	{
	  g[2] = 0xc0 | (c >> 6);
	  g[3] = 0x80 | (c & 0x3f);
	}
      else if (c < 0x10000)
	{
	  g[1] = 0xe0 | (c >> 12);
	  g[2] = 0x80 | ((c >> 6) & 0x3f);
	  g[3] = 0x80 | (c & 0x3f);
	}
      else
	{
	  g[0] = 0xf0 | (c >> 18);
	  g[1] = 0x80 | ((c >> 12) & 0x3f);
	  g[2] = 0x80 | ((c >> 6) & 0x3f);
	  g[3] = 0x80 | (c & 0x3f);
	}
      i++;
    }

  if (complete)
    {
      size_t kept = 0;
      for (size_t j = 0; j < 4 * len; j++)
	if (out[j])
	  out[kept++] = out[j];
      rdm->print (reinterpret_cast<const char *> (out), kept);
    }
  free (out);
}

void
print_ident (rust_demangler *rdm, const rust_ident &ident)
{
  if (rdm->errored || rdm->skipping_printing)
    return;
  if (rdm->legacy)
    {
      print_legacy_ident (rdm, ident.ascii, ident.ascii_len);
      return;
    }
  if (!ident.punycode)
    {
      rdm->print (ident.ascii, ident.ascii_len);
      return;
    }
  print_punycode_ident (rdm, ident);
}

void
print_lifetime_from_index (rust_demangler *rdm, uint64_t lt)
{
  rdm->print ("'");
  if (lt == 0)
    {
      rdm->print ("_");
      return;
    }
  if (lt > rdm->bound_lifetime_depth)
    {
      /* Names a lifetime no binder introduced.  */
      rdm->errored = true;
      return;
    }
  uint64_t depth = rdm->bound_lifetime_depth - lt;
  if (depth < 26)
    {
      char c = 'a' + depth;
      rdm->print (&c, 1);
    }
  else
    {
      rdm->print ("_");
      rdm->print_uint (depth, false);
    }
}

const char *
basic_type (char tag)
{
  switch (tag)
    {
    case 'a': return "i8";
    case 'b': return "bool";
    case 'c': return "char";
    case 'd': return "f64";
    case 'e': return "str";
    case 'f': return "f32";
    case 'h': return "u8";
    case 'i': return "isize";
    case 'j': return "usize";
    case 'l': return "i32";
    case 'm': return "u32";
    case 'n': return "i128";
    case 'o': return "u128";
    case 'p': return "_";
    case 's': return "i16";
    case 't': return "u16";
    case 'u': return "()";
    case 'v': return "...";
    case 'x': return "i64";
    case 'y': return "u64";
    case 'z': return "!";
    default: return nullptr;
    }
}

void demangle_path (rust_demangler *rdm, bool in_value);
void demangle_type (rust_demangler *rdm);
void demangle_const (rust_demangler *rdm);

/* After a "B" tag: read the position and, unless printing is
   suppressed, run PARSE there.  The position must lie before the tag,
   and a reference met while expanding another must have its tag before
   that one's: tags then strictly decrease along any chain, so expansion
   ends even without the nesting limit.  */
template <typename Parse>
void
demangle_backref (rust_demangler *rdm, Parse parse)
{
  size_t tag_pos = rdm->next - 1;
  uint64_t i = parse_integer_62 (rdm);
  if (rdm->errored)
    return;
  if (i >= tag_pos || tag_pos >= rdm->backref_limit)
    {
      rdm->errored = true;
      return;
    }
  if (rdm->skipping_printing)
    return;
  size_t old_next = rdm->next;
  size_t old_limit = rdm->backref_limit;
  rdm->next = i;
  rdm->backref_limit = tag_pos;
  parse ();
  rdm->next = old_next;
  rdm->backref_limit = old_limit;
}

void
demangle_binder (rust_demangler *rdm)
{
  if (rdm->errored)
    return;
  uint64_t bound = parse_opt_integer_62 (rdm, 'G');
  if (bound == 0)
    return;
  if (rdm->skipping_printing)
    {
      rdm->bound_lifetime_depth += bound;
      return;
    }
  rdm->print ("for<");
  for (uint64_t i = 0; i < bound && !rdm->errored; i++)
    {
      if (i)
	rdm->print (", ");
      rdm->bound_lifetime_depth++;
      print_lifetime_from_index (rdm, 1);
    }
  rdm->print ("> ");
}

void
demangle_generic_arg (rust_demangler *rdm)
{
  if (rdm->eat ('L'))
    print_lifetime_from_index (rdm, parse_integer_62 (rdm));
  else if (rdm->eat ('K'))
    demangle_const (rdm);
  else
    demangle_type (rdm);
}

void
demangle_path (rust_demangler *rdm, bool in_value)
{
  if (rdm->errored || !rdm->enter ())
    return;

  char tag = rdm->take ();
  switch (tag)
    {
    case 'C':
      {
	uint64_t dis = parse_disambiguator (rdm);
	rust_ident name = parse_ident (rdm);
	print_ident (rdm, name);
	if (rdm->verbose)
	  {
	    rdm->print ("[");
	    rdm->print_uint (dis, true);
	    rdm->print ("]");
	  }
	break;
      }
    case 'N':
      {
	char ns = rdm->take ();
	if (!ISALPHA (ns))
	  {
	    rdm->errored = true;
	    break;
	  }
	demangle_path (rdm, in_value);
	uint64_t dis = parse_disambiguator (rdm);
	rust_ident name = parse_ident (rdm);
	if (ISUPPER (ns))
	  {
	    rdm->print ("::{");
	    if (ns == 'C')
	      rdm->print ("closure");
	    else if (ns == 'S')
	      rdm->print ("shim");
	    else
	      rdm->print (&ns, 1);
	    if (!ident_empty (name))
	      {
		rdm->print (":");
		print_ident (rdm, name);
	      }
	    rdm->print ("#");
	    rdm->print_uint (dis, false);
	    rdm->print ("}");
	  }
	else if (!ident_empty (name))
	  {
	    rdm->print ("::");
	    print_ident (rdm, name);
	  }
	break;
      }
    case 'M':
    case 'X':
      {
	parse_disambiguator (rdm);
	bool was_skipping = rdm->skipping_printing;
	rdm->skipping_printing = true;
	demangle_path (rdm, false);
	rdm->skipping_printing = was_skipping;
      }
      [[fallthrough]];
    case 'Y':
      rdm->print ("<");
      demangle_type (rdm);
      if (tag != 'M')
	{
	  rdm->print (" as ");
	  demangle_path (rdm, false);
	}
      rdm->print (">");
      break;
    case 'I':
      demangle_path (rdm, in_value);
      if (in_value)
	rdm->print ("::");
      rdm->print ("<");
      for (int i = 0; !rdm->errored && !rdm->eat ('E'); i++)
	{
	  if (i)
	    rdm->print (", ");
	  demangle_generic_arg (rdm);
	}
      rdm->print (">");
      break;
    case 'B':
      demangle_backref (rdm, [&] { demangle_path (rdm, in_value); });
      break;
    default:
      rdm->errored = true;
      break;
    }
  rdm->leave ();
}

/* A trait bound's path; true when it printed an unclosed "<".  */
bool
demangle_path_maybe_open_generics (rust_demangler *rdm)
{
  bool open = false;
  if (rdm->errored || !rdm->enter ())
    return false;
  if (rdm->eat ('B'))
    demangle_backref (rdm, [&] {
      open = demangle_path_maybe_open_generics (rdm);
    });
  else if (rdm->eat ('I'))
    {
      demangle_path (rdm, false);
      rdm->print ("<");
      open = true;
      for (int i = 0; !rdm->errored && !rdm->eat ('E'); i++)
	{
	  if (i)
	    rdm->print (", ");
	  demangle_generic_arg (rdm);
	}
    }
  else
    demangle_path (rdm, false);
  rdm->leave ();
  return open;
}

void
demangle_dyn_trait (rust_demangler *rdm)
{
  bool open = demangle_path_maybe_open_generics (rdm);
  while (!rdm->errored && rdm->eat ('p'))
    {
      rdm->print (open ? ", " : "<");
      open = true;
      rust_ident name = parse_ident (rdm);
      print_ident (rdm, name);
      rdm->print (" = ");
      demangle_type (rdm);
    }
  if (open)
    rdm->print (">");
}

void
demangle_type (rust_demangler *rdm)
{
  if (rdm->errored)
    return;
  char tag = rdm->take ();
  if (const char *basic = basic_type (tag))
    {
      rdm->print (basic);
      return;
    }
  if (rdm->errored || !rdm->enter ())
    return;

  switch (tag)
    {
    case 'R':
    case 'Q':
      rdm->print ("&");
      if (rdm->eat ('L'))
	{
	  uint64_t lt = parse_integer_62 (rdm);
	  if (lt)
	    {
	      print_lifetime_from_index (rdm, lt);
	      rdm->print (" ");
	    }
	}
      if (tag == 'Q')
	rdm->print ("mut ");
      demangle_type (rdm);
      break;
    case 'P':
      rdm->print ("*const ");
      demangle_type (rdm);
      break;
    case 'O':
      rdm->print ("*mut ");
      demangle_type (rdm);
      break;
    case 'A':
    case 'S':
      rdm->print ("[");
      demangle_type (rdm);
      if (tag == 'A')
	{
	  rdm->print ("; ");
	  demangle_const (rdm);
	}
      rdm->print ("]");
      break;
    case 'T':
      {
	rdm->print ("(");
	int i = 0;
	for (; !rdm->errored && !rdm->eat ('E'); i++)
	  {
	    if (i)
	      rdm->print (", ");
	    demangle_type (rdm);
	  }
	if (i == 1)
	  rdm->print (",");
	rdm->print (")");
	break;
      }
    case 'F':
      {
	uint64_t old_depth = rdm->bound_lifetime_depth;
	demangle_binder (rdm);
	if (rdm->eat ('U'))
	  rdm->print ("unsafe ");
	if (rdm->eat ('K'))
	  {
	    rust_ident abi;
	    if (rdm->eat ('C'))
	      {
		abi.ascii = "C";
		abi.ascii_len = 1;
	      }
	    else
	      {
		abi = parse_ident (rdm);
		if (abi.punycode)
		  rdm->errored = true;
	      }
	    rdm->print ("extern \"");
	    /* The ABI's "-" is mangled as "_".  */
	    for (size_t j = 0; j < abi.ascii_len && !rdm->errored; j++)
	      rdm->print (abi.ascii[j] == '_' ? "-" : abi.ascii + j, 1);
	    rdm->print ("\" ");
	  }
	rdm->print ("fn(");
	for (int i = 0; !rdm->errored && !rdm->eat ('E'); i++)
	  {
	    if (i)
	      rdm->print (", ");
	    demangle_type (rdm);
	  }
	rdm->print (")");
	if (!rdm->eat ('u'))
	  {
	    rdm->print (" -> ");
	    demangle_type (rdm);
	  }
	rdm->bound_lifetime_depth = old_depth;
	break;
      }
    case 'D':
      {
	rdm->print ("dyn ");
	uint64_t old_depth = rdm->bound_lifetime_depth;
	demangle_binder (rdm);
	for (int i = 0; !rdm->errored && !rdm->eat ('E'); i++)
	  {
	    if (i)
	      rdm->print (" + ");
	    demangle_dyn_trait (rdm);
	  }
	rdm->bound_lifetime_depth = old_depth;
	if (!rdm->eat ('L'))
	  {
	    rdm->errored = true;
	    break;
	  }
	uint64_t lt = parse_integer_62 (rdm);
	if (lt)
	  {
	    rdm->print (" + ");
	    print_lifetime_from_index (rdm, lt);
	  }
	break;
      }
    case 'B':
      demangle_backref (rdm, [&] { demangle_type (rdm); });
      break;
    default:
      rdm->next--;
      demangle_path (rdm, false);
      break;
    }
  rdm->leave ();
}

/* Lower-case hexadecimal digits up to "_"; stores their count.  */
uint64_t
parse_hex_nibbles (rust_demangler *rdm, size_t *count)
{
  uint64_t value = 0;
  size_t n = 0;
  while (!rdm->eat ('_'))
    {
      char c = rdm->peek ();
      int d;
      if (hex_p (c) && !ISUPPER (c))
	d = hex_value (c);
      else
	{
	  rdm->errored = true;
	  return 0;
	}
      rdm->next++;
      value = (value << 4) | uint64_t (d);
      n++;
    }
  *count = n;
  return value;
}

void
demangle_const_uint (rust_demangler *rdm)
{
  if (rdm->errored)
    return;
  size_t start = rdm->next;
  size_t count;
  uint64_t value = parse_hex_nibbles (rdm, &count);
  if (rdm->errored)
    return;
  if (count == 0)
    {
      rdm->errored = true;
      return;
    }
  if (count > 16)
    {
      rdm->print ("0x");
      rdm->print (rdm->sym + start, count);
    }
  else
    rdm->print_uint (value, false);
}

void
demangle_const_char (rust_demangler *rdm)
{
  size_t count;
  uint64_t value = parse_hex_nibbles (rdm, &count);
  if (rdm->errored)
    return;
  if (count == 0 || count > 8)
    {
      rdm->errored = true;
      return;
    }
  rdm->print ("'");
  if (value == 9)
    rdm->print ("\\t");
  else if (value == 13)
    rdm->print ("\\r");
  else if (value == 10)
    rdm->print ("\\n");
  else if (value >= 33 && value <= 125)
    {
      char c = char (value);
      rdm->print (&c, 1);
    }
  else
    {
      rdm->print ("\\u{");
      rdm->print_uint (value, true);
      rdm->print ("}");
    }
  rdm->print ("'");
}

void
demangle_const (rust_demangler *rdm)
{
  if (rdm->errored || !rdm->enter ())
    return;
  if (rdm->eat ('B'))
    {
      demangle_backref (rdm, [&] { demangle_const (rdm); });
      rdm->leave ();
      return;
    }
  char ty_tag = rdm->take ();
  switch (ty_tag)
    {
    case 'p':
      rdm->print ("_");
      rdm->leave ();
      return;
    case 'h': case 't': case 'm': case 'y': case 'o': case 'j':
      demangle_const_uint (rdm);
      break;
    case 'a': case 's': case 'l': case 'x': case 'n': case 'i':
      if (rdm->eat ('n'))
	rdm->print ("-");
      demangle_const_uint (rdm);
      break;
    case 'b':
      {
	size_t count;
	uint64_t value = parse_hex_nibbles (rdm, &count);
	if (!rdm->errored && count == 1 && value <= 1)
	  rdm->print (value ? "true" : "false");
	else
	  rdm->errored = true;
	break;
      }
    case 'c':
      demangle_const_char (rdm);
      break;
    default:
      rdm->errored = true;
      break;
    }
  if (!rdm->errored && rdm->verbose)
    {
      rdm->print (": ");
      rdm->print (basic_type (ty_tag));
    }
  rdm->leave ();
}

bool
is_legacy_hash (const char *s, size_t len)
{
  if (len != 17 || s[0] != 'h')
    return false;
  unsigned seen = 0;
  for (size_t i = 1; i < 17; i++)
    {
      char c = s[i];
      if (!hex_p (c) || ISUPPER (c))
	return false;
      int d = hex_value (c);
      seen |= 1u << d;
    }
  return __builtin_popcount (seen) >= 5;
}

bool
demangle_legacy (rust_demangler *rdm)
{
  /* The name ends at the last "E" that is the final character or is
     followed by a "." suffix (e.g. ".llvm.1234").  */
  size_t len = rdm->sym_len;
  size_t e = len;
  bool found = false;
  while (e > 0 && !found)
    {
      e--;
      found = rdm->sym[e] == 'E' && (e + 1 == len || rdm->sym[e + 1] == '.');
    }
  if (!found)
    return false;
  rdm->sym_len = e;
  if (rdm->sym_len <= 19
      || memcmp (rdm->sym + rdm->sym_len - 19, "17h", 3) != 0)
    return false;

  rust_ident last;
  rdm->next = 0;
  while (rdm->next < rdm->sym_len)
    {
      last = parse_ident (rdm);
      if (rdm->errored || last.ascii_len == 0)
	return false;
    }
  if (!is_legacy_hash (last.ascii, last.ascii_len))
    return false;

  rdm->next = 0;
  if (!rdm->verbose)
    rdm->sym_len -= 19;
  for (int i = 0; rdm->next < rdm->sym_len; i++)
    {
      if (i)
	rdm->print ("::");
      rust_ident ident = parse_ident (rdm);
      print_ident (rdm, ident);
      if (rdm->errored)
	return false;
    }
  return !rdm->errored;
}

} // namespace

int
rust_demangle_callback (const char *mangled, int options,
			demangle_output_callback callback, void *opaque)
{
  if (!mangled)
    return 0;
  rust_demangler rdm {};
  rdm.callback = callback;
  rdm.opaque = opaque;
  rdm.verbose = (options & DEMANGLE_VERBOSE) != 0;
  rdm.recursion = (options & DEMANGLE_NO_RECURSE_LIMIT) ? recursion_unlimited
							  : 0;

  if (mangled[0] == '_' && mangled[1] == 'R')
    {
      rdm.sym = mangled + 2;
      rdm.legacy = false;
      if (!ISUPPER (rdm.sym[0]))
	return 0;
    }
  else if (mangled[0] == '_' && mangled[1] == 'Z' && mangled[2] == 'N')
    {
      rdm.sym = mangled + 3;
      rdm.legacy = true;
    }
  else
    return 0;

  size_t len = 0;
  for (; rdm.sym[len]; len++)
    {
      char c = rdm.sym[len];
      if (!rdm.legacy && c == '.')
	break;
      if (c == '_' || ISALNUM (c))
	continue;
      if (rdm.legacy && (c == '$' || c == '.' || c == ':' || c == '@'))
	continue;
      return 0;
    }
  rdm.sym_len = len;
  rdm.backref_limit = len;

  if (rdm.legacy)
    return demangle_legacy (&rdm) ? 1 : 0;

  demangle_path (&rdm, true);
  if (!rdm.errored && rdm.next < rdm.sym_len)
    {
      /* The instantiating crate is not shown.  */
      rdm.skipping_printing = true;
      demangle_path (&rdm, false);
    }
  return !rdm.errored && rdm.next == rdm.sym_len ? 1 : 0;
}

namespace
{

struct rust_output
{
  char *buf;
  size_t len;
  size_t cap;
  bool errored;
};

void
rust_output_append (const char *text, size_t length, void *opaque)
{
  rust_output *out = static_cast<rust_output *> (opaque);
  if (out->errored)
    return;
  size_t need = out->len + length;
  if (need < out->len)
    {
      free (out->buf);
      *out = { nullptr, 0, 0, true };
      return;
    }
  if (need > out->cap)
    {
      size_t cap = out->cap ? out->cap : 4;
      while (cap < need)
	{
	  if (cap > SIZE_MAX / 2)
	    {
	      free (out->buf);
	      *out = { nullptr, 0, 0, true };
	      return;
	    }
	  cap *= 2;
	}
      char *grown = static_cast<char *> (realloc (out->buf, cap));
      if (!grown)
	{
	  free (out->buf);
	  *out = { nullptr, 0, 0, true };
	  return;
	}
      out->buf = grown;
      out->cap = cap;
    }
  memcpy (out->buf + out->len, text, length);
  out->len = need;
}

} // namespace

char *
rust_demangle (const char *mangled, int options)
{
  rust_output out = { nullptr, 0, 0, false };
  int ok = rust_demangle_callback (mangled, options, rust_output_append, &out);
  if (ok)
    rust_output_append ("", 1, &out);
  if (!ok || out.errored)
    {
      free (out.buf);
      return nullptr;
    }
  return out.buf;
}
