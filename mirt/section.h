/* Sections of a handle: creation, lookup, enumeration and contents.  */

#ifndef MIRT_SECTION_H
#define MIRT_SECTION_H

#include "mirt/mirt.h"

/* The four standard sections shared by every handle.  */
extern asection _mirt_std_section[4];
#define mirt_com_section_ptr (&_mirt_std_section[0])
#define mirt_und_section_ptr (&_mirt_std_section[1])
#define mirt_abs_section_ptr (&_mirt_std_section[2])
#define mirt_ind_section_ptr (&_mirt_std_section[3])
#define MIRT_COM_SECTION_NAME "*COM*"
#define MIRT_UND_SECTION_NAME "*UND*"
#define MIRT_ABS_SECTION_NAME "*ABS*"
#define MIRT_IND_SECTION_NAME "*IND*"

static inline bool
mirt_is_abs_section (const asection *sec)
{
  return sec == mirt_abs_section_ptr;
}
static inline bool
mirt_is_und_section (const asection *sec)
{
  return sec == mirt_und_section_ptr;
}
static inline bool
mirt_is_com_section (const asection *sec)
{
  return (sec->flags & SEC_IS_COMMON) != 0;
}
static inline bool
mirt_is_ind_section (const asection *sec)
{
  return sec == mirt_ind_section_ptr;
}

/* The process-wide section identifier counter.  */
extern unsigned int _mirt_section_id;

asection *mirt_make_section_old_way (mirt *abfd, const char *name);
asection *mirt_make_section_with_flags (mirt *abfd, const char *name,
					uint32_t flags);
asection *mirt_make_section (mirt *abfd, const char *name);
asection *mirt_make_section_anyway_with_flags (mirt *abfd, const char *name,
					       uint32_t flags);
asection *mirt_make_section_anyway (mirt *abfd, const char *name);
/* Null when the name cannot be allocated or no number up to 999999 is
   free.  The result is heap memory the caller frees.  */
char *mirt_get_unique_section_name (mirt *abfd, const char *templat,
				    int *count);

asection *mirt_get_section_by_name (mirt *abfd, const char *name);
asection *mirt_get_next_section_by_name (mirt *link_input, asection *sec);
asection *mirt_get_linker_section (mirt *abfd, const char *name);
asection *mirt_get_section_by_name_if (mirt *abfd, const char *name,
				       bool (*pred) (mirt *, asection *,
						     void *),
				       void *data);
void mirt_map_over_sections (mirt *abfd,
			     void (*func) (mirt *, asection *, void *),
			     void *data);
asection *mirt_sections_find_if (mirt *abfd,
				 bool (*pred) (mirt *, asection *, void *),
				 void *data);
void mirt_section_list_clear (mirt *abfd);

bool mirt_set_section_flags (asection *sec, uint32_t flags);
void mirt_rename_section (asection *sec, const char *name);
bool mirt_set_section_size (asection *sec, mirt_size_type size);

bool mirt_get_section_contents (mirt *abfd, asection *section,
				void *location, mirt_file_ptr offset,
				mirt_size_type count);
bool mirt_set_section_contents (mirt *abfd, asection *section,
				const void *location, mirt_file_ptr offset,
				mirt_size_type count);
/* Reads the whole section into memory from the heap; *BUF is the
   caller's to free.  */
bool mirt_malloc_and_get_section (mirt *abfd, asection *section,
				  uint8_t **buf);
bool mirt_section_size_insane (mirt *abfd, asection *section);

/* The size a reader may use: RAWSIZE when set on a readable handle.  */
mirt_size_type mirt_get_section_limit (const mirt *abfd,
				       const asection *sec);

bool _mirt_make_section_symbol (mirt *abfd, asection *section);
mirt_hash_entry *_mirt_section_hash_newfunc (mirt_hash_entry *entry,
					     mirt_hash_table *table,
					     const char *string);

#endif /* MIRT_SECTION_H */
