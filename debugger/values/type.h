/* Types of the debugged program: the type and main_type records, fields,
   bounds and dynamic properties, the allocator that places types on
   their owner's obstack, the constructors of derived types, typedef
   resolution, the built-in types of an architecture, the predicates that
   arithmetic and printing ask, and overload ranking.

   A type is read through check_typedef before its code, length or fields
   are looked at.  The const, volatile, restrict, atomic and address-space
   variants of one type are separate `type' records in a ring that share
   one `main_type'.  */

#ifndef DEBUGGER_VALUES_TYPE_H
#define DEBUGGER_VALUES_TYPE_H

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/array-view.h"
#include "kivsupport/enum-flags.h"
#include "mirt/mirt.h"

#include <cstdint>
#include <string>
#include <vector>

struct kivarch;
struct objfile;
struct block;
struct symbol;
struct language_defn;
struct value;
struct floatformat;
struct htab;
struct call_site;
struct ui_file;
struct kiv_mpq;

/* One byte of the target's data.  */
typedef unsigned char kiv_byte;

/* Bits in an addressable byte of the target.  */
#define TARGET_CHAR_BIT 8

enum type_code
{
  TYPE_CODE_BITSTRING = -1,
  TYPE_CODE_UNDEF = 0,
  TYPE_CODE_PTR,
  TYPE_CODE_ARRAY,
  TYPE_CODE_STRUCT,
  TYPE_CODE_UNION,
  TYPE_CODE_ENUM,
  TYPE_CODE_FLAGS,
  TYPE_CODE_FUNC,
  TYPE_CODE_INT,
  TYPE_CODE_FLT,
  TYPE_CODE_VOID,
  TYPE_CODE_SET,
  TYPE_CODE_RANGE,
  TYPE_CODE_STRING,
  TYPE_CODE_ERROR,
  TYPE_CODE_METHOD,
  TYPE_CODE_METHODPTR,
  TYPE_CODE_MEMBERPTR,
  TYPE_CODE_REF,
  TYPE_CODE_RVALUE_REF,
  TYPE_CODE_CHAR,
  TYPE_CODE_BOOL,
  TYPE_CODE_COMPLEX,
  TYPE_CODE_TYPEDEF,
  TYPE_CODE_NAMESPACE,
  TYPE_CODE_DECFLOAT,
  TYPE_CODE_MODULE,
  TYPE_CODE_INTERNAL_FUNCTION,
  TYPE_CODE_XMETHOD,
  TYPE_CODE_FIXED_POINT,
  TYPE_CODE_NAMELIST,
};

/* The name of a type code as the type dump prints it.  */
extern const char *type_code_name (int code);

enum type_instance_flag_value : unsigned
{
  TYPE_INSTANCE_FLAG_CONST = 0x001,
  TYPE_INSTANCE_FLAG_VOLATILE = 0x002,
  TYPE_INSTANCE_FLAG_CODE_SPACE = 0x004,
  TYPE_INSTANCE_FLAG_DATA_SPACE = 0x008,
  TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 = 0x010,
  TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2 = 0x020,
  TYPE_INSTANCE_FLAG_NOTTEXT = 0x040,
  TYPE_INSTANCE_FLAG_RESTRICT = 0x080,
  TYPE_INSTANCE_FLAG_ATOMIC = 0x100,
};

DEF_ENUM_FLAGS_TYPE (enum type_instance_flag_value, type_instance_flags);

#define TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL \
  (TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 | TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2)

enum type_specific_kind
{
  TYPE_SPECIFIC_NONE,
  TYPE_SPECIFIC_CPLUS_STUFF,
  TYPE_SPECIFIC_TROSK_STUFF,
  TYPE_SPECIFIC_FLOATFORMAT,
  TYPE_SPECIFIC_FUNC,
  TYPE_SPECIFIC_SELF_TYPE,
  TYPE_SPECIFIC_INT,
  TYPE_SPECIFIC_FIXED_POINT,
};

enum field_loc_kind
{
  FIELD_LOC_KIND_BITPOS,
  FIELD_LOC_KIND_ENUMVAL,
  FIELD_LOC_KIND_PHYSADDR,
  FIELD_LOC_KIND_PHYSNAME,
  FIELD_LOC_KIND_DWARF_BLOCK,
};

enum accessibility : unsigned char
{
  accessibility_public = 0,
  accessibility_protected = 1,
  accessibility_private = 2,
};

enum dynamic_prop_kind
{
  PROP_UNDEFINED,
  PROP_CONST,
  PROP_ADDR_OFFSET,
  PROP_LOCEXPR,
  PROP_LOCLIST,
  PROP_VARIANT_PARTS,
  PROP_TYPE,
  PROP_VARIABLE_NAME,
  PROP_OPTIMIZED_OUT,
};

enum dynamic_prop_node_kind
{
  DYN_PROP_DATA_LOCATION,
  DYN_PROP_ALLOCATED,
  DYN_PROP_ASSOCIATED,
  DYN_PROP_BYTE_STRIDE,
  DYN_PROP_VARIANT_PARTS,
  DYN_PROP_RANK,
  DYN_PROP_BYTE_SIZE,
};

struct type;
struct variant_part;

/* A location expression of a field whose place is computed at run time.
   The DWARF reader fills it and the evaluator reads it.  */
struct dwarf2_locexpr_baton;

/* A property of a type whose value may be known only at run time.  */
struct dynamic_prop
{
  dynamic_prop_kind kind () const { return m_kind; }
  bool is_constant () const { return m_kind == PROP_CONST; }

  LONGEST const_val () const
  {
    kiv_assert (m_kind == PROP_CONST);
    return m_data.const_val;
  }
  void set_const_val (LONGEST v) { m_kind = PROP_CONST; m_data.const_val = v; }

  void *baton () const
  {
    kiv_assert (m_kind == PROP_LOCEXPR || m_kind == PROP_LOCLIST
		|| m_kind == PROP_ADDR_OFFSET);
    return m_data.baton;
  }
  void set_locexpr (void *b) { m_kind = PROP_LOCEXPR; m_data.baton = b; }
  void set_loclist (void *b) { m_kind = PROP_LOCLIST; m_data.baton = b; }
  void set_addr_offset (void *b)
  { m_kind = PROP_ADDR_OFFSET; m_data.baton = b; }

  const std::vector<variant_part> *variant_parts () const
  {
    kiv_assert (m_kind == PROP_VARIANT_PARTS);
    return m_data.variant_parts;
  }
  void set_variant_parts (const std::vector<variant_part> *v)
  { m_kind = PROP_VARIANT_PARTS; m_data.variant_parts = v; }

  struct type *original_type () const
  {
    kiv_assert (m_kind == PROP_TYPE);
    return m_data.original_type;
  }
  void set_original_type (struct type *t)
  { m_kind = PROP_TYPE; m_data.original_type = t; }

  const char *variable_name () const
  {
    kiv_assert (m_kind == PROP_VARIABLE_NAME);
    return m_data.variable_name;
  }
  void set_variable_name (const char *n)
  { m_kind = PROP_VARIABLE_NAME; m_data.variable_name = n; }

  void set_undefined () { m_kind = PROP_UNDEFINED; m_data.const_val = 0; }
  void set_optimized_out ()
  { m_kind = PROP_OPTIMIZED_OUT; m_data.const_val = 0; }

  dynamic_prop_kind m_kind = PROP_UNDEFINED;
  union
  {
    LONGEST const_val;
    void *baton;
    const std::vector<variant_part> *variant_parts;
    struct type *original_type;
    const char *variable_name;
  } m_data {};
};

extern bool operator== (const dynamic_prop &l, const dynamic_prop &r);
inline bool operator!= (const dynamic_prop &l, const dynamic_prop &r)
{ return !(l == r); }

struct dynamic_prop_list
{
  dynamic_prop_node_kind prop_kind;
  dynamic_prop prop;
  dynamic_prop_list *next;
};

struct range_bounds
{
  ULONGEST bit_stride () const
  {
    if (flag_is_byte_stride)
      return stride.const_val () * 8;
    return stride.const_val ();
  }

  dynamic_prop low;
  dynamic_prop high;
  dynamic_prop stride;
  LONGEST bias;
  unsigned flag_upper_bound_is_count : 1;
  unsigned flag_bound_evaluated : 1;
  unsigned flag_is_byte_stride : 1;
};

extern bool operator== (const range_bounds &l, const range_bounds &r);

/* One discriminant range of a variant, inclusive at both ends.  */
struct discriminant_range
{
  ULONGEST low, high;
};

struct variant
{
  kiv::array_view<const discriminant_range> discriminants;
  int first_field;
  int last_field;
  kiv::array_view<const variant_part> parts;

  bool is_default () const { return discriminants.empty (); }
};

struct variant_part
{
  int discriminant_index;
  bool is_unsigned;
  kiv::array_view<const variant> variants;
};

/* The bytes of a DWARF location expression stored in a field.  */
struct dwarf_block_loc
{
  const unsigned char *data;
  size_t size;
  void *per_cu;
};

struct field
{
  field_loc_kind loc_kind () const { return (field_loc_kind) m_loc_kind; }
  bool is_static () const
  {
    return (m_loc_kind == FIELD_LOC_KIND_PHYSADDR
	    || m_loc_kind == FIELD_LOC_KIND_PHYSNAME);
  }

  LONGEST loc_bitpos () const
  {
    kiv_assert (m_loc_kind == FIELD_LOC_KIND_BITPOS);
    return m_loc.bitpos;
  }
  void set_loc_bitpos (LONGEST b)
  { m_loc_kind = FIELD_LOC_KIND_BITPOS; m_loc.bitpos = b; }

  LONGEST loc_enumval () const
  {
    kiv_assert (m_loc_kind == FIELD_LOC_KIND_ENUMVAL);
    return m_loc.enumval;
  }
  void set_loc_enumval (LONGEST v)
  { m_loc_kind = FIELD_LOC_KIND_ENUMVAL; m_loc.enumval = v; }

  CORE_ADDR loc_physaddr () const
  {
    kiv_assert (m_loc_kind == FIELD_LOC_KIND_PHYSADDR);
    return m_loc.physaddr;
  }
  void set_loc_physaddr (CORE_ADDR a)
  { m_loc_kind = FIELD_LOC_KIND_PHYSADDR; m_loc.physaddr = a; }

  const char *loc_physname () const
  {
    kiv_assert (m_loc_kind == FIELD_LOC_KIND_PHYSNAME);
    return m_loc.physname;
  }
  void set_loc_physname (const char *n)
  { m_loc_kind = FIELD_LOC_KIND_PHYSNAME; m_loc.physname = n; }

  dwarf_block_loc *loc_dwarf_block () const
  {
    kiv_assert (m_loc_kind == FIELD_LOC_KIND_DWARF_BLOCK);
    return m_loc.dwarf_block;
  }
  void set_loc_dwarf_block (dwarf_block_loc *b)
  { m_loc_kind = FIELD_LOC_KIND_DWARF_BLOCK; m_loc.dwarf_block = b; }

  bool is_artificial () const { return m_artificial; }
  void set_is_artificial (bool v) { m_artificial = v; }
  bool is_virtual () const { return m_virtual; }
  void set_virtual () { m_virtual = 1; }
  bool is_ignored () const { return m_ignored; }
  void set_is_ignored (bool v) { m_ignored = v; }
  enum accessibility accessibility () const
  { return (enum accessibility) m_accessibility; }
  void set_accessibility (enum accessibility a) { m_accessibility = a; }
  bool is_public () const { return m_accessibility == accessibility_public; }
  bool is_protected () const
  { return m_accessibility == accessibility_protected; }
  bool is_private () const { return m_accessibility == accessibility_private; }

  unsigned bitsize () const { return m_bitsize; }
  void set_bitsize (unsigned b) { m_bitsize = b; }
  struct type *type () const { return m_type; }
  void set_type (struct type *t) { m_type = t; }
  const char *name () const { return m_name; }
  void set_name (const char *n) { m_name = n; }

  union
  {
    LONGEST bitpos;
    LONGEST enumval;
    CORE_ADDR physaddr;
    const char *physname;
    dwarf_block_loc *dwarf_block;
  } m_loc;
  unsigned m_artificial : 1;
  unsigned m_virtual : 1;
  unsigned m_ignored : 1;
  unsigned m_loc_kind : 3;
  unsigned char m_accessibility;
  unsigned m_bitsize;
  struct type *m_type;
  const char *m_name;
};

/* One overload of a C++ method.  */
struct fn_field
{
  const char *physname;
  struct type *type;
  struct type *fcontext;
  unsigned int is_const : 1;
  unsigned int is_volatile : 1;
  unsigned int is_artificial : 1;
  unsigned int is_stub : 1;
  unsigned int is_constructor : 1;
  unsigned int is_deleted : 1;
  unsigned int defaulted : 2;
  unsigned char accessibility;
  /* 0 non-virtual, 1 static, else the virtual-table index plus 2.  */
  unsigned int voffset : 16;
};

struct fn_fieldlist
{
  const char *name;
  int length;
  fn_field *fn_fields;
};

struct decl_field
{
  const char *name;
  struct type *type;
  unsigned char accessibility;
};

struct cplus_struct_type
{
  short n_baseclasses;
  short vptr_fieldno;
  short nfn_fields;
  unsigned short n_template_arguments;
  /* 1 dynamic, -1 not, 0 not yet computed.  */
  int is_dynamic : 2;
  unsigned calling_convention : 8;
  struct type *vptr_basetype;
  fn_fieldlist *fn_fieldlists;
  decl_field *typedef_field;
  unsigned typedef_field_count;
  decl_field *nested_types;
  unsigned nested_types_count;
  struct symbol **template_arguments;
};

/* The one all-zero C++ record that means "no C++ information".  */
extern const cplus_struct_type cplus_struct_default;

struct trosk_aux_type
{
  struct type *descriptive_type;
};

extern const trosk_aux_type trosk_aux_default;

struct func_type
{
  unsigned calling_convention : 8;
  unsigned is_noreturn : 1;
  struct call_site *tail_call_list;
  struct type *self_type;
};

struct fixed_point_type_info;

struct main_type
{
  unsigned code : 8;
  unsigned m_flag_unsigned : 1;
  unsigned m_flag_nosign : 1;
  unsigned m_flag_stub : 1;
  unsigned m_flag_target_stub : 1;
  unsigned m_flag_prototyped : 1;
  unsigned m_flag_varargs : 1;
  unsigned m_flag_vector : 1;
  unsigned m_flag_stub_supported : 1;
  unsigned m_flag_gnu_ifunc : 1;
  unsigned m_flag_fixed_instance : 1;
  unsigned m_flag_objfile_owned : 1;
  unsigned m_flag_endianity_not_default : 1;
  unsigned m_flag_declared_class : 1;
  unsigned m_flag_flag_enum : 1;
  unsigned m_multi_dimensional : 1;
  unsigned type_specific_field : 3;
  unsigned m_lang : 5;
  unsigned int m_nfields;
  const char *name;
  union
  {
    struct objfile *objfile;
    struct kivarch *kivarch;
  } m_owner;
  struct type *m_target_type;
  union
  {
    struct field *fields;
    struct range_bounds *bounds;
    /* For types that can have neither: the complex type made of this
       one.  */
    struct type *complex_type;
  } flds_bnds;
  union
  {
    struct cplus_struct_type *cplus_stuff;
    struct trosk_aux_type *trosk_stuff;
    const struct floatformat *floatformat;
    struct func_type *func_stuff;
    struct type *self_type;
    struct fixed_point_type_info *fixed_point_info;
    struct
    {
      unsigned short bit_size;
      unsigned short bit_offset;
    } int_stuff;
  } type_specific;
  dynamic_prop_list *dyn_prop_list;
};

struct type
{
  type_code code () const { return (type_code) main_type->code; }
  void set_code (type_code code);

  const char *name () const { return main_type->name; }
  void set_name (const char *name) { main_type->name = name; }

  ULONGEST length () const { return m_length; }
  void set_length (ULONGEST l) { m_length = l; }

  struct type *target_type () const { return main_type->m_target_type; }
  void set_target_type (struct type *t) { main_type->m_target_type = t; }

  unsigned int num_fields () const { return main_type->m_nfields; }
  void set_num_fields (unsigned int n) { main_type->m_nfields = n; }
  struct field *fields () const { return main_type->flds_bnds.fields; }
  void set_fields (struct field *f) { main_type->flds_bnds.fields = f; }
  struct field &field (int idx) const
  {
    kiv_assert (idx >= 0 && idx < (int) num_fields ());
    return main_type->flds_bnds.fields[idx];
  }
  void alloc_fields (unsigned int nfields, bool init = true);
  void copy_fields (struct type *src);
  void copy_fields (std::vector<struct field> &src);

  struct type *index_type () const { return field (0).type (); }
  void set_index_type (struct type *t) { field (0).set_type (t); }

  range_bounds *bounds () const;
  void set_bounds (range_bounds *b)
  {
    kiv_assert (this->code () == TYPE_CODE_RANGE);
    main_type->flds_bnds.bounds = b;
  }
  ULONGEST bit_stride () const;
  bool bound_optimized_out () const;

  type_instance_flags instance_flags () const
  { return (type_instance_flag_value) m_instance_flags; }
  void set_instance_flags (type_instance_flags f)
  { m_instance_flags = f.raw (); }
  bool is_const () const
  { return m_instance_flags & TYPE_INSTANCE_FLAG_CONST; }
  bool is_volatile () const
  { return m_instance_flags & TYPE_INSTANCE_FLAG_VOLATILE; }
  bool is_restrict () const
  { return m_instance_flags & TYPE_INSTANCE_FLAG_RESTRICT; }
  bool is_atomic () const
  { return m_instance_flags & TYPE_INSTANCE_FLAG_ATOMIC; }

#define KIV_TYPE_FLAG_ACCESSORS(NAME, FIELD)			\
  bool NAME () const { return main_type->FIELD; }		\
  void set_##NAME (bool v) { main_type->FIELD = v; }

  KIV_TYPE_FLAG_ACCESSORS (is_unsigned, m_flag_unsigned)
  KIV_TYPE_FLAG_ACCESSORS (has_no_signedness, m_flag_nosign)
  KIV_TYPE_FLAG_ACCESSORS (is_stub, m_flag_stub)
  KIV_TYPE_FLAG_ACCESSORS (target_is_stub, m_flag_target_stub)
  KIV_TYPE_FLAG_ACCESSORS (is_prototyped, m_flag_prototyped)
  KIV_TYPE_FLAG_ACCESSORS (has_varargs, m_flag_varargs)
  KIV_TYPE_FLAG_ACCESSORS (is_vector, m_flag_vector)
  KIV_TYPE_FLAG_ACCESSORS (stub_is_supported, m_flag_stub_supported)
  KIV_TYPE_FLAG_ACCESSORS (is_gnu_ifunc, m_flag_gnu_ifunc)
  KIV_TYPE_FLAG_ACCESSORS (is_fixed_instance, m_flag_fixed_instance)
  KIV_TYPE_FLAG_ACCESSORS (endianity_is_not_default,
			   m_flag_endianity_not_default)
  KIV_TYPE_FLAG_ACCESSORS (is_declared_class, m_flag_declared_class)
  KIV_TYPE_FLAG_ACCESSORS (is_flag_enum, m_flag_flag_enum)
  KIV_TYPE_FLAG_ACCESSORS (is_multi_dimensional, m_multi_dimensional)
#undef KIV_TYPE_FLAG_ACCESSORS

  bool is_pointer_or_reference () const
  {
    return (code () == TYPE_CODE_PTR || code () == TYPE_CODE_REF
	    || code () == TYPE_CODE_RVALUE_REF);
  }

  /* The language of the debugging information that made the type.  */
  unsigned language () const { return main_type->m_lang; }

  bool is_objfile_owned () const { return main_type->m_flag_objfile_owned; }
  struct objfile *objfile_owner () const
  {
    return is_objfile_owned () ? main_type->m_owner.objfile : nullptr;
  }
  struct kivarch *arch_owner () const
  {
    return is_objfile_owned () ? nullptr : main_type->m_owner.kivarch;
  }
  void set_owner (struct objfile *o)
  {
    main_type->m_owner.objfile = o;
    main_type->m_flag_objfile_owned = 1;
  }
  void set_owner (struct kivarch *a)
  {
    main_type->m_owner.kivarch = a;
    main_type->m_flag_objfile_owned = 0;
  }
  struct kivarch *arch () const;

  /* Dynamic properties.  */
  dynamic_prop *dyn_prop (dynamic_prop_node_kind kind) const;
  void add_dyn_prop (dynamic_prop_node_kind kind, dynamic_prop prop);
  void remove_dyn_prop (dynamic_prop_node_kind kind);
  dynamic_prop_list *dyn_prop_list () const { return main_type->dyn_prop_list; }

  /* Integer bit size and offset within the storage.  */
  unsigned bit_size_differs_p () const;
  unsigned short bit_size () const
  { return main_type->type_specific.int_stuff.bit_size; }
  unsigned short bit_offset () const
  { return main_type->type_specific.int_stuff.bit_offset; }
  void set_bit_size_and_offset (unsigned short size, unsigned short offset);

  /* Fixed point.  */
  void set_fixed_point_info (fixed_point_type_info *info);
  struct type *fixed_point_type_base_type ();
  const kiv_mpq &fixed_point_scaling_factor ();

  bool is_string_like ();
  bool is_array_like ();

  struct type *pointer_type;
  struct type *reference_type;
  struct type *rvalue_reference_type;
  struct type *chain;
  unsigned align_log2 : 8;
  unsigned m_instance_flags : 9;
  ULONGEST m_length;
  struct main_type *main_type;
};

/* The C++ and type-specific accessors, in the macro form every reader of
   debugging information knows.  */
#define TYPE_SPECIFIC_FIELD(t) ((t)->main_type->type_specific_field)
#define TYPE_CPLUS_SPECIFIC(t) ((t)->main_type->type_specific.cplus_stuff)
#define HAVE_CPLUS_STRUCT(t) \
  (TYPE_SPECIFIC_FIELD (t) == TYPE_SPECIFIC_CPLUS_STUFF \
   && TYPE_CPLUS_SPECIFIC (t) != &cplus_struct_default)
#define TYPE_RAW_CPLUS_SPECIFIC(t) TYPE_CPLUS_SPECIFIC (t)
#define TYPE_FLOATFORMAT(t) ((t)->main_type->type_specific.floatformat)
#define TYPE_MAIN_TYPE(t) ((t)->main_type)
#define TYPE_FUNC_STUFF(t) ((t)->main_type->type_specific.func_stuff)
#define TYPE_CALLING_CONVENTION(t) (TYPE_FUNC_STUFF (t)->calling_convention)
#define TYPE_NO_RETURN(t) (TYPE_FUNC_STUFF (t)->is_noreturn)
#define TYPE_TAIL_CALL_LIST(t) (TYPE_FUNC_STUFF (t)->tail_call_list)
#define TYPE_N_BASECLASSES(t) (TYPE_CPLUS_SPECIFIC (t)->n_baseclasses)
#define TYPE_NFN_FIELDS(t) (TYPE_CPLUS_SPECIFIC (t)->nfn_fields)
#define TYPE_FN_FIELDLISTS(t) (TYPE_CPLUS_SPECIFIC (t)->fn_fieldlists)
#define TYPE_FN_FIELDLIST(t, n) (TYPE_CPLUS_SPECIFIC (t)->fn_fieldlists[n])
#define TYPE_FN_FIELDLIST1(t, n) (TYPE_FN_FIELDLIST (t, n).fn_fields)
#define TYPE_FN_FIELDLIST_NAME(t, n) (TYPE_FN_FIELDLIST (t, n).name)
#define TYPE_FN_FIELDLIST_LENGTH(t, n) (TYPE_FN_FIELDLIST (t, n).length)
#define TYPE_FN_FIELD(f, n) ((f)[n])
#define TYPE_FN_FIELD_PHYSNAME(f, n) ((f)[n].physname)
#define TYPE_FN_FIELD_TYPE(f, n) ((f)[n].type)
#define TYPE_FN_FIELD_ARGS(f, n) ((f)[n].type->fields ())
#define TYPE_FN_FIELD_CONST(f, n) ((f)[n].is_const)
#define TYPE_FN_FIELD_VOLATILE(f, n) ((f)[n].is_volatile)
#define TYPE_FN_FIELD_ARTIFICIAL(f, n) ((f)[n].is_artificial)
#define TYPE_FN_FIELD_STUB(f, n) ((f)[n].is_stub)
#define TYPE_FN_FIELD_CONSTRUCTOR(f, n) ((f)[n].is_constructor)
#define TYPE_FN_FIELD_FCONTEXT(f, n) ((f)[n].fcontext)
#define TYPE_FN_FIELD_VOFFSET(f, n) ((f)[n].voffset - 2)
#define TYPE_FN_FIELD_VIRTUAL_P(f, n) ((f)[n].voffset > 1)
#define TYPE_FN_FIELD_STATIC_P(f, n) ((f)[n].voffset == 1)
#define TYPE_FN_FIELD_DELETED(f, n) ((f)[n].is_deleted)
#define TYPE_FN_FIELD_DEFAULTED(f, n) ((f)[n].defaulted)
#define TYPE_TYPEDEF_FIELD_COUNT(t) (TYPE_CPLUS_SPECIFIC (t)->typedef_field_count)
#define TYPE_NESTED_TYPES_COUNT(t) (TYPE_CPLUS_SPECIFIC (t)->nested_types_count)
#define TYPE_IS_OPAQUE(t) \
  ((((t)->code () == TYPE_CODE_STRUCT) || ((t)->code () == TYPE_CODE_UNION)) \
   && ((t)->num_fields () == 0) \
   && (!HAVE_CPLUS_STRUCT (t) || TYPE_NFN_FIELDS (t) == 0) \
   && ((t)->is_stub () || !(t)->stub_is_supported ()))
#define TYPE_ADDRESS_CLASS_ALL(t) \
  (((t)->instance_flags () & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL).raw ())
#define TYPE_NOTTEXT(t) \
  (bool ((t)->instance_flags () & TYPE_INSTANCE_FLAG_NOTTEXT))
#define BASETYPE_VIA_VIRTUAL(t, i) ((t)->field (i).is_virtual ())
#define TYPE_DATA_LOCATION(t) ((t)->dyn_prop (DYN_PROP_DATA_LOCATION))
#define TYPE_ALLOCATED_PROP(t) ((t)->dyn_prop (DYN_PROP_ALLOCATED))
#define TYPE_ASSOCIATED_PROP(t) ((t)->dyn_prop (DYN_PROP_ASSOCIATED))
#define TYPE_RANK_PROP(t) ((t)->dyn_prop (DYN_PROP_RANK))
#define TYPE_SAFE_NAME(t) ((t)->name () != nullptr ? (t)->name () : "")

/* The scaling factor of a fixed-point type.  */
struct fixed_point_type_info;

/* The allocator through which every type is made on its owner's
   storage.  */
class type_allocator
{
public:
  struct smash_t {};
  static constexpr smash_t SMASH {};

  /* Types on OBJFILE's obstack, of language LANG.  */
  type_allocator (struct objfile *objfile, unsigned lang);
  /* Types on ARCH's obstack, minimal language.  */
  explicit type_allocator (struct kivarch *arch);
  /* The same owner and language as TYPE.  */
  explicit type_allocator (const struct type *type);
  /* Reuse TYPE itself in place.  */
  type_allocator (struct type *type, smash_t)
    : m_smash (true), m_reuse (type)
  {}

  struct type *new_type ();
  struct type *new_type (enum type_code code, int bit, const char *name);
  struct kivarch *arch ();

private:
  bool m_smash = false;
  bool m_is_objfile = false;
  union
  {
    struct objfile *objfile;
    struct kivarch *arch;
  } m_data {};
  struct type *m_reuse = nullptr;
  unsigned m_lang = 0;
};

/* Allocation on a type's pool.  */
extern void *type_obstack_zalloc (const struct type *type, size_t size);
extern char *type_obstack_strdup (const struct type *type, const char *s);
#define TYPE_ZALLOC(t, size) type_obstack_zalloc ((t), (size))
#define TYPE_ALLOC(t, size) type_obstack_zalloc ((t), (size))

/* The obstack and architecture of an objfile, as the type allocator
   needs them (defined by the objfile subsystem).  */
extern struct obstack *objfile_type_obstack (struct objfile *objfile);
extern struct kivarch *objfile_type_arch (struct objfile *objfile);
extern void objfile_note_new_type (struct objfile *objfile);

/* Copies.  */
extern struct type *copy_type (const struct type *type);
extern htab *create_copied_types_hash ();
extern struct type *copy_type_recursive (struct type *type,
					 htab *copied_types);

/* C++ class data.  */
extern void allocate_cplus_struct_type (struct type *type);
extern int internal_type_vptr_fieldno (struct type *type);
extern void set_type_vptr_fieldno (struct type *type, int fieldno);
extern struct type *internal_type_vptr_basetype (struct type *type);
extern void set_type_vptr_basetype (struct type *type, struct type *basetype);
extern int get_vptr_fieldno (struct type *type, struct type **basetypep);
#define TYPE_VPTR_FIELDNO(t) internal_type_vptr_fieldno (t)
#define TYPE_VPTR_BASETYPE(t) internal_type_vptr_basetype (t)
extern struct type *internal_type_self_type (struct type *type);
extern void set_type_self_type (struct type *type, struct type *self_type);
#define TYPE_SELF_TYPE(t) internal_type_self_type (t)
extern void allocate_trosk_aux_type (struct type *type);
extern void allocate_fixed_point_type_info (struct type *type);

extern struct type *get_target_type (struct type *type);
extern unsigned int type_length_units (struct type *type);

/* Derived types.  */
extern struct type *make_pointer_type (struct type *type,
				       struct type **typeptr);
extern struct type *lookup_pointer_type (struct type *type);
extern struct type *make_reference_type (struct type *type,
					 struct type **typeptr,
					 enum type_code refcode);
extern struct type *lookup_reference_type (struct type *type,
					   enum type_code refcode);
extern struct type *lookup_lvalue_reference_type (struct type *type);
extern struct type *lookup_rvalue_reference_type (struct type *type);
extern struct type *make_function_type (struct type *type,
					struct type **typeptr);
extern struct type *lookup_function_type (struct type *type);
extern struct type *lookup_function_type_with_arguments (struct type *type,
							 int nparams,
							 struct type **params);
extern void smash_to_method_type (struct type *type, struct type *self_type,
				  struct type *to_type, struct field *args,
				  int nargs, int varargs);
extern struct type *lookup_memberptr_type (struct type *member_type,
					   struct type *class_type);
extern void smash_to_memberptr_type (struct type *type,
				     struct type *self_type,
				     struct type *to_type);
extern struct type *lookup_methodptr_type (struct type *method_type);
extern void smash_to_methodptr_type (struct type *type,
				     struct type *to_type);

extern struct type *make_qualified_type (struct type *type,
					 type_instance_flags new_flags,
					 struct type *storage);
extern struct type *make_cv_type (int cnst, int voltl, struct type *type,
				  struct type **typeptr);
extern struct type *make_restrict_type (struct type *type);
extern struct type *make_atomic_type (struct type *type);
extern struct type *make_unqualified_type (struct type *type);
extern struct type *make_type_with_address_space
  (struct type *type, type_instance_flags space_identifier);
extern type_instance_flags address_space_name_to_type_instance_flags
  (struct kivarch *arch, const char *space_identifier);
extern const char *address_space_type_instance_flags_to_name
  (struct kivarch *arch, type_instance_flags space_flag);
extern void replace_type (struct type *ntype, struct type *type);

extern struct type *create_range_type (type_allocator &alloc,
				       struct type *index_type,
				       const dynamic_prop *low_bound,
				       const dynamic_prop *high_bound,
				       LONGEST bias);
extern struct type *create_range_type_with_stride
  (type_allocator &alloc, struct type *index_type,
   const dynamic_prop *low_bound, const dynamic_prop *high_bound,
   LONGEST bias, const dynamic_prop *stride, bool byte_stride_p);
extern struct type *create_static_range_type (type_allocator &alloc,
					      struct type *index_type,
					      LONGEST low_bound,
					      LONGEST high_bound);
extern struct type *create_array_type_with_stride
  (type_allocator &alloc, struct type *element_type,
   struct type *range_type, struct dynamic_prop *byte_stride_prop,
   unsigned int bit_stride);
extern struct type *create_array_type (type_allocator &alloc,
				       struct type *element_type,
				       struct type *range_type);
extern struct type *lookup_array_range_type (struct type *element_type,
					     LONGEST low_bound,
					     LONGEST high_bound);
extern bool update_static_array_size (struct type *type);
extern struct type *create_string_type (type_allocator &alloc,
					struct type *string_char_type,
					struct type *range_type);
extern struct type *lookup_string_range_type (struct type *string_char_type,
					      LONGEST low_bound,
					      LONGEST high_bound);
extern struct type *create_set_type (type_allocator &alloc,
				     struct type *domain_type);
extern void make_vector_type (struct type *array_type);
extern struct type *init_vector_type (struct type *elt_type, int n);

/* Lookups by name in the symbol tables.  */
extern struct type *lookup_typename (const struct language_defn *language,
				     const char *name,
				     const struct block *block, int noerr);
extern struct type *lookup_unsigned_typename
  (const struct language_defn *language, const char *name);
extern struct type *lookup_signed_typename
  (const struct language_defn *language, const char *name);
extern struct type *lookup_struct (const char *name,
				   const struct block *block);
extern struct type *lookup_union (const char *name,
				  const struct block *block);
extern struct type *lookup_enum (const char *name, const struct block *block);
extern struct type *lookup_template_type (const char *name,
					  struct type *type,
					  const struct block *block);

struct struct_elt
{
  struct field *field;
  LONGEST offset;
};

extern struct_elt lookup_struct_elt (struct type *type, const char *name,
				     int noerr);
extern struct type *lookup_struct_elt_type (struct type *type,
					    const char *name, int noerr);
extern const char *type_name_or_error (struct type *type);

/* Typedef resolution and dynamic types.  */
extern struct type *check_typedef (struct type *type);
extern bool is_dynamic_type (struct type *type);
extern bool get_discrete_bounds (struct type *type, LONGEST *lowp,
				 LONGEST *highp);
extern bool get_array_bounds (struct type *type, LONGEST *low_bound,
			      LONGEST *high_bound);
extern bool discrete_position (struct type *type, LONGEST val,
			       LONGEST *pos);
extern bool type_not_allocated (const struct type *type);
extern bool type_not_associated (const struct type *type);
extern void check_stub_method_group (struct type *type, int method_id);

/* Built-in types.  */
struct builtin_type
{
  struct type *builtin_void;
  struct type *builtin_char;
  struct type *builtin_short;
  struct type *builtin_int;
  struct type *builtin_long;
  struct type *builtin_signed_char;
  struct type *builtin_unsigned_char;
  struct type *builtin_unsigned_short;
  struct type *builtin_unsigned_int;
  struct type *builtin_unsigned_long;
  struct type *builtin_bfloat16;
  struct type *builtin_half;
  struct type *builtin_float;
  struct type *builtin_double;
  struct type *builtin_long_double;
  struct type *builtin_complex;
  struct type *builtin_double_complex;
  struct type *builtin_string;
  struct type *builtin_bool;
  struct type *builtin_long_long;
  struct type *builtin_unsigned_long_long;
  struct type *builtin_decfloat;
  struct type *builtin_decdouble;
  struct type *builtin_declong;
  struct type *builtin_true_char;
  struct type *builtin_true_unsigned_char;
  struct type *builtin_int0;
  struct type *builtin_int8;
  struct type *builtin_uint8;
  struct type *builtin_int16;
  struct type *builtin_uint16;
  struct type *builtin_int24;
  struct type *builtin_uint24;
  struct type *builtin_int32;
  struct type *builtin_uint32;
  struct type *builtin_int64;
  struct type *builtin_uint64;
  struct type *builtin_int128;
  struct type *builtin_uint128;
  struct type *builtin_char16;
  struct type *builtin_char32;
  struct type *builtin_wchar;
  struct type *builtin_data_ptr;
  struct type *builtin_func_ptr;
  struct type *builtin_func_func;
  struct type *internal_fn;
  struct type *xmethod;
  struct type *builtin_core_addr;
  struct type *builtin_unknown;
  struct type *nodebug_text_symbol;
  struct type *nodebug_text_gnu_ifunc_symbol;
  struct type *nodebug_got_plt_symbol;
  struct type *nodebug_data_symbol;
  struct type *nodebug_unknown_symbol;
  struct type *nodebug_tls_symbol;
};

extern const struct builtin_type *builtin_type (struct kivarch *arch);
extern const struct builtin_type *builtin_type (struct objfile *objfile);

extern const struct floatformat *floatformats_ieee_half[2];
extern const struct floatformat *floatformats_ieee_single[2];
extern const struct floatformat *floatformats_ieee_double[2];
extern const struct floatformat *floatformats_ieee_quad[2];
extern const struct floatformat *floatformats_ieee_double_littlebyte_bigword[2];
extern const struct floatformat *floatformats_i387_ext[2];
extern const struct floatformat *floatformats_m68881_ext[2];
extern const struct floatformat *floatformats_arm_ext[2];
extern const struct floatformat *floatformats_ia64_spill[2];
extern const struct floatformat *floatformats_vax_f[2];
extern const struct floatformat *floatformats_vax_d[2];
extern const struct floatformat *floatformats_ibm_long_double[2];
extern const struct floatformat *floatformats_bfloat16[2];

extern struct type *init_integer_type (type_allocator &alloc, int bit,
				       int unsigned_p, const char *name);
extern struct type *init_character_type (type_allocator &alloc, int bit,
					 int unsigned_p, const char *name);
extern struct type *init_boolean_type (type_allocator &alloc, int bit,
				       int unsigned_p, const char *name);
extern struct type *init_float_type (type_allocator &alloc, int bit,
				     const char *name,
				     const struct floatformat **floatformats,
				     enum mirt_endian byte_order
				     = MIRT_ENDIAN_UNKNOWN);
extern struct type *init_decfloat_type (type_allocator &alloc, int bit,
					const char *name);
extern bool can_create_complex_type (struct type *type);
extern struct type *init_complex_type (const char *name,
				       struct type *target_type);
extern struct type *init_pointer_type (type_allocator &alloc, int bit,
				       const char *name,
				       struct type *target_type);
extern struct type *init_fixed_point_type (type_allocator &alloc, int bit,
					   int unsigned_p, const char *name);
extern const struct floatformat *floatformat_from_type (const struct type *);

extern struct type *arch_flags_type (struct kivarch *arch, const char *name,
				     int bit);
extern void append_flags_type_field (struct type *type, int start_bitpos,
				     int nr_bits, struct type *field_type,
				     const char *name);
extern void append_flags_type_flag (struct type *type, int bitpos,
				    const char *name);
extern struct type *arch_composite_type (struct kivarch *arch,
					 const char *name,
					 enum type_code code);
extern struct field *append_composite_type_field_raw (struct type *t,
						      const char *name,
						      struct type *field);
extern void append_composite_type_field_aligned (struct type *t,
						 const char *name,
						 struct type *field,
						 int alignment);
extern void append_composite_type_field (struct type *t, const char *name,
					 struct type *field);

extern unsigned type_raw_align (struct type *type);
extern unsigned type_align (struct type *type);
extern bool set_type_align (struct type *type, ULONGEST align);

/* Predicates.  */
extern int can_dereference (struct type *type);
extern int is_integral_type (struct type *type);
extern int is_floating_type (struct type *type);
extern int is_scalar_type (struct type *type);
extern bool is_fixed_point_type (struct type *type);
extern int is_scalar_type_recursive (struct type *type);
extern int class_or_union_p (const struct type *type);
extern bool is_nocall_function (const struct type *type);
extern enum mirt_endian type_byte_order (const struct type *type);
extern ULONGEST get_unsigned_type_max (struct type *type);
extern void get_signed_type_minmax (struct type *type, LONGEST *min,
				    LONGEST *max);
extern CORE_ADDR get_pointer_type_max (struct type *type);

/* Overload ranking.  */
struct rank
{
  short rank;
  short subrank;
};

typedef std::vector<rank> badness_vector;

extern const struct rank LENGTH_MISMATCH_BADNESS;
extern const struct rank TOO_FEW_PARAMS_BADNESS;
extern const struct rank INCOMPATIBLE_TYPE_BADNESS;
extern const struct rank EXACT_MATCH_BADNESS;
extern const struct rank INTEGER_PROMOTION_BADNESS;
extern const struct rank FLOAT_PROMOTION_BADNESS;
extern const struct rank BASE_PTR_CONVERSION_BADNESS;
extern const struct rank CV_CONVERSION_BADNESS;
extern const struct rank INTEGER_CONVERSION_BADNESS;
extern const struct rank FLOAT_CONVERSION_BADNESS;
extern const struct rank INT_FLOAT_CONVERSION_BADNESS;
extern const struct rank VOID_PTR_CONVERSION_BADNESS;
extern const struct rank BOOL_CONVERSION_BADNESS;
extern const struct rank BASE_CONVERSION_BADNESS;
extern const struct rank REFERENCE_CONVERSION_BADNESS;
extern const struct rank REFERENCE_SEE_THROUGH_BADNESS;
extern const struct rank NS_POINTER_CONVERSION_BADNESS;
extern const struct rank NS_INTEGER_POINTER_CONVERSION_BADNESS;
extern const struct rank ZERO_POINTER_CONVERSION_BADNESS;
extern const struct rank ELLIPSIS_MATCH_BADNESS;

#define INVALID_CONVERSION 100
#define CV_CONVERSION_CONST 1
#define CV_CONVERSION_VOLATILE 2
#define REFERENCE_CONVERSION_RVALUE 1
#define REFERENCE_CONVERSION_CONST_LVALUE 2

extern struct rank sum_ranks (struct rank a, struct rank b);
extern int compare_ranks (struct rank a, struct rank b);
extern int compare_badness (const badness_vector &a,
			    const badness_vector &b);
extern badness_vector rank_function (kiv::array_view<struct type *> parms,
				     kiv::array_view<struct value *> args,
				     bool varargs = false);
extern struct rank rank_one_type (struct type *parm, struct type *arg,
				  struct value *value);
extern bool types_equal (struct type *a, struct type *b);
extern bool types_deeply_equal (struct type *type1, struct type *type2);
extern int class_types_same_p (const struct type *a, const struct type *b);
extern int is_ancestor (struct type *base, struct type *dclass);
extern int is_public_ancestor (struct type *base, struct type *dclass);
extern int is_unique_ancestor (struct type *base, struct value *val);
extern void recursive_dump_type (struct type *type, int spaces);

extern unsigned int overload_debug;
extern bool opaque_type_resolution;
extern bool strict_type_checking;

#endif /* DEBUGGER_VALUES_TYPE_H */
