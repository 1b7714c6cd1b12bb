/* Helpers of the x86 ELF tests: fixture paths, opening files, core files
   made by the kernel, and small ELF files built in memory.  */

#ifndef TESTS_MIRT_ELF_X86_TEST_UTIL_H
#define TESTS_MIRT_ELF_X86_TEST_UTIL_H

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace x86test {

/* Path of a fixture built by the build.  */
std::string fixture (const char *name);
bool have_m32 ();

/* Opens PATH and checks it as FORMAT; null (with the test failed) when
   that does not work.  */
mirt *open_as (const std::string &path, mirt_format format,
	       const char *target = nullptr);

/* A core file of PROGRAM run with the argument "crash", made by the
   kernel in a fresh directory.  Empty when this system does not write
   core files where we can find them; *WHY then says why.  */
std::string make_core (const std::string &program, std::string *why,
		       int *pid_out = nullptr);

/* One note as its bytes: header, name and descriptor padded to 4.  */
std::vector<uint8_t> note_bytes (const std::string &owner, uint32_t type,
				 const std::vector<uint8_t> &desc);

/* A minimal little-endian ELF64 x86-64 core (or, with CLASS32, an i386
   ELF32 core) holding one PT_NOTE segment with NOTES, written to a
   temporary file whose path is returned.  */
std::string write_core_file (const std::vector<uint8_t> &notes,
			     bool class32 = false, uint8_t osabi = 0,
			     uint16_t machine = 0, uint64_t note_align = 4);

/* The file offset at which write_core_file puts the notes.  */
size_t core_notes_offset (bool class32);

/* Little-endian stores into a byte vector, growing it as needed.  */
void put16 (std::vector<uint8_t> &v, size_t off, uint64_t x);
void put32 (std::vector<uint8_t> &v, size_t off, uint64_t x);
void put64 (std::vector<uint8_t> &v, size_t off, uint64_t x);

/* A copy of the file at PATH with byte OFFSET..OFFSET+N replaced by the
   little-endian N-byte VALUE; returns the copy's path.  */
std::string patched_copy (const std::string &path, size_t offset, size_t n,
			  uint64_t value);

/* The names of a handle's sections, in order.  */
std::vector<std::string> section_names (mirt *abfd);

/* Writes BYTES to a new temporary file; returns its path.  */
std::string write_temp (const std::vector<uint8_t> &bytes);

/* An error handler for the library that keeps what it is given in
   MESSAGES; tests clear MESSAGES before the calls they watch.  */
extern std::vector<std::string> messages;
void capture (const char *fmt, va_list ap);

} // namespace x86test

#endif /* TESTS_MIRT_ELF_X86_TEST_UTIL_H */
