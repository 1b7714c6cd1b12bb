/* Complaints: messages about malformed symbol information, counted per
   message format and shown only while the count is below the user's
   limit (zero by default, so none is shown).  Threads that read symbols
   collect them in an interceptor; the main thread shows them later.  */

#ifndef DEBUGGER_OBJFILES_COMPLAINTS_H
#define DEBUGGER_OBJFILES_COMPLAINTS_H

#include <string>
#include <unordered_set>

#include "debugger/top/utils.h"
#include "kivsupport/attributes.h"
#include "kivsupport/scoped-restore.h"

/* The limit: a format is shown for its first STOP_WHINING uses.  */
extern int stop_whining;

extern void complaint_internal (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* Report a complaint; the arguments are not even evaluated while
   complaints are off.  */
#define complaint(FMT, ...)					\
  do								\
    {								\
      if (stop_whining > 0)					\
	complaint_internal (FMT, ##__VA_ARGS__);		\
    }								\
  while (0)

/* Forget every count.  */
extern void clear_complaints ();

typedef std::unordered_set<std::string> complaint_collection;

/* Collects the complaints and warnings of the thread that creates it,
   for as long as it lives.  */
class complaint_interceptor final : public warning_hook_handler_type
{
public:
  complaint_interceptor ();
  ~complaint_interceptor () override;

  complaint_interceptor (const complaint_interceptor &) = delete;
  complaint_interceptor &operator= (const complaint_interceptor &) = delete;

  /* What was collected, to be shown with re_emit_complaints.  */
  complaint_collection release () { return std::move (m_collected); }

  void warn (const char *fmt, va_list args) override
    ATTRIBUTE_PRINTF (2, 0);

private:
  friend void complaint_internal (const char *fmt, ...);

  complaint_collection m_collected;

  /* The innermost interceptor of this thread.  */
  static thread_local complaint_interceptor *g_complaint_interceptor;

  scoped_restore_tmpl<complaint_interceptor *> m_previous_interceptor;
  scoped_restore_warning_hook m_previous_hook;
};

/* Show complaints collected on another thread; main thread only.  */
extern void re_emit_complaints (const complaint_collection &);

#endif /* DEBUGGER_OBJFILES_COMPLAINTS_H */
