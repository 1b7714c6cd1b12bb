/* The target list, the default and associated vectors, and selection of
   a vector by name or configuration triplet.

   Vectors are referenced weakly: a format whose back end is not part of
   the build is simply absent from the lists.  A weak reference does not
   make a static link pull a back end's object file out of the library:
   target-built.cc refers strongly to the vectors that are built, and this
   file refers to it.  */

#include "mirt/mirt.h"

#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <vector>

#define MIRT_TARGET_VECTOR(id) \
  extern const mirt_target id __attribute__ ((weak));
#include "mirt/target-list.def"
#include "mirt/target-extra.def"
#undef MIRT_TARGET_VECTOR

extern const mirt_target *const _mirt_built_vectors[];

namespace {

/* Keeps the strong references of target-built.cc in every link.  */
[[maybe_unused]] const void *const pull_built_vectors __attribute__ ((used))
  = _mirt_built_vectors;

const mirt_target *const full_target_list[] = {
#define MIRT_TARGET_VECTOR(id) &id,
#include "mirt/target-list.def"
#undef MIRT_TARGET_VECTOR
};

const mirt_target *const full_associated_list[] = {
  &x86_64_elf64_fbsd_vec, &i386_elf32_fbsd_vec, &iamcu_elf32_vec,
  &i386_coff_vec, &i386_pei_vec, &x86_64_pe_vec, &x86_64_pei_vec,
  &i386_elf32_vec, &x86_64_elf64_vec, &elf64_le_vec, &elf64_be_vec,
  &elf32_le_vec, &elf32_be_vec,
};

struct triplet
{
  const char *pattern;
  bool has_vector;
  const mirt_target *vector;	/* Null when its back end is absent.  */
};

#define MIRT_TRIPLET(pattern, id) { pattern, true, &id },
#define MIRT_TRIPLET_NEXT(pattern) { pattern, false, nullptr },
const triplet triplets[] = {
#include "mirt/target-triplets.def"
#undef MIRT_TRIPLET
#undef MIRT_TRIPLET_NEXT
};

/* The present vectors of LIST in order, ended by null.  */
std::vector<const mirt_target *>
compact (const mirt_target *const *list, size_t n)
{
  std::vector<const mirt_target *> out;
  for (size_t i = 0; i < n; i++)
    if (list[i] != nullptr)
      out.push_back (list[i]);
  out.push_back (nullptr);
  return out;
}

std::vector<const mirt_target *> builtin_targets
  = compact (full_target_list,
	     sizeof full_target_list / sizeof full_target_list[0]);
std::vector<const mirt_target *> builtin_associated
  = compact (full_associated_list,
	     sizeof full_associated_list / sizeof full_associated_list[0]);

mirt_link_plugin_recogniser link_plugin_recogniser;

/* Steps shared by selection and changing the default: exact name, then
   triplet patterns.  */
const mirt_target *
find_by_name (const char *name)
{
  for (const mirt_target *const *t = mirt_target_vector; *t != nullptr; t++)
    if (strcmp (name, (*t)->name) == 0)
      return *t;
  for (size_t i = 0; i < sizeof triplets / sizeof triplets[0]; i++)
    if (fnmatch (triplets[i].pattern, name, 0) == 0)
      {
	size_t j = i;
	while (j < sizeof triplets / sizeof triplets[0]
	       && !triplets[j].has_vector)
	  j++;
	if (j < sizeof triplets / sizeof triplets[0]
	    && triplets[j].vector != nullptr)
	  return triplets[j].vector;
	/* The vector of this pattern is not built in; a later pattern
	   may still name one that is.  */
	i = j;
      }
  mirt_set_error (mirt_error_invalid_target);
  return nullptr;
}

} // namespace

const mirt_target *const *mirt_target_vector = builtin_targets.data ();
size_t _mirt_target_vector_entries = builtin_targets.size ();
const mirt_target *const *mirt_associated_vector = builtin_associated.data ();
const mirt_target *mirt_default_vector = &x86_64_elf64_fbsd_vec;

void
_mirt_set_target_lists (const mirt_target *const *targets,
			const mirt_target *const *associated,
			const mirt_target *default_vector)
{
  if (targets == nullptr)
    {
      mirt_target_vector = builtin_targets.data ();
      _mirt_target_vector_entries = builtin_targets.size ();
    }
  else
    {
      size_t n = 0;
      while (targets[n] != nullptr)
	n++;
      mirt_target_vector = targets;
      _mirt_target_vector_entries = n + 1;
    }
  mirt_associated_vector = associated != nullptr ? associated
						 : builtin_associated.data ();
  mirt_default_vector = (targets == nullptr && default_vector == nullptr
			 ? &x86_64_elf64_fbsd_vec : default_vector);
}

const mirt_target *
mirt_find_target (const char *target_name, mirt *abfd)
{
  const char *targname = target_name;
  if (targname == nullptr)
    targname = getenv ("ZERUTARGET");

  if (targname == nullptr || strcmp (targname, "default") == 0)
    {
      const mirt_target *t = mirt_default_vector != nullptr
			     ? mirt_default_vector : mirt_target_vector[0];
      if (abfd != nullptr)
	{
	  abfd->target = t;
	  abfd->target_defaulted = 1;
	}
      return t;
    }

  if (abfd != nullptr)
    abfd->target_defaulted = 0;
  const mirt_target *t = find_by_name (targname);
  if (t != nullptr && abfd != nullptr)
    abfd->target = t;
  return t;
}

bool
mirt_set_default_target (const char *name)
{
  if (mirt_default_vector != nullptr && name != nullptr
      && strcmp (name, mirt_default_vector->name) == 0)
    return true;
  if (name == nullptr)
    {
      mirt_set_error (mirt_error_invalid_target);
      return false;
    }
  const mirt_target *t = find_by_name (name);
  if (t == nullptr)
    return false;
  mirt_default_vector = t;
  return true;
}

const mirt_target *
mirt_get_target_info (const char *target_name, mirt *abfd,
		      bool *is_bigendian, int *underscoring,
		      const char **def_target_arch)
{
  if (is_bigendian != nullptr)
    *is_bigendian = false;
  if (underscoring != nullptr)
    *underscoring = -1;
  if (def_target_arch != nullptr)
    *def_target_arch = nullptr;

  const mirt_target *t = mirt_find_target (target_name, abfd);
  if (t == nullptr)
    return nullptr;
  if (is_bigendian != nullptr)
    *is_bigendian = t->byteorder == MIRT_ENDIAN_BIG;
  if (underscoring != nullptr)
    *underscoring = (unsigned char) t->symbol_leading_char;

  if (def_target_arch != nullptr)
    {
      const char **arches = mirt_arch_list ();
      if (arches == nullptr)
	return t;
      /* An architecture name A matches X when X occurs in A, ends it, and
	 starts it or follows a ':'.  */
      auto match = [&] (const char *x) -> const char * {
	size_t xl = strlen (x);
	for (const char **a = arches; *a != nullptr; a++)
	  {
	    size_t al = strlen (*a);
	    if (al < xl || strcmp (*a + al - xl, x) != 0)
	      continue;
	    if (al == xl || (*a)[al - xl - 1] == ':')
	      return *a;
	  }
	return nullptr;
      };
      const char *dash = strchr (t->name, '-');
      if (dash == nullptr)
	*def_target_arch = match (t->name);
      else
	{
	  const char *found = match (dash + 1);
	  if (found == nullptr)
	    {
	      char buf[50];
	      snprintf (buf, sizeof buf, "%s", dash + 1);
	      char *cut;
	      while (found == nullptr && (cut = strrchr (buf, '-')) != nullptr)
		{
		  *cut = '\0';
		  found = match (buf);
		}
	    }
	  *def_target_arch = found;
	}
      free (arches);
    }
  return t;
}

const char **
mirt_target_list (void)
{
  size_t n = 0;
  while (mirt_target_vector[n] != nullptr)
    n++;
  const char **names = static_cast<const char **>
    (_mirt_checked_malloc ((n + 1) * sizeof (char *)));
  if (names == nullptr)
    return nullptr;
  size_t k = 0;
  for (size_t i = 0; i < n; i++)
    if (i == 0 || mirt_target_vector[i] != mirt_target_vector[0])
      names[k++] = mirt_target_vector[i]->name;
  names[k] = nullptr;
  return names;
}

const mirt_target *
mirt_iterate_over_targets (int (*func) (const mirt_target *, void *),
			   void *data)
{
  for (const mirt_target *const *t = mirt_target_vector; *t != nullptr; t++)
    if (func (*t, data))
      return *t;
  return nullptr;
}

void
mirt_register_link_plugin_recogniser (mirt_link_plugin_recogniser fn)
{
  link_plugin_recogniser = fn;
}

bool
mirt_link_plugin_object_p (mirt *abfd)
{
  return link_plugin_recogniser != nullptr && link_plugin_recogniser (abfd);
}
