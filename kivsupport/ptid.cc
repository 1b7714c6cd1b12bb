/* The text form of thread identifiers.  */

#include "kivsupport/ptid.h"

#include "kivsupport/common-utils.h"
#include "kivsupport/print-utils.h"

const ptid_t null_ptid = ptid_t::make_null ();
const ptid_t minus_one_ptid = ptid_t::make_minus_one ();

std::string
ptid_t::to_string () const
{
  return string_printf ("%d.%ld.%s", m_pid, (long) m_lwp, pulongest (m_tid));
}
