/* One entry of a section table: an address range of the debugged
   program backed by a section of an object file.  The executable and
   core-file targets build and search these tables; program spaces and
   shared libraries own them.  */

#ifndef DEBUGGER_KIVARCH_TARGET_SECTION_H
#define DEBUGGER_KIVARCH_TARGET_SECTION_H

#include <vector>

#include "kivsupport/print-utils.h"
#include "mirt/mirt.h"

/* Whoever added a section-table entry: an object-file handle, an objfile
   or a shared library.  Only compared.  */
struct target_section_owner
{
  target_section_owner () = default;
  target_section_owner (const void *owner)
    : m_owner (owner)
  {}

  const void *v () const { return m_owner; }

  bool operator== (const target_section_owner &other) const
  {
    return m_owner == other.m_owner;
  }
  bool operator!= (const target_section_owner &other) const
  {
    return m_owner != other.m_owner;
  }

private:
  const void *m_owner = nullptr;
};

struct target_section
{
  target_section (CORE_ADDR start, CORE_ADDR end, mirt_section *sect,
		  target_section_owner owner = {})
    : start_addr (start), end_addr (end), the_mirt_section (sect),
      owner (owner)
  {}

  /* Lowest address covered.  */
  CORE_ADDR start_addr;
  /* One past the highest address covered.  */
  CORE_ADDR end_addr;
  /* The section backing the range.  */
  mirt_section *the_mirt_section;
  target_section_owner owner;
};

typedef std::vector<target_section> target_section_table;

#endif /* DEBUGGER_KIVARCH_TARGET_SECTION_H */
