/* Integers and addresses to and from target-format byte buffers.  */

#include "debugger/kivarch/extract-store-integer.h"

#include <cstring>

#include "debugger/kivarch/kivarch.h"
#include "debugger/values/type.h"

template<typename T, typename>
T
extract_integer (kiv::array_view<const kiv_byte> buf,
		 enum mirt_endian byte_order)
{
  typename std::make_unsigned<T>::type retval = 0;

  if (buf.size () > sizeof (T))
    error ("That operation is not available on integers of more than %d "
	   "bytes.", (int) sizeof (T));
  if (buf.size () == 0)
    return 0;

  /* Start at the most significant end, which carries the sign.  */
  if (byte_order == MIRT_ENDIAN_BIG)
    {
      size_t i = 0;
      if (std::is_signed<T>::value)
	retval = (LONGEST) (signed char) buf[i++];
      for (; i < buf.size (); ++i)
	retval = (retval << 8) | buf[i];
    }
  else
    {
      ssize_t i = buf.size () - 1;
      if (std::is_signed<T>::value)
	retval = (LONGEST) (signed char) buf[i--];
      for (; i >= 0; --i)
	retval = (retval << 8) | buf[i];
    }
  return retval;
}

template LONGEST extract_integer<LONGEST>
  (kiv::array_view<const kiv_byte> buf, enum mirt_endian byte_order);
template ULONGEST extract_integer<ULONGEST>
  (kiv::array_view<const kiv_byte> buf, enum mirt_endian byte_order);

template<typename T, typename>
void
store_integer (kiv::array_view<kiv_byte> dst, enum mirt_endian byte_order,
	       T val)
{
  /* Shifting a signed value right copies its sign into the bytes beyond
     its eight.  */
  if (byte_order == MIRT_ENDIAN_BIG)
    {
      for (ssize_t i = dst.size () - 1; i >= 0; --i)
	{
	  dst[i] = val & 0xff;
	  val >>= 8;
	}
    }
  else
    {
      for (size_t i = 0; i < dst.size (); ++i)
	{
	  dst[i] = val & 0xff;
	  val >>= 8;
	}
    }
}

template void store_integer<LONGEST>
  (kiv::array_view<kiv_byte> dst, enum mirt_endian byte_order, LONGEST val);
template void store_integer<ULONGEST>
  (kiv::array_view<kiv_byte> dst, enum mirt_endian byte_order, ULONGEST val);

void
copy_integer_to_size (kiv_byte *dest, int dest_size, const kiv_byte *source,
		      int source_size, bool is_signed,
		      enum mirt_endian byte_order)
{
  signed int size_diff = dest_size - source_size;

  /* The extension byte copies the sign of a signed source.  */
  kiv_byte extension = 0;
  if (is_signed
      && ((byte_order != MIRT_ENDIAN_BIG && source[source_size - 1] & 0x80)
	  || (byte_order == MIRT_ENDIAN_BIG && source[0] & 0x80)))
    extension = 0xff;

  if (byte_order == MIRT_ENDIAN_BIG)
    {
      if (size_diff > 0)
	{
	  memcpy (dest + size_diff, source, source_size);
	  memset (dest, extension, size_diff);
	}
      else
	memcpy (dest, source - size_diff, dest_size);
    }
  else
    {
      if (size_diff > 0)
	{
	  memcpy (dest, source, source_size);
	  memset (dest + source_size, extension, size_diff);
	}
      else
	memcpy (dest, source, dest_size);
    }
}

CORE_ADDR
extract_typed_address (const kiv_byte *buf, struct type *type)
{
  kiv_assert (type->is_pointer_or_reference ());
  return kivarch_pointer_to_address (type->arch (), type, buf);
}

void
store_typed_address (kiv_byte *buf, struct type *type, CORE_ADDR addr)
{
  kiv_assert (type->is_pointer_or_reference ());
  kivarch_address_to_pointer (type->arch (), type, buf, addr);
}

void _initialize_extract_store_integer ();
void
_initialize_extract_store_integer ()
{
}
