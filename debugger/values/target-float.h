/* Floating-point values in the target's formats: binary formats
   described by a floatformat, computed natively for the host's own
   formats and with MPFR for all others, and IEEE 754 decimal formats
   computed with the decimal library.  Every entry point takes the value's
   bytes and the type that describes them.  */

#ifndef DEBUGGER_VALUES_TARGET_FLOAT_H
#define DEBUGGER_VALUES_TARGET_FLOAT_H

#include "debugger/values/exp-opcode.h"
#include "debugger/values/type.h"

#include <string>

extern bool target_float_is_valid (const kiv_byte *addr,
				   const struct type *type);
extern bool target_float_is_zero (const kiv_byte *addr,
				  const struct type *type);
extern std::string target_float_to_string (const kiv_byte *addr,
					   const struct type *type,
					   const char *format = nullptr);
extern bool target_float_from_string (kiv_byte *addr, const struct type *type,
				      const std::string &string);
extern LONGEST target_float_to_longest (const kiv_byte *addr,
					const struct type *type);
extern void target_float_from_longest (kiv_byte *addr,
				       const struct type *type,
				       LONGEST val);
extern void target_float_from_ulongest (kiv_byte *addr,
					const struct type *type,
					ULONGEST val);
extern double target_float_to_host_double (const kiv_byte *addr,
					   const struct type *type);
extern void target_float_from_host_double (kiv_byte *addr,
					   const struct type *type,
					   double val);
extern void target_float_convert (const kiv_byte *from,
				  const struct type *from_type,
				  kiv_byte *to, const struct type *to_type);
extern void target_float_binop (enum exp_opcode opcode,
				const kiv_byte *x, const struct type *type_x,
				const kiv_byte *y, const struct type *type_y,
				kiv_byte *res, const struct type *type_res);
extern int target_float_compare (const kiv_byte *x,
				 const struct type *type_x,
				 const kiv_byte *y,
				 const struct type *type_y);

/* The class of a binary value.  */
enum float_class
{
  float_class_nan,
  float_class_infinite,
  float_class_zero,
  float_class_normal,
  float_class_subnormal,
};

extern enum float_class floatformat_classify (const struct floatformat *fmt,
					      const kiv_byte *uval);
extern int floatformat_is_negative (const struct floatformat *fmt,
				    const kiv_byte *uval);
extern const char *floatformat_mantissa (const struct floatformat *fmt,
					 const kiv_byte *val);
extern int floatformat_mantissa_bits (const struct floatformat *fmt);

#endif /* DEBUGGER_VALUES_TARGET_FLOAT_H */
