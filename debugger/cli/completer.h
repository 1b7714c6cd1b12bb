/* Command-line completion: the tracker that collects candidates, the
   dispatch of a line to the completer of its command, the word point,
   the hookup with the line editor, and the shared completers.  */

#ifndef DEBUGGER_CLI_COMPLETER_H
#define DEBUGGER_CLI_COMPLETER_H

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "debugger/cli/command.h"
#include "kivsupport/unique-xmalloc-ptr.h"

/* A list of owned candidate strings.  */
using completion_list = std::vector<kiv::unique_xmalloc_ptr<char>>;

/* The part of a symbol match that counts for the common prefix of the
   candidates: the matched name less some ignored ranges (such as an ABI
   tag of a C++ function name).  */
class completion_match_for_lcd
{
public:
  void set_match (const char *match) { m_match = match; }

  /* Leaves [BEGIN, END) of the match out.  */
  void mark_ignored_range (const char *begin, const char *end);

  /* The match with the ignored ranges cut out; valid until the next
     call or clear.  */
  const char *finish ();

  void clear ()
  {
    m_match = nullptr;
    m_ignored_ranges.clear ();
  }

private:
  const char *m_match = nullptr;
  std::vector<std::pair<const char *, const char *>> m_ignored_ranges;
  std::string m_finished_storage;
};

/* A completion match: a string storage and the pointer to the matched
   text.  */
class completion_match
{
public:
  const char *match () { return m_match; }
  void set_match (const char *match) { m_match = match; }
  std::string &storage () { return m_storage; }
  void clear ()
  {
    m_match = nullptr;
    m_storage.clear ();
  }

private:
  const char *m_match = nullptr;
  std::string m_storage;
};

/* What the symbol matchers fill for each candidate they test.  */
struct completion_match_result
{
  completion_match match;
  completion_match_for_lcd match_for_lcd;

  void clear ()
  {
    match.clear ();
    match_for_lcd.clear ();
  }
};

/* A finished match list for the line editor or the complete command:
   element 0 replaces the word, elements 1..N are the matches, then a
   null.  */
struct completion_result
{
  completion_result ();
  completion_result (char **match_list, size_t number_matches,
		     bool completion_suppress_append);
  completion_result (completion_result &&rhs) noexcept;
  completion_result &operator= (completion_result &&rhs) noexcept;
  ~completion_result ();

  completion_result (const completion_result &) = delete;
  completion_result &operator= (const completion_result &) = delete;

  /* Gives the array away.  */
  char **release_match_list ();

  /* Sorts elements 1..N when there are two or more.  */
  void sort_match_list ();

  void reset_match_list ();

  char **match_list;
  size_t number_matches;
  bool completion_suppress_append;
};

/* The candidates of one completion request.  */
class completion_tracker
{
public:
  explicit completion_tracker (bool from_line_editor = false);
  ~completion_tracker ();

  completion_tracker (const completion_tracker &) = delete;
  completion_tracker &operator= (const completion_tracker &) = delete;

  /* Adds NAME unless it is there already; past max-completions, throws
     the error of code ERROR_MAX_COMPLETIONS.  */
  void add_completion (kiv::unique_xmalloc_ptr<char> name,
		       completion_match_for_lcd *match_for_lcd = nullptr,
		       const char *text = nullptr,
		       const char *word = nullptr);
  void add_completions (completion_list &&list);

  void remove_completion (const char *name);
  void discard_completions ();

  /* Whether the user typed a complete, unique candidate and a blank.  */
  bool completes_to_completion_word (const char *word);

  void set_quote_char (int quote_char) { m_quote_char = quote_char; }
  int quote_char () const { return m_quote_char; }

  void set_use_custom_word_point (bool enable)
  { m_use_custom_word_point = enable; }
  bool use_custom_word_point () const { return m_use_custom_word_point; }

  int custom_word_point () const { return m_custom_word_point; }
  void set_custom_word_point (int point) { m_custom_word_point = point; }
  void advance_custom_word_point_by (int len)
  { m_custom_word_point += len; }

  void set_suppress_trailing_space (bool suppress)
  { m_suppress_trailing_space = suppress; }
  bool suppress_trailing_space () const { return m_suppress_trailing_space; }

  bool have_completions () const { return !m_entries.empty (); }
  bool has_completions () const { return have_completions (); }
  bool from_line_editor () const { return m_from_line_editor; }

  /* The shared match result that symbol matchers fill; cleared.  */
  completion_match_result &reset_completion_match_result ()
  {
    m_completion_match_result.clear ();
    return m_completion_match_result;
  }

  completion_result build_completion_result (const char *text, int start,
					     int end);

private:
  struct entry
  {
    kiv::unique_xmalloc_ptr<char> name;
    std::string lcd;
  };

  bool maybe_add_completion (kiv::unique_xmalloc_ptr<char> name,
			     completion_match_for_lcd *match_for_lcd,
			     const char *text, const char *word);
  void recompute_lowest_common_denominator ();
  void recompute_lcd_visitor (const entry &e);

  completion_match_result m_completion_match_result;

  /* The candidates in the order they came, and their index by name.  */
  std::vector<entry> m_entries;
  std::unordered_map<std::string, size_t> m_index;

  int m_quote_char = 0;
  bool m_use_custom_word_point = false;
  int m_custom_word_point = 0;
  bool m_suppress_trailing_space = false;

  std::string m_lowest_common_denominator;
  bool m_lowest_common_denominator_unique = false;
  bool m_lowest_common_denominator_valid = false;
  size_t m_lowest_common_denominator_max_length = 0;

  bool m_from_line_editor;
};

/* The string that replaces WORD when MATCH completes TEXT (both pointers
   into the same line).  */
extern kiv::unique_xmalloc_ptr<char> make_completion_match_str
  (const char *match_name, const char *text, const char *word);
extern kiv::unique_xmalloc_ptr<char> make_completion_match_str
  (kiv::unique_xmalloc_ptr<char> &&match_name, const char *text,
   const char *word);

/* The max-completions setting: -1 for no limit, 0 disables completion.  */
extern int max_completions;

extern const char *get_max_completions_reached_message ();

/* Completes LINE_BUFFER up to POINT for the word TEXT.  */
extern void complete_line (completion_tracker &tracker, const char *text,
			   const char *line_buffer, int point);

/* Completion of a whole line for the complete command and front ends;
   *WORD gets the start of the word completed, *QUOTE_CHAR an open
   quote.  */
extern completion_result complete (const char *line, const char **word,
				   int *quote_char);

extern void complete_nested_command_line (completion_tracker &tracker,
					  const char *text);

extern const char *advance_to_expression_complete_word_point
  (completion_tracker &tracker, const char *text);
extern const char *advance_to_filename_complete_word_point
  (completion_tracker &tracker, const char *text);

/* Character sets.  */
extern const char *kiv_completer_command_word_break_characters ();
extern const char *kiv_completer_file_name_break_characters ();
/* The current language's word breaks (the default until languages
   exist).  */
extern const char *default_word_break_characters ();
extern void set_rl_completer_word_break_characters (const char *breaks);

/* The line-editor hookup, installed at initialisation.  */
extern char *kiv_completion_word_break_characters ();
extern char **kiv_rl_attempted_completion_function (const char *text,
						    int start, int end);

/* Completers.  */
extern completer_ftype noop_completer;
extern completer_ftype filename_completer;
extern completer_ftype expression_completer;
extern completer_ftype symbol_completer;
extern completer_ftype location_completer;
extern completer_ftype command_completer;
extern completer_ftype signal_completer;
extern completer_ftype reg_or_group_completer;
extern completer_ftype reggroup_completer;

extern completer_handle_brkchars_ftype *
completer_handle_brkchars_func_for_completer (completer_ftype *fn);

extern void complete_expression (completion_tracker &tracker,
				 const char *text, const char *word);

/* Steps over a "/FMT" argument at *ARGS; true when nothing is left to
   complete.  */
extern bool skip_over_slash_fmt (completion_tracker &tracker,
				 const char **args);

/* The output device of the display of matches.  */
struct match_list_displayer
{
  int height, width;

  void (*crlf) (const match_list_displayer *);
  void (*putch) (const match_list_displayer *, int ch);
  void (*puts) (const match_list_displayer *, const char *s);
  void (*flush) (const match_list_displayer *);
  void (*erase_entire_line) (const match_list_displayer *);
  void (*beep) (const match_list_displayer *);
  int (*read_key) (const match_list_displayer *);
};

/* Shows MATCHES[1..LEN] in columns, with paging; MAX is the longest
   display length.  */
extern void kiv_display_match_list (char **matches, int len, int max,
				    const match_list_displayer *displayer);

#endif /* DEBUGGER_CLI_COMPLETER_H */
