/* Format recognition.  Every candidate vector's recogniser runs on the
   same live handle; the handle's state is saved before the first attempt
   and undone between attempts, and the state of the first successful
   attempt is kept aside in case it wins.  Diagnostics of the attempts are
   held back and shown only for the winner.  */

#include "mirt/mirt.h"

#include <cstdlib>
#include <cstring>

namespace {

/* Restores the I/O methods of P when a recogniser replaced them, for
   example by a decompressed in-memory image.  */
void
restore_iovec (mirt *abfd, const mirt_preserve *p)
{
  if (abfd->iovec == p->iovec)
    return;
  const uint32_t both = MIRT_CLOSED_BY_CACHE | MIRT_IN_MEMORY;
  mirt_cache_close (abfd);
  abfd->iovec = p->iovec;
  abfd->stream = p->stream;
  if ((abfd->flags & both) == both && (p->flags & both) == 0)
    _mirt_cache_open_locked (abfd);
}

/* Undoes one attempt.  */
void
reinit (mirt *abfd, unsigned int section_id, mirt_preserve *p0,
	mirt_cleanup cleanup)
{
  _mirt_section_id = section_id;
  if (cleanup != nullptr)
    cleanup (abfd);
  abfd->tdata = nullptr;
  abfd->arch_info = &mirt_default_arch_struct;
  restore_iovec (abfd, p0);
  abfd->flags = p0->flags;
  abfd->symcount = 0;
  abfd->read_only = 0;
  abfd->start_address = 0;
  abfd->build_id = nullptr;
  mirt_section_list_clear (abfd);
}

/* Releases the handle's pool back to P's marker and takes a new one.  */
bool
release_to (mirt *abfd, mirt_preserve *p)
{
  mirt_release (abfd, p->marker);
  p->marker = mirt_alloc (abfd, 1);
  return p->marker != nullptr;
}

} // namespace

bool
_mirt_preserve_save (mirt *abfd, mirt_preserve *p, mirt_cleanup cleanup)
{
  p->tdata = abfd->tdata;
  p->flags = abfd->flags;
  p->iovec = abfd->iovec;
  p->stream = abfd->stream;
  p->arch_info = abfd->arch_info;
  p->build_id = abfd->build_id;
  p->cleanup = cleanup;
  p->sections = abfd->sections;
  p->section_last = abfd->section_last;
  p->section_count = abfd->section_count;
  p->section_id = _mirt_section_id;
  p->symcount = abfd->symcount;
  p->read_only = abfd->read_only;
  p->start_address = abfd->start_address;
  p->section_htab = abfd->section_htab;

  p->marker = mirt_alloc (abfd, 1);
  if (p->marker == nullptr)
    return false;
  if (!mirt_hash_table_init (&abfd->section_htab, _mirt_section_hash_newfunc,
			     sizeof (section_hash_entry)))
    {
      abfd->section_htab = p->section_htab;
      mirt_release (abfd, p->marker);
      p->marker = nullptr;
      return false;
    }
  return true;
}

mirt_cleanup
_mirt_preserve_restore (mirt *abfd, mirt_preserve *p)
{
  mirt_hash_table_free (&abfd->section_htab);
  abfd->tdata = p->tdata;
  abfd->arch_info = p->arch_info;
  restore_iovec (abfd, p);
  abfd->flags = p->flags;
  abfd->section_htab = p->section_htab;
  abfd->sections = p->sections;
  abfd->section_last = p->section_last;
  abfd->section_count = p->section_count;
  _mirt_section_id = p->section_id;
  abfd->symcount = p->symcount;
  abfd->read_only = p->read_only;
  abfd->start_address = p->start_address;
  abfd->build_id = p->build_id;
  mirt_release (abfd, p->marker);
  p->marker = nullptr;
  mirt_cleanup c = p->cleanup;
  p->cleanup = nullptr;
  return c;
}

void
_mirt_preserve_finish (mirt *abfd, mirt_preserve *p)
{
  if (p->cleanup != nullptr)
    {
      void *tdata = abfd->tdata;
      abfd->tdata = p->tdata;
      p->cleanup (abfd);
      abfd->tdata = tdata;
      p->cleanup = nullptr;
    }
  mirt_hash_table_free (&p->section_htab);
  p->marker = nullptr;
}

void
_mirt_set_lto_type (mirt *abfd)
{
  if (abfd->format != mirt_object || abfd->lto_type != 0
      || (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) != 0)
    return;
  static const char prefix[] = ".gnu.lto_.lto.";
  unsigned int type = 1;
  for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
    {
      uint8_t rec[8];
      if (strncmp (sec->name, prefix, sizeof prefix - 1) == 0
	  && mirt_get_section_contents (abfd, sec, rec, 0, sizeof rec))
	{
	  type = rec[4] != 0 ? 2 : 3;
	  break;
	}
    }
  abfd->lto_type = type;
}

bool
mirt_check_format (mirt *abfd, enum mirt_format format)
{
  return mirt_check_format_matches (abfd, format, nullptr);
}

bool
mirt_check_format_matches (mirt *abfd, enum mirt_format format,
			   char ***matching)
{
  if (matching != nullptr)
    *matching = nullptr;
  if (!mirt_read_p (abfd) || (unsigned) abfd->format >= mirt_type_end
      || (unsigned) format >= mirt_type_end)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  if (abfd->format != mirt_unknown)
    {
      _mirt_set_lto_type (abfd);
      return abfd->format == format;
    }

  const size_t entries = _mirt_target_vector_entries;
  const mirt_target **matching_vector = nullptr;
  if (matching != nullptr || *mirt_associated_vector != nullptr)
    {
      matching_vector = static_cast<const mirt_target **>
	(_mirt_checked_malloc (2 * entries * sizeof (*matching_vector)));
      if (matching_vector == nullptr)
	return false;
    }

  bool old_in_format_matches;
  if (!_mirt_cache_set_uncloseable (abfd, true, &old_in_format_matches))
    {
      free (matching_vector);
      return false;
    }

  abfd->format = format;
  const mirt_target *save_targ = abfd->target;
  mirt_per_xvec_message messages = { abfd, MIRT_NO_VECTOR, nullptr, 0,
				     nullptr };
  mirt_per_xvec_message *orig_messages
    = _mirt_set_error_handler_caching (&messages);

  mirt_preserve preserve {};
  mirt_preserve preserve_match {};	/* Kept while marker is set.  */
  bool p0_saved = false;
  const unsigned int initial_section_id = _mirt_section_id;
  mirt_cleanup cleanup = nullptr;	/* Pending, not yet owned.  */
  const mirt_target *right_targ = nullptr;
  const mirt_target *ar_right_targ = nullptr;
  const mirt_target *first_match = nullptr;
  int match_count = 0, best_count = 0, best_match = 256;
  size_t ar_match_index = entries;
  mirt_error_type failure;

  if (!_mirt_preserve_save (abfd, &preserve, nullptr))
    goto err_ret;
  p0_saved = true;

  if (!abfd->target_defaulted)
    {
      if (mirt_seek (abfd, 0, SEEK_SET) != 0)
	goto err_ret;
      cleanup = abfd->target->check_format[format] (abfd);
      if (cleanup != nullptr)
	goto ok_ret;
      /* No other vector may claim as an archive what raw binary was asked
	 to read.  */
      if (format == mirt_archive && save_targ == &binary_vec)
	goto err_unrecog;
    }

  for (const mirt_target *const *target = mirt_target_vector;
       *target != nullptr; target++)
    {
      const mirt_target *v = *target;
      if (v == &binary_vec
	  || (v == &plugin_vec && match_count != 0)
	  || (!abfd->target_defaulted && v == save_targ))
	continue;

      reinit (abfd, initial_section_id, &preserve, cleanup);
      cleanup = nullptr;
      if (!release_to (abfd, preserve_match.marker != nullptr
			     ? &preserve_match : &preserve))
	goto err_ret;

      abfd->target = v;
      if (mirt_seek (abfd, 0, SEEK_SET) != 0)
	goto err_ret;
      cleanup = v->check_format[format] (abfd);
      if (cleanup == nullptr)
	continue;

      int match_priority = (v == &plugin_vec ? plugin_vec.match_priority
			    : abfd->target->match_priority);
      if (abfd->format != mirt_archive
	  || (abfd->has_armap
	      && mirt_get_error () != mirt_error_wrong_object_format))
	{
	  if (abfd->target == mirt_default_vector)
	    goto ok_ret;
	  if (matching_vector != nullptr)
	    matching_vector[match_count] = abfd->target;
	  match_count++;
	  if (match_priority < best_match)
	    {
	      best_match = match_priority;
	      best_count = 0;
	    }
	  if (match_priority <= best_match)
	    {
	      right_targ = abfd->target;
	      best_count++;
	    }
	}
      else
	{
	  /* An archive without a symbol map, or whose members are of
	     another format: a fallback only.  */
	  if (ar_right_targ != mirt_default_vector)
	    ar_right_targ = v;
	  if (matching_vector != nullptr)
	    matching_vector[ar_match_index] = v;
	  ar_match_index++;
	}

      if (preserve_match.marker == nullptr)
	{
	  first_match = abfd->target;
	  if (!_mirt_preserve_save (abfd, &preserve_match, cleanup))
	    goto err_ret;
	  cleanup = nullptr;
	}
    }

  if (best_count == 1)
    match_count = 1;

  if (match_count == 0)
    {
      right_targ = ar_right_targ;
      if (right_targ != nullptr && right_targ == mirt_default_vector)
	match_count = 1;
      else
	{
	  match_count = (int) (ar_match_index - entries);
	  if (matching_vector != nullptr && match_count > 1)
	    memmove (matching_vector, matching_vector + entries,
		     match_count * sizeof (*matching_vector));
	}
    }

  if (match_count > 1 && matching_vector != nullptr)
    for (const mirt_target *const *assoc = mirt_associated_vector;
	 *assoc != nullptr && match_count > 1; assoc++)
      for (int i = match_count - 1; i >= 0; i--)
	if (matching_vector[i] == *assoc
	    && (*assoc)->match_priority <= best_match)
	  {
	    right_targ = *assoc;
	    match_count = 1;
	    break;
	  }

  if (match_count > 1 && matching_vector != nullptr
      && best_count != match_count)
    {
      int i;
      for (i = 0; i < match_count; i++)
	if (matching_vector[i]->match_priority <= best_match)
	  break;
      right_targ = matching_vector[i < match_count ? i : match_count - 1];
      match_count = 1;
    }

  if (preserve_match.marker != nullptr)
    cleanup = _mirt_preserve_restore (abfd, &preserve_match);

  if (match_count == 1)
    {
      abfd->target = right_targ;
      if (right_targ != first_match)
	{
	  reinit (abfd, initial_section_id, &preserve, cleanup);
	  cleanup = nullptr;
	  if (!release_to (abfd, &preserve))
	    goto err_ret;
	  if (mirt_seek (abfd, 0, SEEK_SET) != 0)
	    goto err_ret;
	  cleanup = right_targ->check_format[format] (abfd);
	  if (cleanup == nullptr)
	    {
	      /* It accepted the file a moment ago.  */
	      _mirt_report_assertion_failure (__FILE__, __LINE__);
	      goto err_unrecog;
	    }
	}
      goto ok_ret;
    }

  if (match_count == 0)
    goto err_unrecog;

  /* Several equally good matches.  */
  abfd->target = save_targ;
  abfd->format = mirt_unknown;
  mirt_set_error (mirt_error_file_ambiguously_recognized);
  if (matching != nullptr && matching_vector != nullptr)
    {
      char **names = static_cast<char **> (static_cast<void *> (matching_vector));
      for (int i = 0; i < match_count; i++)
	names[i] = const_cast<char *> (matching_vector[i]->name);
      names[match_count] = nullptr;
      *matching = names;
      matching_vector = nullptr;
    }
  free (matching_vector);
  matching_vector = nullptr;
  if (cleanup != nullptr)
    cleanup (abfd);
  cleanup = nullptr;
  goto out;

 ok_ret:
  if (abfd->direction == both_direction)
    abfd->output_has_begun = 1;
  free (matching_vector);
  if (preserve_match.marker != nullptr)
    _mirt_preserve_finish (abfd, &preserve_match);
  _mirt_preserve_finish (abfd, &preserve);
  _mirt_restore_error_handler_caching (orig_messages);
  _mirt_print_and_clear_messages (&messages, abfd->target);
  _mirt_set_lto_type (abfd);
  return _mirt_cache_set_uncloseable (abfd, old_in_format_matches, nullptr);

 err_unrecog:
  mirt_set_error (mirt_error_file_not_recognized);
 err_ret:
  if (cleanup != nullptr)
    cleanup (abfd);
  cleanup = nullptr;
  abfd->target = save_targ;
  abfd->format = mirt_unknown;
  free (matching_vector);

 out:
  failure = mirt_get_error ();
  if (preserve_match.marker != nullptr)
    _mirt_preserve_finish (abfd, &preserve_match);
  if (p0_saved)
    _mirt_preserve_restore (abfd, &preserve);
  _mirt_restore_error_handler_caching (orig_messages);
  _mirt_print_and_clear_messages (&messages, MIRT_NO_VECTOR);
  _mirt_cache_set_uncloseable (abfd, old_in_format_matches, nullptr);
  if (failure < mirt_error_on_input)
    mirt_set_error (failure);
  return false;
}

bool
mirt_set_format (mirt *abfd, enum mirt_format format)
{
  if (mirt_read_p (abfd) || (unsigned) abfd->format >= mirt_type_end
      || (unsigned) format >= mirt_type_end)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  if (abfd->format != mirt_unknown)
    return abfd->format == format;
  abfd->format = format;
  if (!abfd->target->set_format[format] (abfd))
    {
      abfd->format = mirt_unknown;
      return false;
    }
  return true;
}
