/* Operations on values: dereference, addresses and assignment; casts;
   arithmetic and comparison.  */

#ifndef DEBUGGER_VALUES_VALOPS_H
#define DEBUGGER_VALUES_VALOPS_H

#include "debugger/values/exp-opcode.h"
#include "debugger/values/value.h"

struct kiv_mpq;

#define TYPE_IS_REFERENCE(t) \
  ((t)->code () == TYPE_CODE_REF || (t)->code () == TYPE_CODE_RVALUE_REF)

/* Language conventions the value operations follow.  Until the language
   registry exists these are C's: arrays decay to pointers and start at
   0.  */
extern bool (*current_language_c_style_arrays_hook) ();
extern bool current_language_c_style_arrays ();

/* Target memory as value operations write it.  Provided by the target
   layer; without one every write fails with a memory error.  */
extern void write_memory_with_notification (CORE_ADDR memaddr,
					    const kiv_byte *myaddr,
					    ssize_t len);
extern void read_memory (CORE_ADDR memaddr, kiv_byte *myaddr, ssize_t len);

/* Dereference, addresses and assignment.  */
extern struct value *value_ind (struct value *arg1);
extern struct value *value_addr (struct value *arg1);
extern struct value *value_ref (struct value *arg1, enum type_code refcode);
extern struct value *value_coerce_array (struct value *arg1);
extern struct value *value_coerce_function (struct value *arg1);
extern struct value *value_at_lazy (struct type *type, CORE_ADDR addr);
extern struct value *value_at (struct type *type, CORE_ADDR addr);
extern struct value *value_at_non_lval (struct type *type, CORE_ADDR addr);
extern struct value *value_assign (struct value *toval,
				   struct value *fromval);
extern bool value_must_coerce_to_target (struct value *arg1);
extern struct value *value_coerce_to_target (struct value *arg1);
extern struct value *value_repeat (struct value *arg1, int count);
extern struct value *value_array (int lowbound,
				  kiv::array_view<struct value *> elemvec);
extern struct value *value_cstring (const kiv_byte *ptr, ssize_t count,
				    struct type *char_type);
extern struct value *value_string (const kiv_byte *ptr, ssize_t count,
				   struct type *char_type);
extern struct value *value_slice (struct value *array, int lowbound,
				  int length);

/* Casts.  */
extern struct value *value_cast (struct type *type, struct value *arg2);
extern struct value *value_cast_pointers (struct type *type,
					  struct value *arg2,
					  int subclass_check);
extern struct value *value_reinterpret_cast (struct type *type,
					     struct value *arg);
extern struct value *value_dynamic_cast (struct type *type,
					 struct value *arg);
extern kiv_mpq value_to_kiv_mpq (struct value *value);
extern struct value *value_one (struct type *type);
extern struct value *value_literal_complex (struct value *arg1,
					    struct value *arg2,
					    struct type *type);
extern struct value *value_real_part (struct value *value);
extern struct value *value_imaginary_part (struct value *value);
extern struct value *value_full_object (struct value *argp,
					struct type *rtype, int xfull,
					int xtop, int xusing_enc);

/* Members.  */
extern bool overload_resolution;
extern struct value *search_struct_field (const char *name,
					  struct value *arg1,
					  struct type *type,
					  int looking_for_baseclass);
extern struct value *value_struct_elt
  (struct value **argp,
   std::optional<kiv::array_view<struct value *>> args,
   const char *name, int *static_memfuncp, const char *err);
extern struct value *value_struct_elt_bitpos (struct value **argp,
					      int bitpos, struct type *ftype,
					      const char *err);

/* Arithmetic.  */
extern struct value *value_ptradd (struct value *arg1, LONGEST arg2);
extern LONGEST value_ptrdiff (struct value *arg1, struct value *arg2);
extern struct value *value_subscript (struct value *array, LONGEST index);
extern struct value *value_subscript_element (struct value *array,
					       LONGEST index,
					       LONGEST lowerbound);
extern int binop_types_user_defined_p (enum exp_opcode op,
				       struct type *type1,
				       struct type *type2);
extern int binop_user_defined_p (enum exp_opcode op, struct value *arg1,
				 struct value *arg2);
extern int unop_user_defined_p (enum exp_opcode op, struct value *arg1);
extern struct value *value_concat (struct value *arg1, struct value *arg2);
extern struct value *value_binop (struct value *arg1, struct value *arg2,
				  enum exp_opcode op);
extern struct value *value_vector_widen (struct value *scalar_value,
					 struct type *vector_type);
extern int value_equal (struct value *arg1, struct value *arg2);
extern int value_less (struct value *arg1, struct value *arg2);
extern bool value_equal_contents (struct value *arg1, struct value *arg2);
extern int value_logical_not (struct value *arg1);
extern struct value *value_pos (struct value *arg1);
extern struct value *value_neg (struct value *arg1);
extern struct value *value_complement (struct value *arg1);
extern int value_bit_index (struct type *type, const kiv_byte *addr,
			    int index);

/* Helpers of the arithmetic shared with the language layer.  */
extern struct type *language_bool_type_for_arch (struct kivarch *arch);

#endif /* DEBUGGER_VALUES_VALOPS_H */
