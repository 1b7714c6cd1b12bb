/* What the C grammar and the C lexer share.  */

#ifndef DEBUGGER_LANG_C_PARSE_H
#define DEBUGGER_LANG_C_PARSE_H

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugger/lang/parser-defs.h"
#include "debugger/values/target-float.h"
#include "debugger/values/typeprint.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/unique-xmalloc-ptr.h"

/* What one parse of a C expression owns.  */

struct c_parse_state
{
  c_parse_state ()
    : type_stack (new struct type_stack)
  {
  }

  /* A new type list owned by the parse.  */
  std::vector<struct type *> *new_type_list ()
  {
    type_lists.emplace_back (new std::vector<struct type *>);
    return type_lists.back ().get ();
  }

  /* Move the current type stack into a new one owned by the parse.  */
  struct type_stack *create_type_stack ()
  {
    struct type_stack *result = type_stack.release ();
    type_stacks.emplace_back (result);
    type_stack.reset (new struct type_stack);
    return result;
  }

  /* Append the pieces of TAIL to HEAD; HEAD.  */
  struct type_stack *append_type_stack (struct type_stack *head,
					struct type_stack *tail)
  {
    head->push (tail);
    return head;
  }

  /* A new vector of string tokens owned by the parse.  */
  std::vector<struct typed_stoken> *new_token_vector ()
  {
    token_vectors.emplace_back (new std::vector<struct typed_stoken>);
    return token_vectors.back ().get ();
  }

  /* A NUL-terminated copy of LEN bytes at P owned by the parse.  */
  const char *copy_string (const char *p, int len)
  {
    strings.emplace_back ((char *) xmalloc (len + 1));
    memcpy (strings.back ().get (), p, len);
    strings.back ().get ()[len] = '\0';
    return strings.back ().get ();
  }

  std::vector<std::unique_ptr<std::vector<struct type *>>> type_lists;
  std::vector<std::unique_ptr<std::vector<struct typed_stoken>>>
    token_vectors;

  /* The vector behind the tokens of a string_exp being built.  */
  std::map<struct typed_stoken *,
	   std::vector<struct typed_stoken> *> svec_owner;
  std::vector<std::unique_ptr<struct type_stack>> type_stacks;
  std::vector<kiv::unique_xmalloc_ptr<char>> strings;

  /* The input position while a macro expansion is read.  */
  const char *macro_original_text = nullptr;

  /* Holds macro expansions and joined qualified names.  */
  auto_obstack expansion_obstack;

  /* The current type stack.  */
  std::unique_ptr<struct type_stack> type_stack;
};

/* The parse under way.  */
extern struct parser_state *c_parse_pstate;
extern struct c_parse_state *c_parse_cpstate;

union C_YYSTYPE;

/* Read a number of LEN characters at P into PUTITHERE.  */
extern int c_parse_number (struct parser_state *par_state, const char *p,
			   int len, int parsed_float, union C_YYSTYPE *putithere);

/* The next token for the grammar.  */
extern int c_yylex ();

/* Type lookups of the grammar.  */
extern struct type *c_parse_lookup_type (struct parser_state *ps,
					 const char *name);
extern struct type *c_parse_lookup_signed (struct parser_state *ps,
					   const char *name);
extern struct type *c_parse_lookup_unsigned (struct parser_state *ps,
					     const char *name);
extern struct type *c_parse_int_type (struct parser_state *ps);

/* A string token of the literal text S.  */
extern struct stoken c_make_stoken (const char *s);

/* Whether TYPE is a structure, union or namespace (or an enum in C++
   in the sense of a scope).  */
extern bool c_type_is_aggregate (struct type *type);

#endif /* DEBUGGER_LANG_C_PARSE_H */
