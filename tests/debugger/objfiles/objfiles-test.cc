/* Objfiles: names, the shared per-file storage, the section map and the
   integer types of an objfile.  */

#include <gtest/gtest.h>

#include <unistd.h>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/values/type.h"
#include "kivsupport/host-services.h"
#include "kivsupport/scoped-restore.h"
#include "objfiles-test-env.h"

namespace {

TEST (ObjfileTest, NamesGivenAtCreation)
{
  ensure_objfiles_test_env ();

  objfile *anonymous = objfile::make (nullptr, nullptr, OBJF_NOT_FILENAME);
  EXPECT_STREQ (objfile_name (anonymous), "<<anonymous objfile>>");
  EXPECT_EQ (objfile_filename (anonymous), nullptr);
  EXPECT_EQ (objfile_flavour_name (anonymous), nullptr);
  anonymous->unlink ();

  /* A relative name is made absolute; a "target:" name is kept.  */
  char cwd[4096];
  ASSERT_NE (getcwd (cwd, sizeof cwd), nullptr);
  scoped_restore_tmpl<std::string> restore_cwd
    = make_scoped_restore (&current_directory, std::string (cwd));
  objfile *relative = objfile::make (nullptr, "sub/prog", 0);
  EXPECT_EQ (std::string (relative->given_name),
	     std::string (cwd) + "/sub/prog");
  relative->unlink ();
  objfile *description = objfile::make (nullptr, "sub/prog",
					OBJF_NOT_FILENAME);
  EXPECT_STREQ (description->given_name, "sub/prog");
  description->unlink ();

  kiv_mirt_ref_ptr abfd = kiv_mirt_open (fixture_path ("nopie").c_str (),
					 nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));
  std::string name = std::string ("target:") + fixture_path ("nopie");
  objfile *target_named = objfile::make (abfd, name.c_str (), 0);
  EXPECT_EQ (std::string (target_named->given_name), name);
  EXPECT_STREQ (objfile_flavour_name (target_named), "ELF");
  EXPECT_STREQ (objfile_debug_name (target_named), "minsym-prog-nopie");
  target_named->unlink ();
}

TEST (ObjfileTest, SectionMapFindsEachAllocatedSection)
{
  scoped_test_objfile objf (fixture_path ("nopie"));

  for (obj_section *s : objf->sections ())
    {
      asection *sect = s->the_mirt_section;
      if ((sect->flags & SEC_ALLOC) == 0 || sect->size == 0
	  || (sect->flags & SEC_THREAD_LOCAL) != 0 || sect->vma == 0)
	continue;
      SCOPED_TRACE (sect->name);
      EXPECT_EQ (find_pc_section (s->addr ()), s);
      EXPECT_EQ (find_pc_section (s->endaddr () - 1), s);
      EXPECT_TRUE (is_addr_in_objfile (s->addr (), objf.get ()));
    }
  EXPECT_EQ (find_pc_section (0), nullptr);

  obj_section *text = find_pc_section (lookup_minimal_symbol
				       ("main").value_address ());
  ASSERT_NE (text, nullptr);
  EXPECT_STREQ (text->the_mirt_section->name, ".text");
  EXPECT_TRUE (pc_in_section (text->addr (), ".text"));
}

TEST (ObjfileTest, IntegerTypesOfTheArchitecture)
{
  scoped_test_objfile objf (fixture_path ("nopie"));
  if (objf->arch () == nullptr)
    GTEST_SKIP () << "no architecture for x86-64 files";

  const struct builtin_type *bt = builtin_type (objf.get ());
  /* Eight bytes is long before long long.  */
  EXPECT_EQ (objfile_int_type (objf.get (), 8, false), bt->builtin_long);
  EXPECT_EQ (objfile_int_type (objf.get (), 1, true),
	     bt->builtin_unsigned_char);
  EXPECT_EQ (objfile_int_type (objf.get (), 4, false), bt->builtin_int);
}

} // namespace
