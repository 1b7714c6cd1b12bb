/* The shared completers (file names, commands, signals, and those whose
   subjects -- symbols, locations, registers -- this build does not have
   yet), the building blocks other commands' completers use, and the
   complete command.  */

#include <cstring>
#include <readline/readline.h>
#include <readline/tilde.h>
#include <sys/stat.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/completer.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/lang/parser-defs.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symbol-completion.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/signals.h"
#include "libtorv/libtorv.h"

void
noop_completer (cmd_list_element *ignore, completion_tracker &tracker,
		const char *text, const char *prefix)
{
}

void
filename_completer (cmd_list_element *ignore, completion_tracker &tracker,
		    const char *text, const char *word)
{
  rl_completer_quote_characters = const_cast<char *> ("'\"");

  for (int subsequent = 0; ; subsequent = 1)
    {
      char *p_rl = rl_filename_completion_function (word, subsequent);
      if (p_rl == nullptr)
	break;
      kiv::unique_xmalloc_ptr<char> name (p_rl);

      /* Backup files are never what the user wants.  */
      size_t len = strlen (p_rl);
      if (len > 0 && p_rl[len - 1] == '~')
	continue;

      /* The line editor marks directories itself; others need the
	 slash to know they may go on completing inside.  */
      if (!tracker.from_line_editor ())
	{
	  char *expanded = tilde_expand (p_rl);
	  struct stat finfo;
	  bool is_dir = (stat (expanded, &finfo) == 0
			 && S_ISDIR (finfo.st_mode));
	  free (expanded);
	  if (is_dir)
	    {
	      char *with_slash = (char *) xmalloc (len + 2);
	      memcpy (with_slash, p_rl, len);
	      with_slash[len] = '/';
	      with_slash[len + 1] = '\0';
	      name.reset (with_slash);
	    }
	}

      tracker.add_completion (make_completion_match_str (std::move (name),
							 word, word));
    }
}

/* Complete the file and symbol names of TEXT, an expression with no
   better completion: "FILE:SYMBOL" completes the symbols of FILE;
   otherwise symbols, and source file names where TEXT could be one.  */

static void
complete_files_symbols (completion_tracker &tracker, const char *text,
			const char *word)
{
  const char *orig_text = text;
  const char *symbol_start = text;
  const char *colon = nullptr;
  char quote_char = '\0';
  const char *breaks = current_language->word_break_characters ();

  for (const char *p = text; *p != '\0'; ++p)
    {
      if (*p == '\\' && p[1] == '\'')
	++p;
      else if (*p == '\'' || *p == '"')
	{
	  /* Skip the quoted part; an unclosed one ends the scan.  */
	  quote_char = *p++;
	  while (*p != '\0' && *p != quote_char)
	    {
	      if (*p == '\\' && p[1] == quote_char)
		++p;
	      ++p;
	    }
	  if (*p == '\0')
	    break;
	}
      else if (*p == ':' && colon == nullptr)
	{
	  colon = p;
	  symbol_start = p + 1;
	}
      else if (strchr (breaks, *p) != nullptr)
	symbol_start = p + 1;
    }

  if (*text == '\'' || *text == '"')
    ++text;

  completion_list fn_list;
  if (colon != nullptr)
    {
      /* The file name stops at its first colon or closing quote.  */
      std::string file_to_match (text, colon > text ? colon - text : 0);
      for (size_t i = 1; i < file_to_match.size (); ++i)
	if (file_to_match[i] == ':'
	    || (quote_char != '\0' && file_to_match[i] == quote_char))
	  {
	    file_to_match.resize (i);
	    break;
	  }
      collect_file_symbol_completion_matches
	(tracker, complete_symbol_mode::EXPRESSION,
	 symbol_name_match_type::EXPRESSION, symbol_start, word,
	 file_to_match.c_str ());
    }
  else
    {
      collect_symbol_completion_matches (tracker,
					 complete_symbol_mode::EXPRESSION,
					 symbol_name_match_type::EXPRESSION,
					 symbol_start, word);
      /* Only a text that can be a file name completes to one.  */
      if (strcspn (text, kiv_completer_file_name_break_characters ())
	  == strlen (text))
	fn_list = make_source_files_completion_list (text, text);
    }

  /* File names alone must start where the word does.  */
  if (!fn_list.empty () && !tracker.have_completions ())
    for (const auto &fn : fn_list)
      {
	size_t skip = word - text;
	memmove (fn.get (), fn.get () + skip, strlen (fn.get ()) + 1 - skip);
      }
  tracker.add_completions (std::move (fn_list));

  /* As a last resort, the whole text as a symbol.  */
  if (!tracker.have_completions ())
    collect_symbol_completion_matches (tracker,
				       complete_symbol_mode::EXPRESSION,
				       symbol_name_match_type::EXPRESSION,
				       orig_text, word);
}

void
complete_expression (completion_tracker &tracker, const char *text,
		     const char *word)
{
  std::unique_ptr<expr_completion_base> expr_completer;
  expression_up exp;
  try
    {
      exp = parse_expression_for_completion (text, &expr_completer);
    }
  catch (const kiv_exception_error &)
    {
      return;
    }
  kiv_assert ((exp == nullptr) == (expr_completer == nullptr));

  /* A member after "." or "->", or a tag after "struct".  */
  if (expr_completer != nullptr
      && expr_completer->complete (exp.get (), tracker))
    return;

  complete_files_symbols (tracker, text, word);
}

void
expression_completer (cmd_list_element *ignore, completion_tracker &tracker,
		      const char *text, const char *word)
{
  complete_expression (tracker, text, word);
}

void
symbol_completer (cmd_list_element *ignore, completion_tracker &tracker,
		  const char *text, const char *word)
{
  collect_symbol_completion_matches (tracker,
				     complete_symbol_mode::EXPRESSION,
				     symbol_name_match_type::EXPRESSION,
				     text, word);
}

void
location_completer (cmd_list_element *ignore, completion_tracker &tracker,
		    const char *text, const char *word)
{
}

void
reg_or_group_completer (cmd_list_element *ignore,
			completion_tracker &tracker, const char *text,
			const char *word)
{
}

void
reggroup_completer (cmd_list_element *ignore, completion_tracker &tracker,
		    const char *text, const char *word)
{
}

void
signal_completer (cmd_list_element *ignore, completion_tracker &tracker,
		  const char *text, const char *word)
{
  size_t len = strlen (word);
  for (int signum = KIV_SIGNAL_FIRST + 1; signum < KIV_SIGNAL_LAST; ++signum)
    {
      if (signum == KIV_SIGNAL_0)
	continue;
      const char *name = kiv_signal_to_name ((enum kiv_signal) signum);
      if (name == nullptr || strcmp (name, "?") == 0)
	continue;
      if (strncasecmp (word, name, len) == 0)
	tracker.add_completion (kiv::make_unique_xstrdup (name));
    }
}

bool
skip_over_slash_fmt (completion_tracker &tracker, const char **args)
{
  const char *text = *args;
  if (text[0] != '/')
    return false;

  bool in_fmt;
  tracker.set_use_custom_word_point (true);

  if (text[1] == '\0')
    {
      /* A lone "/": nothing to offer yet.  */
      ++text;
      in_fmt = true;
    }
  else
    {
      /* Step over the format letters.  */
      while (*text != '\0' && *text != ' ' && *text != '\t')
	++text;
      if (*text == '\0')
	{
	  /* Still in the format: one empty candidate, so that the line
	     editor appends a blank.  */
	  tracker.add_completion (kiv::make_unique_xstrdup (""));
	  in_fmt = true;
	}
      else
	{
	  text = skip_spaces (text);
	  in_fmt = false;
	}
    }

  tracker.advance_custom_word_point_by (text - *args);
  *args = text;
  return in_fmt;
}

/* Word-break handlers.  */

static void
set_rl_completer_quote_characters (const char *quotes)
{
  rl_completer_quote_characters = const_cast<char *> (quotes);
}

static void
filename_completer_handle_brkchars (cmd_list_element *ignore,
				    completion_tracker &tracker,
				    const char *text, const char *word)
{
  set_rl_completer_word_break_characters
    (kiv_completer_file_name_break_characters ());
  set_rl_completer_quote_characters ("'\"");
}

static void
command_completer_handle_brkchars (cmd_list_element *ignore,
				   completion_tracker &tracker,
				   const char *text, const char *word)
{
  set_rl_completer_word_break_characters
    (kiv_completer_command_word_break_characters ());
}

static void
default_completer_handle_brkchars (cmd_list_element *ignore,
				   completion_tracker &tracker,
				   const char *text, const char *word)
{
  set_rl_completer_word_break_characters (default_word_break_characters ());
}

completer_handle_brkchars_ftype *
completer_handle_brkchars_func_for_completer (completer_ftype *fn)
{
  if (fn == filename_completer)
    return filename_completer_handle_brkchars;
  if (fn == command_completer)
    return command_completer_handle_brkchars;
  return default_completer_handle_brkchars;
}

/* The complete command.  */

static void
complete_command (const char *arg, int from_tty)
{
  dont_repeat ();

  if (max_completions == 0)
    {
      /* A front end may not expect a notice.  */
      if (!current_uiout->is_mi_like_p ())
	printf_unfiltered ("max-completions is zero,"
			   " completion is disabled.\n");
      return;
    }

  if (arg == nullptr)
    arg = "";

  int quote_char = '\0';
  const char *word;
  completion_result result = complete (arg, &word, &quote_char);
  if (result.number_matches == 0)
    return;

  std::string arg_prefix (arg, word - arg);

  if (result.number_matches == 1)
    printf_unfiltered ("%s%s\n", arg_prefix.c_str (), result.match_list[0]);
  else
    {
      result.sort_match_list ();
      for (size_t i = 0; i < result.number_matches; i++)
	{
	  /* With max-completions unlimited the list can be long.  */
	  maybe_quit ();
	  printf_unfiltered ("%s%s", arg_prefix.c_str (),
			     result.match_list[i + 1]);
	  if (quote_char != '\0')
	    printf_unfiltered ("%c", quote_char);
	  printf_unfiltered ("\n");
	}
    }

  if (result.number_matches == (size_t) max_completions)
    {
      /* ARG_PREFIX and WORD are the whole line, so that a front end that
	 shows only complete lines sees the notice too.  */
      printf_unfiltered ("%s%s %s\n", arg_prefix.c_str (), word,
			 get_max_completions_reached_message ());
    }
}

void _initialize_cli_completers ();
void
_initialize_cli_completers ()
{
  add_com ("complete", class_obscure, complete_command,
	   "List the completions for the rest of the line as a command.");
}
