/* The texts of the source files most recently shown.  */

#ifndef DEBUGGER_SYMTAB_SOURCE_CACHE_H
#define DEBUGGER_SYMTAB_SOURCE_CACHE_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct symtab;

/* A few source files, coloured for the terminal when styling is on,
   with the offset of the start of every line of each.  */

class source_cache
{
public:
  source_cache () = default;

  /* The text of lines FIRST to LAST (both counted from 1, both
     included) of SYMTAB's file into *LINES; false when the range is
     empty or unreadable.  */
  bool get_source_lines (struct symtab *s, int first_line, int last_line,
			 std::string *lines);

  /* The offsets of the line starts of S's file, valid while the file
     stays in the cache.  */
  bool get_line_charpos (struct symtab *s,
			 const std::vector<uint64_t> **offsets);

  /* Forget everything.  */
  void clear ();

  /* Make S's file the most recent entry, reading it when needed; false
     when it cannot be read.  */
  bool ensure (struct symtab *s);

  /* Read FULLNAME, the file of S, and record its line offsets.  Throws
     the system error when the file cannot be read.  */
  std::string get_plain_source_lines (struct symtab *s,
				      const std::string &fullname);

private:
  /* Colour TEXT of S, named FULLNAME, when a highlighter knows its
     language; true when it did.  */
  bool highlight (struct symtab *s, const std::string &fullname,
		  std::string &text);

  struct source_text
  {
    std::string fullname;
    std::string contents;
  };

  /* Most recently used last.  */
  std::vector<source_text> m_texts;

  std::unordered_map<std::string, std::vector<uint64_t>> m_offset_cache;

  /* Files no highlighter could colour.  */
  std::unordered_set<std::string> m_no_styling_files;
};

/* The most files held at once.  */
constexpr unsigned source_cache_max_files = 5;

extern source_cache g_source_cache;

#endif /* DEBUGGER_SYMTAB_SOURCE_CACHE_H */
