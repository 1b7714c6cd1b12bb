/* File-name globbing.  */

#include "zerulib/glob.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include "libtorv/libtorv.h"
#include "zerulib/fnmatch.h"
#include "zerulib/scratch-buffer.h"

namespace {

/* Bits of glob_pattern_kind.  */
enum
{
  PATTERN_WILDCARD = 1,
  PATTERN_BACKSLASH = 2,
  PATTERN_BRACKET = 4,
};

const size_t max_vector = ((size_t) 1 << 61) - 1;

int
glob_pattern_kind (const char *p, bool escapes)
{
  int kind = 0;
  for (; *p != '\0'; ++p)
    switch (*p)
      {
      case '*':
      case '?':
	return kind | PATTERN_WILDCARD;
      case '[':
	kind |= PATTERN_BRACKET;
	break;
      case ']':
	if (kind & PATTERN_BRACKET)
	  return kind | PATTERN_WILDCARD;
	break;
      case '\\':
	if (escapes)
	  {
	    kind |= PATTERN_BACKSLASH;
	    if (p[1] != '\0')
	      ++p;
	  }
	break;
      default:
	break;
      }
  return kind;
}

bool
has_magic (int kind)
{
  return (kind & (PATTERN_WILDCARD | PATTERN_BRACKET)) != 0;
}

/* The ',' or '}' that ends the brace alternative starting at P, or null
   when the braces do not balance.  */
const char *
glob_brace_alternative_end (const char *p, bool escapes)
{
  size_t depth = 0;
  for (; *p != '\0'; ++p)
    {
      if (escapes && *p == '\\')
	{
	  if (p[1] == '\0')
	    return nullptr;
	  ++p;
	  continue;
	}
      if ((*p == '}' || *p == ',') && depth == 0)
	return p;
      if (*p == '}')
	--depth;
      else if (*p == '{')
	++depth;
    }
  return nullptr;
}

int
hooked_stat (const char *path, struct stat *st, int flags,
	     const glob_t *pglob)
{
  if (flags & GLOB_DIRHOOKS)
    return pglob->gl_stat_hook (path, st);
  return stat (path, st);
}

int
hooked_lstat (const char *path, struct stat *st, int flags,
	      const glob_t *pglob)
{
  if (flags & GLOB_DIRHOOKS)
    return pglob->gl_lstat_hook (path, st);
  return lstat (path, st);
}

bool
glob_is_directory (const char *path, int flags, const glob_t *pglob)
{
  struct stat st;
  return hooked_stat (path, &st, flags, pglob) == 0 && S_ISDIR (st.st_mode);
}

int
glob_name_order (const void *a, const void *b)
{
  const char *s1 = *static_cast<char *const *> (a);
  const char *s2 = *static_cast<char *const *> (b);
  if (s1 == nullptr)
    return s2 == nullptr ? 0 : 1;
  if (s2 == nullptr)
    return -1;
  return strcoll (s1, s2);
}

char *
copy_string (const char *s)
{
  size_t len = strlen (s) + 1;
  char *p = static_cast<char *> (malloc (len));
  if (p != nullptr)
    memcpy (p, s, len);
  return p;
}

char *
join3 (const char *a, const char *sep, const char *b)
{
  size_t la = strlen (a), ls = strlen (sep), lb = strlen (b);
  char *p = static_cast<char *> (malloc (la + ls + lb + 1));
  if (p == nullptr)
    return nullptr;
  memcpy (p, a, la);
  memcpy (p + la, sep, ls);
  memcpy (p + la + ls, b, lb + 1);
  return p;
}

/* Put DIRNAME and "/" in front of the COUNT names at ARRAY.  On failure
   the names not yet replaced are left as they are, still owned by the
   vector.  */
bool
glob_prefix_names (const char *dirname, char **array, size_t count)
{
  const char *prefix = strcmp (dirname, "/") == 0 ? "" : dirname;
  for (size_t i = 0; i < count; i++)
    {
      char *joined = join3 (prefix, "/", array[i]);
      if (joined == nullptr)
	return false;
      rpl_free (array[i]);
      array[i] = joined;
    }
  return true;
}

/* Grow PGLOB's vector by MORE slots plus the terminator.  */
bool
grow_vector (glob_t *pglob, size_t more)
{
  size_t used = pglob->gl_offs + pglob->gl_pathc;
  if (used >= max_vector - 1 || more >= max_vector - 1 - used)
    return false;
  char **v = static_cast<char **> (realloc (pglob->gl_pathv,
					   (used + more + 1)
					   * sizeof (char *)));
  if (v == nullptr)
    return false;
  if (pglob->gl_pathv == nullptr)
    for (size_t i = 0; i < pglob->gl_offs; i++)
      v[i] = nullptr;
  pglob->gl_pathv = v;
  return true;
}

/* Append NAME (taken over) to PGLOB's results.  */
int
append_name (glob_t *pglob, char *name)
{
  if (!grow_vector (pglob, 1))
    {
      rpl_free (name);
      rpl_globfree (pglob);
      pglob->gl_pathc = 0;
      return GLOB_NOSPACE;
    }
  pglob->gl_pathv[pglob->gl_offs + pglob->gl_pathc++] = name;
  pglob->gl_pathv[pglob->gl_offs + pglob->gl_pathc] = nullptr;
  return 0;
}

/* Names collected from one directory, in blocks: the first in the
   caller's frame, each further one on the heap with twice the slots.  */
struct name_block
{
  name_block *next;	/* The block before this one.  */
  size_t count;
  size_t slots;
  char **names;
};

/* The home directory of USER, or of the user logged in when USER is
   null, as a heap string; null when there is none.  The name and the
   password record are read into BUF, which grows as needed; *NOSPACE is
   set when it cannot.  */
char *
home_directory (const char *user, scratch_buffer *buf, bool *nospace)
{
  *nospace = false;
  for (;;)
    {
      char *data = static_cast<char *> (buf->data);
      const char *name = user;
      size_t used = 0;
      int err = 0;
      if (name == nullptr)
	{
	  err = getlogin_r (data, buf->length);
	  if (err == 0)
	    {
	      /* The record's strings go after the name.  */
	      name = data;
	      used = strlen (data) + 1;
	    }
	}
      if (err == 0)
	{
	  struct passwd rec, *found = nullptr;
	  err = getpwnam_r (name, &rec, data + used, buf->length - used,
			    &found);
	  if (err == 0)
	    {
	      if (found == nullptr || found->pw_dir == nullptr)
		return nullptr;
	      char *home = copy_string (found->pw_dir);
	      *nospace = home == nullptr;
	      return home;
	    }
	}
      /* Any failure but a short buffer counts as no such user.  */
      if (err != ERANGE)
	return nullptr;
      if (!zl_scratch_buffer_grow (buf))
	{
	  *nospace = true;
	  return nullptr;
	}
    }
}

int glob_in_dir (const char *pattern, const char *directory, int flags,
		 int (*errfunc) (const char *, int), glob_t *pglob);

} // namespace

void
rpl_globfree (glob_t *pglob)
{
  if (pglob->gl_pathv == nullptr)
    return;
  for (size_t i = 0; i < pglob->gl_pathc; i++)
    rpl_free (pglob->gl_pathv[pglob->gl_offs + i]);
  rpl_free (pglob->gl_pathv);
  pglob->gl_pathv = nullptr;
}

namespace {

/* Read DIRECTORY and add the names that match PATTERN (one component).  */
int
glob_in_dir (const char *pattern, const char *directory, int flags,
	     int (*errfunc) (const char *, int), glob_t *pglob)
{
  const bool escapes = !(flags & GLOB_NOESCAPE);
  const bool hooks = (flags & GLOB_DIRHOOKS) != 0;

  char *init_names[64];
  name_block first { nullptr, 0, 64, init_names };
  name_block *block = &first;
  size_t nfound = 0;
  int status = 0;
  void *stream = nullptr;

  scratch_buffer joined;
  zl_scratch_buffer_init (&joined);

  int kind = glob_pattern_kind (pattern, escapes);
  if (kind == 0 && (flags & (GLOB_NOCHECK | GLOB_PLAINASIS)))
    flags |= GLOB_NOCHECK;
  else if (kind == 0)
    {
      char *fullname = join3 (directory, "/", pattern);
      if (fullname == nullptr)
	return GLOB_NOSPACE;
      struct stat st;
      if (hooked_lstat (fullname, &st, flags, pglob) == 0
	  || errno == EOVERFLOW)
	flags |= GLOB_NOCHECK;
      rpl_free (fullname);
    }
  else
    {
      stream = hooks ? pglob->gl_opendir_hook (directory)
		     : static_cast<void *> (opendir (directory));
      if (stream == nullptr)
	{
	  if (errno != ENOTDIR
	      && ((errfunc != nullptr && errfunc (directory, errno) != 0)
		  || (flags & GLOB_ERR)))
	    return GLOB_ABORTED;
	}
      else
	{
	  int fnm_flags = ((flags & GLOB_DOTFILES) ? 0 : FNM_PERIOD)
			  | ((flags & GLOB_NOESCAPE) ? FNM_NOESCAPE : 0);
	  int dfd = hooks ? -1 : dirfd (static_cast<DIR *> (stream));
	  flags |= GLOB_HADMAGIC;

	  for (;;)
	    {
	      struct dirent *d
		= hooks ? pglob->gl_readdir_hook (stream)
			: readdir (static_cast<DIR *> (stream));
	      if (d == nullptr)
		break;

	      if (flags & GLOB_DIRSONLY)
		{
		  unsigned char type = d->d_type;
		  if (type == DT_UNKNOWN || type == DT_LNK)
		    {
		      bool isdir;
		      if (hooks || dfd < 0)
			{
			  size_t dlen = strlen (directory);
			  size_t nlen = strlen (d->d_name);
			  bool slash = dlen > 0 && directory[dlen - 1] == '/';
			  if (!zl_scratch_buffer_set_array_size
				(&joined, dlen + nlen + 2, 1))
			    {
			      status = GLOB_NOSPACE;
			      break;
			    }
			  char *buf = static_cast<char *> (joined.data);
			  memcpy (buf, directory, dlen);
			  size_t at = dlen;
			  if (!slash)
			    buf[at++] = '/';
			  memcpy (buf + at, d->d_name, nlen + 1);
			  isdir = glob_is_directory (buf, flags, pglob);
			}
		      else
			{
			  struct stat st;
			  isdir = fstatat (dfd, d->d_name, &st, 0) == 0
				  && S_ISDIR (st.st_mode);
			}
		      if (!isdir)
			continue;
		    }
		  else if (type != DT_DIR)
		    continue;
		}

	      if (rpl_fnmatch (pattern, d->d_name, fnm_flags) != 0)
		continue;

	      if (block->count == block->slots)
		{
		  size_t slots;
		  name_block *nb = nullptr;
		  if (!__builtin_mul_overflow (block->slots, (size_t) 2, &slots)
		      && slots < SIZE_MAX / sizeof (char *))
		    nb = static_cast<name_block *>
		      (malloc (sizeof (name_block) + slots * sizeof (char *)));
		  if (nb == nullptr)
		    {
		      status = GLOB_NOSPACE;
		      break;
		    }
		  nb->next = block;
		  nb->count = 0;
		  nb->slots = slots;
		  nb->names = reinterpret_cast<char **> (nb + 1);
		  block = nb;
		}
	      char *copy = copy_string (d->d_name);
	      if (copy == nullptr)
		{
		  status = GLOB_NOSPACE;
		  break;
		}
	      block->names[block->count++] = copy;
	      nfound++;
	      if (pglob->gl_offs + nfound >= SIZE_MAX - 1)
		{
		  status = GLOB_NOSPACE;
		  break;
		}
	    }
	}
    }

  if (status == 0 && nfound == 0 && (flags & GLOB_NOCHECK))
    {
      char *copy = copy_string (pattern);
      if (copy == nullptr)
	status = GLOB_NOSPACE;
      else
	{
	  first.names[first.count++] = copy;
	  nfound = 1;
	}
    }

  if (status == 0 && nfound == 0)
    status = GLOB_NOMATCH;

  if (status == 0)
    {
      if (!grow_vector (pglob, nfound))
	status = GLOB_NOSPACE;
      else
	{
	  char **out = pglob->gl_pathv + pglob->gl_offs + pglob->gl_pathc;
	  for (name_block *b = block; b != nullptr; b = b->next)
	    for (size_t i = 0; i < b->count; i++)
	      *out++ = b->names[i];
	  pglob->gl_pathc += nfound;
	  *out = nullptr;
	  pglob->gl_result_flags = flags;
	}
    }

  /* Free the heap blocks, and on failure every name collected.  */
  for (name_block *b = block; b != nullptr;)
    {
      name_block *older = b->next;
      if (status != 0)
	for (size_t i = 0; i < b->count; i++)
	  rpl_free (b->names[i]);
      if (b != &first)
	rpl_free (b);
      else
	assert (older == nullptr);
      b = older;
    }

  if (stream != nullptr)
    {
      int saved = errno;
      if (hooks)
	pglob->gl_closedir_hook (stream);
      else
	closedir (static_cast<DIR *> (stream));
      errno = saved;
    }
  zl_scratch_buffer_free (&joined);
  return status;
}

/* Glob each brace alternative of PATTERN in turn, adding to PGLOB.
   *EXPANDED is false when the pattern is to be globbed as it is: it has no
   braces, they do not balance (*FLAGS then loses GLOB_BRACES), or no
   alternative matched and GLOB_NOCHECK or GLOB_PLAINASIS asks for the
   pattern itself.  */
int
glob_braces (const char *pattern, int *flags,
	     int (*errfunc) (const char *, int), glob_t *pglob,
	     bool *expanded)
{
  const bool escapes = !(*flags & GLOB_NOESCAPE);
  *expanded = false;

  const char *begin = pattern;
  for (; *begin != '\0' && *begin != '{'; ++begin)
    if (escapes && *begin == '\\' && begin[1] != '\0')
      ++begin;
  if (*begin != '{')
    return 0;

  const char *next = glob_brace_alternative_end (begin + 1, escapes);
  const char *rest = next;
  while (rest != nullptr && *rest != '}')
    rest = glob_brace_alternative_end (rest + 1, escapes);
  if (rest == nullptr)
    {
      /* Unbalanced: the braces are ordinary characters.  */
      *flags &= ~GLOB_BRACES;
      return 0;
    }
  ++rest;

  /* Prefix, one alternative and the rest: shorter than the pattern by
     the two braces at least.  */
  char *onealt = static_cast<char *> (malloc (strlen (pattern) - 1));
  if (onealt == nullptr)
    {
      *expanded = true;
      return GLOB_NOSPACE;
    }
  memcpy (onealt, pattern, begin - pattern);
  char *alt_start = onealt + (begin - pattern);
  size_t rest_len = strlen (rest) + 1;
  size_t firstc = pglob->gl_pathc;
  const int alt_flags = ((*flags & ~(GLOB_NOCHECK | GLOB_PLAINASIS))
			 | GLOB_APPEND);

  for (const char *p = begin + 1;; p = next + 1)
    {
      if (p != begin + 1)
	{
	  next = glob_brace_alternative_end (p, escapes);
	  assert (next != NULL);
	}
      memcpy (alt_start, p, next - p);
      memcpy (alt_start + (next - p), rest, rest_len);
      int result = rpl_glob (onealt, alt_flags, errfunc, pglob);
      if (result != 0 && result != GLOB_NOMATCH)
	{
	  rpl_free (onealt);
	  if (!(*flags & GLOB_APPEND))
	    {
	      rpl_globfree (pglob);
	      pglob->gl_pathc = 0;
	    }
	  *expanded = true;
	  return result;
	}
      if (*next == '}')
	break;
    }
  rpl_free (onealt);

  if (pglob->gl_pathc != firstc)
    {
      *expanded = true;
      return 0;
    }
  if (!(*flags & (GLOB_NOCHECK | GLOB_PLAINASIS)))
    {
      *expanded = true;
      return GLOB_NOMATCH;
    }
  return 0;
}

/* The directory part DIRNAME ("~..." ) with the home directory in place
   of "~" or "~user", in *EXPANDED (a heap string), or null in *EXPANDED
   when it stays as written.  HAVE_FILE_PART says whether a file part
   follows it.  Returns 0, GLOB_NOMATCH (a home that cannot be found, with
   GLOB_HOMEDIR_STRICT) or GLOB_NOSPACE.  */
int
expand_home (const char *dirname, bool have_file_part, int flags,
	     char **expanded)
{
  const bool escapes = !(flags & GLOB_NOESCAPE);
  scratch_buffer buf;
  zl_scratch_buffer_init (&buf);
  bool nospace = false;
  *expanded = nullptr;

  if (dirname[1] == '\0' || dirname[1] == '/'
      || (escapes && dirname[1] == '\\'
	  && (dirname[2] == '\0' || dirname[2] == '/')))
    {
      char *home_copy = nullptr;
      const char *home = getenv ("HOME");
      if (home == nullptr || home[0] == '\0')
	{
	  home_copy = home_directory (nullptr, &buf, &nospace);
	  home = home_copy;
	}
      zl_scratch_buffer_free (&buf);
      if (nospace)
	return GLOB_NOSPACE;
      if (home == nullptr || home[0] == '\0')
	{
	  rpl_free (home_copy);
	  home_copy = nullptr;
	  if (flags & GLOB_HOMEDIR_STRICT)
	    return GLOB_NOMATCH;
	  home = "~";
	}
      *expanded = join3 (home, "", dirname + 1);
      rpl_free (home_copy);
      return *expanded != nullptr ? 0 : GLOB_NOSPACE;
    }

  /* ~user: the name runs to the first "/".  */
  const char *end_name = strchr (dirname, '/');
  const char *name_end = end_name != nullptr
			 ? end_name : dirname + strlen (dirname);
  char *user = static_cast<char *> (malloc (name_end - dirname));
  if (user == nullptr)
    return GLOB_NOSPACE;
  size_t u = 0;
  for (const char *p = dirname + 1; p < name_end; ++p)
    {
      if (escapes && *p == '\\')
	{
	  if (p + 1 == name_end)
	    {
	      /* A backslash that ends the name escapes nothing.  */
	      if (!have_file_part)
		user[u++] = '\\';
	      continue;
	    }
	  ++p;
	}
      user[u++] = *p;
    }
  user[u] = '\0';

  char *home = home_directory (user, &buf, &nospace);
  rpl_free (user);
  zl_scratch_buffer_free (&buf);
  if (nospace)
    return GLOB_NOSPACE;
  if (home == nullptr)
    return (flags & GLOB_HOMEDIR_STRICT) ? GLOB_NOMATCH : 0;

  *expanded = join3 (home, "", end_name != nullptr ? end_name : "");
  rpl_free (home);
  return *expanded != nullptr ? 0 : GLOB_NOSPACE;
}

/* Remove escaping backslashes in place: each backslash is dropped and
   the character after it kept.  */
void
unescape (char *s)
{
  char *out = s;
  for (char *p = s; *p != '\0'; ++p)
    {
      if (*p == '\\' && p[1] != '\0')
	++p;
      *out++ = *p;
    }
  *out = '\0';
}

/* Whether S ends in a backslash that is not itself escaped.  */
bool
ends_in_lone_backslash (const char *s)
{
  size_t len = strlen (s), n = 0;
  while (n < len && s[len - 1 - n] == '\\')
    n++;
  return (n & 1) != 0;
}

/* Owns the heap strings rpl_glob makes along the way.  */
struct owned_strings
{
  char *dirname = nullptr;
  ~owned_strings () { rpl_free (dirname); }

  void set_dirname (char *s)
  {
    rpl_free (dirname);
    dirname = s;
  }
};

} // namespace

int
rpl_glob (const char *pattern, int flags,
	  int (*errfunc) (const char *, int), glob_t *pglob)
{
  if (pattern == nullptr || pglob == nullptr || (flags & GLOB_HADMAGIC)
      || (flags & ~0x7fff) != 0)
    {
      errno = EINVAL;
      return -1;
    }

  const bool escapes = !(flags & GLOB_NOESCAPE);
  size_t patlen = strlen (pattern);
  if (patlen > 0 && pattern[patlen - 1] == '/')
    flags |= GLOB_DIRSONLY;

  if (!(flags & GLOB_DOOFFS))
    pglob->gl_offs = 0;
  if (!(flags & GLOB_APPEND))
    {
      pglob->gl_pathc = 0;
      pglob->gl_pathv = nullptr;
      if (flags & GLOB_DOOFFS)
	{
	  if (pglob->gl_offs >= max_vector)
	    return GLOB_NOSPACE;
	  pglob->gl_pathv = static_cast<char **>
	    (malloc ((pglob->gl_offs + 1) * sizeof (char *)));
	  if (pglob->gl_pathv == nullptr)
	    return GLOB_NOSPACE;
	  for (size_t i = 0; i <= pglob->gl_offs; i++)
	    pglob->gl_pathv[i] = nullptr;
	}
    }

  if (flags & GLOB_BRACES)
    {
      bool expanded;
      int result = glob_braces (pattern, &flags, errfunc, pglob, &expanded);
      if (expanded)
	return result;
    }

  const size_t oldcount = pglob->gl_pathc + pglob->gl_offs;
  const int orig_flags = flags;
  owned_strings owned;
  const char *dirname;
  const char *filename = strrchr (pattern, '/');
  size_t dirlen;
  bool dirname_modified = false;
  bool magic = false;
  int status = 0;

  if (filename == nullptr)
    {
      if ((flags & (GLOB_HOMEDIR | GLOB_HOMEDIR_STRICT)) && pattern[0] == '~')
	{
	  dirname = pattern;
	  dirlen = patlen;
	  filename = nullptr;
	}
      else
	{
	  if (pattern[0] == '\0')
	    goto no_matches;
	  filename = pattern;
	  dirname = ".";
	  dirlen = 0;
	}
    }
  else if (filename == pattern
	   || (filename == pattern + 1 && pattern[0] == '\\' && escapes))
    {
      dirname = "/";
      dirlen = 1;
      ++filename;
    }
  else
    {
      dirlen = filename - pattern;
      char *copy = static_cast<char *> (malloc (dirlen + 1));
      if (copy == nullptr)
	return GLOB_NOSPACE;
      memcpy (copy, pattern, dirlen);
      copy[dirlen] = '\0';
      owned.set_dirname (copy);
      dirname = copy;
      ++filename;

      if (filename[0] == '\0' && dirlen > 1)
	{
	  /* "dir/": glob the directory part alone, marked.  */
	  int dir_flags = flags;
	  if (escapes && ends_in_lone_backslash (copy))
	    {
	      copy[dirlen - 1] = '\0';
	      dir_flags &= ~(GLOB_NOCHECK | GLOB_PLAINASIS);
	    }
	  /* The inner call sets the result vector up afresh.  */
	  if (!(flags & GLOB_APPEND))
	    rpl_globfree (pglob);
	  int val = rpl_glob (copy, dir_flags | GLOB_MARK, errfunc, pglob);
	  if (val == 0)
	    pglob->gl_result_flags = ((pglob->gl_result_flags & ~GLOB_MARK)
				      | (orig_flags & GLOB_MARK));
	  else if (val == GLOB_NOMATCH && dir_flags != flags)
	    goto no_matches;
	  return val;
	}
    }

  if ((flags & (GLOB_HOMEDIR | GLOB_HOMEDIR_STRICT)) && dirname[0] == '~')
    {
      char *expanded;
      status = expand_home (dirname, filename != nullptr, flags, &expanded);
      if (status != 0)
	return status;
      if (expanded != nullptr)
	{
	  owned.set_dirname (expanded);
	  dirname = expanded;
	  dirname_modified = true;
	  if (dirlen != 0)
	    dirlen = strlen (dirname);
	}
    }

  if (filename == nullptr)
    {
      /* "~" or "~user" alone: the directory itself, unchecked.  */
      char *name;
      if ((flags & GLOB_MARK) && glob_is_directory (dirname, flags, pglob))
	name = join3 (dirname, "/", "");
      else
	name = copy_string (dirname);
      if (name == nullptr)
	{
	  rpl_globfree (pglob);
	  pglob->gl_pathc = 0;
	  return GLOB_NOSPACE;
	}
      status = append_name (pglob, name);
      if (status != 0)
	return status;
      pglob->gl_result_flags = flags;
      return 0;
    }

  {
    int kind = glob_pattern_kind (dirname, escapes);
    if (has_magic (kind))
      {
	if (escapes && ends_in_lone_backslash (dirname))
	  {
	    if (owned.dirname == nullptr || owned.dirname != dirname)
	      {
		char *copy = copy_string (dirname);
		if (copy == nullptr)
		  return GLOB_NOSPACE;
		owned.set_dirname (copy);
		dirname = copy;
	      }
	    owned.dirname[strlen (owned.dirname) - 1] = '\0';
	  }

	glob_t dirs;
	memset (&dirs, 0, sizeof dirs);
	dirs.gl_closedir_hook = pglob->gl_closedir_hook;
	dirs.gl_readdir_hook = pglob->gl_readdir_hook;
	dirs.gl_opendir_hook = pglob->gl_opendir_hook;
	dirs.gl_lstat_hook = pglob->gl_lstat_hook;
	dirs.gl_stat_hook = pglob->gl_stat_hook;
	status = rpl_glob (dirname,
			   (flags & (GLOB_ERR | GLOB_NOESCAPE | GLOB_DIRHOOKS))
			   | GLOB_NOSORT | GLOB_DIRSONLY,
			   errfunc, &dirs);
	if (status != 0)
	  {
	    rpl_globfree (&dirs);
	    if (status == GLOB_NOMATCH && (flags & GLOB_NOCHECK))
	      goto no_matches;
	    return status;
	  }

	for (size_t i = 0; i < dirs.gl_pathc; ++i)
	  {
	    size_t old_pathc = pglob->gl_pathc;
	    status = glob_in_dir (filename, dirs.gl_pathv[i],
				  ((flags | GLOB_APPEND)
				   & ~(GLOB_NOCHECK | GLOB_PLAINASIS)),
				  errfunc, pglob);
	    if (status == GLOB_NOMATCH)
	      continue;
	    if (status != 0)
	      {
		rpl_globfree (&dirs);
		rpl_globfree (pglob);
		pglob->gl_pathc = 0;
		return status;
	      }
	    if (!glob_prefix_names (dirs.gl_pathv[i],
				    &pglob->gl_pathv[pglob->gl_offs
						     + old_pathc],
				    pglob->gl_pathc - old_pathc))
	      {
		rpl_globfree (&dirs);
		rpl_globfree (pglob);
		pglob->gl_pathc = 0;
		return GLOB_NOSPACE;
	      }
	  }

	magic = true;
	rpl_globfree (&dirs);
	if (pglob->gl_pathc + pglob->gl_offs == oldcount)
	  goto no_matches;
      }
    else
      {
	if (kind & PATTERN_BACKSLASH)
	  {
	    if (owned.dirname == nullptr || owned.dirname != dirname)
	      {
		char *copy = copy_string (dirname);
		if (copy == nullptr)
		  return GLOB_NOSPACE;
		owned.set_dirname (copy);
		dirname = copy;
	      }
	    unescape (owned.dirname);
	    dirname_modified = true;
	  }
	int in_flags = flags;
	if (dirname_modified)
	  in_flags &= ~(GLOB_NOCHECK | GLOB_PLAINASIS);

	size_t old_pathc = pglob->gl_pathc;
	status = glob_in_dir (filename, dirname, in_flags, errfunc, pglob);
	if (status != 0)
	  {
	    if (status == GLOB_NOMATCH && in_flags != flags
		&& pglob->gl_pathc + pglob->gl_offs == oldcount)
	      goto no_matches;
	    return status;
	  }
	magic = (pglob->gl_result_flags & GLOB_HADMAGIC) != 0;

	if (dirlen > 0
	    && !glob_prefix_names (dirname,
				   &pglob->gl_pathv[pglob->gl_offs
						    + old_pathc],
				   pglob->gl_pathc - old_pathc))
	  {
	    rpl_globfree (pglob);
	    pglob->gl_pathc = 0;
	    return GLOB_NOSPACE;
	  }
      }
  }
  pglob->gl_result_flags = orig_flags | (magic ? GLOB_HADMAGIC : 0);
  goto finish;

no_matches:
  flags = orig_flags;
  if (pglob->gl_pathc + pglob->gl_offs == oldcount)
    {
      if (!(flags & GLOB_NOCHECK))
	return GLOB_NOMATCH;
      char *copy = copy_string (pattern);
      if (copy == nullptr)
	{
	  rpl_globfree (pglob);
	  pglob->gl_pathc = 0;
	  return GLOB_NOSPACE;
	}
      status = append_name (pglob, copy);
      if (status != 0)
	return status;
      pglob->gl_result_flags = flags;
    }

finish:
  if (flags & GLOB_MARK)
    {
      for (size_t i = oldcount; i < pglob->gl_pathc + pglob->gl_offs; ++i)
	if (glob_is_directory (pglob->gl_pathv[i], flags, pglob))
	  {
	    size_t len = strlen (pglob->gl_pathv[i]);
	    char *grown = static_cast<char *>
	      (realloc (pglob->gl_pathv[i], len + 2));
	    if (grown == nullptr)
	      {
		rpl_globfree (pglob);
		pglob->gl_pathc = 0;
		return GLOB_NOSPACE;
	      }
	    grown[len] = '/';
	    grown[len + 1] = '\0';
	    pglob->gl_pathv[i] = grown;
	  }
    }

  if (!(flags & GLOB_NOSORT))
    qsort (&pglob->gl_pathv[oldcount],
	   pglob->gl_pathc + pglob->gl_offs - oldcount, sizeof (char *),
	   glob_name_order);

  return 0;
}
