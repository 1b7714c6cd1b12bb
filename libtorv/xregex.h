/* The utility library's own regular-expression engine: a compiler from
   POSIX basic or extended patterns (dialect chosen by syntax bits) to a
   byte program, a backtracking matcher with POSIX longest-match
   semantics that remembers the states it has explored (so that its work
   is polynomial for patterns without back-references), searches over
   one- or two-part subjects, and three front ends: the xre_ interface
   with explicit registers, the POSIX-style
   xregcomp/xregexec/xregerror/xregfree, and the BSD-style
   xre_comp/xre_exec pair with one static pattern.

   The record, register and match types live in namespace xre, so that
   this header and the C library's <regex.h> can both be included in one
   program: the C library's regex_t, regmatch_t, regoff_t, re_registers
   and error enumerators are global, ours are xre::regex_t and so on.
   The compile and execute flags (REG_EXTENDED ... REG_NOTEOL) are macros
   with the same values in both, spelled the same way so that either
   header may come first.  The C library also defines
   the error names REG_NOMATCH ... REG_BADRPT (codes 1 to 13) as macros
   with our values: where both headers are included, write those names
   unqualified, not as xre::REG_NOMATCH.

   Not thread-safe: a compiled pattern must not be matched by two threads
   at once (matching rewrites counters inside the program), and the
   syntax, failure limit and BSD-style pattern are process-wide.  */

#ifndef LIBTORV_XREGEX_H
#define LIBTORV_XREGEX_H

#include <cstddef>
#include <cstdint>

namespace xre
{

typedef int32_t regoff_t;

/* Syntax bits: which characters are operators in a pattern.  */
typedef uint64_t reg_syntax_t;
enum : reg_syntax_t
{
  XRE_BACKSLASH_IN_BRACKETS = 0x1,
  XRE_ESCAPED_PLUS_QMARK = 0x2,
  XRE_CLASS_NAMES = 0x4,
  XRE_ANCHORS_ANYWHERE = 0x8,
  XRE_OPS_ANYWHERE = 0x10,
  XRE_OPS_MISPLACED_ERROR = 0x20,
  XRE_DOT_MATCHES_NEWLINE = 0x40,
  XRE_DOT_REJECTS_NUL = 0x80,
  XRE_NEGATED_EXCLUDES_NEWLINE = 0x100,
  XRE_BOUNDS = 0x200,
  XRE_BASIC_OPS_ONLY = 0x400,
  XRE_NEWLINE_ALTERNATES = 0x800,
  XRE_PLAIN_BRACES = 0x1000,
  XRE_PLAIN_PARENS = 0x2000,
  XRE_NO_BACKREFS = 0x4000,
  XRE_PLAIN_BAR = 0x8000,
  XRE_EMPTY_RANGE_ERROR = 0x10000,
  XRE_LONE_RPAREN_LITERAL = 0x20000,
  XRE_FIRST_MATCH_ONLY = 0x40000,
  XRE_NO_EXTRA_OPS = 0x80000,
  XRE_BAD_BOUND_LITERAL = 0x200000,

  XRE_POSIX_BASIC_SYNTAX = 0x102c6,
  XRE_POSIX_EXTENDED_SYNTAX = 0x3b2fc
};

/* Largest interval bound.  */
enum { XRE_DUP_LIMIT = 32767 };

/* Register policies of a pattern record.  */
enum
{
  XRE_REGS_UNSET = 0,	/* allocate registers on the first match */
  XRE_REGS_OWNED = 1,	/* the arrays are ours to grow */
  XRE_REGS_CALLER = 2	/* fixed arrays of the caller */
};

/* Error codes; also indexes of xre_error_messages.  */
enum reg_errcode
{
  REG_NOERROR = 0,
  REG_NOMATCH = 1,
  REG_BADPAT = 2,
  REG_ECOLLATE = 3,
  REG_ECTYPE = 4,
  REG_EESCAPE = 5,
  REG_ESUBREG = 6,
  REG_EBRACK = 7,
  REG_EPAREN = 8,
  REG_EBRACE = 9,
  REG_BADBR = 10,
  REG_ERANGE = 11,
  REG_ESPACE = 12,
  REG_BADRPT = 13,
  REG_EPREMATURE = 14,
  REG_ETOOBIG = 15,
  REG_ELONERPAREN = 16
};

/* A compiled pattern.  */
struct xre_pattern
{
  unsigned char *program;	/* owned by the record */
  uint64_t capacity;		/* bytes allocated; 0 = none yet */
  uint64_t length;		/* bytes in use */
  uint64_t syntax;		/* the bits it was compiled with */
  char *fastmap;		/* 256 bytes supplied by the creator, or null */
  unsigned char *byte_map;	/* 256-byte translation, or null */
  uint64_t re_nsub;		/* groups in the pattern */
  unsigned may_match_empty : 1;
  unsigned register_policy : 2;
  unsigned fastmap_valid : 1;
  unsigned no_subexpr_report : 1;
  unsigned not_at_line_start : 1;
  unsigned not_at_line_end : 1;
  unsigned anchors_at_newlines : 1;
};
typedef xre_pattern regex_t;

/* Where the whole match (register 0) and each group matched; -1 for
   unset.  */
struct re_registers
{
  uint32_t count;
  regoff_t *starts;
  regoff_t *ends;
};

struct regmatch_t
{
  regoff_t rm_so;
  regoff_t rm_eo;
};

} // namespace xre

/* POSIX compile and execute flags (the values the C library uses).  */
#ifndef REG_EXTENDED
#define REG_EXTENDED 1
#endif
#ifndef REG_ICASE
#define REG_ICASE (1 << 1)
#endif
#ifndef REG_NEWLINE
#define REG_NEWLINE (1 << 2)
#endif
#ifndef REG_NOSUB
#define REG_NOSUB (1 << 3)
#endif
#ifndef REG_NOTBOL
#define REG_NOTBOL 1
#endif
#ifndef REG_NOTEOL
#define REG_NOTEOL (1 << 1)
#endif

/* The syntax of xre_compile_pattern and xre_comp; initially 0.  */
extern xre::reg_syntax_t xre_syntax_options;
/* Limit factor of the matcher for patterns with back-references
   (default 4000): the failure stack holds at most 19 times this many
   words, and a match may backtrack 4096 times this often.  Patterns
   without back-references are bounded by memory only.  */
extern int xre_max_failures;
/* 1 for bytes the locale calls alphanumeric and for "_"; filled by the
   first compilation.  */
extern char xre_word_table[256];
/* Messages of the error codes 0 to 16.  */
extern const char *const xre_error_messages[17];

/* Set the syntax of xre_compile_pattern and xre_comp; returns the old
   one.  */
xre::reg_syntax_t xre_set_syntax (xre::reg_syntax_t syntax);

/* Compile PATTERN (LENGTH bytes, NULs allowed) into RECORD with
   xre_syntax_options; null on success, else the error message.  */
const char *xre_compile_pattern (const char *pattern, size_t length,
				 xre::xre_pattern *record);

/* Compile with SYNTAX; an error code, 0 on success.  Does not compute
   the first-byte map.  */
int xre_compile_program (const char *pattern, size_t length,
			 xre::reg_syntax_t syntax, xre::xre_pattern *record);

/* Compute RECORD's first-byte map into its fastmap storage; 0, or -2
   when the analysis ran out of room (the map is then unusable).  */
int xre_compile_fastmap (xre::xre_pattern *record);

/* Match at POS: the length matched, -1 for no match, -2 for an internal
   failure (out of memory, or the failure-stack or backtracking limits of
   a pattern with back-references).  The subject is STRING1 followed by
   STRING2; STOP bounds the match.  */
int xre_match_2 (xre::xre_pattern *record, const char *string1, int size1,
		 const char *string2, int size2, int pos,
		 xre::re_registers *regs, int stop);
int xre_match (xre::xre_pattern *record, const char *string, int size,
	       int pos, xre::re_registers *regs);

/* Try start positions START to START + RANGE (downwards when RANGE is
   negative); the first position where a match begins, -1, or -2.  */
int xre_search_2 (xre::xre_pattern *record, const char *string1, int size1,
		  const char *string2, int size2, int start, int range,
		  xre::re_registers *regs, int stop);
int xre_search (xre::xre_pattern *record, const char *string, int size,
		int start, int range, xre::re_registers *regs);

/* Hand the record caller-owned register arrays (COUNT > 0: policy
   XRE_REGS_OWNED), or ask for allocation on the next match (0).  */
void xre_set_registers (xre::xre_pattern *record, xre::re_registers *regs,
			unsigned count, xre::regoff_t *starts,
			xre::regoff_t *ends);

/* POSIX-style interface over NUL-terminated strings.  xregexec returns
   0 on a match, REG_NOMATCH when there is none, and REG_ESPACE when the
   matcher could not tell (see xre_exec below): callers must report that
   as an error, not as a failed match.  */
int xregcomp (xre::regex_t *preg, const char *pattern, int cflags);
int xregexec (const xre::regex_t *preg, const char *string, size_t nmatch,
	      xre::regmatch_t pmatch[], int eflags);
size_t xregerror (int errcode, const xre::regex_t *preg, char *errbuf,
		  size_t errbuf_size);
void xregfree (xre::regex_t *preg);

/* BSD-style pair over one static pattern: null or an error message;
   1 when STRING contains a match, 0 when it does not, -2 when the
   matcher could not tell (out of memory, or a back-reference pattern
   that needs more backtracking than its limits allow).  */
const char *xre_comp (const char *pattern);
int xre_exec (const char *string);

#endif /* LIBTORV_XREGEX_H */
