/* Value records: creation, reference counts and the list of unreleased
   values, the max-value-size limit, contents with their unavailable and
   optimized-out bit ranges, copying and comparing contents.  */

#include "debugger/values/value.h"

#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

/* The list of unreleased values, oldest first; it holds the first
   reference of every new value.  */
static std::vector<value_ref_ptr> all_values;

int max_value_size = 65536;
std::optional<int> array_length_limiting_element_count;

static struct kivarch *
default_current_value_arch ()
{
  struct kivarch *arch = get_current_arch ();
  if (arch == nullptr)
    error ("No architecture is selected.");
  return arch;
}

struct kivarch *(*current_value_arch_hook) () = default_current_value_arch;

struct kivarch *
current_value_arch ()
{
  return current_value_arch_hook ();
}

value::value (struct type *type_)
  : m_modifiable (true),
    m_lazy (true),
    m_initialized (true),
    m_stack (false),
    m_is_zero (false),
    m_in_history (false),
    m_type (type_),
    m_enclosing_type (type_)
{
}

value::~value ()
{
  if (m_lval == lval_computed)
    {
      const struct lval_funcs *funcs = m_location.computed.funcs;
      if (funcs->free_closure)
	funcs->free_closure (this);
    }
  else if (m_lval == lval_xcallable)
    /* The worker belongs to the extension languages, which free it.  */
    m_location.xm_worker = nullptr;
}

void
value::decref ()
{
  kiv_assert (m_reference_count > 0);
  if (--m_reference_count == 0)
    delete this;
}

/* Creation.  */

static struct value *
register_new_value (struct value *val)
{
  /* The list takes over the value's first reference.  */
  all_values.emplace_back (value_ref_ptr::new_reference (val));
  return val;
}

struct value *
value::allocate_lazy (struct type *type)
{
  check_typedef (type);
  return register_new_value (new struct value (type));
}

bool
exceeds_max_value_size (ULONGEST length)
{
  return max_value_size > -1 && length > (ULONGEST) max_value_size;
}

static void
check_type_length_before_alloc (const struct type *type)
{
  ULONGEST length = type->length ();

  if (exceeds_max_value_size (length))
    {
      if (type->name () != NULL)
	error ("value of type `%s' requires %s bytes, which is more "
	       "than max-value-size", type->name (), pulongest (length));
      else
	error ("value requires %s bytes, which is more than "
	       "max-value-size", pulongest (length));
    }
}

/* The array element type whose count the element limit counts.  */

static struct type *
find_array_element_type (struct type *array_type)
{
  return check_typedef (array_type->target_type ());
}

static ULONGEST
calculate_limited_array_length (struct type *array_type)
{
  kiv_assert (array_length_limiting_element_count.has_value ());

  array_type = check_typedef (array_type);
  kiv_assert (array_type->code () == TYPE_CODE_ARRAY);

  struct type *elm_type = find_array_element_type (array_type);
  ULONGEST len = (elm_type->length ()
		  * (ULONGEST) *array_length_limiting_element_count);
  len = std::min (len, array_type->length ());
  return len;
}

bool
value::set_limited_array_length ()
{
  ULONGEST limit = m_limited_length;
  ULONGEST len = type ()->length ();

  if (array_length_limiting_element_count.has_value ())
    len = calculate_limited_array_length (type ());

  if (limit != 0 && len > limit)
    len = limit;
  if (len > (ULONGEST) max_value_size)
    return false;

  m_limited_length = max_value_size;
  return true;
}

void
value::allocate_contents (bool check_size)
{
  if (!m_contents)
    {
      struct type *enc_type = enclosing_type ();
      ULONGEST len = enc_type->length ();

      if (check_size)
	{
	  if (type () == enc_type
	      && check_typedef (type ())->code () == TYPE_CODE_ARRAY
	      && len > (ULONGEST) max_value_size
	      && set_limited_array_length ())
	    len = m_limited_length;
	  else
	    check_type_length_before_alloc (enc_type);
	}

      m_contents.reset ((kiv_byte *) xzalloc (len ? len : 1));
    }
}

struct value *
value::allocate (struct type *type, bool check_size)
{
  struct value *val = value::allocate_lazy (type);
  val->allocate_contents (check_size);
  val->m_lazy = false;
  return val;
}

struct value *
value::allocate (struct type *type)
{
  return allocate (type, true);
}

struct value *
value::allocate_computed (struct type *type, const struct lval_funcs *funcs,
			  void *closure)
{
  struct value *v = value::allocate_lazy (type);
  v->set_lval (lval_computed);
  v->m_location.computed.funcs = funcs;
  v->m_location.computed.closure = closure;
  return v;
}

struct value *
value::allocate_optimized_out (struct type *type)
{
  struct value *retval = value::allocate_lazy (type);
  retval->mark_bytes_optimized_out (0, type->length ());
  retval->set_lazy (false);
  return retval;
}

struct value *
value::zero (struct type *type, enum lval_type lv)
{
  struct value *val = value::allocate_lazy (type);
  val->set_lval (lv == lval_computed ? not_lval : lv);
  val->m_is_zero = true;
  return val;
}

struct value *
value::from_xmethod (std::unique_ptr<xmethod_worker> &&worker)
{
  struct value *v
    = value::allocate (builtin_type (current_value_arch ())->xmethod);
  v->m_lval = lval_xcallable;
  v->m_location.xm_worker = worker.release ();
  v->m_modifiable = false;
  return v;
}

struct value *
allocate_repeat_value (struct type *type, int count)
{
  /* The C convention: arrays start at 0.  The language's lower bound for
     strings takes over once languages exist.  */
  int low_bound = 0;
  int high_bound = count + low_bound - 1;
  struct type *array_type = lookup_array_range_type (type, low_bound,
						     high_bound);
  return value::allocate (array_type);
}

/* Lifetime.  */

struct value *
value_mark ()
{
  if (all_values.empty ())
    return nullptr;
  return all_values.back ().get ();
}

void
value_free_to_mark (const struct value *mark)
{
  auto iter = std::find (all_values.begin (), all_values.end (), mark);
  if (iter == all_values.end ())
    all_values.clear ();
  else
    all_values.erase (iter + 1, all_values.end ());
}

value_ref_ptr
release_value (struct value *val)
{
  if (val == nullptr)
    return value_ref_ptr ();

  for (auto iter = all_values.rbegin (); iter != all_values.rend (); ++iter)
    if (*iter == val)
      {
	value_ref_ptr result = *iter;
	all_values.erase (iter.base () - 1);
	return result;
      }

  /* Not on the list: take a new reference.  */
  return value_ref_ptr (val);
}

std::vector<value_ref_ptr>
value_release_to_mark (const struct value *mark)
{
  std::vector<value_ref_ptr> result;

  auto iter = std::find (all_values.begin (), all_values.end (), mark);
  if (iter == all_values.end ())
    std::swap (result, all_values);
  else
    {
      std::move (iter + 1, all_values.end (), std::back_inserter (result));
      all_values.erase (iter + 1, all_values.end ());
    }
  std::reverse (result.begin (), result.end ());
  return result;
}

scoped_array_length_limiting::scoped_array_length_limiting (int elements)
{
  m_old_value = array_length_limiting_element_count;
  array_length_limiting_element_count.emplace (elements);
}

scoped_array_length_limiting::~scoped_array_length_limiting ()
{
  array_length_limiting_element_count = m_old_value;
}

/* Locations.  */

CORE_ADDR
value::address () const
{
  if (m_lval != lval_memory)
    return 0;
  if (m_parent != nullptr)
    return m_parent->address () + m_offset;
  if (TYPE_DATA_LOCATION (type ()) != nullptr)
    {
      kiv_assert (TYPE_DATA_LOCATION (type ())->is_constant ());
      return TYPE_DATA_LOCATION (type ())->const_val ();
    }
  return m_location.address + m_offset;
}

CORE_ADDR
value::raw_address () const
{
  if (m_lval != lval_memory)
    return 0;
  return m_location.address;
}

void
value::set_address (CORE_ADDR addr)
{
  kiv_assert (m_lval == lval_memory);
  m_location.address = addr;
}

struct kivarch *
value::arch () const
{
  return type ()->arch ();
}

int
value::regnum () const
{
  kiv_assert (m_lval == lval_register);
  return m_location.reg.regnum;
}

const struct lval_funcs *
value::computed_funcs () const
{
  kiv_assert (m_lval == lval_computed);
  return m_location.computed.funcs;
}

void *
value::computed_closure () const
{
  kiv_assert (m_lval == lval_computed);
  return m_location.computed.closure;
}

xmethod_worker *
value::xmethod () const
{
  kiv_assert (m_lval == lval_xcallable);
  return m_location.xm_worker;
}

void
value::set_parent (struct value *parent)
{
  m_parent = value_ref_ptr (parent);
}

void
value::set_enclosing_type (struct type *new_encl_type)
{
  if (new_encl_type->length () > enclosing_type ()->length ())
    {
      check_type_length_before_alloc (new_encl_type);
      if (m_contents)
	{
	  ULONGEST old_len = enclosing_type ()->length ();
	  m_contents.reset ((kiv_byte *) xrealloc (m_contents.release (),
						   new_encl_type->length ()));
	  memset (m_contents.get () + old_len, 0,
		  new_encl_type->length () - old_len);
	}
    }
  m_enclosing_type = new_encl_type;
}

/* Contents.  */

kiv::array_view<kiv_byte>
value::contents_raw ()
{
  int unit_size = kivarch_addressable_memory_unit_size (arch ());

  allocate_contents (true);

  ULONGEST length = type ()->length ();
  return kiv::array_view<kiv_byte>
    (m_contents.get () + m_embedded_offset * unit_size, length);
}

kiv::array_view<kiv_byte>
value::contents_all_raw ()
{
  allocate_contents (true);

  ULONGEST length = enclosing_type ()->length ();
  return kiv::array_view<kiv_byte> (m_contents.get (), length);
}

void
value::require_not_optimized_out () const
{
  if (!m_optimized_out.empty ())
    {
      if (m_lval == lval_register)
	throw_error (ERROR_OPTIMIZED_OUT,
		     "register has not been saved in frame");
      else
	error_value_optimized_out ();
    }
}

void
value::require_available () const
{
  if (!m_unavailable.empty ())
    throw_error (ERROR_NOT_AVAILABLE, "value is not available");
}

void
value::require_not_optimized_out_or_available () const
{
  require_not_optimized_out ();
  require_available ();
}

void
error_value_optimized_out ()
{
  throw_error (ERROR_OPTIMIZED_OUT, "value has been optimized out");
}

kiv::array_view<const kiv_byte>
value::contents_for_printing ()
{
  if (m_lazy)
    fetch_lazy ();

  ULONGEST length = enclosing_type ()->length ();
  return kiv::array_view<const kiv_byte> (m_contents.get (), length);
}

kiv::array_view<const kiv_byte>
value::contents_for_printing () const
{
  kiv_assert (!m_lazy);

  ULONGEST length = enclosing_type ()->length ();
  return kiv::array_view<const kiv_byte> (m_contents.get (), length);
}

kiv::array_view<const kiv_byte>
value::contents_all ()
{
  kiv::array_view<const kiv_byte> result = contents_for_printing ();
  require_not_optimized_out_or_available ();
  return result;
}

kiv::array_view<const kiv_byte>
value::contents ()
{
  kiv::array_view<const kiv_byte> result = contents_writeable ();
  require_not_optimized_out_or_available ();
  return result;
}

kiv::array_view<kiv_byte>
value::contents_writeable ()
{
  if (m_lazy)
    fetch_lazy ();
  return contents_raw ();
}

/* Bit ranges.  */

static bool
ranges_overlap (LONGEST offset1, ULONGEST len1, LONGEST offset2,
		ULONGEST len2)
{
  LONGEST l = std::max (offset1, offset2);
  LONGEST h = std::min ((LONGEST) (offset1 + len1), (LONGEST) (offset2 + len2));
  return l < h;
}

static bool
ranges_contain (const std::vector<value::range> &ranges, LONGEST offset,
		ULONGEST length)
{
  value::range what;
  what.offset = offset;
  what.length = length;

  auto i = std::lower_bound (ranges.begin (), ranges.end (), what);

  if (i > ranges.begin ())
    {
      const struct value::range &bef = *(i - 1);
      if (ranges_overlap (bef.offset, bef.length, offset, length))
	return true;
    }

  if (i < ranges.end ())
    {
      const struct value::range &r = *i;
      if (ranges_overlap (r.offset, r.length, offset, length))
	return true;
    }

  return false;
}

static void
insert_into_bit_range_vector (std::vector<value::range> *vectorp,
			      LONGEST offset, ULONGEST length)
{
  value::range newr;
  newr.offset = offset;
  newr.length = length;

  auto i = std::lower_bound (vectorp->begin (), vectorp->end (), newr);
  if (i > vectorp->begin ())
    {
      struct value::range &bef = *(i - 1);

      if (ranges_overlap (bef.offset, bef.length, offset, length))
	{
	  ULONGEST l = std::min (bef.offset, offset);
	  ULONGEST h = std::max (bef.offset + (LONGEST) bef.length,
				 offset + (LONGEST) length);
	  bef.offset = l;
	  bef.length = h - l;
	  i--;
	}
      else if (offset == bef.offset + (LONGEST) bef.length)
	{
	  bef.length += length;
	  i--;
	}
      else
	i = vectorp->insert (i, newr);
    }
  else
    i = vectorp->insert (i, newr);

  /* Fold the following ranges that touch or overlap this one.  */
  if (i + 1 < vectorp->end ())
    {
      struct value::range &r = *i;
      auto next = i + 1;
      auto last = next;
      while (last < vectorp->end ()
	     && last->offset <= r.offset + (LONGEST) r.length)
	{
	  ULONGEST h = std::max (r.offset + (LONGEST) r.length,
				 last->offset + (LONGEST) last->length);
	  r.length = h - r.offset;
	  ++last;
	}
      vectorp->erase (next, last);
    }
}

bool
value::bits_available (LONGEST offset, ULONGEST length) const
{
  kiv_assert (!m_lazy);

  if (m_in_history
      && (offset < 0
	  || offset + length > enclosing_type ()->length () * TARGET_CHAR_BIT))
    return false;

  return !ranges_contain (m_unavailable, offset, length);
}

bool
value::bytes_available (LONGEST offset, ULONGEST length) const
{
  return bits_available (offset * TARGET_CHAR_BIT, length * TARGET_CHAR_BIT);
}

bool
value::bits_any_optimized_out (int bit_offset, int bit_length) const
{
  kiv_assert (!m_lazy);
  return ranges_contain (m_optimized_out, bit_offset, bit_length);
}

bool
value::entirely_available ()
{
  if (m_lazy)
    fetch_lazy ();
  return m_unavailable.empty ();
}

bool
value::entirely_covered_by_range_vector (const std::vector<range> &ranges)
{
  if (m_lazy)
    fetch_lazy ();

  if (ranges.size () == 1)
    {
      const struct range &t = ranges[0];
      if (t.offset == 0
	  && t.length == TARGET_CHAR_BIT * enclosing_type ()->length ())
	return true;
    }
  return false;
}

void
value::mark_bits_unavailable (LONGEST offset, ULONGEST length)
{
  insert_into_bit_range_vector (&m_unavailable, offset, length);
}

void
value::mark_bytes_unavailable (LONGEST offset, ULONGEST length)
{
  mark_bits_unavailable (offset * TARGET_CHAR_BIT, length * TARGET_CHAR_BIT);
}

void
value::mark_bits_optimized_out (LONGEST offset, LONGEST length)
{
  insert_into_bit_range_vector (&m_optimized_out, offset, length);
}

void
value::mark_bytes_optimized_out (int offset, int length)
{
  mark_bits_optimized_out (offset * TARGET_CHAR_BIT,
			   length * TARGET_CHAR_BIT);
}

bool
value::bits_synthetic_pointer (LONGEST offset, LONGEST length) const
{
  if (m_lval != lval_computed
      || !m_location.computed.funcs->check_synthetic_pointer)
    return false;
  return m_location.computed.funcs->check_synthetic_pointer (this, offset,
							     length);
}

bool
value::optimized_out ()
{
  if (m_lazy)
    {
      /* A memory value is never optimized out; don't read it.  */
      if (m_lval == lval_memory)
	return false;
      if (m_lval == lval_computed)
	{
	  const struct lval_funcs *funcs = m_location.computed.funcs;
	  if (funcs->is_optimized_out != nullptr)
	    return funcs->is_optimized_out (this);
	}
      try
	{
	  fetch_lazy ();
	}
      catch (const kiv_exception_error &ex)
	{
	  switch (ex.error)
	    {
	    case ERROR_MEMORY:
	    case ERROR_OPTIMIZED_OUT:
	    case ERROR_NOT_AVAILABLE:
	      break;
	    default:
	      throw;
	    }
	}
    }

  return !m_optimized_out.empty ();
}

/* Copying contents.  */

void
value::ranges_copy_adjusted (struct value *dst, int dst_bit_offset,
			     int src_bit_offset, int bit_length) const
{
  const std::vector<range> *src_vecs[2] = { &m_unavailable,
					    &m_optimized_out };
  std::vector<range> *dst_vecs[2] = { &dst->m_unavailable,
				      &dst->m_optimized_out };

  for (int k = 0; k < 2; k++)
    for (const range &r : *src_vecs[k])
      {
	LONGEST l = std::max (r.offset, (LONGEST) src_bit_offset);
	LONGEST h = std::min ((LONGEST) (r.offset + r.length),
			      (LONGEST) src_bit_offset + bit_length);
	if (l < h)
	  insert_into_bit_range_vector (dst_vecs[k],
					dst_bit_offset + (l - src_bit_offset),
					h - l);
      }
}

static void
check_bit_overflow (LONGEST offset, LONGEST length)
{
  const LONGEST max = std::numeric_limits<LONGEST>::max () / TARGET_CHAR_BIT;
  if (offset > max || length > max || offset > max - length)
    error ("Integer overflow in data location calculation");
}

void
value::contents_copy_raw (struct value *dst, LONGEST dst_offset,
			  LONGEST src_offset, LONGEST length)
{
  int unit_size = kivarch_addressable_memory_unit_size (arch ());

  kiv_assert (!dst->m_lazy && !m_lazy);

  ULONGEST copy_length = length;
  ULONGEST limit = m_limited_length;
  if (limit > 0 && src_offset + length > (LONGEST) limit)
    copy_length = src_offset > (LONGEST) limit ? 0 : limit - src_offset;

  kiv_assert (!dst->bits_any_optimized_out (dst_offset * TARGET_CHAR_BIT,
					    length * TARGET_CHAR_BIT));
  kiv_assert (dst->bytes_available (dst_offset, length));

  check_bit_overflow (dst_offset * unit_size, length * unit_size);

  if ((src_offset + copy_length) * unit_size > enclosing_type ()->length ())
    error ("access outside bounds of object");

  kiv::array_view<kiv_byte> dst_contents
    = dst->contents_all_raw ().slice (dst_offset * unit_size,
				      copy_length * unit_size);
  kiv::array_view<kiv_byte> src_contents
    = contents_all_raw ().slice (src_offset * unit_size,
				 copy_length * unit_size);
  memmove (dst_contents.data (), src_contents.data (), dst_contents.size ());

  ranges_copy_adjusted (dst, dst_offset * unit_size * TARGET_CHAR_BIT,
			src_offset * unit_size * TARGET_CHAR_BIT,
			length * unit_size * TARGET_CHAR_BIT);
}

void
value::contents_copy_raw_bitwise (struct value *dst, LONGEST dst_bit_offset,
				  LONGEST src_bit_offset, LONGEST bit_length)
{
  kiv_assert (!dst->m_lazy && !m_lazy);

  ULONGEST copy_bit_length = bit_length;
  ULONGEST bit_limit = m_limited_length * TARGET_CHAR_BIT;
  if (bit_limit > 0 && src_bit_offset + bit_length > (LONGEST) bit_limit)
    copy_bit_length = (src_bit_offset > (LONGEST) bit_limit ? 0
		       : bit_limit - src_bit_offset);

  LONGEST dst_offset = dst_bit_offset / TARGET_CHAR_BIT;
  LONGEST length = bit_length / TARGET_CHAR_BIT;
  kiv_assert (!dst->bits_any_optimized_out (dst_bit_offset, bit_length));
  kiv_assert (dst->bytes_available (dst_offset, length));
  check_bit_overflow (dst_offset, length);

  if ((ULONGEST) ((src_bit_offset + copy_bit_length + TARGET_CHAR_BIT - 1)
		  / TARGET_CHAR_BIT) > enclosing_type ()->length ())
    error ("access outside bounds of object");

  bool big_endian = type_byte_order (type ()) == MIRT_ENDIAN_BIG;
  copy_bitwise (dst->contents_all_raw ().data (), dst_bit_offset,
		contents_all_raw ().data (), src_bit_offset, copy_bit_length,
		big_endian);

  ranges_copy_adjusted (dst, dst_bit_offset, src_bit_offset, bit_length);
}

void
value::contents_copy (struct value *dst, LONGEST dst_offset,
		      LONGEST src_offset, LONGEST length)
{
  if (m_lazy)
    fetch_lazy ();
  contents_copy_raw (dst, dst_offset, src_offset, length);
}

/* Comparing contents.  */

static int
memcmp_with_bit_offsets (const kiv_byte *ptr1, size_t offset1_bits,
			 const kiv_byte *ptr2, size_t offset2_bits,
			 size_t length_bits)
{
  kiv_assert (offset1_bits % TARGET_CHAR_BIT
	      == offset2_bits % TARGET_CHAR_BIT);

  if (offset1_bits % TARGET_CHAR_BIT != 0)
    {
      size_t bits = TARGET_CHAR_BIT - offset1_bits % TARGET_CHAR_BIT;
      kiv_byte mask, b1, b2;

      if (length_bits < bits)
	{
	  mask = ~(0xff << bits) & ~((1 << (bits - length_bits)) - 1);
	  bits = length_bits;
	}
      else
	mask = ~(0xff << bits);

      b1 = ptr1[offset1_bits / TARGET_CHAR_BIT] & mask;
      b2 = ptr2[offset2_bits / TARGET_CHAR_BIT] & mask;
      if (b1 != b2)
	return 1;

      length_bits -= bits;
      offset1_bits += bits;
      offset2_bits += bits;
    }

  if (length_bits % TARGET_CHAR_BIT != 0)
    {
      size_t bits = length_bits % TARGET_CHAR_BIT;
      size_t o1 = offset1_bits + length_bits - bits;
      size_t o2 = offset2_bits + length_bits - bits;
      kiv_byte mask = ~((1 << (TARGET_CHAR_BIT - bits)) - 1) & 0xff;

      kiv_byte b1 = ptr1[o1 / TARGET_CHAR_BIT] & mask;
      kiv_byte b2 = ptr2[o2 / TARGET_CHAR_BIT] & mask;
      if (b1 != b2)
	return 1;
      length_bits -= bits;
    }

  if (length_bits > 0)
    return memcmp (ptr1 + offset1_bits / TARGET_CHAR_BIT,
		   ptr2 + offset2_bits / TARGET_CHAR_BIT,
		   length_bits / TARGET_CHAR_BIT);

  return 0;
}

/* The first range of RANGES, from *POS on, that overlaps the window
   [OFFSET, OFFSET + LENGTH); *POS is advanced to it.  */

static bool
find_first_range_overlap_and_match (const std::vector<value::range> &ranges,
				    size_t *pos, LONGEST offset,
				    LONGEST length, ULONGEST *l, ULONGEST *h)
{
  for (; *pos < ranges.size (); ++*pos)
    {
      const value::range &r = ranges[*pos];
      if (ranges_overlap (r.offset, r.length, offset, length))
	{
	  *l = std::max (r.offset, offset) - offset;
	  *h = std::min ((LONGEST) (r.offset + r.length), offset + length)
	       - offset;
	  return true;
	}
      if (r.offset >= offset + length)
	break;
    }
  return false;
}

bool
value::contents_bits_eq (int offset1, const struct value *val2, int offset2,
			 int length) const
{
  kiv_assert (!m_lazy && !val2->m_lazy);
  kiv_assert (offset1 + length
	      <= (int) (m_enclosing_type->length () * TARGET_CHAR_BIT));
  kiv_assert (offset2 + length
	      <= (int) (val2->m_enclosing_type->length () * TARGET_CHAR_BIT));

  size_t pos[2][2] = { { 0, 0 }, { 0, 0 } };
  const std::vector<range> *vecs1[2] = { &m_unavailable, &m_optimized_out };
  const std::vector<range> *vecs2[2] = { &val2->m_unavailable,
					 &val2->m_optimized_out };

  while (length > 0)
    {
      ULONGEST best_prefix = length, best_covered = 0;
      bool first = true;

      for (int k = 0; k < 2; k++)
	{
	  ULONGEST l1, h1, l2, h2;
	  bool b1 = find_first_range_overlap_and_match (*vecs1[k],
							 &pos[0][k], offset1,
							 length, &l1, &h1);
	  bool b2 = find_first_range_overlap_and_match (*vecs2[k],
							 &pos[1][k], offset2,
							 length, &l2, &h2);
	  ULONGEST prefix, covered;
	  if (!b1 && !b2)
	    {
	      prefix = length;
	      covered = length;
	    }
	  else if (b1 != b2)
	    return false;
	  else
	    {
	      if (l1 != l2 || h1 != h2)
		return false;
	      prefix = l1;
	      covered = h1;
	    }
	  if (first || prefix < best_prefix)
	    {
	      best_prefix = prefix;
	      best_covered = covered;
	      first = false;
	    }
	}

      if (memcmp_with_bit_offsets (m_contents.get (), offset1,
				   val2->m_contents.get (), offset2,
				   best_prefix) != 0)
	return false;

      offset1 += best_covered;
      offset2 += best_covered;
      length -= best_covered;
    }

  return true;
}

bool
value::contents_eq (LONGEST offset1, const struct value *val2,
		    LONGEST offset2, LONGEST length) const
{
  return contents_bits_eq (offset1 * TARGET_CHAR_BIT, val2,
			   offset2 * TARGET_CHAR_BIT,
			   length * TARGET_CHAR_BIT);
}

bool
value::contents_eq (const struct value *val2) const
{
  ULONGEST len1 = check_typedef (enclosing_type ())->length ();
  ULONGEST len2 = check_typedef (val2->enclosing_type ())->length ();
  if (len1 != len2)
    return false;
  return contents_eq (0, val2, 0, len1);
}

/* Whole copies.  */

struct value *
value::copy () const
{
  struct type *encl_type = enclosing_type ();
  struct value *val = value::allocate_lazy (encl_type);
  val->m_type = m_type;
  val->set_lval (m_lval);
  val->m_location = m_location;
  val->m_offset = m_offset;
  val->m_bitpos = m_bitpos;
  val->m_bitsize = m_bitsize;
  val->set_lazy (m_lazy);
  val->m_embedded_offset = embedded_offset ();
  val->m_pointed_to_offset = m_pointed_to_offset;
  val->m_modifiable = m_modifiable;
  val->m_stack = m_stack;
  val->m_is_zero = m_is_zero;
  val->m_in_history = m_in_history;
  val->m_initialized = m_initialized;
  val->m_unavailable = m_unavailable;
  val->m_optimized_out = m_optimized_out;
  val->m_parent = m_parent;
  val->m_limited_length = m_limited_length;

  struct value *self = const_cast<struct value *> (this);
  if (!val->lazy ()
      && !(self->entirely_optimized_out () || self->entirely_unavailable ()))
    {
      ULONGEST length = val->m_limited_length;
      if (length == 0)
	length = val->enclosing_type ()->length ();

      kiv_assert (m_contents != nullptr);
      const kiv_byte *src = m_contents.get ();
      val->allocate_contents (false);
      memcpy (val->m_contents.get (), src, length);
    }

  if (val->lval () == lval_computed)
    {
      const struct lval_funcs *funcs = val->m_location.computed.funcs;
      if (funcs->copy_closure)
	val->m_location.computed.closure = funcs->copy_closure (val);
    }
  return val;
}

struct value *
make_cv_value (int cnst, int voltl, struct value *v)
{
  struct type *val_type = v->type ();
  struct type *m_enclosing_type = v->enclosing_type ();
  struct value *cv_val = v->copy ();

  cv_val->deprecated_set_type (make_cv_type (cnst, voltl, val_type, NULL));
  cv_val->set_enclosing_type (make_cv_type (cnst, voltl, m_enclosing_type,
					    NULL));
  return cv_val;
}

struct value *
value::non_lval ()
{
  if (this->lval () != not_lval)
    {
      struct type *enc_type = enclosing_type ();
      struct value *val = value::allocate (enc_type);

      kiv::array_view<const kiv_byte> src = contents_all ();
      memcpy (val->contents_all_raw ().data (), src.data (), src.size ());
      val->m_type = m_type;
      val->set_embedded_offset (embedded_offset ());
      val->set_pointed_to_offset (pointed_to_offset ());
      return val;
    }
  return this;
}

extern void write_memory_with_notification (CORE_ADDR memaddr,
					    const kiv_byte *myaddr,
					    ssize_t len);

void
value::force_lval (CORE_ADDR addr)
{
  kiv_assert (this->lval () == not_lval);

  write_memory_with_notification (addr, contents_raw ().data (),
				  type ()->length ());
  m_lval = lval_memory;
  m_location.address = addr;
}

struct type *
value_actual_type (struct value *value, int resolve_simple_types,
		   int *real_type_found)
{
  if (real_type_found)
    *real_type_found = 0;
  /* Run-time types of objects come with the C++ ABI support and the
   "print object" setting.  */
  return value->type ();
}

/* Settings.  */

static void
set_max_value_size (const char *args, int from_tty,
		    struct cmd_list_element *c)
{
  kiv_assert (max_value_size == -1 || max_value_size >= 0);

  if (max_value_size > -1 && max_value_size < 16)
    {
      max_value_size = 16;
      error ("max-value-size set too low, increasing to %d bytes",
	     max_value_size);
    }
}

static void
show_max_value_size (struct ui_file *file, int from_tty,
		     struct cmd_list_element *c, const char *value)
{
  if (max_value_size == -1)
    kiv_printf (file, "Maximum value size is unlimited.\n");
  else
    kiv_printf (file, "Maximum value size is %d bytes.\n", max_value_size);
}

void _initialize_value ();
void
_initialize_value ()
{
  set_show_commands vsize
    = add_setshow_zuinteger_unlimited_cmd
	("max-value-size", class_support, &max_value_size,
	 "Set maximum sized value kiv will load from the inferior.",
	 "Show maximum sized value kiv will load from the inferior.",
	 "Use this to control the maximum size, in bytes, of a value that kiv\n"
	 "will load from the inferior.  Setting this value to 'unlimited'\n"
	 "disables checking.\n"
	 "Setting this does not invalidate already allocated values, it only\n"
	 "prevents future values, larger than this size, from being allocated.",
	 set_max_value_size, show_max_value_size, &setlist, &showlist);
  (void) vsize;

  set_show_commands varsize_limit
    = add_setshow_zuinteger_unlimited_cmd
	("varsize-limit", class_support, &max_value_size,
	 "Set the maximum number of bytes allowed in a variable-size object.",
	 "Show the maximum number of bytes allowed in a variable-size object.",
	 "Attempts to access an object whose size is not a compile-time"
	 " constant\nand exceeds this limit will cause an error.",
	 nullptr, nullptr, &setlist, &showlist);
  deprecate_cmd (varsize_limit.set, "set max-value-size");
}
