/* Symbol dictionaries: the symbols of a block, kept per source language
   because names hash and match by the language's rules.  Global and
   static blocks hash their symbols; function blocks keep them in order;
   the expandable kinds grow after creation.  */

#ifndef DEBUGGER_OBJFILES_DICTIONARY_H
#define DEBUGGER_OBJFILES_DICTIONARY_H

#include "debugger/lang/language.h"

struct obstack;
struct symbol;
class lookup_name_info;
struct dictionary;
struct multidictionary;

/* Symbols waiting for their block, newest record first.  */
#define PENDINGSIZE 100

struct pending
{
  struct pending *next;
  int nsyms;
  struct symbol *symbol[PENDINGSIZE];
};

/* The position of an iteration over a multidictionary; the caller's
   storage.  */
struct mdict_iterator
{
  const struct multidictionary *mdict;

  struct dict_iterator
  {
    const struct dictionary *dict;
    int index;
    struct symbol *current;
  } iterator;

  unsigned short current_idx;
};

/* Hashed dictionaries on OBSTACK, one per language of SYMBOL_LIST.  */
extern struct multidictionary *
  mdict_create_hashed (struct obstack *obstack,
		       const struct pending *symbol_list);

/* An empty heap dictionary of LANGUAGE that grows as symbols come.  */
extern struct multidictionary *
  mdict_create_hashed_expandable (enum language language);

/* Linear dictionaries on OBSTACK, keeping the order of SYMBOL_LIST.  */
extern struct multidictionary *
  mdict_create_linear (struct obstack *obstack,
		       const struct pending *symbol_list);

extern struct multidictionary *
  mdict_create_linear_expandable (enum language language);

extern void mdict_free (struct multidictionary *mdict);

extern void mdict_add_symbol (struct multidictionary *mdict,
			      struct symbol *sym);

extern void mdict_add_pending (struct multidictionary *mdict,
			       const struct pending *symbol_list);

/* Every symbol, dictionary by dictionary; null at the end.  */
extern struct symbol *mdict_iterator_first
  (const struct multidictionary *mdict, struct mdict_iterator *miterator);
extern struct symbol *mdict_iterator_next (struct mdict_iterator *miterator);

/* The symbols whose search name matches NAME; null at the end.  */
extern struct symbol *mdict_iter_match_first
  (const struct multidictionary *mdict, const lookup_name_info &name,
   struct mdict_iterator *miterator);
extern struct symbol *mdict_iter_match_next (const lookup_name_info &name,
					     struct mdict_iterator *miterator);

extern int mdict_size (const struct multidictionary *mdict);

#endif /* DEBUGGER_OBJFILES_DICTIONARY_H */
