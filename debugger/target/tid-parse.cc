/* Thread ID parsing.  */

#include "debugger/target/tid-parse.h"

#include <climits>
#include <cstring>

#include "debugger/infrun/inferior.h"
#include "debugger/target/kivthread.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

void
invalid_thread_id_error (const char *string)
{
  error (("Invalid thread ID: %s"), string);
}

/* The inferior number in front of the dot at *TIDSTR..DOT, or the
   error.  */

static inferior *
parse_inferior_part (const char *tidstr, const char *dot)
{
  const char *p1 = tidstr;
  int num = get_number_trailer (&p1, '.');
  if (num < 0)
    error (("negative value: %s"), tidstr);
  if (num == 0 || p1 != dot)
    invalid_thread_id_error (tidstr);

  inferior *inf = find_inferior_id (num);
  if (inf == nullptr)
    error (("No inferior number '%d'"), num);
  return inf;
}

thread_info *
parse_thread_id (const char *tidstr, const char **end)
{
  const char *number = tidstr;
  const char *space = skip_to_space (tidstr);
  const char *dot = (const char *) memchr (tidstr, '.', space - tidstr);
  inferior *inf;
  bool explicit_inf_id = false;

  if (dot != nullptr)
    {
      inf = parse_inferior_part (tidstr, dot);
      number = dot + 1;
      explicit_inf_id = true;
    }
  else
    inf = current_inferior ();

  const char *p1 = number;
  int thr_num = get_number_trailer (&p1, 0);
  if (thr_num < 0)
    error (("negative value: %s"), tidstr);
  if (thr_num == 0)
    invalid_thread_id_error (tidstr);

  thread_info *tp = nullptr;
  for (thread_info &it : inf->thread_list)
    if (it.inferior_thread_num == thr_num)
      {
	tp = &it;
	break;
      }

  if (tp == nullptr)
    {
      if (show_inferior_qualified_tids () || explicit_inf_id)
	error (("Unknown thread %d.%d."), inf->num, thr_num);
      else
	error (("Unknown thread %d."), thr_num);
    }

  if (end != nullptr)
    *end = skip_spaces (p1);

  return tp;
}

void
tid_range_parser::init (const char *tidlist, int default_inferior)
{
  m_state = STATE_INFERIOR_PART;
  m_cur_tok = tidlist;
  m_inf_num = 0;
  m_qualified = false;
  m_default_inferior = default_inferior;
}

bool
tid_range_parser::finished () const
{
  switch (m_state)
    {
    case STATE_INFERIOR_PART:
      return (*m_cur_tok == '\0'
	      || !(ISDIGIT (*m_cur_tok) || *m_cur_tok == '$'
		   || *m_cur_tok == '*'));
    case STATE_THREAD_RANGE:
    case STATE_STAR_RANGE:
      return m_range_parser.finished ();
    }

  kiv_assert_not_reached ("unhandled state");
}

const char *
tid_range_parser::cur_tok () const
{
  switch (m_state)
    {
    case STATE_INFERIOR_PART:
      return m_cur_tok;
    case STATE_THREAD_RANGE:
    case STATE_STAR_RANGE:
      return m_range_parser.cur_tok ();
    }

  kiv_assert_not_reached ("unhandled state");
}

void
tid_range_parser::skip_range ()
{
  kiv_assert (m_state == STATE_THREAD_RANGE
	      || m_state == STATE_STAR_RANGE);

  m_range_parser.skip_range ();
  init (m_range_parser.cur_tok (), m_default_inferior);
}

bool
tid_range_parser::get_tid_or_range (int *inf_num, int *thr_start,
				    int *thr_end)
{
  if (m_state == STATE_INFERIOR_PART)
    {
      const char *space = skip_to_space (m_cur_tok);
      const char *p = (const char *) memchr (m_cur_tok, '.',
					     space - m_cur_tok);
      if (p != nullptr)
	{
	  const char *tmp = m_cur_tok;
	  m_inf_num = get_number_trailer (&tmp, '.');
	  if (m_inf_num < 0)
	    error (("negative value: %s"), m_cur_tok);
	  if (m_inf_num == 0)
	    return false;

	  m_qualified = true;
	  p++;
	  if (ISSPACE (*p))
	    return false;
	}
      else
	{
	  m_inf_num = m_default_inferior;
	  m_qualified = false;
	  p = m_cur_tok;
	}

      m_range_parser.init (p);
      if (p[0] == '*' && (ISSPACE (p[1]) || p[1] == '\0'))
	{
	  /* Every thread of the inferior.  */
	  m_range_parser.setup_range (1, INT_MAX, skip_spaces (p + 1));
	  m_state = STATE_STAR_RANGE;
	}
      else
	m_state = STATE_THREAD_RANGE;
    }

  *inf_num = m_inf_num;
  *thr_start = m_range_parser.get_number ();
  if (*thr_start < 0)
    error (("negative value: %s"), m_cur_tok);
  if (*thr_start == 0)
    {
      m_state = STATE_INFERIOR_PART;
      return false;
    }

  /* A single number, or the last of a range, ends the element.  */
  if (!m_range_parser.in_range ())
    {
      m_state = STATE_INFERIOR_PART;
      m_cur_tok = m_range_parser.cur_tok ();

      if (thr_end != nullptr)
	*thr_end = *thr_start;
    }

  if (thr_end != nullptr
      && (m_state == STATE_THREAD_RANGE || m_state == STATE_STAR_RANGE))
    {
      *thr_end = m_range_parser.end_value ();
      skip_range ();
    }

  return (*inf_num != 0 && *thr_start != 0);
}

bool
tid_range_parser::get_tid_range (int *inf_num, int *thr_start, int *thr_end)
{
  kiv_assert (inf_num != NULL && thr_start != NULL && thr_end != NULL);
  return get_tid_or_range (inf_num, thr_start, thr_end);
}

bool
tid_range_parser::get_tid (int *inf_num, int *thr_num)
{
  kiv_assert (inf_num != NULL && thr_num != NULL);
  return get_tid_or_range (inf_num, thr_num, nullptr);
}

int
tid_is_in_list (const char *list, int default_inferior, int inf_num,
		int thr_num)
{
  if (list == nullptr || *list == '\0')
    return 1;

  tid_range_parser parser (list, default_inferior);
  if (parser.finished ())
    invalid_thread_id_error (parser.cur_tok ());
  while (!parser.finished ())
    {
      int tmp_inf, tmp_thr_start, tmp_thr_end;

      if (!parser.get_tid_range (&tmp_inf, &tmp_thr_start, &tmp_thr_end))
	invalid_thread_id_error (parser.cur_tok ());
      if (tmp_inf == inf_num
	  && tmp_thr_start <= thr_num && thr_num <= tmp_thr_end)
	return 1;
    }
  return 0;
}
