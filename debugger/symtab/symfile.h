/* Symbol-file loading: the readers of each object-file flavour, the
   sequence every symbol file goes through, and the addresses its sections
   are placed at.  */

#ifndef DEBUGGER_SYMTAB_SYMFILE_H
#define DEBUGGER_SYMTAB_SYMFILE_H

#include <memory>
#include <string>
#include <vector>

#include "debugger/objfiles/kiv-mirt.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/scoped-restore.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile-add-flags.h"

struct objfile;
struct obj_section;
struct mirt;
struct mirt_section;
struct sym_probe_fns;
struct kivarch;
enum objfile_flag : unsigned;
typedef unsigned char kiv_byte;

/* One named section address given to a load.  */

struct other_sections
{
  other_sections (CORE_ADDR addr_, std::string &&name_, int sectindex_)
    : addr (addr_),
      name (std::move (name_)),
      sectindex (sectindex_)
  {
  }

  other_sections (other_sections &&other) = default;

  other_sections (const other_sections &) = delete;
  other_sections &operator= (const other_sections &) = delete;

  CORE_ADDR addr;
  std::string name;

  /* The handle's section index, or -1 when the file has no such
     section.  */
  int sectindex;
};

/* Named section addresses, in the order given.  */
typedef std::vector<other_sections> section_addr_info;

/* How a file is laid out in segments.  */

struct symfile_segment_data
{
  struct segment
  {
    segment (CORE_ADDR base, CORE_ADDR size)
      : base (base), size (size)
    {}

    CORE_ADDR base;
    CORE_ADDR size;
  };

  /* The segments.  */
  std::vector<segment> segments;

  /* For each section of the handle in section-list order: 0 when it
     belongs to no segment, else its 1-based segment number.  */
  std::vector<int> segment_info;
};

using symfile_segment_data_up = std::unique_ptr<symfile_segment_data>;


struct probe;

/* The static probes of an object-file flavour.  */

struct sym_probe_fns
{
  /* The probes of OBJFILE.  */
  const std::vector<std::unique_ptr<probe>> &(*sym_get_probes)
    (struct objfile *objfile);
};

/* The symbol-reading functions of one object-file flavour.  */

struct sym_fns
{
  /* Reset the reader's state before a new main symbol file.  */
  void (*sym_new_init) (struct objfile *);

  /* Start reading OBJFILE.  */
  void (*sym_init) (struct objfile *);

  /* Read the minimal symbols and set up the quick-symbol readers.  */
  void (*sym_read) (struct objfile *, symfile_add_flags);

  /* Release the reader's data of an objfile that goes.  */
  void (*sym_finish) (struct objfile *);

  /* Fill the objfile's section offsets and section indices.  */
  void (*sym_offsets) (struct objfile *, const section_addr_info &);

  /* The segment layout of the file, or null.  */
  symfile_segment_data_up (*sym_segments) (mirt *abfd);

  /* Read line tables separately, or null.  */
  void (*sym_read_linetable) (struct objfile *);

  /* The relocated contents of a debug section, or null.  */
  kiv_byte *(*sym_relocate) (struct objfile *, mirt_section *sectp,
				  kiv_byte *buf);

  /* The static probes of the flavour, or null.  */
  const struct sym_probe_fns *sym_probe_fns;
};

/* Set OBJFILE's symbol-file functions, with logging when the "symfile"
   debug setting is on.  */
extern void objfile_set_sym_fns (struct objfile *objfile,
				 const struct sym_fns *sf);

/* Add the readers of FLAVOUR.  */
extern void add_symtab_fns (enum mirt_flavour flavour, const struct sym_fns *);

/* The readers of ABFD's flavour, or null for the flavours without
   symbols; an unknown flavour is an error.  */
extern const struct sym_fns *find_sym_fns (mirt *abfd);

/* Symbol tables being read, nested; lookups by name wait while it is
   not 0.  */
extern int currently_reading_symtab;

/* Record the entry point of OBJFILE's file, once per shared storage.  */
extern void init_entry_point_info (struct objfile *objfile);

/* Whether messages about loading symbols are printed.  */
extern bool print_symbol_loading_p (int from_tty, int exec, int full);

/* Set by "--readnow" and "--readnever".  */
extern int readnow_symbol_files;
extern int readnever_symbol_files;

/* Open NAME to read symbols; throws on failure.  */
extern kiv_mirt_ref_ptr symfile_mirt_open (const char *name);

/* The same, showing a failure as a warning and returning null.  */
extern kiv_mirt_ref_ptr symfile_mirt_open_no_error (const char *name);

/* Read the symbols of ABFD into a new objfile.  */
extern struct objfile *symbol_file_add_with_addrs
  (const kiv_mirt_ref_ptr &abfd, const char *name,
   symfile_add_flags add_flags, section_addr_info *addrs,
   objfile_flags flags, struct objfile *parent);

extern struct objfile *symbol_file_add_from_mirt
  (const kiv_mirt_ref_ptr &abfd, const char *name,
   symfile_add_flags add_flags, section_addr_info *addrs,
   objfile_flags flags, struct objfile *parent);

extern struct objfile *symbol_file_add (const char *name,
					symfile_add_flags add_flags,
					section_addr_info *addrs,
					objfile_flags flags);

/* Read a separate debug file ABFD for OBJFILE.  */
extern void symbol_file_add_separate (const kiv_mirt_ref_ptr &abfd,
				      const char *name,
				      symfile_add_flags symfile_flags,
				      struct objfile *objfile);

/* Read the main symbol file NAME.  */
extern void symbol_file_add_main (const char *args,
				  symfile_add_flags add_flags);

extern void symbol_file_add_main_1 (const char *args,
				    symfile_add_flags add_flags,
				    objfile_flags flags, CORE_ADDR reloff);

/* Drop every symbol file.  */
extern void symbol_file_clear (int from_tty);

/* Tell everything that caches symbols that they changed.  */
extern void clear_symtab_users (symfile_add_flags add_flags);

/* Read again the symbols of objfiles whose files changed.  */
extern void reread_symbols (int from_tty);

/* Arrange for the language of "main" to become current.  */
extern void set_initial_language ();

/* Count a symbol table being read, for the scope of the result.  */
extern scoped_restore_tmpl<int> increment_reading_symtab ();

/* The index of the section named SECTION_NAME of OBJFILE, or -1.  */
extern int get_section_index (struct objfile *, const char *);

extern kiv_byte *default_symfile_relocate (struct objfile *objfile,
						mirt_section *sectp,
						kiv_byte *buf);

extern kiv_byte *symfile_relocate_debug_section (struct objfile *,
						      mirt_section *,
						      kiv_byte *);

/* Section addresses and offsets.  */

extern section_addr_info build_section_addr_info_from_objfile
  (const struct objfile *objfile);

extern section_addr_info build_section_addr_info_from_mirt (mirt *abfd);

extern void relative_addr_info_to_section_offsets
  (std::vector<CORE_ADDR> &section_offsets, const section_addr_info &addrs);

extern void addr_info_make_relative (section_addr_info *addrs, mirt *abfd);

/* The name sections are matched under: the dynamic bss sections count
   as their ordinary counterparts.  */
extern const char *addr_section_name (const char *s);

/* ADDRS sorted by mapped name, ties by section index.  */
extern std::vector<const struct other_sections *> addrs_section_sort
  (const section_addr_info &addrs);

extern void default_symfile_offsets (struct objfile *objfile,
				     const section_addr_info &);

extern symfile_segment_data_up default_symfile_segments (mirt *abfd);

extern symfile_segment_data_up get_symfile_segment_data (mirt *abfd);

extern int symfile_map_offsets_to_segments
  (mirt *, const struct symfile_segment_data *,
   std::vector<CORE_ADDR> &, int, const CORE_ADDR *);

#endif /* DEBUGGER_SYMTAB_SYMFILE_H */
