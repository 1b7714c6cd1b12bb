/* The display of a long list of completion matches: in columns, after a
   question when the list is long, with its own "--More--" paging, and
   with a notice when max-completions may have cut the list short.  The
   output device is supplied by the caller; the command line's writes
   through the line editor.  */

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <readline/readline.h>
#include <readline/tilde.h>
#include <string>
#include <sys/stat.h>

#include "debugger/cli/completer.h"
#include "debugger/output/pager.h"
#include "kivsupport/errors.h"

/* Keys.  */
#define KEY_CTRL_G 7
#define KEY_DEL 127
#define KEY_CTRL(c) ((c) & 0x1f)

/* Whether the line editor's boolean variable NAME is on.  */
static bool
rl_variable_on (const char *name)
{
  const char *value = rl_variable_value (name);
  return value != nullptr && strcmp (value, "on") == 0;
}

static int
rl_variable_int (const char *name)
{
  const char *value = rl_variable_value (name);
  return value != nullptr ? atoi (value) : 0;
}

/* The part of MATCH shown: for file names, what follows the last slash
   (a directory keeps its last component and slash).  */
static const char *
printable_part (const char *pathname)
{
  if (!rl_filename_completion_desired)
    return pathname;

  const char *temp = strrchr (pathname, '/');
  if (temp == nullptr)
    return pathname;
  if (temp[1] != '\0')
    return temp + 1;
  if (temp == pathname)
    return pathname;

  /* A trailing slash: back to the slash before the last component.  */
  const char *x = temp - 1;
  while (x > pathname && *x != '/')
    x--;
  return *x == '/' ? x + 1 : pathname;
}

/* The display width of S: control characters and DEL take two places.  */
static int
display_width (const char *s)
{
  int width = 0;
  for (; *s != '\0'; s++)
    width += (((unsigned char) *s < ' ') || *s == KEY_DEL) ? 2 : 1;
  return width;
}

/* Prints one character as the line editor would; returns its width.  */
static int
put_visible_char (int c, const match_list_displayer *displayer)
{
  if (c < ' ' && c >= 0)
    {
      displayer->putch (displayer, '^');
      displayer->putch (displayer, toupper (c | 0x40));
      return 2;
    }
  if (c == KEY_DEL)
    {
      displayer->putch (displayer, '^');
      displayer->putch (displayer, '?');
      return 2;
    }
  displayer->putch (displayer, c);
  return 1;
}

/* Prints MATCH (less its first PREFIX_BYTES bytes, shown as dots) and a
   "/" after a directory when directories are marked.  Returns the
   number of places printed.  */
static int
print_filename (const char *to_print, const char *full_pathname,
		int prefix_bytes, const match_list_displayer *displayer)
{
  int printed_len = 0;
  const char *s = to_print;

  if (prefix_bytes > 0 && (int) strlen (to_print) > prefix_bytes)
    {
      char ellipsis = to_print[prefix_bytes] == '.' ? '_' : '.';
      for (int i = 0; i < 3; i++)
	displayer->putch (displayer, ellipsis);
      printed_len = 3;
      s = to_print + prefix_bytes;
    }

  for (; *s != '\0'; s++)
    printed_len += put_visible_char ((unsigned char) *s, displayer);

  if (rl_filename_completion_desired && rl_variable_on ("mark-directories"))
    {
      /* The directory part joined with the printed part is the whole
	 match.  */
      std::string path = full_pathname;
      char *expanded = tilde_expand (path.c_str ());
      struct stat st;
      if (stat (expanded, &st) == 0 && S_ISDIR (st.st_mode)
	  && path.back () != '/')
	{
	  displayer->putch (displayer, '/');
	  printed_len++;
	}
      free (expanded);
    }
  return printed_len;
}

/* Outcomes of reading a key at a prompt.  */
enum key_answer
{
  key_yes,
  key_no,
  key_abort,
};

/* Asks whether to show LEN possibilities.  */
static key_answer
get_y_or_n (const match_list_displayer *displayer)
{
  while (true)
    {
      int c = displayer->read_key (displayer);
      if (c == 'y' || c == 'Y' || c == ' ')
	return key_yes;
      if (c == 'n' || c == 'N' || c == KEY_DEL)
	return key_no;
      if (c == KEY_CTRL_G || c < 0)
	return key_abort;
      displayer->beep (displayer);
    }
}

/* The "--More--" prompt: 1 for a page, 2 for one line, 0 to stop, -1 to
   abort.  */
static int
kiv_display_more (const match_list_displayer *displayer)
{
  displayer->puts (displayer, "--More--");
  displayer->flush (displayer);
  while (true)
    {
      int c = displayer->read_key (displayer);
      if (c == ' ' || c == 'y' || c == 'Y')
	{
	  displayer->erase_entire_line (displayer);
	  return 1;
	}
      if (c == '\r' || c == '\n')
	{
	  displayer->erase_entire_line (displayer);
	  return 2;
	}
      if (c == 'q' || c == 'Q' || c == 'n' || c == 'N' || c == KEY_DEL)
	{
	  displayer->erase_entire_line (displayer);
	  return 0;
	}
      if (c == KEY_CTRL_G || c < 0)
	{
	  displayer->erase_entire_line (displayer);
	  return -1;
	}
      displayer->beep (displayer);
    }
}

/* Gives up the line editor's completion after Control-G.  */
[[noreturn]] static void
abort_completion ()
{
  /* The line editor's abort unwinds to its own handler.  */
  rl_ding ();
  throw_quit ("%s", "");
}

void
kiv_display_match_list (char **matches, int len, int max,
			const match_list_displayer *displayer)
{
  kiv_assert (max_completions != 0);
  if (max_completions > 0)
    kiv_assert (len <= max_completions);

  if (rl_completion_query_items > 0 && len >= rl_completion_query_items)
    {
      char msg[100];
      displayer->crlf (displayer);
      snprintf (msg, sizeof msg, "Display all %d possibilities? (y or n)",
		len);
      displayer->puts (displayer, msg);
      displayer->flush (displayer);

      switch (get_y_or_n (displayer))
	{
	case key_yes:
	  break;
	case key_no:
	  displayer->crlf (displayer);
	  return;
	case key_abort:
	  displayer->erase_entire_line (displayer);
	  abort_completion ();
	}
    }

  /* Elide a common prefix longer than the display length.  */
  int sind = 0;
  int prefix_display_length
    = rl_variable_int ("completion-prefix-display-length");
  if (prefix_display_length > 0)
    {
      const char *t = printable_part (matches[0]);
      const char *slash = strrchr (t, '/');
      int common_length = display_width (slash != nullptr ? slash + 1 : t);
      sind = slash != nullptr ? strlen (slash + 1) : strlen (t);
      if (common_length > prefix_display_length && common_length > 3)
	max -= common_length - 3;
      else
	sind = 0;
    }

  int limit = displayer->width / (max + 2);
  if (limit != 1 && limit * (max + 2) == displayer->width)
    limit--;
  if (limit <= 0)
    limit = 1;
  int count = (len + (limit - 1)) / limit;

  if (!rl_ignore_completion_duplicates && rl_sort_completion_matches)
    std::sort (matches + 1, matches + len + 1,
	       [] (const char *a, const char *b)
	       { return strcmp (a, b) < 0; });

  bool page_completions
    = displayer->height != INT_MAX && pagination_enabled;

  displayer->crlf (displayer);

  int lines = 0;
  if (!rl_variable_on ("print-completions-horizontally"))
    {
      /* Down the columns.  */
      for (int i = 1; i <= count; i++)
	{
	  for (int j = 0, l = i; j < limit; j++)
	    {
	      if (l > len || matches[l] == nullptr)
		break;
	      const char *temp = printable_part (matches[l]);
	      int printed_len = print_filename (temp, matches[l], sind,
						displayer);
	      if (j + 1 < limit)
		for (int k = 0; k < max + 2 - printed_len; k++)
		  displayer->putch (displayer, ' ');
	      l += count;
	    }
	  displayer->crlf (displayer);
	  lines++;
	  if (page_completions && lines >= displayer->height - 1
	      && i < count)
	    {
	      int answer = kiv_display_more (displayer);
	      if (answer == 0)
		return;
	      if (answer < 0)
		abort_completion ();
	      lines = answer == 1 ? 0 : lines - 1;
	    }
	}
    }
  else
    {
      /* Across the rows.  */
      for (int i = 1; matches[i] != nullptr && i <= len; i++)
	{
	  const char *temp = printable_part (matches[i]);
	  int printed_len = print_filename (temp, matches[i], sind,
					    displayer);
	  if (matches[i + 1] != nullptr && i < len)
	    {
	      if (limit > 1 && (i % limit) == 0)
		{
		  displayer->crlf (displayer);
		  lines++;
		  if (page_completions && lines >= displayer->height - 1)
		    {
		      int answer = kiv_display_more (displayer);
		      if (answer == 0)
			return;
		      if (answer < 0)
			abort_completion ();
		      lines = answer == 1 ? 0 : lines - 1;
		    }
		}
	      else
		for (int k = 0; k < max + 2 - printed_len; k++)
		  displayer->putch (displayer, ' ');
	    }
	}
      displayer->crlf (displayer);
    }

  if (len == max_completions)
    {
      displayer->puts (displayer, get_max_completions_reached_message ());
      displayer->crlf (displayer);
    }
}

/* The command line's displayer writes through the line editor.  */

static void
cli_mld_crlf (const match_list_displayer *)
{
  rl_crlf ();
}

static void
cli_mld_putch (const match_list_displayer *, int ch)
{
  putc (ch, rl_outstream);
}

static void
cli_mld_puts (const match_list_displayer *, const char *s)
{
  fputs (s, rl_outstream);
}

static void
cli_mld_flush (const match_list_displayer *)
{
  fflush (rl_outstream);
}

static void
cli_mld_erase_entire_line (const match_list_displayer *)
{
  /* Back to the start of the line, blank it, and back again.  */
  putc ('\r', rl_outstream);
  fputs ("\033[K", rl_outstream);
  fflush (rl_outstream);
}

static void
cli_mld_beep (const match_list_displayer *)
{
  rl_ding ();
}

static int
cli_mld_read_key (const match_list_displayer *)
{
  return rl_read_key ();
}

/* readline's display hook.  */
static void
cli_display_match_list (char **matches, int len, int max)
{
  match_list_displayer displayer;
  rl_get_screen_size (&displayer.height, &displayer.width);
  if (displayer.height <= 0)
    displayer.height = INT_MAX;
  if (displayer.width <= 0)
    displayer.width = 80;
  displayer.crlf = cli_mld_crlf;
  displayer.putch = cli_mld_putch;
  displayer.puts = cli_mld_puts;
  displayer.flush = cli_mld_flush;
  displayer.erase_entire_line = cli_mld_erase_entire_line;
  displayer.beep = cli_mld_beep;
  displayer.read_key = cli_mld_read_key;

  try
    {
      kiv_display_match_list (matches, len, max, &displayer);
    }
  catch (const kiv_exception &)
    {
      /* Abandoned at a prompt: nothing more to show.  */
    }
  rl_forced_update_display ();
}

void _initialize_completer_display ();
void
_initialize_completer_display ()
{
  rl_completion_display_matches_hook = cli_display_match_list;
}
