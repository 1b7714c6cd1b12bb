/* First-byte analysis: the set of bytes a match can begin with, so that
   searches can skip start positions that cannot match.  Alternatives are
   explored from a bounded work stack.  */

#include "libtorv/xregex.h"
#include "libtorv/xregex-program.h"

#include <cstdlib>
#include <cstring>

using namespace xre;

int
xre_compile_fastmap (xre_pattern *rec)
{
  char *fastmap = rec->fastmap;
  const unsigned char *prog = rec->program;
  long pend = long (rec->length);
  build_word_table ();

  memset (fastmap, 0, 256);
  rec->fastmap_valid = 1;
  rec->may_match_empty = 0;

  long *stack = nullptr;
  size_t size = 0, cap = 0;
  const size_t limit = size_t (19) * size_t (xre_max_failures > 0
					     ? xre_max_failures : 0);
  auto push = [&] (long v) -> bool {
    if (size == cap)
      {
	if (cap > limit)
	  return false;
	size_t c = cap ? cap * 2 : 5;
	long *grown = static_cast<long *> (realloc (stack, c * sizeof *stack));
	if (!grown)
	  return false;
	stack = grown;
	cap = c;
      }
    stack[size++] = v;
    return true;
  };

  bool path_can_be_null = true;
  long p = 0;
  int result = 0;
  for (;;)
    {
      bool path_ends = false;
      if (p >= pend || prog[p] == op_accept)
	{
	  if (path_can_be_null)
	    rec->may_match_empty = 1;
	  if (size == 0)
	    break;
	  p = stack[--size];
	  path_can_be_null = true;
	  continue;
	}
      switch (prog[p])
	{
	case op_literal_run:
	  fastmap[prog[p + 2]] = 1;
	  path_ends = true;
	  break;
	case op_any_byte:
	  for (int c = 0; c < 256; c++)
	    if (c != '\n')
	      fastmap[c] = 1;
	  if (rec->syntax & XRE_DOT_MATCHES_NEWLINE)
	    {
	      fastmap[int ('\n')] = 1;
	      if (rec->may_match_empty)
		goto done;
	    }
	  path_ends = true;
	  break;
	case op_byte_set:
	  for (unsigned c = 0; c < 256; c++)
	    if (set_has (prog + p, c))
	      fastmap[c] = 1;
	  path_ends = true;
	  break;
	case op_byte_set_not:
	  for (unsigned c = 0; c < 256; c++)
	    if (!set_has (prog + p, c))
	      fastmap[c] = 1;
	  path_ends = true;
	  break;
	case op_word_byte:
	case op_non_word_byte:
	  for (int c = 0; c < 256; c++)
	    if ((xre_word_table[c] == 1) == (prog[p] == op_word_byte))
	      fastmap[c] = 1;
	  path_ends = true;
	  break;
	case op_backref:
	  rec->may_match_empty = 1;
	  goto done;
	case op_nop:
	case op_line_start: case op_line_end:
	case op_text_start: case op_text_end:
	case op_push_marker:
	case op_word_start: case op_word_end:
	case op_word_boundary: case op_not_word_boundary:
	  p++;
	  break;
	case op_group_open:
	case op_group_close:
	  p += 3;
	  break;
	case op_set_count:
	  p += 5;
	  break;
	case op_branch:
	case op_alt_exit:
	case op_drop_try_branch:
	case op_loop_back:
	case op_skip_try:
	case op_count_down_branch:
	  {
	    long t = jump_target (prog, p);
	    if (load16 (prog + p + 1) <= 0 && t >= 0 && t < pend
		&& (prog[t] == op_try_else || prog[t] == op_count_down_try))
	      {
		p = jump_target (prog, t);
		if (size && stack[size - 1] == p)
		  size--;
	      }
	    else
	      p = t;
	    break;
	  }
	case op_count_down_try:
	  if (load16 (prog + p + 3) != 0)
	    {
	      p += 5;
	      break;
	    }
	  [[fallthrough]];
	case op_try_else:
	case op_try_else_keep_pos:
	  {
	    long t = jump_target (prog, p);
	    if (t < pend)
	      {
		if (!push (t))
		  {
		    result = -2;
		    goto done;
		  }
	      }
	    else
	      rec->may_match_empty = 1;
	    p += prog[p] == op_count_down_try ? 5 : 3;
	    break;
	  }
	default:
	  /* Not produced by the compiler: the map cannot be trusted.  */
	  rec->may_match_empty = 1;
	  goto done;
	}
      if (path_ends)
	{
	  path_can_be_null = false;
	  p = pend;
	}
    }
done:
  free (stack);
  return result;
}
