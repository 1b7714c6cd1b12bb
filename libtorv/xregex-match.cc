/* The matcher and the searches.

   The matcher interprets the byte program at one start position.  It
   records resumption points on a failure stack; when it reaches the end
   of the program before the end of the subject it remembers the match
   and backtracks for a longer one, which gives POSIX longest-match
   results.  Failing back to a point restores everything the failed path
   changed: the interval counts (saved in the point) and every group it
   touched (from an undo log), so that a dead end can neither lose an
   iteration of an interval nor leave its group bounds in the answer.

   Plain backtracking takes time exponential in the subject length for
   nested repetition ("(a*)*b").  So every state the matcher reaches at a
   choice point (a try) is remembered in a visited set: arriving at one a
   second time cannot find anything the first visit did not, since the way
   on from a state depends only on what the key holds, and the first visit
   came first in the order that decides which match wins.  The state key
   holds everything that steers the match: program and subject positions,
   which groups are open and whether they consumed anything, the interval
   counters and, for patterns with back-references, the text of the groups
   they refer to.  Without back-references this bounds the work by a
   polynomial in the program and subject sizes (an interval adds its
   count; one whose iteration consumed nothing stops once its minimum is
   met), and only memory bounds the failure stack.  A search shares the
   set between its start positions: a state explored from a start that
   found no match leads nowhere from any other start either.

   With back-references the number of states grows with the subject to a
   higher power, so the failure stack keeps its limit (19 x
   xre_max_failures words) and the backtracking a budget; running out of
   either answers -2 ("cannot tell"), never "no match".  */

#include "libtorv/xregex.h"
#include "libtorv/xregex-program.h"
#include "libtorv/xregex-visited.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace xre;

int xre_max_failures = 4000;

namespace
{

constexpr long unset = -1;
constexpr long keep_position = -2;	/* a point that keeps the position */
constexpr long dummy_point = -1;	/* a point that only marks */
constexpr unsigned no_lowest = 257, no_highest = 256;

/* Storage a match without back-references may use for its failure stack
   and, separately, for its visited states, before it gives up with -2.  */
constexpr size_t memo_stack_limit_bytes = size_t (256) << 20;
constexpr size_t memo_visited_limit_bytes = size_t (256) << 20;

/* Status byte of a group.  */
enum : unsigned char
{
  can_empty_mask = 3,		/* 0 cannot, 1 can, 3 unknown */
  can_empty_unknown = 3,
  status_active = 4,
  status_matched = 8,
  status_ever_matched = 16
};

struct group_state
{
  long start, end, prev_start, prev_end, best_start, best_end;
  unsigned char status;
  long saved_at;		/* see matcher::touch */
};

struct subject
{
  const unsigned char *s1, *s2;
  long size1, size2;

  long total () const { return size1 + size2; }
  unsigned char at (long d) const { return d < size1 ? s1[d] : s2[d - size1]; }
};

/* The failure stack: machine words, doubling from 5, bounded.  The
   first 320 words (5 doubled six times) live inside the record, so most
   matches allocate nothing.  */
struct fail_stack
{
  static constexpr size_t inline_words = 320;
  intptr_t inline_buf[inline_words];
  intptr_t *v = inline_buf;
  size_t size = 0, cap = inline_words;
  size_t nominal = 5;		/* the capacity the limit is checked on */
  size_t limit = 0;		/* words; set by the matcher */

  fail_stack () = default;
  fail_stack (const fail_stack &) = delete;
  fail_stack &operator= (const fail_stack &) = delete;
  ~fail_stack ()
  {
    if (v != inline_buf)
      free (v);
  }

  bool reserve (size_t n)
  {
    if (size + n <= nominal)
      return true;
    size_t want = nominal;
    while (want < size + n)
      {
	if (want > limit)
	  return false;
	want *= 2;
      }
    if (want <= cap)
      {
	nominal = want;
	return true;
      }
    size_t c = want;
    intptr_t *grown;
    if (v == inline_buf)
      {
	grown = static_cast<intptr_t *> (malloc (c * sizeof *v));
	if (grown)
	  memcpy (grown, inline_buf, size * sizeof *v);
      }
    else
      grown = static_cast<intptr_t *> (realloc (v, c * sizeof *v));
    if (!grown)
      return false;
    v = grown;
    cap = nominal = c;
    return true;
  }
  void push (intptr_t x) { v[size++] = x; }
  intptr_t pop () { return v[--size]; }
};

bool group_can_match_empty (const unsigned char *prog, long p, long end,
			    group_state *groups, long *after);

/* One operation of a region scanned for empty matches; advances *P.  */
bool
op_can_match_empty (const unsigned char *prog, long *p, long end,
		    group_state *groups)
{
  long q = *p;
  switch (prog[q])
    {
    case op_nop:
    case op_line_start: case op_line_end:
    case op_text_start: case op_text_end:
    case op_word_start: case op_word_end:
    case op_word_boundary: case op_not_word_boundary:
      *p = q + 1;
      return true;
    case op_group_open:
      {
	unsigned g = prog[q + 1];
	long after;
	bool r = group_can_match_empty (prog, q, end, groups, &after);
	if ((groups[g].status & can_empty_mask) == can_empty_unknown)
	  groups[g].status = (groups[g].status & ~can_empty_mask) | (r ? 1 : 0);
	if (!r)
	  return false;
	*p = after;
	return true;
      }
    case op_backref:
      {
	unsigned g = prog[q + 1];
	if ((groups[g].status & can_empty_mask) == 0)
	  return false;
	*p = q + 2;
	return true;
      }
    case op_branch:
      if (load16 (prog + q + 1) < 0)
	return false;
      *p = jump_target (prog, q);
      return true;
    case op_count_down_try:
      if (load16 (prog + q + 3) != 0)
	return false;
      *p = jump_target (prog, q);
      return true;
    default:
      return false;
    }
}

/* Whether the region [P, END) can match empty: optional loops (a
   try_else and the code up to its target) are stepped over.  */
bool
alternative_can_match_empty (const unsigned char *prog, long p, long end,
			     group_state *groups)
{
  while (p < end)
    {
      if (prog[p] == op_try_else)
	{
	  long t = jump_target (prog, p);
	  if (t <= p)
	    return false;
	  p = t;
	  continue;
	}
      if (!op_can_match_empty (prog, &p, end, groups))
	return false;
    }
  return true;
}

/* A conservative analysis of the group whose group_open is at P; on
   yes, *AFTER is the position after its group_close.  */
bool
group_can_match_empty (const unsigned char *prog, long p, long end,
		       group_state *groups, long *after)
{
  long p1 = p + 3;
  while (p1 < end)
    {
      switch (prog[p1])
	{
	case op_try_else:
	  {
	    int m = load16 (prog + p1 + 1);
	    if (m < 0)
	      {
		p1 += 3;
		break;
	      }
	    long b = p1 + 3;
	    while (b + m - 3 >= 0 && b + m - 3 < end
		   && prog[b + m - 3] == op_alt_exit)
	      {
		if (!alternative_can_match_empty (prog, b, b + m - 3, groups))
		  return false;
		long u = b + m;
		if (u < end && prog[u] == op_try_else)
		  {
		    long t = jump_target (prog, u);
		    if (t - 3 > u && t - 3 < end && prog[t - 3] == op_alt_exit)
		      {
			b = u + 3;
			m = load16 (prog + u + 1);
			continue;
		      }
		  }
		b = u;
		break;
	      }
	    int m2 = load16 (prog + b - 2);
	    if (m2 > 0
		&& !alternative_can_match_empty (prog, b, b + m2, groups))
	      return false;
	    if (m2 <= 0 && b + m2 <= p1)
	      return false;	/* would not advance */
	    p1 = b + m2;
	    break;
	  }
	case op_group_close:
	  *after = p1 + 3;
	  return true;
	default:
	  if (!op_can_match_empty (prog, &p1, end, groups))
	    return false;
	}
    }
  return false;
}

/* What the matches of one search share: facts about the program, the
   interval counters' values at the start, and the visited states of the
   start positions that found nothing.  */
struct match_context
{
  unsigned char *prog;
  long pend;
  long nsub;
  unsigned key_groups;		/* groups whose status is in the key */
  bool backrefs = false;
  long *counters = nullptr;	/* positions of the counts of the count ops */
  int *counter_init = nullptr;
  size_t ncounters = 0;
  /* For each counter: whether the loop iteration that its count_down_try
     began has consumed a byte.  Path state, like the counts.  */
  unsigned char *consumed = nullptr;
  unsigned char *refs = nullptr;	/* groups named by a backref */
  size_t nrefs = 0;
  size_t width = 0;		/* words of a state key */
  visited_states *visited = nullptr;
  uint64_t *key = nullptr;	/* scratch for one key */

  match_context () = default;
  match_context (const match_context &) = delete;
  match_context &operator= (const match_context &) = delete;
  ~match_context ()
  {
    if (visited)
      {
	visited->~visited_states ();
	free (visited);
      }
    free (counters);
    free (counter_init);
    free (consumed);
    free (refs);
    free (key);
  }

  bool init (xre_pattern *rec);
  void reset_counters () const
  {
    for (size_t i = 0; i < ncounters; i++)
      {
	store16 (prog + counters[i], counter_init[i]);
	consumed[i] = 0;
      }
  }

  /* The index of the counter whose count lies at COUNT_POS, or
     ncounters.  */
  size_t slot_of (long count_pos) const
  {
    size_t lo = 0, hi = ncounters;
    while (lo < hi)
      {
	size_t mid = (lo + hi) / 2;
	if (counters[mid] < count_pos)
	  lo = mid + 1;
	else
	  hi = mid;
      }
    return lo < ncounters && counters[lo] == count_pos ? lo : ncounters;
  }
};

/* Survey the program: its counters, its back-references and so the size
   of a state key.  False when out of memory.  */
bool
match_context::init (xre_pattern *rec)
{
  prog = rec->program;
  pend = long (rec->length);
  nsub = long (rec->re_nsub);
  key_groups = unsigned (nsub < 255 ? nsub : 255);
  bool referenced[256] = {};
  for (long p = 0; p < pend; p += op_size (prog + p))
    if (prog[p] == op_count_down_try || prog[p] == op_count_down_branch)
      ncounters++;
    else if (prog[p] == op_backref)
      {
	backrefs = true;
	if (!referenced[prog[p + 1]])
	  nrefs++;
	referenced[prog[p + 1]] = true;
      }
  if (ncounters)
    {
      counters = static_cast<long *> (malloc (ncounters * sizeof (long)));
      counter_init = static_cast<int *> (malloc (ncounters * sizeof (int)));
      consumed = static_cast<unsigned char *> (malloc (ncounters));
      if (!counters || !counter_init || !consumed)
	return false;
      size_t i = 0;
      for (long p = 0; p < pend; p += op_size (prog + p))
	if (prog[p] == op_count_down_try || prog[p] == op_count_down_branch)
	  {
	    counters[i] = p + 3;
	    counter_init[i++] = load16 (prog + p + 3);
	  }
    }
  if (nrefs)
    {
      refs = static_cast<unsigned char *> (malloc (nrefs));
      if (!refs)
	return false;
      size_t i = 0;
      for (unsigned g = 0; g < 256; g++)
	if (referenced[g])
	  refs[i++] = (unsigned char) g;
    }
  width = 2 + (key_groups + 31) / 32 + (ncounters + 3) / 4
	  + (ncounters + 63) / 64 + nrefs;
  key = static_cast<uint64_t *> (malloc (width * sizeof (uint64_t)));
  return key != nullptr;
}

/* The matcher; see xre_match_2.  */
struct matcher
{
  xre_pattern *rec;
  match_context *ctx;
  unsigned char *prog;
  long pend;
  const unsigned char *translate;
  subject subj;
  long stop;
  long nsub;
  group_state *groups;
  unsigned lowest = no_lowest, highest = no_highest;
  fail_stack stack;
  /* With back-references each failure spends one unit of this budget,
     and a match that runs out is abandoned like one that fills the
     stack.  Null: no budget.  */
  unsigned long *budget;

  unsigned char tr (unsigned char c) const
  {
    return translate ? translate[c] : c;
  }

  bool is_word (long d) const
  {
    return xre_word_table[subj.at (d)] == 1;
  }

  /* Group states changed since the newest resumption point are logged
     here before they change, so that failing back restores every group a
     failed path touched, not only those it had open: what a dead end did
     to the registers never shows in the answer, and the state a later
     path sees depends only on that path.  An entry is the group's state,
     its previous saved_at and the group number.  */
  fail_stack trail;
  long mark = -1;		/* trail size of the newest point; -1 none */
  long just_past_open = -1;	/* after the group_open executed last */

  static constexpr size_t trail_words = 7;
  /* Words of a point after the counters: trail size, active range, the
     group_open mark, program and subject positions.  */
  static constexpr size_t point_words = 6;

  /* Log group G's state unless the log already holds it since the newest
     point; false when out of room.  */
  bool touch (unsigned g)
  {
    group_state &gs = groups[g];
    if (mark < 0 || gs.saved_at >= mark)
      return true;
    if (!trail.reserve (trail_words))
      return false;
    trail.push (gs.prev_start);
    trail.push (gs.prev_end);
    trail.push (gs.start);
    trail.push (gs.end);
    trail.push (gs.status);
    trail.push (gs.saved_at);
    trail.push (g);
    gs.saved_at = long (trail.size - trail_words);
    return true;
  }

  /* Undo the log down to SIZE entries' worth of words.  */
  void unwind (size_t size)
  {
    while (trail.size > size)
      {
	group_state &gs = groups[trail.pop ()];
	gs.saved_at = trail.pop ();
	gs.status = (unsigned char) trail.pop ();
	gs.end = trail.pop ();
	gs.start = trail.pop ();
	gs.prev_end = trail.pop ();
	gs.prev_start = trail.pop ();
      }
  }

  bool set_matched ()
  {
    for (size_t i = 0; i < ctx->ncounters; i++)
      ctx->consumed[i] = 1;
    if (lowest == no_lowest)
      return true;
    for (unsigned r = lowest; r <= highest && long (r) <= nsub; r++)
      {
	if (!touch (r))
	  return false;
	groups[r].status |= status_matched | status_ever_matched;
      }
    return true;
  }

  void update_mark ()
  {
    mark = stack.size ? long (stack.v[stack.size - point_words]) : -1;
  }

  /* Push a resumption point; false when the stack limit is reached.  */
  bool push_point (long p, long d)
  {
    if (!stack.reserve (point_words + 2 * ctx->ncounters))
      return false;
    for (size_t i = 0; i < ctx->ncounters; i++)
      {
	stack.push (load16 (prog + ctx->counters[i]));
	stack.push (ctx->consumed[i]);
      }
    stack.push (intptr_t (trail.size));
    stack.push (lowest);
    stack.push (highest);
    stack.push (just_past_open);
    stack.push (p);
    stack.push (d);
    mark = long (trail.size);
    return true;
  }

  /* Pop a point; stores its program and subject positions.  */
  void pop_point (long *p, long *d)
  {
    *d = stack.pop ();
    *p = stack.pop ();
    just_past_open = stack.pop ();
    highest = unsigned (stack.pop ());
    lowest = unsigned (stack.pop ());
    unwind (size_t (stack.pop ()));
    for (size_t i = ctx->ncounters; i-- > 0;)
      {
	ctx->consumed[i] = (unsigned char) stack.pop ();
	store16 (prog + ctx->counters[i], int (stack.pop ()));
      }
    update_mark ();
  }

  /* Drop the newest point without restoring anything.  */
  void discard_point ()
  {
    stack.size -= point_words + 2 * ctx->ncounters;
    update_mark ();
  }

  /* Record the state at the try at P with subject position D: 1 when it
     was new, 0 when it was explored before, -2 when out of room.  */
  int visit (long p, long d);

  /* Widen the active range to group G and its K inner groups.  */
  void widen (unsigned g, unsigned k)
  {
    unsigned h = g + k;
    if (long (h) > nsub)
      h = unsigned (nsub);
    highest = h;
    if (lowest == no_lowest)
      lowest = g;
  }

  /* Push the jump target of the try at P as the point to resume at D.
     A group the code after the try opens first joins the active range,
     so that failing back restores it.  */
  bool push_alternative (long p, long d)
  {
    long q = p + 3;
    while (q < pend && prog[q] == op_nop)
      q++;
    if (q < pend && prog[q] == op_group_open)
      widen (prog[q + 1], prog[q + 2]);
    return push_point (jump_target (prog, p), d);
  }

  void rewrite_loop_back (long p);
  int run (long pos, re_registers *regs);
};

int
matcher::visit (long p, long d)
{
  if (!ctx->visited)
    {
      void *mem = malloc (sizeof (visited_states));
      if (!mem)
	return -2;
      ctx->visited = new (mem) visited_states (ctx->width,
					       memo_visited_limit_bytes);
    }
  uint64_t *key = ctx->key;
  size_t w = 0;
  key[w++] = uint64_t (p) | uint64_t (just_past_open + 1) << 17
	     | uint64_t (lowest) << 34 | uint64_t (highest) << 43;
  key[w++] = uint64_t (d);
  /* Which groups are open and, of those, which consumed something: the
     rest of a group's status is either fixed by the program or only
     decides what the registers report.  */
  for (unsigned base = 1; base <= ctx->key_groups; base += 32)
    {
      uint64_t bits = 0;
      for (unsigned i = 0; i < 32 && base + i <= ctx->key_groups; i++)
	{
	  unsigned char st = groups[base + i].status;
	  if (st & status_active)
	    bits |= uint64_t (st & status_matched ? 3 : 1) << (2 * i);
	}
      key[w++] = bits;
    }
  for (size_t i = 0; i < ctx->ncounters; i += 4)
    {
      uint64_t packed = 0;
      for (size_t j = 0; j < 4 && i + j < ctx->ncounters; j++)
	packed |= uint64_t (uint16_t (load16 (prog + ctx->counters[i + j])))
		  << (16 * j);
      key[w++] = packed;
    }
  for (size_t i = 0; i < ctx->ncounters; i += 64)
    {
      uint64_t bits = 0;
      for (size_t j = 0; j < 64 && i + j < ctx->ncounters; j++)
	bits |= uint64_t (ctx->consumed[i + j] != 0) << j;
      key[w++] = bits;
    }
  for (size_t i = 0; i < ctx->nrefs; i++)
    {
      const group_state &gs = groups[ctx->refs[i]];
      key[w++] = uint64_t (uint32_t (gs.start + 1))
		 | uint64_t (uint32_t (gs.end + 1)) << 32;
    }
  switch (ctx->visited->insert (key))
    {
    case visited_states::added:
      return 1;
    case visited_states::seen:
      return 0;
    default:
      return -2;
    }
}

/* Decide once what a loop_back becomes.  */
void
matcher::rewrite_loop_back (long p)
{
  long t = jump_target (prog, p);
  long n = p + 3;
  while (n < pend)
    {
      if (prog[n] == op_group_open || prog[n] == op_group_close)
	n += 3;
      else if (prog[n] == op_skip_try)
	n += 6;
      else
	break;
    }
  bool drop = false;
  const unsigned char *body = prog + t + 3;
  bool body_ok = t >= 0 && t + 3 < pend;
  /* Dropping discards the newest resumption point, which is the loop's
     own only when the body leaves none behind: a group with alternatives
     or optional parts inside ("(x.?)*") leaves its own, and dropping one
     of those would lose matches.  */
  if (body_ok)
    for (long q = t + 3; q < p && body_ok; q += op_size (prog + q))
      switch (prog[q])
	{
	case op_try_else:
	case op_try_else_keep_pos:
	case op_skip_try:
	case op_push_marker:
	case op_count_down_try:
	  body_ok = false;
	  break;
	default:
	  break;
	}
  if (!body_ok)
    ;
  else if (n >= pend)
    drop = true;
  else if (body_ok
	   && (prog[n] == op_literal_run
	       || (prog[n] == op_line_end && rec->anchors_at_newlines)))
    {
      unsigned c = prog[n] == op_literal_run ? prog[n + 2] : '\n';
      if (body[0] == op_literal_run && body[2] != c)
	drop = true;
      else if (body[0] == op_byte_set || body[0] == op_byte_set_not)
	{
	  bool match = set_has (body, c) != (body[0] == op_byte_set_not);
	  if (!match)
	    drop = true;
	}
    }
  else if (body_ok && prog[n] == op_byte_set)
    {
      const unsigned char *set = prog + n;
      unsigned nbytes = set[1];
      if (body[0] == op_literal_run)
	drop = !set_has (set, body[2]);
      else if (body[0] == op_byte_set_not)
	{
	  drop = true;
	  for (unsigned i = 0; i < nbytes && drop; i++)
	    {
	      unsigned char excluded = i < body[1] ? body[2 + i] : 0;
	      if (set[2 + i] & ~excluded)
		drop = false;
	    }
	}
      else if (body[0] == op_byte_set)
	{
	  drop = true;
	  for (unsigned i = 0; i < nbytes && i < body[1] && drop; i++)
	    if (set[2 + i] & body[2 + i])
	      drop = false;
	}
    }
  prog[p] = drop ? op_drop_try_branch : op_branch;
}

int
matcher::run (long pos, re_registers *regs)
{
  long total = subj.total ();
  if (pos < 0 || pos > total)
    return -1;
  for (long g = 0; g <= nsub; g++)
    groups[g] = { unset, unset, unset, unset, unset, unset,
		  can_empty_unknown, -1 };

  long d = pos, p = 0;

  bool best_set = false;
  long best_d = 0;
  reg_syntax_t syntax = rec->syntax;

  for (;;)
    {
      if (p >= pend)
	{
	  if (d != stop)
	    {
	      if (stack.size)
		{
		  if (!best_set || d > best_d)
		    {
		      best_set = true;
		      best_d = d;
		      for (long g = 1; g <= nsub; g++)
			{
			  groups[g].best_start = groups[g].start;
			  groups[g].best_end = groups[g].end;
			}
		    }
		  goto fail;
		}
	      if (best_set && d <= best_d)
		{
		restore_best:
		  d = best_d;
		  for (long g = 1; g <= nsub; g++)
		    {
		      groups[g].start = groups[g].best_start;
		      groups[g].end = groups[g].best_end;
		    }
		}
	    }
	  goto succeed;
	}

      switch (prog[p])
	{
	case op_nop:
	  p++;
	  break;
	case op_accept:
	  goto succeed;
	case op_literal_run:
	  {
	    unsigned n = prog[p + 1];
	    for (unsigned i = 0; i < n; i++)
	      {
		if (d >= stop || tr (subj.at (d)) != prog[p + 2 + i])
		  goto fail;
		d++;
	      }
	    if (!set_matched ())
	      return -2;
	    p += 2 + n;
	    break;
	  }
	case op_any_byte:
	  {
	    if (d >= stop)
	      goto fail;
	    unsigned char c = tr (subj.at (d));
	    if ((!(syntax & XRE_DOT_MATCHES_NEWLINE) && c == '\n')
		|| ((syntax & XRE_DOT_REJECTS_NUL) && c == '\0'))
	      goto fail;
	    if (!set_matched ())
	      return -2;
	    d++;
	    p++;
	    break;
	  }
	case op_byte_set:
	case op_byte_set_not:
	  {
	    if (d >= stop)
	      goto fail;
	    unsigned char c = tr (subj.at (d));
	    bool member = set_has (prog + p, c);
	    if (member == (prog[p] == op_byte_set_not))
	      goto fail;
	    if (!set_matched ())
	      return -2;
	    d++;
	    p += 2 + prog[p + 1];
	    break;
	  }
	case op_word_byte:
	case op_non_word_byte:
	  if (d >= stop || is_word (d) != (prog[p] == op_word_byte))
	    goto fail;
	  if (!set_matched ())
	    return -2;
	  d++;
	  p++;
	  break;
	case op_group_open:
	  {
	    unsigned g = prog[p + 1];
	    if (!touch (g))
	      return -2;
	    group_state &gs = groups[g];
	    if ((gs.status & can_empty_mask) == can_empty_unknown)
	      {
		long after;
		bool r = group_can_match_empty (prog, p, pend, groups, &after);
		gs.status = (gs.status & ~can_empty_mask) | (r ? 1 : 0);
	      }
	    if ((gs.status & can_empty_mask) == 1)
	      gs.prev_start = gs.start != unset ? gs.start : d;
	    else
	      gs.prev_start = gs.start;
	    gs.start = d;
	    gs.status = (gs.status | status_active) & ~status_matched;
	    highest = g;
	    if (lowest == no_lowest)
	      lowest = g;
	    p += 3;
	    just_past_open = p;
	    break;
	  }
	case op_group_close:
	  {
	    unsigned g = prog[p + 1];
	    unsigned k = prog[p + 2];
	    if (!touch (g))
	      return -2;
	    group_state &gs = groups[g];
	    if ((gs.status & can_empty_mask) == 1)
	      gs.prev_end = gs.end != unset ? gs.end : d;
	    else
	      gs.prev_end = gs.end;
	    gs.end = d;
	    gs.status &= ~status_active;
	    if (lowest == highest)
	      {
		lowest = no_lowest;
		highest = no_highest;
	      }
	    else
	      {
		unsigned r = g - 1;
		while (r > 0 && !(groups[r].status & status_active))
		  r--;
		if (r == 0)
		  {
		    lowest = no_lowest;
		    highest = no_highest;
		  }
		else
		  highest = r;
	      }

	    /* A repeated group that matched nothing leaves its loop
	       instead of going round for ever.  */
	    if ((!(gs.status & status_matched) || just_past_open == p)
		&& p + 3 < pend)
	      {
		long q = p + 3;
		unsigned char op = prog[q];
		if ((op == op_branch || op == op_drop_try_branch
		     || op == op_loop_back || op == op_skip_try)
		    && load16 (prog + q + 1) < 0)
		  {
		    long t = jump_target (prog, q);
		    if (t >= 0 && t + 5 < pend && prog[t] == op_try_else
			&& prog[t + 3] == op_group_open && prog[t + 4] == g)
		      {
			if (gs.status & status_ever_matched)
			  {
			    gs.status &= ~status_ever_matched;
			    for (unsigned r = g; r < g + k && long (r) <= nsub;
				 r++)
			      {
				if (!touch (r))
				  return -2;
				groups[r].start = groups[r].prev_start;
				if (groups[r].prev_end >= groups[r].start)
				  groups[r].end = groups[r].prev_end;
			      }
			  }
			if (!push_point (jump_target (prog, t), d))
			  return -2;
			goto fail;
		      }
		  }
	      }
	    p += 3;
	    break;
	  }
	case op_backref:
	  {
	    unsigned g = prog[p + 1];
	    long s = groups[g].start, e = groups[g].end;
	    if (s == unset || e == unset)
	      goto fail;
	    for (long i = s; i < e; i++)
	      {
		if (d >= stop || tr (subj.at (d)) != tr (subj.at (i)))
		  goto fail;
		d++;
	      }
	    if (e > s)
	      if (!set_matched ())
		return -2;
	    p += 2;
	    if (e == s && p < pend
		&& (prog[p] == op_loop_back || prog[p] == op_branch
		    || prog[p] == op_drop_try_branch)
		&& load16 (prog + p + 1) < 0)
	      {
		/* A repeated back-reference to an empty group would go
		   round its loop for ever without consuming anything:
		   leave the loop instead.  */
		long t = jump_target (prog, p);
		if (t >= 0 && prog[t] == op_try_else)
		  p = jump_target (prog, t);
	      }
	    break;
	  }
	case op_line_start:
	  if (d == 0 || total == 0)
	    {
	      if (rec->not_at_line_start)
		goto fail;
	    }
	  else if (!rec->anchors_at_newlines || subj.at (d - 1) != '\n')
	    goto fail;
	  p++;
	  break;
	case op_line_end:
	  if (d == total)
	    {
	      if (rec->not_at_line_end)
		goto fail;
	    }
	  else if (!rec->anchors_at_newlines || subj.at (d) != '\n')
	    goto fail;
	  p++;
	  break;
	case op_text_start:
	  if (!(d == 0 || total == 0))
	    goto fail;
	  p++;
	  break;
	case op_text_end:
	  if (d != total)
	    goto fail;
	  p++;
	  break;
	case op_word_start:
	  if (d == total || !is_word (d) || (d > 0 && is_word (d - 1)))
	    goto fail;
	  p++;
	  break;
	case op_word_end:
	  if (d == 0 || !is_word (d - 1) || (d < total && is_word (d)))
	    goto fail;
	  p++;
	  break;
	case op_word_boundary:
	case op_not_word_boundary:
	  {
	    bool boundary = d == 0 || d == total
			    || is_word (d - 1) != is_word (d);
	    if (boundary != (prog[p] == op_word_boundary))
	      goto fail;
	    p++;
	    break;
	  }
	case op_branch:
	case op_alt_exit:
	  p = jump_target (prog, p);
	  break;
	case op_try_else:
	  {
	    int fresh = visit (p, d);
	    if (fresh < 0)
	      return -2;
	    if (!fresh)
	      goto fail;
	    if (!push_alternative (p, d))
	      return -2;
	    p += 3;
	    break;
	  }
	case op_try_else_keep_pos:
	  {
	    int fresh = visit (p, d);
	    if (fresh < 0)
	      return -2;
	    if (!fresh)
	      goto fail;
	    if (!push_point (jump_target (prog, p), keep_position))
	      return -2;
	    p += 3;
	    break;
	  }
	case op_skip_try:
	  if (!push_point (dummy_point, keep_position))
	    return -2;
	  p = jump_target (prog, p);
	  break;
	case op_push_marker:
	  if (!push_point (dummy_point, keep_position))
	    return -2;
	  p++;
	  break;
	case op_drop_try_branch:
	  /* The loop's own exit is given up only when this iteration
	     consumed something: after an empty one ("b{0}*") the loop
	     cannot go on, and that exit is the way out.  */
	  if (stack.size && long (stack.v[stack.size - 1]) != d)
	    discard_point ();
	  p = jump_target (prog, p);
	  break;
	case op_loop_back:
	  rewrite_loop_back (p);
	  break;		/* run again as what it became */
	case op_count_down_try:
	  {
	    /* A new iteration of the interval begins.  */
	    size_t slot = ctx->slot_of (p + 3);
	    if (slot < ctx->ncounters)
	      ctx->consumed[slot] = 0;
	    int count = load16 (prog + p + 3);
	    if (count > 0)
	      {
		store16 (prog + p + 3, count - 1);
		p += 5;
		break;
	      }
	    int fresh = visit (p, d);
	    if (fresh < 0)
	      return -2;
	    if (!fresh)
	      goto fail;
	    prog[p + 3] = op_nop;
	    prog[p + 4] = op_nop;
	    if (!push_alternative (p, d))
	      return -2;
	    p += 5;
	    break;
	  }
	case op_count_down_branch:
	  {
	    /* Once the minimum is reached, an iteration that consumed
	       nothing ends the interval: another one could only go
	       round at the same position ("\\B{1,}" would otherwise try
	       32767 of them, at every state).  */
	    int count = load16 (prog + p + 3);
	    long t = jump_target (prog, p);
	    size_t slot = t >= 0 && t < pend && prog[t] == op_count_down_try
			  ? ctx->slot_of (t + 3) : ctx->ncounters;
	    if (count > 0 && slot < ctx->ncounters && !ctx->consumed[slot]
		&& load16 (prog + t + 3) == 0)
	      count = 0;
	    if (count > 0)
	      {
		store16 (prog + p + 3, count - 1);
		p = jump_target (prog, p);
	      }
	    else
	      p += 5;
	    break;
	  }
	case op_set_count:
	  store16 (prog + jump_target (prog, p), load16 (prog + p + 3));
	  p += 5;
	  break;
	default:
	  goto fail;
	}
      continue;

    fail:
      if (budget)
	{
	  if (*budget == 0)
	    return -2;
	  --*budget;
	}
      for (;;)
	{
	  if (!stack.size)
	    {
	      if (best_set)
		goto restore_best;
	      return -1;
	    }
	  long sp, sd;
	  pop_point (&sp, &sd);
	  if (sd != keep_position)
	    d = sd;
	  if (sp == dummy_point)
	    continue;
	  /* A point may resume at an outer loop's back edge, when an inner
	     repetition ends its body ("x{1,3}+"): that is the outer loop
	     going round again, a real alternative; the visited set keeps
	     it from going round for ever.  */
	  p = sp;
	  break;
	}
    }

succeed:
  if (regs && !rec->no_subexpr_report)
    {
      uint32_t need = uint32_t (nsub + 2);
      if (rec->register_policy == XRE_REGS_UNSET)
	{
	  uint32_t count = need > 30 ? need : 30;
	  regs->starts = static_cast<regoff_t *> (malloc (count
							  * sizeof (regoff_t)));
	  regs->ends = static_cast<regoff_t *> (malloc (count
							* sizeof (regoff_t)));
	  if (!regs->starts || !regs->ends)
	    {
	      free (regs->starts);
	      free (regs->ends);
	      regs->starts = regs->ends = nullptr;
	      regs->count = 0;
	      return -2;
	    }
	  regs->count = count;
	  rec->register_policy = XRE_REGS_OWNED;
	}
      else if (rec->register_policy == XRE_REGS_OWNED && regs->count < need)
	{
	  regoff_t *s = static_cast<regoff_t *> (
	    realloc (regs->starts, need * sizeof (regoff_t)));
	  if (!s)
	    return -2;
	  regs->starts = s;
	  regoff_t *e = static_cast<regoff_t *> (
	    realloc (regs->ends, need * sizeof (regoff_t)));
	  if (!e)
	    return -2;
	  regs->ends = e;
	  regs->count = need;
	}
      if (regs->count >= 1)
	{
	  regs->starts[0] = regoff_t (pos);
	  regs->ends[0] = regoff_t (d);
	}
      uint32_t limit = regs->count < uint32_t (nsub + 1) ? regs->count
							  : uint32_t (nsub + 1);
      for (uint32_t i = 1; i < limit; i++)
	{
	  if (groups[i].start == unset || groups[i].end == unset)
	    regs->starts[i] = regs->ends[i] = -1;
	  else
	    {
	      regs->starts[i] = regoff_t (groups[i].start);
	      regs->ends[i] = regoff_t (groups[i].end);
	    }
	}
      for (uint32_t i = limit > 1 ? limit : 1; i < regs->count; i++)
	regs->starts[i] = regs->ends[i] = -1;
    }
  return int (d - pos);
}

/* With only one string, it is string2.  */
void
normalise (const char *&s1, int &size1, const char *&s2, int &size2)
{
  if (size2 == 0 && s1)
    {
      s2 = s1;
      size2 = size1;
      s1 = nullptr;
      size1 = 0;
    }
  if (size1 < 0)
    size1 = 0;
  if (size2 < 0)
    size2 = 0;
}

/* Failures allowed to one match with back-references.  */
unsigned long
match_budget ()
{
  return 4096UL * unsigned (xre_max_failures > 0 ? xre_max_failures : 0);
}

/* One match at POS with the shared CTX; BUDGET as in matcher::budget.  */
int
match_in_context (xre_pattern *rec, match_context *ctx, const char *string1,
		  int size1, const char *string2, int size2, int pos,
		  re_registers *regs, int stop, unsigned long *budget)
{
  matcher m;
  m.budget = ctx->backrefs ? budget : nullptr;
  m.rec = rec;
  m.ctx = ctx;
  m.prog = rec->program;
  m.pend = long (rec->length);
  m.translate = rec->byte_map;
  m.subj = { reinterpret_cast<const unsigned char *> (string1),
	     reinterpret_cast<const unsigned char *> (string2), size1, size2 };
  long total = m.subj.total ();
  m.stop = stop < 0 ? 0 : stop > total ? total : stop;
  m.nsub = long (rec->re_nsub);
  m.stack.limit = ctx->backrefs
		  ? size_t (19) * size_t (xre_max_failures > 0
					  ? xre_max_failures : 0)
		  : memo_stack_limit_bytes / sizeof (intptr_t);
  m.trail.limit = m.stack.limit;
  build_word_table ();
  /* Every start position begins with the same counts, so that equal
     states have equal keys.  */
  ctx->reset_counters ();
  group_state small[16];
  m.groups = small;
  if (m.nsub + 1 > 16)
    {
      m.groups = static_cast<group_state *> (
	malloc ((m.nsub + 1) * sizeof (group_state)));
      if (!m.groups)
	return -2;
    }
  int r = m.run (pos, regs);
  if (m.groups != small)
    free (m.groups);
  return r;
}

} // namespace

int
xre_match_2 (xre_pattern *rec, const char *string1, int size1,
	     const char *string2, int size2, int pos, re_registers *regs,
	     int stop)
{
  normalise (string1, size1, string2, size2);
  match_context ctx;
  if (!ctx.init (rec))
    return -2;
  unsigned long budget = match_budget ();
  return match_in_context (rec, &ctx, string1, size1, string2, size2, pos,
			   regs, stop, &budget);
}

int
xre_match (xre_pattern *rec, const char *string, int size, int pos,
	   re_registers *regs)
{
  return xre_match_2 (rec, nullptr, 0, string, size, pos, regs, size);
}

int
xre_search_2 (xre_pattern *rec, const char *string1, int size1,
	      const char *string2, int size2, int start, int range,
	      re_registers *regs, int stop)
{
  normalise (string1, size1, string2, size2);
  long total = long (size1) + size2;
  if (start < 0 || start > total)
    return -1;
  long lrange = range;
  if (start + lrange > total)
    lrange = total - start;
  else if (start + lrange < 0)
    lrange = -long (start);

  const unsigned char *prog = rec->program;
  if (rec->length > 0 && lrange > 0
      && (prog[0] == op_text_start
	  || (prog[0] == op_line_start && !rec->anchors_at_newlines)))
    {
      if (start > 0)
	return -1;
      lrange = 1;
    }

  char *fastmap = rec->fastmap;
  if (fastmap && !rec->fastmap_valid && xre_compile_fastmap (rec) == -2)
    return -2;
  const unsigned char *translate = rec->byte_map;
  subject subj = { reinterpret_cast<const unsigned char *> (string1),
		   reinterpret_cast<const unsigned char *> (string2), size1,
		   size2 };
  auto tr = [&] (unsigned char c) { return translate ? translate[c] : c; };

  match_context ctx;
  if (!ctx.init (rec))
    return -2;
  /* With back-references, one budget for the whole search: what one
     match may spend, plus a little for each start position, so that a
     pathological pattern cannot spend a full match's budget at every
     position.  */
  unsigned long budget = match_budget ()
			 + 256UL * (unsigned long) (lrange < 0 ? -lrange
							       : lrange);
  long pos = start;
  for (;;)
    {
      bool skip = false;
      if (fastmap && pos < total && !rec->may_match_empty)
	{
	  if (lrange > 0)
	    {
	      long lim = 0;
	      if (pos < size1 && pos + lrange >= size1)
		lim = lrange - (size1 - pos);
	      while (lrange > lim && !fastmap[tr (subj.at (pos))])
		{
		  pos++;
		  lrange--;
		}
	    }
	  else if (!fastmap[tr (subj.at (pos))])
	    skip = true;
	}
      if (!skip)
	{
	  if (lrange >= 0 && pos == total && fastmap && !rec->may_match_empty)
	    return -1;
	  int val = match_in_context (rec, &ctx, string1, size1, string2,
				      size2, int (pos), regs, stop, &budget);
	  if (val >= 0)
	    return int (pos);
	  if (val == -2)
	    return -2;
	}
      if (lrange == 0)
	return -1;
      if (lrange > 0)
	{
	  lrange--;
	  pos++;
	}
      else
	{
	  lrange++;
	  pos--;
	}
    }
}

int
xre_search (xre_pattern *rec, const char *string, int size, int start,
	    int range, re_registers *regs)
{
  return xre_search_2 (rec, nullptr, 0, string, size, start, range, regs,
		       size);
}

void
xre_set_registers (xre_pattern *rec, re_registers *regs, unsigned count,
		   regoff_t *starts, regoff_t *ends)
{
  if (count)
    {
      rec->register_policy = XRE_REGS_OWNED;
      regs->count = count;
      regs->starts = starts;
      regs->ends = ends;
    }
  else
    {
      rec->register_policy = XRE_REGS_UNSET;
      regs->count = 0;
      regs->starts = regs->ends = nullptr;
    }
}
