/* Minimal symbols: the linker-level symbols of an object file (name,
   unrelocated address, kind, size, section), collected by every symbol
   reader through minimal_symbol_reader and installed, sorted and hashed,
   in the storage shared by the objfiles of the file.  */

#ifndef DEBUGGER_OBJFILES_MINSYMS_H
#define DEBUGGER_OBJFILES_MINSYMS_H

#include <cstdint>
#include <string_view>

#include "debugger/symtab/symtab.h"
#include "kivsupport/function-view.h"
#include "kivsupport/print-utils.h"

struct objfile;
struct obj_section;
struct type;
class frame_info_ptr;

/* Buckets of each minimal-symbol hash table.  */
#define MINIMAL_SYMBOL_HASH_SIZE 2039

enum minimal_symbol_type : int
{
  mst_unknown = 0,
  /* Global code.  */
  mst_text,
  /* Global code that is an indirect-function resolver.  */
  mst_text_zeru_ifunc,
  /* An indirect function whose symbol lies in a data section.  */
  mst_data_zeru_ifunc,
  /* The GOT slot of a PLT entry.  */
  mst_slot_got_plt,
  /* Global initialised and uninitialised data.  */
  mst_data,
  mst_bss,
  /* An absolute value, not an address.  */
  mst_abs,
  /* A stub that jumps to a function in another shared library.  */
  mst_solib_trampoline,
  /* File-local code, initialised and uninitialised data.  */
  mst_file_text,
  mst_file_data,
  mst_file_bss,
  nr_minsym_types
};

/* The enumerator name of TYPE, or "mst_???".  */
extern const char *mst_str (minimal_symbol_type type);

struct minimal_symbol : public general_symbol_info
{
  /* The unrelocated address.  */
  unrelocated_addr unrelocated_address () const
  { return unrelocated_addr (m_value.address); }

  void set_unrelocated_address (unrelocated_addr addr)
  { m_value.address = (CORE_ADDR) addr; }

  /* The address relocated by OBJFILE's offsets.  */
  CORE_ADDR value_address (struct objfile *objfile) const;

  minimal_symbol_type type () const
  { return (minimal_symbol_type) m_type; }

  void set_type (minimal_symbol_type type)
  { m_type = type; }

  unsigned long size () const
  { return m_size; }

  void set_size (unsigned long size)
  {
    m_size = size;
    m_has_size = 1;
  }

  bool has_size () const
  { return m_has_size; }

  bool created_by_kiv () const
  { return created_internally; }

  /* Whether this is a text symbol of any kind.  */
  bool text_p () const;

  /* Whether this is a data symbol of any kind.  */
  bool data_p () const;

  /* The obj_section of the symbol in OBJFILE, or null.  */
  struct obj_section *obj_section (const struct objfile *objfile) const;

  unsigned long m_size;

  /* The source file in force when the symbol was read, or "".  */
  const char *filename;

  unsigned int m_type : 4;
  unsigned int created_internally : 1;
  unsigned int arch_flag_1 : 1;
  unsigned int arch_flag_2 : 1;
  unsigned int m_has_size : 1;
  unsigned int demangled_name_set : 1;

  minimal_symbol *hash_next;
  minimal_symbol *demangled_hash_next;
};

/* A minimal symbol with the objfile through which it was found.  */
struct bound_minimal_symbol
{
  bound_minimal_symbol () = default;
  bound_minimal_symbol (minimal_symbol *m, struct objfile *o)
    : minsym (m), objfile (o)
  {
  }

  /* The relocated address.  */
  CORE_ADDR value_address () const
  {
    return minsym->value_address (objfile);
  }

  struct obj_section *obj_section () const
  {
    return minsym->obj_section (objfile);
  }

  minimal_symbol *minsym = nullptr;
  struct objfile *objfile = nullptr;
};

/* Which kind wins among symbols at one address.  */
enum class lookup_msym_prefer
{
  text,
  trampoline,
  ifunc,
};

extern minimal_symbol_type msym_prefer_to_msym_type (lookup_msym_prefer);

/* The hash of a minimal symbol name, and the same ignoring blanks and
   stopping at "(".  */
extern unsigned int msymbol_hash (const char *name);
extern unsigned int msymbol_hash_iw (const char *name);

/* Collects the minimal symbols of one reading pass.  */
class minimal_symbol_reader
{
public:
  explicit minimal_symbol_reader (struct objfile *objfile);
  ~minimal_symbol_reader ();

  minimal_symbol_reader (const minimal_symbol_reader &) = delete;
  minimal_symbol_reader &operator= (const minimal_symbol_reader &) = delete;

  /* Sort, compact, name and hash the recorded symbols into the file's
     storage.  */
  void install ();

  /* Record NAME at ADDRESS in SECTION.  Without COPY_NAME the name must
     stay valid, NUL-terminated, as long as the object-file handle.
     Returns the record, or null when the symbol is not kept.  */
  minimal_symbol *record_full (std::string_view name, bool copy_name,
			       unrelocated_addr address,
			       minimal_symbol_type ms_type, int section);

  /* Record NAME (copied) in the section that its type implies.  */
  void record (const char *name, unrelocated_addr address,
	       minimal_symbol_type ms_type);

  /* Symbols this reader recorded.  */
  int recorded () const { return m_msym_count; }

private:
  struct msym_block;

  struct objfile *m_objfile;
  msym_block *m_msym_bunch = nullptr;
  /* Records used in the newest block.  */
  int m_msym_bunch_index;
  int m_msym_count = 0;
};

/* Lookups by name.  */

extern bound_minimal_symbol lookup_minimal_symbol
  (const char *name, const char *sfile = nullptr,
   struct objfile *objf = nullptr);

extern bound_minimal_symbol lookup_bound_minimal_symbol (const char *name);

/* False when found, with the relocated address in *ADDR.  */
extern bool find_minimal_symbol_address (const char *name, CORE_ADDR *addr,
					 struct objfile *objfile);

extern void iterate_over_minimal_symbols
  (struct objfile *objf, const lookup_name_info &name,
   kiv::function_view<bool (struct minimal_symbol *)> callback);

/* The data or bss symbol of linkage name NAME in OBJF and its separate
   debug objfiles.  */
extern bound_minimal_symbol lookup_minimal_symbol_linkage
  (const char *name, struct objfile *objf);

/* The same over the program space (the main program only with
   ONLY_MAIN).  */
extern bound_minimal_symbol lookup_minimal_symbol_linkage
  (const char *name, bool only_main);

extern bound_minimal_symbol lookup_minimal_symbol_text
  (const char *name, struct objfile *objf);

extern struct minimal_symbol *lookup_minimal_symbol_by_pc_name
  (CORE_ADDR pc, const char *name, struct objfile *objf);

/* Lookups by address.  */

extern bound_minimal_symbol lookup_minimal_symbol_by_pc_section
  (CORE_ADDR pc, struct obj_section *section,
   lookup_msym_prefer prefer = lookup_msym_prefer::text,
   bound_minimal_symbol *previous = nullptr);

extern bound_minimal_symbol lookup_minimal_symbol_by_pc (CORE_ADDR pc);

extern bool in_zeru_ifunc_stub (CORE_ADDR pc);

extern CORE_ADDR find_solib_trampoline_target (const frame_info_ptr &frame,
					       CORE_ADDR pc);

/* The address just past MINSYM.  */
extern CORE_ADDR minimal_symbol_upper_bound (bound_minimal_symbol minsym);

/* Whether MINSYM is a function, with its code address in
   *FUNC_ADDRESS_P.  */
extern bool msymbol_is_function (struct objfile *objfile,
				 minimal_symbol *minsym,
				 CORE_ADDR *func_address_p = nullptr);

extern struct type *find_minsym_type_and_address (minimal_symbol *msymbol,
						  struct objfile *objf,
						  CORE_ADDR *address_p);

#endif /* DEBUGGER_OBJFILES_MINSYMS_H */
