/* The C++ demangler printer's declarators: pending modifiers (pointers,
   references, qualifiers, member pointers, vectors), function types with
   the name or pointer between return type and parameters, arrays with
   their bounds last, encodings, and the collapsing of references to
   template parameters.  */

#include "libtorv/cp-demangle-print.h"
/* ------------------------------------------------------------------ */
/* Saved scopes: the template stack in force where a reference to a
   template parameter was first printed, for when a substitution brings
   the same node back under other templates.  */

static d_saved_scope *
d_get_saved_scope (demangle_print_state *dpi, const demangle_component *dc)
{
  for (int i = 0; i < dpi->next_saved_scope; i++)
    if (dpi->saved_scopes[i].container == dc)
      return &dpi->saved_scopes[i];
  return nullptr;
}

static int
d_save_scope (demangle_print_state *dpi, const demangle_component *dc)
{
  size_t frames = 0;
  for (d_print_template *src = dpi->templates; src; src = src->next)
    frames++;
  if (!d_reserve_saved_scope (dpi) || !d_reserve_template_frames (dpi, frames))
    return 0;
  d_saved_scope *scope = &dpi->saved_scopes[dpi->next_saved_scope++];
  scope->container = dc;
  scope->templates = nullptr;
  d_print_template **link = &scope->templates;
  for (d_print_template *src = dpi->templates; src; src = src->next)
    {
      d_print_template *copy = &dpi->template_copies[dpi->next_template_copy++];
      copy->template_node = src->template_node;
      copy->next = nullptr;
      *link = copy;
      link = &copy->next;
    }
  return 1;
}

/* ------------------------------------------------------------------ */
/* Modifiers.  */

static int
is_type_qualifier (const demangle_component *dc)
{
  return dc->kind == DCT_QUAL_RESTRICT || dc->kind == DCT_QUAL_VOLATILE
	 || dc->kind == DCT_QUAL_CONST;
}

static void d_print_function_type (demangle_print_state *dpi, int options,
				   demangle_component *dc, d_modifier_entry *mods);
static void d_print_array_type (demangle_print_state *dpi, int options,
				demangle_component *dc, d_modifier_entry *mods);

/* The text a modifier adds.  */
static void
d_print_mod (demangle_print_state *dpi, int options, demangle_component *mod)
{
  switch (mod->kind)
    {
    case DCT_QUAL_RESTRICT:
    case DCT_METHOD_RESTRICT:
      d_append_string (dpi, " restrict");
      return;
    case DCT_QUAL_VOLATILE:
    case DCT_METHOD_VOLATILE:
      d_append_string (dpi, " volatile");
      return;
    case DCT_QUAL_CONST:
    case DCT_METHOD_CONST:
      d_append_string (dpi, " const");
      return;
    case DCT_METHOD_LVALUE_REF:
      d_append_string (dpi, " &");
      return;
    case DCT_METHOD_RVALUE_REF:
      d_append_string (dpi, " &&");
      return;
    case DCT_METHOD_EXPLICIT_OBJECT:
      return;
    case DCT_METHOD_TRANSACTION_SAFE:
      d_append_string (dpi, " transaction_safe");
      return;
    case DCT_METHOD_NOEXCEPT:
    case DCT_METHOD_THROW_SPEC:
      d_append_string (dpi, mod->kind == DCT_METHOD_NOEXCEPT ? " noexcept"
							      : " throw");
      if (d_right (mod))
	{
	  d_append_char (dpi, '(');
	  d_print_comp (dpi, options, d_right (mod));
	  d_append_char (dpi, ')');
	}
      return;
    case DCT_QUAL_VENDOR:
      d_append_char (dpi, ' ');
      d_print_comp (dpi, options, d_right (mod));
      return;
    case DCT_POINTER:
      if (!(options & DEMANGLE_JAVA))
	d_append_char (dpi, '*');
      return;
    case DCT_LVALUE_REF:
      d_append_char (dpi, '&');
      return;
    case DCT_RVALUE_REF:
      d_append_string (dpi, "&&");
      return;
    case DCT_COMPLEX:
      d_append_string (dpi, " _Complex");
      return;
    case DCT_IMAGINARY:
      d_append_string (dpi, " _Imaginary");
      return;
    case DCT_MEMBER_POINTER:
      if (dpi->last_char != '(')
	d_append_char (dpi, ' ');
      d_print_comp (dpi, options, d_left (mod));
      d_append_string (dpi, "::*");
      return;
    case DCT_VECTOR:
      d_append_string (dpi, " __vector(");
      d_print_comp (dpi, options, d_left (mod));
      d_append_char (dpi, ')');
      return;
    case DCT_ENCODING:
      d_print_comp (dpi, options, d_left (mod));
      return;
    default:
      d_print_comp (dpi, options, mod);
      return;
    }
}

/* The entity of a local name, as an entry of a modifier list prints it
   (after the function).  */
static void
d_print_local_entity_tail (demangle_print_state *dpi, int options,
			   demangle_component *dc)
{
  d_append_string (dpi, (options & DEMANGLE_JAVA) ? "." : "::");
  if (dc->kind == DCT_DEFAULT_ARG_SCOPE)
    {
      d_append_string (dpi, "{default arg#");
      d_append_num (dpi, dc->u.s_numbered.num + 1);
      d_append_string (dpi, "}::");
      dc = dc->u.s_numbered.sub;
    }
  while (dc && d_is_method_qualifier (dc))
    dc = d_left (dc);
  d_print_comp (dpi, options, dc);
}

static void
d_print_mod_list (demangle_print_state *dpi, int options, d_modifier_entry *mods,
		  int suffix)
{
  for (; mods && !dpi->failed; mods = mods->next)
    {
      if (mods->printed || (!suffix && d_is_method_qualifier (mods->mod)))
	continue;
      mods->printed = 1;
      d_print_template *hold = dpi->templates;
      dpi->templates = mods->templates;
      demangle_component *mod = mods->mod;
      switch (mod->kind)
	{
	case DCT_FUNCTION_TYPE:
	  d_print_function_type (dpi, options, mod, mods->next);
	  dpi->templates = hold;
	  return;
	case DCT_ARRAY:
	  d_print_array_type (dpi, options, mod, mods->next);
	  dpi->templates = hold;
	  return;
	case DCT_LOCAL_ENTITY:
	  {
	    d_modifier_entry *hold_mods = dpi->modifiers;
	    dpi->modifiers = nullptr;
	    d_print_comp (dpi, options, d_left (mod));
	    dpi->modifiers = hold_mods;
	    d_print_local_entity_tail (dpi, options, d_right (mod));
	    dpi->templates = hold;
	    return;
	  }
	default:
	  d_print_mod (dpi, options, mod);
	  dpi->templates = hold;
	  break;
	}
    }
}

/* Parameters of a function type, with the declarator (modifiers) before
   them and member-function qualifiers after.  */
static void
d_print_function_type (demangle_print_state *dpi, int options,
		       demangle_component *dc, d_modifier_entry *mods)
{
  int need_paren = 0, need_space = 0, explicit_object = 0;
  for (d_modifier_entry *p = mods; p && !p->printed; p = p->next)
    {
      int decided = 0;
      switch (p->mod->kind)
	{
	case DCT_POINTER:
	case DCT_LVALUE_REF:
	case DCT_RVALUE_REF:
	  need_paren = 1;
	  decided = 1;
	  break;
	case DCT_QUAL_RESTRICT:
	case DCT_QUAL_VOLATILE:
	case DCT_QUAL_CONST:
	case DCT_QUAL_VENDOR:
	case DCT_COMPLEX:
	case DCT_IMAGINARY:
	case DCT_MEMBER_POINTER:
	  need_paren = 1;
	  need_space = 1;
	  decided = 1;
	  break;
	case DCT_METHOD_EXPLICIT_OBJECT:
	  explicit_object = 1;
	  break;
	default:
	  break;
	}
      if (decided)
	break;
    }

  if (need_paren)
    {
      if (!need_space && dpi->last_char != '(' && dpi->last_char != '*')
	need_space = 1;
      if (need_space && dpi->last_char != ' ')
	d_append_char (dpi, ' ');
      d_append_char (dpi, '(');
    }

  d_modifier_entry *hold = dpi->modifiers;
  dpi->modifiers = nullptr;
  d_print_mod_list (dpi, options, mods, 0);
  if (need_paren)
    d_append_char (dpi, ')');
  d_append_char (dpi, '(');
  if (explicit_object)
    d_append_string (dpi, "this ");
  if (d_right (dc))
    d_print_comp (dpi, options, d_right (dc));
  d_append_char (dpi, ')');
  d_print_mod_list (dpi, options, mods, 1);
  dpi->modifiers = hold;
}

static void
d_print_array_type (demangle_print_state *dpi, int options,
		    demangle_component *dc, d_modifier_entry *mods)
{
  int need_space = 1;
  if (mods)
    {
      int need_paren = 0;
      for (d_modifier_entry *p = mods; p; p = p->next)
	if (!p->printed)
	  {
	    if (p->mod->kind == DCT_ARRAY)
	      need_space = 0;
	    else
	      need_paren = 1;
	    break;
	  }
      if (need_paren)
	d_append_string (dpi, " (");
      d_print_mod_list (dpi, options, mods, 0);
      if (need_paren)
	d_append_char (dpi, ')');
    }
  if (need_space)
    d_append_char (dpi, ' ');
  d_append_char (dpi, '[');
  if (d_left (dc))
    d_print_comp (dpi, options, d_left (dc));
  d_append_char (dpi, ']');
}

/* A reference whose target is a template parameter collapses with the
   reference the argument may be (& & and & && give &, && && gives &&).
   Gives the node to push and, in *INNER, what to print under it.  */
static demangle_component *
d_collapse_reference (demangle_print_state *dpi, demangle_component *dc,
		      demangle_component **inner, d_print_template **restore,
		      int *switched)
{
  demangle_component *sub = d_left (dc);
  *inner = sub;
  if (!dpi->lambda_params && sub && sub->kind == DCT_TEMPLATE_PARAM_REF)
    {
      d_saved_scope *scope = d_get_saved_scope (dpi, sub);
      if (!scope)
	{
	  if (!d_save_scope (dpi, sub))
	    {
	      dpi->failed = 1;
	      return nullptr;
	    }
	}
      else
	{
	  int found = 0;
	  for (d_component_stack *s = dpi->component_stack ? dpi->component_stack->parent
							   : nullptr;
	       s; s = s->parent)
	    if (s->dc == sub || s->dc == dc)
	      {
		found = 1;
		break;
	      }
	  if (!found)
	    {
	      *restore = dpi->templates;
	      *switched = 1;
	      dpi->templates = scope->templates;
	    }
	}
      demangle_component *a = d_lookup_template_argument (dpi, sub);
      if (a && a->kind == DCT_TEMPLATE_ARG_LIST && dpi->pack_index >= 0)
	a = d_index_template_argument (a, dpi->pack_index);
      if (!a)
	{
	  dpi->failed = 1;
	  return nullptr;
	}
      sub = a;
    }
  if (sub)
    {
      if (sub->kind == DCT_LVALUE_REF || sub->kind == dc->kind)
	{
	  dc = sub;
	  *inner = d_left (sub);
	}
      else if (sub->kind == DCT_RVALUE_REF)
	*inner = d_left (sub);
    }
  return dc;
}

/* Kinds 25-39, 79, 82, 83: print what the modifier applies to with the
   modifier pending, then its text unless a declarator printed it.  */
void
d_print_modifier_node (demangle_print_state *dpi, int options,
		       demangle_component *dc)
{
  if (is_type_qualifier (dc))
    for (d_modifier_entry *p = dpi->modifiers; p; p = p->next)
      {
	if (p->printed)
	  continue;
	if (!is_type_qualifier (p->mod))
	  break;
	if (p->mod->kind == dc->kind)
	  {
	    d_print_comp (dpi, options, d_left (dc));
	    return;
	  }
      }

  demangle_component *inner = d_left (dc);
  d_print_template *restore = nullptr;
  int switched = 0;
  if (dc->kind == DCT_LVALUE_REF || dc->kind == DCT_RVALUE_REF)
    {
      dc = d_collapse_reference (dpi, dc, &inner, &restore, &switched);
      if (!dc)
	{
	  if (switched)
	    dpi->templates = restore;
	  return;
	}
    }

  d_modifier_entry entry = { dpi->modifiers, dc, 0, dpi->templates };
  dpi->modifiers = &entry;
  d_print_comp (dpi, options, inner);
  dpi->modifiers = entry.next;
  if (!entry.printed)
    d_print_mod (dpi, options, dc);
  if (switched)
    dpi->templates = restore;
}

/* ------------------------------------------------------------------ */
/* Compound kinds.  */

void
d_print_encoding (demangle_print_state *dpi, int options,
		  demangle_component *dc)
{
  d_modifier_entry *hold = dpi->modifiers;
  dpi->modifiers = nullptr;
  d_modifier_entry entries[4];
  int n = 0;

  demangle_component *name = d_left (dc);
  for (;;)
    {
      if (!name || n == 4)
	{
	  dpi->failed = 1;
	  dpi->modifiers = hold;
	  return;
	}
      entries[n] = { dpi->modifiers, name, 0, dpi->templates };
      dpi->modifiers = &entries[n++];
      if (!d_is_method_qualifier (name))
	break;
      name = d_left (name);
    }

  if (name->kind == DCT_LOCAL_ENTITY)
    {
      demangle_component *ent = d_right (name);
      if (ent && ent->kind == DCT_DEFAULT_ARG_SCOPE)
	ent = ent->u.s_numbered.sub;
      while (ent && d_is_method_qualifier (ent))
	{
	  if (n == 4)
	    {
	      dpi->failed = 1;
	      dpi->modifiers = hold;
	      return;
	    }
	  entries[n] = { dpi->modifiers->next, ent, 0, dpi->templates };
	  dpi->modifiers->next = &entries[n++];
	  ent = d_left (ent);
	}
      /* A local entity that is a template supplies the arguments of the
	 function type, as a template name does.  */
      if (!ent)
	{
	  dpi->failed = 1;
	  dpi->modifiers = hold;
	  return;
	}
      name = ent;
    }

  d_print_template frame;
  int pushed = 0;
  if (name->kind == DCT_TEMPLATE_ID)
    {
      frame = { dpi->templates, name };
      dpi->templates = &frame;
      pushed = 1;
      demangle_component *args = d_right (name);
      if (args && args->kind == DCT_REQUIRES)
	{
	  /* The clause reads after the parameters.  */
	  name->u.s_pair.right = d_left (args);
	  args->u.s_pair.left = d_right (dc);
	  dc->u.s_pair.right = args;
	}
    }

  d_print_comp (dpi, options, d_right (dc));
  if (pushed)
    dpi->templates = frame.next;

  while (n > 0)
    {
      --n;
      if (!entries[n].printed)
	{
	  d_append_char (dpi, ' ');
	  d_print_mod (dpi, options, entries[n].mod);
	}
    }
  dpi->modifiers = hold;
}

void
d_print_function (demangle_print_state *dpi, int options,
		  demangle_component *dc)
{
  /* The return-type options concern the outermost function only: the
     parameters and the return type keep their own return types.  */
  int inner = options & ~(DEMANGLE_RET_POSTFIX | DEMANGLE_RET_DROP);
  if (options & DEMANGLE_RET_POSTFIX)
    {
      d_print_function_type (dpi, inner, dc, dpi->modifiers);
      if (d_left (dc))
	d_print_comp (dpi, inner, d_left (dc));
      return;
    }
  if ((options & DEMANGLE_RET_DROP) || !d_left (dc))
    {
      d_print_function_type (dpi, inner, dc, dpi->modifiers);
      return;
    }
  d_modifier_entry entry = { dpi->modifiers, dc, 0, dpi->templates };
  dpi->modifiers = &entry;
  d_print_comp (dpi, options, d_left (dc));
  dpi->modifiers = entry.next;
  if (entry.printed)
    return;
  d_append_char (dpi, ' ');
  d_print_function_type (dpi, inner, dc, dpi->modifiers);
}

void
d_print_array (demangle_print_state *dpi, int options, demangle_component *dc)
{
  d_modifier_entry *hold = dpi->modifiers;
  d_modifier_entry local[4];
  local[0] = { dpi->modifiers, dc, 0, dpi->templates };
  dpi->modifiers = &local[0];
  int i = 1;
  for (d_modifier_entry *p = hold; p; p = p->next)
    {
      if (p->printed)
	continue;
      if (!is_type_qualifier (p->mod))
	break;
      if (i >= 4)
	{
	  dpi->failed = 1;
	  dpi->modifiers = hold;
	  return;
	}
      local[i] = *p;
      local[i].next = dpi->modifiers;
      dpi->modifiers = &local[i];
      p->printed = 1;
      i++;
    }

  d_print_comp (dpi, options, d_right (dc));
  dpi->modifiers = hold;
  if (local[0].printed)
    return;
  while (i > 1)
    {
      --i;
      d_print_mod (dpi, options, local[i].mod);
    }
  d_print_array_type (dpi, options, dc, dpi->modifiers);
}

/* Member pointers and vectors: the declarator goes after the type.  */
void
d_print_postfix_modifier (demangle_print_state *dpi, int options,
			  demangle_component *dc)
{
  d_modifier_entry entry = { dpi->modifiers, dc, 0, dpi->templates };
  dpi->modifiers = &entry;
  d_print_comp (dpi, options, d_right (dc));
  dpi->modifiers = entry.next;
  if (!entry.printed)
    d_print_mod (dpi, options, dc);
}
