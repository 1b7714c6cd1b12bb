/* The header that starts every unit of .debug_info and .debug_types.  */

#ifndef DEBUGGER_DWARF2_COMP_UNIT_HEAD_H
#define DEBUGGER_DWARF2_COMP_UNIT_HEAD_H

#include <cstdint>
#include <type_traits>

#include "debugger/dwarf2/leb.h"
#include "kivsupport/print-utils.h"
#include "libtorv/dwarf2.h"

struct dwarf2_section_info;
struct dwarf2_per_objfile;
struct objfile;

/* The value of an enumeration of the offset kinds below.  */
template<typename E>
constexpr typename std::underlying_type<E>::type
to_underlying (E e) noexcept
{
  return static_cast<typename std::underlying_type<E>::type> (e);
}

/* An offset from the start of a section.  */
enum class sect_offset : uint64_t {};

/* An offset from the start of a unit.  */
enum class cu_offset : unsigned int {};

static inline sect_offset
operator+ (sect_offset off, uint64_t n)
{
  return sect_offset ((uint64_t) off + n);
}

static inline sect_offset
operator+ (sect_offset off, cu_offset n)
{
  return sect_offset ((uint64_t) off + (unsigned int) n);
}

/* An offset as text, "0x" and hexadecimal.  */
static inline const char *
sect_offset_str (sect_offset offset)
{
  return hex_string ((LONGEST) offset);
}

/* Which section a header comes from.  */
enum class rcuh_kind { COMPILE, TYPE };

/* A unit's header.  */

struct comp_unit_head
{
  /* The length of the unit without its initial-length field.  */
  unsigned int m_length;

  unsigned char version;
  unsigned char addr_size;

  /* Addresses of this file are sign-extended.  */
  unsigned char signed_addr_p;

  sect_offset abbrev_sect_off;

  /* Size of section offsets: 4 or 8.  */
  unsigned int offset_size;

  /* Size of the initial-length field: 4, 8 or 12.  */
  unsigned int initial_length_size;

  enum dwarf_unit_type unit_type;

  /* The first DIE's offset from the start of the unit: the header's
     size.  */
  cu_offset first_die_cu_offset;

  /* The unit's first byte in its section.  */
  sect_offset sect_off;

  /* For a type unit: the type DIE's offset in the unit.  */
  cu_offset type_cu_offset_in_tu;

  /* The type signature of a type unit, or the DWO identifier of a
     skeleton or split unit.  */
  uint64_t signature;

  /* The length of the unit including its initial-length field.  */
  unsigned int get_length_with_initial () const
  { return m_length + initial_length_size; }

  /* The length of the unit without its initial-length field.  */
  unsigned int get_length_without_initial () const
  { return m_length; }

  /* Whether OFF lies in the unit.  */
  bool offset_in_cu_p (sect_offset off) const
  {
    sect_offset bottom = sect_off;
    sect_offset top = sect_off + get_length_with_initial ();
    return bottom <= off && off < top;
  }

  /* An address of ADDR_SIZE bytes at BUF, before END.  */
  unrelocated_addr read_address (mirt *abfd, const kiv_byte *buf,
				 const kiv_byte *end,
				 unsigned int *bytes_read) const;
};

/* Read a header at INFO_PTR of SECTION; the first byte after it.  */
extern const kiv_byte *read_comp_unit_head (struct comp_unit_head *cu_header,
					    const kiv_byte *info_ptr,
					    struct dwarf2_section_info *section,
					    rcuh_kind section_kind);

/* The same, checked against the section and the abbreviation section;
   the position of the first DIE.  */
extern const kiv_byte *read_and_check_comp_unit_head
  (struct objfile *objfile,
   struct comp_unit_head *header,
   struct dwarf2_section_info *section,
   struct dwarf2_section_info *abbrev_section,
   const kiv_byte *info_ptr,
   rcuh_kind section_kind);

#endif /* DEBUGGER_DWARF2_COMP_UNIT_HEAD_H */
