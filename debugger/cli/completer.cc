/* The completion engine: the tracker of candidates with its limit and
   common prefix, the dispatch of a line to the completer of its command,
   the finding of the word being completed, and the two calls through
   which the line editor asks for completions on TAB.  */

#include "debugger/cli/completer.h"

#include <algorithm>
#include <cstring>
#include <readline/readline.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"

int max_completions = 200;

/* Command names contain "-" and "." but no other punctuation.  */
static const char kiv_completer_command_word_break_chars[]
  = " \t\n!@#$%^&*()+=|~`}{[]\"';:?/><,";

static const char kiv_completer_file_name_break_chars[]
  = " \t\n*|\"';:?><";

/* The word breaks of expressions, used until the languages provide their
   own.  */
static const char default_word_break_chars[]
  = " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-";

static const char kiv_completer_expression_quote_characters[] = "'";

const char *
kiv_completer_command_word_break_characters ()
{
  return kiv_completer_command_word_break_chars;
}

const char *
kiv_completer_file_name_break_characters ()
{
  return kiv_completer_file_name_break_chars;
}

const char *
default_word_break_characters ()
{
  return default_word_break_chars;
}

/* The line editor's word-break set; kept here because readline wants a
   writable, long-lived string.  */
static std::string current_word_break_characters
  = default_word_break_chars;

void
set_rl_completer_word_break_characters (const char *breaks)
{
  current_word_break_characters = breaks;
  rl_completer_word_break_characters
    = const_cast<char *> (current_word_break_characters.c_str ());
}

const char *
get_max_completions_reached_message ()
{
  return "*** List may be truncated, max-completions reached. ***";
}

/* completion_match_for_lcd.  */

void
completion_match_for_lcd::mark_ignored_range (const char *begin,
					      const char *end)
{
  kiv_assert (begin < end);
  kiv_assert (m_ignored_ranges.empty ()
	      || m_ignored_ranges.back ().second < begin);
  m_ignored_ranges.emplace_back (begin, end);
}

const char *
completion_match_for_lcd::finish ()
{
  if (m_ignored_ranges.empty ())
    return m_match;

  m_finished_storage.clear ();
  kiv_assert (m_ignored_ranges.back ().second
	      <= (m_match + strlen (m_match)));

  const char *prev = m_match;
  for (const auto &range : m_ignored_ranges)
    {
      kiv_assert (prev < range.first);
      kiv_assert (range.second > range.first);
      m_finished_storage.append (prev, range.first);
      prev = range.second;
    }
  m_finished_storage.append (prev);
  return m_finished_storage.c_str ();
}

/* completion_result.  */

completion_result::completion_result ()
  : match_list (nullptr), number_matches (0),
    completion_suppress_append (false)
{
}

completion_result::completion_result (char **list, size_t n,
				      bool suppress_append)
  : match_list (list), number_matches (n),
    completion_suppress_append (suppress_append)
{
}

completion_result::completion_result (completion_result &&rhs) noexcept
  : match_list (rhs.match_list), number_matches (rhs.number_matches),
    completion_suppress_append (rhs.completion_suppress_append)
{
  rhs.match_list = nullptr;
  rhs.number_matches = 0;
}

completion_result &
completion_result::operator= (completion_result &&rhs) noexcept
{
  if (this != &rhs)
    {
      reset_match_list ();
      match_list = rhs.match_list;
      number_matches = rhs.number_matches;
      completion_suppress_append = rhs.completion_suppress_append;
      rhs.match_list = nullptr;
      rhs.number_matches = 0;
    }
  return *this;
}

completion_result::~completion_result ()
{
  reset_match_list ();
}

char **
completion_result::release_match_list ()
{
  char **ret = match_list;
  match_list = nullptr;
  return ret;
}

void
completion_result::sort_match_list ()
{
  if (number_matches > 1)
    std::sort (&match_list[1], &match_list[number_matches + 1],
	       [] (const char *a, const char *b)
	       { return strcmp (a, b) < 0; });
}

void
completion_result::reset_match_list ()
{
  if (match_list != nullptr)
    {
      for (char **p = match_list; *p != nullptr; p++)
	rpl_free (*p);
      rpl_free (match_list);
      match_list = nullptr;
    }
}

/* completion_tracker.  */

completion_tracker::completion_tracker (bool from_line_editor)
  : m_from_line_editor (from_line_editor)
{
  m_index.reserve (200);
}

completion_tracker::~completion_tracker () = default;

kiv::unique_xmalloc_ptr<char>
make_completion_match_str (const char *match_name, const char *text,
			   const char *word)
{
  if (word == text)
    return kiv::make_unique_xstrdup (match_name);
  if (word > text)
    return kiv::make_unique_xstrdup (match_name + (word - text));

  /* WORD starts before TEXT: keep what lies between them.  */
  size_t len = strlen (match_name);
  char *newobj = (char *) xmalloc (text - word + len + 1);
  memcpy (newobj, word, text - word);
  memcpy (newobj + (text - word), match_name, len + 1);
  return kiv::unique_xmalloc_ptr<char> (newobj);
}

kiv::unique_xmalloc_ptr<char>
make_completion_match_str (kiv::unique_xmalloc_ptr<char> &&match_name,
			   const char *text, const char *word)
{
  if (word == text)
    return std::move (match_name);
  if (word > text)
    {
      /* Shift the match down in place.  */
      char *p = match_name.get ();
      size_t skip = word - text;
      memmove (p, p + skip, strlen (p + skip) + 1);
      return std::move (match_name);
    }
  return make_completion_match_str (match_name.get (), text, word);
}

bool
completion_tracker::maybe_add_completion
  (kiv::unique_xmalloc_ptr<char> name,
   completion_match_for_lcd *match_for_lcd,
   const char *text, const char *word)
{
  if (max_completions == 0)
    return false;
  if (max_completions > 0 && m_entries.size () >= (size_t) max_completions)
    return false;

  std::string key (name.get ());
  if (m_index.find (key) != m_index.end ())
    return true;

  const char *match_for_lcd_str = nullptr;
  if (match_for_lcd != nullptr)
    match_for_lcd_str = match_for_lcd->finish ();
  if (match_for_lcd_str == nullptr)
    match_for_lcd_str = name.get ();

  kiv::unique_xmalloc_ptr<char> lcd
    = make_completion_match_str (match_for_lcd_str, text, word);

  entry e;
  e.name = std::move (name);
  e.lcd = lcd.get ();
  m_lowest_common_denominator_max_length
    = std::max (m_lowest_common_denominator_max_length, e.lcd.size ());
  m_index.emplace (std::move (key), m_entries.size ());
  m_entries.push_back (std::move (e));
  m_lowest_common_denominator_valid = false;
  return true;
}

void
completion_tracker::add_completion (kiv::unique_xmalloc_ptr<char> name,
				    completion_match_for_lcd *match_for_lcd,
				    const char *text, const char *word)
{
  if (!maybe_add_completion (std::move (name), match_for_lcd, text, word))
    throw_error (ERROR_MAX_COMPLETIONS, "Max completions reached.");
}

void
completion_tracker::add_completions (completion_list &&list)
{
  for (auto &candidate : list)
    add_completion (std::move (candidate));
}

void
completion_tracker::remove_completion (const char *name)
{
  auto it = m_index.find (name);
  if (it == m_index.end ())
    return;
  size_t pos = it->second;
  m_index.erase (it);
  m_entries.erase (m_entries.begin () + pos);
  for (auto &slot : m_index)
    if (slot.second > pos)
      slot.second--;
  m_lowest_common_denominator_valid = false;
}

void
completion_tracker::discard_completions ()
{
  m_lowest_common_denominator.clear ();
  m_lowest_common_denominator_unique = false;
  m_lowest_common_denominator_valid = false;
  m_entries.clear ();
  m_index.clear ();
}

void
completion_tracker::recompute_lcd_visitor (const entry &e)
{
  if (!m_lowest_common_denominator_valid)
    {
      m_lowest_common_denominator = e.lcd;
      m_lowest_common_denominator_unique = true;
      m_lowest_common_denominator_valid = true;
      return;
    }

  const std::string &lcd = m_lowest_common_denominator;
  size_t i = 0;
  while (i < lcd.size () && i < e.lcd.size () && lcd[i] == e.lcd[i])
    i++;
  if (i < lcd.size () || i < e.lcd.size ())
    {
      m_lowest_common_denominator.resize (i);
      m_lowest_common_denominator_unique = false;
    }
}

void
completion_tracker::recompute_lowest_common_denominator ()
{
  if (m_lowest_common_denominator_valid)
    return;
  m_lowest_common_denominator.reserve
    (m_lowest_common_denominator_max_length + 1);
  for (const entry &e : m_entries)
    recompute_lcd_visitor (e);
  m_lowest_common_denominator_valid = true;
}

bool
completion_tracker::completes_to_completion_word (const char *word)
{
  recompute_lowest_common_denominator ();
  if (!m_lowest_common_denominator_unique)
    return false;

  const std::string &lcd = m_lowest_common_denominator;
  if (strncmp_iw (word, lcd.c_str (), lcd.size ()) != 0)
    return false;

  /* The user typed the whole candidate and then a blank.  */
  size_t wordlen = strlen (word);
  return wordlen > 0 && (word[wordlen - 1] == ' ' || word[wordlen - 1] == '\t');
}

/* The LCD with the typed word's case and blanks: blanks the user typed
   are kept, while the LCD's own blanks at those places are skipped.  */
static std::string
expand_preserving_ws (const char *orig, size_t orig_len, const char *lcd)
{
  const char *p_orig = orig;
  const char *orig_end = orig + orig_len;
  const char *p_lcd = lcd;
  std::string res;

  while (p_orig < orig_end)
    {
      if (*p_orig == ' ')
	{
	  while (p_orig < orig_end && *p_orig == ' ')
	    res += *p_orig++;
	  p_lcd = skip_spaces (p_lcd);
	}
      else
	{
	  /* Take the candidate's character (and so its case).  */
	  if (*p_lcd == '\0')
	    break;
	  res += *p_lcd;
	  p_orig++;
	  p_lcd++;
	}
    }

  while (*p_lcd != '\0')
    res += *p_lcd++;
  return res;
}

completion_result
completion_tracker::build_completion_result (const char *text, int start,
					     int end)
{
  size_t n = m_entries.size ();
  if (n == 0)
    return {};

  char **match_list = (char **) xmalloc ((n + 2) * sizeof (char *));
  recompute_lowest_common_denominator ();

  std::string lcd = expand_preserving_ws (text, end - start,
					  m_lowest_common_denominator.c_str ());

  if (m_lowest_common_denominator_unique)
    {
      if (m_quote_char != 0)
	lcd += (char) m_quote_char;
      match_list[0] = xstrdup (lcd.c_str ());
      match_list[1] = nullptr;

      /* The candidate's own blank already ends the word.  */
      bool completion_suppress_append
	= (suppress_trailing_space ()
	   || (!lcd.empty () && lcd.back () == ' '));
      return completion_result (match_list, 1, completion_suppress_append);
    }

  match_list[0] = xstrdup (lcd.c_str ());
  size_t i = 1;
  for (entry &e : m_entries)
    match_list[i++] = e.name.release ();
  match_list[i] = nullptr;
  m_entries.clear ();
  m_index.clear ();
  m_lowest_common_denominator_valid = false;
  return completion_result (match_list, n, false);
}

/* Finding the word.  */

/* Finds the start of the word that ends at the end of TEXT, as the line
   editor would with BREAK_CHARS and QUOTE_CHARS: inside an unclosed quote
   the word starts after it.  *QC gets the open quote and *DP the
   delimiter, when they are wanted.  */
static const char *
find_word_start (const char *text, const char *break_chars,
		 const char *quote_chars, const char *basic_quote_chars,
		 int *qc, int *dp)
{
  int quote_char = '\0';
  int delimiter = 0;
  size_t len = strlen (text);
  if (len == 0)
    {
      if (qc != nullptr)
	*qc = 0;
      if (dp != nullptr)
	*dp = 0;
      return text;
    }

  const char *word_start = text + len;

  if (quote_chars != nullptr && *quote_chars != '\0')
    {
      bool pass_next = false;
      const char *scan;
      for (scan = text; *scan != '\0'; scan++)
	{
	  if (pass_next)
	    {
	      pass_next = false;
	      continue;
	    }
	  if (quote_char != '\'' && *scan == '\\')
	    {
	      pass_next = true;
	      continue;
	    }
	  if (quote_char != '\0')
	    {
	      if (*scan == quote_char)
		{
		  /* Closed: the word start candidate goes back to the
		     end.  */
		  quote_char = '\0';
		  word_start = text + len;
		}
	      continue;
	    }
	  if (strchr (quote_chars, *scan) != nullptr)
	    {
	      quote_char = *scan;
	      word_start = scan + 1;
	    }
	}
    }

  if (quote_char == '\0')
    {
      /* No unclosed quote: the word ends at the last word break.  */
      const char *p = text + len;
      while (p > text && strchr (break_chars, p[-1]) == nullptr)
	p--;
      word_start = p;
      if (p > text)
	{
	  /* The break character itself is the delimiter candidate.  */
	  const char *brk = p - 1;
	  if (basic_quote_chars != nullptr
	      && strchr (basic_quote_chars, *brk) != nullptr
	      && (text + len) - brk >= 2)
	    delimiter = *brk;
	}
    }

  if (qc != nullptr)
    *qc = quote_char;
  if (dp != nullptr)
    *dp = delimiter;
  return word_start;
}

/* Moves the custom word point to the start of the word of TEXT and
   returns it.  */
static const char *
advance_to_completion_word (completion_tracker &tracker,
			    const char *word_break_characters,
			    const char *quote_characters, const char *text)
{
  int delimiter;
  const char *start = find_word_start (text, word_break_characters,
				       quote_characters,
				       rl_basic_quote_characters, nullptr,
				       &delimiter);
  tracker.advance_custom_word_point_by (start - text);
  if (delimiter != 0)
    {
      tracker.set_quote_char (delimiter);
      tracker.set_suppress_trailing_space (true);
    }
  return start;
}

const char *
advance_to_expression_complete_word_point (completion_tracker &tracker,
					   const char *text)
{
  return advance_to_completion_word
    (tracker, default_word_break_characters (),
     kiv_completer_expression_quote_characters, text);
}

const char *
advance_to_filename_complete_word_point (completion_tracker &tracker,
					 const char *text)
{
  return advance_to_completion_word
    (tracker, kiv_completer_file_name_break_characters (), "'\"", text);
}

/* The line dispatcher.  */

enum complete_line_internal_reason
{
  /* Decide the word breaks (and maybe compute everything at once).  */
  handle_brkchars,
  handle_completions,
  /* For the command completer: help topics count, and nothing after a
     complete command.  */
  handle_help,
};

/* Hands the arguments of command C to its completer.  */
static void
complete_line_internal_normal_command (completion_tracker &tracker,
				       const char *word, const char *cmd_args,
				       complete_line_internal_reason reason,
				       cmd_list_element *c)
{
  if (reason == handle_brkchars)
    {
      completer_handle_brkchars_ftype *brkchars_fn = c->brkchars_handler;
      if (brkchars_fn == nullptr)
	brkchars_fn = completer_handle_brkchars_func_for_completer
			(c->completer);
      brkchars_fn (c, tracker, cmd_args, word);
    }
  else if (c->completer != nullptr)
    {
      /* Completers work on a word inside their argument.  A word that
	 reaches back into the command name (a character that neither
	 breaks words nor belongs to a command name follows it) has
	 nothing to complete.  */
      if (word < cmd_args)
	return;
      c->completer (c, tracker, cmd_args, word);
    }
}

static void
complete_line_internal_1 (completion_tracker &tracker, const char *text,
			  const char *line_buffer, int point,
			  complete_line_internal_reason reason)
{
  int ignore_help_classes = reason != handle_help;

  set_rl_completer_word_break_characters (default_word_break_characters ());
  rl_completer_quote_characters
    = const_cast<char *> (kiv_completer_expression_quote_characters);

  std::string tmp_command (line_buffer, point);
  const char *const line = tmp_command.c_str ();
  const char *word;
  if (reason == handle_brkchars)
    {
      kiv_assert (text == nullptr);
      word = nullptr;
    }
  else
    {
      /* The word normally ends the line.  A nested line (the argument of
	 a command that takes a command) may begin after the word when
	 the word's breaks did not split where the command lookup did;
	 the word then counts from the nested line's start.  */
      size_t word_len = strlen (text);
      word = word_len <= (size_t) point ? line + point - word_len : line;
    }

  const char *p = skip_spaces (line);
  cmd_list_element *c;
  cmd_list_element *result_list = nullptr;

  if (*p == '\0')
    c = CMD_LIST_AMBIGUOUS;
  else
    c = lookup_cmd_1 (&p, cmdlist, &result_list, nullptr,
		      ignore_help_classes, true);

  while (*p == ' ' || *p == '\t')
    p++;
  tracker.advance_custom_word_point_by (p - line);

  if (c == nullptr)
    return;

  if (c == CMD_LIST_AMBIGUOUS)
    {
      /* Only a command word may follow.  */
      const char *q = p;
      while (valid_cmd_char_p (*q))
	q++;
      if (q != line + point)
	return;
      if (reason != handle_brkchars)
	complete_on_cmdlist (result_list != nullptr
			     ? *result_list->subcommand_list : cmdlist,
			     tracker, p, word, ignore_help_classes);
      set_rl_completer_word_break_characters
	(kiv_completer_command_word_break_characters ());
      return;
    }

  if (p == line + point)
    {
      if (p > line && (p[-1] == ' ' || p[-1] == '\t'))
	{
	  if (c->is_prefix ())
	    {
	      if (reason != handle_brkchars)
		complete_on_cmdlist (*c->subcommand_list, tracker, p, word,
				     ignore_help_classes);
	      set_rl_completer_word_break_characters
		(kiv_completer_command_word_break_characters ());
	    }
	  else if (reason == handle_help)
	    ;
	  else if (c->enum_values != nullptr)
	    {
	      if (reason != handle_brkchars)
		complete_on_enum (tracker, c->enum_values, p, word);
	      set_rl_completer_word_break_characters
		(kiv_completer_command_word_break_characters ());
	    }
	  else
	    complete_line_internal_normal_command (tracker, word, p, reason,
						   c);
	}
      else
	{
	  /* The cursor is right after the command word: complete the
	     word itself among its siblings.  */
	  const char *q = p;
	  while (q > line && valid_cmd_char_p (q[-1]))
	    q--;
	  tracker.advance_custom_word_point_by (q - p);
	  if (reason != handle_brkchars)
	    complete_on_cmdlist (result_list, tracker, q, word,
				 ignore_help_classes);
	  set_rl_completer_word_break_characters
	    (kiv_completer_command_word_break_characters ());
	}
    }
  else if (reason == handle_help)
    ;
  else if (c->is_prefix () && !c->accepts_unknown)
    ;
  else if (c->enum_values != nullptr)
    {
      if (reason != handle_brkchars)
	complete_on_enum (tracker, c->enum_values, p, word);
    }
  else
    complete_line_internal_normal_command (tracker, word, p, reason, c);
}

/* The dispatcher for callers that keep what was found when the limit is
   reached.  */
static void
complete_line_internal (completion_tracker &tracker, const char *text,
			const char *line_buffer, int point,
			complete_line_internal_reason reason)
{
  try
    {
      complete_line_internal_1 (tracker, text, line_buffer, point, reason);
    }
  catch (const kiv_exception_error &except)
    {
      if (except.error != ERROR_MAX_COMPLETIONS)
	throw;
    }
}

void
complete_line (completion_tracker &tracker, const char *text,
	       const char *line_buffer, int point)
{
  if (max_completions == 0)
    return;
  complete_line_internal (tracker, text, line_buffer, point,
			  handle_completions);
}

void
command_completer (cmd_list_element *ignore, completion_tracker &tracker,
		   const char *text, const char *word)
{
  complete_line_internal (tracker, word, text, strlen (text), handle_help);
}

/* Runs the word-break phase over LINE on TRACKER and returns the start of
   the word to complete, with *QUOTE_CHAR its open quote.  */
static const char *
completion_find_completion_word (completion_tracker &tracker,
				 const char *line, int *quote_char)
{
  size_t point = strlen (line);
  complete_line_internal (tracker, nullptr, line, point, handle_brkchars);

  if (tracker.use_custom_word_point ())
    {
      kiv_assert (tracker.custom_word_point () > 0);
      *quote_char = tracker.quote_char ();
      return line + tracker.custom_word_point ();
    }

  return find_word_start (line, rl_completer_word_break_characters,
			  rl_completer_quote_characters,
			  rl_basic_quote_characters, quote_char, nullptr);
}

completion_result
complete (const char *line, const char **word, int *quote_char)
{
  completion_tracker tracker_handle_brkchars;
  completion_tracker tracker_handle_completions;
  completion_tracker *tracker;

  *word = line + strlen (line);
  *quote_char = 0;

  try
    {
      *word = completion_find_completion_word (tracker_handle_brkchars,
					       line, quote_char);
      if (tracker_handle_brkchars.use_custom_word_point ())
	tracker = &tracker_handle_brkchars;
      else
	{
	  complete_line (tracker_handle_completions, *word, line,
			 strlen (line));
	  tracker = &tracker_handle_completions;
	}
    }
  catch (const kiv_exception_error &)
    {
      return {};
    }

  return tracker->build_completion_result (*word, *word - line,
					   strlen (line));
}

void
complete_nested_command_line (completion_tracker &tracker, const char *text)
{
  kiv_assert (tracker.use_custom_word_point ());

  int save_custom_word_point = tracker.custom_word_point ();
  tracker.set_custom_word_point (0);
  tracker.set_use_custom_word_point (false);

  int quote_char = 0;
  const char *word = completion_find_completion_word (tracker, text,
						      &quote_char);
  if (tracker.use_custom_word_point ())
    {
      /* The nested command found its completions already; its word point
	 counts from the nested line.  */
      tracker.advance_custom_word_point_by (save_custom_word_point);
    }
  else
    {
      tracker.set_custom_word_point (save_custom_word_point);
      tracker.set_use_custom_word_point (true);
      complete_line (tracker, word, text, strlen (text));
    }
}

/* The line-editor hookup.  A TAB makes the editor call the word-break
   hook first and then the attempted-completion function; they share the
   current tracker.  */

static std::unique_ptr<completion_tracker> current_completion_tracker;
static bool current_completion_aborted;

/* The single character at the custom word point, as a break set.  */
static char custom_word_break_buffer[2];

/* The editor's basic quote characters as they were at start-up.  */
static const char *saved_basic_quote_characters;

char *
kiv_completion_word_break_characters ()
{
  current_completion_aborted = false;

  try
    {
      current_completion_tracker.reset (new completion_tracker (true));
      completion_tracker &tracker = *current_completion_tracker;

      complete_line_internal (tracker, nullptr, rl_line_buffer, rl_point,
			      handle_brkchars);

      if (tracker.use_custom_word_point ())
	{
	  kiv_assert (tracker.custom_word_point () > 0);
	  rl_point = tracker.custom_word_point () - 1;
	  kiv_assert (rl_point >= 0
		      && (size_t) rl_point < strlen (rl_line_buffer));
	  custom_word_break_buffer[0] = rl_line_buffer[rl_point];
	  custom_word_break_buffer[1] = '\0';
	  rl_completer_word_break_characters = custom_word_break_buffer;
	  rl_completer_quote_characters = nullptr;
	  rl_basic_quote_characters = nullptr;
	}
      return const_cast<char *> (rl_completer_word_break_characters);
    }
  catch (const kiv_exception &)
    {
      current_completion_aborted = true;
      return nullptr;
    }
}

char **
kiv_rl_attempted_completion_function (const char *text, int start, int end)
{
  rl_basic_quote_characters
    = const_cast<char *> (saved_basic_quote_characters);
  rl_attempted_completion_over = 1;

  if (current_completion_aborted)
    return nullptr;

  try
    {
      /* At column 0 the editor skipped the word-break phase.  */
      if (rl_point == 0 || current_completion_tracker == nullptr
	  || !current_completion_tracker->use_custom_word_point ())
	{
	  current_completion_tracker.reset (new completion_tracker (true));
	  complete_line (*current_completion_tracker, text, rl_line_buffer,
			 rl_point);
	}

      completion_result result
	= current_completion_tracker->build_completion_result (text, start,
							       end);
      rl_completion_suppress_append = result.completion_suppress_append;
      return result.release_match_list ();
    }
  catch (const kiv_exception &)
    {
      return nullptr;
    }
}

void _initialize_completer ();
void
_initialize_completer ()
{
  saved_basic_quote_characters = rl_basic_quote_characters;
  set_rl_completer_word_break_characters (default_word_break_characters ());
  rl_completion_word_break_hook = kiv_completion_word_break_characters;
  rl_attempted_completion_function = kiv_rl_attempted_completion_function;

  add_setshow_zuinteger_unlimited_cmd ("max-completions", no_class,
				       &max_completions, "\
Set maximum number of completion candidates.", "\
Show maximum number of completion candidates.", "\
Use this to limit the number of candidates considered\n\
during completion.  Specifying \"unlimited\" or -1\n\
disables limiting.  Note that setting either no limit or\n\
a very large limit can make completion slow.",
				       nullptr, nullptr,
				       &setlist, &showlist);
}
