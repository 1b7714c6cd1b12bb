/* The list of target vectors, the default vector, and selection of a
   vector by name or configuration triplet.  */

#ifndef MIRT_TARGETS_H
#define MIRT_TARGETS_H

#include "mirt/mirt.h"

/* Entries of the target list including its null terminator.  */
extern size_t _mirt_target_vector_entries;
/* The list, ended by null.  */
extern const mirt_target *const *mirt_target_vector;
/* Vectors preferred when several match equally well, ended by null.  */
extern const mirt_target *const *mirt_associated_vector;
extern const mirt_target *mirt_default_vector;

/* The plug-in vector, always last on the list; the raw binary vector,
   which recognition never tries on its own.  */
extern const mirt_target plugin_vec;
extern const mirt_target binary_vec __attribute__ ((weak));

/* Fills every operation slot of VEC with a stub that fails with the
   invalid-operation error (the recognisers with the wrong-format error)
   and the byte-order slots with VEC's byte orders, so that a back end
   or test sets only the slots it supports.  */
void _mirt_init_stub_target (mirt_target *vec);

const mirt_target *mirt_find_target (const char *target_name, mirt *abfd);
bool mirt_set_default_target (const char *name);
const mirt_target *mirt_get_target_info (const char *target_name, mirt *abfd,
					 bool *is_bigendian,
					 int *underscoring,
					 const char **def_target_arch);
const char **mirt_target_list (void);
const mirt_target *mirt_iterate_over_targets
  (int (*func) (const mirt_target *, void *), void *data);

/* Replaces the target list, the associated list and the default vector,
   for embedders and tests that bring their own formats; null arguments
   restore the built-in ones.  Not for use while handles are being
   recognised.  */
void _mirt_set_target_lists (const mirt_target *const *targets,
			     const mirt_target *const *associated,
			     const mirt_target *default_vector);

/* The link plug-in recogniser, when one is registered.  */
typedef bool (*mirt_link_plugin_recogniser) (mirt *);
void mirt_register_link_plugin_recogniser (mirt_link_plugin_recogniser);
bool mirt_link_plugin_object_p (mirt *abfd);

#endif /* MIRT_TARGETS_H */
