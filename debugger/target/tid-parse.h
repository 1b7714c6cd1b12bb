/* Parsing thread IDs ("3", "2.3") and lists of them with ranges and
   stars ("1.2-4 2.* 7").  */

#ifndef DEBUGGER_TARGET_TID_PARSE_H
#define DEBUGGER_TARGET_TID_PARSE_H

#include "debugger/cli/cli-utils.h"

struct thread_info;

/* Throws "Invalid thread ID: STRING".  */
[[noreturn]] extern void invalid_thread_id_error (const char *string);

/* The thread named by the ID at the start of TIDSTR; *END (when END is
   not null) is set past the ID and the spaces after it.  */
extern thread_info *parse_thread_id (const char *tidstr, const char **end);

/* Walks a thread ID list one element, or one thread, at a time.  */
class tid_range_parser
{
public:
  tid_range_parser () = delete;

  tid_range_parser (const char *tidlist, int default_inferior)
  {
    init (tidlist, default_inferior);
  }

  void init (const char *tidlist, int default_inferior);

  bool finished () const;
  const char *cur_tok () const;

  /* The next element as a whole range.  */
  bool get_tid_range (int *inf_num, int *thr_start, int *thr_end);

  /* The next single thread.  */
  bool get_tid (int *inf_num, int *thr_num);

  bool in_star_range () const { return m_state == STATE_STAR_RANGE; }
  bool in_thread_range () const { return m_state == STATE_THREAD_RANGE; }

  /* Abandon the rest of the current range.  */
  void skip_range ();

  /* Whether the current element named its inferior.  */
  bool tid_is_qualified () const { return m_qualified; }

private:
  bool get_tid_or_range (int *inf_num, int *thr_start, int *thr_end);

  enum
  {
    STATE_INFERIOR_PART,
    STATE_THREAD_RANGE,
    STATE_STAR_RANGE,
  } m_state;

  const char *m_cur_tok;
  number_or_range_parser m_range_parser;
  int m_inf_num;
  bool m_qualified;
  int m_default_inferior;
};

/* 1 when LIST (null or empty: every thread) names thread
   INF_NUM.THR_NUM, else 0.  */
extern int tid_is_in_list (const char *list, int default_inferior,
			   int inf_num, int thr_num);

#endif /* DEBUGGER_TARGET_TID_PARSE_H */
