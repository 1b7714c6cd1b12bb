/* The environment of the objfile tests: the test user interface, every
   subsystem initialised, the object-file library ready and a program
   space to load into; and the programs the tests read.  */

#ifndef TESTS_DEBUGGER_OBJFILES_OBJFILES_TEST_ENV_H
#define TESTS_DEBUGGER_OBJFILES_OBJFILES_TEST_ENV_H

#include <string>

#include "debugger/objfiles/objfiles.h"

extern void ensure_objfiles_test_env ();

/* The path of the fixture program of KIND ("pie", "nopie", "static",
   "minidebug").  */
extern std::string fixture_path (const char *kind);

/* A scratch directory of this test process.  */
extern const std::string &scratch_dir ();

/* An objfile of FILENAME in the current program space with its minimal
   symbols read, removed again when the object dies.  Its debugging
   information is not read: that is the DWARF reader's to test.  */
class scoped_test_objfile
{
public:
  explicit scoped_test_objfile (const std::string &filename,
				objfile_flags flags = OBJF_MAINLINE);

  /* An objfile of the open handle ABFD, a separate debug objfile of
     PARENT when given.  */
  scoped_test_objfile (kiv_mirt_ref_ptr abfd, objfile_flags flags,
		       objfile *parent);
  ~scoped_test_objfile ();

  scoped_test_objfile (const scoped_test_objfile &) = delete;
  scoped_test_objfile &operator= (const scoped_test_objfile &) = delete;

  objfile *get () const { return m_objfile; }
  objfile *operator-> () const { return m_objfile; }

private:
  objfile *m_objfile;
};

#endif /* TESTS_DEBUGGER_OBJFILES_OBJFILES_TEST_ENV_H */
