/* The alias command.  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"

namespace {

TEST (AliasTest, RefusedDefinitions)
{
  /* Fixtures the refusals below refer to.  */
  ASSERT_EQ (run ("alias spe = set verbose"), "");
  ASSERT_EQ (run ("alias ec = echo x"), "");

  struct
  {
    const char *line;
    const char *error;
  } cases[] = {
    { "alias foo", "Usage: alias [-a] [--] ALIAS = COMMAND [DEFAULT-ARGS...]" },
    { "alias", "Usage: alias [-a] [--] ALIAS = COMMAND [DEFAULT-ARGS...]" },
    { "alias = echo", "Usage: alias [-a] [--] ALIAS = COMMAND [DEFAULT-ARGS...]" },
    { "alias -z foo = echo", "Unrecognized option at: -z foo = echo" },
    { "alias a+b = echo", "Invalid command name: a+b" },
    { "alias set a+b = set verbose", "Invalid command element name: a+b" },
    { "alias y =", "Lack of needed command" },
    { "alias y =   ", "Lack of needed command" },
    { "alias x = nosuchcmd", "Undefined command: \"nosuchcmd\".  Try \"help\"." },
    { "alias spe = echo", "Alias already exists: spe" },
    { "alias pwd = echo", "Alias pwd is the name of an existing command" },
    { "alias x2 = ec", "Cannot define an alias of an alias that has default args" },
    { "alias a b = echo", "Mismatched command length between ALIAS and COMMAND." },
    { "alias set vv = show verbose", "ALIAS and COMMAND prefixes do not match." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.line), std::string ("ERROR: ") + c.error) << c.line;

  /* An alias of an alias without default arguments is fine.  */
  EXPECT_EQ (run ("alias spe2 = spe"), "");
}

TEST (AliasTest, DefaultArgumentsAndNestedAliases)
{
  ASSERT_EQ (run ("alias sv = set verbose"), "");
  EXPECT_EQ (run ("sv on"), "");
  EXPECT_EQ (run ("show verbose"),
	     "Verbose printing of informational messages is on.\n");
  EXPECT_EQ (run ("sv off"), "");

  /* A multi-word alias lives under the same prefix, abbreviations of
     the prefix resolved.  */
  ASSERT_EQ (run ("alias -a sho verb = show verbose"), "");
  EXPECT_EQ (run ("show verb"), "Verbosity is off.\n");
  /* "-a" made it an abbreviation: not listed with its command.  */
  std::string help = run ("help show verbose");
  EXPECT_EQ (help.find ("verb,"), std::string::npos) << help;

  /* "--" ends the options, so the alias may start with a dash-free name
     after it.  */
  EXPECT_EQ (run ("alias -- dd = echo dd\\n"), "");
  EXPECT_EQ (run ("dd"), "dd\n");
}

} /* anonymous namespace */
