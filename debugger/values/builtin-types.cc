/* The built-in types of an architecture, the init constructors that back
   ends use for register types, flags and composite types, alignment,
   and the type predicates and limits.  */

#include "debugger/values/type.h"

#include "debugger/kivarch/kivarch.h"
#include "kivsupport/registry.h"
#include "libtorv/floatformat.h"

#include <cstring>
#include <map>

const struct floatformat *floatformats_ieee_half[2]
  = { &floatformat_ieee_half_big, &floatformat_ieee_half_little };
const struct floatformat *floatformats_ieee_single[2]
  = { &floatformat_ieee_single_big, &floatformat_ieee_single_little };
const struct floatformat *floatformats_ieee_double[2]
  = { &floatformat_ieee_double_big, &floatformat_ieee_double_little };
const struct floatformat *floatformats_ieee_quad[2]
  = { &floatformat_ieee_quad_big, &floatformat_ieee_quad_little };
const struct floatformat *floatformats_ieee_double_littlebyte_bigword[2]
  = { &floatformat_ieee_double_big,
      &floatformat_ieee_double_littlebyte_bigword };
const struct floatformat *floatformats_i387_ext[2]
  = { &floatformat_i387_ext, &floatformat_i387_ext };
const struct floatformat *floatformats_m68881_ext[2]
  = { &floatformat_m68881_ext, &floatformat_m68881_ext };
const struct floatformat *floatformats_arm_ext[2]
  = { &floatformat_arm_ext_big, &floatformat_arm_ext_littlebyte_bigword };
const struct floatformat *floatformats_ia64_spill[2]
  = { &floatformat_ia64_spill_big, &floatformat_ia64_spill_little };
const struct floatformat *floatformats_vax_f[2]
  = { &floatformat_vax_f, &floatformat_vax_f };
const struct floatformat *floatformats_vax_d[2]
  = { &floatformat_vax_d, &floatformat_vax_d };
const struct floatformat *floatformats_ibm_long_double[2]
  = { &floatformat_ibm_long_double_big, &floatformat_ibm_long_double_little };
const struct floatformat *floatformats_bfloat16[2]
  = { &floatformat_bfloat16_big, &floatformat_bfloat16_little };

/* Init constructors.  */

static void
set_int_data (struct type *t, int bit)
{
  t->set_bit_size_and_offset (bit, 0);
}

struct type *
init_integer_type (type_allocator &alloc, int bit, int unsigned_p,
		   const char *name)
{
  struct type *t = alloc.new_type (TYPE_CODE_INT, bit, name);
  if (unsigned_p)
    t->set_is_unsigned (true);
  set_int_data (t, bit);
  return t;
}

struct type *
init_character_type (type_allocator &alloc, int bit, int unsigned_p,
		     const char *name)
{
  struct type *t = alloc.new_type (TYPE_CODE_CHAR, bit, name);
  if (unsigned_p)
    t->set_is_unsigned (true);
  return t;
}

struct type *
init_boolean_type (type_allocator &alloc, int bit, int unsigned_p,
		   const char *name)
{
  struct type *t = alloc.new_type (TYPE_CODE_BOOL, bit, name);
  if (unsigned_p)
    t->set_is_unsigned (true);
  set_int_data (t, bit);
  return t;
}

static bool
verify_floatformat (int bit, const struct floatformat *floatformat)
{
  kiv_assert (floatformat != NULL);
  if (bit == -1)
    bit = floatformat->totalsize;
  kiv_assert (bit >= 0);
  kiv_assert (bit >= (int) floatformat->totalsize);
  return true;
}

const struct floatformat *
floatformat_from_type (const struct type *type)
{
  kiv_assert (type->code () == TYPE_CODE_FLT);
  kiv_assert (TYPE_FLOATFORMAT (type));
  return TYPE_FLOATFORMAT (type);
}

struct type *
init_float_type (type_allocator &alloc, int bit, const char *name,
		 const struct floatformat **floatformats,
		 enum mirt_endian byte_order)
{
  if (byte_order == MIRT_ENDIAN_UNKNOWN)
    byte_order = kivarch_byte_order (alloc.arch ());
  const struct floatformat *fmt
    = floatformats[byte_order == MIRT_ENDIAN_BIG ? 0 : 1];

  verify_floatformat (bit, fmt);
  if (bit == -1)
    bit = fmt->totalsize;
  struct type *t = alloc.new_type (TYPE_CODE_FLT, bit, name);
  TYPE_FLOATFORMAT (t) = fmt;
  return t;
}

struct type *
init_decfloat_type (type_allocator &alloc, int bit, const char *name)
{
  return alloc.new_type (TYPE_CODE_DECFLOAT, bit, name);
}

bool
can_create_complex_type (struct type *target_type)
{
  return (target_type->code () == TYPE_CODE_INT
	  || target_type->code () == TYPE_CODE_FLT);
}

struct type *
init_complex_type (const char *name, struct type *target_type)
{
  kiv_assert (can_create_complex_type (target_type));

  /* Cached in the component's main type, so every variant shares it.  */
  if (target_type->main_type->flds_bnds.complex_type == nullptr)
    {
      if (name == nullptr && target_type->name () != nullptr)
	{
	  std::string new_name = std::string ("_Complex ")
				 + target_type->name ();
	  name = type_obstack_strdup (target_type, new_name.c_str ());
	}

      struct type *t = type_allocator (target_type).new_type ();
      t->set_code (TYPE_CODE_COMPLEX);
      t->set_length (2 * target_type->length ());
      t->set_name (name);
      t->set_target_type (target_type);
      target_type->main_type->flds_bnds.complex_type = t;
    }

  return target_type->main_type->flds_bnds.complex_type;
}

struct type *
init_pointer_type (type_allocator &alloc, int bit, const char *name,
		   struct type *target_type)
{
  struct type *t = alloc.new_type (TYPE_CODE_PTR, bit, name);
  t->set_target_type (target_type);
  t->set_is_unsigned (true);
  return t;
}

struct type *
init_fixed_point_type (type_allocator &alloc, int bit, int unsigned_p,
		       const char *name)
{
  struct type *t = alloc.new_type (TYPE_CODE_FIXED_POINT, bit, name);
  if (unsigned_p)
    t->set_is_unsigned (true);
  return t;
}

/* Flags and composite types.  */

struct type *
arch_flags_type (struct kivarch *arch, const char *name, int bit)
{
  struct type *type = type_allocator (arch).new_type (TYPE_CODE_FLAGS, bit,
						      name);
  type->set_is_unsigned (true);
  /* Room for one field per bit; none used yet.  */
  type->alloc_fields (bit, true);
  type->set_num_fields (0);
  return type;
}

void
append_flags_type_field (struct type *type, int start_bitpos, int nr_bits,
			 struct type *field_type, const char *name)
{
  int type_bitsize = type->length () * TARGET_CHAR_BIT;
  int field_nr = type->num_fields ();

  kiv_assert (type->code () == TYPE_CODE_FLAGS);
  kiv_assert (type->num_fields () + 1 <= (unsigned) type_bitsize);
  kiv_assert (start_bitpos >= 0 && start_bitpos < type_bitsize);
  kiv_assert (nr_bits >= 1 && (start_bitpos + nr_bits) <= type_bitsize);
  kiv_assert (name != NULL);

  type->set_num_fields (type->num_fields () + 1);
  type->field (field_nr).set_name (xstrdup (name));
  type->field (field_nr).set_type (field_type);
  type->field (field_nr).set_loc_bitpos (start_bitpos);
  type->field (field_nr).set_bitsize (nr_bits);
}

void
append_flags_type_flag (struct type *type, int bitpos, const char *name)
{
  append_flags_type_field (type, bitpos, 1,
			   builtin_type (type->arch ())->builtin_bool, name);
}

struct type *
arch_composite_type (struct kivarch *arch, const char *name,
		     enum type_code code)
{
  kiv_assert (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION);
  struct type *t = type_allocator (arch).new_type (code, 0, nullptr);
  t->set_name (name);
  return t;
}

struct field *
append_composite_type_field_raw (struct type *t, const char *name,
				 struct type *field)
{
  /* Composite types of back ends grow one field at a time, on the
     heap.  */
  unsigned n = t->num_fields () + 1;
  struct field *fields
    = (struct field *) xrealloc (t->fields (), n * sizeof (struct field));
  t->set_fields (fields);
  t->set_num_fields (n);
  struct field *f = &fields[n - 1];
  memset ((void *) f, 0, sizeof (*f));
  f->set_type (field);
  f->set_name (name);
  f->set_loc_bitpos (0);
  return f;
}

void
append_composite_type_field_aligned (struct type *t, const char *name,
				     struct type *field, int alignment)
{
  struct field *f = append_composite_type_field_raw (t, name, field);

  if (t->code () == TYPE_CODE_UNION)
    {
      if (t->length () < field->length ())
	t->set_length (field->length ());
    }
  else if (t->code () == TYPE_CODE_STRUCT)
    {
      t->set_length (t->length () + field->length ());
      if (t->num_fields () > 1)
	{
	  struct field &prev = f[-1];
	  f->set_loc_bitpos (prev.loc_bitpos ()
			     + prev.type ()->length () * TARGET_CHAR_BIT);

	  if (alignment)
	    {
	      int left;
	      alignment *= TARGET_CHAR_BIT;
	      left = f->loc_bitpos () % alignment;
	      if (left)
		{
		  f->set_loc_bitpos (f->loc_bitpos () + (alignment - left));
		  t->set_length (t->length ()
				 + (alignment - left) / TARGET_CHAR_BIT);
		}
	    }
	}
    }
}

void
append_composite_type_field (struct type *t, const char *name,
			     struct type *field)
{
  append_composite_type_field_aligned (t, name, field, 0);
}

/* Alignment.  */

unsigned
type_raw_align (struct type *type)
{
  if (type->align_log2 != 0)
    return 1 << (type->align_log2 - 1);
  return 0;
}

bool
set_type_align (struct type *type, ULONGEST align)
{
  kiv_assert ((align & (align - 1)) == 0);

  unsigned result = 0;
  while (align != 0)
    {
      ++result;
      align >>= 1;
    }
  type->align_log2 = result;
  return true;
}

unsigned
type_align (struct type *type)
{
  unsigned raw_align = type_raw_align (type);
  if (raw_align != 0)
    return raw_align;

  ULONGEST align = kivarch_type_align (type->arch (), type);
  if (align != 0)
    return align;

  switch (type->code ())
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_INT:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_FLT:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_DECFLOAT:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_MEMBERPTR:
      align = type_length_units (check_typedef (type));
      break;

    case TYPE_CODE_ARRAY:
    case TYPE_CODE_COMPLEX:
    case TYPE_CODE_TYPEDEF:
      align = type_align (type->target_type ());
      break;

    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      {
	int number_of_non_static_fields = 0;
	for (unsigned i = 0; i < type->num_fields (); ++i)
	  {
	    if (!type->field (i).is_static ())
	      {
		number_of_non_static_fields++;
		ULONGEST f_align = type_align (type->field (i).type ());
		if (f_align == 0)
		  {
		    /* Don't pretend we know something we don't.  */
		    align = 0;
		    break;
		  }
		if (f_align > align)
		  align = f_align;
	      }
	  }
	if (number_of_non_static_fields == 0)
	  align = 1;
      }
      break;

    case TYPE_CODE_VOID:
      align = 1;
      break;

    default:
      align = 0;
      break;
    }

  if ((align & (align - 1)) != 0)
    align = 0;

  return align;
}

/* Predicates.  */

int
can_dereference (struct type *t)
{
  t = check_typedef (t);
  return (t != nullptr && t->code () == TYPE_CODE_PTR
	  && t->target_type ()->code () != TYPE_CODE_VOID);
}

int
is_integral_type (struct type *t)
{
  t = check_typedef (t);
  return (t != nullptr
	  && !is_fixed_point_type (t)
	  && ((t->code () == TYPE_CODE_INT)
	      || (t->code () == TYPE_CODE_ENUM)
	      || (t->code () == TYPE_CODE_FLAGS)
	      || (t->code () == TYPE_CODE_CHAR)
	      || (t->code () == TYPE_CODE_RANGE)
	      || (t->code () == TYPE_CODE_BOOL)));
}

int
is_floating_type (struct type *t)
{
  t = check_typedef (t);
  return (t != nullptr
	  && ((t->code () == TYPE_CODE_FLT)
	      || (t->code () == TYPE_CODE_DECFLOAT)));
}

int
is_scalar_type (struct type *type)
{
  type = check_typedef (type);

  if (is_fixed_point_type (type))
    return 0;

  switch (type->code ())
    {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_SET:
    case TYPE_CODE_STRING:
      return 0;
    default:
      return 1;
    }
}

bool
is_fixed_point_type (struct type *type)
{
  while (check_typedef (type)->code () == TYPE_CODE_RANGE)
    type = check_typedef (type)->target_type ();
  type = check_typedef (type);

  return type->code () == TYPE_CODE_FIXED_POINT;
}

int
is_scalar_type_recursive (struct type *t)
{
  t = check_typedef (t);

  if (is_scalar_type (t))
    return 1;
  else if ((t->code () == TYPE_CODE_ARRAY || t->code () == TYPE_CODE_STRING)
	   && t->num_fields () == 1
	   && t->index_type ()->code () == TYPE_CODE_RANGE)
    {
      LONGEST low_bound, high_bound;
      struct type *elt_type = check_typedef (t->target_type ());

      if (get_discrete_bounds (t->index_type (), &low_bound, &high_bound))
	return (high_bound == low_bound
		&& is_scalar_type_recursive (elt_type));
      else
	return 0;
    }
  else if (t->code () == TYPE_CODE_STRUCT && t->num_fields () == 1)
    return is_scalar_type_recursive (t->field (0).type ());
  else if (t->code () == TYPE_CODE_UNION)
    {
      for (unsigned i = 0; i < t->num_fields (); i++)
	if (!is_scalar_type_recursive (t->field (i).type ()))
	  return 0;
      return 1;
    }

  return 0;
}

int
class_or_union_p (const struct type *t)
{
  return (t->code () == TYPE_CODE_STRUCT || t->code () == TYPE_CODE_UNION);
}

bool
is_nocall_function (const struct type *type)
{
  if (type->code () != TYPE_CODE_FUNC && type->code () != TYPE_CODE_METHOD)
    return false;
  /* DW_CC_nocall.  */
  return TYPE_CALLING_CONVENTION (type) == 3;
}

enum mirt_endian
type_byte_order (const struct type *type)
{
  enum mirt_endian byteorder = kivarch_byte_order (type->arch ());
  if (type->endianity_is_not_default ())
    {
      if (byteorder == MIRT_ENDIAN_BIG)
	return MIRT_ENDIAN_LITTLE;
      else
	{
	  kiv_assert (byteorder == MIRT_ENDIAN_LITTLE);
	  return MIRT_ENDIAN_BIG;
	}
    }
  return byteorder;
}

ULONGEST
get_unsigned_type_max (struct type *type)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_INT && type->is_unsigned ());
  kiv_assert (type->length () <= sizeof (ULONGEST));

  unsigned int n = type->length () * TARGET_CHAR_BIT;
  return ((((ULONGEST) 1 << (n - 1)) - 1) << 1) | 1;
}

void
get_signed_type_minmax (struct type *type, LONGEST *min, LONGEST *max)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_INT && !type->is_unsigned ());
  kiv_assert (type->length () <= sizeof (LONGEST));

  unsigned int n = type->length () * TARGET_CHAR_BIT;
  *min = -((ULONGEST) 1 << (n - 1));
  *max = ((ULONGEST) 1 << (n - 1)) - 1;
}

CORE_ADDR
get_pointer_type_max (struct type *type)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_PTR);
  kiv_assert (type->length () <= sizeof (CORE_ADDR));

  unsigned int n = type->length () * TARGET_CHAR_BIT;
  return ((((CORE_ADDR) 1 << (n - 1)) - 1) << 1) | 1;
}

/* The table of built-in types, made on first request for each
   architecture and kept in the architecture's registry slot.  */

static const registry<kivarch>::key<struct builtin_type> builtin_type_data;

static struct builtin_type *
create_builtin_types (struct kivarch *arch)
{
  struct builtin_type *builtin_type = new struct builtin_type ();
  type_allocator alloc (arch);

  builtin_type->builtin_void
    = alloc.new_type (TYPE_CODE_VOID, TARGET_CHAR_BIT, "void");
  builtin_type->builtin_char
    = init_integer_type (alloc, TARGET_CHAR_BIT,
			 !kivarch_char_signed (arch), "char");
  builtin_type->builtin_char->set_has_no_signedness (true);
  builtin_type->builtin_signed_char
    = init_integer_type (alloc, TARGET_CHAR_BIT, 0, "signed char");
  builtin_type->builtin_unsigned_char
    = init_integer_type (alloc, TARGET_CHAR_BIT, 1, "unsigned char");
  builtin_type->builtin_short
    = init_integer_type (alloc, kivarch_short_bit (arch), 0, "short");
  builtin_type->builtin_unsigned_short
    = init_integer_type (alloc, kivarch_short_bit (arch), 1,
			 "unsigned short");
  builtin_type->builtin_int
    = init_integer_type (alloc, kivarch_int_bit (arch), 0, "int");
  builtin_type->builtin_unsigned_int
    = init_integer_type (alloc, kivarch_int_bit (arch), 1, "unsigned int");
  builtin_type->builtin_long
    = init_integer_type (alloc, kivarch_long_bit (arch), 0, "long");
  builtin_type->builtin_unsigned_long
    = init_integer_type (alloc, kivarch_long_bit (arch), 1, "unsigned long");
  builtin_type->builtin_long_long
    = init_integer_type (alloc, kivarch_long_long_bit (arch), 0,
			 "long long");
  builtin_type->builtin_unsigned_long_long
    = init_integer_type (alloc, kivarch_long_long_bit (arch), 1,
			 "unsigned long long");
  builtin_type->builtin_bfloat16
    = init_float_type (alloc, kivarch_bfloat16_bit (arch), "bfloat16",
		       kivarch_bfloat16_format (arch));
  builtin_type->builtin_half
    = init_float_type (alloc, kivarch_half_bit (arch), "half",
		       kivarch_half_format (arch));
  builtin_type->builtin_float
    = init_float_type (alloc, kivarch_float_bit (arch), "float",
		       kivarch_float_format (arch));
  builtin_type->builtin_double
    = init_float_type (alloc, kivarch_double_bit (arch), "double",
		       kivarch_double_format (arch));
  builtin_type->builtin_long_double
    = init_float_type (alloc, kivarch_long_double_bit (arch), "long double",
		       kivarch_long_double_format (arch));
  builtin_type->builtin_complex
    = init_complex_type ("complex", builtin_type->builtin_float);
  builtin_type->builtin_double_complex
    = init_complex_type ("double complex", builtin_type->builtin_double);
  builtin_type->builtin_string
    = alloc.new_type (TYPE_CODE_STRING, TARGET_CHAR_BIT, "string");
  builtin_type->builtin_bool
    = init_boolean_type (alloc, TARGET_CHAR_BIT, 1, "bool");

  builtin_type->builtin_decfloat
    = init_decfloat_type (alloc, 32, "_Decimal32");
  builtin_type->builtin_decdouble
    = init_decfloat_type (alloc, 64, "_Decimal64");
  builtin_type->builtin_declong
    = init_decfloat_type (alloc, 128, "_Decimal128");

  builtin_type->builtin_true_char
    = init_character_type (alloc, TARGET_CHAR_BIT, 0, "true character");
  builtin_type->builtin_true_unsigned_char
    = init_character_type (alloc, TARGET_CHAR_BIT, 1, "true character");

  builtin_type->builtin_int0 = init_integer_type (alloc, 0, 0, "int0_t");
  builtin_type->builtin_int8 = init_integer_type (alloc, 8, 0, "int8_t");
  builtin_type->builtin_int8->set_instance_flags (TYPE_INSTANCE_FLAG_NOTTEXT);
  builtin_type->builtin_uint8 = init_integer_type (alloc, 8, 1, "uint8_t");
  builtin_type->builtin_uint8->set_instance_flags (TYPE_INSTANCE_FLAG_NOTTEXT);
  builtin_type->builtin_int16 = init_integer_type (alloc, 16, 0, "int16_t");
  builtin_type->builtin_uint16 = init_integer_type (alloc, 16, 1, "uint16_t");
  builtin_type->builtin_int24 = init_integer_type (alloc, 24, 0, "int24_t");
  builtin_type->builtin_uint24 = init_integer_type (alloc, 24, 1, "uint24_t");
  builtin_type->builtin_int32 = init_integer_type (alloc, 32, 0, "int32_t");
  builtin_type->builtin_uint32 = init_integer_type (alloc, 32, 1, "uint32_t");
  builtin_type->builtin_int64 = init_integer_type (alloc, 64, 0, "int64_t");
  builtin_type->builtin_uint64 = init_integer_type (alloc, 64, 1, "uint64_t");
  builtin_type->builtin_int128
    = init_integer_type (alloc, 128, 0, "int128_t");
  builtin_type->builtin_uint128
    = init_integer_type (alloc, 128, 1, "uint128_t");

  builtin_type->builtin_char16
    = init_integer_type (alloc, 16, 1, "char16_t");
  builtin_type->builtin_char32
    = init_integer_type (alloc, 32, 1, "char32_t");
  builtin_type->builtin_wchar
    = init_integer_type (alloc, kivarch_wchar_bit (arch),
			 !kivarch_wchar_signed (arch), "wchar_t");

  builtin_type->builtin_data_ptr
    = lookup_pointer_type (builtin_type->builtin_void);
  builtin_type->builtin_func_ptr
    = lookup_pointer_type (lookup_function_type (builtin_type->builtin_void));
  builtin_type->builtin_func_func
    = lookup_function_type (builtin_type->builtin_func_ptr);

  builtin_type->internal_fn
    = alloc.new_type (TYPE_CODE_INTERNAL_FUNCTION, 0, "<internal function>");
  builtin_type->xmethod
    = alloc.new_type (TYPE_CODE_XMETHOD, 0, "<xmethod>");

  builtin_type->builtin_core_addr
    = init_integer_type (alloc, kivarch_addr_bit (arch), 1, "__CORE_ADDR");
  builtin_type->builtin_unknown
    = alloc.new_type (TYPE_CODE_ERROR, 0, "<unknown type>");

  builtin_type->nodebug_text_symbol
    = alloc.new_type (TYPE_CODE_FUNC, TARGET_CHAR_BIT,
		      "<text variable, no debug info>");
  builtin_type->nodebug_text_gnu_ifunc_symbol
    = alloc.new_type (TYPE_CODE_FUNC, TARGET_CHAR_BIT,
		      "<text zeru-indirect-function variable, no debug info>");
  builtin_type->nodebug_text_gnu_ifunc_symbol->set_is_gnu_ifunc (true);
  builtin_type->nodebug_got_plt_symbol
    = init_pointer_type (alloc, kivarch_addr_bit (arch),
			 "<text from jump slot in .got.plt, no debug info>",
			 builtin_type->nodebug_text_symbol);
  builtin_type->nodebug_data_symbol
    = alloc.new_type (TYPE_CODE_ERROR, 0, "<data variable, no debug info>");
  builtin_type->nodebug_unknown_symbol
    = alloc.new_type (TYPE_CODE_ERROR, 0,
		      "<variable (not text or data), no debug info>");
  builtin_type->nodebug_tls_symbol
    = alloc.new_type (TYPE_CODE_ERROR, 0,
		      "<thread local variable, no debug info>");

  return builtin_type;
}

const struct builtin_type *
builtin_type (struct kivarch *arch)
{
  struct builtin_type *result = builtin_type_data.get (arch);
  if (result == nullptr)
    {
      result = create_builtin_types (arch);
      builtin_type_data.set (arch, result);
    }
  return result;
}

const struct builtin_type *
builtin_type (struct objfile *objfile)
{
  return builtin_type (objfile_type_arch (objfile));
}
