/* Stub operations for the slots of a target vector that a format does
   not support, so that generic entry points never test a slot.  */

#include "mirt/mirt.h"

bool _mirt_stub_false (mirt *) { return false; }
bool _mirt_stub_true (mirt *) { return true; }
void _mirt_stub_void (mirt *) {}

bool
_mirt_stub_false_error (mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

long
_mirt_stub_minus_one_error (mirt *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return -1;
}

mirt_cleanup
_mirt_stub_wrong_format (mirt *)
{
  mirt_set_error (mirt_error_wrong_format);
  return nullptr;
}

long
_mirt_norelocs_upper_bound (mirt *, asection *)
{
  return sizeof (arelent *);
}

long
_mirt_norelocs_canonicalize (mirt *, asection *, arelent **relptr,
			     asymbol **)
{
  *relptr = nullptr;
  return 0;
}

bool mirt_generic_is_group_section (mirt *, const asection *) { return false; }
const char *mirt_generic_group_name (mirt *, const asection *) { return nullptr; }
bool mirt_generic_discard_group (mirt *, asection *) { return true; }
