/* The table of languages, the current language, and the defaults of
   the language objects that concern names.  */

#include "debugger/lang/language.h"

#include <cstring>
#include <optional>

#include "debugger/cli/completer.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/lookup.h"
#include "kivsupport/registry.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

const struct language_defn *language_defn::languages[nr_languages];

/* The current language and the setter that will choose it lazily.  */
static const struct language_defn *current_language_defn;
static void (*lazy_language_setter) ();

const struct language_defn *expected_language;

language_defn::language_defn (enum language lang)
  : la_language (lang)
{
  kiv_assert (languages[lang] == nullptr);
  languages[lang] = this;
}

const struct language_defn *
language_def (enum language lang)
{
  const struct language_defn *l = language_defn::languages[lang];
  kiv_assert (l != nullptr);
  return l;
}

const char *
language_str (enum language lang)
{
  return language_def (lang)->name ();
}

enum language
language_enum (const char *str)
{
  for (const auto &lang : language_defn::languages)
    if (lang != nullptr && strcmp (lang->name (), str) == 0)
      return lang->la_language;

  return language_unknown;
}

const struct language_defn *
get_current_language ()
{
  if (lazy_language_setter != nullptr)
    {
      /* Clear the setter first, in case it asks for the current
	 language itself.  */
      auto setter = lazy_language_setter;
      lazy_language_setter = nullptr;
      setter ();
    }

  /* Before start-up chooses one (and in programs that never do), the
     language is C, so that no caller meets a null language.  */
  if (current_language_defn == nullptr)
    {
      current_language_defn = language_defn::languages[language_c];
      if (current_language_defn == nullptr)
	current_language_defn = language_defn::languages[language_unknown];
    }
  return current_language_defn;
}

void
lazily_set_language (void (*fn) ())
{
  lazy_language_setter = fn;
}

/* 0: the language follows the selected frame; 1: set by the user.  */
int language_mode;

/* Range checking: 0 off, 1 warn, 2 on; and whether it follows the
   language.  */
int range_check = 0;
bool range_mode_auto = true;

/* 0 case-sensitive, 1 case-insensitive; and whether it follows the
   language.  */
int case_sensitivity = 0;
bool case_mode_auto = true;

/* Recompute the checks that follow the language in automatic mode.  */
void
set_range_case ()
{
  if (range_mode_auto)
    range_check = current_language_defn->range_checking_on_by_default ()
		  ? 2 : 0;

  if (case_mode_auto)
    case_sensitivity = current_language_defn->case_sensitivity ();

  update_language_print_hooks ();
}

void
set_language (enum language lang)
{
  lazy_language_setter = nullptr;
  current_language_defn = language_def (lang);
  set_range_case ();
}

scoped_restore_current_language::scoped_restore_current_language ()
  : m_lang (current_language_defn),
    m_fn (lazy_language_setter)
{
}

scoped_restore_current_language::scoped_restore_current_language
  (enum language lang)
  : scoped_restore_current_language ()
{
  set_language (lang);
}

scoped_restore_current_language::~scoped_restore_current_language ()
{
  /* Nothing was saved.  */
  if (m_lang == nullptr && m_fn == nullptr)
    return;

  current_language_defn = m_lang;
  lazy_language_setter = m_fn;
  if (m_fn == nullptr)
    set_range_case ();
}

const std::vector<const char *> &
language_defn::filename_extensions () const
{
  static const std::vector<const char *> no_extensions;
  return no_extensions;
}

const char *
language_defn::word_break_characters () const
{
  return default_word_break_characters ();
}

/* The default search-name hash: Ada encoded names and their unqualified
   forms hash alike; other names hash by their characters.  */

unsigned int
language_defn::search_name_hash (const char *string0) const
{
  const char *string;
  unsigned int hash;

  string = string0;
  if (*string == '_')
    {
      if (startswith (string, "_ada_"))
	string += 5;
      else
	return msymbol_hash_iw (string0);
    }

  hash = 0;
  while (*string)
    {
      switch (*string)
	{
	case '$':
	case '.':
	case 'X':
	  if (string0 == string)
	    return msymbol_hash_iw (string0);
	  return hash;
	case ' ':
	case '(':
	  return msymbol_hash_iw (string0);
	case '_':
	  if (string[1] == '_' && string != string0)
	    {
	      int c = string[2];

	      if ((c < 'a' || c > 'z') && c != 'O')
		{
		  if (c == 'B' && string[3] == '_')
		    {
		      /* A block-local name "__B_<digits>": skip it.  */
		      for (string += 4; ISDIGIT (*string); ++string)
			;
		      continue;
		    }
		  return hash;
		}
	      hash = 0;
	      string += 2;
	      continue;
	    }
	  break;
	case 'T':
	  /* Ignore the "TKB" suffix of task bodies.  */
	  if (strcmp (string, "TKB") == 0)
	    return hash;
	  break;
	}

      hash = hash * 67 + TOLOWER ((unsigned char) *string) - 113;
      string += 1;
    }
  return hash;
}

namespace {


} // namespace

bool
default_symbol_name_match (const char *symbol_search_name,
			   const lookup_name_info &lookup_name,
			   completion_match_result *comp_match_res)
{
  std::string_view name = lookup_name.name ();
  strncmp_iw_mode mode = (lookup_name.completion_mode ()
			  ? strncmp_iw_mode::NORMAL
			  : strncmp_iw_mode::MATCH_PARAMS);

  std::optional<lcd_skipped_ranges> skipped;
  if (comp_match_res != nullptr)
    skipped.emplace (&comp_match_res->match_for_lcd);

  if (strncmp_iw_with_mode (symbol_search_name, name.data (), name.size (),
			    mode, strncmp_iw_language::minimal,
			    skipped.has_value () ? &*skipped : nullptr) == 0)
    {
      if (comp_match_res != nullptr)
	{
	  comp_match_res->match.set_match (symbol_search_name);
	  comp_match_res->match_for_lcd.set_match (symbol_search_name);
	}
      return true;
    }
  else
    return false;
}

symbol_name_matcher_ftype *
language_defn::get_symbol_name_matcher_inner
  (const lookup_name_info &lookup_name) const
{
  return default_symbol_name_match;
}

symbol_name_matcher_ftype *
language_defn::get_symbol_name_matcher
  (const lookup_name_info &lookup_name) const
{
  /* Verbatim Ada names are matched by the Ada rules whatever the
     symbol's language.  The Ada language is not part of this build, so
     every language uses its own matcher.  */
  return this->get_symbol_name_matcher_inner (lookup_name);
}

/* Primitive types per language and architecture.  */

void
language_arch_info::add_primitive_type (struct type *type)
{
  kiv_assert (type != nullptr);
  primitive_types_and_symbols.emplace_back (type);
}

void
language_arch_info::set_string_char_type (struct type *type)
{
  kiv_assert (m_string_char_type == nullptr);
  kiv_assert (type != nullptr);
  m_string_char_type = type;
}

void
language_arch_info::set_bool_type (struct type *type, const char *name)
{
  kiv_assert (m_bool_type_default == nullptr);
  kiv_assert (m_bool_type_name == nullptr);
  kiv_assert (type != nullptr);
  m_bool_type_default = type;
  m_bool_type_name = name;
}

struct type *
language_arch_info::bool_type () const
{
  if (m_bool_type_name != nullptr)
    {
      struct symbol *sym
	= lookup_symbol (m_bool_type_name, nullptr, SEARCH_TYPE_DOMAIN,
			 nullptr).symbol;
      if (sym != nullptr)
	{
	  struct type *type = sym->type ();
	  if (type != nullptr && type->code () == TYPE_CODE_BOOL)
	    return type;
	}
    }

  return m_bool_type_default;
}

language_arch_info::type_and_symbol *
language_arch_info::lookup_primitive_type_and_symbol (const char *name)
{
  for (type_and_symbol &tas : primitive_types_and_symbols)
    {
      if (strcmp (tas.type ()->name (), name) == 0)
	return &tas;
    }

  return nullptr;
}

struct type *
language_arch_info::lookup_primitive_type (const char *name)
{
  type_and_symbol *tas = lookup_primitive_type_and_symbol (name);
  if (tas != nullptr)
    return tas->type ();
  return nullptr;
}

struct type *
language_arch_info::lookup_primitive_type
  (kiv::function_view<bool (struct type *)> filter)
{
  for (type_and_symbol &tas : primitive_types_and_symbols)
    {
      if (filter (tas.type ()))
	return tas.type ();
    }

  return nullptr;
}

struct symbol *
language_arch_info::lookup_primitive_type_as_symbol (const char *name,
						     enum language lang)
{
  type_and_symbol *tas = lookup_primitive_type_and_symbol (name);
  if (tas != nullptr)
    return tas->symbol (lang);
  return nullptr;
}

struct symbol *
language_arch_info::type_and_symbol::alloc_type_symbol (enum language lang,
							 struct type *type)
{
  struct symbol *symbol;
  struct kivarch *arch;
  kiv_assert (!type->is_objfile_owned ());
  arch = type->arch_owner ();
  symbol = new (kivarch_obstack (arch)) struct symbol ();
  symbol->m_name = type->name ();
  symbol->set_language (lang, nullptr);
  symbol->owner.arch = arch;
  symbol->set_is_objfile_owned (0);
  symbol->set_section_index (0);
  symbol->set_type (type);
  symbol->set_domain (TYPE_DOMAIN);
  symbol->set_aclass_index (LOC_TYPEDEF);
  return symbol;
}

namespace {

/* The records of every language for one architecture.  */
struct language_kivarch
{
  language_arch_info arch_info[nr_languages];
};

const registry<kivarch>::key<language_kivarch> language_kivarch_data;

} // namespace

static language_kivarch *
get_language_kivarch (struct kivarch *arch)
{
  struct language_kivarch *result = language_kivarch_data.get (arch);
  if (result == nullptr)
    {
      result = new struct language_kivarch;
      for (const language_defn *lang : language_defn::languages)
	{
	  /* Languages of this build only; the others have no record.  */
	  if (lang != nullptr)
	    lang->language_arch_info (arch,
				      &result->arch_info[lang->la_language]);
	}
      language_kivarch_data.set (arch, result);
    }

  return result;
}

struct type *
language_string_char_type (const struct language_defn *la,
			   struct kivarch *arch)
{
  struct language_kivarch *ld = get_language_kivarch (arch);
  return ld->arch_info[la->la_language].string_char_type ();
}

struct type *
language_bool_type (const struct language_defn *la, struct kivarch *arch)
{
  struct language_kivarch *ld = get_language_kivarch (arch);
  return ld->arch_info[la->la_language].bool_type ();
}

struct type *
language_lookup_primitive_type (const struct language_defn *la,
				struct kivarch *arch, const char *name)
{
  struct language_kivarch *ld = get_language_kivarch (arch);
  return ld->arch_info[la->la_language].lookup_primitive_type (name);
}

struct type *
language_lookup_primitive_type
  (const struct language_defn *la, struct kivarch *arch,
   kiv::function_view<bool (struct type *)> filter)
{
  struct language_kivarch *ld = get_language_kivarch (arch);
  return ld->arch_info[la->la_language].lookup_primitive_type (filter);
}

struct symbol *
language_lookup_primitive_type_as_symbol (const struct language_defn *la,
					  struct kivarch *arch,
					  const char *name)
{
  struct language_kivarch *ld = get_language_kivarch (arch);
  struct language_arch_info *lai = &ld->arch_info[la->la_language];

  symbol_lookup_debug_printf
    ("language = \"%s\", kivarch @ %s, type = \"%s\")",
     la->name (), host_address_to_string (arch), name);

  struct symbol *sym
    = lai->lookup_primitive_type_as_symbol (name, la->la_language);

  symbol_lookup_debug_printf ("found symbol @ %s",
			      host_address_to_string (sym));

  return sym;
}
