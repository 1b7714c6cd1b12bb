/* Symbol-table records: the symbol, the symbol table of one source file
   with its line table, the compilation unit that owns the block vector,
   and the table of address-class implementations through which readers
   attach their own location logic.  All of them live on the owning
   objfile's obstack and are never freed one by one.  */

#ifndef DEBUGGER_SYMTAB_SYMTAB_H
#define DEBUGGER_SYMTAB_SYMTAB_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/lang/language-enum.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/enum-flags.h"
#include "kivsupport/function-view.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct block;
struct blockvector;
struct compunit_symtab;
struct kivarch;
struct ui_file;
struct htab;
struct macro_table;
struct obj_section;
struct objfile;
struct objfile_per_mirt_storage;
struct program_space;
struct probe;
struct symtab;
struct type;
struct addrmap_fixed;
struct frame_info_ptr_base;
struct axs_value;
struct agent_expr;
struct value;
struct call_site;
class frame_info_ptr;
struct symbol_computed_ops;
struct symbol_block_ops;
struct symbol_register_ops;
struct common_block;
class lookup_name_info;

typedef unsigned char kiv_byte;

/* Where a block-level search looks.  */
enum block_enum
{
  GLOBAL_BLOCK = 0,
  STATIC_BLOCK = 1,
  FIRST_LOCAL_BLOCK = 2
};

/* The name spaces of symbols.  */
enum domain_enum
{
  UNDEF_DOMAIN = 0,
  VAR_DOMAIN = 1,
  STRUCT_DOMAIN = 2,
  MODULE_DOMAIN = 3,
  LABEL_DOMAIN = 4,
  COMMON_BLOCK_DOMAIN = 5,
  TYPE_DOMAIN = 6,
  FUNCTION_DOMAIN = 7,
};

/* The number of domains.  */
constexpr int NR_DOMAINS = FUNCTION_DOMAIN + 1;

#define SYMBOL_DOMAIN_BITS 3
static_assert (NR_DOMAINS <= (1 << SYMBOL_DOMAIN_BITS), "domains fit");

/* A set of domains to search: one bit per domain.  */
enum domain_search_flag
{
  SEARCH_UNDEF_DOMAIN = 1 << UNDEF_DOMAIN,
  SEARCH_VAR_DOMAIN = 1 << VAR_DOMAIN,
  SEARCH_STRUCT_DOMAIN = 1 << STRUCT_DOMAIN,
  SEARCH_MODULE_DOMAIN = 1 << MODULE_DOMAIN,
  SEARCH_LABEL_DOMAIN = 1 << LABEL_DOMAIN,
  SEARCH_COMMON_BLOCK_DOMAIN = 1 << COMMON_BLOCK_DOMAIN,
  SEARCH_TYPE_DOMAIN = 1 << TYPE_DOMAIN,
  SEARCH_FUNCTION_DOMAIN = 1 << FUNCTION_DOMAIN,
};
DEF_ENUM_FLAGS_TYPE (enum domain_search_flag, domain_search_flags);

/* Every domain.  */
#define SEARCH_ALL_DOMAINS (domain_search_flags (domain_search_flag (0xff)))

/* The name of DOMAIN, for debugging output.  */
extern const char *domain_name (domain_enum domain);

/* The names of the domains in FLAGS, for debugging output.  */
extern std::string domain_name (domain_search_flags flags);

/* The search flags that correspond to DOMAIN.  */
static inline domain_search_flags
to_search_flags (domain_enum domain)
{
  return domain_search_flags (domain_search_flag (1 << domain));
}

/* How to find a symbol's value.  */
enum address_class
{
  LOC_UNDEF = 0,
  LOC_CONST = 1,
  LOC_STATIC = 2,
  LOC_REGISTER = 3,
  LOC_ARG = 4,
  LOC_REF_ARG = 5,
  LOC_REGPARM_ADDR = 6,
  LOC_LOCAL = 7,
  LOC_TYPEDEF = 8,
  LOC_LABEL = 9,
  LOC_BLOCK = 10,
  LOC_CONST_BYTES = 11,
  LOC_UNRESOLVED = 12,
  LOC_OPTIMIZED_OUT = 13,
  LOC_COMPUTED = 14,
  LOC_COMMON_BLOCK = 15,
  LOC_FINAL_VALUE
};

#define SYMBOL_ACLASS_BITS 5
/* Implementations of address classes: the 16 plain ones and at most 11
   that readers register.  */
#define MAX_SYMBOL_IMPLS 27
static_assert (MAX_SYMBOL_IMPLS <= (1 << SYMBOL_ACLASS_BITS),
	       "class indexes fit");

/* What reading a symbol's value needs.  */
enum symbol_needs_kind
{
  /* Nothing: the value is known without a program.  */
  SYMBOL_NEEDS_NONE,

  /* Registers of a frame.  */
  SYMBOL_NEEDS_REGISTERS,

  /* A frame.  */
  SYMBOL_NEEDS_FRAME
};

/* How a reader computes the location of a LOC_COMPUTED symbol.  */
struct symbol_computed_ops
{
  /* The symbol's value in FRAME (which may be null when no frame is
     needed).  */
  struct value *(*read_variable) (struct symbol *symbol,
				  const frame_info_ptr &frame);

  /* The value the symbol had at entry to its function, or an error.  */
  struct value *(*read_entry_value) (struct symbol *symbol,
				     const frame_info_ptr &frame);

  /* What reading the symbol needs.  */
  enum symbol_needs_kind (*get_symbol_read_needs) (struct symbol *symbol);

  /* Describe the location for "info address" and "info scope".  */
  void (*describe_location) (struct symbol *symbol, CORE_ADDR addr,
			     struct ui_file *stream);

  /* The location is a location list.  */
  bool has_location_list;

  /* Compile the location into an agent expression.  */
  void (*tracepoint_var_ref) (struct symbol *symbol, struct agent_expr *ax,
			      struct axs_value *value);

  /* Emit C code that computes the location, for compile-and-inject.  */
  void (*emit_c_location) (struct symbol *symbol, struct ui_file *stream,
			   struct kivarch *arch,
			   std::vector<bool> &registers_used,
			   CORE_ADDR pc, const char *result_name);
};

/* The frame base of a function symbol.  */
struct symbol_block_ops
{
  /* Where the frame base of FRAMEFUNC is at PC: the expression's bytes
     and length.  */
  void (*find_frame_base_location) (struct symbol *framefunc, CORE_ADDR pc,
				    const kiv_byte **start, size_t *length);

  /* The frame base of FRAME, as the function computes it.  */
  CORE_ADDR (*get_frame_base) (struct symbol *framefunc,
			       const frame_info_ptr &frame);

  /* The function's block, when it is not kept in the symbol.  */
  const struct block *(*get_block_value) (const struct symbol *sym);
};

/* The register of a register symbol.  */
struct symbol_register_ops
{
  int (*register_number) (struct symbol *symbol, struct kivarch *arch);
};

/* One entry of the table of address-class implementations.  */
struct symbol_impl
{
  enum address_class aclass;

  /* For LOC_COMPUTED: how to read and describe the location.  */
  const struct symbol_computed_ops *ops_computed;

  /* For LOC_BLOCK: finding the frame base and the block.  */
  const struct symbol_block_ops *ops_block;

  /* For LOC_REGISTER and LOC_REGPARM_ADDR: the register.  */
  const struct symbol_register_ops *ops_register;
};

/* The table, indexed by a symbol's class index.  */
extern const struct symbol_impl *symbol_impls;

/* Register an implementation of an address class; the result is its
   index for symbols to use.  */
extern int register_symbol_computed_impl (enum address_class,
					  const struct symbol_computed_ops *);
extern int register_symbol_block_impl (enum address_class aclass,
				       const struct symbol_block_ops *ops);
extern int register_symbol_register_impl (enum address_class,
					  const struct symbol_register_ops *);

/* How a lookup name is matched against symbol names.  */
enum class symbol_name_match_type
{
  /* Any symbol whose name ends with the lookup name after a scope
     separator: "foo" finds "ns::foo" and "A::foo" too.  */
  WILD,

  /* The whole name, as the user wrote it.  */
  FULL,

  /* Like FULL, for names written in an expression.  */
  EXPRESSION,

  /* The lookup name is already a search name; no preparation.  */
  SEARCH_NAME,
};

struct completion_match_result;

/* The text to look up for one language, prepared once: for C++ the name
   demangled and canonicalised for lookup.  */

class demangle_for_lookup_info
{
public:
  demangle_for_lookup_info (const lookup_name_info &lookup_name,
			    enum language lang);

  const std::string &lookup_name () const
  { return m_demangled_name; }

private:
  std::string m_demangled_name;
};

/* A name to look up, with how to match it, and its per-language prepared
   forms and hashes computed on first use.  The text is not copied and
   must outlive the record.  */

class lookup_name_info final
{
public:
  lookup_name_info (std::string_view name,
		    symbol_name_match_type match_type,
		    bool completion_mode = false,
		    bool ignore_parameters = false)
    : m_match_type (match_type),
      m_completion_mode (completion_mode),
      m_ignore_parameters (ignore_parameters),
      m_name (name)
  {
  }

  symbol_name_match_type match_type () const
  { return m_match_type; }

  bool completion_mode () const
  { return m_completion_mode; }

  std::string_view name () const
  { return m_name; }

  bool ignore_parameters () const
  { return m_ignore_parameters; }

  /* A copy of this record that ignores parameter lists.  */
  lookup_name_info make_ignore_params () const
  {
    return lookup_name_info (m_name, m_match_type, m_completion_mode,
			     true /* ignore params */);
  }

  /* The search-name hash of the name in LANG's prepared form.  */
  unsigned int search_name_hash (language lang) const;

  /* The form of the name that LANG's dictionaries hash and match.  */
  std::string_view language_lookup_name (language lang) const;

  /* The record that matches every name (an empty name in completion
     mode).  */
  static const lookup_name_info &match_any ();

private:
  const std::string &cplus () const
  {
    if (!m_demangled_cplus.has_value ())
      m_demangled_cplus.emplace (*this, language_cplus);
    return m_demangled_cplus->lookup_name ();
  }

  const std::string &d () const
  {
    if (!m_demangled_d.has_value ())
      m_demangled_d.emplace (*this, language_d);
    return m_demangled_d->lookup_name ();
  }

  const std::string &go () const
  {
    if (!m_demangled_go.has_value ())
      m_demangled_go.emplace (*this, language_go);
    return m_demangled_go->lookup_name ();
  }

  symbol_name_match_type m_match_type;
  bool m_completion_mode;
  bool m_ignore_parameters;
  std::string_view m_name;

  /* Prepared forms, computed on first use.  */
  mutable std::optional<demangle_for_lookup_info> m_demangled_cplus;
  mutable std::optional<demangle_for_lookup_info> m_demangled_d;
  mutable std::optional<demangle_for_lookup_info> m_demangled_go;

  /* Search-name hashes per language, computed on first use.  */
  mutable unsigned int m_cached_hashes[nr_languages] {};
  mutable bool m_cached_hash_valid[nr_languages] {};
};

/* Whether SYMBOL_SEARCH_NAME matches LOOKUP_NAME; on a match, the
   optional COMP_MATCH_RES records what completion should show.  */
typedef bool (symbol_name_matcher_ftype)
  (const char *symbol_search_name,
   const lookup_name_info &lookup_name,
   completion_match_result *comp_match_res);

/* An owner for a string produced by demangle_for_lookup.  */

class demangle_result_storage
{
public:
  /* Keep STR and return it.  */
  const char *set_malloc_ptr (char *str)
  {
    m_malloc.reset (str);
    return str;
  }

  const char *swap_string (std::string &str)
  {
    std::swap (m_string, str);
    return m_string.c_str ();
  }

private:
  kiv::unique_xmalloc_ptr<char> m_malloc;
  std::string m_string;
};

/* The text to look up for NAME in LANG: the name itself, or a prepared
   form kept in STORAGE.  */
extern const char *demangle_for_lookup (const char *name, enum language lang,
					demangle_result_storage &storage);

/* The search-name hash of NAME by LANGUAGE's rules.  */
extern unsigned int search_name_hash (enum language language,
				      const char *search_name);

/* The part of a symbol shared by full symbols and minimal symbols: its
   names, value, language and section.  */

struct general_symbol_info
{
  /* The name as stored in the object file: for languages that mangle,
     the mangled name.  */
  const char *linkage_name () const
  { return m_name; }

  /* The name shown to users: the demangled name when there is one.  */
  const char *natural_name () const;

  /* The demangled name, or null.  */
  const char *demangled_name () const;

  /* The natural name when demangled output is on, else the linkage
     name.  */
  const char *print_name () const;

  /* The name lookups compare with.  */
  const char *search_name () const;

  /* Whether this symbol matches LOOKUP_NAME by its language's rules.  */
  bool matches_search_name (const lookup_name_info &lookup_name) const;

  /* Set the linkage name, which must outlive the symbol.  */
  void set_linkage_name (const char *linkage_name)
  { m_name = linkage_name; }

  /* Set the linkage name from LINKAGE_NAME (copied when COPY_NAME) and
     compute the demangled name once per object-file handle, through the
     handle's shared table of names.  */
  void compute_and_set_names (std::string_view linkage_name, bool copy_name,
			      struct objfile_per_mirt_storage *per_mirt,
			      std::optional<uint32_t> hash
				= std::optional<uint32_t> ());

  CORE_ADDR value_address () const
  { return m_value.address; }

  void set_value_address (CORE_ADDR address)
  { m_value.address = address; }

  LONGEST value_longest () const
  { return m_value.ivalue; }

  void set_value_longest (LONGEST value)
  { m_value.ivalue = value; }

  const kiv_byte *value_bytes () const
  { return m_value.bytes; }

  void set_value_bytes (const kiv_byte *bytes)
  { m_value.bytes = bytes; }

  const struct common_block *value_common_block () const
  { return m_value.common_block; }

  void set_value_common_block (const struct common_block *cb)
  { m_value.common_block = cb; }

  struct symbol *value_chain () const
  { return m_value.chain; }

  void set_value_chain (struct symbol *sym)
  { m_value.chain = sym; }

  enum language language () const
  { return m_language; }

  /* Set the language.  Ada symbols keep OBSTACK to cache their decoded
     name on.  */
  void set_language (enum language language, struct obstack *obstack);

  /* Store NAME as the demangled name (for Ada, a null name leaves the
     obstack in its place).  */
  void set_demangled_name (const char *name, struct obstack *obstack);

  bool ada_mangled () const
  { return m_ada_mangled; }

  void set_ada_mangled (bool ada_mangled)
  { m_ada_mangled = ada_mangled; }

  /* The index of the objfile section the symbol belongs to; negative
     when it is not relocated with any section.  */
  short section_index () const
  { return m_section; }

  void set_section_index (short idx)
  { m_section = idx; }

  /* The objfile section of the symbol in OBJFILE, or null.  */
  struct obj_section *obj_section (const struct objfile *objfile) const;

  /* The linkage name.  */
  const char *m_name;

  /* The value: a constant, an address, a block, bytes...  Which one is
     in use depends on the symbol's class.  */
  union
  {
    LONGEST ivalue;
    const struct block *block;
    const kiv_byte *bytes;
    CORE_ADDR address;
    const struct common_block *common_block;
    /* Readers chain symbols through this while they resolve opaque
       types.  */
    struct symbol *chain;
  } m_value;

  /* The demangled name, or for an Ada symbol without one, the obstack
     on which a decoded name may be cached.  */
  union
  {
    struct obstack *obstack;
    const char *demangled_name;
  } language_specific;

  enum language m_language : LANGUAGE_BITS;

  /* For Ada: the language-specific part holds a demangled name.  */
  unsigned int m_ada_mangled : 1;

  /* The objfile section index; negative means none.  */
  short m_section;
};

/* The heap-allocated demangled form of MANGLED, or null; when the
   record's language is unknown, it becomes the language that recognised
   the name.  */
extern char *symbol_find_demangled_name (struct general_symbol_info *gsymbol,
					 const char *mangled);

/* Whether the search name of GSYMBOL matches NAME by its language's
   matcher.  */
extern bool symbol_matches_search_name
  (const struct general_symbol_info *gsymbol, const lookup_name_info &name);

/* A full symbol, made by a debug-information reader.  */

struct symbol : public general_symbol_info, public allocate_on_obstack<symbol>
{
  symbol ()
    : m_type (nullptr),
      m_domain (UNDEF_DOMAIN),
      m_aclass_index (0),
      m_is_objfile_owned (1),
      m_is_argument (0),
      m_is_inlined (0),
      maybe_copied (0),
      m_artificial (0),
      m_line (0),
      aux_value (nullptr),
      m_hash_next (nullptr)
  {
    m_name = nullptr;
    m_value.ivalue = 0;
    language_specific.obstack = nullptr;
    m_language = language_unknown;
    m_ada_mangled = 0;
    m_section = -1;
    owner.symtab = nullptr;
  }

  symbol (const symbol &) = default;
  symbol &operator= (const symbol &) = default;

  unsigned int aclass_index () const
  { return m_aclass_index; }

  void set_aclass_index (unsigned int aclass_index)
  { m_aclass_index = aclass_index; }

  const symbol_impl &impl () const
  { return symbol_impls[this->aclass_index ()]; }

  const symbol_block_ops *block_ops () const
  { return this->impl ().ops_block; }

  const symbol_computed_ops *computed_ops () const
  { return this->impl ().ops_computed; }

  const symbol_register_ops *register_ops () const
  { return this->impl ().ops_register; }

  address_class aclass () const
  { return this->impl ().aclass; }

  /* Whether the symbol lies in one of the domains of FLAGS.  C++
     structure tags are type names, so a search for types finds them.  */
  bool matches (domain_search_flags flags) const;

  domain_enum domain () const
  { return m_domain; }

  void set_domain (domain_enum domain)
  { m_domain = domain; }

  bool is_objfile_owned () const
  { return m_is_objfile_owned; }

  void set_is_objfile_owned (bool is_objfile_owned)
  { m_is_objfile_owned = is_objfile_owned; }

  bool is_argument () const
  { return m_is_argument; }

  void set_is_argument (bool is_argument)
  { m_is_argument = is_argument; }

  bool is_inlined () const
  { return m_is_inlined; }

  void set_is_inlined (bool is_inlined)
  { m_is_inlined = is_inlined; }

  bool is_artificial () const
  { return m_artificial; }

  void set_is_artificial (bool artificial)
  { m_artificial = artificial; }

  /* Whether the symbol is a function parameter or a variable, as seen by
     the stack commands.  */
  bool is_variable () const;

  struct type *type () const
  { return m_type; }

  void set_type (struct type *type)
  { m_type = type; }

  unsigned int line () const
  { return m_line; }

  void set_line (unsigned int line)
  { m_line = line; }

  /* The block of a function symbol.  */
  const struct block *value_block () const;

  void set_value_block (const struct block *block)
  { m_value.block = block; }

  /* The objfile of an objfile-owned symbol.  */
  struct objfile *objfile () const;

  /* The architecture of the symbol.  */
  struct kivarch *arch () const;

  /* The file symbol table of an objfile-owned symbol.  */
  struct symtab *symtab () const;

  void set_symtab (struct symtab *symtab);

  /* For a LOC_STATIC symbol that a copy relocation may have moved: the
     address of the minimal symbol of the same name when there is one,
     else the symbol's own address.  */
  CORE_ADDR get_maybe_copied_address () const;

  /* The symbol's address: its own, or the copied one.  */
  CORE_ADDR value_address () const
  {
    if (this->maybe_copied)
      return this->get_maybe_copied_address ();
    else
      return m_value.address;
  }

  void set_value_address (CORE_ADDR address)
  { m_value.address = address; }

  /* The type of the symbol's value.  */
  struct type *m_type;

  /* Owned by a symtab (symbols read from files) or by an architecture
     (symbols made by the debugger itself).  */
  union
  {
    struct symtab *symtab;
    struct kivarch *arch;
  } owner;

  domain_enum m_domain : SYMBOL_DOMAIN_BITS;

  /* Index into symbol_impls.  */
  unsigned int m_aclass_index : SYMBOL_ACLASS_BITS;

  unsigned int m_is_objfile_owned : 1;

  unsigned int m_is_argument : 1;

  /* For a function: an inlined instance; its line is the call site's.  */
  unsigned int m_is_inlined : 1;

  /* For LOC_STATIC: the variable may have been moved by a copy
     relocation.  */
  unsigned int maybe_copied : 1;

  /* Made by the compiler, not named in the source.  */
  unsigned int m_artificial : 1;

  /* Line of the definition; the call site's for inlined functions.  */
  unsigned int m_line;

  /* Reader-private data on the same obstack: the location description of
     a computed location, the frame base of a function.  */
  void *aux_value;

  /* The chain of a hashed dictionary.  */
  struct symbol *m_hash_next;
};

/* A symbol with the block in which it was found.  */

struct block_symbol
{
  struct symbol *symbol;
  const struct block *block;

  bool operator== (const block_symbol &other) const
  { return symbol == other.symbol && block == other.block; }
};

/* Whether SYM is a parameter.  */
static inline bool
symbol_read_needs_frame_argument (const struct symbol *sym)
{
  return sym->is_argument ();
}

/* Flags of a line-table row given to the symbol-table builder.  */

enum linetable_entry_flag : unsigned
{
  /* The row is a recommended breakpoint location for its line.  */
  LEF_IS_STMT = 1 << 1,
  /* The row ends its function's prologue.  */
  LEF_PROLOGUE_END = 1 << 2,
  /* The row begins its function's epilogue.  */
  LEF_EPILOGUE_BEGIN = 1 << 3,
};
DEF_ENUM_FLAGS_TYPE (enum linetable_entry_flag, linetable_entry_flags);

/* One row of a line table.  */

struct linetable_entry
{
  /* The relocated address of the row in OBJFILE.  */
  CORE_ADDR pc (const struct objfile *objfile) const;

  /* The address as read.  */
  unrelocated_addr unrelocated_pc () const
  { return m_pc; }

  void set_unrelocated_pc (unrelocated_addr pc)
  { m_pc = pc; }

  /* End-of-sequence markers (line 0) sort before other rows at the same
     address; otherwise rows are ordered by address.  */
  bool operator< (const linetable_entry &other) const
  {
    if (m_pc == other.m_pc
	&& (line != 0) != (other.line != 0))
      return line == 0;
    return m_pc < other.m_pc;
  }

  /* Only the line and the address count.  */
  bool operator== (const linetable_entry &other) const
  { return line == other.line && m_pc == other.m_pc; }

  bool operator!= (const linetable_entry &other) const
  { return !(*this == other); }

  /* The source line; 0 marks the end of a sequence.  */
  int line;

  /* A recommended breakpoint location for the line.  */
  unsigned is_stmt : 1;

  /* The row ends its function's prologue.  */
  unsigned prologue_end : 1;

  /* The row begins its function's epilogue.  */
  unsigned epilogue_begin : 1;

private:
  unrelocated_addr m_pc;
};

/* The line table of one source file.  The rows follow the count.  */

struct linetable
{
  int nitems;

  /* In fact NITEMS rows.  */
  struct linetable_entry item[1];
};

/* The symbol table of one source file of a compilation unit.  */

struct symtab
{
  struct compunit_symtab *compunit () const
  { return m_compunit; }

  void set_compunit (struct compunit_symtab *compunit)
  { m_compunit = compunit; }

  const struct linetable *linetable () const
  { return m_linetable; }

  void set_linetable (const struct linetable *linetable)
  { m_linetable = linetable; }

  enum language language () const
  { return m_language; }

  void set_language (enum language language)
  { m_language = language; }

  /* The objfile of the compilation unit.  */
  struct objfile *objfile () const;

  /* The program space of the objfile.  */
  struct program_space *pspace () const;

  /* The compilation directory of the unit.  */
  const char *dirname () const;

  /* The next source file of the same compilation unit.  */
  struct symtab *next;

  struct compunit_symtab *m_compunit;

  const struct linetable *m_linetable;

  /* The name as the debug information gives it, possibly relative to
     the compilation directory.  */
  const char *filename;

  /* The name that tells files apart when a unit names one file in
     several ways.  */
  const char *filename_for_id;

  enum language m_language;

  /* The absolute path, computed on first need; null until then.  */
  char *fullname;
};

/* The symbol tables of one compilation unit.  */

struct compunit_symtab
{
  struct objfile *objfile () const
  { return m_objfile; }

  void set_objfile (struct objfile *objfile)
  { m_objfile = objfile; }

  /* The source files, the main one first.  */
  struct symtab *filetabs () const
  { return m_filetabs; }

  /* Append FILETAB to the list of source files.  */
  void add_filetab (struct symtab *filetab)
  {
    if (m_filetabs == nullptr)
      {
	m_filetabs = filetab;
	m_last_filetab = filetab;
      }
    else
      {
	m_last_filetab->next = filetab;
	m_last_filetab = filetab;
      }
  }

  /* The main source file.  */
  struct symtab *primary_filetab () const;

  /* Make FILETAB, one of the unit's files, the main one.  */
  void set_primary_filetab (struct symtab *filetab);

  const char *debugformat () const
  { return m_debugformat; }

  void set_debugformat (const char *debugformat)
  { m_debugformat = debugformat; }

  const char *producer () const
  { return m_producer; }

  void set_producer (const char *producer)
  { m_producer = producer; }

  const char *dirname () const
  { return m_dirname; }

  void set_dirname (const char *dirname)
  { m_dirname = dirname; }

  struct blockvector *blockvector ()
  { return m_blockvector; }

  const struct blockvector *blockvector () const
  { return m_blockvector; }

  void set_blockvector (struct blockvector *blockvector)
  { m_blockvector = blockvector; }

  bool locations_valid () const
  { return m_locations_valid; }

  void set_locations_valid (bool locations_valid)
  { m_locations_valid = locations_valid; }

  bool epilogue_unwind_valid () const
  { return m_epilogue_unwind_valid; }

  void set_epilogue_unwind_valid (bool epilogue_unwind_valid)
  { m_epilogue_unwind_valid = epilogue_unwind_valid; }

  struct macro_table *macro_table () const
  { return m_macro_table; }

  void set_macro_table (struct macro_table *macro_table)
  { m_macro_table = macro_table; }

  /* The call-site record whose pc is PC, or null.  */
  struct call_site *find_call_site (CORE_ADDR pc) const;

  /* Store the unit's table of call sites; done once.  */
  void set_call_site_htab (struct htab *call_site_htab);

  /* The unit's language: that of its main source file.  */
  enum language language () const;

  /* The next unit of the same objfile.  */
  struct compunit_symtab *next;

  struct objfile *m_objfile;

  /* The base name of the main file, for debugging output only.  */
  const char *name;

  struct symtab *m_filetabs;
  struct symtab *m_last_filetab;

  /* "unknown" until the reader says.  */
  const char *m_debugformat;

  const char *m_producer;

  const char *m_dirname;

  struct blockvector *m_blockvector;

  /* Variable locations are valid already at function entry.  */
  unsigned int m_locations_valid : 1;

  /* The call-frame unwinder is valid in epilogues.  */
  unsigned int m_epilogue_unwind_valid : 1;

  struct htab *m_call_site_htab;

  struct macro_table *m_macro_table;

  /* Units included by this one (the transitive closure), null
     terminated; searching this unit's global or static block also
     searches theirs.  */
  struct compunit_symtab **includes;

  /* For an included unit: one unit that includes it.  */
  struct compunit_symtab *user;
};

/* Ranges of the compunits of an objfile and of its source files.  */

/* A new, empty compilation unit of OBJFILE named after the base name of
   FILENAME.  It is not yet on the objfile's list.  */
extern struct compunit_symtab *allocate_compunit_symtab
  (struct objfile *objfile, const char *filename);

/* A new source file of CUST, appended to its list.  */
extern struct symtab *allocate_symtab (struct compunit_symtab *cust,
				       const char *filename,
				       const char *filename_for_id);

/* Short form with FILENAME_FOR_ID equal to FILENAME.  */
static inline struct symtab *
allocate_symtab (struct compunit_symtab *cust, const char *filename)
{
  return allocate_symtab (cust, filename, filename);
}

/* Put CU at the head of its objfile's list of compunits.  */
extern void add_compunit_symtab_to_objfile (struct compunit_symtab *cu);

/* The objfile of SYMTAB.  */
static inline struct objfile *
symtab_objfile (const struct symtab *symtab)
{
  return symtab->compunit ()->objfile ();
}

/* A source position.  */

struct symtab_and_line
{
  /* The program space of this position.  */
  struct program_space *pspace = nullptr;

  struct symtab *symtab = nullptr;
  struct symbol *symbol = nullptr;
  struct obj_section *section = nullptr;
  struct minimal_symbol *msymbol = nullptr;

  /* The line, or 0 when unknown.  */
  int line = 0;

  /* The address of the line, and the address just past its code.  */
  CORE_ADDR pc = 0;
  CORE_ADDR end = 0;

  /* PC was given explicitly (not derived from a line).  */
  bool explicit_pc = false;

  /* LINE was given explicitly.  */
  bool explicit_line = false;

  /* The row at PC is a recommended breakpoint location.  */
  bool is_stmt = false;

  /* The probe this position came from, if any.  */
  struct probe *prob = nullptr;

  /* The objfile of the probe.  */
  struct objfile *objfile = nullptr;
};

/* Pc to line.  */

/* The compunit that holds PC in SECTION (may be null), or null.  */
extern struct compunit_symtab *find_pc_sect_compunit_symtab
  (CORE_ADDR pc, struct obj_section *section);

/* The same in the section of PC (overlays considered).  */
extern struct compunit_symtab *find_pc_compunit_symtab (CORE_ADDR pc);

/* The static variable at ADDRESS, or null.  */
extern struct symbol *find_symbol_at_address (CORE_ADDR address);

/* The source line of PC in SECTION; with NOTCURRENT, PC is a return
   address and the line of the call is wanted.  */
extern struct symtab_and_line find_pc_sect_line (CORE_ADDR pc,
						 struct obj_section *section,
						 int notcurrent);

/* The same, overlays considered.  */
extern struct symtab_and_line find_pc_line (CORE_ADDR pc, int notcurrent);

/* The symtab of PC's line.  */
extern struct symtab *find_pc_line_symtab (CORE_ADDR pc);

/* The address range of PC's line; false when PC has no symtab.  */
extern bool find_pc_line_pc_range (CORE_ADDR pc, CORE_ADDR *startptr,
				   CORE_ADDR *endptr);

/* The start of the run of ranges of PC's line that ends at PC's
   range.  */
extern std::optional<CORE_ADDR> find_line_range_start (CORE_ADDR pc);

/* Line to pc.  */

/* The index of the first statement entry of LINE at or after START in
   L, or of the nearest following line (then *EXACT_MATCH is false), or
   -1.  */
extern int find_line_index (const struct linetable *l, int lineno,
			    int *exact_match, int start);

/* The symtab of SYMTAB's file whose table has LINE, and the index of the
   entry.  */
extern struct symtab *find_line_symtab (struct symtab *sym_tab, int line,
					int *index, bool *exact_match);

/* The relocated addresses of every statement entry of LINE in SYMTAB;
   *BEST_ENTRY gets the nearest following line.  */
extern std::vector<CORE_ADDR> find_pcs_for_symtab_line
  (struct symtab *symtab, int line, const linetable_entry **best_entry);

/* The address of LINE in SYMTAB.  */
extern bool find_line_pc (struct symtab *symtab, int line, CORE_ADDR *pc);

/* The address range of the code of SAL.  */
extern bool find_line_pc_range (struct symtab_and_line sal,
				CORE_ADDR *startptr, CORE_ADDR *endptr);

/* Whether two sections are the same, or correspond across an objfile
   and its separate debug file.  */
extern bool matching_obj_sections (struct obj_section *first,
				   struct obj_section *second);

/* Whether the file name SEARCH_NAME names FILENAME: a trailing part of
   it that starts after a "/".  */
extern bool compare_filenames_for_search (const char *filename,
					  const char *search_name);

/* Call CALLBACK for the symtabs of the units from FIRST up to
   AFTER_LAST whose file is NAME (or whose canonical name is REAL_PATH);
   true when CALLBACK asked to stop.  */
extern bool iterate_over_some_symtabs
  (const char *name, const char *real_path,
   struct compunit_symtab *first, struct compunit_symtab *after_last,
   kiv::function_view<bool (symtab *)> callback);

/* The same over every objfile, expanding units as needed.  */
extern void iterate_over_symtabs
  (const char *name, kiv::function_view<bool (symtab *)> callback);

/* The first symtab of the file NAME, or null.  */
extern struct symtab *lookup_symtab (const char *name);

/* Whether base names of files may differ from those of their symtabs
   (the "basenames-may-differ" setting).  */
extern bool basenames_may_differ;

/* The debug level of the "symtab-create" setting.  */
extern unsigned int symtab_create_debug;

#endif /* DEBUGGER_SYMTAB_SYMTAB_H */
