/* Entry points of the C++ demangler: whole mangled names with their
   clone suffixes, the demangling driver, the allocating, callback and
   Java forms, and the constructor and destructor queries.  */

#include "libtorv/cp-demangle.h"
#include "libtorv/safe-ctype.h"

#include <cstdlib>
#include <cstring>

/* A clone suffix: "." then lowercase letters, digits and "_", then any
   number of "." digits groups, as in ".isra.0" or ".constprop.1.2".  */
static int
is_clone_start (const demangle_parser_state *di)
{
  char n = d_peek_next (di);
  return d_peek (di) == '.' && (ISLOWER (n) || ISDIGIT (n) || n == '_');
}

static demangle_component *
parse_clone_suffix (demangle_parser_state *di, demangle_component *encoding)
{
  const char *start = di->cursor;
  di->cursor++;
  while (ISLOWER (d_peek (di)) || ISDIGIT (d_peek (di)) || d_peek (di) == '_')
    di->cursor++;
  while (d_peek (di) == '.' && ISDIGIT (d_peek_next (di)))
    {
      di->cursor++;
      while (ISDIGIT (d_peek (di)))
	di->cursor++;
    }
  demangle_component *suffix
    = d_make_name (di, start, (int) (di->cursor - start));
  return d_make_comp (di, DCT_CLONE_SUFFIX, encoding, suffix);
}

demangle_component *
cplus_demangle_mangled_name (demangle_parser_state *di, int top_level)
{
  if (!d_check_char (di, '_') && top_level)
    return nullptr;
  if (!d_check_char (di, 'Z'))
    return nullptr;
  demangle_component *p = parse_encoding (di, top_level);
  if (top_level && (di->options & DEMANGLE_PARAMS))
    while (p && is_clone_start (di))
      p = parse_clone_suffix (di, p);
  return p;
}

enum name_class { NAME_FULL, NAME_GLOBAL_CTOR, NAME_GLOBAL_DTOR, NAME_TYPE };

/* Storage of one parse: on the heap, so that no name can exhaust the
   stack with it.  Both arrays share one block: the components, then the
   substitutions (whose alignment is no stricter).  Each thread keeps its
   last block for the next name, which saves an allocation per name in
   the common case of many names demangled in a row; a block is taken
   out of the cache while in use, so a demangling started from an output
   callback gets its own.  */
struct parse_storage
{
  demangle_component *components;
  demangle_component **substitutions;
  size_t bytes;
};

/* Blocks up to this size are kept for reuse.  */
enum : size_t { CACHED_STORAGE_LIMIT = 64 * 1024 };

struct cached_storage
{
  void *block = nullptr;
  size_t bytes = 0;
  ~cached_storage () { free (block); }
};

static thread_local cached_storage storage_cache;

static int
allocate_storage (demangle_parser_state *di, parse_storage *st)
{
  size_t ncomp = di->component_capacity > 0 ? di->component_capacity : 1;
  size_t nsubs = di->substitution_capacity > 0 ? di->substitution_capacity : 1;
  static_assert (alignof (demangle_component) >= alignof (demangle_component *),
		 "substitutions follow the components in one block");
  size_t bytes = ncomp * sizeof (demangle_component)
		 + nsubs * sizeof (demangle_component *);
  void *block;
  if (storage_cache.block && storage_cache.bytes >= bytes)
    {
      block = storage_cache.block;
      bytes = storage_cache.bytes;
      storage_cache.block = nullptr;
    }
  else
    {
      /* Round small requests up, so that the block serves the next
	 names too.  */
      if (bytes < 4096)
	bytes = 4096;
      block = malloc (bytes);
      if (!block)
	return 0;
    }
  st->components = (demangle_component *) block;
  st->substitutions = (demangle_component **) (st->components + ncomp);
  st->bytes = bytes;
  di->components = st->components;
  di->substitutions = st->substitutions;
  return 1;
}

static void
release_storage (parse_storage *st)
{
  if (st->bytes <= CACHED_STORAGE_LIMIT
      && (!storage_cache.block || storage_cache.bytes < st->bytes))
    {
      free (storage_cache.block);
      storage_cache.block = st->components;
      storage_cache.bytes = st->bytes;
    }
  else
    free (st->components);
}

int
demangle_to_callback (const char *mangled, int options,
		      demangle_output_callback callback, void *opaque)
{
  if (!mangled)
    return 0;
  name_class type;
  if (mangled[0] == '_' && mangled[1] == 'Z')
    type = NAME_FULL;
  else if (strncmp (mangled, "_GLOBAL_", 8) == 0
	   && (mangled[8] == '.' || mangled[8] == '_' || mangled[8] == '$')
	   && (mangled[9] == 'I' || mangled[9] == 'D') && mangled[10] == '_')
    type = mangled[9] == 'I' ? NAME_GLOBAL_CTOR : NAME_GLOBAL_DTOR;
  else if (options & DEMANGLE_TYPES)
    type = NAME_TYPE;
  else
    return 0;

  size_t length = strlen (mangled);
  int unresolved_state = 1;
  for (;;)
    {
      demangle_parser_state di;
      cplus_demangle_init_info (mangled, options, length, &di);
      if (!(options & DEMANGLE_NO_RECURSE_LIMIT)
	  && (length > DEMANGLE_MAX_LENGTH || di.component_capacity >= 2049))
	return 0;
      di.unresolved_name_state = unresolved_state;

      parse_storage st;
      if (!allocate_storage (&di, &st))
	return 0;

      demangle_component *dc;
      switch (type)
	{
	case NAME_FULL:
	  dc = cplus_demangle_mangled_name (&di, 1);
	  break;
	case NAME_TYPE:
	  dc = cplus_demangle_type (&di);
	  break;
	default:
	  di.cursor += 11;
	  if (d_peek (&di) == '_' && d_peek_next (&di) == 'Z')
	    {
	      di.cursor += 2;
	      dc = parse_encoding (&di, 0);
	    }
	  else
	    dc = d_make_name (&di, di.cursor, (int) (di.string_end - di.cursor));
	  dc = d_make_comp (&di, type == NAME_GLOBAL_CTOR
				   ? DCT_GLOBAL_CTORS_KEYED
				   : DCT_GLOBAL_DTORS_KEYED, dc, nullptr);
	  di.cursor = di.string_end;
	  break;
	}
      if ((options & DEMANGLE_PARAMS) && di.cursor != di.string_end)
	dc = nullptr;

      if (!dc && di.unresolved_name_state == -1 && unresolved_state != 0)
	{
	  release_storage (&st);
	  unresolved_state = 0;
	  continue;
	}

      int ok = dc && cplus_demangle_print_callback (options, dc, callback,
						     opaque);
      release_storage (&st);
      return ok;
    }
}

char *
cplus_demangle_v3 (const char *mangled, int options)
{
  demangle_growable_string s = { nullptr, 0, 0, 0 };
  /* Most names demangle to a few times their length: one allocation of
     that size saves growing the result from nothing.  Only names that
     may be mangled ones get it; the others are refused at once.  */
  if (mangled && (mangled[0] == '_' || (options & DEMANGLE_TYPES)))
    {
      size_t guess = 64;
      size_t length = strlen (mangled);
      while (guess < 2 * length && guess < 4096)
	guess *= 2;
      s.buf = (char *) malloc (guess);
      if (!s.buf)
	return nullptr;
      s.alloc = guess;
    }
  if (!demangle_to_callback (mangled, options, d_growable_string_callback, &s))
    {
      free (s.buf);
      return nullptr;
    }
  return s.buf;
}

int
cplus_demangle_v3_callback (const char *mangled, int options,
			    demangle_output_callback callback, void *opaque)
{
  return demangle_to_callback (mangled, options, callback, opaque);
}

static const int java_options
  = DEMANGLE_PARAMS | DEMANGLE_JAVA | DEMANGLE_RET_POSTFIX;

char *
java_demangle_v3 (const char *mangled)
{
  return cplus_demangle_v3 (mangled, java_options);
}

int
java_demangle_v3_callback (const char *mangled,
			   demangle_output_callback callback, void *opaque)
{
  return demangle_to_callback (mangled, java_options, callback, opaque);
}

/* Parse NAME without its parameters and report the constructor or
   destructor it names.  */
static void
ctor_dtor_query (const char *name, zeru_v3_ctor_kinds *ctor,
		 zeru_v3_dtor_kinds *dtor)
{
  *ctor = (zeru_v3_ctor_kinds) 0;
  *dtor = (zeru_v3_dtor_kinds) 0;
  if (!name)
    return;

  demangle_parser_state di;
  cplus_demangle_init_info (name, DEMANGLE_ZERU_V3, strlen (name), &di);
  parse_storage st;
  if (!allocate_storage (&di, &st))
    return;
  demangle_component *dc = cplus_demangle_mangled_name (&di, 1);
  while (dc)
    switch (dc->kind)
      {
      case DCT_SCOPED:
      case DCT_LOCAL_ENTITY:
	dc = d_right (dc);
	break;
      case DCT_ENCODING:
      case DCT_TEMPLATE_ID:
	dc = d_left (dc);
	break;
      case DCT_CONSTRUCTOR:
	*ctor = dc->u.s_ctor.ctor_kind;
	dc = nullptr;
	break;
      case DCT_DESTRUCTOR:
	*dtor = dc->u.s_dtor.dtor_kind;
	dc = nullptr;
	break;
      default:
	dc = nullptr;
	break;
      }
  release_storage (&st);
}

zeru_v3_ctor_kinds
is_zeru_v3_mangled_ctor (const char *name)
{
  zeru_v3_ctor_kinds ctor;
  zeru_v3_dtor_kinds dtor;
  ctor_dtor_query (name, &ctor, &dtor);
  return ctor;
}

zeru_v3_dtor_kinds
is_zeru_v3_mangled_dtor (const char *name)
{
  zeru_v3_ctor_kinds ctor;
  zeru_v3_dtor_kinds dtor;
  ctor_dtor_query (name, &ctor, &dtor);
  return dtor;
}
