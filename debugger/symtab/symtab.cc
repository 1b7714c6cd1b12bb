/* Symbol-table records and symbol names: the table of address-class
   implementations, the allocation of compunits and symtabs, and the names
   of symbols, computed once per object-file handle.  */

#include "debugger/symtab/symtab.h"

#include <cstring>

#include <xxhash.h>

#include "debugger/lang/language.h"
#include "debugger/lang/demangle.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/filename-language.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "libtorv/hashtab.h"
#include "libtorv/libtorv.h"

unsigned int symtab_create_debug = 0;

/* Address-class implementations.  */

static struct symbol_impl symbol_impl[MAX_SYMBOL_IMPLS];
const struct symbol_impl *symbol_impls = &symbol_impl[0];

/* The next free index; the first LOC_FINAL_VALUE are the plain
   classes.  */
static int next_aclass_value = LOC_FINAL_VALUE;

static int
register_symbol_impl (enum address_class aclass)
{
  int result = next_aclass_value++;

  kiv_assert (result < MAX_SYMBOL_IMPLS);
  symbol_impl[result].aclass = aclass;
  return result;
}

int
register_symbol_computed_impl (enum address_class aclass,
			       const struct symbol_computed_ops *ops)
{
  int result = register_symbol_impl (aclass);
  symbol_impl[result].ops_computed = ops;
  return result;
}

int
register_symbol_block_impl (enum address_class aclass,
			    const struct symbol_block_ops *ops)
{
  kiv_assert (aclass == LOC_BLOCK);
  int result = register_symbol_impl (aclass);
  symbol_impl[result].ops_block = ops;
  return result;
}

int
register_symbol_register_impl (enum address_class aclass,
			       const struct symbol_register_ops *ops)
{
  kiv_assert (aclass == LOC_REGISTER || aclass == LOC_REGPARM_ADDR);
  int result = register_symbol_impl (aclass);
  symbol_impl[result].ops_register = ops;
  return result;
}

/* The plain classes need no registration: each is its own index.  */

static bool
initialize_ordinary_address_classes ()
{
  for (int i = 0; i < LOC_FINAL_VALUE; ++i)
    symbol_impl[i].aclass = (enum address_class) i;
  return true;
}

static bool ordinary_address_classes_done
  = initialize_ordinary_address_classes ();

/* Domains.  */

const char *
domain_name (domain_enum domain)
{
  switch (domain)
    {
    case UNDEF_DOMAIN: return "UNDEF_DOMAIN";
    case VAR_DOMAIN: return "VAR_DOMAIN";
    case STRUCT_DOMAIN: return "STRUCT_DOMAIN";
    case MODULE_DOMAIN: return "MODULE_DOMAIN";
    case LABEL_DOMAIN: return "LABEL_DOMAIN";
    case COMMON_BLOCK_DOMAIN: return "COMMON_BLOCK_DOMAIN";
    case TYPE_DOMAIN: return "TYPE_DOMAIN";
    case FUNCTION_DOMAIN: return "FUNCTION_DOMAIN";
    }
  internal_error ("%s: bad domain_enum", "domain_name");
}

std::string
domain_name (domain_search_flags flags)
{
  static const char *const names[] = {
    "SEARCH_UNDEF_DOMAIN", "SEARCH_VAR_DOMAIN", "SEARCH_STRUCT_DOMAIN",
    "SEARCH_MODULE_DOMAIN", "SEARCH_LABEL_DOMAIN",
    "SEARCH_COMMON_BLOCK_DOMAIN", "SEARCH_TYPE_DOMAIN",
    "SEARCH_FUNCTION_DOMAIN",
  };
  unsigned int raw = flags.raw ();
  std::string result = string_printf ("0x%x [", raw);
  bool first = true;
  for (int i = 0; i < NR_DOMAINS; ++i)
    if ((raw & (1u << i)) != 0)
      {
	if (!first)
	  result += " ";
	result += names[i];
	first = false;
      }
  /* Bits that name no domain, in the same hexadecimal form.  */
  unsigned int rest = raw & ~((1u << NR_DOMAINS) - 1);
  if (rest != 0)
    {
      if (!first)
	result += " ";
      result += string_printf ("0x%x", rest);
    }
  result += "]";
  return result;
}

bool
symbol::matches (domain_search_flags flags) const
{
  /* In C++ a structure tag is a type name.  */
  if (language () == language_cplus
      && (flags & SEARCH_TYPE_DOMAIN) != 0
      && m_domain == STRUCT_DOMAIN)
    return true;

  return (flags & domain_search_flag (1 << m_domain)) != 0;
}

/* Symbols.  */

struct objfile *
symbol::objfile () const
{
  kiv_assert (is_objfile_owned ());
  return owner.symtab->compunit ()->objfile ();
}

struct kivarch *
symbol::arch () const
{
  if (!is_objfile_owned ())
    return owner.arch;
  return owner.symtab->compunit ()->objfile ()->arch ();
}

struct symtab *
symbol::symtab () const
{
  kiv_assert (is_objfile_owned ());
  return owner.symtab;
}

void
symbol::set_symtab (struct symtab *symtab)
{
  kiv_assert (is_objfile_owned ());
  owner.symtab = symtab;
}

const struct block *
symbol::value_block () const
{
  if (const symbol_block_ops *block_ops = this->block_ops ();
      block_ops != nullptr && block_ops->get_block_value != nullptr)
    return block_ops->get_block_value (this);

  return m_value.block;
}

bool
symbol::is_variable () const
{
  switch (aclass ())
    {
    case LOC_LOCAL:
    case LOC_REGISTER:
    case LOC_STATIC:
    case LOC_COMPUTED:
    case LOC_OPTIMIZED_OUT:
      return true;
    default:
      return false;
    }
}

/* Line tables.  */

CORE_ADDR
linetable_entry::pc (const struct objfile *objfile) const
{
  return CORE_ADDR (m_pc) + objfile->text_section_offset ();
}

/* Symtabs.  */

struct objfile *
symtab::objfile () const
{
  return m_compunit->objfile ();
}

struct program_space *
symtab::pspace () const
{
  return m_compunit->objfile ()->pspace ();
}

const char *
symtab::dirname () const
{
  return m_compunit->dirname ();
}

struct symtab *
compunit_symtab::primary_filetab () const
{
  kiv_assert (m_filetabs != nullptr);

  return m_filetabs;
}

void
compunit_symtab::set_primary_filetab (struct symtab *primary_filetab)
{
  struct symtab *prev_filetab = nullptr;

  for (struct symtab *symtab = m_filetabs; symtab != nullptr;
       symtab = symtab->next)
    {
      if (symtab == primary_filetab)
	{
	  if (prev_filetab != nullptr)
	    {
	      prev_filetab->next = primary_filetab->next;
	      if (m_last_filetab == primary_filetab)
		m_last_filetab = prev_filetab;
	      primary_filetab->next = m_filetabs;
	      m_filetabs = primary_filetab;
	    }
	  break;
	}

      prev_filetab = symtab;
    }

  kiv_assert (primary_filetab == m_filetabs);
}

enum language
compunit_symtab::language () const
{
  struct symtab *symtab = primary_filetab ();

  return symtab->language ();
}

void
compunit_symtab::set_call_site_htab (struct htab *call_site_htab)
{
  kiv_assert (m_call_site_htab == nullptr);
  m_call_site_htab = call_site_htab;
}

struct compunit_symtab *
allocate_compunit_symtab (struct objfile *objfile, const char *name)
{
  struct compunit_symtab *cu
    = obstack_zalloc<struct compunit_symtab> (&objfile->objfile_obstack);
  const char *saved_name;

  cu->set_objfile (objfile);

  /* The name is only for debugging output: keep just the base name.  */
  saved_name = lbasename (name);
  cu->name = obstack_strdup (&objfile->objfile_obstack, saved_name);

  cu->set_debugformat ("unknown");

  if (symtab_create_debug >= 2)
    debug_prefixed_printf ("symtab-create", nullptr,
			   "created compunit symtab %s for %s",
			   host_address_to_string (cu), cu->name);

  return cu;
}

void
add_compunit_symtab_to_objfile (struct compunit_symtab *cu)
{
  cu->next = cu->objfile ()->compunit_symtabs;
  cu->objfile ()->compunit_symtabs = cu;
}

struct symtab *
allocate_symtab (struct compunit_symtab *cust, const char *filename,
		 const char *filename_for_id)
{
  struct objfile *objfile = cust->objfile ();
  struct symtab *symtab
    = obstack_zalloc<struct symtab> (&objfile->objfile_obstack);

  symtab->filename = objfile->intern (filename);
  symtab->filename_for_id = objfile->intern (filename_for_id);
  symtab->fullname = nullptr;
  symtab->set_language (deduce_language_from_filename (filename));

  /* Name the objfile once for a run of symtabs of one objfile.  */
  if (symtab_create_debug >= 2)
    {
      static std::string last_objfile_name;
      const char *this_objfile_name = objfile_name (objfile);

      if (last_objfile_name.empty () || last_objfile_name != this_objfile_name)
	{
	  last_objfile_name = this_objfile_name;

	  debug_prefixed_printf ("symtab-create", nullptr,
				 "creating one or more symtabs for objfile %s",
				 this_objfile_name);
	}

      debug_prefixed_printf ("symtab-create", nullptr,
			     "created symtab %s for module %s",
			     host_address_to_string (symtab), filename);
    }

  cust->add_filetab (symtab);

  symtab->set_compunit (cust);

  return symtab;
}

/* Symbol names.  */

/* Whether LANG stores a demangled name in its symbols.  */

static bool
language_has_demangled_names (enum language lang)
{
  switch (lang)
    {
    case language_objective_c:
    case language_rust:
    case language_cplus:
    case language_d:
    case language_go:
    case language_fortran:
      return true;
    default:
      return false;
    }
}

void
general_symbol_info::set_language (enum language language,
				   struct obstack *obstack)
{
  m_language = language;
  if (language == language_ada)
    {
      kiv_assert (m_ada_mangled == 0);
      language_specific.obstack = obstack;
    }
  else
    language_specific.demangled_name = nullptr;
}

void
general_symbol_info::set_demangled_name (const char *name,
					 struct obstack *obstack)
{
  if (language () == language_ada)
    {
      if (name == nullptr)
	{
	  m_ada_mangled = 0;
	  language_specific.obstack = obstack;
	}
      else
	{
	  m_ada_mangled = 1;
	  language_specific.demangled_name = name;
	}
    }
  else
    language_specific.demangled_name = name;
}

const char *
general_symbol_info::natural_name () const
{
  if (language_has_demangled_names (language ()))
    {
      if (language_specific.demangled_name != nullptr)
	return language_specific.demangled_name;
    }
  else if (language () == language_ada)
    {
      /* Ada names are decoded by the Ada support, which this build does
	 not have: a demangled name, when a reader stored one, else the
	 encoded name.  */
      if (m_ada_mangled)
	return language_specific.demangled_name;
    }
  return linkage_name ();
}

const char *
general_symbol_info::demangled_name () const
{
  if (language_has_demangled_names (language ()))
    return language_specific.demangled_name;
  if (language () == language_ada && m_ada_mangled)
    return language_specific.demangled_name;
  return nullptr;
}

const char *
general_symbol_info::search_name () const
{
  if (language () == language_ada)
    return linkage_name ();
  else
    return natural_name ();
}

const char *
general_symbol_info::print_name () const
{
  return demangle ? natural_name () : linkage_name ();
}

struct obj_section *
general_symbol_info::obj_section (const struct objfile *objfile) const
{
  if (section_index () >= 0)
    return &objfile->sections_start[section_index ()];
  return nullptr;
}

bool
general_symbol_info::matches_search_name
  (const lookup_name_info &lookup_name) const
{
  return symbol_matches_search_name (this, lookup_name);
}

bool
symbol_matches_search_name (const struct general_symbol_info *gsymbol,
			    const lookup_name_info &name)
{
  symbol_name_matcher_ftype *name_match
    = language_def (gsymbol->language ())->get_symbol_name_matcher (name);
  return name_match (gsymbol->search_name (), name, nullptr);
}

char *
symbol_find_demangled_name (struct general_symbol_info *gsymbol,
			    const char *mangled)
{
  kiv::unique_xmalloc_ptr<char> demangled;

  if (gsymbol->language () != language_unknown)
    {
      const struct language_defn *lang = language_def (gsymbol->language ());

      lang->sniff_from_mangled_name (mangled, &demangled);
      return demangled.release ();
    }

  for (int i = language_unknown; i < nr_languages; ++i)
    {
      enum language l = (enum language) i;
      const struct language_defn *lang = language_defn::languages[l];

      /* Languages this build does not have cannot claim names.  */
      if (lang == nullptr)
	continue;

      if (lang->sniff_from_mangled_name (mangled, &demangled))
	{
	  gsymbol->m_language = l;
	  return demangled.release ();
	}
    }

  return nullptr;
}

/* One distinct linkage name of an object-file handle: the name, the
   language found for it and its demangled form.  The name's copy, when
   one was asked for, follows the entry.  */

struct demangled_name_entry
{
  demangled_name_entry (std::string_view mangled_name)
    : mangled (mangled_name)
  {
  }

  std::string_view mangled;
  enum language language = language_unknown;
  kiv::unique_xmalloc_ptr<char> demangled;
};

static hashval_t
hash_demangled_name_entry (const void *data)
{
  const struct demangled_name_entry *e
    = (const struct demangled_name_entry *) data;

  return (hashval_t) XXH64 (e->mangled.data (), e->mangled.length (), 0);
}

static int
eq_demangled_name_entry (const void *a, const void *b)
{
  const struct demangled_name_entry *da
    = (const struct demangled_name_entry *) a;
  const struct demangled_name_entry *db
    = (const struct demangled_name_entry *) b;

  return da->mangled == db->mangled;
}

static void
free_demangled_name_entry (void *data)
{
  struct demangled_name_entry *e = (struct demangled_name_entry *) data;

  /* The entry itself lives on an obstack; only its demangled name is
     owned.  */
  e->~demangled_name_entry ();
}

/* Create the table of names of PER_MIRT, sized from its minimal-symbol
   count so that it does not grow while it is filled.  */

static void
create_demangled_names_hash (struct objfile_per_mirt_storage *per_mirt)
{
  int count = per_mirt->minimal_symbol_count;
  size_t size = std::max (count, 4 * ((count + 2) / 3));

  per_mirt->demangled_names_hash
    = htab_create_alloc (size, hash_demangled_name_entry,
			 eq_demangled_name_entry, free_demangled_name_entry,
			 xcalloc, rpl_free);
}

void
general_symbol_info::compute_and_set_names
  (std::string_view linkage_name, bool copy_name,
   struct objfile_per_mirt_storage *per_mirt,
   std::optional<uint32_t> hash)
{
  struct demangled_name_entry **slot;

  if (language () == language_ada)
    {
      /* Ada names are searched by their encoded form and never enter
	 the table.  */
      if (!copy_name)
	m_name = linkage_name.data ();
      else
	m_name = obstack_strndup (&per_mirt->storage_obstack,
				  linkage_name.data (),
				  linkage_name.length ());
      set_demangled_name (nullptr, &per_mirt->storage_obstack);

      return;
    }

  if (per_mirt->demangled_names_hash == nullptr)
    create_demangled_names_hash (per_mirt);

  struct demangled_name_entry entry (linkage_name);
  if (!hash.has_value ())
    hash = hash_demangled_name_entry (&entry);
  slot = ((struct demangled_name_entry **)
	  htab_find_slot_with_hash (per_mirt->demangled_names_hash,
				    &entry, *hash, HTAB_INSERT));

  /* The demangled name may have been computed ahead, on a worker
     thread; it is heap allocated, and we take it over.  */
  kiv::unique_xmalloc_ptr<char> demangled_name_ptr
    (const_cast<char *> (language_specific.demangled_name));

  /* A Go name entered without a demangled form gets one when a Go
     symbol of that name arrives.  */
  if (*slot == nullptr
      || (language () == language_go && (*slot)->demangled == nullptr))
    {
      /* Demangling needs a terminated name; the caller's text may not
	 be.  */
      std::string alloc_name;
      const char *linkage_name_copy = linkage_name.data ();
      if (copy_name || linkage_name.data ()[linkage_name.length ()] != '\0')
	{
	  alloc_name.assign (linkage_name.data (), linkage_name.length ());
	  linkage_name_copy = alloc_name.c_str ();
	}

      if (demangled_name_ptr == nullptr)
	demangled_name_ptr.reset
	  (symbol_find_demangled_name (this, linkage_name_copy));

      /* Without a copy the entry points at the caller's text; with one,
	 the entry and the terminated copy share one allocation.  */
      if (!copy_name)
	*slot
	  = new (obstack_new_object (&per_mirt->storage_obstack,
				     sizeof (demangled_name_entry)))
	    demangled_name_entry (linkage_name);
      else
	{
	  char *mangled_ptr
	    = (char *) obstack_new_object (&per_mirt->storage_obstack,
					   sizeof (demangled_name_entry)
					   + linkage_name.length () + 1);
	  char *name_copy = mangled_ptr + sizeof (demangled_name_entry);
	  std::memcpy (name_copy, linkage_name.data (),
		       linkage_name.length ());
	  name_copy[linkage_name.length ()] = '\0';
	  *slot = new (mangled_ptr)
	    demangled_name_entry (std::string_view (name_copy,
						    linkage_name.length ()));
	}
      (*slot)->demangled = std::move (demangled_name_ptr);
      (*slot)->language = language ();
    }
  else if (language () == language_unknown)
    m_language = (*slot)->language;

  m_name = (*slot)->mangled.data ();
  set_demangled_name ((*slot)->demangled.get (), &per_mirt->storage_obstack);
}

/* Lookup names.  */

const char *
demangle_for_lookup (const char *name, enum language lang,
		     demangle_result_storage &storage)
{
  /* A mangled name is demangled; a readable C++ name is
     canonicalised.  */
  if (lang == language_cplus)
    {
      kiv::unique_xmalloc_ptr<char> demangled
	= kiv_demangle (name, DEMANGLE_PARAMS | DEMANGLE_ANSI);
      if (demangled != nullptr)
	return storage.set_malloc_ptr (demangled.release ());

      /* A readable name would be canonicalised by the C++ name parser;
	 without it the name is looked up as written.  */
    }
  else if (lang == language_d || lang == language_go)
    {
      const struct language_defn *l = language_defn::languages[lang];
      if (l != nullptr)
	{
	  kiv::unique_xmalloc_ptr<char> demangled
	    = l->demangle_symbol (name, 0);
	  if (demangled != nullptr)
	    return storage.set_malloc_ptr (demangled.release ());
	}
    }

  return name;
}

demangle_for_lookup_info::demangle_for_lookup_info
  (const lookup_name_info &lookup_name, enum language lang)
{
  demangle_result_storage storage;

  /* Removing a C++ parameter list needs the C++ name parser; until
     then the name is prepared with its parameters.  */

  if (lookup_name.match_type () == symbol_name_match_type::SEARCH_NAME)
    m_demangled_name = lookup_name.name ();
  else
    m_demangled_name
      = demangle_for_lookup (std::string (lookup_name.name ()).c_str (),
			     lang, storage);
}

std::string_view
lookup_name_info::language_lookup_name (language lang) const
{
  switch (lang)
    {
    case language_cplus:
      return cplus ();
    case language_d:
      return d ();
    case language_go:
      return go ();
    default:
      /* Ada's lookup form belongs to the Ada support, which this build
	 does not have; the name is used as given.  */
      return m_name;
    }
}

unsigned int
lookup_name_info::search_name_hash (language lang) const
{
  if (!m_cached_hash_valid[lang])
    {
      std::string name (language_lookup_name (lang));
      m_cached_hashes[lang] = ::search_name_hash (lang, name.c_str ());
      m_cached_hash_valid[lang] = true;
    }
  return m_cached_hashes[lang];
}

const lookup_name_info &
lookup_name_info::match_any ()
{
  /* An empty name in completion mode completes (matches) every
     name.  */
  static const lookup_name_info lookup_name ({}, symbol_name_match_type::FULL,
					     true);

  return lookup_name;
}

unsigned int
search_name_hash (enum language language, const char *search_name)
{
  return language_def (language)->search_name_hash (search_name);
}
