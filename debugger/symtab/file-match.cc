/* Matching file names typed by a user against the files of symbol
   tables, walking the symtabs of a file name, and telling when two
   sections are copies of each other.  */

#include <cstring>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"
#include "libtorv/libtorv.h"
#include "mirt/mirt.h"
#include "zerulib/filenames.h"

bool basenames_may_differ = false;

bool
compare_filenames_for_search (const char *filename, const char *search_name)
{
  size_t len = strlen (filename);
  size_t search_len = strlen (search_name);

  if (len < search_len)
    return false;

  /* The tail of FILENAME must match.  */
  if (filename_cmp (filename + len - search_len, search_name) != 0)
    return false;

  /* Either the names are the same, or a relative search name matches
     whole trailing path elements.  */
  return (len == search_len
	  || (search_name[0] != '/'
	      && filename[len - search_len - 1] == '/'));
}

bool
iterate_over_some_symtabs (const char *name, const char *real_path,
			   struct compunit_symtab *first,
			   struct compunit_symtab *after_last,
			   kiv::function_view<bool (symtab *)> callback)
{
  const char *base_name = lbasename (name);

  for (compunit_symtab *cust = first;
       cust != nullptr && cust != after_last;
       cust = cust->next)
    {
      /* Included units are seen through the units that include them.  */
      if (cust->user != nullptr)
	continue;

      for (symtab *s = cust->filetabs (); s != nullptr; s = s->next)
	{
	  if (compare_filenames_for_search (s->filename, name))
	    {
	      if (callback (s))
		return true;
	      continue;
	    }

	  /* Full names cost a search of the source path: look at them
	     only for files of the same base name.  */
	  if (!basenames_may_differ
	      && filename_cmp (base_name, lbasename (s->filename)) != 0)
	    continue;

	  if (compare_filenames_for_search (symtab_to_fullname (s), name))
	    {
	      if (callback (s))
		return true;
	      continue;
	    }

	  /* A real path compares with the canonical form of the symtab's
	     full name.  */
	  if (real_path != nullptr)
	    {
	      const char *fullname = symtab_to_fullname (s);

	      kiv_assert (real_path[0] == '/');
	      kiv_assert (name[0] == '/');
	      kiv::unique_xmalloc_ptr<char> fullname_real_path
		= kiv_realpath (fullname);
	      fullname = fullname_real_path.get ();
	      if (filename_cmp (real_path, fullname) == 0)
		{
		  if (callback (s))
		    return true;
		  continue;
		}
	    }
	}
    }

  return false;
}

void
iterate_over_symtabs (const char *name,
		      kiv::function_view<bool (symtab *)> callback)
{
  kiv::unique_xmalloc_ptr<char> real_path;

  /* An absolute name is also compared in its canonical form.  */
  if (name[0] == '/')
    {
      real_path = kiv_realpath (name);
      kiv_assert (real_path.get ()[0] == '/');
    }

  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (iterate_over_some_symtabs (name, real_path.get (),
				     objfile->compunit_symtabs, nullptr,
				     callback))
	return;
    }

  /* Then the units not yet expanded.  */
  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (objfile->map_symtabs_matching_filename (name, real_path.get (),
						  callback))
	return;
    }
}

struct symtab *
lookup_symtab (const char *name)
{
  struct symtab *result = nullptr;

  iterate_over_symtabs (name, [&] (symtab *symtab)
    {
      result = symtab;
      return true;
    });

  return result;
}

bool
matching_obj_sections (struct obj_section *obj_first,
		       struct obj_section *obj_second)
{
  asection *first = obj_first ? obj_first->the_mirt_section : nullptr;
  asection *second = obj_second ? obj_second->the_mirt_section : nullptr;

  if (first == second)
    return true;

  if (first == nullptr || second == nullptr)
    return false;

  /* Sections of no file, or two sections of one file, never
     correspond.  */
  if (first->owner == nullptr || second->owner == nullptr)
    return false;
  if (first->owner == second->owner)
    return false;

  /* Copies have the same size, place and name.  */
  if (first->size != second->size)
    return false;

  /* Addresses count from each file's start address.  */
  if (first->vma - first->owner->start_address
      != second->vma - second->owner->start_address)
    return false;

  if (first->name == nullptr
      || second->name == nullptr
      || strcmp (first->name, second->name) != 0)
    return false;

  /* And the files must be an objfile and its separate debug file.  */
  struct objfile *obj = nullptr;
  for (objfile *objfile : current_program_space->objfiles ())
    if (objfile->obfd.get () == first->owner)
      {
	obj = objfile;
	break;
      }
  kiv_assert (obj != NULL);

  if (obj->separate_debug_objfile != nullptr
      && obj->separate_debug_objfile->obfd.get () == second->owner)
    return true;
  if (obj->separate_debug_objfile_backlink != nullptr
      && obj->separate_debug_objfile_backlink->obfd.get () == second->owner)
    return true;

  return false;
}
