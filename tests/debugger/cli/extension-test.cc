/* The extension-language table: languages of script files, and what a
   block of an absent language does.  */

#include <gtest/gtest.h>

#include <string>

#include "debugger/cli/cli-script.h"
#include "debugger/cli/extension.h"
#include "tests/debugger/cli/cli-test-env.h"

namespace {

TEST (ExtensionTest, LanguageOfFile)
{
  struct
  {
    const char *file;
    extension_language lang;
  } cases[] = {
    { "script.kiv", EXT_LANG_KIV },
    { "x.kiv", EXT_LANG_KIV },
    { ".kiv", EXT_LANG_NONE },
    { "a.py", EXT_LANG_PYTHON },
    { ".py", EXT_LANG_NONE },
    { "b.scm", EXT_LANG_VESP },
    { "kiv", EXT_LANG_NONE },
    { "script.kiv.txt", EXT_LANG_NONE },
    { "dir.py/file", EXT_LANG_NONE },
  };
  for (const auto &c : cases)
    {
      const extension_language_defn *lang = get_ext_lang_of_file (c.file);
      EXPECT_EQ (lang == nullptr ? EXT_LANG_NONE : lang->language, c.lang)
	<< c.file;
    }
}

TEST (ExtensionTest, Descriptors)
{
  const extension_language_defn *kiv = get_ext_lang_defn (EXT_LANG_KIV);
  const extension_language_defn *vesp = get_ext_lang_defn (EXT_LANG_VESP);
  EXPECT_STREQ (ext_lang_capitalized_name (kiv), "KIV");
  EXPECT_STREQ (ext_lang_auto_load_suffix (vesp), "-kiv.scm");
  EXPECT_TRUE (ext_lang_present_p (kiv));
  EXPECT_FALSE (ext_lang_present_p (vesp));
  EXPECT_NE (ext_lang_script_sourcer (kiv), nullptr);
  EXPECT_EQ (ext_lang_script_sourcer (vesp), nullptr);
  EXPECT_FALSE (ext_lang_initialized_p (vesp));

  /* With no language able to, hooks answer "not handled".  */
  EXPECT_FALSE (apply_ext_lang_val_pretty_printer (nullptr, nullptr, 0,
						   nullptr, nullptr));
  EXPECT_FALSE (ext_lang_colorize ("f.c", "int x;").has_value ());
  EXPECT_FALSE (ext_lang_handle_missing_debuginfo (nullptr).has_answer ());
  EXPECT_TRUE (breakpoint_ext_lang_cond_says_stop (nullptr));
}

TEST (ExtensionTest, BlockOfAnAbsentLanguage)
{
  ensure_cli_test_env ();
  command_line vesp_block (vesp_control, strdup (""));
  EXPECT_EQ (error_of ([&] () { execute_control_command (&vesp_block); }),
	     "Scripting in the \"Vesp\" language is not supported in this "
	     "copy of KIV.");
}

} /* anonymous namespace */
