/* Small parsing, path and bit utilities shared across the debugger.  */

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"
#include "zerulib/fnmatch.h"
#include "debugger/top/utils.h"

int
parse_escape (kivarch *, const char **string_ptr)
{
  int c = *(*string_ptr)++;

  switch (c)
    {
    case '\0':
      (*string_ptr)--;
      return 0;
    case '\n':
      return -2;
    case '0': case '1': case '2': case '3':
    case '4': case '5': case '6': case '7':
      {
	int value = c - '0';
	for (int count = 1; count < 3; ++count)
	  {
	    c = **string_ptr;
	    if (c < '0' || c > '7')
	      break;
	    value = value * 8 + (c - '0');
	    (*string_ptr)++;
	  }
	return value;
      }
    case 'a': c = 7; break;
    case 'b': c = 8; break;
    case 'f': c = 12; break;
    case 'n': c = 10; break;
    case 'r': c = 13; break;
    case 't': c = 9; break;
    case 'v': c = 11; break;
    default: break;
    }

  /* The character stands in the target's character set; until the
     character-set layer is part of the build, host and target sets are
     the same and every character has its one-byte equivalent.  */
  return (signed char) c;
}

uint64_t
string_to_core_addr (const char *my_string)
{
  uint64_t addr = 0;

  if (my_string[0] == '0' && TOLOWER (my_string[1]) == 'x')
    {
      for (const char *p = my_string + 2; *p != '\0'; ++p)
	{
	  if (ISDIGIT (*p))
	    addr = addr * 16 + (*p - '0');
	  else if (ISXDIGIT (*p))
	    addr = addr * 16 + (TOLOWER (*p) - 'a' + 10);
	  else
	    error ("invalid hex \"%s\"", my_string);
	}
    }
  else
    {
      for (const char *p = my_string; *p != '\0'; ++p)
	{
	  if (ISDIGIT (*p))
	    addr = addr * 10 + (*p - '0');
	  else
	    error ("invalid decimal \"%s\"", my_string);
	}
    }
  return addr;
}

int
parse_pid_to_attach (const char *args)
{
  if (args == nullptr)
    error ("Argument required (%s).", "process-id to attach");

  char *end;
  unsigned long pid = strtoul (args, &end, 0);
  if (end == args || *end != '\0')
    error ("Illegal process-id: %s.", args);
  return (int) pid;
}

int
myread (int desc, char *addr, int len)
{
  int orglen = len;
  while (len > 0)
    {
      int val = read (desc, addr, len);
      if (val < 0)
	return val;
      if (val == 0)
	return orglen - len;
      len -= val;
      addr += val;
    }
  return orglen;
}

std::string
ldirname (const char *filename)
{
  const char *base = lbasename (filename);

  while (base > filename && base[-1] == '/')
    --base;

  /* "/foo" has only the root as directory: no directory part.  Names
     such as "ab/c" simply give "ab" on this host, which has no drive
     letters.  */
  if (base == filename)
    return std::string ();
  return std::string (filename, base - filename);
}

void
substitute_path_component (char **stringp, const char *from, const char *to)
{
  char *string = *stringp;
  size_t from_len = strlen (from);
  size_t to_len = strlen (to);

  for (char *s = string; s != nullptr;)
    {
      s = strstr (s, from);
      if (s == nullptr)
	break;

      if ((s == string || s[-1] == '/' || s[-1] == ':')
	  && (s[from_len] == '\0' || s[from_len] == '/'
	      || s[from_len] == ':'))
	{
	  size_t offset = s - string;
	  size_t len = strlen (string);
	  char *result = (char *) xmalloc (len - from_len + to_len + 1);
	  memcpy (result, string, offset);
	  memcpy (result + offset, to, to_len);
	  strcpy (result + offset + to_len, s + from_len);
	  rpl_free (string);
	  string = result;
	  s = string + offset + to_len;
	}
      else
	s++;
    }

  *stringp = string;
}

int
count_path_elements (const char *path)
{
  int count = 0;
  const char *p = path;

  for (; *p != '\0'; ++p)
    if (*p == '/')
      ++count;

  size_t len = p - path;
  if (len > 1 && p[-1] == '/')
    --count;
  if (len > 0 && p[-1] != '/')
    ++count;
  return count;
}

const char *
strip_leading_path_elements (const char *path, int n)
{
  kiv_assert (n >= 0);
  if (n == 0)
    return path;

  const char *p = path;
  int seen = 0;
  while (seen < n)
    {
      p = strchr (p, '/');
      if (p == nullptr)
	return seen == n - 1 ? "" : nullptr;
      ++p;
      ++seen;
    }
  return p;
}

int
kiv_filename_fnmatch (const char *pattern, const char *string, int flags)
{
  kiv_assert ((flags & FNM_FILE_NAME) != 0);
  /* Backslashes are directory separators on some hosts, never escapes
     in file names.  */
  kiv_assert ((flags & FNM_NOESCAPE) != 0);
  return fnmatch (pattern, string, flags);
}

void
copy_bitwise (uint8_t *dest, uint64_t dest_offset,
	      const uint8_t *source, uint64_t source_offset,
	      uint64_t nbits, int bits_big_endian)
{
  /* Bit POS of a buffer, counted from the least (or, big-endian, the
     most) significant bit of its first byte.  */
  auto shift_of = [bits_big_endian] (uint64_t pos)
    {
      return bits_big_endian ? 7 - pos % 8 : pos % 8;
    };

  uint64_t i = 0;
  while (i < nbits)
    {
      uint64_t d = dest_offset + i;
      uint64_t s = source_offset + i;

      if (d % 8 == 0 && s % 8 == 0 && nbits - i >= 8)
	{
	  /* Whole aligned bytes in the middle: one block copy.  */
	  size_t n = (nbits - i) / 8;
	  memcpy (dest + d / 8, source + s / 8, n);
	  i += n * 8;
	  continue;
	}

      unsigned int bit = (source[s / 8] >> shift_of (s)) & 1;
      uint8_t mask = 1 << shift_of (d);
      dest[d / 8] = bit ? (dest[d / 8] | mask) : (dest[d / 8] & ~mask);
      ++i;
    }
}

static void
sigalrm_handler (int)
{
}

int
wait_to_die_with_timeout (int pid, int *status, int timeout)
{
  kiv_assert (pid > 0);
  kiv_assert (timeout >= 0);

  int waitpid_result;
  if (timeout == 0)
    waitpid_result = waitpid (pid, status, WNOHANG);
  else
    {
      struct sigaction sa, old_sa;
      sa.sa_handler = sigalrm_handler;
      sigemptyset (&sa.sa_mask);
      sa.sa_flags = 0;
      sigaction (SIGALRM, &sa, &old_sa);

      alarm (timeout);
      waitpid_result = waitpid (pid, status, 0);
      alarm (0);

      sigaction (SIGALRM, &old_sa, nullptr);
    }

  return waitpid_result == pid ? pid : -1;
}
