/* The enumeration by which every part of the debugger names a source
   language.  */

#ifndef DEBUGGER_LANG_LANGUAGE_ENUM_H
#define DEBUGGER_LANG_LANGUAGE_ENUM_H

/* The values are fixed: tables of language objects are indexed by them,
   and symbols keep one in five bits.  */
enum language
{
  language_unknown = 0,
  language_c = 1,
  language_objective_c = 2,
  language_rust = 3,
  language_cplus = 4,
  language_d = 5,
  language_go = 6,
  language_fortran = 7,
  language_modula_2 = 8,
  language_asm = 9,
  language_pascal = 10,
  language_opencl = 11,
  language_minimal = 12,
  language_ada = 13,
  nr_languages
};

/* Enough bits to hold any language in a bit-field.  */
#define LANGUAGE_BITS 5
static_assert (nr_languages <= (1 << LANGUAGE_BITS), "languages fit");

#endif /* DEBUGGER_LANG_LANGUAGE_ENUM_H */
