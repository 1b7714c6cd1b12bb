/* Objfiles: the object files loaded into a program space, with their
   relocated sections, and the storage that the objfiles of one
   unrelocated object file share (minimal symbols, name caches, entry
   point, main function).  */

#ifndef DEBUGGER_OBJFILES_OBJFILES_H
#define DEBUGGER_OBJFILES_OBJFILES_H

#include <forward_list>
#include <iterator>
#include <memory>
#include <vector>

#include "debugger/lang/language.h"
#include "debugger/objfiles/jit.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/bcache.h"
#include "debugger/symtab/quick-symbol.h"
#include "debugger/symtab/symfile-add-flags.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/function-view.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/registry.h"
#include "libtorv/hashtab.h"

struct compunit_symtab;
struct kivarch;
struct program_space;
struct sym_fns;
struct symbol;
struct block;
struct dynamic_prop;
struct type;

enum objfile_flag : unsigned
{
  /* From a shared library or another dynamically loaded source.  */
  OBJF_SHARED = 1 << 0,
  /* Expand all symbols at once.  */
  OBJF_READNOW = 1 << 1,
  /* Loaded by an explicit user command.  */
  OBJF_USERLOADED = 1 << 2,
  /* The main symbol file.  */
  OBJF_MAINLINE = 1 << 4,
  /* The name and the handle's name are descriptions, not file names.  */
  OBJF_NOT_FILENAME = 1 << 5,
  /* Do not read debugging symbols.  */
  OBJF_READNEVER = 1 << 6,
};
DEF_ENUM_FLAGS_TYPE (enum objfile_flag, objfile_flags);

/* One section of an objfile, relocated by the objfile's offsets.  */
struct obj_section
{
  /* The library's section; null for an unused entry.  */
  asection *the_mirt_section;
  struct objfile *objfile;
  /* 1 mapped, 0 not mapped, -1 not known (overlays).  */
  int ovly_mapped;

  CORE_ADDR offset () const;
  CORE_ADDR addr () const;
  CORE_ADDR endaddr () const;

  bool contains (CORE_ADDR pc) const
  {
    return addr () <= pc && pc < endaddr ();
  }
};

/* What every objfile of one unrelocated handle shares.  */
struct objfile_per_mirt_storage
{
  objfile_per_mirt_storage (mirt *abfd)
    : mirt_handle (abfd)
  {
  }

  ~objfile_per_mirt_storage ();

  objfile_per_mirt_storage (const objfile_per_mirt_storage &) = delete;
  objfile_per_mirt_storage &operator= (const objfile_per_mirt_storage &)
    = delete;

  /* Intern STR (of LENGTH bytes, NUL excluded) in the string cache.  */
  const char *intern (const char *str, int length);
  const char *intern (const char *str);

  auto_obstack storage_obstack;

  /* Names, each stored once.  */
  kiv::bcache string_cache;

  /* The architecture derived from the file alone.  */
  struct kivarch *arch = nullptr;

  /* Linkage name to demangled name, shared by the symbols of the
     file.  */
  htab_t demangled_names_hash = nullptr;

  struct
  {
    unrelocated_addr entry_point {};
    int the_mirt_section_index = -1;
    bool entry_point_p = false;
    bool initialized = false;
  } entry_info;

  const char *name_of_main = nullptr;
  enum language language_of_main = language_unknown;

  /* The minimal symbols, sorted by unrelocated address.  */
  std::unique_ptr<minimal_symbol[]> msymbols;
  int minimal_symbol_count = 0;
  int recorded_minsym_count = 0;
  bool minsyms_read = false;

  /* Heads of the buckets of minimal symbols by linkage name and by
     search name.  */
  minimal_symbol *mangled_hash[MINIMAL_SYMBOL_HASH_SIZE] {};
  minimal_symbol *demangled_hash[MINIMAL_SYMBOL_HASH_SIZE] {};

  /* One bit per language with entries in demangled_hash.  */
  unsigned demangled_hash_languages = 0;

  mirt *mirt_handle;
};

/* One loaded object file of a program space.  */
struct objfile
{
private:
  objfile (kiv_mirt_ref_ptr mirt, const char *name, objfile_flags flags);

public:
  ~objfile ();

  objfile (const objfile &) = delete;
  objfile &operator= (const objfile &) = delete;

  /* Make an objfile of ABFD named NAME and add it to the current program
     space: just before PARENT, as its separate debug objfile, when
     PARENT is given, else at the end.  */
  static objfile *make (kiv_mirt_ref_ptr mirt, const char *name,
			objfile_flags flags, objfile *parent = nullptr);

  /* Remove the objfile from its program space, destroying it.  */
  void unlink ();

  /* The architecture of the file.  */
  struct kivarch *arch () const
  {
    return per_mirt->arch;
  }

  /* The offset of SECTION, one of this objfile's handle's sections or
     one of the library's special sections.  */
  CORE_ADDR section_offset (asection *section) const;

  CORE_ADDR text_section_offset () const;
  CORE_ADDR data_section_offset () const;

  /* Intern STR in the shared string cache.  */
  const char *intern (const char *str)
  {
    return per_mirt->intern (str);
  }

  /* The used sections, in index order.  */
  class section_iterator
  {
  public:
    section_iterator (obj_section *p, obj_section *end)
      : m_p (p), m_end (end)
    {
      skip_unused ();
    }

    obj_section *operator* () const { return m_p; }
    section_iterator &operator++ ()
    {
      ++m_p;
      skip_unused ();
      return *this;
    }
    bool operator!= (const section_iterator &o) const { return m_p != o.m_p; }
    bool operator== (const section_iterator &o) const { return m_p == o.m_p; }

  private:
    void skip_unused ()
    {
      while (m_p < m_end && m_p->the_mirt_section == nullptr)
	++m_p;
    }

    obj_section *m_p, *m_end;
  };

  struct section_range
  {
    section_iterator b, e;
    section_iterator begin () const { return b; }
    section_iterator end () const { return e; }
  };

  section_range sections () const
  {
    return { section_iterator (sections_start, sections_end),
	     section_iterator (sections_end, sections_end) };
  }

  /* This objfile and every separate debug objfile below it.  */
  class separate_debug_range;
  separate_debug_range separate_debug_objfiles ();

  /* Questions answered through the lazy symbol readers (defined with
     the quick-symbol dispatch).  */
  bool has_partial_symbols ();
  bool has_unexpanded_symtabs ();
  struct symtab *find_last_source_symtab ();
  void forget_cached_source_info ();
  bool map_symtabs_matching_filename
    (const char *name, const char *real_path,
     kiv::function_view<bool (symtab *)> callback);
  struct compunit_symtab *lookup_symbol (block_enum kind,
					 const lookup_name_info &name,
					 domain_search_flags domain);
  void print_stats (bool print_bcache);
  void dump ();
  void expand_symtabs_for_function (const char *func_name);
  void expand_all_symtabs ();

  /* Find a separate debug file of this objfile and read it with
     SYMFILE_FLAGS; whether one was read.  */
  bool find_and_add_separate_symbol_file (symfile_add_flags symfile_flags);
  void expand_symtabs_with_fullname (const char *fullname);
  bool expand_symtabs_matching
    (expand_symtabs_file_matcher_ftype file_matcher,
     const lookup_name_info *lookup_name,
     expand_symtabs_symbol_matcher_ftype symbol_matcher,
     expand_symtabs_exp_notify_ftype expansion_notify,
     block_search_flags search_flags,
     domain_search_flags domain,
     expand_symtabs_lang_matcher_ftype lang_matcher = nullptr);
  void map_symbol_filenames (symbol_filename_ftype fun, bool need_fullname);
  void compute_main_name ();
  enum language lookup_global_symbol_language (const char *name,
					      domain_search_flags domain,
					      bool *symbol_found_p);
  struct compunit_symtab *find_pc_sect_compunit_symtab
    (bound_minimal_symbol msymbol, CORE_ADDR pc, struct obj_section *section,
     bool warn_if_readin);
  struct compunit_symtab *find_compunit_symtab_by_address (CORE_ADDR address);

  /* Whether any minimal symbol was installed.  */
  bool has_minimal_symbols () const
  {
    return per_mirt->minimal_symbol_count > 0;
  }

  /* The installed minimal symbols.  */
  minimal_symbol *msymbols_begin () const { return per_mirt->msymbols.get (); }
  minimal_symbol *msymbols_end () const
  { return per_mirt->msymbols.get () + per_mirt->minimal_symbol_count; }

  /* The program space that was current at creation.  */
  struct program_space *pspace () const
  {
    return m_pspace;
  }

  const char *given_name = nullptr;
  CORE_ADDR addr_low = 0;
  objfile_flags flags;
  struct program_space *m_pspace;
  struct compunit_symtab *compunit_symtabs = nullptr;
  kiv_mirt_ref_ptr obfd;
  objfile_per_mirt_storage *per_mirt = nullptr;
  std::unique_ptr<objfile_per_mirt_storage> per_mirt_storage;
  long mtime = 0;
  auto_obstack objfile_obstack;
  const struct sym_fns *sf = nullptr;
  std::forward_list<quick_symbol_functions_up> qf;
  registry<objfile> registry_fields;
  std::vector<CORE_ADDR> section_offsets;
  int sect_index_text = -1;
  int sect_index_data = -1;
  int sect_index_bss = -1;
  int sect_index_rodata = -1;
  obj_section *sections_start = nullptr;
  obj_section *sections_end = nullptr;
  objfile *separate_debug_objfile = nullptr;
  objfile *separate_debug_objfile_backlink = nullptr;
  objfile *separate_debug_objfile_link = nullptr;

  struct
  {
    int n_syms = 0;
    int n_stabs = 0;
    int n_types = 0;
    int sz_strtab = 0;
  } stats;

  std::vector<struct symbol *> template_symbols;
  htab_t static_links = nullptr;
  std::unique_ptr<jiter_objfile_data> jiter_data;
  std::unique_ptr<jited_objfile_data> jited_data;
  bool skip_jit_symbol_lookup = false;
  bool object_format_has_copy_relocs = false;
};

/* A depth-first walk over an objfile's tree of separate debug
   objfiles, starting with the objfile itself.  */
class separate_debug_iterator
{
public:
  explicit separate_debug_iterator (objfile *objfile)
    : m_objfile (objfile), m_parent (objfile)
  {
  }

  objfile *operator* () const { return m_objfile; }
  separate_debug_iterator &operator++ ();
  bool operator!= (const separate_debug_iterator &o) const
  { return m_objfile != o.m_objfile; }
  bool operator== (const separate_debug_iterator &o) const
  { return m_objfile == o.m_objfile; }

private:
  objfile *m_objfile;
  objfile *m_parent;
};

class objfile::separate_debug_range
{
public:
  explicit separate_debug_range (objfile *objfile) : m_objfile (objfile) {}

  separate_debug_iterator begin () const
  { return separate_debug_iterator (m_objfile); }
  separate_debug_iterator end () const
  { return separate_debug_iterator (nullptr); }

private:
  objfile *m_objfile;
};

inline objfile::separate_debug_range
objfile::separate_debug_objfiles ()
{
  return separate_debug_range (this);
}

/* The objfile's name: the handle's file name, else the given name.  */
extern const char *objfile_name (const struct objfile *objfile);

/* The handle's file name, or null without a handle.  */
extern const char *objfile_filename (const struct objfile *objfile);

/* The last component of the given name, for debug output.  */
extern const char *objfile_debug_name (const struct objfile *objfile);

/* The name of the handle's format flavour, or null.  */
extern const char *objfile_flavour_name (struct objfile *objfile);

extern bool objfile_has_full_symbols (struct objfile *objfile);

/* Whether OBJFILE or a separate debug objfile of it has partial or full
   symbols.  */
extern bool objfile_has_symbols (struct objfile *objfile);

extern bool have_partial_symbols ();
extern bool have_minimal_symbols ();
extern bool have_full_symbols ();

/* Unlink every separate debug objfile of OBJFILE.  */
extern void free_objfile_separate_debug (struct objfile *objfile);

/* Unlink every library objfile that the user did not load.  */
extern void objfile_purge_solibs ();

/* The section of the current program space holding PC, or null.  */
extern struct obj_section *find_pc_section (CORE_ADDR pc);

/* Whether the section holding PC is named NAME.  */
extern bool pc_in_section (CORE_ADDR pc, const char *name);

/* The section map of the current program space must be rebuilt.  */
extern void objfiles_changed ();

/* While it lives, newly added objfiles do not rebuild the section
   map.  */
class scoped_restore_inhibit_section_map_updates
{
public:
  explicit scoped_restore_inhibit_section_map_updates (program_space *);
  ~scoped_restore_inhibit_section_map_updates ();

  scoped_restore_inhibit_section_map_updates
    (const scoped_restore_inhibit_section_map_updates &) = delete;

private:
  program_space *m_pspace;
  int m_saved;
};

extern scoped_restore_inhibit_section_map_updates
  inhibit_section_map_updates (program_space *pspace);

/* Whether a section of OBJFILE holds ADDR.  */
extern bool is_addr_in_objfile (CORE_ADDR addr, const struct objfile *objfile);

extern bool shared_objfile_contains_address_p (program_space *pspace,
					       CORE_ADDR address);

/* The relocated entry point of the main symbol file, when known.  */
extern bool entry_point_address_query (CORE_ADDR *entry_p);
extern CORE_ADDR entry_point_address ();

extern void set_objfile_main_name (struct objfile *objfile, const char *name,
				   enum language lang);

/* The first of OBJFILE's architecture's char, short, int, long and long
   long types (unsigned ones when UNSIGNED_P) that is SIZE bytes long.  */
extern struct type *objfile_int_type (struct objfile *of, int size,
				      bool unsigned_p);

/* Record, and find, the static link of BLOCK (a block may be registered
   once).  */
extern void objfile_register_static_link (struct objfile *objfile,
					  const struct block *block,
					  const struct dynamic_prop *static_link);
extern const struct dynamic_prop *objfile_lookup_static_link
  (struct objfile *objfile, const struct block *block);

/* Call CB on every objfile of the current program space in order until
   it returns true; the architectures' default search order.  */
extern void default_iterate_over_objfiles_in_search_order
  (struct kivarch *arch,
   kiv::function_view<bool (struct objfile *)> cb,
   struct objfile *current_objfile);

/* Relocate OBJFILE and its separate debug objfiles.  */
extern void objfile_relocate (struct objfile *objfile,
			      const std::vector<CORE_ADDR> &new_offsets);

/* Set every section offset of OBJFILE and its separate debug objfiles
   to SLIDE.  */
extern void objfile_rebase (struct objfile *objfile, CORE_ADDR slide);

/* Relocate OBJFILE alone; whether anything changed.  */
extern bool objfile_relocate1 (struct objfile *objfile,
			       const std::vector<CORE_ADDR> &new_offsets);

#endif /* DEBUGGER_OBJFILES_OBJFILES_H */
