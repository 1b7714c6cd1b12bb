/* Converting between target-format byte buffers and host integers and
   addresses.  */

#ifndef DEBUGGER_KIVARCH_EXTRACT_STORE_INTEGER_H
#define DEBUGGER_KIVARCH_EXTRACT_STORE_INTEGER_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kivsupport/array-view.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/print-utils.h"
#include "mirt/mirt.h"

/* One byte of the debugged program's memory or registers.  */
typedef unsigned char kiv_byte;

struct type;

/* The integer in BUF, in BYTE_ORDER (anything but big-endian counts as
   little-endian).  T is LONGEST (sign-extended) or ULONGEST
   (zero-extended).  Error for more than 8 bytes.  */
template<typename T,
	 typename = std::enable_if_t<std::is_same_v<T, LONGEST>
				     || std::is_same_v<T, ULONGEST>>>
T extract_integer (kiv::array_view<const kiv_byte> buf,
		   enum mirt_endian byte_order);

extern template LONGEST extract_integer<LONGEST>
  (kiv::array_view<const kiv_byte>, enum mirt_endian);
extern template ULONGEST extract_integer<ULONGEST>
  (kiv::array_view<const kiv_byte>, enum mirt_endian);

static inline LONGEST
extract_signed_integer (kiv::array_view<const kiv_byte> buf,
			enum mirt_endian byte_order)
{
  return extract_integer<LONGEST> (buf, byte_order);
}

static inline LONGEST
extract_signed_integer (const kiv_byte *addr, int len,
			enum mirt_endian byte_order)
{
  return extract_signed_integer (kiv::array_view<const kiv_byte> (addr, len),
				 byte_order);
}

static inline ULONGEST
extract_unsigned_integer (kiv::array_view<const kiv_byte> buf,
			  enum mirt_endian byte_order)
{
  return extract_integer<ULONGEST> (buf, byte_order);
}

static inline ULONGEST
extract_unsigned_integer (const kiv_byte *addr, int len,
			  enum mirt_endian byte_order)
{
  return extract_unsigned_integer (kiv::array_view<const kiv_byte> (addr, len),
				   byte_order);
}

/* Store VAL over all of BUF in BYTE_ORDER; bytes beyond VAL's eight are
   copies of its sign (LONGEST) or zeros (ULONGEST).  */
template<typename T,
	 typename = std::enable_if_t<std::is_same_v<T, LONGEST>
				     || std::is_same_v<T, ULONGEST>>>
void store_integer (kiv::array_view<kiv_byte> buf,
		    enum mirt_endian byte_order, T val);

extern template void store_integer<LONGEST>
  (kiv::array_view<kiv_byte>, enum mirt_endian, LONGEST);
extern template void store_integer<ULONGEST>
  (kiv::array_view<kiv_byte>, enum mirt_endian, ULONGEST);

static inline void
store_signed_integer (kiv::array_view<kiv_byte> dst,
		      enum mirt_endian byte_order, LONGEST val)
{
  store_integer (dst, byte_order, val);
}

static inline void
store_signed_integer (kiv_byte *addr, int len, enum mirt_endian byte_order,
		      LONGEST val)
{
  store_signed_integer (kiv::array_view<kiv_byte> (addr, len), byte_order,
			val);
}

static inline void
store_unsigned_integer (kiv::array_view<kiv_byte> dst,
			enum mirt_endian byte_order, ULONGEST val)
{
  store_integer (dst, byte_order, val);
}

static inline void
store_unsigned_integer (kiv_byte *addr, int len, enum mirt_endian byte_order,
			ULONGEST val)
{
  store_unsigned_integer (kiv::array_view<kiv_byte> (addr, len), byte_order,
			  val);
}

/* Copy the integer of SOURCE_SIZE bytes at SOURCE into DEST of DEST_SIZE
   bytes, extending (with the sign when IS_SIGNED) or truncating on the
   most significant side.  */
extern void copy_integer_to_size (kiv_byte *dest, int dest_size,
				  const kiv_byte *source, int source_size,
				  bool is_signed, enum mirt_endian byte_order);

/* A pointer of the pointer or reference type TYPE, read from BUF and
   converted to an address by the type's architecture.  */
extern CORE_ADDR extract_typed_address (const kiv_byte *buf,
					struct type *type);

/* Store ADDR into BUF as a pointer of the pointer or reference type
   TYPE.  */
extern void store_typed_address (kiv_byte *buf, struct type *type,
				 CORE_ADDR addr);

#endif /* DEBUGGER_KIVARCH_EXTRACT_STORE_INTEGER_H */
