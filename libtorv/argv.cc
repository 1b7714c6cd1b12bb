/* Building, writing, copying and expanding argument vectors.  */

#include "libtorv/argv.h"

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

/* The white space that separates words; NUL is not part of it.  */
static bool
is_white (char c)
{
  return c != '\0' && ISSPACE (c);
}

static const char *
skip_white (const char *p)
{
  while (is_white (*p))
    p++;
  return p;
}

char **
buildargv (const char *input)
{
  if (input == nullptr)
    return nullptr;

  char *word = (char *) xmalloc (std::strlen (input) + 1);
  int room = 8, used = 0;
  char **argv = (char **) xmalloc (room * sizeof (char *));

  do
    {
      input = skip_white (input);
      if (used >= room - 1)
	{
	  room *= 2;
	  argv = (char **) xrealloc (argv, room * sizeof (char *));
	}

      char *out = word;
      bool escaped = false, in_single = false, in_double = false;
      for (; *input != '\0'; input++)
	{
	  char c = *input;
	  if (is_white (c) && !in_single && !in_double && !escaped)
	    break;
	  if (escaped)
	    {
	      *out++ = c;
	      escaped = false;
	    }
	  else if (c == '\\')
	    escaped = true;
	  else if (in_single)
	    {
	      if (c == '\'')
		in_single = false;
	      else
		*out++ = c;
	    }
	  else if (in_double)
	    {
	      if (c == '"')
		in_double = false;
	      else
		*out++ = c;
	    }
	  else if (c == '\'')
	    in_single = true;
	  else if (c == '"')
	    in_double = true;
	  else
	    *out++ = c;
	}
      *out = '\0';
      argv[used++] = xstrdup (word);
      argv[used] = nullptr;
      input = skip_white (input);
    }
  while (*input != '\0');

  std::free (word);
  return argv;
}

int
writeargv (char *const *argv, FILE *stream)
{
  if (stream == nullptr)
    return 1;
  for (; argv != nullptr && *argv != nullptr; argv++)
    {
      const char *arg = *argv;
      if (*arg == '\0' && std::fputs ("\"\"", stream) == EOF)
	return 1;
      for (; *arg != '\0'; arg++)
	{
	  char c = *arg;
	  if ((ISSPACE (c) || c == '"' || c == '\'' || c == '\\')
	      && std::fputc ('\\', stream) == EOF)
	    return 1;
	  if (std::fputc (c, stream) == EOF)
	    return 1;
	}
      if (std::fputc ('\n', stream) == EOF)
	return 1;
    }
  return 0;
}

char **
dupargv (char *const *argv)
{
  if (argv == nullptr)
    return nullptr;
  int count = countargv (argv);
  char **copy = (char **) xmalloc ((count + 1) * sizeof (char *));
  for (int i = 0; i < count; i++)
    copy[i] = xstrdup (argv[i]);
  copy[count] = nullptr;
  return copy;
}

void
freeargv (char **argv)
{
  if (argv == nullptr)
    return;
  for (char **p = argv; *p != nullptr; p++)
    std::free (*p);
  std::free (argv);
}

int
countargv (char *const *argv)
{
  int count = 0;
  if (argv != nullptr)
    while (argv[count] != nullptr)
      count++;
  return count;
}

/* The whole of the file NAME as a new string, or null when it cannot be
   read.  */
static char *
read_response_file (const char *name)
{
  FILE *f = std::fopen (name, "r");
  if (f == nullptr)
    return nullptr;
  char *text = nullptr;
  long length;
  if (std::fseek (f, 0, SEEK_END) == 0 && (length = std::ftell (f)) >= 0
      && std::fseek (f, 0, SEEK_SET) == 0)
    {
      text = (char *) xmalloc ((size_t) length + 1);
      size_t got = std::fread (text, 1, (size_t) length, f);
      if (got < (size_t) length && std::ferror (f))
	{
	  std::free (text);
	  text = nullptr;
	}
      else
	text[got] = '\0';
    }
  std::fclose (f);
  return text;
}

void
expandargv (int *argcp, char ***argvp)
{
  /* Response files may name response files; this bounds the recursion of
     a file that names itself.  */
  static const int at_file_limit = 2000;
  int at_files = 0;
  char **original = *argvp;

  for (int i = 1; i < *argcp; i++)
    {
      char **argv = *argvp;
      const char *arg = argv[i];
      if (arg[0] != '@')
	continue;
      if (++at_files == at_file_limit)
	{
	  std::fprintf (stderr, "%s: error: too many @-files encountered\n",
			argv[0]);
	  xexit (1);
	}

      const char *filename = arg + 1;
      struct stat st;
      if (stat (filename, &st) < 0)
	continue;
      if (S_ISDIR (st.st_mode))
	{
	  std::fprintf (stderr, "%s: error: @-file refers to a directory\n",
			argv[0]);
	  xexit (1);
	}

      char *text = read_response_file (filename);
      if (text == nullptr)
	continue;

      char **words;
      if (*skip_white (text) == '\0')
	{
	  words = (char **) xmalloc (sizeof (char *));
	  words[0] = nullptr;
	}
      else
	words = buildargv (text);
      std::free (text);
      int word_count = countargv (words);

      if (argv == original)
	argv = *argvp = dupargv (argv);

      std::free (argv[i]);
      int count = *argcp;
      argv = *argvp = (char **) xrealloc (argv, (count + word_count + 1)
						   * sizeof (char *));
      /* Move the tail, with its null, to make room for the words.  */
      std::memmove (argv + i + word_count, argv + i + 1,
		    (count - i) * sizeof (char *));
      std::memcpy (argv + i, words, word_count * sizeof (char *));
      std::free (words);
      *argcp = count + word_count - 1;
      /* Look at the first word again: it may be another response file.  */
      i--;
    }
}
