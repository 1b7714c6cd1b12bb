/* Relocations: the howto record that describes one relocation type, the
   canonical relocation, and the generic engine that applies them.  */

#ifndef MIRT_RELOC_H
#define MIRT_RELOC_H

#include <cstdint>

struct mirt;
struct mirt_section;
typedef struct mirt_section asection;
struct mirt_symbol;
struct mirt_link_info;
struct mirt_link_order;

/* Kinds of overflow check.  */
enum complain_overflow
{
  complain_overflow_dont = 0,
  /* The field may hold a signed or an unsigned value; an address that
     wraps around is allowed.  */
  complain_overflow_bitfield = 1,
  complain_overflow_signed = 2,
  complain_overflow_unsigned = 3
};

/* Results of applying one relocation.  The first value is 2 so that a
   result is never taken for a boolean.  */
enum mirt_reloc_status_type
{
  mirt_reloc_ok = 2,
  mirt_reloc_overflow,
  mirt_reloc_outofrange,
  mirt_reloc_continue,
  mirt_reloc_notsupported,
  mirt_reloc_other,
  mirt_reloc_undefined,
  mirt_reloc_dangerous
};

/* The generic relocation codes by which a caller asks a target for a
   howto.  Codes without a declared name are used by their number.  */
enum mirt_reloc_code_real_type : unsigned int
{
  _dummy_first_mirt_reloc_code_real = 0,
#define MIRT_RELOC_CODE(name, value) name = value,
#define MIRT_RELOC_RUN(processor, first, last)
#include "mirt/reloc-codes.def"
#undef MIRT_RELOC_CODE
#undef MIRT_RELOC_RUN
  MIRT_RELOC_UNUSED = 2584
};
typedef mirt_reloc_code_real_type mirt_reloc_code_real;

struct arelent;

typedef mirt_reloc_status_type (*mirt_reloc_special_fn) (
    mirt *abfd, arelent *reloc, mirt_symbol *symbol, void *data,
    asection *input_section, mirt *output_mirt, char **error_message);

/* One relocation type.  Back-end tables store exactly this layout (40
   bytes), so they can be compared row by row.  */
struct reloc_howto_type
{
  uint32_t type;
  /* Bytes of the patched field: 0 (none), 1, 2, 3, 4 or 8.  */
  unsigned int size : 4;
  /* Significant bits of the value for the overflow check; 0 disables it.  */
  unsigned int bitsize : 7;
  unsigned int rightshift : 6;
  unsigned int bitpos : 6;
  unsigned int overflow_check : 2;
  unsigned int negate : 1;
  unsigned int pc_relative : 1;
  /* The addend lives in the section contents.  */
  unsigned int addend_in_place : 1;
  /* A PC-relative value also loses the field's offset in its section.  */
  unsigned int pcrel_subtract_offset : 1;
  unsigned int install_addend_only : 1;
  unsigned int : 2;
  uint64_t addend_mask;
  uint64_t field_mask;
  mirt_reloc_special_fn special_handler;
  const char *name;
};

/* A canonical relocation.  */
struct arelent
{
  mirt_symbol **sym_slot;
  /* Offset of the field in its section, in bytes of the architecture.  */
  uint64_t address;
  uint64_t addend;
  const reloc_howto_type *howto;
};

/* The howto of a relocation whose target was discarded.  */
extern const reloc_howto_type mirt_none_howto;
/* The 32-bit address howto of generic targets.  */
extern const reloc_howto_type mirt_vrt32_howto;

/* Field access in the target's data order.  */
uint64_t read_reloc (mirt *abfd, const uint8_t *data, const reloc_howto_type *howto);
void write_reloc (mirt *abfd, uint64_t val, uint8_t *data, const reloc_howto_type *howto);

mirt_reloc_status_type mirt_check_overflow (complain_overflow how, unsigned int bitsize,
					    unsigned int rightshift,
					    unsigned int addrsize, uint64_t relocation);
bool mirt_reloc_offset_in_range (const reloc_howto_type *howto, mirt *abfd,
				 const asection *section, uint64_t octet);

/* Reader side: relocated bytes without a link.  */
mirt_reloc_status_type mirt_perform_relocation (mirt *abfd, arelent *reloc_entry,
						void *data, asection *input_section,
						mirt *output_mirt, char **error_message);
/* Writer side: installs a relocation into contents being written.  */
mirt_reloc_status_type mirt_install_relocation (mirt *abfd, arelent *reloc_entry,
						void *data_start, uint64_t data_start_offset,
						asection *input_section,
						char **error_message);
/* Linker side: one field during a final link.  */
mirt_reloc_status_type _mirt_apply_final_link_reloc (const reloc_howto_type *howto,
						     mirt *input_mirt,
						     asection *input_section,
						     uint8_t *contents, uint64_t address,
						     uint64_t value, uint64_t addend);
mirt_reloc_status_type _mirt_relocate_contents (const reloc_howto_type *howto,
						mirt *input_mirt, uint64_t relocation,
						uint8_t *location);
mirt_reloc_status_type _mirt_zero_reloc_field (const reloc_howto_type *howto,
					       mirt *input_mirt, asection *input_section,
					       uint8_t *buf, uint64_t octets);

/* Dynamic relocations, through the handle's target vector.  */
long mirt_get_dynamic_reloc_upper_bound (mirt *abfd);
long mirt_canonicalize_dynamic_reloc (mirt *abfd, arelent **location,
				      mirt_symbol **symbols);

/* Howto lookups through the handle's target vector.  */
const reloc_howto_type *mirt_reloc_type_lookup (mirt *abfd, mirt_reloc_code_real_type code);
const reloc_howto_type *mirt_reloc_name_lookup (mirt *abfd, const char *name);
/* CODE is a mirt_reloc_code_real_type, typed to fit the vector slot.  */
const reloc_howto_type *mirt_default_reloc_type_lookup (mirt *abfd, unsigned int code);
/* The printable name of CODE, or null above MIRT_RELOC_UNUSED.  */
const char *mirt_get_reloc_code_name (mirt_reloc_code_real_type code);

/* Defaults of the link slots.  */
bool mirt_generic_gc_sections (mirt *abfd, mirt_link_info *link_info);
bool mirt_generic_merge_sections (mirt *abfd, mirt_link_info *link_info);
struct mirt_section_flag_selection;
bool mirt_generic_lookup_section_flags (mirt_link_info *info,
					mirt_section_flag_selection *finfo,
					asection *section);

void _mirt_generic_set_reloc (mirt *abfd, asection *section, arelent **relptr,
			      unsigned int count);
bool _mirt_report_unknown_reloc (mirt *abfd, asection *section, unsigned int r_type);

/* Entries of vectors whose format has no relocations.  */
const reloc_howto_type *_mirt_norelocs_reloc_type_lookup (mirt *abfd, unsigned int code);
const reloc_howto_type *_mirt_norelocs_reloc_name_lookup (mirt *abfd, const char *name);
long _mirt_norelocs_canonicalize_dynamic_reloc (mirt *abfd, arelent **relp,
						mirt_symbol **symbols);

#endif /* MIRT_RELOC_H */
