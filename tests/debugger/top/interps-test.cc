/* Interpreters: lookup per user interface, notification of every
   interface, and the scoped switch.  */

#include <gtest/gtest.h>

#include <vector>

#include "debugger/cli/cli-out.h"
#include "debugger/top/interps.h"
#include "tests/support/session-test.h"

namespace {

/* Records the events it renders and the interface current at the time.  */
class recording_interp : public interp
{
public:
  explicit recording_interp (const char *name)
    : interp (name), m_uiout (&m_out)
  {
  }

  void resume () override { resumes++; }
  void suspend () override { suspends++; }
  void exec (const char *) override {}
  ui_out *interp_ui_out () override { return &m_uiout; }
  void set_logging (ui_file *, bool, bool) override {}

  void on_exited (int status) override
  {
    if (status < 0)
      error ("renderer failed");
    seen.push_back ({current_ui, status});
  }

  struct event
  {
    ui *where;
    int status;
  };
  std::vector<event> seen;
  int resumes = 0, suspends = 0;

private:
  string_file m_out;
  cli_ui_out m_uiout;
};

interp *
make_recording (const char *name)
{
  return new recording_interp (name);
}

/* Registers the test interpreters once.  */
void
register_test_factories ()
{
  static bool done;
  if (!done)
    {
      interp_factory_register ("trec", make_recording);
      interp_factory_register ("trec2", make_recording);
      done = true;
    }
}

/* A second user interface whose top-level interpreter records.  */
ui *
second_ui ()
{
  static ui *u;
  if (u == nullptr)
    {
      register_test_factories ();
      u = new ui (tmpfile (), tmpfile (), tmpfile ());
      scoped_restore_current_ui restore;
      current_ui = u;
      set_top_level_interpreter ("trec", true);
    }
  return u;
}

TEST (Interps, LookupPerInterface)
{
  ensure_test_ui ();
  register_test_factories ();
  ui *other = second_ui ();

  interp *a = interp_lookup (current_ui, "trec2");
  ASSERT_NE (a, nullptr);
  EXPECT_EQ (interp_lookup (current_ui, "trec2"), a);
  interp *b = interp_lookup (other, "trec2");
  EXPECT_NE (b, a);
  EXPECT_STREQ (b->name (), "trec2");

  EXPECT_EQ (interp_lookup (current_ui, "no-such"), nullptr);
  EXPECT_EQ (interp_lookup (current_ui, ""), nullptr);
  EXPECT_EQ (interp_lookup (current_ui, nullptr), nullptr);
}

TEST (Interps, NamesMatching)
{
  register_test_factories ();
  std::vector<const char *> names = interpreter_names_matching ("tre");
  ASSERT_EQ (names.size (), 2u);
  EXPECT_STREQ (names[0], "trec");
  EXPECT_STREQ (names[1], "trec2");
  EXPECT_TRUE (interpreter_names_matching ("zz").empty ());
}

TEST (Interps, NotifyVisitsEveryInterface)
{
  ensure_test_ui ();
  ui *other = second_ui ();
  auto *rec = static_cast<recording_interp *> (other->top_level_interpreter);
  rec->seen.clear ();
  ui *before = current_ui;

  interps_notify_exited (3);
  ASSERT_EQ (rec->seen.size (), 1u);
  EXPECT_EQ (rec->seen[0].where, other);
  EXPECT_EQ (rec->seen[0].status, 3);
  EXPECT_EQ (current_ui, before);

  /* A renderer that throws: the error goes on, the current interface is
     restored.  */
  EXPECT_THROW (interps_notify_exited (-1), kiv_exception_error);
  EXPECT_EQ (current_ui, before);
}

TEST (Interps, ScopedRestoreInterp)
{
  ensure_test_ui ();
  register_test_factories ();
  interp *before = current_interpreter ();
  ui_out *builder = current_uiout;
  {
    scoped_restore_interp switch_to ("trec2");
    EXPECT_STREQ (current_interpreter ()->name (), "trec2");
    /* No change of builder, no init.  */
    EXPECT_EQ (current_uiout, builder);
    EXPECT_TRUE (current_interp_named_p ("trec2"));
  }
  EXPECT_EQ (current_interpreter (), before);

  {
    scoped_restore_interp unknown ("no-such");
    EXPECT_EQ (current_interpreter (), before);
  }
}

TEST (Interps, SetSwitchesBuilderAndRestoresCommandInterp)
{
  ensure_test_ui ();
  register_test_factories ();
  interp *before = current_interpreter ();
  ui_out *builder = current_uiout;

  auto *rec = static_cast<recording_interp *> (interp_lookup (current_ui,
							      "trec2"));
  int resumes = rec->resumes;
  interp_set (rec, false);
  EXPECT_EQ (current_interpreter (), rec);
  EXPECT_EQ (current_uiout, rec->interp_ui_out ());
  EXPECT_EQ (rec->resumes, resumes + 1);
  EXPECT_TRUE (rec->inited);

  EXPECT_EQ (command_interp (), rec);
  interp_exec (before, "ignored");
  EXPECT_EQ (command_interp (), rec);

  interp_set (before, false);
  EXPECT_EQ (rec->suspends, 1);
  EXPECT_EQ (current_uiout, builder);
}

TEST (Interps, UnknownTopLevelInterpreter)
{
  ensure_test_ui ();
  try
    {
      set_top_level_interpreter ("no-such", false);
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "Interpreter `no-such' unrecognized");
    }
}

TEST (Interps, DuplicateFactoryIsInternalError)
{
  register_test_factories ();
  EXPECT_EQ (internal_error_message ([] {
	       interp_factory_register ("trec", make_recording);
	     }),
	     "interpreter factory already registered: \"trec\"");
}

} /* anonymous namespace */
