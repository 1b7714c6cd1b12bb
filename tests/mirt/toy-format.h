// A toy object format for the core's tests: recognisable by a magic
// number, with a table of sections, so that recognition, sections and
// writing can be exercised without a real back end.
//
// Layout (little-endian): magic[4], u32 section count, u32 file flags,
// then per section name[32], u32 file position, u32 size, u32 flags.

#ifndef TESTS_MIRT_TOY_FORMAT_H
#define TESTS_MIRT_TOY_FORMAT_H

#include <string>
#include <vector>

#include "mirt/mirt.h"

namespace toy {

struct section_spec
{
  std::string name;
  std::string contents;
  uint32_t flags = SEC_HAS_CONTENTS | SEC_LOAD | SEC_ALLOC;
};

// The bytes of a toy file with MAGIC and SECTIONS.
std::string image (const char *magic,
		   const std::vector<section_spec> &sections,
		   uint32_t file_flags = 0);

// Behaviour of one toy vector.
struct behaviour
{
  const char *magic;		// Four bytes the recogniser accepts.
  int diagnostics = 0;		// Messages reported while recognising.
};

// A vector named NAME with match priority PRIORITY recognising objects
// that carry B's magic.  Vectors live for the whole test run.
const mirt_target *make_vector (const char *name, unsigned priority,
				behaviour b);

// Installs the target list for the life of the object.
class scoped_targets
{
public:
  scoped_targets (std::vector<const mirt_target *> targets,
		  std::vector<const mirt_target *> associated = {},
		  const mirt_target *default_vector = nullptr);
  ~scoped_targets ();

private:
  std::vector<const mirt_target *> m_targets;
  std::vector<const mirt_target *> m_associated;
};

// Captures what the library reports through its error handler.
class scoped_diagnostics
{
public:
  scoped_diagnostics ();
  ~scoped_diagnostics ();
  const std::vector<std::string> &messages () const;

private:
  mirt_error_handler_type m_old;
};

// A temporary file holding BYTES; removed with the object.
class temp_file
{
public:
  explicit temp_file (const std::string &bytes);
  ~temp_file ();
  const char *path () const { return m_path.c_str (); }

private:
  std::string m_path;
};

// Opens BYTES as a read-only handle through caller-supplied I/O.
mirt *open_memory (const std::string &bytes, const char *target = nullptr);

// A new in-memory handle open for writing, bound to the vector named
// TARGET_NAME; null on failure.
mirt *memory_output (const char *target_name);

} // namespace toy

#endif
