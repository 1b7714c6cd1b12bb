// A vector that reads archives and takes any member as an object: the
// archive code on its own, without an object format behind it.

#ifndef TESTS_MIRT_ARCHIVE_VECTOR_H
#define TESTS_MIRT_ARCHIVE_VECTOR_H

#include "mirt/archive.h"
#include "mirt/mirt.h"

namespace test_archive {

inline mirt_cleanup
accept_any_object (mirt *)
{
  return [] (mirt *) {};
}

inline mirt_target
make_archive_vector (const char *name)
{
  mirt_target v{};
  v.name = name;
  v.flavour = mirt_target_unknown_flavour;
  v.byteorder = MIRT_ENDIAN_LITTLE;
  v.header_byteorder = MIRT_ENDIAN_LITTLE;
  v.ar_pad_char = '/';
  v.ar_max_namelen = 15;
  _mirt_init_stub_target (&v);
  _mirt_init_archive_ops (&v);
  v.check_format[mirt_object] = accept_any_object;
  return v;
}

} // namespace test_archive

#endif // TESTS_MIRT_ARCHIVE_VECTOR_H
