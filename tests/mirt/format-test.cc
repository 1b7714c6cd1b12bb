// Format recognition over the target list: unique matches, priorities,
// ambiguity, associated vectors, the default vector, named vectors, and
// the diagnostics of losing vectors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

const std::string toy1 = toy::image ("TOY1", { { ".text", "abcd" },
					       { ".data", "xy" } });

struct MirtRecognition : testing::Test
{
  const mirt_target *a = toy::make_vector ("toy-a", 1, { "TOY1" });
  const mirt_target *b = toy::make_vector ("toy-b", 1, { "TOY1" });
  const mirt_target *worse = toy::make_vector ("toy-worse", 2, { "TOY1" });
  const mirt_target *best = toy::make_vector ("toy-best", 0, { "TOY1" });
  const mirt_target *other = toy::make_vector ("toy-other", 1, { "TOY2" });
};

TEST_F (MirtRecognition, NothingMatches)
{
  toy::scoped_targets targets ({ a, other });
  mirt *abfd = toy::open_memory ("garbage bytes here");
  ASSERT_NE (abfd, nullptr);
  const mirt_target *before = abfd->target;
  unsigned id_before = _mirt_section_id;
  char **matching = reinterpret_cast<char **> (1);
  EXPECT_FALSE (mirt_check_format_matches (abfd, mirt_object, &matching));
  EXPECT_EQ (mirt_get_error (), mirt_error_file_not_recognized);
  EXPECT_STREQ (mirt_errmsg (mirt_get_error ()),
		"file format not recognized");
  EXPECT_EQ (matching, nullptr);
  EXPECT_EQ (abfd->format, mirt_unknown);
  EXPECT_EQ (abfd->target, before);
  EXPECT_EQ (abfd->sections, nullptr);
  EXPECT_EQ (abfd->section_count, 0u);
  EXPECT_EQ (_mirt_section_id, id_before);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, TruncatedFilesAreNotRecognised)
{
  toy::scoped_targets targets ({ a });
  for (size_t len = 0; len < toy1.size (); len += 7)
    {
      mirt *abfd = toy::open_memory (toy1.substr (0, len));
      ASSERT_NE (abfd, nullptr);
      EXPECT_FALSE (mirt_check_format (abfd, mirt_object)) << len;
      EXPECT_EQ (mirt_get_error (), mirt_error_file_not_recognized);
      mirt_close (abfd);
    }
}

TEST_F (MirtRecognition, UniqueMatchKeepsItsState)
{
  toy::scoped_targets targets ({ other, a });
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, a);
  EXPECT_EQ (abfd->format, mirt_object);
  ASSERT_EQ (abfd->section_count, 2u);
  EXPECT_STREQ (abfd->sections->name, ".text");
  EXPECT_EQ (abfd->sections->index, 0u);
  EXPECT_EQ (abfd->sections->next->index, 1u);
  EXPECT_EQ (abfd->lto_type, 1u);

  // Known already: answered without looking at the file again.
  EXPECT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_FALSE (mirt_check_format (abfd, mirt_core));
  mirt_close (abfd);
}

TEST_F (MirtRecognition, LowerPriorityWins)
{
  toy::scoped_targets targets ({ a, worse, best, b });
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, best);
  EXPECT_EQ (abfd->section_count, 2u);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, EqualBestMatchesAreAmbiguous)
{
  toy::scoped_targets targets ({ other, a, b });
  mirt *abfd = toy::open_memory (toy1);
  const mirt_target *before = abfd->target;
  char **matching = nullptr;
  EXPECT_FALSE (mirt_check_format_matches (abfd, mirt_object, &matching));
  EXPECT_EQ (mirt_get_error (), mirt_error_file_ambiguously_recognized);
  ASSERT_NE (matching, nullptr);
  EXPECT_STREQ (matching[0], "toy-a");
  EXPECT_STREQ (matching[1], "toy-b");
  EXPECT_EQ (matching[2], nullptr);
  free (matching);
  EXPECT_EQ (abfd->format, mirt_unknown);
  EXPECT_EQ (abfd->target, before);
  EXPECT_EQ (abfd->section_count, 0u);

  // Without asking for the list the answer is the same.
  EXPECT_FALSE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (mirt_get_error (), mirt_error_file_ambiguously_recognized);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, WorseMatchesDoNotMakeAmbiguity)
{
  // Two equal best matches plus a worse one: the first of the best wins.
  // (The associated list is never empty in the built-in configuration.)
  toy::scoped_targets targets ({ worse, a, b }, { other });
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, a);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, AssociatedVectorBreaksTies)
{
  toy::scoped_targets targets ({ a, b }, { b });
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, b);
  // The winner was not the first match, so its recogniser ran again:
  // exactly one set of sections.
  EXPECT_EQ (abfd->section_count, 2u);
  EXPECT_EQ (abfd->sections->next->next, nullptr);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, DefaultVectorIsAcceptedAtOnce)
{
  toy::scoped_targets targets ({ a, b }, {}, b);
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, b);
  EXPECT_EQ (abfd->section_count, 2u);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, NamedVectorThatFitsIsUsed)
{
  toy::scoped_targets targets ({ a, b });
  mirt *abfd = toy::open_memory (toy1, "toy-b");
  ASSERT_NE (abfd, nullptr);
  EXPECT_FALSE (abfd->target_defaulted);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, b);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, NamedVectorThatDoesNotFitFallsThrough)
{
  toy::scoped_targets targets ({ a, other });
  mirt *abfd = toy::open_memory (toy1, "toy-other");
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (abfd->target, a);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, OnlyTheWinnersDiagnosticsAreShown)
{
  const mirt_target *noisy_loser
    = toy::make_vector ("toy-noisy-loser", 1, { "TOY9", 2 });
  const mirt_target *noisy_winner
    = toy::make_vector ("toy-noisy-winner", 1, { "TOY1", 7 });
  toy::scoped_targets targets ({ noisy_loser, noisy_winner });
  toy::scoped_diagnostics diags;
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
  std::vector<std::string> want;
  for (int i = 0; i < 5; i++)
    want.push_back ("memory: toy-noisy-winner says " + std::to_string (i));
  EXPECT_EQ (diags.messages (), want);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, FailureShowsDiagnosticsOfALoneSpeaker)
{
  const mirt_target *noisy
    = toy::make_vector ("toy-noisy", 1, { "TOY9", 1 });
  toy::scoped_diagnostics diags;
  {
    toy::scoped_targets targets ({ a, noisy });
    mirt *abfd = toy::open_memory ("junk");
    EXPECT_FALSE (mirt_check_format (abfd, mirt_object));
    EXPECT_EQ (diags.messages (),
	       std::vector<std::string> { "memory: toy-noisy says 0" });
    mirt_close (abfd);
  }
  const mirt_target *noisy2
    = toy::make_vector ("toy-noisy2", 1, { "TOY8", 1 });
  toy::scoped_targets targets ({ noisy, noisy2 });
  mirt *abfd = toy::open_memory ("junk");
  EXPECT_FALSE (mirt_check_format (abfd, mirt_object));
  EXPECT_EQ (diags.messages ().size (), 1u);
  mirt_close (abfd);
}

TEST_F (MirtRecognition, WriteOnlyHandlesAreRefused)
{
  toy::scoped_targets targets ({ a });
  mirt *templ = toy::open_memory ("x", "toy-a");
  mirt *out = mirt_create ("out", templ);
  ASSERT_NE (out, nullptr);
  out->format = mirt_unknown;
  EXPECT_FALSE (mirt_check_format (out, mirt_object));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  mirt_close (out);
  mirt_close (templ);
}

TEST_F (MirtRecognition, BuiltInListRejectsUnknownFiles)
{
  mirt *abfd = toy::open_memory (toy1);
  ASSERT_NE (abfd, nullptr);
  for (mirt_format f : { mirt_object, mirt_archive, mirt_core })
    {
      EXPECT_FALSE (mirt_check_format (abfd, f));
      EXPECT_EQ (mirt_get_error (), mirt_error_file_not_recognized);
    }
  mirt_close (abfd);
}

TEST_F (MirtRecognition, LtoObjectsAreClassified)
{
  toy::scoped_targets targets ({ a });
  struct
  {
    const char *slim;
    unsigned type;
  } cases[] = { { "\1", 2 }, { "\0", 3 } };
  for (const auto &c : cases)
    {
      std::string rec = std::string ("\1\0\2\0", 4) + std::string (c.slim, 1)
			+ std::string ("\0\0\0", 3);
      mirt *abfd = toy::open_memory
	(toy::image ("TOY1", { { ".text", "x" },
			       { ".gnu.lto_.lto.1234", rec } }));
      ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
      EXPECT_EQ (abfd->lto_type, c.type);
      mirt_close (abfd);
    }
  mirt *exec = toy::open_memory
    (toy::image ("TOY1", { { ".gnu.lto_.lto.1", std::string (8, '\1') } },
		 MIRT_EXEC_P));
  ASSERT_TRUE (mirt_check_format (exec, mirt_object));
  EXPECT_EQ (exec->lto_type, 0u);
  mirt_close (exec);
}

TEST (MirtSetFormat, Rules)
{
  const mirt_target *v = toy::make_vector ("toy-setformat", 1, { "TSF1" });
  toy::scoped_targets targets ({ v });
  mirt *in = toy::open_memory ("x", "toy-setformat");
  EXPECT_FALSE (mirt_set_format (in, mirt_object));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  mirt *out = mirt_create ("o", in);
  ASSERT_NE (out, nullptr);
  EXPECT_TRUE (mirt_set_format (out, mirt_object));
  EXPECT_FALSE (mirt_set_format (out, mirt_archive));
  mirt_close (out);

  // A vector that cannot make the kind leaves the format unknown.
  mirt_target bad = *v;
  bad.set_format[mirt_object] = _mirt_stub_false_error;
  mirt *nf = mirt_create ("o", in);
  nf->target = &bad;
  nf->format = mirt_unknown;
  EXPECT_FALSE (mirt_set_format (nf, mirt_object));
  EXPECT_EQ (nf->format, mirt_unknown);
  nf->target = v;
  mirt_close (nf);
  mirt_close (in);
}

} // namespace
