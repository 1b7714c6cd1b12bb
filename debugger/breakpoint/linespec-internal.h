/* The linespec lexer, parser and decode state, shared by the files of
   the linespec decoder and its unit tests.  Not for other users: they
   go through linespec.h and location.h.  */

#ifndef DEBUGGER_BREAKPOINT_LINESPEC_INTERNAL_H
#define DEBUGGER_BREAKPOINT_LINESPEC_INTERNAL_H

#include <vector>

#include "debugger/breakpoint/linespec.h"
#include "debugger/lang/cp-support.h"
#include "debugger/breakpoint/location.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/symtab.h"

struct language_defn;
struct program_space;
struct linespec_result;
class completion_tracker;

/* Token kinds; the numbers index LINESPEC_TOKEN_KIND_NAMES.  */
enum linespec_token_kind
{
  LSTOKEN_KEYWORD = 0,
  LSTOKEN_COLON,
  LSTOKEN_STRING,
  LSTOKEN_NUMBER,
  LSTOKEN_COMMA,
  LSTOKEN_EOI,
  LSTOKEN_CONSUMED,
};

struct linespec_lexer_token
{
  enum linespec_token_kind type = LSTOKEN_CONSUMED;

  /* For a keyword, its entry in LINESPEC_KEYWORDS; otherwise a pointer
     into the input and a length.  */
  const char *keyword = nullptr;
  const char *text = nullptr;
  int length = 0;
};

/* What the word at the completion point completes to.  */
enum class linespec_complete_what
{
  NOTHING,
  /* A function name, or a source file name while none was named.  */
  FUNCTION,
  LABEL,
  /* The text after a keyword.  */
  EXPRESSION,
  KEYWORD,
};

/* The state shared by the parser, the symbol search and the making of
   results.  */
struct linespec_decode_state
{
  const struct language_defn *language = nullptr;
  struct program_space *program_space = nullptr;
  struct program_space *search_pspace = nullptr;
  struct symtab *default_symtab = nullptr;
  int default_line = 0;
  bool skip_prologue = false;
  bool list_mode = false;
  struct linespec_result *canonical = nullptr;
  bool from_linespec = false;
};

/* What a linespec said, and what its names were found to be.  */
struct linespec
{
  explicit_location_spec location;

  /* The tables of the named file; a single null entry when no file was
     named.  */
  std::vector<symtab *> symtabs;

  std::vector<block_symbol> function_symbols;
  std::vector<bound_minimal_symbol> minsyms;

  struct
  {
    std::vector<block_symbol> symbols;
    std::vector<block_symbol> function_symbols;
  } labels;
};

struct linespec_parser
{
  linespec_parser (int flags, const struct language_defn *language,
		   struct program_space *search_pspace,
		   struct symtab *default_symtab, int default_line,
		   struct linespec_result *canonical);

  linespec_parser (const linespec_parser &) = delete;
  linespec_parser &operator= (const linespec_parser &) = delete;

  struct
  {
    const char *start = nullptr;
    const char *stream = nullptr;
    linespec_lexer_token current;
  } lexer;

  bool quote_enclosed = false;
  linespec_decode_state state;
  struct linespec result;

  linespec_complete_what completion_kind = linespec_complete_what::NOTHING;
  const char *completion_point = nullptr;
  int completion_quote = 0;
  const char *completion_quote_end = nullptr;

  /* Set when parsing for completion.  */
  class completion_tracker *tracker = nullptr;
};

/* The name of a token kind in messages.  */
extern const char *const linespec_token_kind_names[];

/* Lexer primitives.  */
extern linespec_lexer_token linespec_lexer_lex_current
  (linespec_parser *parser);
extern linespec_lexer_token linespec_lexer_consume_token
  (linespec_parser *parser);
extern linespec_lexer_token linespec_lexer_peek (linespec_parser *parser);

/* Parses ARG into PARSER's result.  Outside completion mode returns the
   results of the location; in completion mode returns nothing and
   leaves the completion fields set.  */
extern std::vector<symtab_and_line> parse_linespec
  (linespec_parser *parser, const char *arg,
   symbol_name_match_type match_type);

/* Symbol search.  */

/* The symbol tables of the file NAME; never empty (errors instead).  */
extern std::vector<symtab *> symtabs_for_file_name
  (const char *name, struct program_space *search_pspace);

/* The same without errors; may be empty.  */
extern std::vector<symtab *> collect_file_symtabs
  (const char *name, struct program_space *search_pspace);

/* The functions of NAME in SYMTABS.  */
extern void search_linespec_symbols
  (linespec_decode_state *state, const std::vector<symtab *> &symtabs,
   const char *name, symbol_name_match_type match_type,
   std::vector<block_symbol> *symbols,
   std::vector<bound_minimal_symbol> *minsyms);

/* The labels NAME of FUNCTION_SYMBOLS (null: of the function of the
   selected frame); LABEL_FUNCS_RET receives the function of each.  */
extern std::vector<block_symbol> search_label_symbols
  (linespec_decode_state *state,
   const std::vector<block_symbol> *function_symbols,
   std::vector<block_symbol> *label_funcs_ret, const char *name,
   bool completion_mode = false);

[[noreturn]] extern void throw_no_source_file (const char *filename);
[[noreturn]] extern void throw_symbol_not_found (const char *name,
						 const char *filename);
[[noreturn]] extern void throw_label_not_found (const char *function,
						const char *label);

/* Fills RESULT from the pieces of an explicit location; errors for
   pieces that match nothing.  */
extern void fill_linespec_from_explicit
  (linespec_decode_state *state, struct linespec *result,
   const char *source_filename, const char *function_name,
   symbol_name_match_type match_type, const char *label_name,
   struct line_offset line_offset);

/* The results of a location specification of any kind but probe.  */
extern std::vector<symtab_and_line> location_spec_to_sals
  (linespec_parser *parser, const location_spec *locspec);

/* The results of a parsed or filled linespec record.  */
extern std::vector<symtab_and_line> linespec_to_sals
  (linespec_decode_state *state, struct linespec *ls);

#endif /* DEBUGGER_BREAKPOINT_LINESPEC_INTERNAL_H */
