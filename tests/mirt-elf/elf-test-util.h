/* Helpers of the generic ELF tests: fixture paths, opening handles,
   reading symbols and sections, capturing library messages, and tiny
   ELF64 files assembled in memory for the cases no compiler makes.  */

#ifndef TESTS_MIRT_ELF_ELF_TEST_UTIL_H
#define TESTS_MIRT_ELF_ELF_TEST_UTIL_H

#include <cstdint>
#include <string>
#include <vector>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace elftest {

std::string fixture (const char *name);
std::vector<uint8_t> read_file (const std::string &path);
std::string write_temp (const std::vector<uint8_t> &bytes);

/* Opens PATH as an object; null when it is not recognised (no test
   failure: callers assert what they expect).  */
mirt *open_object (const std::string &path, const char *target = nullptr);
mirt *open_bytes (const std::vector<uint8_t> &bytes,
		  const char *target = nullptr);

std::vector<asymbol *> symbols (mirt *abfd, bool dynamic = false);
asymbol *find_symbol (const std::vector<asymbol *> &syms, const char *name);
std::vector<uint8_t> contents (mirt *abfd, asection *sec);

/* Messages printed through the library's error handler while alive.  */
class message_capture
{
public:
  message_capture ();
  ~message_capture ();
  const std::vector<std::string> &messages () const;
  bool saw (const std::string &part) const;
};

/* A little-endian ELF64 x86-64 file assembled from sections.  */
struct tiny_section
{
  std::string name;
  uint32_t type;
  uint64_t flags;
  std::vector<uint8_t> data;
  uint32_t link = 0;
  uint32_t info = 0;
  uint64_t entsize = 0;
  uint64_t addralign = 1;
  uint64_t addr = 0;
};

struct tiny_elf
{
  uint16_t type = ET_REL;
  std::vector<tiny_section> sections;
  /* Index of .shstrtab, added last.  */
  std::vector<uint8_t> build () const;
};

/* Offsets into an ELF64 header, for tests that corrupt one field.  */
enum : size_t
{
  EH_TYPE = 16, EH_SHOFF = 40, EH_PHENTSIZE = 54, EH_PHNUM = 56,
  EH_SHNUM = 60, EH_SHSTRNDX = 62
};
uint64_t get_le (const std::vector<uint8_t> &v, size_t off, int size);
void put_le (std::vector<uint8_t> &v, size_t off, uint64_t x, int size);

} // namespace elftest

#endif /* TESTS_MIRT_ELF_ELF_TEST_UTIL_H */
