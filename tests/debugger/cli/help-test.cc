/* Help listings, the help of one command, and apropos.  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-help.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/compiled-regex.h"
#include "libtorv/libtorv.h"

namespace {

void
nothing (const char *, int)
{
}

std::string
listing (cmd_list_element *list, const char *prefix, command_class mode)
{
  return output_of ([&] () { help_list (list, prefix, mode, kiv_stdout); });
}

const char advice_tail[]
  = "Type \"apropos word\" to search for commands related to \"word\".\n"
    "Type \"apropos -v word\" for full documentation of commands related "
    "to \"word\".\n"
    "Command name abbreviations are allowed if unambiguous.\n";

TEST (HelpTest, ListingSkipsAbbreviationsDeprecatedAndAliases)
{
  static cmd_list_element *list;
  cmd_list_element *alpha = add_cmd ("alpha", class_support, nothing,
				     "Do alpha.\nMore about alpha.", &list);
  add_cmd ("beta", class_files, nothing, "Do beta.", &list);
  deprecate_cmd (add_cmd ("gamma", class_support, nothing, "Old gamma.",
			  &list), nullptr);
  add_alias_cmd ("al", alpha, class_support, 1, &list);
  add_alias_cmd ("alf", alpha, class_alias, 0, &list);

  EXPECT_EQ (listing (list, "", class_support),
	     std::string ("List of commands:\n\n"
			  "alpha, alf, al -- Do alpha.\n"
			  "\nType \"help\" followed by command name for full "
			  "documentation.\n") + advice_tail);

  /* The aliases class lists the aliases themselves.  */
  std::string aliases = listing (list, "", class_alias);
  EXPECT_NE (aliases.find ("\nalf -- Do alpha.\n"), std::string::npos)
    << aliases;
  EXPECT_EQ (aliases.find ("al --"), std::string::npos) << aliases;
}

TEST (HelpTest, PrefixFormsInHeadings)
{
  static cmd_list_element *sub;
  add_cmd ("thing", class_support, nothing, "Show a thing.", &sub);
  std::string text = listing (sub, "info ", list_all);
  EXPECT_EQ (text.rfind ("List of info subcommands:\n\nthing -- Show a "
			 "thing.\n\nType \"help info\" followed by info "
			 "subcommand name for full documentation.\n", 0), 0u)
    << text;
}

TEST (HelpTest, PrintDocLine)
{
  auto line = [] (const char *doc, bool for_value)
    {
      return output_of ([&] () { print_doc_line (kiv_stdout, doc, for_value); });
    };
  EXPECT_EQ (line ("show the thing.\nMore.", true), "Show the thing");
  EXPECT_EQ (line ("show the thing.\nMore.", false), "show the thing.");
  /* Longer than the initial buffer.  */
  std::string longdoc (200, 'x');
  EXPECT_EQ (line ((longdoc + "\nrest").c_str (), false), longdoc);
  EXPECT_EQ (line ("short", false), "short");
}

TEST (HelpTest, HelpOfCommandsAndClasses)
{
  /* The class list, with its advice.  */
  std::string classes = run ("help");
  EXPECT_EQ (classes.rfind ("List of classes of commands:\n\n", 0), 0u);
  EXPECT_NE (classes.find ("\naliases -- User-defined aliases of other "
			   "commands.\n"), std::string::npos);
  EXPECT_NE (classes.find ("Type \"help all\" for the list of all "
			   "commands."), std::string::npos);

  /* A command with printable aliases has the names line first; the
     abbreviations count as aliases there.  */
  std::string quit = run ("help quit");
  EXPECT_EQ (quit.rfind ("quit, exit, q\nExit kiv.\n", 0), 0u) << quit;

  /* Without aliases there is no names line.  */
  std::string pwd = run ("help pwd");
  EXPECT_EQ (pwd, "Print working directory.\n"
		  "This is used for your program as well.\n");

  /* A prefix lists its subcommands after a blank line.  */
  std::string info = run ("help info");
  EXPECT_NE (info.find ("\n\nList of info subcommands:\n\n"),
	     std::string::npos) << info;

  EXPECT_EQ (run ("help nosuchcommand"),
	     "ERROR: Undefined command: \"nosuchcommand\".  Try \"help\".");
}

std::string said;

void
say (const char *args, int)
{
  said = args != nullptr ? args : "<none>";
}

TEST (HelpTest, AliasWithDefaultArgsIsShownUnderItsCommand)
{
  ensure_cli_test_env ();
  add_com ("helptest-say", class_support, say, "Say something.\nMore.");
  EXPECT_EQ (run ("alias htsay = helptest-say hello"), "");
  std::string help = run ("help helptest-say");
  EXPECT_EQ (help, "helptest-say, htsay\n"
		   "  alias htsay = helptest-say hello\n"
		   "Say something.\nMore.\n");
  /* Help of the alias is the help of its command.  */
  EXPECT_EQ (run ("help htsay"), help);

  run ("htsay world");
  EXPECT_EQ (said, "hello world");
  run ("htsay");
  EXPECT_EQ (said, "hello");

  std::string aliases = run ("help aliases");
  EXPECT_NE (aliases.find ("\nhtsay -- Say something.\n"
			   "  alias htsay = helptest-say hello\n"),
	     std::string::npos) << aliases;
}

TEST (HelpTest, AproposMatchesNamesAliasesAndDocs)
{
  static cmd_list_element *list;
  cmd_list_element *zap = add_cmd ("zapper", class_support, nothing,
				   "Zaps things.\nWith a Zorgle.", &list);
  add_alias_cmd ("zorp", zap, class_alias, 0, &list);
  add_cmd ("other", class_support, nothing, "Mentions zorgle only.",
	   &list);

  auto apropos = [] (const char *re, bool verbose)
    {
      return output_of ([&] ()
	{
	  compiled_regex pattern (re, REG_ICASE,
				  "Error in regular expression");
	  apropos_cmd (kiv_stdout, list, verbose, pattern);
	});
    };

  /* A word in the name and in an alias prints the command twice.  */
  EXPECT_EQ (apropos ("^z", false),
	     "zapper, zorp -- Zaps things.\n"
	     "zapper, zorp -- Zaps things.\n");
  /* Only the documentation: once, and case-insensitively.  */
  EXPECT_EQ (apropos ("ZORGLE", false),
	     "other -- Mentions zorgle only.\n"
	     "zapper, zorp -- Zaps things.\n");
  EXPECT_EQ (apropos ("nomatch", false), "");
  EXPECT_EQ (apropos ("with a", true),
	     "\nzapper, zorp\nZaps things.\nWith a Zorgle.\n");

  EXPECT_EQ (run ("apropos -v"), "ERROR: REGEXP string is empty");
  EXPECT_EQ (run ("apropos"), "ERROR: REGEXP string is empty");
  std::string bad = run ("apropos a\\{1");
  EXPECT_EQ (bad.rfind ("ERROR: Error in regular expression: ", 0), 0u)
    << bad;
}

TEST (HelpTest, AproposAndHelpStopOnAQuitRequest)
{
  /* Ctrl-C sets the quit flag; a long listing must notice it.  */
  ensure_cli_test_env ();
  static cmd_list_element *list;
  add_cmd ("quitter", class_support, nothing, "Stops.", &list);
  compiled_regex pattern ("stops", REG_ICASE, "Error in regular expression");
  set_quit_flag ();
  EXPECT_THROW (apropos_cmd (kiv_stdout, list, false, pattern),
		kiv_exception_quit);
  EXPECT_FALSE (check_quit_flag ());
  set_quit_flag ();
  EXPECT_THROW (help_list (list, "", all_commands, kiv_stdout),
		kiv_exception_quit);
  EXPECT_FALSE (check_quit_flag ());
}

} /* anonymous namespace */

namespace {

TEST (HelpTest, UserDocumentedAlias)
{
  ensure_cli_test_env ();
  cmd_list_element *target
    = add_com ("helptest-doc", class_support, say, "Target doc.");
  cmd_list_element *alias = add_com_alias ("htdoc", target, class_alias, 0);
  alias->doc = xstrdup ("Own words of the alias.\nSecond line.");
  alias->doc_owned = 1;
  EXPECT_TRUE (user_documented_alias (*alias));

  /* The alias has its own help, after its definition line...  */
  EXPECT_EQ (run ("help htdoc"),
	     "  alias htdoc = helptest-doc \n"
	     "Own words of the alias.\nSecond line.\n");
  /* ...and is not listed next to its command.  */
  EXPECT_EQ (run ("help helptest-doc"), "Target doc.\n");
  /* apropos finds it by its own documentation, as an entry of its own.  */
  std::string found = run ("apropos own words of the alias");
  EXPECT_EQ (found, "htdoc -- Own words of the alias.\n");

  EXPECT_TRUE (is_complete_command (lookup_cmd_exact ("complete", cmdlist)));
  EXPECT_FALSE (is_complete_command (target));
}

} /* anonymous namespace */
