// Archive reading over arbitrary bytes: recognition, the symbol maps, the
// long-name table, member headers and walking the members must end in an
// error result, never a crash, a hang or a read outside the input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "mirt/archive.h"
#include "mirt/mirt.h"
#include "tests/fuzz/mirt/memory-input.h"
#include "tests/mirt/archive-vector.h"

using namespace fuzz_mirt;

namespace {

const mirt_target vec = test_archive::make_archive_vector ("fuzz-archive");
const mirt_target *const vec_list[] = {&vec, nullptr};

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool ready = [] {
    init_quietly ();
    _mirt_set_target_lists (vec_list, nullptr, &vec);
    return true;
  }();
  (void) ready;

  memory_input in = {data, size};
  mirt *ar = open_memory ("fuzz.a", "fuzz-archive", &in);
  if (ar == nullptr)
    return 0;
  if (mirt_check_format (ar, mirt_archive))
    {
      mirt_map_entry *entry;
      for (long i = mirt_get_next_mapent (ar, -1, &entry); i >= 0 && i < 64;
	   i = mirt_get_next_mapent (ar, i, &entry))
	(void) std::strlen (entry->name);

      // A thin archive names files of its own; the fuzzer does not open
      // files that its input names.
      if (!ar->is_thin_archive)
	{
	  uint8_t buf[64];
	  int members = 0;
	  for (mirt *m = mirt_openr_next_archived_file (ar, nullptr);
	       m != nullptr && members < 64; m = mirt_openr_next_archived_file (ar, m))
	    {
	      members++;
	      struct stat st;
	      _mirt_archive_stat_member (m, &st);
	      if (mirt_seek (m, 0, SEEK_SET) == 0)
		mirt_read (buf, sizeof buf, m);
	    }
	}
    }
  mirt_close (ar);
  return 0;
}
