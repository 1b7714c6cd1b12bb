/* Small routines that commands use to pick apart their argument text:
   numbers and number lists, words, flag words and the -q/-c/-s flags.
   Each works on a text pointer that it advances.  */

#ifndef DEBUGGER_CLI_CLI_UTILS_H
#define DEBUGGER_CLI_CLI_UTILS_H

#include <cstdint>
#include <string>

/* A number at *PP, which may be a value-history reference or a
   convenience variable, followed by white space, the end or TRAILER.
   Never throws: problems print a message and give 0.  */
extern int get_number_trailer (const char **pp, int trailer);
extern int get_number (const char **pp);
extern int get_number (char **pp);

/* An unsigned number (any base) or "$" variable at *PP, followed by
   white space, the end or TRAILER; errors are thrown.  */
extern uint64_t get_ulongest (const char **pp, int trailer = '\0');

/* Walks lists such as "1 3-5 $n".  The text is not copied: the caller
   keeps it alive while parsing.  */
class number_or_range_parser
{
public:
  number_or_range_parser () = default;
  explicit number_or_range_parser (const char *string) { init (string); }

  void init (const char *string);

  /* The next number; errors for negative values and inverted ranges.  */
  int get_number ();

  /* Makes the parser yield START to END, then continue at AFTER.  */
  void setup_range (int start_value, int end_value, const char *end_ptr);

  bool finished () const;

  const char *cur_tok () const { return m_cursor; }
  bool in_range () const { return m_in_range; }
  int end_value () const { return m_range_end; }

  /* Abandons the rest of the current range.  */
  void skip_range ();

private:
  const char *m_cursor = nullptr;
  int m_last_value = 0;
  int m_range_end = 0;
  const char *m_after_range = nullptr;
  bool m_in_range = false;
};

/* Whether NUM is in the number list LIST; an empty list has every
   number.  */
extern bool number_is_in_list (const char *list, int number);

/* The next white-space delimited word at *ARG ("" when none); *ARG moves
   to just after it.  */
extern std::string extract_arg (const char **arg);
extern std::string extract_arg (char **arg);

/* Whether *STR starts with the first LEN characters of ARG as a whole
   word; if so *STR moves past it and the blanks after it.  */
extern bool check_for_argument (const char **str, const char *arg, int len);

static inline bool
check_for_argument (const char **str, const char *arg)
{
  return check_for_argument (str, arg, (int) __builtin_strlen (arg));
}

/* END moved back over white space, not before START.  */
extern const char *remove_trailing_whitespace (const char *start,
					       const char *end);

/* The -q, -c and -s flags of the apply commands.  */
struct qcs_flags
{
  bool quiet = false;
  bool keep_going = false;
  bool silent = false;
};

extern void validate_flags_qcs (const char *which_command, qcs_flags *flags);

[[noreturn]] extern void report_unrecognized_option_error
  (const char *command, const char *args);

/* The shared help paragraph of the info commands that filter by name
   and type.  */
extern std::string info_print_args_help (const char *prefix,
					 const char *entity_kind,
					 bool document_n_flag);

#endif /* DEBUGGER_CLI_CLI_UTILS_H */
