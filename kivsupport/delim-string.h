/* Splitting delimited lists (such as ":"-separated directory lists) into
   vectors of heap strings.  */

#ifndef KIVSUPPORT_DELIM_STRING_H
#define KIVSUPPORT_DELIM_STRING_H

#include <vector>

#include "kivsupport/unique-xmalloc-ptr.h"

/* The pieces of TEXT between DELIMITERs, in order, empty ones included;
   an empty TEXT gives one empty piece.  */
extern std::vector<kiv::unique_xmalloc_ptr<char>>
delim_string_to_char_ptr_vec (const char *text, char delimiter);

/* The same with the delimiter ":".  */
extern std::vector<kiv::unique_xmalloc_ptr<char>>
dirnames_to_char_ptr_vec (const char *text);

/* Append the ":"-separated pieces of TEXT to VEC.  */
extern void
dirnames_to_char_ptr_vec_append
  (std::vector<kiv::unique_xmalloc_ptr<char>> *vec, const char *text);

#endif /* KIVSUPPORT_DELIM_STRING_H */
