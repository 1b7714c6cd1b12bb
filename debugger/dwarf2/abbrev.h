/* Abbreviation tables: the shapes of a unit's DIEs, read once, with what
   the indexer needs to skip uninteresting DIEs without decoding them.  */

#ifndef DEBUGGER_DWARF2_ABBREV_H
#define DEBUGGER_DWARF2_ABBREV_H

#include <cstdint>
#include <memory>

#include "debugger/dwarf2/comp-unit-head.h"
#include "kivsupport/kiv-obstack.h"
#include "libtorv/hashtab.h"

struct dwarf2_section_info;

/* One attribute specification of an abbreviation.  */

struct attr_abbrev
{
  unsigned short name;
  unsigned short form;

  /* The value of a DW_FORM_implicit_const attribute; -1 for other
     forms.  */
  int64_t implicit_const;
};

/* One abbreviation.  */

struct abbrev_info
{
  /* The abbreviation code.  */
  unsigned int number;

  unsigned short tag;

  bool has_children;

  /* The indexer must look at DIEs of this shape.  */
  bool interesting;

  /* The size of the DIE's attribute data when every attribute has a
     fixed size, else 0.  */
  unsigned short size_if_constant;

  /* Where a DW_FORM_ref4 DW_AT_sibling lies in the DIE's attribute data,
     or -1 when there is none to use.  */
  unsigned short sibling_offset;

  unsigned short num_attrs;

  /* In fact NUM_ATTRS of them.  */
  struct attr_abbrev attrs[1];
};

struct abbrev_table;
typedef std::unique_ptr<abbrev_table> abbrev_table_up;

/* The abbreviations of one table of the abbreviation section.  */

struct abbrev_table
{
  /* Read the table at OFFSET of SECTION, which must have been read.
     A table that runs off the end of the section is an error.  */
  static abbrev_table_up read (struct dwarf2_section_info *section,
			       sect_offset sect_off);

  /* The abbreviation of code ABBREV_NUMBER, or null.  */
  const struct abbrev_info *lookup_abbrev (unsigned int abbrev_number) const
  {
    struct abbrev_info search;
    search.number = abbrev_number;

    return (struct abbrev_info *) htab_find_with_hash (m_abbrevs.get (),
						       &search,
						       abbrev_number);
  }

  /* Where the table is in its section.  */
  const sect_offset sect_off;

  /* The section it was read from.  */
  struct dwarf2_section_info *const section;

private:
  explicit abbrev_table (sect_offset off, struct dwarf2_section_info *sect);

  abbrev_table (const abbrev_table &) = delete;
  abbrev_table &operator= (const abbrev_table &) = delete;

  /* Insert ABBREV; an abbreviation of the same code is replaced.  */
  void add_abbrev (struct abbrev_info *abbrev);

  struct htab_deleter
  {
    void operator() (htab_t h) const { htab_delete (h); }
  };

  /* The abbreviations, by code.  */
  std::unique_ptr<struct htab, htab_deleter> m_abbrevs;

  /* Every abbreviation with its attributes.  */
  auto_obstack m_abbrev_obstack;
};

/* Tables shared by the units of a batch, keyed by section and offset.  */

class abbrev_cache
{
public:
  abbrev_cache ();

  abbrev_cache (const abbrev_cache &) = delete;
  abbrev_cache &operator= (const abbrev_cache &) = delete;

  /* The table at OFFSET of SECTION, or null.  */
  abbrev_table *find (struct dwarf2_section_info *section, sect_offset offset)
  {
    search_key key = { section, offset };

    return (abbrev_table *) htab_find_with_hash (m_tables.get (), &key,
						 (uint32_t) offset);
  }

  /* Keep TABLE, which must not be cached yet.  */
  void add (abbrev_table_up table);

private:
  static hashval_t hash_table (const void *item);
  static int eq_table (const void *lhs, const void *rhs);

  struct search_key
  {
    struct dwarf2_section_info *section;
    sect_offset offset;
  };

  struct htab_deleter
  {
    void operator() (htab_t h) const { htab_delete (h); }
  };

  std::unique_ptr<struct htab, htab_deleter> m_tables;
};

#endif /* DEBUGGER_DWARF2_ABBREV_H */
