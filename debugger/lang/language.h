/* Source languages: the language objects, the table of them and the
   current language.  */

#ifndef DEBUGGER_LANG_LANGUAGE_H
#define DEBUGGER_LANG_LANGUAGE_H

#include "debugger/lang/language-enum.h"
#include "debugger/cli/completer.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"


#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kivsupport/attributes.h"
#include "kivsupport/function-view.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct block;
struct block_symbol;
struct compile_instance;
struct completion_match_result;
class completion_tracker;
class frame_info_ptr;
struct kivarch;
struct parser_state;
struct symbol;
struct type;
struct type_print_options;
struct ui_file;
struct value;
struct value_print_options;
struct lang_varobj_ops;


/* Which symbols a symbol completer collects.  */
enum class complete_symbol_mode
{
  /* Symbols of every kind.  */
  EXPRESSION,

  /* Only what can be a breakpoint location.  */
  LINESPEC,
};

/* The flags of how a type's values are passed to and returned from
   functions.  */
struct language_pass_by_ref_info
{
  bool trivially_copyable = true;
  bool trivially_copy_constructible = true;
  bool trivially_destructible = true;
  bool copy_constructible = true;
  bool destructible = true;
};

/* One source language.  Each language is one object of a class derived
   from this, constructed during static initialisation, which stores
   itself in the table of languages.  */

struct language_defn
{
  explicit language_defn (enum language lang);

  language_defn (const language_defn &) = delete;
  language_defn &operator= (const language_defn &) = delete;

  /* The enumerator of this language.  */
  const enum language la_language;

  /* The name used by "set language".  */
  virtual const char *name () const = 0;

  /* The name shown to people.  */
  virtual const char *natural_name () const = 0;

  /* The separator of digit groups in numbers.  */
  virtual const char *get_digit_separator () const
  { return " "; }

  /* The file-name extensions of the language's sources.  */
  virtual const std::vector<const char *> &filename_extensions () const;

  /* Print the index of an array element, before its value.  */
  virtual void print_array_index (struct type *index_type, LONGEST index,
				  struct ui_file *stream,
				  const value_print_options *options) const;

  /* The value of SYM in BLOCK and FRAME.  */
  virtual struct value *read_var_value (struct symbol *var,
					const struct block *var_block,
					const frame_info_ptr &frame) const;

  /* How values of TYPE are passed.  */
  virtual struct language_pass_by_ref_info pass_by_reference_info
    (struct type *) const
  { return {}; }

  /* Whether SYM is left out of listings.  */
  virtual bool symbol_printing_suppressed (struct symbol *) const
  { return false; }

  /* Fill the per-architecture record of the language.  */
  virtual void language_arch_info (struct kivarch *arch,
				   struct language_arch_info *lai) const = 0;

  /* Find the definition of an opaque type named NAME.  */
  virtual struct type *lookup_transparent_type (const char *name,
						domain_search_flags flags)
    const;

  /* Call CALLBACK for every symbol of BLOCK matching NAME in DOMAIN,
     until it returns false; the result is false when it did.  */
  virtual bool iterate_over_symbols
    (const struct block *block, const lookup_name_info &name,
     domain_search_flags domain,
     std::function<bool (struct block_symbol *)> callback) const;

  /* The compile-and-inject instance of the language, or null.  */
  virtual compile_instance *get_compile_instance () const
  { return nullptr; }

  /* The program text that compiles INPUT in the scope of BLOCK.  */
  virtual std::string compute_program (compile_instance *inst,
				       const char *input,
				       struct kivarch *arch,
				       const struct block *block,
				       CORE_ADDR pc) const;

  /* The hash of a search name.  */
  virtual unsigned int search_name_hash (const char *name) const;

  /* Whether MANGLED is a name of this language; when it is and
     DEMANGLED is given, its demangled form (heap allocated, possibly
     null).  */
  virtual bool sniff_from_mangled_name
    (const char *, kiv::unique_xmalloc_ptr<char> *demangled) const
  {
    if (demangled != nullptr)
      demangled->reset (nullptr);
    return false;
  }

  /* The demangled form of MANGLED, or null.  */
  virtual kiv::unique_xmalloc_ptr<char> demangle_symbol (const char *,
							 int) const
  { return nullptr; }

  /* Whether "ptype /o" works for the language.  */
  virtual bool can_print_type_offsets () const
  { return false; }

  /* Print TYPE (with the variable name VARSTRING) to STREAM.  */
  virtual void print_type (struct type *type, const char *varstring,
			   struct ui_file *stream, int show, int level,
			   const struct type_print_options *flags) const = 0;

  /* Where a trampoline at PC leads, or 0.  */
  virtual CORE_ADDR skip_trampoline (const frame_info_ptr &,
				     CORE_ADDR) const
  { return 0; }

  /* The class part of PHYSNAME, heap allocated, or null.  */
  virtual kiv::unique_xmalloc_ptr<char> class_name_from_physname
    (const char *) const
  { return nullptr; }

  /* The characters that end a word for completion.  */
  virtual const char *word_break_characters () const;

  /* Collect the symbols completing TEXT.  */
  virtual void collect_symbol_completion_matches
    (completion_tracker &tracker, complete_symbol_mode mode,
     symbol_name_match_type name_match_type, const char *text,
     const char *word, enum type_code code) const;

  /* Look NAME up outside the local blocks: static, then global.  */
  virtual struct block_symbol lookup_symbol_nonlocal
    (const char *name, const struct block *block,
     const domain_search_flags domain) const;

  /* The expression that "watch -location" watches for an object of
     TYPE at ADDR.  */
  virtual kiv::unique_xmalloc_ptr<char> watch_location_expression
    (struct type *type, CORE_ADDR addr) const;

  /* Print VAL at the top level.  */
  virtual void value_print (struct value *val, struct ui_file *stream,
			    const struct value_print_options *options) const;

  /* Print VAL within an aggregate, RECURSE levels deep.  */
  virtual void value_print_inner
    (struct value *val, struct ui_file *stream, int recurse,
     const struct value_print_options *options) const;

  /* Parse an expression; 0 on success.  */
  virtual int parser (struct parser_state *ps) const;

  /* Print character CH of type CHTYPE within a quoted string.  */
  virtual void emitchar (int ch, struct type *chtype,
			 struct ui_file *stream, int quoter) const;

  /* Print character CH as a character literal.  */
  virtual void printchar (int ch, struct type *chtype,
			  struct ui_file *stream) const;

  /* Print LENGTH characters of STRING.  */
  virtual void printstr (struct ui_file *stream, struct type *elttype,
			 const kiv_byte *string, unsigned int length,
			 const char *encoding, int force_ellipses,
			 const struct value_print_options *options) const;

  /* Print the definition of a typedef.  */
  virtual void print_typedef (struct type *type, struct symbol *new_symbol,
			      struct ui_file *stream) const;

  /* Whether TYPE is a string type of the language.  */
  virtual bool is_string_type_p (struct type *type) const;

  /* Whether TYPE is handled like an array.  */
  virtual bool is_array_like (struct type *) const
  { return false; }

  /* VAL as an array, for an array-like type.  */
  virtual struct value *to_array (struct value *) const
  { return nullptr; }

  /* What stands for an aggregate printed too deep.  */
  virtual const char *struct_too_deep_ellipsis () const
  { return "{...}"; }

  /* The name of the implicit object pointer, or null.  */
  virtual const char *name_of_this () const
  { return nullptr; }

  /* Whether arrays decay to pointers as in C.  */
  virtual bool c_style_arrays_p () const
  { return true; }

  /* The lowest index of a string.  */
  virtual char string_lower_bound () const
  { return c_style_arrays_p () ? 0 : 1; }

  /* A string value of LEN bytes of PTR.  */
  virtual struct value *value_string (struct kivarch *arch, const char *ptr,
				      ssize_t len) const;

  /* Whether symbols keep their linkage names (no demangled form is
     stored).  */
  virtual bool store_sym_names_in_linkage_form_p () const
  { return false; }

  /* Whether range checking is on by default.  */
  virtual bool range_checking_on_by_default () const
  { return false; }

  /* 0 for case-sensitive names, 1 for case-insensitive ones.  */
  virtual int case_sensitivity () const
  { return 0; }

  /* 0 for row-major arrays, 1 for column-major ones.  */
  virtual int array_ordering () const
  { return 0; }

  /* 0 when the language has no macros.  */
  virtual int macro_expansion () const
  { return 0; }

  /* The variable-object operations of the language.  */
  virtual const struct lang_varobj_ops *varobj_ops () const;

  /* The symbol-name matcher for LOOKUP_NAME.  */
  symbol_name_matcher_ftype *get_symbol_name_matcher
    (const lookup_name_info &lookup_name) const;

  /* The table of every language, indexed by enumerator.  */
  static const struct language_defn *languages[nr_languages];

protected:
  /* The matcher of this language.  */
  virtual symbol_name_matcher_ftype *get_symbol_name_matcher_inner
    (const lookup_name_info &lookup_name) const;
};

/* The primitive types of one language for one architecture, with the
   symbols made for them on demand.  */

struct language_arch_info
{
  language_arch_info () = default;

  language_arch_info (const language_arch_info &) = delete;
  language_arch_info &operator= (const language_arch_info &) = delete;

  /* Add TYPE, which must not be null, to the primitive types.  */
  void add_primitive_type (struct type *type);

  /* Set the character type of string literals, once.  */
  void set_string_char_type (struct type *type);

  /* Set the boolean type, once: DEFAULT_TYPE, unless a type symbol named
     NAME of boolean type exists.  */
  void set_bool_type (struct type *type, const char *name = nullptr);

  /* The boolean type.  */
  struct type *bool_type () const;

  /* The character type of string literals.  */
  struct type *string_char_type () const
  { return m_string_char_type; }

  /* The first primitive type named NAME, or null.  */
  struct type *lookup_primitive_type (const char *name);

  /* The first primitive type satisfying FILTER, or null.  */
  struct type *lookup_primitive_type
    (kiv::function_view<bool (struct type *)> filter);

  /* The symbol of the first primitive type named NAME, made on first
     request, or null.  */
  struct symbol *lookup_primitive_type_as_symbol (const char *name,
						  enum language lang);

private:
  /* One primitive type and the symbol made for it.  */
  struct type_and_symbol
  {
    explicit type_and_symbol (struct type *type)
      : m_type (type)
    {
    }

    struct type *type () const
    { return m_type; }

    /* The symbol, made on first request.  */
    struct symbol *symbol (enum language lang)
    {
      if (m_symbol == nullptr)
	m_symbol = alloc_type_symbol (lang, m_type);
      return m_symbol;
    }

  private:
    struct type *m_type;
    struct symbol *m_symbol = nullptr;

    static struct symbol *alloc_type_symbol (enum language lang,
					     struct type *type);
  };

  type_and_symbol *lookup_primitive_type_and_symbol (const char *name);

  std::vector<type_and_symbol> primitive_types_and_symbols;

  struct type *m_string_char_type = nullptr;
  const char *m_bool_type_name = nullptr;
  struct type *m_bool_type_default = nullptr;
};

/* The operations of language_arch_info on the record of LANG and
   ARCH.  */
extern struct type *language_bool_type (const struct language_defn *la,
					struct kivarch *arch);
extern struct type *language_string_char_type
  (const struct language_defn *la, struct kivarch *arch);
extern struct type *language_lookup_primitive_type
  (const struct language_defn *la, struct kivarch *arch, const char *name);
extern struct type *language_lookup_primitive_type
  (const struct language_defn *la, struct kivarch *arch,
   kiv::function_view<bool (struct type *)> filter);
extern struct symbol *language_lookup_primitive_type_as_symbol
  (const struct language_defn *la, struct kivarch *arch, const char *name);

/* The object of LANG.  */
extern const struct language_defn *language_def (enum language lang);

/* The name of LANG.  */
extern const char *language_str (enum language lang);

/* The language named NAME, or language_unknown.  */
extern enum language language_enum (const char *str);

/* The current language, running any pending lazy setter first.  */
extern const struct language_defn *get_current_language ();

#define current_language (get_current_language ())

/* Arrange for FN to set the language when it is next asked for.  */
extern void lazily_set_language (void (*fn) ());

/* Make LANG the current language.  */
extern void set_language (enum language lang);

/* 0 when the language follows the selected frame, 1 when the user set
   it.  */
extern int language_mode;

/* Range checking: 0 off, 1 warn, 2 on; RANGE_MODE_AUTO when it follows
   the language.  */
extern int range_check;
extern bool range_mode_auto;

/* 0 for case-sensitive name search, 1 for case-insensitive;
   CASE_MODE_AUTO when it follows the language.  */
extern int case_sensitivity;
extern bool case_mode_auto;

/* Recompute the checks that follow the language in automatic mode.  */
extern void set_range_case ();

/* The language the user was last told about.  */
extern const struct language_defn *expected_language;

/* Tell the user about a change of the current language.  */
extern void language_info ();

/* Report a range error as "set check range" says: a message, a warning
   or an error.  */
extern void range_error (const char *, ...) ATTRIBUTE_PRINTF (1, 2);

/* How the current language passes values of TYPE.  */
extern struct language_pass_by_ref_info language_pass_by_reference
  (struct type *type);

/* Make value and type printing follow the current language's texts.  */
extern void update_language_print_hooks ();

/* Hands the ranges a comparison skips to the common-prefix part of a
   completion match.  */
class lcd_skipped_ranges : public strncmp_iw_skipped
{
public:
  explicit lcd_skipped_ranges (completion_match_for_lcd *lcd)
    : m_lcd (lcd)
  {
  }

  bool empty () const override
  { return m_empty; }

  void mark_ignored_range (const char *begin, const char *end) override
  {
    m_empty = false;
    m_lcd->mark_ignored_range (begin, end);
  }

private:
  completion_match_for_lcd *m_lcd;
  bool m_empty = true;
};

/* The default symbol-name matcher.  */
extern bool default_symbol_name_match
  (const char *symbol_search_name, const lookup_name_info &lookup_name,
   completion_match_result *comp_match_res);

/* Save the current language and restore it at the end of a scope.  */

class scoped_restore_current_language
{
public:
  scoped_restore_current_language ();
  explicit scoped_restore_current_language (enum language lang);
  ~scoped_restore_current_language ();

  scoped_restore_current_language (const scoped_restore_current_language &)
    = delete;
  scoped_restore_current_language &operator=
    (const scoped_restore_current_language &) = delete;

private:
  const struct language_defn *m_lang;
  void (*m_fn) ();
};

#endif /* DEBUGGER_LANG_LANGUAGE_H */
