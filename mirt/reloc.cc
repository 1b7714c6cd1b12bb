/* The generic relocation engine: reading and writing relocation fields,
   overflow checks, and applying a relocation for a reader, a writer or a
   linker.  */

#include "mirt/reloc.h"

#include <cstring>

#include "mirt/mirt.h"

static_assert (sizeof (reloc_howto_type) == 40,
	       "howto tables are compared row by row in this layout");

const reloc_howto_type mirt_none_howto = {
  0, 0, 0, 0, 0, complain_overflow_dont, 0, 0, 0, 0, 0, 0, 0, nullptr, "unused",
};

const reloc_howto_type mirt_vrt32_howto = {
  0, 4, 32, 0, 0, complain_overflow_dont, 0, 0, 0, 1, 0,
  0xffffffff, 0xffffffff, nullptr, "VRT32",
};

/* N one bits, for any N up to the width of the type.  */
static uint64_t
n_ones (unsigned int n)
{
  return n == 0 ? 0 : n >= 64 ? ~uint64_t (0) : (uint64_t (2) << (n - 1)) - 1;
}

static bool
little_endian_data (const mirt *abfd)
{
  return abfd->target->byteorder == MIRT_ENDIAN_LITTLE;
}

uint64_t
read_reloc (mirt *abfd, const uint8_t *data, const reloc_howto_type *howto)
{
  switch (howto->size)
    {
    case 0:
      return 0;
    case 1:
      return data[0];
    case 2:
      return abfd->target->get_16 (data);
    case 3:
      return little_endian_data (abfd) ? mirt_getl24 (data) : mirt_getb24 (data);
    case 4:
      return abfd->target->get_32 (data);
    case 8:
      return abfd->target->get_64 (data);
    default:
      _mirt_internal_abort (__FILE__, __LINE__, __func__);
    }
}

void
write_reloc (mirt *abfd, uint64_t val, uint8_t *data, const reloc_howto_type *howto)
{
  switch (howto->size)
    {
    case 0:
      break;
    case 1:
      data[0] = static_cast<uint8_t> (val);
      break;
    case 2:
      abfd->target->put_16 (val, data);
      break;
    case 3:
      if (little_endian_data (abfd))
	mirt_putl24 (val, data);
      else
	mirt_putb24 (val, data);
      break;
    case 4:
      abfd->target->put_32 (val, data);
      break;
    case 8:
      abfd->target->put_64 (val, data);
      break;
    default:
      _mirt_internal_abort (__FILE__, __LINE__, __func__);
    }
}

/* The masks every overflow check starts from.  */
struct overflow_masks
{
  uint64_t fieldmask;
  uint64_t signmask;
  uint64_t addrmask;
};

static overflow_masks
make_masks (unsigned int bitsize, unsigned int rightshift, unsigned int addrsize)
{
  overflow_masks m;
  m.fieldmask = n_ones (bitsize);
  m.signmask = ~m.fieldmask;
  uint64_t shifted = rightshift < 64 ? m.fieldmask << rightshift : 0;
  m.addrmask = n_ones (addrsize) | shifted;
  return m;
}

static uint64_t
shift_right (uint64_t v, unsigned int n)
{
  return n < 64 ? v >> n : 0;
}

static uint64_t
shift_left (uint64_t v, unsigned int n)
{
  return n < 64 ? v << n : 0;
}

mirt_reloc_status_type
mirt_check_overflow (complain_overflow how, unsigned int bitsize, unsigned int rightshift,
		     unsigned int addrsize, uint64_t relocation)
{
  if (bitsize == 0)
    return mirt_reloc_ok;
  overflow_masks m = make_masks (bitsize, rightshift, addrsize);
  uint64_t a = shift_right (relocation & m.addrmask, rightshift);

  switch (how)
    {
    case complain_overflow_dont:
      return mirt_reloc_ok;
    case complain_overflow_signed:
      m.signmask = ~(m.fieldmask >> 1);
      /* Fall through.  */
    case complain_overflow_bitfield:
      {
	/* The bits above the field must be all clear or all set, within
	   the address width.  */
	uint64_t ss = a & m.signmask;
	if (ss != 0 && ss != (shift_right (m.addrmask, rightshift) & m.signmask))
	  return mirt_reloc_overflow;
	return mirt_reloc_ok;
      }
    case complain_overflow_unsigned:
      return (a & m.signmask) != 0 ? mirt_reloc_overflow : mirt_reloc_ok;
    default:
      _mirt_internal_abort (__FILE__, __LINE__, __func__);
    }
}

/* The bytes of SECTION that relocations may touch.  A section that was
   relaxed keeps its pre-relaxation size for reading.  */
static uint64_t
section_limit (const mirt *abfd, const asection *section)
{
  if (mirt_write_p (abfd))
    return section->size;
  return section->rawsize != 0 ? section->rawsize : section->size;
}

bool
mirt_reloc_offset_in_range (const reloc_howto_type *howto, mirt *abfd,
			    const asection *section, uint64_t octet)
{
  uint64_t limit = section_limit (abfd, section);
  return octet <= limit && limit - octet >= howto->size;
}

static uint64_t
place_value (const reloc_howto_type *howto, uint64_t relocation)
{
  return shift_left (shift_right (relocation, howto->rightshift), howto->bitpos);
}

/* Merges the placed value into the field at DATA.  */
static void
apply_reloc (mirt *abfd, uint8_t *data, const reloc_howto_type *howto, uint64_t relocation)
{
  uint64_t x = read_reloc (abfd, data, howto);
  if (howto->negate)
    relocation = -relocation;
  x = (x & ~howto->field_mask)
      | (((x & howto->addend_mask) + relocation) & howto->field_mask);
  write_reloc (abfd, x, data, howto);
}

/* Addresses inside a section flagged as counting octets are in octets,
   not in bytes of the architecture.  */
static uint64_t
octet_scaled_base (mirt *abfd, const asection *symsec, uint64_t base)
{
  if (abfd->target->flavour == mirt_target_elf_flavour
      && (symsec->flags & SEC_ELF_OCTETS) != 0)
    return base * mirt_octets_per_byte (abfd, nullptr);
  return base;
}

mirt_reloc_status_type
mirt_perform_relocation (mirt *abfd, arelent *reloc_entry, void *data,
			 asection *input_section, mirt *output_mirt, char **error_message)
{
  mirt_symbol *symbol = *reloc_entry->sym_slot;
  const reloc_howto_type *howto = reloc_entry->howto;
  mirt_reloc_status_type flag = mirt_reloc_ok;

  /* An undefined weak symbol counts as value 0.  */
  if (mirt_is_und_section (symbol->section) && (symbol->flags & SYM_WEAK) == 0
      && output_mirt == nullptr)
    flag = mirt_reloc_undefined;

  if (howto != nullptr && howto->special_handler != nullptr)
    {
      mirt_reloc_status_type cont
	= howto->special_handler (abfd, reloc_entry, symbol, data, input_section,
				  output_mirt, error_message);
      if (cont != mirt_reloc_continue)
	return cont;
    }

  if (mirt_is_abs_section (symbol->section) && output_mirt != nullptr)
    {
      reloc_entry->address += input_section->output_offset;
      return mirt_reloc_ok;
    }

  if (howto == nullptr)
    return mirt_reloc_undefined;

  uint64_t octets = reloc_entry->address * mirt_octets_per_byte (abfd, input_section);
  if (!mirt_reloc_offset_in_range (howto, abfd, input_section, octets))
    return mirt_reloc_outofrange;

  asection *symsec = symbol->section;
  uint64_t relocation = (symsec->flags & SEC_IS_COMMON) != 0 ? 0 : symbol->value;

  uint64_t output_base;
  if ((output_mirt != nullptr && !howto->addend_in_place) || symsec->output_section == nullptr)
    output_base = 0;
  else
    output_base = symsec->output_section->vma;
  output_base += symsec->output_offset;
  output_base = octet_scaled_base (abfd, symsec, output_base);
  relocation += output_base + reloc_entry->addend;

  if (howto->pc_relative)
    {
      relocation -= input_section->output_section->vma + input_section->output_offset;
      if (howto->pcrel_subtract_offset)
	relocation -= reloc_entry->address;
    }

  if (output_mirt != nullptr)
    {
      if (!howto->addend_in_place)
	{
	  reloc_entry->addend = relocation;
	  reloc_entry->address += input_section->output_offset;
	  return flag;
	}
      reloc_entry->address += input_section->output_offset;
      if (abfd->target->flavour == mirt_target_coff_flavour)
	{
	  relocation -= reloc_entry->addend;
	  reloc_entry->addend = 0;
	}
      else
	reloc_entry->addend = relocation;
    }

  if (flag == mirt_reloc_ok && howto->overflow_check != complain_overflow_dont)
    flag = mirt_check_overflow (static_cast<complain_overflow> (howto->overflow_check),
				howto->bitsize, howto->rightshift,
				mirt_arch_bits_per_address (abfd), relocation);

  apply_reloc (abfd, static_cast<uint8_t *> (data) + octets, howto,
	       place_value (howto, relocation));
  return flag;
}

mirt_reloc_status_type
mirt_install_relocation (mirt *abfd, arelent *reloc_entry, void *data_start,
			 uint64_t data_start_offset, asection *input_section,
			 char **error_message)
{
  mirt_symbol *symbol = *reloc_entry->sym_slot;
  const reloc_howto_type *howto = reloc_entry->howto;
  mirt_reloc_status_type flag = mirt_reloc_ok;

  if (howto->special_handler != nullptr)
    {
      mirt_reloc_status_type cont
	= howto->special_handler (abfd, reloc_entry, symbol,
				  static_cast<uint8_t *> (data_start) - data_start_offset,
				  input_section, abfd, error_message);
      if (cont != mirt_reloc_continue)
	return cont;
    }

  uint64_t relocation;
  if (howto->install_addend_only)
    relocation = reloc_entry->addend;
  else
    {
      asection *symsec = symbol->section;
      if (mirt_is_abs_section (symsec))
	return mirt_reloc_ok;
      relocation = (symsec->flags & SEC_IS_COMMON) != 0 ? 0 : symbol->value;
      uint64_t output_base = howto->addend_in_place ? symsec->vma : 0;
      output_base = octet_scaled_base (abfd, symsec, output_base);
      relocation += output_base + reloc_entry->addend;
      if (howto->pc_relative)
	{
	  relocation -= input_section->vma;
	  if (howto->pcrel_subtract_offset && howto->addend_in_place)
	    relocation -= reloc_entry->address;
	}
    }

  if (!howto->addend_in_place)
    {
      reloc_entry->addend = relocation;
      return mirt_reloc_ok;
    }

  if (!howto->install_addend_only && abfd->target->flavour == mirt_target_coff_flavour)
    {
      relocation -= reloc_entry->addend;
      /* The Z8000 COFF format keeps the addend in the record as well.  */
      if (std::strcmp (abfd->target->name, "coff-z8k") != 0)
	reloc_entry->addend = 0;
    }
  else
    reloc_entry->addend = relocation;

  uint64_t octets = reloc_entry->address * mirt_octets_per_byte (abfd, input_section);
  if (!mirt_reloc_offset_in_range (howto, abfd, input_section, octets))
    return mirt_reloc_outofrange;

  if (howto->overflow_check != complain_overflow_dont)
    flag = mirt_check_overflow (static_cast<complain_overflow> (howto->overflow_check),
				howto->bitsize, howto->rightshift,
				mirt_arch_bits_per_address (abfd), relocation);

  apply_reloc (abfd, static_cast<uint8_t *> (data_start) + (octets - data_start_offset),
	       howto, place_value (howto, relocation));
  return flag;
}

mirt_reloc_status_type
_mirt_apply_final_link_reloc (const reloc_howto_type *howto, mirt *input_mirt,
			      asection *input_section, uint8_t *contents,
			      uint64_t address, uint64_t value, uint64_t addend)
{
  uint64_t octets = address * mirt_octets_per_byte (input_mirt, input_section);
  if (!mirt_reloc_offset_in_range (howto, input_mirt, input_section, octets))
    return mirt_reloc_outofrange;

  uint64_t relocation = value + addend;
  if (howto->pc_relative)
    {
      relocation -= input_section->output_section->vma + input_section->output_offset;
      if (howto->pcrel_subtract_offset)
	relocation -= address;
    }
  return _mirt_relocate_contents (howto, input_mirt, relocation, contents + octets);
}

mirt_reloc_status_type
_mirt_relocate_contents (const reloc_howto_type *howto, mirt *input_mirt,
			 uint64_t relocation, uint8_t *location)
{
  uint64_t x = read_reloc (input_mirt, location, howto);
  if (howto->negate)
    relocation = -relocation;

  mirt_reloc_status_type flag = mirt_reloc_ok;
  if (howto->overflow_check != complain_overflow_dont)
    {
      /* Unlike mirt_check_overflow, this checks the sum of the value and
	 the addend already in the field.  */
      overflow_masks m = make_masks (howto->bitsize, howto->rightshift,
				     mirt_arch_bits_per_address (input_mirt));
      uint64_t a = shift_right (relocation & m.addrmask, howto->rightshift);
      uint64_t b = shift_right (x & howto->addend_mask & m.addrmask, howto->bitpos);
      m.addrmask = shift_right (m.addrmask, howto->rightshift);

      switch (howto->overflow_check)
	{
	case complain_overflow_signed:
	  m.fieldmask >>= 1;
	  m.signmask = ~m.fieldmask;
	  /* Fall through.  */
	case complain_overflow_bitfield:
	  {
	    if ((a & m.signmask) != 0 && (a & m.signmask) != (m.addrmask & m.signmask))
	      flag = mirt_reloc_overflow;
	    /* Sign-extend the addend from the top bit of its field.  */
	    uint64_t ss = shift_right ((~howto->addend_mask >> 1) & howto->addend_mask,
				       howto->bitpos);
	    b = (b ^ ss) - ss;
	    uint64_t sum = a + b;
	    /* Both inputs of one sign and the sum of the other; the
	       address mask lets an address wrap around.  */
	    if ((~(a ^ b) & (a ^ sum) & m.signmask & m.addrmask) != 0)
	      flag = mirt_reloc_overflow;
	    break;
	  }
	case complain_overflow_unsigned:
	  {
	    uint64_t sum = (a + b) & m.addrmask;
	    if (((a | b | sum) & m.signmask) != 0)
	      flag = mirt_reloc_overflow;
	    break;
	  }
	default:
	  _mirt_internal_abort (__FILE__, __LINE__, __func__);
	}
    }

  relocation = place_value (howto, relocation);
  x = (x & ~howto->field_mask)
      | (((x & howto->addend_mask) + relocation) & howto->field_mask);
  write_reloc (input_mirt, x, location, howto);
  return flag;
}

mirt_reloc_status_type
_mirt_zero_reloc_field (const reloc_howto_type *howto, mirt *input_mirt,
			asection *input_section, uint8_t *buf, uint64_t octets)
{
  if (!mirt_reloc_offset_in_range (howto, input_mirt, input_section, octets))
    return mirt_reloc_outofrange;
  uint64_t x = read_reloc (input_mirt, buf + octets, howto);
  x &= ~howto->field_mask;
  /* A zero pair would end the range list early.  */
  if ((howto->field_mask & 1) != 0 && std::strcmp (input_section->name, ".debug_ranges") == 0)
    x |= 1;
  write_reloc (input_mirt, x, buf + octets, howto);
  return mirt_reloc_ok;
}

long
mirt_get_dynamic_reloc_upper_bound (mirt *abfd)
{
  return abfd->target->get_dynamic_reloc_upper_bound (abfd);
}

long
mirt_canonicalize_dynamic_reloc (mirt *abfd, arelent **location, mirt_symbol **symbols)
{
  return abfd->target->canonicalize_dynamic_reloc (abfd, location, symbols);
}

const reloc_howto_type *
mirt_reloc_type_lookup (mirt *abfd, mirt_reloc_code_real_type code)
{
  return abfd->target->reloc_type_lookup (abfd, code);
}

const reloc_howto_type *
mirt_reloc_name_lookup (mirt *abfd, const char *name)
{
  return abfd->target->reloc_name_lookup (abfd, name);
}

const reloc_howto_type *
mirt_default_reloc_type_lookup (mirt *abfd, unsigned int code)
{
  if (code == MIRT_RELOC_CTOR && mirt_arch_bits_per_address (abfd) == 32)
    return &mirt_vrt32_howto;
  return nullptr;
}

bool
mirt_generic_gc_sections (mirt *, mirt_link_info *)
{
  return true;
}

bool
mirt_generic_merge_sections (mirt *, mirt_link_info *)
{
  return true;
}

bool
mirt_generic_lookup_section_flags (mirt_link_info *, mirt_section_flag_selection *finfo,
				   asection *)
{
  if (finfo != nullptr)
    {
      _mirt_error_handler ("INPUT_SECTION_FLAGS are not supported");
      return false;
    }
  return true;
}

void
_mirt_generic_set_reloc (mirt *, asection *section, arelent **relptr, unsigned int count)
{
  section->orelocation = relptr;
  section->reloc_count = count;
  if (count != 0)
    section->flags |= SEC_RELOC;
  else
    section->flags &= ~SEC_RELOC;
}

bool
_mirt_report_unknown_reloc (mirt *abfd, asection *section, unsigned int r_type)
{
  _mirt_error_handler ("%pB: unrecognized relocation type %#x in section `%pA'",
		       static_cast<void *> (abfd), r_type, static_cast<void *> (section));
  _mirt_error_handler ("is this version of the linker - %s - out of date ?",
		       _mirt_version_string);
  mirt_set_error (mirt_error_bad_value);
  return false;
}

const reloc_howto_type *
_mirt_norelocs_reloc_type_lookup (mirt *, unsigned int)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

const reloc_howto_type *
_mirt_norelocs_reloc_name_lookup (mirt *, const char *)
{
  mirt_set_error (mirt_error_invalid_operation);
  return nullptr;
}

long
_mirt_norelocs_canonicalize_dynamic_reloc (mirt *, arelent **, mirt_symbol **)
{
  mirt_set_error (mirt_error_invalid_operation);
  return -1;
}
