// Opens arbitrary bytes as an object file from memory, runs format
// recognition for every kind and walks the sections it finds, reading
// their contents.  Malformed input must end in an error, never a crash.
// The bytes go through the built-in target list and through a list of
// toy vectors (the unit tests' toy format) that compete for the same
// magic, so that recognition's save and restore run on every input.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mirt/mirt.h"
#include "tests/fuzz/mirt/memory-input.h"
#include "tests/mirt/toy-format.h"

using namespace fuzz_mirt;

namespace {

void
read_section (mirt *abfd, asection *sec, void *)
{
  if (mirt_section_size_insane (abfd, sec))
    return;
  mirt_size_type size = mirt_get_section_limit (abfd, sec);
  if (size > (1 << 20))
    return;
  // Room for the straddling read below: constructor sections read as
  // zeros for whatever count is asked.
  std::vector<uint8_t> buf (size + 2);
  mirt_get_section_contents (abfd, sec, buf.data (), 0, size);
  // Reads that straddle the end must fail cleanly too.
  mirt_get_section_contents (abfd, sec, buf.data (), (mirt_file_ptr) size / 2,
			     size - size / 2 + 2);
  mirt_get_section_by_name (abfd, sec->name);
}

void
recognise_all (const uint8_t *data, size_t size)
{
  for (mirt_format kind : { mirt_object, mirt_archive, mirt_core })
    {
      memory_input in = { data, size };
      mirt *abfd = open_memory ("fuzz", nullptr, &in);
      if (abfd == nullptr)
	return;
      char **matching = nullptr;
      if (mirt_check_format_matches (abfd, kind, &matching))
	mirt_map_over_sections (abfd, read_section, nullptr);
      free (matching);
      mirt_close (abfd);
    }
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  init_quietly ();

  static const mirt_target *toy_list[] = {
    toy::make_vector ("fuzz-a", 1, { "TOY1", 1 }),
    toy::make_vector ("fuzz-b", 1, { "TOY1" }),
    toy::make_vector ("fuzz-c", 0, { "TOY2", 6 }),
    toy::make_vector ("fuzz-d", 2, { "TOY2" }),
    &plugin_vec,
    nullptr,
  };
  static const mirt_target *associated[] = { toy_list[1], nullptr };

  for (int pass = 0; pass < 2; pass++)
    {
      if (pass == 1)
	_mirt_set_target_lists (toy_list, associated, nullptr);
      recognise_all (data, size);
    }
  _mirt_set_target_lists (nullptr, nullptr, nullptr);

  // The bounded LEB128 reader over the same bytes.
  const uint8_t *cur = data;
  while (cur < data + size)
    {
      const uint8_t *before = cur;
      _mirt_leb128_decode_bounded (nullptr, &cur, (*cur & 1) != 0,
				   data + size);
      if (cur <= before)
	abort ();
    }
  return 0;
}
