/* Type records and their allocation, copies, and the constructors of
   derived types: pointers, references, functions, qualified variants,
   member pointers, ranges, arrays, strings, sets and vectors.  */

#include "debugger/values/type.h"

#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/symtab.h"
#include "debugger/values/kiv-mpz.h"
#include "kivsupport/kiv-obstack.h"
#include "libtorv/hashtab.h"
#include "debugger/top/utils.h"

#include <cstring>
#include <memory>

const cplus_struct_type cplus_struct_default {};
const trosk_aux_type trosk_aux_default {};

/* The fixed-point records hold a GMP number and so cannot live on an
   obstack.  */
struct fixed_point_type_info
{
  kiv_mpq scaling_factor;
};

static struct obstack *
type_obstack (const struct type *type)
{
  if (type->is_objfile_owned ())
    return objfile_type_obstack (type->objfile_owner ());
  return kivarch_obstack (type->arch_owner ());
}

void *
type_obstack_zalloc (const struct type *type, size_t size)
{
  void *p = obstack_new_object (type_obstack (type), size);
  memset (p, 0, size);
  return p;
}

char *
type_obstack_strdup (const struct type *type, const char *s)
{
  return obstack_strdup (type_obstack (type), s);
}

const char *
type_code_name (int code)
{
  static const char *const names[] = {
    "TYPE_CODE_UNDEF", "TYPE_CODE_PTR", "TYPE_CODE_ARRAY",
    "TYPE_CODE_STRUCT", "TYPE_CODE_UNION", "TYPE_CODE_ENUM",
    "TYPE_CODE_FLAGS", "TYPE_CODE_FUNC", "TYPE_CODE_INT", "TYPE_CODE_FLT",
    "TYPE_CODE_VOID", "TYPE_CODE_SET", "TYPE_CODE_RANGE",
    "TYPE_CODE_STRING", "TYPE_CODE_ERROR", "TYPE_CODE_METHOD",
    "TYPE_CODE_METHODPTR", "TYPE_CODE_MEMBERPTR", "TYPE_CODE_REF",
    "TYPE_CODE_RVALUE_REF", "TYPE_CODE_CHAR", "TYPE_CODE_BOOL",
    "TYPE_CODE_COMPLEX", "TYPE_CODE_TYPEDEF", "TYPE_CODE_NAMESPACE",
    "TYPE_CODE_DECFLOAT", "TYPE_CODE_MODULE", "TYPE_CODE_INTERNAL_FUNCTION",
    "TYPE_CODE_XMETHOD", "TYPE_CODE_FIXED_POINT", "TYPE_CODE_NAMELIST",
  };
  if (code == TYPE_CODE_BITSTRING)
    return "TYPE_CODE_BITSTRING";
  if (code < 0 || code >= (int) (sizeof names / sizeof names[0]))
    internal_error ("%s: unhandled type_code", __func__);
  return names[code];
}

/* The allocator.  */

type_allocator::type_allocator (struct objfile *objfile, unsigned lang)
  : m_is_objfile (true), m_lang (lang)
{
  m_data.objfile = objfile;
}

type_allocator::type_allocator (struct kivarch *arch)
  : m_lang (language_minimal)
{
  m_data.arch = arch;
}

type_allocator::type_allocator (const struct type *type)
  : m_lang (type->language ())
{
  if (type->is_objfile_owned ())
    {
      m_is_objfile = true;
      m_data.objfile = type->objfile_owner ();
    }
  else
    m_data.arch = type->arch_owner ();
}

struct type *
type_allocator::new_type ()
{
  if (m_smash)
    return m_reuse;

  struct obstack *ob = (m_is_objfile ? objfile_type_obstack (m_data.objfile)
			: kivarch_obstack (m_data.arch));
  struct type *type = obstack_zalloc<struct type> (ob);
  type->main_type = obstack_zalloc<struct main_type> (ob);
  type->main_type->m_lang = m_lang;
  if (m_is_objfile)
    {
      type->set_owner (m_data.objfile);
      objfile_note_new_type (m_data.objfile);
    }
  else
    type->set_owner (m_data.arch);
  type->set_code (TYPE_CODE_UNDEF);
  type->chain = type;
  return type;
}

struct type *
type_allocator::new_type (enum type_code code, int bit, const char *name)
{
  struct type *type = new_type ();
  type->set_code (code);
  kiv_assert ((bit % TARGET_CHAR_BIT) == 0);
  type->set_length (bit / TARGET_CHAR_BIT);
  if (name != nullptr)
    type->set_name (type_obstack_strdup (type, name));
  return type;
}

struct kivarch *
type_allocator::arch ()
{
  if (m_smash)
    return m_reuse->arch ();
  if (m_is_objfile)
    return objfile_type_arch (m_data.objfile);
  return m_data.arch;
}

struct kivarch *
type::arch () const
{
  struct kivarch *arch;
  if (is_objfile_owned ())
    arch = objfile_type_arch (objfile_owner ());
  else
    arch = arch_owner ();
  kiv_assert (arch != nullptr);
  return arch;
}

void
type::set_code (type_code code)
{
  main_type->code = code;

  switch (code)
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_NAMESPACE:
      TYPE_SPECIFIC_FIELD (this) = TYPE_SPECIFIC_CPLUS_STUFF;
      main_type->type_specific.cplus_stuff
	= const_cast<cplus_struct_type *> (&cplus_struct_default);
      break;
    case TYPE_CODE_FLT:
      TYPE_SPECIFIC_FIELD (this) = TYPE_SPECIFIC_FLOATFORMAT;
      break;
    case TYPE_CODE_FUNC:
      TYPE_SPECIFIC_FIELD (this) = TYPE_SPECIFIC_FUNC;
      main_type->type_specific.func_stuff
	= (func_type *) type_obstack_zalloc (this, sizeof (func_type));
      break;
    case TYPE_CODE_FIXED_POINT:
      TYPE_SPECIFIC_FIELD (this) = TYPE_SPECIFIC_FIXED_POINT;
      allocate_fixed_point_type_info (this);
      break;
    default:
      break;
    }
}

void
type::alloc_fields (unsigned int nfields, bool init)
{
  set_num_fields (nfields);
  if (nfields == 0)
    {
      main_type->flds_bnds.fields = nullptr;
      return;
    }
  size_t size = nfields * sizeof (struct field);
  struct field *f = (struct field *) obstack_new_object (type_obstack (this),
							  size);
  if (init)
    memset ((void *) f, 0, size);
  main_type->flds_bnds.fields = f;
}

void
type::copy_fields (struct type *src)
{
  unsigned int nfields = src->num_fields ();
  alloc_fields (nfields, false);
  if (nfields != 0)
    memcpy ((void *) fields (), src->fields (),
	    nfields * sizeof (struct field));
}

void
type::copy_fields (std::vector<struct field> &src)
{
  unsigned int nfields = src.size ();
  alloc_fields (nfields, false);
  if (nfields != 0)
    memcpy ((void *) fields (), src.data (), nfields * sizeof (struct field));
}

range_bounds *
type::bounds () const
{
  switch (code ())
    {
    case TYPE_CODE_RANGE:
      return main_type->flds_bnds.bounds;
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRING:
      return index_type ()->bounds ();
    default:
      internal_error ("%s: type::bounds called on type with invalid code",
		      "bounds");
    }
}

ULONGEST
type::bit_stride () const
{
  if (code () == TYPE_CODE_ARRAY && field (0).bitsize () != 0)
    return field (0).bitsize ();
  return bounds ()->bit_stride ();
}

bool
type::bound_optimized_out () const
{
  switch (code ())
    {
    case TYPE_CODE_RANGE:
      return (bounds ()->low.kind () == PROP_OPTIMIZED_OUT
	      || bounds ()->high.kind () == PROP_OPTIMIZED_OUT);
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRING:
      return index_type ()->bound_optimized_out ();
    default:
      internal_error ("%s: type::bounds called on type with invalid code",
		      "bounds");
    }
}

unsigned
type::bit_size_differs_p () const
{
  return (TYPE_SPECIFIC_FIELD (this) == TYPE_SPECIFIC_INT
	  && main_type->type_specific.int_stuff.bit_size != 8 * length ());
}

void
type::set_bit_size_and_offset (unsigned short size, unsigned short offset)
{
  TYPE_SPECIFIC_FIELD (this) = TYPE_SPECIFIC_INT;
  main_type->type_specific.int_stuff.bit_size = size;
  main_type->type_specific.int_stuff.bit_offset = offset;
}

/* Dynamic properties.  */

dynamic_prop *
type::dyn_prop (dynamic_prop_node_kind kind) const
{
  for (dynamic_prop_list *node = main_type->dyn_prop_list; node != nullptr;
       node = node->next)
    if (node->prop_kind == kind)
      return &node->prop;
  return nullptr;
}

void
type::add_dyn_prop (dynamic_prop_node_kind kind, dynamic_prop prop)
{
  kiv_assert (this->is_objfile_owned ());
  dynamic_prop_list *node = (dynamic_prop_list *)
    type_obstack_zalloc (this, sizeof (dynamic_prop_list));
  node->prop_kind = kind;
  node->prop = prop;
  node->next = main_type->dyn_prop_list;
  main_type->dyn_prop_list = node;
}

void
type::remove_dyn_prop (dynamic_prop_node_kind kind)
{
  dynamic_prop_list **link = &main_type->dyn_prop_list;
  for (dynamic_prop_list *node = *link; node != nullptr;
       link = &node->next, node = node->next)
    if (node->prop_kind == kind)
      {
	*link = node->next;
	return;
      }
}

bool
operator== (const dynamic_prop &l, const dynamic_prop &r)
{
  if (l.kind () != r.kind ())
    return false;

  switch (l.kind ())
    {
    case PROP_UNDEFINED:
      return true;
    case PROP_CONST:
      return l.const_val () == r.const_val ();
    case PROP_ADDR_OFFSET:
    case PROP_LOCEXPR:
    case PROP_LOCLIST:
      return l.baton () == r.baton ();
    case PROP_VARIANT_PARTS:
      return l.variant_parts () == r.variant_parts ();
    case PROP_TYPE:
      return l.original_type () == r.original_type ();
    default:
      internal_error ("%s: unhandled dynamic_prop kind", __func__);
    }
}

bool
operator== (const range_bounds &l, const range_bounds &r)
{
  return (l.low == r.low
	  && l.high == r.high
	  && l.flag_upper_bound_is_count == r.flag_upper_bound_is_count
	  && l.flag_bound_evaluated == r.flag_bound_evaluated
	  && l.bias == r.bias);
}

/* Fixed point.  */

/* The records of architecture types live for the whole run.  Objfile
   types' records would be freed with their objfile; until the objfile
   subsystem offers a registry slot they are kept here too.  */
static std::vector<std::unique_ptr<fixed_point_type_info>> &
fixed_point_records ()
{
  static std::vector<std::unique_ptr<fixed_point_type_info>> records;
  return records;
}

void
allocate_fixed_point_type_info (struct type *type)
{
  std::unique_ptr<fixed_point_type_info> up (new fixed_point_type_info);
  fixed_point_type_info *info = up.get ();
  fixed_point_records ().push_back (std::move (up));
  type->set_fixed_point_info (info);
}

void
type::set_fixed_point_info (fixed_point_type_info *info)
{
  kiv_assert (this->code () == TYPE_CODE_FIXED_POINT);
  main_type->type_specific.fixed_point_info = info;
}

struct type *
type::fixed_point_type_base_type ()
{
  struct type *type = this;
  while (check_typedef (type)->code () == TYPE_CODE_RANGE)
    type = check_typedef (type)->target_type ();
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_FIXED_POINT);
  return type;
}

const kiv_mpq &
type::fixed_point_scaling_factor ()
{
  struct type *type = this->fixed_point_type_base_type ();
  kiv_assert (type->code () == TYPE_CODE_FIXED_POINT);
  kiv_assert (type->main_type->type_specific.fixed_point_info != nullptr);
  return type->main_type->type_specific.fixed_point_info->scaling_factor;
}

/* Until a language registry exists, arrays are array-like and strings
   string-like, as in C.  */

bool
type::is_string_like ()
{
  return code () == TYPE_CODE_STRING;
}

bool
type::is_array_like ()
{
  return code () == TYPE_CODE_ARRAY;
}

/* Copies.  */

struct type *
copy_type (const struct type *type)
{
  type_allocator alloc (type);
  struct type *new_type = alloc.new_type ();
  new_type->set_instance_flags (type->instance_flags ());
  new_type->set_length (type->length ());
  *new_type->main_type = *type->main_type;
  new_type->main_type->dyn_prop_list = nullptr;

  /* Copy the property list in order.  */
  dynamic_prop_list **tail = &new_type->main_type->dyn_prop_list;
  for (dynamic_prop_list *node = type->main_type->dyn_prop_list;
       node != nullptr; node = node->next)
    {
      dynamic_prop_list *copy = (dynamic_prop_list *)
	type_obstack_zalloc (new_type, sizeof (dynamic_prop_list));
      copy->prop_kind = node->prop_kind;
      copy->prop = node->prop;
      copy->next = nullptr;
      *tail = copy;
      tail = &copy->next;
    }
  return new_type;
}

struct type_pair
{
  struct type *old_type, *new_type;
};

static hashval_t
type_pair_hash (const void *item)
{
  const type_pair *pair = (const type_pair *) item;
  return htab_hash_pointer (pair->old_type);
}

static int
type_pair_eq (const void *item_lhs, const void *item_rhs)
{
  const type_pair *lhs = (const type_pair *) item_lhs;
  const type_pair *rhs = (const type_pair *) item_rhs;
  return lhs->old_type == rhs->old_type;
}

static void
type_pair_del (void *item)
{
  delete (type_pair *) item;
}

htab *
create_copied_types_hash ()
{
  return htab_create_alloc (1, type_pair_hash, type_pair_eq, type_pair_del,
			    xcalloc, rpl_free);
}

static char *
heap_strdup (const char *s)
{
  return s == nullptr ? nullptr : xstrdup (s);
}

struct type *
copy_type_recursive (struct type *type, htab *copied_types)
{
  if (!type->is_objfile_owned ())
    return type;

  type_pair pair { type, nullptr };
  void **slot = htab_find_slot (copied_types, &pair, HTAB_INSERT);
  if (*slot != nullptr)
    return ((type_pair *) *slot)->new_type;

  struct kivarch *arch = type->arch ();
  kiv_assert (arch != nullptr);

  struct type *new_type = type_allocator (arch).new_type ();

  /* Enter the pair before recursing, so that cycles end.  */
  *slot = new type_pair { type, new_type };

  *new_type->main_type = *type->main_type;
  new_type->set_owner (arch);
  if (type->name () != nullptr)
    new_type->set_name (heap_strdup (type->name ()));
  new_type->set_instance_flags (type->instance_flags ());
  new_type->set_length (type->length ());

  unsigned nfields = type->num_fields ();
  if (type->code () != TYPE_CODE_RANGE
      && !(type->code () == TYPE_CODE_COMPLEX)
      && nfields != 0)
    {
      new_type->alloc_fields (nfields, true);
      for (unsigned i = 0; i < nfields; i++)
	{
	  struct field &src = type->field (i);
	  struct field &dst = new_type->field (i);
	  dst.set_is_artificial (src.is_artificial ());
	  dst.set_bitsize (src.bitsize ());
	  if (src.type () != nullptr)
	    dst.set_type (copy_type_recursive (src.type (), copied_types));
	  if (src.name () != nullptr)
	    dst.set_name (heap_strdup (src.name ()));
	  switch (src.loc_kind ())
	    {
	    case FIELD_LOC_KIND_BITPOS:
	      dst.set_loc_bitpos (src.loc_bitpos ());
	      break;
	    case FIELD_LOC_KIND_ENUMVAL:
	      dst.set_loc_enumval (src.loc_enumval ());
	      break;
	    case FIELD_LOC_KIND_PHYSADDR:
	      dst.set_loc_physaddr (src.loc_physaddr ());
	      break;
	    case FIELD_LOC_KIND_PHYSNAME:
	      dst.set_loc_physname (heap_strdup (src.loc_physname ()));
	      break;
	    case FIELD_LOC_KIND_DWARF_BLOCK:
	      dst.set_loc_dwarf_block (src.loc_dwarf_block ());
	      break;
	    default:
	      internal_error ("Unexpected type field location kind: %d",
			      src.loc_kind ());
	    }
	}
    }
  else if (type->code () != TYPE_CODE_RANGE)
    new_type->main_type->flds_bnds.fields = nullptr;

  if (type->code () == TYPE_CODE_RANGE)
    {
      range_bounds *bounds = (range_bounds *)
	type_obstack_zalloc (new_type, sizeof (range_bounds));
      *bounds = *type->bounds ();
      new_type->set_bounds (bounds);
    }

  new_type->main_type->dyn_prop_list = nullptr;
  dynamic_prop_list **tail = &new_type->main_type->dyn_prop_list;
  for (dynamic_prop_list *node = type->main_type->dyn_prop_list;
       node != nullptr; node = node->next)
    {
      dynamic_prop_list *copy = (dynamic_prop_list *)
	type_obstack_zalloc (new_type, sizeof (dynamic_prop_list));
      *copy = *node;
      copy->next = nullptr;
      *tail = copy;
      tail = &copy->next;
    }

  if (type->target_type () != nullptr)
    new_type->set_target_type (copy_type_recursive (type->target_type (),
						    copied_types));

  switch (TYPE_SPECIFIC_FIELD (type))
    {
    case TYPE_SPECIFIC_NONE:
      break;
    case TYPE_SPECIFIC_CPLUS_STUFF:
      new_type->main_type->type_specific.cplus_stuff
	= const_cast<cplus_struct_type *> (&cplus_struct_default);
      break;
    case TYPE_SPECIFIC_TROSK_STUFF:
      new_type->main_type->type_specific.trosk_stuff
	= const_cast<trosk_aux_type *> (&trosk_aux_default);
      break;
    case TYPE_SPECIFIC_FLOATFORMAT:
      break;
    case TYPE_SPECIFIC_FUNC:
      {
	func_type *f = (func_type *) type_obstack_zalloc (new_type,
							  sizeof (func_type));
	f->calling_convention = TYPE_CALLING_CONVENTION (type);
	f->is_noreturn = TYPE_NO_RETURN (type);
	TYPE_FUNC_STUFF (new_type) = f;
      }
      break;
    case TYPE_SPECIFIC_SELF_TYPE:
      new_type->main_type->type_specific.self_type
	= copy_type_recursive (type->main_type->type_specific.self_type,
			       copied_types);
      break;
    case TYPE_SPECIFIC_INT:
      break;
    case TYPE_SPECIFIC_FIXED_POINT:
      allocate_fixed_point_type_info (new_type);
      new_type->main_type->type_specific.fixed_point_info->scaling_factor
	= type->main_type->type_specific.fixed_point_info->scaling_factor;
      break;
    }

  return new_type;
}

/* C++ class data.  */

void
allocate_cplus_struct_type (struct type *type)
{
  if (HAVE_CPLUS_STRUCT (type))
    return;
  TYPE_SPECIFIC_FIELD (type) = TYPE_SPECIFIC_CPLUS_STUFF;
  TYPE_CPLUS_SPECIFIC (type) = (cplus_struct_type *)
    type_obstack_zalloc (type, sizeof (cplus_struct_type));
  TYPE_CPLUS_SPECIFIC (type)->vptr_fieldno = -1;
}

int
internal_type_vptr_fieldno (struct type *type)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_STRUCT
	      || type->code () == TYPE_CODE_UNION);
  if (!HAVE_CPLUS_STRUCT (type))
    return -1;
  return TYPE_CPLUS_SPECIFIC (type)->vptr_fieldno;
}

void
set_type_vptr_fieldno (struct type *type, int fieldno)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_STRUCT
	      || type->code () == TYPE_CODE_UNION);
  if (!HAVE_CPLUS_STRUCT (type))
    allocate_cplus_struct_type (type);
  TYPE_CPLUS_SPECIFIC (type)->vptr_fieldno = fieldno;
}

struct type *
internal_type_vptr_basetype (struct type *type)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_STRUCT
	      || type->code () == TYPE_CODE_UNION);
  kiv_assert (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_CPLUS_STUFF);
  return TYPE_CPLUS_SPECIFIC (type)->vptr_basetype;
}

void
set_type_vptr_basetype (struct type *type, struct type *basetype)
{
  type = check_typedef (type);
  kiv_assert (type->code () == TYPE_CODE_STRUCT
	      || type->code () == TYPE_CODE_UNION);
  if (!HAVE_CPLUS_STRUCT (type))
    allocate_cplus_struct_type (type);
  TYPE_CPLUS_SPECIFIC (type)->vptr_basetype = basetype;
}

int
get_vptr_fieldno (struct type *type, struct type **basetypep)
{
  type = check_typedef (type);

  if (HAVE_CPLUS_STRUCT (type) && TYPE_CPLUS_SPECIFIC (type)->vptr_fieldno >= 0)
    {
      if (basetypep != nullptr)
	*basetypep = TYPE_CPLUS_SPECIFIC (type)->vptr_basetype;
      return TYPE_CPLUS_SPECIFIC (type)->vptr_fieldno;
    }

  int nbases = (HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0);
  for (int i = 0; i < nbases; i++)
    {
      struct type *basetype;
      int fieldno = get_vptr_fieldno (check_typedef (type->field (i).type ()),
				      &basetype);
      if (fieldno >= 0)
	{
	  /* Types of different owners may live for different times, so
	     the answer is cached only within one owner.  */
	  if (type->objfile_owner () == basetype->objfile_owner ()
	      && type->arch_owner () == basetype->arch_owner ())
	    {
	      set_type_vptr_fieldno (type, fieldno);
	      set_type_vptr_basetype (type, basetype);
	    }
	  if (basetypep != nullptr)
	    *basetypep = basetype;
	  return fieldno;
	}
    }
  return -1;
}

struct type *
internal_type_self_type (struct type *type)
{
  switch (type->code ())
    {
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_MEMBERPTR:
      if (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_NONE)
	return nullptr;
      kiv_assert (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_SELF_TYPE);
      return type->main_type->type_specific.self_type;
    case TYPE_CODE_METHOD:
      if (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_NONE)
	return nullptr;
      kiv_assert (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_FUNC);
      return TYPE_FUNC_STUFF (type)->self_type;
    default:
      internal_error ("%s: bad type", __func__);
    }
}

void
set_type_self_type (struct type *type, struct type *self_type)
{
  switch (type->code ())
    {
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_MEMBERPTR:
      if (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_NONE)
	TYPE_SPECIFIC_FIELD (type) = TYPE_SPECIFIC_SELF_TYPE;
      kiv_assert (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_SELF_TYPE);
      type->main_type->type_specific.self_type = self_type;
      break;
    case TYPE_CODE_METHOD:
      if (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_NONE)
	{
	  TYPE_SPECIFIC_FIELD (type) = TYPE_SPECIFIC_FUNC;
	  TYPE_FUNC_STUFF (type) = (func_type *)
	    type_obstack_zalloc (type, sizeof (func_type));
	}
      kiv_assert (TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_FUNC);
      TYPE_FUNC_STUFF (type)->self_type = self_type;
      break;
    default:
      internal_error ("%s: bad type", __func__);
    }
}

void
allocate_trosk_aux_type (struct type *type)
{
  TYPE_SPECIFIC_FIELD (type) = TYPE_SPECIFIC_TROSK_STUFF;
  type->main_type->type_specific.trosk_stuff = (trosk_aux_type *)
    type_obstack_zalloc (type, sizeof (trosk_aux_type));
}

struct type *
get_target_type (struct type *type)
{
  if (type != nullptr)
    {
      type = type->target_type ();
      if (type != nullptr)
	type = check_typedef (type);
    }
  return type;
}

unsigned int
type_length_units (struct type *type)
{
  int unit_size = kivarch_addressable_memory_unit_size (type->arch ());
  return type->length () / unit_size;
}

/* Derived types.  */

/* Rebuild TYPE in place: clear its main type but keep the owner, and
   make it alone in a new ring.  */

static void
smash_type (struct type *type)
{
  bool objfile_owned = type->is_objfile_owned ();
  struct objfile *objfile = type->objfile_owner ();
  struct kivarch *arch = type->arch_owner ();
  unsigned lang = type->language ();

  memset (type->main_type, 0, sizeof (struct main_type));
  if (objfile_owned)
    type->set_owner (objfile);
  else
    type->set_owner (arch);
  type->main_type->m_lang = lang;
  type->chain = type;
}

struct type *
make_pointer_type (struct type *type, struct type **typeptr)
{
  struct type *ntype = type->pointer_type;

  if (ntype != nullptr)
    {
      if (typeptr == nullptr)
	return ntype;
      else if (*typeptr == nullptr)
	{
	  *typeptr = ntype;
	  return ntype;
	}
    }

  if (typeptr == nullptr || *typeptr == nullptr)
    {
      ntype = type_allocator (type).new_type ();
      if (typeptr != nullptr)
	*typeptr = ntype;
    }
  else
    {
      /* Rebuild the storage in place, keeping its ring.  */
      ntype = *typeptr;
      struct type *chain = ntype->chain;
      smash_type (ntype);
      ntype->chain = chain;
    }

  ntype->set_target_type (type);
  type->pointer_type = ntype;
  ntype->set_length (kivarch_ptr_bit (type->arch ()) / TARGET_CHAR_BIT);
  ntype->set_code (TYPE_CODE_PTR);
  ntype->set_is_unsigned (true);

  for (struct type *chain = ntype->chain; chain != ntype; chain = chain->chain)
    chain->set_length (ntype->length ());

  return ntype;
}

struct type *
lookup_pointer_type (struct type *type)
{
  return make_pointer_type (type, nullptr);
}

struct type *
make_reference_type (struct type *type, struct type **typeptr,
		     enum type_code refcode)
{
  kiv_assert (refcode == TYPE_CODE_REF || refcode == TYPE_CODE_RVALUE_REF);

  struct type **cache = (refcode == TYPE_CODE_REF ? &type->reference_type
			 : &type->rvalue_reference_type);
  struct type *ntype = *cache;

  if (ntype != nullptr)
    {
      if (typeptr == nullptr)
	return ntype;
      else if (*typeptr == nullptr)
	{
	  *typeptr = ntype;
	  return ntype;
	}
    }

  if (typeptr == nullptr || *typeptr == nullptr)
    {
      ntype = type_allocator (type).new_type ();
      if (typeptr != nullptr)
	*typeptr = ntype;
    }
  else
    {
      ntype = *typeptr;
      struct type *chain = ntype->chain;
      smash_type (ntype);
      ntype->chain = chain;
    }

  ntype->set_target_type (type);
  *cache = ntype;
  ntype->set_length (kivarch_ptr_bit (type->arch ()) / TARGET_CHAR_BIT);
  ntype->set_code (refcode);

  for (struct type *chain = ntype->chain; chain != ntype; chain = chain->chain)
    chain->set_length (ntype->length ());

  return ntype;
}

struct type *
lookup_reference_type (struct type *type, enum type_code refcode)
{
  return make_reference_type (type, nullptr, refcode);
}

struct type *
lookup_lvalue_reference_type (struct type *type)
{
  return lookup_reference_type (type, TYPE_CODE_REF);
}

struct type *
lookup_rvalue_reference_type (struct type *type)
{
  return lookup_reference_type (type, TYPE_CODE_RVALUE_REF);
}

struct type *
make_function_type (struct type *type, struct type **typeptr)
{
  struct type *ntype;

  if (typeptr == nullptr || *typeptr == nullptr)
    {
      ntype = type_allocator (type).new_type ();
      if (typeptr != nullptr)
	*typeptr = ntype;
    }
  else
    {
      ntype = *typeptr;
      smash_type (ntype);
    }

  ntype->set_target_type (type);
  ntype->set_length (1);
  ntype->set_code (TYPE_CODE_FUNC);
  return ntype;
}

struct type *
lookup_function_type (struct type *type)
{
  return make_function_type (type, nullptr);
}

struct type *
lookup_function_type_with_arguments (struct type *type, int nparams,
				     struct type **param_types)
{
  struct type *fn = make_function_type (type, nullptr);

  if (nparams > 0)
    {
      if (param_types[nparams - 1] == nullptr)
	{
	  --nparams;
	  fn->set_has_varargs (true);
	}
      else if (check_typedef (param_types[nparams - 1])->code ()
	       == TYPE_CODE_VOID)
	{
	  --nparams;
	  kiv_assert (nparams == 0);
	  fn->set_is_prototyped (true);
	}
      else
	fn->set_is_prototyped (true);
    }

  fn->alloc_fields (nparams, true);
  for (int i = 0; i < nparams; ++i)
    fn->field (i).set_type (param_types[i]);

  return fn;
}

void
smash_to_method_type (struct type *type, struct type *self_type,
		      struct type *to_type, struct field *args, int nargs,
		      int varargs)
{
  smash_type (type);
  type->set_code (TYPE_CODE_METHOD);
  type->set_target_type (to_type);
  set_type_self_type (type, self_type);
  type->set_fields (args);
  type->set_num_fields (nargs);
  if (varargs)
    type->set_has_varargs (true);
  type->set_length (1);
}

void
smash_to_memberptr_type (struct type *type, struct type *self_type,
			 struct type *to_type)
{
  smash_type (type);
  type->set_code (TYPE_CODE_MEMBERPTR);
  type->set_target_type (to_type);
  set_type_self_type (type, self_type);
  type->set_length (kivarch_ptr_bit (to_type->arch ()) / TARGET_CHAR_BIT);
}

struct type *
lookup_memberptr_type (struct type *to_type, struct type *domain)
{
  struct type *mtype = type_allocator (to_type).new_type ();
  smash_to_memberptr_type (mtype, domain, to_type);
  return mtype;
}

/* The size of a pointer to member function under the C++ ABI: two
   words (function pointer or virtual-table offset, and this
   adjustment).  */

static ULONGEST
cplus_method_ptr_size_1 (struct type *to_type)
{
  return 2 * kivarch_ptr_bit (to_type->arch ()) / TARGET_CHAR_BIT;
}

void
smash_to_methodptr_type (struct type *type, struct type *to_type)
{
  smash_type (type);
  type->set_code (TYPE_CODE_METHODPTR);
  type->set_target_type (to_type);
  set_type_self_type (type, TYPE_SELF_TYPE (to_type));
  type->set_length (cplus_method_ptr_size_1 (to_type));
}

struct type *
lookup_methodptr_type (struct type *to_type)
{
  struct type *mtype = type_allocator (to_type).new_type ();
  smash_to_methodptr_type (mtype, to_type);
  return mtype;
}

/* Qualified variants.  */

struct type *
make_qualified_type (struct type *type, type_instance_flags new_flags,
		     struct type *storage)
{
  struct type *ntype = type;
  do
    {
      if (ntype->instance_flags () == new_flags)
	return ntype;
      ntype = ntype->chain;
    }
  while (ntype != type);

  if (storage == nullptr)
    {
      ntype = (struct type *) type_obstack_zalloc (type, sizeof (struct type));
    }
  else
    {
      kiv_assert (type->objfile_owner () == storage->objfile_owner ());
      ntype = storage;
    }

  ntype->main_type = type->main_type;
  ntype->pointer_type = nullptr;
  ntype->reference_type = nullptr;
  ntype->rvalue_reference_type = nullptr;

  ntype->chain = type->chain;
  type->chain = ntype;

  ntype->set_instance_flags (new_flags);
  ntype->set_length (type->length ());
  return ntype;
}

struct type *
make_cv_type (int cnst, int voltl, struct type *type, struct type **typeptr)
{
  type_instance_flags new_flags = (type->instance_flags ()
				   & ~(TYPE_INSTANCE_FLAG_CONST
				       | TYPE_INSTANCE_FLAG_VOLATILE));
  if (cnst)
    new_flags |= TYPE_INSTANCE_FLAG_CONST;
  if (voltl)
    new_flags |= TYPE_INSTANCE_FLAG_VOLATILE;

  struct type *storage = nullptr;
  if (typeptr != nullptr && *typeptr != nullptr)
    {
      kiv_assert ((*typeptr)->objfile_owner () == type->objfile_owner ());
      storage = *typeptr;
    }

  struct type *ntype = make_qualified_type (type, new_flags, storage);
  if (typeptr != nullptr)
    *typeptr = ntype;
  return ntype;
}

struct type *
make_restrict_type (struct type *type)
{
  return make_qualified_type (type,
			      type->instance_flags ()
			      | TYPE_INSTANCE_FLAG_RESTRICT,
			      nullptr);
}

struct type *
make_atomic_type (struct type *type)
{
  return make_qualified_type (type,
			      type->instance_flags ()
			      | TYPE_INSTANCE_FLAG_ATOMIC,
			      nullptr);
}

struct type *
make_unqualified_type (struct type *type)
{
  return make_qualified_type (type,
			      type->instance_flags ()
			      & ~(TYPE_INSTANCE_FLAG_CONST
				  | TYPE_INSTANCE_FLAG_VOLATILE
				  | TYPE_INSTANCE_FLAG_RESTRICT),
			      nullptr);
}

struct type *
make_type_with_address_space (struct type *type,
			      type_instance_flags space_flag)
{
  type_instance_flags new_flags
    = ((type->instance_flags ()
	& (TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE
	   | TYPE_INSTANCE_FLAG_NOTTEXT | TYPE_INSTANCE_FLAG_RESTRICT
	   | TYPE_INSTANCE_FLAG_ATOMIC))
       | space_flag);
  return make_qualified_type (type, new_flags, nullptr);
}

type_instance_flags
address_space_name_to_type_instance_flags (struct kivarch *arch,
					   const char *space_identifier)
{
  type_instance_flags type_flags;

  if (!strcmp (space_identifier, "code"))
    return TYPE_INSTANCE_FLAG_CODE_SPACE;
  else if (!strcmp (space_identifier, "data"))
    return TYPE_INSTANCE_FLAG_DATA_SPACE;
  else if (kivarch_address_class_name_to_type_flags_p (arch)
	   && kivarch_address_class_name_to_type_flags (arch,
							 space_identifier,
							 &type_flags))
    return type_flags;
  else
    error ("Unknown address space specifier: \"%s\"", space_identifier);
}

const char *
address_space_type_instance_flags_to_name (struct kivarch *arch,
					   type_instance_flags space_flag)
{
  if (space_flag & TYPE_INSTANCE_FLAG_CODE_SPACE)
    return "code";
  else if (space_flag & TYPE_INSTANCE_FLAG_DATA_SPACE)
    return "data";
  else if ((space_flag & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL)
	   && kivarch_address_class_type_flags_to_name_p (arch))
    return kivarch_address_class_type_flags_to_name (arch, space_flag);
  else
    return nullptr;
}

void
replace_type (struct type *ntype, struct type *type)
{
  kiv_assert (ntype->objfile_owner () == type->objfile_owner ());

  *ntype->main_type = *type->main_type;

  struct type *chain = ntype;
  do
    {
      kiv_assert (TYPE_ADDRESS_CLASS_ALL (chain) == 0);
      chain->set_length (type->length ());
      chain = chain->chain;
    }
  while (ntype != chain);

  kiv_assert (ntype->instance_flags () == type->instance_flags ());
}

/* Ranges, arrays, strings, sets and vectors.  */

struct type *
create_range_type (type_allocator &alloc, struct type *index_type,
		   const dynamic_prop *low_bound,
		   const dynamic_prop *high_bound, LONGEST bias)
{
  kiv_assert (index_type->code () != TYPE_CODE_VOID);
  kiv_assert (index_type->length () > 0);

  struct type *result_type = alloc.new_type ();
  result_type->set_code (TYPE_CODE_RANGE);
  result_type->set_target_type (index_type);
  if (index_type->is_stub ())
    result_type->set_target_is_stub (true);
  else
    result_type->set_length (check_typedef (index_type)->length ());

  range_bounds *bounds = (range_bounds *)
    type_obstack_zalloc (result_type, sizeof (range_bounds));
  bounds->low = *low_bound;
  bounds->high = *high_bound;
  bounds->bias = bias;
  bounds->stride.set_const_val (0);
  result_type->set_bounds (bounds);

  if (index_type->code () == TYPE_CODE_FIXED_POINT)
    result_type->set_is_unsigned (index_type->is_unsigned ());
  else if (index_type->is_unsigned ())
    result_type->set_is_unsigned (true);
  else if (low_bound->is_constant () && low_bound->const_val () >= 0)
    {
      /* An empty range with a negative high bound stays signed.  */
      result_type->set_is_unsigned (!(high_bound->is_constant ()
				      && high_bound->const_val () < 0));
    }

  result_type->set_endianity_is_not_default
    (index_type->endianity_is_not_default ());

  return result_type;
}

struct type *
create_range_type_with_stride (type_allocator &alloc,
			       struct type *index_type,
			       const dynamic_prop *low_bound,
			       const dynamic_prop *high_bound,
			       LONGEST bias, const dynamic_prop *stride,
			       bool byte_stride_p)
{
  struct type *result_type = create_range_type (alloc, index_type, low_bound,
						high_bound, bias);
  kiv_assert (stride != nullptr);
  result_type->bounds ()->stride = *stride;
  result_type->bounds ()->flag_is_byte_stride = byte_stride_p;
  return result_type;
}

struct type *
create_static_range_type (type_allocator &alloc, struct type *index_type,
			  LONGEST low_bound, LONGEST high_bound)
{
  dynamic_prop low, high;
  low.set_const_val (low_bound);
  high.set_const_val (high_bound);
  return create_range_type (alloc, index_type, &low, &high, 0);
}

bool
update_static_array_size (struct type *type)
{
  kiv_assert (type->code () == TYPE_CODE_ARRAY);

  struct type *range_type = type->index_type ();

  if (type->dyn_prop (DYN_PROP_BYTE_STRIDE) != nullptr)
    return false;
  if (!range_type->bounds ()->low.is_constant ()
      || !range_type->bounds ()->high.is_constant ()
      || !range_type->bounds ()->stride.is_constant ())
    return false;
  if (type_not_associated (type) || type_not_allocated (type))
    return false;

  struct type *element_type = check_typedef (type->target_type ());
  int stride = (int) type->bit_stride ();
  LONGEST low_bound, high_bound;

  if (!get_discrete_bounds (range_type, &low_bound, &high_bound))
    low_bound = high_bound = 0;

  /* Bounds come from debugging information and may be hostile: the
     count and the length are computed without signed overflow, and a
     length that does not fit saturates, so that no value of the type can
     ever be allocated (max-value-size refuses it) instead of a wrapped,
     too small length letting readers run past the contents.  */
  if (high_bound < low_bound)
    type->set_length (0);
  else
    {
      ULONGEST count = (ULONGEST) high_bound - (ULONGEST) low_bound + 1;
      ULONGEST length;
      if (stride != 0)
	{
	  ULONGEST bits;
	  if (count == 0
	      || __builtin_mul_overflow (count,
					 (ULONGEST) std::abs ((LONGEST) stride),
					 &bits)
	      || bits > ~(ULONGEST) 0 - 7)
	    length = ~(ULONGEST) 0;
	  else
	    length = (bits + 7) / 8;
	}
      else if (count == 0
	       || __builtin_mul_overflow (element_type->length (), count,
					  &length))
	length = ~(ULONGEST) 0;
      type->set_length (length);
    }

  /* Outer dimensions of a packed or multi-dimensional array step over
     whole sub-arrays.  */
  LONGEST elt_low, elt_high;
  if (element_type->code () == TYPE_CODE_ARRAY
      && (stride != 0 || element_type->is_multi_dimensional ())
      && element_type->length () != 0
      && element_type->field (0).bitsize () != 0
      && get_array_bounds (element_type, &elt_low, &elt_high)
      && elt_high >= elt_low)
    type->field (0).set_bitsize ((unsigned) ((elt_high - elt_low + 1)
					      * element_type->field (0)
					      .bitsize ()));

  return true;
}

struct type *
create_array_type_with_stride (type_allocator &alloc,
			       struct type *element_type,
			       struct type *range_type,
			       struct dynamic_prop *byte_stride_prop,
			       unsigned int bit_stride)
{
  if (byte_stride_prop != nullptr && byte_stride_prop->is_constant ())
    {
      bit_stride = (unsigned) (byte_stride_prop->const_val () * 8);
      byte_stride_prop = nullptr;
    }

  struct type *result_type = alloc.new_type ();
  result_type->set_code (TYPE_CODE_ARRAY);
  result_type->set_target_type (element_type);
  result_type->alloc_fields (1, true);
  result_type->set_index_type (range_type);

  if (byte_stride_prop != nullptr)
    result_type->add_dyn_prop (DYN_PROP_BYTE_STRIDE, *byte_stride_prop);
  else if (bit_stride > 0)
    result_type->field (0).set_bitsize (bit_stride);

  if (!update_static_array_size (result_type))
    result_type->set_length (0);

  /* A length of zero is retried by check_typedef.  */
  if (result_type->length () == 0)
    result_type->set_target_is_stub (true);

  return result_type;
}

struct type *
create_array_type (type_allocator &alloc, struct type *element_type,
		   struct type *range_type)
{
  return create_array_type_with_stride (alloc, element_type, range_type,
					nullptr, 0);
}

struct type *
lookup_array_range_type (struct type *element_type, LONGEST low_bound,
			 LONGEST high_bound)
{
  struct type *index_type = builtin_type (element_type->arch ())->builtin_int;
  type_allocator alloc (element_type);
  struct type *range_type = create_static_range_type (alloc, index_type,
						      low_bound, high_bound);
  return create_array_type (alloc, element_type, range_type);
}

struct type *
create_string_type (type_allocator &alloc, struct type *string_char_type,
		    struct type *range_type)
{
  struct type *result_type = create_array_type (alloc, string_char_type,
						range_type);
  result_type->set_code (TYPE_CODE_STRING);
  return result_type;
}

struct type *
lookup_string_range_type (struct type *string_char_type, LONGEST low_bound,
			  LONGEST high_bound)
{
  struct type *result_type = lookup_array_range_type (string_char_type,
						      low_bound, high_bound);
  result_type->set_code (TYPE_CODE_STRING);
  return result_type;
}

struct type *
create_set_type (type_allocator &alloc, struct type *domain_type)
{
  struct type *result_type = alloc.new_type ();
  result_type->set_code (TYPE_CODE_SET);
  result_type->alloc_fields (1, true);
  result_type->field (0).set_type (domain_type);

  if (!domain_type->is_stub ())
    {
      LONGEST low_bound, high_bound, bit_length;

      if (!get_discrete_bounds (domain_type, &low_bound, &high_bound))
	low_bound = high_bound = 0;

      bit_length = high_bound - low_bound + 1;
      result_type->set_length ((bit_length + TARGET_CHAR_BIT - 1)
			       / TARGET_CHAR_BIT);
      if (low_bound >= 0)
	result_type->set_is_unsigned (true);
    }

  return result_type;
}

void
make_vector_type (struct type *array_type)
{
  struct type *inner_array = array_type;
  while (inner_array->target_type ()->code () == TYPE_CODE_ARRAY)
    inner_array = inner_array->target_type ();

  struct type *elt_type = inner_array->target_type ();
  if (elt_type->code () == TYPE_CODE_INT)
    {
      type_instance_flags flags
	= elt_type->instance_flags () | TYPE_INSTANCE_FLAG_NOTTEXT;
      elt_type = make_qualified_type (elt_type, flags, nullptr);
      inner_array->set_target_type (elt_type);
    }

  array_type->set_is_vector (true);
}

struct type *
init_vector_type (struct type *elt_type, int n)
{
  struct type *array_type = lookup_array_range_type (elt_type, 0, n - 1);
  make_vector_type (array_type);
  return array_type;
}

/* Lookups by name in the symbol tables.  */

static struct type *
lookup_named_type (const char *name, const struct block *block,
		   domain_search_flags domain)
{
  struct symbol *sym = lookup_symbol (name, block, domain, nullptr).symbol;
  return sym != nullptr ? sym->type () : nullptr;
}

struct type *
lookup_typename (const struct language_defn *language, const char *name,
		 const struct block *block, int noerr)
{
  struct symbol *sym
    = (language != nullptr
       ? lookup_symbol_in_language (name, block, SEARCH_TYPE_DOMAIN,
				    language->la_language, nullptr).symbol
       : lookup_symbol (name, block, SEARCH_TYPE_DOMAIN, nullptr).symbol);
  struct type *type = sym != nullptr ? sym->type () : nullptr;

  /* The language's primitive types have no symbols.  */
  if (type == nullptr && language != nullptr)
    {
      struct kivarch *arch = get_current_arch ();
      if (arch != nullptr)
	type = language_lookup_primitive_type (language, arch, name);
    }

  if (type != nullptr)
    {
      check_typedef (type);
      return type;
    }
  if (noerr)
    return nullptr;
  error ("No type named %s.", name);
}

struct type *
lookup_unsigned_typename (const struct language_defn *language,
			  const char *name)
{
  std::string uns = std::string ("unsigned ") + name;
  return lookup_typename (language, uns.c_str (), nullptr, 0);
}

struct type *
lookup_signed_typename (const struct language_defn *language,
			const char *name)
{
  if (strcmp (name, "char") == 0)
    return lookup_typename (language, "signed char", nullptr, 0);
  return lookup_typename (language, name, nullptr, 0);
}

struct type *
lookup_struct (const char *name, const struct block *block)
{
  struct type *type = lookup_named_type (name, block, SEARCH_STRUCT_DOMAIN);
  if (type == nullptr)
    error ("No struct type named %s.", name);
  if (type->code () != TYPE_CODE_STRUCT)
    error ("This context has class, union or enum %s, not a struct.", name);
  return type;
}

struct type *
lookup_union (const char *name, const struct block *block)
{
  struct type *type = lookup_named_type (name, block, SEARCH_STRUCT_DOMAIN);
  if (type == nullptr)
    error ("No union type named %s.", name);
  if (type->code () != TYPE_CODE_UNION)
    error ("This context has class, struct or enum %s, not a union.", name);
  return type;
}

struct type *
lookup_enum (const char *name, const struct block *block)
{
  struct type *type = lookup_named_type (name, block, SEARCH_STRUCT_DOMAIN);
  if (type == nullptr)
    error ("No enum type named %s.", name);
  if (type->code () != TYPE_CODE_ENUM)
    error ("This context has class, struct or union %s, not an enum.", name);
  return type;
}

struct type *
lookup_template_type (const char *name, struct type *type,
		      const struct block *block)
{
  std::string nam = std::string (name) + "<" + TYPE_SAFE_NAME (type) + " >";
  struct type *found = lookup_named_type (nam.c_str (), block,
					  SEARCH_STRUCT_DOMAIN);
  if (found == nullptr)
    error ("No template type named %s.", name);
  if (found->code () != TYPE_CODE_STRUCT)
    error ("This context has class, union or enum %s, not a struct.", name);
  return found;
}

extern std::string type_to_string (struct type *type);

struct_elt
lookup_struct_elt (struct type *type, const char *name, int noerr)
{
  for (;;)
    {
      type = check_typedef (type);
      if (type->code () != TYPE_CODE_PTR && type->code () != TYPE_CODE_REF)
	break;
      type = type->target_type ();
    }

  if (type->code () != TYPE_CODE_STRUCT && type->code () != TYPE_CODE_UNION)
    error ("Type %s is not a structure or union type.",
	   type_to_string (type).c_str ());

  int nbases = (HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0);
  for (int i = type->num_fields () - 1; i >= nbases; i--)
    {
      const char *t_field_name = type->field (i).name ();

      if (t_field_name != nullptr && t_field_name[0] != '\0')
	{
	  if (strcmp_iw (t_field_name, name) == 0)
	    return { &type->field (i), type->field (i).loc_bitpos () };
	}
      else
	{
	  struct_elt elt = lookup_struct_elt (type->field (i).type (), name, 1);
	  if (elt.field != nullptr)
	    {
	      elt.offset += type->field (i).loc_bitpos ();
	      return elt;
	    }
	}
    }

  for (int i = nbases - 1; i >= 0; i--)
    {
      struct_elt elt = lookup_struct_elt (type->field (i).type (), name, 1);
      if (elt.field != nullptr)
	return elt;
    }

  if (noerr)
    return { nullptr, 0 };

  error ("Type %s has no component named %s.",
	 type_to_string (type).c_str (), name);
}

struct type *
lookup_struct_elt_type (struct type *type, const char *name, int noerr)
{
  struct_elt elt = lookup_struct_elt (type, name, noerr);
  if (elt.field != nullptr)
    return elt.field->type ();
  return nullptr;
}

const char *
type_name_or_error (struct type *type)
{
  struct type *saved_type = type;
  type = check_typedef (type);

  const char *name = type->name ();
  if (name != nullptr)
    return name;

  name = saved_type->name ();
  struct objfile *objfile = saved_type->objfile_owner ();
  error ("Invalid anonymous type %s [in module %s], likely a defect in the"
	 " compiler's debugging information.",
	 name ? name : "<anonymous>",
	 objfile ? objfile_name (objfile) : "<arch>");
}
