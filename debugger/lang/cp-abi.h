/* The C++ ABI: the registry of ABI implementations, the current one, and
   the functions that call through it.  */

#ifndef DEBUGGER_LANG_CP_ABI_H
#define DEBUGGER_LANG_CP_ABI_H

#include <string>

#include "debugger/lang/language.h"
#include "kivsupport/print-utils.h"

class frame_info_ptr;
struct fn_field;
struct kivarch;
struct type;
class ui_file;
struct value;

/* The kinds of constructors and destructors.  */
enum ctor_kinds
{
  is_complete_object_ctor = 1,
  is_base_object_ctor,
  is_complete_object_allocating_ctor,
  is_unified_ctor,
  is_object_ctor_group
};

enum dtor_kinds
{
  is_deleting_dtor = 1,
  is_complete_object_dtor,
  is_base_object_dtor,
  is_unified_dtor,
  is_object_dtor_group
};

/* One C++ ABI.  */
struct cp_abi_ops
{
  const char *shortname;
  const char *longname;
  const char *doc;

  enum ctor_kinds (*is_constructor_name) (const char *);
  enum dtor_kinds (*is_destructor_name) (const char *);
  int (*is_vtable_name) (const char *);
  int (*is_operator_name) (const char *);
  struct value *(*virtual_fn_field) (struct value **arg1p, struct fn_field *f,
				     int j, struct type *type, int offset);
  struct type *(*rtti_type) (struct value *v, int *full, LONGEST *top,
			     int *using_enc);
  int (*baseclass_offset) (struct type *type, int index,
			   const kiv_byte *valaddr, LONGEST embedded_offset,
			   CORE_ADDR address, const struct value *val);
  void (*print_method_ptr) (const kiv_byte *contents, struct type *type,
			    struct ui_file *stream);
  int (*method_ptr_size) (struct type *);
  void (*make_method_ptr) (struct type *, kiv_byte *, CORE_ADDR, int);
  struct value *(*method_ptr_to_value) (struct value **, struct value *);
  void (*print_vtable) (struct value *);
  struct value *(*get_typeid) (struct value *value);
  struct type *(*get_typeid_type) (struct kivarch *arch);
  struct type *(*get_type_from_type_info) (struct value *value);
  std::string (*get_typename_from_type_info) (struct value *value);
  CORE_ADDR (*skip_trampoline) (const frame_info_ptr &, CORE_ADDR);
  struct language_pass_by_ref_info (*pass_by_reference) (struct type *type);
};

/* Add ABI to the registry; 1.  */
extern int register_cp_abi (struct cp_abi_ops *abi);

/* Make "auto" stand for the ABI named SHORT_NAME.  */
extern void set_cp_abi_as_auto_default (const char *short_name);

extern enum ctor_kinds is_constructor_name (const char *name);
extern enum dtor_kinds is_destructor_name (const char *name);
extern int is_vtable_name (const char *name);
extern int is_operator_name (const char *name);
extern struct value *value_virtual_fn_field (struct value **arg1p,
					     struct fn_field *f, int j,
					     struct type *type, int offset);
extern struct type *value_rtti_type (struct value *value, int *full,
				     LONGEST *top, int *using_enc);
extern int baseclass_offset (struct type *type, int index,
			     const kiv_byte *valaddr,
			     LONGEST embedded_offset, CORE_ADDR address,
			     const struct value *val);
extern void cplus_print_method_ptr (const kiv_byte *contents,
				    struct type *type,
				    struct ui_file *stream);
extern int cplus_method_ptr_size (struct type *to_type);
extern void cplus_make_method_ptr (struct type *type, kiv_byte *contents,
				   CORE_ADDR value, int is_virtual);
extern struct value *cplus_method_ptr_to_value (struct value **this_p,
						struct value *method_ptr);
extern void cplus_print_vtable (struct value *value);
extern struct value *cplus_typeid (struct value *value);
extern struct type *cplus_typeid_type (struct kivarch *arch);
extern struct type *cplus_type_from_type_info (struct value *value);
extern std::string cplus_typename_from_type_info (struct value *value);
extern CORE_ADDR cplus_skip_trampoline (const frame_info_ptr &frame,
					CORE_ADDR stop_pc);
extern struct language_pass_by_ref_info cp_pass_by_reference
  (struct type *type);

#endif /* DEBUGGER_LANG_CP_ABI_H */
