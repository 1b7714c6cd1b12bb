/* Program spaces and address spaces: numbering, sharing, the current
   program space and the listing.  */

#include <gtest/gtest.h>

#include <string>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/progspace.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class ProgspaceTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_kivarch_test_env (); }
};

TEST_F (ProgspaceTest, FirstSpacesAndNumbers)
{
  ASSERT_NE (current_program_space, nullptr);
  EXPECT_EQ (program_spaces.front (), current_program_space);
  EXPECT_EQ (current_program_space->num, 1);
  EXPECT_EQ (current_program_space->aspace ()->num (), 1);
  EXPECT_FALSE (current_program_space->empty ());

  /* Numbers are never reused.  */
  program_space *a = new program_space (new_address_space ());
  int a_num = a->num;
  EXPECT_GT (a_num, 1);
  EXPECT_TRUE (a->empty ());
  delete a;
  program_space *b = new program_space (new_address_space ());
  EXPECT_GT (b->num, a_num);
  delete b;
}

TEST_F (ProgspaceTest, SwitchAndRestore)
{
  program_space *pspace = new program_space (new_address_space ());
  {
    scoped_restore_current_program_space restore;
    set_current_program_space (pspace);
    EXPECT_EQ (current_program_space, pspace);
  }
  EXPECT_NE (current_program_space, pspace);
  EXPECT_EQ (internal_error_message ([] {
	       set_current_program_space (nullptr);
	     }),
	     "set_current_program_space: Assertion `pspace != NULL' failed.");
  delete pspace;
}

/* An architecture whose inferiors share one address space.  */
int
shared_aspace (struct kivarch *)
{
  return 1;
}

TEST_F (ProgspaceTest, SharingAddressSpaces)
{
  program_space *extra = new program_space (maybe_new_address_space ());
  EXPECT_NE (extra->aspace (), current_program_space->aspace ());

  struct kivarch *saved = current_inferior_arch ();
  struct kivarch *arch = kivarch_test_arch ("riscv:rv64",
					    KIV_OSABI_DICOS);
  /* Back ends set components only while building; this test vector is
     never used for anything else.  */
  set_kivarch_has_shared_address_space (arch, shared_aspace);
  set_current_inferior_arch (arch);

  address_space_ref_ptr shared = maybe_new_address_space ();
  EXPECT_EQ (shared.get (), program_spaces[0]->aspace ());

  update_address_spaces ();
  for (program_space *pspace : program_spaces)
    EXPECT_EQ (pspace->aspace ()->num (), 1);
  EXPECT_EQ (extra->aspace (), current_program_space->aspace ());
  EXPECT_EQ (current_inferior ()->aspace.get (),
	     current_program_space->aspace ());

  set_current_inferior_arch (saved);
  update_address_spaces ();
  EXPECT_NE (extra->aspace (), current_program_space->aspace ());
  EXPECT_EQ (current_program_space->aspace ()->num (), 1);
  EXPECT_EQ (extra->aspace ()->num (), 2);
  delete extra;
}

TEST_F (ProgspaceTest, AddressSpaceDataGoesWithIt)
{
  static int freed;
  struct counted
  {
    ~counted () { freed++; }
  };
  static const registry<address_space>::key<counted> key;

  {
    address_space_ref_ptr aspace = new_address_space ();
    key.emplace (aspace.get ());
    address_space_ref_ptr second = aspace;
    aspace = address_space_ref_ptr ();
    EXPECT_EQ (freed, 0);
  }
  EXPECT_EQ (freed, 1);
}

TEST_F (ProgspaceTest, ProgramSpaceDataGoesWithIt)
{
  static int freed;
  struct counted
  {
    ~counted () { freed++; }
  };
  static const registry<program_space>::key<counted> key;

  program_space *pspace = new program_space (new_address_space ());
  key.emplace (pspace);
  EXPECT_NE (key.get (pspace), nullptr);
  key.clear (pspace);
  EXPECT_EQ (freed, 1);
  EXPECT_EQ (key.get (pspace), nullptr);
  key.emplace (pspace);
  delete pspace;
  EXPECT_EQ (freed, 2);
}

TEST_F (ProgspaceTest, ExecCloseWithoutExecutable)
{
  program_space *pspace = new program_space (new_address_space ());
  pspace->exec_close ();
  EXPECT_EQ (pspace->exec_mirt (), nullptr);
  EXPECT_EQ (pspace->exec_filename, nullptr);
  delete pspace;
}

TEST_F (ProgspaceTest, SectionTableByOwner)
{
  program_space *pspace = new program_space (new_address_space ());
  int owner_a, owner_b;
  target_section_table table = { target_section (0x1000, 0x2000, nullptr),
				 target_section (0x3000, 0x4000, nullptr) };
  pspace->add_target_sections (&owner_a, table);
  pspace->add_target_sections (&owner_b, table);
  EXPECT_EQ (pspace->target_sections.size (), 4u);
  pspace->remove_target_sections (&owner_a);
  ASSERT_EQ (pspace->target_sections.size (), 2u);
  EXPECT_EQ (pspace->target_sections[0].owner.v (), &owner_b);
  delete pspace;
}

TEST_F (ProgspaceTest, Listing)
{
  std::string out = run ("maintenance info program-spaces");
  EXPECT_EQ (out.substr (0, out.find ('\n') + 1),
	     "  Id   Executable        Core File         \n");
  EXPECT_NE (out.find ("* 1"), std::string::npos);
  EXPECT_NE (out.find ("Bound inferiors: ID 1 (process 0)"),
	     std::string::npos);

  EXPECT_EQ (run ("maintenance info program-spaces 1"), out);
  EXPECT_EQ (run ("maintenance info program-spaces 999"),
	     "ERROR: program space ID 999 not known.");

  /* The executable column is as wide as the longest name.  */
  program_space *pspace = new program_space (new_address_space ());
  std::string name (40, 'x');
  pspace->exec_filename.reset (xstrdup (name.c_str ()));
  std::string wide = run ("maintenance info program-spaces");
  EXPECT_NE (wide.find ("  Id   Executable" + std::string (30, ' ')
			+ " Core File"),
	     std::string::npos);
  EXPECT_NE (wide.find (name), std::string::npos);
  pspace->exec_filename.reset (nullptr);
  delete pspace;
}

} /* namespace */
