/* Lazy fetching of values from memory, bit fields and computed
   locations; component values; and the conversions between values and
   host integers, big integers, addresses and doubles.  */

#include "debugger/values/value.h"

#include "debugger/kivarch/kivarch.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/target-float.h"
#include "debugger/values/valops.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/infrun/inferior.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"

#include <cstring>

/* Memory.  */

void
read_value_memory (struct value *val, LONGEST bit_offset, bool stack,
		   CORE_ADDR memaddr, kiv_byte *buffer, size_t length)
{
  ULONGEST xfered_total = 0;
  struct kivarch *arch = val->arch ();
  int unit_size = kivarch_addressable_memory_unit_size (arch);
  enum target_object object;

  object = stack ? TARGET_OBJECT_STACK_MEMORY : TARGET_OBJECT_MEMORY;

  while (xfered_total < length)
    {
      enum target_xfer_status status;
      ULONGEST xfered_partial;

      status = target_xfer_partial (current_inferior ()->top_target (),
				    object, NULL,
				    buffer + xfered_total * unit_size, NULL,
				    memaddr + xfered_total,
				    length - xfered_total,
				    &xfered_partial);

      if (status == TARGET_XFER_OK)
	/* nothing */;
      else if (status == TARGET_XFER_UNAVAILABLE)
	val->mark_bits_unavailable ((xfered_total * TARGET_CHAR_BIT
				     + bit_offset),
				    xfered_partial * TARGET_CHAR_BIT);
      else if (status == TARGET_XFER_EOF)
	throw_error (ERROR_MEMORY, "Cannot access memory at address %s",
		     paddress (arch, memaddr + xfered_total));
      else
	throw_error (ERROR_MEMORY, "Cannot access memory at address %s",
		     paddress (arch, memaddr + xfered_total));

      xfered_total += xfered_partial;
      maybe_quit ();
    }
}

void
value::fetch_lazy_memory ()
{
  kiv_assert (m_lval == lval_memory);

  CORE_ADDR addr = address ();
  struct type *type = check_typedef (enclosing_type ());

  ULONGEST len = type_length_units (type);
  if (m_limited_length > 0)
    {
      kiv_assert (this->type ()->code () == TYPE_CODE_ARRAY);
      len = m_limited_length;
    }

  if (len > 0)
    read_value_memory (this, 0, stack (), addr, contents_all_raw ().data (),
		       len);

  if (m_limited_length > 0)
    mark_bytes_unavailable (m_limited_length,
			    enclosing_type ()->length () - m_limited_length);
}

void
value::fetch_lazy_register ()
{
  /* Register values are unwound through the frame layer.  */
  error ("Registers are not available.");
}

void
value::fetch_lazy_bitfield ()
{
  kiv_assert (bitsize () != 0);

  struct value *parent = this->parent ();

  if (parent->lazy ())
    parent->fetch_lazy ();

  parent->unpack_bitfield (this, bitpos (), bitsize (),
			   parent->contents_for_printing ().data (),
			   offset ());
}

void
value::fetch_lazy ()
{
  kiv_assert (lazy ());
  allocate_contents (true);
  kiv_assert (m_optimized_out.empty ());
  kiv_assert (m_unavailable.empty ());

  if (m_is_zero)
    {
      /* Nothing: the buffer is already zeroed.  */
    }
  else if (bitsize ())
    fetch_lazy_bitfield ();
  else if (this->lval () == lval_memory)
    fetch_lazy_memory ();
  else if (this->lval () == lval_register)
    fetch_lazy_register ();
  else if (this->lval () == lval_computed
	   && computed_funcs ()->read != NULL)
    computed_funcs ()->read (this);
  else
    internal_error ("Unexpected lazy value type.");

  set_lazy (false);
}

/* Components.  */

void
value::set_component_location (const struct value *whole)
{
  kiv_assert (whole->m_lval != lval_xcallable);

  if (whole->m_lval == lval_internalvar)
    m_lval = lval_internalvar_component;
  else
    m_lval = whole->m_lval;

  m_location = whole->m_location;
  if (whole->m_lval == lval_computed)
    {
      const struct lval_funcs *funcs = whole->m_location.computed.funcs;
      if (funcs->copy_closure)
	m_location.computed.closure = funcs->copy_closure (whole);
    }

  if (TYPE_DATA_LOCATION (whole->type ())
      && TYPE_DATA_LOCATION (whole->type ())->is_constant ())
    set_address (TYPE_DATA_LOCATION (whole->type ())->const_val ());

  dynamic_prop *prop = TYPE_DATA_LOCATION (type ());
  if (prop != nullptr && prop->is_constant ())
    {
      if (m_lval == lval_internalvar_component)
	{
	  kiv_assert (lazy ());
	  m_lval = lval_memory;
	}
      else
	kiv_assert (this->lval () == lval_memory);
      set_address (prop->const_val ());
    }
}

struct value *
value_from_component (struct value *whole, struct type *type, LONGEST offset)
{
  struct value *v;

  if (whole->lval () == lval_memory && whole->lazy ())
    v = value::allocate_lazy (type);
  else
    {
      v = value::allocate (type);
      whole->contents_copy (v, v->embedded_offset (),
			    whole->embedded_offset () + offset,
			    type_length_units (type));
    }
  v->set_offset (whole->offset () + offset + whole->embedded_offset ());
  v->set_component_location (whole);
  return v;
}

struct value *
value::from_component_bitsize (struct type *type, LONGEST bit_offset,
			       LONGEST bit_length)
{
  kiv_assert (!lazy ());

  if (bit_offset % (8 * 1) == 0 && bit_length % 8 == 0
      && bit_length == 8 * (LONGEST) type->length ())
    return value_from_component (this, type, bit_offset / 8);

  struct value *v = value::allocate (type);

  LONGEST dst_offset = TARGET_CHAR_BIT * v->embedded_offset ();
  if (is_scalar_type (type) && type_byte_order (type) == MIRT_ENDIAN_BIG)
    dst_offset += TARGET_CHAR_BIT * type->length () - bit_length;

  contents_copy_raw_bitwise (v, dst_offset,
			     TARGET_CHAR_BIT * embedded_offset () + bit_offset,
			     bit_length);
  return v;
}

/* The C++ ABI computes virtual base offsets; declared in type-rank.cc.  */
extern int baseclass_offset (struct type *type, int index,
			     const kiv_byte *valaddr, LONGEST embedded_offset,
			     CORE_ADDR address, const struct value *val);

struct value *
value::primitive_field (LONGEST offset, int fieldno, struct type *arg_type)
{
  struct value *v;
  struct type *type;
  int unit_size = kivarch_addressable_memory_unit_size (arch ());

  arg_type = check_typedef (arg_type);
  type = arg_type->field (fieldno).type ();

  /* Keep the typedef names of the field type, but look at its size.  */
  check_typedef (type);

  if (arg_type->field (fieldno).bitsize ())
    {
      LONGEST bitpos = arg_type->field (fieldno).loc_bitpos ();
      LONGEST container_bitsize = type->length () * 8;

      v = value::allocate_lazy (type);
      v->set_bitsize (arg_type->field (fieldno).bitsize ());
      if ((bitpos % container_bitsize) + v->bitsize () <= container_bitsize
	  && type->length () <= (int) sizeof (LONGEST))
	v->set_bitpos (bitpos % container_bitsize);
      else
	v->set_bitpos (bitpos % 8);
      v->set_offset (embedded_offset () + offset
		     + (bitpos - v->bitpos ()) / 8);
      v->set_parent (this);
      if (!lazy ())
	v->fetch_lazy ();
    }
  else if (fieldno < TYPE_N_BASECLASSES (arg_type))
    {
      LONGEST boffset;

      if (this->lval () == lval_register && lazy ())
	fetch_lazy ();

      if (BASETYPE_VIA_VIRTUAL (arg_type, fieldno))
	boffset = baseclass_offset (arg_type, fieldno,
				    contents ().data (), embedded_offset (),
				    address (), this);
      else
	boffset = arg_type->field (fieldno).loc_bitpos () / 8;

      if (lazy ())
	v = value::allocate_lazy (enclosing_type ());
      else
	{
	  v = value::allocate (enclosing_type ());
	  contents_copy_raw (v, 0, 0, enclosing_type ()->length ());
	}
      v->deprecated_set_type (type);
      v->set_offset (this->offset ());
      v->set_embedded_offset (offset + embedded_offset () + boffset);
    }
  else if (TYPE_DATA_LOCATION (type) != nullptr)
    {
      kiv_assert (0 == offset);
      kiv_assert (TYPE_DATA_LOCATION (type)->is_constant ());
      v = value::allocate_lazy (type);
    }
  else
    {
      offset += (arg_type->field (fieldno).loc_bitpos ()
		 / (TARGET_CHAR_BIT * unit_size));

      if (this->lval () == lval_register && lazy ())
	fetch_lazy ();

      if (lazy ())
	v = value::allocate_lazy (type);
      else
	{
	  v = value::allocate (type);
	  contents_copy_raw (v, v->embedded_offset (),
			     embedded_offset () + offset,
			     type_length_units (type));
	}
      v->set_offset (this->offset () + offset + embedded_offset ());
    }
  v->set_component_location (this);
  return v;
}

struct value *
value_field (struct value *arg1, int fieldno)
{
  return arg1->primitive_field (0, fieldno, arg1->type ());
}

struct value *
value_static_field (struct type *type, int fieldno)
{
  switch (type->field (fieldno).loc_kind ())
    {
    case FIELD_LOC_KIND_PHYSADDR:
      return value_at_lazy (type->field (fieldno).type (),
			    type->field (fieldno).loc_physaddr ());
    case FIELD_LOC_KIND_PHYSNAME:
      /* Looking the name up needs the symbol tables.  */
      return value::allocate_optimized_out (type->field (fieldno).type ());
    default:
      internal_error ("%s: unexpected field location kind",
		      "value_static_field");
    }
}

LONGEST
unpack_bits_as_long (struct type *field_type, const kiv_byte *valaddr,
		     LONGEST bitpos, LONGEST bitsize)
{
  enum mirt_endian byte_order = type_byte_order (field_type);
  ULONGEST val;
  ULONGEST valmask;
  int lsbcount;
  LONGEST bytes_read;
  LONGEST read_offset;

  if (bitsize)
    bytes_read = ((bitpos % 8) + bitsize + 7) / 8;
  else
    {
      bytes_read = field_type->length ();
      bitsize = 8 * bytes_read;
    }

  read_offset = bitpos / 8;

  val = extract_unsigned_integer (valaddr + read_offset, bytes_read,
				  byte_order);

  if (byte_order == MIRT_ENDIAN_BIG)
    lsbcount = (bytes_read * 8 - bitpos % 8 - bitsize);
  else
    lsbcount = (bitpos % 8);
  val >>= lsbcount;

  if (bitsize < 8 * (int) sizeof (val))
    {
      valmask = (((ULONGEST) 1) << bitsize) - 1;
      val &= valmask;
      if (!check_typedef (field_type)->is_unsigned ())
	{
	  if (val & (valmask ^ (valmask >> 1)))
	    val |= ~valmask;
	}
    }

  return val;
}

bool
unpack_value_field_as_long (struct type *type, const kiv_byte *valaddr,
			    LONGEST embedded_offset, int fieldno,
			    const struct value *val, LONGEST *result)
{
  int bitpos = type->field (fieldno).loc_bitpos ();
  int bitsize = type->field (fieldno).bitsize ();
  struct type *field_type = type->field (fieldno).type ();
  int bit_offset;

  kiv_assert (val != NULL);

  bit_offset = embedded_offset * TARGET_CHAR_BIT + bitpos;
  if (val->bits_any_optimized_out (bit_offset, bitsize)
      || !val->bits_available (bit_offset, bitsize))
    return false;

  *result = unpack_bits_as_long (field_type, valaddr + embedded_offset,
				 bitpos, bitsize);
  return true;
}

LONGEST
unpack_field_as_long (struct type *type, const kiv_byte *valaddr,
		      int fieldno)
{
  int bitpos = type->field (fieldno).loc_bitpos ();
  int bitsize = type->field (fieldno).bitsize ();
  struct type *field_type = type->field (fieldno).type ();

  return unpack_bits_as_long (field_type, valaddr, bitpos, bitsize);
}

void
value::unpack_bitfield (struct value *dest_val, LONGEST bitpos,
			LONGEST bitsize, const kiv_byte *valaddr,
			LONGEST embedded_offset) const
{
  enum mirt_endian byte_order;
  int src_bit_offset;
  int dst_bit_offset;
  struct type *field_type = dest_val->type ();

  byte_order = type_byte_order (field_type);

  if (valaddr != NULL)
    {
      LONGEST num;

      num = unpack_bits_as_long (field_type, valaddr + embedded_offset,
				 bitpos, bitsize);
      store_signed_integer (dest_val->contents_raw ().data (),
			    field_type->length (), byte_order, num);
    }

  src_bit_offset = embedded_offset * TARGET_CHAR_BIT + bitpos;
  if (byte_order == MIRT_ENDIAN_BIG)
    dst_bit_offset = field_type->length () * TARGET_CHAR_BIT - bitsize;
  else
    dst_bit_offset = 0;
  ranges_copy_adjusted (dest_val, dst_bit_offset, src_bit_offset, bitsize);
}

struct value *
value_field_bitfield (struct type *type, int fieldno,
		      const kiv_byte *valaddr,
		      LONGEST embedded_offset, const struct value *val)
{
  int bitpos = type->field (fieldno).loc_bitpos ();
  int bitsize = type->field (fieldno).bitsize ();
  struct value *res_val = value::allocate (type->field (fieldno).type ());

  val->unpack_bitfield (res_val, bitpos, bitsize, valaddr, embedded_offset);

  return res_val;
}

void
modify_field (struct type *type, kiv_byte *addr,
	      LONGEST fieldval, LONGEST bitpos, LONGEST bitsize)
{
  enum mirt_endian byte_order = type_byte_order (type);
  ULONGEST oword;
  ULONGEST mask = (ULONGEST) -1 >> (8 * sizeof (ULONGEST) - bitsize);
  LONGEST bytesize;

  addr += bitpos / 8;
  bitpos %= 8;

  /* A negative value whose higher bits are all ones fits.  */
  if (0 != (fieldval & ~mask))
    {
      if ((LONGEST) (fieldval | mask) == -1)
	fieldval &= mask;
    }
  if (0 != (fieldval & ~mask))
    {
      warning ("Value does not fit in %s bits.", plongest (bitsize));
      fieldval &= mask;
    }

  bytesize = (bitpos + bitsize + 7) / 8;
  oword = extract_unsigned_integer (addr, bytesize, byte_order);

  if (byte_order == MIRT_ENDIAN_BIG)
    bitpos = bytesize * 8 - bitpos - bitsize;

  oword &= ~(mask << bitpos);
  oword |= fieldval << bitpos;

  store_unsigned_integer (addr, bytesize, byte_order, oword);
}

/* Conversions.  */

LONGEST
unpack_long (struct type *type, const kiv_byte *valaddr)
{
  if (is_fixed_point_type (type))
    type = type->fixed_point_type_base_type ();

  enum mirt_endian byte_order = type_byte_order (type);
  enum type_code code = type->code ();
  int len = type->length ();
  int nosign = type->is_unsigned ();

  switch (code)
    {
    case TYPE_CODE_TYPEDEF:
      return unpack_long (check_typedef (type), valaddr);
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_MEMBERPTR:
      {
	LONGEST result;

	if (type->bit_size_differs_p ())
	  {
	    unsigned bit_off = type->bit_offset ();
	    unsigned bit_size = type->bit_size ();
	    if (bit_size == 0)
	      {
		/* unpack_bits_as_long doesn't handle this case the way
		   we'd like, so handle it here.  */
		result = 0;
	      }
	    else
	      result = unpack_bits_as_long (type, valaddr, bit_off, bit_size);
	  }
	else if (len > (int) sizeof (LONGEST))
	  {
	    /* Wider than 64 bits: the low bits.  */
	    kiv_mpz v;
	    v.read (kiv::array_view<const kiv_byte> (valaddr, len), byte_order,
		    nosign);
	    result = v.as_integer_truncate<LONGEST> ();
	  }
	else
	  {
	    if (nosign)
	      result = extract_unsigned_integer (valaddr, len, byte_order);
	    else
	      result = extract_signed_integer (valaddr, len, byte_order);
	  }
	if (code == TYPE_CODE_RANGE)
	  result += type->bounds ()->bias;
	return result;
      }

    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
      return target_float_to_longest (valaddr, type);

    case TYPE_CODE_FIXED_POINT:
      {
	kiv_mpq vq;
	vq.read_fixed_point (kiv::array_view<const kiv_byte> (valaddr, len),
			     byte_order, nosign,
			     type->fixed_point_scaling_factor ());

	kiv_mpz vz = vq.as_integer ();
	return vz.as_integer<LONGEST> ();
      }

    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
      return extract_typed_address (valaddr, type);

    default:
      error ("Value can't be converted to integer.");
    }
}

CORE_ADDR
unpack_pointer (struct type *type, const kiv_byte *valaddr)
{
  return unpack_long (type, valaddr);
}

static void
pack_long_1 (kiv_byte *buf, struct type *type, LONGEST num, bool is_signed)
{
  enum mirt_endian byte_order = type_byte_order (type);
  LONGEST len;

  type = check_typedef (type);
  len = type->length ();

  switch (type->code ())
    {
    case TYPE_CODE_RANGE:
      if (is_signed)
	num -= type->bounds ()->bias;
      /* Fall through.  */
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_MEMBERPTR:
      if (type->bit_size_differs_p ())
	{
	  unsigned bit_off = type->bit_offset ();
	  unsigned bit_size = type->bit_size ();
	  if (bit_size < 64)
	    num &= ((ULONGEST) 1 << bit_size) - 1;
	  num <<= bit_off;
	}
      if (len > (LONGEST) sizeof (LONGEST))
	{
	  kiv_mpz v;
	  if (is_signed)
	    v = num;
	  else
	    v = (ULONGEST) num;
	  v.truncate (kiv::array_view<kiv_byte> (buf, len), byte_order,
		      !is_signed);
	}
      else if (is_signed)
	store_signed_integer (buf, len, byte_order, num);
      else
	store_unsigned_integer (buf, len, byte_order, num);
      break;

    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
    case TYPE_CODE_PTR:
      store_typed_address (buf, type, (CORE_ADDR) num);
      break;

    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
      if (is_signed)
	target_float_from_longest (buf, type, num);
      else
	target_float_from_ulongest (buf, type, (ULONGEST) num);
      break;

    default:
      if (is_signed)
	error ("Unexpected type (%d) encountered for integer constant.",
	       type->code ());
      error ("Unexpected type (%d) encountered for unsigned integer constant.",
	     type->code ());
    }
}

void
pack_long (kiv_byte *buf, struct type *type, LONGEST num)
{
  pack_long_1 (buf, type, num, true);
}

void
pack_unsigned_long (kiv_byte *buf, struct type *type, ULONGEST num)
{
  pack_long_1 (buf, type, (LONGEST) num, false);
}

LONGEST
value_as_long (struct value *val)
{
  val = coerce_array (val);
  return unpack_long (val->type (), val->contents ().data ());
}

kiv_mpz
value_as_mpz (struct value *val)
{
  val = coerce_array (val);
  struct type *type = check_typedef (val->type ());

  switch (type->code ())
    {
    case TYPE_CODE_ENUM:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_RANGE:
      break;

    default:
      return kiv_mpz (value_as_long (val));
    }

  kiv_mpz result;

  kiv::array_view<const kiv_byte> valbytes = val->contents ();
  enum mirt_endian byte_order = type_byte_order (type);

  unsigned bit_off = 0, bit_size = 0;
  if (type->bit_size_differs_p ())
    {
      bit_off = type->bit_offset ();
      bit_size = type->bit_size ();
      if (bit_size == 0)
	return result;

      unsigned n_bytes = ((bit_off % 8) + bit_size + 7) / 8;
      valbytes = valbytes.slice (bit_off / 8, n_bytes);

      if (byte_order == MIRT_ENDIAN_BIG)
	bit_off = (n_bytes * 8 - bit_off % 8 - bit_size);
      else
	bit_off %= 8;
    }

  result.read (valbytes, byte_order, type->is_unsigned ());

  if (bit_size != 0)
    {
      result >>= bit_off;
      result.mask (bit_size);
    }

  if (type->code () == TYPE_CODE_RANGE && type->bounds ()->bias != 0)
    result += kiv_mpz (type->bounds ()->bias);

  return result;
}

CORE_ADDR
value_as_address (struct value *val)
{
  struct kivarch *arch = val->type ()->arch ();

  if (val->type ()->code () == TYPE_CODE_FUNC
      || val->type ()->code () == TYPE_CODE_METHOD)
    return val->address ();

  val = coerce_array (val);

  if (!val->type ()->is_pointer_or_reference ()
      && kivarch_integer_to_address_p (arch))
    return kivarch_integer_to_address (arch, val->type (),
				       val->contents ().data ());

  return unpack_long (val->type (), val->contents ().data ());
}

bool
is_floating_value (struct value *val)
{
  struct type *type = check_typedef (val->type ());

  if (is_floating_type (type))
    {
      if (!target_float_is_valid (val->contents ().data (), type))
	error ("Invalid floating value found in program.");
      return true;
    }

  return false;
}

struct value *
value_from_longest (struct type *type, LONGEST num)
{
  struct value *val = value::allocate (type);
  pack_long (val->contents_raw ().data (), type, num);
  return val;
}

struct value *
value_from_ulongest (struct type *type, ULONGEST num)
{
  struct value *val = value::allocate (type);
  pack_unsigned_long (val->contents_raw ().data (), type, num);
  return val;
}

struct value *
value_from_mpz (struct type *type, const kiv_mpz &v)
{
  struct type *real_type = check_typedef (type);

  const kiv_mpz *val = &v;
  kiv_mpz storage;
  if (real_type->code () == TYPE_CODE_RANGE && type->bounds ()->bias != 0)
    {
      storage = *val;
      val = &storage;
      storage -= kiv_mpz (type->bounds ()->bias);
    }

  if (type->bit_size_differs_p ())
    {
      unsigned bit_off = type->bit_offset ();
      unsigned bit_size = type->bit_size ();

      if (val != &storage)
	{
	  storage = *val;
	  val = &storage;
	}

      storage.mask (bit_size);
      storage <<= bit_off;
    }

  struct value *result = value::allocate (type);
  val->truncate (result->contents_raw (), type_byte_order (type),
		 type->is_unsigned ());
  return result;
}

struct value *
value_from_pointer (struct type *type, CORE_ADDR addr)
{
  struct value *val = value::allocate (type);
  store_typed_address (val->contents_raw ().data (), check_typedef (type),
		       addr);
  return val;
}

struct value *
value_from_host_double (struct type *type, double d)
{
  struct value *value = value::allocate (type);
  kiv_assert (type->code () == TYPE_CODE_FLT);
  target_float_from_host_double (value->contents_raw ().data (),
				 value->type (), d);
  return value;
}

struct value *
value_from_contents (struct type *type, const kiv_byte *contents)
{
  struct value *result = value::allocate (type);
  memcpy (result->contents_raw ().data (), contents, type->length ());
  return result;
}

struct value *
value_from_contents_and_address_unresolved (struct type *type,
					    const kiv_byte *valaddr,
					    CORE_ADDR address)
{
  struct value *v;

  if (valaddr == NULL)
    v = value::allocate_lazy (type);
  else
    v = value_from_contents (type, valaddr);
  v->set_lval (lval_memory);
  v->set_address (address);
  return v;
}

struct value *
value_from_contents_and_address (struct type *type, const kiv_byte *valaddr,
				 CORE_ADDR address)
{
  /* Dynamic types are resolved by the DWARF evaluator; a static type is
     its own resolution.  */
  struct type *resolved_type = type;
  struct type *resolved_type_no_typedef = check_typedef (resolved_type);

  struct value *v;
  if (resolved_type_no_typedef->code () == TYPE_CODE_ARRAY
      && resolved_type_no_typedef->bound_optimized_out ())
    v = value::allocate_optimized_out (resolved_type);
  else if (valaddr == NULL)
    v = value::allocate_lazy (resolved_type);
  else
    v = value_from_contents (resolved_type, valaddr);
  if (TYPE_DATA_LOCATION (resolved_type_no_typedef) != NULL
      && TYPE_DATA_LOCATION (resolved_type_no_typedef)->is_constant ())
    address = TYPE_DATA_LOCATION (resolved_type_no_typedef)->const_val ();
  v->set_lval (lval_memory);
  v->set_address (address);
  return v;
}

struct value *
coerce_ref_if_computed (const struct value *arg)
{
  if (check_typedef (arg->type ())->code () != TYPE_CODE_REF
      && check_typedef (arg->type ())->code () != TYPE_CODE_RVALUE_REF)
    return NULL;

  if (arg->lval () != lval_computed)
    return NULL;

  const struct lval_funcs *funcs = arg->computed_funcs ();
  if (funcs->coerce_ref == NULL)
    return NULL;

  return funcs->coerce_ref (arg);
}

struct value *
readjust_indirect_value_type (struct value *value, struct type *enc_type,
			      const struct type *original_type,
			      struct value *original_value,
			      CORE_ADDR original_value_address)
{
  kiv_assert (original_type->is_pointer_or_reference ());

  struct type *original_target_type = original_type->target_type ();
  value->deprecated_set_type (original_target_type);

  value->set_enclosing_type (enc_type);

  value->set_pointed_to_offset (original_value->pointed_to_offset ());
  value->set_embedded_offset (original_value->pointed_to_offset ());

  return value;
}

struct value *
coerce_ref (struct value *arg)
{
  struct type *value_type_arg_tmp = check_typedef (arg->type ());
  struct value *retval;
  struct type *enc_type;

  retval = coerce_ref_if_computed (arg);
  if (retval)
    return retval;

  if (!TYPE_IS_REFERENCE (value_type_arg_tmp))
    return arg;

  enc_type = check_typedef (arg->enclosing_type ());
  enc_type = enc_type->target_type ();

  CORE_ADDR addr = unpack_pointer (arg->type (), arg->contents ().data ());
  retval = value_at_lazy (enc_type, addr);
  enc_type = retval->type ();
  return readjust_indirect_value_type (retval, enc_type, value_type_arg_tmp,
				       arg, addr);
}

struct value *
coerce_array (struct value *arg)
{
  struct type *type;

  arg = coerce_ref (arg);
  type = check_typedef (arg->type ());

  switch (type->code ())
    {
    case TYPE_CODE_ARRAY:
      if (!type->is_vector () && current_language_c_style_arrays ())
	arg = value_coerce_array (arg);
      break;
    case TYPE_CODE_FUNC:
      arg = value_coerce_function (arg);
      break;
    default:
      break;
    }
  return arg;
}

/* The default conversions between pointers and addresses: the pointer's
   bytes are the address, as an unsigned (or sign-extended) integer of
   the pointer type's length in its byte order.  */

CORE_ADDR
unsigned_pointer_to_address (struct kivarch *arch, struct type *type,
			     const kiv_byte *buf)
{
  enum mirt_endian byte_order = type_byte_order (type);
  return extract_unsigned_integer (buf, type->length (), byte_order);
}

CORE_ADDR
signed_pointer_to_address (struct kivarch *arch, struct type *type,
			   const kiv_byte *buf)
{
  enum mirt_endian byte_order = type_byte_order (type);
  return extract_signed_integer (buf, type->length (), byte_order);
}

void
unsigned_address_to_pointer (struct kivarch *arch, struct type *type,
			     kiv_byte *buf, CORE_ADDR addr)
{
  enum mirt_endian byte_order = type_byte_order (type);
  store_unsigned_integer (buf, type->length (), byte_order, addr);
}

void
address_to_signed_pointer (struct kivarch *arch, struct type *type,
			   kiv_byte *buf, CORE_ADDR addr)
{
  enum mirt_endian byte_order = type_byte_order (type);
  store_signed_integer (buf, type->length (), byte_order, addr);
}
