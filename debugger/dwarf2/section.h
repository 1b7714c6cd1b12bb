/* DWARF sections: a section of an object file, or a slice of one, whose
   bytes are read on first use; the names by which the DWARF sections are
   recognised; and the printable names of DWARF codes.  */

#ifndef DEBUGGER_DWARF2_SECTION_H
#define DEBUGGER_DWARF2_SECTION_H

#include <cstdint>

#include "mirt/mirt.h"

struct objfile;
typedef unsigned char kiv_byte;

struct dwarf2_section_info
{
  /* Make sure the bytes are in memory.  Only the first call works.  */
  void read (struct objfile *objfile);

  /* Whether the section is absent or has no bytes.  */
  bool empty () const;

  /* The object-file section's name (the containing one's for a
     slice).  */
  const char *get_name () const;

  /* The name of the file that owns the section.  */
  const char *get_file_name () const;

  /* The object file that owns the section.  */
  mirt *get_mirt_owner () const;

  /* The object-file section, or null when absent.  */
  asection *get_mirt_section () const;

  /* The record a slice lies in.  */
  struct dwarf2_section_info *get_containing_section () const;

  /* The section's identifier in its file, 0 when absent.  */
  int get_id () const;

  /* The section's flags.  */
  int get_flags () const;

  /* The string at OFFSET, or null when it is empty; FORM_NAME names the
     form that pointed there, for errors.  */
  const char *read_string (struct objfile *objfile, uint64_t offset,
			   const char *form_name);

  /* Complain that data runs past the end of this section.  */
  void overflow_complaint () const;

  union
  {
    /* The object-file section, for a record that is not a slice.  */
    asection *section;
    /* For a slice: the record it lies in.  */
    struct dwarf2_section_info *containing_section;
  } s;

  /* The bytes, once read; null before and for an absent section.  */
  const kiv_byte *buffer;

  /* Size in bytes.  */
  uint64_t size;

  /* For a slice: where it starts in the containing record.  */
  uint64_t virtual_offset;

  /* read has run.  */
  bool readin;

  /* The record is a slice of another.  */
  bool is_virtual;
};

/* The plain and compressed name of one DWARF section; either may be
   null.  */
struct dwarf2_section_names
{
  const char *normal;
  const char *compressed;

  /* Whether NAME is one of the two.  */
  bool matches (const char *name) const;
};

/* The names of every DWARF section an object format uses.  */
struct dwarf2_debug_sections
{
  struct dwarf2_section_names info;
  struct dwarf2_section_names abbrev;
  struct dwarf2_section_names line;
  struct dwarf2_section_names loc;
  struct dwarf2_section_names loclists;
  struct dwarf2_section_names macinfo;
  struct dwarf2_section_names macro;
  struct dwarf2_section_names str;
  struct dwarf2_section_names str_offsets;
  struct dwarf2_section_names line_str;
  struct dwarf2_section_names ranges;
  struct dwarf2_section_names rnglists;
  struct dwarf2_section_names types;
  struct dwarf2_section_names addr;
  struct dwarf2_section_names frame;
  struct dwarf2_section_names eh_frame;
  struct dwarf2_section_names kiv_index;
  struct dwarf2_section_names debug_names;
  struct dwarf2_section_names debug_aranges;
  /* A plain integer after the pairs: an initialiser with a pair too
     many does not compile.  */
  int sentinel;
};

/* The names of ELF files.  */
extern const struct dwarf2_debug_sections dwarf2_elf_names;

/* The standard name of a DWARF code, or "DW_<kind>_<unknown: N>".  The
   unknown form lives in a print cell: use it at once.  */
extern const char *dwarf_tag_name (unsigned int tag);
extern const char *dwarf_attr_name (unsigned int attr);
extern const char *dwarf_form_name (unsigned int form);
extern const char *dwarf_type_encoding_name (unsigned int enc);
extern const char *dwarf_unit_type_name (int unit_type);
extern const char *dwarf_bool_name (unsigned int mybool);

#endif /* DEBUGGER_DWARF2_SECTION_H */
