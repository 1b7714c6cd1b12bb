/* One decoded attribute of a DIE: its name, form and value, with
   accessors that check that a form is read the way it may be.  */

#ifndef DEBUGGER_DWARF2_ATTRIBUTE_H
#define DEBUGGER_DWARF2_ATTRIBUTE_H

#include <cstdint>

#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"
#include "libtorv/dwarf2.h"

typedef unsigned char kiv_byte;

/* A block of bytes of an attribute.  */
struct dwarf_block
{
  size_t size;

  /* Inside a section or on an obstack.  */
  const kiv_byte *data;
};

struct attribute
{
  /* The string of a string form, null for other forms.  */
  const char *as_string () const;

  /* Store a string that is not in canonical form.  */
  void set_string_noncanonical (const char *str)
  {
    kiv_assert (form_is_string ());
    u.str = str;
    string_is_canonical = 0;
    requires_reprocessing = 0;
  }

  /* Store a string in canonical form.  */
  void set_string_canonical (const char *str)
  {
    kiv_assert (form_is_string ());
    u.str = str;
    string_is_canonical = 1;
  }

  /* Whether the string is in canonical form.  */
  bool canonical_string_p () const
  {
    kiv_assert (form_is_string ());
    return string_is_canonical;
  }

  const dwarf_block *as_block () const
  {
    kiv_assert (form_is_block ());
    return u.blk;
  }

  uint64_t as_signature () const
  {
    kiv_assert (form == DW_FORM_ref_sig8);
    return u.signature;
  }

  int64_t as_signed () const
  {
    kiv_assert (form_is_signed ());
    return u.snd;
  }

  /* The raw index of a form that needs the unit's base attributes.  */
  uint64_t as_unsigned_reprocess () const
  {
    kiv_assert (form_requires_reprocessing ());
    kiv_assert (requires_reprocessing);
    return u.unsnd;
  }

  uint64_t as_unsigned () const
  {
    kiv_assert (form_is_unsigned ());
    kiv_assert (!requires_reprocessing);
    return u.unsnd;
  }

  /* The value of an unsigned form, or a signed form's value as it is.  */
  uint64_t as_nonnegative () const
  {
    if (form_is_unsigned ())
      return as_unsigned ();
    else if (form_is_signed ())
      return (uint64_t) as_signed ();
    kiv_assert (false);
    return 0;
  }

  unrelocated_addr as_address () const
  {
    kiv_assert (!requires_reprocessing);
    return u.address;
  }

  /* Whether the form is one of the string forms.  */
  bool form_is_string () const;

  bool form_is_block () const;

  bool form_is_section_offset () const;

  bool form_is_constant () const;

  bool form_is_unsigned () const;

  bool form_is_signed () const
  { return form == DW_FORM_sdata || form == DW_FORM_implicit_const; }

  /* Whether the value is an index that needs the unit's base
     attributes.  */
  bool form_requires_reprocessing () const;

  /* The value of a constant form; otherwise a complaint and
     DEFAULT_VALUE.  */
  int64_t constant_value (int default_value) const;

  /* The truth value of a flag or constant form.  */
  bool as_boolean () const;

  /* DW_AT_virtuality as one of the DW_VIRTUALITY values.  */
  dwarf_virtuality_attribute as_virtuality () const;

  /* DW_AT_defaulted as one of the DW_DEFAULTED values.  */
  dwarf_defaulted_attribute defaulted () const;

  /* Complain about a reference attribute of a form that is not a
     reference.  */
  void get_ref_die_offset_complaint () const;

  void set_unsigned (uint64_t unsnd)
  {
    kiv_assert (form_is_unsigned ());
    u.unsnd = unsnd;
    requires_reprocessing = 0;
  }

  void set_unsigned_reprocess (uint64_t unsnd)
  {
    kiv_assert (form_requires_reprocessing ());
    u.unsnd = unsnd;
    requires_reprocessing = 1;
  }

  void set_signed (int64_t snd)
  {
    kiv_assert (form == DW_FORM_sdata || form == DW_FORM_implicit_const);
    u.snd = snd;
  }

  void set_address (unrelocated_addr addr)
  {
    kiv_assert (form == DW_FORM_addr
		|| ((form == DW_FORM_addrx
		     || form == DW_FORM_GNU_addr_index)
		    && requires_reprocessing));
    u.address = addr;
    requires_reprocessing = 0;
  }

  void set_block (dwarf_block *blk)
  {
    kiv_assert (form_is_block ());
    u.blk = blk;
  }

  void set_signature (uint64_t signature)
  {
    kiv_assert (form == DW_FORM_ref_sig8);
    u.signature = signature;
  }

  /* The DW_AT code.  */
  unsigned int name : 15;

  /* The value is still a raw index.  */
  unsigned int requires_reprocessing : 1;

  /* The DW_FORM code.  */
  unsigned int form : 15;

  /* For string forms: the string is in canonical form.  */
  unsigned int string_is_canonical : 1;

  union
  {
    const char *str;
    struct dwarf_block *blk;
    uint64_t unsnd;
    int64_t snd;
    unrelocated_addr address;
    uint64_t signature;
  }
  u;
};

#endif /* DEBUGGER_DWARF2_ATTRIBUTE_H */
