// The target list and selection of vectors by name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

// Present only when the x86-64 ELF back end is linked in.
extern const mirt_target x86_64_elf64_fbsd_vec __attribute__ ((weak));

namespace {

struct MirtSelection : testing::Test
{
  const mirt_target *first = toy::make_vector ("toy-first", 0, { "TF01" });
  const mirt_target *twin1 = toy::make_vector ("toy-twin", 1, { "TT01" });
  const mirt_target *twin2 = toy::make_vector ("toy-twin", 1, { "TT02" });
  void SetUp () override { unsetenv ("ZERUTARGET"); }
  void TearDown () override { unsetenv ("ZERUTARGET"); }
};

TEST_F (MirtSelection, DefaultAndEnvironment)
{
  toy::scoped_targets targets ({ first, twin1, twin2 }, {}, twin1);
  mirt *abfd = toy::open_memory ("x");
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->target, twin1);
  EXPECT_TRUE (abfd->target_defaulted);

  setenv ("ZERUTARGET", "default", 1);
  abfd->target_defaulted = 0;
  EXPECT_EQ (mirt_find_target (nullptr, abfd), twin1);
  EXPECT_TRUE (abfd->target_defaulted);

  setenv ("ZERUTARGET", "toy-first", 1);
  EXPECT_EQ (mirt_find_target (nullptr, abfd), first);
  EXPECT_FALSE (abfd->target_defaulted);
  EXPECT_EQ (abfd->target, first);
  mirt_close (abfd);
}

TEST_F (MirtSelection, NoDefaultMeansFirstOfList)
{
  toy::scoped_targets targets ({ first, twin1 }, {}, nullptr);
  EXPECT_EQ (mirt_find_target ("default", nullptr), first);
}

TEST_F (MirtSelection, SharedNamesSelectTheFirst)
{
  toy::scoped_targets targets ({ first, twin1, twin2 });
  EXPECT_EQ (mirt_find_target ("toy-twin", nullptr), twin1);
}

TEST_F (MirtSelection, UnknownNameLeavesTheHandleAlone)
{
  toy::scoped_targets targets ({ first, twin1 }, {}, first);
  mirt *abfd = toy::open_memory ("x");
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_find_target ("no-such-target", abfd), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_target);
  EXPECT_EQ (abfd->target, first);
  mirt_close (abfd);
}

TEST_F (MirtSelection, ChangingTheDefault)
{
  toy::scoped_targets targets ({ first, twin1 }, {}, first);
  EXPECT_TRUE (mirt_set_default_target ("toy-first"));
  EXPECT_TRUE (mirt_set_default_target ("toy-twin"));
  EXPECT_EQ (mirt_find_target ("default", nullptr), twin1);
  EXPECT_FALSE (mirt_set_default_target ("default"));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_target);
  EXPECT_EQ (mirt_default_vector, twin1);
}

TEST_F (MirtSelection, ListOfNames)
{
  // The default listed twice appears once; distinct vectors sharing a
  // name both appear.
  toy::scoped_targets targets ({ first, twin1, first, twin2 });
  const char **names = mirt_target_list ();
  ASSERT_NE (names, nullptr);
  std::vector<std::string> got;
  for (const char **n = names; *n != nullptr; n++)
    got.push_back (*n);
  free (names);
  EXPECT_EQ (got, (std::vector<std::string> { "toy-first", "toy-twin",
					      "toy-twin" }));
}

TEST_F (MirtSelection, Iteration)
{
  toy::scoped_targets targets ({ first, twin1, twin2 });
  const mirt_target *found = mirt_iterate_over_targets
    ([] (const mirt_target *t, void *) { return (int) (t->byteorder
						       == MIRT_ENDIAN_LITTLE
						       && t->match_priority
							  == 1); },
     nullptr);
  EXPECT_EQ (found, twin1);
}

TEST_F (MirtSelection, TargetInfo)
{
  mirt_target big = *twin1;
  big.name = "toy-big";
  big.byteorder = MIRT_ENDIAN_BIG;
  big.symbol_leading_char = '_';
  toy::scoped_targets targets ({ first, &big });
  bool is_big = true;
  int underscoring = 5;
  const char *arch = "unset";
  EXPECT_EQ (mirt_get_target_info ("toy-first", nullptr, &is_big,
				   &underscoring, &arch), first);
  EXPECT_FALSE (is_big);
  EXPECT_EQ (underscoring, 0);
  EXPECT_EQ (mirt_get_target_info ("toy-big", nullptr, &is_big,
				   &underscoring, nullptr), &big);
  EXPECT_TRUE (is_big);
  EXPECT_EQ (underscoring, '_');
  EXPECT_EQ (mirt_get_target_info ("nope", nullptr, &is_big, &underscoring,
				   &arch), nullptr);
  EXPECT_FALSE (is_big);
  EXPECT_EQ (underscoring, -1);
  EXPECT_EQ (arch, nullptr);
}

TEST_F (MirtSelection, DefaultArchitectureFromTheName)
{
  mirt_target v = *first;
  v.name = "elf64-x86-64";
  mirt_target w = *first;
  w.name = "pe-i386-wince-little";
  toy::scoped_targets targets ({ &v, &w });
  const char *arch = nullptr;
  mirt_get_target_info ("elf64-x86-64", nullptr, nullptr, nullptr, &arch);
  EXPECT_STREQ (arch, "i386:x86-64");
  mirt_get_target_info ("pe-i386-wince-little", nullptr, nullptr, nullptr,
			&arch);
  EXPECT_STREQ (arch, "i386");
}

TEST (MirtTargets, BuiltInList)
{
  unsetenv ("ZERUTARGET");
  // The plug-in vector is always there, and last.
  const mirt_target *const *t = mirt_target_vector;
  while (t[1] != nullptr)
    t++;
  EXPECT_EQ (*t, &plugin_vec);
  EXPECT_STREQ (plugin_vec.name, "plugin");
  EXPECT_EQ (plugin_vec.match_priority, 255);
  EXPECT_EQ (mirt_find_target ("plugin", nullptr), &plugin_vec);

  // Triplets select the vector of their back end when it is built in.
  const mirt_target *fbsd = mirt_find_target ("x86_64-pc-freebsd14", nullptr);
  if (&x86_64_elf64_fbsd_vec != nullptr)
    {
      EXPECT_EQ (fbsd, &x86_64_elf64_fbsd_vec);
      EXPECT_EQ (mirt_find_target (nullptr, nullptr), &x86_64_elf64_fbsd_vec);
    }
  else
    {
      EXPECT_EQ (fbsd, nullptr);
      EXPECT_EQ (mirt_get_error (), mirt_error_invalid_target);
    }
  EXPECT_EQ (mirt_find_target ("nonsense-triplet-xyz", nullptr), nullptr);
  EXPECT_FALSE (mirt_link_plugin_object_p (nullptr));
}

TEST (MirtTargets, FormatAndFlavourNames)
{
  EXPECT_STREQ (mirt_format_string (mirt_unknown), "unknown");
  EXPECT_STREQ (mirt_format_string (mirt_core), "core");
  EXPECT_STREQ (mirt_format_string ((mirt_format) 4), "invalid");
  EXPECT_STREQ (mirt_flavour_name (mirt_target_unknown_flavour),
		"unknown file format");
  EXPECT_STREQ (mirt_flavour_name (mirt_target_elf_flavour), "ELF");
  EXPECT_STREQ (mirt_flavour_name (mirt_target_sym_flavour), "SYM");
  EXPECT_EXIT (mirt_flavour_name ((mirt_flavour) 18),
	       testing::ExitedWithCode (1), "internal error");
}

} // namespace
