/* The DWARF reader's long-lived state: what depends only on a file's
   bytes (dwarf2_per_mirt, shared by the objfiles of one handle), what
   depends on where an objfile is loaded (dwarf2_per_objfile), and one
   record per unit of the file.  */

#ifndef DEBUGGER_DWARF2_READ_H
#define DEBUGGER_DWARF2_READ_H

#include <atomic>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "debugger/dwarf2/comp-unit-head.h"
#include "debugger/dwarf2/section.h"
#include "debugger/lang/language-enum.h"
#include "kivsupport/array-view.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/print-utils.h"
#include "libtorv/hashtab.h"

struct compunit_symtab;
struct dwarf2_cu;
struct dwarf2_per_mirt;
struct dwarf2_per_objfile;
struct dwarf2_section_info;
struct dwarf2_debug_sections;
struct objfile;
struct signatured_type;
struct type;

/* One unit of the file: a compilation, partial or type unit.  */

struct dwarf2_per_cu_data
{
  dwarf2_per_cu_data ()
    : is_debug_types (false),
      is_dwz (false),
      reading_dwo_directly (false),
      tu_read (false),
      addresses_seen (false),
      queued (false),
      m_header_read_in (false),
      mark (false),
      files_read (false),
      scanned (false)
  {
  }

  dwarf2_per_cu_data (const dwarf2_per_cu_data &) = delete;
  dwarf2_per_cu_data &operator= (const dwarf2_per_cu_data &) = delete;

  /* The unit's header in its section.  */
  sect_offset sect_off {};

  /* Length with the initial-length field; 0 until known.  */
  unsigned int m_length = 0;

  /* DWARF version; 0 until known.  */
  unsigned char m_dwarf_version = 0;

  /* The record is a signatured_type.  */
  unsigned int is_debug_types : 1;

  /* The unit is in the supplementary file.  */
  unsigned int is_dwz : 1;

  /* A type unit read straight from a DWO file.  */
  unsigned int reading_dwo_directly : 1;

  /* The type unit has been read.  */
  unsigned int tu_read : 1;

  /* The unit's addresses are in the index's map.  */
  std::atomic<bool> addresses_seen;

  /* The unit is on the expansion queue.  */
  bool queued : 1;

  /* m_header is valid.  */
  bool m_header_read_in : 1;

  /* Set while matching file names.  */
  bool mark : 1;

  /* file_names has been computed.  */
  bool files_read : 1;

  /* DW_UT_*; 0 until known.  */
  unsigned char m_unit_type = 0;

  /* The unit's language, once known.  */
  std::atomic<enum language> m_lang {language_unknown};

  /* The DW_LANG code of the unit.  */
  std::atomic<unsigned short> m_dw_lang {0};

  /* The indexer has claimed the unit.  */
  std::atomic<bool> scanned;

  /* Position in all_units.  */
  unsigned int index = 0;

  /* The section that holds the unit.  */
  struct dwarf2_section_info *section = nullptr;

  /* The owning per-file data.  */
  dwarf2_per_mirt *per_mirt = nullptr;

  /* The header, read on first need.  */
  struct comp_unit_head m_header {};

  /* The units this one imports (DW_TAG_imported_unit).  */
  std::vector<dwarf2_per_cu_data *> imported_symtabs;

  /* The header of the unit, read on first need.  */
  const struct comp_unit_head *get_header ();

  /* The unit's address size.  */
  int addr_size ();

  /* Its offset size.  */
  int offset_size ();

  /* The size of a DW_FORM_ref_addr value in it.  */
  int ref_addr_size ();

  unsigned int length () const
  { return m_length; }

  void set_length (unsigned int length, bool strict_p = true)
  {
    if (m_length == 0)
      m_length = length;
    else if (strict_p)
      kiv_assert (m_length == length);
  }

  short version () const
  { return m_dwarf_version; }

  void set_version (short version)
  {
    if (m_dwarf_version == 0)
      m_dwarf_version = version;
    else
      kiv_assert (m_dwarf_version == version);
  }

  enum dwarf_unit_type unit_type (bool strict_p = true) const
  {
    enum dwarf_unit_type ut = (enum dwarf_unit_type) m_unit_type;
    if (strict_p)
      kiv_assert (ut != 0);
    return ut;
  }

  void set_unit_type (enum dwarf_unit_type unit_type)
  {
    if (m_unit_type == 0)
      m_unit_type = unit_type;
    else
      kiv_assert (m_unit_type == unit_type);
  }

  enum language lang (bool strict_p = true) const
  {
    enum language l = m_lang.load ();
    if (strict_p)
      kiv_assert (l != language_unknown);
    return l;
  }

  /* Record the unit's language, once.  */
  void set_lang (enum language lang, unsigned short dw_lang);
};

/* A type unit.  */

struct signatured_type : public dwarf2_per_cu_data
{
  explicit signatured_type (uint64_t sig)
    : signature (sig)
  {
  }

  uint64_t signature;

  /* The type's DIE in the unit.  */
  cu_offset type_offset_in_tu {};

  /* The type's DIE in the section; 0 until the header is read.  */
  sect_offset type_offset_in_section {};
};

/* Frees a unit as what it is.  */

struct dwarf2_per_cu_data_deleter
{
  void operator() (dwarf2_per_cu_data *data);
};

typedef std::unique_ptr<dwarf2_per_cu_data, dwarf2_per_cu_data_deleter>
  dwarf2_per_cu_data_up;
typedef std::unique_ptr<signatured_type, dwarf2_per_cu_data_deleter>
  signatured_type_up;

/* Six counters of the type units.  */

struct tu_stats
{
  int nr_uniq_abbrev_tables;
  int nr_type_unit_groups;
  int nr_group_sharers;
  int nr_type_units_without_lines;
  int nr_all_units_growths;
  int nr_tus;
};

/* What depends only on the file's bytes.  */

struct dwarf2_per_mirt
{
  dwarf2_per_mirt (mirt *obfd, const dwarf2_debug_sections *names,
		   bool can_copy);
  ~dwarf2_per_mirt ();

  dwarf2_per_mirt (const dwarf2_per_mirt &) = delete;
  dwarf2_per_mirt &operator= (const dwarf2_per_mirt &) = delete;

  /* A new unit whose index is the current size of all_units.  */
  dwarf2_per_cu_data_up allocate_per_cu ();

  /* A new type unit of signature SIGNATURE.  */
  signatured_type_up allocate_signatured_type (uint64_t signature);

  /* Record SECTP if it is one of the DWARF sections of NAMES.  */
  void locate_sections (mirt *abfd, asection *sectp,
			const dwarf2_debug_sections &names);

  /* The unit at INDEX.  */
  dwarf2_per_cu_data *get_cu (int index) const
  { return this->all_units[index].get (); }

  /* The number of units.  */
  int num_units () const
  { return this->all_units.size (); }

  mirt *const omirt;

  auto_obstack obstack;

  dwarf2_section_info info {};
  dwarf2_section_info abbrev {};
  dwarf2_section_info line {};
  dwarf2_section_info loc {};
  dwarf2_section_info loclists {};
  dwarf2_section_info macinfo {};
  dwarf2_section_info macro {};
  dwarf2_section_info str {};
  dwarf2_section_info str_offsets {};
  dwarf2_section_info line_str {};
  dwarf2_section_info ranges {};
  dwarf2_section_info rnglists {};
  dwarf2_section_info addr {};
  dwarf2_section_info frame {};
  dwarf2_section_info eh_frame {};
  dwarf2_section_info kiv_index {};
  dwarf2_section_info debug_names {};
  dwarf2_section_info debug_aranges {};

  std::vector<dwarf2_section_info> types;

  /* Every unit, in creation order.  */
  std::vector<dwarf2_per_cu_data_up> all_units;

  /* The compilation units and the type units of all_units.  */
  kiv::array_view<dwarf2_per_cu_data_up> all_comp_units;
  kiv::array_view<dwarf2_per_cu_data_up> all_type_units;

  /* Type units by signature.  */
  htab_t signatured_types = nullptr;

  struct tu_stats tu_stats {};

  /* The format supports copy relocations.  */
  bool can_copy;

  /* Some loaded or allocated section is at address 0.  */
  bool has_section_at_zero = false;

  /* The units whose compunit symtab the running expansion made.  */
  std::vector<dwarf2_per_cu_data *> just_read_cus;

  /* Unrelocated addresses to units, from an index; null without one.  */
  struct addrmap *index_addrmap = nullptr;
};

/* One pending expansion.  */

struct dwarf2_queue_item
{
  dwarf2_queue_item (dwarf2_per_cu_data *cu, dwarf2_per_objfile *per_objfile,
		     enum language lang)
    : per_cu (cu), per_objfile (per_objfile), fallback_language (lang)
  {
  }

  ~dwarf2_queue_item ();

  dwarf2_queue_item (const dwarf2_queue_item &) = delete;
  dwarf2_queue_item &operator= (const dwarf2_queue_item &) = delete;
  dwarf2_queue_item (dwarf2_queue_item &&other)
    : per_cu (other.per_cu), per_objfile (other.per_objfile),
      fallback_language (other.fallback_language)
  {
    other.per_cu = nullptr;
  }

  dwarf2_per_cu_data *per_cu;
  dwarf2_per_objfile *per_objfile;
  enum language fallback_language;
};

/* What depends on where an objfile is loaded.  */

struct dwarf2_per_objfile
{
  dwarf2_per_objfile (struct objfile *objfile, dwarf2_per_mirt *per_mirt);

  ~dwarf2_per_objfile ();

  dwarf2_per_objfile (const dwarf2_per_objfile &) = delete;
  dwarf2_per_objfile &operator= (const dwarf2_per_objfile &) = delete;

  /* ADDR of the file, as a program address.  */
  CORE_ADDR relocate (unrelocated_addr addr);

  bool symtab_set_p (const dwarf2_per_cu_data *per_cu) const;
  compunit_symtab *get_symtab (const dwarf2_per_cu_data *per_cu) const;
  void set_symtab (const dwarf2_per_cu_data *per_cu, compunit_symtab *symtab);

  /* The held dwarf2_cu of PER_CU, or null.  */
  dwarf2_cu *get_cu (dwarf2_per_cu_data *per_cu);

  /* Hold CU for PER_CU, which holds none.  */
  void set_cu (dwarf2_per_cu_data *per_cu, std::unique_ptr<dwarf2_cu> cu);

  void remove_cu (dwarf2_per_cu_data *per_cu);

  void remove_all_cus ();

  struct objfile *objfile;
  dwarf2_per_mirt *per_mirt;

  /* The unit being expanded whose builder is in scope.  */
  dwarf2_cu *sym_cu = nullptr;

  /* The pending expansions; present exactly while one runs.  */
  std::optional<std::queue<dwarf2_queue_item>> queue;

  /* Age the held units and free the old ones.  */
  void age_comp_units ();

  /* The type read for the DIE at SECT_OFF of PER_CU, or null.  */
  struct type *get_type_for_die (dwarf2_per_cu_data *per_cu,
				 sect_offset sect_off) const;
  void set_type_for_die (dwarf2_per_cu_data *per_cu, sect_offset sect_off,
			 struct type *type);

private:
  /* Expanded units, by unit index.  */
  std::vector<compunit_symtab *> m_symtabs;

  /* The units whose DIEs are held in memory.  */
  std::unordered_map<dwarf2_per_cu_data *, std::unique_ptr<dwarf2_cu>>
    m_dwarf2_cus;

  /* Types read from DIEs, by the DIE's section offset (the section's
     identity in the high bit for type-unit sections).  */
  std::unordered_map<uint64_t, struct type *> m_die_types;
};

/* The DWARF state of OBJFILE, or null.  */
extern dwarf2_per_objfile *get_dwarf2_per_objfile (struct objfile *objfile);

/* Attach DWARF state to OBJFILE and choose how its names are found;
   whether it has usable DWARF.  NAMES null means the ELF names.  */
extern bool dwarf2_initialize_objfile (struct objfile *objfile,
				       const dwarf2_debug_sections *names,
				       bool can_copy);

/* Build all_units from the sections.  */
extern void create_all_units (dwarf2_per_objfile *per_objfile);

/* Expand PER_CU (skipping a partial unit when SKIP_PARTIAL); its
   compunit symtab or null.  */
extern compunit_symtab *expand_unit_symtab (dwarf2_per_cu_data *per_cu,
					    dwarf2_per_objfile *per_objfile,
					    bool skip_partial);

/* The "maintenance set dwarf max-cache-age" value.  */
extern int dwarf_max_cache_age;

/* The "maintenance set dwarf synchronous" value.  */
extern bool dwarf_synchronous;

/* The "dwarf-read" debug level.  */
extern unsigned int dwarf_read_debug;

#define dwarf_read_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (dwarf_read_debug >= 1, "dwarf-read", fmt, \
			      ##__VA_ARGS__)

#define dwarf_read_debug_printf_v(fmt, ...) \
  debug_prefixed_printf_cond (dwarf_read_debug >= 2, "dwarf-read", fmt, \
			      ##__VA_ARGS__)

#endif /* DEBUGGER_DWARF2_READ_H */
