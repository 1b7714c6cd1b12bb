/* Finding the members of structure and union values: data members and
   base classes by name through anonymous members and bases, with the
   ambiguity errors that list the candidates; methods by name; members by
   bit position; and the overload-resolution setting.  */

#include "debugger/values/valops.h"

#include "debugger/cli/command.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"

#include <cstring>

bool overload_resolution = true;

/* The C++ ABI computes virtual base offsets; see type-rank.cc.  */
extern int baseclass_offset (struct type *type, int index,
			     const kiv_byte *valaddr, LONGEST embedded_offset,
			     CORE_ADDR address, const struct value *val);

namespace {

/* One member found, with the classes on the way to it.  */
struct found_field
{
  std::vector<struct type *> path;
  struct value *field_value;
};

class struct_field_searcher
{
public:
  struct_field_searcher (const char *name, struct type *outermost_type,
			 bool looking_for_baseclass)
    : m_name (name),
      m_looking_for_baseclass (looking_for_baseclass),
      m_outermost_type (outermost_type)
  {
  }

  void search (struct value *arg, LONGEST offset, struct type *type);

  const std::vector<found_field> &fields () { return m_fields; }
  struct value *baseclass () { return m_baseclass; }

private:
  void update_result (struct value *v, LONGEST boffset);

  const char *m_name;
  const bool m_looking_for_baseclass;
  LONGEST m_last_boffset = 0;
  struct value *m_baseclass = nullptr;
  std::vector<found_field> m_fields;
  struct type *m_outermost_type;
  std::vector<struct type *> m_struct_path;
};

const char *
safe_type_name (struct type *type)
{
  return type->name () != nullptr ? type->name () : "<unnamed type>";
}

void
struct_field_searcher::update_result (struct value *v, LONGEST boffset)
{
  if (v == nullptr)
    return;

  if (m_looking_for_baseclass)
    {
      if (m_baseclass != nullptr
	  /* The result is not ambiguous if all the classes that are
	     found occupy the same space.  */
	  && m_last_boffset != boffset)
	error ("base class '%s' is ambiguous in type '%s'",
	       m_name, safe_type_name (m_outermost_type));

      m_baseclass = v;
      m_last_boffset = boffset;
    }
  else
    {
      /* The field is not ambiguous if it occupies the same space.  */
      if (m_fields.empty () || m_last_boffset != boffset)
	m_fields.push_back ({m_struct_path, v});
      else
	{
	  /* A member of one class reached twice at the same offset, as
	     through a shared virtual base, is recorded once.  */
	  bool found = false;
	  for (const found_field &f : m_fields)
	    if (f.path.back () == m_struct_path.back ())
	      {
		found = true;
		break;
	      }
	  if (!found)
	    m_fields.push_back ({m_struct_path, v});
	}
    }
}

void
struct_field_searcher::search (struct value *arg1, LONGEST offset,
			       struct type *type)
{
  int i;
  int nbases;

  m_struct_path.push_back (type);
  struct pop_guard
  {
    std::vector<struct type *> &path;
    ~pop_guard () { path.pop_back (); }
  } guard { m_struct_path };

  type = check_typedef (type);
  nbases = HAVE_CPLUS_STRUCT (type) ? TYPE_N_BASECLASSES (type) : 0;

  if (!m_looking_for_baseclass)
    for (i = type->num_fields () - 1; i >= nbases; i--)
      {
	const char *t_field_name = type->field (i).name ();

	if (t_field_name && (strcmp_iw (t_field_name, m_name) == 0))
	  {
	    struct value *v;

	    if (type->field (i).is_static ())
	      v = value_static_field (type, i);
	    else
	      v = arg1->primitive_field (offset, i, type);

	    update_result (v, offset);
	    return;
	  }

	if (t_field_name
	    && t_field_name[0] == '\0')
	  {
	    struct type *field_type = type->field (i).type ();

	    if (field_type->code () == TYPE_CODE_UNION
		|| field_type->code () == TYPE_CODE_STRUCT)
	      {
		/* Look for a match through the fields of an anonymous
		   union, or anonymous struct.  */
		int new_offset = offset;

		if (field_type->code () == TYPE_CODE_STRUCT
		    || (field_type->num_fields () > 0
			&& field_type->field (0).loc_bitpos () == 0))
		  new_offset += type->field (i).loc_bitpos () / 8;

		search (arg1, new_offset, field_type);
	      }
	  }
      }

  for (i = 0; i < nbases; i++)
    {
      struct value *v = nullptr;
      struct type *basetype = check_typedef (type->field (i).type ());
      /* If we are looking for baseclasses, this is what we get when
	 we hit them.  But it could happen that the base part's member
	 name is not yet filled in.  */
      int found_baseclass = (m_looking_for_baseclass
			     && type->field (i).name () != NULL
			     && basetype->name () != nullptr
			     && (strcmp_iw (m_name, basetype->name ()) == 0));
      LONGEST boffset = arg1->embedded_offset () + offset;

      if (BASETYPE_VIA_VIRTUAL (type, i))
	{
	  struct value *v2;

	  boffset = baseclass_offset (type, i,
				      arg1->contents_for_printing ().data (),
				      arg1->embedded_offset () + offset,
				      arg1->address (),
				      arg1);

	  /* The virtual base class pointer might have been clobbered
	     by the user program.  Make sure that it still points to a
	     valid memory location.  */

	  boffset += arg1->embedded_offset () + offset;
	  if (boffset < 0
	      || boffset >= (LONGEST) arg1->enclosing_type ()->length ())
	    {
	      CORE_ADDR base_addr;

	      base_addr = arg1->address () + boffset;
	      try
		{
		  v2 = value_at_lazy (basetype, base_addr);
		  v2->fetch_lazy ();
		}
	      catch (const kiv_exception_error &)
		{
		  error ("virtual baseclass botch");
		}
	    }
	  else
	    {
	      v2 = arg1->copy ();
	      v2->deprecated_set_type (basetype);
	      v2->set_embedded_offset (boffset);
	    }

	  if (found_baseclass)
	    v = v2;
	  else
	    search (v2, 0, type->field (i).type ());
	}
      else if (found_baseclass)
	v = arg1->primitive_field (offset, i, type);
      else
	{
	  search (arg1, offset + type->field (i).loc_bitpos () / 8,
		  basetype);
	}

      update_result (v, boffset);
    }
}

} /* anonymous namespace */

struct value *
search_struct_field (const char *name, struct value *arg1,
		     struct type *type, int looking_for_baseclass)
{
  struct_field_searcher searcher (name, type, looking_for_baseclass);

  searcher.search (arg1, 0, type);

  if (!looking_for_baseclass)
    {
      const auto &fields = searcher.fields ();

      if (fields.empty ())
	return nullptr;
      else if (fields.size () == 1)
	return fields[0].field_value;
      else
	{
	  std::string candidates;

	  for (auto &&candidate : fields)
	    {
	      kiv_assert (!candidate.path.empty ());

	      struct type *field_type = candidate.field_value->type ();
	      struct type *struct_type = candidate.path.back ();

	      std::string path;
	      bool first = true;
	      for (struct type *t : candidate.path)
		{
		  if (first)
		    first = false;
		  else
		    path += " -> ";
		  path += safe_type_name (t);
		}

	      candidates += string_printf ("\n  '%s %s::%s' (%s)",
					   safe_type_name (field_type),
					   safe_type_name (struct_type),
					   name,
					   path.c_str ());
	    }

	  error ("Request for member '%s' is ambiguous in type '%s'."
		 " Candidates are:%s",
		 name, safe_type_name (type),
		 candidates.c_str ());
	}
    }
  else
    return searcher.baseclass ();
}

/* The method NAME of the object: with no symbol tables yet, methods are
   found by name only, so a matching name reports that no overload can
   be used.  Returns null for no such name, or the marker (-1).  */

static struct value *
search_struct_method (const char *name, struct value **arg1p,
		      kiv::array_view<struct value *> *args, LONGEST offset,
		      int *static_memfuncp, struct type *type)
{
  type = check_typedef (type);
  bool name_matched = false;

  if (HAVE_CPLUS_STRUCT (type))
    {
      for (int i = TYPE_NFN_FIELDS (type) - 1; i >= 0; i--)
	{
	  const char *t_field_name = TYPE_FN_FIELDLIST_NAME (type, i);
	  if (t_field_name && strcmp_iw (t_field_name, name) == 0)
	    {
	      int j = TYPE_FN_FIELDLIST_LENGTH (type, i) - 1;
	      name_matched = true;
	      if (j > 0 && args == nullptr)
		error ("cannot resolve overloaded method "
		       "`%s': no arguments supplied", name);
	    }
	}

      for (int i = TYPE_N_BASECLASSES (type) - 1; i >= 0; i--)
	{
	  struct value *v
	    = search_struct_method (name, arg1p, args,
				    offset + type->field (i).loc_bitpos () / 8,
				    static_memfuncp, type->field (i).type ());
	  if (v == (struct value *) - 1)
	    name_matched = true;
	  else if (v != nullptr)
	    return v;
	}
    }

  if (name_matched)
    return (struct value *) - 1;
  return nullptr;
}

struct value *
value_struct_elt (struct value **argp,
		  std::optional<kiv::array_view<struct value *>> args,
		  const char *name, int *static_memfuncp, const char *err)
{
  struct type *t;
  struct value *v;

  *argp = coerce_array (*argp);

  t = check_typedef ((*argp)->type ());

  /* Follow pointers until we get to a non-pointer.  */

  while (t->is_pointer_or_reference ())
    {
      *argp = value_ind (*argp);
      /* Don't coerce fn pointer to fn and then back again!  */
      if (check_typedef ((*argp)->type ())->code () != TYPE_CODE_FUNC)
	*argp = coerce_array (*argp);

      t = check_typedef ((*argp)->type ());
    }

  if (t->code () != TYPE_CODE_STRUCT
      && t->code () != TYPE_CODE_UNION)
    error ("Attempt to extract a component of a value that is not a %s.",
	   err);

  /* Assume it's not, unless we see that it is.  */
  if (static_memfuncp)
    *static_memfuncp = 0;

  if (!args.has_value ())
    {
      /* if there are no arguments ...do this...  */

      /* Try as a field first, because if we succeed, there is less
	 work to be done.  */
      v = search_struct_field (name, *argp, t, 0);
      if (v != 0)
	return v;

      /* C++: If it was not found as a data field, then try to
	 return it as a pointer to a method.  */
      v = search_struct_method (name, argp, nullptr, 0,
				static_memfuncp, t);

      if (v == (struct value *) - 1)
	error ("Cannot take address of method %s.", name);
      else if (v == 0)
	{
	  if (HAVE_CPLUS_STRUCT (t) && TYPE_NFN_FIELDS (t))
	    error ("There is no member or method named %s.", name);
	  else
	    error ("There is no member named %s.", name);
	}
      return v;
    }

  v = search_struct_method (name, argp, &*args, 0, static_memfuncp, t);

  if (v == (struct value *) - 1)
    {
      error ("One of the arguments you tried to pass to %s could not "
	     "be converted to what the function wants.", name);
    }
  else if (v == 0)
    {
      /* See if user tried to invoke data as function.  If so, hand it
	 back.  If it's not callable (i.e., a pointer to function),
	 kiv should give an error.  */
      v = search_struct_field (name, *argp, t, 0);
      /* If we found an ordinary field, then it is not a method call.
	 So, treat it as if it were a static member function.  */
      if (v && static_memfuncp)
	*static_memfuncp = 1;
    }

  if (!v)
    throw_error (ERROR_NOT_FOUND,
		 "Structure has no component named %s.", name);
  return v;
}

struct value *
value_struct_elt_bitpos (struct value **argp, int bitpos, struct type *ftype,
			 const char *err)
{
  struct type *t;
  int i;

  *argp = coerce_array (*argp);

  t = check_typedef ((*argp)->type ());

  while (t->is_pointer_or_reference ())
    {
      *argp = value_ind (*argp);
      if (check_typedef ((*argp)->type ())->code () != TYPE_CODE_FUNC)
	*argp = coerce_array (*argp);
      t = check_typedef ((*argp)->type ());
    }

  if (t->code () != TYPE_CODE_STRUCT
      && t->code () != TYPE_CODE_UNION)
    error ("Attempt to extract a component of a value that is not a %s.",
	   err);

  int nbases = HAVE_CPLUS_STRUCT (t) ? TYPE_N_BASECLASSES (t) : 0;
  for (i = nbases; i < (int) t->num_fields (); i++)
    {
      if (!t->field (i).is_static ()
	  && bitpos == t->field (i).loc_bitpos ()
	  && types_equal (ftype, t->field (i).type ()))
	return (*argp)->primitive_field (0, i, t);
    }

  error ("No field with matching bitpos and type.");
}

static void
show_overload_resolution (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c,
			  const char *value)
{
  kiv_printf (file, "Overload resolution in evaluating "
	      "C++ functions is %s.\n",
	      value);
}

void _initialize_value_members ();
void
_initialize_value_members ()
{
  add_setshow_boolean_cmd ("overload-resolution", class_support,
			   &overload_resolution,
			   "Set overload resolution in evaluating C++ functions.",
			   "Show overload resolution in evaluating C++ functions.",
			   NULL, NULL,
			   show_overload_resolution,
			   &setlist, &showlist);
}
