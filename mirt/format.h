/* Format recognition over the list of target vectors.  */

#ifndef MIRT_FORMAT_H
#define MIRT_FORMAT_H

#include "mirt/mirt.h"

/* Handle state saved around one recognition attempt.  */
struct mirt_preserve
{
  void *marker;
  void *tdata;
  uint32_t flags;
  const mirt_iovec *iovec;
  void *stream;
  const mirt_arch_info *arch_info;
  mirt_build_id *build_id;
  mirt_cleanup cleanup;
  asection *sections;
  asection *section_last;
  unsigned int section_count;
  unsigned int section_id;
  unsigned int symcount;
  bool read_only;
  mirt_vma start_address;
  mirt_hash_table section_htab;
};

bool mirt_check_format (mirt *abfd, enum mirt_format format);
/* On ambiguity *MATCHING receives a heap array of the matching vectors'
   names ended by null, which the caller frees as one block.  */
bool mirt_check_format_matches (mirt *abfd, enum mirt_format format,
				char ***matching);
bool mirt_set_format (mirt *abfd, enum mirt_format format);

bool _mirt_preserve_save (mirt *abfd, mirt_preserve *preserve,
			  mirt_cleanup cleanup);
mirt_cleanup _mirt_preserve_restore (mirt *abfd, mirt_preserve *preserve);
void _mirt_preserve_finish (mirt *abfd, mirt_preserve *preserve);
void _mirt_set_lto_type (mirt *abfd);

#endif /* MIRT_FORMAT_H */
