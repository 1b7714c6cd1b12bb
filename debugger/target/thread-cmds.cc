/* The thread commands: "info threads", "thread", "thread apply",
   "taas", "tfaas", "thread name", "thread find", the thread settings and
   the convenience variables $_thread, $_gthread and
   $_inferior_thread_count.  */

#include <algorithm>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/infrun/inferior.h"
#include "debugger/output/ui-out.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/target/tid-parse.h"
#include "debugger/top/interps.h"
#include "debugger/top/observable.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"
#include "libtorv/xregex.h"

void (*print_thread_stack_frame_hook) (ui_out *uiout, bool for_thread_list);

/* The frame of the current thread, for listings and selection
   reports.  */

static void
print_current_stack_frame (ui_out *uiout, bool for_thread_list)
{
  if (print_thread_stack_frame_hook != nullptr)
    print_thread_stack_frame_hook (uiout, for_thread_list);
  else
    uiout->text ("\n");
}

std::string
thread_target_id_text (thread_info *tp)
{
  kiv_assert (tp->inf == current_inferior ());

  std::string target_id = target_pid_to_str (tp->ptid);
  const char *extra_info = target_extra_thread_info (tp);
  const char *name = thread_name (tp);

  if (extra_info != nullptr && name != nullptr)
    return string_printf ("%s \"%s\" (%s)", target_id.c_str (), name,
			  extra_info);
  else if (extra_info != nullptr)
    return string_printf ("%s (%s)", target_id.c_str (), extra_info);
  else if (name != nullptr)
    return string_printf ("%s \"%s\"", target_id.c_str (), name);
  else
    return target_id;
}

static bool
should_print_thread (const char *requested_threads, int default_inf_num,
		     int global_ids, int pid, thread_info *thr)
{
  if (requested_threads != NULL && *requested_threads != '\0')
    {
      int in_list;

      if (global_ids)
	in_list = number_is_in_list (requested_threads, thr->global_num);
      else
	in_list = tid_is_in_list (requested_threads, default_inf_num,
				  thr->inf->num, thr->inferior_thread_num);
      if (!in_list)
	return false;
    }

  if (pid != -1 && thr->ptid.pid () != pid)
    {
      if (requested_threads != NULL && *requested_threads != '\0')
	error ("Requested thread not found in requested process");
      return false;
    }

  if (thr->state == THREAD_EXITED)
    return false;

  return true;
}

static void
do_print_thread (ui_out *uiout, const char *requested_threads,
		 int global_ids, int pid, int show_global_ids,
		 int default_inf_num, thread_info *tp,
		 thread_info *current_thread)
{
  int core;

  /* In case REQUESTED_THREADS contains $_thread.  */
  if (current_thread != nullptr)
    switch_to_thread (current_thread);

  if (!should_print_thread (requested_threads, default_inf_num,
			    global_ids, pid, tp))
    return;

  ui_out_emit_tuple tuple_emitter (uiout, NULL);

  if (!uiout->is_mi_like_p ())
    {
      if (tp == current_thread)
	uiout->field_string ("current", "*");
      else
	uiout->field_skip ("current");

      uiout->field_string ("id-in-tg", print_thread_id (tp));
    }

  if (show_global_ids || uiout->is_mi_like_p ())
    uiout->field_signed ("id", tp->global_num);

  /* Switch to the thread (and inferior / target).  */
  switch_to_thread (tp);

  if (uiout->is_mi_like_p ())
    {
      uiout->field_string ("target-id", target_pid_to_str (tp->ptid));

      const char *extra_info = target_extra_thread_info (tp);
      if (extra_info != nullptr)
	uiout->field_string ("details", extra_info);

      const char *name = thread_name (tp);
      if (name != NULL)
	uiout->field_string ("name", name);
    }
  else
    uiout->field_string ("target-id", thread_target_id_text (tp));

  if (tp->state == THREAD_RUNNING)
    uiout->text ("(running)\n");
  else
    print_current_stack_frame (uiout, true);

  if (uiout->is_mi_like_p ())
    {
      const char *state = "stopped";

      if (tp->state == THREAD_RUNNING)
	state = "running";
      uiout->field_string ("state", state);
    }

  core = target_core_of_thread (tp->ptid);
  if (uiout->is_mi_like_p () && core != -1)
    uiout->field_signed ("core", core);
}

static void
print_thread_info_1 (ui_out *uiout, const char *requested_threads,
		     int global_ids, int pid, int show_global_ids)
{
  int default_inf_num = current_inferior ()->num;

  update_thread_list ();

  /* Whether we saw any thread.  */
  bool any_thread = false;
  /* Whether the current thread is exited.  */
  bool current_exited = false;

  thread_info *current_thread = (inferior_ptid != null_ptid
				 ? inferior_thread () : NULL);

  {
    /* For backward compatibility, we make a list for MI.  A table is
       preferable for the CLI, though, because it shows table
       headers.  */
    std::optional<ui_out_emit_list> list_emitter;
    std::optional<ui_out_emit_table> table_emitter;

    /* We'll be switching threads temporarily below.  */
    scoped_restore_current_thread restore_thread;

    if (uiout->is_mi_like_p ())
      list_emitter.emplace (uiout, "threads");
    else
      {
	int n_threads = 0;
	/* The width of the "Target Id" column.  Grown below to
	   accommodate the largest entry.  */
	size_t target_id_col_width = 17;

	/* Don't switch the selection while we count: the thread ID
	   list may contain $_thread.  */
	for (thread_info *tp : all_threads ())
	  {
	    if (current_thread != nullptr)
	      switch_to_thread (current_thread);

	    if (!should_print_thread (requested_threads, default_inf_num,
				      global_ids, pid, tp))
	      continue;

	    /* Switch inferiors so we're looking at the right target
	       stack.  */
	    switch_to_inferior_no_thread (tp->inf);

	    target_id_col_width
	      = std::max (target_id_col_width,
			  thread_target_id_text (tp).size ());

	    ++n_threads;
	  }

	if (n_threads == 0)
	  {
	    if (requested_threads == NULL || *requested_threads == '\0')
	      uiout->message ("No threads.\n");
	    else
	      uiout->message ("No threads match '%s'.\n",
			      requested_threads);
	    return;
	  }

	table_emitter.emplace (uiout, show_global_ids ? 5 : 4,
			       n_threads, "threads");

	uiout->table_header (1, ui_left, "current", "");
	uiout->table_header (4, ui_left, "id-in-tg", "Id");
	if (show_global_ids)
	  uiout->table_header (4, ui_left, "id", "GId");
	uiout->table_header (target_id_col_width, ui_left,
			     "target-id", "Target Id");
	uiout->table_header (1, ui_left, "frame", "Frame");
	uiout->table_body ();
      }

    for (inferior *inf : all_inferiors ())
      for (thread_info *tp : std::vector<thread_info *> ([inf] ()
	     {
	       std::vector<thread_info *> v;
	       for (thread_info &t : inf->thread_list)
		 v.push_back (&t);
	       return v;
	     } ()))
	{
	  any_thread = true;
	  if (tp == current_thread && tp->state == THREAD_EXITED)
	    current_exited = true;

	  do_with_buffered_output (do_print_thread, uiout,
				   requested_threads, global_ids, pid,
				   show_global_ids, default_inf_num, tp,
				   current_thread);
	}

    /* This end scope restores the current thread and the frame
       selected before the "info threads" command, and it finishes the
       ui-out list or table.  */
  }

  if (pid == -1 && requested_threads == NULL)
    {
      if (uiout->is_mi_like_p () && inferior_ptid != null_ptid)
	uiout->field_signed ("current-thread-id", current_thread->global_num);

      if (inferior_ptid != null_ptid && current_exited)
	uiout->message ("\n\
The current thread <Thread ID %s> has terminated.  See `help thread'.\n",
			print_thread_id (inferior_thread ()));
      else if (any_thread && inferior_ptid == null_ptid)
	uiout->message ("\n\
No selected thread.  See `help thread'.\n");
    }
}

void
print_thread_info (ui_out *uiout, const char *requested_threads, int pid)
{
  print_thread_info_1 (uiout, requested_threads, 1, pid, 0);
}

/* The options of "info threads".  */

struct info_threads_opts
{
  bool show_global_ids = false;
};

static const kiv::option::option_def info_threads_option_defs[] = {
  kiv::option::flag_option_def<info_threads_opts> {
    "gid",
    [] (info_threads_opts *opts) { return &opts->show_global_ids; },
    "Show global thread IDs.",
  },
};

static inline kiv::option::option_def_group
make_info_threads_options_def_group (info_threads_opts *opts)
{
  return {{info_threads_option_defs}, opts};
}

static void
info_threads_command (const char *arg, int from_tty)
{
  info_threads_opts opts;

  auto grp = make_info_threads_options_def_group (&opts);
  kiv::option::process_options
    (&arg, kiv::option::unknown_option_is_error, grp);

  print_thread_info_1 (current_uiout, arg, 0, -1, opts.show_global_ids);
}

static void
info_threads_command_completer (cmd_list_element *ignore,
				completion_tracker &tracker,
				const char *text, const char *word_ignored)
{
  const auto grp = make_info_threads_options_def_group (nullptr);

  if (kiv::option::complete_options
      (tracker, &text, kiv::option::unknown_option_is_error, grp))
    return;

  /* Convenience to let the user know what the option can accept.  */
  if (*text == '\0')
    {
      kiv::option::complete_on_all_options (tracker, grp);
      /* Keep this "ID" in sync with what "help info threads"
	 says.  */
      tracker.add_completion (kiv::make_unique_xstrdup ("ID"));
    }
}

/* "thread apply".  */

struct thread_apply_all_options
{
  bool ascending = false;
  qcs_flags flags;
};

static const kiv::option::option_def thr_qcs_flags_option_defs[] = {
  kiv::option::flag_option_def<qcs_flags> {
    "q",
    [] (qcs_flags *opt) { return &opt->quiet; },
    "Disables printing the thread information.",
  },
  kiv::option::flag_option_def<qcs_flags> {
    "c",
    [] (qcs_flags *opt) { return &opt->keep_going; },
    "Print any error raised by COMMAND and continue.",
  },
  kiv::option::flag_option_def<qcs_flags> {
    "s",
    [] (qcs_flags *opt) { return &opt->silent; },
    "Silently ignore any errors or empty output produced by COMMAND.",
  },
};

static const kiv::option::option_def ascending_option_def[] = {
  kiv::option::flag_option_def<thread_apply_all_options> {
    "ascending",
    [] (thread_apply_all_options *opt) { return &opt->ascending; },
    "Call COMMAND for all threads in ascending order.\n\
The default is descending order.",
  },
};

static inline std::array<kiv::option::option_def_group, 2>
make_thread_apply_all_options_def_group (bool *ascending,
					 qcs_flags *flags)
{
  return {{
    { {ascending_option_def}, ascending },
    { {thr_qcs_flags_option_defs}, flags },
  }};
}

static inline kiv::option::option_def_group
make_thread_apply_options_def_group (qcs_flags *flags)
{
  return {{thr_qcs_flags_option_defs}, flags};
}

static void
thread_try_catch_cmd (thread_info *thr, std::optional<int> ada_task,
		      const char *cmd, int from_tty,
		      const qcs_flags &flags)
{
  kiv_assert (is_current_thread (thr));

  /* The thread header is computed before running the command since
     the command can change the inferior, which is not permitted
     by thread_target_id_text.  */
  std::string thr_header;
  if (ada_task.has_value ())
    thr_header = string_printf ("\nTask ID %d:\n", *ada_task);
  else
    thr_header = string_printf ("\nThread %s (%s):\n",
				print_thread_id (thr),
				thread_target_id_text (thr).c_str ());

  try
    {
      std::string cmd_result;
      execute_command_to_string
	(cmd_result, cmd, from_tty, kiv_stdout->term_out ());
      if (!flags.silent || cmd_result.length () > 0)
	{
	  if (!flags.quiet)
	    kiv_printf ("%s", thr_header.c_str ());
	  kiv_printf ("%s", cmd_result.c_str ());
	}
    }
  catch (const kiv_exception_error &ex)
    {
      if (!flags.silent)
	{
	  if (!flags.quiet)
	    kiv_printf ("%s", thr_header.c_str ());
	  if (flags.keep_going)
	    kiv_printf ("%s\n", ex.what ());
	  else
	    throw;
	}
    }
}

static void
thread_apply_all_command (const char *cmd, int from_tty)
{
  bool ascending = false;
  qcs_flags flags;

  auto group = make_thread_apply_all_options_def_group (&ascending,
							&flags);

  kiv::option::process_options
    (&cmd, kiv::option::unknown_option_is_operand, group);

  validate_flags_qcs ("thread apply all", &flags);

  if (cmd == NULL || *cmd == '\000')
    error ("Please specify a command at the end of 'thread apply all'");

  update_thread_list ();

  int tc = 0;
  for (thread_info *tp : all_threads ())
    if (tp->state != THREAD_EXITED)
      tc++;

  if (tc != 0)
    {
      /* Save a copy of the thread list and increment each thread's
	 refcount while executing the command in the context of each
	 thread, in case the command is one that wait()s for threads
	 to exit.  If we didn't do this, the list would fall apart
	 when threads disappear.  */
      std::vector<thread_info_ref> thr_list_cpy;
      thr_list_cpy.reserve (tc);

      for (thread_info *tp : all_threads ())
	if (tp->state != THREAD_EXITED)
	  thr_list_cpy.push_back (thread_info_ref (tp));
      kiv_assert ((int) thr_list_cpy.size () == tc);

      auto *sorter = (ascending
		      ? +[] (const thread_info_ref &a,
			     const thread_info_ref &b)
			{
			  if (a->inf->num != b->inf->num)
			    return a->inf->num < b->inf->num;
			  return a->inferior_thread_num
			    < b->inferior_thread_num;
			}
		      : +[] (const thread_info_ref &a,
			     const thread_info_ref &b)
			{
			  if (a->inf->num != b->inf->num)
			    return a->inf->num > b->inf->num;
			  return a->inferior_thread_num
			    > b->inferior_thread_num;
			});
      std::sort (thr_list_cpy.begin (), thr_list_cpy.end (), sorter);

      scoped_restore_current_thread restore_thread;

      for (thread_info_ref &thr : thr_list_cpy)
	if (switch_to_thread_if_alive (thr.get ()))
	  thread_try_catch_cmd (thr.get (), {}, cmd, from_tty, flags);
    }
}

static void
thread_apply_command (const char *tidlist, int from_tty)
{
  qcs_flags flags;
  const char *cmd = NULL;

  if (tidlist == NULL || *tidlist == '\000')
    error ("Please specify a thread ID list");

  tid_range_parser parser (tidlist, current_inferior ()->num);
  while (!parser.finished ())
    {
      int inf_num, thr_start, thr_end;

      if (!parser.get_tid_range (&inf_num, &thr_start, &thr_end))
	break;
    }

  cmd = parser.cur_tok ();

  auto group = make_thread_apply_options_def_group (&flags);
  kiv::option::process_options
    (&cmd, kiv::option::unknown_option_is_operand, group);

  validate_flags_qcs ("thread apply", &flags);

  if (*cmd == '\0')
    error ("Please specify a command following the thread ID list");

  if (tidlist == cmd || isdigit (cmd[0]))
    invalid_thread_id_error (cmd);

  scoped_restore_current_thread restore_thread;

  parser.init (tidlist, current_inferior ()->num);
  while (!parser.finished ())
    {
      thread_info *tp = NULL;
      inferior *inf;
      int inf_num, thr_num;

      parser.get_tid (&inf_num, &thr_num);
      inf = find_inferior_id (inf_num);
      if (inf != NULL)
	{
	  for (thread_info &it : inf->thread_list)
	    if (it.inferior_thread_num == thr_num)
	      {
		tp = &it;
		break;
	      }
	}

      if (parser.in_star_range ())
	{
	  if (inf == NULL)
	    {
	      warning ("Unknown inferior %d", inf_num);
	      parser.skip_range ();
	      continue;
	    }

	  /* No use looking for threads past the highest thread number
	     the inferior ever had.  */
	  if (thr_num >= inf->last_thread_num)
	    parser.skip_range ();

	  /* Be quiet about unknown threads numbers.  */
	  if (tp == NULL)
	    continue;
	}

      if (tp == NULL)
	{
	  if (show_inferior_qualified_tids () || parser.tid_is_qualified ())
	    warning ("Unknown thread %d.%d", inf_num, thr_num);
	  else
	    warning ("Unknown thread %d", thr_num);
	  continue;
	}

      if (!switch_to_thread_if_alive (tp))
	{
	  warning ("Thread %s has terminated.", print_thread_id (tp));
	  continue;
	}

      thread_try_catch_cmd (tp, {}, cmd, from_tty, flags);
    }
}

static void
thread_apply_all_command_completer (cmd_list_element *ignore,
				    completion_tracker &tracker,
				    const char *text, const char *word)
{
  const auto group = make_thread_apply_all_options_def_group (nullptr,
							      nullptr);
  if (kiv::option::complete_options
      (tracker, &text, kiv::option::unknown_option_is_operand, group))
    return;

  complete_nested_command_line (tracker, text);
}

static void
thread_apply_command_completer (cmd_list_element *ignore,
				completion_tracker &tracker,
				const char *text, const char * /*word*/)
{
  /* Don't leave this to complete_options because there's an early
     return below.  */
  tracker.set_use_custom_word_point (true);

  tid_range_parser parser (text, current_inferior ()->num);

  try
    {
      while (!parser.finished ())
	{
	  int inf_num, thr_start, thr_end;

	  if (!parser.get_tid_range (&inf_num, &thr_start, &thr_end))
	    break;

	  if (parser.in_star_range () || parser.in_thread_range ())
	    parser.skip_range ();
	}
    }
  catch (const kiv_exception_error &ex)
    {
      /* get_tid_range throws if it parses a negative number, for
	 example.  But a seemingly negative number may be the start of
	 an option instead.  */
    }

  const char *cmd = parser.cur_tok ();

  if (cmd == text)
    {
      /* No thread ID list yet.  */
      return;
    }

  /* Check if we're past a valid thread ID list already.  */
  if (parser.finished ()
      && cmd > text && !isspace (cmd[-1]))
    return;

  /* We're past the thread ID list, advance word point.  */
  tracker.advance_custom_word_point_by (cmd - text);
  text = cmd;

  const auto group = make_thread_apply_options_def_group (nullptr);
  if (kiv::option::complete_options
      (tracker, &text, kiv::option::unknown_option_is_operand, group))
    return;

  complete_nested_command_line (tracker, text);
}

static void
taas_command (const char *cmd, int from_tty)
{
  if (cmd == NULL || *cmd == '\0')
    error ("Please specify a command to apply on all threads");
  std::string expanded = std::string ("thread apply all -s ") + cmd;
  execute_command (expanded.c_str (), from_tty);
}

static void
tfaas_command (const char *cmd, int from_tty)
{
  if (cmd == NULL || *cmd == '\0')
    error ("Please specify a command to apply on all frames of all threads");
  std::string expanded
    = std::string ("thread apply all -s -- frame apply all -s ") + cmd;
  execute_command (expanded.c_str (), from_tty);
}

/* "thread".  */

void
print_selected_thread_frame (ui_out *uiout, user_selected_what selection)
{
  thread_info *tp = inferior_thread ();

  if (selection & USER_SELECTED_THREAD)
    {
      if (uiout->is_mi_like_p ())
	uiout->field_signed ("new-thread-id", inferior_thread ()->global_num);
      else
	{
	  uiout->text ("[Switching to thread ");
	  uiout->field_string ("new-thread-id", print_thread_id (tp));
	  uiout->text (" (");
	  uiout->text (target_pid_to_str (inferior_ptid));
	  uiout->text (")]");
	}
    }

  if (tp->state == THREAD_RUNNING)
    {
      if (selection & USER_SELECTED_THREAD)
	uiout->text ("(running)\n");
    }
  else if (selection & USER_SELECTED_FRAME)
    {
      if (selection & USER_SELECTED_THREAD)
	uiout->text ("\n");

      if (target_has_stack ())
	print_current_stack_frame (uiout, false);
    }
}

void
thread_command (const char *tidstr, int from_tty)
{
  if (tidstr == NULL)
    {
      if (inferior_ptid == null_ptid)
	error ("No thread selected");

      if (target_has_stack ())
	{
	  thread_info *tp = inferior_thread ();

	  if (tp->state == THREAD_EXITED)
	    kiv_printf ("[Current thread is %s (%s) (exited)]\n",
			print_thread_id (tp),
			target_pid_to_str (inferior_ptid).c_str ());
	  else
	    kiv_printf ("[Current thread is %s (%s)]\n",
			print_thread_id (tp),
			target_pid_to_str (inferior_ptid).c_str ());
	}
      else
	error ("No stack.");
    }
  else
    {
      ptid_t previous_ptid = inferior_ptid;

      thread_select (tidstr, parse_thread_id (tidstr, NULL));

      /* Print if the thread has not changed, otherwise an event will
	 be sent.  */
      if (inferior_ptid == previous_ptid)
	print_selected_thread_frame (current_uiout,
				     USER_SELECTED_THREAD
				     | USER_SELECTED_FRAME);
      else
	{
	  interps_notify_user_selected_context_changed
	    (USER_SELECTED_THREAD | USER_SELECTED_FRAME);
	  kiv::observers::user_selected_context_changed.notify
	    (USER_SELECTED_THREAD | USER_SELECTED_FRAME);
	}
    }
}

static void
thread_name_command (const char *arg, int from_tty)
{
  thread_info *info;

  if (inferior_ptid == null_ptid)
    error ("No thread selected");

  arg = skip_spaces (arg);

  info = inferior_thread ();
  info->set_name (arg != nullptr && *arg != '\0'
		  ? kiv::make_unique_xstrdup (arg)
		  : nullptr);
}

static void
thread_find_command (const char *arg, int from_tty)
{
  const char *tmp;
  unsigned long match = 0;

  if (arg == NULL || *arg == '\0')
    error ("Command requires an argument.");

  tmp = xre_comp (arg);
  if (tmp != 0)
    error ("Invalid regexp (%s): %s", tmp, arg);

  /* We're going to be switching threads.  */
  scoped_restore_current_thread restore_thread;

  update_thread_list ();

  for (thread_info *tp : all_threads ())
    {
      switch_to_inferior_no_thread (tp->inf);

      if (tp->name () != nullptr && xre_exec (tp->name ()))
	{
	  kiv_printf ("Thread %s has name '%s'\n",
		      print_thread_id (tp), tp->name ());
	  match++;
	}

      tmp = target_thread_name (tp);
      if (tmp != NULL && xre_exec (tmp))
	{
	  kiv_printf ("Thread %s has target name '%s'\n",
		      print_thread_id (tp), tmp);
	  match++;
	}

      std::string name = target_pid_to_str (tp->ptid);
      if (!name.empty () && xre_exec (name.c_str ()))
	{
	  kiv_printf ("Thread %s has target id '%s'\n",
		      print_thread_id (tp), name.c_str ());
	  match++;
	}

      tmp = target_extra_thread_info (tp);
      if (tmp != NULL && xre_exec (tmp))
	{
	  kiv_printf ("Thread %s has extra info '%s'\n",
		      print_thread_id (tp), tmp);
	  match++;
	}
    }
  if (!match)
    kiv_printf ("No threads match '%s'\n", arg);
}

static void
show_print_thread_events (ui_file *file, int from_tty,
			  cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Printing of thread events is %s.\n", value);
}

static void
show_debug_threads (ui_file *file, int from_tty, cmd_list_element *c,
		    const char *value)
{
  kiv_printf (file, "Thread debugging is \"%s\".\n", value);
}

/* The convenience variables.  */

static int
current_thread_number (bool global)
{
  if (inferior_ptid == null_ptid)
    return 0;
  thread_info *tp = inferior_thread ();
  return global ? tp->global_num : tp->inferior_thread_num;
}

static value *
thread_num_make_value_helper (kivarch *arch, int global)
{
  return value_from_longest (builtin_type (arch)->builtin_int,
			     current_thread_number (global != 0));
}

static value *
thread_id_per_inf_num_make_value (kivarch *arch, internalvar *var,
				  void *ignore)
{
  return thread_num_make_value_helper (arch, 0);
}

static value *
global_thread_id_make_value (kivarch *arch, internalvar *var, void *ignore)
{
  return thread_num_make_value_helper (arch, 1);
}

static value *
inferior_thread_count_make_value (kivarch *arch, internalvar *var,
				  void *ignore)
{
  int int_val = 0;

  update_thread_list ();

  if (inferior_ptid != null_ptid)
    int_val = current_inferior ()->non_exited_threads ().size ();

  return value_from_longest (builtin_type (arch)->builtin_int, int_val);
}

static const internalvar_funcs thread_funcs =
{
  thread_id_per_inf_num_make_value,
  NULL,
};

static const internalvar_funcs gthread_funcs =
{
  global_thread_id_make_value,
  NULL,
};

static const internalvar_funcs inferior_thread_count_funcs =
{
  inferior_thread_count_make_value,
  NULL,
};

static cmd_list_element *thread_cmd_list = NULL;
static cmd_list_element *thread_apply_list = NULL;

void _initialize_thread_cmds ();
void
_initialize_thread_cmds ()
{
  cmd_list_element *c;

  const auto info_threads_opts = make_info_threads_options_def_group (nullptr);

  static std::string info_threads_help
    = kiv::option::build_help ("\
Display currently known threads.\n\
Usage: info threads [OPTION]... [ID]...\n\
If ID is given, it is a space-separated list of IDs of threads to display.\n\
Otherwise, all threads are displayed.\n\
\n\
Options:\n\
%OPTIONS%",
			       info_threads_opts);

  c = add_info ("threads", info_threads_command, info_threads_help.c_str ());
  c->cmd_class = class_status;
  set_cmd_completer_handle_brkchars (c, info_threads_command_completer);

  cmd_list_element *thread_cmd
    = add_prefix_cmd ("thread", class_run, thread_command, "\
Use this command to switch between threads.\n\
The new thread ID must be currently known.",
		      &thread_cmd_list, 1, &cmdlist);

  add_com_alias ("t", thread_cmd, class_run, 1);

#define THREAD_APPLY_OPTION_HELP "\
Prints per-inferior thread number and target system's thread id\n\
followed by COMMAND output.\n\
\n\
By default, an error raised during the execution of COMMAND\n\
aborts \"thread apply\".\n\
\n\
Options:\n\
%OPTIONS%"

  const auto thread_apply_opts = make_thread_apply_options_def_group (nullptr);

  static std::string thread_apply_help = kiv::option::build_help ("\
Apply a command to a list of threads.\n\
Usage: thread apply ID... [OPTION]... COMMAND\n\
ID is a space-separated list of IDs of threads to apply COMMAND on.\n"
THREAD_APPLY_OPTION_HELP,
			       thread_apply_opts);

  c = add_prefix_cmd ("apply", class_run, thread_apply_command,
		      thread_apply_help.c_str (),
		      &thread_apply_list, 1,
		      &thread_cmd_list);
  set_cmd_completer_handle_brkchars (c, thread_apply_command_completer);

  const auto thread_apply_all_opts
    = make_thread_apply_all_options_def_group (nullptr, nullptr);

  static std::string thread_apply_all_help = kiv::option::build_help ("\
Apply a command to all threads.\n\
\n\
Usage: thread apply all [OPTION]... COMMAND\n"
THREAD_APPLY_OPTION_HELP,
			       thread_apply_all_opts);

  c = add_cmd ("all", class_run, thread_apply_all_command,
	       thread_apply_all_help.c_str (),
	       &thread_apply_list);
  set_cmd_completer_handle_brkchars (c, thread_apply_all_command_completer);

  c = add_com ("taas", class_run, taas_command, "\
Apply a command to all threads (ignoring errors and empty output).\n\
Usage: taas [OPTION]... COMMAND\n\
shortcut for 'thread apply all -s [OPTION]... COMMAND'\n\
See \"help thread apply all\" for available options.");
  set_cmd_completer_handle_brkchars (c, thread_apply_all_command_completer);

  c = add_com ("tfaas", class_run, tfaas_command, "\
Apply a command to all frames of all threads (ignoring errors and empty output).\n\
Usage: tfaas [OPTION]... COMMAND\n\
shortcut for 'thread apply all -s -- frame apply all -s [OPTION]... COMMAND'\n\
See \"help frame apply all\" for available options.");

  add_cmd ("name", class_run, thread_name_command, "\
Set the current thread's name.\n\
Usage: thread name [NAME]\n\
If NAME is not given, then any existing name is removed.",
	   &thread_cmd_list);

  add_cmd ("find", class_run, thread_find_command, "\
Find threads that match a regular expression.\n\
Usage: thread find REGEXP\n\
Will display thread ids whose name, target ID, or extra info matches REGEXP.",
	   &thread_cmd_list);

  add_setshow_boolean_cmd ("thread-events", no_class,
			   &print_thread_events, "\
Set printing of thread events (such as thread start and exit).", "\
Show printing of thread events (such as thread start and exit).", NULL,
			   NULL,
			   show_print_thread_events,
			   &setprintlist, &showprintlist);

  add_setshow_boolean_cmd ("threads", class_maintenance, &debug_threads, "\
Set thread debugging.", "\
Show thread debugging.", "\
When on messages about thread creation and deletion are printed.",
			   nullptr,
			   show_debug_threads,
			   &setdebuglist, &showdebuglist);

  create_internalvar_type_lazy ("_thread", &thread_funcs, NULL);
  create_internalvar_type_lazy ("_gthread", &gthread_funcs, NULL);
  create_internalvar_type_lazy ("_inferior_thread_count",
				&inferior_thread_count_funcs, NULL);
}
