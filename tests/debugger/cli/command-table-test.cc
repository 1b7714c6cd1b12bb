/* Registration and lookup of commands.  */

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/output/ui-file.h"
#include "tests/support/command-list.h"
#include "tests/support/session-test.h"

namespace {

int calls;
std::string last_args;

void
record_command (const char *args, int)
{
  calls++;
  last_args = args != nullptr ? args : "<null>";
}

void
other_command (const char *, int)
{
}

/* Looks LINE up in LIST as the command loop does; returns the name of
   the command found and leaves the rest of the line in *REST.  */
std::string
lookup (const char *line, cmd_list_element *list, std::string *rest = nullptr,
	const char *prefix = "")
{
  const char *p = line;
  cmd_list_element *c = lookup_cmd (&p, list, prefix, nullptr, 0, 1);
  if (rest != nullptr)
    *rest = p;
  return c->name;
}

std::string
lookup_error (const char *line, cmd_list_element *list,
	      const char *prefix = "")
{
  return error_of ([&] () { lookup (line, list, nullptr, prefix); });
}

TEST (CommandTableTest, UniquePrefixesAmbiguityAndExactNames)
{
  scoped_command_list table;
  cmd_list_element *&list = table.list;
  add_cmd ("foo", class_support, record_command, "Foo.", &list);
  add_cmd ("for", class_support, record_command, "For.", &list);
  add_cmd ("foobar", class_support, record_command, "Foobar.", &list);

  /* Lists are kept in name order.  */
  std::string order;
  for (cmd_list_element *c = list; c != nullptr; c = c->next)
    order += std::string (c->name) + " ";
  EXPECT_EQ (order, "foo foobar for ");

  struct
  {
    const char *line;
    const char *found;
  } cases[] = {
    { "foo", "foo" },	/* exact wins over foobar */
    { "foob", "foobar" },
    { "for x", "for" },
    { "  \tfoo", "foo" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (lookup (c.line, list), c.found) << c.line;

  EXPECT_EQ (lookup_error ("fo", list),
	     "Ambiguous command \"fo\": foo, foobar, for.");
  EXPECT_EQ (lookup_error ("xyz", list),
	     "Undefined command: \"xyz\".  Try \"help\".");
  /* Only white space: the undefined word is empty.  */
  EXPECT_EQ (lookup_error ("   ", list),
	     "Undefined command: \"\".  Try \"help\".");
}

TEST (CommandTableTest, AmbiguousListIsCutBefore100Bytes)
{
  scoped_command_list table;
  cmd_list_element *&list = table.list;
  static char names[40][16];
  for (int i = 0; i < 40; i++)
    {
      snprintf (names[i], sizeof names[i], "word%02d", i);
      add_cmd (names[i], class_support, record_command, "W.", &list);
    }

  std::string msg = lookup_error ("wo", list);
  std::string head = "Ambiguous command \"wo\": ";
  ASSERT_EQ (msg.compare (0, head.size (), head), 0) << msg;
  std::string candidates = msg.substr (head.size ());
  EXPECT_LT (candidates.size (), 100u);
  EXPECT_EQ (candidates.substr (candidates.size () - 3), "...")
    << candidates;
  EXPECT_EQ (candidates.compare (0, 14, "word00, word01"), 0);
}

TEST (CommandTableTest, AliasesAndAbbreviations)
{
  scoped_command_list table;
  cmd_list_element *&list = table.list;
  cmd_list_element *target
    = add_cmd ("target-cmd", class_support, record_command, "Target.",
	       &list);
  add_cmd ("tx-long", class_support, other_command, "Other.", &list);
  add_alias_cmd ("tx", target, class_support, 0, &list);
  add_alias_cmd ("tgt", target, class_support, 1, &list);

  /* An alias spelled exactly wins over longer names sharing it.  */
  EXPECT_EQ (lookup ("tx", list), "target-cmd");
  /* An abbreviation is found by lookup ...  */
  EXPECT_EQ (lookup ("tgt", list), "target-cmd");

  /* ... and is not listed by help as an entry of its own, only among
     the names of its command, newest alias first.  */
  string_file out;
  help_list (list, "", list_all, &out);
  EXPECT_NE (out.string ().find ("\ntarget-cmd, tgt, tx -- Target.\n"
				 "tx-long -- Other.\n"),
	     std::string::npos) << out.string ();
  EXPECT_EQ (out.string ().find ("\ntgt"), std::string::npos)
    << out.string ();

  std::vector<cmd_list_element *> aliases = cmd_aliases (target);
  ASSERT_EQ (aliases.size (), 2u);
  EXPECT_STREQ (aliases[0]->name, "tgt");	/* newest first */
  EXPECT_STREQ (aliases[1]->name, "tx");
}

TEST (CommandTableTest, RedefinitionKeepsAliasesAndHooks)
{
  scoped_command_list table;
  cmd_list_element *&list = table.list;
  cmd_list_element *old_cmd
    = add_cmd ("redef", class_support, other_command, "Old.", &list);
  add_alias_cmd ("rd", old_cmd, class_support, 0, &list);
  cmd_list_element *hook
    = add_cmd ("hook-redef", class_user_defined, other_command, "Hook.",
	       &list);
  old_cmd->pre_hook = hook;
  hook->pre_hook_of = old_cmd;

  cmd_list_element *new_cmd
    = add_cmd ("redef", class_support, record_command, "New.", &list);

  int n = 0;
  for (cmd_list_element *c = list; c != nullptr; c = c->next)
    if (strcmp (c->name, "redef") == 0)
      n++;
  EXPECT_EQ (n, 1);

  EXPECT_EQ (new_cmd->pre_hook, hook);
  EXPECT_EQ (hook->pre_hook_of, new_cmd);

  const char *line = "rd";
  cmd_list_element *found = lookup_cmd (&line, list, "", nullptr, 0, 1);
  EXPECT_EQ (found, new_cmd);
  ASSERT_EQ (cmd_aliases (new_cmd).size (), 1u);
  EXPECT_EQ (cmd_aliases (new_cmd)[0]->alias_of, new_cmd);
}

cmd_list_element *tstlist;
cmd_list_element *tstsublist;

TEST (CommandTableTest, PrefixCommands)
{
  /* Subcommands may be registered before their prefix.  */
  add_cmd ("leaf", class_support, record_command, "Leaf.", &tstsublist);
  add_basic_prefix_cmd ("sub", class_support, "Sub.", &tstsublist, 0,
			&tstlist);
  add_basic_prefix_cmd ("tstprefix", class_support, "Test prefix.",
			&tstlist, 0, &cmdlist);

  const char *line = "tstprefix sub leaf  some args";
  cmd_list_element *leaf = lookup_cmd (&line, cmdlist, "", nullptr, 0, 1);
  EXPECT_STREQ (leaf->name, "leaf");
  EXPECT_STREQ (line, "some args");

  ASSERT_NE (leaf->prefix, nullptr);
  EXPECT_EQ (leaf->prefix->prefixname (), "tstprefix sub ");
  EXPECT_EQ (leaf->prefixname (), "");
  std::vector<std::string> parts = leaf->command_components ();
  EXPECT_EQ (parts, (std::vector<std::string> { "tstprefix", "sub",
						"leaf" }));

  /* An unknown word after a prefix names the whole rest.  */
  EXPECT_EQ (lookup_error ("tstprefix foo bar", cmdlist),
	     "Undefined tstprefix command: \"foo bar\".  "
	     "Try \"help tstprefix\".");
  /* An empty subcommand list position: the prefix itself is found.  */
  EXPECT_EQ (lookup ("tstprefix", cmdlist), "tstprefix");

  /* Running a basic prefix lists its subcommands.  */
  std::string out = output_of ([] ()
    {
      const char *l = "tstprefix";
      cmd_func (lookup_cmd (&l, cmdlist, "", nullptr, 0, 1), nullptr, 0);
    });
  EXPECT_NE (out.find ("List of tstprefix subcommands:"), std::string::npos)
    << out;
  EXPECT_NE (out.find ("tstprefix sub -- Sub."), std::string::npos) << out;
}

/* Freeing a table frees the prefixes' subcommands once, also when an
   alias shares them or names a subcommand from another list (the
   sanitizer build checks for leaks and double frees).  */
TEST (CommandTableTest, FreeingATableFreesItsSubcommands)
{
  cmd_list_element *top = nullptr;
  static cmd_list_element *inner_list;
  static cmd_list_element *deeper_list;

  cmd_list_element *deep
    = add_cmd ("deep", class_support, record_command, "Deep.", &deeper_list);
  add_basic_prefix_cmd ("deeper", class_support, "Deeper.", &deeper_list, 0,
			&inner_list);
  cmd_list_element *inner
    = add_basic_prefix_cmd ("inner", class_support, "Inner.", &inner_list,
			    0, &top);
  add_alias_cmd ("in", inner, class_support, 1, &top);
  add_alias_cmd ("dp", deep, class_support, 0, &top);

  const char *line = "in deeper deep";
  EXPECT_EQ (lookup_cmd (&line, top, "", nullptr, 0, 1), deep);

  free_command_list (&top);
  EXPECT_EQ (top, nullptr);
  EXPECT_EQ (inner_list, nullptr);
  EXPECT_EQ (deeper_list, nullptr);
}

TEST (CommandTableTest, DeprecatedAliasWarnsOnce)
{
  calls = 0;
  cmd_list_element *real
    = add_cmd ("tstnew", class_support, record_command, "New.", &cmdlist);
  cmd_list_element *alias
    = add_alias_cmd ("tstold", real, class_support, 0, &cmdlist);
  deprecate_cmd (alias, "tstnew");

  std::string first = output_of ([] ()
    {
      const char *line = "tstold";
      lookup_cmd (&line, cmdlist, "", nullptr, 0, 1);
    });
  EXPECT_EQ (first, "Warning: 'tstold', an alias for the command 'tstnew', "
		    "is deprecated.\nUse 'tstnew'.\n\n");

  std::string second = output_of ([] ()
    {
      const char *line = "tstold";
      lookup_cmd (&line, cmdlist, "", nullptr, 0, 1);
    });
  EXPECT_EQ (second, "");
}

TEST (CommandTableTest, CommandWordCharacters)
{
  struct
  {
    const char *text;
    int length;
  } cases[] = {
    { "!ls", 1 }, { "|grep x", 1 }, { "info", 4 }, { "a-b_c.d$e+<>", 12 },
    { "set=1", 3 }, { "", 0 }, { " x", 0 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (find_command_name_length (c.text), c.length) << c.text;

  EXPECT_TRUE (valid_user_defined_cmd_name_p ("42"));
  EXPECT_TRUE (valid_user_defined_cmd_name_p ("my-cmd_1.x"));
  EXPECT_FALSE (valid_user_defined_cmd_name_p (""));
  EXPECT_FALSE (valid_user_defined_cmd_name_p ("a$b"));
}

TEST (CommandTableTest, HelpTopicsAreNotCommands)
{
  scoped_command_list table;
  cmd_list_element *&list = table.list;
  cmd_list_element *topic = add_cmd ("topic", class_support, "A topic.",
				     &list);
  EXPECT_TRUE (topic->is_help_topic ());
  EXPECT_EQ (error_of ([&] () { cmd_func (topic, nullptr, 0); }),
	     "Invalid command");

  /* With help topics ignored, lookup does not find it.  */
  const char *line = "topic";
  EXPECT_EQ (lookup_cmd (&line, list, "", nullptr, 1, 1), nullptr);
}

TEST (CommandTableTest, SuppressNotificationFlagIsSetWhileRunning)
{
  static bool flag;
  static bool seen;
  flag = false;
  cmd_list_element *c = add_cmd_suppress_notification
    ("quiet-cmd", class_support,
     [] (const char *, int) { seen = flag; }, "Q.", &tstlist, &flag);
  cmd_func (c, nullptr, 0);
  EXPECT_TRUE (seen);
  EXPECT_FALSE (flag);
}

} /* anonymous namespace */
