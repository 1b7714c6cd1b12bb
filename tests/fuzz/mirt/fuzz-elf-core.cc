// ELF core files over arbitrary bytes: recognition through the x86 and
// generic vectors, the walk of the notes and every core-note parser, and
// the pseudo-sections they make must end in an error result or a readable
// core, never a crash or a read outside the input.
//
// The first input byte picks the shape: 0 takes the rest as a whole file;
// otherwise the rest is a note area wrapped in a small core whose class,
// OS ABI and machine come from that byte, so that the note parsers are
// reached without first guessing a valid file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "mirt/elf-generic.h"
#include "mirt/elf32-i386.h"
#include "mirt/elf64-x86-64.h"
#include "mirt/mirt.h"
#include "tests/fuzz/mirt/memory-input.h"

using namespace fuzz_mirt;

namespace {

void
put (std::vector<uint8_t> &v, size_t off, size_t n, uint64_t x)
{
  for (size_t i = 0; i < n; i++)
    v[off + i] = static_cast<uint8_t> (x >> (8 * i));
}

std::vector<uint8_t>
wrap_notes (uint8_t shape, const uint8_t *notes, size_t size)
{
  bool class32 = (shape & 1) != 0;
  static const uint8_t osabis[] = { 0, 9, 0, 17 };
  static const uint16_t machines[] = { 62, 3, 0x7777, 6 };
  size_t eh = class32 ? 52 : 64, ph = class32 ? 32 : 56;
  std::vector<uint8_t> f (eh + ph, 0);
  f[0] = 0x7f, f[1] = 'E', f[2] = 'L', f[3] = 'F';
  f[4] = class32 ? 1 : 2, f[5] = 1, f[6] = 1;
  f[7] = osabis[(shape >> 1) & 3];
  put (f, 16, 2, 4);
  put (f, 18, 2, machines[(shape >> 3) & 3]);
  put (f, 20, 4, 1);
  uint64_t align = (shape & 0x20) != 0 ? 8 : 4;
  if (class32)
    {
      put (f, 28, 4, eh);
      put (f, 42, 2, ph);
      put (f, 44, 2, 1);
      put (f, eh, 4, 4);
      put (f, eh + 4, 4, eh + ph);
      put (f, eh + 16, 4, size);
      put (f, eh + 28, 4, align);
    }
  else
    {
      put (f, 32, 8, eh);
      put (f, 54, 2, ph);
      put (f, 56, 2, 1);
      put (f, eh, 4, 4);
      put (f, eh + 8, 8, eh + ph);
      put (f, eh + 32, 8, size);
      put (f, eh + 48, 8, align);
    }
  f.insert (f.end (), notes, notes + size);
  return f;
}

// The target list refers to the vectors only weakly; these references
// keep them in the link.
__attribute__ ((used)) const mirt_target *const linked_vectors[] = {
  &x86_64_elf64_vec, &i386_elf32_vec, &elf32_le_vec, &elf64_le_vec,
};

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  std::vector<uint8_t> file;
  if (data[0] == 0)
    file.assign (data + 1, data + size);
  else
    file = wrap_notes (data[0], data + 1, size - 1);

  memory_input in = { file.data (), file.size () };
  mirt *abfd = open_memory ("fuzz-core", nullptr, &in);
  if (abfd == nullptr)
    return 0;
  if (mirt_check_format (abfd, mirt_core))
    {
      (void) mirt_core_file_failing_command (abfd);
      (void) mirt_core_file_failing_signal (abfd);
      (void) mirt_core_file_pid (abfd);
      for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
	if ((sec->flags & SEC_HAS_CONTENTS) != 0 && sec->size <= file.size ())
	  {
	    std::vector<uint8_t> buf (sec->size);
	    (void) mirt_get_section_contents (abfd, sec, buf.data (), 0,
					      sec->size);
	  }
    }
  mirt_close (abfd);
  return 0;
}
