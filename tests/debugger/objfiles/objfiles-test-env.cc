#include "objfiles-test-env.h"

#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/symtab/symfile.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

void
ensure_objfiles_test_env ()
{
  debugger_env_options options;
  /* Workers, so that installing symbols runs in parallel.  */
  options.worker_threads = 4;
  ensure_debugger_env (options);
}

void
ensure_session_ui ()
{
  ensure_objfiles_test_env ();
}

std::string
fixture_path (const char *kind)
{
  return std::string (OBJFILES_FIXTURE_DIR) + "/minsym-prog-" + kind;
}

const std::string &
scratch_dir ()
{
  return debugger_scratch_dir ();
}

scoped_test_objfile::scoped_test_objfile (const std::string &filename,
					  objfile_flags flags)
{
  ensure_objfiles_test_env ();
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (filename.c_str (), nullptr);
  if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
    throw std::runtime_error ("cannot open " + filename);
  m_objfile = symbol_file_add_from_mirt (abfd, filename.c_str (),
					 symfile_add_flags (), nullptr,
					 flags | OBJF_READNEVER, nullptr);
}

scoped_test_objfile::scoped_test_objfile (kiv_mirt_ref_ptr abfd,
					  objfile_flags flags,
					  objfile *parent)
{
  ensure_objfiles_test_env ();
  if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
    throw std::runtime_error ("not an object file");
  std::string name = abfd->filename;
  m_objfile = symbol_file_add_from_mirt (abfd, name.c_str (),
					 symfile_add_flags (), nullptr,
					 flags | OBJF_NOT_FILENAME | OBJF_READNEVER,
					 parent);
}

scoped_test_objfile::~scoped_test_objfile ()
{
  m_objfile->unlink ();
}
