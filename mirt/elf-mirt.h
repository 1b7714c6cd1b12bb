/* Generic ELF support: the host forms of ELF structures, the constant
   back-end record every ELF target vector carries in its last slot, the
   per-class size record, the per-object and per-section data of ELF
   handles, and the operations of the generic ELF code.

   The readers are written once for both classes: they take the class's
   layouts and converters from the size record of the handle's back end
   (`get_elf_backend_data (abfd)->s`).  The 64-bit entry points
   (`mirt_elf64_object_p` ...) are the generic readers bound to
   `_mirt_elf64_size_info`; a 32-bit instance binds the same readers to
   its own size record through the `_mirt_elf_*_for_class` entry points
   below.  */

#ifndef MIRT_ELF_MIRT_H
#define MIRT_ELF_MIRT_H

#include <cstddef>
#include <cstdint>

#include "mirt/mirt.h"
#include "mirt/elf-common.h"
#include "mirt/elf-external.h"

/* Host forms.  */

struct Elf_Internal_Ehdr
{
  unsigned char e_ident[EI_NIDENT];
  uint64_t e_entry;
  uint64_t e_phoff;
  uint64_t e_shoff;
  unsigned long e_version;
  unsigned long e_flags;
  unsigned short e_type;
  unsigned short e_machine;
  unsigned int e_ehsize;
  unsigned int e_phentsize;
  unsigned int e_phnum;
  unsigned int e_shentsize;
  unsigned int e_shnum;
  unsigned int e_shstrndx;
};

struct Elf_Internal_Shdr
{
  unsigned int sh_name;
  unsigned int sh_type;
  uint64_t sh_flags;
  uint64_t sh_addr;
  uint64_t sh_offset;
  uint64_t sh_size;
  unsigned int sh_link;
  unsigned int sh_info;
  uint64_t sh_addralign;
  uint64_t sh_entsize;
  /* Host only.  */
  asection *mirt_section;
  unsigned char *contents;
};

struct Elf_Internal_Phdr
{
  unsigned long p_type;
  unsigned long p_flags;
  uint64_t p_offset;
  uint64_t p_vaddr;
  uint64_t p_paddr;
  uint64_t p_filesz;
  uint64_t p_memsz;
  uint64_t p_align;
};

struct Elf_Internal_Sym
{
  uint64_t st_value;
  uint64_t st_size;
  unsigned long st_name;
  unsigned char st_info;
  unsigned char st_other;
  unsigned char st_target_internal;
  unsigned int st_shndx;
};

struct Elf_Internal_Rela
{
  uint64_t r_offset;
  uint64_t r_info;
  int64_t r_addend;
};

struct Elf_Internal_Dyn
{
  int64_t d_tag;
  uint64_t d_val;
};

struct Elf_Internal_Note
{
  unsigned long namesz;
  unsigned long descsz;
  unsigned long type;
  char *namedata;
  char *descdata;
  uint64_t descpos;
  size_t descalign;
};

struct Elf_Internal_Verdaux
{
  unsigned long vda_name;
  unsigned long vda_next;
  const char *vda_nodename;
  Elf_Internal_Verdaux *vda_nextptr;
};

struct Elf_Internal_Verdef
{
  unsigned short vd_version;
  unsigned short vd_flags;
  unsigned short vd_ndx;
  unsigned short vd_cnt;
  unsigned long vd_hash;
  unsigned long vd_aux;
  unsigned long vd_next;
  mirt *vd_mirt;
  const char *vd_nodename;
  Elf_Internal_Verdef *vd_nextdef;
  Elf_Internal_Verdaux *vd_auxptr;
  void *vd_exp;
};

struct Elf_Internal_Vernaux
{
  unsigned long vna_hash;
  unsigned short vna_flags;
  unsigned short vna_other;
  unsigned long vna_name;
  unsigned long vna_next;
  const char *vna_nodename;
  Elf_Internal_Vernaux *vna_nextptr;
};

struct Elf_Internal_Verneed
{
  unsigned short vn_version;
  unsigned short vn_cnt;
  unsigned long vn_file;
  unsigned long vn_aux;
  unsigned long vn_next;
  mirt *vn_mirt;
  const char *vn_filename;
  Elf_Internal_Vernaux *vn_auxptr;
  Elf_Internal_Verneed *vn_nextref;
};

struct Elf_Internal_Versym
{
  unsigned short vs_vers;
};

/* A symbol of an ELF handle.  */
struct elf_symbol_type
{
  asymbol symbol;
  Elf_Internal_Sym internal_elf_sym;
  unsigned short version;
};

/* Cache of single symbols read by index (relocation scans).  */
struct sym_cache
{
  mirt *abfd;
  unsigned long indx[32];
  Elf_Internal_Sym sym[32];
};

/* The per-class size record.  */
struct elf_size_info
{
  unsigned char sizeof_ehdr, sizeof_phdr, sizeof_shdr;
  unsigned char sizeof_rel, sizeof_rela, sizeof_sym, sizeof_dyn, sizeof_note;
  unsigned char sizeof_hash_entry;
  unsigned char int_rels_per_ext_rel;
  unsigned char arch_size, log_file_align;
  unsigned char elfclass, ev_current;

  int (*write_out_phdrs) (mirt *, const Elf_Internal_Phdr *, unsigned int);
  bool (*write_shdrs_and_ehdr) (mirt *);
  bool (*checksum_contents) (mirt *, void (*) (const void *, size_t, void *),
			     void *);
  void (*write_relocs) (mirt *, asection *, void *);
  bool (*swap_symbol_in) (mirt *, const void *, const void *,
			  Elf_Internal_Sym *);
  void (*swap_symbol_out) (mirt *, const Elf_Internal_Sym *, void *, void *);
  bool (*slurp_reloc_table) (mirt *, asection *, asymbol **, bool);
  long (*slurp_symbol_table) (mirt *, asymbol **, bool);
  void (*swap_dyn_in) (mirt *, const void *, Elf_Internal_Dyn *);
  void (*swap_dyn_out) (mirt *, const Elf_Internal_Dyn *, void *);
  void (*swap_reloc_in) (mirt *, const unsigned char *, Elf_Internal_Rela *);
  void (*swap_reloc_out) (mirt *, const Elf_Internal_Rela *, unsigned char *);
  void (*swap_reloca_in) (mirt *, const unsigned char *, Elf_Internal_Rela *);
  void (*swap_reloca_out) (mirt *, const Elf_Internal_Rela *, unsigned char *);
};

extern const elf_size_info _mirt_elf64_size_info;

/* Names for a section, from a back end's special-section table.  */
struct mirt_elf_special_section
{
  const char *prefix;
  unsigned int prefix_length;
  /* 0: exact name; -1: prefix; -2: name or name followed by '.';
     n > 0: prefix and the n-character suffix stored after it.  */
  int suffix_length;
  unsigned int type;
  uint64_t attr;
};

/* OS variants of back ends.  */
enum elf_target_os
{
  is_normal = 0,
  is_solaris = 1,
  is_vxworks = 2,
  is_nacl = 3
};

/* Hooks that only the link, the writers and the section editors call.
   They stay untyped here until that code exists; every back end of this
   library leaves them empty or points them at functions cast to it.  */
typedef void (*elf_backend_link_hook) (void);

struct elf_link_hash_entry;

/* The constant back-end record of one ELF target vector.  */
struct elf_backend_data
{
  mirt_architecture arch;
  unsigned int target_id;
  elf_target_os target_os;
  int elf_machine_code;
  int elf_osabi;
  uint64_t maxpagesize;
  uint64_t minpagesize;
  uint64_t commonpagesize;
  uint64_t p_align;
  uint32_t dynamic_sec_flags;

  bool (*elf_info_to_howto) (mirt *, arelent *, Elf_Internal_Rela *);
  bool (*elf_info_to_howto_rel) (mirt *, arelent *, Elf_Internal_Rela *);
  bool (*elf_backend_sym_is_global) (mirt *, asymbol *);
  bool (*elf_backend_object_p) (mirt *);
  void (*elf_backend_symbol_processing) (mirt *, asymbol *);
  bool (*elf_backend_symbol_table_processing) (mirt *, elf_symbol_type *,
					       unsigned int);
  int (*elf_backend_get_symbol_type) (Elf_Internal_Sym *, int);
  elf_backend_link_hook archive_symbol_lookup;
  bool (*elf_backend_name_local_section_symbols) (mirt *);
  bool (*elf_backend_section_processing) (mirt *, Elf_Internal_Shdr *);
  bool (*elf_backend_section_from_shdr) (mirt *, Elf_Internal_Shdr *,
					 const char *, int);
  bool (*elf_backend_section_flags) (const Elf_Internal_Shdr *);
  const mirt_elf_special_section *(*get_sec_type_attr) (mirt *, asection *);
  bool (*elf_backend_section_from_phdr) (mirt *, Elf_Internal_Phdr *, int,
					 const char *);
  bool (*elf_backend_fake_sections) (mirt *, Elf_Internal_Shdr *,
				     asection *);
  bool (*elf_backend_section_from_mirt_section) (mirt *, asection *, int *);
  elf_backend_link_hook elf_add_symbol_hook;
  elf_backend_link_hook elf_backend_link_output_symbol_hook;
  elf_backend_link_hook elf_backend_create_dynamic_sections;
  elf_backend_link_hook elf_backend_omit_section_dynsym;
  bool (*relocs_compatible) (const mirt_target *, const mirt_target *);
  elf_backend_link_hook check_relocs;
  elf_backend_link_hook size_relative_relocs;
  elf_backend_link_hook finish_relative_relocs;
  elf_backend_link_hook check_directives;
  elf_backend_link_hook notice_as_needed;
  elf_backend_link_hook elf_backend_adjust_dynamic_symbol;
  elf_backend_link_hook elf_backend_early_size_sections;
  elf_backend_link_hook elf_backend_late_size_sections;
  elf_backend_link_hook elf_backend_strip_zero_sized_dynamic_sections;
  elf_backend_link_hook elf_backend_init_index_section;
  elf_backend_link_hook elf_backend_relocate_section;
  elf_backend_link_hook elf_backend_finish_dynamic_symbol;
  elf_backend_link_hook elf_backend_finish_dynamic_sections;
  elf_backend_link_hook elf_backend_begin_write_processing;
  elf_backend_link_hook elf_backend_final_write_processing;
  int (*elf_backend_additional_program_headers) (mirt *, mirt_link_info *);
  elf_backend_link_hook elf_backend_modify_segment_map;
  elf_backend_link_hook elf_backend_modify_headers;
  elf_backend_link_hook elf_backend_allow_non_load_phdr;
  elf_backend_link_hook gc_keep;
  elf_backend_link_hook gc_mark_dynamic_ref;
  elf_backend_link_hook gc_mark_hook;
  elf_backend_link_hook gc_mark_extra_sections;
  elf_backend_link_hook init_file_header;
  const char *(*elf_backend_print_symbol_all) (mirt *, void *, asymbol *);
  elf_backend_link_hook elf_backend_output_arch_local_syms;
  elf_backend_link_hook elf_backend_output_arch_syms;
  elf_backend_link_hook elf_backend_filter_implib_symbols;
  elf_backend_link_hook elf_backend_copy_indirect_symbol;
  elf_backend_link_hook elf_backend_hide_symbol;
  elf_backend_link_hook elf_backend_fixup_symbol;
  elf_backend_link_hook merge_symbol_attribute;
  const char *(*elf_backend_get_target_dtag) (uint64_t);
  elf_backend_link_hook elf_backend_ignore_undef_symbol;
  elf_backend_link_hook elf_backend_emit_relocs;
  elf_backend_link_hook elf_backend_update_relocs;
  elf_backend_link_hook elf_backend_count_relocs;
  elf_backend_link_hook elf_backend_count_additional_relocs;
  bool (*sort_relocs_p) (asection *);
  bool (*elf_backend_grok_prstatus) (mirt *, Elf_Internal_Note *);
  bool (*elf_backend_grok_psinfo) (mirt *, Elf_Internal_Note *);
  bool (*elf_backend_grok_freebsd_prstatus) (mirt *, Elf_Internal_Note *);
  char *(*elf_backend_write_core_note) (mirt *, char *, int *, int, ...);
  uint32_t (*elf_backend_lookup_section_flags_hook) (char *);
  elf_backend_link_hook elf_backend_reloc_type_class;
  elf_backend_link_hook elf_backend_discard_info;
  elf_backend_link_hook elf_backend_ignore_discarded_relocs;
  unsigned int (*action_discarded) (asection *);
  elf_backend_link_hook elf_backend_eh_frame_address_size;
  elf_backend_link_hook elf_backend_can_make_relative_eh_frame;
  elf_backend_link_hook elf_backend_can_make_lsda_relative_eh_frame;
  bool elf_backend_can_make_multiple_eh_frame;
  elf_backend_link_hook elf_backend_encode_eh_address;
  elf_backend_link_hook elf_backend_write_section;
  elf_backend_link_hook elf_backend_add_zerulibc_version_dependency;
  bool (*elf_backend_elfsym_local_is_section) (mirt *);
  elf_backend_link_hook elf_backend_mips_irix_compat;
  elf_backend_link_hook elf_backend_mips_rtype_to_howto;
  const void *elf_backend_ecoff_debug_swap;
  mirt *(*elf_backend_mirt_from_remote_memory) (mirt *, mirt_vma,
						 mirt_size_type, mirt_vma *,
						 int (*) (mirt_vma, uint8_t *,
							  mirt_size_type));
  bool (*elf_backend_core_find_build_id) (mirt *, mirt_vma);
  mirt_vma (*plt_sym_val) (mirt_vma, const asection *, const arelent *);
  bool (*common_definition) (Elf_Internal_Sym *);
  unsigned int (*common_section_index) (asection *);
  asection *(*common_section) (asection *);
  elf_backend_link_hook merge_symbol;
  elf_backend_link_hook elf_hash_symbol;
  elf_backend_link_hook record_xhash_symbol;
  bool (*is_function_type) (unsigned int);
  mirt_size_type (*maybe_function_sym) (const asymbol *, asection *,
					mirt_vma *);
  asection *(*get_reloc_section) (mirt *, const char *);
  elf_backend_link_hook copy_special_section_fields;
  void (*link_order_error_handler) (const char *, ...);
  const char *relplt_name;
  int elf_machine_alt1;
  int elf_machine_alt2;
  const elf_size_info *s;
  const mirt_elf_special_section *special_sections;
  mirt_vma got_header_size;
  elf_backend_link_hook got_elt_size;
  const char *obj_attrs_vendor;
  const char *obj_attrs_section;
  int (*obj_attrs_arg_type) (int);
  unsigned int obj_attrs_section_type;
  int (*obj_attrs_order) (int);
  bool (*obj_attrs_handle_unknown) (mirt *, int);
  elf_backend_link_hook parse_zeru_properties;
  elf_backend_link_hook merge_zeru_properties;
  elf_backend_link_hook setup_zeru_properties;
  elf_backend_link_hook fixup_zeru_properties;
  elf_backend_link_hook compact_eh_encoding;
  elf_backend_link_hook cant_unwind_opcode;
  bool (*init_secondary_reloc_section) (mirt *, Elf_Internal_Shdr *,
					const char *, unsigned int);
  bool (*slurp_secondary_relocs) (mirt *, asection *, asymbol **, bool);
  bool (*write_secondary_relocs) (mirt *, asection *);
  unsigned int static_tls_alignment;
  unsigned int stack_align;
  uint64_t elf_strtab_flags;

  unsigned collect : 1;
  unsigned type_change_ok : 1;
  unsigned may_use_rel_p : 1;
  unsigned may_use_rela_p : 1;
  unsigned default_use_rela_p : 1;
  unsigned rela_plts_and_copies_p : 1;
  unsigned rela_normal : 1;
  bool (*is_rela_normal) (asection *);

  unsigned dtrel_excludes_plt : 1;
  unsigned sign_extend_vma : 1;
  unsigned want_got_plt : 1;
  unsigned plt_readonly : 1;
  unsigned want_plt_sym : 1;
  unsigned plt_not_loaded : 1;
  unsigned plt_alignment : 4;
  unsigned can_gc_sections : 1;
  unsigned can_refcount : 1;
  unsigned want_got_sym : 1;
  unsigned want_dynbss : 1;
  unsigned want_dynrelro : 1;
  unsigned want_p_paddr_set_to_zero : 1;
  unsigned no_page_alias : 1;
  unsigned default_execstack : 1;
  unsigned caches_rawsize : 1;
  unsigned extern_protected_data : 1;
  unsigned always_renumber_dynsyms : 1;
  unsigned linux_prpsinfo32_ugid16 : 1;
  unsigned linux_prpsinfo64_ugid16 : 1;
  unsigned use_mmap : 1;
};

/* Back-end target identifiers kept in the per-object record.  */
enum elf_target_id
{
  I386_ELF_DATA = 13,
  X86_64_ELF_DATA = 36,
  GENERIC_ELF_DATA = 41
};

/* The generic record for a class: what a back end gets for every field
   it does not set.  A back end is written as a copy of it with its own
   values put in.  */
elf_backend_data _mirt_elf_generic_backend_data (const elf_size_info *s);

/* Fills the ELF slots of VEC (recognisers, sections, symbols,
   relocations, core queries) with the generic operations of the class
   of S; VEC's other slots are left alone, so a caller usually starts
   from _mirt_init_stub_target.  */
void _mirt_elf_fill_target (mirt_target *vec, const elf_size_info *s);

static inline const elf_backend_data *
get_elf_backend_data (const mirt *abfd)
{
  return (const elf_backend_data *) abfd->target->backend_data;
}

/* Per-section data.  */

struct mirt_elf_section_reloc_data
{
  Elf_Internal_Shdr *hdr;
  unsigned int count;
  int idx;
  elf_link_hash_entry **hashes;
};

struct mirt_elf_section_data
{
  Elf_Internal_Shdr this_hdr;
  void *section_flag_info;
  mirt_elf_section_reloc_data rel, rela;
  int this_idx;
  int dynindx;
  asection *linked_to;
  Elf_Internal_Rela *relocs;
  void *local_dynrel;
  asection *sreloc;
  union
  {
    const char *name;
    asymbol *id;
  } group;
  asection *sec_group;
  asection *next_in_group;
  void *fde_list;
  asection *eh_frame_entry;
  void *contents_addr;
  size_t contents_size;
  bool has_secondary_relocs;
  void *sec_info;
};

static inline mirt_elf_section_data *
elf_section_data (const asection *sec)
{
  return (mirt_elf_section_data *) sec->used_by_mirt;
}
static inline unsigned int
elf_section_type (const asection *sec)
{
  return elf_section_data (sec)->this_hdr.sh_type;
}
static inline uint64_t
elf_section_flags (const asection *sec)
{
  return elf_section_data (sec)->this_hdr.sh_flags;
}

/* Per-object data.  */

struct elf_section_list
{
  Elf_Internal_Shdr hdr;
  unsigned int ndx;
  elf_section_list *next;
};

struct core_elf_obj_tdata
{
  int signal;
  int pid;
  int lwpid;
  char *program;
  char *command;
};

/* The ELF state of a handle being written.  The writer adds its fields;
   reading code only creates it.  */
struct output_elf_obj_tdata
{
  /* Bytes of program headers; all ones until computed.  */
  mirt_size_type program_header_size;
};

/* Object-attribute slots, kept opaque until attributes are read.  */
struct elf_obj_attribute_slot
{
  int type;
  unsigned int i;
  char *s;
};

enum dynamic_lib_link_class
{
  DYN_NORMAL = 0,
  DYN_AS_NEEDED = 1,
  DYN_DT_NEEDED = 2,
  DYN_NO_ADD_NEEDED = 4,
  DYN_NO_NEEDED = 8
};

enum elf_zeru_osabi
{
  elf_zeru_osabi_ifunc = 1 << 0,
  elf_zeru_osabi_unique = 1 << 1,
  elf_zeru_osabi_retain = 1 << 2,
  elf_zeru_osabi_mbind = 1 << 3
};

struct sdt_note;

struct elf_obj_tdata
{
  Elf_Internal_Ehdr elf_header[1];
  Elf_Internal_Shdr **elf_sect_ptr;
  Elf_Internal_Phdr *phdr;
  Elf_Internal_Shdr symtab_hdr;
  Elf_Internal_Shdr shstrtab_hdr;
  Elf_Internal_Shdr strtab_hdr;
  Elf_Internal_Shdr dynsymtab_hdr;
  Elf_Internal_Shdr dynstrtab_hdr;
  Elf_Internal_Shdr dynversym_hdr;
  Elf_Internal_Shdr dynverref_hdr;
  Elf_Internal_Shdr dynverdef_hdr;
  Elf_Internal_Sym *dt_symtab;
  unsigned char *dt_versym;
  unsigned char *dt_verdef;
  unsigned char *dt_verneed;
  size_t dt_symtab_count;
  size_t dt_verdef_count;
  size_t dt_verneed_count;
  char *dt_strtab;
  size_t dt_strsz;
  elf_section_list *symtab_shndx_list;
  mirt_vma gp;
  unsigned int gp_size;
  unsigned int num_elf_sections;
  unsigned char *being_created;
  elf_link_hash_entry **sym_hashes;
  union
  {
    int64_t *refcounts;
    mirt_vma *offsets;
    void *ents;
  } local_got;
  const char *dt_name;
  const char *dt_audit;
  void *line_info;
  void *dwarf1_find_line_info;
  void *dwarf2_find_line_info;
  void *elf_find_function_cache;
  unsigned int cverdefs;
  unsigned int cverrefs;
  Elf_Internal_Verdef *verdef;
  Elf_Internal_Verneed *verref;
  asection *eh_frame_section;
  void *symbuf;
  void *properties;
  elf_obj_attribute_slot known_obj_attributes[2][77];
  void *other_obj_attributes[2];
  sdt_note *sdt_note_head;
  Elf_Internal_Shdr **group_sect_ptr;
  int num_group;
  unsigned int group_search_offset;
  unsigned int symtab_section;
  unsigned int dynsymtab_section;
  unsigned int dynversym_section;
  unsigned int dynverdef_section;
  unsigned int dynverref_section;

  unsigned int object_id : 6;
  unsigned int dyn_lib_class : 4;
  unsigned int has_zeru_osabi : 4;
  unsigned int has_no_copy_on_protected : 1;
  unsigned int has_indirect_extern_access : 1;
  unsigned int bad_symtab : 1;
  unsigned int is_pie : 1;

  core_elf_obj_tdata *core;
  output_elf_obj_tdata *o;
};

static inline elf_obj_tdata *
elf_tdata (const mirt *abfd)
{
  return (elf_obj_tdata *) abfd->tdata;
}
static inline Elf_Internal_Ehdr *
elf_elfheader (const mirt *abfd)
{
  return elf_tdata (abfd)->elf_header;
}
static inline Elf_Internal_Shdr **
elf_elfsections (const mirt *abfd)
{
  return elf_tdata (abfd)->elf_sect_ptr;
}
static inline unsigned int
elf_numsections (const mirt *abfd)
{
  return elf_tdata (abfd)->num_elf_sections;
}
static inline bool
elf_use_dt_symtab_p (const mirt *abfd)
{
  return elf_tdata (abfd)->dt_symtab_count != 0;
}
static inline bool
is_elf_handle (const mirt *abfd)
{
  return abfd->target->flavour == mirt_target_elf_flavour
	 && abfd->tdata != nullptr;
}

/* Hashes.  */
unsigned long mirt_elf_hash (const char *name);
unsigned long mirt_elf_zeru_hash (const char *name);

/* Per-object records.  */
bool mirt_elf_allocate_object (mirt *abfd, size_t object_size,
			       unsigned int object_id);
bool mirt_elf_make_object (mirt *abfd);
bool mirt_elf_mkcorefile (mirt *abfd);

/* Writers of the 64-bit size record.  */
int mirt_elf64_write_out_phdrs (mirt *abfd, const Elf_Internal_Phdr *phdr,
				unsigned int count);
bool mirt_elf64_write_shdrs_and_ehdr (mirt *abfd);
bool mirt_elf64_checksum_contents (mirt *abfd,
				   void (*process) (const void *, size_t,
						    void *),
				   void *arg);
/* DATA points at the caller's failed flag.  */
void mirt_elf64_write_relocs (mirt *abfd, asection *sec, void *data);

/* Converters (64-bit class).  */
bool mirt_elf64_swap_symbol_in (mirt *abfd, const void *psrc,
				const void *pshn, Elf_Internal_Sym *dst);
void mirt_elf64_swap_symbol_out (mirt *abfd, const Elf_Internal_Sym *src,
				 void *cdst, void *shndx);
void mirt_elf64_swap_phdr_in (mirt *abfd, const Elf64_External_Phdr *src,
			      Elf_Internal_Phdr *dst);
void mirt_elf64_swap_phdr_out (mirt *abfd, const Elf_Internal_Phdr *src,
			       Elf64_External_Phdr *dst);
void mirt_elf64_swap_reloc_in (mirt *abfd, const unsigned char *s,
			       Elf_Internal_Rela *dst);
void mirt_elf64_swap_reloc_out (mirt *abfd, const Elf_Internal_Rela *src,
				unsigned char *d);
void mirt_elf64_swap_reloca_in (mirt *abfd, const unsigned char *s,
				Elf_Internal_Rela *dst);
void mirt_elf64_swap_reloca_out (mirt *abfd, const Elf_Internal_Rela *src,
				 unsigned char *d);
void mirt_elf64_swap_dyn_in (mirt *abfd, const void *p,
			     Elf_Internal_Dyn *dst);
void mirt_elf64_swap_dyn_out (mirt *abfd, const Elf_Internal_Dyn *src,
			      void *p);
void _mirt_elf64_swap_ehdr_in (mirt *abfd, const Elf64_External_Ehdr *src,
			       Elf_Internal_Ehdr *dst);
void _mirt_elf64_swap_ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *src,
				Elf64_External_Ehdr *dst);
void _mirt_elf64_swap_shdr_in (mirt *abfd, const Elf64_External_Shdr *src,
			       Elf_Internal_Shdr *dst);
void _mirt_elf64_swap_shdr_out (mirt *abfd, const Elf_Internal_Shdr *src,
				Elf64_External_Shdr *dst);

/* The same for the 32-bit class's layouts.  They are here, next to the
   64-bit ones, because both follow the same numbering rules; the 32-bit
   size record points at them.  */
bool mirt_elf32_swap_symbol_in (mirt *abfd, const void *psrc,
				const void *pshn, Elf_Internal_Sym *dst);
void mirt_elf32_swap_symbol_out (mirt *abfd, const Elf_Internal_Sym *src,
				 void *cdst, void *shndx);
void mirt_elf32_swap_phdr_in (mirt *abfd, const Elf32_External_Phdr *src,
			      Elf_Internal_Phdr *dst);
void mirt_elf32_swap_phdr_out (mirt *abfd, const Elf_Internal_Phdr *src,
			       Elf32_External_Phdr *dst);
void mirt_elf32_swap_reloc_in (mirt *abfd, const unsigned char *s,
			       Elf_Internal_Rela *dst);
void mirt_elf32_swap_reloc_out (mirt *abfd, const Elf_Internal_Rela *src,
				unsigned char *d);
void mirt_elf32_swap_reloca_in (mirt *abfd, const unsigned char *s,
				Elf_Internal_Rela *dst);
void mirt_elf32_swap_reloca_out (mirt *abfd, const Elf_Internal_Rela *src,
				 unsigned char *d);
void mirt_elf32_swap_dyn_in (mirt *abfd, const void *p,
			     Elf_Internal_Dyn *dst);
void mirt_elf32_swap_dyn_out (mirt *abfd, const Elf_Internal_Dyn *src,
			      void *p);
void _mirt_elf32_swap_ehdr_in (mirt *abfd, const Elf32_External_Ehdr *src,
			       Elf_Internal_Ehdr *dst);
void _mirt_elf32_swap_ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *src,
				Elf32_External_Ehdr *dst);
void _mirt_elf32_swap_shdr_in (mirt *abfd, const Elf32_External_Shdr *src,
			       Elf_Internal_Shdr *dst);
void _mirt_elf32_swap_shdr_out (mirt *abfd, const Elf_Internal_Shdr *src,
				Elf32_External_Shdr *dst);

/* Class-generic header conversion: picks the layout from S.  The section
   header reader warns (once per handle) about a header past the end of
   the file.  */
void _mirt_elf_swap_ehdr_in (mirt *abfd, const elf_size_info *s,
			     const void *src, Elf_Internal_Ehdr *dst);
void _mirt_elf_swap_shdr_in (mirt *abfd, const elf_size_info *s,
			     const void *src, Elf_Internal_Shdr *dst);
void _mirt_elf_swap_phdr_in (mirt *abfd, const elf_size_info *s,
			     const void *src, Elf_Internal_Phdr *dst);

/* Version records (the same in both classes).  */
void _mirt_elf_swap_verdef_in (mirt *, const Elf_External_Verdef *,
			       Elf_Internal_Verdef *);
void _mirt_elf_swap_verdef_out (mirt *, const Elf_Internal_Verdef *,
				Elf_External_Verdef *);
void _mirt_elf_swap_verdaux_in (mirt *, const Elf_External_Verdaux *,
				Elf_Internal_Verdaux *);
void _mirt_elf_swap_verdaux_out (mirt *, const Elf_Internal_Verdaux *,
				 Elf_External_Verdaux *);
void _mirt_elf_swap_verneed_in (mirt *, const Elf_External_Verneed *,
				Elf_Internal_Verneed *);
void _mirt_elf_swap_verneed_out (mirt *, const Elf_Internal_Verneed *,
				 Elf_External_Verneed *);
void _mirt_elf_swap_vernaux_in (mirt *, const Elf_External_Vernaux *,
				Elf_Internal_Vernaux *);
void _mirt_elf_swap_vernaux_out (mirt *, const Elf_Internal_Vernaux *,
				 Elf_External_Vernaux *);
void _mirt_elf_swap_versym_in (mirt *, const Elf_External_Versym *,
			       Elf_Internal_Versym *);
void _mirt_elf_swap_versym_out (mirt *, const Elf_Internal_Versym *,
				Elf_External_Versym *);

/* Recognition.  The _for_class forms serve any class's instance.  */
mirt_cleanup mirt_elf64_object_p (mirt *abfd);
mirt_cleanup mirt_elf64_core_file_p (mirt *abfd);
mirt_cleanup _mirt_elf_object_p_for_class (mirt *abfd,
					   const elf_size_info *s);
mirt_cleanup _mirt_elf_core_file_p_for_class (mirt *abfd,
					      const elf_size_info *s);
char *mirt_elf64_core_file_failing_command (mirt *abfd);
int mirt_elf64_core_file_failing_signal (mirt *abfd);
int mirt_elf64_core_file_pid (mirt *abfd);
bool mirt_elf64_core_file_matches_executable_p (mirt *core_mirt,
						mirt *exec_mirt);
/* The no-clean-up marker that ELF recognisers return on success.  */
void _mirt_elf_no_cleanup (mirt *abfd);

/* Sections from section headers.  */
bool mirt_section_from_shdr (mirt *abfd, unsigned int shindex);
bool _mirt_elf_make_section_from_shdr (mirt *abfd, Elf_Internal_Shdr *hdr,
				       const char *name, int shindex);
bool _mirt_elf_setup_sections (mirt *abfd);
char *mirt_elf_get_str_section (mirt *abfd, unsigned int shindex);
const char *mirt_elf_string_from_elf_section (mirt *abfd,
					      unsigned int shindex,
					      unsigned int strindex);
bool mirt_elf_is_group_section (mirt *abfd, const asection *sec);
const char *mirt_elf_group_name (mirt *abfd, const asection *sec);
const mirt_elf_special_section *
_mirt_elf_get_special_section (const char *name,
			       const mirt_elf_special_section *spec,
			       unsigned int rela);
const mirt_elf_special_section *_mirt_elf_get_sec_type_attr (mirt *abfd,
							     asection *sec);
bool _mirt_elf_new_section_hook (mirt *abfd, asection *sec);
asection *mirt_section_from_elf_index (mirt *abfd, unsigned int index);
unsigned int _mirt_elf_section_from_mirt_section (mirt *abfd,
						  asection *asect);
Elf_Internal_Shdr *_mirt_elf_single_rel_hdr (asection *sec);
int mirt_elf_get_default_section_type (uint32_t flags);
asection *_mirt_elf_plt_get_reloc_section (mirt *abfd, const char *name);
mirt_file_ptr _mirt_elf_assign_file_position_for_section
  (Elf_Internal_Shdr *i_shdrp, mirt_file_ptr offset, bool align);
bool _mirt_elf_mmap_section_contents (mirt *abfd, asection *section,
				     uint8_t **buf);
void _mirt_elf_munmap_section_contents (asection *section, void *contents);
bool _mirt_elf_get_section_contents (mirt *abfd, asection *section,
				     void *location, mirt_file_ptr offset,
				     mirt_size_type count);
bool _mirt_elf_init_secondary_reloc_section (mirt *abfd,
					     Elf_Internal_Shdr *hdr,
					     const char *name,
					     unsigned int shindex);
bool _mirt_elf_slurp_secondary_reloc_section (mirt *abfd, asection *sec,
					      asymbol **symbols, bool dynamic);
bool _mirt_elf_close_and_cleanup (mirt *abfd);
bool _mirt_elf_free_cached_info (mirt *abfd);

extern const mirt_elf_special_section _mirt_elf_x86_64_special_sections[];

/* Symbols.  */
Elf_Internal_Sym *mirt_elf_get_elf_syms (mirt *ibfd,
					 Elf_Internal_Shdr *symtab_hdr,
					 size_t symcount, size_t symoffset,
					 Elf_Internal_Sym *intsym_buf,
					 void *extsym_buf,
					 Elf_External_Sym_Shndx *extshndx_buf);
const char *mirt_elf_sym_name (mirt *abfd, Elf_Internal_Shdr *symtab_hdr,
			       Elf_Internal_Sym *isym, asection *sym_sec);
long mirt_elf64_slurp_symbol_table (mirt *abfd, asymbol **symptrs,
				    bool dynamic);
long _mirt_elf_slurp_symbol_table (mirt *abfd, asymbol **symptrs,
				   bool dynamic);
long _mirt_elf_get_symtab_upper_bound (mirt *abfd);
long _mirt_elf_get_dynamic_symtab_upper_bound (mirt *abfd);
long _mirt_elf_canonicalize_symtab (mirt *abfd, asymbol **alocation);
long _mirt_elf_canonicalize_dynamic_symtab (mirt *abfd,
					    asymbol **alocation);
asymbol *_mirt_elf_make_empty_symbol (mirt *abfd);
void _mirt_elf_get_symbol_info (mirt *abfd, asymbol *symbol,
				symbol_info *ret);
void mirt_elf_print_symbol (mirt *abfd, void *filep, asymbol *symbol,
			    int how);
Elf_Internal_Sym *mirt_sym_from_r_symndx (sym_cache *cache, mirt *abfd,
					  unsigned long r_symndx);
bool _mirt_elf_get_dynamic_symbols (mirt *abfd, Elf_Internal_Phdr *phdr,
				    Elf_Internal_Phdr *phdrs, size_t phnum,
				    uint64_t filesize);
asection *_mirt_elf_get_section_from_dynamic_symbol (mirt *abfd,
						     Elf_Internal_Sym *isym);
/* Relocations.  */
bool mirt_elf64_slurp_reloc_table (mirt *abfd, asection *asect,
				   asymbol **symbols, bool dynamic);
bool _mirt_elf_slurp_reloc_table (mirt *abfd, asection *asect,
				  asymbol **symbols, bool dynamic);
long _mirt_elf_get_reloc_upper_bound (mirt *abfd, asection *sec);
long _mirt_elf_canonicalize_reloc (mirt *abfd, asection *section,
				   arelent **relptr, asymbol **symbols);
long _mirt_elf_get_dynamic_reloc_upper_bound (mirt *abfd);
long _mirt_elf_canonicalize_dynamic_reloc (mirt *abfd, arelent **storage,
					   asymbol **syms);
mirt_reloc_status_type mirt_elf_generic_reloc (mirt *abfd,
					       arelent *reloc_entry,
					       asymbol *symbol, void *data,
					       asection *input_section,
					       mirt *output_mirt,
					       char **error_message);
/* The special handler of relocations that only mark vtable use.  */
mirt_reloc_status_type _mirt_elf_rel_vtable_reloc_fn (mirt *, arelent *,
						      asymbol *, void *,
						      asection *, mirt *,
						      char **);
bool _mirt_elf_no_info_to_howto (mirt *abfd, arelent *cache_ptr,
				 Elf_Internal_Rela *dst);
/* Every relocation type gets the "none" howto: the mapper of the generic
   back ends.  */
bool _mirt_elf_generic_info_to_howto (mirt *abfd, arelent *cache_ptr,
				      Elf_Internal_Rela *dst);

/* Synthetic "name@plt" symbols from the PLT relocations and the back
   end's plt_sym_val hook: the vectors' default operation.  */
long _mirt_elf_get_synthetic_symtab (mirt *abfd, long symcount,
				     asymbol **syms, long dynsymcount,
				     asymbol **dynsyms, asymbol **ret);

/* Program headers for callers outside the library: the bytes
   mirt_get_elf_phdrs needs (-1 with the wrong-format error for a handle
   that is not ELF), and the copy of the host-form headers into PHDRS
   (their count; -1 likewise).  */
long mirt_get_elf_phdr_upper_bound (mirt *abfd);
int mirt_get_elf_phdrs (mirt *abfd, void *phdrs);

/* Versions.  */
bool _mirt_elf_slurp_version_tables (mirt *abfd, bool default_imported_symver);
const char *_mirt_elf_get_symbol_version_string (mirt *abfd,
						 asymbol *symbol,
						 bool base_p, bool *hidden);

/* What recognition needs of the program-header code.  */
bool mirt_section_from_phdr (mirt *abfd, Elf_Internal_Phdr *hdr, int index);
bool _mirt_elf_make_section_from_phdr (mirt *abfd, Elf_Internal_Phdr *hdr,
				       int index, const char *type_name);

/* And of the note code; weak, so that the generic code stands alone
   where that code is absent.  */
bool _mirt_elf_parse_notes (mirt *abfd, char *buf, size_t size,
			    mirt_file_ptr offset, size_t align)
  __attribute__ ((weak));

#endif /* MIRT_ELF_MIRT_H */
