/* The header of a unit's line-number program: its parameters and its
   directory and file tables.  */

#ifndef DEBUGGER_DWARF2_LINE_HEADER_H
#define DEBUGGER_DWARF2_LINE_HEADER_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/dwarf2/comp-unit-head.h"

struct dwarf2_cu;
struct dwarf2_per_objfile;
struct dwarf2_section_info;
struct symtab;

/* One row of the file table.  */

struct file_entry
{
  file_entry () = default;

  file_entry (const char *name_, int index_, unsigned int d_index_,
	      unsigned int mod_time_, unsigned int length_)
    : name (name_),
      index (index_),
      d_index (d_index_),
      mod_time (mod_time_),
      length (length_)
  {}

  /* The name as the table writes it; null for a row without a path.  */
  const char *name {};

  /* The file's number in the table.  */
  int index = 0;

  /* The directory number as written.  */
  unsigned int d_index {};
  unsigned int mod_time {};
  unsigned int length {};

  /* The symtab made for this file.  */
  struct symtab *symtab {};
};

/* One decoded line-program header.  */

struct line_header
{
  line_header (sect_offset sect_off, bool dwz, const char *comp_dir)
    : sect_off (sect_off), in_dwz (dwz), m_comp_dir (comp_dir)
  {}

  line_header (const line_header &) = delete;
  line_header &operator= (const line_header &) = delete;

  void add_include_dir (const char *include_dir);

  void add_file_name (const char *name, unsigned int d_index,
		      unsigned int mod_time, unsigned int length);

  /* The directory of number INDEX, or null.  */
  const char *include_dir_at (unsigned int index) const
  {
    int vers_index;
    if (version >= 5)
      vers_index = index;
    else
      vers_index = index - 1;
    if (vers_index < 0 || vers_index >= (int) m_include_dirs.size ())
      return nullptr;
    return m_include_dirs[vers_index];
  }

  bool is_valid_file_index (int file_index) const
  {
    if (version >= 5)
      return 0 <= file_index && file_index < (int) file_names_size ();
    return 1 <= file_index && file_index <= (int) file_names_size ();
  }

  /* The file of number INDEX, or null.  */
  file_entry *file_name_at (int index)
  {
    int vers_index;
    if (version >= 5)
      vers_index = index;
    else
      vers_index = index - 1;
    if (vers_index < 0 || vers_index >= (int) m_file_names.size ())
      return nullptr;
    return &m_file_names[vers_index];
  }

  int file_names_size () const
  { return m_file_names.size (); }

  std::vector<file_entry> &file_names ()
  { return m_file_names; }

  const std::vector<const char *> &include_dirs () const
  { return m_include_dirs; }

  /* The fullest name of FE: absolute, or joined to its directory and the
     compilation directory.  */
  std::string file_file_name (const file_entry &fe) const;

  sect_offset sect_off {};

  /* The header lies in the supplementary file.  */
  bool in_dwz {};

  unsigned short version {};
  unsigned char minimum_instruction_length {};
  unsigned char maximum_ops_per_instruction {};
  bool default_is_stmt {};
  int line_base {};
  unsigned char line_range {};
  unsigned char opcode_base {};

  /* Operand counts of the standard opcodes below opcode_base; entry 0
     is 1 and never used.  */
  std::unique_ptr<unsigned char[]> standard_opcode_lengths;

  /* The program, and the end of this line-number unit.  */
  const kiv_byte *program_start {};
  const kiv_byte *program_end {};

private:
  std::vector<const char *> m_include_dirs;
  std::vector<file_entry> m_file_names;

  /* The compilation directory of the unit reading the header.  */
  const char *m_comp_dir = nullptr;
};

typedef std::unique_ptr<line_header> line_header_up;

/* Decode the header at SECT_OFF of SECTION for a unit with header
   CU_HEADER; null after a complaint.  */
extern line_header_up dwarf_decode_line_header
  (sect_offset sect_off, bool is_dwz, dwarf2_per_objfile *per_objfile,
   struct dwarf2_section_info *section, const struct comp_unit_head *cu_header,
   const char *comp_dir);

/* The "dwarf-line" debug level.  */
extern unsigned int dwarf_line_debug;

#endif /* DEBUGGER_DWARF2_LINE_HEADER_H */
