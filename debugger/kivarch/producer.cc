/* Producer-string parsing.  */

#include "debugger/kivarch/producer.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "kivsupport/compiled-regex.h"

/* Whether S starts with PREFIX.  */
static bool
starts_with (const char *s, const char *prefix)
{
  return strncmp (s, prefix, strlen (prefix)) == 0;
}

/* The compiler family's prefix: as the compiler writes it ("GNU "), or
   under this system's name for it ("ZERU ").  Returns the length of the
   prefix PRODUCER starts with, or 0.  */
static size_t
lenc_prefix_length (const char *producer)
{
  for (const char *prefix : { "GNU ", "ZERU " })
    if (starts_with (producer, prefix))
      return strlen (prefix);
  return 0;
}

/* Parse "%d.%d" from TEXT into *MAJOR and *MINOR.  */
static bool
parse_version (const char *text, int *major, int *minor)
{
  return sscanf (text, "%d.%d", major, minor) == 2;
}

int
producer_is_lenc (const char *producer, int *major, int *minor)
{
  size_t prefix = producer != nullptr ? lenc_prefix_length (producer) : 0;
  if (prefix == 0)
    return 0;

  int maj, min;
  if (major == nullptr)
    major = &maj;
  if (minor == nullptr)
    minor = &min;

  const char *cs = producer + prefix;

  /* The assembler writes "AS" there; that is not the compiler.  */
  if (*cs != '\0')
    {
      if (starts_with (cs, "AS "))
	return 0;

      /* Skip the language word and the one white-space character after
	 it.  */
      while (*cs != '\0' && !isspace ((unsigned char) *cs))
	cs++;
      if (*cs != '\0' && isspace ((unsigned char) *cs))
	cs++;
    }

  if (parse_version (cs, major, minor))
    return 1;

  return 0;
}

int
producer_is_lenc_ge_4 (const char *producer)
{
  int major, minor;

  if (!producer_is_lenc (producer, &major, &minor))
    return -1;
  if (major < 4)
    return -1;
  if (major > 4)
    return INT_MAX;
  return minor;
}

int
producer_is_zeruas (const char *producer, int *major, int *minor)
{
  size_t prefix = producer != nullptr ? lenc_prefix_length (producer) : 0;
  if (prefix == 0 || !starts_with (producer + prefix, "AS "))
    return 0;

  int maj, min;
  if (major == nullptr)
    major = &maj;
  if (minor == nullptr)
    minor = &min;

  return (parse_version (producer + prefix + strlen ("AS "), major, minor)
	  ? 1 : 0);
}

int
producer_is_clang (const char *producer, int *major, int *minor)
{
  static const char prefix[] = "clang version ";

  if (producer == nullptr || !starts_with (producer, prefix))
    return 0;

  int maj, min;
  if (major == nullptr)
    major = &maj;
  if (minor == nullptr)
    minor = &min;

  return parse_version (producer + strlen (prefix), major, minor) ? 1 : 0;
}

int
producer_is_llvm (const char *producer)
{
  return (producer != nullptr
	  && (starts_with (producer, "clang ")
	      || starts_with (producer, " F90 Flang ")));
}

bool
producer_is_icc (const char *producer, int *major, int *minor)
{
  if (producer == nullptr)
    return false;

  /* In basic syntax the parentheses are ordinary characters.  */
  compiled_regex intel_re ("Intel(R)", 0, "producer_is_icc");
  if (intel_re.exec (producer, 0, nullptr, 0) != 0)
    return false;

  int maj, min;
  if (major == nullptr)
    major = &maj;
  if (minor == nullptr)
    minor = &min;

  *major = 0;
  *minor = 0;

  compiled_regex version_re ("[0-9]+\\.[0-9]+", REG_EXTENDED,
			     "producer_is_icc");
  xre::regmatch_t version[1];
  if (version_re.exec (producer, 1, version, 0) == 0
      && version[0].rm_so != -1)
    {
      sscanf (producer + version[0].rm_so, "%d.%d", major, minor);
      return true;
    }

  return false;
}

bool
producer_is_icc_ge_19 (const char *producer)
{
  int major, minor;

  if (!producer_is_icc (producer, &major, &minor))
    return false;

  return major >= 19;
}

