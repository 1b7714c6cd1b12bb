/* The object-file library's central records: the handle of an open
   object file (`mirt`), its sections (`mirt_section`, also `asection`)
   and the target vector (`mirt_target`) through which every operation on
   a handle dispatches.  The entry points live in the headers included at
   the end.  */

#ifndef MIRT_MIRT_H
#define MIRT_MIRT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "mirt/error.h"
#include "mirt/pool.h"
#include "mirt/hash.h"
#include "mirt/byteorder.h"

typedef uint64_t mirt_vma;
typedef int64_t mirt_signed_vma;
typedef uint64_t mirt_size_type;
typedef int64_t mirt_file_ptr;

struct mirt;
struct mirt_section;
typedef struct mirt_section asection;
struct mirt_target;
struct mirt_iovec;
struct stat;

/* Records of other parts of the library, complete in their own headers.  */
struct mirt_symbol;
typedef struct mirt_symbol asymbol;
struct mirt_arch_info;
struct arelent;
struct reloc_howto_type;
struct mirt_link_info;
struct mirt_link_hash_table;
struct mirt_link_hash_entry;
struct mirt_link_order;
struct mirt_map_item;
struct mirt_symbol_info;
struct mirt_section_flag_selection;
struct mirt_build_id;

/* Format kinds of a handle.  */
enum mirt_format
{
  mirt_unknown = 0,
  mirt_object,
  mirt_archive,
  mirt_core,
  mirt_type_end
};

enum mirt_direction
{
  no_direction = 0,
  read_direction = 1,
  write_direction = 2,
  both_direction = 3
};

enum mirt_endian
{
  MIRT_ENDIAN_BIG = 0,
  MIRT_ENDIAN_LITTLE,
  MIRT_ENDIAN_UNKNOWN
};

enum mirt_flavour
{
  mirt_target_unknown_flavour = 0,
  mirt_target_aout_flavour,
  mirt_target_coff_flavour,
  mirt_target_ecoff_flavour,
  mirt_target_xcoff_flavour,
  mirt_target_elf_flavour,
  mirt_target_tekhex_flavour,
  mirt_target_srec_flavour,
  mirt_target_verilog_flavour,
  mirt_target_ihex_flavour,
  mirt_target_som_flavour,
  mirt_target_msdos_flavour,
  mirt_target_evax_flavour,
  mirt_target_mmo_flavour,
  mirt_target_mach_o_flavour,
  mirt_target_pef_flavour,
  mirt_target_pef_xlib_flavour,
  mirt_target_sym_flavour
};

/* What the last I/O operation on a handle was.  */
enum mirt_last_io
{
  mirt_io_seek = 0,
  mirt_io_read,
  mirt_io_write,
  mirt_io_force
};

/* File flags of a handle.  */
#define MIRT_NO_FLAGS			0x0
#define MIRT_HAS_RELOC			0x1
#define MIRT_EXEC_P			0x2
#define MIRT_HAS_LINENO			0x4
#define MIRT_HAS_DEBUG			0x8
#define MIRT_HAS_SYMS			0x10
#define MIRT_HAS_LOCALS			0x20
#define MIRT_DYNAMIC			0x40
#define MIRT_WP_TEXT			0x80
#define MIRT_D_PAGED			0x100
#define MIRT_IS_RELAXABLE		0x200
#define MIRT_TRADITIONAL_FORMAT		0x400
#define MIRT_IN_MEMORY			0x800
#define MIRT_LINKER_CREATED		0x1000
#define MIRT_DETERMINISTIC_OUTPUT	0x2000
#define MIRT_COMPRESS			0x4000
#define MIRT_DECOMPRESS			0x8000
#define MIRT_PLUGIN			0x10000
#define MIRT_COMPRESS_GABI		0x20000
#define MIRT_CONVERT_ELF_COMMON		0x40000
#define MIRT_USE_ELF_STT_COMMON		0x80000
#define MIRT_ARCHIVE_FULL_PATH		0x100000
#define MIRT_CLOSED_BY_CACHE		0x200000
#define MIRT_COMPRESS_ZSTD		0x400000
#define MIRT_NO_SECTION_HEADER		0x800000

/* Section flags.  */
#define SEC_NO_FLAGS			0x0
#define SEC_ALLOC			0x1
#define SEC_LOAD			0x2
#define SEC_RELOC			0x4
#define SEC_READONLY			0x8
#define SEC_CODE			0x10
#define SEC_DATA			0x20
#define SEC_ROM				0x40
#define SEC_CONSTRUCTOR			0x80
#define SEC_HAS_CONTENTS		0x100
#define SEC_NEVER_LOAD			0x200
#define SEC_THREAD_LOCAL		0x400
#define SEC_IS_COMMON			0x1000
#define SEC_DEBUGGING			0x2000
#define SEC_IN_MEMORY			0x4000
#define SEC_EXCLUDE			0x8000
#define SEC_LINK_ONCE			0x20000
#define SEC_LINK_DUPLICATES		0xc0000
#define SEC_LINK_DUPLICATES_DISCARD	0x0
#define SEC_LINK_DUPLICATES_ONE_ONLY	0x40000
#define SEC_LINK_DUPLICATES_SAME_SIZE	0x80000
#define SEC_LINK_DUPLICATES_SAME_CONTENTS 0xc0000
#define SEC_LINKER_CREATED		0x100000
#define SEC_KEEP			0x200000
#define SEC_SMALL_DATA			0x400000
#define SEC_MERGE			0x800000
#define SEC_STRINGS			0x1000000
#define SEC_GROUP			0x2000000
#define SEC_COFF_SHARED_LIBRARY		0x4000000
#define SEC_ELF_OCTETS			0x40000000

/* compress_status of a section.  */
enum mirt_compress_status
{
  COMPRESS_SECTION_NONE = 0,
  COMPRESS_SECTION_DONE = 1,
  DECOMPRESS_SECTION_ZLIB = 2,
  DECOMPRESS_SECTION_ZSTD = 3
};

struct mirt_section
{
  const char *name;
  mirt_section *next;
  mirt_section *prev;
  unsigned int id;
  unsigned int section_id;
  unsigned int index;
  uint32_t flags;

  unsigned int user_set_vma : 1;
  unsigned int linker_mark : 1;
  unsigned int linker_has_input : 1;
  unsigned int gc_mark : 1;
  unsigned int compress_status : 2;
  unsigned int segment_mark : 1;
  unsigned int sec_info_type : 3;
  unsigned int use_rela_p : 1;
  unsigned int mmapped_p : 1;
  /* Bits for the format back ends.  */
  unsigned int sec_flg0 : 1;
  unsigned int sec_flg1 : 1;
  unsigned int sec_flg2 : 1;
  unsigned int sec_flg3 : 1;
  unsigned int sec_flg4 : 1;
  unsigned int sec_flg5 : 1;

  mirt_vma vma;
  mirt_vma lma;
  mirt_size_type size;
  mirt_size_type rawsize;
  mirt_size_type compressed_size;
  mirt_vma output_offset;
  mirt_section *output_section;
  arelent *relocation;
  arelent **orelocation;
  unsigned int reloc_count;
  unsigned int alignment_power;
  mirt_file_ptr filepos;
  mirt_file_ptr rel_filepos;
  mirt_file_ptr line_filepos;
  void *userdata;
  unsigned char *contents;
  void *lineno;
  unsigned int lineno_count;
  unsigned int entsize;
  mirt_section *kept_section;
  mirt_file_ptr moving_line_filepos;
  int target_index;
  void *used_by_mirt;
  void *constructor_chain;
  mirt *owner;
  asymbol *symbol;
  asymbol **symbol_ptr_ptr;
  void *map_head;
  void *map_tail;
  void *already_assigned;
  unsigned int type;
};

/* A section-hash entry: the hash header, then the section record.  */
struct section_hash_entry
{
  mirt_hash_entry root;
  asection section;
};

/* The handle of an open object file, archive, member or core file.  */
struct mirt
{
  const char *filename;
  const mirt_target *target;
  void *stream;
  const mirt_iovec *iovec;
  mirt *lru_prev;
  mirt *lru_next;
  uint64_t where;
  int64_t mtime;
  unsigned int id;
  uint32_t flags;

  unsigned int format : 3;
  unsigned int direction : 2;
  unsigned int last_io : 2;
  unsigned int cacheable : 1;
  unsigned int target_defaulted : 1;
  unsigned int opened_once : 1;
  unsigned int mtime_set : 1;
  unsigned int no_export : 1;
  unsigned int output_has_begun : 1;
  unsigned int has_armap : 1;
  unsigned int is_thin_archive : 1;
  unsigned int no_element_cache : 1;
  unsigned int selective_search : 1;
  unsigned int is_linker_output : 1;
  unsigned int is_linker_input : 1;
  unsigned int plugin_format : 2;
  unsigned int lto_output : 1;
  unsigned int read_only : 1;
  unsigned int lto_type : 2;
  unsigned int in_format_matches : 1;

  mirt *plugin_dummy;
  uint64_t origin;
  uint64_t proxy_origin;
  mirt_hash_table section_htab;
  asection *sections;
  asection *section_last;
  unsigned int section_count;
  int archive_plugin_fd;
  unsigned int archive_plugin_fd_open_count;
  int archive_pass;
  uint64_t alloc_size;
  mirt_vma start_address;
  asymbol **outsymbols;
  unsigned int symcount;
  unsigned int dynsymcount;
  const mirt_arch_info *arch_info;
  uint64_t size;
  void *arelt_data;
  mirt *my_archive;
  mirt *archive_next;
  mirt *archive_head;
  mirt *nested_archives;
  void *link;
  void *tdata;
  void *usrdata;
  mirt_pool *memory;
  mirt_build_id *build_id;
  void *mmapped;
};

/* What a successful recogniser returns: run when its state is thrown
   away.  */
typedef void (*mirt_cleanup) (mirt *);

/* The generic relocation codes, defined with the howtos.  */
enum mirt_reloc_code_real_type : unsigned int;

/* The target vector: one format in one byte order.  Constant data.  */
struct mirt_target
{
  const char *name;
  enum mirt_flavour flavour;
  enum mirt_endian byteorder;
  enum mirt_endian header_byteorder;
  uint32_t object_flags;
  uint32_t section_flags;
  char symbol_leading_char;
  char ar_pad_char;
  unsigned char ar_max_namelen;
  unsigned char match_priority;
  bool keep_unused_section_symbols;

  /* Data, in BYTEORDER.  */
  uint64_t (*get_64) (const void *);
  int64_t (*get_signed_64) (const void *);
  void (*put_64) (uint64_t, void *);
  uint64_t (*get_32) (const void *);
  int64_t (*get_signed_32) (const void *);
  void (*put_32) (uint64_t, void *);
  uint64_t (*get_16) (const void *);
  int64_t (*get_signed_16) (const void *);
  void (*put_16) (uint64_t, void *);
  /* File headers, in HEADER_BYTEORDER.  */
  uint64_t (*h_get_64) (const void *);
  int64_t (*h_get_signed_64) (const void *);
  void (*h_put_64) (uint64_t, void *);
  uint64_t (*h_get_32) (const void *);
  int64_t (*h_get_signed_32) (const void *);
  void (*h_put_32) (uint64_t, void *);
  uint64_t (*h_get_16) (const void *);
  int64_t (*h_get_signed_16) (const void *);
  void (*h_put_16) (uint64_t, void *);

  /* Indexed by mirt_format.  */
  mirt_cleanup (*check_format[mirt_type_end]) (mirt *);
  bool (*set_format[mirt_type_end]) (mirt *);
  bool (*write_contents[mirt_type_end]) (mirt *);

  bool (*close_and_cleanup) (mirt *);
  bool (*free_cached_info) (mirt *);
  bool (*new_section_hook) (mirt *, asection *);
  bool (*get_section_contents) (mirt *, asection *, void *, mirt_file_ptr,
				mirt_size_type);

  /* Format-private data.  */
  bool (*copy_private_mirt_data) (mirt *, mirt *);
  bool (*merge_private_mirt_data) (mirt *, mirt_link_info *);
  bool (*init_private_section_data) (mirt *, asection *, mirt *, asection *,
				     mirt_link_info *);
  bool (*copy_private_section_data) (mirt *, asection *, mirt *, asection *,
				     mirt_link_info *);
  bool (*copy_private_symbol_data) (mirt *, asymbol *, mirt *, asymbol *);
  bool (*copy_private_header_data) (mirt *, mirt *);
  bool (*set_private_flags) (mirt *, uint32_t);
  bool (*print_private_mirt_data) (mirt *, void *);

  /* Core files.  */
  char *(*core_file_failing_command) (mirt *);
  int (*core_file_failing_signal) (mirt *);
  bool (*core_file_matches_executable_p) (mirt *, mirt *);
  int (*core_file_pid) (mirt *);

  /* Archives.  */
  bool (*slurp_armap) (mirt *);
  bool (*slurp_extended_name_table) (mirt *);
  bool (*construct_extended_name_table) (mirt *, char **, mirt_size_type *,
					 const char **);
  void (*truncate_arname) (mirt *, const char *, char *);
  bool (*write_armap) (mirt *, unsigned int, mirt_map_item *, unsigned int,
		       int);
  void *(*read_ar_hdr) (mirt *);
  bool (*write_ar_hdr) (mirt *, mirt *);
  mirt *(*openr_next_archived_file) (mirt *, mirt *);
  mirt *(*get_elt_at_index) (mirt *, uint64_t);
  int (*generic_stat_arch_elt) (mirt *, struct stat *);
  bool (*update_armap_timestamp) (mirt *);

  /* Symbols and line lookup.  */
  long (*get_symtab_upper_bound) (mirt *);
  long (*canonicalize_symtab) (mirt *, asymbol **);
  asymbol *(*make_empty_symbol) (mirt *);
  void (*print_symbol) (mirt *, void *, asymbol *, int);
  void (*get_symbol_info) (mirt *, asymbol *, mirt_symbol_info *);
  const char *(*get_symbol_version_string) (mirt *, asymbol *, bool, bool *);
  bool (*is_local_label_name) (mirt *, const char *);
  bool (*is_target_special_symbol) (mirt *, asymbol *);
  void *(*get_lineno) (mirt *, asymbol *);
  bool (*find_nearest_line) (mirt *, asymbol **, asection *, mirt_vma,
			     const char **, const char **, unsigned int *,
			     unsigned int *);
  bool (*find_nearest_line_with_alt) (mirt *, const char *, asymbol **,
				      asection *, mirt_vma, const char **,
				      const char **, unsigned int *,
				      unsigned int *);
  bool (*find_line) (mirt *, asymbol **, asymbol *, const char **,
		     unsigned int *);
  bool (*find_inliner_info) (mirt *, const char **, const char **,
			     unsigned int *);
  asymbol *(*make_debug_symbol) (mirt *);
  long (*read_minisymbols) (mirt *, bool, void **, unsigned int *);
  asymbol *(*minisymbol_to_symbol) (mirt *, bool, const void *, asymbol *);

  /* Relocations.  */
  long (*get_reloc_upper_bound) (mirt *, asection *);
  long (*canonicalize_reloc) (mirt *, asection *, arelent **, asymbol **);
  void (*set_reloc) (mirt *, asection *, arelent **, unsigned int);
  const reloc_howto_type *(*reloc_type_lookup) (mirt *,
						mirt_reloc_code_real_type);
  const reloc_howto_type *(*reloc_name_lookup) (mirt *, const char *);

  /* Writing.  */
  bool (*set_arch_mach) (mirt *, int, unsigned long);
  bool (*set_section_contents) (mirt *, asection *, const void *,
				mirt_file_ptr, mirt_size_type);

  /* Linking.  */
  int (*sizeof_headers) (mirt *, mirt_link_info *);
  uint8_t *(*get_relocated_section_contents) (mirt *, mirt_link_info *,
					      mirt_link_order *, uint8_t *,
					      bool, asymbol **);
  bool (*relax_section) (mirt *, asection *, mirt_link_info *, bool *);
  mirt_link_hash_table *(*link_hash_table_create) (mirt *);
  bool (*link_add_symbols) (mirt *, mirt_link_info *);
  void (*link_just_syms) (asection *, mirt_link_info *);
  void (*copy_link_hash_symbol_type) (mirt *, mirt_link_hash_entry *,
				      mirt_link_hash_entry *);
  bool (*final_link) (mirt *, mirt_link_info *);
  bool (*link_split_section) (mirt *, asection *);
  bool (*link_check_relocs) (mirt *, mirt_link_info *);
  bool (*gc_sections) (mirt *, mirt_link_info *);
  bool (*lookup_section_flags) (mirt_link_info *,
				mirt_section_flag_selection *, asection *);
  bool (*merge_sections) (mirt *, mirt_link_info *);
  bool (*is_group_section) (mirt *, const asection *);
  const char *(*group_name) (mirt *, const asection *);
  bool (*discard_group) (mirt *, asection *);
  bool (*section_already_linked) (mirt *, asection *, mirt_link_info *);
  bool (*define_common_symbol) (mirt *, mirt_link_info *,
				mirt_link_hash_entry *);
  void (*link_hide_symbol) (mirt *, mirt_link_info *,
			    mirt_link_hash_entry *);
  mirt_link_hash_entry *(*define_start_stop) (mirt_link_info *,
					      const char *, asection *);

  /* Dynamic symbols and relocations.  */
  long (*get_dynamic_symtab_upper_bound) (mirt *);
  long (*canonicalize_dynamic_symtab) (mirt *, asymbol **);
  long (*get_synthetic_symtab) (mirt *, long, asymbol **, long, asymbol **,
				asymbol **);
  long (*get_dynamic_reloc_upper_bound) (mirt *);
  long (*canonicalize_dynamic_reloc) (mirt *, arelent **, asymbol **);

  const mirt_target *alternative_target;
  const void *backend_data;
};

const char *mirt_format_string (enum mirt_format format);
const char *mirt_flavour_name (enum mirt_flavour flavour);

/* Direction tests.  */
static inline bool
mirt_read_p (const mirt *abfd)
{
  return (abfd->direction & read_direction) != 0;
}

static inline bool
mirt_write_p (const mirt *abfd)
{
  return (abfd->direction & write_direction) != 0;
}

static inline enum mirt_flavour
mirt_get_flavour (const mirt *abfd)
{
  return abfd->target->flavour;
}

/* True for a member of an ordinary (not thin) archive, which has no
   stream of its own.  */
static inline bool
mirt_is_thin_archive (const mirt *abfd)
{
  return abfd->is_thin_archive;
}

static inline bool
mirt_in_plain_archive (const mirt *abfd)
{
  return abfd->my_archive != nullptr && !abfd->my_archive->is_thin_archive;
}

#include "mirt/file-io.h"
#include "mirt/memory.h"
#include "mirt/section.h"
#include "mirt/opening.h"
#include "mirt/format.h"
#include "mirt/targets.h"
#include "mirt/queries.h"
#include "mirt/debuglink.h"

#if __has_include("mirt/arch-info.h")
#include "mirt/arch-info.h"
#endif
#if __has_include("mirt/symbols.h")
#include "mirt/symbols.h"
#endif
#if __has_include("mirt/reloc.h")
#include "mirt/reloc.h"
#endif

#endif /* MIRT_MIRT_H */
