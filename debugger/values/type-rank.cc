/* Overload ranking of argument conversions, shallow and deep type
   equality, class ancestry, the type dump, and the type settings.  */

#include "debugger/values/type.h"

#include "debugger/cli/command.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "debugger/values/kiv-mpz.h"
#include "debugger/values/value.h"
#include "libtorv/floatformat.h"

#include <cstring>
#include <set>
#include <unordered_set>
#include <utility>

unsigned int overload_debug = 0;
bool opaque_type_resolution = true;
bool strict_type_checking = true;

const struct rank LENGTH_MISMATCH_BADNESS = {100, 0};
const struct rank TOO_FEW_PARAMS_BADNESS = {100, 0};
const struct rank INCOMPATIBLE_TYPE_BADNESS = {100, 0};
const struct rank EXACT_MATCH_BADNESS = {0, 0};
const struct rank INTEGER_PROMOTION_BADNESS = {1, 0};
const struct rank FLOAT_PROMOTION_BADNESS = {1, 0};
const struct rank BASE_PTR_CONVERSION_BADNESS = {1, 0};
const struct rank CV_CONVERSION_BADNESS = {1, 0};
const struct rank INTEGER_CONVERSION_BADNESS = {2, 0};
const struct rank FLOAT_CONVERSION_BADNESS = {2, 0};
const struct rank INT_FLOAT_CONVERSION_BADNESS = {2, 0};
const struct rank VOID_PTR_CONVERSION_BADNESS = {2, 0};
const struct rank BOOL_CONVERSION_BADNESS = {3, 0};
const struct rank BASE_CONVERSION_BADNESS = {2, 0};
const struct rank REFERENCE_CONVERSION_BADNESS = {2, 0};
const struct rank REFERENCE_SEE_THROUGH_BADNESS = {0, 1};
const struct rank NS_POINTER_CONVERSION_BADNESS = {10, 0};
const struct rank NS_INTEGER_POINTER_CONVERSION_BADNESS = {3, 0};
const struct rank ZERO_POINTER_CONVERSION_BADNESS = {2, 0};
const struct rank ELLIPSIS_MATCH_BADNESS = {4, 0};

struct rank
sum_ranks (struct rank a, struct rank b)
{
  struct rank c;
  c.rank = a.rank + b.rank;
  c.subrank = a.subrank + b.subrank;
  return c;
}

int
compare_ranks (struct rank a, struct rank b)
{
  if (a.rank == b.rank)
    {
      if (a.subrank == b.subrank)
	return 0;
      if (a.subrank < b.subrank)
	return 1;
      return -1;
    }
  if (a.rank < b.rank)
    return 1;
  return -1;
}

int
compare_badness (const badness_vector &a, const badness_vector &b)
{
  if (a.size () != b.size ())
    return 1;

  bool found_pos = false, found_neg = false;
  bool a_invalid = false, b_invalid = false;

  for (size_t i = 0; i < a.size (); i++)
    {
      int tmp = compare_ranks (b[i], a[i]);
      if (tmp > 0)
	found_pos = true;
      else if (tmp < 0)
	found_neg = true;
      if (a[i].rank >= INVALID_CONVERSION)
	a_invalid = true;
      if (b[i].rank >= INVALID_CONVERSION)
	b_invalid = true;
    }

  if (a_invalid != b_invalid)
    return a_invalid ? 3 : 2;

  if (found_pos)
    return found_neg ? 1 : 3;
  return found_neg ? 2 : 0;
}

badness_vector
rank_function (kiv::array_view<struct type *> parms,
	       kiv::array_view<struct value *> args, bool varargs)
{
  badness_vector bv;
  size_t min_len = std::min (parms.size (), args.size ());

  bv.push_back ((args.size () != parms.size ()
		 && (!varargs || args.size () < parms.size ()))
		? LENGTH_MISMATCH_BADNESS : EXACT_MATCH_BADNESS);

  for (size_t i = 0; i < min_len; i++)
    bv.push_back (rank_one_type (parms[i], args[i]->type (), args[i]));

  for (size_t i = min_len; i < args.size (); i++)
    bv.push_back (varargs ? ELLIPSIS_MATCH_BADNESS : TOO_FEW_PARAMS_BADNESS);

  return bv;
}

/* Whether two integer type names name the same kind, by the words
   short, long and char.  */

static int
integer_types_same_name_p (const char *first, const char *second)
{
  for (const char *word : { "short", "long", "char" })
    {
      bool first_p = strstr (first, word) != nullptr;
      bool second_p = strstr (second, word) != nullptr;
      if (first_p && second_p)
	return 1;
      if (first_p != second_p)
	return 0;
    }
  return 1;
}

int
class_types_same_p (const struct type *a, const struct type *b)
{
  return (TYPE_MAIN_TYPE (a) == TYPE_MAIN_TYPE (b)
	  || (a->name () && b->name () && !strcmp (a->name (), b->name ())));
}

static int
distance_to_ancestor (struct type *base, struct type *dclass,
		      int public_only)
{
  base = check_typedef (base);
  dclass = check_typedef (dclass);

  if (class_types_same_p (base, dclass))
    return 0;

  int nbases = (HAVE_CPLUS_STRUCT (dclass) ? TYPE_N_BASECLASSES (dclass) : 0);
  for (int i = 0; i < nbases; i++)
    {
      if (public_only && !dclass->field (i).is_public ())
	continue;
      int d = distance_to_ancestor (base, dclass->field (i).type (),
				    public_only);
      if (d >= 0)
	return 1 + d;
    }
  return -1;
}

int
is_ancestor (struct type *base, struct type *dclass)
{
  return distance_to_ancestor (base, dclass, 0) >= 0;
}

int
is_public_ancestor (struct type *base, struct type *dclass)
{
  return distance_to_ancestor (base, dclass, 1) >= 0;
}

/* The offset of base class INDEX of TYPE in an object; set by the C++
   ABI layer.  Non-virtual bases are at their field position.  */

extern int baseclass_offset (struct type *type, int index,
			     const kiv_byte *valaddr, LONGEST embedded_offset,
			     CORE_ADDR address, const struct value *val);

__attribute__ ((weak)) int
baseclass_offset (struct type *type, int index, const kiv_byte *valaddr,
		  LONGEST embedded_offset, CORE_ADDR address,
		  const struct value *val)
{
  if (BASETYPE_VIA_VIRTUAL (type, index))
    error ("Virtual base class offsets need the C++ ABI support.");
  return type->field (index).loc_bitpos () / 8;
}

struct ancestor_search
{
  struct type *base;
  const kiv_byte *contents;
  CORE_ADDR address;
  const struct value *val;
  int count;
  LONGEST first_offset;
};

static void
count_ancestors (ancestor_search *s, struct type *type,
		 LONGEST embedded_offset)
{
  type = check_typedef (type);
  int nbases = (HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0);
  for (int i = 0; i < nbases && s->count < 2; ++i)
    {
      struct type *iter = check_typedef (type->field (i).type ());
      LONGEST this_offset = baseclass_offset (type, i, s->contents,
					      embedded_offset, s->address,
					      s->val);
      if (class_types_same_p (s->base, iter))
	{
	  if (s->count == 0)
	    {
	      s->count = 1;
	      s->first_offset = embedded_offset + this_offset;
	    }
	  else if (s->first_offset != embedded_offset + this_offset)
	    ++s->count;
	}
      else
	count_ancestors (s, iter, embedded_offset + this_offset);
    }
}

int
is_unique_ancestor (struct type *base, struct value *val)
{
  ancestor_search s { check_typedef (base),
		      val->contents_for_printing ().data (),
		      val->address (), val, 0, 0 };
  count_ancestors (&s, val->type (), val->embedded_offset ());
  return s.count == 1;
}

bool
types_equal (struct type *a, struct type *b)
{
  if (a == b)
    return true;

  if (a->code () == TYPE_CODE_TYPEDEF)
    a = check_typedef (a);
  if (b->code () == TYPE_CODE_TYPEDEF)
    b = check_typedef (b);
  if (a == b)
    return true;

  if (a->code () != b->code ())
    return false;

  if ((a->code () == TYPE_CODE_PTR || a->code () == TYPE_CODE_REF))
    return types_equal (a->target_type (), b->target_type ());

  if (a->name () && b->name () && strcmp (a->name (), b->name ()) == 0)
    return true;

  if (a->code () == TYPE_CODE_FUNC)
    {
      if (a->num_fields () != b->num_fields ())
	return false;
      if (!types_equal (a->target_type (), b->target_type ()))
	return false;
      for (unsigned i = 0; i < a->num_fields (); ++i)
	if (!types_equal (a->field (i).type (), b->field (i).type ()))
	  return false;
      return true;
    }

  if (a->code () == TYPE_CODE_ARRAY)
    return (types_equal (a->target_type (), b->target_type ())
	    && *a->bounds () == *b->bounds ());

  return false;
}

/* Deep equality.  */

static bool
compare_maybe_null_strings (const char *s, const char *t)
{
  if (s == nullptr || t == nullptr)
    return s == t;
  return strcmp (s, t) == 0;
}

typedef std::pair<struct type *, struct type *> type_equality_entry;

static bool
check_types_equal (struct type *type1, struct type *type2,
		   std::vector<type_equality_entry> *worklist)
{
  type1 = check_typedef (type1);
  type2 = check_typedef (type2);

  if (type1 == type2)
    return true;

  if (type1->code () != type2->code ()
      || type1->length () != type2->length ()
      || type1->is_unsigned () != type2->is_unsigned ()
      || type1->has_no_signedness () != type2->has_no_signedness ()
      || type1->endianity_is_not_default () != type2->endianity_is_not_default ()
      || type1->has_varargs () != type2->has_varargs ()
      || type1->is_vector () != type2->is_vector ()
      || type1->instance_flags () != type2->instance_flags ()
      || type1->num_fields () != type2->num_fields ())
    return false;

  if (!compare_maybe_null_strings (type1->name (), type2->name ()))
    return false;

  if (type1->code () == TYPE_CODE_RANGE)
    {
      if (!(*type1->bounds () == *type2->bounds ()))
	return false;
    }
  else
    {
      for (unsigned i = 0; i < type1->num_fields (); ++i)
	{
	  const struct field *field1 = &type1->field (i);
	  const struct field *field2 = &type2->field (i);

	  if (field1->is_artificial () != field2->is_artificial ()
	      || field1->bitsize () != field2->bitsize ()
	      || field1->loc_kind () != field2->loc_kind ())
	    return false;
	  if (!compare_maybe_null_strings (field1->name (), field2->name ()))
	    return false;
	  switch (field1->loc_kind ())
	    {
	    case FIELD_LOC_KIND_BITPOS:
	      if (field1->loc_bitpos () != field2->loc_bitpos ())
		return false;
	      break;
	    case FIELD_LOC_KIND_ENUMVAL:
	      if (field1->loc_enumval () != field2->loc_enumval ())
		return false;
	      /* Enumerators have no type.  */
	      continue;
	    case FIELD_LOC_KIND_PHYSADDR:
	      if (field1->loc_physaddr () != field2->loc_physaddr ())
		return false;
	      break;
	    case FIELD_LOC_KIND_PHYSNAME:
	      if (!compare_maybe_null_strings (field1->loc_physname (),
					       field2->loc_physname ()))
		return false;
	      break;
	    case FIELD_LOC_KIND_DWARF_BLOCK:
	      {
		dwarf_block_loc *block1 = field1->loc_dwarf_block ();
		dwarf_block_loc *block2 = field2->loc_dwarf_block ();
		if (block1->per_cu != block2->per_cu
		    || block1->size != block2->size
		    || memcmp (block1->data, block2->data, block1->size) != 0)
		  return false;
	      }
	      break;
	    default:
	      internal_error ("Unsupported field kind %d by check_types_equal",
			      field1->loc_kind ());
	    }

	  if (field1->type () != nullptr || field2->type () != nullptr)
	    {
	      if (field1->type () == nullptr || field2->type () == nullptr)
		return false;
	      worklist->emplace_back (field1->type (), field2->type ());
	    }
	}
    }

  if (type1->target_type () != nullptr)
    {
      if (type2->target_type () == nullptr)
	return false;
      worklist->emplace_back (type1->target_type (), type2->target_type ());
    }
  else if (type2->target_type () != nullptr)
    return false;

  return true;
}

struct type_pair_hash
{
  size_t operator() (const type_equality_entry &p) const
  {
    return std::hash<void *> () (p.first) * 31 + std::hash<void *> () (p.second);
  }
};

bool
types_deeply_equal (struct type *type1, struct type *type2)
{
  kiv_assert (type1 != NULL && type2 != NULL);

  if (type1 == type2)
    return true;

  std::vector<type_equality_entry> worklist;
  std::unordered_set<type_equality_entry, type_pair_hash> seen;

  worklist.emplace_back (type1, type2);
  while (!worklist.empty ())
    {
      type_equality_entry entry = worklist.back ();
      worklist.pop_back ();

      if (!seen.insert (entry).second)
	continue;

      if (!check_types_equal (entry.first, entry.second, &worklist))
	return false;
    }
  return true;
}

/* Ranking of one argument.  */

static struct rank rank_one_type_parm_ptr (struct type *parm,
					   struct type *arg,
					   struct value *value);

static struct rank
cv_rank (struct type *p, struct type *a)
{
  int cv = 0;
  if (p->is_const () != a->is_const ())
    cv |= CV_CONVERSION_CONST;
  if (p->is_volatile () != a->is_volatile ())
    cv |= CV_CONVERSION_VOLATILE;
  if (cv == 0)
    return EXACT_MATCH_BADNESS;
  struct rank r = CV_CONVERSION_BADNESS;
  r.subrank = cv;
  return r;
}

static struct rank
rank_one_type_parm_ptr (struct type *parm, struct type *arg,
			struct value *value)
{
  struct rank rank = {0, 0};

  switch (arg->code ())
    {
    case TYPE_CODE_PTR:
      if (parm->target_type ()->code () == TYPE_CODE_VOID)
	return VOID_PTR_CONVERSION_BADNESS;
      rank.subrank = distance_to_ancestor (parm->target_type (),
					   arg->target_type (), 0);
      if (rank.subrank >= 0)
	return sum_ranks (BASE_PTR_CONVERSION_BADNESS, rank);
      return INCOMPATIBLE_TYPE_BADNESS;
    case TYPE_CODE_ARRAY:
      {
	struct type *t1 = parm->target_type ();
	struct type *t2 = arg->target_type ();
	if (types_equal (t1, t2))
	  return cv_rank (t1, t2);
	return INCOMPATIBLE_TYPE_BADNESS;
      }
    case TYPE_CODE_FUNC:
      return rank_one_type (parm->target_type (), arg, nullptr);
    case TYPE_CODE_INT:
      if (value != nullptr && value->type ()->code () == TYPE_CODE_INT)
	{
	  if (value_as_long (value) == 0)
	    return ZERO_POINTER_CONVERSION_BADNESS;
	  if (!strict_type_checking)
	    return NS_INTEGER_POINTER_CONVERSION_BADNESS;
	}
      return INCOMPATIBLE_TYPE_BADNESS;
    default:
      return INCOMPATIBLE_TYPE_BADNESS;
    }
}

static struct rank
rank_one_type_parm_int (struct type *parm, struct type *arg)
{
  switch (arg->code ())
    {
    case TYPE_CODE_INT:
      if (arg->length () == parm->length ())
	{
	  if (parm->has_no_signedness ())
	    return (arg->has_no_signedness () ? EXACT_MATCH_BADNESS
		    : INTEGER_CONVERSION_BADNESS);
	  else if (parm->is_unsigned ())
	    {
	      if (arg->is_unsigned ())
		{
		  if (integer_types_same_name_p (parm->name (), arg->name ()))
		    return EXACT_MATCH_BADNESS;
		  else if (integer_types_same_name_p (arg->name (), "int")
			   && integer_types_same_name_p (parm->name (), "long"))
		    return INTEGER_PROMOTION_BADNESS;
		  else
		    return INTEGER_CONVERSION_BADNESS;
		}
	      return INTEGER_CONVERSION_BADNESS;
	    }
	  else if (!arg->has_no_signedness () && !arg->is_unsigned ())
	    {
	      if (integer_types_same_name_p (parm->name (), arg->name ()))
		return EXACT_MATCH_BADNESS;
	      else if (integer_types_same_name_p (arg->name (), "int")
		       && integer_types_same_name_p (parm->name (), "long"))
		return INTEGER_PROMOTION_BADNESS;
	      else
		return INTEGER_CONVERSION_BADNESS;
	    }
	  else
	    return INTEGER_CONVERSION_BADNESS;
	}
      else if (arg->length () < parm->length ())
	return INTEGER_PROMOTION_BADNESS;
      else
	return INTEGER_CONVERSION_BADNESS;
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_BOOL:
      if (arg->is_declared_class ())
	return INCOMPATIBLE_TYPE_BADNESS;
      return INTEGER_PROMOTION_BADNESS;
    case TYPE_CODE_FLT:
      return INT_FLOAT_CONVERSION_BADNESS;
    case TYPE_CODE_PTR:
      return NS_POINTER_CONVERSION_BADNESS;
    default:
      return INCOMPATIBLE_TYPE_BADNESS;
    }
}

static struct rank
rank_char_same_length (struct type *parm, struct type *arg)
{
  if (parm->has_no_signedness ())
    return (arg->has_no_signedness () ? EXACT_MATCH_BADNESS
	    : INTEGER_CONVERSION_BADNESS);
  else if (parm->is_unsigned ())
    return (arg->is_unsigned () ? EXACT_MATCH_BADNESS
	    : INTEGER_PROMOTION_BADNESS);
  else if (!arg->has_no_signedness () && !arg->is_unsigned ())
    return EXACT_MATCH_BADNESS;
  return INTEGER_CONVERSION_BADNESS;
}

static struct rank
rank_one_type_1 (struct type *parm, struct type *arg, struct value *value)
{
  switch (parm->code ())
    {
    case TYPE_CODE_PTR:
      return rank_one_type_parm_ptr (parm, arg, value);

    case TYPE_CODE_ARRAY:
      switch (arg->code ())
	{
	case TYPE_CODE_PTR:
	case TYPE_CODE_ARRAY:
	  return rank_one_type (parm->target_type (), arg->target_type (),
				nullptr);
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_FUNC:
      if (arg->code () == TYPE_CODE_PTR)
	return rank_one_type (parm, arg->target_type (), nullptr);
      return INCOMPATIBLE_TYPE_BADNESS;

    case TYPE_CODE_INT:
      return rank_one_type_parm_int (parm, arg);

    case TYPE_CODE_ENUM:
      switch (arg->code ())
	{
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	  if (parm->is_declared_class () || arg->is_declared_class ())
	    return INCOMPATIBLE_TYPE_BADNESS;
	  return INTEGER_CONVERSION_BADNESS;
	case TYPE_CODE_FLT:
	  return INT_FLOAT_CONVERSION_BADNESS;
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_CHAR:
      switch (arg->code ())
	{
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	  if (arg->is_declared_class ())
	    return INCOMPATIBLE_TYPE_BADNESS;
	  return INTEGER_CONVERSION_BADNESS;
	case TYPE_CODE_FLT:
	  return INT_FLOAT_CONVERSION_BADNESS;
	case TYPE_CODE_INT:
	  if (arg->length () > parm->length ())
	    return INTEGER_CONVERSION_BADNESS;
	  else if (arg->length () < parm->length ())
	    return INTEGER_PROMOTION_BADNESS;
	  return rank_char_same_length (parm, arg);
	case TYPE_CODE_CHAR:
	  return rank_char_same_length (parm, arg);
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_RANGE:
      switch (arg->code ())
	{
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	case TYPE_CODE_FLT:
	  return INTEGER_CONVERSION_BADNESS;
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_BOOL:
      switch (arg->code ())
	{
	case TYPE_CODE_INT:
	case TYPE_CODE_CHAR:
	case TYPE_CODE_ENUM:
	case TYPE_CODE_FLT:
	case TYPE_CODE_MEMBERPTR:
	case TYPE_CODE_PTR:
	  return BOOL_CONVERSION_BADNESS;
	case TYPE_CODE_RANGE:
	  return INCOMPATIBLE_TYPE_BADNESS;
	case TYPE_CODE_BOOL:
	  return EXACT_MATCH_BADNESS;
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_FLT:
      switch (arg->code ())
	{
	case TYPE_CODE_FLT:
	  if (arg->length () < parm->length ())
	    return FLOAT_PROMOTION_BADNESS;
	  else if (arg->length () == parm->length ())
	    return EXACT_MATCH_BADNESS;
	  return FLOAT_CONVERSION_BADNESS;
	case TYPE_CODE_INT:
	case TYPE_CODE_BOOL:
	case TYPE_CODE_ENUM:
	case TYPE_CODE_RANGE:
	case TYPE_CODE_CHAR:
	  return INT_FLOAT_CONVERSION_BADNESS;
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_COMPLEX:
      switch (arg->code ())
	{
	case TYPE_CODE_FLT:
	  return FLOAT_PROMOTION_BADNESS;
	case TYPE_CODE_COMPLEX:
	  return EXACT_MATCH_BADNESS;
	default:
	  return INCOMPATIBLE_TYPE_BADNESS;
	}

    case TYPE_CODE_STRUCT:
      if (arg->code () == TYPE_CODE_STRUCT)
	{
	  struct rank rank = {0, 0};
	  rank.subrank = distance_to_ancestor (parm, arg, 0);
	  if (rank.subrank >= 0)
	    return sum_ranks (BASE_CONVERSION_BADNESS, rank);
	}
      return INCOMPATIBLE_TYPE_BADNESS;

    case TYPE_CODE_SET:
      if (arg->code () == TYPE_CODE_SET)
	return rank_one_type (parm->field (0).type (), arg->field (0).type (),
			      nullptr);
      return INCOMPATIBLE_TYPE_BADNESS;

    default:
      return INCOMPATIBLE_TYPE_BADNESS;
    }
}

struct rank
rank_one_type (struct type *parm, struct type *arg, struct value *value)
{
  if (parm->code () == TYPE_CODE_TYPEDEF)
    parm = check_typedef (parm);
  if (arg->code () == TYPE_CODE_TYPEDEF)
    arg = check_typedef (arg);

  if (value != nullptr && (parm->code () == TYPE_CODE_REF
			   || parm->code () == TYPE_CODE_RVALUE_REF))
    {
      if (value->lval () == not_lval)
	{
	  if (parm->code () == TYPE_CODE_RVALUE_REF)
	    {
	      struct rank r = REFERENCE_CONVERSION_BADNESS;
	      r.subrank = REFERENCE_CONVERSION_RVALUE;
	      return r;
	    }
	  if (parm->target_type ()->is_const ())
	    {
	      struct rank r = REFERENCE_CONVERSION_BADNESS;
	      r.subrank = REFERENCE_CONVERSION_CONST_LVALUE;
	      return r;
	    }
	  return INCOMPATIBLE_TYPE_BADNESS;
	}
      else if (parm->code () == TYPE_CODE_RVALUE_REF)
	return INCOMPATIBLE_TYPE_BADNESS;
    }

  if (types_equal (parm, arg))
    {
      struct type *t1 = parm, *t2 = arg;
      if (parm->is_pointer_or_reference ())
	{
	  t1 = parm->target_type ();
	  t2 = arg->target_type ();
	}
      return cv_rank (t1, t2);
    }

  if (arg->code () == TYPE_CODE_REF || arg->code () == TYPE_CODE_RVALUE_REF)
    return sum_ranks (rank_one_type (parm, arg->target_type (), nullptr),
		      REFERENCE_SEE_THROUGH_BADNESS);
  if (parm->code () == TYPE_CODE_REF || parm->code () == TYPE_CODE_RVALUE_REF)
    return sum_ranks (rank_one_type (parm->target_type (), arg, nullptr),
		      REFERENCE_SEE_THROUGH_BADNESS);

  if (overload_debug)
    kiv_printf (kiv_stderr,
		"------ Arg is %s [%d], parm is %s [%d]\n",
		arg->name () ? arg->name () : "", arg->code (),
		parm->name () ? parm->name () : "", parm->code ());

  return rank_one_type_1 (parm, arg, value);
}

/* The type dump.  */

static std::string
haddr (const void *p)
{
  return string_printf ("%p", p);
}

static void
dump_dynamic_prop (const dynamic_prop &prop)
{
  switch (prop.kind ())
    {
    case PROP_CONST:
      kiv_printf ("%s", plongest (prop.const_val ()));
      break;
    case PROP_UNDEFINED:
      kiv_printf ("(undefined)");
      break;
    case PROP_LOCEXPR:
    case PROP_LOCLIST:
      kiv_printf ("(dynamic)");
      break;
    default:
      internal_error ("%s: unhandled prop kind", __func__);
    }
}

static void
recursive_dump_type_1 (struct type *type, int spaces,
		       std::set<struct type *> &seen)
{
  if ((type->num_fields () > 0 && type->code () != TYPE_CODE_RANGE)
      || (HAVE_CPLUS_STRUCT (type) && TYPE_NFN_FIELDS (type) > 0))
    {
      if (seen.count (type) != 0)
	{
	  kiv_printf ("%*stype node %s", spaces, "",
		      haddr (type).c_str ());
	  kiv_printf (" <same as already seen type>\n");
	  return;
	}
      seen.insert (type);
    }

  kiv_printf ("%*stype node %s\n", spaces, "",
	      haddr (type).c_str ());
  kiv_printf ("%*sname '%s' (%s)\n", spaces, "",
	      type->name () ? type->name () : "<NULL>",
	      haddr (type->name ()).c_str ());
  kiv_printf ("%*scode 0x%x ", spaces, "", type->code ());
  kiv_printf ("(%s)", type_code_name (type->code ()));
  kiv_puts ("\n");
  kiv_printf ("%*slength %s\n", spaces, "", pulongest (type->length ()));
  if (type->is_objfile_owned ())
    kiv_printf ("%*sobjfile %s\n", spaces, "",
		haddr (type->objfile_owner ()).c_str ());
  else
    kiv_printf ("%*skivarch %s\n", spaces, "",
		haddr (type->arch_owner ()).c_str ());
  kiv_printf ("%*starget_type %s\n", spaces, "",
	      haddr (type->target_type ()).c_str ());
  if (type->target_type () != nullptr)
    recursive_dump_type_1 (type->target_type (), spaces + 2, seen);
  kiv_printf ("%*spointer_type %s\n", spaces, "",
	      haddr (type->pointer_type).c_str ());
  kiv_printf ("%*sreference_type %s\n", spaces, "",
	      haddr (type->reference_type).c_str ());
  kiv_printf ("%*stype_chain %s\n", spaces, "",
	      haddr (type->chain).c_str ());

  kiv_printf ("%*sinstance_flags 0x%x", spaces, "",
	      (unsigned) type->instance_flags ().raw ());
  static const std::pair<type_instance_flag_value, const char *> iflags[] = {
    { TYPE_INSTANCE_FLAG_CONST, " TYPE_CONST" },
    { TYPE_INSTANCE_FLAG_VOLATILE, " TYPE_VOLATILE" },
    { TYPE_INSTANCE_FLAG_CODE_SPACE, " TYPE_CODE_SPACE" },
    { TYPE_INSTANCE_FLAG_DATA_SPACE, " TYPE_DATA_SPACE" },
    { TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1, " TYPE_ADDRESS_CLASS_1" },
    { TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2, " TYPE_ADDRESS_CLASS_2" },
    { TYPE_INSTANCE_FLAG_RESTRICT, " TYPE_RESTRICT" },
    { TYPE_INSTANCE_FLAG_ATOMIC, " TYPE_ATOMIC" },
  };
  for (const auto &f : iflags)
    if (type->instance_flags () & f.first)
      kiv_puts (f.second);
  kiv_puts ("\n");

  kiv_printf ("%*sflags", spaces, "");
  const std::pair<bool, const char *> mflags[] = {
    { type->is_unsigned (), " TYPE_UNSIGNED" },
    { type->has_no_signedness (), " TYPE_NOSIGN" },
    { type->endianity_is_not_default (), " TYPE_ENDIANITY_NOT_DEFAULT" },
    { type->is_stub (), " TYPE_STUB" },
    { type->target_is_stub (), " TYPE_TARGET_STUB" },
    { type->is_prototyped (), " TYPE_PROTOTYPED" },
    { type->has_varargs (), " TYPE_VARARGS" },
    { type->is_vector (), " TYPE_VECTOR" },
    { type->is_fixed_instance (), " TYPE_FIXED_INSTANCE" },
    { type->stub_is_supported (), " TYPE_STUB_SUPPORTED" },
    { TYPE_NOTTEXT (type), " TYPE_NOTTEXT" },
  };
  for (const auto &f : mflags)
    if (f.first)
      kiv_puts (f.second);
  kiv_puts ("\n");

  unsigned nfields = (type->code () == TYPE_CODE_RANGE
		      ? 0 : type->num_fields ());
  kiv_printf ("%*snfields %d ", spaces, "", nfields);
  if (TYPE_ASSOCIATED_PROP (type) != nullptr
      || TYPE_ALLOCATED_PROP (type) != nullptr)
    {
      kiv_printf ("%*s", spaces, "");
      if (TYPE_ASSOCIATED_PROP (type) != nullptr)
	{
	  kiv_printf ("associated ");
	  dump_dynamic_prop (*TYPE_ASSOCIATED_PROP (type));
	}
      if (TYPE_ALLOCATED_PROP (type) != nullptr)
	{
	  if (TYPE_ASSOCIATED_PROP (type) != nullptr)
	    kiv_printf ("  ");
	  kiv_printf ("allocated ");
	  dump_dynamic_prop (*TYPE_ALLOCATED_PROP (type));
	}
      kiv_printf ("\n");
    }
  kiv_printf ("%s\n", haddr (type->code () == TYPE_CODE_RANGE
					      ? nullptr : type->fields ())
	      .c_str ());
  for (unsigned idx = 0; idx < nfields; idx++)
    {
      struct field &f = type->field (idx);
      if (type->code () == TYPE_CODE_ENUM)
	kiv_printf ("%*s[%d] enumval %s type ", spaces + 2, "", idx,
		    plongest (f.loc_enumval ()));
      else if (f.loc_kind () == FIELD_LOC_KIND_BITPOS)
	kiv_printf ("%*s[%d] bitpos %s bitsize %d type ", spaces + 2, "", idx,
		    plongest (f.loc_bitpos ()), f.bitsize ());
      else
	kiv_printf ("%*s[%d] static bitsize %d type ", spaces + 2, "", idx,
		    f.bitsize ());
      kiv_printf ("%s name '%s' (%s)",
		  haddr (f.type ()).c_str (),
		  f.name () != nullptr ? f.name () : "<NULL>",
		  haddr (f.name ()).c_str ());
      if (f.is_virtual ())
	kiv_printf (" virtual");
      if (f.is_private ())
	kiv_printf (" private");
      else if (f.is_protected ())
	kiv_printf (" protected");
      else if (f.is_ignored ())
	kiv_printf (" ignored");
      kiv_printf ("\n");
      if (f.type () != nullptr)
	recursive_dump_type_1 (f.type (), spaces + 4, seen);
    }
  if (type->code () == TYPE_CODE_RANGE)
    {
      kiv_printf ("%*slow ", spaces, "");
      dump_dynamic_prop (type->bounds ()->low);
      kiv_printf ("  high ");
      dump_dynamic_prop (type->bounds ()->high);
      kiv_printf ("\n");
    }

  switch (TYPE_SPECIFIC_FIELD (type))
    {
    case TYPE_SPECIFIC_CPLUS_STUFF:
      if (type->code () != TYPE_CODE_STRUCT
	  && type->code () != TYPE_CODE_UNION)
	break;
      kiv_printf ("%*scplus_stuff %s\n", spaces, "",
		  haddr (TYPE_CPLUS_SPECIFIC (type)).c_str ());
      {
	const cplus_struct_type *cp = TYPE_CPLUS_SPECIFIC (type);
	kiv_printf ("%*svptr_fieldno %d\n", spaces, "",
		    HAVE_CPLUS_STRUCT (type) ? cp->vptr_fieldno : -1);
	kiv_printf ("%*svptr_basetype %s\n", spaces, "",
		    haddr (cp->vptr_basetype).c_str ());
	if (cp->vptr_basetype != nullptr)
	  recursive_dump_type_1 (cp->vptr_basetype, spaces + 2, seen);
	kiv_printf ("%*sn_baseclasses %d\n", spaces, "", cp->n_baseclasses);
	kiv_printf ("%*snfn_fields %d\n", spaces, "", cp->nfn_fields);
	if (cp->nfn_fields > 0)
	  {
	    kiv_printf ("%*sfn_fieldlists %s\n", spaces, "",
			haddr (cp->fn_fieldlists).c_str ());
	    for (int m = 0; m < cp->nfn_fields; m++)
	      {
		fn_fieldlist &fl = cp->fn_fieldlists[m];
		kiv_printf ("%*s[%d] name '%s' (%s) length %d\n", spaces + 2,
			    "", m, fl.name,
			    haddr (fl.name).c_str (),
			    fl.length);
		for (int o = 0; o < fl.length; o++)
		  {
		    fn_field &ff = fl.fn_fields[o];
		    kiv_printf ("%*s[%d] physname '%s' (%s)\n", spaces + 4, "",
				o, ff.physname,
				haddr (ff.physname).c_str ());
		    kiv_printf ("%*stype %s\n", spaces + 8, "",
				haddr (ff.type).c_str ());
		    recursive_dump_type_1 (ff.type, spaces + 10, seen);
		    kiv_printf ("%*sargs %s\n", spaces + 8, "",
				haddr (ff.type->fields ())
				.c_str ());
		    for (unsigned a = 0; a < ff.type->num_fields (); a++)
		      {
			const char *an = ff.type->field (a).name ();
			kiv_printf ("%*s[%d] name '%s'\n", spaces + 10, "", a,
				    an != nullptr ? an : "<NULL>");
			recursive_dump_type_1 (ff.type->field (a).type (),
					       spaces + 12, seen);
		      }
		    kiv_printf ("%*sfcontext %s\n", spaces + 8, "",
				haddr (ff.fcontext).c_str ());
		    kiv_printf ("%*sis_const %d\n", spaces + 8, "", ff.is_const);
		    kiv_printf ("%*sis_volatile %d\n", spaces + 8, "",
				ff.is_volatile);
		    kiv_printf ("%*sis_private %d\n", spaces + 8, "",
				ff.accessibility == accessibility_private);
		    kiv_printf ("%*sis_protected %d\n", spaces + 8, "",
				ff.accessibility == accessibility_protected);
		    kiv_printf ("%*sis_stub %d\n", spaces + 8, "", ff.is_stub);
		    kiv_printf ("%*sdefaulted %d\n", spaces + 8, "",
				ff.defaulted);
		    kiv_printf ("%*sis_deleted %d\n", spaces + 8, "",
				ff.is_deleted);
		    kiv_printf ("%*svoffset %u\n", spaces + 8, "",
				(unsigned) ff.voffset - 2);
		  }
	      }
	  }
	kiv_printf ("%*scalling_convention %d\n", spaces, "",
		    cp->calling_convention);
      }
      break;

    case TYPE_SPECIFIC_TROSK_STUFF:
      kiv_printf ("%*strosk_stuff %s\n", spaces, "",
		  haddr
		    (type->main_type->type_specific.trosk_stuff).c_str ());
      if (type->main_type->type_specific.trosk_stuff->descriptive_type
	  != nullptr)
	{
	  kiv_printf ("%*sdescriptive type\n", spaces + 2, "");
	  recursive_dump_type_1
	    (type->main_type->type_specific.trosk_stuff->descriptive_type,
	     spaces + 4, seen);
	}
      else
	kiv_printf ("%*sno descriptive type\n", spaces + 2, "");
      break;

    case TYPE_SPECIFIC_FLOATFORMAT:
      kiv_printf ("%*sfloatformat ", spaces, "");
      if (TYPE_FLOATFORMAT (type) == nullptr
	  || TYPE_FLOATFORMAT (type)->fmt_name == nullptr)
	kiv_puts ("(null)");
      else
	kiv_puts (TYPE_FLOATFORMAT (type)->fmt_name);
      kiv_puts ("\n");
      break;

    case TYPE_SPECIFIC_FUNC:
      kiv_printf ("%*scalling_convention %d\n", spaces, "",
		  TYPE_CALLING_CONVENTION (type));
      break;

    case TYPE_SPECIFIC_SELF_TYPE:
      kiv_printf ("%*sself_type %s\n", spaces, "",
		  haddr (TYPE_SELF_TYPE (type)).c_str ());
      break;

    case TYPE_SPECIFIC_INT:
      if (type->bit_size_differs_p ())
	kiv_printf ("%*s bit size = %u, bit offset = %u\n", spaces, "",
		    type->bit_size (), type->bit_offset ());
      break;

    case TYPE_SPECIFIC_FIXED_POINT:
      kiv_printf ("%*sfixed_point_info ", spaces, "");
      kiv_printf ("%*sscaling factor: %s\n", spaces + 2, "",
		  type->fixed_point_scaling_factor ().str ().c_str ());
      break;

    default:
      break;
    }
}

void
recursive_dump_type (struct type *type, int spaces)
{
  std::set<struct type *> seen;
  recursive_dump_type_1 (type, spaces, seen);
}

static void
show_overload_debug (struct ui_file *file, int from_tty,
		     struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Debugging of C++ overloading is %s.\n", value);
}

static void
show_opaque_type_resolution (struct ui_file *file, int from_tty,
			     struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Resolution of opaque struct/class/union types"
	      " (if set before loading symbols) is %s.\n", value);
}

static void
show_strict_type_checking (struct ui_file *file, int from_tty,
			   struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Strict type checking is %s.\n", value);
}

void _initialize_type_rank ();
void
_initialize_type_rank ()
{
  add_setshow_zuinteger_cmd ("overload", no_class, &overload_debug,
			     "Set debugging of C++ overloading.",
			     "Show debugging of C++ overloading.",
			     "When enabled, ranking of the functions is"
			     " displayed.",
			     nullptr, show_overload_debug,
			     &setdebuglist, &showdebuglist);

  add_setshow_boolean_cmd ("opaque-type-resolution", class_support,
			   &opaque_type_resolution,
			   "Set resolution of opaque struct/class/union types"
			   " (if set before loading symbols).",
			   "Show resolution of opaque struct/class/union types"
			   " (if set before loading symbols).",
			   nullptr, nullptr, show_opaque_type_resolution,
			   &setlist, &showlist);

  add_setshow_boolean_cmd ("type", class_support, &strict_type_checking,
			   "Set strict type checking.",
			   "Show strict type checking.",
			   nullptr, nullptr, show_strict_type_checking,
			   &setchecklist, &showchecklist);
}
