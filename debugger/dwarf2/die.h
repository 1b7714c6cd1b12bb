/* A DIE in memory and the state of one unit being read.  */

#ifndef DEBUGGER_DWARF2_DIE_H
#define DEBUGGER_DWARF2_DIE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "debugger/dwarf2/attribute.h"
#include "debugger/dwarf2/comp-unit-head.h"
#include "debugger/dwarf2/read.h"
#include "kivsupport/kiv-obstack.h"
#include "libtorv/hashtab.h"

struct buildsym_compunit;
struct language_defn;
struct pending;
struct ui_file;

/* One DIE, on its unit's obstack, with its attributes inline.  */

struct die_info
{
  /* A zeroed DIE with room for NUM_ATTRS attributes.  */
  static die_info *allocate (struct obstack *obstack, int num_attrs);

  /* Print the DIE and its descendants to MAX_LEVEL to the debug log.  */
  void dump (int max_level);

  /* Print the DIE alone to the error stream.  */
  void error_dump ();

  /* The first attribute named NAME, or null.  */
  attribute *attr (dwarf_attribute name)
  {
    for (unsigned i = 0; i < num_attrs; ++i)
      if (attrs[i].name == name)
	return &attrs[i];
    return nullptr;
  }

  /* The first DW_AT_addr_base or DW_AT_GNU_addr_base of an unsigned
     form.  */
  std::optional<uint64_t> addr_base ();

  /* DW_AT_GNU_ranges_base, or 0.  */
  uint64_t zeru_ranges_base ();

  /* DW_AT_rnglists_base, or 0.  */
  uint64_t rnglists_base ();

  /* The DW_TAG code.  */
  unsigned short tag;

  /* The count of attributes.  Wider than a byte: an abbreviation may
     declare more than 255.  */
  unsigned short num_attrs;

  /* A full type name derived from this DIE is being built.  */
  unsigned int building_fullname : 1;

  /* The DIE is being processed.  */
  unsigned int in_process : 1;

  unsigned int has_children : 1;

  /* The abbreviation code.  */
  unsigned int abbrev;

  /* Where the DIE is in its section.  */
  sect_offset sect_off;

  struct die_info *child;
  struct die_info *sibling;
  struct die_info *parent;

  /* In fact NUM_ATTRS of them (at least one).  */
  struct attribute attrs[1];
};

/* The state of one unit being read.  */

struct dwarf2_cu
{
  dwarf2_cu (dwarf2_per_cu_data *per_cu, dwarf2_per_objfile *per_objfile);
  ~dwarf2_cu ();

  dwarf2_cu (const dwarf2_cu &) = delete;
  dwarf2_cu &operator= (const dwarf2_cu &) = delete;

  /* The unit's header; for a skeleton whose DWO unit was read, the DWO
     unit's.  */
  struct comp_unit_head header {};

  /* The unit's base address.  */
  std::optional<unrelocated_addr> base_address;

  /* The unit's language, null until known.  */
  const struct language_defn *language_defn = nullptr;

  /* DW_AT_producer, or null.  */
  const char *producer = nullptr;

  /* The symbol-table builder, while full symbols are read.  */
  std::unique_ptr<buildsym_compunit> m_builder;

  /* Where new symbols go.  */
  struct pending **list_in_scope = nullptr;

  /* Everything with the unit's lifetime: DIEs and attributes.  */
  auto_obstack comp_unit_obstack;

  dwarf2_per_cu_data *per_cu;
  dwarf2_per_objfile *per_objfile;

  /* Expansions since the unit was last used.  */
  int last_used = 0;

  /* The unit's DIEs by offset.  */
  htab_t die_hash = nullptr;

  /* The first top-level DIE.  */
  struct die_info *dies = nullptr;

  /* The base of the unit's contribution to .debug_addr.  */
  std::optional<uint64_t> addr_base;

  /* DW_AT_GNU_ranges_base, DW_AT_rnglists_base, DW_AT_loclists_base;
     0 when absent.  */
  uint64_t zeru_ranges_base = 0;
  uint64_t rnglists_base = 0;
  uint64_t loclist_base = 0;

  /* DW_AT_str_offsets_base.  */
  std::optional<uint64_t> str_offsets_base;

  /* The unit's current line header, and the DIE whose processing owns
     it (null when the header is owned elsewhere).  */
  struct line_header *line_header = nullptr;
  struct die_info *line_header_owner = nullptr;

  /* Some symbol of the unit has a location list.  */
  bool has_location_list = false;

  /* Producer tests, computed on first need.  */
  bool producer_checked = false;
  bool producer_codewarrior = false;
  bool producer_clang = false;

  /* Used by aging.  */
  bool mark = false;

  /* The units this one refers into.  */
  std::vector<dwarf2_per_cu_data *> dependencies;

  /* The unit's language; it must be known.  */
  enum language lang () const;

  /* Open the unit's symbol-table builder.  */
  struct compunit_symtab *start_compunit_symtab (const char *name,
						 const char *comp_dir,
						 CORE_ADDR low_pc);

  /* The builder, or null.  */
  buildsym_compunit *get_builder ()
  { return m_builder.get (); }

  /* Record that this unit refers into REF_PER_CU.  */
  void add_dependence (dwarf2_per_cu_data *ref_per_cu);
};

/* What DIE-walking routines need of the reader of one unit.  */

struct die_reader_specs
{
  /* The object file of the section being read.  */
  mirt *amirt;

  struct dwarf2_cu *cu;

  /* The section and its bytes.  */
  struct dwarf2_section_info *die_section;
  const kiv_byte *buffer;
  const kiv_byte *buffer_end;

  /* The end of the unit being read: no DIE or value runs past it.  */
  const kiv_byte *unit_end;

  /* The table that decodes the unit's DIEs.  */
  const struct abbrev_table *abbrev_table;
};

struct abbrev_table;

/* Positions itself on a unit's first DIE and reads it.  */

class cutu_reader : public die_reader_specs
{
public:
  /* Read the top DIE of THIS_CU, with ABBREV_TABLE when given and the
     held cu EXISTING_CU when given.  With SKIP_PARTIAL, a partial unit is
     a dummy.  */
  cutu_reader (dwarf2_per_cu_data *this_cu,
	       dwarf2_per_objfile *per_objfile,
	       const struct abbrev_table *abbrev_table,
	       dwarf2_cu *existing_cu,
	       bool skip_partial);

  cutu_reader (const cutu_reader &) = delete;
  cutu_reader &operator= (const cutu_reader &) = delete;

  ~cutu_reader ();

  /* Keep the cu this reader made, held by the per-objfile data.  */
  void keep ();

  /* The position after the top DIE.  */
  const kiv_byte *info_ptr = nullptr;

  /* The top DIE, or null.  */
  struct die_info *comp_unit_die = nullptr;

  /* The unit has nothing to read.  */
  bool dummy_p = false;

private:
  void init_cu_die_reader (struct dwarf2_cu *cu,
			   struct dwarf2_section_info *section,
			   const struct abbrev_table *abbrev_table);

  dwarf2_per_cu_data *m_this_cu;
  std::unique_ptr<dwarf2_cu> m_new_cu;

  /* The table this reader read itself.  */
  std::unique_ptr<struct abbrev_table> m_abbrev_table_holder;
};

/* Read one DIE at INFO_PTR into *DIEP (null for a 0 code); the position
   after it.  The DIE has room for NUM_EXTRA_ATTRS more attributes.  */
extern const kiv_byte *read_full_die_1 (const struct die_reader_specs *reader,
					struct die_info **diep,
					const kiv_byte *info_ptr,
					int num_extra_attrs,
					bool allow_reprocess);

/* Read the top DIE of a unit and take the unit's base attributes.  */
extern const kiv_byte *read_toplevel_die
  (const struct die_reader_specs *reader, struct die_info **diep,
   const kiv_byte *info_ptr,
   kiv::array_view<attribute *> extra_attrs = {});

/* Read the value of ATTR of FORM at INFO_PTR; the position after it.  */
extern const kiv_byte *read_attribute_value
  (const struct die_reader_specs *reader, struct attribute *attr,
   unsigned form, int64_t implicit_const, const kiv_byte *info_ptr,
   bool allow_reprocess);

/* Replace the raw index of ATTR by its value.  */
extern void read_attribute_reprocess (const struct die_reader_specs *reader,
				      struct attribute *attr,
				      dwarf_tag tag = DW_TAG_padding);

/* The string at INDEX of the string-offsets table.  */
extern const char *read_str_index (struct dwarf2_cu *cu,
				   struct dwarf2_section_info *str_section,
				   struct dwarf2_section_info *str_offsets_section,
				   uint64_t str_offsets_base, uint64_t str_index,
				   unsigned offset_size);

/* The string of .debug_str at STR_OFFSET.  */
extern const char *read_indirect_string_at_offset
  (dwarf2_per_objfile *per_objfile, uint64_t str_offset);

/* The address at INDEX of .debug_addr from ADDR_BASE.  */
extern unrelocated_addr read_addr_index_1 (dwarf2_per_objfile *per_objfile,
					   unsigned int addr_index,
					   std::optional<uint64_t> addr_base,
					   int addr_size);

/* The "dwarf-die" debug depth.  */
extern unsigned int dwarf_die_debug;

#endif /* DEBUGGER_DWARF2_DIE_H */
