/* Relocating configured directories to where the program actually runs:
   the program's own directory, then the way from the configured bin
   prefix to the configured prefix.  */

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "libtorv/libtorv.h"

static void
free_components (char **components)
{
  if (components == nullptr)
    return;
  for (char **p = components; *p != nullptr; p++)
    std::free (*p);
  std::free (components);
}

char **
path_components_split (const char *path, int *count)
{
  if (path == nullptr || *path == '\0')
    return nullptr;

  /* Each component ends with the separator run that follows it.  */
  int n = 0;
  for (const char *p = path; *p != '\0';)
    {
      while (*p != '\0' && *p != '/')
	p++;
      while (*p == '/')
	p++;
      n++;
    }

  char **components = (char **) std::calloc ((size_t) n + 1, sizeof (char *));
  if (components == nullptr)
    return nullptr;
  int i = 0;
  for (const char *p = path; *p != '\0'; i++)
    {
      const char *start = p;
      while (*p != '\0' && *p != '/')
	p++;
      while (*p == '/')
	p++;
      components[i] = strndup (start, (size_t) (p - start));
      if (components[i] == nullptr)
	{
	  free_components (components);
	  return nullptr;
	}
    }
  if (count != nullptr)
    *count = n;
  return components;
}

/* The first executable regular file named PROGRAM along PATH, as a new
   string; a copy of PROGRAM when there is none.  Null only when memory
   runs out.  */
static char *
search_path (const char *program)
{
  const char *path = std::getenv ("PATH");
  if (path == nullptr || std::strchr (program, '/') != nullptr)
    return strdup (program);

  size_t path_length = std::strlen (path) + 1;
  size_t room = (path_length > 2 ? path_length : 2) + std::strlen (program) + 1;
  char *candidate = (char *) std::malloc (room);
  if (candidate == nullptr)
    return strdup (program);

  for (const char *element = path;;)
    {
      const char *end = std::strchr (element, ':');
      size_t length = end != nullptr ? (size_t) (end - element)
				     : std::strlen (element);
      if (length == 0)
	std::strcpy (candidate, "./");
      else
	{
	  std::memcpy (candidate, element, length);
	  candidate[length] = '\0';
	  if (candidate[length - 1] != '/')
	    std::strcat (candidate, "/");
	}
      std::strcat (candidate, program);

      struct stat st;
      if (access (candidate, X_OK) == 0 && stat (candidate, &st) == 0
	  && S_ISREG (st.st_mode))
	return candidate;

      if (end == nullptr)
	break;
      element = end + 1;
    }
  std::free (candidate);
  return strdup (program);
}

static char *
relative_prefix_compute (const char *program, const char *bin_prefix,
			 const char *prefix, bool resolve_links)
{
  if (program == nullptr || bin_prefix == nullptr || prefix == nullptr)
    return nullptr;

  char *found = search_path (program);
  if (found == nullptr)
    return nullptr;
  char *full_program;
  if (resolve_links)
    {
      full_program = lrealpath (found);
      std::free (found);
    }
  else
    full_program = found;
  if (full_program == nullptr)
    return nullptr;

  char *result = nullptr;
  char **program_dirs = nullptr, **bin_dirs = nullptr, **prefix_dirs = nullptr;
  int program_count = 0, bin_count = 0, prefix_count = 0;

  program_dirs = path_components_split (full_program, &program_count);
  bin_dirs = path_components_split (bin_prefix, &bin_count);
  std::free (full_program);
  if (program_dirs == nullptr || bin_dirs == nullptr)
    goto done;

  /* Drop the program file itself.  */
  program_count--;
  std::free (program_dirs[program_count]);
  program_dirs[program_count] = nullptr;

  if (program_count == bin_count)
    {
      if (program_count <= 0)
	goto done;
      int i = 0;
      while (i < bin_count && std::strcmp (program_dirs[i], bin_dirs[i]) == 0)
	i++;
      /* The program still sits where it was configured to.  */
      if (i == bin_count)
	goto done;
    }

  prefix_dirs = path_components_split (prefix, &prefix_count);
  if (prefix_dirs == nullptr)
    goto done;

  {
    int common = 0;
    int limit = bin_count < prefix_count ? bin_count : prefix_count;
    while (common < limit
	   && std::strcmp (bin_dirs[common], prefix_dirs[common]) == 0)
      common++;
    if (common == 0)
      goto done;

    size_t length = 0;
    for (int i = 0; i < program_count; i++)
      length += std::strlen (program_dirs[i]);
    length += 3 * (size_t) (bin_count - common);
    for (int i = common; i < prefix_count; i++)
      length += std::strlen (prefix_dirs[i]);

    result = (char *) std::malloc (length + 1);
    if (result == nullptr)
      goto done;
    char *out = result;
    for (int i = 0; i < program_count; i++)
      out = stpcpy (out, program_dirs[i]);
    for (int i = common; i < bin_count; i++)
      out = stpcpy (out, "../");
    for (int i = common; i < prefix_count; i++)
      out = stpcpy (out, prefix_dirs[i]);
    *out = '\0';
  }

 done:
  free_components (program_dirs);
  free_components (bin_dirs);
  free_components (prefix_dirs);
  return result;
}

char *
make_relative_prefix (const char *program, const char *bin_prefix,
		      const char *prefix)
{
  return relative_prefix_compute (program, bin_prefix, prefix, true);
}

char *
make_relative_prefix_ignore_links (const char *program,
				   const char *bin_prefix,
				   const char *prefix)
{
  return relative_prefix_compute (program, bin_prefix, prefix, false);
}
