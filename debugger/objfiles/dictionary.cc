/* Symbol dictionaries.

   A multidictionary holds one dictionary per language; each dictionary
   dispatches through the operation table of its kind.  */

#include "debugger/objfiles/dictionary.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "debugger/symtab/symtab.h"
#include "kivsupport/errors.h"
#include "kivsupport/kiv-obstack.h"
#include "libtorv/libtorv.h"

enum dict_type
{
  DICT_HASHED,
  DICT_HASHED_EXPANDABLE,
  DICT_LINEAR,
  DICT_LINEAR_EXPANDABLE,
};

typedef mdict_iterator::dict_iterator dict_iterator;

struct dict_vector
{
  enum dict_type type;
  void (*free) (struct dictionary *dict);
  void (*add_symbol) (struct dictionary *dict, struct symbol *sym);
  struct symbol *(*iterator_first) (const struct dictionary *dict,
				    dict_iterator *iterator);
  struct symbol *(*iterator_next) (dict_iterator *iterator);
  struct symbol *(*iter_match_first) (const struct dictionary *dict,
				      const lookup_name_info &name,
				      dict_iterator *iterator);
  struct symbol *(*iter_match_next) (const lookup_name_info &name,
				     dict_iterator *iterator);
  int (*size) (const struct dictionary *dict);
};

struct dictionary_hashed
{
  int nbuckets;
  struct symbol **buckets;
};

struct dictionary_hashed_expandable
{
  int nbuckets;
  struct symbol **buckets;
  int nsyms;
};

struct dictionary_linear
{
  int nsyms;
  struct symbol **syms;
};

struct dictionary_linear_expandable
{
  int nsyms;
  struct symbol **syms;
  int capacity;
};

struct dictionary
{
  const struct language_defn *language;
  const struct dict_vector *vector;
  union
  {
    struct dictionary_hashed hashed;
    struct dictionary_hashed_expandable hashed_expandable;
    struct dictionary_linear linear;
    struct dictionary_linear_expandable linear_expandable;
  } data;
};

struct multidictionary
{
  struct dictionary **dictionaries;
  unsigned short n_allocated_dictionaries;
};

#define DICT_HASHTABLE_SIZE(n) ((n) * 5 / 4 + 1)
#define DICT_EXPANDABLE_INITIAL_CAPACITY 10

static enum language
dict_language (const struct dictionary *dict)
{
  return dict->language->la_language;
}

/* Hashed dictionaries.  */

static unsigned int
dict_hash_of (const struct dictionary *dict, const struct symbol *sym)
{
  return search_name_hash (sym->language (), sym->search_name ());
}

static void
insert_symbol_hashed (struct dictionary *dict, struct symbol *sym)
{
  kiv_assert (sym->language () == dict_language (dict));

  int nbuckets = dict->data.hashed.nbuckets;
  struct symbol **buckets = dict->data.hashed.buckets;
  unsigned int hash_index = dict_hash_of (dict, sym) % nbuckets;
  sym->m_hash_next = buckets[hash_index];
  buckets[hash_index] = sym;
}

static struct symbol *
iterator_hashed_advance (dict_iterator *iterator)
{
  const struct dictionary *dict = iterator->dict;
  int nbuckets = dict->data.hashed.nbuckets;
  for (int i = iterator->index + 1; i < nbuckets; ++i)
    {
      struct symbol *sym = dict->data.hashed.buckets[i];
      if (sym != nullptr)
	{
	  iterator->index = i;
	  iterator->current = sym;
	  return sym;
	}
    }
  iterator->index = nbuckets;
  iterator->current = nullptr;
  return nullptr;
}

static struct symbol *
iterator_first_hashed (const struct dictionary *dict,
		       dict_iterator *iterator)
{
  iterator->dict = dict;
  iterator->index = -1;
  return iterator_hashed_advance (iterator);
}

static struct symbol *
iterator_next_hashed (dict_iterator *iterator)
{
  struct symbol *next = iterator->current->m_hash_next;
  if (next == nullptr)
    return iterator_hashed_advance (iterator);
  iterator->current = next;
  return next;
}

static struct symbol *
iter_match_first_hashed (const struct dictionary *dict,
			 const lookup_name_info &name,
			 dict_iterator *iterator)
{
  const language_defn *lang = dict->language;
  unsigned int hash_index = (name.search_name_hash (lang->la_language)
			     % dict->data.hashed.nbuckets);
  symbol_name_matcher_ftype *matches_name
    = lang->get_symbol_name_matcher (name);

  iterator->dict = dict;
  struct symbol *sym;
  for (sym = dict->data.hashed.buckets[hash_index]; sym != nullptr;
       sym = sym->m_hash_next)
    if (matches_name (sym->search_name (), name, nullptr))
      break;

  iterator->current = sym;
  return sym;
}

static struct symbol *
iter_match_next_hashed (const lookup_name_info &name,
			dict_iterator *iterator)
{
  const language_defn *lang = iterator->dict->language;
  symbol_name_matcher_ftype *matches_name
    = lang->get_symbol_name_matcher (name);

  struct symbol *next;
  for (next = iterator->current->m_hash_next; next != nullptr;
       next = next->m_hash_next)
    if (matches_name (next->search_name (), name, nullptr))
      break;

  iterator->current = next;
  return next;
}

static int
size_hashed (const struct dictionary *dict)
{
  int nsyms = 0;
  for (int i = 0; i < dict->data.hashed.nbuckets; ++i)
    for (struct symbol *sym = dict->data.hashed.buckets[i]; sym != nullptr;
	 sym = sym->m_hash_next)
      nsyms++;
  return nsyms;
}

static void
free_hashed_expandable (struct dictionary *dict)
{
  free (dict->data.hashed_expandable.buckets);
  free (dict);
}

static void
expand_hashtable (struct dictionary *dict)
{
  int old_nbuckets = dict->data.hashed_expandable.nbuckets;
  struct symbol **old_buckets = dict->data.hashed_expandable.buckets;
  int new_nbuckets = 2 * old_nbuckets + 1;
  auto **new_buckets = static_cast<struct symbol **>
    (xcalloc (new_nbuckets, sizeof (struct symbol *)));

  dict->data.hashed_expandable.nbuckets = new_nbuckets;
  dict->data.hashed_expandable.buckets = new_buckets;

  for (int i = 0; i < old_nbuckets; ++i)
    {
      struct symbol *sym, *next_sym;
      for (sym = old_buckets[i]; sym != nullptr; sym = next_sym)
	{
	  next_sym = sym->m_hash_next;
	  insert_symbol_hashed (dict, sym);
	}
    }
  free (old_buckets);
}

static void
add_symbol_hashed_expandable (struct dictionary *dict, struct symbol *sym)
{
  int nsyms = ++dict->data.hashed_expandable.nsyms;
  if (nsyms / 5 >= dict->data.hashed_expandable.nbuckets)
    expand_hashtable (dict);
  insert_symbol_hashed (dict, sym);
}

static int
size_hashed_expandable (const struct dictionary *dict)
{
  return dict->data.hashed_expandable.nsyms;
}

/* Linear dictionaries.  */

static struct symbol *
iterator_first_linear (const struct dictionary *dict,
		       dict_iterator *iterator)
{
  iterator->dict = dict;
  iterator->index = 0;
  return dict->data.linear.nsyms > 0 ? dict->data.linear.syms[0] : nullptr;
}

static struct symbol *
iterator_next_linear (dict_iterator *iterator)
{
  const struct dictionary *dict = iterator->dict;
  if (++iterator->index >= dict->data.linear.nsyms)
    return nullptr;
  return dict->data.linear.syms[iterator->index];
}

static struct symbol *
iter_match_next_linear (const lookup_name_info &name,
			dict_iterator *iterator)
{
  const struct dictionary *dict = iterator->dict;
  const language_defn *lang = dict->language;
  symbol_name_matcher_ftype *matches_name
    = lang->get_symbol_name_matcher (name);

  int i, nsyms = dict->data.linear.nsyms;
  struct symbol *sym, *retval = nullptr;
  for (i = iterator->index + 1; i < nsyms; ++i)
    {
      sym = dict->data.linear.syms[i];
      if (matches_name (sym->search_name (), name, nullptr))
	{
	  retval = sym;
	  break;
	}
    }
  iterator->index = i;
  return retval;
}

static struct symbol *
iter_match_first_linear (const struct dictionary *dict,
			 const lookup_name_info &name,
			 dict_iterator *iterator)
{
  iterator->dict = dict;
  iterator->index = -1;
  return iter_match_next_linear (name, iterator);
}

static int
size_linear (const struct dictionary *dict)
{
  return dict->data.linear.nsyms;
}

static void
free_linear_expandable (struct dictionary *dict)
{
  free (dict->data.linear_expandable.syms);
  free (dict);
}

static void
add_symbol_linear_expandable (struct dictionary *dict, struct symbol *sym)
{
  int nsyms = ++dict->data.linear_expandable.nsyms;
  if (nsyms > dict->data.linear_expandable.capacity)
    {
      dict->data.linear_expandable.capacity *= 2;
      dict->data.linear_expandable.syms = static_cast<struct symbol **>
	(xrealloc (dict->data.linear_expandable.syms,
		   dict->data.linear_expandable.capacity
		   * sizeof (struct symbol *)));
    }
  dict->data.linear_expandable.syms[nsyms - 1] = sym;
}

static void
free_obstack (struct dictionary *)
{
}

static void
add_symbol_nonexpandable (struct dictionary *, struct symbol *)
{
  internal_error ("dict_add_symbol: non-expandable dictionary");
}

static const struct dict_vector dict_hashed_vector = {
  DICT_HASHED, free_obstack, add_symbol_nonexpandable,
  iterator_first_hashed, iterator_next_hashed,
  iter_match_first_hashed, iter_match_next_hashed, size_hashed,
};

static const struct dict_vector dict_hashed_expandable_vector = {
  DICT_HASHED_EXPANDABLE, free_hashed_expandable,
  add_symbol_hashed_expandable,
  iterator_first_hashed, iterator_next_hashed,
  iter_match_first_hashed, iter_match_next_hashed, size_hashed_expandable,
};

static const struct dict_vector dict_linear_vector = {
  DICT_LINEAR, free_obstack, add_symbol_nonexpandable,
  iterator_first_linear, iterator_next_linear,
  iter_match_first_linear, iter_match_next_linear, size_linear,
};

static const struct dict_vector dict_linear_expandable_vector = {
  DICT_LINEAR_EXPANDABLE, free_linear_expandable,
  add_symbol_linear_expandable,
  iterator_first_linear, iterator_next_linear,
  iter_match_first_linear, iter_match_next_linear, size_linear,
};

/* Creation of one dictionary from a list of symbols, newest first.  */

static struct dictionary *
dict_create_hashed (struct obstack *obstack, enum language language,
		    const std::vector<symbol *> &symbol_list)
{
  int nsyms = symbol_list.size ();
  int nbuckets = nsyms / 5 + 1;

  auto *retval = obstack_zalloc<struct dictionary> (obstack);
  retval->vector = &dict_hashed_vector;
  retval->language = language_def (language);
  retval->data.hashed.nbuckets = nbuckets;
  retval->data.hashed.buckets = obstack_calloc<struct symbol *> (obstack,
								  nbuckets);
  for (struct symbol *sym : symbol_list)
    insert_symbol_hashed (retval, sym);
  return retval;
}

static struct dictionary *
dict_create_hashed_expandable (enum language language)
{
  auto *retval = static_cast<struct dictionary *>
    (xcalloc (1, sizeof (struct dictionary)));
  retval->vector = &dict_hashed_expandable_vector;
  retval->language = language_def (language);
  retval->data.hashed_expandable.nbuckets = DICT_EXPANDABLE_INITIAL_CAPACITY;
  retval->data.hashed_expandable.buckets = static_cast<struct symbol **>
    (xcalloc (DICT_EXPANDABLE_INITIAL_CAPACITY, sizeof (struct symbol *)));
  retval->data.hashed_expandable.nsyms = 0;
  return retval;
}

static struct dictionary *
dict_create_linear (struct obstack *obstack, enum language language,
		    const std::vector<symbol *> &symbol_list)
{
  auto *retval = obstack_zalloc<struct dictionary> (obstack);
  retval->vector = &dict_linear_vector;
  retval->language = language_def (language);

  int nsyms = symbol_list.size ();
  retval->data.linear.nsyms = nsyms;
  if (nsyms > 0)
    {
      struct symbol **syms = obstack_calloc<struct symbol *> (obstack, nsyms);
      /* The list is newest first; the array keeps the order in which the
	 symbols were added.  */
      int idx = nsyms - 1;
      for (struct symbol *sym : symbol_list)
	syms[idx--] = sym;
      retval->data.linear.syms = syms;
    }
  return retval;
}

static struct dictionary *
dict_create_linear_expandable (enum language language)
{
  auto *retval = static_cast<struct dictionary *>
    (xcalloc (1, sizeof (struct dictionary)));
  retval->vector = &dict_linear_expandable_vector;
  retval->language = language_def (language);
  retval->data.linear_expandable.nsyms = 0;
  retval->data.linear_expandable.capacity = DICT_EXPANDABLE_INITIAL_CAPACITY;
  retval->data.linear_expandable.syms = static_cast<struct symbol **>
    (xmalloc (DICT_EXPANDABLE_INITIAL_CAPACITY * sizeof (struct symbol *)));
  return retval;
}

/* The pending symbols by language, each list newest first, languages in
   the order first met.  */
typedef std::vector<std::pair<enum language, std::vector<symbol *>>>
  symbols_by_language;

static symbols_by_language
collate_pending_symbols_by_language (const struct pending *symbol_list)
{
  symbols_by_language result;
  for (const pending *list_counter = symbol_list; list_counter != nullptr;
       list_counter = list_counter->next)
    for (int i = list_counter->nsyms - 1; i >= 0; --i)
      {
	struct symbol *sym = list_counter->symbol[i];
	enum language lang = sym->language ();
	auto it = result.begin ();
	for (; it != result.end (); ++it)
	  if (it->first == lang)
	    break;
	if (it == result.end ())
	  {
	    result.emplace_back (lang, std::vector<symbol *> ());
	    it = result.end () - 1;
	  }
	it->second.push_back (sym);
      }
  return result;
}

typedef struct dictionary *(*dict_creator) (struct obstack *, enum language,
					     const std::vector<symbol *> &);

static struct multidictionary *
mdict_create_on_obstack (struct obstack *obstack,
			 const struct pending *symbol_list,
			 dict_creator create)
{
  auto *retval = obstack_zalloc<struct multidictionary> (obstack);
  symbols_by_language nsyms = collate_pending_symbols_by_language
    (symbol_list);

  retval->n_allocated_dictionaries = nsyms.size ();
  retval->dictionaries = obstack_calloc<struct dictionary *>
    (obstack, nsyms.size ());

  int idx = 0;
  for (const auto &pair : nsyms)
    retval->dictionaries[idx++] = create (obstack, pair.first, pair.second);
  return retval;
}

struct multidictionary *
mdict_create_hashed (struct obstack *obstack,
		     const struct pending *symbol_list)
{
  return mdict_create_on_obstack (obstack, symbol_list, dict_create_hashed);
}

struct multidictionary *
mdict_create_linear (struct obstack *obstack,
		     const struct pending *symbol_list)
{
  return mdict_create_on_obstack (obstack, symbol_list, dict_create_linear);
}

/* A heap multidictionary holding DICT alone.  */
static struct multidictionary *
mdict_create_expandable (struct dictionary *dict)
{
  auto *retval = static_cast<struct multidictionary *>
    (xcalloc (1, sizeof (struct multidictionary)));
  retval->n_allocated_dictionaries = 1;
  retval->dictionaries = static_cast<struct dictionary **>
    (xmalloc (sizeof (struct dictionary *)));
  retval->dictionaries[0] = dict;
  return retval;
}

struct multidictionary *
mdict_create_hashed_expandable (enum language language)
{
  return mdict_create_expandable (dict_create_hashed_expandable (language));
}

struct multidictionary *
mdict_create_linear_expandable (enum language language)
{
  return mdict_create_expandable (dict_create_linear_expandable (language));
}

void
mdict_free (struct multidictionary *mdict)
{
  bool expandable = false;
  if (mdict->n_allocated_dictionaries > 0)
    {
      enum dict_type type = mdict->dictionaries[0]->vector->type;
      expandable = (type == DICT_HASHED_EXPANDABLE
		    || type == DICT_LINEAR_EXPANDABLE);
    }

  for (unsigned short idx = 0; idx < mdict->n_allocated_dictionaries; ++idx)
    mdict->dictionaries[idx]->vector->free (mdict->dictionaries[idx]);

  if (expandable)
    {
      free (mdict->dictionaries);
      free (mdict);
    }
}

/* The dictionary of LANGUAGE in MDICT, or null.  */
static struct dictionary *
find_language_dictionary (const struct multidictionary *mdict,
			  enum language language)
{
  for (unsigned short idx = 0; idx < mdict->n_allocated_dictionaries; ++idx)
    if (dict_language (mdict->dictionaries[idx]) == language)
      return mdict->dictionaries[idx];
  return nullptr;
}

/* A new dictionary of LANGUAGE of the same kind as MDICT's first.  */
static struct dictionary *
create_new_language_dictionary (struct multidictionary *mdict,
				enum language language)
{
  kiv_assert (mdict->n_allocated_dictionaries > 0
	      && mdict->dictionaries[0] != nullptr);

  struct dictionary *retval = nullptr;
  switch (mdict->dictionaries[0]->vector->type)
    {
    case DICT_HASHED_EXPANDABLE:
      retval = dict_create_hashed_expandable (language);
      break;
    case DICT_LINEAR_EXPANDABLE:
      retval = dict_create_linear_expandable (language);
      break;
    default:
      internal_error ("create_new_language_dictionary: attempted to expand "
		      "non-expandable multidictionary");
    }

  ++mdict->n_allocated_dictionaries;
  mdict->dictionaries = static_cast<struct dictionary **>
    (xrealloc (mdict->dictionaries,
	       mdict->n_allocated_dictionaries
	       * sizeof (struct dictionary *)));
  mdict->dictionaries[mdict->n_allocated_dictionaries - 1] = retval;
  return retval;
}

void
mdict_add_symbol (struct multidictionary *mdict, struct symbol *sym)
{
  struct dictionary *dict = find_language_dictionary (mdict,
						      sym->language ());
  if (dict == nullptr)
    dict = create_new_language_dictionary (mdict, sym->language ());
  dict->vector->add_symbol (dict, sym);
}

void
mdict_add_pending (struct multidictionary *mdict,
		   const struct pending *symbol_list)
{
  symbols_by_language nsyms = collate_pending_symbols_by_language
    (symbol_list);

  for (const auto &pair : nsyms)
    {
      struct dictionary *dict = find_language_dictionary (mdict, pair.first);
      if (dict == nullptr)
	dict = create_new_language_dictionary (mdict, pair.first);
      /* Oldest first.  */
      for (auto it = pair.second.rbegin (); it != pair.second.rend (); ++it)
	dict->vector->add_symbol (dict, *it);
    }
}

struct symbol *
mdict_iterator_first (const struct multidictionary *mdict,
		      struct mdict_iterator *miterator)
{
  miterator->mdict = mdict;
  miterator->current_idx = 0;

  for (unsigned short idx = miterator->current_idx;
       idx < mdict->n_allocated_dictionaries; ++idx)
    {
      const struct dictionary *dict = mdict->dictionaries[idx];
      struct symbol *result = dict->vector->iterator_first
	(dict, &miterator->iterator);
      if (result != nullptr)
	{
	  miterator->current_idx = idx;
	  return result;
	}
    }
  miterator->current_idx = mdict->n_allocated_dictionaries;
  return nullptr;
}

struct symbol *
mdict_iterator_next (struct mdict_iterator *miterator)
{
  const struct multidictionary *mdict = miterator->mdict;
  if (miterator->current_idx >= mdict->n_allocated_dictionaries)
    return nullptr;

  struct symbol *result = miterator->iterator.dict->vector->iterator_next
    (&miterator->iterator);
  if (result != nullptr)
    return result;

  for (unsigned short idx = ++miterator->current_idx;
       idx < mdict->n_allocated_dictionaries; ++idx)
    {
      const struct dictionary *dict = mdict->dictionaries[idx];
      result = dict->vector->iterator_first (dict, &miterator->iterator);
      if (result != nullptr)
	{
	  miterator->current_idx = idx;
	  return result;
	}
    }
  miterator->current_idx = mdict->n_allocated_dictionaries;
  return nullptr;
}

struct symbol *
mdict_iter_match_first (const struct multidictionary *mdict,
			const lookup_name_info &name,
			struct mdict_iterator *miterator)
{
  miterator->mdict = mdict;
  miterator->current_idx = 0;

  for (unsigned short idx = 0; idx < mdict->n_allocated_dictionaries; ++idx)
    {
      const struct dictionary *dict = mdict->dictionaries[idx];
      struct symbol *result = dict->vector->iter_match_first
	(dict, name, &miterator->iterator);
      if (result != nullptr)
	{
	  miterator->current_idx = idx;
	  return result;
	}
    }
  miterator->current_idx = mdict->n_allocated_dictionaries;
  return nullptr;
}

struct symbol *
mdict_iter_match_next (const lookup_name_info &name,
		       struct mdict_iterator *miterator)
{
  const struct multidictionary *mdict = miterator->mdict;
  if (miterator->current_idx >= mdict->n_allocated_dictionaries)
    return nullptr;

  struct symbol *result = miterator->iterator.dict->vector->iter_match_next
    (name, &miterator->iterator);
  if (result != nullptr)
    return result;

  for (unsigned short idx = ++miterator->current_idx;
       idx < mdict->n_allocated_dictionaries; ++idx)
    {
      const struct dictionary *dict = mdict->dictionaries[idx];
      result = dict->vector->iter_match_first (dict, name,
					       &miterator->iterator);
      if (result != nullptr)
	{
	  miterator->current_idx = idx;
	  return result;
	}
    }
  miterator->current_idx = mdict->n_allocated_dictionaries;
  return nullptr;
}

int
mdict_size (const struct multidictionary *mdict)
{
  int size = 0;
  for (unsigned short idx = 0; idx < mdict->n_allocated_dictionaries; ++idx)
    size += mdict->dictionaries[idx]->vector->size (mdict->dictionaries[idx]);
  return size;
}
