// Argument texts of commands: the dash-option parser in its three modes
// over every kind of option, option completion, and the number, range
// and word readers.  Each input line is one argument text; malformed
// text must end in an error, never a crash or a hang.

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/cli/cli-out.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/completer.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "tests/fuzz/fuzz-lines.h"

namespace {

using namespace kiv::option;

const char *const words[] = { "alpha", "alps", "beta", nullptr };

struct opts
{
  bool flag = false;
  bool boolean = false;
  unsigned int count = 0;
  int number = 0;
  int limit = 0;
  std::string text;
  const char *word = words[0];
};

bool *flag_of (opts *o) { return &o->flag; }
bool *boolean_of (opts *o) { return &o->boolean; }
unsigned int *count_of (opts *o) { return &o->count; }
int *number_of (opts *o) { return &o->number; }
int *limit_of (opts *o) { return &o->limit; }
std::string *text_of (opts *o) { return &o->text; }
const char **word_of (opts *o) { return &o->word; }

const option_def defs[] = {
  flag_option_def<opts> { "flag", flag_of, "Flag." },
  boolean_option_def<opts> { "boolean", boolean_of, nullptr, "Boolean." },
  uinteger_option_def<opts> { "count", count_of,
			      uinteger_unlimited_literals, nullptr,
			      "Count." },
  integer_option_def<opts> { "number", number_of, nullptr, nullptr,
			     "Number." },
  pinteger_option_def<opts> { "limit", limit_of,
			      pinteger_unlimited_literals, nullptr,
			      "Limit." },
  string_option_def<opts> { "text", text_of, nullptr, "Text." },
  enum_option_def<opts> { "word", words, word_of, nullptr, "Word." },
};

/* A second group whose names overlap the first.  */
const option_def more_defs[] = {
  flag_option_def<opts> { "f", flag_of, "F." },
};

void
setup ()
{
  main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
  current_uiout = new cli_ui_out (kiv_stdout);
}

template<typename F>
void
guarded (F f)
{
  try
    {
      f ();
    }
  catch (const kiv_exception &)
    {
    }
}

void
one_text (const std::string &text)
{
  static const process_options_mode modes[] = {
    options_need_delimiter, unknown_option_is_error,
    unknown_option_is_operand,
  };
  for (process_options_mode mode : modes)
    {
      opts o1, o2;
      option_def_group groups[] = { { defs, &o1 }, { more_defs, &o2 } };
      guarded ([&] ()
	{
	  const char *p = text.c_str ();
	  process_options (&p, mode, groups);
	});
      guarded ([&] ()
	{
	  completion_tracker tracker;
	  const char *p = text.c_str ();
	  complete_options (tracker, &p, mode, groups);
	});
    }

  guarded ([&] ()
    {
      number_or_range_parser parser (text.c_str ());
      /* A range may be long; the caller bounds the walk.  */
      for (int i = 0; i < 1000 && !parser.finished (); i++)
	parser.get_number ();
    });
  guarded ([&] () { number_is_in_list (text.c_str (), 7); });
  guarded ([&] ()
    {
      const char *p = text.c_str ();
      get_ulongest (&p, ',');
    });
  guarded ([&] ()
    {
      const char *p = text.c_str ();
      while (*p != '\0')
	{
	  const char *before = p;
	  get_number_trailer (&p, '-');
	  if (p == before)
	    break;
	}
    });
  guarded ([&] ()
    {
      const char *p = text.c_str ();
      check_for_argument (&p, "-v");
      while (!extract_arg (&p).empty ())
	;
    });
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  if (!initialised)
    {
      setup ();
      initialised = true;
    }

  for_each_input_line (data, size, one_text);
  return 0;
}
