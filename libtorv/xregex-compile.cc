/* The regular-expression compiler: one pass over the pattern, emitting
   the byte program of xregex-program.h.  Repetition and alternation
   insert jumps in front of code already emitted; all positions kept
   during compilation are offsets, because the program moves when it
   grows.  */

#include "libtorv/xregex.h"
#include "libtorv/xregex-program.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>

using namespace xre;

xre::reg_syntax_t xre_syntax_options = 0;
char xre_word_table[256];

namespace
{

bool word_table_built = false;

/* The bytes the current locale classifies singly.  */
int
single_byte_limit ()
{
  return MB_CUR_MAX == 1 ? 256 : 128;
}

} // namespace

void
xre::build_word_table ()
{
  if (word_table_built)
    return;
  int limit = single_byte_limit ();
  for (int c = 0; c < 256; c++)
    xre_word_table[c] = (c < limit && isalnum (c)) || c == '_';
  word_table_built = true;
}

xre::reg_syntax_t
xre_set_syntax (xre::reg_syntax_t syntax)
{
  reg_syntax_t old = xre_syntax_options;
  xre_syntax_options = syntax;
  return old;
}

namespace
{

constexpr uint64_t max_program = 65536;
constexpr long none = -1;

struct group_entry
{
  long begalt;
  long fixup_alt_jump;		/* position + 1, 0 for none */
  long inner_count_pos;		/* -1 when the group emits nothing */
  long laststart;
  unsigned regnum;
};

struct compiler
{
  xre_pattern *rec;
  reg_syntax_t syntax;
  const unsigned char *translate;
  const unsigned char *pattern, *p, *pend;

  long laststart = none;
  long pending_exact = none;
  long begalt = 0;
  long fixup_alt_jump = none;
  unsigned regnum = 0;

  group_entry *stack = nullptr;
  size_t stack_size = 0, stack_cap = 0;

  int error = 0;

  long b () const { return long (rec->length); }
  unsigned char *prog () { return rec->program; }

  unsigned char tr (unsigned char c) const
  {
    return translate ? translate[c] : c;
  }

  /* Room for N more bytes.  */
  bool ensure (size_t n)
  {
    while (rec->capacity < rec->length + n)
      {
	if (rec->capacity >= max_program)
	  {
	    error = REG_ETOOBIG;
	    return false;
	  }
	uint64_t cap = rec->capacity * 2;
	if (cap > max_program)
	  cap = max_program;
	unsigned char *grown
	  = static_cast<unsigned char *> (realloc (rec->program, cap));
	if (!grown)
	  {
	    error = REG_ESPACE;
	    return false;
	  }
	rec->program = grown;
	rec->capacity = cap;
      }
    return true;
  }

  bool emit (unsigned char c)
  {
    if (!ensure (1))
      return false;
    rec->program[rec->length++] = c;
    return true;
  }

  /* Append a 3-byte jump to TARGET.  */
  bool emit_jump (unsigned char op, long target)
  {
    if (!ensure (3))
      return false;
    long at = b ();
    prog ()[at] = op;
    store16 (prog () + at + 1, int (target - (at + 3)));
    rec->length += 3;
    return true;
  }

  /* Open a gap of N bytes at AT, moving the code after it up.  */
  bool open_gap (long at, size_t n)
  {
    if (!ensure (n))
      return false;
    memmove (prog () + at + n, prog () + at, b () - at);
    rec->length += n;
    return true;
  }

  /* Insert a 3-byte jump at AT to TARGET (in post-insertion terms).  */
  bool insert_jump (unsigned char op, long at, long target)
  {
    if (!open_gap (at, 3))
      return false;
    prog ()[at] = op;
    store16 (prog () + at + 1, int (target - (at + 3)));
    return true;
  }

  void write_op5 (long at, unsigned char op, long target, int count)
  {
    prog ()[at] = op;
    store16 (prog () + at + 1, int (target - (at + 3)));
    store16 (prog () + at + 3, count);
  }

  bool group_open_p (unsigned g) const
  {
    for (size_t i = 0; i < stack_size; i++)
      if (stack[i].regnum == g)
	return true;
    return false;
  }

  bool compile ();
  bool ordinary (unsigned char c);
  bool repetition (unsigned char c);
  bool bracket ();
  bool interval ();
  bool open_group ();
  bool close_group (bool *literal);
  bool alternation ();
};

bool
compiler::ordinary (unsigned char c)
{
  bool extend = pending_exact != none;
  if (extend)
    {
      unsigned count = prog ()[pending_exact + 1];
      if (count == 255 || pending_exact + 2 + long (count) != b ())
	extend = false;
    }
  if (extend && p < pend)
    {
      /* A following operator must apply to this byte alone.  */
      unsigned char n = *p;
      bool next_bs = n == '\\' && p + 1 < pend;
      if (n == '*' || n == '^')
	extend = false;
      else if (syntax & XRE_ESCAPED_PLUS_QMARK
		   ? next_bs && (p[1] == '+' || p[1] == '?')
		   : n == '+' || n == '?')
	extend = false;
      else if ((syntax & XRE_BOUNDS)
	       && (syntax & XRE_PLAIN_BRACES ? n == '{'
					     : next_bs && p[1] == '{'))
	extend = false;
    }
  if (!extend)
    {
      laststart = b ();
      if (!emit (op_literal_run) || !emit (0))
	return false;
      pending_exact = b () - 2;
    }
  if (!emit (c))
    return false;
  prog ()[pending_exact + 1]++;
  return true;
}

bool
compiler::repetition (unsigned char c)
{
  if (laststart == none)
    {
      if (syntax & XRE_OPS_MISPLACED_ERROR)
	{
	  error = REG_BADRPT;
	  return false;
	}
      if (!(syntax & XRE_OPS_ANYWHERE))
	return ordinary (c);
    }

  bool zero_ok = false, many_ok = false;
  for (;;)
    {
      zero_ok |= c != '+';
      many_ok |= c != '?';
      if (p == pend)
	break;
      unsigned char n = tr (*p++);
      if (n == '*'
	  || (!(syntax & (XRE_BASIC_OPS_ONLY | XRE_ESCAPED_PLUS_QMARK))
	      && (n == '+' || n == '?')))
	c = n;
      else if ((syntax & XRE_ESCAPED_PLUS_QMARK) && n == '\\')
	{
	  if (p == pend)
	    {
	      error = REG_EESCAPE;
	      return false;
	    }
	  unsigned char n2 = *p++;
	  if (n2 != '+' && n2 != '?')
	    {
	      p -= 2;
	      break;
	    }
	  c = n2;
	}
      else
	{
	  p--;
	  break;
	}
    }

  if (laststart == none)
    return true;		/* repeats nothing */

  long L = laststart;
  bool keep_pos = false;
  if (many_ok)
    {
      /* '.*' before a newline cannot run past the newline: the loop
	 never has to give back what it consumed.  */
      keep_pos = zero_ok && p < pend && p - 2 >= pattern && tr (*p) == '\n'
		 && tr (p[-2]) == '.' && !(syntax & XRE_DOT_MATCHES_NEWLINE);
      if (keep_pos ? !emit_jump (op_branch, L)
		   : !emit_jump (op_loop_back, L - 3))
	return false;
    }
  if (!insert_jump (keep_pos ? op_try_else_keep_pos : op_try_else, L,
		    b () + 3))
    return false;
  if (!zero_ok && !insert_jump (op_skip_try, L, L + 6))
    return false;
  pending_exact = none;
  return true;
}

bool
compiler::interval ()
{
  const unsigned char *beg = p;
  int lower = -1, upper = -1;
  unsigned char c = 0;
  bool ended = false;

  auto number = [&] (int &num) {
    for (;;)
      {
	if (p == pend)
	  {
	    ended = true;
	    return;
	  }
	c = tr (*p++);
	if (c < '0' || c > '9')
	  return;
	if (num < 0)
	  num = 0;
	if (num <= XRE_DUP_LIMIT)
	  num = num * 10 + (c - '0');
      }
  };

  bool valid = true;
  number (lower);
  if (!ended && c == ',')
    {
      number (upper);
      if (upper < 0)
	upper = XRE_DUP_LIMIT;
    }
  else
    upper = lower;
  if (ended || lower < 0 || upper < lower)
    valid = false;
  else if (!(syntax & XRE_PLAIN_BRACES))
    {
      if (c != '\\' || p == pend)
	{
	  valid = false;
	  ended = p == pend;
	}
      else
	c = tr (*p++);
    }
  if (valid && c != '}')
    valid = false;

  if (!valid)
    {
      if (syntax & XRE_BAD_BOUND_LITERAL)
	{
	  p = beg;
	  return ordinary ('{');
	}
      error = ended ? REG_EBRACE : REG_BADBR;
      return false;
    }

  if (laststart == none)
    {
      if ((syntax & XRE_OPS_MISPLACED_ERROR)
	  && !(syntax & XRE_BAD_BOUND_LITERAL))
	{
	  error = REG_BADRPT;
	  return false;
	}
      if (syntax & XRE_OPS_ANYWHERE)
	laststart = b ();
      else
	{
	  p = beg;
	  return ordinary ('{');
	}
    }
  if (upper > XRE_DUP_LIMIT)
    {
      error = REG_BADBR;
      return false;
    }

  long L = laststart;
  long item = b () - L;
  if (upper == 0)
    {
      if (!insert_jump (op_branch, L, b () + 3))
	return false;
    }
  else if (upper == 1)
    {
      /* set_count, count_down_try, item.  */
      if (!open_gap (L, 10))
	return false;
      write_op5 (L, op_set_count, L + 8, lower);
      write_op5 (L + 5, op_count_down_try, L + 10 + item, lower);
    }
  else
    {
      /* set_count (branch), set_count (try), count_down_try, item,
	 count_down_branch.  */
      if (!open_gap (L, 15) || !ensure (5))
	return false;
      long cdb = L + 15 + item;
      write_op5 (L, op_set_count, cdb + 3, upper - 1);
      write_op5 (L + 5, op_set_count, L + 13, lower);
      write_op5 (L + 10, op_count_down_try, cdb + 5, lower);
      write_op5 (cdb, op_count_down_branch, L + 10, upper - 1);
      rec->length += 5;
    }
  pending_exact = none;
  return true;
}

/* Sets the bits of START..the byte at *CURSOR in BITMAP.  */
int
add_range_to_set (unsigned start, const unsigned char **cursor,
		  const unsigned char *pend, const unsigned char *translate,
		  reg_syntax_t syntax, unsigned char *bitmap)
{
  if (*cursor == pend)
    return REG_ERANGE;
  unsigned end = *(*cursor)++;
  if (translate)
    {
      if (start <= 255)
	start = translate[start];
      end = translate[end];
    }
  bool added = false;
  for (unsigned v = start; v <= end && v <= 255; v++)
    {
      unsigned t = translate ? translate[v] : v;
      bitmap[t / 8] |= 1u << (t % 8);
      added = true;
    }
  if (!added && (syntax & XRE_EMPTY_RANGE_ERROR))
    return REG_ERANGE;
  return 0;
}

bool
class_member (const char *name, int c, bool folding)
{
  if (folding && (!strcmp (name, "upper") || !strcmp (name, "lower")))
    return isupper (c) || islower (c);
  static const struct { const char *name; int (*test) (int); } classes[] = {
    { "alpha", isalpha }, { "upper", isupper }, { "lower", islower },
    { "digit", isdigit }, { "alnum", isalnum }, { "xdigit", isxdigit },
    { "space", isspace }, { "print", isprint }, { "punct", ispunct },
    { "graph", isgraph }, { "cntrl", iscntrl }, { "blank", isblank },
  };
  for (const auto &k : classes)
    if (!strcmp (name, k.name))
      return k.test (c) != 0;
  return false;
}

bool
valid_class_name (const char *name)
{
  static const char *const names[] = {
    "alpha", "upper", "lower", "digit", "alnum", "xdigit",
    "space", "print", "punct", "graph", "cntrl", "blank",
  };
  for (const char *n : names)
    if (!strcmp (name, n))
      return true;
  return false;
}

bool
compiler::bracket ()
{
  if (p == pend)
    {
      error = REG_EBRACK;
      return false;
    }
  if (!ensure (34))
    return false;
  laststart = b ();
  unsigned char op = op_byte_set;
  if (*p == '^')
    {
      op = op_byte_set_not;
      p++;
    }
  long at = b ();
  prog ()[at] = op;
  prog ()[at + 1] = 32;
  unsigned char *bitmap = prog () + at + 2;
  memset (bitmap, 0, 32);
  rec->length += 34;
  auto set_bit = [&] (unsigned c) { bitmap[c / 8] |= 1u << (c % 8); };
  if (op == op_byte_set_not && (syntax & XRE_NEGATED_EXCLUDES_NEWLINE))
    set_bit ('\n');

  const unsigned char *first = p;
  const unsigned none_start = 0xffffffffu;
  unsigned range_start = none_start;
  bool had_class = false;
  for (;;)
    {
      if (p == pend)
	{
	  error = REG_EBRACK;
	  return false;
	}
      bool is_first = p == first;
      unsigned char c = tr (*p++);

      if ((syntax & XRE_BACKSLASH_IN_BRACKETS) && c == '\\')
	{
	  if (p == pend)
	    {
	      error = REG_EESCAPE;
	      return false;
	    }
	  unsigned char c1 = tr (*p++);
	  set_bit (c1);
	  range_start = c1;
	  had_class = false;
	  continue;
	}
      if (c == ']' && !is_first)
	break;
      bool next_is_close = p < pend && *p == ']';
      if (had_class && c == '-' && !next_is_close)
	{
	  error = REG_ERANGE;
	  return false;
	}
      if (c == '-' && !is_first && !next_is_close)
	{
	  int ret = add_range_to_set (range_start, &p, pend, translate, syntax,
				      bitmap);
	  if (ret)
	    {
	      error = ret;
	      return false;
	    }
	  range_start = none_start;
	  had_class = false;
	  continue;
	}
      if (p < pend && *p == '-' && (p + 1 == pend || p[1] != ']'))
	{
	  p++;
	  int ret = add_range_to_set (c, &p, pend, translate, syntax, bitmap);
	  if (ret)
	    {
	      error = ret;
	      return false;
	    }
	  range_start = none_start;
	  had_class = false;
	  continue;
	}
      if ((syntax & XRE_CLASS_NAMES) && c == '[' && p < pend && *p == ':')
	{
	  const unsigned char *after = ++p;
	  if (p == pend)
	    {
	      error = REG_EBRACK;
	      return false;
	    }
	  char name[8];
	  int len = 0;
	  bool too_long = false, found = false;
	  while (p < pend)
	    {
	      unsigned char n = tr (*p++);
	      if (n == ':' && p < pend && *p == ']')
		{
		  found = true;
		  break;
		}
	      if (len < 6)
		name[len++] = n;
	      else
		too_long = true;
	    }
	  name[len] = '\0';
	  if (found)
	    {
	      p++;		/* the "]" of ":]" */
	      if (too_long || !valid_class_name (name))
		{
		  error = REG_ECTYPE;
		  return false;
		}
	      if (p == pend)
		{
		  error = REG_EBRACK;
		  return false;
		}
	      int limit = single_byte_limit ();
	      for (int ch = 0; ch < limit; ch++)
		if (class_member (name, ch, translate != nullptr))
		  set_bit (ch);
	      had_class = true;
	      continue;
	    }
	  p = after;
	  set_bit ('[');
	  set_bit (':');
	  range_start = ':';
	  had_class = false;
	  continue;
	}
      if ((syntax & XRE_CLASS_NAMES) && c == '[' && p < pend
	  && (*p == '.' || *p == '='))
	{
	  unsigned char delim = *p++;
	  const unsigned char *after = p;
	  size_t max = delim == '.' ? 128 : 6;
	  size_t len = 0;
	  unsigned char one = 0;
	  bool found = false;
	  while (p < pend)
	    {
	      unsigned char n = tr (*p++);
	      if (n == delim && p < pend && *p == ']')
		{
		  found = true;
		  p++;
		  break;
		}
	      if (len == 0)
		one = n;
	      len++;
	      if (len > max)
		break;
	    }
	  if (found && len >= 1 && len <= max)
	    {
	      if (len != 1)
		{
		  error = REG_ECOLLATE;
		  return false;
		}
	      set_bit (one);
	      if (delim == '.')
		{
		  range_start = one;
		  had_class = false;
		}
	      else
		had_class = true;
	      continue;
	    }
	  p = after;
	  set_bit ('[');
	  set_bit (delim);
	  range_start = delim;
	  had_class = false;
	  continue;
	}
      set_bit (c);
      range_start = c;
      had_class = false;
    }

  unsigned n = 32;
  while (n > 0 && bitmap[n - 1] == 0)
    n--;
  prog ()[at + 1] = n;
  rec->length = at + 2 + n;
  pending_exact = none;
  return true;
}

bool
compiler::open_group ()
{
  rec->re_nsub++;
  regnum++;
  if (stack_size == stack_cap)
    {
      size_t cap = stack_cap * 2;
      group_entry *grown = static_cast<group_entry *> (
	realloc (stack, cap * sizeof *stack));
      if (!grown)
	{
	  error = REG_ESPACE;
	  return false;
	}
      stack = grown;
      stack_cap = cap;
    }
  group_entry &e = stack[stack_size++];
  e.begalt = begalt;
  e.fixup_alt_jump = fixup_alt_jump == none ? 0 : fixup_alt_jump + 1;
  e.laststart = b ();
  e.regnum = regnum;
  e.inner_count_pos = -1;
  if (regnum <= 255)
    {
      e.inner_count_pos = b () + 2;
      if (!emit (op_group_open) || !emit (regnum) || !emit (0))
	return false;
    }
  fixup_alt_jump = none;
  laststart = none;
  pending_exact = none;
  begalt = b ();
  if (p == pend)
    {
      error = REG_EPAREN;
      return false;
    }
  return true;
}

bool
compiler::close_group (bool *literal)
{
  *literal = false;
  if (fixup_alt_jump != none)
    {
      if (!emit (op_push_marker))
	return false;
      long at = fixup_alt_jump;
      prog ()[at] = op_alt_exit;
      store16 (prog () + at + 1, int ((b () - 1) - (at + 3)));
    }
  if (stack_size == 0)
    {
      if (syntax & XRE_LONE_RPAREN_LITERAL)
	{
	  *literal = true;
	  return true;
	}
      error = REG_ELONERPAREN;
      return false;
    }
  group_entry e = stack[--stack_size];
  begalt = e.begalt;
  fixup_alt_jump = e.fixup_alt_jump ? e.fixup_alt_jump - 1 : none;
  laststart = e.laststart;
  pending_exact = none;
  if (e.regnum <= 255)
    {
      unsigned inner = regnum - e.regnum;
      prog ()[e.inner_count_pos] = inner;
      if (!emit (op_group_close) || !emit (e.regnum) || !emit (inner))
	return false;
    }
  return true;
}

bool
compiler::alternation ()
{
  if (!insert_jump (op_try_else, begalt, b () + 6))
    return false;
  if (fixup_alt_jump != none)
    {
      long at = fixup_alt_jump;
      prog ()[at] = op_alt_exit;
      store16 (prog () + at + 1, int (b () - (at + 3)));
    }
  if (!ensure (3))
    return false;
  fixup_alt_jump = b ();
  rec->length += 3;
  laststart = none;
  begalt = b ();
  pending_exact = none;
  return true;
}

bool
compiler::compile ()
{
  while (p != pend)
    {
      unsigned char c = tr (*p++);
      switch (c)
	{
	case '^':
	  {
	    bool anchor = p - 1 == pattern || (syntax & XRE_ANCHORS_ANYWHERE);
	    if (!anchor)
	      {
		const unsigned char *prev = p - 2;
		bool bs = prev > pattern && prev[-1] == '\\';
		anchor = (*prev == '(' && ((syntax & XRE_PLAIN_PARENS) || bs))
			 || (*prev == '|' && ((syntax & XRE_PLAIN_BAR) || bs));
	      }
	    if (!anchor)
	      goto normal_char;
	    if (!emit (op_line_start))
	      return false;
	    break;
	  }
	case '$':
	  {
	    bool anchor = p == pend || (syntax & XRE_ANCHORS_ANYWHERE);
	    if (!anchor)
	      {
		bool bs = *p == '\\' && p + 1 < pend;
		anchor = ((syntax & XRE_PLAIN_PARENS) ? *p == ')'
						      : bs && p[1] == ')')
			 || ((syntax & XRE_PLAIN_BAR) ? *p == '|'
						      : bs && p[1] == '|');
	      }
	    if (!anchor)
	      goto normal_char;
	    if (!emit (op_line_end))
	      return false;
	    break;
	  }
	case '+':
	case '?':
	  if (syntax & (XRE_ESCAPED_PLUS_QMARK | XRE_BASIC_OPS_ONLY))
	    goto normal_char;
	  [[fallthrough]];
	case '*':
	  if (!repetition (c))
	    return false;
	  break;
	case '.':
	  laststart = b ();
	  if (!emit (op_any_byte))
	    return false;
	  break;
	case '[':
	  if (!bracket ())
	    return false;
	  break;
	case '(':
	  if (!(syntax & XRE_PLAIN_PARENS))
	    goto normal_char;
	  if (!open_group ())
	    return false;
	  break;
	case ')':
	  {
	    if (!(syntax & XRE_PLAIN_PARENS))
	      goto normal_char;
	    bool literal;
	    if (!close_group (&literal))
	      return false;
	    if (literal)
	      goto normal_char;
	    break;
	  }
	case '\n':
	  if (!(syntax & XRE_NEWLINE_ALTERNATES)
	      || (syntax & XRE_BASIC_OPS_ONLY))
	    goto normal_char;
	  if (!alternation ())
	    return false;
	  break;
	case '|':
	  if (!(syntax & XRE_PLAIN_BAR) || (syntax & XRE_BASIC_OPS_ONLY))
	    goto normal_char;
	  if (!alternation ())
	    return false;
	  break;
	case '{':
	  if (!(syntax & XRE_BOUNDS) || !(syntax & XRE_PLAIN_BRACES))
	    goto normal_char;
	  if (!interval ())
	    return false;
	  break;
	case '\\':
	  {
	    if (p == pend)
	      {
		error = REG_EESCAPE;
		return false;
	      }
	    c = *p++;		/* examined untranslated */
	    switch (c)
	      {
	      case '(':
		if (syntax & XRE_PLAIN_PARENS)
		  goto normal_backslash;
		if (!open_group ())
		  return false;
		break;
	      case ')':
		{
		  if (syntax & XRE_PLAIN_PARENS)
		    goto normal_backslash;
		  bool literal;
		  if (!close_group (&literal))
		    return false;
		  if (literal)
		    goto normal_backslash;
		  break;
		}
	      case '|':
		if (syntax & (XRE_PLAIN_BAR | XRE_BASIC_OPS_ONLY))
		  goto normal_backslash;
		if (!alternation ())
		  return false;
		break;
	      case '{':
		if (!(syntax & XRE_BOUNDS) || (syntax & XRE_PLAIN_BRACES))
		  goto normal_backslash;
		if (!interval ())
		  return false;
		break;
	      case '+':
	      case '?':
		if (!(syntax & XRE_ESCAPED_PLUS_QMARK))
		  goto normal_backslash;
		if (!repetition (c))
		  return false;
		break;
	      case 'w': case 'W':
		if (syntax & XRE_NO_EXTRA_OPS)
		  goto normal_backslash;
		laststart = b ();
		if (!emit (c == 'w' ? op_word_byte : op_non_word_byte))
		  return false;
		break;
	      case '<': case '>': case 'b': case 'B': case '`': case '\'':
		{
		  if (syntax & XRE_NO_EXTRA_OPS)
		    goto normal_backslash;
		  unsigned char op
		    = c == '<' ? op_word_start : c == '>' ? op_word_end
		      : c == 'b' ? op_word_boundary
		      : c == 'B' ? op_not_word_boundary
		      : c == '`' ? op_text_start : op_text_end;
		  if (!emit (op))
		    return false;
		  break;
		}
	      case '1': case '2': case '3': case '4': case '5':
	      case '6': case '7': case '8': case '9':
		{
		  if (syntax & XRE_NO_BACKREFS)
		    goto normal_backslash;
		  unsigned g = c - '0';
		  if (g > regnum)
		    {
		      error = REG_ESUBREG;
		      return false;
		    }
		  if (group_open_p (g))
		    goto normal_backslash;
		  laststart = b ();
		  if (!emit (op_backref) || !emit (g))
		    return false;
		  break;
		}
	      default:
	      normal_backslash:
		if (!ordinary (tr (c)))
		  return false;
		break;
	      }
	    break;
	  }
	default:
	normal_char:
	  if (!ordinary (c))
	    return false;
	  break;
	}
    }

  if (fixup_alt_jump != none)
    {
      long at = fixup_alt_jump;
      prog ()[at] = op_alt_exit;
      store16 (prog () + at + 1, int (b () - (at + 3)));
    }
  if (stack_size != 0)
    {
      error = REG_EPAREN;
      return false;
    }
  if ((syntax & XRE_FIRST_MATCH_ONLY) && !emit (op_accept))
    return false;
  return true;
}

} // namespace

int
xre_compile_program (const char *pattern, size_t length,
		     xre::reg_syntax_t syntax, xre::xre_pattern *rec)
{
  compiler c;
  c.rec = rec;
  c.syntax = syntax;
  c.translate = rec->byte_map;
  c.pattern = reinterpret_cast<const unsigned char *> (pattern);
  c.p = c.pattern;
  c.pend = c.pattern + length;

  c.stack = static_cast<group_entry *> (malloc (32 * sizeof *c.stack));
  if (!c.stack)
    return REG_ESPACE;
  c.stack_cap = 32;

  rec->syntax = syntax;
  rec->fastmap_valid = 0;
  rec->not_at_line_start = 0;
  rec->not_at_line_end = 0;
  rec->length = 0;
  rec->re_nsub = 0;
  build_word_table ();

  if (rec->capacity == 0)
    {
      unsigned char *prog
	= static_cast<unsigned char *> (realloc (rec->program, 32));
      if (!prog)
	{
	  free (c.stack);
	  return REG_ESPACE;
	}
      rec->program = prog;
      rec->capacity = 32;
    }

  bool ok = c.compile ();
  free (c.stack);
  if (!ok)
    {
      rec->length = 0;
      return c.error;
    }
  return 0;
}

const char *
xre_compile_pattern (const char *pattern, size_t length,
		     xre::xre_pattern *rec)
{
  rec->register_policy = XRE_REGS_UNSET;
  rec->no_subexpr_report = 0;
  rec->anchors_at_newlines = 1;
  int err = xre_compile_program (pattern, length, xre_syntax_options, rec);
  return err ? xre_error_messages[err] : nullptr;
}
